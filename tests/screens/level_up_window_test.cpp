// The level-up window on the kit's screen: the offers it shows, the choice
// by mouse and key, the OK button's lock, and the automatic close in solo
// play and off the local human's turn in a network game.
#include "game/heroes/hero_tables.h"
#include "game/net/net_globals.h"
#include "game/screens/level_up_window.h"
#include "game/shell/key_symbols.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace state_testing;

namespace {

// Pictures: skill 4 at level 1 (basic) and skill 7 at level 3 (expert).
constexpr int kPictureA = 3 * 4 + 0 + 3;
// A picture's number is 3 x skill + (level - 1) + 3, three frames for each skill after three
// leading ones: 12 + 0 + 3 = 15 for the first, 21 + 2 + 3 = 26 for this one.
constexpr int kPictureB = 3 * 7 + 2 + 3;

// Input and Then blocks are queued first and played by window.Run(), whose result is the item
// chosen, 0 for none, or the code for an automatic close.
class LevelUpWindow : public ScreenTurnWorld {
 protected:
  // The skill and class tables are loaded before a test builds its window. Name, portrait, class
  // and level are fixed so that the golden pictures do not depend on the kit's hero.
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    LoadSecondarySkillTraits();
    LoadHeroClassTraits();
    subject_ = &addHero(9, 0);
    std::snprintf(subject_->name, sizeof subject_->name, "%s", "Orvald");
    subject_->portrait = 9;
    subject_->heroClass = 1;
    subject_->level = 5;
  }
  // The turn and network globals outlive a test, so they are put back here; otherwise a later
  // window could close by itself.
  void TearDown() override {
    gTurn.soloPlay = 0;
    gNetGameActive = 0;
    gTurn.currentPlayerIndex = 0;
    ScreenTurnWorld::TearDown();
  }
  hero& subject() { return *subject_; }
  // A missing item fails the test, but ASSERT returns only from this helper, so the calling test
  // runs on without the click.
  void clickItem(TLevelUpWindow& window, int item) {
    widget* w = window.FindWidget(item);
    ASSERT_NE(w, nullptr) << item;
    screen.Click(window.x + w->x + w->width / 2, window.y + w->y + w->height / 2);
  }
  static bool enabled(TLevelUpWindow& window, int item) {
    return (window.FindWidget(item)->flags & kWidgetDisabled) == 0;
  }
  void key(int symbol) {
    screen.Key(symbol, symbol);
    screen.KeyUp(symbol, symbol);
  }

 private:
  hero* subject_ = nullptr;
};

// -1 stands for no offer. With nothing to choose, OK is live from the start.
TEST_F(LevelUpWindow, WithoutAnOfferOkClosesWithNothingTaken) {
  TLevelUpWindow window(subject(), 2, -1, -1);
  EXPECT_EQ(window.FindWidget(kLevelUpOfferA), nullptr);
  EXPECT_TRUE(enabled(window, kLevelUpOk));
  key(kKeyReturn);
  EXPECT_EQ(window.Run(), 0);
}

TEST_F(LevelUpWindow, OneOfferIsTakenAndTheSecondKeyChangesNothing) {
  TLevelUpWindow window(subject(), 0, kPictureA, -1);
  // A single offer is already chosen when the window is built, so Return alone takes it.
  EXPECT_EQ(window.choice, kLevelUpOfferA);
  key('2');
  screen.Then([&] {
    EXPECT_EQ(window.choice, kLevelUpOfferA);
    EXPECT_EQ(window.FindWidget(kLevelUpOfferB), nullptr);
  });
  key(kKeyReturn);
  EXPECT_EQ(window.Run(), kLevelUpOfferA);
}

