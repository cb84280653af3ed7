// The drawn log, kept for the run and written at its end.
#include "tools/datakit/drawn_log.h"

#include "tools/datakit/datakit.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

namespace datakit {

namespace {
// Remembers what was drawn for which archive entry. A DrawnEntry sets the current archive and
// entry, the note functions file marks under them, and a late step writes the marks out as
// tab-separated lines. The list keeps the order of first drawing while the set drops repeats, so
// an icon noted again for the same entry is logged once.
struct DrawLog {
  std::string archive;
  std::string entry;
  std::vector<DrawnMark> marks;
  std::set<std::tuple<std::string, std::string, std::string, std::string>> seen;
};

DrawLog& drawLog() {
  static DrawLog log;
  return log;
}

void note(const std::string& kind, const std::string& text) {
  DrawLog& log = drawLog();
  // With no entry open there is nothing to file the mark under, so it is dropped.
  if (log.entry.empty()) return;
  if (log.seen.insert({log.archive, log.entry, kind, text}).second) {
    log.marks.push_back({log.archive, log.entry, kind, text});
  }
}

void writeDrawnLog(Kit& kit) {
  std::ostringstream out;
  for (const DrawnMark& mark : drawLog().marks) {
    std::string text = mark.text;
    // A line break inside a caption would split its mark over two lines.
    std::replace(text.begin(), text.end(), '\n', ' ');
    out << mark.archive << '\t' << mark.entry << '\t' << mark.kind << '\t' << text << '\n';
  }
  kit.writeText(kDrawnLogFile, out.str());
}
DATAKIT_STEP(990, writeDrawnLog);
}  // namespace

DrawnEntry::DrawnEntry(const std::string& archive, const std::string& entry)
    : previousArchive_(drawLog().archive), previousEntry_(drawLog().entry) {
  drawLog().archive = archive;
  drawLog().entry = entry;
}

DrawnEntry::~DrawnEntry() {
  // Going back to the saved names lets entries nest, provided the inner one ends first.
  drawLog().archive = previousArchive_;
  drawLog().entry = previousEntry_;
}

void noteIcon(const std::string& what) { note("icon", what); }

void noteCaption(const std::string& text) { note("caption", text); }

void noteFigure(const std::string& what) { note("figure", what); }

const std::vector<DrawnMark>& drawnMarks() { return drawLog().marks; }

}  // namespace datakit
