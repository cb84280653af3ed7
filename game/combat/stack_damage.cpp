// The damage of one blow and what it does to a stack: the base roll, the
// bonuses, the attack and defence factor with the shooting penalties, the
// target's reductions, taking damage, the fire shield's answer, and death
// with its corpse and clone.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kCreatureJousterA = 10;
constexpr int kCreatureJousterB = 11;
constexpr int kCreaturePikeA = 0;
constexpr int kCreaturePikeB = 1;
constexpr int kCreatureNoWallPenaltyA = 34;
constexpr int kCreatureNoWallPenaltyB = 35;
constexpr int kCreatureDeathBlow = 67;
constexpr int kDoubleDamageText = 366;
constexpr int kDeathBlowPluralText = 367;
constexpr int kHatredText = 369;
constexpr int kHatredPluralText = 370;
// The chance in percent that a ballista's shot does double damage, by its
// hero's level of artillery.
constexpr int kArtilleryChance[4] = {0, 50, 75, 100};
// Pairs of elementals that do double damage to each other.
constexpr int kOpposedElementals[4][2] = {{113, 112}, {112, 113}, {115, 114}, {114, 115}};
// Fire-shield damage is answered with this effect.
constexpr int kFireShieldEffect = 11;
constexpr int kCorpseLimit = combatHex::kMaxCorpses;
constexpr int kHeroCheerChance = 59;
// The second roll is made only when the cheer roll fails, so dismay comes in 79 percent of the
// remaining 41 percent, about 32 deaths in 100.
constexpr int kHeroDismayChance = 79;

}  // namespace

// Rolls, computes and applies one blow. The return value is not the damage but what the target's
// fire shield gives back; nothing here applies it, so the caller must. Damage and kills go out
// through the pointers, either of which may be null.
int combatStack::DealDamage(combatStack& target, bool ranged, int* damage, int* kills) {
  const int base = RollBaseDamage(false);
  int fireShield = 0;
  const int dealt = ComputeDamage(&target, base, ranged, false, hexesWalked, &fireShield);
  const int killed = target.TakeDamage(dealt);
  // Luck lasts for one blow. It is cleared only after ComputeDamage, because GetBonusDamage reads
  // it there.
  lucky = 0;
  if (damage) *damage = dealt;
  if (kills) *kills = killed;
  return fireShield;
}

int combatStack::RollBaseDamage(bool average) {
  int64_t n = count;
  // Half the creatures count, rounded down but at least one: 7 strike as 3, and 1 still strikes as
  // 1.
  if (HasSpell(kSpellForgetfulness) && TestFlags(kStackShoots)) n = std::max(count / 2, 1);
  int64_t lo = creature.minDamage;
  int64_t hi = creature.maxDamage;
  if (creatureType == kCreatureBallista) {
    // A ballista without a hero shoots with attack skill 0.
    const hero* h = GetControllingHero();
    const int64_t skill = h ? std::clamp<int>(h->primarySkills[0], 0, 99) : 0;
    lo *= skill + 1;
    hi *= skill + 1;
  }
  // Bless and Curse fix the damage per creature, so they return before the average and the dice
  // and give the same result for either. Bless is tested first and wins if both are present.
  if (HasSpell(kSpellBless)) return ClampToInt(n * (hi + blessBonus));
  if (HasSpell(kSpellCurse)) return ClampToInt(n * std::max<int64_t>(lo - curseMalus, 1));
  if (average) return ClampToInt(n * (lo + hi) / 2);
  if (n <= 0) return 0;
  // Rolls are made between int bounds; a ballista's multiplied range is
  // held there.
  const int rollLo = ClampToInt(lo);
  const int rollHi = ClampToInt(hi);
  int64_t sum = 0;
  // At most ten rolls are made. A larger stack scales their sum: 25 creatures whose ten rolls add
  // up to 30 deal 25 * 30 / 10 = 75.
  const int64_t rolls = std::min<int64_t>(n, 10);
  for (int64_t i = 0; i < rolls; ++i) sum += RandomBetween(rollLo, rollHi);
  if (n <= 10) return ClampToInt(sum);
  return ClampToInt(n * sum / 10);
}

