// Games played through the window as a new player plays them: GTK presses,
// motion, releases, double presses and keys on the game window, the Edit
// menu, and the program's idle step between them. After every step the
// table buffer must equal the table drawn afresh from the piles, and the
// window must show exactly the table buffer; during a drag, everywhere but
// under the dragged picture; an empty place under it that takes the cards
// shows highlighted as other places do. The windows of two drags over empty
// places, and the table under the dragged cards, are saved beside the build
// ("kvl_drag_over_empty_column.png", "kvl_drag_over_empty_free_cell.png",
// each also as "..._table.png"). Also: a card let go over its own pile,
// the playable cards after an undo, the table's buttons at every size.
#include "cards/app/background_manager.h"
#include "cards/app/kvl_app.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_dragging.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/free_cell.h"
#include "cards/game/klondike.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/score_display.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/support/test_support.h"

#include <cairo.h>

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

using game_test::card;
using game_test::cardsOf;
using Cards = std::vector<game_test::Card>;

namespace {

constexpr int16_t kKlondikeChoice = 12;
constexpr int16_t kFreeCellChoice = 10;

// The millisecond clock: one millisecond passes at every reading; a step
// lets more pass where the player holds still.
uint32_t gMs = 1000;
uint32_t tick() { return ++gMs; }

GRVPoint at(int v, int h) { return GRVPoint{static_cast<int16_t>(v), static_cast<int16_t>(h)}; }

class TableTruth : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    SetFrameCounterClock(tick);
    SetUpColors();
    gApp = &app;
    ASSERT_EQ(gDatabaseFile.Open(dir.path() + "/prefs", GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    // The kit's backgrounds: a new player's table shows a random one.
    gBGManager.IBGManager();
    // A new player, with a new player's options.
    ASSERT_TRUE(AddOnePlayer("", 0));
    PlayerFields().winnableGamesOn = 1;
    window = kvl_test::makeGameWindow();
    gFirstExpose = false;
    gKVLMenu.Init(666);
    ConnectInputHandlers();
  }
  void TearDown() override {
    kvl_test::closeGameWindow(window);
    gDatabaseFile.Close();
    gBGManager.FREE();
    for (auto& list : gWinnableGames) list.clear();
    game_test::forgetSavedGame();
    SetFrameCounterClock(nullptr);
    kvl_test::forgetPlayersAndKeys();
    gTableState.Reset();
    gThrowsAllowed = 1;
    gUndoManager.IUndoManager();
  }

  // The window at size 4 and a deal of the game from seed, as a game start
  // makes it, followed by an idle step.
  void start(int16_t choice, int32_t seed) {
    gTableState.gameChoice = choice;
    gWinnableGames[static_cast<size_t>(choice)] = {1, seed};
    ASSERT_EQ(kvl_test::showGameWindowAt(window, 4), 0);
    ASSERT_NE(gGame, nullptr);
    check("the deal");
  }

  // After every step, before the program's idle step (which may draw over
  // what the step left) and after it: the table buffer is the table drawn
  // afresh, and the window shows the buffer.
  void check(const std::string& step) {
    ++steps;
    const std::string name = "step " + std::to_string(steps) + " (" + step + ")";
    EXPECT_EQ(kvl_test::windowDifferences(), 0) << name << ", window before the idle step";
    EXPECT_EQ(kvl_test::tableDifferences(truthName(steps, "early")), 0) << name << ", buffer before the idle step";
    app.Idle();
    pump();
    EXPECT_EQ(kvl_test::windowDifferences(), 0) << name << ", window";
    EXPECT_EQ(kvl_test::tableDifferences(truthName(steps, "late")), 0) << name << ", buffer";
    EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingNothing) << name;
  }
  std::string truthName(int step, const char* when) const {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_step" +
           std::to_string(step) + "_" + when;
  }
  // While a card is dragged: the buffer is the table drawn afresh (the
  // dragged cards held off it), and the window shows the buffer everywhere
  // but under the dragged picture, where the picture is. The window is
  // saved as a picture for a look.
  void checkDuringDrag(const std::string& what, const std::string& picture) {
    const std::string name = what + " during the drag";
    EXPECT_EQ(kvl_test::tableDifferences(picture + "_truth"), 0) << name;
    const PictureCheck shown = checkPicture();
    EXPECT_EQ(shown.offPicture, 0) << name << ": the window off the dragged picture";
    // A card has black pips and letters, never a black field.
    const GRVRect dragged = gGame->drag.gNewRect;
    EXPECT_LT(shown.blackInPicture, dragged.Width() * dragged.Height() / 4) << name << ": the dragged picture";
    cairo_surface_write_to_png(window->Drawable(), (testing_support::buildDir() + "/" + picture + ".png").c_str());
    cairo_surface_write_to_png(gTableBuffers.images.offscreen1->image.pixmap,
                               (testing_support::buildDir() + "/" + picture + "_table.png").c_str());
  }
  // The window during a drag: the pixels off the dragged picture that are
  // not the table buffer's, and the black ones in the picture.
  struct PictureCheck {
    int offPicture = 0;
    int blackInPicture = 0;
  };
  PictureCheck checkPicture() const {
    const GRVRect dragged = gGame->drag.gNewRect;
    PictureCheck result;
    kvl_test::forEachPixelPair(window->Drawable(), gTableBuffers.images.offscreen1->image.pixmap,
                               gTableState.windowWidth, gTableState.windowHeight,
                               [&](int x, int y, uint32_t shown, uint32_t table) {
                                 if (dragged.Contains(static_cast<int16_t>(x), static_cast<int16_t>(y))) {
                                   result.blackInPicture += shown == 0;
                                 } else {
                                   result.offPicture += shown != table;
                                 }
                               });
    return result;
  }
  // Pending events handled; a dialog answerer's poll is always pending, so
  // the count is bounded.
  static void pump() {
    for (int i = 0; i < 100 && gtk_events_pending(); ++i) gtk_main_iteration();
  }

