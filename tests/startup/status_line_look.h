// What a line of the battle's status line looks like, drawn with the
// program's own combat window on the dummy driver, and whether a capture
// of the real program's window shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A look of the status line: the rows of it that show the line, as the
// window shows them in 5-6-5.
struct statusLook {
  std::vector<int> rows;
  std::vector<uint16_t> pixels;  // rows.size() x width
};

struct statusArea {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<statusLook> looks;  // the line alone, above another, below another
};

// The line as the combat window shows it: alone, or as the first or the
// second of the two lines the log shows.
statusArea drawnStatusLine(const std::string& line);

// The capture of the status line's area (0x00RRGGBB, row by row) shows
// the line in one of its looks.
bool showsLine(const std::vector<uint32_t>& seen, const statusArea& area);

}  // namespace testing_support
