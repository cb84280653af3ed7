// The damage spells: the damage formula with the hero's bonuses, the
// creature rules and the protections; the single-target spells 15-18, the
// area spells 20-23, the field-wide spells 24 and 25 and the fire storm
// (26), and the marked stacks' shared animation.
#include "game/combat/battle_view.h"
#include "game/combat/combat_animation.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/damage_spells.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/bitmap16.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace {

// The general texts of a damage the rules changed: less for one creature
// or several, more for one or several.
constexpr int kLessDamageOneText = 545;
constexpr int kLessDamageText = 546;
constexpr int kMoreDamageOneText = 547;
constexpr int kMoreDamageText = 548;

// The hero figures' offset from the hand's point in the sprite.
constexpr int kCastPointLeft = -43;
constexpr int kCastPointTop = -19;

// Limits a 64-bit result to the int range, so very large damage stays at the limit instead of
// wrapping to a negative number.
int clampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }


// Spell 17's strike on its target and the delay of its frames.
constexpr int kLightningStrikeEffect = 1;
constexpr int kLightningStrikeDelay = 10;
// The angles and both file lists share this count and go together by index, so a change to one
// needs the same change in the others.
constexpr int kMissileSprites = 5;
constexpr float kMissileAngles[kMissileSprites] = {0, -16, -34, -56, -83};
constexpr const char* kMagicBoltMissiles[kMissileSprites] = {"c20spx0.def", "c20spx1.def", "c20spx2.def",
                                                             "c20spx3.def", "c20spx4.def"};
constexpr const char* kIceRayMissiles[kMissileSprites] = {"c08spw0.def", "c08spw1.def", "c08spw2.def",
                                                          "c08spw3.def", "c08spw4.def"};
constexpr int kSampleWaitMs = 5000;
// The field-wide spells' lines: death ripple's damage, a spell's damage,
// the fire storm's damage.
constexpr int kDeathRippleText = 188;
constexpr int kFieldSpellText = 187;
constexpr int kFireStormText = 89;
// The poses of the stacks a spell strikes, with their sound slots.
constexpr int kHitSoundSlot = 2;
constexpr int kDeathSoundSlot = 4;
constexpr int kMarkedFrameTime = 100;
// The frame time of an area spell's effect at its hex.
constexpr int kAreaEffectFrameTime = 100;

// Answers -1 for a spell without traits.
int animationOf(int spell) {
  const spellTraits* traits = GetSpellTraits(spell);
  return traits ? traits->animation : -1;
}

// A stack without a sprite has 0 frames, so it adds nothing to the length of an animation.
int framesOf(const combatStack& stack, int group) { return stack.sprite ? stack.sprite->FrameCount(group) : 0; }

// Every stack record in use of both sides that a mark can name.
template <typename Visit>
void forEachMarkable(combatManager& battle, Visit visit) {
  for (int side = 0; side < kCombatSides; ++side) {
    // The count is clamped to the width of the mark arrays, so each index passed on is valid for
    // them. Records without a creature are visited too; callers that care test creatureType.
    const int count = std::clamp(battle.stackCount[side], 0, kCreatureStacksPerSide);
    for (int index = 0; index < count; ++index) visit(side, index, battle.stacks[side][index]);
  }
}

// The marked stacks take their hit pose (or their death pose when no
// creature is left) with its sound, unless already wincing; answers the
// longest pose.
int startStrikePoses(combatManager& battle, const uint8_t (&marks)[kCombatSides][kCreatureStacksPerSide],
                     bool skipWincing) {
  // Call this after the damage has been taken, because the creatures left in the stack decide
  // between the hit and the death pose.
  int longest = 0;
  forEachMarkable(battle, [&](int side, int index, combatStack& stack) {
    stackFigure& figure = battle.Drawn().figures[side][index];
    // A stack passed over here keeps its current frame, and its pose does not count toward the
    // longest.
    if (!marks[side][index] || (skipWincing && figure.animGroup == kGroupWince)) return;
    const bool alive = stack.count > 0;
    stack.PlaySound(alive ? kHitSoundSlot : kDeathSoundSlot);
    figure.animGroup = alive ? kGroupWince : kGroupDeath;
    figure.animFrame = 0;
    longest = std::max(longest, framesOf(stack, figure.animGroup));
  });
  return longest;
}

