// The crossing laid out west of the first town.
#include "tools/datakit/scenario/map_builder.h"

namespace datakit::kitmaps {

// The crossing west of the first town's gate G, in columns counted from
// it: a road along the row below the gates, then grass (the hero), two
// columns of swamp, two of sand and grass down to a lake whose shore
// cells are landings, the lake with a boat at its east edge, and grass
// beyond; an allied and an enemy town stand over the road. The whole
// stretch is kept free of the objects placed at random.
void MapBuilder::layCrossing() {
  const mapPoint gate = towns_[0].entrance;
  crossing_ = gate;
  for (int dy = -3; dy <= 6; ++dy) {
    for (int dx = -17; dx <= -1; ++dx) {
      const int x = gate.x() + dx;
      const int y = gate.y() + dy;
      // Another town of the ring may reach into the stretch.
      if (!inside(x, y) || blocked_[at(x, y, 0)]) continue;
      int8_t kind = kGrass;
      if (dy >= 1) {
        if (dx <= -5 && dx >= -6) kind = kSwamp;
        if (dx <= -7 && dx >= -8) kind = kSand;
        if (dx <= -11 && dx >= -15 && dy >= 2 && dy <= 4) kind = kWater;
      }
      terrain_[at(x, y, 0)] = kind;
      blocked_[at(x, y, 0)] = 1;
      if (dy == 1 && dx >= -13) {
        scenarioCell& cell = map_.cells[at(x, y, 0)];
        cell.road = 2;
        cell.roadPicture = static_cast<uint8_t>(random_.range(0, 11));
      }
    }
  }
}

// The crossing's objects: the boat, the allied town (the first player's
// team mate's) and the enemy town with a garrison, and a gateway to the
// underground level. The first player's second hero is the one the game
// start puts in its main town.
void MapBuilder::placeCrossingObjects() {
  const int gx = crossing_.x();
  const int gy = crossing_.y();
  addObject(kitTemplate(8, 1), gx - 11, gy + 3, 0);
  auto town = [&](int x, int owner, bool defended) {
    scenarioObject& placed = addObject(kitTemplate(98, townTypeOf(owner)), x, gy, 0);
    townSetup& setup = placed.town;
    setup.owner = static_cast<int8_t>(owner);
    setup.hasGarrison = defended ? 1 : 0;
    setup.garrison.Clear();
    if (defended) setup.garrison.Add(56, 8, -1);
  };
  town(gx - 4, spec_.spells ? 0 : 2, false);
  town(gx - 10, 1, true);
  if (spec_.spells) addObject(kitTemplate(8, 1), gx - 15, gy + 4, 0);
  placeSomewhere(kitTemplate(103, 0), 0, nullptr, gx, gy + 8, 4);
  placeSomewhere(kitTemplate(103, 0), 1);
}

}  // namespace datakit::kitmaps
