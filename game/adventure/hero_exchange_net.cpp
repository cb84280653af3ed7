// The exchange between heroes of two human players of different machines:
// one machine at a time holds the edit right; after every change it sends
// both heroes (1066), it hands the right over with 1070, and either side
// ends the exchange with 1065, answered by the first hero's machine when
// the second ended it. The exchange's own message handler takes these from
// the other hero's owner only.
#include "game/adventure/hero_exchange.h"

#include "game/adventure/hero_meeting.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_refusals.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/shell/seam.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/player_drop.h"
#include "game/state/turn_timer.h"
#include "game/ui/widget.h"
#include "zanthe/byte_io.h"

#include <cstdio>
#include <memory>

namespace {

enum : int32_t {
  kMessageExchangeEnded = 1065,
  kMessageHeroUpdate = 1066,
  kMessagePassEditRight = 1070,
};

// The other hero's owner: the partner of this machine.
int partnerOf(const swapManager& swap) {
  const hero* other = swap.GetOtherHero();
  return other ? other->owner : -1;
}

void refuse(const netMessage& message, const char* cause) {
  ReportRefusedNetMessage(message, cause);
}

void sendToPartner(const swapManager& swap, netMessage& message, bool compress) {
  const int partner = partnerOf(swap);
  if (partner >= 0) SendMessageToPlayer(message, partner, compress);
}

// The arrows point at the hero whose owner holds the right, the same way on
// both machines; the pass button works only where the right is.
void updateTurnArrows(swapManager& swap) {
  TSwapWindow* window = swap.window;
  if (!window || !window->leftArrow || !window->rightArrow) return;
  const bool firstHolds = swap.IsFirstHeroLocal() == (swap.editRight != 0);
  // The arrows share the background's id: each is reached by itself.
  const uint16_t shown = kWidgetMouseSensitive | kWidgetVisible;
  (firstHolds ? window->rightArrow : window->leftArrow)->flags |= shown;
  (firstHolds ? window->leftArrow : window->rightArrow)->flags &= static_cast<uint16_t>(~shown);
  if (window->passButton) window->passButton->SetEnabled(swap.editRight != 0);
}

// The exchange's handler: chat, drops and the partner's messages.
class CSwapMgrNetMsgHandler : public CNetMsgHandler {
 public:
  explicit CSwapMgrNetMsgHandler(swapManager& swap) : swap_(swap) {}

  int HandleMessage(netMessagePtr message) override {
    const int partner = partnerOf(swap_);
    switch (message->type) {
      case kNetMsgChat: {
        const std::optional<std::string> line = ReadNetMessageText(*message);
        if (line) ShowChatMessage(line->c_str(), message->colour);
        return 0;
      }
      case kNetMsgPlayerDropped: {
        if (GetHold()) {
          SetPendingMessage(std::move(message));
          return 0;
        }
        const std::optional<int32_t> netId = ReadNetMessageWord(*message);
        if (!netId) return 0;
        if (gGame && gGame->FindPlayerByNetId(*netId) == partner) swap_.partnerEnded = 1;
        HandlePlayerDrop(*netId);
        return 0;
      }
      case kMessageExchangeEnded:
        if (message->colour != partner || message->TotalLength() != netMessage::kHeaderSize) {
          refuse(*message, "not the partner's end");
          return 0;
        }
        if (GetHold()) {
          SetPendingMessage(std::move(message));
          return 0;
        }
        swap_.partnerEnded = 1;
        return 0;
      case kMessageHeroUpdate: {
        if (message->colour != partner || message->TotalLength() != heroMeetingMessage::kTotalLength) {
          refuse(*message, "not the partner's update");
          return 0;
        }
        auto update = std::make_unique<heroMeetingMessage>();
        ByteReader reader(message->payload);
        if (!update->read(reader) || !swap_.heroes[0] || !swap_.heroes[1] ||
            update->visitor.id != swap_.heroes[0]->id || update->visited.id != swap_.heroes[1]->id ||
            update->visitor.owner != swap_.heroes[0]->owner || update->visited.owner != swap_.heroes[1]->owner) {
          refuse(*message, "not the two heroes");
          return 0;
        }
        swap_.ApplyHeroUpdate(update->visitor, update->visited);
        return 0;
      }
      case kMessagePassEditRight:
        if (message->colour != partner || message->TotalLength() != netMessage::kHeaderSize) {
          refuse(*message, "not the partner's right");
          return 0;
        }
        swap_.TakeEditRight();
        return 0;
      default:
        HandleDefaultNetMessage(*this, std::move(message));
        return 0;
    }
  }

