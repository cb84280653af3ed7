// The combat options window on the kit's screen: what each control changes
// in the preferences, the information boxes as a pair, the defaults that
// leave the volumes, Escape and Enter closing like the return button, the
// preferences file written only after a change, the pop-up help of each
// control and the window's picture.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_options_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the combat options window against scripted input. A test queues clicks, keys and checks on
// the screen harness, then calls the window's Run, which works through the queue in order until
// something closes the window. The tests share the global preferences and the preferences file, so
// the constructor puts both in a known state and the destructor gives the global back.
class CombatOptions : public ::testing::Test {
 protected:
  // The screen member is built before this body runs, so the harness already stands when the text
  // tables load. The global has to be copied before the reset, or the destructor would restore the
  // defaults instead of the earlier values.
  CombatOptions() {
    kept_ = gPreferences;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    ResetPreferences();
    // The test of Escape and Enter takes a missing file as proof that nothing was written, so a
    // file left by an earlier test must go. Removing a file that is not there is no error.
    fs::remove(prefsFile());
  }
  ~CombatOptions() override { gPreferences = kept_; }

  static std::string prefsFile() { return zanthe_getpreffile("qzprefs"); }
  // Widget positions are relative to the window, so the target is the window's origin plus the
  // widget's offset plus half its size. The position is read at once, which means the window must
  // be built first. The ASSERT leaves only this helper, not the calling test.
  void click(TCombatOptionsWindow& window, int item) {
    widget* w = window.FindWidget(item);
    ASSERT_NE(w, nullptr) << item;
    screen.Click(window.x + w->x + w->width / 2, window.y + w->y + w->height / 2);
  }
  // Runs the window until the return button closes it; check runs in the
  // window's loop before that, while its controls are there.
  void runToReturn(TCombatOptionsWindow& window, std::function<void()> check = {}) {
    // Queued after the test's own clicks and before the one on return, the check sees their effect
    // while the window is still open. An empty function counts as false and queues nothing.
    if (check) screen.Then(check);
    click(window, kCombatOptionsReturn);
    window.Run();
    // An entry still pending would mean the window closed before it had handled all the input.
    EXPECT_EQ(screen.Pending(), 0u);
    EXPECT_EQ(gWindowManager->modalResult, kCombatOptionsReturn);
  }
  // The cast is unchecked: the item must exist and be an icon widget.
  static int frameOf(TCombatOptionsWindow& window, int item) {
    return static_cast<iconWidget*>(window.FindWidget(item))->frame;
  }

  testing_support::ScreenHarness screen;

 private:
  preferences kept_;
};

