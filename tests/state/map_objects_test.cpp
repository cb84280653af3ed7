// Map objects on their cells: mask bits and mask entries, entrances, order
// keys, the order of overlapping objects in a cell's list, the decision of
// what a cell is, and placing objects, heroes and events.
#include "game/state/map_objects.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// Columns count leftward and rows upward from the anchor at the bottom right, so the expected
// numbers fit 47 - column - 8 * row: (0, 1) gives 47 - 8 = 39 and (7, 5) gives 47 - 7 - 40 = 0.
// The byte cases must agree with this numbering, because masks read from a file are queried with
// the same bits.
TEST(MaskBits, NumberingFromTheAnchor) {
  EXPECT_EQ(MaskBit(0, 0), 47);  // the anchor
  EXPECT_EQ(MaskBit(1, 0), 46);  // left of it
  EXPECT_EQ(MaskBit(0, 1), 39);  // above it
  EXPECT_EQ(MaskBit(7, 5), 0);   // the far top-left corner
  // Six file bytes: byte 5 is the anchor's row, bit 7 the anchor's column.
  const uint8_t anchorOnly[6] = {0, 0, 0, 0, 0, 0x80};
  EXPECT_EQ(MaskFromBytes(anchorOnly), uint64_t{1} << 47);
  const uint8_t topLeft[6] = {0x01, 0, 0, 0, 0, 0};
  EXPECT_EQ(MaskFromBytes(topLeft), uint64_t{1});
  // The first byte becomes the lowest eight bits, so the bytes appear reversed in the number: 0x12
  // ends up last and 0xBC, the anchor's row, first. Six different bytes also show up a swap of the
  // middle rows, which the one-bit masks above would miss.
  const uint8_t mixed[6] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
  EXPECT_EQ(MaskFromBytes(mixed), uint64_t{0xBC9A78563412});
  EXPECT_TRUE(MaskHas(uint64_t{1} << 46, 1, 0));
  // With every bit set, only a range check can answer false. Column 8 would otherwise land on bit
  // 47 - 8 = 39, which belongs to (0, 1), and row 6 would ask for bit 47 - 48 = -1, an invalid
  // shift.
  EXPECT_FALSE(MaskHas(~uint64_t{0}, 8, 0));
  EXPECT_FALSE(MaskHas(~uint64_t{0}, 0, 6));
}

// An entry needs at least kMaskEntrySize bytes, a width of 1 to 8 and a height of 1 to 6, the box
// that 48 mask bits can describe. Surplus bytes at the end are accepted, one missing byte is not,
// and an empty entry has to be refused before its width is read.
TEST(MaskEntries, ParsingChecksLengthAndSize) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool valid;
  };
  auto entry = [](uint8_t width, uint8_t height) {
    // The 0xFF filling sets mask bits far outside a small box, so entry(1, 1) also shows that such
    // bits do not make an entry invalid.
    std::vector<uint8_t> bytes(kMaskEntrySize, 0xFF);
    bytes[0] = width;
    bytes[1] = height;
    return bytes;
  };
  std::vector<uint8_t> longer = entry(2, 2);
  longer.push_back(7);
  std::vector<uint8_t> shorter = entry(3, 2);
  shorter.pop_back();
  const Case cases[] = {
      {entry(1, 1), true},  {entry(8, 6), true},  {entry(0, 1), false}, {entry(1, 0), false},
      {entry(9, 1), false}, {entry(1, 7), false}, {entry(255, 255), false}, {longer, true},
      {shorter, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseMaskEntry(c.bytes).has_value(), c.valid) << c.bytes.size();
  }
  // Bytes 0 and 1 are the size, bytes 2 to 7 the first mask and bytes 8 to 13 the second, each
  // with its lowest byte first. The two masks use different digits, so reading one from the
  // other's place changes the result.
  const std::vector<uint8_t> bytes = {3, 2, 1, 2, 3, 4, 5, 6, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  const std::optional<maskEntry> parsed = ParseMaskEntry(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->width, 3);
  EXPECT_EQ(parsed->height, 2);
  EXPECT_EQ(parsed->maskA, uint64_t{0x060504030201});
  EXPECT_EQ(parsed->maskB, uint64_t{0x605040302010});
}

