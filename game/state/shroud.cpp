// The shroud: lifting it around a cell or over terrains for a player's
// team, narrowing it to a team, lifting it again around everything the
// players own, and the bit that marks the cells next to a map monster.
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The colours on the player's team (its own among them).
uint16_t teamBits(const game& owner, int playerIndex) {
  uint16_t bits = 0;
  for (int i = 0; i < kPlayerCount; ++i) {
    if (owner.header.teams[i] == owner.header.teams[playerIndex]) bits = static_cast<uint16_t>(bits | (1u << i));
  }
  return bits;
}

constexpr int kLibraryTownType = 2;

// Calls visit(x, y) for the cells within the radius of (x, y) on the map,
// row by row: the round area every reveal uses.
template <typename Visit>
void forEachCellWithin(const mapData& map, int x, int y, int radius, Visit visit) {
  const double limit = radius + 0.5;
  const int top = std::max(0, y - radius);
  const int bottom = std::min(map.size, y + radius + 1);
  const int left = std::max(0, x - radius);
  const int right = std::min(map.size, x + radius + 1);
  for (int cellY = top; cellY < bottom; ++cellY) {
    for (int cellX = left; cellX < right; ++cellX) {
      const double dx = x - cellX;
      const double dy = y - cellY;
      if (std::sqrt(dy * dy + dx * dx) <= limit) visit(cellX, cellY);
    }
  }
}

}  // namespace

void game::RevealArea(int x, int y, int level, int playerIndex, int radius, bool noRecord) {
  if (!IsPlayerIndex(playerIndex) || !map.IsInside(0, 0, level)) return;
  const uint16_t bits = teamBits(*this, playerIndex);
  std::vector<shroudChange> changes;
  forEachCellWithin(map, x, y, radius, [&](int cellX, int cellY) {
    uint16_t* word = GetShroudCell(cellX, cellY, level);
    const uint16_t widened = static_cast<uint16_t>(*word | bits);
    if (widened == *word) return;
    changes.push_back({mapPoint::Pack(cellX, cellY, level), *word, widened});
    *word = widened;
  });
  if (!noRecord && !gReplayingEvents) RecordShroudChanges(*this, std::move(changes));
}

void game::HideAreaFromOtherTeams(int x, int y, int level, int playerIndex, int radius) {
  if (!map.IsInside(0, 0, level)) return;
  // Bit 8 (next to a monster) is no player's sight and stays.
  const uint16_t kept = static_cast<uint16_t>((IsPlayerIndex(playerIndex) ? teamBits(*this, playerIndex) : 0) | 0x100);
  std::vector<shroudChange> changes;
  forEachCellWithin(map, x, y, radius, [&](int cellX, int cellY) {
    uint16_t* word = GetShroudCell(cellX, cellY, level);
    const uint16_t narrowed = static_cast<uint16_t>(*word & kept);
    if (narrowed == *word) return;
    changes.push_back({mapPoint::Pack(cellX, cellY, level), *word, narrowed});
    *word = narrowed;
  });
  RecordShroudChanges(*this, std::move(changes));
}

void game::RevealAroundOwnedObjects() {
  for (const hero& each : heroes) {
    if (!IsPlayerIndex(each.owner)) continue;
    RevealArea(each.placement.x, each.placement.y, each.placement.level, each.owner, each.GetScoutingRadius(), false);
  }
  const bool firstDay = day == 1 && week == 1 && month == 1;
  for (const town& each : towns) {
    if (!IsPlayerIndex(each.owner)) continue;
    const bool library = each.type == kLibraryTownType && each.IsBuilt(kBuildingSpecial2);
    RevealArea(each.x, each.y, each.level, each.owner, library ? kLibraryReveal : kTownReveal, false);
    if (firstDay && each.type == kLibraryTownType && each.IsBuilt(kBuildingGrail)) {
      for (int level = 0; level < map.LevelCount(); ++level) {
        RevealArea(map.size / 2, map.size / 2, level, each.owner, map.size, false);
      }
    }
  }
  auto revealOwned = [this](const auto& records) {
    for (const auto& each : records) {
      if (IsPlayerIndex(each.owner)) RevealArea(each.x, each.y, each.level, each.owner, kObjectReveal, false);
    }
  };
  revealOwned(mines);
  revealOwned(dwellings);
  revealOwned(garrisons);
  const size_t size = static_cast<size_t>(map.size);
  for (size_t i = 0; i < map.cells.size(); ++i) {
    const mapCell& cell = map.cells[i];
    if (cell.GetVisitingObjectType() != kObjectShipyard || !cell.IsEntranceUnderHero()) continue;
    const int owner = static_cast<int8_t>(cell.GetVisitingObjectValue() & 0xFF);
    if (!IsPlayerIndex(owner)) continue;
    RevealArea(static_cast<int>(i % size), static_cast<int>(i / size % size), static_cast<int>(i / (size * size)), owner,
               kObjectReveal, false);
  }
}

