// The computer player's turn on the all-grass world: owner weights, the
// order of heroes, the search budget, time slices, boat flags and heroes
// walking to what they value through the map's own moves.
#include "game/ai/ai_least_rules.h"
#include "game/ai/ai_player.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

namespace {

using adventure_testing::HeroWalkWorld;

constexpr int kResourcePile = 79;

class ComputerTurn : public HeroWalkWorld {
 public:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    gAIPlayer = &ai;
    ConnectComputerPlayer();
    gPreferences.hideOtherMoves = 1;
    manager->PutCurrentHeroOnMap(false, false);
    selectPlayer(1);
  }
  void TearDown() override {
    DisconnectComputerPlayer();
    gAIPlayer = nullptr;
    HeroWalkWorld::TearDown();
  }
  // A map object of the kind, placed as a scenario places it.
  void placeObject(int x, int y, int kind, uint32_t value, int subtype) {
    const uint16_t shape = state_testing::addTemplate(g().map, state_testing::shapeTemplate({"V"}, kind, subtype));
    const int index = state_testing::addObject(g().map, shape, x, y, 0, value);
    ASSERT_TRUE(g().map.PlaceObject(index, true));
  }
  hero& computerHero(int id, int x, int y) {
    hero& h = placeHero(id, 1, x, y);
    h.roamCentreX = 255;
    h.roamRadius = -1;
    return h;
  }
  aiPlayer ai;
};

TEST(ComputerOwnerWeights, FollowTheDifficulty) {
  const struct {
    int difficulty;
    float computerOwned, humanOwned;
  } cases[] = {{0, 1.0f, -0.4f}, {1, 0.5f, 0.5f}, {2, 0.25f, 0.75f}, {3, 0.0f, 1.0f}, {4, -0.25f, 1.25f}};
  for (const auto& c : cases) {
    float computerOwned = 9, humanOwned = 9;
    AIOwnerWeights(c.difficulty, &computerOwned, &humanOwned);
    EXPECT_FLOAT_EQ(computerOwned, c.computerOwned) << c.difficulty;
    EXPECT_FLOAT_EQ(humanOwned, c.humanOwned) << c.difficulty;
  }
}

uint32_t gFakeTicks = 0;

TEST(ComputerTimeSlice, YieldsAfterFifteenMillisecondsAndByTheDeadline) {
  ShellClock clock;
  clock.ticks = [] { return gFakeTicks; };
  SetShellClock(clock);
  gFakeTicks = 1000;
  AiResetTimeSlice();
  const struct {
    uint32_t tick;
    bool yields;
  } steps[] = {{1000, false}, {1010, false}, {1016, true}, {1030, false}, {1031, false}, {1033, true}};
  for (const auto& step : steps) {
    gFakeTicks = step.tick;
    EXPECT_EQ(AiTimeSlice(false), step.yields) << step.tick;
  }
  // Within 15 ms of the last slice, but the 180 ms deadline has come.
  AiResetTimeSlice();
  const struct {
    uint32_t tick;
    bool yields;
  } deadline[] = {{5000, false}, {5170, true}, {5175, false}, {5180, true}, {5185, false}, {5360, true}};
  for (const auto& step : deadline) {
    gFakeTicks = step.tick;
    EXPECT_EQ(AiTimeSlice(false), step.yields) << step.tick;
  }
  SetShellClock(ShellClock{});
}

TEST_F(ComputerTurn, HeroesMoveWeakestFirstRoamersLastAndTiesKeepListOrder) {
  hero& strong = computerHero(1, 20, 20);
  hero& weak = computerHero(2, 22, 20);
  hero& tied = computerHero(3, 24, 20);
  hero& roamer = computerHero(4, 26, 20);
  for (int i = 0; i < 4; ++i) strong.primarySkills[i] = 5;
  for (hero* h : {&weak, &tied, &roamer}) {
    h->primarySkills[0] = -3;  // counts 0
    h->primarySkills[1] = 1;
    h->primarySkills[2] = 0;  // counts 1
    h->primarySkills[3] = 1;
  }
  roamer.primarySkills[0] = -10;
  roamer.roamCentreX = 26;
  roamer.roamCentreY = 20;
  roamer.roamRadius = 3;
  bool only = true;
  EXPECT_EQ(AIChooseNextHero(1, &only), 2);
  EXPECT_FALSE(only);
  weak.movementLeft = 0;
  EXPECT_EQ(AIChooseNextHero(1, &only), 3);
  tied.aiTurnDone = 1;
  EXPECT_EQ(AIChooseNextHero(1, &only), 1);
  strong.movementLeft = 0;
  EXPECT_EQ(AIChooseNextHero(1, &only), 4);
  EXPECT_TRUE(only);
  roamer.movementLeft = 0;
  EXPECT_EQ(AIChooseNextHero(1, &only), -1);
  EXPECT_FALSE(only);
}

