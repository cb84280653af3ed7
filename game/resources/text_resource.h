// Text and spreadsheet entries of the bitmap archive: a list of lines, or a
// list of rows of TAB-separated cells. Each object keeps one private copy
// of the entry's bytes and cuts it in place into NUL-terminated strings,
// so the strings it hands out live exactly as long as the object.
//
// Lines end with CR LF; a line (row) is only counted once its CR is seen.
// A text that begins with a double quote loses it and its last character;
// every run of double quotes in a line or cell reads as one.
#pragma once

#include "game/resources/resource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TTextResource : public resource {
 public:
  // Unnamed and empty.
  TTextResource();
  TTextResource(const char* name, size_t size, const uint8_t* bytes);

  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  // The line's text; an index outside the table gives the empty text.
  const char* GetLine(int index) const;
  // The same text, for the tables that change their strings in place.
  char* GetMutableLine(int index);

 private:
  std::vector<char> bytes_;
  std::vector<char*> lines_;
};

class TSpreadsheetResource : public resource {
 public:
  using Row = std::vector<char*>;

  TSpreadsheetResource();
  TSpreadsheetResource(const char* name, size_t size, const uint8_t* bytes);

  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  // Null for a row outside the table.
  const Row* GetRow(int index) const;
  // 0 for a row outside the table.
  int GetCellCount(int row) const;
  // The cell's text; a row or column outside the table gives the empty text.
  const char* GetCell(int row, int column) const;
  // The cell as the rules tables read their numbers: a base-10 integer
  // after any leading blanks, with an optional sign; a cell that does not
  // start with one gives 0, and one beyond 64 bits stops at the limit.
  // Callers keep the low bits of their field's width.
  int64_t GetCellInteger(int row, int column) const;
  // The cell as a decimal fraction, read the same way; 0 when it does not
  // start with one.
  double GetCellFraction(int row, int column) const;

 private:
  std::vector<char> bytes_;
  std::vector<Row> rows_;
};

namespace ResourceManager {
// Text entries (archive type 2) of the bitmap archive; null (after a
// report) when the name is missing or has another archive type. There is
// no default entry.
TTextResource* GetTextResource(const char* name);
TSpreadsheetResource* GetSpreadsheetResource(const char* name);
// For a loader that copies what it needs and releases the table: the
// spreadsheet entry when it holds at least the rows asked for; null when it
// is missing or shorter, after a report that names it and its shortfall.
TSpreadsheetResource* GetSpreadsheetWithRows(const char* name, int rows);
}  // namespace ResourceManager

// Reports on standard error that a table has fewer lines (rows) than it
// needs; false when it does, true when it has enough.
bool TableHasLines(const char* name, int have, int need);
