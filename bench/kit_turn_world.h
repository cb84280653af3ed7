// What the computer's turns on a kit map need beside the game, for a
// benchmark: the back buffer, the adventure manager (never opened: the
// moves are hidden), the path finder with the map's step costs and, when
// asked, the computer player; made once for the run.
#pragma once

#include "bench/kit_game.h"
#include "game/adventure/adv_manager.h"
#include "game/ai/ai_player.h"
#include "game/ai/computer_services.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/bitmap16.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game_events.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/step_costs.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// A new game of the kit map with every colour a computer, the colour's
// turn on.
inline std::unique_ptr<game> NewComputerKitGame(const char* mapName, int colour) {
  std::unique_ptr<game> made = NewKitGameObject(2);
  made->players[0].human = 0;
  made->players[0].playsHere = 0;
  SeedRandom(1);
  if (!made->SetupNewGame(mapName, nullptr)) return nullptr;
  gTurn.currentPlayerIndex = colour;
  gTurn.currentPlayer = &made->players[colour];
  gTurn.currentPlayerBit = 1 << colour;
  return made;
}

struct kitTurnWorld {
  std::unique_ptr<advManager> manager;
  pathFinder finder;
  adventure_testing::PathFinderStepCosts stepCosts;
  aiPlayer ai;
  bool ready = false;
};

// Readies the world once from the set-up game fresh gives: the kit (with a
// home folder of the pattern), the back buffer, the manager and the path
// finder, the local player's bit; the computer player connected when
// withComputer. False when the kit could not be readied.
inline bool PrepareKitTurnWorld(kitTurnWorld& w, const char* homePattern,
                                const std::function<std::unique_ptr<game>()>& fresh, int localPlayerBit,
                                bool withComputer) {
  static HeldSprites held;
  if (!PrepareKitRun(homePattern, held, fresh)) return false;
  gWindowManager = new heroWindowManager;
  gWindowManager->backBuffer = new Bitmap16Bit(800, 600);
  gTurn.localPlayerBit = localPlayerBit;
  gPreferences.hideOtherMoves = 1;
  w.manager = std::make_unique<advManager>();
  gAdvManager = w.manager.get();
  gPathFinder = &w.finder;
  SetGameEvents(&w.stepCosts);
  if (withComputer) {
    gAIPlayer = &w.ai;
    ConnectComputerPlayer();
  }
  w.ready = true;
  return true;
}

// Each round runs the operation on a game that fresh sets up afresh
// outside the timing, its map the manager's.
template <typename Operation>
void RunOnFreshKitGames(benchmark::State& state, kitTurnWorld& w,
                        const std::function<std::unique_ptr<game>()>& fresh, Operation operation) {
  RunOnFreshGames(
      state, w.ready,
      [&w, &fresh] {
        std::unique_ptr<game> made = fresh();
        if (made) w.manager->mapData = &made->map;
        return made;
      },
      operation);
}
