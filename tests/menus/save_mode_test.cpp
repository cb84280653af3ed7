// The selection window's save mode over a running game: the name's checks,
// the name field's keys, dropping the selection by typing, the running game
// left as it was after browsing, and the saved games each kind of game
// lists.
#include "game/menus/main_menu.h"
#include "game/net/net_globals.h"
#include "game/menus/save_mode.h"
#include "game/menus/selection_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace state_testing;
namespace fs = std::filesystem;

namespace {

// Outside the fixture because the source is a lambda without captures; a case can change the
// amount without installing a new source.
uint64_t gFreeSpace = 0;

// Runs the selection window over a live game with players 0 and 1. The window shows a picked file
// by loading its parts into that same game, so many tests here check that the running game comes
// back. As in the menu tests, input and callbacks are queued before DoModal or ConfirmSaveName
// works through them.
class SaveMode : public ScreenTurnWorld {
 protected:
  void SetUp() override {
    // The base builds the game that the lines below change, so it goes first here and last in
    // TearDown.
    ScreenTurnWorld::SetUp();
    onlyPlayers({0, 1});
    makeHuman(1);
    g().header.formatId = kScenarioFormatId;
    g().header.name = "The running game";
    g().header.description = "Played now.";
    g().setup.headerLoaded = 1;
    std::strcpy(g().setup.scenarioFileName, "running.qzm");
    g().setup.difficulty = 2;
    gIsCampaignGame = false;
    // The digit is the number of human players, and ConfirmSaveName appends this extension to the
    // accepted name.
    gSaveGameExtension = ".gm2";
    gSaveGameName.clear();
    gSelectionState.Reset();
    // 4294967296 bytes, far above the 1048576 a save needs, so the space notice appears only where
    // a case lowers it.
    gFreeSpace = uint64_t(1) << 32;
    SetFreeDiskSpaceSource([] { return gFreeSpace; });
  }
  void TearDown() override {
    SetFreeDiskSpaceSource(nullptr);
    gSaveGameName.clear();
    gSaveGameExtension.clear();
    gIsCampaignGame = false;
    ScreenTurnWorld::TearDown();
  }
  static fs::path games() { return zanthe_getpreffile("games"); }
  // The whole game as a saved stream.
  std::vector<uint8_t> stream() {
    // Comparing two of these streams compares everything a saved game holds, without naming the
    // fields one by one.
    ByteWriter writer;
    EXPECT_EQ(g().WriteSavedGame(writer), 0);
    return writer.take();
  }
  // A saved game that differs from the running game in every part the list
  // copies into the game while it is selected; the running game is put
  // back afterwards.
  void saveVariant(const std::string& file, int k) {
    // Each value changed below is first copied here; a new change needs its own copy and its own
    // line at the end, or the running game would stay altered.
    const mapHeader header = g().header;
    const gameSetup setup = g().setup;
    const uint8_t eliminated = g().eliminated[3];
    const int32_t gold = g().players[1].resources[0];
    const uint8_t owner = g().heroOwner[7];
    g().header.name = "Saved " + std::to_string(k);
    g().header.description = "Another game.";
    g().header.mapSize = 40;
    // The remainder keeps the difficulty within 0 to 4: k of 3 gives 3, and k of 5 would give 0.
    g().setup.difficulty = static_cast<uint8_t>(k % 5);
    g().setup.handicap[1] = 2;
    g().eliminated[3] = 0;
    g().players[1].resources[0] = 5000 + k;
    g().heroOwner[7] = 1;
    // Makes player 1 the current one in the file, so that a window which failed to put the turn
    // back would be noticed. Afterwards player 0 is current, whoever was before.
    selectPlayer(1);
    ASSERT_TRUE(g().SaveGame(file.c_str(), {.heroPlaced = true, .compress = true}));
    selectPlayer(0);
    g().header = header;
    g().setup = setup;
    g().eliminated[3] = eliminated;
    g().players[1].resources[0] = gold;
    g().heroOwner[7] = owner;
  }
  // A key that types its character.
  void type(int symbol, int character) {
    // The key and its character are passed apart because they can differ: '5' with '%' is a
    // shifted digit, and the caret keys carry character 0.
    screen.Key(symbol, character);
    screen.KeyUp(symbol, character);
  }
  void typeText(const std::string& text) {
    for (char c : text) type(static_cast<unsigned char>(c), static_cast<unsigned char>(c));
  }
  static std::string fieldText(TSingleSelectionWindow& window) { return window.SaveNameText(); }
  // The centre of a list row on the screen.
  static std::pair<int, int> rowCentre(int row) { return {58 + 157, 122 + 25 * row + 12}; }
};

TEST_F(SaveMode, ConfirmingANameTakesThePartBeforeItsDot) {
  // Gives the two cases named Old a file to collide with; the other names meet none.
  ASSERT_TRUE(g().SaveGame("Old.gm2", {.heroPlaced = true, .compress = true}));
  // A name with nothing before its dot, or with a slash in it, is refused without a message. An
  // existing name is accepted only if the question is answered with Return. The space limit is
  // 1048576 bytes: at 1048575 a notice appears, and its Return merely closes it, so the name is
  // still refused.
  struct Case {
    const char* typed;
    uint64_t freeSpace;
    int answer;  // the key answering the question; 0 none asked
    bool accepted;
    const char* name;
  } cases[] = {
      {"My.Game", uint64_t(1) << 32, 0, true, "My"},
      {"", uint64_t(1) << 32, 0, false, ""},
      {".x", uint64_t(1) << 32, 0, false, ""},
      {"a/b", uint64_t(1) << 32, 0, false, ""},
      {"Old", uint64_t(1) << 32, kKeyEscape, false, ""},
      {"Old", uint64_t(1) << 32, kKeyReturn, true, "Old"},
      {"Roomy", 1048575, kKeyReturn, false, ""},
      {"Roomy", 1048576, 0, true, "Roomy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    SCOPED_TRACE(c.freeSpace);
    gSaveGameName.clear();
    // A refused name must leave this as it is. Its .gm1 ending also differs from the current
    // extension, so a value rebuilt by mistake would show.
    gSelectionState.lastSavedGameName = "before.gm1";
    gFreeSpace = c.freeSpace;
    shown.clear();
    // Queued before the call, because ConfirmSaveName does not return until its question is
    // answered.
    if (c.answer) answer(c.answer);
    EXPECT_EQ(ConfirmSaveName(c.typed), c.accepted);
    // An expected question that never came would leave its answering key in the queue.
    EXPECT_EQ(screen.Pending(), 0u);
    EXPECT_EQ(gSaveGameName, c.name);
    EXPECT_EQ(gSaveGameExtension, ".gm2");
    EXPECT_EQ(gSelectionState.lastSavedGameName, c.accepted ? std::string(c.name) + ".gm2" : "before.gm1");
    std::vector<std::string> asked;
    if (c.freeSpace < 1048576) {
      asked.push_back(GeneralTextOrEmpty(709));
    } else if (c.answer) {
      // The cases that have an answer and enough space all type Old, so the question can name it
      // outright.
      asked.push_back(FormatString(GetGeneralText(494), "Old"));
    }
    EXPECT_EQ(texts(), asked);
  }
}

TEST_F(SaveMode, TheFieldRefusesThreeCharactersAndKeepsItsCaretKeys) {
  // With no last name the field starts empty, so the text checked below comes from the typed keys
  // alone.
  gSelectionState.lastSavedGameName = "";
  TSingleSelectionWindow window(kSelectSaveGame);
  EXPECT_EQ(window.listRowCount, 16);
  EXPECT_EQ(window.GetFocus(), kSaveNameField);
  EXPECT_EQ(window.selectedRow, -1) << "an empty folder describes the running game";
  for (int id = 105; id <= 109; ++id) EXPECT_TRUE(window.FindWidget(id)->flags & kWidgetDisabled) << id;
  // After ab the three refused characters change nothing. Left puts the caret before b, so c gives
  // acb; Home and d give dacb; End and e give dacbe.
  typeText("ab");
  type('5', '%');
  type('\'', '\'');
  type('8', '*');
  type(kKeyLeft, 0);
  typeText("c");
  type(kKeyHome, 0);
  typeText("d");
  type(kKeyEnd, 0);
  typeText("e");
  // The list's keys belong to the window and leave the field alone.
  type(kKeyUp, 0);
  type(kKeyPageDown, 0);
  screen.Then([&] { EXPECT_EQ(fieldText(window), "dacbe"); });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_EQ(gSaveGameName, "");
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(SaveMode, BrowsingAndBackingOutLeavesTheRunningGameAsItWas) {
  // File browse0 is saved with k 1, browse1 with 2 and browse2 with 3, so list row r shows the
  // name Saved r+1 and the difficulty r+1.
  for (int k = 0; k < 3; ++k) saveVariant("browse" + std::to_string(k) + ".gm2", k + 1);
  selectPlayer(0);
  // Taken after the variants are saved and before the window opens, so that only what the window
  // does can make a difference.
  const std::vector<uint8_t> before = stream();
  gSelectionState.lastSavedGameName = "browse1.gm2";
  // No saved variant has difficulty 4, so each value seen below must come from the picked file.
  gSelectionState.selectedDifficulty = 4;
  {
    // The window lives only in this block: the checks after it need its destructor to have run.
    TSingleSelectionWindow window(kSelectSaveGame);
    ASSERT_EQ(window.filteredRows, 3);
    EXPECT_EQ(window.selectedRow, 1) << "the last name is selected";
    EXPECT_EQ(fieldText(window), "browse1");
    EXPECT_EQ(g().header.name, "Saved 2") << "the selected file describes itself";
    // Row 1 is selected at the start, so every click moves to another row, and the last one
    // returns to browse1, the name the typing below extends.
    for (int row : {0, 2, 1}) {
      // Rows are 25 pixels apart: row 2 has its centre at x 215 and y 122 + 50 + 12 = 184.
      auto [x, y] = rowCentre(row);
      screen.Click(x, y);
      // The row is captured by value because the callback runs inside DoModal, after this loop has
      // ended.
      screen.Then([&, row] {
        EXPECT_EQ(window.selectedRow, row);
        EXPECT_EQ(fieldText(window), "browse" + std::to_string(row));
        EXPECT_EQ(g().header.name, "Saved " + std::to_string(row + 1));
        EXPECT_EQ(gSelectionState.selectedDifficulty, (row + 1) % 5);
      });
    }
    // Typing drops the selection: the right side shows the running game.
    type('x', 'x');
    screen.Then([&] {
      EXPECT_EQ(window.selectedRow, -1);
      EXPECT_EQ(fieldText(window), "browse1x");
      EXPECT_EQ(g().header.name, "The running game");
      EXPECT_EQ(gTurn.currentPlayerIndex, 0);
    });
    // Picks a file once more, so that Escape comes while another game's parts are loaded and the
    // window has to put the running game back on closing.
    screen.Click(rowCentre(2).first, rowCentre(2).second);
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  }
  EXPECT_EQ(gScratchGame, nullptr);
  EXPECT_EQ(gSaveGameName, "");
  EXPECT_EQ(gTurn.currentPlayerIndex, 0);
  EXPECT_EQ(gTurn.currentPlayer, &g().players[0]);
  EXPECT_EQ(stream(), before) << "header, set-up, players, eliminated flags and current player as before";
  // Picking a row stores the name without its extension; a confirmed save stores it with the
  // extension.
  EXPECT_EQ(gSelectionState.lastSavedGameName, "browse2") << "the name picked last stays for the next window";
}

TEST_F(SaveMode, EnterOnAPickedGameAsksBeforeOverwritingIt) {
  saveVariant("keep.gm2", 1);
  // Matches no file, so nothing is selected at first and the name can only come from the click.
  gSelectionState.lastSavedGameName = "zzz";
  TSingleSelectionWindow window(kSelectSaveGame);
  EXPECT_EQ(window.selectedRow, -1);
  screen.Click(rowCentre(0).first, rowCentre(0).second);
  // Enter asks about overwriting, and Escape refuses, which leaves the window open with its
  // selection. The second Enter asks the same question again, and Return then ends the window,
  // hence two equal texts below.
  screen.Key(kKeyReturn, '\r');
  answer(kKeyEscape);
  screen.Key(kKeyReturn, '\r');
  answer(kKeyReturn);
  EXPECT_EQ(window.DoModal(), kSelectionStart);
  EXPECT_EQ(gSaveGameName, "keep");
  EXPECT_EQ(gSelectionState.lastSavedGameName, "keep.gm2");
  const std::string question = FormatString(GetGeneralText(494), "keep");
  EXPECT_EQ(texts(), (std::vector<std::string>{question, question}));
}

TEST_F(SaveMode, EachKindOfGameListsItsOwnSavedGames) {
  ASSERT_TRUE(g().SaveGame("plain.gm1", {.heroPlaced = true, .compress = true}));
  // Exact copies of one file, so the extension alone can decide which list each belongs to.
  for (const char* copy : {"chapter.cgm", "lesson.tgm", "pair.gm2"}) {
    fs::copy_file(games() / "plain.gm1", games() / copy);
  }
  struct Case {
    bool campaign;
    uint8_t tutorial;
    std::vector<std::string> listed;
  } cases[] = {
      {false, 0, {"pair.gm2", "plain.gm1"}},
      {true, 0, {"chapter.cgm"}},
      {false, 1, {"lesson.tgm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed.front());
    // The kind of the running game is set before the window is built, since the constructor
    // already fills the list.
    gIsCampaignGame = c.campaign;
    g().tutorial = c.tutorial;
    TSingleSelectionWindow window(kSelectSaveGame);
    std::vector<std::string> names;
    for (int row = 0; row < window.filteredRows; ++row) names.push_back(window.EntryOfRow(row)->fileName);
    // Sorted so that the check does not depend on the order the window lists its rows in.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.listed);
    EXPECT_EQ(gIsCampaignGame, c.campaign) << "reading the headers leaves the game's kind";
  }
  g().tutorial = 0;
}

// The field starts from the strip under it whenever it draws: a name typed
// after the old one is rubbed out shows alone.
TEST_F(SaveMode, ATypedNameReplacesTheOldOneOnTheStrip) {
  // This test saves no file of that name, yet the field still opens with it, less its extension.
  gSelectionState.lastSavedGameName = "NEWGAME.gm1";
  TSingleSelectionWindow window(kSelectSaveGame);
  ASSERT_EQ(fieldText(window), "NEWGAME");
  // One backspace for each of the seven letters of NEWGAME; 8 is the character code of backspace.
  for (int i = 0; i < 7; ++i) type(kKeyBackspace, 8);
  typeText("Ada");
  // Starts as a text that is not empty, so the test fails if the callback never runs.
  std::string compared = "(not compared)";
  screen.Then([&] {
    EXPECT_EQ(fieldText(window), "Ada");
    compared = screen.CompareWithGolden("save_name_typed.png", 39, 520, 363, 65);
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_EQ(compared, "");
}

// The count is the whole number after .gm: gm12 gives 12 with no upper limit, while a missing
// number, a letter in its place or another extension gives 0.
TEST(SavedGameNames, TheHumanPlayersFollowTheExtension) {
  const std::pair<const char*, int> cases[] = {
      {"NEWGAME.gm1", 1}, {"AUTOSAVE.gm2", 2}, {"eight.gm8", 8}, {"plain.gm", 0},
      {"odd.gmx", 0},     {"many.gm12", 12},   {"x.cgm", 0},     {"nothing", 0},
  };
  for (const auto& [name, humans] : cases) EXPECT_EQ(SavedGameHumanPlayers(name), humans) << name;
}

// Loading lists one player's saved games for a single player, and the
// games of several players for hot seat, each with its autosave.
TEST_F(SaveMode, EachLoadListShowsItsOwnKindOfSavedGame) {
  // A map of two colours, which a hot-seat game may load.
  for (int colour : {0, 1}) g().header.players[colour].canBeHuman = g().header.players[colour].canBeComputer = 1;
  ASSERT_TRUE(g().SaveGame("solo.gm1", {.heroPlaced = true, .compress = true}));
  // All copies share one header, so the digit decides: 1 goes to the single player's list, 2 and 4
  // to hot seat. The campaign file must appear in neither.
  for (const char* copy : {"AUTOSAVE.gm1", "AUTOSAVE.gm2", "pair.gm2", "four.gm4", "chapter.cgm"}) {
    fs::copy_file(games() / "solo.gm1", games() / copy);
  }
  struct Case {
    int mode;
    std::vector<std::string> listed;
  } cases[] = {
      {kMultiplayerSingle, {"AUTOSAVE.gm1", "solo.gm1"}},
      {kMultiplayerHotSeat, {"AUTOSAVE.gm2", "four.gm4", "pair.gm2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Set before the window is built, because the rows are read straight after construction,
    // without running it.
    gMultiplayerMode = c.mode;
    TSingleSelectionWindow window(kSelectLoadGame);
    std::vector<std::string> names;
    for (int row = 0; row < window.filteredRows; ++row) names.push_back(window.EntryOfRow(row)->fileName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.listed);
  }
  // The mode is global and would otherwise change the lists of later tests.
  gMultiplayerMode = kMultiplayerSingle;
}

}  // namespace
