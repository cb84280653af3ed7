// The creature table's built-in part, its two loaders and the dwelling
// functions.
#include "game/heroes/creature_table.h"

#include "game/heroes/table_cells.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

namespace {

// Builds the creature table in two stages and answers questions about it. The identity part is
// computed at compile time; LoadCreatureTraits later adds names, prices and combat numbers to the
// same records, and LoadCreatureAnimations fills a parallel array with the same indices. Lookups
// by id pass through GetCreatureTraits, whose null result the name and cost functions turn into
// null, an empty text or zeros. The dwelling and upgrade functions need no loaded data, since they
// work on the arithmetic of the ids alone.
constexpr std::array<creatureTraits, kCreatureCount> builtInCreatures() {
  std::array<creatureTraits, kCreatureCount> table{};
  for (size_t id = 0; id < table.size(); ++id) {
    const creatureIdentity& identity = kCreatureIdentities[id];
    table[id].faction = identity.faction;
    table[id].level = identity.level;
    table[id].code = identity.code;
    table[id].spriteName = identity.spriteName;
    table[id].flags = identity.flags;
  }
  return table;
}

// The loader's own copies of the texts, kept for the run.
std::string gSingularNames[kCreatureCount];
std::string gPluralNames[kCreatureCount];
std::string gAbilityTexts[kCreatureCount];

}  // namespace

// Built at compile time, so the identity part is there before any code runs.
constinit std::array<creatureTraits, kCreatureCount> gCreatureTraits = builtInCreatures();
// Has no built-in part: its records hold zeros until LoadCreatureAnimations has run.
std::array<creatureAnimation, kCreatureCount> gCreatureAnimations;

bool LoadCreatureTraits() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("crtraits.txt", kCreatureTableRows);
  if (!sheet) return false;
  for (int id = 0; id < kCreatureCount; ++id) {
    // The row skips the headings between towns: creature 13 is at row 15, creature 14 at 17 * 1 +
    // 0 + 2 = 19, and creature 118 at row 147.
    const int row = CreatureTableRow(id);
    creatureTraits& record = gCreatureTraits[static_cast<size_t>(id)];
    // The texts are copied because the sheet is released at the end, while the records go on
    // pointing at them.
    gSingularNames[id] = sheet->GetCell(row, kCreatureSingularColumn);
    gPluralNames[id] = sheet->GetCell(row, kCreaturePluralColumn);
    gAbilityTexts[id] = sheet->GetCell(row, kCreatureAbilityColumn);
    // Taken only after the assignments above, since assigning to a string may move its characters.
    record.singularName = gSingularNames[id].c_str();
    record.pluralName = gPluralNames[id].c_str();
    record.abilityText = gAbilityTexts[id].c_str();
    for (int resource = 0; resource < 7; ++resource) {
      record.cost[resource] = CellInt16(*sheet, row, kCreatureCostColumn + resource);
    }
    record.fightValue = CellInt16(*sheet, row, kCreatureFightValueColumn);
    record.aiValue = CellInt16(*sheet, row, kCreatureAIValueColumn);
    record.growth = CellInt32(*sheet, row, kCreatureGrowthColumn);
    record.spareValue = CellInt16(*sheet, row, kCreatureSpareColumn);
    // The order of these pointers is the order of columns 13 to 19, so a field moved here would
    // read another field's column.
    int32_t* const combat[] = {&record.hitPoints, &record.speed,    &record.attack, &record.defence,
                               &record.minDamage, &record.maxDamage, &record.shots};
    for (int i = 0; i < 7; ++i) *combat[i] = CellInt32(*sheet, row, kCreatureHitPointsColumn + i);
    record.mapCountMin = CellInt32(*sheet, row, kCreatureMapCountColumn);
    record.mapCountMax = CellInt32(*sheet, row, kCreatureMapCountColumn + 1);
  }
  ResourceManager::Release(sheet);
  return true;
}

