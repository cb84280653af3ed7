// The least forms of the combat AI's rules that are not built yet: the
// enemy hero's damage spells and the value of a creature's spell. Each
// answers what is said beside it until its rules exist.
#pragma once

#include <cstdint>

class combatManager;
class combatStack;

// The largest damage the enemy hero's damage spells threaten the stack
// with: 0, the enemy casts nothing.
int AIEnemySplashSpellDamage(const combatManager& battle, int enemySide, const combatStack& stack);
// What the caster creature's spell at the school level is worth on the
// target stack (singleTarget), or on the target's whole side: 0.
int64_t AIAbilitySpellValue(combatManager& battle, combatStack& caster, int spell, combatStack& target, int level,
                            bool singleTarget);
