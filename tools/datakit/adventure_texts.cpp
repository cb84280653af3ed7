// The adventure map's text tables: the dwellings' names of "crgen1.txt"
// and "crgen4.txt", and the kind notes of "xtrainfo.txt".
#include "game/adventure/adventure_texts.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

std::vector<std::string> numberedLines(const std::string& stem, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(stem + " " + std::to_string(i));
  return lines;
}

void addAdventureTexts(Kit&) {
  addTextTable("crgen1.txt", numberedLines("Dwelling", kOneCreatureDwellingTexts));
  addTextTable("crgen4.txt", numberedLines("Great dwelling", kFourCreatureDwellingTexts));
  std::vector<std::string> notes;
  for (int i = 0; i < kXtraInfoTexts; ++i) notes.push_back("(kind note " + std::to_string(i) + ")");
  addTextTable("xtrainfo.txt", notes);
}
DATAKIT_STEP(128, addAdventureTexts);

}  // namespace
}  // namespace datakit
