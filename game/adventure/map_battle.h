// Battles started on the adventure map: StartAdventureBattle decides
// whether the battle is estimated (no human on either side) or fought in
// place of the map, applies what comes of it and removes the defeated
// heroes when asked. Combat is reached only through mapScreens::RunBattle
// (map_screens.h).
#pragma once

#include "game/net/net_message.h"
#include "game/state/map_point.h"

#include <cstdint>

class advManager;
struct armyGroup;
struct hero;
struct mapCell;
struct town;

// A battle as the map starts it and hands it to combat
// (combatManager::SetupBattle's arguments; StartAdventureBattle fills x
// and y from the position), and what combat answers.
struct mapBattleSetup {
  mapPoint position;
  hero* attacker = nullptr;
  armyGroup* attackingArmy = nullptr;
  int defendingPlayer = -1;
  town* defendingTown = nullptr;
  hero* defender = nullptr;
  armyGroup* defendingArmy = nullptr;
  int x = 0;
  int y = 0;
  // -1: drawn (1-1000) when the battle starts.
  int seed = 0;
  bool isBankBattle = false;
};

struct mapBattleResult {
  int outcome = 0;  // 0 the attacker won, 1 the defender, -1 neither has creatures left
  int gainedCount = 0;  // creatures added to the winner's army after the battle
  int gainedType = -1;
  bool retreat = false;
  bool surrender = false;
};

// What a battle on the map does with the defeated heroes: they stay, or
// are taken out of play.
enum class defeatedHeroes : uint8_t { kStay, kRemoved };

// 0 the attacker won, 1 the defender, -1 neither side has creatures left.
// A defender who plays on another machine of a network game gets the
// battle there (message 1005); a computer attacker's machine then takes
// the result from the answer, and calls the battle off (outcome 1, nobody
// removed, nothing changed) when no sound answer comes.
int StartAdventureBattle(advManager& manager, mapBattleSetup battle, defeatedHeroes defeated);

// The hero fights a place's neutral guards (the seed drawn, the defeated
// removed); the outcome as StartAdventureBattle's.
int FightGuards(advManager& manager, hero& visitor, mapPoint position, armyGroup& guards);

// What the last battle fought in place of the map answered.
const mapBattleResult& LastMapBattleResult();