  // Pointer events on the table.
  void send(GdkEventType type, GRVPoint where) { kvl_test::pointerEvent(window, type, where); }
  void press(GRVPoint where) { send(GDK_BUTTON_PRESS, where); }
  void moveTo(GRVPoint where) { send(GDK_MOTION_NOTIFY, where); }
  void release(GRVPoint where) { send(GDK_BUTTON_RELEASE, where); }
  // Motion in equal steps, a few milliseconds apart; after each step of a
  // drag, the window off the dragged picture shows the table buffer.
  void glide(GRVPoint from, GRVPoint to, int count, uint32_t msApart = 8) {
    for (int i = 1; i <= count; ++i) {
      gMs += msApart;
      moveTo(at(from.v + (to.v - from.v) * i / count, from.h + (to.h - from.h) * i / count));
      if (gTableState.mouseTrackingMode == kTrackingOneCard || gTableState.mouseTrackingMode == kTrackingSeveralCards) {
        EXPECT_EQ(checkPicture().offPicture, 0) << "step " << steps + 1 << ", motion " << i;
      }
    }
  }
  // Keys on the window.
  void key(GdkEventType type, unsigned keyval) { kvl_test::keyEvent(window, type, keyval); }
  void tap(unsigned keyval, const std::string& name) {
    key(GDK_KEY_PRESS, keyval);
    key(GDK_KEY_RELEASE, keyval);
    check(name);
  }
  void choose(long item, const std::string& name) {
    gtk_menu_item_activate(GTK_MENU_ITEM(gKVLMenu.FindItem(item)));
    check(name);
  }

