// The map's cells and shroud: allocation, cell order and packed positions,
// team bits, and the cell queries that look through heroes and boats.
#include "game/state/map_data.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

using namespace state_testing;

namespace {

// Fills nothing in by hand before the loop, so the expected values are the ones a cell has right
// after allocation. The two index fields start at -1, since 0 would already name the first entry
// of an array.
TEST_F(GameTest, AllocateGivesFreshCellsAndShroud) {
  makeMap(36, true);
  mapData& map = g().map;
  // 36 columns by 36 rows on 2 levels is 2592, and the shroud table holds one word for each of
  // those cells.
  ASSERT_EQ(map.cells.size(), 2592u);
  EXPECT_EQ(ShroudTableSize(), 2592u);
  for (const mapCell& cell : map.cells) {
    EXPECT_EQ(cell.subtype, -1);
    EXPECT_EQ(cell.objectIndex, -1);
    EXPECT_TRUE(cell.objectRefs.empty());
    EXPECT_EQ(cell.kind, 0);
    EXPECT_EQ(cell.flags, 0);
    EXPECT_EQ(cell.value, 0u);
  }
  EXPECT_EQ(GetShroudBits(35, 35, 1), 0);

  // A second allocation replaces both.
  *GetShroudCell(1, 1, 0) = 0x00FF;
  // Both the shroud and the cell list are dirtied first. Without that, an allocation that kept the
  // old contents would still pass the checks below.
  map.cells[0].objectRefs.push_back({});
  ASSERT_TRUE(map.Allocate(36, false));
  EXPECT_EQ(map.cells.size(), 1296u);
  EXPECT_TRUE(map.cells[0].objectRefs.empty());
  EXPECT_EQ(GetShroudBits(1, 1, 0), 0);
}

// A cell's references against a vector doing the same, through the
// lengths where the list moves from the cell's own room to the heap.
TEST(CellObjectList, HoldsAnyNumberOfReferencesInOrder) {
  // The index is the running number, so entries that swap places show up in the comparison. The
  // offsets repeat after seven entries and the order key is 1 throughout.
  auto reference = [](int i) { return cellObjectRef{static_cast<uint16_t>(i), static_cast<uint8_t>(i % 7), 1}; };
  // Compares size, emptiness and then the three fields of each entry. Sizes are checked first, so
  // the loop does not index past the end of a shorter list.
  auto same = [](const cellObjectList& list, const std::vector<cellObjectRef>& model) {
    if (list.size() != model.size() || list.empty() != model.empty()) return false;
    for (size_t i = 0; i < model.size(); ++i) {
      if (list[i].objectIndex != model[i].objectIndex || list[i].offsets != model[i].offsets ||
          list[i].orderKey != model[i].orderKey) {
        return false;
      }
    }
    return true;
  };
  // Each operation is done to the list and to the vector in step, and the two are compared after
  // each group. The small counts sit close together because the change from inner room to heap
  // happens at short lengths.
  for (int count : {0, 1, 2, 3, 4, 5, 9, 40}) {
    cellObjectList list;
    std::vector<cellObjectRef> model;
    for (int i = 0; i < count; ++i) {
      list.push_back(reference(i));
      model.push_back(reference(i));
    }
    ASSERT_TRUE(same(list, model)) << count;
    // Inserted at the front, in the middle and at the end, the last one a
    // reference of the list itself while it is full.
    list.insert(list.begin(), reference(100));
    // At count 0 the middle of the one-entry list is also its front (1 / 2 = 0), so 101 ends up
    // before 100. From count 1 on, 100 stays in front.
    model.insert(model.begin(), reference(100));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2), reference(101));
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(model.size() / 2), reference(101));
    // Adds at most one filler to reach an even length: count 1 has three entries after the two
    // insertions and becomes four, while count 2 already has four and gets none.
    while (list.size() % 2 != 0) {
      list.push_back(reference(102));
      model.push_back(reference(102));
    }
    // The argument lives in the list's own storage. If growing released the old room before taking
    // the value, the new last entry would be read from memory that is gone.
    list.push_back(list.front());
    model.push_back(model.front());
    ASSERT_TRUE(same(list, model)) << count;
    EXPECT_EQ(list.back().objectIndex, model.front().objectIndex) << count;
    EXPECT_EQ(list.rbegin()->objectIndex, model.rbegin()->objectIndex) << count;
    // Walks the reverse iterators from end to end, which catches a range that starts or stops one
    // entry off even when the first entry reads correctly.
    EXPECT_EQ(std::distance(list.rbegin(), list.rend()), static_cast<std::ptrdiff_t>(model.size())) << count;

    // Erased from the middle and the front, and the last taken off.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2));
    model.erase(model.begin() + static_cast<std::ptrdiff_t>(model.size() / 2));
    // At count 0 three entries have become two by now. Erasing the front leaves one, so the
    // returned iterator can still be dereferenced, and the pop_back below then empties the list.
    // The copy and move steps therefore also run on an empty list.
    EXPECT_EQ(list.erase(list.begin())->objectIndex, model.erase(model.begin())->objectIndex) << count;
    list.pop_back();
    model.pop_back();
    ASSERT_TRUE(same(list, model)) << count;

    // A copy and a move are the same list; the moved-from list is empty.
    cellObjectList copy = list;
    EXPECT_TRUE(same(copy, model)) << count;
    // The later checks rely on a promise of this list that C++ does not give for types in general:
    // after a move the source is empty and can be filled again.
    cellObjectList moved = std::move(copy);
    EXPECT_TRUE(same(moved, model)) << count;
    EXPECT_TRUE(copy.empty()) << count;
    copy.push_back(reference(7));
    EXPECT_EQ(copy.size(), 1u) << count;

    // Assigned over a short list and a long one.
    cellObjectList shortList{reference(1)};
    // One entry and five entries give targets of different room, so the same source is assigned
    // both over a smaller list and over a larger one in several of the rounds.
    cellObjectList longList{reference(1), reference(2), reference(3), reference(4), reference(5)};
    shortList = list;
    longList = list;
    EXPECT_TRUE(same(shortList, model)) << count;
    EXPECT_TRUE(same(longList, model)) << count;
    shortList = cellObjectList{reference(8)};
    // The target already holds entries here, unlike in the move construction above, so its old
    // contents have to be given up as the new ones are taken over.
    longList = std::move(moved);
    EXPECT_EQ(shortList.size(), 1u) << count;
    EXPECT_TRUE(same(longList, model)) << count;

    // Grown with zero references, shrunk, and emptied.
    list.resize(model.size() + 3);
    // The vector value-initialises its added entries, so the comparison holds the list to the same
    // contents and not just to the same length.
    model.resize(model.size() + 3);
    ASSERT_TRUE(same(list, model)) << count;
    // The three entries added above guarantee a length of at least 3, so this is a real shrink
    // even in the round where the list had been empty.
    list.resize(1);
    model.resize(1);
    ASSERT_TRUE(same(list, model)) << count;
    list.clear();
    EXPECT_TRUE(list.empty()) << count;
    EXPECT_EQ(list.begin(), list.end()) << count;
  }
}

