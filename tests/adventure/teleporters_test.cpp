// The teleporters on the open map (the walker lifted off it, as a moving
// hero is): the jump to an exit of the channel, the
// meeting with a hero who stands on the exit (recorded through the visit
// table's hero entry) with the reveal around it and message 1021, and the
// hazard's halving of a human's weakest stack.
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_dispatch.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/state/army_group.h"
#include "game/state/map_data.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "tests/net/hosted_game.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// What the hero entry of the visit table saw, and what the meeting does:
// the exit's hero leaves, stays, or beats the visitor.
enum class meetingEnd { exitHeroLeaves, exitHeroStays, visitorLoses };
meetingEnd gMeetingEnd = meetingEnd::exitHeroStays;
std::vector<mapPoint> gMeetings;

void recordMeeting(const visitCall& call) {
  gMeetings.push_back(call.position);
  hero& other = gGame->heroes[call.cell->value];
  switch (gMeetingEnd) {
    case meetingEnd::exitHeroLeaves:
      other.placement.RemoveFromMap();
      other.owner = -1;
      break;
    case meetingEnd::exitHeroStays: break;
    case meetingEnd::visitorLoses:
      call.visitor.placement.RemoveFromMap();
      call.visitor.owner = -1;
      break;
  }
}

class Teleporters : public HeroWalkWorld {
 protected:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    gMeetings.clear();
    gMeetingEnd = meetingEnd::exitHeroStays;
    gVisitTable[kObjectHero].handlers[0] = recordMeeting;
  }
  void TearDown() override {
    gVisitTable = DefaultVisitTable();
    HeroWalkWorld::TearDown();
  }
  // An object's entrance at (x, y) with the subtype and value word.
  mapCell* object(int kind, int subtype, uint32_t value, int x, int y) {
    entrance(x, y, kind, value);
    cell(x, y).subtype = static_cast<int16_t>(subtype);
    return &cell(x, y);
  }
  // The entrance visited at (11, 10), beside the walker, and its exit at
  // (30, 30): a one-way pair of channel 1, a two-way pair of channel 2, or
  // two hazards.
  mapCell* pair(int kind) {
    const mapPoint exit = mapPoint::Pack(30, 30, 0);
    switch (kind) {
      case 43:
        object(44, 1, 0, 30, 30);
        g().oneWayTeleportExits[1] = {exit};
        return object(43, 1, 0, 11, 10);
      case 45:
        object(45, 2, 1, 30, 30);
        g().twoWayTeleports[2] = {mapPoint::Pack(11, 10, 0), exit};
        return object(45, 2, 0, 11, 10);
      default:
        object(111, 0, 1, 30, 30);
        g().kind111Objects = {mapPoint::Pack(11, 10, 0), exit};
        return object(111, 0, 0, 11, 10);
    }
  }
  void visit(mapCell* entrance) { VisitObject(*manager, *walker, entrance, mapPoint::Pack(11, 10, 0), false); }
};

TEST_F(Teleporters, EachTeleporterSendsTheHeroToItsExit) {
  for (int kind : {43, 45, 111}) {
    SCOPED_TRACE(kind);
    walker->placement.x = walker->placement.y = 10;
    visit(pair(kind));
    EXPECT_EQ(at(*walker), std::make_pair(30, 30));
    EXPECT_TRUE(gMeetings.empty());
  }
}

