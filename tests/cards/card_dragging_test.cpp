// Dragging cards in the window, fed as synthetic GTK events on the test
// screen: clicks, holds, drops on a highlighted destination, throws toward
// and away from destinations, a run too long for FreeCell's free spaces,
// the picture held inside the window; and a whole FreeCell game from the
// data kit's winnable deals won by dragging, its won table compared with
// a stored picture. After every move the window must show exactly the
// table buffer: no trace of the dragged picture or of a highlight.
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_dragging.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/free_cell.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/game_start.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/piles.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tools/datakit/kvl_freecell_solver.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

using game_test::card;
using game_test::cardsOf;
using game_test::lay;
using Cards = std::vector<game_test::Card>;

namespace {

constexpr int16_t kFreeCellChoice = 10;
constexpr int16_t kCell1 = CFreeCell::kFirstCell;
constexpr int16_t kColumn1 = CFreeCell::kFirstColumn;
constexpr int16_t kSpadesHome = 14;

// The millisecond clock: one millisecond passes at every reading, and a
// test lets more pass when the player holds still.
uint32_t gMs = 1000;
uint32_t tick() { return ++gMs; }

std::vector<int16_t> gSounds;

GRVPoint at(int v, int h) { return GRVPoint{static_cast<int16_t>(v), static_cast<int16_t>(h)}; }

// The game's drag in progress, or its last one.
const CDragSession& drag() { return gGame->drag; }

class CardDragging : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    SetFrameCounterClock(tick);
    SetUpColors();
    window = kvl_test::makeGameWindow();
    gFirstExpose = false;
    ConnectInputHandlers();
    gSounds.clear();
    PlayerFields().autoPlayUpOn = 0;
    PlayerFields().winnableGamesOn = 1;
    gWinnableGames[kFreeCellChoice] = BuildWinnableListFromText(kFreeCellChoice);
    gTableState.gameChoice = kFreeCellChoice;
  }
  void TearDown() override {
    kvl_test::closeGameWindow(window);
    for (auto& list : gWinnableGames) list.clear();
    game_test::forgetSavedGame();
    SetFrameCounterClock(nullptr);
    gTableState.Reset();
    gThrowsAllowed = 1;
    gUndoManager.IUndoManager();
    PlayerFields() = QuietPlayerFields();
  }

  // The window at size 4 and a FreeCell game dealt as a game start does.
  CGame& start() {
    EXPECT_EQ(kvl_test::showGameWindowAt(window, 4), 0);
    window->UpdateButtons();
    return *gGame;
  }
  // Piles laid out by the test, then the whole table drawn again.
  CGame& table(const std::vector<std::pair<int16_t, Cards>>& piles) {
    CGame& game = start();
    game_test::clearTable(game);
    for (const auto& [pile, cards] : piles) lay(game, pile, cards);
    redraw();
    gUndoManager.IUndoManager();
    gSounds.clear();  // the deal's shuffle
    return game;
  }
  void redraw() {
    DrawEverything();
    window->Draw();
    window->UpdateButtons();
  }

  void send(GdkEventType type, GRVPoint where) { kvl_test::pointerEvent(window, type, where); }
  void press(GRVPoint where) { send(GDK_BUTTON_PRESS, where); }
  void moveTo(GRVPoint where) { send(GDK_MOTION_NOTIFY, where); }
  void release(GRVPoint where) { send(GDK_BUTTON_RELEASE, where); }
  // Motion from one point to another in steps of equal length.
  void glide(GRVPoint from, GRVPoint to, int steps) {
    for (int i = 1; i <= steps; ++i) {
      moveTo(at(from.v + (to.v - from.v) * i / steps, from.h + (to.h - from.h) * i / steps));
    }
  }

  static GRVRect rectOf(int16_t pile, int16_t cardNumber) { return kvl_test::cardRect(pile, cardNumber); }
  static GRVPoint grip(int16_t pile, int16_t cardNumber) { return kvl_test::cardGrip(pile, cardNumber); }
  // Fingerprint of a rectangle of the table buffer.
  static uint64_t bufferChecksum(const GRVRect& r) {
    uint64_t sum = 1469598103934665603ull;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        sum = (sum ^ (cards_test::pixelAt(gTableBuffers.images.offscreen1->image.pixmap, x, y) & 0xFFFFFF)) *
              1099511628211ull;
      }
    }
    return sum;
  }

  // The program, with its sounds recorded.
  struct Program : KVLProgram {
    void PlaySound(int16_t id) override { gSounds.push_back(id); }
  };

  cards_test::KitData kit;
  Program program;
  game_test::ApplicationInUse inUse{program};
  KVLWindow* window = nullptr;
};

