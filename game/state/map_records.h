// The side tables of the map data: the larger per-object records that an
// object's value word indexes (messages with guards, monster treasures,
// rewards, seer-hut quests), and the timed and town events of the map,
// each with its two file forms: the saved-game form (read, write) and the
// scenario form (ReadScenario, WriteScenario). The scenario forms carry
// long texts and packed armies; the saved forms short texts and whole
// armies (file_texts.h, army_group.h).
#pragma once

#include "game/state/army_group.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ByteReader;
class ByteWriter;

// Seven slots of {signed byte creature type, 16-bit count}: the army form of
// scenario files (21 bytes). Counts are read back zero-extended.
inline constexpr int kPackedArmySize = 21;
bool ReadPackedArmy(ByteReader& reader, armyGroup& army);
void WritePackedArmy(ByteWriter& writer, const armyGroup& army);

struct guardedMessage {
  std::string message;
  uint8_t hasGuards = 0;
  armyGroup guards;

  // Short text, hasGuards, the whole army when set.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // Long text, hasGuards, the packed army when set, 4 ignored bytes.
  bool ReadScenario(ByteReader& reader);
  void WriteScenario(ByteWriter& writer) const;
};

struct monsterTreasure {
  std::string message;
  int32_t resources[7] = {};
  int32_t artifact = -1;

  // Short text, 7 resources, the artifact as one byte read back
  // sign-extended.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // The same with a long text.
  bool ReadScenario(ByteReader& reader);
  void WriteScenario(ByteWriter& writer) const;
};

struct rewardSkill {
  int32_t skill = 0;
  int32_t level = 0;
};

struct rewardRecord {
  guardedMessage guarded;
  uint8_t hasMessage = 0;
  int32_t experience = 0;
  int32_t spellPoints = 0;
  int8_t morale = 0;
  int8_t luck = 0;
  int32_t resources[7] = {};
  int8_t primarySkills[4] = {};
  std::vector<rewardSkill> skills;
  std::vector<int32_t> artifacts;
  std::vector<int32_t> spells;
  armyGroup creatures;

  // The lists are a count byte and byte-wide entries, read back
  // sign-extended; the creatures are the occupied slots as {type byte,
  // 16-bit count}, read back into slots 0 onward. More than 7 creatures, or
  // a list longer than 255, fails the reader or the writer.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // The guarded message in its scenario form, creature counts read back
  // zero-extended, and 8 ignored bytes at the end.
  bool ReadScenario(ByteReader& reader);
  void WriteScenario(ByteWriter& writer) const;
};

// A seer hut's quest: the artifact it asks for and the reward it gives.
// Its 22 bytes are also its saved form.
struct questRecord {
  static constexpr int kSavedSize = 22;

  int32_t artifact = 0;
  int32_t rewardKind = 0;  // 0 none, 1 experience ... 10 creatures
  int32_t rewardValue1 = 0;
  int32_t rewardValue2 = 0;
  uint8_t isDone = 0;
  int8_t doneBy = -1;  // the player who completed it
  uint8_t visitedBy = 0;
  uint8_t acceptedBy = 0;
  int8_t textVariant = 0;  // 0-2, from the hut's template
  int8_t giverText = 0;    // 0-47

  // Every field within the range the visit reads it in: artifact 0-126,
  // reward kind 0-10 with its values (resource 0-6, primary skill 0-3,
  // secondary skill 0-27 at level 1-3, artifact 0-126, spell 0-69,
  // creature 0-121 with a count of 0 or more), text variant 0-2, giver
  // text 0-47, doneBy -1..7. A quest the map left without an artifact or a
  // reward (-1) is in range only once done, as the map reader marks it.
  bool IsInRange() const;
  // Fails the reader for a record out of range (IsInRange).
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // Signed byte artifact, signed byte reward kind, then the reward's values
  // in the widths their kind gives them; the map reader judges the values
  // (IsInRange) once it has marked a quest without artifact or reward done.
  bool ReadScenario(ByteReader& reader);
  void WriteScenario(ByteWriter& writer) const;
};

// A 16-bit count and the records; reading resizes the list to the count
// first (dropping records from the end or adding default ones).
bool ReadQuestRecords(ByteReader& reader, std::vector<questRecord>& quests);
void WriteQuestRecords(ByteWriter& writer, const std::vector<questRecord>& quests);

// Gives the quest a giver text 0-47 that no quest has had since the pool
// was last filled; the pool fills again once all 48 are used.
void AssignRandomQuestText(questRecord& quest);
// Empties the pool, so that the next quest starts a fresh one.
void FreeQuestTextPool();

struct timedEvent {
  std::string message;
  int32_t resources[7] = {};
  uint8_t players = 0;  // bit i = colour i
  uint8_t appliesToComputer = 0;
  uint16_t firstDay = 0;  // days counted from 1
  uint16_t interval = 0;  // 0 = once

  // Short text, 7 resources, players, appliesToComputer, firstDay, interval.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // A long-text name (dropped), then the message as a long text, the
  // resources, players and appliesToComputer, the first day counted from
  // 0, the interval and 16 ignored bytes.
  bool ReadScenario(ByteReader& reader);
  void WriteScenario(ByteWriter& writer, std::string_view name) const;
};

struct townEvent {
  timedEvent event;
  uint8_t town = 0;
  uint64_t buildings = 0;
  uint16_t creatures[7] = {};

  // The timed event, the town byte, 8 bytes of buildings, 7 creatures.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // The timed event in its scenario form, 6 bytes of buildings (48 bits),
  // 7 creatures and 4 ignored bytes; the town is the record's owner's.
  bool ReadScenario(ByteReader& reader);
  void WriteScenario(ByteWriter& writer, std::string_view name) const;
};
