// The computer's spells in battle: the casting step, the evaluator with
// its threats and opponent, the choice of a spell, its targets and the
// rules that cast it now or let a later stack's turn cast it, and the
// spells whose targets are found their own way (damage on areas and
// chains, raising, sacrifice, the earthquake, teleport, summoning and the
// removal of effects).
#include "game/ai/combat/ai_spellcaster.h"

#include "game/ai/ai_combat.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_shell.h"
#include "game/ai/combat/stack_actions.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/shell/preferences.h"
#include "game/state/turn_state.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr int kFirstHeroSpell = 0;
constexpr int kLastHeroSpell = 69;
// The range runs past kLastHeroSpell, so RemovalValue also looks at effects 70 to 79, which
// ChooseSpell does not offer to a hero.
constexpr int kFirstStackEffect = 10;
constexpr int kLastStackEffect = 79;
// ValueSpell sends the ids from kSpellChainLightning up to 26 to ValueDamageSpell. From 24 on they
// strike every stack on the field and need no target hex.
constexpr int kFirstFieldDamage = 24;
constexpr int kLastFieldDamage = 26;
// Cast on an own stack at once, whichever stack's turn it is.
constexpr uint32_t kSpellCastAtOnce = 0x2000;
constexpr uint32_t kSpellAnyOneTarget = kSpellOneTarget | kSpellOneTargetBelowAdvanced | kSpellOneTargetBelowExpert;
constexpr int kLowSpellLevelCap = 2;
// The hero's spell points cover this many casts: the value counts 5 / 2.
constexpr int kPlentyOfCasts = 7;
// The chain's length by school level.
constexpr int kChainTargets[kSpellSchoolLevels] = {4, 4, 5, 5};
// The siege pieces an earthquake shakes.
constexpr int kQuakePieces[8] = {5, 6, 8, 9, 10, 12, 13, 14};
constexpr int kBattleColumnsLast = kBattleColumns - 1;
constexpr int kKillCountCreatureValue = 1000;

// The clamp keeps a bad id inside the table but does not reject it: -1 reads the traits of spell
// 0. A caller that can hold "no spell" has to test for it first.
const spellTraits& traitsOf(int spell) { return gSpellTraits[static_cast<size_t>(std::clamp(spell, 0, 79))]; }

int effectAt(int spell, int level) { return traitsOf(spell).effect[std::clamp(level, 0, kSpellSchoolLevels - 1)]; }

int clamp64(int64_t value) { return ClampToInt(value); }

// Shifting by a negative count or by 32 and more is undefined, so such an index gives an empty
// mask and every test against it fails.
uint32_t bitOf(int index) { return index >= 0 && index < 32 ? 1u << index : 0u; }

bool wearsArtifact(const hero* h, int artifact) { return h && h->IsWearingArtifact(artifact); }

// No stack of the side keeps hit points after its promised damage.
bool isSideBeaten(const combatManager& battle, int side) {
  // A side with no stack left in battle counts as beaten too, since nothing in the loop
  // contradicts it.
  for (const combatStack& stack : battle.stacks[side]) {
    if (stack.IsInBattle() && AIHitPoints(stack, true) > 0) return false;
  }
  return true;
}

}  // namespace

// The first attacker becomes the strongest even with damage 0, and a later equal one does not
// replace it. Damages of 30, 50 and 50 leave the second attacker as strongest with 50, three
// attackers and a total of 130.
void aiThreatRecord::Add(combatStack* attacker, int damage) {
  ++attackers;
  totalDamage = clamp64(int64_t{totalDamage} + damage);
  if (!strongest || damage > strongestDamage) {
    strongest = attacker;
    strongestDamage = damage;
  }
}

// --- The evaluator ---

type_AI_spellcaster::type_AI_spellcaster(combatManager& b, int ownSide, bool creature)
    : battle(b),
      side(std::clamp(ownSide, 0, 1)),
      enemySide(1 - std::clamp(ownSide, 0, 1)),
      creatureCaster(creature),
      context(b, ownSide) {
  ownHero = battle.heroes[side];
  enemyHero = battle.heroes[enemySide];
  enemyBeaten = false;
  AISortStacksByOrder(battle, nullptr);
  AISimulateRound(battle, side, false);
  enemyBeaten = isSideBeaten(battle, enemySide);
  AIComputeTargets(battle, 0, nullptr, false, context);
  AIComputeTargets(battle, 1, nullptr, false, context);
  BuildThreats();
  opponent = new type_AI_spellcaster(*this, battle, enemySide, creature);
  ownsOpponent = true;
}

