// The creatures that break the general rules by their type: the spells
// some blows leave on their target, what follows a hit (drained life,
// lightning, the death stare), the hatred pairs, the protective aura and
// the binding roots, and the abilities ordered on a hex (raising the dead,
// a random useful spell, bloodlust). Rolls come from the shared generator
// only where each rule says, after the tests before them have passed.
#include "game/combat/battle_view.h"
#include "game/combat/combat_animation.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Combat rules keyed on the creature type number, in two groups: effects of a blow and abilities
// ordered on a hex. ApplyHitAbility marks a spell on the struck stack for later, while
// ApplyAfterHitAbility changes hit points at once. Auras and roots are kept as paired lists, one
// on each stack, so both sides must be linked and unlinked together. An ordered ability passes
// CanUseSpecialAbility first; UseSpecialAbility then spends one of the stack's shots and hands
// over to the routine for its type.
constexpr int kCreatureRootsA = 22;
constexpr int kCreatureRootsB = 23;
constexpr int kCreatureAuraA = 24;
constexpr int kCreatureAuraB = 25;
constexpr int kCreatureDrainLife = 63;
constexpr int kCreatureLightning = 93;
constexpr int kCreatureDeathStare = 103;

constexpr int kDeathStareOneText = 119;
constexpr int kDeathStareManyText = 120;
constexpr int kDrainOneText = 362;
constexpr int kDrainManyText = 363;
constexpr int kDrainRaisedOneText = 364;
constexpr int kDrainRaisedManyText = 365;
constexpr int kLightningText = 368;

constexpr int kDrainEffect = 74;
constexpr int kLightningEffect = 1;
constexpr int kLightningReactionEffect = 49;
constexpr int kDeathStareEffect = 80;
constexpr int kEffectDelay = 100;
constexpr int kSampleWaitMs = 10000;

// Hit points a creature 13 brings back per creature.
constexpr int kResurrectionPerCreature = 100;
// Hit points a creature 51 turns into demons per creature.
constexpr int kDemonsPerCreature = 50;

// The ability poses (above, level, below) and the attack poses that stand
// in for them in a sprite without them; the angle that divides them.
constexpr int kAbilityPoseUp = 17;
// Pose groups 17, 18 and 19 fall back to 11, 12 and 13.
constexpr int kAttackPoseOffset = 6;
constexpr double kPoseAngle = 25;

bool isType(const combatStack& stack, int a, int b) { return stack.creatureType == a || stack.creatureType == b; }

bool isLiving(const combatStack& stack) { return stack.TestFlags(kStackLiving); }

// A test such as roll() <= 20 is a chance of 20 in 100. Each call draws from the generator, so its
// place in a condition decides whether a number is used up.
int roll() { return RandomBetween(1, 100); }

// Adds the stack to the list unless it is there; true when it was added.
bool addOnce(std::vector<combatStack*>& list, combatStack* stack) {
  if (std::find(list.begin(), list.end(), stack) != list.end()) return false;
  list.push_back(stack);
  return true;
}

// Does nothing when the stack is not in the list, so callers need not look first.
void removeFrom(std::vector<combatStack*>& list, const combatStack* stack) {
  list.erase(std::remove(list.begin(), list.end(), stack), list.end());
}

// Trying an ability spell on the target: its resistance roll, and on
// success the spell waits for the exchange's reactions.
bool trySpell(int spell, const combatStack& attacker, combatStack& target) {
  combatManager* battle = attacker.Battle();
  if (!battle) return false;
  // The spell is not cast here, only noted in the target's single pending slot; a failed roll
  // leaves whatever the slot held.
  if (!battle->RollSpellEffect(spell, attacker.GetControllingSide(), target, true, true)) return false;
  target.pendingAbilitySpell = spell;
  return true;
}

std::string creatureName(int type, bool plural) {
  // The table may give null, and a std::string must not be built from null.
  const char* name = CreatureName(type, plural);
  return name ? name : "";
}

