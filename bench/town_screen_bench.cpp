// The town screen's animation on the data kit: one pass over every
// building of a town of the first type with all its buildings standing,
// each advancing a frame and marking its zone in the click map, against a
// plain opaque 800 x 600 16-bit blit (copying the whole screen) measured in
// the same run. Goal: a pass within 15 blits.
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "game/state/turn_state.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_record.h"
#include "game/town/town_view_tables.h"
#include "game/ui/window_manager.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "town screen benchmark\n";

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr double kGoal = 15;

struct townWorld {
  std::unique_ptr<game> world;
  std::unique_ptr<townManager> manager;
  bool ready = false;
};

townWorld& setUp() {
  static townWorld made = [] {
    townWorld w;
    if (!UseKitInstallation("town_screen_bench", true) || !LoadKitGameTables() || !LoadTownViewTable()) return w;
    w.world = NewKitGameObject(2);
    gWindowManager = new heroWindowManager;
    gWindowManager->backBuffer = new Bitmap16Bit(kWidth, kHeight);
    gTurn.viewPlayerIndex = 0;
    gTurn.currentPlayerIndex = 0;
    town& shown = w.world->towns.emplace_back();
    shown.id = 0;
    shown.type = 0;
    shown.owner = 0;
    shown.SetAllowedBuildings(0);
    w.manager = std::make_unique<townManager>();
    gTownManager = w.manager.get();
    w.manager->currentTown = &shown;
    // Every building of the type stands, as the chat line's command has it.
    gBuildEverything = 1;
    w.manager->AddEntryBuildings();
    gBuildEverything = 0;
    w.manager->window = new TTownScreenWindow(0, 1);
    w.manager->SetupTownView(false);
    w.ready = w.manager->buildingViewCount > 0;
    return w;
  }();
  return made;
}

void BM_Blit16Opaque(benchmark::State& state) { BlitFullScreenOpaque(state); }
BENCHMARK(BM_Blit16Opaque);

void BM_AnimationPassWithClickMap(benchmark::State& state) {
  townWorld& w = setUp();
  if (!w.ready) {
    state.SkipWithError("the data kit's town screen could not be set up");
    return;
  }
  for (auto _ : state) {
    w.manager->DrawBuildings(false, true, true);
    benchmark::ClobberMemory();
  }
  state.counters["buildings"] = w.manager->buildingViewCount;
}
BENCHMARK(BM_AnimationPassWithClickMap);

}  // namespace

int main(int argc, char** argv) {
  return RunOnDummyDisplay(argc, argv, "town_screen_bench",
                           {TimeRatioGoal("An animation pass with the click map", "BM_AnimationPassWithClickMap",
                                          "BM_Blit16Opaque", "a full-screen opaque blit", kGoal)});
}
