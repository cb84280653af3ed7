// The main of a benchmark that draws: SDL's dummy display opened for the
// screen's pixel format around the runs and their goals.
#pragma once

#include "bench/bench_goals.h"
#include "game/resources/bitmap16.h"
#include "game/resources/resource_manager.h"
#include "game/shell/display.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// The yardstick of the drawing benchmarks: one plain opaque 800 x 600
// 16-bit picture blitted whole, each iteration.
inline void BlitFullScreenOpaque(benchmark::State& state) {
  constexpr int kWidth = 800, kHeight = 600;
  Bitmap16Bit picture(kWidth, kHeight), screen(kWidth, kHeight);
  picture.FillRect(0, 0, kWidth, kHeight, 0x1234);
  for (auto _ : state) {
    picture.DrawToBitmap(0, 0, kWidth, kHeight, screen, 0, 0, false);
    benchmark::ClobberMemory();
  }
}

// Every benchmark run with SDL's dummy display open, then the notes and
// the goals (bench/bench_goals.h).
inline int RunOnDummyDisplay(int argc, char** argv, const char* program, const std::vector<benchGoal>& goals,
                             const std::function<void(const benchResults&)>& notes = {}) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
    return 1;
  }
  ScreenLayerHooks hooks;
  hooks.pixelFormat = ResourceManager::SetPixelFormat;
  SetScreenLayerHooks(hooks);
  OpenDisplayOnce();
  const int status = RunBenchmarksWithGoals(argc, argv, goals, notes);
  CloseDisplayOnce();
  SDL_Quit();
  return status;
}
