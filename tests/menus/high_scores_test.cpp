// The high-score lists: their file, byte by byte; the ranking of a result;
// the name dialog; the titles; a file that cannot be written; the reset.
#include "game/menus/high_score_window.h"
#include "game/menus/high_scores.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using testing_support::ScreenHarness;

namespace {

// Checks the high-score lists from bytes to dialogs: the file image and its reading, the ranking,
// the entry of a result, the creature titles and the reset. The fixture publishes a manager with
// default lists as gHighScoreManager, and makeGame adds the game that supplies the offered name
// and the cheat mark. Keys are queued before the call that opens a dialog, because that call
// returns only once the dialog is closed. requesterText, called from a queued step, reads the
// first text of the box then showing. Whole images are compared where a test must show that
// nothing else changed.
std::string requesterText() {
  heroWindow* requester = GetRequesterWindow();
  if (!requester) return "(no requester)";
  for (widget* w : requester->ownedWidgets) {
    if (auto* text = dynamic_cast<textWidget*>(w)) return text->GetText();
  }
  return "";
}

class HighScoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(zanthe_getprefpath());
    manager_ = std::make_unique<highScoreManager>();
    gHighScoreManager = manager_.get();
    manager_->ResetTables();
    gHighScoresDue = false;
  }
  void TearDown() override {
    // The global pointers are cleared before the objects behind them go, so neither is left
    // pointing at freed memory.
    gHighScoreManager = nullptr;
    manager_.reset();
    gGame = nullptr;
    world_.reset();
    gHighScoresDue = false;
  }
  std::string prefFile() const { return zanthe_getpreffile(kHighScoreFile); }
  void makeGame(const char* localName) {
    world_ = std::make_unique<game>();
    gGame = world_.get();
    std::snprintf(world_->players[0].name, sizeof world_->players[0].name, "%s", localName);
    world_->players[0].human = 1;
  }
  // Types the text into the name dialog once it is up (after clearing what
  // it offers) and presses Enter.
  void typeName(const std::string& text, size_t offeredLength = 0) {
    // One backspace for each character offered. With no length and an empty text, the Enter alone
    // accepts the offered name.
    for (size_t i = 0; i < offeredLength; ++i) {
      screen.Key(kKeyBackspace);
      screen.KeyUp(kKeyBackspace);
    }
    for (char c : text) {
      screen.Key(c, c);
      screen.KeyUp(c, c);
    }
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  }

  ScreenHarness screen;
  std::unique_ptr<highScoreManager> manager_;
  std::unique_ptr<game> world_;
};

// A row's 100 bytes, field by field, little-endian.
TEST_F(HighScoresTest, ARowIsWrittenFieldByFieldAtItsOffsets) {
  highScoreRow row;
  row.playerName = "Ann";
  row.scenarioName = "Isle";
  // Four different bytes, so a wrong byte order would show: least significant first gives 4, 3, 2,
  // 1 from offset 84.
  row.score = 0x01020304;
  row.days = 77;
  row.factor = 130;
  row.cheated = 1;
  std::vector<uint8_t> golden(kHighScoreRowSize, 0);
  golden[0] = 'A', golden[1] = 'n', golden[2] = 'n';
  // The scenario name starts at 41 because the player name takes 40 characters and an end byte;
  // this one likewise runs from 41 to 81.
  golden[41] = 'I', golden[42] = 's', golden[43] = 'l', golden[44] = 'e';
  golden[84] = 4, golden[85] = 3, golden[86] = 2, golden[87] = 1;
  golden[88] = 77;
  golden[92] = 130;
  golden[96] = 1;

  // In the file: campaigns first, so single-scenario row 0 is at 1,100.
  manager_->tables[kHighScoreSingle][0] = row;
  manager_->tables[kHighScoreCampaigns][2] = row;
  ASSERT_TRUE(SaveHighScores());
  const std::vector<uint8_t> file = testing_support::readBytes(prefFile());
  ASSERT_EQ(file.size(), kHighScoreFileSize);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1100, file.begin() + 1200), golden);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 200, file.begin() + 300), golden);
  // The defaults around it: the kit's single-scenario row 2, as the kit's
  // table names it, 64 days, 250 points.
  ByteReader reader(std::span<const uint8_t>(file).subspan(1300, 100));
  highScoreRow third;
  ASSERT_TRUE(third.read(reader));
  EXPECT_EQ(third.playerName, gCampaignHighScoreText[0][2][0]);
  EXPECT_EQ(third.scenarioName, gCampaignHighScoreText[0][2][1]);
  EXPECT_EQ(third.days, 64);
  EXPECT_EQ(third.score, 250);
  EXPECT_EQ(third.factor, 0);
}

