// Runs every registered generator step into the kit folder.
#include "tools/datakit/datakit.h"
#include "tools/datakit/kit_sheet.h"
#include "zanthe/zanthe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

// The generator links the game's writers, which sit beside code that can
// print the porting library's banner.
const char zanthe_versionbanner[] = "datakit\n";

namespace datakit {
namespace {
// The order decides when a step runs; the name settles ties between steps of equal order.
struct Step {
  const char* name;
  int order;
  StepFunction run;
};

// The list is built on the first call, so steps can be registered while the globals of other files
// are still being initialised, in whatever order that happens.
std::vector<Step>& steps() {
  static std::vector<Step> all;
  return all;
}
}  // namespace

bool registerStep(const char* name, int order, StepFunction run) {
  steps().push_back({name, order, run});
  // A constant result lets a registration serve as the initialiser of a variable.
  return true;
}

void Kit::write(const std::filesystem::path& relative, std::span<const uint8_t> bytes) const {
  std::filesystem::path path = root / relative;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One test covers a failed open as well: a stream that did not open refuses the write and stays
  // failed.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void Kit::writeText(const std::filesystem::path& relative, const std::string& text) const {
  write(relative, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace datakit

int main(int argc, char** argv) {
  datakit::Kit kit;
  kit.root = "kit";
  const char* sheet = nullptr;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    // An option at the very end, with no value after it, fails the i + 1 test in each branch and
    // ends in the usage message.
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      kit.root = argv[++i];
    } else if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
      sheet = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--out FOLDER] [--sheet PREFIX [--only NAME,...]]\n", argv[0]);
      return 2;
    }
  }
  // With --sheet the kit already written in the folder is only reviewed.
  if (sheet) return datakit::WriteKitSheet(kit.root, sheet, only);
  auto& all = datakit::steps();
  // Registration order across files is not fixed by the language. Sorting by order and then by
  // name makes the run sequence repeatable.
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.order != b.order ? a.order < b.order : std::strcmp(a.name, b.name) < 0;
  });
  try {
    // The first exception ends the run with exit code 1; files written by earlier steps stay in
    // the folder.
    for (const auto& step : all) step.run(kit);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "datakit: %s\n", e.what());
    return 1;
  }
  return 0;
}
