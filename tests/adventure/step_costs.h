// The game-events stand-in of adventure tests that walk heroes: steps cost
// what the path finder says, everything else is the stand-in's answer.
#pragma once

#include "game/pathfind/path_finder.h"
#include "game/state/game_events.h"

#include <optional>

namespace adventure_testing {

class PathFinderStepCosts : public gameEvents {
 public:
  std::optional<int> CellMoveCost(const mapCell& cell, int movementLeft, int pathfindingLevel, int flyLevel,
                                  int waterWalkLevel) override {
    return GetCellMoveCost(cell, movementLeft, pathfindingLevel, flyLevel, waterWalkLevel);
  }
};

}  // namespace adventure_testing
