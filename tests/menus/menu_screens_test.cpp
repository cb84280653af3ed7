// What the screens after the main menu leave of it: the game-type menus
// and the credits over the menu background, with nothing of the main
// menu's buttons around them.
#include "game/menus/main_menu.h"
#include "game/menus/menu_drivers.h"
#include "game/shell/key_symbols.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::ScreenHarness;

namespace {

// The main menu's buttons start at x 520, the game-type menu's at 526:
// this strip shows the background under the game-type menu.
constexpr int kStripX = 520, kStripWidth = 6;
// Above the credits' window (from y 10), under the first menu button
// (from y 4).
constexpr int kTopX = 520, kTopY = 4, kTopWidth = 250, kTopHeight = 6;

class MenuScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    gCheckDiskSpaceOnce = 0;
    ShowMenuBackground();
    ASSERT_TRUE(MenuBackgroundLoaded());
  }
  void TearDown() override { ReleaseMenuBackground(); }
  // The main menu as it stands before its choice: its buttons drawn and on
  // the screen.
  static void drawMainMenu() {
    TMainMenu menu;
    menu.Redraw(true);
  }

  ScreenHarness screen;
};

TEST_F(MenuScreens, TheGameTypeMenusShowNothingOfTheMainMenu) {
  const struct {
    const char* name;
    std::function<bool()> run;
  } branches[] = {{"new game", RunNewGameMenu}, {"load game", RunLoadGameMenu}};
  for (const auto& branch : branches) {
    SCOPED_TRACE(branch.name);
    DrawMenuBackground();
    const uint64_t background = screen.Checksum(kStripX, 0, kStripWidth, 600);
    drawMainMenu();
    ASSERT_NE(screen.Checksum(kStripX, 0, kStripWidth, 600), background) << "the main menu's buttons are drawn";
    uint64_t shown = 0;
    screen.MoveTo(5, 5);
    screen.Then([&] { shown = screen.Checksum(kStripX, 0, kStripWidth, 600); });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    EXPECT_FALSE(branch.run());
    EXPECT_EQ(shown, background);
  }
}

TEST_F(MenuScreens, TheCreditsShowNothingOfTheMainMenu) {
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
  const uint64_t background = screen.ScreenChecksum(kTopX, kTopY, kTopWidth, kTopHeight);
  drawMainMenu();
  ASSERT_NE(screen.ScreenChecksum(kTopX, kTopY, kTopWidth, kTopHeight), background)
      << "the first button is on the screen";
  uint64_t shown = 0;
  bool ran = false;
  screen.Then([&] {
    ran = true;
    shown = screen.ScreenChecksum(kTopX, kTopY, kTopWidth, kTopHeight);
  });
  screen.Key(kKeyEscape);
  ShowCredits();
  EXPECT_TRUE(ran);
  EXPECT_EQ(shown, background);
}

}  // namespace
