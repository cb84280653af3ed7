// The damage spells: the damage formula with the creature rules and the
// protections, the spell areas in axial steps (with and without their
// centre, two-hex stacks, berserk's reach), the area, field-wide and
// single-target casts, and chain lightning's jumps, own-stack flag, ties
// and rolls; shown, the log's lines of a changed damage and the kit's
// missiles, sound and texts.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/combat_window.h"
#include "game/combat/spells/damage_spells.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/resources/bitmap16.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/ui/window_manager.h"
#include "tests/combat/bare_battle.h"
#include "tests/combat/shown_battle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

int at(int column, int row) { return HexFromColumnRow(column, row); }

constexpr int kSpellChain = 19;
constexpr int kHugeHitPoints = 1000000;

class DamageSpellTest : public ::testing::Test {
 protected:
  DamageSpellTest() {
    savedSpells_ = gSpellTraits;
    savedCreatures_ = gCreatureTraits;
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 1;
    battle.BuildNeighbourTable();
    for (int spell = 0; spell < kSpellTraitCount; ++spell) {
      spellTraits& traits = gSpellTraits[static_cast<size_t>(spell)];
      traits.level = 1;
      traits.power = 10;
      const int effects[kSpellSchoolLevels] = {5, 10, 160, 400};
      std::copy(std::begin(effects), std::end(effects), traits.effect);
    }
    battle.controllingSide = 0;
  }
  ~DamageSpellTest() override {
    gSpellTraits = savedSpells_;
    gCreatureTraits = savedCreatures_;
    gPreferences = savedPreferences_;
  }

  // A living stack of creature 1 that no spell here can kill: every
  // damage it takes stays on its top creature.
  combatStack& put(int side, int index, int hex, uint32_t flags = kStackLiving) {
    combatStack& stack = bare.place(side, index, hex, 5, flags, side == 0);
    stack.count = stack.initialCount = 10;
    stack.creature.hitPoints = stack.baseHitPoints = kHugeHitPoints;
    stack.damageOnTop = 0;
    gCreatureTraits[1].flags = kStackLiving;
    return stack;
  }
  std::vector<combatStack*> marked() {
    std::vector<combatStack*> found;
    for (int side = 0; side < kCombatSides; ++side) {
      for (int index = 0; index < kCreatureStacksPerSide; ++index) {
        if (battle.spellMarks[side][index]) found.push_back(&battle.stacks[side][index]);
      }
    }
    return found;
  }
  static std::set<combatStack*> asSet(const std::vector<combatStack*>& list) { return {list.begin(), list.end()}; }

  testing_support::bareBattle bare;
  combatManager& battle = bare.manager();

 private:
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
  preferences savedPreferences_;
};

// --- Damage ---

TEST_F(DamageSpellTest, DamageIsPowerTimesTheFactorPlusTheLevelsValue) {
  struct Case {
    int power, level, creature, expected;
  };
  // 10 a point of power plus 5, 10, 160 or 400 by level; creature 32
  // takes half, 116 fifteen in a hundred.
  const Case cases[] = {{0, 0, -1, 5},  {3, 1, -1, 40},  {3, 2, -1, 190}, {7, 3, -1, 470},
                        {3, 2, 32, 95}, {3, 2, 116, 28}, {3, 2, 1, 190}};
  combatStack& target = put(1, 0, at(8, 5));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.power) + " at level " + std::to_string(c.level));
    target.creatureType = c.creature;
    EXPECT_EQ(battle.GetSpellDamage(15, c.power, c.level, nullptr, nullptr, c.creature < 0 ? nullptr : &target, false),
              c.expected);
  }
  // A power past the int range holds the damage at its limit; a spell
  // outside the table does none.
  EXPECT_EQ(battle.GetSpellDamage(15, 300000000, 3, nullptr, nullptr, nullptr, false), INT_MAX);
  EXPECT_EQ(battle.GetSpellDamage(80, 3, 2, nullptr, nullptr, nullptr, false), 0);
  EXPECT_EQ(battle.GetSpellDamage(-1, 3, 2, nullptr, nullptr, nullptr, false), 0);
}

