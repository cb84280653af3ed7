// The objects that give something once: a point of attack or defence
// bought for 1000 gold once per hero (type 107), an artifact dug up among
// graves at the price of morale (108), gold (109), resources (112) and a
// secondary skill (113). What is left, and who has visited, lives in the
// cell's value word; the objects stay on the map. An artifact, resource
// or skill number outside its table gives nothing, with a line on
// standard error.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/skill_ids.h"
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

constexpr int kPrice = 1000;
// The index in the hero's visitedMasks, not a bit number; the bit comes from the object's value
// word.
constexpr int kMaskBoughtSkill = 9;  // the hero's visited mask of type 107
constexpr uint32_t kHeroGraveMorale = 1u << 21;
constexpr int kGraveMorale = -3;
// The cell holds gold in these units in 5 bits, so a gift is at most 31 * 500 = 15500.
constexpr int kGoldUnit = 500;

// Silent for a computer player, so the visits can call it without asking who plays.
void tell(bool human, const std::string& text, int kind1 = kPictureNone, int value1 = 0, int kind2 = kPictureNone,
          int value2 = 0) {
  if (human) ShowRequester(text.c_str(), kRequesterOk, -1, -1, kind1, value1, kind2, value2);
}

int answer() { return gWindowManager ? gWindowManager->modalResult : -1; }

// The limit itself is already outside. A false result has also been reported, so callers just skip
// the gift.
bool inRange(int value, int limit, const char* what, int type, mapPoint position) {
  if (value >= 0 && value < limit) return true;
  std::fprintf(stderr, "The object of type %d at %d,%d,%d names %s %d; nothing is given.\n", type, position.x(),
               position.y(), position.level(), what, value);
  return false;
}

// Bits 5-12 of the word get every colour on the hero's team.
void setAllied(mapCell* cell, const hero& h) {
  // SetAlliedPlayerBits works on 16 bits while the word has 32, so the lower half is copied out
  // and the upper half put back unchanged.
  uint16_t low = static_cast<uint16_t>(cell->value & 0xFFFFu);
  SetAlliedPlayerBits(&low, static_cast<uint16_t>(h.owner));
  cell->value = (cell->value & 0xFFFF0000u) | low;
}

// The bits first .. first + width - 1 read as a signed number.
int signedBits(uint32_t word, int first, int width) {
  // Flipping the sign bit and subtracting its weight extends the sign. With width 8, 255 becomes
  // 127 - 128 = -1, while 5 becomes 133 - 128 = 5.
  const uint32_t sign = 1u << (width - 1);
  return static_cast<int>(BitsOf(word, first, width) ^ sign) - static_cast<int>(sign);
}

player* currentPlayer() { return gTurn.currentPlayer; }

}  // namespace

void VisitBuyAttackOrDefense(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  // Objects are told apart by the remainder alone, so values 1 and 33 share a bit and count as one
  // object for the hero.
  const uint32_t bit = 1u << (cell->value % 32);
  if (visitor.visitedMasks[kMaskBoughtSkill] & bit) {
    tell(human, AdventureEventText(159));
    return;
  }
  // Comes before the gold check, so the kind is flagged even when the hero can't pay.
  FlagKindVisitedByTeam(10);
  player* payer = currentPlayer();
  if (!payer || payer->resources[kResourceGold] < kPrice) {
    tell(human, AdventureEventText(160));
    return;
  }
  int skill = kPrimarySkillAttack;
  if (human) {
    manager.SetBottomViewMode(0, -1);
    manager.UpdateBottomView(false, true, true);
    ShowRequester(AdventureEventText(158).c_str(), kRequesterChoiceCancel, -1, -1,
                  kPictureAttack + kPrimarySkillAttack, 1, kPictureAttack + kPrimarySkillDefense, 1);
    const int chosen = answer();
    // Leaving here touches neither the gold nor the mask, so the hero may come back.
    if (chosen == kRequesterAnswerCancel) return;
    skill = chosen == kRequesterAnswerSecondPicture ? kPrimarySkillDefense : kPrimarySkillAttack;
  } else {
    if (ComputerPlayer().IsGainWorthCost(&visitor, kResourceGold, kPrice, GetExperienceForNextLevel(visitor.level))) {
      return;
    }
    // Both values are limited to 0 to 99 for the comparison only. The lower skill is raised and a
    // tie goes to attack: 5 and 3 choose defence, 4 and 4 attack, and so do 120 and 99.
    const int attack = std::clamp<int>(visitor.primarySkills[kPrimarySkillAttack], 0, 99);
    const int defense = std::clamp<int>(visitor.primarySkills[kPrimarySkillDefense], 0, 99);
    skill = attack > defense ? kPrimarySkillDefense : kPrimarySkillAttack;
  }
  // The sum is made as int and stops at 127, since the skill is stored in a signed byte.
  visitor.primarySkills[skill] = static_cast<int8_t>(std::min(127, visitor.primarySkills[skill] + 1));
  visitor.visitedMasks[kMaskBoughtSkill] |= bit;
  payer->resources[kResourceGold] -= kPrice;
}

