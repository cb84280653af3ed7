// The preferences record and the winnable-deal lists: their byte layouts,
// loading, defaulting and saving, hostile and damaged files.
#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/table_state.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

using kvl_test::DialogAnswerer;
using testing_support::fileExists;
using testing_support::readBytes;
using testing_support::writeBytes;

namespace {

// Little-endian values placed into a byte image by hand, independent of
// the codec under test.
void put16(std::vector<uint8_t>& bytes, size_t at, int value) {
  // Masking the low byte works for negative values too: -5 gives 0xFB and then 0xFF, its 16-bit
  // two's complement form.
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& bytes, size_t at, int64_t value) {
  // The lowest byte goes first: 1000000 is 0x0F4240 and is stored as 40 42 0F 00.
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}
// Copies the characters without a terminator. The text ends only because the image was filled with
// zeros beforehand, so the caller must leave at least one zero byte after it within the field.
void putText(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
  std::memcpy(bytes.data() + at, text.data(), text.size());
}

// The values reach the edges of the record: a negative window position, the last background slot,
// and a text of 255 characters, the longest that a 256-byte field can hold with its terminator.
// Slot 199 is filled although the count says 2, so all slots must be stored whatever the count is.
// The version is not set here; the golden bytes expect its default to be 1.
PrefsData samplePrefs() {
  PrefsData prefs;
  prefs.windowSize = 3;
  prefs.windowWidth = 636;
  prefs.windowHeight = 400;
  prefs.windowTop = -5;
  prefs.windowLeft = 300;
  prefs.gameChoice = 10;
  prefs.playerName = "Sample Player";
  prefs.numberOfPlayers = 1;
  prefs.saveCount = 4;
  prefs.numberOfBackgroundNames = 2;
  prefs.backgroundNames[0] = "Checks";
  prefs.backgroundNames[1] = "Clouds";
  prefs.backgroundNames[199] = std::string(255, 'z');
  prefs.numberOfPictureBackgrounds = 3;
  prefs.numberOfPatternBackgrounds = 5;
  prefs.numberOfGradientBackgrounds = 6;
  return prefs;
}

// The same record as samplePrefs(), built by hand, so the two must be changed together. The names
// start at byte 46 and take 200 * 256 = 51200 bytes, which puts the next field at 51246. The three
// counts end at 51252, and the last 12 bytes up to 51264 stay zero.
std::vector<uint8_t> sampleBytes() {
  std::vector<uint8_t> bytes(51264, 0);
  put16(bytes, 0, 1);
  put16(bytes, 2, 3);
  put32(bytes, 4, 636);
  put32(bytes, 8, 400);
  put16(bytes, 12, -5);
  put16(bytes, 14, 300);
  put16(bytes, 16, 10);
  putText(bytes, 18, "Sample Player");
  put16(bytes, 40, 1);
  put16(bytes, 42, 4);
  put16(bytes, 44, 2);
  putText(bytes, 46, "Checks");
  putText(bytes, 46 + 256, "Clouds");
  // The last slot starts at 46 + 199 * 256 = 50990. Its 255 characters end at byte 51244, and the
  // zero at 51245 is the terminator just before the next field.
  putText(bytes, 46 + 199 * 256, std::string(255, 'z'));
  put16(bytes, 51246, 3);
  put16(bytes, 51248, 5);
  put16(bytes, 51250, 6);
  return bytes;
}

std::vector<uint8_t> encode(const PrefsData& prefs) {
  ByteWriter out;
  prefs.write(out);
  return out.take();
}

// Writing and reading are each held against the handmade bytes. A round trip alone would pass if
// both sides had the same wrong offset.
TEST(PrefsRecord, GoldenLayoutRoundTrip) {
  const std::vector<uint8_t> expected = sampleBytes();
  EXPECT_EQ(encode(samplePrefs()), expected);

  PrefsData back;
  ByteReader in(expected);
  ASSERT_TRUE(back.read(in));
  // The reader must use up the whole record, including the zero bytes after the last field.
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(back.version, 1);
  EXPECT_EQ(back.windowSize, 3);
  EXPECT_EQ(back.windowWidth, 636);
  EXPECT_EQ(back.windowHeight, 400);
  EXPECT_EQ(back.windowTop, -5);
  EXPECT_EQ(back.windowLeft, 300);
  EXPECT_EQ(back.gameChoice, 10);
  EXPECT_EQ(back.playerName, "Sample Player");
  EXPECT_EQ(back.numberOfBackgroundNames, 2);
  EXPECT_EQ(back.backgroundNames[1], "Clouds");
  EXPECT_EQ(back.backgroundNames[199], std::string(255, 'z'));
  EXPECT_EQ(back.numberOfGradientBackgrounds, 6);
  // Encoding the record again also covers the fields not compared one by one above, such as the
  // save count and the picture and pattern counts.
  EXPECT_EQ(encode(back), expected);
}

TEST(PrefsRecord, TextsEndWithinTheirWidth) {
  PrefsData prefs = samplePrefs();
  // The name field is 22 bytes wide, from 18 to 39, so 40 characters must be cut to 21 plus the
  // terminator without running into the number of players at byte 40.
  prefs.playerName = std::string(40, 'p');
  std::vector<uint8_t> bytes = encode(prefs);
  EXPECT_EQ(bytes.size(), 51264u);
  EXPECT_EQ(bytes[18 + 20], 'p');
  EXPECT_EQ(bytes[18 + 21], 0);  // the last byte of the field ends the text

  // A stored field without a terminator is read as ending in its last byte.
  std::memset(bytes.data() + 18, 'q', 22);
  // Fills the first background name to its very end, so no zero is left in it. The reader must
  // stop at 255 characters and not run on into the second name.
  std::memset(bytes.data() + 46, 'r', 256);
  PrefsData back;
  ByteReader in(bytes);
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.playerName, std::string(21, 'q'));
  EXPECT_EQ(back.backgroundNames[0], std::string(255, 'r'));