TEST_F(DamageSpellTest, ProtectionsComeAfterTheCreatureRulesInTheirOrder) {
  struct Case {
    const char* what;
    uint32_t schools;
    int creature;
    std::vector<std::pair<int, int>> protections;  // spell, percent kept
    int damage, expected;
  };
  // Spell 22 is doubled on creature 115: 7 doubled and then halved is 7;
  // halved first it would be 6.
  const Case cases[] = {
      {"fire at 50", kSchoolBit2, 1, {{31, 50}}, 100, 50},
      {"fire at 50 after the double", kSchoolBit2, 115, {{31, 50}}, 7, 7},
      {"water spares fire's", kSchoolBit4, 1, {{31, 50}}, 100, 100},
      {"earth before fire", kSchoolBit2 | kSchoolBit8, 1, {{31, 50}, {33, 25}}, 100, 25},
      {"air before fire", kSchoolBit1 | kSchoolBit2, 1, {{31, 50}, {30, 80}}, 100, 80},
      {"fire before water", kSchoolBit2 | kSchoolBit4, 1, {{32, 30}, {31, 50}}, 100, 50},
      {"water at 30", kSchoolBit4, 1, {{32, 30}}, 100, 30},
      {"truncated", kSchoolBit1, 1, {{30, 50}}, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combatStack& target = put(1, 0, at(8, 5));
    target.creatureType = c.creature;
    gSpellTraits[22].schools = c.schools;
    for (const auto& [spell, percent] : c.protections) {
      gSpellTraits[static_cast<size_t>(spell)].effect[0] = percent;
      target.ApplySpell(spell, 3, 0, nullptr);
    }
    EXPECT_EQ(battle.AdjustSpellDamage(c.damage, 22, nullptr, nullptr, &target, false), c.expected);
    EXPECT_EQ(battle.AdjustSpellDamage(c.damage, 22, nullptr, nullptr, nullptr, false), c.damage)
        << "without a stack nothing but the hero's bonuses";
  }
}

// --- Areas ---

TEST(SpellAreas, AxialPairsRoundTripAndMeasureTheGrid) {
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    const bool edge = ColumnOfHex(hex) == 0 || ColumnOfHex(hex) == kBattleColumns - 1;
    EXPECT_EQ(AxialToHex(HexToAxial(hex)), edge ? -1 : hex) << hex;
    if (edge) continue;
    for (int other = 0; other < kBattleHexes; ++other) {
      if (ColumnOfHex(other) == 0 || ColumnOfHex(other) == kBattleColumns - 1) continue;
      ASSERT_EQ(AxialDistance(HexToAxial(hex), HexToAxial(other)), GetHexDistance(hex, other)) << hex << " " << other;
    }
  }
  EXPECT_EQ(HexToAxial(at(4, 3)), (axialPair{2, 5}));
  EXPECT_EQ(AxialToHex({0, 0}), -1) << "column 0";
  EXPECT_EQ(AxialToHex({5, 4}), -1) << "row -1";
}

TEST_F(DamageSpellTest, HexesWithinARadiusWithAndWithoutTheCentre) {
  const int centre = at(8, 5);
  struct Case {
    int radius;
    bool withCentre;
    size_t count;
  };
  const Case cases[] = {{0, true, 1}, {0, false, 0}, {1, true, 7}, {1, false, 6}, {2, true, 19}, {2, false, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.radius) + (c.withCentre ? " with" : " without"));
    const std::vector<int> hexes = battle.CollectHexesInRadius(centre, c.radius, c.withCentre);
    EXPECT_EQ(hexes.size(), c.count);
    EXPECT_EQ(std::count(hexes.begin(), hexes.end(), centre), c.withCentre ? 1 : 0);
    for (int hex : hexes) EXPECT_LE(GetHexDistance(centre, hex), c.radius) << hex;
  }
  std::set<int> ring;
  for (int direction = 0; direction < 6; ++direction) ring.insert(GetNeighbourHex(centre, direction));
  const std::vector<int> one = battle.CollectHexesInRadius(centre, 1, false);
  EXPECT_EQ(std::set<int>(one.begin(), one.end()), ring);
  // Beside the edge the edge column is left out.
  const std::vector<int> edge = battle.CollectHexesInRadius(at(1, 5), 1, true);
  EXPECT_EQ(edge.size(), 4u);
  for (int hex : edge) EXPECT_NE(ColumnOfHex(hex), 0);
  EXPECT_TRUE(battle.CollectHexesInRadius(-1, 1, true).empty());
}

