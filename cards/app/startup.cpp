// Start-up, the data-folder check and CD search, the idle timeout and the
// shutdown of KVL.
#include "cards/app/startup.h"

#include "cards/app/background_manager.h"
#include "cards/app/data_checks.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/kvl_sound.h"
#include "cards/app/kvl_window.h"
#include "cards/app/music.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_cursor.h"
#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_region.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/cards.h"
#include "cards/game/dialogs.h"
#include "cards/game/game_start.h"
#include "cards/game/game_timer.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "zanthe/cd_drives.h"
#include "zanthe/zanthe.h"

#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Takes the program from its first checks to a dealt game, and shuts it down again. InitStuff
// finds the data, reads the preferences, sizes and places the window, allocates the buffers and
// then, behind a splash picture, loads cursors, players and a first song. FinishInit resets the
// table state and starts the saved game or a new one. The steps talk through globals such as
// gPrefsData, gTableState and gTheWindow, so their order matters.
uint8_t gInitTime = 0;
GtkWidget* splashwin = nullptr;

namespace {

constexpr int16_t kDataTitle = 3300;
constexpr int16_t kDataMissingQuestion = 3301;
constexpr int16_t kInsertDiscQuestion = 3302;
constexpr int16_t kWindowTitle = 102;
constexpr int16_t kSplashPicture = 32100;
constexpr int16_t kIconPicture = 700;
constexpr int16_t kMenuInitKey = 666;

bool isDirectory(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ---------------------------------------------------------------------------
// Splash and icon

bool gSplashWaiting = false;

// Ends the wait in showSplash at the first draw. FALSE lets GTK go on to its own drawing of the
// picture; TRUE would leave the window empty.
gboolean splashDrawn(GtkWidget*, cairo_t*, gpointer) {
  gSplashWaiting = false;
  return FALSE;
}

gboolean splashClosed(GtkWidget*, GdkEvent*, gpointer) {
  // Closed by the player: GTK destroys it, start-up must not again.
  splashwin = nullptr;
  gSplashWaiting = false;
  return FALSE;
}

// Runs GTK events by hand until the picture has been drawn, because InitStuff goes on loading
// without going back to the main loop. Without a picture it returns early with splashwin null and
// gInitTime 0, and start-up continues.
void showSplash() {
  GdkPixbuf* picture = LoadPixmap(gTheWindow ? gTheWindow->window : nullptr, kSplashPicture);
  if (!picture) {
    g_print("Failed to load splash screen.\n");
    return;
  }
  gInitTime = 1;
  splashwin = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_type_hint(GTK_WINDOW(splashwin), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_position(GTK_WINDOW(splashwin), GTK_WIN_POS_CENTER);
  gtk_window_set_title(GTK_WINDOW(splashwin), StringOrEmpty(kWindowTitle));
  GtkWidget* image = gtk_image_new_from_pixbuf(picture);
  g_object_unref(picture);
  gtk_container_add(GTK_CONTAINER(splashwin), image);
  g_signal_connect(image, "draw", G_CALLBACK(splashDrawn), nullptr);
  g_signal_connect(splashwin, "delete_event", G_CALLBACK(splashClosed), nullptr);
  // Set before the window is shown: set afterwards, it could overwrite a draw already reported,
  // and the loop below would keep waiting.
  gSplashWaiting = true;
  gtk_widget_show_all(splashwin);
  while (gSplashWaiting && splashwin) gtk_main_iteration();
}

void setIcon() {
  GdkPixbuf* icon = LoadPixmap(gTheWindow ? gTheWindow->window : nullptr, kIconPicture);
  if (!icon || !gdk_pixbuf_get_has_alpha(icon) || !gTheWindow || !gTheWindow->window) {
    g_print("Failed to load icon.\n");
  } else {
    gtk_window_set_icon(GTK_WINDOW(gTheWindow->window), icon);
  }
  // A refused icon has to be released too; an accepted one is kept alive by the window's own
  // reference.
  if (icon) g_object_unref(icon);
}

// ---------------------------------------------------------------------------
// Steps of InitStuff

void clearTableToBlack() {
  if (!gTableBuffers.images.offscreen1 || !gTheWindow) return;
  // Rectangles are given as top, left, bottom, right, so the height comes before the width.
  GRVRect table{0, 0, gTableState.windowHeight, gTableState.windowWidth};
  GRVColor black;
  gTableBuffers.images.offscreen1->SetForeColor(&black);
  gTableBuffers.request.srcRect = table;
  gTableBuffers.request.destRect = table;
  gTableBuffers.request.drawingMode = kPaintRect;
  gTableBuffers.images.offscreen1->Draw();
  CopyOffscreen1ToWindow(table);
}

void setUpPlayers() {
  gNumPlayers = gPrefsData ? gPrefsData->numberOfPlayers : 0;
  int32_t records = 0;
  // The stored records decide, not the count in the preferences: with 3 in the preferences and 2
  // records, gNumPlayers becomes 2. A failed count is treated as 0 and so leads to a new player
  // below.
  if (gDatabaseFile.Count(kPlayerType, records) != kGRVNoErr) records = 0;
  if (records != gNumPlayers) {
    VDebugStr("Prefs file says there are %d players but there are %d 'plyr' resources.", gNumPlayers, records);
    gNumPlayers = static_cast<int16_t>(records);
  }
  if (gNumPlayers == 0) {
    AddOnePlayer("", 0);
    gCurrentPlayer = 0;
  } else {
    LoadAllPlayers();
    SetUpPlayersMenu();
  }
}

void chooseFirstSong() {
  if (!gSDLMixerEnabled || !gPlayer) return;
  if (gPlayer->numberOfSongs <= 0) FillPlayersSongList();
  // Read only after a missing song list has been filled. The clamp below keeps a long list from
  // wrapping in the 16-bit argument: 65537 would otherwise be passed as 1.
  const int32_t length = gPlayer->playListLength;
  // An empty play list has no position to draw.
  gCurrentSong = length > 0 ? GetRandom(static_cast<uint16_t>(std::min<int32_t>(length, 0xFFFF))) : -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// main's helpers

void AddMidiInstrumentPath() {
  const std::string config = std::string(zanthe_getdatapath()) + "/timidity/timidity.cfg";
  Mix_SetTimidityCfg(config.c_str());
}

void CreatePreferenceFolders() {
  const std::string prefs = zanthe_getprefpath();
  const struct {
    const char* name;
    const char* failure;
  } folders[] = {{"/Backgrounds", "Could not create Backgrounds directory"},
                 {"/Music", "Could not create Music directory"}};
  // mkdir makes only the last folder of a path, so the preferences folder itself must exist
  // already. A failure, for instance because a plain file has the name, is only logged.
  for (const auto& folder : folders) {
    const std::string path = prefs + folder.name;
    if (!isDirectory(path) && ::mkdir(path.c_str(), 0700) != 0) g_warning("%s", folder.failure);
  }
}

// ---------------------------------------------------------------------------
// The data-folder check

bool CheckDataFolders() {
  const std::string data = zanthe_getdatapath();
  GRVFileSpec sounds{GRVFileSpec::kUnset};
  GRVFileSpec pixmaps{GRVFileSpec::kUnset};
  sounds.SetFileName(data + "/sounds/");
  pixmaps.SetFileName(data + "/pixmaps/");
  const bool soundsMissing = sounds.SetDirectory() != 0;
  const bool pixmapsMissing = pixmaps.SetDirectory() != 0;
  return soundsMissing || pixmapsMissing;
}

std::vector<std::string> CDDrivesToSearch() {
  if (zanthe_getconfig_bool("nocdrom")) return {};
  return listOpticalDrives();
}

bool SearchCDROM(const std::vector<std::string>& drives) {
  // The drives are tried in list order and the first with the marker wins. Drives without a mount
  // point are passed over, and an empty list, as with nocdrom, gives false.
  for (const std::string& drive : drives) {
    std::string mountPoint;
    if (zanthe_getmountpoint(drive.c_str(), mountPoint) <= 0) continue;
    const std::string marker = mountPoint + "/KVL.txt";
    int fd = ::open(marker.c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::close(fd);
    zanthe_setcdrompath(mountPoint.c_str());
    return true;
  }
  return false;
}

void LocateCDROM() {
  // Looked up once: folders that turn up while a question is open are not noticed. From then on
  // only a CD path or a refusal ends the loop below, and a refusal ends the program.
  const bool missing = CheckDataFolders();
  const bool noCD = zanthe_getconfig_bool("nocdrom");
  if (noCD && missing && !AreYouSureDialog(0, StringOrEmpty(kDataTitle), StringOrEmpty(kDataMissingQuestion))) {
    std::exit(0);
  }
  const std::string insertDisc = StringOrEmpty(kInsertDiscQuestion);
  if (!noCD || missing) {
    // The result can be ignored because a hit is recorded as the CD path, which the loop tests.
    // With the folders present this one search is made and the player is asked nothing.
    SearchCDROM(CDDrivesToSearch());
    while (missing && !zanthe_hascdrompath()) {
      if (!AreYouSureDialog(0, StringOrEmpty(kDataTitle), insertDisc.c_str())) break;
      SearchCDROM(CDDrivesToSearch());
    }
  }
  if (missing && !zanthe_hascdrompath()) std::exit(0);
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void InitStuff() {
  FreshenUpTheOlRandomSeed();
  gTableState.depth = 8;
  SetUpColors();
  gTableState.scoreRect = GRVRect{};

  LocateCDROM();
  // Without its card pictures the table would show black cards.
  CheckCardPictures();
  GetPreferences();

  gBGManager.IBGManager();
  // Only the mixer opens now: sounds load when first played, and songs
  // only on request.
  KVLInitSound();
  gTableState.cardCurve = 8;

  // The size must be settled before the placement and the table rectangles below, which take
  // windowWidth and windowHeight.
  gTheWindow->FixWindowSize();
  if (gPrefsData) {
    // A place stored on a screen that is gone (or never was) is brought
    // back onto one.
    int left = gPrefsData->windowLeft;
    int top = gPrefsData->windowTop;
    PlaceOnAScreen(left, top, gTableState.windowWidth, gTableState.windowHeight, MonitorAreas());
    gTheWindow->Move(static_cast<int16_t>(left), static_cast<int16_t>(top));
  }

  gtk_container_add(GTK_CONTAINER(gTheWindow->eventBox), gTheWindow->drawingArea);
  gTheWindow->SetTitle(StringOrEmpty(kWindowTitle));
  gtk_widget_show(gTheWindow->drawingArea);
  GRVRegion::winWindow = gTheWindow->window;

  GRVRect table{0, 0, gTableState.windowHeight, gTableState.windowWidth};
  gTableBuffers.newMask.Set(&table);
  gTableBuffers.request.drawingMode = kWindowInstallMask;
  gTheWindow->Draw();

  if (gGRVMenu) gGRVMenu->Init(kMenuInitKey);
  CheckMenuLabels();
  // clearTableToBlack and the drawing below need these buffers, so a failed allocation ends the
  // program with status 1 before the splash appears.
  if (AllocateEverything() != kGRVNoErr) {
    g_printerr("Not enough memory to run KVL.\n");
    std::exit(1);
  }

  showSplash();
  setIcon();
  clearTableToBlack();
  LoadAllCursors();
  setUpPlayers();
  chooseFirstSong();

  // splashwin is null when no picture was loaded or when the player closed the window, which GTK
  // has then destroyed already.
  if (splashwin) {
    gtk_widget_destroy(splashwin);
    splashwin = nullptr;
  }
  gInitTime = 0;

  FixGameMenu();
  FixOptionsMenu();
  gTheWindow->HideButtons();

  // Black is painted last, over what DrawEverything drew, so the window comes up with an empty
  // table until FinishInit starts a game.
  gTheCardList.KeepHighlightOver([] {
    SetUpCardMask();
    gTableState.randomBGIsValid = 1;
    DrawEverything();
    clearTableToBlack();
  });

  gTheWindow->MoveButtons();
  GRVShowWatchCursor();
  gTheWindow->Show();
  gTheWindow->SetUpButtons();
}

int FinishInit(void*) {
  gTableState.gameWon = 0;
  gTableState.gameStarted = 0;
  gTableBuffers.request.hiliteMode = kHiliteNormal;
  gTableState.firstGameIndex = 0;
  gTableState.casinoIndex = 7;
  // countGame compares the game choice with this index: for choice 14 the best result is a score,
  // for the others a time.
  gTableState.pokerSquareIndex = 14;
  gTableState.threeShufflesIndex = 18;
  SayHello();
  gTheCardList.ICardList();
  gTheCardList.heldKey = ' ';

  if (gSavedGame.HoldsAGame()) {
    gTableState.gameChoice = gSavedGame.gameChoice;
    StartAGame(1, 0);
  } else {
    // A record naming a game outside the game list is not restored.
    if (gSavedGame.gameName != CSavedGame::kNoGame) {
      VDebugStr("The saved game's choice %d is not a game of the list; a new game is dealt.", gSavedGame.gameChoice);
    }
    gTableState.gameChoice = kDefaultGameChoice;
    FixGameMenu();
    StartAGame(0, 0);
  }
  gTimer.ITimer();
  // Connected last, so that no click or key reaches the table before a game has been started.
  ConnectInputHandlers();
  return 0;
}

int GtkIdle(void*) {
  if (gGRVApp) gGRVApp->Idle();
  return 1;
}

void CleanupKVL() {
  // Preferences are saved before anything is torn down, and the song is ended before the sound is
  // shut down.
  SavePrefsData();
  EndSong();
  KVLExitSound();
  gBGManager.FREE();
  gDatabaseFile.Close();
  DisposeAllCursors();
}
