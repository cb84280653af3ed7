// How long the spells with a duration rule of their own last on a stack.
#include "game/combat/combat_manager.h"
#include "game/combat/spells/spell_effects.h"

namespace {

// The slot's value for the rest of the battle.
constexpr int kWholeBattle = 255;

}  // namespace

int LastsTheBattle(const combatStack&, int) { return kWholeBattle; }

int FrenzyDuration(const combatStack& stack, int) {
  combatManager* battle = stack.Battle();
  const bool active = battle && battle->GetActiveStack() == &stack;
  return active ? 1 : 2;
}