  static GRVRect rectOf(int16_t pile, int16_t cardNumber) { return kvl_test::cardRect(pile, cardNumber); }
  static GRVPoint grip(int16_t pile, int16_t cardNumber) { return kvl_test::cardGrip(pile, cardNumber); }
  // Where the card named ("9H") lies: its pile and its number there.
  static std::pair<int16_t, int16_t> find(const std::string& name) {
    const game_test::Card wanted = card(name);
    for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p) {
      const Cards cards = cardsOf(*gGame, p);
      for (size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].value == wanted.value && cards[i].suit == wanted.suit) return {p, static_cast<int16_t>(i + 1)};
      }
    }
    ADD_FAILURE() << name << " is nowhere";
    return {kStockPile, 1};
  }
  // The top card of a pile ("" when empty).
  static std::string top(int16_t pile) {
    const Cards cards = cardsOf(*gGame, pile);
    return cards.empty() ? "" : game_test::nameOf(cards.back());
  }
  // The cards the card list highlights, with their kinds.
  using Highlight = std::vector<std::tuple<int16_t, int16_t, int16_t>>;  // pile, card, kind
  static Highlight shownHighlight() {
    Highlight shown;
    for (size_t i = 0; i < static_cast<size_t>(gTheCardList.entryCount); ++i) {
      shown.emplace_back(gTheCardList.entries[i].pile, gTheCardList.entries[i].card, gTheCardList.kinds[i]);
    }
    return shown;
  }
  static std::vector<Cards> table() {
    std::vector<Cards> piles;
    for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p) piles.push_back(cardsOf(*gGame, p));
    return piles;
  }
  // Where the picture of the card must be let go for it to land on pile to.
  static GRVPoint dropPoint(const std::string& name, int16_t to) {
    const auto [pile, n] = find(name);
    const GRVRect start = rectOf(pile, n);
    const GRVRect landing = rectOf(to, static_cast<int16_t>(gGame->CardCount(to) + 1));
    const GRVPoint grab = grip(pile, n);
    return at(grab.v + landing.top - start.top, grab.h + landing.left - start.left);
  }

  // Every move taken back, by BackSpace and the Edit menu in turn, to the
  // deal; then all of them redone from the menu.
  void undoToTheDealAndRedo(const std::vector<Cards>& dealt) {
    const std::vector<Cards> played = table();
    for (int i = 0; gCanDoUndo; ++i) {
      if (i % 2 == 0) {
        tap(GDK_KEY_BackSpace, "BackSpace");
      } else {
        choose(kCmdUndo, "Undo");
      }
    }
    EXPECT_EQ(table(), dealt);
    while (gCanDoRedo) choose(kCmdRedo, "Redo");
    EXPECT_EQ(table(), played);
  }

  // A quick click on a card: pressed and let go where it lies; or a press
  // held still for a while before it is let go.
  void clickCard(const std::string& name, uint32_t heldMs = 0) {
    const auto [pile, n] = find(name);
    const GRVPoint where = grip(pile, n);
    press(where);
    gMs += heldMs;
    release(where);
    check((heldMs > 0 ? "hold " : "click ") + name);
  }
  // A double-click as the window gets it: press, release, press, the
  // double press, release.
  void doubleClickCard(const std::string& name) {
    const auto [pile, n] = find(name);
    const GRVPoint where = grip(pile, n);
    press(where);
    release(where);
    gMs += 120;
    press(where);
    // The double press adds nothing to the press before it.
    const uint32_t pressedAt = gGame->drag.gClickDownTime;
    gMs += 5;
    send(GDK_2BUTTON_PRESS, where);
    EXPECT_EQ(gGame->drag.gClickDownTime, pressedAt);
    release(where);
    check("double-click " + name);
  }
  // A click on the stock (its top card or its empty place).
  void clickStock() {
    const GRVPoint where = grip(kStockPile, std::max<int16_t>(1, gGame->CardCount(kStockPile)));
    press(where);
    release(where);
    check("click the stock");
  }
  // The card (and the run above it) dragged slowly onto pile to's top card
  // and let go there; during the drag, optionally, the truth and a picture.
  // Over an empty place that takes them, the place is highlighted as
  // other places are.
  void drag(const std::string& name, int16_t to, const std::string& picture = "") {
    const auto [pile, n] = find(name);
    const GRVPoint grab = grip(pile, n);
    const GRVPoint drop = dropPoint(name, to);
    const bool empty = gGame->CardCount(to) == 0;
    const std::vector<uint32_t> plain =
        kvl_test::pixelsIn(gTableBuffers.images.offscreen1->image.pixmap, rectOf(to, 1));
    press(grab);
    glide(grab, drop, 12, 30);
    if (empty && gGame->drag.gChosen) checkEmptyPlaceHighlighted(to, plain, "drag " + name);
    finishDrag(name, to, drop, picture);
  }
  // The empty place under the dragged cards, in the table buffer: the
  // table (or the place's outline) as it was before the drag, under the
  // highlight a card gets: no black field, most of it changed, and every
  // line of the picture kept.
  static void checkEmptyPlaceHighlighted(int16_t pile, const std::vector<uint32_t>& plain, const std::string& what) {
    const GRVRect place = rectOf(pile, 1);
    const std::vector<uint32_t> shown = kvl_test::pixelsIn(gTableBuffers.images.offscreen1->image.pixmap, place);
    ASSERT_EQ(shown.size(), plain.size()) << what;
    const int width = place.Width();
    int black = 0;
    int changed = 0;
    int linesLost = 0;
    auto far = [](uint32_t a, uint32_t b) {
      for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 48) return true;
      }
      return false;
    };
    for (size_t i = 0; i < shown.size(); ++i) {
      black += shown[i] == 0 && plain[i] != 0;
      changed += shown[i] != plain[i];
      if (i % static_cast<size_t>(width) != 0 && far(plain[i], plain[i - 1]) && shown[i] == shown[i - 1]) ++linesLost;
    }
    EXPECT_EQ(black, 0) << what << ": pile " << pile << " painted black";
    EXPECT_GT(changed, static_cast<int>(shown.size()) / 2) << what << ": pile " << pile << " not highlighted";
    EXPECT_EQ(linesLost, 0) << what << ": pile " << pile << " hidden under its highlight";
  }
  // The same in three quick strides.
  void quickDrag(const std::string& name, int16_t to) {
    const auto [pile, n] = find(name);
    const GRVPoint grab = grip(pile, n);
    const GRVPoint drop = dropPoint(name, to);
    press(grab);
    glide(grab, drop, 3, 2);
    release(drop);
    check("quick drag " + name + " to pile " + std::to_string(to));
  }
  void finishDrag(const std::string& name, int16_t to, GRVPoint drop, const std::string& picture) {
    if (!picture.empty()) checkDuringDrag("drag " + name, picture);
    gMs += 300;
    release(drop);
    check("drag " + name + " to pile " + std::to_string(to));
  }
  // The card thrown toward pile to: a fast motion on its way there, let go
  // over empty table at least where from is.
  void throwCard(const std::string& name, int16_t to, GRVPoint letGo) {
    const auto [pile, n] = find(name);
    const GRVPoint grab = grip(pile, n);
    const GRVPoint drop = dropPoint(name, to);
    press(grab);
    // Away first, then straight toward the place, let go on the way.
    glide(grab, letGo, 4);
    const GRVPoint aim = at(letGo.v + (drop.v - letGo.v) / 8, letGo.h + (drop.h - letGo.h) / 8);
    glide(letGo, aim, 6, 2);
    release(aim);
    check("throw " + name + " toward pile " + std::to_string(to));
  }

  cards_test::KitData kit;
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  testing_support::TempDir dir;
  KVLApp app;
  KVLWindow* window = nullptr;
  int steps = 0;
};

