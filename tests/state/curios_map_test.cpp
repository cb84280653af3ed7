// The curios' kit map: the first hero with a one-way teleporter two cells
// east, its exit and an artifact with a note on the same row further east,
// and the lying artifacts, scrolls, teleporters and gifts laid out below.
#include "game/state/scenario_map.h"
#include "tools/datakit/scenario_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct curiosLayout {
  scenarioMap made = datakit::BuildKitMap("curios.qzm");
  const scenarioObject* first = nullptr;
  std::map<int, std::vector<const scenarioObject*>> byKind;  // on the hero's ground

  curiosLayout() {
    for (const scenarioObject& object : made.objects) {
      const int kind = made.templates[object.templateIndex].kind;
      if (kind == 34 && object.hero.owner == 0 && !first) first = &object;
    }
    // The objects of the hero's ground, columns -2..15 and rows -2..13
    // around it.
    for (const scenarioObject& object : made.objects) {
      const int dx = object.x - first->x, dy = object.y - first->y;
      if (object.level == 0 && dx >= -2 && dx <= 15 && dy >= -2 && dy <= 13) {
        byKind[made.templates[object.templateIndex].kind].push_back(&object);
      }
    }
  }
  int kindOf(const scenarioObject& object) const { return made.templates[object.templateIndex].kind; }
  // The object anchored at the offset from the first hero, if any.
  const scenarioObject* at(int dx, int dy) const {
    for (const scenarioObject& object : made.objects) {
      if (object.level == 0 && object.x == first->x + dx && object.y == first->y + dy) return &object;
    }
    return nullptr;
  }
};

TEST(CuriosMap, TheTeleporterItsExitAndANotedArtifactLieOnTheHerosRow) {
  const curiosLayout map;
  ASSERT_NE(map.first, nullptr);
  EXPECT_TRUE(map.made.header.twoLevels);
  const struct {
    int dx;
    int kind;
  } row[] = {{1, -1}, {2, 43}, {3, -1}, {7, -1}, {8, 44}, {9, -1}, {10, 5}};
  for (const auto& each : row) {
    const scenarioObject* object = map.at(each.dx, 0);
    if (each.kind < 0) {
      EXPECT_EQ(object, nullptr) << "the way is free at +" << each.dx;
    } else {
      ASSERT_NE(object, nullptr) << "+" << each.dx;
      EXPECT_EQ(map.kindOf(*object), each.kind) << "+" << each.dx;
    }
  }
  // One exit of the entrance's subtype on the whole map.
  const int subtype = map.made.templates[map.at(2, 0)->templateIndex].subtype;
  int exits = 0;
  for (const scenarioObject& exit : map.made.objects) {
    const objectTemplate& shape = map.made.templates[exit.templateIndex];
    exits += shape.kind == 44 && shape.subtype == subtype ? 1 : 0;
  }
  EXPECT_EQ(exits, 1);
  const scenarioObject& noted = *map.at(10, 0);
  EXPECT_EQ(noted.hasMessage, 1);
  EXPECT_EQ(noted.message.hasGuards, 0);
  EXPECT_FALSE(noted.message.message.empty());
}

TEST(CuriosMap, ItHoldsTheArtifactsScrollsTeleportersAndGifts) {
  const curiosLayout map;
  ASSERT_NE(map.first, nullptr);
  const struct {
    int kind;
    size_t count;
  } counts[] = {{5, 8}, {93, 2}, {45, 2}, {111, 3}, {107, 1}, {108, 1}, {109, 1}, {110, 1}, {112, 1}, {113, 1}};
  for (const auto& each : counts) {
    ASSERT_TRUE(map.byKind.count(each.kind)) << each.kind;
    EXPECT_EQ(map.byKind.at(each.kind).size(), each.count) << each.kind;
  }
  const auto& pair = map.byKind.at(45);
  EXPECT_EQ(map.made.templates[pair[0]->templateIndex].subtype, map.made.templates[pair[1]->templateIndex].subtype);
  // A plain scroll and one whose definition has guards and no message.
  const scenarioObject& plain = *map.at(0, 6);
  const scenarioObject& guarded = *map.at(2, 6);
  EXPECT_EQ(plain.hasMessage, 0);
  EXPECT_EQ(guarded.hasMessage, 1);
  EXPECT_EQ(guarded.message.hasGuards, 1);
  EXPECT_TRUE(guarded.message.message.empty());
  // The guarded artifact's guards: types A, B, A.
  const scenarioObject& artifact = *map.at(12, 3);
  EXPECT_EQ(map.kindOf(artifact), 5);
  EXPECT_EQ(artifact.message.hasGuards, 1);
  EXPECT_EQ(artifact.message.guards.CountStacks(), 3);
}

}  // namespace
