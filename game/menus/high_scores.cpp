// The high-score manager: the two lists, their defaults, their file and
// the entering of a result.
#include "game/menus/high_scores.h"

#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>

// The manager used by the windows and by SaveHighScores; its destructor sets this back to null.
highScoreManager* gHighScoreManager = nullptr;
// Set once a result is entered and saved, cleared when ShowHighScores opens the list.
bool gHighScoresDue = false;

namespace {

// Filler bytes in each stored row, written as zeros and skipped on reading. With three 4-byte
// numbers and the cheat byte they make 2 + 12 + 1 + 3 = 18 bytes beside the two names.
constexpr size_t kSpareAfterNames = 2;
constexpr size_t kSpareAfterCheated = 3;
// A file larger than this is no list; its first 2,200 bytes would be.
constexpr size_t kLargestReadFile = 1 << 16;

// The thresholds: 4, 8, ... 184 (rows 0-45), 187, 190, ... 397 (rows
// 46-116), 32767 (row 117).
constexpr int kTitleRows = 118;
constexpr int kLastStepFour = 45;
constexpr int kLastThreshold = 32767;
// Entry i belongs to threshold(i), so the order matters and both must keep the same number of
// rows.
constexpr std::array<int, kTitleRows> kTitleCreatures = {
    42, 28, 98, 70, 43, 56, 84, 29, 85,  0,   71, 57, 99,  58, 14,  1,  2,   100, 59, 86,  15, 16, 72, 101,
    44, 30, 3,  88, 31, 87, 17, 18, 73,  45,  89, 32, 60,  104, 105, 61, 115, 113, 19, 74,  114, 4,  112, 46,
    75, 47, 33, 90, 6,  48, 5,  49, 8,   22,  76, 20, 21,  106, 62, 34, 77,  7,   116, 91, 35,  107, 9, 50,
    117, 63, 23, 78, 64, 36, 102, 37, 92, 103, 79, 65, 93, 51,  94, 108, 95, 109, 80, 81, 52, 24,  53, 10,
    38, 25, 66, 11, 67, 39, 96,  68, 40,  110, 69, 82, 26, 12,  54, 111, 97, 55,  41, 27, 83, 13};

// The highest value that still earns a row's title. Row 45 gives 4 * 46 = 184, row 46 gives 184 +
// 3 = 187 and row 116 gives 184 + 3 * 71 = 397.
int threshold(int row) {
  if (row <= kLastStepFour) return 4 * (row + 1);
  if (row < kTitleRows - 1) return 184 + 3 * (row - kLastStepFour);
  return kLastThreshold;
}

// Writes a field of fixed width: the name, cut if too long, then zeros. Every row therefore takes
// the same number of bytes.
void writeName(ByteWriter& writer, const std::string& name) {
  const size_t length = std::min(name.size(), static_cast<size_t>(kHighScoreNameLength));
  for (size_t i = 0; i < kHighScoreNameBytes; ++i) writer.u8(i < length ? static_cast<uint8_t>(name[i]) : 0);
}

std::string cutName(const char* text) {
  std::string name = text ? text : "";
  if (name.size() > static_cast<size_t>(kHighScoreNameLength)) name.resize(kHighScoreNameLength);
  return name;
}

// Reads the leading number of a cell; a null cell or one without digits gives 0.
int decimal(const char* text) { return text ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0; }

void readListFile(highScoreManager& manager) {
  std::vector<uint8_t> bytes;
  // Appended rather than added: GCC 12 takes the moved sum of a short
  // string for a copy past its end (-Warray-bounds).
  std::string shipped = "data/";
  shipped += kHighScoreFile;
  // The player's own file comes before the shipped one, and the first that can be read wins. If
  // neither can, the tables stay as they are.
  for (const std::string& path : {zanthe_getpreffile(kHighScoreFile), zanthe_getdatafile(shipped)}) {
    if (readWholeFile(path, bytes, kLargestReadFile)) {
      manager.LoadImage(bytes);
      return;
    }
  }
}

}  // namespace

// The fields must be read in the order and widths that write uses, filler included.
bool highScoreRow::read(ByteReader& reader) {
  playerName = reader.endedString(kHighScoreNameBytes);
  scenarioName = reader.endedString(kHighScoreNameBytes);
  reader.skip(kSpareAfterNames);
  score = reader.i32();
  days = reader.i32();
  factor = reader.i32();
  cheated = reader.u8();
  reader.skip(kSpareAfterCheated);
  return reader.ok();
}

void highScoreRow::write(ByteWriter& writer) const {
  writeName(writer, playerName);
  writeName(writer, scenarioName);
  for (size_t i = 0; i < kSpareAfterNames; ++i) writer.u8(0);
  writer.i32(score);
  writer.i32(days);
  writer.i32(factor);
  writer.u8(cheated);
  for (size_t i = 0; i < kSpareAfterCheated; ++i) writer.u8(0);
}

highScoreManager::highScoreManager() { std::strncpy(name, "highScoreManager", sizeof name - 1); }

highScoreManager::~highScoreManager() {
  // Another manager may have taken over the global by now; only a pointer to this one is cleared.
  if (gHighScoreManager == this) gHighScoreManager = nullptr;
}