// Klondike from a fixed deal, as a player plays it: clicks, a double-click,
// slow drags and a throw, a drag over an empty column, refused drops and a
// held press, turns of the stock by click and by key, BackSpace, a redeal,
// then every move undone back to the deal and redone again.
TEST_F(TableTruth, AKlondikeGame) {
  constexpr int16_t kWaste = CKlondike::kWaste;
  constexpr int16_t kHearts = CKlondike::kFirstFoundation + 3;
  start(kKlondikeChoice, 1);
  const std::vector<Cards> dealt = table();
  ASSERT_EQ(top(5), "8S");

  // A click: the eight goes onto the nine; the ace it uncovers turns up and
  // plays home, the five under it turns up.
  clickCard("8S");
  EXPECT_EQ(top(8), "8S");
  EXPECT_EQ(top(CKlondike::kFirstFoundation + 2), "AD");
  EXPECT_EQ(top(5), "5S");
  // Slow drags onto highlighted kings; the ace of clubs plays home and
  // leaves its column empty.
  drag("QC", 6);
  drag("QS", 7);
  EXPECT_EQ(gGame->CardCount(4), 0);
  EXPECT_EQ(top(CKlondike::kFirstFoundation + 1), "AC");
  // The king dragged over the empty column, which shows the table under it.
  drag("KS", 4, "kvl_drag_over_empty_column");
  EXPECT_EQ(top(4), "KS");
  EXPECT_EQ(gGame->CardCount(2), 0);

  // The stock turned by click; the two on the waste has nowhere to go.
  clickStock();
  EXPECT_EQ(top(kWaste), "2H");
  clickCard("2H");
  EXPECT_EQ(top(kWaste), "2H");
  // Space turns three more; BackSpace takes the turn back (the waste shows
  // the two again, and the first turn can still be undone).
  tap(GDK_KEY_space, "space");
  EXPECT_EQ(top(kWaste), "4H");
  tap(GDK_KEY_BackSpace, "BackSpace");
  EXPECT_EQ(top(kWaste), "2H");
  EXPECT_EQ(gGame->CardCount(kStockPile), 21);
  EXPECT_TRUE(gCanDoUndo);
  tap(GDK_KEY_space, "space");
  // A waste card clicked onto a column.
  clickCard("4H");
  EXPECT_EQ(top(5), "4H");
  // The ace of hearts thrown up toward its foundation, let go over empty table.
  clickStock();
  EXPECT_EQ(top(kWaste), "AH");
  const GRVRect waste = rectOf(kWaste, gGame->CardCount(kWaste));
  throwCard("AH", kHearts, at(waste.top - 60, waste.left + 40));
  EXPECT_EQ(top(kHearts), "AH");
  EXPECT_EQ(gKindOfMove, kThrowMove);
  // Held still: back without a move. Let go on a card that does not take it: back.
  clickCard("7D", 600);
  drag("7D", 7);
  EXPECT_EQ(top(kWaste), "7D");
  EXPECT_EQ(gKindOfMove, kReturnCard);
  // A double-click: the first click plays the two home, the second is a
  // click on the card then on top of the waste.
  clickStock();
  EXPECT_EQ(top(kWaste), "2C");
  doubleClickCard("2C");
  EXPECT_EQ(top(CKlondike::kFirstFoundation + 1), "2C");

  // Through the stock to its end; its empty place shows the redeal button,
  // a click there turns the waste over, and the next turn brings the two of
  // hearts up again, which plays home on its ace.
  while (gGame->CardCount(kStockPile) > 0) clickStock();
  clickStock();
  EXPECT_EQ(gGame->CardCount(kWaste), 0);
  clickStock();
  EXPECT_EQ(top(kWaste), "2H");
  doubleClickCard("2H");
  EXPECT_EQ(top(kHearts), "2H");

  undoToTheDealAndRedo(dealt);
  clickStock();
}

