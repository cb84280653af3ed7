/*
 * Shows an animated window while another machine works, and runs the network messages through that
 * window's event handler. Each pass steps the animation and takes at most one message, which
 * either ends the wait, is acted on at once, or is kept. Kept messages return to the messenger
 * when the dialog is destroyed, so the code that runs afterwards still gets them. Two waits look
 * for one message type from one player, while the third counts ready and departed players. The Run
 * functions build the dialog, run it modally and move the result out before it goes.
 */
#include "game/adventure/wait_dialogs.h"

#include "game/adventure/remote_battle.h"
#include "game/heroes/creature_table.h"
#include "game/net/chat_log.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/resources/bitmap16.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/base_manager.h"
#include "game/shell/display.h"
#include "game/shell/random.h"
#include "game/shell/seam.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/player_drop.h"
#include "game/ui/hero_window.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

// The least time between two frames, in milliseconds.
constexpr int kFrameStepMs = 200;
// Room beside and under the animation.
constexpr int kAnimationSideRoom = 40;
constexpr int kAnimationGap = 20;
constexpr const char* kWaitFont = "medfont.fnt";
constexpr int kWaitCreatureCount = 112;
enum : int32_t {
  kMessageReady = 1012,
  kMessageEveryoneReady = 1013,
};
constexpr int kReadyNoticeMs = 1000;
// The ready wait reads no messages at first, so every machine is up.
constexpr int kReadyQuietMs = 3000;
enum : int {
  kTextReady = 328,
  kTextLevelPickWait = 472,
  kTextBattleWait = 473,
};
// The creature's group drawn: standing for the level pick, fighting for
// the battle.
constexpr int kStandingGroup = 0;
constexpr int kFightingGroup = 12;

void systemLine(int text) {
  const std::string line = GeneralTextOrEmpty(text);
  if (!line.empty()) gChatLog.AddSystemMessage("%s", line);
}

// A message whose text cannot be read shows nothing.
void showChat(const netMessage& message) {
  const std::optional<std::string> line = ReadNetMessageText(message);
  if (line) ShowChatMessage(line->c_str(), message.colour);
}

// Never returns: the abort covers a TerminateGame that comes back. That is why the switch cases
// calling it need no return of their own.
[[noreturn]] void fatalNetworkError() {
  const std::string text = GeneralTextOrEmpty(kTextNetworkGameEnded);
  TerminateGame(text.empty() ? "The network game has ended." : text.c_str());
  std::abort();
}

// A creature outside the table gives an empty name, which MeasureText takes as no animation.
const char* creatureSprite(int creature) {
  if (creature < 0 || creature >= kCreatureCount) return "";
  return gCreatureTraits[static_cast<size_t>(creature)].spriteName;
}

// The dropped player's colour, -1 when the message names nobody playing.
int droppedColour(const netMessage& message) {
  // The message carries a network id, which has to be turned into a colour.
  const std::optional<int32_t> netId = ReadNetMessageWord(message);
  return netId ? PlayerIndexFromNetId(*netId) : -1;
}

}  // namespace

CAnimatedDlg::CAnimatedDlg() : CTextDialog(kWindowFlags) {}

// Members of derived classes are destroyed before this body runs, so their handler pause has ended
// by the time the kept messages go back. Without a messenger the kept messages are simply freed.
CAnimatedDlg::~CAnimatedDlg() {
  if (sprite_) ResourceManager::Release(sprite_);
  if (gNetMessenger) gNetMessenger->PutBack(std::move(kept_));
}

void CAnimatedDlg::SetAnimation(const char* shown, const char* fontName, const char* spriteName, int group) {
  // Name and group are stored before SetText because MeasureText reads them to load and size the
  // sprite.
  spriteName_ = spriteName ? spriteName : "";
  group_ = group;
  frame_ = 0;
  lastStep_ = GetTickCount();
  SetText(shown, fontName);
  // The text keeps its own height above the animation.
  if (text) text->height = static_cast<int16_t>(textHeight_);
}

