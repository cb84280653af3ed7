// The high-score list window: both lists as they look, the buttons and
// keys that switch them, and the row icons' steps on the fake clock.
#include "game/menus/high_score_window.h"
#include "game/menus/high_scores.h"
#include "game/shell/key_symbols.h"
#include "game/ui/icon_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::ScreenHarness;

namespace {

// Runs the high-score list window on scripted keys and clicks, and once by calling its icon
// stepping directly, against a manager with default lists made anew for each test. The fixture
// publishes that manager as gHighScoreManager before a window is made and clears the pointer
// afterwards. In the scripted tests the input and the samples between are queued first, and Run
// works through them until Escape or Enter closes the window.
class HighScoreWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = std::make_unique<highScoreManager>();
    gHighScoreManager = manager_.get();
    manager_->ResetTables();
    manager_->lastRow[kHighScoreSingle] = 2;
    manager_->lastRow[kHighScoreCampaigns] = 10;
  }
  void TearDown() override { gHighScoreManager = nullptr; }
  void press(int key, int character = 0) {
    screen.Key(key, character);
    screen.KeyUp(key, character);
  }

  ScreenHarness screen;
  std::unique_ptr<highScoreManager> manager_;
};

// Row 3 of the scenarios and row 11 of the campaigns are the ones entered
// last, in the highlight colour.
TEST_F(HighScoreWindowTest, BothListsAsTheyLook) {
  THighScoreWindow window;
  std::string single = "(not compared)", campaigns = "(not compared)";
  screen.Then([&] { single = screen.CompareWithGolden("high_scores_single.png"); });
  press('c', 'c');
  screen.Then([&] { campaigns = screen.CompareWithGolden("high_scores_campaigns.png"); });
  press(kKeyEscape);
  EXPECT_EQ(window.Run(), kHighScoreLeave);
  EXPECT_EQ(single, "");
  EXPECT_EQ(campaigns, "");
}

TEST_F(HighScoreWindowTest, TheTableButtonsAndKeysSwitchLists) {
  manager_->shownTable = kHighScoreSingle;
  THighScoreWindow window;
  std::vector<int> shown;
  std::vector<bool> campaignIconsVisible;
  auto look = [&] {
    screen.Then([&] {
      shown.push_back(window.shownTable);
      // True only when both tables' icons have changed over: the campaigns' first icon showing and
      // the scenarios' hidden.
      campaignIconsVisible.push_back(window.RowIcon(kHighScoreCampaigns, 0)->IsVisible() &&
                                     !window.RowIcon(kHighScoreSingle, 0)->IsVisible());
    });
  };
  look();
  press('c', 'c');
  look();
  press('s', 's');
  look();
  screen.Click(31 + 20, 114 + 100);  // the campaigns' button
  look();
  screen.Click(31 + 20, 346 + 100);  // the scenarios'
  look();
  press(kKeyReturn);
  EXPECT_EQ(window.Run(), kHighScoreLeave);
  // The scenarios are 1 and the campaigns 0: it opens on 1, c gives 0, s gives 1, and the two
  // buttons give 0 and 1 again.
  EXPECT_EQ(shown, (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(campaignIconsVisible, (std::vector<bool>{false, true, false, true, false}));
  // The list opens on the table of the last result.
  manager_->shownTable = kHighScoreCampaigns;
  THighScoreWindow again;
  EXPECT_EQ(again.shownTable, kHighScoreCampaigns);
}

TEST_F(HighScoreWindowTest, TheShownIconsStepEveryTwoHundredMilliseconds) {
  THighScoreWindow window;
  iconWidget* shown = window.RowIcon(kHighScoreSingle, 0);
  iconWidget* hidden = window.RowIcon(kHighScoreCampaigns, 0);
  ASSERT_NE(shown, nullptr);
  // With a single frame the checks for a step to 1 and a wrap to 0 would fall on the same entry
  // and contradict each other.
  ASSERT_GT(shown->FrameCount(), 1) << "the kit's monster sprites move";
  EXPECT_EQ(shown->sprite != nullptr, true);
  const int frames = shown->FrameCount();
  std::vector<int> seen;
  // One step more than there are frames, to go past the wrap: with 3 frames the icon runs 1, 2, 0,
  // 1. Each step is tried at 199 ms, when nothing may move, and at 200 ms.
  for (int step = 0; step < frames + 1; ++step) {
    ScreenHarness::Advance(199);
    EXPECT_FALSE(window.StepIcons()) << step;
    ScreenHarness::Advance(1);
    EXPECT_TRUE(window.StepIcons()) << step;
    seen.push_back(shown->frame);
  }
  EXPECT_EQ(seen.front(), 1);
  EXPECT_EQ(seen[static_cast<size_t>(frames - 1)], 0) << "wraps at the first group's frame count";
  EXPECT_EQ(hidden->frame, 0) << "the hidden table's icons stay";
}

}  // namespace
