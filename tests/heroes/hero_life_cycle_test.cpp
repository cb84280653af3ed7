// A hero's life in a game: set-up from the table rows, joining a player on
// the map (a town there gets it as visitor), hiring from the map's tavern,
// and leaving play, into freedom or after a flight into a tavern slot.
#include "game/heroes/hero_record.h"
#include "game/shell/random.h"
#include "game/state/turn_state.h"
#include "tests/heroes/heroes_fixture.h"
#include "tests/state/army_fixtures.h"
#include "tests/net/hosted_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace heroes_testing;

namespace {

// Checks the record changes that follow a hero from set-up through joining or hiring to leaving
// play. The helper calls Init first and JoinPlayer after it, which puts the hero on the map, in
// its player's list and in the owner table; RemoveFromPlayer takes it out of the same places. The
// tests look at several of these places together, since they have to agree. Sent messages, logged
// calls and event records show what the rest of the game is told.
class HeroLifeTest : public HeroGameTest {
 protected:
  void SetUp() override {
    HeroGameTest::SetUp();
    makeMap(16, false);
  }
  // Hero id set up and given to the player at (x, y) on level 0.
  hero& joined(int id, int playerIndex, int x, int y) {
    hero& record = g().heroes[id];
    record.Init(id);
    EXPECT_TRUE(record.JoinPlayer(playerIndex, mapPoint::Pack(x, y, 0), true));
    return record;
  }
};

TEST_F(HeroLifeTest, InitTakesTheRowsOfTheHeroAndItsClass) {
  heroTraits& row = gHeroTraits[37];
  row.name = "Bartholomew the Long";  // cut at 12 characters
  row.heroClass = 4;
  row.hasSpellBook = 1;
  row.startingSpell = 53;
  heroClassTraits& cls = gHeroClassTraits[4];
  cls.classFactor = 0.8f;
  cls.primaryStart[0] = 1;
  cls.primaryStart[1] = 2;
  cls.primaryStart[2] = 3;
  cls.primaryStart[3] = 4;

  hero& h = g().heroes[37];
  // Init is called on a used record here: experience, flags and luck must outlive it, while army
  // types are cleared and the counts beside them stay.
  h.experience = 333;
  h.flags = 0x10;
  h.tempLuck = 2;
  h.army.count[3] = 9;
  // Seeded directly before Init, whose two draws make the hero's factor: 98 x 0.8 / 103 is about
  // 0.761.
  SeedRandom(4242);
  h.Init(37);

  // Eleven letters and the space make up the 12 characters that are kept.
  EXPECT_STREQ(h.name, "Bartholomew ");
  EXPECT_EQ(h.id, 37);
  EXPECT_EQ(h.portrait, 37);
  EXPECT_EQ(h.heroClass, 4);
  EXPECT_EQ(h.owner, -1);
  EXPECT_EQ(h.facing, 2);
  EXPECT_EQ(h.roamCentreX, 255);
  EXPECT_EQ(h.level, 1);
  EXPECT_EQ(std::vector<int>(h.primarySkills, h.primarySkills + 4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(h.doll[16].id, 3);
  EXPECT_EQ(h.doll[17].id, 0) << "the spell book";
  EXPECT_EQ(h.doll[17].scrollSpell, -1);
  EXPECT_EQ(h.doll[0].id, -1);
  EXPECT_EQ(h.spellBook[53], 1);
  EXPECT_EQ(h.castable[53], 1);
  EXPECT_EQ(h.skillCount, 0) << "the row names no secondary skill";
  EXPECT_EQ(h.spellPoints, 40) << "factor 1 x 10 x knowledge 4";
  EXPECT_EQ(h.army.type[3], -1);
  EXPECT_EQ(h.army.count[3], 9) << "counts are left as they were";
  EXPECT_EQ(h.destX, -1);
  EXPECT_EQ(h.flyLevel, -1);
  EXPECT_EQ(h.visionsLevel, -1);
  EXPECT_EQ(h.armyOptions, 2);
  EXPECT_EQ(h.placement.x, -1);
  EXPECT_EQ(h.experience, 333);
  EXPECT_EQ(h.flags, 0x10u);
  EXPECT_EQ(h.tempLuck, 2);
  // The two draws from seed 4242 are 98 and 103.
  EXPECT_FLOAT_EQ(h.factor, static_cast<float>(98 * 0.8 / 103));

  // A row without a book or spell gives neither.
  hero& plain = g().heroes[5];
  plain.Init(5);
  EXPECT_EQ(plain.doll[17].id, -1);
  EXPECT_EQ(std::count(plain.spellBook, plain.spellBook + hero::kSpells, 1), 0);
  EXPECT_EQ(plain.spellPoints, 10) << "knowledge is read as at least 1";
}

TEST_F(HeroLifeTest, JoiningOnATownMakesItTheVisitorAndLeavingRestoresTheCell) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  addTownAt(4, 5);
  gTurn.currentPlayerIndex = 3;
  hero& h = joined(9, 3, 4, 5);

  const mapCell& cell = *g().map.CellAt(4, 5, 0);
  // The hero takes over the cell's kind and value; the town stays reachable through the hero's
  // placement, and leaving brings the cell's old contents back.
  EXPECT_EQ(cell.kind, kObjectHero);
  EXPECT_EQ(cell.value, 9u);
  EXPECT_EQ(g().towns[0].visitingHero, 9);
  EXPECT_EQ(h.placement.GetTownUnder(), &g().towns[0]);
  EXPECT_EQ(h.owner, 3);
  EXPECT_EQ(g().heroOwner[9], 3);
  EXPECT_EQ(g().players[3].heroCount, 1);
  EXPECT_EQ(g().players[3].heroes[0], 9);
  std::vector<netMessage> sent = network.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 1060);
  // A 20-byte header and 8 bytes of payload. In the packed position x = 4 lies in the low bits and
  // y = 5 begins at bit 10, which gives 0x1404, sent low byte first as 4, 0x14.
  EXPECT_EQ(sent[0].TotalLength(), 28u);
  // Hero id, the packed position, the player whose turn it is.
  EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{9, 4, 0x14, 0, 3, 0, 0, 0}));
  EXPECT_TRUE(gSeamLog.calls.empty());
  EXPECT_EQ(state_testing::describeEventRecords(g()), std::vector<std::string>{"show 9"});

  // The first argument asks for the message and the event record; a later test passes false and
  // expects neither.
  h.RemoveFromPlayer(true, false);
  EXPECT_EQ(cell.kind, kObjectTown);
  EXPECT_EQ(cell.value, 0u);
  EXPECT_TRUE(cell.HasFlag(kCellEntrance));
  EXPECT_EQ(g().towns[0].visitingHero, -1) << "255 in the town's byte";
  EXPECT_EQ(g().heroOwner[9], kHeroFree);
  EXPECT_EQ(h.owner, -1);
  sent = network.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 1059);
  EXPECT_EQ(sent[0].TotalLength(), 24u);
  EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{9, 4, 0x14, 0}));
  EXPECT_EQ(gSeamLog.calls, (std::vector<std::string>{"reselect", "clear route", "hero list"}));
  EXPECT_EQ(state_testing::describeEventRecords(g()), (std::vector<std::string>{"show 9", "hide 9"}));
}

