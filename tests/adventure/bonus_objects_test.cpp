// The morale, luck, movement and spell-point objects, visited through the
// dispatcher: the family of flag-bit objects over its rows, and the members
// that differ (luck change, weekday bonuses, the movement upgrade and the
// two spell-point objects).
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/movement_tables.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// Every test here sets objects on the fixture's map, sends one hero to them through VisitObject
// and reads the result from the hero record, the player's flags, the cell word or the recorded
// messages. The hero's own flag bits are what mostly decide whether an object gives again, so
// resetHero clears them between cases. The map, the day and objectKindFlags are not reset within a
// test, which is why the loops move along the row of cells from case to case.
class BonusObjects : public VisitWorld {
 public:
  void SetUp() override {
    VisitWorld::SetUp();
    resetHero();
  }
  // Spell points, primary skills and the army are left as they are; a test that depends on them
  // sets them after this call. The movement left starts below the maximum, so a gain, a drop to 0
  // and no change each show in both numbers.
  void resetHero() {
    visitor->flags = 0;
    visitor->tempMorale = 0;
    visitor->tempLuck = 0;
    visitor->maxMovement = 1500;
    visitor->movementLeft = 1000;
  }
  // A person's visit opens a message, so its answer has to be queued before the call. The position
  // is passed apart from the cell: x must be the column the cell was placed at, and the default 12
  // serves the cells placed without coordinates.
  void visit(mapCell* cell, bool human = false, int x = 12) {
    if (human) answer();
    VisitObject(*manager, *visitor, cell, at(x, 10), human);
  }
  // The index is the kind's place in objectKindFlags, not its object type: type 31 is looked up at
  // 13, for example. Only bit 0 is read.
  bool flagged(int kindIndex) { return (g().objectKindFlags[kindIndex] & 1) != 0; }
};

// The movement a type-94 visit adds, set for a test (the kit's tables are
// not loaded here, so it is 0 otherwise).
struct visitMovementBonus {
  // The old value is saved in the initializer list, before the body overwrites the global. The
  // destructor puts it back even when a failed ASSERT leaves the test early, so later tests see
  // the value they expect.
  explicit visitMovementBonus(int32_t points) : saved(gVisitMovementBonus) { gVisitMovementBonus = points; }
  ~visitMovementBonus() { gVisitMovementBonus = saved; }
  int32_t saved;
};

// Three visits to the same cell for each row: the first gives, the second shows the other text and
// gives nothing, and the third gives again once the bonuses are cleared. The block therefore lives
// in the hero, not in the cell.
TEST_F(BonusObjects, EachRowOfTheFamilyGivesOnceUntilTheBonusesClear) {
  struct Row {
    int type;
    // A bit number, compared as 1u << bit: type 11 has bit 2, so the flags become 4. The seven
    // rows use seven different bits.
    int bit;
    int morale;
    int luck;
    // Both movement columns are totals after the visit, from 1500 and 1000. Types 31 and 64 add
    // 400 to each (1900 and 1400), type 56 adds 800 (2300 and 1800), and type 14 takes the
    // movement left to 0 but keeps the maximum.
    int maxMovement;
    int movementLeft;
    int firstText;
    int againText;
    int pictureKind;
    int kindIndex;
  } rows[] = {
      {11, 2, 1, 0, 1500, 1000, 21, 22, kPictureMoraleGood, 0},
      {14, 3, 0, 2, 1500, 0, 29, 30, kPictureLuckGood, 1},
      {28, 13, 0, 1, 1500, 1000, 49, 50, kPictureLuckGood, 2},
      {31, 14, 1, 0, 1900, 1400, 57, 58, kPictureMoraleGood, 13},
      {52, 15, 0, 1, 1500, 1000, 83, 82, kPictureLuckGood, 16},
      {56, 7, 1, 0, 2300, 1800, 95, 94, kPictureMoraleGood, 26},
      {64, 16, 1, 1, 1900, 1400, 111, 110, kPictureMoraleGood, 17},
  };
  int x = 12;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    resetHero();
    shown.clear();
    mapCell* cell = place(row.type, 0, 0, x, 10);
    visit(cell, true, x);
    // The whole word is compared, so a visit that set a second bit would fail as well.
    EXPECT_EQ(visitor->flags, 1u << row.bit);
    EXPECT_EQ(visitor->tempMorale, row.morale);
    EXPECT_EQ(visitor->tempLuck, row.luck);
    EXPECT_EQ(visitor->maxMovement, row.maxMovement);
    EXPECT_EQ(visitor->movementLeft, row.movementLeft);
    EXPECT_TRUE(flagged(row.kindIndex));

    visit(cell, true, x);
    EXPECT_EQ(visitor->tempMorale, row.morale) << "a second visit changes nothing";
    EXPECT_EQ(visitor->tempLuck, row.luck);
    EXPECT_EQ(visitor->maxMovement, row.maxMovement);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, AdventureEventText(row.firstText));
    EXPECT_EQ(shown[0].pictureKind, row.pictureKind);
    EXPECT_EQ(shown[1].text, AdventureEventText(row.againText));

    visitor->ClearTemporaryBonuses();
    // Movement is put back by hand, and the third visit is checked for morale and luck only.
    visitor->maxMovement = 1500;
    visitor->movementLeft = 1000;
    visit(cell, false, x);
    EXPECT_EQ(visitor->tempMorale, row.morale) << "after the bonuses clear it works again";
    EXPECT_EQ(visitor->tempLuck, row.luck);
    x += 2;
  }
}

