// Casting a combat spell, by a hero or by a creature: the hero's payment
// (checked first, so that no action casts free, twice or at a hex it may
// not aim at), the enemy hero's eagle eye, the casting pose, the
// reflection by backlash, the resistance roll, the spell's sound and work
// (the spell table's record), the end of the exchange and the magic
// channel of the enemy's creatures; the log's line naming caster and
// spell, the report of a resisted spell and the notice of a poisoned
// stack.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/combat/spell_aiming.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/ui/requester.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Judges whether a hero may cast a spell and carries the cast through, for heroes and creatures
// alike. IsHeroCastAllowed repeats the checks made while aiming, so an action is judged again
// before it costs anything; CastSpell runs it first and only then takes the points. CastSpell next
// fixes level, power and target, settles reflection and resistance, and hands the outcome to
// CarryOutSpell in one spellCast record. The functions at the end write the log lines and show the
// effects, with controllingSide naming the casting side throughout.
constexpr uint32_t kSpellHasDuration = 0x4;
// The creature that channels the spell points an enemy hero spends.
constexpr int kChannellingCreature = 43;
// A cost of 4 or less yields nothing; with a share of one fifth, the smallest paying cost is 5,
// which yields 1 point.
constexpr int kChannelMinimumCost = 4;
constexpr int kChannelShare = 5;
constexpr int kChannelDrainEffect = 76;
constexpr int kChannelFillEffect = 75;
constexpr int kLeftHeroHex = 0;
constexpr int kRightHeroHex = 16;
constexpr int kResistedEffect = 78;
constexpr int kPoisonEffect = 67;
constexpr int kSampleWaitMs = 10000;

// General texts.
constexpr int kTextCannotCast = 542;
constexpr int kTextCastOnStack = 196;
constexpr int kTextCast = 197;
constexpr int kTextResisted = 190;
constexpr int kTextResistsOne = 145;
constexpr int kTextResistMany = 144;
constexpr int kTextChannelOne = 112;
constexpr int kTextChannelMany = 113;
constexpr int kTextCreatureCastsOne = 566;
constexpr int kTextCreatureCastsMany = 567;
constexpr int kTextOnTarget = 568;

// The index is not checked here: callers first pass the id through IsValidSpellId or use a fixed
// spell constant.
const spellTraits& traitsOf(int spell) { return gSpellTraits[static_cast<std::size_t>(spell)]; }

std::string nameOf(const combatStack& stack) {
  if (stack.creatureType < 0 || stack.creatureType > kLastNamedCreature) return "";
  return CreatureNameOrEmpty(stack.creatureType, stack.count != 1);
}

// The log's entry of a creature's cast of the spell on a stack of count
// creatures; 0 for the general wording.
int creatureCastText(int spell, int count) {
  // Where a case holds two entries, the first is the singular. AnnounceSpell passes 0 when there
  // is no target, and that takes the plural: spell 73 gives 554 for one creature, 555 for none or
  // several.
  switch (spell) {
    case kSpellCurse: return 558;
    case kSpellBlindness: return 557;
    case 70: return count == 1 ? 559 : 560;
    case kSpellPoison: return count == 1 ? 562 : 563;
    case 72: return 561;
    case 73: return count == 1 ? 554 : 555;
    case 74: return count == 1 ? 564 : 565;
    case kSpellAging: return count == 1 ? 552 : 553;
    case kSpellCreatureDispel: return 556;
    default: return 0;
  }
}

}  // namespace

bool IsAimableSpellHex(combatManager& battle, int spell, int level, int hex, int side) {
  if (!IsValidHex(hex) || IsEdgeColumnHex(hex)) return false;
  if (!battle.IsValidSpellTarget(spell, level, hex, side, true, false)) return false;
  const combatStack* stack = battle.hexes[hex].GetStack();
  return !(spell == 19 && stack && stack->side == side);
}