// Eight heroes are the limit for a player, and a refusal has to come before anything is paid or
// written.
TEST_F(HeroLifeTest, ANinthHeroIsRefusedAndNothingChanges) {
  for (int id = 0; id < 8; ++id) joined(id, 2, id, 1);
  hero& ninth = g().heroes[8];
  ninth.Init(8);
  gSeamLog = SeamLog{};
  // Enough gold for a hire at 2500, so the full list is the reason for the refusal.
  g().players[2].resources[kResourceGold] = 9000;
  g().mapTavernHeroes[0] = 8;

  EXPECT_FALSE(ninth.JoinPlayer(2, mapPoint::Pack(9, 9, 0), true));
  EXPECT_FALSE(ninth.Hire(2, mapPoint::Pack(9, 9, 0)));
  EXPECT_EQ(g().players[2].heroCount, 8);
  EXPECT_EQ(g().players[2].resources[kResourceGold], 9000);
  EXPECT_EQ(g().mapTavernHeroes[0], 8);
  EXPECT_EQ(g().heroOwner[8], kHeroFree);
  EXPECT_EQ(ninth.owner, -1);
  EXPECT_FALSE(ninth.placement.isPlaced);
  EXPECT_TRUE(gSeamLog.calls.empty());
  EXPECT_FALSE(ninth.JoinPlayer(8, mapPoint::Pack(9, 9, 0), true)) << "no player 8";
}

