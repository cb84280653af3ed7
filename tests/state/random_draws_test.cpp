// The game's random draws: artifacts by class with the scenario's
// exclusions, spells by level, creatures by level and their map counts,
// the merchants' month, and the army value the computer player weighs.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "game/state/random_objects.h"
#include "tests/state/army_fixtures.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

using namespace state_testing;

namespace {

class RandomDraws : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The tests overwrite these global tables, so copies are kept and put back in TearDown.
    // Otherwise later tests would draw from altered tables.
    std::copy(std::begin(gArtifactTraits), std::end(gArtifactTraits), artifacts_.begin());
    spells_ = gSpellTraits;
    creatures_ = gCreatureTraits;
    // Only the artifact table is blanked, so no artifact belongs to a class until a test calls
    // classOf. Spells and creatures keep their values until a test changes them.
    for (artifactTraits& each : gArtifactTraits) each = artifactTraits{};
  }
  void TearDown() override {
    std::copy(artifacts_.begin(), artifacts_.end(), std::begin(gArtifactTraits));
    gSpellTraits = spells_;
    gCreatureTraits = creatures_;
    GameTest::TearDown();
  }
  static void classOf(std::initializer_list<int> ids, int classBit) {
    for (int id : ids) gArtifactTraits[id].classBit = classBit;
  }

 private:
  std::array<artifactTraits, kArtifactCount> artifacts_;
  std::array<spellTraits, kSpellTraitCount> spells_;
  std::array<creatureTraits, kCreatureCount> creatures_;
};

TEST_F(RandomDraws, ArtifactsOfAClassAreDrawnOnceThenAgainButTheExcluded) {
  classOf({10, 20, 30, 40}, 2);
  classOf({11, 21}, 4);
  g().artifactExcluded[30] = 1;
  g().artifactUsed[30] = 1;  // as the game start copies the exclusions
  SeedRandom(3);
  std::set<int> first;
  // Three draws giving three different artifacts show that none repeats while the class still has
  // an unused one.
  for (int i = 0; i < 3; ++i) first.insert(g().PickRandomArtifact(2));
  EXPECT_EQ(first, (std::set<int>{10, 20, 40}));
  EXPECT_EQ(g().artifactUsed[11], 0) << "other classes are untouched";
  // Class 2 is used up: its flags start again from the exclusions.
  std::set<int> second;
  // The first of these draws finds the class used up. If its flags were simply cleared instead of
  // copied from the exclusions, artifact 30 could turn up here.
  for (int i = 0; i < 3; ++i) second.insert(g().PickRandomArtifact(2));
  EXPECT_EQ(second, (std::set<int>{10, 20, 40}));
  EXPECT_EQ(g().artifactUsed[30], 1);
  // A mask draws from all its classes.
  std::set<int> mixed;
  // The mask is 12. No artifact is of class 8 here, so the draws have to come from class 4.
  for (int i = 0; i < 2; ++i) mixed.insert(g().PickRandomArtifact(4 | 8));
  EXPECT_EQ(mixed, (std::set<int>{11, 21}));
}

TEST_F(RandomDraws, AClassTheScenarioExcludesWhollyGivesArtifactZero) {
  classOf({10, 20}, 2);
  for (int id : {10, 20}) g().artifactExcluded[id] = g().artifactUsed[id] = 1;
  SeedRandom(1);
  // The first number after the seed is noted and the generator is seeded again. If the failed pick
  // drew anything, the next number would no longer be the same one.
  const int before = RandomInRange(0, 1 << 20);
  SeedRandom(1);
  EXPECT_EQ(g().PickRandomArtifact(2), 0);
  EXPECT_EQ(RandomInRange(0, 1 << 20), before) << "nothing is drawn";
  EXPECT_EQ(g().PickRandomArtifact(16), 0) << "a class without artifacts";
}

