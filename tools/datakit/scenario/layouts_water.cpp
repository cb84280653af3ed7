// Waters laid out: the isles.
#include "tools/datakit/scenario/map_builder.h"

#include <algorithm>
#include <stdexcept>

namespace datakit::kitmaps {

// The sea with its island, and a channel from the first colour's boat
// cell (two rows below its gate) west and then up into the sea. Rock
// walls the harbour town's land in, east of the sea, and lines the
// channel: the town's heroes leave it by boat, and the island is the
// nearest land the channel opens on.
void MapBuilder::layIsles() {
  for (int y = kSeaTop; y <= kSeaBottom; ++y) {
    for (int x = kSeaLeft; x <= kSeaRight; ++x) makeWater(x, y);
  }
  for (int y = kIslandTop; y <= kIslandBottom; ++y) {
    for (int x = kIslandLeft; x <= kIslandRight; ++x) {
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
  if (dockX < 0) throw std::runtime_error("no boat cell for the isles' harbour town");
  const int channelX = (kSeaLeft + kSeaRight) / 2;
  for (int x = std::min(dockX, channelX); x <= std::max(dockX, channelX); ++x) makeWater(x, dockY);
  for (int y = std::min(dockY, kSeaBottom); y <= std::max(dockY, kSeaBottom); ++y) makeWater(channelX, y);
  const int wall = kSeaRight + 1;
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

// A gold mine and a treasure chest on the island; the rest of it is kept
// free of other objects.
void MapBuilder::placeIslandObjects() {
  const KitTemplate& mine = kitTemplate(53, 6);
  const KitTemplate& chest = kitTemplate(101, 0);
  for (int y = kIslandTop; y <= kIslandBottom; ++y) {
    for (int x = kIslandLeft; x <= kIslandRight; ++x) blocked_[at(x, y, 0)] = 0;
  }
  bool minePlaced = false, chestPlaced = false;
  for (int y = kIslandTop; y <= kIslandBottom && !(minePlaced && chestPlaced); ++y) {
    for (int x = kIslandLeft; x <= kIslandRight && !(minePlaced && chestPlaced); ++x) {
      if (!minePlaced && fits(mine, x, y, 0)) {
        addObject(mine, x, y, 0);
        minePlaced = true;
      } else if (minePlaced && !chestPlaced && fits(chest, x, y, 0)) {
        addObject(chest, x, y, 0);
        chestPlaced = true;
      }
    }
  }
  if (!minePlaced || !chestPlaced) throw std::runtime_error("no room on the isles' island");
  // Wood for boats beside the harbour town.
  const mapPoint gate = towns_[0].entrance;
  for (int pile = 0; pile < 3; ++pile) placeSomewhere(kitTemplate(79, 0), 0, nullptr, gate.x(), gate.y() + 2, 4);
  for (int y = kIslandTop; y <= kIslandBottom; ++y) {
    for (int x = kIslandLeft; x <= kIslandRight; ++x) blocked_[at(x, y, 0)] = 1;
  }
}

}  // namespace datakit::kitmaps
