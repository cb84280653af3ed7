// The saved form of the map body, inside a saved game: the cells exactly
// as they stand (with their object lists and summaries), the templates,
// the objects and the side tables, each in a fixed field order.
#include "game/shell/random.h"
#include "game/state/def_template_sprite.h"
#include "game/state/file_texts.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The fewest bytes each saved record can take, for checking a count
// against the bytes left before anything is allocated.
constexpr size_t kSmallestCell = 22;
constexpr size_t kCellReferenceSize = 4;
constexpr size_t kSmallestTemplate = 35;
constexpr size_t kObjectSize = 5;
constexpr size_t kSmallestReward = 47;
constexpr size_t kSmallestGuardedMessage = 3;
constexpr size_t kSmallestTreasure = 31;
constexpr size_t kSmallestTimedEvent = 36;
constexpr size_t kSmallestTownEvent = 59;

void advanceLoadProgress() { GameEvents().AdvanceLoadProgress(); }

// Little-endian values at fixed places of a block copied whole; always
// inlined, so that a constant place in a local block needs no check.
[[gnu::always_inline]] inline uint16_t u16At(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
[[gnu::always_inline]] inline uint32_t u32At(const uint8_t* at) { return u16At(at) | uint32_t{u16At(at + 2)} << 16; }

// A count of records, checked against the bytes left and the largest the
// list may hold; false (the reader failed) otherwise.
bool countFits(ByteReader& reader, size_t count, size_t smallest, size_t largest = SIZE_MAX) {
  if (!reader.ok() || count > largest || count > reader.remaining() / smallest) {
    reader.fail();
    return false;
  }
  return true;
}

// A table whose records have read and write of their own, behind a count
// of the given width.
template <typename Count, typename Record>
bool readTable(ByteReader& reader, std::vector<Record>& table, size_t smallest) {
  Count count;
  if constexpr (sizeof(Count) == 2) {
    count = reader.u16();
  } else {
    count = reader.u32();
  }
  if (!countFits(reader, count, smallest)) return false;
  table.assign(count, Record{});
  for (Record& record : table) {
    if (!record.read(reader)) return false;
  }
  return true;
}

template <typename Count, typename Record>
void writeTable(ByteWriter& writer, const std::vector<Record>& table) {
  if (table.size() > std::numeric_limits<Count>::max()) {
    writer.fail();
    return;
  }
  if constexpr (sizeof(Count) == 2) {
    writer.u16(static_cast<uint16_t>(table.size()));
  } else {
    writer.u32(static_cast<uint32_t>(table.size()));
  }
  for (const Record& record : table) record.write(writer);
}

}  // namespace

void mapData::loadTemplateSprites(const mapData* spritesOf) {
  const size_t count = templates.size();
  templateSprites.clear();
  templateSprites.resize(count);
  for (size_t i = 0; i < count; ++i) {
    if (spritesOf && i < spritesOf->templates.size() && i < spritesOf->templateSprites.size() &&
        spritesOf->templateSprites[i] && spritesOf->templates[i].spriteName == templates[i].spriteName) {
      templateSprites[i] = spritesOf->templateSprites[i]->Share();
    }
    if (!templateSprites[i]) templateSprites[i] = defTemplateSprite::Load(templates[i].spriteName.c_str());
    if (i == count / 3) advanceLoadProgress();
    if (i == count / 3 * 2) advanceLoadProgress();
  }
  advanceLoadProgress();
}