// Widens and lengthens the plain text dialog to make room for the animation, and stores where
// Redraw has to put it. It also loads the sprite, so it changes the dialog and is more than a
// query.
CTextDialog::Measure CAnimatedDlg::MeasureText(const char* shown, const char* fontName) {
  Measure area = CTextDialog::MeasureText(shown, fontName);
  textHeight_ = std::max(0, area.height - 40);
  // The old sprite is released first, so measuring again does not leave a reference behind.
  if (sprite_) ResourceManager::Release(sprite_);
  sprite_ = spriteName_.empty() ? nullptr : ResourceManager::GetSprite(spriteName_.c_str());
  int left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (int frame = 0; sprite_ && frame < sprite_->FrameCount(group_); ++frame) {
    if (!sprite_->GetFrame(group_, frame)) continue;
    const int x0 = sprite_->GetLeftMargin(group_, frame), y0 = sprite_->GetTopMargin(group_, frame);
    const int x1 = x0 + sprite_->GetStoredWidth(group_, frame), y1 = y0 + sprite_->GetStoredHeight(group_, frame);
    // Builds one box around all frames, so the drawing does not shift as they change. The first
    // frame sets the box instead of stretching it from 0, 0. Frames spanning 10 to 40 and 14 to 54
    // give 10 to 54, a width of 44.
    left = any ? std::min(left, x0) : x0;
    top = any ? std::min(top, y0) : y0;
    right = any ? std::max(right, x1) : x1;
    bottom = any ? std::max(bottom, y1) : y1;
    any = true;
  }
  const int animationWidth = right - left, animationHeight = bottom - top;
  boxLeft_ = left;
  boxTop_ = top;
  // For a 200 by 100 text area and a 60 by 80 animation, the width stays 200, the animation goes
  // to x 70, y 110, and the height ends at 220. That leaves 10 above the animation and 30 below
  // it.
  if (area.width < animationWidth + kAnimationSideRoom) area.width = animationWidth + kAnimationSideRoom;
  area.height += kAnimationGap;
  animationX_ = (area.width - animationWidth) / 2;
  animationY_ = area.height - kAnimationGap / 2;
  area.height += animationHeight + kAnimationGap;
  area.x = (gScreenLayer.screenWidth - area.width) / 2;
  area.y = (gScreenLayer.screenHeight - area.height) / 2;
  return area;
}

void CAnimatedDlg::Animate() {
  const int now = GetTickCount();
  if (now - lastStep_ < kFrameStepMs) return;
  // Set to the present time, not moved on by 200, so a late call advances one frame and does not
  // hurry to catch up. After a second's pause the animation still moves by one.
  lastStep_ = now;
  const int frames = sprite_ ? sprite_->FrameCount(group_) : 0;
  // Wraps to the first frame after the last; a missing sprite or empty group stays at 0.
  frame_ = frames > 0 ? (frame_ + 1) % frames : 0;
  Redraw(true);
}

int CAnimatedDlg::HandleMessage(uiEvent*) {
  Animate();
  // The event is left for others, as the animation only uses it as a clock tick.
  return kEventNotTaken;
}

void CAnimatedDlg::Redraw(bool updateScreen, int firstId, int lastId) {
  // The colour is sent once, at the first redraw with a game present. Frame pieces are not
  // coloured again if the local player changes later.
  if (!coloured_ && gGame) {
    coloured_ = true;
    const int local = gGame->GetLocalPlayerIndex();
    if (local >= 0 && local < kPlayerCount) {
      for (int id = firstFrameId; id <= lastFrameId; ++id) SendCommand(kEventCommand, kCommandSetPlayerColour, id, local);
    }
  }
  // The base draws without updating the screen, so the dialog and its creature appear together in
  // the one update below.
  CTextDialog::Redraw(false, firstId, lastId);
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (sprite_ && screen && sprite_->GetFrame(group_, frame_)) {
    // Taking off the common box's corner puts that box, not the sprite's empty margin, at the
    // animation's place.
    sprite_->DrawFrameShadowed(group_, frame_, 0, 0, sprite_->GetWidth(), sprite_->GetHeight(), *screen,
                               x + animationX_ - boxLeft_, y + animationY_ - boxTop_, false, 0);
  }
  if (updateScreen && gWindowManager) gWindowManager->UpdateScreenRect(x, y, width, height);
}

