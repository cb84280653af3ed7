// Battle-hex reach on the combat manager's own battlefield: speed, moat,
// flyers, the placement zone, shooters, two-hex stacks, turns to a hex and
// the way to a target.
#include "game/combat/combat_manager.h"
#include "game/pathfind/path_finder.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

int column(int hex) { return hex % kBattleColumns; }
int hexDistance(int a, int b) { return GetHexDistance(a, b); }

// A battle of stacks put straight on the hexes, with no army behind them.
class battleField : public testing_support::bareBattle {
 public:
  // The next stack of the side, facing the other side.
  combatStack& add(int side, int hex, int speed, uint32_t flags = 0) {
    return place(side, battle_->stackCount[side], hex, speed, flags, side == 0);
  }
  void kill(combatStack& stack) {
    battle_->RemoveStackFromHexes(stack);
    stack.creature.flags |= kStackDead;
  }
  static void makeShooter(combatStack& stack, bool on) {
    stack.creature.flags = on ? (stack.creature.flags | kStackShoots) : (stack.creature.flags & ~kStackShoots);
    stack.creature.shots = on ? 12 : 0;
  }
  void block(int hex) { battle_->hexes[hex].features |= kHexBlocked; }
  bool blocked(int hex) const { return battle_->hexes[hex].features & kHexBlocked; }
  bool reachable(int hex) const { return battle_->hexes[hex].reachable != 0; }
  bool front(int hex) const { return battle_->hexes[hex].reachableFront != 0; }
  void setMoat(bool on) { battle_->hasMoat = on; }

  std::set<int> marked() const {
    std::set<int> hexes;
    for (int hex = 0; hex < kBattleHexes; ++hex) {
      if (reachable(hex)) hexes.insert(hex);
    }
    return hexes;
  }

 private:
  combatManager* battle_ = &manager();
};

// Every hex but edge columns within the distance of the start.
std::set<int> withinDistance(int start, int distance) {
  std::set<int> hexes;
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (!IsEdgeColumnHex(hex) && hexDistance(start, hex) <= distance) hexes.insert(hex);
  }
  return hexes;
}

int hexAt(int r, int c) { return r * kBattleColumns + c; }

class BattleReachTest : public ::testing::Test {
 protected:
  pathFinder finder;
  battleField field;
};

TEST_F(BattleReachTest, SpeedFiveReachesDistanceFive) {
  combatStack& stack = field.add(0, hexAt(5, 8), 5);
  finder.MarkCombatReachable(stack, 0, 5, false, -1);
  EXPECT_EQ(field.marked(), withinDistance(hexAt(5, 8), 5));
}

TEST_F(BattleReachTest, MoatTakesTheRestOfTheTurn) {
  constexpr int kMoatHex = 95;  // row 5, column 10
  combatStack& stack = field.add(0, hexAt(5, 7), 5);
  finder.MarkCombatReachable(stack, 0, 5, false, -1);
  EXPECT_TRUE(field.reachable(hexAt(5, 11)));
  field.setMoat(true);
  finder.MarkCombatReachable(stack, 0, 5, false, -1);
  // Entered at distance 2, the moat hex costs 3 more and ends the turn.
  EXPECT_TRUE(field.reachable(kMoatHex));
  EXPECT_EQ(finder.HexRecord(kMoatHex).movementUsed, 5);
  EXPECT_FALSE(field.reachable(hexAt(5, 11)));
  EXPECT_FALSE(field.reachable(hexAt(5, 12)));
  for (int hex : field.marked()) EXPECT_LE(column(hex), 11) << hex;
  // A flyer ignores the moat.
  combatStack& flyer = field.add(0, hexAt(3, 7), 5, kStackFlies);
  finder.MarkCombatReachable(flyer, 0, 5, false, -1);
  EXPECT_TRUE(field.reachable(hexAt(5, 11)));
}

