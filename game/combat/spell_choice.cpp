// Choosing a hero's combat spell and its target: the rules that forbid
// casting at all, the spell book, each spell's precondition with its
// refusal text, the aiming (spell_aiming.cpp runs the loops), the test
// whether a hex is a valid target, the texts of the status line while
// aiming, the area preview and the reflection of a spell by backlash.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/spell_aiming.h"
#include "game/combat/combat_spell_book.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/popups/spellbook.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// Turns the player's wish to cast into a filled action. ChooseSpell returns a spell id or -1;
// ChooseSpellTarget takes such an id, tests it with CheckSpellPrecondition, stores it in action
// and lets the aiming loops write the hexes b and c. IsValidSpellTarget is the shared rule for a
// hex, used by the scan over the grid and by the checks in the casting code, so a change there
// alters both what may be chosen and what may be cast. The preview pair sets and removes the
// highlights of an area spell.
constexpr int kMaxStackRecords = 20;
// Flags of the spell table.
constexpr uint32_t kAimedAtStack = 0x10 | 0x20 | 0x40;
constexpr uint32_t kNeedsAffectedStack = 0x10000;
constexpr uint32_t kAimedAtObstacle = 0x100;
// Spell features of a hex: what an obstacle removal may or may not take.
constexpr int32_t kSpellFeatures = kHexQuicksand | kHexLandMine | kHexFireWall | kHexForceField;
constexpr int32_t kWallBlockingFeatures = kHexAnyFeature;
// Pointer frames.
constexpr int kFinalPointerFrame = 6;

// General texts.
constexpr int kTextNoSpecialGround = 685;
constexpr int kTextCursedGround = 538;
constexpr int kTextNoMagicArtifact = 684;
constexpr int kTextNoHighSpells = 537;
constexpr int kTextNoTarget = 186;
constexpr int kTextNoFort = 183;
constexpr int kTextTooManyStacks = 184;
constexpr int kTextSummoned = 539;
constexpr int kTextSummonedHe = 540;
constexpr int kTextSummonedShe = 541;
constexpr int kTextAntiMagic = 171;
constexpr int kTextNotOnOwn = 172;
constexpr int kTextNotOnEnemy = 178;
constexpr int kTextRaiseImmune = 180;
constexpr int kTextImmune = 181;
constexpr int kTextNoWallHere = 182;
constexpr int kTextSpellOnHex = 27;
constexpr int kTextSpellOnStack = 28;
constexpr int kTextRaise = 549;
constexpr int kTextSacrifice = 550;
constexpr int kTextTeleportHere = 26;
constexpr int kTextRemoveObstacle = 551;

bool wears(const hero* h, int artifact) { return h && h->IsWearingArtifact(artifact); }

const spellTraits& traitsOf(int spell) { return gSpellTraits[static_cast<std::size_t>(spell)]; }

std::string generalText(int entry) { return GeneralTextOrEmpty(entry); }

void showRefusal(const std::string& text) {
  if (gWindowManager) ShowRequester(text.c_str(), kRequesterOk);
}

void setPointer(int frame, int set) {
  if (gMouseManager) gMouseManager->SetPointer(frame, set);
}

// The stack's creature name, singular for a count of 1.
std::string nameOf(const combatStack& stack) {
  if (stack.creatureType < 0 || stack.creatureType > kLastNamedCreature) return "";
  return CreatureNameOrEmpty(stack.creatureType, stack.count != 1);
}

bool isAreaPreviewSpell(int spell) {
  return (spell >= kSpellFrostRing && spell <= kSpellMeteor) || spell == kSpellBerserk;
}

bool swapsMoveShadow(int spell) {
  return spell == kSpellForceField || spell == kSpellFireWall || isAreaPreviewSpell(spell);
}

