// Cards and the highlight list.
#include "cards/game/cards.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/piles.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_picture.h"

#include <algorithm>
#include <vector>

// Keeps the cards' own state and the list of cards shown highlighted. A highlight number enters
// through SetHiliteNumber, which takes down the old highlight and calls the current game to work
// out the new one. The list itself paints nothing: it redraws the table areas of the piles its
// entries name. Idle drops the highlight once the held key is released.
CCardList gTheCardList;

void CCard::SetCard(int16_t newValue, int16_t newSuit, uint8_t newFaceUp, uint8_t draw) {
  value = newValue;
  suit = newSuit;
  faceUp = newFaceUp;
  if (draw) Draw();
}

void CCard::Draw() { DrawCard(value, suit, &rect, faceUp); }

void CCard::Hilite(int16_t style) {
  // The style reaches the drawing code through the shared request, so it is put back to normal at
  // once; otherwise later cards would inherit it.
  gTableBuffers.request.hiliteMode = style;
  Draw();
  gTableBuffers.request.hiliteMode = kHiliteNormal;
}

bool CCard::PtInMe(GRVPoint p) const { return rect.Contains(p.h, p.v); }

int16_t CCard::RectInMe(const GRVRect* r) const {
  // Intersect changes the rectangle it is called on, so a copy is cut and the card keeps its
  // place.
  GRVRect common = rect;
  common.Intersect(r);
  if (common.IsEmpty()) return 0;
  return static_cast<int16_t>(common.Height() * common.Width());
}

void CCardList::AddEntry(int16_t pile, int16_t card, int16_t kind) {
  if (entryCount >= kMaxEntries) return;
  // Entry holds the card first and the pile second, the reverse of this method's parameters.
  entries[static_cast<size_t>(entryCount)] = Entry{card, pile};
  kinds[static_cast<size_t>(entryCount)] = kind;
  ++entryCount;
}

namespace {
// The table drawn again where the entries lie, each pile once: the table
// draws the highlights of the entries the list holds.
void showEntries(const CCardList& list) {
  if (!gGame) return;
  std::vector<int16_t> shown;
  for (int16_t i = 0; i < list.entryCount; ++i) {
    const int16_t pile = list.entries[static_cast<size_t>(i)].pile;
    if (std::find(shown.begin(), shown.end(), pile) != shown.end()) continue;
    shown.push_back(pile);
    if (const CPile* p = gGame->GetPile(pile)) ShowTableArea(PileArea(*p));
  }
}
}  // namespace

void CCardList::HiliteEm() { showEntries(*this); }

void CCardList::UnhiliteEm() {
  // The copy still names the piles to redraw after the count is zeroed; with the count left
  // standing, the table would draw the highlights again.
  const CCardList shown = *this;
  entryCount = 0;
  showEntries(shown);
}

void CCardList::ClearEntries() {
  entries.fill(Entry{});
  kinds.fill(0);
  entryCount = 0;
  hiliteNumber = 0;
}

void CCardList::SetHiliteNumber(int16_t n) {
  const int16_t current = hiliteNumber;
  if (n == current) return;
  // A rank or suit highlight already showing wins over the request for all moves, while a new rank
  // or suit replaces whatever is shown.
  if (n == kHiliteAllMoves && current != 0) return;
  if (current != 0) {
    UnhiliteEm();
    ClearEntries();
  }
  hiliteNumber = n;
  if (n == 0) return;
  const bool suit = n < 0 && n >= -kNumberOfSuits;
  const bool rank = n >= kAce && n <= kKing;
  if (n != kHiliteAllMoves && !suit && !rank) {
    VDebugStr("Invalid Hilite Number in CCardList::SetHiliteNumber");
    return;
  }
  if (!gGame) return;
  if (n == kHiliteAllMoves) {
    gGame->HiliteAllMoves();
  } else if (suit) {
    // Suits arrive negated: -3 asks for suit 3, diamonds.
    gGame->HiliteCardsBySuit(static_cast<int16_t>(-n));
  } else {
    gGame->HiliteCardsByRank(n);
  }
}

void CCardList::Idle() {
  // A space in heldKey means that no key is being waited for. The cast through unsigned char keeps
  // characters above 127 from turning negative.
  if (heldKey != ' ' && !IsKeyDown(static_cast<int16_t>(static_cast<unsigned char>(heldKey)))) {
    heldKey = ' ';
    SetHiliteNumber(0);
  }
}

int16_t GetValueFromKey(char key) {
  switch (key) {
    case 'A': case 'a': case '1': case '!': return 1;
    case '2': case '@': return 2;
    case '3': case '#': return 3;
    case '4': case '$': return 4;
    case '5': case '%': return 5;
    case '6': case '^': return 6;
    case '7': case '&': return 7;
    case '8': case '*': return 8;
    case '9': case '(': return 9;
    case '0': case ')': return 10;
    case 'J': case 'j': return 11;
    case 'Q': case 'q': return 12;
    case 'K': case 'k': return 13;
    case 'S': case 's': return -1;
    case 'C': case 'c': return -2;
    case 'D': case 'd': return -3;
    case 'H': case 'h': return -4;
    default: return 0;
  }
}