// Relies on the builder having already simulated the round and computed both sides' targets, and
// only reads them from its own side's view. It points back at the builder without owning it, so it
// must not be used after the builder is gone.
type_AI_spellcaster::type_AI_spellcaster(type_AI_spellcaster& builder, combatManager& b, int ownSide, bool creature)
    : battle(b),
      side(std::clamp(ownSide, 0, 1)),
      enemySide(1 - std::clamp(ownSide, 0, 1)),
      creatureCaster(creature),
      context(b, ownSide) {
  ownHero = battle.heroes[side];
  enemyHero = battle.heroes[enemySide];
  enemyBeaten = isSideBeaten(battle, enemySide);
  BuildThreats();
  opponent = &builder;
  ownsOpponent = false;
}

// The two evaluators point at each other. Without the ownership flag each would delete the other.
type_AI_spellcaster::~type_AI_spellcaster() {
  if (ownsOpponent) delete opponent;
}

// Has to run while aiTarget and aiReachableMask are current for both sides. It starts from empty
// records and masks, fills the melee records with the answers to the side's own attacks, then adds
// the enemies that shoot or can walk up.
void type_AI_spellcaster::BuildThreats() {
  for (int i = 0; i < kStacksPerSide; ++i) {
    meleeThreats[i] = shooterThreats[i] = strongerThreats[i] = aiThreatRecord{};
  }
  threatMask = 0;
  reachersMask = 0;
  auto& own = battle.stacks[side];
  auto& enemies = battle.stacks[enemySide];
  // A stack about to strike its target takes its answer.
  for (int i = 0; i < kStacksPerSide; ++i) {
    combatStack& stack = own[i];
    if (AIIsOutOfAction(stack) || stack.HasSpell(kSpellHypnotize) || !stack.aiTarget || stack.CanShoot(nullptr)) {
      continue;
    }
    // A target more than one turn away cannot answer this turn, so it leaves no record here.
    if (stack.GetTurnsToReach(stack.GetSpeed()) > 1) continue;
    combatStack& target = *stack.aiTarget;
    const int damage = target.GetDamageAgainst(stack, false, target.count, false, 0);
    // The answer is assigned, not added, because each own stack has one target and its record is
    // still empty. It sets no bit in threatMask or reachersMask.
    meleeThreats[i] = aiThreatRecord{&target, damage, 1, damage};
  }
  for (int i = 0; i < kStacksPerSide; ++i) {
    combatStack& stack = own[i];
    if (!stack.IsInBattle()) continue;
    for (int j = 0; j < kStacksPerSide; ++j) {
      combatStack& enemy = enemies[j];
      if (AIIsOutOfAction(enemy) || enemy.HasSpell(kSpellHypnotize) || AIHitPoints(enemy, true) <= 0) continue;
      // A shooter counts against every own stack in battle, whatever the distance. A walker has to
      // reach the stack, and must not be the stack's own target, whose answer the first loop has
      // dealt with.
      if (enemy.CanShoot(nullptr)) {
        shooterThreats[i].Add(&enemy, enemy.GetDamageAgainst(stack, true, enemy.count, false, 0));
        threatMask |= bitOf(j);
      } else if (stack.aiTarget != &enemy && (enemy.aiReachableMask & bitOf(i))) {
        reachersMask |= bitOf(j);
        meleeThreats[i].Add(&enemy, enemy.GetDamageAgainst(stack, false, enemy.count, false, 0));
        threatMask |= bitOf(j);
      }
    }
    // On equal damage the melee record is taken.
    strongerThreats[i] = shooterThreats[i].strongestDamage > meleeThreats[i].strongestDamage ? shooterThreats[i]
                                                                                             : meleeThreats[i];
  }
}

// The casting step runs again on later turns of the side until its hero has cast, so true here
// means that waiting would lose this round's cast. War machines, stacks that had their turn and
// disabled stacks do not count as a later chance.
bool type_AI_spellcaster::NoOtherStackCanAct() const {
  const combatStack* active = battle.GetActiveStack();
  for (const combatStack& stack : battle.stacks[side]) {
    if (&stack == active || !stack.IsInBattle()) continue;
    if (stack.TestFlags(kStackWarMachine | kStackHadTurn) || AIIsDisabled(stack)) continue;
    return false;
  }
  return true;
}

double type_AI_spellcaster::Chance(int spell, const combatStack& stack) const {
  return battle.GetSpellEffectChance(spell, side, stack, false, true, creatureCaster);
}

// --- Choosing ---

