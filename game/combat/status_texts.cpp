// The status line while a human's stack is active: what a click on the
// hovered hex would do, with the damage a strike or shot would deal, the
// special abilities' targets, and why an ability cannot be used there.
#include "game/combat/status_texts.h"

#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/combat/siege_targets.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/hex_grid.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"

#include <algorithm>
#include <cstdint>

namespace {

// These numbers index the general text table. The arguments passed to FormatString must match the
// placeholders of the entry in number, order and type, so changing an entry here means checking
// the call that uses it.
constexpr int kStrikeText = 37;
constexpr int kLastShotText = 38;
constexpr int kAbilitySpellText = 28;
constexpr int kWallShotText = 221;
constexpr int kTowerText = 157;
constexpr int kImmuneText = 181;
constexpr int kWalkText = 295;
constexpr int kFlyText = 296;
constexpr int kShootText = 297;
constexpr int kLookText = 298;
constexpr int kNoShotsText = 299;
constexpr int kResurrectText = 300;
constexpr int kRaiseDemonsText = 301;
constexpr int kCastOnText = 302;
constexpr int kOwnHeroText = 418;
constexpr int kEnemyHeroText = 419;
constexpr int kFirstAidText = 420;
constexpr int kNoUseLeftText = 697;
constexpr int kNoUsesLeftText = 698;
constexpr int kCursedGroundText = 699;
constexpr int kSpecialGroundText = 700;
constexpr int kArtifactGroundText = 701;
constexpr int kNotLivingDemonsText = 702;
constexpr int kNoDemonsOneText = 703;
constexpr int kNoDemonsText = 704;
constexpr int kNotLivingText = 705;
constexpr int kNoResurrectionOneText = 706;
constexpr int kNoResurrectionText = 707;

// A missing name becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::string nameOf(int creature, bool plural) {
  const char* name = CreatureNameOrEmpty(creature, plural);
  return name ? name : "";
}

// The general text, empty when the table lacks it.
std::string general(int entry) {
  const char* text = GetGeneralText(entry);
  return text ? text : "";
}

// The stack's name by its count.
std::string nameOf(const combatStack& stack) { return nameOf(stack.creatureType, stack.count != 1); }

}  // namespace

// The scale, not the value, picks the format, so both ends of a range read in the same unit. A
// value of 40 at scale 1200 gives "0k", not "40".
std::string FormatDamageNumber(int value, int scale) {
  if (scale <= 999) return FormatString("%d", value);
  if (scale <= 9999) {
    // Rounds to the nearest hundred, halves upward: 1250 gives 13 tenths and "1.3k", while 1960
    // gives 20 tenths and, with no fraction left, "2k". 9999 becomes "10k".
    const int tenths = (value + 50) / 100;
    const int whole = tenths / 10;
    const int fraction = tenths % 10;
    return fraction == 0 ? FormatString("%dk", whole) : FormatString("%d.%dk", whole, fraction);
  }
  // The sum is taken in 64 bits so that adding 500 cannot overflow near the top of int. 12499
  // gives "12k" and 12500 gives "13k".
  return FormatString("%dk", static_cast<int>((int64_t{value} + 500) / 1000));
}