// The last three characters are cut off and "msk" is put in their place, without looking for a
// dot; the rest of the name keeps its case. A name shorter than three characters, such as "ab",
// loses everything and leaves just "msk".
TEST(MaskEntries, NameReplacesTheSpriteExtension) {
  EXPECT_EQ(MaskEntryName("avwmine.def"), "avwmine.msk");
  EXPECT_EQ(MaskEntryName("AVXTREE0.DEF"), "AVXTREE0.msk");
  EXPECT_EQ(MaskEntryName("ab"), "msk");
}

TEST_F(GameTest, TemplateMaskFromTheSpriteArchive) {
  // In default.msk the last byte of each mask is 0x80, which is bit 47, so the fallback shape is a
  // single cell with the anchor set in both masks. broken.msk fails twice over: its width is 9 and
  // it ends after two bytes.
  std::map<std::string, std::vector<uint8_t>> entries = {
      {"mine.msk", {3, 2, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
      {"broken.msk", {9, 9}},
      {"default.msk", {1, 1, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0x80}},
  };
  SpriteArchive archive;
  ASSERT_NO_FATAL_FAILURE(archive.open(entries));
  struct Case {
    const char* sprite;
    MaskLoad result;
    int width;
    int height;
  };
  const Case cases[] = {
      {"mine.def", MaskLoad::Loaded, 3, 2},
      {"missing.def", MaskLoad::UsedDefault, 1, 1},
      {"broken.def", MaskLoad::UsedDefault, 1, 1},  // an unusable entry is not trusted
  };
  for (const Case& c : cases) {
    objectTemplate shape;
    shape.spriteName = c.sprite;
    EXPECT_EQ(LoadTemplateMask(shape), c.result) << c.sprite;
    EXPECT_EQ(shape.width, c.width) << c.sprite;
    EXPECT_EQ(shape.height, c.height) << c.sprite;
  }
  objectTemplate shape;
  shape.spriteName = "mine.def";
  LoadTemplateMask(shape);
  // The masks must not be exchanged on their way into the template: byte 2 of mine.msk gives 1 for
  // the first and byte 8 gives 2 for the second.
  EXPECT_EQ(shape.maskA, uint64_t{1});
  EXPECT_EQ(shape.maskB, uint64_t{2});

  entries.erase("default.msk");
  ASSERT_NO_FATAL_FAILURE(archive.open(entries));
  // The shape still has the 3 by 2 size loaded from mine.msk, so the width of 0 checked below
  // shows that a failed load clears the old size instead of leaving a stale footprint.
  shape.spriteName = "missing.def";
  EXPECT_EQ(LoadTemplateMask(shape), MaskLoad::Failed);
  EXPECT_EQ(shape.width, 0);
  archive.close();
  shape.spriteName = "mine.def";
  EXPECT_EQ(LoadTemplateMask(shape), MaskLoad::Failed) << "no archive open";
}

// Shapes are written as rows from top to bottom with the anchor as the last character of the last
// row. The entrance of {"XXX", "VXX"} is therefore two columns left of the anchor: anchored at (6,
// 6), it is entered at (4, 6).
TEST_F(GameTest, EntrancePositions) {
  makeMap(10, false);
  mapData& map = g().map;
  objectTemplate visited = shapeTemplate({"V"}, 5);
  objectTemplate never = shapeTemplate({"X"}, 5);
  const uint16_t single = addTemplate(map, visited);
  const uint16_t none = addTemplate(map, never);
  const uint16_t wide = addTemplate(map, shapeTemplate({"XXX", "VXX"}, 53));
  const uint16_t twoEntrances = addTemplate(map, shapeTemplate({".V.", "XVX"}, 53));

  struct Case {
    const char* name;
    uint16_t templateIndex;
    int x;
    int y;
    int level;
    int expectedX;
    int expectedY;
  };
  const Case cases[] = {
      {"1x1 visited at its anchor", single, 4, 5, 0, 4, 5},
      {"never visited", none, 4, 5, 0, -1, -1},
      {"visited from the bottom-left", wide, 6, 6, 0, 4, 6},
      {"the lower row comes first", twoEntrances, 6, 6, 0, 5, 6},
      {"the only entrance lies outside the map", wide, 1, 6, 0, -1, -1},
  };
  for (const Case& c : cases) {
    mapObject object;
    object.templateIndex = c.templateIndex;
    object.x = static_cast<uint8_t>(c.x);
    object.y = static_cast<uint8_t>(c.y);
    object.level = static_cast<uint8_t>(c.level);
    // Both start at 0, so the -1 results must be written by the call. In the case outside the map,
    // plain arithmetic gives (1 - 2, 6) = (-1, 6); expecting -1 for y as well shows that the whole
    // position is rejected, not just one coordinate.
    int x = 0;
    int y = 0;
    object.GetEntrancePosition(&x, &y);
    EXPECT_EQ(x, c.expectedX) << c.name;
    EXPECT_EQ(y, c.expectedY) << c.name;
    // The packed point has to tell the same story as the two coordinates, including the empty
    // point, whose x() and y() both read -1.
    const mapPoint point = object.GetEntrancePoint();
    EXPECT_EQ(point.x(), c.expectedX) << c.name;
    EXPECT_EQ(point.y(), c.expectedY) << c.name;
    EXPECT_EQ(point.IsNone(), c.expectedX == -1) << c.name;
  }
  mapObject orphan;  // template index 0xFFFF names none
  EXPECT_TRUE(orphan.GetEntrancePoint().IsNone());
}

// Keys are worked out per column from the anchor's row upward. They rise by one for each cell, but
// a blocking cell directly above a passable one starts again at 1, so {"X", "."} gives 1 and 1
// where three plain cells give 1, 2, 3. A flat template has key 0 throughout.
TEST_F(GameTest, OrderKeys) {
  makeMap(10, false);
  mapData& map = g().map;
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool flat;
    std::vector<std::pair<int, int>> expected;  // (index c * 6 + r, key)
  };
  const Case cases[] = {
      {"column counts upward", {".", ".", "."}, false, {{0, 1}, {1, 2}, {2, 3}}},
      {"blocking above passable starts again", {"X", "."}, false, {{0, 1}, {1, 1}}},
      {"passable beside blocking takes its key", {"X.", "XX"}, false,
       {{0, 1}, {1, 2}, {6, 1}, {7, 2}}},
      {"flat keeps every key 0", {"XX", "XX"}, true, {{0, 0}, {1, 0}, {6, 0}, {7, 0}}},
  };
  for (const Case& c : cases) {
    objectTemplate shape = shapeTemplate(c.rows, 120);
    shape.flat = c.flat;
    const uint16_t index = addTemplate(map, shape);
    mapObject object;
    object.templateIndex = index;
    object.x = 5;
    object.y = 5;
    uint8_t keys[kFootprintCells];
    map.ComputeOrderKeys(object, keys);
    // Slots run up a column before moving left, unlike mask bits, which run along a row. Slot 7 is
    // 1 * 6 + 1, the cell one left and one up, while MaskBit(1, 1) is 38.
    for (auto [slot, key] : c.expected) EXPECT_EQ(keys[slot], key) << c.name << " slot " << slot;
  }
}

// An entrance decides the cell wherever it stands among the references, then comes an ownable
// blocker, then another blocker, then a hole; a plain decoration decides nothing. Standable is the
// opposite of blocked, and a cell decided by an entrance does not count as blocked even if that
// entrance's own shape blocks.
TEST_F(GameTest, RecomputeCellDecisions) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t decoration = addTemplate(map, shapeTemplate({"."}, 120, 4));
  const uint16_t rock = addTemplate(map, shapeTemplate({"X"}, 121, 5));
  const uint16_t mine = addTemplate(map, shapeTemplate({"X"}, 53, 6));
  const uint16_t signpost = addTemplate(map, shapeTemplate({"V"}, 91, 7));
  const uint16_t blockingEntrance = addTemplate(map, shapeTemplate({"W"}, 55, 8));
  const uint16_t hole = addTemplate(map, shapeTemplate({"."}, kObjectHole, 9));
  const uint16_t templates[] = {decoration, rock, mine, signpost, blockingEntrance, hole};
  // One object is added per template in the same order, so an object's index equals its template's
  // index. The cases depend on this: they use one number as a reference, as the expected
  // objectIndex and, with 1000 added, as the expected value.
  for (uint16_t index : templates) addObject(map, index, 0, 0, 0, 1000u + index);

  struct Case {
    const char* name;
    std::vector<uint16_t> objects;  // front to back
    int kind;
    int objectIndex;
    bool blocked;
    bool entrance;
  };
  const Case cases[] = {
      {"empty", {}, 0, -1, false, false},
      {"decoration only", {decoration}, 0, -1, false, false},
      {"entrance beats a later blocker", {signpost, rock}, 91, signpost, false, true},
      {"blocking entrance stays an entrance", {blockingEntrance}, 55, blockingEntrance, false, true},
      {"ownable blocker beats a later blocker", {mine, rock}, 53, mine, true, false},
      {"an entrance between blockers", {rock, blockingEntrance, rock}, 55, blockingEntrance, false, true},
      {"blocker beats a hole", {rock, hole}, 121, rock, true, false},
      {"hole", {decoration, hole}, kObjectHole, hole, false, false},
  };
  for (const Case& c : cases) {
    mapCell cell;
    // The flag is cleared first, so finding it set afterwards proves that RecomputeCell sets it
    // and does not merely leave it alone.
    cell.SetFlag(kCellStandable, false);
    // Offsets of 0 mean that the cell is the object's anchor, and the key is the same for each
    // reference. The vector's order alone therefore tells later objects from earlier ones.
    for (uint16_t index : c.objects) cell.objectRefs.push_back({index, 0, 1});
    map.RecomputeCell(cell, true);
    EXPECT_EQ(cell.kind, c.kind) << c.name;
    EXPECT_EQ(cell.objectIndex, c.objectIndex) << c.name;
    EXPECT_EQ(cell.HasFlag(kCellBlocked), c.blocked) << c.name;
    EXPECT_EQ(cell.HasFlag(kCellStandable), !c.blocked) << c.name;
    EXPECT_EQ(cell.HasFlag(kCellEntrance), c.entrance) << c.name;
    // Without a deciding object there is no value or subtype to compare, and -1 must not be used
    // as a template index.
    if (c.objectIndex >= 0) {
      EXPECT_EQ(cell.value, 1000u + c.objectIndex) << c.name;
      EXPECT_EQ(cell.subtype, map.templates[static_cast<size_t>(c.objectIndex)].subtype) << c.name;
    }
  }
}

