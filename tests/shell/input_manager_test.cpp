// The input ring and the SDL half of the 30 ms tick, fed with synthetic SDL
// events on the dummy video driver.
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "tests/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

using namespace shell_testing;
using namespace testing_support;

namespace {

// The hook lambdas in these tests capture nothing, so they report through this file-wide log.
// SetUp empties it, which lets a test compare the whole list, order included.
std::vector<std::string> gCalls;
void record(const std::string& call) { gCalls.push_back(call); }

// SDL_PushEvent answers 1 when the event was queued, 0 when a filter dropped it and a negative
// number on an error. A failed ASSERT returns from this helper alone, so the calling test still
// runs on.
void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// SDL reports the typed text as an event of its own after the key press, so a text given here is
// pushed as a second event right behind the key. Without one the key types nothing, as with an
// arrow key.
void pushKey(Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE, const char* text = nullptr,
             Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  push(event);
  if (text) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // Stops one byte short of the buffer, which keeps room for the terminating zero.
    std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
    push(typed);
  }
}

void pushButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  push(event);
}

// Sets nothing but the kind of event: windowID stays 0 and SDL's own window does not change. The
// tests therefore see how the poll reacts to the message alone.
void pushWindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  push(event);
}

// The display open on the dummy driver, full screen or in a window, for the
// keys and window events that act on the window.
class OpenScreen {
 public:
  // The full-screen choice goes into both the preferences and the stored configuration before the
  // display opens, so the two agree. A failed SDL start leaves the display unopened, and ok()
  // reports it.
  explicit OpenScreen(bool fullScreen) {
    ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    gPreferences.fullScreen = fullScreen ? 1 : 0;
    zanthe_insertconfig("fullscreen", fullScreen ? "1" : "0");
    if (ok_) OpenDisplayOnce();
  }
  // The screen layer is let go while the video subsystem is still up, because SDL's windows and
  // surfaces belong to it. The quit balances the constructor's init, so it is skipped if that
  // failed.
  ~OpenScreen() {
    gScreenLayer.Reset();
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gPreferences.fullScreen = 0;
    zanthe_insertconfig("fullscreen", "0");
  }
  bool ok() const { return ok_ && IsDisplayOpen(); }

 private:
  bool ok_ = false;
};

class InputTest : public WithInputManager {
 protected:
  // The state set here is global and outlives a test; the Control-Z test, for one, ends with the
  // focus pause still on. A drag start of -1, -1 means that no map drag is running.
  void SetUp() override {
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    WithInputManager::SetUp();
    gCalls.clear();
    gWindowHasFocus = true;
    gMapDragStart.x = -1;
    gMapDragStart.y = -1;
    gQuitRequested = false;
    ResumeAfterFocus();
  }

  // Everything queued, oldest first, up to the first empty record.
  std::vector<uiEvent> drain() {
    std::vector<uiEvent> records;
    for (uiEvent r = gInputManager->GetEvent(); r.type != kEventNone; r = gInputManager->GetEvent()) {
      records.push_back(r);
    }
    return records;
  }

  // As a member it is built before SetUp and destroyed after the test body, so SDL outlives an
  // OpenScreen declared inside a test.
  DummySdl sdl;
};

// A full ring gives up its oldest records. The 70 presses carry the codes 32 to 101; the first 7
// are lost, so record 0 must be 39 and record 62 must be 101. One poll takes them all in, with no
// reader in between.
TEST_F(InputTest, AFullRingKeepsTheLast63InOrder) {
  for (int i = 0; i < 70; ++i) pushKey(SDL_KEYDOWN, 32 + i);
  PollSdlEvents();
  std::vector<uiEvent> records = drain();
  ASSERT_EQ(records.size(), 63u);
  for (int i = 0; i < 63; ++i) {
    EXPECT_EQ(records[i].type, kEventKeyDown);
    EXPECT_EQ(records[i].keySymbol(), 32 + 7 + i);
  }
  EXPECT_EQ(gInputManager->GetEvent().type, kEventNone);
}

