// The stack record's set-up from a creature, a count and a hero, its
// attack, defence, speed and hit-point queries, luck and morale, and the
// per-turn and per-round upkeep.
#include "game/combat/combat_stack.h"

#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/spell_ids.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sprite.h"
#include "game/shell/timing.h"
#include "game/state/army_group.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <climits>

namespace {

// A stack carries its own copy of the creature's table row. Setup works hero, specialty and
// terrain bonuses into that copy, while spells such as Bloodlust or Slow stay outside it and are
// applied when GetAttack or GetSpeed is asked. SetupOnField adds placement, retaliations and auras
// on top of Setup. BeginRound has to come before the turns of a round, since it clears turnBegun,
// and BeginTurn does nothing while that is set.
constexpr int kCreatureTwoRetaliations = 4;
constexpr int kCreatureEndlessRetaliations = 5;
constexpr int kEndlessRetaliations = 5000;
// Creatures that weaken the defence of whatever they strike.
constexpr int kCreatureDefenceBreakerA = 96;
constexpr int kCreatureDefenceBreakerB = 97;
// Creatures whose morale is never below 1.
constexpr int kCreatureHighMoraleA = 78;
constexpr int kCreatureHighMoraleB = 79;
// Creatures that heal their top creature at the start of their turn.
constexpr int kCreatureRegeneratingA = 60;
constexpr int kCreatureRegeneratingB = 61;
constexpr int kSlayerBonus = 8;
constexpr int kMoatDefenceLoss = 3;

int clampedSkill(int value) { return std::clamp(value, 0, 99); }

int sideOf(int side) { return side == 1 ? 1 : 0; }

}  // namespace

combatStack::combatStack() = default;

combatStack::combatStack(combatManager* battle) : battle_(battle) {}

void combatStack::Reset() {
  std::fill(std::begin(sounds), std::end(sounds), nullptr);
  // Here and in the links below, -1 stands for none or no limit; BeginRound kills a stack only at
  // a lifetime of exactly 0.
  lifetime = -1;
  activeSpellCount = 0;
  std::fill(std::begin(spellDuration), std::end(spellDuration), 0);
  activeSpells.clear();
  pendingAbilitySpell = -1;
  cloneOf = -1;
  clone = -1;
  armySlot = -1;
  sprite = nullptr;
  missileSprite = nullptr;
  spriteBaseline = 0;
  turnBegun = 0;
  hexesWalked = 0;
  auraTargets.clear();
  auraSources.clear();
  boundStacks.clear();
  binders.clear();
  ResetFigure();
}

void combatStack::ResetFigure() {
  stackFigure* figure = Figure();
  if (!figure) return;
  figure->shownCount = -1;
  figure->spellOverlay = 0;
  figure->highlighted = 0;
}

void combatStack::Setup(int creatureId, int creatureCount, hero* h, int stackSide, int stackIndex, int stackHex) {
  Reset();
  const creatureTraits* traits = GetCreatureTraits(creatureId);
  // An unknown creature becomes type -1 with count 0 and blank traits, and the bonuses below are
  // skipped for it.
  creatureType = traits ? creatureId : -1;
  count = traits ? creatureCount : 0;
  creature = traits ? *traits : creatureTraits{};
  if (traits && h) {
    creature.attack += clampedSkill(h->primarySkills[0]);
    creature.defence += clampedSkill(h->primarySkills[1]);
    const heroSpecialty* specialty = GetHeroSpecialty(h->id);
    if (specialty && specialty->kind == kSpecialtyCreature) {
      const int special = specialty->subject;
      // The specialty covers the creature and its upgrade, except for the ballista, which matches
      // only itself.
      if (special == creatureId || (special != kCreatureBallista && GetUpgradedCreature(special) == creatureId)) {
        // Hero level 10 with a creature of level 2 gives 10 / 3 = 3; the + 1 also keeps level 0
        // from dividing by zero. The bonuses are based on the table's values, not on those already
        // raised by the hero's skills.
        const int q = h->level / (traits->level + 1);
        creature.attack += CreatureSpecialtyBonus(q, traits->attack);
        creature.defence += CreatureSpecialtyBonus(q, traits->defence);
        if (!TestFlags(kStackWarMachine)) creature.speed += 1;
      }
    }
    if (!TestFlags(kStackWarMachine)) creature.speed += h->GetArtifactSpeedBonus();
    creature.hitPoints += h->GetArtifactHitPointBonus();
  }
  onNativeTerrain = 0;
  if (traits && battle_ && !battle_->cursedGround && creature.faction >= 0 &&
      creature.faction < kTownTypes && battle_->terrain == gTownNativeTerrain[creature.faction]) {
    onNativeTerrain = 1;
    if (!TestFlags(kStackWarMachine)) creature.speed += 1;
    creature.attack += 1;
    creature.defence += 1;
  }
  temporaryCount = 0;
  struck = 0;
  struckWhileBlind = 0;
  struckWhileParalysed = 0;
  diedNow = 0;
  wasHit = 0;
  fireShieldStruck = 0;
  facing = 1 - sideOf(stackSide);
  lucky = 0;
  targetSide = -1;
  targetIndex = -1;
  damageOnTop = 0;
  side = sideOf(stackSide);
  index = stackIndex;
  hitPointFactor = 1.0f;
  hex = stackHex;
  // These baselines are taken after the bonuses above, so speed and hit points include the hero's
  // share and speed the terrain's.
  initialCount = count;
  initialSpeed = creature.speed;
  baseHitPoints = creature.hitPoints;
  // Called again because Reset ran it before side and index had their new values.
  ResetFigure();
  if (stackFigure* figure = Figure()) {
    figure->drawState = kDrawStanding;
    figure->animGroup = 2;
    figure->animFrame = 0;
  }
}