TEST_F(GameTest, RecomputeCellCoastValuesAndBadReferences) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t mine = addTemplate(map, shapeTemplate({"X"}, 53));
  const int first = addObject(map, mine, 0, 0, 0, 5);
  const int second = addObject(map, mine, 0, 0, 0, 6);

  mapCell coast;
  coast.SetFlag(kCellCoast, true);
  coast.terrain = 2;
  map.RecomputeCell(coast, true);
  EXPECT_EQ(coast.kind, kObjectCoast);
  // The same cell is used again and still holds kObjectCoast, so the 0 below shows two things:
  // water never counts as coast here, and a recompute clears a kind that no longer applies.
  coast.terrain = kTerrainWater;
  map.RecomputeCell(coast, true);
  EXPECT_EQ(coast.kind, 0);

  // With update on, the cell's copy of the value goes back into its old
  // deciding object before the new one's comes in.
  mapCell cell;
  cell.objectRefs = {{static_cast<uint16_t>(first), 0, 1}};
  map.RecomputeCell(cell, true);
  EXPECT_EQ(cell.value, 5u);
  // The 77 exists only in the cell at first. Adding the second mine changes the deciding object,
  // so 77 is saved into the first object and the second one's 6 is loaded; without the saving step
  // a change made through the cell would be lost.
  cell.value = 77;
  cell.objectRefs.push_back({static_cast<uint16_t>(second), 0, 1});
  map.RecomputeCell(cell, true);
  EXPECT_EQ(map.objects[static_cast<size_t>(first)].value, 77u);
  EXPECT_EQ(cell.value, 6u);
  cell.value = 88;
  // With update off nothing is copied in either direction: the cell keeps 88 and the second object
  // keeps 6, although that object still decides the cell.
  map.RecomputeCell(cell, false);
  EXPECT_EQ(map.objects[static_cast<size_t>(second)].value, 6u);
  EXPECT_EQ(cell.value, 88u);

  // References naming no object, or offsets outside the box, are passed over.
  mapCell odd;
  // Two objects exist, so 9999 names none of them, and the other reference has offsets beyond its
  // shape. Both are ignored, which leaves no deciding object and a standable cell, just as for an
  // empty list.
  odd.objectRefs = {{9999, 0, 1}, {static_cast<uint16_t>(first), 0x6F, 1}};
  map.RecomputeCell(odd, true);
  EXPECT_EQ(odd.objectIndex, -1);
  EXPECT_TRUE(odd.HasFlag(kCellStandable));
}

