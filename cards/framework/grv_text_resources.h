// The text resource file "KVL.txt": every text, menu string, pixmap and
// sound file name of the card program, looked up by number.
//
// One entry a line: an id, one separator, an optional kind word (PIXMAP,
// SOUND or MENU) and the text in double quotes. A line whose text ends in
// a backslash continues on the next line; backslash-n is a newline; lines
// beginning with "//" (after the id or alone) are comments. A later line
// with the same id and kind replaces the earlier one.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

enum class GRVTextKind { String, Pixmap, Menu, Sound };

// The four tables of one parsed file.
class GRVTextResources {
 public:
  // The longest text an entry gathers, continuation lines included.
  static constexpr size_t kMaxText = 4097;

  // Adds every entry of the file's contents.
  void Parse(std::string_view contents);
  void Clear();
  // The stored text (valid until the next Parse or Clear), or null.
  const char* Find(GRVTextKind kind, int32_t id) const;
  size_t Size(GRVTextKind kind) const;

 private:
  std::map<int32_t, std::string> tables_[4];
};

// Reads the file once at start-up. A file that cannot be read ends the
// program with a message on standard output and exit status 1.
void InitializeDB(const std::string& path);
// Ends start-up for data the program cannot do without: the report (one
// or more lines, each ended) and "Aborting program." on standard output,
// the report in a dialog when the display is open, then exit status 1.
[[noreturn]] void AbortStartUp(const std::string& report);
// The title of the dialog that shows the report while the display is open.
inline constexpr const char* kStartUpProblemTitle = "KVL cannot start";
// Releases the tables at exit.
void CloseDB();

// Set text to the stored text (owned by the tables, valid until CloseDB)
// and answer true, or set it to null and answer false.
bool GetStringResource(int16_t id, const char** text);
bool GetPixmapResource(int16_t id, const char** text);
bool GetMenuString(int16_t id, const char** text);
bool GetSoundResource(int16_t id, const char** text);

// The tables InitializeDB filled, for code that holds a parsed file.
GRVTextResources& GRVTextDatabase();
