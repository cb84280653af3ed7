// The seams through which the shell and the window system reach the
// adventure window (the game model tells it through programGameEvents).
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/shell/shell_hooks.h"
#include "game/startup/startup.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

namespace {

TAdventureMapWindow* adventureWindow() { return gAdvManager ? gAdvManager->window : nullptr; }

template <typename Action>
void withWindow(const Action& action) {
  if (TAdventureMapWindow* window = adventureWindow()) action(*window);
}

}  // namespace

void ConnectAdventureWindow() {
  gGameHooks.suspendAdventure = [] { withWindow([](TAdventureMapWindow& w) { w.SetControlsDisabled(true); }); };
  gGameHooks.resumeAdventure = [] {
    withWindow([](TAdventureMapWindow& w) { w.SetControlsDisabled(false); });
    gAdvManager->RedrawAdventureScreen(true);
    gAdvManager->RefreshCursor();
    gAdvManager->SetBottomViewMode(0, 0);
    // A screen or a battle that faded out as it closed (the town screen, a
    // battle fought in place of the map) leaves the map to fade back in.
    if (gWindowManager && gWindowManager->IsFadeHeld()) gWindowManager->SetFade(kFadeFromBlack, 4, false);
  };
  gRequesterHooks.animateAdventurePanel = [] {
    withWindow([](TAdventureMapWindow& w) { w.AnimateBottomView(true); });
  };
}

void DisconnectAdventureWindow() {
  gGameHooks.suspendAdventure = gGameHooks.resumeAdventure = nullptr;
  gRequesterHooks.animateAdventurePanel = nullptr;
}
