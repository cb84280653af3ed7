// The map view: the cell look-up, the shroud's edge codes, the heroes and
// boats found near a cell, who owns an object, the order in which a cell's
// pieces are drawn, the edge of the map, the animation, and pictures of
// whole views against goldens.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_view.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/town/town_record.h"
#include "tests/adventure/map_view_fixture.h"

#include <gtest/gtest.h>

using namespace adventure_testing;
using testing_support::ScreenHarness;

namespace {

// Most tests put solid-coloured sprites on the map, compose the view into the harness's back
// buffer and read a tile's centre pixel: the colour there names the piece drawn last. Others call
// the manager's look-ups directly and compare what they return. With compose() at its default (0,
// 0), view tile and map cell have the same coordinates; other origins shift them. The fixture
// resets the globals and manager pointers that the tests change. The closing tests draw with the
// kit's sprites and compare whole pictures with goldens.
constexpr uint16_t kTree = 0xF800, kHero = 0x07E0, kFront = 0x001F, kSecond = 0xFFE0;

using MapView = MapViewWorld;

TEST_F(MapView, PositionsOffTheMapOrOnAMissingLevelGiveTheFirstCell) {
  mapData& map = g().map;
  ASSERT_TRUE(map.Allocate(40, true));
  // Expected cells are held as pointers, so the checks compare identity and not contents. They are
  // taken after Allocate because they must name cells of the new two-level map.
  struct Case {
    int x, y, level;
    const mapCell* expected;
  } cases[] = {
      {-1, 0, 0, &map.cells.front()},  {0, 40, 0, &map.cells.front()},     {40, 3, 1, &map.cells.front()},
      {3, 3, 2, &map.cells.front()},   {39, 39, 1, &map.cells.back()},      {5, 7, 0, map.CellAt(5, 7, 0)},
      {-512, -512, 0, &map.cells.front()},
  };
  for (const Case& c : cases) {
    // The packed and the loose form of the look-up must agree, also for a position such as (40, 3,
    // 1), where the level exists and only x is out of range.
    EXPECT_EQ(manager->GetCell(mapPoint::Pack(c.x, c.y, c.level)), c.expected) << c.x << "," << c.y << "," << c.level;
    EXPECT_EQ(manager->GetCellXYZ(c.x, c.y, c.level), c.expected) << c.x << "," << c.y << "," << c.level;
  }
}

// Each unseen neighbour adds one bit to a mask, and ShroudEdgeCode turns the mask into a code.
// South is bit 4 and west bit 8, as the drawn cases further down show.
TEST_F(MapView, ShroudEdgeCodesCountTheUnseenNeighboursAndTheMapEdges) {
  seeAll(false);
  EXPECT_EQ(manager->GetShroudEdgeFrame(10, 10, 0), 0) << "a fully unseen neighbourhood draws the plain shroud";
  // The cell itself is skipped and stays unseen; only its eight neighbours are revealed.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx || dy) *GetShroudCell(10 + dx, 10 + dy, 0) = 1;
    }
  }
  EXPECT_EQ(manager->GetShroudEdgeFrame(10, 10, 0), 11) << "every neighbour seen";
  // On the left edge the west, south-west and north-west neighbours are
  // off the map and count as unseen (mask 8 | 64 | 128).
  seeAll(true);
  // The cell itself is seen here and still gets a code: the look-up answers from the neighbours,
  // and leaving seen cells bare is up to the drawing.
  EXPECT_EQ(manager->GetShroudEdgeFrame(0, 10, 0), ShroudEdgeCode(200));
  EXPECT_EQ(ShroudEdgeCode(200), 108);
  // In the corner the north and north-east neighbours are off the map too, adding 1 and 16 to the
  // left edge's 200, which makes 217.
  EXPECT_EQ(manager->GetShroudEdgeFrame(0, 0, 0), ShroudEdgeCode(1 | 8 | 16 | 64 | 128));

  // Drawn: a seen cell nothing, an unseen one the plain shroud (mask 255)
  // or its edge piece.
  manager->shroudSprite = solidFrames({0x1111, 0x2222, 0x3333, 0x4444});
  std::vector<uint16_t> edges;
  // Frame n has colour 0x8000 + n, so a pixel less 0x8000 is the number of the frame drawn.
  for (int n = 0; n < 34; ++n) edges.push_back(static_cast<uint16_t>(0x8000 + n));
  manager->shroudEdgeSprite = solidFrames(edges);
  seeAll(false);
  *GetShroudCell(2, 2, 0) = 1;
  compose();
  EXPECT_EQ(tileColour(2, 2), ground->GetPaletteColor(1)) << "seen";
  // Equal column and row cancel in the exclusive or, so the frame is 0 and the expected colour is
  // palette entry 1, 0x1111. solidFrames keeps frame f's colour in entry f + 1.
  EXPECT_EQ(tileColour(6, 6), manager->shroudSprite->GetPaletteColor(1 + (((6 * 85) ^ (6 * 85)) / 64 & 3)));
  // (2, 1) has its south neighbour seen: mask 255 - 4, code 5, drawn with
  // frame 4 at an even x; (3, 2)'s west neighbour is seen: mask 255 - 8,
  // code 103, frame 2 mirrored.
  EXPECT_EQ(ShroudEdgeCode(255 - 4), 5);
  EXPECT_EQ(tileColour(2, 1), 0x8000 + 4);
  EXPECT_EQ(ShroudEdgeCode(255 - 8), 103);
  // A solid frame looks the same mirrored, so this pixel proves the frame number but not the
  // mirroring.
  EXPECT_EQ(tileColour(3, 2), 0x8000 + 2);
}

