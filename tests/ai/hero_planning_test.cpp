// Where a computer hero goes, on the all-grass world: the targets it
// lists, their scores and draws, the danger of enemy heroes, rivals of its
// own side, the dig spot, and a tavern hero's worth at a town.
#include "game/ai/ai_player.h"
#include "game/ai/ai_towns.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/hero_planning.h"
#include "game/ai/computer_services.h"
#include "game/ai/object_values.h"
#include "game/heroes/hero_levels.h"
#include "game/shell/random.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/timing.h"
#include "game/town/market_rates.h"
#include "zanthe/byte_io.h"
#include "tests/ai/computer_turn_fixture.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kResourcePile = 79;
constexpr int kGold = 6;

class HeroPlanning : public ai_testing::ComputerGrassWorld {
 public:
  void SetUp() override {
    ComputerGrassWorld::SetUp();
    gGame->header.victory.kind = 255;
    // The kingdom's weights as its planning leaves them when it lacks
    // nothing: each resource at its market value, so a pile is worth
    // something to the computer's heroes.
    for (int r = 0; r < kResourceCount; ++r) {
      g().players[1].income.planning.resourceWeight[r] = GetResourceValue(r);
    }
  }
  // With a day's walk of movement.
  hero& computerHero(int id, int x, int y) {
    hero& h = ComputerGrassWorld::computerHero(id, x, y);
    h.maxMovement = h.movementLeft = 1500;
    return h;
  }
  std::vector<aiTargetEntry> targetsOf(hero& h, int budget = 3000) {
    std::vector<aiTargetEntry> targets;
    AIListHeroTargets(h, targets, budget, false, true, false);
    return targets;
  }
  static const aiTargetEntry* find(const std::vector<aiTargetEntry>& targets, int x, int y) {
    for (const aiTargetEntry& each : targets) {
      if (each.position.x() == x && each.position.y() == y) return &each;
    }
    return nullptr;
  }
  // The next draw of the generator, the sequence left where it was.
  static int peekDraw(uint32_t seed, int draws) {
    SeedRandom(seed);
    int value = 0;
    for (int i = 0; i < draws; ++i) value = RandomInRange(1, 25);
    SeedRandom(seed);
    return value;
  }
};

TEST_F(HeroPlanning, AHeroInItsTownThreatenedByTwoEnemyHeroesGetsNoTargetsAndStays) {
  town& own = g().towns[1];
  ASSERT_EQ(own.owner, 1);
  hero& h = computerHero(1, own.x, own.y);
  placeObject(own.x + 3, own.y + 2, kResourcePile, 15, 0);
  struct Case {
    int threats;
    bool stays;
  } cases[] = {{0, false}, {2, true}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threats);
    AIThreatCounter(own) = static_cast<uint8_t>(c.threats);
    EXPECT_EQ(targetsOf(h).empty(), c.stays);
    EXPECT_EQ(AIFindHeroDestination(h, 3000, true, false).found(), !c.stays);
  }
  AIThreatCounter(own) = 2;
  bool unexplored = false;
  AIMoveHeroToBestTarget(h, false, unexplored);
  EXPECT_EQ(at(h), std::make_pair(static_cast<int>(own.x), static_cast<int>(own.y)));
  EXPECT_TRUE(h.aiTurnDone);
}

TEST_F(HeroPlanning, NormalisedScoresAndTheUnseenTenth) {
  struct Case {
    int32_t score, cost;
    bool seen;
    int32_t expected;
  } cases[] = {
      {1000, 50, true, 1000},    {1000, 50, false, 100},   {1000, 400, true, 250},
      {1000, 400, false, 25},    {5, 400, false, 1},       {0, 400, true, 0},
      {-300, 400, false, -300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AINormalisedScore(c.score, c.cost, c.seen), c.expected) << c.score << " " << c.cost << " " << c.seen;
  }
  // Through the choice: at equal raw value the unseen one loses.
  hero& h = computerHero(1, 20, 20);
  placeObject(23, 20, kResourcePile, 15, 0);
  placeObject(17, 20, kResourcePile, 15, 0);
  *GetShroudCell(17, 20, 0) &= ~0x02;
  const aiDestination chosen = AIFindHeroDestination(h, 3000, true, false);
  EXPECT_EQ(chosen.position.x(), 23);
}

