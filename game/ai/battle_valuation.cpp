// The battle simulation of the computer player and what it is used for:
// building the sides, the exchanges, the look-ahead of advancing, the
// spell phase, the final resolution, applying an adventure battle and the
// fight value of an army.
#include "game/ai/battle_valuation.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_player.h"
#include "game/ai/ai_shell.h"
#include "game/ai/ai_towns.h"
#include "game/ai/value_arithmetic.h"
#include "game/adventure/objects/hero_encounters.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/state/object_kinds.h"
#include "game/state/random_objects.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace {

// Estimates battles without playing them, by trading army value between two sides instead of
// moving creatures. A side is constructed from a hero and an army, its stacks are built with a
// strength factor, and then up to three rounds of spells and exchanges run before a final
// settlement decides the winner. The same simulation serves callers that change the real heroes
// and armies and one that scores a possible fight on copies. Until results are written back,
// damage and spell costs live in the sides alone. Scores of fights against armies without hero or
// town can be remembered by a key made of the state they depend on.
constexpr int kCreatureSpellFeeder = 43;
constexpr int kCreatureHalfRangedAgainstWalls = 35;
constexpr uint32_t kFlagStrongShooter = 0x1000;
constexpr uint32_t kFlagDoubleShot = 0x8000;
constexpr int kEscapeChance = 60;

// A primary skill counted 99 above 99 and 0 below 1.
int heldSkill(int value) { return value > 99 ? 99 : value < 1 ? 0 : value; }

const spellTraits& spellOf(int spell) { return gSpellTraits[static_cast<size_t>(spell)]; }

// Accepts a null hero, so a side without a leader needs no test of its own.
bool wears(const hero* h, int artifact) { return h && h->IsWearingArtifact(artifact); }

}  // namespace

// --- Stacks ---

int AIBattleStack::TakeDamage(int d) {
  if (unitValue <= 0 || d > stackValue) {
    const int old = stackValue;
    stackValue = 0;
    count = 0;
    return old;
  }
  stackValue -= d;
  // The count is rounded up, since a wounded creature still stands: a stack worth 1000 in units of
  // 100 that takes 250 keeps 750 and counts 8.
  count = static_cast<int>((int64_t{stackValue} + unitValue - 1) / unitValue);
  return d;
}

// Raises or lowers a stack's worth without changing its count or hit points. A stack of 1000 with
// units of 100, changed by 200, becomes 1200 with units of 120.
void AIBattleStack::ChangeValue(int value) {
  if (stackValue <= 0) return;
  const int oldValue = stackValue;
  // The hit points are worked out before the value changes and divided back in afterwards, so
  // later spell damage takes a share that matches the new value.
  const double hitPoints = valuePerHitPoint > 0 ? oldValue / valuePerHitPoint : 0;
  unitValue = clampInt(int64_t{unitValue} + int64_t{value} * unitValue / oldValue);
  stackValue = std::max(0, clampInt(int64_t{stackValue} + value));
  valuePerHitPoint = hitPoints > 0 ? stackValue / hitPoints : 0;
}

// Turns spell damage in hit points into army value. Resistance, the creature's own rules and the
// caster's bonuses are applied in turn, and the result is capped at what the stack is still worth.
int AIBattleStack::SpellDamageValue(int spell, const hero* caster, const hero* targetHero, int damage) const {
  if (!Alive()) return 0;
  int v = truncInt(GetCreatureSpellFactor(spell, type, caster, targetHero) * static_cast<double>(damage));
  if (v <= 0) return 0;
  v = AdjustSpellDamageForCreature(v, spell, type);
  if (v <= 0) return 0;
  if (caster) v = caster->GetSpellDamage(spell, v, -1);
  if (v <= 0) return 0;
  return std::min(stackValue, truncInt(v * valuePerHitPoint));
}

// The table value acts as a percentage reached at five rounds, and longer durations add nothing.
// With factor 1, bonus 20 and a stack of 1000, five rounds give 200 and two rounds give 80.
int AIBattleStack::BuffValue(int spell, int schoolLevel, int duration, const hero* caster,
                             const hero* targetHero) const {
  if (!Alive()) return 0;
  const double factor = GetCreatureSpellFactor(spell, type, caster, targetHero);
  const double bonus = spellOf(spell).aiValue[std::clamp(schoolLevel, 0, 3)];
  return truncInt(factor * bonus * stackValue * std::min(duration, 5) / 500.0);
}

// --- Building a side ---

int AIBattleGround(const mapCell* cell) { return cell ? cell->GetSpecialGroundKind() : 0; }

// Settles what holds for the whole battle: who may cast, the tactics lead and the walls. Hero,
// enemy and town may each be null; the town is passed for the side that storms it. BuildStacks has
// to follow, because it uses the lead and the wall delay set here.
AIBattleSide::AIBattleSide(hero* h, armyGroup* sideArmy, hero* enemy, const town* attackedTown, int specialGround)
    : leader(h), army(sideArmy), enemyHero(enemy) {
  expertCasting = specialGround == kObjectExpertGround;
  spellPoints = h ? h->spellPoints : 0;
  // The no-magic artifact on either hero stops this side, as do cursed ground and a garrison.
  canCast = h && h->IsWearingArtifact(kSpellBookArtifact) && !wears(h, kArtifactNoMagic) &&
            !wears(enemy, kArtifactNoMagic) && specialGround != kObjectCursedGround && specialGround != kObjectGarrison;
  if (h) {
    const int own = h->skillLevel[kSecondarySkillTactics];
    const int other = enemy ? enemy->skillLevel[kSecondarySkillTactics] : 0;
    // Only the side with more tactics gets a lead; the other is held at 0 instead of going
    // negative.
    approachAdvantage = std::max(0, own - other);
  }
  if (attackedTown) {
    // The buildings are tested from weakest to strongest delay, so the last one built decides.
    for (const auto& [building, delay] : {std::pair{7, 4}, std::pair{8, 5}, std::pair{9, 6}}) {
      if (attackedTown->IsBuilt(building)) {
        wallsDelay = static_cast<int16_t>(delay);
        attacksWalls = true;
      }
    }
    // A hero who can cast this spell is treated as if there were no walls, so neither the delay
    // nor the halved shooting applies.
    if (h && h->castable[kSpellEarthquake]) {
      wallsDelay = 0;
      attacksWalls = false;
    }
    if (wallsDelay > 0) {
      wallsDelay = static_cast<int16_t>(wallsDelay - (h ? h->skillLevel[kSecondarySkillBallistics] : 0));
      // After ballistics is taken off, the delay is kept within 2 to 4 rounds. Delay 6 with
      // ballistics 1 gives 5 and is cut to 4; delay 4 with ballistics 3 gives 1 and is raised to
      // 2.
      if (wallsDelay <= 1) wallsDelay = 2;
      wallsDelay = std::min<int16_t>(wallsDelay, 4);
    }
  }
}

