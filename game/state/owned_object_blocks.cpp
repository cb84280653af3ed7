// The saved forms of the owned map objects (sign texts, mines, dwellings,
// garrisons, boats) and of the obelisks, record by record and as the
// blocks of a saved game. Saved games also come from other machines: a
// record whose values would index outside a table or an array is refused.
#include "game/heroes/creature_table.h"
#include "game/state/file_texts.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "zanthe/byte_io.h"

#include <algorithm>

namespace {


bool isOwner(int owner) { return owner >= -1 && owner < kPlayerCount; }

// The fewest bytes each record takes, so that a count is checked against
// the bytes left before the array is made.
template <typename Record>
constexpr size_t kSmallestRecord = 1;
template <>
constexpr size_t kSmallestRecord<signText> = 3;
template <>
constexpr size_t kSmallestRecord<mine> = 8;
template <>
constexpr size_t kSmallestRecord<dwelling> = 75;
template <>
constexpr size_t kSmallestRecord<garrison> = 60;
template <>
constexpr size_t kSmallestRecord<boat> = 27;

// The count read before, then each record; the array takes the count
// first.
template <typename Record>
bool readCountedBlock(ByteReader& reader, std::vector<Record>& records, size_t count) {
  if (!reader.ok()) return false;
  if (count > reader.remaining() / kSmallestRecord<Record>) {
    reader.fail();
    return false;
  }
  records.assign(count, Record{});
  for (Record& each : records) {
    if (!each.read(reader)) return false;
  }
  return true;
}

template <typename Record>
bool readByteCountedBlock(ByteReader& reader, std::vector<Record>& records) {
  const uint8_t count = reader.u8();
  return readCountedBlock(reader, records, count);
}

// A count that does not fit its field would lose records: the writer
// fails instead.
template <typename Record>
void writeCountedBlock(ByteWriter& writer, const std::vector<Record>& records, size_t most, bool wideCount) {
  if (records.size() > most) {
    writer.fail();
    return;
  }
  if (wideCount) {
    writer.u16(static_cast<uint16_t>(records.size()));
  } else {
    writer.u8(static_cast<uint8_t>(records.size()));
  }
  for (const Record& each : records) each.write(writer);
}

// A byte read back as a whole creature id (sign-extended): -1 or one of
// the table.
bool isCreatureOrNone(int32_t creature) { return creature == -1 || IsValidCreatureId(creature); }

bool refuse(ByteReader& reader) {
  reader.fail();
  return false;
}

// A record read whole is taken only when its values are sound; otherwise
// the reader fails and the record stays as it was.
template <typename Record>
bool takeIfSound(ByteReader& reader, const Record& loaded, bool sound, Record& target) {
  if (!reader.ok()) return false;
  if (!sound) return refuse(reader);
  target = loaded;
  return true;
}

// The position of an owned object: x, y, level.
template <typename Record>
void readPlace(ByteReader& reader, Record& record) {
  record.x = reader.u8();
  record.y = reader.u8();
  record.level = reader.u8();
}
template <typename Record>
void writePlace(ByteWriter& writer, const Record& record) {
  writer.u8(record.x);
  writer.u8(record.y);
  writer.u8(record.level);
}

}  // namespace

bool signText::read(ByteReader& reader) {
  ReadString16(reader, text);
  hasText = reader.u8() != 0 ? 1 : 0;
  return reader.ok();
}

void signText::write(ByteWriter& writer) const {
  WriteString16(writer, text);
  writer.u8(hasText);
}

bool mine::read(ByteReader& reader) {
  mine loaded;
  loaded.owner = reader.i8();
  loaded.resource = reader.u8();
  loaded.abandoned = reader.u8() != 0 ? 1 : 0;
  loaded.guard = reader.i8();
  loaded.guardCount = reader.u8();
  readPlace(reader, loaded);
  const bool knownResource = loaded.resource < kResourceCount || loaded.resource == kResourceLighthouse;
  return takeIfSound(reader, loaded, isOwner(loaded.owner) && knownResource && isCreatureOrNone(loaded.guard), *this);
}

void mine::write(ByteWriter& writer) const {
  writer.i8(owner);
  writer.u8(resource);
  writer.u8(abandoned);
  writer.i8(static_cast<int8_t>(guard));
  writer.u8(guardCount);
  writePlace(writer, *this);
}

