// The text entry field: editing and control keys, the keys it leaves to
// the window, the length and line limits, refused characters, keypad
// digits, the clipboard, focus and commands, and drawing over the saved
// screen.
#include "game/ui/text_entry_widget.h"

#include "game/resources/font.h"
#include "game/shell/display.h"
#include "game/shell/key_symbols.h"
#include "game/ui/hero_window.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing_support::ScreenHarness;

namespace {

// Feeds hand-built events to a textEntryWidget and checks its answer, how it rewrote the event,
// and the resulting text and caret. Small builders fill the events, and a fixture places the
// fields in a heroWindow that owns them. Typing tests call the field's HandleMessage directly,
// while focus and addressed commands go through the window. A handled key or press comes back as a
// command, so an event has to be filled again before it is sent a second time. Field text holds
// one byte per character, while the clipboard holds UTF-8.
uiEvent key(int symbol, int character = 0, int flags = 0) {
  uiEvent event;
  event.type = kEventKeyDown;
  event.subtype = symbol;
  event.itemId = character;
  event.flags = flags;
  return event;
}

// A printable key as the input manager reports it: its number and its character.
uiEvent typed(int c) { return key(c, c); }
// The letter travels as the key symbol and the character stays 0, so ctrl('u') can only be
// recognised by its symbol together with the modifier.
uiEvent ctrl(char letter) { return key(letter, 0, kModifierControl); }

// The position is stored twice, in x/y and in subtype/itemId. A handled press overwrites the
// second pair with the command and the field's id.
uiEvent pointer(int type, int x, int y) {
  uiEvent event;
  event.type = type;
  event.subtype = event.x = x;
  event.itemId = event.y = y;
  return event;
}

class TextEntryTest : public ::testing::Test {
 protected:
  // A field of the window at (100, 100): at (10, 10), 200 x 20.
  textEntryWidget* make(int maxLength, const char* text, int itemId = 7, int width = 200) {
    // The row comes from the number of widgets owned before this one: the first field gets y 10,
    // the second 10 + 30 = 40. The count is read before Own runs, so the new field is not
    // included.
    auto* field = window.Own(new textEntryWidget(10, 10 + 30 * static_cast<int>(window.ownedWidgets.size()), width,
                                                 20, maxLength, text, "smalfont.fnt", 1, 0, nullptr, 0, itemId, 0,
                                                 0, 0, 0));
    window.AddWidget(field);
    return field;
  }
  // Activates the field without window.SetFocus, which is enough for tests that hand events
  // straight to the field. Tests that send keys through the window set its focus as well.
  textEntryWidget* active(int maxLength, const char* text) {
    textEntryWidget* field = make(maxLength, text);
    field->SetActive(true);
    return field;
  }
  // Frees the fields while the window and screen still exist. A test may already have emptied the
  // list itself, as EditingKeys does after its rows.
  void TearDown() override { window.DeleteOwnedWidgets(); }

