// The radar: the scale of each map size, the colours of owned objects and
// of a town's cells, the view frame cut at the radar's edge, and pictures
// of a 36 and a 108 map against goldens.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_view.h"
#include "game/resources/resource_manager.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "tests/adventure/map_view_fixture.h"

#include <gtest/gtest.h>

using namespace adventure_testing;

namespace {

// Draws the radar into the back buffer and reads single pixels back, counted from the radar's
// corner at (630, 26). Most tests lay a checkerboard of two known colours, so a pixel tells
// whether the ground, an object or the view frame was drawn there. The order matters: makeChecked
// allocates the map and reveals every cell, so objects and hidden cells come after it, and draw
// comes last. On a 36 map a cell is 4 pixels wide, which is why cell numbers are multiplied by 4.
// The last two tests compare the whole 144 by 144 area with goldens instead.
constexpr int kRadarX = 630, kRadarY = 26;
constexpr uint16_t kRadarA = 0x1234, kRadarB = 0x4321, kBlocked = 0x0F0F;

class Radar : public MapViewWorld {
 public:
  // Terrain 0 and 1 in a checkerboard; their radar colours (palette entry
  // 8) are A and B, their blocked colour (entry 9) the same.
  void makeChecked(int size) {
    ASSERT_TRUE(g().map.Allocate(size, false));
    gMapWidth = gMapHeight = size;
    for (int t = 0; t < 2; ++t) {
      // Seven zeros pad the list, so the radar colour is its eighth value and the blocked colour
      // its ninth.
      manager->terrainSprites[t] =
          solidFrames({0, 0, 0, 0, 0, 0, 0, t ? kRadarB : kRadarA, kBlocked});
    }
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) g().map.CellAt(x, y, 0)->terrain = (x + y) % 2;
    }
    seeAll();
  }
  uint16_t radar(int x, int y) { return screen.BackPixel(kRadarX + x, kRadarY + y); }
  // Repeats the terrain formula of makeChecked, so the two must change together.
  uint16_t cellColour(int x, int y) { return (x + y) % 2 ? kRadarB : kRadarA; }
  void draw(mapPoint view = mapPoint::Pack(0, 0, 0)) { manager->DrawRadar(view, false, false, false, false); }
};

TEST_F(Radar, OnA108MapThreeCellsTakeFourPixelsBothWays) {
  makeChecked(108);
  draw();
  // Columns: cell 0 two pixels wide, cells 1 and 2 one each.
  const int columnCells[] = {0, 0, 1, 2, 3, 3, 4, 5};
  // Pixel column px shows cell px * 3 / 4, rounded down: column 1 gives cell 0, column 5 gives 3,
  // column 7 gives 5.
  for (int px = 0; px < 8; ++px) EXPECT_EQ(radar(px, 0), cellColour(columnCells[px], 0)) << "pixel column " << px;
  // Rows: cells 0 and 1 one pixel tall, cell 2 two.
  const int rowCells[] = {0, 1, 2, 2, 3, 4, 5, 5};
  // Rows round differently, as (py * 3 + 2) / 4: row 1 gives cell 1 and row 3 gives cell 2.
  for (int py = 0; py < 8; ++py) EXPECT_EQ(radar(0, py), cellColour(0, rowCells[py])) << "pixel row " << py;
  // Pixel 143 closes the 36th group of four, so both ways it shows cell 35 * 3 + 2 = 107, the
  // map's last.
  EXPECT_EQ(radar(143, 143), cellColour(107, 107));
}

TEST_F(Radar, EachMapSizeHasItsScaleAndUnseenCellsAreBlack) {
  struct Case {
    int size;
    int pixels;
  } cases[] = {{36, 4}, {72, 2}, {144, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    makeChecked(c.size);
    *GetShroudCell(1, 0, 0) = 0;
    draw();
    EXPECT_EQ(radar(0, 0), kRadarA);
    // The last pixel of cell (0, 0) on both axes; one pixel further on either axis is the next
    // cell, as the two checks below show.
    EXPECT_EQ(radar(c.pixels - 1, c.pixels - 1), kRadarA);
    EXPECT_EQ(radar(c.pixels, 0), 0) << "cell (1, 0) is not seen";
    EXPECT_EQ(radar(0, c.pixels), kRadarB);
  }
}

TEST_F(Radar, OwnedObjectsShowTheirOwnersColourAndNeutralOnesTheNeutralColour) {
  makeChecked(36);
  g().mines.resize(2);
  g().mines[0].owner = -1;
  g().mines[1].owner = 2;
  addObject(5, 5, 1, 1, 1, solid(0), kObjectMine, false, 0);
  addObject(7, 5, 1, 1, 1, solid(0), kObjectMine, false, 1);
  draw();
  EXPECT_EQ(radar(5 * 4, 5 * 4), ResourceManager::GamePaletteColour(63));
  // Player colours start at palette entry 64, so owner 2 has entry 66; entry 63 is the neutral
  // colour.
  EXPECT_EQ(radar(7 * 4, 5 * 4), ResourceManager::GamePaletteColour(64 + 2));
  // A mine record of an owner no player has is neutral too.
  g().mines[1].owner = 12;
  // Owner 12 would reach entry 76 by the same sum, so the range must be checked before the palette
  // is read.
  draw();
  EXPECT_EQ(radar(7 * 4, 5 * 4), ResourceManager::GamePaletteColour(63));
}

TEST_F(Radar, ATownsStandableCellsOtherThanItsEntranceKeepTheGroundsColour) {
  makeChecked(36);
  town& place = addTown(0, 1, 12, 12);
  const int index = addObject(12, 12, 3, 2, 1, solid(0), kObjectTown, false, place.id);
  // The footprint spreads left and up from the entrance at (12, 12), over x 10 to 12 and y 11 to
  // 12. All six cells are tied to the town, so its standable cell can be told from the others by
  // the flag alone.
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 3; ++dx) {
      mapCell* cell = g().map.CellAt(12 - dx, 12 - dy, 0);
      cell->kind = kObjectTown;
      cell->objectIndex = static_cast<int16_t>(index);
    }
  }
  g().map.CellAt(11, 12, 0)->SetFlag(kCellStandable, true);  // beside the gate
  draw();
  const uint16_t owner = ResourceManager::GamePaletteColour(64 + 1);
  EXPECT_EQ(radar(12 * 4, 12 * 4), owner) << "the entrance";
  EXPECT_EQ(radar(11 * 4, 12 * 4), cellColour(11, 12)) << "standable";
  EXPECT_EQ(radar(10 * 4, 11 * 4), owner) << "a blocked cell of the town";
}

