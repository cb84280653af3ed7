// The card-game engine: moves, their records and follow-ups, turning the
// stock, the cheat, hit tests and the score.
#include "cards/game/application.h"
#include "cards/game/card_game.h"

#include "cards/framework/grv_services.h"
#include "cards/game/cards.h"
#include "cards/game/deal.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/resource_ids.h"
#include "cards/game/stacks.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"

#include <cstdlib>

// Runs the shared part of a patience game: it holds the game's global flags and carries a move
// from request to finished table. MoveCard, MoveSequenceOfCards and DoForceMove follow one path:
// check the piles, record the move for undo, open a CTableChange, animate, let go of held cards,
// adjust the piles, finish the change. Only then may an exposed card be turned up, and after a
// main move automatic play may start. gDoingUndo suppresses recording throughout, so a replay does
// not record itself. Concrete games build on the set-up and deal helpers and override the stubs
// for rules and clicks.
CGame* gGame = nullptr;
int16_t gKindOfMove = kReturnCard;
GRVPoint gVelocity;
uint8_t gDoingUndo = 0;
uint8_t gDoingDeal = 0;
uint8_t gThrowsAllowed = 1;
uint8_t gNotEnoughEmptySpacesFlag = 0;
uint8_t gQuickHelpHackOn = 0;
uint8_t gWonPokerSquare = 0;
uint8_t gPlayingChallengeGame = 0;

namespace {

constexpr int16_t kMoveSound = 5001;
constexpr uint32_t kFlashMs = 8;

// Kinds that fall to the default do not set off automatic play. kAutoPlayMove is one of them, so
// automatic play does not start itself again from inside its own moves, and returned cards, undo
// and redo stay out as well.
bool autoPlayFollows(int16_t kind, bool afterRun) {
  switch (kind) {
    case kDropMove:
    case kThrowMove:
    case kDoubleClickMove:
    case kNoAnimation8:
    case kNoAnimation10:
    case kFlipInPlace:
      return true;
    case kDeckMove:
      // A run never comes from the stock.
      return !afterRun;
    default:
      return false;
  }
}

}  // namespace

int32_t SecondsNow() {
  GRVDate now;
  now.Get();
  return now.seconds;
}

// The sum of the two axis distances, not the straight line: from left 10, top 20 to left 13, top
// 16 gives 3 + 4 = 7, where the straight line would be 5.
int16_t DistanceMoved(const GRVRect& a, const GRVRect& b) {
  return static_cast<int16_t>(std::abs(a.left - b.left) + std::abs(a.top - b.top));
}

CGame::~CGame() {
  // Nothing of this game's is held or highlighted any more.
  ForgetTablePicture();
  for (auto& pile : piles) pile.reset();
}

// Piles count from 1 and slot 0 is refused, which is why the array has kMaxPiles + 1 entries. The
// result can also be null for a number in range whose pile has not been made yet, so callers test
// it.
CPile* CGame::GetPile(int16_t n) const {
  if (n < 1 || n > numberOfPiles || n > kMaxPiles) return nullptr;
  return piles[static_cast<size_t>(n)].get();
}

int16_t CGame::CardCount(int16_t pile) const {
  const CPile* p = GetPile(pile);
  return p ? p->count : 0;
}

GRVRect CGame::CardRect(int16_t pile, int16_t card) const {
  GRVRect r;
  if (const CPile* p = GetPile(pile)) p->GetCardRect(card, &r);
  return r;
}

// The union with the top card's rectangle covers the whole run because the cards between lie on
// the line from one to the other. For the top card itself it is just that card's place.
GRVRect CGame::RunRect(int16_t pile, int16_t card) const {
  GRVRect run = CardRect(pile, card);
  const GRVRect top = CardRect(pile, CardCount(pile));
  run.Union(&top);
  return run;
}


// ---------------------------------------------------------------------------
// Set-up and drawing

void CGame::IGame(uint8_t) {
  shownScore = 0;
  startTime = SecondsNow();
}

void CGame::ITheGame(uint8_t) { VDebugStr("CGame::ITheGame should not be called! Override it."); }

