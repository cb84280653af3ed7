// The computer player's turn on the all-grass world: owner weights, the
// order of heroes, the search budget, time slices, boat flags and heroes
// walking to what they value through the map's own moves.
#include "game/ai/computer_services.h"
#include "game/ai/ai_player.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/hero_planning.h"
#include "game/ai/hero_visits.h"
#include "game/ai/object_values.h"
#include "game/adventure/visit_dispatch.h"
#include "game/state/computer_player.h"
#include "game/ai/hero_values.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "tests/ai/computer_turn_fixture.h"
#include "game/heroes/creature_table.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr int kResourcePile = 79;

using ComputerTurn = ai_testing::ComputerGrassWorld;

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

// Where nothing is valued the day's walk never ends beside a monster whose
// fight the computer would not take: the monster would fall on the hero.
TEST_F(ComputerTurn, WithNothingValuedAHeroKeepsClearOfAMonstersGuard) {
  constexpr int kMonster = 54;
  hero& h = computerHero(1, 20, 20);
  h.movementLeft = 1500;
  const aiDestination open = AIFindHeroDestination(h, kAIStartSearchCost, true, false);
  ASSERT_TRUE(open.found());
  ASSERT_EQ(open.value, 1);
  EXPECT_TRUE(open.besideHero) << "no target kept";
  // A monster just beyond that cell, seen from the hero.
  const int dx = open.position.x() > 20 ? 1 : open.position.x() < 20 ? -1 : 0;
  const int dy = open.position.y() > 20 ? 1 : open.position.y() < 20 ? -1 : 0;
  placeObject(open.position.x() + dx, open.position.y() + dy, kMonster, 40, 12);
  g().MarkMonsterGuardedCells();
  ASSERT_NE(GetShroudBits(open.position.x(), open.position.y(), 0) & 0x100, 0);
  const aiDestination guarded = AIFindHeroDestination(h, kAIStartSearchCost, true, false);
  ASSERT_TRUE(guarded.found());
  EXPECT_EQ(guarded.value, 1);
  EXPECT_EQ(GetShroudBits(guarded.position.x(), guarded.position.y(), 0) & 0x100, 0)
      << guarded.position.x() << "," << guarded.position.y();
  // The day's walk ends there, with no battle.
  gAIPlayer->RunTurn(1);
  EXPECT_EQ(h.owner, 1);
  EXPECT_EQ(GetShroudBits(h.placement.x, h.placement.y, 0) & 0x100, 0);
  EXPECT_NE(at(h), std::make_pair(20, 20));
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

// A stand-in for the path finder's answers: every search is cut short by
// its cost limit and finds nothing. It notes the budgets it was given.
std::vector<int> gCutShortBudgets;
aiDestination cutShortSearch(hero&, int budget, bool, bool) {
  gCutShortBudgets.push_back(budget);
  gPathFinder->limitReached = true;
  return {};
}

class CutShortSearches : public ComputerTurn {
 public:
  void SetUp() override {
    ComputerTurn::SetUp();
    gCutShortBudgets.clear();
    AISetDestinationSearch(cutShortSearch);
  }
  void TearDown() override {
    AISetDestinationSearch(nullptr);
    ComputerTurn::TearDown();
  }
};

TEST_F(CutShortSearches, DoubleTheBudgetAtMostFiveTimesWithinTheCaps) {
  struct Case {
    const char* what;
    bool onlyHero;
    int goalCost;  // -1: no destination
    int roamRadius;  // -1: no roam area; the centre lies 2 columns away
    std::vector<int> budgets;
  } cases[] = {
      {"no destination", false, -1, -1, {1000, 2000, 4000, 8000, 16000}},
      {"a destination", false, 600, -1, {2300, 4600, 9200, 18400, 32000}},
      {"a far destination", false, 65535, -1, {32000}},
      {"the only hero", true, -1, -1, {32000}},
      {"a small roam area", false, -1, 3, {1000}},
      {"a roam area", false, -1, 13, {1000, 2000, 3000}},
      {"the only hero in a roam area", true, 600, 13, {3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCutShortBudgets.clear();
    hero& h = computerHero(1, 20, 20);
    h.movementLeft = 1500;
    h.aiTurnDone = 0;
    if (c.goalCost >= 0) {
      h.destX = h.destY = 30;
      h.aiGoalCost = static_cast<uint16_t>(c.goalCost);
    }
    if (c.roamRadius >= 0) {
      h.roamCentreX = 22;
      h.roamCentreY = 20;
      h.roamRadius = static_cast<int8_t>(c.roamRadius);
    }
    bool unexplored = false;
    AIMoveHeroToBestTarget(h, c.onlyHero, unexplored);
    EXPECT_EQ(gCutShortBudgets, c.budgets);
    EXPECT_LE(gCutShortBudgets.size(), 5u);
    EXPECT_EQ(h.destX, -1);
    EXPECT_EQ(h.destY, -1);
    EXPECT_TRUE(h.aiTurnDone);
    EXPECT_EQ(at(h), std::make_pair(20, 20));
    h.placement.RemoveFromMap();
    g().players[1].heroCount = 0;
  }
}

TEST_F(CutShortSearches, ASearchThatWasNotCutShortIsNotRepeated) {
  hero& h = computerHero(1, 20, 20);
  AISetDestinationSearch([](hero&, int budget, bool, bool) {
    gCutShortBudgets.push_back(budget);
    gPathFinder->limitReached = false;
    return aiDestination{};
  });
  bool unexplored = false;
  AIMoveHeroToBestTarget(h, false, unexplored);
  EXPECT_EQ(gCutShortBudgets, std::vector<int>{1000});
}

// Cut short each time: a target found ends the searches at once; the free
// cell beside the hero, which the choice falls back on when it keeps no
// target, is no target, so the budget doubles as for nothing found; the
// hero is still sent there at the end.
TEST_F(CutShortSearches, OnlyTheCellBesideTheHeroDoublesTheBudgetAsNothingFound) {
  static bool fallback = false;
  AISetDestinationSearch([](hero& h, int budget, bool, bool) {
    gCutShortBudgets.push_back(budget);
    gPathFinder->limitReached = true;
    aiDestination found;
    found.position = mapPoint::Pack(h.placement.x + 1, h.placement.y, 0);
    found.value = fallback ? 1 : 500;
    found.cost = 100;
    found.besideHero = fallback;
    return found;
  });
  struct Case {
    const char* what;
    bool besideHero;
    std::vector<int> budgets;
  } cases[] = {
      {"a target", false, {1000}},
      {"only the cell beside the hero", true, {1000, 2000, 4000, 8000, 16000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gCutShortBudgets.clear();
    fallback = c.besideHero;
    hero& h = computerHero(1, 20, 20);
    h.movementLeft = 1500;
    bool unexplored = false;
    AIMoveHeroToBestTarget(h, false, unexplored);
    EXPECT_EQ(gCutShortBudgets, c.budgets);
    EXPECT_EQ(std::make_pair(h.destX, h.destY), std::make_pair(21, 20));
    EXPECT_FALSE(h.aiTurnDone);
    h.placement.RemoveFromMap();
    g().players[1].heroCount = 0;
  }
}

TEST_F(CutShortSearches, APlayerWithNoHeroesAndNoTownsOnlyRunsTheKingdomStepsAndTheEndHook) {
  town& own = g().towns[1];
  ASSERT_EQ(own.owner, 1);
  own.owner = -1;
  g().players[1].townCount = 0;
  ASSERT_EQ(g().players[1].heroCount, 0);
  const player before = g().players[1];
  gAIPlayer->RunTurn(1);
  EXPECT_TRUE(gCutShortBudgets.empty());
  EXPECT_TRUE(std::equal(std::begin(before.resources), std::end(before.resources), g().players[1].resources));
  EXPECT_EQ(g().players[1].townCount, 0);
}

TEST_F(ComputerTurn, AGarrisonHeroComesOutOnlyWithAtMostSevenHeroesAndNoVisitor) {
  town& own = g().towns[1];
  ASSERT_EQ(own.owner, 1);
  hero& guard = computerHero(5, own.x, own.y);
  guard.army.Clear();
  guard.army.Add(0, 5, -1);
  own.visitingHero = static_cast<int8_t>(guard.id);
  ASSERT_TRUE(g().players[1].MoveHeroToGarrison(own));
  ASSERT_EQ(own.garrisonHero, guard.id);
  guard.movementLeft = 1500;
  struct Case {
    const char* what;
    int otherHeroes;  // on the map, without movement (the garrison hero is off the list)
    bool visitor;
    bool comesOut;
  } cases[] = {
      {"alone", 0, false, true},
      {"beside seven others", 7, false, true},
      {"beside eight others", 8, false, false},
      {"with a visitor", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> others;
    for (int i = 0; i < c.otherHeroes; ++i) {
      hero& other = computerHero(20 + i, 25 + i, 30);
      other.movementLeft = 0;
      others.push_back(other.id);
    }
    if (c.visitor) {
      hero& visitor = computerHero(40, 30, 35);
      visitor.movementLeft = 0;
      own.visitingHero = static_cast<int8_t>(visitor.id);
      others.push_back(visitor.id);
    }
    bool only = true;
    const int chosen = AIChooseNextHero(1, &only);
    EXPECT_EQ(chosen, c.comesOut ? guard.id : -1);
    EXPECT_FALSE(only);
    if (c.comesOut) {
      EXPECT_EQ(own.visitingHero, guard.id);
      EXPECT_EQ(own.garrisonHero, -1);
      own.visitingHero = static_cast<int8_t>(guard.id);
      ASSERT_TRUE(g().players[1].MoveHeroToGarrison(own));
    }
    own.visitingHero = -1;
    for (int id : others) {
      g().heroes[id].placement.RemoveFromMap();
      g().players[1].RemoveHero(id);
    }
  }
}

TEST_F(ComputerTurn, OnDaySevenAHeroInATownStaysForNothingAboveSeventyFour) {
  town& own = g().towns[1];
  struct Case {
    const char* what;
    int day;
    bool pile;
    bool stays;
  } cases[] = {
      {"day 7, nothing valued", 7, false, true},
      {"day 6, nothing valued", 6, false, false},
      {"day 7, a pile in reach", 7, true, false},
  };
  const std::pair<int, int> gate{own.x, own.y};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g().day = static_cast<int16_t>(c.day);
    hero& h = computerHero(1, own.x, own.y);
    ASSERT_EQ(g().FindTownAt(h.placement.x, h.placement.y, 0), 1);
    if (c.pile) placeObject(own.x + 4, own.y + 2, kResourcePile, 15, 0);
    gAIPlayer->RunTurn(1);
    EXPECT_EQ(at(h) == gate, c.stays);
    EXPECT_EQ(h.movementLeft == 1500, c.stays);
    if (c.stays) {
      EXPECT_TRUE(h.aiTurnDone);
    }
    if (h.placement.isPlaced) h.placement.RemoveFromMap();
    g().players[1].heroCount = 0;
  }
}

TEST_F(ComputerTurn, BoatCellsAreFlaggedWithTenWoodAndAThousandGoldAndClearedAfterTheMove) {
  town& own = g().towns[1];
  own.boatX = static_cast<uint8_t>(own.x + 1);
  own.boatY = static_cast<uint8_t>(own.y + 2);
  water(own.boatX, own.boatY);
  state_testing::TurnWorld::build(own, kBuildingShipyard);
  mapCell& boatCell = cell(own.boatX, own.boatY);
  struct Case {
    int wood, gold;
    bool flagged;
  } cases[] = {{10, 1000, true}, {9, 1000, false}, {10, 999, false}, {50, 5000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wood << " wood, " << c.gold << " gold");
    g().players[1].resources[0] = c.wood;
    g().players[1].resources[6] = c.gold;
    AIFlagBuyableBoats(1);
    EXPECT_EQ(boatCell.HasFlag(kCellBoatSpot), c.flagged);
    AIClearBoatFlags(1);
    EXPECT_FALSE(boatCell.HasFlag(kCellBoatSpot));
  }
  // During a hero's move the flag is there for the search, and gone after.
  static mapCell* watched = nullptr;
  static std::vector<bool> seen;
  watched = &boatCell;
  seen.clear();
  AISetDestinationSearch([](hero&, int, bool, bool) {
    seen.push_back(watched->HasFlag(kCellBoatSpot));
    return aiDestination{};
  });
  computerHero(1, 20, 20);
  gAIPlayer->RunTurn(1);
  AISetDestinationSearch(nullptr);
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_FALSE(boatCell.HasFlag(kCellBoatSpot));
}

TEST_F(ComputerTurn, ArmyLossKeepsSevenTenthsOfStacksOfTwoOrMoreAndIsWorthTheHitPointsGivenUp) {
  gCreatureTraits[0].hitPoints = 4;
  gCreatureTraits[1].hitPoints = 100;
  gCreatureTraits[2].hitPoints = 6;
  hero& h = computerHero(1, 20, 20);
  armyGroup army;
  army.Add(0, 10, 0);  // keeps 7
  army.Add(1, 1, 1);   // a single creature stays
  army.Add(2, 3, 2);   // keeps 2
  armyGroup asked = army, direct = army;
  EXPECT_EQ(ComputerPlayer().ArmyLossValue(h, asked), AIArmyLossValue(h, direct)) << "the objects' answer";
  const int value = AIArmyLossValue(h, army);
  EXPECT_EQ(army.count[0], 7);
  EXPECT_EQ(army.count[1], 1);
  EXPECT_EQ(army.count[2], 2);
  EXPECT_EQ(value, static_cast<int>(h.GetExperienceFactor() * (3 * 4 + 1 * 6)));
  EXPECT_EQ(value, 18);  // no learning skill: a factor of 1
}

// On the easiest level a computer hero looks where enemies reach only when
// a human plays on the computer's team.
TEST_F(ComputerTurn, TheEasiestLevelWeighsEnemyReachOnlyBesideAHumanAlly) {
  g().setup.difficulty = 0;
  hero& h = computerHero(1, 20, 20);
  h.army.Clear();
  h.army.Add(0, 1, -1);
  // A third colour's hero that would win, its day's walk around the hero.
  g().eliminated[2] = 0;
  hero& enemy = placeHero(2, 2, 14, 20);
  enemy.maxMovement = 1500;
  enemy.army.Clear();
  for (int slot = 0; slot < 7; ++slot) enemy.army.Add(40 + slot, 200, -1);
  ASSERT_LT(AIEvaluateFight(h, &enemy, &enemy.army, nullptr, nullptr), kAINeverTaken);
  std::vector<int32_t> danger(static_cast<size_t>(g().map.size) * g().map.size * g().map.LevelCount());
  const struct {
    int8_t computerTeam;
    bool weighed;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    g().header.teams[0] = 0;
    g().header.teams[1] = c.computerTeam;
    g().header.teams[2] = 2;
    std::fill(danger.begin(), danger.end(), 0);
    // The danger map is drawn as the hero becomes the current hero.
    manager->SetCurrentHero(walker->id, false, false, false);
    h.movementLeft = 100;
    bool unexplored = false;
    AIPlayHero(h, danger.data(), false, unexplored);
    const bool marked = std::any_of(danger.begin(), danger.end(), [](int32_t d) { return d != 0; });
    EXPECT_EQ(marked, c.weighed) << "computer team " << int{c.computerTeam};
  }
}

// An object whose visit gives nothing (a lying artifact of condition kind
// 7, which nobody can take) is worth nothing, so the hero spends no day
// walking there and the object stays.
TEST_F(ComputerTurn, AnObjectNobodyCanTakeIsNotWalkedTo) {
  constexpr int kArtifact = 5;
  constexpr uint32_t kNobodyTakesIt = 7;
  hero& h = computerHero(1, 20, 20);
  placeObject(24, 20, kArtifact, kNobodyTakesIt, 0);
  const mapPoint artifact = mapPoint::Pack(24, 20, 0);
  EXPECT_EQ(AIEvaluateObjectAt(h, artifact), 0);
  EXPECT_EQ(AIEvaluateObjectAt(*walker, artifact), 0);
  gAIPlayer->RunTurn(1);
  EXPECT_EQ(cell(24, 20).kind, kArtifact);
  EXPECT_NE(at(h), std::make_pair(24, 20));
}

// Where a computer hero may buy a primary skill it names power (2) or
// knowledge (3) by their values to the hero, whatever the skills it has:
// with both values 0, power, as the interface's own answer does. At the
// object itself the computer's valuation sees no worth in either and keeps
// the gold.
TEST_F(ComputerTurn, TheComputerNamesPowerWhereItMayBuyAPrimarySkill) {
  hero& h = computerHero(1, 20, 20);
  computerPlayer interfaceAlone;
  for (int knowledge : {0, 1, 5, 40}) {
    SCOPED_TRACE(knowledge);
    h.primarySkills[2] = 1;
    h.primarySkills[3] = static_cast<int8_t>(knowledge);
    EXPECT_EQ(ComputerPlayer().ChoosePrimarySkill(&h), 2);
    EXPECT_EQ(AIChoosePrimarySkill(h), 2);
    EXPECT_EQ(interfaceAlone.ChoosePrimarySkill(&h), 2);
  }
  EXPECT_EQ(ComputerPlayer().ChoosePrimarySkill(nullptr), 2) << "no hero, still an answer";

  constexpr int kBuySkill = 47;
  placeObject(21, 20, kBuySkill, 0, 0);
  g().players[1].resources[6] = 1500;
  const int8_t power = h.primarySkills[2], knowledge = h.primarySkills[3];
  VisitObject(*manager, h, g().map.CellAt(21, 20, 0), mapPoint::Pack(21, 20, 0), false);
  EXPECT_EQ(g().players[1].resources[6], 1500);
  EXPECT_EQ(h.primarySkills[2], power);
  EXPECT_EQ(h.primarySkills[3], knowledge);
  EXPECT_EQ(h.visitedMasks[8], 0u) << "not bought, so not used";
}

}  // namespace
