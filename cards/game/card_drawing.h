// Drawing single cards and card pictures into the current draw view, and
// the flights that carry a card or a run across the table along a cubic
// curve when a move is shown.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cstdint>

// Face down: the back. Value >= 1: the face. Value <= 0: the table shows
// through where the card was.
void DrawCard(int16_t value, int16_t suit, const GRVRect* r, uint8_t faceUp);
void DrawCardBack(const GRVRect* r);
// A stippled, inset picture of the card an empty foundation starts with.
void DrawGreyedOutCard(int16_t value, int16_t suit, const GRVRect* r, uint8_t faceUp);
// The table, then the empty-pile outline ring.
void DrawEmptyPile(const GRVRect* r);
// The redeal picture (pressed or not) centred in r, in the table buffer.
void DrawRedealButton(const GRVRect* r, uint8_t pressed, int16_t redeals);
// The run in the moving-pile image, count cards dy apart, at r's corner.
void DrawPileOfCards(int16_t count, int16_t dy, const GRVRect* r);

// Flight kinds: 0 a card going back from far away, 1 dropped on a
// highlighted destination, 2 thrown (or a run going back from far away),
// 3 going back from less than 10 pixels, 4 to 7 and 9 (10) a computed
// throw of a move of that kind.
// Duration of a flight in milliseconds. Kinds the table gives no length
// (single cards: 8, below 0 and above 10; runs: outside 0 to 7) take the
// shortest throw's, 6 frames.
uint32_t FlightDuration(int16_t kind, bool pile);
// Velocity as a flight uses it: times 8 in each axis, within -500..500.
GRVPoint ScaleFlightVelocity(GRVPoint velocity);

// One axis of a flight: p(t) = a t^3 + b t^2 + c t + d, leaving with the
// start velocity and arriving at rest.
float Cubic(float a, float b, float c, float d, float t);
void SolveParametricCubicSpline(GRVPoint start, GRVPoint end, GRVPoint velocity, float* ah, float* bh, float* ch,
                                float* dh, float* av, float* bv, float* cv, float* dv);
// The card's rectangle at t (corner rounded to the nearest pixel).
void SmartInterpRect(float t, float ah, float bh, float ch, float dh, float av, float bv, float cv, float dv,
                     GRVRect* r);
// The same for a run of the given height.
void InterpPileRect(float t, float ah, float bh, float ch, float dh, float av, float bv, float cv, float dv,
                    int16_t height, GRVRect* r);

// The face-up card flies from from to to; it is not left in the table
// buffer (the caller adds it to its pile). The draw view is left at
// gTableBuffers.images.offscreen2.
void FlyOneCard(int16_t value, int16_t suit, const GRVRect* from, const GRVRect* to, GRVPoint velocity, int16_t kind);
// A run of count cards (values and suits 1..count, bottom first, dy apart)
// flies from from (the whole run) to to.
void FlyPile(int16_t count, const int16_t* values, const int16_t* suits, const GRVRect* from, const GRVRect* to,
             GRVPoint velocity, int16_t dy, int16_t kind);
