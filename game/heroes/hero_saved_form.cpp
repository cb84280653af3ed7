// The hero's 1,064-byte saved form: every saved field in a fixed order,
// little-endian. id, heroClass and the four spell levels are one signed
// byte each; the computer player's working values are not saved.
#include "game/heroes/hero_record.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/skill_ids.h"
#include "game/resources/palette.h"
#include "zanthe/byte_io.h"

#include <algorithm>

namespace {

constexpr int kTownBits = 48;

void writeEntry(ByteWriter& writer, const artifactEntry& entry) {
  writer.i32(entry.id);
  writer.i32(entry.scrollSpell);
}

// The entries of a list taken as one checked block and decoded from a copy
// of it (a saved game holds 82 for each of its 128 heroes); zeros when the
// reader fails, as the field reads give.
template <size_t N>
void readEntries(ByteReader& reader, artifactEntry (&entries)[N]) {
  constexpr size_t kEntrySize = 8;
  uint8_t block[N * kEntrySize];
  reader.bytes(block, sizeof block);
  for (size_t i = 0; i < N; ++i) {
    const uint8_t* at = block + i * kEntrySize;
    entries[i].id = static_cast<int32_t>(at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24);
    entries[i].scrollSpell = static_cast<int32_t>(at[4] | at[5] << 8 | at[6] << 16 | static_cast<uint32_t>(at[7]) << 24);
  }
}

bool isSpell(int32_t spell) { return spell >= 0 && spell < hero::kSpells; }

// An empty place or an artifact of the table; a scroll carries a spell, and
// any other entry at most one left behind by a scroll.
bool isSoundEntry(const artifactEntry& entry) {
  if (entry.id != -1 && !IsValidArtifactId(entry.id)) return false;
  if (entry.id == kSpellScrollArtifact) return isSpell(entry.scrollSpell);
  return entry.scrollSpell == -1 || isSpell(entry.scrollSpell);
}

}  // namespace

// Saves come from other machines too: every value that indexes a table or
// an array elsewhere is checked before the record is taken.
bool hero::HasSoundValues() const {
  if (!IsValidHeroId(id)) return false;
  if (owner < -1 || owner >= kPlayerCount) return false;
  if (heroClass < 0 || heroClass >= kHeroClassCount) return false;
  if (!army.HasOnlyKnownCreatures()) return false;
  if (!std::all_of(std::begin(doll), std::end(doll), isSoundEntry)) return false;
  if (!std::all_of(std::begin(backpack), std::end(backpack), isSoundEntry)) return false;
  if (backpackCount > kBackpackSlots) return false;
  if (skillCount < 0 || skillCount > kMaxKnownSkills) return false;
  return std::all_of(std::begin(skillLevel), std::end(skillLevel),
                     [](int8_t level) { return level >= 0 && level <= kMaxSkillLevel; });
}

void hero::write(ByteWriter& writer) const {
  placement.write(writer);
  writer.i8(owner);
  writer.i8(roamRadius);
  writer.i8(tempMorale);
  writer.i8(tempLuck);
  writer.u8(backpackCount);
  for (int32_t value : {spell4Level, flyLevel, waterWalkLevel}) writer.i8(static_cast<int8_t>(value));
  writer.i8(dimensionDoorCasts);
  for (int32_t value : {visionsLevel, id, heroClass}) writer.i8(static_cast<int8_t>(value));
  for (uint8_t value : {portrait, roamCentreX, roamCentreY, facing, armyOptions, levelUpSeed, lastSkill7OfferLevel}) {
    writer.u8(value);
  }
  writer.i32(destX);
  writer.i32(destY);
  writer.i16(destLevel);
  writer.i16(lastSchoolOfferLevel);
  for (int32_t value : {maxMovement, movementLeft, experience, skillCount}) writer.i32(value);
  writer.i16(spellPoints);
  writer.i16(level);
  writer.u16(aiGoalCost);
  for (uint32_t mask : visitedMasks) writer.u32(mask);
  writer.u32(flags);
  army.write(writer);
  writer.bytes(name, sizeof name);
  writer.bytes(skillLevel, sizeof skillLevel);
  writer.bytes(skillPosition, sizeof skillPosition);
  writer.bytes(primarySkills, sizeof primarySkills);
  writer.bytes(spellBook, sizeof spellBook);
  writer.bytes(castable, sizeof castable);
  for (const artifactEntry& entry : doll) writeEntry(writer, entry);
  for (const artifactEntry& entry : backpack) writeEntry(writer, entry);
  writer.u8(isAsleep);
  for (int byte = 0; byte < kTownBits / 8; ++byte) {
    uint8_t bits = 0;
    for (int bit = 0; bit < 8; ++bit) {
      const int town = 8 * byte + bit;
      if ((townsVisited[town / 32] >> (town % 32)) & 1) bits = static_cast<uint8_t>(bits | (1 << bit));
    }
    writer.u8(bits);
  }
}

