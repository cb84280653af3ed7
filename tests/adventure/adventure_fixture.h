// The adventure manager in the state tests' small world on the kit's
// screen: gAdvManager made for each test (and closed and deleted after it),
// a day on which no week starts, and the adventure map's globals and
// interfaces put back. The map's screens are the save window alone (tests
// that fake other screens derive from TestMapScreens).
#pragma once

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/menus/load_progress.h"
#include "game/menus/menu_choice.h"
#include "game/menus/menu_drivers.h"
#include "game/menus/save_mode.h"
#include "game/shell/preferences.h"
#include "game/state/calendar.h"
#include "game/state/computer_player.h"
#include "game/ui/requester.h"
#include "tests/state/turn_fixture.h"

#include <memory>

namespace adventure_testing {

// The map's screens of the tests: the selection window saves and loads;
// nothing else opens.
struct TestMapScreens : mapScreens {
  std::string RunSaveWindow(const std::string& extension) override { return RunSaveGameWindow(extension); }
  bool RunLoadWindow() override { return RunLoadOverRunningGame(); }
};

class AdventureWorld : public state_testing::ScreenTurnWorld {
 public:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    preferences_ = gPreferences;
    gPreferences.autoSave = 0;
    resetAdventureGlobals();
    g().day = 2;
    gWeekKind = kWeekNamed;
    manager = std::make_unique<advManager>();
    gAdvManager = manager.get();
  }
  void TearDown() override {
    if (manager->state != kManagerClosed) manager->Close();
    gAdvManager = nullptr;
    manager.reset();
    HideLoadProgress();
    resetAdventureGlobals();
    gPreferences = preferences_;
    ScreenTurnWorld::TearDown();
  }

  static void resetAdventureGlobals() {
    SetComputerPlayer(nullptr);
    static TestMapScreens screens;
    SetMapScreens(&screens);
    gRequesterHooks.turnTimerExpired = nullptr;
    gNextMapFrameTime = 0;
    gMusicRestartTime = 0;
    gKeepAdventureSprites = 0;
    gTownScreenOpen = 0;
    gHotSeatAnnounce = 0;
    gPendingMenuChoice = kMenuNone;
  }

  // The manager as the manager list leaves it once it is open, without
  // loading anything.
  void markOpen() { manager->state = kManagerOpen; }

  std::unique_ptr<advManager> manager;

 private:
  preferences preferences_;
};

}  // namespace adventure_testing
