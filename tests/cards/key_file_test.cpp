// The keyed record file: golden bytes of new files, slots, table growth,
// compaction, conversion of old files, hostile files and failed writes.
#include "cards/framework/grv_key_file.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Record types are four letters packed into an integer with the first letter in the highest byte:
// 'pref' is 0x70726566. The files store it low byte first, so on disk it reads 66 65 72 70.
constexpr int32_t kPref = GRVFourCC("pref");
constexpr int32_t kWins = GRVFourCC("Wins");
constexpr int32_t kBgGr = GRVFourCC("bgGr");
constexpr int32_t kPlyr = GRVFourCC("plyr");

// Makes a run of consecutive bytes, so bytesOf(3, 7) is 7, 8, 9. Different start values let a test
// notice when one record's data turns up under another key. Values past 255 continue from 0.
std::vector<uint8_t> bytesOf(size_t count, uint8_t first) {
  std::vector<uint8_t> data(count);
  std::iota(data.begin(), data.end(), first);
  return data;
}

struct Header {
  uint16_t version;
  int32_t count;
  int32_t tableEnd;
};

// Decodes the first 10 bytes, which old and new files have in common. New files have two more
// header bytes before the first entry, which are not needed here.
Header headerOf(const std::vector<uint8_t>& file) {
  ByteReader in(file);
  Header h{};
  h.version = in.u16();
  h.count = in.i32();
  h.tableEnd = in.i32();
  return h;
}

// Uses EXPECT because an ASSERT can't be used in a function that returns a value; a failed read is
// reported and the test goes on.
std::vector<uint8_t> recordOf(const GRVKeyFile& file, int32_t type, int16_t id) {
  std::vector<uint8_t> data;
  EXPECT_EQ(file.ReadAlloc(type, id, data), kGRVNoErr);
  return data;
}

// Builds key files byte by byte, including broken ones.
struct FileBuilder {
  uint16_t version = 0xFFFF;
  int32_t count = 0;
  // Room for eight entries after the 12-byte header: 12 + 8 * 16 = 140.
  int32_t tableEnd = 140;
  std::vector<GRVKeyEntry> entries;
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> blocks;  // offset, bytes

  // Writes the fields as they are, without checking that they agree, so that a test can state a
  // false count, table end or offset. Blocks are placed by their own offsets, and changing an
  // entry therefore does not move any data.
  std::vector<uint8_t> bytes() const {
    ByteWriter out;
    out.u16(version);
    out.i32(count);
    out.i32(tableEnd);
    // Version 0 has a 10-byte header; the newer format adds these two bytes to make 12.
    if (version != 0) out.u16(0);
    for (const GRVKeyEntry& e : entries) e.write(out);
    std::vector<uint8_t> file = out.take();
    for (const auto& [offset, data] : blocks) {
      // A block beyond the current end extends the file, and the gap before it is filled with
      // zeros.
      if (file.size() < offset + data.size()) file.resize(offset + data.size(), 0);
      std::copy(data.begin(), data.end(), file.begin() + offset);
    }
    return file;
  }
};

GRVKeyEntry entry(int32_t offset, int32_t size, int32_t type, int16_t id) {
  GRVKeyEntry e;
  e.offset = offset;
  e.size = size;
  e.type = type;
  e.id = id;
  return e;
}

// A file of 16 entries' room holding two good records.
FileBuilder twoRecordFile() {
  FileBuilder b;
  b.count = 2;
  b.tableEnd = 12 + 16 * 16;
  for (int i = 0; i < 16; ++i) b.entries.push_back(GRVKeyEntry{});
  // The table ends at 12 + 256 = 268, where the first block begins. Its 4 bytes take a 16-byte
  // slot, so the second starts at 284.
  b.entries[0] = entry(268, 4, kPref, 0);
  b.entries[1] = entry(284, 5, kWins, 1);
  b.blocks.push_back({268, {1, 2, 3, 4}});
  b.blocks.push_back({284, {5, 6, 7, 8, 9}});
  b.blocks.push_back({300, std::vector<uint8_t>(4, 0)});  // padding of the last slot
  return b;
}

// Collects GLib messages for as long as it lives. The default handler is shared by the whole
// process, and the destructor puts GLib's own back, so two captures must not overlap.
class LogCapture {
 public:
  LogCapture() { g_log_set_default_handler(&LogCapture::handler, this); }
  ~LogCapture() { g_log_set_default_handler(g_log_default_handler, nullptr); }
  const std::string& text() const { return text_; }

 private:
  // Static because GLib calls a plain function; the object comes back through the user data
  // pointer.
  static void handler(const gchar*, GLogLevelFlags, const gchar* message, gpointer self) {
    static_cast<LogCapture*>(self)->text_ += std::string(message) + "\n";
  }
  std::string text_;
};

