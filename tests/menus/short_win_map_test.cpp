// The kit's "Short win": taking the neutral town wins, nobody defends it,
// and the first player's hero stands one step from its gate, down and to
// the left of it (the process test clicks up and right of the hero).
#include "game/state/scenario_map.h"
#include "tools/datakit/scenario_builder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ShortWinMap, TheNeutralTownToTakeIsUndefendedOneStepFromTheFirstHero) {
  const scenarioMap map = datakit::BuildKitMap("shortwin.qzm");
  ASSERT_EQ(map.header.name, "Short win");
  ASSERT_EQ(map.header.victory.kind, 6) << "taking a town";
  const int gateX = map.header.victory.townX, gateY = map.header.victory.townY;
  const scenarioObject* hero = nullptr;
  const scenarioObject* town = nullptr;
  for (const scenarioObject& object : map.objects) {
    const objectTemplate& shape = map.templates.at(object.templateIndex);
    if (shape.kind == 34 && object.hero.owner == 0 && !hero) hero = &object;
    const bool covers = gateX > object.x - shape.width && gateX <= object.x && gateY > object.y - shape.height &&
                        gateY <= object.y;
    if (shape.kind == 98 && covers) town = &object;
  }
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->town.owner, -1) << "neutral";
  EXPECT_EQ(town->town.hasGarrison, 1);
  EXPECT_EQ(town->town.garrison.CountStacks(), 0) << "undefended";
  EXPECT_EQ(hero->y, gateY + 1) << "one row below the gate";
  EXPECT_EQ(std::abs(hero->x - gateX), 1) << "and a column beside it";
  EXPECT_EQ(hero->x, gateX - 1) << "to the left: the process test clicks up and right of the hero";
}

}  // namespace
