// The battlefield grid: the neighbour table, the directions around a
// two-hex stack, the hex distance against a breadth-first count, screen
// points to hexes, and hex arguments outside the field.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <queue>

namespace {

class CombatGridTest : public ::testing::Test {
 protected:
  combatStack& place(int side, int index, int hex, uint32_t flags, bool facesRight) {
    return bare.place(side, index, hex, 4, flags, facesRight);
  }

  testing_support::bareBattle bare;
  combatManager* battle = &bare.manager();
};

TEST_F(CombatGridTest, NeighboursFollowTheRowShift) {
  struct Case {
    int hex;
    std::array<int, 6> neighbours;
  };
  const Case cases[] = {
      {16, {-1, -1, -1, -1, 15, -1}},   // row 0, column 16: only its left
      {17, {-1, 18, -1, -1, -1, -1}},   // row 1, column 0: only its right
      {18, {1, 19, 35, -1, -1, -1}},    // row 1, column 1: nothing in column 0
      {39, {23, 40, 57, 56, 38, 22}},   // an even row
      {56, {39, 57, 73, 72, 55, 38}},   // an odd row
      {5, {-1, 6, 23, 22, 4, -1}},      // row 0 has nothing above
      {181, {165, 182, -1, -1, 180, 164}},  // row 10 has nothing below
  };
  for (const Case& c : cases) {
    for (int d = 0; d < 6; ++d) {
      EXPECT_EQ(battle->neighbours[c.hex][d], c.neighbours[d]) << c.hex << " direction " << d;
      EXPECT_EQ(GetNeighbourHex(c.hex, d), c.neighbours[d]) << c.hex << " direction " << d;
    }
  }
  EXPECT_EQ(GetNeighbourHex(39, kDirectionAbove), 22);
  EXPECT_EQ(GetNeighbourHex(39, kDirectionBelow), 56);
  for (int d = 0; d < 6; ++d) EXPECT_EQ(GetOppositeDirection(GetOppositeDirection(d)), d);
  EXPECT_EQ(GetOppositeDirection(6), 7);
  EXPECT_EQ(GetOppositeDirection(7), 6);
  EXPECT_EQ(GetOppositeDirection(-3), 6);
}

TEST_F(CombatGridTest, TwoHexStackHasEightDirections) {
  const combatStack& wide = place(0, 0, 40, kStackTwoHex, true);
  EXPECT_EQ(wide.GetSecondHex(), 41);
  EXPECT_EQ(wide.GetAdjacentHexOfBody(40, 1), 42);
  EXPECT_EQ(wide.GetAdjacentHexOfBody(40, 4), 39);
  EXPECT_EQ(wide.GetAdjacentHexOfBody(40, 6), 24);
  EXPECT_EQ(wide.GetAdjacentHexOfBody(40, 7), 58);
  // Clockwise 0, 1, 2, 7, 3, 4, 5, 6 and back.
  int d = 0;
  for (int expected : {1, 2, 7, 3, 4, 5, 6, 0}) {
    d = wide.NextDirection(d);
    EXPECT_EQ(d, expected);
    EXPECT_EQ(wide.PreviousDirection(wide.NextDirection(d)), d);
  }
  // Its occupancy bytes: left cell 0, right cell 1.
  EXPECT_EQ(battle->hexes[40].occupantCell, 0);
  EXPECT_EQ(battle->hexes[41].occupantCell, 1);
  EXPECT_EQ(battle->hexes[41].GetStack(), &wide);
  // Facing left, the same body seen from its rear cell 41.
  combatStack& mirrored = place(1, 0, 60, kStackTwoHex, false);
  EXPECT_EQ(mirrored.GetSecondHex(), 59);
  EXPECT_EQ(battle->hexes[60].occupantCell, 1);
  EXPECT_EQ(battle->hexes[59].occupantCell, 0);
}

TEST_F(CombatGridTest, DistanceIsTheNumberOfStepsThroughTheTable) {
  EXPECT_EQ(GetHexDistance(18, 50), 16);
  // Breadth-first from every cell outside the edge columns.
  for (int from = 0; from < kBattleHexes; ++from) {
    if (IsEdgeColumnHex(from)) continue;
    std::array<int, kBattleHexes> steps;
    steps.fill(-1);
    steps[from] = 0;
    std::queue<int> open;
    open.push(from);
    while (!open.empty()) {
      const int hex = open.front();
      open.pop();
      for (int d = 0; d < 6; ++d) {
        const int next = battle->neighbours[hex][d];
        if (next >= 0 && steps[next] < 0) {
          steps[next] = steps[hex] + 1;
          open.push(next);
        }
      }
    }
    for (int to = 0; to < kBattleHexes; ++to) {
      if (IsEdgeColumnHex(to)) continue;
      ASSERT_EQ(GetHexDistance(from, to), steps[to]) << from << " -> " << to;
    }
  }
}

// The screen areas of the two heroes, the keep and the upper tower on an
// 800-pixel screen; -1 elsewhere.
int areaAt(int x, int y) {
  if (x <= 57 && y >= 16 && y <= 127) return kHexSideZeroHero;
  if (x >= 741 && y >= 16 && y <= 127) return kHexSideOneHero;
  if (x >= 742 && y >= 160 && y <= 337) return kHexKeepArea;
  if (x >= 564 && x <= 651 && y <= 85) return kHexUpperTowerArea;
  return -1;
}

TEST_F(CombatGridTest, ScreenPointsFindTheirHex) {
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    const combatHex& cell = battle->hexes[hex];
    // The middle of the hex's picture, unless a screen area covers it.
    const int x = cell.left + 22, y = cell.top + 26;
    EXPECT_EQ(battle->HexFromScreenPoint(x, y), areaAt(x, y) >= 0 ? areaAt(x, y) : hex) << hex;
    // Its stored centre lies at the top of the row band below; there an
    // even row's last column is past the band's right end.
    const bool pastTheBand = RowOfHex(hex) % 2 == 0 && ColumnOfHex(hex) == kBattleColumns - 1;
    const int expected = areaAt(cell.x, cell.y) >= 0 ? areaAt(cell.x, cell.y) : pastTheBand ? -1 : hex;
    EXPECT_EQ(battle->HexFromScreenPoint(cell.x, cell.y), expected) << hex;
  }
  // The screen areas come first.
  EXPECT_EQ(battle->HexFromScreenPoint(0, 16), kHexSideZeroHero);
  EXPECT_EQ(battle->HexFromScreenPoint(57, 127), kHexSideZeroHero);
  EXPECT_EQ(battle->HexFromScreenPoint(799 - 59 + 1, 20), kHexSideOneHero);
  EXPECT_EQ(battle->HexFromScreenPoint(799, 337), kHexKeepArea);
  EXPECT_EQ(battle->HexFromScreenPoint(600, 40), kHexUpperTowerArea);
  // Left of x = 36 on an even row, above the grid, below it.
  EXPECT_EQ(battle->HexFromScreenPoint(35, 86 + 42 * 2 + 20), -1);
  EXPECT_EQ(battle->HexFromScreenPoint(36, 86 + 42 * 2 + 20), 2 * kBattleColumns);
  EXPECT_EQ(battle->HexFromScreenPoint(300, 85), -1);
  EXPECT_EQ(battle->HexFromScreenPoint(300, 86 + 472), -1);
  // The corners of a band's top ten pixels belong to the upper-left and
  // upper-right neighbours.
  for (int hex = kBattleColumns; hex < kBattleHexes; ++hex) {
    const int column = ColumnOfHex(hex);
    if (column < 2 || column > 14) continue;
    const int left = RowOfHex(hex) % 2 ? 14 + 44 * column : 36 + 44 * column;
    const int top = 86 + 42 * RowOfHex(hex);
    EXPECT_EQ(battle->HexFromScreenPoint(left + 1, top), battle->neighbours[hex][5]) << hex;
    EXPECT_EQ(battle->HexFromScreenPoint(left + 42, top + 1), battle->neighbours[hex][0]) << hex;
    // The middle of the band's top stays in the hex.
    EXPECT_EQ(battle->HexFromScreenPoint(left + 22, top), hex) << hex;
  }
}

