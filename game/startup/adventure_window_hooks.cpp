// The seams through which the shell, the window system and the game model
// reach the adventure window, its lists, its resource bar and the map view.
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_view.h"
#include "game/shell/shell_hooks.h"
#include "game/startup/startup.h"
#include "game/state/state_hooks.h"
#include "game/state/turn_display.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/widget.h"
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
  gStateGameHooks.updateHeroList = [] {
    withWindow([](TAdventureMapWindow& w) { w.UpdateHeroList(-1, true, true); });
  };
  gStateGameHooks.updateTownList = [] {
    withWindow([](TAdventureMapWindow& w) { w.UpdateTownList(-1, true, true); });
  };
  gStateGameHooks.updateResourceBar = [] {
    withWindow([](TAdventureMapWindow& w) { w.UpdateResourceBar(true, true); });
  };
  gTurnDisplayHooks.enableControl = [](int itemId, bool enable) {
    withWindow([=](TAdventureMapWindow& w) {
      w.SendCommand(kEventCommand, enable ? kCommandClearFlags : kCommandSetFlags, itemId,
                    kWidgetShaded | kWidgetUpdateScreen);
    });
  };
  gTurnDisplayHooks.redrawMapView = [] { gAdvManager->RedrawMapView(true); };
  gTurnDisplayHooks.presentMapView = [] { gAdvManager->PresentMapView(); };
  gTurnDisplayHooks.mapViewArea = [](InclusiveRect* area) {
    const TAdventureMapWindow* window = adventureWindow();
    if (!window || !window->mapViewArea) return false;
    const widget& view = *window->mapViewArea;
    *area = InclusiveRect{view.ScreenX(), view.ScreenY(), view.ScreenX() + view.width - 1,
                          view.ScreenY() + view.height - 1};
    return true;
  };
  gTurnDisplayHooks.redrawAdventureWindow = [] { withWindow([](TAdventureMapWindow& w) { w.Redraw(false); }); };
  gTurnDisplayHooks.updateQuestLogButton = [] {
    withWindow([](TAdventureMapWindow& w) { w.UpdateQuestLogButton(true); });
  };
  gTurnDisplayHooks.updateNextHeroButton = [] { gAdvManager->UpdateNextHeroButton(); };
  gTurnDisplayHooks.colourButtons = [](int playerIndex) {
    for (int id = kAdvItemKingdom; id <= kAdvItemEndTurn; ++id) SetAdventureButtonColour(id, playerIndex);
  };
  gTurnDisplayHooks.setBottomView = [](int mode, int milliseconds) { gAdvManager->SetBottomViewMode(mode, milliseconds); };
  gTurnDisplayHooks.updateBottomView = [] { gAdvManager->UpdateBottomView(false, true, true); };
  gTurnDisplayHooks.clearResourceBar = [] {
    withWindow([](TAdventureMapWindow& w) {
      if (w.resourceBar) w.resourceBar->Clear();
    });
  };
  gTurnDisplayHooks.setDrawingSwitch = [](bool on) { gHideAdventureScreen = on ? 1 : 0; };
  gTurnDisplayHooks.showRollOverText = [](const char* text) {
    withWindow([=](TAdventureMapWindow& w) { w.ShowRollOverText(text); });
  };
  gTurnDisplayHooks.refreshCursor = [] { gAdvManager->RefreshCursor(); };
  gTurnDisplayHooks.setCurrentHero = [](int heroId) { gAdvManager->SetCurrentHero(heroId, false, false, true); };
  gTurnDisplayHooks.setCurrentTown = [](int townId) { gAdvManager->SetCurrentTown(townId, false, true); };
  gTurnDisplayHooks.clearCurrentTown = [] { gAdvManager->DeselectTown(false); };
}

void DisconnectAdventureWindow() {
  gGameHooks.suspendAdventure = gGameHooks.resumeAdventure = nullptr;
  gRequesterHooks.animateAdventurePanel = nullptr;
  gStateGameHooks.updateHeroList = gStateGameHooks.updateTownList = gStateGameHooks.updateResourceBar = nullptr;
  TurnDisplayHooks cleared;
  cleared.selectForNewTurn = gTurnDisplayHooks.selectForNewTurn;
  cleared.shieldShown = gTurnDisplayHooks.shieldShown;
  cleared.setShieldShown = gTurnDisplayHooks.setShieldShown;
  gTurnDisplayHooks = cleared;
}
