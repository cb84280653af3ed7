// The garrison and monster-join windows with the mouse: the armies edited
// in place, the owner's crest, the join title, split mode's frames, empty
// places and OK.
#include "game/heroes/creature_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/owned_objects.h"
#include "game/town/screens/army_strip.h"
#include "game/town/screens/garrison_window.h"
#include "game/town/screens/split_window.h"
#include "game/popups/view_army_window.h"
#include "game/ui/window_manager.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the garrison and join windows through queued input and checks the armies afterwards. Each
// test queues its presses and Then steps first and calls the Show function last, because that call
// runs the window and works through the queue until OK. Row 0 is the garrison or the offered army,
// row 1 the visiting hero's. Widgets are read from Then steps, while the window is up.
constexpr int kPikes = 1;
constexpr int kArchers = 2;

class GarrisonWindowTest : public town_testing::TownScreenTest {
 protected:
  // The army is cleared after Init, so the Add calls of a test are all that the hero holds.
  void SetUp() override {
    TownScreenTest::SetUp();
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    visitor = &g().heroes[5];
    visitor->Init(5);
    visitor->owner = 0;
    visitor->army.Clear();
  }

  // Slots are 62 pixels apart, and 29 more lands inside one: slot 2 gives 92 + 124 + 29 = 245 from
  // the window's left edge.
  static int slotX(int slot) { return kGarrisonWindowX + 92 + 62 * slot + 29; }
  static int rowY(int row) { return kGarrisonWindowY + (row == 0 ? 126 : 222) + 24; }
  void press(int row, int slot) {
    screen.MoveTo(slotX(slot), rowY(row));
    screen.Click(slotX(slot), rowY(row));
  }
  void ok() { screen.Click(kGarrisonWindowX + 399 + 32, kGarrisonWindowY + 314 + 15); }
  void split() { screen.Click(kGarrisonWindowX + 88 + 32, kGarrisonWindowY + 314 + 16); }
  // A missing widget counts as hidden. This reads through topStrip, which is null once the window
  // has ended, so call it only from a Then step.
  static bool shown(int item) {
    const widget* w = gTownManager->topStrip->window->FindWidget(item);
    return w && (w->flags & kWidgetVisible);
  }
  static std::string textOf(int item) {
    auto* text = dynamic_cast<textWidget*>(gTownManager->topStrip->window->FindWidget(item));
    return text ? text->GetText() : "";
  }

  hero* visitor = nullptr;
};

TEST_F(GarrisonWindowTest, TheArmiesAreEditedInPlaceAndOkEndsIt) {
  garrison post;
  post.owner = 0;
  post.army.Add(kPikes, 12, 0);
  post.army.Add(kArchers, 0, 1);  // a creature without a count: an empty place
  visitor->army.Add(kArchers, 3, 0);
  // Both flags start at the failing value, so the test can't pass if the Then step never runs.
  bool crest = false, emptyShown = true;
  std::string golden;
  screen.Then([&] {
    crest = shown(kStripItemCrest);
    emptyShown = shown(kStripItemTopSlots + 1) || shown(kStripItemTopCounts + 1);
    golden = screen.CompareWithGolden("garrison_window.png");
  });
  // The first press picks the 12 pikes, the second puts them in the hero's empty place 2.
  press(0, 0);
  press(1, 2);
  ok();
  ShowGarrisonWindow(visitor, &post);
  EXPECT_EQ(screen.Pending(), 0u) << "OK ended the window";
  EXPECT_TRUE(crest);
  EXPECT_FALSE(emptyShown);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(post.army.type[0], -1);
  EXPECT_EQ(visitor->army.type[2], kPikes);
  EXPECT_EQ(visitor->army.count[2], 12);
  EXPECT_EQ(gTownManager->topStrip, nullptr) << "the window's strips went with it";
}

TEST_F(GarrisonWindowTest, ANeutralGarrisonShowsNoCrest) {
  garrison post;
  post.owner = -1;
  post.army.Add(kPikes, 2, 0);
  bool crest = true;
  screen.Then([&] { crest = shown(kStripItemCrest); });
  ok();
  ShowGarrisonWindow(visitor, &post);
  EXPECT_FALSE(crest);
}

