// Saving from the map through the selection window: the name's extension
// and message, campaign saves, names that save nothing, a failed save, a
// game saved from the system options and loaded again through the menus'
// selection window, a saved game deleted there, and an overwrite that dies
// half-written, which leaves the old saved game whole.
#include "game/adventure/adv_manager.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_choice.h"
#include "game/menus/save_mode.h"
#include "game/menus/selection_window.h"
#include "game/screens/system_options_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/scenario_map.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace adventure_testing;
namespace fs = std::filesystem;

namespace {

// The save from the map: the name typed into the selection window.
class SaveFromMap : public HeroWalkWorld {
 public:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    lastName_ = gSelectionState.lastSavedGameName;
    gSelectionState.lastSavedGameName.clear();
    SetFreeDiskSpaceSource([]() -> uint64_t { return uint64_t(1) << 32; });
  }
  void TearDown() override {
    SetFreeDiskSpaceSource(nullptr);
    gSelectionState.lastSavedGameName = lastName_;
    gSaveGameName.clear();
    HeroWalkWorld::TearDown();
  }
  static fs::path games() { return zanthe_getpreffile("games"); }
  static bool savedAs(const std::string& file) { return fs::exists(games() / file); }
  static std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(games())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  void tap(int key, int character = 0) {
    screen.Key(key, character);
    screen.KeyUp(key, character);
  }
  // Types the name into the field and presses Enter.
  void typeName(const std::string& name) {
    for (char c : name) tap(static_cast<unsigned char>(c), static_cast<unsigned char>(c));
    screen.Key(kKeyReturn, '\r');
  }
  // The system options' button, clicked.
  void clickSystemOption(int item) {
    TSystemOptionsWindow probe;
    widget* w = probe.FindWidget(item);
    screen.Click(probe.x + w->x + w->width / 2, probe.y + w->y + w->height / 2);
  }

 private:
  std::string lastName_;
};

TEST_F(SaveFromMap, TheNameTakesTheExtensionOfTheHumansAndTheMessageCutsIt) {
  makeHuman(1);
  typeName("journey.one");
  answer();
  EXPECT_TRUE(manager->SaveGameDialog(false));
  EXPECT_TRUE(savedAs("journey.gm2"));
  EXPECT_EQ(texts(), (std::vector<std::string>{"journey has been saved."}));
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_TRUE(manager->window->FindWidget(kAdvItemEndTurn)->flags & kWidgetMouseSensitive)
      << "the buttons take the mouse again";
}

TEST_F(SaveFromMap, ACampaignGameSavesAsACampaign) {
  gIsCampaignGame = true;
  typeName("chapter");
  answer();
  const bool saved = manager->SaveGameDialog(false);
  gIsCampaignGame = false;
  EXPECT_TRUE(saved);
  EXPECT_TRUE(savedAs("chapter.cgm"));
}

TEST_F(SaveFromMap, CancelledOrUnsafeNamesSaveNothing) {
  for (const char* name : {"", "../x", "a/b", ".."}) {
    // A refused name leaves the window open; the player backs out.
    typeName(name);
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    EXPECT_FALSE(manager->SaveGameDialog(false)) << name;
    EXPECT_EQ(screen.Pending(), 0u);
    // Each round starts from an empty field.
    gSelectionState.lastSavedGameName.clear();
  }
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(std::filesystem::exists(zanthe_getpreffile("x.gm1")));
  EXPECT_FALSE(savedAs("a.gm1"));
}

// A game of a scenario, as the menus list it.
class SaveRoundTrip : public SaveFromMap {
 public:
  void SetUp() override {
    SaveFromMap::SetUp();
    g().header.formatId = kScenarioFormatId;
    g().header.name = "Round trip";
    g().setup.headerLoaded = 1;
    std::strcpy(g().setup.scenarioFileName, "round.qzm");
  }
};

TEST_F(SaveRoundTrip, SavedFromTheOptionsAndLoadedFromTheMenus) {
  step(3);
  const auto place = at(*walker);
  ASSERT_NE(place, std::make_pair(10, 10)) << "the hero walked";
  g().players[0].resources[kResourceGold] = 4321;
  g().day = 3;

  clickSystemOption(kSystemSave);
  typeName("Test");
  answer();
  EXPECT_FALSE(manager->OpenSystemOptions());
  ASSERT_EQ(listed(), (std::vector<std::string>{"Test.gm1"}));
  clickSystemOption(kSystemMainMenu);
  answer();
  EXPECT_TRUE(manager->OpenSystemOptions());
  EXPECT_EQ(gPendingMenuChoice, kMenuMainMenu);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Test has been saved.", GeneralTextOrEmpty(579)}));
  manager->Close();

  // The game goes on elsewhere before the saved one is loaded.
  g().players[0].resources[kResourceGold] = 0;
  g().day = 6;
  walker->placement.x = 30;
  {
    TSingleSelectionWindow window(kSelectLoadGame);
    ASSERT_EQ(window.filteredRows, 1);
    EXPECT_EQ(window.EntryOfRow(window.selectedRow)->fileName, "Test.gm1");
    tap(kKeyReturn, '\r');
    EXPECT_NE(window.DoModal(), kRequesterAnswerCancel);
  }
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(at(g().heroes[0]), place);
  EXPECT_EQ(g().day, 3);
  EXPECT_EQ(g().players[0].resources[kResourceGold], 4321);

  // Delete in the load list removes the file once the player says OK.
  {
    TSingleSelectionWindow window(kSelectLoadGame);
    screen.Key(kKeyDelete, 127);
    answer();
    tap(kKeyEscape);
    EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  }
  EXPECT_TRUE(listed().empty());
}

// A save that cannot be written says so once and shows no "saved" message.
TEST_F(SaveRoundTrip, AFailedSaveTellsThePlayer) {
  fs::remove_all(games());
  std::ofstream(games().string()) << "a file where the folder should be";
  testing::internal::CaptureStderr();
  typeName("Lost");
  answer();
  EXPECT_FALSE(manager->SaveGameDialog(false));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(screen.Pending(), 0u);
  // The folder and the system's reason follow the name.
  EXPECT_EQ(texts(), (std::vector<std::string>{FormatString(GetGeneralText(10), "Lost.gm1") + "\n\n" +
                                                games().string() + ": " + std::strerror(ENOTDIR)}));
  fs::remove(games());
  fs::create_directories(games());
}

// A child process overwrites the saved game through the save window and
// dies in the middle of writing it.
TEST_F(SaveRoundTrip, AnOverwriteThatDiesHalfWrittenLeavesTheOldSavedGame) {
  g().players[0].resources[kResourceGold] = 1111;
  ASSERT_TRUE(g().SaveGame("Keep.gm1", {.heroPlaced = true, .compress = true}));
  std::vector<uint8_t> before;
  ASSERT_TRUE(readWholeFile((games() / "Keep.gm1").string(), before, 1 << 26));
  g().players[0].resources[kResourceGold] = 2222;
  typeName("Keep");
  answer();  // overwrite it
  fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetAtomicWriteCrashForTests(before.size() / 2, 42);
    manager->SaveGameDialog(false);
    _exit(0);  // not reached: the write ends the process
  }
  screen.ClearScript();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  std::vector<uint8_t> after;
  ASSERT_TRUE(readWholeFile((games() / "Keep.gm1").string(), after, 1 << 26));
  EXPECT_EQ(after, before);
  std::string problem;
  ASSERT_TRUE(g().LoadGame("Keep.gm1", false, &problem)) << problem;
  EXPECT_EQ(g().players[0].resources[kResourceGold], 1111);
}

}  // namespace
