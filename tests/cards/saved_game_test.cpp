// The saved game: the 'save' record byte by byte, hostile records refused
// or clamped, the game saved and restored card by card with its history,
// damaged cards, and the record's id in the player.
#include "cards/app/kvl_program.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/challenge_game.h"
#include "cards/game/free_cell.h"
#include "cards/game/game_start.h"
#include "cards/game/klondike.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using game_test::Card;
using game_test::cardsOf;
using game_test::down;
using game_test::lay;
using game_test::up;

namespace {

// Checks the saved game at three depths. The record tests encode and read a CSavedGame on its own,
// without a table. The SavedGame fixture then plays on the global gGame, copies it into gSavedGame
// with SaveGame, and restores it through StartAGame or ITheGame. SavedGameFile adds a preferences
// database and a player, so that the record also travels through gDatabaseFile under the player's
// savedGameID. The stages share global state, so a test that changes the record or the game choice
// must do so before the restoring call.
constexpr int16_t kKlondikeChoice = 12;
constexpr int16_t kFreeCellChoice = 10;

using cards_test::encode;
using cards_test::u16At;
using cards_test::u32At;
// Byte offset of a pile's entry, with piles counted from 1. An entry takes 106 bytes, a two-byte
// count and 104 card bytes, so pile 2 starts at 64 + 106 = 170. Pile 54 does not exist, but its
// offset, 5682, is where the entries end and the challenge flag sits.
size_t pileAt(int16_t pile) { return 64 + 106 * static_cast<size_t>(pile - 1); }

// Compares field by field with EXPECT, so one run names every field that differs. The card arrays
// are compared whole, including slots beyond a pile's count.
void expectSameRecord(const CSavedGame& a, const CSavedGame& b) {
  EXPECT_EQ(a.gameName, b.gameName);
  EXPECT_EQ(a.gameChoice, b.gameChoice);
  EXPECT_EQ(a.randSeed, b.randSeed);
  EXPECT_EQ(a.reserved56, b.reserved56);
  EXPECT_EQ(a.gameWon, b.gameWon);
  EXPECT_EQ(a.winnableDeal, b.winnableDeal);
  EXPECT_EQ(a.cheated, b.cheated);
  EXPECT_EQ(a.reserved61, b.reserved61);
  EXPECT_EQ(a.cheatCount, b.cheatCount);
  for (size_t p = 0; p < CSavedGame::kPiles; ++p) {
    EXPECT_EQ(a.piles[p].count, b.piles[p].count) << "pile " << p + 1;
    EXPECT_EQ(a.piles[p].cards, b.piles[p].cards) << "pile " << p + 1;
  }
  EXPECT_EQ(a.playingChallenge, b.playingChallenge);
  EXPECT_EQ(a.reserved5683, b.reserved5683);
  EXPECT_EQ(a.challengeFile, b.challengeFile);
  EXPECT_EQ(a.challengeFileSpare, b.challengeFileSpare);
}

// The top bit of a card byte means face up, bits 4 and 5 hold the suit less one, and the low four
// bits hold the value. Queen of suit 3, face up, gives 0x80 + 0x20 + 12 = 0xAC. Values outside 1
// to 13, here 0 and 14, are stored as 0x00, even for a card that is face up.
TEST(SavedCardByte, GoldenBytes) {
  struct Case {
    Card card;
    uint8_t byte;
  } const cases[] = {
      {up(12, 3), 0xAC}, {down(10, 1), 0x0A}, {up(1, 4), 0xB1}, {down(13, 2), 0x1D}, {up(0, 0), 0x00}, {up(14, 1), 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SavedCardByte(c.card.value, c.card.suit, c.card.up ? 1 : 0), c.byte) << game_test::nameOf(c.card);
  }
  int16_t value = 0;
  int16_t suit = 0;
  uint8_t faceUp = 0;
  EXPECT_TRUE(CardFromSavedByte(0xAC, &value, &suit, &faceUp));
  EXPECT_EQ((Card{value, suit, faceUp != 0}), up(12, 3));
  EXPECT_TRUE(CardFromSavedByte(0x0A, &value, &suit, &faceUp));
  EXPECT_EQ((Card{value, suit, faceUp != 0}), down(10, 1));
  // These bytes carry the values 0, 0, 14 and 15 in their low four bits, none of which is a card.
  // 0x80 shows that the face-up bit alone does not make an empty slot valid.
  for (uint8_t invalid : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0x8E}, uint8_t{0xBF}}) {
    EXPECT_FALSE(CardFromSavedByte(invalid, &value, &suit, &faceUp)) << static_cast<int>(invalid);
  }
}

