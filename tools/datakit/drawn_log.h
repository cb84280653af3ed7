// The log of every caption and icon the kit's art draws, by archive entry,
// written beside the kit for its checks: no picture may show a file name,
// and every button shows what it does.
#pragma once

#include <string>
#include <vector>

namespace datakit {

// While one lives, the captions and icons drawn belong to that archive entry.
class DrawnEntry {
 public:
  DrawnEntry(const std::string& archive, const std::string& entry);
  ~DrawnEntry();
  DrawnEntry(const DrawnEntry&) = delete;
  DrawnEntry& operator=(const DrawnEntry&) = delete;

 private:
  std::string previousArchive_;
  std::string previousEntry_;
};

// Records that an icon (named by what it shows) was drawn for the entry.
void noteIcon(const std::string& what);
// Records that a caption was drawn for the entry.
void noteCaption(const std::string& text);
// Records which figure a map object's picture shows ("109 WaterWheel").
void noteFigure(const std::string& what);

// What the log holds for one entry: "caption", "icon" or "figure", and the
// text, the icon's name or the object's kind and figure.
struct DrawnMark {
  std::string archive;
  std::string entry;
  std::string kind;
  std::string text;
};
const std::vector<DrawnMark>& drawnMarks();
// The log's file below the kit root, one tab-separated mark a line.
inline constexpr const char* kDrawnLogFile = "drawn.txt";

}  // namespace datakit
