// The objects that improve the visiting hero: a primary skill point once per
// hero and object, a choice of attack or defence, all four skills, a skill
// bought for gold, experience, a level's worth of experience, a secondary
// skill or a spell. Most remember in one of the hero's visited masks which
// objects (by the low 5 bits of the value word) it has used, so that every
// hero profits once from each. A spell, skill or primary skill number
// outside its table teaches or gives nothing, with a line on standard error.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/map_monsters.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A bit number in the hero's flags, shifted where it is used. While the bit is set,
// VisitGuardedSpellObject takes no more luck.
constexpr int kHeroSpellLuckLost = 12;
// Also a bit number in the hero's flags. It is kept per hero and not per object, so one visit uses
// up all objects of this sort for the hero.
constexpr int kHeroArmyTrained = 20;

// The visited masks of the hero these objects use.
constexpr int kMaskExperience = 0;   // type 100
constexpr int kMaskDefense = 1;      // type 23
constexpr int kMaskKnowledge = 2;    // type 32
constexpr int kMaskAttack = 3;       // type 51
constexpr int kMaskPower = 4;        // type 61
constexpr int kMaskLevelUp = 5;      // type 102
constexpr int kMaskAllSkills = 6;    // type 41
constexpr int kMaskBuySkill = 8;     // type 47

void tell(bool human, const std::string& text, int kind1 = kPictureNone, int value1 = 0, int kind2 = kPictureNone,
          int value2 = 0) {
  if (human) ShowRequester(text.c_str(), kRequesterOk, -1, -1, kind1, value1, kind2, value2);
}

// The numbers passed by the visits are indices for AdventureEventText, usually one for the gift
// and another for a repeated visit.
void tellEvent(bool human, int text, int kind1 = kPictureNone, int value1 = 0) {
  tell(human, AdventureEventText(text), kind1, value1);
}

int answer() { return gWindowManager ? gWindowManager->modalResult : -1; }

// The low 5 bits of the value word pick the bit: 37 is 32 + 5 and uses bit 5, the same as an
// object with value 5. setAllied and the clearing of a gift must leave these bits alone in objects
// that use the masks.
bool visitedIn(const hero& h, int mask, const mapCell& cell) { return (h.visitedMasks[mask] >> (cell.value & 31)) & 1; }
void setVisitedIn(hero& h, int mask, const mapCell& cell) { h.visitedMasks[mask] |= 1u << (cell.value & 31); }

// Primary skills stop at 127 instead of wrapping.
void raiseSkill(hero& h, int skill, int by) {
  // Only the upper limit is kept, which suits the positive steps used here: 126 + 2 is stored as
  // 127.
  h.primarySkills[skill] = static_cast<int8_t>(std::min(127, h.primarySkills[skill] + by));
}

// The player whose turn it is pays; the hero's owner is the fallback. The result can still be
// null, so callers test it before reading resources.
player* payingPlayer(hero& h) { return gTurn.currentPlayer ? gTurn.currentPlayer : h.GetOwnerPlayer(); }

void setAllied(mapCell* cell, const hero& h) {
  // The helper changes a 16-bit copy, so whatever the visits keep in the upper half of the word
  // survives.
  uint16_t low = static_cast<uint16_t>(cell->value & 0xFFFFu);
  SetAlliedPlayerBits(&low, static_cast<uint16_t>(h.owner));
  cell->value = (cell->value & 0xFFFF0000u) | low;
}

// The limit is exclusive. The checks come before the number is used as an index, because the map's
// bits can hold more than the tables do: 10 bits reach 1023.
bool inRange(int value, int limit, const char* what, int type, mapPoint position) {
  if (value >= 0 && value < limit) return true;
  std::fprintf(stderr, "The object of type %d at %d,%d,%d names %s %d; nothing is given.\n", type, position.x(),
               position.y(), position.level(), what, value);
  return false;
}

