// The options windows' shared handling of clicks, help and volume lights.
#include "game/popups/options_window.h"

#include "game/resources/sound_manager.h"
#include "game/shell/idle_pump.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

// Turns presses and clicks in an options window into help, a click sound, a close or a change.
// HandleMessage lets CAdvPopup answer first and then asks the derived window's virtual methods
// what the item means, while ShowVolume and WithSoundAllowed are helpers for those windows.
TOptionsWindow::TOptionsWindow(int x, int y, int width, int height)
    : CAdvPopup(x, y, width, height, kWindowSaveUnder | kWindowShadow) {}

void TOptionsWindow::ShowVolume(int firstLight, int volume) {
  // All ten go out first, so the previous light cannot stay lit: volume 3 then shows item
  // firstLight + 3 with frame 3.
  for (int k = 0; k < kVolumeLights; ++k) ClearWidgetFlags(firstLight + k, kWidgetVisible);
  if (volume < 0 || volume >= kVolumeLights) return;
  SendCommand(kEventCommand, kCommandSetFrame, firstLight + volume, volume);
  SetWidgetFlags(firstLight + volume, kWidgetVisible);
}

void TOptionsWindow::WithSoundAllowed(void (*change)(soundManager& sound)) {
  if (!gSoundManager) return;
  const bool allowed = gSoundManager->effectsAllowed;
  gSoundManager->effectsAllowed = true;
  change(*gSoundManager);
  // Restores the player's setting, so anything change itself writes to effectsAllowed is lost.
  gSoundManager->effectsAllowed = allowed;
}

int TOptionsWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  PumpIdle();
  if ((event->flags & kEventFromRightButton) && event->type == kEventCommand &&
      (event->subtype == kCommandPressed || event->subtype == kCommandHelp)) {
    if (const char* help = HelpText(event->itemId)) ShowRequester(help, kRequesterPopup);
    return kEventTaken;
  }
  if (event->type != kEventCommand) return kEventTaken;
  if (event->subtype == kCommandPressed) {
    // The check boxes are pictures and have no click of their own.
    if (IsCheckBox(event->itemId)) PlayButtonClick();
    return kEventTaken;
  }
  if (event->subtype != kCommandClicked) return kEventTaken;
  const int id = event->itemId;
  if (Closes(id)) {
    // A refused close still takes the event, so OnClick never sees a closing item.
    if (!ConfirmClose(id)) return kEventTaken;
    if (gWindowManager) gWindowManager->modalResult = id;
    event->subtype = kCommandClose;
    event->itemId = kDialogClosedByCommand;
    return kEventAct;
  }
  if (OnClick(id)) {
    changed = true;
    Redraw(true);
  }
  return kEventTaken;
}
