// The allied banners map: the person's colour and the computer's second
// colour are one team, the third colour another; the second colour's town
// has its marketplace; on the first day raiders empty the person's stores
// before the day's gold comes, and the ally's treasury fills.
#include "game/state/scenario_map.h"
#include "game/town/building_tables.h"
#include "tools/datakit/scenario_builder.h"

#include <gtest/gtest.h>

namespace {

TEST(KitMapContents, ThePersonAndARichAllyWithAMarketplaceFaceAThirdColour) {
  const scenarioMap made = datakit::BuildKitMap("banners.qzm");
  EXPECT_EQ(made.header.name, "Allied banners");
  EXPECT_EQ(made.header.mapSize, 36);
  EXPECT_EQ(made.header.teamsFlag, 1);
  EXPECT_EQ(made.header.teams[0], made.header.teams[1]);
  EXPECT_NE(made.header.teams[2], made.header.teams[1]);
  EXPECT_EQ(made.header.players[0].canBeComputer, 0);
  EXPECT_EQ(made.header.players[1].canBeHuman, 0);
  EXPECT_EQ(made.header.players[2].canBeHuman, 0);

  const scenarioObject* allyTown = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (made.templates[object.templateIndex].kind == 98 && object.town.owner == 1) allyTown = &object;
  }
  ASSERT_NE(allyTown, nullptr);
  ASSERT_EQ(allyTown->town.hasCustomBuildings, 1);
  const int type = made.templates[allyTown->templateIndex].subtype;
  EXPECT_TRUE(TranslateMapBuildings(type, allyTown->town.builtBuildings) & BuildingBit(kBuildingMarketplace));

  // The first day: the person's raid comes before the day's gold; the
  // ally's treasury holds far more than the ally keeps (20 of a material,
  // 10,000 gold).
  int raid = -1, gold = -1, treasury = -1;
  for (size_t i = 0; i < made.timedEvents.size(); ++i) {
    const timedEvent& event = made.timedEvents[i].event;
    if (event.firstDay != 1) continue;
    if (event.players == 0x01 && event.resources[0] < 0) raid = static_cast<int>(i);
    if ((event.players & 0x01) && event.resources[6] > 0) gold = static_cast<int>(i);
    if (event.players == 0x02 && event.appliesToComputer) treasury = static_cast<int>(i);
  }
  ASSERT_GE(raid, 0);
  ASSERT_GE(gold, 0);
  ASSERT_GE(treasury, 0);
  EXPECT_LT(raid, gold);
  const timedEvent& filled = made.timedEvents[static_cast<size_t>(treasury)].event;
  for (int r = 0; r < 6; ++r) EXPECT_GE(filled.resources[r], 200) << "resource " << r;
  EXPECT_GE(filled.resources[6], 50000);
}

}  // namespace
