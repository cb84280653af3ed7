// The condition texts of the selection window, the scenario list and the
// set-up panel, and the header copy.
#include "game/menus/condition_texts.h"

#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/scenario_records.h"
#include "game/town/town_record.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace {

// Table entries may be null, and building a std::string from a null pointer is undefined, so the
// texts pass through here first.
const char* orEmpty(const char* text) { return text ? text : ""; }

// Index into a table whose entry 0 is the standard condition: kind + 1,
// 0 for none and for kinds outside the table.
template <size_t N>
const char* kindText(const char* const (&table)[N], uint8_t kind) {
  // The bound is N - 1 because the index is one above the kind: a table of 4 entries accepts kinds
  // 0 to 2 and reads entries 1 to 3. Any larger kind reads entry 0.
  const size_t index = kind < N - 1 ? kind + 1u : 0u;
  return orEmpty(table[index]);
}

}  // namespace

std::string FormatVictoryText(const victoryCondition& condition) {
  const char* text = kindText(gVictoryTexts, condition.kind);
  const bool some = condition.kind < std::size(gVictoryTexts) - 1;
  // With no special condition the text already is the standard one, so it must not be joined to
  // itself with "or".
  if (!some || !condition.allowNormalVictory) return text;
  // The standard condition stands alone at the start of a line, so the
  // table writes it capitalised; after "or" it goes on the sentence.
  std::string standard = orEmpty(gVictoryTexts[0]);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can have. The emptiness test guards the access to the first character.
  if (!standard.empty()) standard[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(standard[0])));
  return std::string(text) + " " + GeneralTextOrEmpty(kTextOr) + " " + standard;
}

std::string FormatLossText(const lossCondition& condition) { return kindText(gLossTexts, condition.kind); }

namespace {

constexpr int kTextStandardVictory = 235, kTextAlsoStandard = 234;
constexpr int kTextGrailVictory = 231, kTextArtifactVictory = 232;
constexpr int kTextCreatureVictory = 323, kTextResourceVictory = 233;
constexpr int kTextUpgradeTown = 319, kTextBuildGrail = 320, kTextBuildGrailAnywhere = 321;
constexpr int kTextDefeatHero = 230, kTextCaptureTown = 229, kTextDefeatMonster = 322, kTextDefeatMonsterBelow = 669;
constexpr int kTextDefeatAll = 324, kTextFlagDwellings = 325, kTextTransportArtifact = 326;
constexpr int kTextFortifiedTown = 318, kTextTown = 49;
constexpr int kTextStandardLoss = 228, kTextLoseTown = 225, kTextLoseHero = 226, kTextTimeLimit = 227;
constexpr int kFirstNamedlessCreature = 122;
// "Arraytxt.txt": the nine region names (the grail rumour's directions).
constexpr int kArrayRegionNames = 143;
// Offsets added to kArrayRegionNames: west reads entry 150, east 146 and the middle 151.
constexpr int kRegionWest = 7, kRegionEast = 3, kRegionMiddle = 8;
constexpr int kNoPosition = 1023, kNoLevel = 15;

std::string general(int text) { return GeneralTextOrEmpty(text); }

std::string artifactName(int artifact) {
  // An artifact without traits gives an empty name, so the sentence around it can still be built.
  const artifactTraits* traits = GetArtifactTraits(artifact);
  return traits ? orEmpty(traits->name) : "";
}

std::string creatureName(int creature) {
  // Ids 0 to 121 reach CreatureName; the rest, negative ones included, read as an empty name.
  if (creature < 0 || creature >= kFirstNamedlessCreature) return "";
  return orEmpty(CreatureName(creature, true));
}

std::string resourceName(int resource) {
  return resource >= 0 && resource < static_cast<int>(std::size(gResourceNames)) ? orEmpty(gResourceNames[resource])
                                                                                 : "";
}

const town* townAt(const game& world, int x, int y, int level) {
  const int index = world.FindTownAt(x, y, level);
  // A position with no town and an index past the list both give null, which townName turns into
  // an empty name. The pointer leads into world.towns and holds only while that vector is not
  // resized.
  if (index < 0 || index >= static_cast<int>(world.towns.size())) return nullptr;
  return &world.towns[index];
}

std::string townName(const town* place) {
  // The name is a fixed-size field that may fill its array without a terminator, so the length is
  // bounded by the field. heroName does the same.
  return place ? std::string(place->name, strnlen(place->name, sizeof place->name)) : "";
}

std::string heroName(const game& world, int heroId) {
  if (!IsValidHeroId(heroId)) return "";
  const char* name = world.heroes[heroId].name;
  return std::string(name, strnlen(name, sizeof world.heroes[heroId].name));
}

// "%s" of the town condition: fortified or plain town, then its name.
std::string townKindAndName(const town* place, int pattern) {
  // A missing town counts as unfortified, so the sentence then uses the plain town wording with an
  // empty name.
  const bool fortified = place && place->IsFortified();
  return FormatString(general(pattern).c_str(), general(fortified ? kTextFortifiedTown : kTextTown).c_str(),
                      townName(place).c_str());
}

std::string regionName(const game& world, int x) {
  const double size = world.header.mapSize;
  // Only the column counts, cut at 33 and 66 per cent of the map's width. On a map of size 72 the
  // limits are 23.76 and 47.52: columns 0 to 23 are west, 24 to 47 the middle and 48 to 71 east.
  const int index = x < 0.33 * size ? kRegionWest : (x > 0.66 * size ? kRegionEast : kRegionMiddle);
  return ArrayTextOrEmpty(kArrayRegionNames + index);
}

}  // namespace

