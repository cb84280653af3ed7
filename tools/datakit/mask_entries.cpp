// The ".msk" entries of the sprite archive, which give each map object
// template its footprint size and two 48-bit masks.
#include "tools/datakit/mask_entries.h"

#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"

namespace datakit {

std::vector<uint8_t> makeMaskEntry(int width, int height, uint64_t maskA, uint64_t maskB) {
  std::vector<uint8_t> bytes;
  bytes.push_back(static_cast<uint8_t>(width));
  bytes.push_back(static_cast<uint8_t>(height));
  // Bit i of a mask goes into byte i / 8 at bit i mod 8.
  for (uint64_t mask : {maskA, maskB}) {
    for (int i = 0; i < 6; ++i) bytes.push_back(static_cast<uint8_t>(mask >> (8 * i)));
  }
  return bytes;
}

std::vector<uint8_t> makeDefaultMaskEntry() {
  // One cell, the anchor (bit 47) set in both masks.
  return makeMaskEntry(1, 1, uint64_t{1} << 47, uint64_t{1} << 47);
}

}  // namespace datakit

namespace datakit {
namespace {
void addMaskEntries(Kit&) { addEntry(spriteArchive(), "default.msk", makeDefaultMaskEntry()); }
DATAKIT_STEP(500, addMaskEntries);
}  // namespace
}  // namespace datakit
