// The hidden battle's view, and the current battle's.
#include "game/combat/battle_view.h"

#include "game/combat/combat_manager.h"

battleView& HiddenBattleView() {
  static battleView hidden;
  return hidden;
}

battleView& CurrentBattleView() { return gCombatManager ? gCombatManager->View() : HiddenBattleView(); }
