// KVL's start-up run inside the test: the data-folder check and the CD
// search, InitStuff and FinishInit with the table on the screen at the
// stored size, the players and the first song, the splash and the
// shutdown.
#include "cards/app/kvl_app.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/app/music.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/app/startup.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_sound.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/game_registry.h"
#include "cards/game/game_timer.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>

using kvl_test::Answer;
using kvl_test::DialogAnswerer;
using kvl_test::KvlFolders;
using testing_support::TempDir;

namespace {

// Runs KVL's start-up and shutdown inside the test process and checks the globals, widgets and
// file records they leave. A test of the first fixture writes its preference, player and
// saved-game records, then calls start(), which runs Init and turns the GTK loop until a game
// begins. That game is an empty one registered for both Klondike and FreeCell; it reports through
// gSeen, because the start-up creates the game itself and hands the test no pointer. Records and
// captures must therefore be in place before start(). The later tests call the folder check and
// the disc search directly, and those that end the program run in a death test's child process.
struct Seen {
  bool started = false;
  bool restored = false;
  int clicks = 0;
  std::string titleBeforeTheGame;
};
// Global because the registered game makers take no arguments, so EmptyTable has no other way to
// reach the test. SetUp replaces it with a fresh Seen; a started flag left from an earlier test
// would let start() return before the new game exists.
Seen gSeen;

// The games of the start-up's game choices, dealt with no cards: the table
// shows its background alone. It records its start, whether it restores a
// saved game, the window title it finds, and the presses it gets.
class EmptyTable : public CGame {
 public:
  // The constructor runs before ITheGame, so the title read here is the one the window has before
  // the game's name goes into it: "KVL" here, the full title later. GTK returns null for a window
  // without a title, hence the empty string.
  EmptyTable() {
    if (gTheWindow && gTheWindow->window) {
      const char* title = gtk_window_get_title(GTK_WINDOW(gTheWindow->window));
      gSeen.titleBeforeTheGame = title ? title : "";
    }
  }
  // Replaces the dealing and does not call the base class, so no card reaches the table. Setting
  // started here is what ends the loop in start().
  void ITheGame(uint8_t restoring) override {
    numberOfCards = 52;  // not a won game
    gSeen.started = true;
    gSeen.restored = restoring != 0;
  }
  void Click(GRVPoint) override { ++gSeen.clicks; }
};

// The players argument is the count the preferences claim, which may differ from the number of
// player records beside it. The game choice is fixed at 12, Klondike in these tests, so a run that
// ends with choice 10 must have taken it from a saved game.
std::vector<uint8_t> prefsRecord(int16_t size, int16_t left, int16_t top, int16_t players) {
  PrefsData prefs;
  prefs.windowSize = size;
  prefs.windowLeft = left;
  prefs.windowTop = top;
  prefs.gameChoice = 12;
  prefs.numberOfPlayers = players;
  ByteWriter out;
  prefs.write(out);
  return out.take();
}

// A stored player named "Stored", with the score and the playable cards
// hidden, the first pattern as background, and songs songs, all on the
// play list.
std::vector<uint8_t> playerRecord(int16_t songs = 0, int16_t savedGameID = -1) {
  // A savedGameID of -1 leads to a new deal; 5 sends the start-up to the record that
  // writeSavedGame stored under id 5.
  CPlayer player;
  player.playerID = 1;  // its id in the file
  player.savedGameID = savedGameID;
  player.name = "Stored";
  player.backgroundKind = 1;
  player.backgroundName = "Weave";
  player.showScore = 0;
  player.showPlayableCards = 0;
  player.numberOfSongs = songs;
  player.playListLength = songs;
  // Unused places of the play list hold -1. With songs at 3 the list becomes 0, 1, 2, -1 and so
  // on, each used place naming the song of the same index.
  player.playList.fill(-1);
  for (int16_t i = 0; i < songs; ++i) {
    player.songNames[static_cast<size_t>(i)] = "song" + std::to_string(i);
    player.playList[static_cast<size_t>(i)] = i;
  }
  ByteWriter out;
  player.write(out);
  return out.take();
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    std::filesystem::create_directories(folders.prefsFolder());
    // Set before any start-up, so that the disc search does not depend on the drives of the
    // machine the test runs on.
    zanthe_insertconfig("nocdrom", "1");
    gSeen = Seen{};
    const KVLGameMaker emptyTable = []() -> CGame* { return new EmptyTable; };
    // RegisterGame hands back the maker it replaces. Both are kept so that TearDown can register
    // the real games again for the tests that follow.
    klondike = RegisterGame("Klondike", emptyTable);
    freeCell = RegisterGame("FreeCell", emptyTable);
  }
  void TearDown() override {
    // Shutdown comes first, while the window, the game and the players still exist, because it
    // stores the preferences from them. After ShutdownSavesThePreferences this is its second call,
    // so it has to bear being repeated.
    CleanupKVL();
    if (gTheWindow) {
      // The widget goes before the object that holds its pointer. Events still queued are handled
      // further down, once window, game and buffers are gone, so that none is left for the next
      // test.
      if (gTheWindow->window) gtk_widget_destroy(gTheWindow->window);
      delete gTheWindow;
    }
    delete gGame;
    gGame = nullptr;
    gTableBuffers.Reset();
    while (gtk_events_pending()) gtk_main_iteration();
    RegisterGame("Klondike", klondike);
    RegisterGame("FreeCell", freeCell);
    // These globals outlive a test and are put back by hand. A song count left at 1, for instance,
    // would give the player of AnEmptyPlayListHasNoSong a song.
    gCurrentSong = -1;
    gNumberOfSongs = 0;
    gSongArray = {};
    game_test::forgetSavedGame();
    gPrefsData.reset();
    gTableState.Reset();
    gPlayers = {};
    gPlayer = nullptr;
    gNumPlayers = gCurrentPlayer = 0;
    gTimer = CTimer{};
  }

