// Card and run animations of the engine's moves: which flight a move kind
// gets. The moving cards are held off the table picture while they fly
// over it; the move's change then shows the table as it is after the move
// (table_picture.h), so without flying cards nothing is drawn here.
#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"

#include <array>
#include <cmath>

namespace {

constexpr double kThrowSpeed = 40.0;
constexpr double kThrowDeflection = 0.7853981625;
// Flight styles of returning cards.
constexpr int16_t kReturnFromFar = 0;
constexpr int16_t kReturnRunFromFar = 2;
constexpr int16_t kReturnFromNear = 3;
constexpr int16_t kNearDistance = 9;

bool isComputedThrow(int16_t kind) { return kind >= kDoubleClickMove && kind <= kRedoMove; }

}  // namespace

// 40 pixels toward the landing place's centre, turned by 45 degrees so
// that the card flies a curve bending one way for places to the right and
// the other for the left.
GRVPoint ComputedThrowVelocity(const GRVRect& from, const GRVRect& landing) {
  const int fromH = from.left + gTableState.cardWidth / 2;
  const int fromV = from.top + gTableState.cardHeight / 2;
  const int toH = landing.left + gTableState.cardWidth / 2;
  const int toV = landing.top + gTableState.cardHeight / 2;
  double angle = std::atan2(static_cast<double>(toV - fromV), static_cast<double>(toH - fromH));
  angle += landing.left >= from.left ? -kThrowDeflection : kThrowDeflection;
  return GRVPoint{static_cast<int16_t>(kThrowSpeed * std::sin(angle)),
                  static_cast<int16_t>(kThrowSpeed * std::cos(angle))};
}

// ---------------------------------------------------------------------------
// One card

void CGame::DoAnimation(int16_t kind, GRVPoint velocity, GRVRect rect, int16_t fromPile, int16_t, int16_t toPile,
                        int16_t toCard, uint8_t turnOver) {
  CPile* source = GetPile(fromPile);
  if (!source || source->count < 1) return;
  CCard* top = source->Card(source->count);
  const uint8_t face = top->faceUp;
  top->faceUp = kind == kFlipInPlace ? face : static_cast<uint8_t>(!(face && turnOver));
  const int16_t value = top->value;
  const int16_t suit = top->suit;
  // The card leaves the table picture; what moves is drawn over it.
  if (kind != kFlipInPlace) HoldCards(fromPile, source->count);
  switch (kind) {
    case kReturnCard:
      ReturnCardAnimation(velocity, value, suit, rect, toPile, toCard);
      break;
    case kDropMove:
      DoDragAnimation(velocity, value, suit, rect, toPile, toCard);
      break;
    case kThrowMove:
      ThrowCardAnimation(velocity, value, suit, rect, toPile, toCard, kThrowMove);
      break;
    case kDoubleClickMove:
    case kAutoPlayMove:
    case kUndoMove:
    case kRedoMove:
    case kDeckMove:
      ThrowCardAnimation(ComputedThrowVelocity(rect, CardRect(toPile, toCard)), value, suit, rect, toPile, toCard, kind);
      break;
    case kFlipInPlace:
      source->FlipTopCard();
      break;
    default:
      // Not shown: the move's change shows the table as it is after it.
      break;
  }
}

// Without flying cards nothing is drawn here: the move's change shows the
// table as it is once the card has landed.
void CGame::ReturnCardAnimation(GRVPoint velocity, int16_t value, int16_t suit, GRVRect rect, int16_t pileNumber,
                                int16_t card) {
  const GRVRect place = CardRect(pileNumber, card);
  if (rect == place || !IsOn(PlayerFields().flyingCardsOn)) return;
  const int16_t style = DistanceMoved(rect, place) > kNearDistance ? kReturnFromFar : kReturnFromNear;
  FlyOneCard(value, suit, &rect, &place, velocity, style);
}

void CGame::DoDragAnimation(GRVPoint velocity, int16_t value, int16_t suit, GRVRect rect, int16_t pileNumber,
                            int16_t card) {
  const GRVRect unhilited = ClearDropHighlight();
  if (!IsOn(PlayerFields().flyingCardsOn)) return;
  // The target loses its highlight on the screen under the dragged card,
  // which stays where it was let go until it flies.
  if (!unhilited.IsEmpty()) {
    const GRVRect area = UnionOf(unhilited, rect);
    DrawRequest(gTableBuffers.images.offscreen2, kCopyFromOffscreen1, area, area);
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen2;
    DrawCard(value, suit, &rect, 1);
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
    CopyOffscreen2ToWindow(area);
  }
  const GRVRect landing = CardRect(pileNumber, card);
  FlyOneCard(value, suit, &rect, &landing, velocity, kDropMove);
}

