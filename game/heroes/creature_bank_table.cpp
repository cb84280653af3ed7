// The creature-bank table's built-in guards, its loader and the set-up of
// a bank on the map.
#include "game/heroes/creature_bank_table.h"

#include "game/heroes/creature_table.h"
#include "game/heroes/table_cells.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"
#include "game/shell/random.h"
#include "game/state/game.h"

#include <algorithm>
#include <iterator>

namespace {

// Joins built-in creature types with the counts, chances and rewards of a spreadsheet, then makes
// single banks from the result. LoadCreatureBanks has to run before SetUpCreatureBank, which draws
// one of the kind's variants, copies it into the bank and changes only that copy. The guards are
// spread with SplitStack before the upgrade roll, so where a stack was split, an upgrade changes
// one part of it.
struct bankIdentity {
  int8_t guardCount;
  int16_t guards[4];
  int16_t rewardCreature;  // -1 none
};

// The row number is the bank kind, so the rows must keep the order of the banks in the
// spreadsheet.
constexpr bankIdentity kBankIdentities[kCreatureBankKinds] = {
    {1, {94}, -1},  {1, {16}, -1},  {1, {4}, 12},   {1, {42}, -1},
    {1, {76}, -1},  {1, {38}, -1},  {1, {105}, 108}, {1, {60}, -1},
    {1, {115}, -1}, {4, {56, 58, 60, 62}, -1},       {4, {26, 82, 27, 83}, -1},
};

void readVariant(const TSpreadsheetResource& sheet, int row, const bankIdentity& identity, bankVariant& variant) {
  variant.guards.Clear();
  // Stops at guardCount because the unlisted entries of guards are 0, which is a real creature
  // number and not the -1 of an empty slot.
  for (int slot = 0; slot < identity.guardCount; ++slot) variant.guards.type[slot] = identity.guards[slot];
  variant.rewardCreature = identity.rewardCreature;
  variant.chance = CellInt8(sheet, row, kBankChanceColumn);
  variant.upgradeChance = CellInt8(sheet, row, kBankUpgradeChanceColumn);
  for (int slot = 0; slot < 4; ++slot) {
    const int32_t count = CellInt32(sheet, row, kBankGuardCountColumns[slot]);
    variant.guards.count[slot] = count;
    // A variant with fewer guard stacks leaves the later ones out.
    if (slot > 0 && count == 0) variant.guards.type[slot] = -1;
  }
  for (int resource = 0; resource < kResourceCount; ++resource) {
    variant.resources[resource] = CellInt32(sheet, row, kBankResourceColumn + resource);
  }
  variant.rewardCount = CellInt8(sheet, row, kBankRewardCountColumn);
  // The built-in reward creature holds only for variants whose row gives it a count.
  if (variant.rewardCount == 0) variant.rewardCreature = -1;
  for (int i = 0; i < kBankArtifactClasses; ++i) {
    variant.artifactCount[i] = CellInt8(sheet, row, kBankArtifactCountColumn + i);
  }
}

// Variants 0-2 each take the roll while it lies within their chance; the
// rest goes to variant 3.
int drawVariant(const creatureBankTraits& kind) {
  // With chances 30, 30, 30 and 10, a roll of 65 falls to 35, then 5, then -25, and variant 2 is
  // drawn. A chance of 0 is never drawn among the first three, since the roll is still above 0
  // there.
  int roll = RandomInRange(1, 100);
  for (int variant = 0; variant < kBankVariants - 1; ++variant) {
    roll -= kind.variants[variant].chance;
    if (roll <= 0) return variant;
  }
  return kBankVariants - 1;
}

// Spreads the guards by their number of stacks; answers the slot whose
// stack may be upgraded.
int spreadGuards(armyGroup& guards) {
  switch (guards.CountStacks()) {
    case 1:
      SplitStack(guards, 0, 5);
      return 2;
    case 2:
      // With stacks in slots 0 and 1, splitting slot 1 first puts its part in slot 2. The two
      // parts of slot 0 then go to slots 3 and 4, so the answered slot 3 holds the first creature.
      SplitStack(guards, 1, 2);
      SplitStack(guards, 0, 3);
      return 3;
    case 3:
      SplitStack(guards, 1, 2);
      SplitStack(guards, 0, 2);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

std::array<creatureBankTraits, kCreatureBankKinds> gCreatureBanks;

bool LoadCreatureBanks() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("crbanks.txt", kCreatureBankRows);
  if (!sheet) return false;
  for (int bank = 0; bank < kCreatureBankKinds; ++bank) {
    creatureBankTraits& kind = gCreatureBanks[static_cast<size_t>(bank)];
    kind.name = sheet->GetCell(CreatureBankRow(bank, 0), 0);
    for (int variant = 0; variant < kBankVariants; ++variant) {
      readVariant(*sheet, CreatureBankRow(bank, variant), kBankIdentities[bank], kind.variants[variant]);
    }
  }
  ResourceManager::Release(sheet);
  return true;
}

void SetUpCreatureBank(creatureBank& bank, int kind) {
  if (kind < 0 || kind >= kCreatureBankKinds) return;
  const creatureBankTraits& traits = gCreatureBanks[static_cast<size_t>(kind)];
  const bankVariant& variant = traits.variants[drawVariant(traits)];
  // A copy, so that spreading and upgrading below leave the table's variant as loaded.
  bank.guards = variant.guards;
  std::copy(std::begin(variant.resources), std::end(variant.resources), bank.resources);
  bank.rewardCreature = variant.rewardCreature;
  bank.rewardCount = variant.rewardCount;
  // The rarest class first.
  for (int i = kBankArtifactClasses - 1; i >= 0; --i) {
    for (int n = 0; n < variant.artifactCount[i]; ++n) {
      bank.artifacts.push_back(gGame->PickRandomArtifact(kBankArtifactClassBits[i]));
    }
  }
  const int upgradeSlot = spreadGuards(bank.guards);
  const int32_t upgradable = bank.guards.type[upgradeSlot];
  // The roll stands left of the && and is drawn even when the creature has no upgrade to take.
  if (RandomInRange(1, 100) <= variant.upgradeChance && IsBaseTownCreature(upgradable)) {
    bank.guards.type[upgradeSlot] = GetUpgradedCreature(upgradable);
  }
}

void SplitStack(armyGroup& army, int slot, int parts) {
  if (parts < 2 || slot < 0 || slot >= armyGroup::kSlots) return;
  int target = slot;
  while (parts > 1) {
    do {
      ++target;
    } while (target < armyGroup::kSlots && army.type[target] != -1);
    if (target >= armyGroup::kSlots) return;
    // Each part is an equal share of what is left, so rounding evens out: 11 in 3 parts moves 11 /
    // 3 = 3, then 8 / 2 = 4, and keeps 4.
    const int32_t moved = army.count[slot] / parts;
    if (!army.Add(army.type[slot], moved, target)) return;
    // Subtracted only after Add succeeds, so a refused part stays in its own stack.
    army.count[slot] -= moved;
    --parts;
  }
}
