// The combat window's status line, where the combat log shows its last
// lines, as the program draws it: looks of given lines drawn with the
// program's own combat window on the dummy driver, to be looked for in the
// window of a program that is played.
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

// Where the status line lies on the program's screen and how one line
// looks there: alone, above another line and below another.
struct statusArea {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<statusLook> looks;
};

// The looks of each of the lines, all drawn in one combat window.
std::vector<statusArea> drawnStatusLines(const std::vector<std::string>& lines);

// Whether the status line's pixels (the program's window, 8 bits a colour)
// show the line in one of its looks.
bool showsStatusLine(const std::vector<uint32_t>& seen, const statusArea& area);

}  // namespace testing_support
