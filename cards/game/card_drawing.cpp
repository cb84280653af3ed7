// Single cards into the draw view, and card and run flights.
#include "cards/game/application.h"
#include "cards/game/card_drawing.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_images.h"
#include "cards/game/cards.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kRedealPicture = 800;
constexpr int16_t kRedealPressedPicture = 801;
constexpr double kFrameMs = 16.666666;
constexpr int16_t kVelocityScale = 8;
constexpr int16_t kVelocityLimit = 500;
// Kinds the table gives no length take the shortest throw's.
constexpr int kDefaultFrames = 6;

// Guards the index into gCardRects: FaceIndex is asked for only after this check.
bool validCard(int16_t value, int16_t suit) {
  return value >= kAce && value <= kKing && suit >= 1 && suit <= kNumberOfSuits;
}

// The table's pixels over area copied into the animation buffer.
void refreshFromTable(const GRVRect& area) {
  DrawRequest(gTableBuffers.images.offscreen2, kCopyFromOffscreen1, area, area);
}

// Both axes of one flight.
struct Path {
  float ah, bh, ch, dh, av, bv, cv, dv;
  Path(const GRVRect& from, const GRVRect& to, GRVPoint velocity) {
    GRVPoint start{from.top, from.left};
    GRVPoint end{to.top, to.left};
    SolveParametricCubicSpline(start, end, velocity, &ah, &bh, &ch, &dh, &av, &bv, &cv, &dv);
  }
};

