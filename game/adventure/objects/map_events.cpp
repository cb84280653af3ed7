// Map events and event objects. The pictures of a bundle are shown in the
// order it is given: skills and points, resources, artifacts, spells, then
// the creatures; each group under the title of its last picture. Bytes of
// the hero stop at their limits; ids outside their tables give nothing.
#include "game/adventure/objects/map_events.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_battle.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_dispatch.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/game_events.h"
#include "game/state/map_cell.h"
#include "game/state/map_records.h"
#include "game/town/screens/garrison_window.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Numbers for AdventureEventText, apart from the word for "and" below, which is looked up in the
// general texts.
enum : int {
  kTextAcceptEvent = 14,
  kTextNothingGiven = 15,
  kTextGuardsAttack = 16,
  kTextHeroGains = 175,
  kTextSpellPointsDrained = 176,
  kTextSpellPointsChange = 177,
  kTextMoraleLoss = 178,
  kTextMoraleGain = 179,
  kTextLuckLoss = 180,
  kTextLuckGain = 181,
  kTextResourceLoss = 182,
  kTextReceives = 183,
  kTextLearnsSpells = 184,
  kTextOneCreatureJoins = 185,
  kTextCreaturesJoin = 186,
};

constexpr int kTextAnd = 238;  // general text
// A loss is shown as its amount less this.
constexpr int kLossPictureOffset = 100000;

// The sum is made in 32 bits and clamped before it is narrowed. 120 + 20 gives 127; narrowing
// first would turn 140 into a negative number.
int8_t addToByte(int8_t value, int32_t change) {
  return static_cast<int8_t>(std::clamp<int32_t>(int32_t{value} + change, -128, 127));
}

// Suits those messages whose one argument is the hero's name.
std::string titled(int text, const hero& visitor) {
  return FormatString(AdventureEventText(text).c_str(), visitor.name);
}

void tell(const std::string& text) { ShowRequester(text.c_str(), kRequesterOk); }

// What a bundle shows a human: nothing is queued for a computer.
struct rewardShow {
  bool human;
  // The text the next requester opens with. It begins as the event's own message, and an empty
  // string lets the title take its place.
  std::string pending;
  // The caption offered to a group that has no pending text when its picture is queued. Givers
  // therefore set it before they call add.
  std::string title;
  std::vector<RequesterPictureEntry> pictures;

  void add(int kind, int value) {
    if (human) QueueRewardPicture(pending, title, pictures, kind, value);
  }
  // A count of 1 shows whatever is waiting, however few, which closes the group of one kind of
  // reward.
  void flush() {
    if (human) FlushRewardPictures(pending, pictures, 1);
  }
};

