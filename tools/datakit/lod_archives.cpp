// Writes "qzbitmap.lod" and "qzsprite.lod" once every step has added its entries.
#include "tools/datakit/lod_archives.h"

#include "game/resources/lod_file.h"
#include "tools/datakit/datakit.h"

#include <stdexcept>

namespace datakit {

// Collects the entries of both archives in memory while the generator steps run, then writes the
// two files in one late step. Each archive is a static object built on first use and shared by all
// callers, so an entry added after the writing step never reaches the disk.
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

void addTextTable(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  // The last line gets its CR LF too; an empty list gives an empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  addEntry(bitmapArchive(), name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
           true, LodEntry::kTypeText);
}

std::string tabRow(const std::vector<std::string>& cells) {
  std::string line;
  // The tab goes before each cell but the first, so empty cells keep their column: "a", "" and "b"
  // give a, two tabs, b.
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line;
}

namespace {
void writeArchives(Kit& kit) {
  kit.write("valdremoor/data/qzbitmap.lod", bitmapArchive().Build());
  kit.write("valdremoor/data/qzsprite.lod", spriteArchive().Build());
}
DATAKIT_STEP(kWriteArchivesOrder, writeArchives);
}  // namespace

}  // namespace datakit
