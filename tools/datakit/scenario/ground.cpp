// The ground of a kit map: regions of terrain, roads between the towns,
// rivers, water and rock, and the pictures and flags of every cell.
#include "tools/datakit/scenario/map_builder.h"

#include "tools/datakit/terrain_frames.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace datakit::kitmaps {

// Regions of terrain around scattered seeds. The first ten seeds of the
// surface take the ten terrains, so that every kind is on the map.
void MapBuilder::makeTerrain(int level) {
  const int seeds = std::max(12, size_ * size_ / 180);
  struct Seed {
    int x;
    int y;
    int8_t terrain;
  };
  std::vector<Seed> points;
  for (int i = 0; i < seeds; ++i) {
    int8_t kind;
    if (level == 0) {
      kind = i < kTerrainKinds ? static_cast<int8_t>(i) : static_cast<int8_t>(random_.range(0, 5));
    } else {
      static constexpr int8_t kUnderground[] = {kSubterranean, kSubterranean, 7, kRock, kWater, 5, 0};
      kind = kUnderground[i < 7 ? i : random_.range(0, 1)];
    }
    points.push_back({random_.range(0, size_ - 1), random_.range(0, size_ - 1), kind});
  }
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      int best = 0;
      int bestDistance = INT_MAX;
      for (int i = 0; i < seeds; ++i) {
        const int dx = points[i].x - x;
        const int dy = points[i].y - y;
        const int distance = dx * dx + dy * dy;
        if (distance < bestDistance) {
          bestDistance = distance;
          best = i;
        }
      }
      terrain_[at(x, y, level)] = points[best].terrain;
    }
  }
}

// Makes the cells land (grass where they were water or rock).
void MapBuilder::clearToLand(int left, int top, int right, int bottom, int level) {
  for (int y = std::max(0, top); y <= std::min(size_ - 1, bottom); ++y) {
    for (int x = std::max(0, left); x <= std::min(size_ - 1, right); ++x) {
      if (!isLand(x, y, level)) terrain_[at(x, y, level)] = kGrass;
    }
  }
  if (cellsFinished_) refinishCells(left - 1, top - 1, right + 1, bottom + 1, level);
}

// The scenes' seas (scene_table.h).
void MapBuilder::laySeas() {
  for (const Scene* scene : scenes_) {
    if (scene->sea) laySea(*scene->sea);
  }
}

void MapBuilder::laySea(const Sea& sea) {
  const Box& water = sea.water;
  const Box& island = sea.island;
  for (int y = water.top; y <= water.bottom; ++y) {
    for (int x = water.left; x <= water.right; ++x) makeWater(x, y);
  }
  for (int y = island.top; y <= island.bottom; ++y) {
    for (int x = island.left; x <= island.right; ++x) {
      // Kept from rivers and patches until its objects are placed.
      terrain_[at(x, y, 0)] = kGrass;
    }
  }
  const mapPoint gate = towns_[0].entrance;
  int dockX = -1;
  const int dockY = gate.y() + 2;
  for (int dx : {1, -1}) {
    if (inside(gate.x() + dx, dockY) && terrain_[at(gate.x() + dx, dockY, 0)] == kWater) {
      dockX = gate.x() + dx;
      break;
    }
  }
  if (dockX < 0) throw std::runtime_error("no boat cell for the sea's harbour town");
  const int channelX = (water.left + water.right) / 2;
  for (int x = std::min(dockX, channelX); x <= std::max(dockX, channelX); ++x) makeWater(x, dockY);
  for (int y = std::min(dockY, water.bottom); y <= std::max(dockY, water.bottom); ++y) makeWater(channelX, y);
  const int wall = water.right + 1;
  for (int y = gate.y() - 5; y <= gate.y() + 5; ++y) makeRock(wall, y);
  for (int x = wall; x < size_; ++x) {
    makeRock(x, gate.y() - 5);
    makeRock(x, gate.y() + 5);
  }
  for (int x = channelX - 1; x <= wall; ++x) {
    makeRock(x, dockY - 1);
    makeRock(x, dockY + 1);
  }
  makeRock(channelX - 1, dockY);
}