// Cells read over cells that held lists of other lengths get exactly the
// lists written, whatever room each held before.
TEST_F(GameTest, CellListsOfAnyLengthSurviveAWriteAndARead) {
  makeMap(36, false);
  mapData& map = g().map;
  // Read backwards, these lengths give cell 7 one entry before it receives 12, and cell 1 twelve
  // entries before it receives 1. Cell 4 has seven both times, so growing, shrinking and equal
  // lengths are all met.
  const std::vector<size_t> lengths = {0, 1, 2, 3, 7, 2, 0, 12, 1};
  for (size_t i = 0; i < lengths.size(); ++i) {
    for (size_t j = 0; j < lengths[i]; ++j) {
      // The cell number goes into the order key and the position into the offsets, with their sum
      // as the index. An entry that lands in the wrong cell or at the wrong place is then
      // recognisable.
      map.cells[i].objectRefs.push_back({static_cast<uint16_t>(j + i), static_cast<uint8_t>(j), static_cast<uint8_t>(i)});
    }
  }
  ByteWriter writer;
  map.WriteCells(writer, 0);
  // Read over a map whose cells hold the lists in reverse.
  for (size_t i = 0; i < lengths.size(); ++i) map.cells[i].objectRefs.resize(lengths[lengths.size() - 1 - i]);
  ByteReader reader(writer.data());
  ASSERT_TRUE(map.ReadCells(reader, 0));
  // Reading must use up exactly what was written. A list length misread by the reader could
  // otherwise leave bytes over without an error.
  EXPECT_TRUE(reader.atEnd());
  for (size_t i = 0; i < lengths.size(); ++i) {
    const cellObjectList& list = map.cells[i].objectRefs;
    ASSERT_EQ(list.size(), lengths[i]) << i;
    for (size_t j = 0; j < lengths[i]; ++j) {
      EXPECT_EQ(list[j].objectIndex, j + i) << i;
      EXPECT_EQ(list[j].offsets, j) << i;
      EXPECT_EQ(list[j].orderKey, i) << i;
    }
  }
  ByteWriter again;
  map.WriteCells(again, 0);
  // Writing the cells again and comparing bytes also covers the written cell data that the loop
  // above does not look at.
  EXPECT_EQ(again.data(), writer.data());
}

