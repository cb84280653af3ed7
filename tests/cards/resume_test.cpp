// The KVL program run as a real process on an X server of the test's own,
// played with the pointer and the keyboard: quitting in the middle of a
// game and starting again resumes it card by card with its history, in
// Klondike and in FreeCell; a won saved game gives a new deal; a damaged
// card leaves the others as they were.
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/game_registry.h"
#include "cards/game/piles.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using testing_support::ProcessResult;
using testing_support::TempDir;

namespace {

constexpr int16_t kWindowSize = 2;
constexpr int16_t kSavedGameID = 3;
constexpr int16_t kPlayerID = 1;
constexpr int16_t kKlondikeChoice = 12;
constexpr int16_t kFreeCellChoice = 10;
constexpr char kPrefsFileName[] = "KVL Preferences";

// The game as the program saves it: one game of name, choice and seed.
struct Deal {
  const char* name;
  int16_t choice;
  uint32_t seed;
};

class Resume : public game_test::GameTable {
 protected:
  void SetUp() override {
    GameTable::SetUp();
    useWindowSize(kWindowSize);
    std::filesystem::create_directories(prefsFolder());
    ASSERT_FALSE(server.display().empty());
  }
  void TearDown() override {
    gSavedGame = CSavedGame{};
    GameTable::TearDown();
  }

  std::string prefsFolder() const { return home.path() + "/.zanthe/KVL"; }
  std::string prefsFile() const { return prefsFolder() + "/" + kPrefsFileName; }

  // The deal in this process, laid out at the program's window size, and
  // its 'save' record.
  CSavedGame dealt(const Deal& deal) {
    delete gGame;
    std::string name = deal.name;
    gGame = MakeRegisteredGame(name);
    std::snprintf(gGame->gameName, sizeof gGame->gameName, "%s", deal.name);
    SetRandSeed(deal.seed);
    gDoingUndo = 1;
    gGame->ITheGame(0);
    gGame->IGame(0);
    gDoingUndo = 0;
    gGame->randSeed = deal.seed;
    gTableState.gameChoice = deal.choice;
    gGame->SaveGame();
    return gSavedGame;
  }

