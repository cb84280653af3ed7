// The saved and scenario forms of the map data's side-table records, the
// packed army of scenario files, and the pool of quest-giver texts.
#include "game/state/map_records.h"

#include "game/shell/random.h"
#include "game/state/file_texts.h"
#include "game/state/map_objects.h"
#include "zanthe/byte_io.h"

#include <optional>

namespace {

// Converts side-table records between memory and two byte layouts, one for saved games and one for
// scenario files. Guarded messages and rewards share one reader and one writer that take the
// layout as a parameter; the other records have a method for each layout. Fields carry no tags, so
// a reader and its writer must keep the same order and widths. A failure stays in the reader or
// writer, which lets functions run on and report through ok() at the end. Apart from the records,
// a pool kept for the whole program deals out quest-giver texts.
enum class Form { Saved, Scenario };

// The message part of a guarded message, in either form.
bool readGuarded(ByteReader& reader, guardedMessage& record, Form form) {
  if (form == Form::Saved) {
    ReadString16(reader, record.message);
  } else {
    ReadString32(reader, record.message);
  }
  record.hasGuards = reader.u8();
  // Cleared even when no guards follow, so a record that is read into again keeps no army from
  // before.
  record.guards.Clear();
  if (record.hasGuards) {
    if (form == Form::Saved) {
      record.guards.read(reader);
    } else {
      ReadPackedArmy(reader, record.guards);
    }
  }
  if (form == Form::Scenario) reader.skip(4);
  return reader.ok();
}

void writeGuarded(ByteWriter& writer, const guardedMessage& record, Form form) {
  if (form == Form::Saved) {
    WriteString16(writer, record.message);
  } else {
    WriteString32(writer, record.message);
  }
  writer.u8(record.hasGuards);
  if (record.hasGuards) {
    if (form == Form::Saved) {
      record.guards.write(writer);
    } else {
      WritePackedArmy(writer, record.guards);
    }
  }
  if (form == Form::Scenario) writer.zeros(4);
}

// A count byte and that many byte-wide values, each read back
// sign-extended.
void readByteList(ByteReader& reader, std::vector<int32_t>& values) {
  const uint8_t count = reader.u8();
  values.clear();
  // Testing ok() on each pass ends the loop once the input runs out, whatever the count byte
  // promised.
  for (int i = 0; i < count && reader.ok(); ++i) values.push_back(reader.i8());
}

void writeByteList(ByteWriter& writer, const std::vector<int32_t>& values) {
  // The count is one byte: 256 entries would be written as 0, and the reader would take the values
  // for the fields that follow.
  if (values.size() > 255) {
    writer.fail();
    return;
  }
  writer.u8(static_cast<uint8_t>(values.size()));
  // Only -128 to 127 survive the trip: 200 is stored in one byte and read back as -56.
  for (int32_t value : values) writer.i8(static_cast<int8_t>(value));
}

// Both forms lay a reward out alike: only the guarded message, the
// widening of creature counts and the scenario's 8 trailing bytes differ.
bool readReward(ByteReader& reader, rewardRecord& record, Form form) {
  record.hasMessage = reader.u8();
  // Without a message the text and guards return to their defaults. With one that fails to read,
  // the method leaves at once and the later fields keep their old contents.
  record.guarded = guardedMessage{};
  if (record.hasMessage && !readGuarded(reader, record.guarded, form)) return false;
  record.experience = reader.i32();
  record.spellPoints = reader.i32();
  record.morale = reader.i8();
  record.luck = reader.i8();
  for (int32_t& amount : record.resources) amount = reader.i32();
  for (int8_t& skill : record.primarySkills) skill = reader.i8();
  const uint8_t skillCount = reader.u8();
  record.skills.clear();
  for (int i = 0; i < skillCount && reader.ok(); ++i) {
    rewardSkill entry;
    entry.skill = reader.i8();
    entry.level = reader.i8();
    record.skills.push_back(entry);
  }
  readByteList(reader, record.artifacts);
  readByteList(reader, record.spells);
  const uint8_t creatureCount = reader.u8();
  // Failing the reader here also keeps the loop below from running, which would otherwise write
  // past the last slot.
  if (creatureCount > armyGroup::kSlots) reader.fail();
  record.creatures.Clear();
  for (int slot = 0; slot < creatureCount && reader.ok(); ++slot) {
    record.creatures.type[slot] = reader.i8();
    const uint16_t count = reader.u16();
    // The same two bytes mean different counts in the two forms: 0xFFFF becomes -1 from a saved
    // game and 65535 from a scenario.
    record.creatures.count[slot] = form == Form::Saved ? static_cast<int16_t>(count) : count;
  }
  if (form == Form::Scenario) reader.skip(8);
  return reader.ok();
}

void writeReward(ByteWriter& writer, const rewardRecord& record, Form form) {
  writer.u8(record.hasMessage);
  if (record.hasMessage) writeGuarded(writer, record.guarded, form);
  writer.i32(record.experience);
  writer.i32(record.spellPoints);
  writer.i8(record.morale);
  writer.i8(record.luck);
  for (int32_t amount : record.resources) writer.i32(amount);
  for (int8_t skill : record.primarySkills) writer.i8(skill);
  // The fields before the lists are already written by now, so the output is complete only if the
  // writer has not failed.
  if (record.skills.size() > 255) {
    writer.fail();
    return;
  }
  writer.u8(static_cast<uint8_t>(record.skills.size()));
  for (const rewardSkill& entry : record.skills) {
    writer.i8(static_cast<int8_t>(entry.skill));
    writer.i8(static_cast<int8_t>(entry.level));
  }
  writeByteList(writer, record.artifacts);
  writeByteList(writer, record.spells);
  // The occupied slots in slot order, so that a gap before a stack loses
  // nothing: the reader fills slots from 0.
  writer.u8(static_cast<uint8_t>(record.creatures.CountStacks()));
  // The count byte just written must equal the number of entries this loop writes, those whose
  // type is not -1. Stacks in slots 0 and 3 go out as two entries and come back in slots 0 and 1.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (record.creatures.type[slot] == -1) continue;
    writer.i8(static_cast<int8_t>(record.creatures.type[slot]));
    writer.u16(static_cast<uint16_t>(record.creatures.count[slot]));
  }
  if (form == Form::Scenario) writer.zeros(8);
}

