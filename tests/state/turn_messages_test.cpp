// The messages of the turn flow and the end of a game, byte for byte:
// the colour words of 1016, 1018, 1061 and 1078, and the victory (1019)
// and loss (1020) records with their player; read back field by field, and
// short or hostile copies refused.
#include "game/state/turn_messages.h"

#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Pins the wire layout of the turn messages by building each one with its maker, flattening it to
// bytes and comparing these with a header and payload written out by hand. The same message then
// goes through its reader, so both directions are held to one layout. For refusals, a valid
// payload is copied, damaged in one place and wrapped again with MakeNetMessage; the reader must
// then return no value.
std::vector<uint8_t> bytesOf(const netMessage& message) { return NetMessageBytes(message); }

// The 20-byte header of a message made here, uncompressed.
std::vector<uint8_t> header(int32_t type, uint32_t total) {
  ByteWriter writer;
  writer.i32(-1);
  writer.i32(0);
  writer.i32(type);
  writer.u32(total);
  writer.u32(0);
  return writer.take();
}

// The first vector is taken by value and extended, so calls can nest: header, then player word,
// then record.
std::vector<uint8_t> joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Kind 3 with every table field in range, so the reader accepts it as it stands; the refusal test
// relies on this, as each damaged copy must fail through its own change. The amount 0x12345 fills
// three bytes, which shows the byte order as 45 23 01 00.
victoryCondition sampleVictory() {
  victoryCondition record;
  record.kind = 3;
  record.allowNormalVictory = 1;
  record.appliesToComputers = 0;
  record.artifact = 0x11;
  record.creatureType = 0x22;
  record.creatureCount = 0x33;
  record.resource = 4;
  record.amount = 0x12345;
  record.townX = 10;
  record.townY = 20;
  record.townLevel = 1;
  record.hallLevel = 2;
  record.fortLevel = 1;
  record.hero = 77;
  record.monsterX = 5;
  record.monsterY = 6;
  record.monsterLevel = 0;
  record.achieved = 1;
  record.winner = 2;
  return record;
}

TEST(TurnMessages, ColourWordsAreTwentyFourBytes) {
  for (int32_t type : {kMessageNewTurn, kMessagePlayerRemoved, kMessagePlayerEliminated, kMessageAllyGameOver}) {
    SCOPED_TRACE(type);
    const netMessagePtr message = MakeColourMessage(type, 5);
    EXPECT_EQ(bytesOf(*message), joined(header(type, 24), {5, 0, 0, 0}));
    EXPECT_EQ(ReadColourMessage(*message), 5);
  }
  // A colour outside 0-7 or a short payload names no player.
  for (const std::vector<uint8_t>& payload : std::vector<std::vector<uint8_t>>{{8, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF}, {3}}) {
    const netMessagePtr message = MakeNetMessage(kMessagePlayerRemoved, payload);
    EXPECT_FALSE(ReadColourMessage(*message).has_value());
  }
}

TEST(TurnMessages, VictoryRecordGolden) {
  const std::vector<uint8_t> record = {
      3, 1, 0, 0,                                  // kind, allow normal, computers, spare
      0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0,  // artifact, creature, count
      4, 0, 0, 0, 0x45, 0x23, 1, 0,                // resource, amount
      10, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0,         // town x, y, level
      2, 1, 0, 0,                                  // hall, fort, spare
      77, 0, 0, 0,                                 // hero
      5, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0,           // monster x, y, level
      1, 2,                                        // achieved, winner
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};   // spare
  // Checks the hand-written table first, so that a miscounted spare byte stops here and does not
  // look like an encoding error.
  ASSERT_EQ(record.size(), 72u);
  // The winner travels twice: as the word before the record and as the byte at offset 57 within
  // it. The total is 20 + 4 + 72 = 96.
  const netMessagePtr message = MakeVictoryMessage({2, sampleVictory()});
  EXPECT_EQ(bytesOf(*message), joined(joined(header(kMessageVictory, 96), {2, 0, 0, 0}), record));

  const std::optional<victoryMessage> back = ReadVictoryMessage(*message);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->winner, 2);
  const victoryCondition& read = back->record;
  const victoryCondition expected = sampleVictory();
  EXPECT_EQ(read.kind, expected.kind);
  EXPECT_EQ(read.allowNormalVictory, expected.allowNormalVictory);
  EXPECT_EQ(read.artifact, expected.artifact);
  EXPECT_EQ(read.creatureType, expected.creatureType);
  EXPECT_EQ(read.creatureCount, expected.creatureCount);
  EXPECT_EQ(read.resource, expected.resource);
  EXPECT_EQ(read.amount, expected.amount);
  EXPECT_EQ(read.townX, expected.townX);
  EXPECT_EQ(read.townY, expected.townY);
  EXPECT_EQ(read.townLevel, expected.townLevel);
  EXPECT_EQ(read.hallLevel, expected.hallLevel);
  EXPECT_EQ(read.fortLevel, expected.fortLevel);
  EXPECT_EQ(read.hero, expected.hero);
  EXPECT_EQ(read.monsterX, expected.monsterX);
  EXPECT_EQ(read.monsterY, expected.monsterY);
  EXPECT_EQ(read.achieved, expected.achieved);
  EXPECT_EQ(read.winner, expected.winner);
}

