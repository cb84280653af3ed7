// The event record every manager, window and widget receives: input events
// from the input manager and widget commands between windows and controls.
#pragma once

#include <cstdint>

class heroWindow;

// Event types (word 0).
enum : int32_t {
  kEventNone = 0,
  kEventKeyDown = 1,
  kEventKeyUp = 2,
  kEventMouseMove = 4,
  kEventLeftDown = 8,
  kEventLeftUp = 16,
  kEventRightDown = 32,
  kEventRightUp = 64,
  kEventCommand = 512,
  // Set by a manager's Main together with answer 2: the subtype is then a
  // command to the manager list.
  kEventManagerControl = 0x4000,
};

// Modifier flags (word 3).
enum : int32_t {
  kModifierShift = 1,
  kModifierControl = 4,
  kModifierAlt = 32,
};

// Eight words, passed by value. The words mean different things for keys,
// mouse events and widget commands, so the fields carry the command names
// and the accessors below give the input names. The value and window words
// hold pointers for some commands (a text, a sprite name, the target
// window), so they are pointer-sized; the record is never stored or sent.
struct uiEvent {
  int32_t type = kEventNone;
  int32_t subtype = 0;  // key symbol, pointer x, or command subtype
  int32_t itemId = 0;   // character, pointer y, or addressed item id
  int32_t flags = 0;    // modifier flags (commands add bits of their own)
  int32_t x = 0;        // pointer x of mouse events, 0 for keys
  int32_t y = 0;        // pointer y of mouse events, 0 for keys
  intptr_t value = 0;
  heroWindow* window = nullptr;

  int32_t keySymbol() const { return subtype; }
  int32_t character() const { return itemId; }
  int32_t pointerX() const { return subtype; }
  int32_t pointerY() const { return itemId; }
};
