// Parsing "KVL.txt" into its four tables.
#include "cards/framework/grv_text_resources.h"

#include "zanthe/file_io.h"

#include <gtk/gtk.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Reads the text resource file into one table per kind, each keyed by id, and answers lookups from
// them. InitializeDB empties the tables, loads the whole file and hands it to Parse, which walks
// it line by line and stores copies of the texts; a file that cannot be read ends the program. The
// lookups return pointers into the stored strings, which hold only until the tables are cleared or
// the same entry is parsed again.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view trimRight(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trim(std::string_view text) { return trimRight(trimLeft(text)); }

// Hands out the lines of the file one by one, without their line ends.
class LineReader {
 public:
  explicit LineReader(std::string_view contents) : rest_(contents) {}
  // A last line without a line end is still handed out, and empty lines come through as empty
  // views. The views point into the contents, which must outlive them.
  bool next(std::string_view& line) {
    if (rest_.empty()) return false;
    size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return true;
  }

 private:
  std::string_view rest_;
};

// The kind word of an entry, searched anywhere on the line in this order.
struct KindWord {
  std::string_view word;
  GRVTextKind kind;
};
constexpr KindWord kKindWords[] = {
    {"PIXMAP", GRVTextKind::Pixmap}, {"SOUND", GRVTextKind::Sound}, {"MENU", GRVTextKind::Menu}};

// The backslash may be the last character or the one before it, trailing blanks aside, so a line
// ending in a backslash and a quote continues too.
bool endsInContinuation(std::string_view gathered) {
  std::string_view t = trimRight(gathered);
  return (!t.empty() && t.back() == '\\') || (t.size() >= 2 && t[t.size() - 2] == '\\');
}

// Only a backslash followed by n is turned into a line end; other backslashes stay as they are.
std::string replaceNewlineEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

GRVTextResources gDatabase;

}  // namespace

// For 101 SOUND "deal.wav" the id is 101, the kind word and the character after it are cut off,
// and the text between the quotes is stored as sound 101. An entry without an opening quote is
// skipped, and a later entry with the same kind and id replaces the earlier one.
void GRVTextResources::Parse(std::string_view contents) {
  LineReader lines(contents);
  std::string_view line;
  while (lines.next(line)) {
    std::string_view rest = trimLeft(line);
    if (rest.empty() || rest.starts_with("//")) continue;
    // The id: decimal, optionally signed. A line that starts with anything
    // else is not an entry and is passed over.
    int64_t id = 0;
    const char* begin = rest.data();
    // from_chars accepts a minus sign but no plus sign, so the plus is stepped over.
    if (!rest.empty() && rest.front() == '+') ++begin;
    auto [end, error] = std::from_chars(begin, rest.data() + rest.size(), id);
    if (error != std::errc() || id < INT32_MIN || id > INT32_MAX) continue;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    if (!rest.empty()) rest.remove_prefix(1);  // the one separator
    rest = trim(rest.substr(0, kMaxText));
    if (rest.starts_with("//")) continue;

    GRVTextKind kind = GRVTextKind::String;
    for (const KindWord& k : kKindWords) {
      size_t at = rest.find(k.word);
      if (at == std::string_view::npos) continue;
      kind = k.kind;
      // The kind word may end the line, and then the extra character does not exist; removing more
      // than the view holds is undefined.
      rest.remove_prefix(std::min(rest.size(), at + k.word.size() + 1));
      break;
    }
    size_t quote = rest.find('"');
    if (quote == std::string_view::npos) continue;
    std::string text(rest.substr(quote + 1));

    std::string_view next;
    // The order of the tests matters: next consumes a line, so it may run only once the text is
    // known to continue. Otherwise the following entry would be swallowed.
    while (text.size() < kMaxText && endsInContinuation(text) && lines.next(next)) {
      text.assign(trimRight(text));
      // The text cannot be empty here, since endsInContinuation found a backslash in it. The
      // blanks before that backslash are kept, and so are those that begin the next line.
      text.pop_back();
      text += trimRight(next);
      if (text.size() > kMaxText) text.resize(kMaxText);
    }
    size_t close = text.find('"');
    // Cut only after joining, because the closing quote may stand on a continuation line. Without
    // one, the whole text counts.
    if (close != std::string::npos) text.resize(close);
    text = replaceNewlineEscapes(text);
    // Names of files and menus lose outer blanks; plain strings keep them.
    if (kind != GRVTextKind::String) text = std::string(trim(text));
    tables_[static_cast<int>(kind)][static_cast<int32_t>(id)] = std::move(text);
  }
}

void GRVTextResources::Clear() {
  for (auto& table : tables_) table.clear();
}

const char* GRVTextResources::Find(GRVTextKind kind, int32_t id) const {
  const auto& table = tables_[static_cast<int>(kind)];
  auto found = table.find(id);
  return found == table.end() ? nullptr : found->second.c_str();
}

size_t GRVTextResources::Size(GRVTextKind kind) const { return tables_[static_cast<int>(kind)].size(); }

GRVTextResources& GRVTextDatabase() { return gDatabase; }

void InitializeDB(const std::string& path) {
  gDatabase.Clear();
  std::vector<uint8_t> bytes;
  // The file is a few hundred lines; the cap only stops a wrong path from
  // reading something huge.
  if (!readWholeFile(path, bytes, 64 * 1024 * 1024)) {
    AbortStartUp("Could not open string resource file : " + path + "\n");
  }
  gDatabase.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void AbortStartUp(const std::string& report) {
  std::printf("%s", report.c_str());
  std::printf("Aborting program.\n");
  // The dialog below waits for the player, so the report is flushed first and does not sit in the
  // buffer meanwhile.
  std::fflush(stdout);
  // With the display open the player reads the reasons too: the texts of
  // "KVL.txt" may be the damaged part, so the dialog's own words are fixed.
  if (gdk_display_get_default()) {
    // The report goes in as an argument to "%s", so a percent sign in a path is not read as a
    // format.
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                               (report + "KVL cannot start.").c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), kStartUpProblemTitle);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
  }
  std::exit(1);
}

void CloseDB() { gDatabase.Clear(); }

namespace {
// The text pointer is written even on failure, when it becomes null. Ids are 16 bits wide here, so
// entries beyond -32768 to 32767 are stored but not reachable this way.
bool lookUp(GRVTextKind kind, int16_t id, const char** text) {
  *text = gDatabase.Find(kind, id);
  return *text != nullptr;
}
}  // namespace

bool GetStringResource(int16_t id, const char** text) { return lookUp(GRVTextKind::String, id, text); }
bool GetPixmapResource(int16_t id, const char** text) { return lookUp(GRVTextKind::Pixmap, id, text); }
bool GetMenuString(int16_t id, const char** text) { return lookUp(GRVTextKind::Menu, id, text); }
bool GetSoundResource(int16_t id, const char** text) { return lookUp(GRVTextKind::Sound, id, text); }
