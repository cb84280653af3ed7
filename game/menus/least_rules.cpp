// What the selection window's set-up panel and game start bring, in their
// least form until they come: each member says what it does until then.
#include "game/menus/selection_window.h"

#include "game/state/game.h"
#include "game/state/scenario_map.h"

// No set-up panel yet: the window shows the list or nothing.
void TSingleSelectionWindow::ShowSetupPanel() {}
void TSingleSelectionWindow::HideSetupPanel() { setupShown = false; }

// The colours keep the set-up block the scenario's header gave them.
void TSingleSelectionWindow::ResetSlotColours() {}
void TSingleSelectionWindow::BuildHeroLists() {}

// No team flags yet.
void TSingleSelectionWindow::ShowTeamFlags(bool) {}

// A new game of a playable scenario starts as the program's first game
// did: the top-level loop sets up gNewGameMapName with the player at this
// machine as its first colour. Saved games are not loaded from here yet.
bool TSingleSelectionWindow::StartGame() {
  if (loadMode || saveMode || !gGame) return false;
  const scenarioListEntry* entry = EntryOfRow(selectedRow);
  if (!entry || entry->header.formatId != kScenarioFormatId) return false;
  gNewGameMapName = entry->fileName;
  return true;
}