TEST_F(BonusObjects, OneBitDoesNotBlockAnotherAndTheRestLeavesMovementAlone) {
  visit(place(11, 0));
  // Another object of the same type on another cell: the hero's bit blocks the whole type, not
  // just the object already seen.
  visit(place(11, 0, 0, 14, 10), false, 14);
  EXPECT_EQ(visitor->tempMorale, 1) << "a second morale object gives nothing";
  visit(place(31, 0, 0, 16, 10), false, 16);
  EXPECT_EQ(visitor->tempMorale, 2) << "type 31 has a bit of its own";

  resetHero();
  // Bit 3 is set as if a type 14 object had been visited before. Had the visit gone through, the
  // 700 points would have dropped to 0.
  visitor->flags = 1u << 3;
  visitor->movementLeft = 700;
  visit(place(14, 0, 0, 18, 10), false, 18);
  EXPECT_EQ(visitor->movementLeft, 700);
  EXPECT_EQ(visitor->tempLuck, 0);
}

TEST_F(BonusObjects, TheLuckChangeSetsABitOnlyForItsFourValues) {
  struct Case {
    int change;
    uint32_t bit;
  } cases[] = {{-1, 1u << 5}, {1, 1u << 27}, {2, 1u << 28}, {3, 1u << 29}, {0, 0}, {-2, 0}, {-8, 0}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    resetHero();
    // The change is a signed four-bit number in bits 13 to 16, so -1 is stored as 15 and -8 as 8.
    // Reading it back needs the sign extended, or -1 would count as 15.
    mapCell* cell = place(30, (static_cast<uint32_t>(c.change) & 15u) << 13);
    visit(cell);
    visit(cell);
    EXPECT_EQ(visitor->flags, c.bit);
    // With a bit the second visit is stopped, so a change of 2 stays 2. Without one both visits
    // count: -2 ends at -4 and 7 at 14.
    EXPECT_EQ(visitor->tempLuck, c.bit ? c.change : 2 * c.change) << "without a bit every visit repeats";
  }
}

TEST_F(BonusObjects, TheWeekdayObjectsGiveByTheDay) {
  // Day 7 gives luck and morale together and sets a bit of its own, 25, beside bit 4.
  g().day = 7;
  visit(place(38, 0));
  EXPECT_EQ(visitor->flags, (1u << 4) | (1u << 25));
  EXPECT_EQ(visitor->tempLuck, 1);
  EXPECT_EQ(visitor->tempMorale, 1);

  resetHero();
  g().day = 1;
  visit(place(38, 0, 0, 14, 10), false, 14);
  EXPECT_EQ(visitor->flags, 1u << 4);
  // The day changes without a reset, so the bit set on day 1 has to hold against another object on
  // another day.
  g().day = 2;
  visit(place(38, 0, 0, 16, 10), false, 16);
  EXPECT_EQ(visitor->tempMorale, 0) << "bit 4 blocks the second object on day 2";

  resetHero();
  visit(place(96, 0, 0, 18, 10), false, 18);
  EXPECT_EQ(visitor->flags, 1u << 8);
  EXPECT_EQ(visitor->tempMorale, 1);
  // Without this reset, bit 8 from the day before would still be set and the flags could not equal
  // bit 26 alone.
  resetHero();
  g().day = 7;
  visit(place(96, 0, 0, 20, 10), false, 20);
  EXPECT_EQ(visitor->flags, 1u << 26);
  EXPECT_EQ(visitor->tempMorale, 2);
}

