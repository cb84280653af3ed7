// The hero's spell rules: the school level and school, the cost against
// an enemy army, damage and the spell specialty, spending points, and the
// boat and Visions queries of the adventure spells.
#include "game/heroes/hero_record.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "tests/heroes/heroes_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace heroes_testing;

namespace {

class HeroSpellTest : public HeroGameTest {
 protected:
  // Levels are written straight into skillLevel, so the skill list and skillCount stay those of a
  // new hero. That is enough for the spell rules, which are tested by level, but
  // GetSkillAtPosition should not be relied on for these heroes.
  hero& make(int id, std::vector<std::pair<int, int>> skills) {
    hero& h = g().heroes[id];
    h = hero();
    h.id = id;
    for (auto [skill, level] : skills) h.skillLevel[skill] = static_cast<int8_t>(level);
    return h;
  }
  // The defaults describe an empty boat in use with no hero attached. The index is the record's
  // place in the boat table and is kept in one byte; the largest table built here has 64 entries.
  boat& addBoat(int x, int y, int owner, bool inUse = true, int aboard = 0, int heroId = -1) {
    boat& b = g().boats.emplace_back();
    b.inUse = inUse;
    b.index = static_cast<uint8_t>(g().boats.size() - 1);
    b.owner = static_cast<uint8_t>(owner);
    b.aboard = static_cast<uint8_t>(aboard);
    b.hero = heroId;
    b.placement.x = static_cast<int16_t>(x);
    b.placement.y = static_cast<int16_t>(y);
    b.placement.level = 0;
    return b;
  }
};

// Skills 15, 14, 16 and 17 belong to school bits 1, 2, 4 and 8. A spell in several schools is cast
// at the best of their levels: spell 20 has bits 2 and 8, the hero knows 14 at 1 and 17 at 2, so
// the level is 2.
TEST_F(HeroSpellTest, SchoolLevelAndBestSchool) {
  gSpellTraits[20].schools = kSchoolBit2 | kSchoolBit8;
  hero& h = make(0, {{14, 1}, {17, 2}});
  EXPECT_EQ(h.GetSpellLevel(20, false), 2);
  EXPECT_EQ(h.GetSpellLevel(20, true), 3) << "forced by special ground";
  EXPECT_EQ(h.GetBestSchoolLevel(kSchoolBit1 | kSchoolBit4, false), 0) << "no school skill known";
  EXPECT_EQ(h.GetSpellLevel(80, false), 0) << "an id outside the table";
  struct Case {
    std::vector<std::pair<int, int>> skills;
    uint32_t mask;
    uint32_t expected;
  };
  const Case cases[] = {
      {{}, 15, kSchoolBit1},                                    // all equal: the first tested
      {{{14, 1}}, 15, kSchoolBit2},                             // bit 2 better
      {{{17, 2}, {16, 2}}, 15, kSchoolBit8},                    // 8 is tested before 4 and keeps a tie
      {{{16, 3}, {17, 2}}, 15, kSchoolBit4},                    // 4 only when strictly better
      {{{15, 1}, {14, 1}}, kSchoolBit2 | kSchoolBit1, kSchoolBit1},
      {{{15, 3}}, kSchoolBit4 | kSchoolBit8, kSchoolBit8},      // bits outside the mask count nothing
  };
  // All cases reuse hero 1, which make clears each time, so no skill carries over from the case
  // before.
  for (const Case& c : cases) EXPECT_EQ(make(1, c.skills).GetBestSchool(c.mask), c.expected) << c.mask;
}

// The hero knows no school, so the price comes from cost[0]. Creature 20 on the enemy side adds 2
// and creature 34 in the hero's own army takes 2 off: 5 becomes 3 against the plain army, and with
// both present the changes cancel out to 5. A price of 1 less 2 is held to 1.
TEST_F(HeroSpellTest, CostAgainstAnEnemyArmy) {
  gSpellTraits[30].cost[0] = 1;
  gSpellTraits[31].cost[0] = 5;
  hero& h = make(0, {});
  armyGroup plain;
  plain.type[0] = 5;
  plain.count[0] = 3;
  armyGroup with20 = plain;
  with20.type[1] = 20;
  with20.count[1] = 1;
  EXPECT_EQ(h.GetSpellCost(30, nullptr, false), 1);
  EXPECT_EQ(h.GetSpellCost(30, &with20, false), 3);
  h.army.type[0] = 34;
  h.army.count[0] = 1;
  EXPECT_EQ(h.GetSpellCost(30, &plain, false), 1) << "never below 1";
  EXPECT_EQ(h.GetSpellCost(31, &plain, false), 3);
  EXPECT_EQ(h.GetSpellCost(31, nullptr, false), 5) << "own creatures count only with an enemy army";
  EXPECT_EQ(h.GetSpellCost(31, &with20, false), 5);
}

// Artifact 79 adds half to a spell of school bit 1, taking 10 to 15, and sorcery at level 2 brings
// that to 16 as a whole number. The rest checks when a bonus must stay away: wrong school,
// artifact not worn, other spell, level out of range.
TEST_F(HeroSpellTest, DamageWithArtifactSorceryAndSpecialty) {
  gSpellTraits[40].schools = kSchoolBit1;
  hero& h = make(0, {});
  h.doll[0].id = 79;
  h.skillLevel[25] = 2;  // sorcery factor 1.1
  EXPECT_EQ(h.GetSpellDamage(40, 10, -1), 16);
  h.skillLevel[25] = 0;
  EXPECT_EQ(h.GetSpellDamage(40, 10, -1), 15);
  h.doll[0].id = 80;
  EXPECT_EQ(h.GetSpellDamage(40, 10, -1), 10) << "another school's artifact";
  // This must succeed for the next check to mean anything, hence ASSERT: with an empty backpack
  // the damage would be 10 as well.
  ASSERT_TRUE(h.AddToBackpack(artifactEntry{79, -1}, -1));
  EXPECT_EQ(h.GetSpellDamage(40, 10, -1), 10) << "the school's artifact carried, not worn";

  // One level-10 hero serves for the different spells, because the subject of its specialty row is
  // rewritten before each new spell. The bonus is an amount to add, not the new total, and it is
  // not simply a share of the base: spell 51 gives 2 on a base of 1.
  hero& specialist = make(5, {});
  specialist.level = 10;
  gHeroSpecialties[5].kind = kSpecialtySpell;
  gHeroSpecialties[5].subject = 18;
  EXPECT_EQ(specialist.GetSpellSpecialtyBonus(18, 1, 20), 3);
  EXPECT_EQ(specialist.GetSpellSpecialtyBonus(17, 1, 20), 0) << "another spell";
  EXPECT_EQ(specialist.GetSpellSpecialtyBonus(18, 7, 20), 0) << "a level outside 0-6";
  EXPECT_EQ(specialist.GetSpellSpecialtyBonus(18, -1, 20), 0);
  gHeroSpecialties[5].subject = 43;
  EXPECT_EQ(specialist.GetSpellSpecialtyBonus(43, 2, 20), 2);
  gHeroSpecialties[5].subject = 55;
  EXPECT_EQ(specialist.GetSpellSpecialtyBonus(55, 0, 20), 4);
  gHeroSpecialties[5].subject = 51;
  EXPECT_EQ(specialist.GetSpellSpecialtyBonus(51, 0, 1), 2);
}

// Points stop at 0: 7 less 3 leaves 4, and asking for 10 then takes those 4. The redraw of the
// hero list is logged only once the current player is both human and playing here.
TEST_F(HeroSpellTest, SpendingMoreThanTheHeroHasLeavesNothing) {
  hero& h = make(0, {});
  h.spellPoints = 7;
  h.SpendSpellPoints(3);
  EXPECT_EQ(h.spellPoints, 4);
  EXPECT_TRUE(gSeamLog.calls.empty()) << "no local human plays";
  player human;
  human.human = 1;
  human.playsHere = 1;
  gTurn.currentPlayer = &human;
  h.SpendSpellPoints(10);
  EXPECT_EQ(h.spellPoints, 0);
  EXPECT_EQ(gSeamLog.calls, std::vector<std::string>{"hero list"});
  // The player is a local variable, so the global pointer has to be cleared before the test ends
  // or it would point to a dead object.
  gTurn.currentPlayer = nullptr;
}

// A boat qualifies by being in use, empty, and owned by the player whose turn it is or by 255.
// Boats 2, 3 and 4 are all nearer than the expected one and each breaks one of these conditions,
// so dropping a check changes the answer. A boat that carries the hero's id goes before distance
// and owner alike.
TEST_F(HeroSpellTest, NearestBoatPrefersTheHerosOwnThenTheNearest) {
  hero& h = make(3, {});
  h.placement.x = 10;
  h.placement.y = 10;
  h.placement.level = 0;
  gTurn.currentPlayerIndex = 2;
  addBoat(12, 10, 255);             // 0: distance 2
  addBoat(10, 8, 2);                // 1: distance 2, later wins the tie
  addBoat(10, 11, 4);               // 2: another player's
  addBoat(11, 10, 255, false);      // 3: not in use
  addBoat(10, 10, 2, true, 1, 7);   // 4: someone aboard
  EXPECT_EQ(h.FindNearestBoat(), &g().boats[1]);
  addBoat(40, 40, 4, true, 0, 3);   // 5: the hero's own, far and another owner's
  EXPECT_EQ(h.FindNearestBoat(), &g().boats[5]);
}

// The spell must be castable and affordable, and then there must be a boat to bring or, from level
// 2 of the school, room for a new one. Room means fewer than 64 records or one not in use. Each
// check below changes one of these conditions.
TEST_F(HeroSpellTest, SummonBoatAsksWithoutTakingARecord) {
  gSpellTraits[0].schools = kSchoolBit2;
  for (int& cost : gSpellTraits[0].cost) cost = 5;
  hero& h = make(0, {{14, 2}});
  h.spellPoints = 5;
  EXPECT_FALSE(h.CanSummonBoat()) << "spell 0 not castable";
  h.castable[0] = 1;
  EXPECT_TRUE(h.CanSummonBoat()) << "no boats at all: room for one";
  // These boats have someone aboard and another owner, so none of them can be brought; they only
  // take up room.
  for (int i = 0; i < 63; ++i) addBoat(0, 0, 4, true, 1, 1);
  EXPECT_TRUE(h.CanSummonBoat()) << "63 in use: room for one more";
  EXPECT_EQ(g().boats.size(), 63u);
  addBoat(0, 0, 4, true, 1, 1);
  EXPECT_FALSE(h.CanSummonBoat()) << "64 in use";
  EXPECT_EQ(g().boats.size(), 64u) << "the query added no record";
  g().boats[7].inUse = 0;
  EXPECT_TRUE(h.CanSummonBoat()) << "a free record";
  // Ten records leave plenty of room, and record 7 is still free, yet at level 1 neither helps
  // until boat 2 is emptied and given owner 255.
  g().boats.resize(10);
  h.skillLevel[14] = 1;
  EXPECT_FALSE(h.CanSummonBoat()) << "at basic level only an existing boat comes";
  g().boats[2].aboard = 0;
  g().boats[2].owner = 255;
  EXPECT_TRUE(h.CanSummonBoat());
  h.spellPoints = 4;
  EXPECT_FALSE(h.CanSummonBoat()) << "too few spell points";
}

// The range is effect at the school level times primarySkills[2], which counts as at least 1, and
// the result is at least 3. A place is inside when its squared distance is strictly less than the
// squared range, so each pair of checks takes the last square inside and the first one outside:
// with power 4 and effect 2 the range is 8, and 7 squares away is in while 8 is out.
TEST_F(HeroSpellTest, VisionsRangeByPowerAndLevel) {
  gSpellTraits[2].schools = kSchoolBit2;
  gSpellTraits[2].effect[0] = 1;
  gSpellTraits[2].effect[2] = 2;
  hero& h = make(0, {});
  h.placement.x = 20;
  h.placement.y = 20;
  h.placement.level = 0;
  h.primarySkills[2] = 0;  // held to 1: range 1, at least 3
  EXPECT_TRUE(h.IsWithinVisionsRange(mapPoint::Pack(22, 22, 0)));  // 8 < 9
  EXPECT_FALSE(h.IsWithinVisionsRange(mapPoint::Pack(23, 20, 0)));
  h.primarySkills[2] = 4;  // range 4
  EXPECT_TRUE(h.IsWithinVisionsRange(mapPoint::Pack(23, 20, 0)));
  EXPECT_FALSE(h.IsWithinVisionsRange(mapPoint::Pack(24, 20, 0)));
  EXPECT_FALSE(h.IsWithinVisionsRange(mapPoint::Pack(21, 20, 1))) << "another map level";
  h.skillLevel[14] = 2;  // range 8
  EXPECT_TRUE(h.IsWithinVisionsRange(mapPoint::Pack(27, 20, 0)));
  EXPECT_FALSE(h.IsWithinVisionsRange(mapPoint::Pack(28, 20, 0)));
}

}  // namespace
