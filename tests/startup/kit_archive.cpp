#include "tests/startup/kit_archive.h"

#include "game/resources/lod_file.h"
#include "game/resources/lod_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

namespace {

struct KitEntry {
  LodEntry entry;
  std::vector<uint8_t> bytes;
};

// The kit's bitmap archive, read once for all the tests that change it.
const std::vector<KitEntry>& kitEntries() {
  static const std::vector<KitEntry> entries = [] {
    std::vector<KitEntry> read;
    lodFile source;
    if (source.LodOpen((datakitDir() + "/valdremoor/data/qzbitmap.lod").c_str()) != 0) return read;
    for (size_t i = 0; i < source.GetEntryCount(); ++i) {
      KitEntry e{source.GetEntryAt(i), {}};
      e.bytes.resize(e.entry.size);
      if (!source.LodSelectEntry(e.entry.name) || source.LodRead(e.bytes.data(), e.bytes.size()) != 0) {
        return std::vector<KitEntry>{};
      }
      read.push_back(std::move(e));
    }
    return read;
  }();
  return entries;
}

}  // namespace

void writeKitArchiveChangingTable(const std::string& path, const std::string& table, const std::string& text,
                                  bool onlyTexts) {
  const std::vector<KitEntry>& entries = kitEntries();
  ASSERT_FALSE(entries.empty()) << "the kit's bitmap archive could not be read";
  LodWriter rewritten;
  for (const KitEntry& e : entries) {
    if (onlyTexts && e.entry.type != LodEntry::kTypeText) continue;
    if (table == e.entry.name) {
      if (text.empty()) continue;
      const std::vector<uint8_t> changed(text.begin(), text.end());
      ASSERT_TRUE(rewritten.Add(e.entry.name, e.entry.type, changed, true));
    } else {
      // Stored as they are read: compressing the whole archive again for
      // every case would cost far more than the loaders under test.
      ASSERT_TRUE(rewritten.Add(e.entry.name, e.entry.type, e.bytes, false));
    }
  }
  // Written plainly, not through the atomic writer: its flush to the disk
  // of every case's whole archive, which no case needs, cost more on a
  // busy machine than the loaders under test.
  const std::vector<uint8_t> bytes = rewritten.Build();
  writeBytes(path, bytes);
  ASSERT_EQ(std::filesystem::file_size(path), bytes.size()) << path;
}

std::string rowsOf(int count) {
  std::string text;
  for (int row = 0; row < count; ++row) text += "Row " + std::to_string(row) + "\r\n";
  return text;
}

}  // namespace testing_support
