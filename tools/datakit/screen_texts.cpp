// The screen-text table "jktext.txt": one caption per row that a screen
// entry reads, naming its screen and item, and a marker in the rows the
// game skips.
#include "game/resources/screen_texts.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

// The hero screen's fixed labels, items 101-109.
const char* heroScreenLabel(int itemId) {
  static const char* const kLabels[] = {"Attack", "Defence",     "Power",     "Knowledge", "Specialty",
                                        "Experience", "Spell Points", "Quest Log", "Dismiss Hero"};
  return itemId >= 101 && itemId <= 109 ? kLabels[itemId - 101] : nullptr;
}

// The shipyard's, the town gate's and the blacksmith's title and caption.
const char* smithyLabel(int screen, int itemId) {
  if (screen == 12) return itemId == 1 ? "Shipyard" : "Build a boat for the seas";
  if (screen == 24) return itemId == 1 ? "Town Gate" : "Send the hero to another town";
  if (screen == 25) return "A war machine for the hero";
  return nullptr;
}

// The thieves guild's rank headings, category labels and the lines below
// the table, and the tavern's title and heading.
const char* guildAndTavernLabel(int screen, int itemId) {
  static const char* const kRanks[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th"};
  static const char* const kCategories[] = {"Towns",    "Heroes",    "Gold",       "Wood and Ore", "Rare Goods",
                                            "Obelisks", "Artifacts", "Army Strength", "Income"};
  if (screen == 22) return itemId == 1 ? "Tavern" : "Heroes for hire";
  if (screen != 14) return nullptr;
  if (itemId >= 800 && itemId <= 807) return kRanks[itemId - 800];
  if (itemId >= 604 && itemId <= 612) return kCategories[itemId - 604];
  if (itemId == 620) return "Best Hero";
  if (itemId == 621) return "Personality";
  if (itemId == 622) return "Best Creature";
  return nullptr;
}

void addScreenTexts(Kit&) {
  std::vector<std::string> lines(kScreenTextRows, "(not used)");
  for (const ScreenText& entry : gScreenTexts) {
    const char* label =
        entry.screen == kScreenTextsHero ? heroScreenLabel(entry.itemId) : smithyLabel(entry.screen, entry.itemId);
    if (!label) label = guildAndTavernLabel(entry.screen, entry.itemId);
    lines[entry.row] = label ? label : "Caption " + std::to_string(entry.screen) + "/" + std::to_string(entry.itemId);
  }
  addTextTable(kScreenTextFile, lines);
}
DATAKIT_STEP(121, addScreenTexts);

}  // namespace
}  // namespace datakit