// Drained life: the attacker's lost hit points come back, up to the
// damage it dealt, and with them whole creatures.
void drainLife(combatStack& attacker, combatStack& target, int damage, int kills, int hitPointsBefore) {
  if (!isLiving(target)) return;
  const int hp = attacker.HitPointsPerCreature();
  // Everything the attacker is short of: whole creatures lost since the start plus the wound on
  // the top one. The sum is done in 64 bits because count times hit points can exceed an int.
  const int64_t lost =
      int64_t{std::max(0, attacker.initialCount - attacker.count)} * hp + std::max(0, attacker.damageOnTop);
  // The smallest of the three bounds wins, so healing can never lift the stack above its initial
  // count. An unhurt attacker gets zero here and leaves without a message.
  const int amount = static_cast<int>(std::min<int64_t>({int64_t{damage}, int64_t{hitPointsBefore}, lost}));
  if (amount <= 0) return;
  const int countBefore = attacker.count;
  attacker.damageOnTop -= amount;
  int raised = 0;
  // A negative wound means points are left over after the top creature is healed, and they raise
  // more, rounded up. With 30 hit points each, a wound of 10 and 45 points drained, the wound
  // becomes -35; two creatures rise and the new top one is left with a wound of 60 - 35 = 25.
  if (attacker.damageOnTop < 0) {
    const int n = -attacker.damageOnTop;
    raised = n / hp + (n % hp != 0 ? 1 : 0);
    attacker.count += raised;
    attacker.damageOnTop = raised * hp - n;
  }
  // The kills are already taken off the target's count, so they are added back to choose singular
  // or plural as it stood before the blow.
  const bool targetWasOne = target.count + kills == 1;
  std::string text = FormatString(GeneralTextOrEmpty(countBefore == 1 ? kDrainOneText : kDrainManyText).c_str(),
                                  creatureName(attacker.creatureType, countBefore != 1).c_str(), amount,
                                  creatureName(target.creatureType, !targetWasOne).c_str());
  if (raised == 1) text += GeneralTextOrEmpty(kDrainRaisedOneText);
  if (raised > 1) text += FormatString(GeneralTextOrEmpty(kDrainRaisedManyText).c_str(), raised);
  battleView& view = attacker.Battle()->View();
  view.ShowStatus(text);
  const SampleHandle sound = view.PlaySample("DrainLif.wav");
  view.PlayEffectOnStack(kDrainEffect, attacker, kEffectDelay, false);
  WaitAndReleaseSample(sound, kSampleWaitMs);
}

// A bolt of lightning after one blow in five, ten damage a creature.
void strikeLightning(combatStack& attacker, combatStack& target) {
  combatManager& battle = *attacker.Battle();
  // The count is tested first, so a wiped-out target uses up no random number.
  if (target.count <= 0 || roll() > 20) return;
  if (!battle.RollSpellEffect(kSpellLightningBolt, attacker.GetControllingSide(), target, true, true)) return;
  // Twelve attackers give 120 points before the spell adjustment, which may bring the damage down
  // to nothing and end the strike.
  const int damage = battle.AdjustSpellDamage(ClampToInt(int64_t{attacker.count} * 10), kSpellLightningBolt, nullptr,
                                              nullptr, &target, false);
  if (damage <= 0) return;
  battleView& view = battle.View();
  view.Log(kLightningText, target.Name());
  const SampleHandle sound = view.PlaySample("LightBlt.wav");
  view.PlayEffectOnStack(kLightningEffect, target, kEffectDelay, false);
  // The damage is applied before the log line because TakeDamage supplies the number of kills that
  // the line reports.
  const int kills = target.TakeDamage(damage);
  view.LogDamage(SpellName(kSpellLightningBolt), 1, damage, &target, kills);
  target.SetSpellOverlay(true);
  battle.PlayReactions(kLightningReactionEffect, true);
  WaitAndReleaseSample(sound, kSampleWaitMs);
}