// A record with a distinct value in every field.
CSavedGame distinctRecord() {
  CSavedGame saved;
  saved.gameName = "FreeCell";
  saved.gameChoice = 10;
  saved.randSeed = 0xA1B2C3D4;
  saved.reserved56 = {1, 2};
  saved.gameWon = 1;
  saved.winnableDeal = 1;
  saved.cheated = 1;
  saved.reserved61 = 9;
  saved.cheatCount = -3;
  // Counts run from 0 to 104, the last being the most an entry can hold, so reading the record
  // back clamps none of them. The card bytes overlap from pile to pile but start differently,
  // which exposes an entry read from the wrong offset. Some are not valid cards; the record
  // carries them unchanged, as decoding happens only when a game is restored.
  for (size_t p = 0; p < CSavedGame::kPiles; ++p) {
    saved.piles[p].count = static_cast<int16_t>(p * 2);
    for (size_t i = 0; i < saved.piles[p].cards.size(); ++i) saved.piles[p].cards[i] = static_cast<uint8_t>(p + i);
  }
  saved.playingChallenge = 1;
  saved.reserved5683 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  saved.challengeFile = "/home/someone/friday.chal";
  saved.challengeFileSpare = 77;
  return saved;
}

// Pins the layout by absolute offsets as well as by a round trip. A round trip alone would still
// pass if writing and reading moved a field by the same amount, and records already stored would
// then be misread.
TEST(SavedGameRecord, RoundTripAndOffsets) {
  const CSavedGame saved = distinctRecord();
  const std::vector<uint8_t> bytes = encode(saved);
  ASSERT_EQ(bytes.size(), CSavedGame::kBytes);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "FreeCell");
  EXPECT_EQ(u16At(bytes, 50), 10);
  EXPECT_EQ(u32At(bytes, 52), 0xA1B2C3D4u);
  EXPECT_EQ(bytes[56], 1);
  EXPECT_EQ(bytes[58], 1);
  EXPECT_EQ(bytes[59], 1);
  EXPECT_EQ(bytes[60], 1);
  EXPECT_EQ(bytes[61], 9);
  // The cheat count is -3, which reads as 0xFFFD when taken as an unsigned 16-bit number.
  EXPECT_EQ(u16At(bytes, 62), 0xFFFD);
  // Pile 53 has index 52, so its count is 52 * 2 = 104 and its first card byte is 52 + 0.
  EXPECT_EQ(u16At(bytes, pileAt(53)), 104);
  EXPECT_EQ(bytes[pileAt(53) + 2], 52);
  EXPECT_EQ(bytes[5682], 1);
  EXPECT_EQ(bytes[5683], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[5692])), "/home/someone/friday.chal");
  EXPECT_EQ(u32At(bytes, 5948), 77u);
  for (size_t at = 5952; at < 5960; ++at) EXPECT_EQ(bytes[at], 0) << at;

  CSavedGame back;
  ByteReader in(bytes);
  ASSERT_TRUE(back.read(in));
  expectSameRecord(back, saved);
}

