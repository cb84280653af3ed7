// CPile: one place on the table where cards lie (a tableau column, a free
// cell, the stock, the waste, a foundation). It owns a fixed number of card
// slots laid out as a fanned column, squeezes the fan to stay within its
// space and opens it again when there is room, draws itself into the
// current draw view (normally the table buffer gTableBuffers.images.offscreen1), answers hit
// tests and highlights single cards. Squared piles are CStack (stacks.h).
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/framework/grv_region.h"
#include "cards/game/cards.h"

#include <array>
#include <cstdint>
#include <memory>

// The capacities the games give their piles: a stock and a column take a
// whole deck, a foundation one suit from ace to king.
inline constexpr int16_t kStockCapacity = kCardsInDeck;
inline constexpr int16_t kColumnCapacity = kCardsInDeck;
inline constexpr int16_t kFoundationCapacity = kKing;

// What RectInPile answers: the overlap and the card it was measured on.
struct PileHit {
  int16_t area = -1;
  int16_t card = -1;
};

class CPile {
 public:
  static constexpr int16_t kMaxCards = 105;

  CPile() = default;
  virtual ~CPile() = default;
  CPile(const CPile&) = delete;
  CPile& operator=(const CPile&) = delete;

  // First layout: capacity slots (at most 105) of no card, face down, card
  // i at first moved by (i - 1) x (dy down, dx right); then drawn.
  virtual void IPile(const GRVRect* first, int16_t dx, int16_t dy, int16_t capacity);
  // With init, IPile; otherwise the cards stay and only their places move.
  virtual void SetPileRects(const GRVRect* first, int16_t dx, int16_t dy, int16_t capacity, uint8_t init);
  // The current offsets, and the space the fan may use: columns and rows
  // of offsets beyond one card.
  virtual void SetPileBoundaries(int16_t dx, int16_t dy, int16_t columns, int16_t rows);
  // Squeezes or opens the fan to fit its space; 1 when an offset changed.
  virtual uint8_t CheckForAdjustment();
  // Redraws the pile at its current offsets and shows the change.
  virtual void AdjustPileRects();
  virtual void Draw();
  virtual void DrawTopCard();
  // Drawn as if it held only its first shown cards: the others are held
  // off the table picture (dragged or flying).
  void DrawShowing(int16_t shown);
  virtual void GetPileRect(GRVRect* r) const;
  virtual void CopyCardFromOffscreen1(int16_t card);
  virtual void CopyCardFromOffscreen2(int16_t card);
  // The top card (or the empty place) painted over in the current colour.
  virtual void Hilite();
  // Card drawn in highlight style 0 for kind 1, style 1 for other kinds;
  // only its visible strip changes. Card 0 of an empty pile: its place, as
  // the table shows it, seen through the highlight of that style.
  virtual void HiliteCard(int16_t card, int16_t kind);
  virtual void UnhiliteCard(int16_t card);
  virtual void GetCardHiliteRgn(int16_t card, GRVRegion* out);
  // A full pile takes no more cards (traced).
  virtual void AddNewCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw);
  // An empty pile hands out no card (0, 0) and stays as it is.
  virtual void RemoveTopCard(int16_t* value, int16_t* suit, uint8_t redrawTop, uint8_t eraseCard);
  // The highest card containing p; for an empty pile 0 inside its place;
  // else -1.
  virtual int16_t PtInPile(GRVPoint p) const;
  virtual PileHit RectInPile(const GRVRect* r) const;
  // Card i's value and suit for 1 <= i <= count, else 0 and 0.
  virtual void GetCardInfo(int16_t card, int16_t* value, int16_t* suit) const;
  virtual void Unhilite();

  // The pile's area painted with the table background.
  void Erase();
  // The pile's (or one card's) rectangle brought to the window from a buffer.
  void CopyFromOffscreen1();
  void CopyFromOffscreen2();
  void GetMaxPileRect(GRVRect* r) const;
  // Card i's rectangle; card 1's for i = 0; unchanged (traced) for i < 0.
  void GetCardRect(int16_t card, GRVRect* r) const;
  // Turns the top card over where it lies, narrowing and widening it when
  // cards fly.
  void FlipTopCard();
  // A short flash of the clicked card; 1.
  int16_t TrackMouse(int16_t card);
  void Shuffle();
  int16_t GetNumberOfCards() const { return count; }
  int16_t GetCapacity() const { return capacity; }
  // Slot i (1..capacity), or null.
  CCard* Card(int16_t i) const;
  // Whether card i shows its face (false for no card).
  bool IsFaceUp(int16_t i) const;
  int16_t GetVerticalOffset() const { return vOffset; }

  GRVRegion scratch;  // the clip of a single card's highlight
  int16_t count = 0;
  int16_t capacity = 0;
  std::array<std::unique_ptr<CCard>, kMaxCards + 1> cards;  // 1..capacity
  int16_t hOffset = 0;
  int16_t vOffset = 0;
  int16_t maxWidth = 0;
  int16_t maxHeight = 0;  // 0: never squeezed vertically
  int16_t preferredHOffset = 0;
  int16_t preferredVOffset = 0;

 protected:
  // Allocates capacity empty card slots; false (traced) when one cannot be made.
  bool AllocateCards(int16_t capacity, const char* failure);
  // Rectangle of card 1 (also where an empty pile lies).
  GRVRect FirstRect() const;
  GRVRect TopRect() const;
  // Pushes the draw view's clip less the rounded shape of card i + 1 when
  // card i lies under it; true when pushed.
  bool PushVisibleStripClip(int16_t card);
};

// The card-shaped (rounded) region of a rectangle.
void SetCardShape(GRVRegion* region, const GRVRect& r);
