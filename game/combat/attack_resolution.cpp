// How one stack attacks another: the attack order on a hex, melee strikes
// with the target's retaliation and the second strike, striking all around,
// breath, shots and area shots, and the luck roll before every blow. The
// damage each blow does is in stack_damage.cpp.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/shell/random.h"

#include <algorithm>

namespace {

// Carries out an attack from the choice of target down to each single blow. AttackHex stores the
// victim in targetSide, targetIndex and targetHex, then hands over to Shoot or MeleeAttack, which
// decide how many blows fall and in what order. Strike and ShootOnce carry out one blow each: they
// roll luck first, take damage and kills from DealDamage, then have the reactions played and the
// log written. Strike's answer goes back to MeleeAttack, where true withholds the retaliation. The
// inArea and spellMarks marks keep a stack that covers several struck hexes from being hit twice
// by one blow.
constexpr int kCreatureThreeHeads = 47;
constexpr int kCreatureAreaShooter = 45;
constexpr int kCreatureDeathCloudA = 64;
constexpr int kCreatureDeathCloudB = 65;
constexpr int kCreatureHydraA = 110;
constexpr int kCreatureHydraB = 111;
constexpr int kLuckText = 46;
constexpr int kLuckEffect = 18;
constexpr int kLuckEffectDelay = 100;
// The pause between the blows of an exchange at normal combat speed.
constexpr int kExchangePause = 150;
// Attack poses by the direction of the blow: melee, shooting, breath.
constexpr uint8_t kPoseUp = 11;
constexpr uint8_t kPoseLevel = 12;
constexpr uint8_t kPoseDown = 13;
// The offsets move a whole set of three poses: melee uses 11-13, shooting 14-16 and breath 17-19,
// so up, level and down must keep the same order in each set.
constexpr uint8_t kShootingPoseOffset = 3;
constexpr uint8_t kBreathPoseOffset = 6;

// Callers pass neighbour hexes that may lie off the field, so the hex is tested before it indexes
// hexes; null stands for no battle, no such hex or nobody there.
combatStack* stackOn(const combatManager* battle, int hex) {
  if (!IsValidHex(hex) || !battle) return nullptr;
  return battle->hexes[hex].GetStack();
}

// A direction 0-5 that points behind the stack.
bool isBehind(const combatStack& stack, int direction) {
  // Directions 6 and 7, and the -1 of a missing direction, never count as behind, so they cause no
  // turn.
  if (direction < 0 || direction > 5) return false;
  return stack.FacesRight() ? direction >= 3 : direction <= 2;
}

void pauseBetweenBlows(const combatStack& stack) { stack.View().Pause(kExchangePause); }

// Directions 0, 5 and 6 point up, 1 and 4 are level, and the rest point down. Breath is tested
// before the ballista, so only one offset is ever added: direction 1 with breath gives 12 + 6 =
// 18. The two hydra types keep the level pose whatever the direction.
uint8_t attackPose(const combatStack& attacker, int direction, bool breath) {
  if (attacker.creatureType == kCreatureHydraA || attacker.creatureType == kCreatureHydraB) return kPoseLevel;
  uint8_t pose = kPoseDown;
  if (direction == 0 || direction == 5 || direction == 6) {
    pose = kPoseUp;
  } else if (direction == 1 || direction == 4) {
    pose = kPoseLevel;
  }
  if (breath) return static_cast<uint8_t>(pose + kBreathPoseOffset);
  if (attacker.creatureType == kCreatureBallista) return static_cast<uint8_t>(pose + kShootingPoseOffset);
  return pose;
}

// Turns the stack around for a blow with the manager's active stack set
// to it, as the turn's animation expects.
void turnAsActive(combatStack& stack) {
  combatManager& battle = *stack.Battle();
  // The blow may fall during another stack's turn, so the manager's real active stack is put back
  // once the turn is done.
  const int savedSide = battle.activeSide;
  const int savedIndex = battle.activeStackIndex;
  battle.activeSide = stack.side;
  battle.activeStackIndex = stack.index;
  stack.PrepareRedraw();
  stack.TurnAround(true);
  battle.activeSide = savedSide;
  battle.activeStackIndex = savedIndex;
}

}  // namespace

// A count of 0 takes the plural like any number but 1, and a missing name becomes an empty string,
// so the result is never null.
const char* combatStack::Name() const {
  const char* name = CreatureName(creatureType, count != 1);
  return name ? name : "";
}

