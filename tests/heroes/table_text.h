// Small spreadsheet tables for the loaders' tests: rows of tab-separated
// cells, each row ended by CR LF, and a fixture over the test's own archive
// that puts the rules tables back afterwards.
#pragma once

#include "tests/heroes/heroes_fixture.h"
#include "tests/resources/resources_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace heroes_testing {

// A table of count rows: the given ones, the others "row N".
inline std::string tableText(int count, const std::map<int, std::string>& rows = {}) {
  std::string text;
  for (int row = 0; row < count; ++row) {
    auto given = rows.find(row);
    text += (given != rows.end() ? given->second : "row " + std::to_string(row)) + "\r\n";
  }
  return text;
}

// The cells joined by tabs.
inline std::string cells(const std::vector<std::string>& values) {
  std::string row;
  for (size_t i = 0; i < values.size(); ++i) row += (i ? "\t" : "") + values[i];
  return row;
}

// A row of count cells, the given ones (by column) set and the rest empty.
inline std::string rowOf(int count, const std::map<int, std::string>& given) {
  std::vector<std::string> values(static_cast<size_t>(count));
  for (const auto& [column, text] : given) values[static_cast<size_t>(column)] = text;
  return cells(values);
}

class TableLoaderTest : public resources_testing::ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    restoreBuiltInTables();
  }
  void TearDown() override {
    restoreBuiltInTables();
    ArchiveTest::TearDown();
  }
};

}  // namespace heroes_testing