// The death stare: each creature's gaze kills one in ten times, at most
// one creature for every ten that stare and never more than stand there.
void deathStare(combatStack& attacker, combatStack& target) {
  if (!isLiving(target)) return;
  combatManager& battle = *attacker.Battle();
  int k = 0;
  // One number is drawn for each attacker, even once the cap below is certain to apply; stopping
  // early would shift every later roll of the shared generator.
  for (int c = 0; c < attacker.count; ++c) {
    if (RandomInRange(1, 100) <= 10) ++k;
  }
  // The one-in-ten cap rounds up: 25 attackers can kill at most 3, and a group of 1 to 9 can still
  // kill one.
  k = std::min({k, target.count, attacker.count / 10 + (attacker.count % 10 != 0 ? 1 : 0)});
  if (k < 1) return;
  // The top creature's wound is taken off so that exactly k creatures die. For k = 2, 10 hit
  // points each and a wound of 4, the damage is 16: 6 finish the top creature and 10 kill the
  // next.
  const int damage = ClampToInt(int64_t{k} * target.HitPointsPerCreature() - target.damageOnTop);
  battleView& view = battle.View();
  const std::string starer = creatureName(attacker.creatureType, attacker.count != 1);
  if (k == 1) {
    view.Log(kDeathStareOneText, creatureName(target.creatureType, false), starer);
  } else {
    view.Log(kDeathStareManyText, k, creatureName(target.creatureType, true), starer);
  }
  const spellTraits* stare = GetSpellTraits(kSpellDeathStare);
  const SampleHandle sound = stare && stare->soundName ? view.PlaySample(stare->soundName) : gEmptySampleHandle;
  view.PlayEffectOnStack(kDeathStareEffect, target, kEffectDelay, false);
  target.TakeDamage(damage);
  battle.PlayReactions(-1, true);
  WaitAndReleaseSample(sound, kSampleWaitMs);
}

}  // namespace

// Each pair is listed in both directions because the inner test only matches attacker to target.
// Types 41 and 83 have no second form here, so their numbers are repeated to fill both places.
bool CreatureHates(int attacker, int target) {
  auto pair = [&](int a, int b, int c, int d) { return (attacker == a || attacker == b) && (target == c || target == d); };
  return pair(12, 13, 54, 55) || pair(54, 55, 12, 13) || pair(36, 37, 52, 53) || pair(52, 53, 36, 37) ||
         pair(41, 41, 83, 83) || pair(83, 83, 41, 41);
}

// Returns true only when blindness, stone gaze or paralysis has taken hold; the other abilities
// return false even if they left a spell pending. The order inside each condition matters: a
// living test placed before roll() saves the draw for other targets, while the count placed after
// it lets a dead target still use one up.
bool combatStack::ApplyHitAbility(combatStack& attacker, combatStack& target) {
  switch (attacker.creatureType) {
    case kCreatureRootsA:
    case kCreatureRootsB:
      // Roots need neither a chance nor a resistance roll. A second blow from the same holder
      // finds the link already there and does not set the spell again.
      if (addOnce(target.binders, &attacker)) {
        target.pendingAbilitySpell = kSpellBindingRoots;
        addOnce(attacker.boundStacks, &target);
      }
      return false;
    case kCreatureAuraA:
    case kCreatureAuraB:
      return roll() <= 20 && target.count >= 1 && trySpell(kSpellBlindness, attacker, target);
    case 59:
      if (isLiving(target) && roll() <= 20 && target.count > 0) trySpell(kSpellDisease, attacker, target);
      return false;
    case 66:
    case 67:
      if (roll() <= 25 && target.count > 0) trySpell(kSpellCurse, attacker, target);
      return false;
    case 69:
      if (isLiving(target) && roll() <= 20 && target.count > 0) trySpell(kSpellAging, attacker, target);
      return false;
    case 76:
    case 77:
    case 106:
    case 107:
      return roll() <= 20 && target.count >= 1 && trySpell(kSpellStoneGaze, attacker, target);
    case 81:
      return roll() <= 20 && target.count >= 1 && trySpell(kSpellParalysis, attacker, target);
    case 104:
    case 105:
      if (target.count > 0) trySpell(kSpellCreatureDispel, attacker, target);
      return false;
    case 109:
      if (isLiving(target) && roll() <= 30 && target.count > 0) trySpell(kSpellPoison, attacker, target);
      return false;
    default:
      return false;
  }
}

