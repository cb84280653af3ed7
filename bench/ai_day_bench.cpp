// A whole day of the seven computer colours on the kit's "dense.qzm"
// (144 x 144 on two levels, eight colours, objects on about a quarter of
// the cells), the first colour a human at this machine whose map is
// closed, so that nothing of the computers' moves is shown: each round on
// a game set up afresh outside the timing, against one destination search
// of the computer's largest budget (32,000) from a computer hero in the
// same run; and the day again with the preference to hide the moves off,
// the computers' heroes still out of the human's sight. Goal: a day within
// a second, within 200 searches.
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "bench/kit_turn_world.h"
#include "game/adventure/adv_manager.h"
#include "game/pathfind/path_finder.h"
#include "game/ai/ai_player.h"
#include "game/ai/hero_planning.h"
#include "game/resources/bitmap16.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/player.h"
#include "game/state/game_events.h"
#include "tests/adventure/step_costs.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "computer day benchmark\n";

namespace {

constexpr const char* kMapName = "dense.qzm";
constexpr int kHuman = 0;
constexpr int kFirstComputer = 1;
constexpr double kDayGoalMs = 1000;
constexpr double kSearchGoal = 200;

void makeCurrent(game& world, int index) {
  gTurn.currentPlayerIndex = index;
  gTurn.currentPlayer = &world.players[index];
  gTurn.currentPlayerBit = 1 << index;
}

// A new game of the scenario: the first colour a human here, the seven
// others computers, the first computer's turn on.
std::unique_ptr<game> freshGame() {
  std::unique_ptr<game> made = NewKitGameObject(2);
  SeedRandom(1);
  if (!made->SetupNewGame(kMapName, nullptr)) return nullptr;
  makeCurrent(*made, kFirstComputer);
  return made;
}

kitTurnWorld& setUp() {
  static kitTurnWorld w;
  static const bool once = PrepareKitTurnWorld(w, "ai_day_bench", freshGame, 1 << kHuman, true);
  (void)once;
  return w;
}

template <typename Operation>
void onFreshGames(benchmark::State& state, Operation operation) {
  RunOnFreshKitGames(state, setUp(), freshGame, operation);
}

// The seven computer colours' turns; the heroes they had.
int playComputerDay(game& world) {
  int heroes = 0;
  for (int colour = kFirstComputer; colour < kPlayerCount; ++colour) {
    if (world.eliminated[colour] || world.players[colour].IsHuman()) continue;
    makeCurrent(world, colour);
    heroes += world.players[colour].heroCount;
    gAIPlayer->RunTurn(colour);
  }
  return heroes;
}

void BM_ComputerDay(benchmark::State& state) {
  int heroes = 0;
  onFreshGames(state, [&](game& world) { heroes = playComputerDay(world); });
  state.counters["heroes"] = heroes;
}
BENCHMARK(BM_ComputerDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same day with the preference to hide other players' moves off, as a
// new player has it: the moves far from the human's town are unseen all
// the same, and nothing of them may be drawn or waited for.
void BM_ComputerDayMovesNotHidden(benchmark::State& state) {
  gPreferences.hideOtherMoves = 0;
  int heroes = 0;
  onFreshGames(state, [&](game& world) { heroes = playComputerDay(world); });
  gPreferences.hideOtherMoves = 1;
  state.counters["heroes"] = heroes;
}
BENCHMARK(BM_ComputerDayMovesNotHidden)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargestDestinationSearch(benchmark::State& state) {
  onFreshGames(state, [](game& world) {
    const player& p = world.players[kFirstComputer];
    if (p.heroCount == 0) return;
    hero& h = world.heroes[p.heroes[0]];
    bool unexplored = false;
    benchmark::DoNotOptimize(AIFindHeroDestination(h, kAIMaxSearchCost, true, unexplored).found());
  });
}
BENCHMARK(BM_LargestDestinationSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return RunOnDummyDisplay(
      argc, argv, "ai_day_bench",
      {MillisecondsGoal("A day of seven computers", "BM_ComputerDay", kDayGoalMs),
       TimeRatioGoal("A day of seven computers", "BM_ComputerDay", "BM_LargestDestinationSearch",
                     "one 32,000 search", kSearchGoal),
       MillisecondsGoal("The same day with the moves not hidden", "BM_ComputerDayMovesNotHidden", kDayGoalMs)});
}