// numberOfPiles has to be set here before anything uses GetPile, which refuses numbers above it.
// Foundations take consecutive slots from firstFoundation: with 9 and four suits they are piles 9
// to 12. All of them must fit within kMaxPiles.
void CGame::SetUpTable(const CTableSettings& settings) {
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
  numberOfPiles = settings.numberOfPiles;
  wastePile = settings.wastePile;
  cardsPerDeckFlip = settings.cardsPerDeckFlip;
  flashEmptyDeck = settings.flashEmptyDeck;
  firstFoundation = settings.firstFoundation;
  numberOfFoundations = static_cast<int16_t>(settings.foundationSuits.size());
  numberOfCards = kCardsInDeck;
  cheatDialogID = settings.cheatDialogID;
  for (size_t i = 0; i < settings.foundationSuits.size(); ++i) {
    auto foundation = std::make_unique<CFoundation>();
    foundation->SetStartCard(kAce, settings.foundationSuits[i]);
    piles[static_cast<size_t>(firstFoundation) + i] = std::move(foundation);
  }
}

// The layout comes first so that the piles have their rectangles and capacities before cards are
// dealt or restored into them.
void CGame::LayOutAndStart(uint8_t restoring) {
  AdjustLayout(1);
  if (restoring) {
    ReadGame();
  } else {
    Deal();
  }
}

// The pile must already have been made, since the result of GetPile is used without a test.
void CGame::PlacePile(int16_t pile, GRVRect place, int16_t dy, int16_t capacity, int16_t rows, uint8_t first) {
  CPile* placed = GetPile(pile);
  placed->SetPileRects(&place, 0, dy, capacity, first);
  placed->SetPileBoundaries(0, dy, 0, rows);
}

// Cards go in with face 0, and the table is shown once after the shuffle rather than for each
// card.
void CGame::PutShuffledDeckInStock() {
  CPile* stock = GetPile(kStockPile);
  ForEachCardOfADeck([stock](int value, int suit) {
    stock->AddNewCard(static_cast<int16_t>(value), static_cast<int16_t>(suit), 0, 0);
  });
  stock->Shuffle();
  ShowWholeTable();
}

// Both pile changes happen within the life of one CTableChange, so the card's leaving and its
// arrival belong to the same step. The stock must still hold a card.
void CGame::DealCardTo(int16_t pile, uint8_t faceUp) {
  CTableChange change{kStockPile, pile};
  int16_t value = 0;
  int16_t suit = 0;
  GetPile(kStockPile)->RemoveTopCard(&value, &suit, 0, 0);
  GetPile(pile)->AddNewCard(value, suit, faceUp, 0);
}

void CGame::Deal() {
  // Raised only around the automatic play. In DoForceMove this flag lets an exposed card be turned
  // up even while gDoingUndo is set.
  gDoingDeal = 1;
  if (IsOn(PlayerFields().autoPlayUpOn)) SmartAutoPlay();
  gDoingDeal = 0;
}

void CGame::Draw() { DrawWholeTable(); }

void CGame::GetHintRect(GRVRect* r) {
  *r = GRVRect{0, static_cast<int16_t>(gTableState.windowWidth - 150), gTableState.windowHeight,
               static_cast<int16_t>(gTableState.windowWidth - 20)};
}

bool CGame::ValidMove(int16_t, int16_t, int16_t, int16_t) {
  VDebugStr("ValidMove doesn't work yet.");
  return false;
}

bool CGame::AnyGoodMovesLeft() { return !gTableState.movedACard; }

bool CGame::IsMoveSafe(int16_t, int16_t) { return false; }

void CGame::Click(GRVPoint) { VDebugStr("This should never be called. It must be overridden."); }

// Each foundation adds its card count, an empty one 0, so four full foundations of 13 give 52.
int16_t CGame::Score() {
  int16_t score = 0;
  for (int16_t f = firstFoundation; f < firstFoundation + numberOfFoundations; ++f) score += CardCount(f);
  return score;
}

void CGame::CheckPilesForAdjustment() {
  for (int16_t p = 1; p <= numberOfPiles; ++p) {
    if (CPile* pile = GetPile(p)) pile->CheckForAdjustment();
  }
}

// ---------------------------------------------------------------------------
// Moves

