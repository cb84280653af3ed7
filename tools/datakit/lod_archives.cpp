// Writes "qzbitmap.lod" and "qzsprite.lod" once every step has added its entries.
#include "tools/datakit/lod_archives.h"

#include "tools/datakit/datakit.h"

#include <stdexcept>

namespace datakit {

LodWriter& bitmapArchive() {
  static LodWriter archive;
  return archive;
}

LodWriter& spriteArchive() {
  static LodWriter archive;
  return archive;
}

void addEntry(LodWriter& archive, const std::string& name, std::span<const uint8_t> bytes, bool compress,
              uint32_t archiveType) {
  if (!archive.Add(name, archiveType, bytes, compress)) throw std::runtime_error("bad or repeated entry " + name);
}

namespace {
void writeArchives(Kit& kit) {
  kit.write("valdremoor/data/qzbitmap.lod", bitmapArchive().Build());
  kit.write("valdremoor/data/qzsprite.lod", spriteArchive().Build());
}
DATAKIT_STEP(kWriteArchivesOrder, writeArchives);
}  // namespace

}  // namespace datakit