// A hex a wall may stand on: on the grid off the edge columns, with no
// feature and no living stack.
bool isFreeWallHex(const combatManager& battle, int hex) {
  // The grid test must come first, because the hex indexes the array below and the hexes computed
  // for a wall may lie off the grid.
  if (!IsValidHex(hex) || IsEdgeColumnHex(hex)) return false;
  if (battle.hexes[hex].features & kWallBlockingFeatures) return false;
  return battle.hexes[hex].GetStack() == nullptr;
}

}  // namespace

// Each refusal returns -1, which ChooseSpellTarget ignores. The tests of the ground and the
// no-magic artifact run before the book opens; the ban on high levels needs the chosen spell and
// so runs after it.
int combatManager::ChooseSpell() {
  const int side = controllingSide;
  hero* caster = side == 0 || side == 1 ? heroes[side] : nullptr;
  if (!caster) return -1;
  if (specialGround33) {
    showRefusal(generalText(kTextNoSpecialGround));
    return -1;
  }
  if (cursedGround) {
    showRefusal(generalText(kTextCursedGround));
    return -1;
  }
  // Both heroes are checked: the artifact on either of them stops this side's cast, and the text
  // names its wearer.
  for (const hero* h : heroes) {
    if (!wears(h, kArtifactNoMagic)) continue;
    showRefusal(FormatString(generalText(kTextNoMagicArtifact).c_str(), h->name, ArtifactName(kArtifactNoMagic)));
    return -1;
  }
  const int spell = RunCombatSpellBook(*caster, armies[1 - side], magicGround != 0);
  // A book that names no spell chose nothing.
  if (spell == kSpellBookClosed || !IsValidSpellId(spell)) return -1;
  if (traitsOf(spell).level >= kHighSpellLevel) {
    for (const hero* h : heroes) {
      if (!wears(h, kArtifactNoHighSpells)) continue;
      showRefusal(
          FormatString(generalText(kTextNoHighSpells).c_str(), ArtifactName(kArtifactNoHighSpells), caster->name));
      return -1;
    }
  }
  return spell;
}

// Returns 0 when the spell can be cast, -1 for an id or side outside battle use, and otherwise the
// number of the refusing text, whether it was shown or not. IsHeroCastAllowed calls it silently,
// so a new rule here also binds the payment step.
int combatManager::CheckSpellPrecondition(int spell, int level, int side, bool showText) {
  if (spell < kFirstBattleSpell || spell > kLastBattleSpell || spell == kSpellFear) return -1;
  if (side != 0 && side != 1) return -1;
  auto refuse = [&](int entry, const std::string& text) {
    if (showText) showRefusal(text);
    return entry;
  };
  switch (spell) {
    // None of these needs a target to exist beforehand, so the grid is not scanned.
    case 10:
    case kSpellForceField:
    case kSpellFireWall:
    case kSpellFrostRing:
    case 21:
    case kSpellFireBlast:
    case kSpellMeteor:
    case kSpellBerserk:
      return 0;
    case kSpellLandMine:
      return nativeTerrainSide[1 - side] ? refuse(kTextNoTarget, generalText(kTextNoTarget)) : 0;
    case kSpellEarthquake:
      return fortLevel > 0 ? 0 : refuse(kTextNoFort, generalText(kTextNoFort));
    case kSpellSacrifice:
      // The two scans differ in the raise flag: one needs a stack to raise, the other a stack to
      // give up. Either one missing refuses the spell.
      return HasValidSpellTarget(spell, level, side, true, false) && HasValidSpellTarget(spell, level, side, false, false)
                 ? 0
                 : refuse(kTextNoTarget, generalText(kTextNoTarget));
    case kSpellClone:
      // A clone needs a free stack record: with 19 records the check goes on to the target scan
      // below, with 20 it refuses.
      if (stackCount[side] >= kMaxStackRecords) {
        return refuse(kTextTooManyStacks, FormatString(generalText(kTextTooManyStacks).c_str(), stackCount[side]));
      }
      break;
    default:
      break;
  }
  if (spell >= kFirstSummon && spell <= kLastSummon) {
    if (CanCastSummon(spell, side)) return 0;
    if (!showText) return kTextSummoned;
    const hero* caster = heroes[side];
    const int summoned = summonedElemental[side];
    const std::string creature =
        summoned >= 0 && summoned <= kLastNamedCreature ? CreatureNameOrEmpty(summoned, true) : "";
    const bool variant = caster && caster->id >= 0 && caster->id < kHeroTraitCount &&
                         gHeroTraits[static_cast<std::size_t>(caster->id)].spriteVariant != 0;
    const std::string pronoun = generalText(variant ? kTextSummonedShe : kTextSummonedHe);
    return refuse(kTextSummoned, FormatString(generalText(kTextSummoned).c_str(), caster ? caster->name : "",
                                              creature.c_str(), pronoun.c_str()));
  }
  return HasValidSpellTarget(spell, level, side, true, false) ? 0 : refuse(kTextNoTarget, generalText(kTextNoTarget));
}

