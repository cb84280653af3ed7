// Piles: layout, squeezing, drawing, hit tests, highlights and shuffling.
#include "cards/game/application.h"
#include "cards/game/piles.h"

#include "cards/framework/grv_services.h"
#include "cards/game/deal.h"
#include "cards/game/card_drawing.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_state.h"

#include <algorithm>
#include <new>

namespace {

constexpr int16_t kShuffleSound = 5000;
constexpr uint32_t kFlipStepMs = 9;

// The draw view's clip, or its whole rectangle while it has none.
void currentClipInto(GRVRegion* region) {
  GRVView* view = gTableBuffers.request.drawView;
  if (!view) {
    region->SetEmpty();
    return;
  }
  if (view->GetMask() && !view->GetMask()->IsEmpty()) {
    region->Set(view->GetMask());
  } else {
    region->Set(&view->bounds);
  }
}

void drawRequest(int16_t mode, const GRVRect& src, const GRVRect& dst) {
  DrawRequest(gTableBuffers.request.drawView, mode, src, dst);
}

}  // namespace

void SetCardShape(GRVRegion* region, const GRVRect& r) {
  GRVRound round{r, gTableState.cardCurve, gTableState.cardCurve};
  region->Set(&round);
}

// ---------------------------------------------------------------------------
// Slots and layout

CCard* CPile::Card(int16_t i) const {
  // Slots run from 1 to capacity; slot 0 of the array stays unused. A slot above count still gives
  // its card, with a place but no value, so callers that mean cards in play must test count
  // themselves.
  if (i < 1 || i > capacity) return nullptr;
  return cards[static_cast<size_t>(i)].get();
}

bool CPile::IsFaceUp(int16_t i) const {
  // The count test is needed because RemoveTopCard leaves the emptied slot marked face up.
  const CCard* card = i <= count ? Card(i) : nullptr;
  return card && card->faceUp;
}

GRVRect CPile::FirstRect() const {
  const CCard* first = Card(1);
  return first ? first->rect : GRVRect{};
}

GRVRect CPile::TopRect() const {
  GRVRect r;
  GetCardRect(count, &r);
  return r;
}

bool CPile::AllocateCards(int16_t wanted, const char* failure) {
  for (auto& card : cards) card.reset();
  capacity = 0;
  wanted = std::clamp<int16_t>(wanted, 0, kMaxCards);
  for (int16_t i = 1; i <= wanted; ++i) {
    auto* card = new (std::nothrow) CCard;
    if (!card) {
      VDebugStr("%s", failure);
      return false;
    }
    cards[static_cast<size_t>(i)].reset(card);
    // Raised card by card, so when memory runs out the pile works with the slots it got, and those
    // up to capacity are never null.
    capacity = i;
  }
  return true;
}

void CPile::IPile(const GRVRect* first, int16_t dx, int16_t dy, int16_t wanted) {
  count = 0;
  preferredHOffset = hOffset = dx;
  preferredVOffset = vOffset = dy;
  // Zero limits mean not set yet: until SetPileBoundaries runs, CheckForAdjustment leaves vOffset
  // alone and brings hOffset to 0.
  maxWidth = 0;
  maxHeight = 0;
  AllocateCards(wanted, "Couldn't allocate Card!");
  for (int16_t i = 1; i <= capacity; ++i) {
    CCard* card = Card(i);
    card->SetCard(0, 0, 0, 0);
    GRVRect place = Moved(*first, (i - 1) * dy, (i - 1) * dx);
    card->SetRect(&place);
  }
  Draw();
}

void CPile::SetPileRects(const GRVRect* first, int16_t dx, int16_t dy, int16_t slots, uint8_t init) {
  if (init) {
    IPile(first, dx, dy, slots);
    return;
  }
  if (gTableState.responseToResize) {
    preferredHOffset = dx;
    preferredVOffset = dy;
  } else {
    // AdjustPileRects passes the current offsets, which may be squeezed. Taking the larger keeps
    // the wish: preferred 18 with 16 passed in stays 18, so the fan can widen again later.
    preferredHOffset = std::max(preferredHOffset, dx);
    preferredVOffset = std::max(preferredVOffset, dy);
  }
  const int16_t last = std::min(slots, capacity);
  for (int16_t i = 1; i <= last; ++i) {
    GRVRect place = Moved(*first, (i - 1) * dy, (i - 1) * dx);
    Card(i)->SetRect(&place);
  }
}

