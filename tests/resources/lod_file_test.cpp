// LOD archives: the format byte for byte, case-insensitive look-up over
// archives of every size, the read cursor, and damaged archives refused.
#include "game/resources/lod_file.h"
#include "game/resources/lod_writer.h"
#include "tests/support/test_support.h"
#include "zanthe/compression.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>

// Archives are built in memory by LodWriter, opened through ArchiveFile from disk or straight from
// bytes, and read back by name for comparison with what went in. contentOf derives an entry's data
// from its name, so the expected content can be rebuilt wherever a name is known. Reading takes
// two steps: LodSelectEntry sets the cursor and LodRead moves it forward. The damage test starts
// from a good archive and overwrites fields at the offsets given by entryField.
const char zanthe_versionbanner[] = "resources tests\n";

using namespace testing_support;

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The cast to unsigned char matters because toupper is undefined for negative values other than
// EOF, and plain char may be signed.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Some text that compresses, different for every entry.
std::vector<uint8_t> contentOf(const std::string& name) {
  std::string text;
  // For a four-letter name this gives ten pieces of 7 bytes and thirty of 8, 310 bytes in all. The
  // damage cases below rely on that length lying between 100 and 2000.
  for (int i = 0; i < 40; ++i) text += name + ":" + std::to_string(i) + ";";
  return bytesOf(text);
}

// Member order counts: path is initialised from dir, and archive, declared last, is destroyed
// before the folder it may have a file in.
struct ArchiveFile {
  TempDir dir;
  std::string path = dir.file("test.lod");
  lodFile archive;
  // From the file, or from a copy of its bytes in memory.
  int open(const std::vector<uint8_t>& bytes, bool inMemory = false) {
    // Both ways of opening use a name containing "test.lod", which the damage test later looks for
    // in the problem text.
    if (inMemory) return archive.LodOpenBytes(bytes, "test.lod");
    writeBytes(path, bytes);
    return archive.LodOpen(path.c_str());
  }
  // An empty result stands for a name not found as well as for a failed read. An entry of size
  // zero would look the same, so the tests read entries that have content.
  std::vector<uint8_t> readWhole(const char* name) {
    std::vector<uint8_t> out;
    if (!archive.LodSelectEntry(name)) return out;
    // The size comes from the directory of the selected entry. This must follow a successful
    // selection, because GetSelectedEntry returns null after a failed one.
    out.resize(archive.GetSelectedEntry()->size);
    if (archive.LodRead(out.data(), out.size()) != 0) out.clear();
    return out;
  }
};

TEST(LodArchive, GoldenBytesOfASmallArchive) {
  LodWriter writer;
  // Added in the opposite of the expected order, so the comparison also proves that Build sorts.
  ASSERT_TRUE(writer.Add("b.txt", 2, bytesOf("stored"), false));
  ASSERT_TRUE(writer.Add("A.dat", 1, bytesOf("aaaaaaaaaaaaaaaa"), true));
  // The expected bytes come from zlib itself at level 6. The writer must compress at a level
  // giving the same stream, or the byte comparison fails.
  std::vector<uint8_t> packed = zlibCompress(bytesOf("aaaaaaaaaaaaaaaa"), 6);

  ByteWriter expected;
  expected.bytes("LOD\0", 4);
  expected.u32(500);
  expected.u32(2);
  // Signature, version and count take 12 bytes, and these 80 bring the header to 92. Each
  // directory entry is 16 name bytes plus four 32-bit fields, 32 in all, so the data of two
  // entries starts at 156.
  expected.zeros(80);
  // Sorted without regard to case: "A.dat" before "b.txt".
  uint32_t dataStart = 92 + 2 * 32;
  expected.fixedString("A.dat", 16);
  expected.u32(dataStart);
  expected.u32(16);
  expected.u32(1);
  expected.u32(static_cast<uint32_t>(packed.size()));
  expected.fixedString("b.txt", 16);
  // Data blocks follow each other in directory order without gaps, so this one starts where the
  // packed block ends.
  expected.u32(dataStart + static_cast<uint32_t>(packed.size()));
  expected.u32(6);
  expected.u32(2);
  // A packed size of 0 marks an entry stored as it is. Its real length is in the size field, here
  // 6.
  expected.u32(0);
  expected.bytes(packed);
  expected.bytes("stored", 6);
  std::vector<uint8_t> built = writer.Build();
  EXPECT_EQ(built, expected.data());

  ArchiveFile file;
  ASSERT_EQ(file.open(built), kLodNoError);
  EXPECT_EQ(file.archive.LodFileSize(), built.size());
  EXPECT_EQ(file.archive.GetHeader().version, 500u);
  const LodEntry* a = file.archive.LodGetEntry("a.DAT");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->name, "A.dat");
  EXPECT_EQ(a->offset, dataStart);
  EXPECT_EQ(a->size, 16u);
  EXPECT_EQ(a->type, 1u);
  EXPECT_EQ(a->packedSize, packed.size());
  EXPECT_EQ(file.readWhole("A.dat"), bytesOf("aaaaaaaaaaaaaaaa"));
  EXPECT_EQ(file.readWhole("B.TXT"), bytesOf("stored"));
}

