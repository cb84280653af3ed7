// The kit's market towns as their player meets them: a town of every type,
// all of them built, with the first hero one step from the gate of the
// third type's and a trading post and an artifact merchant near it; the
// hero walks into that town, whose marketplace trades at the rate of the
// player's eight marketplaces. What the towns' windows need is there too,
// and a second hero walks into a town of the fourth type and takes its
// gate to the other one.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/shell/manager_list.h"
#include "game/state/map_cell.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/heroes/artifact_rules.h"
#include "game/town/building_tables.h"
#include "game/town/market_rates.h"
#include "game/town/screens/market_window.h"
#include "game/town/screens/town_gate_window.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_view_tables.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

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
    marketState market;
    TTradeResourceWindow probe(market, 100, 3);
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
  // The fourth type's second town has one too.
  EXPECT_EQ(gMarketplaceCount, 9);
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
  EXPECT_EQ(opened, 9);
  const int32_t ore = g().players[0].resources[2] - oreBefore;
  EXPECT_GT(ore, 0);
  EXPECT_EQ(woodBefore - g().players[0].resources[0], 2 * ore) << "two wood for one ore at nine marketplaces";
}

}  // namespace

namespace {

// The town gate's journey moves the hero as the program's map does.
struct gateJourneyEvents : PathFinderStepCosts {
  void TeleportHero(hero& traveller, int x, int y, int level) override {
    if (gAdvManager) gAdvManager->TeleportHero(traveller, mapPoint::Pack(x, y, level), nullptr, false, false, false);
  }
};

// The player's towns of the type, in its list's order.
std::vector<town*> ownTownsOfType(int type) {
  std::vector<town*> found;
  for (int i = 0; i < gGame->players[0].townCount; ++i) {
    town& each = gGame->towns[static_cast<size_t>(gGame->players[0].towns[i])];
    if (each.type == type) found.push_back(&each);
  }
  return found;
}

// The second hero and the gate town beside it first, the other second.
std::pair<town*, town*> gateTownsBySecondHero() {
  std::vector<town*> gates = ownTownsOfType(3);
  if (gates.size() != 2 || gGame->players[0].heroCount < 2) return {nullptr, nullptr};
  const hero& second = gGame->heroes[gGame->players[0].heroes[1]];
  auto beside = [&](const town* t) { return second.placement.x == t->x + 1 && second.placement.y == t->y + 1; };
  if (beside(gates[1])) std::swap(gates[0], gates[1]);
  return {gates[0], gates[1]};
}

TEST_F(KitMarket, TheTownsWindowsFindWhatTheyNeed) {
  // The fifth type's town shows an eighth panel: its owner holds a map
  // dwelling.
  int ownedDwellings = 0;
  for (const dwelling& each : g().dwellings) ownedDwellings += each.owner == 0;
  EXPECT_GE(ownedDwellings, 1);
  ASSERT_NE(ownTownOfType(5), nullptr);
  EXPECT_TRUE(ownTownOfType(5)->IsStanding(kBuildingSpecial3));
  // The second type's hall can take its next step with its companion.
  const town* halls = ownTownOfType(1);
  ASSERT_NE(halls, nullptr);
  EXPECT_TRUE(halls->IsStanding(kBuildingTownHall));
  EXPECT_FALSE(halls->IsBuilt(kBuildingCityHall));
  EXPECT_FALSE(halls->IsBuilt(kBuildingCapitol));
  // The first type's shipyard has water at its boat cell.
  const town* dock = ownTownOfType(0);
  ASSERT_NE(dock, nullptr);
  EXPECT_TRUE(dock->IsStanding(kBuildingShipyard));
  ASSERT_NE(dock->boatX, 255);
  EXPECT_EQ(g().map.CellAt(dock->boatX, dock->boatY, 0)->terrain, kTerrainWater);
  // Two towns of the fourth type with their gates, a second hero one step
  // from the first one's.
  const std::vector<town*> gates = ownTownsOfType(3);
  ASSERT_EQ(gates.size(), 2u);
  for (const town* each : gates) EXPECT_TRUE(each->IsBuilt(kBuildingSpecial3));
  ASSERT_EQ(g().players[0].heroCount, 2);
  const hero& second = g().heroes[g().players[0].heroes[1]];
  const auto [near, far] = gateTownsBySecondHero();
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(second.placement.x, near->x + 1) << "one column east of a gate";
  EXPECT_EQ(second.placement.y, near->y + 1) << "one row south of a gate";
  EXPECT_NE(far, near);
  // A boat and the city hall can be paid for.
  EXPECT_GE(g().players[0].resources[6], 1000);
  EXPECT_GE(g().players[0].resources[0], 10);
  EXPECT_TRUE(halls->CanAffordBuilding(kBuildingCityHall));
  // A map shipyard near the first hero launches onto water.
  const auto [yardX, yardY] = find(87);
  EXPECT_LE(std::abs(yardX - visitor->placement.x) + std::abs(yardY - visitor->placement.y), 28);
  const uint32_t launch = g().map.CellAt(yardX, yardY, 0)->value;
  const int column = static_cast<int>((launch >> 8) & 0xFF), row = static_cast<int>((launch >> 16) & 0xFF);
  ASSERT_LT(column, g().map.size);
  EXPECT_EQ(g().map.CellAt(column, row, 0)->terrain, kTerrainWater);
}

// The player's towns are listed as their gates are found row by row: the
// home town, beside the hero, heads the list, so the town key on the map
// picks it first.
TEST_F(KitMarket, TheHomeTownHeadsThePlayersTownList) {
  ASSERT_GT(g().players[0].townCount, 1);
  const town& first = g().towns[static_cast<size_t>(g().players[0].towns[0])];
  EXPECT_EQ(first.type, 2);
  EXPECT_EQ(&first, ownTownOfType(2));
  // The process tests press the gate from the hero's place.
  EXPECT_EQ(visitor->placement.x, first.x - 1) << "the hero stands one column west of the gate";
  EXPECT_EQ(visitor->placement.y, first.y + 1) << "and one row south of it";
}

// The buildings the process tests press (the gate in the fourth type's
// town, the dock in the first type's, the tavern in the home town's) answer
// at the middle of their zone, where those tests press them.
TEST_F(KitMarket, TheGateTheDockAndTheTavernShowWhereThePlayerPressesThem) {
  for (const auto& [type, building] : {std::pair{3, kBuildingSpecial3}, std::pair{0, kBuildingShipyard},
                                       std::pair{2, kBuildingTavern}}) {
    SCOPED_TRACE(type);
    town* shown = ownTownOfType(type);
    ASSERT_NE(shown, nullptr);
    int pressed = -1;
    screen.Then([&, building = building] {
      TTownScreenWindow& window = *gTownManager->window;
      long sumX = 0, sumY = 0, count = 0;
      for (int y = 0; y < 374; ++y) {
        for (int x = 0; x < 800; ++x) {
          if (window.ClickMapAt(x, y) != building + 1) continue;
          sumX += x, sumY += y, ++count;
        }
      }
      if (count > 0) pressed = window.ClickMapAt(static_cast<int>(sumX / count), static_cast<int>(sumY / count)) - 1;
    });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    ::OpenTownScreen(shown->id);
    EXPECT_EQ(pressed, building);
  }
}

// The second hero walks into the town of the fourth type beside it, takes
// the gate and arrives in the other one: the screen shows that town with
// the hero in it, and the hero knows that town's guild spells.
TEST_F(KitMarket, TheSecondHeroTakesTheGateToTheOtherTownOfItsKind) {
  const auto [nearTown, farTown] = gateTownsBySecondHero();
  ASSERT_NE(nearTown, nullptr);
  town& near = *nearTown;
  town& far = *farTown;
  const int travellerId = g().players[0].heroes[1];
  hero& traveller = g().heroes[travellerId];
  traveller.GiveArtifact({kSpellBookArtifact, -1}, true);
  traveller.skillLevel[7] = 3;  // wisdom: every level of the guild
  gateJourneyEvents journeyEvents;
  SetGameEvents(&journeyEvents);
  g().players[0].selectedHero = static_cast<int8_t>(travellerId);
  manager->SetCurrentHero(travellerId, false, false, true);

  std::vector<int32_t> offered;
  const town* shownAfter = nullptr;
  int visitorAfter = -1;
  static std::function<void()> script;
  static std::function<void()> untilTheTown;
  static std::function<void()> takeTheGate;
  static std::function<void()> arrived;
  script = [&] { screen.Then(untilTheTown); };
  untilTheTown = [&] {
    if (GetRequesterWindow()) {
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
      screen.Then(untilTheTown);
    } else {
      takeTheGate();
    }
  };
  takeTheGate = [&] {
    const TTownScreenWindow* shown = gTownManager->window;
    int px = -1, py = -1;
    for (int y = 0; y < kTownViewHeight && px < 0; y += 2) {
      for (int x = 0; x < kTownViewWidth && px < 0; x += 2) {
        if (shown->ClickMapAt(x, y) == kBuildingSpecial3 + 1) px = x, py = y;
      }
    }
    ASSERT_GE(px, 0) << "the gate shows";
    screen.MoveTo(px, py);
    screen.Click(px, py);
    screen.Then([&] {
      if (gTownGateWindow) offered = gTownGateWindow->towns;
    });
    screen.Then([] {
      // The row pressed as the window's list takes it.
      uiEvent press{};
      press.type = kEventCommand;
      press.subtype = kCommandPressed;
      press.itemId = kGateFirstRow + 0;
      if (gTownGateWindow) gTownGateWindow->HandleMessage(&press);
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    screen.Then(arrived);
  };
  // What the arrival tells is answered, then the screen is looked at and
  // left.
  arrived = [&] {
    if (GetRequesterWindow()) {
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
      screen.Then(arrived);
      return;
    }
    shownAfter = gTownManager->currentTown;
    visitorAfter = shownAfter ? shownAfter->visitingHero : -1;
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
  };
  screens_.beforeTown = [] { script(); };
  walkTo(mapPoint::Pack(near.x, near.y, 0));
  screens_.beforeTown = nullptr;
  script = nullptr;
  untilTheTown = nullptr;
  takeTheGate = nullptr;
  arrived = nullptr;
  SetGameEvents(&stepCosts_);

  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(offered, (std::vector<int32_t>{far.id}));
  EXPECT_EQ(shownAfter, &far);
  EXPECT_EQ(visitorAfter, travellerId);
  EXPECT_EQ(near.visitingHero, -1);
  EXPECT_EQ(traveller.placement.x, far.x);
  EXPECT_EQ(traveller.placement.y, far.y);
  const int levels = std::min<int>(far.mageGuildLevel, town::kGuildLevels);
  for (int level = 0; level < levels; ++level) {
    for (int slot = 0; slot < far.guildSpellCount[level]; ++slot) {
      EXPECT_EQ(traveller.spellBook[far.guildSpells[level][slot]], 1) << "spell " << far.guildSpells[level][slot];
    }
  }
}

}  // namespace