TEST_F(DamageSpellTest, FrostRingSparesTheCentreAndCombustionStrikesIt) {
  const int centre = at(8, 5);
  combatStack& middle = put(1, 0, centre);
  combatStack& beside = put(1, 1, GetNeighbourHex(centre, 1));
  combatStack& twoOff = put(0, 0, at(10, 5));
  put(0, 1, at(13, 8));
  struct Case {
    int spell;
    std::set<combatStack*> reached;
  };
  const Case cases[] = {{20, {&beside}},
                        {21, {&middle, &beside}},
                        {22, {&middle, &beside, &twoOff}},
                        {23, {&middle, &beside}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spell);
    EXPECT_EQ(asSet(battle.GetAreaSpellTargets(c.spell, centre, 0)), c.reached);
    EXPECT_EQ(asSet(marked()), c.reached);
  }
  // Struck in a hidden battle: the ring's damage on the stack beside, none
  // on the centre's.
  battle.CastAreaDamageSpell(centre, 20, 1, 2, nullptr);
  EXPECT_EQ(beside.damageOnTop, 30);
  EXPECT_EQ(middle.damageOnTop, 0);
  battle.CastAreaDamageSpell(centre, 21, 1, 2, nullptr);
  EXPECT_EQ(beside.damageOnTop, 60);
  EXPECT_EQ(middle.damageOnTop, 30);
  EXPECT_EQ(twoOff.damageOnTop, 0);
}

TEST_F(DamageSpellTest, AStackTheSpellCannotReachIsUnmarkedAndUnhurt) {
  // Creature 2 is born of fire (flag 0x4000): fire spells never reach it.
  constexpr uint32_t kFireBorn = 0x4000;
  const int centre = at(8, 5);
  combatStack& burning = put(1, 0, centre);
  combatStack& fireBorn = put(1, 1, GetNeighbourHex(centre, 1));
  gCreatureTraits[2] = gCreatureTraits[1];
  gCreatureTraits[2].flags = kStackLiving | kFireBorn;
  fireBorn.creatureType = 2;
  gSpellTraits[22].schools = kSchoolBit2;
  battle.CastAreaDamageSpell(centre, 22, 1, 2, nullptr);
  EXPECT_EQ(burning.damageOnTop, 30);
  EXPECT_EQ(fireBorn.damageOnTop, 0);
  EXPECT_EQ(marked(), std::vector<combatStack*>{&burning});
}

TEST_F(DamageSpellTest, ATwoHexStackIsTakenOnceAndTheLastHexFirst) {
  const int centre = at(8, 5);
  combatStack& wide = put(1, 0, centre, kStackLiving | kStackTwoHex);
  ASSERT_NE(wide.GetSecondHex(), centre);
  const std::vector<combatStack*> reached = battle.CollectStacksInArea(centre, 1, true);
  EXPECT_EQ(reached, std::vector<combatStack*>{&wide});
  battle.CastAreaDamageSpell(centre, 23, 1, 2, nullptr);
  EXPECT_EQ(wide.damageOnTop, 30) << "struck once";
  // Two stacks: the one on the later hex comes first.
  combatStack& low = put(0, 0, at(4, 5));
  combatStack& high = put(0, 1, at(4, 6));
  EXPECT_EQ(battle.CollectStacksInArea(at(4, 5), 1, true), (std::vector<combatStack*>{&high, &low}));
}

TEST_F(DamageSpellTest, BerserkReachesFartherWithTheLevel) {
  const int centre = at(8, 5);
  combatStack& middle = put(1, 0, centre);
  combatStack& beside = put(1, 1, GetNeighbourHex(centre, 4));
  combatStack& twoOff = put(0, 0, at(8, 3));
  const size_t hexCounts[4] = {1, 1, 7, 19};
  const std::set<combatStack*> reached[4] = {
      {&middle}, {&middle}, {&middle, &beside}, {&middle, &beside, &twoOff}};
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(battle.CollectBerserkHexes(centre, level).size(), hexCounts[level]);
    EXPECT_EQ(asSet(battle.CollectBerserkTargets(centre, level)), reached[level]);
    EXPECT_EQ(asSet(battle.GetAreaSpellTargets(kSpellBerserk, centre, level)), reached[level]);
  }
}

// --- Casts ---

