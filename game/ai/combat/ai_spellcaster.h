// The computer's spells in battle: whether the side's hero casts before its
// stack acts, the spell evaluator that prepares the battle picture for one
// side (threats to each own stack, the opponent's own picture), the choice
// among the hero's spells with their targets, the rules that cast now or
// wait for a later stack, and the value of each spell on a stack.
#pragma once

#include "game/ai/battle_valuation.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/combat/combat_manager.h"

#include <cstdint>

struct hero;

// What threatens one own stack from one kind of attacker: the strongest
// of them with its damage, how many there are and their summed damage.
struct aiThreatRecord {
  combatStack* strongest = nullptr;
  int strongestDamage = 0;
  int attackers = 0;
  int totalDamage = 0;

  void Add(combatStack* attacker, int damage);
};

// The evaluator of one side's spells for one casting step or one ability
// decision. The full form simulates the side's next stacks, remembers
// both sides' targets and builds the threats and an opponent evaluator for
// the other side; the opponent form only takes the threats.
class type_AI_spellcaster {
 public:
  type_AI_spellcaster(combatManager& battle, int side, bool creatureCaster);
  type_AI_spellcaster(type_AI_spellcaster& builder, combatManager& battle, int side, bool creatureCaster);
  virtual ~type_AI_spellcaster();
  type_AI_spellcaster(const type_AI_spellcaster&) = delete;
  type_AI_spellcaster& operator=(const type_AI_spellcaster&) = delete;

  // Chooses the hero's spell; true when a cast was stored in the battle's
  // pending action. givingUp: only damage spells, cast whatever waits.
  bool ChooseSpell(bool givingUp);
  // Fills the candidate's targets, value and cast-now flag.
  void ValueSpell(AISpellChoice& choice);
  // The candidate on the stacks of one side: the best single target, or
  // the whole side's sum (cast now).
  void ValueOnSide(AISpellChoice& choice, int targetSide);
  // What taking the effects off the stack is worth to this side (only the
  // hostile ones with hostileOnly; every one but poison otherwise).
  int RemovalValue(const combatStack& stack, bool hostileOnly);

  // No own stack other than the active one can still act this round.
  bool NoOtherStackCanAct() const;
  // The spell's chance to take hold on the stack when this side casts it.
  double Chance(int spell, const combatStack& stack) const;

  combatManager& battle;
  hero* ownHero = nullptr;
  hero* enemyHero = nullptr;
  int side = 0;
  int enemySide = 1;
  // Bit n: enemy stack n threatens an own stack (it can strike one this
  // turn or shoot).
  uint32_t threatMask = 0;
  // Bit n: enemy walker n reaches an own stack other than its own target.
  uint32_t reachersMask = 0;
  // No enemy stack keeps hit points after the damage promised to it.
  bool enemyBeaten = false;
  bool creatureCaster = false;
  combatAIContext context;
  type_AI_spellcaster* opponent = nullptr;
  bool ownsOpponent = false;
  // Per own stack: melee attackers, shooters, and the stronger of the two.
  aiThreatRecord meleeThreats[kStacksPerSide];
  aiThreatRecord shooterThreats[kStacksPerSide];
  aiThreatRecord strongerThreats[kStacksPerSide];

 private:
  void BuildThreats();
  void ValueBestSingleTarget(AISpellChoice& choice, int targetSide);
  void ValueDamageSpell(AISpellChoice& choice);
  void ValueDispel(AISpellChoice& choice);
  void ValueRaising(AISpellChoice& choice);
  void ValueSacrifice(AISpellChoice& choice);
  void ValueEarthquake(AISpellChoice& choice);
  void ValueTeleport(AISpellChoice& choice);
  void ValueSummoning(AISpellChoice& choice);
  // The own stack is the raisable one on its hex (or its second hex).
  bool IsRaisableTarget(int spell, combatStack& stack);
  // Raising doubles when the battle ends within the round in the side's
  // favour.
  int64_t DoubleWhenEnding(int64_t value) const;
  bool CastNowOnRaised(const combatStack& target) const;
};

// The value of the spell on the stack by its rule: the gain for the
// evaluator's side over the rest of the battle; weigh multiplies the
// chance to take hold where the rule says so.
int AISpellRuleValue(type_AI_spellcaster& caster, const combatStack& stack, int spell, int level, int power,
                     int duration, bool weigh);
// The value of damage from the evaluator's hero's spell on the stack.
int AISpellDamageValue(type_AI_spellcaster& caster, const combatStack& stack, int spell, int damage);
// The net value of damage spells that cost the own side own and the enemy
// enemy: worth it only when the enemy loses more, also as a share of its
// value; 0 otherwise.
int AINetDamageValue(const combatAIContext& context, int own, int enemy);
// A positive value weighed by the hero's spell points against the cost:
// 2.5 times with seven casts or more, else the square root of the whole
// casts left.
int AIWeighBySpellPoints(int value, int spellPoints, int cost);

// The casting step for the active stack's side: true when a spell was
// stored in the battle's pending action.
bool AICastSpell(combatManager& battle);
