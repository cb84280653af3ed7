// Loading from the map: the load window opens over the game in play and
// reads the chosen file first. A file that cannot be read is told, the
// window shows again without the load bar, and backing out leaves the
// player on the map with the game as it was; a game that was read closes
// the map and takes the game's place only then.
#include "game/adventure/adv_manager.h"
#include "game/menus/load_progress.h"
#include "game/menus/menu_choice.h"
#include "game/menus/menu_drivers.h"
#include "game/menus/save_mode.h"
#include "game/menus/selection_window.h"
#include "game/screens/system_options_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

class LoadOverMap : public HeroWalkWorld {
 public:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    lastName_ = gSelectionState.lastSavedGameName;
    g().header.formatId = kScenarioFormatId;
    g().header.name = "Load over the map";
    g().setup.headerLoaded = 1;
    std::strcpy(g().setup.scenarioFileName, "over.qzm");
    // One saved game that reads, one whose map has a cell of no terrain.
    g().players[0].resources[kResourceGold] = 1111;
    ASSERT_TRUE(g().SaveGame("Good.gm1", {.heroPlaced = true, .compress = true}));
    mapCell& cell = *g().map.CellAt(3, 4, 0);
    const int32_t terrain = cell.terrain;
    cell.terrain = 127;
    ASSERT_TRUE(g().SaveGame("Bad.gm1", {.heroPlaced = true, .compress = true}));
    cell.terrain = terrain;
    g().players[0].resources[kResourceGold] = 2222;
    gPendingMenuChoice = kMenuNone;
  }
  void TearDown() override {
    gSelectionState.lastSavedGameName = lastName_;
    gPendingMenuChoice = kMenuNone;
    HeroWalkWorld::TearDown();
  }
  void tap(int key, int character = 0) {
    screen.Key(key, character);
    screen.KeyUp(key, character);
  }
  // The system options' load, confirmed: the load window opens.
  void chooseLoad() {
    TSystemOptionsWindow probe;
    widget* w = probe.FindWidget(kSystemLoad);
    screen.Click(probe.x + w->x + w->width / 2, probe.y + w->y + w->height / 2);
    answer();
  }
  static std::vector<uint8_t> stream(game& world) {
    ByteWriter writer;
    EXPECT_EQ(world.WriteSavedGame(writer), 0);
    return writer.take();
  }

 private:
  std::string lastName_;
};

TEST_F(LoadOverMap, AFileThatCannotBeReadIsToldAndThePlayerStaysOnTheMap) {
  const std::vector<uint8_t> before = stream(g());
  const int current = gTurn.currentPlayerIndex;
  gSelectionState.lastSavedGameName = "Bad.gm1";
  uint64_t windowBefore = 0, windowAfter = 0;
  int stepsAfter = -1;
  chooseLoad();
  screen.MoveTo(1, 1);
  screen.Then([&] { windowBefore = screen.Checksum(0, 0, 800, 600); });
  tap(kKeyReturn, '\r');  // Begin
  answer();               // the reason
  screen.MoveTo(1, 1);
  screen.Then([&] {
    windowAfter = screen.Checksum(0, 0, 800, 600);
    stepsAfter = LoadProgressSteps();
  });
  tap(kKeyEscape);  // back to the map
  testing::internal::CaptureStderr();
  EXPECT_FALSE(manager->OpenSystemOptions());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(gPendingMenuChoice, kMenuNone);
  ASSERT_EQ(texts().size(), 2u);
  EXPECT_NE(texts()[1].find("Bad.gm1: map cell 3, 4, 0: terrain 127 outside 0-9"), std::string::npos) << texts()[1];
  EXPECT_NE(err.find("Bad.gm1"), std::string::npos);
  EXPECT_EQ(stepsAfter, 0);
  EXPECT_EQ(windowAfter, windowBefore) << "the load bar's picture is gone";
  EXPECT_EQ(gGame, &g());
  EXPECT_EQ(gTurn.currentPlayerIndex, current);
  EXPECT_TRUE(stream(g()) == before) << "the game in play is as it was";
  EXPECT_FALSE(TakeLoadedGame());
  EXPECT_TRUE(manager->window->FindWidget(kAdvItemEndTurn)->flags & kWidgetMouseSensitive);
}

TEST_F(LoadOverMap, AGameThatWasReadClosesTheMapAndThenTakesThePlace) {
  gSelectionState.lastSavedGameName = "Good.gm1";
  chooseLoad();
  tap(kKeyReturn, '\r');  // Begin
  EXPECT_TRUE(manager->OpenSystemOptions());
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(gPendingMenuChoice, kMenuStartLoadedGame);
  // The map still shows the game in play until it has closed.
  EXPECT_EQ(gGame, &g());
  EXPECT_EQ(g().players[0].resources[kResourceGold], 2222);
  manager->Close();
  ASSERT_TRUE(TakeLoadedGame());
  EXPECT_EQ(gGame, &g());
  EXPECT_EQ(g().players[0].resources[kResourceGold], 1111);
  EXPECT_EQ(gTurn.currentPlayer, &g().players[gTurn.currentPlayerIndex]);
  EXPECT_FALSE(TakeLoadedGame()) << "taken once";
  HideLoadProgress();
}

}  // namespace