TEST_F(DamageSpellTest, SingleTargetSpellsDamageTheirTarget) {
  combatStack& target = put(1, 0, at(8, 5));
  combatStack& other = put(1, 1, at(9, 5));
  int taken = 0;
  for (int spell = 15; spell <= 18; ++spell) {
    SCOPED_TRACE(spell);
    battle.CastTargetDamage(spell, target, 2, 1, nullptr, nullptr);
    taken += 170;
    EXPECT_EQ(target.damageOnTop, taken);
    EXPECT_EQ(other.damageOnTop, 0);
  }
  // A blow that leaves none dies with the exchange.
  target.creature.hitPoints = 100;
  target.count = 1;
  target.damageOnTop = 0;
  battle.CastTargetDamage(16, target, 2, 1, nullptr, nullptr);
  EXPECT_TRUE(target.TestFlags(kStackDead));
}

TEST_F(DamageSpellTest, FieldSpellsStrikeEveryStackTheirRulesReach) {
  combatStack& living = put(0, 0, at(3, 3));
  combatStack& undead = put(1, 0, at(12, 3), kCreatureUndead);
  gCreatureTraits[2] = gCreatureTraits[1];
  gCreatureTraits[2].flags = kCreatureUndead;
  undead.creatureType = 2;
  // Death ripple spares the undead; sacred breath strikes only them.
  battle.CastFieldDamage(24, 1, 1, nullptr, false);
  EXPECT_EQ(living.damageOnTop, 20);
  EXPECT_EQ(undead.damageOnTop, 0);
  battle.CastFieldDamage(25, 1, 1, nullptr, false);
  EXPECT_EQ(living.damageOnTop, 20);
  EXPECT_EQ(undead.damageOnTop, 20);
  // The storm strikes both, and the stack it empties dies.
  undead.creature.hitPoints = 10;
  undead.count = 2;
  undead.damageOnTop = 0;
  battle.CastArmageddon(1, 1);
  EXPECT_EQ(living.damageOnTop, 40);
  EXPECT_TRUE(undead.TestFlags(kStackDead));
  EXPECT_EQ(battle.hexes[undead.hex].GetStack(), nullptr);
  EXPECT_EQ(asSet(marked()), (std::set<combatStack*>{&living, &undead}));
}

TEST_F(DamageSpellTest, TheMarkedStacksLeftWithoutCreaturesDie) {
  hero owner;
  owner.doll[hero::kFirstWarMachineSlot].id = 4;
  battle.heroes[0] = &owner;
  combatStack& machine = put(0, 0, at(1, 5), kStackWarMachine);
  machine.creatureType = 119;
  machine.count = 0;
  combatStack& spared = put(0, 1, at(3, 5));
  spared.count = 0;
  combatStack& alive = put(1, 0, at(12, 5));
  battle.ClearStackMarks();
  battle.spellMarks[0][0] = 1;
  battle.spellMarks[1][0] = 1;
  battle.AnimateMarkedStacks(battle.spellMarks, 12, true);
  EXPECT_TRUE(machine.TestFlags(kStackDead));
  EXPECT_EQ(owner.doll[hero::kFirstWarMachineSlot].id, -1) << "the ballista is lost to its hero";
  EXPECT_FALSE(spared.TestFlags(kStackDead)) << "not marked";
  EXPECT_FALSE(alive.TestFlags(kStackDead));
  battle.heroes[0] = nullptr;
}

// --- Chain lightning ---

// Six stacks in a row two hexes apart, the first the caster side's own.
class ChainLightningTest : public DamageSpellTest {
 protected:
  ChainLightningTest() {
    for (int i = 0; i < 6; ++i) row.push_back(&put(i == 0 ? 0 : 1, i == 0 ? 0 : i - 1, at(2 + 2 * i, 5)));
  }
  std::vector<int> damages() const {
    std::vector<int> taken;
    for (const combatStack* stack : row) taken.push_back(stack->damageOnTop);
    return taken;
  }
  std::vector<combatStack*> row;
};

TEST_F(ChainLightningTest, FiveOfSixAtLevelTwoWithTheDamageHalving) {
  SeedRandom(7);
  battle.CastChainLightning(row[0]->hex, 2, 0);
  EXPECT_EQ(damages(), (std::vector<int>{160, 80, 40, 20, 10, 0}));
  EXPECT_EQ(asSet(marked()), (std::set<combatStack*>{row[0], row[1], row[2], row[3], row[4]}));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(battle.Drawn().figures[row[i]->side][row[i]->index].spellOverlay, 0) << "cleared by the reactions";
  }
  // Four jumps at levels 0 and 1.
  for (combatStack* stack : row) stack->damageOnTop = 0;
  battle.CastChainLightning(row[0]->hex, 1, 0);
  EXPECT_EQ(damages(), (std::vector<int>{10, 5, 2, 1, 0, 0}));
}