int AIWeighBySpellPoints(int value, int spellPoints, int cost) {
  // Keeps a free spell from dividing by zero below. It is then weighed as if it cost one point.
  cost = std::max(cost, 1);
  // A value of 100 at cost 10 with 70 points gives 250. With 69 points it falls to the root of six
  // casts, 244.
  if (int64_t{spellPoints} >= int64_t{kPlentyOfCasts} * cost) return clamp64(int64_t{value} * 5 / 2);
  // Whole casts only: 45 points at cost 10 make 4 casts, so a value of 100 becomes 200. With fewer
  // points than the cost the result is 0.
  const int casts = std::max(spellPoints, 0) / cost;
  return TruncToInt(std::sqrt(static_cast<double>(casts)) * value);
}

// Each spell the hero can cast and pay for is valued by ValueSpell, weighed by the spell points
// and shaken by chance, and the highest is kept. The winner's cast-now flag then decides whether
// anything is stored.
bool type_AI_spellcaster::ChooseSpell(bool givingUp) {
  if (!ownHero) return false;
  const int power = battle.spellPower[side];
  const int duration = power + ownHero->GetArtifactSpellDurationBonus();
  // The artifact on either hero caps this side's spells at level 2.
  const bool capped = wearsArtifact(ownHero, kArtifactNoHighSpells) || wearsArtifact(enemyHero, kArtifactNoHighSpells);
  // With the enemy already beaten, only the two raising spells are considered. This is dropped as
  // soon as an own stack stands to lose its top creature: with 10 hit points each, 6 damage on top
  // and 4 pending make 10, and all spells are open again.
  bool raiseOnly = enemyBeaten;
  for (const combatStack& stack : battle.stacks[side]) {
    if (!raiseOnly) break;
    if (!stack.IsInBattle()) continue;
    if (int64_t{stack.damageOnTop} + stack.pendingDamage >= stack.HitPointsPerCreature()) raiseOnly = false;
  }
  // Has to be set before the first spell is valued, since the damage and summoning values and the
  // cast-now rules read it. The opponent keeps its own context and is not changed.
  if (givingUp) context.killCount = true;
  const bool expert = battle.magicGround != 0;
  AISpellChoice best;
  int bestValue = 0;
  for (int spell = kFirstHeroSpell; spell <= kLastHeroSpell; ++spell) {
    const spellTraits& traits = traitsOf(spell);
    if (!ownHero->castable[spell] || !(traits.flags & kSpellBattle)) continue;
    if (givingUp && !(traits.flags & kSpellDamage)) continue;
    if (capped && traits.level > kLowSpellLevelCap) continue;
    const int cost = ownHero->GetSpellCost(spell, battle.armies[enemySide], expert);
    if (ownHero->spellPoints < cost) continue;
    if (raiseOnly && spell != kSpellResurrect && spell != kSpellAnimateDead) continue;
    AISpellChoice choice;
    choice.spell = spell;
    choice.schoolLevel = ownHero->GetSpellLevel(spell, expert);
    choice.power = power;
    choice.duration = duration;
    ValueSpell(choice);
    if (choice.value <= 0) continue;
    int value = AIWeighBySpellPoints(choice.value, ownHero->spellPoints, cost);
    // Varies the choice between spells of similar worth: a 200 can drop to 150 and lose to a 160.
    value = clamp64(int64_t{value} * RandomInRange(75, 100) / 100);
    // Of equal values the lower spell id stays, and a value weighed down to 0 cannot win.
    if (value > bestValue) {
      best = choice;
      bestValue = value;
    }
  }
  // When the best spell wants to wait, nothing is cast at all, even if a weaker one could go now.
  // When giving up there may be no later turn, so the flag is ignored.
  if (best.spell < 0 || (!best.castNow && !givingUp)) return false;
  battle.action.Set(kActionHeroSpell, best.spell, best.target, best.secondTarget);
  return true;
}

// --- Valuing ---

void type_AI_spellcaster::ValueSpell(AISpellChoice& choice) {
  // These defaults mean "not worth casting". The methods below may return early and rely on them.
  choice.target = -1;
  choice.secondTarget = -1;
  choice.value = 0;
  choice.castNow = 0;
  const int spell = choice.spell;
  if (spell == kSpellEarthquake) return ValueEarthquake(choice);
  if (spell >= kSpellChainLightning && spell <= kLastFieldDamage) return ValueDamageSpell(choice);
  if (spell == kSpellDispel) return ValueDispel(choice);
  if (spell == kSpellResurrect || spell == kSpellAnimateDead) return ValueRaising(choice);
  if (spell == kSpellSacrifice) return ValueSacrifice(choice);
  if (spell == kSpellTeleport) return ValueTeleport(choice);
  if (spell >= kFirstSummon && spell <= kLastSummon) return ValueSummoning(choice);
  const spellTraits& traits = traitsOf(spell);
  if (!(traits.flags & kSpellAnyOneTarget)) return;
  // Attitude 1 is tried on the own side, a negative one on the enemy side, and 0 on both.
  if (traits.attitude >= 0) {
    ValueOnSide(choice, side);
    if (traits.attitude == 1) return;
  }
  AISpellChoice enemy = choice;
  enemy.target = enemy.secondTarget = -1;
  enemy.value = 0;
  enemy.castNow = 0;
  ValueOnSide(enemy, enemySide);
  // For a single target with attitude 0 the better side wins, and on a tie the own stack stays.
  if (!IsSingleTargetSpell(spell, choice.schoolLevel) || traits.attitude < 0 || enemy.value > choice.value) {
    choice = enemy;
  }
}

