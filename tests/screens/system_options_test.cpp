// The system options window on the kit's screen: what each control changes
// in the preferences, the buttons that close it (and those that ask first),
// the locks of the tutorial and of network games, the preferences file it
// writes, its picture in a player's colours, and the quick-combat message a
// network game's other player receives.
#include "game/net/net_globals.h"
#include "game/resources/text_tables.h"
#include "game/screens/system_options_window.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/state/turn_messages.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/window_manager.h"
#include "tests/net/hosted_game.h"
#include "tests/state/turn_fixture.h"
#include "tests/ui/player_colours.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace state_testing;
namespace fs = std::filesystem;

namespace {

// Runs the options window against default preferences and no preferences file, then restores the
// globals the tests change. Clicks are queued before the window runs, because RunAndApply returns
// only once the window has closed. A test therefore builds the window, queues its clicks and
// checks, and ends with the return button, mostly through runToReturn.
class SystemOptions : public ScreenTurnWorld {
 protected:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    kept_ = gPreferences;
    ResetPreferences();
    // With the old file gone, finding one after a run proves that this run wrote it.
    fs::remove(prefsFile());
  }
  void TearDown() override {
    gPreferences = kept_;
    gNetGameActive = 0;
    g().tutorial = 0;
    ScreenTurnWorld::TearDown();
  }
  static std::string prefsFile() { return zanthe_getpreffile("qzprefs"); }
  // Widget positions are relative to the window, so its origin is added. A window at x 100 with a
  // widget at x 20 and width 30 gives 100 + 20 + 15 = 135.
  std::pair<int, int> centreOf(TSystemOptionsWindow& window, int item) {
    widget* w = window.FindWidget(item);
    return {window.x + w->x + w->width / 2, window.y + w->y + w->height / 2};
  }
  // The point is worked out when the click is queued, not when it is played, so the window must
  // already exist and stay where it is.
  void click(TSystemOptionsWindow& window, int item) {
    auto [x, y] = centreOf(window, item);
    screen.Click(x, y);
  }
  // Runs the window until the return button closes it; check runs in the
  // window's loop before that click, while its controls are there.
  int runToReturn(TSystemOptionsWindow& window, std::function<void()> check = {}) {
    if (check) screen.Then(check);
    click(window, kSystemReturn);
    window.RunAndApply();
    // A step left over would mean that the window closed before the return click.
    EXPECT_EQ(screen.Pending(), 0u);
    return gWindowManager->modalResult;
  }
  // The cast is unchecked, so item must be the id of an icon widget.
  static int frameOf(TSystemOptionsWindow& window, int item) {
    return static_cast<iconWidget*>(window.FindWidget(item))->frame;
  }
  static bool shaded(TSystemOptionsWindow& window, int item) {
    return (window.FindWidget(item)->flags & kWidgetShaded) != 0;
  }

 private:
  preferences kept_;
};

TEST_F(SystemOptions, WithoutAChangeNothingIsWritten) {
  TSystemOptionsWindow window;
  EXPECT_EQ(runToReturn(window), kSystemReturn);
  EXPECT_FALSE(window.changed);
  EXPECT_FALSE(fs::exists(prefsFile()));
}

