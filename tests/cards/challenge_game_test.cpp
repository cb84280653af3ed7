// Challenge games: the 'chal' record byte by byte, entering results into
// the table, the files a saved game may name and what is never written to
// them, the errors the player is told, and a saved challenge game played
// to its end.
#include "cards/app/background_manager.h"
#include "cards/app/kvl_program.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/challenge_game.h"
#include "cards/game/game_start.h"
#include "cards/game/game_timer.h"
#include "cards/game/klondike.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using game_test::lay;
using game_test::up;
using kvl_test::DialogAnswerer;

namespace {

// Checks challenge records from their encoded bytes up to a saved game that is restored and won.
// Most of the file cases write a key file into a scratch folder, load it through
// gChallengeFileSpec and gChallengeGame, end a game with a chosen score and time, and then compare
// the bytes on disk or decode them again. Loading has to come before ending a game, because the
// update works on the record and file that the load left in the globals. The fixtures set up and
// reset these shared globals, and a DialogAnswerer collects the messages that would otherwise wait
// for a player.
constexpr int16_t kKlondikeChoice = 12;
constexpr int16_t kFreeCellChoice = 10;
// The tests compare these texts whole with the message of the dialog shown, so a change of wording
// in the program has to be made here as well.
constexpr char kReadError[] = "The challenge file could not be read.";
constexpr char kNotChallengeError[] = "That file is not a challenge file.";
constexpr char kPermissionError[] = "You do not have permission to write to that file.";
constexpr char kWriteError[] = "The challenge file could not be opened for writing.";

using cards_test::encode;
using cards_test::u16At;
using cards_test::u32At;

std::vector<uint8_t> fileBytes(const std::string& path) {
  // The whole file is read raw, without the key file code, so a comparison before and after also
  // catches a rewrite that keeps the same record. A file that cannot be opened gives an empty
  // vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A record of a Klondike deal with results, each given as (time, score).
CChallengeGame recordWith(std::vector<std::pair<int32_t, int32_t>> results) {
  CChallengeGame record;
  record.randSeed = 2024;
  record.numberOfCards = 52;
  record.gameName = "Klondike";
  // The count comes from the list, and the places after it keep the values of a fresh record. The
  // index below is not checked, so a caller may give at most the 13 results the table holds.
  record.resultCount = static_cast<int16_t>(results.size());
  for (size_t i = 0; i < results.size(); ++i) {
    record.results[i] = {"P" + std::to_string(i), results[i].first, results[i].second};
  }
  return record;
}

TEST(ChallengeRecord, GoldenBytesAndRoundTrip) {
  CChallengeGame record = recordWith({{65, 52}, {3600, -12}});
  record.results[0].playerName = "Ann";
  // The layout is checked by fixed offsets and not by the codec's own reader, so a matching
  // mistake in write and read cannot hide. The game name takes the 50 bytes from 10 to 59. Results
  // start at 60 and take 32 bytes each: 24 for the name, 4 for the time and 4 for the score. The
  // second one therefore starts at 92, with its time at 92 + 24 = 116.
  const std::vector<uint8_t> bytes = encode(record);
  ASSERT_EQ(bytes.size(), CChallengeGame::kBytes);
  EXPECT_EQ(u16At(bytes, 0), 1);
  EXPECT_EQ(u16At(bytes, 2), 2);
  EXPECT_EQ(u32At(bytes, 4), 2024u);
  EXPECT_EQ(u16At(bytes, 8), 52);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[10])), "Klondike");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[60])), "Ann");
  EXPECT_EQ(u32At(bytes, 84), 65u);
  EXPECT_EQ(u32At(bytes, 88), 52u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[92])), "P1");
  EXPECT_EQ(u32At(bytes, 116), 3600u);
  // A negative score is stored in two's complement, so -12 is read back here as 0xFFFFFFF4.
  EXPECT_EQ(u32At(bytes, 120), static_cast<uint32_t>(-12));
  // Two results end at 60 + 2 * 32 = 124. The unused places after them have to be written as
  // zeros, not left out, since the record has a fixed size.
  for (size_t at = 124; at < 480; ++at) ASSERT_EQ(bytes[at], 0) << at;

  CChallengeGame back;
  ByteReader in(bytes);
  ASSERT_TRUE(back.read(in));
  EXPECT_EQ(back.version, 1);
  EXPECT_EQ(back.resultCount, 2);
  EXPECT_EQ(back.randSeed, 2024u);
  EXPECT_EQ(back.numberOfCards, 52);
  EXPECT_EQ(back.gameName, "Klondike");
  // The loop runs over the whole table and not just the two results in use, so the empty places
  // have to survive the round trip too.
  for (size_t i = 0; i < back.results.size(); ++i) {
    EXPECT_EQ(back.results[i].playerName, record.results[i].playerName) << i;
    EXPECT_EQ(back.results[i].time, record.results[i].time) << i;
    EXPECT_EQ(back.results[i].score, record.results[i].score) << i;
  }
}

