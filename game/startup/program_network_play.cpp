// The network game's parts that the model and the screens reach through
// networkPlay: the turn timer's warnings in the chat, the lobby's wait for
// its host, and a saved game's transfer with its progress shown.
#include "game/adventure/host_wait_dialog.h"

#include "game/net/chat_log.h"
#include "game/net/net_game_hooks.h"
#include "game/shell/seam.h"
#include "game/startup/program_interfaces.h"
#include "game/state/game_transfer.h"
#include "game/ui/transfer_progress.h"
#include "game/ui/window_manager.h"

#include <memory>

// A line of the game's own in the chat log.
void programNetworkPlay::AddTimerWarning(const std::string& line) {
  gChatLog.AddTimerWarning("%s", line);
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
