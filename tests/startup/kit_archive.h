// The kit's bitmap archive written again with one text table replaced or
// left out, for the tests of what start-up does with a damaged table.
#pragma once

#include <string>

namespace testing_support {

// Writes the kit's qzbitmap.lod to path with the named table's bytes
// replaced by text, or with the table left out when text is empty; with
// onlyTexts, the archive holds the text entries alone (what the table
// loaders read), not the pictures. Fails the calling test when the kit's
// archive cannot be read.
void writeKitArchiveChangingTable(const std::string& path, const std::string& table, const std::string& text,
                                  bool onlyTexts = false);

// A spreadsheet table of count rows of one cell.
std::string rowsOf(int count);

}  // namespace testing_support