// A damaged field is brought back into range and the record is still accepted, while a record of
// the wrong length is refused altogether.
TEST(ChallengeRecord, HostileRecordsAreRefusedOrClamped) {
  const std::vector<uint8_t> good = encode(recordWith({{1, 2}}));
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
    int16_t resultCount;
  } const cases[] = {
      {"99 results", 2, {99, 0}, 13},
      {"-2 results", 2, {0xFE, 0xFF}, 0},
      {"unterminated game name", 10, std::vector<uint8_t>(50, 'g'), 1},
      {"unterminated player name", 60, std::vector<uint8_t>(24, 'n'), 1},
  };
  // Each case patches one field of a good record. The bytes are little-endian, so FE FF is 0xFFFE,
  // or -2 as a 16-bit count, which becomes 0, while 99 is cut to the 13 places of the table. The
  // name cases fill a field to its last byte, leaving no terminator, and the name read must still
  // be shorter than its field.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
    CChallengeGame record;
    ByteReader in(bytes);
    ASSERT_TRUE(record.read(in)) << c.what;
    EXPECT_EQ(record.resultCount, c.resultCount) << c.what;
    EXPECT_LT(record.gameName.size(), CChallengeGame::kNameBytes) << c.what;
    for (const CChallengeResult& result : record.results) {
      EXPECT_LT(result.playerName.size(), CChallengeResult::kNameBytes) << c.what;
    }
  }
  // The length has to match exactly: 0, 479 and 481 bytes all fail where 480 is accepted.
  for (size_t size : {size_t{0}, CChallengeGame::kBytes - 1, CChallengeGame::kBytes + 1}) {
    std::vector<uint8_t> bytes = good;
    bytes.resize(size);
    CChallengeGame record;
    ByteReader in(bytes);
    EXPECT_FALSE(record.read(in)) << size;
  }
}

// ---------------------------------------------------------------------------
// Files

// The system calls of the challenge file, with opening for writing failing
// as errno says.
class RefusingIo : public GRVFileIo {
 public:
  explicit RefusingIo(int error) : error_(error) {}
  int Open(const char* path, int flags, unsigned mode) override {
    // O_ACCMODE keeps just the access bits, so flags such as O_CREAT do not disturb the
    // comparison. Opening for reading goes on to the real call, which lets a load succeed before
    // the write at the end of the game is refused.
    if ((flags & O_ACCMODE) == O_RDWR) {
      // A failed open is reported as the system call does it, by -1 with the reason in errno, so
      // errno has to be set before returning.
      errno = error_;
      return -1;
    }
    return GRVFileIo::Open(path, flags, mode);
  }

 private:
  int error_;
};

class ChallengeGame : public game_test::GameTable {
 protected:
  void SetUp() override {
    GameTable::SetUp();
    // Results of the games ended by endGame are entered under this name, which sets them apart
    // from the P0, P1 and so on of recordWith.
    PlayerFields().name = "Newcomer";
    path = dir.path() + "/friday.chal";
  }
  void TearDown() override {
    // A failed ASSERT leaves a test before its own reset, and gChallengeFile would then still be
    // set to a RefusingIo that has gone out of scope.
    gChallengeFile.UseIo(GRVFileIo::Posix());
    gTimer = CTimer{};
    GameTable::TearDown();
  }

