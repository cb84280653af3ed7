// The preferences key file (gDatabaseFile) and what the program keeps in
// it itself: the preferences record 'pref' #0 and the winnable-deal lists
// 'Wins' #0..22, loaded or defaulted at start and written at exit. The
// same file holds the records of the players, the saved game, undo and
// the backgrounds, which their own code reads and writes.
#pragma once

#include "cards/framework/grv_key_file.h"
#include "cards/game/utilities.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

constexpr int32_t kPrefsType = GRVFourCC("pref");
constexpr int32_t kWinsType = GRVFourCC("Wins");
constexpr int32_t kPlayerType = GRVFourCC("plyr");
constexpr int16_t kPrefsFileKind = 0x81;

// 'pref' #0: exactly 51,264 bytes, little-endian, no gaps.
struct PrefsData {
  static constexpr size_t kBytes = 51264;
  static constexpr size_t kNameBytes = 22;
  static constexpr size_t kBackgroundNames = 200;
  static constexpr size_t kBackgroundNameBytes = 256;
  static constexpr int16_t kVersion = 1;

  int16_t version = kVersion;
  int16_t windowSize = 0;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  int16_t windowTop = 0;
  int16_t windowLeft = 0;
  int16_t gameChoice = 0;
  std::string playerName;  // at most 21 characters
  int16_t numberOfPlayers = 0;
  int16_t saveCount = 0;   // saves since the last compaction, 0..9
  int16_t numberOfBackgroundNames = 0;
  std::array<std::string, kBackgroundNames> backgroundNames;  // each at most 255 characters
  int16_t numberOfPictureBackgrounds = 0;
  int16_t numberOfPatternBackgrounds = 0;
  int16_t numberOfGradientBackgrounds = 0;
  std::array<int32_t, 3> reserved{};

  // Texts come back ended within their width; the numbers as stored.
  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

// The record in memory while the program runs; null only while a damaged
// file is being replaced.
extern std::unique_ptr<PrefsData> gPrefsData;

// The number of players and the current player's index in the player table.
extern int16_t gNumPlayers;
extern int16_t gCurrentPlayer;

// A winnable-deal list as its 'Wins' record: the count, then the seeds.
std::vector<uint8_t> EncodeWinnableList(const WinnableList& list);
// The list a record holds: the count is kept within the seeds the record
// holds and at most 300. False when the record is too short for a count.
bool DecodeWinnableList(std::span<const uint8_t> record, WinnableList& list);
// List n from its text 11000 + n (a decimal count, then the seeds in hex
// separated by single spaces); (0) when there is no text.
WinnableList BuildWinnableListFromText(int n);

// The name of the preferences file (text 814), or a fixed one when that
// text is missing or names anything but a plain file name.
std::string PrefsFileName();
// The preferences folder (with a trailing "/") followed by the file name.
std::string PrefsFilePath();

// Loads or defaults the record and the lists and copies them into the
// globals (window size, game choice, current player). A file or folder
// that cannot be written is not damage: the file is read as far as it
// can be (opened read-only), the player is told that the preferences
// cannot be saved, and no file is changed.
void GetPreferences();
// Writes the record, the lists and the current player; nothing when the
// file is not open for writing.
void SavePrefsData();
// Writes gPrefsData as it is into 'pref' #0: the key file's answer
// (kGRVNotOpen without a record).
GRVErr WritePrefsRecord();
// Deletes the preferences file.
void DeletePrefsFile();
// Puts a damaged preferences file aside (kept beside it, never deleted),
// tells the player once, and opens a new empty file at path. A file that
// cannot be put aside is left as it is and the file stays closed, so
// nothing is saved; the player is told that instead.
void DeleteOldPrefsFileAndCreateNewEmptyOne(const std::string& path);
// The name a damaged file is moved to: path + ".damaged", or with a
// number when that is taken; empty when every such name is taken.
std::string DamagedPrefsFileName(const std::string& path);
