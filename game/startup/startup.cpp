// One-time set-up, the CD-ROM search, the disc prompt and the ordered
// release of everything at the end.
#include "game/startup/startup.h"

#include "game/net/chat_log.h"

#include "game/adventure/adv_manager.h"
#include "game/state/campaign_file.h"
#include "game/ai/computer_services.h"
#include "game/ai/ai_player.h"
#include "game/ai/artifact_values.h"
#include "game/adventure/adventure_texts.h"
#include "game/adventure/visit_texts.h"
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/net/net_globals.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/font.h"
#include "game/menus/high_scores.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/screen_texts.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/resources/video.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/manager_list.h"
#include "game/shell/preferences.h"
#include "game/shell/shell_hooks.h"
#include "game/startup/connect_network.h"
#include "game/shell/termination.h"
#include "game/startup/program_interfaces.h"
#include "game/startup/resource_bar_source.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/game_file_statics.h"
#include "game/state/quest_texts.h"
#include "game/state/map_data.h"
#include "game/state/tavern_rumours.h"
#include "game/state/turn_state.h"
#include "game/town/building_costs.h"
#include "game/town/building_texts.h"
#include "game/town/screens/town_manager.h"
#include "game/town/town_view_tables.h"
#include "game/menus/load_progress.h"
#include "game/menus/main_menu.h"
#include "game/menus/player_slots.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "zanthe/cd_drives.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

bool gOptionWindowed = false;
bool gOptionFullScreen = false;
bool gOptionNoSound = false;
bool gOptionNoCdrom = false;
int gOptionSoundBuffers = 0;

namespace {
// Set only at the very end of InitializeGame, so it is still false while set-up runs or after it
// has failed partway.
bool gInitialized = false;

constexpr const char* kResourceFailure = "Unable to initialize resources - possible disk problem.";
// Starts with a slash because it is appended directly to a mount point. Only its being readable
// marks the disc; its contents are not looked at here.
constexpr const char* kCdMarkerFile = "/data/valdremoorcd.snd";

bool isReadable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }
}  // namespace

void ReadStartupOptions() {
  gOptionWindowed = zanthe_getconfig_bool("windowed");
  gOptionFullScreen = zanthe_getconfig_bool("fullscreen");
  gOptionNoSound = zanthe_getconfig_bool("nosound");
  gOptionNoCdrom = zanthe_getconfig_bool("nocdrom");
  // A value of 0 keeps what gOptionSoundBuffers already holds.
  if (int buffers = zanthe_getconfig_int("buffers")) gOptionSoundBuffers = buffers;
}

namespace {
// Empty when the path is a folder this user can read and write in, or was
// made one; otherwise the system's reason.
std::string folderProblem(const std::string& path) {
  struct stat info {};
  // Only a missing path is worth creating. Another stat failure, such as a parent folder that may
  // not be searched, is reported as it is, since mkdir would not cure it.
  if (stat(path.c_str(), &info) != 0) {
    if (errno != ENOENT) return std::strerror(errno);
    // mkdir makes one level only, so the parent must exist already.
    return mkdir(path.c_str(), 0700) == 0 ? "" : std::strerror(errno);
  }
  // stat follows symbolic links, so a link to a folder passes here while a plain file gives the
  // text for ENOTDIR.
  if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  // Search permission (X_OK) is asked for as well, because without it files inside the folder
  // cannot be opened even if it is readable and writable.
  return access(path.c_str(), R_OK | W_OK | X_OK) == 0 ? "" : std::strerror(errno);
}
}  // namespace

bool CreatePreferenceFolders(std::string& problem) {
  // The preferences folder stands first because the other three lie inside it and cannot be made
  // before it exists.
  std::vector<std::string> folders = {zanthe_getprefpath()};
  for (const char* folder : {"games", "maps", "data"}) folders.push_back(zanthe_getpreffile(folder));
  for (const std::string& path : folders) {
    // Stops at the first folder that fails, leaving those already made in place. The problem text
    // reads like "<path>: Permission denied".
    if (std::string reason = folderProblem(path); !reason.empty()) {
      problem = path + ": " + reason;
      return false;
    }
  }
  return true;
}

