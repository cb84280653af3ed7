// The creature-bank table: eleven kinds of guarded treasure site, each with
// four variants of guards, chances and rewards. The guard creatures and the
// reward creature are built in; the name, counts, chances and rewards come
// from "crbanks.txt". Every bank on the map is set up from its kind.
#pragma once

#include "game/state/army_group.h"
#include "game/state/owned_objects.h"

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kCreatureBankKinds = 11;
inline constexpr int kBankVariants = 4;
// Artifact counts of a variant by class bit 2, 4, 8 and 16.
inline constexpr int kBankArtifactClasses = 4;
inline constexpr int32_t kBankArtifactClassBits[kBankArtifactClasses] = {2, 4, 8, 16};

// "crbanks.txt": two heading rows, then bank j's variant k in row
// 2 + 4j + k; the bank's name is the first cell of its first row.
inline constexpr int kCreatureBankRows = 2 + kCreatureBankKinds * kBankVariants;
inline constexpr int kCreatureBankCells = 26;
constexpr int CreatureBankRow(int bank, int variant) { return 2 + kBankVariants * bank + variant; }
inline constexpr int kBankChanceColumn = 2;
inline constexpr int kBankUpgradeChanceColumn = 5;
inline constexpr int kBankGuardCountColumns[4] = {3, 6, 8, 10};
inline constexpr int kBankResourceColumn = 13;
inline constexpr int kBankRewardCountColumn = 20;
inline constexpr int kBankArtifactCountColumn = 22;

struct bankVariant {
  armyGroup guards;  // types built in, counts from the table
  int32_t resources[kResourceCount] = {};
  int32_t rewardCreature = -1;  // built in; -1 none
  int8_t rewardCount = 0;
  int8_t chance = 0;         // percent chance of this variant
  int8_t upgradeChance = 0;  // percent chance that one guard stack is upgraded
  int8_t artifactCount[kBankArtifactClasses] = {};
};

struct creatureBankTraits {
  std::string name;
  bankVariant variants[kBankVariants];
};

extern std::array<creatureBankTraits, kCreatureBankKinds> gCreatureBanks;

// Reads "crbanks.txt"; false, with the table as it was, when it is missing
// or has fewer than 46 rows.
bool LoadCreatureBanks();
// Fills a bank of the kind (0-10): draws its variant, copies the guards and
// rewards, draws the reward artifacts, spreads the guards over more slots
// and may upgrade one stack. Nothing for a kind outside the table.
void SetUpCreatureBank(creatureBank& bank, int kind);
// Splits the stack in the slot over the empty slots after it, one part in
// each, until parts is used up or no empty slot is left; the stack's own
// slot keeps the rest. Nothing for fewer than 2 parts.
void SplitStack(armyGroup& army, int slot, int parts);
