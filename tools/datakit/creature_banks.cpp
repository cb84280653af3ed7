// The creature-bank table "crbanks.txt": two heading rows, then four
// variant rows for each of the eleven banks, 26 cells a row. The chances
// of a bank's variants sum to 100; stronger variants have more guards and
// richer rewards, variants 1-3 one artifact of class 2, 4 or 8.
#include "game/heroes/creature_bank_table.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

using Row = std::vector<std::string>;

std::string number(int value) { return std::to_string(value); }

constexpr int kChances[kBankVariants] = {30, 30, 30, 10};
// Banks 9 and 10 keep four guard stacks; the others one.
constexpr int kFourStackBanks[] = {9, 10};
// Banks 2 and 6 reward a creature.
constexpr int kCreatureRewardBanks[] = {2, 6};

template <size_t N>
bool listed(const int (&list)[N], int bank) {
  for (int each : list) {
    if (each == bank) return true;
  }
  return false;
}

Row variantRow(int bank, int variant) {
  Row cells(kCreatureBankCells);
  static const char* const kBankNames[] = {"Sunken Vault", "Bandit Camp",  "Wyrm Roost",    "Beast Den",
                                           "Ruined Tower", "Old Crypt",    "Spirit Grove",  "Griffin Eyrie",
                                           "Crystal Cave", "Guarded Hoard", "Lost Temple"};
  static const char* const kVariants[] = {"Lightly guarded", "Guarded", "Well guarded", "Heavily guarded"};
  cells[0] = kBankNames[bank % 11];
  cells[1] = kVariants[variant];
  cells[kBankChanceColumn] = number(kChances[variant]);
  cells[kBankUpgradeChanceColumn] = "25";
  const int guards = listed(kFourStackBanks, bank) ? 4 : 1;
  for (int slot = 0; slot < 4; ++slot) {
    const int count = slot < guards ? (guards == 1 ? 10 : 3) * (variant + 1) : 0;
    cells[static_cast<size_t>(kBankGuardCountColumns[slot])] = number(count);
  }
  for (int resource = 0; resource < kResourceCount; ++resource) {
    const bool gold = resource == kResourceGold;
    cells[static_cast<size_t>(kBankResourceColumn + resource)] = number(gold ? 1000 * (variant + 1) : variant);
  }
  cells[kBankRewardCountColumn] = number(listed(kCreatureRewardBanks, bank) ? variant : 0);
  for (int i = 0; i < kBankArtifactClasses; ++i) {
    cells[static_cast<size_t>(kBankArtifactCountColumn + i)] = number(variant == i + 1 ? 1 : 0);
  }
  return cells;
}

void addCreatureBankTable(Kit&) {
  Row headings = {"Name", "Variant", "Chance", "Guards", "-", "Upgrade"};
  headings.resize(kCreatureBankCells, "-");
  std::vector<std::string> lines = {tabRow(headings), tabRow(Row(kCreatureBankCells, "-"))};
  for (int bank = 0; bank < kCreatureBankKinds; ++bank) {
    for (int variant = 0; variant < kBankVariants; ++variant) lines.push_back(tabRow(variantRow(bank, variant)));
  }
  addTextTable("crbanks.txt", lines);
}
DATAKIT_STEP(126, addCreatureBankTable);

}  // namespace
}  // namespace datakit
