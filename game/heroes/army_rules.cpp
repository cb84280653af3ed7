// The army operations that read the creature table: value, the strongest-
// first transfer, factions, undead and the common native terrain. A slot
// whose creature lies outside the table counts as worth nothing, of no
// faction and not undead.
#include "game/heroes/creature_table.h"
#include "game/state/army_group.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <limits>

namespace {

// aiValue x count of a slot, in 64 bits.
int64_t stackValue(const armyGroup& army, int slot) {
  const creatureTraits* creature = GetCreatureTraits(army.type[slot]);
  return creature ? int64_t{creature->aiValue} * army.count[slot] : 0;
}

bool hasFlag(int32_t type, uint32_t flag) {
  const creatureTraits* creature = GetCreatureTraits(type);
  return creature && (creature->flags & flag);
}

// The weakest stack among the slots before the first empty one, a later
// slot winning ties; -1 (value 0) when slot 0 is empty.
int weakestSlot(const armyGroup& army, int64_t& value) {
  int weakest = -1;
  value = 0;
  for (int i = 0; i < armyGroup::kSlots && army.type[i] != -1; ++i) {
    const int64_t each = stackValue(army, i);
    if (weakest == -1 || each <= value) {
      weakest = i;
      value = each;
    }
  }
  return weakest;
}

}  // namespace

int armyGroup::GetAIValue() const {
  int64_t total = 0;
  for (int i = 0; i < kSlots; ++i) {
    if (type[i] != -1) total += stackValue(*this, i);
  }
  return static_cast<int>(
      std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void armyGroup::TakeStrongestFrom(armyGroup& other) {
  for (;;) {
    int64_t weakestValue;
    const int weakest = weakestSlot(*this, weakestValue);
    int best = -1;
    int64_t bestGain = 0;
    for (int j = 0; j < kSlots; ++j) {
      if (other.type[j] == -1) continue;
      int64_t gain = stackValue(other, j);
      if (!CanAdd(other.type[j])) gain -= weakestValue;
      if (gain > bestGain) {
        best = j;
        bestGain = gain;
      }
    }
    if (best == -1) return;
    if (CanAdd(other.type[best])) {
      if (!Add(other.type[best], other.count[best], -1)) return;
      other.ClearSlot(best);
    } else {
      SwapSlots(*this, weakest, other, best);
    }
  }
}

int armyGroup::CountFactions(uint8_t* factions) const {
  uint8_t counters[kFactionCounters] = {};
  for (int i = 0; i < kSlots; ++i) {
    const creatureTraits* creature = GetCreatureTraits(type[i]);
    if (!creature || (creature->flags & kCreatureWarMachine)) continue;
    const int index = creature->faction + 1;
    if (index >= 0 && index < kFactionCounters) ++counters[index];
  }
  if (factions) std::copy(counters, counters + kFactionCounters, factions);
  return static_cast<int>(std::count_if(counters, counters + kFactionCounters, [](uint8_t n) { return n != 0; }));
}

int armyGroup::GetFactionMoraleBonus() const { return 2 - CountFactions(); }

bool armyGroup::IsAllUndead() const {
  for (int i = 0; i < kSlots; ++i) {
    if (type[i] != -1 && !hasFlag(type[i], kCreatureUndead)) return false;
  }
  return true;
}

bool armyGroup::HasUndead() const {
  for (int i = 0; i < kSlots; ++i) {
    if (type[i] != -1 && hasFlag(type[i], kCreatureUndead)) return true;
  }
  return false;
}

int armyGroup::GetCommonNativeTerrain() const {
  int common = -1;
  for (int i = 0; i < kSlots; ++i) {
    if (type[i] == -1) continue;
    const creatureTraits* creature = GetCreatureTraits(type[i]);
    const bool townCreature = creature && !(creature->flags & kCreatureWarMachine) && creature->faction >= 0 &&
                              creature->faction < kCreatureTownTypes;
    const int terrain = townCreature ? gTownNativeTerrain[creature->faction] : -1;
    if (common == -1) {
      common = terrain;
    } else if (terrain != common) {
      return -1;
    }
  }
  return common;
}