void combatStack::ApplyAfterHitAbility(combatStack& attacker, combatStack& target, int damage, int kills,
                                       int hitPointsBefore) {
  // The three helpers use the attacker's battle without testing it, so this check has to come
  // first.
  if (!attacker.battle_) return;
  switch (attacker.creatureType) {
    case kCreatureDrainLife: drainLife(attacker, target, damage, kills, hitPointsBefore); break;
    case kCreatureLightning: strikeLightning(attacker, target); break;
    case kCreatureDeathStare: deathStare(attacker, target); break;
    default: break;
  }
}

// --- Auras and roots ---

void combatStack::AttachAuras() {
  combatManager* battle = battle_;
  if (!battle || !IsValidHex(hex)) return;
  // A body of two hexes has eight neighbours instead of six. The same neighbour can turn up in
  // more than one direction, which is why the links are made through addOnce.
  const int directions = TestFlags(kStackTwoHex) ? 8 : 6;
  for (int d = 0; d < directions; ++d) {
    const int next = GetAdjacentHexOfBody(hex, d);
    if (!IsValidHex(next)) continue;
    combatStack* p = battle->hexes[next].GetStack();
    if (!p || p == this || p->IsGone()) continue;
    // The side controlling the aura's source is compared with the receiver's own side field. Both
    // directions are tested, so two adjacent aura creatures can protect each other and it does not
    // matter which of them runs this.
    if (isType(*p, kCreatureAuraA, kCreatureAuraB) && p->GetControllingSide() == side) {
      addOnce(p->auraTargets, this);
      addOnce(auraSources, p);
    }
    if (isType(*this, kCreatureAuraA, kCreatureAuraB) && p->side == GetControllingSide()) {
      addOnce(auraTargets, p);
      addOnce(p->auraSources, this);
    }
  }
}

void combatStack::DetachAuras() {
  // This stack is taken out of its partners' lists before its own are cleared, since its own lists
  // are the only way to find them; otherwise they would keep pointers to it.
  for (combatStack* source : auraSources) removeFrom(source->auraTargets, this);
  for (combatStack* target : auraTargets) removeFrom(target->auraSources, this);
  auraSources.clear();
  auraTargets.clear();
}

void combatStack::ReleaseBindings() {
  // The lists are copied: ending the roots' spell may come back here.
  const std::vector<combatStack*> held = boundStacks;
  boundStacks.clear();
  for (combatStack* victim : held) {
    removeFrom(victim->binders, this);
    // The spell ends only with the last holder. If two stacks hold the victim and one lets go, the
    // other is still in binders and the roots stay.
    if (victim->binders.empty()) victim->RemoveSpell(kSpellBindingRoots);
  }
  // The other direction, where this stack is the one held: only the links are dropped here, with
  // no RemoveSpell call.
  for (combatStack* holder : binders) removeFrom(holder->boundStacks, this);
  binders.clear();
}

// --- Abilities ordered on a hex ---

bool combatStack::CanUseSpecialAbility(int h) const {
  combatManager* battle = battle_;
  // The shots counter doubles as the number of ability uses left, so a creature with none can do
  // nothing here.
  if (!battle || creature.shots <= 0 || !IsValidHex(h)) return false;
  if (!battle->CanCastSpells(GetControllingSide(), false)) return false;
  switch (creatureType) {
    case kCreatureResurrector:
    case kCreatureDemonRaiser:
      return CanRaiseOnHex(h);
    case kCreatureSpellCaster: {
      const combatStack* target = battle->hexes[h].GetStack();
      return target && CountUsefulSpells(*target) > 0;
    }
    case kCreatureBloodluster: {
      const combatStack* target = battle->hexes[h].GetStack();
      return target && battle->CanSpellAffectStack(kSpellBloodlust, GetControllingSide(), *target, true, true);
    }
    default:
      return false;
  }
}

