// Reading the kit's largest campaign (its headers and every map written
// out for the scenario loader) against writing the campaign's bytes to the
// maps folder once: the reader costs about as much as the file writes it
// must make. The campaign comes from the data kit beside the build (or
// VALDREMOOR_DATA).
#include "bench/kit_installation.h"
#include "game/resources/resource_manager.h"
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "zanthe/file_io.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "campaign file benchmark\n";

namespace {

// Evil2: the campaign whose file is the largest.
constexpr int kLargestCampaign = 5;

struct Installation {
  std::unique_ptr<campaignState> state;
  std::vector<uint8_t> bytes;
  bool ready = false;
};

Installation& installation() {
  static Installation kit = [] {
    Installation made;
    if (!UseKitInstallation("campaign_bench", true)) return made;
    made.state = std::make_unique<campaignState>();
    InitCampaignState(*made.state);
    made.state->campaignId = kLargestCampaign;
    if (!ResourceManager::ReadBitmapArchiveEntry(CampaignFileName(kLargestCampaign), made.bytes)) return made;
    std::filesystem::create_directories(zanthe_getpreffile("maps"));
    made.ready = true;
    return made;
  }();
  return kit;
}

void BM_ReadCampaignFileWithMaps(benchmark::State& state) {
  Installation& kit = installation();
  if (!kit.ready) {
    state.SkipWithError("the kit's campaign is missing");
    return;
  }
  for (auto _ : state) {
    const bool read = ReadCampaignFile(*kit.state, nullptr, false, true);
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kit.bytes.size()));
}
BENCHMARK(BM_ReadCampaignFileWithMaps)->Unit(benchmark::kMicrosecond);

void BM_WriteCampaignBytes(benchmark::State& state) {
  Installation& kit = installation();
  if (!kit.ready) {
    state.SkipWithError("the kit's campaign is missing");
    return;
  }
  const std::string path = zanthe_getpreffile("maps/campaign-copy.tmp");
  for (auto _ : state) {
    const bool written = writeFileAtomically(path, kit.bytes);
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kit.bytes.size()));
}
BENCHMARK(BM_WriteCampaignBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