class FrameCount : public templateSprite {
 public:
  explicit FrameCount(int frames) : frames_(frames) {}
  int FirstGroupFrameCount() const override { return frames_; }

 private:
  int frames_;
};

TEST_F(GameTest, AnimatedSpritesAnimateTheirCells) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t still = addTemplate(map, shapeTemplate({"."}, 120));
  const uint16_t moving = addTemplate(map, shapeTemplate({"."}, 120));
  // Sprites are found by template index, in step with map.templates, and the map owns them. One
  // frame means a still picture; four frames make the cell animated.
  map.templateSprites[still] = std::make_unique<FrameCount>(1);
  map.templateSprites[moving] = std::make_unique<FrameCount>(4);
  addObject(map, still, 0, 0);
  addObject(map, moving, 0, 0);
  mapCell cell;
  // References 0 and 1 rely on the order of the addObject calls above: the still object comes
  // first, the moving one second.
  cell.objectRefs = {{0, 0, 1}};
  map.RecomputeCell(cell, false);
  EXPECT_FALSE(cell.HasFlag(kCellAnimated));
  cell.objectRefs.push_back({1, 0, 1});
  map.RecomputeCell(cell, false);
  EXPECT_TRUE(cell.HasFlag(kCellAnimated));
  cell.objectRefs.pop_back();
  map.RecomputeCell(cell, false);
  EXPECT_TRUE(cell.HasFlag(kCellAnimated));  // never switched off here
}