// Adds the bonus to the base, then applies the attacker's factor and the target's reduction,
// cutting to an int after each. A base of 40 with a bonus of 10 and factors of 0.5 and 0.5 gives
// 50, 25, then 12. With a target the result is at least 1.
int combatStack::ComputeDamage(const combatStack* target, int base, bool ranged, bool noSideEffects, int walked,
                               int* fireShield) {
  if (fireShield) *fireShield = 0;
  if (!target) return 0;
  const int bonus = GetBonusDamage(base, ranged, *target, noSideEffects, walked);
  const int64_t total = int64_t{base} + bonus;
  // The shield's answer is worked out from base plus bonus, before the factor and the reduction,
  // and from the target's hit points before DealDamage takes the blow off them.
  if (fireShield && battle_) {
    *fireShield = battle_->EstimateFireShieldDamage(ClampToInt(total), *this, *target,
                                                           target->GetTotalHitPoints(false));
  }
  const double x = GetDamageFactor(*target, ranged);
  const double y = target->GetDamageReduction(ranged);
  const int scaled = TruncToInt(x * static_cast<double>(total));
  return std::max(1, TruncToInt(y * scaled));
}

// Most bonuses are shares of the base and add up instead of multiplying: a lucky blow of base 100
// with 10 points more attack than defence gains 100 + 50. With noSideEffects the random doublings,
// log lines and sounds are left out.
int combatStack::GetBonusDamage(int base, bool ranged, const combatStack& target, bool noSideEffects, int walked) {
  int r = 0;
  if ((creatureType == kCreatureJousterA || creatureType == kCreatureJousterB) &&
      target.creatureType != kCreaturePikeA && target.creatureType != kCreaturePikeB) {
    r = TruncToInt(walked * 0.05 * base);
  }
  if (lucky > 0) r += base;
  const int a = GetAttack(&target, ranged);
  const int d = target.GetDefense(this, true);
  // Each point of attack above defence adds 5 percent of the base, up to 300 percent at 60 points.
  // The opposite case, attack below defence, is handled in GetDamageFactor, so only one of the two
  // ever changes a blow.
  if (a >= d) r = TruncToInt(base * std::min((a - d) * 0.05, 3.0) + r);
  if (creatureType == kCreatureBallista && !noSideEffects) {
    const hero* h = GetControllingHero();
    const int level = h ? std::clamp<int>(h->skillLevel[kSecondarySkillArtillery], 0, 3) : 0;
    if (RandomBetween(1, 100) <= kArtilleryChance[level]) {
      r += base;
      View().Log(kDoubleDamageText, Name());
    }
  }
  // The flag is tested before the roll, so an estimate draws no random number here.
  if (creatureType == kCreatureDeathBlow && !noSideEffects && RandomBetween(1, 100) <= 20) {
    r += base;
    battleView& view = View();
    view.Log(count == 1 ? kDoubleDamageText : kDeathBlowPluralText, Name());
    WaitAndReleaseSample(view.PlaySample("Deathblo.wav"), 10000);
  }
  for (const auto& pair : kOpposedElementals) {
    if (creatureType == pair[0] && target.creatureType == pair[1]) r += base;
  }
  if (CreatureHates(creatureType, target.creatureType)) {
    r += base / 2;
    if (!noSideEffects) View().Log(count == 1 ? kHatredText : kHatredPluralText, Name(), target.Name());
  }
  if (const hero* h = GetControllingHero()) {
    const double factor = ranged ? h->GetArcheryFactor() : h->GetOffenseFactor();
    r = TruncToInt(base * factor + r);
    if (HasSpell(kSpellBless)) r += h->GetSpellSpecialtyBonus(kSpellBless, creature.level, base);
  }
  return r;
}

