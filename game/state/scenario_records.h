// The records the game object holds for the scenario and the set-up of the
// game being played: the scenario header with its victory and loss
// conditions, the set-up chosen in the menus, the campaign progress, and
// the per-town and per-hero entries that the map reader leaves for the
// new-game set-up. The map reader, the menus and the campaign code fill and
// read them; here they are plain data with their starting values.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/resources/palette.h"
#include "game/state/army_group.h"
#include "game/state/map_point.h"
#include "game/state/map_records.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
struct town;

inline constexpr uint8_t kNoCondition = 255;

// A condition's town or monster position: x and y in 10 bits and the
// level in 4, as the condition tests compare them.
struct conditionPosition {
  int32_t x = 0;
  int32_t y = 0;
  int32_t level = 0;

  // All bits set (x = y = 1023, level 15): any town will do.
  bool IsAnyTown() const;
  // The same cell, compared on the low 10, 10 and 4 bits.
  bool Names(int cellX, int cellY, int cellLevel) const;
};

// The scenario's special victory condition. Each test below belongs to one
// kind and answers false for a record of another; a test that finds its
// condition met marks the record (achieved, winner) and answers true, and
// its caller then runs CheckGameOver, which reads the marks. "Current
// player" is gTurn.currentPlayerIndex.
struct victoryCondition {
  static constexpr int kRecordSize = 72;

  uint8_t kind = kNoCondition;  // 0-10, 255 none
  uint8_t allowNormalVictory = 0;
  uint8_t appliesToComputers = 0;
  int32_t artifact = 0;
  int32_t creatureType = 0;
  int32_t creatureCount = 0;
  int32_t resource = 0;
  int32_t amount = 0;
  int32_t townX = 0;
  int32_t townY = 0;
  int32_t townLevel = 0;
  uint8_t hallLevel = 0;
  uint8_t fortLevel = 0;
  int32_t hero = 0;
  int32_t monsterX = 0;
  int32_t monsterY = 0;
  int32_t monsterLevel = 0;
  uint8_t achieved = 0;
  uint8_t winner = 255;

  conditionPosition TownPosition() const { return {townX, townY, townLevel}; }
  conditionPosition MonsterPosition() const { return {monsterX, monsterY, monsterLevel}; }

  // The condition can be won by the player: the record says computers may
  // win it, or the player is on a team (a team number of 0 or more) with a
  // human player. No mark.
  bool AppliesToPlayer(int playerIndex) const;
  // Kind 0: a hero in the current player's list has the artifact.
  bool TestArtifact();
  // Kind 1: the current player's listed heroes and the defenders of its
  // towns hold at least the count of the creature.
  bool TestCreatures();
  // Kind 2: the current player holds at least the amount of the resource.
  bool TestResources();
  // Kind 3: the town at the position has an owner, the hall of hallLevel
  // (0-2) and the fort of fortLevel (0-2); the winner is the town's owner.
  bool TestTownUpgrade();
  // Kind 4: a town of the current player's team at the position (or any,
  // for any town) has the grail structure; the winner is its owner.
  bool TestGrailBuilding();
  // Kind 5: the defeated hero is the condition's; the winner is given.
  bool TestDefeatHero(int winnerIndex, const struct hero& defeated);
  // The town is the condition's (any town will do when it says so).
  bool IsTargetTown(const town& place) const;
  // Kind 6: the town at the condition's position is this one.
  bool IsCaptureTarget(const town& place) const;
  // Kind 6: a town stands at the position; the winner is its owner.
  bool TestCaptureTown();
  // Kind 7: the beaten monster stood at the condition's position; the
  // winner is the hero's owner.
  bool TestDefeatMonster(const struct hero& victor, mapPoint position);
  // Kinds 8 and 9: every dwelling, or every mine (lighthouses too), is
  // owned by the current player's team; true at once when there is none.
  bool TestAllDwellings();
  bool TestAllMines();
  // Kind 10: the hero brings the artifact into the condition's town; the
  // winner is the hero's owner.
  bool TestArtifactInTown(const struct hero& carrier, mapPoint position);

  // The 72-byte record other machines receive in message 1019: kind,
  // allow normal, applies to computers, a spare byte, artifact, creature,
  // count, resource, amount, town x, y, level, hall, fort, two spare
  // bytes, hero, monster x, y, level, achieved, winner and 14 spare bytes
  // (spare bytes are 0). Read refuses a record whose kind, winner,
  // artifact, creature, resource or hero would index outside its table.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // The kind, the winner and the id the kind names lie in their tables.
  bool HasSoundIndices() const;
};

// The scenario's special loss condition, with the tests the places where
// a loss happens run; a met test marks the record (lost, loser).
struct lossCondition {
  static constexpr int kRecordSize = 36;