TEST_F(MapView, HeroesAndBoatsAreFoundBesideAndBelowACell) {
  CSprite* body = solid(kHero, 96, 64, 5);
  standHero(1, 9, 10, body);   // left of (10, 10): record 0
  standHero(2, 10, 11, body);  // below: record 4
  standHero(3, 12, 10, body);  // two to the right: not near
  mapCell* unanchored = g().map.CellAt(11, 11, 0);
  unanchored->kind = kObjectHero;
  unanchored->value = 5;  // a hero kind without the anchor bit is not found

  nearObjectRecord records[kNearObjectRecords];
  ASSERT_TRUE(manager->FindObjectNear(10, 10, 0, kObjectHero, records));
  // Going through all the records also catches the two decoys: the hero at (12, 10) or the
  // unanchored cell at (11, 11) would show up as an extra found record. dx and dy count from the
  // cell asked about, so x 9 seen from 10 gives -1.
  for (int k = 0; k < kNearObjectRecords; ++k) {
    SCOPED_TRACE(k);
    if (k == 0) {
      EXPECT_EQ(records[k].found, 1);
      EXPECT_EQ(records[k].dx, -1);
      EXPECT_EQ(records[k].dy, 0);
      EXPECT_EQ(records[k].objectIndex, 1);
    } else if (k == 4) {
      EXPECT_EQ(records[k].found, 1);
      EXPECT_EQ(records[k].dx, 0);
      EXPECT_EQ(records[k].dy, 1);
      EXPECT_EQ(records[k].objectIndex, 2);
    } else {
      EXPECT_EQ(records[k].found, 0);
    }
  }
  EXPECT_FALSE(manager->FindObjectNear(10, 10, 0, kObjectBoat, records));
  // With the terrain alone shown the search must fail although hero 1 still stands at (9, 10), and
  // record 0 must read as not found.
  gMapTerrainOnly = 1;
  EXPECT_FALSE(manager->FindObjectNear(10, 10, 0, kObjectHero, records));
  EXPECT_EQ(records[0].found, 0);
}