TEST_F(ChainLightningTest, TheOwnStackFlagAtTheFirstThreeJumpsOnly) {
  // Started on row[jump], the chain runs left (a tie keeps the earlier
  // candidate), so the caster's own stack, row[0], is struck by that jump.
  for (int jump = 0; jump < 4; ++jump) {
    SCOPED_TRACE(jump);
    for (combatStack* stack : row) stack->damageOnTop = 0;
    battle.roundFlags[0][0] = 0;
    battle.roundFlags[0][1] = 0;
    battle.CastChainLightning(row[static_cast<size_t>(jump)]->hex, 3, 0);
    EXPECT_EQ(row[0]->damageOnTop, 400 >> jump);
    EXPECT_EQ(battle.roundFlags[0][0], jump <= 2 ? 1 : 0);
    EXPECT_EQ(battle.roundFlags[0][1], 0);
  }
}

TEST_F(ChainLightningTest, TiesKeepTheEarlierCandidate) {
  // Around row[2] stand row[1] and row[3], equally far; side 0 is looked
  // at first, then the indexes in order.
  combatStack& from = *row[2];
  battle.ClearStackMarks();
  battle.spellMarks[from.side][from.index] = 1;
  battle.spellMarks[0][0] = 1;
  for (size_t i = 4; i < row.size(); ++i) battle.spellMarks[row[i]->side][row[i]->index] = 1;
  EXPECT_EQ(battle.FindChainLightningTarget(from, false), row[1]->hex) << "index 0 before index 2";
  // Now the stack on the right is of side 0: it comes first.
  battle.RemoveStackFromHexes(*row[0]);
  battle.RemoveStackFromHexes(*row[3]);
  combatStack& moved = put(0, 0, row[3]->hex);
  row[3]->creatureType = -1;
  battle.spellMarks[0][0] = 0;
  EXPECT_EQ(battle.FindChainLightningTarget(from, false), moved.hex);
  EXPECT_EQ(battle.FindChainLightningTarget(from, true), moved.hex);
}

TEST_F(ChainLightningTest, OneRollPerCandidatePerSearch) {
  combatStack& from = *row[0];
  battle.ClearStackMarks();
  battle.spellMarks[0][0] = 1;
  // A dead stack is rolled for too, and never chosen.
  row[1]->creature.flags |= kStackDead;
  battle.RemoveStackFromHexes(*row[1]);
  uint64_t before = RandomDrawCount();
  EXPECT_EQ(battle.FindChainLightningTarget(from, true), row[2]->hex);
  EXPECT_EQ(RandomDrawCount() - before, 5u);
  before = RandomDrawCount();
  battle.FindChainLightningTarget(from, false);
  EXPECT_EQ(RandomDrawCount() - before, 0u) << "the chances alone draw nothing";
  battle.spellMarks[1][1] = 1;
  before = RandomDrawCount();
  battle.FindChainLightningTarget(from, true);
  EXPECT_EQ(RandomDrawCount() - before, 4u) << "the marked are skipped";
}

TEST_F(ChainLightningTest, TheCastStartsFromItsTarget) {
  // A reflected cast names the stack it landed on; the hex aimed at is
  // empty.
  const spellCast cast{.battle = battle, .spell = kSpellChain, .hex = at(8, 9), .level = 2, .target = row[5]};
  CarryOutSpell(cast);
  EXPECT_EQ(damages(), (std::vector<int>{0, 10, 20, 40, 80, 160}));
}

TEST_F(ChainLightningTest, NoStackOnTheFirstHexStrikesNothing) {
  const uint64_t before = RandomDrawCount();
  battle.CastChainLightning(at(8, 9), 3, 5);
  EXPECT_EQ(RandomDrawCount(), before);
  EXPECT_EQ(damages(), (std::vector<int>(6, 0)));
  EXPECT_TRUE(marked().empty());
  battle.CastChainLightning(-1, 3, 5);
  EXPECT_EQ(damages(), (std::vector<int>(6, 0)));
}

// --- Shown ---

class ShownDamageTest : public testing_support::ShownBattleTest {};

