// The player record: its 'plyr' layout byte by byte, hostile records
// clamped or refused, the option switches, and the player table in the
// preferences key file (first run, loading, damaged and extra records,
// the stored MIDI command).
#include "cards/app/music.h"
#include "cards/app/kvl_program.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/card_images.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "zanthe/byte_io.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using kvl_test::DialogAnswerer;

namespace {

using cards_test::encode;
using cards_test::u16At;
using cards_test::u32At;
// Checks the player record as bytes and as a CPlayer, and then the way records travel through the
// preferences file. The PlayerRecord tests encode a player, patch bytes at fixed offsets and read
// them back; textAt reads up to the first zero byte, so the field must have one. In the Players
// tests store() puts bytes in the file, LoadAllPlayers fills gPlayers from them, SetUpPlayersMenu
// then picks gPlayer and puts its options in force, and SaveToPrefs writes it back. All of this
// runs on globals, which the fixture resets after each test.
std::string textAt(const std::vector<uint8_t>& b, size_t at) { return reinterpret_cast<const char*>(&b[at]); }
// The low byte goes first, as the record stores its numbers: 0x8000 becomes 00 80. Both at and at
// + 1 must lie within b.
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A record with a distinct value in every kind of field.
CPlayer distinctPlayer() {
  CPlayer p;
  // IPlayer fills in the defaults, so it comes first; the assignments below then replace them.
  p.IPlayer("Ann");
  p.playerID = 0x1234;
  p.savedGameID = 7;
  p.undoID = 9;
  for (int c = 0; c < kNumberOfGameChoices; ++c) {
    const auto i = static_cast<size_t>(c);
    p.gamesWon[i] = 100 + c;
    p.gamesPlayed[i] = 200 + c;
    p.gamesEnded[i] = 300 + c;
    // Negative here and with the top bit set in totalTime, so a wrong sign or a lost high byte
    // would show in the layout test.
    p.totalScore[i] = -400 - c;
    p.totalTime[i] = 0xF0000000u + static_cast<uint32_t>(c);
    p.currentStreak[i] = -c;
    p.bestWinStreak[i] = 500u + static_cast<uint32_t>(c);
    p.worstLossStreak[i] = 600u + static_cast<uint32_t>(c);
    // These flags take one byte each, unlike the four-byte arrays around them: 23 of them fill
    // offsets 764 to 786, and reserved787 comes right after.
    p.streakRecordSet[i] = static_cast<uint8_t>(c & 1);
    p.bestTime[i] = 700u + static_cast<uint32_t>(c);
    p.winnableGamesPlayed[i] = 800 + c;
    p.winnableGamesWon[i] = 900 + c;
    p.totalUndos[i] = 1000 + c;
    p.reserved1156[i] = 1100 + c;
    p.cheatWins[i] = 1200 + c;
    p.totalCheats[i] = 1300 + c;
  }
  p.reserved787 = 0x5A;
  p.elapsedTime = 4321;
  p.reserved1436 = {1, 2, 3, 4, 5, 6, 7, 8};
  p.undosThisGame = 17;
  p.soundOn = 0;
  p.leftHanded = 1;
  p.backgroundKind = 3;
  p.backgroundName = "Waves";
  p.tableOption = 1;
  p.musicVolume = 99;
  p.currentScore = 12;
  p.comparisonName = "Bob";
  p.numberOfSongs = 2;
  p.songNames[0] = "one.mid";
  p.songNames[1] = "two.mid";
  p.songOnCD[1] = 1;
  p.playListLength = 2;
  // The order is the reverse of the song numbers, so a mix-up of position and song number cannot
  // pass unnoticed.
  p.playList[0] = 1;
  p.playList[1] = 0;
  p.musicFollowsFocus = 0;
  p.useExternalMidiPlayer = 1;
  p.midiCommandLine = "player -q";
  return p;
}

TEST(PlayerRecord, GoldenLayout) {
  const std::vector<uint8_t> b = encode(distinctPlayer());
  ASSERT_EQ(b.size(), CPlayer::kBytes);
  EXPECT_EQ(u16At(b, 0), 0x1234);
  EXPECT_EQ(u16At(b, 2), 7);
  EXPECT_EQ(u16At(b, 4), 9);
  EXPECT_EQ(textAt(b, 6), "Ann");
  // Per game choice arrays: the first and last elements.
  const struct {
    size_t offset;
    uint32_t first;
    uint32_t last;
  } arrays[] = {
      {28, 100, 122},  {120, 200, 222},  {212, 300, 322},   {304, static_cast<uint32_t>(-400), static_cast<uint32_t>(-422)},
      {396, 0xF0000000u, 0xF0000016u}, {488, 0, static_cast<uint32_t>(-22)}, {580, 500, 522}, {672, 600, 622},
      {788, 700, 722}, {880, 800, 822}, {972, 900, 922}, {1064, 1000, 1022}, {1156, 1100, 1122},
      {1248, 1200, 1222}, {1340, 1300, 1322},
  };
  for (const auto& a : arrays) {
    EXPECT_EQ(u32At(b, a.offset), a.first) << a.offset;
    // Each array has 23 elements of four bytes, so the last one is 88 bytes after the first, and
    // an array takes 92 bytes: 28, 120, 212 and so on.
    EXPECT_EQ(u32At(b, a.offset + 4 * 22), a.last) << a.offset;
  }
  EXPECT_EQ(b[764], 0);
  EXPECT_EQ(b[765], 1);
  EXPECT_EQ(b[787], 0x5A);
  EXPECT_EQ(u32At(b, 1432), 4321u);
  EXPECT_EQ(b[1436], 1);
  EXPECT_EQ(b[1443], 8);
  EXPECT_EQ(u32At(b, 1444), 17u);
  const struct {
    size_t offset;
    uint16_t value;
  } shorts[] = {{1448, 0}, {1450, 1}, {1452, 1}, {1454, 1}, {1456, 0}, {1458, 1}, {1460, 3}, {1718, 1},
                {1720, 1}, {1722, 1}, {1724, 1}, {1726, 1}, {1728, 0}, {1730, 1}, {1732, 1}, {1734, 99},
                {1736, 12}, {1760, 2}, {27462, 2}, {27464, 1}, {27466, 0}, {27468, 0xFFFF}, {27662, 0xFFFF},
                {27664, 0}, {27666, 1}};
  // The play list runs from 27464 to 27662, 100 entries of two bytes. Those after the first two
  // read 0xFFFF, which is -1, an empty entry.
  for (const auto& s : shorts) EXPECT_EQ(u16At(b, s.offset), s.value) << s.offset;
  EXPECT_EQ(textAt(b, 1462), "Waves");
  EXPECT_EQ(textAt(b, 1738), "Bob");
  EXPECT_EQ(textAt(b, 1762), "one.mid");
  // Song names take 256 bytes each. A hundred of them from 1762 end at 27362, where the one-byte
  // disc flags begin.
  EXPECT_EQ(textAt(b, 1762 + 256), "two.mid");
  EXPECT_EQ(b[27362], 0);
  EXPECT_EQ(b[27363], 1);
  EXPECT_EQ(textAt(b, 27668), "player -q");
  // The MIDI command's 256 bytes close the record, and what the text does not use is zero.
  EXPECT_EQ(b.back(), 0);

  // Read back, written again: the same bytes.
  CPlayer back;
  ByteReader in(b);
  ASSERT_TRUE(back.read(in));
  // The reader must use up the whole record, so that no field at the end is passed over.
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(encode(back), b);
}

TEST(PlayerRecord, ANewRecordHasTheDefaults) {
  CPlayer p;
  p.IPlayer("Sample Player");
  const std::vector<uint8_t> b = encode(p);
  // 0xFFFF is -1 in 16 bits: a new record has no player, saved game or undo number yet.
  EXPECT_EQ(u16At(b, 0), 0xFFFF);
  EXPECT_EQ(u16At(b, 2), 0xFFFF);
  EXPECT_EQ(u16At(b, 4), 0xFFFF);
  EXPECT_EQ(textAt(b, 6), "Sample Player");
  EXPECT_EQ(u16At(b, 1448), 1);   // sound
  EXPECT_EQ(u16At(b, 1454), 0);   // left-handed
  EXPECT_EQ(u16At(b, 1460), 4);   // random background
  EXPECT_EQ(textAt(b, 1462), "Random Any Type");
  EXPECT_EQ(u16At(b, 1734), 180);
  EXPECT_EQ(textAt(b, 1738), "Comparison Player");
  EXPECT_EQ(u16At(b, 1760), 0);
  EXPECT_EQ(u16At(b, 27464), 0xFFFF);  // no songs: every entry empty
  EXPECT_EQ(u16At(b, 27664), 1);
  EXPECT_EQ(textAt(b, 27668), "");
}

TEST(PlayerRecord, HostileFieldsAreClampedAndEnded) {
  std::vector<uint8_t> b = encode(distinctPlayer());
  // The name field covers offsets 6 to 27. With all 22 bytes filled, only 21 characters are kept,
  // as the last place belongs to the closing zero.
  std::memset(&b[6], 'N', 22);             // a name without its end
  std::memset(&b[1462], 'B', 256);         // background name
  std::memset(&b[1738], 'C', 22);          // comparison name
  // The hundredth name ends right where the disc flags begin, so reading past its field would pick
  // up their bytes.
  std::memset(&b[1762 + 256 * 99], 'S', 256);  // last song name
  std::memset(&b[27668], 'M', 256);        // MIDI command
  put16(b, 27464, 77);                     // names no song
  put16(b, 27466, 0x8000);                 // negative
  CPlayer p;
  ByteReader in(b);
  // Bad values do not make read fail: it mends each field and still answers true. Only a record
  // that is too short is refused, as the next test shows.
  ASSERT_TRUE(p.read(in));
  EXPECT_EQ(p.name, std::string(21, 'N'));
  EXPECT_EQ(p.backgroundName, std::string(255, 'B'));
  EXPECT_EQ(p.comparisonName, std::string(21, 'C'));
  EXPECT_EQ(p.songNames[99], std::string(255, 'S'));
  EXPECT_EQ(p.midiCommandLine, std::string(255, 'M'));
  // 77 is beyond the record's two songs and 0x8000 reads as -32768; both become -1, the empty
  // entry.
  EXPECT_EQ(p.playList[0], -1);
  EXPECT_EQ(p.playList[1], -1);
  // Written back, every text ends within its field.
  const std::vector<uint8_t> again = encode(p);
  ASSERT_EQ(again.size(), CPlayer::kBytes);
  EXPECT_EQ(again[6 + 21], 0);
  EXPECT_EQ(again[1462 + 255], 0);
  EXPECT_EQ(again[27668 + 255], 0);

  const struct {
    int16_t songs;
    int16_t length;
    int16_t wantSongs;
    int16_t wantLength;
  } counts[] = {{500, 30000, 100, 100}, {-5, -1, 0, 0}, {3, 3, 3, 3}, {100, 101, 100, 100}};
  for (const auto& c : counts) {
    put16(b, 1760, static_cast<uint16_t>(c.songs));
    put16(b, 27462, static_cast<uint16_t>(c.length));
    ByteReader clamped(b);
    // The same CPlayer is read into every time, so each read has to replace the counts left by the
    // one before.
    ASSERT_TRUE(p.read(clamped));
    EXPECT_EQ(p.numberOfSongs, c.wantSongs) << c.songs;
    EXPECT_EQ(p.playListLength, c.wantLength) << c.length;
  }
}

TEST(PlayerRecord, AShortRecordIsRefused) {
  std::vector<uint8_t> b = encode(distinctPlayer());
  // Nothing at all, an end inside the name field (27 bytes reach only offset 26, and the name runs
  // to 27), and a single byte missing at the very end.
  for (size_t size : {size_t{0}, size_t{27}, CPlayer::kBytes - 1}) {
    CPlayer p;
    ByteReader in(std::span<const uint8_t>(b.data(), size));
    EXPECT_FALSE(p.read(in)) << size;
  }
}

// ---------------------------------------------------------------------------
// The player table in the preferences file

std::string gPrinted;
// GLib's print handler is a plain function without user data, so the text is gathered in a
// variable outside the fixture.
void capturePrint(const gchar* text) { gPrinted += text; }

// Every test gets its own preferences file in a temporary folder, and printed messages are
// collected in gPrinted, where the tests look for the reports of damaged or surprising data.
class Players : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    path = dir.path() + "/prefs";
    open();
    gPrinted.clear();
    oldPrint = g_set_print_handler(capturePrint);
    bDebugMessages = 1;
  }
  void TearDown() override {
    bDebugMessages = 0;
    g_set_print_handler(oldPrint);
    // The file is closed here, before the temporary folder goes away with the fixture's members.
    gDatabaseFile.Close();
    // A test may leave a game it made with new in gGame; it is deleted here, and the pointer is
    // cleared so the next test starts without one.
    delete gGame;
    gGame = nullptr;
    gPlayers = {};
    gPlayer = nullptr;
    gNumPlayers = 0;
    gCurrentPlayer = 0;
    gMidiCmdLine.clear();
    gMidiCmdLineChosen = false;
    gCrazyWeaselEasterEggOn = 0;
    game_test::forgetSavedGame();
    gTableState.Reset();
  }
  // ASSERT_EQ can stand only in a function returning void, and a failure leaves just this helper:
  // the caller goes on.
  void open() { ASSERT_EQ(gDatabaseFile.Open(path, GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr); }
  // Closing and opening again makes the next read rely on what was really saved to the file.
  void reopen() {
    gDatabaseFile.Close();
    open();
  }
  int32_t records() {
    int32_t count = 0;
    gDatabaseFile.Count(kPlayerType, count);
    return count;
  }
  void store(int16_t id, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(gDatabaseFile.Write(kPlayerType, id, bytes), kGRVNoErr);
  }
  // Everything but the name comes from distinctPlayer: player number 0x1234, saved game 7, sound
  // off, left-handed. Several tests depend on these values.
  CPlayer named(const char* name) {
    CPlayer p = distinctPlayer();
    p.name = name;
    return p;
  }

  testing_support::TempDir dir;
  std::string path;
  // The games read the current player's record through the program.
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  GPrintFunc oldPrint = nullptr;
};