// Turns each army slot into a stack worth count times unit value, where the unit value carries the
// given strength and the hero's skills. It can be called again, as the old stacks and total are
// cleared first. Without an army the side stays empty.
void AIBattleSide::BuildStacks(double strength) {
  if (leader) {
    int attack = heldSkill(leader->primarySkills[0]);
    int defence = heldSkill(leader->primarySkills[1]);
    if (enemyHero) {
      // Each skill counts only as far as it exceeds the enemy hero's opposite skill. Attack 10
      // against defence 4 leaves 6, which multiplies the strength by the root of 1.3, about 1.14.
      attack = std::max(0, attack - heldSkill(enemyHero->primarySkills[1]));
      defence = std::max(0, defence - heldSkill(enemyHero->primarySkills[0]));
    }
    strength *= std::sqrt(1 + 0.05 * attack) * std::sqrt(1 + 0.05 * defence);
  }
  const double shooterFactor = leader ? leader->GetArcheryFactor() / 5.0 : 0.2;
  stacks.clear();
  total = 0;
  if (!army) return;
  for (int slot = 0; slot < 7; ++slot) {
    const creatureTraits* traits = GetCreatureTraits(army->type[slot]);
    if (!traits) continue;
    AIBattleStack s;
    s.slot = slot;
    s.type = army->type[slot];
    s.count = s.initialCount = std::max(0, army->count[slot]);
    const int hitPoints = traits->hitPoints + (leader ? leader->GetArtifactHitPointBonus() : 0);
    s.speed = traits->speed + (leader ? leader->GetArtifactSpeedBonus() : 0);
    // Extra hit points raise the worth by the root of their ratio: from 25 to 36 hit points gives
    // a factor of 1.2.
    const double grow = traits->hitPoints > 0 ? std::sqrt(static_cast<double>(hitPoints) / traits->hitPoints) : 1.0;
    s.unitValue = truncInt(grow * traits->fightValue * strength);
    s.stackValue = clampInt(int64_t{s.count} * s.unitValue);
    total = clampInt(int64_t{total} + s.stackValue);
    // Ordinary shooters are weak in melee and count 0.7 in the final settlement. Those with the
    // strong flag keep more of both.
    if (traits->flags & kCreatureShoots) {
      const bool strong = (traits->flags & kFlagStrongShooter) != 0;
      s.meleeFactor = strong ? 0.2 : 0.1;
      s.enduranceFactor = strong ? 1.0 : 0.7;
      s.rangedFactor = shooterFactor;
    }
    if (traits->flags & kFlagDoubleShot) s.rangedFactor *= 2;
    // Shooting at a walled town is worth half, except for the one creature type exempted here.
    // This comes after the double shot, so both factors combine.
    if (attacksWalls && s.type != kCreatureHalfRangedAgainstWalls) s.rangedFactor /= 2;
    s.valuePerHitPoint = hitPoints > 0 ? static_cast<double>(s.unitValue) / hitPoints : 0;
    // Needs the speed set above and the side's tactics lead and wall delay.
    s.turnsToReach = TurnsToReach(s);
    stacks.push_back(s);
  }
  // Cheapest units first, with equal ones left in slot order. Loops that run from the back
  // therefore meet the most valuable units first, and the army slot is kept in the stack because
  // the index no longer matches it.
  std::stable_sort(stacks.begin(), stacks.end(),
                   [](const AIBattleStack& a, const AIBattleStack& b) { return a.unitValue < b.unitValue; });
}

// The first round in which the stack can strike. Shooters get 0, others 1 to 4 or the wall delay
// if that is longer, which flyers ignore.
int AIBattleSide::TurnsToReach(const AIBattleStack& stack) const {
  const creatureTraits* traits = GetCreatureTraits(stack.type);
  const uint32_t flags = traits ? traits->flags : 0;
  if (flags & kCreatureShoots) return 0;
  // The distance is 14, shortened by 2 for each level of tactics lead. Speed 5 without a lead
  // gives 19 / 5 = 3; speed 7 with a lead of 1 gives 19 / 7 = 2.
  int turns = stack.speed > 0 ? std::min(4, (14 - 2 * approachAdvantage + stack.speed) / stack.speed) : 4;
  if (wallsDelay > turns && !(flags & kCreatureFlies)) turns = wallsDelay;
  return turns;
}

// --- Damage ---

int AIBattleSide::DamageOutput(int round, bool allStacks) const {
  int sum = 0;
  for (const AIBattleStack& s : stacks) {
    if (s.turnsToReach > round) continue;
    const double factor = allStacks || s.turnsToReach != 0 ? s.meleeFactor : s.rangedFactor;
    sum = truncInt(sum + static_cast<double>(s.count) * s.unitValue * factor);
  }
  return sum;
}

void AIBattleSide::Wipe() {
  total = 0;
  for (AIBattleStack& s : stacks) s.count = s.stackValue = 0;
}

// Stacks that have advanced by this round take the damage first, and what they cannot absorb falls
// on the whole side. With round 0 the first range, 1 to 0, is empty, so the damage is spread over
// everyone at once.
void AIBattleSide::TakeDamage(int value, int round) {
  total = clampInt(int64_t{total} - value);
  if (total > 0) {
    const int rest = DistributeDamage(value, 1, round);
    DistributeDamage(rest, 0, 4);
  } else {
    Wipe();
  }
}

