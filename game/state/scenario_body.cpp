// The scenario form of the map body: cells, templates, the objects (whose
// records scenario_objects.cpp reads), timed events, and the clearing that
// comes before both map readers.
#include "game/shell/random.h"
#include "game/shell/utilities.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "game/state/game_events.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// The fewest bytes a record can take, for checking a count against the
// bytes left before anything is allocated.
constexpr size_t kSmallestTemplate = 46;
// ReadScenarioObjects divides the bytes left by this to find how many objects could still fit.
constexpr size_t kSmallestObject = 12;
constexpr size_t kSmallestTimedEvent = 58;
// Room for a name and its zero, so at most 99 characters: the reader cuts a longer name and the
// writer refuses it.
constexpr size_t kSpriteNameField = 100;

void advanceLoadProgress() { GameEvents().AdvanceLoadProgress(); }

// Keeps the first problem reported, so a precise message from deep inside is not replaced by a
// general one further out. It returns false so that a caller can fail and return in one statement.
bool refuse(ByteReader& reader, scenarioReadContext& context, std::string problem) {
  reader.fail();
  if (context.problem.empty()) context.problem = std::move(problem);
  return false;
}

}  // namespace

// The byte order here must match scenarioCell::write. Terrain is taken as signed, so a byte of 200
// becomes -56, which is why ReadScenarioCells also tests for values below zero.
scenarioCell scenarioCell::FromBytes(std::span<const uint8_t, kScenarioCellSize> bytes) {
  scenarioCell cell;
  cell.terrain = static_cast<int8_t>(bytes[0]);
  cell.terrainPicture = bytes[1];
  cell.river = bytes[2];
  cell.riverPicture = bytes[3];
  cell.road = bytes[4];
  cell.roadPicture = bytes[5];
  cell.bits = bytes[6];
  return cell;
}

bool scenarioCell::read(ByteReader& reader) {
  const std::span<const uint8_t> bytes = reader.take(kScenarioCellSize);
  // A short read may give fewer bytes than first() needs, so the test has to come before the
  // conversion. The cell is then left as it was.
  if (!reader.ok()) return false;
  *this = FromBytes(bytes.first<kScenarioCellSize>());
  return true;
}

void scenarioCell::write(ByteWriter& writer) const {
  writer.i8(terrain);
  writer.u8(terrainPicture);
  writer.u8(river);
  writer.u8(riverPicture);
  writer.u8(road);
  writer.u8(roadPicture);
  writer.u8(bits);
}

// Expects terrain, river and road already checked by the caller. The flags are set in steps, and
// later steps build on or override earlier ones.
void ApplyScenarioCell(mapCell& cell, const scenarioCell& source) {
  cell.terrain = source.terrain;
  cell.terrainPicture = source.terrainPicture;
  cell.river = source.river;
  cell.riverPicture = source.riverPicture;
  cell.road = source.road;
  cell.roadPicture = source.roadPicture;
  // Only the orientation bits come from the file; the cell's other flags pass through unchanged.
  // The coast bit is handled on its own below.
  cell.flags = static_cast<uint16_t>((cell.flags & ~kCellOrientation) | (source.bits & kCellOrientation));
  if ((source.bits & kScenarioCellCoastBit) && cell.terrain != kTerrainWater) {
    cell.kind = kObjectCoast;
    cell.SetFlag(kCellCoast, true);
    cell.SetFlag(kCellEntrance, false);
  }
  // Every cell starts as standable and not blocked, and rock then reverses both. Setting both
  // flags each time removes whatever the cell held before.
  cell.SetFlag(kCellStandable, true);
  cell.SetFlag(kCellBlocked, false);
  if (cell.terrain == kTerrainRock) {
    cell.SetFlag(kCellStandable, false);
    cell.SetFlag(kCellBlocked, true);
  }
  // Water pictures up to 19 are the ones that show a shore.
  if (cell.terrain == kTerrainWater && static_cast<int8_t>(cell.terrainPicture) <= 19) cell.SetFlag(kCellCoast, true);
  // Lava and water count by themselves; on other ground a river or a road is enough.
  if (cell.terrain == kTerrainLava || cell.terrain == kTerrainWater || cell.river != 0 || cell.road != 0) {
    cell.SetFlag(kCellAnimated, true);
  }
}

// Empties the lists that reading a map fills, both the map's own and those of the global game,
// which must exist by now. It does not itself reset the cells, so ReadScenario can call it after
// they are read.
void mapData::ClearForLoad(bool scenario) {
  templates.clear();
  objects.clear();
  templateSprites.clear();  // each sprite given back once
  guardedMessages.clear();
  monsterTreasures.clear();
  rewards.clear();
  quests.clear();
  timedEvents.clear();
  townEvents.clear();
  game& owner = *gGame;
  owner.towns.clear();
  owner.townSetups.clear();
  owner.signTexts.clear();
  owner.mines.clear();
  owner.dwellings.clear();
  owner.garrisons.clear();
  owner.boats.clear();
  owner.skillSets.clear();
  owner.creatureBanks.clear();
  // A saved game carries the stocks in a block of their own.
  if (scenario) owner.merchantStocks.clear();
}

