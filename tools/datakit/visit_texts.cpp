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
};

// The creature banks' and guarded treasures' questions, summary and
// looted messages.
const std::map<int, const char*> kBankEvents = {
    {32, "The %s is guarded. Will you attack its guards?"},
    {33, "The %s has been emptied; nothing is left."},
    {34, "You beat the %s guarding the treasure and take %s."},
    {41, "A crypt stands here, guarded by the restless dead. Will you disturb it?"},
    {42, "The crypt has been looted already. The desecration troubles your troops."},
    {45, "the %s"},
    {47, "A hoard lies here behind a ring of guards. Will you fight for it?"},
    {119, "A wrecked ship lies here, watched by its ghosts. Will you board it?"},
    {120, "The wreck has been plundered already. Your troops dislike the place."},
    {122, "A fallen warrior's grave is watched over. Will you dig it up?"},
    {123, "The grave has been robbed already. Your troops are uneasy."},
};

void addVisitTexts(Kit&) {
  std::vector<std::string> events;
  for (int i = 0; i < kAdventureEventLines; ++i) {
    auto known = kAdventureEvents.find(i);
    auto bank = kBankEvents.find(i);
    events.push_back(known != kAdventureEvents.end() ? known->second
                     : bank != kBankEvents.end()     ? bank->second
                                                     : "Adventure event " + std::to_string(i) + ".");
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