// Spreads damage over the stacks in a range of arrival rounds by their share of the value, and
// returns what is left over.
int AIBattleSide::DistributeDamage(int value, int lowTurns, int highTurns) {
  int64_t e = 0;
  for (const AIBattleStack& s : stacks) {
    if (s.turnsToReach >= lowTurns && s.turnsToReach <= highTurns) e += s.stackValue;
  }
  for (AIBattleStack& s : stacks) {
    if (value <= 0 || e <= 0) break;
    if (s.turnsToReach < lowTurns || s.turnsToReach > highTurns || s.stackValue <= 0) continue;
    const int before = s.stackValue;
    // The share is taken of what remains, so the last stack gets the rounding remainder. For 200
    // damage on stacks of 300 and 100, the first takes 200 * 300 / 400 = 150 and the second the
    // other 50.
    value -= s.TakeDamage(static_cast<int>(int64_t{value} * before / e));
    e -= before;
  }
  return value;
}

// The value left for the final settlement, where stacks with a lower endurance factor, such as
// ordinary shooters, count for less than in the total.
int AIBattleSide::FinalStrength() const {
  int sum = 0;
  for (const AIBattleStack& s : stacks) sum = truncInt(sum + s.stackValue * s.enduranceFactor);
  return sum;
}

int AIBattleSide::FastestSpeed() const {
  int fastest = 0;
  for (const AIBattleStack& s : stacks) {
    if (s.Alive()) fastest = std::max(fastest, s.speed);
  }
  return fastest;
}

// Carries the simulated counts into the army the side was built from. A beaten side loses its
// whole army, and its hero only if the caller asks for it and the hero has an owner.
void AIBattleSide::WriteBack(bool removeHero) {
  if (!army) return;
  if (Alive()) {
    for (const AIBattleStack& s : stacks) {
      if (s.count > 0) army->count[s.slot] = s.count;
      else army->ClearSlot(s.slot);
    }
    return;
  }
  army->Clear();
  if (!removeHero || !leader || leader->owner < 0) return;
  if (gAdvManager) {
    // The hero's place is looked up before the removal, because a hero garrisoned in a town is
    // removed with a different argument.
    const int townIndex = AITownUnder(*leader);
    const bool garrison = townIndex >= 0 && gGame->towns[static_cast<size_t>(townIndex)].garrisonHero == leader->id;
    RemoveDefeatedHero(*gAdvManager, leader, garrison ? -1 : 0);
  } else {
    leader->RemoveFromPlayer(true, false);
  }
}

// --- Exchanges ---

void AIExchangeRangedFire(AIBattleSide& a, AIBattleSide& b) {
  const int fromA = a.DamageOutput(0, false);
  const int fromB = b.DamageOutput(0, false);
  a.TakeDamage(fromB, 0);
  b.TakeDamage(fromA, 0);
}

void AIExchangeAdvance(AIBattleSide& a, int round, AIBattleSide& b) {
  const int fromA = a.DamageOutput(round, false);
  // The defender answers with its whole side, and the blow falls first on the stacks that have
  // come forward by this round. The advancing side's own output was taken beforehand, so its
  // losses do not weaken it.
  a.TakeDamage(b.DamageOutput(4, true), round);
  b.TakeDamage(fromA, 0);
}

// Everyone on both sides fights hand to hand, shooters included, at their melee factor.
void AIExchangeMelee(AIBattleSide& a, AIBattleSide& b) {
  const int fromA = a.DamageOutput(4, true);
  const int fromB = b.DamageOutput(4, true);
  a.TakeDamage(fromB, 0);
  b.TakeDamage(fromA, 0);
}

// Decides whether this is the best round to close in by playing out the rest of the battle on
// copies, once for each round in which the advance could start.
bool AIShouldAdvanceNow(const AIBattleSide& a, const AIBattleSide& b, int round) {
  const bool canAdvance = std::any_of(a.stacks.begin(), a.stacks.end(), [&](const AIBattleStack& s) {
    return s.Alive() && s.turnsToReach != 0 && s.turnsToReach <= round;
  });
  // With no living walker able to arrive by now, there is nothing to compare and the costly trials
  // are skipped.
  if (!canAdvance) return false;
  int bestK = 4;
  int64_t bestScore = 0;
  // A start at 4 means holding back to the end. Called in round 2, the plans are 4, 3 and 2: shoot
  // until the start, then advance through round 3.
  for (int k = 4; k >= round; --k) {
    // Copies keep the trials from touching the real sides. They share the hero and army pointers,
    // which is harmless because the spell phase and the exchanges change only the sides' own
    // fields.
    AIBattleSide ca = a, cb = b;
    for (int r = round; r < k && ca.Alive() && cb.Alive(); ++r) {
      AISimulateSpellPhase(ca, cb, r);
      AIExchangeRangedFire(ca, cb);
    }
    for (int r = k; r <= 3 && ca.Alive() && cb.Alive(); ++r) {
      AISimulateSpellPhase(ca, cb, r);
      AIExchangeAdvance(ca, r, cb);
    }
    AIResolveBattleEnd(ca, cb);
    const int64_t score = ca.Alive() ? int64_t{ca.total} : -int64_t{cb.total};
    // The first plan sets the mark even when its score is negative. Later ones have to be strictly
    // better, so equal results favour waiting.
    if (k == 4 || score > bestScore) {
      bestK = k;
      bestScore = score;
    }
  }
  return bestK == round;
}

void AISimulateSpellPhase(AIBattleSide& a, AIBattleSide& b, int round) {
  // The side with the faster living stack casts first and the other casts into the changed
  // situation. On equal speed the first argument goes first.
  if (b.FastestSpeed() > a.FastestSpeed()) {
    b.CastBestSpell(a, round);
    a.CastBestSpell(b, round);
  } else {
    a.CastBestSpell(b, round);
    b.CastBestSpell(a, round);
  }
}

