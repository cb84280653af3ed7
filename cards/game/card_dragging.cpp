// Dragging cards: the start, the picture following the pointer with the
// highlight of a valid destination, the release, and throws.
#include "cards/game/application.h"
#include "cards/game/card_dragging.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/dialogs.h"
#include "cards/game/piles.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Runs a mouse drag on the game's one CDragSession, from press to release. A Track method resets
// the session, calls Begin and takes the cards off the table image; each motion then goes through
// FollowPointer, which samples the pointer, updates the highlighted destination and repaints. A
// Finish method calls DecideRelease, the move, EndOnTable and AfterMove in that order, because the
// move reads the decision and AfterMove may start a second move once the table is restored.
// Offscreen1 holds the table without the dragged cards, and offscreen2 is where table and picture
// are combined.
constexpr int16_t kMovedSound = 5001;
constexpr int16_t kReturnedSound = 5002;
constexpr int16_t kTooManyCardsError = 4;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
// About 120 degrees: a destination further off the throw is never taken.
constexpr float kWidestThrowAngle = 2.0923007049f;

GRVPoint pointer() { return GRVPoint{gGRVMouseY, gGRVMouseX}; }

int16_t clamp16(int32_t n) { return static_cast<int16_t>(std::clamp<int32_t>(n, INT16_MIN, INT16_MAX)); }

}  // namespace

