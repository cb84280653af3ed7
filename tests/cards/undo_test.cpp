// Undo and redo: the history's states, chains of follow-up moves, turned
// piles, growth of the history, and its two records in the key file.
#include "cards/framework/grv_services.h"
#include "cards/game/klondike.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using game_test::card;
using game_test::Card;
using game_test::cardsOf;
using game_test::lay;

namespace {

constexpr int16_t kStock = CKlondike::kStock;
constexpr int16_t kWaste = CKlondike::kWaste;
constexpr int16_t kSpades = CKlondike::kFirstFoundation;

// Names run from the bottom card to the top one. A capital suit letter is a card face up, a small
// one a card face down: the 9c in a later test becomes 9C once it is turned.
std::vector<Card> cards(std::initializer_list<const char*> names) {
  std::vector<Card> list;
  for (const char* name : names) list.push_back(card(name));
  return list;
}

std::string gPrinted;
void capture(const gchar* text) { gPrinted += text; }

class Undo : public game_test::GameTable {
 protected:
  // The top card of from to the top of to, as a click does.
  void move(int16_t from, int16_t to) {
    // Card numbers start at 1, so CardCount(from) is the number of the top card; the source pile
    // must not be empty.
    GRVRect place;
    gGame->GetPile(from)->GetCardRect(gGame->CardCount(from), &place);
    gGame->MoveCard(gVelocity, &place, from, gGame->CardCount(from), to, 0, kDoubleClickMove);
  }
  // A snapshot of the history's state, compared in one go. count is the number of entries held and
  // position the number of them now in effect, so undo needs position above 0 and redo needs
  // position below count.
  struct Flags {
    int16_t count, position;
    bool undo, redo;
    bool operator==(const Flags&) const = default;
  };
  static Flags flags() {
    return Flags{gUndoManager.count, gUndoManager.position, gCanDoUndo != 0, gCanDoRedo != 0};
  }
};

TEST_F(Undo, MovesUndosAndRedos) {
  // Static because a member function of a local struct cannot use an automatic variable of the
  // enclosing function. The reset below matters when the test is repeated in one process.
  static int menuFixes = 0;
  menuFixes = 0;
  struct : KVLApplication {
    void FixEditMenu() override { ++menuFixes; }
  } editMenu;
  game_test::ApplicationInUse inUse{editMenu};
  CGame& game = emptyKlondike();
  EXPECT_EQ(gUndoManager.capacity, 1023);
  EXPECT_EQ(flags(), (Flags{0, 0, false, false}));
  EXPECT_GT(menuFixes, 0);

  lay(game, 2, cards({"KS"}));
  lay(game, 3, cards({"QH"}));
  lay(game, 4, cards({"JC"}));
  lay(game, 5, cards({"10D"}));
  move(3, 2);
  move(4, 2);
  move(5, 2);
  EXPECT_EQ(flags(), (Flags{3, 3, true, false}));
  gUndoManager.Undo();
  gUndoManager.Undo();
  EXPECT_EQ(flags(), (Flags{3, 1, true, true}));
  EXPECT_EQ(cardsOf(game, 2), cards({"KS", "QH"}));
  EXPECT_EQ(cardsOf(game, 5), cards({"10D"}));
  EXPECT_EQ(PlayerFields().undosThisGame, 2);
  // A new move drops what could have been redone.
  move(4, 2);
  // The history was at position 1 of 3. The new entry takes place 2 and the old entries 2 and 3
  // are gone, so count falls to 2.
  EXPECT_EQ(flags(), (Flags{2, 2, true, false}));
  gUndoManager.Undo();
  gUndoManager.Undo();
  EXPECT_EQ(flags(), (Flags{2, 0, false, true}));
  gUndoManager.Undo();  // nothing left: only logged
  EXPECT_EQ(flags(), (Flags{2, 0, false, true}));
  gUndoManager.Redo();
  gUndoManager.Redo();
  EXPECT_EQ(flags(), (Flags{2, 2, true, false}));
  EXPECT_EQ(cardsOf(game, 2), cards({"KS", "QH", "JC"}));
  gUndoManager.Redo();  // nothing to redo
  EXPECT_EQ(flags(), (Flags{2, 2, true, false}));
}

TEST_F(Undo, FollowUpsAreUndoneAndRedoneWithTheirMove) {
  CGame& game = emptyKlondike();
  PlayerFields().autoPlayUpOn = 1;
  lay(game, 2, cards({"KS"}));
  // Moving QH exposes AS, which goes to the foundation, and then 2S, which follows it. That makes
  // three entries for one click.
  lay(game, 3, cards({"2S", "AS", "QH"}));
  move(3, 2);
  EXPECT_EQ(cardsOf(game, kSpades), cards({"AS", "2S"}));
  ASSERT_EQ(gUndoManager.count, 3);
  EXPECT_EQ(gUndoManager.Entry(2).forced, 1);
  EXPECT_EQ(gUndoManager.Entry(3).forced, 1);
  // One call undoes entries 3 and 2, both forced, and goes on to the player's own move, entry 1,
  // taking position from 3 to 0. Redo runs the same chain forward, from 0 to 3.
  gUndoManager.Undo();
  EXPECT_EQ(gUndoManager.position, 0);
  EXPECT_EQ(cardsOf(game, 3), cards({"2S", "AS", "QH"}));
  EXPECT_EQ(game.CardCount(kSpades), 0);
  gUndoManager.Redo();
  EXPECT_EQ(gUndoManager.position, 3);
  EXPECT_EQ(cardsOf(game, kSpades), cards({"AS", "2S"}));
  EXPECT_EQ(cardsOf(game, 2), cards({"KS", "QH"}));
}

TEST_F(Undo, AnExposedCardIsTurnedUpAndTakenBackWithTheMove) {
  CGame& game = emptyKlondike();
  lay(game, 2, cards({"KS"}));
  lay(game, 3, cards({"9c", "QH"}));
  move(3, 2);
  EXPECT_EQ(cardsOf(game, 3), cards({"9C"}));
  ASSERT_EQ(gUndoManager.count, 2);
  // A card turned over in place is recorded as a move from a pile to itself with turnOver set.
  // That one undo takes position from 2 to 0 shows that it belongs to the move before it.
  EXPECT_EQ(gUndoManager.Entry(2).fromPile, 3);
  EXPECT_EQ(gUndoManager.Entry(2).toPile, 3);
  EXPECT_EQ(gUndoManager.Entry(2).turnOver, 1);
  gUndoManager.Undo();
  EXPECT_EQ(cardsOf(game, 3), cards({"9c", "QH"}));
  EXPECT_EQ(gUndoManager.position, 0);
  gUndoManager.Redo();
  EXPECT_EQ(cardsOf(game, 3), cards({"9C"}));
}

TEST_F(Undo, TheStockTurnsAndIsTurnedBack) {
  CGame& game = emptyKlondike();
  lay(game, kStock, cards({"2s", "3s", "4s"}));
  // The top card goes over first, so the order is reversed on the waste: 4S ends up at the bottom
  // and 2S on top.
  game.FlipDeck(0);
  EXPECT_EQ(cardsOf(game, kWaste), cards({"4S", "3S", "2S"}));
  gUndoManager.Undo();
  EXPECT_EQ(cardsOf(game, kStock), cards({"2s", "3s", "4s"}));
  EXPECT_EQ(game.CardCount(kWaste), 0);

  // A move from the stock never turns up its next card.
  lay(game, 2, cards({"KS"}));
  lay(game, kStock, cards({"2s", "QH"}));
  GRVRect place;
  game.GetPile(kStock)->GetCardRect(2, &place);
  // Called directly because the helper move() passes kDoubleClickMove, while this case needs
  // kDeckMove.
  game.MoveCard(gVelocity, &place, kStock, 2, 2, 0, kDeckMove);
  EXPECT_EQ(cardsOf(game, kStock), cards({"2s"}));
}

TEST_F(Undo, TurningAPileOverIsOneEntry) {
  CGame& game = emptyKlondike();
  lay(game, kWaste, cards({"AS", "2S", "3S", "4S", "5S"}));
  game.FlipPile(kWaste, kStock);
  EXPECT_EQ(cardsOf(game, kStock), cards({"5s", "4s", "3s", "2s", "as"}));
  ASSERT_EQ(gUndoManager.count, 1);
  // A negative source pile marks a turn of the whole pile, which is why both card numbers are 0.
  // This one entry is enough to put all five cards back in their order.
  EXPECT_EQ(gUndoManager.Entry(1).fromPile, -kWaste);
  EXPECT_EQ(gUndoManager.Entry(1).toPile, kStock);
  EXPECT_EQ(gUndoManager.Entry(1).fromCard, 0);
  EXPECT_EQ(gUndoManager.Entry(1).toCard, 0);
  gUndoManager.Undo();
  EXPECT_EQ(cardsOf(game, kWaste), cards({"AS", "2S", "3S", "4S", "5S"}));
  EXPECT_EQ(game.CardCount(kStock), 0);
  gUndoManager.Redo();
  EXPECT_EQ(game.CardCount(kStock), 5);
}

TEST_F(Undo, TheHistoryGrowsAtThe1024thMove) {
  gUndoManager.IUndoManager();
  bDebugMessages = 1;
  gPrinted.clear();
  GPrintFunc old = g_set_print_handler(capture);
  // 1023 entries just fill the initial capacity without growth; the next one adds 512 slots,
  // giving 1535.
  for (int i = 0; i < 1023; ++i) gUndoManager.AddMove(2, 1, 3, 1, 0);
  EXPECT_EQ(gPrinted.find("Going to increase Undo array size!"), std::string::npos);
  EXPECT_EQ(gUndoManager.capacity, 1023);
  gUndoManager.AddMove(2, 1, 3, 1, 0);
  g_set_print_handler(old);
  bDebugMessages = 0;
  EXPECT_NE(gPrinted.find("Going to increase Undo array size!"), std::string::npos);
  EXPECT_EQ(gUndoManager.capacity, 1535);
  EXPECT_EQ(gUndoManager.count, 1024);
  EXPECT_EQ(gUndoManager.Entry(1024).fromPile, 2);
  EXPECT_EQ(gUndoManager.Entry(1).toPile, 3);
}

class UndoRecords : public Undo {
 protected:
  void SetUp() override {
    Undo::SetUp();
    ASSERT_EQ(gDatabaseFile.Open(dir.path() + "/prefs", GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  }
  void TearDown() override {
    gDatabaseFile.Close();
    Undo::TearDown();
  }
  testing_support::TempDir dir;
};

TEST_F(UndoRecords, SavedAndLoaded) {
  gUndoManager.IUndoManager();
  // The arguments are source pile, source card, target pile, target card and turnOver, whereas the
  // saved record puts both piles before both cards.
  for (int16_t i = 1; i <= 5; ++i) gUndoManager.AddMove(i, static_cast<int16_t>(i + 1), 9, i, i == 3);
  gUndoManager.AddForceMove(-9, 0, 1, 0, 0);
  gUndoManager.count = 5;  // the forced entry dropped again by undos and a new move
  gUndoManager.position = 4;
  gTableState.movedACard = 1;
  gUndoManager.SaveUndo();
  const int16_t id = PlayerFields().undoID;
  ASSERT_NE(id, -1);
  std::vector<uint8_t> header;
  std::vector<uint8_t> moves;
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kUndoHeaderType, id, header), kGRVNoErr);
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kUndoMovesType, id, moves), kGRVNoErr);
  // Little-endian 16-bit values follow the first two bytes: count 5, position 4, capacity 0x03FF =
  // 1023 and movedACard 1.
  EXPECT_EQ(header, (std::vector<uint8_t>{1, 0, 5, 0, 4, 0, 0xFF, 0x03, 1, 0}));
  // Six slots of 12 bytes: slot 0 is saved as well, followed by entries 1 to 5. Entry n therefore
  // starts at byte 12 * n, entry 3 at 36, and the dropped sixth entry is left out.
  ASSERT_EQ(moves.size(), 72u);
  // Entry 3: from 3, to 9, card 4, card 3, reserved, turned over, not forced.
  EXPECT_EQ(std::vector<uint8_t>(moves.begin() + 36, moves.begin() + 48),
            (std::vector<uint8_t>{3, 0, 9, 0, 4, 0, 3, 0, 0, 0, 1, 0}));
  // Saving again keeps the record id.
  gUndoManager.SaveUndo();
  EXPECT_EQ(PlayerFields().undoID, id);

  // Resets the manager and movedACard, so the values checked after Load must have come from the
  // records.
  gUndoManager.IUndoManager();
  EXPECT_EQ(gTableState.movedACard, 0);
  gUndoManager.Load();
  EXPECT_EQ(gUndoManager.count, 5);
  EXPECT_EQ(gUndoManager.position, 4);
  EXPECT_EQ(gUndoManager.capacity, 1023);
  EXPECT_EQ(gTableState.movedACard, 1);
  EXPECT_TRUE(gCanDoUndo);
  EXPECT_TRUE(gCanDoRedo);
  EXPECT_EQ(gUndoManager.Entry(3).fromCard, 4);
  EXPECT_EQ(gUndoManager.Entry(3).turnOver, 1);
}

