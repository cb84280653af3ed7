// Files the selection window cannot use: a damaged saved game or map stays
// in the list under its own name, greyed, with why it cannot be used as its
// description, and nothing starts from it or from an empty list.
#include "game/menus/selection_window.h"
#include "game/net/net_globals.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/saved_game.h"
#include "game/state/scenario_map.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace state_testing;
namespace fs = std::filesystem;

namespace {

// Puts damaged saved games and maps on disk, opens the selection window over them and checks each
// row's name, reason and start button. Files have to be in place before the window is constructed,
// because its entries are counted straight after. UnusableFiles sets up a running game to make
// saves from, and UnusableMaps adds a private data folder in place of the kit's. Tests that need
// the player's input queue it on the screen first, and DoModal then plays it, so the lambdas fill
// local results that are checked after it returns.
void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string readBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

// A window without the start widget counts as not enabled, so only the check on a good file shows
// that the button is there.
bool startEnabled(TSingleSelectionWindow& window) {
  widget* start = window.FindWidget(kSelectionStart);
  return start && !(start->flags & kWidgetDisabled);
}

class UnusableFiles : public ScreenTurnWorld {
 protected:
  // The base class runs first because the lines after it write into the game it sets up. The
  // header gets a valid format id and a name, so that the game can be saved as an ordinary one.
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    onlyPlayers({0, 1});
    g().header.formatId = kScenarioFormatId;
    g().header.name = "The running game";
    g().setup.headerLoaded = 1;
    gIsCampaignGame = false;
    gMultiplayerMode = kMultiplayerSingle;
    // The choices an earlier test made in the window (its difficulty,
    // the list's order) would show in this one's pictures.
    gSelectionState.Reset();
  }
  static fs::path games() { return zanthe_getpreffile("games"); }

  // The running game saved as a stream with the version changed.
  std::string savedWithVersion(int32_t version) {
    // The stream is patched before compression, so the file unpacks cleanly and only its version
    // is wrong. The checks are EXPECT because gtest's ASSERT macros return without a value and
    // cannot be used in a function that returns a string.
    ByteWriter writer;
    EXPECT_EQ(g().WriteSavedGame(writer), 0);
    std::vector<uint8_t> bytes = writer.take();
    // The version takes bytes 8 to 11, lowest byte first: 18 is written as 12 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(version >> (8 * i));
    // The scratch file lies in the folder the window lists, so it must be gone before a window
    // opens or the entry count would be one too high.
    const fs::path scratch = games() / "scratch";
    EXPECT_TRUE(gzipWriteFile(scratch.string(), bytes, 6));
    std::string whole = readBytes(scratch);
    fs::remove(scratch);
    return whole;
  }
};

TEST_F(UnusableFiles, DamagedSavedGamesStayListedWithWhyTheyCannotBeLoaded) {
  // The good save is both the source of the truncated one and the row that must still be startable
  // among the damaged ones.
  ASSERT_TRUE(g().SaveGame("good.gm1", {.heroPlaced = true, .compress = true}));
  const std::string good = readBytes(games() / "good.gm1");
  struct Case {
    const char* file;
    std::string bytes;
    const char* why;  // a part of the description
  } cases[] = {
      {"cut.gm1", good.substr(0, good.size() / 2), "cut.gm1"},
      {"noise.gm1", "not a saved game at all", "noise.gm1"},
      {"empty.gm1", "", "empty.gm1"},
      {"newer.gm1", savedWithVersion(18), "unknown saved-game version"},
  };
  for (const Case& c : cases) writeBytes(games() / c.file, c.bytes);

  TSingleSelectionWindow window(kSelectLoadGame);
  // Four damaged files and good.gm1 make five: no damaged file is dropped from the list.
  EXPECT_EQ(window.entryCount, 5);
  EXPECT_EQ(window.noSavedGamesNotice, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Rows are looked up by file name, so the test does not depend on the list's order; -1 remains
    // when no row matches and stops the test below.
    int row = -1;
    for (int r = 0; r < window.filteredRows; ++r) {
      if (window.EntryOfRow(r)->fileName == c.file) row = r;
    }
    ASSERT_GE(row, 0) << "the damaged file is listed";
    const scenarioListEntry& entry = *window.EntryOfRow(row);
    // A format id other than the valid one is what marks the entry as unusable.
    EXPECT_NE(entry.header.formatId, kScenarioFormatId);
    EXPECT_EQ(window.GetEntryLabel(row), c.file);
    EXPECT_EQ(window.GetEntryMapName(row), c.file);
    EXPECT_NE(entry.header.description.find(c.why), std::string::npos) << entry.header.description;
    window.SelectEntry(row, false);
    EXPECT_FALSE(startEnabled(window));
    EXPECT_FALSE(window.StartGame()) << "nothing is loaded from it";
    // Selecting the row has passed its reason on to the game object's header, and the refused
    // start leaves it there.
    EXPECT_EQ(gGame->header.description, entry.header.description);
  }
  // Choosing the good save after the damaged ones shows that the disabled start button is enabled
  // again by a usable row.
  for (int r = 0; r < window.filteredRows; ++r) {
    if (window.EntryOfRow(r)->fileName != "good.gm1") continue;
    window.SelectEntry(r, false);
    EXPECT_TRUE(startEnabled(window));
  }
}