void combatStack::SetupOnField(int creatureId, int creatureCount, hero* h, int stackSide, int stackIndex,
                               int stackHex, int slot) {
  Setup(creatureId, creatureCount, h, stackSide, stackIndex, stackHex);
  // A creature the table does not know leaves an empty record off the field.
  if (battle_ && creatureType >= 0) battle_->PlaceStackOnHexes(*this, stackHex);
  // Setup's Reset puts the slot back to -1, so it can only be filled in afterwards.
  armySlot = slot;
  ResetRetaliations();
  AttachAuras();
}

void combatStack::ResetRetaliations() {
  retaliationsLeft = 1;
  if (creatureType == kCreatureTwoRetaliations) retaliationsLeft = 2;
  if (creatureType == kCreatureEndlessRetaliations) retaliationsLeft = kEndlessRetaliations;
  if (HasSpell(kSpellCounterstrike)) retaliationsLeft += counterstrikeBonus;
  // Comes last to override everything above: a war machine gets no retaliation, even under
  // Counterstrike.
  if (TestFlags(kStackWarMachine)) retaliationsLeft = 0;
}

int combatStack::GetAttack(const combatStack* target, bool ranged) const {
  int a = creature.attack;
  if (ranged && HasSpell(kSpellPrecision)) a += precisionBonus;
  if (!ranged && HasSpell(kSpellBloodlust)) a += bloodlustBonus;
  if (HasSpell(kSpellSlayer) && target) {
    // Higher levels reach further: 0 or 1 covers the first class, 2 adds the second and 3 the
    // third.
    const bool slain = (target->TestFlags(kStackSlayerClass1) && slayerLevel >= 0) ||
                       (target->TestFlags(kStackSlayerClass2) && slayerLevel > 1) ||
                       (target->TestFlags(kStackSlayerClass3) && slayerLevel > 2);
    if (slain) {
      a += kSlayerBonus;
      if (const hero* h = GetControllingHero()) {
        a += h->GetSpellSpecialtyBonus(kSpellSlayer, creature.level, kSlayerBonus);
      }
    }
  }
  if (HasSpell(kSpellFrenzy)) {
    // Passes false because a frenzied stack's defence would otherwise read as 0. With defence 10
    // and a factor of 1.5 the attack gains 15.
    a += static_cast<int>(GetDefense(target, false) * frenzyFactor);
  }
  return a;
}

int combatStack::GetAttackBonus(const combatStack* target, bool ranged) const {
  const creatureTraits* traits = GetCreatureTraits(creatureType);
  return GetAttack(target, ranged) - (traits ? traits->attack : 0);
}

int combatStack::GetDefense(const combatStack* attacker, bool ignoreWhenFrenzied) const {
  if (ignoreWhenFrenzied && HasSpell(kSpellFrenzy)) return 0;
  int d = creature.defence;
  // The constants are single precision and the product is formed in
  // double, so the share taken off comes out a little large.
  if (attacker && attacker->creatureType == kCreatureDefenceBreakerA) {
    // Defence 10 comes to just under 6 and is cut to 5; with 0.8f it comes to just under 2 and is
    // cut to 1.
    d = static_cast<int>(static_cast<double>(d) - static_cast<double>(d) * static_cast<double>(0.4f));
  } else if (attacker && attacker->creatureType == kCreatureDefenceBreakerB) {
    d = static_cast<int>(static_cast<double>(d) - static_cast<double>(d) * static_cast<double>(0.8f));
  }
  if (battle_ && battle_->hasMoat) {
    const bool inMoat = battle_->IsHexInMoat(hex, nullptr) ||
                        (TestFlags(kStackTwoHex) && battle_->IsHexInMoat(GetSecondHex(), nullptr));
    // Taken off once, even with both hexes in the moat. The result is not clamped, so defence 2
    // becomes -1.
    if (inMoat) d -= kMoatDefenceLoss;
  }
  return d;
}

int combatStack::GetDefenseBonus() const {
  const creatureTraits* traits = GetCreatureTraits(creatureType);
  return GetDefense(nullptr, true) - (traits ? traits->defence : 0);
}

int combatStack::GetSpeed() const {
  const int speed = creature.speed;
  if (!HasSpell(kSpellSlow)) return speed;
  if (TestFlags(kStackWarMachine)) return 0;
  // Speed 5 at a factor of 0.5 gives 2; speed 1 would give 0 and is held at 1.
  return std::max(1, static_cast<int>(static_cast<float>(speed) * slowFactor));
}

