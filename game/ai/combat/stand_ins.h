// The least form of the combat AI's rule that is not built yet: the
// value of a creature's spell. It answers what is said beside it until
// its rule exists.
#pragma once

#include <cstdint>

class combatManager;
class combatStack;

// What the caster creature's spell at the school level is worth on the
// target stack (singleTarget), or on the target's whole side: 0.
int64_t AIAbilitySpellValue(combatManager& battle, combatStack& caster, int spell, combatStack& target, int level,
                            bool singleTarget);
