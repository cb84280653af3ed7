// The cost of a full-screen picture blit and of presenting a full 800 x 600
// frame, each also printed as a multiple of a plain memcpy of the same
// 960,000 bytes (the display on SDL's dummy driver).
#include "bench/dummy_display_main.h"
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/shell/display.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

const char zanthe_versionbanner[] = "display benchmark\n";

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 2;

std::vector<uint8_t> indices() {
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 % 251);
  return pixels;
}

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(kFrameBytes, 1), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_Memcpy);

void BM_Blit16Opaque(benchmark::State& state) {
  BlitFullScreenOpaque(state);
  setBytes(state);
}
BENCHMARK(BM_Blit16Opaque);

// The opaque blit and a memcpy of the same bytes taken in turn
// (TimeInTurn). When whole rows lie end to end the blit is the memcpy
// itself, so the two runs above differ by less than a busy machine's noise
// between one run and the next. The memcpy copies between the blit's own
// two pictures, so that both meet the same memory.
void BM_BlitBesideMemcpy(benchmark::State& state) {
  Bitmap16Bit picture(kWidth, kHeight), screen(kWidth, kHeight);
  picture.FillRect(0, 0, kWidth, kHeight, 0x1234);
  const uint16_t* from = picture.GetPixelAddress(0, 0);
  uint16_t* to = screen.GetPixelAddress(0, 0);
  TimeInTurn(
      state, "blit_per_memcpy", [&] { picture.DrawToBitmap(0, 0, kWidth, kHeight, screen, 0, 0, false); },
      [&] { std::memcpy(to, from, kFrameBytes); });
}
BENCHMARK(BM_BlitBesideMemcpy);

void BM_Blit16Transparent(benchmark::State& state) {
  Bitmap16Bit picture(kWidth, kHeight), screen(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) *picture.GetPixelAddress(x, y) = uint16_t((x + y) % 5 == 0 ? 1 : x);
  }
  for (auto _ : state) {
    picture.DrawToBitmap(0, 0, kWidth, kHeight, screen, 0, 0, true);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_Blit16Transparent);

void BM_Blit8ThroughPalette(benchmark::State& state) {
  std::vector<uint8_t> pixels = indices();
  uint16_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = uint16_t(i * 257);
  Bitmap816 picture("bench.pcx", kWidth, kHeight, pixels.data(), TPalette16(colours), 0);
  Bitmap16Bit screen(kWidth, kHeight);
  for (auto _ : state) {
    picture.DrawToBitmap16(0, 0, kWidth, kHeight, screen, 0, 0, state.range(0) != 0);
    benchmark::ClobberMemory();
  }
  setBytes(state);
}
BENCHMARK(BM_Blit8ThroughPalette)->Arg(0)->Arg(1);

// PresentRect alone: the back buffer copied to the screen surface.
void BM_PresentRect(benchmark::State& state) {
  for (auto _ : state) {
    PresentRect({0, 0, kWidth, kHeight});
    QueueScreenRects(nullptr, 0, false);
    benchmark::ClobberMemory();
    state.PauseTiming();
    FlushScreenRects();
    state.ResumeTiming();
  }
  setBytes(state);
}
BENCHMARK(BM_PresentRect);

// A whole frame to the window: the copy, the texture upload and the render.
void BM_PresentAndFlushFrame(benchmark::State& state) {
  for (auto _ : state) {
    PresentRect({0, 0, kWidth, kHeight});
    FlushScreenRects();
  }
  setBytes(state);
}
BENCHMARK(BM_PresentAndFlushFrame);

}  // namespace

int main(int argc, char** argv) {
  return RunOnDummyDisplay(
      argc, argv, "display_bench",
      {CounterGoal("An opaque 16-bit blit", "BM_BlitBesideMemcpy", "blit_per_memcpy", "x a memcpy of the frame", 1),
       TimeRatioGoal("Presenting and flushing a frame", "BM_PresentAndFlushFrame", "BM_Memcpy",
                     "a memcpy of the frame", 4)},
      [](const benchResults& results) {
        const double memcpyTime = results.Seconds("BM_Memcpy");
        if (std::isnan(memcpyTime)) return;
        std::printf("\nTime as a multiple of a memcpy of the same %zu bytes:\n", kFrameBytes);
        for (const char* name : {"BM_Blit16Opaque", "BM_Blit16Transparent", "BM_Blit8ThroughPalette/0",
                                 "BM_Blit8ThroughPalette/1", "BM_PresentRect", "BM_PresentAndFlushFrame"}) {
          const double time = results.Seconds(name);
          if (!std::isnan(time)) std::printf("  %-28s %6.2f x memcpy\n", name, time / memcpyTime);
        }
      });
}