void readResources(ByteReader& reader, int32_t (&resources)[7]) {
  for (int32_t& amount : resources) amount = reader.i32();
}

void writeResources(ByteWriter& writer, const int32_t (&resources)[7]) {
  for (int32_t amount : resources) writer.i32(amount);
}

}  // namespace

// All slots are stored, empty ones too, so stacks keep their places here, unlike in a reward. A
// type byte of 0xFF is sign-extended to -1, the mark of an empty slot.
bool ReadPackedArmy(ByteReader& reader, armyGroup& army) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    army.type[slot] = reader.i8();
    army.count[slot] = reader.u16();
  }
  return reader.ok();
}

void WritePackedArmy(ByteWriter& writer, const armyGroup& army) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    writer.i8(static_cast<int8_t>(army.type[slot]));
    writer.u16(static_cast<uint16_t>(army.count[slot]));
  }
}

bool guardedMessage::read(ByteReader& reader) { return readGuarded(reader, *this, Form::Saved); }
void guardedMessage::write(ByteWriter& writer) const { writeGuarded(writer, *this, Form::Saved); }
bool guardedMessage::ReadScenario(ByteReader& reader) { return readGuarded(reader, *this, Form::Scenario); }
void guardedMessage::WriteScenario(ByteWriter& writer) const { writeGuarded(writer, *this, Form::Scenario); }

bool monsterTreasure::read(ByteReader& reader) {
  ReadString16(reader, message);
  readResources(reader, resources);
  artifact = reader.i8();
  return reader.ok();
}

void monsterTreasure::write(ByteWriter& writer) const {
  WriteString16(writer, message);
  writeResources(writer, resources);
  writer.i8(static_cast<int8_t>(artifact));
}

bool monsterTreasure::ReadScenario(ByteReader& reader) {
  ReadString32(reader, message);
  readResources(reader, resources);
  artifact = reader.i8();
  return reader.ok();
}

void monsterTreasure::WriteScenario(ByteWriter& writer) const {
  WriteString32(writer, message);
  writeResources(writer, resources);
  writer.i8(static_cast<int8_t>(artifact));
}

bool rewardRecord::read(ByteReader& reader) { return readReward(reader, *this, Form::Saved); }
void rewardRecord::write(ByteWriter& writer) const { writeReward(writer, *this, Form::Saved); }
bool rewardRecord::ReadScenario(ByteReader& reader) { return readReward(reader, *this, Form::Scenario); }
void rewardRecord::WriteScenario(ByteWriter& writer) const { writeReward(writer, *this, Form::Scenario); }

bool questRecord::read(ByteReader& reader) {
  artifact = reader.i32();
  rewardKind = reader.i32();
  rewardValue1 = reader.i32();
  rewardValue2 = reader.i32();
  isDone = reader.u8();
  doneBy = reader.i8();
  visitedBy = reader.u8();
  acceptedBy = reader.u8();
  textVariant = reader.i8();
  giverText = reader.i8();
  // The range is judged only after a complete read. A bad record fails the reader itself, so
  // ReadQuestRecords and whatever reads on after it see the failure too.
  if (reader.ok() && !IsInRange()) reader.fail();
  return reader.ok();
}

