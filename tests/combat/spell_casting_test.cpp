// Casting combat spells in hidden battles of the kit's creatures and
// spells: which hexes each spell may be aimed at, the reflection by
// backlash, the hero's payment (once, for a resisted spell too, never for
// a cast the rules refuse), the creature's free cast, the enemy's
// channelling creatures and the ability spells a strike leaves pending.
#include "game/combat/combat_manager.h"
#include "game/combat/spell_aiming.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr int kCreature = 6;
constexpr int kChanneller = 43;
constexpr int kMagicBolt = 15;
constexpr int kChainLightning = 19;
constexpr int kDispel = 35;
constexpr int kBacklash = 36;
constexpr int kBless = 41;
constexpr int kSlow = 54;
constexpr int kFear = 57;
constexpr int kRemoveObstacle = 64;
constexpr int kPoison = 71;

// Sets up the battle by hand instead of opening one: side 0 is in control, and each side has a
// hero with a book, 100 spell points and no stacks until a test calls `put`.
class SpellCastingTest : public ::testing::Test {
 protected:
  SpellCastingTest() {
    savedPreferences_ = gPreferences;
    // One test overwrites the costs of Bless, so the whole spell table is copied here and put back
    // in the destructor.
    savedSpells_ = gSpellTraits;
    gPreferences.quickCombat = 1;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    EXPECT_TRUE(LoadSpellTraits());
    gGame = world.get();
    gCombatManager = battle.get();
    gPathFinder = &finder;
    battle->BuildNeighbourTable();
    battle->SetupHexGeometry();
    for (int side = 0; side < 2; ++side) {
      hero& h = heroes[side];
      std::snprintf(h.name, sizeof h.name, side == 0 ? "Arven" : "Brisa");
      h.id = side;
      h.doll[hero::kSpellBookSlot] = {0, -1};
      // Learns spells 10 to 69. The adventure spell 5 and the ability spell 71 stay out of the
      // book, which the refused casts below rely on.
      for (int spell = 10; spell < 70; ++spell) h.LearnSpell(spell);
      // Must follow the book and the spells, since the castable list is worked out from what the
      // hero has at this moment.
      h.RecomputeCastableSpells();
      h.spellPoints = 100;
      battle->heroes[side] = &h;
      battle->spellPower[side] = 2;
    }
    battle->controllingSide = 0;
  }
  ~SpellCastingTest() override {
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gGame = nullptr;
    gSpellTraits = savedSpells_;
    gPreferences = savedPreferences_;
  }

  // The side's next stack of the creature on the hex.
  combatStack& put(int side, int hex, int creature = kCreature, int count = 10) {
    const int index = battle->stackCount[side]++;
    combatStack& stack = battle->stacks[side][index];
    stack.SetupOnField(creature, count, battle->heroes[side], side, index, hex, index);
    battle->RemoveStackFromHexes(stack);
    battle->PlaceStackOnHexes(stack, hex);
    return stack;
  }

  // The hero's cast as the action carries it out.
  void heroCast(int spell, int hex, int second = -1) { battle->CastSpell(spell, hex, false, second, 0, 0); }

  testing_support::ScreenHarness screen;
  std::unique_ptr<game> world = std::make_unique<game>();
  std::unique_ptr<combatManager> battle = std::make_unique<combatManager>();
  pathFinder finder;
  hero heroes[2];

 private:
  preferences savedPreferences_;
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
};

