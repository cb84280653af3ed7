// The computer player's prices of a hero's spells and skills: a hero
// without a spell book, eight skills, level-ups, morale and luck steps,
// and the map survey.
#include "game/ai/hero_values.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_table.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

namespace {

// Gives a computer hero a small, known basis for prices and checks what its spells, skills,
// morale, luck and the map survey are worth. The fixture overwrites the global creature, spell and
// class tables; its members copy them on construction, before the setup runs, and the teardown
// writes them back. Tests start from a level 1 hero with ten of creature 0, the one creature given
// values. Spell prices are read through a model built from the hero, so book, spells and skills
// must be set before the model is made.
class HeroValues : public state_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (creatureTraits& c : gCreatureTraits) c = creatureTraits{};
    gCreatureTraits[0].aiValue = 100;
    gCreatureTraits[0].hitPoints = 10;
    gCreatureTraits[0].fightValue = 100;
    for (int8_t& chance : gHeroClassTraits[0].skillChance) chance = 1;
    spellTraits& bolt = gSpellTraits[15];
    bolt.level = 1;
    bolt.schools = kSchoolBit1;
    for (int& cost : bolt.cost) cost = 5;
    // The values are 10, 15, 20 and 25 for levels 0 to 3; the test of rising school levels needs
    // them to grow at every step.
    for (int l = 0; l < 4; ++l) bolt.aiValue[l] = 10 + 5 * l;
  }
  void TearDown() override {
    gCreatureTraits = creatures_;
    gSpellTraits = spells_;
    gHeroClassTraits = classes_;
    GameTest::TearDown();
  }
  hero& heroOf(int id) {
    hero& h = g().heroes[id];
    h.id = id;
    h.level = 1;
    h.army.Add(0, 10, 0);
    return h;
  }

 private:
  std::array<creatureTraits, kCreatureCount> creatures_ = gCreatureTraits;
  std::array<spellTraits, kSpellTraitCount> spells_ = gSpellTraits;
  std::array<heroClassTraits, kHeroClassCount> classes_ = gHeroClassTraits;
};

TEST_F(HeroValues, AHeroWithoutASpellBookValuesNoSpell) {
  hero& h = heroOf(1);
  h.castable[15] = 1;
  h.primarySkills[2] = 5;
  h.primarySkills[3] = 5;
  h.spellPoints = 50;
  // The spell, the skills of 5 and the 50 points are all there, so the missing book alone brings
  // power and spell values to 0.
  const AIHeroSpellModel model(h);
  EXPECT_EQ(model.power, 0);
  EXPECT_EQ(AISpellValue(model, 15), 0);
  EXPECT_EQ(AIBestSpellValue(model, kAIAllSpellClasses), 0);
  AIRefreshHeroValues(h);
  // Power and knowledge keep a value of 10 a point even without a book, while duration and refills
  // fall to 0.
  EXPECT_EQ(AIPowerPointValue(h), 10);
  EXPECT_EQ(AIKnowledgePointValue(h), 10);
  EXPECT_EQ(AIDurationPointValue(h), 0);
  EXPECT_EQ(AIRefillValue(h), 0);
  EXPECT_EQ(AIDoubleRefillValue(h), 0);
  EXPECT_GT(h.aiWeight, 0);
}

TEST_F(HeroValues, ADamageSpellRisesWithTheSchoolLevel) {
  hero& h = heroOf(1);
  // Id 0 in this slot is what gives the hero its book.
  h.doll[hero::kSpellBookSlot].id = 0;
  h.castable[15] = 1;
  h.primarySkills[2] = 5;
  h.primarySkills[3] = 5;
  int last = 0;
  for (int level = 0; level <= 3; ++level) {
    // All four school skills rise together, so the test need not know which of them belongs to the
    // spell's school bit.
    for (int school = 14; school <= 17; ++school) h.skillLevel[school] = static_cast<int8_t>(level);
    const int value = AISpellValue(AIHeroSpellModel(h), 15);
    // The comparison is strict and starts from 0, so the spell must be worth something at level 0
    // already.
    EXPECT_GT(value, last) << level;
    last = value;
  }
}

