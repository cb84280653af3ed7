// Artifacts and spell scrolls lying on the map (types 5 and 93), picked up
// by the visiting hero. A lying artifact may ask a condition first, kept
// in its value word: a price in gold and another resource, a secondary
// skill, a guard stack to beat, or an object definition with its own
// message and guards. A hero with a full backpack takes nothing. An
// artifact, spell, creature or resource number outside its table gives
// nothing, with a line on standard error.
#include "game/adventure/adv_manager.h"
#include "game/adventure/map_battle.h"
#include "game/adventure/objects/map_monsters.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/army_size_text.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/army_group.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_records.h"
#include "game/state/player.h"
#include "game/state/resource_kinds.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

constexpr int kSizeForm = 2;           // "few of", inside the sentence
constexpr int kOpeningSizeForm = 1;    // "Few of", opening it
// The kText constants index the adventure event texts, while the kGeneral constants below index
// the general texts. The two tables are numbered separately, so a number must stay with its own
// lookup.
constexpr int kTextGuardsBeaten = 8;
constexpr int kTextGuardsDeclined = 11;
constexpr int kTextCannotPay = 12;
constexpr int kTextPriceDeclined = 13;
constexpr int kTextScroll = 135;
constexpr int kGeneralCreatures = 44;
constexpr int kGeneralAnd = 142;
constexpr int kGeneralGuardQuestion = 421;

// A computer's visit drops the message here, so callers need no test of their own. The text is
// still built before the call, which is why the name helpers below return an empty string instead
// of null.
void tell(bool human, const std::string& text, int kind = kPictureNone, int value = 0) {
  if (human) ShowRequester(text.c_str(), kRequesterOk, -1, -1, kind, value);
}

// This writes the line and nothing else. Whether the object stays on the map or goes is up to the
// caller, and the callers differ in that.
void report(int type, mapPoint position, const char* what, int value) {
  std::fprintf(stderr, "The object of type %d at %d,%d,%d names %s %d; nothing is given.\n", type, position.x(),
               position.y(), position.level(), what, value);
}

mapCell* cellAt(mapPoint position) { return gGame->map.CellAt(position.x(), position.y(), position.level()); }

// The lying artifact's id: the low 7 bits of the cell's subtype.
int artifactOf(const mapCell& cell) { return cell.subtype & 0x7F; }

// The result goes straight into a format call as a string argument, so a missing name has to
// become an empty string.
const char* artifactName(int artifact) {
  const char* name = ArtifactName(artifact);
  return name ? name : "";
}

// The plural name of a creature; empty past the table.
const char* pluralName(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits && traits->pluralName ? traits->pluralName : "";
}

std::string generalText(int index) {
  const char* text = GetGeneralText(index);
  return text ? text : "";
}

// The id comes from a 7-bit field and may lie past the table, and an entry may itself be null.
// Both cases give an empty line.
std::string artifactLine(int artifact) {
  const char* line = artifact >= 0 && artifact < kArtifactEventTextCount ? gArtifactEventTexts[artifact] : nullptr;
  return line ? line : "";
}

