// Boats, landing objects and shipyards: what boarding keeps and ends, a
// computer hero's quiet boarding, the shipyard's owner and its price.
#include "game/adventure/objects/visit_handlers.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/state/owned_objects.h"
#include "tests/adventure/visit_fixture.h"

namespace adventure_testing {
namespace {

constexpr int kTextLaunchTaken = 52;

class BoatVisit : public VisitWorld {
 public:
  // A boat of the owner at (x, y); the cell it lies on.
  mapCell* boatAt(int x, int y, int owner = 0) {
    const int index = g().CreateBoat(x, y, 0, owner, true, 0);
    EXPECT_GE(index, 0);
    return g().map.CellAt(x, y, 0);
  }
  // A shipyard of the owner at (30, 30) launching onto (column, row).
  mapCell* shipyardAt(int owner, int column, int row) {
    const uint32_t value = static_cast<uint32_t>(owner & 0xFF) | static_cast<uint32_t>(column) << 8 |
                           static_cast<uint32_t>(row) << 16;
    return place(87, value, 0, 30, 30);
  }
  // The shipyard's window to come is answered with Buy (its key).
  void buy() {
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  }
};

TEST_F(BoatVisit, BoardingKeepsMovementOnlyWhenUnlimitedAndEndsFlyingAndWaterWalking) {
  struct Case {
    bool unlimited;
    int left;
  };
  for (const Case c : {Case{true, 900}, Case{false, 0}}) {
    SCOPED_TRACE(c.unlimited);
    visitor->flags = c.unlimited ? kHeroUnlimitedMovement : 0;
    visitor->movementLeft = 900;
    visitor->flyLevel = 2;
    visitor->waterWalkLevel = 1;
    mapCell* cell = boatAt(20, 20 + (c.unlimited ? 0 : 2));
    const uint32_t index = cell->value;
    VisitBoat(*manager, *visitor, cell);
    EXPECT_EQ(visitor->movementLeft, c.left);
    EXPECT_TRUE(visitor->flags & kHeroInBoat);
    EXPECT_EQ(visitor->flyLevel, -1);
    EXPECT_EQ(visitor->waterWalkLevel, -1);
    EXPECT_EQ(g().boats[index].hero, visitor->id);
    EXPECT_EQ(g().boats[index].aboard, 1);
  }
}

TEST_F(BoatVisit, ABoatIndexOutsideTheListBoardsNothing) {
  mapCell* cell = place(8, 70, 0, 20, 20);
  VisitBoat(*manager, *visitor, cell);
  EXPECT_FALSE(visitor->flags & kHeroInBoat);
}

TEST_F(BoatVisit, AComputerHeroBoardsWithoutARedraw) {
  g().players[0].human = 0;
  manager->movingObjectType = kMovingHero;
  VisitBoat(*manager, *visitor, boatAt(20, 20));
  EXPECT_EQ(manager->movingObjectType, kMovingHero);
  EXPECT_TRUE(visitor->flags & kHeroInBoat);
}

TEST_F(BoatVisit, LandingOnLandChangesNothing) {
  visitor->movementLeft = 700;
  visitor->flags = 0;
  VisitLandingObject(*manager, *visitor, place(3, 0, 0, 20, 20), at(20, 20), true);
  EXPECT_EQ(visitor->movementLeft, 700);
  EXPECT_TRUE(gHeardSamples.empty());
}

TEST_F(BoatVisit, AnAlliesShipyardKeepsItsOwnerAnEnemysChangesAtOnce) {
  g().header.teams[0] = 1;
  g().header.teams[1] = 1;
  mapCell* allied = shipyardAt(1, 255, 255);
  answer();  // no launch cell
  VisitShipyard(*manager, *visitor, allied, at(30, 30), true);
  EXPECT_EQ(static_cast<int8_t>(allied->value & 0xFF), 1);
  g().header.teams[1] = 2;
  answer();
  VisitShipyard(*manager, *visitor, allied, at(30, 30), true);
  EXPECT_EQ(static_cast<int8_t>(g().map.CellAt(30, 30, 0)->value & 0xFF), 0);
}

TEST_F(BoatVisit, ABoatCostsAThousandGoldAndTenWood) {
  struct Case {
    int gold;
    bool bought;
  };
  for (const Case c : {Case{999, false}, Case{1000, true}}) {
    SCOPED_TRACE(c.gold);
    g().players[0].resources[6] = c.gold;
    g().players[0].resources[0] = 10;
    const int before = g().CountBoats();
    mapCell* yard = shipyardAt(0, 24, 24);
    c.bought ? buy() : answer();
    VisitShipyard(*manager, *visitor, yard, at(30, 30), true);
    EXPECT_EQ(g().CountBoats(), before + (c.bought ? 1 : 0));
    EXPECT_EQ(g().players[0].resources[6], c.bought ? 0 : c.gold);
    EXPECT_EQ(g().players[0].resources[0], c.bought ? 0 : 10);
    if (!c.bought) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, GeneralTextOrEmpty(330));
    }
  }
}

// A bought boat lies on the launch cell, the buyer's, of the kind the map
// draws (kind 0 has no pictures).
TEST_F(BoatVisit, ABoughtBoatLiesOnTheLaunchCellAsABoatTheMapDraws) {
  g().players[0].resources[6] = 1000;
  g().players[0].resources[0] = 10;
  buy();
  VisitShipyard(*manager, *visitor, shipyardAt(0, 24, 25), at(30, 30), true);
  EXPECT_EQ(screen.Pending(), 0u);
  const mapCell* launch = g().map.CellAt(24, 25, 0);
  ASSERT_EQ(launch->kind, kObjectBoat);
  ASSERT_LT(launch->value, g().boats.size());
  const boat& bought = g().boats[launch->value];
  EXPECT_EQ(bought.boatKind, 1);
  EXPECT_EQ(bought.owner, 0);
  EXPECT_EQ(bought.placement.x, 24);
  EXPECT_EQ(bought.placement.y, 25);
}

// With every boat record in use, a free launch cell is still taken without
// counting the boats; no boat can then be made and nothing is paid. A
// launch cell with another object on it is refused (text 52) only while
// the boats are all in use.
TEST_F(BoatVisit, AFullBoatTableBuildsNothingAndTakesNothing) {
  struct Case {
    const char* name;
    bool objectOnLaunchCell;
    int text;  // -1: no message
  };
  const Case cases[] = {{"free launch cell", false, -1}, {"an object on the launch cell", true, kTextLaunchTaken}};
  g().boats.assign(kMaxBoats, boat{});
  for (boat& each : g().boats) each.inUse = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    g().players[0].resources[6] = 5000;
    g().players[0].resources[0] = 20;
    if (c.objectOnLaunchCell) place(5, 0, 0, 24, 24);
    mapCell* yard = shipyardAt(0, 24, 24);
    c.text >= 0 ? answer() : buy();
    VisitShipyard(*manager, *visitor, yard, at(30, 30), true);
    EXPECT_EQ(g().CountBoats(), kMaxBoats);
    EXPECT_EQ(g().players[0].resources[6], 5000);
    EXPECT_EQ(g().players[0].resources[0], 20);
    if (c.text >= 0) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, GeneralTextOrEmpty(c.text));
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(screen.Pending(), 0u);
  }
}

}  // namespace
}  // namespace adventure_testing
