// Recruiting on the map: a dwelling's creatures (its level-0 creatures
// join its owner for free) and a pool of one creature type.
#include "game/adventure/objects/dwellings.h"

#include "game/adventure/object_phrases.h"
#include "game/adventure/adventure_texts.h"
#include "game/adventure/map_battle.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/army_size_text.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/popups/recruit_window.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/state/map_cell.h"
#include "game/state/player.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A visit first settles who holds the place: guards are fought unless the owner is allied, then
// the dwelling passes to the current player, and only after that are creatures offered. Humans go
// through the recruit window and the computer player through its own buying routines. The window
// gets pointers to the dwelling's stored counts, so what is bought comes straight off them. A
// single-type pool instead keeps its count in the low half of its cell's value, which is unpacked
// before recruiting and packed again afterwards.
constexpr int kTextNoneForHire = 423;
constexpr int kTextJoined = 424;
constexpr int kTextGuarded = 422;
constexpr int kTextOneCreatureOffer = 35;
constexpr int kTextFourCreatureOffer = 36;
constexpr int kTextPoolEmpty = 44;
constexpr int kTextPoolOffer = 112;
constexpr int kOneCreatureKind = 17;
constexpr int kFourCreatureKind = 20;

// An owner on the current player's team.
bool alliedOwner(int owner) {
  // A negative owner means nobody holds the dwelling, which is never allied, so its guards still
  // have to be fought.
  return owner >= 0 && gGame && gTurn.currentPlayer && gGame->AreAllies(owner, gTurn.currentPlayerIndex);
}

// The dwelling's name by its cell's value: 0-58 for kind 17, 0-1 for kind
// 20; null, with a line to standard error, outside them.
const char* dwellingName(const mapCell& cell, mapPoint position) {
  const int value = cell.subtype;
  int index = -1;
  if (cell.kind == kOneCreatureKind && value >= 0 && value < kOneCreatureDwellingTexts) index = value;
  // Both kinds share one table, with kind 20's names directly after kind 17's: value 1 of kind 20
  // reads entry kOneCreatureDwellingTexts + 1.
  if (cell.kind == kFourCreatureKind && value >= 0 && value < kFourCreatureDwellingTexts) {
    index = kOneCreatureDwellingTexts + value;
  }
  if (index < 0) {
    std::fprintf(stderr, "dwelling at %d,%d,%d: name %d of kind %d is not in the table\n", position.x(),
                 position.y(), position.level(), value, cell.kind);
    return nullptr;
  }
  // An empty table entry gives "" and not null, because VisitDwelling takes null as a reason to
  // drop the whole visit.
  return gCreatureGeneratorTexts[index] ? gCreatureGeneratorTexts[index] : "";
}

}  // namespace

int RecruitFromPool(advManager&, hero& h, int creatureType, int32_t* count) {
  if (!count) return 0;
  if (h.IsOwnedByHuman()) {
    const int32_t types[recruitUnit::kSlots] = {creatureType, -1, -1, -1};
    // The window works on 16-bit counts, so it gets a local copy that is written back afterwards.
    // The clamp comes before the cast because 40000 would otherwise wrap to -25536; here it
    // becomes 32767.
    int16_t pool = static_cast<int16_t>(std::clamp<int32_t>(*count, 0, 32767));
    int16_t* const pools[recruitUnit::kSlots] = {&pool, nullptr, nullptr, nullptr};
    // The window holds a pointer to the local pool, so it must be finished by the time this call
    // returns.
    RunRecruitment(new recruitUnit(&h.army, false, types, pools));
    *count = pool;
  } else {
    ComputerPlayer().RecruitCreaturePool(&h, creatureType, count);
  }
  return *count;
}

void OpenDwellingRecruitment(advManager&, hero& h, mapCell*, mapPoint position) {
  if (!gGame) return;
  const int index = gGame->FindDwellingAt(position.x(), position.y(), position.level());
  if (index < 0) return;
  dwelling& place = gGame->dwellings[static_cast<size_t>(index)];
  // Only the current player's own dwelling gives its level-0 creatures away. VisitDwelling sets
  // the owner beforehand, so a dwelling taken a moment ago counts as own here.
  if (place.owner == gTurn.currentPlayerIndex) {
    bool windowNeeded = false;
    std::string message;
    for (int slot = 0; slot < dwelling::kSlots; ++slot) {
      const int type = place.creatures[slot];
      if (type == -1) continue;
      const creatureTraits* traits = GetCreatureTraits(type);
      if (!traits) {
        std::fprintf(stderr, "dwelling: creature type %d is not in the creature table\n", type);
        continue;
      }
      // One creature above level 0 is enough to call for the window, even if none of it is
      // available.
      if (traits->level != 0) {
        windowNeeded = true;
      } else if (place.available[slot] == 0) {
        message += FormatString(GeneralTextOrEmpty(kTextNoneForHire).c_str(), CreatureNameOrEmpty(type, true));
      } else if (h.army.Add(type, place.available[slot], -1)) {
        message += FormatString(GeneralTextOrEmpty(kTextJoined).c_str(), place.available[slot],
                                CreatureNameOrEmpty(type, place.available[slot] != 1));
        // Cleared only after the message is built, since its number and its singular or plural
        // name are read from this count.
        place.available[slot] = 0;
      } else {
        message += FormatString(GeneralTextOrEmpty(kTextCannotJoin).c_str(),
                                CreatureNameOrEmpty(type, place.available[slot] != 1));
      }
    }
    // The slots' results are gathered into one requester, so four slots do not mean four boxes to
    // click away.
    if (!message.empty()) ShowRequester(message.c_str(), kRequesterOk);
    if (!windowNeeded) return;
  }
  // These point into the dwelling itself, so the record must stay where it is while the window
  // runs.
  int16_t* pools[recruitUnit::kSlots];
  for (int slot = 0; slot < recruitUnit::kSlots; ++slot) pools[slot] = &place.available[slot];
  auto* unit = new recruitUnit(&h.army, false, place.creatures, pools);
  // Another player's dwelling can be looked at but not bought from. One without an owner (-1)
  // stays open for buying.
  unit->viewOnly = place.owner >= 0 && place.owner < kPlayerCount && place.owner != gTurn.currentPlayerIndex;
  RunRecruitment(unit);
}