// One frame on: a finished hit pose goes back to standing; the dying stay
// on their last frame.
void advanceStrikePoses(combatManager& battle, const uint8_t (&marks)[kCombatSides][kCreatureStacksPerSide]) {
  forEachMarkable(battle, [&](int side, int index, combatStack& stack) {
    if (!marks[side][index]) return;
    stackFigure& figure = battle.Drawn().figures[side][index];
    // A marked stack that is already back to standing, or in some other pose, is left alone.
    if (figure.animGroup != kGroupWince && figure.animGroup != kGroupDeath) return;
    // A pose of 6 frames runs from 0 to 5. On the call after frame 5 a wincing stack returns to
    // standing, while a dying one stays at 5.
    if (figure.animFrame + 1 < framesOf(stack, figure.animGroup)) {
      ++figure.animFrame;
    } else if (figure.animGroup == kGroupWince) {
      figure.animGroup = kGroupStanding;
      figure.animFrame = 0;
    }
  });
}

}  // namespace

// The point a hero's missile flies from. It is (0, 0) when the side is neither 0 nor 1, has no
// hero, or the hero has no figure.
std::pair<int, int> HeroCastPoint(const combatManager& battle, int side) {
  const hero* h = side == 0 || side == 1 ? battle.heroes[side] : nullptr;
  const heroCombatSprite* figure = h ? GetHeroCombatSprite(*h) : nullptr;
  if (!figure) return {0, 0};
  const int x = figure->handX + kCastPointLeft;
  const int y = figure->handY + kCastPointTop;
  if (side == 0) return {x, y};
  // Side 1's figure is side 0's mirrored across the battlefield.
  const int width = battle.Drawn().background ? battle.Drawn().background->GetWidth() : BattlefieldWidth();
  // On a field 800 pixels wide, an x of 60 becomes 740.
  return {width - x, y};
}

// Base damage is power times the spell's factor plus the fixed amount of the school level;
// AdjustSpellDamage then applies bonuses and protections. With a null caster and target it gives
// the plain figure used in several log lines.
int combatManager::GetSpellDamage(int spell, int power, int level, const hero* caster, const hero* other,
                                  const combatStack* target, bool report) {
  const spellTraits* traits = GetSpellTraits(spell);
  if (!traits) return 0;
  // With power 5, a factor of 10 and a level amount of 20 the base is 70. The sum is done in 64
  // bits so that a large power cannot overflow it before clamping.
  const int64_t base = int64_t{power} * traits->power + traits->effect[std::clamp(level, 0, kSpellSchoolLevels - 1)];
  return AdjustSpellDamage(clampToInt(base), spell, caster, other, target, report);
}

// The steps build on each other: the hero's bonus, then the creature's own rules, then protection
// spells on the stack. Without a target just the hero's bonus applies and nothing is logged.
int combatManager::AdjustSpellDamage(int damage, int spell, const hero* caster, const hero*,
                                     const combatStack* target, bool report) {
  int d = damage;
  // Without a target the creature level is passed as -1.
  if (caster) d = caster->GetSpellDamage(spell, d, target ? target->creature.level : -1);
  if (!target) return d;
  d = AdjustSpellDamageForCreature(d, spell, target->creatureType);
  d = ApplyProtectionSpells(d, spell, *target);
  // The comparison is with the damage before the hero's bonus. If 100 is raised to 115 and then
  // halved to 57, the log tells of 43 less; a bonus alone is told as more damage.
  if (report && d != damage) {
    const bool one = target->count == 1;
    // Taken in 64 bits, since the difference of two ints may not fit in one.
    const int64_t difference = d < damage ? int64_t{damage} - d : int64_t{d} - damage;
    const int entry = d < damage ? (one ? kLessDamageOneText : kLessDamageText)
                                 : (one ? kMoreDamageOneText : kMoreDamageText);
    View().Log(entry, target->Name(), clampToInt(difference));
  }
  return d;
}

// One protection at most takes effect. A spell of several schools is reduced by the first match in
// the order below, and later ones are not multiplied in.
int combatManager::ApplyProtectionSpells(int damage, int spell, const combatStack& stack) const {
  const spellTraits* traits = GetSpellTraits(spell);
  if (!traits) return damage;
  // Earth, air, fire, water: the first that fits the spell's schools.
  struct protection {
    uint32_t school;
    int spell;
    int slot;
  };
  constexpr protection kOrder[] = {{kSchoolBit8, 33, 3}, {kSchoolBit1, 30, 0}, {kSchoolBit2, 31, 1},
                                   {kSchoolBit4, 32, 2}};
  for (const protection& each : kOrder) {
    if ((traits->schools & each.school) && stack.HasSpell(each.spell)) {
      // The factor is the share of damage let through, and the fraction is cut off: 75 at a factor
      // of 0.5 becomes 37.
      return static_cast<int>(static_cast<double>(damage) * static_cast<double>(stack.protectionFactor[each.slot]));
    }
  }
  return damage;
}

