// The campaign screens on the kit's screen: the selection window's open
// campaigns and what winning opens, choosing a campaign again, the
// descriptions and films that follow the pointer; the briefing's open
// scenarios, bonuses, Begin, flags and view-only mode; a narration that a
// key ends; and the maps the briefing leaves behind.
#include "game/menus/campaign_brief.h"
#include "game/menus/campaign_videos.h"
#include "game/menus/campaign_window.h"
#include "game/menus/menu_drivers.h"
#include "game/menus/scenario_info.h"
#include "game/resources/video.h"
#include "game/shell/key_symbols.h"
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using testing_support::ScreenHarness;

namespace {

// Drives the campaign selection window and the scenario briefing with scripted input and checks
// what they show and what they leave in the game's state. A test first queues moves, clicks and
// keys on the screen harness, with lambdas between them that sample the window at that point.
// DoModal, or the call that opens the window itself, then works through the queue until a step
// closes the window. The expectations that follow read the samples, the result and the campaign
// state. Both fixtures publish one fresh game as gGame, so the windows work on the same state that
// the test edits.
class CampaignScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<game>();
    gGame = world_.get();
  }
  void TearDown() override {
    StopVideo();
    gGame = nullptr;
    gIsCampaignGame = false;
  }
  campaignState& state() { return world_->campaign; }
  // Events that carry the briefing's flash through its six steps.
  void passFlash() {
    // Eight rounds of 130 ms, 1,040 ms in all, leave two rounds to spare over the six steps. Each
    // round moves the pointer to a new x, 10 to 17, so the window gets an event after the clock
    // has advanced.
    for (int step = 0; step < 8; ++step) {
      screen.Then([] { ScreenHarness::Advance(130); });
      screen.MoveTo(10 + step, 590);
    }
  }
  // A widget that was never made counts as not visible, the same as a hidden one, so a false
  // result does not tell the two apart.
  static bool visible(heroWindow& window, int id) {
    widget* found = window.FindWidget(id);
    return found && found->IsVisible();
  }
  // Open is read from the window itself: a campaign counts when the window has a picture widget
  // for it, whatever campaignOpen says in the state.
  std::set<int> openCampaigns(heroWindow& window) {
    std::set<int> open;
    for (int c = 0; c < kCampaignCount; ++c) {
      if (window.FindWidget(kCampaignPictureFirstId + c)) open.insert(c);
    }
    return open;
  }
  // Collects the frames of the visible icons among eight consecutive ids from first, in id order,
  // so the size is the number of flags shown.
  std::vector<int> flags(heroWindow& window, int first) {
    std::vector<int> shown;
    for (int k = 0; k < 8; ++k) {
      auto* flag = dynamic_cast<iconWidget*>(window.FindWidget(first + k));
      if (flag && flag->IsVisible()) shown.push_back(flag->frame);
    }
    return shown;
  }

  ScreenHarness screen;
  std::unique_ptr<game> world_;
};

