// The network game's parts that the model and the battle reach through
// networkPlay: the turn timer's warnings in the chat, a battle between two
// human players of different machines, whose actions travel through the
// messenger, the lobby's wait for its host, and a saved game's transfer
// with its progress shown.
#include "game/adventure/host_wait_dialog.h"
#include "game/combat/battle_net_messages.h"
#include "game/combat/combat_manager.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/shell/seam.h"
#include "game/startup/program_interfaces.h"
#include "game/ui/transfer_progress.h"
#include "game/ui/window_manager.h"
#include "game/state/game.h"
#include "game/state/game_transfer.h"
#include "game/state/player.h"

#include <memory>

namespace {

bool isColour(int colour) { return colour >= 0 && colour < kPlayerCount; }

bool humanOwner(int colour) { return gGame && isColour(colour) && gGame->players[colour].IsHuman(); }

}  // namespace

// A line of the game's own in the chat log.
void programNetworkPlay::AddTimerWarning(const std::string& line) {
  CallHook(gNetGameHooks.showChatMessage, line.c_str(), -1);
}

bool programNetworkPlay::IsTwoHumanNetworkBattle() {
  return gNetGameActive && gCombatManager && humanOwner(gCombatManager->owner[0]) &&
         humanOwner(gCombatManager->owner[1]);
}

bool programNetworkPlay::BothPlayersQuickCombat() {
  if (!gCombatManager || !gGame) return false;
  for (int owner : gCombatManager->owner) {
    if (!isColour(owner) || gGame->players[owner].quickCombat == 0) return false;
  }
  return true;
}

bool programNetworkPlay::SendBattleAction(const combatAction& action, int32_t seed, int player) {
  // A hidden battle is fought on the defender's machine alone.
  if (gCombatManager && gCombatManager->IsBattleHidden()) return true;
  netMessagePtr message = MakeBattleActionMessage(action, seed);
  return SendMessageToPlayer(*message, player, false);
}

netMessagePtr programNetworkPlay::AwaitLobbyHost(int32_t hostNetId) { return RunHostWait(hostNetId); }

namespace {

// The transfer's progress: in a game the small picture in the map's
// corner over the saved screen, in the lobby the transfer dialog.
class programTransferLink : public transferLink {
 public:
  programTransferLink(bool inGame, bool sending) {
    if (inGame || !gWindowManager) {
      corner_.Set(kCornerX, kCornerY, sending, true);
      corner_.SaveBackground();
    } else {
      dialog_ = std::make_unique<CGameTransferDlg>(sending, "");
      gWindowManager->AddWindow(dialog_.get(), -1, true);
    }
    Shown().StartAnimation();
  }
  ~programTransferLink() override {
    Shown().StopAnimation();
    if (dialog_) {
      if (gWindowManager) gWindowManager->RemoveWindow(dialog_.get());
    } else {
      corner_.RestoreBackground();
    }
  }
  void Progress(double fraction) override { Shown().Update(fraction); }

 private:
  static constexpr int kCornerX = 622;
  static constexpr int kCornerY = 403;
  transferProgress& Shown() { return dialog_ ? dialog_->Progress() : corner_; }

  transferProgress corner_;
  std::unique_ptr<CGameTransferDlg> dialog_;
};

}  // namespace

std::unique_ptr<transferLink> programNetworkPlay::NewTransferLink(bool inGame, bool sending) {
  return std::make_unique<programTransferLink>(inGame, sending);
}