TEST_F(InputTest, PeekLeavesTheRecordAndFlushEmptiesTheRing) {
  pushKey(SDL_KEYDOWN, 'a');
  pushKey(SDL_KEYUP, 'a');
  PollSdlEvents();
  EXPECT_EQ(gInputManager->PeekEvent().type, kEventKeyDown);
  EXPECT_EQ(gInputManager->PeekEvent().type, kEventKeyDown);
  EXPECT_EQ(gInputManager->GetEvent().type, kEventKeyDown);
  EXPECT_EQ(gInputManager->GetEvent().type, kEventKeyUp);
  pushKey(SDL_KEYDOWN, 'b');
  PollSdlEvents();
  gInputManager->Flush();
  EXPECT_EQ(gInputManager->GetEvent().type, kEventNone);
}

// The middle button steers the map drag and leaves no record, so seven SDL events give five
// records. Nothing is drained between the two polls, so the motion from the first is still the
// oldest at the end.
TEST_F(InputTest, MouseButtonsAndTheMiddleButtonDrag) {
  gGameHooks.mapViewPosition = [] { return 0x12345; };
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 5;
  motion.motion.y = 6;
  push(motion);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, 200);
  // Polled before the release is pushed, because the release sets the drag start back to -1 and
  // the values checked next would be gone.
  PollSdlEvents();
  EXPECT_EQ(gMapDragStart.x, 100);
  EXPECT_EQ(gMapDragStart.y, 200);
  EXPECT_EQ(gMapDragViewStart, 0x12345);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 110, 210);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 400);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 301, 401);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 7, 8);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 10);
  PollSdlEvents();
  EXPECT_EQ(gMapDragStart.x, -1);
  EXPECT_EQ(gMapDragStart.y, -1);

  struct Expected {
    int type, x, y;
  };
  const Expected expected[] = {{kEventMouseMove, 5, 6}, {kEventRightDown, 300, 400}, {kEventRightUp, 301, 401},
                               {kEventLeftDown, 7, 8},  {kEventLeftUp, 9, 10}};
  std::vector<uiEvent> records = drain();
  ASSERT_EQ(records.size(), std::size(expected));
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].type, expected[i].type) << i;
    EXPECT_EQ(records[i].pointerX(), expected[i].x) << i;
    EXPECT_EQ(records[i].pointerY(), expected[i].y) << i;
    EXPECT_EQ(records[i].x, expected[i].x) << i;
    EXPECT_EQ(records[i].y, expected[i].y) << i;
    EXPECT_EQ(records[i].value, 0) << i;
    EXPECT_EQ(records[i].window, nullptr) << i;
  }
}

TEST_F(InputTest, TheMapDragWaitsWhileAnotherScreenIsInCharge) {
  struct Case {
    const char* what;
    void (*set)();
  };
  const Case cases[] = {
      {"modal loop", [] { gWindowHooks.inModalLoop = [] { return true; }; }},
      {"main menu", [] { gGameHooks.mainMenuOpen = [] { return true; }; }},
      {"map battle", [] { gAdventureBattleRunning = 1; }},
      {"view world", [] { gViewWorldOpen = true; }},
  };
  for (const Case& c : cases) {
    // Puts back the hook the case before installed, so that one condition at a time holds the drag
    // off. The battle and world-view flags are plain globals and are cleared by hand.
    resetHooks();
    gAdventureBattleRunning = 0;
    gViewWorldOpen = false;
    c.set();
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, 200);
    PollSdlEvents();
    EXPECT_EQ(gMapDragStart.x, -1) << c.what;
    // The press is swallowed even though it starts no drag: it does not reach the ring as a record
    // either.
    EXPECT_TRUE(drain().empty()) << c.what;
  }
  gAdventureBattleRunning = 0;
  gViewWorldOpen = false;
}