// Ends a battle that three rounds have not decided: the weaker side is wiped out and the stronger
// pays for it. Nothing happens if either side has no strength left.
void AIResolveBattleEnd(AIBattleSide& a, AIBattleSide& b) {
  const float sa = static_cast<float>(a.FinalStrength());
  const float sb = static_cast<float>(b.FinalStrength());
  if (sa == 0 || sb == 0) return;
  if (sa > sb) {
    b.TakeDamage(b.total, 0);
    // The closer the fight, the dearer the win. Strengths of 1000 and 500 give a ratio of 0.55 and
    // cost the winner about 275; equal strengths cost the second side 105 percent of that
    // strength, so both can fall.
    const float ratio = sb / sa + 0.05f;
    a.TakeDamage(static_cast<int>(sb * ratio), 0);
  } else {
    a.TakeDamage(a.total, 0);
    const float ratio = sa / sb + 0.05f;
    b.TakeDamage(static_cast<int>(sa * ratio), 0);
  }
}

void AISimulateBattle(AIBattleSide& a, AIBattleSide& b) {
  for (int round = 1; round <= 3 && a.Alive() && b.Alive(); ++round) {
    // Both decisions are made on the same state, before any spell of the round is cast, so neither
    // side reacts to the other's choice.
    const bool advanceA = AIShouldAdvanceNow(a, b, round);
    const bool advanceB = AIShouldAdvanceNow(b, a, round);
    AISimulateSpellPhase(a, b, round);
    if (advanceA && advanceB) AIExchangeMelee(a, b);
    else if (advanceA) AIExchangeAdvance(a, round, b);
    else if (advanceB) AIExchangeMelee(b, a);
    else AIExchangeRangedFire(a, b);
  }
  AIResolveBattleEnd(a, b);
}

// --- Spells ---

namespace {

// The fixed part depends on the school level and the rest grows with the caster's power: 10 plus
// 10 per point at power 5 makes 60.
int spellDamage(const spellTraits& traits, const AISpellChoice& choice) {
  return traits.effect[std::clamp(choice.schoolLevel, 0, 3)] + traits.power * choice.power;
}

// How many more stacks beside the target a spell reaches: those whose army
// slot is next to the target's.
int neighbourCount(int spell) {
  switch (spell) {
    case 22: return 2;
    case 20: case 21: case 23: return 1;
    default: return 0;
  }
}

struct spellHit {
  int index;
  int damage;
};

}  // namespace

// Searches from the last stack struck towards lower indexes first, then towards higher ones, and
// passes over stacks already hit or not harmed by the spell. -1 ends the chain.
int AIBattleSide::NextChainTarget(int from, const std::vector<bool>& hit, int spell, const hero* caster,
                                  int damage) const {
  if (damage <= 0) return -1;
  const int n = static_cast<int>(stacks.size());
  auto takes = [&](int i) {
    return !hit[static_cast<size_t>(i)] && stacks[static_cast<size_t>(i)].SpellDamageValue(spell, caster, enemyHero, damage) > 0;
  };
  for (int i = from - 1; i >= 0; --i) {
    if (takes(i)) return i;
  }
  for (int i = from + 1; i < n; ++i) {
    if (takes(i)) return i;
  }
  return -1;
}

// Gives the army value a damage spell would destroy and, with apply set, also takes it from the
// enemy. Valuing and casting share this code, so on an unchanged state the cast strikes the
// targets that were valued.
int AIBattleSide::ValueDamageSpell(AIBattleSide& enemy, const AISpellChoice& choice, bool apply) {
  const int spell = choice.spell;
  int damage = spellDamage(spellOf(spell), choice);
  std::vector<spellHit> hits;
  int target = -1;
  int best = 0;
  for (int i = static_cast<int>(enemy.stacks.size()) - 1; i >= 0; --i) {
    const int v = enemy.stacks[static_cast<size_t>(i)].SpellDamageValue(spell, leader, enemy.leader, damage);
    // Running from the back with a strict comparison gives ties to the later stack, which had the
    // higher unit value when the side was built.
    if (v > best) {
      best = v;
      target = i;
    }
  }
  if (target < 0) return 0;
  hits.push_back({target, best});
  if (spell == kSpellChainLightning) {
    std::vector<bool> hit(enemy.stacks.size(), false);
    hit[static_cast<size_t>(target)] = true;
    int last = target;
    for (int jump = 0; jump < 3; ++jump) {
      // Damage halves before each of at most three jumps, so 200 goes on as 100, 50 and 25.
      damage /= 2;
      const int next = enemy.NextChainTarget(last, hit, spell, leader, damage);
      if (next < 0) break;
      hit[static_cast<size_t>(next)] = true;
      hits.push_back({next, enemy.stacks[static_cast<size_t>(next)].SpellDamageValue(spell, leader, enemy.leader, damage)});
      last = next;
    }
  } else if (int more = neighbourCount(spell); more > 0) {
    const int slot = enemy.stacks[static_cast<size_t>(target)].slot;
    for (int i = 0; i < static_cast<int>(enemy.stacks.size()) && more > 0; ++i) {
      const AIBattleStack& s = enemy.stacks[static_cast<size_t>(i)];
      // Neighbours are found by army slot, since sorting by unit value has broken up the slot
      // order in the list.
      if (std::abs(s.slot - slot) != 1) continue;
      const int v = s.SpellDamageValue(spell, leader, enemy.leader, damage);
      if (v <= 0) continue;
      hits.push_back({i, v});
      --more;
    }
  }
  int64_t value = 0;
  for (const spellHit& h : hits) {
    value += h.damage;
    if (apply) {
      // The total follows the damage really taken and is kept in step with the stacks here,
      // because the stack does not know its side.
      const int taken = enemy.stacks[static_cast<size_t>(h.index)].TakeDamage(h.damage);
      enemy.total = clampInt(int64_t{enemy.total} - taken);
    }
  }
  return clampInt(value);
}

