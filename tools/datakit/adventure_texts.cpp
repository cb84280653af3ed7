// The adventure map's text tables: the dwellings' names of "crgen1.txt"
// and "crgen4.txt", named after the creatures they house, and the kind
// notes of "xtrainfo.txt", what a kind of object does once a player has
// met one.
#include "game/adventure/adventure_texts.h"
#include "game/state/owned_objects.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/lod_archives.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

std::string creaturesOf(int kind, int subtype, int slot) {
  const int creature = DwellingCreature(kind, subtype, slot);
  return creature >= 0 ? CreatureName(creature, true) : "";
}

std::vector<std::string> oneCreatureDwellings() {
  std::vector<std::string> lines;
  for (int i = 0; i < kOneCreatureDwellingTexts; ++i) {
    const std::string creatures = creaturesOf(17, i, 0);
    lines.push_back(creatures.empty() ? "Empty Dwelling" : "Dwelling of the " + creatures);
  }
  return lines;
}

std::vector<std::string> fourCreatureDwellings() {
  static const char* const kNames[] = {"Spirit Conflux", "Golem Works"};
  std::vector<std::string> lines;
  for (int i = 0; i < kFourCreatureDwellingTexts; ++i) lines.push_back(kNames[i % 2]);
  return lines;
}

// By kind note: what the cell texts add to an object's name once its
// player has visited one of its kind.
const char* const kKindNotes[kXtraInfoTexts] = {
    "(+1 morale)",                          // 0: shrine of cheer
    "(+2 luck, ends the day's walk)",       // 1: quiet pond
    "(+1 luck)",                            // 2: faerie ring
    "(a chance of luck)",                   // 3: fountain of fortune
    "(+1 to a primary skill)",              // 4: scholar's stone
    "(experience)",                         // 5: learning stone
    "(+1 knowledge)",                       // 6: tree of lore
    "(+1 defence)",                         // 7: bulwark stone
    "(+1 attack)",                          // 8: mercenary camp
    "(+1 spell power)",                     // 9: school of magic
    "(+1 attack or defence)",               // 10: school of war
    "(+1 spell power)",                     // 11: star axis
    "(teaches a skill)",                    // 12: witch's hut
    "(+1 morale, more movement)",           // 13: oasis
    "(upgrades creatures)",                 // 14: hill fort
    "(doubles spell points)",               // 15: magic spring
    "(+1 luck)",                            // 16: lucky grove
    "(+1 morale, +1 luck, more movement)",  // 17: rally flag
    "(a level for a price)",                // 18: tree of wisdom
    "(teaches a level 1 spell)",            // 19: first circle
    "(teaches a level 2 spell)",            // 20: second circle
    "(teaches a level 3 spell)",            // 21: third circle
    "(+1 luck or morale on its day)",       // 22: weekday shrine
    "(+2 morale)",                          // 23: temple
    "(teaches skills for gold)",            // 24: university
    "(restores spell points)",              // 25: magic well
    "(+1 morale, more movement)",           // 26: watering hole
    "(+1 morale, more movement)",           // 27: watering place
};

void addAdventureTexts(Kit&) {
  addTextTable("crgen1.txt", oneCreatureDwellings());
  addTextTable("crgen4.txt", fourCreatureDwellings());
  addTextTable("xtrainfo.txt", std::vector<std::string>(kKindNotes, kKindNotes + kXtraInfoTexts));
}
DATAKIT_STEP(128, addAdventureTexts);

}  // namespace
}  // namespace datakit