TEST_F(InputTest, ControlGTogglesTheGrabAndStillQueuesTheKey) {
  x11_setgrab(0, 1);
  pushKey(SDL_KEYDOWN, SDLK_g, KMOD_LCTRL);
  // The release carries Control too. If it toggled as well, the grab would be back at 0 when it is
  // checked below.
  pushKey(SDL_KEYUP, SDLK_g, KMOD_LCTRL);
  PollSdlEvents();
  EXPECT_EQ(x11_getgrab(), 1) << "toggled";
  std::vector<uiEvent> records = drain();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].type, kEventKeyDown);
  EXPECT_EQ(records[0].keySymbol(), 103);
  EXPECT_EQ(records[0].flags, 4);
  EXPECT_EQ(records[1].type, kEventKeyUp);

  // Without control it is only a key.
  pushKey(SDL_KEYDOWN, SDLK_g, KMOD_RSHIFT, "G");
  PollSdlEvents();
  EXPECT_EQ(x11_getgrab(), 1);
  records = drain();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].flags, 1);
  EXPECT_EQ(records[0].character(), 'G');
  x11_setgrab(0, 1);
}

// Only the records of keys and buttons, without the window's own events.
std::vector<uiEvent> keysAndButtons(const std::vector<uiEvent>& records) {
  std::vector<uiEvent> kept;
  for (const uiEvent& r : records) {
    // Drops pointer moves and nothing else, so an unexpected record of another type still upsets
    // the counts the callers check.
    if (r.type != kEventMouseMove) kept.push_back(r);
  }
  return kept;
}

TEST_F(InputTest, ControlZIconifiesOnlyInAWindow) {
  gMediaHooks.pauseAllSound = [] { record("pause sound"); };
  {
    // The inner block closes the full-screen display before the windowed one is opened.
    OpenScreen screen(true);
    ASSERT_TRUE(screen.ok()) << SDL_GetError();
    ASSERT_TRUE(IsFullScreenDisplay());
    PollSdlEvents();  // the window's own events
    drain();
    pushKey(SDL_KEYDOWN, SDLK_z, KMOD_RCTRL);
    PollSdlEvents();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(IsFocusPaused());
    EXPECT_EQ(keysAndButtons(drain()).size(), 1u);
  }

  OpenScreen screen(false);
  ASSERT_TRUE(screen.ok()) << SDL_GetError();
  ASSERT_FALSE(IsFullScreenDisplay());
  PollSdlEvents();
  drain();
  // Alt held as well does not stop the shortcut. The record's flags add up to 36: 4 for Control
  // and 32 for Alt.
  pushKey(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL | KMOD_LALT);
  PollSdlEvents();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"pause sound"}));
  EXPECT_TRUE(IsFocusPaused()) << "the window is iconified";
  std::vector<uiEvent> records = keysAndButtons(drain());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].flags, 36);
}

TEST_F(InputTest, ScreenshotsTakeTheNextFreeNumberAndOverwriteNothing) {
  PreferencesFolder folder;
  // Numbers 1 to 3 are taken, so the first shot has to land in number 4, and the old contents show
  // whether a file was overwritten.
  for (int n : {1, 2, 3}) writeText(folder.file("qz_shot" + std::to_string(n) + ".bmp"), "old");
  OpenScreen screen(false);
  ASSERT_TRUE(screen.ok()) << SDL_GetError();
  PollSdlEvents();
  drain();

  pushKey(SDL_KEYDOWN, SDLK_PRINTSCREEN);
  PollSdlEvents();
  std::vector<uint8_t> shot = readBytes(folder.file("qz_shot4.bmp"));
  ASSERT_GE(shot.size(), 2u);
  EXPECT_EQ(shot[0], 'B');
  EXPECT_EQ(shot[1], 'M');
  for (int n : {1, 2, 3}) EXPECT_EQ(readText(folder.file("qz_shot" + std::to_string(n) + ".bmp")), "old");

  // A link where the next shot would go is skipped, not written through.
  TempDir elsewhere;
  // The link's target does not exist, so a check that follows links would take number 5 for free,
  // and writing there would create the target. The shot has to go to number 6 instead.
  ASSERT_EQ(symlink(elsewhere.file("victim").c_str(), folder.file("qz_shot5.bmp").c_str()), 0);
  pushKey(SDL_KEYDOWN, SDLK_F13);
  PollSdlEvents();
  EXPECT_FALSE(fileExists(elsewhere.file("victim")));
  EXPECT_TRUE(fileExists(folder.file("qz_shot6.bmp")));

  // Both keys reach the game as well.
  std::vector<uiEvent> records = keysAndButtons(drain());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].keySymbol(), 316);
  EXPECT_EQ(records[1].keySymbol(), 294);
}

