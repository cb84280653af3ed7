// The main of a benchmark that draws: SDL's dummy display opened for the
// screen's pixel format, every benchmark run, and each run's real time per
// iteration handed to the caller by name, to print as multiples of another.
#pragma once

#include "game/resources/bitmap16.h"
#include "game/resources/resource_manager.h"
#include "game/shell/display.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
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

// Keeps each run's time so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nanoseconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

inline int RunOnDummyDisplay(int argc, char** argv, const char* program,
                             const std::function<void(std::map<std::string, double>&)>& report) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "%s: %s\n", program, SDL_GetError());
    return 1;
  }
  ScreenLayerHooks hooks;
  hooks.pixelFormat = ResourceManager::SetPixelFormat;
  SetScreenLayerHooks(hooks);
  OpenDisplayOnce();

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(reporter.nanoseconds);
  benchmark::Shutdown();
  CloseDisplayOnce();
  SDL_Quit();
  return 0;
}