TEST(KeyFile, NewFileIsA140ByteAreaWithVersionFFFF) {
  TempDir dir;
  std::string path = dir.file("prefs");
  {
    GRVKeyFile file;
    ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    EXPECT_EQ(file.Version(), 0xFFFF);
    EXPECT_EQ(file.RecordCount(), 0);
    EXPECT_EQ(file.TableEnd(), 140);
  }
  // The version fills bytes 0 and 1, the count of zero bytes 2 to 5, and the table end starts at
  // byte 6 with its low byte, 140. The unused entries are zeros.
  std::vector<uint8_t> expected(140, 0);
  expected[0] = 0xFF;
  expected[1] = 0xFF;
  expected[6] = 140;
  EXPECT_EQ(readBytes(path), expected);
  // Readable and writable by the owner alone.
  EXPECT_EQ(fileMode(path), 0600);

  GRVKeyFile again;
  ASSERT_EQ(again.Open(path, GRVKeyFile::kReadWrite | GRVKeyFile::kMustExist, 0x81, 0), kGRVNoErr);
  int32_t types = -1;
  EXPECT_EQ(again.CountTypes(types), kGRVNoErr);
  EXPECT_EQ(types, 0);

  // A larger initial entry count reserves more room.
  GRVKeyFile big;
  ASSERT_EQ(big.Open(dir.file("big"), GRVKeyFile::kReadWrite, 0x82, 20), kGRVNoErr);
  // A requested 20 entries give 12 + 320 = 332 bytes, while a request of 0 gave the room for
  // eight.
  EXPECT_EQ(big.TableEnd(), 12 + 16 * 20);
}

TEST(KeyFile, OpenFlagsAndAccessModes) {
  TempDir dir;
  GRVKeyFile file;
  EXPECT_EQ(file.Open(dir.file("missing"), GRVKeyFile::kReadWrite | GRVKeyFile::kMustExist, 0x81, 0),
            kKeyFileOpenFailed);
  // With kMustExist a failed open must not leave a new file behind.
  EXPECT_FALSE(fileExists(dir.file("missing")));
  ASSERT_EQ(file.Open(dir.file("made"), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  // Opening the path that is already open in the same mode succeeds, but asking for another mode
  // is an error and does not switch the access.
  EXPECT_EQ(file.Open(dir.file("made"), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  EXPECT_EQ(file.Open(dir.file("made"), 0, 0x81, 0), kKeyFileAccessMismatch);
  EXPECT_EQ(file.Close(), kGRVNoErr);
  // Closing twice is allowed. After that the calls below must report the closed file instead of
  // touching it.
  EXPECT_EQ(file.Close(), kGRVNoErr);
  int32_t n = 0;
  EXPECT_EQ(file.Count(kPref, n), kGRVNotOpen);
  EXPECT_EQ(file.Write(kPref, 0, bytesOf(4, 0)), kGRVNotOpen);
  EXPECT_EQ(file.Compress(), kGRVNotOpen);
}

TEST(KeyFile, RecordsTakePaddedSlotsWithGoldenEntries) {
  TempDir dir;
  std::string path = dir.file("prefs");
  GRVKeyFile file;
  ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(5, 1)), kGRVNoErr);
  std::vector<uint8_t> disk = readBytes(path);
  ASSERT_EQ(disk.size(), 156u);  // 5 bytes take a 16-byte slot
  Header h = headerOf(disk);
  EXPECT_EQ(h.version, 0xFFFF);
  EXPECT_EQ(h.count, 1);
  EXPECT_EQ(h.tableEnd, 140);
  std::vector<uint8_t> firstEntry(disk.begin() + 12, disk.begin() + 28);
  // Decoded, the entry is offset 0x8C = 140, size 5, the type low byte first, id 0 and two zero
  // bytes. The size is the record's real length; the padding of its slot is not counted.
  EXPECT_EQ(firstEntry, (std::vector<uint8_t>{0x8C, 0, 0, 0, 5, 0, 0, 0, 0x66, 0x65, 0x72, 0x70, 0, 0, 0, 0}));
  std::vector<uint8_t> slot(disk.begin() + 140, disk.end());
  EXPECT_EQ(slot, (std::vector<uint8_t>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  ASSERT_EQ(file.Write(kPref, 1, bytesOf(17, 1)), kGRVNoErr);
  EXPECT_EQ(readBytes(path).size(), 176u);  // 17 bytes take 20
  int32_t size = 0;
  EXPECT_EQ(file.GetSize(kPref, 1, size), kGRVNoErr);
  EXPECT_EQ(size, 17);
  EXPECT_EQ(recordOf(file, kPref, 1), bytesOf(17, 1));

  // A slot is at least 16 bytes and otherwise the size rounded up to a multiple of 4: 17 takes 20,
  // 1000 fits exactly and 1001 takes 1004.
  for (auto [size, slotLength] : std::vector<std::pair<int32_t, int32_t>>{
           {1, 16}, {15, 16}, {16, 16}, {17, 20}, {20, 20}, {21, 24}, {1000, 1000}, {1001, 1004}}) {
    EXPECT_EQ(GRVKeyFile::SlotLength(size), slotLength) << size;
  }
}

TEST(KeyFile, RewritingKeepsOrMovesTheBlock) {
  TempDir dir;
  GRVKeyFile file;
  ASSERT_EQ(file.Open(dir.file("prefs"), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(10, 1)), kGRVNoErr);
  ASSERT_EQ(file.Write(kPref, 1, bytesOf(10, 50)), kGRVNoErr);
  int32_t offset = file.Table()[0].offset;

  ASSERT_EQ(file.Write(kPref, 0, bytesOf(10, 9)), kGRVNoErr);  // same size
  EXPECT_EQ(file.Table()[0].offset, offset);
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(3, 7)), kGRVNoErr);  // smaller
  EXPECT_EQ(file.Table()[0].offset, offset);
  EXPECT_EQ(recordOf(file, kPref, 0), bytesOf(3, 7));
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(11, 3)), kGRVNoErr);  // larger: to the end
  // The record now holds 3 bytes, so 11 counts as larger even though its 16-byte slot would have
  // room. The new block goes to 140 + 16 + 16 = 172, after both existing slots, and the old one is
  // left unused.
  EXPECT_EQ(file.Table()[0].offset, 140 + 16 + 16);
  EXPECT_EQ(recordOf(file, kPref, 0), bytesOf(11, 3));
  EXPECT_EQ(recordOf(file, kPref, 1), bytesOf(10, 50));

  // An empty record is refused, and the failed write leaves no entry behind.
  EXPECT_EQ(file.Write(kPref, 2, {}), kKeyFileBadSize);
  EXPECT_EQ(file.Exists(kPref, 2), kKeyFileNotFound);
}