TEST_F(GarrisonWindowTest, SplitModeFramesEmptyAndSameCreatureSlotsOfBothRows) {
  garrison post;
  post.owner = 0;
  post.army.Add(kPikes, 12, 0);
  post.army.Add(kArchers, 2, 1);
  post.army.Add(kPikes, 1, 2);
  visitor->army.Add(kPikes, 3, 0);
  visitor->army.Add(kArchers, 3, 1);
  std::vector<int> framed;
  bool shadedBefore = false, shadedAfter = true;
  screen.Then([&] {
    // Nothing is picked yet, so the split button must be shaded; the press on the pikes has to
    // free it.
    shadedBefore = gTownManager->topStrip->window->FindWidget(kGarrisonItemSplit)->flags & kWidgetShaded;
  });
  press(0, 0);
  screen.Then([&] {
    shadedAfter = gTownManager->topStrip->window->FindWidget(kGarrisonItemSplit)->flags & kWidgetShaded;
  });
  split();
  screen.Then([&] {
    for (int item : {115, 116, 117, 118, 119, 120, 121, 140, 141, 142, 143, 144, 145, 146}) {
      if (shown(item)) framed.push_back(item);
    }
  });
  ok();
  ShowGarrisonWindow(visitor, &post);
  EXPECT_TRUE(shadedBefore);
  EXPECT_FALSE(shadedAfter);
  // Items 115 to 121 frame the top row and 140 to 146 the bottom row, in slot order. With the 12
  // pikes picked, 115 is the source itself and 116 and 141 hold archers, so these three stay
  // unframed. 117 and 140 hold pikes and the rest are empty.
  const std::vector<int> expected = {117, 118, 119, 120, 121, 140, 142, 143, 144, 145, 146};
  EXPECT_EQ(framed, expected);
}

TEST_F(GarrisonWindowTest, OneOfferedCreatureIsNamedInTheSingular) {
  std::string title;
  std::string golden;
  screen.Then([&] {
    title = textOf(kGarrisonItemTitle);
    golden = screen.CompareWithGolden("monster_join_window.png");
  });
  press(0, 0);
  press(1, 0);
  ok();
  ShowMonsterJoinWindowFor(visitor, kPikes, 1);
  const char* singular = CreatureName(kPikes, false);
  ASSERT_NE(singular, nullptr);
  ASSERT_NE(*singular, '\0');
  EXPECT_EQ(title, FormatString(GeneralTextOrEmpty(36).c_str(), singular));
  EXPECT_NE(title.find(singular), std::string::npos);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(visitor->army.type[0], kPikes) << "the creature taken joined the hero";
  EXPECT_EQ(visitor->army.count[0], 1);
}

TEST_F(GarrisonWindowTest, WhatIsNotTakenStaysInTheOfferedArmy) {
  armyGroup offered;
  offered.Add(kPikes, 7, 0);
  offered.Add(kArchers, 4, 1);
  // Moves the archers from place 1 to the hero's place 0, so the offered army keeps its 7 pikes
  // and place 1 becomes -1.
  press(0, 1);
  press(1, 0);
  ok();
  ShowMonsterJoinWindow(visitor, &offered);
  EXPECT_EQ(visitor->army.type[0], kArchers);
  EXPECT_EQ(offered.type[0], kPikes);
  EXPECT_EQ(offered.count[0], 7);
  EXPECT_EQ(offered.type[1], -1);
}

TEST_F(GarrisonWindowTest, SplitsRunTheSplitWindowAndARightClickShowsTheCreature) {
  garrison post;
  post.owner = 0;
  post.army.Add(kPikes, 12, 0);
  post.army.Add(kArchers, 2, 1);
  visitor->army.Add(kArchers, 3, 0);
  visitor->army.Add(kPikes, 1, 1);
  bool splitShown = false;
  int viewed = -2;
  press(0, 0);
  split();
  // In split mode this press opens the split window instead of moving the whole stack. The 5 typed
  // there goes to the hero's place 2 and leaves 12 - 5 = 7 behind.
  press(1, 2);
  screen.Then([&] { splitShown = dynamic_cast<TSplitWindow*>(gWindowManager->GetTopWindow()) != nullptr; });
  screen.Key('5', '5');
  screen.KeyUp('5', '5');
  screen.Key(kKeyReturn, kKeyReturn);
  screen.KeyUp(kKeyReturn, kKeyReturn);
  // A right click on the garrison's archers: the creature window, run.
  screen.MoveTo(slotX(1), rowY(0));
  screen.RightDown(slotX(1), rowY(0));
  // Read between the right button's press and release. A result of -2 means this step never ran,
  // -1 that another window was on top.
  screen.Then([&] {
    auto* view = dynamic_cast<TViewArmyWindow*>(gWindowManager->topWindow);
    viewed = view ? view->creatureType : -1;
  });
  screen.RightUp(slotX(1), rowY(0));
  screen.Key(kKeyEscape, kKeyEscape);
  screen.KeyUp(kKeyEscape, kKeyEscape);
  ok();
  ShowGarrisonWindow(visitor, &post);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_TRUE(splitShown);
  EXPECT_EQ(post.army.count[0], 7);
  EXPECT_EQ(visitor->army.type[2], kPikes);
  EXPECT_EQ(visitor->army.count[2], 5);
  EXPECT_EQ(viewed, kArchers);
}

}  // namespace