TEST(LodArchive, EveryNameIsFoundWithoutRegardToCaseWhateverTheCount) {
  // Covers an empty directory, a single entry, odd and even small counts, and a large one, since a
  // search by halves tends to go wrong at such edges.
  for (int count : {0, 1, 3, 4, 5, 500}) {
    LodWriter writer;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      // 7919 shares no factor with 1000, so the numbers stay distinct for all 500 entries while
      // arriving out of order: 0, 919, 838, 757. Distinct names are needed because Add refuses
      // duplicates.
      names.push_back("entry" + std::to_string(i * 7919 % 1000) + ".pcx");
      ASSERT_TRUE(writer.Add(names.back(), 1, contentOf(names.back()), i % 2 == 0));
    }
    ArchiveFile file;
    ASSERT_EQ(file.open(writer.Build()), kLodNoError) << count;
    EXPECT_EQ(file.archive.GetEntryCount(), size_t(count));
    for (const std::string& name : names) {
      EXPECT_TRUE(file.archive.LodHasEntry(upper(name).c_str())) << name << " of " << count;
      EXPECT_EQ(file.readWhole(upper(name).c_str()), contentOf(name)) << name << " of " << count;
    }
    // The misses fall before, between and after the real names: "a" sorts before them and "zzz"
    // after. ENTRY1000 cannot exist because the remainder stays below 1000.
    for (const char* missing : {"", "entry.pcx", "ENTRY1000.pcx", "zzz", "a"}) {
      EXPECT_FALSE(file.archive.LodHasEntry(missing)) << missing << " of " << count;
    }
  }
}

TEST(LodArchive, ACompressedEntryReadInPiecesEqualsOneRead) {
  std::vector<uint8_t> content = contentOf("pieces.pcx");
  LodWriter writer;
  writer.Add("pieces.pcx", 1, content, true);
  writer.Add("plain.pcx", 1, content, false);
  ArchiveFile file;
  ASSERT_EQ(file.open(writer.Build()), kLodNoError);
  for (const char* name : {"pieces.pcx", "plain.pcx"}) {
    // The content is 550 bytes long. Pieces of 12 leave a last piece of 10, pieces of 100 leave
    // one of 50, and the largest size takes 538 bytes and then 12.
    for (size_t piece : {size_t(1), size_t(12), size_t(100), content.size() - 12}) {
      // Selecting again puts the cursor back at the start. Without it the second piece size would
      // begin at the used-up end.
      ASSERT_TRUE(file.archive.LodSelectEntry(name));
      std::vector<uint8_t> pieces;
      for (size_t at = 0; at < content.size(); at += piece) {
        size_t n = std::min(piece, content.size() - at);
        std::vector<uint8_t> part(n);
        ASSERT_EQ(file.archive.LodRead(part.data(), n), 0) << name << " piece " << piece << " at " << at;
        pieces.insert(pieces.end(), part.begin(), part.end());
      }
      EXPECT_EQ(pieces, content) << name << " piece " << piece;
      // The entry is used up: one byte more is refused.
      uint8_t extra;
      EXPECT_EQ(file.archive.LodRead(&extra, 1), -1);
    }
  }
}

