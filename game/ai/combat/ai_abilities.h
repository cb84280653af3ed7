// The creature abilities a computer-controlled stack may use instead of
// its attack: raising the fallen of an own stack (creatures 13 and 51) and
// casting a spell on an own stack (37 and 91).
#pragma once

#include <cstdint>

class combatManager;
class combatStack;
class type_AI_spellcaster;
struct combatAIContext;

// Whether the stack uses its ability: when its best use is worth more than
// *bestValue, the action becomes the ability on that hex and *bestValue
// its worth. A caster whose incoming value is not 0 draws once and skips
// on 30 in 100.
bool AIUseAbility(combatManager& battle, combatStack& stack, int* bestValue, const combatAIContext& context);

// What a caster creature's spell at the school level is worth to the
// evaluator's side: by the spell's own rule on the target when it aims at
// one stack at that level, else by its worth on the whole own side (cast
// with power 6 for 6 rounds).
int64_t AIAbilitySpellValue(type_AI_spellcaster& evaluator, int spell, const combatStack& target, int level);