// The accepted sizes run from 1 to 256, and both ends are tried after the refusals.
TEST_F(GameTest, AllocateRefusesSizesOutsideTheBounds) {
  makeMap(36, false);
  // The square of 1 << 20 is 2 to the 40th, too large for a 32-bit int, so the size has to be
  // refused before it is multiplied. The last entry is the smallest int, written as a subtraction
  // because 2147483648 itself does not fit an int.
  for (int size : {0, -1, 257, 1 << 20, -2147483647 - 1}) {
    EXPECT_FALSE(g().map.Allocate(size, true)) << size;
  }
  // A refused call must leave the earlier map standing, both its size and its cells.
  EXPECT_EQ(g().map.size, 36);
  EXPECT_EQ(g().map.cells.size(), 1296u);
  EXPECT_TRUE(g().map.Allocate(1, false));
  EXPECT_EQ(g().map.cells.size(), 1u);
  EXPECT_TRUE(g().map.Allocate(256, true));
  // 256 * 256 * 2 = 131072 cells, the largest map that can be allocated.
  EXPECT_EQ(g().map.cells.size(), 131072u);
}

TEST_F(GameTest, CellOrderRunsXThenYThenLevel) {
  makeMap(36, true);
  mapData& map = g().map;
  // The index is x + size * (y + size * level), here 5 + 36 * (7 + 36) = 1553.
  EXPECT_EQ(map.CellAt(5, 7, 1), &map.cells[1553]);
  EXPECT_EQ(map.CellAt(0, 0, 0), &map.cells[0]);
  EXPECT_EQ(map.CellAt(35, 35, 1), &map.cells[2591]);
  // Each coordinate needs its own check. By the formula alone, x = 36 on row 0 would quietly give
  // index 36, which is the cell at (0, 1).
  EXPECT_EQ(map.CellAt(36, 0, 0), nullptr);
  EXPECT_EQ(map.CellAt(0, -1, 0), nullptr);
  EXPECT_EQ(map.CellAt(0, 0, 2), nullptr);
  ASSERT_TRUE(map.Allocate(36, false));
  // The same position was valid a moment ago. With one level allocated, level 1 is out of bounds
  // and must not index past the cells.
  EXPECT_EQ(map.CellAt(5, 7, 1), nullptr);
}

TEST(MapPoint, PackingAndItsThreeBytes) {
  // x takes the low ten bits, y the next ten, and the level starts at bit 20: 3 + (2 << 10) + (1
  // << 20) = 0x100803. Written lowest byte first, that is 03 08 10.
  const mapPoint point = mapPoint::Pack(3, 2, 1);
  ByteWriter writer;
  point.write(writer);
  EXPECT_EQ(writer.data(), (std::vector<uint8_t>{0x03, 0x08, 0x10}));
  ByteReader reader(writer.data());
  mapPoint back;
  EXPECT_TRUE(back.read(reader));
  EXPECT_EQ(back, point);
  EXPECT_EQ(back.x(), 3);
  EXPECT_EQ(back.y(), 2);
  EXPECT_EQ(back.level(), 1);

  const mapPoint none = mapPoint::None(0);
  // None sets the twenty bits of x and y, and as signed ten-bit fields both then read as -1.
  EXPECT_EQ(none.bits & 0xFFFFF, 0xFFFFFu);
  EXPECT_TRUE(none.IsNone());
  EXPECT_EQ(none.x(), -1);
  EXPECT_EQ(none.y(), -1);
  // An x of 1023 has the same ten bits as -1, but one full field is not enough to make a point
  // None.
  EXPECT_FALSE(mapPoint::Pack(1023, 0, 0).IsNone());
  EXPECT_EQ(mapPoint::Pack(143, 1000, 0).y(), 1000 - 1024);  // fields are signed
}

