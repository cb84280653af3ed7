// The chat log on a fake clock: its ring of twenty lines, the kept length,
// received text that is never a pattern nor a second line, lines fading one
// at a time, freezing, timer warnings held back while the map is away, and
// the display that keeps the newest lines that fit; then the chat fields'
// keys, and the sleeping in-game field that still takes Tab.
#include "game/net/chat_log.h"

#include "game/net/chat_edit.h"
#include "game/net/net_game_hooks.h"
#include "game/resources/font.h"
#include "game/shell/key_symbols.h"
#include "game/shell/ui_event.h"
#include "game/ui/hero_window.h"
#include "game/ui/text_widget.h"
#include "tests/net/chat_lines.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using net_testing::ChatLines;
using testing_support::ScreenHarness;

constexpr int32_t kLife = chatLog::kLineLifeMs;

class ChatLogTest : public ::testing::Test {
 protected:
  // The log is one global object shared by every test, so each test starts from an empty one.
  void SetUp() override { gChatLog.Clear(); }
  // A test may end while the log is frozen or the hooks still point at its lambdas. All of that is
  // global and would reach the next test, so it is undone here even when an assertion has failed.
  void TearDown() override {
    gChatLog.Unfreeze();
    gChatLog.Clear();
    gNetGameHooks.turnEndsWithin = nullptr;
    gNetGameHooks.adventureMapSuspended = nullptr;
  }
  // Stamps every line as shown now, without expiring any.
  void show() { gChatLog.ShowInWidget(&display, false, 20); }
  // The true lets stale lines leave, at most one ordinary line for each call, so a test calls this
  // once for each line it expects to go.
  void expire() { gChatLog.ShowInWidget(&display, true, 20); }

  // Declared before the display, so the screen is set up first and torn down last.
  ScreenHarness screen;
  textWidget display{0, 0, 400, 300, nullptr, nullptr, 1, 1, 0, 0};
};

TEST_F(ChatLogTest, TheRingKeepsTwentyLinesAndADisplayFollowingTheNewestStillDoes) {
  for (int n = 1; n <= 20; ++n) gChatLog.AddLine("line %d", n);
  EXPECT_EQ(gChatLog.ScrollLine(), 19);
  gChatLog.AddLine("line %d", 21);
  ASSERT_EQ(gChatLog.LineCount(), 20);
  EXPECT_STREQ(gChatLog.Line(0), "line 2") << "the oldest left";
  EXPECT_STREQ(gChatLog.Line(19), "line 21");
  EXPECT_EQ(gChatLog.ScrollLine(), 19) << "still the newest";
  // With room for a single row only the line at the scroll position is shown.
  gChatLog.ShowInWidget(&display, false, 1);
  EXPECT_EQ(display.text, "line 21");

  // A display scrolled back stays where it was.
  gChatLog.SetScrollLine(5);
  gChatLog.AddLine("line %d", 22);
  EXPECT_EQ(gChatLog.ScrollLine(), 5);
  // A negative position stands for the newest line, here index 19.
  gChatLog.SetScrollLine(-1);
  EXPECT_EQ(gChatLog.ScrollLine(), 19);
}

TEST_F(ChatLogTest, LinesKeepTheirFirst127CharactersAndReceivedTextIsNeverAPatternNorASecondLine) {
  // The limit counts the whole line, speaker included: "Ann: " takes 5 of the 127 characters,
  // which leaves 122 for the text. Each control character becomes one space.
  const struct {
    std::string said;
    std::string kept;
  } cases[] = {
      {std::string(200, 'x'), "Ann: " + std::string(122, 'x')},
      {"%s%n%d", "Ann: %s%n%d"},
      {"one\nBo: forged", "Ann: one Bo: forged"},
      {"tab\there\r", "Ann: tab here "},
  };
  for (const auto& c : cases) {
    gChatLog.Clear();
    // The received text goes in as an argument, so its own percent signs must come out unchanged.
    gChatLog.AddLine("%s: %s", "Ann", c.said);
    ASSERT_EQ(gChatLog.LineCount(), 1) << c.said;
    EXPECT_EQ(gChatLog.Line(0), c.kept) << c.said;
  }
  // Still the last case of the loop: 5 characters of "Ann: " and 9 of "tab here ", the carriage
  // return having become the final space.
  EXPECT_EQ(std::string(gChatLog.Line(0)).size(), 14u);
  gChatLog.Clear();
  gChatLog.AddLine("%s", std::string(200, 'y'));
  EXPECT_EQ(std::string(gChatLog.Line(0)), std::string(127, 'y'));
}

