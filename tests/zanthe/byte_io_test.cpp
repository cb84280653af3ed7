// The shared reader and writer, compression helpers and random generator.
#include "tests/support/test_support.h"
#include "zanthe/additive_random.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"
#include "zanthe/no_case.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace testing_support;

namespace {

// Fixes the byte layouts, failure rules and number sequences that the reader, writer, name
// comparison, compression helpers and random generator have to keep. The byte tests mostly write a
// buffer with ByteWriter and read it back with ByteReader, whose first failed read spoils it for
// good. The compression tests pack data, then cut, alter or extend copies of the packed bytes and
// expect a refusal. Each test builds its own objects and files, so none relies on another having
// run.
TEST(ByteIo, GoldenBytesInBothOrders) {
  ByteWriter little;
  little.u8(0x01);
  little.i16(-2);
  little.u32(0x11223344);
  little.i64(-1);
  // Padded with NULs to the full five bytes: 'a', 'b', 'c', 0, 0.
  little.fixedString("abc", 5);
  // Stored as a 16-bit length in the writer's byte order, 02 00 here, then the characters without
  // a NUL.
  little.string16("hi");
  // Highest byte first whatever the writer's own order, so A1 leads even in this little-endian
  // buffer.
  little.u32be(0xA1B2C3D4);
  std::vector<uint8_t> expected = {0x01, 0xFE, 0xFF, 0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF,
                                   0xFF, 0xFF, 0xFF, 0xFF, 'a',  'b',  'c',  0,    0,    0x02, 0x00,
                                   'h',  'i',  0xA1, 0xB2, 0xC3, 0xD4};
  EXPECT_EQ(little.data(), expected);

  ByteReader r(little.data());
  EXPECT_EQ(r.u8(), 0x01);
  EXPECT_EQ(r.i16(), -2);
  EXPECT_EQ(r.u32(), 0x11223344u);
  EXPECT_EQ(r.i64(), -1);
  EXPECT_EQ(r.fixedString(5), "abc");
  EXPECT_EQ(r.string16(), "hi");
  EXPECT_EQ(r.u32be(), 0xA1B2C3D4u);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.atEnd());

  ByteWriter big(ByteOrder::Big);
  big.u16(0x0102);
  big.u32(0x03040506);
  EXPECT_EQ(big.data(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  ByteReader rb(big.data(), ByteOrder::Big);
  EXPECT_EQ(rb.u16(), 0x0102);
  EXPECT_EQ(rb.u32(), 0x03040506u);
}

TEST(ByteIo, ShortReadsFailAndStayFailed) {
  std::vector<uint8_t> three = {1, 2, 3};
  ByteReader r(three);
  // Bytes 1, 2 read low byte first give 0x0201.
  EXPECT_EQ(r.u16(), 0x0201);
  EXPECT_EQ(r.u32(), 0u);  // only one byte left
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.u8(), 0);  // even a read that would fit fails now
  // A failed reader reports nothing left, although one byte was never read, so a loop on
  // remaining() ends.
  EXPECT_EQ(r.remaining(), 0u);

  ByteReader s(three);
  // Filled with 9 to show that a failed read clears the target: the first byte becomes 0, not the
  // 1 that was there to be read.
  uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_FALSE(s.bytes(out, 4));
  EXPECT_EQ(out[0], 0);
  ByteReader t(three);
  EXPECT_FALSE(t.skip(4));
  ByteReader u(three);
  EXPECT_FALSE(u.seek(4));
  ByteReader v(three);
  // The end itself is a valid position in a buffer of three; one past it, as tried above, is not.
  EXPECT_TRUE(v.seek(3));
  EXPECT_TRUE(v.atEnd());
}

TEST(ByteIo, HostileLengthsAreRefusedWithoutAllocating) {
  ByteWriter w;
  w.u32(0xFFFFFFF0);  // a 4 GB string announced by a 12-byte buffer
  w.u32(0);
  w.u32(0);
  ByteReader r(w.data());
  // The argument is the largest length the caller accepts, 1 MB. The announced length is beyond
  // both that and the eight bytes that follow.
  EXPECT_EQ(r.string32(1 << 20), "");
  EXPECT_FALSE(r.ok());

  ByteWriter w16;
  // Announces 100 characters where three follow. The result is empty, not the part that is there.
  w16.u16(100);
  w16.bytes("abc", 3);
  ByteReader r16(w16.data());
  EXPECT_EQ(r16.string16(), "");
  EXPECT_FALSE(r16.ok());
}

TEST(ByteIo, SubReadersAndPatches) {
  ByteWriter w;
  w.u32(0);  // length, patched below
  w.u16(7);
  w.u16(8);
  // Overwrites the four bytes at offset 0 with 4, the size of the two 16-bit values written after
  // them.
  w.patchU32(0, 4);
  ByteReader r(w.data());
  uint32_t length = r.u32();
  // Takes the four bytes out of r as well, which is why r stands at its end below.
  ByteReader body = r.sub(length);
  EXPECT_EQ(body.u16(), 7);
  EXPECT_EQ(body.u16(), 8);
  // Reads past the end of the part first, then asks for its state. The parent reader stays good,
  // as the next check shows.
  EXPECT_FALSE((body.u8(), body.ok()));
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.atEnd());
  // The buffer holds 8 bytes, so a part of 100 cannot be cut and starts out failed.
  ByteReader past = ByteReader(w.data()).sub(100);
  EXPECT_FALSE(past.ok());
}

