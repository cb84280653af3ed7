// The recorded events: the saved form of every kind (golden bytes, read
// back, hostile lists refused), the reveals and their records, the trim as
// a turn starts and the rewind of a recorded turn.
#include "game/state/event_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/net/net_message.h"
#include "tests/net/hosted_game.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

using namespace state_testing;

namespace {

// The events under test collect in g().eventRecords, each stamped with the player whose turn it
// is. The tests write that list to bytes, read it back, trim it or rewind it, all against one
// small game whose sizes set the limits for valid indices.
class EventRecords : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The map is 36 by 36 with two levels, so coordinates run from 0 to 35 and level 1 is valid,
    // as the teleport below needs.
    makeMap(36, true);
    // Valid mines are thus 0 to 2 and boats 0 to 3; the refused lists further down step just past
    // or far beyond these sizes.
    g().mines.resize(3);
    g().towns.resize(2);
    g().boats.resize(4);
    for (int i = 0; i < 4; ++i) g().boats[static_cast<size_t>(i)].index = static_cast<uint8_t>(i);
    g().map.objects.resize(6);
    for (int i = 0; i < kPlayerCount; ++i) g().header.teams[i] = static_cast<int8_t>(i);
    // New records take their owner from here, which is the 2 after the kind in every golden
    // record.
    gTurn.currentPlayerIndex = 2;
  }

  // Hero 5 of player 2 at (3, 4), facing 6.
  hero& heroAt34() {
    hero& walker = g().heroes[5];
    walker.id = 5;
    walker.owner = 2;
    walker.placement.x = 3;
    walker.placement.y = 4;
    walker.placement.level = 0;
    walker.facing = 6;
    return walker;
  }

  // One record of every kind, with values worth telling apart.
  void recordOneOfEach() {
    hero& walker = heroAt34();
    // Recording does not move the hero, so the teleport on the next line starts from (3, 4) as
    // well.
    RecordMoveHero(g(), walker, 3, mapPoint::Pack(4, 5, 0));
    // A packed point is written low byte first with y from bit 10 and the level from bit 20: (20,
    // 21, 1) gives 20, then 21 * 4 = 0x54, then 0x10.
    RecordTeleport(g(), walker, mapPoint::Pack(20, 21, 1));
    RecordClaimMine(g(), 1, 2);
    RecordClaimTown(g(), 1, 2);
    RecordHideBoat(g(), g().boats[2]);
    RecordShowBoat(g(), g().boats[3], mapPoint::Pack(7, 8, 0));
    mapCell& cell = *g().map.CellAt(9, 9, 0);
    cell.objectIndex = 4;
    // Four different bytes make the order visible: they must come out as 4, 3, 2, 1.
    cell.value = 0x01020304;
    cell.subtype = 0x1234;
    RecordEraseObject(&cell, mapPoint::Pack(9, 9, 0));
    // The new owner -1 is written as 0xFF, ahead of the hero's present owner 2.
    RecordHideHero(g(), walker, -1);
    RecordShowHero(g(), walker, 2, mapPoint::Pack(10, 11, 0), true);
    RecordPlayerDeath(g(), 6);
    RecordShroudChanges(g(), {{mapPoint::Pack(1, 2, 0), 0x0001, 0x0005}});
  }

  std::vector<uint8_t> written() {
    ByteWriter writer;
    g().WriteEventRecords(writer);
    EXPECT_TRUE(writer.ok());
    return writer.data();
  }
};

// The bytes of recordOneOfEach's list.
const std::vector<uint8_t> kGolden = {
    11, 0, 0, 0,                                                      // count
    1, 2, 5, 0, 0, 0, 3, 3, 0x10, 0, 4, 0x14, 0,                      // step: owner, hero, direction, from, to
    2, 2, 5, 0, 0, 0, 6, 3, 0x10, 0, 20, 0x54, 0x10,                  // teleport: the facing, then the target
    3, 2, 1, 0, 0, 0, 0xFF, 2,                                        // mine 1: old owner, new owner
    4, 2, 1, 0, 0, 0, 0, 2,                                           // town 1: was owned by 0
    5, 2, 2,                                                          // boat 2 hidden
    6, 2, 3, 7, 0x20, 0, 0xFF, 0xFF, 0xFF,                            // boat 3 to (7, 8), from nowhere
    7, 2, 9, 0x24, 0, 4, 0, 0, 0, 4, 3, 2, 1, 0x34, 0x12, 0, 0,       // erase at (9, 9): object, data, value
    8, 2, 5, 0, 0, 0, 0xFF, 2,                                        // hero 5 leaves player 2
    9, 2, 5, 0, 0, 0, 2, 2, 10, 0x2C, 0, 3, 0x10, 0, 1, 0,            // shown at (10, 11) in a boat
    10, 2, 6,                                                         // player 6 left
    11, 2, 1, 0, 1, 0x08, 0, 0, 1, 0, 5, 0,                           // one shroud entry at (1, 2)
};

