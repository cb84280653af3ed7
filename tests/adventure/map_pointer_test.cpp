// The adventure pointer: the frame and pending action for the cell under
// the pointer, with the days a route needs.
#include "game/adventure/map_pointer.h"
#include "game/heroes/movement_tables.h"
#include "game/pathfind/path_finder.h"
#include "game/state/game.h"
#include "game/ui/mouse_manager.h"
#include "tests/adventure/encounter_fixture.h"

namespace adventure_testing {
namespace {

class Pointer : public EncounterWorld {
 public:
  void SetUp() override {
    EncounterWorld::SetUp();
    gPathFinder = &finder;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        mapCell& c = *g().map.CellAt(x, y, 0);
        c.terrain = 2;
        c.SetFlag(kCellStandable, true);
        *GetShroudCell(x, y, 0) |= 1;
      }
    }
    visitor->army.type[0] = 113;
    visitor->army.count[0] = 1;
    visitor->flyLevel = -1;
    visitor->waterWalkLevel = -1;
    visitor->placement.PlaceOnMap(kObjectHero, kHeroId);
    visitor->maxMovement = 100000;
    visitor->movementLeft = 100000;
    manager->viewPos = mapPoint::Pack(0, 0, 0);
    manager->cursorOffsetX = manager->cursorOffsetY = -1;
  }
  void TearDown() override {
    gPathFinder = nullptr;
    EncounterWorld::TearDown();
  }

  // Moves the pointer to the middle of the view's cell (column, row): its
  // frame, the pending action left in action.
  int pointAt(int column, int row, int* action = nullptr) {
    manager->cursorOffsetX = -1;
    manager->InvalidatePathSearch();
    manager->HandleMouseMove(column * 32 + 16, row * 32 + 16);
    if (action) *action = manager->pendingAction;
    EXPECT_EQ(gMouseManager->GetSet(), 1);
    return gMouseManager->GetFrame();
  }

  pathFinder finder;
};

TEST(PointerDays, DaysBeyondTodayAreCountedUpToThree) {
  const std::tuple<int, int, int, int> cases[] = {
      {100, 100, 1500, 0}, {101, 100, 1500, 1}, {1600, 100, 1500, 1}, {1601, 100, 1500, 2},
      {9000, 0, 1500, 3},  {500, 0, 0, 3},
  };
  for (const auto& [cost, left, most, days] : cases) EXPECT_EQ(PointerDays(cost, left, most), days) << cost;
}

TEST_F(Pointer, TheFrameShowsWhatAClickWouldDo) {
  int action = 0;
  EXPECT_EQ(pointAt(10, 10, &action), 2);  // the hero's own cell
  EXPECT_EQ(action, 2);
  EXPECT_EQ(pointAt(12, 10, &action), 4);  // a plain move today
  EXPECT_EQ(action, 1);

  visitor->movementLeft = 0;  // every move takes one more day
  visitor->maxMovement = 100000;
  EXPECT_EQ(pointAt(12, 10), 10);

  visitor->movementLeft = 100000;
  hero& friendHero = addHero(5, 0, 14, 10);
  friendHero.placement.PlaceOnMap(kObjectHero, 5);
  hero& enemy = addHero(6, 1, 14, 12);
  enemy.placement.PlaceOnMap(kObjectHero, 6);
  EXPECT_EQ(pointAt(14, 10), 8);
  EXPECT_EQ(pointAt(14, 12), 5);

  // A neutral town with defenders shows the attack; an empty one the visit.
  town& neutral = addTown(0, -1, 16, 14);
  neutral.garrisonArmy.Add(113, 5, -1);
  place(kObjectTown, neutral.id, 0, 16, 14);
  EXPECT_EQ(pointAt(16, 14), 5);
  neutral.garrisonArmy.Clear();
  EXPECT_EQ(pointAt(16, 14), 9);

  // Beside a monster every cell shows the attack, but an object entrance
  // of a kind no hero may stop on.
  placeMonster(kNeutral, 5, 0, false, -1, 15, 15);
  g().MarkMonsterGuardedCells();
  EXPECT_EQ(pointAt(14, 15), 5);
  EXPECT_EQ(pointAt(15, 15), 5);
  mapCell* pile = place(79, 0, 6, 16, 16);
  ASSERT_TRUE(gNoStandObjectKinds[79]);
  ASSERT_TRUE(pile->HasFlag(kCellEntrance));
  EXPECT_EQ(pointAt(16, 16), 9);
}

TEST_F(Pointer, UnseenAndUnchangedCells) {
  *GetShroudCell(12, 12, 0) = 0;
  EXPECT_EQ(pointAt(12, 12), 0);
  EXPECT_EQ(pointAt(12, 10), 4);
  // Within the same cell nothing is done again.
  gMouseManager->SetPointer(30, 1);
  manager->pendingAction = 7;
  manager->HandleMouseMove(12 * 32 + 3, 8 + 10 * 32 + 3);
  EXPECT_EQ(gMouseManager->GetFrame(), 30);
  EXPECT_EQ(manager->pendingAction, 7);
}

