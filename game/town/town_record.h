// The plain record of one town, held in the game object's town array and
// addressed by its index there, with its saved form and the building
// tables every game object builds.
#pragma once

#include "game/state/army_group.h"

#include <cstdint>

class ByteReader;
class ByteWriter;

// The one-bit mask of a building index in a town's building masks.
inline constexpr uint64_t BuildingBit(int building) { return uint64_t{1} << building; }

inline constexpr int kBuildingCapitol = 13;
inline constexpr int kBuildingBasicHall = 10;

// The terrain each of the eight town types is at home on.
extern const int gTownNativeTerrain[8];

struct town {
  static constexpr int kDwellingSlots = 14;

  uint8_t id = 0;
  int8_t owner = -1;
  uint8_t builtToday = 0;
  uint8_t reserved1 = 0;
  uint8_t type = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t level = 0;
  uint8_t boatX = 0;
  uint8_t boatY = 0;
  int8_t garrisonHero = -1;
  int8_t visitingHero = -1;
  uint8_t mageGuildLevel = 0;
  int16_t available[kDwellingSlots] = {};
  uint8_t reserved2 = 0;  // cleared whenever the town changes owner
  uint8_t weeklyBonusReady = 1;
  uint8_t bonusResourceAmount = 0;
  int32_t bonusResourceKind = -1;
  int32_t extraCreature = -1;
  int16_t extraAvailable = 0;
  int32_t guildSpells[5][6] = {};
  uint8_t guildSpellCount[5] = {};
  char name[13] = {};
  uint32_t bannedSpells[3] = {};
  armyGroup garrisonArmy;
  int32_t outsideDwellings[kDwellingSlots] = {};
  uint64_t standingBuildings = BuildingBit(kBuildingBasicHall);
  uint64_t builtBuildings = BuildingBit(kBuildingBasicHall);
  uint64_t allowedBuildings = 0;

  // Changes the recruit pool of the creature by the change.
  void AddRecruits(int32_t creature, int change);

  // The saved-game form; read is false on a short or damaged record.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Builds the per-town-type building prerequisite tables; every
// construction of the game object runs it.
void InitBuildingPrerequisites();