// The spell strikes both armies, so it is worth the enemy's loss less the caster's own. It counts
// as 0 if it would destroy the whole own side or cost it as much as the enemy.
int AIBattleSide::ValueMassDamage(AIBattleSide& enemy, const AISpellChoice& choice, bool apply) {
  const int damage = spellDamage(spellOf(choice.spell), choice);
  int64_t own = 0, other = 0;
  for (const AIBattleStack& s : stacks) own += s.SpellDamageValue(choice.spell, leader, leader, damage);
  for (const AIBattleStack& s : enemy.stacks) other += s.SpellDamageValue(choice.spell, leader, enemy.leader, damage);
  if (apply) {
    for (AIBattleSide* side : {this, &enemy}) {
      const hero* targetHero = side == this ? leader : enemy.leader;
      for (AIBattleStack& s : side->stacks) {
        const int taken = s.TakeDamage(s.SpellDamageValue(choice.spell, leader, targetHero, damage));
        side->total = clampInt(int64_t{side->total} - taken);
      }
    }
  }
  return own < total && own < other ? clampInt(other - own) : 0;
}

// Values a spell that strengthens own stacks or weakens enemy ones, and carries it out when apply
// is set. The chosen stack is noted in the choice.
int AIBattleSide::ValueBuffSpell(AIBattleSide& enemy, AISpellChoice& choice, bool apply) {
  const int spell = choice.spell;
  // These spells count only against an enemy that can cast; otherwise they are worth nothing.
  if (spell >= 30 && spell <= 37 && !enemy.canCast) return 0;
  const spellTraits& traits = spellOf(spell);
  const bool single = IsSingleTargetSpell(spell, choice.schoolLevel);
  // A single-target spell is worth its best stack, any other the sum over the side. The best index
  // is reported in both cases.
  auto valueOn = [&](AIBattleSide& side, int* bestIndex) {
    const hero* targetHero = &side == this ? leader : enemy.leader;
    int64_t sum = 0;
    int best = 0;
    *bestIndex = -1;
    for (int i = static_cast<int>(side.stacks.size()) - 1; i >= 0; --i) {
      const int v = side.stacks[static_cast<size_t>(i)].BuffValue(spell, choice.schoolLevel, choice.duration, leader,
                                                                  targetHero);
      sum += v;
      if (v > best) {
        best = v;
        *bestIndex = i;
      }
    }
    return single ? best : clampInt(sum);
  };
  // An index of -1 changes every stack. Each change is computed from the stack's value at that
  // moment, and the side's total moves by the real difference, which may be smaller when a stack
  // reaches 0.
  auto change = [&](AIBattleSide& side, int index, bool raise) {
    const hero* targetHero = &side == this ? leader : enemy.leader;
    for (int i = 0; i < static_cast<int>(side.stacks.size()); ++i) {
      if (index >= 0 && i != index) continue;
      AIBattleStack& s = side.stacks[static_cast<size_t>(i)];
      const int v = s.BuffValue(spell, choice.schoolLevel, choice.duration, leader, targetHero);
      const int before = s.stackValue;
      s.ChangeValue(raise ? v : -v);
      side.total = clampInt(int64_t{side.total} + s.stackValue - before);
    }
  };
  // Dispel can help own stacks or hurt the enemy's. Below level 2 it is valued on the own side, at
  // level 2 on whichever side gains more, and from level 3 on both together. An enemy target is
  // noted in secondTarget, which the applying step checks first.
  if (spell == kSpellDispel) {
    int ownBest = -1, enemyBest = -1;
    const int own = valueOn(*this, &ownBest);
    int value = own;
    choice.target = ownBest;
    choice.secondTarget = -1;
    if (choice.schoolLevel == 2) {
      const int other = valueOn(enemy, &enemyBest);
      if (other > own) {
        value = other;
        choice.target = -1;
        choice.secondTarget = enemyBest;
      }
    } else if (choice.schoolLevel >= 3) {
      value = clampInt(int64_t{own} + valueOn(enemy, &enemyBest));
    }
    if (apply) {
      if (choice.schoolLevel >= 3) {
        change(*this, -1, true);
        change(enemy, -1, false);
      } else if (choice.secondTarget >= 0) {
        change(enemy, choice.secondTarget, false);
      } else if (choice.target >= 0) {
        change(*this, choice.target, true);
      }
    }
    return value;
  }
  // The attitude decides both the side affected and the direction: 1 raises the caster's stacks,
  // anything else lowers the enemy's.
  const bool friendly = traits.attitude == 1;
  AIBattleSide& side = friendly ? *this : enemy;
  int bestIndex = -1;
  const int value = valueOn(side, &bestIndex);
  choice.target = single ? bestIndex : -1;
  if (apply && (!single || bestIndex >= 0)) change(side, single ? bestIndex : -1, friendly);
  return value;
}

// Finds the stack that regains the most value from being raised. A stack wiped out in the battle
// still qualifies, because it keeps its unit value and its place in the list.
int AIBattleSide::ValueResurrection(AISpellChoice& choice, bool apply) {
  const int spell = choice.spell;
  const int damage = spellDamage(spellOf(spell), choice);
  int best = 0;
  int bestIndex = -1;
  int bestCount = 0;
  for (int i = static_cast<int>(stacks.size()) - 1; i >= 0; --i) {
    const AIBattleStack& s = stacks[static_cast<size_t>(i)];
    if (s.count >= s.initialCount || s.unitValue <= 0) continue;
    if (GetCreatureSpellFactor(spell, s.type, leader, leader) == 0) continue;
    const creatureTraits* traits = GetCreatureTraits(s.type);
    const int bonus = leader && traits ? leader->GetSpellSpecialtyBonus(spell, traits->level, damage) : 0;
    const int restored = truncInt((static_cast<double>(damage) + bonus) * s.valuePerHitPoint);
    // Only whole creatures return, and no more than were lost. With 250 hit points restored at 2.5
    // value each and units of 100, 625 / 100 gives 6; if 4 were lost, 4 return, worth 400.
    const int raised = std::min(restored / s.unitValue, s.initialCount - s.count);
    const int v = clampInt(int64_t{s.unitValue} * raised);
    if (v > best) {
      best = v;
      bestIndex = i;
      bestCount = raised;
    }
  }
  choice.target = bestIndex;
  if (apply && bestIndex >= 0) {
    AIBattleStack& s = stacks[static_cast<size_t>(bestIndex)];
    s.count += bestCount;
    s.stackValue = clampInt(int64_t{s.stackValue} + best);
    // The side's total has to rise with the stack, as later damage is subtracted from it.
    total = clampInt(int64_t{total} + best);
  }
  return best;
}

