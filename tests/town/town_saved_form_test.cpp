// The town's saved form: the bytes of a town whose fields all differ, laid
// out at their offsets, through the game's town block and back; a cut
// stream, hostile values and the bonus kind that means none.
#include "game/state/game.h"
#include "game/town/town_record.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using state_testing::GameTest;

// A town whose fields all hold different values.
town fixtureTown() {
  town t;
  t.id = 3;
  t.owner = 5;
  t.builtToday = 2;
  t.reserved1 = 0xA1;
  t.type = 6;
  t.x = 40;
  t.y = 41;
  t.level = 1;
  t.boatX = 39;
  t.boatY = 43;
  for (int i = 0; i < 7; ++i) {
    // Slot 3 has no creature but keeps its count of 400, so the saved form must carry type and
    // count independently of each other.
    t.garrisonArmy.type[i] = i == 3 ? -1 : 84 + i;
    t.garrisonArmy.count[i] = 100 * (i + 1);
  }
  t.garrisonHero = 17;
  t.visitingHero = 99;
  t.mageGuildLevel = 2;
  t.reserved2 = 0xB2;
  std::strcpy(t.name, "Hollowmere");
  for (int i = 0; i < 14; ++i) t.available[i] = static_cast<int16_t>(i * 3 - 2);
  for (int i = 0; i < 14; ++i) t.outsideDwellings[i] = 1000 + i;
  const uint8_t counts[5] = {5, 4, 0, 0, 1};
  std::memcpy(t.guildSpellCount, counts, 5);
  // Each standing bit is also set in the built mask, and each built bit in the allowed one. The
  // highest bit used is 43, the last building number the reader accepts.
  t.standingBuildings = 0x0000'0C01'2345'6789ull;
  t.builtBuildings = 0x0000'0E03'2345'67FFull;
  t.allowedBuildings = 0x0000'0FFF'FFFF'FFFFull;
  for (int level = 0; level < 5; ++level) {
    for (int slot = 0; slot < 6; ++slot) t.guildSpells[level][slot] = slot == 5 ? -1 : level * 10 + slot;
  }
  t.bannedSpells[0] = 0x8000'0001u;  // spells 0 and 31
  t.bannedSpells[1] = 0x0000'0100u;  // spell 40
  t.bannedSpells[2] = 0x0000'0020u;  // spell 69
  t.weeklyBonusReady = 1;
  t.bonusResourceAmount = 3;
  t.bonusResourceKind = 5;
  t.extraCreature = 71;
  t.extraAvailable = -7;
  return t;
}

