// The map objects' texts: "advevent.txt" (187 entries, those formatted with
// a name carrying one "%s"), "artevent.txt" (a pick-up message for each of
// the 127 artifacts) and "randsign.txt" (25 sign messages).
#include "game/adventure/visit_texts.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"

#include <map>
#include <string>
#include <vector>

namespace datakit {
namespace {

constexpr int kAdventureEventLines = 187;

// The entries the resource and treasure objects show; the rest say their
// number.
const std::map<int, const char*> kAdventureEvents = {
    // The monsters' offers and the full backpack.
    {2, "Your backpack is full; the treasure is lost."},
    {86, "The %s would gladly join you. Accept them?"},
    {87, "The creatures, insulted, attack!"},
    {88, "The %s will join you for %d gold. Pay?"},
    {89, "The creatures will join you for gold. "},
    {90, "%d %s ask %d gold. Pay?"},
    {91, "The %s are afraid and would flee. Chase them?"},
    {23, "Among the ruins you find gold and goods."},
    {37, "Beneath the tree lies"},
    {38, "The tree has nothing more to give this week."},
    {51, "The cart is empty."},
    {52, "The cart holds some wood."},
    {53, "The cart holds wood and a little gold."},
    {54, "The cart holds wood and a purse of gold."},
    {64, "The windmill's keeper hands you this week's share."},
    {65, "The windmill has nothing more for you this week."},
    {92, "The water wheel has turned out this week's share."},
    {93, "The water wheel has nothing more for you this week."},
    {113, "You pick up the %s."},
    {116, "The campfire has burnt out."},
    {117, "Beside the campfire lies the %s, and a purse of gold."},
    {118, "Beside the campfire lies a purse of gold."},
    {125, "A traveller gives you the %s."},
    {126, "A traveller offers you a gift, but you cannot carry it."},
    {145, "The chest holds the %s."},
    {146, "The chest is full of gold. Keep it, or give it to the poor for experience?"},
    {154, "The hut's keeper gives you supplies."},
    {155, "The hut's keeper gives you the %s."},
    {156, "The hut's keeper has nothing left for you."},
    // Events, keys, the shrouding object, captives.
    {14, "Something awaits you here. Look into it?"},
    {15, "You find nothing of use."},
    {16, "Guards bar the way and attack!"},
    {17, "The gate opens to your key. Pass through?"},
    {18, "The gate is locked, and you hold no key of its colour."},
    {19, "The keeper hands you a key of his colour."},
    {20, "The keeper has already given you his key."},
    {31, "A dark mist rises and hides the land around from your rivals."},
    {102, "You free the captive hero, who gladly joins you."},
    {103, "The captive would join you, but you lead too many heroes already."},
    {104, "The prison stands empty; its captive is long gone."},
    {175, "%s gains:"},
    {176, "%s's spell points are drained:"},
    {177, "%s's spell points change:"},
    {178, "%s's morale drops:"},
    {179, "%s's morale rises:"},
    {180, "%s's luck turns:"},
    {181, "%s's luck grows:"},
    {182, "%s loses:"},
    {183, "%s receives:"},
    {184, "%s learns:"},
    {185, "A %s joins %s."},
    {186, "The %s join %s."},
};

void addVisitTexts(Kit&) {
  std::vector<std::string> events;
  for (int i = 0; i < kAdventureEventLines; ++i) {
    auto known = kAdventureEvents.find(i);
    events.push_back(known != kAdventureEvents.end() ? known->second : "Adventure event " + std::to_string(i) + ".");
  }
  addTextTable("advevent.txt", events);

  std::vector<std::string> artifacts;
  for (int i = 0; i < kArtifactEventTextCount; ++i) {
    artifacts.push_back("You pick up artifact " + std::to_string(i) + ".");
  }
  addTextTable("artevent.txt", artifacts);

  std::vector<std::string> signs;
  for (int i = 0; i < kSignTextCount; ++i) signs.push_back("The sign reads: road " + std::to_string(i) + ".");
  addTextTable("randsign.txt", signs);
}
DATAKIT_STEP(127, addVisitTexts);

}  // namespace
}  // namespace datakit
