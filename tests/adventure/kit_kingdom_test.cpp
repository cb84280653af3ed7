// The kit's kingdom map as its first player begins it: what the colour
// owns is what the kingdom overview lists, and the overview opened with the
// map's button hands the town whose picture was pressed to the town screen.
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_screens.h"
#include "game/screens/kingdom_overview.h"
#include "game/screens/kingdom_overview_window.h"
#include "game/shell/key_symbols.h"
#include "game/state/player.h"
#include "game/town/town_record.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace adventure_testing;

namespace {

class KingdomKit : public KitGame {
 public:
  KingdomKit() : KitGame("kingdom.qzm") {}
  void TearDown() override {
    gOverview = overviewState{};
    KitGame::TearDown();
  }
};

TEST_F(KingdomKit, TheFirstColourOwnsWhatTheOverviewLists) {
  const player& owner = g().players[0];
  EXPECT_EQ(owner.heroCount, 6);
  ASSERT_EQ(owner.townCount, 5);
  GatherKingdom(g(), 0);
  EXPECT_EQ(gOverview.count[kOverviewHeroes], 6);
  EXPECT_EQ(gOverview.mineCounts[6], 2);
  auto count = [](int frame) { return std::count(gOverview.strip.begin(), gOverview.strip.end(), frame); };
  EXPECT_EQ(count(kStripSpecialMine), 1);
  EXPECT_EQ(count(kStripGarrison) + count(kStripGuardedGarrison), 2);
  EXPECT_EQ(count(kStripShipyard), 1);
  // Two dwellings of creatures besides.
  EXPECT_EQ(gOverview.strip.size(), 6u);
  EXPECT_EQ(gOverview.strip.front(), kStripSpecialMine);
  bool twelveCarried = false;
  for (int i = 0; i < owner.heroCount; ++i) {
    twelveCarried = twelveCarried || g().heroes[owner.heroes[i]].GetLastBackpackIndex() + 1 == 12;
  }
  EXPECT_TRUE(twelveCarried);
  bool extraCreatureTown = false, upgradedThird = false, visited = false;
  for (int i = 0; i < owner.townCount; ++i) {
    const town& t = g().towns[owner.towns[i]];
    const std::vector<int> dwellings = OverviewTownDwellings(t);
    extraCreatureTown = extraCreatureTown || (t.type == 5 && t.IsBuilt(22) && dwellings.size() == 2);
    upgradedThird = upgradedThird || std::find(dwellings.begin(), dwellings.end(), 9) != dwellings.end();
    visited = visited || (t.type == 2 && t.visitingHero >= 0);
  }
  EXPECT_TRUE(extraCreatureTown);
  EXPECT_TRUE(upgradedThird);
  EXPECT_TRUE(visited);
}

// The map's button opens the overview; its towns tab and a press on the
// second town's picture close it, and the map opens that town.
class townScreenSpy : public mapScreens {
 public:
  void OpenTownScreen(int townId) override { opened.push_back(townId); }
  std::vector<int> opened;
};

TEST_F(KingdomKit, ATownPictureInTheOverviewOpensThatTown) {
  townScreenSpy spy;
  SetMapScreens(&spy);
  screen.Click(748 + 24, 528 + 16);  // the towns tab
  screen.Click(27 + 29, 116 + 30 + 32);  // the second town's picture
  uiEvent press = MakeCommand(kCommandClicked, kAdvItemKingdom);
  bool stop = false;
  manager->HandleButton(&press, &stop);
  SetMapScreens(nullptr);
  EXPECT_EQ(spy.opened, (std::vector<int>{g().players[0].towns[1]}));
  EXPECT_EQ(gOverview.mode, kOverviewTowns);
}

}  // namespace
