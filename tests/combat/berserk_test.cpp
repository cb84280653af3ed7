// A berserk stack's turn in a hidden battle: the nearest stacks of both
// sides it picks from, a shooter's shot at one of them, a walker's
// approach (a strike from where it stands or from the route's last hex, a
// walk as far as its speed goes, a skip without a route), the hero's pose
// asked for when its own stack is the target, and the turn loop handing
// such a stack its own choice; and what a side still has to fight with.
#include "game/combat/combat_manager.h"
#include "game/pathfind/path_finder.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/computer_player.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int at(int column, int row) { return HexFromColumnRow(column, row); }

class BerserkTest : public ::testing::Test {
 protected:
  BerserkTest() {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 1;
    gPathFinder = &finder;
    battle().BuildNeighbourTable();
  }
  ~BerserkTest() override {
    gPathFinder = nullptr;
    gPreferences = savedPreferences_;
  }

  combatManager& battle() { return bare.manager(); }
  combatStack& walker(int side, int index, int hex, int speed) {
    return bare.place(side, index, hex, speed, 0, side == 0);
  }
  combatStack& shooter(int side, int index, int hex) {
    combatStack& stack = bare.place(side, index, hex, 4, kStackShoots, side == 0);
    stack.creature.shots = 8;
    return stack;
  }
  static std::vector<const combatStack*> listed(combatStack& stack) {
    std::vector<combatStack*> targets;
    stack.ListTargets(targets);
    return {targets.begin(), targets.end()};
  }

  testing_support::bareBattle bare;
  pathFinder finder;

 private:
  preferences savedPreferences_;
};

TEST_F(BerserkTest, TheNearestStacksOfBothSides) {
  // A shooter counts hexes: a friend and a foe three away, one foe five
  // away, a dead foe beside it.
  combatStack& archer = shooter(0, 0, at(3, 5));
  combatStack& friend3 = walker(0, 1, at(6, 5), 4);
  combatStack& foe5 = walker(1, 0, at(8, 5), 4);
  combatStack& foe3 = walker(1, 1, at(3, 2), 4);
  combatStack& dead = walker(1, 2, at(2, 3), 4);
  dead.creature.flags |= kStackDead;
  battle().RemoveStackFromHexes(dead);
  ASSERT_EQ(GetHexDistance(archer.hex, foe3.hex), 3);
  EXPECT_EQ(listed(archer), (std::vector<const combatStack*>{&friend3, &foe3}));
  battle().RemoveStackFromHexes(foe5);
  foe5.hex = at(4, 5);
  battle().PlaceStackOnHexes(foe5, foe5.hex);
  // Beside an enemy it cannot shoot: it walks, and strikes the one beside.
  EXPECT_EQ(listed(archer), (std::vector<const combatStack*>{&foe5}));
}

TEST_F(BerserkTest, AWalkerCountsItsPath) {
  combatStack& mover = walker(0, 0, at(3, 5), 3);
  combatStack& friend2 = walker(0, 1, at(6, 5), 3);
  combatStack& foe = walker(1, 0, at(3, 9), 3);
  walker(1, 1, at(10, 5), 3);
  EXPECT_EQ(listed(mover), (std::vector<const combatStack*>{&friend2}));
  // As near by the path as the friend: both.
  battle().RemoveStackFromHexes(foe);
  foe.hex = at(3, 8);
  battle().PlaceStackOnHexes(foe, foe.hex);
  EXPECT_EQ(listed(mover), (std::vector<const combatStack*>{&friend2, &foe}));
  // Nobody else on the field: nothing to go for, the turn is skipped.
  for (int side = 0; side < 2; ++side) {
    for (int i = 0; i < 2; ++i) {
      if (&battle().stacks[side][i] != &mover) battle().stacks[side][i].creature.flags |= kStackDead;
    }
  }
  EXPECT_TRUE(listed(mover).empty());
  mover.ChooseBerserkAction();
  EXPECT_EQ(battle().action.kind, kActionSkip);
}

