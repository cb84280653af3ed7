// Where the kit's town screen draws a building, for the process tests
// that click it in the real program: read from the installation's own
// town view table and zone pictures, as the program reads them.
#pragma once

#include <utility>

namespace testing_support {

// A point of the town screen where a click reaches the building of the
// town type: its zone's pixel nearest the zone's middle. (-1, -1) when the
// building has no zone there.
std::pair<int, int> TownBuildingPoint(int townType, int building);

// The rectangle the building's picture covers on the town screen.
struct townBuildingRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
townBuildingRect TownBuildingRect(int townType, int building);

}  // namespace testing_support
