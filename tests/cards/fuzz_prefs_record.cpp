// Fuzz target: arbitrary bytes as a preferences record or a winnable-deal
// list are read, clamped and written back without a crash or stray access.
#include "cards/app/preferences.h"
#include "zanthe/zanthe.h"
#include "zanthe/byte_io.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

const char zanthe_versionbanner[] = "KVL version 1.0";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrefsData prefs;
  ByteReader in(data, size);
  if (prefs.read(in)) {
    ByteWriter out;
    prefs.write(out);
    if (out.size() != PrefsData::kBytes) std::abort();
    if (prefs.playerName.size() >= PrefsData::kNameBytes) std::abort();
  }
  WinnableList list;
  if (DecodeWinnableList(std::span<const uint8_t>(data, size), list)) {
    if (list.empty() || list[0] < 0 || list[0] > kMaxWinnableSeeds || list.size() != static_cast<size_t>(list[0]) + 1) {
      std::abort();
    }
    if (EncodeWinnableList(list).size() != list.size() * 4) std::abort();
  }
  return 0;
}