void CPile::SetPileBoundaries(int16_t dx, int16_t dy, int16_t columns, int16_t rows) {
  hOffset = dx;
  vOffset = dy;
  maxWidth = static_cast<int16_t>(gTableState.cardWidth + (columns - 1) * dx);
  // One whole card plus an offset for each further row: card height 96, 13 rows and dy 18 give 96
  // + 12 * 18 = 312.
  maxHeight = static_cast<int16_t>(gTableState.cardHeight + (rows - 1) * dy);
}

uint8_t CPile::CheckForAdjustment() {
  const int n = count;
  bool changed = false;
  if (maxHeight != 0) {
    auto height = [&](int d) { return d * (n - 1) + gTableState.cardHeight; };
    const int16_t old = vOffset;
    int d = vOffset;
    // For a limit of 312 and card height 96, 14 cards need 330 at offset 18, 317 at 17 and 304 at
    // 16, so the offset drops to 16. Back at 13 cards, the branch below widens it to a preferred
    // 18, which needs exactly 312.
    if (height(d) > maxHeight) {
      // Only a fan of two or more cards gets shorter with a smaller offset.
      while (n > 1 && d > 0 && height(d) > maxHeight) --d;
    } else if (height(d) < maxHeight && d < preferredVOffset && height(d + 1) <= maxHeight) {
      while (d + 1 <= preferredVOffset && height(d + 1) <= maxHeight) ++d;
    }
    vOffset = static_cast<int16_t>(d);
    if (vOffset != old) {
      changed = true;
      AdjustPileRects();
    }
  }
  const int16_t oldH = hOffset;
  // The horizontal offset is worked out from 0 each time: the largest step, up to the preferred
  // one, with which the fan fits maxWidth.
  int d = 0;
  while (d + 1 <= preferredHOffset && (d + 1) * (n - 1) + gTableState.cardWidth <= maxWidth) ++d;
  hOffset = static_cast<int16_t>(d);
  if (hOffset != oldH) {
    changed = true;
    AdjustPileRects();
  }
  return changed ? 1 : 0;
}

void CPile::AdjustPileRects() {
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  // Erase works from the cards' present places, so it must come before SetPileRects moves them.
  Erase();
  // Kept so that the window copy covers the old extent as well as the new; a fan that got shorter
  // would otherwise leave its old end on screen.
  const GRVRect oldTop = TopRect();
  const GRVRect first = FirstRect();
  SetPileRects(&first, hOffset, vOffset, capacity, 0);
  Draw();
  CopyOffscreen1ToWindow(UnionOf(UnionOf(first, oldTop), TopRect()));
}

// ---------------------------------------------------------------------------
// Drawing

void CPile::Draw() {
  if (count == 0) {
    const GRVRect first = FirstRect();
    DrawEmptyPile(&first);
    return;
  }
  for (int16_t i = 1; i <= count; ++i) Card(i)->Draw();
}

void CPile::DrawShowing(int16_t shown) {
  const int16_t all = count;
  // Draw goes by count, so count is lowered for that one call and then put back. shown is held
  // between 0 and the real count; 0 draws the empty place.
  count = std::clamp<int16_t>(shown, 0, all);
  Draw();
  count = all;
}

void CPile::DrawTopCard() {
  if (count == 0) {
    Draw();
  } else {
    Card(count)->Draw();
  }
}

void CPile::Erase() {
  GRVRect area = UnionOf(FirstRect(), TopRect());
  GRVRect limit;
  GetMaxPileRect(&limit);
  area.Intersect(&limit);
  if (!area.IsEmpty()) drawRequest(kErase, area, area);
}

void CPile::GetPileRect(GRVRect* r) const { *r = UnionOf(FirstRect(), TopRect()); }

void CPile::GetMaxPileRect(GRVRect* r) const {
  const GRVRect first = FirstRect();
  *r = GRVRect{first.top, first.left, static_cast<int16_t>(first.top + maxHeight),
               static_cast<int16_t>(first.left + maxWidth)};
}

void CPile::GetCardRect(int16_t card, GRVRect* r) const {
  // On a negative index or a pile with no slots, *r stays as the caller left it. Index 0, the
  // empty pile's place, is clamped to slot 1, so TopRect works at count 0.
  if (card < 0) {
    VDebugStr("GetCardRect: card index is %d", card);
    return;
  }
  if (capacity == 0) return;
  // Beyond the last slot (the landing place of a full pile) the last slot.
  const CCard* slot = Card(std::clamp<int16_t>(card, 1, capacity));
  *r = slot->rect;
}

void CPile::CopyFromOffscreen1() {
  GRVRect r;
  GetPileRect(&r);
  CopyOffscreen1ToWindow(r);
}