TEST_F(GameTest, ShroudWordsFollowTheCellOrder) {
  makeMap(36, true);
  *GetShroudCell(5, 7, 1) = 0x0105;
  EXPECT_EQ(GetShroudBits(5, 7, 1), 0x0105);
  EXPECT_EQ(GetShroudBits(5, 7, 0), 0);
  // Positions outside the table read 0 and write nowhere that is read.
  EXPECT_EQ(GetShroudBits(36, 0, 0), 0);
  EXPECT_EQ(GetShroudBits(0, 0, 2), 0);
  *GetShroudCell(-1, 0, 0) = 0xFFFF;
  // The pointer handed out for a position outside the table must still be writable. The word
  // stored through it must not appear in the table, and the last cell is the one looked at here.
  EXPECT_EQ(GetShroudBits(35, 35, 1), 0);
  // After the table is freed, reads take the same path as positions outside it and give 0,
  // although (5, 7, 1) held a word before.
  FreeShroudTable();
  EXPECT_EQ(ShroudTableSize(), 0u);
  EXPECT_EQ(GetShroudBits(5, 7, 1), 0);
}

// The bit for a colour is 5 plus its number, and a player's call sets the bits of the whole team,
// the player's own included. Colour 1 shares team 1 with colour 3, so bits 6 and 8 give 0x0140. A
// player number past the last colour leaves the word as it was.
TEST_F(GameTest, AlliedPlayerBits) {
  const int8_t teams[kPlayerCount] = {0, 1, 0, 1, 2, 2, 2, 2};
  std::copy(std::begin(teams), std::end(teams), g().header.teams);
  struct Case {
    uint16_t start;
    uint16_t player;
    uint16_t expected;
  };
  const Case cases[] = {
      {0x0000, 2, 0x00A0},   // colours 0 and 2: bits 5 and 7
      {0x0000, 1, 0x0140},   // colours 1 and 3
      {0x0000, 4, 0x1E00},   // colours 4-7
      {0xE01F, 2, 0xE0BF},   // other bits stay
      {0x0000, 8, 0x0000},
      {0x1234, 0xFFFF, 0x1234},
  };
  for (const Case& c : cases) {
    uint16_t word = c.start;
    SetAlliedPlayerBits(&word, c.player);
    EXPECT_EQ(word, c.expected) << c.player;
  }
}

TEST_F(GameTest, FreeLand) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t hole = addTemplate(map, shapeTemplate({"."}, kObjectHole));
  const uint16_t decoration = addTemplate(map, shapeTemplate({"."}, 120));
  // The order of these two calls matters: the hole becomes object 0 and the decoration object 1,
  // and the reference lists in the cases below use those numbers.
  addObject(map, hole, 3, 3);
  addObject(map, decoration, 4, 3);
  struct Case {
    const char* name;
    int terrain;
    uint16_t flags;
    int kind;
    std::vector<uint16_t> refs;
    bool expected;
  };
  const Case cases[] = {
      {"empty land", 2, kCellStandable, 0, {}, true},
      {"water", kTerrainWater, kCellStandable, 0, {}, false},
      {"rock", kTerrainRock, kCellStandable, 0, {}, false},
      {"not standable", 2, 0, 0, {}, false},
      {"grail", 2, kCellStandable, kObjectGrail, {}, true},
      {"coast", 2, kCellStandable, kObjectCoast, {1}, true},
      {"coast with a hole", 2, kCellStandable, kObjectCoast, {1, 0}, false},
      {"an object", 2, kCellStandable, 53, {}, false},
  };
  for (const Case& c : cases) {
    // The cell itself is not part of the map. Only its reference numbers lead back to the objects
    // added above, which is why the game's map has to be filled first. In the case {1, 0} the hole
    // comes second, so looking at the first reference alone would miss it.
    mapCell cell;
    cell.terrain = c.terrain;
    cell.flags = c.flags;
    cell.kind = c.kind;
    for (uint16_t index : c.refs) cell.objectRefs.push_back({index, 0, 0});
    EXPECT_EQ(cell.IsFreeLand(), c.expected) << c.name;
  }
}

