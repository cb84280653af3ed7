// Dragging cards: the start, the picture following the pointer with the
// highlight of a valid destination, the release, and throws.
#include "cards/game/card_dragging.h"

#include "cards/framework/grv_services.h"
#include "cards/game/app_hooks.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/dialogs.h"
#include "cards/game/piles.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int16_t gStartPile = 0;
int16_t gStartCard = 0;
int16_t gStartValue = 0;
int16_t gStartSuit = 0;
GRVRect gStartRect;
uint32_t gClickDownTime = 0;
std::array<GRVPoint, kDragSamples> gLocArray{};
std::array<uint32_t, kDragSamples> gTimeArray{};
int16_t gLastIndex = 0;
int16_t gNumValidEntries = 1;
uint32_t gLastTicks = 0;
GRVPoint gOldMouse;
GRVPoint gTheMouse;
int16_t gXOffset = 0;
int16_t gYOffset = 0;
GRVRect gNewRect;
GRVRect gTempRect;
GRVRect gLastRect;
uint8_t gChosen = 0;
uint8_t gChoseChange = 0;
int16_t gLastPile = 0;
int16_t gLastCardNumber = 0;
GRVPoint gCardDragVelocity;
int32_t gVertOffset = 0;
int32_t gNumCardsToMove = 0;
std::array<int16_t, 53> gCardValues{};
std::array<int16_t, 53> gCardSuits{};