TEST_F(Players, TheFirstRunMakesASamplePlayer) {
  // The name passed in is not used: the first player is called "Sample Player" whatever the caller
  // asks for.
  ASSERT_TRUE(AddOnePlayer("ignored", 0));
  EXPECT_EQ(gNumPlayers, 1);
  EXPECT_EQ(gCurrentPlayer, 0);
  ASSERT_EQ(gPlayer, &gPlayers[0]);
  EXPECT_EQ(gPlayer->name, "Sample Player");
  // Within 0 to 32766 the number fits a signed 16-bit record id and cannot be mistaken for the -1
  // of a player without one.
  EXPECT_GE(gPlayer->playerID, 0);
  EXPECT_LE(gPlayer->playerID, 32766);
  EXPECT_NE(gPrinted.find("gGame is nil"), std::string::npos);
  EXPECT_EQ(gPlayer->elapsedTime, 0);  // no game: no time added
  // The defaults are the running options.
  EXPECT_EQ(PlayerFields().soundOn, 1);
  EXPECT_EQ(PlayerFields().showPlayableCards, 1);
  EXPECT_EQ(PlayerFields().leftHanded, 0);
  EXPECT_EQ(PlayerFields().playRandomGames, 0);
  ASSERT_EQ(records(), 1);
  int32_t size = 0;
  ASSERT_EQ(gDatabaseFile.GetSize(kPlayerType, gPlayer->playerID, size), kGRVNoErr);
  EXPECT_EQ(size, static_cast<int32_t>(CPlayer::kBytes));
  // The table is full now.
  EXPECT_FALSE(AddOnePlayer("", 0));
  EXPECT_EQ(gNumPlayers, 1);
  EXPECT_EQ(records(), 1);
}

