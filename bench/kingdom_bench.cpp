// The computer kingdom's start and end of turn for the first colour of the
// kit's "huge.qzm" (144 x 144 on two levels, eight colours in teams), each
// round on a game set up afresh outside the timing, against one search of a
// threat pass (an enemy hero's full movement plus 800, planning mode) in
// the same run. Goals: both kingdom steps within 50 ms and within 100
// searches.
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "bench/kit_turn_world.h"
#include "game/adventure/adv_manager.h"
#include "game/ai/computer_routes.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/town_threats.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/bitmap16.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game_events.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/step_costs.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "kingdom benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";
constexpr int kPlayer = 0;
constexpr double kKingdomGoalMs = 50;
constexpr double kSearchGoal = 100;

std::unique_ptr<game> freshGame() { return NewComputerKitGame(kMapName, kPlayer); }

kitTurnWorld& setUp() {
  static kitTurnWorld w;
  static const bool once = PrepareKitTurnWorld(w, "kingdom_bench", freshGame, 1 << 7, false);
  (void)once;
  return w;
}

template <typename Operation>
void onFreshGames(benchmark::State& state, Operation operation) {
  RunOnFreshKitGames(state, setUp(), freshGame, operation);
}

void BM_KingdomStartAndEndOfTurn(benchmark::State& state) {
  onFreshGames(state, [](game&) {
    AIKingdomStartTurn(gAIKingdoms[kPlayer]);
    AIKingdomEndTurn(gAIKingdoms[kPlayer]);
  });
}
BENCHMARK(BM_KingdomStartAndEndOfTurn)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ThreatPassSearch(benchmark::State& state) {
  onFreshGames(state, [](game& world) {
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      if (world.AreAllies(colour, kPlayer) || world.players[colour].heroCount == 0) continue;
      hero& enemy = world.heroes[world.players[colour].heroes[0]];
      const mapPoint at = mapPoint::Pack(enemy.placement.x, enemy.placement.y, enemy.placement.level);
      const int budget = enemy.GetMaxMovementNow() + kAIThreatSearchSlack;
      gPathFinder->SearchFromHero(enemy, at, mapPoint::None(0), budget, false, AIRouteRules(routeKind::enemyReach),
                                  enemy.GetMaxMovementNow(), false);
      benchmark::DoNotOptimize(gPathFinder->ReachedCells().size());
      return;
    }
  });
}
BENCHMARK(BM_ThreatPassSearch)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  return RunOnDummyDisplay(
      argc, argv, "kingdom_bench",
      {MillisecondsGoal("A kingdom's start and end of turn", "BM_KingdomStartAndEndOfTurn", kKingdomGoalMs),
       TimeRatioGoal("A kingdom's start and end of turn", "BM_KingdomStartAndEndOfTurn", "BM_ThreatPassSearch",
                     "one threat search", kSearchGoal)});
}
