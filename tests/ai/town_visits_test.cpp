// A computer hero in its own town and the kingdom's tavern hire: the
// hiring limits by difficulty, the better tavern hero and the town it goes
// to, the tavern bought first; the dwelling built on a visit and its
// creatures taken along, and when the mage guild is built.
#include "game/ai/tavern_hiring.h"
#include "game/ai/town_visits.h"
#include "game/heroes/movement_tables.h"
#include "tests/ai/kingdom_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using ai_testing::KingdomWorld;

constexpr int kWood = 0;
constexpr int kTavernHeroA = 40;
constexpr int kTavernHeroB = 41;
constexpr uint8_t kInTavern = 64;

class TavernHiring : public KingdomWorld {
 public:
  void SetUp() override {
    KingdomWorld::SetUp();
    creature(0, 10, 6, kGold, 100);
    computer().resources[kGold] = 10000;
    computer().income.planning.resourceWeight[kGold] = 1.0;
    gCommonBuildingCosts[kBuildingTavern][kGold] = 500;
    home = &computerTown(BuildingBit(kBuildingTavern), 0, 10, 10);
    build(*home, kBuildingTavern);
    for (int id : {kTavernHeroA, kTavernHeroB}) {
      hero& h = g().heroes[id];
      h.owner = -1;
      g().heroOwner[id] = kInTavern;
      // 200 creatures at 100 gold: worth 20,000, five heroes' hire price
      // and more.
      h.army.Clear();
      h.army.Add(0, 200, 0);
      std::fill(std::begin(h.primarySkills), std::end(h.primarySkills), 1);
    }
    computer().tavernHeroes[0] = kTavernHeroA;
    computer().tavernHeroes[1] = kTavernHeroB;
  }
  // The computer holds n heroes of its own, off the map.
  void heroesOfComputer(int n) {
    for (int i = 0; i < n; ++i) addHero(60 + i, kComputer, 30 + i, 30);
  }
  bool hired(int id) { return computer().FindHero(id) >= 0; }
  // The hero joined at the town's entrance.
  bool at(int id, const town& t) {
    const hero& h = g().heroes[id];
    return h.placement.x == t.x && h.placement.y == t.y;
  }
  town* home = nullptr;
};

TEST_F(TavernHiring, TheLimitsByDifficulty) {
  const struct Case {
    int difficulty;
    int own;
    int otherComputers;
    bool hires;
  } cases[] = {
      {0, 1, 0, true},  {0, 2, 0, false}, {4, 5, 14, true}, {4, 5, 15, false},
      {4, 6, 0, false}, {2, 3, 10, true}, {2, 3, 11, false},
      // A player without heroes may hire whatever the others hold.
      {0, 0, 20, true}, {4, 0, 40, true},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    g().setup.difficulty = static_cast<uint8_t>(c.difficulty);
    heroesOfComputer(c.own);
    g().players[2].heroCount = static_cast<uint8_t>(std::min(c.otherComputers, 8));
    g().players[3].heroCount = static_cast<uint8_t>(std::max(c.otherComputers - 8, 0));
    g().players[4].heroCount = static_cast<uint8_t>(std::max(c.otherComputers - 16, 0));
    g().players[0].heroCount = 8;  // a human's heroes count for nobody
    EXPECT_EQ(AIHireTavernHero(kingdom()), c.hires)
        << "difficulty " << c.difficulty << ", " << c.own << " own, " << c.otherComputers << " others";
    EXPECT_EQ(hired(kTavernHeroA), c.hires);
    EXPECT_EQ(computer().resources[kGold], c.hires ? 10000 - gHeroHirePrice : 10000);
  }
  EXPECT_EQ(AIHiringLimits(0).player, 2);
  EXPECT_EQ(AIHiringLimits(4).allComputers, 20);
}

TEST_F(TavernHiring, TheBetterTavernHeroIsHiredAndOnATieTheFirst) {
  heroesOfComputer(1);
  ASSERT_TRUE(AIHireTavernHero(kingdom()));
  EXPECT_TRUE(hired(kTavernHeroA)) << "equal heroes: the first";
  EXPECT_TRUE(at(kTavernHeroA, *home));

  TearDown();
  SetUp();
  heroesOfComputer(1);
  g().heroes[kTavernHeroB].backpack[0] = artifactEntry{20, -1};  // worth at least 10
  ASSERT_TRUE(AIHireTavernHero(kingdom()));
  EXPECT_TRUE(hired(kTavernHeroB));
  EXPECT_FALSE(hired(kTavernHeroA));

  TearDown();
  SetUp();
  heroesOfComputer(1);
  g().heroes[kTavernHeroB].primarySkills[0] = 5;
  ASSERT_TRUE(AIHireTavernHero(kingdom()));
  EXPECT_TRUE(hired(kTavernHeroB)) << "equal artifacts: the larger skill sum";
}

