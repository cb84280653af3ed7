// The hidden battle's view, and the one a stack's rules show through.
#include "game/combat/battle_view.h"

#include "game/combat/combat_manager.h"

battleView& HiddenBattleView() {
  static battleView hidden;
  return hidden;
}

battleView& combatStack::View() const { return battle_ ? battle_->View() : HiddenBattleView(); }