// Returns false, with the target fields left at -1, when the hex holds no other stack. Once a
// target is found it returns true, even if no melee direction leads to it and no blow falls.
bool combatStack::AttackHex(int h, bool turnBack) {
  targetSide = -1;
  targetIndex = -1;
  combatStack* target = stackOn(battle_, h);
  if (!target || target == this) return false;
  combatManager& battle = *battle_;
  battle.Drawn().SetActiveOutline(false);
  battle.ClearHoverHighlight(true);
  // Set before the attack starts, because Shoot finds its victim through the side and index, and
  // an area shot is centred on targetHex.
  targetSide = target->side;
  targetIndex = target->index;
  targetHex = h;
  if (CanShoot(nullptr)) {
    Shoot();
  } else {
    const int direction = GetDirectionToStack(hex, target);
    if (direction >= 0) {
      if (isBehind(*this, direction)) {
        PrepareRedraw();
        TurnAround(true);
      } else {
        // Without a turn before the blow there is nothing to undo, so the caller's wish to turn
        // back is dropped; otherwise the stack would end up facing the wrong way.
        turnBack = false;
      }
      MeleeAttack(direction);
      if (count > 0 && !IsGone() && turnBack) TurnAround(true);
    }
  }
  battle.Drawn().SetActiveOutline(true);
  return true;
}

void combatStack::MeleeAttack(int direction) {
  if (stackFigure* figure = Figure()) figure->drawState = 6;
  combatStack* target = stackOn(battle_, GetAdjacentHexOfBody(hex, direction));
  if (!target) return;
  combatManager& battle = *battle_;
  // The direction back to the attacker is taken before any blow and serves both for turning the
  // target and for aiming its retaliation.
  const int back = target->GetDirectionToStack(target->hex, this);
  const bool targetTurned = isBehind(*target, back);
  if (targetTurned) turnAsActive(*target);
  // Noted before the blow, since Strike reads struckWhileBlind for its answer; both notes last
  // through the retaliation and are cleared before a second strike.
  target->struckWhileBlind = target->HasSpell(kSpellBlindness) ? 1 : 0;
  target->struckWhileParalysed = target->HasSpell(kSpellParalysis) ? 1 : 0;
  const bool noRetaliation = Strike(*target, direction);
  // The walked distance counts for the first blow only; the second strike finds it at 0.
  hexesWalked = 0;
  if (target->count > 0 && !TestFlags(kStackNoRetaliation) && !target->HasSpell(kSpellStoneGaze) &&
      target->retaliationsLeft > 0 && !noRetaliation) {
    pauseBetweenBlows(*this);
    // The side in control is swapped for the answering blow, 0 to 1 or 1 to 0, and the same sum
    // swaps it back afterwards. The two lines must stay paired, or control would remain with the
    // other side.
    battle.controllingSide = 1 - battle.controllingSide;
    target->Strike(*this, back);
    battle.controllingSide = 1 - battle.controllingSide;
    --target->retaliationsLeft;
  }
  target->struckWhileBlind = 0;
  target->struckWhileParalysed = 0;
  // The attacker's state is tested again because the retaliation may have changed it. A stack that
  // shoots gets no second blow in melee, and the second blow is never answered.
  if (TestFlags(kStackDoubleStrike) && target->count > 0 && !TestFlags(kStackShoots) &&
      !HasSpell(kSpellBlindness) && !HasSpell(kSpellStoneGaze) && !HasSpell(kSpellParalysis) && count > 0) {
    pauseBetweenBlows(*this);
    Strike(*target, direction);
  }
  if (!target->TestFlags(kStackDead) && targetTurned) turnAsActive(*target);
  BreakSpellsOnEvent(1);
  targetSide = -1;
}

