// Battle-hex reach on a fake battlefield with the grid's own neighbour and
// distance rules: speed, moat, flyers, the placement zone, shooters,
// two-hex stacks, turns to a hex and the way to a target.
#include "game/adventure/battle_field.h"
#include "game/adventure/path_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Checks the path finder's battle search against a small imitation of the battlefield. A hex
// number is row times 17 plus column, and the neighbour and distance rules are worked out here, so
// expected results do not come from the code under test. The fake field owns the stacks and
// records the hexes the finder marks, while the fake stacks answer questions about speed, facing
// and room to stand. Marking calls leave their result in the field; a plain search leaves it in
// the finder, so it must run before routes, hex records or turn counts are read.
int column(int hex) { return hex % kBattleColumns; }
int row(int hex) { return hex / kBattleColumns; }

// The grid's neighbour rule: -1 outside the field or in an edge column;
// from column 0 only the right side, from column 16 only the left.
int neighbourHex(int hex, int direction) {
  if (!IsBattleHex(hex)) return -1;
  if (column(hex) == 0 && direction >= 3) return -1;
  if (column(hex) == 16 && direction <= 2) return -1;
  // Odd rows are shifted half a hex, which this one step evens out. Hex 93 (row 5, column 8) has
  // base 92, so direction 0 gives 76 (row 4, column 8) and direction 5 gives 75 (row 4, column 7).
  const int base = hex - row(hex) % 2;
  int next = -1;
  switch (direction) {
    case 0: next = base - 16; break;
    case 1: next = hex + 1; break;
    case 2: next = base + 18; break;
    case 3: next = base + 17; break;
    case 4: next = hex - 1; break;
    case 5: next = base - 17; break;
    default: return -1;
  }
  if (!IsBattleHex(next) || IsEdgeColumn(next)) return -1;
  // A step sideways never wraps into another row.
  if ((direction == 1 || direction == 4) && row(next) != row(hex)) return -1;
  return next;
}

// Measures along two slanted axes. When both differences point the same way one step can serve
// both, so the larger counts; otherwise they add up. From row 5, column 2 to row 3, column 12 they
// are 11 and 9, so the distance is 11.
int hexDistance(int a, int b) {
  const int ra = a / 17, ca = a % 17, rb = b / 17, cb = b % 17;
  const int u = (cb + (ra + 1) / 2) - ((rb + 1) / 2 + ca);
  const int v = (cb + rb / 2) - (ca + ra / 2);
  if ((u < 0) != (v < 0)) return std::abs(u) + std::abs(v);
  return std::max(std::abs(u), std::abs(v));
}

class fakeField;

class fakeStack : public battleStack {
 public:
  fakeStack(fakeField& field, int side, int hex, int speed, int flags = 0)
      : field_(field), side_(side), hex_(hex), speed_(speed), flags_(flags) {}
  int Hex() const override { return hex_; }
  bool FacesRight() const override { return facesRight; }
  int CreatureType() const override { return creature; }
  int Side() const override { return side_; }
  bool TestFlags(int bits) const override { return (flags_ & bits) != 0; }
  bool IsGone() const override { return gone; }
  bool CannotMove() const override { return false; }
  bool HasTargetStack() const override { return hasTarget; }
  // Defined after the field class, because it looks up the field's blocked hexes and stacks.
  bool CanOccupyHex(int hex, bool allowShift, int* head) const override;
  bool CanShoot(const battleStack*) const override { return shooter; }
  // Directions 0 to 5 go round the hex, 0 to 2 on the right and 3 to 5 on the left. 6 and 7 exist
  // for two-hex stacks and turn into a real direction by the way the stack faces.
  int GetAdjacentHex(int hex, int direction) const override {
    if (direction == 6) direction = facesRight ? 5 : 0;
    if (direction == 7) direction = facesRight ? 3 : 2;
    return neighbourHex(hex, direction);
  }
  // For a two-hex stack, directions on the facing side start from the front hex. Facing right on
  // 93, direction 6 moves to 94 and then up left to 76, the hex that touches both halves.
  int GetAdjacentHexOfBody(int hex, int direction) const override {
    if (TestFlags(kTwoHex)) {
      const bool front = facesRight ? (direction <= 2 || direction >= 6) : direction >= 3;
      if (front) hex += facesRight ? 1 : -1;
    }
    return GetAdjacentHex(hex, direction);
  }
  // The second hex lies ahead of the stack. A one-hex stack returns its own hex, so callers need
  // not tell the two apart.
  int GetSecondHex() const override { return TestFlags(kTwoHex) ? hex_ + (facesRight ? 1 : -1) : hex_; }
  int GetSpeed() const override { return speed_; }

  bool facesRight = true;
  int creature = 1;
  bool gone = false;
  bool hasTarget = false;
  bool shooter = false;

