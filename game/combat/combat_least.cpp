// What the battle does of the rules not built yet: each does the least
// said beside it.
#include "game/combat/combat_manager.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"

// Until the turn loop runs rounds, a battle ends at the first event, with
// nobody winning and the armies as they were set up.
int combatManager::Main(uiEvent* event) {
  outcome = -1;
  WriteBackArmy(0);
  WriteBackArmy(1);
  event->type = kEventManagerControl;
  event->subtype = kControlEndLoop;
  return kEventAct;
}

// Never in the tutorial; otherwise the quick-combat option.
bool combatManager::IsBattleHidden() const {
  if (gGame && gGame->tutorial) return false;
  return gPreferences.quickCombat != 0;
}

// No stack is chosen: the first stack of side 1 stays active.
bool combatManager::SelectNextStack(bool) { return false; }

// Nothing is shown of a regeneration, a poisoning or an added stack.
void combatManager::ShowRegeneration(combatStack&) {}
void combatManager::ShowPoisoning(combatStack&) {}
void combatManager::RevealAddedStack(combatStack&) {}

// No stack may be teleported.
bool combatManager::CanTeleportStackTo(const combatStack&, int) const { return false; }

// Auras protect nothing and roots hold nothing.
void combatStack::AttachAuras() {}
void combatStack::DetachAuras() {}
void combatStack::ReleaseBindings() {}
