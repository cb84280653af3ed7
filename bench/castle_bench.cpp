// The castle window's animation on the data kit: one step of a town of the
// first type with all its dwellings, every portrait advancing a frame and
// the whole window redrawn, against a plain opaque 800 x 600 16-bit blit
// (copying the whole screen) measured in the same run. Goal: a step within
// 15 blits.
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "game/state/turn_state.h"
#include "game/town/screens/castle_window.h"
#include "game/town/screens/town_manager.h"
#include "game/town/town_record.h"
#include "game/ui/window_manager.h"

#include <benchmark/benchmark.h>

#include <memory>

const char zanthe_versionbanner[] = "castle benchmark\n";

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr double kGoal = 15;

struct castleWorld {
  std::unique_ptr<game> world;
  std::unique_ptr<townManager> manager;
  std::unique_ptr<TCastleWindow> castle;
  bool ready = false;
};

castleWorld& setUp() {
  static castleWorld made = [] {
    castleWorld w;
    if (!UseKitInstallation("castle_bench", true) || !LoadKitGameTables()) return w;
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
    for (int b = kBuildingFirstDwelling; b < kBuildingCount; ++b) shown.AddBuilding(b);
    shown.AddBuilding(kBuildingFort);
    shown.UpdateBuiltMask();
    w.manager = std::make_unique<townManager>();
    gTownManager = w.manager.get();
    w.manager->currentTown = &shown;
    w.castle = std::make_unique<TCastleWindow>();
    w.castle->Fill();
    w.ready = w.castle->portraits[0] != nullptr;
    return w;
  }();
  return made;
}

void BM_Blit16Opaque(benchmark::State& state) { BlitFullScreenOpaque(state); }
BENCHMARK(BM_Blit16Opaque);

void BM_CastleAnimationStep(benchmark::State& state) {
  castleWorld& w = setUp();
  if (!w.ready) {
    state.SkipWithError("the data kit's castle could not be set up");
    return;
  }
  for (auto _ : state) {
    w.castle->nextStepTime = 0;
    w.castle->AnimationStep();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CastleAnimationStep);

}  // namespace

int main(int argc, char** argv) {
  return RunOnDummyDisplay(argc, argv, "castle_bench",
                           {TimeRatioGoal("A castle animation step", "BM_CastleAnimationStep", "BM_Blit16Opaque",
                                          "a full-screen opaque blit", kGoal)});
}