void game::RevealTerrainForPlayer(int playerIndex, uint32_t terrainMask) {
  if (!IsPlayerIndex(playerIndex)) return;
  const uint16_t bits = teamBits(*this, playerIndex);
  for (int level = 0; level < map.LevelCount(); ++level) {
    for (int y = 0; y < map.size; ++y) {
      for (int x = 0; x < map.size; ++x) {
        const int terrain = map.CellAt(x, y, level)->terrain;
        if (terrain < 0 || terrain > 31 || !((terrainMask >> terrain) & 1)) continue;
        uint16_t* word = GetShroudCell(x, y, level);
        *word = static_cast<uint16_t>(*word | bits);
      }
    }
  }
}

bool FindAdjacentMonster(int x, int y, int level, mapPoint* found, mapPoint excluded) {
  const mapData& map = gGame->map;
  for (int cellX = std::max(x - 1, 0); cellX < std::min(x + 2, map.size); ++cellX) {
    for (int cellY = std::max(y - 1, 0); cellY < std::min(y + 2, map.size); ++cellY) {
      const mapCell* cell = map.CellAt(cellX, cellY, level);
      if (!cell || cell->kind != kObjectMonster || !cell->HasFlag(kCellEntrance)) continue;
      const mapPoint here = mapPoint::Pack(cellX, cellY, level);
      if (here == excluded) continue;
      if (found) *found = here;
      return true;
    }
  }
  return false;
}

void game::MarkMonsterGuardedCells() {
  std::vector<uint32_t> monsters;
  for (size_t i = 0; i < map.cells.size(); ++i) {
    const mapCell& cell = map.cells[i];
    if (cell.kind == kObjectMonster && cell.HasFlag(kCellEntrance)) monsters.push_back(static_cast<uint32_t>(i));
  }
  markGuardedAround(monsters);
}

void game::markGuardedAround(const std::vector<uint32_t>& monsters) {
  // Each monster marks the 3 x 3 block around its entrance, which is the
  // same as asking FindAdjacentMonster of every cell. Row by row, as the
  // cells and the shroud table lie: every bit cleared, then those around
  // a monster set.
  const int size = map.size;
  if (map.cells.size() != static_cast<size_t>(size) * size * map.LevelCount()) return;
  // Every row of every level, looked up once: row y of level l is rows[y + size * l].
  std::vector<std::span<uint16_t>> rows(static_cast<size_t>(size) * map.LevelCount());
  for (int level = 0; level < map.LevelCount(); ++level) {
    for (int y = 0; y < size; ++y) {
      const std::span<uint16_t> row = ShroudRow(y, level);
      rows[static_cast<size_t>(y) + static_cast<size_t>(size) * level] = row;
      const size_t width = std::min(row.size(), static_cast<size_t>(size));
      for (size_t x = 0; x < width; ++x) row[x] = static_cast<uint16_t>(row[x] & ~kShroudGuarded);
    }
  }
  for (const uint32_t at : monsters) {
    if (at >= map.cells.size()) continue;
    const int x = static_cast<int>(at % size);
    const int y = static_cast<int>(at / size % size);
    const int level = static_cast<int>(at / (static_cast<size_t>(size) * size));
    for (int cellY = std::max(y - 1, 0); cellY < std::min(y + 2, size); ++cellY) {
      const std::span<uint16_t> row = rows[static_cast<size_t>(cellY) + static_cast<size_t>(size) * level];
      for (int cellX = std::max(x - 1, 0); cellX < std::min(x + 2, size); ++cellX) {
        if (static_cast<size_t>(cellX) < row.size()) row[cellX] = static_cast<uint16_t>(row[cellX] | kShroudGuarded);
      }
    }
  }
}