TEST_F(CombatGridTest, HexesOutsideTheFieldAnswerNothing) {
  const combatStack& stack = place(0, 0, 40, 0, true);
  for (int hex : {-1, -17, -200, 187, 255, 1000}) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(GetNeighbourHex(hex, 1), -1);
    EXPECT_EQ(stack.GetAdjacentHex(hex, 1), -1);
    EXPECT_EQ(stack.GetAdjacentHexOfBody(hex, 2), -1);
    EXPECT_FALSE(stack.CanOccupyHex(hex, true, nullptr));
    EXPECT_FALSE(battle->AreHexesAdjacent(hex, 40));
    EXPECT_FALSE(battle->AreHexesAdjacent(40, hex));
    EXPECT_FALSE(battle->HasAdjacentEnemy(stack, hex, nullptr));
    EXPECT_FALSE(battle->IsHexInMoat(hex, nullptr));
    EXPECT_EQ(battle->GetHexObstacle(hex), nullptr);
  }
  EXPECT_EQ(stack.GetAdjacentHex(40, 8), -1);
  EXPECT_EQ(stack.GetAdjacentHex(40, -1), -1);
  EXPECT_EQ(battle->GetStack(-1, 0), nullptr);
  EXPECT_EQ(battle->GetStack(2, 0), nullptr);
  EXPECT_EQ(battle->GetStack(0, 21), nullptr);
  EXPECT_EQ(battle->GetHexAt(17, 0), nullptr);
  EXPECT_EQ(battle->GetHexAt(-1, 3), nullptr);
  EXPECT_EQ(battle->hexes[0].GetCorpseStack(-1), nullptr);
  EXPECT_EQ(battle->hexes[0].GetCorpseStack(0), nullptr);
}

