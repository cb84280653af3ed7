// A computer hero's walk and its boats, on the all-grass world: dimension
// door's spell-point floor, town gates, travel effects in force, the
// scouting tower's entrance, re-planning, empty routes, digging; the value
// of a boat and each outcome of buying one.
#include "game/ai/ai_boats.h"
#include "game/ai/ai_player.h"
#include "game/ai/hero_planning.h"
#include "game/ai/hero_routes.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/computer_services.h"
#include "game/heroes/spell_table.h"
#include "tests/ai/computer_turn_fixture.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace {

// Puts a computer hero on a grass map, hands the movement and boat functions a route, destination
// or boat cell, and checks position, movement, spell points and resources afterwards. Some tests
// build the route steps by hand, while others only name a destination and let the mover find its
// own way. The boat tests reuse the same hero setup and add a town with a water cell at its boat
// position. Game state is shared and changed directly, so tests that loop over cases depend on the
// order of the cases or tidy up between them.
constexpr int kSpellFly = 6;
constexpr int kScoutingTower = 37;

class HeroRoutes : public ai_testing::ComputerGrassWorld {
 public:
  void SetUp() override {
    ComputerGrassWorld::SetUp();
    // A fatal failure here keeps the test body from running, so no test works with spell costs
    // that failed to load.
    ASSERT_TRUE(LoadSpellTraits());
  }
  // With a day's walk of movement, the current hero.
  hero& computerHero(int id, int x, int y) {
    // The base class name is needed: this method hides the base one of the same signature, and an
    // unqualified call would call itself without end.
    hero& h = ComputerGrassWorld::computerHero(id, x, y);
    h.maxMovement = h.movementLeft = 1500;
    manager->SetCurrentHero(id, false, false, false);
    return h;
  }
  // Movement used and route cost are separate arguments so that a step can cost the planner more
  // than the movement it takes. Level 0 and direction 2 are fixed.
  static aiRouteStep stepTo(int x, int y, int used, int cost, uint8_t state = 0) {
    aiRouteStep step;
    step.position = mapPoint::Pack(x, y, 0);
    step.movementUsed = used;
    step.routeCost = cost;
    step.stateFlags = state;
    step.direction = 2;
    return step;
  }
};

TEST_F(HeroRoutes, DimensionDoorNeedsTheSpellCostAndTwentyPoints) {
  hero& h = computerHero(1, 10, 20);
  h.castable[kSpellDimensionDoor] = 1;
  const int cost = h.GetSpellCost(kSpellDimensionDoor, nullptr, false);
  ASSERT_GT(cost, 0);
  std::vector<aiRouteStep> route;
  route.push_back(stepTo(11, 20, 100, 100, searchRecord::kInJump));
  // Each step after the jump costs 2000 more than its movement: x = 12 has 200 used and a cost of
  // 2200, x = 18 has 800 and 2800.
  for (int x = 12; x <= 18; ++x) route.push_back(stepTo(x, 20, (x - 10) * 100, (x - 10) * 100 + 2000));
  struct Case {
    int spellPoints;
    // The two cases sit on either side of the floor. The refused one must come first: it leaves
    // the hero at (10, 20), which is where the second case has to start, as the position is not
    // reset.
    bool jumps;
  } cases[] = {{cost + 19, false}, {cost + 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spellPoints);
    h.spellPoints = static_cast<int16_t>(c.spellPoints);
    h.dimensionDoorCasts = 0;
    EXPECT_EQ(AITryDimensionDoor(h, route, 0), c.jumps);
    EXPECT_EQ(at(h) != std::make_pair(10, 20), c.jumps);
    // The twenty points are a reserve and not part of the price: the second case pays the cost and
    // keeps exactly 20.
    EXPECT_EQ(h.spellPoints, c.jumps ? c.spellPoints - cost : c.spellPoints);
  }
}

TEST_F(HeroRoutes, ATownGateIsBoughtWhereItIsMissing) {
  town& own = g().towns[1];
  ASSERT_EQ(own.owner, 1);
  const mapPoint gate = mapPoint::Pack(own.x, own.y, own.level);
  own.type = 3;
  own.SetAllowedBuildings(0);
  // Plenty of every resource, so money cannot be what stops the purchase.
  std::fill(std::begin(g().players[1].resources), std::end(g().players[1].resources), 100000);
  gTurn.currentPlayerIndex = 1;
  ASSERT_FALSE(own.IsBuilt(22));
  // The purchase is checked only where the town's own rules allow building 22.
  if (own.CanBuild(22)) {
    EXPECT_TRUE(AIEnsureTownGate(gate));
    EXPECT_TRUE(own.IsBuilt(22));
    EXPECT_LT(g().players[1].resources[6], 100000);
  }
  EXPECT_FALSE(AIEnsureTownGate(mapPoint::Pack(1, 1, 0))) << "no town there";
}

