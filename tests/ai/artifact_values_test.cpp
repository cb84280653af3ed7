// The computer player's artifact values: the evaluator lists, the floor of
// a player's value, a second copy's excess, harmful artifacts carried, a
// full backpack, and lists built, rebuilt and freed.
#include "game/ai/artifact_values.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/state/game.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests what artifacts are worth to a computer player and how its heroes wear, swap and hand them
// over. The fixture strips the global creature and artifact tables down to one creature worth 100
// and four artifacts that share doll position 2, so the expected values can be worked out by hand.
// Tests build heroes with heroOf, which gives each an army worth 10,000, then call the valuation
// or equipping functions and check the doll and backpack. The tables are global, so TearDown puts
// back what SetUp and the tests changed.
class ArtifactValues : public state_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (creatureTraits& c : gCreatureTraits) c = creatureTraits{};
    gCreatureTraits[0].aiValue = 100;
    gCreatureTraits[0].hitPoints = 10;
    // With the other masks cleared, only 3, 57, 59 and 84 can be worn, and they compete for the
    // single position of bit 2.
    for (artifactTraits& a : gArtifactTraits) a.slotMask = 0;
    for (int id : {3, 57, 59, 84}) gArtifactTraits[id].slotMask = 1u << 2;
    InitAIPlayerTables();
  }
  void TearDown() override {
    FreeArtifactEffectTable();
    gCreatureTraits = creatures_;
    gSpellTraits = spells_;
    // Only the slot masks were changed in the artifact table, so only they are restored.
    for (int i = 0; i < kArtifactCount; ++i) gArtifactTraits[i].slotMask = masks_[static_cast<size_t>(i)];
    GameTest::TearDown();
  }
  hero& heroOf(int id, int owner) {
    hero& h = g().heroes[id];
    h.id = id;
    h.level = 1;
    h.owner = static_cast<int8_t>(owner);
    // 100 of creature 0 at 100 each make the 10,000 that the percentages below are taken from.
    h.army.Add(0, 100, 0);
    // A negative owner leaves the hero out of the players' hero lists.
    if (owner >= 0) {
      EXPECT_TRUE(g().players[owner].AddHero(id));
    }
    return h;
  }

 private:
  // These copies are taken when the fixture is constructed, before SetUp clears the tables, so
  // they hold the original values.
  std::array<creatureTraits, kCreatureCount> creatures_ = gCreatureTraits;
  std::array<spellTraits, kSpellTraitCount> spells_ = gSpellTraits;
  std::vector<uint32_t> masks_ = [] {
    std::vector<uint32_t> kept;
    for (const artifactTraits& a : gArtifactTraits) kept.push_back(a.slotMask);
    return kept;
  }();
};

std::vector<int> kindsOf(int artifact) {
  std::vector<int> kinds;
  for (const auto& effect : gArtifactEffects[static_cast<size_t>(artifact)]) kinds.push_back(effect->kind());
  return kinds;
}

TEST_F(ArtifactValues, TheTableGivesEachArtifactItsEvaluatorsInOrder) {
  const struct {
    int artifact;
    std::vector<int> kinds;
  } cases[] = {{2, {16, 17, 17, 17, 17, 17, 17, 17}}, {84, {14}}, {85, {15}}, {5, {}}, {24, {2, 1}},
               {31, {0, 1, 2}},  {69, {7}}, {98, {8}}, {79, {11}}, {126, {13}}};
  // Built twice: the second build replaces the first lists.
  AIBuildArtifactEffectLists();
  for (const auto& c : cases) EXPECT_EQ(kindsOf(c.artifact), c.kinds) << c.artifact;
  EXPECT_EQ(gArtifactEffects[2][1]->amount(), 0) << "the dwelling level";
  EXPECT_EQ(gArtifactEffects[2][0]->amount(), 5000);
  FreeArtifactEffectTable();
  for (const auto& list : gArtifactEffects) EXPECT_TRUE(list.empty());
}

// Artifacts 79-82 each strengthen the battle spells of one school (bits 1,
// 8, 2 and 4): a hero whose one spell belongs to a school gains only from
// that school's artifact.
TEST_F(ArtifactValues, EachSchoolArtifactIsWorthItsOwnSchoolsSpells) {
  hero& h = heroOf(1, 2);
  h.doll[hero::kSpellBookSlot] = artifactEntry{0, -1};
  h.castable[15] = 1;
  h.primarySkills[2] = 5;
  h.spellPoints = 50;
  spellTraits& bolt = gSpellTraits[15];
  bolt.level = 1;
  for (int& cost : bolt.cost) cost = 5;
  for (int l = 0; l < 4; ++l) bolt.aiValue[l] = 10 + 5 * l;
  const struct {
    int artifact;
    uint32_t school;
  } artifacts[] = {{79, kSchoolBit1}, {80, kSchoolBit8}, {81, kSchoolBit2}, {82, kSchoolBit4}};
  // Of the 16 pairs of school and artifact, the four that match must be worth something and the
  // other twelve exactly nothing.
  for (uint32_t school : {kSchoolBit1, kSchoolBit2, kSchoolBit4, kSchoolBit8}) {
    bolt.schools = school;
    for (const auto& a : artifacts) {
      const int value = AIArtifactValueForHero(a.artifact, -1, h, false, false);
      if (a.school == school) {
        EXPECT_GT(value, 0) << a.artifact << " for school " << school;
      } else {
        EXPECT_EQ(value, 0) << a.artifact << " for school " << school;
      }
    }
  }
  EXPECT_EQ(gArtifactEffects[79][0]->amount(), 100);
}

