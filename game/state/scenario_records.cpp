// The scenario forms of the town and hero entries that the map reader
// leaves for the new-game set-up.
#include "game/state/scenario_records.h"

#include "game/state/map_objects.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>

namespace {

// Nine bytes hold 72 bits, so 70 spells leave the top two bits of the last byte spare: the reader
// ignores them and the writer leaves them 0.
constexpr int kTownSpellBits = 70;
constexpr int kTownSpellBytes = 9;

// A 32-bit length and that many bytes of name; the field keeps the text up
// to its first NUL, cut to fit with its terminator.
template <size_t N>
void readName(ByteReader& reader, char (&name)[N]) {
  // The full stated length is taken even when the field keeps less, so that the next read starts
  // after the text. A failed read leaves the name all zeros.
  const uint32_t length = reader.u32();
  const std::span<const uint8_t> bytes = reader.take(length);
  std::memset(name, 0, N);
  if (!reader.ok()) return;
  const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  // With N = 13, a 20-byte text keeps 12 characters, and the zero left by the memset ends it.
  const size_t kept = std::min(static_cast<size_t>(end - bytes.begin()), N - 1);
  std::memcpy(name, bytes.data(), kept);
}

// Writes the kept text without its terminator, so a name cut on reading goes back shorter than it
// came.
template <size_t N>
void writeName(ByteWriter& writer, const char (&name)[N]) {
  const size_t length = strnlen(name, N);
  writer.u32(static_cast<uint32_t>(length));
  writer.bytes(name, length);
}

}  // namespace

// Fields are read in file order and failure is tested only before the spells and from the events
// on. On false the record may be partly filled, and events already appended stay in the vector.
bool townSetup::ReadScenario(ByteReader& reader, uint8_t townIndex, std::vector<townEvent>& events) {
  // The smallest town event: two empty texts, the numbers and the padding.
  constexpr size_t kSmallestEvent = 82;
  owner = reader.i8();
  hasName = reader.u8();
  if (hasName) readName(reader, name);
  hasGarrison = reader.u8();
  garrison.Clear();
  if (hasGarrison) ReadPackedArmy(reader, garrison);
  formation = reader.u8();
  hasCustomBuildings = reader.u8();
  // Just one branch is in the file; the fields of the other keep the values they had.
  if (hasCustomBuildings) {
    builtBuildings = ReadMask48(reader);
    secondBuildingMask = ReadMask48(reader);
  } else {
    hasFort = reader.u8();
  }
  const std::span<const uint8_t> spellBytes = reader.take(kTownSpellBytes);
  std::fill(std::begin(spells), std::end(spells), 0);
  if (reader.ok()) {
    for (int bit = 0; bit < kTownSpellBits; ++bit) {
      // File bits are packed by byte, the record's by 32-bit word: bit 37 is bit 5 of byte 4 and
      // becomes bit 5 of word 1.
      if ((spellBytes[bit / 8] >> (bit % 8)) & 1) spells[bit / 32] |= 1u << (bit % 32);
    }
  }
  const uint32_t eventCount = reader.u32();
  // Bounds the count by the bytes left before looping: 820 bytes allow at most 10 events. Dividing
  // leaves no product to overflow.
  if (!reader.ok() || eventCount > reader.remaining() / kSmallestEvent) {
    reader.fail();
    return false;
  }
  for (uint32_t i = 0; i < eventCount; ++i) {
    townEvent event;
    if (!event.ReadScenario(reader)) return false;
    // Set after the read, so the caller's index is the one that stands.
    event.town = townIndex;
    events.push_back(std::move(event));
  }
  return reader.ok();
}

// Must keep the reader's order and flags. Names pair with events by index, and events beyond the
// last name get an empty one.
void townSetup::WriteScenario(ByteWriter& writer, std::span<const townEvent> events,
                              std::span<const std::string> eventNames) const {
  writer.i8(owner);
  writer.u8(hasName);
  if (hasName) writeName(writer, name);
  writer.u8(hasGarrison);
  if (hasGarrison) WritePackedArmy(writer, garrison);
  writer.u8(formation);
  writer.u8(hasCustomBuildings);
  if (hasCustomBuildings) {
    WriteMask48(writer, builtBuildings);
    WriteMask48(writer, secondBuildingMask);
  } else {
    writer.u8(hasFort);
  }
  uint8_t spellBytes[kTownSpellBytes] = {};
  for (int bit = 0; bit < kTownSpellBits; ++bit) {
    if ((spells[bit / 32] >> (bit % 32)) & 1) spellBytes[bit / 8] |= static_cast<uint8_t>(1u << (bit % 8));
  }
  writer.bytes(spellBytes, sizeof spellBytes);
  writer.u32(static_cast<uint32_t>(events.size()));
  for (size_t i = 0; i < events.size(); ++i) {
    events[i].WriteScenario(writer, i < eventNames.size() ? eventNames[i] : std::string_view());
  }
}

