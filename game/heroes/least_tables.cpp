// The table entries the game model reads before the tables load: each
// field holds the answer its declaration names.
#include "game/heroes/least_tables.h"

#include <cstddef>

namespace {

std::array<creatureTraits, kCreatureCount> builtCreatureTraits() {
  constexpr int kFirstNeutral = 112;
  constexpr int kPerTown = 14;
  std::array<creatureTraits, kCreatureCount> table{};
  for (int id = 0; id < kFirstNeutral; ++id) {
    table[id].faction = id / kPerTown;
    table[id].level = (id % kPerTown) / 2;
  }
  return table;
}

}  // namespace

std::array<creatureTraits, kCreatureCount> gCreatureTraits = builtCreatureTraits();

const creatureTraits* GetCreatureTraits(int creature) {
  if (creature < 0 || creature >= kCreatureCount) return nullptr;
  return &gCreatureTraits[static_cast<size_t>(creature)];
}

heroTraits gHeroTraits[kHeroTraitCount];
spellTraits gSpellTraits[kSpellTraitCount];

namespace {
// Filled during static initialisation, after the table above in this file.
const bool gHeroClassesFilled = [] {
  for (int id = 0; id < kHeroTraitCount; ++id) gHeroTraits[id].heroClass = id / 8;
  return true;
}();
}  // namespace
