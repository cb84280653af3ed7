// The creature-bank table: the loader on a small table of our own (rows,
// columns, emptied guard slots, reward counts, too few rows), a bank set up
// on the map (the variant a roll picks, the guards spread over the slots,
// the upgrade, the reward artifacts), SplitStack, and the kit's table.
#include "game/heroes/creature_bank_table.h"
#include "game/shell/random.h"
#include "tests/heroes/table_text.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace heroes_testing;

namespace {

// Checks creature banks from table text to a bank on the map. The loader tests write rows, load
// them and read the global bank table. The set-up tests fill that table directly and let
// SetUpCreatureBank roll a variant, copy its rewards and spread its guards. Each variant there
// gives a different amount of gold, which tells afterwards which one was picked. SplitStack, which
// divides a stack over empty slots, is also tested on its own.
std::string bankRow(const std::map<int, std::string>& given) { return rowOf(kCreatureBankCells, given); }

using BankTableTest = TableLoaderTest;

TEST_F(BankTableTest, VariantsAreReadByRowWithTheirBuiltInGuards) {
  // Cell 2 is the chance, 5 the upgrade chance, 3, 6, 8 and 10 the guard counts, 13 to 19 the
  // resources, 20 the reward count and 22 to 25 the artifact counts. Cells given no value here
  // take rowOf's filling.
  std::map<int, std::string> rows;
  rows[CreatureBankRow(2, 0)] = bankRow({{0, "Griffin roost"}, {2, "40"}, {3, "12"}, {5, "100"}, {6, "9"},
                                         {13, "1"}, {19, "900"}, {20, "2"}, {22, "1"}, {25, "3"}});
  rows[CreatureBankRow(2, 1)] = bankRow({{0, "ignored"}, {3, "20"}, {20, "0"}});
  rows[CreatureBankRow(9, 3)] = bankRow({{3, "5"}, {6, "6"}, {8, "0"}, {10, "8"}});
  addText("crbanks.txt", tableText(kCreatureBankRows, rows));
  open();
  ASSERT_TRUE(LoadCreatureBanks());

  const creatureBankTraits& roost = gCreatureBanks[2];
  // The name comes from the row of variant 0; the one in variant 1's row is not used.
  EXPECT_EQ(roost.name, "Griffin roost");
  const bankVariant& first = roost.variants[0];
  EXPECT_EQ(first.chance, 40);
  EXPECT_EQ(first.upgradeChance, 100);
  EXPECT_EQ(first.guards.type[0], 4) << "built in";
  EXPECT_EQ(first.guards.count[0], 12);
  // Cell 6 holds 9, but this kind has a single built-in guard, so the count finds no creature to
  // go with.
  EXPECT_EQ(first.guards.type[1], -1) << "one guard stack";
  EXPECT_EQ(std::vector<int>(first.resources, first.resources + 7), (std::vector<int>{1, 0, 0, 0, 0, 0, 900}));
  EXPECT_EQ(first.rewardCreature, 12);
  EXPECT_EQ(first.rewardCount, 2);
  EXPECT_EQ(std::vector<int>(first.artifactCount, first.artifactCount + 4), (std::vector<int>{1, 0, 0, 3}));
  EXPECT_EQ(roost.variants[1].rewardCreature, -1) << "a reward count of 0 gives no creature";
  EXPECT_EQ(roost.variants[1].guards.count[0], 20);

  const bankVariant& hoard = gCreatureBanks[9].variants[3];
  // Creature 60 drops out and 62 stays in slot 3; the later guards don't move up.
  EXPECT_EQ(std::vector<int>(hoard.guards.type, hoard.guards.type + 5), (std::vector<int>{56, 58, -1, 62, -1}))
      << "a count of 0 empties its slot";
  EXPECT_EQ(std::vector<int>(hoard.guards.count, hoard.guards.count + 4), (std::vector<int>{5, 6, 0, 8}));
  // Two heading rows and four rows a bank put the first row of bank 10 at 2 + 4 * 10 = 42.
  EXPECT_EQ(gCreatureBanks[10].name, "row 42");
  EXPECT_EQ(gCreatureBanks[6].variants[0].rewardCreature, -1) << "its row's reward count is 0";
}

TEST_F(BankTableTest, FortyFiveRowsFail) {
  addText("crbanks.txt", tableText(kCreatureBankRows - 1));
  open();
  EXPECT_FALSE(LoadCreatureBanks());
  // The failed load leaves the names empty.
  EXPECT_EQ(gCreatureBanks[0].name, "");
}

TEST_F(BankTableTest, TheKitsTable) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadCreatureBanks());
  for (const creatureBankTraits& bank : gCreatureBanks) {
    EXPECT_NE(bank.name, "");
    int chances = 0;
    for (const bankVariant& variant : bank.variants) {
      chances += variant.chance;
      EXPECT_GT(variant.guards.GetTotalCount(), 0) << bank.name;
    }
    // Chances may add up to less than 100; the last variant then takes the rolls left over.
    EXPECT_LE(chances, 100) << bank.name;
  }
}