// For most of these kinds the cell's value is an index or id into that kind's records; for kind 87
// the value is itself the owner, with 0xFF for nobody. Value 9 with only three mines, and kind
// 120, which has no owner, both give -1.
TEST_F(MapView, OwnersComeFromTheRecordEachKindNames) {
  g().dwellings.resize(2);
  g().dwellings[1].owner = 3;
  g().garrisons.resize(1);
  g().garrisons[0].owner = 4;
  g().mines.resize(3);
  g().mines[2].owner = 5;
  town& owned = addTown(0, 6, 20, 20);
  struct Case {
    int kind;
    uint32_t value;
    int owner;
  } cases[] = {
      {17, 1, 3}, {20, 1, 3}, {33, 0, 4}, {42, 2, 5}, {53, 2, 5}, {98, owned.id, 6}, {77, owned.id, 6},
      {87, 2, 2}, {87, 0xFF, -1}, {53, 9, -1}, {120, 0, -1},
  };
  for (const Case& c : cases) {
    mapCell cell;
    cell.kind = c.kind;
    cell.value = c.value;
    EXPECT_EQ(manager->GetObjectOwner(cell), c.owner) << "kind " << c.kind << " value " << c.value;
  }
  // A hero standing on the town answers with the town's owner.
  mapCell* entrance = g().map.CellAt(20, 20, 0);
  // The town has to be on the cell before the hero steps onto it, since placing the hero replaces
  // the cell's kind. The hero belongs to player 0 and the town to 6, so the answer 6 can only come
  // from the town underneath.
  entrance->kind = kObjectTown;
  entrance->value = owned.id;
  entrance->SetFlag(kCellEntrance, true);
  standHero(7, 20, 20, solid(kHero, 96, 64, 5));
  ASSERT_EQ(entrance->kind, kObjectHero);
  EXPECT_EQ(manager->GetObjectOwner(*entrance), 6);
  // Player entries start at 64, so owner 6 gives 70. Entry 63, just before them, is the neutral
  // one.
  EXPECT_EQ(OwnerPaletteEntry(6), 70);
  EXPECT_EQ(OwnerPaletteEntry(-1), 63);
  EXPECT_EQ(OwnerPaletteEntry(8), 63) << "an owner no player has is neutral";
}

// A tree in layer 2 of cell (10, 10); heroes around it.
TEST_F(MapView, AHeroBesideATreeStandsBehindItAndOneBelowInFrontOfItsFirstThreeLayers) {
  CSprite* tree = solid(kTree);
  addObject(10, 10, 1, 1, 2, tree);
  // The body is three tiles wide and two high, so it reaches past its own cell and competes with
  // the tree for tile (10, 10).
  CSprite* body = solid(kHero, 96, 64, 5);
  standHero(1, 9, 10, body);
  compose();
  EXPECT_EQ(tileColour(10, 10), kTree) << "the hero on the left is drawn before layer 2";
  EXPECT_EQ(tileColour(9, 10), kHero);

  // The hero moves to the row below: in front of layers 0-2 of the cell.
  g().heroes[1].placement.RemoveFromMap();
  standHero(2, 10, 11, body);
  compose();
  EXPECT_EQ(tileColour(10, 10), kHero);

  // ... and behind layers 3-6.
  CSprite* front = solid(kFront);
  addObject(10, 10, 1, 1, 3, front);
  compose();
  EXPECT_EQ(tileColour(10, 10), kFront);
}

TEST_F(MapView, AWideObjectIsDrawnPieceByPieceAndClippedAtTheViewsRightEdge) {
  // Three cells wide, anchored in the view's last column (18) shows its
  // left two pieces; its third would lie past x 600.
  CSprite* wide = solid(kSecond, 96, 32);
  // The anchor is the right end, so the object covers columns 17 to 19. Column 18 spans x 576 to
  // 607: pixels 599 and 600 belong to the same piece, and only the clipping tells them apart.
  addObject(19, 5, 3, 1, 1, wide);
  compose();
  EXPECT_EQ(screen.BackPixel(17 * 32 + 16, 5 * 32 + 16 + 8), kSecond);
  EXPECT_EQ(screen.BackPixel(599, 5 * 32 + 16 + 8), kSecond);
  EXPECT_NE(screen.BackPixel(600, 5 * 32 + 16 + 8), kSecond) << "clipped at x 600";
}

TEST_F(MapView, TheEdgeOfTheMapDrawsItsFramesAroundIt) {
  std::vector<uint16_t> frames;
  for (int n = 0; n < 36; ++n) frames.push_back(static_cast<uint16_t>(0x4000 + n));
  manager->edgeSprite = solidFrames(frames);
  compose(-1, -1);
  EXPECT_EQ(tileColour(0, 0), 0x4000 + 16);
  // Tile column 1 is map x 0. The top edge cycles through frames 20 to 23, and column 5 shows the
  // return to 20; the left edge does the same from 32 by row.
  for (int column = 1; column <= 5; ++column) EXPECT_EQ(tileColour(column, 0), 0x4000 + 20 + (column - 1) % 4);
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(tileColour(0, row), 0x4000 + 32 + (row - 1) % 4);
  EXPECT_EQ(tileColour(1, 1), ground->GetPaletteColor(1));
  // Past the right edge and farther out.
  compose(30, 30);
  // Tile column 10 is map x 40, the first one off the map, and row 30 picks frame 24 + 2 = 26.
  EXPECT_EQ(tileColour(10, 0), 0x4000 + 24 + 30 % 4);
  // Map cell (41, 41) is beyond the border ring: 57 % 4 is 1 on both axes, which gives frame 1 + 4
  // = 5.
  EXPECT_EQ(tileColour(11, 11), 0x4000 + (41 + 16) % 4 + 4 * ((41 + 16) % 4));
}

