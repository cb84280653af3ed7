// What the game model tells the adventure map, its window and the path
// finder, as the program has them.
#include "game/startup/program_interfaces.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/bottom_view.h"
#include "game/adventure/map_view.h"
#include "game/adventure/town_net_handler.h"
#include "game/combat/combat_window.h"
#include "game/menus/load_progress.h"
#include "game/menus/player_slots.h"
#include "game/pathfind/path_finder.h"
#include "game/popups/spellbook_window.h"
#include "game/resources/text_tables.h"
#include "game/screens/level_up_window.h"
#include "game/state/game.h"
#include "game/ui/dialog_box.h"
#include "game/ui/resource_display.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

namespace {

// Passes the game model's notices on to the adventure manager, its window, the path finder and a
// few free functions. Most methods go through withManager or withWindow, which look up the global
// at each call and do nothing when it is null, so the model may report changes while no map
// exists. Methods that answer something have a value for that case, such as false or an empty
// optional. The one thing kept between calls here is the take-over notice, which ShowTakeOver both
// puts up and removes.
constexpr const char* kNoticeFont = "medfont.fnt";
// Saved under, with a shadow.
constexpr int kNoticeFlags = kWindowSaveUnder | kWindowShadow;

TAdventureMapWindow* adventureWindow() { return gAdvManager ? gAdvManager->window : nullptr; }

// While a battle's window covers the screen the map's window takes its
// changes without drawing them: it is drawn whole when the battle is over.
bool mapOnScreen() { return gCombatWindow == nullptr; }

// Needs both the manager and its window; without either the action is dropped and the caller is
// not told. The action runs before this returns.
template <typename Action>
void withWindow(const Action& action) {
  if (TAdventureMapWindow* window = adventureWindow()) action(*window);
}

// Asks less than withWindow: the manager alone is enough, and its window may still be null while
// the action runs.
template <typename Action>
void withManager(const Action& action) {
  if (gAdvManager) action(*gAdvManager);
}

}  // namespace

void programGameEvents::ReselectCurrent() {
  withManager([](advManager& m) { m.ReselectCurrent(false, false, true); });
}

void programGameEvents::ClearRoute() {
  withManager([](advManager& m) { m.ClearRoute(false, false, true); });
}

void programGameEvents::ClearLiftedHero() {
  withManager([](advManager& m) { m.ForgetCurrentHero(); });
}

// As the turn passes the hero the player had selected stands on its cell
// again.
void programGameEvents::ClearAdventureCurrentHero() {
  // The order matters: the hero goes back on its cell while it is still the current one. Forgotten
  // first, it would no longer be there for PutCurrentHeroOnMap to place.
  withManager([](advManager& m) {
    m.PutCurrentHeroOnMap(false, false);
    m.ForgetCurrentHero();
  });
}

void programGameEvents::UpdateHeroList() {
  withWindow([](TAdventureMapWindow& w) { w.UpdateHeroList(-1, mapOnScreen(), mapOnScreen()); });
}

void programGameEvents::UpdateTownList() {
  withWindow([](TAdventureMapWindow& w) { w.UpdateTownList(-1, mapOnScreen(), mapOnScreen()); });
}

void programGameEvents::UpdateResourceBar() {
  withWindow([](TAdventureMapWindow& w) { w.UpdateResourceBar(mapOnScreen(), mapOnScreen()); });
}

void programGameEvents::AdvanceLoadProgress() {
  // The leading :: picks the free function; the bare name would find this method, which takes no
  // argument. The manager is only a condition here: without it the progress does not move.
  if (gAdvManager) ::AdvanceLoadProgress(true);
}

void programGameEvents::FreePathFinderArrays() {
  if (gPathFinder) gPathFinder->FreeMapArrays();
}

// An empty optional means that there is no path finder, which keeps that case apart from any
// number GetCellMoveCost can return, 0 included.
std::optional<int> programGameEvents::CellMoveCost(const mapCell& cell, int movementLeft, int pathfindingLevel,
                                                   int flyLevel, int waterWalkLevel) {
  if (!gPathFinder) return std::nullopt;
  return GetCellMoveCost(cell, movementLeft, pathfindingLevel, flyLevel, waterWalkLevel);
}

