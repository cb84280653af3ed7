// Generated maps for the path finder's tests and benchmark: mixed terrain
// with roads, rock, water and blocked cells, fully explored by player 0,
// a searching hero of player 0 with unlimited movement, and a textbook
// Dijkstra over the same grid whose edge weights are written here from the
// movement-cost table, to compare the path finder with.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/turn_state.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace route_maps {

inline constexpr int64_t kUnreached = std::numeric_limits<int64_t>::max();

// What share of cells (in 1/100) each feature takes.
struct mapMix {
  int waterPercent = 8;
  int rockPercent = 6;
  int blockedPercent = 6;
  int roadRows = 6;  // horizontal and vertical road lines
  int entrancePercent = 0;  // entrances of mines (kind 53) on free land
};

// The map gets size x size cells (two levels when asked) of the mix, the
// shroud shows every cell to player 0, and gMapWidth and gMapHeight follow.
inline void generateMap(game& g, int size, bool twoLevels, uint32_t seed, const mapMix& mix = {}) {
  g.map.Allocate(size, twoLevels);
  gMapWidth = gMapHeight = size;
  std::mt19937 random(seed);
  auto percent = [&random](int share) { return static_cast<int>(random() % 100) < share; };
  for (int level = 0; level < g.map.LevelCount(); ++level) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        mapCell& cell = *g.map.CellAt(x, y, level);
        cell.terrain = static_cast<int32_t>(random() % 8);
        if (percent(mix.waterPercent)) cell.terrain = kTerrainWater;
        if (percent(mix.rockPercent)) cell.terrain = kTerrainRock;
        cell.SetFlag(kCellStandable, cell.terrain != kTerrainRock);
        if (cell.terrain != kTerrainWater && cell.terrain != kTerrainRock && percent(mix.blockedPercent)) {
          cell.SetFlag(kCellBlocked, true);
          cell.SetFlag(kCellStandable, false);
        }
        *GetShroudCell(x, y, level) |= 1;
      }
    }
    for (int line = 0; line < mix.roadRows; ++line) {
      const int row = static_cast<int>(random() % size);
      const int column = static_cast<int>(random() % size);
      const uint8_t road = static_cast<uint8_t>(1 + random() % 3);
      for (int i = 0; i < size; ++i) {
        for (mapCell* cell : {g.map.CellAt(i, row, level), g.map.CellAt(column, i, level)}) {
          if (cell->terrain != kTerrainWater && cell->terrain != kTerrainRock) cell->road = road;
        }
      }
    }
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        mapCell& cell = *g.map.CellAt(x, y, level);
        if (!cell.HasFlag(kCellBlocked) && cell.terrain < kTerrainWater && percent(mix.entrancePercent)) {
          cell.kind = kObjectMine;
          cell.SetFlag(kCellEntrance, true);
        }
      }
    }
  }
}

// Hero 0 of player 0 (human, the current player) at the position, placed
// on the map, with unlimited movement.
inline hero& placeSearchHero(game& g, int x, int y, int level) {
  player& owner = g.players[0];
  owner.human = 1;
  owner.playsHere = 1;
  gTurn.currentPlayerIndex = 0;
  gTurn.currentPlayer = &owner;
  gTurn.currentPlayerBit = 1;
  hero& h = g.heroes[0];
  h.id = 0;
  h.owner = 0;
  h.flags |= kHeroUnlimitedMovement;
  h.flyLevel = -1;
  h.waterWalkLevel = -1;
  h.placement.x = static_cast<int16_t>(x);
  h.placement.y = static_cast<int16_t>(y);
  h.placement.level = static_cast<int16_t>(level);
  h.placement.PlaceOnMap(kObjectHero, 0);
  h.movementLeft = h.GetMaxMovementPoints(false);
  return h;
}

// The textbook's own weights: straight steps by terrain (rows 0-8) or, from
// a road onto a road, by the road; a diagonal step with unlimited points
// always pays the straight cost times the single-precision factor,
// truncated.
inline int textbookStepCost(const mapCell& from, const mapCell& to, bool diagonal, int pathfindingLevel) {
  static constexpr int kTerrain[9][4] = {{100, 100, 100, 100}, {150, 125, 100, 100}, {100, 100, 100, 100},
                                         {150, 125, 100, 100}, {175, 150, 125, 100}, {125, 100, 100, 100},
                                         {100, 100, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}};
  static constexpr int kRoad[4] = {0, 75, 65, 50};
  const int straight = from.road != 0 && to.road != 0 ? kRoad[from.road] : kTerrain[from.terrain][pathfindingLevel];
  return diagonal ? static_cast<int>(static_cast<long double>(straight) * static_cast<long double>(1.4142135f))
                  : straight;
}

// A hero on foot may enter land that is neither rock nor blocked.
inline bool textbookPassable(const mapCell& cell) {
  return cell.terrain < kTerrainWater && !cell.HasFlag(kCellBlocked);
}

// Distances from the start over one level: a plain priority queue, each
// cell settled once.
inline std::vector<int64_t> textbookDijkstra(const mapData& map, int startX, int startY, int level,
                                             int pathfindingLevel) {
  const int size = map.size;
  std::vector<int64_t> distance(static_cast<size_t>(size) * size, kUnreached);
  using item = std::pair<int64_t, int>;
  std::priority_queue<item, std::vector<item>, std::greater<item>> queue;
  distance[static_cast<size_t>(startY) * size + startX] = 0;
  queue.push({0, startY * size + startX});
  static constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  while (!queue.empty()) {
    const auto [d, index] = queue.top();
    queue.pop();
    if (d != distance[index]) continue;
    const int x = index % size;
    const int y = index / size;
    const mapCell& from = *map.CellAt(x, y, level);
    for (int direction = 0; direction < 8; ++direction) {
      const int nx = x + kDx[direction];
      const int ny = y + kDy[direction];
      const mapCell* to = map.CellAt(nx, ny, level);
      if (!to || !textbookPassable(*to)) continue;
      const int64_t next = d + textbookStepCost(from, *to, (direction & 1) != 0, pathfindingLevel);
      const size_t target = static_cast<size_t>(ny) * size + nx;
      if (next < distance[target]) {
        distance[target] = next;
        queue.push({next, static_cast<int>(target)});
      }
    }
  }
  return distance;
}

}  // namespace route_maps