bool combatStack::CanRaiseOnHex(int h) const {
  combatManager* battle = battle_;
  if (!battle || !isType(*this, kCreatureResurrector, kCreatureDemonRaiser)) return false;
  if (creature.shots <= 0 || !IsValidHex(h) || !battle->CanCastSpells(GetControllingSide(), false)) return false;
  const int own = GetControllingSide();
  // RaiseDemonsOnHex and ResurrectOnHex repeat these searches with the same arguments, so the
  // stack tested here is the one they act on.
  const combatStack* target = creatureType == kCreatureDemonRaiser ? battle->FindDeadStackOnHex(own, h)
                                                                   : battle->FindRaisableStack(own, h, true);
  return target && GetRaiseAmount(*target) > 0;
}

int combatStack::GetRaiseAmount(const combatStack& target) const {
  const int64_t hp = target.HitPointsPerCreature();
  if (creatureType == kCreatureResurrector) {
    // Whole creatures only, up to the number missing. Three creatures give 300 points; at 35 hit
    // points each that is 8, but a target with 4 left of 10 gets 6. The lower bound of zero covers
    // a target larger than its initial count.
    const int64_t wanted = int64_t{count} * kResurrectionPerCreature / hp;
    return ClampToInt(std::max<int64_t>(0, std::min(wanted, int64_t{target.initialCount} - target.count)));
  }
  // A demon of the creature table without hit points counts one, as a
  // stack's creatures do.
  const creatureTraits* demon = GetCreatureTraits(kCreatureRaisedDemon);
  const int64_t demonHitPoints = demon && demon->hitPoints > 0 ? demon->hitPoints : 1;
  // The points are limited by what the corpse had in life, and the demons by its initial number.
  // Four raisers offer 200 points, but ten dead of 6 hit points hold only 60; if a demon had 35,
  // one would rise. A result of zero makes CanRaiseOnHex refuse the hex.
  const int64_t points = std::min(int64_t{count} * kDemonsPerCreature, int64_t{target.initialCount} * hp);
  return ClampToInt(std::max<int64_t>(0, std::min(points / demonHitPoints, int64_t{target.initialCount})));
}

void combatStack::UseSpecialAbility(int h) {
  if (!CanUseSpecialAbility(h)) return;
  combatManager& battle = *battle_;
  battleView& view = battle.View();
  view.BeginAbility(*this, h);
  // The use is paid for before the effect runs, and it is not given back if the routine finds
  // nothing to do.
  --creature.shots;
  switch (creatureType) {
    case kCreatureResurrector: ResurrectOnHex(h); break;
    case kCreatureSpellCaster: CastRandomUsefulSpell(h); break;
    case kCreatureDemonRaiser: RaiseDemonsOnHex(h); break;
    case kCreatureBloodluster:
      // Level and power are fixed constants, so the size of the casting stack does not strengthen
      // the spell.
      battle.CastSpell(kSpellBloodlust, h, true, -1, kAbilitySchoolLevel, kAbilityPower);
      break;
    default: break;
  }
  view.EndAbility(*this);
}

void combatStack::ResurrectOnHex(int h) {
  combatManager* battle = battle_;
  if (!battle) return;
  combatStack* target = battle->FindRaisableStack(GetControllingSide(), h, true);
  if (!target) return;
  const SampleHandle sound = battle->View().PlaySample("Resurect.wav");
  // RaiseStack is handed hit points, not a number of creatures as GetRaiseAmount returns. The
  // sample starts before the raising and is waited for after it, so the two overlap.
  battle->RaiseStack(*target, ClampToInt(int64_t{count} * kResurrectionPerCreature), false);
  WaitAndReleaseSample(sound, kSampleWaitMs);
}

