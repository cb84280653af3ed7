// The kit's market towns as their player meets the university and the den
// of thieves: both a short walk from the first hero, who carries no spell
// book, beside a computer colour with a town and two heroes; the hero
// walks into the university and learns a skill there, and the den of
// thieves shows the whole comparison of the players.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_services.h"
#include "game/adventure/map_screens.h"
#include "game/heroes/artifact_rules.h"
#include "game/shell/manager_list.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_globals.h"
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
    gViewPlayerIndex = 0;
    gCurrentPlayerIndex = 0;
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

TEST_F(KitTavern, TheUniversityAndTheDenStandNearTheHeroWithoutASpellBook) {
  for (int kind : {104, 97}) {
    const auto at = find(kind);
    EXPECT_LE(stepsFromHero(at), 16) << "kind " << kind;
    std::printf("kind %d at %+d, %+d from the hero\n", kind, at.first - visitor->placement.x,
                at.second - visitor->placement.y);
  }
  EXPECT_FALSE(visitor->HasArtifact(kSpellBookArtifact));
  EXPECT_FALSE(g().players[1].IsHuman());
  EXPECT_GE(g().players[1].townCount, 1);
  EXPECT_GE(g().players[1].heroCount, 2);
}

TEST_F(KitTavern, TheHeroLearnsASkillAtTheUniversity) {
  const auto at = find(104);
  ASSERT_GE(at.first, 0);
  const mapCell& cell = *g().map.CellAt(at.first, at.second, 0);
  const skillSet* taught = GetCellIndexedRecord16(cell);
  ASSERT_NE(taught, nullptr);
  int learnable = -1;
  for (int k = 0; k < 4 && learnable < 0; ++k) {
    if (UniversityRefusal(*visitor, taught->skills[k]) == 0) learnable = k;
  }
  ASSERT_GE(learnable, 0) << "the hero can learn one of the skills";
  g().players[0].resources[6] = 2500;
  const int skillsBefore = visitor->skillCount;
  int shownX = 0, shownY = 0;
  {
    type_university_window probe(*visitor, taught->skills);
    probe.MoveTo(-1, -1);
    widget* icon = probe.FindWidget(kUniversityFirstIcon + 3 * learnable);
    widget* buy = probe.FindWidget(kUniversityBuy);
    shownX = probe.x;
    shownY = probe.y;
    screen.Click(shownX + icon->x + 22, shownY + icon->y + 22);
    screen.Click(shownX + buy->x + 32, shownY + buy->y + 16);
  }
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  walkTo(mapPoint::Pack(at.first, at.second, 0));
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(visitor->skillCount, skillsBefore + 1);
  EXPECT_EQ(visitor->skillLevel[taught->skills[learnable]], 1);
  EXPECT_EQ(g().players[0].resources[6], 500);
}

TEST_F(KitTavern, TheDenOfThievesShowsEverything) {
  const auto at = find(97);
  ASSERT_GE(at.first, 0);
  int rowsShown = -1;
  screen.Key(kKeyReturn);  // the den's message
  screen.KeyUp(kKeyReturn);
  screen.Then([&] {
    auto* guild = dynamic_cast<TThievesGuildWindow*>(gWindowManager->GetTopWindow());
    rowsShown = 0;
    if (!guild) return;
    for (int row = 0; row < 9; ++row) {
      for (widget* w : guild->ownedWidgets) {
        if (w->itemId == -1 && w->width == 15 && w->y >= 40 + 32 * row && w->y < 72 + 32 * row) {
          ++rowsShown;
          break;
        }
      }
    }
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  walkTo(mapPoint::Pack(at.first, at.second, 0));
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(rowsShown, 9);
}

}  // namespace