TEST_F(CombatOptions, EachControlChangesItsField) {
  struct controlCase {
    int item;
    // A pointer to member lets one loop set and read whichever field the row names.
    int32_t preferences::*field;
    int32_t before;
    int32_t after;
  };
  // Within a group the value is the distance from its first item: 211 - 202 gives music 9, 218 -
  // 212 gives effects 6, 232 - 230 gives speed 2. The other rows flip between 0 and 1. In each row
  // before differs from after, so a click that does nothing fails.
  const controlCase cases[] = {
      {202, &preferences::musicVolume, 5, 0},
      {211, &preferences::musicVolume, 5, 9},
      {212, &preferences::effectsVolume, 5, 0},
      {218, &preferences::effectsVolume, 5, 6},
      {225, &preferences::autoCombatCreatures, 1, 0},
      {226, &preferences::autoCombatSpells, 1, 0},
      {227, &preferences::autoCombatMachine118, 0, 1},
      {228, &preferences::autoCombatMachine119, 1, 0},
      {229, &preferences::autoCombatMachine120, 1, 0},
      {230, &preferences::combatSpeed, 2, 0},
      {231, &preferences::combatSpeed, 0, 1},
      {232, &preferences::combatSpeed, 0, 2},
      {235, &preferences::showHexGrid, 0, 1},
      {236, &preferences::showMoveShadow, 1, 0},
      {237, &preferences::showCursorShadow, 0, 1},
      {238, &preferences::animatedSpellBook, 1, 0},
  };
  for (const controlCase& c : cases) {
    SCOPED_TRACE(c.item);
    // The reset keeps one row's change out of the next, and the field is set before the window is
    // built because the controls take their first look from it.
    ResetPreferences();
    gPreferences.*c.field = c.before;
    TCombatOptionsWindow window(nullptr);
    click(window, c.item);
    runToReturn(window, [&] {
      if (c.item >= 202 && c.item <= 221) {
        // Picks the row of ten lights the item belongs to: for 218 first is 212, so items 212 to
        // 221 are looked at and only 218 may be visible.
        const int first = c.item < 212 ? 202 : 212;
        for (int id = first; id < first + 10; ++id) {
          EXPECT_EQ(window.FindWidget(id)->IsVisible(), id == c.item) << "one light shows";
        }
        EXPECT_EQ(frameOf(window, c.item), c.after);
      } else if (c.item >= 230 && c.item <= 232) {
        for (int id = 230; id <= 232; ++id) {
          // The chosen speed is marked by the shaded flag rather than by a frame, and the other
          // two must have lost it.
          EXPECT_EQ((window.FindWidget(id)->flags & kWidgetShaded) != 0, id == c.item) << "the speed shaded";
        }
      } else {
        EXPECT_EQ(frameOf(window, c.item), c.after);
      }
    });
    EXPECT_EQ(gPreferences.*c.field, c.after);
    EXPECT_TRUE(window.changed);
    if (c.item >= 202 && c.item <= 211) {
      // A volume is held in two fields, and a click has to move both.
      EXPECT_EQ(gPreferences.musicVolumeCopy, c.after);
    }
    if (c.item >= 212 && c.item <= 221) {
      EXPECT_EQ(gPreferences.effectsVolumeCopy, c.after);
    }
  }
}

// One field holds both boxes: 0 is both off, 1 lights item 233 and 2 lights item 234. Clicking the
// lit box goes back to 0, clicking the other moves the light, and the two can't be on together.
TEST_F(CombatOptions, TheInformationBoxesAreAPairThatCanBothBeOff) {
  struct pairCase {
    int level;
    int item;
    int after;
  };
  const pairCase cases[] = {{0, 233, 1}, {0, 234, 2}, {1, 233, 0}, {1, 234, 2}, {2, 233, 1}, {2, 234, 0}};
  for (const pairCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " then " << c.item);
    gPreferences.combatInfoLevel = c.level;
    TCombatOptionsWindow window(nullptr);
    // The comparison yields 0 or 1, the same numbers as the frames of a box that is off or on.
    EXPECT_EQ(frameOf(window, 233), c.level == 1);
    EXPECT_EQ(frameOf(window, 234), c.level == 2);
    click(window, c.item);
    runToReturn(window, [&] {
      EXPECT_EQ(frameOf(window, 233), c.after == 1);
      EXPECT_EQ(frameOf(window, 234), c.after == 2);
    });
    EXPECT_EQ(gPreferences.combatInfoLevel, c.after);
  }
}

TEST_F(CombatOptions, DefaultsLeaveTheVolumes) {
  // The two volumes differ from each other, so mixing them up would show as well as resetting
  // them.
  gPreferences.musicVolume = gPreferences.musicVolumeCopy = 3;
  gPreferences.effectsVolume = gPreferences.effectsVolumeCopy = 4;
  gPreferences.showHexGrid = gPreferences.showMoveShadow = gPreferences.showCursorShadow = 1;
  gPreferences.combatInfoLevel = 2;
  gPreferences.combatSpeed = 2;
  gPreferences.autoCombatSpells = gPreferences.animatedSpellBook = 0;
  TCombatOptionsWindow window(nullptr);
  click(window, kCombatOptionsDefaults);
  runToReturn(window, [&] {
    // The controls must follow the new values while the window is open, not just the fields
    // checked after it closes.
    EXPECT_EQ(frameOf(window, 235), 0);
    EXPECT_EQ(frameOf(window, 226), 1);
    EXPECT_EQ(frameOf(window, 234), 0);
    EXPECT_TRUE(window.FindWidget(230)->flags & kWidgetShaded);
  });
  EXPECT_EQ(gPreferences.musicVolume, 3);
  EXPECT_EQ(gPreferences.effectsVolume, 4);
  EXPECT_EQ(gPreferences.showHexGrid + gPreferences.showMoveShadow + gPreferences.showCursorShadow, 0);
  EXPECT_EQ(gPreferences.combatInfoLevel, 0);
  EXPECT_EQ(gPreferences.combatSpeed, 0);
  EXPECT_EQ(gPreferences.autoCombatSpells, 1);
  EXPECT_EQ(gPreferences.animatedSpellBook, 1);
}