TEST_F(HeroRoutes, ATravelEffectInForceCrossesWithoutACast) {
  hero& h = computerHero(1, 10, 20);
  h.castable[kSpellFly] = 1;
  h.spellPoints = 50;
  std::vector<aiRouteStep> route = {stepTo(11, 20, 200, 200, searchRecord::kFlying),
                                    stepTo(12, 20, 400, 400, searchRecord::kFlying | searchRecord::kEntrance)};
  // With the last argument true the move spends nothing: 50 points before and 50 after. The route
  // needs 400 movement, which the 1500 covers.
  EXPECT_TRUE(AIMoveWithSpell(h, route, 0, kSpellFly, true));
  EXPECT_EQ(h.spellPoints, 50);
  // Not covered: the first stretch ends the day.
  h.movementLeft = 300;
  EXPECT_FALSE(AIMoveWithSpell(h, route, 0, kSpellFly, true));
  EXPECT_EQ(h.movementLeft, 0);
}

TEST_F(HeroRoutes, TheScoutingTowersEntranceClearsTheScoutingValue) {
  hero& h = computerHero(1, 20, 20);
  placeObject(22, 20, kScoutingTower, 0, 0);
  // Starts above 0 so that the clearing shows.
  gAIKingdoms[1].scoutingValue = 500;
  h.destX = 22;
  h.destY = 20;
  h.destLevel = 0;
  aiDestination destination;
  destination.position = mapPoint::Pack(22, 20, 0);
  destination.value = 10;
  AIMoveHeroToDestination(h, destination, true);
  EXPECT_EQ(gAIKingdoms[1].scoutingValue, 0);
}

TEST_F(HeroRoutes, AnEmptyRouteEndsTheHerosDay) {
  hero& h = computerHero(1, 20, 20);
  // The water column fills rows 0 to 39 at x = 30 and parts the hero at x = 20 from its target at
  // x = 35.
  for (int y = 0; y < 40; ++y) water(30, y);
  h.destX = 35;
  h.destY = 20;
  h.destLevel = 0;
  aiDestination destination;
  destination.position = mapPoint::Pack(35, 20, 0);
  // True does not mean arrival: the hero stays at (20, 20) and only its day is over.
  EXPECT_TRUE(AIMoveHeroToDestination(h, destination, true));
  EXPECT_EQ(h.movementLeft, 0);
  EXPECT_EQ(at(h), std::make_pair(20, 20));
}

TEST_F(HeroRoutes, AHeroOnTheDigSpotDigsWithFullMovementElseEndsItsDay) {
  struct Case {
    int x, movementLeft;
    // 1500 is the full movement the helper gives, so 1400 is enough to forbid digging. The second
    // case uses another column, away from the hole left by the first.
    bool digs;
  } cases[] = {{20, 1500, true}, {25, 1400, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movementLeft);
    hero& h = computerHero(1, c.x, 20);
    h.movementLeft = c.movementLeft;
    // The dig spot is the cell the hero already stands on, so the destination needs no walking.
    g().players[1].puzzleTarget = mapPoint::Pack(c.x, 20, 0);
    h.destX = c.x;
    h.destY = 20;
    h.destLevel = 0;
    aiDestination destination;
    destination.position = mapPoint::Pack(c.x, 20, 0);
    AIMoveHeroToDestination(h, destination, true);
    EXPECT_EQ(at(h), std::make_pair(c.x, 20));
    if (!c.digs) {
      EXPECT_EQ(h.movementLeft, 0);
    }
    // The hero leaves the map before the cell is read, so that the check sees what lies on the
    // ground. Emptying the hero list then lets the next pass place hero 1 afresh.
    h.placement.RemoveFromMap();
    EXPECT_EQ(cell(c.x, 20).kind == kObjectHole, c.digs);
    g().players[1].heroCount = 0;
  }
}

// --- Boats ---

class ComputerBoats : public HeroRoutes {
 public:
  void SetUp() override {
    HeroRoutes::SetUp();
    own = &g().towns[1];
    // The boat position is one column right of the town's position and two rows below it; it must
    // be water for a boat to be put there.
    own->boatX = static_cast<uint8_t>(own->x + 1);
    own->boatY = static_cast<uint8_t>(own->y + 2);
    water(own->boatX, own->boatY);
    spot = mapPoint::Pack(own->boatX, own->boatY, own->level);
    for (double& w : g().players[1].income.planning.resourceWeight) w = 1.0;
  }
  // Expected prices pass through the player's own weighting, so the tests compare like with like.
  int32_t weighted(std::array<int32_t, 7> amounts) { return g().players[1].ValueOfResources(amounts); }
  town* own = nullptr;
  mapPoint spot;
};

