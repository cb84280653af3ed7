// The 216-byte preferences record: its byte layout, defaults, clamping and
// the replacement of files that are not this record.
#include "game/shell/preferences.h"
#include "tests/shell/shell_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <regex>

using namespace shell_testing;
using namespace testing_support;

namespace {

// Moves the preferences record between three forms and compares them: the global gPreferences, a
// byte vector made through ByteWriter, and the file in a temporary preferences folder. Most tests
// take a good record from customRecord, change bytes at a fixed offset, write the file, call
// LoadPreferences and then look at the global or at the file again. The fields customRecord sets
// differ from their defaults, so a value read from the file can be told from one that was
// replaced. The global outlives a single test, so tests load before they read it.
std::vector<uint8_t> bytesOf(const preferences& record) {
  ByteWriter writer;
  record.write(writer);
  return writer.take();
}

// Stores the low byte first, so 0x01020304 becomes 4, 3, 2, 1. The cast to unsigned makes the
// shift well defined for negative values; -1 becomes four bytes of 0xFF. The four bytes from
// offset must already exist.
void putInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t intAt(const std::vector<uint8_t>& bytes, size_t offset) {
  ByteReader reader(bytes.data() + offset, 4);
  return reader.i32();
}

// The width is that of the whole field with its closing zero, such as 4 for a tag of three
// characters; the result is expected to stop before the zero.
std::string textAt(const std::vector<uint8_t>& bytes, size_t offset, size_t width) {
  ByteReader reader(bytes.data() + offset, width);
  return reader.fixedString(width);
}

class PreferencesTest : public ::testing::Test {
 protected:
  // The folder member is built before this runs, so HOME already points into the temporary home.
  // USER is fixed because the default player name is taken from it.
  void SetUp() override {
    useFakeClock();
    resetHooks();
    setenv("USER", "ilse", 1);
  }
  std::string path() const { return folder.file("qzprefs"); }
  // A valid record with every setting away from its default.
  std::vector<uint8_t> customRecord() {
    // The reset fills the fields not set below with valid values. It also puts the global back to
    // the defaults, so a load that took nothing from the file would not pass on values left by an
    // earlier case.
    ResetPreferences();
    preferences p = gPreferences;
    p.otherMoveSpeed = 5;
    p.ownMoveSpeed = 4;
    // Each copy must equal its volume here, because a load sets the copies from the volumes and
    // the round trip would otherwise change bytes.
    p.musicVolume = 9;
    p.musicVolumeCopy = 9;
    p.effectsVolume = 0;
    p.effectsVolumeCopy = 0;
    p.quickCombat = 1;
    p.mapScrollSpeed = 2;
    // Neither 77, nor the -4 below, nor the nonzero unused byte is altered by a load; the round
    // trip depends on that.
    p.option239 = 77;
    p.value92 = -4;
    p.combatInfoLevel = 2;
    p.combatSpeed = 1;
    p.unused[3] = 0xAB;
    // Four bytes take the closing zero along. A tag of three characters is kept by a load, while a
    // shorter one is replaced.
    std::memcpy(p.networkTag, "Q7Z", 4);
    std::strcpy(p.playerName, "Brannoc the Patient");
    return bytesOf(p);
  }