  // A short record fails.
  ByteReader shortIn(bytes.data(), 51263);
  // One byte less than the full 51264 is enough to refuse the record.
  EXPECT_FALSE(back.read(shortIn));
}

TEST(WinsRecord, GoldenLayoutAndHostileCounts) {
  // A list holds its own count in element 0 and the seeds after it. In the file each element takes
  // four bytes, lowest first, so two seeds make 12 bytes.
  const WinnableList list{2, 0x1a, 0x2b};
  const std::vector<uint8_t> bytes = EncodeWinnableList(list);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 0, 0, 0x1a, 0, 0, 0, 0x2b, 0, 0, 0}));
  WinnableList back;
  ASSERT_TRUE(DecodeWinnableList(bytes, back));
  EXPECT_EQ(back, list);

  struct Case {
    int32_t claimed;
    int seedsHeld;
    int32_t expectedCount;
  };
  // The count is held between 0 and the smaller of 300 and the seeds really present. A claim of
  // 1000 with 2 seeds gives 2, 500 with 400 seeds gives 300, and -7 gives 0. With a claim of 2 and
  // 5 seeds held, the three extra seeds are dropped.
  const Case cases[] = {{1000, 2, 2}, {500, 400, 300}, {-7, 3, 0}, {3, 3, 3}, {0, 0, 0}, {2, 5, 2}};
  for (const Case& c : cases) {
    std::vector<uint8_t> record(static_cast<size_t>(4 + 4 * c.seedsHeld), 0);
    put32(record, 0, c.claimed);
    for (int i = 0; i < c.seedsHeld; ++i) put32(record, static_cast<size_t>(4 + 4 * i), 100 + i);
    WinnableList decoded;
    ASSERT_TRUE(DecodeWinnableList(record, decoded)) << c.claimed;
    EXPECT_EQ(decoded[0], c.expectedCount) << c.claimed;
    // The vector must shrink along with the count, so that element 0 plus one always equals its
    // size. This has to hold before decoded[1] is looked at.
    ASSERT_EQ(decoded.size(), static_cast<size_t>(c.expectedCount) + 1);
    if (c.expectedCount > 0) {
      EXPECT_EQ(decoded[1], 100);
    }
    // Written back, the list is exactly as long as its count says.
    EXPECT_EQ(EncodeWinnableList(decoded).size(), static_cast<size_t>(4 + 4 * c.expectedCount));
  }
  WinnableList none;
  // Three bytes cannot hold even the four-byte count. This is the case that makes decoding fail; a
  // wrong count is merely corrected.
  EXPECT_FALSE(DecodeWinnableList(std::vector<uint8_t>{1, 2, 3}, none));
}

// ---------------------------------------------------------------------------
// The preferences file

