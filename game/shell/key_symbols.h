// The game's key numbering: printable keys are their lower-case ASCII codes,
// the keypad, arrows, function and modifier keys have fixed numbers above
// 255. Every key event carries one of these; SDL's keycodes are mapped once,
// here.
#pragma once

#include <SDL_keycode.h>

enum GameKey : int {
  kKeyUnknown = 0,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyClear = 12,
  kKeyReturn = 13,
  kKeyPause = 19,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyDelete = 127,
  kKeyKeypad0 = 256,  // through kKeyKeypad0 + 9
  kKeyKeypadPeriod = 266,
  kKeyKeypadDivide = 267,
  kKeyKeypadMultiply = 268,
  kKeyKeypadMinus = 269,
  kKeyKeypadPlus = 270,
  kKeyKeypadEnter = 271,
  kKeyKeypadEquals = 272,
  kKeyUp = 273,
  kKeyDown = 274,
  kKeyRight = 275,
  kKeyLeft = 276,
  kKeyInsert = 277,
  kKeyHome = 278,
  kKeyEnd = 279,
  kKeyPageUp = 280,
  kKeyPageDown = 281,
  kKeyF1 = 282,  // through kKeyF1 + 14 (F15)
  kKeyF13 = 294,
  kKeyF15 = 296,
  kKeyNumLock = 300,
  kKeyCapsLock = 301,
  kKeyScrollLock = 302,
  kKeyRightShift = 303,
  kKeyLeftShift = 304,
  kKeyRightControl = 305,
  kKeyLeftControl = 306,
  kKeyRightAlt = 307,
  kKeyLeftAlt = 308,
  kKeyLeftSuper = 311,
  kKeyRightSuper = 312,
  kKeyMode = 313,
  kKeyHelp = 315,
  kKeyPrintScreen = 316,
  kKeySysReq = 317,
  kKeyMenu = 319,
  kKeyPower = 320,
  kKeyUndo = 322,
};

// The game's number for an SDL keycode; kKeyUnknown for keys it has none for.
int GameKeySymbol(SDL_Keycode key);