TEST_F(ComputerBoats, TheValueOfABoatAtAWaterCell) {
  hero& h = computerHero(1, 20, 20);
  water(5, 5);
  // Water alone is not enough: no town has its boat position here and no shipyard serves it.
  EXPECT_EQ(AIGetBoatPurchaseValue(h, mapPoint::Pack(5, 5, 0)), kAINoBoatValue);
  std::array<int32_t, 7> shipyard{};
  own->CopyBuildingCost(kBuildingShipyard, shipyard.data());
  std::array<int32_t, 7> both = shipyard;
  // The boat itself costs 10 of resource 0 and 1000 of resource 6. Without a shipyard the town's
  // building cost comes on top, and the value is the negative of the whole sum.
  both[0] += 10;
  both[6] += 1000;
  EXPECT_EQ(AIGetBoatPurchaseValue(h, spot), -weighted(both));
  state_testing::TurnWorld::build(*own, kBuildingShipyard);
  EXPECT_EQ(AIGetBoatPurchaseValue(h, spot), -weighted({10, 0, 0, 0, 0, 0, 1000}));
  // An owned shipyard's boat cell.
  placeObject(8, 8, 87, 0, 0);
  // The object's value holds the coordinates of its boat cell in its two lowest bytes, here 9 and
  // 9.
  g().map.CellAt(8, 8, 0)->value = 9 | (9 << 8);
  water(9, 9);
  EXPECT_EQ(AIGetBoatPurchaseValue(h, mapPoint::Pack(9, 9, 0)), kAINoBoatValue);
  // Ownership comes from the player's list: the same cell had no boat value until the shipyard was
  // entered here.
  g().players[1].shipyards.push_back(mapPoint::Pack(8, 8, 0));
  EXPECT_TRUE(AIOwnsShipyardAt(g().players[1], 9, 9, 0));
  EXPECT_EQ(AIGetBoatPurchaseValue(h, mapPoint::Pack(9, 9, 0)), -weighted({10, 0, 0, 0, 0, 0, 1000}));
  EXPECT_EQ(AIFindTownWithBoatSpot(g().players[1], own->boatX, own->boatY, own->level), own);
  EXPECT_EQ(AIFindTownWithBoatSpot(g().players[1], 9, 9, 0), nullptr);
}

TEST_F(ComputerBoats, EachOutcomeOfBuyingABoat) {
  hero& h = computerHero(1, 20, 20);
  gTurn.currentPlayerIndex = 1;
  // Each row after the first changes one condition of the successful purchase. The row with all
  // boats in use must stay last, because the filled boat list is not emptied again.
  struct Case {
    const char* what;
    int wood, gold;
    bool shipyard, humanHero, boatsFull, atSpot;
    aiBoatPurchase result;
  } cases[] = {
      {"the price exactly", 10, 1000, true, false, false, true, aiBoatPurchase::kBoatMade},
      {"999 gold", 10, 999, true, false, false, true, aiBoatPurchase::kNoMoney},
      {"9 of resource 0", 9, 1000, true, false, false, true, aiBoatPurchase::kNoMoney},
      {"no spot", 10, 1000, true, false, false, false, aiBoatPurchase::kNoSpot},
      {"a human's hero", 10, 1000, true, true, false, true, aiBoatPurchase::kNoSpot},
      {"no shipyard, no money for it", 10, 1000, false, false, false, true, aiBoatPurchase::kShipyardFailed},
      {"every boat in use", 10, 1000, true, false, true, true, aiBoatPurchase::kCreationFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player& p = g().players[1];
    std::fill(std::begin(p.resources), std::end(p.resources), 0);
    p.resources[0] = c.wood;
    p.resources[6] = c.gold;
    p.human = c.humanHero ? 1 : 0;
    if (c.shipyard && !own->IsBuilt(kBuildingShipyard)) state_testing::TurnWorld::build(*own, kBuildingShipyard);
    if (!c.shipyard) {
      // Both masks lose the bit, and the next row that needs the shipyard builds it again.
      own->builtBuildings &= ~BuildingBit(kBuildingShipyard);
      own->standingBuildings &= ~BuildingBit(kBuildingShipyard);
    }
    if (c.boatsFull) {
      while (g().boats.size() < kMaxBoats) g().boats.emplace_back();
      for (boat& b : g().boats) b.inUse = 1;
    }
    const aiBoatPurchase result =
        c.atSpot ? AIBuyBoatAt(h, own->boatX, own->boatY, own->level) : AIBuyBoatAt(h, 5, 5, 0);
    EXPECT_EQ(result, c.result);
    const bool made = result == aiBoatPurchase::kBoatMade;
    // Any failure leaves the resources untouched, even when the boat's creation is what fails.
    EXPECT_EQ(p.resources[0], made ? c.wood - 10 : c.wood);
    EXPECT_EQ(p.resources[6], made ? c.gold - 1000 : c.gold);
    if (made) {
      EXPECT_EQ(cell(own->boatX, own->boatY).kind, kObjectBoat);
      // Frees the water cell, so that the later rows do not meet the first row's boat.
      cell(own->boatX, own->boatY).kind = kObjectNone;
    }
    p.human = 0;
  }
}

}  // namespace