// Experience is worked out and shown here but handed back to the caller, who adds it after the
// rest of the bundle has been given.
bool giveSkillsAndPoints(const rewardRecord& record, hero& visitor, rewardShow& show, int& experience) {
  bool granted = false;
  if (record.experience > 0) {
    // The cast drops the fraction: 10 points at a factor of 1.25 give 12. The picture shows this
    // adjusted number.
    experience = static_cast<int>(visitor.GetExperienceFactor() * static_cast<float>(record.experience));
    show.add(kPictureExperience, experience);
    granted = true;
  }
  // Primary skills can only rise, since zero and negative entries are skipped. The picture shows
  // the record's amount even where the byte stopped at its limit.
  for (int i = 0; i < 4; ++i) {
    if (record.primarySkills[i] <= 0) continue;
    visitor.primarySkills[i] = addToByte(visitor.primarySkills[i], record.primarySkills[i]);
    show.add(kPictureAttack + i, record.primarySkills[i]);
    granted = true;
  }
  for (const rewardSkill& entry : record.skills) {
    if (entry.skill < 0 || entry.skill >= hero::kSecondarySkills || entry.level < 1 || entry.level > 3) continue;
    const int held = visitor.skillLevel[entry.skill];
    // An unknown skill needs a free place. A known one is raised by the difference, because
    // AddSecondarySkill takes the levels to add: from 1 to an entry of 3 it adds 2. A hero already
    // at or above the entry's level gets nothing and no picture.
    if (held == 0 && visitor.skillCount < kMaxKnownSkills) {
      visitor.AddSecondarySkill(entry.skill, entry.level);
    } else if (held >= 1 && held < entry.level) {
      visitor.AddSecondarySkill(entry.skill, entry.level - held);
    } else {
      continue;
    }
    // Each skill has three pictures in a row, one per level, and the numbering starts at 3. Skill
    // 0 at level 1 is 3, and skill 7 at level 2 is 21 + 2 + 2 = 25.
    show.add(kPictureSecondarySkill, entry.skill * 3 + entry.level + 2);
    granted = true;
  }
  if (record.spellPoints != 0) {
    const int now = visitor.spellPoints;
    // 64 bits keep a large amount in the record from overflowing before it is compared with the
    // limits.
    const int64_t wanted = int64_t{now} + record.spellPoints;
    int change = record.spellPoints;
    if (wanted > kMaxSpellPoints) {
      change = kMaxSpellPoints - now;
    } else if (wanted < 0) {
      // The change is cut to what the hero has: with 10 points and a loss of 30 it becomes -10,
      // and he ends at 0.
      change = -now;
      show.title = titled(kTextSpellPointsDrained, visitor);
    } else {
      show.title = titled(kTextSpellPointsChange, visitor);
    }
    visitor.spellPoints = static_cast<int16_t>(now + change);
    // A change cut to nothing gets no picture but still counts as granted, so the caller does not
    // say that the event held nothing.
    if (change != 0) show.add(kPictureSpellPoints, change);
    granted = true;
  }
  if (record.morale != 0) {
    // The change is added to the temporary value. The sign then chooses both the title and the
    // good or bad picture.
    visitor.tempMorale = addToByte(visitor.tempMorale, record.morale);
    show.title = titled(record.morale > 0 ? kTextMoraleGain : kTextMoraleLoss, visitor);
    show.add(record.morale > 0 ? kPictureMoraleGood : kPictureMoraleBad, record.morale);
    granted = true;
  }
  if (record.luck != 0) {
    visitor.tempLuck = addToByte(visitor.tempLuck, record.luck);
    show.title = titled(record.luck > 0 ? kTextLuckGain : kTextLuckLoss, visitor);
    show.add(record.luck > 0 ? kPictureLuckGood : kPictureLuckBad, record.luck);
    granted = true;
  }
  show.flush();
  return granted;
}

// Amounts may be negative: the same call to the owner gives or takes, and the title follows the
// sign.
bool giveResources(const rewardRecord& record, hero& visitor, rewardShow& show) {
  bool granted = false;
  for (int i = 0; i < 7; ++i) {
    const int amount = record.resources[i];
    if (amount == 0) continue;
    visitor.GiveResourceToOwner(i, amount);
    show.title = titled(amount > 0 ? kTextReceives : kTextResourceLoss, visitor);
    // Resource numbers serve directly as picture kinds. A loss of 5 is passed as -100005.
    show.add(i, amount > 0 ? amount : amount - kLossPictureOffset);
    granted = true;
  }
  show.flush();
  return granted;
}

bool giveArtifacts(const rewardRecord& record, hero& visitor, rewardShow& show) {
  bool granted = false;
  for (int32_t artifact : record.artifacts) {
    if (artifact < 0 || artifact >= kArtifactCount) continue;
    // Counted again for each artifact, because the one before may have filled the last place.
    // Artifacts that no longer fit are dropped.
    if (visitor.CountBackpackArtifacts(true) >= hero::kBackpackSlots) continue;
    GiveVisitArtifact(visitor, artifact, show.human);
    show.title = titled(kTextReceives, visitor);
    show.add(kPictureArtifact, artifact);
    granted = true;
  }
  show.flush();
  return granted;
}