// Both ends of the base damage go through ComputeDamage with the same arguments, so the two
// figures differ only by the roll they start from.
std::string FormatDamageRange(combatStack& attacker, const combatStack& target, bool ranged, int distance) {
  // The count is widened before multiplying, so a huge stack cannot overflow int. ClampToInt
  // brings the totals back into int's range for ComputeDamage.
  int64_t low = int64_t{attacker.count} * attacker.creature.minDamage;
  int64_t high = int64_t{attacker.count} * attacker.creature.maxDamage;
  if (attacker.HasSpell(kSpellBless) || attacker.HasSpell(kSpellCurse)) {
    // Blessed or cursed, the stack always rolls the same.
    low = high = attacker.RollBaseDamage(true);
  } else if (attacker.creatureType == kCreatureBallista) {
    // The ballista's base damage is multiplied by its hero's primary skill 0 plus one: at skill 4,
    // a base of 2 to 3 becomes 10 to 15. Without a hero the factor is 1 and the base stays as it
    // is.
    const hero* h = attacker.GetControllingHero();
    const int64_t factor = (h ? std::clamp<int>(h->primarySkills[0], 0, 99) : 0) + 1;
    low *= factor;
    high *= factor;
  }
  const int lowDamage = attacker.ComputeDamage(&target, ClampToInt(low), ranged, true, distance, nullptr);
  const int highDamage = attacker.ComputeDamage(&target, ClampToInt(high), ranged, true, distance, nullptr);
  if (lowDamage == highDamage) return FormatDamageNumber(lowDamage, lowDamage);
  // The low end is written at the high end's scale: 800 to 1500 shows as "0.8k-1.5k".
  return FormatDamageNumber(lowDamage, highDamage) + "-" + FormatDamageNumber(highDamage, highDamage);
}

// Works in two steps: the action code picks a text, then for some actions a refusal may replace
// it. The target comes from the active stack's stored side and index, the hovered stack from
// hoveredHex, and the two need not be the same.
std::string combatManager::ComposeHoverText(int action, bool* stays) {
  // Set before the first return, so the caller gets a defined value even when no stack is active.
  // The pointer may be null.
  if (stays) *stays = false;
  combatStack* active = GetActiveStack();
  if (!active) return {};
  combatStack* target = nullptr;
  // Side and index are both checked before they index the stacks. An unset target stays null, and
  // the cases that need one then leave the text empty.
  if (active->targetSide >= 0 && active->targetSide < 2 && active->targetIndex >= 0 &&
      active->targetIndex < stackCount[active->targetSide]) {
    target = &stacks[active->targetSide][active->targetIndex];
  }
  combatStack* hovered = IsValidHex(hoveredHex) ? hexes[hoveredHex].GetStack() : nullptr;
  const bool figures = gPreferences.combatInfoLevel > 0;
  std::string text;
  bool attack = false;
  switch (action) {
    case 0:
      if (active->TestFlags(kStackShoots) && active->creature.shots <= 0 && target) {
        text = general(kNoShotsText);
      }
      break;
    case 1: text = FormatString(GetGeneralText(kWalkText), nameOf(*active).c_str()); break;
    case 2: text = FormatString(GetGeneralText(kFlyText), nameOf(*active).c_str()); break;
    case 3:
    case 15:
      if (!target) break;
      // Set before the figures are considered, so an attack's text stays whether or not it shows
      // damage.
      attack = true;
      if (!figures) {
        text = FormatString(GetGeneralText(kWallShotText), nameOf(*target).c_str());
        break;
      }
      {
        const std::string range = FormatDamageRange(*active, *target, true, GetHexDistance(active->hex, target->hex));
        // The last shot has its own text, which takes no shot count, so the two calls differ in
        // their arguments.
        text = active->creature.shots == 1
                   ? FormatString(GetGeneralText(kLastShotText), nameOf(*target).c_str(), range.c_str())
                   : FormatString(GetGeneralText(kShootText), nameOf(*target).c_str(), active->creature.shots,
                                  range.c_str());
      }
      break;
    case 4: text = general(kOwnHeroText); break;
    case 5:
      if (hovered) text = FormatString(GetGeneralText(kLookText), nameOf(hovered->creatureType, false).c_str());
      break;
    case 7:
      if (!target) break;
      attack = true;
      if (figures) {
        // A strike's distance runs from the stack's present hex to the one it will strike from:
        // the distance it covers, not the distance to the target. With no valid approach hex it
        // strikes from where it stands.
        const int from = IsValidHex(approachHex) ? approachHex : active->hex;
        const std::string range = FormatDamageRange(*active, *target, false, GetHexDistance(active->hex, from));
        text = FormatString(GetGeneralText(kStrikeText), nameOf(*target).c_str(), range.c_str());
      } else {
        text = FormatString(GetGeneralText(kWallShotText), nameOf(*target).c_str());
      }
      break;
    case 16: {
      // The aim is the active stack's targetHex, not the hovered hex. A negative result means no
      // siege target is there, and the text stays empty.
      const int siegeTarget = GetSiegeTargetAtHex(active->targetHex);
      if (siegeTarget >= 0) {
        const char* name = SiegePieceName(gSiegeTargets[siegeTarget].piece);
        text = FormatString(GetGeneralText(kWallShotText), name ? name : "");
      }
      break;
    }
    case 17:
      if (hovered) text = FormatString(GetGeneralText(kFirstAidText), nameOf(*hovered).c_str());
      break;
    case 20: GetAbilityTargetText(text, *active, hoveredHex); break;
    case 21: text = general(kEnemyHeroText); break;
    case 22: text = general(kTowerText); break;
    default: break;
  }
  bool refused = false;
  // Runs after the switch, because a refusal must overwrite the walk, fly or look text already
  // chosen. Attacks and usable abilities are left alone.
  if (action == 0 || action == 1 || action == 2 || action == 5) {
    std::string refusal;
    if (GetAbilityRefusalText(refusal, *active)) {
      text = refusal;
      refused = true;
    }
  }
  if (stays) *stays = attack || refused;
  return text;
}

