// The casts whose whole work is a change of spells on stacks: the duration
// spells on one stack or on all, dispel and the creatures' dispel, cure,
// the disrupting ray and berserk.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// Carries out casts that put spells on stacks or take them off, and shows the result. With a
// target, a cast works on that stack alone; without one, the duration spells, dispel and cure
// visit the stacks of both sides and set spellMarks for those affected, and the marks then tell
// the animation where to play. The marks are shared by the whole battle, so they are cleared
// before a new set is made. Changes to the stacks are made even in a hidden battle, where the
// effects drawn directly from here are skipped.
constexpr int kRayText = 92;
constexpr int kBerserkEffect = 35;
constexpr int kPulseFrameTime = 100;
// An obstacle goes in a mass dispel when its hex has at least one of these feature bits.
constexpr int32_t kDispelledFeatures = kHexQuicksand | kHexLandMine | kHexFireWall | kHexForceField;

// The spell indexes the table unchecked, so it must already be a valid number.
int animationOf(int spell) { return gSpellTraits[static_cast<std::size_t>(spell)].animation; }

void playOn(combatManager& battle, int spell, combatStack& stack, bool wince = false) {
  if (!battle.IsBattleHidden()) battle.PlayEffectOnStack(animationOf(spell), stack, 0, wince);
}

// Every spell but poison comes off.
void dispelAll(combatStack& stack) {
  // RemoveSpell ignores spells that are not active and refuses permanent ones, so the disrupting
  // ray stays on as well. Walking the numbers, not activeSpells, matters because RemoveSpell
  // erases from that list.
  for (int spell = 0; spell < kStackSpells; ++spell) {
    if (spell != kSpellPoison) stack.RemoveSpell(spell);
  }
}

// Slots with a negative creatureType are skipped. The count is not looked at, so a visitor that
// cares whether creatures are left must test that itself.
template <typename Visit>
void forEachStack(combatManager& battle, Visit visit) {
  for (int side = 0; side < kCombatSides; ++side) {
    for (int index = 0; index < battle.stackCount[side]; ++index) {
      combatStack& stack = battle.stacks[side][index];
      if (stack.creatureType >= 0) visit(side, index, stack);
    }
  }
}

std::vector<combatStack*> markedStacks(combatManager& battle) {
  std::vector<combatStack*> marked;
  forEachStack(battle, [&](int side, int index, combatStack& stack) {
    if (battle.spellMarks[side][index]) marked.push_back(&stack);
  });
  return marked;
}

}  // namespace

// Draws the stacks once per tint and then once more without the tint. Spells other than bloodlust
// and stone gaze return before anything is changed.
void PulseStackColours(combatManager& battle, int spell, const std::vector<combatStack*>& stacks) {
  if (battle.IsBattleHidden() || stacks.empty()) return;
  // Bloodlust's red rises and fades; stone gaze's grey drains the colour
  // and gives it back.
  std::vector<float> tints;
  uint32_t bit = 0;
  if (spell == kSpellBloodlust) {
    bit = kStackTintA;
    // The two loops give 0.0 to 0.9 and then 1.0 down to 0.1, twenty frames in all; stone gaze
    // below has only the ten falling ones.
    for (int step = 0; step < 10; ++step) tints.push_back(static_cast<float>(step) / 10);
    for (int step = 10; step > 0; --step) tints.push_back(static_cast<float>(step) / 10);
  } else if (spell == kSpellStoneGaze) {
    bit = kStackTintB;
    for (int step = 10; step > 0; --step) tints.push_back(static_cast<float>(step) / 10);
  } else {
    return;
  }
  auto markAll = [&] {
    battle.ClearRedrawMarks();
    for (combatStack* stack : stacks) battle.MarkStack(stack->side, stack->index);
  };
  // The bit is set only while the tints are drawn. It comes off before the closing draw, so that
  // this draw leaves the stacks without it.
  for (combatStack* stack : stacks) stack->creature.flags |= bit;
  for (float tint : tints) {
    for (combatStack* stack : stacks) {
      if (stackFigure* figure = stack->Figure()) figure->effectTint = tint;
    }
    markAll();
    battle.DrawBattlefield(true, true, false, kPulseFrameTime, true, true);
  }
  for (combatStack* stack : stacks) stack->creature.flags &= ~bit;
  markAll();
  battle.DrawBattlefield(true, true, false, 0, true, false);
}