void VisitDwelling(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell || !gGame) return;
  const int index = gGame->FindDwellingAt(position.x(), position.y(), position.level());
  if (index < 0) return;
  // Looked up before anything else happens, so a dwelling with no known name is neither fought
  // over nor taken.
  const char* name = dwellingName(*cell, position);
  if (!name) return;
  dwelling& place = gGame->dwellings[static_cast<size_t>(index)];
  const bool allied = alliedOwner(place.owner);
  if (!allied && place.guards.GetTotalCount() > 0) {
    if (human) {
      int firstGuard = -1;
      // Finds the first stack with creatures in it. With an empty slot, 10 of type 5 and 20 of
      // type 7, the question names type 5 while its size text covers all 30.
      for (int slot = 0; slot < armyGroup::kSlots && firstGuard == -1; ++slot) {
        if (place.guards.type[slot] != -1 && place.guards.count[slot] > 0) firstGuard = place.guards.type[slot];
      }
      const std::string question =
          FormatString(GeneralTextOrEmpty(kTextGuarded).c_str(), name,
                       GetArmySizeText(place.guards.GetTotalCount(), 2), CreatureNameOrEmpty(firstGuard, true));
      if (!AskVisitQuestion(manager, question)) return;
    } else if (ComputerPlayer().EvaluateObjectAt(&visitor, position) <= 0) {
      return;
    }
    // Zero is the one result that lets the visit go on; otherwise the owner stays as it was.
    if (FightGuards(manager, visitor, position, place.guards) != 0) {
      return;
    }
  }
  // This has to precede recruiting, since both the free joining and the computer's purchase below
  // test the new owner.
  if (!allied) gGame->SetDwellingOwner(index, gTurn.currentPlayerIndex);
  if (human) {
    std::string offer;
    if (cell->kind == kOneCreatureKind) {
      offer = FormatString(AdventureEventText(kTextOneCreatureOffer).c_str(), name,
                           CreatureNameOrEmpty(place.creatures[0], true));
    } else {
      offer = FormatString(AdventureEventText(kTextFourCreatureOffer).c_str(), name,
                           CreatureNameOrEmpty(place.creatures[0], true), CreatureNameOrEmpty(place.creatures[1], true),
                           CreatureNameOrEmpty(place.creatures[2], true), CreatureNameOrEmpty(place.creatures[3], true));
    }
    ShowRequester(offer.c_str(), kRequesterOkCancelPair);
    // Declining skips only the recruiting; the dwelling has already changed hands.
    if (gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairCancel) return;
    OpenDwellingRecruitment(manager, visitor, cell, position);
  } else if (place.owner == gTurn.currentPlayerIndex || place.owner < 0) {
    ComputerPlayer().RecruitFromDwelling(&visitor, index);
  }
}

void VisitRecruitObject(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  if (!cell) return;
  const int type = cell->subtype;
  if (!GetCreatureTraits(type)) {
    std::fprintf(stderr, "recruit object at %d,%d,%d: creature %d is not in the creature table\n", position.x(),
                 position.y(), position.level(), type);
    return;
  }
  // The low 16 bits hold the count and the high 16 are kept as they are: 0x0003000A means 10 left,
  // and after 4 are recruited the cell holds 0x00030006.
  int32_t left = static_cast<int32_t>(cell->value & 0xFFFFu);
  const char* objectName = cell->kind >= 0 && cell->kind < static_cast<int>(std::size(gObjectNames)) &&
                                   gObjectNames[cell->kind]
                               ? gObjectNames[cell->kind]
                               : "";
  if (human) {
    if (left == 0) {
      ShowRequester(FormatString(AdventureEventText(kTextPoolEmpty).c_str(), objectName).c_str(), kRequesterOk);
      return;
    }
    const std::string question =
        FormatString(AdventureEventText(kTextPoolOffer).c_str(), objectName, CreatureNameOrEmpty(type, true));
    ShowRequester(question.c_str(), kRequesterOkCancelPair);
    if (gWindowManager && gWindowManager->modalResult != kRequesterAnswerPairOk) return;
  } else if (left == 0) {
    return;
  }
  left = RecruitFromPool(manager, visitor, type, &left);
  // The clamp keeps the count within its 16 bits, so it cannot spill into the upper half.
  cell->value = (cell->value & 0xFFFF0000u) | static_cast<uint32_t>(std::clamp(left, 0, 0xFFFF));
}
