// Drawing a 64 x 64 sprite frame of each compression kind into a screen-
// sized buffer, plain and mirrored, against copying the same rectangle.
#include "game/resources/palette.h"
#include "game/resources/sprite_frame.h"
#include "zanthe/additive_random.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

const char zanthe_versionbanner[] = "sprite benchmark\n";

namespace {

constexpr int kSide = 64;

// A blob of literals on a transparent ground with a shadow edge, so every
// kind has runs of codes and literals as real art does.
std::unique_ptr<CSpriteFrame> makeFrame(int kind) {
  AdditiveRandom random(7);
  std::vector<uint8_t> pixels(kSide * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      int dx = x - 32, dy = y - 32, d = dx * dx + dy * dy;
      pixels[y * kSide + x] = d < 600 ? uint8_t(10 + random.next() % 200) : d < 700 ? 4 : 0;
    }
  }
  auto frame = std::make_unique<CSpriteFrame>("bench", kSide, kSide, pixels.data(), 0, 0);
  frame->Compress(kind);
  return frame;
}

void drawKind(benchmark::State& state) {
  int kind = static_cast<int>(state.range(0));
  bool mirror = state.range(1) != 0;
  std::unique_ptr<CSpriteFrame> frame = makeFrame(kind);
  TPalette16 palette;
  std::vector<uint16_t> screen(800 * 600);
  for (auto _ : state) {
    frame->Draw(0, 0, kSide, kSide, screen.data(), 100, 100, 800, 600, 1600, palette, mirror, true);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  state.SetLabel(frame->GetKind() == kind ? "" : "stayed kind 0");
}
BENCHMARK(drawKind)->ArgsProduct({{0, 1, 2, 3}, {0, 1}});

void copyRectangle(benchmark::State& state) {
  std::vector<uint16_t> source(kSide * kSide, 0x1234), screen(800 * 600);
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) std::memcpy(&screen[(100 + y) * 800 + 100], &source[y * kSide], kSide * 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(copyRectangle);

}  // namespace