// The checks come first, so no damage figures are computed for a battle that shows no window.
void combatManager::ShowHoverText(int action) {
  if (!windowReady || IsBattleHidden() || !combatWindow) return;
  bool stays = false;
  const std::string text = ComposeHoverText(action, &stays);
  combatWindow->SetStatusText(text, false, stays);
}

// Clearing the buffer first means that an invalid hex, a missing target or a creature not listed
// here all end in an empty text.
void combatManager::GetAbilityTargetText(std::string& buffer, combatStack& active, int hex) {
  buffer.clear();
  if (!IsValidHex(hex)) return;
  combatStack* standing = hexes[hex].GetStack();
  switch (active.creatureType) {
    case kCreatureResurrector:
      // The raising creatures search by side and hex instead of using the standing stack, since a
      // hex can hold several corpses.
      if (combatStack* raised = FindRaisableStack(active.GetControllingSide(), hex, true)) {
        buffer = FormatString(GetGeneralText(kResurrectText), nameOf(*raised).c_str());
      }
      break;
    case kCreatureSpellCaster:
      if (standing) buffer = FormatString(GetGeneralText(kCastOnText), nameOf(*standing).c_str());
      break;
    case kCreatureDemonRaiser:
      if (combatStack* dead = FindDeadStackOnHex(active.GetControllingSide(), hex)) {
        buffer = FormatString(GetGeneralText(kRaiseDemonsText), nameOf(*dead).c_str());
      }
      break;
    case kCreatureBloodluster:
      if (standing) {
        const char* spell = SpellName(kSpellBloodlust);
        buffer = FormatString(GetGeneralText(kAbilitySpellText), spell ? spell : "", nameOf(*standing).c_str());
      }
      break;
    default: break;
  }
}

