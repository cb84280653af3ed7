// Throughput of the shared byte reader and the random generator, which
// every format and every battle goes through.
#include "zanthe/additive_random.h"
#include "zanthe/byte_io.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_ReadU32Fields(benchmark::State& state) {
  std::vector<uint8_t> data(1 << 16, 0xA5);
  for (auto _ : state) {
    ByteReader reader(data);
    uint32_t sum = 0;
    while (reader.remaining() >= 4) sum += reader.u32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ReadU32Fields);

static void BM_AdditiveRandom(benchmark::State& state) {
  AdditiveRandom generator(12345);
  for (auto _ : state) benchmark::DoNotOptimize(generator.next());
}
BENCHMARK(BM_AdditiveRandom);