// An event is seen when the current player's bit is among the colours listed from bit 10 up. A
// computer player also needs bit 18, and that bit does not stand in for being listed.
TEST_F(GameTest, EventVisibility) {
  player local;
  local.human = 1;
  local.playsHere = 1;
  player computer;
  struct Case {
    const char* name;
    player* current;
    int bit;
    uint32_t value;
    int kind;
    bool expected;
  };
  // Colour 2 has player bit 0x4, so the shift by 10 puts it at bit 12 of the cell's value.
  const uint32_t forColour2 = 0x4u << 10;
  const uint32_t forComputers = 1u << 18;
  const Case cases[] = {
      {"local human listed", &local, 0x4, forColour2, kObjectEvent, true},
      {"local human not listed", &local, 0x8, forColour2, kObjectEvent, false},
      {"computer without the computer bit", &computer, 0x4, forColour2, kObjectEvent, false},
      {"computer with the computer bit", &computer, 0x4, forColour2 | forComputers, kObjectEvent, true},
      {"computer bit but not listed", &computer, 0x8, forColour2 | forComputers, kObjectEvent, false},
      {"not an event cell", &local, 0x4, forColour2, 5, false},
  };
  for (const Case& c : cases) {
    gTurn.currentPlayer = c.current;
    gTurn.currentPlayerBit = c.bit;
    mapCell cell;
    cell.kind = c.kind;
    cell.value = c.value;
    EXPECT_EQ(cell.IsEventVisibleToCurrentPlayer(), c.expected) << c.name;
  }
}

TEST_F(GameTest, QueriesLookThroughHeroesAndBoats) {
  makeMap(8, false);
  mapCell& cell = *g().map.CellAt(2, 2, 0);
  cell.kind = kObjectTown;
  cell.value = 0;
  cell.SetFlag(kCellEntrance, true);
  // The cell's value 0 names this town, so the entry must exist before the hero is placed, as
  // placing it writes the visiting hero into the town.
  g().towns.resize(1);

  hero& visitor = g().heroes[17];
  visitor.placement.x = 2;
  visitor.placement.y = 2;
  visitor.placement.level = 0;
  // Placing a hero overwrites the cell's kind and value with the hero's own. What was there is
  // kept with the hero, and the queries follow the hero number in the cell to find it.
  visitor.placement.PlaceOnMap(kObjectHero, 17);
  EXPECT_EQ(cell.kind, kObjectHero);
  EXPECT_EQ(cell.value, 17u);
  EXPECT_EQ(g().towns[0].visitingHero, 17);
  EXPECT_EQ(cell.GetVisitingObjectType(), kObjectTown);
  EXPECT_EQ(cell.GetVisitingObjectValue(), 0u);
  EXPECT_TRUE(cell.IsEntranceUnderHero());

  // A hero value that names no hero counts as nothing underneath.
  for (uint32_t value : {0xFFFFFFFFu, 128u, 5000u}) {
    mapCell odd;
    odd.kind = kObjectHero;
    odd.value = value;
    // The flag is set on the cell itself, yet the answer below is false. What counts is the
    // entrance remembered by the hero, and these numbers lead to no hero.
    odd.SetFlag(kCellEntrance, true);
    EXPECT_EQ(odd.GetVisitingObjectType(), 0) << value;
    EXPECT_EQ(odd.GetVisitingObjectValue(), 0u) << value;
    EXPECT_FALSE(odd.IsEntranceUnderHero()) << value;
  }
  // An unplaced hero covers nothing.
  mapCell stale;
  stale.kind = kObjectHero;
  stale.value = 30;
  // Number 30 does name a hero, but one that has not been placed, so nothing remembered in it may
  // be taken as lying under this cell.
  EXPECT_EQ(stale.GetVisitingObjectType(), 0);

  // Removing the hero puts the covered object back into the cell and resets the town's visitor to
  // -1.
  visitor.placement.RemoveFromMap();
  EXPECT_EQ(cell.kind, kObjectTown);
  EXPECT_EQ(g().towns[0].visitingHero, -1);
  EXPECT_TRUE(cell.HasFlag(kCellEntrance));

  // Two boats make 1 the last valid number and 2 the first one past the end, which the stray boat
  // cell below uses.
  g().boats.resize(2);
  boat& ship = g().boats[1];
  ship.placement.x = 5;
  ship.placement.y = 6;
  ship.placement.level = 0;
  mapCell& water = *g().map.CellAt(5, 6, 0);
  water.kind = 0;
  ship.placement.PlaceOnMap(kObjectBoat, 1);
  EXPECT_EQ(water.kind, kObjectBoat);
  EXPECT_EQ(water.GetVisitingObjectType(), 0);
  EXPECT_FALSE(water.IsEntranceUnderHero());
  mapCell lostBoat;
  lostBoat.kind = kObjectBoat;
  lostBoat.value = 2;  // past the boat array
  EXPECT_EQ(lostBoat.GetVisitingObjectType(), 0);
}

