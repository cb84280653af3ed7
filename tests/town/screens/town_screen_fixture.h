// The town screen opened on the kit's screen for a town test: the screen
// harness with its fake clock, a manager list with the window manager and
// a town manager, and the town view's geometry loaded.
#pragma once

#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/manager_list.h"
#include "game/state/turn_state.h"
#include "game/town/screens/town_building_view.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_view_tables.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace town_testing {

// The leave button's centre.
inline constexpr int kLeaveX = 744 + 24;
inline constexpr int kLeaveY = 544 + 15;

class TownScreenTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    // The game's fixture forgets the general texts the harness loaded; the
    // creatures' names come with their table, kept at the town tests'
    // growths.
    ASSERT_TRUE(LoadGeneralText());
    ASSERT_TRUE(LoadCreatureTraits());
    for (int c = 0; c < kCreatureCount; ++c) gCreatureTraits[c].growth = fixtureGrowth(c);
    ASSERT_TRUE(LoadTownViewTable());
    gTurn.viewPlayerIndex = 0;
    gTurn.currentPlayerIndex = 0;
    list_ = std::make_unique<managerList>();
    gManagerList = list_.get();
    ASSERT_EQ(list_->AddManager(gWindowManager, -1), 0);
    manager_ = std::make_unique<townManager>();
    gTownManager = manager_.get();
  }
  void TearDown() override {
    gRequesterHooks.turnTimerExpired = nullptr;
    gTownManager = nullptr;
    manager_.reset();
    if (gManagerList) gManagerList->RemoveManager(gWindowManager);
    gManagerList = nullptr;
    list_.reset();
    TownTest::TearDown();
  }

  // The status bar's text.
  std::string status() {
    auto* bar = dynamic_cast<textWidget*>(gTownManager->window->FindWidget(kTownItemStatus));
    return bar ? bar->GetText() : "";
  }

  // A building standing in the town with a zone, and its view.
  townBuildingView* viewOf(int building) {
    for (int i = 0; i < gTownManager->buildingViewCount; ++i) {
      if (gTownManager->buildingViews[i]->building == building) return gTownManager->buildingViews[i];
    }
    return nullptr;
  }

  // Reads the text of the requester on the screen, then answers OK.
  void answerRequester(std::string* text) {
    screen.Then([text] {
      heroWindow* requester = GetRequesterWindow();
      auto* shown = requester ? dynamic_cast<textWidget*>(requester->FindWidget(1)) : nullptr;
      *text = shown ? shown->GetText() : "(no requester)";
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  }

  testing_support::ScreenHarness screen;
  std::unique_ptr<managerList> list_;
  std::unique_ptr<townManager> manager_;
};

}  // namespace town_testing