 private:
  fakeField& field_;
  int side_;
  int hex_;
  int speed_;
  int flags_;
};

class fakeField : public battleField {
 public:
  // Stacks are held by pointer, so the references the tests keep stay valid when the list grows.
  fakeStack& add(int side, int hex, int speed, int flags = 0) {
    stacks_[side].push_back(std::make_unique<fakeStack>(*this, side, hex, speed, flags));
    return *stacks_[side].back();
  }
  // Finds a stack by either of its hexes. Stacks that are gone are passed over, so their hexes
  // count as free.
  battleStack* StackAt(int hex) override {
    for (auto& side : stacks_) {
      for (auto& stack : side) {
        if (!stack->IsGone() && (stack->Hex() == hex || stack->GetSecondHex() == hex)) return stack.get();
      }
    }
    return nullptr;
  }
  int StackCount(int side) const override { return static_cast<int>(stacks_[side].size()); }
  battleStack* Stack(int side, int index) override { return stacks_[side][index].get(); }
  int ControllingSide(const battleStack& stack) const override { return stack.Side(); }
  bool CanTeleportStackTo(const battleStack& stack, int hex) const override { return hex != stack.Hex(); }
  // Side 0 may place in columns up to 1 and side 1 from 15 on; the edge columns 0 and 16 are ruled
  // out elsewhere.
  bool IsBeyondPlacementZone(int side, int hex) const override {
    return side == 0 ? column(hex) > 1 : column(hex) < 15;
  }
  bool HasMoat() const override { return moat; }
  bool HasMoatSecondColumn() const override { return false; }
  int GateState() const override { return 0; }
  int ObstacleFeatures(int hex) const override { return blocked.count(hex) ? 1 : 0; }
  int ObstacleSide(int) const override { return -1; }
  bool IsReachable(int hex) const override { return reachable[hex]; }
  void SetReachable(int hex, bool on) override { reachable[hex] = on; }
  void SetReachableFront(int hex, bool on) override { front[hex] = on; }
  int GetHexDistance(int a, int b) const override { return hexDistance(a, b); }

  std::set<int> marked() const {
    std::set<int> hexes;
    for (int hex = 0; hex < kBattleHexes; ++hex) {
      if (reachable[hex]) hexes.insert(hex);
    }
    return hexes;
  }

  bool moat = false;
  std::set<int> blocked;
  bool reachable[kBattleHexes] = {};
  bool front[kBattleHexes] = {};

 private:
  std::vector<std::unique_ptr<fakeStack>> stacks_[2];
};

// The shift argument is ignored: the head is reported as the hex asked for, even when the answer
// is no. A two-hex stack also needs the hex ahead of it free, and near the edge there is none.
bool fakeStack::CanOccupyHex(int hex, bool, int* head) const {
  if (head) *head = hex;
  auto free = [&](int h) {
    if (!IsBattleHex(h) || IsEdgeColumn(h) || field_.blocked.count(h)) return false;
    const battleStack* there = field_.StackAt(h);
    // A stack does not block itself, or a two-hex stack could not step onto a hex it already half
    // covers.
    return !there || there == this;
  };
  if (!free(hex)) return false;
  if (!TestFlags(kTwoHex)) return true;
  const int body = neighbourHex(hex, facesRight ? 1 : 4);
  return body >= 0 && free(body);
}

// Every hex but edge columns within the distance of the start.
std::set<int> withinDistance(int start, int distance) {
  std::set<int> hexes;
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (!IsEdgeColumn(hex) && hexDistance(start, hex) <= distance) hexes.insert(hex);
  }
  return hexes;
}

int hexAt(int r, int c) { return r * kBattleColumns + c; }

class BattleReachTest : public ::testing::Test {
 protected:
  pathFinder finder;
  fakeField field;
};

TEST_F(BattleReachTest, SpeedFiveReachesDistanceFive) {
  fakeStack& stack = field.add(0, hexAt(5, 8), 5);
  finder.MarkCombatReachable(field, stack, 0, 5, false, -1);
  // On an empty field nothing forces a detour, so the steps walked equal the plain distance.
  EXPECT_EQ(field.marked(), withinDistance(hexAt(5, 8), 5));
}