// Over black land the pointer shows nothing of what stands there: an
// enemy on an unseen cell, a monster's guard around an unseen monster,
// and a cell the map draws black for this machine's player.
TEST_F(Pointer, TheShroudHidesWhatStandsUnderIt) {
  hero& enemy = addHero(6, 1, 14, 12);
  enemy.placement.PlaceOnMap(kObjectHero, 6);
  *GetShroudCell(14, 12, 0) = 0;
  EXPECT_EQ(pointAt(14, 12), 0) << "an enemy hero under the shroud";

  placeMonster(kNeutral, 5, 0, false, -1, 17, 5);
  g().MarkMonsterGuardedCells();
  *GetShroudCell(17, 5, 0) &= static_cast<uint16_t>(~1);
  EXPECT_EQ(pointAt(17, 5), 0) << "the monster's own unseen cell";
  EXPECT_EQ(pointAt(16, 6), 4) << "a seen cell beside the hidden monster";
  *GetShroudCell(17, 5, 0) |= 1;
  EXPECT_EQ(pointAt(16, 6), 5) << "once the monster is in sight";

  const int drawn = gTurn.localPlayerBit;
  gTurn.localPlayerBit = 2;
  *GetShroudCell(12, 10, 0) = 1;
  EXPECT_EQ(pointAt(12, 10), 0) << "a cell the map draws black";
  gTurn.localPlayerBit = drawn;
  EXPECT_EQ(pointAt(12, 10), 4);
}

// The view draws column c from x = 32 c and row r from y = 8 + 32 r: the
// pointer anywhere on a drawn cell, to its outermost pixels, aims at that
// cell, and the pixel beyond an edge at the cell drawn there.
TEST_F(Pointer, TheCellUnderThePointerIsTheCellDrawnThere) {
  const int column = 10, row = 10;  // the hero's cell
  const int left = column * 32, top = 8 + row * 32;
  struct edgeCase {
    const char* where;
    int x, y;
    int dx, dy;  // the cell aimed at, from the hero's
    int frame;
  };
  const edgeCase cases[] = {
      {"centre", left + 16, top + 16, 0, 0, 2},     {"top edge", left + 16, top, 0, 0, 2},
      {"bottom edge", left + 16, top + 31, 0, 0, 2}, {"left edge", left, top + 16, 0, 0, 2},
      {"right edge", left + 31, top + 16, 0, 0, 2},  {"above the top edge", left + 16, top - 1, 0, -1, 4},
      {"below the bottom edge", left + 16, top + 32, 0, 1, 4}, {"left of the left edge", left - 1, top + 16, -1, 0, 4},
      {"right of the right edge", left + 32, top + 16, 1, 0, 4}, {"bottom right corner", left + 31, top + 31, 0, 0, 2},
  };
  for (const edgeCase& c : cases) {
    SCOPED_TRACE(c.where);
    manager->cursorOffsetX = manager->cursorOffsetY = -1;
    manager->InvalidatePathSearch();
    manager->HandleMouseMove(c.x, c.y);
    EXPECT_EQ(manager->cursorCell.x(), column + c.dx);
    EXPECT_EQ(manager->cursorCell.y(), row + c.dy);
    EXPECT_EQ(manager->cursorOffsetX, column + c.dx);
    EXPECT_EQ(manager->cursorOffsetY, row + c.dy);
    EXPECT_EQ(gMouseManager->GetFrame(), c.frame);
  }
}

TEST_F(Pointer, WithoutAHeroOwnTownsAndHeroesAreSelected) {
  g().players[0].selectedHero = -1;
  town& own = addTown(0, 0, 16, 14);
  place(kObjectTown, own.id, 0, 16, 14);
  int action = 0;
  EXPECT_EQ(pointAt(16, 14, &action), 3);
  EXPECT_EQ(action, 3);
  EXPECT_EQ(pointAt(10, 10, &action), 2);
  EXPECT_EQ(action, 2);
  EXPECT_EQ(pointAt(5, 5, &action), 0);
  EXPECT_EQ(action, -1);
}

TEST_F(Pointer, AtSeaWaterObjectsAndBoatsHaveTheirOwnFrames) {
  manager->movingObjectType = kMovingBoat;
  mapCell water;
  water.terrain = kTerrainWater;
  EXPECT_EQ(manager->GetVisitPointer(water), 6);
  water.SetFlag(kCellEntrance, true);
  EXPECT_EQ(manager->GetVisitPointer(water), 28);
  manager->movingObjectType = kMovingHero;
  EXPECT_EQ(manager->GetVisitPointer(water), 4);
  water.kind = 85;
  EXPECT_EQ(manager->GetVisitPointer(water), 9);
}

}  // namespace
}  // namespace adventure_testing