TEST_F(BonusObjects, SpellPointObjectsFillUpToTheirMeasure) {
  visitor->primarySkills[3] = 2;
  const int maximum = visitor->GetMaxSpellPoints();
  // With a maximum of 0, the full and the empty hero would be the same and the checks below would
  // prove nothing.
  ASSERT_GT(maximum, 0);

  // A filled doubler, object number 5, for a hero at twice its maximum.
  visitor->spellPoints = static_cast<int16_t>(2 * maximum);
  // The low bits carry the object number and bit 6 says it is filled, so the word is 5 + 64 = 69.
  // The visit is recorded under the number, as 1u << 5, even when the hero has no room for more
  // points.
  mapCell* doubler = place(48, 5 | 1u << 6);
  g().players[0].visitedSubtypes[2] = 0;
  visit(doubler, true);
  EXPECT_EQ(texts().back(), AdventureEventText(76));
  EXPECT_TRUE(doubler->value & (1u << 6)) << "still filled";
  EXPECT_EQ(g().players[0].visitedSubtypes[2], 1u << 5);
  EXPECT_TRUE(flagged(15));

  visitor->spellPoints = 0;
  visit(doubler, true);
  EXPECT_EQ(texts().back(), AdventureEventText(74));
  EXPECT_EQ(visitor->spellPoints, 2 * maximum);
  EXPECT_FALSE(doubler->value & (1u << 6));
  // The hero is at twice its maximum again, yet text 75 comes and not 76: an empty doubler is
  // noticed before a full hero.
  visit(doubler, true);
  EXPECT_EQ(texts().back(), AdventureEventText(75));

  visitor->spellPoints = static_cast<int16_t>(maximum);
  mapCell* restorer = place(49, 7, 0, 14, 10);
  visit(restorer, true, 14);
  EXPECT_EQ(texts().back(), AdventureEventText(79));
  // A hero who needed nothing does not use up the visit, so the next one can still restore.
  EXPECT_EQ(visitor->flags & kHeroUsedSpellPointObject, 0u);
  visitor->spellPoints = 1;
  visit(restorer, true, 14);
  EXPECT_EQ(texts().back(), AdventureEventText(77));
  EXPECT_EQ(visitor->spellPoints, maximum);
  EXPECT_NE(visitor->flags & kHeroUsedSpellPointObject, 0u);
  // The hero is full here too, but the flag is tested first, giving text 78 instead of 79.
  visit(restorer, true, 14);
  EXPECT_EQ(texts().back(), AdventureEventText(78));
}

TEST_F(BonusObjects, TheMovementUpgradeTellsWhatItDid) {
  const visitMovementBonus set(350);
  const int bonus = gVisitMovementBonus;
  visitor->army.Clear();
  visitor->army.Add(5, 3, 0);
  // The flag is set as if the bonus had been taken already, so this visit leaves the maximum at
  // 1500.
  visitor->flags = kHeroVisitMovementBonus;
  mapCell* cell = place(94, 0);
  visit(cell, true);
  EXPECT_EQ(texts().back(), AdventureEventText(136));
  EXPECT_EQ(visitor->maxMovement, 1500);

  visitor->flags = 0;
  // Creature 10 in slot 1 becomes creature 11 with its count of 4 kept. With the flag clear, the
  // same visit also adds 350 to both movement numbers: 1850 and 1350.
  visitor->army.Add(10, 4, 1);
  visit(cell, true);
  EXPECT_EQ(texts().back(), AdventureEventText(139));
  EXPECT_EQ(shown.back().pictureKind, kPictureCreature);
  EXPECT_EQ(shown.back().pictureValue, 11);
  EXPECT_EQ(visitor->army.type[1], 11);
  EXPECT_EQ(visitor->army.count[1], 4);
  EXPECT_EQ(visitor->maxMovement, 1500 + bonus);
  EXPECT_EQ(visitor->movementLeft, 1000 + bonus);

  visitor->ClearTemporaryBonuses();
  EXPECT_NE(visitor->flags & kHeroVisitMovementBonus, 0u) << "bit 1 outlasts the temporary bonuses";
}

TEST_F(BonusObjects, MoraleAndLuckStopAtTheirLimits) {
  // Both values sit at the edge of a signed byte. 127 + 1 would wrap to -128 and -127 - 8 to 121;
  // the visits must stop at 127 and -128.
  visitor->tempMorale = 127;
  visitor->tempLuck = -127;
  visit(place(11, 0));
  EXPECT_EQ(visitor->tempMorale, 127);
  mapCell* bad = place(30, (static_cast<uint32_t>(-8) & 15u) << 13, 0, 14, 10);
  visit(bad, false, 14);
  EXPECT_EQ(visitor->tempLuck, -128);
}

