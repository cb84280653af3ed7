// The game state's seam into the layers above the game model: the
// adventure map and its path finder, the puzzle map,
// the spell book, the load bar, the menus and campaigns, the turn timer
// and the computer player. The model cannot call them,
// so start-up (or a test) fills the hooks in as those subsystems arrive; a
// hook left null is skipped, or answers what is said beside it.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>

struct mapCell;

struct StateGameHooks {
  // advManager::ReselectCurrent and advManager::ClearRoute once a hero has
  // left play.
  void (*reselectCurrent)() = nullptr;
  void (*clearRoute)() = nullptr;
  // Clears the adventure manager's drawHeroSeparately and heroLifted: the
  // current player's selected hero left play.
  void (*clearLiftedHero)() = nullptr;
  // The adventure window redraws its hero list, its town list, or its
  // resource bar, when the adventure map is open.
  void (*updateHeroList)() = nullptr;
  void (*updateTownList)() = nullptr;
  void (*updateResourceBar)() = nullptr;
  // Clears the adventure manager's current-hero fields.
  void (*clearAdventureCurrentHero)() = nullptr;
  // The position the puzzle map reveals for a player, from the obelisks it
  // has visited. Null leaves the stored target unchanged.
  mapPoint (*computePuzzleTarget)(int playerIndex) = nullptr;
  // One step of the load progress bar (AdvanceLoadProgress) while a map is
  // read.
  void (*advanceLoadProgress)() = nullptr;
  // The path finder drops its map arrays (pathFinder::FreeMapArrays), to
  // build them again for a new map size.
  void (*freePathFinderArrays)() = nullptr;
  // The path finder's GetCellMoveCost: the movement points it costs to
  // leave the cell, given the movement left, the pathfinding skill's level
  // and the fly and water-walk levels (-1 none). Null: no step's cost is
  // known, so hero::HasMovementForStep answers false.
  int (*cellMoveCost)(const mapCell& cell, int movementLeft, int pathfindingLevel, int flyLevel,
                      int waterWalkLevel) = nullptr;

  // The campaign's start bonuses at the end of a campaign scenario's set-up
  // (ApplyCampaignStartBonuses).
  void (*applyCampaignStartBonuses)() = nullptr;

  // Saving and loading: the adventure manager puts its current hero back
  // on the map before a save (advManager::PutCurrentHeroOnMap); the state
  // reset clears its hero-lifted flag and forgets its remembered selection
  // (-1); a finished load clears the flag the adventure map keeps across a
  // load.
  void (*putCurrentHeroOnMap)() = nullptr;
  void (*clearHeroLifted)() = nullptr;
  void (*forgetRememberedSelection)() = nullptr;
  void (*clearAfterLoad)() = nullptr;

  // The new-game preparation's calls into its neighbours.
  void (*assignPlayerSlots)() = nullptr;       // AssignPlayerSlots(none)
  void (*clearTownScreenSwitch)() = nullptr;   // the town screen's display switch
  void (*resetSpellbookState)() = nullptr;     // ResetSpellbookState
};
extern StateGameHooks gStateGameHooks;