TEST_F(EventRecords, EveryKindWritesItsBytesAndReadsBack) {
  // This has to be set before recording, because the claim stores the former owner. 0 also sets
  // the town's bytes apart from the mine's 0xFF.
  g().towns[1].owner = 0;
  recordOneOfEach();
  ASSERT_EQ(written(), kGolden);

  // Moving the list out empties the game's own, so what is compared afterwards can only come from
  // the reader.
  auto before = std::move(g().eventRecords);
  ByteReader reader(kGolden);
  ASSERT_TRUE(g().ReadEventRecords(reader));
  EXPECT_TRUE(reader.atEnd());
  ASSERT_EQ(g().eventRecords.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // This works because recordOneOfEach records kinds 1 to 11 in order; a new kind must be added
    // at the matching place.
    EXPECT_EQ(g().eventRecords[i]->Kind(), i + 1);
    EXPECT_EQ(g().eventRecords[i]->owner, 2);
  }
  EXPECT_EQ(written(), kGolden) << "the same bytes again";
  // A cast to a reference throws when the record has another type, so a wrong class fails the test
  // here.
  const auto& step = dynamic_cast<const type_record_move_hero&>(*g().eventRecords[0]);
  // The hero faced 6 when the step was recorded, but the saved form has no room for that facing.
  // The direction of the step, 3, takes its place on reading.
  EXPECT_EQ(step.fromFacing, 3) << "a step read from a file faces the way it went";
  const auto& shroud = dynamic_cast<const type_record_shroud&>(*g().eventRecords[10]);
  ASSERT_EQ(shroud.changes.size(), 1u);
  EXPECT_EQ(shroud.changes[0].newBits, 5);
}