// A missing list file is no error: the manager opens all the same and returns 0.
int highScoreManager::Open(int) {
  readListFile(*this);
  MarkOpen(0, 0, "highScoreManager");
  return 0;
}

void highScoreManager::ResetTables() {
  for (int table = 0; table < kHighScoreTables; ++table) {
    // The spreadsheet's first block is the single scenarios', the second
    // the campaigns'.
    const int block = table == kHighScoreSingle ? 0 : 1;
    for (int row = 0; row < kHighScoreRows; ++row) {
      const char* const* cells = gCampaignHighScoreText[block][row];
      highScoreRow& entry = tables[table][row];
      // Clearing the row first also drops the old factor and cheat mark, for which the spreadsheet
      // has no cells. The cells are name, scenario, days and score, in that order.
      entry = highScoreRow{};
      entry.playerName = cutName(cells[0]);
      entry.scenarioName = cutName(cells[1]);
      entry.days = decimal(cells[2]);
      entry.score = decimal(cells[3]);
    }
  }
}

std::vector<uint8_t> highScoreManager::Image() const {
  ByteWriter writer;
  for (const highScoreTable& table : tables) {
    for (const highScoreRow& row : table) row.write(writer);
  }
  return writer.data();
}

// Lays the file's bytes over an image of the present tables and reads them all back. A file of
// 1,000 bytes replaces the first 1,000 and the rest keeps its present contents; bytes beyond the
// image are ignored.
bool highScoreManager::LoadImage(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> image = Image();
  std::copy_n(bytes.begin(), std::min(bytes.size(), image.size()), image.begin());
  ByteReader reader(image);
  for (highScoreTable& table : tables) {
    for (highScoreRow& row : table) row.read(reader);
  }
  return reader.ok();
}

// Makes room in the table, asks for the name, then fills the row, saves and marks the list as due.
void highScoreManager::EnterScore(int score, int days, int factor, int kind, const std::string& name) {
  const int table = kind == kHighScoreCampaigns ? kHighScoreCampaigns : kHighScoreSingle;
  shownTable = table;
  // A chat command counts against either kind of result, the campaign's cheat flag only against a
  // campaign result.
  const bool cheated =
      gGame && (gGame->chatCommandUsed || (table == kHighScoreCampaigns && gGame->campaign.cheatUsed));
  highScoreTable& rows = tables[table];
  const int rank = HighScoreRank(rows, score, cheated);
  // Moves the rows from rank on down by one, and the row at kHighScoreRanks is overwritten. A
  // result ranked kHighScoreRanks moves nothing and replaces that extra row itself.
  if (rank < kHighScoreRanks) std::move_backward(rows + rank, rows + kHighScoreRanks, rows + kHighScoreRanks + 1);

  if (gMouseManager) {
    gMouseManager->SetPointer(0, kPointerDefault);
    gMouseManager->ShowPointer(false);
  }
  std::string offered;
  if (gGame && gGame->GetLocalPlayerIndex() >= 0) offered = gGame->GetLocalPlayer().GetName();
  const std::string typed = AskHighScoreName(offered);

  highScoreRow& entry = rows[rank];
  entry = highScoreRow{};
  entry.playerName = cutName(typed.c_str());
  // A cheated result shows the general text in place of its scenario name.
  entry.scenarioName = cutName(cheated ? GeneralTextOrEmpty(kTextHelped).c_str() : name.c_str());
  entry.score = score;
  entry.days = days;
  entry.factor = factor;
  entry.cheated = cheated ? 1 : 0;
  lastRow[table] = rank;
  ++entered;
  SaveHighScores();
  gHighScoresDue = true;
}

// Finds the row a result goes to. An equal score stays above the new one: with 300, 200 and 100
// listed, a new 200 gets row 2. A score of -1 marks a free row; cheated or too low results get
// kHighScoreRanks, the row below the ranking.
int HighScoreRank(const highScoreTable& table, int score, bool cheated) {
  if (cheated) return kHighScoreRanks;
  for (int row = 0; row < kHighScoreRanks; ++row) {
    if (table[row].score == -1 || table[row].score < score) return row;
  }
  return kHighScoreRanks;
}

// Campaign scores are divided by 5 to share the thresholds: 1000 becomes 200, which passes 199 and
// stops at 202, row 51. Values above the last threshold get the last creature.
int ScoreTitleIndex(int score, int kind) {
  const int value = kind == kHighScoreCampaigns ? score / 5 : score;
  for (int row = 0; row < kTitleRows; ++row) {
    if (value <= threshold(row)) return kTitleCreatures[row];
  }
  return kTitleCreatures.back();
}

// Writes the preference file, which readListFile tries first, so the shipped list is never
// changed. A failed write is reported to the player here, so callers may ignore the result.
bool SaveHighScores() {
  if (!gHighScoreManager) return false;
  if (writeFileAtomically(zanthe_getpreffile(kHighScoreFile), gHighScoreManager->Image())) return true;
  ShowFileErrorMessage(kHighScoreFile);
  return false;
}