TEST_F(ChatLogTest, StaleLinesLeaveOnePerCallTheLaterOnesTenSecondsApart) {
  for (const char* said : {"a", "b", "c"}) gChatLog.AddLine("%s", said);
  show();
  ScreenHarness::Advance(kLife + 1);
  // Each step: the time passed before the expiry call, and the lines left.
  const struct {
    uint32_t wait;
    std::vector<std::string> left;
  } steps[] = {
      {0, {"b", "c"}},
      {0, {"b", "c"}},  // b and c were held back 10 s
      {chatLog::kLeaveGapMs, {"c"}},
      {chatLog::kLeaveGapMs - 1, {"c"}},
      {1, {}},
  };
  for (const auto& step : steps) {
    ScreenHarness::Advance(step.wait);
    expire();
    EXPECT_EQ(ChatLines(), step.left) << step.wait;
  }
  EXPECT_TRUE(gChatLog.Expired());
  EXPECT_EQ(display.text, "");
}

TEST_F(ChatLogTest, ASystemLineIsNeverHeldBack) {
  // The counts run on from test to test, so only their growth is compared.
  const int systemSounds = gChatLog.SoundsAsked(chatLog::Sound::kSystem);
  const int chatSounds = gChatLog.SoundsAsked(chatLog::Sound::kChat);
  gChatLog.AddLine("%s", "a");
  gChatLog.AddSystemMessage("%s", "system");
  gChatLog.AddLine("%s", "c");
  show();
  ScreenHarness::Advance(kLife + 1);
  expire();
  EXPECT_EQ(ChatLines(), (std::vector<std::string>{"system", "c"}));
  EXPECT_TRUE(gChatLog.IsSystemLine(0));
  // No time has passed since the last call. An ordinary line would now be held back for the gap,
  // as "c" is, but the system line goes.
  expire();
  EXPECT_EQ(ChatLines(), (std::vector<std::string>{"c"})) << "the system line went at once";
  EXPECT_EQ(gChatLog.SoundsAsked(chatLog::Sound::kSystem), systemSounds + 1);
  EXPECT_EQ(gChatLog.SoundsAsked(chatLog::Sound::kChat), chatSounds + 2) << "the system line plays its own sound only";
}

TEST_F(ChatLogTest, AFreezeMovesEveryStampOnByTheFrozenTime) {
  gChatLog.AddLine("%s", "a");
  show();
  const int32_t stamp = gChatLog.Stamp(0);
  gChatLog.Freeze();
  // Added during the freeze, so the show below finds it without a stamp and must leave it at 0.
  gChatLog.AddLine("%s", "b");
  ScreenHarness::Advance(5000);
  show();
  EXPECT_EQ(gChatLog.Stamp(1), 0) << "not stamped while frozen";
  gChatLog.Unfreeze();
  EXPECT_EQ(gChatLog.Stamp(0), stamp + 5000);
  // "a" was shown kLife + 1000 ms ago, but 5000 of those were frozen, so its age is kLife - 4000
  // and it is not yet stale.
  ScreenHarness::Advance(kLife - 4000);
  EXPECT_FALSE(gChatLog.IsOldestLineStale()) << "the frozen time did not count";
}

// The hooks are lambdas without captures, so what they answer has to live outside the test. Each
// case sets both flags anew.
bool gTurnEndsSoon = false;
bool gMapSuspended = false;

