// The table's picture: the one drawing of the table from the game, the
// piles' cards held off it, the drop highlight, the flash of a press and
// the table's buttons.
#include "cards/game/table_picture.h"

#include "cards/framework/grv_region.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/piles.h"
#include "cards/game/score_display.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_geometry.h"
#include "cards/game/utilities.h"

#include <algorithm>

namespace {

// The edge a pile's drawing reaches beyond its cards: an empty stack
// clears 2 pixels round its place, a highlight one.
constexpr int kPileEdge = 2;

// One card place on the table, used for three passing states that the drawing reads each time it
// runs. Pile and card mean nothing while active is false. A change sets the state first and
// redraws afterwards.
struct PileCard {
  int16_t pile = 0;
  int16_t card = 0;
  bool active = false;
};

PileCard gHeld;       // card: the lowest card held off the table
PileCard gDropHilite;  // the highlighted destination of a drag
PileCard gFlash;       // card -1: the whole pile
std::vector<CMyButton*> gButtons;

GRVRect cardArea(int16_t pile, int16_t card) {
  GRVRect r;
  if (const CPile* p = gGame ? gGame->GetPile(pile) : nullptr) p->GetCardRect(std::max<int16_t>(card, 0), &r);
  return Grown(r, kPileEdge);
}

GRVRect pileArea(int16_t pile) {
  const CPile* p = gGame ? gGame->GetPile(pile) : nullptr;
  return p ? PileArea(*p) : GRVRect{};
}

// Grows area by every whole thing it meets, until it meets nothing more.
GRVRect coverWholeThings(GRVRect area) {
  std::vector<GRVRect> things;
  if (gGame) {
    for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p) {
      if (gGame->GetPile(p)) things.push_back(pileArea(p));
    }
    things.push_back(ScoreBoxAt(gGame->scoreLeft, gGame->scoreTop));
    if (gQuickHelpHackOn) {
      GRVRect hint;
      gGame->GetHintRect(&hint);
      things.push_back(hint);
    }
  }
  for (const CMyButton* button : gButtons) things.push_back(button->rect);
  // One pass is not enough, since growth may reach a thing already passed over. In one row, an
  // area from 0 to 10 misses a thing at 15 to 30, then joins one at 8 to 20 and covers 0 to 20;
  // the second pass joins the first thing and covers 0 to 30, and the third changes nothing and
  // ends the loop.
  for (bool grew = true; grew;) {
    grew = false;
    for (const GRVRect& thing : things) {
      if (thing.IsEmpty() || !Overlap(area, thing)) continue;
      const GRVRect joined = UnionOf(area, thing);
      if (!(joined == area)) {
        area = joined;
        grew = true;
      }
    }
  }
  return area;
}

// Highlights a card of a pile, as the card list, a drag or a press shows it.
void hiliteCard(int16_t pile, int16_t card, int16_t kind) {
  CPile* p = gGame->GetPile(pile);
  // Cards held off the table get no highlight: with 4 cards shown, card 5 is passed over. gGame is
  // used untested, so a game must be in play.
  if (!p || card > ShownCardCount(pile) || card < 0) return;
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  if (card == 0 && kind < 0) {
    p->Hilite();
  } else {
    p->HiliteCard(card, kind);
  }
}

// Later drawings lie over earlier ones: piles, listed cards, drop highlight, flash, score, hint.
// Highlights are not tested against area; the clip set by DrawTableArea confines them.
void drawGame(CGame& game, const GRVRect& area) {
  for (int16_t p = 1; p <= game.GetNumberOfPiles(); ++p) {
    CPile* pile = game.GetPile(p);
    if (!pile || !Overlap(PileArea(*pile), area)) continue;
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
    pile->DrawShowing(ShownCardCount(p));
  }
  for (int16_t i = 0; i < gTheCardList.entryCount; ++i) {
    const CCardList::Entry& entry = gTheCardList.entries[static_cast<size_t>(i)];
    hiliteCard(entry.pile, entry.card, gTheCardList.kinds[static_cast<size_t>(i)]);
  }
  if (gDropHilite.active) hiliteCard(gDropHilite.pile, gDropHilite.card, kHiliteAsked);
  if (gFlash.active) {
    if (gFlash.card < 0) {
      hiliteCard(gFlash.pile, 0, -1);
    } else {
      hiliteCard(gFlash.pile, gFlash.card, kHiliteToFoundation);
    }
  }
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  if (Overlap(ScoreBoxAt(game.scoreLeft, game.scoreTop), area)) game.DrawScore();
  GRVRect hint;
  game.GetHintRect(&hint);
  if (gQuickHelpHackOn && Overlap(hint, area)) {
    gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
    game.DrawSpecialHintPICT(0);
  }
}

}  // namespace