// Starts from a record with its fields filled, so that a field ISavedGame resets can be told from
// one it leaves as it was.
TEST(SavedGameRecord, ANewRecordHoldsNoGame) {
  CSavedGame saved = distinctRecord();
  saved.ISavedGame();
  EXPECT_EQ(saved.gameName, "No Game");
  EXPECT_FALSE(saved.HoldsAGame());
  EXPECT_EQ(saved.randSeed, 0u);
  EXPECT_EQ(saved.gameWon, 0);
  EXPECT_EQ(saved.cheated, 0);
  EXPECT_EQ(saved.cheatCount, 0);
  EXPECT_EQ(saved.playingChallenge, 0);
  for (const CSavedPile& pile : saved.piles) {
    EXPECT_EQ(pile.count, 0);
    EXPECT_EQ(pile.cards, CSavedPile{}.cards);
  }
  // What a new record leaves alone.
  EXPECT_EQ(saved.gameChoice, 10);
  EXPECT_EQ(saved.winnableDeal, 1);
  EXPECT_EQ(saved.challengeFile, "/home/someone/friday.chal");
}

// A record of the wrong length is refused outright, while bad values in a record of the right
// length are accepted and brought into range. The loop damages one place at a time and checks
// limits; the part after it combines several damages and checks the exact results.
TEST(SavedGameRecord, HostileRecordsAreRefusedOrClamped) {
  const std::vector<uint8_t> good = encode(distinctRecord());
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;  // written at at; empty: the record's size changes instead
    long sizeChange;
    bool accepted;
  } const cases[] = {
      {"pile count 200", pileAt(2), {200, 0}, 0, true},
      {"pile count -5", pileAt(3), {0xFB, 0xFF}, 0, true},
      {"game choice 40", 50, {40, 0}, 0, true},
      {"unterminated name", 0, std::vector<uint8_t>(50, 'A'), 0, true},
      {"challenge flag 7", 5682, {7}, 0, true},
      {"unterminated challenge file", 5692, std::vector<uint8_t>(256, 'p'), 0, true},
      {"one byte short", 0, {}, -1, false},
      {"one byte long", 0, {}, 1, false},
      {"empty", 0, {}, -static_cast<long>(CSavedGame::kBytes), false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    // For the size cases the byte list is empty, so nothing is copied and only the resize below
    // changes the record.
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
    bytes.resize(static_cast<size_t>(static_cast<long>(bytes.size()) + c.sizeChange));
    CSavedGame saved;
    ByteReader in(bytes);
    ASSERT_EQ(saved.read(in), c.accepted) << c.what;
    // The contents of a refused record are not examined, since only an accepted one has promised
    // ranges.
    if (!c.accepted) continue;
    EXPECT_LT(saved.gameName.size(), CSavedGame::kNameBytes) << c.what;
    EXPECT_LT(saved.challengeFile.size(), CSavedGame::kChallengePathBytes) << c.what;
    for (const CSavedPile& pile : saved.piles) {
      EXPECT_GE(pile.count, 0) << c.what;
      EXPECT_LE(pile.count, CSavedPile::kMaxCards) << c.what;
    }
    EXPECT_LE(saved.playingChallenge, 1) << c.what;
  }
  // Pile 2's count of 200 comes back as 104, and pile 3's 0xFFFB, which is -5, as 0. The game
  // choice 40 is kept as read, and it is HoldsAGame that turns it down, although the record still
  // has a proper game name.
  CSavedGame saved;
  std::vector<uint8_t> bytes = good;
  bytes[pileAt(2)] = 200;
  bytes[pileAt(3)] = 0xFB;
  bytes[pileAt(3) + 1] = 0xFF;
  bytes[50] = 40;
  bytes[5682] = 7;
  ByteReader in(bytes);
  ASSERT_TRUE(saved.read(in));
  EXPECT_EQ(saved.piles[1].count, 104);
  EXPECT_EQ(saved.piles[2].count, 0);
  EXPECT_EQ(saved.gameChoice, 40);
  EXPECT_FALSE(saved.HoldsAGame()) << "a game outside the game list is not resumed";
  EXPECT_EQ(saved.playingChallenge, 0) << "only 1 is a challenge game";
}