// Each case clicks one control in a new window and looks twice: at the controls while the window
// is open, and at the preference after it has closed. In both volume bars the value is the
// distance from the first segment, so 209 gives 209 - 201 = 8 and 220 gives 220 - 211 = 9.
TEST_F(SystemOptions, EachControlChangesItsPreference) {
  struct Case {
    int item;
    int32_t preferences::*field;
    int32_t value;
  } cases[] = {
      {224, &preferences::ownMoveSpeed, 1},      {227, &preferences::ownMoveSpeed, 4},
      {228, &preferences::otherMoveSpeed, 2},    {231, &preferences::otherMoveSpeed, 5},
      {232, &preferences::mapScrollSpeed, 0},    {234, &preferences::mapScrollSpeed, 2},
      {240, &preferences::option239, 1},         {239, &preferences::option239, 0},
      {201, &preferences::musicVolume, 0},       {209, &preferences::musicVolume, 8},
      {211, &preferences::effectsVolume, 0},     {220, &preferences::effectsVolume, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Each case starts from the defaults, so a value set by an earlier case can't make a later one
    // pass.
    ResetPreferences();
    const int32_t musicCopy = gPreferences.musicVolumeCopy;
    TSystemOptionsWindow window;
    click(window, c.item);
    runToReturn(window, [&] {
      if (c.item >= 224 && c.item <= 240) {
        EXPECT_TRUE(shaded(window, c.item)) << "the chosen button";
      } else {
        // Each bar has ten segments, 201 to 210 and 211 to 220. For item 209 the loop covers 201
        // to 210 and expects only 209 to be visible, with frame 8.
        const int first = c.item < 211 ? 201 : 211;
        for (int id = first; id < first + 10; ++id) {
          EXPECT_EQ((window.FindWidget(id)->flags & kWidgetVisible) != 0, id == c.item) << "one segment shows";
        }
        EXPECT_EQ(frameOf(window, c.item), c.value);
      }
    });
    EXPECT_EQ(gPreferences.*c.field, c.value);
    EXPECT_TRUE(window.changed);
    if (c.item >= 211 && c.item <= 220) {
      EXPECT_EQ(gPreferences.effectsVolumeCopy, c.value) << "the effects bar writes both fields";
    }
    if (c.item >= 201 && c.item <= 210) {
      EXPECT_EQ(gPreferences.musicVolumeCopy, musicCopy) << "the music bar writes one";
    }
  }
}

// The preferences carry over from one window to the next. Returning to 231 before each slower
// speed sets the flag again, so 228, 229 and 230 each have to clear it themselves.
TEST_F(SystemOptions, OnlyTheFastestEnemySpeedHidesTheirMoves) {
  for (int item : {231, 228, 231, 229, 231, 230}) {
    TSystemOptionsWindow window;
    click(window, item);
    runToReturn(window);
    EXPECT_EQ(gPreferences.hideOtherMoves, item == 231 ? 1 : 0) << item;
  }
}

TEST_F(SystemOptions, CheckBoxesToggleTheLowByteOnly) {
  // The low byte is 1 and the byte above it is 3. One click on 235 must turn 0x301 into 0x300,
  // which shows that the upper bytes survive the toggle.
  gPreferences.showRouteFirst = 0x301;
  gPreferences.quickCombat = 0;
  TSystemOptionsWindow window;
  EXPECT_EQ(frameOf(window, 237), 0);
  click(window, 235);
  click(window, 237);
  click(window, 242);
  click(window, 242);
  runToReturn(window, [&] { EXPECT_EQ(frameOf(window, 237), 1); });
  EXPECT_EQ(gPreferences.showRouteFirst, 0x300);
  EXPECT_EQ(gPreferences.quickCombat, 1);
  EXPECT_EQ(gPreferences.animatedSpellBook, 1) << "toggled twice";
}

// The preferences are on while the boxes show frame 0, so the lock changes what is displayed and
// leaves the stored choice alone. Both the preferences and the tutorial flag are set before the
// window is built, since its controls are checked before it runs.
TEST_F(SystemOptions, TheTutorialLocksTwoSwitchesOff) {
  gPreferences.confirmEndTurn = 1;
  gPreferences.quickCombat = 1;
  g().tutorial = 1;
  TSystemOptionsWindow window;
  for (int item : {236, 237}) {
    EXPECT_EQ(frameOf(window, item), 0) << item;
    EXPECT_TRUE(shaded(window, item)) << item;
    EXPECT_FALSE(window.FindWidget(item)->flags & kWidgetMouseSensitive) << item;
  }
  click(window, 237);
  runToReturn(window);
  EXPECT_EQ(gPreferences.quickCombat, 1) << "a locked box takes no click";
  EXPECT_FALSE(window.changed);
}

// Escape at the question keeps the window open, so those cases need a further click on return and
// end with kSystemReturn. Return at the question, or a button that doesn't ask, ends with the
// clicked item as the modal result.
TEST_F(SystemOptions, LeavingTheGameAsksFirstTheOtherButtonsCloseAtOnce) {
  struct Case {
    int item;
    int answer;  // 0: no question
    bool closes;
  } cases[] = {
      {kSystemLoad, kKeyEscape, false}, {kSystemLoad, kKeyReturn, true},  {kSystemQuit, kKeyEscape, false},
      {kSystemQuit, kKeyReturn, true},  {kSystemMainMenu, kKeyEscape, false},
      {kSystemMainMenu, kKeyReturn, true}, {kSystemSave, 0, true},       {kSystemRestart, 0, true},
      {kSystemReturn, 0, true},
  };
  const std::string question = GeneralTextOrEmpty(579);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Texts from the previous case are dropped, so the list compared below holds only what this
    // window asked.
    shown.clear();
    TSystemOptionsWindow window;
    click(window, c.item);
    if (c.answer) answer(c.answer);
    if (!c.closes) click(window, kSystemReturn);
    window.RunAndApply();
    EXPECT_EQ(screen.Pending(), 0u);
    EXPECT_EQ(gWindowManager->modalResult, c.closes ? c.item : kSystemReturn);
    EXPECT_EQ(texts(), c.answer ? std::vector<std::string>{question} : std::vector<std::string>{});
  }
}