  // Stores the preferences under id 0 and the players under ids counted from 1, so players[0] gets
  // id 1, the playerID that playerRecord writes. The file is closed again because the start-up
  // opens it itself. A failed ASSERT leaves this helper but not the test that called it.
  void writePrefs(std::vector<uint8_t> record, const std::vector<std::vector<uint8_t>>& players = {}) {
    GRVKeyFile file;
    ASSERT_EQ(file.Open(folders.prefsFile(), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    file.Write(kPrefsType, 0, record);
    for (size_t p = 0; p < players.size(); ++p) file.Write(kPlayerType, static_cast<int16_t>(p + 1), players[p]);
    file.Close();
  }

  // A 'save' record of a game name and choice, with no cards.
  void writeSavedGame(int16_t id, const char* name, int16_t choice) {
    // The id must equal the savedGameID of the stored player, or the start-up looks for another
    // record. Name and choice are separate arguments so that a known name can go with a choice the
    // game list does not have. The file is reopened after writePrefs and keeps the records written
    // there.
    CSavedGame saved;
    saved.gameName = name;
    saved.gameChoice = choice;
    ByteWriter out;
    saved.write(out);
    GRVKeyFile file;
    ASSERT_EQ(file.Open(folders.prefsFile(), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    ASSERT_EQ(file.Write(kSavedGameType, id, out.data()), kGRVNoErr);
    file.Close();
  }

  // Start-up as main runs it, then the main loop until the first game.
  void start() {
    // Init returns before a game is dealt; the first game comes from a later step of the main
    // loop. gtk_main_iteration waits when nothing is pending, so the loop ends when
    // EmptyTable::ITheGame has run.
    app.Init();
    while (!gSeen.started) gtk_main_iteration();
  }

  // Members are built in this order and destroyed in reverse, so the folders are there before the
  // program and the app and outlive both.
  KvlFolders folders;
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  KVLApp app;
  KVLGameMaker klondike = nullptr;
  KVLGameMaker freeCell = nullptr;
};

TEST_F(Startup, TheTableAppearsAtTheStoredSizeWithoutAQuestion) {
  writePrefs(prefsRecord(1, 20, 30, 1), {playerRecord()});
  // A value the start-up has to overwrite; the blank found further down shows that it did.
  gTheCardList.heldKey = 'x';
  DialogAnswerer answerer;
  start();
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_FALSE(zanthe_hascdrompath());
  EXPECT_FALSE(gSeen.restored);
  EXPECT_EQ(gTableState.gameChoice, 12);
  // A game's menu command is kCmdFirstGame plus its choice, so the stored choice 12 must have its
  // own item ticked.
  GtkWidget* klondikeItem = gKVLMenu.FindItem(kCmdFirstGame + 12);
  ASSERT_NE(klondikeItem, nullptr);
  EXPECT_TRUE(gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(klondikeItem)));
  EXPECT_EQ(gTheCardList.heldKey, ' ');  // the card list is fresh
  EXPECT_TRUE(gTimer.IsItOn());
  ASSERT_NE(gPlayer, nullptr);
  EXPECT_EQ(gPlayer->name, "Stored");
  EXPECT_EQ(gCurrentPlayer, 0);
  EXPECT_EQ(gInitTime, 0);
  // The splash window is gone by the time the first game is dealt.
  EXPECT_EQ(splashwin, nullptr);
  EXPECT_EQ(gTableState.cardCurve, 8);
  EXPECT_EQ(gTableState.depth, 8);
  EXPECT_EQ(gTableBuffers.request.hiliteMode, kHiliteNormal);

  ASSERT_NE(gTheWindow, nullptr);
  EXPECT_EQ(gSeen.titleBeforeTheGame, "KVL");
  EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(gTheWindow->window))),
            "Corvelle CD Sample - 1st game of Klondike");
  // Stored size 1 is checked on the drawing area, not on the whole window, whose menu and frame
  // would add to it.
  GtkAllocation area;
  gtk_widget_get_allocation(gTheWindow->drawingArea, &area);
  EXPECT_EQ(area.width, 508);
  EXPECT_EQ(area.height, 302);
  gint x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(gTheWindow->window), &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(gTheWindow->window)), nullptr);
  // The first idle step brings the table's buttons up.
  GtkIdle(nullptr);
  EXPECT_EQ(kvl_test::compareWithGolden(gTheWindow->Drawable(), "startup_table.png", 0.02), "");

  // The input handlers are connected: a press reaches the game.
  GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
  // gdk_event_free drops a reference to the event's window, so the event is given one of its own;
  // without it the widget would lose a reference it still needs.
  press->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(gTheWindow->eventBox)));
  press->button.x = 100;
  press->button.y = 150;
  press->button.button = 1;
  // The event is delivered before this call returns, so the click count can be checked without
  // running the main loop.
  gtk_widget_event(gTheWindow->eventBox, press);
  gdk_event_free(press);
  EXPECT_EQ(gSeen.clicks, 1);
  EXPECT_EQ(gGRVMouseX, 100);
}