int combatStack::GetTotalHitPoints(bool subtractPending) const {
  if (TestFlags(kStackClone)) return 1;
  // Worked out in 64 bits so that a huge stack cannot overflow. Ten creatures of 35 hit points
  // with 12 damage on the top one leave 338.
  int64_t total = int64_t{count} * creature.hitPoints - damageOnTop;
  if (subtractPending) total = std::max<int64_t>(0, total - pendingDamage);
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

// Capped at what the stack has left, so 400 damage on 338 hit points is kept as 338.
void combatStack::SetPendingDamage(int amount) { pendingDamage = std::min(amount, GetTotalHitPoints(false)); }

int combatStack::GetControllingSide() const { return HasSpell(kSpellHypnotize) ? 1 - sideOf(side) : sideOf(side); }

hero* combatStack::GetOwnerHero() const { return battle_ ? battle_->heroes[sideOf(side)] : nullptr; }

hero* combatStack::GetControllingHero() const {
  return battle_ ? battle_->heroes[GetControllingSide()] : nullptr;
}

bool combatStack::IsEnemyOf(const combatStack* other) const {
  // The stack itself must be ruled out: under Hypnotize its controlling side differs from its own
  // side, so it would count as its own enemy.
  if (!other || other == this) return false;
  return GetControllingSide() != other->side;
}

void combatStack::SetupLuck(const hero* h, const armyGroup* army, const town* t, const hero* enemyHero,
                            const armyGroup* enemyArmy, bool noLuck) {
  luck = 0;
  if (noLuck) return;
  if ((h && h->IsWearingArtifact(kArtifactNoLuck)) || (enemyHero && enemyHero->IsWearingArtifact(kArtifactNoLuck))) {
    return;
  }
  luck = army ? army->GetLuck(h, t, enemyHero, enemyArmy, false, false) : 0;
  if (HasSpell(kSpellFortune)) luck += fortuneBonus;
  if (HasSpell(kSpellMisfortune)) luck -= misfortuneMalus;
}

void combatStack::SetupMorale(const hero* h, const armyGroup* army, const town* t, const hero* enemyHero,
                              const armyGroup* enemyArmy, bool noMorale) {
  morale = 0;
  if (noMorale || TestFlags(kStackNoMorale)) return;
  int m = army ? army->GetMorale(h, t, enemyHero, enemyArmy, false, false) : 0;
  if (HasSpell(kSpellMirth)) m += mirthBonus;
  if (HasSpell(kSpellSorrow)) m -= sorrowMalus;
  // The floor comes before the artifact's cap: for these creatures a morale of -2 is raised to 1
  // here and then cut to 0 if either hero wears the artifact. The cap leaves negative morale
  // alone.
  if (creatureType == kCreatureHighMoraleA || creatureType == kCreatureHighMoraleB) m = std::max(m, 1);
  const bool noGoodMorale = (h && h->IsWearingArtifact(kArtifactNoGoodMorale)) ||
                            (enemyHero && enemyHero->IsWearingArtifact(kArtifactNoGoodMorale));
  if (noGoodMorale && m > 0) m = 0;
  morale = m;
}

void combatStack::BeginTurn() {
  // Without this a second call in the same round would count the spells down twice.
  if (turnBegun) return;
  turnBegun = 1;
  if (TestFlags(kStackDefending)) {
    // Flag and bonus are removed together, so that a later turn does not subtract the bonus again.
    creature.flags &= ~kStackDefending;
    creature.defence -= defendBonus;
  }
  // Healing and the spell countdown wait until placement is over, but a defending stance has
  // already been dropped by now.
  if (battle_ && battle_->placementPhase) return;
  if ((creatureType == kCreatureRegeneratingA || creatureType == kCreatureRegeneratingB) && damageOnTop > 0) {
    damageOnTop = 0;
    if (battle_) battle_->ShowRegeneration(*this);
  }
  CountDownOwnTurnSpells();
}

void combatStack::BeginRound() {
  if (count <= 0) return;
  creature.flags &= ~(kStackGoodMoralePending | kStackWaiting | kStackHadTurn);
  turnBegun = 0;
  ResetRetaliations();
  if (battle_ && battle_->placementPhase) return;
  CountDownSpells();
  // Tested after the countdown, so that Poison which has just run out does no more harm. The
  // factor falls from 1 by 0.1 a round and stops at 0.5.
  if (HasSpell(kSpellPoison)) {
    const int before = creature.hitPoints;
    hitPointFactor = std::max(hitPointFactor - 0.1f, 0.5f);
    RecomputeHitPoints();
    // The marks are set only if the hit points actually fell; wasHit is what gives the stack a
    // part in AnimateReactions.
    if (creature.hitPoints < before) {
      SetSpellOverlay(true);
      wasHit = 1;
      if (battle_) battle_->ShowPoisoning(*this);
    }
  }
  if (lifetime == 0) Die();
}