// All tests must pass before CastSpell takes payment. A hex of -1 means none was chosen. The
// second hex is the victim of a sacrifice, the destination of a teleport, or the stack a backlash
// throws the spell at; for other spells it must stay -1.
bool combatManager::IsHeroCastAllowed(int spell, int hex, int secondHex) {
  const int side = controllingSide;
  if (side != 0 && side != 1) return false;
  hero* caster = heroes[side];
  if (!caster || spell < kFirstBattleSpell || spell > kLastBattleSpell || heroCastThisRound[side]) return false;
  if (!caster->castable[spell]) return false;
  if (caster->spellPoints < caster->GetSpellCost(spell, armies[1 - side], magicGround != 0)) return false;
  const int level = CasterSpellLevel(spell, side);
  if (CheckSpellPrecondition(spell, level, side, false) != 0) return false;
  if (hex != -1 && !IsValidHex(hex)) return false;
  if (secondHex != -1 && !IsValidHex(secondHex)) return false;
  switch (spell) {
    case 10:
    case kSpellLandMine:
    case kSpellEarthquake:
      return secondHex == -1;
    case kSpellForceField:
    case kSpellFireWall:
      return secondHex == -1 && IsValidSpellTarget(spell, level, hex, side, true, false);
    // The raise flag tells the two hexes apart: true looks for a raisable stack on the first,
    // false takes the stack standing on the second. The last comparison refuses one stack in both
    // roles.
    case kSpellSacrifice: {
      if (!IsValidSpellTarget(spell, level, hex, side, true, false)) return false;
      if (!IsValidSpellTarget(spell, level, secondHex, side, false, false)) return false;
      return hexes[secondHex].GetStack() != hexes[hex].GetStack();
    }
    case kSpellTeleport: {
      if (!IsValidSpellTarget(spell, level, hex, side, true, false)) return false;
      const combatStack* moved = hexes[hex].GetStack();
      return moved && IsValidHex(secondHex) && CanTeleportStackTo(*moved, secondHex);
    }
    default:
      break;
  }
  if (spell >= kFirstSummon && spell <= kLastSummon) return secondHex == -1;
  // Area spells and single-target spells need an aimable hex. What is left, such as a spell whose
  // school level makes IsSingleTargetSpell false, passes with only the grid check on its first
  // hex.
  const bool aimed = (spell >= 20 && spell <= 23) || spell == kSpellBerserk || spell == 64 || spell == 65 ||
                     IsSingleTargetSpell(spell, level);
  if (!aimed) return secondHex == -1;
  if (!IsAimableSpellHex(*this, spell, level, hex, side)) return false;
  if (secondHex == -1) return true;
  // Only a single-target spell thrown back by the aimed stack's backlash
  // names a second hex: a living stack of the caster's own side.
  if (!IsSingleTargetSpell(spell, level) || spell == kSpellDispel) return false;
  // The backlash chance is not rolled again: ReflectChosenSpell rolls it while aiming, and this
  // only proves that the aimed enemy stack carries the spell.
  const combatStack* aimedAt = GetSpellTargetStack(spell, side, hex, true, false);
  if (!aimedAt || aimedAt->side != 1 - side || !aimedAt->HasSpell(kSpellBacklash)) return false;
  const combatStack* reflected = hexes[secondHex].GetStack();
  return reflected && reflected->side == side && reflected->IsInBattle();
}

