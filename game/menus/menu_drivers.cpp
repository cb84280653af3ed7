// The menu background, the new-game and load-game branches and what they
// run.
#include "game/menus/menu_drivers.h"

#include "game/menus/campaign_flow.h"
#include "game/menus/hot_seat_dialog.h"
#include "game/menus/load_progress.h"
#include "game/menus/main_menu.h"
#include "game/menus/multiplayer_menu.h"
#include "game/menus/player_slots.h"
#include "game/menus/selection_window.h"
#include "game/net/net_globals.h"
#include "game/resources/bitmap16.h"
#include "game/resources/video.h"
#include "game/shell/preferences.h"
#include "game/state/calendar.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/saved_game.h"
#include "game/state/turn_state.h"
#include "game/state/turn_timer.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Runs what lies between the main menu and a game that is ready to play. The new-game and
// load-game loops show the game-type window, run the screens of the choice, and return true once a
// game is chosen or read, or false when the player backs out. The background picture and its film
// are shared: a choice that goes on pauses the film, and backToMenu brings both back. Loading over
// a running game takes two steps, RunLoadOverRunningGame to read and park the new game and
// TakeLoadedGame to move it in. RunTutorial and RestartScenario skip the selection windows and set
// up the game themselves.
constexpr const char* kTutorialMap = "tutorial.tut";
// Owned here. Non-null means that the picture is loaded and the film was started with it.
Bitmap16Bit* gMenuBackground = nullptr;
constexpr int kMenuVideoX = 0, kMenuVideoY = 142, kMenuVideoWidth = 280, kMenuVideoHeight = 208;

// After a branch that did not finish: the background again and the video
// going on.
void backToMenu() {
  DrawMenuBackground();
  ResumeVideo();
}

// The game-type menu's choice; a choice that goes on pauses the menu video.
int chooseGameType(int index) {
  // The game-type menu's buttons do not cover the main menu's.
  DrawMenuBackground();
  int choice;
  {
    // The inner block destroys the window before the caller opens the next screen.
    TGameTypeWindow window(index);
    choice = window.DoModal();
  }
  // Back and cancel leave the film running, since the player returns to the main menu, which shows
  // it too.
  if (choice != kGameTypeBack && choice != kRequesterAnswerCancel) PauseVideo();
  return choice;
}

}  // namespace

void ShowMenuBackground() {
  // Loading and starting the film happen only while no picture is held; later calls just draw it
  // again.
  if (!gMenuBackground) {
    gMenuBackground = Bitmap16Bit::FromPcxFile("credits.pcx", "data/video/");
    StartVideo(kVideoMenuAnimation, kMenuVideoX, kMenuVideoY, kMenuVideoWidth, kMenuVideoHeight, true, false);
  }
  DrawMenuBackground();
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
}

void DrawMenuBackground() {
  Bitmap16Bit* back = BackBuffer();
  if (!back || !gMenuBackground) return;
  gMenuBackground->DrawToBitmap(0, 0, gMenuBackground->GetWidth(), gMenuBackground->GetHeight(), *back, 0, 0, false);
  // The picture has just covered the film's rectangle, so the current frame has to be drawn over
  // it again.
  RedrawVideoFrame();
}

void ReleaseMenuBackground() {
  delete gMenuBackground;
  // Cleared so that the next ShowMenuBackground loads the picture and starts the film anew, and so
  // that a second release deletes nothing.
  gMenuBackground = nullptr;
  StopVideo();
}

bool MenuBackgroundLoaded() { return gMenuBackground != nullptr; }

bool RunNewGameMenu() {
  gIsCampaignGame = false;
  if (gGame) gGame->tutorial = 0;
  gNetPlayerCount = 1;
  // A net game in progress keeps its multiplayer mode; only without one does the menu fall back to
  // single play.
  if (!gNetGameActive) gMultiplayerMode = kMultiplayerSingle;
  for (;;) {
    const int choice = chooseGameType(0);
    if (choice == kGameTypeBack || choice == kRequesterAnswerCancel) return false;
    bool done = false;
    switch (choice) {
      case kGameTypeCampaign: done = RunCampaignMenu(true); break;
      // The scenario list opens only if the multiplayer menu succeeded; otherwise the loop shows
      // the game-type menu again.
      case kGameTypeMultiplayer: done = RunMultiplayerMenu() && RunScenarioSelection(); break;
      case kGameTypeSingle: done = RunScenarioSelection(); break;
      case kGameTypeTutorial: done = RunTutorial(); break;
      default: break;
    }
    if (done) return true;
    backToMenu();
  }
}

