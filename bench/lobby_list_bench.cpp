// A lobby client taking the host's list of 1,000 scenario maps it holds
// itself, each as a file name with its time (message 1030), against the
// selection window's own scan of the same 1,000 files in the same run:
// the client reads each header from its disk as the scan does, so the two
// should cost about the same (the goal is at most 1.3 times the scan).
// The maps are copies of the kit's scenarios under names of their own, in
// a temporary installation whose archives are the kit's.
#include "bench/bench_goals.h"
#include "bench/kit_installation.h"
#include "game/menus/lobby_messages.h"
#include "game/menus/selection_window.h"
#include "game/net/net_globals.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "zanthe/zanthe.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

const char zanthe_versionbanner[] = "lobby list benchmark\n";

namespace fs = std::filesystem;

namespace {

constexpr int kMapCount = 1000;
constexpr int32_t kHostId = 0x10000;

struct Installation {
  std::string root;
  std::vector<std::string> names;
  std::vector<int32_t> times;
  std::unique_ptr<game> owner;
  bool ready = false;
};

fs::path kitFolder() {
  if (const char* data = std::getenv("VALDREMOOR_DATA")) return data;
  return fs::read_symlink("/proc/self/exe").parent_path() / ".." / "kit" / "valdremoor";
}

Installation& installation() {
  static Installation kit = [] {
    Installation made;
    const fs::path source = kitFolder();
    std::vector<fs::path> maps;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(source / "maps", error)) {
      if (item.path().extension() == ".qzm") maps.push_back(item.path());
    }
    if (error || maps.empty()) return made;
    std::sort(maps.begin(), maps.end());
    std::string pattern = "/tmp/lobby_list_bench.XXXXXX";
    if (!mkdtemp(pattern.data())) return made;
    made.root = pattern;
    fs::create_directories(fs::path(made.root) / "maps", error);
    fs::create_directory_symlink(fs::absolute(source / "data"), fs::path(made.root) / "data", error);
    if (error) return made;
    char name[32];
    for (int i = 0; i < kMapCount; ++i) {
      std::snprintf(name, sizeof name, "map%04d.qzm", i);
      const fs::path copy = fs::path(made.root) / "maps" / name;
      fs::copy_file(maps[static_cast<size_t>(i) % maps.size()], copy, error);
      struct stat status;
      if (error || stat(copy.c_str(), &status) != 0) return made;
      made.names.push_back(name);
      made.times.push_back(static_cast<int32_t>(status.st_mtime));
    }
    setenv("VALDREMOOR_DATA", made.root.c_str(), 1);
    if (!UseKitInstallation("lobby_list_bench_home", true) || !LoadGeneralText() || !LoadArrayText()) return made;
    made.owner = std::make_unique<game>();
    made.ready = true;
    std::atexit([] { fs::remove_all(installation().root); });
    return made;
  }();
  return kit;
}

game* useInstallation(benchmark::State& state) {
  Installation& kit = installation();
  if (!kit.ready) {
    state.SkipWithError("the data kit's maps could not be copied");
    return nullptr;
  }
  gGame = kit.owner.get();
  return gGame;
}

void BM_ScanFiles(benchmark::State& state) {
  if (!useInstallation(state)) return;
  TSingleSelectionWindow window(kSelectNewGame);
  for (auto _ : state) {
    window.ScanFiles();
    benchmark::DoNotOptimize(window.entryCount);
  }
  state.counters["maps"] = window.entryCount;
}
BENCHMARK(BM_ScanFiles)->Unit(benchmark::kMillisecond);

void BM_ClientTakesHeldMapNames(benchmark::State& state) {
  if (!useInstallation(state)) return;
  const Installation& kit = installation();
  TSingleSelectionWindow window(kSelectNewGame);
  std::vector<netMessage> names;
  for (int i = 0; i < kMapCount; ++i) {
    mapFileNameMessage named;
    named.index = i;
    named.fileName = kit.names[static_cast<size_t>(i)];
    named.modified = kit.times[static_cast<size_t>(i)];
    netMessagePtr message = MakeMapFileNameMessage(named);
    message->senderId = kHostId;
    names.push_back(*message);
  }
  // The window as a client of a lobby whose host announced the list.
  gNetGameActive = 1;
  window.lobbyHostId = kHostId;
  int present = 0;
  for (auto _ : state) {
    netMessagePtr init = MakeHeaderInfoInitMessage(headerInfoInitMessage{kMapCount, 0, kLobbyVersion});
    init->senderId = kHostId;
    bool cancel = false;
    window.OnNetMessage(std::move(init), &cancel);
    for (const netMessage& name : names) window.OnNetMessage(std::make_unique<netMessage>(name), &cancel);
    present = static_cast<int>(std::count(window.entryPresent.begin(), window.entryPresent.end(), 1));
    benchmark::DoNotOptimize(present);
  }
  gNetGameActive = 0;
  if (present != kMapCount) state.SkipWithError("not every map was taken from the disk");
  state.counters["maps"] = present;
}
BENCHMARK(BM_ClientTakesHeldMapNames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithGoals(argc, argv,
                                {TimeRatioGoal("A client taking 1,000 held map names", "BM_ClientTakesHeldMapNames",
                                               "BM_ScanFiles", "the folder scan", 1.3)});
}