TEST(TurnMessages, LossRecordGolden) {
  lossCondition record;
  record.kind = 2;
  record.townX = 9;
  record.townY = 8;
  record.townLevel = 1;
  // Goes out as four 0xFF bytes and must come back as -1: a loss of kind 2 is accepted without a
  // hero in the table.
  record.hero = -1;
  // Days take two bytes, 34 12, at offset 20 of the record; the lost flag and the loser follow at
  // 22 and 23.
  record.days = 0x1234;
  record.lost = 1;
  record.loser = 6;
  const netMessagePtr message = MakeLossMessage({6, record});
  const std::vector<uint8_t> bytes = {2,    0, 0, 0,    9,    0,    0,    0,    8,    0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF,
                                      0xFF, 0xFF, 0x34, 0x12, 1, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(bytesOf(*message), joined(joined(header(kMessageLoss, 60), {6, 0, 0, 0}), bytes));
  const std::optional<lossMessage> back = ReadLossMessage(*message);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->loser, 6);
  EXPECT_EQ(back->record.kind, 2);
  EXPECT_EQ(back->record.townX, 9);
  EXPECT_EQ(back->record.townY, 8);
  EXPECT_EQ(back->record.townLevel, 1);
  EXPECT_EQ(back->record.hero, -1);
  EXPECT_EQ(back->record.days, 0x1234);
  EXPECT_EQ(back->record.lost, 1);
  EXPECT_EQ(back->record.loser, 6);
}

// Each change makes a copy of the message that the reader must refuse.
TEST(TurnMessages, ShortAndHostileRecordsAreRefused) {
  // A copy, since the message that owns the payload is gone after this statement.
  const std::vector<uint8_t> victory = MakeVictoryMessage({2, sampleVictory()})->payload;
  struct Change {
    const char* what;
    size_t offset;  // in the payload (the record starts at 4)
    uint8_t value;
  };
  const Change changes[] = {
      {"a winner word outside the players", 0, 9},
      {"a kind beyond 10", 4, 11},
      {"a winner byte outside the players", 4 + 57, 8},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    std::vector<uint8_t> payload = victory;
    payload[change.offset] = change.value;
    EXPECT_FALSE(ReadVictoryMessage(*MakeNetMessage(kMessageVictory, payload)).has_value());
  }
  // Kinds whose fields index tables: an artifact, a creature, a resource,
  // a hero outside them.
  const struct {
    uint8_t kind;
    size_t field;
  } indexed[] = {{0, 4 + 4}, {10, 4 + 4}, {1, 4 + 8}, {2, 4 + 16}, {5, 4 + 40}};
  // The kind is changed along with the field because the sample's own kind, 3, is not among those
  // listed here.
  for (const auto& each : indexed) {
    SCOPED_TRACE(int{each.kind});
    std::vector<uint8_t> payload = victory;
    payload[4] = each.kind;
    // Sets the second byte of the little-endian word, so the value stays positive: artifact 0x11
    // becomes 0x7F11, or 32529.
    payload[each.field + 1] = 0x7F;  // a value far outside any table
    EXPECT_FALSE(ReadVictoryMessage(*MakeNetMessage(kMessageVictory, payload)).has_value());
  }
  std::vector<uint8_t> shortVictory = victory;
  // The byte dropped is a spare one at the record's end, so every named field is still there: the
  // length alone must cause the refusal.
  shortVictory.pop_back();
  EXPECT_FALSE(ReadVictoryMessage(*MakeNetMessage(kMessageVictory, shortVictory)).has_value());

  lossCondition record;
  // Kind 1 makes the hero count, so hero 4 is valid here and 200 in its low byte is refused below.
  record.kind = 1;
  record.hero = 4;
  const std::vector<uint8_t> loss = MakeLossMessage({0, record})->payload;
  for (const Change& change : {Change{"a loss kind beyond 2", 4, 3}, Change{"a hero beyond the table", 4 + 16, 200},
                               Change{"a loser outside the players", 4 + 23, 8}}) {
    SCOPED_TRACE(change.what);
    std::vector<uint8_t> payload = loss;
    payload[change.offset] = change.value;
    EXPECT_FALSE(ReadLossMessage(*MakeNetMessage(kMessageLoss, payload)).has_value());
  }
  std::vector<uint8_t> shortLoss = loss;
  // 30 of 40 bytes leave 26 of the record, past the loser at 23, so again only the length is
  // wrong.
  shortLoss.resize(30);
  EXPECT_FALSE(ReadLossMessage(*MakeNetMessage(kMessageLoss, shortLoss)).has_value());
}

}  // namespace
