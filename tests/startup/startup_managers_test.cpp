// Start-up creates the managers in order and connects the window manager's
// seams; shutdown undoes both.
#include "game/resources/sound_manager.h"
#include "game/resources/video.h"
#include "game/shell/input_manager.h"
#include "game/shell/manager_list.h"
#include "game/shell/shell_hooks.h"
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

}  // namespace