TEST_F(HighScoresTest, AShortFileChangesOnlyTheBytesItHolds) {
  const std::vector<uint8_t> defaults = manager_->Image();
  // Another list's first 1,000 bytes: campaign rows 0-9.
  highScoreManager other;
  for (int table = 0; table < kHighScoreTables; ++table) {
    for (int row = 0; row < kHighScoreRows; ++row) {
      highScoreRow& entry = other.tables[table][row];
      entry.playerName = "Other " + std::to_string(row);
      entry.scenarioName = "Far " + std::to_string(table);
      entry.score = 1000 + row;
      entry.days = row;
      entry.factor = 80;
    }
  }
  const std::vector<uint8_t> image = other.Image();
  // 1,000 bytes replace campaign rows 0 to 9 and leave row 10 and the other table alone; 0 bytes
  // replace nothing. The reset in each pass clears away the rows of the pass before.
  for (size_t length : {size_t{1000}, size_t{0}}) {
    manager_->ResetTables();
    std::vector<uint8_t> file(image.begin(), image.begin() + static_cast<long>(length));
    testing_support::writeBytes(prefFile(), file);
    // A short or empty file is no failure: Open still returns 0.
    EXPECT_EQ(manager_->Open(-1), 0);
    std::vector<uint8_t> expected = defaults;
    std::copy(file.begin(), file.end(), expected.begin());
    EXPECT_EQ(manager_->Image(), expected) << length;
    EXPECT_EQ(manager_->tables[kHighScoreCampaigns][9].score, length ? 1000 + 9 : 420) << length;
  }
}

TEST_F(HighScoresTest, NamesWithoutAnEndAreCutAtByteForty) {
  std::vector<uint8_t> file(kHighScoreFileSize, 0);
  // Two fields of 41 bytes filled to the brim; the last byte of each, 40 and 81, is given up for
  // the end mark.
  std::fill(file.begin(), file.begin() + 82, 'x');  // both names of campaign row 0, no NUL
  testing_support::writeBytes(prefFile(), file);
  manager_->Open(-1);
  const highScoreRow& row = manager_->tables[kHighScoreCampaigns][0];
  EXPECT_EQ(row.playerName, std::string(40, 'x'));
  EXPECT_EQ(row.scenarioName, std::string(40, 'x'));
  const std::vector<uint8_t> written = manager_->Image();
  EXPECT_EQ(written[40], 0);
  EXPECT_EQ(written[81], 0);
  EXPECT_EQ(written[39], 'x');
}

// Without a list of the player's own, the installation's shows.
TEST_F(HighScoresTest, TheListIsReadFromThePreferencesElseFromTheInstallation) {
  testing_support::TempDir installation;
  std::filesystem::create_directories(installation.file("data"));
  highScoreManager shipped;
  shipped.ResetTables();
  shipped.tables[kHighScoreSingle][0].playerName = "Shipped";
  testing_support::writeBytes(installation.file("data/hiscore.dat"), shipped.Image());
  // Kept for the restore at the end. The variable has to be set, as a std::string cannot be made
  // from a null pointer.
  const std::string kit = std::getenv("VALDREMOOR_DATA");
  setenv("VALDREMOOR_DATA", installation.path().c_str(), 1);
  // The paths are worked out again after each change of the variable, here and at the end, where
  // the kit's folder is put back for the tests that follow.
  zanthe_initpaths("high_scores_test");
  // A list saved by an earlier test would hide the installation's.
  std::filesystem::remove(prefFile());
  manager_->Open(-1);
  EXPECT_EQ(manager_->tables[kHighScoreSingle][0].playerName, "Shipped");
  highScoreManager own;
  own.ResetTables();
  own.tables[kHighScoreSingle][0].playerName = "Own";
  testing_support::writeBytes(prefFile(), own.Image());
  manager_->Open(-1);
  EXPECT_EQ(manager_->tables[kHighScoreSingle][0].playerName, "Own");
  setenv("VALDREMOOR_DATA", kit.c_str(), 1);
  zanthe_initpaths("high_scores_test");
}