// A typed character is attached to the key press it follows. The two UTF-8 bytes C3 A9 become one
// code: 3 * 64 + 0x29 = 0xE9. A repeated press leaves no record, and a release carries character
// 0.
TEST_F(InputTest, KeyPressesCarryTheCharacterTheyTyped) {
  pushKey(SDL_KEYDOWN, SDLK_a, KMOD_NONE, "a");
  pushKey(SDL_KEYDOWN, SDLK_e, KMOD_NONE, "\xC3\xA9");      // a layout that types é
  // This is the last press to be recorded before the repeated b and the lone x arrive. Its
  // expected character 0 therefore also shows that neither text was attached to it.
  pushKey(SDL_KEYDOWN, SDLK_LEFT);                           // types nothing
  pushKey(SDL_KEYDOWN, SDLK_b, KMOD_NONE, "b", 1);           // a held key repeating
  SDL_Event stray{};
  stray.type = SDL_TEXTINPUT;
  std::strcpy(stray.text.text, "x");
  push(stray);                                               // text with no key press
  pushKey(SDL_KEYUP, SDLK_a);
  PollSdlEvents();
  struct Expected {
    int type, key, character;
  };
  const Expected expected[] = {
      {kEventKeyDown, 'a', 'a'}, {kEventKeyDown, 'e', 0xE9}, {kEventKeyDown, kKeyLeft, 0}, {kEventKeyUp, 'a', 0}};
  std::vector<uiEvent> records = drain();
  ASSERT_EQ(records.size(), std::size(expected));
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].type, expected[i].type) << i;
    EXPECT_EQ(records[i].keySymbol(), expected[i].key) << i;
    EXPECT_EQ(records[i].character(), expected[i].character) << i;
  }
}