std::string resourceName(int resource) {
  std::string name =
      resource >= 0 && resource <= kResourceGold && gResourceNames[resource] ? gResourceNames[resource] : "";
  // The cast through unsigned char is required: toupper is undefined for a negative char, and
  // letters outside ASCII can be negative.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// A lying scroll's spell: the value word, or its first byte for a scroll
// with a definition.
int scrollSpell(const mapCell& cell) {
  // With a definition, the upper bits of the word carry the definition's index (bits 19-30), so
  // reading the whole word as a spell would give a huge number. Without one the whole word is
  // returned unchecked, and the caller tests its range.
  return (cell.value & kHasDefinition) ? static_cast<int>(cell.value & 0xFF) : static_cast<int>(cell.value);
}

// The scroll goes to the hero and off the map.
void takeScroll(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, int spell, bool human) {
  // The spell number travels in the artifact entry itself, so it must be checked before this call.
  // The backpack must have been checked as well, because the scroll leaves the map without a look
  // at whether it was accepted.
  visitor.GiveArtifact(artifactEntry{kSpellScrollArtifact, spell}, true);
  if (!human) ComputerPlayer().EquipBackpackArtifacts(&visitor);
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
}

// General text 421 for a definition's guards without a message of their
// own: the guards merged stack by stack, then the first stack's size (in
// the form that opens a sentence), the
// list of the stacks' names (", " between them, general text 142 before
// the last) and the first's name again, or general text 44 for several.
std::string guardQuestion(const armyGroup& guards) {
  // Merging first keeps a creature that fills several slots from being named several times: 10 and
  // 5 of one kind are asked about as 15.
  armyGroup merged;
  merged.Clear();
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (guards.type[slot] >= 0 && guards.count[slot] > 0) merged.Add(guards.type[slot], guards.count[slot], -1);
  }
  // These are slot numbers, not creatures. The merged group may have gaps, and the list below
  // needs to know which live stack is the last.
  int stacks[armyGroup::kSlots];
  int found = 0;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (merged.type[slot] >= 0 && merged.count[slot] > 0) stacks[found++] = slot;
  }
  // The text takes three strings, so three are passed even when no stack is alive.
  if (found == 0) return FormatString(generalText(kGeneralGuardQuestion).c_str(), "", "", "");
  const int first = stacks[0];
  // The first name enters the list without a size, because its size is passed as a separate
  // argument. Later stacks carry their size in front of the name.
  std::string list = pluralName(merged.type[first]);
  for (int i = 1; i < found; ++i) {
    const int slot = stacks[i];
    // With three stacks, i = 1 adds the comma and i = 2, the last, adds the general text. No
    // blanks are added around that text, so it must bring its own.
    list += i + 1 == found ? generalText(kGeneralAnd) : std::string(", ");
    list += GetArmySizeText(merged.count[slot], kSizeForm);
    list += " ";
    list += pluralName(merged.type[slot]);
  }
  const std::string whom = found == 1 ? std::string(pluralName(merged.type[first])) : generalText(kGeneralCreatures);
  return FormatString(generalText(kGeneralGuardQuestion).c_str(),
                      GetArmySizeText(merged.count[first], kOpeningSizeForm), list.c_str(), whom.c_str());
}

}  // namespace

// A full backpack is tested before everything else, so no price is paid and no guard is fought for
// an artifact that could not be carried. The definition flag comes next, because with it set the
// low four bits do not select a condition.
void VisitArtifact(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  if (IsBackpackFull(visitor)) {
    tell(human, AdventureEventText(kEventTextBackpackFull));
    return;
  }
  if (cell->value & kHasDefinition) {
    PickUpArtifactWithMessage(manager, visitor, cell, position, human);
    return;
  }
  // The low four bits choose the condition. A word of 0x5004 gives case 4: message 6, 2500 gold
  // and 3 of the resource in bits 12-15, here number 5.
  switch (BitsOf(cell->value, 0, 4)) {
    case 0: PickUpArtifact(manager, visitor, cell, position, human); break;
    // The amount of 0 means a price in gold alone.
    case 1: BuyArtifactFromCell(manager, visitor, cell, position, 5, 2000, 0, human); break;
    // The 3 here and the 4 in the next case are the numbers of the refusal messages, not skill
    // levels.
    case 2: PickUpArtifactNeedingSkill(manager, visitor, cell, position, kSecondarySkillWisdom, 3, human); break;
    case 3: PickUpArtifactNeedingSkill(manager, visitor, cell, position, kSecondarySkillMorale, 4, human); break;
    case 4: BuyArtifactFromCell(manager, visitor, cell, position, 6, 2500, 3, human); break;
    case 5: BuyArtifactFromCell(manager, visitor, cell, position, 7, 3000, 5, human); break;
    case 6: PickUpGuardedArtifact(manager, visitor, cell, position, human); break;
    // Values 7 to 15 have no condition attached; the artifact stays where it is.
    default: break;
  }
}

// The paths that hand over an artifact end here, after the price is paid, the skill is found or
// the guards are beaten. The cell is looked up again from the position.
void TakeArtifactFromCell(advManager& manager, hero& visitor, mapPoint position, bool human) {
  mapCell* cell = cellAt(position);
  if (!cell) return;
  const int artifact = artifactOf(*cell);
  if (GetArtifactTraits(artifact)) {
    GiveVisitArtifact(visitor, artifact, human);
  } else {
    // An unknown artifact is still removed from the map below, so the hero does not meet it again.
    report(5, position, "artifact", artifact);
  }
  RemoveVisitedObject(manager, cell, position, kPickUpFade);
  visitor.CheckLevelUp();
}