TEST_F(HighScoresTest, ARankIsTheFirstRowBelowTheScore) {
  highScoreTable table;
  for (int row = 0; row < kHighScoreRows; ++row) table[row].score = 500 - 50 * row;  // 500 ... 50, 0
  // The rows hold 500, 450 and so on. 350 equals row 3 and goes below it, to 4, while 351 beats it
  // and takes 3. -5 beats no row and still gets the last one, 10, as does a cheated result of 600.
  struct Case {
    int score;
    bool cheated;
    int rank;
  } cases[] = {{600, false, 0}, {500, false, 1}, {351, false, 3}, {350, false, 4},
               {60, false, 9},  {50, false, 10}, {-5, false, 10}, {600, true, 10}};
  for (const Case& c : cases) EXPECT_EQ(HighScoreRank(table, c.score, c.cheated), c.rank) << c.score;
  // Rows 0 to 4 hold 500 to 300, which 0 does not beat, so row 5 is the first below it.
  table[5].score = -1;  // an empty row takes any result
  EXPECT_EQ(HighScoreRank(table, 0, false), 5);
}

TEST_F(HighScoresTest, EnterScorePlacesTheResultAndSavesTheList) {
  makeGame("ann");
  highScoreTable& single = manager_->tables[kHighScoreSingle];
  const std::vector<highScoreRow> before(single, single + kHighScoreRows);
  struct Case {
    const char* what;
    int score;
    bool cheated;
    int row;
    std::string scenario;
  } cases[] = {
      {"equal to row 3", before[3].score, false, 4, "Isle"},
      {"below all ten", -20, false, 10, "Isle"},
      {"cheated", 100000, true, 10, GeneralTextOrEmpty(261)},
  };
  for (const Case& c : cases) {
    std::copy(before.begin(), before.end(), single);
    world_->chatCommandUsed = c.cheated ? 1 : 0;
    typeName("");
    manager_->EnterScore(c.score, 12, 130, kHighScoreSingle, "Isle");
    EXPECT_EQ(screen.Pending(), 0u) << c.what;
    EXPECT_EQ(manager_->lastRow[kHighScoreSingle], c.row) << c.what;
    EXPECT_TRUE(gHighScoresDue) << c.what;
    const highScoreRow& entered = single[c.row];
    EXPECT_EQ(entered.playerName, "Ann") << c.what << ": the local player's name was offered";
    EXPECT_EQ(entered.scenarioName, c.scenario) << c.what;
    EXPECT_EQ(entered.score, c.score) << c.what;
    EXPECT_EQ(entered.days, 12) << c.what;
    EXPECT_EQ(entered.factor, 130) << c.what;
    EXPECT_EQ(entered.cheated, c.cheated ? 1 : 0) << c.what;
    for (int row = 0; row < c.row; ++row) EXPECT_EQ(single[row], before[row]) << c.what << " row " << row;
    // The rows from the new one on move down by one and the old last row drops out; for a result
    // in row 10 the loop has nothing to do.
    for (int row = c.row + 1; row < kHighScoreRows; ++row) {
      EXPECT_EQ(single[row], before[row - 1]) << c.what << " row " << row;
    }
    highScoreManager saved;
    // Read back from disk by a second manager, so the comparison covers the saved file and not
    // just the memory.
    saved.Open(-1);
    EXPECT_EQ(saved.Image(), manager_->Image()) << c.what;
  }
  EXPECT_EQ(manager_->shownTable, kHighScoreSingle);
}