bool mapData::ReadScenarioCells(ByteReader& reader, int level, std::string* problem) {
  // Both factors are widened before multiplying. A size of 36 gives 1,296 cells for one level.
  const size_t count = static_cast<size_t>(size) * static_cast<size_t>(size);
  if (count * kScenarioCellSize > reader.remaining()) {
    // No text is set here, unlike for a bad cell below. ReadScenario takes an empty problem to
    // mean short cells.
    reader.fail();
    return false;
  }
  // One level's cells are read as one block: they are most of the file.
  const std::span<const uint8_t> bytes = reader.take(count * kScenarioCellSize);
  // The pointer simply steps forward, so a level's cells must lie together in memory, row by row,
  // in the order of the file.
  mapCell* cell = CellAt(0, 0, level);
  for (size_t i = 0; i < count; ++i, ++cell) {
    const scenarioCell source = scenarioCell::FromBytes(bytes.subspan(i * kScenarioCellSize).first<kScenarioCellSize>());
    // Terrain, river and road index the map's tables of pictures and rules.
    if (source.terrain < 0 || source.terrain >= kCellTerrainKinds || source.river >= kCellRiverKinds ||
        source.road >= kCellRoadKinds) {
      // Turns the running index back into a position for the message: with size 36, index 75 is x
      // 3, y 2.
      const int x = static_cast<int>(i % static_cast<size_t>(size));
      const int y = static_cast<int>(i / static_cast<size_t>(size));
      if (problem) *problem = CellGroundProblem(source.terrain, source.river, source.road, x, y, level);
      reader.fail();
      return false;
    }
    ApplyScenarioCell(*cell, source);
  }
  return reader.ok();
}

// Returns -1 for a short record, kTemplateMaskMissing when the sprite's mask could not be loaded,
// and 1 otherwise. With an empty name a record takes 4 + 6 + 6 + 4 + 4 + 4 + 1 + 1 + 16 = 46
// bytes, which is kSmallestTemplate.
int objectTemplate::ReadScenario(ByteReader& reader) {
  const uint32_t nameLength = reader.u32();
  const std::span<const uint8_t> nameBytes = reader.take(nameLength);
  if (!reader.ok()) return -1;
  // The stated length may run past a zero byte, so the name ends at the first zero, or at 99
  // characters if that comes sooner. All the stated bytes are consumed either way.
  const auto nameEnd = std::find(nameBytes.begin(), nameBytes.end(), uint8_t{0});
  spriteName.assign(reinterpret_cast<const char*>(nameBytes.data()),
                    std::min(static_cast<size_t>(nameEnd - nameBytes.begin()), kSpriteNameField - 1));
  // Needs spriteName, so it follows the assignment above. The pass and visit masks read next come
  // from the file and are what the template ends up with.
  const bool missing = LoadTemplateMask(*this) != MaskLoad::Loaded;
  passMask = ReadMask48(reader);
  visitMask = ReadMask48(reader);
  reader.skip(4);
  kind = reader.i32();
  // The message names the kind, so it waits until that is read, and it is left out when the record
  // is short.
  if (missing && reader.ok()) {
    const std::string text =
        "Could not load mask file for " + spriteName + "! - Type: " + ObjectKindName(kind);
    PrintMessage(text.c_str(), "Error!");
  }
  subtype = reader.i32();
  reader.skip(1);
  flat = reader.u8() != 0;
  reader.skip(16);
  if (!reader.ok()) return -1;
  // A missing mask does not stop the load. The value must not be negative, since the caller takes
  // any negative result for a short template.
  return missing ? kTemplateMaskMissing : 1;
}

void objectTemplate::WriteScenario(ByteWriter& writer) const {
  // Checked before the first byte goes out, so a refused template leaves no partial record.
  if (spriteName.size() >= kSpriteNameField) {
    writer.fail();
    return;
  }
  writer.u32(static_cast<uint32_t>(spriteName.size()));
  writer.bytes(spriteName.data(), spriteName.size());
  WriteMask48(writer, passMask);
  WriteMask48(writer, visitMask);
  writer.zeros(4);
  writer.i32(kind);
  writer.i32(subtype);
  writer.zeros(1);
  writer.u8(flat ? 1 : 0);
  writer.zeros(16);
}