TEST_F(Players, OneRecordIsLoadedWhateverThePrefsCountSays) {
  // The key is 42 but the bytes hold player number 0x1234. The number checked below shows that the
  // record's content counts, not its key.
  store(42, encode(named("Carol")));
  // Deliberately wrong: only one record is stored. Loading reports the mismatch and sets the count
  // to 1.
  gNumPlayers = 3;
  LoadAllPlayers();
  EXPECT_EQ(gNumPlayers, 1);
  EXPECT_NE(gPrinted.find("Assertion failed. result was 1"), std::string::npos);
  // An index outside the table; SetUpPlayersMenu has to bring it back to 0 before gPlayer is set.
  gCurrentPlayer = 5;
  SetUpPlayersMenu();
  EXPECT_EQ(gCurrentPlayer, 0);
  ASSERT_EQ(gPlayer, &gPlayers[0]);
  EXPECT_EQ(gPlayer->name, "Carol");
  EXPECT_EQ(gPlayer->playerID, 0x1234);  // as stored
  EXPECT_EQ(PlayerFields().soundOn, 0);
  EXPECT_EQ(PlayerFields().leftHanded, 1);
  EXPECT_EQ(FindPlayerIndex("Carol"), 0);
  // Names are compared with upper and lower case kept apart, and an unknown name gives -1.
  EXPECT_EQ(FindPlayerIndex("carol"), -1);
  EXPECT_NE(gPrinted.find("Couldn't find a player with that name"), std::string::npos);
}

