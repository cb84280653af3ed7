// Text and spreadsheet entries: line ends, quotes, TABs, cells, and the
// getters' refusal of entries that are not text.
#include "game/resources/text_resource.h"

#include "tests/resources/resources_fixture.h"

#include <gtest/gtest.h>

using namespace resources_testing;

namespace {

// The size is passed beside the pointer, so the end of the text is given by its length and not by
// a terminator.
TTextResource text(const std::string& bytes) {
  return TTextResource("t.txt", bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
}
TSpreadsheetResource sheet(const std::string& bytes) {
  return TSpreadsheetResource("s.txt", bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
}

// A line counts once its CR is reached, so text after the last CR is dropped. Quotes around a line
// and TABs at its end are removed. A run of quotes inside a line becomes one quote, whether it has
// two or four.
TEST(TextResource, LinesAreCutAsWritten) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one\r\ntwo\r\nthree", {"one", "two"}},  // the last line has no CR
      {"\"Hello\"\t\t\r\n", {"Hello"}},
      {"a\"\"b\r\na\"\"\"\"b\r\n", {"a\"b", "a\"b"}},
      {"plain\t\t\r\n", {"plain"}},
      {"\"\r\n", {""}},                       // a lone quote has nothing to close
      {"bare\rcr\r\n", {"bare", "cr"}},       // a bare CR loses no character
      {"\"quoted \"\"x\"\" in\"\r\n", {"quoted \"x\" in"}},
      {"\r\n\r\n", {"", ""}},
  };
  for (const Case& c : cases) {
    TTextResource t = text(c.bytes);
    ASSERT_EQ(t.GetLineCount(), int(c.lines.size())) << c.bytes;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(t.GetLine(int(i)), c.lines[i]) << c.bytes;
    // An index outside the text gives an empty string rather than null, on both sides.
    EXPECT_STREQ(t.GetLine(int(c.lines.size())), "") << "past the end reads empty";
    EXPECT_STREQ(t.GetLine(-1), "");
  }
}

// Each TAB starts a new cell, so two in a row leave an empty cell between them and one at the end
// leaves an empty last cell, where a plain text line would drop it. An empty line is still a row,
// with one empty cell.
TEST(TextResource, SpreadsheetCells) {
  struct Case {
    std::string bytes;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"", {}},
      {"x\t\ty\r\n", {{"x", "", "y"}}},
      {"\"x y\"\tz\r\n", {{"x y", "z"}}},
      {"a\tb\t\r\nc\r\nlast", {{"a", "b", ""}, {"c"}}},
      {"q\"\"\"r\t\"\"\r\n", {{"q\"r", ""}}},
      {"\r\n", {{""}}},
  };
  for (const Case& c : cases) {
    TSpreadsheetResource s = sheet(c.bytes);
    ASSERT_EQ(s.GetRowCount(), int(c.rows.size())) << c.bytes;
    for (size_t r = 0; r < c.rows.size(); ++r) {
      ASSERT_EQ(s.GetCellCount(int(r)), int(c.rows[r].size())) << c.bytes;
      for (size_t k = 0; k < c.rows[r].size(); ++k) EXPECT_EQ(s.GetCell(int(r), int(k)), c.rows[r][k]) << c.bytes;
    }
    EXPECT_STREQ(s.GetCell(int(c.rows.size()), 0), "");
    // GetRow answers a bad index with null, unlike GetCell, so a caller of GetRow has to check.
    EXPECT_EQ(s.GetRow(-1), nullptr);
  }
}

TEST(TextResource, UnnamedObjectsAreEmpty) {
  TTextResource t;
  TSpreadsheetResource s;
  EXPECT_EQ(t.GetLineCount(), 0);
  EXPECT_EQ(s.GetRowCount(), 0);
  // An object built without a name reports -1, which tells it apart from a cached one, whose count
  // starts at 1.
  EXPECT_EQ(t.GetRefCount(), -1);
}

class TextGetterTest : public ArchiveTest {};

TEST_F(TextGetterTest, TextEntriesAreCachedAndOtherTypesRefused) {
  addText("words.txt", "alpha\r\nbeta\r\n");
  // The bytes are good text and only the entry type is wrong, so the refusal below must come from
  // the type.
  ASSERT_TRUE(bitmaps.Add("data.bin", LodEntry::kTypeData, bytesOf("alpha\r\n"), false));
  open();
  TTextResource* first = ResourceManager::GetTextResource("words.txt");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetLineCount(), 2);
  // Another spelling of the name gives the same object with one more reference, hence the two
  // releases at the end.
  EXPECT_EQ(ResourceManager::GetTextResource("WORDS.TXT"), first);
  EXPECT_EQ(first->GetRefCount(), 2);

  testing::internal::CaptureStderr();
  EXPECT_EQ(ResourceManager::GetTextResource("data.bin"), nullptr);
  EXPECT_EQ(ResourceManager::GetSpreadsheetResource("missing.txt"), nullptr);
  std::string err = testing::internal::GetCapturedStderr();
  // An entry of the wrong type is reported in the same words as one that does not exist.
  EXPECT_NE(err.find("ResourceManager::GetResource could not find the 'text' resource 'data.bin' in the file "
                     "'data/qzbitmap.lod'."),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("'missing.txt'"), std::string::npos) << err;
  ResourceManager::Release(first);
  ResourceManager::Release(first);
  EXPECT_EQ(ResourceManager::CacheCount(), 0u);
}

}  // namespace
