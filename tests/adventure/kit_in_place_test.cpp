// Visits of the curios' map's second ground as its player makes them,
// walking the first hero (put in the ground's first free row) with the
// mouse: the tower shows the land
// around it, a sign without a text of its own reads its column's line,
// and the passage takes the hero underground.
#include "game/adventure/map_view.h"
#include "game/adventure/visit_texts.h"
#include "game/state/map_cell.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

class KitInPlace : public KitGame {
 public:
  KitInPlace() : KitGame("curios.qzm") {}

  void SetUp() override {
    KitGame::SetUp();
    ASSERT_FALSE(tower().IsNone());
    // The walk starts in the ground's free row below the first objects.
    manager->TeleportHero(*visitor, ground(0, 3), nullptr, false, false, true);
  }

  // The entrance of the second ground's object at its (column, row); the
  // ground's corner lies one column left of and two rows above the tower.
  mapPoint tower() {
    for (int y = 0; y < g().map.size; ++y) {
      for (int x = 0; x < g().map.size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind == 58 && cell.HasFlag(kCellEntrance)) return mapPoint::Pack(x, y, 0);
      }
    }
    return mapPoint::None();
  }
  mapPoint ground(int column, int row) {
    return mapPoint::Pack(tower().x() - 1 + column, tower().y() - 2 + row, 0);
  }
  // The hero walks there with the view over it, a few cells at a click
  // (along the row first), with points enough.
  void goTo(mapPoint where) {
    for (int hop = 0; hop < 20; ++hop) {
      const int x = visitor->placement.x, y = visitor->placement.y;
      if (x == where.x() && y == where.y()) return;
      const int dx = std::clamp(where.x() - x, -4, 4);
      const int dy = dx != 0 ? 0 : std::clamp(where.y() - y, -4, 4);
      const mapPoint next = mapPoint::Pack(x + dx, y + dy, where.level());
      visitor->movementLeft = 10000;
      manager->viewPos = mapPoint::Pack(next.x() - kMapViewCentreX, next.y() - kMapViewCentreY, next.level());
      walkTo(next);
      // A visit ends the walk beside or on the object.
      if (next == where || (visitor->placement.x == x && visitor->placement.y == y)) return;
    }
  }
  // To the cell below the entrance first, then one step up into it, the
  // requester it shows (if told so) answered OK: the walk there takes no
  // event between its steps.
  void visitFromBelow(mapPoint entrance, bool answered) {
    goTo(mapPoint::Pack(entrance.x(), entrance.y() + 1, 0));
    ASSERT_EQ(visitor->placement.x, entrance.x());
    ASSERT_EQ(visitor->placement.y, entrance.y() + 1);
    if (answered) answer();
    goTo(entrance);
  }
  static bool seen(int x, int y, int level = 0) { return GetShroudBits(x, y, level) & 1; }
};

TEST_F(KitInPlace, TheTowerShowsTheLandAroundItAndTheSignReadsItsColumnsLine) {
  const mapPoint at = tower();
  const int farX = at.x() + 19 < g().map.size ? at.x() + 19 : at.x() - 19;
  EXPECT_FALSE(seen(farX, at.y())) << "not seen before the visit";
  visitFromBelow(at, true);
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts().back(), AdventureEventText(98));
  EXPECT_TRUE(seen(farX, at.y()));

  const mapPoint sign = ground(2, 5);
  visitFromBelow(sign, true);
  EXPECT_EQ(texts().back(), std::string(gSignTexts[sign.x() % kSignTextCount]));
  EXPECT_EQ(g().map.CellAt(sign.x(), sign.y(), 0)->GetVisitingObjectType(), 91) << "the sign stays";
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(KitInPlace, ThePassageTakesTheHeroUnderground) {
  const mapPoint passage = ground(16, 2);
  visitFromBelow(passage, false);
  EXPECT_EQ(visitor->placement.level, 1);
  const mapCell* below = g().map.CellAt(visitor->placement.x, visitor->placement.y, 1);
  ASSERT_NE(below, nullptr);
  EXPECT_EQ(below->GetVisitingObjectType(), 103) << "at the partner passage";
  EXPECT_TRUE(texts().empty());
}

}  // namespace