// ---- banks on the map ----

class BankSetUpTest : public HeroGameTest {
 protected:
  // Bank kind with every variant's chance and guard counts; variant k
  // gives k + 1 gold.
  void fillKind(int kind, std::vector<int> chances, int upgradeChance = 0) {
    // chances needs an entry for each variant, since it is read by index without a check.
    creatureBankTraits& traits = gCreatureBanks[static_cast<size_t>(kind)];
    for (int v = 0; v < kBankVariants; ++v) {
      bankVariant& variant = traits.variants[v];
      variant.chance = static_cast<int8_t>(chances[static_cast<size_t>(v)]);
      variant.upgradeChance = static_cast<int8_t>(upgradeChance);
      variant.resources[kResourceGold] = v + 1;
    }
  }
  // The first roll a seed gives.
  static int firstRoll(int seed) {
    // The roll found here is the one SetUpCreatureBank gets from the same seed only as long as
    // choosing the variant is its first draw, from the same range of 1 to 100.
    SeedRandom(seed);
    return RandomInRange(1, 100);
  }
};

TEST_F(BankSetUpTest, TheRollPicksTheVariant) {
  fillKind(0, {30, 30, 30, 10});
  fillKind(1, {20, 20, 20, 0});
  struct Case {
    int roll, variant;  // of kind 0, chances 30/30/30/10
    int shortVariant;   // of kind 1, chances 20/20/20/0
  };
  // The chances are added up until they reach the roll. For kind 0 the limits are 30, 60, 90 and
  // 100, so 30 is still variant 0 and 31 is variant 1. For kind 1 they end at 60, so 61 and above
  // fall to variant 3 although its own chance is 0.
  const Case cases[] = {{1, 0, 0},  {30, 0, 1},  {31, 1, 1},  {60, 1, 2},
                        {61, 2, 3}, {90, 2, 3},  {91, 3, 3},  {100, 3, 3}};
  for (const Case& c : cases) {
    // Tries seeds from 0 upwards until one gives the wanted first roll.
    int seed = 0;
    while (firstRoll(seed) != c.roll) ++seed;
    for (auto [kind, variant] : {std::pair{0, c.variant}, std::pair{1, c.shortVariant}}) {
      creatureBank bank;
      // The search and the previous kind have both drawn from the generator, so it is seeded again
      // for each set-up.
      SeedRandom(seed);
      SetUpCreatureBank(bank, kind);
      EXPECT_EQ(bank.resources[kResourceGold], variant + 1) << "roll " << c.roll << ", kind " << kind;
    }
  }
}