// Returns true when the target must not retaliate: a hit ability landed, or the target was struck
// blind and its blindRetaliationFactor is 0. MeleeAttack uses this only for the first blow.
bool combatStack::Strike(combatStack& target, int direction) {
  combatManager& battle = *battle_;
  battle.ClearHitMarkers();
  const bool allAround = TestFlags(kStackMultiHead);
  uint8_t excluded = 0;
  combatStack* behind = nullptr;
  if (allAround) {
    // Bit d of the mask leaves out direction d. The three-headed creature adds bits to it, keeping
    // at most the struck direction and its two neighbours, and a direction already blocked stays
    // blocked.
    excluded = GetBlockedDirections(hex, HasSpell(kSpellBerserk) ? 2 : 1, -1);
    if (creatureType == kCreatureThreeHeads) {
      for (int d = 0; d < 8; ++d) {
        if (d != direction && d != NextDirection(direction) && d != PreviousDirection(direction)) {
          excluded = static_cast<uint8_t>(excluded | (1 << d));
        }
      }
    }
  } else {
    // The target is marked before the hex behind it is looked up, so a target that also fills that
    // hex is dropped as second victim and not damaged twice.
    target.inArea = 1;
    if (TestFlags(kStackBreath)) {
      behind = stackOn(battle_, GetAdjacentHex(GetAdjacentHexOfBody(hex, direction), direction));
      if (behind && behind->inArea) behind = nullptr;
      if (behind) behind->inArea = 1;
    }
  }
  PrepareRedraw();
  battle.MarkStack(side, index);
  RollLuck();
  int damage = 0;
  int kills = 0;
  int fireShield = 0;
  int hitPointsBefore = 0;
  int behindDamage = 0;
  int behindKills = 0;
  if (allAround) {
    StrikeAllAround(excluded, &damage, &kills, &fireShield);
  } else {
    battle.MarkStack(target.side, target.index);
    if (behind) battle.MarkStack(behind->side, behind->index);
    // Read before DealDamage, since the after-hit ability is given the hit points from before the
    // blow.
    hitPointsBefore = target.GetTotalHitPoints(false);
    fireShield = DealDamage(target, false, &damage, &kills);
    if (fireShield >= 1) target.fireShieldStruck = 1;
    // The second victim's fire shield is not answered.
    if (behind) DealDamage(*behind, false, &behindDamage, &behindKills);
  }
  struck = 1;
  attackGroup = attackPose(*this, direction, behind != nullptr);
  const bool abilityLanded = ApplyHitAbility(*this, target);
  battle.PlayReactions(-1, true);
  if (!allAround) {
    if (behind && behind->creatureType != target.creatureType) {
      battle.View().LogDamage(Name(), count, damage + behindDamage, nullptr, kills + behindKills);
    } else {
      battle.View().LogDamage(Name(), count, damage, &target, kills);
    }
  }
  ApplyAfterHitAbility(*this, target, damage, kills, hitPointsBefore);
  // The attacker pays for the fire shield last, after its own blow has been played, logged and
  // followed by its ability.
  if (fireShield >= 1) TakeFireShieldDamage(fireShield);
  return abilityLanded || (target.struckWhileBlind && target.blindRetaliationFactor == 0.0f);
}

// Strikes the stacks around the attacker that the mask does not leave out, and sums damage, kills
// and fire shield damage. Each out pointer may be null. The log gets a victim only if all those
// struck share one creature type.
void combatStack::StrikeAllAround(uint8_t excluded, int* damage, int* kills, int* fireShield) {
  combatManager& battle = *battle_;
  int totalDamage = 0;
  int totalKills = 0;
  int totalFire = 0;
  const combatStack* victim = nullptr;
  bool oneType = true;
  for (int d = 0; d < 8; ++d) {
    if (excluded & (1 << d)) continue;
    combatStack* struckStack = stackOn(battle_, GetAdjacentHexOfBody(hex, d));
    // A stack next to the attacker in two directions is met twice; inArea, set below after the
    // first hit, skips it the second time.
    if (!struckStack || struckStack->inArea) continue;
    int dealt = 0;
    int killed = 0;
    const int fire = DealDamage(*struckStack, false, &dealt, &killed);
    if (fire > 0) {
      struckStack->fireShieldStruck = 1;
      totalFire += fire;
    }
    totalDamage += dealt;
    totalKills += killed;
    battle.MarkStack(struckStack->side, struckStack->index);
    struckStack->inArea = 1;
    if (victim && victim->creatureType != struckStack->creatureType) oneType = false;
    if (!victim) victim = struckStack;
  }
  battle.View().LogDamage(Name(), count, totalDamage, oneType ? victim : nullptr, totalKills);
  if (damage) *damage = totalDamage;
  if (kills) *kills = totalKills;
  if (fireShield) *fireShield = totalFire;
}

