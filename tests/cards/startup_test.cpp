// KVL's start-up run inside the test: the data-folder check and the CD
// search, InitStuff and FinishInit with the table on the screen at the
// stored size, the players and the first song, the splash and the
// shutdown.
#include "cards/app/app_seams.h"
#include "cards/app/kvl_app.h"
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/app/preferences.h"
#include "cards/app/startup.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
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

struct Seen {
  bool started = false;
  bool restored = false;
  int firstPlayers = 0;
  int loadedPlayers = 0;
  int playerMenus = 0;
  int gameMenus = 0;
  int cardLists = 0;
  int timers = 0;
  int32_t song = -2;
  int songLists = 0;
  int32_t songs = 0;
  int32_t playList = 0;
};
Seen gSeen;

// What a game start does to the table before any card is dealt: the
// table laid with its background, copied to the window, and the buttons
// brought up.
void startAGame(bool restore, bool) {
  gSeen.started = true;
  gSeen.restored = restore;
  DrawEverything();
  gSrcRect = gOffscreen1->bounds;
  gDrawingMode = kErase;
  gOffscreen1->Draw();
  CopyOffscreen1ToWindow(gOffscreen1->bounds);
  gTheWindow->UpdateButtons();
  gGameStarted = 1;
}

std::string gPrinted;
void capturePrint(const gchar* text) { gPrinted += text; }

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

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    std::filesystem::create_directories(folders.prefsFolder());
    zanthe_insertconfig("nocdrom", "1");
    gSeen = Seen{};
    gGameSeams.startAGame = startAGame;
    gGameSeams.initCardList = [] { ++gSeen.cardLists; };
    gGameSeams.initTimer = [] { ++gSeen.timers; };
    gMenuSeams.fixGameMenu = [] { ++gSeen.gameMenus; };
    gPlayerSeams.addFirstPlayer = [] {
      ++gSeen.firstPlayers;
      gNumPlayers = 1;
    };
    gPlayerSeams.loadAllPlayers = [] { ++gSeen.loadedPlayers; };
    gPlayerSeams.setUpPlayersMenu = [] { ++gSeen.playerMenus; };
  }
  void TearDown() override {
    CleanupKVL();
    if (gTheWindow) {
      if (gTheWindow->window) gtk_widget_destroy(gTheWindow->window);
      delete gTheWindow;
    }
    DisposeAllTheOffscreenStuff();
    while (gtk_events_pending()) gtk_main_iteration();
    gGameSeams = KVLGameSeams{};
    gMenuSeams = KVLMenuSeams{};
    gPlayerSeams = KVLPlayerSeams{};
    gSoundSeams = KVLSoundSeams{};
    gPrefsData.reset();
    gGameStarted = gMovedACard = 0;
    gWindowSize = -1;
    gNumPlayers = 0;
  }

  void writePrefs(std::vector<uint8_t> record, int players = 0) {
    GRVKeyFile file;
    ASSERT_EQ(file.Open(folders.prefsFile(), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    file.Write(kPrefsType, 0, record);
    for (int16_t p = 0; p < players; ++p) file.Write(kPlayerType, p, std::vector<uint8_t>(8, 1));
    file.Close();
  }

  // Start-up as main runs it, then the main loop until the first game.
  void start() {
    app.Init();
    while (!gSeen.started) gtk_main_iteration();
  }

  KvlFolders folders;
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  KVLApp app;
};

TEST_F(Startup, TheTableAppearsAtTheStoredSizeWithoutAQuestion) {
  writePrefs(prefsRecord(1, 20, 30, 0));
  DialogAnswerer answerer;
  start();
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_FALSE(zanthe_hascdrompath());
  EXPECT_FALSE(gSeen.restored);
  EXPECT_EQ(gGameChoice, 12);
  EXPECT_EQ(gSeen.gameMenus, 2);  // start-up, then the first deal
  EXPECT_EQ(gSeen.cardLists, 1);
  EXPECT_EQ(gSeen.timers, 1);
  EXPECT_EQ(gSeen.firstPlayers, 1);
  EXPECT_EQ(gCurrentPlayer, 0);
  EXPECT_EQ(gInitTime, 0);
  EXPECT_EQ(splashwin, nullptr);
  EXPECT_EQ(gCardCurve, 8);
  EXPECT_EQ(gDepth, 8);
  EXPECT_EQ(gHiliteMode, kHiliteNormal);

  ASSERT_NE(gTheWindow, nullptr);
  EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(gTheWindow->window)), "KVL");
  GtkAllocation area;
  gtk_widget_get_allocation(gTheWindow->drawingArea, &area);
  EXPECT_EQ(area.width, 508);
  EXPECT_EQ(area.height, 302);
  gint x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(gTheWindow->window), &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);
  EXPECT_NE(gtk_window_get_icon(GTK_WINDOW(gTheWindow->window)), nullptr);
  EXPECT_EQ(kvl_test::compareWithGolden(gTheWindow->Drawable(), "startup_table.png", 0.02), "");

  // The input handlers are connected: a press reaches the game.
  static int clicks = 0;
  clicks = 0;
  gGameSeams.click = [](GRVPoint) { ++clicks; };
  GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
  press->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(gTheWindow->eventBox)));
  press->button.x = 100;
  press->button.y = 150;
  press->button.button = 1;
  gtk_widget_event(gTheWindow->eventBox, press);
  gdk_event_free(press);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(gGRVMouseX, 100);

  // The idle work runs the pointer: with no game the arrow.
  GtkIdle(nullptr);
}