// Items 201 and 242 give pairs 6 and 47, both the item minus 195, while their outer neighbours 200
// and 243 have no pair and give -1. The second half holds the right button on a check box and
// expects a popup but no change.
TEST_F(SystemOptions, HelpShowsTheFirstTextOfTheControlsPair) {
  const struct {
    int item;
    int pair;
  } cases[] = {{108, 0}, {102, 1}, {106, 2}, {107, 3}, {105, 4}, {30722, 5}, {201, 6}, {242, 47}, {200, -1}, {243, -1}};
  for (const auto& c : cases) EXPECT_EQ(TSystemOptionsWindow::GetHelpIndex(c.item), c.pair) << c.item;
  TSystemOptionsWindow window;
  auto [x, y] = centreOf(window, 237);
  screen.RightDown(x, y);
  // Queued between press and release, so it looks for the popup while the button is still held.
  screen.Then([] {
    heroWindow* popup = GetRequesterWindow();
    ASSERT_NE(popup, nullptr);
  });
  screen.RightUp(x, y);
  runToReturn(window);
  EXPECT_FALSE(window.changed);
}

// Sets several preferences through clicks, then reads the written file as 32-bit values at fixed
// offsets. A field that is moved, added or resized ahead of these offsets breaks the test.
TEST_F(SystemOptions, TheFileHoldsTheFieldsAtTheirOffsets) {
  TSystemOptionsWindow window;
  click(window, 225);   // own speed 2
  click(window, 231);   // other speed 5, hidden moves
  click(window, 234);   // scroll 2
  click(window, 203);   // music 2
  click(window, 218);   // effects 7
  click(window, 237);   // quick combat on
  click(window, 240);   // offset 80: 1
  // The file must be read after this call, because the window writes it on closing.
  runToReturn(window);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readWholeFile(prefsFile(), bytes, 4096));
  // The size is asserted before any slice is taken, so the last read, bytes 80 to 83, stays inside
  // the data.
  ASSERT_EQ(bytes.size(), 216u);
  ByteReader reader(bytes);
  auto at = [&](size_t offset) {
    // A new reader over four bytes makes each check independent of the order in which offsets are
    // read.
    ByteReader field(std::span<const uint8_t>(bytes).subspan(offset, 4));
    return field.i32();
  };
  EXPECT_EQ(at(0), 5);
  EXPECT_EQ(at(4), 2);
  EXPECT_EQ(at(8), 2);
  EXPECT_EQ(at(12), 7);
  // The effects value 7 is expected at 12 and again here, as a click on that bar writes two
  // fields.
  EXPECT_EQ(at(20), 7);
  EXPECT_EQ(at(36), 1);
  EXPECT_EQ(at(52), 2);
  EXPECT_EQ(at(56), 1);
  EXPECT_EQ(at(80), 1);
}