  uint8_t kind = kNoCondition;  // 0 lose a town, 1 lose a hero, 2 time limit, 255 none
  int32_t townX = 0;
  int32_t townY = 0;
  int32_t townLevel = 0;
  int32_t hero = 0;
  uint16_t days = 0;
  uint8_t lost = 0;
  uint8_t loser = 255;

  conditionPosition TownPosition() const { return {townX, townY, townLevel}; }

  // Kind 0: the captured town is the condition's; the loser is given.
  bool TestTownLost(int playerIndex, const town& place);
  // Kind 1: the hero is the condition's (in the third campaign's second
  // scenario heroes 4 and 5 both count, and the record takes the one
  // lost). Only the lost flag is set.
  bool TestHeroLost(const struct hero& removed);
  // Kind 2: the days played exceed the limit; the loser is the current
  // player.
  bool TestTimeLimit();

  // The 36-byte record of message 1020: kind, three spare bytes, town x,
  // y, level, hero, days (16 bits), lost, loser and 12 spare bytes. Read
  // refuses a kind, loser or hero outside its range.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  // The kind, the loser and the hero of kind 1 lie in their ranges.
  bool HasSoundIndices() const;
};

// One colour's entry of the scenario header.
struct mapHeaderPlayer {
  uint8_t canBeHuman = 0;
  uint8_t canBeComputer = 0;
  int32_t computerBehaviour = 0;
  uint8_t allowedTownTypes = 0;
  uint8_t townFlag = 0;
  uint8_t hasMainTown = 0;
  mapPoint mainTown;
  uint8_t extraByte = 0;
  int32_t hero = -1;
  int32_t heroPortrait = -1;
  char heroName[12] = {};
};

struct mapHeader {
  int32_t formatId = 0;
  uint8_t firstHeaderFlag = 0;
  int32_t mapSize = 0;
  uint8_t twoLevels = 0;
  std::string name;
  std::string description;
  uint8_t difficulty = 0;
  mapHeaderPlayer players[kPlayerCount];
  victoryCondition victory;
  lossCondition loss;
  uint8_t teamsFlag = 0;
  // Players with equal team numbers are allies; a negative number is no team.
  int8_t teams[kPlayerCount] = {};
  uint8_t availableHeroes[16] = {};
  uint8_t playersPresent = 0;
  uint8_t humanOnlyPlayers = 0;
  uint8_t humanCapablePlayers = 0;
};

// Difficulties run from 0 to this.
inline constexpr int kHardestDifficulty = 4;

// The byte of a set-up field for a colour not in the game (a handicap, a
// player byte, a starting hero, a hero's owner).
inline constexpr uint8_t kSetupAbsent = 255;

// The set-up chosen in the menus before a game (436 bytes in saved games).
struct gameSetup {
  uint8_t colourOrder[kPlayerCount] = {};
  uint8_t handicap[kPlayerCount] = {};  // 255 absent, else 0-2
  int32_t townType[kPlayerCount] = {};  // 0-7, -1 random
  uint8_t playerByte[kPlayerCount] = {};  // 255 absent, 10 computer, 0-7 human
  uint8_t difficulty = 0;
  char scenarioFileName[351] = {};
  uint8_t playable[kPlayerCount] = {};
  uint8_t byte416 = 0;
  uint8_t headerLoaded = 0;
  uint8_t humanCount = 0;
  uint8_t turnDurationIndex = 0;
  uint8_t startingHero[kPlayerCount] = {};   // 255 none yet
  uint8_t startingBonus[kPlayerCount] = {};  // 0 artifact, 1 gold, 2 resource, 3 random

  // The 436-byte saved form (saved_records.cpp): every field at its
  // offset, the file name zero-padded to 351 bytes (+57). Read refuses a
  // file name that is not empty and not a plain file name, and a
  // difficulty above 4.
  static constexpr int kSavedSize = 436;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Rules of one campaign scenario.
struct campaignScenarioRecord {
  int32_t experienceCap = 0;
  int8_t carryInCount = 0;
  int8_t carryOutCount = 0;
  int32_t carryInBlock = 0;
  int32_t carryOutBlock = 0;
  int32_t keyArtifact1 = 0;
  int8_t keyColour1 = 0;
  int32_t keyArtifact2 = 0;
  int8_t keyColour2 = 0;
  int8_t humanColour[2] = {};
  int8_t difficulty = 0;
};

// Campaign progress (26,281 bytes in saved games).
struct campaignState {
  static constexpr int kCampaigns = 8;
  static constexpr int kScenarios = 32;