TEST_F(SpellCastingTest, ValidTargetsOfEachKindOfSpell) {
  const combatStack& own = put(0, 35);
  const combatStack& enemy = put(1, 47);
  // A terrain obstacle, and one under a fire wall.
  battle->obstacles.resize(2);
  battle->hexes[60].obstacleIndex = 0;
  battle->hexes[62].obstacleIndex = 1;
  battle->hexes[62].features = kHexFireWall;
  struct Case {
    int spell, level, hex;
    bool valid;
  };
  // The edges of the field are -1 and 187, the first number past the last hex. Hex 61 lies between
  // the two obstacles and has none. The obstacle under the fire wall needs level 2, while the
  // plain one yields at level 0.
  const Case cases[] = {
      {kMagicBolt, 0, enemy.hex, true},   {kMagicBolt, 0, own.hex, false},    {kMagicBolt, 0, 50, false},
      {kMagicBolt, 0, -1, false},         {kMagicBolt, 0, 187, false},        {kBless, 0, own.hex, true},
      {kBless, 0, enemy.hex, false},      {kSlow, 1, enemy.hex, true},        {kSlow, 1, own.hex, false},
      {kRemoveObstacle, 0, 60, true},     {kRemoveObstacle, 0, 61, false},    {kRemoveObstacle, 1, 62, false},
      {kRemoveObstacle, 2, 62, true},     {kRemoveObstacle, 3, 62, true},     {10, 0, 50, true},
      {12, 0, 50, false},                 {13, 3, 50, false},                 {20, 0, 50, true},
      {20, 0, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("spell " + std::to_string(c.spell) + " level " + std::to_string(c.level) + " hex " +
                 std::to_string(c.hex));
    EXPECT_EQ(battle->IsValidSpellTarget(c.spell, c.level, c.hex, 0, true, false), c.valid);
  }
  EXPECT_TRUE(battle->HasValidSpellTarget(kMagicBolt, 0, 0, true, false));
  EXPECT_TRUE(battle->HasValidSpellTarget(kBless, 0, 1, true, false)) << "the defender's own stack";
}

TEST_F(SpellCastingTest, ChainLightningSkipsTheCastersOwnStacks) {
  put(0, 35);
  // The basic rule accepts a friendly stack for this spell. The exclusion is made by
  // `HasValidSpellTarget` and `IsAimableSpellHex`, so code that asks only the basic rule will not
  // get it.
  EXPECT_TRUE(battle->IsValidSpellTarget(kChainLightning, 0, 35, 0, true, false)) << "the spell itself would";
  EXPECT_FALSE(battle->HasValidSpellTarget(kChainLightning, 0, 0, true, false));
  EXPECT_FALSE(IsAimableSpellHex(*battle, kChainLightning, 0, 35, 0));
  put(1, 47);
  EXPECT_TRUE(battle->HasValidSpellTarget(kChainLightning, 0, 0, true, false));
  EXPECT_TRUE(IsAimableSpellHex(*battle, kChainLightning, 0, 47, 0));
}

TEST_F(SpellCastingTest, BacklashThrowsEverySpellButDispelBackAtALivingOwnStack) {
  // The dead stack takes index 0, ahead of the living ones. A reflection that picked among all
  // slots would sooner or later choose its hex, 20, in the twenty seeds.
  combatStack& dead = put(0, 20);
  dead.count = 0;
  dead.creature.flags |= kStackDead;
  battle->RemoveStackFromHexes(dead);
  const combatStack& first = put(0, 35);
  const combatStack& second = put(0, 69);
  combatStack& enemy = put(1, 47);
  enemy.ApplySpell(kBacklash, 3, 1, nullptr);
  // Set so high that the spell is thrown back in each of the twenty seeds, leaving only the choice
  // of stack to chance.
  enemy.backlashValue = 100;
  for (int seed = 1; seed <= 20; ++seed) {
    SeedRandom(seed);
    battle->action.Set(kActionHeroSpell, kSlow, enemy.hex, -1);
    battle->ReflectChosenSpell(kSlow);
    EXPECT_TRUE(battle->action.c == first.hex || battle->action.c == second.hex) << battle->action.c;
    // The action is set afresh before each call, so the target left by the reflected Slow cannot
    // pass for a result of Dispel.
    battle->action.Set(kActionHeroSpell, kDispel, enemy.hex, -1);
    const uint64_t draws = RandomDrawCount();
    battle->ReflectChosenSpell(kDispel);
    EXPECT_EQ(battle->action.c, -1);
    EXPECT_EQ(RandomDrawCount(), draws) << "dispel rolls nothing";
  }
  // Without a living stack of its own the spell goes where it was aimed.
  for (int index = 1; index < 3; ++index) {
    combatStack& stack = battle->stacks[0][index];
    stack.count = 0;
    stack.creature.flags |= kStackDead;
    battle->RemoveStackFromHexes(stack);
  }
  battle->action.Set(kActionHeroSpell, kSlow, enemy.hex, -1);
  battle->ReflectChosenSpell(kSlow);
  EXPECT_EQ(battle->action.c, -1);
}

TEST_F(SpellCastingTest, AHeroPaysOnceARound) {
  combatStack& own = put(0, 35);
  const int cost = heroes[0].GetSpellCost(kBless, nullptr, false);
  // With a cost of 0 the checks on spell points below would prove nothing.
  ASSERT_GT(cost, 0);
  heroCast(kBless, own.hex);
  EXPECT_TRUE(own.HasSpell(kBless));
  EXPECT_EQ(heroes[0].spellPoints, 100 - cost);
  EXPECT_EQ(battle->heroCastThisRound[0], 1);
  // Bless is taken off first, so that its absence afterwards shows that the second cast did
  // nothing.
  own.RemoveSpell(kBless);
  heroCast(kBless, own.hex);
  EXPECT_FALSE(own.HasSpell(kBless)) << "a second cast in the round";
  EXPECT_EQ(heroes[0].spellPoints, 100 - cost);
}

TEST_F(SpellCastingTest, ARefusedCastCostsNothing) {
  combatStack& own = put(0, 35);
  const combatStack& enemy = put(1, 47);
  struct Case {
    std::string name;
    std::function<void()> setUp;
    int spell, hex, second;
  };
  const Case cases[] = {
      {"an adventure spell", [] {}, 5, 35, -1},
      {"a creature's ability", [] {}, kPoison, 47, -1},
      {"a spell the hero cannot cast", [this] { heroes[0].castable[kBless] = 0; }, kBless, 35, -1},
      {"too few spell points", [this] { heroes[0].spellPoints = 1; }, kBless, 35, -1},
      {"a cast already this round", [this] { battle->heroCastThisRound[0] = 1; }, kBless, 35, -1},
      {"a single-target spell at an empty hex", [] {}, kBless, 50, -1},
      {"a single-target spell at no hex", [] {}, kBless, -1, -1},
      {"a friendly spell on the enemy", [] {}, kBless, 47, -1},
      {"a second hex without backlash", [] {}, kSlow, 47, 35},
      {"a mass spell with a second hex", [this] { battle->magicGround = 1; }, kBless, -1, 35},
      {"fear", [] {}, kFear, 47, -1},
      {"no spell book", [this] { heroes[0].doll[hero::kSpellBookSlot] = {}; }, kBless, 35, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a hero who could cast, and `setUp` then spoils one thing. The rebuild
    // needs the book back in its slot first, and must precede `setUp`, or it would undo the case
    // that strikes Bless from the list.
    heroes[0].doll[hero::kSpellBookSlot] = {0, -1};
    heroes[0].RecomputeCastableSpells();
    heroes[0].spellPoints = 100;
    battle->heroCastThisRound[0] = 0;
    battle->magicGround = 0;
    c.setUp();
    // Read after `setUp`, because some cases change these values themselves: one leaves a single
    // spell point, another marks the round's cast as used.
    const int points = heroes[0].spellPoints;
    const int castBefore = battle->heroCastThisRound[0];
    heroCast(c.spell, c.hex, c.second);
    EXPECT_EQ(heroes[0].spellPoints, points);
    EXPECT_EQ(battle->heroCastThisRound[0], castBefore);
    EXPECT_FALSE(own.HasSpell(kBless));
    EXPECT_FALSE(enemy.HasSpell(kSlow));
  }
}

TEST_F(SpellCastingTest, AResistedSpellIsPaidForAndDoesNothing) {
  // A creature that shakes off some spells.
  int resistant = -1;
  for (int creature = 0; creature < kCreatureCount && resistant < 0; ++creature) {
    const float factor = GetCreatureSpellFactor(kSlow, creature, &heroes[0], nullptr);
    // Strictly between 0 and 1: at 0 the spell could never take hold and at 1 it could never be
    // resisted, while the test needs both outcomes.
    if (factor > 0 && factor < 1) resistant = creature;
  }
  ASSERT_GE(resistant, 0) << "the kit has a creature that resists spells";
  const combatStack& enemy = put(1, 47, resistant);
  const int cost = heroes[0].GetSpellCost(kSlow, nullptr, false);
  int resisted = 0;
  int tookHold = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    battle->heroCastThisRound[0] = 0;
    heroes[0].spellPoints = 100;
    // Goes through the battle because `enemy` is a const reference; it is the same stack, the
    // first one put on side 1.
    battle->stacks[1][0].RemoveSpell(kSlow);
    heroCast(kSlow, enemy.hex);
    EXPECT_EQ(heroes[0].spellPoints, 100 - cost);
    EXPECT_EQ(battle->heroCastThisRound[0], 1);
    // The conditional yields one of the two counters itself, so the increment acts on it directly.
    ++(enemy.HasSpell(kSlow) ? tookHold : resisted);
  }
  EXPECT_GT(resisted, 0);
  EXPECT_GT(tookHold, 0);
}

TEST_F(SpellCastingTest, ACreatureCastsFreeWithoutARoll) {
  combatStack& own = put(0, 35);
  const uint64_t draws = RandomDrawCount();
  // Level 2 and duration 6 are taken from the arguments and not from a hero, as the checks on the
  // stack show.
  battle->CastSpell(kBless, own.hex, true, -1, 2, 6);
  EXPECT_TRUE(own.HasSpell(kBless));
  EXPECT_EQ(own.spellDuration[kBless], 6);
  EXPECT_EQ(own.spellLevel[kBless], 2);
  EXPECT_EQ(RandomDrawCount(), draws);
  EXPECT_EQ(heroes[0].spellPoints, 100);
  EXPECT_EQ(battle->heroCastThisRound[0], 0);
}

TEST_F(SpellCastingTest, TheEnemysChannellersGainAFifthOfTheCost) {
  combatStack& own = put(0, 35);
  combatStack& ownChanneller = put(0, 69, kChanneller, 4);
  combatStack& channellerA = put(1, 47, kChanneller, 1);
  put(1, 81, kChanneller, 2);
  struct Case {
    int cost, gain;
  };
  // The gain is the cost divided by 5, rounded down: 4 gives 0 and 24 gives 4. Two enemy stacks
  // with three channellers still bring it only once, and the caster's own four bring nothing.
  for (const Case c : {Case{4, 0}, Case{5, 1}, Case{9, 1}, Case{10, 2}, Case{24, 4}}) {
    SCOPED_TRACE("cost " + std::to_string(c.cost));
    // Sets every entry of the cost array, so the price is the same whatever the hero's level in
    // the school.
    for (int& cost : gSpellTraits[kBless].cost) cost = c.cost;
    battle->heroCastThisRound[0] = 0;
    heroes[0].spellPoints = 100;
    heroes[1].spellPoints = 7;
    own.RemoveSpell(kBless);
    heroCast(kBless, own.hex);
    EXPECT_EQ(heroes[0].spellPoints, 100 - c.cost);
    EXPECT_EQ(heroes[1].spellPoints, 7 + c.gain);
  }
  // Only the stacks the enemy controls channel: not its hypnotized one,
  // but the caster's under the enemy's hypnosis.
  for (int& cost : gSpellTraits[kBless].cost) cost = 10;
  auto gainWith = [&] {
    battle->heroCastThisRound[0] = 0;
    heroes[0].spellPoints = 100;
    heroes[1].spellPoints = 0;
    own.RemoveSpell(kBless);
    heroCast(kBless, own.hex);
    return static_cast<int>(heroes[1].spellPoints);
  };
  // Empties the enemy's second channelling stack, so that the hypnotized `channellerA` is the only
  // one left on side 1.
  battle->stacks[1][1].count = 0;
  channellerA.ApplySpell(kSpellHypnotize, 3, 1, nullptr);
  EXPECT_EQ(gainWith(), 0);
  // `channellerA` is still hypnotized, so the 2 points, a fifth of 10, can only come from the
  // caster's own stack.
  ownChanneller.ApplySpell(kSpellHypnotize, 3, 1, nullptr);
  EXPECT_EQ(gainWith(), 2);
  // The points saturate instead of wrapping.
  battle->heroCastThisRound[0] = 0;
  heroes[0].spellPoints = 100;
  // The cost is still 10, so the sum would be 32766 + 2 = 32768, one more than a signed 16-bit
  // number holds.
  heroes[1].spellPoints = 32766;
  own.RemoveSpell(kBless);
  heroCast(kBless, own.hex);
  EXPECT_EQ(heroes[1].spellPoints, 32767);
}

TEST_F(SpellCastingTest, AStrikesPendingAbilitySpellIsCastOnItsStack) {
  combatStack& poisoned = put(1, 47);
  combatStack& slain = put(1, 81);
  put(0, 35);
  poisoned.pendingAbilitySpell = kPoison;
  slain.pendingAbilitySpell = kPoison;
  // This is a stack's state between the fatal blow and its settling: no creatures left and the
  // death noted, but `kStackDead` not yet set.
  slain.count = 0;
  slain.diedNow = 1;
  battle->PlayReactions(-1, true);
  EXPECT_TRUE(poisoned.HasSpell(kPoison));
  EXPECT_EQ(poisoned.spellDuration[kPoison], 3);
  EXPECT_EQ(poisoned.pendingAbilitySpell, -1);
  EXPECT_FALSE(slain.HasSpell(kPoison));
  // The pending spell is cleared even when it is not cast, so it cannot be carried into a later
  // exchange.
  EXPECT_EQ(slain.pendingAbilitySpell, -1);
  EXPECT_TRUE(slain.TestFlags(kStackDead)) << "the exchange's deaths are settled after the casts";
  // An ability spell is free: the hero of the striking side keeps all his points.
  EXPECT_EQ(heroes[0].spellPoints, 100);
}

}  // namespace