bool LoadCreatureAnimations() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("cranim.txt", kCreatureTableRows);
  if (!sheet) return false;
  for (int id = 0; id < kCreatureCount; ++id) {
    const int row = CreatureTableRow(id);
    creatureAnimation& record = gCreatureAnimations[static_cast<size_t>(id)];
    record.time0 = ScaledCell(*sheet, row, 0, 9000);
    record.time1 = ScaledCell(*sheet, row, 1, 500);
    record.time2 = ScaledCell(*sheet, row, 2, 500);
    record.time3 = ScaledCell(*sheet, row, 3, 115);
    // The cells follow on without a gap: offsets in columns 4 to 9, angles in 10 to 21, then the
    // two single values.
    for (int i = 0; i < 6; ++i) record.missileOffsets[i] = CellInt16(*sheet, row, 4 + i);
    for (int i = 0; i < 12; ++i) record.missileAngles[i] = static_cast<float>(sheet->GetCellFraction(row, 10 + i));
    record.value22 = CellInt32(*sheet, row, 22);
    record.value23 = CellInt32(*sheet, row, 23);
  }
  ResourceManager::Release(sheet);
  return true;
}

bool IsValidCreatureId(int creature) { return creature >= 0 && creature < kCreatureCount; }

const creatureTraits* GetCreatureTraits(int creature) {
  // The check must come before the cast, which would turn a negative id into a huge index.
  return IsValidCreatureId(creature) ? &gCreatureTraits[static_cast<size_t>(creature)] : nullptr;
}

const char* CreatureName(int creature, bool plural) {
  const creatureTraits* record = GetCreatureTraits(creature);
  if (!record) return nullptr;
  return plural ? record->pluralName : record->singularName;
}

const char* CreatureNameOrEmpty(int creature, bool plural) {
  const char* name = CreatureName(creature, plural);
  return name ? name : "";
}

int GetTownCreature(int townType, int tier) {
  if (tier > 6) return 0;
  // Town type 3, tier 2 gives 14 * 3 + 2 * 2 = 46. Only a tier that is too high is caught, and its
  // 0 is also the id of town type 0's first creature, so callers keep both arguments in range.
  return kCreaturesPerTown * townType + 2 * tier;
}

bool IsBaseTownCreature(int creature) {
  // A town's block has an even length, so an even id is the unupgraded one of its pair in each
  // town.
  return creature >= 0 && creature < kFirstNeutralCreature && creature % 2 == 0;
}

int GetUpgradedCreature(int creature) { return IsBaseTownCreature(creature) ? creature + 1 : -1; }

void GetCreatureCost(int creature, int32_t cost[7]) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  for (int i = 0; i < 7; ++i) cost[i] = traits ? traits->cost[i] : 0;
}

// Any two neighbouring ids inside the table yield a difference; whether creature + 1 is an upgrade
// at all is for GetUpgradedCreature to say.
void GetUpgradeCost(int creature, int32_t count, int32_t cost[7]) {
  const creatureTraits* from = GetCreatureTraits(creature);
  const creatureTraits* to = GetCreatureTraits(creature + 1);
  for (int i = 0; i < 7; ++i) {
    const int64_t each = (from && to) ? int64_t{to->cost[i]} - from->cost[i] : 0;
    // Prices of 100 and 150 with a count of 20 give 1000. A difference of two 16-bit prices times
    // a 32-bit count fits in 64 bits, so the clamp sees the true product.
    cost[i] = static_cast<int32_t>(std::clamp<int64_t>(each * count, INT32_MIN, INT32_MAX));
  }
}

bool IsWarMachineCreature(int creature) { return creature >= kFirstWarMachine && creature < kCreatureCount; }

namespace {
// Creatures 118-121 with their artifacts.
constexpr int kWarMachineArtifacts[4] = {3, 4, 6, 5};
}  // namespace

int GetWarMachineCreature(int artifact) {
  for (int i = 0; i < 4; ++i) {
    // The array is in creature order, not artifact order: artifact 5 is at index 3 and gives 121,
    // artifact 6 at index 2 gives 120.
    if (kWarMachineArtifacts[i] == artifact) return 118 + i;
  }
  return -1;
}

int GetWarMachineArtifact(int creature) {
  return creature >= 118 && creature <= 121 ? kWarMachineArtifacts[creature - 118] : -1;
}