TEST(ByteIo, FixedStringsAreCutAndTerminated) {
  ByteWriter w;
  w.fixedString("abcdef", 4);         // "abc\0"
  w.fixedString("abcdef", 4, false);  // "abcd"
  EXPECT_EQ(w.data(), (std::vector<uint8_t>{'a', 'b', 'c', 0, 'a', 'b', 'c', 'd'}));
  ByteReader r(w.data());
  EXPECT_EQ(r.fixedString(4), "abc");
  // A field filled to its last byte has no NUL, and the field size ends the text instead.
  EXPECT_EQ(r.fixedString(4), "abcd");
  // An ended text never takes the field's last byte, NUL or not.
  ByteReader ended(w.data());
  EXPECT_EQ(ended.endedString(4), "abc");
  EXPECT_EQ(ended.endedString(4), "abc");
  // The byte that was left out of the text still counts as read, so two fields of four use up all
  // eight bytes.
  EXPECT_TRUE(ended.atEnd());
}

TEST(ByteIo, AFailedWriterStaysFailed) {
  ByteWriter writer;
  writer.u8(1);
  EXPECT_TRUE(writer.ok());
  writer.fail();
  // Written after the failure to check that a write which would itself succeed does not reset the
  // state.
  writer.u32(2);
  EXPECT_FALSE(writer.ok()) << "later writes do not mend it";
}

TEST(ByteIo, FourCharacterCodesPutTheFirstCharacterHighest) {
  // Checked while compiling, so FourCC must stay usable in constant expressions.
  static_assert(FourCC("pref") == 0x70726566);
  // The NUL inside the literal counts as a character, so the length must come from the array and
  // not from a search for the end: FF 00 41 42.
  EXPECT_EQ(FourCC("\xff\0AB"), 0xFF004142u) << "characters count as unsigned bytes";
}

TEST(NoCase, OnlyAsciiLettersFoldAndBytesCompareUnsigned) {
  struct Case {
    std::string_view a, b;
    int sign;
  };
  const Case cases[] = {
      {"Button.WAV", "button.wav", 0}, {"", "", 0},          {"abc", "abd", -1},       {"ABC", "abd", -1},
      {"abc", "ab", 1},                {"ab", "abc", -1},    {"_x", "Ax", -1},  // '_' lies between 'Z' and 'a'
      {"\xc9", "\xe9", -1},             {"\xe9", "e", 1},
  };
  for (const Case& c : cases) {
    // Just the sign is compared, since the size of the result is not fixed. "_x" before "Ax" holds
    // because 'A' folds to 'a', 0x61, above '_', 0x5F; folding to upper case would turn it round.
    const int result = CompareNoCase(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0) << c.a << " / " << c.b;
    EXPECT_EQ(NoCaseLess{}(c.a, c.b), c.sign < 0) << c.a << " / " << c.b;
  }
}