// Reads the table directly, so the spell must have passed inRange before.
bool knowsSpell(const hero& h, int spell) { return h.spellBook[spell] != 0; }
bool canLearnSpell(const hero& h, int spell) {
  // Three conditions: the spell has an entry, the hero wears the book, and the level is at most
  // wisdom + 2. A hero without wisdom can thus learn levels 1 and 2, and wisdom at 1 opens level
  // 3.
  const spellTraits* traits = GetSpellTraits(spell);
  return traits && h.IsWearingArtifact(kSpellBookArtifact) && traits->level <= h.skillLevel[kSecondarySkillWisdom] + 2;
}
// Why a spell could not be learned: too low in wisdom, or no book.
int whyNotLearned(const hero& h, int lowLevelText, int noBookText) {
  // Meant for use after canLearnSpell has failed: with the book worn, the spell's level is what
  // remains to blame.
  return h.IsWearingArtifact(kSpellBookArtifact) ? lowLevelText : noBookText;
}
// The event text is passed as an argument and not as the format, so a percent sign in it does no
// harm.
std::string withSpellName(const std::string& text, int spell) {
  const char* name = SpellName(spell);
  return FormatString("%s'%s'.", text.c_str(), name ? name : "");
}

// One primary skill point, once per hero and object.
struct singlePointObject {
  // Indexes primarySkills and is also added to kPictureAttack for the picture, so both must follow
  // the same order of skills.
  int skill;
  // One of the kMask indices above. Two kinds of object sharing a mask would block each other for
  // a hero.
  int mask;
  int firstText;
  int againText;
  // Goes to FlagKindVisitedByTeam and has nothing to do with the object type or the mask number.
  int kindIndex;
};

void visitSinglePoint(hero& visitor, mapCell* cell, bool human, const singlePointObject& object) {
  if (!cell) return;
  // A repeated visit ends before the skill, the team flag or the mask is touched.
  if (visitedIn(visitor, object.mask, *cell)) {
    tellEvent(human, object.againText);
    return;
  }
  tellEvent(human, object.firstText, kPictureAttack + object.skill, 1);
  raiseSkill(visitor, object.skill, 1);
  FlagKindVisitedByTeam(object.kindIndex);
  setVisitedIn(visitor, object.mask, *cell);
}

// What a level-up object asks: the resource and amount, the texts of too
// little and of the question.
bool payForLevel(advManager& manager, hero& visitor, bool human, int resource, int price, int tooLittleText,
                 int questionText, int experience) {
  // True means that the price has been taken. All ways to false come before the subtraction, so
  // the caller can simply leave and the hero may try again.
  player* payer = payingPlayer(visitor);
  if (!payer || payer->resources[resource] < price) {
    tellEvent(human, tooLittleText);
    return false;
  }
  if (human) {
    if (!AskVisitQuestion(manager, AdventureEventText(questionText), kPictureExperience, experience)) return false;
  } else if (ComputerPlayer().IsGainWorthCost(&visitor, resource, price, experience)) {
    return false;
  }
  payer->resources[resource] -= price;
  return true;
}

}  // namespace

void VisitDefenseObject(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  // The braces follow singlePointObject: the skill, its mask, text 39 for the first visit, 40 for
  // a repeat, and kind index 7. The three visits below differ only in these values.
  visitSinglePoint(visitor, cell, human, {kPrimarySkillDefense, kMaskDefense, 39, 40, 7});
}

void VisitKnowledgeObject(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  visitSinglePoint(visitor, cell, human, {kPrimarySkillKnowledge, kMaskKnowledge, 59, 60, 4});
}

void VisitAttackObject(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  visitSinglePoint(visitor, cell, human, {kPrimarySkillAttack, kMaskAttack, 80, 81, 8});
}

void VisitPowerObject(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  visitSinglePoint(visitor, cell, human, {kPrimarySkillPower, kMaskPower, 100, 101, 11});
}