// Values each castable spell the side can pay for without applying it, then casts the best one.
// Points are spent from the side's own count, so look-ahead copies leave the hero's untouched.
void AIBattleSide::CastBestSpell(AIBattleSide& enemy, int round) {
  if (!Alive() || spellPoints <= 0 || !canCast || !leader) return;
  const int power = std::clamp<int>(leader->primarySkills[2], 1, 99);
  const int duration = power + leader->GetArtifactSpellDurationBonus();
  // The artifact against high spells works from either hero and leaves spells below level 3.
  const bool lowOnly = wears(leader, kArtifactNoHighSpells) || wears(enemyHero, kArtifactNoHighSpells);
  AISpellChoice best;
  int bestCost = 0;
  for (int spell = 10; spell < 70; ++spell) {
    if (!leader->castable[spell]) continue;
    const spellTraits& traits = spellOf(spell);
    if (lowOnly && traits.level >= 3) continue;
    AISpellChoice choice;
    choice.spell = spell;
    choice.schoolLevel = leader->GetSpellLevel(spell, expertCasting);
    choice.power = power;
    choice.duration = duration;
    const int cost = leader->GetSpellCost(spell, enemy.army, expertCasting);
    if (spellPoints < cost) continue;
    switch (traits.flags & kClassMask) {
      case kClassDamage: choice.value = ValueDamageSpell(enemy, choice, false); break;
      // Damage spells of this class have a value in the first round only, so afterwards they lose
      // to any other useful spell.
      case kClassFirstRoundDamage: choice.value = round == 1 ? ValueDamageSpell(enemy, choice, false) : 0; break;
      case kClassMassDamage: choice.value = ValueMassDamage(enemy, choice, false); break;
      case kClassBuff: choice.value = ValueBuffSpell(enemy, choice, false); break;
      case kClassResurrection:
        // In this class only spells 38 and 39 are valued; the others get 0 and are not chosen.
        choice.value = spell == 38 || spell == 39 ? ValueResurrection(choice, false) : 0;
        break;
      default: break;
    }
    if (choice.value > best.value) {
      best = choice;
      bestCost = cost;
    }
  }
  // No spell was worth anything, so the side keeps its points for a later round.
  if (best.spell < 0) return;
  spellPoints -= bestCost;
  // A living stack of this type feeds its own hero a fifth of what the opponent spends, rounded
  // down: a spell costing 16 gives 3 points.
  if (enemy.leader && std::any_of(enemy.stacks.begin(), enemy.stacks.end(), [](const AIBattleStack& s) {
        return s.Alive() && s.type == kCreatureSpellFeeder;
      })) {
    enemy.spellPoints += bestCost / 5;
  }
  switch (spellOf(best.spell).flags & kClassMask) {
    case kClassDamage:
    case kClassFirstRoundDamage: ValueDamageSpell(enemy, best, true); break;
    case kClassMassDamage: ValueMassDamage(enemy, best, true); break;
    case kClassBuff: ValueBuffSpell(enemy, best, true); break;
    case kClassResurrection: ValueResurrection(best, true); break;
    default: break;
  }
}

// --- Applying an adventure battle ---

void AIRaiseDead(hero& h, int count, armyGroup& army) {
  const int16_t held = static_cast<int16_t>(count);
  // With a factor of 0.25, 50 fallen give 50 * 0.27 = 13.5, cut to 13. At least one creature is
  // raised whatever the numbers.
  int16_t raised = static_cast<int16_t>(truncInt(held * (static_cast<double>(h.GetNecromancyFactor(true)) + 0.02)));
  if (raised < 1) raised = 1;
  army.Add(kCreatureRaised, raised, -1);
}

// The winner learns at most one spell: the first by number that the loser could cast, the winner
// cannot, and the skills allow. Eagle eye 2 with no wisdom reaches level 2, since wisdom sets the
// lower limit here.
void AILearnSpellFromLoser(hero& winner, const hero* loser) {
  if (!loser) return;
  const int eagleEye = winner.skillLevel[kSecondarySkillEagleEye];
  if (eagleEye <= 0 || !winner.IsWearingArtifact(kSpellBookArtifact)) return;
  for (int spell = 0; spell < 70; ++spell) {
    const spellTraits& traits = spellOf(spell);
    if (!loser->castable[spell] || winner.castable[spell] || !(traits.flags & kSpellBattle)) continue;
    if (traits.level > eagleEye + 1 || traits.level > winner.skillLevel[kSecondarySkillWisdom] + 2) continue;
    winner.LearnSpell(spell);
    return;
  }
}