  // A challenge file at path holding bytes as 'chal' #123 (and a version
  // other than 1 when given).
  static void writeFile(const std::string& at, const std::vector<uint8_t>& bytes) {
    GRVKeyFile file;
    // A failed ASSERT in this helper returns from the helper only; the test that called it carries
    // on.
    ASSERT_EQ(file.Open(at, GRVKeyFile::kReadWrite, 0x82, 0), kGRVNoErr);
    ASSERT_EQ(file.Write(kChallengeType, kChallengeRecordID, bytes), kGRVNoErr);
    file.Close();
  }
  // Loads the file as a restored challenge game does.
  static GRVErr load(const std::string& at) {
    // Load takes no path of its own, so the file has to be named in the global spec first.
    gChallengeFileSpec.SetFileName(at);
    return gChallengeGame.Load(0);
  }
  // The game in play ends after moving cards with score cards home, in
  // seconds seconds.
  static void endGame(int16_t score, int32_t seconds) {
    CGame& game = *gGame;
    // The piles are emptied first, so the score comes only from the cards laid on the foundations
    // below.
    game_test::clearTable(game);
    for (int16_t suit = 1; suit <= 4; ++suit) {
      std::vector<game_test::Card> home;
      // Suits are filled one after another until score cards are home. For 27 that is 13 of suit
      // 1, 13 of suit 2 and the ace of suit 3, since 13 * 2 + 1 = 27, and none of suit 4. Scores
      // from 0 to 52 can be made this way.
      for (int16_t value = 1; value <= 13 && 13 * (suit - 1) + value <= score; ++value) home.push_back(up(value, suit));
      lay(game, static_cast<int16_t>(CKlondike::kFirstFoundation + suit - 1), home);
    }
    ASSERT_EQ(game.Score(), score);
    // Without a moved card the update enters nothing, so this has to be set before the call.
    gTableState.movedACard = 1;
    // With the timer off, the time entered is the elapsed time alone. A running timer would add
    // the seconds since the game's start.
    gTimer.on = 0;
    PlayerFields().elapsedTime = seconds;
    gChallengeGame.UpdateChallengeStats();
  }
  // The record is read through a key file of its own, so the tests see what reached the disk and
  // not what gChallengeGame holds in memory. EXPECT is used because ASSERT cannot leave a function
  // that returns a value; after a failure the test goes on with whatever record there is.
  static CChallengeGame stored(const std::string& at) {
    CChallengeGame record;
    GRVKeyFile file;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(file.Open(at, GRVKeyFile::kMustExist, 0x82, 0), kGRVNoErr);
    EXPECT_EQ(file.ReadAlloc(kChallengeType, kChallengeRecordID, bytes), kGRVNoErr);
    ByteReader in(bytes);
    EXPECT_TRUE(record.read(in));
    return record;
  }

  testing_support::TempDir dir;
  std::string path;
};

TEST_F(ChallengeGame, LoadingTakesTheGameOfTheRecordsName) {
  CChallengeGame record = recordWith({{10, 20}});
  record.gameName = "FreeCell";
  writeFile(path, encode(record));
  // The choice starts on another game than the record names, so that the change made by loading
  // can be seen.
  gTableState.gameChoice = kKlondikeChoice;
  DialogAnswerer answerer;
  EXPECT_EQ(load(path), kGRVNoErr);
  EXPECT_TRUE(answerer.shown.empty());
  EXPECT_EQ(gTableState.gameChoice, kFreeCellChoice);
  EXPECT_EQ(gChallengeGame.randSeed, 2024u);
  EXPECT_EQ(gChallengeGame.resultCount, 1);
  // An index of -1 means that no line of the table belongs to the player yet.
  EXPECT_EQ(gCurrentChalPlayerIndex, -1);
  EXPECT_FALSE(gChallengeFile.IsOpen());

  // A name no Game menu item carries leaves the game choice alone.
  record.gameName = "Pyramid of Doom";
  writeFile(path, encode(record));
  EXPECT_EQ(load(path), kGRVNoErr);
  EXPECT_EQ(gTableState.gameChoice, kFreeCellChoice);
}

