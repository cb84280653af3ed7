// The seven-slot army: slot choice when adding, spreading a total, merging
// with room made by joining duplicate stacks, counts that stop at the
// int32 limits, and the 56-byte saved form.
#include "game/state/army_group.h"
#include "tests/state/army_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace army_testing;

namespace {

// Pins down how armyGroup adds, fills, swaps, merges and saves its stacks. Each test builds small
// armies from (creature, count) lists, runs an operation and compares the result with a value or
// another list. An empty slot is creature -1 with count 0; the comparison drops such slots from
// the end, so an expected list can stop at its last stack. The tests share no state and can run in
// any order.
TEST(ArmyGroup, NewArmyIsEmpty) {
  armyGroup empty;
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    EXPECT_EQ(empty.type[i], -1);
    EXPECT_EQ(empty.count[i], 0);
  }
  EXPECT_EQ(empty.CountStacks(), 0);
}

// Slot -1 leaves the choice to Add. The creature's own stack comes first, so 10 + 3 makes 13 in
// slot 1 while slot 0 stays free; creature 9, which has no stack, then takes slot 0.
TEST(ArmyGroup, AddPrefersAnExistingStackOverAnEarlierEmptySlot) {
  armyGroup troops = army({{-1, 0}, {5, 10}});
  ASSERT_TRUE(troops.Add(5, 3, -1));
  EXPECT_EQ(troops.count[1], 13);
  EXPECT_EQ(troops.type[0], -1);
  ASSERT_TRUE(troops.Add(9, 2, -1));
  EXPECT_EQ(troops.type[0], 9);
  EXPECT_EQ(troops.CountOfType(5), 13);
  EXPECT_EQ(troops.CountStacks(), 2);
}

TEST(ArmyGroup, AddToAFullArmyOfOtherCreaturesChangesNothing) {
  armyGroup full = army({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});
  const armyGroup before = full;
  EXPECT_FALSE(full.CanAdd(7));
  EXPECT_FALSE(full.Add(7, 4, -1));
  EXPECT_TRUE(sameArmy(full, before));
  EXPECT_TRUE(full.CanAdd(3));
}

// The count of -6 is treated as 0 before the 5 is added; plain addition would leave -1.
TEST(ArmyGroup, AddOntoANegativeCountStartsFromZero) {
  armyGroup troops = army({{4, -6}});
  ASSERT_TRUE(troops.Add(4, 5, 0));
  EXPECT_EQ(troops.count[0], 5);
}

// Creatures 0 to 121 are accepted, with or without a chosen slot. Refusing -1 matters because it
// also marks an empty slot, so a search for a matching stack would find slot 0.
TEST(ArmyGroup, AddRefusesACreatureOutsideTheTable) {
  for (int creature : {-1, -5, 122, 1000}) {
    armyGroup troops = army({{-1, 0}, {4, 2}});
    EXPECT_FALSE(troops.Add(creature, 3, -1)) << creature;
    EXPECT_FALSE(troops.Add(creature, 3, 0)) << creature;
    EXPECT_TRUE(sameArmy(troops, army({{-1, 0}, {4, 2}}))) << creature;
  }
  armyGroup troops;
  EXPECT_TRUE(troops.Add(121, 1, -1));
  EXPECT_TRUE(troops.Add(0, 1, -1));
}

TEST(ArmyGroup, CountsStopAtTheInt32Limits) {
  const int32_t most = std::numeric_limits<int32_t>::max();
  armyGroup troops = army({{3, most - 5}});
  ASSERT_TRUE(troops.Add(3, 100, -1));
  EXPECT_EQ(troops.count[0], most);
  EXPECT_EQ(troops.CountOfType(3), most);

  armyGroup duplicates = army({{3, most}, {3, most}});
  EXPECT_EQ(duplicates.CountOfType(3), most);
  EXPECT_EQ(duplicates.GetTotalCount(), most);

  armyGroup mine = army({{3, most - 1}});
  armyGroup theirs = army({{3, 50}});
  ASSERT_TRUE(mine.MergeAll(theirs));
  EXPECT_EQ(mine.count[0], most);

  // Creature 0 holds slots 0 and 3. Joining them stops at the limit in slot 0, and the freed slot
  // 3 takes creature 9.
  armyGroup crowded = army({{0, most}, {1, 1}, {2, 1}, {0, most}, {4, 1}, {5, 1}, {6, 1}});
  armyGroup newcomer = army({{9, 4}});
  ASSERT_TRUE(crowded.MergeAll(newcomer));
  EXPECT_EQ(crowded.count[0], most);
  EXPECT_EQ(crowded.type[3], 9);
  EXPECT_EQ(std::numeric_limits<int32_t>::min(), SaturatingAdd(std::numeric_limits<int32_t>::min(), -1));
}