TEST(LodArchive, TheCursorFollowsTheLastSelection) {
  LodWriter writer;
  writer.Add("one", 1, bytesOf("1111"), true);
  ArchiveFile file;
  ASSERT_EQ(file.open(writer.Build()), kLodNoError);
  uint8_t buffer[4];
  EXPECT_EQ(file.archive.LodRead(buffer, 1), -1) << "nothing selected yet";
  ASSERT_TRUE(file.archive.LodSelectEntry("one"));
  EXPECT_EQ(file.archive.LodRead(buffer, 2), 0);
  // Two bytes of "one" are still unread here, so the refusal that follows comes from the failed
  // selection and not from reaching the end.
  EXPECT_FALSE(file.archive.LodSelectEntry("two"));
  EXPECT_EQ(file.archive.LodRead(buffer, 1), -1) << "a failed selection leaves nothing selected";
  EXPECT_EQ(file.archive.GetSelectedEntry(), nullptr);

  file.archive.LodClose();
  EXPECT_FALSE(file.archive.IsOpen());
  EXPECT_EQ(file.archive.LodFileSize(), 0u);
  EXPECT_FALSE(file.archive.LodHasEntry("one"));
  EXPECT_EQ(file.archive.LodRead(buffer, 1), -1);
}

TEST(LodArchive, SignatureAndVersionAreNotChecked) {
  LodWriter writer;
  writer.Add("x", 1, bytesOf("x"), false);
  std::vector<uint8_t> bytes = writer.Build();
  // Replaces the four signature bytes and the four version bytes. The count at offset 8 stays
  // intact, so the directory can still be read.
  std::memcpy(bytes.data(), "ZIP\x07\x01\x02\x03\x04", 8);
  ArchiveFile file;
  ASSERT_EQ(file.open(bytes), kLodNoError);
  EXPECT_EQ(file.readWhole("x"), bytesOf("x"));
}

// Offsets of the directory fields of entry i.
size_t entryField(size_t i, size_t field) { return 92 + i * 32 + field; }
// Writes the lowest byte first, the order the format uses: 0x12345678 becomes 78 56 34 12.
void putU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

