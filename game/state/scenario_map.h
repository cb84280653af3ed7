// The scenario map file (".qzm", a gzip stream): the scenario header, the
// scenario's own tavern rumours and the map body. Reading one fills the
// game object; scenarioMap is a scenario as its file holds it, which the
// data kit builds and writes.
#pragma once

#include "game/state/map_cell.h"
#include "game/state/map_objects.h"
#include "game/state/map_records.h"
#include "game/state/scenario_records.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

// The format id of a playable scenario.
inline constexpr int32_t kScenarioFormatId = 14;
// The sides a scenario's map may have.
inline constexpr int kScenarioMapSizes[] = {36, 72, 108, 144};
// A scenario is decompressed whole; a larger one is refused.
inline constexpr size_t kMaxScenarioBytes = size_t{64} << 20;
// The game saves these in count bytes, so a scenario with more is refused.
inline constexpr size_t kMaxSavedCountByte = 255;

// What a scenario read needs besides the bytes, and what it reports.
struct scenarioReadContext {
  // One hero id per colour (-1 none) that a human player chose in the
  // set-up; the first random hero of that colour on the map takes it and
  // uses it up. Null when no choice was made.
  int32_t* chosenHeroes = nullptr;
  // Why the read failed.
  std::string problem;
};

// A file name from the scenario list or a lobby names a file in "maps/"
// and nothing else: no "/", no "..", no leading ".", no control characters.
bool IsPlainScenarioName(const char* fileName);

inline constexpr size_t kScenarioCellSize = 7;
inline constexpr uint8_t kScenarioCellCoastBit = 0x40;

// One cell as the scenario file holds it (7 bytes).
struct scenarioCell {
  int8_t terrain = 0;
  uint8_t terrainPicture = 0;
  uint8_t river = 0;
  uint8_t riverPicture = 0;
  uint8_t road = 0;
  uint8_t roadPicture = 0;
  // Bits 0-5 the picture's orientation; bit 6 the cell is a coast.
  uint8_t bits = 0;

  static scenarioCell FromBytes(std::span<const uint8_t, kScenarioCellSize> bytes);
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Decides a map cell from its scenario form: terrain, river and road, the
// orientation flags, and the coast, standable, blocked and animated flags.
void ApplyScenarioCell(mapCell& cell, const scenarioCell& source);

// One object with the record its template's kind gives it. Only the part
// of the record that the kind uses is written.
struct scenarioObject {
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t level = 0;
  uint32_t templateIndex = 0;

  // 5, 65-69, 76, 79, 93: a message with guards.
  uint8_t hasMessage = 0;
  guardedMessage message;
  // 6, 26: a reward; 26 also the colours it applies to and two flags.
  rewardRecord reward;
  uint8_t eventPlayers = 0;
  uint8_t eventForComputers = 0;
  uint8_t eventThirdFlag = 0;
  // 17, 20, 33, 42, 53, 87: the owner (255 none); 33 also its army.
  uint8_t owner = 255;
  armyGroup army;
  // 34, 62, 70: the hero, its identity in heroId (-1 a random hero).
  heroPlacement hero;
  // 36: the radius in which the grail is hidden.
  uint8_t grailRadius = 0;
  // 53 of subtype 7: the resources its random resource may be.
  uint8_t allowedResources = 0;
  // 54, 71-75, 162-164: a monster.
  uint16_t monsterCount = 0;
  uint8_t disposition = 0;  // 0-4
  uint8_t hasTreasure = 0;
  monsterTreasure treasure;
  uint8_t monsterFlag1 = 0;
  uint8_t monsterFlag2 = 0;
  // 59, 91: a sign's text.
  std::string text;
  // 76, 79: the amount of the resource.
  uint32_t amount = 0;
  // 77, 98: a town with its events (and their names).
  townSetup town;
  std::vector<townEvent> townEvents;
  std::vector<std::string> townEventNames;
  // 81: the bonus type (255 random) and the bonus.
  uint8_t bonusType = 0;
  uint8_t bonus = 0;
  // 83: the quest, in its artifact, reward kind and reward values.
  questRecord quest;
  // 88-90, 93: a spell.
  uint8_t spell = 0;

  // The object's bytes for its template.
  void WriteScenario(ByteWriter& writer, const objectTemplate& shape) const;
};

// An abandoned mine (kind 53, subtype 7) draws its resource among those its
// byte allows: bits 0-6 name resources 0-6, and none set allows them all.
int AllowedMineResourceCount(uint8_t allowedResources);
// The resource of draw c, 1 .. AllowedMineResourceCount: the c-th allowed
// resource from resource 0 up.
int MineResourceOfDraw(uint8_t allowedResources, int draw);

struct scenarioRumour {
  std::string name;  // read and dropped
  std::string text;
};

struct scenarioTimedEvent {
  std::string name;  // read and dropped
  timedEvent event;  // firstDay counted from 1 as the game holds it
};

struct scenarioMap {
  mapHeader header;
  std::vector<scenarioRumour> rumours;
  // Level 0, then level 1 of a two-level map; rows, then columns.
  std::vector<scenarioCell> cells;
  // Only the sprite name, passMask, visitMask, kind, subtype and flat are
  // written: the size and the other masks come from the mask entry.
  std::vector<objectTemplate> templates;
  std::vector<scenarioObject> objects;
  std::vector<scenarioTimedEvent> timedEvents;

  // The uncompressed file. A template index or a record that does not fit
  // its field fails the writer.
  void write(ByteWriter& writer) const;
};

// Writes the scenario as a gzip file, replacing an old one only once the
// new one is complete.
bool WriteScenarioFile(const std::string& path, const scenarioMap& scenario, std::string* error = nullptr);

// The header's file form; the reader is game::ReadScenarioHeaderFromStream.
void WriteScenarioHeader(ByteWriter& writer, const mapHeader& header);
