// A fresh game object and the selection window's globals as the program
// starts them, on the kit's screen, for the tests of the selection window
// and its set-up panel.
#pragma once

#include "game/menus/player_slots.h"
#include "game/menus/selection_window.h"
#include "game/net/net_globals.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>

class SelectionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<game>();
    gGame = world.get();
    gMultiplayerMode = kMultiplayerSingle;
    gNetGameActive = 0;
    gHotSeatNames.reset();
    gSelectionState.Reset();
    gIsCampaignGame = false;
    SeedRandom(7);
    if (gWindowManager) gWindowManager->modalResult = -1;
  }
  void TearDown() override {
    gGame = nullptr;
    gMultiplayerMode = kMultiplayerSingle;
    gHotSeatNames.reset();
  }

  testing_support::ScreenHarness screen;
  std::unique_ptr<game> world;
};
