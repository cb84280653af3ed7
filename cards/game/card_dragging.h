// A press on a card and its release. Until cards can be dragged across the
// table, the card stays where it lies while the button is down; a quick
// click (released within 500 ms, less than 9 pixels away) moves it to its
// best destination, as a double-click does.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cstdint>

extern int16_t gStartPile;
extern int16_t gStartCard;
extern int16_t gStartValue;
extern int16_t gStartSuit;
extern GRVRect gStartRect;      // the pressed card (or run) when pressed
extern uint32_t gClickDownTime; // millisecond clock at the press
extern GRVPoint gTheMouse;      // the pointer, window coordinates
extern GRVRect gLastRect;       // where the card would be at the release

// A press counts as a click when released this soon and this near.
constexpr uint32_t kClickMilliseconds = 500;
constexpr int16_t kClickDistance = 9;