bool mapData::ReadCells(ByteReader& reader, int level, std::string* problem) {
  // The cells are most of the map, read on every load: the rest of the
  // stream is taken as one checked block and walked with a pointer, each
  // cell's fixed fields and each reference list checked against the
  // block's end before they are decoded from their places. The reader
  // moves on past what the cells took.
  const size_t start = reader.position();
  const std::span<const uint8_t> rest = reader.take(reader.remaining());
  if (!reader.ok()) return false;
  const uint8_t* at = rest.data();
  const uint8_t* const end = at + rest.size();
  const auto failAt = [&] {
    reader.seek(start + static_cast<size_t>(at - rest.data()));
    reader.fail();
    return false;
  };
  uint32_t index = static_cast<uint32_t>(size) * static_cast<uint32_t>(size) * static_cast<uint32_t>(level);
  for (int y = 0; y < size; ++y) {
    mapCell* row = CellAt(0, y, level);
    for (int x = 0; x < size; ++x, ++index) {
      if (static_cast<size_t>(end - at) < kSmallestCell) return failAt();
      const uint8_t* const fields = at;
      at += kSmallestCell;
      mapCell& cell = row[x];
      cell.terrain = static_cast<int8_t>(fields[0]);
      cell.terrainPicture = fields[1];
      cell.river = fields[2];
      cell.riverPicture = fields[3];
      cell.road = fields[4];
      cell.roadPicture = fields[5];
      // Terrain, river and road index the map's tables of pictures and rules.
      if (cell.terrain < 0 || cell.terrain >= kCellTerrainKinds || cell.river >= kCellRiverKinds ||
          cell.road >= kCellRoadKinds) {
        if (problem) *problem = CellGroundProblem(cell.terrain, cell.river, cell.road, x, y, level);
        return failAt();
      }
      cell.flags = u16At(fields + 6);
      cell.kind = u16At(fields + 8);
      cell.subtype = static_cast<int16_t>(u16At(fields + 10));
      cell.objectIndex = static_cast<int16_t>(u16At(fields + 12));
      cell.value = u32At(fields + 14);
      if (IsRebuiltAfterLoad(cell)) rebuiltCells.push_back(index);
      const uint32_t references = u32At(fields + 18);
      if (references == 0) {
        cell.objectRefs.clear();
        continue;
      }
      if (references > static_cast<size_t>(end - at) / kCellReferenceSize) return failAt();
      cell.objectRefs.resize(references);
      for (cellObjectRef& reference : cell.objectRefs) {
        reference.objectIndex = u16At(at);
        reference.offsets = at[2];
        reference.orderKey = at[3];
        at += kCellReferenceSize;
      }
    }
  }
  return reader.seek(start + static_cast<size_t>(at - rest.data()));
}

void mapData::WriteCells(ByteWriter& writer, int level) const {
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const mapCell& cell = *CellAt(x, y, level);
      writer.u8(static_cast<uint8_t>(cell.terrain));
      writer.u8(cell.terrainPicture);
      writer.u8(cell.river);
      writer.u8(cell.riverPicture);
      writer.u8(cell.road);
      writer.u8(cell.roadPicture);
      writer.u16(cell.flags);
      writer.u16(static_cast<uint16_t>(cell.kind));
      writer.i16(cell.subtype);
      writer.i16(cell.objectIndex);
      writer.u32(cell.value);
      writer.u32(static_cast<uint32_t>(cell.objectRefs.size()));
      for (const cellObjectRef& reference : cell.objectRefs) {
        writer.u16(reference.objectIndex);
        writer.u8(reference.offsets);
        writer.u8(reference.orderKey);
      }
    }
  }
}

bool mapData::ReadObjects(ByteReader& reader, const mapData* spritesOf) {
  const uint32_t templateCount = reader.u32();
  if (!countFits(reader, templateCount, kSmallestTemplate, kMaxMapObjects)) return false;
  templates.assign(templateCount, objectTemplate{});
  for (objectTemplate& shape : templates) {
    ReadString16(reader, shape.spriteName);
    shape.width = reader.i8();
    shape.height = reader.i8();
    shape.maskA = ReadMask48(reader);
    shape.passMask = ReadMask48(reader);
    shape.maskB = ReadMask48(reader);
    shape.visitMask = ReadMask48(reader);
    shape.kind = reader.u16();
    shape.subtype = reader.i32();
    shape.flat = reader.u8() != 0;
    if (!reader.ok()) return false;
  }
  advanceLoadProgress();
  loadTemplateSprites(spritesOf);

  const uint32_t objectCount = reader.u32();
  if (!countFits(reader, objectCount, kObjectSize, kMaxMapObjects)) return false;
  objects.assign(objectCount, mapObject{});
  for (mapObject& object : objects) {
    object.x = reader.u8();
    object.y = reader.u8();
    object.level = reader.u8();
    object.templateIndex = reader.u16();
    if (!reader.ok()) return false;
    if (object.templateIndex >= templates.size() || !IsInside(object.x, object.y, object.level)) {
      reader.fail();
      return false;
    }
    object.randomByte = static_cast<uint8_t>(RandomInRange(0, 255));
  }
  advanceLoadProgress();
  return true;
}