TEST_F(Players, ExtraRecordsStayInTheFileUntouched) {
  const std::vector<uint8_t> second = encode(named("Second"));
  store(1, encode(named("First")));
  store(2, second);
  gNumPlayers = 2;
  LoadAllPlayers();
  // The program keeps one player: the first record is loaded and the count drops from 2 to 1.
  EXPECT_EQ(gNumPlayers, 1);
  EXPECT_EQ(gPlayers[0].name, "First");
  std::vector<uint8_t> kept;
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kPlayerType, 2, kept), kGRVNoErr);
  EXPECT_EQ(kept, second);
}

TEST_F(Players, ARecordOfTheWrongSizeIsSkipped) {
  std::vector<uint8_t> damaged = encode(named("Damaged"));
  damaged.pop_back();  // 27,923 bytes
  // The damaged record has the lower number, so loading has to get past it to reach the good one.
  store(1, damaged);
  store(2, encode(named("Good")));
  gNumPlayers = 2;
  DialogAnswerer answerer;
  LoadAllPlayers();
  // Skipping a record is only reported in print. The dialog is for the case where no record can be
  // read.
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_EQ(gNumPlayers, 1);
  EXPECT_EQ(gPlayers[0].name, "Good");
  EXPECT_NE(gPrinted.find("'plyr' record 1 has 27923 bytes instead of 27924; skipped."), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(Players, WithNoReadableRecordANewPlayerTakesOver) {
  // One byte short and one byte long: the size has to match exactly, so a longer record is turned
  // away too.
  for (size_t size : {CPlayer::kBytes - 1, CPlayer::kBytes + 1}) {
    std::vector<uint8_t> damaged(size, 0xEE);
    store(5, damaged);
    // The second round runs in the same fixture, so the table left by the first has to be emptied.
    gNumPlayers = 1;
    gPlayers = {};
    gPlayer = nullptr;
    DialogAnswerer answerer;
    LoadAllPlayers();
    ASSERT_EQ(answerer.shown.size(), 1u) << size;
    EXPECT_EQ(answerer.shown[0].name, "ErrorDialog");
    ASSERT_NE(gPlayer, nullptr);
    EXPECT_EQ(gPlayer->name, "Sample Player");
    EXPECT_EQ(gNumPlayers, 1);
    // The damaged record is kept beside the new one, and the file too.
    std::vector<uint8_t> kept;
    ASSERT_EQ(gDatabaseFile.ReadAlloc(kPlayerType, 5, kept), kGRVNoErr);
    EXPECT_EQ(kept, damaged);
    EXPECT_TRUE(std::filesystem::exists(path));
    // Cuts the new player's record to a single byte. Without this the second round would find a
    // readable record, and neither the dialog nor a new player would come.
    ASSERT_EQ(gDatabaseFile.Write(kPlayerType, gPlayer->playerID, std::vector<uint8_t>(1, 0)), kGRVNoErr);
  }
}

TEST_F(Players, OptionFieldsCountOnlyWhenOne) {
  CPlayer p = named("Opts");
  // For a switch only 1 means on: 2 and -1 are not zero, yet both count as off.
  p.soundOn = 2;
  p.showScore = -1;
  p.autoPlayUpOn = 1;
  p.musicFollowsFocus = -3;  // kept as a number
  gPlayers[0] = p;
  gNumPlayers = 1;
  SetUpPlayersMenu();
  // The options run from the record: only 1 is on.
  ASSERT_EQ(&PlayerFields(), gPlayer);
  EXPECT_FALSE(IsOn(PlayerFields().soundOn));
  EXPECT_FALSE(IsOn(PlayerFields().showScore));
  EXPECT_TRUE(IsOn(PlayerFields().autoPlayUpOn));
  EXPECT_EQ(PlayerFields().musicFollowsFocus, -3);
}

TEST_F(Players, OnlyTheExactNameWeaselTurnsTheEggOn) {
  const struct {
    const char* name;
    uint8_t on;
  } cases[] = {{"Weasel", 1}, {"weasel", 0}, {"Weasels", 0}, {"", 0}};
  for (const auto& c : cases) {
    gPlayers[0] = named(c.name);
    gNumPlayers = 1;
    SetUpPlayersMenu();
    EXPECT_EQ(gCrazyWeaselEasterEggOn, c.on) << c.name;
  }
}

TEST_F(Players, TheStoredMidiCommandIsKeptButNeverTaken) {
  const std::string marker = dir.path() + "/ran";
  CPlayer p = named("Music");
  p.midiCommandLine = "touch " + marker;
  // Saving goes by the record's own number, so it has to equal the key 3 for the reads below to
  // find what was saved.
  p.playerID = 3;
  p.musicVolume = 77;
  p.musicFollowsFocus = 0;
  store(3, encode(p));
  gNumPlayers = 1;
  LoadAllPlayers();
  SetUpPlayersMenu();
  // The player's music settings are in force.
  EXPECT_EQ(gPreferredMovieVolume, 77);
  EXPECT_EQ(gMusicFollowsFocus, 0);
  // Put back by hand, because this fixture's TearDown does not reset it.
  gMusicFollowsFocus = 1;
  // Loading leaves the command in the player's record and does not pass it on to the setting in
  // use.
  EXPECT_EQ(gMidiCmdLine, "");
  EXPECT_EQ(gPlayer->midiCommandLine, "touch " + marker);

  // Saved without a command chosen in this run: the stored one stays.
  gPlayer->SaveToPrefs();
  reopen();
  std::vector<uint8_t> bytes;
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kPlayerType, 3, bytes), kGRVNoErr);
  EXPECT_EQ(textAt(bytes, 27668), "touch " + marker);
  // A command the user sets is stored.
  gMidiCmdLine = "synth -i";
  // The flag marks the command as chosen in this run. Without it, the earlier save kept the stored
  // text although gMidiCmdLine was empty.
  gMidiCmdLineChosen = true;
  gPlayer->SaveToPrefs();
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kPlayerType, 3, bytes), kGRVNoErr);
  EXPECT_EQ(textAt(bytes, 27668), "synth -i");
  // The stored command would have created this file, so its absence shows that neither loading nor
  // saving ran it.
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(Players, SavingStoresTheOptionsAndTheGameTime) {
  ASSERT_TRUE(AddOnePlayer("", 0));
  PlayerFields().soundOn = 0;
  PlayerFields().showPlayableCards = 0;
  PlayerFields().leftHanded = 1;
  PlayerFields().flyingCardsOn = 0;
  PlayerFields().autoPlayUpOn = 2;  // ran as off: stored so
  // Play time is added only when there is a game; TearDown deletes this one.
  gGame = new CGame;
  gGame->startTime = SecondsNow() - 100;
  gPlayer->elapsedTime = 5;
  gPlayer->SaveToPrefs();
  // 100 seconds of play on top of the stored 5 make 105; the upper bound leaves two seconds for
  // the clock to move on during the test.
  EXPECT_GE(gPlayer->elapsedTime, 105);
  EXPECT_LE(gPlayer->elapsedTime, 107);
  std::vector<uint8_t> bytes;
  ASSERT_EQ(gDatabaseFile.ReadAlloc(kPlayerType, gPlayer->playerID, bytes), kGRVNoErr);
  EXPECT_EQ(u16At(bytes, 1448), 0);
  EXPECT_EQ(u16At(bytes, 1724), 0);
  EXPECT_EQ(u16At(bytes, 1454), 1);
  EXPECT_EQ(u16At(bytes, 1458), 0);
  // The autoPlayUpOn field: the 2 set above is written as 0, the way it took effect.
  EXPECT_EQ(u16At(bytes, 1718), 0);
  EXPECT_EQ(u32At(bytes, 1432), static_cast<uint32_t>(gPlayer->elapsedTime));
  PlayerFields().flyingCardsOn = 1;
  PlayerFields().leftHanded = 0;
}