TEST_F(Teleporters, AHeroOnTheExitIsMetFirstAndTheVisitorJumpsOnlyToAnEmptyExit) {
  const struct Case {
    const char* what;
    int kind;
    meetingEnd end;
    bool jumps;
  } cases[] = {
      {"one-way, the exit's hero stays", 43, meetingEnd::exitHeroStays, false},
      {"one-way, the exit's hero is beaten", 43, meetingEnd::exitHeroLeaves, true},
      {"one-way, the visitor is beaten", 43, meetingEnd::visitorLoses, false},
      {"two-way, the exit's hero stays", 45, meetingEnd::exitHeroStays, false},
      {"two-way, the exit's hero is beaten", 45, meetingEnd::exitHeroLeaves, true},
      {"hazard, the exit's hero stays", 111, meetingEnd::exitHeroStays, false},
      {"hazard, the exit's hero is beaten", 111, meetingEnd::exitHeroLeaves, true},
      {"hazard, the visitor is beaten", 111, meetingEnd::visitorLoses, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gMeetings.clear();
    gMeetingEnd = c.end;
    walker->owner = 0;
    walker->placement.x = walker->placement.y = 10;
    mapCell* entrance = pair(c.kind);
    hero& enemy = placeHero(1, 1, 30, 30);
    // Player 0 does not see the land around the exit yet.
    for (int y = 27; y <= 33; ++y) {
      for (int x = 27; x <= 33; ++x) *GetShroudCell(x, y, 0) = 0;
    }
    visit(entrance);
    ASSERT_EQ(gMeetings.size(), 1u);
    EXPECT_EQ(gMeetings[0], mapPoint::Pack(30, 30, 0));
    EXPECT_NE(*GetShroudCell(31, 31, 0) & 1, 0) << "radius 1 around the exit";
    if (!c.jumps) {
      EXPECT_EQ(*GetShroudCell(33, 30, 0) & 1, 0) << "no further";
    }
    if (c.jumps) {
      EXPECT_EQ(at(*walker), std::make_pair(30, 30));
    } else if (c.end == meetingEnd::exitHeroStays) {
      EXPECT_EQ(at(*walker), std::make_pair(10, 10)) << "the visitor stays at the entrance";
      EXPECT_EQ(cell(30, 30).value, 1u) << "the exit's hero stands there still";
    }
    enemy.placement.RemoveFromMap();
    enemy.owner = 1;
  }
}

// An allied hero on the only exit makes it none: nothing happens.
TEST_F(Teleporters, AnAlliedHeroOnTheOnlyExitLeavesNoExit) {
  g().header.teams[1] = g().header.teams[0];
  mapCell* entrance = pair(43);
  placeHero(1, 1, 30, 30);
  visit(entrance);
  EXPECT_TRUE(gMeetings.empty());
  EXPECT_EQ(at(*walker), std::make_pair(10, 10));
}

// In a network game the meeting's reveal goes to the other machines as
// message 1021: the exit, the current player and radius 1.
TEST_F(Teleporters, TheRevealAtAnOccupiedExitGoesOutAsMessage1021) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  network.Take();
  mapCell* entrance = pair(43);
  placeHero(1, 1, 30, 30);
  visit(entrance);
  std::vector<netMessage> reveals;
  for (netMessage& message : network.Take()) {
    if (message.type == 1021) reveals.push_back(message);
  }
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_EQ(reveals[0].TotalLength(), 32u);
  ByteReader reader(reveals[0].payload);
  mapPoint position;
  position.read(reader);
  EXPECT_EQ(position, mapPoint::Pack(30, 30, 0));
  EXPECT_EQ(reader.u8(), 0);
  EXPECT_EQ(reader.i32(), 0);
  EXPECT_EQ(reader.i32(), 1);
  EXPECT_TRUE(reader.ok());
}

TEST_F(Teleporters, TheHazardHalvesAHumansWeakestStack) {
  // Fight values 10 (type 0), 30 (type 2) and 1000 (type 27).
  gCreatureTraits[0].fightValue = 10;
  gCreatureTraits[2].fightValue = 30;
  gCreatureTraits[27].fightValue = 1000;
  struct Stack {
    int type;
    int count;
  };
  const struct Case {
    const char* what;
    std::vector<Stack> army;
    int owner;
    bool wearsProtection;
    std::vector<Stack> after;
  } cases[] = {
      {"the smallest count times fight value", {{0, 10}, {2, 3}, {27, 1}}, 0, false, {{0, 10}, {2, 1}, {27, 1}}},
      {"equal values: the earlier slot", {{0, 3}, {2, 1}}, 0, false, {{0, 1}, {2, 1}}},
      {"a stack of 1 among two is removed", {{2, 5}, {0, 1}}, 0, false, {{2, 5}, {-1, 0}}},
      {"a single stack of 1 stays", {{0, 1}}, 0, false, {{0, 1}}},
      {"a single stack of 7 keeps 3", {{0, 7}}, 0, false, {{0, 3}}},
      {"a computer's hero loses nothing", {{0, 10}, {2, 3}}, 1, false, {{0, 10}, {2, 3}}},
      {"artifact 123 protects", {{0, 10}, {2, 3}}, 0, true, {{0, 10}, {2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero& h = g().heroes[7];
    h.owner = static_cast<int8_t>(c.owner);
    h.army.Clear();
    for (size_t slot = 0; slot < c.army.size(); ++slot) {
      h.army.Add(c.army[slot].type, c.army[slot].count, static_cast<int>(slot));
    }
    for (artifactEntry& worn : h.doll) worn = artifactEntry{-1, -1};
    if (c.wearsProtection) h.doll[0] = artifactEntry{123, -1};
    HalveWeakestStack(*manager, h, nullptr, mapPoint::Pack(11, 10, 0), false);
    for (size_t slot = 0; slot < c.after.size(); ++slot) {
      EXPECT_EQ(h.army.type[slot], c.after[slot].type) << slot;
      EXPECT_EQ(h.army.count[slot], c.after[slot].count) << slot;
    }
  }
}

}  // namespace
