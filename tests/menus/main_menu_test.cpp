// The main menu and the game-type menu on the kit's screen: the picture,
// the highlight following the pointer, right-button help, the quit
// question, the free-space check and the game-type captions.
#include "game/menus/main_menu.h"
#include "game/resources/bitmap16.h"
#include "game/resources/video.h"
#include "game/shell/key_symbols.h"
#include "game/ui/border.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::ScreenHarness;

namespace {

// A key pressed and let go: buttons take their hot keys on the release.
void tap(ScreenHarness& screen, int key) {
  screen.Key(key);
  screen.KeyUp(key);
}

// Each test queues its keys, pointer moves and Then callbacks on screen first, and builds the menu
// afterwards. DoModal then works through the queue in order, so a callback sees the menu as the
// events before it left it.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Off by default, so no free-space notice can come up and take the keys a test has queued; the
    // free-space test sets it to 1 itself.
    gCheckDiskSpaceOnce = 0;
    gMainMenuHoverId = -1;
    gGameTypeHoverId = -1;
    std::unique_ptr<Bitmap16Bit> background(Bitmap16Bit::FromPcxFile("credits.pcx", "data/video/"));
    ASSERT_NE(background, nullptr);
    // Drawn into the back buffer because the menu is compared with its picture together with the
    // background around its buttons.
    background->DrawToBitmap(0, 0, 800, 600, screen.Back(), 0, 0, false);
  }
  void TearDown() override {
    SetFreeDiskSpaceSource(nullptr);
    gCheckDiskSpaceOnce = 0;
  }
  // Escape and OK end the menu with 105.
  void quit() {
    // Escape only raises the quit question; Return answers it with OK, and that ends DoModal.
    tap(screen, kKeyEscape);
    tap(screen, kKeyReturn);
  }
  static bool highlighted(int id) {
    // False also when no menu is up or the id is unknown, so a test should pair a false reading
    // with a true one.
    widget* w = gMainMenu ? gMainMenu->FindWidget(id) : nullptr;
    return w && (w->flags & kWidgetHighlighted);
  }

  ScreenHarness screen;
};

