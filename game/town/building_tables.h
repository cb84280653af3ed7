// The per-town-type building tables: which buildings each type has, what
// each one needs first and replaces (both closed over their chains), the
// horde buildings with their creatures, the creature of every dwelling
// slot, and the translation of a scenario's building bits. The stored
// lists are data here; InitBuildingPrerequisites turns them into the masks
// every game object reads.
#pragma once

#include "game/town/town_record.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

// One entry of a stored list: a building and the buildings it names
// directly (its prerequisites, or the buildings it replaces).
struct buildingListEntry {
  int8_t building = 0;
  uint64_t direct = 0;

  constexpr buildingListEntry(int b, std::initializer_list<int> named = {}) : building(static_cast<int8_t>(b)) {
    for (int each : named) direct |= BuildingBit(each);
  }
};

// The prerequisite lists of each type, in their stored order: every
// building names its prerequisites before any building that needs it.
// The buildings listed are the type's set.
extern const std::span<const buildingListEntry> kBuildingPrerequisiteLists[kTownTypes];
// The replacement lists: those of every type, then each type's own.
extern const std::span<const buildingListEntry> kCommonReplacementList;
extern const std::span<const buildingListEntry> kReplacementLists[kTownTypes];

// A horde building's weekly bonus to one dwelling slot's creature.
struct hordeEntry {
  int32_t creature = -1;
  int16_t bonus = 0;
  int16_t slot = -1;  // the dwelling slot 0-13; -1 when its creature is no dwelling's
};
// The horde buildings 18, 19, 24, 25 in the order of their table entries.
inline constexpr int kHordeBuildingKeys[4] = {18, 19, 24, 25};

extern uint64_t gBuildingPrerequisites[kTownTypes][kBuildingCount];
extern uint64_t gTownBuildingSet[kTownTypes];
extern uint64_t gReplacedBuildings[kTownTypes][kBuildingCount];
extern hordeEntry gHordeBuildings[kTownTypes][4];
// The creature of each dwelling slot: 0-6 basic, 7-13 upgraded.
extern const std::array<std::array<int32_t, town::kDwellingSlots>, kTownTypes> gTownDwellingCreatures;

// A scenario numbers a town's buildings in 41 bits of its own; 44 where the
// type has no such building.
inline constexpr int kMapBuildingBits = 41;
extern const std::array<std::array<uint8_t, kMapBuildingBits>, kTownTypes> gMapBuildingIndex;
// The buildings of a scenario mask (bits 0-40; bits naming no building of
// the type and bits above 40 give nothing).
uint64_t TranslateMapBuildings(int townType, uint64_t scenarioMask);

// Builds the masks and the horde table from the stored lists; every
// construction of the game object runs it.
void InitBuildingPrerequisites();

// 18 gives 19, 24 gives 25, any other building b gives b + 7.
int GetUpgradedBuilding(int building);