TEST_F(ShownDamageTest, ADamageTheRulesChangedIsLogged) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_NE(battle.combatWindow, nullptr);
  combatStack& target = battle.stacks[1][0];
  struct Case {
    int creature, count, spell, damage, entry, difference;
  };
  // Creature 32 halves a spell; 112 takes spell 17 doubled.
  const Case cases[] = {{32, 1, 15, 21, 545, 11}, {32, 4, 15, 21, 546, 11}, {112, 1, 17, 9, 547, 9},
                        {112, 3, 17, 9, 548, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    target.creatureType = c.creature;
    target.count = c.count;
    const size_t lines = battle.combatWindow->LogLines().size();
    battle.AdjustSpellDamage(c.damage, c.spell, nullptr, nullptr, &target, true);
    ASSERT_EQ(battle.combatWindow->LogLines().size(), lines + 1);
    EXPECT_EQ(battle.combatWindow->LogLines().back(),
              FormatString(GetGeneralText(c.entry), CreatureName(c.creature, c.count != 1), c.difference));
    battle.AdjustSpellDamage(c.damage, c.spell, nullptr, nullptr, &target, false);
    EXPECT_EQ(battle.combatWindow->LogLines().size(), lines + 1) << "without the report flag";
  }
  target.creatureType = 1;
  const size_t lines = battle.combatWindow->LogLines().size();
  battle.AdjustSpellDamage(20, 15, nullptr, nullptr, &target, true);
  EXPECT_EQ(battle.combatWindow->LogLines().size(), lines) << "an unchanged damage";
  battle.Close();
}

// Each damage spell shown on the screen (missiles, effects, poses, the
// storm over the field, the chain's bolts) leaves the stacks and the
// shared generator as the same cast in a hidden battle does: the bolts
// wander by the local generator alone.
TEST_F(ShownDamageTest, ShownAndHiddenCastsAgree) {
  ASSERT_TRUE(LoadSpellTraits());
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  battle.busy = 1;
  battle.controllingSide = 0;
  // No stack dies: every damage stays on the top creature.
  auto reset = [this] {
    for (int side = 0; side < kCombatSides; ++side) {
      for (int index = 0; index < battle.stackCount[side]; ++index) {
        battle.stacks[side][index].creature.hitPoints = kHugeHitPoints;
        battle.stacks[side][index].damageOnTop = 0;
      }
    }
  };
  auto outcome = [this] {
    std::vector<int> state;
    for (int side = 0; side < kCombatSides; ++side) {
      for (int index = 0; index < battle.stackCount[side]; ++index) {
        state.push_back(battle.stacks[side][index].damageOnTop);
        state.push_back(battle.spellMarks[side][index]);
      }
    }
    state.push_back(RandomInRange(0, 1 << 30));
    return state;
  };
  combatStack& enemy = battle.stacks[1][0];
  for (int spell = 15; spell <= 26; ++spell) {
    SCOPED_TRACE(spell);
    const spellCast cast{.battle = battle, .spell = spell, .hex = enemy.hex, .level = 2, .power = 3, .casterSide = 0,
                         .target = &enemy, .caster = &leader};
    reset();
    gPreferences.quickCombat = 0;
    ASSERT_FALSE(battle.IsBattleHidden());
    SeedRandom(41 + spell);
    const uint32_t before = testing_support::ScreenHarness::Now();
    CarryOutSpell(cast);
    // Decay shows nothing of its own; sacred breath spares the living.
    if (spell != 18 && spell != 25) {
      EXPECT_GT(testing_support::ScreenHarness::Now(), before) << "the cast was shown";
    }
    const std::vector<int> shown = outcome();
    // Frost ring spares the stack on its centre.
    if (spell != 25) {
      EXPECT_EQ(enemy.damageOnTop > 0, spell != 20) << "the enemy was struck";
    }

    reset();
    gPreferences.quickCombat = 1;
    SeedRandom(41 + spell);
    CarryOutSpell(cast);
    EXPECT_EQ(outcome(), shown);
  }
  gPreferences.quickCombat = 0;
  battle.Close();
}

