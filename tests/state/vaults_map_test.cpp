// The kit's vaults, where guarded treasure is fought for: a creature bank
// whose entrance is three cells east of the first hero, and banks of other
// kinds, a guarded hoard and the three guarded treasures a short walk away.
#include "game/state/scenario_map.h"
#include "tools/datakit/scenario_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

TEST(VaultsMap, HoldsItsGuardedTreasureAroundTheFirstHero) {
  const std::vector<std::string> names = datakit::KitMapNames();
  ASSERT_NE(std::find(names.begin(), names.end(), "vaults.qzm"), names.end());
  const scenarioMap vaults = datakit::BuildKitMap("vaults.qzm");
  EXPECT_EQ(vaults.header.name, "The vaults");
  EXPECT_TRUE(vaults.header.players[0].canBeHuman);
  EXPECT_FALSE(vaults.header.players[0].canBeComputer);

  const scenarioObject* leader = nullptr;
  for (const scenarioObject& object : vaults.objects) {
    const objectTemplate& shape = vaults.templates[object.templateIndex];
    if (shape.kind == 34 && object.hero.owner == 0 && !leader) leader = &object;
  }
  ASSERT_NE(leader, nullptr);
  EXPECT_GT(leader->hero.armyCounts[0], 0);

  std::map<std::pair<int, int>, int> counts;
  const scenarioObject* nearest = nullptr;
  for (const scenarioObject& object : vaults.objects) {
    const objectTemplate& shape = vaults.templates[object.templateIndex];
    if (shape.kind != 16 && shape.kind != 24 && shape.kind != 25 && shape.kind != 84 && shape.kind != 85) continue;
    ++counts[{shape.kind, shape.kind == 16 ? shape.subtype : 0}];
    const int steps = std::max(std::abs(object.x - leader->x), std::abs(object.y - leader->y));
    EXPECT_LE(steps, 14) << shape.kind;
    if (shape.kind == 16 && object.x == leader->x + 3 && object.y == leader->y) nearest = &object;
  }
  EXPECT_NE(nearest, nullptr) << "a bank's entrance three cells east of the hero";
  const std::vector<std::pair<int, int>> wanted = {{16, 0}, {16, 1}, {25, 0}, {24, 0}, {84, 0}, {85, 0}};
  for (const auto& [kind, subtype] : wanted) {
    EXPECT_GE((counts[{kind, subtype}]), 1) << kind << "/" << subtype;
  }
}

}  // namespace