  // Declared before the window, so it is constructed first and destroyed last.
  ScreenHarness screen;
  heroWindow window{100, 100, 400, 300, 0};
};

TEST_F(TextEntryTest, TabEnterAndEscapeAreLeftToTheWindow) {
  textEntryWidget* field = active(20, "abc");
  for (int end : {kKeyTab, kKeyReturn, kKeyEscape}) {
    // The keys carry a character as well as a symbol, so they are declined for what they are and
    // not for lacking something to type.
    uiEvent e = key(end, end);
    EXPECT_EQ(field->HandleMessage(&e), kEventNotTaken) << end;
    EXPECT_EQ(e.type, kEventKeyDown) << "the event is not rewritten";
    EXPECT_EQ(field->text, "abc");
  }
  // The window's own delivery reaches its handler.
  window.SetFocus(7);
  uiEvent e = key(kKeyReturn, kKeyReturn);
  EXPECT_EQ(window.SendMessage(&e), kEventNotTaken);
}

TEST_F(TextEntryTest, EditingKeys) {
  struct Case {
    const char* name;
    const char* text;
    int caret;
    uiEvent event;
    const char* after;
    int caretAfter;
  };
  // Rows whose text stays the same still expect kEventAct, because a refused character counts as a
  // handled key. The keypad row without Num Lock has no character, so its 7 must come from the
  // symbol. In the row with caret 9, the caret is first brought back to 3, the end of "abc", and
  // the typed letter then moves it to 4.
  const Case cases[] = {
      {"left", "abc", 3, key(kKeyLeft), "abc", 2},
      {"left at 0", "abc", 0, key(kKeyLeft), "abc", 0},
      {"right", "abc", 1, key(kKeyRight), "abc", 2},
      {"right at the end", "abc", 3, key(kKeyRight), "abc", 3},
      {"home", "abc", 2, key(kKeyHome), "abc", 0},
      {"end", "abc", 1, key(kKeyEnd), "abc", 3},
      {"backspace", "abc", 2, key(kKeyBackspace, 8), "ac", 1},
      {"backspace at 0", "abc", 0, key(kKeyBackspace, 8), "abc", 0},
      {"delete", "abc", 1, key(kKeyDelete, 127), "ac", 1},
      {"delete at the end", "abc", 3, key(kKeyDelete, 127), "abc", 3},
      {"ctrl+a", "abc", 2, ctrl('a'), "abc", 0},
      {"ctrl+e", "abc", 1, ctrl('e'), "abc", 3},
      {"ctrl+b", "abc", 2, ctrl('b'), "abc", 1},
      {"ctrl+f", "abc", 1, ctrl('f'), "abc", 2},
      {"ctrl+d", "abc", 0, ctrl('d'), "bc", 0},
      {"ctrl+k", "abcd", 1, ctrl('k'), "a", 1},
      {"ctrl+u", "abcd", 2, ctrl('u'), "", 0},
      {"typing", "abc", 1, typed('x'), "axbc", 2},
      {"a caret past the end", "abc", 9, typed('x'), "abcx", 4},
      {"Latin-1", "", 0, typed(0xE9), "\xE9", 1},
      {"keypad without Num Lock", "", 0, key(kKeyKeypad0 + 7), "7", 1},
      {"keypad with Num Lock", "1", 1, key(kKeyKeypad0, '0'), "10", 2},
      {"open brace", "ab", 2, typed('{'), "ab", 2},
      {"close brace", "ab", 2, typed('}'), "ab", 2},
      {"outside the code page", "ab", 2, key(0, 0x20AC), "ab", 2},
      {"a control code", "ab", 2, key(1, 1), "ab", 2},
      {"a control key that types nothing", "ab", 2, ctrl('g'), "ab", 2},
      {"a key without a character", "ab", 2, key(kKeyF1), "ab", 2},
  };
  for (const Case& c : cases) {
    textEntryWidget* field = active(20, c.text);
    // Written directly to the member, which lets a row start from a caret beyond the text.
    field->caret = static_cast<uint16_t>(c.caret);
    // A copy, because HandleMessage rewrites the event and the table is const.
    uiEvent e = c.event;
    EXPECT_EQ(field->HandleMessage(&e), kEventAct) << c.name;
    EXPECT_EQ(field->text, c.after) << c.name;
    EXPECT_EQ(field->GetCaret(), c.caretAfter) << c.name;
    EXPECT_EQ(e.type, kEventCommand) << c.name;
    EXPECT_EQ(e.subtype, kCommandPressed) << c.name << ": every handled key reports 512/12";
    EXPECT_EQ(e.itemId, 7) << c.name;
    // Keeps the next row's field at y 10. Without it the fields would pile up, and the eleventh
    // would start at y 310, below the 300-pixel window.
    window.DeleteOwnedWidgets();
  }
}

TEST_F(TextEntryTest, AnInactiveOrDisabledFieldTakesNoKeys) {
  textEntryWidget* field = make(20, "abc");
  uiEvent e = typed('x');
  EXPECT_EQ(field->HandleMessage(&e), kEventNotTaken);
  field->SetActive(true);
  // Disabling does not end the active state: after SetEnabled(true) the field accepts typing with
  // no second SetActive.
  field->SetEnabled(false);
  e = typed('x');
  EXPECT_EQ(field->HandleMessage(&e), kEventNotTaken);
  EXPECT_EQ(field->text, "abc");
  // Disabling and enabling are commands, which reach a disabled field.
  field->SetEnabled(true);
  EXPECT_FALSE(field->flags & kWidgetDisabled);
  e = typed('x');
  EXPECT_EQ(field->HandleMessage(&e), kEventAct);
  EXPECT_EQ(field->text, "abcx");
}

// A maximum of 5 leaves room for 4 characters: "abc" accepts 'd' and then refuses 'e'.
TEST_F(TextEntryTest, TheTextStaysShorterThanTheMaximumLength) {
  textEntryWidget* field = active(5, "abc");
  uiEvent e = typed('d');
  field->HandleMessage(&e);
  EXPECT_EQ(field->text, "abcd");
  e = typed('e');
  EXPECT_EQ(field->HandleMessage(&e), kEventAct) << "the key is still taken";
  EXPECT_EQ(field->text, "abcd") << "one character short of the maximum: typing does nothing";

  uiEvent shorter = MakeCommand(kCommandSetMaxLength, 7, 3);
  EXPECT_EQ(field->HandleMessage(&shorter), kEventTaken);
  EXPECT_EQ(field->GetMaxLength(), 3);
  // Emptied so that the new limit is tested from the start: with a maximum of 3, 'x' and 'y' go in
  // and 'z' is refused.
  field->SetText("");
  for (char c : std::string("xyz")) {
    e = typed(c);
    field->HandleMessage(&e);
  }
  EXPECT_EQ(field->text, "xy");
}

TEST_F(TextEntryTest, ACharacterThatWouldWrapIsRefused) {
  textEntryWidget* field = make(100, "", 7, 60);
  field->SetActive(true);
  // Sixty keys stay well below the maximum length of 100, so only the 60-pixel width can stop the
  // typing.
  for (int i = 0; i < 60; ++i) {
    uiEvent e = typed('W');
    field->HandleMessage(&e);
  }
  const font* f = field->GetFont();
  ASSERT_NE(f, nullptr);
  // The two bounds show that at least one letter was accepted and at least one refused, without
  // tying the test to the font's letter width.
  EXPECT_GT(field->text.size(), 0u);
  EXPECT_LT(field->text.size(), 60u);
  EXPECT_EQ(f->LineCount(field->text.c_str(), 60), 1);
  EXPECT_EQ(f->LineCount((field->text + "W").c_str(), 60), 2) << "one more would have wrapped";
}

TEST_F(TextEntryTest, CtrlUThenCtrlVLeavesOneCharacterUnderTheMaximum) {
  textEntryWidget* field = active(10, "abc");
  // Sixteen characters against a maximum of 10: the paste is cut after the ninth, '8', instead of
  // being refused as a whole.
  x11_putclipboard("0123456789ABCDEF");
  uiEvent e = ctrl('u');
  field->HandleMessage(&e);
  e = ctrl('v');
  EXPECT_EQ(field->HandleMessage(&e), kEventAct);
  EXPECT_EQ(e.subtype, kCommandPressed);
  EXPECT_EQ(field->text, "012345678");
  EXPECT_EQ(field->GetCaret(), 0) << "the caret stays before the pasted text";

  // A paste goes in at the caret and keeps the text after it.
  field->SetText("abcd");
  // SetText leaves the caret at the end, so it is moved between 'b' and 'c' to test a paste in the
  // middle.
  field->caret = 2;
  x11_putclipboard("XY");
  e = ctrl('v');
  field->HandleMessage(&e);
  EXPECT_EQ(field->text, "abXYcd");
  EXPECT_EQ(field->GetCaret(), 2);

  // Only what could have been typed arrives: no line breaks, tabs, braces
  // or characters outside the fonts' code page.
  field->SetText("");
  // Traced through: 'a', 'b' and 'c' stay while the line break, braces and tab go; C3 A9 becomes
  // the single byte E9; the three bytes E2 82 AC form one character beyond Latin-1 and vanish
  // together; '!' stays.
  x11_putclipboard("a\nb{c}\t\xC3\xA9\xE2\x82\xAC!");
  e = ctrl('v');
  field->HandleMessage(&e);
  EXPECT_EQ(field->text, "abc\xE9!");
}

TEST_F(TextEntryTest, CopyAndCutTheWholeText) {
  textEntryWidget* field = active(20, "h\xE9llo");
  // A caret inside the text shows that copying does not depend on its position.
  field->caret = 1;
  uiEvent e = ctrl('c');
  EXPECT_EQ(field->HandleMessage(&e), kEventAct);
  EXPECT_STREQ(x11_getclipboard(), "h\xC3\xA9llo") << "UTF-8 on the clipboard";
  EXPECT_EQ(field->text, "h\xE9llo");
  field->SetText("cut me");
  e = ctrl('x');
  field->HandleMessage(&e);
  EXPECT_STREQ(x11_getclipboard(), "cut me");
  EXPECT_EQ(field->text, "");
  EXPECT_EQ(field->GetCaret(), 0);
}

TEST_F(TextEntryTest, ClicksMoveTheFocusAndCommandsSwitchFields) {
  textEntryWidget* first = make(20, "one", 7);   // screen y 110-129
  textEntryWidget* second = make(20, "two", 8);  // screen y 140-159
  window.SetFocus(7);
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(second->IsActive());

  // The point lies in the second field, which covers x 110-309 and y 140-159. It is sent through
  // the window because the first field has to lose its active state too.
  uiEvent press = pointer(kEventLeftDown, 150, 145);
  EXPECT_EQ(window.SendMessage(&press), kEventAct);
  EXPECT_EQ(press.subtype, kCommandPressed);
  EXPECT_EQ(press.itemId, 8);
  EXPECT_EQ(window.GetFocus(), 8);
  EXPECT_TRUE(second->IsActive());
  EXPECT_FALSE(first->IsActive());

  // The first field is inactive by now and still answers a right press, so help does not depend on
  // the focus.
  uiEvent help = pointer(kEventRightDown, 150, 115);
  EXPECT_EQ(first->HandleMessage(&help), kEventAct);
  EXPECT_EQ(help.subtype, kCommandHelp);
  EXPECT_EQ(help.flags, kEventFromRightButton);
  uiEvent outside = pointer(kEventLeftDown, 150, 300);
  EXPECT_EQ(first->HandleMessage(&outside), kEventNotTaken);

  // Command 64 reaches every field: the addressed one becomes active.
  EXPECT_EQ(window.SendCommand(kEventCommand, kCommandActivateField, 7), kEventNotTaken);
  // One command changed both fields: 7 became active, and 8 gave up its active state although it
  // was not addressed.
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(second->IsActive());

  EXPECT_EQ(window.SendCommand(kEventCommand, kCommandSetText, 8, reinterpret_cast<intptr_t>("new")), kEventTaken);
  EXPECT_EQ(second->text, "new");
  EXPECT_EQ(second->GetCaret(), 3) << "the caret goes to the end of a new text";
  // The answer comes back in the event's own value, so this needs a named event that can be read
  // after the call, unlike the SendCommand above.
  uiEvent get = MakeCommand(kCommandGetText, 8);
  EXPECT_EQ(window.SendMessage(&get), kEventTaken);
  EXPECT_STREQ(reinterpret_cast<const char*>(get.value), "new");
}

TEST_F(TextEntryTest, ALiveFieldRedrawsOverTheSavedScreen) {
  screen.FillBack(0x1234);
  gWindowManager->backBuffer->FillRect(100, 100, 400, 300, 0x39E7);
  auto* field = window.Own(new textEntryWidget(20, 20, 160, 24, 30, "", "smalfont.fnt", 1, 0, nullptr, 0, 9, 0,
                                               kTextEntryInsetMargins, 6, 4));
  window.AddWidget(field);
  // A pattern under the field, so that a restored screen is told from a fill.
  for (int i = 0; i < 160; i += 8) gWindowManager->backBuffer->FillRect(120 + i, 120, 4, 24, 0xF800);
  // The reference for the end of the test, taken after the stripes are painted and before the
  // field draws anything.
  const uint64_t empty = screen.Checksum(120, 120, 160, 24);
  // Has to come after the stripes, since the background the field saves must contain them for the
  // last checksum to match.
  field->SetSaveBackground(true);
  field->Draw();
  field->SetActive(true);
  // Thirteen keys leave eleven characters, because the two braces are refused.
  for (char c : std::string("Hello {W}orld")) {
    uiEvent e = typed(c);
    field->HandleMessage(&e);
  }
  EXPECT_EQ(field->text, "Hello World");
  EXPECT_EQ(screen.CompareWithGolden("text_entry_live.png", 110, 110, 180, 44), "");
  // Compares the display with the back buffer over the same rectangle. The test never copies one
  // to the other itself, so the field must have done it while handling the keys.
  EXPECT_EQ(screen.ScreenChecksum(120, 120, 160, 24), screen.Checksum(120, 120, 160, 24))
      << "each change reaches the display";

  uiEvent clear = ctrl('u');
  // Ctrl+U removes the text but leaves the field active; the SetActive(false) after it takes the
  // caret away, and only then can the stripes match the reference.
  field->HandleMessage(&clear);
  field->SetActive(false);
  EXPECT_EQ(screen.Checksum(120, 120, 160, 24), empty) << "nothing is left of the text or the caret";
  // Taken out of the window while the field is still alive; TearDown deletes it afterwards.
  window.RemoveWidget(field);
}

// In the last check a broken sequence loses only its own bytes: C3 without a continuation is
// dropped and the 'b' after it kept, and likewise 'c' after E2 82. C2 85 is a well-formed C1 code
// and is dropped as a pair. The literals are split because a hex escape would otherwise take the
// following letter as another digit.
TEST(ClipboardText, ConversionsBetweenTheFieldAndUtf8) {
  EXPECT_EQ(ClipboardTextFromField("plain"), "plain");
  EXPECT_EQ(ClipboardTextFromField("\xE9\xFF"), "\xC3\xA9\xC3\xBF");
  EXPECT_EQ(FieldTextFromClipboard(nullptr), "");
  EXPECT_EQ(FieldTextFromClipboard("\xC3\xA9t\xC3\xA9"), "\xE9t\xE9");
  // Broken sequences, control codes (C0, C1 and DEL) and characters beyond
  // Latin-1 are dropped.
  EXPECT_EQ(FieldTextFromClipboard("a\xC3" "b\xE2\x82" "c\x7F\xC2\x85" "d\xF0\x9F\x98\x80" "e\r"), "abcde");
}

}  // namespace