// Without a worn spell book no spell is learned. The bundle's artifacts have been handed over by
// this point, so the test sees the hero as they left him.
bool giveSpells(const rewardRecord& record, hero& visitor, rewardShow& show) {
  if (!visitor.IsWearingArtifact(kSpellBookArtifact)) return false;
  bool granted = false;
  for (int32_t spell : record.spells) {
    if (spell < 0 || spell >= hero::kSpells || visitor.spellBook[spell]) continue;
    // Wisdom sets the highest level that can be learned, plus 2: without the skill up to level 2,
    // and with skill level 1 a spell of level 3 is learned but one of level 4 is skipped.
    if (gSpellTraits[static_cast<size_t>(spell)].level > visitor.skillLevel[kSecondarySkillWisdom] + 2) continue;
    visitor.LearnSpell(spell);
    show.title = titled(kTextLearnsSpells, visitor);
    show.add(kPictureSpell, spell);
    granted = true;
  }
  show.flush();
  return granted;
}

// The title of the creatures that join: one creature by its name, else
// every kind that joins, named together ("The A, B and C join ...").
std::string joinedTitle(const std::vector<std::string>& kinds, bool oneCreature, const hero& visitor) {
  std::string names;
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Three kinds give "A, B and C": a comma before the second, the general text before the last.
    // The blanks around the word are added here, so the text must not carry its own.
    if (i > 0) names += i + 1 == kinds.size() ? " " + GeneralTextOrEmpty(kTextAnd) + " " : std::string(", ");
    names += kinds[i];
  }
  return FormatString(AdventureEventText(oneCreature ? kTextOneCreatureJoins : kTextCreaturesJoin).c_str(),
                      names.c_str(), visitor.name);
}

// The record stays untouched: its creatures are copied into left, and a slot is blanked once its
// stack has joined. What is still in left afterwards did not fit into a human's army.
bool giveCreatures(const rewardRecord& record, hero& visitor, rewardShow& show, armyGroup& left) {
  bool granted = false;
  std::vector<std::string> joining;
  bool oneCreature = false;
  left = record.creatures;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const int type = left.type[slot];
    const int count = left.count[slot];
    if (type < 0) continue;
    // Unusable slots are blanked as well, so that left can be passed on as a clean group of valid
    // stacks.
    if (type >= kCreatureCount || count <= 0) {
      left.type[slot] = -1;
      left.count[slot] = 0;
      continue;
    }
    joining.emplace_back(CreatureNameOrEmpty(type, count != 1));
    // True just for a single creature in the first stack that joins; a second stack makes it false
    // again.
    oneCreature = joining.size() == 1 && count == 1;
    show.title = joinedTitle(joining, oneCreature, visitor);
    // The count goes into the upper 16 bits and the creature into the lower: 20 of creature 3 is
    // 0x140003. A count above 65535 is cut in the picture, not in the army.
    show.add(kPictureCreature, static_cast<int>(static_cast<uint32_t>(count & 0xFFFF) << 16 | static_cast<uint32_t>(type)));
    granted = true;
    if (visitor.army.Add(type, count, -1)) {
      left.type[slot] = -1;
      left.count[slot] = 0;
    } else if (!show.human) {
      // A computer gets no window to sort out the rest, so its overflow is settled here and the
      // slot is always empty afterwards.
      ComputerPlayer().FitCreaturesIntoArmy(&visitor, type, count);
      left.type[slot] = -1;
      left.count[slot] = 0;
    }
  }
  // The pictures are not flushed here, unlike in the other givers; GrantEventRewards shows those
  // still waiting.
  return granted;
}

bool hasStacks(const armyGroup& army) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (army.type[slot] >= 0 && army.count[slot] > 0) return true;
  }
  return false;
}

// The guards are fought from a copy, so an event that stays keeps them
// whole. True when the hero won.
bool beatGuards(advManager& manager, hero& visitor, mapPoint position, const rewardRecord& record) {
  armyGroup guards = record.guarded.guards;
  const int outcome = FightGuards(manager, visitor, position, guards);
  if (outcome != 0) return false;
  // A hero can rise a level from the battle before the event hands out its rewards.
  visitor.CheckLevelUp();
  return true;
}

// The flag and a live stack are both needed; a flagged record with empty slots starts no battle.
bool isGuarded(const rewardRecord& record) { return record.guarded.hasGuards && hasStacks(record.guarded.guards); }

}  // namespace