bool dwelling::read(ByteReader& reader) {
  dwelling loaded;
  loaded.owner = reader.i8();
  loaded.kind = reader.u8();
  loaded.subtype = reader.u8();
  for (int32_t& creature : loaded.creatures) creature = reader.i8();
  for (int16_t& count : loaded.available) count = reader.i16();
  readPlace(reader, loaded);
  loaded.guards.read(reader);
  loaded.spare = reader.u8();
  const bool knownKind = loaded.kind == 17 || loaded.kind == 20;
  const bool knownCreatures = std::all_of(std::begin(loaded.creatures), std::end(loaded.creatures), isCreatureOrNone);
  const bool sound = isOwner(loaded.owner) && knownKind && knownCreatures && loaded.guards.HasOnlyKnownCreatures();
  return takeIfSound(reader, loaded, sound, *this);
}

void dwelling::write(ByteWriter& writer) const {
  writer.i8(owner);
  writer.u8(kind);
  writer.u8(subtype);
  for (int32_t creature : creatures) writer.i8(static_cast<int8_t>(creature));
  for (int16_t count : available) writer.i16(count);
  writePlace(writer, *this);
  guards.write(writer);
  writer.u8(spare);
}

bool garrison::read(ByteReader& reader) {
  garrison loaded;
  loaded.owner = reader.i8();
  loaded.army.read(reader);
  readPlace(reader, loaded);
  return takeIfSound(reader, loaded, isOwner(loaded.owner) && loaded.army.HasOnlyKnownCreatures(), *this);
}

void garrison::write(ByteWriter& writer) const {
  writer.i8(owner);
  army.write(writer);
  writePlace(writer, *this);
}

bool boat::read(ByteReader& reader) {
  boat loaded;
  loaded.inUse = reader.u8() != 0 ? 1 : 0;
  loaded.index = reader.u8();
  loaded.boatKind = reader.u8();
  loaded.facing = reader.u8();
  loaded.owner = reader.u8();
  loaded.hero = reader.i16();
  loaded.aboard = reader.u8() != 0 ? 1 : 0;
  loaded.placement.read(reader);
  const bool knownOwner = loaded.owner < kPlayerCount || loaded.owner == 255;
  return takeIfSound(reader, loaded, knownOwner && (loaded.hero == -1 || IsValidHeroId(loaded.hero)), *this);
}

void boat::write(ByteWriter& writer) const {
  writer.u8(inUse);
  writer.u8(index);
  writer.u8(boatKind);
  writer.u8(facing);
  writer.u8(owner);
  writer.i16(static_cast<int16_t>(hero));
  writer.u8(aboard);
  placement.write(writer);
}

bool game::ReadSignTexts(ByteReader& reader) { return readByteCountedBlock(reader, signTexts); }
void game::WriteSignTexts(ByteWriter& writer) const { writeCountedBlock(writer, signTexts, 255, false); }

bool game::ReadMines(ByteReader& reader) { return readByteCountedBlock(reader, mines); }
void game::WriteMines(ByteWriter& writer) const { writeCountedBlock(writer, mines, 255, false); }

bool game::ReadDwellingList(ByteReader& reader) {
  const uint16_t count = reader.u16();
  return readCountedBlock(reader, dwellings, count);
}
void game::WriteDwellingList(ByteWriter& writer) const { writeCountedBlock(writer, dwellings, 0xFFFF, true); }

bool game::ReadGarrisons(ByteReader& reader) { return readByteCountedBlock(reader, garrisons); }
void game::WriteGarrisons(ByteWriter& writer) const { writeCountedBlock(writer, garrisons, 255, false); }

bool game::ReadBoats(ByteReader& reader) {
  const uint8_t count = reader.u8();
  // Boats are named by their index in a byte, and there are at most 64; a
  // boat's own index byte must name its record.
  if (reader.ok() && count > kMaxBoats) return refuse(reader);
  if (!readCountedBlock(reader, boats, count)) return false;
  for (size_t i = 0; i < boats.size(); ++i) {
    if (boats[i].index != i) return refuse(reader);
  }
  return true;
}
void game::WriteBoats(ByteWriter& writer) const { writeCountedBlock(writer, boats, kMaxBoats, false); }

bool game::ReadObelisks(ByteReader& reader) {
  const uint8_t count = reader.u8();
  uint8_t visits[kMaxObelisks];
  reader.bytes(visits, sizeof visits);
  if (!reader.ok()) return false;
  if (count > kMaxObelisks) return refuse(reader);
  obeliskCount = count;
  std::copy(std::begin(visits), std::end(visits), obeliskVisits);
  return true;
}

void game::WriteObelisks(ByteWriter& writer) const {
  writer.u8(obeliskCount);
  writer.bytes(obeliskVisits, sizeof obeliskVisits);
}