// Finds the stack the ability would apply to, then tests the reasons against it in order and
// reports the first that holds. The buffer is written only when the result is true.
bool combatManager::GetAbilityRefusalText(std::string& buffer, combatStack& active) {
  const int type = active.creatureType;
  if (type != kCreatureResurrector && type != kCreatureDemonRaiser && type != kCreatureBloodluster) return false;
  if (!IsValidHex(hoveredHex)) return false;
  const combatHex& cell = hexes[hoveredHex];
  combatStack* subject = cell.GetStack();
  if (!subject) {
    // A blocked hex without a stack is not searched for corpses.
    if (IsHexBlocked(hoveredHex)) return false;
    // The topmost of the acting side's dead lying there.
    for (int i = std::min(cell.corpseCount, combatHex::kMaxCorpses) - 1; i >= 0 && !subject; --i) {
      const int side = cell.corpseSide[i];
      const int index = cell.corpseIndex[i];
      // The side is compared first, so stackCount and stacks are indexed only with the acting
      // side.
      if (side == controllingSide && index < stackCount[side]) subject = &stacks[side][index];
    }
  }
  // A corpse was matched by the side it belongs to; this also requires that the acting side
  // controls it.
  if (!subject || subject->GetControllingSide() != controllingSide) return false;
  const bool dead = subject->TestFlags(kStackDead);
  // Bloodlust needs a live subject and demon raising a dead one. The resurrector accepts both, as
  // its own branch looks at losses instead.
  if (type == kCreatureBloodluster && dead) return false;
  if (type == kCreatureDemonRaiser && !dead) return false;
  std::string text;
  // For these creatures the shots field counts the ability's remaining uses. The acting stack's
  // size chooses the singular or plural text.
  if (active.creature.shots <= 0) {
    text = active.count == 1 ? FormatString(GetGeneralText(kNoUseLeftText), nameOf(type, false).c_str())
                             : FormatString(GetGeneralText(kNoUsesLeftText), nameOf(type, true).c_str());
  } else if (cursedGround) {
    text = general(kCursedGroundText);
  } else if (specialGround33) {
    text = general(kSpecialGroundText);
  } else if ((heroes[0] && heroes[0]->IsWearingArtifact(kArtifactNoMagic)) ||
             (heroes[1] && heroes[1]->IsWearingArtifact(kArtifactNoMagic))) {
    const char* artifact = ArtifactName(kArtifactNoMagic);
    text = FormatString(GetGeneralText(kArtifactGroundText), artifact ? artifact : "");
  } else if (type == kCreatureBloodluster) {
    // A factor of zero or less means the spell does nothing to that creature, which the text
    // reports as immunity.
    if (GetCreatureSpellFactor(kSpellBloodlust, subject->creatureType, nullptr, nullptr) <= 0) {
      const char* spell = SpellName(kSpellBloodlust);
      text = FormatString(GetGeneralText(kImmuneText), nameOf(subject->creatureType, true).c_str(),
                          spell ? spell : "");
    }
  } else if (type == kCreatureDemonRaiser) {
    const std::string demons = nameOf(kCreatureRaisedDemon, true);
    // Tested before the amount, so a subject that is not living gets that reason rather than a
    // complaint about numbers.
    if (!subject->TestFlags(kStackLiving)) {
      text = FormatString(GetGeneralText(kNotLivingDemonsText), demons.c_str());
    } else if (active.GetRaiseAmount(*subject) <= 0) {
      text = subject->count == 1 ? FormatString(GetGeneralText(kNoDemonsOneText),
                                                nameOf(subject->creatureType, false).c_str(), demons.c_str())
                                 : FormatString(GetGeneralText(kNoDemonsText),
                                                nameOf(subject->creatureType, true).c_str(), demons.c_str());
    }
  } else if (subject->count < subject->initialCount) {
    // Reached only for a resurrector whose subject has lost creatures. At 10 of 10 no branch sets
    // a text, so nothing is refused.
    if (!subject->TestFlags(kStackLiving)) {
      text = general(kNotLivingText);
    } else if (active.GetRaiseAmount(*subject) <= 0) {
      // The acting stack's count picks the text here, unlike the demon texts, which go by the
      // subject's count.
      text = FormatString(GetGeneralText(active.count == 1 ? kNoResurrectionOneText : kNoResurrectionText),
                          nameOf(active).c_str(), nameOf(*subject).c_str());
    }
  }
  // No text means no refusal, and the caller keeps the text it had.
  if (text.empty()) return false;
  buffer = text;
  return true;
}
