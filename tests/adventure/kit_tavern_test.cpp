// The kit's market towns as their player meets the mage guild, the
// university and the den of thieves: the first hero comes without the
// spell book, the university stands beside its town and the den a short
// walk away, beside a computer colour with a town and two heroes.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_services.h"
#include "game/adventure/map_screens.h"
#include "game/heroes/artifact_rules.h"
#include "game/shell/manager_list.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/town/screens/thieves_guild_window.h"
#include "game/town/screens/university_window.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

using namespace adventure_testing;

namespace {

class KitTavern : public KitGame {
 public:
  KitTavern() : KitGame("market.qzm") {}

  void SetUp() override {
    KitGame::SetUp();
    list_ = std::make_unique<managerList>();
    gManagerList = list_.get();
    ASSERT_EQ(list_->AddManager(gWindowManager, -1), 0);
    gTurn.viewPlayerIndex = 0;
    gTurn.currentPlayerIndex = 0;
  }
  void TearDown() override {
    if (gManagerList) gManagerList->RemoveManager(gWindowManager);
    gManagerList = nullptr;
    list_.reset();
    KitGame::TearDown();
  }

  // The entrance of the first object of the kind.
  std::pair<int, int> find(int kind) {
    for (int y = 0; y < g().map.size; ++y) {
      for (int x = 0; x < g().map.size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind == kind && cell.HasFlag(kCellEntrance)) return {x, y};
      }
    }
    return {-100, -100};
  }
  int stepsFromHero(std::pair<int, int> at) const {
    return std::abs(at.first - visitor->placement.x) + std::abs(at.second - visitor->placement.y);
  }

 private:
  std::unique_ptr<managerList> list_;
};

TEST_F(KitTavern, TheUniversityAndTheDenStandNearTheHero) {
  for (int kind : {104, 97}) {
    const auto at = find(kind);
    // The market towns crowd the hero with their own objects: within a
    // couple of days' walk, counted in cells across and down.
    EXPECT_LE(stepsFromHero(at), 24) << "kind " << kind;
  }
  // The process test's new hero walks from the home town's gate to the
  // university's entrance, this many columns and rows away.
  const town& home = g().towns[static_cast<size_t>(g().players[0].towns[0])];
  const auto university = find(104);
  EXPECT_EQ(university.first - home.x, 5);
  EXPECT_EQ(university.second - home.y, 1);
  EXPECT_FALSE(g().players[1].IsHuman());
  EXPECT_GE(g().players[1].townCount, 1);
  EXPECT_GE(g().players[1].heroCount, 2);
}

}  // namespace
