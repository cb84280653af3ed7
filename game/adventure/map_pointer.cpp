// The adventure map's pointer: what a left click on the cell under it
// would do (the pending action) and the pointer's frame that shows it,
// for the local human whose turn it is and while another player moves.
#include "game/adventure/adv_manager.h"

#include "game/adventure/adventure_chat_line.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_pointer.h"
#include "game/adventure/map_view.h"
#include "game/heroes/movement_tables.h"
#include "game/pathfind/path_finder.h"
#include "game/shell/display.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/turn_state.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/text_widget.h"

namespace {

constexpr int kFirstScrollFrame = 32;
constexpr int kLastScrollFrame = 39;
constexpr int kMaxDays = 3;

void setFrame(int frame) {
  if (gMouseManager) gMouseManager->SetPointer(frame, kPointerAdventure);
}

int floorDiv(int value, int divisor) { return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor); }

bool onCurrentTeam(int owner) { return gGame && gGame->AreAllies(owner, gTurn.currentPlayerIndex); }

hero* currentHero() { return gGame ? gGame->GetCurrentHero() : nullptr; }

int townIndexOf(const mapCell& cell) {
  const mapCell* entrance = const_cast<mapCell&>(cell).GetObjectEntranceCell();
  const uint32_t index = entrance ? entrance->value : cell.value;
  return gGame && index < gGame->towns.size() ? static_cast<int>(index) : -1;
}

// Outside the map view the pointer leaves a scroll arrow at the screen's
// edge, else shows the plain one, and the window explains what it is
// over; false then. Inside, the view column and row of the cell drawn
// under the point: the view draws column c from x = 32 c and row r from
// y = 8 + 32 r, shifted while a step scrolls it.
bool pointerOverCell(advManager& manager, int screenX, int screenY, int* column, int* row) {
  if (!manager.IsPointInMapView(screenX, screenY)) {
    // Off the map the window writes the roll-over line: the cell the
    // pointer comes back to is a new one, to describe again.
    manager.cursorOffsetX = manager.cursorOffsetY = -1;
    const int frame = gMouseManager ? gMouseManager->GetFrame() : 0;
    if (!(frame >= kFirstScrollFrame && frame <= kLastScrollFrame && IsPointerAtScreenEdge())) {
      setFrame(0);
    }
    if (manager.window) manager.window->UpdateRollOver(screenX, screenY);
    return false;
  }
  *column = floorDiv(screenX - manager.scrollOffsetX, kCellPixels);
  *row = floorDiv(screenY - kMapViewTop - manager.scrollOffsetY, kCellPixels);
  return true;
}

// A cell the player cannot see, or beyond the map's edge, names nothing:
// the roll-over line lets go of what the pointer was over before.
void describeNothing(advManager& manager) {
  TAdventureMapWindow* window = manager.window;
  if (!window || !window->rollOverBar || window->rollOverBar->text.empty()) return;
  if (window->chatLine && window->chatLine->IsActive()) return;
  manager.SetRolloverText("");
}

// Whether this machine's player sees the cell: what the map draws for it.
// The pointer tells nothing of a cell the map shows black.
bool shownOnMap(int x, int y, int level) {
  return (GetShroudBits(x, y, level) & gTurn.currentPlayerBit) && (GetShroudBits(x, y, level) & gTurn.localPlayerBit);
}

// Whether a monster that guards the cell (one in the 3 x 3 block around
// it) is in sight: a guard hidden under the shroud does not show as the
// attack pointer.
bool guardInSight(advManager& manager, int x, int y, int level) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const mapCell* near = manager.mapData ? manager.mapData->CellAt(x + dx, y + dy, level) : nullptr;
      if (near && near->kind == kObjectMonster && near->HasFlag(kCellEntrance) && shownOnMap(x + dx, y + dy, level)) {
        return true;
      }
    }
  }
  return false;
}

// A new cell under the pointer: no action yet, the offsets and the cell.
void aimAt(advManager& manager, int column, int row) {
  manager.pendingAction = -1;
  manager.cursorOffsetX = column;
  manager.cursorOffsetY = row;
  manager.cursorCell = mapPoint::Pack(manager.viewPos.x() + column, manager.viewPos.y() + row, manager.viewPos.level());
}

}  // namespace

int PointerDays(int routeCost, int movementLeft, int maxMovement) {
  if (movementLeft >= routeCost) return 0;
  if (maxMovement <= 0) return kMaxDays;
  const int days = (routeCost - movementLeft - 1) / maxMovement + 1;
  return days > kMaxDays ? kMaxDays : days;
}

int advManager::GetVisitPointer(const mapCell& cell) {
  const bool atSea = movingObjectType == kMovingBoat;
  const bool anchor = cell.HasFlag(kCellEntrance);
  const uint16_t shroud = GetShroudBits(cursorCell.x(), cursorCell.y(), cursorCell.level());
  if ((shroud & kShroudGuarded) && !atSea && guardInSight(*this, cursorCell.x(), cursorCell.y(), cursorCell.level()) &&
      !(anchor && cell.kind >= 0 && cell.kind < 256 && gNoStandObjectKinds[static_cast<size_t>(cell.kind)])) {
    return 5;
  }
  if (atSea) return anchor && cell.terrain == kTerrainWater ? 28 : 6;
  if (!anchor || (cell.terrain == kTerrainWater && cell.kind != 85)) return 4;
  return 9;
}

int advManager::GetGarrisonPointer(const mapCell& cell) {
  if (cell.HasFlag(kCellEntrance) && gGame && cell.value < gGame->garrisons.size()) {
    const garrison& record = gGame->garrisons[cell.value];
    if (!onCurrentTeam(record.owner) && record.army.HasAnyStack()) return 5;
  }
  return GetVisitPointer(cell);
}

