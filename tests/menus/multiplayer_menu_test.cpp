// The multiplayer menu and its host and join dialogs on the kit's screen:
// the buttons wait for a name, the join dialog's OK for an address, a
// cancelled join after TCP/IP puts the menu back as it opened, and the
// three windows look as their pictures.
#include "game/menus/multiplayer_menu.h"

#include "game/net/net_globals.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testing_support::ScreenHarness;

namespace {

bool enabled(heroWindow& window, int itemId) {
  widget* control = window.FindWidget(itemId);
  return control && !(control->flags & kWidgetDisabled);
}

bool visible(heroWindow& window, int itemId) {
  widget* control = window.FindWidget(itemId);
  return control && control->IsVisible();
}

void type(ScreenHarness& screen, const std::string& text) {
  for (char c : text) {
    screen.Key(c, c);
    screen.KeyUp(c, c);
  }
}

void press(ScreenHarness& screen, int key) {
  screen.Key(key);
  screen.KeyUp(key);
}

void named(const char* name) {
  std::memset(gPreferences.playerName, 0, sizeof gPreferences.playerName);
  std::strncpy(gPreferences.playerName, name, sizeof gPreferences.playerName - 1);
}

}  // namespace

// Without a name neither hot seat nor TCP/IP may be chosen; a letter
// enables both and its removal disables them again.
TEST(MultiplayerMenu, AnEmptyNameDisablesHotSeatAndNetwork) {
  ScreenHarness screen;
  named("");
  TMultiPlayerWindow menu;
  EXPECT_FALSE(enabled(menu, kMultiplayerHotSeatButton));
  EXPECT_FALSE(enabled(menu, kMultiplayerTcpButton));
  EXPECT_FALSE(visible(menu, kMultiplayerHost));
  EXPECT_FALSE(visible(menu, kMultiplayerJoin));
  bool afterLetter = false, afterRemoval = true;
  type(screen, "a");
  screen.Then([&] { afterLetter = enabled(menu, kMultiplayerHotSeatButton) && enabled(menu, kMultiplayerTcpButton); });
  press(screen, kKeyBackspace);
  screen.Then([&] { afterRemoval = enabled(menu, kMultiplayerHotSeatButton) || enabled(menu, kMultiplayerTcpButton); });
  // Enter in the name field does nothing; Escape cancels.
  press(screen, kKeyReturn);
  press(screen, kKeyEscape);
  EXPECT_EQ(menu.Run(), kRequesterAnswerCancel);
  EXPECT_TRUE(afterLetter);
  EXPECT_FALSE(afterRemoval);
}

// The join dialog's OK waits for an address: Enter with none only moves
// on to the password, and the dialog stays; with one it closes with both.
TEST(MultiplayerMenu, TheJoinDialogNeedsAnAddress) {
  ScreenHarness screen;
  CMPInputDlg dialog(true);
  EXPECT_FALSE(enabled(dialog, kInputOk));
  bool stillOpen = false;
  int focus = -1;
  press(screen, kKeyReturn);
  screen.Then([&] {
    stillOpen = gWindowManager->GetTopWindow() == &dialog;
    focus = dialog.GetFocus();
  });
  type(screen, "pw");
  press(screen, kKeyUp);
  type(screen, "127.0.0.9");
  bool okAfterAddress = false;
  screen.Then([&] { okAfterAddress = enabled(dialog, kInputOk); });
  screen.Click(dialog.x + 26 + 20, dialog.y + 143 + 10);
  EXPECT_TRUE(dialog.Run());
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(focus, kInputSecondField);
  EXPECT_TRUE(okAfterAddress);
  EXPECT_EQ(dialog.Entered(kInputFirstField), "127.0.0.9");
  EXPECT_EQ(dialog.Entered(kInputSecondField), "pw");

  // The host dialog closes with an empty password.
  CMPInputDlg1 host;
  EXPECT_TRUE(enabled(host, kInputOk));
  screen.Click(host.x + 26 + 20, host.y + 143 + 10);
  EXPECT_TRUE(host.Run());
  EXPECT_EQ(host.Entered(kInputFirstField), "");
}

// TCP/IP shows host and join in place of hot seat and TCP/IP; a join
// cancelled there puts the menu back as it opened, with no network game.
TEST(MultiplayerMenu, CancellingAJoinAfterTcpReturnsToTheFirstState) {
  ScreenHarness screen;
  named("Ann");
  gMultiplayerMode = kMultiplayerSingle;
  TMultiPlayerWindow menu;
  bool chosen = false, joinShown = false, reset = false;
  screen.Click(menu.x + 373 + 20, menu.y + 134 + 20);
  screen.Then([&] {
    chosen = menu.TransportChosen() && gMultiplayerMode == kMultiplayerTcp;
    joinShown = visible(menu, kMultiplayerHost) && visible(menu, kMultiplayerJoin) &&
                !visible(menu, kMultiplayerHotSeatButton) && !visible(menu, kMultiplayerTcpButton);
  });
  screen.Click(menu.x + 373 + 20, menu.y + 135 + 20);
  // The join dialog is up: Escape cancels it.
  press(screen, kKeyEscape);
  screen.Then([&] {
    reset = !menu.TransportChosen() && visible(menu, kMultiplayerHotSeatButton) &&
            visible(menu, kMultiplayerTcpButton) && visible(menu, kMultiplayerMap) &&
            !visible(menu, kMultiplayerHost) && !visible(menu, kMultiplayerJoin) &&
            !visible(menu, kMultiplayerAddress) && gNetGameActive == 0;
  });
  press(screen, kKeyEscape);
  EXPECT_EQ(menu.Run(), kRequesterAnswerCancel);
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(joinShown);
  EXPECT_TRUE(reset);
  gMultiplayerMode = kMultiplayerSingle;
}

// The menu as it opens, and the two dialogs with what was typed.
TEST(MultiplayerMenu, TheMenuAndItsDialogsLookAsTheirPictures) {
  ScreenHarness screen;
  named("Ann");
  std::string menuCompared = "(not compared)";
  {
    TMultiPlayerWindow menu;
    screen.MoveTo(5, 5);
    screen.Then([&] { menuCompared = screen.CompareWithGolden("multiplayer_menu.png", menu.x, menu.y, 454, 490); });
    press(screen, kKeyEscape);
    menu.Run();
  }
  EXPECT_EQ(menuCompared, "");
  std::string hostCompared = "(not compared)";
  {
    CMPInputDlg1 host;
    type(screen, "secret");
    screen.MoveTo(5, 5);
    screen.Then([&] { hostCompared = screen.CompareWithGolden("multiplayer_host.png", host.x, host.y, 232, 212); });
    press(screen, kKeyEscape);
    EXPECT_FALSE(host.Run());
  }
  EXPECT_EQ(hostCompared, "");
  std::string joinCompared = "(not compared)";
  {
    CMPInputDlg join(true);
    type(screen, "127.0.0.2");
    press(screen, kKeyTab);
    type(screen, "secret");
    screen.MoveTo(5, 5);
    screen.Then([&] { joinCompared = screen.CompareWithGolden("multiplayer_join.png", join.x, join.y, 232, 212); });
    press(screen, kKeyEscape);
    EXPECT_FALSE(join.Run());
  }
  EXPECT_EQ(joinCompared, "");
}
