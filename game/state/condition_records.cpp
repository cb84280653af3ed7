// The victory and loss records as the machines of a network game send
// them to each other (messages 1019 and 1020): fixed-size little-endian
// records, field by field, with the spare bytes written as zeros. The
// reader refuses a record whose values would index outside a table.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/state/condition_kinds.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "zanthe/byte_io.h"

namespace {

constexpr uint8_t kLastLossKind = 2;
// The named fields and inner gaps take 58 bytes, so with these 14 a victory record is 72 bytes on
// the wire.
constexpr size_t kVictorySpareTail = 14;
// A loss record has 24 bytes before its tail and 36 with it.
constexpr size_t kLossSpareTail = 12;

// A hero id, or -1 for none.
bool isHeroOrNone(int32_t id) { return id == -1 || IsValidHeroId(id); }

}  // namespace

// Checks the kind and winner of each record, but of the other fields only the one that the kind
// uses, so leftover values in unused fields don't cause a refusal. Kinds 0 to 10 also index the
// victory message table in end_of_game.cpp, so a new kind needs a row there.
bool victoryCondition::HasSoundIndices() const {
  const victoryCondition& record = *this;
  if (record.kind > kLastVictoryKind && record.kind != kNoCondition) return false;
  if (!IsColourOrNone(record.winner)) return false;
  switch (record.kind) {
    case 0:
    case 10: return GetArtifactTraits(record.artifact) != nullptr;
    case 1: return IsValidCreatureId(record.creatureType);
    case 2: return record.resource >= 0 && record.resource < kResourceCount;
    case 5: return isHeroOrNone(record.hero);
    // Town coordinates pass unchecked, because they are compared with each town's position and not
    // used as an index; a position without a town gives an empty name.
    default: return true;
  }
}

// Fills a local record first and assigns it only at the end, so a short or refused message leaves
// this object as it was. The order and widths of the reads must match write() exactly, gaps
// included.
bool victoryCondition::read(ByteReader& reader) {
  victoryCondition record;
  record.kind = reader.u8();
  record.allowNormalVictory = reader.u8();
  record.appliesToComputers = reader.u8();
  reader.skip(1);
  record.artifact = reader.i32();
  record.creatureType = reader.i32();
  record.creatureCount = reader.i32();
  record.resource = reader.i32();
  record.amount = reader.i32();
  record.townX = reader.i32();
  record.townY = reader.i32();
  record.townLevel = reader.i32();
  record.hallLevel = reader.u8();
  record.fortLevel = reader.u8();
  reader.skip(2);
  record.hero = reader.i32();
  record.monsterX = reader.i32();
  record.monsterY = reader.i32();
  record.monsterLevel = reader.i32();
  record.achieved = reader.u8();
  record.winner = reader.u8();
  reader.skip(kVictorySpareTail);
  // A failed check is reported twice, through the reader's state and through the return value.
  if (!reader.ok() || !record.HasSoundIndices()) {
    reader.fail();
    return false;
  }
  *this = record;
  return true;
}

// Mirror of read(): a field added here must be added there at the same place, and taken out of the
// spare bytes to keep the size.
void victoryCondition::write(ByteWriter& writer) const {
  writer.u8(kind);
  writer.u8(allowNormalVictory);
  writer.u8(appliesToComputers);
  writer.zeros(1);
  writer.i32(artifact);
  writer.i32(creatureType);
  writer.i32(creatureCount);
  writer.i32(resource);
  writer.i32(amount);
  writer.i32(townX);
  writer.i32(townY);
  writer.i32(townLevel);
  writer.u8(hallLevel);
  writer.u8(fortLevel);
  writer.zeros(2);
  writer.i32(hero);
  writer.i32(monsterX);
  writer.i32(monsterY);
  writer.i32(monsterLevel);
  writer.u8(achieved);
  writer.u8(winner);
  writer.zeros(kVictorySpareTail);
}

// Works like the victory reader: the object changes only after the whole record has been read and
// accepted.
bool lossCondition::read(ByteReader& reader) {
  lossCondition record;
  record.kind = reader.u8();
  reader.skip(3);
  record.townX = reader.i32();
  record.townY = reader.i32();
  record.townLevel = reader.i32();
  record.hero = reader.i32();
  record.days = reader.u16();
  record.lost = reader.u8();
  record.loser = reader.u8();
  reader.skip(kLossSpareTail);
  if (!reader.ok() || !record.HasSoundIndices()) {
    reader.fail();
    return false;
  }
  *this = record;
  return true;
}

bool lossCondition::HasSoundIndices() const {
  const bool kindHolds = kind <= kLastLossKind || kind == kNoCondition;
  // The hero matters only to kind 1; for town and time losses the field may hold any value.
  const bool heroHolds = kind != 1 || isHeroOrNone(hero);
  return kindHolds && heroHolds && IsColourOrNone(loser);
}

void lossCondition::write(ByteWriter& writer) const {
  writer.u8(kind);
  writer.zeros(3);
  writer.i32(townX);
  writer.i32(townY);
  writer.i32(townLevel);
  writer.i32(hero);
  writer.u16(days);
  writer.u8(lost);
  writer.u8(loser);
  writer.zeros(kLossSpareTail);
}
