// The small windows a network player looks at while another machine works:
// an animated dialog (a creature walks or fights under a line of text) in
// three kinds that each take the network's messages while they wait: for
// every player to be ready after a network game loads, for another
// player's level-up choice, and for a battle fought on another machine.
#pragma once

#include "game/net/net_message.h"
#include "game/net/net_msg_handler.h"
#include "game/ui/dialog_box.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSprite;

// A text dialog with a creature's animation under its text, a frame every
// 200 ms; the frame pieces in the colours of this machine's player.
class CAnimatedDlg : public CTextDialog {
 public:
  CAnimatedDlg();
  ~CAnimatedDlg() override;

  // The text in the font, with the group of the sprite animated under it.
  virtual void SetAnimation(const char* shown, const char* fontName, const char* spriteName, int group);
  Measure MeasureText(const char* shown, const char* fontName) override;
  int HandleMessage(uiEvent* event) override;
  void Redraw(bool updateScreen, int firstId = kAllItemsFirst, int lastId = kAllItemsLast) override;

  int CurrentFrame() const { return frame_; }

 protected:
  // The next frame once 200 ms have passed since the last.
  void Animate();
  // Ends the modal loop the dialog runs in.
  static int Close(uiEvent* event);
  // A message the wait is not for goes back to the queue as the dialog
  // closes, in order.
  void Keep(netMessagePtr message) { kept_.push_back(std::move(message)); }

 private:
  std::string spriteName_;
  int group_ = 0;
  CSprite* sprite_ = nullptr;
  int frame_ = 0;
  int lastStep_ = 0;
  // The animation's place in the dialog, and the frames' common box.
  int animationX_ = 0;
  int animationY_ = 0;
  int boxLeft_ = 0;
  int boxTop_ = 0;
  int textHeight_ = 0;
  bool coloured_ = false;
  std::vector<netMessagePtr> kept_;
};

// A creature for a wait dialog, drawn with the local generator (the shared
// one rolls the game): any of the 112 town and neutral creatures, or all
// but 54 and 55.
int ChooseWaitCreature(bool allowAll);

// Waits for one message (of the awaited type) from another player's
// machine, showing chat lines meanwhile; ends too when that player leaves.
// The waits differ in what they wait for and in what the host's leaving
// does to them.
class CWaitForPlayerDlg : public CAnimatedDlg {
 public:
  int HandleMessage(uiEvent* event) override;
  // The awaited player left before its message came.
  bool Dropped() const { return dropped_; }

 protected:
  // awaited: the player's colour; text: the general text shown over the
  // creature's animation group.
  CWaitForPlayerDlg(int awaited, int32_t awaitedType, int text, int creature, int group);
  netMessagePtr TakeAnswer() { return std::move(answer_); }
  // The host left the game (1015).
  virtual void OnHostGone() = 0;

 private:
  int awaited_;
  int32_t awaitedType_;
  bool dropped_ = false;
  netMessagePtr answer_;
  CNetMsgHandlerPause pause_;
};

// Waits for the battle's result (1005) from the defender's machine: the
// result, or null when that player left.
class CWaitForRemoteBattleDlg : public CWaitForPlayerDlg {
 public:
  explicit CWaitForRemoteBattleDlg(int awaited, int creature);
  netMessagePtr TakeResult() { return TakeAnswer(); }

 protected:
  // Only a line in the chat log.
  void OnHostGone() override;
};

// Waits for another player's level-up choice (1011), which it copies into
// the hero; ends too when that player leaves.
class CLevelPickWaitDlg : public CWaitForPlayerDlg {
 public:
  explicit CLevelPickWaitDlg(int awaited, int creature);
  netMessagePtr TakeChoice() { return TakeAnswer(); }

 protected:
  // Another machine takes over as the host.
  void OnHostGone() override;
};

// After a network game loaded: waits until every human player's machine
// says it is ready (1012, once a second from each client) or has left, the
// host then telling all (1013). A player's leaving (1014) and the host's
// (1015) wait in the queue for the map, which acts on them as in play.
class CWaitForReadyPlayersDlg : public CAnimatedDlg {
 public:
  explicit CWaitForReadyPlayersDlg(int creature);
  int HandleMessage(uiEvent* event) override;
  bool EveryoneReady() const;

 private:
  bool ready_[8] = {};
  // Colours whose machines left during the wait.
  bool gone_[8] = {};
  int start_ = 0;
  int lastNotice_ = 0;
  CNetMsgHandlerPause pause_;
};

// The ready wait of a loaded network game; the host then tells every
// player (1013).
void RunWaitForReadyPlayers();

// The runs of the two: the message that ended the wait, or null.
netMessagePtr RunWaitForRemoteBattle(int awaited);
// The level-up wait also says, through dropped, whether it ended because
// the awaited player left.
netMessagePtr RunLevelPickWait(int awaited, bool* dropped = nullptr);