TEST_F(CombatGridTest, OccupyingAHex) {
  const combatStack& single = place(0, 0, 40, 0, true);
  combatStack& wide = place(0, 1, 72, kStackTwoHex, true);
  place(1, 0, 75, 0, false);
  EXPECT_TRUE(single.CanOccupyHex(40, false, nullptr));   // its own
  EXPECT_TRUE(single.CanOccupyHex(44, false, nullptr));
  EXPECT_FALSE(single.CanOccupyHex(72, false, nullptr));  // another's
  EXPECT_FALSE(single.CanOccupyHex(34, false, nullptr));  // edge column
  battle->hexes[45].features |= kHexBlocked;
  EXPECT_FALSE(single.CanOccupyHex(45, false, nullptr));
  // Two hexes: the front cell must be free too.
  int head = -1;
  EXPECT_TRUE(wide.CanOccupyHex(73, false, &head));  // its own second cell
  EXPECT_EQ(head, 73);
  EXPECT_FALSE(wide.CanOccupyHex(74, false, &head));  // 75 is taken
  EXPECT_FALSE(wide.CanOccupyHex(100, true, nullptr));  // front in column 16
  // With the shift it stands one hex back when that is free or its own,
  // provided it is the stack whose turn it is.
  battle->activeSide = 0;
  battle->activeStackIndex = 1;
  EXPECT_TRUE(wide.CanOccupyHex(74, true, &head));
  EXPECT_EQ(head, 73);
  battle->activeStackIndex = 0;
  EXPECT_FALSE(wide.CanOccupyHex(74, true, &head));
  EXPECT_TRUE(wide.CanOccupyHex(46, true, &head));
  EXPECT_EQ(head, 46);
}

TEST_F(CombatGridTest, DirectionsTowardStacks) {
  combatStack& wide = place(0, 0, 40, kStackTwoHex, true);
  combatStack& front = place(1, 0, 42, 0, false);
  combatStack& behind = place(1, 1, 39, 0, false);
  combatStack& above = place(1, 2, 24, 0, false);
  EXPECT_EQ(wide.GetAttackDirection(40, &front, 42), 1);
  EXPECT_EQ(wide.GetAttackDirection(40, &behind, 39), 4);
  EXPECT_EQ(wide.GetAttackDirection(40, &above, 24), 6);
  // A front direction wins over a rear one found first.
  EXPECT_EQ(wide.GetDirectionToStack(40, &behind), 4);
  EXPECT_EQ(wide.GetDirectionToStack(40, &front), 1);
  EXPECT_EQ(wide.GetAttackDirection(40, &front, 100), -1);
  // Enemies stand at 1 (front), 4 (rear) and 6 (above both cells).
  const uint8_t enemies = wide.GetBlockedDirections(40, 1, -1);
  EXPECT_EQ(enemies, static_cast<uint8_t>(~0x52 & 0xFF));
  // A one-hex stack never has directions 6 and 7.
  const combatStack& single = place(0, 1, 100, 0, true);
  EXPECT_EQ(single.GetBlockedDirections(100, 2, -1) & 0xC0, 0xC0);
  // With a filter only that hex may pass.
  wide.targetSide = 1;
  wide.targetIndex = 0;
  EXPECT_EQ(wide.GetBlockedDirections(40, 0, 42), static_cast<uint8_t>(~0x02 & 0xFF));
  EXPECT_EQ(wide.GetBlockedDirections(40, 0, 39), 0xFF);
  EXPECT_TRUE(wide.IsNextToEnemy(42));
  EXPECT_TRUE(wide.IsNextToEnemy(39));
  EXPECT_FALSE(wide.IsNextToEnemy(44));
}