TEST_F(ChallengeGame, AFourteenthResultReplacesTheLastOnlyWhenBetter) {
  dealKlondike(2024);
  std::vector<std::pair<int32_t, int32_t>> results;
  // The table is full and in order: times run from 100 to 112 while scores fall from 40 to 28, so
  // the result to beat is 28 in 112 seconds.
  for (int32_t i = 0; i < 13; ++i) results.push_back({100 + i, 40 - i});  // 40 down to 28
  writeFile(path, encode(recordWith(results)));
  DialogAnswerer answerer;

  // Worse than the last: the file stays as it was, byte for byte.
  ASSERT_EQ(load(path), kGRVNoErr);
  const std::vector<uint8_t> before = fileBytes(path);
  endGame(27, 10);
  EXPECT_EQ(fileBytes(path), before);
  EXPECT_EQ(gCurrentChalPlayerIndex, -1);
  // As good as the last but slower: no better.
  endGame(28, 200);
  EXPECT_EQ(fileBytes(path), before);

  // Better: it takes its place in the order and the last one goes.
  endGame(35, 50);
  // Score 35 in 50 seconds meets the stored 35 in 105 seconds at index 5. Being faster it goes in
  // front, the old one moves to 6, and the last result, 28, drops out, which leaves 29 at the end.
  EXPECT_EQ(gCurrentChalPlayerIndex, 5);
  CChallengeGame record = stored(path);
  EXPECT_EQ(record.resultCount, 13);
  EXPECT_EQ(record.results[5].playerName, "Newcomer");
  EXPECT_EQ(record.results[5].score, 35);
  EXPECT_EQ(record.results[5].time, 50);
  EXPECT_EQ(record.results[4].score, 36);
  EXPECT_EQ(record.results[6].score, 35);  // equal score, but slower
  EXPECT_EQ(record.results[12].score, 29);
  EXPECT_TRUE(answerer.shown.empty());
}

TEST_F(ChallengeGame, EqualScoresAreOrderedByTheShorterTime) {
  dealKlondike(2024);
  writeFile(path, encode(recordWith({{300, 52}, {90, 20}})));
  ASSERT_EQ(load(path), kGRVNoErr);
  // The time decides only between equal scores: 20 in 60 seconds goes ahead of 20 in 90, but stays
  // behind 52 although that one took 300 seconds.
  endGame(20, 60);
  CChallengeGame record = stored(path);
  ASSERT_EQ(record.resultCount, 3);
  EXPECT_EQ(record.results[0].score, 52);
  EXPECT_EQ(record.results[1].playerName, "Newcomer");
  EXPECT_EQ(record.results[1].time, 60);
  EXPECT_EQ(record.results[2].time, 90);
  EXPECT_EQ(gCurrentChalPlayerIndex, 1);

  // Without a card moved nothing is entered.
  gTableState.movedACard = 0;
  const std::vector<uint8_t> before = fileBytes(path);
  // The update is called directly because endGame would set movedACard again.
  gChallengeGame.UpdateChallengeStats();
  EXPECT_EQ(fileBytes(path), before);
}