bool RunLoadGameMenu() {
  if (!gNetGameActive) gMultiplayerMode = kMultiplayerSingle;
  for (;;) {
    const int choice = chooseGameType(1);
    if (choice == kGameTypeBack || choice == kRequesterAnswerCancel) return false;
    bool done = false;
    switch (choice) {
      case kGameTypeCampaign:
        done = RunSavedGameSelection();
        // Set only after a game was read, so a cancelled list leaves the flag as it was.
        if (done) gIsCampaignGame = true;
        break;
      case kGameTypeMultiplayer: done = RunMultiplayerMenu() && RunSavedGameSelection(); break;
      case kGameTypeSingle: done = RunSavedGameSelection(); break;
      case kGameTypeTutorial:
        // Must follow chooseGameType, because the window's constructor sets the flag to 0. Going
        // round the loop clears it again the same way.
        if (gGame) gGame->tutorial = 1;
        done = RunSavedGameSelection();
        break;
      default: break;
    }
    if (done) return true;
    backToMenu();
  }
}

bool RunScenarioSelection() {
  int result;
  {
    TSingleSelectionWindow window(kSelectNewGame);
    result = window.DoModal();
  }
  if (result == kRequesterAnswerCancel) return false;
  // The chosen map becomes the default, unless it needs more human players
  // than play at this machine.
  if (gGame) {
    mapHeader header;
    if (gGame->ReadScenarioHeader(header, gNewGameMapName.c_str()) == 0 &&
        header.humanOnlyPlayers <= gNetPlayerCount) {
      gSelectionState.lastScenarioName = gNewGameMapName;
    }
  }
  return true;
}

bool RunSavedGameSelection() {
  int result;
  {
    TSingleSelectionWindow window(kSelectLoadGame);
    result = window.DoModal();
  }
  return result != kRequesterAnswerCancel;
}

namespace {

// A saved game read over the game in play, until the map has closed.
std::unique_ptr<game> gGameReadOverMap;

// What browsing and starting in the load window set outside the game
// object, kept while it runs over the game in play and put back unless a
// game was read.
class globalsOfGameInPlay {
 public:
  globalsOfGameInPlay()
      : currentPlayer_(gTurn.currentPlayerIndex),
        campaign_(gIsCampaignGame),
        dimensionsSet_(gMapDimensionsSet),
        mapWidth_(gMapWidth),
        mapHeight_(gMapHeight),
        week_{gWeekKind, gWeekSubject, gMonthKind, gMonthSubject},
        multiplayerMode_(gMultiplayerMode),
        ownNetId_(gOwnNetId),
        ownNetName_(gOwnNetName),
        turnTimer_(gTurnTimer.Duration()),
        netTurnPlayer_(gNetTurnPlayer),
        humans_(gHumanPlayerCount) {
    std::copy(std::begin(gSavedGameHumanFlags), std::end(gSavedGameHumanFlags), humanFlags_);
    std::copy(std::begin(gSetupSlotTable), std::end(gSetupSlotTable), slotTable_);
    std::copy(std::begin(gTurn.transferState), std::end(gTurn.transferState), transfer_);
  }
  void Restore() const {
    gTurn.currentPlayerIndex = currentPlayer_;
    gIsCampaignGame = campaign_;
    gMapDimensionsSet = dimensionsSet_;
    gMapWidth = mapWidth_;
    gMapHeight = mapHeight_;
    gWeekKind = week_[0];
    gWeekSubject = week_[1];
    gMonthKind = week_[2];
    gMonthSubject = week_[3];
    gMultiplayerMode = multiplayerMode_;
    gOwnNetId = ownNetId_;
    gOwnNetName = ownNetName_;
    gTurnTimer.SetDuration(turnTimer_);
    gNetTurnPlayer = netTurnPlayer_;
    gHumanPlayerCount = humans_;
    std::copy(std::begin(humanFlags_), std::end(humanFlags_), gSavedGameHumanFlags);
    std::copy(std::begin(slotTable_), std::end(slotTable_), gSetupSlotTable);
    std::copy(std::begin(transfer_), std::end(transfer_), gTurn.transferState);
  }

 private:
  int currentPlayer_;
  bool campaign_;
  bool dimensionsSet_;
  int mapWidth_;
  int mapHeight_;
  int week_[4];
  int multiplayerMode_;
  int32_t ownNetId_;
  std::string ownNetName_;
  int32_t turnTimer_;
  int netTurnPlayer_;
  int humans_;
  int32_t humanFlags_[kPlayerCount] = {};
  uint8_t slotTable_[sizeof gSetupSlotTable] = {};
  int32_t transfer_[std::size(gTurn.transferState)] = {};
};

}  // namespace

// Returns true with the new game parked and the game in play still in gGame; the caller must close
// the map before TakeLoadedGame replaces its contents.
bool RunLoadOverRunningGame() {
  game* inPlay = gGame;
  if (!inPlay) return false;
  const globalsOfGameInPlay kept;
  // The list reads headers into the game object and the start reads the
  // file into it: both go to a game of their own.
  auto browsing = std::make_unique<game>();
  browsing->tutorial = inPlay->tutorial;
  gGame = browsing.get();
  const bool read = RunSavedGameSelection();
  // Put back before either return: on a cancel the browsing object is deleted at the end of this
  // function, and gGame would point at freed memory.
  gGame = inPlay;
  if (!read) {
    // Only a cancel restores the globals. After a successful read they belong to the new game and
    // must stay.
    kept.Restore();
    return false;
  }
  gGameReadOverMap = std::move(browsing);
  return true;
}