// A spell that strikes nothing: an area spell then logs nothing, a
// field-wide spell its text with the nominal damage.
TEST_F(ShownDamageTest, ASpellThatStrikesNothing) {
  ASSERT_TRUE(LoadSpellTraits());
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  battle.busy = 1;
  battle.controllingSide = 0;
  // A fire blast in the middle of the field, where no stack stands.
  const int middle = HexFromColumnRow(8, 5);
  for (int hex : battle.CollectHexesInRadius(middle, 2, true)) ASSERT_EQ(battle.hexes[hex].GetStack(), nullptr);
  size_t lines = battle.combatWindow->LogLines().size();
  battle.CastAreaDamageSpell(middle, 22, 2, 3, &leader);
  EXPECT_EQ(battle.combatWindow->LogLines().size(), lines);
  // Sacred breath on a field without undead.
  lines = battle.combatWindow->LogLines().size();
  battle.CastFieldDamage(25, 2, 3, &leader, false);
  ASSERT_GT(battle.combatWindow->LogLines().size(), lines);
  const int nominal = battle.GetSpellDamage(25, 3, 2, &leader, nullptr, nullptr, false);
  EXPECT_GT(nominal, 0);
  EXPECT_EQ(battle.combatWindow->LogLines().back(), FormatString(GetGeneralText(187), SpellName(25), nominal));
  battle.Close();
}

// The bolt is drawn from its first point to its second, a frame of the
// given time scaled by the combat speed at a time, with the local
// generator alone.
TEST_F(ShownDamageTest, TheBoltRunsFromItsStartToItsEnd) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  battle.DrawBattlefield(true, false, false, 0, true, false);
  Bitmap16Bit* screen = gWindowManager->GetBackBuffer();
  ASSERT_NE(screen, nullptr);
  boltDrawing drawing = ChainBoltDrawing(10);
  drawing.frameTime = 50;
  drawing.jitterLow = drawing.jitterHigh = 0;
  drawing.widestStroke = drawing.narrowestStroke = 3;
  const uint16_t colour = 0xC7FF;
  for (const int speed : {0, 2}) {
    SCOPED_TRACE(speed);
    gPreferences.combatSpeed = speed;
    const uint64_t draws = RandomDrawCount();
    const uint32_t before = testing_support::ScreenHarness::Now();
    battle.AnimateLightningBolt(100, 200, 300, 200, drawing);
    const uint32_t took = testing_support::ScreenHarness::Now() - before;
    EXPECT_EQ(RandomDrawCount(), draws);
    // About 200 steps of 10 a frame.
    const uint32_t frameMs = speed == 0 ? 50 : 20;
    EXPECT_GE(took, 19 * frameMs);
    EXPECT_LE(took, 21 * frameMs + 10);
    for (const int x : {101, 200, 297}) EXPECT_EQ(*screen->GetPixelAddress(x, 200), colour) << x;
    EXPECT_NE(*screen->GetPixelAddress(310, 200), colour) << "no further than the end";
    battle.DrawBattlefield(true, false, false, 0, true, false);
  }
  gPreferences.combatSpeed = 0;
  battle.Close();
}

TEST_F(ShownDamageTest, TheKitHoldsTheMissilesTheShatterAndTheTexts) {
  for (const char* stem : {"c20spx", "c08spw"}) {
    for (int i = 0; i < 5; ++i) {
      const std::string name = stem + std::to_string(i) + ".def";
      CSprite* sprite = ResourceManager::GetSprite(name.c_str());
      ASSERT_NE(sprite, nullptr) << name;
      EXPECT_GT(sprite->FrameCount(0), 0) << name;
      ResourceManager::ReleaseSprite(sprite);
    }
  }
  soundArchive archive;
  ASSERT_TRUE(archive.Open(testing_support::datakitDir() + "/valdremoor/data/valdremoor.snd"));
  EXPECT_TRUE(archive.Find("IceRayEx"));
  struct Text {
    int entry;
    const char* expected;
  };
  const Text texts[] = {{545, "The Imps resists 3 of the damage."}, {546, "The Imps resist 3 of the damage."},
                        {547, "The Imps takes 3 more damage."},     {548, "The Imps take 3 more damage."},
                        {187, "Imps deals 3 damage."},              {188, "The blast deals 3 damage."},
                        {89, "The storm deals 3 damage."}};
  for (const Text& t : texts) {
    const std::string formatted = t.entry == 188 || t.entry == 89 ? FormatString(GetGeneralText(t.entry), 3)
                                                                   : FormatString(GetGeneralText(t.entry), "Imps", 3);
    EXPECT_EQ(formatted, t.expected) << t.entry;
  }
}

}  // namespace
