// The seer huts. A hut asks each player once whether it takes the quest;
// the acceptance is kept per player, the completion for everybody. The
// rewards' changes of bytes stop at the bytes' limits.
#include "game/adventure/objects/seer_huts.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/map_records.h"
#include "game/state/quest_texts.h"
#include "game/state/turn_state.h"
#include "game/town/screens/garrison_window.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <string>

namespace {

// The values go to QuestText as slot numbers, so they can't be reordered freely. kBrought and
// kReminder answer a player who accepted on an earlier visit, kCarriedAtOnce one who accepts with
// the artifact already carried.
enum QuestSlot { kDone = 0, kBrought = 1, kReminder = 2, kCarriedAtOnce = 3, kOffer = 4, kAccepted = 5, kDeclined = 6 };


// The change is clamped first so that the 32-bit sum can't overflow; 256 is still enough to cross
// the byte's whole range. For example 120 + 20 = 140 is stored as 127.
int8_t addToByte(int8_t value, int32_t change) {
  return static_cast<int8_t>(std::clamp<int32_t>(static_cast<int32_t>(value) + std::clamp(change, -256, 256), -128, 127));
}

std::string slotText(const questRecord& quest, int slot) { return QuestText(slot, quest.textVariant); }

// The slot's text is itself the format and the artifact's name its argument; a null name becomes
// an empty string.
std::string withArtifactName(const questRecord& quest, int slot) {
  const char* name = ArtifactName(quest.artifact);
  return FormatString(slotText(quest, slot).c_str(), name ? name : "");
}

void tell(const std::string& text, int kind = kPictureNone, int value = 0) {
  ShowRequester(text.c_str(), kRequesterOk, -1, -1, kind, value);
}

// OK and Cancel; OK and a click on the picture both accept.
bool ask(advManager& manager, const std::string& text, int kind, int value) {
  ResetBottomPanel(manager);
  ShowRequester(text.c_str(), kRequesterOkCancelPair, -1, -1, kind, value);
  // With no window manager there is no answer to read, which counts as a refusal.
  if (!gWindowManager) return false;
  const int answer = gWindowManager->modalResult;
  return answer == kRequesterAnswerPairOk || answer == kRequesterAnswerFirstPicture;
}

void complete(questRecord& quest, hero& visitor, bool human) {
  // The quest is closed before the reward is given. UnequipArtifactById also runs first, so the
  // backpack count for an artifact reward is taken after it.
  quest.isDone = 1;
  quest.doneBy = static_cast<int8_t>(gTurn.currentPlayerIndex);
  visitor.UnequipArtifactById(quest.artifact);
  GiveQuestReward(quest, visitor, human);
}

// Raises the skill to the given level, not by it: held 1 and level 3 adds 2, held 2 and level 2
// adds nothing. A skill the hero lacks needs a free place, otherwise the reward is lost.
void giveSecondarySkill(hero& visitor, int skill, int level) {
  if (skill < 0 || skill >= hero::kSecondarySkills || level < 1) return;
  const int held = visitor.skillLevel[skill];
  if (held == 0) {
    if (visitor.skillCount < kMaxKnownSkills) visitor.AddSecondarySkill(skill, level);
  } else if (held < level) {
    visitor.AddSecondarySkill(skill, level - held);
  }
}

void giveSpell(hero& visitor, int spell) {
  // The range check comes first because the number indexes both tables below.
  if (spell < 0 || spell >= kHeroSpellCount || !visitor.IsWearingArtifact(kSpellBookArtifact)) return;
  if (visitor.spellBook[spell]) return;
  // Without wisdom the limit is spell level 2; wisdom at 3 allows level 5.
  if (gSpellTraits[spell].level > visitor.skillLevel[kSecondarySkillWisdom] + 2) return;
  visitor.LearnSpell(spell);
}

void giveCreatures(hero& visitor, int type, int count, bool human) {
  if (visitor.army.Add(type, count, -1)) return;
  if (human) {
    ShowMonsterJoinWindowFor(&visitor, type, count);
  } else {
    ComputerPlayer().FitCreaturesIntoArmy(&visitor, type, count);
  }
}

}  // namespace

