// The curios' kit map, its second ground: the objects the visit
// dispatcher handles itself in their rows, the passage's partner
// underground and the message stones elsewhere on both levels.
#include "game/state/map_cell.h"
#include "game/state/scenario_map.h"
#include "tools/datakit/scenario_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct inPlaceGround {
  scenarioMap made = datakit::BuildKitMap("curios.qzm");
  const scenarioObject* tower = nullptr;  // the ground's first object, row 2 column 1

  inPlaceGround() {
    for (const scenarioObject& object : made.objects) {
      if (kindOf(object) == 58) tower = &object;
    }
  }
  int kindOf(const scenarioObject& object) const { return made.templates[object.templateIndex].kind; }
  // The object anchored at the ground's (column, row) on the level.
  const scenarioObject* at(int column, int row, int level = 0) const {
    for (const scenarioObject& object : made.objects) {
      if (object.level == level && object.x == tower->x - 1 + column && object.y == tower->y - 2 + row) {
        return &object;
      }
    }
    return nullptr;
  }
  int count(int kind, int level) const {
    int n = 0;
    for (const scenarioObject& object : made.objects) n += kindOf(object) == kind && object.level == level ? 1 : 0;
    return n;
  }
};

TEST(CuriosInPlaceMap, TheDispatchersObjectsStandInTheirRows) {
  const inPlaceGround ground;
  ASSERT_NE(ground.tower, nullptr);
  const struct {
    int column;
    int row;
    int kind;
  } expected[] = {
      {1, 2, 58},  {4, 2, 60},  {6, 2, 57},  {9, 2, 13},  {13, 2, kObjectGarrison}, {16, 2, 103},
      {0, 5, 59},  {2, 5, 91},  {4, 5, 91},  {6, 5, 27},  {8, 5, 44},  {11, 5, 37}, {14, 5, 80}, {17, 5, 95},
      {2, 8, 97},  {6, 8, 99},  {10, 8, 106}, {14, 8, 7}, {17, 8, 104},
  };
  for (const auto& each : expected) {
    const scenarioObject* object = ground.at(each.column, each.row);
    ASSERT_NE(object, nullptr) << each.column << "," << each.row;
    EXPECT_EQ(ground.kindOf(*object), each.kind) << each.column << "," << each.row;
  }
  // The rows between are free to walk.
  for (int row : {3, 4, 6, 7}) {
    for (int column = 0; column < 18; ++column) EXPECT_EQ(ground.at(column, row), nullptr) << column << "," << row;
  }
  EXPECT_EQ(ground.at(13, 2)->owner, 1) << "the second player's garrison";
  EXPECT_GT(ground.at(13, 2)->army.CountStacks(), 0);
  EXPECT_TRUE(ground.at(2, 5)->text.empty()) << "a sign without a text of its own";
  EXPECT_FALSE(ground.at(4, 5)->text.empty());
  EXPECT_EQ(ground.made.templates[ground.at(9, 2)->templateIndex].subtype, 1);
}

TEST(CuriosInPlaceMap, ThePassageHasAPartnerUndergroundAndMessageStonesLieOnBothLevels) {
  const inPlaceGround ground;
  ASSERT_NE(ground.tower, nullptr);
  EXPECT_EQ(ground.count(103, 0), 1);
  EXPECT_EQ(ground.count(103, 1), 1);
  EXPECT_EQ(ground.count(27, 0), 3);
  EXPECT_EQ(ground.count(27, 1), 2);
  EXPECT_EQ(ground.count(37, 0), 1);
}

}  // namespace