TEST_F(HeroPlanning, TheCurrentDestinationScoresHalfAgainPlusTwentyWithoutADraw) {
  hero& h = computerHero(1, 20, 20);
  aiTargetEntry target;
  target.position = mapPoint::Pack(24, 20, 0);
  target.routeValue = 0;
  std::vector<int32_t> attraction(static_cast<size_t>(gMapWidth) * gMapHeight * g().map.LevelCount(), 0);
  attraction[24 + static_cast<size_t>(gMapWidth) * 20] = 1001;
  h.destX = 24;
  h.destY = 20;
  h.destLevel = 0;
  h.aiGoalKind = 1;
  const int next = peekDraw(5, 1);
  bool final = false;
  EXPECT_EQ(AIScoreTarget(h, target, attraction.data(), &final), 1501 + 20);
  EXPECT_TRUE(final);
  EXPECT_EQ(RandomInRange(1, 25), next) << "no draw";
}

TEST_F(HeroPlanning, OtherPositiveScoresVaryFrom76To100PercentWithOneDrawEach) {
  hero& h = computerHero(1, 20, 20);
  std::vector<int32_t> attraction(static_cast<size_t>(gMapWidth) * gMapHeight * g().map.LevelCount(), 0);
  aiTargetEntry positive, negative;
  positive.position = mapPoint::Pack(24, 20, 0);
  negative.position = mapPoint::Pack(25, 20, 0);
  attraction[24 + static_cast<size_t>(gMapWidth) * 20] = 1000;
  negative.danger = -50;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    const int first = peekDraw(seed, 1);
    const int second = peekDraw(seed, 2);
    bool final = false;
    EXPECT_EQ(AIScoreTarget(h, negative, attraction.data(), &final), -50);
    const int32_t score = AIScoreTarget(h, positive, attraction.data(), &final);
    EXPECT_EQ(score, 1000 * (first + 75) / 100);
    EXPECT_GE(score, 760);
    EXPECT_LE(score, 1000);
    EXPECT_FALSE(final);
    EXPECT_EQ(RandomInRange(1, 25), second) << "one draw for the positive score only";
  }
  // A tiny score stays at least 1.
  attraction[24 + static_cast<size_t>(gMapWidth) * 20] = 1;
  SeedRandom(9);
  EXPECT_EQ(AIScoreTarget(h, positive, attraction.data(), nullptr), 1);
}

TEST_F(HeroPlanning, AnEnemyHeroThatWouldWinMarksItsReachAsALostFight) {
  hero& h = computerHero(1, 20, 20);
  h.army.Clear();
  h.army.Add(0, 1, -1);
  // The person's own hero stays out of the way.
  walker->placement.RemoveFromMap();
  g().players[0].RemoveHero(walker->id);
  hero& enemy = placeHero(3, 0, 10, 20);
  enemy.maxMovement = 1500;
  enemy.army.Clear();
  for (int slot = 0; slot < 7; ++slot) enemy.army.Add(40 + slot, 200, -1);
  ASSERT_LT(AIEvaluateFight(h, &enemy, &enemy.army, nullptr, nullptr), kAINeverTaken);
  std::vector<int32_t> danger(static_cast<size_t>(gMapWidth) * gMapHeight * g().map.LevelCount(), 0);
  AIMarkEnemyReach(h, danger.data());
  auto at = [&](int x, int y) { return danger[x + static_cast<size_t>(gMapWidth) * y]; };
  EXPECT_EQ(at(11, 20), kAIDangerLostFight);
  EXPECT_EQ(at(14, 22), kAIDangerLostFight);
  EXPECT_EQ(at(39, 0), 0) << "beyond its day's reach";
  // An enemy out of the game marks nothing.
  std::fill(danger.begin(), danger.end(), 0);
  g().eliminated[0] = 1;
  AIMarkEnemyReach(h, danger.data());
  EXPECT_TRUE(std::all_of(danger.begin(), danger.end(), [](int32_t v) { return v == 0; }));
  g().eliminated[0] = 0;
}

