// The teleporters: the one-way entrance (type 43) to a random exit of its
// channel, the two-way pair (45) to another of its channel, and the hazard
// (111), which first halves the human's weakest stack and then sends the
// hero to another hazard. A hero standing on the chosen exit is met there
// first (the type-34 entry of the visit table), with the land around the
// exit shown to the visitor's player (and, in a network game, to the other
// machines); the visitor jumps only when the exit is free afterwards.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/reveal_message.h"
#include "game/adventure/visit_dispatch.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"

#include <cstdint>

namespace {

constexpr int kExitRevealRadius = 1;
constexpr int kProtectingArtifact = 123;
constexpr int64_t kNoWeakerStack = 99999999;
constexpr int kTextStackHalved = 168;

// A hero standing on the exit meets the visitor first. True when the
// visitor may go on to the exit: it still has an owner and no hero stands
// there any more.
bool meetAtExit(advManager& manager, hero& visitor, mapPoint exit, bool human) {
  mapCell* cell = gGame->map.CellAt(exit.x(), exit.y(), exit.level());
  if (!cell) return false;
  if (cell->kind != kObjectHero) return true;
  RevealAreaForCurrentPlayer(exit, kExitRevealRadius);
  const visitEntry& meeting = gVisitTable[kObjectHero];
  for (visitHandler handler : meeting.handlers) {
    if (handler) handler({manager, visitor, cell, exit, human, meeting.arguments});
  }
  if (visitor.owner < 0) return false;
  return cell->kind != kObjectHero;
}

void jump(advManager& manager, hero& visitor, mapPoint exit, const char* sound) {
  manager.StopHeroMoveSound(true);
  manager.TeleportHero(visitor, exit, sound, false, true, false);
}

}  // namespace

void VisitOneWayTeleporter(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  mapPoint exit;
  if (!cell || !gGame->FindOneWayTeleportExit(cell->subtype, &exit)) return;
  if (!meetAtExit(manager, visitor, exit, human)) return;
  jump(manager, visitor, exit, "telptout.wav");
}

void VisitTwoWayTeleporter(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  mapPoint exit;
  if (!cell || !gGame->FindTwoWayTeleportExit(cell->subtype, cell->value, &exit)) return;
  if (!meetAtExit(manager, visitor, exit, human)) return;
  jump(manager, visitor, exit, "telptout.wav");
}

void HalveWeakestStack(advManager&, hero& visitor, mapCell*, mapPoint, bool human) {
  if (visitor.owner < 0 || !gGame->IsHumanPlayer(visitor.owner) || visitor.IsWearingArtifact(kProtectingArtifact)) return;
  armyGroup& army = visitor.army;
  int weakest = -1;
  int64_t least = kNoWeakerStack;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const creatureTraits* traits = GetCreatureTraits(army.type[slot]);
    if (army.count[slot] <= 0 || !traits) continue;
    const int64_t strength = int64_t{army.count[slot]} * traits->fightValue;
    if (strength < least) {
      least = strength;
      weakest = slot;
    }
  }
  if (weakest >= 0) {
    if (army.CountStacks() > 1) {
      army.count[weakest] /= 2;
      if (army.count[weakest] == 0) army.ClearSlot(weakest);
    } else if (army.count[weakest] > 1) {
      army.count[weakest] /= 2;
    }
  }
  if (human) ShowRequester(AdventureEventText(kTextStackHalved).c_str(), kRequesterOk);
}

// The hazard's exit may hold a hero (the exit list offers an enemy's):
// the heroes meet there as at the other teleporters, so that two heroes
// never share a cell.
void VisitHazardTeleporter(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  mapPoint exit;
  if (!cell || !gGame->FindKind111Exit(cell->value, &exit)) return;
  if (!meetAtExit(manager, visitor, exit, human)) return;
  jump(manager, visitor, exit, nullptr);
}