// Roads from the cell below each town's gate to the next town's, around
// the ring, found around the towns; water and rock on the way become
// land.
void MapBuilder::joinTownsByRoads() {
  const size_t links = towns_.size() > 2 ? towns_.size() : towns_.size() - 1;
  for (size_t i = 0; i < links; ++i) {
    const Place& from = towns_[i];
    const Place& to = towns_[(i + 1) % towns_.size()];
    const std::vector<std::pair<int, int>> path =
        findPath(from.entrance.x(), from.entrance.y() + 1, to.entrance.x(), to.entrance.y() + 1);
    const uint8_t road = static_cast<uint8_t>(1 + i % 3);
    for (const auto& [x, y] : path) {
      if (!isLand(x, y, 0)) terrain_[at(x, y, 0)] = kDirt;
      scenarioCell& cell = map_.cells[at(x, y, 0)];
      cell.road = road;
      cell.roadPicture = static_cast<uint8_t>(random_.range(0, 11));
      roads_.push_back(at(x, y, 0));
    }
  }
  for (size_t index : roads_) blocked_[index] = 1;
}

// A player's town of a type that can have a shipyard gets water for its
// boats two rows below its gate, beside the road.
void MapBuilder::digDocks() {
  for (int i = 0; i < spec_.players; ++i) {
    const int type = townTypeOf(i);
    if (type != 0 && type != 4 && type != 7) continue;
    const mapPoint gate = towns_[static_cast<size_t>(i)].entrance;
    for (int dx : {1, -1}) {
      const int x = gate.x() + dx;
      const int y = gate.y() + 2;
      if (!inside(x, y) || blocked_[at(x, y, 0)]) continue;
      terrain_[at(x, y, 0)] = kWater;
      blocked_[at(x, y, 0)] = 1;
      break;
    }
  }
}

// A shortest way on level 0 that goes around the towns.
std::vector<std::pair<int, int>> MapBuilder::findPath(int fromX, int fromY, int toX, int toY) const {
  std::vector<int> previous(static_cast<size_t>(size_) * size_, -1);
  std::deque<int> queue;
  const int start = fromX + size_ * fromY;
  const int goal = toX + size_ * toY;
  previous[start] = start;
  queue.push_back(start);
  while (!queue.empty() && previous[goal] < 0) {
    const int here = queue.front();
    queue.pop_front();
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : kSteps) {
      const int x = here % size_ + step[0];
      const int y = here / size_ + step[1];
      if (!inside(x, y)) continue;
      const int next = x + size_ * y;
      if (previous[next] >= 0 || (blocked_[at(x, y, 0)] && next != goal)) continue;
      previous[next] = here;
      queue.push_back(next);
    }
  }
  std::vector<std::pair<int, int>> path;
  if (previous[goal] < 0) return path;
  for (int cell = goal;; cell = previous[cell]) {
    path.emplace_back(cell % size_, cell / size_);
    if (cell == start) break;
  }
  return path;
}

// A river across the level from west to east, over land only.
void MapBuilder::drawRiver(int level) {
  int y = random_.range(size_ / 4, size_ * 3 / 4);
  const uint8_t river = static_cast<uint8_t>(level == 0 ? random_.range(1, 3) : 4);
  for (int x = 0; x < size_; ++x) {
    if (random_.chance(30)) y = std::clamp(y + random_.range(-1, 1), 1, size_ - 2);
    const size_t index = at(x, y, level);
    if (!isLand(x, y, level) || blocked_[index]) continue;
    map_.cells[index].river = river;
    map_.cells[index].riverPicture = static_cast<uint8_t>(random_.range(0, 11));
    blocked_[index] = 1;
  }
}

// The towns and roads may have taken the whole of a small region: a
// terrain no longer on the surface gets a patch of its own where nothing
// stands.
void MapBuilder::restoreMissingTerrains() {
  constexpr int kPatch = 3;
  for (int8_t kind = 0; kind < kTerrainKinds; ++kind) {
    bool present = false;
    for (int y = 0; y < size_ && !present; ++y) {
      for (int x = 0; x < size_ && !present; ++x) present = terrain_[at(x, y, 0)] == kind;
    }
    for (int attempt = 0; attempt < 1000 && !present; ++attempt) {
      const int left = random_.range(1, size_ - kPatch - 1);
      const int top = random_.range(1, size_ - kPatch - 1);
      bool free = true;
      for (int y = top - 1; y <= top + kPatch && free; ++y) {
        for (int x = left - 1; x <= left + kPatch && free; ++x) {
          free = !blocked_[at(x, y, 0)] && map_.cells[at(x, y, 0)].river == 0;
        }
      }
      if (!free) continue;
      for (int y = top; y < top + kPatch; ++y) {
        for (int x = left; x < left + kPatch; ++x) terrain_[at(x, y, 0)] = kind;
      }
      present = true;
    }
  }
}