// Two heroes of one side and an object between them, nearer the second:
// each object the first hero there takes (a pile, a mine, a monster, a
// bank) is left to the nearer hero; one any number of heroes visit (a
// guarded site of the other kind, a fountain) stays on both lists.
struct sharedObject {
  const char* name;
  int kind;
  uint32_t (*record)();  // makes the object's record; its data word
  bool exclusive;
};

uint32_t pileOfFifteen() { return 15; }
uint32_t ironMine() {
  mine place;
  place.resource = 0;
  place.x = 25, place.y = 20;
  gGame->mines.push_back(place);
  return static_cast<uint32_t>(gGame->mines.size() - 1);
}
uint32_t oneMonster() { return 1; }
uint32_t weaklyGuardedBank() {
  creatureBank site;
  site.guards.Add(0, 1, -1);
  site.resources[kGold] = 2000;
  gGame->creatureBanks.push_back(site);
  return static_cast<uint32_t>(gGame->creatureBanks.size() - 1) << 13;
}
uint32_t noRecord() { return 0; }

class ExclusiveTargets : public HeroPlanning, public ::testing::WithParamInterface<sharedObject> {};

TEST_P(ExclusiveTargets, ARivalArrivingSoonerTakesAnExclusiveObject) {
  const sharedObject& object = GetParam();
  hero& far = computerHero(1, 14, 20);
  hero& near = computerHero(2, 27, 20);
  // Armies that beat the guards and gain from a fountain, and a level
  // worth 1,000 to gain from a fight.
  for (hero* h : {&far, &near}) {
    h->army.Clear();
    h->army.Add(11, 30, 0);
    h->factor = 1.0f;
    h->level = 1;
    h->aiWeight = static_cast<float>(1000.0 / GetExperienceForNextLevel(1));
  }
  placeObject(25, 20, object.kind, object.record(), 0);
  ASSERT_NE(find(targetsOf(near), 25, 20), nullptr);
  EXPECT_EQ(find(targetsOf(far), 25, 20) != nullptr, !object.exclusive);
  // Alone, the far hero lists it.
  near.placement.RemoveFromMap();
  g().players[1].RemoveHero(near.id);
  EXPECT_NE(find(targetsOf(far), 25, 20), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Objects, ExclusiveTargets,
                         ::testing::Values(sharedObject{"pile", kResourcePile, pileOfFifteen, true},
                                           sharedObject{"mine", kObjectMine, ironMine, true},
                                           sharedObject{"monster", 54, oneMonster, true},
                                           sharedObject{"bank", 16, weaklyGuardedBank, true},
                                           sharedObject{"openSite", 25, weaklyGuardedBank, false},
                                           sharedObject{"fountain", 11, noRecord, false}),
                         [](const ::testing::TestParamInfo<sharedObject>& info) { return info.param.name; });

// A target list over many cells keeps the window answering: with a clock
// that runs 16 ms between two readings, the list turns the idle pump.
uint32_t gRunningTicks = 0;
int gPumps = 0;

TEST_F(HeroPlanning, TheTargetListTurnsTheIdlePump) {
  hero& h = computerHero(1, 20, 20);
  placeObject(25, 20, kResourcePile, 15, 0);
  ShellClock clock;
  clock.ticks = [] { return gRunningTicks += 16; };
  SetShellClock(clock);
  AiResetTimeSlice();
  const MouseHooks saved = gMouseHooks;
  gMouseHooks.update = [] { ++gPumps; };
  gPumps = 0;
  std::vector<aiTargetEntry> targets = targetsOf(h);
  const int listing = gPumps;
  std::vector<int32_t> attraction(static_cast<size_t>(gMapWidth) * gMapHeight * g().map.LevelCount(), 0);
  AISpreadTargetValues(h, attraction.data(), targets);
  const int spreading = gPumps - listing;
  gMouseHooks = saved;
  SetShellClock(ShellClock{});
  EXPECT_NE(find(targets, 25, 20), nullptr);
  EXPECT_GT(listing, 0);
  EXPECT_GT(spreading, 0);
}

TEST_F(HeroPlanning, TheDigSpotIsWorthTheSpecialBonusUnderVictoryKindFour) {
  hero& h = computerHero(1, 20, 20);
  g().players[1].puzzleTarget = mapPoint::Pack(23, 22, 0);
  g().header.victory.kind = 4;
  std::vector<aiTargetEntry> targets = targetsOf(h);
  const aiTargetEntry* spot = find(targets, 23, 22);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(spot->value, kAIDigSpotVictoryValue);
  EXPECT_TRUE(spot->flags & aiTargetEntry::kDigSpot);
  EXPECT_GE(spot->cost, h.GetMaxMovementPoints(false) + h.movementLeft);
  const aiDestination chosen = AIFindHeroDestination(h, 3000, true, false);
  EXPECT_EQ(chosen.position, mapPoint::Pack(23, 22, 0));
  // Out of the hero's roam area it is not listed.
  h.roamCentreX = 10;
  h.roamCentreY = 10;
  h.roamRadius = 12;
  EXPECT_EQ(find(targetsOf(h), 23, 22), nullptr);
}

TEST_F(HeroPlanning, ATavernHeroIsValuedAtATownAndTheGameIsLeftAsItWas) {
  town& own = g().towns[1];
  placeObject(own.x + 3, own.y + 2, kResourcePile, 15, 0);
  hero& tavern = g().heroes[30];
  tavern.id = 30;
  tavern.owner = -1;
  tavern.army.Clear();
  tavern.army.Add(0, 5, -1);
  // Without and with defenders to exchange with and pools to buy from,
  // the owner able to pay: the hero is tried with what it would lead out,
  // and every change is undone.
  for (bool supplied : {false, true}) {
    SCOPED_TRACE(supplied);
    if (supplied) {
      own.GetGarrisonArmy().Clear();
      own.GetGarrisonArmy().Add(1, 20, -1);
      for (int16_t& pool : own.available) pool = 10;
      for (int32_t& amount : g().players[1].resources) amount = 100000;
    }
    ByteWriter before;
    ASSERT_EQ(g().WriteSavedGame(before), 0);
    EXPECT_GT(AIValueOfHeroAtTown(own, tavern), 0);
    ByteWriter after;
    ASSERT_EQ(g().WriteSavedGame(after), 0);
    EXPECT_TRUE(before.take() == after.take());
  }
}

// Another hero of the owner bound for one of the tavern hero's targets (or
// for a cell next to it) claims it: the tavern hero's worth there counts as
// that hero's claim, and the whole is shared with the heroes it meets; a
// claimant the search does not reach leaves the target out. The claimed
// target is of a kind any number of heroes visit (a rival bound for an
// exclusive one takes it off the list before any claim counts).
TEST_F(HeroPlanning, AnotherHerosGoalCountsAsItsClaimInATavernHerosWorth) {
  constexpr int kLuckObject = 28;
  town& own = g().towns[1];
  const int pileX = own.x + 3, pileY = own.y + 2;
  placeObject(pileX, pileY, kLuckObject, 0, 0);
  placeObject(own.x - 2, own.y + 5, kResourcePile, 15, 1);
  hero& tavern = g().heroes[30];
  tavern.id = 30;
  tavern.owner = -1;
  tavern.army.Clear();
  tavern.army.Add(0, 5, -1);
  ASSERT_EQ(g().players[1].heroCount, 0);
  const int32_t alone = AIValueOfHeroAtTown(own, tavern);
  ASSERT_GT(alone, 0);

  struct claimCase {
    const char* name;
    int destX, destY;
    bool onTheMap;
    bool halved;  // else less than alone, more than 0
  };
  const claimCase cases[] = {
      {"bound for the pile", pileX, pileY, true, true},
      {"bound for the cell beside it", pileX + 1, pileY, true, true},
      {"bound for the pile, off the map", pileX, pileY, false, false},
  };
  for (const claimCase& c : cases) {
    SCOPED_TRACE(c.name);
    hero& other = computerHero(5, own.x + 8, own.y + 8);
    other.destX = c.destX;
    other.destY = c.destY;
    other.destLevel = 0;
    if (!c.onTheMap) other.placement.RemoveFromMap();
    const int32_t worth = AIValueOfHeroAtTown(own, tavern);
    if (c.halved) {
      EXPECT_EQ(worth, alone / 2);
    } else {
      EXPECT_GT(worth, 0);
      EXPECT_LT(worth, alone);
    }
    if (c.onTheMap) other.placement.RemoveFromMap();
    g().players[1].RemoveHero(other.id);
  }
}

}  // namespace