TEST_F(RandomDraws, SpellsOfALevelComeFromTheSchoolsAndStartAgainWhenUsed) {
  for (spellTraits& each : gSpellTraits) each = spellTraits{};
  for (int spell : {3, 7, 9}) {
    gSpellTraits[spell].level = 2;
    gSpellTraits[spell].schools = 1;
  }
  // A level alone is not enough: a spell with no school is not drawn.
  gSpellTraits[5].level = 2;  // of no school
  gSpellTraits[75].level = 2;
  gSpellTraits[75].schools = 1;  // beyond the spells drawn
  SeedRandom(8);
  std::set<int> drawn;
  for (int i = 0; i < 3; ++i) drawn.insert(g().PickRandomSpell(2));
  EXPECT_EQ(drawn, (std::set<int>{3, 7, 9}));
  const int again = g().PickRandomSpell(2);
  EXPECT_TRUE(again == 3 || again == 7 || again == 9);
  // The fourth draw cleared the three used flags and then set its own, so exactly one remains.
  EXPECT_EQ(std::count(std::begin(g().spellUsed), std::end(g().spellUsed), 1), 1);
  EXPECT_EQ(g().PickRandomSpell(4), -1);
}

TEST_F(RandomDraws, CreaturesByLevelAndTheirFirstCounts) {
  // Creatures 4, 11, 18 and so on get level 4. Creature 118 would get 118 % 7 = 6, so its level is
  // set by hand to make it a candidate by level.
  for (int creature = 0; creature < kCreatureCount; ++creature) gCreatureTraits[creature].level = creature % 7;
  gCreatureTraits[118].level = 4;  // a war machine is never a map monster
  SeedRandom(12);
  for (int i = 0; i < 200; ++i) {
    const int creature = PickRandomCreatureOfLevel(4, 4);
    ASSERT_GE(creature, 0);
    EXPECT_LT(creature, 118);
    EXPECT_EQ(gCreatureTraits[creature].level, 4);
  }
  for (creatureTraits& each : gCreatureTraits) each.level = 0;
  // With the levels all at 0, nothing lies between 5 and 6, and the answer is -1 rather than an
  // endless search.
  EXPECT_EQ(PickRandomCreatureOfLevel(5, 6), -1);

  gCreatureTraits[14].mapCountMin = 8;
  gCreatureTraits[14].mapCountMax = 12;
  for (int i = 0; i < 50; ++i) {
    // Both ends of the creature's range can be drawn.
    const int count = RandomCreatureCount(14);
    EXPECT_GE(count, 8);
    EXPECT_LE(count, 12);
  }
  EXPECT_EQ(RandomCreatureCount(-1), 0);
  EXPECT_EQ(RandomCreatureCount(kCreatureCount), 0);
}

TEST_F(RandomDraws, ArmyValueIsHitPointsTimesCountAndAHeroIsWorth500) {
  gCreatureTraits[2].hitPoints = 10;
  gCreatureTraits[5].hitPoints = 35;
  hero leader;
  EXPECT_EQ(ComputeArmyValue(armyGroup{}, &leader), 500);
  EXPECT_EQ(ComputeArmyValue(armyGroup{}, nullptr), 0);
  armyGroup troops = army_testing::army({{2, 7}, {5, 2}, {5, 0}, {5, -3}});
  // 7 creatures of 10 hit points and 2 of 35 give 70 each, 140 together. The leader's 500 makes it
  // 640 below.
  EXPECT_EQ(ComputeArmyValue(troops, nullptr), 70 + 70) << "empty and negative stacks count nothing";
  EXPECT_EQ(ComputeArmyValue(troops, &leader), 640);
  gCreatureTraits[2].hitPoints = 1 << 30;
  // The product, 100 times 2 to the power of 30, is about 50 times what an int32 holds. A plain
  // 32-bit multiplication would overflow instead of stopping at the limit.
  EXPECT_EQ(ComputeArmyValue(army_testing::army({{2, 100}}), nullptr), INT32_MAX) << "held to the int32 limit";
}

TEST_F(RandomDraws, TheMerchantsOfferThreeOfClassTThreeOfNAndOneOfJ) {
  classOf({1, 2, 3, 4}, 2);
  classOf({11, 12, 13}, 4);
  classOf({21}, 8);
  SeedRandom(44);
  g().DrawMerchantArtifacts();
  const int32_t* offered = g().townMerchantArtifacts;
  // Class 2 has four artifacts for three places, so which one is left out depends on the draw and
  // only the class is checked.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gArtifactTraits[offered[i]].classBit, 2) << i;
  // Class 4 has exactly three artifacts for its three places, so each must appear once, in
  // whatever order.
  EXPECT_EQ(std::set<int>(offered + 3, offered + 6), (std::set<int>{11, 12, 13}));
  EXPECT_EQ(offered[6], 21);
}

}  // namespace
