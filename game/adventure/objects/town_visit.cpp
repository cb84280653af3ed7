// Towns visited: entered by their owner's allies, taken when nobody
// defends them, besieged otherwise.
#include "game/adventure/objects/town_visit.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/objects/hero_encounters.h"
#include "game/adventure/visit_operations.h"
#include "game/heroes/hero_record.h"
#include "game/shell/seam.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/turn_state.h"

namespace {

// The radar, the hero list and the town list after a town changes hands.
void redrawAfterCapture(advManager& manager) {
  manager.RedrawRadar(true, false, false, false);
  // The radar is redrawn in either case, while both lists need the map window and are skipped when
  // there is none.
  if (manager.window) {
    manager.window->UpdateHeroList(-1, true, true);
    manager.window->UpdateTownList(-1, true, true);
  }
}

// The town goes to the current player; false when that ended the game.
bool captureTown(advManager& manager, town& taken, int formerOwner) {
  gGame->SetTownOwner(taken.id, gTurn.currentPlayerIndex, false, true);
  taken.DemoteDuplicateCapitol();
  // The loss condition is tested with the owner the caller read before the change, because by now
  // the town belongs to the current player.
  if (gGame->header.loss.TestTownLost(formerOwner, taken)) CheckGameOver(0);
  if (gGameEnd.over) return false;
  redrawAfterCapture(manager);
  return true;
}

// The visitor matters only to the computer player, since a human's town screen is opened by the
// town's id alone.
void enterTown(town& entered, hero* visitor, bool human) {
  if (human) {
    MapScreens().OpenTownScreen(static_cast<int>(entered.id));
  } else {
    ComputerPlayer().VisitTown(visitor, &entered);
  }
}

}  // namespace

void FinishTownVisit(town& visited, hero* visitor) {
  visited.TeachSpellsToHeroes(nullptr);
  // A null visitor skips only this step; the spells, the victory tests and the game-over check
  // still run.
  if (visitor) visitor->CheckLevelUp();
  victoryCondition& victory = gGame->header.victory;
  victory.TestCreatures();
  victory.TestResources();
  CheckGameOver(0);
}

// The visiting hero is the game's current hero, not a parameter, and the cell is ignored. The
// visit takes one of three paths: an allied town is entered, an undefended one is captured and
// then entered, and a defended one is fought for.
void VisitTown(advManager& manager, mapCell*, mapPoint position, bool human) {
  if (!gGame || !gTurn.currentPlayer) return;
  const int townIndex = gGame->FindTownAt(position.x(), position.y(), position.level());
  hero* visitor = gGame->GetCurrentHero();
  if (townIndex < 0 || !visitor) return;
  town& visited = gGame->towns[static_cast<size_t>(townIndex)];
  // Kept before any capture, which overwrites the town's owner.
  const int formerOwner = visited.owner;
  manager.PutCurrentHeroOnMap(false, true);
  victoryCondition& victory = gGame->header.victory;

  if (gGame->AreAllies(visited.owner, gTurn.currentPlayerIndex)) {
    // Allies include the player itself, but the artifact victory counts only in a town of its own.
    // When it is met, the town is not opened.
    if (visited.owner == gTurn.currentPlayerIndex && victory.TestArtifactInTown(*visitor, position)) {
      CheckGameOver(0);
      return;
    }
    enterTown(visited, visitor, human);
    FinishTownVisit(visited, visitor);
    return;
  }

  // The visitor's own id in the gate does not count as a defender.
  const bool otherVisitor = visited.visitingHero != -1 && visited.visitingHero != visitor->id;
  if (!visited.GetGarrisonArmy().HasAnyStack() && !otherVisitor) {
    // A hero can be in the garrison even though no stack defends it. It is removed and its slot
    // cleared before the town changes hands.
    if (visited.garrisonHero != -1) {
      RemoveDefeatedHero(manager, IsValidHeroId(visited.garrisonHero) ? &gGame->heroes[visited.garrisonHero] : nullptr,
                         -1);
      visited.garrisonHero = -1;
    }
    if (!captureTown(manager, visited, formerOwner)) return;
    // No owner check is needed here, as the capture has just made the town the player's.
    if (victory.TestArtifactInTown(*visitor, position)) {
      CheckGameOver(0);
      return;
    }
    enterTown(visited, visitor, human);
    FinishTownVisit(visited, visitor);
    return;
  }

  hero* defender = nullptr;
  armyGroup* defenders = &visited.GetGarrisonArmy();
  if (otherVisitor && IsValidHeroId(visited.visitingHero)) {
    hero* inGate = &gGame->heroes[visited.visitingHero];
    // With heroes both in the gate and in the garrison, the battle names no town and its result is
    // not read, so even a victory leaves the town to be taken by a later visit.
    if (visited.garrisonHero != -1) {
      // Only the hero in the gate fights this time; the garrison stays.
      StartAdventureBattle(manager,
                           {.position = position,
                            .attacker = visitor,
                            .attackingArmy = &visitor->army,
                            .defendingPlayer = inGate->owner,
                            .defender = inGate,
                            .defendingArmy = &inGate->army,
                            .seed = -1},
                           defeatedHeroes::kRemoved);
      visitor->CheckLevelUp();
      CheckGameOver(0);
      return;
    }
    // Without a garrison hero, the one in the gate draws on the garrison's strongest stacks before
    // the battle and fights with its own army, so the defending army is switched to it.
    inGate->army.TakeStrongestFrom(visited.garrisonArmy);
    defender = inGate;
    defenders = &inGate->army;
  } else if (IsValidHeroId(visited.garrisonHero)) {
    defender = &gGame->heroes[visited.garrisonHero];
  }
  const int outcome = StartAdventureBattle(manager,
                                           {.position = position,
                                            .attacker = visitor,
                                            .attackingArmy = &visitor->army,
                                            .defendingPlayer = visited.owner,
                                            .defendingTown = &visited,
                                            .defender = defender,
                                            .defendingArmy = defenders,
                                            .seed = -1},
                                           defeatedHeroes::kRemoved);
  // Outcome 0 is the visitor's victory: the garrison slot is emptied first, then the town is
  // taken. After any other outcome the town keeps its owner.
  if (outcome == 0) {
    visited.garrisonHero = -1;
    if (!captureTown(manager, visited, formerOwner)) return;
  }
  FinishTownVisit(visited, visitor);
}
