// Stacks, decks and foundations.
#include "cards/game/stacks.h"

#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_state.h"

namespace {

// Lays out and paints squared piles, of which only the top card shows. A stack's Draw paints
// nothing itself: it names the stack in the shared request and draws the draw view, whose
// kDrawStack mode calls back DrawStackInto with the view to paint on. The picture is built from
// the rectangles that PlaceCards gave the card slots, so these must be set before a draw. The
// derived classes differ mainly in what an empty place shows.
constexpr int16_t kLeftEdgePattern = 5000;
constexpr int16_t kBottomEdgePattern = 5001;
constexpr int16_t kRedeals = 10;

void eraseInto(GRVView* view, const GRVRect& area) { DrawRequest(view, kErase, area, area); }

// The edge patterns are pictures of the data folder; read once.
GRVPattern& edgePattern(int16_t id) {
  // The flag is set before the two loads, so they are tried once, whatever comes of them.
  static GRVPattern left;
  static GRVPattern bottom;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    left.Load(kLeftEdgePattern);
    bottom.Load(kBottomEdgePattern);
  }
  return id == kLeftEdgePattern ? left : bottom;
}

void line(GRVView* view, int x0, int y0, int x1, int y1) {
  // GRVPoint takes the vertical coordinate first, so each x, y pair is swapped here.
  GRVLine l{GRVPoint{static_cast<int16_t>(y0), static_cast<int16_t>(x0)},
            GRVPoint{static_cast<int16_t>(y1), static_cast<int16_t>(x1)}};
  view->Draw(&l);
}

}  // namespace

// ---------------------------------------------------------------------------
// CStack

void CStack::PlaceCards(const GRVRect* first) {
  for (int16_t i = 1; i <= capacity; ++i) {
    CCard* card = Card(i);
    if (!card) {
      VDebugStr("Couldn't create cards!");
      return;
    }
    GRVRect place = *first;
    // Integer division lifts the stack one pixel for every five cards: slots 1 to 4 stay on the
    // first rectangle, slot 5 moves by 1, and slot 52 by 10, so a top of 100 becomes 90.
    const int16_t step = static_cast<int16_t>(i / 5);
    place.top = static_cast<int16_t>(place.top - step);
    place.bottom = static_cast<int16_t>(place.bottom - step);
    place.left = static_cast<int16_t>(place.left + step);
    place.right = static_cast<int16_t>(place.right + step);
    card->SetRect(&place);
  }
}

// The offsets are only stored, since PlaceCards spaces the slots by its own rule. The slots are
// blanked and placed before Draw, which reads their rectangles; when the allocation fails, none of
// this happens.
void CStack::IPile(const GRVRect* first, int16_t dx, int16_t dy, int16_t wanted) {
  count = 0;
  preferredHOffset = hOffset = dx;
  preferredVOffset = vOffset = dy;
  if (!AllocateCards(wanted, "Couldn't allocate CCard!")) return;
  for (int16_t i = 1; i <= capacity; ++i) Card(i)->SetCard(0, 0, 0, 0);
  PlaceCards(first);
  Draw();
}

void CStack::SetPileRects(const GRVRect* first, int16_t dx, int16_t dy, int16_t slots, uint8_t init) {
  if (init) {
    IPile(first, dx, dy, slots);
    return;
  }
  // Without init the cards and the count stay, slots is ignored, and the caller has to redraw.
  preferredHOffset = dx;
  preferredVOffset = dy;
  PlaceCards(first);
}

void CStack::Draw() {
  if (!gTableBuffers.request.drawView) return;
  // The request names this stack only while it is carried out, so that no
  // later request can reach a stack that is gone.
  gTableBuffers.request.theStack = this;
  gTableBuffers.request.drawingMode = kDrawStack;
  gTableBuffers.request.drawView->Draw();
  gTableBuffers.request.theStack = nullptr;
}

void CStack::DrawTopCard() { CPile::DrawTopCard(); }

void CStack::GetPileRect(GRVRect* r) const {
  *r = FirstRect();
  // The slots move steadily in one direction, so the first and last rectangles together enclose
  // all those between.
  if (capacity > 0) r->Union(&Card(capacity)->rect);
}

void CStack::CopyCardFromOffscreen1(int16_t) { CopyFromOffscreen1(); }
void CStack::CopyCardFromOffscreen2(int16_t) { CopyFromOffscreen2(); }

void CStack::HiliteCard(int16_t card, int16_t kind) {
  if (card == count) CPile::HiliteCard(card, kind);
}

void CStack::UnhiliteCard(int16_t card) {
  if (card == count) CPile::UnhiliteCard(card);
}

void CStack::GetCardHiliteRgn(int16_t card, GRVRegion* out) {
  // An empty stack has count 0, which card 0 would match, hence the second test.
  if (card != count || count < 1) {
    out->SetEmpty();
    return;
  }
  SetCardShape(out, TopRect());
}

void CStack::AddNewCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw) {
  // CPile is told not to draw, because a new count can change the edges and layer lines too; Draw
  // repaints the whole stack.
  CPile::AddNewCard(value, suit, faceUp, 0);
  if (draw) Draw();
}

void CStack::RemoveTopCard(int16_t* value, int16_t* suit, uint8_t redraw, uint8_t) {
  CPile::RemoveTopCard(value, suit, 0, 0);
  if (redraw) Draw();
}

// Three answers: the top card's number, 0 for the place of an empty stack, and -1 for a miss.
int16_t CStack::PtInPile(GRVPoint p) const {
  if (count > 0) return Card(count)->PtInMe(p) ? count : -1;
  if (capacity > 0 && Card(1)->PtInMe(p)) return 0;
  return -1;
}

