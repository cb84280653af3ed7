// One table from SDL's keycodes to the game's key numbers.
#include "game/shell/key_symbols.h"

#include <SDL_keyboard.h>

namespace {
// Turns SDL keycodes into the numbers that the game's key records carry. GameKeySymbol lets
// character keycodes through unchanged and looks up the rest in a constant table of pairs, falling
// back to kKeyUnknown. Nothing here changes at run time, so no set-up or order of calls is needed.
struct KeyMapping {
  SDL_Keycode sdl;
  int game;
};

// The rows for F2 to F15 count up from kKeyF1: SDLK_F13 gives 282 + 12 = 294, the kKeyF13 that
// handleKeyDown tests for. SDLK_APPLICATION and SDLK_MENU both give kKeyMenu, so a game number
// cannot always be turned back into one keycode.
constexpr KeyMapping kSpecialKeys[] = {
    {SDLK_KP_0, kKeyKeypad0},
    {SDLK_KP_1, kKeyKeypad0 + 1},
    {SDLK_KP_2, kKeyKeypad0 + 2},
    {SDLK_KP_3, kKeyKeypad0 + 3},
    {SDLK_KP_4, kKeyKeypad0 + 4},
    {SDLK_KP_5, kKeyKeypad0 + 5},
    {SDLK_KP_6, kKeyKeypad0 + 6},
    {SDLK_KP_7, kKeyKeypad0 + 7},
    {SDLK_KP_8, kKeyKeypad0 + 8},
    {SDLK_KP_9, kKeyKeypad0 + 9},
    {SDLK_KP_PERIOD, kKeyKeypadPeriod},
    {SDLK_KP_DIVIDE, kKeyKeypadDivide},
    {SDLK_KP_MULTIPLY, kKeyKeypadMultiply},
    {SDLK_KP_MINUS, kKeyKeypadMinus},
    {SDLK_KP_PLUS, kKeyKeypadPlus},
    {SDLK_KP_ENTER, kKeyKeypadEnter},
    {SDLK_KP_EQUALS, kKeyKeypadEquals},
    {SDLK_UP, kKeyUp},
    {SDLK_DOWN, kKeyDown},
    {SDLK_RIGHT, kKeyRight},
    {SDLK_LEFT, kKeyLeft},
    {SDLK_INSERT, kKeyInsert},
    {SDLK_HOME, kKeyHome},
    {SDLK_END, kKeyEnd},
    {SDLK_PAGEUP, kKeyPageUp},
    {SDLK_PAGEDOWN, kKeyPageDown},
    {SDLK_F1, kKeyF1},
    {SDLK_F2, kKeyF1 + 1},
    {SDLK_F3, kKeyF1 + 2},
    {SDLK_F4, kKeyF1 + 3},
    {SDLK_F5, kKeyF1 + 4},
    {SDLK_F6, kKeyF1 + 5},
    {SDLK_F7, kKeyF1 + 6},
    {SDLK_F8, kKeyF1 + 7},
    {SDLK_F9, kKeyF1 + 8},
    {SDLK_F10, kKeyF1 + 9},
    {SDLK_F11, kKeyF1 + 10},
    {SDLK_F12, kKeyF1 + 11},
    {SDLK_F13, kKeyF1 + 12},
    {SDLK_F14, kKeyF1 + 13},
    {SDLK_F15, kKeyF1 + 14},
    {SDLK_NUMLOCKCLEAR, kKeyNumLock},
    {SDLK_CAPSLOCK, kKeyCapsLock},
    {SDLK_SCROLLLOCK, kKeyScrollLock},
    {SDLK_RSHIFT, kKeyRightShift},
    {SDLK_LSHIFT, kKeyLeftShift},
    {SDLK_RCTRL, kKeyRightControl},
    {SDLK_LCTRL, kKeyLeftControl},
    {SDLK_RALT, kKeyRightAlt},
    {SDLK_LALT, kKeyLeftAlt},
    {SDLK_LGUI, kKeyLeftSuper},
    {SDLK_RGUI, kKeyRightSuper},
    {SDLK_MODE, kKeyMode},
    {SDLK_HELP, kKeyHelp},
    {SDLK_PRINTSCREEN, kKeyPrintScreen},
    {SDLK_SYSREQ, kKeySysReq},
    {SDLK_APPLICATION, kKeyMenu},
    {SDLK_MENU, kKeyMenu},
    {SDLK_POWER, kKeyPower},
    {SDLK_UNDO, kKeyUndo},
    {SDLK_PAUSE, kKeyPause},
    {SDLK_CLEAR, kKeyClear},
};
}  // namespace

int GameKeySymbol(SDL_Keycode key) {
  // Keys that type a character share their number with it: ASCII, and the
  // Latin-1 letters of other keyboard layouts.
  if (key >= 0 && key < 128) return key;
  // Keycodes 128 to 159 fall between the two ranges and go on to the table search.
  if (key >= 160 && key < 256) return key;
  for (const KeyMapping& mapping : kSpecialKeys) {
    if (mapping.sdl == key) return mapping.game;
  }
  // QueueKeyEvent still queues such a press, with 0 as its subtype and any typed character beside
  // it.
  return kKeyUnknown;
}
