// Syllable tables and the word generator.
#include "tools/datakit/names.h"

#include <array>
#include <cctype>
#include <set>
#include <vector>

namespace datakit {
namespace {

// A small generator of its own (xorshift), seeded by what is named.
class NameRandom {
 public:
  // The added constant gives seed 0 a non-zero state, which matters because xorshift never leaves
  // zero. The odd multiplier spreads neighbouring seeds far apart.
  explicit NameRandom(unsigned seed) : state_(seed * 2654435761u + 0x2545F491u) {}
  // Returns 0 to count - 1, so count must not be zero. Each call advances the state, so adding,
  // dropping or reordering a draw changes what every later draw gives.
  unsigned pick(unsigned count) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % count;
  }

 private:
  unsigned state_;
};

// Picks are taken modulo a table's length, so adding, removing or moving a syllable changes the
// names that existing seeds produce.
constexpr const char* kFirst[] = {"al", "bra", "cor", "dun", "el", "fen", "gal", "har", "is", "jor", "kel", "lor",
                                  "mor", "nor", "or", "pel", "quen", "ros", "sar", "tor", "ul", "val", "wen", "yr",
                                  "zan", "ash", "bel", "cal", "dra", "eth", "fal", "gor"};
constexpr const char* kMiddle[] = {"a", "e", "i", "o", "an", "en", "ar", "or", "il", "el", "ad", "um", "ri", "va"};
constexpr const char* kLast[] = {"dor", "wyn", "mar", "heim", "gard", "mere", "rith", "vale", "thas", "mond",
                                 "ford", "crest", "holm", "wick", "stead", "reach", "ia", "on", "us", "eth",
                                 "ric", "iel", "ar", "wen", "a", "ion"};
// Hero names are shorter and end more like given names.
constexpr const char* kHeroLast[] = {"a", "ic", "en", "us", "ia", "ar", "eth", "iel", "or", "wyn", "as", "ra", "o", "in"};

// N is deduced from the array itself, so the pick stays inside the list when a table grows or
// shrinks.
template <size_t N>
std::string from(const char* const (&list)[N], NameRandom& random) {
  return list[random.pick(N)];
}

std::string capitalised(std::string word) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string word(NameRandom& random, bool hero) {
  std::string text = from(kFirst, random);
  // About one word in three gets a middle syllable: "al" and "dor" give "Aldor", or "Alandor" with
  // "an" between. A word therefore uses three or four draws.
  if (random.pick(3) == 0) text += from(kMiddle, random);
  text += hero ? from(kHeroLast, random) : from(kLast, random);
  return capitalised(text);
}

// Distinct names for a whole table, drawn in order.
std::vector<std::string> distinctWords(unsigned seed, size_t count, bool hero) {
  NameRandom random(seed);
  std::set<std::string> used;
  std::vector<std::string> names;
  // Ends only when enough different words have turned up, so count must stay below the number of
  // words the tables can form.
  while (names.size() < count) {
    std::string name = word(random, hero);
    // A repeated word is skipped and the generator moves on. The set only detects repeats; the
    // vector keeps the order of drawing, which the callers index by.
    if (used.insert(name).second) names.push_back(name);
  }
  return names;
}

// Each town kind's word for its own buildings.
constexpr const char* kKindWords[] = {"Royal", "Sylvan", "Arcane", "Ember", "Grave", "Deep", "Wild", "Marsh"};
// The position is the building number, 0 to 16, so the order matters to BuildingName.
constexpr const char* kNeutralBuildings[] = {
    "Mage Guild I", "Mage Guild II", "Mage Guild III", "Mage Guild IV", "Mage Guild V", "Tavern",
    "Shipyard", "Fort", "Citadel", "Castle", "Village Hall", "Town Hall", "City Hall", "Capitol",
    "Marketplace", "Resource Silo", "Blacksmith"};
constexpr const char* kSpecialBuildings[] = {"Shrine", "Horde Hall", "Beacon", "Boat", "Tower", "Gate",
                                             "Vault", "Garden", "Statue", "Monument", "Library", "Archive",
                                             "Observatory"};
constexpr const char* kDwellings[] = {"Barracks", "Lodge", "Den", "Hall", "Sanctum", "Keep", "Spire"};

}  // namespace

std::string TownName(int townType, int n) {
  static const std::vector<std::string> names = distinctWords(17, 8 * 16, false);
  // Sixteen names in a row belong to each type: type 2, name 3 is entry 35. Both arguments must be
  // non-negative, as the remainder is taken before the cast.
  return names[static_cast<size_t>((townType * 16 + n) % (8 * 16))];
}

std::string HeroName(int id) {
  static const std::vector<std::string> names = distinctWords(29, 256, true);
  return names[static_cast<size_t>(id) % names.size()];
}

std::string GeneratedName(unsigned seed) {
  // The offset keeps this from starting on the same sequence as ScenarioTitle for an equal seed.
  // Unlike the table names, these words may repeat between seeds.
  NameRandom random(seed + 1000);
  return word(random, false);
}

std::string ScenarioTitle(unsigned seed) {
  static constexpr const char* kPatterns[] = {"The %s March", "Shadows over %s", "The Crown of %s", "%s Rising",
                                              "The Road to %s", "Banners of %s", "The Fall of %s",
                                              "%s and the Deep", "Winter in %s", "The Heirs of %s"};
  NameRandom random(seed);
  // The pattern is drawn before the word, and both come from one sequence, so swapping the two
  // lines would change the titles.
  const std::string pattern = kPatterns[random.pick(std::size(kPatterns))];
  const std::string name = word(random, false);
  const size_t at = pattern.find("%s");
  // Each pattern must hold one "%s", whose two characters are cut out here: in "The %s March" it
  // is at 4, so the text resumes at 6.
  return pattern.substr(0, at) + name + pattern.substr(at + 2);
}

std::string BuildingName(int townType, int building) {
  const std::string kind = kKindWords[static_cast<size_t>(townType) % 8];
  if (building >= 0 && building < static_cast<int>(std::size(kNeutralBuildings))) return kNeutralBuildings[building];
  // The ranges follow the table lengths, 13 specials and then 7 dwellings twice. For type 0,
  // building 17 is "Royal Shrine", 30 "Royal Barracks" and 37 "Greater Royal Barracks".
  if (building >= 17 && building < 30) return kind + " " + kSpecialBuildings[building - 17];
  if (building >= 30 && building < 37) return kind + " " + kDwellings[building - 30];
  if (building >= 37 && building < 44) return "Greater " + kind + " " + kDwellings[building - 37];
  // Numbers outside 0 to 43, negative ones included, end up here.
  return kind + " Building";
}

}  // namespace datakit