void VisitArtifactDigSite(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  if (human) {
    ShowRequester(AdventureEventText(161).c_str(), kRequesterOkCancelPair);
    // A refusal costs nothing: the morale loss and the player bits come later.
    if (answer() != kRequesterAnswerPairOk) return;
  } else {
    // Player bits start at bit 5, so player 3 is read from bit 8. A computer player skips a site
    // its colour is already marked for, or one it has no room to profit from.
    const bool visited = gTurn.currentPlayerIndex >= 0 && gTurn.currentPlayerIndex < kPlayerCount &&
                         BitsOf(cell->value, 5 + gTurn.currentPlayerIndex, 1) != 0;
    if (visited || visitor.CountBackpackArtifacts(true) > 63) return;
  }
  // Bit 0 says that the artifact is still there. A hero with 64 artifacts takes the other branch,
  // and the bit stays set for a later visit.
  if (BitsOf(cell->value, 0, 1) && visitor.CountBackpackArtifacts(true) <= 63) {
    // The number is signed, so a stored 255 reads as -1 and is turned away by the range check.
    const int artifact = signedBits(cell->value, 13, 8);
    if (inRange(artifact, kArtifactCount, "artifact", 108, position)) {
      tell(human, FormatString(AdventureEventText(162).c_str(), ArtifactName(artifact)), kPictureArtifact, artifact);
      GiveVisitArtifact(visitor, artifact, human);
    }
    // Cleared for a bad number too, so the site reports it once and is empty afterwards.
    cell->value = WithBits(cell->value, 0, 1, 0);
  } else if (human) {
    ShowRequester(AdventureEventText(163).c_str(), kRequesterOk, -1, -1, kPictureMoraleBad, 0, kPictureMoraleBad, 0,
                  0, 0, kPictureMoraleBad, 0);
  }
  // From here on the steps apply whether or not something was found: digging alone costs the
  // morale.
  setAllied(cell, visitor);
  // The flag belongs to the hero, not the site, so while it is set further sites cost no morale. A
  // morale of 1 drops to -2, and -127 stops at -128.
  if (!(visitor.flags & kHeroGraveMorale)) {
    visitor.flags |= kHeroGraveMorale;
    visitor.tempMorale = static_cast<int8_t>(std::max(-128, visitor.tempMorale + kGraveMorale));
  }
}

void VisitGoldGift(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  setAllied(cell, visitor);
  // Bits 0-4 lie below the player bits that setAllied has just changed, so the amount is intact. A
  // stored 5 means 2500 gold.
  const int amount = static_cast<int>(BitsOf(cell->value, 0, 5)) * kGoldUnit;
  if (amount == 0) {
    tell(human, AdventureEventText(165));
    return;
  }
  tell(human, AdventureEventText(164), kResourceGold, amount);
  visitor.GiveResourceToOwner(kResourceGold, amount);
  // Zero marks the object as empty, and the next visitor of any colour gets the other text.
  cell->value = WithBits(cell->value, 0, 5, 0);
}

void VisitResourceGift(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  setAllied(cell, visitor);
  const int resource = static_cast<int>(BitsOf(cell->value, 0, 4));
  // The amount, at most 15, lies in bits 13-16, clear of the player bits and across both halves of
  // the word.
  const int amount = static_cast<int>(BitsOf(cell->value, 13, 4));
  // The amount decides whether anything is left; the resource can't, because 0 is a valid
  // resource.
  if (amount == 0) {
    tell(human, AdventureEventText(169));
    return;
  }
  if (inRange(resource, kResourceGold + 1, "resource", 112, position)) {
    tell(human, AdventureEventText(170), resource, amount);
    visitor.GiveResourceToOwner(resource, amount);
  }
  // Done after a bad resource number as well, so it is not reported again on the next visit.
  cell->value = WithBits(cell->value, 13, 4, 0);
}

void VisitSkillTeacher(advManager&, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  setAllied(cell, visitor);
  FlagKindVisitedByTeam(12);
  // Seven signed bits: 127 reads as -1, which the range check refuses. The number is not cleared
  // after teaching, so other heroes can learn the skill too.
  const int skill = signedBits(cell->value, 13, 7);
  if (!inRange(skill, kSecondarySkillCount, "secondary skill", 113, position)) return;
  const char* name = SecondarySkillName(skill);
  // A skill the hero has is not raised, whatever its level.
  if (visitor.HasSecondarySkill(skill)) {
    tell(human, FormatString(AdventureEventText(172).c_str(), name));
  } else if (visitor.skillCount > 7) {
    // Eight skills are the limit here; a hero with eight is told so and learns nothing.
    tell(human, FormatString(AdventureEventText(173).c_str(), name));
  } else {
    // The picture of level 1 of the skill: skill 4 gives 15.
    tell(human, FormatString(AdventureEventText(171).c_str(), name), kPictureSecondarySkill, 3 * skill + 3);
    visitor.AddSecondarySkill(skill, 1);
  }
}
