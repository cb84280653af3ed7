// The map objects' texts: "advevent.txt" (187 entries, those formatted with
// a name carrying one "%s"), "artevent.txt" (a pick-up message for each of
// the 127 artifacts) and "randsign.txt" (25 sign messages).
#include "game/adventure/visit_texts.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/names.h"

#include <map>
#include <string>
#include <vector>

namespace datakit {
namespace {

// Builds three text tables and hands each to addTextTable as a vector of rows, where a row's
// position is its entry number. The event texts lie in six maps keyed by entry number, so related
// messages can be kept together although their numbers are scattered. One function walks the
// numbers from 0 to 186, looks each up in the maps and appends exactly one row per number, which
// turns the sparse maps into a dense table. The artifact and sign tables need no maps: their rows
// are composed from a fixed sentence and names asked for by index. The three tables share no
// state.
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
    {92, "The garden has ripened this week's harvest, and you gather it."},
    {93, "The garden has nothing more for you this week."},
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

// The entries of the objects that raise skills, teach spells and give
// morale, luck, movement or spell points.
const std::map<int, const char*> kSkillAndBonusEvents = {
    {0, "A warrior offers to train you. Strike harder, or stand firmer?"},
    {1, "The warrior has taught you all he knows."},
    {21, "The beacon's light lifts your troops' spirits. Morale +1."},
    {22, "The beacon's light cheers you no further today."},
    {29, "You rest at the spring; your luck turns. Luck +2, but the day's walk is over."},
    {30, "You have rested here already."},
    {39, "The old soldier shows you how to hold a line. Defence +1."},
    {40, "The old soldier has nothing more to show you."},
    {49, "You toss a coin into the fountain. Luck +1."},
    {50, "The fountain has granted you its luck already."},
    {55, "The shrine's spirit touches your fate."},
    {56, "The shrine's spirit has touched you already."},
    {57, "The oasis refreshes your troops. Morale +1, and you may walk further today."},
    {58, "You drank at the oasis already."},
    {59, "The sage's scrolls widen your mind. Knowledge +1."},
    {60, "You have read the sage's scrolls already."},
    {62, "The idol smiles on you today."},
    {63, "The idol has smiled on you already."},
    {66, "The grand master trains you in every art. All skills +2."},
    {67, "The grand master has trained you already."},
    {68, "The grand master will not train one as green as you. Come back when you are stronger."},
    {71, "For 1000 gold the magus will teach you. Power, or knowledge?"},
    {72, "The magus has taught you already."},
    {73, "The magus asks 1000 gold, and you have not that much."},
    {74, "The mana well overflows into you: your spell points are doubled."},
    {75, "The mana well is dry until next week."},
    {76, "The mana well can give you no more than you hold."},
    {77, "The spring restores your spell points."},
    {78, "You drank at the spring already."},
    {79, "Your spell points are full; the spring cannot add to them."},
    {80, "The arms master shows you a new blow. Attack +1."},
    {81, "The arms master has shown you all his blows."},
    {82, "The clover has brought you luck already."},
    {83, "You find a four-leaf clover. Luck +1."},
    {94, "Your troops have feasted at the camp already."},
    {95, "The camp's feast cheers your troops. Morale +1, and you may walk further today."},
    {100, "The hermit teaches you to shape your spells. Power +1."},
    {101, "The hermit has taught you already."},
    {105, "A spell lies beyond a band of guards. Fight them for it?"},
    {106, "The guards fall, and the place offers you the spell "},
    {107, "The guards are gone and the spell was taken; the empty place chills you. Luck -2."},
    {108, "Your wisdom is too little to hold it, and the spell fades."},
    {109, "You have no spell book to hold it, and the spell fades."},
    {110, "You have feasted at the grove already."},
    {111, "The grove's feast cheers you. Morale +1, luck +1, and you may walk further today."},
    {115, "A gift lies here, and you take it."},
    {127, "The shrine's keeper teaches the spell "},
    {128, "The temple's priests teach the spell "},
    {129, "The sanctuary's monks teach the spell "},
    {130, "Your wisdom is too little to learn it."},
    {131, "You have no spell book to write it in."},
    {132, "Your troops drill hard; some leave, and you gain %d experience."},
    {133, "Your troops have drilled already."},
    {134, "Your troops are too few to drill."},
    {136, "The stables have nothing for you."},
    {137, "Your horses are shod afresh; you will ride further."},
    {138, "Your riders are given better mounts."},
    {139, "Your horses are shod afresh and your riders given better mounts."},
    {140, "The drummers rouse your troops."},
    {141, "The drummers have roused you already."},
    {143, "The tree of wisdom shares its knowledge with you."},
    {144, "The tree of wisdom has taught you already."},
    {147, "The tree of knowledge has raised you already."},
    {148, "The tree of knowledge raises you a level."},
    {149, "The tree of knowledge will raise you a level for 2000 gold. Pay?"},
    {150, "The tree of knowledge asks 2000 gold, and you have not that much."},
    {151, "The tree of knowledge will raise you a level for 10 gems. Pay?"},
    {152, "The tree of knowledge asks 10 gems, and you have not that many."},
    {174, "You know that spell already."},
};

// The lying artifacts' and scrolls' conditions, the teleporters and the
// single-visit gifts.
const std::map<int, const char*> kCurioEvents = {
    {3, "Only one schooled in wisdom may touch the %s. You leave it lying."},
    {4, "Only one schooled in mysticism may touch the %s. You leave it lying."},
    {5, "A trader guards the %s and asks 2000 gold for it. Buy it?"},
    {6, "A trader guards the %s and asks 2500 gold and 3 %s for it. Buy it?"},
    {7, "A trader guards the %s and asks 3000 gold and 5 %s for it. Buy it?"},
    {8, "The guards are beaten. You take the %s."},
    {11, "You leave the guards and their treasure in peace."},
    {12, "You cannot pay the price, and the trader keeps it."},
    {13, "The trader shrugs and keeps it."},
    {135, "You find a scroll of the spell %s."},
    {158, "For 1000 gold the drill master will train you. Attack, or defence?"},
    {159, "The drill master has trained you already."},
    {160, "The drill master asks 1000 gold, and you have not that much."},
    {161, "Something may lie buried among the graves, but your troops fear the dead. Dig?"},
    {162, "Among the graves you dig up the %s. Your troops are shaken."},
    {163, "You dig and find nothing. Your troops are shaken."},
    {164, "The water wheel's miller pays you this week's gold."},
    {165, "The miller has paid out this week's gold already."},
    {166, "The fair cheers your troops. Morale +1, and you may walk further today."},
    {167, "You have been to the fair already."},
    {168, "The rift tears at your troops as you pass; some are lost."},
    {169, "The lean-to is empty."},
    {170, "Goods are stored in the lean-to, and you take them."},
    {171, "The old scholar teaches you %s."},
    {172, "The old scholar has nothing to teach you of %s that you do not know."},
    {173, "The old scholar would teach you %s, but you can learn no more skills."},
};

// The dwellings', mines' and pools' offers and flags.
const std::map<int, const char*> kDwellingEvents = {
    {35, "The %s offers %s for hire. Recruit them?"},
    {36, "The %s offers %s, %s, %s and %s for hire. Recruit them?"},
    {44, "The %s has no creatures left."},
    {69, "You raise your flag over the site."},
    {84, "Guards watch over the mine. Fight them?"},
    {85, "The guards are beaten; the mine is yours."},
    {112, "At the %s, %s wait to join you. Recruit them?"},
};

// The objects the visit dispatcher handles itself: the terrain reveal,
// messages, lookouts, obelisks, the thieves guild, the passages and the
// war machine factory.
const std::map<int, const char*> kInPlaceEvents = {
    {24, "You have bought this seer's vision already."},
    {25, "For 1000 gold the seer will show you every stretch of water. Pay?"},
    {26, "For 1000 gold the seer will show you all the land above ground. Pay?"},
    {27, "For 1000 gold the seer will show you the caverns under the earth. Pay?"},
    {28, "The seer asks 1000 gold, and you have not that much."},
    {48, "A weathered stone bears a message no one can read any more."},
    {61, "The old map shows where every message stone stands."},
    {70, "The teleporter's far end hums quietly; nothing comes through from here."},
    {96, "You dig beneath the obelisk and uncover a piece of the puzzle map."},
    {97, "The obelisk's piece of the puzzle is known to you already."},
    {98, "From the top of the tower you see far across the land."},
    {99, "The beacon's fire lights the land around you."},
    {114, "The hut is abandoned; a faded note wishes travellers well."},
    {142, "For a few coins the thieves tell you how the other lords stand."},
    {153, "The passage has caved in further down; it leads nowhere."},
    {157, "The factory sells war machines. Will you look at its wares?"},
};

// Runs three independent passes, one for each table: fill a local vector in index order, then pass
// it to addTextTable. The Kit parameter is left unnamed because nothing here uses it. The event
// texts go through exactly as written in the maps, so their %s and %d are still unfilled in the
// table. Rewording an entry therefore has to keep its placeholders in number, kind and order:
// entry 90 holds %d, %s, %d, and entry 36 holds five %s.
void addVisitTexts(Kit&) {
  std::vector<std::string> events;
  // At the top of each pass events.size() equals i, since every path through the body appends one
  // row and no more. That is what makes the row position the entry number. The loop limit also
  // bounds the maps: the highest key in them is 186, the last i reached, and a text added under
  // 187 or above would be dropped without any error unless kAdventureEventLines grows with it.
  for (int i = 0; i < kAdventureEventLines; ++i) {
    // The six maps have no key in common, so the order of the searches does not change the table
    // today. If a number were entered in two maps, the first one searched would win: dwellings,
    // in-place, curios, then the general, bank and skill maps. Nothing would report the clash.
    if (auto dwelling = kDwellingEvents.find(i); dwelling != kDwellingEvents.end()) {
      events.push_back(dwelling->second);
      // Leaving the pass here keeps the row count right. Falling through would reach the final
      // else for this same number and append a second row, shifting all later entries down by one.
      continue;
    }
    // Number 24, for example, misses the dwelling map, is found here and becomes row 24.
    if (auto inPlace = kInPlaceEvents.find(i); inPlace != kInPlaceEvents.end()) {
      events.push_back(inPlace->second);
      continue;
    }
    // Number 3 misses the two maps before and is found here, while number 2 misses here as well
    // and goes on to the last three maps.
    if (auto curio = kCurioEvents.find(i); curio != kCurioEvents.end()) {
      events.push_back(curio->second);
      continue;
    }
    // The remaining three maps are all searched before any result is tested, and the chain below
    // then takes the first hit. The maps are const, so find is used rather than the indexing
    // operator, which would insert a null text for an absent number and does not compile on a
    // const map.
    auto known = kAdventureEvents.find(i);
    auto bank = kBankEvents.find(i);
    auto skillOrBonus = kSkillAndBonusEvents.find(i);
    // Number 2 ends in this branch, 32 in the bank branch and 0 in the skill branch. Each iterator
    // may be dereferenced only after the comparison with the end of its own map, so a new map
    // needs its own test here.
    if (known != kAdventureEvents.end()) {
      events.push_back(known->second);
    } else if (bank != kBankEvents.end()) {
      events.push_back(bank->second);
    } else if (skillOrBonus != kSkillAndBonusEvents.end()) {
      events.push_back(skillOrBonus->second);
    } else {
      // Six numbers have no text in any map and end here: 9, 10, 43, 46, 121 and 124. The blank
      // row holds their place. Without the rows for 9 and 10, the text of entry 11 would land in
      // row 9, and everything after it would be out of step too.
      events.push_back("");  // not read
    }
  }
  // Called only after the loop has ended, when the vector holds all 187 rows.
  addTextTable("advevent.txt", events);

  std::vector<std::string> artifacts;
  // The index is the artifact's number, used for both its name and its row, so row and artifact
  // stay matched as long as no number is skipped.
  for (int i = 0; i < kArtifactEventTextCount; ++i) {
    // The name is put in here, so unlike many event texts these rows get no placeholder from this
    // code. A row reads as the pick-up sentence, a space and the description. Artifact 1 gets the
    // sentence alone, and its description is not even asked for, because only the chosen side of
    // the conditional is evaluated. The joining space belongs to the description's side, so row 1
    // ends at the full stop with no trailing blank.
    artifacts.push_back("You pick up the " + ArtifactName(i) + "." + (i == 1 ? "" : " " + ArtifactDescription(i)));
  }
  addTextTable("artevent.txt", artifacts);

  std::vector<std::string> signs;
  // The modulus 5 in the loop below is this array's length written out by hand. Adding a way
  // without raising it leaves the new one unused, and removing one without lowering it reads past
  // the end.
  static const char* const kWays[] = {"North", "East", "South", "West", "This way"};
  for (int i = 0; i < kSignTextCount; ++i) {
    // The ways repeat in turn while the number given to GeneratedName rises by one per row,
    // starting at 700. Row 7 takes way 7 % 5 = 2, "South", and the name for 707; row 12 has
    // "South" again but the name for 712. Both depend on i alone, so inserting a row in the middle
    // would change the text of all the rows after it. The leading std::string makes the chain of +
    // join strings, not add pointers.
    signs.push_back(std::string("The sign reads: ") + kWays[i % 5] + " to " + GeneratedName(static_cast<unsigned>(700 + i)) +
                    ".");
  }
  addTextTable("randsign.txt", signs);
}
// The function has internal linkage and nothing else in this namespace calls it, so this line is
// its only link to the rest of the program. Removing it would leave all three tables unbuilt by
// this code.
DATAKIT_STEP(127, addVisitTexts);

}  // namespace
}  // namespace datakit