// Runs the frames of a flight, paced by the millisecond clock: each frame
// puts the table back where the flown picture was and draws it at its new
// place. draw(R) draws the picture at R into gTableBuffers.images.offscreen2.
template <class Place, class DrawAt>
void fly(uint32_t duration, GRVRect current, const GRVRect& last, Place place, DrawAt draw) {
  const uint32_t start = GetFrameCounter();
  uint32_t previous = start;
  for (;;) {
    uint32_t now;
    // Spins until the clock changes, so two successive frames never share a time.
    do {
      now = GetFrameCounter();
    } while (now == previous);
    previous = now;
    // Unsigned subtraction stays right when the clock wraps past zero. A duration of 0 makes the
    // first frame the last, before any division.
    const uint32_t elapsed = std::min(now - start, duration);
    const bool done = elapsed >= duration;
    const GRVRect before = current;
    // The last frame lands exactly on the destination.
    current = done ? last : place(static_cast<float>(elapsed) / static_cast<float>(duration));
    // Overlapping places are combined and copied at once, so the window shows no bare table in
    // between.
    if (Overlap(before, current)) {
      GRVRect both = before;
      both.Union(&current);
      refreshFromTable(both);
      draw(current);
      CopyOffscreen2ToWindow(both);
    } else {
      CopyOffscreen1ToWindow(before);
      refreshFromTable(current);
      draw(current);
      CopyOffscreen2ToWindow(current);
    }
    if (done) break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Single cards

void DrawCard(int16_t value, int16_t suit, const GRVRect* r, uint8_t faceUp) {
  if (!faceUp) {
    DrawCardBack(r);
  } else if (validCard(value, suit)) {
    DrawRequest(gTableBuffers.request.drawView, kDrawCardFace, gCardRects[static_cast<size_t>(FaceIndex(value, suit))],
                *r);
  } else {
    // No card (or none this program knows): the table shows through.
    DrawRequest(gTableBuffers.request.drawView, kDrawBackground, *r, *r);
  }
}

void DrawCardBack(const GRVRect* r) {
  DrawRequest(gTableBuffers.request.drawView, kDrawCardBack,
              GRVRect{0, 0, gTableState.cardHeight, gTableState.cardWidth}, *r);
}

void DrawGreyedOutCard(int16_t value, int16_t suit, const GRVRect* r, uint8_t faceUp) {
  if (!faceUp) {
    DrawCardBack(r);
  } else if (value <= 0) {
    DrawRequest(gTableBuffers.request.drawView, kErase, *r, *r);
  } else if (suit > 0 && validCard(value, suit)) {
    // A positive value with an unknown suit draws nothing here, where DrawCard would repaint the
    // background.
    DrawRequest(gTableBuffers.request.drawView, kDrawGreyedCard,
                gCardRects[static_cast<size_t>(FaceIndex(value, suit))], *r);
  }
}

void DrawEmptyPile(const GRVRect* r) {
  // Erased first, since erasing the same area afterwards would wipe out the empty-pile picture.
  DrawRequest(gTableBuffers.request.drawView, kErase, *r, *r);
  DrawRequest(gTableBuffers.request.drawView, kDrawEmptyPile, GRVRect{0, 0, PileOffView::kHeight, PileOffView::kWidth},
              *r);
}

void DrawRedealButton(const GRVRect* r, uint8_t pressed, int16_t redeals) {
  // The draw view moves to offscreen1 even when redeals is 0 and nothing is drawn; any other
  // count, negative included, shows the button.
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  if (redeals == 0) return;
  gTableBuffers.request.pictID = pressed ? kRedealPressedPicture : kRedealPicture;
  DrawRequest(gTableBuffers.request.drawView, kDrawCentredPicture, *r, *r);
}

void DrawPileOfCards(int16_t count, int16_t dy, const GRVRect* r) {
  // The bottom of r is ignored: 4 cards 20 apart and 100 high give 3 * 20 + 100 = 160. The
  // moving-pile image must already hold the cards.
  const int height = (count - 1) * dy + gTableState.cardHeight;
  GRVRect dst = *r;
  dst.bottom = static_cast<int16_t>(r->top + height);
  DrawRequest(gTableBuffers.request.drawView, kDrawMovingPile,
              GRVRect{0, 0, static_cast<int16_t>(height), gTableState.cardWidth}, dst);
}

// ---------------------------------------------------------------------------
// Flight paths

uint32_t FlightDuration(int16_t kind, bool pile) {
  static const int kSingle[11] = {16, 8, 24, 8, 24, 12, 16, 16, kDefaultFrames, 6, 6};
  int frames = kDefaultFrames;
  if (pile) {
    if (kind >= 0 && kind <= 7) frames = kSingle[kind];
  } else if (kind >= 0 && kind <= 10) {
    frames = kSingle[kind];
  }
  // The fraction is cut off: 16 frames give 266 ms and the default 6 give 99.
  return static_cast<uint32_t>(frames * kFrameMs);
}

GRVPoint ScaleFlightVelocity(GRVPoint velocity) {
  // Each axis is limited alone, so a fast velocity can change direction: (70, 10) scales to (560,
  // 80) and becomes (500, 80).
  auto scale = [](int16_t component) {
    return static_cast<int16_t>(std::clamp(component * kVelocityScale, -static_cast<int>(kVelocityLimit),
                                           static_cast<int>(kVelocityLimit)));
  };
  return GRVPoint{scale(velocity.v), scale(velocity.h)};
}

float Cubic(float a, float b, float c, float d, float t) { return t * ((a * t + b) * t + c) + d; }

void SolveParametricCubicSpline(GRVPoint start, GRVPoint end, GRVPoint velocity, float* ah, float* bh, float* ch,
                                float* dh, float* av, float* bv, float* cv, float* dv) {
  // Four conditions fix each cubic: it starts at s with slope w and ends at e with slope 0, so the
  // card comes to rest at its destination. For s 0, e 100 and w 80, a is -120, b is 140, c is 80
  // and d is 0; at t = 1 they sum to 100.
  auto solve = [](float s, float e, float w, float* a, float* b, float* c, float* d) {
    *c = w;
    *d = s;
    *a = (0.0f - *c) - 2.0f * (e - *c - *d);
    *b = ((0.0f - *c) - 3.0f * *a) / 2.0f;
  };
  solve(start.h, end.h, velocity.h, ah, bh, ch, dh);
  solve(start.v, end.v, velocity.v, av, bv, cv, dv);
}

void InterpPileRect(float t, float ah, float bh, float ch, float dh, float av, float bv, float cv, float dv,
                    int16_t height, GRVRect* r) {
  const auto left = static_cast<int>(std::lround(Cubic(ah, bh, ch, dh, t)));
  const auto top = static_cast<int>(std::lround(Cubic(av, bv, cv, dv, t)));
  *r = CardRectAt(top, left, height);
}

void SmartInterpRect(float t, float ah, float bh, float ch, float dh, float av, float bv, float cv, float dv,
                     GRVRect* r) {
  InterpPileRect(t, ah, bh, ch, dh, av, bv, cv, dv, gTableState.cardHeight, r);
}

// ---------------------------------------------------------------------------
// Flights

void FlyOneCard(int16_t value, int16_t suit, const GRVRect* from, const GRVRect* to, GRVPoint velocity,
                int16_t kind) {
  Application().PlayFlyingSound(kind);
  const Path path(*from, *to, ScaleFlightVelocity(velocity));
  auto place = [&path](float t) {
    GRVRect r;
    SmartInterpRect(t, path.ah, path.bh, path.ch, path.dh, path.av, path.bv, path.cv, path.dv, &r);
    return r;
  };
  auto draw = [value, suit](const GRVRect& r) {
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen2;
    DrawCard(value, suit, &r, 1);
  };
  // The start picture is shown before fly begins, and the margin of 2 round it is restored from
  // the table, which fly's card-sized frames would not do.
  const GRVRect first = place(0.0f);
  const GRVRect around = Grown(first, 2);
  refreshFromTable(around);
  draw(first);
  CopyOffscreen2ToWindow(around);
  // Only the corner of to is used; the size comes from CardRectAt.
  fly(FlightDuration(kind, false), first, CardRectAt(to->top, to->left), place, draw);
}

void FlyPile(int16_t count, const int16_t* values, const int16_t* suits, const GRVRect* from, const GRVRect* to,
             GRVPoint velocity, int16_t dy, int16_t kind) {
  Application().PlayFlyingSound(kind);
  // fly repaints rectangles of this height, while DrawPileOfCards works out its own from count and
  // dy. from must therefore be (count - 1) * dy + cardHeight high; if it were shorter, the lowest
  // cards would fall outside the copied area.
  const auto height = static_cast<int16_t>(from->Height());
  gTableBuffers.request.drawView = gTableBuffers.images.movingPileOffView;
  // Entry 0 of values and suits is not read. The pile is composed once here, and each frame then
  // copies it as one picture.
  for (int16_t i = 1; i <= count; ++i) {
    const GRVRect r = CardRectAt((i - 1) * dy, 0);
    DrawCard(values[i], suits[i], &r, 1);
  }
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  const Path path(*from, *to, ScaleFlightVelocity(velocity));
  auto place = [&path, height](float t) {
    GRVRect r;
    InterpPileRect(t, path.ah, path.bh, path.ch, path.dh, path.av, path.bv, path.cv, path.dv, height, &r);
    return r;
  };
  auto draw = [count, dy](const GRVRect& r) {
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen2;
    const GRVRect card = CardRectAt(r.top, r.left);
    DrawPileOfCards(count, dy, &card);
  };
  fly(FlightDuration(kind, true), place(0.0f), CardRectAt(to->top, to->left, height), place, draw);
}