std::string DescribeVictoryCondition(const game& world) {
  const victoryCondition& condition = world.header.victory;
  // Returning here keeps the note about the standard victory from being added to the standard
  // victory itself.
  if (condition.kind == kNoCondition) return general(kTextStandardVictory);
  std::string text;
  switch (condition.kind) {
    case 0:
      // The grail has a sentence of its own with no name to fill in; other artifacts are named in
      // the general one.
      text = condition.artifact == kGrailArtifact
                 ? general(kTextGrailVictory)
                 : FormatString(general(kTextArtifactVictory).c_str(), artifactName(condition.artifact).c_str());
      break;
    case 1:
      text = FormatString(general(kTextCreatureVictory).c_str(), condition.creatureCount,
                          creatureName(condition.creatureType).c_str());
      break;
    case 2:
      text = FormatString(general(kTextResourceVictory).c_str(), condition.amount,
                          resourceName(condition.resource).c_str());
      break;
    case 3:
      text = FormatString(general(kTextUpgradeTown).c_str(),
                          townName(townAt(world, condition.townX, condition.townY, condition.townLevel)).c_str());
      break;
    case 4:
      // All three fields must hold their "none" values for the grail to be allowed in any town. If
      // just one differs, the position is looked up like a real one.
      if (condition.townX == kNoPosition && condition.townY == kNoPosition && condition.townLevel == kNoLevel) {
        text = general(kTextBuildGrailAnywhere);
      } else {
        text = FormatString(general(kTextBuildGrail).c_str(),
                            townName(townAt(world, condition.townX, condition.townY, condition.townLevel)).c_str());
      }
      break;
    case 5: text = FormatString(general(kTextDefeatHero).c_str(), heroName(world, condition.hero).c_str()); break;
    case 6:
      text = townKindAndName(townAt(world, condition.townX, condition.townY, condition.townLevel), kTextCaptureTown);
      break;
    case 7:
      // The level only selects the sentence, while creature and region fill either one. Both texts
      // must therefore take the two names in this order.
      text = FormatString(general(condition.monsterLevel ? kTextDefeatMonsterBelow : kTextDefeatMonster).c_str(),
                          creatureName(condition.creatureType).c_str(), regionName(world, condition.monsterX).c_str());
      break;
    case 8: text = general(kTextDefeatAll); break;
    case 9: text = general(kTextFlagDwellings); break;
    case 10:
      text = FormatString(general(kTextTransportArtifact).c_str(), artifactName(condition.artifact).c_str(),
                          townName(townAt(world, condition.townX, condition.townY, condition.townLevel)).c_str());
      break;
    default: break;
  }
  // Added after the switch so that it applies to whichever kind was described. An unknown kind
  // leaves the text empty up to this point.
  if (condition.allowNormalVictory) text += general(kTextAlsoStandard);
  return text;
}

std::string DescribeLossCondition(const game& world) {
  const lossCondition& condition = world.header.loss;
  switch (condition.kind) {
    case kNoCondition: return general(kTextStandardLoss);
    case 0:
      return townKindAndName(townAt(world, condition.townX, condition.townY, condition.townLevel), kTextLoseTown);
    case 1: return FormatString(general(kTextLoseHero).c_str(), heroName(world, condition.hero).c_str());
    case 2: {
      // Counting from zero makes the divisions come out right at the borders, with months of 28
      // days and weeks of 7. Day 28 becomes 27 and gives month 1, week 4, day 7; day 29 becomes 28
      // and gives month 2, week 1, day 1.
      const int days = condition.days - 1;
      return FormatString(general(kTextTimeLimit).c_str(), days / 28 + 1, days % 28 / 7 + 1, days % 7 + 1);
    }
    // An unknown kind gives no text here, whereas FormatLossText reads it as the standard
    // condition.
    default: return "";
  }
}

void CopyScenarioHeader(mapHeader& target, const mapHeader& source) {
  // Both conditions are copied by value before the assignment, which overwrites the whole header
  // including them, and are put back afterwards. A field added to mapHeader is thus taken from the
  // source unless it is saved here as well.
  const victoryCondition victory = target.victory;
  const lossCondition loss = target.loss;
  target = source;
  target.victory = victory;
  target.loss = loss;
}