void QueueRewardPicture(std::string& pending, const std::string& title, std::vector<RequesterPictureEntry>& pictures,
                        int kind, int value) {
  pictures.push_back(RequesterPictureEntry{kind, value});
  // Pending text wins over the title, so the event's own message heads the first group. A title is
  // taken up again once a flush has emptied the text.
  if (pending.empty()) pending = title;
  FlushRewardPictures(pending, pictures, kRequesterPictureSlots);
}

void FlushRewardPictures(std::string& pending, std::vector<RequesterPictureEntry>& pictures, size_t count) {
  // The second test matters for a count of 0, which would otherwise open a requester without
  // pictures.
  if (pictures.size() < count || pictures.empty()) return;
  ShowPictureRequesters(pending.c_str(), pictures);
  pending.clear();
  pictures.clear();
}

bool GrantEventRewards(advManager& manager, const std::string& text, hero& visitor, mapCell*, mapPoint, bool human,
                       const rewardRecord& record) {
  // Pending starts as the event's message. If that is empty, the first picture queued takes its
  // title, at first the one of text 175.
  rewardShow show{human, text, titled(kTextHeroGains, visitor), {}};
  int experience = 0;
  bool granted = giveSkillsAndPoints(record, visitor, show, experience);
  // The call must stand to the left of the "or". With granted first, a reward already given would
  // skip the call and the resources would be lost; the same holds for the lines below.
  granted = giveResources(record, visitor, show) || granted;
  granted = giveArtifacts(record, visitor, show) || granted;
  granted = giveSpells(record, visitor, show) || granted;
  armyGroup left;
  granted = giveCreatures(record, visitor, show, left) || granted;
  if (human) {
    // Catches what no flush has shown: the last creature pictures, or a message whose event queued
    // no picture at all, which then appears alone.
    if (!show.pending.empty()) ShowPictureRequesters(show.pending.c_str(), show.pictures);
    if (hasStacks(left)) ShowMonsterJoinWindow(&visitor, &left);
  }
  // Added last, so that level gains come after the skills and creatures of the bundle.
  if (experience > 0) visitor.GainExperience(experience, true, true);
  if (human) GameEvents().UpdateHeroList();
  manager.UpdateBottomView(false, true, true);
  return granted;
}

void VisitMapEvent(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  const rewardRecord* record = manager.GetMapEventOfCell(*cell);
  if (!record) return;
  // A copy, because it is emptied below while the record must keep its message for an event that
  // stays.
  std::string message = record->guarded.message;
  if (isGuarded(*record)) {
    if (human) {
      tell(message.empty() ? AdventureEventText(kTextGuardsAttack) : message);
      // The message has been shown before the fight; emptying it keeps it from heading the rewards
      // a second time.
      message.clear();
    }
    // A lost fight ends the visit before any reward, and the event stays whatever its once bit
    // says.
    if (!beatGuards(manager, visitor, position, *record)) return;
  }
  GrantEventRewards(manager, message, visitor, cell, position, human, *record);
  // Without this bit the event remains and will fire again with full guards. The bit is read
  // before the word that holds it is cleared.
  if (BitsOf(cell->value, kMapEventOnceBit, 1)) {
    cell->value = 0;
    cell->kind = kObjectNone;
    cell->SetFlag(kCellEntrance, false);
  }
  TestVisitVictory();
}

// Unlike a map event this one can be refused. A human sees the message, if there is one, and is
// then asked; a computer goes by its own valuation.
void VisitEventObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  const rewardRecord* record = manager.GetMapEventOfCell(*cell);
  if (!record) return;
  if (human) {
    if (!record->guarded.message.empty()) tell(record->guarded.message);
    if (!AskVisitQuestion(manager, AdventureEventText(kTextAcceptEvent))) return;
  } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
    return;
  }
  if (isGuarded(*record)) {
    if (human) tell(AdventureEventText(kTextGuardsAttack));
    if (!beatGuards(manager, visitor, position, *record)) return;
  }
  // The text is empty because the message was shown before the question.
  const bool granted = GrantEventRewards(manager, "", visitor, cell, position, human, *record);
  if (!granted && human) tell(AdventureEventText(kTextNothingGiven));
  // The object goes even when nothing could be given, for instance when its artifacts met a full
  // backpack. A refusal or a lost fight returns earlier and leaves it.
  RemoveVisitedObject(manager, cell, position, 1);
}