// Rewrites the caller's event into the close command, so the event must not be null.
int CAnimatedDlg::Close(uiEvent* event) {
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = 0;
  return kEventAct;
}

int ChooseWaitCreature(bool allowAll) {
  for (;;) {
    const int creature = LocalRandomInRange(0, kWaitCreatureCount - 1);
    // An excluded number is drawn again, which keeps the chances of the others equal to one
    // another.
    if (allowAll || (creature != 54 && creature != 55)) return creature;
  }
}

CWaitForPlayerDlg::CWaitForPlayerDlg(int awaited, int32_t awaitedType, int text, int creature, int group)
    : awaited_(awaited), awaitedType_(awaitedType) {
  SetAnimation(GeneralTextOrEmpty(text).c_str(), kWaitFont, creatureSprite(creature), group);
}

int CWaitForPlayerDlg::HandleMessage(uiEvent* event) {
  Animate();
  netMessagePtr message = GetNextNetMessage(true);
  if (!message) return kEventNotTaken;
  // Tested before the switch, so the awaited type takes precedence over the general handling.
  if (message->type == awaitedType_) {
    answer_ = std::move(message);
    return Close(event);
  }
  switch (message->type) {
    case kNetMsgChat:
      showChat(*message);
      return kEventNotTaken;
    case kNetMsgPlayerDropped: {
      // The colour is looked up before the drop is handled, so the comparison below does not
      // depend on what the handling changes.
      const int colour = droppedColour(*message);
      if (const std::optional<int32_t> netId = ReadNetMessageWord(*message)) HandlePlayerDrop(*netId);
      if (colour != awaited_) return kEventNotTaken;
      // The answer stays null here, which is how the callers see that no message came.
      dropped_ = true;
      return Close(event);
    }
    case kNetMsgHostGone:
      OnHostGone();
      return kEventNotTaken;
    case kNetMsgFatalError:
      fatalNetworkError();
    default:
      // Kept, not put back now, or the next pass could fetch the same message again.
      Keep(std::move(message));
      return kEventNotTaken;
  }
}

CWaitForRemoteBattleDlg::CWaitForRemoteBattleDlg(int awaited, int creature)
    : CWaitForPlayerDlg(awaited, kMessageRemoteBattle, kTextBattleWait, creature, kFightingGroup) {}

void CWaitForRemoteBattleDlg::OnHostGone() { systemLine(kTextHostGone); }

CLevelPickWaitDlg::CLevelPickWaitDlg(int awaited, int creature)
    : CWaitForPlayerDlg(awaited, kMessageDefenderLevelUp, kTextLevelPickWait, creature, kStandingGroup) {}

void CLevelPickWaitDlg::OnHostGone() { HandleNewHost(); }

netMessagePtr RunWaitForRemoteBattle(int awaited) {
  CWaitForRemoteBattleDlg dialog(awaited, ChooseWaitCreature(true));
  dialog.RunModal();
  // The result is moved out before the dialog is destroyed.
  return dialog.TakeResult();
}

netMessagePtr RunLevelPickWait(int awaited, bool* dropped) {
  CLevelPickWaitDlg dialog(awaited, ChooseWaitCreature(false));
  dialog.RunModal();
  if (dropped) *dropped = dialog.Dropped();
  return dialog.TakeChoice();
}

