// Presses and releases on cards: a quick click plays the card.
#include "cards/game/card_dragging.h"

#include "cards/framework/grv_services.h"
#include "cards/game/app_hooks.h"
#include "cards/game/card_game.h"
#include "cards/game/piles.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_state.h"

int16_t gStartPile = 0;
int16_t gStartCard = 0;
int16_t gStartValue = 0;
int16_t gStartSuit = 0;
GRVRect gStartRect;
uint32_t gClickDownTime = 0;
GRVPoint gTheMouse;
GRVRect gLastRect;

namespace {

constexpr int16_t kMovedSound = 5001;
constexpr int16_t kReturnedSound = 5002;

GRVPoint pointer() { return GRVPoint{gGRVMouseY, gGRVMouseX}; }

int16_t startTracking(CGame& game, int16_t pile, int16_t card, int32_t mode) {
  gMouseTrackingMode = mode;
  gKindOfMove = kReturnCard;
  gStartPile = pile;
  gStartCard = card;
  gStartValue = gStartSuit = 0;
  if (const CPile* pressed = game.GetPile(pile)) {
    pressed->GetCardInfo(card, &gStartValue, &gStartSuit);
    pressed->GetCardRect(card, &gStartRect);
    if (mode == kTrackingSeveralCards) {
      GRVRect top;
      pressed->GetCardRect(pressed->count, &top);
      gStartRect.Union(&top);
    }
  }
  gClickDownTime = GetFrameCounter();
  gNotEnoughEmptySpacesFlag = 0;
  gTheMouse = pointer();
  SetClosedHandCursor();
  return 1;
}

// The release: a click plays the card to its best place.
void finish(CGame& game) {
  const GRVPoint released = pointer();
  gLastRect = gStartRect;
  gLastRect.left = static_cast<int16_t>(gLastRect.left + released.h - gTheMouse.h);
  gLastRect.right = static_cast<int16_t>(gLastRect.right + released.h - gTheMouse.h);
  gLastRect.top = static_cast<int16_t>(gLastRect.top + released.v - gTheMouse.v);
  gLastRect.bottom = static_cast<int16_t>(gLastRect.bottom + released.v - gTheMouse.v);
  gKindOfMove = kReturnCard;
  const bool near = DistanceMoved(gStartRect, gLastRect) < kClickDistance;
  if (near && GetFrameCounter() - gClickDownTime <= kClickMilliseconds) {
    if (game.DoubleClick(gStartPile, gStartCard)) {
      gKindOfMove = kDoubleClickMove;
      PlayTableSound(kMovedSound);
    }
  } else if (!near) {
    PlayTableSound(kReturnedSound);
  }
  SetOpenHandCursor();
  gMouseTrackingMode = kTrackingNothing;
}

}  // namespace

int16_t CGame::TrackCardDrag(int16_t pile, int16_t card, int16_t*) {
  return startTracking(*this, pile, card, kTrackingOneCard);
}

int16_t CGame::TrackMultiCardDrag(int16_t pile, int16_t card, int16_t*) {
  return startTracking(*this, pile, card, kTrackingSeveralCards);
}

void CGame::MouseMovedColorDragGraphics() {}
void CGame::MouseMovedColorMultiDragGraphics() {}
void CGame::FinishColorDragGraphics() { finish(*this); }
void CGame::FinishColorMultiDragGraphics() { finish(*this); }