// The action starts as none and becomes a hero's spell only when the precondition passes; a
// cancelled loop takes that kind away again, so action.kind alone tells a cast from a refusal. A
// spell of -1 returns without touching the action.
void combatManager::ChooseSpellTarget(int spell) {
  if (spell == -1) return;
  action.Set(kActionNone, -1, -1, -1);
  const int side = controllingSide;
  const int level = side == 0 || side == 1 ? CasterSpellLevel(spell, side) : 0;
  const int refusal = CheckSpellPrecondition(spell, level, side, true);
  if (refusal != 0) {
    const bool keepsPointer = refusal > 0 && (spell == kSpellSacrifice || spell == kSpellTeleport ||
                                              spell == kSpellRemoveObstacle || spell == kSpellClone);
    if (!keepsPointer) setPointer(kFinalPointerFrame, kPointerCombat);
    return;
  }
  // The move shadow goes while a wall or an area is aimed with the cursor
  // shadow on, and comes back afterwards without a redraw.
  const bool swapShadow = swapsMoveShadow(spell) && gPreferences.showCursorShadow && gPreferences.showMoveShadow;
  if (swapShadow) SetDisplayOptions(gPreferences.showHexGrid, gPreferences.showCursorShadow, 0, true);
  action.Set(kActionHeroSpell, spell, -1, -1);
  switch (spell) {
    // No hex is asked for, and both hexes of the action stay -1.
    case 10:
    case kSpellLandMine:
    case kSpellEarthquake:
    case 66:
    case 67:
    case 68:
    case 69:
      break;
    case kSpellForceField:
    case kSpellFireWall:
      RunAimingLoop(*this, aimingLoop::wallHex, spell);
      break;
    case kSpellSacrifice:
      RunAimingLoop(*this, aimingLoop::sacrificeTarget, spell);
      // The victim is asked for only when the first loop was not cancelled, since a cancel changes
      // action.kind.
      if (action.kind == kActionHeroSpell) RunAimingLoop(*this, aimingLoop::sacrificeVictim, spell);
      break;
    case kSpellTeleport:
      // teleportPhase tells ShowSpellTargetText which of the two loops is running: 0 for the
      // stack, 1 for the destination. It goes back to 0 after a cancel as well.
      teleportPhase = 0;
      RunAimingLoop(*this, aimingLoop::teleportStack, spell);
      if (action.kind == kActionHeroSpell) {
        teleportPhase = 1;
        RunAimingLoop(*this, aimingLoop::teleportHex, spell);
      }
      teleportPhase = 0;
      break;
    default:
      // A spell that fits neither branch, being neither an area nor single-target at this level,
      // needs no aiming and keeps both hexes at -1.
      if (isAreaPreviewSpell(spell) || spell == kSpellRemoveObstacle || spell == kSpellClone) {
        RunAimingLoop(*this, aimingLoop::target, spell);
      } else if (IsSingleTargetSpell(spell, level)) {
        RunAimingLoop(*this, aimingLoop::target, spell);
        if (action.kind == kActionHeroSpell) ReflectChosenSpell(spell);
      }
      break;
  }
  if (swapShadow) gPreferences.showMoveShadow = 1;
  setPointer(kFinalPointerFrame, kPointerCombat);
}