// One object can give its cells different roles. Anchored at (4, 4), {"VX"} blocks that cell and
// makes (3, 4) its entrance, yet both cells take kind 53. The 0x01 in the front cell's reference
// means one column left of the anchor, which leads back to the right cell of the shape.
TEST_F(GameTest, PlaceObjectOnItsFootprint) {
  makeMap(8, false);
  mapData& map = g().map;
  // Visited from the cell left of its anchor, blocking at the anchor.
  const uint16_t mine = addTemplate(map, shapeTemplate({"VX"}, 53));
  const int index = addObject(map, mine, 4, 4, 0, 42);
  ASSERT_TRUE(map.PlaceObject(index, true));
  const mapCell& anchor = *map.CellAt(4, 4, 0);
  const mapCell& front = *map.CellAt(3, 4, 0);
  EXPECT_EQ(anchor.kind, 53);
  EXPECT_TRUE(anchor.HasFlag(kCellBlocked));
  EXPECT_FALSE(anchor.HasFlag(kCellEntrance));
  EXPECT_EQ(front.kind, 53);
  EXPECT_TRUE(front.HasFlag(kCellEntrance));
  EXPECT_FALSE(front.HasFlag(kCellBlocked));
  EXPECT_EQ(front.value, 42u);
  ASSERT_EQ(front.objectRefs.size(), 1u);
  EXPECT_EQ(front.objectRefs[0].offsets, 0x01);

  // PlaceObject answers false for a negative index, for an index past the single object and,
  // below, for an existing object whose template index 40 names no template.
  EXPECT_FALSE(map.PlaceObject(-1, true));
  EXPECT_FALSE(map.PlaceObject(5, true));
  map.objects[static_cast<size_t>(index)].templateIndex = 40;
  EXPECT_FALSE(map.PlaceObject(index, true));
}

