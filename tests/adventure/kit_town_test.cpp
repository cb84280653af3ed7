// The kit's gate map as its player plays it: the first hero walks into its
// own town beside it, the town screen opens on that town with the hero at
// the gate, creatures go from the hero to the garrison through the army
// rows (split and move), and leaving puts the hero back on the map as the
// current hero.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/shell/manager_list.h"
#include "game/state/turn_state.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_view_tables.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace adventure_testing;

namespace {

constexpr int kPikes = 1;
constexpr int kArchers = 2;

class KitTown : public KitGame {
 public:
  KitTown() : KitGame("gate.qzm") {}

  void SetUp() override {
    KitGame::SetUp();
    ASSERT_TRUE(LoadTownViewTable());
    list_ = std::make_unique<managerList>();
    gManagerList = list_.get();
    ASSERT_EQ(list_->AddManager(gWindowManager, -1), 0);
    towns_ = std::make_unique<townManager>();
    gTownManager = towns_.get();
    SetMapScreens(&screens_);
    gTurn.viewPlayerIndex = 0;
    gTurn.currentPlayerIndex = 0;
  }
  void TearDown() override {
    gTownManager = nullptr;
    towns_.reset();
    if (gManagerList) gManagerList->RemoveManager(gWindowManager);
    gManagerList = nullptr;
    list_.reset();
    KitGame::TearDown();
  }

  // The centre of a slot of a row of the town screen (0 garrison, 1 gate).
  static int slotX(int slot) { return kTownStripX + 64 + 62 * slot + 29; }
  static int rowY(int row) { return (row == 0 ? kTownTopStripY : kTownBottomStripY) + 24; }
  void press(int row, int slot) {
    screen.MoveTo(slotX(slot), rowY(row));
    screen.Click(slotX(slot), rowY(row));
  }

 private:
  std::unique_ptr<managerList> list_;
  std::unique_ptr<townManager> towns_;

 protected:
  // The map opens the town screen; a test may run a script first.
  struct townScreens : TestMapScreens {
    std::function<void()> beforeTown;
    void OpenTownScreen(int townId) override {
      if (beforeTown) beforeTown();
      ::OpenTownScreen(townId);
    }
  };
  townScreens screens_;
};

TEST_F(KitTown, TheFirstHeroWalksIntoItsTownAndLeavesTroopsThere) {
  ASSERT_GT(g().players[0].townCount, 0);
  town& home = g().towns[static_cast<size_t>(g().players[0].towns[0])];
  EXPECT_EQ(home.type, 0);
  EXPECT_EQ(home.visitingHero, -1) << "the gate is free";
  EXPECT_LE(std::abs(visitor->placement.x - home.x) + std::abs(visitor->placement.y - (home.y + 1)), 2)
      << "the hero stands beside the gate";
  visitor->army.Clear();
  visitor->army.Add(kPikes, 10, 0);
  visitor->army.Add(kArchers, 4, 1);
  home.garrisonArmy.Clear();

  const town* shown = nullptr;
  int atGate = -1;
  std::string golden;
  // The walk takes the events between its steps: the town screen's script
  // is queued once the screen is entered.
  static std::function<void()> script;
  script = [&] {
    screen.Then([&] {
      shown = gTownManager->currentTown;
      atGate = home.visitingHero;
      golden = screen.CompareWithGolden("kit_town_entered.png");
    });
    // Half of the pikes into the garrison's first slot, then the archers.
    press(1, 0);
    screen.Click(744 + 24, 382 + 15);
    press(0, 0);
    screen.Key('5', '5');
    screen.KeyUp('5', '5');
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    press(1, 1);
    press(0, 1);
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
  };
  screens_.beforeTown = [] { script(); };
  walkTo(mapPoint::Pack(home.x, home.y, 0));
  script = nullptr;

  EXPECT_EQ(shown, &home);
  EXPECT_EQ(atGate, heroId);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(home.garrisonArmy.type[0], kPikes);
  EXPECT_EQ(home.garrisonArmy.count[0], 5);
  EXPECT_EQ(home.garrisonArmy.type[1], kArchers);
  EXPECT_EQ(visitor->army.count[0], 5);
  EXPECT_EQ(visitor->army.type[1], -1);
  EXPECT_EQ(g().players[0].selectedHero, heroId) << "the visiting hero is current on the map";
  EXPECT_EQ(gTownManager->state, kManagerClosed);
}

}  // namespace