double combatStack::GetDamageFactor(const combatStack& target, bool ranged) const {
  double x = 1.0;
  const int a = GetAttack(&target, ranged);
  const int d = target.GetDefense(this, true);
  // Each missing point of attack costs 2.5 percent, so 8 points leave 0.8; the floor of 0.3 is
  // reached at 28 points.
  if (a < d) x = std::max(1.0 - (d - a) * 0.025, 0.3);
  if (ranged && battle_) {
    if (creatureType != kCreatureNoWallPenaltyA && creatureType != kCreatureNoWallPenaltyB) {
      const int from = TestFlags(kStackTwoHex) ? GetSecondHex() : hex;
      // The wall and range penalties multiply, so a shot that suffers both keeps a quarter of its
      // damage.
      if (battle_->HasWallPenalty(GetControllingSide(), from, target.hex)) x *= 0.5;
    }
    if (battle_->HasRangePenalty(*this, target)) x *= 0.5;
  }
  if (!ranged && TestFlags(kStackShoots) && !TestFlags(kStackFullMelee)) x *= 0.5;
  const spellTraits* blindness = GetSpellTraits(kSpellBlindness);
  const double paralysed = blindness ? blindness->effect[2] / 100.0 : 0.0;
  // When both marks are set the smaller factor counts, not their product. If the spell's traits
  // are not found the paralysed factor is 0, and ComputeDamage still raises the result to 1.
  if (struckWhileBlind) {
    const double blind = blindRetaliationFactor;
    x *= struckWhileParalysed ? std::min(blind, paralysed) : blind;
  } else if (struckWhileParalysed) {
    x *= paralysed;
  }
  return x;
}

double combatStack::GetDamageReduction(bool ranged) const {
  double y = 1.0;
  if (ranged && HasSpell(kSpellAirShield)) {
    y = airShieldFactor;
  } else if (!ranged && HasSpell(kSpellShield)) {
    y = shieldFactor;
  }
  if (HasSpell(kSpellStoneGaze)) y *= 0.5;
  if (const hero* h = GetControllingHero()) y *= h->GetArmorerFactor();
  return y;
}

// The wound already on the top creature is added to the new damage, and the whole is split into
// kills and a new wound. With 10 hit points each, a wound of 4 and a blow of 27 make 31: three die
// and the next carries 1.
int combatStack::TakeDamage(int amount) {
  const int hitPoints = HitPointsPerCreature();
  const int64_t total = int64_t{std::max(amount, 0)} + std::max(damageOnTop, 0);
  damageOnTop = static_cast<int>(total % hitPoints);
  int64_t kills = total / hitPoints;
  // Any call wipes out a clone, even with an amount of 0.
  if (TestFlags(kStackClone)) {
    kills = count;
    damageOnTop = 0;
  }
  wasHit = 1;
  if (kills > 0) {
    // The figure must get the count from before the losses, so this precedes the subtraction.
    if (stackFigure* figure = Figure()) figure->shownCount = count;
  }
  kills = std::clamp<int64_t>(kills, 0, std::max(count, 0));
  count -= static_cast<int>(kills);
  // Only marks the death; Die does the actual removal and clears the mark.
  if (count <= 0) diedNow = 1;
  BreakSpellsOnEvent(2);
  return static_cast<int>(kills);
}

// Here this stack is the one being burnt, and it must be in a battle, as battle_ is used
// unchecked. The stacks marked fireShieldStruck show the overlay, and the mark is cleared on all
// stacks so that it serves one answer only.
void combatStack::TakeFireShieldDamage(int amount) {
  combatManager& battle = *battle_;
  PrepareRedraw();
  battle.MarkStack(side, index);
  for (auto& sideStacks : battle.stacks) {
    for (combatStack& stack : sideStacks) {
      if (stack.fireShieldStruck) {
        battle.MarkStack(stack.side, stack.index);
        stack.SetSpellOverlay(true);
      }
      stack.fireShieldStruck = 0;
    }
  }
  const int kills = TakeDamage(amount);
  SampleHandle sound;
  const spellTraits* spell = GetSpellTraits(kSpellFireShield);
  if (spell && spell->soundName) sound = battle.View().PlaySample(spell->soundName);
  battle.PlayReactions(kFireShieldEffect, true);
  battle.View().LogDamage(SpellName(kSpellFireShield), 1, amount, this, kills);
  WaitAndReleaseSample(sound, 10000);
}

