// CGame, the abstract patience game: it owns the piles of the table, knows
// which are the stock and the foundations, and makes every change of the
// table — single-card and run moves with their animation, the record of
// each move for undo, the turning up of a card a move exposes, automatic
// play, turning the stock over and the cheat. It answers the window's
// questions (which pile and card lie under a point or a dragged picture)
// and defines the score. Concrete games override the layout, the deal and
// the rules; exactly one game exists at a time, gGame.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/game/card_dragging.h"
#include "cards/game/piles.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// Move kinds: they choose the animation, whether the move is recorded and
// whether automatic play follows.
enum KVLMoveKind : int16_t {
  kReturnCard = 0,        // a drag that found no destination
  kDropMove = 1,          // dropped on a highlighted destination
  kThrowMove = 2,         // thrown toward a destination
  kNoAnimation = 3,
  kDoubleClickMove = 4,   // a click on a card
  kAutoPlayMove = 5,
  kUndoMove = 6,
  kRedoMove = 7,
  kNoAnimation8 = 8,
  kDeckMove = 9,          // from the stock, or undo or redo of a move from or to it
  kNoAnimation10 = 10,
  kFlipInPlace = 11,      // the top card turned over where it lies
};

constexpr int16_t kStockPile = 1;
constexpr int16_t kMaxPiles = 53;

// The numbers a game's ITheGame gives its table. Every game has one deck
// and four foundations of 13 cards, each starting with the ace of its suit.
struct CTableSettings {
  int16_t numberOfPiles = 0;
  int16_t wastePile = 0;  // 0: none
  int16_t cardsPerDeckFlip = 1;
  uint8_t flashEmptyDeck = 0;
  int16_t firstFoundation = 0;
  std::array<int16_t, 4> foundationSuits{1, 2, 3, 4};  // left to right
  int16_t cheatDialogID = 0;
};

class CGame {
 public:
  CGame() = default;
  virtual ~CGame();
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // Second phase after ITheGame: the score shown is 0 and the clock starts.
  virtual void IGame(uint8_t winnable);
  // Builds and lays out the piles, then deals or restores the saved game.
  virtual void ITheGame(uint8_t restoreSaved);
  // Automatic play after the deal (the games deal first, then call this).
  virtual void Deal();
  // The whole table into gTableBuffers.images.offscreen1 (table_picture.h draws it).
  virtual void Draw();
  virtual void GetHintRect(GRVRect* r);
  virtual void AdjustLayout(uint8_t first) { (void)first; }
  virtual void FinishShowingMovesToClickedSpace() {}
  // The game's rules: may card fromCard of fromPile (and the cards above
  // it) land on card toCard of toPile?
  virtual bool ValidMove(int16_t fromPile, int16_t fromCard, int16_t toPile, int16_t toCard);
  // A destination for the card: the lowest valid foundation, else the
  // lowest valid non-empty play pile, else the lowest valid empty one.
  virtual bool FindValidMove(int16_t pile, int16_t card, int16_t* toPile, int16_t* toCard);
  virtual int16_t CountValidMoves();
  virtual bool AnyGoodMovesLeft();
  virtual bool IsThereAValidMove();
  virtual bool IsThereAFoundationMove();
  virtual void HiliteAllMoves();
  // One card from where it is drawn (rect) to the top of toPile.
  virtual void MoveCard(GRVPoint velocity, GRVRect* rect, int16_t fromPile, int16_t fromCard, int16_t toPile,
                        uint8_t turnOver, int16_t kind);
  // Card fromCard and every card above it, in order, to the top of toPile.
  virtual void MoveSequenceOfCards(GRVPoint velocity, GRVRect* rect, int16_t fromPile, int16_t fromCard,
                                   int16_t toPile, int16_t kind);
  // The top card of fromPile as a follow-up of the move before it: undone
  // and redone together with that move.
  virtual void DoForceMove(int16_t fromPile, int16_t fromCard, int16_t toPile, int16_t spare1, uint8_t turnOver,
                           int16_t spare2, int16_t kind);
  // Plays safe cards to the foundations while the option is on.
  virtual void SmartAutoPlay();
  virtual bool IsMoveSafe(int16_t pile, int16_t card);
  // Turns a whole pile over onto another, each card's face reversed.
  virtual void FlipPile(int16_t fromPile, int16_t toPile);
  virtual void Click(GRVPoint where);
  // A click while the cheat is armed: the clicked buried card comes to
  // the top of its pile.
  virtual void CheatClick(GRVPoint where);
  virtual int16_t GetCheatDialogID() { return cheatDialogID; }
  // Turns cardsPerDeckFlip cards from the stock onto the waste.
  virtual void FlipDeck(uint8_t flash);
  // The pointer for a point of the table.
  virtual void FixCursor(GRVPoint where);
  // The highest-numbered pile containing the point (0, -1 when none).
  virtual void WhereIsPoint(GRVPoint where, int16_t* pile, int16_t* card);
  // Cards on the foundations.
  virtual int16_t Score();
  virtual bool IsScoreBetter(int16_t a, int16_t b) { return a > b; }
  // The game into gSavedGame, written for the current player; and the
  // piles, seed and cheats back from it (saved_game.cpp).
  virtual void SaveGame();
  virtual void ReadGame();