// Optional blocks are reset before their flags are acted on, so a reused record keeps no old name,
// skills, army or artifacts. The position is not read here and stays as it was.
bool heroPlacement::ReadScenario(ByteReader& reader) {
  owner = reader.u8();
  heroId = reader.i8();
  hasName = reader.u8();
  std::memset(name, 0, sizeof name);
  if (hasName) readName(reader, name);
  experience = reader.i32();
  hasPortrait = reader.u8();
  portrait = hasPortrait ? reader.u8() : 0;
  hasSkills = reader.u8();
  skillCount = 0;
  std::fill(std::begin(skills), std::end(skills), 0);
  std::fill(std::begin(skillLevels), std::end(skillLevels), 0);
  if (hasSkills) {
    const uint32_t count = reader.u32();
    // Checked before the loop because the skill arrays have eight entries.
    if (count > kMaxSkills) reader.fail();
    if (!reader.ok()) return false;
    skillCount = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
      skills[i] = reader.u8();
      skillLevels[i] = reader.u8();
    }
  }
  hasArmy = reader.u8();
  std::fill(std::begin(armyTypes), std::end(armyTypes), -1);
  std::fill(std::begin(armyCounts), std::end(armyCounts), 0);
  if (hasArmy) {
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      armyTypes[slot] = reader.i8();
      // The 16 bits are kept as they are: 65535 is stored as -1 and written back as 65535.
      armyCounts[slot] = static_cast<int16_t>(reader.u16());
    }
  }
  formation = reader.u8();
  hasArtifacts = reader.u8();
  std::fill(std::begin(worn), std::end(worn), 255);
  std::fill(std::begin(backpack), std::end(backpack), 255);
  backpackCount = 0;
  if (hasArtifacts) {
    for (uint8_t& slot : worn) slot = reader.u8();
    const uint16_t count = reader.u16();
    // Checked before the narrowing below, which would turn 300 into 44.
    if (count > hero::kBackpackSlots) reader.fail();
    if (!reader.ok()) return false;
    backpackCount = static_cast<uint8_t>(count);
    for (int i = 0; i < count; ++i) backpack[i] = reader.u8();
  }
  patrol = reader.u8();
  return reader.ok();
}

void heroPlacement::WriteScenario(ByteWriter& writer) const {
  writer.u8(owner);
  writer.i8(static_cast<int8_t>(heroId));
  writer.u8(hasName);
  if (hasName) writeName(writer, name);
  writer.i32(experience);
  writer.u8(hasPortrait);
  if (hasPortrait) writer.u8(portrait);
  writer.u8(hasSkills);
  if (hasSkills) {
    // The count is signed here, so a negative one is refused too, before the cast could make it
    // huge. Nothing after it is written.
    if (skillCount < 0 || skillCount > kMaxSkills) {
      writer.fail();
      return;
    }
    const int count = skillCount;
    writer.u32(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i) {
      writer.u8(skills[i]);
      writer.u8(skillLevels[i]);
    }
  }
  writer.u8(hasArmy);
  if (hasArmy) {
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      writer.i8(static_cast<int8_t>(armyTypes[slot]));
      writer.u16(static_cast<uint16_t>(armyCounts[slot]));
    }
  }
  writer.u8(formation);
  writer.u8(hasArtifacts);
  if (hasArtifacts) {
    for (uint8_t slot : worn) writer.u8(slot);
    // The count is unsigned, so the upper bound is enough to keep the loop inside the backpack.
    if (backpackCount > hero::kBackpackSlots) {
      writer.fail();
      return;
    }
    const int count = backpackCount;
    writer.u16(static_cast<uint16_t>(count));
    for (int i = 0; i < count; ++i) writer.u8(backpack[i]);
  }
  writer.u8(patrol);
}