void type_AI_spellcaster::ValueOnSide(AISpellChoice& choice, int targetSide) {
  if (IsSingleTargetSpell(choice.spell, choice.schoolLevel)) return ValueBestSingleTarget(choice, targetSide);
  // The whole-side form has no single stack whose turn it could wait for, so it is cast at once.
  // The sum may be negative, and ChooseSpell then drops the spell.
  int64_t sum = 0;
  for (const combatStack& stack : battle.stacks[std::clamp(targetSide, 0, 1)]) {
    if (AIIsOutOfAction(stack) || stack.HasSpell(choice.spell) || Chance(choice.spell, stack) <= 0) continue;
    sum += AISpellRuleValue(*this, stack, choice.spell, choice.schoolLevel, choice.power, choice.duration,
                            choice.weigh != 0);
  }
  choice.value = clamp64(sum);
  choice.target = -1;
  choice.castNow = 1;
}

// Finds the stack of the side with the highest rule value, then decides whether to cast now or
// leave it to a later own stack's turn, when the casting step values everything afresh.
void type_AI_spellcaster::ValueBestSingleTarget(AISpellChoice& choice, int targetSide) {
  targetSide = std::clamp(targetSide, 0, 1);
  const combatStack* best = nullptr;
  int bestValue = 0;
  for (const combatStack& stack : battle.stacks[targetSide]) {
    if (AIIsOutOfAction(stack) || Chance(choice.spell, stack) <= 0 || stack.HasSpell(choice.spell)) continue;
    int64_t value = AISpellRuleValue(*this, stack, choice.spell, choice.schoolLevel, choice.power, choice.duration,
                                     choice.weigh != 0);
    if (stack.HasSpell(kSpellBacklash) && stack.side != side && value > 0 && choice.spell != kSpellDispel) {
      // A backlashValue of 30 leaves 40 percent, so 200 becomes 80. From 50 on nothing positive is
      // left and the stack cannot be chosen.
      value = value * (100 - 2 * int64_t{stack.backlashValue}) / 100;
    }
    if (value > bestValue) {
      best = &stack;
      bestValue = clamp64(value);
    }
  }
  choice.value = bestValue;
  // Targets are handed on as hexes, not stack indices, as the pending action takes them.
  choice.target = best ? best->hex : -1;
  choice.castNow = 0;
  if (!best) return;
  const combatStack* active = battle.GetActiveStack();
  bool now = false;
  if (targetSide == side) {
    // A spell on an own stack waits for that stack's own turn, unless no other stack can act or
    // the spell's flag forbids waiting.
    now = best == active || NoOtherStackCanAct() || (traitsOf(choice.spell).flags & kSpellCastAtOnce);
  } else {
    now = context.killCount || NoOtherStackCanAct();
    // The active stack is about to walk up and strike this very target, so the spell should land
    // before the blow. A stack that shoots or takes no retaliation does not force it.
    if (!now && active && active->GetControllingSide() == side && active->aiTarget == best &&
        (active->aiReachableMask & bitOf(best->index)) && !active->CanShoot(nullptr) &&
        !active->TestFlags(kStackNoRetaliation)) {
      now = true;
    }
    // A target that threatens an own stack is hit now unless another own stack ranks above it,
    // which leaves a chance to cast before it acts. With the target at rank 5, an own stack at 7
    // means waiting, while own ranks of 3 and 4 mean casting now.
    if (!now && (threatMask & bitOf(best->index))) {
      bool earlier = false;
      for (const combatStack& own : battle.stacks[side]) {
        if (&own == active || !own.IsInBattle() || AIIsDisabled(own)) continue;
        if (own.aiRank > best->aiRank) earlier = true;
      }
      now = !earlier;
    }
  }
  // Overrides all the waiting rules above.
  if (choice.spell == kSpellTailwind) now = true;
  choice.castNow = now ? 1 : 0;
}