void VisitAttackOrDefenseChoice(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  // This object does not use the masks above: HasVisitedObject and SetObjectVisited keep its
  // record, and they must stay a pair.
  if (visitor.HasVisitedObject(*cell)) {
    tellEvent(human, 1);
    return;
  }
  int skill = kPrimarySkillAttack;
  if (human) {
    ResetBottomPanel(manager);
    ShowRequester(AdventureEventText(0).c_str(), kRequesterChoiceCancel, -1, -1, kPictureAttack, 2,
                  kPictureAttack + kPrimarySkillDefense, 2);
    const int chosen = answer();
    if (chosen == kRequesterAnswerFirstPicture) {
      skill = kPrimarySkillAttack;
    } else if (chosen == kRequesterAnswerSecondPicture) {
      skill = kPrimarySkillDefense;
    } else {
      // Cancel and a missing window manager both end here, with the object still unused for this
      // hero.
      return;
    }
  } else {
    const int attack = std::clamp<int>(visitor.primarySkills[kPrimarySkillAttack], 0, 99);
    const int defense = std::clamp<int>(visitor.primarySkills[kPrimarySkillDefense], 0, 99);
    // The lower skill gets the points and a tie goes to attack: attack 5 and defence 3 choose
    // defence, 4 and 4 choose attack.
    skill = defense < attack ? kPrimarySkillDefense : kPrimarySkillAttack;
  }
  raiseSkill(visitor, skill, 2);
  visitor.SetObjectVisited(*cell);
}

void VisitAllSkillsObject(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  if (visitedIn(visitor, kMaskAllSkills, *cell)) {
    tellEvent(human, 67);
    return;
  }
  // Diplomacy counts as two levels for each of its own, and the sum must reach 10. Level 4 with
  // diplomacy 3 gives 4 + 6 = 10 and passes; level 9 without it is refused. A refused hero is not
  // marked and can return later.
  if (visitor.level + 2 * visitor.skillLevel[kSecondarySkillDiplomacy] <= 9) {
    tellEvent(human, 68);
    return;
  }
  tellEvent(human, 66);
  for (int skill = 0; skill < 4; ++skill) raiseSkill(visitor, skill, 2);
  FlagKindVisitedByTeam(6);
  setVisitedIn(visitor, kMaskAllSkills, *cell);
}

void VisitBuyPowerOrKnowledge(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  if (visitedIn(visitor, kMaskBuySkill, *cell)) {
    tellEvent(human, 72);
    return;
  }
  // Flagged before the gold is counted, so a hero too poor to buy still makes the kind known as
  // visited.
  FlagKindVisitedByTeam(9);
  player* payer = payingPlayer(visitor);
  if (!payer || payer->resources[kResourceGold] < 1000) {
    tellEvent(human, 73);
    return;
  }
  int skill = kPrimarySkillPower;
  if (human) {
    ResetBottomPanel(manager);
    ShowRequester(AdventureEventText(71).c_str(), kRequesterChoiceCancel, -1, -1,
                  kPictureAttack + kPrimarySkillPower, 1, kPictureKnowledge, 1);
    const int chosen = answer();
    // Nothing has been paid or marked yet, so the purchase stays open.
    if (chosen == kRequesterAnswerCancel) return;
    skill = chosen == kRequesterAnswerSecondPicture ? kPrimarySkillKnowledge : kPrimarySkillPower;
  } else {
    // The computer player walks away unless the object is worth something to it at this position.
    if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) return;
    // Power is the default: an answer of attack or defence from ChoosePrimarySkill also ends as
    // power, since this object sells nothing else.
    skill = ComputerPlayer().ChoosePrimarySkill(&visitor) == kPrimarySkillKnowledge ? kPrimarySkillKnowledge
                                                                                   : kPrimarySkillPower;
  }
  raiseSkill(visitor, skill, 1);
  setVisitedIn(visitor, kMaskBuySkill, *cell);
  // The same 1000 as in the check above; the two must change together or the gold could fall below
  // zero.
  payer->resources[kResourceGold] -= 1000;
}

