// The card program's heaviest drawings at the largest window size:
// building the face sheet from the three face pictures (scaled, framed
// cell by cell), one redraw of a whole Klondike table, and one step of a
// drag (the pointer moves while a run of cards is held), with the copies
// to a window-sized stand-in for the game window. The pictures come from
// the data kit beside the build (or KVL_DATA).
#include "cards/framework/grv_region.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/framework/grv_window.h"
#include "cards/game/card_drawing.h"
#include "cards/game/card_game.h"
#include "cards/game/card_images.h"
#include "cards/game/cards.h"
#include "cards/game/klondike.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/stacks.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_picture.h"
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
  gTableState.gameChoice = 12;
  gTableState.windowSize = kLargestWindowSize;
  SetSizeGlobalsFromWindowSize();
  SetUpCardMask();
  ready = AllocateEverything() == kGRVNoErr;
  if (ready) UpdateOffscreenViews();
  return ready;
}

bool tableReady(benchmark::State& state) {
  if (setUpTable()) return true;
  state.SkipWithError("the data kit could not be read");
  return false;
}

// A Klondike deal of a fixed seed as the current game, and its end.
void dealKlondike() {
  SetRandSeed(12345);
  gGame = new CKlondike;
  gDoingUndo = 1;
  gGame->ITheGame(0);
  gDoingUndo = 0;
}

void endGame() {
  LetGoOfHeldCards();
  ForgetTablePicture();
  delete gGame;
  gGame = nullptr;
}

void BM_FaceSheetAtTheLargestSize(benchmark::State& state) {
  if (!tableReady(state)) return;
  auto* sheet = static_cast<CardsOffView*>(gTableBuffers.images.cardsOffView);
  for (auto _ : state) {
    sheet->drawnPicture = -1;  // forget the cached faces
    sheet->Draw();
    // The whole sheet: the highlighted bands too, which a table draws
    // when it first shows a highlight.
    sheet->EnsureBand(1);
    sheet->EnsureBand(2);
    benchmark::DoNotOptimize(sheet->Image()->pixmap);
  }
}
BENCHMARK(BM_FaceSheetAtTheLargestSize)->Unit(benchmark::kMillisecond);

// What a start draws of the sheet: the normal faces alone.
void BM_NormalFacesAtTheLargestSize(benchmark::State& state) {
  if (!tableReady(state)) return;
  auto* sheet = static_cast<CardsOffView*>(gTableBuffers.images.cardsOffView);
  for (auto _ : state) {
    sheet->drawnPicture = -1;
    sheet->Draw();
    benchmark::DoNotOptimize(sheet->Image()->pixmap);
  }
}
BENCHMARK(BM_NormalFacesAtTheLargestSize)->Unit(benchmark::kMillisecond);

void BM_FullTableRedraw(benchmark::State& state) {
  if (!tableReady(state)) return;
  dealKlondike();
  for (auto _ : state) {
    DrawEverything();
    benchmark::DoNotOptimize(gTableBuffers.images.offscreen1->image.pixmap);
  }
  endGame();
}
BENCHMARK(BM_FullTableRedraw)->Unit(benchmark::kMillisecond);

// The game window's part in a drag: the rectangles the drag brings to the
// screen are copied from the table buffers into a window-sized picture.
class StandInWindow : public GRVWindow {
 public:
  StandInWindow() {
    bounds = GRVRect{0, 0, gTableState.windowHeight, gTableState.windowWidth};
    cairo_surface_t* shown =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, gTableState.windowWidth, gTableState.windowHeight);
    SetDrawable(shown, std::make_shared<GRVGraphicsContext>());
    cairo_surface_destroy(shown);
    // As the program's window: its own rectangle installed as its mask.
    GRVRegion whole;
    whole.Set(&bounds);
    SetMask(&whole);
    gGRVWindow = this;
  }
  ~StandInWindow() override { gGRVWindow = nullptr; }
  void DoDraw() override {
    KVLOffscreen* from = gTableBuffers.request.drawingMode == kCopyFromOffscreen2 ? gTableBuffers.images.offscreen2
                                                                                  : gTableBuffers.images.offscreen1;
    GRVCopyPixels(Drawable(), GC().get(), from->image.pixmap, gTableBuffers.request.srcRect.left,
                  gTableBuffers.request.srcRect.top, gTableBuffers.request.srcRect.Width(),
                  gTableBuffers.request.srcRect.Height(), gTableBuffers.request.destRect.left,
                  gTableBuffers.request.destRect.top);
  }
};