TEST_F(ComputerTurn, SearchBudgetFromDestinationOnlyHeroAndRoamArea) {
  hero& h = computerHero(1, 20, 20);
  h.movementLeft = 1500;
  EXPECT_EQ(AIInitialSearchBudget(h, false).budget, 1000);
  h.destX = h.destY = 30;
  h.aiGoalCost = 600;
  EXPECT_EQ(AIInitialSearchBudget(h, false).budget, 2300);
  EXPECT_EQ(AIInitialSearchBudget(h, true).budget, 32000);
  h.aiGoalCost = 65535;
  h.movementLeft = 2000000000;  // a saved hero's wild value stays within the cap
  EXPECT_EQ(AIInitialSearchBudget(h, false).budget, 32000);
  h.roamCentreX = 22;
  h.roamCentreY = 20;
  h.roamRadius = 3;
  const aiSearchBudget roaming = AIInitialSearchBudget(h, true);
  EXPECT_EQ(roaming.cap, (2 + 3) * 200);
  EXPECT_EQ(roaming.budget, (2 + 3) * 200);
}

TEST_F(ComputerTurn, ObjectValuesOfTheLeastRules) {
  hero& h = computerHero(1, 20, 20);
  entrance(23, 20, kResourcePile, 0);
  EXPECT_EQ(AIEvaluateObjectAt(h, mapPoint::Pack(23, 20, 0)), kAIPickUpValue);
  *GetShroudCell(23, 20, 0) |= 0x100;
  EXPECT_EQ(AIEvaluateObjectAt(h, mapPoint::Pack(23, 20, 0)), kAILostFight);
  EXPECT_EQ(AIEvaluateObjectAt(h, mapPoint::Pack(25, 25, 0)), kAILostFight);
  EXPECT_EQ(AIEvaluateObjectAt(h, mapPoint::Pack(-1, 2, 0)), kAILostFight);
}

TEST_F(ComputerTurn, AHeroWalksToThePileAndPicksItUp) {
  hero& h = computerHero(1, 20, 20);
  placeObject(24, 20, kResourcePile, 15, 0);
  const int wood = g().players[1].resources[0];
  gAIPlayer->RunTurn(1);
  EXPECT_EQ(g().players[1].resources[0], wood + 15);
  EXPECT_EQ(cell(24, 20).kind, kObjectNone);
  EXPECT_LT(h.movementLeft, 1500);
  EXPECT_NE(at(h), std::make_pair(20, 20));
}

TEST_F(ComputerTurn, WithNothingValuedAHeroWalksAsFarAsItsDayAllows) {
  hero& h = computerHero(1, 20, 20);
  gAIPlayer->RunTurn(1);
  EXPECT_NE(at(h), std::make_pair(20, 20));
  EXPECT_TRUE(h.movementLeft == 0 || h.aiTurnDone);
}

TEST_F(ComputerTurn, ARadiusZeroHeroNeverMoves) {
  hero& h = computerHero(1, 20, 20);
  h.roamCentreX = 20;
  h.roamCentreY = 20;
  h.roamRadius = 0;
  placeObject(22, 20, kResourcePile, 15, 0);
  gAIPlayer->RunTurn(1);
  EXPECT_EQ(at(h), std::make_pair(20, 20));
  EXPECT_EQ(h.movementLeft, 0);
}

TEST_F(ComputerTurn, TheSameSeedPlaysTheSameTurn) {
  auto play = [&](std::vector<std::pair<int, int>>* out) {
    SeedRandom(77);
    for (int id : {1, 2}) {
      hero& h = g().heroes[id];
      if (h.placement.isPlaced) h.placement.RemoveFromMap();
    }
    hero& a = computerHero(1, 20, 20);
    hero& b = computerHero(2, 15, 25);
    a.movementLeft = b.movementLeft = 1500;
    gAIPlayer->RunTurn(1);
    out->push_back(at(a));
    out->push_back(at(b));
  };
  std::vector<std::pair<int, int>> first, second;
  play(&first);
  g().players[1].heroCount = 0;
  play(&second);
  EXPECT_EQ(first, second);
}

}  // namespace
