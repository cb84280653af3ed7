// What the adventure manager does of the map's view, sounds, bottom panels,
// visits and dialogs until those are built: each does the least said
// beside it.
#include "game/adventure/adv_manager.h"

#include "game/adventure/map_view.h"
#include "game/adventure/path_finder.h"
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_globals.h"
#include "game/ui/mouse_manager.h"

// The pointer shows the plain arrow and the roll-over line stays; a left
// click acts on the hero's own cell (its screen) or, on our turn, on a cell
// the search from the hero reaches (a walk there), and on nothing else.
int advManager::HandleMouseMove(int screenX, int screenY) {
  const int column = (screenX - kMapViewLeft) / kCellPixels, row = (screenY - kMapViewTop) / kCellPixels;
  pendingAction = -1;
  // The scroll arrows belong to the edge scrolling.
  if (gMouseManager && !IsPointerAtScreenEdge()) gMouseManager->SetPointer(0, kPointerAdventure);
  if (screenX < kMapViewLeft || screenY < kMapViewTop || column >= kMapViewColumns || row >= kMapViewRows) {
    cursorOffsetX = cursorOffsetY = -1;
    return kEventTaken;
  }
  cursorOffsetX = column;
  cursorOffsetY = row;
  cursorCell = mapPoint::Pack(viewPos.x() + column, viewPos.y() + row, viewPos.level());
  const int heroId = gCurrentPlayer ? gCurrentPlayer->selectedHero : -1;
  if (!gGame || !IsValidHeroId(heroId)) return kEventTaken;
  const mapOccupant& at = gGame->heroes[heroId].placement;
  if (at.x == cursorCell.x() && at.y == cursorCell.y() && at.level == cursorCell.level()) {
    pendingAction = 2;
    return kEventTaken;
  }
  if (!gCurrentPlayer->IsLocalHuman() || !gPathFinder || !mapData || !mapData->IsInside(cursorCell.x(), cursorCell.y(), cursorCell.level())) {
    return kEventTaken;
  }
  SearchPathsFromCurrentHero(cursorCell);
  const searchRecord* record = gPathFinder->RecordAt(cursorCell, 0);
  if (record && record->Has(searchRecord::kReached)) pendingAction = 1;
  return kEventTaken;
}

// No bottom panel, no ambient sounds, no dialogs behind these.
void advManager::RemoveBottomView() { bottomPanelKind = 0; }
void advManager::UpdateBottomView(bool, bool, bool) {}
void advManager::SetBottomViewMode(int mode, int) { bottomViewMode = mode; }
void advManager::RestartAmbientSounds(bool) {}
void advManager::UpdateAmbientSounds(mapPoint, bool) {}
void advManager::ReleaseUnusedAmbientSamples(int) {}
void advManager::ShowQuickHero(int, int, int) {}
void advManager::ShowQuickTown(int, int, int) {}
void advManager::ShowCellInfo(mapPoint, int, int) {}
void advManager::ShowQuickGarrison(mapPoint, int, int) {}
void advManager::ShowMonsterInfo(mapPoint, int, int) {}
void advManager::ShowPuzzleMap() {}
// Every battlefield has the look of open ground.
int advManager::GetBattleSiteVariant(mapPoint) { return 2; }
void advManager::DigForArtifact() {}
void advManager::CastSpellFromBook() {}
void advManager::ReplayOtherPlayers() {}
// Map events reached by a step do nothing.
void VisitMapEvent(advManager&, hero&, mapCell*, mapPoint, bool) {}
// Everything counts as seen.
bool IsAreaVisible(int, int, int, int) { return true; }
// No hero screen: nothing is dismissed.
int ShowHeroScreen(int, bool, bool, bool) { return 0; }
// Nothing is recorded for a replay.
void RecordMoveHero(game&, const hero&, int, mapPoint) {}
void RecordHideHero(game&, const hero&, int) {}
void RecordShowHero(game&, const hero&, int, mapPoint, bool) {}
void RecordHideBoat(game&, const boat&) {}
void RecordShowBoat(game&, const boat&, mapPoint) {}