namespace {

constexpr int16_t kMovedSound = 5001;
constexpr int16_t kReturnedSound = 5002;
constexpr int16_t kTooManyCardsError = 4;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
// About 120 degrees: a destination further off the throw is never taken.
constexpr float kWidestThrowAngle = 2.0923007049f;

GRVPoint pointer() { return GRVPoint{gGRVMouseY, gGRVMouseX}; }

int16_t clamp16(int32_t n) { return static_cast<int16_t>(std::clamp<int32_t>(n, INT16_MIN, INT16_MAX)); }

// What every drag starts with: the pressed card, the clock, no
// destination, and the ring filled with the pointer's position.
void beginDrag(CGame& game, int16_t pile, int16_t card, int32_t mode) {
  gMouseTrackingMode = mode;
  gKindOfMove = kReturnCard;
  gStartPile = pile;
  gStartCard = card;
  gStartValue = gStartSuit = 0;
  gStartRect = GRVRect{};
  if (const CPile* pressed = game.GetPile(pile)) {
    pressed->GetCardInfo(card, &gStartValue, &gStartSuit);
    pressed->GetCardRect(card, &gStartRect);
  }
  gClickDownTime = GetFrameCounter();
  gNotEnoughEmptySpacesFlag = 0;
  SetClosedHandCursor();
  gLastPile = pile;
  gLastCardNumber = 0;
  gChosen = 0;
  gChoseChange = 0;
  gTheMouse = pointer();
  gOldMouse = gTheMouse;
  gLocArray.fill(gTheMouse);
  gTimeArray.fill(0);
  gNumValidEntries = 1;
  gLastIndex = 0;
  gLastTicks = 0;
}

void rememberOffsets(const GRVRect& picture) {
  gXOffset = static_cast<int16_t>(picture.left - gTheMouse.h);
  gYOffset = static_cast<int16_t>(picture.top - gTheMouse.v);
}

void sample(GRVPoint where) {
  const uint32_t now = GetFrameCounter();
  if (now == gLastTicks) {
    gLocArray[static_cast<size_t>(gLastIndex)] = where;
    return;
  }
  gLastIndex = static_cast<int16_t>((gLastIndex + 1) % kDragSamples);
  gLocArray[static_cast<size_t>(gLastIndex)] = where;
  gTimeArray[static_cast<size_t>(gLastIndex)] = now;
  gLastTicks = now;
  if (gNumValidEntries < kDragSamples) ++gNumValidEntries;
}

// The highlighted card of a pile, as an area to repaint.
GRVRect hiliteArea(CGame& game, int16_t pile, int16_t card) {
  GRVRect r;
  if (const CPile* p = game.GetPile(pile)) p->GetCardRect(card, &r);
  return Grown(r, 1);
}

void unhilite(CGame& game, GRVRect* repaint, bool* any) {
  if (!gChosen) return;
  if (CPile* p = game.GetPile(gLastPile)) {
    gDrawView = gOffscreen1;
    p->UnhiliteCard(gLastCardNumber);
  }
  const GRVRect area = hiliteArea(game, gLastPile, gLastCardNumber);
  *repaint = *any ? UnionOf(*repaint, area) : area;
  *any = true;
  gChosen = 0;
  gChoseChange = 1;
  gLastPile = gStartPile;
  gLastCardNumber = 0;
}

// The destination under the picture highlighted when the drop is valid.
void followDestination(CGame& game, GRVRect* repaint, bool* any) {
  int16_t pile = -1;
  int16_t card = -1;
  game.WhereIsRect(&gNewRect, &pile, &card);
  if (pile >= 1 && game.ValidMove(gStartPile, gStartCard, pile, card)) {
    if (gChosen && pile == gLastPile && card == gLastCardNumber) return;
    unhilite(game, repaint, any);
    if (CPile* p = game.GetPile(pile)) {
      gDrawView = gOffscreen1;
      p->HiliteCard(card, 0);
    }
    gChosen = 1;
    gChoseChange = 1;
    gLastPile = pile;
    gLastCardNumber = card;
    const GRVRect area = hiliteArea(game, pile, card);
    *repaint = *any ? UnionOf(*repaint, area) : area;
    *any = true;
  } else {
    unhilite(game, repaint, any);
  }
}

// The dragged picture at gNewRect in the work image.
void drawPicture(bool run) {
  if (run) {
    DrawRequest(gOffscreen2, kDrawMovingPile,
                GRVRect{0, 0, static_cast<int16_t>(gNewRect.Height()), gCardWidth}, gNewRect);
  } else {
    gDrawView = gOffscreen2;
    DrawCard(gStartValue, gStartSuit, &gNewRect, 1);
  }
  gDrawView = gOffscreen1;
}

void followPointer(CGame& game, bool run) {
  gOldMouse = gTheMouse;
  gTheMouse = pointer();
  sample(gTheMouse);

  // The picture (for a run, its top card) stays inside the window.
  const int height = run ? gCardHeight + (gNumCardsToMove - 1) * gVertOffset : gCardHeight;
  gTheMouse.h = static_cast<int16_t>(std::clamp<int>(gTheMouse.h, -gXOffset, gWindowWidth - gCardWidth - gXOffset));
  gTheMouse.v =
      static_cast<int16_t>(std::clamp<int>(gTheMouse.v, -gYOffset, gWindowHeight - gCardHeight - gYOffset));
  gNewRect = CardRectAt(gTheMouse.v + gYOffset, gTheMouse.h + gXOffset, height);

  GRVRect repaint;
  bool any = false;
  followDestination(game, &repaint, &any);

  if (gNewRect == gTempRect) {
    if (any) CopyOffscreen1ToWindow(repaint);
    gChoseChange = 0;
    return;
  }
  if (Overlap(gNewRect, gTempRect)) {
    GRVRect area = UnionOf(gNewRect, gTempRect);
    if (any) area.Union(&repaint);
    DrawRequest(gOffscreen2, kCopyFromOffscreen1, area, area);
    drawPicture(run);
    CopyOffscreen2ToWindow(area);
  } else {
    CopyOffscreen1ToWindow(any ? UnionOf(gTempRect, repaint) : gTempRect);
    DrawRequest(gOffscreen2, kCopyFromOffscreen1, gNewRect, gNewRect);
    drawPicture(run);
    CopyOffscreen2ToWindow(gNewRect);
  }
  gTempRect = gNewRect;
  gChoseChange = 0;
}

// Drop, throw or return: the move kind and its velocity.
void decideRelease(CGame& game) {
  gLastRect = gNewRect;
  gKindOfMove = gChosen ? kDropMove : kReturnCard;
  const GRVPoint vector = ThrowVector();
  if (gThrowsAllowed && !gChosen) {
    DoWackyMove(game, gStartPile, gStartCard, gNewRect, &gLastPile, &gLastCardNumber, &gChosen, vector);
    if (gChosen) gKindOfMove = kThrowMove;
  }
  if (gKindOfMove == kDropMove) {
    gCardDragVelocity = GRVPoint{static_cast<int16_t>(vector.v / 4), static_cast<int16_t>(vector.h / 4)};
  } else {
    gCardDragVelocity = vector;
  }
  SetOpenHandCursor();
}

// After the move: its sound, or a click's move to the best destination.
void afterMove(CGame& game) {
  if (gKindOfMove != kReturnCard) {
    PlayTableSound(kMovedSound);
    return;
  }
  const bool near = DistanceMoved(gStartRect, gLastRect) < kClickDistance;
  if (near) {
    if (GetFrameCounter() - gClickDownTime <= kClickMilliseconds && game.DoubleClick(gStartPile, gStartCard)) {
      gKindOfMove = kDoubleClickMove;
      PlayTableSound(kMovedSound);
    }
  } else {
    PlayTableSound(kReturnedSound);
  }
}

}  // namespace

GRVPoint ThrowVector() {
  const int valid = std::clamp<int>(gNumValidEntries, 1, kDragSamples);
  int slot = ((gLastIndex - valid + 11) % kDragSamples + kDragSamples) % kDragSamples;
  int32_t dv = 0;
  int32_t dh = 0;
  while (slot != gLastIndex) {
    const int next = (slot + 1) % kDragSamples;
    dv += gLocArray[static_cast<size_t>(next)].v - gLocArray[static_cast<size_t>(slot)].v;
    dh += gLocArray[static_cast<size_t>(next)].h - gLocArray[static_cast<size_t>(slot)].h;
    slot = next;
  }
  return GRVPoint{clamp16(dv), clamp16(dh)};
}