void CGame::TurnUpExposedCard(int16_t pile) {
  const CPile* source = GetPile(pile);
  // The stock's next card stays face down.
  if (pile == kStockPile || !source || source->count < 1 || source->IsFaceUp(source->count)) return;
  // Recorded as a follow-up, so undo takes it back together with the move that exposed the card.
  // Source and destination are the same pile, and turnOver is 1.
  DoForceMove(pile, source->count, pile, 1, 1, 0, kFlipInPlace);
}

void CGame::TransferTopCard(int16_t fromPile, int16_t toPile) {
  CPile* source = GetPile(fromPile);
  // The face is read before the removal, because RemoveTopCard hands back only value and suit.
  // Callers make sure that both piles exist and the source is not empty.
  const uint8_t face = source->IsFaceUp(source->count);
  int16_t value = 0;
  int16_t suit = 0;
  source->RemoveTopCard(&value, &suit, 0, 0);
  GetPile(toPile)->AddNewCard(value, suit, face, 0);
}

void CGame::FlashPile(int16_t pile) {
  if (GetPile(pile)) FlashOnTable(pile, -1, kFlashMs);
}

void CGame::PressCard(int16_t pile, int16_t card) {
  SetClosedHandCursor();
  if (GetPile(pile)) FlashOnTable(pile, card, 0);
}

// Moves the top card of fromPile. turnOver goes only to the undo record and to DoAnimation;
// TransferTopCard afterwards carries over whatever face the card then has. For kReturnCard the
// toPile argument is ignored and the card goes back to its own place.
void CGame::MoveCard(GRVPoint velocity, GRVRect* rect, int16_t fromPile, int16_t fromCard, int16_t toPile,
                     uint8_t turnOver, int16_t kind) {
  CPile* source = GetPile(fromPile);
  CPile* destination = GetPile(toPile);
  if (!source || source->count < 1 || (!destination && kind != kReturnCard)) return;
  // A full destination is refused before anything is recorded, so undo never sees a move that did
  // not happen.
  if (kind != kReturnCard && toPile != fromPile && destination->count >= destination->GetCapacity()) {
    VDebugStr("MoveCard: pile %d is full", toPile);
    return;
  }
  int16_t toCard;
  if (kind != kReturnCard) gTableState.movedACard = 1;
  if (kind == kReturnCard) {
    toPile = fromPile;
    destination = source;
    toCard = fromCard;
  } else if (toPile == fromPile) {
    toCard = destination->count;
    kind = kFlipInPlace;
  } else {
    // The landing place is worked out before the transfer: on a pile of 4 cards the new one
    // becomes card 5.
    toCard = static_cast<int16_t>(destination->count + 1);
  }
  if (!gDoingUndo && kind != kReturnCard) gUndoManager.AddMove(fromPile, fromCard, toPile, toCard, turnOver != 0);

  CTableChange change{fromPile, toPile};
  change.AddArea(Grown(*rect, 2));
  DoAnimation(kind, velocity, *rect, fromPile, fromCard, toPile, toCard, turnOver);
  if (kind != kReturnCard && kind != kFlipInPlace) TransferTopCard(fromPile, toPile);
  LetGoOfHeldCards();
  destination->CheckForAdjustment();
  source->CheckForAdjustment();
  // The change is finished before the follow-ups, since turning up a card opens a CTableChange of
  // its own on the same pile.
  change.Finish();
  if (kind != kReturnCard && kind != kFlipInPlace && !gDoingUndo) TurnUpExposedCard(fromPile);
  if (IsOn(PlayerFields().autoPlayUpOn) && !gDoingUndo && autoPlayFollows(kind, false)) SmartAutoPlay();
}

