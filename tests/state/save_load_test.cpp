// Saving and loading as files: the names and extensions, the folders, the
// remembered map file name, the reset, stored and compressed files, saves
// the file cannot hold (told to the player, the old file kept), and a save
// that dies half-written in a child process.
#include "game/net/net_globals.h"
#include "game/shell/format.h"
#include "game/state/game_end_state.h"
#include "game/state/saved_game.h"
#include "tests/state/turn_fixture.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace state_testing;
namespace fs = std::filesystem;

namespace {

class SaveLoadTest : public ScreenTurnWorld {
 protected:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    fs::create_directories(zanthe_getpreffile("data"));
    g().players[0].resources[kResourceGold] = 1234;
  }
  void TearDown() override {
    gNetPlayerCount = 0;
    gGameEnd.allyVictory = 0;
    ScreenTurnWorld::TearDown();
  }
  static fs::path games() { return zanthe_getpreffile("games"); }
  static fs::path data() { return zanthe_getpreffile("data"); }
  // The file names of a folder, "." names (temporary files) apart.
  static std::vector<std::string> listed(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name[0] != '.') names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  bool save(const char* name, bool append = false, bool compress = true, bool toData = false) {
    return g().SaveGame(name,
                        {.appendExtension = append, .heroPlaced = true, .compress = compress, .toDataFolder = toData});
  }
  bool load(const char* name) {
    std::string problem;
    const bool loaded = g().LoadGame(name, false, &problem);
    lastProblem = problem;
    return loaded;
  }
  std::string lastProblem;
};

TEST_F(SaveLoadTest, NamesTakeTheGamesExtension) {
  struct Case {
    const char* name;
    bool append;
    bool campaign;
    bool tutorial;
    const char* file;
  };
  const Case cases[] = {
      {"mygame.gm2", true, false, false, "mygame.gm2"}, {"mygame.gm2", true, true, false, "mygame.cgm"},
      {"mygame", true, false, true, "mygame.tgm"},      {"a.b.c", true, false, false, "a.gm2"},
      {"as.given", false, true, false, "as.given"},
  };
  gNetPlayerCount = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gIsCampaignGame = c.campaign;
    g().tutorial = c.tutorial ? 1 : 0;
    EXPECT_EQ(g().SavedGameFileName(c.name, c.append), c.file);
    EXPECT_TRUE(save(c.name, c.append));
    EXPECT_TRUE(fs::exists(games() / c.file));
  }
  gIsCampaignGame = false;
}

TEST_F(SaveLoadTest, TheAutosaveNameLeavesTheRememberedNameAndAnotherNameTakesIt) {
  std::strcpy(g().mapFileName, "before");
  const std::string autosave = GetGeneralText(77);
  ASSERT_FALSE(autosave.empty());
  EXPECT_TRUE(save(autosave.c_str(), true));
  EXPECT_STREQ(g().mapFileName, "before");
  EXPECT_TRUE(save("castle"));
  EXPECT_STREQ(g().mapFileName, "castle");
  EXPECT_TRUE(save("elsewhere", false, true, true));
  EXPECT_STREQ(g().mapFileName, "castle") << "the data folder's copies are no player's names";
}

TEST_F(SaveLoadTest, ReceivedGamesLoadFromTheDataFolder) {
  ASSERT_TRUE(save("rmtgame", false, true, true));
  ASSERT_TRUE(save("RMTcaps", false, true, true));
  ASSERT_TRUE(save("rmother"));
  EXPECT_TRUE(load("rmtgame")) << lastProblem;
  EXPECT_TRUE(load("RMTcaps")) << lastProblem;
  EXPECT_TRUE(load("rmother")) << "\"rm\" alone is a game of the player's";
  fs::rename(data() / "rmtgame", games() / "rmtgame");
  EXPECT_FALSE(load("rmtgame")) << "not looked for in games/";
}