TEST(Compression, GzipFilesRoundTripAndRefuseDamage) {
  TempDir dir;
  std::vector<uint8_t> data(100000);
  // A pattern with some variety, so that a shifted or repeated block would not compare equal.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 / 13);
  // Room for the compressed file kept from one read to the next: the
  // stored file first, then the smaller compressed one.
  std::vector<uint8_t> keptRoom;
  // Level 0 stores the data and 6 compresses it, so the second file is smaller and keptRoom has to
  // shrink to fit it.
  for (int level : {0, 6}) {
    std::string path = dir.file("game" + std::to_string(level));
    ASSERT_TRUE(gzipWriteFile(path, data, level));
    std::vector<uint8_t> back;
    ASSERT_TRUE(gzipReadFile(path, back, 1 << 20));
    EXPECT_EQ(back, data);
    std::vector<uint8_t> again;
    ASSERT_TRUE(gzipReadFile(path, again, 1 << 20, nullptr, &keptRoom));
    EXPECT_EQ(again, data);
    // The kept buffer ends up holding the packed file exactly, with no bytes left over from the
    // larger one before.
    EXPECT_EQ(keptRoom, readBytes(path));
    std::string error;
    // The cap is on the unpacked size, 100000 here. back still holds the earlier data, so the
    // check that follows proves a failure empties it.
    EXPECT_FALSE(gzipReadFile(path, back, 1000, &error));  // over the cap
    EXPECT_TRUE(back.empty());
    EXPECT_FALSE(error.empty());
  }

  std::vector<uint8_t> packed = readBytes(dir.file("game6"));
  std::vector<uint8_t> truncated(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
  writeBytes(dir.file("truncated"), truncated);
  std::vector<uint8_t> back;
  EXPECT_FALSE(gzipReadFile(dir.file("truncated"), back, 1 << 20));
  std::vector<uint8_t> corrupt = packed;
  // A gzip member ends with four bytes of CRC and four of length, so the sixth byte from the end
  // lies in the CRC.
  corrupt[packed.size() - 6] ^= 0xFF;  // the stored CRC
  writeBytes(dir.file("corrupt"), corrupt);
  EXPECT_FALSE(gzipReadFile(dir.file("corrupt"), back, 1 << 20));
  EXPECT_FALSE(gzipReadFile(dir.file("corrupt"), back, 1 << 20, nullptr, &keptRoom));
  EXPECT_FALSE(gzipReadFile(dir.file("missing"), back, 1 << 20));
  writeText(dir.file("plain"), "not gzip at all");
  std::string error;
  EXPECT_FALSE(gzipReadFile(dir.file("plain"), back, 1 << 20, &error));
  // The file reader puts the path before its message; the buffer reader below has none to give.
  EXPECT_EQ(error, dir.file("plain") + ": corrupt or truncated gzip data");

  // The same bytes held in memory.
  ASSERT_TRUE(gzipReadBuffer(packed, back, 1 << 20));
  EXPECT_EQ(back, data);
  EXPECT_FALSE(gzipReadBuffer(truncated, back, 1 << 20));
  EXPECT_TRUE(back.empty());
  EXPECT_FALSE(gzipReadBuffer(corrupt, back, 1 << 20));
  EXPECT_FALSE(gzipReadBuffer(packed, back, 1000, &error));
  EXPECT_EQ(error, "decompressed data too large");

  // Bytes after the data that start no further gzip member are refused by
  // their count; a second member is read on.
  std::vector<uint8_t> tailed = packed;
  // 0x5A is not the first byte of a gzip header, so these bytes cannot pass for another member.
  tailed.insert(tailed.end(), 100, 0x5A);
  EXPECT_FALSE(gzipReadBuffer(tailed, back, 1 << 20, &error));
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(error, "100 stray bytes after the gzip data");
  std::vector<uint8_t> twice = packed;
  twice.insert(twice.end(), packed.begin(), packed.end());
  ASSERT_TRUE(gzipReadBuffer(twice, back, 1 << 20));
  // Both members are unpacked one after the other, 200000 bytes in all, still under the cap.
  EXPECT_EQ(back.size(), 2 * data.size());
}

TEST(Compression, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  std::string path = dir.file("kept");
  std::vector<uint8_t> old = {1, 2, 3};
  ASSERT_TRUE(writeFileAtomically(path, old));
  // A file made this way can be read and written by its owner alone.
  EXPECT_EQ(fileMode(path), 0600);
  chmod(dir.path().c_str(), 0500);  // no new files can be made beside it
  std::string error;
  bool wrote = gzipWriteFile(path, std::vector<uint8_t>(10, 9), 6, &error);
  // Restored before any check, so the directory can be cleaned up even if one fails.
  chmod(dir.path().c_str(), 0700);
  if (geteuid() != 0) {  // root may write anyway
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readBytes(path), old);
  }
}

TEST(Compression, BuffersInflateToExactlyTheStatedSize) {
  std::vector<uint8_t> data(5000, 'q');
  std::vector<uint8_t> packed = zlibCompress(data, 6);
  ASSERT_FALSE(packed.empty());
  std::vector<uint8_t> out;
  EXPECT_TRUE(zlibUncompress(packed, data.size(), out));
  EXPECT_EQ(out, data);
  // One byte less and one more than the 5000 packed are both refused: the stated size has to
  // match, not merely be large enough.
  EXPECT_FALSE(zlibUncompress(packed, data.size() - 1, out));
  EXPECT_FALSE(zlibUncompress(packed, data.size() + 1, out));
  // Flips bits in the middle of the packed data; the size stated next is right, so the damage
  // alone causes the refusal.
  packed[packed.size() / 2] ^= 0x55;
  EXPECT_FALSE(zlibUncompress(packed, data.size(), out));
}

// The exact values matter: a generator that is just as random but differs in one number fails.
// Seeds 0 and 1 give the same sequence, and -7 checks a seed with the top bit set.
TEST(AdditiveRandom, GoldenSequences) {
  struct Case {
    uint32_t seed;
    int32_t first[6];
  } cases[] = {
      {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335}},
      {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335}},
      {12345, {383100999, 858300821, 357768173, 455528251, 133005921, 116285904}},
      {static_cast<uint32_t>(-7), {1013596334, 188151887, 775240502, 507472549, 2011839943, 922844050}},
      {42, {71876166, 708592740, 1483128881, 907283241, 442951012, 537146758}},
  };
  for (const auto& c : cases) {
    AdditiveRandom generator(c.seed);
    for (int32_t expected : c.first) EXPECT_EQ(generator.next(), expected) << "seed " << c.seed;
  }
  AdditiveRandom reseeded(99);
  reseeded.next();
  // Seeding again drops all earlier state: the next number is the first one listed for 12345,
  // although one had already been drawn under 99.
  reseeded.seed(12345);
  EXPECT_EQ(reseeded.next(), 383100999);
}

}  // namespace
