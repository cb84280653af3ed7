// Visits on the kit's two-banner map as its player meets them: the first
// hero's gold pile taken (the resource bar shows the gold, the map view no
// longer the pile), and a chest's choice answered by a click on the gold.
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_view.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sample.h"
#include "game/shell/random.h"
#include "game/state/tavern_rumours.h"
#include "game/town/building_costs.h"
#include "game/ui/resource_display.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace adventure_testing;

namespace {

class KitVisit : public VisitWorld {
 public:
  void SetUp() override {
    VisitWorld::SetUp();
    ASSERT_TRUE(OpenSoundArchives());
    for (bool (*load)() : {LoadTavernRumours, LoadCreatureBanks, LoadSpellTraits, LoadHeroTraits,
                           LoadHeroClassTraits, LoadBallistics, LoadSecondarySkillTraits, LoadBuildingTable,
                           LoadHeroSpecialties}) {
      ASSERT_TRUE(load());
    }
    for (int id = 0; id < hero::kIds; ++id) g().heroes[id].Init(id);
    for (int i = 0; i < kPlayerCount; ++i) {
      g().players[i].Reset();
      g().setup.townType[i] = static_cast<uint8_t>(i % 8);
      g().setup.startingHero[i] = 255;
      g().setup.startingBonus[i] = 255;
      gStartingBonusChoice[i] = 1;
    }
    makeHuman(0);
    g().setup.difficulty = 2;
    gMapDimensionsSet = false;
    SeedRandom(1);
    std::string problem;
    ASSERT_TRUE(g().SetupNewGame("duel.qzm", nullptr, &problem)) << problem;
    g().SelectFirstHumanPlayer();
    gResourceBarSource.localPlayer = [] { return 0; };
    gResourceBarSource.viewPlayer = [] { return 0; };
    gResourceBarSource.amounts = [](int player, int32_t amounts[kResourceKinds]) {
      for (int r = 0; r < kResourceKinds; ++r) amounts[r] = gGame->players[player].resources[r];
      return true;
    };
    gResourceBarSource.date = [](int* month, int* week, int* day) {
      *month = gGame->month;
      *week = gGame->week;
      *day = gGame->day;
      return true;
    };
    ASSERT_GT(g().players[0].heroCount, 0);
    heroId = g().players[0].heroes[0];
    g().players[0].selectedHero = static_cast<int8_t>(heroId);
    visitor = &g().heroes[heroId];
    manager->mapData = &g().map;
    ASSERT_EQ(manager->Open(-1), 0);
  }
  void TearDown() override {
    gResourceBarSource = ResourceBarSource{};
    VisitWorld::TearDown();
    CloseSoundArchives();
  }

  // The nearest entrance to the first hero of the kind (and, unless -1,
  // the subtype); a resource pile only without an object definition.
  mapPoint nearest(int kind, int subtype = -1) {
    mapPoint best = mapPoint::None();
    int bestDistance = INT_MAX;
    const int size = g().map.size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind != kind || !cell.HasFlag(kCellEntrance)) continue;
        if (kind == 79 && (cell.value & 0x80000000u)) continue;
        if (subtype >= 0 && cell.subtype != subtype) continue;
        const int dx = x - visitor->placement.x;
        const int dy = y - visitor->placement.y;
        if (dx * dx + dy * dy < bestDistance) {
          bestDistance = dx * dx + dy * dy;
          best = mapPoint::Pack(x, y, 0);
        }
      }
    }
    return best;
  }
  // The hero steps onto the cell as a walk leaves it: off the map, on the
  // object's cell, the view centred there.
  mapCell* stepOnto(mapPoint where) {
    visitor->placement.RemoveFromMap();
    visitor->placement.x = static_cast<int16_t>(where.x());
    visitor->placement.y = static_cast<int16_t>(where.y());
    manager->viewPos = mapPoint::Pack(where.x() - kMapViewCentreX, where.y() - kMapViewCentreY, 0);
    return manager->GetCell(where);
  }

  int heroId = -1;
};

TEST_F(KitVisit, TheFirstHeroTakesTheGoldPileNearIt) {
  const mapPoint pile = nearest(79, 6);
  ASSERT_FALSE(pile.IsNone());
  mapCell* cell = stepOnto(pile);
  const int amount = static_cast<int>(BitsOf(cell->value, 0, 19)) * 100;
  ASSERT_GT(amount, 0);
  const int before = gold();
  manager->VisitWithCurrentHero(cell, pile);
  EXPECT_EQ(gold(), before + amount);
  EXPECT_NE(cell->kind, 79);
  manager->RedrawMapView(true);
  EXPECT_EQ(screen.CompareWithGolden("kit_gold_pile_taken.png", kMapViewLeft, kMapViewTop, kMapViewWidth,
                                     kMapViewHeight),
            "");
  EXPECT_EQ(screen.CompareWithGolden("kit_gold_resource_bar.png", 0, kResourceBarY, 800, kResourceBarHeight), "");
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(KitVisit, TheChestsChoiceIsAnsweredByAClickOnTheGold) {
  const mapPoint chest = nearest(101);
  ASSERT_FALSE(chest.IsNone());
  mapCell* cell = stepOnto(chest);
  cell->value = 3u << 9;  // 1500 gold
  const int before = gold();
  screen.Then([this] {
    heroWindow* window = GetRequesterWindow();
    widget* goldPicture = window ? window->FindWidget(kRequesterAnswerFirstPicture) : nullptr;
    ASSERT_NE(goldPicture, nullptr);
    screen.Click(goldPicture->ScreenX() + goldPicture->width / 2, goldPicture->ScreenY() + goldPicture->height / 2);
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  });
  manager->VisitWithCurrentHero(cell, chest);
  EXPECT_EQ(gold(), before + 1500);
  EXPECT_EQ(cell->kind == 101, false) << "the chest is gone";
  EXPECT_EQ(screen.Pending(), 0u);
}

}  // namespace