// Covers the preferences folder itself and "games"; "maps" and "data" are not searched.
void RemoveInterruptedSaves() {
  for (const std::string& folder : {std::string(zanthe_getprefpath()), zanthe_getpreffile("games")}) {
    removeAtomicWriteLeftovers(folder);
  }
}

// Runs before CreateManagers, so nothing here may need a manager at once. The small lambdas look
// at the globals when they are called, not when they are installed, and so follow a game or menu
// that comes and goes.
void ConnectShellHooks() {
  gGameHooks.gameScreenOpen = IsGameScreenOpen;
  gGameHooks.mainMenuOpen = [] { return gMainMenu != nullptr; };
  gMediaHooks.pauseVideo = PauseVideo;
  gMediaHooks.resumeVideo = ResumeVideo;
  gMediaHooks.stopVideo = StopVideo;
  gDialogHooks.generalText = GetGeneralText;
  // The quit question and pop-up help go through the requester, which asks
  // the network and the game state what it needs of them.
  ConnectRequesterToShell();
  gNetworkHooks.gameActive = [] { return gNetGameActive != 0; };
  // gGame exists from CreateManagers on, even while only the menus show, so the open adventure
  // screen is tested too. -1 stands for no local player.
  gRequesterHooks.localPlayer = [] { return gGame && IsGameScreenOpen() ? gGame->GetLocalPlayerIndex() : -1; };
  gRequesterHooks.artifactName = ArtifactName;
  gRequesterHooks.artifactDescription = ArtifactDescription;
  gRequesterHooks.creatureName = CreatureName;
  gRequesterHooks.spellName = SpellName;
  gRequesterHooks.spellDescription = SpellDescription;
  gRequesterHooks.secondarySkillName = SecondarySkillName;
  gRequesterHooks.secondarySkillText = SecondarySkillLevelText;
  gRequesterHooks.buildingName = GetBuildingName;
  // The game's end and solo play close requesters by themselves and let
  // the computer's turns play sounds.
  gRequesterHooks.gameOver = [] { return gGameEnd.over != 0; };
  gRequesterHooks.soloPlay = [] { return gTurn.soloPlay != 0; };
  gSoundGameHooks.soloPlay = [] { return gTurn.soloPlay != 0; };
  InstallResourceBarSource();
}

// Each hook is set only after the manager it reaches exists. Most of the lambdas use their manager
// without a null test, so DestroyManagers has to clear them before it deletes that manager; a new
// hook added here needs its clearing there.
void CreateManagers() {
  // Managers are created here, lowest first; DestroyManagers deletes them in
  // the reverse order. The input manager starts the 30 ms network timer.
  gManagerList = new managerList;
  gInputManager = new inputManager;
  gMouseManager = new mouseManager;
  SetScreenPointer(gMouseManager);
  gMouseHooks.manager = gMouseManager;
  gMouseHooks.update = [] {
    // Tests the pointer, unlike the position and show or hide hooks below, so this one can be
    // called with no mouse manager.
    if (gMouseManager) gMouseManager->Update();
  };
  gMouseHooks.getPosition = [](int* x, int* y) { gMouseManager->GetPosition(x, y); };
  gVideoHooks.hidePointer = [] { gMouseManager->HidePointer(); };
  gVideoHooks.showPointer = [](bool force) { gMouseManager->ShowPointer(force); };
  gWindowManager = new heroWindowManager;
  gWindowHooks.manager = gWindowManager;
  gWindowHooks.inModalLoop = [] { return gInModalLoop != 0; };
  gVideoHooks.updateScreenRect = [](int x, int y, int width, int height) {
    gWindowManager->UpdateScreenRect(x, y, width, height);
  };
  gVideoHooks.setFade = [](int mode, int steps, bool hold) { gWindowManager->SetFade(mode, steps, hold); };
  gSoundManager = new soundManager;
  gMediaHooks.soundManager = gSoundManager;
  gMediaHooks.pauseAllSound = [] { gSoundManager->PauseAll(); };
  gMediaHooks.resumeAllSound = [] { gSoundManager->ResumeAll(); };
  gMediaHooks.serviceMusic = [] { gSoundManager->ServiceMusic(); };
  gHighScoreManager = new highScoreManager;
  gResetHighScoreTables = [] {
    if (gHighScoreManager) gHighScoreManager->ResetTables();
  };
  gGame = new game;
  gAdvManager = new advManager;
  ConnectAdventureManager();
  gCombatManager = new combatManager;
  // While a battle runs the music is the battle's own.
  gSoundGameHooks.combatOpen = [] { return gCombatManager->state == kManagerOpen; };
  gTownManager = new townManager;
  gPathFinder = new pathFinder;
  gAIPlayer = new aiPlayer;
  ConnectComputerPlayer();
  // Comes last, since the interfaces forward to the managers made above;
  // programMapScreens::RunBattle, for one, needs gCombatManager and gManagerList.
  InstallProgramInterfaces();
}

