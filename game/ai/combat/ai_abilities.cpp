// Raising and casting creatures of a computer-controlled side: which own
// stack their ability is worth most on, if on any.
#include "game/ai/combat/ai_abilities.h"

#include "game/ai/ai_combat.h"
#include "game/ai/ai_shell.h"
#include "game/ai/combat/ai_spellcaster.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"

#include <cstdint>

namespace {

// On magic ground a creature casts at the expert level.
constexpr int kAbilityExpertLevel = 3;
// A caster with something else worth doing skips its ability on draws up
// to this.
constexpr int kSkipDraw = 30;
// A creature's spell lasts the rounds of a hero's of its power.
constexpr int kAbilityDuration = 6;

struct abilityChoice {
  int64_t value = 0;
  int hex = -1;
};

// The hex of the dead own stack lying there (its second cell for a
// two-hex stack), or -1.
int corpseHex(combatManager& battle, int side, const combatStack& dead) {
  if (!dead.TestFlags(kStackDead)) return -1;
  if (battle.FindDeadStackOnHex(side, dead.hex) == &dead) return dead.hex;
  if (dead.TestFlags(kStackTwoHex)) {
    const int second = dead.GetSecondHex();
    if (IsValidHex(second) && battle.FindDeadStackOnHex(side, second) == &dead) return second;
  }
  return -1;
}

abilityChoice chooseRaising(combatManager& battle, combatStack& stack, int64_t best,
                            const combatAIContext& context) {
  const int side = context.side;
  // Demons are valued as one demon made for the side's hero.
  combatStack trial(&battle);
  const bool demons = stack.creatureType == kCreatureDemonRaiser;
  if (demons) trial.Setup(kCreatureRaisedDemon, 1, battle.heroes[side], side, stack.index, stack.hex);
  const bool doubled = context.enemyFighting < context.ownFighting && context.rounds <= 1;
  abilityChoice choice{best, -1};
  for (int i = kStacksPerSide - 1; i >= 0; --i) {
    combatStack& other = battle.stacks[side][i];
    if (&other == &stack || other.creatureType < 0) continue;
    int hex = -1;
    if (demons) {
      hex = corpseHex(battle, side, other);
    } else if (IsValidHex(other.hex) && battle.FindRaisableStack(side, other.hex, true) == &other) {
      hex = other.hex;
    }
    if (hex < 0) continue;
    const int amount = stack.GetRaiseAmount(other);
    if (amount <= 0) continue;
    const combatStack& valued = demons ? trial : other;
    const double each = valued.GetFightValue(context.attackBaseline, context.defenceBaseline,
                                             valued.CanShoot(nullptr), nullptr);
    int64_t value = TruncToInt(each * amount);
    if (doubled) value *= 2;
    if (value > choice.value) choice = abilityChoice{value, hex};
  }
  return choice;
}

abilityChoice chooseCasting(combatManager& battle, combatStack& stack, int64_t best,
                            const combatAIContext& context) {
  abilityChoice choice{best, -1};
  // The evaluator's picture of the battle is made whether or not the
  // creature then casts.
  type_AI_spellcaster evaluator(battle, context.side, true);
  if (best != 0 && RandomInRange(1, 100) <= kSkipDraw) return choice;
  const int level = battle.magicGround ? kAbilityExpertLevel : kAbilitySchoolLevel;
  const int own = stack.GetArmyValue(context.attackBaseline, context.defenceBaseline);
  for (int i = kStacksPerSide - 1; i >= 0; --i) {
    combatStack& other = battle.stacks[context.side][i];
    if (!other.IsInBattle() || !stack.CanUseSpecialAbility(other.hex)) continue;
    if (best > 0 && other.GetArmyValue(context.attackBaseline, context.defenceBaseline) < own) continue;
    int64_t value = 0;
    if (stack.creatureType == kCreatureBloodluster) {
      value = AIAbilitySpellValue(evaluator, kSpellBloodlust, other, level);
    } else {
      int64_t sum = 0;
      int accepted = 0;
      for (int spell = kFirstBattleSpell; spell <= kLastBattleSpell; ++spell) {
        if (!IsSpellUsefulOnStack(spell, other)) continue;
        sum += AIAbilitySpellValue(evaluator, spell, other, level);
        ++accepted;
      }
      value = accepted > 0 ? sum / accepted : 0;
    }
    if (value > choice.value) choice = abilityChoice{value, other.hex};
  }
  return choice;
}

}  // namespace

int64_t AIAbilitySpellValue(type_AI_spellcaster& evaluator, int spell, const combatStack& target, int level) {
  if (IsSingleTargetSpell(spell, level)) {
    return AISpellRuleValue(evaluator, target, spell, level, kAbilityPower, kAbilityDuration, true);
  }
  AISpellChoice choice;
  choice.spell = spell;
  choice.schoolLevel = level;
  choice.power = kAbilityPower;
  choice.duration = kAbilityDuration;
  evaluator.ValueOnSide(choice, evaluator.side);
  return choice.value;
}

bool AIUseAbility(combatManager& battle, combatStack& stack, int* bestValue, const combatAIContext& context) {
  if (!bestValue || battle.placementPhase || stack.creature.shots <= 0) return false;
  if (!battle.CanCastSpells(context.side, false)) return false;
  abilityChoice choice;
  switch (stack.creatureType) {
    case kCreatureResurrector:
    case kCreatureDemonRaiser:
      choice = chooseRaising(battle, stack, *bestValue, context);
      break;
    case kCreatureSpellCaster:
    case kCreatureBloodluster:
      choice = chooseCasting(battle, stack, *bestValue, context);
      break;
    default:
      return false;
  }
  if (choice.hex < 0) return false;
  battle.action.Set(kActionSpecialAbility, -1, choice.hex);
  *bestValue = ClampToInt(choice.value);
  return true;
}
