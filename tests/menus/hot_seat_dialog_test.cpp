// The hot-seat dialog: OK waits for two names, empty fields are left out,
// the fields pass the focus on, and Cancel leaves no names.
#include "game/menus/hot_seat_dialog.h"
#include "game/menus/player_slots.h"
#include "game/net/net_globals.h"
#include "game/shell/key_symbols.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::ScreenHarness;

namespace {

constexpr int kFirstField = 509, kOk = 519;

bool okEnabled(CHotSeatDlg& dialog) {
  widget* ok = dialog.FindWidget(kOk);
  return ok && !(ok->flags & kWidgetDisabled);
}

void setName(CHotSeatDlg& dialog, int field, const char* name) {
  static_cast<textWidget*>(dialog.FindWidget(kFirstField + field))->SetText(name);
  dialog.UpdateOkButton();
}

TEST(HotSeatDialog, OkTakesTheNamesGivenInFieldOrder) {
  ScreenHarness screen;
  gMultiplayerMode = kMultiplayerSingle;
  gHotSeatNames.reset();
  CHotSeatDlg dialog("Ann");
  EXPECT_EQ(dialog.GetFocus(), kFirstField);
  EXPECT_FALSE(okEnabled(dialog));
  setName(dialog, 3, "Cid");
  EXPECT_TRUE(okEnabled(dialog));
  setName(dialog, 3, "");
  EXPECT_FALSE(okEnabled(dialog));
  setName(dialog, 2, "Cid");
  // Enter passes the focus to the next field; a click on OK ends it.
  int focusAfterEnter = -1;
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  screen.Then([&] { focusAfterEnter = dialog.GetFocus(); });
  screen.Click(dialog.x + 95 + 20, dialog.y + 338 + 10);
  EXPECT_TRUE(dialog.Run());
  EXPECT_EQ(focusAfterEnter, kFirstField + 1);
  ASSERT_NE(gHotSeatNames, nullptr);
  EXPECT_EQ(gHotSeatNames->count, 2);
  EXPECT_STREQ(gHotSeatNames->names[0], "Ann");
  EXPECT_STREQ(gHotSeatNames->names[1], "Cid");
  EXPECT_EQ(gMultiplayerMode, kMultiplayerHotSeat);
  gMultiplayerMode = kMultiplayerSingle;
  gHotSeatNames.reset();
}

// Every field shows its bar and what is typed into it, the first one the
// name it starts with; nothing of the screen under the dialog shows in
// them.
TEST(HotSeatDialog, EveryFieldShowsItsBarAndItsName) {
  ScreenHarness screen;
  gHotSeatNames.reset();
  screen.FillBack(0xF81F);
  CHotSeatDlg dialog("Player");
  const char* const names[] = {"", "Bob", "Carol", "Dan", "Eve", "Fay", "Gus", "Hal"};
  for (int i = 0; i < 8; ++i) {
    for (const char* c = names[i]; *c; ++c) {
      screen.Key(*c, *c);
      screen.KeyUp(*c, *c);
    }
    screen.Key(kKeyTab);
    screen.KeyUp(kKeyTab);
  }
  std::string compared = "(not compared)";
  screen.MoveTo(5, 5);
  screen.Then([&] {
    EXPECT_STREQ(static_cast<textWidget*>(dialog.FindWidget(kFirstField))->GetText(), "Player");
    compared = screen.CompareWithGolden("hot_seat_names.png", dialog.x, dialog.y, 363, 407);
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_FALSE(dialog.Run());
  EXPECT_EQ(compared, "");
}

// A name typed in lower case into the second field, after the Tab that
// reaches it, is taken letter for letter.
TEST(HotSeatDialog, ANameTypedIntoTheSecondFieldIsTakenWhole) {
  ScreenHarness screen;
  gMultiplayerMode = kMultiplayerSingle;
  gHotSeatNames.reset();
  CHotSeatDlg dialog("Alice");
  screen.Key(kKeyTab);
  screen.KeyUp(kKeyTab);
  for (char c : std::string("bob")) {
    screen.Key(c, c);
    screen.KeyUp(c, c);
  }
  screen.Click(dialog.x + 95 + 20, dialog.y + 338 + 10);
  EXPECT_TRUE(dialog.Run());
  ASSERT_NE(gHotSeatNames, nullptr);
  ASSERT_EQ(gHotSeatNames->count, 2);
  EXPECT_STREQ(gHotSeatNames->names[1], "bob");
  gMultiplayerMode = kMultiplayerSingle;
  gHotSeatNames.reset();
}

TEST(HotSeatDialog, CancelLeavesNoNames) {
  ScreenHarness screen;
  gHotSeatNames.reset();
  CHotSeatDlg dialog("Ann");
  setName(dialog, 1, "Bob");
  screen.Click(dialog.x + 205 + 20, dialog.y + 338 + 10);
  EXPECT_FALSE(dialog.Run());
  EXPECT_EQ(gHotSeatNames, nullptr);
}

}  // namespace