void CGame::MoveSequenceOfCards(GRVPoint velocity, GRVRect* rect, int16_t fromPile, int16_t fromCard,
                                int16_t toPile, int16_t kind) {
  CPile* source = GetPile(fromPile);
  CPile* destination = GetPile(toPile);
  if (!source || fromCard < 1 || fromCard > source->count) return;
  // Both ends count: card 5 of a 7-card pile takes 7 - 5 + 1 = 3 cards along. On a destination of
  // 11 cards with capacity 13 the run is refused, because 14 is over.
  const int16_t moving = static_cast<int16_t>(source->count - fromCard + 1);
  if (kind != kReturnCard && toPile != fromPile &&
      (!destination || destination->count + moving > destination->GetCapacity())) {
    VDebugStr("MoveSequenceOfCards: pile %d has no room for %d cards", toPile, moving);
    return;
  }
  int16_t toCard;
  if (kind == kReturnCard) {
    toPile = fromPile;
    destination = source;
    toCard = fromCard;
  } else {
    gTableState.movedACard = 1;
    if (toPile == fromPile) {
      toCard = destination->count;
      kind = kFlipInPlace;
    } else {
      toCard = static_cast<int16_t>(destination->count + 1);
    }
    if (!gDoingUndo) gUndoManager.AddMove(fromPile, fromCard, toPile, toCard, 0);
  }
  CTableChange change{fromPile, toPile};
  change.AddArea(Grown(*rect, 2));
  // The body has no transfer step of its own, unlike MoveCard; the adjustments below come after
  // this call.
  DoMultiCardAnimation(kind, velocity, *rect, fromPile, fromCard, toPile, toCard, source->GetVerticalOffset());
  LetGoOfHeldCards();
  source->CheckForAdjustment();
  destination->CheckForAdjustment();
  change.Finish();
  // Reached after a returned run too, where a top card that is already face up makes it do
  // nothing.
  if (!gDoingUndo) TurnUpExposedCard(fromPile);
  if (IsOn(PlayerFields().autoPlayUpOn) && !gDoingUndo && autoPlayFollows(kind, true)) SmartAutoPlay();
}

void CGame::DoForceMove(int16_t fromPile, int16_t fromCard, int16_t toPile, int16_t, uint8_t turnOver, int16_t,
                        int16_t kind) {
  CPile* source = GetPile(fromPile);
  CPile* destination = GetPile(toPile);
  if (!source || !destination || source->count < 1) return;
  if (toPile != fromPile && destination->count >= destination->GetCapacity()) {
    VDebugStr("DoForceMove: pile %d is full", toPile);
    return;
  }
  if (kind != kReturnCard) gTableState.movedACard = 1;
  // On the same pile the card keeps its number; otherwise it lands one above the present top.
  const int16_t toCard = toPile == fromPile ? destination->count : static_cast<int16_t>(destination->count + 1);
  if (!gDoingUndo) gUndoManager.AddForceMove(fromPile, fromCard, toPile, toCard, turnOver != 0);

  CTableChange change{fromPile, toPile};
  DoAnimation(kind, gVelocity, CardRect(fromPile, source->count), fromPile, fromCard, toPile, toCard, turnOver);
  if (kind != kReturnCard && kind != kFlipInPlace && toPile != fromPile) TransferTopCard(fromPile, toPile);
  LetGoOfHeldCards();
  destination->CheckForAdjustment();
  source->CheckForAdjustment();
  change.Finish();
  // Leaving out kFlipInPlace keeps this method and TurnUpExposedCard from calling each other in a
  // circle. Automatic play is not started here; that is left to the main moves.
  if (kind != kFlipInPlace && (!gDoingUndo || gDoingDeal)) TurnUpExposedCard(fromPile);
}

void CGame::FlipPile(int16_t fromPile, int16_t toPile) {
  CPile* source = GetPile(fromPile);
  CPile* destination = GetPile(toPile);
  if (!source || !destination || fromPile == toPile) return;
  // The negated pile number with card numbers of 0 sets a whole-pile flip apart from a card move,
  // whose pile numbers are positive. Flipping pile 2 is recorded with -2.
  if (!gDoingUndo) gUndoManager.AddMove(static_cast<int16_t>(-fromPile), 0, toPile, 0, 0);
  CTableChange change{fromPile, toPile};
  const int16_t cards = source->count;
  // Taking from the top reverses the order: A, B, C from the bottom up arrive as C, B, A. If the
  // destination fills up, the remaining cards stay in the source.
  for (int16_t i = 0; i < cards && destination->count < destination->GetCapacity(); ++i) {
    const uint8_t face = source->IsFaceUp(source->count);
    int16_t value = 0;
    int16_t suit = 0;
    source->RemoveTopCard(&value, &suit, 0, 0);
    destination->AddNewCard(value, suit, static_cast<uint8_t>(!face), 0);
  }
  change.Finish();
  Application().PlaySound(kMoveSound);
}

