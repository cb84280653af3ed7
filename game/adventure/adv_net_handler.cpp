// The adventure map's network message handler: the map-object messages,
// turn changes, reveals and gifts of the other machines, each checked
// before it is applied; the rest takes every handler's fallback.
#include "game/adventure/adv_net_handler.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/hero_meeting.h"
#include "game/adventure/hero_messages.h"
#include "game/adventure/remote_battle.h"
#include "game/adventure/reveal_message.h"
#include "game/net/chat_log.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/seam.h"
#include "game/state/net_turn_mark.h"
#include "game/state/chat_messages.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"
#include "game/state/gift_messages.h"
#include "game/state/map_data.h"
#include "game/state/network_play.h"
#include "game/state/player.h"
#include "game/state/player_drop.h"
#include "game/state/saved_game.h"
#include "game/state/transfer_messages.h"
#include "game/state/turn_state.h"
#include "game/state/turn_messages.h"
#include "game/town/market_rates.h"
#include "game/ui/requester.h"
#include "zanthe/byte_io.h"

namespace {

constexpr int kMessageSavedGame = 1000;
constexpr int kMessageChat = 1004;
constexpr int kMessagePlayerDropped = 1014;
constexpr int kMessageHostTakeOver = 1017;
constexpr int kMessageFatalError = 1076;
constexpr int kMessageAllyLeft = 1071;
constexpr int kTextAllyLeft = 40;
constexpr int kTextTurnBegins = 352;
constexpr int kNoticeMs = 15000;
// Larger than any map: a reveal beyond it is no reveal the game makes.
constexpr int kLargestRevealRadius = 256;

// The name a message's sender is shown by.
std::string senderName(int colour) { return gGame->GetPlayerName(colour); }

const char* text(int index) {
  const char* found = GetGeneralText(index);
  return found ? found : "%s";
}

// A line of the game's own in the chat log.
void systemLine(const std::string& line) { gChatLog.AddSystemMessage("%s", line); }

// 1016: the given player's turn begins. A computer's turn is told by the
// machine that drives the turn; a human's only by that human's machine,
// once this machine's game has made it the current player (the game handed
// over at the previous turn's end names it), so never in this machine's
// own turn. The cause of a refusal.
const char* turnPasses(const netMessage& message, bool holding) {
  if (message.TotalLength() != 24) return "wrong length";
  const std::optional<int> colour = ReadColourMessage(message);
  if (!colour) return "bad player";
  const int next = *colour;
  if (gGame->eliminated[next]) return "the player is out of the game";
  if (gGame->IsHumanPlayer(next)) {
    if (message.colour != next) return "not the player whose turn it is";
    if (next != gTurn.currentPlayerIndex) return "not the player whose turn comes next";
  } else if (message.colour != gNetTurnPlayer) {
    return "not the player whose turn it is";
  }
  gGame->SetCurrentPlayer(next);
  if (!holding && gAdvManager) {
    gAdvManager->bottomPanelKind = 0;
    gAdvManager->UpdateBottomView(false, true, true);
  }
  if (gTurn.currentPlayer->IsHuman()) {
    systemLine(FormatString(text(kTextTurnBegins), senderName(next).c_str()));
    gNetTurnPlayer = next;
    MarkNetTurnBegun(next);
  }
  return nullptr;
}

// 1021 and 1022: the shroud lifted for a player, not recorded.
const char* reveal(const netMessage& message) {
  const std::optional<revealAreaMessage> taken = ReadRevealAreaMessage(message);
  if (!taken) return "wrong length";
  if (message.colour != gNetTurnPlayer) return "not the player whose turn it is";
  const mapPoint position = taken->position;
  const int player = taken->player;
  const int radius = taken->radius;
  if (!gGame->map.IsInside(position.x(), position.y(), position.level())) return "position off the map";
  if (!IsPlayerIndex(player)) return "bad player";
  if (radius < 0 || radius > kLargestRevealRadius) return "bad radius";
  gGame->RevealArea(position.x(), position.y(), position.level(), player, radius, true);
  if (gAdvManager) {
    gAdvManager->RedrawRadar(true, false, false, false);
    gAdvManager->RedrawMapView(false);
    gAdvManager->PresentMapView();
  }
  return nullptr;
}

// 1074 and 1075: a resource a player gives, or an ally asks for, in the
// giver's turn. The giver is the sending machine's own player (from the
// marketplace, to any player), or a computer player whose turn that machine
// plays (to its allies alone).
const char* gift(CAdvMgrNetMsgHandler& handler, const netMessage& message) {
  if (!IsPlayerIndex(message.colour)) return "bad sender";
  const std::optional<resourceGiftMessage> taken = ReadResourceGiftMessage(message);
  if (!taken) {
    const char* why = ResourceGiftRefusal(message);
    return why ? why : "bad record";
  }
  if (taken->giver != message.colour && gGame->IsHumanPlayer(taken->giver)) return "not the sender's gift";
  if (message.colour != gNetTurnPlayer || taken->giver != gTurn.currentPlayerIndex) return "not in the giver's turn";
  if ((taken->IsRequest() || !gGame->IsHumanPlayer(taken->giver)) &&
      !gGame->AreAllies(taken->giver, gGame->GetLocalPlayerIndex())) {
    return "not from an ally";
  }
  if (!taken->IsRequest()) {
    handler.OnResourcesReceived(taken->giver, taken->resource, taken->amount);
  } else {
    const char* resource = gResourceNames[taken->resource] ? gResourceNames[taken->resource] : "";
    const std::string notice = FormatString(text(kTextResourceRequest), senderName(taken->giver).c_str(), resource);
    ShowRequesterEx(notice.c_str(), 1, kNoticeMs, -1, -1, kPictureFirstResource + taken->resource, 0);
  }
  return nullptr;
}

// 1009: the sender's quick-combat choice.
const char* quickCombat(const netMessage& message) {
  if (!IsPlayerIndex(message.colour)) return "bad sender";
  const std::optional<quickCombatMessage> choice = ReadQuickCombatMessage(message);
  if (!choice || message.TotalLength() != 24) return "wrong length";
  gGame->players[message.colour].quickCombat = choice->value;
  return nullptr;
}

// 1018: a player out of the game, told by the turn's machine or the
// player's own.
const char* playerRemoved(const netMessage& message) {
  const std::optional<int> colour = ReadColourMessage(message);
  if (!colour) return "bad player";
  if (message.colour != gNetTurnPlayer && message.colour != *colour) return "not the player whose turn it is";
  RemovePlayerFromGame(*colour, true);
  return nullptr;
}

// 1000: the game handed over by the machine whose turn ended; received,
// loaded, and the turn resumed.
const char* savedGame(const netMessage& message) {
  if (message.colour != gNetTurnPlayer) return "not the player whose turn it is";
  const std::optional<transferStartMessage> start = ReadTransferStart(message, kMaxSavedGameBytes);
  if (!start) return "bad transfer";
  if (!gGame->ReceiveSavedGame(*start, message.colour, true)) return nullptr;
  if (start->eliminated) BroadcastPlayerEliminated(message.colour, 1);
  // The base was kept as the bytes received, equal to the sender's.
  if (gAdvManager) gAdvManager->ReloadNetworkGame(false);
  return nullptr;
}

// 1017: the game's host elected this machine to drive the turn.
const char* takeOver(const netMessage& message) {
  if (!gNetMessenger || static_cast<uint32_t>(message.senderId) != gNetMessenger->HostId()) return "not the host";
  const std::optional<int32_t> dropped = ReadNetMessageWord(message);
  if (!dropped || message.TotalLength() != 24) return "wrong length";
  OnPlayerDropUpdateMsg(*dropped);
  return nullptr;
}

// 1019, 1020 and 1078: the game's end as the turn's machine decided it.
const char* gameEnd(const netMessage& message) {
  if (message.colour != gNetTurnPlayer) return "not the player whose turn it is";
  switch (message.type) {
    case kMessageVictory:
      if (!ReadVictoryMessage(message)) return "bad record";
      HandleVictoryMessage(message);
      break;
    case kMessageLoss:
      if (!ReadLossMessage(message)) return "bad record";
      HandleLossMessage(message);
      break;
    default:
      if (!ReadColourMessage(message)) return "bad player";
      HandleAllyGameOverMessage(message);
  }
  return nullptr;
}

const char* chat(const netMessage& message) {
  const std::optional<std::string> line = ReadNetMessageText(message);
  if (!line) return "no text";
  ShowChatMessage(line->c_str(), message.colour);
  return nullptr;
}

}  // namespace