  PreferencesFolder folder;
};

// The text fields follow each other without gaps up to the end of the record: 156 + 13 = 169, 169
// + 13 = 182, 182 + 13 = 195 and 195 + 21 = 216. A file name of 12 characters and its zero fills a
// field exactly.
TEST_F(PreferencesTest, FieldsSitAtTheirOffsets) {
  preferences p;
  p.otherMoveSpeed = 0x01020304;
  p.combatInfoLevel = -2;
  p.flag147 = 1;
  std::memcpy(p.networkTag, "K2P", 4);
  p.combatSpeed = 2;
  std::strcpy(p.receivedGameName, "rmtk2prc.bin");
  std::strcpy(p.spareGameName, "rmtk2prd.bin");
  std::strcpy(p.sentGameName, "rmtk2psc.bin");
  std::strcpy(p.playerName, "Aldwin");
  std::vector<uint8_t> bytes = bytesOf(p);
  ASSERT_EQ(bytes.size(), 216u);
  // Compared as raw bytes, since a writer and a reader with the same wrong byte order would still
  // agree with each other.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)), (std::vector<uint8_t>{4, 3, 2, 1}));
  EXPECT_EQ(intAt(bytes, 116), -2);
  EXPECT_EQ(bytes[147], 1);
  EXPECT_EQ(textAt(bytes, 148, 4), "K2P");
  EXPECT_EQ(intAt(bytes, 152), 2);
  EXPECT_EQ(textAt(bytes, 156, 13), "rmtk2prc.bin");
  EXPECT_EQ(textAt(bytes, 169, 13), "rmtk2prd.bin");
  EXPECT_EQ(textAt(bytes, 182, 13), "rmtk2psc.bin");
  EXPECT_EQ(textAt(bytes, 195, 21), "Aldwin");

  ByteReader reader(bytes);
  preferences back;
  ASSERT_TRUE(back.read(reader));
  EXPECT_TRUE(reader.atEnd());
  // Writing the record out again compares all 216 bytes without naming each field.
  EXPECT_EQ(bytesOf(back), bytes);

  ByteReader shortReader(bytes.data(), 215);
  EXPECT_FALSE(back.read(shortReader));
}

TEST_F(PreferencesTest, AValidFileRoundTripsByteForByte) {
  std::vector<uint8_t> stored = customRecord();
  writeBytes(path(), stored);
  LoadPreferences();
  EXPECT_EQ(gPreferences.musicVolume, 9);
  EXPECT_STREQ(gPreferences.playerName, "Brannoc the Patient");
  EXPECT_EQ(readBytes(path()), stored) << "loading a good file does not rewrite it";
  // With the file gone, the bytes and the mode checked below can only come from SavePreferences.
  std::filesystem::remove(path());
  ASSERT_EQ(SavePreferences(), 1);
  EXPECT_EQ(readBytes(path()), stored);
  EXPECT_EQ(fileMode(path()), 0600);
}

TEST_F(PreferencesTest, AMissingFileOrOneOfAnotherSizeGetsTheDefaults) {
  // Size 0 stands for no file at all, not for an empty one; 215 and 217 miss the right size by one
  // byte.
  for (size_t size : {size_t{0}, size_t{215}, size_t{217}, size_t{4096}, size_t{999999}}) {
    std::vector<uint8_t> bytes = customRecord();
    // A cut or padded record still begins with good values, music volume 9 among them, so a loader
    // that ignored the size would give 9 and not the default 5.
    bytes.resize(size, 0x09);
    if (size == 0) {
      std::filesystem::remove(path());
    } else {
      writeBytes(path(), bytes);
    }
    LoadPreferences();
    EXPECT_EQ(gPreferences.musicVolume, 5) << size;
    // The defaults must also replace the file on disk, not just the values in memory.
    std::vector<uint8_t> written = readBytes(path());
    ASSERT_EQ(written.size(), 216u) << size;
    EXPECT_EQ(intAt(written, 8), 5) << size;
    EXPECT_EQ(intAt(written, 0), 3) << size;
  }
}

TEST_F(PreferencesTest, DefaultsFollowTheTable) {
  LoadPreferences();
  const preferences& p = gPreferences;
  struct Field {
    const char* name;
    int32_t value;
    int32_t expected;
  };
  const Field fields[] = {
      {"otherMoveSpeed", p.otherMoveSpeed, 3},   {"ownMoveSpeed", p.ownMoveSpeed, 2},
      {"musicVolume", p.musicVolume, 5},         {"effectsVolume", p.effectsVolume, 5},
      {"musicVolumeCopy", p.musicVolumeCopy, 5}, {"effectsVolumeCopy", p.effectsVolumeCopy, 5},
      {"autoSave", p.autoSave, 1},               {"showRouteFirst", p.showRouteFirst, 1},
      {"confirmEndTurn", p.confirmEndTurn, 1},   {"quickCombat", p.quickCombat, 0},
      {"videoText", p.videoText, 1},             {"option241", p.option241, 1},
      {"animatedSpellBook", p.animatedSpellBook, 1}, {"mapScrollSpeed", p.mapScrollSpeed, 1},
      {"hideOtherMoves", p.hideOtherMoves, 0},   {"autoCombatCreatures", p.autoCombatCreatures, 1},
      {"autoCombatSpells", p.autoCombatSpells, 1}, {"autoCombatMachine118", p.autoCombatMachine118, 1},
      {"autoCombatMachine119", p.autoCombatMachine119, 1}, {"autoCombatMachine120", p.autoCombatMachine120, 1},
      {"option239", p.option239, 0},             {"showIntro", p.showIntro, 1},
      {"flag88", p.flag88, 1},                   {"value92", p.value92, 10},
      {"value96", p.value96, 10},                {"fullScreen", p.fullScreen, 1},
      {"showHexGrid", p.showHexGrid, 0},         {"showCursorShadow", p.showCursorShadow, 0},
      {"showMoveShadow", p.showMoveShadow, 0},   {"combatInfoLevel", p.combatInfoLevel, 0},
      {"combatSpeed", p.combatSpeed, 0},         {"flag147", p.flag147, 0},
  };
  for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
  for (uint8_t byte : p.unused) EXPECT_EQ(byte, 0);
  EXPECT_STREQ(p.playerName, "ilse");

  // The tag is checked by its form, not its value. The three file names carry it in lower case, so
  // a tag K2P would give rmtk2prc.bin.
  std::string tag = p.networkTag;
  EXPECT_TRUE(std::regex_match(tag, std::regex("[A-Z][A-Z0-9]{2}"))) << tag;
  std::string lower = tag;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(std::string(p.receivedGameName), "rmt" + lower + "rc.bin");
  EXPECT_EQ(std::string(p.spareGameName), "rmt" + lower + "rd.bin");
  EXPECT_EQ(std::string(p.sentGameName), "rmt" + lower + "sc.bin");
}

TEST_F(PreferencesTest, LoadingClampsEveryField) {
  struct Case {
    size_t offset;
    int32_t stored;
    int32_t loaded;
  };
  // A value out of range goes back to the field's default, not to the nearest limit: 12 at offset
  // 8 loads as 5, not 9. The limits themselves are kept, such as 2 and 5 at offset 0. The fields
  // at 80, 92 and 96 take the stored number as it is.
  const Case cases[] = {
      {8, 12, 5},  {8, -1, 5},   {8, 9, 9},    {12, 10, 5},  {0, 1, 3},   {0, 6, 3},  {0, 2, 2},  {0, 5, 5},
      {4, 0, 2},   {4, 5, 2},    {4, 1, 1},    {4, 4, 4},    {52, 3, 1},  {52, 0, 0}, {116, 3, 0}, {116, -1, 0},
      {116, 2, 2}, {152, 3, 0},  {152, 2, 2},  {24, 3, 1},   {28, 2, 0},  {36, -1, 1}, {100, 6, 0}, {112, 5, 1},
      {80, 12345, 12345},        {92, -3, -3}, {96, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = customRecord();
    putInt(bytes, c.offset, c.stored);
    writeBytes(path(), bytes);
    LoadPreferences();
    EXPECT_EQ(intAt(bytesOf(gPreferences), c.offset), c.loaded) << "offset " << c.offset << " stored " << c.stored;
  }

  // The copies follow the volumes, and the byte at 147 keeps its low bit.
  std::vector<uint8_t> bytes = customRecord();
  // The stored copies, 7 and 0, disagree with the volumes, 4 and 3, so the load has to overwrite
  // both.
  putInt(bytes, 8, 4);
  putInt(bytes, 16, 7);
  putInt(bytes, 12, 3);
  putInt(bytes, 20, 0);
  bytes[147] = 0xFF;
  writeBytes(path(), bytes);
  LoadPreferences();
  EXPECT_EQ(gPreferences.musicVolumeCopy, 4);
  EXPECT_EQ(gPreferences.effectsVolumeCopy, 3);
  EXPECT_EQ(gPreferences.flag147, 1);
}

// Two characters are too few for a tag. The stored file name is kept even though it was not built
// from the new tag.
TEST_F(PreferencesTest, AShortTagIsRemadeButTheFileNamesStay) {
  std::vector<uint8_t> bytes = customRecord();
  std::memcpy(bytes.data() + 148, "AB\0\0", 4);
  std::memcpy(bytes.data() + 156, "rmtoldrc.bin\0", 13);
  writeBytes(path(), bytes);
  LoadPreferences();
  EXPECT_EQ(std::strlen(gPreferences.networkTag), 3u);
  EXPECT_STREQ(gPreferences.receivedGameName, "rmtoldrc.bin");
}

TEST_F(PreferencesTest, TextsFromTheFileEndWithinTheirFields) {
  std::vector<uint8_t> bytes = customRecord();
  std::memset(bytes.data() + 148, 'T', 4);
  // The 39 bytes cover all three names, 156 to 194, and leave no zero between them. Each field
  // must get its own end on loading, or one text would run on into the next: 13 bytes give 12
  // characters, the 4-byte tag gives 3 and the 21-byte name gives 20.
  std::memset(bytes.data() + 156, 'x', 13 * 3);
  std::memset(bytes.data() + 195, 'y', 21);
  writeBytes(path(), bytes);
  LoadPreferences();
  EXPECT_EQ(std::string(gPreferences.networkTag), "TTT");
  for (const char* name : {gPreferences.receivedGameName, gPreferences.spareGameName, gPreferences.sentGameName}) {
    EXPECT_EQ(std::string(name), std::string(12, 'x'));
  }
  EXPECT_EQ(std::string(gPreferences.playerName), std::string(20, 'y'));
}

// The long login name is cut to 20 characters, which leaves one byte of the 21-byte field for the
// zero.
TEST_F(PreferencesTest, ThePlayerNameComesFromUser) {
  struct Case {
    const char* user;  // null: unset
    const char* name;
  };
  const Case cases[] = {
      {"ilse", "ilse"},
      {"a-very-long-login-name-indeed", "a-very-long-login-na"},
      {"", "Player"},
      {nullptr, "Player"},
  };
  for (const Case& c : cases) {
    if (c.user) {
      setenv("USER", c.user, 1);
    } else {
      unsetenv("USER");
    }
    // The previous round's load wrote a file with the previous name; left in place, it would be
    // read and USER would not matter.
    std::filesystem::remove(path());
    LoadPreferences();
    EXPECT_STREQ(gPreferences.playerName, c.name) << (c.user ? c.user : "(unset)");
  }
}

TEST_F(PreferencesTest, CombatDefaultsTouchOnlyTheCombatOptions) {
  writeBytes(path(), customRecord());
  LoadPreferences();
  // customRecord leaves these two at their defaults, so they are moved by hand to make the reset
  // visible.
  gPreferences.showHexGrid = 1;
  gPreferences.autoCombatSpells = 0;
  ResetCombatPreferences();
  EXPECT_EQ(gPreferences.showHexGrid, 0);
  EXPECT_EQ(gPreferences.autoCombatSpells, 1);
  EXPECT_EQ(gPreferences.combatSpeed, 0);
  EXPECT_EQ(gPreferences.combatInfoLevel, 0);
  EXPECT_EQ(gPreferences.musicVolume, 9);
  EXPECT_EQ(gPreferences.otherMoveSpeed, 5);
}

TEST_F(PreferencesTest, AnUnwritableFolderKeepsTheSettingsForThisRun) {
  // A file where the folder should be: nothing can be written below it.
  std::string prefFolder = zanthe_getprefpath();
  // The real folder has to go first, because a plain file cannot be written over a directory.
  std::filesystem::remove_all(prefFolder);
  writeText(prefFolder, "not a folder");
  LoadPreferences();
  EXPECT_EQ(gPreferences.musicVolume, 5);
  EXPECT_EQ(SavePreferences(), 0);
  EXPECT_EQ(readText(prefFolder), "not a folder");
}

}  // namespace