// Turns a finished simulation into changes of the real game. The order matters: experience,
// artifacts and the town are settled while both armies and heroes are still whole, then WriteBack
// sets the armies and may remove the loser.
void AIApplyBattleResult(AIBattleSide& winner, AIBattleSide& loser, town* t) {
  hero* w = winner.leader;
  hero* l = loser.leader;
  if (w) w->spellPoints = static_cast<int16_t>(std::clamp(winner.spellPoints, 0, 32767));
  if (l) l->spellPoints = static_cast<int16_t>(std::clamp(loser.spellPoints, 0, 32767));
  // Counted now, because writing back empties the beaten army and the number is needed later for
  // raising the dead.
  const int loserCount = loser.army ? loser.army->GetTotalCount() : 0;
  // Reached when both sides have fallen. The side passed as winner then gains nothing and loses
  // the grail artifact if it wears it.
  if (!winner.Alive()) {
    if (w) w->UnequipArtifactById(kGrailArtifact);
  } else if (w) {
    // An escape denies the winner the artifacts and the hero's part of the experience. The loser's
    // grail artifact is taken off in either case.
    const bool escaped = l && RandomInRange(0, 100) < kEscapeChance;
    if (loser.army) {
      const double gained = static_cast<double>(ComputeArmyValue(*loser.army, escaped ? nullptr : l)) *
                            static_cast<double>(w->GetExperienceFactor());
      w->GainExperience(truncInt(gained), true, true);
    }
    if (l) {
      l->UnequipArtifactById(kGrailArtifact);
      if (!escaped) w->TakeAllArtifacts(l);
    }
    if (t && gGame && t->owner != w->owner) gGame->SetTownOwner(t->id, w->owner, false, true);
  }
  winner.WriteBack(true);
  loser.WriteBack(true);
  if (winner.Alive() && w) {
    // Has to follow WriteBack, which sets the counts of the slots the raised creatures may join.
    if (w->skillLevel[kSecondarySkillNecromancy] > 0 && winner.army) AIRaiseDead(*w, loserCount, *winner.army);
    AILearnSpellFromLoser(*w, l);
  }
  if (w) w->ClearTemporaryBonuses();
  if (l) l->ClearTemporaryBonuses();
}

// --- The three callers ---

namespace {

struct drawnFactors {
  double attacker;
  double defender;
};

// Draws a strength between 0.75 and 1.25 for each side, the attacker first, so the same two armies
// do not always end the same way.
drawnFactors drawFactors() {
  drawnFactors f;
  f.attacker = RandomInRange(75, 125) / 100.0;
  f.defender = RandomInRange(75, 125) / 100.0;
  return f;
}

}  // namespace

// Fights the battle for real: heroes, armies and the town owner are changed afterwards. Returns
// true only if the attacker lives and the defender does not.
bool AIEstimateBattle(hero* attacker, hero* defender, armyGroup* defendingArmy, town* t, mapCell* cell) {
  const drawnFactors f = drawFactors();
  // A defending hero brings his own army unless another is named, as with a town's troops.
  if (!defendingArmy && defender) defendingArmy = &defender->army;
  // The town goes to the attacking side alone, since that is the side its walls delay.
  AIBattleSide a(attacker, attacker ? &attacker->army : nullptr, defender, t, AIBattleGround(cell));
  a.BuildStacks(f.attacker);
  AIBattleSide b(defender, defendingArmy, attacker, nullptr, AIBattleGround(cell));
  b.BuildStacks(f.defender);
  AISimulateBattle(a, b);
  const bool attackerWins = a.Alive() && !b.Alive();
  if (attackerWins) AIApplyBattleResult(a, b, t);
  else AIApplyBattleResult(b, a, nullptr);
  return attackerWins;
}

// Settles the losses and spell points only. No experience, artifacts or town change hands and
// beaten heroes are not removed, so the caller has to deal with those.
void AIEstimateBattleArmies(hero* heroA, hero* heroB, armyGroup& armyA, armyGroup& armyB, town* t, mapCell* cell) {
  const drawnFactors f = drawFactors();
  AIBattleSide a(heroA, &armyA, heroB, t, AIBattleGround(cell));
  a.BuildStacks(f.attacker);
  AIBattleSide b(heroB, &armyB, heroA, nullptr, AIBattleGround(cell));
  b.BuildStacks(f.defender);
  AISimulateBattle(a, b);
  a.WriteBack(false);
  b.WriteBack(false);
  if (heroA) heroA->spellPoints = static_cast<int16_t>(std::clamp(a.spellPoints, 0, 32767));
  if (heroB) heroB->spellPoints = static_cast<int16_t>(std::clamp(b.spellPoints, 0, 32767));
}

// --- Remembered fights ---

