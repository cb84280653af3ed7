// The shared generator: golden sequences that every machine must roll,
// ranges, the network-safe draw, private rolls and pools without
// repetition.
#include "game/shell/private_rolls.h"
#include "game/shell/random.h"
#include "tests/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <vector>

using namespace shell_testing;

namespace {

// Checks random draws by seeding, drawing and comparing with fixed numbers or with a second run
// from the same seed. The generator is one shared state, so calling SeedRandom again is how a test
// rewinds it. Several tests make a call and then compare the next draw with the expected one,
// which shows whether that call moved the sequence. The pool and flag tests seed the same way and
// look at sets, counts or a repeated order.
std::vector<int> draws(int count, int a, int b) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(RandomInRange(a, b));
  return values;
}

TEST(Random, GoldenSequences) {
  struct Case {
    int seed;
    std::vector<int> raw;   // the generator's own output
    std::vector<int> dice;  // RandomInRange(1, 6) from the same seed
  };
  const std::vector<int> seedOne = {1804289383, 846930886, 1681692777, 1714636915,
                                    1957747793, 424238335, 719885386,  1649760492};
  // A roll is the raw value mod 6, plus 1: 1804289383 mod 6 is 1 and gives 2, and 846930886 mod 6
  // is 4 and gives 5.
  const std::vector<int> diceOne = {2, 5, 4, 2, 6, 2, 5, 1, 4, 2, 3, 2};
  const Case cases[] = {
      {0, seedOne, diceOne},  // 0 counts as 1
      {1, seedOne, diceOne},
      {12345,
       {383100999, 858300821, 357768173, 455528251, 133005921, 116285904, 591987137, 102557902},
       {4, 6, 6, 2, 4, 1, 6, 5, 5, 1, 6, 4}},
      {-7,
       {1013596334, 188151887, 775240502, 507472549, 2011839943, 922844050, 2030821815, 1943415637},
       {3, 6, 3, 2, 2, 5, 4, 2, 2, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SeedRandom(c.seed);
    // The seed is reported as it was given, so 0 stays 0 although it rolls like 1.
    EXPECT_EQ(LastRandomSeed(), c.seed);
    EXPECT_EQ(draws(8, 0, INT_MAX), c.raw) << "seed " << c.seed;
    SeedRandom(c.seed);
    EXPECT_EQ(draws(12, 1, 6), c.dice) << "seed " << c.seed;
  }
}

TEST(Random, EmptyRangesDrawNothing) {
  // An empty range returns its first argument. 383100999 is the first raw value for this seed in
  // the golden table, so none of the three calls used up a draw.
  SeedRandom(12345);
  EXPECT_EQ(RandomInRange(5, 5), 5);
  EXPECT_EQ(RandomInRange(7, 3), 7);
  EXPECT_EQ(RandomBetween(7, 3), 7);
  // The sequence did not move.
  EXPECT_EQ(RandomInRange(0, INT_MAX), 383100999);
}

TEST(Random, RangesAreInclusiveAndWideRangesDoNotOverflow) {
  SeedRandom(99);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = RandomBetween(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 7u);
  for (int i = 0; i < 100; ++i) {
    // The span of this range is 2^32 values, more than an int can hold.
    int v = RandomInRange(INT_MIN, INT_MAX);
    (void)v;  // any int is in range; the point is no overflow
    int w = RandomInRange(INT_MAX - 1, INT_MAX);
    EXPECT_GE(w, INT_MAX - 1);
  }
}

TEST(Random, TheNetworkSafeDrawLeavesTheSharedSequenceAlone) {
  useFakeClock();
  resetHooks();
  SeedRandom(1);
  gNetworkHooks.gameActive = [] { return true; };
  gFakeNow = 1000;
  EXPECT_EQ(RandomInRangeNetSafe(10, 19), 10);  // 1000 mod 10
  EXPECT_EQ(RandomInRangeNetSafe(4, 4), 4);
  // This is the first raw value for seed 1, so the two draws above took nothing. Without an active
  // game the last call uses the shared generator and gets the second value.
  EXPECT_EQ(RandomInRange(0, INT_MAX), 1804289383);
  gNetworkHooks.gameActive = nullptr;
  EXPECT_EQ(RandomInRangeNetSafe(0, INT_MAX), 846930886);
}

TEST(Random, PrivateRollsFollowTheSeedAndLeaveTheSharedSequenceAsItWas) {
  SeedRandom(3);
  const std::vector<int> shared = draws(6, 1, 1000);
  // Rewinds and spends two draws, so the private stretch begins at shared[2].
  SeedRandom(3);
  draws(2, 1, 1000);
  const uint64_t counted = RandomDrawCount();
  {
    const privateRolls own;
    // From where the shared sequence stands.
    EXPECT_EQ(draws(2, 1, 1000), std::vector<int>(shared.begin() + 2, shared.begin() + 4));
    {
      // The nested stretch starts at shared[4], where the outer one stands. When it ends, the
      // outer one draws shared[4] again.
      const privateRolls nested;
      EXPECT_EQ(RandomInRange(1, 1000), shared[4]);
    }
    // The outer stretch goes on where it was.
    EXPECT_EQ(RandomInRange(1, 1000), shared[4]);
  }
  // Four private rolls were made, yet the count is unchanged and the shared sequence goes on at
  // shared[2].
  EXPECT_EQ(RandomDrawCount(), counted);
  EXPECT_EQ(draws(4, 1, 1000), std::vector<int>(shared.begin() + 2, shared.end()));
}

TEST(RandomPool, DrawsEveryValueOnceThenFirstMinusOne) {
  SeedRandom(7);
  randomPool pool(1, 3);
  std::vector<int> drawn;
  for (int i = 0; i < 3; ++i) drawn.push_back(pool.Draw());
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pool.Draw(), 0);
  EXPECT_EQ(pool.Remaining(), 0);
}

TEST(RandomPool, RemovedValuesAreNeverDrawn) {
  SeedRandom(3);
  randomPool pool(100, 170);  // spans three words of bits
  // Only four removals count: 99 and 171 lie outside the pool and 131 comes twice. That leaves 71
  // - 4 = 67 values.
  for (int v : {100, 131, 132, 170, 99, 171, 131}) pool.Remove(v);
  EXPECT_EQ(pool.Remaining(), 67);
  std::set<int> drawn;
  for (int i = 0; i < 67; ++i) drawn.insert(pool.Draw());
  EXPECT_EQ(drawn.size(), 67u);
  for (int v : {100, 131, 132, 170}) EXPECT_EQ(drawn.count(v), 0u) << v;
  EXPECT_EQ(*drawn.begin(), 101);
  EXPECT_EQ(*drawn.rbegin(), 169);
  EXPECT_EQ(pool.Draw(), 99);
}

TEST(RandomPool, TheSameSeedDrawsTheSameOrder) {
  auto order = [] {
    SeedRandom(2024);
    randomPool pool(0, 40);
    std::vector<int> values;
    for (int i = 0; i < 41; ++i) values.push_back(pool.Draw());
    return values;
  };
  EXPECT_EQ(order(), order());
}

TEST(RandomPool, AnEmptyRangeHasNothingToDraw) {
  // The range ends before it starts. Drawing still gives first minus one, here 4, and a removal
  // must not push the count below 0.
  randomPool pool(5, 4);
  EXPECT_EQ(pool.Remaining(), 0);
  EXPECT_EQ(pool.Draw(), 4);
  pool.Remove(5);
  EXPECT_EQ(pool.Remaining(), 0);
}

TEST(PickRandomFlagIndex, TheFirstOrADrawnSetBit) {
  // 0x90 has bits 4 and 7 set, and the first set bit is the lowest. An empty mask gives 0, the
  // same answer as a mask with bit 0 set.
  EXPECT_EQ(PickRandomFlagIndex(0x90, true), 4);
  EXPECT_EQ(PickRandomFlagIndex(0, true), 0);
  SeedRandom(77);
  const int undisturbed = RandomInRange(0, 1000);
  SeedRandom(77);
  EXPECT_EQ(PickRandomFlagIndex(0, false), 0);
  EXPECT_EQ(RandomInRange(0, 1000), undisturbed) << "an empty mask draws nothing";
  std::map<int, int> seen;
  SeedRandom(5);
  for (int i = 0; i < 400; ++i) ++seen[PickRandomFlagIndex(0x90, false)];
  ASSERT_EQ(seen.size(), 2u) << "only bits 4 and 7";
  // About 200 of the 400 draws are expected for each bit; 150 leaves room for chance.
  EXPECT_GT(seen[4], 150);
  EXPECT_GT(seen[7], 150);
  // The k-th set bit for the draw k, from the same seed.
  SeedRandom(9);
  const int k = RandomInRange(1, 8);
  SeedRandom(9);
  EXPECT_EQ(PickRandomFlagIndex(0xFF, false), k - 1);
}

}  // namespace