namespace {

// These are counts, so the highest number allowed is one less: 127 artifacts run from 0 to 126.
constexpr int kQuestArtifacts = 127;
constexpr int kQuestSpells = 70;
constexpr int kQuestCreatures = 122;
constexpr int kQuestSecondarySkills = 28;

bool within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

bool questRewardInRange(int32_t kind, int32_t first, int32_t second) {
  switch (kind) {
    // These kinds pass with any values, negative ones included.
    case 0: case 1: case 2: case 3: case 4: return true;
    case 5: return within(first, 0, 6);
    case 6: return within(first, 0, 3);
    // Both values must fit: skill 27 at level 3 passes, while skill 28 or level 0 does not.
    case 7: return within(first, 0, kQuestSecondarySkills - 1) && within(second, 1, 3);
    case 8: return within(first, 0, kQuestArtifacts - 1);
    case 9: return within(first, 0, kQuestSpells - 1);
    case 10: return within(first, 0, kQuestCreatures - 1) && second >= 0;
    // A kind of -1 would end up here as well, which is why IsInRange deals with it before calling.
    default: return false;
  }
}

}  // namespace

bool questRecord::IsInRange() const {
  // These three are checked first because they must hold for a finished quest too.
  if (!within(textVariant, 0, 2) || !within(giverText, 0, 47) || !within(doneBy, -1, 7)) return false;
  // Must come before the range checks, which refuse -1. With the artifact or the reward missing,
  // the quest passes only if it is marked done, and the reward values are not looked at.
  if (artifact == -1 || rewardKind == -1) return isDone != 0;
  return within(artifact, 0, kQuestArtifacts - 1) && questRewardInRange(rewardKind, rewardValue1, rewardValue2);
}

// Four 32-bit values and six single bytes give 4 x 4 + 6 = 22, which is kSavedSize.
// ReadQuestRecords relies on that number, so a new field means changing read, write and the
// constant together. Nothing is checked here: a quest out of range is written, and then refused by
// read.
void questRecord::write(ByteWriter& writer) const {
  writer.i32(artifact);
  writer.i32(rewardKind);
  writer.i32(rewardValue1);
  writer.i32(rewardValue2);
  writer.u8(isDone);
  writer.i8(doneBy);
  writer.u8(visitedBy);
  writer.u8(acceptedBy);
  writer.i8(textVariant);
  writer.i8(giverText);
}

namespace {

// How the scenario form stores a reward kind's two values.
enum class Width { None, Byte, SignedByte, U16, U32 };
struct QuestValueWidths {
  Width first;
  Width second;
};

// The scenario reader and writer both go by this table, which keeps their widths in step. Kinds
// not listed, 0 and -1 among them, store no values at all.
QuestValueWidths questValueWidths(int kind) {
  switch (kind) {
    case 1: case 2: return {Width::U32, Width::None};
    case 3: case 4: return {Width::Byte, Width::None};
    case 5: return {Width::SignedByte, Width::U32};
    case 6: return {Width::SignedByte, Width::Byte};
    case 7: return {Width::SignedByte, Width::SignedByte};
    case 8: case 9: return {Width::SignedByte, Width::None};
    case 10: return {Width::SignedByte, Width::U16};
    default: return {Width::None, Width::None};
  }
}

int32_t readValue(ByteReader& reader, Width width) {
  switch (width) {
    case Width::Byte: return reader.u8();
    case Width::SignedByte: return reader.i8();
    case Width::U16: return reader.u16();
    // Read as signed, so a stored value with its top bit set comes back negative.
    case Width::U32: return reader.i32();
    case Width::None: break;
  }
  // A value without bytes in the file becomes 0 rather than keeping what the record held before.
  return 0;
}

void writeValue(ByteWriter& writer, Width width, int32_t value) {
  switch (width) {
    case Width::Byte: writer.u8(static_cast<uint8_t>(value)); break;
    case Width::SignedByte: writer.i8(static_cast<int8_t>(value)); break;
    case Width::U16: writer.u16(static_cast<uint16_t>(value)); break;
    case Width::U32: writer.i32(value); break;
    case Width::None: break;
  }
}

}  // namespace

// The kind must be read before the values, since it decides how many bytes follow: kind 10 takes
// one byte for the creature and two for the count, kind 0 none. Only the artifact, the kind and
// the two values are set; the other fields keep what they held. An unknown kind is not refused
// here.
bool questRecord::ReadScenario(ByteReader& reader) {
  artifact = reader.i8();
  rewardKind = reader.i8();
  const QuestValueWidths widths = questValueWidths(rewardKind);
  rewardValue1 = readValue(reader, widths.first);
  rewardValue2 = readValue(reader, widths.second);
  return reader.ok();
}