// FreeCell from a fixed deal: a drop refused by the next column, a drag
// over an empty free cell, clicks into free cells and to a foundation,
// automatic play, quick and slow drags of single cards and runs, a run too
// long for the free spaces, a double-click, then every move undone back to
// the deal and redone again.
TEST_F(TableTruth, AFreeCellGame) {
  constexpr int16_t kCell = CFreeCell::kFirstCell;
  constexpr int16_t kSpades = CFreeCell::kFirstFoundation;
  constexpr int16_t kDiamonds = kSpades + 1;
  constexpr int16_t kHearts = kSpades + 2;
  start(kFreeCellChoice, 1);
  const std::vector<Cards> dealt = table();
  ASSERT_EQ(top(8), "2S");
  ASSERT_EQ(top(9), "6S");

  // Let go on the six of the next column, which does not take it: back.
  drag("2S", 9);
  EXPECT_EQ(top(8), "2S");
  EXPECT_EQ(gKindOfMove, kReturnCard);
  for (int16_t cell = kCell; cell < kCell + 4; ++cell) EXPECT_EQ(gGame->CardCount(cell), 0);
  // Dragged over an empty free cell, which shows the table under it, and
  // let go there.
  drag("2S", kCell, "kvl_drag_over_empty_free_cell");
  EXPECT_EQ(top(kCell), "2S");
  // Clicks send cards to the free cells; the king goes by a quick drag, the
  // ace it uncovers and the two in a cell play home.
  clickCard("2D");
  EXPECT_EQ(top(kCell + 1), "2D");
  clickCard("2H");
  EXPECT_EQ(top(kCell + 2), "2H");
  quickDrag("KH", kCell + 3);
  EXPECT_EQ(top(kDiamonds), "2D");
  EXPECT_EQ(gGame->CardCount(kCell + 1), 0);
  // A click plays the three home.
  clickCard("3D");
  EXPECT_EQ(top(kDiamonds), "3D");
  // Slow drags of single cards, and a click onto a five that empties a column.
  drag("7C", 6);
  drag("6H", 6);
  clickCard("4S");
  EXPECT_EQ(top(4), "4S");
  EXPECT_EQ(gGame->CardCount(8), 0);
  // Three cards into the empty column with one free cell: too many; the
  // run goes back with one error.
  {
    kvl_test::DialogAnswerer answerer;
    drag("8H", 8);
    EXPECT_EQ(answerer.shown.size(), 1u);
  }
  EXPECT_EQ(top(6), "6H");
  EXPECT_EQ(gGame->CardCount(8), 0);
  // Two of them fit.
  drag("7C", 8);
  EXPECT_EQ(cardsOf(*gGame, 8), (Cards{card("7C"), card("6H")}));
  // The eight to a cell; the ace of hearts under it and the two play home.
  drag("8H", kCell + 1);
  EXPECT_EQ(top(kHearts), "2H");
  // A double-click: the four goes to the last free cell, the second click
  // finds nowhere for the king under it.
  doubleClickCard("4H");
  EXPECT_EQ(top(kCell + 2), "4H");
  EXPECT_EQ(top(3), "KD");

  undoToTheDealAndRedo(dealt);
}