TEST_F(GameTest, FootprintCellsOutsideTheMapAreSkipped) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t wide = addTemplate(map, shapeTemplate({"XXX", "XXX"}, 120));
  // The box of three by two reaches x = -2 to 0 and y = 0 to 1, so four of its six cells lie off
  // the map. They are left out one by one and placing still succeeds.
  ASSERT_TRUE(map.PlaceObject(addObject(map, wide, 0, 1), true));
  int covered = 0;
  // The whole map is counted, so a cell outside the left edge that was wrongly written to some
  // other row would raise the total above 2.
  for (const mapCell& cell : map.cells) covered += cell.objectRefs.empty() ? 0 : 1;
  EXPECT_EQ(covered, 2);
  EXPECT_EQ(map.CellAt(0, 1, 0)->objectRefs.size(), 1u);
  EXPECT_EQ(map.CellAt(0, 0, 0)->objectRefs.size(), 1u);
}

// The decoration's only blocking cell is the top left of its box; anchored at (3, 3), it falls on
// the mine's cell (2, 2). Both objects block there, and kind 53 must win whether the mine is
// placed before or after.
TEST_F(GameTest, OwnableBlockerDecidesWhateverTheOrder) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t decoration = addTemplate(map, shapeTemplate({"X.", ".."}, 120));
  const uint16_t mine = addTemplate(map, shapeTemplate({"X"}, 53));
  for (bool mineFirst : {true, false}) {
    // The cells are made anew for each order, while the template indices taken before the loop
    // stay in use, so makeMap has to leave map.templates alone. The objects are cleared separately
    // at the end of the pass.
    makeMap(8, false);
    if (mineFirst) {
      map.PlaceObject(addObject(map, mine, 2, 2), true);
      map.PlaceObject(addObject(map, decoration, 3, 3), true);
    } else {
      map.PlaceObject(addObject(map, decoration, 3, 3), true);
      map.PlaceObject(addObject(map, mine, 2, 2), true);
    }
    const mapCell& cell = *map.CellAt(2, 2, 0);
    EXPECT_EQ(cell.objectRefs.size(), 2u);
    EXPECT_EQ(cell.kind, 53) << mineFirst;
    EXPECT_TRUE(cell.HasFlag(kCellBlocked)) << mineFirst;
    map.objects.clear();
  }
}

