// Move search, double-clicks, hints, highlights and automatic play.
#include "cards/game/move_search.h"

#include "cards/game/cards.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buffers.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Destinations

bool CGame::FindValidMove(int16_t pile, int16_t card, int16_t* toPile, int16_t* toCard) {
  if (pile <= kStockPile) return false;
  int16_t found = 0;
  // Foundations come first. Counting down, each hit overwrites the one before, so the
  // lowest-numbered foundation that accepts the card wins.
  for (int16_t f = static_cast<int16_t>(firstFoundation + numberOfFoundations - 1); f >= firstFoundation; --f) {
    if (ValidMove(pile, card, f, CardCount(f))) found = f;
  }
  if (found == 0) {
    bool foundEmpty = false;
    for (int16_t p = static_cast<int16_t>(firstFoundation - 1); p >= 2; --p) {
      if (!ValidMove(pile, card, p, CardCount(p))) continue;
      // If pile 8 has cards, piles 5 and 3 are empty and all three accept the card, 8 is taken and
      // the empty ones are skipped. With only 5 and 3 valid, 3 replaces 5.
      const bool empty = CardCount(p) == 0;
      // A pile with cards always wins over an empty one.
      if (!empty || found == 0 || foundEmpty) {
        found = p;
        foundEmpty = empty;
      }
    }
  }
  // The outputs stay untouched when nothing fits. On success toCard is the landing slot, one past
  // the target's top card.
  if (found == 0) return false;
  *toPile = found;
  *toCard = static_cast<int16_t>(CardCount(found) + 1);
  return true;
}

