// The plain record of one of the 128 heroes, held by value in the game
// object and addressed by hero id, with its saved form and the rules the
// rest of the game model asks of it.
#pragma once

#include "game/state/army_group.h"
#include "game/state/map_occupant.h"

#include <cstdint>

class ByteReader;
class ByteWriter;

struct artifactEntry {
  int32_t id = -1;           // -1 empty
  int32_t scrollSpell = -1;  // the spell of a spell scroll, else -1
};

struct hero {
  static constexpr int kIds = 128;
  static constexpr int kDollSlots = 18;
  static constexpr int kBackpackSlots = 64;
  static constexpr int kSecondarySkills = 28;
  static constexpr int kSpells = 70;

  // An empty record: no id, no owner, empty army and artifacts, standing
  // at column 0, row 0.
  hero() {
    placement.x = 0;
    placement.y = 0;
  }

  mapOccupant placement;
  int16_t spellPoints = 0;
  int32_t id = -1;
  int8_t owner = -1;
  char name[13] = {};
  int32_t heroClass = 0;
  uint8_t portrait = 0;
  int32_t destX = 0;
  int32_t destY = 0;
  int16_t destLevel = 0;
  int16_t lastSchoolOfferLevel = 0;
  uint16_t aiGoalCost = 0;
  uint8_t aiGoalKind = 0;
  uint8_t roamCentreX = 0;
  uint8_t roamCentreY = 0;
  int8_t roamRadius = 0;
  uint8_t facing = 0;
  uint8_t armyOptions = 0;
  int32_t maxMovement = 0;
  int32_t movementLeft = 0;
  int32_t experience = 0;
  int16_t level = 0;
  uint32_t visitedMasks[14] = {};
  uint8_t levelUpSeed = 0;
  uint8_t lastSkill7OfferLevel = 0;
  armyGroup army;
  int8_t skillLevel[kSecondarySkills] = {};
  int8_t skillPosition[kSecondarySkills] = {};
  int32_t skillCount = 0;
  uint32_t flags = 0;
  float aiWeight = 0;
  int8_t dimensionDoorCasts = 0;
  int32_t spell4Level = 0;
  int32_t flyLevel = 0;
  int32_t waterWalkLevel = 0;
  int32_t visionsLevel = 0;
  int8_t tempMorale = 0;
  int8_t tempLuck = 0;
  uint8_t isAsleep = 0;
  int32_t aiValue2 = 0;
  uint32_t townsVisited[2] = {};
  artifactEntry doll[kDollSlots];
  artifactEntry backpack[kBackpackSlots];
  uint8_t backpackCount = 0;
  uint8_t spellBook[kSpells] = {};
  uint8_t castable[kSpells] = {};
  int8_t primarySkills[4] = {};
  float factor = 0;
  int32_t aiScratch[5] = {};

  // The movement left covers one more step from the hero's cell.
  bool HasMovementForStep() const;

  // The saved-game form; read is false on a short or damaged record.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// A hero id that indexes the game's hero array.
inline bool IsValidHeroId(int id) { return id >= 0 && id < hero::kIds; }