TEST_F(Startup, WithoutAStoredPlayerASamplePlayerIsMade) {
  writePrefs(prefsRecord(1, 0, 0, 0));
  start();
  ASSERT_NE(gPlayer, nullptr);
  EXPECT_EQ(gPlayer->name, "Sample Player");
  EXPECT_EQ(gNumPlayers, 1);
  EXPECT_EQ(gCurrentPlayer, 0);
  // Counted in the open database file, which shows that the sample player was stored and not just
  // made in memory.
  int32_t records = 0;
  ASSERT_EQ(gDatabaseFile.Count(kPlayerType, records), kGRVNoErr);
  EXPECT_EQ(records, 1);
}

TEST_F(Startup, TheRecordCountOfPlayersWins) {
  // The preferences claim two players but one record is written; the number of records decides.
  writePrefs(prefsRecord(1, 0, 0, 2), {playerRecord()});
  cards_test::PrintCapture traces;
  start();
  EXPECT_NE(traces.printed.find("Prefs file says there are 2 players but there are 1 'plyr' resources."),
            std::string::npos);
  EXPECT_EQ(gNumPlayers, 1);
  // The stored player is loaded and made current; none is added.
  ASSERT_NE(gPlayer, nullptr);
  EXPECT_EQ(gPlayer->name, "Stored");
  int32_t records = 0;
  ASSERT_EQ(gDatabaseFile.Count(kPlayerType, records), kGRVNoErr);
  EXPECT_EQ(records, 1);
}

TEST_F(Startup, ASavedGameIsResumed) {
  // The preferences say 12 and the saved game 10, so finding 10 afterwards proves that the saved
  // game set the choice.
  writePrefs(prefsRecord(1, 0, 0, 1), {playerRecord(0, 5)});
  writeSavedGame(5, "FreeCell", 10);
  start();
  EXPECT_TRUE(gSeen.restored);
  EXPECT_EQ(gTableState.gameChoice, 10);
}