TEST_F(BattleReachTest, MoatTakesTheRestOfTheTurn) {
  constexpr int kMoatHex = 95;  // row 5, column 10
  fakeStack& stack = field.add(0, hexAt(5, 7), 5);
  // A first run without the moat shows that column 11, four steps away, is within reach, so the
  // later refusal is due to the moat. It also shows that a new marking clears the old one.
  finder.MarkCombatReachable(field, stack, 0, 5, false, -1);
  EXPECT_TRUE(field.reachable[hexAt(5, 11)]);
  field.moat = true;
  finder.MarkCombatReachable(field, stack, 0, 5, false, -1);
  // Entered at distance 2, the moat hex costs 3 more and ends the turn.
  EXPECT_TRUE(field.reachable[kMoatHex]);
  EXPECT_EQ(finder.HexRecord(kMoatHex).movementUsed, 5);
  EXPECT_FALSE(field.reachable[hexAt(5, 11)]);
  EXPECT_FALSE(field.reachable[hexAt(5, 12)]);
  for (int hex : field.marked()) EXPECT_LE(column(hex), 11) << hex;
  // A flyer ignores the moat.
  fakeStack& flyer = field.add(0, hexAt(3, 7), 5, battleStack::kFlyer);
  finder.MarkCombatReachable(field, flyer, 0, 5, false, -1);
  EXPECT_TRUE(field.reachable[hexAt(5, 11)]);
}

TEST_F(BattleReachTest, FlyerPassesFewerThanItsSpeedOfBlockedHexes) {
  for (int wall : {2, 3}) {
    SCOPED_TRACE(wall);
    // A new field for each width, so no wall or stack carries over.
    fakeField walled;
    // The wall fills its columns in all eleven rows, so there is no way round it.
    for (int r = 0; r < 11; ++r) {
      for (int c = 3; c < 3 + wall; ++c) walled.blocked.insert(hexAt(r, c));
    }
    fakeStack& flyer = walled.add(0, hexAt(5, 2), 3, battleStack::kFlyer);
    // Over a wall of two it lands beyond; a wall of three is as wide as its
    // speed, so it never lands, however far the search goes.
    finder.SearchCombatHexes(walled, flyer, 0, -1, false, 20, 3);
    EXPECT_EQ(finder.HexRecord(hexAt(5, 3 + wall)).Has(searchRecord::kReached), wall == 2);
    finder.MarkCombatReachable(walled, flyer, 0, 3, false, -1);
    // With a wall of two, column 5 is the first free one and three steps from the start. With a
    // wall of three it is blocked itself.
    EXPECT_EQ(walled.reachable[hexAt(5, 5)], wall == 2);
    for (int hex : walled.marked()) EXPECT_FALSE(walled.blocked.count(hex)) << hex;
    // On foot the wall stops it.
    fakeStack& walker = walled.add(1, hexAt(8, 2), 3);
    finder.MarkCombatReachable(walled, walker, 1, 3, false, -1);
    for (int hex : walled.marked()) EXPECT_LT(column(hex), 3) << hex;
  }
}

TEST_F(BattleReachTest, PlacementMarksOnlyTheSidesZone) {
  fakeStack& stack = field.add(0, hexAt(4, 1), 4);
  finder.MarkCombatReachable(field, stack, 0, 4, true, -1);
  std::set<int> zone;
  // Speed does not count here: row 10 is six rows from the stack, farther than its speed of 4, and
  // still belongs to the zone.
  for (int r = 0; r < 11; ++r) zone.insert(hexAt(r, 1));
  EXPECT_EQ(field.marked(), zone);

  fakeStack& defender = field.add(1, hexAt(4, 15), 4);
  finder.MarkCombatReachable(field, defender, 1, 4, true, -1);
  for (int hex : field.marked()) EXPECT_EQ(column(hex), 15);
  EXPECT_EQ(field.marked().size(), 11u);
}

TEST_F(BattleReachTest, ShooterMarksEveryLivingEnemy) {
  // Speed 1 keeps the archer far from its enemies, so marks on them can come only from shooting.
  fakeStack& archer = field.add(0, hexAt(5, 2), 1);
  archer.shooter = true;
  fakeStack& near = field.add(1, hexAt(1, 14), 4);
  fakeStack& wide = field.add(1, hexAt(9, 12), 4, battleStack::kTwoHex);
  fakeStack& dead = field.add(1, hexAt(7, 14), 4);
  dead.gone = true;
  fakeStack& friendly = field.add(0, hexAt(2, 9), 4);
  finder.MarkCombatReachable(field, archer, 0, 1, false, -1);
  EXPECT_TRUE(field.reachable[near.Hex()]);
  EXPECT_TRUE(field.reachable[wide.Hex()]);
  EXPECT_TRUE(field.reachable[wide.GetSecondHex()]);
  EXPECT_FALSE(field.reachable[dead.Hex()]);
  EXPECT_FALSE(field.reachable[friendly.Hex()]);
  // Berserk (no side of its own): friends are targets too.
  finder.MarkCombatReachable(field, archer, -1, 1, false, -1);
  EXPECT_TRUE(field.reachable[friendly.Hex()]);
  EXPECT_TRUE(field.reachable[near.Hex()]);
  // A shooter that cannot shoot marks only where it can go.
  archer.shooter = false;
  finder.MarkCombatReachable(field, archer, 0, 1, false, -1);
  EXPECT_FALSE(field.reachable[near.Hex()]);
}

