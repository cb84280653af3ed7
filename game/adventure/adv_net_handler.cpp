// The adventure map's network message handler: the map-object messages,
// turn changes, reveals and gifts of the other machines, each checked
// before it is applied; the rest takes every handler's fallback.
#include "game/adventure/adv_net_handler.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/hero_messages.h"
#include "game/net/net_globals.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_globals.h"
#include "game/ui/requester.h"
#include "zanthe/byte_io.h"

namespace {

constexpr int kMessageRemoteBattle = 1005;
constexpr int kMessageTurnPasses = 1016;
constexpr int kMessageReveal = 1021;
constexpr int kMessageRevealToo = 1022;
constexpr int kMessageGift = 1074;
constexpr int kMessageGiftNotice = 1075;
constexpr int kTextTurnBegins = 352;
constexpr int kTextGift = 359;
constexpr int kTextGiftNotice = 360;
constexpr int kNoticeMs = 15000;
constexpr int kLargestGift = 1000000;
// Larger than any map: a reveal beyond it is no reveal the game makes.
constexpr int kLargestRevealRadius = 256;

bool isPlayer(int value) { return value >= 0 && value < kPlayerCount; }

// The name a message's sender is shown by.
std::string senderName(int colour) { return gGame->GetPlayerName(colour); }

const char* text(int index) {
  const char* found = GetGeneralText(index);
  return found ? found : "%s";
}

// 1016: the given player's turn begins; only the player whose turn drives
// the game, or a player naming itself, says so. The cause of a refusal.
const char* turnPasses(const netMessage& message, bool holding) {
  if (message.TotalLength() != 24) return "wrong length";
  ByteReader reader(message.payload);
  const int next = reader.i32();
  if (!isPlayer(next)) return "bad player";
  if (message.colour != gNetTurnPlayer && message.colour != next) return "not the player whose turn it is";
  gCurrentPlayerIndex = next;
  gCurrentPlayer = &gGame->players[next];
  gCurrentPlayerBit = 1 << next;
  if (!holding && gAdvManager) {
    gAdvManager->bottomPanelKind = 0;
    gAdvManager->UpdateBottomView(false, true, true);
  }
  if (gCurrentPlayer->IsHuman()) gNetTurnPlayer = next;
  (void)kTextTurnBegins;  // the chat log that shows text 352 is not there yet
  return nullptr;
}

// 1021 and 1022: the shroud lifted for a player, not recorded.
const char* reveal(const netMessage& message) {
  if (message.TotalLength() != 32) return "wrong length";
  if (message.colour != gNetTurnPlayer) return "not the player whose turn it is";
  ByteReader reader(message.payload);
  mapPoint position;
  position.read(reader);
  reader.skip(1);
  const int player = reader.i32();
  const int radius = reader.i32();
  if (!gGame->map.IsInside(position.x(), position.y(), position.level())) return "position off the map";
  if (!isPlayer(player)) return "bad player";
  if (radius < 0 || radius > kLargestRevealRadius) return "bad radius";
  gGame->RevealArea(position.x(), position.y(), position.level(), player, radius, true);
  if (gAdvManager) {
    gAdvManager->RedrawRadar(true, false, false, false);
    gAdvManager->RedrawMapView(false);
    gAdvManager->PresentMapView();
  }
  return nullptr;
}

// 1074 and 1075: a resource the sender gives; the header names the sender.
const char* gift(CAdvMgrNetMsgHandler& handler, const netMessage& message) {
  const bool credited = message.type == kMessageGift;
  if (message.TotalLength() != (credited ? 32u : 28u)) return "wrong length";
  if (!isPlayer(message.colour)) return "bad sender";
  ByteReader reader(message.payload);
  reader.i32();  // the sender's colour as the sender wrote it: the header says who sent it
  const int resource = reader.i32();
  const int amount = credited ? reader.i32() : 0;
  if (resource < 0 || resource >= kResourceCount) return "bad resource";
  if (credited && (amount < 1 || amount > kLargestGift)) return "bad amount";
  if (credited) {
    handler.OnResourcesReceived(message.colour, resource, amount);
  } else {
    const std::string notice = FormatString(text(kTextGiftNotice), senderName(message.colour).c_str(), "");
    ShowRequesterEx(notice.c_str(), 1, kNoticeMs, -1, -1, kPictureFirstResource + resource, 0);
  }
  return nullptr;
}

}  // namespace

void CAdvMgrNetMsgHandler::OnResourcesReceived(int sender, int resource, int amount) {
  const std::string notice = FormatString(text(kTextGift), senderName(sender).c_str());
  ShowRequesterEx(notice.c_str(), 1, kNoticeMs, -1, -1, kPictureFirstResource + resource, amount);
  gGame->GetLocalPlayer().resources[resource] += amount;
  if (gAdvManager && gAdvManager->window) gAdvManager->window->UpdateResourceBar(true, !GetHold());
}

int CAdvMgrNetMsgHandler::HandleMessage(netMessagePtr message) {
  if (!gGame) {
    HandleDefaultNetMessage(*this, std::move(message));
    return 0;
  }
  const char* cause = nullptr;
  switch (message->type) {
    case kMessageRemoteBattle:
      // This machine sends no battle request it could be answering, and
      // fights no remote battles yet.
      cause = "no battle was asked";
      break;
    case kMessageTurnPasses:
      cause = turnPasses(*message, GetHold());
      break;
    case kMessageReveal:
    case kMessageRevealToo:
      cause = reveal(*message);
      break;
    case kMessageGift:
    case kMessageGiftNotice:
      cause = gift(*this, *message);
      break;
    default:
      if (message->type >= 1049 && message->type <= 1063) {
        if (gAdvManager) DispatchHeroNetMessage(*gAdvManager, *message);
        return 0;
      }
      HandleDefaultNetMessage(*this, std::move(message));
      return 0;
  }
  if (cause) ReportRefusedNetMessage(*message, cause);
  return 0;
}
