// The two LOD archives of the kit, filled by the generator steps that make
// pictures, palettes and sprites, and written whole by the last step.
#pragma once

#include "game/resources/lod_writer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace datakit {

// Steps that add entries run before order kWriteArchivesOrder.
inline constexpr int kWriteArchivesOrder = 900;

LodWriter& bitmapArchive();
LodWriter& spriteArchive();

// Adds an entry; a bad or repeated name stops the generator.
void addEntry(LodWriter& archive, const std::string& name, std::span<const uint8_t> bytes, bool compress = true,
              uint32_t archiveType = 1);
// Adds a text table to the bitmap archive: the lines, each ended by CR LF.
void addTextTable(const std::string& name, const std::vector<std::string>& lines);
// One row of a spreadsheet table: the cells joined by tabs.
std::string tabRow(const std::vector<std::string>& cells);

}  // namespace datakit
