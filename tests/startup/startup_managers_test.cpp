// Start-up creates the managers in order and connects the window manager's
// seams; shutdown undoes both.
#include "game/adventure/adv_manager.h"
#include "game/combat/combat_manager.h"
#include "game/menus/high_scores.h"
#include "game/resources/text_tables.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/sound_manager.h"
#include "game/resources/video.h"
#include "game/shell/input_manager.h"
#include "game/shell/manager_list.h"
#include "game/shell/shell_hooks.h"
#include "game/startup/program_interfaces.h"
#include "game/startup/startup.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/game_events.h"
#include "game/adventure/map_screens.h"
#include "game/town/screens/garrison_window.h"
#include "game/town/screens/town_manager.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include "game/shell/seam.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

namespace {

TEST(StartupManagers, TheWindowManagerComesBetweenTheMouseAndSoundManagers) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
  CreateManagers();
  ASSERT_NE(gWindowManager, nullptr);
  EXPECT_NE(gMouseManager, nullptr);
  EXPECT_NE(gSoundManager, nullptr);
  EXPECT_EQ(gWindowHooks.manager, gWindowManager);
  ASSERT_NE(gWindowHooks.inModalLoop, nullptr);
  // The flag is turned on and off again after the hook is connected, so the hook has to read it at
  // each call and not keep the value it had at start-up.
  gInModalLoop = 1;
  EXPECT_TRUE(gWindowHooks.inModalLoop());
  gInModalLoop = 0;
  EXPECT_FALSE(gWindowHooks.inModalLoop());
  EXPECT_NE(gVideoHooks.updateScreenRect, nullptr);
  EXPECT_NE(gVideoHooks.setFade, nullptr);
  EXPECT_NE(gVideoHooks.hidePointer, nullptr);
  EXPECT_NE(gVideoHooks.showPointer, nullptr);
  DestroyManagers();
  // The hooks are globals that outlive the managers, so shutdown has to empty them as well: a hook
  // left set would still lead to a manager that is gone.
  EXPECT_EQ(gWindowManager, nullptr);
  EXPECT_EQ(gWindowHooks.manager, nullptr);
  EXPECT_EQ(gVideoHooks.setFade, nullptr);
  EXPECT_EQ(gVideoHooks.updateScreenRect, nullptr);
  SDL_Quit();
}

// The high-score manager is made with the others; once "CampHigh.txt" is
// read its tables take the defaults (the first block the single
// scenarios', the second the campaigns').
TEST(StartupManagers, TheHighScoreManagerTakesItsDefaultsOnceTheirTableIsRead) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
  const char* saved[2][11][4];
  // This copies the table's pointers, not the texts they point to, which is enough because the
  // test replaces pointers only.
  std::memcpy(saved, gCampaignHighScoreText, sizeof saved);
  CreateManagers();
  ASSERT_NE(gHighScoreManager, nullptr);
  ASSERT_NE(gResetHighScoreTables, nullptr);
  const char* const single[4] = {"Ann", "Isle", "12", "345"};
  const char* const campaign[4] = {"Bo", "Long way", "300", "1200"};
  // The cells filled are the first row of the first block and the last row, 10, of the second, so
  // a slip in the block or row count shows at one end or the other.
  for (int cell = 0; cell < 4; ++cell) {
    gCampaignHighScoreText[0][0][cell] = single[cell];
    gCampaignHighScoreText[1][10][cell] = campaign[cell];
  }
  // The tables are filled from the text cells during this call, so the cells must be set before
  // it.
  gResetHighScoreTables();
  // This refers to a row inside the manager, so it is good only until DestroyManagers.
  const highScoreRow& first = gHighScoreManager->tables[kHighScoreSingle][0];
  EXPECT_EQ(first.playerName, "Ann");
  EXPECT_EQ(first.scenarioName, "Isle");
  EXPECT_EQ(first.days, 12);
  EXPECT_EQ(first.score, 345);
  const highScoreRow& last = gHighScoreManager->tables[kHighScoreCampaigns][10];
  EXPECT_EQ(last.playerName, "Bo");
  EXPECT_EQ(last.score, 1200);
  // The campaign row's third cell, "300", does not end up in the factor, which is 0.
  EXPECT_EQ(last.factor, 0);
  DestroyManagers();
  EXPECT_EQ(gHighScoreManager, nullptr);
  EXPECT_EQ(gResetHighScoreTables, nullptr);
  // The pointers go back only after the managers are gone, and the next test finds the table as it
  // was.
  std::memcpy(gCampaignHighScoreText, saved, sizeof saved);
  SDL_Quit();
}