TEST_F(HighScoresTest, TheNameDialogStaysOpenWhileTheFieldIsEmpty) {
  makeGame("bea");
  int okPresses = 0;
  bool stillUp = false;
  // Clear "Bea", press OK (nothing), then type a name and press it again.
  for (int i = 0; i < 3; ++i) {
    screen.Key(kKeyBackspace);
    screen.KeyUp(kKeyBackspace);
  }
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  // Runs after the Enter on the empty field; a modal result still at -1 means the dialog has not
  // closed.
  screen.Then([&] {
    ++okPresses;
    stillUp = gWindowManager->modalResult == -1;
  });
  typeName("Cy");
  const std::string name = AskHighScoreName("Bea");
  EXPECT_EQ(okPresses, 1);
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(name, "Cy");
  EXPECT_EQ(screen.Pending(), 0u);
  // The field takes at most 40 characters.
  CHSInputDlg dialog(std::string(60, 'z'));
  EXPECT_LE(dialog.Name().size(), 40u);
}

TEST_F(HighScoresTest, ATitleIsTheCreatureOfTheFirstThresholdNotExceeded) {
  // The limits are tried from both sides: 397 still gives creature 83 and 398 gives 13, 4 gives 42
  // and 5 gives 28, 184 gives 4 and 185 gives 112. Scores below zero take the same title as 0, and
  // the largest int the same as 398.
  struct Case {
    int score;
    int kind;
    int creature;
  } cases[] = {
      {920, kHighScoreCampaigns, 4}, {398, kHighScoreSingle, 13}, {397, kHighScoreSingle, 83},
      {0, kHighScoreSingle, 42},     {4, kHighScoreSingle, 42},   {5, kHighScoreSingle, 28},
      {184, kHighScoreSingle, 4},    {185, kHighScoreSingle, 112}, {100000, kHighScoreSingle, 13},
      {-7, kHighScoreSingle, 42},    {-100000, kHighScoreCampaigns, 42}, {2147483647, kHighScoreCampaigns, 13},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreTitleIndex(c.score, c.kind), c.creature) << c.score;
}

TEST_F(HighScoresTest, AListThatCannotBeWrittenIsSaidAndKeptInMemory) {
  makeGame("dee");
  // A folder where the file should be: nothing can replace it.
  std::filesystem::create_directories(prefFile());
  std::string shown;
  // Two dialogs come in turn: this Enter accepts the name, and the later one closes the box that
  // reports the failed write.
  typeName("");
  screen.Then([&] { shown = requesterText(); });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  manager_->EnterScore(900, 5, 100, kHighScoreSingle, "Isle");
  EXPECT_EQ(shown, "The file hiscore.dat could not be read or written.");
  EXPECT_EQ(manager_->tables[kHighScoreSingle][0].playerName, "Dee");
  EXPECT_EQ(manager_->tables[kHighScoreSingle][0].score, 900);
  EXPECT_TRUE(std::filesystem::is_directory(prefFile()));
  // The folder has to go again, or the tests after this one could not write their list.
  std::filesystem::remove(prefFile());
}

TEST_F(HighScoresTest, ResetAsksAndOnOkRestoresAndWritesBothLists) {
  const std::vector<uint8_t> defaults = manager_->Image();
  manager_->tables[kHighScoreSingle][0].playerName = "Changed";
  manager_->tables[kHighScoreCampaigns][4].score = 1;
  const std::vector<uint8_t> changed = manager_->Image();
  THighScoreWindow window;
  window.Open(-1, false);
  // Escape has to come first: it must leave the changed lists as they are, and they have to be
  // still changed for Enter to restore them.
  struct Case {
    int key;
    bool reset;
  } cases[] = {{kKeyEscape, false}, {kKeyReturn, true}};
  for (const Case& c : cases) {
    std::string asked;
    screen.Then([&] { asked = requesterText(); });
    screen.Key(c.key);
    screen.KeyUp(c.key);
    // The window is open but not run, so the click is handed to it directly; the question opens
    // inside HandleMessage and takes the queued key.
    uiEvent click = MakeEvent(kEventCommand, kCommandClicked, kHighScoreReset);
    window.HandleMessage(&click);
    EXPECT_EQ(asked, GeneralTextOrEmpty(667));
    EXPECT_EQ(manager_->Image(), c.reset ? defaults : changed);
  }
  EXPECT_EQ(testing_support::readBytes(prefFile()), defaults);
  window.Close(false);
}

}  // namespace