void programGameEvents::PutCurrentHeroOnMap() {
  withManager([](advManager& m) { m.PutCurrentHeroOnMap(false, false); });
}

void programGameEvents::ClearHeroLifted() {
  // Only the flag is reset. The manager keeps its current hero, unlike in ClearLiftedHero, which
  // has it forgotten.
  withManager([](advManager& m) { m.heroLifted = 0; });
}

// After a load every hero stands on the map: none is drawn apart.
void programGameEvents::ClearAfterLoad() {
  withManager([](advManager& m) { m.drawHeroSeparately = 0; });
}

void programGameEvents::AssignPlayerSlots() {
  if (gGame) ::AssignPlayerSlots(*gGame, nullptr);
}

void programGameEvents::EnableControl(int itemId, bool enable) {
  withWindow([=](TAdventureMapWindow& w) {
    // The flags say what is switched off, so the command is the reverse of the argument: enabling
    // clears kWidgetShaded and disabling sets it. kWidgetUpdateScreen goes along in the same mask
    // both times.
    w.SendCommand(kEventCommand, enable ? kCommandClearFlags : kCommandSetFlags, itemId,
                  kWidgetShaded | kWidgetUpdateScreen);
  });
}

void programGameEvents::RedrawMapView() {
  withManager([](advManager& m) { m.RedrawMapView(true); });
}

void programGameEvents::PresentMapView() {
  withManager([](advManager& m) { m.PresentMapView(); });
}

// On false the area is left as it was, so a caller must test the answer before using it.
bool programGameEvents::MapViewArea(InclusiveRect* area) {
  const TAdventureMapWindow* window = adventureWindow();
  if (!window || !window->mapViewArea) return false;
  // The right and bottom edges belong to the rectangle, hence the - 1: a view at x 10 that is 100
  // wide covers columns 10 to 109.
  const widget& view = *window->mapViewArea;
  *area = InclusiveRect{view.ScreenX(), view.ScreenY(), view.ScreenX() + view.width - 1,
                        view.ScreenY() + view.height - 1};
  return true;
}

void programGameEvents::RedrawAdventureWindow() {
  withWindow([](TAdventureMapWindow& w) { w.Redraw(false); });
}

void programGameEvents::UpdateQuestLogButton() {
  withWindow([](TAdventureMapWindow& w) { w.UpdateQuestLogButton(true); });
}

void programGameEvents::UpdateNextHeroButton() {
  withManager([](advManager& m) { m.UpdateNextHeroButton(); });
}

void programGameEvents::RedrawRadar() {
  withManager([](advManager& m) { m.RedrawRadar(false, false, false, false); });
}

void programGameEvents::ColourButtons(int playerIndex) {
  if (!gAdvManager) return;
  // Counts through the ids from kAdvItemKingdom to kAdvItemEndTurn, both included, so the buttons
  // must keep consecutive ids. The same range is then redrawn once, after all have their colour.
  for (int id = kAdvItemKingdom; id <= kAdvItemEndTurn; ++id) SetAdventureButtonColour(id, playerIndex);
  withWindow([](TAdventureMapWindow& w) { w.Redraw(false, kAdvItemKingdom, kAdvItemEndTurn); });
}

void programGameEvents::SetBottomView(int mode, int milliseconds) {
  withManager([=](advManager& m) { m.SetBottomViewMode(mode, milliseconds); });
}

void programGameEvents::UpdateBottomView() {
  withManager([](advManager& m) { m.UpdateBottomView(false, true, true); });
}

// The transfer's text in the bottom view's message panel, put up afresh
// over whatever message it showed; the turn's view back when it ends.
void programGameEvents::ShowTransferText(int text) {
  withManager([=](advManager& m) {
    // Text 0 is the signal that the transfer has ended; any other number is looked up in the
    // general texts and shown.
    if (text) {
      m.ShowStatusMessage(GeneralTextOrEmpty(text).c_str());
      return;
    }
    // The stored message is emptied before the view returns to its default mode and is updated, so
    // that the old transfer text is not there to be shown again.
    m.bottomMessageText.clear();
    m.SetBottomViewMode(kBottomModeDefault, 0);
    m.UpdateBottomView(false, true, true);
  });
}

