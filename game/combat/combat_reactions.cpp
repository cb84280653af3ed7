// The end of an exchange of blows: what the reactions settle once the
// strike, shot or spell has been dealt (pending ability spells, deaths,
// lost war machines, the per-exchange marks), and the dead that leave no
// corpse taken off the field. The animations of the exchange are drawn by
// the battlefield painter in a shown battle; a hidden one only keeps the
// books.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"

#include <algorithm>

void combatManager::PlayReactions(int, bool clearMarks) {
  // Ability spells wait for the spell casting; until then they are dropped.
  for (auto& side : stacks) {
    for (combatStack& stack : side) stack.pendingAbilitySpell = -1;
  }
  if (clearMarks) std::fill(&stackMarks[0][0], &stackMarks[0][0] + sizeof stackMarks, uint8_t{0});
  std::fill(&diedThisRound[0][0], &diedThisRound[0][0] + sizeof diedThisRound, uint8_t{0});
  someoneDied = 0;
  for (int side = 0; side < kCombatSides; ++side) {
    for (combatStack& stack : stacks[side]) {
      if (!stack.diedNow) continue;
      stack.Die();
      if (stack.TestFlags(kStackWarMachine) && heroes[side]) heroes[side]->LoseWarMachine(stack.creatureType);
    }
  }
  if (someoneDied) DissolveDeadStacks();
  for (auto& side : stacks) {
    for (combatStack& stack : side) {
      stack.spellOverlay = 0;
      stack.wasHit = 0;
      stack.drawState = 4;
      stack.struck = 0;
      stack.shownCount = -1;
    }
  }
}

void combatManager::DissolveDeadStacks() {
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      if (!diedThisRound[side][i]) continue;
      combatStack& stack = stacks[side][i];
      for (const int cell : {stack.hex, stack.GetSecondHex()}) {
        if (IsValidHex(cell) && hexes[cell].GetStack() == &stack) {
          hexes[cell].occupantSide = -1;
          hexes[cell].occupantIndex = combatHex::kNone;
        }
      }
    }
  }
}

void combatManager::ClearStackMarks() {
  std::fill(&spellMarks[0][0], &spellMarks[0][0] + sizeof spellMarks, uint8_t{0});
}
