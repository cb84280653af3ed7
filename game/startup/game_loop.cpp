// The top-level loop: what runs once the program is set up, until it ends.
#include "game/startup/startup.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/wait_dialogs.h"
#include "game/menus/campaign_brief.h"
#include "game/menus/campaign_videos.h"
#include "game/menus/high_score_window.h"
#include "game/menus/high_scores.h"
#include "game/menus/load_progress.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_choice.h"
#include "game/menus/menu_drivers.h"
#include "game/menus/player_slots.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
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
#include "game/screens/score_screen.h"
#include "game/shell/timing.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/turn_state.h"
#include "game/state/turn_messages.h"
#include "game/state/turn_timer.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

namespace {

constexpr int kLogoX = 80, kLogoY = 60, kLogoWidth = 640, kLogoHeight = 480;
constexpr int kFramedVideoX = 80, kFramedVideoY = 192;
// F4 does not stop a framed video.
constexpr int kKeyKeptByFramedVideo = kKeyF1 + 3;

constexpr int kTextCannotAddAdventureMap = 1;
constexpr int kTextCannotOpenSound = 132;
constexpr int kMachineSpeedRating = 8000;
constexpr const char* kNewDaySample = "newday.wav";
constexpr int kNewDaySampleMs = 30000;
constexpr int kNewDaySampleGroup = 2;
constexpr int kVideoLoseGame = 20;
constexpr int kLoseMusicServices = 3;
constexpr uint32_t kLoseMusicInterval = 500;
constexpr const char* kWinScenarioMusic = "Win Scenario";
constexpr int kVideoEndOfGame = 18;
// The campaigns the end of a scenario treats apart.
constexpr int kEpilogueCampaign = 5, kNeutralCampaign = 2, kLastCampaign = 3, kLastScenario = 2;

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

// Shows the video's frames until it ends or a key (but F4) or a button
// press stops it; then stops it.
void playUntilStopped() {
  while (IsVideoPlaying()) {
    YieldToSystem();
    uiEvent event = gInputManager ? gInputManager->GetEvent() : uiEvent{};
    if (stopsFramedVideo(event)) break;
    if (UpdateVideo()) ShowVideoFrame();
  }
  StopVideo();
}

void stopAllSound() {
  if (gSoundManager) gSoundManager->StopAllSamples(true);
}

bool currentCampaignScenarioWon() {
  if (!gIsCampaignGame || !gGame) return false;
  const campaignState& state = gGame->campaign;
  const int c = state.campaignId, s = state.scenarioIndex;
  return c >= 0 && c < campaignState::kCampaigns && s >= 0 && s < campaignState::kScenarios &&
         state.scenarioWon[c][s] != 0;
}

// Runs the game set up: the adventure map on the manager list until it
// ends the dispatch. A campaign scenario saved as won is not played again:
// its game ends at once, won earlier.
void runGame(bool newGame) {
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  UpdateMoveBroadcastFlag();
  stopAllSound();
  if (currentCampaignScenarioWon()) {
    for (int step = 0; step < kLoadProgressSteps; ++step) AdvanceLoadProgress(true);
    HideLoadProgress();
    gGameEnd.Decide(kGameWonBefore);
    return;
  }
  if (gManagerList->AddManager(gAdvManager, -1) != 0) {
    const char* text = GetGeneralText(kTextCannotAddAdventureMap);
    TerminateGame(text ? text : "Initialization failed!");
  }
  HideLoadProgress();
  if (gNetGameActive) {
    // Every machine has the game before anyone plays, and each knows the
    // others' quick-combat choice.
    RunWaitForReadyPlayers();
    netMessagePtr choice = MakeQuickCombatMessage(gPreferences.quickCombat);
    SendMessageToPlayer(*choice, kColourEveryone, false);
  }
  if (newGame) {
    PlayNamedSampleInGroup(kNewDaySample, kNewDaySampleMs, kNewDaySampleGroup);
    gGame->RunTimedEvents();
    gGame->RunTownEvents();
  }
  gTurnTimer.Start();
  gManagerList->Dispatch();
  stopAllSound();
  gManagerList->RemoveManager(gAdvManager);
  if (gWindowManager) gWindowManager->FadeToBlack(kFadeSteps, false);
}

// The campaign's score and, when it was entered, the high-score list.
void showCampaignScore() {
  const int enteredBefore = gHighScoreManager ? gHighScoreManager->entered : 0;
  ShowScoreScreen(false);
  if (gHighScoreManager && gHighScoreManager->entered != enteredBefore) ShowHighScores();
  gHighScoresDue = false;
}

// After a won campaign scenario: a won campaign shows its score (unless the
// game was loaded already won) and the campaign window follows; otherwise
// the same campaign's briefing offers the next scenario. True when a
// scenario was begun.
bool continueCampaign(bool showScore) {
  campaignState& state = gGame->campaign;
  if (AllCampaignScenariosWon(state)) {
    state.campaignWon[state.campaignId] = 1;
    if (showScore) showCampaignScore();
    gHighScoresDue = false;
    return RunCampaignMenu(false);
  }
  // Mid-campaign scores would enter the high-score list: none is due.
  gHighScoresDue = false;
  int result;
  {
    TCampaignBrief brief(false);
    result = brief.DoModal();
  }
  return result == kBriefBegin;
}

// A campaign scenario won now: the result and the hand-over, the save
// offered, the films of the scenarios that have them, the last campaign's
// ending; then the campaign goes on.
bool campaignVictory() {
  game& world = *gGame;
  campaignState& state = world.campaign;
  RecordCampaignVictory(world);
  if (gAdvManager) gAdvManager->SaveGameDialog(true);
  const int c = state.campaignId, s = state.scenarioIndex;
  if (c == kEpilogueCampaign && s == 0) {
    PlayCampaignVideo(true);
  } else if (c == kNeutralCampaign && state.scenarioWon[c][0] && state.scenarioWon[c][1] &&
             !AllCampaignScenariosWon(state)) {
    state.scenarioIndex = kLastScenario;
    PlayCampaignVideo(false);
    state.scenarioIndex = static_cast<int8_t>(s);
  } else if (c == kLastCampaign && s == kLastScenario) {
    PlayFramedVideo(kVideoEndOfGame);
    showCampaignScore();
    gIsCampaignGame = false;
    return false;
  }
  return continueCampaign(true);
}

// A decided game's end on this machine: the lost game's video, or a won
// single scenario's score, the name for the high-score list and the list
// with its music; then the list when it is still due. Campaign scenarios go
// on in the campaign screens: true when the next one was begun.
bool endGame() {
  gHighScoresDue = true;
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  bool next = false;
  if (gGameEnd.result == kGameLost) {
    PlayLoseGameVideo();
  } else if (gGameEnd.result == kGameWon && gIsCampaignGame) {
    next = campaignVictory();
  } else if (gGameEnd.result == kGameWonBefore && gIsCampaignGame) {
    gGame->RecordCampaignScenarioResult();
    next = continueCampaign(false);
  } else if (gGameEnd.result == kGameWon && !gIsCampaignGame) {
    const int enteredBefore = gHighScoreManager ? gHighScoreManager->entered : 0;
    ShowScoreScreen(true);
    if (gHighScoreManager && gHighScoreManager->entered != enteredBefore) {
      if (gSoundManager) gSoundManager->PlayMusic(kWinScenarioMusic, 1, false);
      ShowHighScores();
    } else if (gWindowManager) {
      gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
    }
  }
  gGameEnd.over = 0;
  if (gHighScoresDue) ShowHighScores();
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  return next;
}

// Opens the high-score manager, which reads the lists.
void openHighScores() {
  if (gHighScoreManager && gHighScoreManager->Open(-1) != 0) TerminateGame("Initialization failed!");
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
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  playUntilStopped();
}

void PlayLoseGameVideo() {
  StartVideo(kVideoLoseGame, 0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, false, false);
  for (int i = 0; i < kLoseMusicServices && gSoundManager; ++i) {
    gSoundManager->ServiceMusic();
    DelayMilliseconds(kLoseMusicInterval);
  }
  playUntilStopped();
  if (gWindowManager) gWindowManager->FadeToBlack(kFadeSteps, false);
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
  openHighScores();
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
        ready = RunLoadGameMenu();
        break;
      case kMenuHighScores:
        PauseVideo();
        ShowHighScores();
        ResumeVideo();
        break;
      case kMenuCredits: ShowCredits(); break;
      case kMenuQuit: break;
      case kMenuStartGame:
        // The game a game screen set up already.
        ready = newGame = true;
        break;
      case kMenuStartLoadedGame:
        // The saved game the map's load window read while the map was open.
        ready = TakeLoadedGame();
        break;
      case kMenuRestart: ready = newGame = RestartScenario(); break;
      default: break;
    }
    if (choice == kMenuQuit) {
      ReleaseMenuBackground();
      TerminateGame(nullptr);
    }
    if (!ready) continue;
    ReleaseMenuBackground();
    // A campaign goes on from one scenario to the next begun after it.
    for (bool next = true; next; newGame = true) {
      runGame(newGame);
      const bool network = gNetGameActive != 0;
      next = gGameEnd.over && endGame();
      if (network) TerminateGame(nullptr);
    }
  }
}