TEST_F(ChallengeGame, TheTimeOfARunningTimerCountsAndNeverBelowZero) {
  dealKlondike(2024);
  writeFile(path, encode(recordWith({})));
  ASSERT_EQ(load(path), kGRVNoErr);
  // The running timer contributes the 30 seconds since the start and the elapsed time another 15,
  // together 45. The checks allow up to 47 in case the clock moves on during the test.
  gGame->startTime = SecondsNow() - 30;
  PlayerFields().elapsedTime = 15;
  gTimer.on = 1;
  gTableState.movedACard = 1;
  gChallengeGame.UpdateChallengeStats();
  const int32_t time = stored(path).results[0].time;
  EXPECT_GE(time, 45);
  EXPECT_LE(time, 47);

  gTimer.on = 0;
  // A negative elapsed time is entered as 0. The table was not touched in between, so the score is
  // the same as before and the shorter time puts this result first.
  PlayerFields().elapsedTime = -100;
  gChallengeGame.UpdateChallengeStats();
  const CChallengeGame record = stored(path);
  EXPECT_EQ(record.results[0].time, 0) << "the same score in less time comes first";
  EXPECT_EQ(record.results[1].time, time);
}

TEST_F(ChallengeGame, FilesThatCannotBeReadAreReportedAndNeverWritten) {
  dealKlondike(1);
  // The seed differs from the 2024 in the records, so it shows that the deal came from the saved
  // game and not from a file that was refused.
  gSavedGame.randSeed = 777;
  // An old-format key file with a good record in it.
  const std::string old = dir.path() + "/old.chal";
  {
    std::vector<uint8_t> record = encode(recordWith({}));
    ByteWriter file;
    file.u16(0);   // version 0
    file.i32(1);   // one record
    // The header is 2 + 4 + 4 bytes and the entry 4 + 4 + 4 + 2 + 2, which makes 26. The record's
    // bytes follow directly, so the entry gives 26 as their place too.
    file.i32(26);  // table end: a 10-byte header and one entry
    file.i32(26);
    file.i32(static_cast<int32_t>(record.size()));
    file.i32(kChallengeType);
    file.i16(kChallengeRecordID);
    file.u16(0);
    file.bytes(record);
    std::ofstream(old, std::ios::binary).write(reinterpret_cast<const char*>(file.data().data()),
                                                 static_cast<std::streamsize>(file.size()));
  }
  {
    // A sound old file, which only opening it for writing would convert.
    GRVKeyFile probe;
    ASSERT_EQ(probe.Open(old, GRVKeyFile::kMustExist, 0x82, 0), kGRVNoErr);
    EXPECT_TRUE(probe.OldFormatOnDisk());
    int32_t size = 0;
    // Finding the record at its full size shows that the refusal below comes from the old format
    // and not from a mistake in the bytes built above.
    EXPECT_EQ(probe.GetSize(kChallengeType, kChallengeRecordID, size), kGRVNoErr);
    EXPECT_EQ(size, static_cast<int32_t>(CChallengeGame::kBytes));
  }
  const std::string text = dir.path() + "/notes.txt";
  std::ofstream(text) << "not a key file\n";
  const std::string noRecord = dir.path() + "/empty.chal";
  {
    GRVKeyFile file;
    ASSERT_EQ(file.Open(noRecord, GRVKeyFile::kReadWrite, 0x82, 0), kGRVNoErr);
    ASSERT_EQ(file.Write(GRVFourCC("othr"), 1, std::vector<uint8_t>{1, 2, 3}), kGRVNoErr);
  }
  const std::string shortRecord = dir.path() + "/short.chal";
  std::vector<uint8_t> cut = encode(recordWith({}));
  // One byte less than the fixed size is enough for the record to be refused.
  cut.pop_back();
  writeFile(shortRecord, cut);
  const std::string relative = "friday.chal";
  writeFile(dir.path() + "/" + relative, encode(recordWith({})));

  struct Case {
    const char* what;
    std::string path;
    std::string bytesAt;  // the file that must stay as it is
  } const cases[] = {
      {"an old-format key file", old, old},
      {"a plain text file", text, text},
      {"a key file without the record", noRecord, noRecord},
      {"a record of 479 bytes", shortRecord, shortRecord},
      {"a relative path", relative, dir.path() + "/" + relative},
      {"a folder", dir.path(), ""},
      {"a missing file", dir.path() + "/missing.chal", ""},
  };
  // The working folder belongs to the whole process, so it is kept here and put back after the
  // loop for the tests that follow.
  const std::string oldCwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());  // the relative path names a real file
  for (const Case& c : cases) {
    const std::vector<uint8_t> before = c.bytesAt.empty() ? std::vector<uint8_t>{} : fileBytes(c.bytesAt);
    DialogAnswerer answerer;
    EXPECT_NE(load(c.path), kGRVNoErr) << c.what;
    ASSERT_EQ(answerer.shown.size(), 1u) << c.what;
    EXPECT_EQ(answerer.shown[0].message, kReadError) << c.what;
    // The saved game's deal is played all the same.
    EXPECT_EQ(gChallengeGame.randSeed, 777u) << c.what;
    EXPECT_EQ(gChallengeGame.resultCount, 0) << c.what;

    // A game that ends after a failed load must leave the file alone and must not bring up a
    // second message.
    endGame(30, 40);
    EXPECT_EQ(answerer.shown.size(), 1u) << c.what << ": nothing more is said at the end";
    if (!c.bytesAt.empty()) {
      EXPECT_EQ(fileBytes(c.bytesAt), before) << c.what;
    }
  }
  std::filesystem::current_path(oldCwd);
  // Ending the game must not create the file that was missing when it was loaded.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/missing.chal"));
}

