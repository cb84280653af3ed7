#include "tests/startup/kit_archive.h"

#include "game/resources/lod_file.h"
#include "game/resources/lod_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace testing_support {

void writeKitArchiveChangingTable(const std::string& path, const std::string& table, const std::string& text) {
  lodFile source;
  ASSERT_EQ(source.LodOpen((datakitDir() + "/valdremoor/data/qzbitmap.lod").c_str()), 0);
  LodWriter rewritten;
  for (size_t i = 0; i < source.GetEntryCount(); ++i) {
    LodEntry entry = source.GetEntryAt(i);
    std::vector<uint8_t> bytes(entry.size);
    ASSERT_TRUE(source.LodSelectEntry(entry.name));
    ASSERT_EQ(source.LodRead(bytes.data(), bytes.size()), 0);
    if (table == entry.name) {
      if (text.empty()) continue;
      bytes.assign(text.begin(), text.end());
    }
    ASSERT_TRUE(rewritten.Add(entry.name, entry.type, bytes, true));
  }
  ASSERT_TRUE(rewritten.WriteFile(path));
}

std::string rowsOf(int count) {
  std::string text;
  for (int row = 0; row < count; ++row) text += "Row " + std::to_string(row) + "\r\n";
  return text;
}

}  // namespace testing_support