TEST_F(SystemOptions, TheWindowInAPlayersColours) {
  ui_test::PlayerColours colours;
  g().players[3].playsHere = 1;
  g().players[3].human = 1;
  g().players[0].playsHere = 0;
  // Player 3 becomes the local human, and player 0 stops playing here, before the window is built.
  gOwnPlayerIndex = 3;
  TSystemOptionsWindow window;
  std::string golden;
  // The pointer is moved to a fixed place before the picture is compared.
  screen.MoveTo(2, 2);
  screen.Then([&] { golden = screen.CompareWithGolden("system_options.png"); });
  click(window, kSystemReturn);
  window.RunAndApply();
  EXPECT_EQ(golden, "");
}

class NetworkSystemOptions : public SystemOptions {};

// One click must send one message with the new value, while two clicks return to the old value and
// must send none. The first round leaves the preference flipped: from 0 it goes to 1 and sends 1 -
// 0 = 1, then the second round starts at 1 and ends at 1.
TEST_F(NetworkSystemOptions, AChangedQuickCombatChoiceIsToldOnce) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  // Takes away whatever arrived during setup, so the counts below cover only what the window
  // sends.
  hosted.Take();
  for (int toggles : {1, 2}) {
    SCOPED_TRACE(toggles);
    fs::remove(prefsFile());
    const int32_t start = gPreferences.quickCombat;
    TSystemOptionsWindow window;
    // A network game locks restart and shades load.
    EXPECT_TRUE(window.FindWidget(kSystemRestart)->flags & kWidgetDisabled);
    EXPECT_TRUE(shaded(window, kSystemLoad));
    EXPECT_FALSE(window.FindWidget(kSystemLoad)->flags & kWidgetMouseSensitive);
    for (int i = 0; i < toggles; ++i) click(window, 237);
    runToReturn(window);
    // The file is expected in both rounds, even when two clicks bring the value back.
    EXPECT_TRUE(fs::exists(prefsFile()));
    std::vector<netMessage> received = hosted.Take();
    if (toggles == 1) {
      ASSERT_EQ(received.size(), 1u);
      EXPECT_EQ(received[0].type, kMessageQuickCombat);
      EXPECT_EQ(received[0].TotalLength(), 24u);
      EXPECT_EQ(ReadQuickCombatMessage(received[0])->value, 1 - start);
      EXPECT_EQ(g().GetLocalPlayer().quickCombat, 1 - start);
    } else {
      EXPECT_TRUE(received.empty()) << "back to the value it had";
    }
  }
}

// Fixes the byte layout: five 32-bit header fields, low byte first, then the value, 20 + 4 = 24
// bytes. The fourth header field holds that total, header included.
TEST(QuickCombatMessage, TwentyFourBytesAndOnlyZeroOrOne) {
  netMessagePtr message = MakeQuickCombatMessage(1);
  ByteWriter writer;
  message->write(writer);
  EXPECT_EQ(writer.data(), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xF1, 0x03, 0, 0, 24, 0, 0, 0,
                                                 0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(ReadQuickCombatMessage(*message)->value, 1);
  // The first payload has the right size but a value of 2, and the second has an allowed first
  // byte but only two bytes. Reading must give no value for either.
  for (std::vector<uint8_t> payload : {std::vector<uint8_t>{2, 0, 0, 0}, std::vector<uint8_t>{1, 0}}) {
    netMessagePtr hostile = MakeNetMessage(kMessageQuickCombat, payload);
    EXPECT_FALSE(ReadQuickCombatMessage(*hostile).has_value());
  }
}

}  // namespace