TEST_F(BattleReachTest, FlyerPassesFewerThanItsSpeedOfBlockedHexes) {
  for (int wall : {2, 3}) {
    SCOPED_TRACE(wall);
    battleField walled;
    for (int r = 0; r < 11; ++r) {
      for (int c = 3; c < 3 + wall; ++c) walled.block(hexAt(r, c));
    }
    combatStack& flyer = walled.add(0, hexAt(5, 2), 3, kStackFlies);
    // Over a wall of two it lands beyond; a wall of three is as wide as its
    // speed, so it never lands, however far the search goes.
    finder.SearchCombatHexes(flyer, 0, -1, false, 20, 3);
    EXPECT_EQ(finder.HexRecord(hexAt(5, 3 + wall)).Has(searchRecord::kReached), wall == 2);
    finder.MarkCombatReachable(flyer, 0, 3, false, -1);
    EXPECT_EQ(walled.reachable(hexAt(5, 5)), wall == 2);
    for (int hex : walled.marked()) EXPECT_FALSE(walled.blocked(hex)) << hex;
    // On foot the wall stops it.
    combatStack& walker = walled.add(1, hexAt(8, 2), 3);
    finder.MarkCombatReachable(walker, 1, 3, false, -1);
    for (int hex : walled.marked()) EXPECT_LT(column(hex), 3) << hex;
  }
}

TEST_F(BattleReachTest, PlacementMarksOnlyTheSidesZone) {
  combatStack& stack = field.add(0, hexAt(4, 1), 4);
  finder.MarkCombatReachable(stack, 0, 4, true, -1);
  std::set<int> zone;
  for (int r = 0; r < 11; ++r) zone.insert(hexAt(r, 1));
  EXPECT_EQ(field.marked(), zone);

  combatStack& defender = field.add(1, hexAt(4, 15), 4);
  finder.MarkCombatReachable(defender, 1, 4, true, -1);
  for (int hex : field.marked()) EXPECT_EQ(column(hex), 15);
  EXPECT_EQ(field.marked().size(), 11u);
}

TEST_F(BattleReachTest, ShooterMarksEveryLivingEnemy) {
  combatStack& archer = field.add(0, hexAt(5, 2), 1);
  battleField::makeShooter(archer, true);
  combatStack& near = field.add(1, hexAt(1, 14), 4);
  combatStack& wide = field.add(1, hexAt(9, 12), 4, kStackTwoHex);
  combatStack& dead = field.add(1, hexAt(7, 14), 4);
  field.kill(dead);
  combatStack& friendly = field.add(0, hexAt(2, 9), 4);
  finder.MarkCombatReachable(archer, 0, 1, false, -1);
  EXPECT_TRUE(field.reachable(near.hex));
  EXPECT_TRUE(field.reachable(wide.hex));
  EXPECT_TRUE(field.reachable(wide.GetSecondHex()));
  EXPECT_FALSE(field.reachable(dead.hex));
  EXPECT_FALSE(field.reachable(friendly.hex));
  // Berserk (no side of its own): friends are targets too.
  finder.MarkCombatReachable(archer, -1, 1, false, -1);
  EXPECT_TRUE(field.reachable(friendly.hex));
  EXPECT_TRUE(field.reachable(near.hex));
  // A shooter that cannot shoot marks only where it can go.
  battleField::makeShooter(archer, false);
  finder.MarkCombatReachable(archer, 0, 1, false, -1);
  EXPECT_FALSE(field.reachable(near.hex));
}

TEST_F(BattleReachTest, TwoHexStackMarksItsBody) {
  combatStack& wide = field.add(0, hexAt(5, 12), 2, kStackTwoHex);
  finder.MarkCombatReachable(wide, 0, 2, false, -1);
  std::set<int> bodies;
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (field.front(hex)) bodies.insert(hex);
  }
  std::set<int> expected;
  for (int head : field.marked()) {
    if (!IsEdgeColumnHex(head + 1)) expected.insert(head + 1);
  }
  EXPECT_FALSE(bodies.empty());
  EXPECT_EQ(bodies, expected);
  EXPECT_FALSE(field.front(hexAt(5, 16)));
}

