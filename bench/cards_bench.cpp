// The card program's two heaviest drawings at the largest window size:
// building the face sheet from the three face pictures (scaled, framed
// cell by cell), and one redraw of a whole Klondike table. The pictures
// come from the data kit beside the build (or KVL_DATA).
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/card_images.h"
#include "cards/game/klondike.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/player_fields.h"
#include "cards/game/stacks.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

const char zanthe_versionbanner[] = "cards benchmark\n";

namespace {

bool setUpTable() {
  static bool ready = false;
  if (ready) return true;
  // The program makes its preferences folders under HOME: a benchmark, like
  // a test, keeps them out of the real home folder.
  static const std::string home = [] {
    char pattern[] = "/tmp/cards_bench.XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return std::string("/tmp");
    std::atexit([] { std::filesystem::remove_all(home); });
    return std::string(made);
  }();
  setenv("HOME", home.c_str(), 1);
  if (!std::getenv("KVL_DATA")) {
    const auto kit = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "kit" / "kvl";
    setenv("KVL_DATA", kit.c_str(), 1);
  }
  zanthe_setgamename("KVL");
  zanthe_initpaths("KVL");
  InitializeDB(std::string(zanthe_getdatapath()) + "/KVL.txt");
  SetUpColors();
  PlayerFields().flyingCardsOn = 0;
  PlayerFields().autoPlayUpOn = 0;
  gGameChoice = 12;
  gWindowSize = kLargestWindowSize;
  SetSizeGlobalsFromWindowSize();
  SetUpCardMask();
  ready = AllocateEverything() == kGRVNoErr;
  if (ready) UpdateOffscreenViews();
  return ready;
}

void BM_FaceSheetAtTheLargestSize(benchmark::State& state) {
  if (!setUpTable()) {
    state.SkipWithError("the data kit could not be read");
    return;
  }
  auto* sheet = static_cast<CardsOffView*>(gCardsOffView);
  for (auto _ : state) {
    sheet->drawnPicture = -1;  // forget the cached faces
    sheet->Draw();
    benchmark::DoNotOptimize(sheet->Image()->pixmap);
  }
}
BENCHMARK(BM_FaceSheetAtTheLargestSize)->Unit(benchmark::kMillisecond);

void BM_FullTableRedraw(benchmark::State& state) {
  if (!setUpTable()) {
    state.SkipWithError("the data kit could not be read");
    return;
  }
  SetRandSeed(12345);
  gGame = new CKlondike;
  gDoingUndo = 1;
  gGame->ITheGame(0);
  gDoingUndo = 0;
  for (auto _ : state) {
    DrawEverything();
    benchmark::DoNotOptimize(gOffscreen1->image.pixmap);
  }
  delete gGame;
  gGame = nullptr;
}
BENCHMARK(BM_FullTableRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