TEST_F(UndoRecords, LoadingTrustsOnlyTheEntriesTheRecordHolds) {
  PlayerFields().undoID = 77;
  auto header = [](int16_t count, int16_t position, int16_t capacity) {
    ByteWriter out;
    out.u8(0);
    out.u8(0);
    out.i16(count);
    out.i16(position);
    out.i16(capacity);
    out.i16(1);
    return out.take();
  };
  auto entries = [](int n) {
    ByteWriter out;
    // toCard holds the slot number, so an entry read back tells which slot it came from. n slots
    // give n - 1 usable entries, since slot 0 does not count as one.
    for (int i = 0; i < n; ++i) {
      CUndo entry;
      entry.IUndo(2, 1, 3, static_cast<int16_t>(i), 0, 0);
      entry.write(out);
    }
    return out.take();
  };
  // 13 entries' worth of bytes while the header's capacity is 12.
  gDatabaseFile.Write(kUndoHeaderType, 77, header(12, 12, 12));
  gDatabaseFile.Write(kUndoMovesType, 77, entries(13));
  gUndoManager.Load();
  // Capacity follows the 13 slots actually read, not the header's 12, so entry 12 lies within the
  // array.
  EXPECT_EQ(gUndoManager.capacity, 13);
  EXPECT_EQ(gUndoManager.count, 12);
  EXPECT_EQ(gUndoManager.Entry(12).toCard, 12);

  // A header promising more than the record holds, and nonsense numbers.
  gDatabaseFile.Write(kUndoHeaderType, 77, header(40, 30, 100));
  gDatabaseFile.Write(kUndoMovesType, 77, entries(5));
  gUndoManager.Load();
  // Five slots leave four entries, so count 40 and position 30 are both cut to 4.
  EXPECT_EQ(gUndoManager.count, 4);
  EXPECT_EQ(gUndoManager.position, 4);
  // The moves record still holds five slots. A negative count becomes 0, and position 9 is then
  // limited to that count.
  gDatabaseFile.Write(kUndoHeaderType, 77, header(-3, 9, -20));
  gUndoManager.Load();
  EXPECT_EQ(gUndoManager.count, 0);
  EXPECT_EQ(gUndoManager.position, 0);
  EXPECT_FALSE(gCanDoUndo);
  // A new move still finds room.
  gUndoManager.AddMove(2, 1, 3, 1, 0);
  EXPECT_EQ(gUndoManager.count, 1);
  // Three bytes are less than the 10-byte header. The check sets just an upper bound, the four
  // entries the moves record can supply.
  gDatabaseFile.Write(kUndoHeaderType, 77, std::vector<uint8_t>{1, 2, 3});
  gUndoManager.Load();
  EXPECT_LE(gUndoManager.count, 4);
}

}  // namespace
