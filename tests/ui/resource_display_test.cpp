// The resource bar: its layouts, and the shown player's resources and the
// date read from a game-state fixture through the source the game state
// installs.
#include "game/ui/resource_display.h"

#include "game/state/game.h"
#include "game/state/resource_bar_source.h"
#include "game/state/turn_globals.h"
#include "game/ui/border.h"
#include "game/ui/hero_window.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing_support::ScreenHarness;

namespace {

class ResourceDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture = std::make_unique<game>();
    gGame = fixture.get();
    const int32_t amounts[kResourceCount] = {12, 5, 30, 7, 0, 3, 24500};
    for (int i = 0; i < kResourceCount; ++i) {
      fixture->players[2].resources[i] = amounts[i];
      fixture->players[0].resources[i] = 1;
    }
    fixture->month = 2;
    fixture->week = 3;
    fixture->day = 6;
    gViewPlayerIndex = 2;
    InstallResourceBarSource();
    screen.FillBack(0);
    gWindowManager->AddWindow(&window, -1, false);
  }
  void TearDown() override {
    gWindowManager->RemoveWindow(&window);
    gResourceBarSource = {};
    gViewPlayerIndex = 0;
    gGame = nullptr;
  }
  static std::string amountsOf(const TResourceDisplay& bar) {
    std::string all;
    for (const textWidget* t : bar.amountTexts) all += "[" + t->text + "]";
    return all;
  }

  ScreenHarness screen;
  std::unique_ptr<game> fixture;
  heroWindow window{0, 0, 800, 600, kWindowBackground};
};

TEST_F(ResourceDisplayTest, LayoutsOfTheAdventureAndKingdomScreens) {
  struct Layout {
    bool kingdom;
    int x, width, firstAmount, step, borderWidth, calendarX, calendarWidth;
  };
  for (const Layout& l : {Layout{false, 3, 794, 37, 84, 30, 607, 180}, Layout{true, 7, 738, 29, 76, 26, 555, 178}}) {
    TResourceDisplay bar(&window, l.kingdom);
    EXPECT_EQ(bar.x, l.x);
    EXPECT_EQ(bar.y, 575);
    EXPECT_EQ(bar.width, l.width);
    EXPECT_EQ(bar.height, 22);
    EXPECT_EQ(bar.bar->itemId, 1000);
    EXPECT_EQ(bar.bar->style, 2048);
    EXPECT_EQ(bar.bar->x, l.x);
    EXPECT_EQ(bar.bar->y, 575);
    for (int i = 0; i < 7; ++i) {
      const textWidget* amount = bar.amountTexts[i];
      const border* picture = bar.resourcePictures[i];
      const int ax = l.x + l.firstAmount + i * l.step;
      EXPECT_EQ(amount->itemId, 1001 + i);
      EXPECT_EQ(amount->x, ax);
      EXPECT_EQ(amount->y, 578);
      EXPECT_EQ(amount->width, 50);
      EXPECT_EQ(amount->height, 18);
      EXPECT_EQ(amount->colour, 4);
      EXPECT_EQ(amount->alignment, 0);
      EXPECT_EQ(picture->itemId, 1009 + i);
      EXPECT_EQ(picture->x, ax - l.borderWidth);
      EXPECT_EQ(picture->width, l.borderWidth);
      EXPECT_EQ(picture->style, 1);
      EXPECT_EQ(window.FindWidget(1009 + i), picture);
    }
    EXPECT_EQ(bar.calendar->itemId, 1008);
    EXPECT_EQ(bar.calendar->x, l.x + l.calendarX);
    EXPECT_EQ(bar.calendar->width, l.calendarWidth);
    EXPECT_EQ(bar.calendar->alignment, 1);
    EXPECT_EQ(bar.lowestId, 1000);
    EXPECT_EQ(bar.highestId, 1015);
  }
  EXPECT_EQ(window.topWidget, nullptr) << "the bar takes its widgets out of the window when it goes";
}

TEST_F(ResourceDisplayTest, ShowsThePlayersResourcesAndTheDate) {
  TResourceDisplay bar(&window, false);
  bar.Update(true, true);
  EXPECT_EQ(amountsOf(bar), "[12][5][30][7][0][3][24500]");
  EXPECT_EQ(bar.calendar->text, "Month: 2, Week: 3, Day: 6");
  EXPECT_EQ(screen.CompareWithGolden("resource_bar_adventure.png", 0, 570, 800, 30), "");
  EXPECT_EQ(screen.ScreenChecksum(3, 575, 794, 22), screen.Checksum(3, 575, 794, 22));

  // Another player is shown: its amounts and its colour.
  gViewPlayerIndex = 0;
  bar.Update(true, false);
  EXPECT_EQ(amountsOf(bar), "[1][1][1][1][1][1][1]");
}

TEST_F(ResourceDisplayTest, KingdomBarSnapshot) {
  gViewPlayerIndex = 5;
  fixture->players[5].resources[6] = 999;
  TResourceDisplay bar(&window, true);
  bar.Update(true, false);
  EXPECT_EQ(amountsOf(bar), "[0][0][0][0][0][0][999]");
  EXPECT_EQ(screen.CompareWithGolden("resource_bar_kingdom.png", 0, 570, 800, 30), "");
}

TEST_F(ResourceDisplayTest, ClearEmptiesTheAmountsButKeepsTheCalendar) {
  TResourceDisplay bar(&window, false);
  bar.Update(true, false);
  const uint64_t shown = screen.Checksum(3, 575, 794, 22);
  bar.Clear();
  EXPECT_EQ(amountsOf(bar), "[][][][][][][]");
  EXPECT_EQ(bar.calendar->text, "Month: 2, Week: 3, Day: 6");
  EXPECT_NE(screen.Checksum(3, 575, 794, 22), shown);
  EXPECT_EQ(screen.ScreenChecksum(3, 575, 794, 22), screen.Checksum(3, 575, 794, 22)) << "Clear copies to the display";
}

TEST_F(ResourceDisplayTest, WithoutAPlayerOrAGameTheAmountsStayEmpty) {
  TResourceDisplay bar(&window, false);
  gViewPlayerIndex = 8;
  bar.Update(false, false);
  EXPECT_EQ(amountsOf(bar), "[][][][][][][]");
  gGame = nullptr;
  gViewPlayerIndex = 1;
  bar.Update(false, false);
  EXPECT_EQ(amountsOf(bar), "[][][][][][][]");
  EXPECT_EQ(bar.calendar->text, "Month: 0, Week: 0, Day: 0");
}

}  // namespace