TEST(StartupManagers, TheAdventureManagerComesAfterTheGameAndIsReachedThroughItsSeams) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
  CreateManagers();
  ASSERT_NE(gGame, nullptr);
  ASSERT_NE(gAdvManager, nullptr);
  // The adventure manager points at the game's own map data and holds no copy, which is why the
  // game has to exist first.
  EXPECT_EQ(gAdvManager->mapData, &gGame->GetMapData());
  EXPECT_EQ(gGameHooks.adventureManager, gAdvManager);
  EXPECT_FALSE(IsGameScreenOpen());
  // Setting the state by hand stands in for opening the screen. It is put back to closed before
  // shutdown.
  gAdvManager->state = kManagerOpen;
  EXPECT_TRUE(IsGameScreenOpen()) << "the map is a game screen";
  gAdvManager->state = kManagerClosed;

  gAdvManager->viewPos = mapPoint::Pack(3, 4, 1);
  // The hook hands the packed position over as a plain int. Neither this value nor the terrain 6
  // below equals the 0 passed to CallHook, so a right answer must come from the manager.
  EXPECT_EQ(CallHook(gGameHooks.mapViewPosition, 0), static_cast<int>(mapPoint::Pack(3, 4, 1).bits));
  gAdvManager->viewTerrain = 6;
  EXPECT_EQ(CallHook(gSoundGameHooks.currentTerrain, 0), 6);
  gAdvManager->heroLifted = 1;
  gAdvManager->drawHeroSeparately = 1;
  // This one call drops both flags. They are raised again before each of the calls that follow,
  // since a flag still down from the call before would prove nothing.
  GameEvents().ClearLiftedHero();
  EXPECT_EQ(gAdvManager->heroLifted, 0);
  EXPECT_EQ(gAdvManager->drawHeroSeparately, 0);
  gAdvManager->heroLifted = 1;
  GameEvents().ClearAdventureCurrentHero();
  EXPECT_EQ(gAdvManager->heroLifted, 0);
  gAdvManager->heroLifted = 1;
  GameEvents().ClearHeroLifted();
  EXPECT_EQ(gAdvManager->heroLifted, 0);
  gAdvManager->drawHeroSeparately = 1;
  GameEvents().ClearAfterLoad();
  EXPECT_EQ(gAdvManager->drawHeroSeparately, 0);
  GameEvents().SetShieldShown(true);
  EXPECT_EQ(gAdvManager->turnShieldShown, 1);
  EXPECT_TRUE(GameEvents().ShieldShown());
  // GameEvents returns a reference to the base type, so the cast is how the test tells which
  // implementation is installed.
  EXPECT_NE(dynamic_cast<programGameEvents*>(&GameEvents()), nullptr) << "the model tells the adventure map";
  EXPECT_NE(gGameHooks.rotateTerrainPalette, nullptr);

  DestroyManagers();
  EXPECT_EQ(gAdvManager, nullptr);
  EXPECT_EQ(gGameHooks.adventureManager, nullptr);
  // GameEvents can still be called after shutdown, but it no longer gives the program's
  // implementation, and the shield set to shown above now reads as not shown.
  EXPECT_EQ(dynamic_cast<programGameEvents*>(&GameEvents()), nullptr);
  EXPECT_FALSE(GameEvents().ShieldShown());
  EXPECT_EQ(gSoundGameHooks.currentTerrain, nullptr);
  EXPECT_FALSE(IsGameScreenOpen());
  SDL_Quit();
}