// The marks are cleared even when the spell number is refused, so the caller never animates marks
// left by an earlier cast. Hypnotized stacks are passed over, and each other stack gets its own
// roll; side is the caster's, while the marks go by the stack's own side.
void combatManager::ApplySpellToAll(hero* caster, int spell, int level, int duration, int side, bool creature) {
  ClearStackMarks();
  if (spell < 0 || spell >= kStackSpells) return;
  forEachStack(*this, [&](int stackSide, int index, combatStack& stack) {
    if (stack.HasSpell(kSpellHypnotize)) return;
    if (!RollSpellEffect(spell, side, stack, false, creature)) return;
    stack.ApplySpell(spell, duration, level, caster);
    spellMarks[stackSide][index] = 1;
  });
}

// The cast's power is used as the duration in rounds, before the record's duration function may
// replace it. Mind the argument order: ApplySpell takes duration before level, ApplySpellToAll
// level before duration.
void CastDurationSpell(const spellCast& cast) {
  combatManager& battle = cast.battle;
  // These spells pass a null hero on, so no hero's specialty can enter into the values they put
  // on.
  const bool noHero = cast.spell == kSpellPoison || cast.spell == kSpellBindingRoots || cast.spell == 75;
  hero* caster = noHero ? nullptr : cast.caster;
  if (cast.target) {
    cast.target->ApplySpell(cast.spell, cast.power, cast.level, caster);
    battle.AnnounceSpell(cast.creature, cast.spell, cast.target);
    playOn(battle, cast.spell, *cast.target, cast.spell == kSpellPoison);
    PulseStackColours(battle, cast.spell, {cast.target});
    return;
  }
  battle.ApplySpellToAll(caster, cast.spell, cast.level, cast.power, cast.casterSide, cast.creature);
  // The list is taken while the marks are fresh from ApplySpellToAll, and the colour pulse below
  // uses it.
  const std::vector<combatStack*> marked = markedStacks(battle);
  battle.AnnounceSpell(cast.creature, cast.spell, nullptr);
  battle.AnimateMarkedStacks(battle.spellMarks, animationOf(cast.spell), false);
  PulseStackColours(battle, cast.spell, marked);
}

// On one stack only its spells go. Cast on all, it also clears quicksand, mines, fire walls and
// force fields from the field, and it asks CanSpellAffectStack for stacks of both sides.
void CastDispel(const spellCast& cast) {
  combatManager& battle = cast.battle;
  if (cast.target) {
    playOn(battle, kSpellDispel, *cast.target);
    dispelAll(*cast.target);
    battle.AnnounceSpell(cast.creature, kSpellDispel, cast.target);
    return;
  }
  battle.ClearStackMarks();
  forEachStack(battle, [&](int side, int index, combatStack& stack) {
    if (!battle.CanSpellAffectStack(kSpellDispel, cast.casterSide, stack, true, cast.creature)) return;
    dispelAll(stack);
    battle.spellMarks[side][index] = 1;
  });
  battle.AnnounceSpell(cast.creature, kSpellDispel, nullptr);
  battle.AnimateMarkedStacks(battle.spellMarks, animationOf(kSpellDispel), false);
  for (size_t entry = 0; entry < battle.obstacles.size(); ++entry) {
    const obstacleEntry& obstacle = battle.obstacles[entry];
    if (!obstacle.inPlace || !IsValidHex(obstacle.hex)) continue;
    if (!(battle.hexes[obstacle.hex].features & kDispelledFeatures)) continue;
    // The effect and hex are copied first, because obstacle refers into the list that
    // RemoveObstacle works on.
    const int effect = obstacle.expiryEffect;
    const int hex = obstacle.hex;
    battle.RemoveObstacle(static_cast<int>(entry));
    if (effect != -1 && !battle.IsBattleHidden()) battle.PlayEffectAtHex(effect, hex, 0, false);
  }
}