TEST(LodArchive, DamagedArchivesAreRefusedCleanly) {
  // Entry 0 "comp" is compressed, entry 1 "stor" is stored.
  LodWriter writer;
  writer.Add("comp", 1, contentOf("comp"), true);
  writer.Add("stor", 1, contentOf("stor"), false);
  const std::vector<uint8_t> good = writer.Build();
  const uint32_t fileSize = static_cast<uint32_t>(good.size());

  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool opens;           // the archive itself opens
    const char* refused;  // the entry that must be refused (found nothing or unreadable)
  };
  // Offset 8 is the entry count; within an entry 16 is the data offset, 20 the size and 28 the
  // packed size. Damage to the header or the directory's extent must stop the archive from
  // opening, while damage to one entry must cost only that entry.
  const Case cases[] = {
      {"empty file", [](auto& b) { b.clear(); }, false, nullptr},
      {"header cut short", [](auto& b) { b.resize(60); }, false, nullptr},
      {"directory cut short", [](auto& b) { b.resize(92 + 32 + 10); }, false, nullptr},
      {"count past the file", [](auto& b) { putU32(b, 8, 0x10000000); }, false, nullptr},
      {"count of 2^32 - 1", [](auto& b) { putU32(b, 8, 0xFFFFFFFF); }, false, nullptr},
      {"stored data past the end", [&](auto& b) { putU32(b, entryField(1, 16), fileSize - 10); }, true, "stor"},
      {"stored size past the end", [](auto& b) { putU32(b, entryField(1, 20), 0x7FFFFFFF); }, true, "stor"},
      {"offset of 2^32 - 1", [](auto& b) { putU32(b, entryField(1, 16), 0xFFFFFFFF); }, true, "stor"},
      {"packed data past the end", [](auto& b) { putU32(b, entryField(0, 28), 0x00FFFFFF); }, true, "comp"},
      {"inflated size beyond any stream", [](auto& b) { putU32(b, entryField(0, 20), 0xFFFFFFF0); }, true, "comp"},
      {"inflates shorter than its size", [](auto& b) { putU32(b, entryField(0, 20), 2000); }, true, "comp"},
      {"inflates longer than its size", [](auto& b) { putU32(b, entryField(0, 20), 100); }, true, "comp"},
      {"bad zlib data", [&](auto& b) {
         // Two bytes of the offset are enough, because the first data block starts at 156.
         uint32_t at = b[entryField(0, 16)] | b[entryField(0, 16) + 1] << 8;
         // Skips the two-byte zlib header, so the damage lands in the compressed data behind it.
         for (int k = 0; k < 8; ++k) b[at + 2 + k] ^= 0x5A;
       }, true, "comp"},
      {"stream cut to a few bytes", [](auto& b) { putU32(b, entryField(0, 28), 3); }, true, "comp"},
      {"name without terminator", [](auto& b) { std::memset(&b[entryField(1, 0)], 's', 16); }, true, "ssssssssssssssss"},
  };
  for (bool inMemory : {false, true}) {
    for (const Case& c : cases) {
      // A fresh copy for each case keeps one damage from adding to the next.
      std::vector<uint8_t> bytes = good;
      c.damage(bytes);
      ArchiveFile file;
      int opened = file.open(bytes, inMemory);
      ASSERT_EQ(opened == kLodNoError, c.opens) << c.what << (inMemory ? " in memory" : "");
      if (!c.opens) {
        EXPECT_NE(file.archive.GetProblem().find("test.lod"), std::string::npos) << c.what;
        continue;
      }
      EXPECT_TRUE(file.readWhole(c.refused).empty()) << c.what;
      // The other entry is untouched by the damage.
      const char* other = std::strcmp(c.refused, "comp") == 0 ? "stor" : "comp";
      EXPECT_EQ(file.readWhole(other), contentOf(other)) << c.what;
      EXPECT_EQ(file.archive.LodFileSize(), bytes.size()) << c.what;
    }
  }
}

TEST(LodArchive, AMissingFileIsReported) {
  lodFile archive;
  EXPECT_EQ(archive.LodOpen("/nonexistent/qzbitmap.lod"), kLodNotOpened);
  EXPECT_NE(archive.GetProblem().find("/nonexistent/qzbitmap.lod"), std::string::npos);
  TempDir dir;
  // On Linux a folder can be opened for reading and fails only when it is read, so a successful
  // open alone does not prove there is a file.
  EXPECT_EQ(archive.LodOpen(dir.path().c_str()), kLodNotOpened) << "a folder is not an archive";
}

TEST(LodArchive, ErrorTexts) {
  // The codes 6 and -1 lie just outside the valid range on either side and share one fallback
  // text.
  const std::pair<int, const char*> cases[] = {
      {0, "LOD File: No Error"},
      {1, "LOD File: no LOD file has been opened"},
      {2, "LOD File: chapter or entry already exists"},
      {3, "LOD File: chapter not found"},
      {4, "LOD File: item not found"},
      {5, "LOD File: IO buffer not set"},
      {6, "LOD File: Not a valid error code."},
      {-1, "LOD File: Not a valid error code."},
  };
  for (auto [code, text] : cases) EXPECT_STREQ(LodErrorText(code), text) << code;
}

TEST(LodWriter, RefusesNamesTheFormatCannotHold) {
  LodWriter writer;
  // Fifteen characters and the terminator exactly fill the 16-byte name field, so one more
  // character has to be refused. Empty content is no obstacle.
  EXPECT_TRUE(writer.Add("fifteen_chars.x", 1, {}, false));
  EXPECT_FALSE(writer.Add("sixteen_chars.xy", 1, {}, false));
  EXPECT_FALSE(writer.Add("", 1, {}, false));
  EXPECT_FALSE(writer.Add("FIFTEEN_CHARS.X", 1, {}, false)) << "already there without regard to case";
  EXPECT_EQ(writer.Count(), 1u);
}

}  // namespace