void BM_DragStepWithARun(benchmark::State& state) {
  if (!tableReady(state)) return;
  dealKlondike();
  // A run of four face-up cards on the fullest tableau pile that fits on
  // the top card of another pile, so that the sweep below highlights that
  // pile as it passes over it and lets it go again.
  int16_t fullest = 0;
  for (int16_t p = 3; p <= gGame->GetNumberOfPiles(); ++p) {
    if (!gGame->IsFoundation(p) && (fullest == 0 || gGame->CardCount(p) > gGame->CardCount(fullest))) fullest = p;
  }
  int16_t target = 0;
  int16_t value = 14;
  int16_t suit = 1;
  for (int16_t p = 3; p <= gGame->GetNumberOfPiles() && target == 0; ++p) {
    int16_t top = 0;
    int16_t topSuit = 0;
    gGame->GetPile(p)->GetCardInfo(gGame->CardCount(p), &top, &topSuit);
    if (p != fullest && !gGame->IsFoundation(p) && top >= 5) {
      target = p;
      value = top;
      suit = topSuit;
    }
  }
  CPile* pile = gGame->GetPile(fullest);
  for (int i = 1; i <= 4; ++i) {
    // Colours alternate down the run, the first the opposite of the target's.
    suit = IsRedSuit(suit) ? (i % 2 ? 1 : 2) : (i % 2 ? 3 : 4);
    pile->AddNewCard(static_cast<int16_t>(value - i), suit, 1, 0);
  }
  DrawEverything();
  StandInWindow window;
  GRVRect first;
  pile->GetCardRect(static_cast<int16_t>(pile->count - 3), &first);
  gGRVMouseX = static_cast<int16_t>(first.left + 10);
  gGRVMouseY = static_cast<int16_t>(first.top + 10);
  gGame->TrackMultiCardDrag(fullest, static_cast<int16_t>(pile->count - 3), nullptr);
  // The pointer sweeps to and fro along the row of tableau piles, a few
  // pixels a step, as a hand drags, with the run's top at the height of
  // the target's top card.
  GRVRect onTarget = first;
  if (target != 0) gGame->GetPile(target)->GetCardRect(gGame->CardCount(target), &onTarget);
  gGRVMouseY = static_cast<int16_t>(onTarget.top + 10);
  const int16_t startX = gGRVMouseX;
  int16_t step = 7;
  int64_t highlightChanges = 0;
  for (auto _ : state) {
    gGRVMouseX = static_cast<int16_t>(gGRVMouseX + step);
    if (gGRVMouseX > gTableState.windowWidth - 20 || gGRVMouseX < 20) step = static_cast<int16_t>(-step);
    const uint8_t chosen = gGame->drag.gChosen;
    gGame->MouseMovedColorMultiDragGraphics();
    highlightChanges += gGame->drag.gChosen != chosen;
    benchmark::DoNotOptimize(gTableBuffers.images.offscreen2->image.pixmap);
  }
  // How often a step put the drop highlight on or took it off.
  state.counters["highlight changes"] = benchmark::Counter(static_cast<double>(highlightChanges),
                                                           benchmark::Counter::kAvgIterations);
  gGRVMouseX = startX;
  endGame();
}
BENCHMARK(BM_DragStepWithARun)->Unit(benchmark::kMicrosecond);

}  // namespace
