// The adventure map's two options pop-ups: the adventure options and the
// system options, and what their choices start.
#include "game/adventure/adv_manager.h"
#include "game/adventure/view_world.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/adventure_options_window.h"
#include "game/menus/menu_choice.h"
#include "game/menus/scenario_info.h"
#include "game/resources/general_text_ids.h"
#include "game/screens/system_options_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/seam.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

namespace {


// What every options pop-up does first: fewer ambient samples, the plain
// pointer, and the current hero back on the map (answers whether it was
// lifted).
bool prepareForPopup(advManager& manager) {
  manager.ReleaseUnusedAmbientSamples(kAmbientSamplesKept);
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  // Read before the hero is put down, so the answer describes the state found on entry. Both
  // callers keep it and reselect the current hero at their end only if it was lifted.
  const bool lifted = manager.heroLifted != 0;
  manager.PutCurrentHeroOnMap();
  return lifted;
}

}  // namespace

// Runs the window first and carries out the chosen item once it has closed. The answer is true
// only when the scenario is to be restarted; every other choice returns false after it has run.
bool advManager::OpenAdventureOptions() {
  const bool lifted = prepareForPopup(*this);
  int result;
  {
    // The inner block ends the window's life, and with it its widgets, before the chosen screen
    // opens.
    TAdventureOptionsWindow window;
    result = window.RunModal(false);
  }
  // In a campaign the window runs the scenario information itself and closes with 111 for a
  // restart, so the flag starts from the result. The case below skips campaigns, or the same
  // screen would come up a second time.
  bool restart = result == kScenarioInfoRestart;
  switch (result) {
    case kOptionsViewWorld: ShowViewWorldWindow(*this, 0, 0); break;
    case kOptionsPuzzleMap: ShowPuzzleMap(); break;
    case kOptionsScenarioInfo:
      if (!gIsCampaignGame) {
        restart = ShowScenarioInfo() == kScenarioInfoRestart;
      }
      break;
    case kOptionsDig: DigForArtifact(); break;
    case kOptionsReplay: ReplayOtherPlayers(); break;
    default: break;
  }
  if (lifted) ReselectCurrent(false, false, true);
  return restart;
}

// True means a choice waits in gPendingMenuChoice for the caller. Saving, a load that answers
// false and a restart the player declines all leave kept at kMenuNone and return false.
bool advManager::OpenSystemOptions() {
  const int32_t moveSpeed = gPreferences.ownMoveSpeed;
  const bool lifted = prepareForPopup(*this);
  const int result = RunSystemOptions();
  int kept = kMenuNone;
  switch (result) {
    case kMenuLoadGame:
      if (LoadOverMap()) kept = kMenuStartLoadedGame;
      break;
    case kMenuQuit:
    case kMenuMainMenu: kept = result; break;
    case kSystemSave: SaveGameDialog(); break;
    case kMenuRestart:
      if (AskOkCancel(kTextRestartQuestion)) kept = result;
      break;
    default: break;
  }
  if (lifted) ReselectCurrent(false, false, true);
  // Compared with the value taken before the dialog ran: the move sounds are dropped and loaded
  // again only when the speed really changed.
  if (gPreferences.ownMoveSpeed != moveSpeed) {
    ReleaseMoveSounds();
    LoadMoveSounds();
  }
  if (kept == kMenuNone) return false;
  gPendingMenuChoice = kept;
  return true;
}