void VisitExperienceObject(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  if (visitedIn(visitor, kMaskExperience, *cell)) {
    tellEvent(human, 144);
    return;
  }
  // The product is cut to a whole number: a factor of 1.25 gives 1250. The text shows the same
  // amount that is then gained.
  const int amount = static_cast<int>(visitor.GetExperienceFactor() * 1000);
  tellEvent(human, 143, kPictureExperience, amount);
  visitor.GainExperience(amount, false, true);
  setVisitedIn(visitor, kMaskExperience, *cell);
  FlagKindVisitedByTeam(5);
  // The level check comes last, after the object has been marked as used. GainExperience gets
  // false as its second argument here, unlike in VisitArmyExperienceObject, where no separate
  // check follows.
  visitor.CheckLevelUp();
}

void VisitLevelUpObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  if (visitedIn(visitor, kMaskLevelUp, *cell)) {
    tellEvent(human, 147);
    return;
  }
  // The player bits and the team flag are set before the price is asked, so they also stand for a
  // hero who refuses. The low 5 bits, which the mask needs, are not changed.
  setAllied(cell, visitor);
  FlagKindVisitedByTeam(18);
  // Read before any experience is gained, because the amount depends on the present level. It is
  // not multiplied by the hero's experience factor.
  const int experience = GetExperienceForNextLevel(visitor.level);
  // Bits 13-15 choose the terms: 0 is free, 1 costs 2000 gold and 2 costs 10 gems.
  switch (BitsOf(cell->value, 13, 3)) {
    case 0:
      tellEvent(human, 148, kPictureExperience, experience);
      break;
    case 1:
      // Leaving here skips the gain and the mask, so a hero who could not or would not pay may
      // come back.
      if (!payForLevel(manager, visitor, human, kResourceGold, 2000, 150, 149, experience)) return;
      break;
    case 2:
      if (!payForLevel(manager, visitor, human, kResourceGems, 10, 152, 151, experience)) return;
      break;
    default:
      break;
  }
  visitor.GainExperience(experience, false, true);
  setVisitedIn(visitor, kMaskLevelUp, *cell);
  visitor.CheckLevelUp();
}

void VisitArmyExperienceObject(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  if (visitor.flags & (1u << kHeroArmyTrained)) {
    tellEvent(human, 133);
    return;
  }
  // The experience is worked out from the hero's own army as it stands now.
  const int experience = ComputerPlayer().ArmyLossValue(visitor, visitor.army);
  if (experience != 0) {
    tell(human, FormatString(AdventureEventText(132).c_str(), experience));
    visitor.GainExperience(experience, true, true);
  } else {
    tellEvent(human, 134);
  }
  // Set even when the army was worth nothing, so a hero who comes too early has used up the
  // chance.
  visitor.flags |= 1u << kHeroArmyTrained;
}

void VisitSkillGiftObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  // The word is read once: bits 0-2 hold the kind, 3-5 a primary skill, 6-12 a secondary skill and
  // 13-22 a spell. The primary skill is the fallback when the hero can't use the spell or the
  // secondary skill.
  const uint32_t value = cell->value;
  int kind = static_cast<int>(BitsOf(value, 0, 3));
  if (kind == 2) {
    const int spell = static_cast<int>(BitsOf(value, 13, 10));
    if (!inRange(spell, hero::kSpells, "spell", 81, position)) {
      // -1 matches none of the branches, so a bad number gives nothing and doesn't fall back to
      // the primary skill.
      kind = -1;
    } else if (!knowsSpell(visitor, spell) && canLearnSpell(visitor, spell)) {
      tellEvent(human, 115, kPictureSpell, spell);
      visitor.LearnSpell(spell);
    } else {
      // The spell is known already or can't be learned; kind 0 sends the visit on to the primary
      // skill below.
      kind = 0;
    }
  } else if (kind == 1) {
    const int skill = static_cast<int>(BitsOf(value, 6, 7));
    if (!inRange(skill, hero::kSecondarySkills, "secondary skill", 81, position)) {
      // The skill is added first and the result tells whether it was taken; anything not above 0
      // leads to the fallback.
      kind = -1;
    } else if (visitor.AddSecondarySkill(skill, 1) > 0) {
      // Reads the level after the addition, so the picture shows the new one: skill 4 now at level
      // 2 gives 12 + 2 + 2 = 16.
      tellEvent(human, 115, kPictureSecondarySkill, skill * 3 + visitor.skillLevel[skill] + 2);
    } else {
      kind = 0;
    }
  }
  // A separate test and not another else, because the branches above may have just set kind to 0.
  if (kind == 0) {
    const int skill = static_cast<int>(BitsOf(value, 3, 3));
    if (inRange(skill, 4, "primary skill", 81, position)) {
      raiseSkill(visitor, skill, 1);
      tellEvent(human, 115, kPictureAttack + skill, 1);
    }
  }
  // The object disappears in all cases, even after a bad number, so it can't be visited a second
  // time.
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
}