TEST_F(Players, UsingAPlayerLoadsItsSavedGameChoice) {
  // Replaces saved-game record 7, the number distinctPlayer puts in savedGameID. An assertion
  // failing in here leaves only the lambda.
  auto storeSaved = [](int16_t choice) {
    CSavedGame saved;
    saved.gameName = "FreeCell";
    saved.gameChoice = choice;
    ByteWriter out;
    saved.write(out);
    ASSERT_EQ(gDatabaseFile.Write(kSavedGameType, 7, out.data()), kGRVNoErr);
  };
  // 10 lies within the 23 game choices, which are numbered from 0, so it is taken over as the
  // table's choice.
  storeSaved(10);
  gPlayers[0] = named("Saved");  // its saved game is record 7
  gNumPlayers = 1;
  SetUpPlayersMenu();
  EXPECT_EQ(gTableState.gameChoice, 10);
  EXPECT_EQ(gSavedGame.gameName, "FreeCell");
  // A choice outside the game list is not taken.
  storeSaved(99);
  SetUpPlayersMenu();
  // The refused choice changes nothing: the 10 from the first round still stands, and no default
  // replaces it.
  EXPECT_EQ(gTableState.gameChoice, 10);
  EXPECT_NE(gPrinted.find("The saved game's choice 99 is not a game of the list."), std::string::npos);
}

}  // namespace