// The take-over's notice: a text dialog in the middle of the screen while
// the game reloads.
void programGameEvents::ShowTakeOver(const std::string& text) {
  // The window manager was given a bare pointer, so the dialog must leave its list before reset()
  // destroys it; otherwise the list would point to freed memory.
  if (takeOverNotice_ && gWindowManager) gWindowManager->RemoveWindow(takeOverNotice_.get());
  takeOverNotice_.reset();
  // An empty text only takes the notice down. A second text replaces the first, since the old
  // dialog is already gone at this point.
  if (text.empty() || !gWindowManager) return;
  takeOverNotice_ = std::make_unique<CTextDialog>(text.c_str(), kNoticeFont, kNoticeFlags);
  // Ownership stays with takeOverNotice_, so the dialog must live until a later call removes it.
  gWindowManager->AddWindow(takeOverNotice_.get(), -1, true);
}

void programGameEvents::ResumeTurnAfterLoad() {
  withManager([](advManager& m) { m.ResumeTurnAfterLoad(); });
}

// Without the :: this would call itself without end, as the method and the free function take the
// same arguments. The same holds for RunLevelUpWindow.
void programGameEvents::ResetSpellbookState() { ::ResetSpellbookState(); }

void programGameEvents::ClearResourceBar() {
  withWindow([](TAdventureMapWindow& w) {
    if (w.resourceBar) w.resourceBar->Clear();
  });
}

void programGameEvents::SetDrawingSwitch(bool on) {
  // True stores 1 in gHideAdventureScreen, so "on" means that the screen is hidden. Without a
  // manager the switch keeps its value.
  if (gAdvManager) gHideAdventureScreen = on ? 1 : 0;
}

void programGameEvents::SelectForNewTurn() {
  withManager([](advManager& m) { m.SelectForNewTurn(); });
}

void programGameEvents::SetCurrentHero(int heroId) {
  withManager([=](advManager& m) { m.SetCurrentHero(heroId, false, false, true); });
}

void programGameEvents::SetCurrentTown(int townId) {
  withManager([=](advManager& m) { m.SetCurrentTown(townId, false, true); });
}

void programGameEvents::ClearCurrentTown() {
  withManager([](advManager& m) { m.DeselectTown(false); });
}

void programGameEvents::ShowRollOverText(const char* text) {
  withWindow([=](TAdventureMapWindow& w) { w.ShowRollOverText(text); });
}

void programGameEvents::RefreshCursor() {
  withManager([](advManager& m) { m.RefreshCursor(); });
}

// Without a manager no shield counts as shown, and SetShieldShown then has no effect.
bool programGameEvents::ShieldShown() { return gAdvManager && gAdvManager->turnShieldShown != 0; }

void programGameEvents::SetShieldShown(bool shown) {
  withManager([=](advManager& m) { m.turnShieldShown = shown ? 1 : 0; });
}

void programGameEvents::RedrawAdventureScreen() {
  withManager([](advManager& m) { m.RedrawAdventureScreen(false); });
}

int programGameEvents::RunLevelUpWindow(hero& h, int primarySkill, int pictureA, int pictureB, bool closeSoon) {
  return ::RunLevelUpWindow(h, primarySkill, pictureA, pictureB, closeSoon);
}

std::unique_ptr<CNetMsgHandler> programGameEvents::NewTownMessageHandler(TResourceDisplay* resourceBar) {
  // The caller owns the new handler and holds it through its base type; the resource bar is handed
  // on unchecked, null included.
  return std::make_unique<CTownNetMsgHandler>(resourceBar);
}

void programGameEvents::ReleaseUnusedAmbientSamples(int keep) {
  withManager([=](advManager& m) { m.ReleaseUnusedAmbientSamples(keep); });
}

void programGameEvents::InvalidatePathSearch() {
  withManager([](advManager& m) { m.InvalidatePathSearch(); });
}

void programGameEvents::FadeDismissedHero() {
  withManager([](advManager& m) { m.FadeObjectAway(0); });
}
