// The view world's picture on the data kit's dense scenario (144 x 144 on
// two levels, objects on about a quarter of the cells), every cell explored:
// the picture at 7 pixels a cell over the busiest part of the level against
// a plain opaque 800 x 600 16-bit blit measured in the same run. Goal: a
// picture within 150 blits. The pictures after the first of an opening
// (a radar drag's, a zoom's return) reuse what the first scaled; the first
// is measured on its own.
#include "bench/dummy_display_main.h"
#include "bench/kit_game.h"
#include "game/adventure/adv_manager.h"
#include "game/adventure/view_world.h"
#include "game/state/map_data.h"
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "view world benchmark\n";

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

// The game, the back buffer, the view and the scratch tile, made once for
// the run.
struct viewWorld {
  std::unique_ptr<game> world;
  std::unique_ptr<advManager> view;
  mapPoint busiest;
  int columns = 0;
  int rows = 0;
  bool ready = false;
};

viewWorld& setUp() {
  static viewWorld made = [] {
    viewWorld w;
    static HeldSprites held;
    if (!PrepareKitRun("view_world_bench", held, freshGame)) return w;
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
    gViewWorld.symbols = ResourceManager::GetSprite("VWsymbol.def");
    gViewWorld.scratch = new Bitmap16Bit(64, 64);
    SetViewWorldModes(0, 0);
    SetViewWorldZoom(kViewWorldZoom7);
    const mapData& map = w.world->map;
    for (int level = 0; level < map.LevelCount(); ++level) {
      for (int y = 0; y < map.size; ++y) {
        for (int x = 0; x < map.size; ++x) *GetShroudCell(x, y, level) |= 1;
      }
    }
    // The zoom's table and offsets as the window sets them.
    const int tile = gViewWorld.tileSize;
    for (int i = 0; i < tile; ++i) gViewWorld.pixelMap[i] = static_cast<int>(i * 32.0f / gViewWorld.scale);
    w.columns = std::min(608 / tile, map.size);
    w.rows = std::min(544 / tile, map.size);
    gViewWorld.originX = (608 - tile * w.columns) / 2;
    gViewWorld.originY = (544 - tile * w.rows) / 2;
    // The busiest part: the most object pieces among the cells drawn.
    size_t most = 0;
    for (int level = 0; level < map.LevelCount(); ++level) {
      for (int y = 0; y + w.rows <= map.size; y += 4) {
        for (int x = 0; x + w.columns <= map.size; x += 4) {
          size_t pieces = 0;
          for (int row = 0; row < w.rows; ++row) {
            for (int column = 0; column < w.columns; ++column) {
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

void BM_DrawViewWorldMap(benchmark::State& state) {
  viewWorld& w = setUp();
  if (!w.ready) {
    state.SkipWithError("the data kit's dense.qzm could not be set up");
    return;
  }
  for (auto _ : state) {
    DrawViewWorldMap(*w.view, w.busiest.x(), w.busiest.y(), w.busiest.level(), w.columns, w.rows);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawViewWorldMap);

// The first picture of an opening: nothing scaled yet.
void BM_DrawViewWorldMapFirst(benchmark::State& state) {
  viewWorld& w = setUp();
  if (!w.ready) {
    state.SkipWithError("the data kit's dense.qzm could not be set up");
    return;
  }
  for (auto _ : state) {
    ForgetViewWorldPictures();
    DrawViewWorldMap(*w.view, w.busiest.x(), w.busiest.y(), w.busiest.level(), w.columns, w.rows);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawViewWorldMapFirst);

}  // namespace

int main(int argc, char** argv) {
  return RunOnDummyDisplay(
      argc, argv, "view_world_bench",
      {TimeRatioGoal("A view world picture", "BM_DrawViewWorldMap", "BM_Blit16Opaque", "a full-screen opaque blit",
                     150)},
      [](const benchResults& results) {
        const double first = results.Seconds("BM_DrawViewWorldMapFirst") / results.Seconds("BM_Blit16Opaque");
        if (!std::isnan(first)) std::printf("\nThe first picture of an opening: %.2f x a full-screen opaque blit\n", first);
      });
}
