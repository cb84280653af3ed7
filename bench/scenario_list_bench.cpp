// The selection window's scan of a folder of 1,000 scenario maps (new-game
// mode: listing, each header read, the set-up block it gives, sorting and
// selecting the first row) against reading the same 1,000 headers with the
// header reader alone in the same run. The maps are copies of the data
// kit's scenarios under names of their own, made once in a temporary
// installation whose archives are the kit's: every size, so that the
// larger maps' decompression weighs as it does in a real maps folder, and
// a second folder of small maps only, where the scan's own work shows most.
#include "bench/bench_goals.h"
#include "bench/kit_installation.h"
#include "game/menus/selection_window.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "scenario list benchmark\n";

namespace fs = std::filesystem;

namespace {

constexpr int kMapCount = 1000;

enum MapMix { kEverySize = 0, kSmallOnly = 1 };

// A temporary installation: the kit's archives linked in, "maps/" holding
// the copies. Removed at exit.
struct MapFolder {
  std::string root;
  std::vector<std::string> names;
  bool ready = false;
};

// The kit beside the build unless VALDREMOOR_DATA names another.
fs::path kitFolder() {
  if (const char* data = std::getenv("VALDREMOOR_DATA")) return data;
  return fs::read_symlink("/proc/self/exe").parent_path() / ".." / "kit" / "valdremoor";
}

MapFolder makeFolder(MapMix mix) {
  MapFolder made;
  const fs::path kit = kitFolder();
  std::vector<fs::path> sources;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(kit / "maps", error)) {
    const std::string name = item.path().filename().string();
    if (item.path().extension() != ".qzm") continue;
    if (mix == kSmallOnly && name.rfind("small", 0) != 0) continue;
    sources.push_back(item.path());
  }
  if (error || sources.empty()) return made;
  std::sort(sources.begin(), sources.end());
  std::string pattern = std::string("/tmp/scenario_list_bench.XXXXXX");
  if (!mkdtemp(pattern.data())) return made;
  made.root = pattern;
  fs::create_directories(fs::path(made.root) / "maps", error);
  fs::create_directory_symlink(fs::absolute(kit / "data"), fs::path(made.root) / "data", error);
  if (error) return made;
  char name[32];
  for (int i = 0; i < kMapCount; ++i) {
    std::snprintf(name, sizeof name, "map%04d.qzm", i);
    fs::copy_file(sources[i % sources.size()], fs::path(made.root) / "maps" / name, error);
    if (error) return made;
    made.names.push_back(name);
  }
  made.ready = true;
  return made;
}

struct Installation {
  MapFolder folders[2];
  std::unique_ptr<game> owner;
  bool ready = false;
};

Installation& installation() {
  static Installation kit = [] {
    Installation made;
    for (MapMix mix : {kEverySize, kSmallOnly}) made.folders[mix] = makeFolder(mix);
    if (!made.folders[0].ready || !made.folders[1].ready) return made;
    setenv("VALDREMOOR_DATA", made.folders[0].root.c_str(), 1);
    if (!UseKitInstallation("scenario_list_bench_home", true) || !LoadGeneralText() || !LoadArrayText()) return made;
    made.owner = std::make_unique<game>();
    made.ready = true;
    return made;
  }();
  // Registered once the folders exist, so that it runs before they are destroyed.
  static const bool removedAtExit = std::atexit([] {
    for (const MapFolder& folder : installation().folders) {
      if (!folder.root.empty()) fs::remove_all(folder.root);
    }
  }) == 0;
  (void)removedAtExit;
  return kit;
}

// Points the installation at the folder of the mix; null when the kit
// could not be set up.
const MapFolder* useFolder(benchmark::State& state) {
  Installation& kit = installation();
  if (!kit.ready) {
    state.SkipWithError("the data kit's maps could not be copied");
    return nullptr;
  }
  const MapFolder& folder = kit.folders[state.range(0)];
  setenv("VALDREMOOR_DATA", folder.root.c_str(), 1);
  zanthe_initpaths("valdremoor");
  gGame = kit.owner.get();
  return &folder;
}

void BM_ScanFiles(benchmark::State& state) {
  const MapFolder* folder = useFolder(state);
  if (!folder) return;
  // The window scans once as it opens; each round scans again.
  TSingleSelectionWindow window(kSelectNewGame);
  for (auto _ : state) {
    window.ScanFiles();
    benchmark::DoNotOptimize(window.entryCount);
  }
  if (window.entryCount != kMapCount) state.SkipWithError("not every map was listed");
  state.counters["maps"] = window.entryCount;
}
BENCHMARK(BM_ScanFiles)->Arg(kEverySize)->Arg(kSmallOnly)->Unit(benchmark::kMillisecond);

void BM_ReadScenarioHeaders(benchmark::State& state) {
  const MapFolder* folder = useFolder(state);
  if (!folder) return;
  game& world = *gGame;
  int read = 0;
  for (auto _ : state) {
    read = 0;
    for (const std::string& name : folder->names) {
      mapHeader header;
      if (world.ReadScenarioHeader(header, name.c_str()) == 0) ++read;
      benchmark::DoNotOptimize(header.mapSize);
    }
  }
  if (read != kMapCount) state.SkipWithError("not every header was read");
  state.counters["maps"] = read;
}
BENCHMARK(BM_ReadScenarioHeaders)->Arg(kEverySize)->Arg(kSmallOnly)->Unit(benchmark::kMillisecond);

// The scan and the headers' read taken in turn (TimeInTurn), as the goals
// weigh them: the two runs above, one after the other, swing with the
// machine's load between them.
void BM_ScanBesideHeaders(benchmark::State& state) {
  const MapFolder* folder = useFolder(state);
  if (!folder) return;
  game& world = *gGame;
  TSingleSelectionWindow window(kSelectNewGame);
  int read = 0;
  TimeInTurn(
      state, "scan_per_headers", [&] { window.ScanFiles(); },
      [&] {
        read = 0;
        for (const std::string& name : folder->names) {
          mapHeader header;
          if (world.ReadScenarioHeader(header, name.c_str()) == 0) ++read;
          benchmark::DoNotOptimize(header.mapSize);
        }
      });
  if (window.entryCount != kMapCount || read != kMapCount) state.SkipWithError("not every map was listed and read");
}
BENCHMARK(BM_ScanBesideHeaders)->Arg(kEverySize)->Arg(kSmallOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(
      argc, argv,
      {CounterGoal("Scanning 1,000 maps of every size", "BM_ScanBesideHeaders/0", "scan_per_headers",
                   "x reading their headers", 1.3),
       CounterGoal("Scanning 1,000 small maps", "BM_ScanBesideHeaders/1", "scan_per_headers",
                   "x reading their headers", 1.3)});
}