// Level and power are read only for a creature's cast; a hero's are computed from the hero's side.
// Out-of-range ids, sides or hexes return before anything changes. A hidden battle follows the
// same rules but skips the notices and channel effects guarded by shown.
void combatManager::CastSpell(int spell, int hex, bool creature, int secondHex, int level, int power) {
  const int side = controllingSide;
  if (!IsValidSpellId(spell) || (side != 0 && side != 1)) return;
  if (hex != -1 && !IsValidHex(hex)) return;
  if (secondHex != -1 && !IsValidHex(secondHex)) return;
  const int enemySide = 1 - side;
  const spellTraits& traits = traitsOf(spell);
  hero* caster = creature ? nullptr : heroes[side];
  hero* enemy = heroes[enemySide];
  const bool shown = !IsBattleHidden();
  int cost = 0;

  // 1. The hero's payment, once everything is known to be allowed.
  if (!creature) {
    if (!CanCastSpells(side, true)) {
      if (shown && gWindowManager) {
        const std::string text = FormatString(GeneralTextOrEmpty(kTextCannotCast).c_str(), caster ? caster->name : "");
        ShowRequester(text.c_str(), kRequesterOk);
      }
      return;
    }
    if (!IsHeroCastAllowed(spell, hex, secondHex)) return;
    // The skill level must be at least the spell's level less one, so skill level 1 reaches spells
    // up to level 2 and skill level 3 up to level 4. The random roll stands last and is made only
    // when the other conditions hold.
    if (enemy && enemy->skillLevel[kSecondarySkillEagleEye] > 0 && !enemy->spellBook[spell] &&
        enemy->skillLevel[kSecondarySkillEagleEye] + 1 >= traits.level &&
        RandomBetween(1, 100) <= static_cast<int>(enemy->GetEagleEyeChance() * 100)) {
      spoilSets[enemySide].insert(spell);
    }
    cost = caster->GetSpellCost(spell, armies[enemySide], magicGround != 0);
    caster->SpendSpellPoints(cost);
    heroCastThisRound[side] = 1;
    if (shown && gGame && gGame->IsHumanPlayer(owner[side]) && combatWindow) {
      combatWindow->SetWidgetFlags(kCombatItemCast, kWidgetUpdateScreen | kWidgetShaded);
    }
  }

  // 2-3. The highlights go; the school level, power and target.
  ClearActiveHighlight(true);
  ClearHoverHighlight(true);
  // Magic ground raises a creature's cast to level 3 whatever level was passed; otherwise the
  // level is clamped into the range of school levels.
  int schoolLevel = creature ? (magicGround ? 3 : std::clamp(level, 0, kSpellSchoolLevels - 1))
                             : CasterSpellLevel(spell, side);
  int castPower = power;
  if (!creature) {
    castPower = spellPower[side] + ((traits.flags & kSpellHasDuration) ? caster->GetArtifactSpellDurationBonus() : 0);
  }
  combatStack* target = IsValidHex(hex) && IsSingleTargetSpell(spell, schoolLevel)
                            ? GetSpellTargetStack(spell, side, hex, true, creature)
                            : nullptr;

  // 4. The hero's casting frames.
  if (!creature) View().BeginHeroCast(side);

  // 5. A spell thrown back strikes the stack on the second hex.
  bool redirected = false;
  if (secondHex != -1 && spell != kSpellTeleport && spell != kSpellSacrifice) {
    if (target) View().PlayEffectOnStack(traitsOf(kSpellBacklash).animation, *target, 0, false);
    // The first target has served to show the backlash and is replaced; from here on the roll and
    // the spell's work see only the stack on the second hex.
    target = GetSpellTargetStack(spell, enemySide, secondHex, false, creature);
    redirected = true;
  }

  // 6-8. The roll, the sound and the spell's work.
  bool resisted = false;
  if (!creature && target && !RollSpellEffect(spell, side, *target, redirected, false)) {
    ShowSpellResisted(*target, spell);
    resisted = true;
  }
  // Resistance skips only the sound and the work. The points stay spent, the round's cast is used
  // up, and the clean-up and the channel step still run.
  if (!resisted) {
    if (traits.soundName) View().PlaySampleInGroup(traits.soundName, 2);
    spellCast cast{.battle = *this,
                   .spell = spell,
                   .hex = hex,
                   .secondHex = secondHex,
                   .level = schoolLevel,
                   .power = castPower,
                   .casterSide = side,
                   .creature = creature,
                   .target = target,
                   .caster = caster,
                   .enemy = enemy};
    CarryOutSpell(cast);
  }

  // 9. The end of the exchange.
  for (int s = 0; s < kCombatSides; ++s) {
    for (int index = 0; index < std::clamp(stackCount[s], 0, kStacksPerSide); ++index) {
      combatStack& stack = stacks[s][index];
      stack.wasHit = 0;
      stack.diedNow = 0;
      stack.struck = 0;
      Drawn().figures[s][index].drawState = kDrawStanding;
      Drawn().figures[s][index].shownCount = -1;
    }
  }

  // 10-11. The pose played out; the active stack's highlight.
  if (!creature) View().FinishHeroCast(side);
  View().HighlightActiveStack();

  // 12. The enemy's channelling creatures give it a share of the cost.
  if (creature || !enemy || cost <= kChannelMinimumCost) return;
  int64_t channellers = 0;
  for (int s = 0; s < kCombatSides; ++s) {
    for (int index = 0; index < std::clamp(stackCount[s], 0, kStacksPerSide); ++index) {
      const combatStack& stack = stacks[s][index];
      // Both sides are searched because control decides, not the side a stack belongs to: a
      // channelling stack of the caster's side that the enemy controls counts too.
      if (stack.creatureType == kChannellingCreature && stack.count > 0 && stack.GetControllingSide() == enemySide) {
        channellers += stack.count;
      }
    }
  }
  if (channellers <= 0) return;
  // Integer division drops the remainder: a cost of 16 gives 3. The number of channellers affects
  // only the wording, not the gain.
  const int gain = cost / kChannelShare;
  // The sum is made in int and capped at INT16_MAX before it is narrowed to 16 bits, so it cannot
  // wrap to a negative value.
  enemy->spellPoints = static_cast<int16_t>(std::min<int>(INT16_MAX, enemy->spellPoints + gain));
  if (!shown) return;
  battleView& view = View();
  const std::string creatureName = CreatureNameOrEmpty(kChannellingCreature, channellers != 1);
  view.Log(channellers == 1 ? kTextChannelOne : kTextChannelMany, creatureName.c_str(), gain);
  const SampleHandle drain = view.PlaySample("MagChDrn.wav");
  view.PlayEffectAtHex(kChannelDrainEffect, side == 0 ? kLeftHeroHex : kRightHeroHex, 0, false);
  const SampleHandle fill = view.PlaySample("MagChFil.wav");
  view.PlayEffectAtHex(kChannelFillEffect, side == 0 ? kRightHeroHex : kLeftHeroHex, 0, false);
  WaitAndReleaseSample(drain, kSampleWaitMs);
  WaitAndReleaseSample(fill, kSampleWaitMs);
}