  // The preferences file of a player whose saved game is saved.
  void store(const CSavedGame& saved) {
    PrefsData prefs;
    prefs.windowSize = kWindowSize;
    prefs.gameChoice = saved.gameChoice;
    prefs.numberOfPlayers = 1;
    prefs.playerName = "Sample Player";
    CPlayer player;
    player.name = "Sample Player";
    player.playerID = kPlayerID;
    player.savedGameID = kSavedGameID;
    player.flyingCardsOn = 0;  // moves land at once
    player.showStatsAfterGame = 0;
    GRVKeyFile file;
    ASSERT_EQ(file.Open(prefsFile(), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    ByteWriter out;
    prefs.write(out);
    ASSERT_EQ(file.Write(kPrefsType, 0, out.data()), kGRVNoErr);
    out = ByteWriter{};
    player.write(out);
    ASSERT_EQ(file.Write(kPlayerType, kPlayerID, out.data()), kGRVNoErr);
    out = ByteWriter{};
    saved.write(out);
    ASSERT_EQ(file.Write(kSavedGameType, kSavedGameID, out.data()), kGRVNoErr);
  }

  // A record of the preferences file, as the program left it.
  std::vector<uint8_t> stored(int32_t type, int16_t id = kSavedGameID) {
    GRVKeyFile file;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(file.Open(prefsFile(), GRVKeyFile::kMustExist, 0x81, 0), kGRVNoErr);
    EXPECT_EQ(file.ReadAlloc(type, id, bytes), kGRVNoErr) << std::hex << type;
    return bytes;
  }
  CSavedGame storedGame() {
    CSavedGame saved;
    const std::vector<uint8_t> bytes = stored(kSavedGameType);
    ByteReader in(bytes);
    EXPECT_TRUE(saved.read(in));
    return saved;
  }
  int16_t storedMoves() {
    CUndoManager history;
    const std::vector<uint8_t> bytes = stored(kUndoHeaderType, storedPlayer().undoID);
    ByteReader in(bytes);
    EXPECT_TRUE(history.readHeader(in));
    return history.count;
  }
  CPlayer storedPlayer() {
    CPlayer player;
    const std::vector<uint8_t> bytes = stored(kPlayerType, kPlayerID);
    ByteReader in(bytes);
    EXPECT_TRUE(player.read(in));
    return player;
  }

  // Where a point of the table lies on the screen.
  struct TableOnScreen {
    int left = 0;
    int top = 0;
    int x(GRVPoint p) const { return left + p.h; }
    int y(GRVPoint p) const { return top + p.v; }
  };

  // Runs the program until its game is on the table (its title names the
  // game), gives it input, and closes it as its close box does, or ends it
  // with the signal.
  void run(const std::string& game, const std::function<void(kvl_test::XWindowWatcher&, TableOnScreen)>& play,
           int signal = 0) {
    testing_support::ProcessOptions options = kvl_test::kvlProcessOptions(home.path());
    options.setEnv["DISPLAY"] = server.display();
    kvl_test::XWindowWatcher watcher(server.display());
    ASSERT_TRUE(watcher.ok());
    watcher.onlyProcessesWithHome(home.path());
    ProcessResult result;
    std::jthread program([&] { result = testing_support::runProcess({testing_support::binary("KVL"), "-c"}, options); });
    const int16_t tableWidth = gTableState.windowWidth;
    const unsigned long window = watcher.waitForWindow(
        "KVL", 30000, [&](unsigned long w) { return watcher.geometry(w).width == tableWidth; });
    ASSERT_NE(window, 0u) << "no table window";
    ASSERT_TRUE(watcher.waitForName(
        window, [&](const std::string& title) { return title.find(" of " + game) != std::string::npos; }, 30000))
        << watcher.nameOf(window);
    const auto place = watcher.geometry(window);
    // The menu bar lies above the table.
    play(watcher, TableOnScreen{place.x, place.y + place.height - gTableState.windowHeight});
    if (signal != 0) {
      const long pid = watcher.processOf(window);
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(static_cast<pid_t>(pid), signal), 0);
      // Nothing else is done meanwhile: the signal alone ends it.
      bool ended = false;
      for (int tries = 0; tries < 200 && !ended; ++tries) {
        ended = !watcher.isViewable(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      EXPECT_TRUE(ended) << "signal " << signal;
    }
    watcher.closeWindow(window);
    program.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.signal, 0);
    EXPECT_FALSE(result.timedOut);
  }

  // The centre of the top card of each pile of the game in this process
  // from first to last.
  static std::vector<GRVPoint> topCards(int16_t first, int16_t last) {
    std::vector<GRVPoint> points;
    for (int16_t p = first; p <= last; ++p) {
      GRVRect r;
      gGame->GetPile(p)->GetCardRect(gGame->CardCount(p), &r);
      points.push_back(GRVPoint{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)});
    }
    return points;
  }

  // Play, quit, start again, quit; start again, undo every move, quit.
  void resume(const Deal& deal, int16_t firstColumn, int16_t lastColumn, int flips) {
    const CSavedGame fresh = dealt(deal);
    store(fresh);
    const std::vector<GRVPoint> clicks = topCards(firstColumn, lastColumn);

    ASSERT_NO_FATAL_FAILURE(run(deal.name, [&](kvl_test::XWindowWatcher& watcher, TableOnScreen table) {
      for (GRVPoint p : clicks) watcher.click(table.x(p), table.y(p));
      for (int i = 0; i < flips; ++i) watcher.typeKey(XK_space);
    }));
    const CSavedGame played = storedGame();
    const int16_t moves = storedMoves();
    EXPECT_GT(moves, 3) << deal.name;
    EXPECT_NE(played.piles, fresh.piles) << deal.name;
    EXPECT_EQ(played.randSeed, deal.seed);
    EXPECT_EQ(played.gameChoice, deal.choice);
    const std::vector<uint8_t> savedBytes = stored(kSavedGameType);
    const std::vector<uint8_t> history = stored(kUndoMovesType, storedPlayer().undoID);

    // Started again and closed at once: every pile as it was saved, card
    // by card, and the history as it was.
    ASSERT_NO_FATAL_FAILURE(run(deal.name, [](kvl_test::XWindowWatcher&, TableOnScreen) {}));
    EXPECT_EQ(stored(kSavedGameType), savedBytes) << deal.name;
    EXPECT_EQ(storedMoves(), moves);
    EXPECT_EQ(stored(kUndoMovesType, storedPlayer().undoID), history);

    // Every move undone: the fresh deal of the saved seed.
    ASSERT_NO_FATAL_FAILURE(run(deal.name, [&](kvl_test::XWindowWatcher& watcher, TableOnScreen table) {
      watcher.movePointer(table.x(GRVPoint{5, 5}), table.y(GRVPoint{5, 5}));
      for (int i = 0; i < moves + 2; ++i) watcher.typeKey(XK_BackSpace);
    }));
    const CSavedGame undone = storedGame();
    for (size_t p = 0; p < CSavedGame::kPiles; ++p) {
      EXPECT_EQ(undone.piles[p].count, fresh.piles[p].count) << deal.name << " pile " << p + 1;
      EXPECT_EQ(undone.piles[p].cards, fresh.piles[p].cards) << deal.name << " pile " << p + 1;
    }
    EXPECT_EQ(undone.randSeed, deal.seed);
  }

  TempDir home;
  testing_support::PrivateXServer server{"1024x768x24"};
};

TEST_F(Resume, KlondikeIsResumedCardByCardWithItsHistory) {
  ASSERT_NO_FATAL_FAILURE(resume(Deal{"Klondike", kKlondikeChoice, 8675309}, 2, 8, 3));
}

TEST_F(Resume, FreeCellIsResumedAndTheProgramStartsInFreeCell) {
  ASSERT_NO_FATAL_FAILURE(resume(Deal{"FreeCell", kFreeCellChoice, 4242}, 2, 9, 0));
  EXPECT_EQ(storedPlayer().savedGameID, kSavedGameID);
  // The preferences keep the game too: the next start is in FreeCell.
  PrefsData prefs;
  const std::vector<uint8_t> bytes = stored(kPrefsType, 0);
  ByteReader in(bytes);
  ASSERT_TRUE(prefs.read(in));
  EXPECT_EQ(prefs.gameChoice, kFreeCellChoice);
}

// SIGTERM and SIGINT end the program as its close box does: the game in
// play is saved with its history.
TEST_F(Resume, TerminationSignalsSaveTheGameAsQuittingDoes) {
  for (int signal : {SIGTERM, SIGINT}) {
    const Deal deal{"Klondike", kKlondikeChoice, 8675309};
    const CSavedGame fresh = dealt(deal);
    store(fresh);
    const std::vector<GRVPoint> clicks = topCards(2, 8);
    ASSERT_NO_FATAL_FAILURE(run(
        deal.name,
        [&](kvl_test::XWindowWatcher& watcher, TableOnScreen table) {
          for (GRVPoint p : clicks) watcher.click(table.x(p), table.y(p));
          for (int i = 0; i < 3; ++i) watcher.typeKey(XK_space);
        },
        signal));
    const CSavedGame played = storedGame();
    EXPECT_GT(storedMoves(), 3) << signal;
    EXPECT_NE(played.piles, fresh.piles) << signal;
    EXPECT_EQ(played.randSeed, deal.seed) << signal;
  }
}

TEST_F(Resume, AWonSavedGameGivesANewDeal) {
  CSavedGame won = dealt(Deal{"Klondike", kKlondikeChoice, 1111});
  won.gameWon = 1;
  store(won);
  ASSERT_NO_FATAL_FAILURE(run("Klondike", [](kvl_test::XWindowWatcher&, TableOnScreen) {}));
  const CSavedGame next = storedGame();
  EXPECT_EQ(next.gameWon, 0);
  EXPECT_NE(next.randSeed, 1111u);
  EXPECT_EQ(next.piles[0].count, 24) << "a full stock";
}

TEST_F(Resume, ADamagedCardLeavesTheOtherCardsAsTheyWere) {
  CSavedGame saved = dealt(Deal{"Klondike", kKlondikeChoice, 2222});
  saved.piles[7].cards[2] = 0x8E;  // pile 8, card index 2
  store(saved);
  ASSERT_NO_FATAL_FAILURE(run("Klondike", [](kvl_test::XWindowWatcher&, TableOnScreen) {}));
  const CSavedGame restored = storedGame();
  for (size_t p = 0; p < CSavedGame::kPiles; ++p) {
    EXPECT_EQ(restored.piles[p].count, saved.piles[p].count) << "pile " << p + 1;
    for (size_t i = 0; i < static_cast<size_t>(saved.piles[p].count); ++i) {
      const uint8_t expected = p == 7 && i == 2 ? 0 : saved.piles[p].cards[i];
      EXPECT_EQ(restored.piles[p].cards[i], expected) << "pile " << p + 1 << " card " << i;
    }
  }
}

}  // namespace
