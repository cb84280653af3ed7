// The player's saved game: every pile of the game in play, card by card,
// with the deal's seed and the game's flags, kept as one 5,960-byte 'save'
// record of the preferences key file under the player's savedGameID, so
// that an unfinished game is resumed exactly where it was left (its move
// history is kept beside it, undo.h). gSavedGame is the one record: the
// game fills it when the player is stored (CGame::SaveGame), the player's
// set-up loads it, and a game start that restores rebuilds the piles from
// it (CGame::ReadGame).
#pragma once

#include "cards/framework/grv_key_file.h"

#include <array>
#include <cstdint>
#include <string>

class ByteReader;
class ByteWriter;

constexpr int32_t kSavedGameType = GRVFourCC("save");

// The card byte of the record: bit 7 face up, bits 4-5 the suit - 1, bits
// 0-3 the value. A slot holding no card is 0.
uint8_t SavedCardByte(int16_t value, int16_t suit, uint8_t faceUp);
// The card of a byte; false for a value of 0 or above 13.
bool CardFromSavedByte(uint8_t byte, int16_t* value, int16_t* suit, uint8_t* faceUp);

// One pile of the record: the cards from the bottom up.
struct CSavedPile {
  static constexpr int16_t kMaxCards = 104;

  int16_t count = 0;
  std::array<uint8_t, kMaxCards> cards{};

  bool operator==(const CSavedPile&) const = default;
};

class CSavedGame {
 public:
  static constexpr size_t kBytes = 5960;
  static constexpr size_t kNameBytes = 50;
  static constexpr size_t kPiles = 53;
  static constexpr size_t kChallengePathBytes = 256;
  static constexpr char kNoGame[] = "No Game";

  CSavedGame() { ISavedGame(); }
  virtual ~CSavedGame() = default;
  CSavedGame(const CSavedGame&) = default;
  CSavedGame& operator=(const CSavedGame&) = default;

  // No game: the name "No Game", seed, flags and piles cleared; the game
  // choice, the winnable flag, the challenge file and the reserved bytes
  // stay.
  virtual void ISavedGame();
  // Reads the current player's record into this one (a failure is traced
  // and leaves this record as it was; a player without a record gives the
  // game choice gTableState.gameChoice), then takes up its challenge state: the
  // challenge file's name, and for a challenge game the challenge record.
  virtual void Load();
  // Writes the record under the player's savedGameID, giving the player a
  // free id first when it has none. Failures are traced and answered.
  virtual GRVErr WriteFile();

  // Field by field, little-endian. Only a record of exactly 5,960 bytes
  // is read. Texts come back ended within their fields, pile counts within
  // 0..104, and a challenge flag other than 1 as 0.
  bool read(ByteReader& in);
  void write(ByteWriter& out) const;

  // A game to resume: named, with a game choice of the game list.
  bool HoldsAGame() const;

  std::string gameName;
  int16_t gameChoice = 0;
  uint32_t randSeed = 0;
  std::array<uint8_t, 2> reserved56{};
  uint8_t gameWon = 0;
  uint8_t winnableDeal = 0;
  uint8_t cheated = 0;
  uint8_t reserved61 = 0;
  int16_t cheatCount = 0;
  std::array<CSavedPile, kPiles> piles{};  // piles 1..53
  uint8_t playingChallenge = 0;
  std::array<uint8_t, 9> reserved5683{};
  // The challenge game's file: its path and the file name's spare word.
  std::string challengeFile;
  int32_t challengeFileSpare = 0;
};

extern CSavedGame gSavedGame;