void questRecord::WriteScenario(ByteWriter& writer) const {
  writer.i8(static_cast<int8_t>(artifact));
  writer.i8(static_cast<int8_t>(rewardKind));
  const QuestValueWidths widths = questValueWidths(rewardKind);
  writeValue(writer, widths.first, rewardValue1);
  writeValue(writer, widths.second, rewardValue2);
}

bool ReadQuestRecords(ByteReader& reader, std::vector<questRecord>& quests) {
  const uint16_t count = reader.u16();
  // The count is weighed against the bytes left before the list grows, so a damaged count cannot
  // ask for memory the data could never fill: 1000 quests need 22000 bytes.
  if (!reader.ok() || static_cast<size_t>(count) * questRecord::kSavedSize > reader.remaining()) {
    reader.fail();
    return false;
  }
  quests.resize(count);
  for (questRecord& quest : quests) {
    // On failure the list already has its new length, and the quests after the failing one were
    // never read.
    if (!quest.read(reader)) return false;
  }
  return true;
}

void WriteQuestRecords(ByteWriter& writer, const std::vector<questRecord>& quests) {
  if (quests.size() > 0xFFFF) {
    writer.fail();
    return;
  }
  writer.u16(static_cast<uint16_t>(quests.size()));
  for (const questRecord& quest : quests) quest.write(writer);
}

namespace {

constexpr int kQuestGiverTexts = 48;
// It belongs to the program and not to a game, so drawn texts stay used until the pool runs out or
// FreeQuestTextPool drops it.
std::optional<randomPool> gQuestTextPool;

}  // namespace

void AssignRandomQuestText(questRecord& quest) {
  // Covers both a missing pool and an exhausted one, so Draw always has something to give. The
  // 49th quest draws from a fresh pool and may repeat any earlier text.
  if (!gQuestTextPool || gQuestTextPool->Remaining() == 0) gQuestTextPool.emplace(0, kQuestGiverTexts - 1);
  quest.giverText = static_cast<int8_t>(gQuestTextPool->Draw());
}

void FreeQuestTextPool() { gQuestTextPool.reset(); }

bool timedEvent::read(ByteReader& reader) {
  ReadString16(reader, message);
  readResources(reader, resources);
  players = reader.u8();
  appliesToComputer = reader.u8();
  firstDay = reader.u16();
  interval = reader.u16();
  return reader.ok();
}

void timedEvent::write(ByteWriter& writer) const {
  WriteString16(writer, message);
  writeResources(writer, resources);
  writer.u8(players);
  writer.u8(appliesToComputer);
  writer.u16(firstDay);
  writer.u16(interval);
}

bool timedEvent::ReadScenario(ByteReader& reader) {
  std::string name;
  // The name has no fixed length, so it must be read to reach the message behind it.
  ReadString32(reader, name);
  ReadString32(reader, message);
  readResources(reader, resources);
  players = reader.u8();
  appliesToComputer = reader.u8();
  // The file counts days from 0, the game from 1.
  firstDay = static_cast<uint16_t>(reader.u16() + 1);
  interval = reader.u16();
  reader.skip(16);
  return reader.ok();
}

void timedEvent::WriteScenario(ByteWriter& writer, std::string_view name) const {
  WriteString32(writer, name);
  WriteString32(writer, message);
  writeResources(writer, resources);
  writer.u8(players);
  writer.u8(appliesToComputer);
  // Takes back the 1 that ReadScenario adds: day 1 is written as 0. A firstDay of 0 wraps to 65535
  // and reads back as 0.
  writer.u16(static_cast<uint16_t>(firstDay - 1));
  writer.u16(interval);
  writer.zeros(16);
}

bool townEvent::read(ByteReader& reader) {
  if (!event.read(reader)) return false;
  town = reader.u8();
  buildings = reader.u64();
  for (uint16_t& count : creatures) count = reader.u16();
  return reader.ok();
}

void townEvent::write(ByteWriter& writer) const {
  event.write(writer);
  writer.u8(town);
  writer.u64(buildings);
  for (uint16_t count : creatures) writer.u16(count);
}

// Leaves town as it was, since this form holds none; the caller has to fill it in.
bool townEvent::ReadScenario(ByteReader& reader) {
  if (!event.ReadScenario(reader)) return false;
  buildings = ReadMask48(reader);
  for (uint16_t& count : creatures) count = reader.u16();
  reader.skip(4);
  return reader.ok();
}

void townEvent::WriteScenario(ByteWriter& writer, std::string_view name) const {
  event.WriteScenario(writer, name);
  // Bits 0 to 47 are all this form has room for, while the saved form keeps all 64.
  WriteMask48(writer, buildings);
  for (uint16_t count : creatures) writer.u16(count);
  writer.zeros(4);
}