void DoWackyMove(CGame& game, int16_t fromPile, int16_t fromCard, const GRVRect& rect, int16_t* pile,
                 int16_t* card, uint8_t* chosen, GRVPoint velocity) {
  *chosen = 0;
  if (std::abs(velocity.h) + std::abs(velocity.v) <= kShortestThrow) return;
  int16_t preferred = 0;
  int16_t preferredCard = 0;
  if (!game.FindValidMove(fromPile, fromCard, &preferred, &preferredCard)) preferred = 0;
  const float throwAngle = std::atan2(static_cast<float>(velocity.h), static_cast<float>(-velocity.v));
  float best = kPi;
  for (int16_t p = 1; p <= game.GetNumberOfPiles(); ++p) {
    if (p == fromPile) continue;
    const int16_t count = game.CardCount(p);
    if (!game.ValidMove(fromPile, fromCard, p, count)) continue;
    GRVRect top;
    game.GetPile(p)->GetCardRect(count, &top);
    const float angle =
        std::atan2(static_cast<float>(top.left - rect.left), static_cast<float>(rect.top - top.top));
    float difference = std::fabs(angle - throwAngle);
    if (difference > kPi) difference = std::fabs(kTwoPi - difference);
    // Foundations and the best destination are favoured among the
    // destinations within the widest angle; one further off is never taken,
    // favoured or not.
    const bool withinReach = difference < kWidestThrowAngle;
    if (game.IsFoundation(p) || p == preferred) difference /= 2.0f;
    if (difference < best && withinReach) {
      *chosen = 1;
      best = difference;
      *pile = p;
      *card = static_cast<int16_t>(count + 1);
    }
  }
}

int16_t CGame::TrackCardDrag(int16_t pile, int16_t card, int16_t*) {
  beginDrag(*this, pile, card, kTrackingOneCard);
  CPile* source = GetPile(pile);
  gNewRect = gStartRect;
  gTempRect = Grown(gStartRect, 2);
  rememberOffsets(gStartRect);
  if (!source || source->count < 1) return 1;
  // The table image shows the pile without the card; the pile keeps it.
  const uint8_t face = source->IsFaceUp(source->count);
  int16_t value = 0;
  int16_t suit = 0;
  gDrawView = gOffscreen1;
  source->RemoveTopCard(&value, &suit, 1, 1);
  source->AddNewCard(value, suit, face, 0);
  DrawRequest(gOffscreen2, kCopyFromOffscreen1, gStartRect, gStartRect);
  return 1;
}

int16_t CGame::TrackMultiCardDrag(int16_t pile, int16_t card, int16_t*) {
  beginDrag(*this, pile, card, kTrackingSeveralCards);
  CPile* source = GetPile(pile);
  gNumCardsToMove = 0;
  gVertOffset = 0;
  gNewRect = gStartRect;
  if (source && card >= 1 && card <= source->count) {
    gVertOffset = source->GetVerticalOffset();
    gNumCardsToMove = source->count - card + 1;
    gNewRect = RunRect(pile, card);
    gDrawView = gOffscreen1;
    for (int32_t i = gNumCardsToMove; i >= 1; --i) {
      source->RemoveTopCard(&gCardValues[static_cast<size_t>(i)], &gCardSuits[static_cast<size_t>(i)], 1, 1);
    }
    gDrawView = gMovingPileOffView;
    for (int32_t i = 1; i <= gNumCardsToMove; ++i) {
      const GRVRect r = CardRectAt(static_cast<int>((i - 1) * gVertOffset), 0, gCardHeight);
      DrawCard(gCardValues[static_cast<size_t>(i)], gCardSuits[static_cast<size_t>(i)], &r, 1);
    }
    for (int32_t i = 1; i <= gNumCardsToMove; ++i) {
      source->AddNewCard(gCardValues[static_cast<size_t>(i)], gCardSuits[static_cast<size_t>(i)], 1, 0);
    }
    gDrawView = gOffscreen1;
  }
  gTempRect = gNewRect;
  rememberOffsets(gNewRect);
  DrawRequest(gOffscreen2, kCopyFromOffscreen1, gNewRect, gNewRect);
  return 1;
}

void CGame::MouseMovedColorDragGraphics() { followPointer(*this, false); }
void CGame::MouseMovedColorMultiDragGraphics() { followPointer(*this, true); }

void CGame::FinishColorDragGraphics() {
  decideRelease(*this);
  MoveCard(gCardDragVelocity, &gLastRect, gStartPile, gStartCard, gLastPile, 0, gKindOfMove);
  afterMove(*this);
  gMouseTrackingMode = kTrackingNothing;
}

void CGame::FinishColorMultiDragGraphics() {
  decideRelease(*this);
  MoveSequenceOfCards(gCardDragVelocity, &gLastRect, gStartPile, gStartCard, gLastPile, gKindOfMove);
  afterMove(*this);
  if (gKindOfMove == kReturnCard && gNotEnoughEmptySpacesFlag) {
    DoMyError(kTooManyCardsError);
    gNotEnoughEmptySpacesFlag = 0;
  }
  gMouseTrackingMode = kTrackingNothing;
}