void VisitSpellShrine(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool human, int text,
                      int kindIndex) {
  if (!cell) return;
  const int spell = static_cast<int>(BitsOf(cell->value, 13, 10));
  // The team flag and the player bits come before the range check, so a shrine with a bad spell
  // number still counts as visited.
  FlagKindVisitedByTeam(kindIndex);
  setAllied(cell, visitor);
  if (!inRange(spell, hero::kSpells, "spell", cell->kind, position)) return;
  const std::string message = withSpellName(AdventureEventText(text), spell);
  // Known spells are sorted out first; otherwise the hero would be taught the spell again or told
  // that the wisdom is too low. The shrine's word keeps its spell, so later heroes can learn it
  // too.
  if (knowsSpell(visitor, spell)) {
    tell(human, message + " " + AdventureEventText(174));
  } else if (canLearnSpell(visitor, spell)) {
    visitor.LearnSpell(spell);
    tell(human, message, kPictureSpell, spell);
  } else {
    tell(human, message + " " + AdventureEventText(whyNotLearned(visitor, 130, 131)));
  }
}

void VisitGuardedSpellObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  if (human) {
    // Refusing leaves the player bits, the guards and the luck as they were.
    if (!AskVisitQuestion(manager, AdventureEventText(105))) return;
  } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
    return;
  }
  setAllied(cell, visitor);
  // Bit 0 is set while the guards are still there, and with them the spell.
  if (cell->value & 1u) {
    int guards = 40;
    // A result other than 0 ends the visit with bit 0 still set, so the next visitor meets guards
    // again.
    if (FightCreatureGuards(manager, visitor, 116, &guards, position, 117, 20, 2, -1, 0, 0) != 0) return;
    visitor.CheckLevelUp();
    // Cleared as soon as the guards are beaten, before the spell is tried. A hero without the book
    // or the wisdom therefore uses up the spell for everybody.
    cell->value &= ~1u;
    const int spell = static_cast<int>(BitsOf(cell->value, 12, 8));
    if (!inRange(spell, hero::kSpells, "spell", 63, position)) return;
    const std::string message = withSpellName(AdventureEventText(106), spell);
    if (canLearnSpell(visitor, spell)) {
      visitor.LearnSpell(spell);
      tell(human, message, kPictureSpell, spell);
    } else {
      tell(human, message + " " + AdventureEventText(whyNotLearned(visitor, 108, 109)));
    }
    return;
  }
  // The text appears on each visit to the emptied object, while the loss below happens once per
  // hero as long as the flag stays set.
  tellEvent(human, 107, kPictureLuckBad, 0);
  if (!(visitor.flags & (1u << kHeroSpellLuckLost))) {
    visitor.flags |= 1u << kHeroSpellLuckLost;
    // Computed as int and held at the byte's lower limit: a luck of 1 becomes -1, and -127 becomes
    // -128.
    visitor.tempLuck = static_cast<int8_t>(std::max(-128, visitor.tempLuck - 2));
  }
}
