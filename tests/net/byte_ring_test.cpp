// The byte ring: all-or-nothing moves, wrapping at the end in two pieces,
// and positions that land exactly on the end going back to the start.
#include "game/net/sk_byte_ring.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Plays tables of steps against skByteRing and checks the result, the held count and both
// positions after each one, including the refused ones. Beside the ring the test keeps a vector of
// the bytes it should hold, so reads are also checked for content and order.
enum class Op { Write, Read, Commit, Skip };

// A result of 0 means the step was done and 1 that it was refused; the last three values are the
// state after the step.
struct Step {
  Op op;
  uint32_t length;
  int result;
  uint32_t held, readPosition, writePosition;
};

struct RingCase {
  const char* name;
  uint32_t capacity;
  std::vector<Step> steps;
};

// In the two-piece case both positions stand at 6 of 8. Writing 5 puts two bytes at 6 and 7 and
// three at 0 to 2, leaving the write position at 3. Equal positions can mean full or empty, as the
// first case shows with 8 held at 0 and 0, so the held count is checked too.
const RingCase kCases[] = {
    {"the free space exactly wraps the write position; one byte more is refused",
     8,
     {{Op::Write, 8, 0, 8, 0, 0}, {Op::Write, 1, 1, 8, 0, 0}}},
    {"a read ending at the end goes back to the start",
     8,
     {{Op::Write, 5, 0, 5, 0, 5}, {Op::Read, 5, 0, 0, 5, 5}, {Op::Write, 3, 0, 3, 5, 0}, {Op::Read, 3, 0, 0, 0, 0}}},
    {"a write across the end goes in two pieces",
     8,
     {{Op::Write, 6, 0, 6, 0, 6}, {Op::Read, 6, 0, 0, 6, 6}, {Op::Write, 5, 0, 5, 6, 3}, {Op::Read, 5, 0, 0, 3, 3}}},
    {"reading more than is held is refused and changes nothing",
     8,
     {{Op::Write, 3, 0, 3, 0, 3}, {Op::Read, 4, 1, 3, 0, 3}, {Op::Skip, 4, 1, 3, 0, 3}}},
    {"commit and skip move like the copies",
     8,
     {{Op::Commit, 7, 0, 7, 0, 7}, {Op::Commit, 2, 1, 7, 0, 7}, {Op::Skip, 7, 0, 0, 7, 7}, {Op::Commit, 8, 0, 8, 7, 7}}},
    {"nothing moved is always allowed", 4, {{Op::Write, 0, 0, 0, 0, 0}, {Op::Read, 0, 0, 0, 0, 0}}},
};

TEST(ByteRing, MovesAllOrNothingAndWraps) {
  for (const RingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    skByteRing ring(c.capacity);
    uint8_t next = 0;
    std::vector<uint8_t> expected;  // what the ring holds, oldest first
    for (const Step& step : c.steps) {
      std::vector<uint8_t> bytes(step.length);
      int result = 0;
      switch (step.op) {
        case Op::Write:
          for (uint8_t& b : bytes) b = next++;
          result = ring.Write(bytes.data(), step.length);
          if (result == 0) expected.insert(expected.end(), bytes.begin(), bytes.end());
          break;
        case Op::Read:
          result = ring.Read(bytes.data(), step.length);
          // A refused read must not touch the vector: with 3 bytes held and 4 asked for, the range
          // would run past its end.
          if (result == 0) {
            EXPECT_EQ(bytes, std::vector<uint8_t>(expected.begin(), expected.begin() + step.length));
            expected.erase(expected.begin(), expected.begin() + step.length);
          }
          break;
        case Op::Commit:
          result = ring.CommitWrite(step.length);
          if (result == 0) expected.clear();  // unknown contents; not read back
          break;
        case Op::Skip:
          // The vector is not shortened here. That holds because the one skip that succeeds
          // follows a commit, which has already emptied it; a case that skips written bytes and
          // then reads would need them erased.
          result = ring.Skip(step.length);
          break;
      }
      EXPECT_EQ(result, step.result);
      EXPECT_EQ(ring.Held(), step.held);
      EXPECT_EQ(ring.ReadPosition(), step.readPosition);
      EXPECT_EQ(ring.WritePosition(), step.writePosition);
    }
  }
}

}  // namespace