int advManager::HandleMouseMove(int screenX, int screenY) {
  if (!gGame || !gTurn.IsLocalHumanTurn()) return TrackPointerForOtherPlayer(screenX, screenY);
  int column = 0, row = 0;
  if (!pointerOverCell(*this, screenX, screenY, &column, &row)) return 1;
  if (column == cursorOffsetX && row == cursorOffsetY) return 1;
  aimAt(*this, column, row);
  const int x = cursorCell.x(), y = cursorCell.y(), level = cursorCell.level();
  mapCell* cell = mapData ? mapData->CellAt(x, y, level) : nullptr;
  if (!cell || !shownOnMap(x, y, level)) {
    setFrame(0);
    describeNothing(*this);
    return 1;
  }
  ShowCellRollOver(cell, column, row);
  hero* current = currentHero();
  if (current && current->placement.level != level) {
    setFrame(0);
    return 1;
  }
  auto show = [this](int frame, int action) {
    setFrame(frame);
    pendingAction = action;
    return 1;
  };
  const bool teamTown = cell->kind == kObjectTown && townIndexOf(*cell) >= 0 &&
                        onCurrentTeam(gGame->towns[townIndexOf(*cell)].owner);
  const bool teamShipyard = cell->kind == 87 && onCurrentTeam(ObjectOwnerOfKind(87, cell->value));
  if (!current) {
    if (teamTown) return show(3, 3);
    if (cell->kind == kObjectHero && IsValidHeroId(static_cast<int>(cell->value)) &&
        gGame->heroes[cell->value].owner == gTurn.currentPlayerIndex) {
      return show(2, 2);
    }
    return teamShipyard ? show(6, 8) : show(0, -1);
  }
  if (current->placement.x == x && current->placement.y == y) return show(2, 2);
  if (cell->HasFlag(kCellBlocked)) {
    if (teamTown) return show(3, 5);
    return teamShipyard ? show(6, 8) : show(0, -1);
  }
  const bool atSea = movingObjectType == kMovingBoat;
  const bool water = cell->terrain == kTerrainWater;
  const bool aimable =
      atSea ? (water || cell->kind == kObjectCoast)
            : (!water || cell->kind == kObjectHero || cell->kind == kObjectBoat ||
               (cell->kind == 85 && cell->HasFlag(kCellEntrance)));
  if (!aimable) {
    setFrame(0);
    return 1;
  }
  SearchPathsFromCurrentHero(cursorCell);
  const searchRecord* record = gPathFinder ? gPathFinder->RecordAt(x, y, level, 0) : nullptr;
  if (!record || !record->Has(searchRecord::kReached)) {
    setFrame(0);
    return 1;
  }
  pendingAction = 1;
  const int days = PointerDays(record->movementUsed, current->movementLeft, current->maxMovement);
  int base;
  switch (cell->kind) {
    case kObjectCoast: base = atSea ? 7 : GetVisitPointer(*cell); break;
    case kObjectBoat:
      base = atSea ? 0 : 6;
      if (atSea) pendingAction = -1;
      break;
    case kObjectGarrison: base = GetGarrisonPointer(*cell); break;
    case kObjectHero:
      base = IsValidHeroId(static_cast<int>(cell->value)) && onCurrentTeam(gGame->heroes[cell->value].owner) ? 8 : 5;
      break;
    case kObjectMonster: base = 5; break;
    case kObjectTown: {
      const int index = townIndexOf(*cell);
      const bool defended = cell->HasFlag(kCellEntrance) && index >= 0 && !onCurrentTeam(gGame->towns[index].owner) &&
                            gGame->towns[index].HasDefenders();
      base = defended ? 5 : GetVisitPointer(*cell);
      break;
    }
    default: base = GetVisitPointer(*cell); break;
  }
  setFrame(atSea && base == 28 ? base + days : base + 6 * days);
  return 1;
}

int advManager::TrackPointerForOtherPlayer(int screenX, int screenY) {
  int column = 0, row = 0;
  if (!pointerOverCell(*this, screenX, screenY, &column, &row)) return 1;
  aimAt(*this, column, row);
  const int x = cursorCell.x(), y = cursorCell.y(), level = cursorCell.level();
  mapCell* cell = mapData ? mapData->CellAt(x, y, level) : nullptr;
  if (!gGame || !cell) {
    setFrame(0);
    describeNothing(*this);
    return 1;
  }
  const int local = gGame->GetLocalPlayerIndex();
  player& localPlayer = gGame->GetLocalPlayer();
  const hero* localHero = gGame->GetLocalHero();
  const bool seen = (GetShroudBits(x, y, level) & (1 << local)) != 0;
  if (!seen || (localHero && localHero->placement.level != level)) {
    setFrame(0);
    if (!seen) describeNothing(*this);
    return 1;
  }
  ShowCellRollOver(cell, column, row);
  if (cell->kind == kObjectHero && IsValidHeroId(static_cast<int>(cell->value))) {
    const int owner = gGame->heroes[cell->value].owner;
    if (owner == local && gGame->players[owner].IsLocalHuman()) {
      setFrame(2);
      if (!localHero) pendingAction = 4;
      return 1;
    }
  } else if (cell->kind == kObjectTown && townIndexOf(*cell) >= 0) {
    const int owner = gGame->towns[townIndexOf(*cell)].owner;
    if (owner >= 0 && owner < kPlayerCount && gGame->players[owner].IsLocalHuman()) {
      setFrame(3);
      if (localPlayer.selectedTown == kNoTown) pendingAction = 5;
      return 1;
    }
  }
  setFrame(0);
  return 1;
}