  int8_t scenarioIndex = 0;
  int8_t campaignId = 0;
  uint8_t cheatUsed = 0;
  uint8_t secretCampaignOpen = 0;
  uint8_t fileNameFixed = 0;
  int32_t scenarioCount = 0;
  char campaignFileName[61] = {};
  uint8_t campaignOpen[kCampaigns] = {};
  uint8_t scenarioSelectable[kScenarios] = {};
  uint8_t scenarioWon[kCampaigns][kScenarios] = {};
  int16_t scenarioDays[kCampaigns][kScenarios] = {};
  int16_t scenarioScore[kCampaigns][kScenarios] = {};
  uint8_t campaignWon[kCampaigns] = {};
  int32_t bonusChoice = 0;
  campaignScenarioRecord scenarioRules[kCampaigns][kScenarios];
  int32_t carriedArtifact = 0;
  int8_t carriedKeyColour = 0;
  hero carryHeroes[2][8];
  int8_t carryHeroCount[2] = {};
  int8_t placedCarryHeroes[8] = {};

  // The 26,281-byte saved form (saved_records.cpp), field by field at the
  // record's offsets: each rules record in its 27 bytes, the carried
  // heroes of a block up to its count as 1,122-byte hero images and the
  // records after them as 0xFF bytes. Read refuses a block count outside
  // 0-8, a carried hero that the hero image refuses, and any value outside
  // what it indexes: campaign 0-6, scenario 0-31, count 0-32, bonus -1..2,
  // colours 0-7, carry-in block 0-2, carry-out block 0, 1 or 3, difficulty
  // 0-4, placed heroes -1 or 0-127; the records past a count read back
  // cleared.
  static constexpr int kSavedSize = 26281;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Empties carry-over block 0 or 1: its eight records all 0xFF bytes, the
// placed carried heroes none (0xFF) and its count 0.
void ClearCampaignCarryOver(campaignState& state, int block);

// A town object's scenario data, waiting for the new-game set-up.
struct townSetup {
  int8_t owner = -1;
  uint8_t hasCustomBuildings = 0;
  uint64_t builtBuildings = 0;
  uint64_t secondBuildingMask = 0;
  uint8_t hasFort = 0;
  uint8_t hasGarrison = 0;
  armyGroup garrison;
  uint8_t hasName = 0;
  char name[13] = {};
  uint8_t townType = 0;
  uint8_t formation = 0;
  uint32_t spells[3] = {};  // 70 bits used

  // The scenario form: signed byte owner; hasName and, when set, a 32-bit
  // length and the name (kept to 12 characters); hasGarrison and the packed
  // army; formation; hasCustomBuildings and the two 48-bit masks, else
  // hasFort; 9 bytes of spells (bits 0-69); a 32-bit count and the town's
  // events, which the reader appends to events with town = townIndex. The
  // town type is the template's, not the file's.
  bool ReadScenario(ByteReader& reader, uint8_t townIndex, std::vector<townEvent>& events);
  // The events are written with the names given beside them (or empty).
  void WriteScenario(ByteWriter& writer, std::span<const townEvent> events,
                     std::span<const std::string> eventNames = {}) const;
};

// A placed hero's scenario data, one per hero identity.
struct heroPlacement {
  uint8_t owner = 0;
  int32_t heroId = 0;
  uint8_t hasName = 0;
  char name[13] = {};
  int32_t experience = 0;
  uint8_t hasPortrait = 0;
  uint8_t portrait = 0;
  uint8_t hasSkills = 0;
  int32_t skillCount = 0;
  uint8_t skills[8] = {};
  uint8_t skillLevels[8] = {};
  uint8_t hasArmy = 0;
  int32_t armyTypes[7] = {};
  int16_t armyCounts[7] = {};
  uint8_t formation = 0;
  uint8_t hasArtifacts = 0;
  uint8_t worn[18] = {};
  uint8_t backpack[64] = {};
  uint8_t backpackCount = 0;
  mapPoint position = mapPoint::None();  // the hero object's entrance cell
  uint8_t patrol = 0;

  static constexpr int kMaxSkills = 8;
  // The scenario form: byte owner; signed byte identity into heroId (-1 a
  // random hero); hasName and a 32-bit length and the name (kept to 12
  // characters); experience; hasPortrait and the portrait; hasSkills, a
  // 32-bit count (at most 8) and {skill, level} bytes; hasArmy and seven
  // {signed byte type, 16-bit count}; formation; hasArtifacts, 18 worn
  // bytes, a 16-bit backpack count (at most 64) and the entries; patrol.
  // Worn slots and backpack entries not in the file read as 255 (empty).
  bool ReadScenario(ByteReader& reader);
  void WriteScenario(ByteWriter& writer) const;
};
