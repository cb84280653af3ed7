#include "game/state/player_drop.h"

#include "game/net/auto_array.h"
#include "game/net/busy_pointer_guard.h"
#include "game/net/chat_log.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/shell/seam.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/game_events.h"
#include "game/state/game_transfer.h"
#include "game/state/player.h"
#include "game/state/saved_game.h"
#include "game/state/turn_state.h"
#include "game/state/turn_messages.h"
#include "game/ui/requester.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

enum : int {
  kTextYouAreOut = 96,
  kTextPlayerLeft = 470,
  kTextTakingOver = 659,
  kTextTeamWon = 660,
  kTextTeamLost = 661,
};
constexpr int kRemovalNoticeMs = 5000;



// Tells the elected colour's machine to take over the turn.
void sendTakeOver(int colour, int32_t droppedNetId) {
  netMessagePtr message = MakeNetWordMessage(kMessageTakeOverTurn, droppedNetId);
  SendMessageToPlayer(*message, colour, false);
}

// The elected player: this machine takes over itself, else it is told.
void handOverTurn(int elected, int32_t droppedNetId) {
  if (!IsPlayerIndex(elected)) return;
  if (elected == gGame->GetLocalPlayerIndex()) {
    OnPlayerDropUpdateMsg(droppedNetId);
  } else {
    sendTakeOver(elected, droppedNetId);
  }
}

bool isHost() { return gNetMessenger && gNetMessenger->IsHost(); }

// The colour whose turn was running when its machine dropped out: by the
// time the turn is taken over its network id is gone and the turn is the
// elected player's.
int droppedTurnColour = -1;

// Whether the colour is the driver itself or the next human to play after
// it on the same day (the humans play in colour order).
bool comesNextAfter(int driver, int colour) {
  if (colour == driver) return true;
  if (colour < driver) return false;
  for (int between = driver + 1; between < colour; ++between) {
    if (!gGame->eliminated[between] && gGame->players[between].IsHuman()) return false;
  }
  return true;
}

}  // namespace

int PlayerIndexFromNetId(int32_t netId) {
  if (!gGame || netId == 0) return -1;
  return gGame->FindPlayerByNetId(netId);
}

int PreviousRemainingPlayer(int colour) {
  if (!gGame) return -1;
  int at = IsPlayerIndex(colour) ? colour : 0;
  for (int step = 0; step < kPlayerCount; ++step) {
    at = at == 0 ? kPlayerCount - 1 : at - 1;
    if (gGame->IsHumanPlayer(at)) return at;
  }
  return -1;
}

void DropPlayersNotInSession() {
  if (!gGame || !gNetMessenger || !gNetPlay) return;
  CAutoArray<CDPlayPlayer> session(25);
  gNetMessenger->GetPlayers(session);
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    player& each = gGame->players[colour];
    bool present = false;
    for (int i = 0; i < session.GetCount(); ++i) {
      if (each.netId != 0 && static_cast<uint32_t>(each.netId) == session.Get(static_cast<unsigned>(i))->id) {
        present = true;
      }
    }
    if (!present && each.IsHuman()) each.SetComputer();
    if (!present) each.netId = 0;
  }
  gNetPlayerCount = session.GetCount();
}

void HandlePlayerDrop(int32_t netId) {
  const int colour = PlayerIndexFromNetId(netId);
  if (colour < 0) return;
  const std::string pattern = GeneralTextOrEmpty(kTextPlayerLeft);
  if (!pattern.empty()) gChatLog.AddPlayerLeftMessage(pattern.c_str(), gGame->GetPlayerName(colour));
  DropPlayersNotInSession();
  // Gone from this machine's game even while its session still lists it.
  gGame->players[colour].SetComputer();
  if (colour != gNetTurnPlayer || gGame->eliminated[colour]) return;
  const int elected = PreviousRemainingPlayer(gNetTurnPlayer);
  if (elected < 0) return;
  droppedTurnColour = colour;
  gGame->SetCurrentPlayer(elected);
  gNetTurnPlayer = elected;
  if (isHost()) handOverTurn(elected, netId);
}

void HandleNewHost() {
  if (!gGame) return;
  if (isHost() && IsPlayerIndex(gNetTurnPlayer) && !gGame->IsHumanPlayer(gNetTurnPlayer)) {
    const int elected = PreviousRemainingPlayer(gNetTurnPlayer);
    if (elected >= 0) {
      droppedTurnColour = gNetTurnPlayer;
      gGame->SetCurrentPlayer(elected);
      gNetTurnPlayer = elected;
      handOverTurn(elected, -1);
    }
  }
  gChatLog.AddSystemMessage("%s", GeneralTextOrEmpty(kTextHostGone));
}