// A card dragged away and let go over its own pile again goes back there,
// whichever way it last moved: in FreeCell up toward the free cells, in
// Klondike across toward a column that would take it.
TEST_F(TableTruth, ACardLetGoOverItsOwnPileGoesBack) {
  struct Case {
    const char* what;
    int16_t choice;
    const char* card;
    int awayDown;    // first straight down, this far
    int approachH;   // then beside the pile, this far across, and back
  } const cases[] = {
      {"FreeCell", kFreeCellChoice, "2S", 150, 0},
      {"Klondike", kKlondikeChoice, "8S", 150, -120},
  };
  for (const Case& c : cases) {
    start(c.choice, 1);
    const std::vector<Cards> dealt = table();
    const auto [pile, n] = find(c.card);
    const GRVPoint grab = grip(pile, n);
    const GRVPoint away = at(grab.v + c.awayDown, grab.h);
    const GRVPoint beside = at(grab.v, grab.h + c.approachH);
    // Let go a little off where it was taken, still over its pile.
    const GRVPoint back = at(grab.v + 6, grab.h - 10);
    press(grab);
    glide(grab, away, 4, 30);
    glide(away, beside, 4, 30);
    glide(beside, back, 10, 30);
    release(back);
    check(std::string(c.what) + ": " + c.card + " let go over its pile");
    EXPECT_EQ(table(), dealt) << c.what;
    EXPECT_EQ(gKindOfMove, kReturnCard) << c.what;
  }
}

// With "Show Playable Cards" on, a move taken back shows the playable cards
// of the table it comes back to, by BackSpace as by Edit > Undo: also when
// nothing could be played before.
TEST_F(TableTruth, UndoShowsThePlayableCardsAgain) {
  PlayerFields().showPlayableCards = 1;
  for (bool byKey : {true, false}) {
    const char* how = byKey ? "BackSpace" : "Edit > Undo";
    start(kKlondikeChoice, 10);
    app.Idle();
    const Highlight dealt = shownHighlight();
    ASSERT_FALSE(dealt.empty()) << how;
    clickCard("6C");
    ASSERT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves) << how;
    ASSERT_TRUE(shownHighlight().empty()) << how << ": nothing to play once the six has moved";
    if (byKey) {
      tap(GDK_KEY_BackSpace, how);
    } else {
      choose(kCmdUndo, how);
    }
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves) << how;
    EXPECT_EQ(shownHighlight(), dealt) << how;
  }
}