TEST_F(Startup, ASavedGameOfAChoiceOutsideTheGameListGivesANewDeal) {
  writePrefs(prefsRecord(1, 0, 0, 1), {playerRecord(0, 5)});
  // The name is registered but 40 lies outside the game list, so the start-up reports it and falls
  // back to the 12 of the preferences.
  writeSavedGame(5, "FreeCell", 40);
  cards_test::PrintCapture traces;
  start();
  EXPECT_TRUE(gSeen.started);
  EXPECT_FALSE(gSeen.restored);
  EXPECT_EQ(gTableState.gameChoice, 12);
  EXPECT_NE(traces.printed.find("The saved game's choice 40 is not a game of the list; a new game is dealt."),
            std::string::npos);
}

TEST_F(Startup, AMissingSplashPictureIsReportedAndStartUpGoesOn) {
  // Points the splash picture's entry at a file that does not exist. The failure must be printed,
  // and the first game must still be dealt.
  GRVTextDatabase().Parse("32100 PIXMAP \"no_such_splash.xpm\"\n");
  cards_test::PrintCapture printed(false);
  start();
  EXPECT_NE(printed.printed.find("Failed to load splash screen.\n"), std::string::npos);
  EXPECT_TRUE(gSeen.started);
}

TEST_F(Startup, TheFirstSongIsChosenFromThePlayList) {
  writePrefs(prefsRecord(1, 0, 0, 1), {playerRecord(3)});
  start();
  ASSERT_TRUE(gSDLMixerEnabled);
  // The stored list is kept, and nothing plays before it is asked for.
  EXPECT_EQ(gPlayer->numberOfSongs, 3);
  // Any of the three songs may be chosen, so the test checks the range 0 to 2 and not one value.
  EXPECT_GE(gCurrentSong, 0);
  EXPECT_LT(gCurrentSong, 3);
  EXPECT_EQ(gMovieInProgress, 0);
}

TEST_F(Startup, AnEmptyPlayListHasNoSong) {
  writePrefs(prefsRecord(1, 0, 0, 1), {playerRecord(0)});
  start();
  EXPECT_EQ(gPlayer->numberOfSongs, 0);
  EXPECT_EQ(gCurrentSong, -1);
}

TEST_F(Startup, AnEmptyPlayListTakesTheSongsForEveryPlayer) {
  // The program's own song list is filled before start(). The player's empty list then takes over
  // name, CD flag and play order, and with a single song the choice can only be 0.
  gNumberOfSongs = 1;
  gSongArray[0] = "song";
  gIsOnCD[0] = 1;
  writePrefs(prefsRecord(1, 0, 0, 1), {playerRecord(0)});
  start();
  EXPECT_EQ(gPlayer->numberOfSongs, 1);
  EXPECT_EQ(gPlayer->playListLength, 1);
  EXPECT_EQ(gPlayer->songNames[0], "song");
  EXPECT_EQ(gPlayer->songOnCD[0], 1);
  EXPECT_EQ(gPlayer->playList[0], 0);
  EXPECT_EQ(gCurrentSong, 0);
  // TearDown does not clear the CD flags, so this test does.
  gIsOnCD = {};
}

TEST_F(Startup, ShutdownSavesThePreferences) {
  start();
  gTableState.windowSize = 2;
  gTableState.windowWidth = 636;
  gTableState.windowHeight = 340;
  // Called directly, so that the file can be reopened and read while the test still runs.
  CleanupKVL();
  GRVKeyFile file;
  ASSERT_EQ(file.Open(folders.prefsFile(), GRVKeyFile::kMustExist, 0x81, 0), kGRVNoErr);
  std::vector<uint8_t> record;
  ASSERT_EQ(file.ReadAlloc(kPrefsType, 0, record), kGRVNoErr);
  PrefsData back;
  ByteReader in(record);
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.windowSize, 2);
  // The one player is the sample player made by a start without stored records.
  EXPECT_EQ(back.numberOfPlayers, 1);
  file.Close();
}

// ---------------------------------------------------------------------------
// The data-folder check and the CD search

class DataCheck : public ::testing::Test {
 protected:
  // GTK alone is prepared here. Each test makes its own KvlFolders, because the folders that are
  // to be missing differ.
  void SetUp() override { ASSERT_TRUE(cards_test::startGtk()); }
};

