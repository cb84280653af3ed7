// Where the process tests press a town's buildings on the town screen.
#include "tests/startup/town_points.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/town/screens/town_building_view.h"
#include "game/town/town_view_tables.h"
#include "tests/support/screen_harness.h"

namespace testing_support {

std::pair<int, int> townBuildingPoint(const town& shown, int building) {
  // The town view above the screen's panel.
  constexpr int kWidth = 800, kHeight = 374;
  ScreenHarness screen;
  if (!LoadTownViewTable()) return {-1, -1};
  // The click map as the town screen fills it: each standing building's
  // zone in the drawing order, later ones over earlier ones.
  std::vector<uint16_t> zones(static_cast<size_t>(kWidth) * 600, 0);
  for (int8_t each : TownDrawOrder(shown.type)) {
    if (!shown.IsStanding(each)) continue;
    const auto view =
        std::make_unique<townBuildingView>(shown.type, each, TownBuildingSpriteName(shown.type, each).c_str());
    view->DrawZone(zones.data());
  }
  const auto mark = static_cast<uint16_t>(building + 1);
  auto marked = [&](int x, int y) { return zones[static_cast<size_t>(y) * kWidth + x] == mark; };
  // Runs of the building's pixels reaching each pixel from the four sides.
  std::vector<int> left(zones.size(), 0), right(zones.size(), 0), up(zones.size(), 0), down(zones.size(), 0);
  auto at = [&](int x, int y) { return static_cast<size_t>(y) * kWidth + x; };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (marked(x, y)) left[at(x, y)] = 1 + (x > 0 ? left[at(x - 1, y)] : 0);
      if (marked(x, y)) up[at(x, y)] = 1 + (y > 0 ? up[at(x, y - 1)] : 0);
    }
  }
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = kWidth - 1; x >= 0; --x) {
      if (marked(x, y)) right[at(x, y)] = 1 + (x + 1 < kWidth ? right[at(x + 1, y)] : 0);
      if (marked(x, y)) down[at(x, y)] = 1 + (y + 1 < kHeight ? down[at(x, y + 1)] : 0);
    }
  }
  std::pair<int, int> best{-1, -1};
  int bestDepth = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = at(x, y);
      const int depth = std::min({left[i], right[i], up[i], down[i]});
      if (depth > bestDepth) {
        bestDepth = depth;
        best = {x, y};
      }
    }
  }
  return best;
}

}  // namespace testing_support
