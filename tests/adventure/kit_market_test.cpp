// The kit's market towns as their player meets them: a town of every type,
// all of them built, with the first hero one step from the gate of the
// third type's and a trading post and an artifact merchant near it; the
// hero walks into that town, whose marketplace trades at the rate of the
// player's eight marketplaces.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/shell/manager_list.h"
#include "game/state/turn_globals.h"
#include "game/town/market_rates.h"
#include "game/town/screens/market_window.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_view_tables.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <utility>

using namespace adventure_testing;

namespace {

class KitMarket : public KitGame {
 public:
  KitMarket() : KitGame("market.qzm") {}

  void SetUp() override {
    KitGame::SetUp();
    ASSERT_TRUE(LoadTownViewTable());
    list_ = std::make_unique<managerList>();
    gManagerList = list_.get();
    ASSERT_EQ(list_->AddManager(gWindowManager, -1), 0);
    towns_ = std::make_unique<townManager>();
    gTownManager = towns_.get();
    SetMapScreens(&screens_);
    gViewPlayerIndex = 0;
    gCurrentPlayerIndex = 0;
  }
  void TearDown() override {
    gTownManager = nullptr;
    towns_.reset();
    if (gManagerList) gManagerList->RemoveManager(gWindowManager);
    gManagerList = nullptr;
    list_.reset();
    KitGame::TearDown();
  }

  // The first cell of the map holding the kind, as an entrance.
  std::pair<int, int> find(int kind) {
    for (int y = 0; y < g().map.size; ++y) {
      for (int x = 0; x < g().map.size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind == kind && cell.HasFlag(kCellEntrance)) return {x, y};
      }
    }
    return {-100, -100};
  }
  town* ownTownOfType(int type) {
    for (int i = 0; i < g().players[0].townCount; ++i) {
      town& each = g().towns[g().players[0].towns[i]];
      if (each.type == type) return &each;
    }
    return nullptr;
  }
  // The centre of an item of the trade face on the screen.
  static std::pair<int, int> tradeItem(int itemId) {
    TTradeResourceWindow probe(100, 3);
    widget* w = probe.FindWidget(itemId);
    return w ? std::pair{w->ScreenX() + w->width / 2, w->ScreenY() + w->height / 2} : std::pair{0, 0};
  }

 private:
  std::unique_ptr<managerList> list_;
  std::unique_ptr<townManager> towns_;

 protected:
  struct townScreens : TestMapScreens {
    std::function<void()> beforeTown;
    void OpenTownScreen(int townId) override {
      if (beforeTown) beforeTown();
      ::OpenTownScreen(townId);
    }
  };
  townScreens screens_;
};

TEST_F(KitMarket, TheFirstColourOwnsATownOfEveryTypeWithEveryMarket) {
  std::set<int> types;
  for (int i = 0; i < g().players[0].townCount; ++i) {
    const town& each = g().towns[g().players[0].towns[i]];
    types.insert(each.type);
    EXPECT_TRUE(each.IsBuilt(kBuildingMarketplace)) << "type " << int{each.type};
    if (each.type == 2 || each.type == 5) {
      EXPECT_TRUE(each.IsStanding(kBuildingSpecial)) << int{each.type};
    }
    if (each.type == 6) {
      EXPECT_TRUE(each.IsStanding(kBuildingSpecial2));
    }
  }
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  CountMarketplaces();
  EXPECT_EQ(gMarketplaceCount, 8);
  const town* home = ownTownOfType(2);
  ASSERT_NE(home, nullptr);
  EXPECT_LE(std::abs(visitor->placement.x - home->x) + std::abs(visitor->placement.y - (home->y + 1)), 2)
      << "the hero stands beside the gate";
  for (int kind : {99, 7}) {
    const auto [x, y] = find(kind);
    EXPECT_LE(std::abs(x - visitor->placement.x) + std::abs(y - visitor->placement.y), 28) << "kind " << kind;
  }
  EXPECT_FALSE(g().players[1].IsHuman()) << "beside a computer colour";
  EXPECT_GT(g().players[0].resources[0], 2);
}

TEST_F(KitMarket, TheHeroTradesAtTheMarketplaceOfItsTown) {
  town& home = *ownTownOfType(2);
  const int32_t woodBefore = g().players[0].resources[0];
  const int32_t oreBefore = g().players[0].resources[2];
  int opened = -1;
  std::string face;
  static std::function<void()> script;
  static std::function<void()> trade;
  // What the town's buildings tell the visiting hero is answered first.
  static std::function<void()> untilTheTown;
  untilTheTown = [&] {
    if (GetRequesterWindow()) {
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
      screen.Then(untilTheTown);
    } else {
      trade();
    }
  };
  script = [&] { screen.Then(untilTheTown); };
  trade = [&] {
    // The marketplace's pixels on the town screen.
    {
      const TTownScreenWindow* shown = gTownManager->window;
      int px = -1, py = -1;
      for (int y = 0; y < kTownViewHeight && px < 0; y += 2) {
        for (int x = 0; x < kTownViewWidth && px < 0; x += 2) {
          if (shown->ClickMapAt(x, y) == kBuildingMarketplace + 1) px = x, py = y;
        }
      }
      ASSERT_GE(px, 0) << "the marketplace shows";
      screen.MoveTo(px, py);
      screen.Click(px, py);
      screen.Then([&] {
        opened = gMarketplaceCount;
        auto* window = dynamic_cast<type_market_window*>(gWindowManager->GetTopWindow());
        face = window ? std::to_string(window->mode) : "none";
        
      });
      for (int item : {kMarketLeftFrames + 0, kMarketRightFrames + 2, kMarketMaximum, kMarketDeal}) {
        const auto [x, y] = tradeItem(item);
        screen.Click(x, y);
      }
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
      screen.Key(kKeyEscape);
      screen.KeyUp(kKeyEscape);
    }
  };
  screens_.beforeTown = [] { script(); };
  walkTo(mapPoint::Pack(home.x, home.y, 0));
  script = nullptr;
  trade = nullptr;
  untilTheTown = nullptr;

  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(face, "0");
  EXPECT_EQ(opened, 8);
  const int32_t ore = g().players[0].resources[2] - oreBefore;
  EXPECT_GT(ore, 0);
  EXPECT_EQ(woodBefore - g().players[0].resources[0], 2 * ore) << "two wood for one ore at eight marketplaces";
}

}  // namespace
