// The 1,122-byte image of the whole hero record: the campaign's carried
// heroes in saved games and the heroes that machines hand each other. Each
// field sits at its fixed offset (noted beside it), little-endian; the
// padding bytes are written as 0 and skipped when read.
#include "game/heroes/hero_record.h"

#include "zanthe/byte_io.h"

namespace {

// Writes a hero to a fixed layout of bytes and reads it back. WriteImage and ReadImage go through
// the same fields in the same order and widths, so a change to one needs the same change in the
// other, and it moves each later offset. The placement cell and the army write and read
// themselves, and must keep their sizes for the same reason. Reading fills a separate hero first
// and replaces this one only when the whole image proves sound.
constexpr size_t kPlacementPadding = 2;  // after the packed cell, at 10
constexpr size_t kFlagPadding = 3;       // after the saved entrance flag, at 17

}  // namespace

// Writes field by field rather than copying the object's memory, because the layout is not the
// compiler's: the id, for instance, is a 32-bit value at offset 26, which is not a multiple of 4.
void hero::WriteImage(ByteWriter& writer) const {
  writer.i16(placement.x);  // 0
  writer.i16(placement.y);
  writer.i16(placement.level);
  writer.u8(placement.isPlaced);  // 6
  placement.placedAt.write(writer);
  writer.zeros(kPlacementPadding);
  writer.i32(placement.savedObjectKind);  // 12
  writer.u8(placement.savedObjectFlag);
  // The flag sits at 16, so three bytes bring the next field to 20.
  writer.zeros(kFlagPadding);
  writer.i32(placement.savedObjectIndex);  // 20
  writer.i16(spellPoints);                 // 24
  writer.i32(id);                          // 26
  writer.i8(owner);                        // 30
  // The whole array is written whatever the name's length: 13 bytes from 31 bring the class to 44.
  writer.bytes(name, sizeof name);         // 31
  writer.i32(heroClass);                   // 44
  writer.u8(portrait);
  writer.i32(destX);  // 49
  writer.i32(destY);
  writer.i16(destLevel);  // 57
  writer.i16(lastSchoolOfferLevel);
  writer.u16(aiGoalCost);  // 61
  writer.u8(aiGoalKind);
  writer.u8(roamCentreX);  // 64
  writer.u8(roamCentreY);
  writer.i8(roamRadius);
  writer.u8(facing);
  writer.u8(armyOptions);   // 68
  writer.i32(maxMovement);  // 69
  writer.i32(movementLeft);
  writer.i32(experience);
  writer.i16(level);  // 81
  for (uint32_t mask : visitedMasks) writer.u32(mask);
  writer.u8(levelUpSeed);  // 139
  writer.u8(lastSkill7OfferLevel);
  army.write(writer);  // 141
  for (int8_t value : skillLevel) writer.i8(value);     // 197
  for (int8_t value : skillPosition) writer.i8(value);  // 225
  writer.i32(skillCount);                               // 253
  writer.u32(flags);
  writer.f32(aiWeight);  // 261
  writer.i8(dimensionDoorCasts);
  // ReadImage lists these four in the same order; swapping two in one place alone would exchange
  // their values without any error.
  for (int32_t value : {spell4Level, flyLevel, waterWalkLevel, visionsLevel}) writer.i32(value);  // 266
  writer.i8(tempMorale);  // 282
  writer.i8(tempLuck);
  writer.u8(isAsleep);
  writer.i32(aiValue2);  // 285
  for (uint32_t word : townsVisited) writer.u32(word);
  // Empty slots are written too, since the size must not depend on what the hero wears: 18 slots
  // of 8 bytes fill 297 to 440.
  for (const artifactEntry& entry : doll) {  // 297
    writer.i32(entry.id);
    writer.i32(entry.scrollSpell);
  }
  // 64 places of 8 bytes, empty ones included, fill 441 to 952.
  for (const artifactEntry& entry : backpack) {  // 441
    writer.i32(entry.id);
    writer.i32(entry.scrollSpell);
  }
  writer.u8(backpackCount);                   // 953
  writer.bytes(spellBook, sizeof spellBook);  // 954
  writer.bytes(castable, sizeof castable);    // 1024
  for (int8_t value : primarySkills) writer.i8(value);  // 1094
  writer.f32(factor);
  for (int32_t value : aiScratch) writer.i32(value);  // 1102
}