TEST_F(BattleReachTest, TurnsToReachAHex) {
  combatStack& stack = field.add(0, hexAt(5, 3), 4);
  finder.SearchCombatHexes(stack, 0, -1, false, 20, 4);
  for (const auto& [hex, turns] : {std::pair{hexAt(5, 3), 1}, std::pair{hexAt(5, 4), 1}, std::pair{hexAt(5, 7), 1},
                                   std::pair{hexAt(5, 8), 2}, std::pair{hexAt(5, 11), 2}, std::pair{hexAt(5, 12), 3}}) {
    EXPECT_EQ(finder.TurnsToReachHex(stack, hex), turns) << hex;
  }
  // A stack that cannot move never gets there, rather than dividing by 0.
  combatStack& still = field.add(0, hexAt(2, 3), 0);
  EXPECT_EQ(finder.TurnsToReachHex(still, hexAt(5, 8)), pathFinder::kNeverReached);
}

TEST_F(BattleReachTest, PathToATargetComesTargetEndFirst) {
  combatStack& stack = field.add(0, hexAt(5, 2), 20);
  combatStack& enemy = field.add(1, hexAt(3, 12), 4);
  stack.targetSide = enemy.side;
  stack.targetIndex = enemy.index;
  ASSERT_TRUE(finder.SearchCombatHexes(stack, 0, enemy.hex, false, 20, 20));
  const std::vector<searchRecord*>& route = finder.Route();
  ASSERT_GE(route.size(), 2u);
  EXPECT_EQ(route.front()->position.x(), enemy.hex);
  // Each hex of the way is next to the one before it, back to the start.
  for (size_t i = 1; i < route.size(); ++i) {
    EXPECT_EQ(hexDistance(route[i - 1]->position.x(), route[i]->position.x()), 1) << i;
  }
  EXPECT_EQ(hexDistance(route.back()->position.x(), stack.hex), 1);
  EXPECT_EQ(route.size(), static_cast<size_t>(hexDistance(stack.hex, enemy.hex)));

  // A move to an empty hex ends on that hex.
  stack.targetSide = stack.targetIndex = -1;
  const int goal = hexAt(8, 9);
  ASSERT_TRUE(finder.SearchCombatHexes(stack, 0, goal, false, 20, 20));
  EXPECT_EQ(finder.Route().front()->position.x(), goal);
  EXPECT_EQ(finder.Route().size(), static_cast<size_t>(hexDistance(stack.hex, goal)));
  // Out of reach: no path.
  EXPECT_FALSE(finder.SearchCombatHexes(stack, 0, goal, false, 3, 3));
}

// The teleport targets are the free hexes the stack may be sent to (not
// its own, not a blocked or taken one) and the enemies next to one, and
// the marks of an earlier search do not survive.
TEST_F(BattleReachTest, TeleportTargetsAreTheFreeHexesAndTheEnemiesBesideThem) {
  combatStack& caster = field.add(0, hexAt(5, 2), 4);
  const combatStack& enemy = field.add(1, hexAt(5, 10), 4);
  finder.MarkCombatReachable(caster, 0, 4, false, -1);
  ASSERT_FALSE(field.marked().empty());
  field.block(hexAt(2, 7));
  finder.MarkCombatTargets(caster, 0);
  std::set<int> expected;
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (!IsEdgeColumnHex(hex) && hex != caster.hex && hex != hexAt(2, 7)) expected.insert(hex);
  }
  EXPECT_EQ(field.marked(), expected) << "the enemy's hex is marked as a target";
  EXPECT_TRUE(field.reachable(enemy.hex));
  EXPECT_FALSE(field.reachable(caster.hex));
  EXPECT_FALSE(field.reachable(hexAt(2, 7)));
}

}  // namespace