TEST_F(GameTest, OccupantsOutsideTheMapStayUnplaced) {
  makeMap(8, false);
  hero& stray = g().heroes[3];
  // On a map of 8 the columns run from 0 to 7, so 8 is the first one outside.
  stray.placement.x = 8;
  stray.placement.y = 0;
  stray.placement.level = 0;
  stray.placement.PlaceOnMap(kObjectHero, 3);
  EXPECT_FALSE(stray.placement.isPlaced);
  // Removing an occupant that was not placed has to be harmless, since there is no covered cell to
  // restore.
  stray.placement.RemoveFromMap();
  EXPECT_FALSE(stray.placement.isPlaced);
}

TEST_F(GameTest, ObjectEntranceCell) {
  makeMap(8, false);
  mapData& map = g().map;
  // The shape's bottom right corner is the anchor. Anchored at (4, 4), it covers (3, 3) to (4, 4),
  // and the V, its entrance, falls on (3, 4).
  const uint16_t mine = addTemplate(map, shapeTemplate({"XX", "VX"}, 53));
  const uint16_t wall = addTemplate(map, shapeTemplate({"X"}, 120));
  const int mineIndex = addObject(map, mine, 4, 4);
  const int wallIndex = addObject(map, wall, 1, 1);

  mapCell& entrance = *map.CellAt(3, 4, 0);
  entrance.SetFlag(kCellEntrance, true);
  entrance.kind = 99;
  entrance.objectIndex = 500;  // not looked at: the cell is an entrance itself
  EXPECT_EQ(entrance.GetObjectEntranceCell(), &entrance);

  mapCell& body = *map.CellAt(4, 3, 0);
  body.kind = 53;
  body.objectIndex = static_cast<int16_t>(mineIndex);
  // The answer comes from the object's template and anchor: the entrance lies one column left of
  // (4, 4).
  EXPECT_EQ(body.GetObjectEntranceCell(), map.CellAt(3, 4, 0));

  mapCell& wallCell = *map.CellAt(1, 1, 0);
  wallCell.kind = 120;
  wallCell.objectIndex = static_cast<int16_t>(wallIndex);
  EXPECT_EQ(wallCell.GetObjectEntranceCell(), nullptr);  // no entrance

  // The body cell still carries the mine's valid index here, so the null answer is due to the kind
  // alone.
  for (int kind : {0, kObjectCoast, kObjectEvent, kObjectGrail}) {
    body.kind = kind;
    EXPECT_EQ(body.GetObjectEntranceCell(), nullptr) << kind;
  }
  body.kind = 53;
  // Objects 0 and 1 exist, so 2 is the first number past the end. The negative and the very large
  // index must be refused before the object array is read.
  for (int16_t index : {int16_t{-1}, int16_t{2}, int16_t{30000}}) {
    body.objectIndex = index;
    EXPECT_EQ(body.GetObjectEntranceCell(), nullptr) << index;
  }
}