// Pictures and flags: land next to water is a coast and water next to
// land shows the shore on the sides where the land is; rivers and roads
// show the joins to their neighbours. The cell's mirror and flip flags
// turn the drawn frames to the side they face.
void MapBuilder::finishCells() {
  for (int level = 0; level < levels_; ++level) {
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        const uint8_t bits = finishCell(x, y, level, random_);
        map_.cells[at(x, y, level)].bits =
            static_cast<uint8_t>(bits | bandBits(x, y, level, true) | bandBits(x, y, level, false));
      }
    }
  }
  cellsFinished_ = true;
}

// The cell's terrain, its picture and the orientation and coast bits
// that go with them (the river's and road's bits are the caller's).
uint8_t MapBuilder::finishCell(int x, int y, int level, MapRandom& random) {
  scenarioCell& cell = map_.cells[at(x, y, level)];
  cell.terrain = terrain_[at(x, y, level)];
  auto water = [&](int dx, int dy) {
    return !inside(x + dx, y + dy) || terrain_[at(x + dx, y + dy, level)] == kWater;
  };
  auto land = [&](int dx, int dy) { return inside(x + dx, y + dy) && !water(dx, dy); };
  // The draws of the random pictures stay, so the rest of the map
  // comes out as before.
  const uint8_t randomBits = static_cast<uint8_t>(random.range(0, 0x3F));
  uint8_t bits = randomBits & (kTerrainMirror | kTerrainFlip);
  if (cell.terrain == kWater) {
    const int variant = random.range(0, 19);
    const FrameChoice shore = ShoreFrame(land(0, -1), land(1, -1), land(1, 0), land(1, 1), land(0, 1),
                                         land(-1, 1), land(-1, 0), land(-1, -1), variant);
    cell.terrainPicture = static_cast<uint8_t>(shore.frame);
    bits = static_cast<uint8_t>((shore.mirror ? kTerrainMirror : 0) | (shore.flip ? kTerrainFlip : 0));
  } else {
    cell.terrainPicture = static_cast<uint8_t>(random.range(0, 7));
    if (nearWater(x, y, level)) bits |= kScenarioCellCoastBit;
  }
  return bits;
}

bool MapBuilder::nearWater(int x, int y, int level) const {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (inside(x + dx, y + dy) && terrain_[at(x + dx, y + dy, level)] == kWater) return true;
    }
  }
  return false;
}

// After the cells are finished, terrain changed inside the rectangle
// reaches them: a changed cell gets a picture of its new terrain, the
// water in the rectangle its shore again and the land its coast bit.
// The pictures are drawn from a generator of the cell's own, so the rest
// of the map comes out as before; rivers and roads keep theirs.
void MapBuilder::refinishCells(int left, int top, int right, int bottom, int level) {
  constexpr uint8_t kBandBits = kRiverMirror | kRiverFlip | kRoadMirror | kRoadFlip;
  for (int y = std::max(0, top); y <= std::min(size_ - 1, bottom); ++y) {
    for (int x = std::max(0, left); x <= std::min(size_ - 1, right); ++x) {
      scenarioCell& cell = map_.cells[at(x, y, level)];
      const int8_t terrain = terrain_[at(x, y, level)];
      if (cell.terrain == terrain && terrain != kWater) {
        cell.bits = static_cast<uint8_t>(cell.bits & ~kScenarioCellCoastBit);
        if (nearWater(x, y, level)) cell.bits |= kScenarioCellCoastBit;
        continue;
      }
      MapRandom random(static_cast<uint32_t>(spec_.seed) * 7919u + static_cast<uint32_t>(at(x, y, level)));
      cell.bits = static_cast<uint8_t>(finishCell(x, y, level, random) | (cell.bits & kBandBits));
    }
  }
}

