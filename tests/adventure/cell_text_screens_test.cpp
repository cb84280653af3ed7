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

// The mine is drawn at view column 6 from x 192 and row 6 from y 200: the
// pointer on any of its pixels names it, the pixel beyond any edge names
// the grass drawn there.
TEST_F(CellTextScreens, TheRollOverFollowsTheCellDrawnUnderThePointer) {
  manager->ShowCellRollOver(g().map.CellAt(8, 8, 0), 6, 6);
  const std::string mine = manager->window->rollOverBar->text;
  ASSERT_FALSE(mine.empty());
  const int left = 192, top = 200;
  struct pointCase {
    int x, y;
    bool onMine;
  };
  const pointCase cases[] = {
      {left + 16, top + 16, true}, {left + 16, top, true},      {left + 16, top + 31, true},
      {left, top + 16, true},      {left + 31, top + 16, true}, {left + 16, top - 1, false},
      {left + 16, top + 32, false}, {left - 1, top + 16, false}, {left + 32, top + 16, false},
  };
  for (const pointCase& c : cases) {
    manager->cursorOffsetX = manager->cursorOffsetY = -1;
    manager->ShowCellRollOver(g().map.CellAt(2, 2, 0), 0, 0);
    manager->HandleMouseMove(c.x, c.y);
    EXPECT_EQ(manager->window->rollOverBar->text == mine, c.onMine) << c.x << ", " << c.y;
  }
}

// The pointer that leaves the map for a widget, whose help the line then
// shows, and comes back to the same cell finds the cell named again.
TEST_F(CellTextScreens, TheRollOverNamesTheCellAgainAfterThePointerLeftTheMap) {
  manager->cursorOffsetX = manager->cursorOffsetY = -1;
  manager->HandleMouseMove(192 + 16, 200 + 16);
  const std::string mine = manager->window->rollOverBar->text;
  ASSERT_FALSE(mine.empty());
  manager->HandleMouseMove(695, 212);  // the kingdom overview button
  ASSERT_NE(manager->window->rollOverBar->text, mine);
  manager->HandleMouseMove(192 + 16, 200 + 16);
  EXPECT_EQ(manager->window->rollOverBar->text, mine);
}

// From the mine onto a cell the player has not seen, the line names
// nothing any more, and the bar shows empty.
TEST_F(CellTextScreens, TheRollOverLetsGoOfTheObjectOnAnUnseenCell) {
  *GetShroudCell(10, 8, 0) = 0;  // view column 8, row 6
  const uint64_t empty = screen.Checksum(8, 556, 592, 18);
  manager->cursorOffsetX = manager->cursorOffsetY = -1;
  manager->HandleMouseMove(192 + 16, 200 + 16);
  ASSERT_FALSE(manager->window->rollOverBar->text.empty());
  ASSERT_NE(screen.Checksum(8, 556, 592, 18), empty);
  manager->HandleMouseMove(256 + 16, 200 + 16);
  EXPECT_EQ(manager->window->rollOverBar->text, "");
  EXPECT_EQ(screen.Checksum(8, 556, 592, 18), empty);
}

TEST_F(CellTextScreens, TheRightClickPopUpDescribesTheCell) {
  std::string compared = "(no pop-up)";
  screen.Then([&] { compared = screen.CompareWithGolden("cell_popup.png"); });
  screen.RightUp(400, 300);
  manager->ShowCellInfo(6, 6, 0);
  EXPECT_EQ(compared, "");
}

}  // namespace