namespace {

// The marked stacks left without creatures die (a war machine is lost to
// its hero); the battlefield is redrawn when one did and the stacks that
// leave no corpse are taken away together.
void finishMarkedDeaths(combatManager& battle, const uint8_t (&marks)[kCombatSides][kCreatureStacksPerSide]) {
  // The death records are cleared first, so that what is read after the loop comes from this
  // spell's deaths. The end pointer adds a size in bytes, which fits an array of one-byte
  // elements.
  std::fill(&battle.diedThisRound[0][0], &battle.diedThisRound[0][0] + sizeof battle.diedThisRound, uint8_t{0});
  battle.someoneDied = 0;
  bool died = false;
  forEachMarkable(battle, [&](int side, int index, combatStack& stack) {
    // The dead flag keeps a stack that has already died from dying a second time and its hero from
    // losing a war machine twice.
    if (!marks[side][index] || stack.creatureType < 0 || stack.count > 0 || stack.TestFlags(kStackDead)) return;
    stack.Die(false);
    died = true;
    if (stack.IsWarMachine() && battle.heroes[side]) battle.heroes[side]->LoseWarMachine(stack.creatureType);
  });
  // The fallen are drawn first, and those that leave no corpse dissolve after that.
  if (died) battle.View().Redraw();
  if (battle.someoneDied) battle.DissolveDeadStacks();
}

// The storm's frames tiled over the whole battlefield while the marked
// stacks take their poses.
void showFireStorm(combatManager& battle) {
  CSprite* effect = GetEffectSprite(battle.Drawn(), animationOf(kSpellFireStorm));
  const int effectFrames = effect ? effect->FrameCount(0) : 0;
  // The longer of effect and poses sets the length. Poses start afresh even on stacks already
  // wincing.
  const int frames = std::max(effectFrames, startStrikePoses(battle, battle.spellMarks, false));
  const int tileWidth = effect ? effect->GetWidth() : 0;
  const int tileHeight = effect ? effect->GetHeight() : 0;
  const int screenWidth = BattlefieldWidth();
  const int screenHeight = gWindowManager && gWindowManager->GetBackBuffer()
                               ? gWindowManager->GetBackBuffer()->GetHeight()
                               : kFieldBottom + 1;
  for (int k = 0; k < frames; ++k) {
    advanceStrikePoses(battle, battle.spellMarks);
    // The field is drawn first, the storm is tiled over it, and ShowBattlefield then brings the
    // finished frame up.
    battle.DrawBattlefield(false, false, false, 0, true, false);
    // Once the storm's frames have run out the poses play on without it. The size checks also
    // matter for the loops below, which would never end with a tile of size 0.
    if (k < effectFrames && tileWidth > 0 && tileHeight > 0) {
      for (int y = 0; y < screenHeight; y += tileHeight) {
        // Tiles 300 wide on a field of 800 start at 0, 300 and 600; the last one is clipped at the
        // edge.
        for (int x = 0; x < screenWidth; x += tileWidth) DrawSpriteClipped(battle.Drawn(), effect, 0, k, x, y, false);
      }
    }
    battle.ShowBattlefield();
    WaitMilliseconds(static_cast<int>(kMarkedFrameTime * CombatSpeedFactor(gPreferences.combatSpeed)));
  }
}

}  // namespace

