// Fuzz target: arbitrary bytes as a campaign file with its maps. A file
// read whole names a kind of the table, holds that kind's scenario headers
// and a map view for each within the bytes, and is written again to the
// bytes it was read from.
#include "game/state/campaign_file.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  ByteReader reader(bytes);
  campaignFile file;
  std::vector<std::span<const uint8_t>> maps;
  if (!file.read(reader, &maps)) return 0;
  const campaignKind* kind = CampaignKind(file.kind);
  check(kind != nullptr && kind->scenarioCount == file.scenarioCount);
  check(file.scenarios.size() == static_cast<size_t>(file.scenarioCount) && maps.size() == file.scenarios.size());
  std::vector<std::vector<uint8_t>> copies;
  for (size_t i = 0; i < maps.size(); ++i) {
    check(file.scenarios[i].mapSize >= 0 && maps[i].size() == static_cast<size_t>(file.scenarios[i].mapSize));
    check(file.scenarios[i].prerequisites.size() == static_cast<size_t>(file.PrerequisiteBytes()));
    copies.emplace_back(maps[i].begin(), maps[i].end());
  }
  ByteWriter writer;
  file.write(writer, copies);
  check(writer.ok());
  const std::vector<uint8_t>& again = writer.data();
  check(again.size() == reader.position());
  check(std::equal(again.begin(), again.end(), bytes.begin()));
  return 0;
}
