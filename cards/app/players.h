// The player: everything the program remembers of its user between runs
// (statistics for each game choice, option switches, table background,
// music list, the ids of the saved game and move history), one CPlayer
// record in memory and one 'plyr' record of 27,924 bytes in the
// preferences key file. The table holds one player, the current one.
#pragma once

#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"

#include <array>
#include <cstdint>
#include <string>

class ByteReader;
class ByteWriter;

// The option switches and the games' fields (undos and time of the game in
// play, frozen score, the name, the ids of the saved game and the history,
// background kind, games played) are the record's own: the program reads and changes them here while it runs.
class CPlayer : public CGamePlayerFields {
 public:
  static constexpr size_t kBytes = 27924;
  static constexpr size_t kNameBytes = 22;
  static constexpr size_t kLongTextBytes = 256;
  static constexpr int16_t kMaxSongs = 100;
  using Counts = std::array<int32_t, kNumberOfGameChoices>;
  using UnsignedCounts = std::array<uint32_t, kNumberOfGameChoices>;

  // The record's defaults with this name; the song list is filled from the
  // songs found.
  void IPlayer(const char* newName);
  // Makes this record the running configuration.
  void UsePrefs();
  // The running state (game, history, time) into this record, its option
  // switches stored as 1 or 0, and the record written.
  void SaveToPrefs();
  // Writes the record as it is, taking a free 'plyr' id first if needed.
  void SaveStatsToPrefs();

  // Field by field, little-endian. Texts come back ended within their
  // width, the song count and play-list length within 0..100, and a
  // play-list entry naming no song as -1. False when the record is short.
  bool read(ByteReader& in);
  void write(ByteWriter& out) const;

  int16_t playerID = -1;
  Counts gamesWon{};
  Counts gamesEnded{};
  Counts totalScore{};
  UnsignedCounts totalTime{};
  Counts currentStreak{};  // n wins in a row, -n losses
  UnsignedCounts bestWinStreak{};
  UnsignedCounts worstLossStreak{};
  std::array<uint8_t, kNumberOfGameChoices> streakRecordSet{};
  uint8_t reserved787 = 0;
  UnsignedCounts bestTime{};  // the best score for the scored game
  Counts winnableGamesWon{};
  Counts totalUndos{};
  Counts reserved1156{};
  Counts cheatWins{};
  Counts totalCheats{};
  std::array<uint8_t, 8> reserved1436{};
  std::string backgroundName = "Random Any Type";
  int16_t tableOption = 0;
  int16_t musicVolume = 180;
  std::string comparisonName = "Comparison Player";
  int16_t numberOfSongs = 0;
  std::array<std::string, kMaxSongs> songNames;
  std::array<uint8_t, kMaxSongs> songOnCD{};
  int16_t playListLength = 0;
  std::array<int16_t, kMaxSongs> playList{};
  // Kept and written back; never run from here (see gMidiCmdLine).
  std::string midiCommandLine;
};

// The player table (one slot), the players in it, and the current one.
constexpr int16_t kMaxPlayers = 1;
extern std::array<CPlayer, kMaxPlayers> gPlayers;
extern CPlayer* gPlayer;

// The external MIDI player's command. Only a command the user sets while
// the program runs goes here (and is then stored, with gMidiCmdLineChosen
// set); a stored command is never taken from the record.
extern std::string gMidiCmdLine;
extern bool gMidiCmdLineChosen;

// Fills the table from the first readable 'plyr' record; further records
// stay in the file untouched. A record of the wrong size or one that
// cannot be read is skipped; when none can be read, error 16 is shown and
// a new player takes over. gNumPlayers becomes the number loaded.
void LoadAllPlayers();
// The player at gCurrentPlayer (0 when out of range) becomes current.
void SetUpPlayersMenu();
// A new "Sample Player" (the name given is not used) appended and made
// current; false when the table is full.
bool AddOnePlayer(const char* name, unsigned char sayHello);
// Index of the player named exactly name; -1 when none.
int16_t FindPlayerIndex(const char* name);