// The picture and flags of the river (or road) through the cell.
uint8_t MapBuilder::bandBits(int x, int y, int level, bool river) {
  scenarioCell& cell = map_.cells[at(x, y, level)];
  const uint8_t kind = river ? cell.river : cell.road;
  if (!kind) return 0;
  auto same = [&](int dx, int dy) {
    if (!inside(x + dx, y + dy)) return false;
    const scenarioCell& next = map_.cells[at(x + dx, y + dy, level)];
    return (river ? next.river : next.road) != 0;
  };
  uint8_t& picture = river ? cell.riverPicture : cell.roadPicture;
  const FrameChoice choice = BandFrame(same(0, -1), same(1, 0), same(0, 1), same(-1, 0), picture);
  picture = static_cast<uint8_t>(choice.frame);
  const uint8_t mirror = river ? kRiverMirror : kRoadMirror, flip = river ? kRiverFlip : kRoadFlip;
  return static_cast<uint8_t>((choice.mirror ? mirror : 0) | (choice.flip ? flip : 0));
}

// The land cells of level 0 that a walk over land reaches from the cell.
std::vector<uint8_t> MapBuilder::landReachableFrom(int x, int y) const {
  std::vector<uint8_t> reached(static_cast<size_t>(size_) * size_, 0);
  if (!inside(x, y) || !isLand(x, y, 0)) return reached;
  std::deque<std::pair<int, int>> queue{{x, y}};
  reached[at(x, y, 0)] = 1;
  while (!queue.empty()) {
    const auto [cx, cy] = queue.front();
    queue.pop_front();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = cx + dx, ny = cy + dy;
        if (!inside(nx, ny) || reached[at(nx, ny, 0)] || !isLand(nx, ny, 0)) continue;
        reached[at(nx, ny, 0)] = 1;
        queue.emplace_back(nx, ny);
      }
    }
  }
  return reached;
}

// Water at the boat cell of a town with this gate: one of the two cells
// two rows below it and a column to either side.
bool MapBuilder::makeDockPond(mapPoint gate) {
  return makePond(gate.x() - 1, gate.y() + 2) || makePond(gate.x() + 1, gate.y() + 2);
}

// Turns a free land cell of the finished surface into water with its
// shore picture; the land around it becomes coast. False when the cell
// is taken, a road or not land.
bool MapBuilder::makePond(int x, int y) {
  if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0) || map_.cells[at(x, y, 0)].road) return false;
  terrain_[at(x, y, 0)] = kWater;
  blocked_[at(x, y, 0)] = 1;
  auto land = [this](int cx, int cy) { return inside(cx, cy) && terrain_[at(cx, cy, 0)] != kWater; };
  for (int cy = y - 1; cy <= y + 1; ++cy) {
    for (int cx = x - 1; cx <= x + 1; ++cx) {
      if (!inside(cx, cy)) continue;
      scenarioCell& cell = map_.cells[at(cx, cy, 0)];
      cell.terrain = terrain_[at(cx, cy, 0)];
      if (cell.terrain != kWater) {
        cell.bits |= kScenarioCellCoastBit;
        continue;
      }
      const FrameChoice shore = ShoreFrame(land(cx, cy - 1), land(cx + 1, cy - 1), land(cx + 1, cy),
                                           land(cx + 1, cy + 1), land(cx, cy + 1), land(cx - 1, cy + 1),
                                           land(cx - 1, cy), land(cx - 1, cy - 1), 0);
      cell.terrainPicture = static_cast<uint8_t>(shore.frame);
      cell.bits = static_cast<uint8_t>((cell.bits & ~(kTerrainMirror | kTerrainFlip | kScenarioCellCoastBit)) |
                                       (shore.mirror ? kTerrainMirror : 0) | (shore.flip ? kTerrainFlip : 0));
    }
  }
  return true;
}

void MapBuilder::makeWater(int x, int y) {
  if (!inside(x, y)) return;
  terrain_[at(x, y, 0)] = kWater;
  blocked_[at(x, y, 0)] = 1;
  scenarioCell& cell = map_.cells[at(x, y, 0)];
  cell.road = cell.roadPicture = cell.river = cell.riverPicture = 0;
}

void MapBuilder::makeRock(int x, int y) {
  if (!inside(x, y) || terrain_[at(x, y, 0)] == kWater) return;
  terrain_[at(x, y, 0)] = kRock;
  blocked_[at(x, y, 0)] = 1;
  scenarioCell& cell = map_.cells[at(x, y, 0)];
  cell.road = cell.roadPicture = cell.river = cell.riverPicture = 0;
}

}  // namespace datakit::kitmaps