void CGame::FlipDeck(uint8_t flash) {
  CPile* stock = GetPile(kStockPile);
  if (!stock) return;
  if (flash == 1 && (stock->count > 0 || flashEmptyDeck)) FlashPile(kStockPile);
  if (wastePile != 0) {
    // The stock's count is tested again each round, so with 2 cards left and cardsPerDeckFlip 3
    // only 2 are turned. The first goes through MoveCard as the main move, the others through
    // DoForceMove as its follow-ups.
    for (int16_t i = 0; i < cardsPerDeckFlip && stock->count > 0; ++i) {
      GRVRect place = CardRect(kStockPile, stock->count);
      if (i == 0) {
        MoveCard(gVelocity, &place, kStockPile, stock->count, wastePile, 1, kDeckMove);
      } else {
        DoForceMove(kStockPile, stock->count, wastePile, 0, 1, 0, kDeckMove);
      }
    }
  }
  SetOpenHandCursor();
}

void CGame::CheatClick(GRVPoint where) {
  int16_t pileNumber = 0;
  int16_t card = -1;
  WhereIsPoint(where, &pileNumber, &card);
  CPile* pile = GetPile(pileNumber);
  if (pile) PressCard(pileNumber, card);
  // Only a buried card qualifies; a click on the top card, an empty pile or the bare table changes
  // no cards.
  if (pile && pile->count > 1 && card >= 1 && card < pile->count) {
    Application().PlaySound(kCheatSound);
    // With countCheat at 0 this use is not counted, but the flag is set so that the next one is.
    if (gTableState.countCheat) {
      cheated = 1;
      ++cheatCount;
    } else {
      gTableState.countCheat = 1;
    }
    CTableChange change{pileNumber};
    // Copied by value because the loop overwrites its slot first. The cards above each move down
    // one: A, B, C, D with card 2 chosen becomes A, C, D, B. They keep their faces, while the
    // chosen card ends face up.
    const CCard chosen = *pile->Card(card);
    for (int16_t i = static_cast<int16_t>(card + 1); i <= pile->count; ++i) {
      const CCard* above = pile->Card(i);
      pile->Card(static_cast<int16_t>(i - 1))->SetCard(above->value, above->suit, above->faceUp, 0);
    }
    pile->Card(pile->count)->SetCard(chosen.value, chosen.suit, 1, 0);
    change.Finish();
    if (IsOn(PlayerFields().autoPlayUpOn)) SmartAutoPlay();
    // Called after the automatic play, so that moves recorded there are covered too. The
    // rearrangement itself is not recorded, and older records name cards by positions it may have
    // changed.
    gUndoManager.IUndoManager();
    gTableState.movedACard = 1;
  }
  // The cheat is disarmed even when the click hit nothing usable, so each arming lasts for one
  // click.
  gTableState.cheatMode = 0;
}

// ---------------------------------------------------------------------------
// Questions of the window

void CGame::FixCursor(GRVPoint where) {
  if (IsOn(PlayerFields().showScore) && gTableState.scoreRect.Contains(where.h, where.v)) {
    MyShowArrowCursor();
  } else if (Application().OverTableButton(where)) {
    MyShowArrowCursor();
  } else {
    SetOpenHandCursor();
  }
}

void CGame::WhereIsPoint(GRVPoint where, int16_t* pile, int16_t* card) {
  *pile = 0;
  *card = -1;
  // The scan goes on after a hit, so a later pile overwrites an earlier one: if piles 3 and 5 both
  // contain the point, the answer is 5. A hit of 0 counts as well.
  for (int16_t p = 1; p <= numberOfPiles; ++p) {
    const CPile* candidate = GetPile(p);
    if (!candidate) continue;
    const int16_t hit = candidate->PtInPile(where);
    if (hit >= 0) {
      *pile = p;
      *card = hit;
    }
  }
}

void CGame::WhereIsRect(const GRVRect* rect, int16_t* pile, int16_t* card) {
  *pile = -1;
  *card = -1;
  int16_t best = 0;
  for (int16_t p = 1; p <= numberOfPiles; ++p) {
    const CPile* candidate = GetPile(p);
    if (!candidate) continue;
    const PileHit hit = candidate->RectInPile(rect);
    // The strict comparison keeps the lower-numbered pile on a tie, and starting from 0 means that
    // a pile without overlap is never chosen.
    if (hit.area > best) {
      best = hit.area;
      *pile = p;
      *card = hit.card;
    }
  }
}