// The rows that say so, and the movement and spell-point objects, refresh
// a person's hero list once when they give; a computer's visit and a
// second visit refresh nothing.
TEST_F(BonusObjects, TheObjectsThatSaySoRefreshAPersonsHeroList) {
  struct countingEvents : gameEvents {
    int heroLists = 0;
    void UpdateHeroList() override { ++heroLists; }
  };
  countingEvents events;
  // The game keeps a pointer to this local object, so it has to be taken out again before the test
  // returns. The loop uses EXPECT and not ASSERT, so that line is reached even after a failure.
  SetGameEvents(&events);
  struct Case {
    int type;
    uint32_t value;
    bool refreshes;
  } cases[] = {{11, 0, false}, {14, 0, false}, {28, 0, false}, {31, 0, true},  {52, 0, false},
               {56, 0, true},  {64, 0, true},  {94, 0, true},  {48, 1u << 6, true}, {49, 0, true}};
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    resetHero();
    visitor->spellPoints = 0;
    visitor->primarySkills[3] = 2;
    mapCell* cell = place(c.type, c.value, 0, x, 10);
    events.heroLists = 0;
    visit(cell, false, x);
    EXPECT_EQ(events.heroLists, 0) << "a computer's visit";
    resetHero();
    visitor->spellPoints = 0;
    // The computer's visit may have changed the cell, such as emptying the doubler (bit 6). The
    // word is restored so the person's visit finds the same object.
    cell->value = c.value;
    visit(cell, true, x);
    EXPECT_EQ(events.heroLists, c.refreshes ? 1 : 0);
    x += 2;
  }
  SetGameEvents(nullptr);
}

// Movement points stop at the largest count instead of wrapping.
TEST_F(BonusObjects, MovementStopsAtItsLimit) {
  constexpr int32_t kMost = INT32_MAX;
  const visitMovementBonus set(350);
  for (int type : {31, 56, 64, 94}) {
    SCOPED_TRACE(type);
    resetHero();
    // There is room for 100 points in the maximum and for 1 in the movement left, less than the
    // smallest gain of 350, so each sum would pass INT32_MAX.
    visitor->maxMovement = kMost - 100;
    visitor->movementLeft = kMost - 1;
    // The column follows from the type and must be the same in both calls: 31 goes to 26, 94 to
    // 24, and 56 and 64 both to 12, one after the other.
    visit(place(type, 0, 0, 12 + (type % 8) * 2, 10), false, 12 + (type % 8) * 2);
    EXPECT_EQ(visitor->maxMovement, kMost);
    EXPECT_EQ(visitor->movementLeft, kMost);
  }
}

// The messages of the objects that give two things show two pictures;
// the luck change shows good or bad luck by its sign.
TEST_F(BonusObjects, TheirMessagesShowWhatTheyGive) {
  // A change of 0 shows bad luck: only a change above 0 gets the good picture. The -2 is stored as
  // 14, as in the luck change test.
  struct Case {
    int type;
    uint32_t value;
    int day;
    int first, second;
  } cases[] = {
      {64, 0, 1, kPictureMoraleGood, kPictureLuckGood},
      {11, 0, 1, kPictureMoraleGood, kPictureNone},
      {38, 0, 7, kPictureLuckGood, kPictureMoraleGood},
      {38, 0, 3, kPictureLuckGood, kPictureNone},
      {38, 0, 4, kPictureMoraleGood, kPictureNone},
      {96, 0, 7, kPictureMoraleGood, kPictureMoraleGood},
      {96, 0, 2, kPictureMoraleGood, kPictureNone},
      {30, 2u << 13, 1, kPictureLuckGood, kPictureNone},
      {30, 0, 1, kPictureLuckBad, kPictureNone},
      {30, (static_cast<uint32_t>(-2) & 15u) << 13, 1, kPictureLuckBad, kPictureNone},
  };
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " on day " << c.day);
    resetHero();
    shown.clear();
    g().day = static_cast<int16_t>(c.day);
    visit(place(c.type, c.value, 0, x, 10), true, x);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].pictureKind, c.first);
    EXPECT_EQ(shown[0].secondPictureKind, c.second);
    x += 2;
  }
}

// The spring's cell word is cleared by a visit that gets past the flag,
// whether it restores points or not; the kind is flagged.
TEST_F(BonusObjects, TheSpringClearsItsCellWord) {
  visitor->primarySkills[3] = 2;
  // The full hero has to come first. The second pass restores points from 0 and so leaves the hero
  // flagged, which the last visit after the loop needs; in the other order that visit would clear
  // the word.
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    resetHero();
    visitor->spellPoints = static_cast<int16_t>(full ? visitor->GetMaxSpellPoints() : 0);
    mapCell* spring = place(49, 0xABCDu, 0, full ? 12 : 14, 10);
    visit(spring, false, full ? 12 : 14);
    EXPECT_EQ(spring->value, 0u);
    EXPECT_TRUE(flagged(25));
  }
  mapCell* untouched = place(49, 0xABCDu, 0, 16, 10);
  visit(untouched, false, 16);
  EXPECT_EQ(untouched->value, 0xABCDu) << "flag bit 0 stops the visit first";
}

}  // namespace