// The bytes of fixtureTown, each field put at its offset.
std::vector<uint8_t> fixtureBytes() {
  std::vector<uint8_t> bytes(town::kSavedSize, 0);
  // Writes the low byte first: 1000 in four bytes becomes E8 03 00 00. The offsets are written out
  // as numbers so that a shift in the layout shows up as a mismatch.
  auto put = [&](size_t offset, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  const town t = fixtureTown();
  put(0, 3, 1);
  put(1, 5, 1);
  put(2, 2, 1);
  put(3, 0xA1, 1);
  put(4, 6, 1);
  put(5, 40, 1);
  put(6, 41, 1);
  put(7, 1, 1);
  put(8, 39, 1);
  put(9, 43, 1);
  for (int i = 0; i < 7; ++i) put(10 + 4 * i, static_cast<uint32_t>(t.garrisonArmy.type[i]), 4);
  for (int i = 0; i < 7; ++i) put(38 + 4 * i, static_cast<uint32_t>(t.garrisonArmy.count[i]), 4);
  put(66, 17, 1);
  put(67, 99, 1);
  put(68, 2, 1);
  put(69, 0xB2, 1);
  // Ten letters in a field of thirteen bytes, 70-82; the other three stay zero from the fill.
  std::memcpy(&bytes[70], "Hollowmere", 10);
  for (int i = 0; i < 14; ++i) put(83 + 2 * i, static_cast<uint16_t>(i * 3 - 2), 2);
  for (int i = 0; i < 14; ++i) put(111 + 4 * i, 1000 + i, 4);
  const uint8_t counts[5] = {5, 4, 0, 0, 1};
  std::memcpy(&bytes[167], counts, 5);
  put(172, t.standingBuildings, 8);
  put(180, t.builtBuildings, 8);
  put(188, t.allowedBuildings, 8);
  for (int level = 0; level < 5; ++level) {
    for (int slot = 0; slot < 6; ++slot) {
      // Six slots to a level, four bytes each: level 4, slot 1 lies at 196 + 4 * 25 = 296 and
      // holds 41.
      put(196 + 4 * (6 * level + slot), static_cast<uint32_t>(t.guildSpells[level][slot]), 4);
    }
  }
  // Spells 0, 31, 40 and 69 as bits of bytes 316 onward.
  bytes[316 + 0] = 0x01;
  // Spell s is bit s % 8 of byte s / 8: 31 is bit 7 of byte 3, 40 is bit 0 of byte 5 and 69 is bit
  // 5 of byte 8. The bytes after that, up to 385, stay zero.
  bytes[316 + 3] = 0x80;
  bytes[316 + 5] = 0x01;
  bytes[316 + 8] = 0x20;
  // Three fields share this byte: the weekly flag in bit 0, the amount from bit 1 and the kind
  // from bit 4. Here 1 + 6 + 80 gives 87.
  put(386, 1 | 3 << 1 | 5 << 4, 1);
  put(387, 71, 4);
  put(391, static_cast<uint16_t>(-7), 2);
  return bytes;
}

void expectSameTown(const town& a, const town& b) {
  // Compares the towns through their written bytes. The kind is compared on its own as well,
  // because its three stored bits are the same for -1 and 7.
  ByteWriter first;
  a.write(first);
  ByteWriter second;
  b.write(second);
  EXPECT_EQ(first.data(), second.data());
  EXPECT_EQ(a.bonusResourceKind, b.bonusResourceKind);
  EXPECT_STREQ(a.name, b.name);
}

class TownSavedForm : public GameTest {};

TEST_F(TownSavedForm, GoldenBytesThroughTheTownBlockAndBack) {
  g().towns = {fixtureTown()};
  ByteWriter writer;
  g().WriteTowns(writer);
  ASSERT_TRUE(writer.ok());
  std::vector<uint8_t> expected = {1};
  const std::vector<uint8_t> body = fixtureBytes();
  expected.insert(expected.end(), body.begin(), body.end());
  // One byte for the number of towns, then a record of 393 bytes, which ends with the two bytes at
  // 391.
  ASSERT_EQ(writer.data().size(), 394u);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(writer.data()[i], expected[i]) << "offset " << i;

  // The list is emptied first so that what is checked below can come only from the stream.
  g().towns.clear();
  ByteReader reader(writer.data());
  ASSERT_TRUE(g().ReadTowns(reader));
  EXPECT_TRUE(reader.atEnd());
  ASSERT_EQ(g().towns.size(), 1u);
  const town& back = g().towns[0];
  const town made = fixtureTown();
  EXPECT_EQ(back.owner, made.owner);
  EXPECT_EQ(back.reserved1, 0xA1);
  EXPECT_EQ(back.reserved2, 0xB2);
  EXPECT_EQ(back.garrisonArmy.type[3], -1);
  EXPECT_EQ(back.outsideDwellings[13], 1013);
  EXPECT_EQ(back.guildSpells[4][1], 41);
  EXPECT_EQ(back.bannedSpells[2], 0x20u);
  EXPECT_EQ(back.bonusResourceKind, 5);
  EXPECT_EQ(back.extraAvailable, -7);
  expectSameTown(back, made);
  ByteWriter again;
  g().WriteTowns(again);
  EXPECT_EQ(again.data(), writer.data());
}

TEST_F(TownSavedForm, AStreamCutAnywhereFails) {
  const std::vector<uint8_t> bytes = fixtureBytes();
  // Every length short of the whole, the outside dwellings (111-166)
  // among them.
  for (size_t length = 0; length < bytes.size(); ++length) {
    town record;
    ByteReader reader(std::span<const uint8_t>(bytes.data(), length));
    EXPECT_FALSE(record.read(reader)) << "cut at " << length;
    EXPECT_FALSE(reader.ok());
    // The stream's owner is 5, so a reader that filled the record while reading would leave 5 here
    // once the cut lies past byte 1.
    EXPECT_EQ(record.owner, -1) << "a refused record is left as it was";
  }
  town whole;
  ByteReader reader(bytes);
  EXPECT_TRUE(whole.read(reader));
}

TEST_F(TownSavedForm, NoBonusKindSurvivesAndTheNameIsTerminated) {
  town t = fixtureTown();
  t.bonusResourceKind = -1;
  t.bonusResourceAmount = 0;
  std::memset(t.name, 'n', sizeof t.name);  // thirteen letters, no end
  ByteWriter writer;
  t.write(writer);
  // The amount is 0 and -1 keeps its low three bits as 7, so the byte is 1 + 112 = 113. Reading
  // has to turn that 7 back into -1.
  EXPECT_EQ(writer.data()[386], 1 | 7 << 4) << "the kind's low three bits";
  town back;
  ByteReader reader(writer.data());
  ASSERT_TRUE(back.read(reader));
  EXPECT_EQ(back.bonusResourceKind, -1);
  EXPECT_EQ(back.bonusResourceAmount, 0);
  // The thirteenth letter gives way to the terminator, leaving twelve.
  EXPECT_EQ(std::string(back.name), std::string(12, 'n'));
}

TEST_F(TownSavedForm, HostileValuesAreRefused) {
  // Each case overwrites one field of an otherwise valid record, so a refusal can be put down to
  // that field. Most limits are tried from both sides. In the masks, building b is bit b % 8 of
  // byte b / 8: 44 is 0x10 in byte 5.
  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> value;
    bool refused;
  } cases[] = {
      {"type 8", 4, {8}, true},
      {"type 7", 4, {7}, false},
      {"owner 8", 1, {8}, true},
      {"owner -2", 1, {0xFE}, true},
      {"owner -1", 1, {0xFF}, false},
      {"garrison hero 128", 66, {0x80}, true},
      {"visiting hero -2", 67, {0xFE}, true},
      {"visiting hero 127", 67, {127}, false},
      {"guild level 6", 68, {6}, true},
      {"guild level 5", 68, {5}, false},
      {"guild count 7", 169, {7}, true},
      {"guild count 6", 169, {6}, false},
      {"guild spell 70", 196 + 4 * 7, {70, 0, 0, 0}, true},
      {"guild spell -2", 196, {0xFE, 0xFF, 0xFF, 0xFF}, true},
      {"guild spell 69", 196, {69, 0, 0, 0}, false},
      {"extra creature 122", 387, {122, 0, 0, 0}, true},
      {"extra creature -2", 387, {0xFE, 0xFF, 0xFF, 0xFF}, true},
      {"extra creature 121", 387, {121, 0, 0, 0}, false},
      {"bonus amount 5", 386, {5 << 1}, true},
      {"bonus amount 4", 386, {4 << 1}, false},
      {"standing building 44", 172 + 5, {0x10}, true},
      {"built building 63", 180 + 7, {0x80}, true},
      {"allowed building 44", 188 + 5, {0x1F}, true},
      {"allowed building 43", 188 + 5, {0x0F}, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = fixtureBytes();
    std::copy(c.value.begin(), c.value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    town record;
    ByteReader reader(bytes);
    EXPECT_EQ(record.read(reader), !c.refused) << c.what;
    if (c.refused) {
      // The fixture's type is 6 and a fresh record's is 0, so a 0 here shows that nothing was
      // copied before the refusal.
      EXPECT_EQ(record.type, 0) << c.what << ": the record is left as it was";
    }
  }
}

TEST_F(TownSavedForm, AFreshTownHasOnlyTheHallAndNobody) {
  const town fresh;
  // Player, hero and creature numbers start at 0, so a fresh record has to say "none" with -1; a
  // zeroed one would name player 0 and hero 0.
  EXPECT_EQ(fresh.owner, -1);
  EXPECT_EQ(fresh.garrisonHero, -1);
  EXPECT_EQ(fresh.visitingHero, -1);
  EXPECT_EQ(fresh.standingBuildings, BuildingBit(kBuildingBasicHall));
  EXPECT_EQ(fresh.builtBuildings, BuildingBit(kBuildingBasicHall));
  EXPECT_FALSE(fresh.garrisonArmy.HasAnyStack());
  for (int32_t creature : fresh.garrisonArmy.type) EXPECT_EQ(creature, -1);
  EXPECT_EQ(fresh.bonusResourceKind, -1);
  EXPECT_EQ(fresh.extraCreature, -1);
  EXPECT_EQ(fresh.weeklyBonusReady, 1);
}

}  // namespace