// Rolls the aimed stack's backlash and, on success, puts the hex of a random stack of the caster's
// side into action.c. Dispel is never reflected. When the roll fails or no stack qualifies, c is
// left as it was and the spell stays on the aimed stack.
void combatManager::ReflectChosenSpell(int spell) {
  const int side = controllingSide;
  if (spell == kSpellDispel || (side != 0 && side != 1)) return;
  const combatStack* aimed = GetSpellTargetStack(spell, side, action.b, true, false);
  if (!aimed || aimed->side != 1 - side || aimed->TestFlags(kStackDead) || !aimed->HasSpell(kSpellBacklash)) return;
  // A roll from 1 to 100 succeeds up to the value itself: 20 reflects on 1 to 20, a chance of 20
  // in 100.
  if (RandomInRange(1, 100) > aimed->backlashValue) return;
  const int records = std::clamp(stackCount[side], 0, kStacksPerSide);
  if (records == 0) return;
  randomPool pool(0, records - 1);
  while (pool.Remaining() > 0) {
    const combatStack& candidate = stacks[side][pool.Draw()];
    if (!candidate.IsInBattle() || !IsValidHex(candidate.hex)) continue;
    action.c = candidate.hex;
    return;
  }
}

// --- Valid targets ---

combatStack* combatManager::GetSpellTargetStack(int spell, int side, int hex, bool raise, bool ability) {
  // The raise flag matters only for a sacrifice, where true means the stack to raise and false the
  // victim standing on the hex. Resurrect and animate dead look for a raisable stack in either
  // case.
  if (!IsValidHex(hex)) return nullptr;
  if (spell == kSpellResurrect) return FindRaisableStack(side, hex, ability);
  if (spell == kSpellAnimateDead) return FindRaisableUndeadStack(side, hex);
  if (spell == kSpellSacrifice && raise) return FindRaisableStack(side, hex, ability);
  return hexes[hex].GetStack();
}

// The spell's flags pick the rule, in this order: stack, obstacle, wall. A spell that fits none
// accepts any hex on the grid. Edge columns are not refused here for stacks or obstacles, so
// callers must filter them where that matters, as HasValidSpellTarget and IsAimableSpellHex do.
bool combatManager::IsValidSpellTarget(int spell, int level, int hex, int side, bool raise, bool ability) {
  if (!IsValidHex(hex) || !IsValidSpellId(spell)) return false;
  const uint32_t flags = traitsOf(spell).flags;
  if (flags & (kAimedAtStack | kNeedsAffectedStack)) {
    const combatStack* stack = GetSpellTargetStack(spell, side, hex, raise, ability);
    return stack && CanSpellAffectStack(spell, side, *stack, raise, ability);
  }
  if (flags & kAimedAtObstacle) {
    const combatHex& cell = hexes[hex];
    if (cell.obstacleIndex < 0 || static_cast<std::size_t>(cell.obstacleIndex) >= obstacles.size()) return false;
    // Higher levels remove more: a fire wall on the hex refuses at level 1 and passes at level 2,
    // while a force field passes only from level 3.
    if (level <= 1) return (cell.features & kSpellFeatures) == 0;
    if (level == 2) return (cell.features & (kSpellFeatures & ~kHexFireWall)) == 0;
    return true;
  }
  if (spell == kSpellFireWall || spell == kSpellForceField) {
    // A wall covers 2 hexes at levels 0 and 1 and 3 hexes from level 2; one blocked hex refuses
    // the whole wall.
    const int count = level < 2 ? 2 : 3;
    for (int k = 0; k < count; ++k) {
      const int wallHex = spell == kSpellFireWall ? ::GetFireWallHex(hex, k, side) : GetForceFieldHex(hex, level, k);
      if (!isFreeWallHex(*this, wallHex)) return false;
    }
    return true;
  }
  return true;
}

