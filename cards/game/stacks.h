// Squared piles: CStack shows only its top card, its thickness suggested
// by its edges (the stock, the waste, the foundations). CDeck is a stock
// that disappears when empty, CDeckWithRedeal a stock whose empty place
// shows the redeal button, CFoundation a foundation that shows a greyed
// picture of the card it starts with.
#pragma once

#include "cards/game/piles.h"

class KVLOffscreen;

class CStack : public CPile {
 public:
  // Card i lies at the first rectangle moved up and right by i / 5 pixels.
  void IPile(const GRVRect* first, int16_t dx, int16_t dy, int16_t capacity) override;
  void SetPileRects(const GRVRect* first, int16_t dx, int16_t dy, int16_t capacity, uint8_t init) override;
  void SetPileBoundaries(int16_t, int16_t, int16_t, int16_t) override {}
  uint8_t CheckForAdjustment() override { return 0; }
  void AdjustPileRects() override {}
  // Drawn by the draw view (mode 28), with the empty-pile outline.
  void Draw() override;
  void DrawTopCard() override;
  // The stack at its greatest height, whatever the count.
  void GetPileRect(GRVRect* r) const override;
  void CopyCardFromOffscreen1(int16_t card) override;
  void CopyCardFromOffscreen2(int16_t card) override;
  // Only the top card can be highlighted.
  void HiliteCard(int16_t card, int16_t kind) override;
  void UnhiliteCard(int16_t card) override;
  void GetCardHiliteRgn(int16_t card, GRVRegion* out) override;
  void AddNewCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw) override;
  void RemoveTopCard(int16_t* value, int16_t* suit, uint8_t redraw, uint8_t erase) override;
  // Only the top card is hit (or card 1's place when empty).
  int16_t PtInPile(GRVPoint p) const override;

  // The stack's own picture (drawing mode 28): the background, its edges,
  // layer lines and the top card, or the empty place.
  void DrawStackInto(KVLOffscreen* view, uint8_t outline);

 protected:
  void PlaceCards(const GRVRect* first);
};

class CDeck : public CStack {
 public:
  // An exhausted stock leaves the table where it stood.
  void Draw() override;
};

class CDeckWithRedeal : public CStack {
 public:
  void Draw() override;
  void DrawTopCard() override;
  // The pressed redeal button while empty.
  void Hilite() override;
  void Unhilite() override;
};

class CFoundation : public CStack {
 public:
  CFoundation() { startCard.faceUp = 1; }
  void SetStartCard(int16_t value, int16_t suit) {
    startCard.value = value;
    startCard.suit = suit;
  }
  void GetStartCard(int16_t* value, int16_t* suit) const {
    *value = startCard.value;
    *suit = startCard.suit;
  }
  void Draw() override;
  // Card 0 answers no value but the foundation's suit.
  void GetCardInfo(int16_t card, int16_t* value, int16_t* suit) const override;

  CCard startCard;
};