void mapData::WriteObjects(ByteWriter& writer) const {
  if (templates.size() > kMaxMapObjects || objects.size() > kMaxMapObjects) {
    writer.fail();
    return;
  }
  writer.u32(static_cast<uint32_t>(templates.size()));
  for (const objectTemplate& shape : templates) {
    WriteString16(writer, shape.spriteName);
    writer.i8(shape.width);
    writer.i8(shape.height);
    WriteMask48(writer, shape.maskA);
    WriteMask48(writer, shape.passMask);
    WriteMask48(writer, shape.maskB);
    WriteMask48(writer, shape.visitMask);
    writer.u16(static_cast<uint16_t>(shape.kind));
    writer.i32(shape.subtype);
    writer.u8(shape.flat ? 1 : 0);
  }
  writer.u32(static_cast<uint32_t>(objects.size()));
  for (const mapObject& object : objects) {
    writer.u8(object.x);
    writer.u8(object.y);
    writer.u8(object.level);
    writer.u16(object.templateIndex);
  }
}

bool mapData::ReadAllRewards(ByteReader& reader) { return readTable<uint16_t>(reader, rewards, kSmallestReward); }
void mapData::WriteAllRewards(ByteWriter& writer) const { writeTable<uint16_t>(writer, rewards); }

bool mapData::ReadGuardedMessages(ByteReader& reader) {
  return readTable<uint16_t>(reader, guardedMessages, kSmallestGuardedMessage);
}
void mapData::WriteGuardedMessages(ByteWriter& writer) const { writeTable<uint16_t>(writer, guardedMessages); }

bool mapData::ReadMonsterTreasures(ByteReader& reader) {
  return readTable<uint16_t>(reader, monsterTreasures, kSmallestTreasure);
}
void mapData::WriteMonsterTreasures(ByteWriter& writer) const { writeTable<uint16_t>(writer, monsterTreasures); }

bool mapData::ReadTimedEvents(ByteReader& reader) { return readTable<uint32_t>(reader, timedEvents, kSmallestTimedEvent); }
void mapData::WriteTimedEvents(ByteWriter& writer) const { writeTable<uint32_t>(writer, timedEvents); }

bool mapData::ReadTownEvents(ByteReader& reader) { return readTable<uint32_t>(reader, townEvents, kSmallestTownEvent); }
void mapData::WriteTownEvents(ByteWriter& writer) const { writeTable<uint32_t>(writer, townEvents); }

bool mapData::Read(ByteReader& reader, int newSize, bool newTwoLevels, const mapData* spritesOf,
                   std::string* problem) {
  // The cells must be there before the map is made for them.
  const size_t cellCount = static_cast<size_t>(std::max(newSize, 0)) * static_cast<size_t>(std::max(newSize, 0)) *
                           (newTwoLevels ? 2u : 1u);
  // ReadCells sets every field of every cell.
  if (cellCount > reader.remaining() / kSmallestCell || !AllocateForOverwrite(newSize, newTwoLevels)) {
    reader.fail();
    return false;
  }
  rebuiltCells.clear();
  rebuiltCellsNoted = false;
  for (int level = 0; level < LevelCount(); ++level) {
    if (!ReadCells(reader, level, problem)) return false;
  }
  rebuiltCellsNoted = true;
  advanceLoadProgress();
  ClearForLoad(false);
  const bool read = ReadObjects(reader, spritesOf) && ReadAllRewards(reader) && ReadGuardedMessages(reader) &&
                    ReadMonsterTreasures(reader) && ReadQuestRecords(reader, quests) && ReadTimedEvents(reader) &&
                    ReadTownEvents(reader);
  if (!read) return false;
  advanceLoadProgress();
  return true;
}

void mapData::Write(ByteWriter& writer, int mapSize, bool mapTwoLevels) const {
  // The header gives the size the reader allocates: a map of another size
  // would be read back as something else.
  if (mapSize != size || mapTwoLevels != twoLevels || cells.empty()) {
    writer.fail();
    return;
  }
  for (int level = 0; level < LevelCount(); ++level) WriteCells(writer, level);
  WriteObjects(writer);
  WriteAllRewards(writer);
  WriteGuardedMessages(writer);
  WriteMonsterTreasures(writer);
  WriteQuestRecords(writer, quests);
  WriteTimedEvents(writer);
  WriteTownEvents(writer);
}