// --- Damage spells ---

int AINetDamageValue(const combatAIContext& context, int own, int enemy) {
  own = std::max(own, 0);
  // Refuses a loss that would cost the side everything it has, however much the enemy loses.
  if (enemy <= 0 || own >= enemy || own >= context.ownValue) return 0;
  // own / own value < enemy / enemy value, without dividing.
  if (int64_t{own} * context.enemyValue >= int64_t{enemy} * context.ownValue) return 0;
  return enemy - own;
}

// The raw damage is adjusted for the heroes and the stack, scaled by the chance to take hold, and
// only then cut to what the stack can lose, so that overkill adds no value.
int AISpellDamageValue(type_AI_spellcaster& caster, const combatStack& stack, int spell, int damage) {
  if (!stack.IsInBattle()) return 0;
  combatManager& battle = caster.battle;
  int d = battle.AdjustSpellDamage(damage, spell, caster.ownHero, caster.enemyHero, &stack, false);
  d = TruncToInt(d * caster.Chance(spell, stack));
  if (d <= 0) return 0;
  d = std::min(d, stack.GetTotalHitPoints(false));
  const combatAIContext& context = caster.context;
  int value = stack.GetValueOfDamage(context.attackBaseline, context.defenceBaseline, stack.CanShoot(nullptr), d,
                                     context.killCount);
  const int army = stack.GetArmyValue(context.attackBaseline, context.defenceBaseline);
  // On a stack that is out of action, damage short of destroying it pays only beyond half its
  // worth. With an army value of 1000, a value of 600 counts as 200 and 400 counts as -200, while
  // the full 1000 stays.
  if (AIIsOutOfAction(stack) && value < army) value = clamp64(2 * int64_t{value} - army);
  return value;
}

void type_AI_spellcaster::ValueDamageSpell(AISpellChoice& choice) {
  const int spell = choice.spell;
  // Power 5 with 10 per point and an effect of 20 makes 70 damage.
  const int damage = clamp64(int64_t{choice.power} * traitsOf(spell).power + effectAt(spell, choice.schoolLevel));
  auto tally = [&](const combatStack& stack, int d, int64_t& own, int64_t& enemy) {
    // Goes by who controls the stack now, not whose it was, so an own stack under enemy control
    // counts as an enemy loss.
    const int value = AISpellDamageValue(*this, stack, spell, d);
    (stack.GetControllingSide() == side ? own : enemy) += value;
  };
  if (spell >= kFirstFieldDamage) {
    int64_t own = 0;
    int64_t enemy = 0;
    for (const auto& sideStacks : battle.stacks) {
      for (const combatStack& stack : sideStacks) tally(stack, damage, own, enemy);
    }
    choice.value = AINetDamageValue(context, clamp64(own), clamp64(enemy));
    choice.castNow = 1;
    return;
  }
  int best = 0;
  int bestHex = -1;
  if (spell >= kFirstAreaSpell) {
    // Every hex outside the first and last column is tried as the centre, and the one with the
    // best net value is kept. The stacks caught come from the battle's own area lookup at this
    // school level.
    for (int hex = 1; hex < kBattleHexes; ++hex) {
      const int column = hex % kBattleColumns;
      if (column == 0 || column == kBattleColumnsLast) continue;
      int64_t own = 0;
      int64_t enemy = 0;
      for (combatStack* stack : battle.GetAreaSpellTargets(spell, hex, choice.schoolLevel)) {
        tally(*stack, damage, own, enemy);
      }
      const int net = AINetDamageValue(context, clamp64(own), clamp64(enemy));
      if (net > best) {
        best = net;
        bestHex = hex;
      }
    }
  } else {
    const int length = kChainTargets[std::clamp(choice.schoolLevel, 0, kSpellSchoolLevels - 1)];
    auto clearMarks = [&] { std::memset(battle.spellMarks, 0, sizeof battle.spellMarks); };
    // Plays the whole chain from each enemy stack that it can affect. The marks tell the battle's
    // search which stacks were struck, so they are cleared before each start, and once more at the
    // end because they belong to the battle and not to this trial.
    for (combatStack& first : battle.stacks[enemySide]) {
      if (!first.IsInBattle() || Chance(spell, first) <= 0) continue;
      clearMarks();
      int64_t own = 0;
      int64_t enemy = 0;
      const combatStack* current = &first;
      int d = damage;
      for (int k = 0; k < length && current; ++k) {
        tally(*current, d, own, enemy);
        if (current->index >= 0 && current->index < kCreatureStacksPerSide) {
          battle.spellMarks[current->side][current->index] = 1;
        }
        const int next = battle.FindChainLightningTarget(*current, false);
        current = IsValidHex(next) ? battle.hexes[next].GetStack() : nullptr;
        // Each jump halves the damage: 80 goes on as 40, 20 and 10.
        d /= 2;
      }
      const int net = AINetDamageValue(context, clamp64(own), clamp64(enemy));
      if (net > best) {
        best = net;
        bestHex = first.hex;
      }
    }
    clearMarks();
  }
  choice.value = best;
  choice.target = bestHex;
  choice.castNow = bestHex >= 0 ? 1 : 0;
}