void CPile::CopyFromOffscreen2() {
  GRVRect r;
  GetPileRect(&r);
  CopyOffscreen2ToWindow(r);
}

void CPile::CopyCardFromOffscreen1(int16_t card) {
  GRVRect r;
  GetCardRect(card, &r);
  CopyOffscreen1ToWindow(r);
}

void CPile::CopyCardFromOffscreen2(int16_t card) {
  GRVRect r;
  GetCardRect(card, &r);
  CopyOffscreen2ToWindow(r);
}

// ---------------------------------------------------------------------------
// Highlights

void CPile::Hilite() {
  if (count > 0) {
    SetCardShape(&scratch, TopRect());
  } else {
    GRVRect place = FirstRect();
    place.top = static_cast<int16_t>(place.top + 3);
    place.left = static_cast<int16_t>(place.left + 3);
    place.bottom = static_cast<int16_t>(place.bottom - 4);
    place.right = static_cast<int16_t>(place.right - 4);
    scratch.Set(&place);
  }
  // The request keeps this pointer after the call, so it points at the member region and not at a
  // local.
  gTableBuffers.request.blendHiliteRgn = &scratch;
  drawRequest(kPaintBlendRgn, scratch.bounds, scratch.bounds);
}

void CPile::Unhilite() { Draw(); }

bool CPile::PushVisibleStripClip(int16_t card) {
  // False means nothing was pushed, and callers pop the mask only on true. The top card is not
  // covered and needs no clip.
  if (card < 1 || card >= count || !gTableBuffers.request.drawView) return false;
  GRVRegion above;
  SetCardShape(&above, Card(static_cast<int16_t>(card + 1))->rect);
  // Starting from the clip in force keeps any outer limit; taking out the next card's shape leaves
  // the strip of this card that shows.
  currentClipInto(&scratch);
  scratch.Subtract(&above);
  gTableBuffers.request.drawView->PushMask(&scratch);
  return true;
}

void CPile::HiliteCard(int16_t card, int16_t kind) {
  const int16_t style = kind == kHiliteToEmpty ? kHiliteBand0 : kHiliteBand1;
  const bool pushed = PushVisibleStripClip(card);
  if (card < 1 && count == 0) {
    // An empty place keeps showing the table or its outline, tinted as a
    // card's face is in that style: painted over, it would hide them.
    SetCardShape(&scratch, FirstRect());
    gTableBuffers.request.blendHiliteRgn = &scratch;
    gTableBuffers.request.hiliteMode = style;
    drawRequest(kTintBlendRgn, scratch.bounds, scratch.bounds);
  } else if (card < 1) {
    Hilite();
  } else if (CCard* slot = Card(card)) {
    slot->Hilite(style);
  }
  if (pushed) gTableBuffers.request.drawView->PopMask();
}

void CPile::UnhiliteCard(int16_t card) {
  // Without the clip, redrawing a covered card would paint over the card lying on it.
  const bool pushed = PushVisibleStripClip(card);
  if (card < 1) {
    Draw();
  } else if (CCard* slot = Card(card)) {
    slot->Draw();
  }
  if (pushed) gTableBuffers.request.drawView->PopMask();
}

void CPile::GetCardHiliteRgn(int16_t card, GRVRegion* out) {
  auto grown = [this](int16_t i) {
    GRVRect r;
    GetCardRect(i, &r);
    r.bottom = static_cast<int16_t>(r.bottom + 1);
    r.right = static_cast<int16_t>(r.right + 1);
    return r;
  };
  SetCardShape(out, grown(card));
  if (card >= 1 && card < count) {
    GRVRegion above;
    SetCardShape(&above, grown(static_cast<int16_t>(card + 1)));
    out->Subtract(&above);
  }
}

int16_t CPile::TrackMouse(int16_t card) {
  SetClosedHandCursor();
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  HiliteCard(card, kHiliteToFoundation);
  CopyFromOffscreen1();
  // The highlight is taken off again at once in the buffer; both states are copied to the window,
  // so the press shows as a flash.
  UnhiliteCard(card);
  CopyFromOffscreen1();
  return 1;
}

// ---------------------------------------------------------------------------
// Cards

void CPile::AddNewCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw) {
  if (count >= capacity) {
    VDebugStr("AddNewCard: the pile is full (%d cards)", capacity);
    return;
  }
  ++count;
  Card(count)->SetCard(value, suit, faceUp, draw);
}