// The three objects are function statics: built on the first call and alive until the program
// exits, so the installed pointers stay valid for the whole run and a second call installs the
// same objects again.
void InstallProgramInterfaces() {
  static programMapScreens screens;
  SetMapScreens(&screens);
  // The model's events reach the adventure map and the path finder: a new
  // map size drops the path finder's records, and hero rules cost a step
  // as the path finder does.
  static programGameEvents events;
  SetGameEvents(&events);
  static programNetworkPlay network;
  SetNetworkPlay(&network);
}

// Undoes InstallProgramInterfaces in reverse order. The objects themselves live on, so they can be
// installed again.
void RemoveProgramInterfaces() {
  SetNetworkPlay(nullptr);
  SetGameEvents(nullptr);
  SetMapScreens(nullptr);
}

// Needs gAdvManager to exist, as the lambdas use it without a test. They read the global at each
// call rather than keeping a copy of the pointer.
void ConnectAdventureManager() {
  gGameHooks.adventureManager = gAdvManager;
  gGameHooks.mapViewPosition = [] { return static_cast<int>(gAdvManager->viewPos.bits); };
  gGameHooks.rotateTerrainPalette = [](TerrainColourSprite sprite, int first, int last) {
    gAdvManager->RotateTerrainPalette(sprite, first, last);
  };
  gSoundGameHooks.currentTerrain = [] { return static_cast<int>(gAdvManager->viewTerrain); };
  gGameHooks.trackMapDrag = [] { gAdvManager->TrackMapDrag(); };
  ConnectAdventureWindow();
}

// Must run before gAdvManager is deleted, and has to clear each hook that ConnectAdventureManager
// sets. The window's seams, connected last, go first.
void DisconnectAdventureManager() {
  DisconnectAdventureWindow();
  gGameHooks.adventureManager = nullptr;
  gGameHooks.mapViewPosition = nullptr;
  gGameHooks.rotateTerrainPalette = nullptr;
  gSoundGameHooks.currentTerrain = nullptr;
  gGameHooks.trackMapDrag = nullptr;
}

// For each manager the hooks that lead to it are cleared first, then it is deleted and its global
// set to null, so that code testing the pointer sees it gone. Deleting a null pointer does
// nothing, so this also works when set-up ended before all managers were made.
void DestroyManagers() {
  // Goes first, so that the game model can no longer call up into managers that are about to
  // disappear.
  RemoveProgramInterfaces();
  DisconnectComputerPlayer();
  delete gAIPlayer;
  gAIPlayer = nullptr;
  delete gPathFinder;
  gPathFinder = nullptr;
  delete gTownManager;
  gTownManager = nullptr;
  gSoundGameHooks.combatOpen = nullptr;
  delete gCombatManager;
  gCombatManager = nullptr;
  DisconnectAdventureManager();
  delete gAdvManager;
  gAdvManager = nullptr;
  // The game goes after the path finder, town, combat and adventure managers and before sound,
  // windows and input, mirroring the order of creation.
  delete gGame;
  gGame = nullptr;
  gResetHighScoreTables = nullptr;
  delete gHighScoreManager;
  gHighScoreManager = nullptr;
  gMediaHooks.soundManager = nullptr;
  gMediaHooks.pauseAllSound = gMediaHooks.resumeAllSound = gMediaHooks.serviceMusic = nullptr;
  delete gSoundManager;
  gSoundManager = nullptr;
  // These two video hooks draw through the window manager, so they are cleared before it; the
  // pointer hooks below wait for the mouse manager's turn.
  gVideoHooks.updateScreenRect = nullptr;
  gVideoHooks.setFade = nullptr;
  // Assigning an empty value resets every field at once, including the inModalLoop hook.
  gWindowHooks = {};
  delete gWindowManager;
  gWindowManager = nullptr;
  gVideoHooks.hidePointer = nullptr;
  gVideoHooks.showPointer = nullptr;
  gMouseHooks = {};
  SetScreenPointer(nullptr);
  delete gMouseManager;
  gMouseManager = nullptr;
  delete gInputManager;
  gInputManager = nullptr;
  delete gManagerList;
  gManagerList = nullptr;
}

