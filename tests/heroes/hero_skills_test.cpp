// The secondary skills: the list of learned skills (eight at most, in the
// order learned, levels 1-3), refused ids and levels, and the factors the
// skills, specialties, artifacts and the owner's towns make.
#include "game/heroes/hero_record.h"
#include "tests/heroes/heroes_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace heroes_testing;

namespace {

// The known skills in list order.
std::vector<int> skillList(const hero& h) {
  // GetSkillAtPosition answers -1 for the first position past the last skill, which ends the walk
  // without consulting skillCount. A list that closed its gaps wrongly would show here as a short
  // or reordered vector.
  std::vector<int> skills;
  for (int position = 0; h.GetSkillAtPosition(position) != -1; ++position) {
    skills.push_back(h.GetSkillAtPosition(position));
  }
  return skills;
}

// AddSecondarySkill returns the levels really gained, not the level reached: skill 3 goes from 1
// to 2 and returns 1, then a request for 5 more is cut to the single level left below 3 and
// returns 1 again.
TEST(SkillList, EightSkillsAtMostAndTheNinthIsNotLearned) {
  hero h;
  for (int skill = 0; skill < 8; ++skill) EXPECT_EQ(h.AddSecondarySkill(skill, 1), 1) << skill;
  // With eight skills known the call has to return 0 and also leave no trace, so the level array
  // and the count are checked besides the return value.
  EXPECT_EQ(h.AddSecondarySkill(20, 2), 0);
  EXPECT_FALSE(h.HasSecondarySkill(20));
  EXPECT_EQ(h.skillLevel[20], 0);
  EXPECT_EQ(h.skillCount, 8);
  EXPECT_EQ(h.AddSecondarySkill(3, 1), 1) << "a known skill still rises";
  EXPECT_EQ(h.skillLevel[3], 2);
  EXPECT_EQ(h.AddSecondarySkill(3, 5), 1) << "held to expert";
  EXPECT_EQ(h.skillLevel[3], 3);
  // Raising skill 3 twice has not moved it: the order is that of first learning.
  EXPECT_EQ(skillList(h), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// LowerSecondarySkill returns the levels really lost. Skill 4 starts at 2 and loses 1, then a loss
// of 3 takes the one level left and returns 1. Reaching level 0 removes it from the list, and
// skill 17 moves from third to second place.
TEST(SkillList, ForgettingASkillMovesTheLaterOnesUp) {
  hero h;
  h.AddSecondarySkill(9, 1);
  h.AddSecondarySkill(4, 2);
  h.AddSecondarySkill(17, 1);
  EXPECT_EQ(h.LowerSecondarySkill(4, 1), 1);
  EXPECT_EQ(skillList(h), (std::vector<int>{9, 4, 17})) << "still known at basic";
  EXPECT_EQ(h.LowerSecondarySkill(4, 3), 1) << "not below 0";
  // skillPosition counts from 1 while GetSkillAtPosition counts from 0, so the second skill is 2
  // here and is found at position 1 on the next line.
  EXPECT_EQ(h.skillPosition[17], 2);
  EXPECT_EQ(h.GetSkillAtPosition(1), 17);
  EXPECT_EQ(h.GetSkillAtPosition(2), -1);
  EXPECT_FALSE(h.HasSecondarySkill(4));
  EXPECT_EQ(h.skillCount, 2);
  EXPECT_EQ(h.LowerSecondarySkill(4, 1), 0) << "nothing for a skill not known";
  EXPECT_EQ(h.skillCount, 2);
}

// SetSecondarySkill takes an absolute level, unlike the two calls that add or take away levels. It
// learns an unknown skill, raises or lowers a known one, and forgets it at 0, with the same upper
// limit of 3.
TEST(SkillList, LevelsAreHeldToExpert) {
  hero h;
  EXPECT_EQ(h.AddSecondarySkill(12, 5), 3) << "a new skill at 5 gives 3";
  EXPECT_EQ(h.skillLevel[12], 3);
  h.SetSecondarySkill(12, 7);
  EXPECT_EQ(h.skillLevel[12], 3) << "a known skill set to 7";
  h.SetSecondarySkill(13, 7);
  EXPECT_EQ(h.skillLevel[13], 3) << "a new skill set to 7";
  // Skill 13 was learned second; once skill 12 is forgotten below, its position falls to 1.
  EXPECT_EQ(h.skillPosition[13], 2);
  h.SetSecondarySkill(12, 1);
  EXPECT_EQ(h.skillLevel[12], 1);
  h.SetSecondarySkill(12, 0);
  EXPECT_FALSE(h.HasSecondarySkill(12)) << "level 0 forgets";
  EXPECT_EQ(h.skillPosition[13], 1);
  h.SetSecondarySkill(13, -4);
  EXPECT_FALSE(h.HasSecondarySkill(13)) << "a level below 0 reads as 0";
  EXPECT_EQ(h.skillCount, 0);
}

// The table has 28 skills, ids 0 to 27, so -1 and 28 are the nearest ids outside it. One skill is
// learned first so that the comparison at the end covers a known skill as well as unknown ones.
TEST(SkillList, SkillsOutsideTheTableAndLevelsBelowOneChangeNothing) {
  hero h;
  h.AddSecondarySkill(2, 2);
  // A full copy of the record, taken before the refused calls, is what the level and position
  // arrays are compared with afterwards.
  const hero before = h;
  for (int skill : {-1, 28, 1000}) {
    EXPECT_EQ(h.AddSecondarySkill(skill, 1), 0) << skill;
    EXPECT_EQ(h.LowerSecondarySkill(skill, 1), 0) << skill;
    h.SetSecondarySkill(skill, 2);
    EXPECT_FALSE(h.HasSecondarySkill(skill)) << skill;
  }
  EXPECT_EQ(h.AddSecondarySkill(5, 0), 0) << "learning at level 0";
  EXPECT_EQ(h.AddSecondarySkill(5, -2), 0);
  // Here the skill is known, so a negative amount added without a check would take it from level 2
  // to 1.
  EXPECT_EQ(h.AddSecondarySkill(2, -1), 0) << "lowering is LowerSecondarySkill's";
  EXPECT_EQ(h.LowerSecondarySkill(2, -3), 0) << "a negative loss would raise it";
  EXPECT_EQ(h.skillCount, before.skillCount);
  EXPECT_EQ(std::vector<int>(h.skillLevel, h.skillLevel + 28), std::vector<int>(before.skillLevel, before.skillLevel + 28));
  EXPECT_EQ(std::vector<int>(h.skillPosition, h.skillPosition + 28),
            std::vector<int>(before.skillPosition, before.skillPosition + 28));
}

// ---- factors ----

class SkillFactorTest : public HeroGameTest {
 protected:
  // Hero id (its specialty is the table's) at a level, with skills at
  // levels and artifacts worn in free doll slots.
  hero& make(int id, int level, std::vector<std::pair<int, int>> skills, std::vector<int> artifacts = {}) {
    // The record is in the game's hero table and is cleared first, so nothing from an earlier case
    // with the same id remains. A reference from an earlier call with that id sees the new
    // contents. The id must be set after the clearing, since the specialty is found through it.
    hero& h = g().heroes[id];
    h = hero();
    h.id = id;
    h.level = static_cast<int16_t>(level);
    // Skills go through AddSecondarySkill, so the list, the count and the levels agree, and the
    // eight-skill limit applies.
    for (auto [skill, skillLevel] : skills) h.AddSecondarySkill(skill, skillLevel);
    // The artifacts fill the doll from entry 0 in the order given, whatever place each would
    // normally take; the cases depend on their being worn, not on where.
    int slot = 0;
    for (int artifact : artifacts) h.doll[slot++].id = artifact;
    return h;
  }
};

// Each row builds a fresh hero and asks it for one factor. A specialty raises the skill's part by
// a twentieth per hero level: at level 10 the expert spell point bonus of 1.0 becomes 1.5, giving
// 2.5, and at level 4 a gain of 250 gold becomes 300. The floor on resistance needs a level-60
// specialist: 0.2 x 4 plus 0.3 from the artifacts is 1.1, which would leave -0.1.
TEST_F(SkillFactorTest, FactorsBySkillSpecialtyAndArtifacts) {
  struct Case {
    const char* name;
    int id, level;
    std::vector<std::pair<int, int>> skills;
    std::vector<int> artifacts;
    // The getters return whole numbers or fractions; a double holds either, so one table and one
    // comparison serve both.
    std::function<double(const hero&)> factor;
    double expected;
  };
  const auto spellPoints = [](const hero& h) { return h.GetSpellPointFactor(); };
  const auto surrender = [](const hero& h) { return h.GetSurrenderCostFactor(); };
  const auto archery = [](const hero& h) { return h.GetArcheryFactor(); };
  const auto resistance = [](const hero& h) { return h.GetResistanceFactor(); };
  const auto dailyPoints = [](const hero& h) { return h.GetDailySpellPointGain(); };
  const auto eagleEye = [](const hero& h) { return h.GetEagleEyeChance(); };
  // The argument true asks for the factor held to 1.
  const auto necromancy = [](const hero& h) { return h.GetNecromancyFactor(true); };
  const auto gold = [](const hero& h) { return h.GetDailyGold(); };
  const auto scouting = [](const hero& h) { return h.GetScoutingRadius(); };
  const auto land = [](const hero& h) { return h.GetLandMovementFactor(); };
  // Hero 26 is a skill-24 specialist, 41 a skill-8 one, 13 a skill-11
  // one, 4 a skill-13 one, 23 a skill-2 one, 20 a skill-26 one, 0 a
  // skill-1 one, 15 a gold specialist; hero 9's specialty is a spell.
  const Case cases[] = {
      {"spell points: expert, specialist at level 10", 26, 10, {{24, 3}}, {}, spellPoints, 2.5},
      {"spell points: expert, not a specialist", 9, 10, {{24, 3}}, {}, spellPoints, 2.0},
      {"spell points: the specialty needs the skill", 26, 10, {}, {}, spellPoints, 1.0},
      {"surrender: artifact 66 alone", 9, 1, {}, {66}, surrender, 0.9},
      {"surrender: expert with 66-68 stops at 0.1", 9, 1, {{4, 3}}, {66, 67, 68}, surrender, 0.1},
      {"surrender: advanced", 9, 1, {{4, 2}}, {}, surrender, 0.6},
      {"archery: artifacts without the skill", 9, 1, {}, {60, 61, 62}, archery, 0.0},
      {"archery: basic with 60 and 62", 9, 1, {{1, 1}}, {60, 62}, archery, 0.3},
      {"archery: specialist at level 4", 0, 4, {{1, 2}}, {}, archery, 0.3},
      {"resistance: artifacts without the skill", 9, 1, {}, {57, 58, 59}, resistance, 0.7},
      {"resistance: expert with every artifact", 9, 1, {{26, 3}}, {57, 58, 59}, resistance, 0.5},
      {"resistance: never below 0", 20, 60, {{26, 3}}, {57, 58, 59}, resistance, 0.0},
      {"daily points: level-1 specialist, basic", 41, 1, {{8, 1}}, {}, dailyPoints, 3},
      {"daily points: no skill, 73-75", 9, 1, {}, {73, 74, 75}, dailyPoints, 7},
      {"daily points: expert", 9, 1, {{8, 3}}, {}, dailyPoints, 4},
      {"eagle eye: none without the skill", 9, 1, {}, {63, 64, 65}, eagleEye, 0.0},
      {"eagle eye: at most 1", 13, 20, {{11, 3}}, {65}, eagleEye, 1.0},
      {"eagle eye: basic with 64", 9, 1, {{11, 1}}, {64}, eagleEye, 0.5},
      {"necromancy: none without the skill", 9, 1, {}, {54, 55, 56}, necromancy, 0.0},
      {"necromancy: basic with 55", 9, 1, {{12, 1}}, {55}, necromancy, 0.2},
      {"gold: estates advanced, specialist at level 4", 4, 4, {{13, 2}}, {}, gold, 300},
      {"gold: a gold specialist without the skill", 15, 1, {}, {}, gold, 350},
      {"scouting: none known", 9, 1, {}, {}, scouting, 5},
      {"scouting: basic with 52 and 53", 9, 1, {{3, 1}}, {52, 53}, scouting, 8},
      {"land: expert, specialist at level 20", 23, 20, {{2, 3}}, {}, land, 1.6},
      {"experience: advanced", 9, 1, {{21, 2}}, {}, [](const hero& h) { return h.GetExperienceFactor(); }, 1.1},
      {"offence: expert", 9, 1, {{22, 3}}, {}, [](const hero& h) { return h.GetOffenseFactor(); }, 0.3},
      {"armorer: basic", 9, 1, {{23, 1}}, {}, [](const hero& h) { return h.GetArmorerFactor(); }, 0.95},
      {"sorcery: advanced", 9, 1, {{25, 2}}, {}, [](const hero& h) { return h.GetSorceryFactor(); }, 1.1},
      {"first aid: expert", 9, 1, {{27, 3}}, {}, [](const hero& h) { return h.GetFirstAidFactor(); }, 4.0},
  };
  for (const Case& c : cases) {
    const hero& h = make(c.id, c.level, c.skills, c.artifacts);
    // The tolerance absorbs binary rounding of values such as 0.3, and is far too small to hide a
    // wrong whole number.
    EXPECT_NEAR(c.factor(h), c.expected, 1e-6) << c.name;
  }
}

// The maximum is ten points for each point of primarySkills[3], times the factor: 10 x 10 x 2.5 =
// 250.
TEST_F(SkillFactorTest, SpellPointsOfAnExpertSpecialist) {
  hero& h = make(26, 10, {{24, 3}});
  h.primarySkills[3] = 10;
  EXPECT_EQ(h.GetMaxSpellPoints(), 250);
}

// Whole-number factors truncate what extended precision gives.
TEST_F(SkillFactorTest, WholeNumbersAreTruncated) {
  // Estates basic for a level-3 specialist: 125 x 1.15 = 143.75.
  EXPECT_EQ(make(4, 3, {{13, 1}}).GetDailyGold(), 143);
  // Mysticism expert for a level-9 specialist: 4 x 1.45 = 5.8, + 1.
  EXPECT_EQ(make(41, 9, {{8, 3}}).GetDailySpellPointGain(), 6);
}

// The factor adds up the skill, the artifacts and the buildings of the towns that the hero's owner
// lists. Basic skill gives 0.1 and the first town 0.1, making 0.2; the second town's 0.2 makes
// 0.4. The towns are made once, then handed to the player in steps, so each rise can be traced to
// the towns just added.
TEST_F(SkillFactorTest, NecromancyCountsTheOwnersNecromancyTowns) {
  player& owner = g().players[2];
  owner.Reset();
  struct TownRow {
    int type;
    std::vector<int> buildings;
  } rows[] = {{4, {21}}, {4, {26}}, {3, {21, 26}}, {4, {}}, {4, {21, 26}}};
  // The town records are made in row order, and owner.towns below holds their indexes: entry 2,
  // for example, is the type 3 town that has both buildings.
  for (const TownRow& row : rows) {
    town& made = g().towns.emplace_back();
    made.type = static_cast<uint8_t>(row.type);
    for (int building : row.buildings) made.builtBuildings |= BuildingBit(building);
  }
  // A town of another player counts for nothing.
  town& foreign = g().towns.emplace_back();
  // This town has the right type and building but is not entered in the owner's list, so counting
  // from the whole town table would raise the results below.
  foreign.type = 4;
  foreign.builtBuildings |= BuildingBit(26);

  hero& h = make(9, 1, {{12, 1}});
  h.owner = 2;
  owner.towns[0] = 0;
  // The list and townCount have to be changed together, as the count says how many entries of the
  // list are in force.
  owner.townCount = 1;
  EXPECT_NEAR(h.GetNecromancyFactor(true), 0.2, 1e-6) << "building 21 adds 0.1";
  owner.towns[1] = 1;
  owner.towns[2] = 2;
  owner.towns[3] = 3;
  owner.townCount = 4;
  EXPECT_NEAR(h.GetNecromancyFactor(true), 0.4, 1e-6) << "building 26 adds 0.2; town type 3 and a bare town nothing";
  owner.towns[4] = 4;
  owner.townCount = 5;
  h.doll[0].id = 54;
  h.doll[1].id = 55;
  h.doll[2].id = 56;
  // The fifth town and the three artifacts add 0.6 to the 0.4 above. The sum is exactly 1.0, where
  // the limited and unlimited answers agree, so expert skill is needed next: it adds 0.2 more and
  // separates them, 1.2 against 1.0.
  EXPECT_NEAR(h.GetNecromancyFactor(false), 1.0, 1e-6);
  h.SetSecondarySkill(12, 3);
  EXPECT_NEAR(h.GetNecromancyFactor(false), 1.2, 1e-6);
  EXPECT_NEAR(h.GetNecromancyFactor(true), 1.0, 1e-6) << "the limit holds it to 1";
}

}  // namespace