// --- Dispel ---

void type_AI_spellcaster::ValueDispel(AISpellChoice& choice) {
  // Below level 2 only own stacks are considered. Level 2 takes the better of the two sides, and
  // level 3 adds both, so an own gain of 300 and an enemy side worth -100 give 200.
  const int level = choice.schoolLevel;
  ValueOnSide(choice, side);
  if (level < 2) return;
  AISpellChoice enemy = choice;
  enemy.target = enemy.secondTarget = -1;
  enemy.value = 0;
  enemy.castNow = 0;
  ValueOnSide(enemy, enemySide);
  if (level >= 3) {
    choice.value = clamp64(int64_t{choice.value} + enemy.value);
    choice.target = -1;
    choice.castNow = 1;
  } else if (enemy.value > choice.value) {
    choice = enemy;
  }
}

int type_AI_spellcaster::RemovalValue(const combatStack& stack, bool hostileOnly) {
  // A copy that knows no other stack, so that taking its spells off
  // changes nothing on the field.
  combatStack copy = stack;
  copy.boundStacks.clear();
  copy.binders.clear();
  copy.auraTargets.clear();
  copy.auraSources.clear();
  // Effects come off the copy one by one, and each is valued on the stack as it stands without
  // that effect and those removed before it.
  int64_t sum = 0;
  for (int spell = kFirstStackEffect; spell <= kLastStackEffect; ++spell) {
    if (!stack.HasSpell(spell)) continue;
    const spellTraits& traits = traitsOf(spell);
    if (hostileOnly ? traits.attitude != -1 : spell == kSpellPoison) continue;
    // Level and remaining duration are read from the untouched stack before the copy loses the
    // effect. The remaining duration then serves as both power and duration of the rule.
    const int level = stack.spellLevel[spell];
    const int left = stack.spellDuration[spell];
    if (spell == kSpellHypnotize) {
      // Its ending links the stack's auras anew, which a copy must not do.
      copy.spellDuration[spell] = 0;
      copy.activeSpells.erase(std::remove(copy.activeSpells.begin(), copy.activeSpells.end(), spell),
                              copy.activeSpells.end());
      // The count has to follow the list that was just shortened.
      --copy.activeSpellCount;
    } else {
      copy.RemoveSpell(spell);
    }
    const bool onEnemy = stack.side != side;
    // An effect that serves this side is a loss, one that serves the enemy is a gain valued
    // through the opponent's eyes. An own stack with a blessing worth 200 and a curse worth 500 to
    // the enemy gives 300. Attitude 0 is treated like a helpful effect.
    const bool servesOwnSide = traits.attitude == -1 ? onEnemy : !onEnemy;
    if (servesOwnSide) {
      sum -= AISpellRuleValue(*this, copy, spell, level, left, left, false);
    } else if (opponent) {
      sum += AISpellRuleValue(*opponent, copy, spell, level, left, left, false);
    }
  }
  return clamp64(sum);
}

// --- Raising and sacrifice ---

bool type_AI_spellcaster::IsRaisableTarget(int spell, combatStack& stack) {
  // The battle's search names one stack for a hex. The stack qualifies only if it is that one, not
  // merely because it lies there.
  auto raisableAt = [&](int hex) {
    return spell == kSpellAnimateDead ? battle.FindRaisableUndeadStack(side, hex)
                                      : battle.FindRaisableStack(side, hex, creatureCaster);
  };
  if (raisableAt(stack.hex) == &stack) return true;
  return stack.TestFlags(kStackTwoHex) && IsValidHex(stack.GetSecondHex()) &&
         raisableAt(stack.GetSecondHex()) == &stack;
}

int64_t type_AI_spellcaster::DoubleWhenEnding(int64_t value) const {
  if (context.enemyFighting < context.ownFighting && context.rounds <= 1) return value * 2;
  return value;
}

bool type_AI_spellcaster::CastNowOnRaised(const combatStack& target) const {
  return &target == battle.GetActiveStack() || enemyBeaten || NoOtherStackCanAct();
}