void CPile::RemoveTopCard(int16_t* value, int16_t* suit, uint8_t redrawTop, uint8_t eraseCard) {
  if (count < 1) {
    *value = 0;
    *suit = 0;
    return;
  }
  CCard* top = Card(count);
  *value = top->value;
  *suit = top->suit;
  // The slot is cleared only after value and suit are read. count drops next, and before
  // DrawTopCard, which draws whatever is then on top.
  top->SetCard(0, 0, 1, eraseCard);
  --count;
  if (redrawTop) DrawTopCard();
}

int16_t CPile::PtInPile(GRVPoint p) const {
  // From the top down, because cards overlap and the uppermost one under the point counts. The
  // result is a card number, 0 for an empty pile's place or -1 for a miss.
  for (int16_t i = count; i >= 1; --i) {
    if (Card(i)->PtInMe(p)) return i;
  }
  if (count == 0 && capacity > 0 && Card(1)->PtInMe(p)) return 0;
  return -1;
}

PileHit CPile::RectInPile(const GRVRect* r) const {
  PileHit hit;
  if (count > 0) {
    hit.card = count;
    // Only the top card is measured. card is set even when the area comes out 0, so a hit has to
    // be judged by area.
    hit.area = Card(count)->RectInMe(r);
  } else if (capacity > 0) {
    const int16_t area = Card(1)->RectInMe(r);
    if (area > 0) hit = PileHit{area, 0};
  }
  return hit;
}

void CPile::GetCardInfo(int16_t card, int16_t* value, int16_t* suit) const {
  if (card >= 1 && card <= count) {
    *value = Card(card)->value;
    *suit = Card(card)->suit;
  } else {
    *value = 0;
    *suit = 0;
  }
}

void CPile::Shuffle() {
  Application().PlaySound(kShuffleSound);
  const int16_t n = count;
  ShuffleCards(
      n, [](int m) { return static_cast<int>(GetRandom(static_cast<uint16_t>(m))); },
      [this, n](int i, int j) {
        if (j < 1 || j > n) {
          VDebugStr("Hey... There was a problem while shuffling the deck.");
          return;
        }
        CCard* a = Card(static_cast<int16_t>(i));
        CCard* b = Card(static_cast<int16_t>(j));
        // Only value and suit change places; each slot keeps its rectangle and face, so the layout
        // needs no update.
        std::swap(a->value, b->value);
        std::swap(a->suit, b->suit);
      });
}

void CPile::FlipTopCard() {
  if (count < 1) return;
  // Face and place are saved first, because RemoveTopCard resets the slot and marks it face up.
  const uint8_t wasFaceUp = Card(count)->faceUp;
  const GRVRect place = Card(count)->rect;
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  int16_t value = 0;
  int16_t suit = 0;
  // Takes the card out of offscreen1, which then shows the table beneath it; each animation step
  // starts from that picture.
  RemoveTopCard(&value, &suit, 1, 1);
  if (IsOn(PlayerFields().flyingCardsOn)) {
    // Insets of each step from both edges; the card narrows by 27 pixels a
    // side, then widens back showing its other side. Each step is composed
    // in the work image over the table without the card; the table buffer
    // is left as it is.
    static const int kInsets[12] = {2, 4, 8, 12, 18, 27, 27, 18, 12, 8, 4, 2};
    for (int step = 0; step < 12; ++step) {
      const uint32_t start = GetFrameCounter();
      DrawRequest(gTableBuffers.images.offscreen2, kCopyFromOffscreen1, place, place);
      GRVRect narrowed = place;
      narrowed.left = static_cast<int16_t>(place.left + kInsets[step]);
      narrowed.right = static_cast<int16_t>(place.right - kInsets[step]);
      // Steps 0 to 5 narrow the old side and 6 to 11 widen the other. A card 71 wide is 71 - 54 =
      // 17 at its narrowest.
      const uint8_t face = step < 6 ? wasFaceUp : static_cast<uint8_t>(!wasFaceUp);
      gTableBuffers.request.drawView = gTableBuffers.images.offscreen2;
      if (!narrowed.IsEmpty()) DrawCard(value, suit, &narrowed, face);
      CopyOffscreen2ToWindow(place);
      // The unsigned subtraction stays right when the counter wraps: start 0xFFFFFFFE and a count
      // of 3 give 5.
      while (GetFrameCounter() - start < kFlipStepMs) {
      }
    }
    // AddNewCard draws the turned card next, so the request has to aim at the table buffer again.
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  }
  AddNewCard(value, suit, static_cast<uint8_t>(!wasFaceUp), 1);
  CopyOffscreen1ToWindow(place);
}