bool mapData::ReadScenarioObjects(ByteReader& reader, scenarioReadContext& context) {
  // Clears the positions of all heroes first, so none from an earlier map remains while the
  // objects are read.
  for (heroPlacement& placement : gGame->heroPlacements) placement.position = mapPoint::None();

  const uint32_t templateCount = reader.u32();
  if (!reader.ok()) return false;
  // Dividing the bytes left avoids an overflow that multiplying the count could cause. With 460
  // bytes left, at most 10 templates are believed.
  if (templateCount > kMaxMapObjects || templateCount > reader.remaining() / kSmallestTemplate) {
    return refuse(reader, context, "too many templates (" + std::to_string(templateCount) + ")");
  }
  std::vector<size_t> missing;
  templates.assign(templateCount, objectTemplate{});
  for (uint32_t i = 0; i < templateCount; ++i) {
    const int result = templates[i].ReadScenario(reader);
    if (result < 0) return refuse(reader, context, "short template " + std::to_string(i));
    if (result == kTemplateMaskMissing) missing.push_back(i);
    // Moves the progress on halfway through: for 5 templates at index 2. With none the loop does
    // not run and this step is not taken.
    if (i == templateCount / 2) advanceLoadProgress();
  }
  advanceLoadProgress();

  loadTemplateSprites();

  const uint32_t objectCount = reader.u32();
  if (!reader.ok()) return false;
  if (objectCount > kMaxMapObjects || objectCount > reader.remaining() / kSmallestObject) {
    return refuse(reader, context, "too many objects (" + std::to_string(objectCount) + ")");
  }
  // The whole list is made before reading, and ReadScenarioObject is told which entry to fill by
  // its index.
  objects.assign(objectCount, mapObject{});
  for (uint32_t i = 0; i < objectCount; ++i) {
    if (!ReadScenarioObject(reader, static_cast<int>(i), context)) {
      // The object's reader may have given a better reason already; this one serves when it did
      // not.
      if (context.problem.empty()) context.problem = "short object " + std::to_string(i);
      return false;
    }
    const mapObject& object = objects[i];
    // Warns once for each object that uses a template without a mask, and the load goes on. The
    // list is empty when all masks loaded, so the loop then costs nothing.
    for (size_t index : missing) {
      if (index != object.templateIndex) continue;
      char text[kTextBufferSize];
      std::snprintf(text, sizeof text, "Invalid Object Referenced!\n\nx: %d y: %d z: %d - Type: %s", object.x,
                    object.y, object.level, ObjectKindName(templates[index].kind));
      PrintMessage(text, "Error!");
    }
    objects[i].randomByte = static_cast<uint8_t>(RandomInRange(0, 255));
  }
  advanceLoadProgress();

  // A game started from the scenario must stay saveable: these records are
  // counted in a byte there.
  size_t merchants = 0;
  for (const mapObject& object : objects) {
    if (templates[object.templateIndex].kind == 7) ++merchants;
  }
  const game& owner = *gGame;
  const std::pair<const char*, size_t> counted[] = {
      {"signs", owner.signTexts.size()}, {"mines", owner.mines.size()}, {"garrisons", owner.garrisons.size()},
      {"artifact merchants", merchants}, {"towns", owner.townSetups.size()}};
  for (const auto& [what, count] : counted) {
    // 255 still fits in the byte and passes; 256 is refused.
    if (count > kMaxSavedCountByte) {
      return refuse(reader, context, "more than 255 " + std::string(what) + " (" + std::to_string(count) + ")");
    }
  }
  return true;
}

bool mapData::ReadScenarioTimedEvents(ByteReader& reader) {
  const uint32_t count = reader.u32();
  // The count is held to what the remaining bytes could contain before the list is allocated:
  // 5,800 bytes allow at most 100 events.
  if (!reader.ok() || count > reader.remaining() / kSmallestTimedEvent) {
    reader.fail();
    return false;
  }
  timedEvents.assign(count, timedEvent{});
  for (timedEvent& event : timedEvents) {
    if (!event.ReadScenario(reader)) return false;
  }
  return true;
}

// Order matters here: size check, cells, clearing, objects, timed events, placing. Each step
// relies on those before it, and a failure ends the load at once, leaving what was already
// replaced.
bool mapData::ReadScenario(ByteReader& reader, int newSize, bool newTwoLevels, scenarioReadContext& context) {
  // Must precede the arithmetic below, where a negative size would turn into a huge unsigned
  // number. The largest map has 256 * 256 * 2 = 131,072 cells.
  if (newSize < 1 || newSize > kMaxMapSize) {
    return refuse(reader, context, "map size " + std::to_string(newSize) + " outside 1-256");
  }
  // The cells must be there before the map is made for them.
  const size_t cellCount = static_cast<size_t>(newSize) * static_cast<size_t>(newSize) * (newTwoLevels ? 2u : 1u);
  if (cellCount * kScenarioCellSize > reader.remaining()) return refuse(reader, context, "short cells");
  Allocate(newSize, newTwoLevels);
  for (int level = 0; level < LevelCount(); ++level) {
    std::string problem;
    if (!ReadScenarioCells(reader, level, &problem)) {
      return refuse(reader, context, problem.empty() ? "short cells" : problem);
    }
  }
  advanceLoadProgress();
  // Has to run before the objects are read, because their reading fills the lists this empties.
  ClearForLoad(true);
  if (!ReadScenarioObjects(reader, context)) return false;
  if (!ReadScenarioTimedEvents(reader)) return refuse(reader, context, "damaged timed events");
  // Comes last, once the objects and their templates are complete; a load that failed does not get
  // here.
  PlaceAllObjects();
  return true;
}