TEST_F(ChatLogTest, ATimerWarningIsLeftOutOfASuspendedMapsLastMinuteButItsSoundPlays) {
  // True for this one span only, so the test also fails if the log asks about any other time.
  gNetGameHooks.turnEndsWithin = [](int32_t ms) { return gTurnEndsSoon && ms == chatLog::kQuietTimerMs; };
  gNetGameHooks.adventureMapSuspended = [] { return gMapSuspended; };
  const int chatSounds = gChatLog.SoundsAsked(chatLog::Sound::kChat);
  const struct {
    bool endsSoon;
    bool suspended;
    bool added;
  } cases[] = {{false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}};
  for (const auto& c : cases) {
    gChatLog.Clear();
    gTurnEndsSoon = c.endsSoon;
    gMapSuspended = c.suspended;
    // Taken anew for each case, since the sound is asked for even when the line is left out.
    const int sounds = gChatLog.SoundsAsked(chatLog::Sound::kTimer);
    gChatLog.AddTimerWarning("%d seconds are left.", 30);
    EXPECT_EQ(gChatLog.LineCount(), c.added ? 1 : 0) << c.endsSoon << c.suspended;
    EXPECT_EQ(gChatLog.SoundsAsked(chatLog::Sound::kTimer), sounds + 1);
  }
  EXPECT_EQ(gChatLog.SoundsAsked(chatLog::Sound::kChat), chatSounds) << "a timer line plays only its own sound";
}

TEST_F(ChatLogTest, TheDisplayDropsTheOldestLinesUntilTheWrappedRowsFit) {
  textWidget narrow(0, 0, 120, 200, nullptr, "smalfont.fnt", 1, 1, 0, 0);
  ASSERT_NE(narrow.GetFont(), nullptr);
  const std::string longLine = "a line long enough to take three rows in a narrow box";
  // Measured with the font itself, so the limits below hold however many rows the text wraps to.
  // If it takes 3, a limit of 4 leaves room for "second" alone and a limit of 5 for "first" as
  // well.
  const int rows = narrow.GetFont()->LineCount(longLine.c_str(), narrow.width);
  ASSERT_GE(rows, 2);
  gChatLog.AddLine("%s", "first");
  gChatLog.AddLine("%s", "second");
  gChatLog.AddLine("%s", longLine);
  EXPECT_EQ(gChatLog.DisplayText(narrow, rows + 1), "second\n" + longLine);
  EXPECT_EQ(gChatLog.DisplayText(narrow, rows + 2), "first\nsecond\n" + longLine);
  gChatLog.ShowInWidget(&narrow, false, rows + 1);
  EXPECT_EQ(narrow.text, "second\n" + longLine);
  // Two rows are too few for this text, but neither the log nor the scroll line has changed, so
  // the text built before stays.
  gChatLog.ShowInWidget(&narrow, false, 2);
  EXPECT_EQ(narrow.text, "second\n" + longLine) << "built again only after a change";
  // Moving the scroll line counts as a change, so the next call builds the text again, with the
  // lower limit.
  gChatLog.SetScrollLine(1);
  gChatLog.ShowInWidget(&narrow, false, 2);
  EXPECT_EQ(narrow.text, "first\nsecond") << "the two ending at the scroll line";
}

// --- The fields ---

std::vector<std::pair<std::string, int>> gSent;

class recordingEdit : public CChatEdit {
 public:
  recordingEdit()
      : CChatEdit(10, 10, 300, 18, 127, nullptr, "smalfont.fnt", 1, 0, nullptr, 0, 5, 0, kTextEntryInsetMargins, 2,
                  2) {}
  void SendText(const std::string& line, int colour) override { gSent.emplace_back(line, colour); }
};

class recordingGameEdit : public CGameChatEdit {
 public:
  recordingGameEdit() : CGameChatEdit(10, 40, 300, 18, 127, "smalfont.fnt", 1, 0, nullptr, 6, 2, 2) {}
  void SendText(const std::string& line, int colour) override { gSent.emplace_back(line, colour); }
};

// The key code travels in subtype and the typed character in itemId; 0 means the key types
// nothing.
uiEvent keyDown(int key, int character = 0) {
  uiEvent event;
  event.type = kEventKeyDown;
  event.subtype = key;
  event.itemId = character;
  return event;
}