  int16_t GetNumberOfPiles() const { return numberOfPiles; }
  // Pile n (1..numberOfPiles), or null.
  CPile* GetPile(int16_t n) const;
  // The pile overlapping rect most (ties to the lower number; -1 when none).
  void WhereIsRect(const GRVRect* rect, int16_t* pile, int16_t* card);
  void CheckPilesForAdjustment();
  bool IsPlayPile(int16_t pile) const { return pile >= 2 && pile < firstFoundation; }
  bool IsFoundation(int16_t pile) const {
    return pile >= firstFoundation && pile < firstFoundation + numberOfFoundations;
  }
  int16_t CardCount(int16_t pile) const;

  // Move search and highlights (the search itself is above).
  bool DoubleClick(int16_t pile, int16_t card);
  // Which cards of each play pile a scan for moves looks at.
  enum class ScanCards { TopCard, FaceUpFromBottom, AllFromTop };
  using PlayableCardVisit = std::function<bool(int16_t pile, int16_t card, int16_t toPile)>;
  // Visits, pile by pile from pile 2 up to the first foundation, the cards
  // the scan looks at that have a destination (FindValidMove), with that
  // destination; a visit answering true ends the scan, and the answer is
  // whether one did.
  bool VisitPlayableCards(ScanCards cards, const PlayableCardVisit& visit);
  // The highlight kind of a move to toPile: to a foundation, to a play
  // pile holding cards, or to an empty one.
  int16_t HiliteKindOfMoveTo(int16_t toPile) const;
  void HiliteCardsByRank(int16_t rank);
  void HiliteCardsBySuit(int16_t suit);

  // Animations of a move: the card or run shown travelling from rect to its
  // landing place (toPile, toCard).
  void DoAnimation(int16_t kind, GRVPoint velocity, GRVRect rect, int16_t fromPile, int16_t fromCard, int16_t toPile,
                   int16_t toCard, uint8_t turnOver);
  void DoMultiCardAnimation(int16_t kind, GRVPoint velocity, GRVRect rect, int16_t fromPile, int16_t fromCard,
                            int16_t toPile, int16_t toCard, int16_t vertOffset);
  void ReturnCardAnimation(GRVPoint velocity, int16_t value, int16_t suit, GRVRect rect, int16_t pile, int16_t card);
  void DoDragAnimation(GRVPoint velocity, int16_t value, int16_t suit, GRVRect rect, int16_t pile, int16_t card);
  void ThrowCardAnimation(GRVPoint velocity, int16_t value, int16_t suit, GRVRect rect, int16_t pile, int16_t card,
                          int16_t style);
  void ReturnPileAnimation(GRVPoint velocity, int16_t count, const int16_t* values, const int16_t* suits,
                           GRVRect rect, int16_t pile, int16_t card, int16_t dy);
  void DoDragPileAnimation(GRVPoint velocity, int16_t count, const int16_t* values, const int16_t* suits,
                           GRVRect rect, int16_t pile, int16_t card, int16_t dy);
  void ThrowPileAnimation(GRVPoint velocity, int16_t count, const int16_t* values, const int16_t* suits,
                          GRVRect rect, int16_t pile, int16_t card, int16_t dy, int16_t style);

