// The army operations that read the creature table: value, the strongest-
// first transfer, factions, undead and the common native terrain.
#include "game/heroes/creature_table.h"
#include "game/state/army_group.h"
#include "game/town/town_record.h"
#include "tests/heroes/heroes_fixture.h"
#include "tests/state/army_fixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace army_testing;
using namespace heroes_testing;

namespace {

// Checks what army operations answer from the creature table. The value and transfer tests first
// write their own values into the global table with setValue, then build armies from pairs of
// creature and count. The faction, undead and terrain tests take the table and the town terrains
// as they stand. Expected results follow slot order, and a pair with creature -1 makes an empty
// slot.
class ArmyRulesTest : public HeroGameTest {
 protected:
  // The table keeps 16-bit values, so a value must lie within -32768 to 32767; 40000 would be
  // stored as -25536.
  void setValue(int creature, int value) { gCreatureTraits[static_cast<size_t>(creature)].aiValue = static_cast<int16_t>(value); }
};

// 2 * 30000 + 3 * 7 gives 60021. Two stacks of 2000000000 at 30000 each come to far more than 32
// bits hold, so the sum has to be made wider and then held at the int32_t limits, at both ends.
TEST_F(ArmyRulesTest, ValueIsSummedWideAndStopsAtTheLimits) {
  setValue(0, 30000);
  setValue(1, 7);
  setValue(2, -30000);
  EXPECT_EQ(army({{1, 3}, {0, 2}}).GetAIValue(), 60021);
  EXPECT_EQ(army({{1, 3}, {200, 5}, {-7, 5}}).GetAIValue(), 21) << "creatures outside the table are worth nothing";
  const int32_t many = 2000000000;
  EXPECT_EQ(army({{0, many}, {0, many}}).GetAIValue(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(army({{2, many}}).GetAIValue(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(armyGroup().GetAIValue(), 0);
}

// With seven full slots a stack can only come in by exchange. Creature 2 is the weakest, by
// creature or by stack, so 20 takes its slot and 2 goes to the slot 20 left. Creature 21 then
// beats nothing in the army, which ends the transfer instead of swapping the same stacks back and
// forth.
TEST_F(ArmyRulesTest, TakeStrongestFromSwapsOutTheWeakestAndEnds) {
  for (int creature : {0, 1, 3, 4, 5, 6, 20, 21}) setValue(creature, 10);
  setValue(2, 1);
  armyGroup mine = army({{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}});
  armyGroup theirs = army({{20, 5}, {21, 1}});
  mine.TakeStrongestFrom(theirs);
  EXPECT_EQ(stacksOf(mine), (std::vector<std::pair<int, int>>{{0, 10}, {1, 10}, {20, 5}, {3, 10}, {4, 10}, {5, 10}, {6, 10}}));
  EXPECT_EQ(stacksOf(theirs), (std::vector<std::pair<int, int>>{{2, 10}, {21, 1}}));
}

// Creature 0 is already in the army, so its 2 join the 1 there and take no new slot.
TEST_F(ArmyRulesTest, TakeStrongestFromAddsWhileThereIsRoom) {
  setValue(0, 10);
  setValue(5, 10);
  setValue(8, 10);
  armyGroup mine = army({{0, 1}});
  armyGroup theirs = army({{6, 0}, {5, 3}, {0, 2}, {8, 3}});
  mine.TakeStrongestFrom(theirs);
  // 5 and 8 tie; the lower slot goes first.
  EXPECT_EQ(stacksOf(mine), (std::vector<std::pair<int, int>>{{0, 3}, {5, 3}, {8, 3}}));
  EXPECT_EQ(stacksOf(theirs), (std::vector<std::pair<int, int>>{{6, 0}})) << "a stack worth nothing stays";
}

// The seven stacks make three factions: town 0 with creatures 0 and 1, town 1 with 14, and the
// neutrals 112 and 113 together. Counter 0 belongs to the neutrals and town t has counter t + 1,
// hence 2, 2, 1, 0. War machine 118 and the unknown 500 add to none.
TEST_F(ArmyRulesTest, FactionsCountNeutralsAsOneAndWarMachinesAsNone) {
  uint8_t counters[armyGroup::kFactionCounters];
  const armyGroup mixed = army({{0, 1}, {1, 1}, {14, 1}, {112, 1}, {113, 1}, {118, 1}, {500, 1}});
  EXPECT_EQ(mixed.CountFactions(counters), 3);
  EXPECT_EQ(std::vector<int>(counters, counters + 4), (std::vector<int>{2, 2, 1, 0}));
  EXPECT_EQ(mixed.GetFactionMoraleBonus(), -1);
  EXPECT_EQ(army({{118, 1}, {121, 1}}).CountFactions(), 0);
  // Both bonuses checked here equal 2 less the number of factions: 2 - 3 = -1 and 2 - 0 = 2.
  EXPECT_EQ(army({{118, 1}, {121, 1}}).GetFactionMoraleBonus(), 2);
  EXPECT_EQ(army({{110, 1}}).CountFactions(), 1);
}

// An empty slot between stacks doesn't count against an all-undead army, and a creature outside
// the table isn't undead. An army without stacks is all undead but has none.
TEST_F(ArmyRulesTest, Undead) {
  struct Case {
    armyGroup troops;
    bool all;
    bool some;
  } cases[] = {
      {army({{56, 1}, {-1, 0}, {58, 3}}), true, true},
      {army({{56, 1}, {0, 3}}), false, true},
      {army({{0, 3}}), false, false},
      {army({{999, 3}}), false, false},
      {armyGroup(), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.troops.IsAllUndead(), c.all) << c.troops.type[0];
    EXPECT_EQ(c.troops.HasUndead(), c.some) << c.troops.type[0];
  }
}

// The answer depends on slot order: a neutral before the first town creature is passed over, while
// a neutral or war machine after it gives -1, the answer for no common terrain.
TEST_F(ArmyRulesTest, CommonNativeTerrain) {
  const int town0 = gTownNativeTerrain[0];
  struct Case {
    const char* what;
    armyGroup troops;
    int terrain;
  } cases[] = {
      {"neutral, then town 0", army({{112, 1}, {0, 1}}), town0},
      {"town 0, then neutral", army({{0, 1}, {112, 1}}), -1},
      {"town 0, then a war machine", army({{0, 1}, {119, 1}}), -1},
      {"towns 0 and 1 share their terrain", army({{-1, 0}, {1, 1}, {15, 1}}), gTownNativeTerrain[1]},
      {"towns 0 and 2 differ", army({{0, 1}, {28, 1}}), -1},
      {"only neutrals", army({{112, 1}, {113, 1}}), -1},
      {"empty", armyGroup(), -1},
      {"town 7", army({{110, 1}}), gTownNativeTerrain[7]},
  };
  for (const Case& c : cases) EXPECT_EQ(c.troops.GetCommonNativeTerrain(), c.terrain) << c.what;
  // The other expectations are read from the terrain table itself; this one ties it to a fixed
  // number.
  EXPECT_EQ(town0, 2);
}

}  // namespace