void combatStack::Shoot() {
  if (!HasTargetStack() || !battle_) return;
  combatStack* target = battle_->GetStack(targetSide, targetIndex);
  if (!target) return;
  bool turned = false;
  // A target at the same x as the shooter's second hex causes no turn; otherwise the shooter turns
  // only if it faces away, and turns back after the last shot.
  if (IsValidHex(target->hex) && IsValidHex(GetSecondHex())) {
    const int targetX = battle_->hexes[target->hex].x;
    const int ownX = battle_->hexes[GetSecondHex()].x;
    if ((targetX > ownX && !FacesRight()) || (targetX < ownX && FacesRight())) {
      PrepareRedraw();
      TurnAround(true);
      turned = true;
    }
  }
  ShootOnce(*target);
  // Further shots need survivors in the target. A ballista whose hero has artillery at level 2 or
  // more gets one more, on top of any double strike.
  if (TestFlags(kStackDoubleStrike) && target->count > 0) ShootOnce(*target);
  if (creatureType == kCreatureBallista && target->count > 0) {
    const hero* h = GetControllingHero();
    if (h && h->skillLevel[kSecondarySkillArtillery] >= 2) ShootOnce(*target);
  }
  if (turned) TurnAround(true);
  BreakSpellsOnEvent(1);
}

void combatStack::ShootOnce(combatStack& target) {
  combatManager& battle = *battle_;
  RollLuck();
  battle.View().AnimateShot(*this, target);
  const hero* own = battle.heroes[side];
  if (!(own && own->IsWearingArtifact(kArtifactAmmoCart))) --creature.shots;
  const bool fireball = creatureType == kCreatureAreaShooter;
  const bool deathCloud = creatureType == kCreatureDeathCloudA || creatureType == kCreatureDeathCloudB;
  if (fireball || deathCloud) {
    const spellTraits* spell = GetSpellTraits(fireball ? kSpellFireball : kSpellDeathCloud);
    battleView& view = battle.View();
    if (spell && spell->soundName) view.PlaySampleInGroup(spell->soundName, 2);
    if (spell) view.PlayEffectAtHex(spell->animation, targetHex, fireball ? 50 : 100, false);
    battle.ClearStackMarks();
    int damage = 0;
    int kills = 0;
    const combatStack* victim = nullptr;
    bool oneType = true;
    // Steps 0 to 5 take the neighbours and step 6 the centre. Nothing here tests the side, so the
    // shooter's own stacks in the area are hit too.
    for (int d = 0; d <= 6; ++d) {
      const bool centre = d == 6;
      combatStack* hit = stackOn(battle_, centre ? targetHex : GetNeighbourHex(targetHex, d));
      if (!hit || hit->index >= kCreatureStacksPerSide || battle.spellMarks[hit->side][hit->index]) continue;
      // The death cloud spares stacks that are not living around the centre, but the stack on the
      // centre hex is hit whatever it is.
      if (deathCloud && !centre && !hit->TestFlags(kStackLiving)) continue;
      battle.spellMarks[hit->side][hit->index] = 1;
      int dealt = 0;
      int killed = 0;
      DealDamage(*hit, true, &dealt, &killed);
      damage += dealt;
      kills += killed;
      if (victim && victim->creatureType != hit->creatureType) oneType = false;
      if (!victim) victim = hit;
    }
    if (damage <= 0) return;
    battle.View().LogDamage(Name(), count, damage, oneType ? victim : nullptr, kills);
    battle.PlayReactions(fireball && spell ? spell->animation : -1, true);
    return;
  }
  int damage = 0;
  int kills = 0;
  DealDamage(target, true, &damage, &kills);
  battle.PlayReactions(-1, true);
  battle.View().LogDamage(Name(), count, damage, &target, kills);
}

// The chance is luck in 24, with luck capped at 3: luck 2 succeeds on a roll of 1 or 2, and luck 5
// counts as 3. Clearing lucky first keeps an earlier blow's luck from carrying over.
void combatStack::RollLuck() {
  lucky = 0;
  // Returns before the random draw, so a stack without a hero or with no positive luck uses up no
  // random number.
  if (!GetControllingHero() || luck <= 0) return;
  if (RandomBetween(1, 24) > std::min(luck, 3)) return;
  lucky = 1;
  battleView& view = View();
  view.PlaySampleInGroup("goodluck.82m", 2);
  view.Log(kLuckText, Name());
  view.PlayEffectOnStack(kLuckEffect, *this, kLuckEffectDelay, false);
}