TEST_F(EventRecords, AHostileListFailsTheLoadAndTouchesNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Each list starts with a four-byte count, then kind, owner and the fields of that kind, and
  // most break a single rule. For example, 0x10, 0x27 is a count of 10,000 with three bytes behind
  // it, and x = 40 lies beyond the last column, 35.
  const Case cases[] = {
      {"kind 0", {1, 0, 0, 0, 0, 2, 6}},
      {"kind 12", {1, 0, 0, 0, 12, 2, 6}},
      {"a negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"more records than bytes", {0x10, 0x27, 0, 0, 10, 2, 6}},
      {"hero 500", {1, 0, 0, 0, 8, 2, 0xF4, 1, 0, 0, 0xFF, 2}},
      {"boat 99", {1, 0, 0, 0, 5, 2, 99}},
      {"a negative boat", {1, 0, 0, 0, 5, 2, 0xFF}},
      {"mine 3 of 3", {1, 0, 0, 0, 3, 2, 3, 0, 0, 0, 0xFF, 2}},
      {"owner 9", {1, 0, 0, 0, 10, 9, 6}},
      {"direction 8", {1, 0, 0, 0, 1, 2, 5, 0, 0, 0, 8, 3, 0x10, 0, 4, 0x14, 0}},
      {"a step off the map", {1, 0, 0, 0, 1, 2, 5, 0, 0, 0, 3, 3, 0x10, 0, 40, 0x14, 0}},
      {"a shroud cell off the map", {1, 0, 0, 0, 11, 2, 1, 0, 1, 0x08, 0x20, 0, 1, 0, 5, 0}},
      {"a negative shroud count", {1, 0, 0, 0, 11, 2, 0xFF, 0xFF}},
      {"a shroud count beyond the bytes", {1, 0, 0, 0, 11, 2, 9, 0, 1, 0x08, 0, 0, 1, 0, 5, 0}},
      {"a short record", {1, 0, 0, 0, 9, 2, 5, 0}},
  };
  for (const Case& each : cases) {
    // One event is recorded beforehand so that the empty list below means something: a refused
    // load leaves no records, not even older ones.
    RecordPlayerDeath(g(), 1);
    ByteReader reader(each.bytes);
    EXPECT_FALSE(g().ReadEventRecords(reader)) << each.what;
    // The reader must be marked as failed even when enough bytes were there, as with kind 0, so
    // that whoever reads on from it notices.
    EXPECT_FALSE(reader.ok()) << each.what;
    EXPECT_TRUE(g().eventRecords.empty()) << each.what;
  }
}

TEST_F(EventRecords, ARevealCoversARoundAreaAndRecordsWhatChanged) {
  struct Case {
    int x, y, player, radius;
    // Radius 1 gives the full 3 by 3 square, radius 2 the 5 by 5 square without its corners, 25 -
    // 4 = 21. At (35, 35) only a 3 by 3 quarter is on the map, less one corner: 8. Players 8 and
    // -1 do not exist and reveal nothing.
    size_t cells;
  };
  const Case cases[] = {
      {10, 10, 1, 0, 1}, {10, 10, 1, 1, 9}, {10, 10, 1, 2, 21},
      {0, 0, 1, 1, 4},    // clipped at the corner
      {35, 35, 1, 2, 8},  // and at the far corner
      {10, 10, 8, 2, 0},  {10, 10, -1, 2, 0},
  };
  for (const Case& each : cases) {
    // The shroud of both levels is wiped between cases, so the count below belongs to one reveal
    // only.
    std::fill_n(GetShroudCell(0, 0, 0), 36 * 36 * 2, 0);
    g().ClearEventRecords();
    g().RevealArea(each.x, each.y, 0, each.player, each.radius, false);
    size_t seen = 0;
    for (int y = 0; y < 36; ++y) {
      for (int x = 0; x < 36; ++x) seen += GetShroudBits(x, y, 0) != 0;
    }
    EXPECT_EQ(seen, each.cells) << each.x << "," << each.y << " radius " << each.radius;
    if (each.cells == 0) {
      EXPECT_TRUE(g().eventRecords.empty());
      continue;
    }
    ASSERT_EQ(g().eventRecords.size(), 1u);
    EXPECT_EQ(dynamic_cast<const type_record_shroud&>(*g().eventRecords[0]).changes.size(), each.cells);
  }
  g().RevealArea(10, 10, 0, 1, 2, false);
  // This forgets the records but leaves the shroud as it is, so the same reveal again changes no
  // cell and must add no empty record.
  g().ClearEventRecords();
  g().RevealArea(10, 10, 0, 1, 2, false);
  EXPECT_TRUE(g().eventRecords.empty()) << "all seen already";
  g().RevealArea(20, 20, 0, 1, 2, true);
  EXPECT_TRUE(g().eventRecords.empty()) << "told not to record";
  // The flag is global and is cleared right after the call, or later events would go unrecorded
  // too.
  gReplayingEvents = 1;
  g().RevealArea(25, 25, 0, 1, 2, false);
  gReplayingEvents = 0;
  EXPECT_TRUE(g().eventRecords.empty()) << "a replay records nothing";
  // A replay still has to uncover the map; only the recording is left out.
  EXPECT_NE(GetShroudBits(25, 25, 0), 0);
}

TEST_F(EventRecords, ALargeRevealSplitsIntoRecordsASignedCountCanSay) {
  // The count is saved in 16 signed bits, so a record holds at most 32,767 changes. 32,772 changes
  // therefore become one full record and one of 5; a larger count would read back as negative and
  // be refused.
  std::vector<shroudChange> many(type_record_shroud::kMaxChanges + 5, {mapPoint::Pack(1, 1, 0), 0, 1});
  RecordShroudChanges(g(), std::move(many));
  ASSERT_EQ(g().eventRecords.size(), 2u);
  EXPECT_EQ(dynamic_cast<const type_record_shroud&>(*g().eventRecords[0]).changes.size(), 32767u);
  EXPECT_EQ(dynamic_cast<const type_record_shroud&>(*g().eventRecords[1]).changes.size(), 5u);
  const std::vector<uint8_t> bytes = written();
  ByteReader reader(bytes);
  EXPECT_TRUE(g().ReadEventRecords(reader));
  EXPECT_EQ(g().eventRecords.size(), 2u);
}

TEST_F(EventRecords, ATurnStartDropsUpToTheEndOfThePlayersFirstRun) {
  struct Case {
    // In the second case the 1 before player 0's run and the run 0, 0 itself go, leaving 2, 0: the
    // later 0 is a run of its own and stays. Without any record of player 0, as in the third case,
    // nothing is dropped.
    std::vector<int> owners;
    std::vector<int> left;
  };
  const Case cases[] = {
      {{0, 1, 0, 2}, {1, 0, 2}},
      {{1, 0, 0, 2, 0}, {2, 0}},
      {{1, 2}, {1, 2}},
      {{}, {}},
  };
  for (const Case& each : cases) {
    g().ClearEventRecords();
    for (int owner : each.owners) {
      // The owner comes from the current player; the 7 recorded below is only the event's content
      // and plays no part in the trim.
      gTurn.currentPlayerIndex = owner;
      RecordPlayerDeath(g(), 7);
    }
    g().DropEventRecordsOfPlayer(0);
    std::vector<int> left;
    for (const auto& record : g().eventRecords) left.push_back(record->owner);
    EXPECT_EQ(left, each.left);
  }
  gTurn.currentPlayerIndex = 1;
  RecordPlayerDeath(g(), 7);
  gTurn.currentPlayerIndex = 2;
  // The one record belongs to player 1 while it is player 2's turn, which is what makes it another
  // player's event.
  EXPECT_TRUE(g().HasOtherPlayersEvents());
  g().DropEventRecordsOfPlayer(1);
  g().DropEventRecordsOfPlayer(2);
  EXPECT_FALSE(g().HasOtherPlayersEvents()) << "empty";
  RecordPlayerDeath(g(), 7);
  EXPECT_FALSE(g().HasOtherPlayersEvents()) << "only the current player's";
}

TEST_F(EventRecords, RewindingATurnPutsTheMapBackAsItWas) {
  hero& walker = heroAt34();
  walker.placement.PlaceOnMap(kObjectHero, 5);
  g().mines[1].owner = -1;
  // This copies the cells of both levels, since the reveals below change the shroud in place.
  const std::vector<uint16_t> shroudBefore(GetShroudCell(0, 0, 0), GetShroudCell(0, 0, 0) + 36 * 36 * 2);

  for (int step = 0; step < 3; ++step) {
    const mapPoint to = mapPoint::Pack(walker.placement.x + 1, walker.placement.y, 0);
    // The step is recorded before the hero moves, because the record takes its starting point and
    // facing from the hero.
    RecordMoveHero(g(), walker, 2, to);
    // The hero must leave the map while the placement still holds the old x; afterwards the old
    // cell could no longer be found from it.
    walker.placement.RemoveFromMap();
    walker.placement.x = static_cast<int16_t>(to.x());
    walker.facing = 2;
    walker.placement.PlaceOnMap(kObjectHero, 5);
    g().RevealArea(to.x(), to.y(), 0, 2, 2, false);
  }
  g().SetMineOwner(1, 2, 1);
  ASSERT_EQ(g().mines[1].owner, 2);

  // Newest first is essential. Each record restores what held just before it, so going oldest
  // first would leave the hero at x = 5, where the last step began, and overlapping reveals partly
  // uncovered.
  for (auto record = g().eventRecords.rbegin(); record != g().eventRecords.rend(); ++record) (*record)->Rewind(g());
  EXPECT_EQ(walker.placement.x, 3);
  EXPECT_EQ(walker.facing, 6);
  EXPECT_EQ(g().map.CellAt(3, 4, 0)->kind, kObjectHero);
  EXPECT_NE(g().map.CellAt(6, 4, 0)->kind, kObjectHero);
  EXPECT_EQ(g().mines[1].owner, -1);
  EXPECT_EQ(std::vector<uint16_t>(GetShroudCell(0, 0, 0), GetShroudCell(0, 0, 0) + 36 * 36 * 2), shroudBefore);
}

TEST_F(EventRecords, ClaimsGoToTheOtherMachinesInTheirWholeBytes) {
  // 200 mines make number 130 a valid index that is still above 127, the most a signed byte holds.
  g().mines.resize(200);
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  RecordClaimMine(g(), 2, 1);
  RecordClaimTown(g(), 1, -1);
  RecordClaimMine(g(), 130, 4);  // recorded, but no signed byte carries it
  EXPECT_EQ(g().eventRecords.size(), 3u);
  // The claims are sent as they are recorded, so three records but only two messages are expected.
  const std::vector<netMessage> sent = network.Take();
  // Type, total length, uncompressed length and payload; the header's
  // sender is the session's.
  const std::vector<std::vector<uint8_t>> wanted = {
      {0x1C, 0x04, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0},
      {0x1D, 0x04, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  ASSERT_EQ(sent.size(), wanted.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    const std::vector<uint8_t> bytes = NetMessageBytes(sent[i]);
    // The first 8 bytes are left out of the comparison; with the 20 listed they make up the total
    // length of 28. Index and owner take four bytes each, so the owner -1 appears as four 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.end()), wanted[i]) << i;
  }
}

}  // namespace