bool IsHeldAdventureMessage(const netMessage& message) {
  switch (message.type) {
    case kMessageSavedGame:
    case kMessageRemoteBattle:
    case kMessageHostTakeOver:
    case kMessageVictory:
    case kMessageLoss:
    case kMessageHeroMeeting:
    case kMessageFatalError:
    case kMessageAllyGameOver:
      return true;
    case kMessagePlayerDropped: {
      // The header names nobody (the message is made here): the dropped
      // player's id does.
      const std::optional<int32_t> netId = ReadNetMessageWord(message);
      return netId && PlayerIndexFromNetId(*netId) == gNetTurnPlayer;
    }
    default:
      return false;
  }
}

void CAdvMgrNetMsgHandler::OnResourcesReceived(int sender, int resource, int amount) {
  const std::string notice = FormatString(text(kTextGift), senderName(sender).c_str());
  ShowRequesterEx(notice.c_str(), 1, kNoticeMs, -1, -1, kPictureFirstResource + resource, amount);
  AddResourceAmount(gGame->GetLocalPlayer().resources[resource], amount);
  if (gAdvManager && gAdvManager->window) gAdvManager->window->UpdateResourceBar(true, !GetHold());
}

int CAdvMgrNetMsgHandler::HandleMessage(netMessagePtr message) {
  if (!gGame) {
    HandleDefaultNetMessage(*this, std::move(message));
    return 0;
  }
  if (GetHold() && IsHeldAdventureMessage(*message)) {
    SetPendingMessage(std::move(message));
    return 0;
  }
  const char* cause = nullptr;
  switch (message->type) {
    case kMessageSavedGame:
      cause = savedGame(*message);
      break;
    case kMessageChat:
      cause = chat(*message);
      break;
    case kMessageRemoteBattle:
      // A refusal is reported where the battle is checked.
      if (gAdvManager) HandleRemoteBattleMessage(*gAdvManager, *message);
      else cause = "no adventure map";
      break;
    case kMessageQuickCombat:
      cause = quickCombat(*message);
      break;
    case kMessagePlayerDropped:
      if (const std::optional<int32_t> netId = ReadNetMessageWord(*message)) {
        HandlePlayerDrop(*netId);
      } else {
        cause = "wrong length";
      }
      break;
    case kMessageNewTurn:
      cause = turnPasses(*message, GetHold());
      break;
    case kMessageHostTakeOver:
      cause = takeOver(*message);
      break;
    case kMessagePlayerRemoved:
      cause = playerRemoved(*message);
      break;
    case kMessageVictory:
    case kMessageLoss:
      cause = gameEnd(*message);
      break;
    case kMessageRevealArea:
    case kMessageRevealAreaToo:
      cause = reveal(*message);
      break;
    case kMessageHeroMeeting:
      if (gAdvManager) cause = OnHeroMeeting(*gAdvManager, *message);
      break;
    case kMessageAllyLeft:
      if (IsPlayerIndex(gGame->GetLocalPlayerIndex())) {
        systemLine(FormatString(text(kTextAllyLeft), senderName(gGame->GetLocalPlayerIndex()).c_str()));
      }
      break;
    case kMessageResourceGift:
    case kMessageResourceRequest:
      cause = gift(*this, *message);
      break;
    case kMessageAllyGameOver:
      cause = gameEnd(*message);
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