GRVRect PileArea(const CPile& pile) {
  GRVRect r;
  pile.GetPileRect(&r);
  return Grown(r, kPileEdge);
}

GRVRect PileRoom(const CPile& pile) {
  GRVRect room;
  pile.GetMaxPileRect(&room);
  // An empty room is answered before growing: 2 pixels on every side would make a zero rectangle 4
  // by 4, no longer empty, and PileReach would join it in.
  return room.IsEmpty() ? GRVRect{} : Grown(room, kPileEdge);
}

GRVRect PileReach(const CPile& pile) {
  const GRVRect room = PileRoom(pile);
  const GRVRect area = PileArea(pile);
  return room.IsEmpty() ? area : UnionOf(area, room);
}

GRVRect DrawTableArea(GRVRect area) {
  KVLOffscreen* buffer = gTableBuffers.images.offscreen1;
  if (!buffer) return GRVRect{};
  area = coverWholeThings(area);
  area.Intersect(&buffer->bounds);
  if (area.IsEmpty()) return GRVRect{};
  if (buffer->MaskDepth() != 0) VDebugStr("DrawTableArea: the table buffer has a clip pushed");
  // drawGame points drawView at the table buffer, so the caller's target is kept here and put back
  // at the end.
  GRVView* const savedView = gTableBuffers.request.drawView;
  // The whole table needs no clip of its own (its mask is its rectangle):
  // masks are bitmaps of the table's size, costly to copy.
  const bool whole = area == buffer->bounds && buffer->GetMask() && buffer->GetMask()->bounds == buffer->bounds;
  GRVRegion savedMask;
  if (!whole) {
    // The clip is the grown area, so erasing and redrawing cannot touch neighbours left undrawn;
    // the former mask returns once the buttons are in.
    savedMask.Set(buffer->GetMask());
    GRVRegion clip;
    clip.Set(&area);
    buffer->SetMask(&clip);
  }
  DrawRequest(buffer, kErase, area, area);
  if (gGame) drawGame(*gGame, area);
  for (CMyButton* button : gButtons) {
    if (button->visible && Overlap(button->rect, area)) button->DrawOnTable();
  }
  if (!whole) buffer->SetMask(&savedMask);
  gTableBuffers.request.drawView = savedView;
  return area;
}

namespace {
int gShowBatchDepth = 0;
GRVRect gBatchedArea;  // empty while nothing is gathered
}  // namespace

CTableShowBatch::CTableShowBatch() { ++gShowBatchDepth; }

CTableShowBatch::~CTableShowBatch() {
  // The depth drops first, so the ShowTableArea below draws instead of gathering again; an inner
  // batch leaves the work to the outermost.
  if (--gShowBatchDepth > 0 || gBatchedArea.IsEmpty()) return;
  const GRVRect area = gBatchedArea;
  gBatchedArea = GRVRect{};
  ShowTableArea(area);
}

void ShowTableArea(const GRVRect& area) {
  if (gShowBatchDepth > 0) {
    // Neither buffer nor window changes yet. The union is one rectangle, so two far corners also
    // redraw what lies between them.
    if (!area.IsEmpty()) gBatchedArea = gBatchedArea.IsEmpty() ? area : UnionOf(gBatchedArea, area);
    return;
  }
  CopyOffscreen1ToWindow(DrawTableArea(area));
}

void DrawWholeTable() {
  if (gTableBuffers.images.offscreen1) DrawTableArea(gTableBuffers.images.offscreen1->bounds);
}

void ShowWholeTable() {
  if (gTableBuffers.images.offscreen1) ShowTableArea(gTableBuffers.images.offscreen1->bounds);
}

