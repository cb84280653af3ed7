// The scenario's victory and loss tests, one table over the condition
// kinds: who may win them (the team rule), what meets them, and the marks
// a met test leaves on the record.
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/scenario_records.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace state_testing;

namespace {

// Stands in both townX and townY, with townLevel 15, for a condition that any town may meet.
constexpr int kAnyTown = 1023;

// One row of the table. The loop sets up the world afresh, lets arrange fill it, runs test, then
// compares the returned value and the marks on the record. The test function gets only the two
// records, so rows that need a hero or a town reach it through gGame.
struct ConditionCase {
  const char* name;
  // Sets the world and the records up.
  std::function<void(game&, victoryCondition&, lossCondition&, TurnWorld&)> arrange;
  // Runs the test under scrutiny.
  std::function<bool(victoryCondition&, lossCondition&)> test;
  // Expected twice: as the test's return value, and as 1 or 0 in the record's achieved or lost
  // field.
  bool met;
  int mark;  // the winner or loser marked (255: none)
};

using ConditionTest = TurnWorld;

// Clears the marks as well as setting the kind, so that an unmet test must leave achieved at 0 and
// winner at 255 to pass. Loss rows don't call it; they set the loss record's kind themselves.
void victoryKind(victoryCondition& record, int kind) {
  record.kind = static_cast<uint8_t>(kind);
  record.achieved = 0;
  record.winner = 255;
}

const ConditionCase kCases[] = {
    {"resources met by a human",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 2);
       v.resource = kResourceGold;
       v.amount = 20000;
       // Holds exactly the amount asked for, so the row also pins that reaching the limit is
       // enough.
       g.players[0].resources[kResourceGold] = 20000;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestResources(); }, true, 0},
    {"resources never met by a computer-only team",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 2);
       v.resource = kResourceGold;
       v.amount = 20000;
       // 25000 is more than the 20000 needed, so only the rule about who may win can refuse this
       // player.
       g.players[1].resources[kResourceGold] = 25000;
       ConditionTest::selectPlayer(1);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestResources(); }, false, 255},
    {"resources met by computers when the record lets them",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 2);
       // The one difference from the row before: with this flag the same computer and the same
       // gold win.
       v.appliesToComputers = 1;
       v.resource = kResourceGold;
       v.amount = 20000;
       g.players[1].resources[kResourceGold] = 25000;
       ConditionTest::selectPlayer(1);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestResources(); }, true, 1},
    {"a computer on a human's team may win",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 2);
       v.resource = 3;
       v.amount = 10;
       // Puts computer player 1 on the team of player 0, a human, which qualifies it without
       // appliesToComputers.
       g.header.teams[1] = 0;
       g.players[1].resources[3] = 10;
       ConditionTest::selectPlayer(1);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestResources(); }, true, 1},
    {"a human without a team qualifies only through the flag",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 2);
       v.resource = 0;
       v.amount = 1;
       // -1 means no team. The player has 5 where 1 is needed, so the refusal comes from the team
       // rule and not from the amount.
       g.header.teams[0] = -1;
       g.players[0].resources[0] = 5;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestResources(); }, false, 255},
    {"an eliminated player meets nothing",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 2);
       v.resource = 0;
       v.amount = 1;
       g.players[0].resources[0] = 5;
       // Without this mark the 5 held against the 1 needed would meet the condition.
       g.eliminated[0] = 1;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestResources(); }, false, 255},
    {"a teammate's grail structure in any town",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 4);
       v.townX = v.townY = kAnyTown;
       v.townLevel = 15;
       // Player 2 becomes an ally of player 0. The winner marked is 2, the owner of the town with
       // the structure, not the teammate.
       g.header.teams[2] = 0;
       // Player 0's own town has no grail structure, so the test must look beyond it to the
       // teammate's.
       w.addTown(1, 0, 3, 3);
       ConditionTest::build(w.addTown(2, 2, 10, 10), kBuildingGrail);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestGrailBuilding(); }, true, 2},
    {"an enemy's grail structure does not count",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 4);
       v.townX = v.townY = kAnyTown;
       v.townLevel = 15;
       ConditionTest::build(w.addTown(2, 3, 10, 10), kBuildingGrail);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestGrailBuilding(); }, false, 255},
    {"a grail structure elsewhere than the named town",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 4);
       // The structure stands in player 0's own town at 10, 10, so only the mismatch with 4, 4
       // keeps the condition unmet.
       v.townX = 4;
       v.townY = 4;
       v.townLevel = 0;
       ConditionTest::build(w.addTown(2, 0, 10, 10), kBuildingGrail);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestGrailBuilding(); }, false, 255},
    {"a town upgrade whose town is off the map",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 3);
       // No town stands at 300, 300. The test has to answer false here, even though the town at
       // 10, 10 has both a capitol and a castle.
       v.townX = 300;
       v.townY = 300;
       v.townLevel = 0;
       town& place = w.addTown(0, 0, 10, 10);
       ConditionTest::build(place, kBuildingCapitol);
       ConditionTest::build(place, kBuildingCastle);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestTownUpgrade(); }, false, 255},
    {"a town upgrade met by the town's owner",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 3);
       v.townX = 10;
       v.townY = 10;
       v.townLevel = 0;
       // Hall level 1 is met by the city hall and fort level 1 by the citadel, both built below.
       // The mark goes to player 4 as the town's owner, with no call to selectPlayer.
       v.hallLevel = 1;
       v.fortLevel = 1;
       town& place = w.addTown(0, 4, 10, 10);
       ConditionTest::build(place, kBuildingCityHall);
       ConditionTest::build(place, kBuildingCitadel);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestTownUpgrade(); }, true, 4},
    {"a town upgrade of a level above 2 is never met",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 3);
       v.townX = 10;
       v.townY = 10;
       // Buildings 7 to 13 are all put up below, so it is the level of 3 that can't be met, not a
       // missing building.
       v.hallLevel = 3;
       town& place = w.addTown(0, 0, 10, 10);
       for (int b = 7; b <= 13; ++b) ConditionTest::build(place, b);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestTownUpgrade(); }, false, 255},
    {"all dwellings on a map without dwellings",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld&) { victoryKind(v, 8); },
     [](victoryCondition& v, lossCondition&) { return v.TestAllDwellings(); }, true, 0},
    {"all mines while an enemy holds one",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 9);
       g.mines.resize(2);
       g.mines[0].owner = 0;
       g.mines[1].owner = 5;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestAllMines(); }, false, 255},
    {"all mines held by the team",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 9);
       // The same two mines as in the row before, but player 5 is now on player 0's team, so its
       // mine no longer stands in the way.
       g.header.teams[5] = 0;
       g.mines.resize(2);
       g.mines[0].owner = 0;
       g.mines[1].owner = 5;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestAllMines(); }, true, 0},
    {"an artifact carried by a listed hero",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 0);
       v.artifact = 20;
       w.addHero(9, 0);
       g.heroes[9].backpack[0] = {20, -1};
       // Set along with the slot, so that the count agrees with what the backpack holds.
       g.heroes[9].backpackCount = 1;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestArtifact(); }, true, 0},
    {"creatures counted over heroes and town defenders",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 1);
       v.creatureType = 12;
       v.creatureCount = 30;
       // 18 with the hero and 12 in the town's garrison make exactly 30; neither would be enough
       // alone.
       w.addHero(3, 0).army.Add(12, 18, -1);
       w.addTown(0, 0, 20, 20).garrisonArmy.Add(12, 12, -1);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestCreatures(); }, true, 0},
    {"the captured town is the condition's",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 6);
       v.townX = 10;
       v.townY = 12;
       w.addTown(0, 0, 10, 12);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestCaptureTown(); }, true, 0},
    {"a defeated hero of the condition",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 5);
       // The player marked is the 3 handed to TestDefeatHero. The next row keeps this record and
       // passes hero 41 instead, which must leave it unmarked.
       v.hero = 40;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestDefeatHero(3, gGame->heroes[40]); }, true, 3},
    {"another hero defeated",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld&) {
       victoryKind(v, 5);
       v.hero = 40;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestDefeatHero(3, gGame->heroes[41]); }, false, 255},
    {"the monster beaten where the condition says",
     [](game&, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 7);
       v.monsterX = 7;
       v.monsterY = 8;
       // The test is given a hero rather than a player, and the mark is this hero's owner, 0.
       w.addHero(2, 0);
     },
     [](victoryCondition& v, lossCondition&) { return v.TestDefeatMonster(gGame->heroes[2], mapPoint::Pack(7, 8, 0)); },
     true, 0},
    {"an artifact brought into the condition's town",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld& w) {
       victoryKind(v, 10);
       v.artifact = 33;
       v.townX = 14;
       v.townY = 15;
       w.addHero(6, 0);
       g.heroes[6].backpack[0] = {33, -1};
       g.heroes[6].backpackCount = 1;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestArtifactInTown(gGame->heroes[6], mapPoint::Pack(14, 15, 0)); },
     true, 0},
    {"a test of another kind",
     [](game& g, victoryCondition& v, lossCondition&, TurnWorld&) {
       // Kind 9 is the mines condition, while the row calls TestResources: a test must refuse a
       // record of another kind, whatever the player holds.
       victoryKind(v, 9);
       g.players[0].resources[0] = 99;
     },
     [](victoryCondition& v, lossCondition&) { return v.TestResources(); }, false, 255},
    {"a 30-day limit on day 30",
     [](game& g, victoryCondition&, lossCondition& l, TurnWorld&) {
       l.kind = 2;
       l.days = 30;
       // Weeks and months count from 1, so the total is day + 7 * week + 28 * month - 35, where 35
       // takes off the first week and month. Day 30 itself is still within the limit.
       g.day = 2;
       g.week = 1;
       g.month = 2;  // 2 + 7 + 56 - 35 = 30
     },
     [](victoryCondition&, lossCondition& l) { return l.TestTimeLimit(); }, false, 255},
    {"a 30-day limit lost on day 31",
     [](game& g, victoryCondition&, lossCondition& l, TurnWorld&) {
       l.kind = 2;
       l.days = 30;
       g.day = 3;
       g.week = 1;
       g.month = 2;  // 31
     },
     [](victoryCondition&, lossCondition& l) { return l.TestTimeLimit(); }, true, 0},
    {"the condition's town lost",
     [](game&, victoryCondition&, lossCondition& l, TurnWorld& w) {
       l.kind = 0;
       // 1034 keeps 10 in its low ten bits, which matches the town's x.
       l.townX = 10 + 1024;  // only the low ten bits are compared
       l.townY = 11;
       // The town belongs to player 6 by now, yet the loser is the 0 passed to TestTownLost, not
       // the current owner.
       w.addTown(0, 6, 10, 11);
     },
     [](victoryCondition&, lossCondition& l) { return l.TestTownLost(0, gGame->towns[0]); }, true, 0},
    {"the condition's hero lost",
     [](game&, victoryCondition&, lossCondition& l, TurnWorld&) {
       l.kind = 1;
       // TestHeroLost sets lost but names no loser, so this met row still expects 255.
       l.hero = 17;
     },
     [](victoryCondition&, lossCondition& l) { return l.TestHeroLost(gGame->heroes[17]); }, true, 255},
    {"either hero of the third campaign's second scenario",
     [](game& g, victoryCondition&, lossCondition& l, TurnWorld&) {
       l.kind = 1;
       l.hero = 4;
       // All three settings are needed for hero 5 to count in place of hero 4. The test also
       // writes the hero that was lost into the record, which the row checks by reading l.hero
       // after the call.
       gIsCampaignGame = true;
       g.campaign.campaignId = 3;
       g.campaign.scenarioIndex = 2;
     },
     [](victoryCondition&, lossCondition& l) { return l.TestHeroLost(gGame->heroes[5]) && l.hero == 5; }, true, 255},
    {"hero 5 anywhere else",
     [](game&, victoryCondition&, lossCondition& l, TurnWorld&) {
       l.kind = 1;
       // The same heroes outside the campaign: the loss of hero 5 must not count for hero 4.
       l.hero = 4;
     },
     [](victoryCondition&, lossCondition& l) { return l.TestHeroLost(gGame->heroes[5]); }, false, 255},
};