// A base of 0 or less and a resurrection for an army worth nothing are
// worth 0 (no division by them).
TEST_F(HeroValues, NothingToMeasureAgainstIsWorthNothing) {
  hero& h = heroOf(1);
  h.doll[hero::kSpellBookSlot].id = 0;
  h.primarySkills[2] = 5;
  h.primarySkills[3] = 5;
  AIHeroSpellModel model(h);
  EXPECT_EQ(AIDamageSpellValue(model, 15, 0, 0, 1), 0);
  EXPECT_EQ(AIDamageSpellValue(model, 15, 0, -5, 1), 0);
  spellTraits& raise = gSpellTraits[38];
  // The spell gets a level, a cost and values of 10, so that the result of 0 can come only from
  // the army value cleared below.
  raise.level = 1;
  for (int& cost : raise.cost) cost = 5;
  for (int& value : raise.aiValue) value = 10;
  model.armyValue = 0;
  EXPECT_EQ(AISpellValue(model, 38), 0);
}

TEST_F(HeroValues, EightSkillsLeaveRoomOnlyForTheBestRankedMissingOne) {
  hero& h = heroOf(1);
  for (int skill = 0; skill < 8; ++skill) h.SetSecondarySkill(skill, 1);
  ASSERT_EQ(h.skillCount, 8);
  for (int skill = 8; skill < hero::kSecondarySkills; ++skill) {
    EXPECT_EQ(AISecondarySkillValue(h, skill, false), 0) << skill;
    EXPECT_EQ(AISecondarySkillValue(h, skill, true), 0) << skill;
  }
  // Every missing skill values 0: the exchange sort leaves them in number
  // order, so the walk from the top meets 27 first.
  EXPECT_TRUE(AIWantsSkill(h, 27, false));
  for (int skill : {8, 10, 26}) EXPECT_FALSE(AIWantsSkill(h, skill, false)) << skill;
}

TEST_F(HeroValues, ALevelThreeSkillNeverWinsALevelUp) {
  hero& h = heroOf(1);
  h.SetSecondarySkill(2, 3);
  h.SetSecondarySkill(4, 1);
  EXPECT_EQ(AISecondarySkillValue(h, 2, false), 0);
  // The pair is offered in both orders, since the place of an argument must not decide.
  EXPECT_EQ(AIChooseLevelUpSkill(h, 2, 4, false), 4);
  EXPECT_EQ(AIChooseLevelUpSkill(h, 4, 2, false), 4);
  // A new skill the hero wants beats a known one; an unwanted one does not.
  EXPECT_EQ(AIChooseLevelUpSkill(h, 4, 10, false), 10);
}

TEST(MoraleAndLuckSteps, CountStepsBelowAndAboveNeutral) {
  const struct {
    int current, change;
    // A step below neutral is worth 0.0833 and one above it 0.0173. From -2 by +3 there are two
    // steps up to 0 and one beyond, 0.1839 in all. Steps stop at -3 and 3, so 0 by +5 counts only
    // three.
    double morale;
  } cases[] = {{-2, 3, 2 * 0.0833 + 0.0173}, {-3, 1, 0.0833},       {2, -3, -(2 * 0.0173 + 0.0833)},
               {3, 1, 0},                    {0, 5, 3 * 0.0173},      {-3, -1, 0},
               {1, -1, -0.0173},             {0, -2, -2 * 0.0833}};
  for (const auto& c : cases) {
    EXPECT_NEAR(AIMoraleStepValue(c.current, c.change), c.morale, 1e-12) << c.current << " " << c.change;
  }
  // One step up to 0 and one above it. The single-precision constants are widened before adding,
  // because the sum is compared as a double.
  EXPECT_DOUBLE_EQ(AILuckStepValue(-1, 2), static_cast<double>(0.0122f) + static_cast<double>(0.0173f));
}

TEST_F(HeroValues, ASurveyWithoutCountedCellsKeepsEveryShareAtOne) {
  makeMap(4, false);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      mapCell& cell = *g().map.CellAt(x, y, 0);
      cell.SetFlag(kCellStandable, true);
      // One column of four is terrain 8, which the survey counts as water: 4 of 16 cells, or 0.25.
      cell.terrain = x == 0 ? 8 : 2;
    }
  }
  AIAnalyzeMap();
  EXPECT_DOUBLE_EQ(AIMapShares().water, 0.25);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) g().map.CellAt(x, y, 0)->SetFlag(kCellStandable, false);
  }
  // With no standable cell there is no total to divide by. Every share becomes 1, and the 0.25 of
  // the first survey does not linger.
  AIAnalyzeMap();
  EXPECT_DOUBLE_EQ(AIMapShares().water, 1.0);
  for (double share : AIMapShares().costlyLand) EXPECT_DOUBLE_EQ(share, 1.0);
}

}  // namespace