CWaitForReadyPlayersDlg::CWaitForReadyPlayersDlg(int creature) {
  const int own = gGame ? gGame->GetLocalPlayerIndex() : -1;
  // This machine counts itself as ready without a message.
  if (own >= 0 && own < kPlayerCount) ready_[own] = true;
  start_ = lastNotice_ = GetTickCount();
  SetAnimation(GeneralTextOrEmpty(kTextReady).c_str(), kWaitFont, creatureSprite(creature), kStandingGroup);
}

// Computer colours and departed players do not hold up the wait. Without a game nobody is waited
// for.
bool CWaitForReadyPlayersDlg::EveryoneReady() const {
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (gGame && gGame->players[colour].IsHuman() && !ready_[colour] && !gone_[colour]) return false;
  }
  return true;
}

int CWaitForReadyPlayersDlg::HandleMessage(uiEvent* event) {
  Animate();
  const bool host = gNetMessenger && gNetMessenger->IsHost();
  const int now = GetTickCount();
  // Stands before the quiet check, so a client announces itself even while it reads nothing.
  // Repeats do no more than set the same flag again.
  if (!host && now - lastNotice_ >= kReadyNoticeMs) {
    lastNotice_ = now;
    netMessagePtr notice = MakeNetMessage(kMessageReady);
    SendMessageToPlayer(*notice, kColourEveryone, false);
  }
  // Messages arriving in this time stay in the queue and are read afterwards, one a pass.
  if (now - start_ < kReadyQuietMs) return kEventNotTaken;
  netMessagePtr message = GetNextNetMessage(true);
  if (!message) return kEventNotTaken;
  switch (message->type) {
    case kNetMsgChat:
      showChat(*message);
      return kEventNotTaken;
    case kMessageReady:
      // Only a human colour's machine says so.
      if (message->colour < 0 || message->colour >= kPlayerCount || !gGame ||
          !gGame->players[message->colour].IsHuman()) {
        return kEventNotTaken;
      }
      ready_[message->colour] = true;
      // A client only notes who is ready; the host closes on the full count, and clients wait for
      // its word.
      return host && EveryoneReady() ? Close(event) : kEventNotTaken;
    case kMessageEveryoneReady:
      // The word that everyone is ready counts only when it comes from the present host.
      if (!gNetMessenger || static_cast<uint32_t>(message->senderId) != gNetMessenger->HostId()) {
        return kEventNotTaken;
      }
      return Close(event);
    case kNetMsgPlayerDropped: {
      // Nobody waits for the player who left; the map takes the drop whole
      // once the wait is over (the player's colour to the computer, and a
      // new driver of the turn when it drove it), as it does in play.
      const int colour = droppedColour(*message);
      // Must come before Keep, which takes the message away.
      if (colour >= 0) gone_[colour] = true;
      Keep(std::move(message));
      // Not limited to the host: a client also closes here if the departed player was the last one
      // missing.
      return EveryoneReady() ? Close(event) : kEventNotTaken;
    }
    case kNetMsgFatalError:
      fatalNetworkError();
    default:
      // The host's leaving (1015) too: the map's election follows the drop.
      Keep(std::move(message));
      return kEventNotTaken;
  }
}

void RunWaitForReadyPlayers() {
  {
    // The inner block destroys the dialog before the host sends its message, so kept messages are
    // back and the pause is over by then. If nobody is missing the window never opens.
    CWaitForReadyPlayersDlg dialog(ChooseWaitCreature(false));
    if (!dialog.EveryoneReady()) dialog.RunModal();
  }
  // Asked after the wait, so it is the host at that moment who tells the others, even when no wait
  // was needed.
  if (gNetMessenger && gNetMessenger->IsHost()) {
    netMessagePtr told = MakeNetMessage(kMessageEveryoneReady);
    SendMessageToPlayer(*told, kColourEveryone, false);
  }
}