TEST_F(MapView, WhilePausedFramesAreComposedButNothingAnimates) {
  CSprite* flicker = solidFrames({kTree, kFront});
  addObject(4, 4, 1, 1, 1, flicker);
  manager->RedrawMapView(true);
  const uint16_t first = tileColour(4, 4);
  // Setting the due time to now lets PresentMapView step the animation at once; the redraw after
  // it then shows the new frame. With two frames, a single step must change the colour.
  gNextMapFrameTime = ScreenHarness::Now();
  manager->PresentMapView();
  manager->RedrawMapView(true);
  EXPECT_NE(tileColour(4, 4), first) << "the next frame of the object";

  manager->animationPaused = 1;
  const int frame = manager->animationFrame;
  const uint16_t paused = tileColour(4, 4);
  gNextMapFrameTime = ScreenHarness::Now();
  manager->PresentMapView();
  // Clearing the back buffer first makes sure the matching colour comes from a new composition and
  // is not left over from the earlier one.
  screen.FillBack(0);
  manager->RedrawMapView(true);
  EXPECT_EQ(manager->animationFrame, frame);
  EXPECT_EQ(tileColour(4, 4), paused) << "composed again, the same frame";
}

TEST_F(MapView, OnlyTerrainAndDecorationsWhileTheTerrainAloneIsShown) {
  addObject(3, 3, 1, 1, 1, solid(kTree), 120);
  // This object differs from the one before it in kind and colour only, so it is the kind that
  // decides whether it stays visible.
  addObject(5, 3, 1, 1, 1, solid(kFront), 53);
  standHero(1, 7, 3, solid(kHero, 96, 64, 5));
  gMapTerrainOnly = 1;
  compose();
  EXPECT_EQ(tileColour(3, 3), kTree);
  EXPECT_EQ(tileColour(5, 3), ground->GetPaletteColor(1));
  EXPECT_EQ(tileColour(7, 3), ground->GetPaletteColor(1));
}

TEST_F(MapView, BoatsOfKindsOneToThreeUseTheirOwnSpritesAndOtherKindsDrawNothing) {
  CSprite* kinds[3] = {solid(0x1000, 96, 64, 5), solid(0x2000, 96, 64, 5), solid(0x3000, 96, 64, 5)};
  for (int k = 0; k < 3; ++k) manager->boatSprites[k] = kinds[k];
  for (int kind : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE(kind);
    // Emptying the list keeps the new boat at index 0, the index given to PlaceOnMap below.
    g().boats.clear();
    boat& vessel = g().boats.emplace_back();
    vessel.inUse = 1;
    vessel.boatKind = static_cast<uint8_t>(kind);
    vessel.placement.x = 6;
    vessel.placement.y = 6;
    vessel.placement.level = 0;
    g().map.CellAt(6, 6, 0)->SetFlag(kCellCoast, true);
    vessel.placement.PlaceOnMap(kObjectBoat, 0);
    compose();
    const uint16_t expected = kind >= 1 && kind <= 3 ? static_cast<uint16_t>(0x1000 * kind) : ground->GetPaletteColor(1);
    EXPECT_EQ(tileColour(6, 6), expected);
    // The boat must leave the map while its record exists; the next pass clears the list and the
    // reference dies with it.
    vessel.placement.RemoveFromMap();
  }
}

TEST_F(MapView, HeroesOfAClassOrOwnerOutsideTheTablesDrawNothing) {
  hero& h = standHero(1, 6, 6, solid(kHero, 96, 64, 5), 3);
  // The class is changed after standHero, which uses it to index heroSprites and so needs one
  // inside the table.
  h.heroClass = 16;
  compose();
  EXPECT_EQ(tileColour(6, 6), ground->GetPaletteColor(1));
  h.heroClass = 3;
  h.owner = 9;
  compose();
  EXPECT_EQ(tileColour(6, 6), ground->GetPaletteColor(1));
  // Drawing the hero again with valid values shows that the blanks came from the class and the
  // owner, not from a missing sprite or a wrong position.
  h.owner = 0;
  compose();
  EXPECT_EQ(tileColour(6, 6), kHero);
}