// Hands the resource manager's pixel format setter to the screen layer. The other hooks of the
// structure keep their defaults.
void ConnectDisplay() {
  ScreenLayerHooks hooks;
  hooks.pixelFormat = ResourceManager::SetPixelFormat;
  SetScreenLayerHooks(hooks);
}

// The order matters: shared fonts and palettes go first, then the open managers are shut down,
// then video, sound and the resource cache, and only then are the manager objects deleted. The
// null tests let it run after a set-up that failed early, before the managers existed.
void ReleaseEverything() {
  ReleaseSharedFonts();
  ReleaseSharedPalettes();
  if (gManagerList) gManagerList->Shutdown();
  ShutdownVideo();
  if (gSoundManager) gSoundManager->Close();
  // Only the pointer is dropped here. It was fetched through ResourceManager::GetSample, and must
  // not be used once the resource manager has shut down below.
  gButtonClickSample = nullptr;
  gChatLog.ReleaseSounds();
  // The map of a game holds sprites of the cache: they go back while the
  // cache still lives, not after it has emptied itself.
  if (gGame) gGame->GetMapData().templateSprites.clear();
  ResourceManager::Shutdown();
  ShutdownMedia();
  StopMedia();
  CloseSoundArchives();
  FreeShroudTable();
  FreeArtifactEffectTable();
  // Deletion waits until here because the steps above still use gManagerList, gSoundManager and
  // gGame.
  DestroyManagers();
  FreeGameFileStatics();
  // The display is closed last, after the window and mouse managers that draw on it are gone.
  CloseDisplayOnce();
}

// Takes the first drive, in listed order, that has a mount point and a readable marker file. The
// CD path is left as it was when none qualifies.
bool FindCdWithData() {
  for (const std::string& drive : listOpticalDrives()) {
    std::string mountPoint;
    if (zanthe_getmountpoint(drive.c_str(), mountPoint) != 1) continue;
    if (isReadable(mountPoint + kCdMarkerFile)) {
      zanthe_setcdrompath(mountPoint.c_str());
      return true;
    }
  }
  return false;
}

int LocateCdData() {
  // With "nocdrom" set the drives are not searched at all and the CD path stays unset by this
  // function.
  if (gOptionNoCdrom || FindCdWithData()) return 0;
  std::vector<std::string> drives = listOpticalDrives();
  if (drives.empty()) return 1;
  std::string mountPoint;
  zanthe_getmountpoint(drives.front().c_str(), mountPoint);
  // No drive held the marker file, so this is only a fallback path; PromptForCd searches the
  // drives anew when a file is missing.
  zanthe_setcdrompath(mountPoint.c_str());
  return 2;
}

// The requester can be drawn once both archives are open and the window
// manager has its back buffer; before that (or with no screen) a requester
// would wait on a window nobody sees.
static bool CanAskThroughRequester() {
  return gBitmapArchive.IsOpen() && gSpriteArchive.IsOpen() && gWindowManager && gWindowManager->GetBackBuffer();
}