// ---------------------------------------------------------------------------
// Changes

CTableChange::CTableChange(std::initializer_list<int16_t> piles) {
  for (int16_t pile : piles) Add(pile);
}

void CTableChange::Add(int16_t pile) {
  for (const Noted& noted : piles_) {
    // The first note stands: it holds the place before the change, so piles must be added before
    // their cards move.
    if (noted.pile == pile) return;
  }
  piles_.push_back(Noted{pile, pileArea(pile)});
}

void CTableChange::AddArea(const GRVRect& area) { areas_.push_back(area); }

void CTableChange::Finish() {
  // Joining both places clears what a pile no longer covers: a column shrinking from 300 to 200
  // pixels is still redrawn over 300.
  for (const Noted& noted : piles_) ShowTableArea(UnionOf(noted.before, pileArea(noted.pile)));
  for (const GRVRect& area : areas_) ShowTableArea(area);
  // A move to or from a foundation shows its score at once.
  if (!piles_.empty() && gGame && gGame->ScoreToShow() != gTableBuffers.request.scoreToDraw) gGame->DrawScore();
  // Emptied lists make the destructor's own Finish do nothing after an earlier call.
  piles_.clear();
  areas_.clear();
}

// ---------------------------------------------------------------------------
// Held cards, the drop highlight, a press

void HoldCards(int16_t pile, int16_t fromCard) {
  const bool same = gHeld.active && gHeld.pile == pile && gHeld.card == fromCard;
  if (same) return;
  const GRVRect before = gHeld.active ? pileArea(gHeld.pile) : GRVRect{};
  // The new hold replaces the old one before drawing, so the former pile gets its cards back in
  // the picture and the new one loses them.
  gHeld = PileCard{pile, fromCard, true};
  if (!before.IsEmpty()) DrawTableArea(before);
  DrawTableArea(pileArea(pile));
}

void LetGoOfHeldCards() { gHeld = PileCard{}; }

int16_t ShownCardCount(int16_t pile) {
  const int16_t count = gGame ? gGame->CardCount(pile) : 0;
  if (!gHeld.active || gHeld.pile != pile) return count;
  // In a pile of 7 held from card 5, 4 cards show. The clamp covers a hold that no longer fits:
  // held from 9 with 3 left, 3 show.
  return std::clamp<int16_t>(static_cast<int16_t>(gHeld.card - 1), 0, count);
}

GRVRect SetDropHighlight(int16_t pile, int16_t card) {
  if (gDropHilite.active && gDropHilite.pile == pile && gDropHilite.card == card) return GRVRect{};
  GRVRect drawn = ClearDropHighlight();
  gDropHilite = PileCard{pile, card, true};
  const GRVRect now = DrawTableArea(cardArea(pile, card));
  return drawn.IsEmpty() ? now : UnionOf(drawn, now);
}

GRVRect ClearDropHighlight() {
  if (!gDropHilite.active) return GRVRect{};
  const GRVRect place = cardArea(gDropHilite.pile, gDropHilite.card);
  gDropHilite = PileCard{};
  return DrawTableArea(place);
}

void FlashOnTable(int16_t pile, int16_t card, uint32_t ms) {
  const GRVRect place = card < 0 ? pileArea(pile) : cardArea(pile, card);
  // Both showings are only gathered while a CTableShowBatch lives, so the flash needs none alive
  // to be seen.
  gFlash = PileCard{pile, card, true};
  ShowTableArea(place);
  if (ms > 0) MyDelay(ms);
  gFlash = PileCard{};
  ShowTableArea(place);
}

void ForgetTablePicture() { gHeld = gDropHilite = gFlash = PileCard{}; }

void AddTableButton(CMyButton* button) {
  // The list keeps bare pointers and owns nothing: a button must be removed before it is
  // destroyed, or the next drawing would use it.
  if (std::find(gButtons.begin(), gButtons.end(), button) == gButtons.end()) gButtons.push_back(button);
}

void RemoveTableButton(CMyButton* button) { std::erase(gButtons, button); }

void MoveTableButtons() {
  for (CMyButton* button : gButtons) button->Move();
}
