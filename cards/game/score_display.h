// The score box (the cards on the foundations in three large digits, shown
// pressed in while the player presses it) and the hint picture at the
// table's right edge. The drawing itself is CGame's: DrawScore,
// ReallyDrawScore, DrawDigit, HiliteScore and DrawSpecialHintPICT.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <array>
#include <cstdint>

extern int16_t gScoreLeft;  // the box's place, from the game's scoreLeft and scoreTop
extern int16_t gScoreTop;
extern GRVRect gQuickHelpRect;  // where the hint picture was drawn

// Picture ids: 10000 + digit; the minus sign; a cell left empty.
constexpr int16_t kFirstDigitPicture = 10000;
constexpr int16_t kMinusDigit = 13;
constexpr int16_t kNoDigit = 11;
constexpr int16_t kDigitCellWidth = 25;
constexpr int16_t kDigitCellStep = 26;

// The box around a score placed at (left, top).
GRVRect ScoreBoxAt(int16_t left, int16_t top);
// What the box's cells show, as DrawDigit numbers: cell 0 is the one left
// of the first (the minus sign of a negative score), cells 1 to 3 the
// hundreds, tens and ones (kNoDigit where nothing shows).
std::array<int16_t, 4> ScoreCells(int16_t score);