int PromptForCd(const char* missingFile) {
  std::string message = std::string("Please mount the Valdremoor CDROM.\nUnable to find file : ") + missingFile;
  if (CanAskThroughRequester()) {
    // Video is held while the question waits for its answer, and must be resumed on both answers,
    // hence before the result is tested.
    PauseVideo();
    ShowRequester(message.c_str(), kRequesterOkCancelPair);
    ResumeVideo();
    if (gWindowManager->modalResult != kRequesterAnswerPairOk) return 1;
    // The drives are searched again because the disc may have been mounted somewhere new. Finding
    // the disc is not enough: the wanted file must be readable too, or 0 brings the question back.
    return FindCdWithData() && isReadable(zanthe_getcdromfile(missingFile)) ? 1 : 0;
  }
  std::printf("\n%s\n", message.c_str());
  std::printf("Press [Enter] when the CD is mounted, or 'q' to cancel: ");
  std::fflush(stdout);
  char line[4095];
  // The end of input can never bring an answer, so it counts as cancel.
  if (!std::fgets(line, sizeof line, stdin)) return 1;
  // Only the first character counts, so "quit" cancels as well; another answer, including an empty
  // line, leads to a new search.
  if (line[0] == 'q' || line[0] == 'Q') return 1;
  return FindCdWithData() && isReadable(zanthe_getcdromfile(missingFile)) ? 1 : 0;
}

bool LoadTextTables() {
  // The tables of other subsystems load between these, in their own places
  // of the same chain, as those subsystems arrive.
  bool (*const loaders[])() = {
      LoadGeneralText,         LoadCampaignButtonText, LoadSeerHutTable,       LoadMineEventText,      LoadAdventureEventTexts,
      LoadArtifactEventTexts,  LoadSignTexts,          LoadTavernRumours,      LoadRegionText,
      LoadCampaignHighScoreText, LoadTerrainNames,     LoadObjectNames,        LoadResourceNames,
      LoadMineNames,           LoadPlayerColorNames,   LoadPrimarySkillNames,  LoadSkillLevelNames,
      LoadCreatureBanks,       LoadCreatureGeneratorTables, LoadAdventureEventTexts, LoadArtifactEventTexts,
      LoadSignTexts,           LoadCreatureTraits,     LoadArtifactTraits,     LoadSpellTraits,
      LoadHeroTraits,          LoadHeroClassTraits,    LoadBallistics,         LoadSecondarySkillTraits,
      LoadBuildingTable,       LoadWallsTable,         LoadHelpText,            LoadCreatureAnimations, LoadNeutralBuildingText, LoadSpecialBuildingText,
      LoadDwellingText,        LoadTownNames,          LoadHeroSpecialties,    LoadHeroBiographies,
      LoadCastleInfoText,      LoadTavernInfoText,     LoadHallInfoText,       LoadTownCommandText,     LoadTownViewTable,
      LoadOverviewText,        LoadHeroScreenText,     LoadCampaignDialogText, LoadCreditsText,
      LoadScreenTexts,         LoadArrayText,          LoadVictoryConditionTexts, LoadLossConditionTexts,
      LoadTurnDurationTexts,
      LoadXtraInfoTable,       LoadCampaignTexts,
  };
  // Runs the loaders in the order listed and stops at the first failure, leaving the tables loaded
  // so far in place. InitializeGame ends the program on false, so no partial set is played with.
  for (bool (*load)() : loaders) {
    if (!load()) return false;
  }
  return true;
}

// Any state other than closed counts as open. The null test matters because ConnectShellHooks
// installs this function before the adventure manager is created.
bool IsGameScreenOpen() { return gAdvManager && gAdvManager->state != kManagerClosed; }

// The order of the steps is part of the set-up: hooks, then managers, then archives and tables,
// then media and sounds. ReleaseEverything takes all of this down again.
bool InitializeGame() {
  if (gInitialized) return false;
  ConnectShellHooks();
  ConnectNetwork();
  InitGameFileStatics();
  CreateManagers();
  ReadDesktopSize();
  LoadPreferences();
  // The result is not used: start-up goes on without a disc.
  LocateCdData();
  // Has to be set before the archives are opened on the next line.
  ResourceManager::SetResourcePath("data/");
  if (!ResourceManager::OpenArchives(true, true)) TerminateGame(kResourceFailure);
  if (!LoadTextTables()) TerminateGame("Initialization failed!");
  InitAIPlayerTables();
  // The three steps run left to right and stop at the first that fails, so sound archives are
  // opened only once media has started.
  if (!InitializeMedia() || !StartMedia() || !OpenSoundArchives()) TerminateGame(kResourceFailure);
  // Fetched after the archives are open; ReleaseEverything resets the pointer.
  gButtonClickSample = ResourceManager::GetSample("button.wav");
  gChatLog.LoadSounds();
  gInitialized = true;
  return true;
}