// ---------------------------------------------------------------------------
// The game into the record and back

class SavedGame : public game_test::GameTable {
 protected:
  // Every pile of the game, bottom first.
  static std::vector<std::vector<Card>> table() {
    // Builds copies, so a table taken earlier can still be compared after gGame has been deleted
    // or replaced.
    std::vector<std::vector<Card>> piles;
    for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p) piles.push_back(cardsOf(*gGame, p));
    return piles;
  }
  // Plays moves: the first top card (from the last pile down) that has a
  // destination goes there; in Klondike a card from the stock when none has.
  static void playMoves(int moves) {
    for (int move = 0; move < moves; ++move) {
      bool moved = false;
      // Pile 1 is left out of the search. Foundations are skipped as sources, so a card that has
      // gone home is not taken back, and a destination equal to the source does not count as a
      // move.
      for (int16_t p = gGame->GetNumberOfPiles(); p >= 2 && !moved; --p) {
        const int16_t top = gGame->CardCount(p);
        int16_t to = 0;
        int16_t toCard = 0;
        if (top < 1 || gGame->IsFoundation(p) || !gGame->FindValidMove(p, top, &to, &toCard) || to == p) continue;
        GRVRect place;
        // MoveCard is given the rectangle where the card lies now, so it must be fetched before
        // the move changes the pile.
        gGame->GetPile(p)->GetCardRect(top, &place);
        gGame->MoveCard(gVelocity, &place, p, top, to, 0, kNoAnimation);
        moved = true;
      }
      if (!moved && gGame->CardCount(CKlondike::kStock) > 0) {
        GRVRect place;
        gGame->GetPile(CKlondike::kStock)->GetCardRect(gGame->CardCount(CKlondike::kStock), &place);
        gGame->MoveCard(gVelocity, &place, CKlondike::kStock, gGame->CardCount(CKlondike::kStock), CKlondike::kWaste,
                        1, kDeckMove);
        moved = true;
      }
      // A fatal assertion leaves just this helper, not the test that called it, so the caller
      // continues with fewer moves than it asked for.
      ASSERT_TRUE(moved) << "move " << move;
    }
  }
};

TEST_F(SavedGame, AKlondikeSaveWritesThirteenPilesAndTheirCardBytes) {
  CGame& game = dealKlondike(0x01020304);
  std::snprintf(game.gameName, sizeof game.gameName, "%s", "Klondike");
  game.cheated = 1;
  game.cheatCount = 2;
  game.winnableDeal = 1;
  // The challenge flag and file name come from globals rather than from the game object, so they
  // are set before SaveGame. The flag is cleared straight afterwards to keep it out of the second
  // save below.
  gPlayingChallengeGame = 1;
  gChallengeFileSpec.SetFileName("/games/tuesday.chal");
  game.SaveGame();
  gPlayingChallengeGame = 0;
  std::vector<uint8_t> bytes = encode(gSavedGame);
  ASSERT_EQ(bytes.size(), CSavedGame::kBytes);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Klondike");
  EXPECT_EQ(u16At(bytes, 50), kKlondikeChoice);
  EXPECT_EQ(u32At(bytes, 52), 0x01020304u);
  EXPECT_EQ(bytes[58], 0);
  EXPECT_EQ(bytes[59], 1);
  EXPECT_EQ(bytes[60], 1);
  EXPECT_EQ(u16At(bytes, 62), 2);
  EXPECT_EQ(bytes[5682], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[5692])), "/games/tuesday.chal");
  int cards = 0;
  for (int16_t p = 1; p <= 13; ++p) {
    const int16_t count = static_cast<int16_t>(u16At(bytes, pileAt(p)));
    EXPECT_EQ(count, game.CardCount(p)) << "pile " << p;
    cards += count;
  }
  EXPECT_EQ(cards, 52);
  // Klondike fills 13 entries. The rest, up to offset 5682, must be zero, so nothing from a game
  // with more piles lingers in them.
  for (size_t at = pileAt(14); at < pileAt(54); ++at) ASSERT_EQ(bytes[at], 0) << "pile entries 14-53 are zero at " << at;

  lay(game, 2, {up(12, 3)});
  lay(game, 3, {down(5, 2), down(10, 1)});
  lay(game, 4, {up(1, 4)});
  game.SaveGame();
  bytes = encode(gSavedGame);
  EXPECT_EQ(u16At(bytes, pileAt(2)), 1);
  // Cards are stored bottom first: pile 3 gives 0x10 + 5 = 0x15 for the lower card, then 0x0A for
  // the ten on top, and zero in the slot after them.
  EXPECT_EQ(bytes[pileAt(2) + 2], 0xAC);
  EXPECT_EQ(u16At(bytes, pileAt(3)), 2);
  EXPECT_EQ(bytes[pileAt(3) + 2], 0x15);
  EXPECT_EQ(bytes[pileAt(3) + 3], 0x0A);
  EXPECT_EQ(bytes[pileAt(3) + 4], 0x00);
  EXPECT_EQ(bytes[pileAt(4) + 2], 0xB1);
}