TEST_F(ConditionTest, EachKindMeetsItsConditionAndMarksTheRecord) {
  for (const ConditionCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The framework has already run this once for the test; it runs again for each row so that
    // towns, mines, teams and marks of one row don't reach the next.
    SetUp();
    victoryCondition& victory = g().header.victory;
    lossCondition& loss = g().header.loss;
    c.arrange(g(), victory, loss, *this);
    const bool met = c.test(victory, loss);
    EXPECT_EQ(met, c.met);
    // Only loss rows give the loss record a kind, so this tells which of the two records to check.
    // It relies on SetUp leaving kNoCondition there.
    const bool lossCase = loss.kind != kNoCondition;
    if (lossCase) {
      EXPECT_EQ(loss.lost, c.met ? 1 : 0);
      EXPECT_EQ(loss.loser, c.mark);
    } else {
      EXPECT_EQ(victory.achieved, c.met ? 1 : 0);
      EXPECT_EQ(victory.winner, c.mark);
    }
    // A global that a campaign row turns on; left set, it would change what the following rows
    // test.
    gIsCampaignGame = false;
  }
}

TEST_F(ConditionTest, TargetTownsAndCaptureTargets) {
  // Both towns have no owner (-1): whether a town is the target depends on its place, not on who
  // holds it.
  town& named = addTown(0, -1, 10, 12);
  town& other = addTown(0, -1, 20, 20);
  victoryCondition& victory = g().header.victory;
  victory.kind = 6;
  victory.townX = 10;
  victory.townY = 12;
  EXPECT_TRUE(victory.IsTargetTown(named));
  EXPECT_FALSE(victory.IsTargetTown(other));
  EXPECT_TRUE(victory.IsCaptureTarget(named));
  EXPECT_FALSE(victory.IsCaptureTarget(other));
  victory.townX = victory.townY = kAnyTown;
  victory.townLevel = 15;
  EXPECT_TRUE(victory.IsTargetTown(other)) << "any town will do";
  // The any-town coordinates still stand, so the kind alone makes the answer false.
  victory.kind = 3;
  EXPECT_FALSE(victory.IsCaptureTarget(named)) << "only a capture condition has a capture target";
}

TEST_F(ConditionTest, AppliesToPlayerFollowsTheTeams) {
  victoryCondition& victory = g().header.victory;
  // Three ways to stand to the human player 0: player 3 shares the team, player 4 has none, and
  // player 1 keeps the team it was set up with.
  g().header.teams[3] = 0;
  g().header.teams[4] = -1;
  EXPECT_TRUE(victory.AppliesToPlayer(0));
  EXPECT_TRUE(victory.AppliesToPlayer(3)) << "a computer on the human's team";
  EXPECT_FALSE(victory.AppliesToPlayer(1));
  EXPECT_FALSE(victory.AppliesToPlayer(4));
  // The flag lets in even player 4, who has no team and was refused just above.
  victory.appliesToComputers = 1;
  EXPECT_TRUE(victory.AppliesToPlayer(4));
}

}  // namespace