namespace {

// Fights against an army with no hero and no town, while a computer turn
// runs: the route checks of every search ask for the same guards again
// and again. The key holds all the simulation reads: the hero's whole
// record, its morale and luck (which the owner's towns may raise), the
// enemy army, the ground, and the game's terms.
bool gRememberFights = false;
std::unordered_map<std::string, int> gRememberedFights;

// The bytes of each value, one after the other.
template <typename Value>
void append(std::string& key, const Value& value) {
  // Copying a value as raw bytes is valid only for trivially copyable types, so a member such as a
  // string added to one of them stops the build here.
  static_assert(std::is_trivially_copyable_v<Value>);
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The hero record is plain data: two equal records are the same hero in
// the same state (padding that differs only costs a miss).
std::string fightKey(const hero& h, const armyGroup& enemy, int ground, double enemyFactor) {
  std::string key;
  key.reserve(sizeof(hero) + 128);
  append(key, h);
  append(key, h.GetMorale(nullptr, false, false));
  append(key, h.GetLuck(nullptr, false, false));
  append(key, enemy.type);
  append(key, enemy.count);
  append(key, ground);
  append(key, enemyFactor);
  if (gGame) {
    append(key, gGame->header.victory.kind);
    append(key, gGame->header.victory.hero);
    // The player whose turn it is belongs to the key, so a score found during one player's turn is
    // not reused in another's.
    append(key, gTurn.currentPlayerIndex);
  }
  return key;
}

}  // namespace

// Switching in either direction empties the memory, so no score outlives the stretch it was
// gathered in.
void AIRememberFights(bool on) {
  gRememberFights = on;
  gRememberedFights.clear();
}

// Empties the memory but leaves remembering switched on or off as it was.
void AIForgetFights() { gRememberedFights.clear(); }

namespace {

int evaluateFight(hero& h, hero* enemyHero, armyGroup* enemyArmy, town* t, mapCell* cell);

}  // namespace

int AIEvaluateFight(hero& h, hero* enemyHero, armyGroup* enemyArmy, town* t, mapCell* cell) {
  // A long search keeps the window answering between its fights.
  AiTimeSlice(false);
  // Fights with an enemy hero or a town are always simulated anew, because the key has no room for
  // their state.
  if (!gRememberFights || enemyHero || t || !enemyArmy) return evaluateFight(h, enemyHero, enemyArmy, t, cell);
  const bool humanTakesPart = h.IsOwnedByHuman();
  // With a human taking part, the difficulty stands in for the factor as a negative number, such
  // as -4 for difficulty 3, which cannot be mistaken for the 1.25 of other fights.
  const double enemyFactor = humanTakesPart ? -1 - AIDifficulty() : 1.25;
  std::string key = fightKey(h, *enemyArmy, AIBattleGround(cell), enemyFactor);
  if (const auto found = gRememberedFights.find(key); found != gRememberedFights.end()) return found->second;
  // The evaluation draws no random strengths, unlike the real battles, and this is what makes a
  // remembered score as good as a new one.
  const int value = evaluateFight(h, enemyHero, enemyArmy, t, cell);
  gRememberedFights.emplace(std::move(key), value);
  return value;
}

namespace {

// Scores a fight for the hero without changing anyone: value gained from experience, less army
// lost, plus shares and bonuses for whom it hurts. A lost fight returns a huge negative number.
int evaluateFight(hero& h, hero* enemyHero, armyGroup* enemyArmy, town* t, mapCell* cell) {
  const game* g = gGame;
  // The simulation works on copies of both armies, so writing the result back below touches only
  // the local one.
  armyGroup own = h.army;
  armyGroup enemy = enemyArmy ? *enemyArmy : enemyHero ? enemyHero->army : armyGroup();
  double ownFactor = h.factor;
  // The hero named by this victory condition fights at half strength in the estimate, so he takes
  // on only fights he wins with a wide margin.
  if (g && g->header.victory.kind == 5 && g->header.victory.hero == h.id) ownFactor /= 2;
  double enemyFactor = 1.25;
  const bool humanTakesPart = h.IsOwnedByHuman() || (enemyHero && enemyHero->IsOwnedByHuman()) ||
                              (t && g && t->owner >= 0 && g->IsHumanPlayer(t->owner));
  if (humanTakesPart) {
    constexpr double kByDifficulty[5] = {0.5, 0.5, 1.0, 1.25, 1.25};
    enemyFactor = kByDifficulty[g ? AIDifficulty() : 0];
  }
  AIBattleSide a(&h, &own, enemyHero, t, AIBattleGround(cell));
  a.BuildStacks(ownFactor);
  AIBattleSide b(enemyHero, &enemy, &h, nullptr, AIBattleGround(cell));
  b.BuildStacks(enemyFactor);
  AISimulateBattle(a, b);
  if (!a.Alive()) return -1000000000;
  a.WriteBack(false);
  // The score needs the enemy as it stood before the battle, for experience, the dead to raise and
  // the risk share.
  const armyGroup& enemyBefore = enemyArmy ? *enemyArmy : enemyHero ? enemyHero->army : enemy;
  const int experience = truncInt(ComputeArmyValue(enemyBefore, nullptr) * static_cast<double>(h.GetExperienceFactor()));
  const int64_t gain = truncInt(experience * AIExperiencePointValue(h, own));
  // Raised creatures join the local copy before the loss is measured, so they make up for part of
  // it.
  if (h.skillLevel[kSecondarySkillNecromancy] > 0) AIRaiseDead(h, enemyBefore.GetTotalCount(), own);
  const int64_t loss = int64_t{h.army.GetAIValue()} - own.GetAIValue();
  int64_t value = gain - loss;
  // A bad balance is forgiven when less than a quarter of the army is lost. For an army of 10000,
  // a gain of 500 and a loss of 2000 count as 0, while a loss of 3000 stays at -2500.
  if (value < 0 && 4 * loss < h.army.GetAIValue()) value = 0;
  if (enemyHero || t) {
    int owner = enemyHero ? enemyHero->owner : -1;
    // The town's owner takes precedence over the enemy hero's. An unowned town has a negative
    // owner and adds nothing.
    if (t) owner = t->owner;
    value += static_cast<int64_t>(AIGetPlayerRiskShare(static_cast<int16_t>(owner)) * enemyBefore.GetAIValue());
  }
  if (enemyHero && g) {
    const victoryCondition& victory = g->header.victory;
    // Beating the hero that a victory condition names adds the bonus only if the condition applies
    // to the player on turn; the loss condition below has no such test.
    if (victory.kind == 5 && victory.hero == enemyHero->id && victory.AppliesToPlayer(gTurn.currentPlayerIndex)) {
      value += kConditionBonus;
    }
    if (g->header.loss.kind == 1 && g->header.loss.hero == enemyHero->id) value += kConditionBonus;
  }
  return clampInt(value);
}

}  // namespace

// --- Army values ---

int AIGetArmyValue(const hero* h, const armyGroup& army) {
  const int value = army.GetAIValue();
  return h ? truncInt(value * static_cast<double>(h->GetAttackDefenseFactor())) : value;
}

int AIGetHeroArmyValue(const hero& h) { return AIGetArmyValue(&h, h.army); }

// What one point of experience is worth: a fortieth of the army and a hero's price, spread over
// the points given for the next level. If those add up to 40000 and 1000 points are given, a point
// is worth 1. No further level makes it 0.
double AIExperiencePointValue(const hero& h, const armyGroup& army) {
  const int next = GetExperienceForNextLevel(h.level);
  if (next <= 0) return 0;
  return (static_cast<double>(army.GetAIValue()) + gHeroHirePrice) / (40.0 * next);
}

// The weight put on an enemy army when it belongs to a player: one for human owners, another for
// computer owners, and 0 for neutral ones with a negative index.
long double AIGetPlayerRiskShare(int16_t playerIndex) {
  if (playerIndex < 0) return 0.0L;
  const bool human = gGame && playerIndex < kPlayerCount && gGame->IsHumanPlayer(playerIndex);
  return human ? static_cast<long double>(gAIHumanOwnerWeight) : static_cast<long double>(gAIComputerOwnerWeight);
}
