// What the winner's hero takes from a battle: undead raised from the
// fallen, the spells its eagle eye caught, and the defeated hero's
// artifacts.
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/state/army_group.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kRaisedFallback = 57;

// The spell book, artifact 2 and the war machines stay with the loser.
bool staysWithLoser(int artifact) {
  return artifact < 0 || artifact == kSpellBookArtifact || (artifact >= 2 && artifact <= 6);
}

}  // namespace

void combatManager::RaiseUndead(int side) {
  armyGroup* army = side == 0 || side == 1 ? armies[side] : nullptr;
  if (raisedCount <= 0 || !army) {
    raisedCount = 0;
    return;
  }
  if (army->Add(kCreatureRaised, raisedCount, -1)) {
    raisedType = kCreatureRaised;
    return;
  }
  // The heavier creature rises two for every three.
  raisedCount = static_cast<int32_t>((int64_t{2} * raisedCount + 2) / 3);
  raisedType = kRaisedFallback;
  if (!army->Add(kRaisedFallback, raisedCount, -1)) raisedCount = 0;
}

void combatManager::LearnSeenSpells(int side) {
  hero* h = side == 0 || side == 1 ? heroes[side] : nullptr;
  if (!h) return;
  for (const int spell : spoilSets[side]) {
    const spellTraits* traits = GetSpellTraits(spell);
    if (!traits || !h->IsWearingArtifact(kSpellBookArtifact)) continue;
    if (traits->level <= h->skillLevel[kSecondarySkillWisdom] + 2) h->LearnSpell(spell);
  }
}

void combatManager::TakeArtifacts(int side, std::vector<artifactEntry>* list) {
  if (side != 0 && side != 1) return;
  hero* winner = heroes[side];
  hero* loser = heroes[1 - side];
  if (gLastBattleRetreat || gLastBattleSurrender || !winner || !loser) return;
  auto give = [winner](const artifactEntry& entry) {
    return winner->EquipArtifact(entry, -1) || winner->AddToBackpack(entry, -1);
  };
  for (int slot = 0; slot < hero::kDollSlots; ++slot) {
    const artifactEntry entry = loser->doll[slot];
    if (staysWithLoser(entry.id)) continue;
    if (!give(entry)) return;
    loser->UnequipArtifact(slot);
    if (list) list->push_back(entry);
  }
  for (int i = hero::kBackpackSlots - 1; i >= 0; --i) {
    const artifactEntry entry = loser->backpack[i];
    if (staysWithLoser(entry.id)) continue;
    if (!give(entry)) return;
    loser->RemoveBackpackArtifact(i);
    if (list) list->push_back(entry);
  }
}