// The sound manager plays battle music while the combat manager is open.
TEST(StartupManagers, TheSoundManagerSeesABattleRun) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
  CreateManagers();
  ASSERT_NE(gCombatManager, nullptr);
  // The hook follows the combat manager's state: false before the battle, true while the state is
  // open.
  EXPECT_FALSE(CallHook(gSoundGameHooks.combatOpen, false));
  gCombatManager->state = kManagerOpen;
  EXPECT_TRUE(CallHook(gSoundGameHooks.combatOpen, false));
  gCombatManager->state = kManagerClosed;
  DestroyManagers();
  EXPECT_EQ(gSoundGameHooks.combatOpen, nullptr);
  SDL_Quit();
}

TEST(StartupManagers, TheTownScreenIsReachedFromTheMapAndTheMapFadesBackInAfterIt) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
  CreateManagers();
  ASSERT_NE(gTownManager, nullptr);
  EXPECT_NE(dynamic_cast<programMapScreens*>(&MapScreens()), nullptr)
      << "the map opens the town screen and the join window";
  // The town screen fades out as it closes and holds the fade.
  gWindowManager->SetFade(kFadeToBlack, 4, true);
  // The fade must really be held here, or the check after the hook would pass without the hook
  // doing anything.
  ASSERT_TRUE(gWindowManager->IsFadeHeld());
  CallHook(gGameHooks.resumeAdventure);
  EXPECT_FALSE(gWindowManager->IsFadeHeld()) << "the map faded back in";
  DestroyManagers();
  EXPECT_EQ(gTownManager, nullptr);
  EXPECT_EQ(dynamic_cast<programMapScreens*>(&MapScreens()), nullptr);
  SDL_Quit();
}

TEST(StartupManagers, ThePathFinderCostsTheHeroesStepsAndANewMapDropsItsRecords) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
  CreateManagers();
  ASSERT_NE(gPathFinder, nullptr);
  ASSERT_TRUE(gGame->map.Allocate(8, false));
  // The test sets the global width and height itself, to match the 8 by 8 map just allocated.
  gMapWidth = gMapHeight = 8;
  mapCell& swamp = *gGame->map.CellAt(2, 2, 0);
  swamp.terrain = 4;
  hero& h = gGame->heroes[0];
  h.placement.x = h.placement.y = 2;
  h.placement.level = 0;
  h.flyLevel = h.waterWalkLevel = -1;
  // A cell's own cost counts its terrain as native: 100 off the swamp.
  h.movementLeft = 99;
  // The step costs 100, so 99 points fall one short and 100 are just enough: the hero may spend
  // the last of the movement.
  EXPECT_FALSE(h.HasMovementForStep());
  h.movementLeft = 100;
  EXPECT_TRUE(h.HasMovementForStep());
  gPathFinder->AllocateMapArrays();
  // Cell (7, 7) is the far corner of the 8 by 8 map, so a record there shows that the arrays reach
  // the whole level.
  ASSERT_NE(gPathFinder->RecordAt(7, 7, 0, 1), nullptr);
  gMapDimensionsSet = false;
  SetMapDimensions(4, 4);
  // Cell (0, 0) lies inside the new 4 by 4 map as well, so a null here means that the old records
  // were dropped, not merely that the cell is out of range.
  EXPECT_EQ(gPathFinder->RecordAt(0, 0, 0, 0), nullptr);
  DestroyManagers();
  EXPECT_EQ(gPathFinder, nullptr);
  EXPECT_EQ(dynamic_cast<programGameEvents*>(&GameEvents()), nullptr) << "no path finder costs a step";
  // These sizes are globals, so they go back to zero and unset for the tests that run after this
  // one.
  gMapWidth = gMapHeight = 0;
  gMapDimensionsSet = false;
  SDL_Quit();
}

}  // namespace
