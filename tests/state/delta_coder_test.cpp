// The turn hand-over's delta coder: the stream's exact bytes for equal
// data and an empty base, a short base that never finds its way back, a
// literal whose base advance differs from its length, round trips of
// random changes and of a change every 17 bytes, and hostile streams.
#include "game/state/delta_coder.h"

#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> counting(size_t size, uint8_t start = 0) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(start + i * 7 + i / 251);
  return data;
}

struct record {
  int32_t length;
  int32_t baseAdvance;
  uint8_t kind;
  std::vector<uint8_t> literal;
};

// A stream written by hand.
std::vector<uint8_t> streamOf(uint32_t length, const std::vector<record>& records) {
  ByteWriter writer;
  writer.u32(length);
  for (const record& each : records) {
    writer.i32(each.length);
    writer.i32(each.baseAdvance);
    writer.u8(each.kind);
    writer.zeros(3);
    writer.bytes(each.literal);
  }
  return writer.take();
}

constexpr size_t kLimit = 1 << 20;

std::vector<uint8_t> roundTrip(const std::vector<uint8_t>& base, const std::vector<uint8_t>& data) {
  const std::vector<uint8_t> stream = DeltaEncode(base, data);
  std::optional<std::vector<uint8_t>> back = DeltaDecode(stream, base, kLimit);
  EXPECT_TRUE(back.has_value());
  return back.value_or(std::vector<uint8_t>{});
}

TEST(DeltaCoder, EqualDataIsOneCopyAndAnEmptyLiteral) {
  const std::vector<uint8_t> data = counting(5000);
  EXPECT_EQ(DeltaEncode(data, data), streamOf(5000, {{5000, 0, kDeltaCopy, {}}, {0, 0, kDeltaLiteral, {}}}));
  EXPECT_EQ(DeltaEncode(data, data).size(), 28u);
  EXPECT_EQ(roundTrip(data, data), data);
}

TEST(DeltaCoder, AnEmptyBaseGivesOneLiteralOfTheWholeData) {
  const std::vector<uint8_t> data = counting(300);
  EXPECT_EQ(DeltaEncode({}, data), streamOf(300, {{300, 0, kDeltaLiteral, data}}));
  EXPECT_EQ(roundTrip({}, data), data);
  EXPECT_EQ(DeltaEncode({}, {}), streamOf(0, {{0, 0, kDeltaLiteral, {}}}));
}

TEST(DeltaCoder, ABaseOfSeventeenBytesOrFewerNeverResynchronizes) {
  for (size_t baseSize : {1u, 16u, 17u}) {
    std::vector<uint8_t> base = counting(baseSize);
    std::vector<uint8_t> data = counting(200);
    data[0] = static_cast<uint8_t>(base[0] + 1);
    EXPECT_EQ(DeltaEncode(base, data), streamOf(200, {{200, 0, kDeltaLiteral, data}})) << baseSize;
  }
  // Eighteen bytes leave room for one run of 16 after the first byte.
  std::vector<uint8_t> base = counting(18);
  std::vector<uint8_t> data = base;
  data[0] ^= 0xFF;
  EXPECT_EQ(DeltaEncode(base, data),
            streamOf(18, {{1, 1, kDeltaLiteral, {data[0]}}, {17, 0, kDeltaCopy, {}}, {0, 0, kDeltaLiteral, {}}}));
}

TEST(DeltaCoder, ALiteralMovesTheBaseByItsAdvanceNotItsLength) {
  const std::vector<uint8_t> base = {10, 11, 12, 13, 14, 15};
  struct Case {
    int32_t advance;
    std::vector<uint8_t> rebuilt;
  };
  for (const Case& each : {Case{2, {99, 99, 12, 13}}, Case{4, {99, 99, 14, 15}}, Case{0, {99, 99, 10, 11}}}) {
    const std::vector<uint8_t> stream =
        streamOf(4, {{2, each.advance, kDeltaLiteral, {99, 99}}, {2, 0, kDeltaCopy, {}}});
    EXPECT_EQ(DeltaDecode(stream, base, kLimit), each.rebuilt) << each.advance;
  }
}

TEST(DeltaCoder, RandomChangesAndAChangeEverySeventeenBytesRoundTrip) {
  std::mt19937 random(17);
  for (int round = 0; round < 20; ++round) {
    std::vector<uint8_t> base(10000 + random() % 20000);
    for (uint8_t& byte : base) byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> data = base;
    for (int change = 0; change < 40; ++change) {
      const size_t at = random() % data.size();
      switch (random() % 3) {
        case 0: data[at] ^= 0x5A; break;
        case 1: data.insert(data.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(random() % 30), 7); break;
        default: data.erase(data.begin() + static_cast<ptrdiff_t>(at),
                            data.begin() + static_cast<ptrdiff_t>(std::min(data.size(), at + random() % 30)));
      }
    }
    EXPECT_EQ(roundTrip(base, data), data) << round;
    EXPECT_LT(DeltaEncode(base, data).size(), data.size() / 2) << round;
  }
  // A change in every 17th byte: a record head for nearly every change,
  // far more than a buffer of the data's size and 5,000 bytes holds.
  std::vector<uint8_t> base(200000);
  for (uint8_t& byte : base) byte = static_cast<uint8_t>(random());
  std::vector<uint8_t> data = base;
  for (size_t at = 0; at < data.size(); at += 17) data[at] ^= 1;
  const std::vector<uint8_t> stream = DeltaEncode(base, data);
  EXPECT_GT(stream.size(), data.size() + 5000);
  EXPECT_EQ(DeltaDecode(stream, base, kLimit), data);
}

TEST(DeltaCoder, HostileStreamsAreRefused) {
  const std::vector<uint8_t> base = counting(64);
  const std::vector<std::vector<uint8_t>> refused = {
      {},
      {4, 0, 0},
      streamOf(4, {}),                                                  // no records
      streamOf(4, {{4, 0, 2, {}}}),                                      // no kind
      streamOf(4, {{-1, 0, kDeltaCopy, {}}}),                            // negative
      streamOf(4, {{2, -3, kDeltaLiteral, {1, 2}}, {2, 0, kDeltaCopy, {}}}),
      streamOf(4, {{5, 0, kDeltaCopy, {}}}),                             // past the rebuilt length
      streamOf(100, {{65, 0, kDeltaCopy, {}}}),                          // past the base
      streamOf(4, {{2, 63, kDeltaLiteral, {1, 2}}, {2, 0, kDeltaCopy, {}}}),  // advanced past the base
      streamOf(4, {{4, 0, kDeltaLiteral, {1, 2}}}),                      // past the stream
      streamOf(kLimit + 1, {{0, 0, kDeltaLiteral, {}}}),                 // beyond the limit
  };
  for (size_t i = 0; i < refused.size(); ++i) EXPECT_FALSE(DeltaDecode(refused[i], base, kLimit)) << i;
  // Records after the rebuilt length are not read.
  std::vector<uint8_t> trailing = streamOf(2, {{2, 0, kDeltaCopy, {}}});
  trailing.push_back(0xEE);
  EXPECT_EQ(DeltaDecode(trailing, base, kLimit), (std::vector<uint8_t>{base[0], base[1]}));
}

}  // namespace
