// The seer huts' quest records: their 22 saved bytes, the quest list's
// stream, and the records whose values lie outside what a visit reads,
// refused by the saved game's reader (the map's is in scenario_edges_test).
#include "game/state/map_records.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

questRecord sample() {
  questRecord quest;
  quest.artifact = 10;
  quest.rewardKind = 5;
  quest.rewardValue1 = 3;
  quest.rewardValue2 = 7;
  quest.isDone = 1;
  quest.doneBy = 2;
  quest.visitedBy = 5;
  quest.acceptedBy = 4;
  quest.textVariant = 1;
  // 47 is the highest giver text the reader takes.
  quest.giverText = 47;
  return quest;
}

// Four 32-bit little-endian numbers (artifact, reward kind and the two reward values) fill bytes 0
// to 15. Six single bytes follow: isDone at 16, doneBy, visitedBy, acceptedBy, textVariant, and
// giverText at 21. The offsets in the range cases below count on this layout.
const std::vector<uint8_t> kSampleBytes = {10, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0, 1, 2, 5, 4, 1, 47};

TEST(QuestRecords, ARecordIsItsTwentyTwoBytes) {
  ByteWriter writer;
  sample().write(writer);
  EXPECT_EQ(writer.data(), kSampleBytes);
  questRecord read;
  ByteReader reader(kSampleBytes);
  ASSERT_TRUE(read.read(reader));
  // The record is compared through its bytes, which covers each saved field without naming it.
  ByteWriter again;
  read.write(again);
  EXPECT_EQ(again.data(), kSampleBytes);
}

TEST(QuestRecords, TheListTakesTheStreamsCount) {
  // Growing: the record kept in memory and the new one are both read over.
  std::vector<questRecord> quests(1);
  ByteWriter writer;
  WriteQuestRecords(writer, {sample(), sample()});
  // Two bytes of count and two records of 22 make 46.
  EXPECT_EQ(writer.data().size(), 2u + 2 * questRecord::kSavedSize);
  ByteReader reader(writer.data());
  ASSERT_TRUE(ReadQuestRecords(reader, quests));
  ASSERT_EQ(quests.size(), 2u);
  EXPECT_EQ(quests[1].giverText, 47);

  // Shrinking drops records from the end; a short record fails the read.
  std::vector<questRecord> three(3);
  ByteWriter one;
  WriteQuestRecords(one, {sample()});
  ByteReader oneReader(one.data());
  ASSERT_TRUE(ReadQuestRecords(oneReader, three));
  EXPECT_EQ(three.size(), 1u);
  // The count still promises two records, but the second has only 21 of its 22 bytes.
  const std::vector<uint8_t> cut(writer.data().begin(), writer.data().end() - 1);
  ByteReader shortReader(cut);
  EXPECT_FALSE(ReadQuestRecords(shortReader, quests));
}

TEST(QuestRecords, ACountOfZeroEmptiesTheListAndACountLeadsTheRecords) {
  std::vector<questRecord> quests(4);
  const std::vector<uint8_t> empty = {0, 0};
  ByteReader reader(empty);
  ASSERT_TRUE(ReadQuestRecords(reader, quests));
  EXPECT_TRUE(quests.empty());
  ByteWriter none;
  WriteQuestRecords(none, quests);
  EXPECT_EQ(none.data(), empty);

  // A little-endian 16-bit count, then each record's 22 bytes.
  ByteWriter one;
  WriteQuestRecords(one, {sample()});
  std::vector<uint8_t> expected = {1, 0};
  expected.insert(expected.end(), kSampleBytes.begin(), kSampleBytes.end());
  EXPECT_EQ(one.data(), expected);

  // A count beyond the bytes there are is refused before the list grows.
  std::vector<uint8_t> tooMany = expected;
  // The count now says 2 while the bytes of only one record follow.
  tooMany[0] = 2;
  ByteReader tooManyReader(tooMany);
  EXPECT_FALSE(ReadQuestRecords(tooManyReader, quests));
  EXPECT_TRUE(quests.empty());
}

TEST(QuestRecords, ValuesOutsideTheirRangesAreRefused) {
  struct Case {
    const char* what;
    // The offset into the sample's bytes at which the replacement begins. What is not replaced
    // stays valid, so a refusal comes from the one changed field.
    size_t at;
    std::vector<uint8_t> bytes;
    bool accepted;
  } cases[] = {
      {"as written", 0, {10}, true},
      {"artifact 127", 0, {127}, false},
      {"artifact -2", 0, {0xFE, 0xFF, 0xFF, 0xFF}, false},
      {"reward kind 11", 4, {11}, false},
      {"resource 7", 8, {7}, false},
      {"text variant 3", 20, {3}, false},
      {"giver text 48", 21, {48}, false},
      {"doneBy 8", 17, {8}, false},
      {"doneBy -2", 17, {0xFE}, false},
      {"doneBy -1", 17, {0xFF}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = kSampleBytes;
    // Bytes 0xFE, 0xFF, 0xFF, 0xFF read as the 32-bit number -2. In the single byte doneBy, 0xFF
    // reads as -1 and is allowed, while 0xFE is not. The sample's reward kind is 5, whose first
    // value is a resource from 0 to 6, so 7 is refused.
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    questRecord read;
    ByteReader reader(bytes);
    EXPECT_EQ(read.read(reader), c.accepted);
  }

  // Each kind's values.
  struct Reward {
    // The meaning of both values depends on the kind. Kind 7 takes a first value up to 27 and a
    // second from 1 to 3, so 27 with 3 passes while 28, or a second value of 0 or 4, fails. Kinds
    // 1 and 2 accept even -50.
    int32_t kind, first, second;
    bool accepted;
  } rewards[] = {
      {6, 3, 5, true},    {6, 4, 5, false},   {7, 27, 3, true},  {7, 28, 1, false}, {7, 2, 0, false},
      {7, 2, 4, false},   {8, 126, 0, true},  {8, 127, 0, false}, {9, 69, 0, true}, {9, 70, 0, false},
      {10, 121, 0, true}, {10, 122, 5, false}, {10, 3, -1, false}, {1, -50, 0, true}, {2, -50, 0, true},
  };
  for (const Reward& r : rewards) {
    SCOPED_TRACE(testing::Message() << r.kind << " " << r.first << " " << r.second);
    questRecord quest = sample();
    quest.rewardKind = r.kind;
    quest.rewardValue1 = r.first;
    quest.rewardValue2 = r.second;
    ByteWriter writer;
    // Writing does not check the ranges. Only the reader refuses a bad record, so a bad value set
    // in memory comes to light at the next load.
    quest.write(writer);
    questRecord read;
    ByteReader reader(writer.data());
    EXPECT_EQ(read.read(reader), r.accepted);
  }
}

TEST(QuestRecords, AQuestLeftEmptyByTheMapIsReadOnlyWhenDone) {
  questRecord quest = sample();
  // An artifact of -1 marks a quest that asks for nothing. An open quest of that sort is refused,
  // while a finished one is let through.
  quest.artifact = -1;
  for (uint8_t done : {uint8_t{1}, uint8_t{0}}) {
    quest.isDone = done;
    ByteWriter writer;
    quest.write(writer);
    questRecord read;
    ByteReader reader(writer.data());
    EXPECT_EQ(read.read(reader), done == 1);
  }
}

}  // namespace