// SDL gives keys without a character codes with bit 30 set, while the game uses small numbers.
// Codes of characters below 256 stay as they are, so 0xE9 is kept and 0x20AC is unknown. Function
// keys count up from F1 at 282: F12 is 282 + 11 = 293.
TEST(KeySymbols, SdlKeysMapToTheGamesNumbers) {
  struct Case {
    SDL_Keycode sdl;
    int game;
  };
  const Case cases[] = {
      {SDLK_a, 97},          {SDLK_z, 122},          {SDLK_RETURN, 13},    {SDLK_ESCAPE, 27},
      {SDLK_BACKSPACE, 8},   {SDLK_DELETE, 127},     {SDLK_SPACE, 32},     {SDLK_1, '1'},
      {SDLK_KP_0, 256},      {SDLK_KP_9, 265},       {SDLK_KP_ENTER, 271}, {SDLK_KP_PLUS, 270},
      {SDLK_UP, 273},        {SDLK_DOWN, 274},       {SDLK_RIGHT, 275},    {SDLK_LEFT, 276},
      {SDLK_INSERT, 277},    {SDLK_HOME, 278},       {SDLK_END, 279},      {SDLK_PAGEUP, 280},
      {SDLK_PAGEDOWN, 281},  {SDLK_F1, 282},         {SDLK_F12, 293},      {SDLK_F13, 294},
      {SDLK_F15, 296},       {SDLK_PRINTSCREEN, 316}, {SDLK_LSHIFT, 304},  {SDLK_RCTRL, 305},
      {SDLK_LALT, 308},      {SDLK_PAUSE, 19},       {0xE9, 0xE9},         {SDLK_F24, kKeyUnknown},
      {0x20AC, kKeyUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(GameKeySymbol(c.sdl), c.game) << SDL_GetKeyName(c.sdl);
}

// The key in the record is replaced in place. A character that was typed wins, so keypad 5 becomes
// '5'. With none, Return and 'q' keep their own code, but the left arrow becomes 0 and so gives no
// text.
TEST(KeySymbols, TextEntryTakesTheCharacter) {
  struct Case {
    int key, character, result;
  };
  const Case cases[] = {{'a', 'A', 'A'}, {kKeyLeft, 0, 0}, {kKeyKeypad0 + 5, '5', '5'}, {13, 0, 13}, {'q', 0, 'q'}};
  for (const Case& c : cases) {
    uiEvent record;
    record.type = kEventKeyDown;
    record.subtype = c.key;
    record.itemId = c.character;
    inputManager::TranslateKeyToChar(record);
    EXPECT_EQ(record.keySymbol(), c.result) << c.key;
  }
}

// Left and right keys count alike, with 1 for Shift, 4 for Control and 32 for Alt, so all three
// together give 37.
TEST(Modifiers, FlagsCombine) {
  EXPECT_EQ(ModifierFlagsOf(KMOD_NONE), 0);
  EXPECT_EQ(ModifierFlagsOf(KMOD_RSHIFT), 1);
  EXPECT_EQ(ModifierFlagsOf(KMOD_LCTRL), 4);
  EXPECT_EQ(ModifierFlagsOf(KMOD_RALT), 32);
  // In C++ the OR of two enumerators is an integer, which does not turn back into SDL_Keymod
  // without a cast.
  EXPECT_EQ(ModifierFlagsOf(static_cast<SDL_Keymod>(KMOD_LALT | KMOD_RCTRL)), 36);
  EXPECT_EQ(ModifierFlagsOf(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT)), 37);
}

TEST_F(InputTest, AClosedManagerQueuesNothing) {
  gInputManager->Close();
  pushKey(SDL_KEYDOWN, SDLK_a);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
  // The poll takes the events off SDL's queue even though the manager is closed. They do not turn
  // up after it is opened again.
  PollSdlEvents();
  gInputManager->PostMouseMove();
  EXPECT_EQ(gInputManager->GetEvent().type, kEventNone);
  gInputManager->Open(-1);
  EXPECT_EQ(gInputManager->GetEvent().type, kEventNone);
  EXPECT_STREQ(gInputManager->name, "inputManager");
  EXPECT_EQ(gInputManager->typeCode, 4);
  EXPECT_EQ(gInputManager->priority, -1);
}

TEST_F(InputTest, WrongKindsOfEventAreReportedAndDropped) {
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEMOTION;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  ::testing::internal::CaptureStderr();
  // True means that the event was refused. The last check shows the opposite answer, false, for a
  // motion given to the mouse method.
  EXPECT_TRUE(gInputManager->QueueKeyEvent(mouse, 0));
  EXPECT_TRUE(gInputManager->QueueMouseEvent(key));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Not a keyboard event!\nNot a mouse event!\n");
  // Has to come before the last line, which passes in a proper motion event.
  EXPECT_EQ(gInputManager->GetEvent().type, kEventNone);
  EXPECT_FALSE(gInputManager->QueueMouseEvent(mouse));
}

// A posted move has no SDL event behind it, so its position comes from the mouse hook and must
// appear in both pairs of coordinates.
TEST_F(InputTest, PostedMotionUsesThePointersPosition) {
  gMouseHooks.getPosition = [](int* x, int* y) {
    *x = 640;
    *y = 480;
  };
  gInputManager->PostMouseMove();
  uiEvent r = gInputManager->GetEvent();
  EXPECT_EQ(r.type, kEventMouseMove);
  EXPECT_EQ(r.pointerX(), 640);
  EXPECT_EQ(r.pointerY(), 480);
  EXPECT_EQ(r.x, 640);
  EXPECT_EQ(r.y, 480);
}

// The pointer grab the window asks for (SDL applies it while the window
// has the focus, which a synthetic event does not give it).
bool grabAsked(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_GRABBED) != 0; }

