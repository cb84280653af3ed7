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