bool TakeLoadedGame() {
  if (!gGameReadOverMap || !gGame) return false;
  // Moving the pointer out empties the slot, so a second call returns false, and the emptied game
  // object is deleted on return.
  const std::unique_ptr<game> loaded = std::move(gGameReadOverMap);
  // The contents move into the existing object, so gGame keeps its address.
  gGame->TakeOverLoadedGame(std::move(*loaded));
  return true;
}

bool RunMultiplayerMenu() { return RunMultiplayerWindow(); }

bool RunTutorial() {
  if (!gGame) return false;
  game& world = *gGame;
  world.tutorial = 1;
  gHumanPlayerCount = 1;
  if (gMouseManager) gMouseManager->SetPointer(1, kPointerAdventure);
  ShowLoadProgress();
  std::memset(world.setup.scenarioFileName, 0, sizeof world.setup.scenarioFileName);
  // The field was zeroed and the copy stops one byte short of its end, so the name is always
  // terminated.
  std::strncpy(world.setup.scenarioFileName, kTutorialMap, sizeof world.setup.scenarioFileName - 1);
  gPreferences.showCursorShadow = 1;
  gPreferences.showMoveShadow = 1;
  world.PrepareNewGame();
  player& first = world.players[0];
  // The first player is the only one marked here as human and playing at this machine;
  // SelectFirstHumanPlayer below relies on such marks being set.
  first.playsHere = first.human = 1;
  first.SetName(gPreferences.playerName);
  gOwnPlayerIndex = 0;
  gTurnTimer.SetDuration(0);
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    gStartingBonusChoice[colour] = kBonusRandom;
    world.setup.startingHero[colour] = 255;
    world.setup.startingBonus[colour] = kBonusRandom;
  }
  world.setup.turnDurationIndex = kNoTurnLimitIndex;
  world.SelectFirstHumanPlayer();
  AdvanceLoadProgress(true);
  std::string problem;
  if (!world.SetupNewGame(kTutorialMap, nullptr, &problem)) {
    // The progress display goes away before the message is shown. On success it is left up, with
    // the pointer as set above.
    HideLoadProgress();
    if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
    world.tutorial = 0;
    ShowRequester(problem.c_str(), kRequesterOk);
    return false;
  }
  AdvanceLoadProgress(true);
  return true;
}

// Copies seats, set-up and bonus choices out of the game, has PrepareNewGame reset it, writes the
// copies back and sets up the same map again. Campaign scenarios take their own way.
bool RestartScenario() {
  if (!gGame) return false;
  if (gIsCampaignGame) return RestartCampaignScenario();
  game& world = *gGame;
  if (gMouseManager) gMouseManager->SetPointer(1, kPointerAdventure);
  ShowLoadProgress();
  // Who plays each colour and what each chose outlive the game.
  struct Seat {
    uint8_t human;
    uint8_t playsHere;
    int32_t netId;
    std::string name;
  };
  Seat seats[kPlayerCount];
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    const player& each = world.players[colour];
    // The name is bounded by its field, so one that fills it without a closing zero is not read
    // past its end.
    seats[colour] = {each.human, each.playsHere, each.netId,
                     std::string(each.name, strnlen(each.name, sizeof each.name))};
  }
  const gameSetup chosen = world.setup;
  uint8_t bonusChoices[kPlayerCount];
  std::copy(std::begin(gStartingBonusChoice), std::end(gStartingBonusChoice), bonusChoices);
  // Taken from the copy, so it does not depend on what PrepareNewGame does to the set-up.
  const std::string mapName(chosen.scenarioFileName, strnlen(chosen.scenarioFileName, sizeof chosen.scenarioFileName));

  world.PrepareNewGame();
  AdvanceLoadProgress(true);
  // This flag describes the freshly prepared game, not the player's choices. Copying the old
  // set-up back would overwrite it, so the new value is saved first and written again.
  const uint8_t headerLoaded = world.setup.headerLoaded;
  world.setup = chosen;
  world.setup.headerLoaded = headerLoaded;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    player& each = world.players[colour];
    each.human = seats[colour].human;
    each.playsHere = seats[colour].playsHere;
    each.netId = seats[colour].netId;
    each.SetName(seats[colour].name);
  }
  std::copy(std::begin(bonusChoices), std::end(bonusChoices), gStartingBonusChoice);
  // Has to follow the loop above, which gives the colours their human flags back.
  world.SelectFirstHumanPlayer();
  AdvanceLoadProgress(true);
  std::string problem;
  // Passes the hero choices kept from the selection, where the tutorial passes null.
  if (!world.SetupNewGame(mapName.c_str(), gSelectionState.startHeroChoices, &problem)) {
    HideLoadProgress();
    if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
    ShowRequester(problem.c_str(), kRequesterOk);
    return false;
  }
  AdvanceLoadProgress(true);
  return true;
}