// Returns false and leaves this hero untouched when the bytes run out or the values are not sound.
bool hero::ReadImage(ByteReader& reader) {
  hero loaded;
  loaded.placement.x = reader.i16();
  loaded.placement.y = reader.i16();
  loaded.placement.level = reader.i16();
  loaded.placement.isPlaced = reader.u8();
  loaded.placement.placedAt.read(reader);
  reader.skip(kPlacementPadding);
  loaded.placement.savedObjectKind = reader.i32();
  loaded.placement.savedObjectFlag = reader.u8();
  reader.skip(kFlagPadding);
  loaded.placement.savedObjectIndex = reader.i32();
  loaded.spellPoints = reader.i16();
  loaded.id = reader.i32();
  loaded.owner = reader.i8();
  reader.bytes(loaded.name, sizeof loaded.name);
  // The stored bytes need not contain a terminator, so the last one is forced to zero before the
  // name is used as a text.
  loaded.name[sizeof loaded.name - 1] = '\0';
  loaded.heroClass = reader.i32();
  loaded.portrait = reader.u8();
  loaded.destX = reader.i32();
  loaded.destY = reader.i32();
  loaded.destLevel = reader.i16();
  loaded.lastSchoolOfferLevel = reader.i16();
  loaded.aiGoalCost = reader.u16();
  loaded.aiGoalKind = reader.u8();
  loaded.roamCentreX = reader.u8();
  loaded.roamCentreY = reader.u8();
  loaded.roamRadius = reader.i8();
  loaded.facing = reader.u8();
  loaded.armyOptions = reader.u8();
  loaded.maxMovement = reader.i32();
  loaded.movementLeft = reader.i32();
  loaded.experience = reader.i32();
  loaded.level = reader.i16();
  for (uint32_t& mask : loaded.visitedMasks) mask = reader.u32();
  loaded.levelUpSeed = reader.u8();
  loaded.lastSkill7OfferLevel = reader.u8();
  loaded.army.read(reader);
  for (int8_t& value : loaded.skillLevel) value = reader.i8();
  for (int8_t& value : loaded.skillPosition) value = reader.i8();
  loaded.skillCount = reader.i32();
  loaded.flags = reader.u32();
  loaded.aiWeight = reader.f32();
  loaded.dimensionDoorCasts = reader.i8();
  for (int32_t* field : {&loaded.spell4Level, &loaded.flyLevel, &loaded.waterWalkLevel, &loaded.visionsLevel}) {
    *field = reader.i32();
  }
  loaded.tempMorale = reader.i8();
  loaded.tempLuck = reader.i8();
  loaded.isAsleep = reader.u8();
  loaded.aiValue2 = reader.i32();
  for (uint32_t& word : loaded.townsVisited) word = reader.u32();
  for (artifactEntry& entry : loaded.doll) {
    entry.id = reader.i32();
    entry.scrollSpell = reader.i32();
  }
  for (artifactEntry& entry : loaded.backpack) {
    entry.id = reader.i32();
    entry.scrollSpell = reader.i32();
  }
  loaded.backpackCount = reader.u8();
  reader.bytes(loaded.spellBook, sizeof loaded.spellBook);
  reader.bytes(loaded.castable, sizeof loaded.castable);
  for (int8_t& value : loaded.primarySkills) value = reader.i8();
  loaded.factor = reader.f32();
  for (int32_t& value : loaded.aiScratch) value = reader.i32();
  // The reads above are not checked one by one; a short image shows up here, before any value is
  // used.
  if (!reader.ok() || !loaded.HasSoundValues()) {
    // Marks the reader as failed even when all the bytes were there but a value was unsound, so
    // that code reading on from it sees the failure too.
    reader.fail();
    return false;
  }
  *this = loaded;
  return true;
}

// Adds the level of each secondary skill to the primary skills: a primary sum of 10 with two
// skills at levels 3 and 1 ranks 14.
int hero::GetCarryOverRank() const {
  int rank = GetPrimarySkillSum();
  for (int8_t levelOfSkill : skillLevel) rank += levelOfSkill;
  return rank;
}
