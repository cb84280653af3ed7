// The contact sheet of a written kit: PNG pages of every picture and every
// sprite frame, grouped by archive, for review by eye.
#pragma once

#include <filesystem>
#include <string>

namespace datakit {

// Writes "<prefix>-bitmaps-N.png", "<prefix>-sprites-N.png" and
// "<prefix>-texts-N.png" (the text tables' lines) from the
// kit's archives and prints their names; only the entries whose names
// begin with one of the comma-separated prefixes of only, when given. 0, or
// 1 when an archive cannot be read.
int WriteKitSheet(const std::filesystem::path& kitRoot, const std::string& prefix, const std::string& only = "");

}  // namespace datakit
