// Seeds from the winnable-deal lists, free record ids, text look-ups and
// the small helpers of the card program.
#include "cards/framework/grv_services.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

using testing_support::TempDir;

namespace {

uint32_t gFakeNow = 0;
uint32_t fakeClock() { return gFakeNow; }
// Each read moves the time on by one tick, so a loop that waits for the clock comes to an end;
// with fakeClock it would wait for ever.
uint32_t advancingClock() { return gFakeNow++; }

class Utilities : public ::testing::Test {
 protected:
  // The game choice and the lists are globals shared with other tests, so they are saved here and
  // put back in TearDown.
  void SetUp() override {
    savedChoice_ = gTableState.gameChoice;
    savedLists_ = gWinnableGames;
    SetFrameCounterClock(fakeClock);
  }
  void TearDown() override {
    SetFrameCounterClock(nullptr);
    gTableState.gameChoice = savedChoice_;
    gWinnableGames = savedLists_;
  }

 private:
  int16_t savedChoice_ = 0;
  std::array<WinnableList, kNumberOfGameChoices> savedLists_;
};

TEST_F(Utilities, GoodSeedsComeFromTheListNeverItsCount) {
  gTableState.gameChoice = 4;
  // Element 0 is the number of seeds, and the seeds follow it. A result of 3 would mean the count
  // itself had been picked.
  gWinnableGames[4] = {3, 0x101, 0x202, 0x303};
  std::set<int32_t> seen;
  for (uint32_t tick = 0; tick < 200; ++tick) {
    gFakeNow = tick * 7919;
    seen.insert(GetGoodRandSeed());
  }
  EXPECT_EQ(seen, (std::set<int32_t>{0x101, 0x202, 0x303}));
}

TEST_F(Utilities, AnEmptyListGivesTheTimeAndDrawsNoRandomNumber) {
  gTableState.gameChoice = 4;
  gWinnableGames[4] = {0};
  GRVSrand(77);
  const int32_t before = static_cast<int32_t>(std::time(nullptr));
  const int32_t seed = GetGoodRandSeed();
  EXPECT_GE(seed, before);
  EXPECT_LE(seed, before + 2);
  // Had GetGoodRandSeed drawn a number, this would be the second one after GRVSrand(77), not the
  // first one that is drawn again below.
  const int32_t next = GRVRand();
  GRVSrand(77);
  EXPECT_EQ(next, GRVRand());
}

TEST_F(Utilities, SeedNotThere) {
  gWinnableGames[2] = {2, 10, 11};
  EXPECT_FALSE(SeedNotThere(2, 10));
  EXPECT_FALSE(SeedNotThere(2, 11));
  EXPECT_TRUE(SeedNotThere(2, 2));  // the count is not a seed
  EXPECT_TRUE(SeedNotThere(3, 10));
  gWinnableGames[3] = {};
  EXPECT_TRUE(SeedNotThere(3, 10));
  EXPECT_TRUE(SeedNotThere(99, 10));
  // A count larger than the list is kept within it.
  gWinnableGames[5] = {50, 7};
  // The count of 50 is cut to the one seed present, so the search reads no further than 7.
  EXPECT_FALSE(SeedNotThere(5, 7));
  EXPECT_EQ(WinnableCount(gWinnableGames[5]), 1);
}

int gSaves = 0;

TEST_F(Utilities, AppendingSavesFirstAndStopsAt300) {
  struct : KVLApplication {
    void SavePrefsData() override { ++gSaves; }
  } preferences;
  game_test::ApplicationInUse inUse{preferences};
  gSaves = 0;
  gTableState.gameChoice = 7;
  // Braces give one element, the count 299, not 299 elements. With the seeds pushed after it the
  // size is 300, and 301 after the append.
  WinnableList list{299};
  for (int i = 1; i <= 299; ++i) list.push_back(i);
  gWinnableGames[7] = list;
  AppendRandSeed(5000);
  EXPECT_EQ(gSaves, 1);
  ASSERT_EQ(gWinnableGames[7].size(), 301u);
  EXPECT_EQ(gWinnableGames[7][0], 300);
  EXPECT_EQ(gWinnableGames[7][300], 5000);

  const WinnableList full = gWinnableGames[7];
  AppendRandSeed(6000);
  EXPECT_EQ(gSaves, 2);
  EXPECT_EQ(gWinnableGames[7], full);

  gWinnableGames[8] = {};
  gTableState.gameChoice = 8;
  // An empty list has no count element yet, so both the count 1 and the seed are added.
  AppendRandSeed(42);
  EXPECT_EQ(gWinnableGames[8], (WinnableList{1, 42}));
}

// A key file holding records of type 'test' with every id but the ones
// left out.
void writeKeyFile(const std::string& path, int32_t type, const std::set<int>& leftOut) {
  std::vector<int16_t> ids;
  // The ids run from 0 to 32766, the range FindUnusedKey is expected to stay in, so 32767 is left
  // out.
  for (int id = 0; id < 32767; ++id) {
    if (!leftOut.count(id)) ids.push_back(static_cast<int16_t>(id));
  }
  const auto count = static_cast<int32_t>(ids.size());
  // The table follows a header of 2 + 4 + 4 + 2 = 12 bytes, and an entry takes 16. Two ids would
  // give 12 + 32 = 44, where the record data begins.
  const int32_t tableEnd = 12 + count * 16;
  ByteWriter out;
  out.u16(0xFFFF);
  out.i32(count);
  out.i32(tableEnd);
  out.u16(0);
  for (int32_t i = 0; i < count; ++i) {
    GRVKeyEntry entry;
    entry.offset = tableEnd + i * 16;
    entry.size = 1;
    entry.type = type;
    entry.id = ids[static_cast<size_t>(i)];
    entry.write(out);
  }
  out.zeros(static_cast<size_t>(count) * 16);
  testing_support::writeBytes(path, out.data());
}

TEST_F(Utilities, FindUnusedKeyEndsOnAFullFile) {
  TempDir dir;
  const int32_t type = GRVFourCC("test");
  struct Case {
    std::set<int> leftOut;
    int expected;  // -1: any id would do
  };
  // A full file must give -1 instead of a search without end. With one id free exactly that id
  // must be found, also at both ends of the range, 0 and 32766.
  const Case cases[] = {{{}, -1}, {{12345}, 12345}, {{0}, 0}, {{32766}, 32766}};
  for (const Case& c : cases) {
    const std::string path = dir.file("keys" + std::to_string(c.expected));
    writeKeyFile(path, type, c.leftOut);
    ASSERT_EQ(gDatabaseFile.Open(path, GRVKeyFile::kMustExist, 0x81, 0), kGRVNoErr);
    EXPECT_EQ(FindUnusedKey(type), c.expected);
    // Another type is free everywhere.
    const int16_t other = FindUnusedKey(GRVFourCC("plyr"));
    EXPECT_GE(other, 0);
    EXPECT_LE(other, 32766);
    gDatabaseFile.Close();
  }
}

TEST(UtilitiesText, StringsOfTheResourceFile) {
  cards_test::KitData kit;
  const char* name = nullptr;
  ASSERT_TRUE(GetUsefulString(14, &name));
  EXPECT_STREQ(name, "KVL Preferences");
  std::string copy;
  EXPECT_TRUE(GetMyString(9710, copy));
  EXPECT_EQ(copy, "Give up?");
  EXPECT_FALSE(GetMyString(31999, copy));
  EXPECT_EQ(copy, "");
}

TEST(UtilitiesArithmetic, HelpersAndColumnSpacing) {
  EXPECT_EQ(PowersOfTwo(0), 1);
  EXPECT_EQ(PowersOfTwo(-3), 1);
  EXPECT_EQ(PowersOfTwo(1), 2);
  EXPECT_EQ(PowersOfTwo(3), 8);
  // An exponent past 30 is limited to 30, as 1 << 30 is the largest power of two an int32_t holds.
  EXPECT_EQ(PowersOfTwo(40), 1 << 30);
  EXPECT_EQ(MyAbs(-7), 7);
  EXPECT_EQ(MyAbs(7), 7);
  // The positive counterpart does not fit in 32 bits, so the value comes back unchanged.
  EXPECT_EQ(MyAbs(INT32_MIN), INT32_MIN);
  EXPECT_DOUBLE_EQ(MyFloatAbs(-2.5f), 2.5);
  EXPECT_TRUE(MyEqualRect(GRVRect{1, 2, 3, 4}, GRVRect{1, 2, 3, 4}));
  EXPECT_FALSE(MyEqualRect(GRVRect{1, 2, 3, 4}, GRVRect{1, 2, 3, 5}));

  const int16_t saved = gTableState.windowSize;
  // Pairs of window size and spacing. Sizes without a spacing of their own, here 9 and -1, get 33
  // as size 7 does.
  const int spacing[][2] = {{1, 14}, {2, 16}, {3, 16}, {4, 18}, {5, 23}, {6, 26}, {7, 33}, {9, 33}, {-1, 33}};
  for (const auto& row : spacing) {
    gTableState.windowSize = static_cast<int16_t>(row[0]);
    EXPECT_EQ(GetColumnSpacing(), row[1]) << row[0];
  }
  gTableState.windowSize = saved;
}

TEST(UtilitiesClock, DelayWaitsForTheClock) {
  gFakeNow = 1000;
  SetFrameCounterClock(advancingClock);
  MyDelay(25);
  // The start at 1000 plus 25 ticks; the upper bound leaves room for two extra reads of the clock.
  EXPECT_GE(gFakeNow, 1025u);
  EXPECT_LE(gFakeNow, 1027u);
  SetFrameCounterClock(nullptr);
}

TEST(UtilitiesClock, SoundIdsStayInTheirRange) {
  std::set<int16_t> ids;
  gFakeNow = 0;
  SetFrameCounterClock(fakeClock);
  for (uint32_t t = 0; t < 100; ++t) {
    gFakeNow = t * 104729;
    ids.insert(GetRandomSoundID(14001, 5));
  }
  SetFrameCounterClock(nullptr);
  // The result is the base plus 0 to 4, so 14006 must not occur. With a count of 0 the base itself
  // is returned.
  EXPECT_EQ(ids, (std::set<int16_t>{14001, 14002, 14003, 14004, 14005}));
  EXPECT_EQ(GetRandomSoundID(10000, 0), 10000);
}

}  // namespace
