// What the computer player uses of the shell and the window system: the
// game's seeded draws, the shell clock, the idle pump and the yield to the
// system, the preferences (hidden computer moves), the mouse pointer and
// whether the map shows the current actions.
#pragma once

#include "game/net/net_globals.h"
#include "game/shell/idle_pump.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

// The pointer as the computer player finds it: shown or not (no pointer
// counts as shown, so nothing is forced back on).
inline bool AIPointerShown() { return !gMouseManager || gMouseManager->IsVisible(); }
inline void AIShowPointer() {
  if (gMouseManager) gMouseManager->ShowPointer(true);
}