TEST_F(TavernHiring, ATownWithAVisitingHeroIsNeverChosenAndTheTavernIsBoughtFirst) {
  heroesOfComputer(1);
  // The first town has its gate taken; the second lacks the tavern.
  home->visitingHero = 60;
  town& second = computerTown(BuildingBit(kBuildingTavern), 0, 20, 20);
  ASSERT_TRUE(AIHireTavernHero(kingdom()));
  EXPECT_TRUE(second.IsBuilt(kBuildingTavern));
  EXPECT_TRUE(at(kTavernHeroA, second));
  EXPECT_EQ(computer().resources[kGold], 10000 - 500 - gHeroHirePrice);

  // A tavern it cannot pay for: no town, no hire.
  TearDown();
  SetUp();
  heroesOfComputer(1);
  home->visitingHero = 60;
  town& dear = computerTown(BuildingBit(kBuildingTavern), 0, 20, 20);
  gCommonBuildingCosts[kBuildingTavern][kWood] = 5;
  EXPECT_FALSE(AIHireTavernHero(kingdom()));
  EXPECT_FALSE(dear.IsBuilt(kBuildingTavern));
  EXPECT_EQ(computer().resources[kGold], 10000);

  // The tavern bought leaves less than the hire price: no hire.
  TearDown();
  SetUp();
  heroesOfComputer(1);
  home->visitingHero = 60;
  town& last = computerTown(BuildingBit(kBuildingTavern), 0, 20, 20);
  computer().resources[kGold] = gHeroHirePrice + 400;
  EXPECT_FALSE(AIHireTavernHero(kingdom()));
  EXPECT_TRUE(last.IsBuilt(kBuildingTavern));
  EXPECT_FALSE(hired(kTavernHeroA));
  EXPECT_EQ(computer().resources[kGold], gHeroHirePrice - 100);
}

TEST_F(TavernHiring, AHeroWorthLessThanTheHeroesAlreadyPaidForIsNotHired) {
  g().setup.difficulty = 2;
  heroesOfComputer(3);
  for (int id : {kTavernHeroA, kTavernHeroB}) g().heroes[id].army.count[0] = 50;  // 5,000 < 7,500
  computer().resources[kGold] = 7000;  // below three heroes' price
  EXPECT_FALSE(AIHireTavernHero(kingdom()));
  computer().resources[kGold] = 7500;  // the gold lets it look, but no town scores above 7,500
  EXPECT_FALSE(AIHireTavernHero(kingdom()));
  EXPECT_EQ(AIHeroArtifactValue(g().heroes[kTavernHeroA], kComputer), 0);
}

// --- The town visit ---

class TownVisit : public KingdomWorld {
 public:
  void SetUp() override {
    KingdomWorld::SetUp();
    std::memcpy(movement_, gLandMovementBySpeed, sizeof movement_);
    for (int s = 0; s <= kSlowestSpeedLimit; ++s) gLandMovementBySpeed[s] = 1000;
    // Dwellings 0-2 of the first town type hold creatures 0, 2, 4.
    creature(0, 10, 10, kGold, 20);
    creature(2, 40, 6, kGold, 60);
    creature(4, 100, 3, kGold, 200);
    for (int id : {0, 2, 4}) {
      gCreatureTraits[id].speed = 5;
      gCreatureTraits[id].faction = 0;
      gCreatureTraits[id].flags = 0;
    }
    for (int slot = 0; slot < 3; ++slot) gDwellingCosts[0][slot][kGold] = 500;
    t = &computerTown(BuildingBit(30) | BuildingBit(31) | BuildingBit(32) | BuildingBit(0) | BuildingBit(1) |
                      BuildingBit(2) | BuildingBit(3) | BuildingBit(4) | BuildingBit(5));
    build(*t, 30);
    t->available[0] = 20;
    visitor = &addHero(1, kComputer, t->x, t->y);
    visitor->army.Clear();
    visitor->army.Add(0, 1, 0);
    std::fill(std::begin(visitor->primarySkills), std::end(visitor->primarySkills), 1);
    computer().resources[kGold] = 2000;
    computer().income.planning.resourceWeight[kGold] = 1.0;
  }
  void TearDown() override {
    std::memcpy(gLandMovementBySpeed, movement_, sizeof movement_);
    KingdomWorld::TearDown();
  }
  static void unbuild(town& place, uint64_t buildings) {
    place.builtBuildings &= ~buildings;
    place.standingBuildings &= ~buildings;
  }
  town* t = nullptr;
  hero* visitor = nullptr;

 private:
  int32_t movement_[kSlowestSpeedLimit + 1];
};