TEST_F(Radar, BlockingDecorationsShowTheBlockedColourWhereNoHeroMayStand) {
  makeChecked(36);
  addObject(3, 3, 1, 1, 1, solid(0), 118);
  addObject(4, 3, 1, 1, 1, solid(0), 118);
  g().map.CellAt(4, 3, 0)->SetFlag(kCellStandable, true);
  draw();
  EXPECT_EQ(radar(3 * 4, 3 * 4), kBlocked);
  EXPECT_EQ(radar(4 * 4, 3 * 4), cellColour(4, 3));
}

TEST_F(Radar, AViewLeftOfTheMapCutsTheFrameAtTheRadarsLeftEdge) {
  makeChecked(36);
  // Frame 4 of the radar sprite is the frame of a 36 map.
  std::vector<uint16_t> frames(14, 0xFFFF);
  // All frames share one colour, so this test depends on where the frame is placed and not on
  // which one is chosen.
  manager->radarSprite = solidFrames(frames, 76, 68);
  // A view at x -9 puts the frame 9 * 4 = 36 pixels left of the radar.
  draw(mapPoint::Pack(-9, 2, 0));
  // 76 pixels less the 36 cut: radar x 0-39, from row 8.
  EXPECT_EQ(radar(0, 10), 0xFFFF);
  EXPECT_EQ(radar(39, 10), 0xFFFF);
  // The first pixel past the cut frame shows the map again: 40 / 4 is cell 10, and row 10 lies in
  // cell 2.
  EXPECT_EQ(radar(40, 10), cellColour(10, 2));
  EXPECT_EQ(radar(0, 7), cellColour(0, 1)) << "the frame starts at 4 x 2 = 8";
  EXPECT_EQ(radar(0, 8), 0xFFFF);
}

TEST_F(Radar, TheViewFrameFollowsTheMapSizeAndTheViewWorldZoom) {
  std::vector<uint16_t> frames;
  // Each frame gets a colour of its own, so the pixel read below names the frame drawn: 0x7004 is
  // frame 4.
  for (int f = 0; f < 14; ++f) frames.push_back(static_cast<uint16_t>(0x7000 + f));
  struct Case {
    int size;
    float zoom;
    int frame;  // -1: none drawn
  } cases[] = {{36, 0, 4},     {72, 0, 3},     {108, 0, 2},     {144, 0, 1},     {36, 16, 13},
               {36, 7.68f, -1}, {72, 11.84f, 12}, {72, 7.68f, -1}, {108, 16, 8}, {108, 7.68f, 10},
               {144, 11.84f, 6}, {144, 7.68f, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at zoom " << c.zoom);
    makeChecked(c.size);
    manager->radarSprite = solidFrames(frames, 8, 8);
    manager->radarZoom = c.zoom;
    draw();
    // Where no frame is drawn the ground shows through. Those cases are maps of 36 and 72, whose
    // cells are at least 2 pixels wide, so pixel (1, 1) is still in cell (0, 0).
    EXPECT_EQ(radar(1, 1), c.frame < 0 ? cellColour(0, 0) : 0x7000 + c.frame);
  }
  manager->radarZoom = 0;
}

// Pictures with the kit's terrain and view frame.
class KitRadar : public Radar {
 public:
  void picture(int size, const char* golden) {
    ASSERT_TRUE(g().map.Allocate(size, false));
    gMapWidth = gMapHeight = size;
    static const char* const tiles[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                        "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
    for (int t = 0; t < 10; ++t) manager->terrainSprites[t] = kit(tiles[t]);
    manager->radarSprite = kit("radar.def");
    for (int y = 0; y < size; ++y) {
      // Ten upright strips of terrain that move on by one every 9 rows: on a 36 map, cell (20, 10)
      // gets 200 / 36 + 10 / 9 = 5 + 1 = 6.
      for (int x = 0; x < size; ++x) g().map.CellAt(x, y, 0)->terrain = (x * 10 / size + y / 9) % 10;
    }
    seeAll();
    // Hides the lower left part after seeAll, so the golden also covers black cells: on a 36 map,
    // columns 0 to 11 of rows 18 to 35.
    for (int y = size / 2; y < size; ++y) {
      for (int x = 0; x < size / 3; ++x) *GetShroudCell(x, y, 0) = 0;
    }
    g().mines.resize(1);
    g().mines[0].owner = 3;
    addObject(size / 2, size / 2, 2, 2, 1, solid(0), kObjectMine, false, 0);
    draw(mapPoint::Pack(size / 4, size / 5, 0));
    EXPECT_EQ(screen.CompareWithGolden(golden, kRadarX, kRadarY, 144, 144), "");
  }
};

TEST_F(KitRadar, A36MapMatchesItsPicture) { picture(36, "radar_36.png"); }
TEST_F(KitRadar, A108MapMatchesItsPicture) { picture(108, "radar_108.png"); }

}  // namespace
