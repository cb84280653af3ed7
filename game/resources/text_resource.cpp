// Parsing of text and spreadsheet entries, and their getters.
#include "game/resources/text_resource.h"

#include "game/resources/resource_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr char kQuote = '"';
constexpr char kTab = '\t';
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// The copy ends with a NUL of its own, so that no string cut from it can
// run past its end.
std::vector<char> copyWithTerminator(size_t size, const uint8_t* bytes) {
  std::vector<char> copy(size + 1, '\0');
  if (size) std::memcpy(copy.data(), bytes, size);
  return copy;
}

// Every run of two or more double quotes becomes one, in place.
void reduceQuotes(char* text) {
  char* out = text;
  for (const char* in = text; *in;) {
    *out++ = *in;
    if (*in == kQuote) {
      while (*in == kQuote) ++in;
    } else {
      ++in;
    }
  }
  *out = '\0';
}

// Walks the lines of a buffer: each call gives [begin, end) of the next
// line whose CR is present. The byte after a CR is skipped only when it is
// an LF, so bare CR line ends lose nothing.
class LineWalker {
 public:
  LineWalker(char* begin, char* end) : at_(begin), end_(end) {}
  bool next(char*& lineBegin, char*& lineEnd) {
    char* cr = std::find(at_, end_, kCarriageReturn);
    if (cr == end_) return false;
    lineBegin = at_;
    lineEnd = cr;
    at_ = cr + 1;
    if (at_ < end_ && *at_ == kLineFeed) ++at_;
    return true;
  }

 private:
  char* at_;
  char* end_;
};

// Calls line(begin, end) for every complete line of the buffer.
template <typename Line>
void forEachLine(std::vector<char>& bytes, size_t size, const Line& line) {
  LineWalker walker(bytes.data(), bytes.data() + size);
  char* begin;
  char* end;
  while (walker.next(begin, end)) line(begin, end);
}

// Cuts the text [begin, end) in place: a quoted text loses its opening
// quote and its last character (the closing quote, when there is one);
// then runs of quotes are reduced.
char* cutText(char* begin, char* end) {
  char* text = begin;
  if (begin < end && *begin == kQuote) {
    text = begin + 1;
    if (end > text) --end;
  }
  *end = '\0';
  reduceQuotes(text);
  return text;
}

}  // namespace

TTextResource::TTextResource() : resource(nullptr, kResourceText) {}

TTextResource::TTextResource(const char* name, size_t size, const uint8_t* bytes)
    : resource(name, kResourceText), bytes_(copyWithTerminator(size, bytes)) {
  forEachLine(bytes_, size, [this](char* begin, char* end) {
    while (end > begin && end[-1] == kTab) --end;
    lines_.push_back(cutText(begin, end));
  });
}

const char* TTextResource::GetLine(int index) const {
  if (index < 0 || index >= GetLineCount()) return "";
  return lines_[index];
}

char* TTextResource::GetMutableLine(int index) {
  if (index < 0 || index >= GetLineCount()) return nullptr;
  return lines_[index];
}

TSpreadsheetResource::TSpreadsheetResource() : resource(nullptr, kResourceText) {}

TSpreadsheetResource::TSpreadsheetResource(const char* name, size_t size, const uint8_t* bytes)
    : resource(name, kResourceText), bytes_(copyWithTerminator(size, bytes)) {
  forEachLine(bytes_, size, [this](char* begin, char* end) {
    Row row;
    for (char* cell = begin;;) {
      char* cellEnd = std::find(cell, end, kTab);
      bool last = cellEnd == end;
      row.push_back(cutText(cell, cellEnd));
      if (last) break;
      cell = cellEnd + 1;
    }
    rows_.push_back(std::move(row));
  });
}

const TSpreadsheetResource::Row* TSpreadsheetResource::GetRow(int index) const {
  if (index < 0 || index >= GetRowCount()) return nullptr;
  return &rows_[index];
}

int TSpreadsheetResource::GetCellCount(int row) const {
  const Row* cells = GetRow(row);
  return cells ? static_cast<int>(cells->size()) : 0;
}

const char* TSpreadsheetResource::GetCell(int row, int column) const {
  if (column < 0 || column >= GetCellCount(row)) return "";
  return rows_[row][column];
}

namespace {

// Blanks as the C library's number readers skip them.
const char* skipBlanks(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  return text;
}

}  // namespace

int64_t TSpreadsheetResource::GetCellInteger(int row, int column) const {
  const char* text = skipBlanks(GetCell(row, column));
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // Counted in the magnitude of the most negative value, so that both
  // limits are reached exactly.
  const uint64_t limit = uint64_t{1} << 63;
  uint64_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    const unsigned digit = static_cast<unsigned>(*text - '0');
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  if (negative) return magnitude == limit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  return magnitude >= limit ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(magnitude);
}

double TSpreadsheetResource::GetCellFraction(int row, int column) const {
  const char* text = skipBlanks(GetCell(row, column));
  if (*text == '+' && text[1] != '-') ++text;
  double value = 0;
  const char* end = text + std::strlen(text);
  // Independent of the locale, which could make a comma the decimal mark.
  if (std::from_chars(text, end, value).ec != std::errc()) return 0;
  return value;
}

namespace {

template <typename T>
resource* buildText(const char* cacheName, const std::vector<uint8_t>& bytes, void*) {
  return new T(cacheName, bytes.size(), bytes.data());
}

}  // namespace

namespace ResourceManager {

TTextResource* GetTextResource(const char* name) {
  return static_cast<TTextResource*>(GetTypedEntry(name, "GetResource", kResourceText, LodEntry::kTypeText,
                                                   IsKind<TTextResource>, buildText<TTextResource>));
}

TSpreadsheetResource* GetSpreadsheetResource(const char* name) {
  return static_cast<TSpreadsheetResource*>(GetTypedEntry(name, "GetResource", kResourceText, LodEntry::kTypeText,
                                                          IsKind<TSpreadsheetResource>,
                                                          buildText<TSpreadsheetResource>));
}

TSpreadsheetResource* GetSpreadsheetWithRows(const char* name, int rows) {
  TSpreadsheetResource* sheet = GetSpreadsheetResource(name);
  if (sheet && !TableHasLines(name, sheet->GetRowCount(), rows)) {
    Release(sheet);
    return nullptr;
  }
  return sheet;
}

}  // namespace ResourceManager

bool TableHasLines(const char* name, int have, int need) {
  if (have >= need) return true;
  std::fprintf(stderr, "Text table '%s' has %d lines; it needs %d.\n", name, have, need);
  return false;
}