TEST_F(GameTest, OverlappingObjectsKeepKeyOrder) {
  makeMap(10, false);
  mapData& map = g().map;
  objectTemplate flatShape = shapeTemplate({"..", ".."}, 120);
  flatShape.flat = true;
  const uint16_t flat = addTemplate(map, flatShape);
  const uint16_t tall = addTemplate(map, shapeTemplate({".", ".", "."}, 120));
  const uint16_t small = addTemplate(map, shapeTemplate({"."}, 120));

  // The tall object's keys are 1, 2, 3 from its anchor upward; a 1x1 object
  // has key 1; the flat one 0 everywhere.
  const int tallObject = addObject(map, tall, 5, 5);
  const int smallObject = addObject(map, small, 5, 4);
  const int flatObject = addObject(map, flat, 5, 4);
  map.PlaceAllObjects();
  // At (5, 4): flat (0), small (1), tall (2).
  EXPECT_EQ(refOrder(*map.CellAt(5, 4, 0)), (std::vector<int>{flatObject, smallObject, tallObject}));
  // Column 4 is reached by the flat object alone, at its far corner, which keeps key 0 although it
  // is a row above the anchor.
  for (const cellObjectRef& reference : map.CellAt(4, 3, 0)->objectRefs) EXPECT_EQ(reference.orderKey, 0);
}

TEST_F(GameTest, EqualKeysOrderedByTheirOverlap) {
  makeMap(10, false);
  mapData& map = g().map;
  // Both cover (4, 4) and (4, 3). The plain column has keys 1 and 2 there;
  // the other blocks its upper cell, which starts its keys again: 1 and 1.
  // They tie at (4, 4), and because the column's key is the greater at
  // (4, 3), it stays in front whichever of the two is placed first.
  const uint16_t column = addTemplate(map, shapeTemplate({".", "."}, 120));
  const uint16_t topBlocked = addTemplate(map, shapeTemplate({"X", "."}, 120));
  for (bool columnFirst : {true, false}) {
    makeMap(10, false);
    map.objects.clear();
    int columnObject = 0;
    int blockedObject = 0;
    if (columnFirst) {
      columnObject = addObject(map, column, 4, 4);
      blockedObject = addObject(map, topBlocked, 4, 4);
    } else {
      blockedObject = addObject(map, topBlocked, 4, 4);
      columnObject = addObject(map, column, 4, 4);
    }
    // Swapping the two addObject calls swaps the objects' indices, so ordering by index would give
    // different lists in the two passes. The tie at (4, 4) must instead be settled by the keys at
    // (4, 3), where 1 stands against 2.
    map.PlaceAllObjects();
    const mapCell& shared = *map.CellAt(4, 4, 0);
    EXPECT_EQ(shared.objectRefs[0].orderKey, shared.objectRefs[1].orderKey);
    EXPECT_EQ(refOrder(shared), (std::vector<int>{blockedObject, columnObject})) << columnFirst;
    EXPECT_EQ(refOrder(*map.CellAt(4, 3, 0)), (std::vector<int>{blockedObject, columnObject})) << columnFirst;
  }
}

// Single cells share no second cell that could break the tie, so the object placed later goes to
// the end of the list. That also settles the cell's kind, as neither blocker is ownable.
TEST_F(GameTest, EqualKeysEverywhereLeaveTheLaterObjectInFront) {
  makeMap(10, false);
  mapData& map = g().map;
  const uint16_t small = addTemplate(map, shapeTemplate({"X"}, 120, 1));
  const uint16_t other = addTemplate(map, shapeTemplate({"X"}, 121, 2));
  const int first = addObject(map, small, 6, 6);
  const int second = addObject(map, other, 6, 6);
  map.PlaceAllObjects();
  const mapCell& cell = *map.CellAt(6, 6, 0);
  EXPECT_EQ(refOrder(cell), (std::vector<int>{first, second}));
  EXPECT_EQ(cell.kind, 121);  // the last blocker in the list decides
}

// Like a decoration, a hole neither blocks nor is visited, but it still gives its cell a kind
// where a decoration leaves 0.
TEST_F(GameTest, HoleStaysStandable) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t hole = addTemplate(map, shapeTemplate({"."}, kObjectHole, 3));
  map.PlaceObject(addObject(map, hole, 1, 1), true);
  const mapCell& cell = *map.CellAt(1, 1, 0);
  EXPECT_EQ(cell.kind, kObjectHole);
  EXPECT_TRUE(cell.HasFlag(kCellStandable));
  EXPECT_FALSE(cell.HasFlag(kCellBlocked));
}