bool combatManager::HasValidSpellTarget(int spell, int level, int side, bool raise, bool ability) {
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (IsEdgeColumnHex(hex)) continue;
    // The aiming check refuses the caster's own stacks for chain lightning, so counting them here
    // would let the player start aiming with nothing to click.
    if (spell == kSpellChainLightning) {
      const combatStack* own = hexes[hex].GetStack();
      if (own && own->side == side) continue;
    }
    if (IsValidSpellTarget(spell, level, hex, side, raise, ability)) return true;
  }
  return false;
}

// --- Texts while aiming ---

std::string combatManager::GetSpellRefusalText(int spell, const char* defaultText, int hex) {
  const std::string fallback = defaultText ? defaultText : "";
  if (!IsValidSpellId(spell)) return fallback;
  const spellTraits& traits = traitsOf(spell);
  if (traits.flags & kAimedAtStack) {
    const combatStack* stack = IsValidHex(hex) ? hexes[hex].GetStack() : nullptr;
    if (!stack) return fallback;
    const int side = controllingSide;
    const bool own = stack->GetControllingSide() == side;
    // The order decides which reason is shown when several apply: anti-magic, then side, then
    // immunity. A spell below the stack's antiMagicLevel is stopped, so a value of 4 stops levels
    // 1 to 3.
    if (stack->HasSpell(kSpellAntiMagic) && traits.level < stack->antiMagicLevel) {
      return FormatString(generalText(kTextAntiMagic).c_str(), SpellName(kSpellAntiMagic), nameOf(*stack).c_str());
    }
    if (traits.attitude == -1 && own) return FormatString(generalText(kTextNotOnOwn).c_str(), traits.name);
    if (traits.attitude == 1 && !own) return FormatString(generalText(kTextNotOnEnemy).c_str(), traits.name);
    const hero* caster = side == 0 || side == 1 ? heroes[side] : nullptr;
    if (GetCreatureSpellFactor(spell, stack->creatureType, caster, nullptr) <= 0) {
      const std::string plural =
          stack->creatureType <= kLastNamedCreature ? CreatureNameOrEmpty(stack->creatureType, true) : "";
      // The two texts take their arguments in opposite order: spell then creature here, creature
      // then spell for the immunity text below.
      if (spell >= kSpellResurrect && spell <= kSpellSacrifice) {
        return FormatString(generalText(kTextRaiseImmune).c_str(), traits.name, plural.c_str());
      }
      return FormatString(generalText(kTextImmune).c_str(), plural.c_str(), traits.name);
    }
    return fallback;
  }
  if (spell == kSpellForceField || spell == kSpellFireWall) {
    return FormatString(generalText(kTextNoWallHere).c_str(), traits.name);
  }
  return fallback;
}

void combatManager::ShowSpellRefusalText(int spell, const char* defaultText, int hex) {
  View().ShowStatus(GetSpellRefusalText(spell, defaultText, hex));
}