// Runs the same cycle for two games with different pile layouts. Undoing until gCanDoUndo is clear
// must lead back to the original deal, which shows that the restored game and its undo history
// still fit together.
TEST_F(SavedGame, AGameIsRestoredCardByCardAndUndoingEveryMoveGivesItsDeal) {
  for (int16_t choice : {kKlondikeChoice, kFreeCellChoice}) {
    gTableState.gameChoice = choice;
    StartAGame(0, 0);
    playMoves(12);
    const auto played = table();
    const uint32_t seed = gGame->randSeed;
    const int16_t moves = gUndoManager.count;
    ASSERT_GT(moves, 0);
    gGame->SaveGame();
    // The live game is removed so that the table compared below can come only from the record.
    delete gGame;
    gGame = nullptr;

    // StartAGame goes by gTableState.gameChoice, so the choice is taken from the record first, as
    // a resumed session would need.
    gTableState.gameChoice = gSavedGame.gameChoice;
    StartAGame(1, 0);
    ASSERT_NE(gGame, nullptr);
    EXPECT_EQ(table(), played) << choice;
    EXPECT_EQ(gGame->randSeed, seed);
    EXPECT_EQ(gUndoManager.count, moves);

    while (gCanDoUndo) gUndoManager.Undo();
    // The undone table has to be copied before the next StartAGame, which puts another game in
    // gGame.
    const auto undone = table();
    StartAGame(0, 1);  // the same deal, fresh
    EXPECT_EQ(undone, table()) << choice;
  }
}

TEST_F(SavedGame, AnInvalidCardIsReportedAndTheOthersAreRestored) {
  CGame& game = dealKlondike(77);
  const auto dealt = table();
  game.SaveGame();
  // Card 3 of pile 8, counting from 1: index 2.
  gSavedGame.piles[7].cards[2] = 0x8E;
  delete gGame;
  gGame = new CKlondike;
  // The capture has to be in place before ITheGame, which prints the trace while it restores.
  // Passing 1 makes ITheGame take its cards from gSavedGame.
  cards_test::PrintCapture traces;
  gGame->ITheGame(1);
  // The trace counts piles from 1 but cards from 0, so index 2 of piles[7] is reported as pile 8,
  // card 2.
  EXPECT_NE(traces.printed.find("Saved game is corrupt! pile 8, card 2 is invalid\n"), std::string::npos) << traces.printed;
  auto restored = table();
  ASSERT_EQ(restored[7].size(), dealt[7].size());
  EXPECT_EQ(restored[7][2], (Card{0, 0, false})) << "the slot is left empty";
  // With the damaged slot patched back, comparing the whole table proves that no other card was
  // lost or shifted.
  restored[7][2] = dealt[7][2];
  EXPECT_EQ(restored, dealt);
}

