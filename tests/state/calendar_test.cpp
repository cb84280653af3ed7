// The calendar and the income: a day's income with the difficulty and the
// handicaps, the new day's work, the new week and month with their kinds,
// the grail week and the plague, and the shroud the new day narrows and
// lifts again.
#include "game/shell/random.h"
#include "game/state/calendar.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace state_testing;

namespace {

constexpr int kWood = 0;
constexpr int kOre = 2;

class CalendarTest : public TurnWorld {
 public:
  void addMine(int owner, int resource) {
    mine& each = g().mines.emplace_back();
    each.owner = static_cast<int8_t>(owner);
    each.resource = static_cast<uint8_t>(resource);
  }
  const int32_t* income(int playerIndex) { return g().players[playerIndex].income.dailyIncome; }
  // A seed whose draws give what the predicate wants; the draws start again
  // from it.
  static void seedWhere(const std::function<bool()>& wanted) {
    for (int seed = 1; seed < 100000; ++seed) {
      SeedRandom(seed);
      if (!wanted()) continue;
      SeedRandom(seed);
      return;
    }
    FAIL() << "no seed gives the draws wanted";
  }
};

TEST_F(CalendarTest, SpreadWeeklyAddsUpToItsAmountOverAWeek) {
  for (int amount = 0; amount <= 30; ++amount) {
    for (int offset = 0; offset < 7; ++offset) {
      int sum = 0;
      for (int day = 1; day <= 7; ++day) sum += SpreadWeekly(offset, amount, day);
      EXPECT_EQ(sum, amount) << "amount " << amount << " offset " << offset;
    }
  }
  std::vector<int> parts;
  for (int day = 1; day <= 7; ++day) parts.push_back(SpreadWeekly(2, 3, day));
  EXPECT_EQ(parts, (std::vector<int>{0, 0, 1, 1, 1, 0, 0}));
}

TEST_F(CalendarTest, IncomeProductsKeepTheConstantsBinaryValues) {
  EXPECT_EQ(IncomeProduct(2000, 0.7), 1399);
  EXPECT_EQ(IncomeProduct(2001, 0.7), 1400);
  EXPECT_EQ(IncomeProduct(1000, 0.85), 849);
  EXPECT_EQ(IncomeProduct(1000, 1.25), 1250);
}

TEST_F(CalendarTest, GoldWithHandicapAndDifficulty) {
  addMine(0, kResourceGold);
  addMine(0, kResourceGold);
  g().setup.handicap[0] = 2;
  EXPECT_EQ(g().GetGoldIncome(0, false), 1399);
  g().setup.handicap[0] = 1;
  EXPECT_EQ(g().GetGoldIncome(0, false), 1699);

  // A computer player's gold by difficulty.
  addMine(1, kResourceGold);
  const int expected[5] = {750, 1000, 1000, 1250, 1500};
  for (int difficulty = 0; difficulty < 5; ++difficulty) {
    g().setup.difficulty = static_cast<uint8_t>(difficulty);
    EXPECT_EQ(g().GetGoldIncome(1, false), expected[difficulty]) << difficulty;
    EXPECT_EQ(g().GetGoldIncome(0, false), 1699) << "a human's gold is the same on every difficulty";
  }
}

TEST_F(CalendarTest, DailyIncomeFromMinesTownsAndArtifacts) {
  // 20 wood at handicap 1 is 17; a lighthouse brings nothing.
  for (int i = 0; i < 10; ++i) addMine(0, kWood);
  addMine(0, 100);
  g().setup.handicap[0] = 1;
  g().setup.difficulty = 2;  // computers' gold as it is
  // A town with the resource silo brings its type's production.
  town& silo = addTown(2, 2, 10, 10);
  build(silo, kBuildingResourceSilo);
  addMine(3, 4);
  g().ComputeDailyIncome();
  EXPECT_EQ(income(0)[kWood], 17);
  const resourceAmounts& production = silo.GetFactionInfo();
  for (int r = 0; r < kResourceCount - 1; ++r) EXPECT_EQ(income(2)[r], production[r]) << r;
  EXPECT_EQ(income(2)[kResourceGold], silo.GetGoldIncome(false) + production[kResourceGold]);
  EXPECT_EQ(income(3)[4], 1);

  // An eliminated player's income is left as it was.
  g().eliminated[3] = 1;
  g().mines.back().owner = -1;
  g().ComputeDailyIncome();
  EXPECT_EQ(income(3)[4], 1);
}

TEST_F(CalendarTest, HardDifficultiesAddOreAndWoodToComputers) {
  addMine(1, kOre);
  addMine(0, kOre);
  g().setup.difficulty = 4;
  std::vector<int> ore, human;
  for (int day = 1; day <= 7; ++day) {
    g().day = static_cast<int16_t>(day);
    g().ComputeDailyIncome();
    ore.push_back(income(1)[kOre]);
    human.push_back(income(0)[kOre]);
  }
  // 2 a day, 1 more on days 3-5 from the first bonus, then the difficulty's
  // share of that spread over the week.
  EXPECT_EQ(ore, (std::vector<int>{2, 2, 4, 4, 4, 3, 2}));
  EXPECT_EQ(human, std::vector<int>(7, 2));
}

TEST_F(CalendarTest, TheDayAfterTheLastOfAMonthRunsTheWeekThenTheMonth) {
  // A grail week decides the month's kind: the week runs first.
  build(addTown(3, 0, 10, 10), kBuildingGrail);
  g().day = 7;
  g().week = 4;
  g().month = 1;
  g().NewDay();
  EXPECT_EQ(g().day, 1);
  EXPECT_EQ(g().week, 1);
  EXPECT_EQ(g().month, 2);
  EXPECT_EQ(gWeekKind, kGrailWeek);
  EXPECT_EQ(gMonthKind, kMonthOfCreature);
  EXPECT_EQ(gMonthSubject, 42);

  g().day = 7;
  g().week = 1;
  g().NewDay();
  EXPECT_EQ(g().day, 1);
  EXPECT_EQ(g().week, 2);
  EXPECT_EQ(g().month, 2);
}

TEST_F(CalendarTest, AGrailWeekBringsAMonthOfItsCreatureWithoutDoubling) {
  gCreatureTraits[42].growth = 4;
  town& grail = addTown(3, 0, 10, 10);
  build(grail, kBuildingGrail);
  build(grail, kBuildingFirstDwelling);  // creature 42's dwelling
  g().NewWeek();
  EXPECT_EQ(gWeekKind, kGrailWeek);
  EXPECT_EQ(gWeekSubject, 42);
  grail.available[0] = 10;
  g().NewMonth();
  EXPECT_EQ(gMonthKind, kMonthOfCreature);
  EXPECT_EQ(gMonthSubject, 42);
  EXPECT_EQ(grail.available[0], 10);
}

TEST_F(CalendarTest, AMonthOfACreatureDoublesItsDwellingsAndAPlagueHalves) {
  gCreatureTraits[0].growth = 4;
  town& place = addTown(0, 0, 10, 10);
  build(place, kBuildingFirstDwelling);
  gWeekKind = kWeekNamed;

  seedWhere([] { return RandomInRange(1, 10) == 10; });
  place.available[0] = 10;
  g().NewMonth();
  EXPECT_EQ(gMonthKind, kPlagueMonth);
  EXPECT_EQ(place.available[0], 3) << "(10 - 4) / 2";

  seedWhere([] {
    const int r = RandomInRange(1, 10);
    return r >= 6 && r <= 9 && RandomInRange(0, 11) == 0;
  });
  place.available[0] = 7;
  place.available[1] = 9;  // another creature's
  g().NewMonth();
  EXPECT_EQ(gMonthKind, kMonthOfCreature);
  EXPECT_EQ(gMonthSubject, 0);
  EXPECT_EQ(place.available[0], 14);
  EXPECT_EQ(place.available[1], 9);

  // A large pool doubles as far as a pool holds, never round to a
  // negative count.
  seedWhere([] {
    const int r = RandomInRange(1, 10);
    return r >= 6 && r <= 9 && RandomInRange(0, 11) == 0;
  });
  place.available[0] = 30000;
  g().NewMonth();
  EXPECT_EQ(place.available[0], 32767);
}

TEST_F(CalendarTest, TheNewDaysWork) {
  hero& mage = addHero(12, 0);
  mage.primarySkills[3] = 2;  // knowledge 2: at most 20 spell points
  mage.spellPoints = 3;
  mage.flags = kHeroUsedSpellPointObject | kHeroInTavernSlot | kHeroVisitMovementBonus;
  mage.flyLevel = 2;
  mage.dimensionDoorCasts = 2;
  hero& guest = addHero(13, 0);
  guest.primarySkills[3] = 3;
  guest.spellPoints = 1;
  town& guild = addTown(1, 0, 10, 10);
  build(guild, kBuildingMageGuild);
  build(guild, kBuildingSpecial);
  guild.visitingHero = 13;
  town& computers = addTown(0, 1, 20, 20);
  computers.builtToday = 2;
  town& humans = addTown(0, 0, 30, 30);
  humans.builtToday = 2;
  g().setup.difficulty = 1;
  g().players[0].resources[0] = 5;
  addMine(0, kWood);
  g().dailyNoticeShown = 1;
  g().day = 3;

  g().NewDay();
  EXPECT_EQ(mage.flags, kHeroVisitMovementBonus) << "the week's bonus is the new week's to clear";
  EXPECT_EQ(mage.flyLevel, -1);
  EXPECT_EQ(mage.dimensionDoorCasts, 0);
  EXPECT_EQ(mage.spellPoints, 4) << "one point a day back";
  EXPECT_EQ(guest.spellPoints, 30) << "a guild fills its visitor's points";
  EXPECT_EQ(computers.builtToday, 1) << "a computer team's town waits longer on the easy difficulties";
  EXPECT_EQ(humans.builtToday, 0);
  EXPECT_EQ(g().players[0].resources[0], 7);
  EXPECT_EQ(g().dailyNoticeShown, 0);
  EXPECT_EQ(guild.bonusResourceKind, -1) << "drawn only as a week starts";

  // A spell-point regain never lowers what a hero holds.
  mage.spellPoints = 500;
  g().NewDay();
  EXPECT_EQ(mage.spellPoints, 500);

  // A new week: the week's resource of a type-1 town with its special
  // building, and the week's movement bonus cleared.
  g().day = 7;
  g().NewDay();
  EXPECT_EQ(mage.flags, 0u);
  EXPECT_TRUE(guild.bonusResourceKind == 1 || guild.bonusResourceKind == 3 || guild.bonusResourceKind == 4 ||
              guild.bonusResourceKind == 5);
  EXPECT_GE(guild.bonusResourceAmount, 1);
  EXPECT_LE(guild.bonusResourceAmount, 4);
  EXPECT_EQ(computers.bonusResourceKind, -1);
}

TEST_F(CalendarTest, AHidingTownNarrowsTheShroudThenOwnersSeeAroundTheirs) {
  g().ClearEventRecords();
  g().header.teams[3] = 2;
  // Everybody sees everything, bit 8 marks a guarded cell.
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) *GetShroudCell(x, y, 0) = 0x1FF;
  }
  town& hiding = addTown(4, 2, 20, 20);
  build(hiding, kBuildingSpecial);
  g().mines.push_back({});
  mine& lookout = g().mines.back();
  lookout.owner = 1;
  lookout.x = 24;
  lookout.y = 20;

  g().NewDay();
  EXPECT_EQ(GetShroudBits(0, 0, 0), 0x1FF) << "outside the radius of 20";
  EXPECT_EQ(GetShroudBits(20, 30, 0), 0x100 | 1 << 2 | 1 << 3) << "the owner's team sees; bit 8 stays";
  EXPECT_EQ(GetShroudBits(24, 20, 0) & (1 << 1), 1 << 1) << "a mine's owner sees around it again";
  EXPECT_EQ(GetShroudBits(28, 20, 0) & (1 << 1), 0) << "beyond the mine's radius of 3";
  ASSERT_FALSE(g().eventRecords.empty());
  const auto* narrowed = dynamic_cast<const type_record_shroud*>(g().eventRecords.front().get());
  ASSERT_TRUE(narrowed && !narrowed->changes.empty()) << "the narrowing is the first record";
  const shroudChange& first = narrowed->changes.front();
  EXPECT_EQ(first.oldBits, 0x1FF);
  EXPECT_EQ(first.newBits, 0x10C);
}

TEST_F(CalendarTest, RevealAroundOwnedObjects) {
  addHero(5, 1, 3, 3);
  town& library = addTown(2, 2, 20, 20);
  build(library, kBuildingSpecial2);
  addTown(0, 3, 35, 35);
  mapCell* shipyard = g().map.CellAt(10, 30, 0);
  shipyard->kind = 87;
  shipyard->SetFlag(kCellEntrance, true);
  shipyard->value = 4;
  g().RevealAroundOwnedObjects();
  EXPECT_TRUE(GetShroudBits(3, 3, 0) & (1 << 1));
  EXPECT_TRUE(GetShroudBits(20, 39, 0) & (1 << 2)) << "a library town sees 20 cells";
  EXPECT_TRUE(GetShroudBits(35, 30, 0) & (1 << 3));
  EXPECT_FALSE(GetShroudBits(35, 29, 0) & (1 << 3)) << "a town sees 5 cells";
  EXPECT_TRUE(GetShroudBits(10, 27, 0) & (1 << 4));
  EXPECT_FALSE(GetShroudBits(10, 26, 0) & (1 << 4)) << "a shipyard sees 3 cells";
}

}  // namespace
