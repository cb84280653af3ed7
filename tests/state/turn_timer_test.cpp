// The network turn's timer on a fake clock: the warnings of a ten-minute
// and a one-minute turn and their texts, the last second's own text, a
// pause that moves the end, and what makes the timer inactive or its
// turn not this machine's.
#include "game/state/turn_timer.h"

#include "game/resources/text_resource.h"
#include "game/shell/timing.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using state_testing::GameTest;

uint32_t gNow = 1000;

// Each warning with the second of the turn it came at.
std::vector<std::pair<int, std::string>> gWarnings;
uint32_t gStart = 0;

struct warningWatch : networkPlay {
  void AddTimerWarning(const std::string& line) override {
    gWarnings.emplace_back(static_cast<int>((gNow - gStart) / 1000), line);
  }
};

// The general texts with the timer's lines as the kit words them.
std::unique_ptr<TTextResource> timerTexts() {
  std::string text;
  for (int line = 0; line <= 630; ++line) {
    switch (line) {
      case 627: text += "one second\r\n"; break;
      case 628: text += "%d seconds\r\n"; break;
      case 629: text += "one minute\r\n"; break;
      case 630: text += "%.1f minutes\r\n"; break;
      default: text += "?\r\n";
    }
  }
  return std::make_unique<TTextResource>("genrltxt.txt", text.size(), reinterpret_cast<const uint8_t*>(text.data()));
}

class TurnTimerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    texts_ = timerTexts();
    gGeneralText = texts_.get();
    SetShellClock({[] { return gNow; }, [](uint32_t ms) { gNow += ms; }});
    SetNetworkPlay(&watch_);
    gWarnings.clear();
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    g().SetCurrentPlayer(0);
    gTurnTimer = turnTimer{};
  }
  void TearDown() override {
    gTurnTimer = turnTimer{};
    SetShellClock({});
    GameTest::TearDown();
    texts_.reset();
  }
  void start(int32_t duration) {
    gTurnTimer.SetDuration(duration);
    gStart = gNow;
    gTurnTimer.Start();
  }
  // The idle pump's calls, every 100 ms, for ms.
  void runFor(uint32_t ms) {
    for (uint32_t passed = 0; passed < ms; passed += 100) {
      gNow += 100;
      gTurnTimer.UpdateWarnings();
    }
  }

  std::unique_ptr<TTextResource> texts_;
  warningWatch watch_;
};

TEST_F(TurnTimerTest, ATenMinuteTurnWarnsAtAQuarterThenAtAMinuteTenSecondsAndEachSecond) {
  start(600000);
  runFor(601000);
  std::vector<std::pair<int, std::string>> expected = {
      {150, "7.5 minutes"}, {450, "2.5 minutes"}, {540, "60 seconds"}, {590, "10 seconds"}};
  for (int left = 9; left >= 2; --left) expected.emplace_back(600 - left, std::to_string(left) + " seconds");
  expected.emplace_back(599, "one second");
  EXPECT_EQ(gWarnings, expected);
  EXPECT_TRUE(gTurnTimer.IsExpired());
}

TEST_F(TurnTimerTest, AOneMinuteTurnFirstWarnsAtHalfTime) {
  start(60000);
  runFor(30000);
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_EQ(gWarnings[0], (std::pair<int, std::string>{30, "30 seconds"}));
  // 29.5 s left read as 30, a minute and a bit as one minute.
  gWarnings.clear();
  start(60000);
  gNow += 30500;
  gTurnTimer.UpdateWarnings();
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_EQ(gWarnings[0].second, "30 seconds");
  gWarnings.clear();
  start(280000);  // a quarter in, 3.5 minutes are left; half-time would be 1 at 140 s
  runFor(210000);
  ASSERT_EQ(gWarnings.size(), 2u);
  EXPECT_EQ(gWarnings[0], (std::pair<int, std::string>{70, "3.5 minutes"}));
  EXPECT_EQ(gWarnings[1], (std::pair<int, std::string>{210, "one minute"})) << "70 s left: 1.2 minutes";
}

TEST_F(TurnTimerTest, APauseGivesNoWarningsNeverExpiresAndMovesTheEnd) {
  start(60000);
  runFor(20000);
  gTurnTimer.Pause();
  runFor(100000);
  EXPECT_TRUE(gWarnings.empty());
  EXPECT_FALSE(gTurnTimer.IsExpired());
  EXPECT_FALSE(gTurnTimer.ExpiresWithin(1000000));
  gTurnTimer.Resume();
  runFor(5000);
  gTurnTimer.Pause();
  gNow += 5000;
  gTurnTimer.Resume();
  runFor(34900);
  EXPECT_FALSE(gTurnTimer.IsExpired()) << "59.9 s of the turn ran";
  EXPECT_TRUE(gTurnTimer.ExpiresWithin(200));
  ASSERT_FALSE(gWarnings.empty());
  EXPECT_EQ(gWarnings[0].first, 30 + 100 + 5) << "half time came the pauses' length later";
  runFor(200);
  EXPECT_TRUE(gTurnTimer.IsExpired());
}

TEST_F(TurnTimerTest, InactiveOrAnotherMachinesTurnNeitherWarnsNorExpires) {
  struct Case {
    const char* what;
    int32_t duration;
    bool campaign;
    bool localHuman;
  };
  for (const Case& each : {Case{"no limit", 0, false, true}, Case{"a campaign", 60000, true, true},
                           Case{"another machine's player", 60000, false, false}}) {
    gTurnTimer = turnTimer{};
    gWarnings.clear();
    gIsCampaignGame = each.campaign;
    g().players[0].playsHere = each.localHuman ? 1 : 0;
    start(each.duration);
    runFor(70000);
    EXPECT_TRUE(gWarnings.empty()) << each.what;
    EXPECT_FALSE(gTurnTimer.IsExpired()) << each.what;
  }
  gIsCampaignGame = false;
  g().players[0].playsHere = 1;
  start(60000);
  gTurnTimer.Reset();
  runFor(70000);
  EXPECT_TRUE(gWarnings.empty()) << "reset";
  EXPECT_FALSE(gTurnTimer.IsExpired());
}

}  // namespace