class ChatEditTest : public ChatLogTest {
 protected:
  void SetUp() override {
    ChatLogTest::SetUp();
    gSent.clear();
    window.AddWidget(&edit);
    window.AddWidget(&gameEdit);
    window.SetFocus(edit.itemId);
  }
  // The window is declared before the fields and so outlives them; they are taken out first so
  // that it keeps no pointer to a destroyed widget.
  void TearDown() override {
    window.RemoveWidget(&edit);
    window.RemoveWidget(&gameEdit);
    ChatLogTest::TearDown();
  }
  // Keys go through the window, not straight to a field, so the focus and the passing on of keys
  // are tested too.
  int press(int key, int character = 0) {
    uiEvent event = keyDown(key, character);
    return window.SendMessage(&event);
  }

  heroWindow window{0, 0, 400, 100, 0};
  recordingEdit edit;
  recordingGameEdit gameEdit;
};

TEST_F(ChatEditTest, EnterSendsToAllFKeysToOneColourEscapeClearsOtherKeysEdit) {
  // The colour is the key's distance from F1: F3 sends to 2 and F8 to 7. Every key counts as
  // taken, even F9, which does nothing.
  const struct {
    int key;
    std::vector<std::pair<std::string, int>> sent;
    std::string left;
  } cases[] = {
      {kKeyReturn, {{"hi", kChatToEveryone}}, ""},
      {kKeyF1 + 2, {{"hi", 2}}, ""},
      {kKeyF1 + 7, {{"hi", 7}}, ""},
      {kKeyF1 + 8, {}, "hi"},  // F9 names no colour: the field keeps its text
      {kKeyEscape, {}, ""},
      {'x', {}, "hix"},
      {kKeyBackspace, {}, "h"},
      {kKeyTab, {}, "hi"},  // no key ends the editing
  };
  for (const auto& c : cases) {
    gSent.clear();
    // The cases rely on typing going on at the end of this text: 'x' makes "hix" and Backspace
    // leaves "h".
    edit.SetText("hi");
    EXPECT_EQ(press(c.key, c.key < 256 ? c.key : 0), kEventTaken) << c.key;
    EXPECT_EQ(gSent, c.sent) << c.key;
    EXPECT_EQ(edit.text, c.left) << c.key;
  }
  gSent.clear();
  edit.SetText("");
  press(kKeyReturn);
  EXPECT_TRUE(gSent.empty()) << "an empty line is not sent";
}

TEST_F(ChatEditTest, ASleepingHiddenGameFieldTakesTabAndPassesEveryOtherKey) {
  // With no focus in the window, the field sees keys only because it listens while asleep.
  window.SetFocus(-1);
  ASSERT_FALSE(gameEdit.IsVisible());
  EXPECT_EQ(press('a', 'a'), kEventNotTaken) << "a hot key of the screen";
  EXPECT_EQ(press(kKeyReturn), kEventNotTaken);
  EXPECT_FALSE(gameEdit.IsChatActive());
  EXPECT_EQ(press(kKeyTab), kEventTaken);
  EXPECT_TRUE(gameEdit.IsChatActive());
  EXPECT_TRUE(gameEdit.IsVisible());
  EXPECT_EQ(window.GetFocus(), gameEdit.itemId);
  press('o', 'o');
  press('k', 'k');
  EXPECT_EQ(gameEdit.text, "ok");
  // Sending does three things at once: the line goes to colour 1, the field falls asleep and
  // hides, and the focus returns to none.
  EXPECT_EQ(press(kKeyF1 + 1), kEventTaken);
  EXPECT_EQ(gSent, (std::vector<std::pair<std::string, int>>{{"ok", 1}}));
  EXPECT_FALSE(gameEdit.IsChatActive()) << "asleep once sent";
  EXPECT_FALSE(gameEdit.IsVisible());
  EXPECT_EQ(window.GetFocus(), -1);

  // A second waking, this time given up. gSent is not cleared in between, so its size of 1 is the
  // line sent before.
  press(kKeyTab);
  press('z', 'z');
  EXPECT_EQ(press(kKeyEscape), kEventTaken);
  EXPECT_FALSE(gameEdit.IsChatActive());
  EXPECT_EQ(gameEdit.text, "");
  EXPECT_EQ(gSent.size(), 1u) << "Escape sends nothing";
}

}  // namespace