// Chooses among three wordings: a hero's cast, a creature's spell with its own log entry, and the
// general line naming the active stack as caster. A null target is allowed and leaves the target's
// name out.
void combatManager::AnnounceSpell(bool creature, int spell, const combatStack* target) {
  if (IsBattleHidden() || !IsValidSpellId(spell)) return;
  const char* spellName = traitsOf(spell).name;
  const std::string targetName = target ? nameOf(*target) : "";
  if (!creature) {
    const hero* caster = controllingSide == 0 || controllingSide == 1 ? heroes[controllingSide] : nullptr;
    const char* casterName = caster ? caster->name : "";
    if (target) {
      View().Log(kTextCastOnStack, casterName, spellName, targetName.c_str());
    } else {
      View().Log(kTextCast, casterName, spellName);
    }
    return;
  }
  const int count = target ? target->count : 0;
  if (const int entry = creatureCastText(spell, count)) {
    if (spell == kSpellAging && target) {
      // Adding 0.95 before truncation rounds a half up: 25 hit points at a factor of 0.5 make
      // 12.5, then 13.45, so 13. The entry receives the difference between this and the creature's
      // present hit points.
      const int full = static_cast<int>(target->baseHitPoints * target->hitPointFactor + 0.95);
      View().Log(entry, targetName.c_str(), full - target->creature.hitPoints);
    } else {
      View().Log(entry, targetName.c_str());
    }
    return;
  }
  const combatStack* active = GetActiveStack();
  const std::string activeName = active ? nameOf(*active) : "";
  std::string line = FormatString(
      GeneralTextOrEmpty(active && active->count == 1 ? kTextCreatureCastsOne : kTextCreatureCastsMany).c_str(),
      activeName.c_str(), spellName);
  if (target) line += FormatString(GeneralTextOrEmpty(kTextOnTarget).c_str(), targetName.c_str());
  AddLogLine(line);
}

void combatManager::ShowSpellResisted(combatStack& stack, int) {
  if (IsBattleHidden()) return;
  battleView& view = View();
  const SampleHandle sound = view.PlaySample("MagicRes.wav");
  const std::string verb = GeneralTextOrEmpty(stack.count == 1 ? kTextResistsOne : kTextResistMany);
  view.Log(kTextResisted, nameOf(stack).c_str(), verb.c_str());
  view.PlayEffectOnStack(kResistedEffect, stack, 0, false);
  WaitAndReleaseSample(sound, kSampleWaitMs);
}

void combatManager::ShowPoisoning(combatStack& stack) {
  // The sound starts before the log line and the reactions, and its handle is released only after
  // they have run.
  const SampleHandle sound = View().PlaySample("Poison.wav");
  AnnounceSpell(true, kSpellPoison, &stack);
  PlayReactions(kPoisonEffect, true);
  WaitAndReleaseSample(sound, kSampleWaitMs);
}