TEST_F(HeroLifeTest, HiringPaysAndEmptiesTheOfferedSlot) {
  g().mapTavernHeroes[0] = 20;
  g().mapTavernHeroes[1] = 21;
  g().players[1].resources[kResourceGold] = 3000;
  hero& h = g().heroes[21];
  h.Init(21);
  h.flags = 0xFF;
  ASSERT_TRUE(h.Hire(1, mapPoint::Pack(2, 3, 0)));
  EXPECT_EQ(g().players[1].resources[kResourceGold], 500);
  EXPECT_EQ(h.flags, 0u) << "hiring clears the flags";
  EXPECT_EQ(h.owner, 1);
  EXPECT_EQ(g().mapTavernHeroes[0], 20);
  EXPECT_EQ(g().mapTavernHeroes[1], -1) << "refilled (no new hero is offered yet)";
}

TEST_F(HeroLifeTest, LeavingCompactsTheListAndClearsSelectionAndGarrison) {
  gTurn.currentPlayerIndex = 4;
  joined(10, 4, 1, 1);
  hero& leaving = joined(11, 4, 2, 2);
  joined(12, 4, 3, 3);
  player& owner = g().players[4];
  owner.selectedHero = 11;
  addTownAt(2, 2);
  // Cleared later because this town stands on the hero's own cell; a town elsewhere with the same
  // entry keeps it.
  g().towns[0].garrisonHero = 11;
  addTownAt(7, 7);
  g().towns[1].garrisonHero = 11;  // elsewhere: not this hero's town
  leaving.army.Add(5, 10, -1);
  gSeamLog = SeamLog{};

  leaving.RemoveFromPlayer(false, false);
  EXPECT_EQ(owner.heroCount, 2);
  // Hero 12 moves up from place 2 to place 1 and the freed place gets -1, so the list has no gaps.
  EXPECT_EQ(std::vector<int>(owner.heroes, owner.heroes + 3), (std::vector<int>{10, 12, -1}));
  EXPECT_EQ(owner.selectedHero, -1);
  EXPECT_EQ(g().towns[0].garrisonHero, -1);
  EXPECT_EQ(g().towns[1].garrisonHero, 11);
  EXPECT_FALSE(leaving.army.HasAnyStack()) << "a fresh army from an empty row";
  EXPECT_EQ(leaving.destX, -1);
  EXPECT_EQ(gSeamLog.calls, (std::vector<std::string>{"unlift", "hero list"})) << "nothing sent or recorded";
  EXPECT_EQ(g().heroOwner[11], kHeroFree);
}