TEST_F(CombatOptions, EscapeAndEnterCloseLikeReturnAndOnlyAChangeIsWritten) {
  for (int key : {kKeyEscape, kKeyReturn}) {
    SCOPED_TRACE(key);
    TCombatOptionsWindow window(nullptr);
    screen.Key(key);
    // The release is queued too and must also be consumed for Pending to reach 0.
    screen.KeyUp(key);
    window.Run();
    EXPECT_EQ(screen.Pending(), 0u);
    EXPECT_EQ(gWindowManager->modalResult, kCombatOptionsReturn);
    EXPECT_FALSE(window.changed);
    EXPECT_FALSE(fs::exists(prefsFile()));
  }
  TCombatOptionsWindow window(nullptr);
  click(window, kCombatOptionsHexGrid);
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  window.Run();
  EXPECT_TRUE(fs::exists(prefsFile()));
  // The field is cleared in memory before loading, so the 1 that comes back can only have been
  // read from the file.
  preferences saved = gPreferences;
  gPreferences.showHexGrid = 0;
  LoadPreferences();
  EXPECT_EQ(gPreferences.showHexGrid, 1);
  gPreferences = saved;
}

TEST_F(CombatOptions, HelpRowsOfTheControls) {
  // For items 201 to 238 the row is the item plus 130, as in 225 giving 355. Items 200 and 239,
  // just outside, have no row and give -1, while 30722 has row 330.
  const struct {
    int item;
    int row;
  } cases[] = {{30722, 330}, {201, 331}, {202, 332}, {221, 351}, {225, 355}, {238, 368}, {200, -1}, {239, -1}};
  for (const auto& c : cases) EXPECT_EQ(TCombatOptionsWindow::HelpRow(c.item), c.row) << c.item;
  TCombatOptionsWindow window(nullptr);
  widget* grid = window.FindWidget(kCombatOptionsHexGrid);
  const int x = window.x + grid->x + 4;
  const int y = window.y + grid->y + 4;
  bool popped = false;
  screen.RightDown(x, y);
  // The look happens between press and release, while the right button is still held.
  screen.Then([&] { popped = GetRequesterWindow() != nullptr; });
  screen.RightUp(x, y);
  runToReturn(window);
  EXPECT_TRUE(popped);
  // The table starts at row 330, so item 235, whose row is 365, is entry 35.
  EXPECT_STREQ(gHelpText[7][235 - 200].text, "Draws the outlines of the battlefield's hexes.");
  EXPECT_FALSE(window.changed);
}

TEST_F(CombatOptions, TheWindow) {
  gPreferences.combatInfoLevel = 1;
  gPreferences.showHexGrid = 1;
  gPreferences.musicVolume = 6;
  gPreferences.effectsVolume = 3;
  gPreferences.combatSpeed = 1;
  TCombatOptionsWindow window(nullptr);
  std::string golden;
  screen.MoveTo(2, 2);
  // The picture is taken inside the window's loop, before the click that closes it, and the result
  // is kept for the check after Run.
  screen.Then([&] { golden = screen.CompareWithGolden("combat_options.png"); });
  click(window, kCombatOptionsReturn);
  window.Run();
  EXPECT_EQ(golden, "");
}

}  // namespace
