// The adventure map's seams up to what sits above it or beside it in other
// subsystems: the computer player, which plays a turn inside one call of
// the adventure manager's Main, and the screens the map opens (the system
// options, the view of the world, the scenario information). Start-up (or a
// test) fills them; a null hook does nothing or answers what is said beside
// it, through CallHook (game/shell/seam.h).
#pragma once

#include "game/state/map_point.h"

#include <array>
#include <cstdint>
#include <string>

struct hero;
struct mapCell;

struct ComputerPlayerHooks {
  // aiPlayer::RunTurn(gAIPlayer, player): the computer plays the player's
  // whole turn. Null: the turn does nothing (and then ends).
  void (*runTurn)(int playerIndex) = nullptr;
  // The path finder's valuations for the computer's searches (costs are
  // negative; below -499,999,999 refuses). AIEvaluateObjectAt: the value
  // for the hero of visiting the object at the position (a monster: of its
  // fight). AIGetBoatPurchaseValue: the value of buying a boat to board
  // at the position. player::ValueOfResources: the player's weighted value
  // of the amounts (resources 0-6). Null: 0.
  int32_t (*evaluateObjectAt)(const hero* h, mapPoint position) = nullptr;
  int32_t (*boatPurchaseValue)(const hero* h, mapPoint position) = nullptr;
  int32_t (*valueOfResources)(int playerIndex, const std::array<int32_t, 7>& amounts) = nullptr;
  // AIIsGainWorthCost: the hero's player would rather have the amount of
  // the resource than the experience. Null: false.
  bool (*isGainWorthCost)(const hero* h, int resource, int amount, int experience) = nullptr;
  // AIEquipBackpackArtifacts: the computer wears what it carries where
  // that serves the hero better. Null: nothing.
  void (*equipBackpackArtifacts)(hero* h) = nullptr;
  // The computer hero's visits of the objects where a human decides in a
  // window: AIVisitArtifactMerchant (the merchant's record in the game's
  // list), AIVisitGarrison (the garrison's record), AIUpgradeArmy (a hill
  // fort), AILearnSkillAtObject (a university's cell) and
  // AIVisitMachineFactory. Null: nothing.
  void (*visitArtifactMerchant)(hero* h, int merchantIndex) = nullptr;
  void (*visitGarrison)(hero* h, int garrisonIndex) = nullptr;
  void (*upgradeArmy)(hero* h) = nullptr;
  void (*learnSkillAtObject)(hero* h, mapCell* cell) = nullptr;
  void (*visitMachineFactory)(hero* h) = nullptr;
};
extern ComputerPlayerHooks gComputerPlayerHooks;

struct AdventureScreenHooks {
  // The system options window, run modally: its result (102 load, 105
  // quit, 106 save, 107 restart, 108 main menu; anything else nothing).
  // Null: 30721 (cancelled).
  int (*runSystemOptions)() = nullptr;
  // The view of the world in the mode.
  void (*viewWorld)(int mode) = nullptr;
  // The scenario information window; answers its result (111: leave the
  // scenario for the menu). Null: 30721.
  int (*scenarioInformation)() = nullptr;
  // The town screen of the town (OpenTownScreen).
  void (*openTownScreen)(int townId) = nullptr;
  // The selection window in save mode: the name chosen, empty when
  // cancelled. Null: cancelled.
  std::string (*chooseSaveGameName)() = nullptr;
  // The kingdom overview; the town it asks to enter, -1 none. Null: -1.
  int (*kingdomOverview)() = nullptr;
  // The quest log of the player.
  void (*questLog)(int playerIndex) = nullptr;
};
extern AdventureScreenHooks gAdventureScreenHooks;
