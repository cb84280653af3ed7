// The scenario's timed and town events (which day they fire, for whom,
// what they give or take and show), the exits of teleporting objects, and
// the count of towns with a tavern.
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace state_testing;

namespace {

class EventsTest : public ScreenTurnWorld {
 public:
  // Plays days 1-20 and notes the days on which the event took a unit of
  // wood from player 0.
  std::vector<int> daysFired(const timedEvent& event) {
    g().map.timedEvents = {event};
    std::vector<int> days;
    for (int played = 1; played <= 20; ++played) {
      g().day = static_cast<int16_t>((played - 1) % 7 + 1);
      g().week = static_cast<int16_t>((played - 1) / 7 % 4 + 1);
      g().month = 1;
      g().players[0].resources[0] = 100;
      g().RunTimedEvents();
      if (g().players[0].resources[0] != 100) days.push_back(played);
    }
    return days;
  }
  // Not shown: nobody plays at this machine.
  void quiet() { g().players[0].playsHere = 0; }
};

timedEvent woodEvent(uint16_t firstDay, uint16_t interval) {
  timedEvent event;
  event.message = "Wood";
  event.resources[0] = -1;
  event.players = 0xFF;
  event.firstDay = firstDay;
  event.interval = interval;
  return event;
}

TEST_F(EventsTest, WhichDaysAnEventFires) {
  quiet();
  EXPECT_EQ(daysFired(woodEvent(1, 7)), (std::vector<int>{1, 8, 15}));
  EXPECT_EQ(daysFired(woodEvent(3, 0)), (std::vector<int>{3}));
  EXPECT_EQ(daysFired(woodEvent(0, 0)), std::vector<int>{});
  EXPECT_EQ(daysFired(woodEvent(4, 5)), (std::vector<int>{4, 9, 14, 19}));
}

TEST_F(EventsTest, ComputerPlayersNeedTheEventsFlag) {
  timedEvent event = woodEvent(1, 0);
  event.players = 1 << 1;
  g().map.timedEvents = {event};
  selectPlayer(1);
  g().players[1].resources[0] = 10;
  g().RunTimedEvents();
  EXPECT_EQ(g().players[1].resources[0], 10);
  g().map.timedEvents[0].appliesToComputer = 1;
  g().RunTimedEvents();
  EXPECT_EQ(g().players[1].resources[0], 9);
  // Never for a player the event does not name.
  quiet();
  selectPlayer(0);
  g().players[0].resources[0] = 10;
  g().RunTimedEvents();
  EXPECT_EQ(g().players[0].resources[0], 10);
}

TEST_F(EventsTest, ALossBeyondTheHoldingTakesItAllAndShowsIt) {
  timedEvent event;
  event.message = "The tax collector calls.";
  event.resources[kResourceGold] = -500;
  event.resources[3] = 7;
  event.players = 1;
  event.firstDay = 1;
  g().players[0].resources[kResourceGold] = 200;
  g().map.timedEvents = {event};
  answer();
  g().RunTimedEvents();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(g().players[0].resources[kResourceGold], 0);
  EXPECT_EQ(g().players[0].resources[3], 7);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "The tax collector calls.");
  EXPECT_EQ(shown[0].pictureKind, 3);
  EXPECT_EQ(shown[0].pictureValue, 7);
}

TEST_F(EventsTest, TheLossIsMarkedForTheRequester) {
  // The picture of a loss carries the amount shown minus 100000.
  timedEvent event = woodEvent(1, 0);
  event.resources[0] = -500;
  event.message = "Lost";
  g().players[0].resources[0] = 200;
  g().map.timedEvents = {event};
  answer();
  g().RunTimedEvents();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].pictureKind, 0);
  EXPECT_EQ(shown[0].pictureValue, -200 - 100000);
}

TEST_F(EventsTest, TownEventsFireForTheTownsOwner) {
  quiet();
  addTown(0, 0, 10, 10);
  addTown(0, 1, 20, 20);
  townEvent mine;
  mine.event = woodEvent(1, 0);
  mine.town = 0;
  townEvent theirs = mine;
  theirs.town = 1;
  townEvent nowhere = mine;
  nowhere.town = 9;  // names no town
  g().map.townEvents = {mine, theirs, nowhere};
  g().players[0].resources[0] = 10;
  g().RunTownEvents();
  EXPECT_EQ(g().players[0].resources[0], 9);
}

