// Towns that belong to nobody raise their own defenders each week: a
// stack of one dwelling level's creatures, more and stronger as the game
// goes on, taken from the town's recruits.
#include "game/heroes/creature_table.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/town/building_tables.h"

#include <algorithm>

namespace {

// How much of the drawn strength each dwelling level 0-5 takes before a
// higher one is reached.
constexpr int kLevelWeights[6] = {2, 3, 4, 5, 4, 3};
constexpr int kUpgradeChance = 5;

int64_t stackWorth(const armyGroup& army, int slot) {
  const creatureTraits* traits = GetCreatureTraits(army.type[slot]);
  return traits ? int64_t{army.count[slot]} * traits->aiValue : 0;
}

}  // namespace

void game::GrowNeutralTownGarrisons() {
  for (size_t i = 0; i < towns.size(); ++i) {
    const town& place = towns[i];
    if (place.owner != -1) continue;
    if (RandomInRange(0, 100) < (place.IsFortified() ? 80 : 40)) AddNeutralTownRecruits(static_cast<int>(i));
  }
}

void game::AddNeutralTownRecruits(int townIndex) {
  if (townIndex < 0 || static_cast<size_t>(townIndex) >= towns.size()) return;
  town& place = towns[static_cast<size_t>(townIndex)];
  const int days = day + 7 * (week - 1) + 28 * (month - 1);
  const int e = std::min(days / 7, 8) + 1;
  int f = RandomInRange(0, e);
  f += RandomInRange(0, e);
  f += RandomInRange(0, e);
  int level = 0;
  while (level <= 5 && kLevelWeights[level] < f) f -= kLevelWeights[level++];

  armyGroup& defenders = place.GetGarrisonArmy();
  const int basic = gTownDwellingCreatures[place.type][static_cast<size_t>(level)];
  const int upgraded = gTownDwellingCreatures[place.type][static_cast<size_t>(level + kCreatureTiers)];
  const int creature = defenders.Contains(upgraded) ? upgraded : basic;
  const creatureTraits* traits = GetCreatureTraits(creature);
  if (!traits) return;
  const int number = traits->growth;
  if (!defenders.CanAdd(creature)) {
    // The weakest stack makes room, when it is worth less than the newcomers.
    const int64_t newWorth = int64_t{number} * traits->aiValue;
    int weakest = -1;
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      const int64_t worth = stackWorth(defenders, slot);
      if (worth < newWorth && (weakest < 0 || worth < stackWorth(defenders, weakest))) weakest = slot;
    }
    if (weakest < 0) return;
    defenders.ClearSlot(weakest);
  }
  defenders.Add(creature, number, -1);
  for (int slot : {level, level + kCreatureTiers}) {
    int16_t& pool = place.available[slot];
    pool = static_cast<int16_t>(std::max(0, pool - number));
  }
  if (creature == basic && RandomInRange(1, 100) <= kUpgradeChance) defenders.ReplaceCreatureTypes(basic, upgraded);
}
