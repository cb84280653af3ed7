// The base of the modal pop-ups opened from the adventure map and the town
// screen. In a network game such a pop-up closes by itself when the turn
// timer runs out or when a game message arrives that the current message
// handler has to keep for later, so that no dialog can block the game.
#pragma once

#include "game/ui/hero_window.h"

// The network turn timer has run out, asked as the requester asks it
// (gRequesterHooks.turnTimerExpired; null: never), so that a dialog, the
// map and the town screen never disagree about the turn's time.
bool TurnTimerExpired();

class CAdvPopup : public CHeroWindowEx {
 public:
  CAdvPopup(int x, int y, int width, int height, int flags);

  // The dialog's own handling first; then, in a network game, the turn
  // timer and the messages that arrived.
  int HandleMessage(uiEvent* event) override;
  // Stores closeResult as the modal result and rewrites the event into the
  // command that ends the modal loop; answers 2.
  virtual int CloseForNetwork(uiEvent* event);

  int closeEventType = kEventCommand;
  int closeEventSubtype = kCommandClose;
  int closeResult = 30721;
};
