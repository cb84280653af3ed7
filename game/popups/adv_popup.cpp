// The adventure pop-ups' base.
#include "game/popups/adv_popup.h"

#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/shell/seam.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

// Lets a pop-up handle an event itself first, then ends it when the turn timer has run out or, in
// a network game, when message processing asks for it.
bool TurnTimerExpired() { return CallHook(gRequesterHooks.turnTimerExpired, false); }

CAdvPopup::CAdvPopup(int x, int y, int width, int height, int flags) : CHeroWindowEx(x, y, width, height, flags) {}

int CAdvPopup::HandleMessage(uiEvent* event) {
  // A nonzero answer returns at once, so the timer and messages are checked only for events left
  // unhandled.
  if (const int answer = DefaultHandler(event)) return answer;
  if (TurnTimerExpired()) return CloseForNetwork(event);
  if (!gNetGameActive) return kEventNotTaken;
  if (NetHandlerProcessMessages()) return CloseForNetwork(event);
  return kEventNotTaken;
}

int CAdvPopup::CloseForNetwork(uiEvent* event) {
  // The result and the event's new type and subtype come from members, so a pop-up can change how
  // it ends without an override.
  if (gWindowManager) gWindowManager->modalResult = closeResult;
  event->type = closeEventType;
  event->subtype = closeEventSubtype;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}
