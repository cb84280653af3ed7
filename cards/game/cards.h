// Playing cards: the card numbering every game rule uses, one card on the
// table (CCard), and the list of highlighted cards (gTheCardList) through
// which cards of a rank, of a suit, or every card that can move are shown.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <array>
#include <cstdint>

// Values 1 (ace) to 13 (king), suits 1 spades, 2 clubs, 3 diamonds,
// 4 hearts; 0 is no card.
constexpr int16_t kAce = 1;
constexpr int16_t kKing = 13;
constexpr int16_t kNumberOfSuits = 4;
constexpr int16_t kCardsInDeck = 52;

// Suits 1 and 2 are black, 3 and 4 red.
inline bool IsRedSuit(int16_t suit) { return suit >= 3; }
inline bool OppositeColors(int16_t suitA, int16_t suitB) { return IsRedSuit(suitA) != IsRedSuit(suitB); }
// The card's cell in the face sheet, 1..52.
inline int16_t FaceIndex(int16_t value, int16_t suit) { return static_cast<int16_t>(13 * (suit - 1) + value); }

// One card slot of a pile. Cards never move between objects: a move
// copies value, suit and face from one slot to another.
class CCard {
 public:
  void SetCard(int16_t value, int16_t suit, uint8_t faceUp, uint8_t draw);
  void SetRect(const GRVRect* r) { rect = *r; }
  void GetRect(GRVRect* r) const { *r = rect; }
  // Into the current draw view.
  void Draw();
  // Drawn in highlight style 0 or 1.
  void Hilite(int16_t style);
  // Top and left edges inside, bottom and right outside.
  bool PtInMe(GRVPoint p) const;
  // Area of the overlap with r, kept to 16 bits; 0 when they do not meet.
  int16_t RectInMe(const GRVRect* r) const;

  int16_t value = 0;
  int16_t suit = 0;
  GRVRect rect;
  uint8_t faceUp = 0;
};

// Highlight kinds handed to the card list: a rank or suit asked for, a
// move to an empty play pile (drawn in the other style), to a non-empty
// play pile, and to a foundation.
enum : int16_t { kHiliteAsked = 0, kHiliteToEmpty = 1, kHiliteToPile = 5, kHiliteToFoundation = 10 };
// Highlight numbers: 1..13 a rank, -1..-4 a suit, and every playable card.
constexpr int16_t kHiliteAllMoves = 666;

class CCardList {
 public:
  static constexpr int16_t kMaxEntries = 104;

  void ICardList() { ClearEntries(); }
  // A further entry once 104 are in use is ignored.
  void AddEntry(int16_t pile, int16_t card, int16_t kind);
  // Shows every entry highlighted: the table draws the entries the list
  // holds. UnhiliteEm takes them off the table; the list forgets them.
  void HiliteEm();
  void UnhiliteEm();
  void ClearEntries();
  int16_t GetHiliteNumber() const { return hiliteNumber; }
  bool AreMovesHilited() const { return entryCount > 0; }
  void SetHiliteNumber(int16_t n);
  // Runs action (a change of the table) with the highlight taken down and
  // then put back, worked out afresh for the table the action leaves, even
  // where nothing was highlighted before it.
  template <class Action>
  void KeepHighlightOver(Action action) {
    const int16_t kept = hiliteNumber;
    if (kept != 0) SetHiliteNumber(0);
    action();
    if (kept != 0) SetHiliteNumber(kept);
  }
  // Ends a rank or suit highlight once its key is up.
  void Idle();

  struct Entry {
    int16_t card = 0;
    int16_t pile = 0;
  };
  char heldKey = ' ';
  int16_t hiliteNumber = 0;
  int16_t entryCount = 0;
  std::array<Entry, kMaxEntries> entries{};
  std::array<int16_t, kMaxEntries> kinds{};
};
extern CCardList gTheCardList;

// The highlight number a typed key asks for: a rank with or without
// Shift, a suit letter, else 0.
int16_t GetValueFromKey(char key);
