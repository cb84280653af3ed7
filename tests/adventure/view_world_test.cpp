// The view world: the modes of the spells and their levels, the zooms'
// pixel tables, the view's place on small and large levels, by the radar
// and across zooms, the window's radar press, and what its picture shows
// of explored and unexplored cells in each mode.
#include "game/adventure/view_world.h"
#include "game/resources/bitmap16.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/map_view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace adventure_testing;

namespace {

constexpr int kRadarX = 630, kRadarY = 26;

class ViewWorld : public MapViewWorld {
 public:
  void SetUp() override {
    MapViewWorld::SetUp();
    gViewWorld.scratch = new Bitmap16Bit(64, 64);
  }
  void TearDown() override {
    delete gViewWorld.scratch;
    gViewWorld.scratch = nullptr;
    gViewWorld.symbols = nullptr;
    SetViewWorldModes(0, 0);
    SetViewWorldZoom(kViewWorldZoom11);
    gViewWorldOpen = false;
    manager->radarZoom = 0;
    MapViewWorld::TearDown();
  }
  void level(int size) {
    ASSERT_TRUE(g().map.Allocate(size, false));
    gMapWidth = gMapHeight = size;
    seeAll();
  }
  static mapPoint at(int x, int y) { return mapPoint::Pack(x, y, 0); }
};

struct modes {
  int resources, mines, terrain, artifacts, heroes, towns;
  bool operator==(const modes&) const = default;
};
modes currentModes() {
  return {gViewWorld.showResourceSymbols, gViewWorld.showMineSymbols, gViewWorld.revealTerrain,
          gViewWorld.showArtifactSymbols, gViewWorld.showHeroSymbols, gViewWorld.showTownSymbols};
}

TEST(ViewWorldModes, EachSpellAndLevelSetsItsFlags) {
  struct Case {
    int spell, level;
    modes set;
  } cases[] = {
      {0, 0, {0, 0, 0, 0, 0, 0}}, {3, 0, {1, 0, 0, 0, 0, 0}}, {3, 1, {1, 0, 0, 0, 0, 0}},
      {3, 2, {1, 1, 0, 0, 0, 0}}, {3, 3, {1, 1, 1, 0, 0, 0}}, {5, 0, {0, 0, 0, 1, 0, 0}},
      {5, 1, {0, 0, 0, 1, 0, 0}}, {5, 2, {0, 0, 0, 1, 1, 0}}, {5, 3, {0, 0, 0, 1, 1, 1}},
      {4, 3, {0, 0, 0, 0, 0, 0}}, {2, 2, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Every opening starts from clear flags.
    SetViewWorldModes(3, 3);
    SetViewWorldModes(5, 3);
    SetViewWorldModes(c.spell, c.level);
    EXPECT_EQ(currentModes(), c.set) << "spell " << c.spell << " level " << c.level;
  }
  SetViewWorldModes(0, 0);
}

TEST_F(ViewWorld, EachZoomSamplesItsSourcePixels) {
  level(144);
  TViewWorldWindow window(*manager);
  struct Case {
    int zoom;
    std::vector<int> pixels;
  } cases[] = {
      {kViewWorldZoom7, {0, 4, 8, 12, 16, 20, 25}},
      {kViewWorldZoom11, {0, 2, 5, 8, 10, 13, 16, 18, 21, 24, 27}},
      {kViewWorldZoom16, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}},
  };
  for (const Case& c : cases) {
    SetViewWorldZoom(c.zoom);
    window.SetCentre(at(70, 70), false);
    EXPECT_EQ(std::vector<int>(gViewWorld.pixelMap, gViewWorld.pixelMap + gViewWorld.tileSize), c.pixels) << c.zoom;
  }
}

TEST_F(ViewWorld, ASmallLevelIsCentredWholeAndScrollsOnlyWhereItDoesNotFit) {
  level(36);
  TViewWorldWindow window(*manager);
  struct Case {
    int zoom;
    int columns, rows, originX, originY;
  } cases[] = {
      {kViewWorldZoom7, 36, 36, 178, 146},
      {kViewWorldZoom11, 36, 36, 106, 74},
      {kViewWorldZoom16, 36, 34, 16, 0},
  };
  for (const Case& c : cases) {
    SetViewWorldZoom(c.zoom);
    window.SetCentre(at(30, 30), false);
    EXPECT_EQ(window.Columns(), c.columns) << c.zoom;
    EXPECT_EQ(window.Rows(), c.rows) << c.zoom;
    EXPECT_EQ(gViewWorld.originX, c.originX) << c.zoom;
    EXPECT_EQ(gViewWorld.originY, c.originY) << c.zoom;
  }
  // At zoom 16 the radar scrolls down to the last two rows.
  window.CentreOnRadarPoint(kRadarX + 143, kRadarY + 143, 4.0f);
  EXPECT_EQ(window.TopLeft().x(), 0);
  EXPECT_EQ(window.TopLeft().y(), 2);
}

TEST_F(ViewWorld, ARadarPressMovesTheViewOnlyWhenTheLevelDoesNotFit) {
  level(36);
  struct Case {
    int zoom;
    int topY;
  } cases[] = {{kViewWorldZoom7, 0}, {kViewWorldZoom16, 2}};
  for (const Case& c : cases) {
    SetViewWorldZoom(c.zoom);
    TViewWorldWindow window(*manager);
    window.SetCentre(at(0, 0), false);
    screen.Click(kRadarX + 140, kRadarY + 140);
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    EXPECT_EQ(window.RunModal(false), kViewWorldOk);
    EXPECT_EQ(window.TopLeft().x(), 0) << c.zoom;
    EXPECT_EQ(window.TopLeft().y(), c.topY) << c.zoom;
  }
}

TEST_F(ViewWorld, ALargeLevelAtZoom16ShowsItsCornerFromTheRadarsCorner) {
  level(144);
  SetViewWorldZoom(kViewWorldZoom16);
  TViewWorldWindow window(*manager);
  window.SetCentre(at(70, 70), false);
  EXPECT_EQ(window.Columns(), 38);
  EXPECT_EQ(window.Rows(), 34);
  window.CentreOnRadarPoint(kRadarX + 143, kRadarY + 143, 1.0f);
  EXPECT_EQ(window.TopLeft().x(), 144 - 38);
  EXPECT_EQ(window.TopLeft().y(), 144 - 34);
}

TEST_F(ViewWorld, PointsPastTheRadarKeepTheNearestEdge) {
  level(144);
  SetViewWorldZoom(kViewWorldZoom16);
  TViewWorldWindow window(*manager);
  window.SetCentre(at(70, 70), false);
  struct Case {
    int x, y;
    int left, top;
  } cases[] = {
      {0, 0, 0, 0},
      {2000, 2000, 106, 110},
      {2000, kRadarY + 72, 106, 72 - 17},
      {kRadarX + 72, -5, 72 - 19, 0},
  };
  for (const Case& c : cases) {
    window.CentreOnRadarPoint(c.x, c.y, 1.0f);
    EXPECT_EQ(window.TopLeft().x(), c.left) << c.x << "," << c.y;
    EXPECT_EQ(window.TopLeft().y(), c.top) << c.x << "," << c.y;
  }
}

TEST_F(ViewWorld, ChangingTheZoomKeepsTheCentreCell) {
  level(144);
  SetViewWorldZoom(kViewWorldZoom11);
  TViewWorldWindow window(*manager);
  window.SetCentre(at(70, 70), false);
  EXPECT_EQ(window.TopLeft().x(), 70 - 27);
  EXPECT_EQ(window.TopLeft().y(), 70 - 24);
  uiEvent click;
  click.type = kEventCommand;
  click.subtype = kCommandClicked;
  click.itemId = kViewWorldZoom16;
  EXPECT_EQ(window.HandleMessage(&click), kEventTaken);
  EXPECT_EQ(gViewWorld.tileSize, 16);
  EXPECT_EQ(window.TopLeft().x(), 70 - 19);
  EXPECT_EQ(window.TopLeft().y(), 70 - 17);
  click.itemId = kViewWorldZoom7;
  window.HandleMessage(&click);
  EXPECT_EQ(window.TopLeft().x(), 70 - 43);
  EXPECT_EQ(window.TopLeft().y(), 70 - 38);
}

// A level shown whole at the middle zoom: the nearest zoom comes to the
// cell the view was opened on (the hero's), not to the level's middle.
TEST_F(ViewWorld, TheNearestZoomOfAWholeLevelComesToTheCellItWasOpenedOn) {
  level(36);
  SetViewWorldZoom(kViewWorldZoom11);
  TViewWorldWindow window(*manager);
  window.SetCentre(at(30, 28), false);
  EXPECT_EQ(window.TopLeft().x(), 0) << "the whole level";
  uiEvent click;
  click.type = kEventCommand;
  click.subtype = kCommandClicked;
  click.itemId = kViewWorldZoom16;
  window.HandleMessage(&click);
  EXPECT_EQ(window.TopLeft().x(), 0) << "36 columns fit at the nearest zoom";
  EXPECT_EQ(window.TopLeft().y(), 36 - 34) << "the rows that show hold the cell, at the level's foot";
}

// The puzzle map, opened with its button at the nearest zoom away from the
// level's corner, comes back to the view it left.
TEST_F(ViewWorld, ThePuzzleMapReturnsToTheSamePlaceAndZoom) {
  level(144);
  gViewWorldOpen = true;
  SetViewWorldZoom(kViewWorldZoom16);
  TViewWorldWindow window(*manager);
  window.SetCentre(at(70, 60), false);
  const mapPoint before = window.TopLeft();
  bool puzzleShown = false;
  screen.Click(612 + 33, 538 + 16);  // the puzzle button
  screen.Then([&] { puzzleShown = gWindowManager->topWindow != &window; });
  screen.Key(kKeyReturn);  // closes the puzzle map
  screen.KeyUp(kKeyReturn);
  mapPoint during;
  int tile = 0;
  screen.Then([&] {
    during = window.TopLeft();
    tile = gViewWorld.tileSize;
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(window.RunModal(false), kViewWorldOk);
  EXPECT_TRUE(puzzleShown);
  EXPECT_EQ(during.x(), before.x());
  EXPECT_EQ(during.y(), before.y());
  EXPECT_EQ(tile, 16);
  EXPECT_EQ(window.Columns(), 38);
  EXPECT_EQ(window.Rows(), 34);
}

// --- The picture ---

constexpr uint16_t kGround = 0x0421, kScenery = 0x7C00, kMineColour = 0x03E0, kHeroColour = 0x001F;

class ViewWorldPicture : public ViewWorld {
 public:
  void SetUp() override {
    ViewWorld::SetUp();
    level(36);
    std::vector<uint16_t> colours;
    for (int f = 0; f < 171; ++f) colours.push_back(static_cast<uint16_t>(0x8000 + f));
    gViewWorld.symbols = solidFrames(colours);
    g().mines.resize(1);
    g().mines[0].owner = 3;
    // A mine of kind 2 at (10, 10), scenery at (20, 10), a hero at (10, 20),
    // a town of player 2 at (20, 20); (15, 15) and everything left of
    // column 5 stay explored.
    addObject(10, 10, 1, 1, 1, solid(kMineColour), kObjectMine, false, 0);
    g().map.CellAt(10, 10, 0)->subtype = 2;
    addObject(20, 10, 1, 1, 1, solid(kScenery), 130);
    standHero(3, 10, 20, solid(kHeroColour, 96, 64, 8));
    manager->heroFlagSprites[0] = solid(kHeroColour, 96, 64, 8);
    g().towns.resize(std::max<size_t>(g().towns.size(), 1));
    g().towns[0].owner = 2;
    addObject(20, 20, 1, 1, 1, solid(0x5555), kObjectTown, false, 0);
    seeAll(false);
    for (int y = 0; y < 36; ++y) {
      for (int x = 0; x < 5; ++x) *GetShroudCell(x, y, 0) = 1;
    }
    *GetShroudCell(20, 20, 0) = 1;
  }
  void draw(int spell, int level) {
    SetViewWorldModes(spell, level);
    SetViewWorldZoom(kViewWorldZoom7);
    TViewWorldWindow window(*manager);
    window.SetCentre(at(18, 18), false);
    window.DrawMap();
  }
  // The pixel at the centre of a cell's tile (zoom 7 on a 36 level).
  uint16_t cell(int x, int y) { return screen.BackPixel(178 + x * 7 + 3, 146 + 8 + y * 7 + 3); }
  // The symbol frame a cell shows: the frame's colour - 0x8000, -1 none.
  int symbol(int x, int y) {
    const uint16_t pixel = cell(x, y);
    return pixel >= 0x8000 && pixel < 0x8000 + 171 ? pixel - 0x8000 : -1;
  }
};

TEST_F(ViewWorldPicture, PlainModeLeavesUnexploredCellsBlack) {
  draw(0, 0);
  EXPECT_EQ(cell(2, 2), kGround);
  EXPECT_EQ(cell(30, 30), 0);
  EXPECT_EQ(symbol(10, 10), -1);
  EXPECT_EQ(cell(10, 10), 0);
  EXPECT_EQ(cell(20, 10), 0);
  EXPECT_EQ(cell(10, 20), 0);
  // Left and above the 252-pixel picture the map area is black.
  EXPECT_EQ(screen.BackPixel(100, 100), 0);
}

TEST_F(ViewWorldPicture, EarthLevel2ShowsAnUnexploredMineInItsOwnersSetOverBlack) {
  draw(3, 2);
  EXPECT_EQ(symbol(10, 10), 19 * 3 + 5 + 2);
  // The symbol is centred on the cell: at zoom 7 it reaches 12 pixels up
  // and left of the tile, and the ground around it stays black.
  EXPECT_EQ(screen.BackPixel(178 + 10 * 7 - 12, 146 + 8 + 10 * 7 - 12), 0x8000 + 19 * 3 + 7);
  EXPECT_EQ(cell(30, 30), 0);
  EXPECT_EQ(cell(20, 10), 0);
}

TEST_F(ViewWorldPicture, AnOwnerOutsideThePlayersIsNeutralAndAnUnknownKindHasNoSymbol) {
  g().mines[0].owner = 12;
  draw(3, 2);
  EXPECT_EQ(symbol(10, 10), 152 + 5 + 2);
  g().map.CellAt(10, 10, 0)->subtype = 9;
  draw(3, 2);
  EXPECT_EQ(symbol(10, 10), -1);
}

TEST_F(ViewWorldPicture, EarthLevel3AddsTerrainAndSceneryNeverHeroes) {
  draw(3, 3);
  EXPECT_EQ(cell(30, 30), kGround);
  EXPECT_EQ(cell(20, 10), kScenery);
  EXPECT_EQ(cell(10, 21), kGround);
  EXPECT_EQ(symbol(10, 10), 19 * 3 + 7);
}

TEST_F(ViewWorldPicture, AnExploredTownOfPlayer2UsesFrame38) {
  draw(0, 0);
  EXPECT_EQ(symbol(20, 20), 38);
}

TEST_F(ViewWorldPicture, AirLevel2ShowsHeroSymbolsEverywhere) {
  draw(5, 1);
  EXPECT_EQ(symbol(10, 20), -1);
  draw(5, 2);
  EXPECT_EQ(symbol(10, 20), 1);
}

// What one picture scaled is kept for the next of the same zoom only: the
// picture drawn again after another zoom is the one a fresh window draws.
TEST_F(ViewWorldPicture, APictureDrawnAgainAfterAnotherZoomIsTheSame) {
  SetViewWorldModes(3, 3);
  TViewWorldWindow window(*manager);
  auto picture = [&](int zoom) {
    SetViewWorldZoom(zoom);
    window.SetCentre(at(18, 18), false);
    window.DrawMap();
    return screen.Checksum(8, 8, 592, 544);
  };
  const uint64_t first = picture(kViewWorldZoom7);
  const uint64_t nearer = picture(kViewWorldZoom16);
  EXPECT_NE(nearer, first);
  EXPECT_EQ(picture(kViewWorldZoom7), first);
  ForgetViewWorldPictures();
  EXPECT_EQ(picture(kViewWorldZoom7), first);
}

// Sprites without the frame or group asked draw nothing: a symbol set that
// is not there, a hero whose facing's group its sprites lack.
TEST_F(ViewWorldPicture, SpritesWithoutTheFrameOrGroupAskedDrawNothing) {
  gViewWorld.symbols = solidFrames(std::vector<uint16_t>(19, 0x8000));
  draw(3, 2);
  EXPECT_EQ(cell(10, 10), 0) << "player 3's mine symbol";
  gViewWorld.symbols = nullptr;
  for (int y = 19; y <= 21; ++y) {
    for (int x = 9; x <= 11; ++x) *GetShroudCell(x, y, 0) = 1;
  }
  draw(0, 0);
  EXPECT_EQ(cell(10, 20), kHeroColour) << "every group there";
  manager->heroSprites[0] = solid(kHeroColour, 96, 64, 1);
  manager->heroFlagSprites[0] = solid(kHeroColour, 96, 64, 1);
  draw(0, 0);
  EXPECT_EQ(cell(10, 20), kGround) << "facing 2's group missing";
}

// The window as a player sees it after casting the earth spell at its
// highest level, with the kit's ground, symbols and panel: the level's
// left third explored, a mine of player 3 and one without owner.
TEST_F(ViewWorld, TheWindowAsItLooks) {
  level(36);
  static const char* const tiles[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                      "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
  for (int t = 0; t < 10; ++t) manager->terrainSprites[t] = kit(tiles[t]);
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 36; ++x) g().map.CellAt(x, y, 0)->terrain = (x / 9 + y / 12) % 9;
  }
  seeAll(false);
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 12; ++x) *GetShroudCell(x, y, 0) = 1;
  }
  g().mines.resize(2);
  g().mines[0].owner = 3;
  g().mines[1].owner = -1;
  addObject(20, 10, 1, 1, 1, solid(0), kObjectMine, false, 0);
  g().map.CellAt(20, 10, 0)->subtype = 6;
  addObject(25, 25, 1, 1, 1, solid(0), kObjectMine, false, 1);
  g().map.CellAt(25, 25, 0)->subtype = 2;
  gViewWorld.symbols = kit("VWsymbol.def");
  SetViewWorldModes(3, 3);
  SetViewWorldZoom(kViewWorldZoom7);
  TViewWorldWindow window(*manager);
  window.SetCentre(at(18, 18), false);
  window.DrawMap();
  window.Redraw(false);
  EXPECT_EQ(screen.CompareWithGolden("view_world.png"), "");
}

}  // namespace
