// The resource bar: its layouts, and the shown player's resources and the
// date read from a game-state fixture through the source the game state
// installs.
#include "game/ui/resource_display.h"

#include "game/ui/border.h"
#include "game/ui/hero_window.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"
#include "tests/ui/game_fixture.h"
#include "tests/ui/player_colours.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::ScreenHarness;

namespace {

// The tests build a resource bar as a local on one shared 800 by 600 window and, where its content
// matters, change the game through the fixture before calling Update, Redraw or Clear. They then
// read the widgets' fields and texts directly and check pixels in the back buffer and on the
// display. SetUp gives players 0 and 2 amounts that differ for all seven resources, so a switch of
// the shown player changes every text. The window is a member, so TearDown takes it out of the
// window manager before it is destroyed; by then the test's bar has already gone.
class ResourceDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.SetResources(2, {12, 5, 30, 7, 0, 3, 24500});
    fixture.SetResources(0, {1, 1, 1, 1, 1, 1, 1});
    fixture.SetDate(2, 3, 6);
    fixture.SetViewPlayer(2);
    screen.FillBack(0);
    gWindowManager->AddWindow(&window, -1, false);
  }
  void TearDown() override { gWindowManager->RemoveWindow(&window); }
  // The brackets keep an empty text apart from a shown zero: "[]" against "[0]".
  static std::string amountsOf(const TResourceDisplay& bar) {
    std::string all;
    for (const textWidget* t : bar.amountTexts) all += "[" + t->text + "]";
    return all;
  }

  ScreenHarness screen;
  ui_test::PlayerColours playerColours;
  ui_test::GameFixture fixture;
  heroWindow window{0, 0, 800, 600, kWindowBackground};
};

TEST_F(ResourceDisplayTest, LayoutsOfTheAdventureAndKingdomScreens) {
  struct Layout {
    bool kingdom;
    int x, width, firstAmount, step, borderWidth, calendarX, calendarWidth;
  };
  for (const Layout& l : {Layout{false, 3, 794, 37, 84, 30, 607, 180}, Layout{true, 7, 738, 29, 76, 26, 555, 178}}) {
    // The bar lives for one pass of the loop, so its widgets leave the window before the next
    // layout adds the same ids again.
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
      // In the first layout the amounts start at 3 + 37 = 40 and gold, the last, at 40 + 6 * 84 =
      // 544. Gold is 607 - 37 - 504 = 66 wide and ends at 610, where the calendar begins; the
      // others are 84 - 30 = 54 wide.
      const int ax = l.x + l.firstAmount + i * l.step;
      EXPECT_EQ(amount->itemId, 1001 + i);
      EXPECT_EQ(amount->x, ax);
      EXPECT_EQ(amount->y, 578);
      // Each amount reaches to the next picture, gold to the calendar.
      EXPECT_EQ(amount->width, i < 6 ? l.step - l.borderWidth : l.calendarX - l.firstAmount - 6 * l.step);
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
    // The ids leave no gap: background 1000, amounts 1001 to 1007, calendar 1008, pictures 1009 to
    // 1015.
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
  // Equal checksums of the display and the back buffer show that Update(true, true) also copied
  // the bar out.
  EXPECT_EQ(screen.ScreenChecksum(3, 575, 794, 22), screen.Checksum(3, 575, 794, 22));

  // The bar's background is drawn in the player colours (the kit's bar
  // uses shade 8 in its top row).
  EXPECT_EQ(screen.BackPixel(300, 575), playerColours.Colour(2, 8));

  // Another player is shown: its amounts and its colour.
  fixture.SetViewPlayer(0);
  bar.Update(true, false);
  EXPECT_EQ(amountsOf(bar), "[1][1][1][1][1][1][1]");
  EXPECT_EQ(screen.BackPixel(300, 575), playerColours.Colour(0, 8));
}

TEST_F(ResourceDisplayTest, KingdomBarSnapshot) {
  fixture.SetViewPlayer(5);
  fixture.SetLocalPlayer(4);
  fixture.SetResources(5, {0, 0, 0, 0, 0, 0, 999});
  TResourceDisplay bar(&window, true);
  bar.Redraw(false);
  EXPECT_EQ(screen.BackPixel(300, 575), playerColours.Colour(4, 8)) << "made in the local player's colour";
  bar.Update(true, false);
  EXPECT_EQ(amountsOf(bar), "[0][0][0][0][0][0][999]");
  EXPECT_EQ(screen.CompareWithGolden("resource_bar_kingdom.png", 0, 570, 800, 30), "");
}

// A treasury of millions shows whole: gold to eight figures, the others to
// six.
TEST_F(ResourceDisplayTest, LargeAmountsShowWhole) {
  fixture.SetResources(2, {999999, 5, 30, 7, 0, 3, 12345678});
  TResourceDisplay bar(&window, false);
  bar.Update(true, false);
  EXPECT_EQ(amountsOf(bar), "[999999][5][30][7][0][3][12345678]");
  // The texts alone would not reveal figures cut off by the narrow amount widgets, so the picture
  // is compared too.
  EXPECT_EQ(screen.CompareWithGolden("resource_bar_million.png", 0, 570, 800, 30), "");
}

TEST_F(ResourceDisplayTest, ClearEmptiesTheAmountsButKeepsTheCalendar) {
  TResourceDisplay bar(&window, false);
  bar.Update(true, false);
  // The checksum of the filled bar is kept so that Clear can be shown to repaint the back buffer,
  // not just empty the strings.
  const uint64_t shown = screen.Checksum(3, 575, 794, 22);
  bar.Clear();
  EXPECT_EQ(amountsOf(bar), "[][][][][][][]");
  EXPECT_EQ(bar.calendar->text, "Month: 2, Week: 3, Day: 6");
  EXPECT_NE(screen.Checksum(3, 575, 794, 22), shown);
  EXPECT_EQ(screen.ScreenChecksum(3, 575, 794, 22), screen.Checksum(3, 575, 794, 22)) << "Clear copies to the display";
}

TEST_F(ResourceDisplayTest, WithoutAPlayerOrAGameTheAmountsStayEmpty) {
  TResourceDisplay bar(&window, false);
  fixture.SetViewPlayer(8);
  bar.Update(false, false);
  EXPECT_EQ(amountsOf(bar), "[][][][][][][]");
  fixture.DropGame();
  // With the game dropped, the view player is set to 1, so the empty amounts here do not depend on
  // the index 8 used above.
  fixture.SetViewPlayer(1);
  bar.Update(false, false);
  EXPECT_EQ(amountsOf(bar), "[][][][][][][]");
  EXPECT_EQ(bar.calendar->text, "Month: 0, Week: 0, Day: 0");
}

}  // namespace