// Shows the spell's own missile or strike, takes the damage, then plays the reactions and logs the
// result. Spells other than the three named here go straight to the damage.
void combatManager::CastTargetDamage(int spell, combatStack& target, int level, int power, const hero* caster,
                                     const hero* enemy) {
  const bool shown = !IsBattleHidden();
  battleView& view = View();
  if (shown && (spell == kSpellMagicBolt || spell == kSpellIceRay)) {
    auto [fromX, fromY] = HeroCastPoint(*this, controllingSide);
    // A creature's cast starts from the creature.
    if (!caster) {
      // With no active stack the hero's point found above stays in use.
      if (const combatStack* active = GetActiveStack()) {
        fromX = active->GetCentreX();
        fromY = active->GetCentreY();
      }
    }
    view.AnimateSpellMissile(fromX, fromY, target.GetCentreX(), target.GetCentreY(), kMissileSprites, kMissileAngles,
                             spell == kSpellMagicBolt ? kMagicBoltMissiles : kIceRayMissiles);
  } else if (shown && spell == kSpellLightningBolt) {
    view.PlayEffectOnStack(kLightningStrikeEffect, target, kLightningStrikeDelay, false);
  }
  // Reporting is on, so a line about changed damage enters the log ahead of the damage line
  // itself.
  const int damage = GetSpellDamage(spell, power, level, caster, enemy, &target, true);
  const int killed = target.TakeDamage(damage);
  const SampleHandle sound = spell == kSpellIceRay ? view.PlaySample("IceRayEx.wav") : gEmptySampleHandle;
  // The overlay is set before the reactions are played, so the target carries it while they run.
  target.SetSpellOverlay(true);
  PlayReactions(animationOf(spell), true);
  view.LogDamage(SpellName(spell), 1, damage, &target, killed);
  // The same test as where the sample was started, so a handle is waited for and released just
  // when one was played. Waiting after the reactions lets the sound run alongside them.
  if (spell == kSpellIceRay) WaitAndReleaseSample(sound, kSampleWaitMs);
}

// The effect is shown at the hex first, then each stack in the area is rolled for and damaged, and
// one log line and one round of reactions cover them all.
void combatManager::CastAreaDamageSpell(int hex, int spell, int level, int power, const hero* caster) {
  battleView& view = View();
  view.PlayEffectAtHex(animationOf(spell), hex, kAreaEffectFrameTime, false);
  const std::vector<combatStack*> targets = GetAreaSpellTargets(spell, hex, level);
  int struck = 0;
  int killed = 0;
  int lastDamage = 0;
  const combatStack* lastStruck = nullptr;
  // The targets are taken from last to first; the order decides who is rolled for first and which
  // stack lastStruck ends up naming.
  for (auto each = targets.rbegin(); each != targets.rend(); ++each) {
    combatStack& stack = **each;
    if (!RollSpellEffect(spell, controllingSide, stack, false, false)) {
      // A stack that withstands the spell loses its mark, so the reactions do not include it.
      spellMarks[stack.side][stack.index] = 0;
      continue;
    }
    lastDamage = GetSpellDamage(spell, power, level, caster, stack.GetControllingHero(), &stack, false);
    killed += stack.TakeDamage(lastDamage);
    lastStruck = &stack;
    ++struck;
  }
  // When every stack withstood the spell there is no damage line and no reaction.
  if (struck == 0) return;
  // A single victim is named with the damage it really took. With several, whose damage may
  // differ, the line gives the plain figure without hero bonus or creature rules.
  if (struck == 1) {
    view.LogDamage(SpellName(spell), 1, lastDamage, lastStruck, killed);
  } else {
    view.LogDamage(SpellName(spell), 1, GetSpellDamage(spell, power, level, nullptr, nullptr, nullptr, false),
                   nullptr, killed);
  }
  // The effect was already shown at the hex, so no animation is passed here.
  PlayReactions(-1, true);
}

// Rolls for every stack on both sides, takes the damage at once and leaves the deaths to
// AnimateMarkedStacks, which needs the marks set here.
void combatManager::CastFieldDamage(int spell, int level, int power, const hero* caster, bool creature) {
  AnnounceSpell(false, spell, nullptr);
  ClearStackMarks();
  int struck = 0;
  int lastDamage = 0;
  forEachMarkable(*this, [&](int side, int index, combatStack& stack) {
    if (stack.creatureType < 0) return;
    if (!RollSpellEffect(spell, controllingSide, stack, false, creature)) return;
    spellMarks[side][index] = 1;
    lastDamage = GetSpellDamage(spell, power, level, caster, stack.GetControllingHero(), &stack, false);
    stack.TakeDamage(lastDamage);
    ++struck;
  });
  // One stack struck: its own damage is reported. None or several: the general figure, which here
  // does include the caster's bonus.
  const int damage =
      struck == 1 ? lastDamage : GetSpellDamage(spell, power, level, caster, nullptr, nullptr, false);
  battleView& view = View();
  if (spell == kSpellDeathRipple) {
    // Death ripple writes its line before the animation, the other field spells after it.
    view.Log(kDeathRippleText, damage);
    if (struck > 0) AnimateMarkedStacks(spellMarks, animationOf(spell), true);
  } else {
    if (struck > 0) AnimateMarkedStacks(spellMarks, animationOf(spell), true);
    view.Log(kFieldSpellText, SpellName(spell), damage);
  }
  view.Redraw();
}