void CGame::ThrowCardAnimation(GRVPoint velocity, int16_t value, int16_t suit, GRVRect rect, int16_t pileNumber,
                               int16_t card, int16_t style) {
  if (!IsOn(PlayerFields().flyingCardsOn)) return;
  const GRVRect landing = CardRect(pileNumber, card);
  FlyOneCard(value, suit, &rect, &landing, velocity, style);
}

// ---------------------------------------------------------------------------
// Runs

void CGame::DoMultiCardAnimation(int16_t kind, GRVPoint velocity, GRVRect rect, int16_t fromPile, int16_t fromCard,
                                 int16_t toPile, int16_t toCard, int16_t vertOffset) {
  CPile* source = GetPile(fromPile);
  CPile* destination = GetPile(toPile);
  if (!source || !destination || fromCard < 1 || fromCard > source->count) return;
  source->Card(source->count)->faceUp = 1;
  const auto n = static_cast<int16_t>(source->count - fromCard + 1);
  std::array<int16_t, CPile::kMaxCards + 1> values{};
  std::array<int16_t, CPile::kMaxCards + 1> suits{};
  for (int16_t i = 1; i <= n; ++i) {
    source->GetCardInfo(static_cast<int16_t>(fromCard + i - 1), &values[static_cast<size_t>(i)],
                        &suits[static_cast<size_t>(i)]);
  }
  HoldCards(fromPile, fromCard);

  switch (kind) {
    case kReturnCard:
      ReturnPileAnimation(velocity, n, values.data(), suits.data(), rect, toPile, toCard, vertOffset);
      break;
    case kDropMove:
      DoDragPileAnimation(velocity, n, values.data(), suits.data(), rect, toPile, toCard, vertOffset);
      break;
    case kThrowMove:
      ThrowPileAnimation(velocity, n, values.data(), suits.data(), rect, toPile, toCard, vertOffset, kThrowMove);
      break;
    default:
      if (isComputedThrow(kind)) {
        ThrowPileAnimation(ComputedThrowVelocity(rect, CardRect(toPile, toCard)), n, values.data(), suits.data(), rect,
                           toPile, toCard, vertOffset, kind);
      }
      break;
  }

  // The run changes piles, all face up; the caller's change shows both.
  for (int16_t i = n; i >= 1; --i) {
    int16_t value = 0;
    int16_t suit = 0;
    source->RemoveTopCard(&value, &suit, 0, 0);
  }
  for (int16_t i = 1; i <= n; ++i) {
    destination->AddNewCard(values[static_cast<size_t>(i)], suits[static_cast<size_t>(i)], 1, 0);
  }
}

void CGame::ReturnPileAnimation(GRVPoint velocity, int16_t count, const int16_t* values, const int16_t* suits,
                                GRVRect rect, int16_t pileNumber, int16_t card, int16_t dy) {
  const GRVRect place = CardRect(pileNumber, card);
  if (place.top == rect.top && place.left == rect.left) return;
  const int16_t style = DistanceMoved(rect, place) > kNearDistance ? kReturnRunFromFar : kReturnFromNear;
  ThrowPileAnimation(velocity, count, values, suits, rect, pileNumber, card, dy, style);
}

void CGame::DoDragPileAnimation(GRVPoint velocity, int16_t count, const int16_t* values, const int16_t* suits,
                                GRVRect rect, int16_t pileNumber, int16_t card, int16_t dy) {
  ClearDropHighlight();
  ThrowPileAnimation(velocity, count, values, suits, rect, pileNumber, card, dy, kDropMove);
}

void CGame::ThrowPileAnimation(GRVPoint velocity, int16_t count, const int16_t* values, const int16_t* suits,
                               GRVRect rect, int16_t pileNumber, int16_t card, int16_t dy, int16_t style) {
  if (!IsOn(PlayerFields().flyingCardsOn)) return;
  const GRVRect landing = CardRect(pileNumber, card);
  FlyPile(count, values, suits, &rect, &landing, velocity, dy, style);
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
}