TEST_F(HeroLifeTest, AHeroInABoatLeavesTheBoat) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  hero& sailor = joined(30, 0, 6, 6);
  sailor.flags |= kHeroInBoat;
  boat& ship = g().boats.emplace_back();
  ship.inUse = 1;
  // The boat names its hero and the hero carries a flag for the boat, so leaving has to clear both
  // sides.
  ship.hero = 30;
  ship.aboard = 1;
  // The second argument is true here and no leaving message follows; in the town test it is false
  // and one is sent.
  sailor.RemoveFromPlayer(true, true);
  EXPECT_EQ(ship.inUse, 0);
  EXPECT_EQ(sailor.flags & kHeroInBoat, 0u);
  const std::vector<netMessage> sent = network.Take();
  ASSERT_EQ(sent.size(), 1u) << "only the join was sent";
  EXPECT_EQ(sent[0].type, 1060);
}

TEST_F(HeroLifeTest, AHeroThatFledWaitsInATavernSlotOfItsFormerOwner) {
  struct Case {
    const char* name;
    bool keptArmy;
  } cases[] = {{"fled", false}, {"fled with its army", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Gives the hero's row a starting army, so a rebuilt army can be told from the 50 of creature
    // 9 it had.
    gHeroTraits[40].startingCreatures[0] = 7;
    hero& fled = joined(40, 6, 5, 5);
    fled.spellPoints = 3;
    fled.maxMovement = 1500;
    fled.movementLeft = 200;
    fled.army.Add(9, 50, -1);
    player& former = g().players[6];
    // Slot 0 holds a hero waiting after a flight of its own; slot 1 a
    // tavern hero, which makes way.
    former.tavernHeroes[0] = 41;
    // This flag marks hero 41 as one that fled, so its slot is passed over; hero 42 is given no
    // such flag and is turned free.
    g().heroes[41].flags = kHeroInTavernSlot;
    g().heroOwner[41] = kHeroInTavern;
    former.tavernHeroes[1] = 42;
    g().heroOwner[42] = kHeroInTavern;
    // Exactly one of the two globals is set in each case, and it decides whether the army
    // survives.
    gBattleLoserFled = !c.keptArmy;
    gBattleLoserKeptArmy = c.keptArmy;

    fled.RemoveFromPlayer(true, false);
    EXPECT_EQ(former.tavernHeroes[0], 41);
    EXPECT_EQ(former.tavernHeroes[1], 40);
    EXPECT_EQ(g().heroOwner[40], kHeroInTavern);
    EXPECT_EQ(g().heroOwner[42], kHeroFree);
    EXPECT_NE(fled.flags & kHeroInTavernSlot, 0u);
    EXPECT_EQ(fled.owner, -1);
    // A flight keeps spell and movement points as they were, unlike an ordinary leave, which fills
    // them up.
    EXPECT_EQ(fled.spellPoints, 3);
    EXPECT_EQ(fled.maxMovement, 1500);
    EXPECT_EQ(fled.movementLeft, 200);
    if (c.keptArmy) {
      EXPECT_EQ(fled.army.type[0], 9);
      EXPECT_EQ(fled.army.count[0], 50);
    } else {
      EXPECT_EQ(fled.army.type[0], 7) << "a fresh starting army";
      EXPECT_EQ(fled.army.count[0], 1);
      EXPECT_EQ(fled.army.CountStacks(), 1);
    }
  }
}

TEST_F(HeroLifeTest, AHeroThatLeavesWithoutAFlightGetsFullPoints) {
  // Knowledge 6 makes the full spell points 6 x 10 = 60. An empty army counts as speed 20, so that
  // table entry gives the day's movement.
  gHeroClassTraits[0].primaryStart[3] = 6;
  gLandMovementBySpeed[20] = 1500;
  hero& h = joined(50, 1, 8, 8);
  h.spellPoints = 1;
  h.movementLeft = 700;
  h.RemoveFromPlayer(false, false);
  EXPECT_EQ(h.spellPoints, 60);
  EXPECT_EQ(h.maxMovement, 1500) << "a day's movement with no army";
  EXPECT_EQ(h.movementLeft, 1500);
  EXPECT_EQ(h.flags & kHeroInTavernSlot, 0u);
}

TEST_F(HeroLifeTest, LearnSpellKeepsToTheSpellTable) {
  hero& h = g().heroes[1];
  // 0 and 69 are the ends of the valid range; 70 and -1 lie just outside it and must write
  // nothing, which the count of 2 shows.
  h.LearnSpell(0);
  h.LearnSpell(69);
  h.LearnSpell(70);
  h.LearnSpell(-1);
  EXPECT_EQ(std::count(h.spellBook, h.spellBook + hero::kSpells, 1), 2);
  EXPECT_EQ(h.spellBook[69], 1);
  EXPECT_EQ(h.castable[0], 1);
}

TEST_F(HeroLifeTest, AStartingArmyTakesTheRowsStacksAndAWarMachineAsItsArtifact) {
  heroTraits& row = gHeroTraits[20];
  row.startingCreatures[0] = 14;
  row.startingCreatures[1] = 119;  // the ballista: artifact 4
  row.startingCreatures[2] = 16;
  row.stackMin[0] = 10;
  row.stackMax[0] = 20;
  row.stackMin[2] = 2;
  row.stackMax[2] = 4;
  // Bit 13 lets the artifact go into doll slot 13, where the ballista is looked for below.
  gArtifactTraits[4].slotMask = 1u << 13;
  int withBallista = 0;
  int withThird = 0;
  for (int seed = 1; seed <= 200; ++seed) {
    hero& h = g().heroes[20];
    h.Init(20);
    // Seeded after Init, because Init draws random numbers too and would shift the draws for the
    // army. Init also clears the doll and the army types left by the previous seed.
    SeedRandom(seed);
    g().GiveHeroStartingArmy(20, 0, false);
    ASSERT_EQ(h.army.type[0], 14);
    EXPECT_GE(h.army.count[0], 10);
    EXPECT_LE(h.army.count[0], 20);
    EXPECT_EQ(h.army.CountOfType(119), 0) << "the war machine never joins the army";
    EXPECT_EQ(h.army.type[2], -1) << "the third stack takes the slot the war machine left";
    const bool ballista = h.doll[13].id == 4;
    withBallista += ballista ? 1 : 0;
    if (h.army.type[1] == 16) {
      ++withThird;
      EXPECT_GE(h.army.count[1], 2);
      EXPECT_LE(h.army.count[1], 4);
    } else {
      EXPECT_EQ(h.army.type[1], -1);
    }
  }
  // 88 % of the heroes get the ballista, 25 % the third stack.
  EXPECT_GT(withBallista, 150);
  // Of 200 heroes about 176 and 50 are expected; the bounds leave room for chance but rule out a
  // machine given to all or a stack given to none.
  EXPECT_LT(withBallista, 200);
  EXPECT_GT(withThird, 25);
  EXPECT_LT(withThird, 80);

  // A plain second creature takes slot 1 and pushes the third to slot 2.
  row.startingCreatures[1] = 15;
  row.stackMin[1] = row.stackMax[1] = 6;
  bool sawThree = false;
  // The third stack comes in about a quarter of the cases, so 60 seeds are ample; the loop ends at
  // the first that brings it.
  for (int seed = 1; seed <= 60 && !sawThree; ++seed) {
    SeedRandom(seed);
    g().GiveHeroStartingArmy(20, 0, false);
    const armyGroup& army = g().heroes[20].army;
    if (army.type[2] == 16) {
      sawThree = true;
      EXPECT_EQ(army.type[1], 15);
      EXPECT_EQ(army.count[1], 6);
    }
  }
  EXPECT_TRUE(sawThree);

  // The one-creature form: one of the first creature.
  g().GiveHeroStartingArmy(20, 0, true);
  // A single stack is left although Init was not called again, so the method replaces the old army
  // and does not add to it.
  EXPECT_EQ(army_testing::stacksOf(g().heroes[20].army), (std::vector<std::pair<int, int>>{{14, 1}}));
}

}  // namespace
