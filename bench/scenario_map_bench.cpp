// Reading the kit's largest scenario (144 x 144 on two levels) from its
// decompressed bytes and placing its objects, against decompressing the
// same file. The template sprites stay cached, as they are for a game that
// loads the map it has just shown in the scenario list. The map comes from
// the data kit beside the build (or VALDREMOOR_DATA).
#include "game/resources/resource_manager.h"
#include "game/state/def_template_sprite.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "zanthe/compression.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "scenario map benchmark\n";

namespace {

constexpr const char* kMapName = "huge.qzm";

struct Installation {
  std::string mapPath;
  std::vector<uint8_t> bytes;
  std::unique_ptr<game> owner;
  // One reference to every template sprite, held for the whole run.
  std::vector<std::unique_ptr<templateSprite>> sprites;
  bool ready = false;
};

Installation& installation() {
  static Installation kit = [] {
    Installation made;
    // The program makes its preferences folders under HOME: a benchmark, like
    // a test, keeps them out of the real home folder.
    static const std::string home = [] {
      char pattern[] = "/tmp/scenario_bench.XXXXXX";
      const char* folder = mkdtemp(pattern);
      if (!folder) return std::string("/tmp");
      std::atexit([] { std::filesystem::remove_all(home); });
      return std::string(folder);
    }();
    setenv("HOME", home.c_str(), 1);
    if (!std::getenv("VALDREMOOR_DATA")) {
      const auto kit = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "kit" / "valdremoor";
      setenv("VALDREMOOR_DATA", kit.c_str(), 1);
    }
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("valdremoor");
    ResourceManager::SetResourcePath("data/");
    if (!ResourceManager::OpenArchives(true, false)) return made;
    made.mapPath = zanthe_getdatafile(std::string("maps/") + kMapName);
    if (!gzipReadFile(made.mapPath, made.bytes, kMaxScenarioBytes)) return made;
    made.owner = std::make_unique<game>();
    gGame = made.owner.get();
    scenarioReadContext context;
    if (gGame->ReadScenarioMap(made.bytes, context) != 0) return made;
    for (const objectTemplate& shape : gGame->map.templates) {
      made.sprites.push_back(defTemplateSprite::Load(shape.spriteName.c_str()));
    }
    made.ready = true;
    return made;
  }();
  return kit;
}

void BM_ReadAndPlaceScenario(benchmark::State& state) {
  Installation& kit = installation();
  if (!kit.ready) {
    state.SkipWithError("the data kit's huge.qzm could not be read");
    return;
  }
  gGame = kit.owner.get();
  for (auto _ : state) {
    scenarioReadContext context;
    const int result = gGame->ReadScenarioMap(kit.bytes, context);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kit.bytes.size()));
  state.counters["objects"] = static_cast<double>(gGame->map.objects.size());
}
BENCHMARK(BM_ReadAndPlaceScenario)->Unit(benchmark::kMillisecond);

void BM_DecompressScenario(benchmark::State& state) {
  Installation& kit = installation();
  if (!kit.ready) {
    state.SkipWithError("the data kit's huge.qzm could not be read");
    return;
  }
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    benchmark::DoNotOptimize(gzipReadFile(kit.mapPath, bytes, kMaxScenarioBytes));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kit.bytes.size()));
}
BENCHMARK(BM_DecompressScenario)->Unit(benchmark::kMillisecond);

}  // namespace
