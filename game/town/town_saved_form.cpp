// The town's 393-byte saved form and its 348-byte image.
#include "game/heroes/spell_ids.h"
#include "game/town/town_record.h"

#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/palette.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a town record into two fixed byte layouts and back: a compact saved form and an image with
// padding. Both begin with the same ten bytes, then differ in field order and in how the weekly
// bonus and banned spells are packed. The formats carry no field tags, so each reader must take
// its fields in exactly the order and width its writer puts them. Both readers fill a copy, test
// it with indexesStayInside and only then replace the live record.
constexpr size_t kSpellBytes = 70;
constexpr int kNoResourceBits = 7;  // the three bits of a bonus kind of -1
constexpr int kMaxBonusAmount = 4;
constexpr int kGuildSpellCount = 70;

bool inRange(int value, int least, int most) { return value >= least && value <= most; }

// Everything that later indexes a table or an array: a record that fails
// this would send the rules outside them.
bool indexesStayInside(const town& record) {
  // Owner -1 is a town without an owner, so it passes; the type has no such value and must be
  // below kTownTypes.
  if (record.type >= kTownTypes || !inRange(record.owner, -1, kPlayerCount - 1)) return false;
  if (!inRange(record.garrisonHero, -1, hero::kIds - 1) || !inRange(record.visitingHero, -1, hero::kIds - 1)) {
    return false;
  }
  if (record.mageGuildLevel > town::kGuildLevels) return false;
  for (uint8_t count : record.guildSpellCount) {
    if (count > town::kGuildSlots) return false;
  }
  for (const auto& level : record.guildSpells) {
    for (int32_t spell : level) {
      // An unused guild slot holds -1, as the constructor sets it, and must be accepted.
      if (!inRange(spell, -1, kGuildSpellCount - 1)) return false;
    }
  }
  if (!inRange(record.extraCreature, -1, kCreatureCount - 1)) return false;
  if (record.bonusResourceAmount > kMaxBonusAmount) return false;
  for (uint64_t mask : {record.standingBuildings, record.builtBuildings, record.allowedBuildings}) {
    // Bits 44 and up name no building, so one such bit in any of the three masks refuses the
    // record.
    if (mask & ~kAllBuildings) return false;
  }
  return true;
}

// The ten bytes both forms begin with: id, owner, wait, a spare, type,
// position and the shipyard's water cell.
void writeLeadingBytes(const town& record, ByteWriter& writer) {
  // Shared by write and WriteImage. A change here shifts everything after it in both forms and
  // must be matched in readLeadingBytes.
  writer.u8(record.id);
  writer.i8(record.owner);
  writer.u8(record.builtToday);
  writer.u8(record.reserved1);
  writer.u8(record.type);
  writer.u8(record.x);
  writer.u8(record.y);
  writer.u8(record.level);
  writer.u8(record.boatX);
  writer.u8(record.boatY);
}

void readLeadingBytes(town& record, ByteReader& reader) {
  record.id = reader.u8();
  record.owner = reader.i8();
  record.builtToday = reader.u8();
  record.reserved1 = reader.u8();
  record.type = reader.u8();
  record.x = reader.u8();
  record.y = reader.u8();
  record.level = reader.u8();
  record.boatX = reader.u8();
  record.boatY = reader.u8();
}

}  // namespace

// The fields outside the army take 337 bytes, which leaves 56 for the army in the 393-byte form.
// The order differs from the image: here the army comes straight after the leading bytes.
void town::write(ByteWriter& writer) const {
  writeLeadingBytes(*this, writer);
  garrisonArmy.write(writer);
  writer.i8(garrisonHero);
  writer.i8(visitingHero);
  writer.u8(mageGuildLevel);
  writer.u8(reserved2);
  // All 13 bytes go out, whatever the length of the name, to keep the later fields at fixed
  // places.
  writer.bytes(name, sizeof name);
  for (int16_t count : available) writer.i16(count);
  for (int32_t count : outsideDwellings) writer.i32(count);
  writer.bytes(guildSpellCount, sizeof guildSpellCount);
  writer.u64(standingBuildings);
  writer.u64(builtBuildings);
  writer.u64(allowedBuildings);
  for (const auto& levelSpells : guildSpells) {
    for (int32_t spell : levelSpells) writer.i32(spell);
  }
  uint8_t banned[kSpellBytes] = {};
  for (int spell = 0; spell < kHeroSpellCount; ++spell) {
    // Repacks 32-bit words into bytes: spell 37 is bit 5 of word 1 in the record and bit 5 of byte
    // 4 in the form. One bit per spell leaves the later bytes of the 70 at zero, but they are
    // still written.
    if ((bannedSpells[spell / 32] >> (spell % 32)) & 1) banned[spell / 8] |= static_cast<uint8_t>(1u << (spell % 8));
  }
  writer.bytes(banned, sizeof banned);
  // A kind of -1 keeps its low three bits, which reading takes back as -1.
  writer.u8(static_cast<uint8_t>((weeklyBonusReady & 1) | (bonusResourceAmount & 7) << 1 |
                                  (static_cast<uint32_t>(bonusResourceKind) & 7) << 4));
  writer.i32(extraCreature);
  writer.i16(extraAvailable);
}

