// The high-score lists: two tables of eleven rows, one for campaigns and
// one for single scenarios, kept by the high-score manager, filled from
// "CampHigh.txt" and read from and written to "hiscore.dat" (2,200 bytes:
// the campaign table, then the single-scenario table, 100 bytes a row,
// little-endian). A won game's result goes in through EnterScore, which
// asks for the player's name.
#pragma once

#include "game/shell/base_manager.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

inline constexpr int kHighScoreTables = 2;
inline constexpr int kHighScoreRows = 11;
// Rows 0-9 are ranks; row 10 holds a result that did not make them.
inline constexpr int kHighScoreRanks = 10;
inline constexpr size_t kHighScoreRowSize = 100;
inline constexpr size_t kHighScoreFileSize = kHighScoreRowSize * kHighScoreRows * kHighScoreTables;
// Each name field is 41 bytes and always ends within them.
inline constexpr size_t kHighScoreNameBytes = 41;
inline constexpr int kHighScoreNameLength = 40;
inline constexpr const char* kHighScoreFile = "hiscore.dat";

// The tables, by kind of result.
enum : int { kHighScoreCampaigns = 0, kHighScoreSingle = 1 };

// One row. Offsets: player name 0, scenario or campaign name 41, spare
// 82-83, score 84, days 88, difficulty factor (percent) 92, cheated 96,
// spare 97-99.
struct highScoreRow {
  std::string playerName;
  std::string scenarioName;
  int32_t score = 0;  // -1: an empty row for the ranking
  int32_t days = 0;
  int32_t factor = 0;
  uint8_t cheated = 0;

  // Names longer than 40 bytes are cut at byte 40; the spare bytes are
  // not read.
  bool read(ByteReader& reader);
  // Names past 40 bytes are cut; the spare bytes are zero.
  void write(ByteWriter& writer) const;
  bool operator==(const highScoreRow&) const = default;
};

using highScoreTable = highScoreRow[kHighScoreRows];

class highScoreManager : public baseManager {
 public:
  highScoreManager();
  ~highScoreManager() override;

  // Reads the lists from the preferences folder's "hiscore.dat", else from
  // the installation's "data/hiscore.dat"; without either the defaults
  // stay. Answers 0.
  int Open(int argument) override;
  void Close() override {}
  int Main(uiEvent*) override { return kEventNotTaken; }

  // Both tables from the defaults of "CampHigh.txt": names of at most 40
  // characters, days and score as decimal numbers, factor and cheated 0.
  void ResetTables();
  // Offers a result to its table (kind 1 single scenario, 0 campaign):
  // ranks it, asks for the player's name, enters it, saves the lists and
  // marks them due. A cheated result, or one below every rank, goes to
  // row 10.
  void EnterScore(int score, int days, int factor, int kind, const std::string& name);

  // The 2,200 bytes of the file.
  std::vector<uint8_t> Image() const;
  // Lays the bytes over the image of the tables (a shorter file changes
  // only what it holds) and reads the tables back from it.
  bool LoadImage(std::span<const uint8_t> bytes);

  highScoreTable tables[kHighScoreTables];
  int32_t shownTable = kHighScoreSingle;
  // How many results EnterScore has entered since the start.
  int entered = 0;
  // The row entered last in each table (the list window marks it); -1 for
  // none.
  int lastRow[kHighScoreTables] = {-1, -1};
};

extern highScoreManager* gHighScoreManager;
// The list is to be shown at the end of the game in hand; showing it
// clears the flag.
extern bool gHighScoresDue;

// Where a result ranks in its table: the first of rows 0-9 that is empty
// (score -1) or below the score, else 10; always 10 when cheated.
int HighScoreRank(const highScoreTable& table, int score, bool cheated);
// The creature whose name is the title of the score; a campaign's score
// (kind 0) counts a fifth. Beyond the last threshold the last row, below 0
// the first.
int ScoreTitleIndex(int score, int kind);
// Writes the manager's lists to the preferences folder's "hiscore.dat";
// when that fails, says so (general text 11) and answers false. The lists
// in memory stay as they are.
bool SaveHighScores();
// Asks for the player's name with the name dialog, offering the given
// one; never empty.
std::string AskHighScoreName(const std::string& offered);