TEST_F(ChallengeGame, AnotherVersionIsNotAChallengeFile) {
  dealKlondike(1);
  gSavedGame.randSeed = 55;
  CChallengeGame record = recordWith({{1, 2}});
  // The record is otherwise sound, so the version alone leads to this message, which differs from
  // the one for files that cannot be read.
  record.version = 2;
  writeFile(path, encode(record));
  const std::vector<uint8_t> before = fileBytes(path);
  DialogAnswerer answerer;
  EXPECT_EQ(load(path), -37);
  ASSERT_EQ(answerer.shown.size(), 1u);
  EXPECT_EQ(answerer.shown[0].message, kNotChallengeError);
  EXPECT_EQ(gChallengeGame.randSeed, 55u);
  // A full 52 would go ahead of the stored score of 2 if the file had been accepted, so unchanged
  // bytes show that the failed load rules out writing.
  endGame(52, 10);
  EXPECT_EQ(fileBytes(path), before);
}

TEST_F(ChallengeGame, AFileThatCannotBeWrittenIsToldAtTheEndOfTheGame) {
  dealKlondike(2024);
  struct Case {
    int error;
    const char* message;
  } const cases[] = {{EACCES, kPermissionError}, {EROFS, kPermissionError}, {EIO, kWriteError}};
  // A missing permission and a read-only file system get the same message, while other errors such
  // as EIO get the general one.
  for (const Case& c : cases) {
    writeFile(path, encode(recordWith({})));
    const std::vector<uint8_t> before = fileBytes(path);
    RefusingIo io(c.error);
    gChallengeFile.UseIo(io);
    DialogAnswerer answerer;
    ASSERT_EQ(load(path), kGRVNoErr) << c.error;
    EXPECT_TRUE(answerer.shown.empty());
    // Loading said nothing, because reading is not refused. The update is the first step that
    // opens the file for writing, and so the message appears only now.
    endGame(20, 30);
    ASSERT_EQ(answerer.shown.size(), 1u) << c.error;
    EXPECT_EQ(answerer.shown[0].message, c.message);
    EXPECT_EQ(fileBytes(path), before);
    // The real calls have to be back before io goes out of scope at the end of this round.
    gChallengeFile.UseIo(GRVFileIo::Posix());
  }
}

