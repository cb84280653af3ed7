// The grail's kit map: the first hero on open grass, three obelisks a day's
// walk around it (the first three cells east on its row, its entrance
// reached by two steps east), the grail buried exactly three cells west,
// and nothing else on the way between them.
#include "game/state/map_cell.h"
#include "game/state/scenario_map.h"
#include "tools/datakit/scenario_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(GrailMap, ObelisksAroundTheFirstHeroAndTheGrailOnGrassThreeCellsWest) {
  const scenarioMap made = datakit::BuildKitMap("grail.qzm");
  const scenarioObject* first = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (made.templates[object.templateIndex].kind == kObjectHero && object.hero.owner == 0 && !first) first = &object;
  }
  ASSERT_NE(first, nullptr);
  std::vector<std::pair<int, int>> obelisks;
  const scenarioObject* grail = nullptr;
  for (const scenarioObject& object : made.objects) {
    const int kind = made.templates[object.templateIndex].kind;
    if (kind == 57) obelisks.emplace_back(object.x - first->x, object.y - first->y);
    if (kind == kObjectGrail) grail = &object;
    const int dx = object.x - first->x, dy = object.y - first->y;
    if (object.level == 0 && dy == 0 && dx >= -3 && dx <= 2 && dx != 0) {
      EXPECT_EQ(kind, dx == -3 ? kObjectGrail : -1) << "the row is free at " << dx;
    }
  }
  EXPECT_EQ(obelisks, (std::vector<std::pair<int, int>>{{3, 0}, {5, 3}, {1, 5}}));
  ASSERT_NE(grail, nullptr);
  EXPECT_EQ(grail->x, first->x - 3);
  EXPECT_EQ(grail->y, first->y);
  EXPECT_EQ(grail->grailRadius, 0);
  const size_t size = static_cast<size_t>(made.header.mapSize);
  EXPECT_EQ(made.cells[grail->y * size + grail->x].terrain, 2) << "grass";
  EXPECT_FALSE(made.header.twoLevels);
}

}  // namespace