void type_AI_spellcaster::ValueRaising(AISpellChoice& choice) {
  const int spell = choice.spell;
  const int64_t amount = int64_t{choice.power} * traitsOf(spell).power + effectAt(spell, choice.schoolLevel);
  int64_t best = 0;
  for (combatStack& stack : battle.stacks[side]) {
    if (stack.creatureType < 0 || Chance(spell, stack) <= 0 || !IsRaisableTarget(spell, stack)) continue;
    // A creature without hit points is worth nothing to raise.
    if (stack.creature.hitPoints <= 0) continue;
    // Whole creatures only: an amount of 170 raises 3 creatures of 50 hit points.
    const int64_t raised = amount / stack.creature.hitPoints;
    const int64_t lost = int64_t{stack.initialCount} - stack.count;
    // Avoids wasting the spell on small losses. From 20 creatures with 10 raisable, 8 lost is too
    // few. With 30 raisable, 15 lost is enough, being three quarters, and n becomes 15.
    if (!(lost >= raised || lost >= int64_t{stack.initialCount} * 3 / 4 || enemyBeaten)) continue;
    const int64_t n = std::min(lost, raised);
    if (n < 1) continue;
    // Once the enemy is beaten, a low-level resurrection is passed over, which leaves the higher
    // levels and kSpellAnimateDead.
    if (spell == kSpellResurrect && choice.schoolLevel <= 1 && enemyBeaten) continue;
    const double fight = stack.GetFightValue(context.attackBaseline, context.defenceBaseline,
                                             stack.CanShoot(nullptr), nullptr);
    const int64_t value = DoubleWhenEnding(TruncToInt(fight * static_cast<double>(n)));
    if (value > best) {
      best = value;
      choice.target = stack.hex;
      choice.castNow = CastNowOnRaised(stack) ? 1 : 0;
    }
  }
  choice.value = clamp64(best);
}

// Tries every pair of a raisable own stack and another own stack to give up. The gain is the fight
// value of the creatures raised less the whole army value of the victim.
void type_AI_spellcaster::ValueSacrifice(AISpellChoice& choice) {
  const int spell = choice.spell;
  const int level = effectAt(spell, choice.schoolLevel);
  int64_t best = 0;
  for (combatStack& target : battle.stacks[side]) {
    if (target.creatureType < 0 || Chance(spell, target) <= 0) continue;
    if (!IsRaisableTarget(kSpellResurrect, target) || target.creature.hitPoints <= 0) continue;
    const int64_t lost = int64_t{target.initialCount} - target.count;
    for (const combatStack& victim : battle.stacks[side]) {
      if (&victim == &target || !victim.IsInBattle()) continue;
      if (!battle.CanSpellAffectStack(spell, side, victim, false, creatureCaster)) continue;
      // The victim's hit points and the caster's power both count per victim: (20 + 10 + 20) * 5
      // victims is 250, which raises 10 creatures of 25 hit points.
      const int64_t raised = (int64_t{level} + choice.power + victim.creature.hitPoints) * victim.count /
                             target.creature.hitPoints;
      if (!(lost >= raised || lost >= int64_t{target.initialCount} * 3 / 4 || enemyBeaten)) continue;
      const int64_t n = std::min(lost, raised);
      if (n <= 0) continue;
      const double fight = target.GetFightValue(context.attackBaseline, context.defenceBaseline,
                                                target.CanShoot(nullptr), nullptr);
      int64_t value = TruncToInt(fight * static_cast<double>(n)) -
                      int64_t{victim.GetArmyValue(context.attackBaseline, context.defenceBaseline)};
      if (value <= 0) continue;
      value = DoubleWhenEnding(value);
      if (value > best) {
        best = value;
        choice.target = target.hex;
        choice.secondTarget = victim.hex;
        choice.castNow = CastNowOnRaised(target) ? 1 : 0;
      }
    }
  }
  choice.value = clamp64(best);
}

// --- The earthquake, teleport and summoning ---