// Callers assign a fresh CDragSession first, since Begin leaves the offsets and the run's fields
// alone. gLastPile starts as the pressed pile, so a release with nothing chosen names the card's
// own pile as its destination; Unhilite restores that state.
void CDragSession::Begin(CGame& game, int16_t pile, int16_t card, int32_t mode) {
  gTableState.mouseTrackingMode = mode;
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

// Needs gTheMouse from Begin. A picture at left 100 and a pointer at 120 give gXOffset -20, which
// FollowPointer adds back to place the corner.
void CDragSession::RememberOffsets(const GRVRect& picture) {
  gXOffset = static_cast<int16_t>(picture.left - gTheMouse.h);
  gYOffset = static_cast<int16_t>(picture.top - gTheMouse.v);
}

void CDragSession::Sample(GRVPoint where) {
  const uint32_t now = GetFrameCounter();
  // Several motions within one clock tick overwrite the newest slot, so the ring spans ten
  // different ticks rather than ten events.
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

void CDragSession::Unhilite(GRVRect* repaint, bool* any) {
  if (!gChosen) return;
  const GRVRect area = ClearDropHighlight();
  if (!area.IsEmpty()) {
    *repaint = *any ? UnionOf(*repaint, area) : area;
    *any = true;
  }
  gChosen = 0;
  gChoseChange = 1;
  gLastPile = gStartPile;
  gLastCardNumber = 0;
}

void CDragSession::FollowDestination(CGame& game, GRVRect* repaint, bool* any) {
  int16_t pile = -1;
  int16_t card = -1;
  game.WhereIsRect(&gNewRect, &pile, &card);
  if (pile >= 1 && game.ValidMove(gStartPile, gStartCard, pile, card)) {
    // Same destination as already highlighted: leaving any untouched lets FollowPointer skip the
    // repaint when the picture has not moved either.
    if (gChosen && pile == gLastPile && card == gLastCardNumber) return;
    const GRVRect area = SetDropHighlight(pile, card);
    gChosen = 1;
    gChoseChange = 1;
    gLastPile = pile;
    gLastCardNumber = card;
    if (!area.IsEmpty()) {
      *repaint = *any ? UnionOf(*repaint, area) : area;
      *any = true;
    }
  } else {
    Unhilite(repaint, any);
  }
}

void CDragSession::DrawPicture(bool run) {
  if (run) {
    DrawRequest(gTableBuffers.images.offscreen2, kDrawMovingPile,
                GRVRect{0, 0, static_cast<int16_t>(gNewRect.Height()), gTableState.cardWidth}, gNewRect);
  } else {
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen2;
    DrawCard(gStartValue, gStartSuit, &gNewRect, 1);
  }
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
}

void CDragSession::FollowPointer(CGame& game, bool run) {
  gOldMouse = gTheMouse;
  gTheMouse = pointer();
  // Sampled before the clamping below, so a throw toward the window's edge keeps the pointer's
  // full motion.
  Sample(gTheMouse);

  // The picture (for a run, its top card) stays inside the window.
  const int height = run ? gTableState.cardHeight + (gNumCardsToMove - 1) * gVertOffset : gTableState.cardHeight;
  // With gXOffset -20, a window 800 wide and a card 70 wide, h is held to 20..750, which puts the
  // left edge at 0..730. std::clamp needs the window to be at least as large as a card.
  gTheMouse.h = static_cast<int16_t>(
      std::clamp<int>(gTheMouse.h, -gXOffset, gTableState.windowWidth - gTableState.cardWidth - gXOffset));
  gTheMouse.v = static_cast<int16_t>(
      std::clamp<int>(gTheMouse.v, -gYOffset, gTableState.windowHeight - gTableState.cardHeight - gYOffset));
  gNewRect = CardRectAt(gTheMouse.v + gYOffset, gTheMouse.h + gXOffset, height);

  GRVRect repaint;
  bool any = false;
  FollowDestination(game, &repaint, &any);

  if (gNewRect == gTempRect && !any) {
    gChoseChange = 0;
    return;
  }
  // A highlight that changed under a picture that stays is composed with
  // it too: the table alone would paint over the picture.
  if (Overlap(gNewRect, gTempRect)) {
    GRVRect area = UnionOf(gNewRect, gTempRect);
    if (any) area.Union(&repaint);
    DrawRequest(gTableBuffers.images.offscreen2, kCopyFromOffscreen1, area, area);
    DrawPicture(run);
    CopyOffscreen2ToWindow(area);
  } else {
    // The old place is restored first: joined with the highlight's area, this copy can cover
    // gNewRect, and the picture must land on top.
    CopyOffscreen1ToWindow(any ? UnionOf(gTempRect, repaint) : gTempRect);
    DrawRequest(gTableBuffers.images.offscreen2, kCopyFromOffscreen1, gNewRect, gNewRect);
    DrawPicture(run);
    CopyOffscreen2ToWindow(gNewRect);
  }
  gTempRect = gNewRect;
  gChoseChange = 0;
}

void CDragSession::DecideRelease(CGame& game) {
  gLastRect = gNewRect;
  gKindOfMove = gChosen ? kDropMove : kReturnCard;
  const GRVPoint vector = ThrowVector();
  // A highlighted destination wins over a throw. DoWackyMove writes gLastPile only when it finds a
  // target, so a failed throw still returns to the start pile.
  if (gThrowsAllowed && !gChosen && !OverAPile(game)) {
    DoWackyMove(game, gStartPile, gStartCard, gNewRect, &gLastPile, &gLastCardNumber, &gChosen, vector);
    if (gChosen) gKindOfMove = kThrowMove;
  }
  if (gKindOfMove == kDropMove) {
    // A drop uses a quarter of the pointer's motion, so (40, -20) becomes (10, -5); a throw or a
    // return keeps it whole.
    gCardDragVelocity = GRVPoint{static_cast<int16_t>(vector.v / 4), static_cast<int16_t>(vector.h / 4)};
  } else {
    gCardDragVelocity = vector;
  }
  SetOpenHandCursor();
}

void CDragSession::EndOnTable(CGame& game) {
  // The move has shown its piles; whatever it did not take over (a move
  // the piles refused) goes back to the table picture here.
  CopyOffscreen1ToWindow(ClearDropHighlight());
  if (ShownCardCount(gStartPile) == game.CardCount(gStartPile)) return;
  CTableChange change{gStartPile};
  change.AddArea(Grown(gTempRect, 2));
  LetGoOfHeldCards();
}

void CDragSession::AfterMove(CGame& game) {
  if (gKindOfMove != kReturnCard) {
    Application().PlaySound(kMovedSound);
    return;
  }
  const bool near = DistanceMoved(gStartRect, gLastRect) < kClickDistance;
  if (near) {
    // The clock is read after the move has run, so time spent in it counts toward the 500 ms. A
    // near release that is too late or finds no move stays silent.
    if (GetFrameCounter() - gClickDownTime <= kClickMilliseconds && game.DoubleClick(gStartPile, gStartCard)) {
      gKindOfMove = kDoubleClickMove;
      Application().PlaySound(kMovedSound);
    }
  } else {
    Application().PlaySound(kReturnedSound);
  }
}

bool CDragSession::OverAPile(CGame& game) const {
  int16_t pile = -1;
  int16_t card = -1;
  game.WhereIsRect(&gNewRect, &pile, &card);
  return pile >= 1;
}

GRVPoint CDragSession::ThrowVector() const {
  const int valid = std::clamp<int>(gNumValidEntries, 1, kDragSamples);
  // Finds the oldest valid slot: with gLastIndex 3 and 10 valid entries, (3 - 10 + 11) % 10 is 4,
  // the slot written next. With 1 valid entry it is gLastIndex itself, and the vector stays zero.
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
  // Angles run from straight up, positive to the right, with v negated because it grows downward:
  // a throw to the right (h 10, v 0) gives pi/2. The angle to each pile below follows the same
  // convention, so the two can be subtracted.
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
    // Takes the short way round: 3.0 against -3.0 differs by 6.0, which becomes about 0.28.
    if (difference > kPi) difference = std::fabs(kTwoPi - difference);
    // Foundations and the best destination are favoured among the
    // destinations within the widest angle; one further off is never taken,
    // favoured or not.
    const bool withinReach = difference < kWidestThrowAngle;
    // Reach was tested on the true angle, and halving affects only the ranking: a foundation at
    // 1.0 counts as 0.5 and beats another pile at 0.6. A pile that is both foundation and
    // preferred is halved once.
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
  drag = CDragSession{};
  drag.Begin(*this, pile, card, kTrackingOneCard);
  CPile* source = GetPile(pile);
  drag.gNewRect = drag.gStartRect;
  // The margin makes gTempRect differ from gNewRect, so the first motion repaints even when the
  // picture has not changed place.
  drag.gTempRect = Grown(drag.gStartRect, 2);
  drag.RememberOffsets(drag.gStartRect);
  if (!source || source->count < 1) return 1;
  // The table image shows the pile without the card; the pile keeps it.
  HoldCards(pile, source->count);
  DrawRequest(gTableBuffers.images.offscreen2, kCopyFromOffscreen1, drag.gStartRect, drag.gStartRect);
  return 1;
}

int16_t CGame::TrackMultiCardDrag(int16_t pile, int16_t card, int16_t*) {
  drag = CDragSession{};
  drag.Begin(*this, pile, card, kTrackingSeveralCards);
  CPile* source = GetPile(pile);
  drag.gNewRect = drag.gStartRect;
  if (source && card >= 1 && card <= source->count) {
    drag.gVertOffset = source->GetVerticalOffset();
    // Seven cards pressed at the fifth give 7 - 5 + 1 = 3, stored in entries 1 to 3.
    drag.gNumCardsToMove = source->count - card + 1;
    drag.gNewRect = RunRect(pile, card);
    for (int32_t i = 1; i <= drag.gNumCardsToMove; ++i) {
      source->GetCardInfo(static_cast<int16_t>(card + i - 1), &drag.gCardValues[static_cast<size_t>(i)],
                          &drag.gCardSuits[static_cast<size_t>(i)]);
    }
    // The table image shows the pile without the run; the pile keeps it.
    HoldCards(pile, card);
    gTableBuffers.request.drawView = gTableBuffers.images.movingPileOffView;
    // Drawn from the run's first card on, each gVertOffset lower and over the one before: with an
    // offset of 20, three cards start at 0, 20 and 40.
    for (int32_t i = 1; i <= drag.gNumCardsToMove; ++i) {
      const GRVRect r = CardRectAt(static_cast<int>((i - 1) * drag.gVertOffset), 0, gTableState.cardHeight);
      DrawCard(drag.gCardValues[static_cast<size_t>(i)], drag.gCardSuits[static_cast<size_t>(i)], &r, 1);
    }
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  }
  drag.gTempRect = drag.gNewRect;
  drag.RememberOffsets(drag.gNewRect);
  DrawRequest(gTableBuffers.images.offscreen2, kCopyFromOffscreen1, drag.gNewRect, drag.gNewRect);
  return 1;
}

void CGame::MouseMovedColorDragGraphics() { drag.FollowPointer(*this, false); }
void CGame::MouseMovedColorMultiDragGraphics() { drag.FollowPointer(*this, true); }

void CGame::FinishColorDragGraphics() {
  drag.DecideRelease(*this);
  MoveCard(drag.gCardDragVelocity, &drag.gLastRect, drag.gStartPile, drag.gStartCard, drag.gLastPile, 0, gKindOfMove);
  drag.EndOnTable(*this);
  drag.AfterMove(*this);
  gTableState.mouseTrackingMode = kTrackingNothing;
}

void CGame::FinishColorMultiDragGraphics() {
  drag.DecideRelease(*this);
  MoveSequenceOfCards(drag.gCardDragVelocity, &drag.gLastRect, drag.gStartPile, drag.gStartCard, drag.gLastPile,
                      gKindOfMove);
  drag.EndOnTable(*this);
  drag.AfterMove(*this);
  // Tested after AfterMove: a click that found a place has changed gKindOfMove to
  // kDoubleClickMove, and the error is then not shown.
  if (gKindOfMove == kReturnCard && gNotEnoughEmptySpacesFlag) {
    DoMyError(kTooManyCardsError);
    gNotEnoughEmptySpacesFlag = 0;
  }
  gTableState.mouseTrackingMode = kTrackingNothing;
}
