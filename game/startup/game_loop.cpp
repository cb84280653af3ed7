// The top-level loop: what runs once the program is set up, until it ends.
#include "game/startup/startup.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/least_rules.h"
#include "game/menus/load_progress.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_choice.h"
#include "game/menus/menu_drivers.h"
#include "game/menus/player_slots.h"
#include "game/net/net_globals.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/manager_list.h"
#include "game/shell/preferences.h"
#include "game/shell/termination.h"
#include "game/state/game.h"
#include "game/state/turn_globals.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

namespace {

constexpr int kLogoX = 80, kLogoY = 60, kLogoWidth = 640, kLogoHeight = 480;
constexpr int kFramedVideoX = 80, kFramedVideoY = 192;
// F4 does not stop a framed video.
constexpr int kKeyKeptByFramedVideo = kKeyF1 + 3;

// A game started from the menus without a chosen scenario plays this one
// of the installation: one human player against one computer player.
constexpr const char* kFirstScenario = "duel.qzm";
constexpr int kTextCannotAddAdventureMap = 1;
constexpr int kTextCannotOpenSound = 132;
constexpr int kMachineSpeedRating = 8000;
constexpr const char* kNewDaySample = "newday.wav";
constexpr int kNewDaySampleMs = 30000;
constexpr int kNewDaySampleGroup = 2;
constexpr int kFadeSteps = 4;
// A computer player of the set-up; every colour chooses its starting bonus
// at random.
constexpr uint8_t kSetupComputer = 10;
constexpr uint8_t kRandomBonus = 3;

void showBlackScreen() {
  if (Bitmap16Bit* back = BackBuffer()) {
    back->FillRect(0, 0, back->GetWidth(), back->GetHeight(), 0);
    gWindowManager->UpdateScreenRect(0, 0, back->GetWidth(), back->GetHeight());
  }
}

// A key other than F4, or a left or right button press, stops a framed
// video.
bool stopsFramedVideo(const uiEvent& event) {
  return (event.type == kEventKeyDown && event.keySymbol() != kKeyKeptByFramedVideo) || event.type == kEventLeftDown ||
         event.type == kEventRightDown;
}

// A new game of the scenario as the set-up windows leave one: player 0 the
// human at this machine, the others computers, random towns and bonuses.
// Ends the program when the scenario cannot be set up.
void setUpNewGame(const char* scenario) {
  if (gMouseManager) gMouseManager->SetPointer(1, kPointerAdventure);
  ShowLoadProgress();
  game& world = *gGame;
  world.PrepareNewGame();
  for (int i = 0; i < kPlayerCount; ++i) {
    player& each = world.players[i];
    const bool human = i == 0;
    each.human = human ? 1 : 0;
    each.playsHere = human ? 1 : 0;
    world.setup.playerByte[i] = human ? 0 : kSetupComputer;
    world.setup.handicap[i] = 0;
    world.setup.townType[i] = -1;
    world.setup.startingHero[i] = 255;
    world.setup.startingBonus[i] = 255;
    gStartingBonusChoice[i] = kRandomBonus;
  }
  if (gPreferences.playerName[0]) world.players[0].SetName(gPreferences.playerName);
  gIsCampaignGame = false;
  world.SelectFirstHumanPlayer();
  AdvanceLoadProgress(true);
  std::string problem;
  if (!world.SetupNewGame(scenario, nullptr, &problem)) TerminateGame(problem.c_str());
  AdvanceLoadProgress(true);
}

void stopAllSound() {
  if (gSoundManager) gSoundManager->StopAllSamples(true);
}

// Runs the game set up: the adventure map on the manager list until it
// ends the dispatch.
void runGame(bool newGame) {
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenWidth, gScreenHeight);
  UpdateMoveBroadcastFlag();
  stopAllSound();
  if (gManagerList->AddManager(gAdvManager, -1) != 0) {
    const char* text = GetGeneralText(kTextCannotAddAdventureMap);
    TerminateGame(text ? text : "Initialization failed!");
  }
  HideLoadProgress();
  if (newGame) {
    PlayNamedSampleInGroup(kNewDaySample, kNewDaySampleMs, kNewDaySampleGroup);
    gGame->RunTimedEvents();
    gGame->RunTownEvents();
  }
  StartTurnTimer();
  gManagerList->Dispatch();
  stopAllSound();
  gManagerList->RemoveManager(gAdvManager);
  if (gWindowManager) gWindowManager->FadeToBlack(kFadeSteps, false);
}

