// The idle pump's rate-limited work, YieldToSystem, the focus pause of sound
// and the clock, on a fake clock.
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/timing.h"
#include "tests/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace shell_testing;

namespace {

// Drives the idle pump and YieldToSystem on a fake clock, with hooks that write their names into
// one shared log. A test sets its hooks, moves the clock, calls the pump and compares the log, so
// both the order and the number of calls are checked. Time passes only when a test advances it or
// the code under test sleeps, which makes exact limits such as 59 against 60 ms testable.
std::vector<std::string> gCalls;
// The hooks are lambdas without captures, so they need a global place to write to.
void record(const std::string& call) { gCalls.push_back(call); }

class IdlePumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useFakeClock();
    resetHooks();
    gCalls.clear();
    gScreenKind = 0;
    gColourCycling = true;
    // Let every rate limit fall due.
    advanceClock(1000);
    PumpIdle();
    gCalls.clear();
  }
  void TearDown() override { resetHooks(); }

  int count(const std::string& call) const { return static_cast<int>(std::count(gCalls.begin(), gCalls.end(), call)); }
};

TEST_F(IdlePumpTest, NestedCallsReturnAtOnce) {
  static int depth = 0;
  // Reset by hand, since a static keeps its value if the test runs again in the same process.
  depth = 0;
  gMouseHooks.update = [] {
    record("pointer");
    // Drawing code inside the idle work pumps again.
    if (++depth < 5) PumpIdle();
  };
  PumpIdle();
  EXPECT_EQ(count("pointer"), 1);
  // A second outer call works again, so the guard is released when the first one ends.
  PumpIdle();
  EXPECT_EQ(count("pointer"), 2);
}

// Screen kinds 1 and 3 rotate after 110 ms, kinds 0 and 2 only after 200. With cycling off nothing
// rotates however long the wait.
TEST_F(IdlePumpTest, TerrainColoursCycleAtTheScreensPace) {
  gGameHooks.rotateTerrainPalette = [](TerrainColourSprite sprite, int first, int last) {
    record(std::to_string(sprite) + ":" + std::to_string(first) + "-" + std::to_string(last));
  };
  advanceClock(200);
  PumpIdle();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"0:229-240", "0:242-253", "1:246-254", "2:183-194", "2:195-200",
                                              "3:228-239", "3:183-188", "3:240-245", "4:240-248"}));

  struct Case {
    int screenKind;
    bool cycling;
    int wait;
    bool rotates;
  };
  const Case cases[] = {
      {0, true, 199, false}, {0, true, 200, true}, {1, true, 110, true},  {3, true, 110, true},
      {2, true, 110, false}, {2, true, 200, true}, {0, false, 200, false},
  };
  for (const Case& c : cases) {
    // Start a fresh period under the case's screen kind.
    gScreenKind = c.screenKind;
    gColourCycling = true;
    // 200 ms is enough for every kind, so this pump rotates now and the case's wait is measured
    // from here.
    advanceClock(200);
    PumpIdle();
    gCalls.clear();
    gColourCycling = c.cycling;
    advanceClock(c.wait);
    PumpIdle();
    EXPECT_EQ(!gCalls.empty(), c.rotates) << "kind " << c.screenKind << " after " << c.wait << " ms";
  }
}

TEST_F(IdlePumpTest, NetworkTurnTimerAndMusicAreServicedEvery60Ms) {
  gNetworkHooks.serviceMessages = [] { record("network"); };
  gNetworkHooks.updateTurnTimer = [] { record("turn timer"); };
  gMediaHooks.serviceMusic = [] { record("music"); };
  advanceClock(60);
  PumpIdle();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"network", "turn timer", "music"}));
  // The limit is exact: nothing happens after 59 ms, and one more makes all three run again.
  advanceClock(59);
  PumpIdle();
  EXPECT_EQ(gCalls.size(), 3u);
  advanceClock(1);
  PumpIdle();
  EXPECT_EQ(gCalls.size(), 6u);
}

TEST_F(IdlePumpTest, YieldSleepsEveryEighthCallOutsideTheMainMenu) {
  auto sleptOver = [](int calls) {
    uint32_t start = gFakeNow;
    for (int i = 0; i < calls; ++i) YieldToSystem();
    return gFakeNow - start;
  };
  // Every eighth call sleeps 1 ms, so 64 calls take 8. As 64 is a multiple of eight, it does not
  // matter where the call counter stood.
  EXPECT_EQ(sleptOver(64), 8u);
  gGameHooks.mainMenuOpen = [] { return true; };
  EXPECT_EQ(sleptOver(64), 0u);
}