TEST(KeyFile, NinthRecordMovesTheFirstBlockAndGrowsTheTable) {
  TempDir dir;
  std::string path = dir.file("prefs");
  GRVKeyFile file;
  ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  for (int16_t id = 0; id < 8; ++id) ASSERT_EQ(file.Write(kWins, id, bytesOf(5, static_cast<uint8_t>(id * 10))), kGRVNoErr);
  // Eight entries fill the table exactly, so the next new record has no room for its entry.
  ASSERT_EQ(readBytes(path).size(), 140u + 8 * 16);
  EXPECT_EQ(file.TableEnd(), 140);

  ASSERT_EQ(file.Write(kWins, 8, bytesOf(5, 80)), kGRVNoErr);
  std::vector<uint8_t> disk = readBytes(path);
  // The file was 140 + 128 = 268 bytes long. The first block is copied to 268 and the new record
  // follows at 284, which makes 300.
  EXPECT_EQ(disk.size(), 268u + 16 + 16);
  Header h = headerOf(disk);
  EXPECT_EQ(h.count, 9);
  EXPECT_EQ(h.tableEnd, 156);  // the table took the first block's old place
  EXPECT_EQ(file.Table()[0].offset, 268);  // ('Wins', 0) moved to the end
  EXPECT_EQ(file.Table()[8].offset, 284);
  file.Close();

  GRVKeyFile again;
  // Reopening reads the table back from disk, so this covers what was written and not just the
  // state in memory.
  ASSERT_EQ(again.Open(path, 0, 0x81, 0), kGRVNoErr);
  for (int16_t id = 0; id < 9; ++id) EXPECT_EQ(recordOf(again, kWins, id), bytesOf(5, static_cast<uint8_t>(id * 10)));
}

