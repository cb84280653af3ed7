// Pictures of the cell texts on the adventure screen: the roll-over line
// naming a guarded mine of the player's own, and the right-click pop-up of
// the same mine.
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/state/game.h"
#include "tests/adventure/map_view_fixture.h"

#include <gtest/gtest.h>

using namespace adventure_testing;

namespace {

class CellTextScreens : public MapViewWorld {
 public:
  void SetUp() override {
    MapViewWorld::SetUp();
    manager->window = new TAdventureMapWindow;
    for (int t = 0; t < 10; ++t) manager->terrainSprites[t] = kit("grastl.def");
    manager->radarSprite = kit("radar.def");
    seeAll();
    g().mines.resize(1);
    mine& guarded = g().mines[0];
    guarded.owner = 0;
    guarded.resource = 2;
    guarded.guard = 113;
    guarded.guardCount = 25;
    addObject(8, 8, 1, 1, 1, kit("ava0020.def"), kObjectMine, false, 0);
    manager->viewPos = mapPoint::Pack(2, 2, 0);
    manager->RedrawAdventureScreen(false);
  }
};

TEST_F(CellTextScreens, TheRollOverLineNamesTheCellUnderThePointer) {
  manager->ShowCellRollOver(g().map.CellAt(8, 8, 0), 6, 6);
  EXPECT_EQ(screen.CompareWithGolden("cell_rollover.png"), "");
}

TEST_F(CellTextScreens, TheRightClickPopUpDescribesTheCell) {
  std::string compared = "(no pop-up)";
  screen.Then([&] { compared = screen.CompareWithGolden("cell_popup.png"); });
  screen.RightUp(400, 300);
  manager->ShowCellInfo(6, 6, 0);
  EXPECT_EQ(compared, "");
}

}  // namespace