// Columns other than the first hold a king each, so that an ace there has
// only the cells and its foundation to go to.
std::vector<std::pair<int16_t, Cards>> aceOnTheFirstColumn() {
  std::vector<std::pair<int16_t, Cards>> piles{{kColumn1, {card("KD"), card("AS")}}};
  for (int16_t p = kColumn1 + 1; p <= CFreeCell::kLastColumn; ++p) piles.push_back({p, {card("KH")}});
  return piles;
}

TEST_F(CardDragging, AQuickClickPlaysTheCardAndAHoldSendsItBack) {
  CGame& game = table({{kColumn1, {card("KD"), card("9C")}}, {kColumn1 + 1, {card("10H")}}, {kColumn1 + 2, {card("AS")}}});
  // A press and release 3 pixels apart at once: a click.
  const GRVPoint ace = grip(kColumn1 + 2, 1);
  press(ace);
  release(at(ace.v + 2, ace.h + 1));
  EXPECT_EQ(cardsOf(game, kSpadesHome), (Cards{card("AS")}));
  EXPECT_EQ(gKindOfMove, kDoubleClickMove);
  EXPECT_EQ(gSounds, (std::vector<int16_t>{5001}));
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingNothing);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);

  // The same press held 600 ms: the card stays, without a sound.
  gSounds.clear();
  const GRVPoint nine = grip(kColumn1, 2);
  press(nine);
  moveTo(at(nine.v + 2, nine.h + 2));
  gMs += 600;
  release(at(nine.v + 2, nine.h + 2));
  EXPECT_EQ(cardsOf(game, kColumn1), (Cards{card("KD"), card("9C")}));
  EXPECT_EQ(gKindOfMove, kReturnCard);
  EXPECT_TRUE(gSounds.empty());
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(CardDragging, ADropOnTheHighlightedDestination) {
  CGame& game = table({{kColumn1, {card("KD"), card("9C")}}, {kColumn1 + 1, {card("JS"), card("10H")}}});
  const GRVPoint from = grip(kColumn1, 2);
  press(from);
  const GRVRect landing = rectOf(kColumn1 + 1, 3);
  const GRVRect start = rectOf(kColumn1, 2);
  const GRVPoint to = at(from.v + landing.top - start.top, from.h + landing.left - start.left);
  const GRVRect target = rectOf(kColumn1 + 1, 2);
  const uint64_t plainTarget = bufferChecksum(target);
  glide(from, to, 8);
  EXPECT_EQ(drag().gChosen, 1);
  EXPECT_EQ(drag().gLastPile, kColumn1 + 1);
  EXPECT_EQ(drag().gLastCardNumber, 2);
  EXPECT_NE(bufferChecksum(target), plainTarget);
  // The dragged picture is in the window, not in the table buffer.
  EXPECT_GT(kvl_test::windowDifferences(), 0);
  // Away over empty table the highlight goes; back again it returns.
  const GRVPoint away = at(to.v + 200, to.h);
  glide(to, away, 4);
  EXPECT_EQ(drag().gChosen, 0);
  EXPECT_EQ(bufferChecksum(target), plainTarget);
  glide(away, to, 4);
  EXPECT_EQ(drag().gChosen, 1);
  const GRVPoint vector = drag().ThrowVector();
  release(to);
  EXPECT_EQ(gKindOfMove, kDropMove);
  EXPECT_EQ(drag().gCardDragVelocity.h, vector.h / 4);
  EXPECT_EQ(drag().gCardDragVelocity.v, vector.v / 4);
  EXPECT_EQ(cardsOf(game, kColumn1 + 1), (Cards{card("JS"), card("10H"), card("9C")}));
  EXPECT_EQ(gSounds, (std::vector<int16_t>{5001}));
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(CardDragging, AThrowTowardAFoundationLandsThere) {
  CGame& game = table(aceOnTheFirstColumn());
  const GRVPoint from = grip(kColumn1, 2);
  const GRVRect start = rectOf(kColumn1, 2);
  const GRVRect home = rectOf(kSpadesHome, 1);
  // Down the table below the foundation, then straight up toward it,
  // released over empty table.
  press(from);
  const int dh = home.left - start.left;
  const int belowV = from.v + 320 - start.top;
  glide(from, at(belowV + 80, from.h + dh), 3);
  glide(at(belowV + 80, from.h + dh), at(belowV, from.h + dh), 10);
  EXPECT_EQ(drag().gChosen, 0);
  const GRVPoint vector = drag().ThrowVector();
  EXPECT_EQ(vector.h, 0);
  EXPECT_EQ(vector.v, -72);
  release(at(belowV, from.h + dh));
  EXPECT_EQ(gKindOfMove, kThrowMove);
  EXPECT_EQ(drag().gCardDragVelocity.v, -72);
  EXPECT_EQ(drag().gCardDragVelocity.h, 0);
  EXPECT_EQ(cardsOf(game, kSpadesHome), (Cards{card("AS")}));
  EXPECT_EQ(gSounds, (std::vector<int16_t>{5001}));
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(CardDragging, AThrowAwayFromEveryDestinationSendsTheCardBack) {
  CGame& game = table(aceOnTheFirstColumn());
  const GRVPoint from = grip(kColumn1, 2);
  const GRVRect start = rectOf(kColumn1, 2);
  const GRVRect home = rectOf(kSpadesHome, 1);
  press(from);
  const int dh = home.left - start.left;
  const int aboveV = from.v + 240 - start.top;
  glide(from, at(aboveV, from.h + dh), 3);
  // Straight down, away from the foundation above and the cells up right.
  glide(at(aboveV, from.h + dh), at(aboveV + 72, from.h + dh), 9);
  EXPECT_EQ(drag().ThrowVector().v, 72);
  release(at(aboveV + 72, from.h + dh));
  EXPECT_EQ(gKindOfMove, kReturnCard);
  EXPECT_EQ(cardsOf(game, kColumn1), (Cards{card("KD"), card("AS")}));
  EXPECT_EQ(game.CardCount(kSpadesHome), 0);
  EXPECT_EQ(gSounds, (std::vector<int16_t>{5002}));
  EXPECT_EQ(kvl_test::windowDifferences(), 0);

  // A slow drag (a throw of total length 7) released on empty table goes
  // back too, with the same sound.
  gSounds.clear();
  press(from);
  glide(from, at(aboveV, from.h + dh), 3);
  glide(at(aboveV, from.h + dh), at(aboveV - 4, from.h + dh - 3), 10);
  EXPECT_EQ(drag().ThrowVector().v, -4);
  EXPECT_EQ(drag().ThrowVector().h, -3);
  release(at(aboveV - 4, from.h + dh - 3));
  EXPECT_EQ(gKindOfMove, kReturnCard);
  EXPECT_EQ(game.CardCount(kSpadesHome), 0);
  EXPECT_EQ(gSounds, (std::vector<int16_t>{5002}));
  EXPECT_EQ(kvl_test::windowDifferences(), 0);

  // With throws not allowed, the fast throw toward the foundation fails too.
  gThrowsAllowed = 0;
  press(from);
  glide(from, at(aboveV + 80, from.h + dh), 3);
  glide(at(aboveV + 80, from.h + dh), at(aboveV, from.h + dh), 10);
  release(at(aboveV, from.h + dh));
  EXPECT_EQ(gKindOfMove, kReturnCard);
  EXPECT_EQ(game.CardCount(kSpadesHome), 0);
}

TEST_F(CardDragging, ARunTooLongForTheFreeSpacesGoesBackWithOneError) {
  // Every cell full and no empty column: one card at a time.
  std::vector<std::pair<int16_t, Cards>> piles{{kColumn1, {card("10H"), card("9S"), card("8H")}},
                                               {kColumn1 + 1, {card("JS")}}};
  for (int16_t p = kColumn1 + 2; p <= CFreeCell::kLastCell; ++p) piles.push_back({p, {card("KC")}});
  CGame& game = table(piles);
  kvl_test::DialogAnswerer answerer;
  const GRVPoint from = grip(kColumn1, 1);
  const GRVRect landing = rectOf(kColumn1 + 1, 2);
  const GRVRect start = rectOf(kColumn1, 1);
  const GRVPoint to = at(from.v + landing.top - start.top, from.h + landing.left - start.left);
  press(from);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingSeveralCards);
  EXPECT_EQ(drag().gNumCardsToMove, 3);
  glide(from, to, 6);
  EXPECT_EQ(drag().gChosen, 0);
  EXPECT_EQ(gNotEnoughEmptySpacesFlag, 1);
  release(to);
  EXPECT_EQ(cardsOf(game, kColumn1), (Cards{card("10H"), card("9S"), card("8H")}));
  ASSERT_EQ(answerer.shown.size(), 1u);
  EXPECT_NE(answerer.shown[0].message.find("not enough free cells"), std::string::npos) << answerer.shown[0].message;
  EXPECT_EQ(gNotEnoughEmptySpacesFlag, 0);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);

  // A run with nowhere to go at all goes back without the error.
  lay(game, CFreeCell::kLastCell, {});
  redraw();
  const GRVPoint nine = grip(kColumn1, 2);
  press(nine);
  glide(nine, at(nine.v - 200, nine.h + 100), 5);
  release(at(nine.v - 200, nine.h + 100));
  EXPECT_EQ(answerer.shown.size(), 1u);
  EXPECT_EQ(cardsOf(game, kColumn1).size(), 3u);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(CardDragging, AKlondikeRunDroppedTurnsUpTheCardUnderIt) {
  gTableState.gameChoice = 12;
  gWinnableGames[12] = {1, 1};
  constexpr int16_t kFirst = 2;
  CGame& game = table({{kFirst, {card("kd"), card("9S"), card("8H")}}, {kFirst + 1, {card("JS"), card("10H")}}});
  ASSERT_STREQ(game.gameName, "Klondike");
  const GRVPoint from = grip(kFirst, 2);
  const GRVRect start = rectOf(kFirst, 2);
  const GRVRect landing = rectOf(kFirst + 1, 3);
  const GRVPoint to = at(from.v + landing.top - start.top, from.h + landing.left - start.left);
  press(from);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingSeveralCards);
  glide(from, to, 6);
  EXPECT_EQ(drag().gChosen, 1);
  EXPECT_EQ(drag().gLastPile, kFirst + 1);
  release(to);
  EXPECT_EQ(gKindOfMove, kDropMove);
  EXPECT_EQ(cardsOf(game, kFirst + 1), (Cards{card("JS"), card("10H"), card("9S"), card("8H")}));
  EXPECT_EQ(cardsOf(game, kFirst), (Cards{card("KD")}));
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
  // Undone in one step: the run back and the king face down again.
  gUndoManager.Undo();
  EXPECT_EQ(cardsOf(game, kFirst), (Cards{card("kd"), card("9S"), card("8H")}));
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(CardDragging, ThePictureStaysInsideTheWindow) {
  table({{kColumn1, {card("KD"), card("9C")}}});
  const GRVPoint from = grip(kColumn1, 2);
  press(from);
  glide(from, at(from.v, gTableState.windowWidth + 300), 4);
  EXPECT_EQ(drag().gNewRect.right, gTableState.windowWidth);
  glide(at(from.v, gTableState.windowWidth + 300), at(-400, -400), 4);
  EXPECT_EQ(drag().gNewRect.left, 0);
  EXPECT_EQ(drag().gNewRect.top, 0);
  gMs += 600;
  release(at(-400, -400));
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
}

TEST_F(CardDragging, AWinnableDealWonByDragging) {
  const WinnableList& list = gWinnableGames[kFreeCellChoice];
  ASSERT_GE(WinnableCount(list), 1);
  gWinnableGames[kFreeCellChoice] = {1, list[1]};
  PlayerFields().flyingCardsOn = 0;
  CGame& game = start();
  ASSERT_EQ(game.randSeed, static_cast<uint32_t>(list[1]));
  const auto deal = datakit::freecell::dealFromSeed(game.randSeed);
  for (int16_t c = 0; c < 8; ++c) {
    ASSERT_EQ(game.CardCount(static_cast<int16_t>(kColumn1 + c)), static_cast<int16_t>(deal.columns[static_cast<size_t>(c)].size()));
  }
  const auto solution = datakit::freecell::solve(deal);
  ASSERT_TRUE(solution.has_value());

  using datakit::freecell::Place;
  const int16_t homeOfSuit[5] = {0, 14, 17, 15, 16};
  int moveNumber = 0;
  for (const auto& move : *solution) {
    SCOPED_TRACE(++moveNumber);
    const int16_t from = static_cast<int16_t>(move.from == Place::Column ? kColumn1 + move.fromIndex : kCell1 + move.fromIndex);
    const int16_t to = move.to == Place::Column ? static_cast<int16_t>(kColumn1 + move.toIndex)
                       : move.to == Place::Cell ? static_cast<int16_t>(kCell1 + move.toIndex)
                                                : homeOfSuit[move.toIndex];
    const int16_t fromCard = static_cast<int16_t>(game.CardCount(from) - move.count + 1);
    const int16_t before = game.CardCount(to);
    const GRVRect start = rectOf(from, fromCard);
    const GRVRect landing = rectOf(to, static_cast<int16_t>(before + 1));
    const GRVPoint grab = grip(from, fromCard);
    const GRVPoint drop = at(grab.v + landing.top - start.top, grab.h + landing.left - start.left);
    press(grab);
    glide(grab, drop, 4);
    ASSERT_EQ(drag().gChosen, 1);
    ASSERT_EQ(drag().gLastPile, to);
    release(drop);
    ASSERT_EQ(game.CardCount(to), before + move.count);
  }
  EXPECT_EQ(game.Score(), 52);
  EXPECT_EQ(kvl_test::windowDifferences(), 0);
  EXPECT_EQ(kvl_test::compareWithGolden(window->Drawable(), "freecell_won_size4.png", 0.001), "");
}

}  // namespace