TEST_F(CombatGridTest, CorpsesLieInTheOrderTheyDied) {
  combatHex& cell = battle->hexes[60];
  const combatStack& first = place(0, 0, 40, 0, true);
  const combatStack& second = place(1, 3, 44, 0, false);
  cell.AddCorpse(0, 0, combatHex::kNone);
  cell.AddCorpse(1, 3, combatHex::kNone);
  cell.AddCorpse(0, 0, combatHex::kNone);
  EXPECT_EQ(cell.GetCorpseStack(0), &first);
  EXPECT_EQ(cell.GetCorpseStack(1), &second);
  EXPECT_EQ(cell.GetCorpseStack(3), nullptr);
  EXPECT_FALSE(cell.IsEmpty());
  cell.RemoveCorpse(0, 0);
  EXPECT_EQ(cell.corpseCount, 1);
  EXPECT_EQ(cell.GetCorpseStack(0), &second);
  // The list holds 14; more are not written past its end.
  for (int i = 0; i < 20; ++i) cell.AddCorpse(0, i % 20, combatHex::kNone);
  EXPECT_EQ(cell.corpseCount, combatHex::kMaxCorpses);
  cell.corpseCount = 40;  // a count from nowhere reads no further either
  EXPECT_EQ(cell.GetCorpseStack(20), nullptr);
  cell.RemoveCorpse(1, 3);
  EXPECT_EQ(cell.corpseCount, combatHex::kMaxCorpses - 1);
}

TEST_F(CombatGridTest, MoatGateAndRange) {
  // No moat: nothing is in it.
  EXPECT_FALSE(battle->IsHexInMoat(95, nullptr));
  battle->hasMoat = 1;
  battle->fortLevel = 2;
  battle->gateState = 3;
  int row = -2;
  EXPECT_TRUE(battle->IsHexInMoat(44, &row));
  EXPECT_EQ(row, 2);
  EXPECT_TRUE(battle->IsHexInMoat(95, &row));
  EXPECT_FALSE(battle->IsHexInMoat(43, &row));
  EXPECT_EQ(row, -1);
  // The lowered bridge covers 95; the second line only with the outer moat.
  battle->gateState = 1;
  EXPECT_FALSE(battle->IsHexInMoat(95, nullptr));
  battle->hasOuterMoat = 1;
  EXPECT_TRUE(battle->IsHexInMoat(43, nullptr));
  EXPECT_FALSE(battle->IsHexInMoat(94, nullptr));
  battle->gateState = 3;
  EXPECT_TRUE(battle->IsHexInMoat(94, nullptr));
  // The raised gate blocks 95 and 96 unless the defender may pass.
  battle->controllingSide = 0;
  EXPECT_TRUE(battle->IsHexBlocked(95));
  EXPECT_TRUE(battle->IsHexBlocked(96));
  battle->controllingSide = 1;
  EXPECT_FALSE(battle->IsHexBlocked(96));
  place(0, 0, 94, 0, true);
  EXPECT_TRUE(battle->IsHexBlocked(96));
  battle->hexes[94].ClearOccupant();
  battle->hexes[95].AddCorpse(0, 1, combatHex::kNone);
  EXPECT_TRUE(battle->IsHexBlocked(95));
  battle->gateState = 0;
  EXPECT_FALSE(battle->IsHexBlocked(95));
  battle->hexes[96].features |= kHexBlocked;  // the gate's bit is not read
  EXPECT_FALSE(battle->IsHexBlocked(96));
  battle->fortLevel = 0;
  EXPECT_TRUE(battle->IsHexBlocked(96));
  // Shots over more than ten hexes; a two-hex target needs both cells far.
  const combatStack& shooter = place(0, 1, HexFromColumnRow(2, 5), 0, true);
  const combatStack& near = place(1, 0, HexFromColumnRow(12, 5), 0, false);
  const combatStack& far = place(1, 1, HexFromColumnRow(14, 5), 0, false);
  const combatStack& wide = place(1, 2, HexFromColumnRow(12, 7), kStackTwoHex, false);
  EXPECT_FALSE(battle->HasRangePenalty(shooter, near));
  EXPECT_TRUE(battle->HasRangePenalty(shooter, far));
  EXPECT_EQ(GetHexDistance(shooter.hex, wide.hex), 11);
  EXPECT_EQ(GetHexDistance(shooter.hex, wide.GetSecondHex()), 10);
  EXPECT_FALSE(battle->HasRangePenalty(shooter, wide));
  hero archer;
  archer.doll[0].id = 91;
  battle->heroes[0] = &archer;
  EXPECT_FALSE(battle->HasRangePenalty(shooter, far));
  EXPECT_TRUE(IsPointInCombatView(799, 555));
  EXPECT_FALSE(IsPointInCombatView(800, 10));
  EXPECT_FALSE(IsPointInCombatView(10, 556));
}

}  // namespace
