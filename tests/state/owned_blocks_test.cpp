// The saved forms of the owned map objects and the obelisks: each block
// written byte for byte, read back field by field, and refused when cut
// short or when a value would index outside a table.
#include "game/state/game.h"
#include "tests/state/file_bytes.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <functional>

using namespace state_testing;

namespace {

// A small world of owned objects, one of each kind with every field set.
void fillObjects(game& world) {
  world.signTexts = {{1, "North"}, {0, ""}};
  mine lighthouse;
  lighthouse.owner = 2;
  lighthouse.resource = 100;
  lighthouse.abandoned = 1;
  lighthouse.guard = 70;
  // Above 127, so the count survives only if its byte is read back as unsigned.
  lighthouse.guardCount = 150;
  lighthouse.x = 9;
  lighthouse.y = 8;
  lighthouse.level = 1;
  // The second mine keeps its defaults. Its owner and guard are -1, which the block holds as 0xFF.
  world.mines = {lighthouse, mine{}};
  dwelling den;
  den.owner = 4;
  den.kind = 20;
  den.subtype = 1;
  den.creatures[0] = 32;
  den.creatures[1] = 33;
  den.creatures[2] = 116;
  den.creatures[3] = -1;
  den.available[0] = 6;
  // A negative stock shows that the field is written as 16 bits in two's complement: -2 becomes
  // 0xFFFE.
  den.available[3] = -2;
  den.x = 3;
  den.y = 4;
  den.level = 0;
  den.guards.Add(33, 18, -1);
  den.spare = 255;
  world.dwellings = {den};
  garrison gate;
  gate.owner = -1;
  // The last argument names the slot, so the stack sits in slot 3 behind three empty ones. The -1
  // used for the dwelling's guards leaves the choice to Add, which takes slot 0.
  gate.army.Add(2, 20, 3);
  gate.x = 30;
  gate.y = 31;
  gate.level = 1;
  world.garrisons = {gate};
  boat ship;
  ship.inUse = 1;
  // Must equal the boat's position in the list; the reader refuses a record where the two differ.
  ship.index = 0;
  ship.boatKind = 1;
  ship.facing = 5;
  ship.owner = 6;
  ship.hero = 77;
  ship.aboard = 1;
  ship.placement.x = 12;
  ship.placement.y = 13;
  ship.placement.level = 0;
  world.boats = {ship};
  world.obeliskCount = 3;
  world.obeliskVisits[0] = 0x81;
  world.obeliskVisits[2] = 0x04;
}

// Builds an army as it is saved: seven types, then seven counts, four bytes each, 56 bytes in all.
// Pairs fill the slots from 0 on and there may be at most seven; a negative type leaves its slot
// empty.
FileBytes armyBytes(std::initializer_list<std::pair<int, int>> stacks) {
  int32_t types[7] = {-1, -1, -1, -1, -1, -1, -1};
  int32_t counts[7] = {};
  int slot = 0;
  for (const auto& [first, second] : stacks) {
    if (first >= 0) {
      types[slot] = first;
      counts[slot] = second;
    }
    // The slot advances for empty pairs too, which is how three pairs of {-1, 0} bring {2, 20} to
    // slot 3.
    ++slot;
  }
  FileBytes bytes;
  for (int32_t type : types) bytes.u32(static_cast<uint32_t>(type));
  for (int32_t count : counts) bytes.u32(static_cast<uint32_t>(count));
  return bytes;
}

// The 19 bytes saved for a boat's place: three 16-bit coordinates followed by 13 bytes that are
// all zero for a boat made in fillObjects.
FileBytes occupantBytes(int x, int y, int level) {
  FileBytes bytes;
  bytes.u16(static_cast<uint32_t>(x)).u16(static_cast<uint32_t>(y)).u16(static_cast<uint32_t>(level));
  return bytes.u8(0).zeros(3).u32(0).u8(0).u32(0);
}

// Pairs a block's writer and reader, as member pointers, with the bytes expected for the world
// that fillObjects makes. Both must change together.
struct Block {
  const char* name;
  void (game::*write)(ByteWriter&) const;
  bool (game::*read)(ByteReader&);
  FileBytes bytes;
};

// The order matters: other tests pick a block by its index here, such as 1 for the mines, so a new
// block belongs at the end.
std::vector<Block> blocks() {
  std::vector<Block> list;
  list.push_back({"signs", &game::WriteSignTexts, &game::ReadSignTexts,
                  FileBytes().u8(2).text16("North").u8(1).text16("").u8(0)});
  list.push_back({"mines", &game::WriteMines, &game::ReadMines,
                  FileBytes().u8(2).u8(2).u8(100).u8(1).u8(70).u8(150).u8(9).u8(8).u8(1)
                             .u8(0xFF).u8(0).u8(0).u8(0xFF).u8(0).u8(0).u8(0).u8(0)});
  list.push_back({"dwellings", &game::WriteDwellingList, &game::ReadDwellingList,
                  FileBytes().u16(1).u8(4).u8(20).u8(1).u8(32).u8(33).u8(116).u8(0xFF)
                             .u16(6).u16(0).u16(0).u16(0xFFFE).u8(3).u8(4).u8(0)
                             .append(armyBytes({{33, 18}})).u8(255)});
  list.push_back({"garrisons", &game::WriteGarrisons, &game::ReadGarrisons,
                  FileBytes().u8(1).u8(0xFF).append(armyBytes({{-1, 0}, {-1, 0}, {-1, 0}, {2, 20}}))
                      .u8(30).u8(31).u8(1)});
  list.push_back({"boats", &game::WriteBoats, &game::ReadBoats,
                  FileBytes().u8(1).u8(1).u8(0).u8(1).u8(5).u8(6).u16(77).u8(1).append(occupantBytes(12, 13, 0))});
  // The block has a fixed size whatever the count: one byte for the count and 48 for the visits,
  // here three given and 45 zeros.
  FileBytes obelisks;
  obelisks.u8(3).u8(0x81).u8(0).u8(0x04).zeros(45);
  list.push_back({"obelisks", &game::WriteObelisks, &game::ReadObelisks, obelisks});
  return list;
}

TEST_F(GameTest, OwnedObjectBlocksAreWrittenByteForByteAndReadBack) {
  fillObjects(g());
  for (const Block& block : blocks()) {
    SCOPED_TRACE(block.name);
    ByteWriter writer;
    (g().*block.write)(writer);
    ASSERT_TRUE(writer.ok());
    EXPECT_EQ(writer.data(), block.bytes.data);

    // Reading goes into a new game, so a field that the reader forgot could not be hidden by the
    // values already in g().
    game loaded;
    ByteReader reader(block.bytes.data);
    ASSERT_TRUE((loaded.*block.read)(reader));
    EXPECT_EQ(reader.remaining(), 0u);
    // Writing the loaded game again compares all saved fields at once, without a comparison for
    // each record type.
    ByteWriter again;
    (loaded.*block.write)(again);
    EXPECT_EQ(again.data(), block.bytes.data) << "every field came back";

    // Cut short anywhere, the block is refused.
    for (size_t cut = 0; cut < block.bytes.size(); ++cut) {
      game partial;
      // The reader sees only the first bytes of the block. For the 17 bytes of the mines the cuts
      // run from 0 to 16, so even one missing byte must be noticed.
      ByteReader shortReader(std::span<const uint8_t>(block.bytes.data).first(cut));
      EXPECT_FALSE((partial.*block.read)(shortReader)) << "cut at " << cut;
    }
  }
  const FileBytes minesBlock = blocks()[1].bytes;
  game loaded;
  ByteReader reader(minesBlock.data);
  ASSERT_TRUE(loaded.ReadMines(reader));
  EXPECT_EQ(loaded.mines[0].guard, 70);
  EXPECT_EQ(loaded.mines[1].owner, -1) << "read back signed";
  EXPECT_EQ(loaded.mines[1].guard, -1);
}

TEST_F(GameTest, OwnedObjectBlocksRefuseWhatWouldIndexOutsideATable) {
  fillObjects(g());
  const std::vector<Block> list = blocks();
  // One byte to spoil: the block's index in blocks(), the offset within it and the new value. In
  // {1, 4, 122} the mines block has its count at 0, then the first owner, resource, abandoned mark
  // and guard, so offset 4 is the guard.
  struct Hostile {
    size_t block;
    size_t offset;
    uint8_t value;
    const char* why;
  };
  const Hostile cases[] = {
      {1, 1, 8, "a mine owner beyond the players"},
      {1, 2, 7, "a resource beyond the seven"},
      {1, 2, 99, "a resource that is no lighthouse"},
      {1, 4, 122, "a guard beyond the creatures"},
      {2, 2, 8, "a dwelling owner beyond the players"},
      {2, 3, 18, "a dwelling that is neither kind"},
      {2, 6, 125, "a dwelling creature beyond the table"},
      {2, 22, 122, "a guard beyond the creatures"},
      {3, 1, 0x80, "a garrison owner beyond the players"},
      {3, 2, 200, "an army creature beyond the table"},
      {4, 0, 65, "more than 64 boats"},
      {4, 2, 1, "a boat whose index is not its place"},
      {4, 5, 9, "a boat owner beyond the players"},
      {4, 6, 128, "a hero beyond the 128"},
      {5, 0, 49, "more than 48 obelisks"},
  };
  for (const Hostile& c : cases) {
    // Each case spoils its own copy, so just one byte is wrong and the refusal can't come from an
    // earlier case.
    FileBytes bytes = list[c.block].bytes;
    bytes.data[c.offset] = c.value;
    game loaded;
    ByteReader reader(bytes.data);
    EXPECT_FALSE((loaded.*list[c.block].read)(reader)) << c.why;
  }
  // A count of more records than there are bytes for is refused too.
  const FileBytes count = FileBytes().u16(40000);
  game loaded;
  ByteReader many(count.data);
  // The count promises 40000 dwellings and no byte follows it.
  EXPECT_FALSE(loaded.ReadDwellingList(many));
}

TEST_F(GameTest, BlocksThatCannotHoldTheirRecordsFailTheWriter) {
  // The count is a single byte, so 255 records are the most it can tell; 256 has to fail the
  // writer instead of wrapping to 0.
  g().mines.resize(256);
  ByteWriter mines;
  g().WriteMines(mines);
  EXPECT_FALSE(mines.ok());
  g().boats.resize(65);
  ByteWriter boats;
  g().WriteBoats(boats);
  EXPECT_FALSE(boats.ok());
  // 255 is the largest count that fits the byte, so this one must still succeed.
  g().signTexts.resize(255);
  ByteWriter signs;
  g().WriteSignTexts(signs);
  EXPECT_TRUE(signs.ok());
}

}  // namespace