// A case either writes its own text and returns, or sets stack and leaves the switch, where the
// common wording names the stack, or only the spell when none was found. phase is read for the
// sacrifice alone: nonzero for the stack to raise, zero for the victim.
void combatManager::ShowSpellTargetText(int spell, int hex, int phase) {
  if (IsBattleHidden() || !IsValidSpellId(spell)) return;
  const char* name = traitsOf(spell).name;
  const int side = controllingSide;
  const combatStack* stack = nullptr;
  switch (spell) {
    case kSpellForceField:
    case kSpellFireWall:
    case kSpellFrostRing:
    case 21:
    case kSpellFireBlast:
    case kSpellMeteor:
      View().ShowStatus(FormatString(generalText(kTextSpellOnHex).c_str(), name));
      return;
    case kSpellResurrect:
      stack = FindRaisableStack(side, hex, false);
      break;
    case kSpellAnimateDead:
      stack = FindRaisableUndeadStack(side, hex);
      break;
    case kSpellSacrifice: {
      const combatStack* which = phase ? FindRaisableStack(side, hex, false) : IsValidHex(hex) ? hexes[hex].GetStack() : nullptr;
      const std::string creature = which ? nameOf(*which) : "";
      View().ShowStatus(FormatString(generalText(phase ? kTextRaise : kTextSacrifice).c_str(), creature.c_str()));
      return;
    }
    case kSpellTeleport:
      if (teleportPhase) {
        View().ShowStatus(generalText(kTextTeleportHere));
        return;
      }
      stack = IsValidHex(hex) ? hexes[hex].GetStack() : nullptr;
      break;
    case kSpellRemoveObstacle:
      View().ShowStatus(generalText(kTextRemoveObstacle));
      return;
    default:
      stack = IsValidHex(hex) ? hexes[hex].GetStack() : nullptr;
      break;
  }
  if (stack) {
    View().ShowStatus(FormatString(generalText(kTextSpellOnStack).c_str(), name, nameOf(*stack).c_str()));
  } else {
    View().ShowStatus(FormatString(generalText(kTextSpellOnHex).c_str(), name));
  }
}

// --- The area preview ---

void combatManager::ShowAreaPreview(int spell, int level, int hex) {
  // This call sets spellMarks, which the loop below turns into highlights; ClearStackMarks removes
  // them again before leaving, so the preview leaves no marks behind.
  GetAreaSpellTargets(spell, hex, level);
  bool changed = false;
  const int side = controllingSide;
  for (int s = 0; s < kCombatSides; ++s) {
    for (int index = 0; index < std::min(stackCount[s], kCreatureStacksPerSide); ++index) {
      combatStack& stack = stacks[s][index];
      if (!stack.IsInBattle() || !CanSpellAffectStack(spell, side, stack, true, false)) continue;
      // SetHighlighted must stand to the left of the ||: the other way round, the first change
      // would keep all later stacks from being updated.
      changed = stack.SetHighlighted(spellMarks[s][index] != 0) || changed;
    }
  }
  if (gPreferences.showCursorShadow) {
    std::vector<int> outline = spell == kSpellBerserk ? CollectBerserkHexes(hex, level)
                                                      : CollectHexesInRadius(hex, spell == kSpellFireBlast ? 2 : 1,
                                                                             spell != kSpellFrostRing);
    // Hexes under stacks that are not highlighted are left unshaded. This reads the highlights, so
    // it must follow the loop that sets them.
    std::erase_if(outline, [this](int h) {
      const combatStack* stack = IsValidHex(h) ? hexes[h].GetStack() : nullptr;
      return stack && !stack->ShownFigure().highlighted;
    });
    ShadeHoveredHexes(hex, outline);
  }
  ClearStackMarks();
  if (changed && !IsBattleHidden()) DrawBattlefield(true, false, false, 0, false, false);
}

void combatManager::ClearAreaPreview() {
  bool changed = false;
  for (auto& side : stacks) {
    for (combatStack& stack : side) {
      if (stack.IsInBattle()) changed = stack.SetHighlighted(false) || changed;
    }
  }
  ShadeHoveredHexes(-1, {});
  if (changed && !IsBattleHidden()) DrawBattlefield(true, false, false, 0, false, false);
}

namespace {
// While this is set, RunCombatSpellBook asks it for the spell and does not open the book's window.
spellBookChooser gSpellBookChooser = nullptr;
}  // namespace

int RunCombatSpellBook(hero& caster, const armyGroup* enemy, bool magicGround) {
  if (gSpellBookChooser) return gSpellBookChooser(caster, enemy, magicGround);
  return RunSpellbook(caster, enemy, kBookFromBattle, magicGround);
}

// The setting stays in force for later calls until it is replaced; passing null brings the
// player's own book back.
void SetCombatSpellBookChooser(spellBookChooser chooser) { gSpellBookChooser = chooser; }