// The dead flag makes a second call harmless. Spells are removed only after the Hypnotize test,
// which still needs them, and the flag is set before the clone is followed.
void combatStack::Die(bool dissolve) {
  if (TestFlags(kStackDead)) return;
  DetachAuras();
  ReleaseBindings();
  combatManager* battle = battle_;
  if (battle && !HasSpell(kSpellHypnotize) && (side == 0 || side == 1)) {
    // One-shot requests for the heroes' cheer and dismay poses.
    if (RandomInRange(1, 100) <= kHeroCheerChance) {
      battle->roundFlags[0][side] = 1;
    } else if (RandomInRange(1, 100) <= kHeroDismayChance) {
      battle->roundFlags[1][1 - side] = 1;
    }
  }
  RemoveAllSpells();
  // A stack whose time ran out dies with its creatures.
  count = 0;
  creature.flags |= kStackDead;
  diedNow = 0;
  // Outside a battle or off the field there are no cells to free, and the clone links are left as
  // they are.
  if (!battle || !IsValidHex(hex)) return;
  const bool twoHex = TestFlags(kStackTwoHex);
  const int cells[2] = {hex, GetSecondHex()};
  const int cellCount = twoHex && IsValidHex(cells[1]) ? 2 : 1;
  bool leavesNoCorpse = false;
  if (TestFlags(kStackSummoned) || TestFlags(kStackNoCorpse)) {
    if (index >= 0 && index < kCreatureStacksPerSide) battle->diedThisRound[side][index] = 1;
    battle->someoneDied = 1;
    leavesNoCorpse = true;
  } else {
    bool room = true;
    // A two-hex stack leaves a corpse in both cells or in neither: one full cell is enough to
    // prevent it.
    for (int c = 0; c < cellCount; ++c) room = room && battle->hexes[cells[c]].corpseCount < kCorpseLimit;
    if (room) {
      for (int c = 0; c < cellCount; ++c) {
        combatHex& cell = battle->hexes[cells[c]];
        if (cell.occupantSide == 0 || cell.occupantSide == 1) {
          // AddCorpse is given the cell's occupant fields, so it must run before the loop below
          // resets them.
          cell.AddCorpse(cell.occupantSide, cell.occupantIndex, cell.occupantCell);
        }
      }
    }
    battle->Drawn().DropHoverOutline();
    for (int c = 0; c < cellCount; ++c) {
      combatHex& cell = battle->hexes[cells[c]];
      if (cell.GetStack() == this) {
        cell.occupantSide = -1;
        cell.occupantIndex = combatHex::kNone;
      }
    }
  }
  if (TestFlags(kStackClone)) {
    combatStack* original = battle->GetStack(side, cloneOf);
    if (original && original->clone == index) original->clone = -1;
  }
  if (combatStack* copy = battle->GetStack(side, clone)) {
    // The link is cut before the copy dies, so the copy's own Die finds nothing left to unlink.
    clone = -1;
    copy->count = 0;
    // Remembered before Die sets the flag, so a copy that was already dead does not cause a
    // dissolve now.
    const bool copyWasDead = copy->TestFlags(kStackDead);
    copy->Die(false);
    leavesNoCorpse = leavesNoCorpse || (!copyWasDead && copy->index >= 0 && copy->index < kCreatureStacksPerSide &&
                                        battle->diedThisRound[side][copy->index]);
  }
  // One dissolve takes this stack and its clone away together.
  if (dissolve && leavesNoCorpse) battle->DissolveDeadStacks();
}

void combatStack::RecomputeHitPoints() {
  const double aging = HasSpell(kSpellAging) ? 0.5 : 1.0;
  // The rounding constant is the single-precision 0.95.
  const double hitPoints = baseHitPoints * static_cast<double>(hitPointFactor) * aging + static_cast<double>(0.95f);
  // Adding 0.95 rounds nearly every fraction up: 15 hit points halved by Aging give 7.5 + 0.95 =
  // 8.45, so 8.
  creature.hitPoints = std::max(1, TruncToInt(hitPoints));
  // Keeps the wound below a full creature when hit points shrink: a wound of 12 becomes 7 at 8 hit
  // points, so the change alone kills nobody.
  damageOnTop = std::min(damageOnTop, creature.hitPoints - 1);
}
