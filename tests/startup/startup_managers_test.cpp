// Start-up creates the managers in order and connects the window manager's
// seams; shutdown undoes both.
#include "game/adventure/path_finder.h"
#include "game/resources/sound_manager.h"
#include "game/resources/video.h"
#include "game/shell/input_manager.h"
#include "game/shell/manager_list.h"
#include "game/shell/shell_hooks.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/state_hooks.h"
#include "game/startup/startup.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

TEST(StartupManagers, TheWindowManagerComesBetweenTheMouseAndSoundManagers) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
  CreateManagers();
  ASSERT_NE(gWindowManager, nullptr);
  EXPECT_NE(gMouseManager, nullptr);
  EXPECT_NE(gSoundManager, nullptr);
  EXPECT_EQ(gWindowHooks.manager, gWindowManager);
  ASSERT_NE(gWindowHooks.inModalLoop, nullptr);
  gInModalLoop = 1;
  EXPECT_TRUE(gWindowHooks.inModalLoop());
  gInModalLoop = 0;
  EXPECT_FALSE(gWindowHooks.inModalLoop());
  EXPECT_NE(gVideoHooks.updateScreenRect, nullptr);
  EXPECT_NE(gVideoHooks.setFade, nullptr);
  EXPECT_NE(gVideoHooks.hidePointer, nullptr);
  EXPECT_NE(gVideoHooks.showPointer, nullptr);
  DestroyManagers();
  EXPECT_EQ(gWindowManager, nullptr);
  EXPECT_EQ(gWindowHooks.manager, nullptr);
  EXPECT_EQ(gVideoHooks.setFade, nullptr);
  EXPECT_EQ(gVideoHooks.updateScreenRect, nullptr);
  SDL_Quit();
}

TEST(StartupManagers, ThePathFinderCostsTheHeroesStepsAndANewMapDropsItsRecords) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0) << SDL_GetError();
  CreateManagers();
  ASSERT_NE(gPathFinder, nullptr);
  ASSERT_TRUE(gGame->map.Allocate(8, false));
  gMapWidth = gMapHeight = 8;
  mapCell& swamp = *gGame->map.CellAt(2, 2, 0);
  swamp.terrain = 4;
  hero& h = gGame->heroes[0];
  h.placement.x = h.placement.y = 2;
  h.placement.level = 0;
  h.flyLevel = h.waterWalkLevel = -1;
  // A cell's own cost counts its terrain as native: 100 off the swamp.
  h.movementLeft = 99;
  EXPECT_FALSE(h.HasMovementForStep());
  h.movementLeft = 100;
  EXPECT_TRUE(h.HasMovementForStep());
  gPathFinder->AllocateMapArrays();
  ASSERT_NE(gPathFinder->RecordAt(7, 7, 0, 1), nullptr);
  gMapDimensionsSet = false;
  SetMapDimensions(4, 4);
  EXPECT_EQ(gPathFinder->RecordAt(0, 0, 0, 0), nullptr);
  DestroyManagers();
  EXPECT_EQ(gPathFinder, nullptr);
  EXPECT_EQ(gStateGameHooks.cellMoveCost, nullptr);
  gMapWidth = gMapHeight = 0;
  gMapDimensionsSet = false;
  SDL_Quit();
}

}  // namespace