TEST_F(BerserkTest, AShooterShootsOneOfTheNearest) {
  combatStack& archer = shooter(1, 0, at(8, 5));
  const combatStack& own = walker(1, 1, at(11, 5), 4);
  const combatStack& foe = walker(0, 0, at(5, 5), 4);
  bool shot[2] = {};
  for (int seed = 1; seed <= 20; ++seed) {
    SeedRandom(seed);
    const int pick = RandomInRange(0, 1);
    SeedRandom(seed);
    battle().roundFlags[0][1] = 0;
    battle().action.Clear();
    archer.ChooseBerserkAction();
    const combatStack& target = pick == 0 ? foe : own;
    EXPECT_EQ(battle().action.kind, kActionShoot);
    EXPECT_EQ(battle().action.b, target.hex);
    // The shooter's own hero looks on when its own stack is the target.
    EXPECT_EQ(battle().roundFlags[0][1], &target == &own ? 1 : 0);
    EXPECT_EQ(battle().roundFlags[0][0], 0);
    shot[pick] = true;
  }
  EXPECT_TRUE(shot[0] && shot[1]);
}

TEST_F(BerserkTest, AWalkersApproach) {
  struct Case {
    const char* what;
    int targetHex;
    bool targetOwn;
    bool fenced;
    int kind;
  };
  const Case cases[] = {
      {"beside it: strikes from where it stands", at(4, 5), false, false, kActionMoveAndMelee},
      {"in reach: walks up and strikes", at(6, 5), false, false, kActionMoveAndMelee},
      {"its own stack in reach", at(6, 5), true, false, kActionMoveAndMelee},
      {"out of reach: walks its speed along the route", at(12, 5), false, false, kActionMove},
      {"no route: skips", at(12, 5), false, true, kActionSkip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::bareBattle field;
    field.manager().BuildNeighbourTable();
    combatManager& b = field.manager();
    combatStack& mover = field.place(0, 0, at(3, 5), 3, 0, true);
    combatStack& target = field.place(c.targetOwn ? 0 : 1, 1, c.targetHex, 3, 0, false);
    if (c.fenced) {
      for (int d = 0; d < 6; ++d) b.hexes[ComputeNeighbourHex(c.targetHex, d)].features |= kHexBlocked;
    }
    b.AIComputeReach(mover, target);
    EXPECT_EQ(b.action.kind, c.kind);
    EXPECT_EQ(b.roundFlags[0][0], c.targetOwn ? 1 : 0);
    EXPECT_EQ(mover.targetSide, target.side);
    EXPECT_EQ(mover.targetIndex, target.index);
    const int distance = GetHexDistance(mover.hex, target.hex);
    if (c.kind == kActionMoveAndMelee) {
      EXPECT_EQ(b.action.b, target.hex);
      if (distance == 1) {
        EXPECT_EQ(b.action.a, mover.hex);
      } else {
        EXPECT_TRUE(b.AreHexesAdjacent(b.action.a, target.hex)) << b.action.a;
        EXPECT_LE(GetHexDistance(mover.hex, b.action.a), 3);
      }
    } else if (c.kind == kActionMove) {
      EXPECT_EQ(GetHexDistance(mover.hex, b.action.b), 3);
      EXPECT_EQ(GetHexDistance(b.action.b, target.hex), distance - 3);
    }
  }
}

TEST_F(BerserkTest, ATwoHexStackAtTheEdgeIsReachedThroughItsOtherCell) {
  combatStack& mover = walker(0, 0, at(11, 5), 3);
  combatStack& big = bare.place(1, 0, at(16, 5), 3, kStackTwoHex, false);
  ASSERT_EQ(big.GetSecondHex(), at(15, 5));
  battle().AIComputeReach(mover, big);
  EXPECT_EQ(battle().action.kind, kActionMoveAndMelee);
  EXPECT_EQ(battle().action.b, big.hex);
  EXPECT_TRUE(battle().AreHexesAdjacent(battle().action.a, at(15, 5))) << battle().action.a;
  EXPECT_EQ(battle().roundFlags[0][0], 0);
  EXPECT_EQ(battle().roundFlags[0][1], 0);
}

TEST_F(BerserkTest, TheTurnLoopLetsABerserkStackChoose) {
  // The berserk stack is next to its own stack and far from the foe: it
  // strikes its own, as no computer player would.
  combatStack& mad = walker(0, 0, at(3, 5), 3);
  mad.creature.minDamage = mad.creature.maxDamage = 5;
  mad.creature.hitPoints = 10;
  combatStack& own = walker(0, 1, at(4, 5), 3);
  own.creature.hitPoints = 10;
  combatStack& foe = walker(1, 0, at(14, 5), 3);
  foe.creature.hitPoints = 10;
  mad.spellDuration[kSpellBerserk] = 1;
  battle().ActivateStack(0, 0);
  ASSERT_EQ(battle().thisMachineActs, 1);
  uiEvent event{};
  battle().Main(&event);
  EXPECT_TRUE(own.count < 10 || own.damageOnTop > 0);
  EXPECT_EQ(foe.count, 10);
  EXPECT_EQ(foe.damageOnTop, 0);
  EXPECT_TRUE(mad.TestFlags(kStackHadTurn));
  EXPECT_EQ(battle().roundFlags[0][0], 1);
}

TEST_F(BerserkTest, WhatASideHasLeft) {
  combatStack& melee = walker(0, 0, at(3, 5), 3);
  combatStack& archer = shooter(0, 1, at(3, 9));
  walker(1, 0, at(14, 5), 3).creatureType = kCreatureFirstAidTent;
  struct Case {
    const char* what;
    void (*change)(combatStack& melee, combatStack& archer);
    bool meleeLeft, shooterLeft;
  };
  const Case cases[] = {
      {"both", [](combatStack&, combatStack&) {}, true, true},
      {"the walker blind", [](combatStack& m, combatStack&) { m.spellDuration[kSpellBlindness] = 1; }, false, true},
      {"the archer stoned", [](combatStack&, combatStack& a) { a.spellDuration[kSpellStoneGaze] = 1; }, true, false},
      {"the archer without shots fights in melee", [](combatStack&, combatStack& a) { a.creature.shots = 0; }, true,
       false},
      {"the walker paralysed, the archer dead",
       [](combatStack& m, combatStack& a) {
         m.spellDuration[kSpellParalysis] = 1;
         a.creature.flags |= kStackDead;
       },
       false, false},
      {"the walker is the ammunition cart", [](combatStack& m, combatStack&) { m.creatureType = kCreatureAmmoCart; },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    melee.spellDuration[kSpellBlindness] = melee.spellDuration[kSpellParalysis] = 0;
    melee.creatureType = 1;
    archer.spellDuration[kSpellStoneGaze] = 0;
    archer.creature.shots = 8;
    archer.creature.flags &= ~kStackDead;
    c.change(melee, archer);
    EXPECT_EQ(SideHasActiveMeleeStack(battle(), 0), c.meleeLeft);
    EXPECT_EQ(SideHasActiveShooter(battle(), 0), c.shooterLeft);
  }
  // Side 1 has only its first-aid tent.
  EXPECT_FALSE(SideHasActiveMeleeStack(battle(), 1));
  EXPECT_FALSE(SideHasActiveShooter(battle(), 1));
  EXPECT_FALSE(SideHasActiveMeleeStack(battle(), 2));
  EXPECT_FALSE(SideHasSlayerTarget(battle(), 0));
  archer.creature.flags |= kStackSlayerClass1 | kStackDead;
  EXPECT_TRUE(SideHasSlayerTarget(battle(), 0));
  EXPECT_FALSE(SideHasSlayerTarget(battle(), 1));
}

// A walker's approach is the computer player's when it gives one; the
// battle's own approach otherwise.
TEST_F(BerserkTest, TheComputerPlayerApproachesWhenItCan) {
  struct approaching : computerPlayer {
    bool answer = true;
    int calls = 0;
    bool ApproachAndAttack(combatManager& b, combatStack&, combatStack& target) override {
      ++calls;
      if (answer) b.action.Set(kActionWait, -1, target.hex);
      return answer;
    }
  };
  combatStack& mover = walker(0, 0, at(3, 5), 3);
  combatStack& foe = walker(1, 0, at(5, 5), 3);
  approaching computer;
  SetComputerPlayer(&computer);
  mover.ChooseBerserkAction();
  EXPECT_EQ(computer.calls, 1);
  EXPECT_EQ(battle().action.kind, kActionWait);
  EXPECT_EQ(battle().action.b, foe.hex);
  computer.answer = false;
  mover.ChooseBerserkAction();
  EXPECT_EQ(computer.calls, 2);
  EXPECT_EQ(battle().action.kind, kActionMoveAndMelee) << "the battle's own approach";
  SetComputerPlayer(nullptr);
}

}  // namespace
