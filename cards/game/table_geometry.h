// Rectangle arithmetic of the table code: grown, moved, joined, meeting.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/game/table_state.h"

#include <cstdint>

// A card's rectangle at (top, left): a card wide, height (a card) high.
inline GRVRect CardRectAt(int top, int left, int height = gTableState.cardHeight) {
  return GRVRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(top + height),
                 static_cast<int16_t>(left + gTableState.cardWidth)};
}

// by pixels more on every side (fewer for a negative by).
inline GRVRect Grown(GRVRect r, int by) {
  r.top = static_cast<int16_t>(r.top - by);
  r.left = static_cast<int16_t>(r.left - by);
  r.bottom = static_cast<int16_t>(r.bottom + by);
  r.right = static_cast<int16_t>(r.right + by);
  return r;
}

inline GRVRect Moved(GRVRect r, int dv, int dh) {
  r.top = static_cast<int16_t>(r.top + dv);
  r.bottom = static_cast<int16_t>(r.bottom + dv);
  r.left = static_cast<int16_t>(r.left + dh);
  r.right = static_cast<int16_t>(r.right + dh);
  return r;
}

inline GRVRect UnionOf(GRVRect a, const GRVRect& b) {
  a.Union(&b);
  return a;
}

// True when the two share a pixel.
inline bool Overlap(const GRVRect& a, const GRVRect& b) {
  GRVRect common = a;
  common.Intersect(&b);
  return !common.IsEmpty();
}