class ExitsTest : public TurnWorld {
 public:
  // An object of the kind at the position, its entrance there.
  mapPoint place(int kind, int x, int y, uint32_t value) {
    mapCell* cell = g().map.CellAt(x, y, 0);
    cell->kind = kind;
    cell->value = value;
    cell->SetFlag(kCellEntrance, true);
    return mapPoint::Pack(x, y, 0);
  }
  // A hero of the owner stands on the cell.
  void stand(int heroId, int owner, int x, int y) {
    hero& standing = addHero(heroId, owner, x, y);
    standing.placement.PlaceOnMap(kObjectHero, heroId);
  }
};

TEST_F(ExitsTest, TwoWayTeleportsLeadElsewhereButNotOntoAnAlly) {
  g().twoWayTeleports[1] = {place(45, 5, 5, 10), place(45, 30, 30, 11)};
  mapPoint exit;
  ASSERT_TRUE(g().FindTwoWayTeleportExit(1, 10, &exit));
  EXPECT_EQ(exit, mapPoint::Pack(30, 30, 0));
  // An ally on the only other end: no way through.
  g().header.teams[2] = 0;
  stand(50, 2, 30, 30);
  EXPECT_FALSE(g().FindTwoWayTeleportExit(1, 10, &exit));
  // An enemy there may be met.
  g().header.teams[2] = 2;
  EXPECT_TRUE(g().FindTwoWayTeleportExit(1, 10, &exit));
  EXPECT_FALSE(g().FindTwoWayTeleportExit(3, 10, &exit)) << "no such subtype";
}

TEST_F(ExitsTest, ExitsAreDrawnAmongTheCandidates) {
  g().oneWayTeleportExits[0] = {place(44, 1, 1, 0), place(44, 2, 1, 0xFFFFFFFF), place(44, 3, 1, 5)};
  std::vector<mapPoint> seen;
  for (int seed = 1; seed < 40; ++seed) {
    SeedRandom(seed);
    mapPoint exit;
    ASSERT_TRUE(g().FindOneWayTeleportExit(0, &exit));
    seen.push_back(exit);
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), mapPoint::Pack(1, 1, 0)), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), mapPoint::Pack(3, 1, 0)), seen.end());
  EXPECT_EQ(std::find(seen.begin(), seen.end(), mapPoint::Pack(2, 1, 0)), seen.end()) << "a value word of -1";

  g().kind111Objects = {place(111, 6, 6, 1)};
  mapPoint exit;
  EXPECT_FALSE(g().FindKind111Exit(1, &exit)) << "only the entrance itself";
}

TEST_F(ExitsTest, PairedObjectsFindTheirPartnerOrNone) {
  g().pairedExits = {place(103, 4, 4, 0), place(103, 9, 9, 1)};
  g().pairedExitPartners = {1, 0};
  const mapPoint none = mapPoint::Pack(255, 255, 15);
  EXPECT_EQ(g().FindPairedExit(*g().map.CellAt(4, 4, 0)), mapPoint::Pack(9, 9, 0));
  // A hero standing on the partner's entrance: still the partner.
  stand(60, 1, 9, 9);
  EXPECT_EQ(g().FindPairedExit(*g().map.CellAt(4, 4, 0)), mapPoint::Pack(9, 9, 0));
  // The partner gone.
  g().heroes[60].placement.RemoveFromMap();
  g().map.CellAt(9, 9, 0)->kind = 0;
  EXPECT_EQ(g().FindPairedExit(*g().map.CellAt(4, 4, 0)).x(), 255);
  EXPECT_EQ(g().FindPairedExit(*g().map.CellAt(4, 4, 0)), none);
  // A value word or a pair index (from a saved game) naming nothing.
  g().map.CellAt(4, 4, 0)->value = 7;
  EXPECT_EQ(g().FindPairedExit(*g().map.CellAt(4, 4, 0)), none);
  g().map.CellAt(4, 4, 0)->value = 0;
  for (int32_t pair : {-1, 2, 1000}) {
    g().pairedExitPartners[0] = pair;
    EXPECT_EQ(g().FindPairedExit(*g().map.CellAt(4, 4, 0)), none) << pair;
  }
}

TEST_F(ExitsTest, TownsWithATavern) {
  build(addTown(1, 0, 1, 1), kBuildingTavern);
  build(addTown(0, 0, 3, 3), kBuildingSpecial3);  // a type-0 town's own
  build(addTown(2, 0, 5, 5), kBuildingSpecial3);
  build(addTown(1, 1, 7, 7), kBuildingTavern);
  EXPECT_EQ(g().CountTownsWithBuilding5(0), 2);
  EXPECT_EQ(g().CountTownsWithBuilding5(1), 1);
  EXPECT_EQ(g().CountTownsWithBuilding5(9), 0);
}

}  // namespace
