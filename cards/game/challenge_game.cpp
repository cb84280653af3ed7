// Challenge games: the 'chal' record and codec, reading and writing the
// challenge file, and entering a result.
#include "cards/game/challenge_game.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/dialogs.h"
#include "cards/game/game_start.h"
#include "cards/game/game_timer.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_state.h"
#include "zanthe/byte_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>
#include <vector>

// Moves a challenge record between its key file and memory and enters finished games in its
// results table. Load fills the record and remembers the path only when everything succeeded;
// WriteFile compares against that path, so a result reaches disk only after a successful Load of
// the same file. UpdateChallengeStats adds the player's result, sorts the table and then calls
// WriteFile. The key file object is shared, and both Load and WriteFile close it before opening
// and again when done.
CChallengeGame gChallengeGame;
GRVKeyFile gChallengeFile;
GRVFileSpec gChallengeFileSpec{GRVFileSpec::kUnset};
int16_t gCurrentChalPlayerIndex = -1;

namespace {

constexpr int16_t kChallengeFileKind = 0x82;
constexpr GRVErr kWrongVersion = -37;
constexpr int16_t kNotAChallengeFileError = 5;
constexpr int16_t kNoPermissionError = 6;
constexpr int16_t kUnreadableError = 18;
constexpr int16_t kUnwritableError = 19;
// The object word closing the record means nothing in the file.
constexpr size_t kObjectWordBytes = 4;

// A challenge file named by a saved game: an absolute path of a regular file.
bool isChallengeFilePath(const std::string& path) {
  struct stat info{};
  // The empty test must come first, since front() needs at least one character. stat follows
  // symbolic links, so a link to a regular file passes.
  return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Scores of the file compared as the game compares its own.
int16_t asScore(int32_t score) {
  // Clamping keeps a large score large: 40000 becomes 32767, where a plain cast would make it
  // negative.
  return static_cast<int16_t>(std::clamp<int32_t>(score, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

bool better(CGame& game, const CChallengeResult& a, const CChallengeResult& b) {
  if (game.IsScoreBetter(asScore(a.score), asScore(b.score))) return true;
  // Time decides only between equal scores, the shorter one winning. Two identical results are not
  // better than each other by this line.
  return a.score == b.score && a.time < b.time;
}

}  // namespace

void CChallengeGame::IChallengeGame() {
  version = kVersion;
  resultCount = 0;
  randSeed = gGame ? gGame->randSeed : 0;
  numberOfCards = gGame ? gGame->numberOfCards : -1;
  gameName.clear();
  results.fill(CChallengeResult{});
}

bool CChallengeGame::read(ByteReader& in) {
  // The fields add up to exactly 480 bytes: 10 for the numbers, 50 for the game name, 13 results
  // of 32 bytes each, and the closing 4. A field added here must be added to write in the same
  // place, and kBytes changed with it.
  if (in.remaining() != kBytes) {
    in.fail();
    return false;
  }
  version = in.i16();
  // The count comes from the file and later serves as an index into results, so it is held within
  // the table.
  resultCount = std::clamp<int16_t>(in.i16(), 0, kMaxResults);
  randSeed = in.u32();
  numberOfCards = in.i16();
  gameName = in.endedString(kNameBytes);
  for (CChallengeResult& result : results) {
    result.playerName = in.endedString(CChallengeResult::kNameBytes);
    result.time = in.i32();
    result.score = in.i32();
  }
  in.skip(kObjectWordBytes);
  return in.ok();
}

void CChallengeGame::write(ByteWriter& out) const {
  out.i16(version);
  out.i16(resultCount);
  out.u32(randSeed);
  out.i16(numberOfCards);
  out.fixedString(gameName, kNameBytes);
  for (const CChallengeResult& result : results) {
    out.fixedString(result.playerName, CChallengeResult::kNameBytes);
    out.i32(result.time);
    out.i32(result.score);
  }
  out.zeros(kObjectWordBytes);
}

GRVErr CChallengeGame::Load(uint8_t) {
  gCurrentChalPlayerIndex = -1;
  gChallengeFile.Close();
  // Record and path are cleared before anything can fail, so a failed Load also withdraws the
  // permission to write that an earlier one gave.
  IChallengeGame();
  loadedPath_.clear();

  const std::string path = gChallengeFileSpec.Name();
  GRVErr error = kKeyFileOpenFailed;
  if (!isChallengeFilePath(path)) {
    VDebugStr("The challenge file \"%s\" is not an absolute path of a regular file.", path.c_str());
  } else {
    error = gChallengeFile.Open(path, GRVKeyFile::kMustExist, kChallengeFileKind, 0);
  }
  if (error == kGRVNoErr && gChallengeFile.OldFormatOnDisk()) {
    VDebugStr("The challenge file \"%s\" is an old key file; it is left as it is.", path.c_str());
    error = kKeyFileDamaged;
  }
  if (error == kGRVNoErr) {
    int32_t size = 0;
    error = gChallengeFile.GetSize(kChallengeType, kChallengeRecordID, size);
    // The size is checked before the record is read, so a record of the wrong length is never
    // loaded into memory.
    if (error == kGRVNoErr && size != static_cast<int32_t>(kBytes)) {
      VDebugStr("Error = %d, fileSize = %d, Normal Challenge Game size = %d", error, size, static_cast<int>(kBytes));
      error = kKeyFileBadSize;
    }
    std::vector<uint8_t> bytes;
    if (error == kGRVNoErr) error = gChallengeFile.ReadAlloc(kChallengeType, kChallengeRecordID, bytes);
    ByteReader in(bytes);
    if (error == kGRVNoErr && !read(in)) error = kKeyFileBadSize;
  }
  gChallengeFile.Close();

  // A wrong version is looked at only when the read succeeded, and it gets its own message; the
  // other branch reports every other failure, so the player sees one message, not two.
  if (error == kGRVNoErr && version != kVersion) {
    DoMyError(kNotAChallengeFileError);
    error = kWrongVersion;
  } else if (error != kGRVNoErr) {
    DoMyError(kUnreadableError);
    VDebugStr("Problem reading Challenge File. Error = %d", error);
  }
  if (error != kGRVNoErr) {
    // The deal of the saved game is still played, but the file keeps its
    // results: a fresh record written back would wipe everyone's.
    IChallengeGame();
    // IChallengeGame has just taken the seed of gGame, or 0; the saved game's seed replaces it.
    randSeed = gSavedGame.randSeed;
    return error;
  }
  // From here on WriteFile accepts this path.
  loadedPath_ = path;
  // An unknown name is only logged: Load still succeeds and the game choice stays as it was.
  const int16_t choice = GameChoiceNamed(gameName);
  if (choice >= 0) {
    gTableState.gameChoice = choice;
  } else {
    VDebugStr("No game of the Game menu is called \"%s\".", gameName.c_str());
  }
  return kGRVNoErr;
}

GRVErr CChallengeGame::WriteFile(const GRVFileSpec& spec, uint8_t create) {
  const std::string& path = spec.Name();
  // The file is tested again here because it may have been removed or replaced since Load.
  if (loadedPath_.empty() || path != loadedPath_ || !isChallengeFilePath(path)) {
    VDebugStr("The challenge file \"%s\" was not read in this run; no result is written to it.", path.c_str());
    return kKeyFileOpenFailed;
  }
  gChallengeFile.Close();
  const int flags = GRVKeyFile::kReadWrite | (create ? 0 : GRVKeyFile::kMustExist);
  // Cleared so that a value left by an earlier call is not taken for the reason this open failed.
  errno = 0;
  GRVErr error = gChallengeFile.Open(path, flags, kChallengeFileKind, 0);
  if (error == kKeyFileOpenFailed && (errno == EACCES || errno == EPERM || errno == EROFS)) error = kGRVReadOnly;
  if (error == kGRVNoErr) {
    ByteWriter record;
    write(record);
    error = gChallengeFile.Write(kChallengeType, kChallengeRecordID, record.data());
  }
  gChallengeFile.Close();
  if (error == kGRVReadOnly) {
    DoMyError(kNoPermissionError);
  } else if (error != kGRVNoErr) {
    DoMyError(kUnwritableError);
    VDebugStr("Problem opening challenge file.");
  }
  return error;
}

void CChallengeGame::UpdateChallengeStats() {
  if (!gTableState.movedACard || !gGame) return;
  const CGamePlayerFields& player = PlayerFields();
  // While the timer runs, the current stretch is added to the time already stored: started at 100,
  // now 160, with 30 stored, gives 90 seconds. The sum is made in 64 bits and clamped afterwards,
  // so it cannot wrap.
  const int64_t elapsed = gTimer.IsItOn() ? int64_t{SecondsNow()} - gGame->startTime + player.elapsedTime
                                          : int64_t{player.elapsedTime};
  // The name is cut to 23 bytes, which leaves one byte of the 24-byte field for the terminator.
  CChallengeResult entry{player.name.substr(0, CChallengeResult::kNameBytes - 1),
                         static_cast<int32_t>(std::clamp<int64_t>(elapsed, 0, std::numeric_limits<int32_t>::max())),
                         gGame->Score()};

  resultCount = std::clamp<int16_t>(resultCount, 0, kMaxResults);
  // With room left, the new entry goes just behind the last one: with 4 results it takes index 4
  // and the count becomes 5. A full table gives up its last entry, index 12, but only to a better
  // result.
  int16_t index = resultCount;
  if (resultCount < kMaxResults) {
    ++resultCount;
  } else if (better(*gGame, entry, results[kMaxResults - 1])) {
    index = kMaxResults - 1;
  } else {
    return;
  }
  results[static_cast<size_t>(index)] = std::move(entry);

  // Neighbour exchanges, pass after pass, following the new entry.
  for (bool exchanged = true; exchanged;) {
    // An entry climbs one place per pass. A new best result at index 2 of three moves to 1 in the
    // first pass and to 0 in the second; the third pass exchanges nothing and ends the loop.
    exchanged = false;
    for (int16_t j = 1; j < resultCount; ++j) {
      auto& upper = results[static_cast<size_t>(j - 1)];
      auto& lower = results[static_cast<size_t>(j)];
      if (!better(*gGame, lower, upper)) continue;
      std::swap(upper, lower);
      exchanged = true;
      // The index follows the new entry whichever side of the exchange it was on, so that
      // gCurrentChalPlayerIndex ends up pointing at it.
      if (index == j) {
        index = static_cast<int16_t>(j - 1);
      } else if (index == j - 1) {
        index = j;
      }
    }
  }
  gCurrentChalPlayerIndex = index;
  // The answer is not used: if writing is refused or fails, the result still stands in the table
  // in memory.
  WriteFile(gChallengeFileSpec, 0);
}