TEST_F(SavedGame, PileCountsBeyondAPileAreCutToItsSlots) {
  dealKlondike(5).SaveGame();
  // 104 is within what the record allows, so reading would not clamp it. The limit tested here is
  // the smaller one set by the capacity of the pile on the table.
  gSavedGame.piles[1].count = CSavedPile::kMaxCards;  // a column
  gSavedGame.piles[8].count = CSavedPile::kMaxCards;  // the waste
  // 0x81 is a face-up ace of suit 1, a valid card, so the column's bytes are good and its count is
  // what is at fault. Index 0 keeps the card that was dealt.
  for (size_t i = 1; i < CSavedPile::kMaxCards; ++i) gSavedGame.piles[1].cards[i] = 0x81;
  delete gGame;
  gGame = new CKlondike;
  cards_test::PrintCapture traces;
  gGame->ITheGame(1);
  EXPECT_EQ(gGame->CardCount(2), std::min<int16_t>(gGame->GetPile(2)->GetCapacity(), CSavedPile::kMaxCards));
  EXPECT_EQ(gGame->CardCount(9), std::min<int16_t>(gGame->GetPile(9)->GetCapacity(), CSavedPile::kMaxCards));
  EXPECT_NE(traces.printed.find("Saved game is corrupt! pile 2 holds 104 cards"), std::string::npos) << traces.printed;
}

// Here the running game is not deleted first: StartAGame replaces it itself. The checks therefore
// read gGame rather than the earlier reference.
TEST_F(SavedGame, ARestoredGameKeepsItsSeedAndCheats) {
  CGame& game = dealKlondike(4711);
  game.cheated = 1;
  game.cheatCount = 4;
  game.winnableDeal = 1;
  game.SaveGame();
  StartAGame(1, 0);
  EXPECT_EQ(gGame->randSeed, 4711u);
  EXPECT_EQ(gGame->cheated, 1);
  EXPECT_EQ(gGame->cheatCount, 4);
  EXPECT_EQ(gGame->winnableDeal, 1);
}

TEST_F(SavedGame, ARecordWithoutAGameDealsAFreshOne) {
  gSavedGame = CSavedGame{};
  StartAGame(1, 0);
  ASSERT_NE(gGame, nullptr);
  // A fresh Klondike deal puts 1 + 2 + ... + 7 = 28 cards in the columns, leaving 52 - 28 = 24 in
  // the stock.
  EXPECT_EQ(gGame->CardCount(CKlondike::kStock), 24);
  gSavedGame.gameName = "Klondike";
  gSavedGame.gameChoice = 40;
  // The seed serves as a marker: had the record with choice 40 been resumed, the game would carry
  // 99.
  gSavedGame.randSeed = 99;
  StartAGame(1, 0);
  EXPECT_NE(gGame->randSeed, 99u);
}

// ---------------------------------------------------------------------------
// The record in the preferences file

class SavedGameFile : public SavedGame {
 protected:
  void SetUp() override {
    SavedGame::SetUp();
    // A fatal failure in SetUp keeps the test body from running without an open preferences file.
    ASSERT_TRUE(prefs.ok());
  }
  static int32_t savedRecords() {
    int32_t count = 0;
    gDatabaseFile.Count(kSavedGameType, count);
    return count;
  }

  // The order of these members matters. They are destroyed in reverse, so the preferences file is
  // let go before the program and before the temporary folder that holds it.
  testing_support::TempDir dir;
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  kvl_test::PrefsFileInUse prefs{dir.path() + "/prefs"};
};