TEST_F(GameTest, EventObjectsMarkOnlyTheirVisitCells) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t event = addTemplate(map, shapeTemplate({".V"}, kObjectEvent));
  // The flags are set beforehand to show that placing an event clears them. The event's kind and
  // value are written straight into the visited cell and no reference is added; the passable cell
  // beside it stays untouched.
  map.CellAt(2, 2, 0)->SetFlag(kCellBlocked | kCellEntrance, true);
  map.PlaceObject(addObject(map, event, 2, 2, 0, 0x1234), true);
  const mapCell& marked = *map.CellAt(2, 2, 0);
  EXPECT_EQ(marked.kind, kObjectEvent);
  EXPECT_EQ(marked.value, 0x1234u);
  EXPECT_FALSE(marked.HasFlag(kCellBlocked));
  EXPECT_FALSE(marked.HasFlag(kCellEntrance));
  EXPECT_TRUE(marked.objectRefs.empty());
  EXPECT_EQ(map.CellAt(1, 2, 0)->kind, 0);
  EXPECT_TRUE(map.CellAt(1, 2, 0)->objectRefs.empty());

  // A refresh leaves an event cell alone.
  map.RefreshCell(*map.CellAt(2, 2, 0), true);
  EXPECT_EQ(map.CellAt(2, 2, 0)->kind, kObjectEvent);
}

// Placing these kinds reports success but changes no cell. The shape would otherwise make (3, 3)
// an entrance, and four objects in a row on the same cell would leave references behind.
TEST_F(GameTest, HeroesBoatsAndTheGrailTakeNoCells) {
  makeMap(8, false);
  mapData& map = g().map;
  for (int kind : {kObjectHero, kObjectHeroPlaceholder, kObjectBoat, kObjectGrail}) {
    const uint16_t shape = addTemplate(map, shapeTemplate({"V"}, kind));
    EXPECT_TRUE(map.PlaceObject(addObject(map, shape, 3, 3), true));
  }
  EXPECT_TRUE(map.CellAt(3, 3, 0)->objectRefs.empty());
  EXPECT_EQ(map.CellAt(3, 3, 0)->kind, 0);
}

TEST_F(GameTest, RefreshCellKeepsAStandingHero) {
  makeMap(8, false);
  mapData& map = g().map;
  hero& visitor = g().heroes[11];
  visitor.placement.x = 3;
  visitor.placement.y = 3;
  visitor.placement.level = 0;
  visitor.placement.PlaceOnMap(kObjectHero, 11);

  const uint16_t mine = addTemplate(map, shapeTemplate({"V"}, 53, 2));
  // The hero already stands here, so the mine must not overwrite the cell's kind and value. It
  // goes into the hero's saved fields instead, and the cell goes on showing hero 11.
  map.PlaceObject(addObject(map, mine, 3, 3, 0, 9), true);
  const mapCell& cell = *map.CellAt(3, 3, 0);
  EXPECT_EQ(cell.kind, kObjectHero);
  EXPECT_EQ(cell.value, 11u);
  EXPECT_TRUE(visitor.placement.isPlaced);
  EXPECT_EQ(visitor.placement.savedObjectKind, 53);
  EXPECT_EQ(visitor.placement.savedObjectFlag, 1);
  // This field receives the mine's value, the 9 passed to addObject, and not its position in
  // map.objects.
  EXPECT_EQ(visitor.placement.savedObjectIndex, 9);
  EXPECT_EQ(cell.GetVisitingObjectType(), 53);

  // Stepping off restores the cell from the saved fields, so a mine placed under the hero appears
  // with its kind, value and entrance as if the hero had never stood there.
  visitor.placement.RemoveFromMap();
  EXPECT_EQ(cell.kind, 53);
  EXPECT_EQ(cell.value, 9u);
  EXPECT_TRUE(cell.HasFlag(kCellEntrance));
}

}  // namespace