TEST_F(CampaignScreens, ANewSeriesOpensThreeCampaignsAndHidesTheSecretOne) {
  state().campaignWon[3] = 1;
  TCampaignWindow window(true);
  EXPECT_EQ(openCampaigns(window), (std::set<int>{0, 2, 4}));
  EXPECT_EQ(state().campaignWon[3], 0) << "a new series starts afresh";
  // This text stays if the script ends before the comparison runs, and the expectation at the end
  // then fails.
  std::string golden = "(not compared)";
  screen.Then([&] { golden = screen.CompareWithGolden("campaign_window_new.png"); });
  screen.Key(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_EQ(golden, "");
}

TEST_F(CampaignScreens, WonCampaignsOpenTheNext) {
  struct Case {
    std::vector<int> won;
    std::set<int> open;
  };
  // Campaigns 0, 2 and 4 are open from the start. With two of them won nothing is added; with all
  // three won, 1 and 5 open; with those won too, 3 opens; and winning 3 opens 6.
  const Case cases[] = {
      {{0, 2}, {0, 2, 4}},
      {{0, 2, 4}, {0, 1, 2, 4, 5}},
      {{0, 2, 4, 1, 5}, {0, 1, 2, 3, 4, 5}},
      {{0, 2, 4, 1, 5, 3}, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    // Each case starts from a cleared state, as the wins of the case before would otherwise count
    // too. The three first campaigns are then opened by hand, since this window is made with
    // false, which carries on a series instead of starting one.
    InitCampaignState(state());
    state().campaignOpen[0] = state().campaignOpen[2] = state().campaignOpen[4] = 1;
    for (int won : c.won) state().campaignWon[won] = 1;
    TCampaignWindow window(false);
    EXPECT_EQ(openCampaigns(window), c.open) << c.won.size();
    EXPECT_EQ(state().secretCampaignOpen, c.open.count(6));
  }
}

TEST_F(CampaignScreens, AWonCampaignChosenAgainStartsItsScenariosAfresh) {
  InitCampaignState(state());
  state().campaignOpen[2] = 1;
  state().campaignWon[2] = 1;
  for (int s = 0; s < 3; ++s) state().scenarioWon[2][s] = 1;
  // A win in another campaign, there to show that choosing campaign 2 clears no scenarios but its
  // own.
  state().scenarioWon[0][0] = 1;
  TCampaignWindow window(false);
  screen.Click(313 + 100, 244 + 58);
  EXPECT_EQ(window.DoModal(), kCampaignPictureFirstId + 2);
  EXPECT_EQ(state().campaignId, 2);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(state().scenarioWon[2][s], 0);
  EXPECT_EQ(state().campaignWon[2], 1);
  EXPECT_EQ(state().scenarioWon[0][0], 1);
}

TEST_F(CampaignScreens, HoveringSwitchesTheDescriptionAndTheFilm) {
  TCampaignWindow window(true);
  std::vector<std::vector<int>> shown;
  std::vector<bool> playing;
  auto look = [&] {
    screen.Then([&] {
      std::vector<int> now;
      for (int c = 0; c < kCampaignCount; ++c) {
        if (visible(window, 101 + c)) now.push_back(c);
      }
      shown.push_back(now);
      playing.push_back(IsVideoPlaying());
    });
  };
  screen.MoveTo(90 + 50, 72 + 50);
  look();
  screen.MoveTo(539 + 50, 72 + 50);
  look();
  // A point off the pictures: the description goes and the film stops, which gives the empty last
  // entry and the final false.
  screen.MoveTo(400, 20);
  look();
  screen.Key(kKeyEscape);
  window.DoModal();
  EXPECT_EQ(shown, (std::vector<std::vector<int>>{{0}, {4}, {}}));
  EXPECT_EQ(playing, (std::vector<bool>{true, true, false}));
}

class CampaignBriefing : public CampaignScreens {
 protected:
  void SetUp() override {
    CampaignScreens::SetUp();
    InitCampaignState(state());
    gIsCampaignGame = true;
  }
  void TearDown() override {
    // remove returns false for a file that is not there and does not throw, so a test whose
    // briefing has already taken its maps away passes through here too.
    for (int i = 0; i < kMostCampaignScenarios; ++i) std::filesystem::remove(CampaignScenarioMapPath(i));
    std::filesystem::remove(CampaignCurrentMapPath());
    CampaignScreens::TearDown();
  }
  static std::vector<int> selectable(const campaignState& campaign) {
    std::vector<int> open;
    for (int i = 0; i < campaign.scenarioCount; ++i) {
      if (campaign.scenarioSelectable[i]) open.push_back(i);
    }
    return open;
  }
  static bool disabled(heroWindow& window, int id) {
    widget* found = window.FindWidget(id);
    return found && (found->flags & kWidgetDisabled) != 0;
  }
  static std::vector<std::string> leftMaps() {
    std::vector<std::string> names;
    const std::string folder = std::filesystem::path(CampaignCurrentMapPath()).parent_path().string();
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // A directory is listed in no set order; sorting lets the names be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(CampaignBriefing, OnlyScenariosWhoseNeedsAreWonMayBeChosenAndBeginWaitsForABonus) {
  state().campaignId = 0;
  {
    // The inner scope destroys the briefing before the folder is looked at, because its maps are
    // to be gone by then.
    TCampaignBrief brief(false);
    EXPECT_EQ(selectable(state()), std::vector<int>{0});
    EXPECT_EQ(gCampaignBriefChosen, 0);
    std::vector<bool> flashing;
    std::vector<bool> beginDisabled;
    std::string golden = "(not compared)";
    // Taken before the clock moves, when the open region is showing; the second sample comes one
    // 130 ms step later, when the flash has hidden it, hence true and then false.
    screen.Then([&] { flashing.push_back(visible(brief, kBriefRegionOpenFirst + 0)); });
    screen.MoveTo(300, 590);  // the flash starts
    screen.Then([&] { ScreenHarness::Advance(130); });
    screen.MoveTo(301, 590);
    screen.Then([&] { flashing.push_back(visible(brief, kBriefRegionOpenFirst + 0)); });
    passFlash();
    screen.Then([&] { beginDisabled.push_back(disabled(brief, kBriefBegin)); });
    screen.Click(599 + 30, 455 + 30);  // the second bonus
    bool framed = false, othersBare = false;
    screen.Then([&] {
      beginDisabled.push_back(disabled(brief, kBriefBegin));
      framed = visible(brief, kBriefBonusFrameFirst + 1);
      othersBare = !visible(brief, kBriefBonusFrameFirst) && !visible(brief, kBriefBonusFrameFirst + 2);
      golden = screen.CompareWithGolden("campaign_brief_playable.png");
    });
    screen.Click(624 + 70, 536 + 20);
    EXPECT_EQ(brief.DoModal(), kBriefCancel);
    EXPECT_EQ(flashing, (std::vector<bool>{true, false}));
    EXPECT_EQ(beginDisabled, (std::vector<bool>{true, false}));
    EXPECT_EQ(state().bonusChoice, 1);
    EXPECT_TRUE(framed);
    EXPECT_TRUE(othersBare);
    EXPECT_EQ(golden, "");
  }
  EXPECT_TRUE(leftMaps().empty()) << "the briefing takes its maps away";
  state().scenarioWon[0][0] = 1;
  // Making the briefing is enough to work out the choices, so this one is never run. With scenario
  // 0 won, only scenario 1 is selectable and it becomes the chosen one.
  TCampaignBrief again(false);
  EXPECT_EQ(selectable(state()), std::vector<int>{1});
  EXPECT_EQ(gCampaignBriefChosen, 1);
  EXPECT_NE(again.FindWidget(kBriefRegionWonFirst + 0), nullptr);
}

// A briefing with no scenario to choose (every one won, or needs that go
// round in a circle in a damaged file) takes no bonus and does not begin:
// it does not fall back on the scenario an earlier briefing chose.
TEST_F(CampaignBriefing, WithNoScenarioToChooseNoBonusIsTakenAndBeginDoesNothing) {
  state().campaignId = 0;
  for (int i = 0; i < campaignState::kScenarios; ++i) state().scenarioWon[0][i] = 1;
  // A leftover choice from an earlier briefing, which the constructor has to replace with -1.
  gCampaignBriefChosen = 1;
  TCampaignBrief brief(false);
  ASSERT_TRUE(selectable(state()).empty());
  EXPECT_EQ(gCampaignBriefChosen, -1);
  screen.MoveTo(300, 590);
  passFlash();
  screen.Click(599 + 30, 455 + 30);  // where the second bonus stands
  // Had Begin worked, DoModal would have returned before the Cancel click; the kBriefCancel below
  // shows that it did nothing.
  screen.Click(476 + 70, 536 + 20);  // Begin
  screen.Click(624 + 70, 536 + 20);  // Cancel
  EXPECT_EQ(brief.DoModal(), kBriefCancel);
  EXPECT_EQ(state().bonusChoice, -1);
}

TEST_F(CampaignBriefing, TheLastNeutralScenarioShowsNoFlagsUntilABonus) {
  state().campaignId = 2;
  state().scenarioWon[2][0] = state().scenarioWon[2][1] = 1;
  TCampaignBrief brief(false);
  ASSERT_EQ(gCampaignBriefChosen, 2);
  std::vector<std::vector<int>> allies, enemies;
  auto look = [&] {
    screen.Then([&] {
      allies.push_back(flags(brief, kBriefAlliedFlagFirst));
      enemies.push_back(flags(brief, kBriefEnemyFlagFirst));
    });
  };
  passFlash();
  look();
  screen.Click(634 + 30, 455 + 30);  // bonus 1 of two
  look();
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  brief.DoModal();
  ASSERT_EQ(allies.size(), 2u);
  EXPECT_TRUE(allies[0].empty());
  EXPECT_TRUE(enemies[0].empty());
  EXPECT_EQ(allies[1], std::vector<int>{5});
  EXPECT_EQ(enemies[1].size(), 7u);
}

TEST_F(CampaignBriefing, TheFirstNeutralBonusesShowTheirHeroesAndTheOthersTheirTexts) {
  state().campaignId = 2;
  TCampaignBrief brief(false);
  std::string hero = "(not compared)", text = "(not compared)";
  passFlash();
  screen.RightDown(519 + 30, 455 + 30);
  screen.Then([&] { hero = screen.CompareWithGolden("campaign_brief_hero_popup.png"); });
  screen.RightUp(519 + 30, 455 + 30);
  screen.RightDown(679 + 30, 455 + 30);
  screen.Then([&] { text = screen.CompareWithGolden("campaign_brief_bonus_popup.png"); });
  screen.RightUp(679 + 30, 455 + 30);
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(brief.DoModal(), kBriefCancel);
  EXPECT_EQ(hero, "");
  EXPECT_EQ(text, "");
  EXPECT_EQ(state().bonusChoice, -1) << "a right press chooses nothing";
}

TEST_F(CampaignBriefing, ViewOnlyIgnoresRegionsAndBonusesAndFramesTheChosenBonus) {
  state().campaignId = 0;
  // A briefing to view shows the state as it stands, so the test fills in the scenario count, the
  // open scenario and the bonus that a playable briefing would have set.
  state().scenarioCount = 3;
  state().scenarioSelectable[0] = 1;
  state().bonusChoice = 2;
  TCampaignBrief brief(true);
  EXPECT_EQ(brief.FindWidget(kBriefBegin), nullptr);
  EXPECT_NE(brief.FindWidget(kBriefRestart), nullptr);
  std::string golden = "(not compared)";
  bool framed = false, othersBare = false;
  passFlash();
  screen.Click(519 + 30, 455 + 30);  // the first bonus
  screen.Then([&] {
    framed = visible(brief, kBriefBonusFrameFirst + 2);
    othersBare = !visible(brief, kBriefBonusFrameFirst) && !visible(brief, kBriefBonusFrameFirst + 1);
    golden = screen.CompareWithGolden("campaign_brief_view.png");
  });
  screen.Click(476 + 70, 536 + 20);  // Restart
  EXPECT_EQ(brief.DoModal(), kBriefRestart);
  EXPECT_EQ(state().bonusChoice, 2);
  EXPECT_TRUE(framed);
  EXPECT_TRUE(othersBare);
  EXPECT_EQ(golden, "");
}

TEST_F(CampaignBriefing, TheMapsScenarioInformationInACampaignIsTheBriefingToView) {
  state().campaignId = 0;
  state().scenarioCount = 3;
  state().scenarioSelectable[0] = 1;
  state().bonusChoice = 0;
  std::strcpy(world_->mapFileName, "campaign.tmp");
  bool briefing = false;
  passFlash();
  // ShowScenarioInfo makes the briefing itself, so the script reaches it through gCampaignBrief;
  // the null check comes first because there may be no briefing up.
  screen.Then([&] { briefing = gCampaignBrief != nullptr && gCampaignBrief->viewOnly; });
  screen.Click(476 + 70, 536 + 20);  // Restart
  EXPECT_EQ(ShowScenarioInfo(), kBriefRestart);
  EXPECT_TRUE(briefing);
  EXPECT_EQ(gCampaignBrief, nullptr);
  EXPECT_STREQ(world_->mapFileName, "campaign.tmp") << "the game in play is as it was";
}

TEST_F(CampaignBriefing, AKeyEndsANarrationButF4DoesNot) {
  bool afterF4 = false;
  // F4, counted from F1. The lambda behind it runs only if the narration is still taking events
  // after that key, and the empty queue at the end shows that the letter was taken as well.
  screen.Key(kKeyF1 + 3);
  screen.Then([&] { afterF4 = true; });
  screen.Key('a', 'a');
  StartVideo(24, 0, 92, 320, 160, true, false);
  PlayCampaignNarration(0);
  StopVideo();
  EXPECT_TRUE(afterF4);
  EXPECT_EQ(screen.Pending(), 0u);
}

// Without sound (no narration to wait for) a campaign's video still plays
// to its end, frame by frame; a key still ends it early.
TEST_F(CampaignBriefing, ASilentVideoPlaysToItsEnd) {
  StartVideo(24, 0, 92, 320, 160, false, false);
  ASSERT_TRUE(IsVideoPlaying());
  const uint32_t started = ScreenHarness::Now();
  // No input is queued, so the call can return only by the video reaching its end; the harness
  // clock then shows more than 1,000 ms gone by.
  PlayCampaignNarration(0);
  EXPECT_FALSE(IsVideoPlaying()) << "the narration ended before the video";
  EXPECT_GT(ScreenHarness::Now() - started, 1000u) << "the video ran its course";
  StopVideo();
}

TEST_F(CampaignBriefing, ACancelledBriefingBringsBackTheCampaignWindow) {
  int windows = 0, briefings = 0;
  // One script serves three modal loops in a row: the selection window, the briefing and the
  // selection window again. Each cast that succeeds adds one, so two windows and one briefing are
  // expected.
  screen.Then([&] { windows += dynamic_cast<TCampaignWindow*>(gWindowManager->GetTopWindow()) != nullptr; });
  screen.Click(90 + 100, 72 + 58);  // the first campaign
  passFlash();
  screen.Then([&] { briefings += gCampaignBrief != nullptr; });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  screen.MoveTo(400, 20);
  screen.Then([&] { windows += dynamic_cast<TCampaignWindow*>(gWindowManager->GetTopWindow()) != nullptr; });
  screen.Key(kKeyEscape);
  EXPECT_FALSE(RunCampaignMenu(true));
  EXPECT_EQ(windows, 2);
  EXPECT_EQ(briefings, 1);
  EXPECT_TRUE(gIsCampaignGame);
  EXPECT_EQ(state().campaignId, 0);
  EXPECT_EQ(state().scenarioCount, 3);
}

TEST_F(CampaignBriefing, BeginLeavesOnlyTheScenarioBeingPlayed) {
  state().campaignId = 0;
  {
    TCampaignBrief brief(false);
    passFlash();
    screen.Click(519 + 30, 455 + 30);
    screen.Click(476 + 70, 536 + 20);  // Begin
    EXPECT_EQ(brief.DoModal(), kBriefBegin);
  }
  // After Begin one file remains, the map in play; a cancelled briefing leaves none.
  EXPECT_EQ(leftMaps(), std::vector<std::string>{"campaign.tmp"});
  EXPECT_EQ(state().scenarioIndex, 0);
  EXPECT_EQ(state().bonusChoice, 0);
  EXPECT_EQ(world_->header.name, "The first march");
  EXPECT_TRUE(world_->players[0].IsLocalHuman());
}

}  // namespace