// Pictures with the kit's sprites.
class KitMapView : public MapViewWorld {
 public:
  void SetUp() override {
    // The base set-up runs first because it points every terrain sprite at the solid ground, which
    // the kit's tiles then replace.
    MapViewWorld::SetUp();
    static const char* const tiles[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                                        "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
    // A cell's terrain value is the index into this table, so the order of the names matters. In
    // the same way river 1, road 2 and boat kind 1 below use the slots filled here.
    for (int t = 0; t < 10; ++t) manager->terrainSprites[t] = kit(tiles[t]);
    manager->riverSprites[1] = kit("clrrvr.def");
    manager->roadSprites[2] = kit("gravrd.def");
    manager->edgeSprite = kit("edg.def");
    manager->routeArrowSprite = kit("adag.def");
    manager->shroudSprite = kit("tshrc.def");
    manager->shroudEdgeSprite = kit("tshre.def");
    const char* const corners[] = {"agemul.def", "agemur.def", "agemll.def", "agemlr.def"};
    for (int i = 0; i < 4; ++i) manager->cornerSprites[i] = kit(corners[i]);
    manager->heroFlagSprites[0] = kit("af00.def");
    manager->boatSprites[0] = kit("ab01_.def");
    manager->boatMoveSprites[0] = kit("abm01_.def");
    // Terrain of every kind in bands, a river down column 4 and a road
    // along row 6.
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        mapCell* cell = g().map.CellAt(x, y, 0);
        // Bands are four columns wide and shift by one terrain every eight rows: (4, 0) gives 1,
        // and (39, 39) gives (9 + 4) % 10 = 3.
        cell->terrain = (x / 4 + y / 8) % 10;
        cell->terrainPicture = static_cast<uint8_t>((x + y) % 8);
        // This overwrites the whole flag word, so it has to happen before a test adds objects,
        // whose entrance flag it would erase.
        cell->flags = static_cast<uint16_t>((x * 7 + y) % 4);
        if (x == 4) cell->river = 1, cell->riverPicture = static_cast<uint8_t>(y % 12);
        if (y == 6) cell->road = 2, cell->roadPicture = static_cast<uint8_t>(x % 12);
      }
    }
  }
};

TEST_F(KitMapView, AViewWithEveryLayerMatchesItsPicture) {
  addObject(19, 4, 3, 2, 1, kit("avwattak.def"));  // tall and clipped at the right edge
  addObject(8, 9, 2, 1, 0, kit("clrrvr.def"), 120, true);  // flat
  manager->heroSprites[0] = kit("ah00_.def");
  standHero(1, 10, 12, manager->heroSprites[0]);
  boat& vessel = g().boats.emplace_back();
  vessel.inUse = 1;
  vessel.boatKind = 1;
  vessel.facing = 6;
  vessel.placement.x = 14;
  vessel.placement.y = 12;
  vessel.placement.level = 0;
  vessel.placement.PlaceOnMap(kObjectBoat, static_cast<int>(g().boats.size() - 1));
  manager->routeShown = 1;
  manager->routeOverlay = new uint16_t[40 * 40]();
  manager->routeOverlayLevels = 1;
  // Cells (11, 13) to (15, 13) get the values 3 to 7; the rest of the overlay stays zero.
  for (int x = 11; x < 16; ++x) manager->routeOverlay[x + 40 * 13] = static_cast<uint16_t>(x - 8);
  // A shrouded corner with its edges.
  for (int y = 12; y < 40; ++y) {
    for (int x = 0; x < 6; ++x) *GetShroudCell(x, y, 0) = 0;
  }
  // The animation frame is fixed so that the picture comes out the same on each run.
  manager->animationFrame = 3;
  compose();
  // The width of 608 is the view's 19 columns of 32 pixels. The comparison returns an empty string
  // on a match, so a failure prints its text.
  EXPECT_EQ(screen.CompareWithGolden("map_view_layers.png", 0, 0, 608, 560), "");
}

TEST_F(KitMapView, TheViewAtMinusOneShowsTheMapsCornerAndEdges) {
  manager->animationFrame = 0;
  // Starting one cell outside the map puts cell (0, 0) at tile (1, 1), with the border frames in
  // the first row and column.
  compose(-1, -1);
  EXPECT_EQ(screen.CompareWithGolden("map_view_corner.png", 0, 0, 608, 560), "");
}

}  // namespace
