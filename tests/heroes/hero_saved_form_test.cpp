// The hero's 1,064-byte saved form and the 19-byte occupant form it begins
// with: golden bytes assembled row by row, a byte-exact round trip that
// leaves the unsaved values alone, a cut at every offset, the one-byte
// forms, and hostile records refused.
#include "game/heroes/hero_record.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/heroes/heroes_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace heroes_testing;

namespace {

// Little-endian values appended one row at a time.
struct Golden {
  std::vector<uint8_t> bytes;
  // Going through uint64_t keeps the sign bits of a negative value while it is shifted, so -2 in
  // four bytes comes out as FE FF FF FF. Returning the object lets a whole row be chained in one
  // statement.
  Golden& le(int64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    return *this;
  }
  Golden& repeat(int count, int64_t value, int width) {
    for (int i = 0; i < count; ++i) le(value, width);
    return *this;
  }
};

// A hero whose rows all hold different values.
hero fixtureHero() {
  hero h;
  // Many values are chosen so that a wrong width or sign would show: 260 and 513 do not fit in one
  // byte, the packed point fills its three bytes, and a stack count of 70000 needs more than two.
  h.placement.x = 260;
  h.placement.y = 513;
  h.placement.level = 1;
  h.placement.isPlaced = 1;
  h.placement.placedAt.bits = 0xABCDEF;
  h.placement.savedObjectKind = 98;
  h.placement.savedObjectFlag = 1;
  h.placement.savedObjectIndex = 0x01020304;
  h.owner = 5;
  h.roamRadius = -3;
  h.tempMorale = 2;
  h.tempLuck = -1;
  h.backpackCount = 2;
  h.spell4Level = -1;
  h.flyLevel = 3;
  h.waterWalkLevel = -128;
  h.dimensionDoorCasts = 4;
  h.visionsLevel = 127;
  h.id = 77;
  h.heroClass = 9;
  h.portrait = 200;
  h.roamCentreX = 21;
  h.roamCentreY = 22;
  h.facing = 6;
  h.armyOptions = 3;
  h.levelUpSeed = 199;
  h.lastSkill7OfferLevel = 8;
  h.destX = 1000;
  h.destY = -2;
  h.destLevel = 1;
  h.lastSchoolOfferLevel = 12;
  h.maxMovement = 1500;
  h.movementLeft = 1234;
  h.experience = 987654;
  h.skillCount = 2;
  h.spellPoints = 45;
  h.level = 11;
  h.aiGoalCost = 60000;
  // Each mask repeats its own number in all four bytes, from 0x01010101 to 0x0E0E0E0E, so two
  // masks written in the wrong order would differ from the golden bytes.
  for (int i = 0; i < 14; ++i) h.visitedMasks[i] = 0x01010101u * static_cast<uint32_t>(i + 1);
  h.flags = 0x00860005;
  h.army.type[0] = 5;
  h.army.count[0] = 70000;
  h.army.type[2] = 118;
  h.army.count[2] = 1;
  std::strcpy(h.name, "Wendelmoor");
  h.skillLevel[3] = 2;
  h.skillLevel[17] = 3;
  h.skillPosition[3] = 1;
  h.skillPosition[17] = 2;
  const int8_t primary[] = {5, -2, 7, 30};
  std::copy(std::begin(primary), std::end(primary), h.primarySkills);
  h.spellBook[10] = 1;
  h.spellBook[69] = 1;
  h.castable[10] = 1;
  h.castable[2] = 1;
  h.doll[2].id = 44;
  h.doll[16].id = 3;
  // Artifact 0 is a real id, distinct from the -1 of an empty slot, so the last doll slot must be
  // written as 0.
  h.doll[17].id = 0;
  h.backpack[0] = {1, 33};
  h.backpack[1].id = 90;
  h.isAsleep = 1;
  // Town n sits in word n / 32 at bit n % 32, so bit 15 of the second word is town 47 and bit 18
  // is town 50.
  h.townsVisited[0] = 1u << 0 | 1u << 9;
  h.townsVisited[1] = 1u << 15 | 1u << 18;  // towns 47 and 50; 50 is not saved
  return h;
}

std::vector<uint8_t> fixtureBytes() {
  Golden g;
  // These first rows are the occupant form: 2 + 2 + 2 + 1 + 3 + 4 + 1 + 4 = 19 bytes. The owner
  // therefore starts at offset 19, and the offsets patched in the tests below are counted on from
  // there.
  g.le(260, 2).le(513, 2).le(1, 2).le(1, 1).le(0xABCDEF, 3).le(98, 4).le(1, 1).le(0x01020304, 4);  // rows 1-6
  g.le(5, 1).le(-3, 1).le(2, 1).le(-1, 1).le(2, 1);                                               // 7
  g.le(-1, 1).le(3, 1).le(-128, 1);                                                                // 8
  g.le(4, 1);                                                                                      // 9
  g.le(127, 1).le(77, 1).le(9, 1);                                                                 // 10
  g.le(200, 1).le(21, 1).le(22, 1).le(6, 1).le(3, 1).le(199, 1).le(8, 1);                          // 11
  g.le(1000, 4).le(-2, 4);                                                                         // 12
  g.le(1, 2).le(12, 2);                                                                            // 13
  g.le(1500, 4).le(1234, 4).le(987654, 4).le(2, 4);                                                // 14
  g.le(45, 2).le(11, 2).le(60000, 2);                                                              // 15
  for (int i = 1; i <= 14; ++i) g.le(0x01010101LL * i, 4);                                         // 16
  g.le(0x00860005, 4);                                                                             // 17
  // All seven creature types come first and the seven counts follow, so the types start at offset
  // 132 and the counts at 160. An empty slot has type -1 and count 0.
  g.le(5, 4).le(-1, 4).le(118, 4).repeat(4, -1, 4).le(70000, 4).le(0, 4).le(1, 4).repeat(4, 0, 4);  // 18
  // The name takes 13 bytes whatever its length: ten letters here and three zeros to fill the
  // field.
  for (char c : std::string("Wendelmoor")) g.le(c, 1);                                            // 19
  g.repeat(3, 0, 1);
  for (int i = 0; i < 28; ++i) g.le(i == 3 ? 2 : i == 17 ? 3 : 0, 1);  // 20
  for (int i = 0; i < 28; ++i) g.le(i == 3 ? 1 : i == 17 ? 2 : 0, 1);
  g.le(5, 1).le(-2, 1).le(7, 1).le(30, 1);  // 21
  for (int i = 0; i < 70; ++i) g.le(i == 10 || i == 69, 1);  // 22
  for (int i = 0; i < 70; ++i) g.le(i == 10 || i == 2, 1);
  // Each doll slot is an artifact id followed by a spell, 8 bytes together. The spell is -1 for an
  // artifact that carries none, and an empty slot is -1 in both.
  for (int slot = 0; slot < 18; ++slot) {  // 23
    g.le(slot == 2 ? 44 : slot == 16 ? 3 : slot == 17 ? 0 : -1, 4).le(-1, 4);
  }
  // The backpack has the same pairs as the doll: the scroll with spell 33, artifact 90 without a
  // spell, then 62 empty slots of two -1 values. All 64 slots are written, whatever the backpack
  // count says.
  g.le(1, 4).le(33, 4).le(90, 4).le(-1, 4).repeat(2 * 62, -1, 4);  // 24
  g.le(1, 1);                                                       // 25
  // Six bytes hold towns 0 to 47, one bit each from the lowest up. Town 9 is bit 1 of the second
  // byte, and town 47 is the top bit of the sixth.
  g.le(0x01, 1).le(0x02, 1).repeat(3, 0, 1).le(0x80, 1);            // 26: towns 0, 9 and 47
  return g.bytes;
}

// The offsets follow from the rows above and must move with them. The id is the eleventh byte
// after the 19 of the occupant; the doll's 18 pairs take 144 bytes, which puts the backpack at 401
// + 144 = 545.
constexpr size_t kIdOffset = 29;
constexpr size_t kDollOffset = 401;
constexpr size_t kBackpackOffset = 545;

std::vector<uint8_t> written(const hero& h) {
  ByteWriter writer;
  h.write(writer);
  EXPECT_TRUE(writer.ok());
  return writer.data();
}

// The bytes are taken by value, so the caller's golden record stays whole for the next case. The
// offset plus the width must lie within the record, as nothing here checks it.
std::vector<uint8_t> patched(std::vector<uint8_t> bytes, size_t offset, int64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
  return bytes;
}

// A record with recognisable values in every field the form leaves out.
hero withWorkingValues() {
  hero h;
  h.aiGoalKind = 7;
  h.aiWeight = 1.5f;
  h.aiValue2 = 99;
  h.factor = 0.25f;
  for (int i = 0; i < 5; ++i) h.aiScratch[i] = 100 + i;
  h.townsVisited[1] = 0xFFFF0000u;  // towns 48-63, which the form does not hold
  return h;
}

// The upper towns are not compared here, because a successful read rewrites the lower half of that
// word; the round trip checks the word itself.
void expectWorkingValuesKept(const hero& h) {
  EXPECT_EQ(h.aiGoalKind, 7);
  EXPECT_EQ(h.aiWeight, 1.5f);
  EXPECT_EQ(h.aiValue2, 99);
  EXPECT_EQ(h.factor, 0.25f);
  EXPECT_EQ(h.aiScratch[4], 104);
}

TEST(HeroSavedForm, GoldenBytesAndRoundTrip) {
  const std::vector<uint8_t> golden = fixtureBytes();
  ASSERT_EQ(golden.size(), static_cast<size_t>(hero::kSavedSize));
  EXPECT_EQ(written(fixtureHero()), golden);

  // The hero starts with values of its own in the unsaved fields. Writing it again shows that the
  // saved fields were all taken from the stream, and the check after that shows that the rest
  // survived.
  hero back = withWorkingValues();
  ByteReader reader(golden);
  ASSERT_TRUE(back.read(reader));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(written(back), golden);
  expectWorkingValuesKept(back);
  EXPECT_EQ(back.townsVisited[0], 1u << 0 | 1u << 9);
  // The read merges into this word: the bytes replace the low 16 bits and the high 16 stay, giving
  // 0xFFFF8000. Town 50 is set here because the hero already had it, not because the fixture did.
  EXPECT_EQ(back.townsVisited[1], 0xFFFF0000u | 1u << 15) << "towns 32-47 from the bytes, 48-63 untouched";
  EXPECT_STREQ(back.name, "Wendelmoor");
  EXPECT_EQ(back.waterWalkLevel, -128);
  EXPECT_EQ(back.visionsLevel, 127);
  EXPECT_EQ(back.spell4Level, -1);
  EXPECT_EQ(back.army.count[0], 70000);
  EXPECT_EQ(back.backpack[0].scrollSpell, 33);
}

TEST(HeroSavedForm, AStreamCutAnywhereIsRefusedAndChangesNothing) {
  const std::vector<uint8_t> golden = fixtureBytes();
  const hero before = withWorkingValues();
  const std::vector<uint8_t> unchanged = written(before);
  // Lengths run from 0 to one byte short of a full record. A read that filled the hero as it went
  // would leave it half changed for most of them, so the fields must not be touched until the
  // whole record has been read and accepted.
  for (size_t length = 0; length < golden.size(); ++length) {
    hero h = before;
    ByteReader reader(std::span<const uint8_t>(golden.data(), length));
    EXPECT_FALSE(h.read(reader)) << length;
    if (written(h) != unchanged) ADD_FAILURE() << "a record cut at " << length << " changed the hero";
  }
}

TEST(HeroSavedForm, OneByteFieldsAreSignExtendedAndSleepIsAFlag) {
  const std::vector<uint8_t> golden = fixtureBytes();
  struct Case {
    size_t offset;
    int64_t value;
    // A pointer to member lets one loop check a different field in each case.
    int32_t hero::*field;
    int32_t read;
  } cases[] = {
      {24, -1, &hero::spell4Level, -1},      {25, 0x80, &hero::flyLevel, -128},
      {26, 0x7F, &hero::waterWalkLevel, 127}, {28, 0xC8, &hero::visionsLevel, -56},
      {29, 127, &hero::id, 127},             {30, 15, &hero::heroClass, 15},
  };
  // The stored byte is widened as a signed value: 0x80 becomes -128, and 0xC8, which is 200
  // unsigned, becomes 200 - 256 = -56. The id 127 and the class 15 are the highest that are taken.
  for (const Case& c : cases) {
    hero h;
    const std::vector<uint8_t> bytes = patched(golden, c.offset, c.value, 1);
    ByteReader reader(bytes);
    ASSERT_TRUE(h.read(reader)) << c.offset;
    EXPECT_EQ(h.*c.field, c.read) << c.offset;
  }
  hero asleep;
  // Offset 1057 is the sleep byte. Anything but zero reads as 1, so 0x5A does not come back as
  // itself.
  const std::vector<uint8_t> sleeping = patched(golden, 1057, 0x5A, 1);
  ByteReader reader(sleeping);
  ASSERT_TRUE(asleep.read(reader));
  EXPECT_EQ(asleep.isAsleep, 1);

  // The name field always ends its text.
  std::vector<uint8_t> longName = golden;
  // All 13 bytes of the name are filled, leaving no terminator in the record. The read puts one in
  // the last byte, so 12 letters remain and strlen stays inside the array.
  std::fill(longName.begin() + 188, longName.begin() + 201, 'n');
  hero named;
  ByteReader nameReader(longName);
  ASSERT_TRUE(named.read(nameReader));
  EXPECT_EQ(std::strlen(named.name), 12u);
}

TEST(HeroSavedForm, HostileRecordsAreRefused) {
  const std::vector<uint8_t> golden = fixtureBytes();
  struct Case {
    const char* what;
    size_t offset;
    int64_t value;
    int width;
  } cases[] = {
      {"id -1", kIdOffset, -1, 1},
      {"id -128", kIdOffset, -128, 1},
      {"owner 8", 19, 8, 1},
      {"owner -2", 19, -2, 1},
      {"class 16", 30, 16, 1},
      {"class -1", 30, -1, 1},
      {"army creature 122", 132 + 4, 122, 4},
      {"army creature -2", 132, -2, 4},
      {"doll artifact 127", kDollOffset, 127, 4},
      {"doll artifact -2", kDollOffset + 8 * 5, -2, 4},
      {"backpack artifact 5000", kBackpackOffset + 8, 5000, 4},
      {"scroll without a spell", kBackpackOffset + 4, -1, 4},
      {"scroll spell 70", kBackpackOffset + 4, 70, 4},
      {"spell 70 left on a plain artifact", kDollOffset + 8 * 2 + 4, 70, 4},
      {"backpack count 65", 23, 65, 1},
      {"skill count 9", 62, 9, 4},
      {"skill count -1", 62, -1, 4},
      {"skill level 4", 201 + 3, 4, 1},
      {"skill level -1", 201 + 20, -1, 1},
  };
  const hero before = withWorkingValues();
  // Each case spoils one field of an otherwise good record, so a refusal can be put down to that
  // field. The spell of a scroll must be 0 to 69; a plain artifact may also hold -1, but 70 is
  // refused there as well.
  for (const Case& c : cases) {
    hero h = before;
    const std::vector<uint8_t> bytes = patched(golden, c.offset, c.value, c.width);
    ByteReader reader(bytes);
    EXPECT_FALSE(h.read(reader)) << c.what;
    // The refusal is left on the reader too, not just in the return value, so code that goes on
    // with the same reader can see that it failed.
    EXPECT_FALSE(reader.ok()) << c.what;
    EXPECT_EQ(written(h), written(before)) << c.what;
  }
  // The edges of each range are taken.
  const Case accepted[] = {
      {"owner -1", 19, -1, 1},           {"owner 7", 19, 7, 1},
      {"artifact 126", kDollOffset, 126, 4}, {"backpack count 64", 23, 64, 1},
      {"skill count 8", 62, 8, 4},        {"scroll spell 69", kBackpackOffset + 4, 69, 4},
      {"a spell left on a plain artifact", kDollOffset + 8 * 2 + 4, 12, 4},
  };
  // Several of these sit one step from a refused value: owner 7 beside 8, artifact 126 beside 127,
  // spell 69 beside 70. The counts are checked for range alone: 64 is accepted although two
  // backpack slots are filled, and 8 skills although two have a level.
  for (const Case& c : accepted) {
    hero h;
    const std::vector<uint8_t> bytes = patched(golden, c.offset, c.value, c.width);
    ByteReader reader(bytes);
    EXPECT_TRUE(h.read(reader)) << c.what;
  }
}

TEST_F(HeroGameTest, ARecordReadOverTheUnsavedSetUpIsTheOneReadOverInit) {
  // A load sets up only what the saved record leaves alone: the record
  // read over it must be the one read over a whole Init, after the same
  // draws.
  const std::vector<uint8_t> bytes = fixtureBytes();
  // The record read further down has id 77 in all three rounds, so for 0 and 127 it replaces the
  // id that the set-up gave.
  for (int id : {0, 77, 127}) {
    heroTraits& row = gHeroTraits[id];
    row.heroClass = id % kHeroClassCount;
    row.hasSpellBook = 1;
    row.startingSpell = 7;
    gHeroClassTraits[row.heroClass].classFactor = 0.75f;

    hero whole;
    // Zeroing both heroes removes what their constructors set. A field that Init fills and
    // InitUnsaved forgets then differs, instead of being hidden by a common default.
    std::memset(static_cast<void*>(&whole), 0, sizeof whole);
    SeedRandom(9);
    whole.Init(id);
    // Both set-ups start from the same seed, so the next number drawn shows whether they used up
    // the generator equally. If InitUnsaved drew a different number of times, whatever is drawn
    // after a load would change.
    const int drawAfterWhole = RandomInRange(0, 1 << 30);
    hero unsaved;
    std::memset(static_cast<void*>(&unsaved), 0, sizeof unsaved);
    SeedRandom(9);
    unsaved.InitUnsaved(id);
    EXPECT_EQ(RandomInRange(0, 1 << 30), drawAfterWhole) << id;
    // The hero was zeroed, so a factor other than 0 must come from InitUnsaved itself.
    EXPECT_NE(unsaved.factor, 0.0f) << id;

    ByteReader wholeReader(bytes);
    ByteReader unsavedReader(bytes);
    ASSERT_TRUE(whole.read(wholeReader));
    ASSERT_TRUE(unsaved.read(unsavedReader));
    ByteWriter wholeImage;
    ByteWriter unsavedImage;
    whole.WriteImage(wholeImage);
    unsaved.WriteImage(unsavedImage);
    // The images are compared whole first; the unsaved values are then compared by name, so that a
    // failure tells which one was not set up.
    EXPECT_EQ(unsavedImage.data(), wholeImage.data()) << id;
    EXPECT_EQ(unsaved.factor, whole.factor) << id;
    EXPECT_EQ(unsaved.townsVisited[1], whole.townsVisited[1]) << id;
    EXPECT_EQ(unsaved.aiWeight, whole.aiWeight) << id;
    EXPECT_EQ(unsaved.aiValue2, whole.aiValue2) << id;
    EXPECT_EQ(unsaved.aiTurnDone, whole.aiTurnDone) << id;
  }
}

TEST_F(HeroGameTest, HeroesBlockRefusesARecordOutOfItsSlot) {
  for (int id = 0; id < hero::kIds; ++id) g().heroes[id].Init(id);
  ByteWriter writer;
  g().WriteHeroes(writer);
  ASSERT_TRUE(writer.ok());
  // The block is the records one after another, with no header or count, so a record's slot is
  // known from its position alone.
  ASSERT_EQ(writer.data().size(), static_cast<size_t>(hero::kIds * hero::kSavedSize));

  game other;
  ByteReader reader(writer.data());
  ASSERT_TRUE(other.ReadHeroes(reader));
  EXPECT_EQ(other.heroes[127].id, 127);

  // Id 6 is in range, so the record would pass on its own. It is refused because it stands in slot
  // 5, at byte 5 * 1064 + 29 = 5349.
  const std::vector<uint8_t> swapped = patched(writer.data(), 5 * hero::kSavedSize + kIdOffset, 6, 1);
  game third;
  ByteReader swappedReader(swapped);
  EXPECT_FALSE(third.ReadHeroes(swappedReader));
  EXPECT_EQ(third.heroes[5].id, -1) << "the record out of its slot is not taken";
}

TEST(OccupantSavedForm, GoldenBytes) {
  mapOccupant occupant;
  occupant.x = 300;
  occupant.y = -2;
  occupant.level = 1;
  occupant.isPlaced = 1;
  // The negative y is stored twice, as a plain 16-bit value and inside the packed three-byte
  // point, and must come back as -2 from both.
  occupant.placedAt = mapPoint::Pack(300, -2, 1);
  occupant.savedObjectKind = 98;
  occupant.savedObjectFlag = 1;
  occupant.savedObjectIndex = 7;
  const std::vector<uint8_t> golden = {0x2C, 0x01, 0xFE, 0xFF, 0x01, 0x00, 0x01, 0x2C, 0xF9, 0x1F,
                                       0x62, 0x00, 0x00, 0x00, 0x01, 0x07, 0x00, 0x00, 0x00};
  ByteWriter writer;
  occupant.write(writer);
  ASSERT_EQ(writer.data().size(), static_cast<size_t>(mapOccupant::kSavedSize));
  EXPECT_EQ(writer.data(), golden);

  mapOccupant back;
  ByteReader reader(golden);
  ASSERT_TRUE(back.read(reader));
  EXPECT_EQ(back.y, -2);
  EXPECT_EQ(back.placedAt.y(), -2);
  EXPECT_EQ(back.savedObjectIndex, 7);
  // One byte short of the 19 is enough for a refusal.
  ByteReader cut(std::span<const uint8_t>(golden.data(), 18));
  EXPECT_FALSE(back.read(cut));
}

TEST_F(HeroGameTest, TheTownAndMineUnderAnOccupant) {
  // The lists get their size before the cases are built, because the cases hold pointers to their
  // elements and a later resize could move them.
  g().towns.resize(2);
  g().mines.resize(3);
  struct Case {
    int kind;
    uint8_t flag;
    int index;
    const void* town;
    const void* mine;
  } cases[] = {
      {98, 1, 1, &g().towns[1], nullptr}, {98, 0, 1, nullptr, nullptr}, {98, 1, -1, nullptr, nullptr},
      {98, 1, 2, nullptr, nullptr},       {53, 1, 2, nullptr, &g().mines[2]}, {53, 0, 2, nullptr, nullptr},
      {53, 1, 3, nullptr, nullptr},       {5, 1, 0, nullptr, nullptr},
  };
  // Kind 98 leads to a town and kind 53 to a mine, provided that the flag is set and the index is
  // within that list. Index 2 shows that each kind uses its own list: it is past the two towns but
  // is the last of the three mines. Any failed condition gives null.
  for (const Case& c : cases) {
    mapOccupant occupant;
    occupant.savedObjectKind = c.kind;
    occupant.savedObjectFlag = c.flag;
    occupant.savedObjectIndex = c.index;
    EXPECT_EQ(occupant.GetTownUnder(), c.town) << c.kind << " " << int{c.flag} << " " << c.index;
    EXPECT_EQ(occupant.GetMineUnder(), c.mine) << c.kind << " " << int{c.flag} << " " << c.index;
  }
}

}  // namespace