TEST_F(SavedGameFile, SavingTwiceReusesTheIdAndANewPlayerGetsAFreeOne) {
  // Another player's record is there already.
  ASSERT_EQ(gDatabaseFile.Write(kSavedGameType, 5, encode(distinctRecord())), kGRVNoErr);
  ASSERT_TRUE(AddOnePlayer("", 0));
  EXPECT_EQ(gPlayer->savedGameID, -1) << "no game yet";
  dealKlondike(31);
  gPlayer->SaveToPrefs();
  const int16_t id = gPlayer->savedGameID;
  EXPECT_GE(id, 0);
  EXPECT_NE(id, 5);
  EXPECT_EQ(savedRecords(), 2);
  int32_t size = 0;
  ASSERT_EQ(gDatabaseFile.GetSize(kSavedGameType, id, size), kGRVNoErr);
  EXPECT_EQ(size, static_cast<int32_t>(CSavedGame::kBytes));

  // The moves make the second save differ from the first. An unchanged id and a count still at 2
  // show that the record was overwritten, not added to.
  playMoves(3);
  gPlayer->SaveToPrefs();
  EXPECT_EQ(gPlayer->savedGameID, id);
  EXPECT_EQ(savedRecords(), 2);
  // The id reaches the player's own record.
  std::vector<uint8_t> player;
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kPlayerType, gPlayer->playerID, player), kGRVNoErr);
  // The player's record holds the id as 16 bits at offset 2. It is compared unsigned because u16At
  // would give -1 as 65535.
  EXPECT_EQ(u16At(player, 2), static_cast<uint16_t>(id));

  // Loading it gives the game as saved.
  const CSavedGame written = gSavedGame;
  gSavedGame = CSavedGame{};
  gSavedGame.Load();
  expectSameRecord(gSavedGame, written);
  EXPECT_EQ(gPlayingChallengeGame, 0);
}

TEST_F(SavedGameFile, LoadingADamagedRecordKeepsWhatWasThere) {
  ASSERT_TRUE(AddOnePlayer("", 0));
  gPlayer->savedGameID = 8;
  std::vector<uint8_t> bytes = encode(distinctRecord());
  // One byte short is enough for the record to be refused, though its fields would otherwise
  // describe a playable FreeCell game.
  bytes.pop_back();
  ASSERT_EQ(gDatabaseFile.Write(kSavedGameType, 8, bytes), kGRVNoErr);
  cards_test::PrintCapture traces;
  // Sets a known state without a game, so HoldsAGame staying false shows that nothing of the
  // damaged record came through.
  gSavedGame.ISavedGame();
  gSavedGame.Load();
  EXPECT_NE(traces.printed.find("Error Loading saved game. Error #-31994"), std::string::npos) << traces.printed;
  EXPECT_FALSE(gSavedGame.HoldsAGame());
  EXPECT_EQ(gPlayingChallengeGame, 0);

  // A player without a record: the game choice is the one in play.
  gPlayer->savedGameID = -1;
  gTableState.gameChoice = kFreeCellChoice;
  gSavedGame.Load();
  EXPECT_EQ(gSavedGame.gameChoice, kFreeCellChoice);
}

TEST_F(SavedGameFile, AFailedWriteIsTraced) {
  ASSERT_TRUE(AddOnePlayer("", 0));
  // Closing the database makes the write fail. The player must then keep the id -1, since an id
  // without a record behind it would point at nothing.
  gDatabaseFile.Close();
  cards_test::PrintCapture traces;
  EXPECT_EQ(gSavedGame.WriteFile(), kGRVNotOpen);
  EXPECT_NE(traces.printed.find("Error in CSavedGame::WriteFile - Error #-38"), std::string::npos) << traces.printed;
  EXPECT_EQ(gPlayer->savedGameID, -1);
  // Opens the file again to leave the database as the fixture had set it up.
  ASSERT_EQ(gDatabaseFile.Open(dir.path() + "/prefs", GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
}

}  // namespace