void OnPlayerDropUpdateMsg(int32_t droppedNetId) {
  if (!gGame) return;
  GameEvents().ShowTakeOver(GeneralTextOrEmpty(kTextTakingOver));
  // Known here while its session still lists it.
  const int droppedBefore = PlayerIndexFromNetId(droppedNetId);
  bool loaded = false;
  {
    busyPointerGuard busy(false);
    const std::string sent = NetworkFileName(gPreferences.sentGameName, sizeof gPreferences.sentGameName);
    const std::string received = NetworkFileName(gPreferences.receivedGameName, sizeof gPreferences.receivedGameName);
    loaded = gGame->LoadGame(sent.c_str(), false) || gGame->LoadGame(received.c_str(), false);
  }
  GameEvents().ShowTakeOver({});
  // The game as last handed over holds the turn the dropped player drove.
  const int driver = loaded ? gTurn.currentPlayerIndex : IsPlayerIndex(droppedBefore) ? droppedBefore : droppedTurnColour;
  droppedTurnColour = -1;
  DropPlayersNotInSession();
  const int dropped = PlayerIndexFromNetId(droppedNetId);
  if (dropped >= 0) gGame->players[dropped].SetComputer();
  const int local = gGame->GetLocalPlayerIndex();
  if (!IsPlayerIndex(local)) return;
  gNetTurnPlayer = local;
  gTurn.ViewFrom(local);
  // A machine whose own turn is over (its end run once already: count,
  // autosave, timer), or that has not played yet while another human comes
  // before it, goes on with the day from the dropped player's turn, the
  // dropped colour playing on as a computer.
  const bool ownTurnOver = gNetMessenger && gNetMessenger->turnStarted;
  if (ownTurnOver || (IsPlayerIndex(driver) && !comesNextAfter(driver, local))) {
    gSendSaveToAll = 1;
    gGame->PassTurnOn(IsPlayerIndex(driver) ? driver : local);
  } else {
    gGame->SetCurrentPlayer(local);
    GameEvents().ResumeTurnAfterLoad();
  }
}

void RemovePlayerFromGame(int colour, bool show) {
  if (!gGame || !IsPlayerIndex(colour)) return;
  gGame->eliminated[colour] = 1;
  if (colour == gOwnPlayerIndex) {
    EndNetworkGame();
    if (show) ShowRequester(GetGeneralText(kTextYouAreOut), kRequesterOk);
    gGameEnd.Decide(kGameLost);
    return;
  }
  if (!gTurn.soloPlay && show) {
    const std::string text =
        FormatString(GeneralTextOrEmpty(kTextPlayerDefeated).c_str(), gGame->GetPlayerName(colour).c_str());
    ShowRequesterEx(text.c_str(), kRequesterOk, kRemovalNoticeMs, -1, -1, kPictureCrest, colour);
  }
  if (colour == gNetTurnPlayer) {
    const int next = NextActivePlayer(colour);
    if (next >= 0) {
      gGame->SetCurrentPlayer(next);
      gNetTurnPlayer = next;
    }
  }
}

void HandleVictoryMessage(const netMessage& message) {
  const std::optional<victoryMessage> read = ReadVictoryMessage(message);
  if (!gGame || !read) return;
  gGame->header.victory = read->record;
  gGameEnd.over = 1;
  int won = 0, lost = 0;
  CheckVictoryCondition(gGame->header.victory, &won, &lost, true);
  if (lost) gGameEnd.result = kGameLost;
  if (won) gGameEnd.result = kGameWon;
}

void HandleLossMessage(const netMessage& message) {
  const std::optional<lossMessage> read = ReadLossMessage(message);
  if (!gGame || !read) return;
  lossCondition record = read->record;
  int won = 0, lost = 0;
  CheckLossCondition(record, &won, &lost, true);
  if (lost) gGameEnd.result = kGameLost;
  if (won) gGameEnd.result = kGameWon;
}

void HandleAllyGameOverMessage(const netMessage& message) {
  if (!gGame) return;
  gGameEnd.over = 1;
  const std::optional<int> colour = ReadColourMessage(message);
  const int local = gGame->GetLocalPlayerIndex();
  const int8_t* teams = gGame->header.teams;
  const bool allies =
      colour && IsPlayerIndex(local) && (*colour == local || (teams[local] >= 0 && teams[*colour] == teams[local]));
  ShowRequester(GetGeneralText(allies ? kTextTeamWon : kTextTeamLost), kRequesterOk);
  gGameEnd.result = allies ? kGameWon : kGameLost;
  if (allies) gGameEnd.allyVictory = 1;
}
