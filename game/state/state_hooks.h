// The game state's seam into the layers above the game model: the
// adventure map and its path finder, the recorded events, the puzzle map,
// the spell book, the load bar and the menus. The model cannot call them,
// so start-up (or a test) fills the hooks in as those subsystems arrive; a
// hook left null is skipped, or answers what is said beside it. Two callees will not be above
// the model: the game messenger lives in game/net and game::ResetState in
// the model itself, so those two hooks become direct calls once their code
// exists.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>
#include <span>

struct mapCell;

struct StateGameHooks {
  // RecordShowHero and RecordHideHero: a hero joined a player, or left the
  // map (into a town's garrison or out of play), for the other players'
  // replay.
  void (*recordShowHero)(int heroId) = nullptr;
  void (*recordHideHero)(int heroId) = nullptr;
  // SendAdventureNetMessage: a game message of the type, with the payload
  // that follows its header, to every player; it goes out only while a
  // network game broadcasts the moves.
  void (*sendAdventureNetMessage)(int type, std::span<const uint8_t> payload) = nullptr;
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
  // Network message 1062 with the hero id; called only in a network game.
  void (*sendHeroToGarrison)(int heroId) = nullptr;
  // Clears the adventure manager's current-hero fields.
  void (*clearAdventureCurrentHero)() = nullptr;
  // The position the puzzle map reveals for a player, from the obelisks it
  // has visited. Null leaves the stored target unchanged.
  mapPoint (*computePuzzleTarget)(int playerIndex) = nullptr;
  // The end-of-game score of a won game (ComputeFinalScore); null gives 0.
  int (*computeFinalScore)() = nullptr;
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

  // The new-game preparation's calls into its neighbours.
  void (*resetGameState)() = nullptr;          // game::ResetState
  void (*assignPlayerSlots)() = nullptr;       // AssignPlayerSlots(none)
  void (*clearGameOver)() = nullptr;           // gGameOver = 0
  void (*clearTownScreenSwitch)() = nullptr;   // the town screen's display switch
  void (*resetTurnTimer)() = nullptr;          // gTurnTimer
  void (*clearMoveBroadcast)() = nullptr;      // gMoveBroadcast = 0
  void (*resetSpellbookState)() = nullptr;     // ResetSpellbookState
};
extern StateGameHooks gStateGameHooks;