// The artifact's line is shown while the object still lies on the map; the handover and removal
// follow.
void PickUpArtifact(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  const int artifact = artifactOf(*cell);
  tell(human, artifactLine(artifact), kPictureArtifact, artifact);
  TakeArtifactFromCell(manager, visitor, position, human);
}

// The text parameter numbers the message for a hero without the skill, with the artifact's name as
// its single argument. In that case the artifact stays for a later visit.
void PickUpArtifactNeedingSkill(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, int skill,
                                int text, bool human) {
  // Any level of the skill will do.
  if (visitor.skillLevel[skill] != 0) {
    PickUpArtifact(manager, visitor, cell, position, human);
    return;
  }
  tell(human, FormatString(AdventureEventText(text).c_str(), artifactName(artifactOf(*cell))));
}

// The order is resource check, question, funds, payment, handover. A return before the payment
// leaves both the artifact and the owner's stock as they were.
void BuyArtifactFromCell(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, int text, int gold,
                         int amount, bool human) {
  const int artifact = artifactOf(*cell);
  // Bits 12-15 name the resource only where one is asked besides gold; a
  // gold price leaves them unread.
  const int resource = amount > 0 ? static_cast<int>(BitsOf(cell->value, 12, 4)) : kResourceGold;
  // Four bits can hold 0 to 15, but the stock is indexed only up to gold, so a larger number must
  // stop here before it is used as an index.
  if (resource > kResourceGold) {
    report(5, position, "price resource", resource);
    return;
  }
  if (human) {
    // The argument count has to match the message: a price with a second resource names it after
    // the artifact, and a price in gold alone names just the artifact.
    const std::string question =
        amount > 0 ? FormatString(AdventureEventText(text).c_str(), artifactName(artifact), resourceName(resource).c_str())
                   : FormatString(AdventureEventText(text).c_str(), artifactName(artifact));
    if (!AskVisitQuestion(manager, question, kPictureArtifact, artifact)) {
      tell(human, AdventureEventText(kTextPriceDeclined));
      return;
    }
  } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
    return;
  }
  player* owner = visitor.GetOwnerPlayer();
  // Funds are tested after the question, so a human may agree and then be told he cannot pay. A
  // hero without an owner counts as unable to pay. Both stocks are tested before either is
  // reduced, so a refusal takes nothing.
  if (!owner || owner->resources[kResourceGold] < gold || owner->resources[resource] < amount) {
    tell(human, AdventureEventText(kTextCannotPay));
    return;
  }
  owner->resources[kResourceGold] -= gold;
  // For a price in gold alone the amount is 0 and this line changes nothing.
  owner->resources[resource] -= amount;
  TakeArtifactFromCell(manager, visitor, position, human);
}

// Bits 4-11 hold the guard's creature and bits 16-30 its number. The word 0x140036 means condition
// 6, creature 3 and 20 of them.
void PickUpGuardedArtifact(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  const int guard = static_cast<int>(BitsOf(cell->value, 4, 8));
  const int count = static_cast<int>(BitsOf(cell->value, 16, 15));
  // Eight bits can name a creature past the table. The artifact then stays on the map and no
  // question is asked.
  if (!GetCreatureTraits(guard)) {
    report(5, position, "guard creature", guard);
    return;
  }
  if (human) {
    // The creature's name is passed twice because the text wants a list and then a name for the
    // whole group; with a single kind both are the same.
    const std::string question =
        FormatString(generalText(kGeneralGuardQuestion).c_str(), GetArmySizeText(count, kOpeningSizeForm),
                     pluralName(guard), pluralName(guard));
    if (!AskVisitQuestion(manager, question)) {
      tell(human, AdventureEventText(kTextGuardsDeclined));
      return;
    }
  } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
    return;
  }
  // The cell keeps its count: the next visitor meets the full guard.
  int survivors = count;
  // The -1 types mean there are no further kinds of guard. A stored count of 0 returns 0 at once,
  // so the artifact is taken without a battle. A refused battle returns 1 and, like a lost one,
  // leaves the artifact lying.
  if (FightCreatureGuards(manager, visitor, guard, &survivors, position, -1, 0, 0, -1, 0, 0) != 0) return;
  visitor.CheckLevelUp();
  const int artifact = artifactOf(*cell);
  tell(human, FormatString(AdventureEventText(kTextGuardsBeaten).c_str(), artifactName(artifact)), kPictureArtifact,
       artifact);
  TakeArtifactFromCell(manager, visitor, position, human);
}