// Takes off only battle spells whose attitude is 1; those at -1, the kind PutAntiMagic looks for,
// stay on.
void CastCreatureDispel(const spellCast& cast) {
  if (!cast.target) return;
  for (int spell = kFirstBattleSpell; spell <= kLastBattleSpell; ++spell) {
    if (gSpellTraits[static_cast<std::size_t>(spell)].attitude == 1) cast.target->RemoveSpell(spell);
  }
  cast.battle.AnnounceSpell(cast.creature, cast.spell, cast.target);
  playOn(cast.battle, cast.spell, *cast.target);
}

void CastCure(const spellCast& cast) {
  combatManager& battle = cast.battle;
  if (cast.target) {
    cast.target->Cure(cast.level, cast.power, cast.caster);
    playOn(battle, kSpellCure, *cast.target);
    battle.AnnounceSpell(cast.creature, kSpellCure, cast.target);
    return;
  }
  battle.ClearStackMarks();
  forEachStack(battle, [&](int side, int index, combatStack& stack) {
    // A mass cure reaches the caster's own side only, and leaves out its hypnotized stacks.
    if (side != cast.casterSide || stack.HasSpell(kSpellHypnotize)) return;
    if (!battle.CanSpellAffectStack(kSpellCure, cast.casterSide, stack, true, cast.creature)) return;
    stack.Cure(cast.level, cast.power, cast.caster);
    battle.spellMarks[side][index] = 1;
  });
  battle.AnnounceSpell(cast.creature, kSpellCure, nullptr);
  battle.AnimateMarkedStacks(battle.spellMarks, animationOf(kSpellCure), false);
}

// Lowers the defence here and not in a putOn, because ApplySpell calls putOn only when the spell
// is not yet active. That lets repeated rays add up: with a value of 3, defence 5 falls to 2 and
// then to 0.
void CastDisruptingRay(const spellCast& cast) {
  combatStack* target = cast.target;
  if (!target) return;
  if (!cast.battle.IsBattleHidden()) {
    static const float kEveryAngle[] = {0};
    static const char* const kRayMissile[] = {kRayMissileSprite};
    cast.battle.View().AnimateSpellMissile(cast.castX, cast.castY, target->GetCentreX(), target->GetCentreY(), 1,
                                           kEveryAngle, kRayMissile);
  }
  const spellTraits& ray = gSpellTraits[kSpellDisruptingRay];
  const int value = ray.effect[std::clamp(cast.level, 0, kSpellSchoolLevels - 1)];
  const int specialty =
      cast.caster ? cast.caster->GetSpellSpecialtyBonus(kSpellDisruptingRay, target->creature.level, value) : 0;
  const int before = target->creature.defence;
  target->creature.defence = std::max(0, before - value - specialty);
  playOn(cast.battle, kSpellDisruptingRay, *target);
  target->ApplySpell(kSpellDisruptingRay, cast.power, cast.level, cast.caster);
  if (!cast.battle.IsBattleHidden()) {
    // Logs the defence really lost, which is 2 and not 3 when the floor of zero cuts the second
    // ray short.
    cast.battle.AddLogLine(FormatString(GeneralTextOrEmpty(kRayText).c_str(), before - target->creature.defence));
  }
}

void CastBerserk(const spellCast& cast) {
  combatManager& battle = cast.battle;
  for (combatStack* stack : battle.CollectBerserkTargets(cast.hex, cast.level)) {
    if (!battle.RollSpellEffect(kSpellBerserk, cast.casterSide, *stack, false, cast.creature)) {
      // Nothing here sets marks, it only clears those of stacks that the roll spares, so
      // CollectBerserkTargets has to have marked its stacks.
      battle.spellMarks[stack->side][stack->index] = 0;
      continue;
    }
    stack->ApplySpell(kSpellBerserk, cast.power, cast.level, cast.caster);
  }
  battle.AnimateMarkedStacks(battle.spellMarks, kBerserkEffect, false);
}