class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    std::filesystem::create_directories(folders.prefsFolder());
  }
  // The database file, the preferences, the players and the table state are globals that outlive a
  // test. Without this reset the next test would start from what this one left.
  void TearDown() override {
    gDatabaseFile.Close();
    gDatabaseFile.UseIo(GRVFileIo::Posix());
    gPrefsData.reset();
    gPlayers = {};
    gPlayer = nullptr;
    gTableState.Reset();
  }

  // A file holding the given records.
  void writeFile(const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& prefs,
                 const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& wins = {}) {
    // Uses a key file of its own rather than gDatabaseFile, so an io set on the global one does
    // not affect the preparation. It must be closed at the end, because a file still held open
    // makes GetPreferences() report another copy of the program.
    GRVKeyFile file;
    ASSERT_EQ(file.Open(folders.prefsFile(), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    for (const auto& [id, bytes] : prefs) file.Write(kPrefsType, id, bytes);
    for (const auto& [id, bytes] : wins) file.Write(kWinsType, id, bytes);
    file.Close();
  }

  // Asks the program's own calculation for the size number that fits the current screen, so the
  // tests do not depend on the screen they run on.
  int16_t largestSizeForScreen() {
    GRVRect main;
    GetMainScreen(&main);
    Rect screen;
    SetRect(&screen, 0, 0, main.right, main.bottom);
    Rect result;
    int16_t size = 0;
    KVLWindow::CalculatePerfectDocumentSize(screen, &result, &size);
    return size;
  }

  kvl_test::KvlFolders folders;
};

TEST_F(PrefsFile, FirstStartCreatesTheFileAndCentresTheLargestWindow) {
  DialogAnswerer answerer;
  GetPreferences();
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_TRUE(fileExists(folders.prefsFile()));
  EXPECT_TRUE(gDatabaseFile.IsOpen());
  ASSERT_NE(gPrefsData, nullptr);
  EXPECT_EQ(gTableState.windowSize, largestSizeForScreen());
  EXPECT_EQ(gTableState.windowWidth, WindowSizeOf(gTableState.windowSize).width);
  EXPECT_EQ(gTableState.gameChoice, 12);
  GRVRect main;
  GetMainScreen(&main);
  // Half of the space left over on each axis goes before the window, which centres it.
  EXPECT_EQ(gPrefsData->windowLeft, (main.Width() - gTableState.windowWidth) / 2);
  EXPECT_EQ(gPrefsData->windowTop, (main.Height() - gTableState.windowHeight) / 2);
  EXPECT_EQ(gPrefsData->version, 1);
  EXPECT_EQ(gCurrentPlayer, 0);
  // The lists come from the texts: the kit lists eight seeds for game 12.
  EXPECT_EQ(gWinnableGames[12][0], 8);
  EXPECT_EQ(gWinnableGames[12][1], 0x1a + 12);
  // A game without seeds still has a list, made of the count 0 alone.
  EXPECT_EQ(gWinnableGames[0], (WinnableList{0}));
}

TEST_F(PrefsFile, AStoredRecordIsReadBack) {
  PrefsData prefs = samplePrefs();
  // Differs from the sample's size 3, whose stored height of 400 is left in the record on purpose.
  prefs.windowSize = 2;
  writeFile({{0, encode(prefs)}}, {{4, EncodeWinnableList({1, 77})}});
  DialogAnswerer answerer;
  GetPreferences();
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_EQ(gTableState.windowSize, 2);
  EXPECT_EQ(gTableState.windowWidth, 636);
  // The record says 400, but the height follows from size number 2. The width cannot show this, as
  // 636 is also the stored value.
  EXPECT_EQ(gTableState.windowHeight, 340);
  EXPECT_EQ(gTableState.gameChoice, 10);
  EXPECT_EQ(gPrefsData->windowLeft, 300);
  EXPECT_EQ(gWinnableGames[4], (WinnableList{1, 77}));
  // Lists missing from the file come from their texts.
  EXPECT_EQ(gWinnableGames[12][0], 8);
}

TEST_F(PrefsFile, HostileFieldsAreClampedWithoutLosingTheFile) {
  struct Case {
    int16_t windowSize;
    int16_t gameChoice;
    int16_t expectedChoice;
  };
  // The window sizes 9, 0, -1 and 8 all fall back to the largest that fits. Game 22 is the highest
  // one accepted: 23, 40 and -3 become the default 12, while 22 stays.
  const Case cases[] = {{9, 40, 12}, {0, -3, 12}, {-1, 22, 22}, {8, 23, 12}};
  for (const Case& c : cases) {
    PrefsData prefs = samplePrefs();
    prefs.windowSize = c.windowSize;
    prefs.gameChoice = c.gameChoice;
    prefs.saveCount = 77;
    prefs.numberOfBackgroundNames = 5000;
    std::vector<uint8_t> huge(12, 0);
    put32(huge, 0, 1000000);  // a count far beyond the record
    put32(huge, 4, 5);
    put32(huge, 8, 6);
    // List 5 claims a million seeds in a record with room for two, so two are kept. List 6 has
    // only two bytes, too few for a count, and is replaced from its text.
    writeFile({{0, encode(prefs)}}, {{5, huge}, {6, {1, 2}}});
    const std::vector<uint8_t> before = readBytes(folders.prefsFile());
    DialogAnswerer answerer;
    GetPreferences();
    EXPECT_TRUE(answerer.shown.empty());
    EXPECT_EQ(gTableState.windowSize, largestSizeForScreen()) << c.windowSize;
    EXPECT_EQ(gTableState.gameChoice, c.expectedChoice);
    EXPECT_EQ(gPrefsData->saveCount, 0);
    EXPECT_EQ(gPrefsData->numberOfBackgroundNames, 200);
    EXPECT_EQ(gWinnableGames[5], (WinnableList{2, 5, 6}));
    EXPECT_EQ(gWinnableGames[6], (WinnableList{0}));  // unreadable: its text, which is empty
    // The corrections are made in memory only; loading must not rewrite the file.
    EXPECT_EQ(readBytes(folders.prefsFile()), before);
    EXPECT_FALSE(fileExists(folders.prefsFile() + ".damaged"));
    // Each case starts with the database closed and no file, so no record of the case before is
    // carried over.
    gDatabaseFile.Close();
    std::filesystem::remove(folders.prefsFile());
  }
}

TEST_F(PrefsFile, ADamagedFileIsPutAsideAndTheUserToldOnce) {
  PrefsData wrongVersion = samplePrefs();
  wrongVersion.version = 2;
  std::vector<uint8_t> shortRecord = encode(samplePrefs());
  shortRecord.pop_back();
  // Two kinds of damage: a record of full length with an unknown version, and one of the right
  // version that is a byte short.
  const std::vector<std::vector<uint8_t>> damaged = {encode(wrongVersion), shortRecord};
  for (const std::vector<uint8_t>& record : damaged) {
    writeFile({{0, record}});
    const std::vector<uint8_t> original = readBytes(folders.prefsFile());
    DialogAnswerer answerer;
    GetPreferences();
    ASSERT_EQ(answerer.shown.size(), 1u);
    EXPECT_EQ(answerer.shown[0].name, "ErrorDialog");
    EXPECT_NE(answerer.shown[0].message.find("damaged"), std::string::npos);
    // The copy must match the original byte for byte, so nothing the user had is lost.
    EXPECT_EQ(readBytes(folders.prefsFile() + ".damaged"), original);
    EXPECT_TRUE(gDatabaseFile.IsOpen());
    // A new, empty file takes the place of the damaged one. The defaults live in memory until the
    // first save.
    EXPECT_EQ(gDatabaseFile.RecordCount(), 0);
    EXPECT_EQ(gTableState.gameChoice, 12);
    gDatabaseFile.Close();
    std::filesystem::remove(folders.prefsFile());
    // Frees the name for the next round. If it were still taken, the copy would go to .damaged-2,
    // as the last part of this test shows.
    std::filesystem::remove(folders.prefsFile() + ".damaged");
  }

  // A file that is not a key file at all; an older damaged copy is kept too.
  testing_support::writeText(folders.prefsFile(), "this is not a key file");
  testing_support::writeText(folders.prefsFile() + ".damaged", "older");
  DialogAnswerer answerer;
  GetPreferences();
  EXPECT_EQ(answerer.shown.size(), 1u);
  EXPECT_EQ(testing_support::readText(folders.prefsFile() + ".damaged"), "older");
  EXPECT_EQ(testing_support::readText(folders.prefsFile() + ".damaged-2"), "this is not a key file");
  EXPECT_TRUE(gDatabaseFile.IsOpen());
}

TEST_F(PrefsFile, AFileInUseByAnotherCopyIsLeftAlone) {
  writeFile({{0, encode(samplePrefs())}});
  const std::vector<uint8_t> before = readBytes(folders.prefsFile());
  GRVKeyFile other;
  // Held open across the whole start, which is what makes the open inside GetPreferences() fail.
  ASSERT_EQ(other.Open(folders.prefsFile(), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  {
    DialogAnswerer answerer;
    GetPreferences();
    ASSERT_EQ(answerer.shown.size(), 1u);
    EXPECT_NE(answerer.shown[0].message.find("Another copy of KVL"), std::string::npos);
  }
  EXPECT_FALSE(gDatabaseFile.IsOpen());
  EXPECT_EQ(gTableState.gameChoice, 12);  // the defaults
  SavePrefsData();             // nothing reaches the file
  other.Close();
  // Compared after the save and after the other holder has closed, so a change made by either
  // would show.
  EXPECT_EQ(readBytes(folders.prefsFile()), before);
  EXPECT_FALSE(fileExists(folders.prefsFile() + ".damaged"));
}

// The file and its folder as a user who may only read them sees them:
// opening for writing and creating are refused, and so is renaming.
class ReadOnlyIo : public GRVFileIo {
 public:
  int Open(const char* path, int flags, unsigned mode) override {
    // A plain read-only open sets none of these flags and goes through to the real file. O_CREAT
    // is refused even together with reading, so no new file can appear.
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0) return refuse();
    return GRVFileIo::Open(path, flags, mode);
  }
  int Rename(const char*, const char*) override { return refuse(); }

 private:
  static int refuse() {
    // Follows the system calls' convention of -1 with errno set. EACCES tells a refusal apart from
    // a file that does not exist.
    errno = EACCES;
    return -1;
  }
};

TEST_F(PrefsFile, AFileThatCannotBeWrittenIsReadAndLeftUntouched) {
  PrefsData prefs = samplePrefs();
  writeFile({{0, encode(prefs)}}, {{4, EncodeWinnableList({1, 77})}});
  const std::vector<uint8_t> before = readBytes(folders.prefsFile());
  ReadOnlyIo io;
  gDatabaseFile.UseIo(io);
  {
    DialogAnswerer answerer;
    GetPreferences();
    ASSERT_EQ(answerer.shown.size(), 1u);
    EXPECT_NE(answerer.shown[0].message.find("cannot be saved"), std::string::npos) << answerer.shown[0].message;
    // Refused writing must not be mistaken for damage, or a good file would be treated as one to
    // put aside.
    EXPECT_EQ(answerer.shown[0].message.find("damaged"), std::string::npos);
  }
  // What the file holds is used.
  EXPECT_EQ(gTableState.gameChoice, 10);
  EXPECT_EQ(gPrefsData->windowLeft, 300);
  EXPECT_EQ(gWinnableGames[4], (WinnableList{1, 77}));
  EXPECT_TRUE(gDatabaseFile.IsOpen());
  // Open but not writable is a state of its own: the records can be read, and the saves below must
  // do nothing.
  EXPECT_FALSE(gDatabaseFile.IsWritable());

  // A run and its end write nothing, and the player hears no complaint.
  gPlayers[0] = CPlayer{};
  gPlayers[0].name = "Sample Player";
  gPlayer = &gPlayers[0];
  // Game 12 instead of the stored 10 gives the save something new to write, so a write that
  // slipped through would change the file.
  gTableState.gameChoice = 12;
  gPlayer->SaveStatsToPrefs();
  SavePrefsData();
  // Closing comes before the comparison, so anything written only on closing would be noticed too.
  gDatabaseFile.Close();
  EXPECT_EQ(readBytes(folders.prefsFile()), before);
  EXPECT_FALSE(fileExists(folders.prefsFile() + ".damaged"));

  // With no file to read, the standard settings; no file is made.
  std::filesystem::remove(folders.prefsFile());
  // The first answerer ended with its block, so this one counts only the dialogs of the second
  // start.
  DialogAnswerer answerer;
  GetPreferences();
  ASSERT_EQ(answerer.shown.size(), 1u);
  EXPECT_NE(answerer.shown[0].message.find("cannot be saved"), std::string::npos);
  EXPECT_EQ(gTableState.gameChoice, 12);
  EXPECT_FALSE(gDatabaseFile.IsOpen());
  SavePrefsData();
  EXPECT_FALSE(fileExists(folders.prefsFile()));
}

TEST_F(PrefsFile, APreferencesFolderThatCannotBeMadeMeansNothingIsSaved) {
  std::filesystem::remove_all(folders.prefsFolder());
  // An ordinary file where the folder should be makes creating the folder fail for any user, even
  // one whom permissions would not stop.
  testing_support::writeText(folders.prefsFolder(), "in the way");
  DialogAnswerer answerer;
  GetPreferences();
  ASSERT_EQ(answerer.shown.size(), 1u);
  EXPECT_NE(answerer.shown[0].message.find("cannot be saved"), std::string::npos);
  EXPECT_EQ(answerer.shown[0].message.find("damaged"), std::string::npos);
  EXPECT_EQ(gTableState.gameChoice, 12);
  SavePrefsData();
  EXPECT_EQ(testing_support::readText(folders.prefsFolder()), "in the way");
}

TEST_F(PrefsFile, ADamagedFileThatCannotBePutAsideIsLeftAsItIs) {
  PrefsData wrongVersion = samplePrefs();
  wrongVersion.version = 2;
  struct Case {
    const char* what;
    bool readOnly;  // the folder refuses the rename; else .damaged and
                    // .damaged-2 to -999 are all taken
  };
  // The order matters, because the cases share one folder: the read-only case expects no .damaged
  // file at all, while the second one leaves 999 of them behind.
  const Case cases[] = {{"a read-only folder", true}, {"every name for the copy taken", false}};
  for (const Case& c : cases) {
    writeFile({{0, encode(wrongVersion)}});
    const std::vector<uint8_t> before = readBytes(folders.prefsFile());
    if (!c.readOnly) {
      testing_support::writeText(folders.prefsFile() + ".damaged", "1");
      // Together with the plain .damaged this takes 1 + 998 = 999 names, the last being
      // .damaged-999.
      for (int n = 2; n < 1000; ++n) testing_support::writeText(folders.prefsFile() + ".damaged-" + std::to_string(n), "n");
    }
    ReadOnlyIo io;
    if (c.readOnly) gDatabaseFile.UseIo(io);
    DialogAnswerer answerer;
    GetPreferences();
    ASSERT_EQ(answerer.shown.size(), 1u) << c.what;
    EXPECT_NE(answerer.shown[0].message.find("could not be put aside"), std::string::npos) << c.what;
    // With the damaged file still in place there is nowhere to save to, so the database stays
    // closed and the defaults are used for this run.
    EXPECT_FALSE(gDatabaseFile.IsOpen()) << c.what;
    EXPECT_EQ(gTableState.gameChoice, 12) << c.what;
    SavePrefsData();
    EXPECT_EQ(readBytes(folders.prefsFile()), before) << c.what;
    if (c.readOnly) {
      EXPECT_FALSE(fileExists(folders.prefsFile() + ".damaged"));
    } else {
      EXPECT_EQ(testing_support::readText(folders.prefsFile() + ".damaged-999"), "n") << "no copy overwritten";
    }
    // The refusing io ends with this pass of the loop, and the next case needs the ordinary one
    // for its attempts to rename.
    gDatabaseFile.UseIo(GRVFileIo::Posix());
  }
}

TEST_F(PrefsFile, DeletePrefsOnRequest) {
  writeFile({{0, encode(samplePrefs())}});
  // Must be set before GetPreferences(), which then drops the stored record. The sample's game 10
  // gives way to the default 12, and no dialog appears because the deletion was asked for.
  zanthe_insertconfig("deleteprefs", "1");
  DialogAnswerer answerer;
  GetPreferences();
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_EQ(gTableState.gameChoice, 12);
  EXPECT_EQ(gDatabaseFile.RecordCount(), 0);
}

TEST_F(PrefsFile, AFileNameThatLeavesTheFolderIsRefused) {
  // Text 814 supplies the file name. One that leads out of the folder is replaced by the built-in
  // name, and so is an empty one further down.
  GRVTextDatabase().Parse("814 \"../../evil\"\n");
  EXPECT_EQ(PrefsFileName(), "KVL Preferences");
  const std::string outside = folders.home() + "/evil";
  testing_support::writeText(outside, "keep me");
  // Called while text 814 still holds the outside path, so the refusal is tested for deleting as
  // well as for naming.
  DeletePrefsFile();
  EXPECT_TRUE(fileExists(outside));
  GRVTextDatabase().Parse("814 \"\"\n");
  EXPECT_EQ(PrefsFileName(), "KVL Preferences");
  GRVTextDatabase().Parse("814 \"My Prefs\"\n");
  EXPECT_EQ(PrefsFileName(), "My Prefs");
  EXPECT_EQ(PrefsFilePath(), folders.prefsFolder() + "/My Prefs");
}

// Counts the cuts of the file, which only a compaction makes.
class CountingIo : public GRVFileIo {
 public:
  int Truncate(int fd, int64_t length) override {
    // Counts the call and still passes it on, so the file is really cut and can be read back
    // afterwards.
    ++truncates;
    return GRVFileIo::Truncate(fd, length);
  }
  int truncates = 0;
};

TEST_F(PrefsFile, SavingWritesEverythingAndCompactsEveryTenthTime) {
  CountingIo io;
  // Set before the file is opened, so a cut made while loading would be counted as well and break
  // the expected 0 of the first save.
  gDatabaseFile.UseIo(io);
  GetPreferences();
  gPlayers[0] = CPlayer{};
  gPlayers[0].name = "Sample Player";
  gPlayer = &gPlayers[0];
  gNumPlayers = 1;
  gTableState.windowSize = 4;
  gTableState.windowWidth = 800;
  gTableState.windowHeight = 500;
  gTableState.gameChoice = 3;
  gWinnableGames[3] = {2, 9, 10};
  for (int save = 1; save <= 10; ++save) {
    // A different value for each save. With a constant one, a record left over from an earlier
    // save would look the same as a fresh one.
    gPlayer->undosThisGame = save;
    SavePrefsData();
    // Saves 1 to 9 leave the file uncut and the tenth compacts it. That save also sets the count
    // back to 0, as checked after the loop.
    EXPECT_EQ(io.truncates, save < 10 ? 0 : 1) << save;
    // The current player is saved every time.
    std::vector<uint8_t> bytes;
    ASSERT_EQ(gDatabaseFile.ReadAlloc(kPlayerType, gPlayer->playerID, bytes), kGRVNoErr) << save;
    CPlayer stored;
    ByteReader player(bytes);
    ASSERT_TRUE(stored.read(player));
    EXPECT_EQ(stored.undosThisGame, save);
  }
  EXPECT_EQ(gPrefsData->saveCount, 0);

  std::vector<uint8_t> record;
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kPrefsType, 0, record), kGRVNoErr);
  PrefsData back;
  ByteReader in(record);
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.windowSize, 4);
  EXPECT_EQ(back.windowWidth, 800);
  EXPECT_EQ(back.gameChoice, 3);
  // The test never sets the name or the number of players in gPrefsData; saving has to collect
  // them from the current player and gNumPlayers.
  EXPECT_EQ(back.playerName, "Sample Player");
  EXPECT_EQ(back.numberOfPlayers, 1);
  int32_t lists = 0;
  gDatabaseFile.Count(kWinsType, lists);
  // One record for each of the games 0 to 22, including those whose list is empty.
  EXPECT_EQ(lists, 23);
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kWinsType, 3, record), kGRVNoErr);
  EXPECT_EQ(record, EncodeWinnableList({2, 9, 10}));
}