TEST_F(BankSetUpTest, GuardsAreSpreadAndOneStackMayBeUpgraded) {
  struct Case {
    const char* name;
    int kind;
    std::vector<int> types, counts;
    std::vector<int> spreadTypes, spreadCounts;
  };
  // One stack makes five parts. Of two, the second is split first, 7 into 4 and 3, then the first
  // into three, which take slots 0, 3 and 4. Of three, the second and then the first are halved
  // and the third stays whole. The upgrade changes one slot only: 2 for one stack, 3 for two, 0
  // for three or four. Other parts of the same creature stay as they were.
  const Case cases[] = {
      {"one stack: five parts, slot 2 upgraded", 2, {4}, {10}, {4, 4, 5, 4, 4, -1, -1}, {2, 2, 2, 2, 2, 0, 0}},
      {"two stacks", 3, {42, 44}, {9, 7}, {42, 44, 44, 43, 42, -1, -1}, {3, 4, 3, 3, 3, 0, 0}},
      {"three stacks", 4, {76, 78, 80}, {4, 6, 8}, {77, 78, 80, 78, 76, -1, -1}, {2, 3, 8, 3, 2, 0, 0}},
      {"four stacks are not split", 9, {56, 58, 60, 62}, {5, 5, 5, 5}, {57, 58, 60, 62, -1, -1, -1},
       {5, 5, 5, 5, 0, 0, 0}},
      {"a neutral creature is not upgraded", 0, {112}, {5}, {112, 112, 112, 112, 112, -1, -1},
       {1, 1, 1, 1, 1, 0, 0}},
      {"an upgraded one neither", 10, {27, 83, 26, 83}, {1, 2, 3, 4}, {27, 83, 26, 83, -1, -1, -1},
       {1, 2, 3, 4, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // A chance of 100 for variant 0 and for the upgrade makes both certain whatever the rolls are.
    fillKind(c.kind, {100, 0, 0, 0}, 100);
    armyGroup& guards = gCreatureBanks[static_cast<size_t>(c.kind)].variants[0].guards;
    // The table is global and may already hold guards for this kind; only the case's stacks should
    // count.
    guards.Clear();
    for (size_t slot = 0; slot < c.types.size(); ++slot) guards.Add(c.types[slot], c.counts[slot], static_cast<int>(slot));
    creatureBank bank;
    SetUpCreatureBank(bank, c.kind);
    EXPECT_EQ(std::vector<int>(bank.guards.type, bank.guards.type + 7), c.spreadTypes) << c.name;
    EXPECT_EQ(std::vector<int>(bank.guards.count, bank.guards.count + 7), c.spreadCounts) << c.name;
  }
}

TEST_F(BankSetUpTest, NoUpgradeWithoutTheChance) {
  fillKind(2, {100, 0, 0, 0}, 0);
  gCreatureBanks[2].variants[0].guards.Add(4, 10, 0);
  creatureBank bank;
  SetUpCreatureBank(bank, 2);
  // Slot 2 is the one that becomes creature 5 when the chance is 100.
  EXPECT_EQ(bank.guards.type[2], 4);
}

TEST_F(BankSetUpTest, RewardsAndArtifacts) {
  fillKind(6, {100, 0, 0, 0});
  bankVariant& variant = gCreatureBanks[6].variants[0];
  variant.rewardCreature = 108;
  variant.rewardCount = 3;
  // The two counts add up to 2 + 1 = 3 artifacts for the bank.
  variant.artifactCount[0] = 2;  // class 2
  variant.artifactCount[3] = 1;  // class 16
  creatureBank bank;
  SetUpCreatureBank(bank, 6);
  EXPECT_EQ(bank.rewardCreature, 108);
  EXPECT_EQ(bank.rewardCount, 3);
  // Three draws; none is left, so each gives the spell book's 0.
  EXPECT_EQ(bank.artifacts, (std::vector<int32_t>{0, 0, 0}));

  // Kinds run from 0 to 10, so neither call changes the bank.
  creatureBank untouched;
  SetUpCreatureBank(untouched, 11);
  SetUpCreatureBank(untouched, -1);
  EXPECT_FALSE(untouched.guards.HasAnyStack());
  EXPECT_TRUE(untouched.artifacts.empty());
}

// Each part moved takes the count divided by the parts, and the stack keeps the rest: 7 into 3
// moves 2 and 2 and keeps 3. Empty slots before the stack aren't used. When slots run out, nothing
// is lost: 12 into 4 finds one empty slot, moves 3 and keeps 9.
TEST(SplitStack, PartsOverTheEmptySlotsAfterTheStack) {
  struct Case {
    const char* name;
    std::vector<int> types, counts;  // seven slots
    int slot, parts;
    std::vector<int> splitCounts;
  };
  const Case cases[] = {
      {"10 into 5", {1, -1, -1, -1, -1, -1, -1}, {10, 0, 0, 0, 0, 0, 0}, 0, 5, {2, 2, 2, 2, 2, 0, 0}},
      {"7 into 3", {1, -1, -1, -1, -1, -1, -1}, {7, 0, 0, 0, 0, 0, 0}, 0, 3, {3, 2, 2, 0, 0, 0, 0}},
      {"only after the stack", {-1, 1, 2, -1, 3, -1, -1}, {0, 9, 5, 0, 1, 0, 0}, 1, 3, {0, 3, 5, 3, 1, 3, 0}},
      {"stops without an empty slot", {1, 2, -1, 3, 4, 5, 6}, {12, 1, 0, 1, 1, 1, 1}, 0, 4, {9, 1, 3, 1, 1, 1, 1}},
      {"fewer than 2 parts", {1, -1, -1, -1, -1, -1, -1}, {10, 0, 0, 0, 0, 0, 0}, 0, 1, {10, 0, 0, 0, 0, 0, 0}},
      {"a slot outside the army", {1, -1, -1, -1, -1, -1, -1}, {10, 0, 0, 0, 0, 0, 0}, 7, 2, {10, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    armyGroup army;
    // Both lists must have seven entries, as they are copied straight into the army's arrays.
    std::copy(c.types.begin(), c.types.end(), army.type);
    std::copy(c.counts.begin(), c.counts.end(), army.count);
    SplitStack(army, c.slot, c.parts);
    EXPECT_EQ(std::vector<int>(army.count, army.count + 7), c.splitCounts) << c.name;
    for (int slot = 0; slot < 7; ++slot) {
      // A slot that was empty and now has a count got a part, which must be of the split stack's
      // creature.
      if (army.count[slot] > 0 && c.types[static_cast<size_t>(slot)] == -1) {
        EXPECT_EQ(army.type[slot], c.types[static_cast<size_t>(c.slot)]) << c.name << " slot " << slot;
      }
    }
  }
}

}  // namespace