bool hero::read(ByteReader& reader) {
  // Read into a copy, so that a refused record changes nothing and the
  // values that are not saved stay as they were.
  hero loaded = *this;
  loaded.placement.read(reader);
  loaded.owner = reader.i8();
  loaded.roamRadius = reader.i8();
  loaded.tempMorale = reader.i8();
  loaded.tempLuck = reader.i8();
  loaded.backpackCount = reader.u8();
  for (int32_t* field : {&loaded.spell4Level, &loaded.flyLevel, &loaded.waterWalkLevel}) *field = reader.i8();
  loaded.dimensionDoorCasts = reader.i8();
  for (int32_t* field : {&loaded.visionsLevel, &loaded.id, &loaded.heroClass}) *field = reader.i8();
  for (uint8_t* field : {&loaded.portrait, &loaded.roamCentreX, &loaded.roamCentreY, &loaded.facing,
                         &loaded.armyOptions, &loaded.levelUpSeed, &loaded.lastSkill7OfferLevel}) {
    *field = reader.u8();
  }
  loaded.destX = reader.i32();
  loaded.destY = reader.i32();
  loaded.destLevel = reader.i16();
  loaded.lastSchoolOfferLevel = reader.i16();
  for (int32_t* field : {&loaded.maxMovement, &loaded.movementLeft, &loaded.experience, &loaded.skillCount}) {
    *field = reader.i32();
  }
  loaded.spellPoints = reader.i16();
  loaded.level = reader.i16();
  loaded.aiGoalCost = reader.u16();
  for (uint32_t& mask : loaded.visitedMasks) mask = reader.u32();
  loaded.flags = reader.u32();
  loaded.army.read(reader);
  reader.bytes(loaded.name, sizeof loaded.name);
  // The name field always ends the text, whatever the bytes said.
  loaded.name[sizeof loaded.name - 1] = '\0';
  // Signed bytes each, read as the bytes they are.
  reader.bytes(loaded.skillLevel, sizeof loaded.skillLevel);
  reader.bytes(loaded.skillPosition, sizeof loaded.skillPosition);
  reader.bytes(loaded.primarySkills, sizeof loaded.primarySkills);
  reader.bytes(loaded.spellBook, sizeof loaded.spellBook);
  reader.bytes(loaded.castable, sizeof loaded.castable);
  readEntries(reader, loaded.doll);
  readEntries(reader, loaded.backpack);
  loaded.isAsleep = reader.u8() != 0 ? 1 : 0;
  for (int byte = 0; byte < kTownBits / 8; ++byte) {
    const uint8_t bits = reader.u8();
    for (int bit = 0; bit < 8; ++bit) {
      const int town = 8 * byte + bit;
      const uint32_t mask = 1u << (town % 32);
      uint32_t& word = loaded.townsVisited[town / 32];
      word = (bits >> bit) & 1 ? word | mask : word & ~mask;
    }
  }
  if (!reader.ok() || !loaded.HasSoundValues()) {
    reader.fail();
    return false;
  }
  *this = loaded;
  return true;
}