TEST(KeyFile, TableGrowthThroughUnevenSlots) {
  // Slots of 20 bytes leave table ends that are not a whole number of
  // entries past the header; the file must stay readable as it grows.
  TempDir dir;
  std::string path = dir.file("prefs");
  GRVKeyFile file;
  ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  // Sizes 17, 18 and 19 all take 20-byte slots. The first growth takes in one of them and ends the
  // table at 160, which is room for 9.25 entries; the part entry must not be counted as usable.
  for (int16_t id = 0; id < 40; ++id) {
    ASSERT_EQ(file.Write(kPlyr, id, bytesOf(17 + id % 3, static_cast<uint8_t>(id))), kGRVNoErr) << id;
  }
  file.Close();
  GRVKeyFile again;
  ASSERT_EQ(again.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  for (int16_t id = 0; id < 40; ++id) EXPECT_EQ(recordOf(again, kPlyr, id), bytesOf(17 + id % 3, static_cast<uint8_t>(id)));
  // Packing rebuilds the layout from this uneven table, so all 40 records are checked once more
  // afterwards.
  ASSERT_EQ(again.Compress(), kGRVNoErr);
  for (int16_t id = 0; id < 40; ++id) EXPECT_EQ(recordOf(again, kPlyr, id), bytesOf(17 + id % 3, static_cast<uint8_t>(id)));
}

TEST(KeyFile, CompressPacksRecordsInTableOrder) {
  TempDir dir;
  std::string path = dir.file("prefs");
  GRVKeyFile file;
  ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(5, 1)), kGRVNoErr);
  ASSERT_EQ(file.Write(kBgGr, 0, bytesOf(30, 2)), kGRVNoErr);
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(40, 3)), kGRVNoErr);  // leaves a dead slot
  ASSERT_EQ(file.Write(kWins, 4, bytesOf(17, 4)), kGRVNoErr);
  ASSERT_EQ(file.Compress(), kGRVNoErr);

  // The slots are 40, 32 and 20 bytes, 92 in all, so the file shrinks to 232. The 16 bytes of the
  // abandoned first 'pref' block are gone.
  int32_t slots = GRVKeyFile::SlotLength(5 + 35) + GRVKeyFile::SlotLength(30) + GRVKeyFile::SlotLength(17);
  EXPECT_EQ(readBytes(path).size(), static_cast<size_t>(140 + slots));
  EXPECT_EQ(file.TableEnd(), 140);
  int32_t expectedOffset = 140;
  // The table is sorted by key, so 'Wins' comes first at 140, 'bgGr' follows at 160 and 'pref' at
  // 192. Each block starts where the slot before it ends, with no gaps.
  for (int32_t i = 0; i < file.RecordCount(); ++i) {
    EXPECT_EQ(file.Table()[static_cast<size_t>(i)].offset, expectedOffset);
    expectedOffset += GRVKeyFile::SlotLength(file.Table()[static_cast<size_t>(i)].size);
  }
  file.Close();
  GRVKeyFile again;
  ASSERT_EQ(again.Open(path, 0, 0x81, 0), kGRVNoErr);
  EXPECT_EQ(recordOf(again, kPref, 0), bytesOf(40, 3));
  EXPECT_EQ(recordOf(again, kBgGr, 0), bytesOf(30, 2));
  EXPECT_EQ(recordOf(again, kWins, 4), bytesOf(17, 4));

  // With more than eight records the table keeps exactly their room.
  GRVKeyFile many;
  ASSERT_EQ(many.Open(dir.file("many"), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  for (int16_t id = 0; id < 12; ++id) ASSERT_EQ(many.Write(kWins, id, bytesOf(8, 0)), kGRVNoErr);
  ASSERT_EQ(many.Compress(), kGRVNoErr);
  // Twelve entries need 12 + 192 = 204 bytes. Packing leaves no spare room here, unlike the
  // minimum of eight entries kept for small files.
  EXPECT_EQ(many.TableEnd(), 12 + 16 * 12);
  EXPECT_EQ(readBytes(dir.file("many")).size(), static_cast<size_t>(12 + 16 * 12 + 12 * 16));
}

TEST(KeyFile, KeysSortByTypeThenId) {
  TempDir dir;
  GRVKeyFile file;
  ASSERT_EQ(file.Open(dir.file("prefs"), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  // Written out of order on purpose, with a negative id and with 10 before 2, to show that ids
  // sort as signed numbers.
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(4, 0)), kGRVNoErr);
  ASSERT_EQ(file.Write(kWins, 10, bytesOf(4, 0)), kGRVNoErr);
  ASSERT_EQ(file.Write(kWins, 2, bytesOf(4, 0)), kGRVNoErr);
  ASSERT_EQ(file.Write(kBgGr, 0, bytesOf(4, 0)), kGRVNoErr);
  ASSERT_EQ(file.Write(kWins, -1, bytesOf(4, 0)), kGRVNoErr);

  std::vector<std::pair<int32_t, int16_t>> order;
  for (int32_t i = 0; i < file.RecordCount(); ++i) order.push_back({file.Table()[static_cast<size_t>(i)].type, file.Table()[static_cast<size_t>(i)].id});
  // 'Wins' (0x57...) < 'bgGr' (0x62...) < 'pref' (0x70...)
  EXPECT_EQ(order, (std::vector<std::pair<int32_t, int16_t>>{{kWins, -1}, {kWins, 2}, {kWins, 10}, {kBgGr, 0}, {kPref, 0}}));

  int32_t n = 0;
  EXPECT_EQ(file.CountTypes(n), kGRVNoErr);
  EXPECT_EQ(n, 3);
  int32_t type = 0;
  // The index counts distinct types in sorted order, so the three 'Wins' records take up index 0
  // alone and 'bgGr' is 1.
  EXPECT_EQ(file.GetType(1, type), kGRVNoErr);
  EXPECT_EQ(type, kBgGr);
  EXPECT_EQ(file.GetType(3, type), kKeyFileNotFound);
  EXPECT_EQ(file.Count(kWins, n), kGRVNoErr);
  EXPECT_EQ(n, 3);
  // A type without records is counted as 0 without an error, whereas asking for an index outside
  // the range gives kKeyFileNotFound.
  EXPECT_EQ(file.Count(kPlyr, n), kGRVNoErr);
  EXPECT_EQ(n, 0);
  int16_t id = 0;
  // The index counts within one type: its ids are -1, 2 and 10, so index 2 gives 10.
  EXPECT_EQ(file.GetID(kWins, 2, id), kGRVNoErr);
  EXPECT_EQ(id, 10);
  EXPECT_EQ(file.GetID(kWins, 3, id), kKeyFileNotFound);
  EXPECT_EQ(file.GetID(kWins, -1, id), kKeyFileNotFound);
}

TEST(KeyFile, ReadsCheckTheCallersBuffer) {
  TempDir dir;
  GRVKeyFile file;
  ASSERT_EQ(file.Open(dir.file("prefs"), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(6, 1)), kGRVNoErr);
  std::vector<uint8_t> small(5, 0xEE);
  EXPECT_EQ(file.Read(kPref, 0, small), kGRVParamErr);
  // The size is checked before any copying, so a buffer that is too small keeps its old contents
  // instead of receiving part of the record.
  EXPECT_EQ(small, std::vector<uint8_t>(5, 0xEE));
  std::vector<uint8_t> exact(6);
  EXPECT_EQ(file.Read(kPref, 0, exact), kGRVNoErr);
  EXPECT_EQ(exact, bytesOf(6, 1));
  std::vector<uint8_t> out(3, 1);
  EXPECT_EQ(file.ReadAlloc(kPref, 9, out), kKeyFileNotFound);
  // The vector held three bytes before the call; a failed read empties it, so a caller can't
  // mistake old data for the record.
  EXPECT_TRUE(out.empty());
}

TEST(KeyFile, ReadOnlyFilesRefuseChanges) {
  TempDir dir;
  std::string path = dir.file("prefs");
  {
    // The writer lives in its own scope because its lock would otherwise refuse the read-only open
    // below.
    GRVKeyFile file;
    ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    ASSERT_EQ(file.Write(kPref, 0, bytesOf(4, 1)), kGRVNoErr);
  }
  std::vector<uint8_t> before = readBytes(path);
  GRVKeyFile file;
  ASSERT_EQ(file.Open(path, 0, 0x81, 0), kGRVNoErr);
  EXPECT_EQ(file.Write(kPref, 0, bytesOf(4, 9)), kGRVReadOnly);
  EXPECT_EQ(file.Compress(), kGRVReadOnly);
  EXPECT_EQ(readBytes(path), before);
}

TEST(KeyFile, UnsortedTableIsSortedOnOpen) {
  TempDir dir;
  FileBuilder b = twoRecordFile();
  std::swap(b.entries[0], b.entries[1]);
  writeBytes(dir.file("prefs"), b.bytes());
  GRVKeyFile file;
  ASSERT_EQ(file.Open(dir.file("prefs"), 0, 0x81, 0), kGRVNoErr);
  EXPECT_EQ(file.Table()[0].type, kWins);
  EXPECT_EQ(file.Table()[1].type, kPref);
  EXPECT_EQ(recordOf(file, kPref, 0), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(recordOf(file, kWins, 1), (std::vector<uint8_t>{5, 6, 7, 8, 9}));
}

// Two entries end the old table at 10 + 32 = 42, without spare room. Old blocks are packed without
// padding: 3 bytes at 42 and 20 at 45, for a file of 65 bytes.
FileBuilder oldFile() {
  FileBuilder b;
  b.version = 0;
  b.count = 2;
  b.tableEnd = 10 + 16 * 2;
  b.entries = {entry(42, 3, kPref, 0), entry(45, 20, kWins, 7)};
  b.blocks = {{42, {7, 8, 9}}, {45, bytesOf(20, 100)}};
  return b;
}

TEST(KeyFile, OldFileConvertsOnReadWriteOpen) {
  TempDir dir;
  std::string path = dir.file("old");
  writeBytes(path, oldFile().bytes());
  ASSERT_EQ(readBytes(path).size(), 65u);
  {
    GRVKeyFile file;
    ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite | GRVKeyFile::kMustExist, 0x81, 0), kGRVNoErr);
    EXPECT_EQ(file.Version(), 0xFFFF);
    // The header grows from 10 to 12 bytes and pushes the table end from 42 to 44. That would
    // overwrite the block at 42, so it has to be moved before the longer table is written.
    EXPECT_EQ(file.TableEnd(), 44);
  }
  std::vector<uint8_t> disk = readBytes(path);
  Header h = headerOf(disk);
  EXPECT_EQ(h.version, 0xFFFF);
  EXPECT_EQ(h.count, 2);
  EXPECT_EQ(h.tableEnd, 44);
  // The 3-byte block moved to a padded slot at the end; the 20-byte one
  // lies past the new table end and stays where it is.
  ASSERT_EQ(disk.size(), 65u + 16);
  EXPECT_EQ(std::vector<uint8_t>(disk.begin() + 65, disk.begin() + 81),
            (std::vector<uint8_t>{7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  GRVKeyFile again;
  ASSERT_EQ(again.Open(path, 0, 0x81, 0), kGRVNoErr);
  EXPECT_EQ(recordOf(again, kPref, 0), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(recordOf(again, kWins, 7), bytesOf(20, 100));
  again.Close();

  // Compress grows the table of the converted file to eight entries.
  GRVKeyFile compact;
  ASSERT_EQ(compact.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  ASSERT_EQ(compact.Compress(), kGRVNoErr);
  // Two records get the minimum room of eight entries again, and their blocks then take padded
  // slots of 16 and 20 bytes.
  EXPECT_EQ(compact.TableEnd(), 140);
  EXPECT_EQ(readBytes(path).size(), 140u + 16 + 20);
  EXPECT_EQ(recordOf(compact, kPref, 0), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(recordOf(compact, kWins, 7), bytesOf(20, 100));
}

TEST(KeyFile, OldFileIsConvertedInMemoryOnlyWhenReadOnly) {
  TempDir dir;
  std::string path = dir.file("old");
  std::vector<uint8_t> bytes = oldFile().bytes();
  writeBytes(path, bytes);
  GRVKeyFile file;
  ASSERT_EQ(file.Open(path, 0, 0x81, 0), kGRVNoErr);
  EXPECT_EQ(file.Version(), 0xFFFF);
  // Version() describes the table in memory, already converted, while this flag tells what the
  // file itself still holds.
  EXPECT_TRUE(file.OldFormatOnDisk());
  EXPECT_EQ(recordOf(file, kPref, 0), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(readBytes(path), bytes);
  file.Close();
  // The flag belongs to the open file and is cleared on closing.
  EXPECT_FALSE(file.OldFormatOnDisk());

  // A writable open converts the file: nothing old is left on disk.
  ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite | GRVKeyFile::kMustExist, 0x81, 0), kGRVNoErr);
  EXPECT_FALSE(file.OldFormatOnDisk());
  file.Close();
  ASSERT_EQ(file.Open(path, 0, 0x81, 0), kGRVNoErr);
  EXPECT_FALSE(file.OldFormatOnDisk());
}

TEST(KeyFile, ConvertedEmptyOldFileGrowsItsTableOnFirstWrite) {
  TempDir dir;
  std::string path = dir.file("old");
  FileBuilder b;
  b.version = 0;
  b.count = 0;
  b.tableEnd = 10;
  writeBytes(path, b.bytes());
  GRVKeyFile file;
  ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  // The converted table ends right after the header and has room for no entry. The first write
  // then makes room for eight at once, up to 140, and not just for the one it needs.
  EXPECT_EQ(file.TableEnd(), 12);
  ASSERT_EQ(file.Write(kPref, 0, bytesOf(4, 1)), kGRVNoErr);
  EXPECT_EQ(file.TableEnd(), 140);
  file.Close();
  GRVKeyFile again;
  ASSERT_EQ(again.Open(path, 0, 0x81, 0), kGRVNoErr);
  EXPECT_EQ(recordOf(again, kPref, 0), bytesOf(4, 1));
}

TEST(KeyFile, DamagedFilesGiveErrorCodes) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    GRVErr expected;
  };
  // Applies one change to a fresh good file and returns its bytes, so each case differs from a
  // readable file in that one respect.
  auto with = [](auto change) {
    FileBuilder b = twoRecordFile();
    change(b);
    return b.bytes();
  };
  std::vector<uint8_t> truncatedHeader = twoRecordFile().bytes();
  truncatedHeader.resize(7);
  std::vector<uint8_t> truncatedTable = twoRecordFile().bytes();
  truncatedTable.resize(100);
  // A short read means that the file ends before something it points to, such as a block at 400 in
  // a file of 304 bytes. Damaged means that the values are impossible in themselves: a count of 17
  // in a table for 16, a block at 20 inside a table ending at 268, or a size of 0x7FFFFFF0, which
  // overflows 32 bits when added to its offset.
  std::vector<Case> cases = {
      {"empty file", {}, kKeyFileShortRead},
      {"truncated header", truncatedHeader, kKeyFileShortRead},
      {"table end past the file", truncatedTable, kKeyFileShortRead},
      {"table end inside the header", with([](FileBuilder& b) { b.tableEnd = 4; }), kKeyFileDamaged},
      {"negative table end", with([](FileBuilder& b) { b.tableEnd = -16; }), kKeyFileDamaged},
      {"count larger than the table", with([](FileBuilder& b) { b.count = 17; }), kKeyFileDamaged},
      {"negative count", with([](FileBuilder& b) { b.count = -1; }), kKeyFileDamaged},
      {"entry past the end", with([](FileBuilder& b) { b.entries[1].offset = 400; }), kKeyFileShortRead},
      {"2 GB size field", with([](FileBuilder& b) { b.entries[1].size = 0x7FFFFFF0; }), kKeyFileDamaged},
      {"size past the end", with([](FileBuilder& b) { b.entries[1].size = 1000; }), kKeyFileShortRead},
      {"zero size", with([](FileBuilder& b) { b.entries[1].size = 0; }), kKeyFileDamaged},
      {"negative offset", with([](FileBuilder& b) { b.entries[0].offset = -5; }), kKeyFileDamaged},
      {"block inside the table", with([](FileBuilder& b) { b.entries[0].offset = 20; }), kKeyFileDamaged},
      {"duplicate keys", with([](FileBuilder& b) { b.entries[1].type = kPref; b.entries[1].id = 0; }), kKeyFileDamaged},
      {"huge table end", with([](FileBuilder& b) { b.tableEnd = 0x7FFFFFF0; }), kKeyFileDamaged},
      {"old file with a truncated header", {0, 0, 1, 0, 0, 0}, kKeyFileShortRead},
      {"old file with a count past its table", [] { FileBuilder b = oldFile(); b.count = 3; return b.bytes(); }(), kKeyFileDamaged},
      {"old file with a block inside its table", [] { FileBuilder b = oldFile(); b.entries[1].offset = 12; return b.bytes(); }(), kKeyFileDamaged},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("damaged");
    writeBytes(path, c.bytes);
    // Both modes are tried because a writable open may convert a file; the checks have to come
    // before any such write.
    for (int flags : {0, GRVKeyFile::kReadWrite}) {
      GRVKeyFile file;
      EXPECT_EQ(file.Open(path, flags | GRVKeyFile::kMustExist, 0x81, 0), c.expected);
      EXPECT_FALSE(file.IsOpen());
    }
    // A damaged file is never changed by the attempt.
    EXPECT_EQ(readBytes(path), c.bytes);
  }
}

TEST(KeyFile, BlockPastTheEndIsLoggedWithItsKey) {
  TempDir dir;
  FileBuilder b = twoRecordFile();
  b.entries[0].offset = 4000;
  writeBytes(dir.file("prefs"), b.bytes());
  // Installed before the open, since the message is logged while the table is being checked.
  LogCapture log;
  GRVKeyFile file;
  EXPECT_EQ(file.Open(dir.file("prefs"), 0, 0x81, 0), kKeyFileShortRead);
  // The type prints in memory order: 'pref' as f, e, r, p.
  EXPECT_NE(log.text().find(" * ReadAlloc('ferp',0): -31991"), std::string::npos) << log.text();
}

TEST(KeyFile, SecondWriterIsRefused) {
  TempDir dir;
  std::string path = dir.file("prefs");
  GRVKeyFile first;
  ASSERT_EQ(first.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  GRVKeyFile second;
  // Both objects are in one process, so the lock has to work between separate opens of a file and
  // not merely between processes. While a writer holds it, even a reader is refused.
  EXPECT_EQ(second.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVFileBusy);
  EXPECT_EQ(second.Open(path, 0, 0x81, 0), kGRVFileBusy);
  first.Close();
  ASSERT_EQ(second.Open(path, 0, 0x81, 0), kGRVNoErr);
  GRVKeyFile third;
  EXPECT_EQ(third.Open(path, 0, 0x81, 0), kGRVNoErr);  // readers share
}

// Fails chosen system calls of the key file.
class FailingIo : public GRVFileIo {
 public:
  // Numbers start at 0, so -1 matches no write. Tests set writes back to 0 after opening, to leave
  // out any writes made by the open itself.
  int failWriteNumber = -1;  // counted from the moment it is armed
  bool failTruncate = false;
  bool failSync = false;
  int writes = 0;

  long Write(int fd, const void* buffer, size_t count) override {
    // The counter also advances on the failing write, so exactly one write fails and later ones go
    // through.
    if (writes++ == failWriteNumber) {
      // A full disk. A write within one disk sector lands whole or not at
      // all; of a longer one, part may land before the failure.
      if (count > 512) GRVFileIo::Write(fd, buffer, count / 2);
      // Set after the partial write, which could change errno itself.
      errno = ENOSPC;
      return -1;
    }
    return GRVFileIo::Write(fd, buffer, count);
  }
  int Truncate(int fd, int64_t length) override {
    if (failTruncate) {
      errno = EIO;
      return -1;
    }
    return GRVFileIo::Truncate(fd, length);
  }
  int Sync(int fd) override {
    if (failSync) {
      errno = EIO;
      return -1;
    }
    return GRVFileIo::Sync(fd);
  }
};

// Fills the table with eight records, so that one more new record has to grow it. The file is
// closed on return, which releases its lock for the test that opens it next.
std::string preparedFile(const TempDir& dir) {
  std::string path = dir.file("prefs");
  GRVKeyFile file;
  EXPECT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  for (int16_t id = 0; id < 8; ++id) EXPECT_EQ(file.Write(kWins, id, bytesOf(6, static_cast<uint8_t>(id))), kGRVNoErr);
  return path;
}

// Opens the file read-only, so what is checked is what the failed operation left on disk. The
// writer has to be closed first, or its lock makes this open fail.
void expectPreparedRecords(const std::string& path) {
  GRVKeyFile file;
  ASSERT_EQ(file.Open(path, 0, 0x81, 0), kGRVNoErr);
  for (int16_t id = 0; id < 8; ++id) EXPECT_EQ(recordOf(file, kWins, id), bytesOf(6, static_cast<uint8_t>(id)));
}

TEST(KeyFile, FailedWritesAreReportedAndKeepThePreviousRecords) {
  // Each write of a new record that needs a grown table goes: the moved
  // block, the table, the new block, the table, the header.
  struct Case {
    const char* name;
    int failingWrite;
    bool failSync;
  };
  for (Case c : {Case{"moving a block", 0, false}, Case{"first table write", 1, false},
                 Case{"new block", 2, false}, Case{"table", 3, false}, Case{"header", 4, false},
                 Case{"flush to disk", -1, true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string path = preparedFile(dir);
    FailingIo io;
    GRVKeyFile file;
    // The replacement calls are set before opening, and io is declared before the file so that it
    // outlives it.
    file.UseIo(io);
    ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    io.writes = 0;
    io.failWriteNumber = c.failingWrite;
    io.failSync = c.failSync;
    GRVErr err = file.Write(kWins, 8, bytesOf(30, 1));
    EXPECT_NE(err, kGRVNoErr);
    // The failed write must also be undone in memory: the new key is not found and the eight old
    // records still read correctly through the same object.
    EXPECT_EQ(file.Exists(kWins, 8), kKeyFileNotFound);
    for (int16_t id = 0; id < 8; ++id) EXPECT_EQ(recordOf(file, kWins, id), bytesOf(6, static_cast<uint8_t>(id)));
    file.Close();
    expectPreparedRecords(path);
  }
}

TEST(KeyFile, FailedReplacementKeepsTheOldRecord) {
  TempDir dir;
  std::string path = preparedFile(dir);
  // The appended block or the table; once the table is written the new
  // record is on disk, as the header does not change.
  for (int failing : {0, 1}) {
    SCOPED_TRACE(failing);
    FailingIo io;
    GRVKeyFile file;
    file.UseIo(io);
    ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    io.writes = 0;
    io.failWriteNumber = failing;
    // Growing the record from 6 to 40 bytes appends a new block and leaves the old one alone, so
    // the old entry stays valid until the table is replaced.
    EXPECT_NE(file.Write(kWins, 3, bytesOf(40, 9)), kGRVNoErr);
    EXPECT_EQ(recordOf(file, kWins, 3), bytesOf(6, 3));
    file.Close();
    expectPreparedRecords(path);
  }
}

TEST(KeyFile, FailedCompressIsReportedAndLosesNothing) {
  // Fails a later write in each round until packing finishes before reaching the chosen one. If it
  // needs 5 writes, numbered 0 to 4, round 5 ends with writes equal to 5 and leaves the loop.
  for (int failing = 0; failing < 30; ++failing) {
    SCOPED_TRACE(failing);
    TempDir dir;
    std::string path = preparedFile(dir);
    FailingIo io;
    GRVKeyFile file;
    file.UseIo(io);
    ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    io.writes = 0;
    io.failWriteNumber = failing;
    GRVErr err = file.Compress();
    if (io.writes <= failing) {
      EXPECT_EQ(err, kGRVNoErr);  // fewer writes than that: nothing failed
      break;
    }
    EXPECT_EQ(err, kKeyFileShortWrite);
    // The records must stay readable through the open object after any of these failures, even
    // with the packing half done.
    for (int16_t id = 0; id < 8; ++id) EXPECT_EQ(recordOf(file, kWins, id), bytesOf(6, static_cast<uint8_t>(id)));
    // The next successful change writes the table from memory.
    io.failWriteNumber = -1;
    // Needs a ninth entry, so it exercises table growth from the state that the failed packing
    // left behind.
    ASSERT_EQ(file.Write(kPref, 0, bytesOf(4, 1)), kGRVNoErr);
    file.Close();
    expectPreparedRecords(path);
  }

  TempDir dir;
  std::string path = preparedFile(dir);
  FailingIo io;
  io.failTruncate = true;
  GRVKeyFile file;
  file.UseIo(io);
  ASSERT_EQ(file.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  // Cutting off the old tail is the part that fails here. It is reported like a failed write, and
  // the records are still all there.
  EXPECT_EQ(file.Compress(), kKeyFileShortWrite);
  file.Close();
  expectPreparedRecords(path);
}

TEST(KeyFile, CreateNeverOverwritesAnExistingFile) {
  TempDir dir;
  std::string path = dir.file("prefs");
  writeBytes(path, {1, 2, 3});
  GRVKeyFile file;
  // An existing file counts as success and keeps its bytes, even when they are not a valid key
  // file; whether it can be read is left to Open.
  EXPECT_EQ(file.Create(path, 0x81, 0), kGRVNoErr);
  EXPECT_EQ(readBytes(path), (std::vector<uint8_t>{1, 2, 3}));

  FailingIo io;
  io.failWriteNumber = 0;
  GRVKeyFile failing;
  failing.UseIo(io);
  EXPECT_EQ(failing.Create(dir.file("new"), 0x81, 0), kKeyFileShortWrite);
  // A file whose first write failed is removed again, so a later open doesn't come across one with
  // an incomplete header.
  EXPECT_FALSE(fileExists(dir.file("new")));
}

}  // namespace