TEST_F(Startup, TheRecordCountOfPlayersWins) {
  writePrefs(prefsRecord(1, 0, 0, 2), 1);
  bDebugMessages = 1;
  gPrinted.clear();
  GPrintFunc old = g_set_print_handler(capturePrint);
  start();
  g_set_print_handler(old);
  bDebugMessages = 0;
  EXPECT_NE(gPrinted.find("Prefs file says there are 2 players but there are 1 'plyr' resources."),
            std::string::npos);
  EXPECT_EQ(gNumPlayers, 1);
  EXPECT_EQ(gSeen.firstPlayers, 0);
  EXPECT_EQ(gSeen.loadedPlayers, 1);
  EXPECT_EQ(gSeen.playerMenus, 1);
}

TEST_F(Startup, ASavedGameIsResumed) {
  gSavedGameSeams.savedGameChoice = []() -> int16_t { return 10; };
  start();
  EXPECT_TRUE(gSeen.restored);
  EXPECT_EQ(gGameChoice, 10);
}

TEST_F(Startup, AMissingSplashPictureIsReportedAndStartUpGoesOn) {
  GRVTextDatabase().Parse("32100 PIXMAP \"no_such_splash.xpm\"\n");
  gPrinted.clear();
  GPrintFunc old = g_set_print_handler(capturePrint);
  start();
  g_set_print_handler(old);
  EXPECT_NE(gPrinted.find("Failed to load splash screen.\n"), std::string::npos);
  EXPECT_TRUE(gSeen.started);
}

TEST_F(Startup, TheFirstSongIsChosenFromThePlayList) {
  gSoundSeams.mixerWorks = [] { return true; };
  gPlayerSeams.hasCurrentPlayer = [] { return true; };
  gPlayerSeams.numberOfSongs = [] { return gSeen.songs; };
  gPlayerSeams.playListLength = [] { return gSeen.playList; };
  gSoundSeams.fillPlayersSongList = [] { ++gSeen.songLists; };
  gSoundSeams.setCurrentSong = [](int32_t song) { gSeen.song = song; };
  gSeen.songs = 3;
  gSeen.playList = 3;
  start();
  EXPECT_EQ(gSeen.songLists, 0);
  EXPECT_GE(gSeen.song, 0);
  EXPECT_LT(gSeen.song, 3);
}

TEST_F(Startup, AnEmptyPlayListHasNoSong) {
  gSoundSeams.mixerWorks = [] { return true; };
  gPlayerSeams.hasCurrentPlayer = [] { return true; };
  gSoundSeams.fillPlayersSongList = [] { ++gSeen.songLists; };
  gSoundSeams.setCurrentSong = [](int32_t song) { gSeen.song = song; };
  start();
  EXPECT_EQ(gSeen.songLists, 1);
  EXPECT_EQ(gSeen.song, -1);
}

TEST_F(Startup, ShutdownSavesThePreferences) {
  start();
  gWindowSize = 2;
  gWindowWidth = 636;
  gWindowHeight = 340;
  CleanupKVL();
  GRVKeyFile file;
  ASSERT_EQ(file.Open(folders.prefsFile(), GRVKeyFile::kMustExist, 0x81, 0), kGRVNoErr);
  std::vector<uint8_t> record;
  ASSERT_EQ(file.ReadAlloc(kPrefsType, 0, record), kGRVNoErr);
  PrefsData back;
  ByteReader in(record);
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.windowSize, 2);
  EXPECT_EQ(back.numberOfPlayers, 1);
  file.Close();
}

// ---------------------------------------------------------------------------
// The data-folder check and the CD search

class DataCheck : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(cards_test::startGtk()); }
};

TEST_F(DataCheck, WithTheDataFoldersNothingIsAsked) {
  KvlFolders folders;
  zanthe_insertconfig("nocdrom", "1");
  DialogAnswerer answerer;
  EXPECT_FALSE(CheckDataFolders());
  LocateCDROM();
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_FALSE(zanthe_hascdrompath());
  EXPECT_TRUE(CDDrivesToSearch().empty());
}

TEST_F(DataCheck, EitherMissingFolderCounts) {
  for (const char* missing : {"pixmaps", "sounds"}) {
    KvlFolders folders({missing});
    EXPECT_TRUE(CheckDataFolders()) << missing;
  }
}

TEST_F(DataCheck, ACDHoldingTheTextFileBecomesTheCDPath) {
  KvlFolders folders;
  TempDir cd;
  TempDir emptyCd;
  testing_support::writeText(cd.file("KVL.txt"), "// the disc\n");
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
  EXPECT_TRUE(SearchCDROM({otherDrive, drive}));
  EXPECT_EQ(std::string(zanthe_getcdrompath()), cd.path());
  zanthe_setmounttable(nullptr);
}

// The questions of a run without the data folders, written to standard
// error so that the parent of a death test can read them (the leak
// checker may add its summary, which starts with a dash).
void startWithoutPixmaps(std::deque<Answer> answers) {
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
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(startWithoutPixmaps({Answer::Cancel}), ::testing::ExitedWithCode(0),
              "^\\[KVL data\\|KVL cannot find its data folder. Look for the KVL disc instead\\?\\]($|-)");
}

TEST_F(DataCheck, ConfirmingLeadsToTheDiscQuestionAndDecliningEndsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(startWithoutPixmaps({Answer::Ok, Answer::Ok, Answer::CloseBox}), ::testing::ExitedWithCode(0),
              "^\\[KVL data\\|KVL cannot find its data folder\\. Look for the KVL disc instead\\?\\]"
              "\\[KVL data\\|Please insert the KVL disc, then press OK\\.\\]"
              "\\[KVL data\\|Please insert the KVL disc, then press OK\\.\\]($|-)");
}

}  // namespace