// Works in three steps that must keep their order: damage and marks, then the storm with the
// poses, then the deaths. The poses are chosen from the creatures left, before the stacks are
// formally declared dead.
void combatManager::CastArmageddon(int level, int power) {
  ClearStackMarks();
  const hero* caster = controllingSide == 0 || controllingSide == 1 ? heroes[controllingSide] : nullptr;
  bool struck = false;
  forEachMarkable(*this, [&](int side, int index, combatStack& stack) {
    // An empty record is skipped before the roll, so it is never rolled for or marked.
    if (stack.creatureType < 0) return;
    if (!RollSpellEffect(kSpellFireStorm, controllingSide, stack, false, false)) return;
    stack.TakeDamage(GetSpellDamage(kSpellFireStorm, power, level, caster, stack.GetControllingHero(), &stack, false));
    spellMarks[side][index] = 1;
    struck = true;
  });
  // The storm is shown even if no stack was struck; a hidden battle goes straight to the deaths.
  if (!IsBattleHidden()) showFireStorm(*this);
  for (auto& side : Drawn().figures) {
    for (stackFigure& figure : side) figure.spellOverlay = 0;
  }
  finishMarkedDeaths(*this, spellMarks);
  if (struck) {
    // The figure leaves out the hero's bonus, since no caster is passed, although the damage taken
    // above includes it.
    View().Log(kFireStormText, GetSpellDamage(kSpellFireStorm, power, level, nullptr, nullptr, nullptr, false));
  }
}

// Plays an effect on the marked stacks, with hit and death poses if asked, and then settles the
// deaths. The stacks must have taken their damage beforehand.
void combatManager::AnimateMarkedStacks(const uint8_t (&marks)[kCombatSides][kCreatureStacksPerSide], int effect,
                                        bool withPoses) {
  if (!IsBattleHidden()) {
    CSprite* sprite = GetEffectSprite(Drawn(), effect);
    const int effectFrames = sprite ? sprite->FrameCount(0) : 0;
    int frames = effectFrames;
    // Without a sprite no overlay is switched on, but the poses may still play.
    if (sprite) {
      forEachMarkable(*this, [&](int side, int index, combatStack&) {
        if (marks[side][index]) Drawn().figures[side][index].spellOverlay = 1;
      });
    }
    // Stacks already wincing keep their pose and do not play the hit sound again.
    if (withPoses) frames = std::max(frames, startStrikePoses(*this, marks, true));
    for (int i = 0; i < frames; ++i) {
      if (withPoses) advanceStrikePoses(*this, marks);
      // The effect stays on its last frame but one once it has run out.
      if (i + 1 < effectFrames) Drawn().effectFrame = i;
      // With an effect of 10 frames and a pose of 12, effectFrame runs from 0 to 8 and stays there
      // for the remaining draws.
      DrawBattlefield(true, false, false, kMarkedFrameTime, true, true);
    }
    // Overlays are cleared on all figures, marked or not, before the deaths redraw the field.
    for (auto& side : Drawn().figures) {
      for (stackFigure& figure : side) figure.spellOverlay = 0;
    }
  }
  // Runs for a hidden battle too, since the deaths are part of the result and not of the show.
  finishMarkedDeaths(*this, marks);
}

void CastTargetDamageSpell(const spellCast& cast) {
  // A cast without a target does nothing.
  if (cast.target) cast.battle.CastTargetDamage(cast.spell, *cast.target, cast.level, cast.power, cast.caster, cast.enemy);
}

void CastAreaDamage(const spellCast& cast) {
  // The area is centred on the hex aimed at, so no target stack is needed.
  cast.battle.CastAreaDamageSpell(cast.hex, cast.spell, cast.level, cast.power, cast.caster);
}

void CastFieldDamageSpell(const spellCast& cast) {
  cast.battle.CastFieldDamage(cast.spell, cast.level, cast.power, cast.caster, cast.creature);
}

void CastFireStorm(const spellCast& cast) { cast.battle.CastArmageddon(cast.level, cast.power); }
