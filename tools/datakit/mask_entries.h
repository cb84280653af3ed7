// The bytes of ".msk" entries for the kit's sprite archive.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit {

// Width (1-8) and height (1-6) in cells, then the two 48-bit masks as six
// bytes each.
std::vector<uint8_t> makeMaskEntry(int width, int height, uint64_t maskA, uint64_t maskB);
// "default.msk": the entry used for templates whose own entry is missing.
std::vector<uint8_t> makeDefaultMaskEntry();

}  // namespace datakit