// The definition's message has two roles: with guards it is the question before the fight, without
// them it is shown as the artifact is taken.
void PickUpArtifactWithMessage(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  guardedMessage* definition = manager.GetCellObjectDefinition(*cell);
  if (!definition) {
    // Here the report is followed by no removal, so the artifact stays on the map.
    report(5, position, "object definition", static_cast<int>(BitsOf(cell->value, 19, 12)));
    return;
  }
  const int artifact = artifactOf(*cell);
  // The flag alone is not enough. A definition marked as guarded whose slots are all empty is
  // treated as unguarded.
  if (definition->hasGuards && definition->guards.HasAnyStack()) {
    if (human) {
      const std::string question = definition->message.empty() ? guardQuestion(definition->guards) : definition->message;
      // Declining here ends the visit silently, unlike the plain guarded artifact, which answers
      // with text 11.
      if (!AskVisitQuestion(manager, question)) return;
    } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
      return;
    }
    // The definition's own group is passed, not a copy as the map events do, so whatever the
    // battle writes into it remains for the next visit.
    if (FightGuards(manager, visitor, position, definition->guards) != 0) {
      return;
    }
    visitor.CheckLevelUp();
    tell(human, FormatString(AdventureEventText(kTextGuardsBeaten).c_str(), artifactName(artifact)),
         kPictureArtifact, artifact);
  } else {
    tell(human, definition->message.empty() ? artifactLine(artifact) : definition->message, kPictureArtifact,
         artifact);
  }
  TakeArtifactFromCell(manager, visitor, position, human);
}

// The same order as for artifacts: backpack, definition, then the plain pick-up. A plain scroll
// asks no question and has no price.
void VisitSpellScroll(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  if (IsBackpackFull(visitor)) {
    tell(human, AdventureEventText(kEventTextBackpackFull));
    return;
  }
  if (cell->value & kHasDefinition) {
    PickUpGuardedScroll(manager, visitor, cell, position, human);
    return;
  }
  const int spell = scrollSpell(*cell);
  // Both ends are tested because the whole word was turned into an int. A bad scroll is removed
  // here, while one with a definition is left lying by PickUpGuardedScroll.
  if (spell < 0 || spell >= kSpellCount) {
    report(93, position, "spell", spell);
    RemoveVisitedObject(manager, cell, position, kPickUpFade);
    return;
  }
  tell(human, FormatString(AdventureEventText(kTextScroll).c_str(), SpellName(spell)), kPictureSpell, spell);
  takeScroll(manager, visitor, cell, position, spell, human);
}

void PickUpGuardedScroll(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  guardedMessage* definition = manager.GetCellObjectDefinition(*cell);
  const int spell = scrollSpell(*cell);
  // The spell was cut to one byte because the flag is set, so it lies between 0 and 255 and needs
  // the upper test alone.
  if (!definition || spell >= kSpellCount) {
    report(93, position, definition ? "spell" : "object definition",
           definition ? spell : static_cast<int>(BitsOf(cell->value, 19, 12)));
    return;
  }
  const char* name = SpellName(spell);
  if (definition->hasGuards && definition->guards.HasAnyStack()) {
    if (!human && ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) return;
    // Guards without a message attack a human with no question asked; there is no general question
    // here as there is for artifacts.
    if (human && !definition->message.empty() && !AskVisitQuestion(manager, definition->message)) return;
    if (FightGuards(manager, visitor, position, definition->guards) != 0) {
      return;
    }
    visitor.CheckLevelUp();
    tell(human, FormatString(AdventureEventText(kTextGuardsBeaten).c_str(), name ? name : ""), kPictureSpell, spell);
  } else {
    tell(human,
         definition->message.empty() ? FormatString(AdventureEventText(kTextScroll).c_str(), name ? name : "")
                                     : definition->message,
         kPictureSpell, spell);
  }
  // Reached with the guards beaten or absent, and after the message, so a declined or lost fight
  // leaves the scroll in place.
  takeScroll(manager, visitor, cell, position, spell, human);
}