bool CGame::DoubleClick(int16_t pile, int16_t card) {
  gNotEnoughEmptySpacesFlag = 0;
  int16_t toPile = 0;
  int16_t toCard = 0;
  if (!FindValidMove(pile, card, &toPile, &toCard)) return false;
  // The top card moves alone; a lower one takes the whole run above it along, whose area RunRect
  // gives.
  if (card == CardCount(pile)) {
    GRVRect place = CardRect(pile, card);
    MoveCard(gVelocity, &place, pile, card, toPile, 0, kDoubleClickMove);
  } else {
    GRVRect run = RunRect(pile, card);
    MoveSequenceOfCards(gVelocity, &run, pile, card, toPile, kDoubleClickMove);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Hints

bool CGame::VisitPlayableCards(ScanCards cards, const PlayableCardVisit& visit) {
  int16_t toPile = 0;
  int16_t toCard = 0;
  auto visitIfPlayable = [&](int16_t pile, int16_t card) {
    // FindValidMove fills toPile before visit reads it, and a card with nowhere to go is not
    // visited. A visit that returns true ends the whole scan; false carries on.
    return FindValidMove(pile, card, &toPile, &toCard) && visit(pile, card, toPile);
  };
  for (int16_t p = 2; p < firstFoundation; ++p) {
    const CPile* pile = GetPile(p);
    const int16_t count = CardCount(p);
    switch (cards) {
      case ScanCards::TopCard:
        if (count > 0 && visitIfPlayable(p, count)) return true;
        break;
      case ScanCards::FaceUpFromBottom:
        for (int16_t c = 1; pile && c <= pile->count; ++c) {
          if (pile->IsFaceUp(c) && visitIfPlayable(p, c)) return true;
        }
        break;
      case ScanCards::AllFromTop:
        for (int16_t c = count; c >= 1; --c) {
          if (visitIfPlayable(p, c)) return true;
        }
        break;
    }
  }
  return false;
}

int16_t CGame::HiliteKindOfMoveTo(int16_t toPile) const {
  if (IsFoundation(toPile)) return kHiliteToFoundation;
  return CardCount(toPile) > 0 ? kHiliteToPile : kHiliteToEmpty;
}

void CGame::HiliteMovesOf(ScanCards cards) {
  VisitPlayableCards(cards, [this](int16_t pile, int16_t card, int16_t toPile) {
    gTheCardList.AddEntry(pile, card, HiliteKindOfMoveTo(toPile));
    return false;
  });
  gTheCardList.HiliteEm();
}

bool CGame::IsThereAValidMove() {
  return VisitPlayableCards(ScanCards::TopCard, [](int16_t, int16_t, int16_t) { return true; });
}

bool CGame::IsThereAFoundationMove() {
  bool toFoundation = false;
  VisitPlayableCards(ScanCards::TopCard, [this, &toFoundation](int16_t, int16_t, int16_t toPile) {
    toFoundation = IsFoundation(toPile);
    return true;
  });
  return toFoundation;
}

namespace {
int16_t countPlayableCards(CGame& game, CGame::ScanCards cards) {
  int16_t moves = 0;
  // Cards are counted, not destinations: a card that fits two piles adds one.
  game.VisitPlayableCards(cards, [&moves](int16_t, int16_t, int16_t) {
    ++moves;
    return false;
  });
  return moves;
}
}  // namespace

int16_t CGame::CountValidMoves() { return countPlayableCards(*this, ScanCards::TopCard); }

void CGame::HiliteAllMoves() { HiliteMovesOf(ScanCards::TopCard); }

int16_t CPileDragGame2::CountValidMoves() { return countPlayableCards(*this, ScanCards::FaceUpFromBottom); }

void CPileDragGame2::HiliteAllMoves() {
  VisitPlayableCards(ScanCards::FaceUpFromBottom, [this](int16_t p, int16_t c, int16_t toPile) {
    // Unlike HiliteKindOfMoveTo, this gives a move to an empty pile the same kind as one to a pile
    // with cards; kHiliteToEmpty is left for the king below.
    int16_t kind = IsFoundation(toPile) ? kHiliteToFoundation : kHiliteToPile;
    // A king already at the bottom of a column is shown apart.
    if (c == 1 && GetPile(p)->Card(c)->value == kKing && p != wastePile) kind = kHiliteToEmpty;
    gTheCardList.AddEntry(p, c, kind);
    return false;
  });
  gTheCardList.HiliteEm();
}

namespace {
template <class Matches>
void hiliteCards(CGame& game, Matches matches) {
  // Starts above the stock and includes the foundations. Face-down cards are skipped, so the
  // highlight does not give away hidden ones.
  for (int16_t p = 2; p <= game.GetNumberOfPiles(); ++p) {
    const CPile* pile = game.GetPile(p);
    for (int16_t c = 1; pile && c <= pile->count; ++c) {
      if (pile->IsFaceUp(c) && matches(*pile->Card(c))) gTheCardList.AddEntry(p, c, kHiliteAsked);
    }
  }
  gTheCardList.HiliteEm();
}
}  // namespace

void CGame::HiliteCardsByRank(int16_t rank) {
  hiliteCards(*this, [rank](const CCard& card) { return card.value == rank; });
}

void CGame::HiliteCardsBySuit(int16_t suit) {
  hiliteCards(*this, [suit](const CCard& card) { return card.suit == suit; });
}

// ---------------------------------------------------------------------------
// Automatic play

void CGame::SmartAutoPlay() {
  if (!IsOn(PlayerFields().autoPlayUpOn)) return;
  // Saved here and put back at the end, so that whatever the trial moves do to the flag does not
  // outlast automatic play.
  const uint8_t spaces = gNotEnoughEmptySpacesFlag;
  bool moved = true;
  // A move can uncover another card or raise the lowest foundation and so make more cards safe;
  // passes repeat until one moves nothing.
  while (moved) {
    moved = false;
    for (int16_t p = 2; p <= numberOfPiles; ++p) {
      // CardCount is read afresh each time round because a move shortens the pile. The card
      // uncovered by playing the top one waits for the next pass.
      for (int16_t c = 1; c <= CardCount(p); ++c) {
        int16_t destination = 0;
        for (int16_t f = firstFoundation; f < firstFoundation + numberOfFoundations; ++f) {
          // There is no break: when several foundations accept the card, the last one wins.
          if (ValidMove(p, c, f, CardCount(f))) destination = f;
        }
        if (destination != 0 && IsMoveSafe(p, c)) {
          const int16_t before = CardCount(destination);
          DoForceMove(p, c, destination, 0, 0, 0, kAutoPlayMove);
          // A move the table refused must not start the pass again.
          if (CardCount(destination) != before) moved = true;
        }
      }
    }
  }
  gNotEnoughEmptySpacesFlag = spaces;
}

// ---------------------------------------------------------------------------
// Safe moves

int16_t CSmartAutoPlayRedBlackGame::LowestFoundationValue() {
  int16_t lowest = 1000;
  for (int16_t f = firstFoundation; f < firstFoundation + numberOfFoundations; ++f) {
    int16_t value = 0;
    int16_t suit = 0;
    if (const CPile* foundation = GetPile(f)) {
      if (foundation->count > 0) foundation->GetCardInfo(foundation->count, &value, &suit);
    }
    // An empty or missing foundation gives 0 and so holds the minimum at 0.
    lowest = std::min(lowest, value);
  }
  return lowest;
}

bool CSmartAutoPlayRedBlackGame::IsMoveSafe(int16_t pile, int16_t card) {
  const CPile* source = GetPile(pile);
  if (!source) return false;
  int16_t value = 0;
  int16_t suit = 0;
  source->GetCardInfo(card, &value, &suit);
  // With the lowest foundation at 3, a five may go up: in a column it could only be holding a four
  // of the other colour, and any four can itself go up once uncovered, as all the threes are
  // there. A six stays, since a five of the other colour may still need it.
  return value <= LowestFoundationValue() + 2 || value == 1 || value == 2;
}