TEST_F(DataCheck, WithTheDataFoldersNothingIsAsked) {
  KvlFolders folders;
  zanthe_insertconfig("nocdrom", "1");
  DialogAnswerer answerer;
  // True means that a folder is missing, so false is the good outcome here.
  EXPECT_FALSE(CheckDataFolders());
  LocateCDROM();
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_FALSE(zanthe_hascdrompath());
  EXPECT_TRUE(CDDrivesToSearch().empty());
}

TEST_F(DataCheck, EitherMissingFolderCounts) {
  for (const char* missing : {"pixmaps", "sounds"}) {
    // The names given to KvlFolders are the folders it leaves out.
    KvlFolders folders({missing});
    EXPECT_TRUE(CheckDataFolders()) << missing;
  }
}

TEST_F(DataCheck, ACDHoldingTheTextFileBecomesTheCDPath) {
  KvlFolders folders;
  TempDir cd;
  TempDir emptyCd;
  testing_support::writeText(cd.file("KVL.txt"), "// the disc\n");
  // The drives are plain files. The mount table written below ties each to a folder that plays the
  // disc, in the usual order of device, mount point, type and options.
  const std::string drive = cd.file("sr0");
  const std::string otherDrive = emptyCd.file("sr1");
  testing_support::writeText(drive, "");
  testing_support::writeText(otherDrive, "");
  const std::string table = cd.file("mtab");
  testing_support::writeText(table, otherDrive + " " + emptyCd.path() + " iso9660 ro 0 0\n" + drive + " " +
                                        cd.path() + " iso9660 ro 0 0\n");
  zanthe_setmounttable(table.c_str());
  // A disc without the file is passed over.
  EXPECT_FALSE(SearchCDROM({otherDrive}));
  EXPECT_FALSE(zanthe_hascdrompath());
  // The disc without the text file stands first, so the search has to go on past it to reach the
  // right one.
  EXPECT_TRUE(SearchCDROM({otherDrive, drive}));
  EXPECT_EQ(std::string(zanthe_getcdrompath()), cd.path());
  // The setting is global, so it is taken back before the test's folders go out of scope.
  zanthe_setmounttable(nullptr);
}

// The questions of a run without the data folders, written to standard
// error so that the parent of a death test can read them (the leak
// checker may add its summary, which starts with a dash).
void startWithoutPixmaps(std::deque<Answer> answers) {
  // Meant for a death test's child process. Each dialog is written as [title|message], and "not
  // ended" appears if LocateCDROM returns, which keeps the expected pattern from matching.
  cards_test::startGtk();
  KvlFolders folders({"pixmaps"});
  zanthe_insertconfig("nocdrom", "1");
  DialogAnswerer answerer(std::move(answers));
  answerer.inspect = [&](GtkWidget* dialog) {
    std::fprintf(stderr, "[%s|%s]", gtk_window_get_title(GTK_WINDOW(dialog)),
                 kvl_test::labelText(dialog, "message").c_str());
  };
  LocateCDROM();
  std::fprintf(stderr, "not ended");
}

TEST_F(DataCheck, DecliningTheFirstQuestionEndsTheProgram) {
  // In this style the child starts the test binary afresh instead of going on from a fork, so it
  // does not share the parent's X connection.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(startWithoutPixmaps({Answer::Cancel}), ::testing::ExitedWithCode(0),
              "^\\[KVL data\\|KVL cannot find its data folder. Look for the KVL disc instead\\?\\]($|-)");
}

TEST_F(DataCheck, ConfirmingLeadsToTheDiscQuestionAndDecliningEndsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The first OK accepts the search, the second finds no disc and brings the same question again,
  // and the close box ends the program: three answers, three bracketed texts, exit code 0.
  EXPECT_EXIT(startWithoutPixmaps({Answer::Ok, Answer::Ok, Answer::CloseBox}), ::testing::ExitedWithCode(0),
              "^\\[KVL data\\|KVL cannot find its data folder\\. Look for the KVL disc instead\\?\\]"
              "\\[KVL data\\|Please insert the KVL disc, then press OK\\.\\]"
              "\\[KVL data\\|Please insert the KVL disc, then press OK\\.\\]($|-)");
}

}  // namespace
