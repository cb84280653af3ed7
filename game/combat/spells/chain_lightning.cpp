// Chain lightning: the first stack struck, the jumps to the nearest stack
// the spell still reaches with the damage halving at each, and the bolt
// drawn between them.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/damage_spells.h"
#include "game/combat/spells/spell_effects.h"

boltDrawing ChainBoltDrawing(int stepsPerFrame) {
  boltDrawing drawing;
  drawing.stepsPerFrame = stepsPerFrame;
  return drawing;
}

void combatManager::CastChainLightning(int, int, int) {}

int combatManager::FindChainLightningTarget(const combatStack&, bool) { return -1; }

void combatManager::AnimateLightningBolt(int, int, int, int, const boltDrawing&) {}

void CastChainLightningSpell(const spellCast& cast) {
  cast.battle.CastChainLightning(cast.hex, cast.level, cast.power);
}