  // Dragging: a press on a card starts it, the release ends it.
  int16_t TrackCardDrag(int16_t pile, int16_t card, int16_t* spare);
  int16_t TrackMultiCardDrag(int16_t pile, int16_t card, int16_t* spare);
  void MouseMovedColorDragGraphics();
  void MouseMovedColorMultiDragGraphics();
  void FinishColorDragGraphics();
  void FinishColorMultiDragGraphics();

  // The score box and the hint picture (score_display.cpp). The box shows
  // the score, or for a cheated game the score before the first cheat.
  int16_t ScoreToShow();
  void DrawScore();
  void ReallyDrawScore(int16_t score);
  void DrawDigit(int16_t digit, GRVPoint where);
  void HiliteScore();
  void DrawSpecialHintPICT(uint8_t hilite);

  int16_t numberOfPiles = 0;
  int16_t wastePile = 0;
  int16_t cardsPerDeckFlip = 1;
  uint8_t flashEmptyDeck = 0;
  int16_t firstFoundation = 0;
  int16_t numberOfFoundations = 0;
  int16_t numberOfCards = 0;
  int16_t shownScore = 0;
  char gameName[50] = {};
  std::array<std::unique_ptr<CPile>, kMaxPiles + 1> piles;  // 1..numberOfPiles
  int32_t startTime = 0;
  int16_t scoreLeft = 0;
  int16_t scoreTop = 0;
  uint32_t randSeed = 0;
  uint8_t winnableDeal = 0;
  uint8_t cheated = 0;
  int16_t cheatCount = 0;
  int16_t cheatDialogID = 0;
  // The drag in progress, or the last one.
  CDragSession drag;

 protected:
  // The card's place in its pile.
  GRVRect CardRect(int16_t pile, int16_t card) const;
  // The union of card's place and the pile's top card's.
  GRVRect RunRect(int16_t pile, int16_t card) const;
  // The exposed top card of a pile other than the stock turned up as a
  // follow-up.
  void TurnUpExposedCard(int16_t pile);
  // The top card of fromPile onto toPile with the face it has, nothing drawn.
  void TransferTopCard(int16_t fromPile, int16_t toPile);
  // The pile highlighted for a moment, as a press shows it.
  void FlashPile(int16_t pile);
  // A press on a card (or an empty pile's place) shown: the closed hand
  // and the card flashed.
  void PressCard(int16_t pile, int16_t card);

  // The steps every game's set-up shares. First: the table buffer becomes
  // the draw view, the settings are taken and the foundations made. Last,
  // once the game has made its other piles: the piles laid out, then the
  // saved game restored or a new deal.
  void SetUpTable(const CTableSettings& settings);
  void LayOutAndStart(uint8_t restoring);
  // Pile placed for the window size: its first card at place, each next
  // one dy lower, room for capacity cards, and a fan that may grow rows
  // offsets beyond one card (0: no fan).
  void PlacePile(int16_t pile, GRVRect place, int16_t dy, int16_t capacity, int16_t rows, uint8_t first);
  // The steps every deal shares: a new deck into the stock face down,
  // shuffled, and every pile drawn and shown; then card by card the
  // stock's top card onto a pile, face up or down, each step shown.
  void PutShuffledDeckInStock();
  void DealCardTo(int16_t pile, uint8_t faceUp);
  // Every card the scan finds with a destination highlighted by the kind
  // of its move, then the highlights shown.
  void HiliteMovesOf(ScanCards cards);
};

// The current game; null while none exists.
extern CGame* gGame;

// The game and the table's state the engine reads and writes.
extern int16_t gKindOfMove;
extern GRVPoint gVelocity;           // always (0, 0)
extern uint8_t gDoingUndo;           // a replay is running: nothing is recorded
extern uint8_t gDoingDeal;
extern uint8_t gThrowsAllowed;
extern uint8_t gNotEnoughEmptySpacesFlag;
extern uint8_t gQuickHelpHackOn;
extern uint8_t gWonPokerSquare;
extern uint8_t gPlayingChallengeGame;

// The current time in seconds since 1970.
int32_t SecondsNow();
// The start velocity of a computed throw of a card drawn at from to its
// landing place.
GRVPoint ComputedThrowVelocity(const GRVRect& from, const GRVRect& landing);
// |left difference| + |top difference|.
int16_t DistanceMoved(const GRVRect& a, const GRVRect& b);
