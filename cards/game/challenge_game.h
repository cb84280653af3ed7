// Challenge games: a deal kept in a key file of its own, record 'chal'
// #123 (480 bytes), so that several players can play the same cards and
// compare results: the deal's seed, the game's name and the thirteen best
// results. A challenge game is entered by restoring a saved game that was
// one (saved_game.h); when it ends, the player's result goes into the
// file's table.
//
// A saved game can name any file, so the file is handled with care: only
// an absolute path of a regular file is read, it is opened read-only (an
// old-format key file, which opening for writing would convert, is
// refused), and results are written only to the file that was read
// successfully in this run.
#pragma once

#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_key_file.h"

#include <array>
#include <cstdint>
#include <string>

class ByteReader;
class ByteWriter;

constexpr int32_t kChallengeType = GRVFourCC("chal");
constexpr int16_t kChallengeRecordID = 123;

// One result: who, how many seconds, what score.
struct CChallengeResult {
  static constexpr size_t kNameBytes = 24;

  std::string playerName;
  int32_t time = 0;
  int32_t score = 0;
};

class CChallengeGame {
 public:
  static constexpr size_t kBytes = 480;
  static constexpr size_t kNameBytes = 50;
  static constexpr int16_t kMaxResults = 13;
  static constexpr int16_t kVersion = 1;

  virtual ~CChallengeGame() = default;

  // Version 1, no results, the seed and card count of gGame (0 and -1
  // without a game), no name.
  void IChallengeGame();
  // Reads the record of gChallengeFileSpec's file; on success the game
  // choice becomes the Game menu's game of the record's name. A failure is
  // told to the player (error 18, or 5 for another version) and leaves a
  // fresh record with the saved game's seed, never written back. Answers 0
  // or the error. askForFile is not used.
  virtual GRVErr Load(uint8_t askForFile);
  // Writes the record to the named file (opened to be made when missing
  // with create set); only the file Load read in this run, still a regular
  // file, is written. Failures are told to the player (error 6 without
  // permission, else 19).
  virtual GRVErr WriteFile(const GRVFileSpec& spec, uint8_t create);
  // Enters the current player's result of the game in play (once a card was
  // moved) when the table has room or it beats the last entry, sorts the
  // table best first and rewrites the file.
  void UpdateChallengeStats();

  // Field by field, little-endian; only a record of exactly 480 bytes is
  // read. The result count comes back within 0..13 and the names ended
  // within their fields.
  bool read(ByteReader& in);
  void write(ByteWriter& out) const;

  int16_t version = kVersion;
  int16_t resultCount = 0;
  uint32_t randSeed = 0;
  int16_t numberOfCards = -1;  // the target score
  std::string gameName;
  std::array<CChallengeResult, kMaxResults> results{};

 private:
  // The file Load read successfully in this run; empty when none.
  std::string loadedPath_;
};

extern CChallengeGame gChallengeGame;
// The challenge file, open only inside Load and WriteFile.
extern GRVKeyFile gChallengeFile;
extern GRVFileSpec gChallengeFileSpec;
// The entry just added, -1 when none.
extern int16_t gCurrentChalPlayerIndex;
