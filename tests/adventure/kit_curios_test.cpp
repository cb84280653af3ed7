// Visits of the curios' map's first ground as its player makes them,
// walking the first hero with the mouse from where the map puts it: the
// one-way teleporter takes it to its exit, where it takes the artifact with
// the note; the two-way pair takes it across; the plain scroll and the
// wagon's gold are picked up.
#include "game/adventure/map_view.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/spell_table.h"
#include "game/shell/format.h"
#include "game/shell/timing.h"
#include "game/state/map_cell.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

class KitCurios : public KitGame {
 public:
  KitCurios() : KitGame("curios.qzm") {}

  void SetUp() override {
    KitGame::SetUp();
    hx = visitor->placement.x;
    hy = visitor->placement.y;
    visitor->movementLeft = 10000;
  }
  // The cell at the offset from where the hero began.
  mapPoint ground(int dx, int dy) const { return mapPoint::Pack(hx + dx, hy + dy, 0); }
  const mapCell& cellAt(mapPoint where) { return *g().map.CellAt(where.x(), where.y(), where.level()); }
  // A click on the cell with the view over it and the hero.
  void clickAt(mapPoint where) {
    const int midX = (visitor->placement.x + where.x()) / 2, midY = (visitor->placement.y + where.y()) / 2;
    visitor->movementLeft = 10000;
    manager->viewPos = mapPoint::Pack(midX - kMapViewCentreX, midY - kMapViewCentreY, where.level());
    walkTo(where);
  }
  // The hero walks through the free cells given (offsets from where it
  // began, a few cells apart), a click each; then the requester the visit
  // shows (if told so) is answered OK and the object is clicked. A picked
  // up object's fade is waited out on the clock.
  void visit(mapPoint where, bool answered, std::initializer_list<std::pair<int, int>> way = {},
             bool fades = false) {
    for (const auto& [dx, dy] : way) {
      clickAt(ground(dx, dy));
      ASSERT_EQ(standing(), std::make_pair(hx + dx, hy + dy));
    }
    if (answered) answer();
    if (fades) {
      screen.Then([] { DelayMilliseconds(5000); });
      screen.MoveTo(10, 10);
    }
    clickAt(where);
  }
  std::pair<int, int> standing() const { return {visitor->placement.x, visitor->placement.y}; }
  int copiesOf(int artifact) const {
    int copies = 0;
    for (const artifactEntry& worn : visitor->doll) copies += worn.id == artifact ? 1 : 0;
    for (int i = 0; i < visitor->backpackCount; ++i) copies += visitor->backpack[i].id == artifact ? 1 : 0;
    return copies;
  }

  int hx = 0, hy = 0;
};

TEST_F(KitCurios, TheOneWayTeleporterLeadsToTheArtifactWithTheNote) {
  ASSERT_EQ(cellAt(ground(2, 0)).kind, 43);
  visit(ground(2, 0), false);
  EXPECT_EQ(standing(), std::make_pair(hx + 8, hy)) << "at the exit";
  const int before = copiesOf(12);
  visit(ground(10, 0), true, {{9, 0}});
  EXPECT_EQ(copiesOf(12), before + 1);
  EXPECT_EQ(cellAt(ground(10, 0)).kind, kObjectNone);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_NE(texts()[0].find("A note"), std::string::npos) << texts()[0];
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(KitCurios, TheTwoWayPairTakesTheHeroAcross) {
  ASSERT_EQ(cellAt(ground(9, 9)).kind, 45);
  visit(ground(9, 9), false, {{1, 2}, {1, 4}, {1, 7}, {5, 7}, {9, 7}, {10, 8}});
  EXPECT_EQ(standing(), std::make_pair(hx + 13, hy + 9));
}

TEST_F(KitCurios, TheScrollAndTheWagonsGoldArePickedUp) {
  visit(ground(0, 6), true, {{1, 2}, {1, 5}}, true);
  EXPECT_EQ(cellAt(ground(0, 6)).kind, kObjectNone);
  EXPECT_EQ(copiesOf(1), 1) << "the scroll";
  const int gold = g().players[0].resources[6];
  visit(ground(12, 6), true, {{1, 7}, {5, 7}, {9, 7}, {13, 7}});
  EXPECT_EQ(g().players[0].resources[6], gold + 500);
  EXPECT_EQ(texts(), (std::vector<std::string>{FormatString(AdventureEventText(135).c_str(), SpellName(15)),
                                               AdventureEventText(164)}));
  EXPECT_EQ(screen.Pending(), 0u);
}

}  // namespace
