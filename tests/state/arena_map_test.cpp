// The kit's arena, where the creatures with abilities fight: the first
// hero masters the four schools with the spell book and the four school
// books and leads seven such creatures; a monster that neither joins nor
// flees stands on the cell east of it; the computer's castle of town type
// 7, with a garrison, is a short walk away.
#include "game/state/scenario_map.h"
#include "tools/datakit/scenario_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

TEST(ArenaMap, HoldsWhatItsBattlesNeed) {
  const std::vector<std::string> names = datakit::KitMapNames();
  ASSERT_NE(std::find(names.begin(), names.end(), "arena.qzm"), names.end());
  const scenarioMap arena = datakit::BuildKitMap("arena.qzm");
  EXPECT_EQ(arena.header.name, "The arena");
  EXPECT_TRUE(arena.header.players[0].canBeHuman);
  EXPECT_FALSE(arena.header.players[0].canBeComputer);
  EXPECT_TRUE(arena.header.players[1].canBeComputer);
  EXPECT_FALSE(arena.header.players[1].canBeHuman);

  const scenarioObject* leader = nullptr;
  const scenarioObject* monster = nullptr;
  const scenarioObject* castle = nullptr;
  for (const scenarioObject& object : arena.objects) {
    const objectTemplate& shape = arena.templates[object.templateIndex];
    if (shape.kind == 34 && object.hero.owner == 0 && !leader) leader = &object;
    if (shape.kind == 54 && shape.subtype == 55) {
      EXPECT_EQ(monster, nullptr) << "one monster of 55";
      monster = &object;
    }
    if (shape.kind == 98 && object.town.owner == 1) castle = &object;
  }
  ASSERT_NE(leader, nullptr);
  ASSERT_NE(monster, nullptr);
  ASSERT_NE(castle, nullptr);

  const heroPlacement& hero = leader->hero;
  ASSERT_EQ(hero.skillCount, 4);
  std::vector<int> skills;
  for (int i = 0; i < 4; ++i) {
    skills.push_back(hero.skills[i]);
    EXPECT_EQ(hero.skillLevels[i], 3) << "expert";
  }
  std::sort(skills.begin(), skills.end());
  EXPECT_EQ(skills, (std::vector<int>{14, 15, 16, 17}));
  EXPECT_EQ(hero.worn[17], 0) << "the spell book";
  std::vector<int> worn(std::begin(hero.worn), std::end(hero.worn));
  for (int book = 86; book <= 89; ++book) EXPECT_NE(std::find(worn.begin(), worn.end(), book), worn.end()) << book;
  const int army[] = {13, 22, 24, 37, 63, 91, 103};
  for (int slot = 0; slot < 7; ++slot) {
    EXPECT_EQ(hero.armyTypes[slot], army[slot]);
    EXPECT_GT(hero.armyCounts[slot], 0);
  }

  // Beside the hero, east: hostile (it never joins) and never fleeing.
  EXPECT_EQ(monster->x, leader->x + 1);
  EXPECT_EQ(monster->y, leader->y);
  EXPECT_EQ(monster->disposition, 4);
  EXPECT_EQ(monster->monsterFlag1, 1);
  EXPECT_GT(monster->monsterCount, 0);

  // The computer's castle a few steps from the hero.
  EXPECT_EQ(arena.templates[castle->templateIndex].subtype, 7);
  EXPECT_TRUE(castle->town.hasCustomBuildings);
  EXPECT_TRUE(castle->town.builtBuildings & (1u << 5)) << "the castle's bit of the map's building mask";
  EXPECT_TRUE(castle->town.hasGarrison);
  EXPECT_GT(castle->town.garrison.CountStacks(), 0);
  const int steps = std::max(std::abs(castle->x - leader->x), std::abs(castle->y - leader->y));
  EXPECT_LE(steps, 12);
  EXPECT_GE(steps, 2);
}

}  // namespace