TEST_F(UnusableFiles, ALoneDamagedSavedGameIsListedInsteadOfTheNoGamesNotice) {
  writeBytes(games() / "lone.gm1", "damaged");
  TSingleSelectionWindow window(kSelectLoadGame);
  ASSERT_EQ(window.entryCount, 1);
  EXPECT_EQ(window.noSavedGamesNotice, 0);
  EXPECT_EQ(window.GetEntryLabel(0), "lone.gm1");
  EXPECT_FALSE(startEnabled(window));
  // Begin (Return) does nothing: the window stays with no requester up.
  bool stillTop = false;
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  screen.MoveTo(10, 10);
  // This has to be looked at while DoModal runs, after Return and before Escape closes the window.
  // A requester opened by Return would be on top instead.
  screen.Then([&] { stillTop = gWindowManager->GetTopWindow() == &window; });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_TRUE(stillTop);
}

// A maps folder of the installation with the given files.
class UnusableMaps : public UnusableFiles {
 protected:
  // The maps folder is created even for an empty list of files, so the empty case means a folder
  // with nothing in it. The files are written before the data folder is switched over.
  void useMaps(const std::vector<std::pair<std::string, std::string>>& files) {
    fs::create_directories(install_.file("maps"));
    for (const auto& [name, bytes] : files) writeBytes(install_.file("maps/" + name), bytes);
    useData(install_.path());
  }
  // The environment variable outlives the fixture but install_ does not, so the kit's folder is
  // put back for the tests that follow.
  void TearDown() override {
    useData(testing_support::datakitDir() + "/valdremoor");
    UnusableFiles::TearDown();
  }
  // The variable is set before the reset and the path setup, so that the paths are worked out
  // afresh with the new folder.
  static void useData(const std::string& folder) {
    setenv("VALDREMOOR_DATA", folder.c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("menus_tests");
  }
  // Reads from the kit's own folder, not the current data folder, so it gives the same bytes
  // before and after useMaps.
  static std::string kitMap(const char* name) {
    return readBytes(testing_support::datakitDir() + "/valdremoor/maps/" + name);
  }
  // The kit's first small map with the four bytes of its map size changed.
  static std::string withMapSize(int32_t size) {
    std::vector<uint8_t> bytes;
    const std::string path = testing_support::datakitDir() + "/valdremoor/maps/small00.qzm";
    EXPECT_TRUE(gzipReadFile(path, bytes, kMaxScenarioBytes, nullptr));
    // The size takes bytes 5 to 8 of the unpacked map, lowest byte first: 50 becomes 32 00 00 00
    // in hex. The rest stays as in the good map, so the size alone is the reason for refusal.
    for (int i = 0; i < 4; ++i) bytes[5 + i] = static_cast<uint8_t>(size >> (8 * i));
    testing_support::TempDir scratch;
    EXPECT_TRUE(gzipWriteFile(scratch.file("x"), bytes, 6));
    return readBytes(scratch.file("x"));
  }

 private:
  testing_support::TempDir install_;
};

TEST_F(UnusableMaps, ADamagedMapIsListedGreyedWithItsReason) {
  const std::string small = kitMap("small00.qzm");
  useMaps({{"small00.qzm", small},
           {"cut.qzm", small.substr(0, small.size() / 2)},
           {"odd.qzm", withMapSize(50)}});
  // Messages written to stderr while the window reads the damaged maps are captured and dropped,
  // to keep them out of the test's output.
  testing::internal::CaptureStderr();
  TSingleSelectionWindow window(kSelectNewGame);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(window.entryCount, 3);
  const struct {
    const char* file;
    const char* why;
  } cases[] = {{"cut.qzm", "cut.qzm"}, {"odd.qzm", "map size 50 is none of 36, 72, 108, 144"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    int row = -1;
    for (int r = 0; r < window.filteredRows; ++r) {
      if (window.EntryOfRow(r)->fileName == c.file) row = r;
    }
    ASSERT_GE(row, 0);
    EXPECT_EQ(window.GetEntryLabel(row), c.file);
    EXPECT_NE(window.EntryOfRow(row)->header.description.find(c.why), std::string::npos)
        << window.EntryOfRow(row)->header.description;
    window.SelectEntry(row, false);
    EXPECT_FALSE(startEnabled(window));
    EXPECT_FALSE(window.StartGame());
  }
}

TEST_F(UnusableMaps, BeginOnAnEmptyListStartsNothing) {
  useMaps({});
  // The header of a game played before is still in the game object.
  g().header.formatId = kScenarioFormatId;
  TSingleSelectionWindow window(kSelectNewGame);
  EXPECT_EQ(window.entryCount, 0);
  EXPECT_FALSE(startEnabled(window));
  // With no row to start from, the valid format id left in the game object must not be enough to
  // start a game.
  EXPECT_FALSE(window.StartGame());
}

// The list as the player clicks its rows: the damaged map's row greyed
// under the others, then chosen, with its name and reason on the right.
TEST_F(UnusableMaps, TheListShowsADamagedMapGreyed) {
  const std::string small = kitMap("small00.qzm");
  useMaps({{"small00.qzm", small}, {"odd.qzm", withMapSize(50)}});
  testing::internal::CaptureStderr();
  TSingleSelectionWindow window(kSelectNewGame);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(window.EntryOfRow(1)->fileName, "odd.qzm");  // sorted by name
  std::string golden, selected;
  screen.Key('s');
  screen.KeyUp('s');
  screen.Click(150, 135);
  screen.MoveTo(5, 5);
  screen.Then([&] { golden = screen.CompareWithGolden("damaged_map_in_list.png"); });
  screen.Then([] { testing_support::ScreenHarness::Advance(1000); });
  screen.Click(150, 160);
  screen.MoveTo(6, 6);
  // -2 is no row number, so a final 1 can only come from the lambda that ran after the second
  // click.
  int chosen = -2;
  screen.Then([&] { chosen = window.selectedRow; });
  screen.Then([&] { selected = screen.CompareWithGolden("damaged_map_selected.png"); });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_EQ(golden, "");
  EXPECT_EQ(selected, "");
  EXPECT_EQ(chosen, 1);
}

}  // namespace