TEST_F(InputTest, FocusIconifyAndQuit) {
  OpenScreen screen(false);
  ASSERT_TRUE(screen.ok()) << SDL_GetError();
  PollSdlEvents();  // the window's own events
  drain();
  SDL_Window* window = GetDisplayWindow();
  x11_setgrab(1, 1);
  gMediaHooks.pauseAllSound = [] { record("pause"); };
  gMediaHooks.resumeAllSound = [] { record("resume"); };

  // With the grab on, losing the focus lets the pointer go without
  // forgetting the grab, and gaining it takes the pointer back to the
  // middle of the screen.
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // Polled on its own, so that the state without focus can be checked before the events that bring
  // it back.
  PollSdlEvents();
  EXPECT_FALSE(gWindowHasFocus);
  EXPECT_FALSE(grabAsked(window));
  EXPECT_EQ(x11_getgrab(), 1);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PollSdlEvents();
  EXPECT_TRUE(gWindowHasFocus);
  EXPECT_TRUE(grabAsked(window));
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  // The middle of an 800 by 600 screen.
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  // Without the grab, focus changes leave it alone; gaining focus ends a
  // pause of the sound.
  x11_setgrab(0, 1);
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  PollSdlEvents();
  EXPECT_FALSE(grabAsked(window));
  EXPECT_TRUE(gQuitRequested);
  // One pair for each round. In the first, the restore and the focus gain together resume the
  // sound once; in the second, the focus gain does it without a restore.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
  EXPECT_TRUE(keysAndButtons(drain()).empty());
  gQuitRequested = false;
}

// A window uncovered or resized is presented again at the next flush,
// with nothing new drawn: what the window lost comes back though no
// rectangle asked for it. (The poll ends with that flush.)
TEST_F(InputTest, AnExposedOrResizedWindowIsPresentedAgain) {
  OpenScreen screen(false);
  ASSERT_TRUE(screen.ok()) << SDL_GetError();
  PollSdlEvents();
  drain();
  // What the window's surface holds at (2, 2), as 0xRRGGBB.
  auto shown = [] {
    // Fetched anew at every call, because SDL makes a window's old surface invalid when the window
    // is resized.
    SDL_Surface* window = SDL_GetWindowSurface(GetDisplayWindow());
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<uint8_t*>(window->pixels) + 2 * window->pitch + 2 * window->format->BytesPerPixel,
                window->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, window->format, &r, &g, &b);
    return Uint32(r) << 16 | Uint32(g) << 8 | b;
  };
  constexpr Uint32 kRed = 0xFF0000;
  // In a 16-bit 5-6-5 pixel 0xF800 has all five red bits set and nothing else, which widens to the
  // full 0xFF of kRed.
  SDL_FillRect(gScreenLayer.videoSurface, nullptr, 0xF800);
  const SDL_Rect whole{0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight};
  QueueScreenRects(&whole, 1, false);
  PollSdlEvents();
  ASSERT_EQ(shown(), kRed);
  for (Uint8 kind : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
    // What the window showed is gone, as when it was covered.
    SDL_Surface* window = SDL_GetWindowSurface(GetDisplayWindow());
    ASSERT_NE(window, nullptr);
    // Blackens the window's surface alone. The game's own surface stays red, so red can come back
    // without any new drawing.
    SDL_FillRect(window, nullptr, 0);
    PollSdlEvents();
    // A poll with no window event must leave the black in place; otherwise the red seen after the
    // pushed event would prove nothing.
    EXPECT_EQ(shown(), 0u) << "nothing asks for the screen";
    pushWindowEvent(kind);
    PollSdlEvents();
    EXPECT_EQ(shown(), kRed) << int{kind};
    // A request still standing here would present the screen in the next round's first poll and
    // break its check for black.
    EXPECT_FALSE(gScreenLayer.repaint.load()) << "the flush presented it";
  }
}

}  // namespace