// A rank or suit key held down keeps its highlight through BackSpace and
// Space, pressed and let go while it is held (an undo, a turn of the
// stock), whatever the idle steps between: the highlight shows the cards
// of the table each leaves. It goes when the key is let go, or when the
// window loses the keyboard (its release goes elsewhere).
TEST_F(TableTruth, AHeldKeyKeepsItsHighlightThroughUndoAndTheStock) {
  PlayerFields().showPlayableCards = 1;
  // The X server's focus follows the windows of other tests on the screen;
  // here the window loses the keyboard only when the test says so.
  g_signal_handlers_block_by_func(window->window, reinterpret_cast<gpointer>(WindowFocusIn), nullptr);
  g_signal_handlers_block_by_func(window->window, reinterpret_cast<gpointer>(WindowFocusOut), nullptr);
  struct Case {
    const char* what;
    int16_t choice;
    const char* played;  // a card clicked to make a move to undo
    unsigned key;
    int16_t highlight;
  } const cases[] = {
      {"Klondike, A", kKlondikeChoice, "8S", GDK_KEY_a, 1},
      {"Klondike, C", kKlondikeChoice, "8S", GDK_KEY_c, -2},
      {"FreeCell, 3", kFreeCellChoice, "2S", GDK_KEY_3, 3},
  };
  for (const Case& c : cases) {
    start(c.choice, 1);
    clickCard(c.played);
    ASSERT_TRUE(gCanDoUndo) << c.what;
    key(GDK_KEY_PRESS, c.key);
    check(std::string(c.what) + " held");
    ASSERT_EQ(gTheCardList.GetHiliteNumber(), c.highlight) << c.what;
    // What the list shows is what the highlight asks for on this table.
    auto isFresh = [&](const std::string& after) {
      EXPECT_EQ(gTheCardList.GetHiliteNumber(), c.highlight) << c.what << ", after " << after;
      EXPECT_EQ(gTheCardList.heldKey, static_cast<char>(c.key)) << c.what << ", after " << after;
      const Highlight shown = shownHighlight();
      gTheCardList.SetHiliteNumber(0);
      gTheCardList.SetHiliteNumber(c.highlight);
      EXPECT_EQ(shown, shownHighlight()) << c.what << ", after " << after;
    };
    const std::vector<Cards> before = table();
    tap(GDK_KEY_BackSpace, std::string(c.what) + ": BackSpace");
    EXPECT_NE(table(), before) << c.what << ": nothing undone";
    isFresh("BackSpace");
    // BackSpace pressed, idle steps, then let go.
    key(GDK_KEY_PRESS, GDK_KEY_BackSpace);
    check(std::string(c.what) + ": BackSpace held");
    isFresh("BackSpace held");
    key(GDK_KEY_RELEASE, GDK_KEY_BackSpace);
    check(std::string(c.what) + ": BackSpace let go");
    isFresh("BackSpace let go");
    if (c.choice == kKlondikeChoice) {
      const int16_t stock = gGame->CardCount(kStockPile);
      tap(GDK_KEY_space, std::string(c.what) + ": space");
      EXPECT_LT(gGame->CardCount(kStockPile), stock) << c.what;
      isFresh("space");
    }
    key(GDK_KEY_RELEASE, c.key);
    check(std::string(c.what) + " let go");
    EXPECT_EQ(gTheCardList.heldKey, ' ') << c.what;
    // The option's playable cards again.
    EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves) << c.what;
  }
  // A held with Shift ("A"), Shift let go first: the key's own release
  // ("a", the same key) ends the highlight, and the next press of the key
  // is a fresh one. Key values alone would keep "A" down for good.
  constexpr uint16_t kKeyA = 38;
  kvl_test::keyEvent(window, GDK_KEY_PRESS, GDK_KEY_A, kKeyA);
  tap(GDK_KEY_BackSpace, "Shift+A held: BackSpace");
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 1);
  kvl_test::keyEvent(window, GDK_KEY_RELEASE, GDK_KEY_a, kKeyA);
  check("A let go without Shift");
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves);
  EXPECT_EQ(gTheCardList.heldKey, ' ');
  kvl_test::keyEvent(window, GDK_KEY_PRESS, GDK_KEY_a, kKeyA);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 1);
  kvl_test::keyEvent(window, GDK_KEY_RELEASE, GDK_KEY_a, kKeyA);
  check("A pressed again and let go");
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves);

  // Held while the window loses the keyboard: gone at the next idle step.
  key(GDK_KEY_PRESS, GDK_KEY_k);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 13);
  WindowFocusOut(nullptr, nullptr, nullptr);
  check("the keyboard lost");
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves);
  EXPECT_EQ(gTheCardList.heldKey, ' ');

  // A card clicked while A is held, A let go: the aces' highlight is gone
  // for good; a release on the menu bar (opening the Edit menu) and the
  // undo and redo chosen there bring it back no more.
  key(GDK_KEY_PRESS, GDK_KEY_a);
  clickCard(top(2));
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 1);
  key(GDK_KEY_RELEASE, GDK_KEY_a);
  check("A let go");
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves);
  GdkEvent* release = gdk_event_new(GDK_BUTTON_RELEASE);
  release->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(gKVLMenu.menuBar)));
  release->button.button = 1;
  gtk_widget_event(gKVLMenu.menuBar, release);
  gdk_event_free(release);
  check("a release on the menu bar");
  choose(kCmdUndo, "Undo");
  choose(kCmdRedo, "Redo");
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), kHiliteAllMoves);
  EXPECT_EQ(gTheCardList.heldKey, ' ');
}