TEST_F(BattleReachTest, TwoHexStackMarksItsBody) {
  fakeStack& wide = field.add(0, hexAt(5, 12), 2, battleStack::kTwoHex);
  finder.MarkCombatReachable(field, wide, 0, 2, false, -1);
  std::set<int> bodies;
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (field.front[hex]) bodies.insert(hex);
  }
  std::set<int> expected;
  for (int head : field.marked()) {
    // The body lies one column right of the head, as the stack faces right. Bodies in an edge
    // column are not expected.
    if (!IsEdgeColumn(head + 1)) expected.insert(head + 1);
  }
  // Two empty sets would be equal, so the comparison below needs this check.
  EXPECT_FALSE(bodies.empty());
  EXPECT_EQ(bodies, expected);
  EXPECT_FALSE(field.front[hexAt(5, 16)]);
}

TEST_F(BattleReachTest, TurnsToReachAHex) {
  fakeStack& stack = field.add(0, hexAt(5, 3), 4);
  finder.SearchCombatHexes(field, stack, 0, -1, false, 20, 4);
  // The count is the distance divided by the speed of 4, rounded up, and at least 1: distance 4
  // takes one turn, 5 and 8 take two, 9 takes three. The stack's own hex counts as one turn.
  for (const auto& [hex, turns] : {std::pair{hexAt(5, 3), 1}, std::pair{hexAt(5, 4), 1}, std::pair{hexAt(5, 7), 1},
                                   std::pair{hexAt(5, 8), 2}, std::pair{hexAt(5, 11), 2}, std::pair{hexAt(5, 12), 3}}) {
    EXPECT_EQ(finder.TurnsToReachHex(stack, hex), turns) << hex;
  }
  // A stack that cannot move never gets there, rather than dividing by 0.
  fakeStack& still = field.add(0, hexAt(2, 3), 0);
  // The records still hold the other stack's search, in which this hex was reached, so the answer
  // here comes from the speed of 0.
  EXPECT_EQ(finder.TurnsToReachHex(still, hexAt(5, 8)), pathFinder::kNeverReached);
}

TEST_F(BattleReachTest, PathToATargetComesTargetEndFirst) {
  fakeStack& stack = field.add(0, hexAt(5, 2), 20);
  fakeStack& enemy = field.add(1, hexAt(3, 12), 4);
  // With a target the way may end on the enemy's hex, although the stack could not stand there.
  stack.hasTarget = true;
  ASSERT_TRUE(finder.SearchCombatHexes(field, stack, 0, enemy.Hex(), false, 20, 20));
  const std::vector<searchRecord*>& route = finder.Route();
  ASSERT_GE(route.size(), 2u);
  EXPECT_EQ(route.front()->position.x(), enemy.Hex());
  // Each hex of the way is next to the one before it, back to the start.
  for (size_t i = 1; i < route.size(); ++i) {
    EXPECT_EQ(hexDistance(route[i - 1]->position.x(), route[i]->position.x()), 1) << i;
  }
  // The route leaves out the start, so its last entry is the first step. Eleven steps give eleven
  // entries, the enemy's hex included.
  EXPECT_EQ(hexDistance(route.back()->position.x(), stack.Hex()), 1);
  EXPECT_EQ(route.size(), static_cast<size_t>(hexDistance(stack.Hex(), enemy.Hex())));

  // A move to an empty hex ends on that hex.
  stack.hasTarget = false;
  const int goal = hexAt(8, 9);
  ASSERT_TRUE(finder.SearchCombatHexes(field, stack, 0, goal, false, 20, 20));
  EXPECT_EQ(finder.Route().front()->position.x(), goal);
  EXPECT_EQ(finder.Route().size(), static_cast<size_t>(hexDistance(stack.Hex(), goal)));
  // Out of reach: no path.
  EXPECT_FALSE(finder.SearchCombatHexes(field, stack, 0, goal, false, 3, 3));
}

TEST_F(BattleReachTest, TeleportTargetsAreStandableHexesAndTheirEnemies) {
  fakeStack& caster = field.add(0, hexAt(5, 2), 4);
  fakeStack& enemy = field.add(1, hexAt(5, 10), 4);
  field.blocked.insert(hexAt(4, 10));
  finder.MarkCombatTargets(field, caster, 0);
  // Seven steps away, beyond the caster's speed of 4: teleport marks do not depend on walking
  // range.
  EXPECT_TRUE(field.reachable[hexAt(5, 9)]);
  EXPECT_TRUE(field.reachable[enemy.Hex()]);
  EXPECT_FALSE(field.reachable[hexAt(4, 10)]);
  EXPECT_FALSE(field.reachable[caster.Hex()]);
  EXPECT_FALSE(field.reachable[hexAt(5, 0)]);
}

}  // namespace