TEST_F(GameTest, SpecialGround) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t magicPlains = addTemplate(map, shapeTemplate({"."}, 46));
  const uint16_t cursedGround = addTemplate(map, shapeTemplate({"."}, 21));
  const uint16_t tree = addTemplate(map, shapeTemplate({"X"}, 120));
  addObject(map, magicPlains, 0, 0);
  addObject(map, cursedGround, 0, 0);
  addObject(map, tree, 0, 0);

  mapCell ground;
  // Entry 2 is the tree, which is no special ground. It stands last and must not wipe out the 21
  // found just before it.
  ground.objectRefs = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  EXPECT_EQ(ground.GetSpecialGroundKind(), 21);  // the last such entry wins
  ground.objectRefs = {{1, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(ground.GetSpecialGroundKind(), 46);
  ground.objectRefs = {{2, 0, 0}};
  EXPECT_EQ(ground.GetSpecialGroundKind(), 0);

  // This is a copy, so changing it leaves the map alone. Only a garrison of subtype 1 counts as
  // special ground.
  mapCell gate = *map.CellAt(3, 3, 0);
  gate.kind = kObjectGarrison;
  gate.subtype = 1;
  gate.SetFlag(kCellEntrance, true);
  EXPECT_EQ(gate.GetSpecialGroundKind(), kObjectGarrison);
  gate.subtype = 0;
  EXPECT_EQ(gate.GetSpecialGroundKind(), 0);

  // The same gate with a hero standing in it.
  mapCell& real = *map.CellAt(3, 3, 0);
  real.kind = kObjectGarrison;
  real.subtype = 1;
  real.SetFlag(kCellEntrance, true);
  hero& guard = g().heroes[2];
  guard.placement.x = 3;
  guard.placement.y = 3;
  guard.placement.level = 0;
  guard.placement.PlaceOnMap(kObjectHero, 2);
  // The cell's kind is now the hero's, so the garrison can only be found by looking underneath
  // him.
  EXPECT_EQ(real.GetSpecialGroundKind(), kObjectGarrison);
}

// A cell asked without a game (a tool, a test, a screen drawn before the
// game exists) answers none instead of reading a game that is not there.
TEST_F(GameTest, WithoutAGameTheCellQueriesAnswerNone) {
  makeMap(8, false);
  mapData& map = g().map;
  const uint16_t magicPlains = addTemplate(map, shapeTemplate({"."}, 46));
  addObject(map, magicPlains, 0, 0);
  mapCell ground;
  ground.objectRefs = {{0, 0, 0}};
  ground.terrain = 2;
  mapCell heroCell;
  heroCell.kind = kObjectHero;
  heroCell.subtype = 1;
  heroCell.value = 2;
  mapCell boatCell;
  boatCell.kind = kObjectBoat;
  boatCell.value = 0;
  mapCell covered;
  covered.kind = 98;
  covered.objectIndex = 0;
  mapCell coast;
  coast.kind = kObjectCoast;
  coast.terrain = 2;
  coast.SetFlag(kCellStandable, true);
  coast.objectRefs = {{0, 0, 0}};
  // Shows that the cell does answer 46 while there is a game, so the 0 expected later is really
  // caused by the game being gone.
  ASSERT_EQ(ground.GetSpecialGroundKind(), 46);

  game* kept = gGame;
  gGame = nullptr;
  struct queryCase {
    const char* name;
    bool answer;
  };
  // The queries run while this array is being initialised, with the game pointer null. Only their
  // results are stored, and the expectations wait until the pointer is back, as the fixture needs
  // the game again. The coast counts as free land because its references cannot be looked up, so
  // no hole is found.
  const queryCase cases[] = {
      {"special ground of ground under an object", ground.GetSpecialGroundKind() == 0},
      {"special ground of a hero's cell", heroCell.GetSpecialGroundKind() == 0},
      {"what a hero stands on", heroCell.GetVisitingObjectType() == kObjectNone},
      {"what a boat lies on", boatCell.GetVisitingObjectType() == kObjectNone},
      {"the value under a boat", boatCell.GetVisitingObjectValue() == 0},
      {"an entrance under a hero", !heroCell.IsEntranceUnderHero()},
      {"a covered cell's entrance", covered.GetObjectEntranceCell() == nullptr},
      {"free land on the coast", coast.IsFreeLand()},
  };
  gGame = kept;
  for (const queryCase& c : cases) EXPECT_TRUE(c.answer) << c.name;
}

}  // namespace