TEST_F(SaveLoadTest, AStoredSaveLoadsLikeACompressedOne) {
  // Each file holds the game's stream as it stood when it was written.
  const auto streamNow = [this] {
    ByteWriter writer;
    EXPECT_EQ(g().WriteSavedGame(writer), 0);
    return writer.take();
  };
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(save("packed"));
  ASSERT_TRUE(gzipReadFile(games() / "packed", bytes, kMaxSavedGameBytes));
  EXPECT_EQ(bytes, streamNow());
  ASSERT_TRUE(save("stored", false, false));
  ASSERT_TRUE(gzipReadFile(games() / "stored", bytes, kMaxSavedGameBytes));
  EXPECT_EQ(bytes, streamNow());
  EXPECT_LT(fs::file_size(games() / "packed"), fs::file_size(games() / "stored"));
  EXPECT_GT(fs::file_size(games() / "stored"), bytes.size()) << "stored whole";
  g().players[0].resources[kResourceGold] = 1;
  ASSERT_TRUE(load("stored")) << lastProblem;
  EXPECT_EQ(g().players[0].resources[kResourceGold], 1234);
}

// A folder the player removed while the game ran is made again, for the
// player alone, by the next save into it.
TEST_F(SaveLoadTest, SavingIntoAMissingFolderMakesIt) {
  struct folderCase {
    const char* name;
    bool toData;
    fs::path (*folder)();
  };
  const folderCase cases[] = {
      {"the saved games", false, games},
      {"the network's working files", true, data},
  };
  for (const folderCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(c.folder());
    ASSERT_FALSE(fs::exists(c.folder()));
    EXPECT_TRUE(save("again", false, true, c.toData));
    ASSERT_TRUE(fs::is_directory(c.folder()));
    EXPECT_EQ(fs::status(c.folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(listed(c.folder()), std::vector<std::string>{"again"});
  }
  g().players[0].resources[kResourceGold] = 1;
  EXPECT_TRUE(load("again")) << lastProblem;
  EXPECT_EQ(g().players[0].resources[kResourceGold], 1234);
}

TEST_F(SaveLoadTest, ResetOnlyAnswersFalseWithAFreshState) {
  g().grailX = 5;
  g().grailY = 6;
  g().grailLevel = 0;
  g().day = 3;
  g().week = 2;
  g().month = 4;
  g().heroOwner[7] = 2;
  g().eliminated[3] = 1;
  gGameEnd.allyVictory = 1;
  EXPECT_FALSE(g().LoadGame("anything", true));
  EXPECT_EQ(g().day, 1);
  EXPECT_EQ(g().week, 1);
  EXPECT_EQ(g().month, 1);
  EXPECT_EQ(g().grailX, -1);
  EXPECT_EQ(g().grailY, -1);
  EXPECT_EQ(g().grailLevel, 255);
  EXPECT_EQ(g().grailRadius, 127);
  EXPECT_TRUE(std::all_of(std::begin(g().heroOwner), std::end(g().heroOwner), [](uint8_t o) { return o == 255; }));
  EXPECT_EQ(g().heroes[7].id, 7) << "every hero is set up afresh";
  EXPECT_EQ(g().eliminated[3], 0);
  EXPECT_EQ(gGameEnd.allyVictory, 0);
  EXPECT_STREQ(g().mapFileName, GetGeneralText(12));
}

TEST_F(SaveLoadTest, NamesThatAreNotPlainFileNamesAreRefused) {
  for (const char* name : {"../escape", "a/b", ".hidden", "", "tab\tname"}) {
    SCOPED_TRACE(name);
    answer();
    EXPECT_FALSE(save(name));
    EXPECT_FALSE(load(name));
  }
  const std::string tooLong(256, 'n');
  answer();
  EXPECT_FALSE(save(tooLong.c_str()));
  EXPECT_FALSE(load(tooLong.c_str()));
  EXPECT_EQ(shown.size(), 6u);
  EXPECT_TRUE(listed(games()).empty());
}

// Games the file cannot hold: the save fails with general text 10 and the
// old file stays as it was.
TEST_F(SaveLoadTest, AGameTheFileCannotHoldFailsTheSaveAndKeepsTheOldFile) {
  ASSERT_TRUE(save("keep"));
  std::vector<uint8_t> before;
  ASSERT_TRUE(readWholeFile(games() / "keep", before, 1 << 26));
  const std::vector<std::function<void(game&)>> breakers = {
      [](game& w) { w.signTexts.resize(1); w.signTexts[0].text.assign(32768, 's'); },
      [](game& w) { w.signTexts.resize(256); },
      [](game& w) { w.mines.resize(256); },
      [](game& w) { w.garrisons.resize(256); },
      [](game& w) { w.boats.resize(65); },
      [](game& w) { w.merchantStocks.resize(256); },
      [](game& w) { w.towns.resize(256); },
  };
  for (size_t i = 0; i < breakers.size(); ++i) {
    SCOPED_TRACE(i);
    g().signTexts.clear();
    g().mines.clear();
    g().garrisons.clear();
    g().boats.clear();
    g().merchantStocks.clear();
    g().towns.clear();
    breakers[i](g());
    answer();
    EXPECT_FALSE(save("keep"));
    std::vector<uint8_t> after;
    ASSERT_TRUE(readWholeFile(games() / "keep", after, 1 << 26));
    EXPECT_EQ(after, before);
  }
  ASSERT_EQ(shown.size(), breakers.size());
  const std::string expected = FormatString(GetGeneralText(10), "keep");
  for (const ShownRequester& each : shown) EXPECT_EQ(each.text, expected);
  EXPECT_EQ(listed(games()), (std::vector<std::string>{"keep"}));
}

// A save the system will not write (the disk full, the folder gone or not a
// folder) names the folder and the system's reason.
TEST_F(SaveLoadTest, ASaveTheSystemRefusesNamesTheFolderAndTheReason) {
  fs::remove_all(games());
  {
    std::ofstream notAFolder(games());
    notAFolder << "x";
  }
  answer();
  EXPECT_FALSE(save("alpha.gm1"));
  ASSERT_EQ(shown.size(), 1u);
  const std::string expected =
      FormatString(GetGeneralText(10), "alpha.gm1") + "\n\n" + games().string() + ": " + std::strerror(ENOTDIR);
  EXPECT_EQ(shown[0].text, expected);
  fs::remove(games());
}

// A save whose process dies after writing n bytes leaves the old save
// whole and loadable, and nothing that could be taken for a save.
TEST_F(SaveLoadTest, ASaveThatDiesHalfWrittenLeavesThePreviousSave) {
  ASSERT_TRUE(save("crash"));
  std::vector<uint8_t> before;
  ASSERT_TRUE(readWholeFile(games() / "crash", before, 1 << 26));
  g().players[0].resources[kResourceGold] = 99;
  ByteWriter writer;
  ASSERT_EQ(g().WriteSavedGame(writer), 0);
  const size_t whole = zlibCompress(writer.data(), 6).size();
  for (size_t n : {size_t{0}, size_t{1}, size_t{10}, whole / 3, whole / 2, whole - 1}) {
    SCOPED_TRACE(n);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetAtomicWriteCrashForTests(n, 42);
      g().SaveGame("crash", {.heroPlaced = true, .compress = true});
      _exit(0);  // not reached: the write ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    std::vector<uint8_t> after;
    ASSERT_TRUE(readWholeFile(games() / "crash", after, 1 << 26));
    EXPECT_EQ(after, before);
    EXPECT_EQ(listed(games()), (std::vector<std::string>{"crash"}));
    EXPECT_FALSE(load((".crash")));
  }
  ASSERT_TRUE(load("crash")) << lastProblem;
  EXPECT_EQ(g().players[0].resources[kResourceGold], 1234);
  g().players[0].resources[kResourceGold] = 99;
  ASSERT_TRUE(save("crash"));
  ASSERT_TRUE(load("crash")) << lastProblem;
  EXPECT_EQ(g().players[0].resources[kResourceGold], 99) << "a finished save replaces the old one";
}

}  // namespace