TEST_F(PrefsFile, ListsFromTheirTexts) {
  // The text number is 11000 plus the game number, so 11030 belongs to game 30. These games lie
  // beyond the real ones up to 22, so the texts do not replace any of theirs.
  GRVTextDatabase().Parse(
      "11030 \"3 a b\"\n"
      "11031 \"2 1a 2b\"\n"
      "11032 \"none\"\n"
      "11033 \"-4 1\"\n"
      "11034 \"3 a zz c\"\n");
  // The text claims three seeds but holds two, so the count is corrected to 2. Seeds are
  // hexadecimal: a and b are 10 and 11.
  EXPECT_EQ(BuildWinnableListFromText(30), (WinnableList{2, 10, 11}));
  EXPECT_EQ(BuildWinnableListFromText(31), (WinnableList{2, 0x1a, 0x2b}));
  EXPECT_EQ(BuildWinnableListFromText(32), (WinnableList{0}));
  // A negative count gives an empty list, even though a seed follows it.
  EXPECT_EQ(BuildWinnableListFromText(33), (WinnableList{0}));
  // An unreadable seed becomes 0 but keeps its place, so c is still the third seed and the count
  // of 3 holds.
  EXPECT_EQ(BuildWinnableListFromText(34), (WinnableList{3, 10, 0, 12}));
  EXPECT_EQ(BuildWinnableListFromText(35), (WinnableList{0}));  // no text
}

}  // namespace