 private:
  swapManager& swap_;
};

}  // namespace

void swapManager::DecideNetworked() {
  networked = 0;
  editRight = 1;
  if (!gNetGameActive || !gGame || !heroes[0] || !heroes[1]) return;
  const int first = heroes[0]->owner, second = heroes[1]->owner;
  if (first == second || first < 0 || second < 0 || !gGame->IsHumanPlayer(first) || !gGame->IsHumanPlayer(second)) {
    return;
  }
  networked = 1;
  editRight = IsFirstHeroLocal() ? 1 : 0;
}

void swapManager::SendHeroUpdate() {
  if (!gNetGameActive || !networked || !editRight) return;
  if (ownHandler && ownHandler->GetPendingMessage()) return;
  auto update = std::make_unique<heroMeetingMessage>();
  update->visitor = *heroes[0];
  update->visited = *heroes[1];
  ByteWriter writer;
  update->write(writer);
  netMessagePtr message = MakeNetMessage(kMessageHeroUpdate, writer.data());
  sendToPartner(*this, *message, true);
}

void swapManager::PassEditRight() {
  if (!networked || !editRight) return;
  editRight = 0;
  updateTurnArrows(*this);
  if (window) RedrawAll();
  netMessagePtr message = MakeNetMessage(kMessagePassEditRight);
  sendToPartner(*this, *message, false);
}

void swapManager::TakeEditRight() {
  editRight = 1;
  updateTurnArrows(*this);
  if (window) RedrawAll();
}

void swapManager::ApplyHeroUpdate(const hero& first, const hero& second) {
  *heroes[0] = first;
  *heroes[1] = second;
  if (!window || (ownHandler && ownHandler->GetHold())) return;
  UpdateBackpackRow(0);
  UpdateBackpackRow(1);
  UpdateHeroValues();
  RedrawAll();
}

void swapManager::SendExchangeEnd() {
  if (!gNetGameActive || !networked) return;
  // What the pointer carries is put down and sent before the end.
  ReturnCarriedArtifact();
  SendHeroUpdate();
  netMessagePtr message = MakeNetMessage(kMessageExchangeEnded);
  sendToPartner(*this, *message, false);
}

bool swapManager::NetworkEndsExchange() {
  if (!networked) return false;
  if (IsFirstHeroLocal() && gTurnTimer.IsExpired()) {
    SendExchangeEnd();
    return true;
  }
  if (ownHandler) ownHandler->ProcessMessage(false, nullptr);
  if (!partnerEnded) return false;
  // The first hero's machine answers the second's end.
  if (IsFirstHeroLocal() && gNetGameActive) {
    netMessagePtr message = MakeNetMessage(kMessageExchangeEnded);
    sendToPartner(*this, *message, false);
  }
  return true;
}

void swapManager::InstallNetHandler() {
  if (!gNetMessenger || ownHandler) return;
  previousHandler = gNetMessenger->GetHandler();
  ownHandler = new CSwapMgrNetMsgHandler(*this);
  gNetMessenger->SetHandler(ownHandler);
  updateTurnArrows(*this);
}

void swapManager::RemoveNetHandler() {
  if (!ownHandler) return;
  if (gNetMessenger && gNetMessenger->GetHandler() == ownHandler) {
    gNetMessenger->SetHandler(previousHandler);
  }
  delete ownHandler;
  ownHandler = nullptr;
  previousHandler = nullptr;
}