void GiveQuestReward(const questRecord& quest, hero& visitor, bool human) {
  const int32_t first = quest.rewardValue1;
  const int32_t second = quest.rewardValue2;
  switch (quest.rewardKind) {
    case 1:
      // GetQuestRewardPictureValue repeats this product, so both must change together or the
      // requester shows a different number.
      visitor.GainExperience(static_cast<int>(first * visitor.GetExperienceFactor()), true, true);
      break;
    case 2:
      // The sum is made in 64 bits because the reward is a full 32-bit number that could overflow
      // it.
      visitor.spellPoints =
          static_cast<int16_t>(std::clamp<int64_t>(int64_t{visitor.spellPoints} + first, 0, kMaxSpellPoints));
      break;
    // Only the low byte counts, read as signed: 257 becomes 1 and 255 becomes -1. The picture
    // value makes the same cast.
    case 3: visitor.tempMorale = addToByte(visitor.tempMorale, static_cast<int8_t>(first)); break;
    case 4: visitor.tempLuck = addToByte(visitor.tempLuck, static_cast<int8_t>(first)); break;
    case 5:
      if (first >= 0 && first <= 6) visitor.GiveResourceToOwner(first, second);
      break;
    case 6:
      if (first >= 0 && first <= 3) {
        visitor.primarySkills[first] = addToByte(visitor.primarySkills[first], static_cast<int8_t>(second));
      }
      break;
    case 7: giveSecondarySkill(visitor, first, second); break;
    case 8:
      // With a full backpack the artifact is not given, yet the quest stays done.
      if (visitor.CountBackpackArtifacts(true) < hero::kBackpackSlots) GiveVisitArtifact(visitor, first, human);
      break;
    case 9: giveSpell(visitor, first); break;
    case 10:
      if (first >= 0 && first < 122 && second > 0) giveCreatures(visitor, first, second & 0xFFFF, human);
      break;
    default: break;
  }
}

int GetQuestRewardPictureKind(const questRecord& quest) {
  switch (quest.rewardKind) {
    case 1: return kPictureExperience;
    case 2: return kPictureSpellPoints;
    case 3: return kPictureMoraleGood;
    case 4: return kPictureLuckGood;
    // A resource's number serves directly as its picture kind.
    case 5: return quest.rewardValue1 >= 0 && quest.rewardValue1 <= 6 ? quest.rewardValue1 : kPictureNone;
    case 6:
      return quest.rewardValue1 >= 0 && quest.rewardValue1 <= 3 ? kPictureAttack + quest.rewardValue1 : kPictureNone;
    case 7: return kPictureSecondarySkill;
    case 8: return kPictureArtifact;
    case 9: return kPictureSpell;
    case 10: return kPictureCreature;
    default: return kPictureNone;
  }
}

int GetQuestRewardPictureValue(const questRecord& quest, const hero& visitor) {
  switch (quest.rewardKind) {
    case 1: return static_cast<int>(quest.rewardValue1 * visitor.GetExperienceFactor());
    case 2: case 8: case 9: return quest.rewardValue1;
    case 3: case 4: return static_cast<int8_t>(quest.rewardValue1);
    case 5: return quest.rewardValue2;
    case 6: return static_cast<int8_t>(quest.rewardValue2);
    // Three pictures per skill, one for each level: skill 4 at level 2 gives 12 + 2 + 2 = 16.
    case 7: return 3 * quest.rewardValue1 + quest.rewardValue2 + 2;
    // The count sits in the upper 16 bits and the type in the lower: 20 creatures of type 5 give
    // 20 * 65536 + 5 = 1310725. The unsigned casts keep a large count from overflowing a signed
    // shift.
    case 10: return static_cast<int>((static_cast<uint32_t>(quest.rewardValue2) & 0xFFFFu) << 16 |
                                     (static_cast<uint32_t>(quest.rewardValue1) & 0xFFFFu));
    default: return 0;
  }
}

void VisitSeerHut(advManager& manager, hero& visitor, questRecord* quest) {
  // The player masks have eight bits, so an index outside 0 to 7 can't be recorded.
  if (!quest || gTurn.currentPlayerIndex < 0 || gTurn.currentPlayerIndex > 7) return;
  const uint8_t bit = static_cast<uint8_t>(1u << gTurn.currentPlayerIndex);
  quest->visitedBy |= bit;
  if (quest->isDone) {
    tell(FormatString(slotText(*quest, kDone).c_str(), QuestGiverText(quest->giverText)));
    return;
  }
  const int rewardKind = GetQuestRewardPictureKind(*quest);
  const int rewardValue = GetQuestRewardPictureValue(*quest, visitor);
  // Refusing the offer leaves the bit clear, so the same player is asked again on the next visit.
  if (!(quest->acceptedBy & bit)) {
    if (!ask(manager, withArtifactName(*quest, kOffer), kPictureArtifact, quest->artifact)) {
      tell(slotText(*quest, kDeclined));
      return;
    }
    // Set before the artifact is looked for: a player who accepts but then keeps the artifact goes
    // straight to the kBrought question next time.
    quest->acceptedBy |= bit;
    if (!visitor.HasArtifact(quest->artifact)) {
      tell(slotText(*quest, kAccepted));
      return;
    }
    if (ask(manager, withArtifactName(*quest, kCarriedAtOnce), rewardKind, rewardValue)) {
      complete(*quest, visitor, true);
    } else {
      tell(slotText(*quest, kDeclined));
    }
    return;
  }
  if (visitor.HasArtifact(quest->artifact)) {
    if (ask(manager, slotText(*quest, kBrought), rewardKind, rewardValue)) {
      complete(*quest, visitor, true);
    } else {
      tell(slotText(*quest, kDeclined));
    }
    return;
  }
  tell(withArtifactName(*quest, kReminder), kPictureArtifact, quest->artifact);
}
