// Where the kit's town screen draws and answers a building.
#include "tests/startup/town_view_points.h"

#include "game/shell/display.h"
#include "game/town/screens/town_building_view.h"
#include "game/town/town_view_tables.h"
#include "tests/support/screen_harness.h"

#include <vector>

namespace testing_support {

// Draws the building's zone alone into a screen-sized buffer, averages the marked pixels, then
// scans again for the marked pixel nearest that average. A table that fails to load gives the same
// (-1, -1) as an empty zone.
std::pair<int, int> TownBuildingPoint(int townType, int building) {
  ScreenHarness screen;
  if (!LoadTownViewTable()) return {-1, -1};
  townBuildingView view(townType, building, TownBuildingSpriteName(townType, building).c_str());
  std::vector<uint16_t> zone(kScreenWidth * kScreenHeight, 0);
  view.DrawZone(zone.data());
  // Zone pixels hold the building's number plus one, so building 0 is marked 1 and stays distinct
  // from the zero-filled background.
  const uint16_t mark = static_cast<uint16_t>(building + 1);
  long sumX = 0, sumY = 0, count = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (zone[static_cast<size_t>(y * kScreenWidth + x)] != mark) continue;
      sumX += x;
      sumY += y;
      ++count;
    }
  }
  if (count == 0) return {-1, -1};
  // The average rounds down (x of 10, 11 and 13 gives 11) and can fall outside a hollow or bent
  // zone, hence the second scan.
  const long middleX = sumX / count, middleY = sumY / count;
  std::pair<int, int> best{-1, -1};
  long bestDistance = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (zone[static_cast<size_t>(y * kScreenWidth + x)] != mark) continue;
      const long distance = (x - middleX) * (x - middleX) + (y - middleY) * (y - middleY);
      // A negative distance means no pixel yet; on a tie the first in row order stays.
      if (bestDistance < 0 || distance < bestDistance) {
        bestDistance = distance;
        best = {x, y};
      }
    }
  }
  return best;
}

// All zeros when the table fails to load.
townBuildingRect TownBuildingRect(int townType, int building) {
  ScreenHarness screen;
  if (!LoadTownViewTable()) return {};
  townBuildingView view(townType, building, TownBuildingSpriteName(townType, building).c_str());
  return {view.x, view.y, view.width, view.height};
}

}  // namespace testing_support