void CStack::DrawStackInto(KVLOffscreen* view, uint8_t outline) {
  const GRVRect bottom = FirstRect();
  const GRVRect top = TopRect();
  GRVView* const savedView = gTableBuffers.request.drawView;
  // Cards and piles draw into the request's draw view, so it is pointed at view meanwhile; both
  // ways out put the old one back.
  gTableBuffers.request.drawView = view;
  if (count == 0) {
    GRVRect area = top;
    area.Union(&bottom);
    eraseInto(view, Grown(area, 2));
    // The call names CPile because CStack's own Draw would make another kDrawStack request and
    // come back here without end.
    if (outline) CPile::Draw();
    gTableBuffers.request.drawView = savedView;
    return;
  }
  GRVRect last = bottom;
  if (capacity > 0) last = Card(capacity)->rect;
  GRVRect whole = bottom;
  whole.Union(&last);
  // The erased area reaches up to the last slot, not just the present top card, so a stack that
  // has shrunk leaves none of its old picture above.
  eraseInto(view, whole);

  const GRVRect& T = top;
  const GRVRect& B = bottom;
  GRVPolygon leftEdge;
  leftEdge.Add(T.left, static_cast<int16_t>(T.top + 2));
  leftEdge.Add(B.left, static_cast<int16_t>(B.top + 3));
  leftEdge.Add(B.left, static_cast<int16_t>(B.bottom - 3));
  leftEdge.Add(T.left, static_cast<int16_t>(T.bottom - 3));
  leftEdge.Add(T.left, static_cast<int16_t>(T.top + 2));
  view->SetPattern(&edgePattern(kLeftEdgePattern));
  view->Paint(&leftEdge);
  GRVPolygon bottomEdge;
  bottomEdge.Add(T.left, T.bottom);
  bottomEdge.Add(B.left, B.bottom);
  bottomEdge.Add(static_cast<int16_t>(B.right - 2), B.bottom);
  bottomEdge.Add(static_cast<int16_t>(T.right - 2), T.bottom);
  bottomEdge.Add(T.left, T.bottom);
  view->SetPattern(&edgePattern(kBottomEdgePattern));
  view->Paint(&bottomEdge);

  // Slots 1 to 4 share one place, so layer lines begin with the fifth card.
  if (count > 4) {
    const GRVColor* colours[] = {&gMyGrayColor, &gMyBlackColor, &gMyGrayColor, &gMyBlackColor, &gMyGrayColor};
    const int lines[5][4] = {
        {B.left, B.bottom - 3, T.left - 1, T.bottom - 2}, {B.left + 1, B.bottom - 3, T.left, T.bottom - 2},
        {B.left + 1, B.bottom - 2, T.left, T.bottom - 1}, {B.left + 2, B.bottom - 2, T.left + 1, T.bottom - 1},
        {B.left + 2, B.bottom - 1, T.left + 1, T.bottom},
    };
    // The lines run from the bottom card's lower left corner to the top card's, each starting one
    // pixel further right or down than the one before.
    for (int i = 0; i < 5; ++i) {
      view->SetForeColor(colours[i]);
      line(view, lines[i][0], lines[i][1], lines[i][2], lines[i][3]);
    }
    view->SetForeColor(&gMyBlackColor);
  }
  GRVPattern black;
  black.SetBlack();
  view->SetPattern(&black);
  const CCard* topCard = Card(count);
  DrawCard(topCard->value, topCard->suit, &T, topCard->faceUp);
  gTableBuffers.request.drawView = savedView;
}

// ---------------------------------------------------------------------------
// Decks and foundations

void CDeck::Draw() {
  // An empty deck skips CStack::Draw, which would add the empty-pile outline, and erases its
  // full-height area directly.
  if (count == 0) {
    GRVRect r;
    GetPileRect(&r);
    if (gTableBuffers.request.drawView) eraseInto(gTableBuffers.request.drawView, Grown(r, 2));
    return;
  }
  CStack::Draw();
}

void CDeckWithRedeal::Draw() {
  CStack::Draw();
  // The button comes after CStack::Draw, which erases the place it stands on.
  if (count == 0 && gTableState.gameStarted) {
    const GRVRect first = FirstRect();
    DrawRedealButton(&first, 0, kRedeals);
  }
}

void CDeckWithRedeal::DrawTopCard() {
  if (count > 0) {
    CStack::DrawTopCard();
  } else {
    Draw();
  }
}

void CDeckWithRedeal::Hilite() {
  if (count > 0) {
    CPile::Hilite();
    return;
  }
  const GRVRect first = FirstRect();
  DrawRedealButton(&first, 1, kRedeals);
}

void CDeckWithRedeal::Unhilite() {
  if (count > 0) {
    CPile::Unhilite();
    return;
  }
  const GRVRect first = FirstRect();
  DrawRedealButton(&first, 0, kRedeals);
}

void CFoundation::Draw() {
  CStack::Draw();
  // A start value of 0 means no start card, and only the empty place is drawn.
  if (count == 0 && startCard.value != 0) {
    const GRVRect first = FirstRect();
    DrawGreyedOutCard(startCard.value, startCard.suit, &first, 1);
  }
}

void CFoundation::GetCardInfo(int16_t card, int16_t* value, int16_t* suit) const {
  // PtInPile answers 0 for an empty foundation, so that number is dealt with here and not passed
  // to CPile.
  if (card == 0) {
    *value = 0;
    *suit = startCard.suit;
    return;
  }
  CPile::GetCardInfo(card, value, suit);
}