TEST_F(ChallengeGame, OnlyTheFileThatWasReadIsWritten) {
  dealKlondike(2024);
  writeFile(path, encode(recordWith({})));
  const std::string other = dir.path() + "/other.chal";
  writeFile(other, encode(recordWith({{5, 5}})));
  const std::vector<uint8_t> before = fileBytes(other);
  ASSERT_EQ(load(path), kGRVNoErr);
  GRVFileSpec elsewhere{GRVFileSpec::kUnset};
  elsewhere.SetFileName(other);
  DialogAnswerer answerer;
  // The load tied writing to path, so a spec naming another file gets an error, even though that
  // file holds a sound challenge record. The refusal is returned to the caller and not shown to
  // the player.
  EXPECT_NE(gChallengeGame.WriteFile(elsewhere, 1), kGRVNoErr);
  EXPECT_EQ(fileBytes(other), before);
  EXPECT_TRUE(answerer.shown.empty());
}

// ---------------------------------------------------------------------------
// A saved challenge game played to its end

class SavedChallenge : public ChallengeGame {
 protected:
  void SetUp() override {
    ChallengeGame::SetUp();
    ASSERT_TRUE(prefs.ok());
    // Games start on a table background from the kit's lists.
    gBGManager.IBGManager();
  }
  void TearDown() override {
    gBGManager.FREE();
    ChallengeGame::TearDown();
  }

  // The order of these members matters: inUse refers to program, so program is built before it and
  // destroyed after it. The prefs path uses the scratch folder of the base class, which already
  // exists by then.
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  kvl_test::PrefsFileInUse prefs{dir.path() + "/prefs"};
};

TEST_F(SavedChallenge, ARestoredChallengeGameRecordsItsResultInItsFile) {
  ASSERT_TRUE(AddOnePlayer("", 0));
  writeFile(path, encode(recordWith({{500, 10}})));
  DialogAnswerer answerer;

  // The challenge game in play is saved with the player...
  ASSERT_EQ(load(path), kGRVNoErr);
  // Loading by itself does not start a challenge in this test; the flag and the game choice are
  // set by hand before the deal.
  gPlayingChallengeGame = 1;
  gTableState.gameChoice = kKlondikeChoice;
  StartAGame(0, 0);
  const uint32_t seed = gGame->randSeed;
  EXPECT_EQ(seed, 2024u);
  gPlayer->SaveToPrefs();

  // ... and taken up again with it in the next run.
  delete gGame;
  // The game and the saved state in memory are dropped, so what UsePrefs brings back has to come
  // from the preferences.
  gGame = nullptr;
  game_test::forgetSavedGame();
  gPlayer->UsePrefs();
  EXPECT_EQ(gPlayingChallengeGame, 1);
  EXPECT_EQ(gChallengeFileSpec.Name(), path);
  EXPECT_EQ(gChallengeGame.resultCount, 1);
  StartAGame(1, 0);
  EXPECT_EQ(gGame->randSeed, seed);
  // The title shows the file's name without its folder.
  EXPECT_EQ(MakeWindowTitle(false), "Challenge: friday.chal");

  // Winning it enters the result, shows the challenge's statistics and
  // deals an ordinary game.
  game_test::clearTable(*gGame);
  for (int16_t suit = 1; suit <= 4; ++suit) {
    std::vector<game_test::Card> all;
    for (int16_t value = 1; value <= 13; ++value) all.push_back(up(value, suit));
    lay(*gGame, static_cast<int16_t>(CKlondike::kFirstFoundation + suit - 1), all);
  }
  gTableState.movedACard = 1;
  // Unlike endGame, this goes through the program's own check of the score, so the update, the
  // statistics dialog and the end of the challenge all have to follow from this one call.
  CheckIfScoreChanged();
  ASSERT_EQ(answerer.statistics.size(), 1u);
  EXPECT_EQ(answerer.statistics[0].name, "ChallengeStatsDlg");
  EXPECT_EQ(gPlayingChallengeGame, 0);
  EXPECT_TRUE(answerer.shown.empty());
  const CChallengeGame record = stored(path);
  ASSERT_EQ(record.resultCount, 2);
  EXPECT_EQ(record.results[0].playerName, "Sample Player");
  EXPECT_EQ(record.results[0].score, 52);
  // The win with 52 goes ahead of the stored 10, so the player's line is the first.
  EXPECT_EQ(gCurrentChalPlayerIndex, 0);
}

}  // namespace
