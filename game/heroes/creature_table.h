// The creature table: the 122 creature types with their built-in identity,
// the names and numbers of "crtraits.txt", the combat animation data of
// "cranim.txt", and the functions that map town dwellings to creatures.
//
// Creature ids: town type t owns 14t to 14t + 13, an unupgraded and an
// upgraded creature per dwelling tier k (14t + 2k and 14t + 2k + 1); 112-117
// are neutral creatures and 118-121 the war machines. Every rule reads a
// creature by id; ids that come from maps, saved games or the network go
// through GetCreatureTraits, which answers null outside the table.
#pragma once

#include "game/heroes/creature_identity.h"

#include <array>
#include <cstdint>

inline constexpr int kCreatureCount = 122;
inline constexpr int kCreatureTownTypes = 8;
inline constexpr int kCreatureTiers = 7;
inline constexpr int kCreaturesPerTown = 2 * kCreatureTiers;
inline constexpr int kFirstNeutralCreature = 112;
inline constexpr int kFirstWarMachine = 118;

// Ability flags.
inline constexpr uint32_t kCreatureTwoHexes = 0x1;
inline constexpr uint32_t kCreatureFlies = 0x2;
inline constexpr uint32_t kCreatureShoots = 0x4;
inline constexpr uint32_t kCreatureWarMachine = 0x40;
inline constexpr uint32_t kCreatureNoMorale = 0x20000;
inline constexpr uint32_t kCreatureUndead = 0x40000;

// Both files: two heading rows, then per town type 14 creature rows after
// three skipped rows, the neutral creatures at rows 138-143 and the war
// machines at 147-150.
inline constexpr int kCreatureTableRows = 151;
inline constexpr int kCreatureTraitCells = 23;
inline constexpr int kCreatureAnimationCells = 24;
constexpr int CreatureTableRow(int creature) {
  if (creature < kFirstNeutralCreature) {
    return 17 * (creature / kCreaturesPerTown) + creature % kCreaturesPerTown + 2;
  }
  if (creature < kFirstWarMachine) return 138 + creature - kFirstNeutralCreature;
  return 147 + creature - kFirstWarMachine;
}

// "crtraits.txt" columns.
inline constexpr int kCreatureSingularColumn = 0;
inline constexpr int kCreaturePluralColumn = 1;
inline constexpr int kCreatureCostColumn = 2;  // seven, resources 0-6
inline constexpr int kCreatureFightValueColumn = 9;
inline constexpr int kCreatureAIValueColumn = 10;
inline constexpr int kCreatureGrowthColumn = 11;
inline constexpr int kCreatureSpareColumn = 12;
inline constexpr int kCreatureHitPointsColumn = 13;  // then speed ... shots
inline constexpr int kCreatureMapCountColumn = 20;   // minimum, maximum
inline constexpr int kCreatureAbilityColumn = 22;

// A plain value: a combat stack keeps a copy of its creature's record. The
// texts belong to the loader and live for the run; before the table loads
// they are empty.
struct creatureTraits {
  int32_t faction = -1;  // town type 0-7, -1 for ids 112-121
  int32_t level = 0;     // 0-6
  const char* code = "";
  const char* spriteName = "";
  uint32_t flags = 0;
  const char* singularName = "";
  const char* pluralName = "";
  const char* abilityText = "";
  int16_t cost[7] = {};  // per creature, resources 0-6 (6 is gold)
  int16_t fightValue = 0;
  int16_t aiValue = 0;  // per creature, for army valuations
  int32_t growth = 0;   // weekly growth of its dwelling
  int16_t spareValue = 0;
  int32_t hitPoints = 0;
  int32_t speed = 0;
  int32_t attack = 0;
  int32_t defence = 0;
  int32_t minDamage = 0;
  int32_t maxDamage = 0;
  int32_t shots = 0;
  int32_t mapCountMin = 0;  // a wandering monster's first count is drawn
  int32_t mapCountMax = 0;  // uniformly from this range
};

struct creatureAnimation {
  // Launch point of a shot relative to the shooter, (x, y) for an upward,
  // a level and a downward shot.
  int16_t missileOffsets[6] = {};
  // The angle in degrees of each missile frame, highest first.
  float missileAngles[12] = {};
  int32_t value22 = 0;
  int32_t value23 = 0;
  // The four timing cells, scaled by 9000, 500, 500 and 115.
  int32_t time0 = 0;
  int32_t time1 = 0;
  int32_t time2 = 0;
  int32_t time3 = 0;
};

// Built in from kCreatureIdentities; the loader fills in the rest.
extern std::array<creatureTraits, kCreatureCount> gCreatureTraits;
extern std::array<creatureAnimation, kCreatureCount> gCreatureAnimations;

// Reads "crtraits.txt" into gCreatureTraits; false, with the table as it
// was, when it is missing or has fewer than 151 rows. Missing cells of a
// short row read as empty; numbers keep the low bits of their field.
bool LoadCreatureTraits();
// Reads "cranim.txt" into gCreatureAnimations, with the same rules.
bool LoadCreatureAnimations();

bool IsValidCreatureId(int creature);
// The record of a creature id; null outside 0-121.
const creatureTraits* GetCreatureTraits(int creature);
// Its singular or plural name; null outside 0-121.
const char* CreatureName(int creature, bool plural);
// The same name, empty outside 0-121.
const char* CreatureNameOrEmpty(int creature, bool plural);

// 14 x town type + 2 x tier for tiers 0-6; 0 for a tier above 6.
int GetTownCreature(int townType, int tier);
// The 56 unupgraded town creatures: the even ids 0-110.
bool IsBaseTownCreature(int creature);
// Creature + 1 for an unupgraded town creature, else -1.
int GetUpgradedCreature(int creature);
// A creature's price in the seven resources (gold last); zeros outside
// the table.
void GetCreatureCost(int creature, int32_t cost[7]);
// What upgrading count creatures to creature + 1 costs, resource by
// resource: count x the difference of their prices (negative where the
// upgrade is cheaper), worked in 64 bits and held to the int32 range;
// zeros when either id lies outside the table.
void GetUpgradeCost(int creature, int32_t count, int32_t cost[7]);
// Ids 118-121.
bool IsWarMachineCreature(int creature);
// The war machines' creatures 118-121 and their artifacts 3-6: the
// creature of artifact 3, 4, 5, 6 and the artifact of creature 118, 119,
// 120, 121; -1 for any other id.
int GetWarMachineCreature(int artifact);
int GetWarMachineArtifact(int creature);