TEST_F(MainMenuTest, DrawsOverTheBackgroundAndTheHighlightFollowsThePointer) {
  std::string golden;
  std::vector<int> onNewGame, offButtons;
  screen.MoveTo(600, 60);
  screen.Then([&] {
    // The ids run without gaps from kMainNewGame to kMainQuit, so five flags are gathered in id
    // order and the first belongs to the new-game button.
    for (int id = kMainNewGame; id <= kMainQuit; ++id) onNewGame.push_back(highlighted(id));
  });
  screen.MoveTo(100, 100);
  screen.Then([&] {
    for (int id = kMainNewGame; id <= kMainQuit; ++id) offButtons.push_back(highlighted(id));
    golden = screen.CompareWithGolden("main_menu.png");
  });
  quit();
  TMainMenu menu;
  EXPECT_EQ(menu.DoModal(), kMainQuit);
  EXPECT_EQ(onNewGame, (std::vector<int>{1, 0, 0, 0, 0}));
  // Five entries also show that the second callback ran, which an empty golden alone would not.
  EXPECT_EQ(offButtons, (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(golden, "");
}

TEST_F(MainMenuTest, ARightPressShowsOnlyTheHelpPopUp) {
  bool popupUp = false, menuAgain = false;
  screen.RightDown(600, 60);
  // Read between press and release: the pop-up is on top only while the right button is held, and
  // the second callback finds the menu on top again.
  screen.Then([&] { popupUp = gWindowManager->GetTopWindow() != gMainMenu; });
  screen.RightUp(600, 60);
  screen.MoveTo(100, 100);
  screen.Then([&] { menuAgain = gWindowManager->GetTopWindow() == gMainMenu; });
  quit();
  TMainMenu menu;
  EXPECT_EQ(menu.DoModal(), kMainQuit) << "the right press chose nothing";
  EXPECT_TRUE(popupUp);
  EXPECT_TRUE(menuAgain);
}

TEST_F(MainMenuTest, EscapeAsksAndOnlyOkQuits) {
  bool stillUp = false;
  // The first Escape raises the question and the second cancels it, so the menu has to be on top
  // again when the callback runs.
  tap(screen, kKeyEscape);
  tap(screen, kKeyEscape);  // Cancel
  screen.MoveTo(100, 100);
  screen.Then([&] { stillUp = gWindowManager->GetTopWindow() == gMainMenu; });
  quit();
  TMainMenu menu;
  EXPECT_EQ(menu.DoModal(), kMainQuit);
  EXPECT_TRUE(stillUp);
  // Had the first Escape ended the menu, the later events would still be waiting here.
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(MainMenuTest, TheFreeSpaceIsCheckedOnTheFirstEventOnly) {
  // The limit is 5242880 bytes, 5 * 1024 * 1024: one byte less is too little, the exact figure is
  // enough. The last case is 2 to the power 33, whose low 32 bits are all zero, so a count cut to
  // 32 bits would wrongly look like a full disc.
  struct Case {
    uint64_t (*space)();
    bool tooLittle;
  };
  const Case cases[] = {
      {[]() -> uint64_t { return 5242879; }, true},
      {[]() -> uint64_t { return 5242880; }, false},
      {[]() -> uint64_t { return uint64_t{8} << 30; }, false},
  };
  for (const Case& c : cases) {
    SetFreeDiskSpaceSource(c.space);
    // Set again for every case, because the menu clears it once it has checked, as the last
    // expectation of the loop shows.
    gCheckDiskSpaceOnce = 1;
    bool menuUp = false;
    screen.MoveTo(100, 100);
    if (c.tooLittle) {
      // This is the only key queued: closing the notice ends the menu with kMainQuit and no quit
      // question follows. An empty queue afterwards shows the notice did come up.
      tap(screen, kKeyReturn);  // the notice's OK
    } else {
      screen.Then([&] { menuUp = gWindowManager->GetTopWindow() == gMainMenu; });
      quit();
    }
    TMainMenu menu;
    EXPECT_EQ(menu.DoModal(), kMainQuit);
    EXPECT_EQ(menuUp, !c.tooLittle);
    EXPECT_EQ(screen.Pending(), 0u);
    EXPECT_EQ(gCheckDiskSpaceOnce, 0);
  }
  // A later run does not check again, however full the disc.
  SetFreeDiskSpaceSource([]() -> uint64_t { return 0; });
  // The flag is still 0 from the loop, so the source that reports no space must not bring up a
  // notice.
  bool menuUp = false;
  screen.MoveTo(100, 100);
  screen.Then([&] { menuUp = gWindowManager->GetTopWindow() == gMainMenu; });
  quit();
  TMainMenu menu;
  EXPECT_EQ(menu.DoModal(), kMainQuit);
  EXPECT_TRUE(menuUp);
}

TEST_F(MainMenuTest, TheGameTypeCaptionFollowsTheIndexAndButtonsAnswerTheirIds) {
  const char* const expected[] = {"newgame.pcx", "loadgame.pcx"};
  for (int index = 0; index < 2; ++index) {
    std::string caption;
    screen.MoveTo(100, 100);
    screen.Then([&] {
      // If the widget is missing or is no bitmap border, caption stays empty and the comparison
      // fails instead of crashing.
      auto* border = dynamic_cast<bitmapBorder16*>(gGameTypeWindow->FindWidget(105));
      if (border && border->GetBitmap()) caption = border->GetBitmap()->GetName();
    });
    // The hot key both chooses multiplayer and ends DoModal, so the caption has to be read in the
    // callback before it.
    tap(screen, 'm');
    TGameTypeWindow window(index);
    EXPECT_EQ(window.DoModal(), kGameTypeMultiplayer);
    EXPECT_EQ(caption, expected[index]);
  }
  tap(screen, kKeyEscape);
  TGameTypeWindow back(0);
  EXPECT_EQ(back.DoModal(), kGameTypeBack);
}

// The menu's film plays in its corner under the game-type window: each new
// frame shows around the caption, which stays drawn over it, and the
// buttons beside the film stay as they were.
TEST_F(MainMenuTest, TheFilmPlaysUnderTheGameTypeCaptionAndBesideTheButtons) {
  // The film covers x 0 to 280 and y 142 to 350. The caption's area, x 114 to 414 and y 312 to
  // 360, overlaps its lower right part, while the buttons start at x 526, clear of it.
  StartVideo(kVideoMenuAnimation, 0, 142, 280, 208, true, false);
  ASSERT_TRUE(IsVideoPlaying());
  struct Look {
    uint64_t film, caption, buttons;
  };
  std::vector<Look> looks;
  auto look = [&] {
    // The film is sampled only left of x 114, where the caption cannot hide a new frame.
    looks.push_back({screen.Checksum(0, 142, 114, 208), screen.Checksum(114, 312, 300, 48),
                     screen.Checksum(526, 7, 250, 560)});
  };
  screen.MoveTo(100, 100);
  screen.Then(look);
  for (int i = 0; i < 3; ++i) {
    // Time moves on between looks so that the film has a new frame; the pointer moves after it
    // give the window events to handle before the next look.
    screen.Then([] { ScreenHarness::Advance(300); });
    screen.MoveTo(100, 100);
    screen.MoveTo(100, 100);
    screen.Then(look);
  }
  tap(screen, kKeyEscape);
  TGameTypeWindow window(0);
  EXPECT_EQ(window.DoModal(), kGameTypeBack);
  // Stopped before the ASSERT below, which would leave the test at once and let the film run into
  // the next one.
  StopVideo();
  // One look before the loop and three in it; the count also guards the indexing below.
  ASSERT_EQ(looks.size(), 4u);
  for (size_t i = 1; i < looks.size(); ++i) {
    EXPECT_NE(looks[i].film, looks[i - 1].film) << "look " << i << ": the film moves on";
    EXPECT_EQ(looks[i].caption, looks[0].caption) << "look " << i << ": the caption stays over the film";
    EXPECT_EQ(looks[i].buttons, looks[0].buttons) << "look " << i;
  }
}

}  // namespace