// The counts match giving each slot what is left divided by the slots left: 100/7, 86/6, 72/5,
// 58/4 and 44/3 give 14, then 30/2 and 15/1 give 15. With a total of 3 the first four slots hold
// creature 8 with count 0, while 0 or less empties the army.
TEST(ArmyGroup, FillSpreadsTheTotalFromTheFirstSlot) {
  struct Case {
    int total;
    std::vector<std::pair<int, int>> stacks;
  } cases[] = {
      {3, {{8, 0}, {8, 0}, {8, 0}, {8, 0}, {8, 1}, {8, 1}, {8, 1}}},
      {0, {}},
      {-4, {}},
      {100, {{8, 14}, {8, 14}, {8, 14}, {8, 14}, {8, 14}, {8, 15}, {8, 15}}},
      {7, {{8, 1}, {8, 1}, {8, 1}, {8, 1}, {8, 1}, {8, 1}, {8, 1}}},
  };
  for (const Case& c : cases) {
    armyGroup troops = army({{1, 1}, {2, 2}});
    troops.Fill(8, c.total);
    EXPECT_TRUE(sameArmy(troops, army(c.stacks))) << c.total;
  }
}

TEST(ArmyGroup, WholeArmyQueriesAndSwaps) {
  // The stack {7, 0} counts for Contains and CountStacks, which go by the type, but adds nothing
  // to the total of 2 + 0 + 5.
  armyGroup troops = army({{-1, 0}, {4, 2}, {7, 0}, {4, 5}});
  EXPECT_TRUE(troops.HasAnyStack());
  EXPECT_FALSE(armyGroup().HasAnyStack());
  EXPECT_TRUE(troops.Contains(7));
  EXPECT_FALSE(troops.Contains(5));
  EXPECT_EQ(troops.GetTotalCount(), 7);
  EXPECT_EQ(troops.CountStacks(), 3);

  armyGroup other = army({{9, 9}});
  armyGroup::SwapSlots(troops, 1, other, 0);
  EXPECT_TRUE(sameArmy(troops, army({{-1, 0}, {9, 9}, {7, 0}, {4, 5}})));
  EXPECT_TRUE(sameArmy(other, army({{4, 2}})));
  armyGroup::SwapSlots(troops, 0, troops, 3);
  EXPECT_TRUE(sameArmy(troops, army({{4, 5}, {9, 9}, {7, 0}, {-1, 0}})));
}

TEST(ArmyGroup, MergeAllCases) {
  struct Case {
    const char* name;
    armyGroup mine;
    armyGroup theirs;
    bool fits;
    armyGroup mineAfter;
  };
  const Case cases[] = {
      {"same creature joins its stack", army({{3, 10}}), army({{3, 5}}), true, army({{3, 15}})},
      {"new creature takes the first free slot", army({{3, 10}}), army({{-1, 0}, {8, 2}}), true,
       army({{3, 10}, {8, 2}})},
      {"full army of others refuses", army({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}}),
       army({{9, 4}}), false, army({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}})},
      {"duplicates are joined to make room",
       army({{0, 1}, {1, 1}, {2, 1}, {0, 2}, {4, 1}, {5, 1}, {6, 1}}), army({{9, 4}}), true,
       army({{0, 3}, {1, 1}, {2, 1}, {9, 4}, {4, 1}, {5, 1}, {6, 1}})},
  };
  for (const Case& c : cases) {
    // MergeAll changes both armies, so it works on copies; on refusal the originals show that
    // neither side was touched, and on success theirs must end up empty.
    armyGroup mine = c.mine;
    armyGroup theirs = c.theirs;
    EXPECT_EQ(mine.MergeAll(theirs), c.fits) << c.name;
    EXPECT_TRUE(sameArmy(mine, c.mineAfter)) << c.name;
    if (c.fits) {
      EXPECT_EQ(theirs.CountStacks(), 0) << c.name;
    } else {
      EXPECT_TRUE(sameArmy(theirs, c.theirs)) << c.name;
    }
  }
}

TEST(ArmyGroup, SavedFormIsTypesThenCounts) {
  // Values that need more than one byte show the little-endian order: 300 is 2C 01 and 70000 is 70
  // 11 01. The seven types take 28 bytes, so the counts start at offset 28.
  const armyGroup troops = army({{1, 2}, {-1, 0}, {300, 70000}});
  ByteWriter writer;
  troops.write(writer);
  const std::vector<uint8_t>& bytes = writer.data();
  ASSERT_EQ(bytes.size(), static_cast<size_t>(armyGroup::kSavedSize));
  const std::vector<uint8_t> head = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), head);
  const std::vector<uint8_t> counts = {2, 0, 0, 0, 0, 0, 0, 0, 0x70, 0x11, 0x01, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 40), counts);
  // The whole form: every empty slot is -1 then 0.
  std::vector<uint8_t> golden = head;
  for (int slot = 3; slot < 7; ++slot) golden.insert(golden.end(), {0xFF, 0xFF, 0xFF, 0xFF});
  golden.insert(golden.end(), counts.begin(), counts.end());
  golden.resize(armyGroup::kSavedSize, 0);
  EXPECT_EQ(bytes, golden);

  armyGroup back;
  ByteReader reader(bytes);
  ASSERT_TRUE(back.read(reader));
  EXPECT_TRUE(sameArmy(back, troops));

  // One byte short of the 56, so the last count is incomplete and the read must fail.
  ByteReader shortReader(std::span<const uint8_t>(bytes.data(), 55));
  EXPECT_FALSE(back.read(shortReader));
}

}  // namespace