bool town::read(ByteReader& reader) {
  // Everything is read into this copy, so a refusal halfway leaves the town as it was. Errors are
  // tested once at the end, and values from a short read are dropped with the copy.
  town loaded = *this;
  readLeadingBytes(loaded, reader);
  loaded.garrisonArmy.read(reader);
  loaded.garrisonHero = reader.i8();
  loaded.visitingHero = reader.i8();
  loaded.mageGuildLevel = reader.u8();
  loaded.reserved2 = reader.u8();
  reader.bytes(loaded.name, sizeof loaded.name);
  // Forces an end to the name even when all 13 bytes read are filled.
  loaded.name[sizeof loaded.name - 1] = '\0';
  for (int16_t& count : loaded.available) count = reader.i16();
  for (int32_t& count : loaded.outsideDwellings) count = reader.i32();
  reader.bytes(loaded.guildSpellCount, sizeof loaded.guildSpellCount);
  loaded.standingBuildings = reader.u64();
  loaded.builtBuildings = reader.u64();
  loaded.allowedBuildings = reader.u64();
  for (auto& levelSpells : loaded.guildSpells) {
    for (int32_t& spell : levelSpells) spell = reader.i32();
  }
  uint8_t banned[kSpellBytes] = {};
  reader.bytes(banned, sizeof banned);
  // The copy starts with this town's old bans and the loop below only sets bits, so they have to
  // be cleared first.
  std::fill(std::begin(loaded.bannedSpells), std::end(loaded.bannedSpells), 0u);
  for (int spell = 0; spell < kHeroSpellCount; ++spell) {
    if ((banned[spell / 8] >> (spell % 8)) & 1) loaded.bannedSpells[spell / 32] |= 1u << (spell % 32);
  }
  const uint8_t packed = reader.u8();
  loaded.weeklyBonusReady = packed & 1;
  loaded.bonusResourceAmount = (packed >> 1) & 7;
  // Three bits give 0-7 and 7 becomes -1, so the kind is always within -1 to 6 and needs no later
  // test.
  const int kind = (packed >> 4) & 7;
  loaded.bonusResourceKind = kind == kNoResourceBits ? -1 : kind;
  loaded.extraCreature = reader.i32();
  loaded.extraAvailable = reader.i16();
  // A complete record with a value out of range also marks the reader as failed, just as a short
  // one does.
  if (!reader.ok() || !indexesStayInside(loaded)) {
    reader.fail();
    return false;
  }
  *this = loaded;
  return true;
}

// The zero bytes keep each field at its aligned offset: one puts available at 14, three put
// bonusResourceKind at 48, two put guildSpells at 60 and the last two put bannedSpells at 200. A
// field added or resized here moves all that follow.
void town::WriteImage(ByteWriter& writer) const {
  writeLeadingBytes(*this, writer);
  writer.i8(garrisonHero);
  writer.i8(visitingHero);
  writer.u8(mageGuildLevel);
  writer.zeros(1);
  for (int16_t count : available) writer.i16(count);
  writer.u8(reserved2);
  // The three bonus fields are written whole here, not packed into one byte as in the saved form.
  writer.u8(weeklyBonusReady);
  writer.u8(bonusResourceAmount);
  writer.zeros(3);
  writer.i32(bonusResourceKind);
  writer.i32(extraCreature);
  writer.i16(extraAvailable);
  writer.zeros(2);
  for (const auto& levelSpells : guildSpells) {
    for (int32_t spell : levelSpells) writer.i32(spell);
  }
  writer.bytes(guildSpellCount, sizeof guildSpellCount);
  writer.bytes(name, sizeof name);
  writer.zeros(2);
  for (uint32_t mask : bannedSpells) writer.u32(mask);
  garrisonArmy.write(writer);
  for (int32_t count : outsideDwellings) writer.i32(count);
  writer.u64(standingBuildings);
  writer.u64(builtBuildings);
  writer.u64(allowedBuildings);
}

// Works on a copy, as read does; each skip must match the zeros written at the same place in
// WriteImage.
bool town::ReadImage(ByteReader& reader) {
  town loaded = *this;
  readLeadingBytes(loaded, reader);
  loaded.garrisonHero = reader.i8();
  loaded.visitingHero = reader.i8();
  loaded.mageGuildLevel = reader.u8();
  reader.skip(1);
  for (int16_t& count : loaded.available) count = reader.i16();
  loaded.reserved2 = reader.u8();
  loaded.weeklyBonusReady = reader.u8();
  loaded.bonusResourceAmount = reader.u8();
  reader.skip(3);
  loaded.bonusResourceKind = reader.i32();
  loaded.extraCreature = reader.i32();
  loaded.extraAvailable = reader.i16();
  reader.skip(2);
  for (auto& levelSpells : loaded.guildSpells) {
    for (int32_t& spell : levelSpells) spell = reader.i32();
  }
  reader.bytes(loaded.guildSpellCount, sizeof loaded.guildSpellCount);
  reader.bytes(loaded.name, sizeof loaded.name);
  loaded.name[sizeof loaded.name - 1] = '\0';
  reader.skip(2);
  // The bans travel as the record's own three words, so no repacking or clearing is needed.
  for (uint32_t& mask : loaded.bannedSpells) mask = reader.u32();
  loaded.garrisonArmy.read(reader);
  for (int32_t& count : loaded.outsideDwellings) count = reader.i32();
  loaded.standingBuildings = reader.u64();
  loaded.builtBuildings = reader.u64();
  loaded.allowedBuildings = reader.u64();
  // The kind arrives as a full 32-bit number, so unlike in read it can hold anything and gets its
  // own test; the upper limit is 7 - 1 = 6.
  if (!reader.ok() || !indexesStayInside(loaded) || !inRange(loaded.bonusResourceKind, -1, kNoResourceBits - 1)) {
    reader.fail();
    return false;
  }
  *this = loaded;
  return true;
}