void loadSharedPalettes() {
  // The game palette stays in the cache for the run.
  ResourceManager::GetPalette("game.pal");
  if (!gPlayerColors16) gPlayerColors16 = ResourceManager::GetPalette("Players.pal", true);
  if (!gPlayerColors24) gPlayerColors24 = ResourceManager::GetPalette24("Players.pal");
}

void openSoundManager() {
  if (!gSoundManager || gSoundManager->state == kManagerOpen) return;
  if (gSoundManager->Open(-1) != 0) {
    const char* text = GetGeneralText(kTextCannotOpenSound);
    TerminateGame(text ? text : "Initialization failed!");
  }
}

// The main menu's answer, or the choice a game screen left.
int takeMenuChoice() {
  if (gPendingMenuChoice != kMenuNone && gPendingMenuChoice != kMenuMainMenu) {
    const int choice = gPendingMenuChoice;
    gPendingMenuChoice = kMenuNone;
    return choice;
  }
  gPendingMenuChoice = kMenuNone;
  TMainMenu menu;
  return menu.DoModal();
}

}  // namespace

int gMachineSpeedRating = 0;

void SetMachineSpeedRating() { gMachineSpeedRating = kMachineSpeedRating; }

void ReleaseSharedPalettes() {
  delete gPlayerColors16;
  gPlayerColors16 = nullptr;
  delete gPlayerColors24;
  gPlayerColors24 = nullptr;
}

void PlayFramedVideo(int id) {
  if (Bitmap16Bit* back = BackBuffer()) {
    Bitmap16Bit* rim = Bitmap16Bit::FromPcxFile("IntroRim.pcx", "data/video/");
    rim->DrawToBitmap(0, 0, rim->GetWidth(), rim->GetHeight(), *back, 0, 0, false);
    delete rim;
  }
  StartVideo(id, kFramedVideoX, kFramedVideoY, 0, 0, false, false);
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenWidth, gScreenHeight);
  while (IsVideoPlaying()) {
    YieldToSystem();
    uiEvent event = gInputManager ? gInputManager->GetEvent() : uiEvent{};
    if (stopsFramedVideo(event)) break;
    if (UpdateVideo()) ShowVideoFrame();
  }
  StopVideo();
}

int RunGame() {
  if (gManagerList->Init() != 0) TerminateGame("Initialization failed!");
  loadSharedPalettes();
  LoadSharedFonts();
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  openSoundManager();
  SetMachineSpeedRating();
  if (gGame) {
    for (player& each : gGame->players) each.Reset();
  }
  showBlackScreen();

  // The logos, each until it ends or is stopped; the intro only after both
  // ran to their end.
  if (gMouseManager) gMouseManager->HidePointer();
  const bool publisherWhole = PlayVideoUntilKey(kVideoPublisherLogo, kLogoX, kLogoY, kLogoWidth, kLogoHeight);
  const bool studioWhole = PlayVideoUntilKey(kVideoStudioLogo, kLogoX, kLogoY, kLogoWidth, kLogoHeight);
  if (publisherWhole && studioWhole) PlayFramedVideo(kVideoIntro);
  if (gPreferences.showIntro) {
    gPreferences.showIntro = 0;
    SavePreferences();
  }
  if (gMouseManager) gMouseManager->ShowPointer(false);

  for (;;) {
    ShowMenuBackground();
    const int choice = takeMenuChoice();
    bool ready = false;
    bool newGame = false;
    switch (choice) {
      case kMenuNewGame:
        ready = newGame = RunNewGameMenu();
        break;
      case kMenuLoadGame:
        // Loading a saved game comes with the load mode's start.
        RunLoadGameMenu();
        break;
      case kMenuHighScores:
        PauseVideo();
        ShowHighScores();
        ResumeVideo();
        break;
      case kMenuCredits: ShowCredits(); break;
      case kMenuQuit: break;
      case kMenuStartGame:
        // The game a game screen set up; until the set-up windows hand one
        // over, the installation's first scenario.
        gNewGameMapName = kFirstScenario;
        ready = newGame = true;
        break;
      default: break;
    }
    if (choice == kMenuQuit) {
      ReleaseMenuBackground();
      TerminateGame(nullptr);
    }
    if (!ready) continue;
    ReleaseMenuBackground();
    setUpNewGame(gNewGameMapName.empty() ? kFirstScenario : gNewGameMapName.c_str());
    runGame(newGame);
    if (gNetGameActive) TerminateGame(nullptr);
  }
}