TEST_F(IdlePumpTest, YieldFollowsTheMapDragAndReportsRefusedJoins) {
  gGameHooks.trackMapDrag = [] { record("drag"); };
  gNetworkHooks.reportJoinRefused = [] { record("refused"); };
  // An x of -1 means that no drag is under way, so only the refused join is reported.
  gMapDragStart.x = -1;
  YieldToSystem();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"refused"}));
  gMapDragStart.x = 10;
  gMapDragStart.y = 20;
  YieldToSystem();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"refused", "drag", "refused"}));
  // The drag start is global and would otherwise stay set for later tests.
  gMapDragStart.x = -1;
  gMapDragStart.y = -1;
}

// The video is paused before the question and resumed after it, and Cancel clears the request so
// that play goes on.
TEST_F(IdlePumpTest, CancelledQuitKeepsPlaying) {
  gGameHooks.gameScreenOpen = [] { return true; };
  gDialogHooks.generalText = [](int index) { return index == 70 ? "Really quit?" : ""; };
  gDialogHooks.showRequester = [](const char* text, int style) {
    record(std::string(text) + " " + std::to_string(style));
    return kRequesterPairCancel;
  };
  gMediaHooks.pauseVideo = [] { record("pause video"); };
  gMediaHooks.resumeVideo = [] { record("resume video"); };
  gQuitRequested = true;
  YieldToSystem();
  EXPECT_FALSE(gQuitRequested);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"pause video", "Really quit? 2", "resume video"}));
}

using IdlePumpDeathTest = IdlePumpTest;

TEST_F(IdlePumpDeathTest, QuitEndsTheProgramOrderly) {
  // This style runs the test program again for each child. The quit flag is set in the child only,
  // so the parent's state is untouched.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No game on screen: at once.
  EXPECT_EXIT(
      {
        gQuitRequested = true;
        YieldToSystem();
      },
      ::testing::ExitedWithCode(0), "");
  // A game on screen: after the player confirms.
  EXPECT_EXIT(
      {
        gGameHooks.gameScreenOpen = [] { return true; };
        gDialogHooks.showRequester = [](const char*, int) { return kRequesterPairOk; };
        gQuitRequested = true;
        YieldToSystem();
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(IdlePumpTest, FocusPauseTogglesSoundOnce) {
  gMediaHooks.pauseAllSound = [] { record("pause"); };
  gMediaHooks.resumeAllSound = [] { record("resume"); };
  gWindowHasFocus = true;
  // Makes sure no pause is in force, so the first PauseForFocusLoss below is a real change.
  // Repeated calls add nothing to the log.
  ResumeAfterFocus();
  PauseForFocusLoss();
  PauseForFocusLoss();
  EXPECT_TRUE(IsFocusPaused());
  EXPECT_FALSE(gWindowHasFocus);
  ResumeAfterFocus();
  ResumeAfterFocus();
  EXPECT_FALSE(IsFocusPaused());
  EXPECT_EQ(gCalls, (std::vector<std::string>{"pause", "resume"}));
}

// The sign of the wrapped difference decides: INT_MIN - INT_MAX wraps to 1, so that deadline has
// passed, while a deadline 10 beyond INT_MAX is still 10 ahead.
TEST(Timing, DeadlinesCompareBySignAcrossTheWrap) {
  struct Case {
    int now;
    int deadline;
    bool reached;
  };
  const Case cases[] = {
      {100, 100, true},
      {99, 100, false},
      {101, 100, true},
      {INT_MIN, INT_MAX, true},                       // the clock wrapped past the deadline
      {INT_MAX, TickAfter(INT_MAX, 10), false},       // a deadline beyond the wrap
      {TickAfter(INT_MAX, 10), TickAfter(INT_MAX, 5), true},
  };
  for (const Case& c : cases) EXPECT_EQ(TickReached(c.now, c.deadline), c.reached) << c.now << " " << c.deadline;
}

TEST_F(IdlePumpTest, WaitingPumpsUntilTheTick) {
  static int pumps = 0;
  pumps = 0;
  gMouseHooks.update = [] { ++pumps; };
  uint32_t start = gFakeNow;
  WaitMilliseconds(95);
  EXPECT_GE(gFakeNow - start, 95u);
  EXPECT_LT(gFakeNow - start, 105u);
  // The wait pumps once per slice of at most 10 ms: nine full slices and one of 5 make 95.
  EXPECT_EQ(pumps, 10);
  // A tick already in the past returns without pumping.
  WaitUntilTick(GetTickCount() - 5);
  EXPECT_EQ(pumps, 10);
}

// The last slice is shortened to what is left, so 63 ms is six slices of 10 and one of 3.
TEST_F(IdlePumpTest, AWaitEndsAtItsTickNotASliceAfterIt) {
  for (const int ms : {1, 9, 10, 11, 40, 63, 95, 150}) {
    const uint32_t start = gFakeNow;
    WaitMilliseconds(ms);
    EXPECT_EQ(gFakeNow - start, static_cast<uint32_t>(ms)) << ms;
  }
}

}  // namespace