TEST_F(ArtifactValues, AnArtifactWithoutEffectsIsWorthTenToAPlayerAndNothingToAHero) {
  hero& h = heroOf(1, 2);
  EXPECT_EQ(AIArtifactValueForHero(3, -1, h, false, false), 0);
  // The hero's value of 0 is raised to the floor of 10 for a player, but an empty entry stays at
  // 0.
  EXPECT_EQ(AIArtifactValue(artifactEntry{3, -1}, 2), 10);
  EXPECT_EQ(AIArtifactValue(artifactEntry{-1, -1}, 2), 0);
  // A combat artifact: 5 percent of the army's 10,000.
  EXPECT_EQ(AIArtifactValue(artifactEntry{59, -1}, 2), 500);
}

TEST_F(ArtifactValues, ASecondCopyIsWorthItsExcessOverTheWeakestWorn) {
  hero& h = heroOf(1, 2);
  EXPECT_EQ(AIArtifactSlotValue(59, -1, h, false), 500) << "the slot is free";
  ASSERT_TRUE(h.EquipArtifact(artifactEntry{57, -1}, 2));
  // 59 is worth 500 and the worn 57 is worth 100, so the excess is 400; 57 against itself leaves
  // 0.
  EXPECT_EQ(AIArtifactSlotValue(59, -1, h, false), 400);
  EXPECT_EQ(AIArtifactSlotValue(57, -1, h, false), 0);
}

TEST_F(ArtifactValues, BackpackArtifactsAreWornWhenTheyServe) {
  hero& h = heroOf(1, 2);
  ASSERT_TRUE(h.EquipArtifact(artifactEntry{57, -1}, 2));
  ASSERT_TRUE(h.AddToBackpack(artifactEntry{59, -1}, -1));
  AIEquipBackpackArtifacts(h);
  EXPECT_EQ(h.doll[2].id, 59);
  // The two artifacts change places, so the count stays at one.
  ASSERT_EQ(h.backpackCount, 1);
  EXPECT_EQ(h.backpack[0].id, 57);
}

TEST_F(ArtifactValues, AFullBackpackBlocksEquipping) {
  hero& h = heroOf(1, 2);
  for (int i = 0; i < hero::kBackpackSlots; ++i) ASSERT_TRUE(h.AddToBackpack(artifactEntry{59, -1}, -1));
  AIEquipBackpackArtifacts(h);
  // Position 2 stays empty although each carried artifact would be worth 500 there.
  EXPECT_EQ(h.doll[2].id, -1);
  EXPECT_EQ(h.backpackCount, hero::kBackpackSlots);
}

TEST_F(ArtifactValues, AHarmfulArtifactGoesIntoTheBackpackFirst) {
  hero& h = heroOf(1, 2);
  // Good morale that the worn artifact 84 takes from the army.
  h.tempMorale = 3;
  ASSERT_TRUE(h.EquipArtifact(artifactEntry{84, -1}, 2));
  const int worn = AIHeroTotalValue(h);
  const int total = AITakeOffHarmfulArtifacts(h);
  // The returned total is the hero's value after the removal, so it must exceed the value measured
  // with 84 worn.
  EXPECT_GT(total, worn);
  EXPECT_EQ(h.doll[2].id, -1);
  ASSERT_EQ(h.backpackCount, 1);
  EXPECT_EQ(h.backpack[0].id, 84);
}

TEST_F(ArtifactValues, HeroesHandOverWhatServesTheReceiverMore) {
  hero& giver = heroOf(1, 2);
  hero& receiver = heroOf(2, 2);
  // The receiver's army is now worth 100,000, so 5 percent is 5,000 to it against 500 to the
  // giver.
  receiver.army.count[0] = 1000;
  ASSERT_TRUE(giver.AddToBackpack(artifactEntry{59, -1}, -1));
  AIExchangeArtifacts(giver, receiver);
  EXPECT_EQ(receiver.doll[2].id, 59);
  EXPECT_EQ(giver.backpackCount, 0);
}

}  // namespace