// The help, give-up and deal buttons and the score box lie inside the
// window and clear of every pile and of the room a column may grow into,
// in both games at every window size: a game dealt at that size, and a
// game in play whose window the player sets to that size.
TEST_F(TableTruth, TheTableButtonsAndScoreStayClearOfEveryPile) {
  auto checkTable = [&](const std::string& where, int buttonsShown) {
    const GRVRect table{0, 0, gTableState.windowHeight, gTableState.windowWidth};
    std::vector<std::pair<std::string, GRVRect>> things{
        {"the score box", ScoreBoxAt(gGame->scoreLeft, gGame->scoreTop)}};
    for (const CMyButton* button : {static_cast<const CMyButton*>(&window->helpButton),
                                    static_cast<const CMyButton*>(&window->dealButton),
                                    static_cast<const CMyButton*>(&window->giveUpButton)}) {
      if (button->visible) things.emplace_back("button " + std::to_string(button->pictureId), button->rect);
    }
    EXPECT_EQ(static_cast<int>(things.size()), 1 + buttonsShown) << where;
    for (const auto& [name, rect] : things) {
      GRVRect inside = rect;
      inside.Intersect(&table);
      EXPECT_EQ(inside, rect) << where << ": " << name << " reaches out of the window";
      for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p) {
        const GRVRect reach = PileReach(*gGame->GetPile(p));
        EXPECT_FALSE(Overlap(rect, reach)) << where << ": " << name << " (" << rect.top << ", " << rect.left << ", "
                                           << rect.bottom << ", " << rect.right << ") meets pile " << p << " ("
                                           << reach.top << ", " << reach.left << ", " << reach.bottom << ", "
                                           << reach.right << ")";
      }
    }
    EXPECT_EQ(kvl_test::windowDifferences(), 0) << where;
  };
  for (int16_t choice : {kKlondikeChoice, kFreeCellChoice}) {
    const std::string game = choice == kKlondikeChoice ? "Klondike" : "FreeCell";
    for (int16_t size = kSmallestWindowSize; size <= kLargestWindowSize; ++size) {
      gTableState.gameChoice = choice;
      gWinnableGames[static_cast<size_t>(choice)] = {1, 1};
      ASSERT_EQ(kvl_test::showGameWindowAt(window, size), 0);
      const std::string where = game + " dealt at size " + std::to_string(size);
      // Before and after the first move: the deal button, then give up.
      for (int moves = 0; moves < 2; ++moves) {
        if (moves == 1) {
          const auto [pile, n] = find(choice == kKlondikeChoice ? "8S" : "2S");
          ASSERT_TRUE(gGame->DoubleClick(pile, n)) << where;
        }
        app.Idle();
        pump();
        checkTable(where + (moves == 1 ? ", after a move" : ""), 2);
      }
    }
    // A game in play, the window set to each size as the preferences do.
    ASSERT_EQ(kvl_test::showGameWindowAt(window, 4), 0);
    clickCard(choice == kKlondikeChoice ? "8S" : "2S");
    for (int16_t size : {1, 2, 3, 5, 6, 7, 1, 4}) {
      window->ApplyChosenSize(size);
      pump();
      if (gDoUpdateDraw) ExposeEvent(nullptr, nullptr, nullptr);
      app.Idle();
      pump();
      checkTable(game + " in play, set to size " + std::to_string(size), 2);
    }
  }
}

// A new deal from the menu shows the table's buttons for the new game at
// once, not at the next idle step.
TEST_F(TableTruth, ANewDealShowsItsButtonsAtOnce) {
  start(kKlondikeChoice, 1);
  clickCard("8S");
  EXPECT_TRUE(window->giveUpButton.visible);
  kvl_test::DialogAnswerer answerer;
  gtk_menu_item_activate(GTK_MENU_ITEM(gKVLMenu.FindItem(kCmdNewDeal)));
  EXPECT_EQ(answerer.shown.size(), 1u);
  EXPECT_EQ(gTableState.movedACard, 0);
  EXPECT_TRUE(window->dealButton.visible);
  EXPECT_FALSE(window->giveUpButton.visible);
  EXPECT_TRUE(window->helpButton.visible);
  check("a new deal");
}

}  // namespace
