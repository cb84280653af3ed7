// "randtvrn.txt": the 256 general rumours the taverns tell, each a line.
#include "game/state/tavern_rumours.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

// Builds one line per index up to the count taken from the game's header, then adds them all as a
// single text table.
void addTavernRumours(Kit&) {
  static const char* const kSubjects[] = {"the weather", "a lost caravan", "the price of ore", "a dragon's nap",
                                          "the old keep",  "a sunken ship",  "the mage guild",   "a wandering bard"};
  std::vector<std::string> lines;
  for (int i = 0; i < kTavernRumourCount; ++i) {
    // The 8 must not exceed the length of kSubjects; rumour 10 takes entry 2, the price of ore,
    // and only its number sets it apart from rumour 2.
    lines.push_back("Rumour " + std::to_string(i) + ": they talk of " + kSubjects[i % 8] + ".");
  }
  addTextTable("randtvrn.txt", lines);
}
DATAKIT_STEP(127, addTavernRumours);

}  // namespace
}  // namespace datakit