void type_AI_spellcaster::ValueEarthquake(AISpellChoice& choice) {
  // Worth something only to side 0 against a fort, with wall points left to shake and an enemy
  // behind the walls.
  if (side != 0 || battle.fortLevel <= 0 || enemyBeaten) return;
  int64_t total = 0;
  int weakest = INT_MAX;
  for (const int piece : kQuakePieces) {
    const int points = std::max(0, battle.wallHitPoints[piece]);
    total += points;
    weakest = std::min(weakest, points);
  }
  // Also protects the division by total further down.
  if (total == 0) return;
  bool anyInside = false;
  for (const combatStack& enemy : battle.stacks[enemySide]) {
    if (enemy.IsInBattle() && IsHexInsideWalls(enemy.hex)) anyInside = true;
  }
  if (!anyInside) return;
  const int64_t shaken = std::min<int64_t>(total, effectAt(kSpellEarthquake, choice.schoolLevel));
  int64_t value = 0;
  for (const combatStack& stack : battle.stacks[side]) {
    if (AIIsOutOfAction(stack)) continue;
    const int64_t army = stack.GetArmyValue(context.attackBaseline, context.defenceBaseline);
    if (stack.aiTarget) {
      if (stack.CanShoot(nullptr) && battle.HasWallPenalty(side, stack.hex, stack.aiTarget->hex)) {
        // A shooter hampered by the wall gains a third of its army value, scaled by the share of
        // wall points shaken: 900 * 2 / (6 * 3) is 100.
        value += army * shaken / (total * 3);
      }
    } else if (weakest > 0) {
      // A stack without a target adds its full value, but only while every listed piece still
      // stands, as one piece at 0 makes weakest 0.
      value += army;
    }
  }
  choice.value = clamp64(value);
  choice.castNow = 1;
}

void type_AI_spellcaster::ValueTeleport(AISpellChoice& choice) {
  // The trial turns write into the battle's pending action, so it is put back before returning.
  const combatAction saved = battle.action;
  const combatStack* active = battle.GetActiveStack();
  bool tested = false;
  int64_t best = 0;
  for (combatStack& stack : battle.stacks[side]) {
    if (!stack.IsInBattle() || stack.TestFlags(kStackHadTurn | kStackWarMachine) || stack.CanShoot(nullptr)) continue;
    if (Chance(kSpellTeleport, stack) <= 0) continue;
    tested = true;
    const int normal = AIMeleeTurn(battle, stack, false, true, side);
    // Must come after the normal trial, because the landing hex is read from the action this one
    // leaves behind. Trials worth 300 and 450 make a gain of 150.
    const int teleported = AIMeleeTurn(battle, stack, true, true, side);
    const combatAction& decided = battle.action;
    if (decided.kind != kActionMoveAndMelee || !IsValidHex(decided.a) || decided.a == stack.hex) continue;
    const int64_t gain = int64_t{teleported} - normal;
    if (gain > best) {
      best = gain;
      choice.target = stack.hex;
      choice.secondTarget = decided.a;
      choice.castNow = (&stack == active || AIIsDisabled(stack) || NoOtherStackCanAct()) ? 1 : 0;
    }
  }
  battle.action = saved;
  choice.value = clamp64(best);
  if (tested) {
    // The trial decisions wrote over the stacks' targets.
    AIComputeTargets(battle, 0, nullptr, false, context);
    AIComputeTargets(battle, 1, nullptr, false, context);
  }
}

void type_AI_spellcaster::ValueSummoning(AISpellChoice& choice) {
  if (enemyBeaten || !battle.CanCastSummon(choice.spell, side)) return;
  int64_t each = kKillCountCreatureValue;
  if (!context.killCount) {
    const creatureTraits* summoned = GetCreatureTraits(GetSummonedCreature(choice.spell));
    each = summoned ? summoned->aiValue : 0;
  }
  // An effect of 2 at power 10 with creatures worth 300 gives 6000, or 20000 when kills are
  // counted. A creature missing from the table is worth 0, so the spell is not chosen.
  choice.value = clamp64(int64_t{effectAt(choice.spell, choice.schoolLevel)} * choice.power * each);
  choice.castNow = 1;
}

// --- The casting step ---

bool AICastSpell(combatManager& battle) {
  // Cleared first, so that a refusal below cannot leave an older action for the caller to carry
  // out.
  battle.action.Clear();
  const int side = battle.controllingSide;
  if (side != 0 && side != 1) return false;
  if (battle.heroCastThisRound[side] || battle.placementPhase) return false;
  const combatStack* active = battle.GetActiveStack();
  if (!active || active->TestFlags(kStackWarMachine)) return false;
  if (battle.isHuman[side] && !battle.IsBattleHidden()) {
    // A human's side casts only while this machine plays it automatically
    // and the player lets automatic combat cast.
    const bool automatic = battle.thisMachineActs && (battle.autoCombat || gTurn.soloPlay);
    if (!automatic || !gPreferences.autoCombatSpells) return false;
  }
  if (!battle.heroes[side] || !battle.CanCastSpells(side, true)) return false;
  // Built only after the cheap refusals, since the constructor simulates a round and rewrites the
  // stacks' targets.
  type_AI_spellcaster caster(battle, side, false);
  const bool givingUp = battle.AIConsiderRetreat();
  if (caster.ChooseSpell(givingUp)) return true;
  battle.action.Clear();
  return false;
}