TEST_F(LevelUpWindow, TwoOffersWaitForAChoiceByMouseOrKey) {
  struct Case {
    bool byKey;
    int offer;
  } cases[] = {{true, kLevelUpOfferA}, {true, kLevelUpOfferB}, {false, kLevelUpOfferA}, {false, kLevelUpOfferB}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.byKey << " " << c.offer);
    TLevelUpWindow window(subject(), 1, kPictureA, kPictureB);
    EXPECT_FALSE(enabled(window, kLevelUpOk));
    // Without the lock this Return would end Run with no skill chosen, and the steps below would
    // stay in the queue.
    key(kKeyReturn);  // OK is locked: nothing happens
    screen.Then([&] {
      EXPECT_EQ(window.choice, 0);
      EXPECT_TRUE(window.IsOpen());
    });
    if (c.byKey) {
      key(c.offer == kLevelUpOfferA ? '1' : '2');
    } else {
      clickItem(window, c.offer);
    }
    // The frame marks the chosen offer and only one shows at a time; the choice is also what
    // unlocks OK.
    screen.Then([&] {
      const int shown = c.offer == kLevelUpOfferA ? kLevelUpFrameA : kLevelUpFrameB;
      const int hidden = c.offer == kLevelUpOfferA ? kLevelUpFrameB : kLevelUpFrameA;
      EXPECT_TRUE(window.FindWidget(shown)->IsVisible());
      EXPECT_FALSE(window.FindWidget(hidden)->IsVisible());
      EXPECT_TRUE(enabled(window, kLevelUpOk));
    });
    key(kKeyReturn);
    EXPECT_EQ(window.Run(), c.offer);
    EXPECT_EQ(screen.Pending(), 0u);
  }
}

TEST_F(LevelUpWindow, PicturesOutsideTheSkillFramesAreNoOffer) {
  // Just outside the range at both ends: skill frames start at 3, and the last is 3 x (count - 1)
  // + 2 + 3, one below the second number.
  TLevelUpWindow window(subject(), 0, 2, 3 * kSecondarySkillCount + 3);
  EXPECT_EQ(window.offerA, -1);
  EXPECT_EQ(window.offerB, -1);
  EXPECT_EQ(window.choice, 0);
}

TEST_F(LevelUpWindow, ClosesByItselfInSoloPlayAndOffTheLocalTurn) {
  struct Case {
    bool solo;
    uint32_t after;
  } cases[] = {{true, 2000}, {false, 15000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    // Set before the window is built, so that it finds the solo or network state in place from the
    // start.
    gTurn.soloPlay = c.solo ? 1 : 0;
    gNetGameActive = c.solo ? 0 : 1;
    gTurn.currentPlayerIndex = c.solo ? 0 : 1;  // player 1 plays on another machine
    TLevelUpWindow window(subject(), 1, kPictureA, kPictureB);
    // One short of the limit the window must still be open; the single step after that closes it.
    // No key is queued, so only the clock can end Run.
    screen.Then([&] { testing_support::ScreenHarness::Advance(c.after - 1); });
    screen.MoveTo(3, 3);
    screen.Then([&] {
      EXPECT_TRUE(window.IsOpen());
      testing_support::ScreenHarness::Advance(1);
    });
    screen.MoveTo(4, 4);
    EXPECT_EQ(window.Run(), kLevelUpClosedByItself);
    EXPECT_EQ(window.closeTime, 0);
  }
}

TEST_F(LevelUpWindow, TheWindowWithTwoOneAndNoOffers) {
  struct Case {
    int a;
    int b;
    const char* golden;
  } cases[] = {{kPictureA, kPictureB, "level_up_two.png"},
               {kPictureA, -1, "level_up_one.png"},
               {-1, -1, "level_up_none.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    TLevelUpWindow window(subject(), 3, c.a, c.b);
    std::string golden;
    screen.MoveTo(2, 2);
    screen.Then([&] { golden = screen.CompareWithGolden(c.golden); });
    // With two offers OK stays locked until one is chosen, so Return alone would not close the
    // window. The picture is taken before this key and shows no choice made.
    if (c.b >= 0) key('2');
    key(kKeyReturn);
    window.Run();
    EXPECT_EQ(golden, "");
  }
}

}  // namespace