TEST_F(TownVisit, TheHeroBuysThePoolsAndBuildsTheDwellingWorthMostThenBuysItsCreatures) {
  g().setup.difficulty = 2;
  AITownVisitPurchases(kingdom(), *visitor, *t);
  // The pool first (20 of creature 0 for 400), then dwelling 2 (creature 4,
  // three for 600 with 1,100 left after its 500) beats dwelling 1 (six of
  // creature 2 for 360): built, and its three bought.
  EXPECT_EQ(t->available[0], 0);
  EXPECT_FALSE(t->IsBuilt(31));
  EXPECT_TRUE(t->IsBuilt(32));
  EXPECT_EQ(visitor->army.CountOfType(0), 21);
  EXPECT_EQ(visitor->army.CountOfType(4), 3);
  EXPECT_EQ(t->available[2], 0);
  EXPECT_EQ(computer().resources[kGold], 2000 - 400 - 500 - 600);
  EXPECT_NE(t->builtToday, 0);
  // Built today: a second visit builds nothing more.
  computer().resources[kGold] = 5000;
  AITownVisitPurchases(kingdom(), *visitor, *t);
  EXPECT_FALSE(t->IsBuilt(31));
}

TEST_F(TownVisit, OnTheEasiestLevelWithoutAHumanAllyNoDwellingIsBuilt) {
  g().setup.difficulty = 0;
  AITownVisitPurchases(kingdom(), *visitor, *t);
  EXPECT_EQ(visitor->army.CountOfType(0), 21) << "the pools are still bought";
  EXPECT_FALSE(t->IsBuilt(31));
  EXPECT_FALSE(t->IsBuilt(32));
  // With a human on its team it builds.
  g().header.teams[0] = g().header.teams[kComputer];
  AITownVisitPurchases(kingdom(), *visitor, *t);
  EXPECT_TRUE(t->IsBuilt(32));
}

TEST_F(TownVisit, TheMageGuild) {
  for (int level = 0; level < 5; ++level) gCommonBuildingCosts[level][kGold] = 300;
  const struct Case {
    const char* what;
    int level;
    int wisdom;
    int power;
    bool builds;
  } cases[] = {
      {"the first level for a hero of power 3", 0, 0, 3, true},
      {"the second level, below wisdom 0 + 2", 1, 0, 3, true},
      {"not the third without wisdom", 2, 0, 3, false},
      {"the third with wisdom 1", 2, 1, 3, true},
      {"never above level 5", 5, 3, 9, false},
      {"not for a weak hero that casts the first spells", 1, 0, 2, false},
  };
  for (const Case& c : cases) {
    t->mageGuildLevel = static_cast<uint8_t>(c.level);
    unbuild(*t, BuildingBit(0) | BuildingBit(1) | BuildingBit(2) | BuildingBit(3) | BuildingBit(4));
    for (int b = 0; b < c.level; ++b) build(*t, b);
    t->builtToday = 0;
    visitor->skillLevel[7] = static_cast<int8_t>(c.wisdom);
    visitor->primarySkills[2] = static_cast<int8_t>(c.power);
    visitor->castable[35] = 1;
    computer().resources[kGold] = 1000;
    AIBuildMageGuildOnVisit(kingdom(), *visitor, *t);
    const bool built = c.level < 5 && t->IsBuilt(c.level);
    EXPECT_EQ(built, c.builds) << c.what;
    EXPECT_EQ(computer().resources[kGold], c.builds ? 700 : 1000) << c.what;
  }
  // A weak hero that casts neither first spell still wants the first level.
  t->mageGuildLevel = 0;
  unbuild(*t, BuildingBit(0) | BuildingBit(1));
  t->builtToday = 0;
  visitor->primarySkills[2] = 1;
  visitor->castable[35] = 0;
  AIBuildMageGuildOnVisit(kingdom(), *visitor, *t);
  EXPECT_TRUE(t->IsBuilt(0));
}

TEST_F(TownVisit, AnotherTownsHigherGuildThatCanGrowComesFirst) {
  town& other = computerTown(BuildingBit(0) | BuildingBit(1) | BuildingBit(2), 0, 20, 20);
  build(other, 0);
  other.mageGuildLevel = 1;
  build(*t, 0);
  t->mageGuildLevel = 1;
  gCommonBuildingCosts[1][kGold] = 300;
  visitor->skillLevel[7] = 1;
  visitor->primarySkills[2] = 3;
  // Equal guilds: this town builds.
  AIBuildMageGuildOnVisit(kingdom(), *visitor, *t);
  EXPECT_TRUE(t->IsBuilt(1));
  // The other town at level 2, below wisdom 1 + 2, could build level 3.
  unbuild(*t, BuildingBit(1));
  t->mageGuildLevel = 1;
  t->builtToday = 0;
  build(other, 1);
  other.mageGuildLevel = 2;
  AIBuildMageGuildOnVisit(kingdom(), *visitor, *t);
  EXPECT_FALSE(t->IsBuilt(1));
  // At the first level, with wood and ore enough for what is wanted, the
  // other town is not asked.
  t->mageGuildLevel = 0;
  unbuild(*t, BuildingBit(0));
  other.mageGuildLevel = 1;
  unbuild(other, BuildingBit(1));
  gCommonBuildingCosts[0][kGold] = 300;
  AIBuildMageGuildOnVisit(kingdom(), *visitor, *t);
  EXPECT_TRUE(t->IsBuilt(0));
}

}  // namespace