void combatStack::RaiseDemonsOnHex(int h) {
  combatManager* battle = battle_;
  if (!battle) return;
  if (combatStack* dead = battle->FindDeadStackOnHex(GetControllingSide(), h)) {
    battle->ReplaceCorpseWithStack(*this, *dead);
  }
}

int combatStack::CountUsefulSpells(const combatStack& target) const {
  int n = 0;
  for (int spell = kFirstBattleSpell; spell <= kLastBattleSpell; ++spell) {
    if (IsSpellUsefulOnStack(spell, target)) ++n;
  }
  return n;
}

int combatStack::CastRandomUsefulSpell(int h) {
  combatManager* battle = battle_;
  if (!battle || !IsValidHex(h)) return -1;
  const combatStack* target = battle->hexes[h].GetStack();
  if (!target) return -1;
  const int n = CountUsefulSpells(*target);
  if (n <= 0) return -1;
  int k = RandomInRange(1, n);
  for (int spell = kFirstBattleSpell; spell <= kLastBattleSpell; ++spell) {
    // The || keeps k from counting down on spells that are no use. With three useful spells and k
    // = 2, the first lowers k to 1 and is passed over, the second lowers it to 0 and is cast.
    // CountUsefulSpells must apply the same test, or k could run past the end.
    if (!IsSpellUsefulOnStack(spell, *target) || --k > 0) continue;
    battle->CastSpell(spell, h, true, -1, kAbilitySchoolLevel, kAbilityPower);
    return spell;
  }
  return -1;
}

// --- The ability's pose on a shown battlefield ---

bool combatStack::AnimateAbilityPose(int h) {
  // Turns the stack towards the hex if needed and plays the pose frame by frame. The return value
  // says whether it turned and belongs in FinishAbilityPose, which turns it back.
  combatManager* battle = battle_;
  if (!battle || !IsValidHex(h) || !IsValidHex(hex)) return false;
  PrepareRedraw();
  const int fromX = GetCentreX();
  const int fromY = GetCentreY();
  const int toX = battle->hexes[h].x;
  const int toY = battle->hexes[h].y;
  bool turned = false;
  if ((toX > fromX && !FacesRight()) || (toX < fromX && FacesRight())) {
    TurnAround(true);
    turned = true;
  }
  battle->MarkStack(side, index);
  // Screen y grows downwards, so a target higher up gives a positive rise.
  const int rise = fromY - toY;
  const int across = std::abs(toX - fromX);
  // A target straight above or below is handled apart to avoid dividing by zero. A rise of 50 over
  // 100 across is about 26.6 degrees and takes the upward pose; a drop of 20 over 100 is about
  // -11.3 and takes the level one.
  const double angle = across == 0 ? (rise > 0 ? 90.0 : rise < 0 ? -90.0 : 0.0)
                                   : std::atan(static_cast<double>(rise) / across) * 180 / std::numbers::pi;
  int group = kAbilityPoseUp + (angle > kPoseAngle ? 0 : angle > -kPoseAngle ? 1 : 2);
  if (!sprite || sprite->FrameCount(group) <= 0) group -= kAttackPoseOffset;
  PlaySound(kSoundShoot);
  // Without a sprite, or with an empty group, frames is zero and the loop is skipped, so the
  // division of the frame time below never sees a zero.
  const int frames = sprite ? sprite->FrameCount(group) : 0;
  stackFigure* figure = Figure();
  if (figure) figure->animGroup = group;
  for (int k = 0; k < frames; ++k) {
    if (figure) figure->animFrame = k;
    battle->ClearRedrawMarks();
    battle->MarkStack(side, index);
    battle->DrawBattlefield(true, true, false, animation.time2 / frames, true, true);
  }
  return turned;
}

void combatStack::FinishAbilityPose(bool turned) {
  // The sound started by AnimateAbilityPose is waited for even when the stack did not turn.
  WaitSound(kSoundShoot);
  if (!turned) return;
  PrepareRedraw();
  TurnAround(true);
}
