// The adventure map's drawing on the data kit's dense scenario (144 x 144
// on two levels, objects on about a quarter of the cells): one frame of the
// map view at its busiest view and one radar of the surface, each against a
// plain opaque 800 x 600 16-bit blit measured in the same run. Goals: a
// frame within 150 blits, a radar within 20.
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "game/adventure/adv_manager.h"
#include "game/resources/bitmap16.h"
#include "game/resources/sprite.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "map view benchmark\n";

namespace {

constexpr const char* kMapName = "dense.qzm";
constexpr int kWidth = 800, kHeight = 600;

std::unique_ptr<game> freshGame() {
  std::unique_ptr<game> made = NewKitGameObject(2);
  SeedRandom(1);
  if (!made->SetupNewGame(kMapName, nullptr)) return nullptr;
  return made;
}

// The sprites the map view draws from, by the names the manager loads them.
void loadViewSprites(advManager& view) {
  const char* const tiles[] = {"dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
                               "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
  const char* const rivers[] = {"clrrvr.def", "icyrvr.def", "mudrvr.def", "lavrvr.def"};
  const char* const roads[] = {"dirtrd.def", "gravrd.def", "cobbrd.def"};
  const char* const corners[] = {"agemul.def", "agemur.def", "agemll.def", "agemlr.def"};
  const char colours[] = "lgrdbpwk";
  auto get = [](const std::string& name) { return ResourceManager::GetSprite(name.c_str()); };
  for (int i = 0; i < 10; ++i) view.terrainSprites[i] = get(tiles[i]);
  for (int i = 0; i < 4; ++i) view.riverSprites[i + 1] = get(rivers[i]);
  for (int i = 0; i < 3; ++i) view.roadSprites[i + 1] = get(roads[i]);
  for (int i = 0; i < 4; ++i) view.cornerSprites[i] = get(corners[i]);
  view.edgeSprite = get("edg.def");
  view.routeArrowSprite = get("adag.def");
  view.shroudSprite = get("tshrc.def");
  view.shroudEdgeSprite = get("tshre.def");
  view.radarSprite = get("radar.def");
  view.attackSprite = get("avwattak.def");
  for (int i = 0; i < advManager::kHeroSpriteCount; ++i) view.heroSprites[i] = get(FormatString("ah%02d_.def", i));
  for (int boat = 0; boat < advManager::kBoatKinds; ++boat) {
    view.boatSprites[boat] = get(FormatString("ab%02d_.def", boat + 1));
    view.boatMoveSprites[boat] = get(FormatString("abm%02d_.def", boat + 1));
    for (int c = 0; c < 8; ++c) view.boatFlagSprites[boat][c] = get(FormatString("abf%02d%c.def", boat + 1, colours[c]));
  }
  for (int c = 0; c < 8; ++c) view.heroFlagSprites[c] = get(FormatString("af%02d.def", c));
}

// The game, the back buffer and the view, made once for the run.
struct viewWorld {
  std::unique_ptr<game> world;
  std::unique_ptr<advManager> view;
  mapPoint busiest;
  double covered = 0;  // share of the cells that objects cover
  bool ready = false;
};

viewWorld& setUp() {
  static viewWorld made = [] {
    viewWorld w;
    static HeldSprites held;
    if (!PrepareKitRun("map_view_bench", held, freshGame)) return w;
    w.world = freshGame();
    if (!w.world) return w;
    gWindowManager = new heroWindowManager;
    gWindowManager->backBuffer = new Bitmap16Bit(kWidth, kHeight);
    gTurn.currentPlayerIndex = 0;
    gTurn.currentPlayer = &w.world->players[0];
    gTurn.localPlayerBit = 1;
    w.view = std::make_unique<advManager>();
    w.view->mapData = &w.world->map;
    loadViewSprites(*w.view);
    // The busiest view: the most object pieces among the cells a frame
    // draws, seen or not.
    const mapData& map = w.world->map;
    size_t most = 0, withObjects = 0;
    for (const mapCell& cell : map.cells) withObjects += cell.objectRefs.empty() ? 0 : 1;
    w.covered = map.cells.empty() ? 0 : double(withObjects) / double(map.cells.size());
    for (int level = 0; level < map.LevelCount(); ++level) {
      for (int y = -1; y + kMapViewRows < map.size; y += 2) {
        for (int x = -1; x + kMapViewColumns < map.size; x += 2) {
          size_t pieces = 0;
          for (int row = -1; row <= kMapViewRows; ++row) {
            for (int column = -1; column <= kMapViewColumns; ++column) {
              if (const mapCell* cell = map.CellAt(x + column, y + row, level)) pieces += cell->objectRefs.size() + 1;
            }
          }
          if (pieces > most) {
            most = pieces;
            w.busiest = mapPoint::Pack(x, y, level);
          }
        }
      }
    }
    w.ready = true;
    return w;
  }();
  return made;
}

void BM_Blit16Opaque(benchmark::State& state) { BlitFullScreenOpaque(state); }
BENCHMARK(BM_Blit16Opaque);

void BM_ComposeFrame(benchmark::State& state) {
  viewWorld& w = setUp();
  if (!w.ready) {
    state.SkipWithError("the data kit's dense.qzm could not be set up");
    return;
  }
  for (auto _ : state) {
    w.view->ComposeFrame(w.busiest.x(), w.busiest.y(), w.busiest.level(), true, false);
    ++w.view->animationFrame;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeFrame);

void BM_DrawRadar(benchmark::State& state) {
  viewWorld& w = setUp();
  if (!w.ready) {
    state.SkipWithError("the data kit's dense.qzm could not be set up");
    return;
  }
  for (auto _ : state) {
    w.view->DrawRadar(mapPoint::Pack(40, 40, 0), false, false, false, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawRadar);

}  // namespace

int main(int argc, char** argv) {
  return RunOnDummyDisplay(
      argc, argv, "map_view_bench",
      {TimeRatioGoal("A map view frame at its busiest", "BM_ComposeFrame", "BM_Blit16Opaque",
                     "a full-screen opaque blit", 150),
       TimeRatioGoal("A radar of the surface", "BM_DrawRadar", "BM_Blit16Opaque", "a full-screen opaque blit", 20)},
      [](const benchResults&) {
        if (setUp().ready) std::printf("\nObjects cover %.0f%% of the cells.\n", 100 * setUp().covered);
      });
}
