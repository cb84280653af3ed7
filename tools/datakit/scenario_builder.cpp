// The kit's scenario maps: terrain of all ten kinds with coasts, rivers and
// roads that join the towns, the players' towns and heroes, and objects of
// every kind the game sets up, each with the record its kind carries. A
// map comes out the same on every run: it draws from a generator of its
// own, seeded by the map.
#include "tools/datakit/scenario_builder.h"

#include "game/state/map_cell.h"
#include "game/town/building_tables.h"
#include "tools/datakit/names.h"
#include "tools/datakit/terrain_frames.h"

#include <algorithm>
#include <stdexcept>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <climits>
#include <map>
#include <numbers>

namespace datakit {

uint64_t KitTemplate::passMask() const {
  uint64_t mask = 0;
  for (int i = 0; i < height(); ++i) {
    for (int j = 0; j < width(); ++j) {
      const char mark = shape[i][j];
      if (mark == '.' || mark == 'V') mask |= uint64_t{1} << MaskBit(width() - 1 - j, height() - 1 - i);
    }
  }
  return mask;
}

uint64_t KitTemplate::visitMask() const {
  uint64_t mask = 0;
  for (int i = 0; i < height(); ++i) {
    for (int j = 0; j < width(); ++j) {
      const char mark = shape[i][j];
      if (mark == 'V' || mark == 'W') mask |= uint64_t{1} << MaskBit(width() - 1 - j, height() - 1 - i);
    }
  }
  return mask;
}

uint64_t KitTemplate::footprintMask() const {
  uint64_t mask = 0;
  for (int r = 0; r < height(); ++r) {
    for (int c = 0; c < width(); ++c) mask |= uint64_t{1} << MaskBit(c, r);
  }
  return mask;
}

objectTemplate KitTemplate::toTemplate() const {
  objectTemplate result;
  result.spriteName = sprite;
  result.width = static_cast<int8_t>(width());
  result.height = static_cast<int8_t>(height());
  result.maskA = maskA();
  result.passMask = passMask();
  result.maskB = maskB();
  result.visitMask = visitMask();
  result.kind = kind;
  result.subtype = subtype;
  result.flat = flat;
  return result;
}

namespace {

// The kinds placed only on the shrines' map, so that the other maps stay
// as they were.
bool isShrinesMapKind(int kind) {
  static constexpr int kKinds[] = {11, 14, 28, 31, 38, 49, 52, 56, 64, 92, 94, 96};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// The artifact the errands' second seer asks for, which no hero there carries.
constexpr int kNowhereArtifact = 20;

// The kinds placed only on the errands' map.
bool isErrandsMapKind(int kind) { return kind == 9 || kind == 10 || kind == 15; }

// The altar of sacrifice and the hill fort stand only on the altar's map.
bool isAltarMapKind(int kind) { return kind == 2 || kind == 35; }

// The trading post stands only on the market towns' map.
bool isMarketMapKind(int kind) { return kind == 99; }
// The one-way teleporter's entrance and the object that gives morale and
// movement once stand only on the curios' map.
bool isCuriosMapKind(int kind) { return kind == 43 || kind == 110; }

// The curios' objects of the dispatcher's own that no other map holds.
bool isCuriosInPlaceKind(int kind) {
  static constexpr int kKinds[] = {13, 27, 37, 58, 60, 80, 95, 97, 99, 106};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// The war-machine factory and the dwelling of guarded fifth-tier creatures
// stand only on the harbour's map.
bool isHarbourMapTemplate(int kind, int subtype) { return kind == 106 || (kind == 17 && subtype == 35); }

bool isMonsterKind(int kind) { return kind == 54 || (kind >= 71 && kind <= 75) || (kind >= 162 && kind <= 164); }

using Shape = std::vector<std::string>;
const Shape kPickup = {"W"};
const Shape kStanding = {"V"};
const Shape kSmall = {"XX", "XW"};
const Shape kWide = {"XXX", "XXW"};
const Shape kMine = {"XXX", "XWX"};
const Shape kTall = {"X", "W"};
const Shape kTown = {".XXX.", "XXXXX", "XXVXX"};
const Shape kGateway = {"WWW", "XXX"};
const Shape kGarrison = {"XW"};
const Shape kKeyGate = {"XWX"};

struct TemplateGroup {
  int kind;
  std::vector<int> subtypes;
  const Shape* shape;
  int frames = 1;
  bool flat = false;
};

std::vector<KitTemplate> makeTemplates() {
  const TemplateGroup groups[] = {
      {98, {0, 1, 2, 3, 4, 5, 6, 7}, &kTown},
      {77, {0}, &kTown},
      {34, {0}, &kStanding},
      {62, {0}, &kPickup},
      {70, {0}, &kStanding},
      {8, {1}, &kStanding},
      {87, {0}, &kWide},
      {36, {0}, &kStanding},
      {54, {0, 14, 28, 55, 56, 112}, &kPickup, 4},
      {71, {0}, &kPickup, 4},
      {72, {0}, &kPickup, 4},
      {73, {0}, &kPickup, 4},
      {74, {0}, &kPickup, 4},
      {75, {0}, &kPickup, 4},
      {162, {0}, &kPickup, 4},
      {163, {0}, &kPickup, 4},
      {164, {0}, &kPickup, 4},
      {5, {7, 12, 20, 30}, &kPickup},
      {65, {0}, &kPickup},
      {66, {0}, &kPickup},
      {67, {0}, &kPickup},
      {68, {0}, &kPickup},
      {69, {0}, &kPickup},
      {79, {0, 1, 2, 3, 4, 5, 6}, &kPickup},
      {76, {0}, &kPickup},
      {53, {0, 1, 2, 3, 4, 5, 6, 7}, &kMine},
      {42, {0}, &kSmall},
      {17, {0, 7, 25, 56}, &kWide},
      {20, {0, 1}, &kWide},
      {33, {0, 1}, &kGarrison},
      {83, {0, 1, 2}, &kSmall},
      {59, {0}, &kPickup},
      {91, {0}, &kPickup},
      {26, {0}, &kStanding},
      {44, {0, 1, 2}, &kPickup},
      {45, {0, 1, 2}, &kSmall},
      {111, {0}, &kGateway},
      {103, {0}, &kSmall},
      {16, {0, 1, 2, 3}, &kWide},
      {2, {0}, &kSmall},
      {35, {0}, &kWide},
      {24, {0}, &kWide},
      {25, {0}, &kWide},
      {84, {0}, &kWide},
      {85, {0}, &kWide},
      {57, {0}, &kTall},
      {4, {0}, &kSmall},
      {23, {0}, &kSmall},
      {32, {0}, &kSmall},
      {41, {0}, &kSmall},
      {47, {0}, &kSmall},
      {51, {0}, &kSmall},
      {61, {0}, &kSmall},
      {100, {0}, &kSmall},
      {107, {0}, &kSmall},
      {6, {0}, &kPickup},
      {7, {0}, &kWide},
      {12, {0}, &kSmall},
      {22, {0}, &kSmall},
      {29, {0}, &kPickup},
      {30, {0}, &kSmall},
      {39, {0}, &kSmall},
      {48, {0}, &kPickup},
      {55, {0}, &kSmall},
      {63, {0}, &kSmall},
      {78, {0}, &kSmall},
      {81, {0}, &kSmall},
      {82, {0}, &kPickup},
      {86, {0}, &kPickup},
      {88, {0}, &kSmall},
      {89, {0}, &kSmall},
      {90, {0}, &kSmall},
      {93, {0}, &kPickup},
      {101, {0}, &kSmall},
      {102, {0}, &kSmall},
      {104, {0}, &kSmall},
      {105, {0}, &kSmall},
      {108, {0}, &kSmall},
      {109, {0}, &kSmall},
      {112, {0}, &kSmall},
      {113, {0}, &kSmall},
      // The morale, luck, movement and spell-point objects and the drill
      // ground, on the shrines' map only.
      {11, {0}, &kPickup},
      {14, {0}, &kPickup},
      {28, {0}, &kPickup},
      {31, {0}, &kPickup},
      {38, {0}, &kPickup},
      {49, {0}, &kPickup},
      {52, {0}, &kPickup},
      {56, {0}, &kPickup},
      {64, {0}, &kPickup},
      {92, {0}, &kPickup},
      {94, {0}, &kPickup},
      {96, {0}, &kPickup},
      // The key givers and key gates of the eight colours and the object
      // that shrouds the land around it, on the errands' map only.
      {9, {0, 1, 2, 3, 4, 5, 6, 7}, &kKeyGate},
      {10, {0, 1, 2, 3, 4, 5, 6, 7}, &kSmall},
      {15, {0}, &kSmall},
      // Decorations: blocking rocks and trees, and a hole that is passable.
      {118, {0}, &kSmall},
      {120, {0}, &kWide},
      {124, {0}, &kStanding, 1, true},
      // The curios' one-way teleporter entrance and the morale and
      // movement gift.
      {43, {0}, &kPickup},
      {110, {0}, &kPickup},
      // The objects the dispatcher handles itself that only the curios'
      // map holds: the seer's terrain reveal, message stones and the reveal
      // of them, the lookouts, the abandoned hut, the tavern, the thieves
      // guild, the trading post and the war machine factory.
      {13, {1}, &kSmall},
      {27, {0}, &kPickup},
      {37, {0}, &kSmall},
      {58, {0}, &kSmall},
      {60, {0}, &kSmall},
      {80, {0}, &kSmall},
      {95, {0}, &kSmall},
      {97, {0}, &kWide},
      {99, {0}, &kWide},
      {106, {0}, &kWide},
      // The harbour's dwelling of guarded creatures (its war-machine factory is
      // the curios' one above).
      {17, {35}, &kWide},
  };
  std::vector<KitTemplate> templates;
  for (const TemplateGroup& group : groups) {
    for (int subtype : group.subtypes) {
      KitTemplate entry;
      char name[16];
      std::snprintf(name, sizeof name, "k%03ds%03d.def", group.kind, subtype);
      entry.sprite = name;
      entry.kind = group.kind;
      entry.subtype = subtype;
      entry.shape = *group.shape;
      entry.frames = group.frames;
      entry.flat = group.flat;
      // The hole's single cell is not visited: it only marks the ground.
      if (group.kind == 124) entry.shape = {"."};
      templates.push_back(std::move(entry));
    }
  }
  return templates;
}

// The map's own generator (xorshift), so that the maps never depend on the
// game's random numbers.
class MapRandom {
 public:
  explicit MapRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int range(int low, int high) { return low + static_cast<int>(next() % static_cast<uint32_t>(high - low + 1)); }
  bool chance(int percent) { return range(0, 99) < percent; }

 private:
  uint32_t state_;
};

struct MapSpec {
  std::string fileName;
  std::string title = {};  // empty: a name made from the file's name
  int size = 36;
  bool twoLevels = false;
  int players = 2;
  bool teams = false;
  uint8_t victory = kNoCondition;
  uint8_t loss = kNoCondition;
  bool everyKind = false;     // an object of every template
  int extraObjects = 0;       // further objects on each level
  bool humanAgainstComputer = false;  // player 0 only human, the others only computers
  bool holdsBackHeroZero = false;
  bool visitObjects = false;  // resources and treasure around the first hero
  bool encounterObjects = false;  // monsters, a mine, a dwelling and more around the first hero
  bool crossing = false;  // a laid-out way west of the first town: terrains, a lake, towns, two heroes
  bool rivalObjects = false;  // a monster beside the first hero; a mine and resources between the two heroes
  bool heroAtOwnGate = false;  // the first hero beside its town's free gate (no hero put in the main town)
  int heroesPerPlayer = 1;  // heroes near each player's town
  bool shortWin = false;  // the first hero one step from the neutral town's free gate, the town to take
  bool veteran = false;  // the first hero short of level 2, with a strong army, beside a lone weak monster
  bool arena = false;  // the first hero's creatures with abilities, a monster beside it, the computer's castle near
  bool vaults = false;  // a creature bank three steps east of the first hero, and more guarded treasure around it
  bool shrines = false;  // the first hero with a spell book among the skill, shrine and bonus objects, a second beside it
  bool quests = false;  // seer huts, map events and an event object on the first hero's way east
  // Short win: the first hero's cell (x > 0), the town to take's gate
  // diagonally above and left of it.
  int firstHeroX = 0, firstHeroY = 0;
  int carriedPlaceholders = 0;  // hero placeholders 1..n of the first colour near its town
  bool campaignOnly = false;    // a map the campaign files hold, not one of "maps/"
  bool warlords = false;  // both first heroes carry artifacts to wear, with more on the ground beside them
  bool spells = false;  // the crossing with a second boat and an own second town; the first hero casts every spell
  bool altar = false;  // the first hero with 25 artifacts and a few stacks beside an altar and a hill fort
  bool market = false;  // the first colour owns a town of every type, all built; a trading post and a merchant
  bool curios = false;  // lying artifacts and scrolls, teleporters and single-visit gifts east and south of the first hero
  bool grail = false;  // three obelisks a day's walk from the first hero, the grail three cells west of it
  bool hearths = false;  // red's strong hero two steps from blue's weak one, blue's town behind it
  bool harbour = false;  // shipyards, a lake, dwellings, a guarded mine and a factory around the first hero
  bool meeting = false;  // two heroes of the first colour side by side by the second's town, hero, a garrison, a monster
  bool kingdom = false;  // the first colour's kingdom: six heroes, five towns, mines, dwellings, garrisons, shipyards
  bool casters = false;  // the first hero beside a computer hero who casts, armies alike
  bool quietNeighbour = false;  // a computer colour with one hero beside a human town without a hero, weakly held
  bool alliedBanners = false;  // the first two colours allied, the second rich and with a marketplace
  bool isles = false;  // a sea between the first colour's harbour town and an island with a mine and a chest
  uint32_t seed = 1;
};

// The adventure spells: the crossing's lake a short walk west of the first
// hero with a boat at each end, an own second town over the road and open
// grass between; the hero wears the spell book and the four school books
// and is an expert of every school.
MapSpec spellsMapSpec() {
  return {.fileName = "spells.qzm", .title = "The spell book", .twoLevels = true, .players = 3, .teams = true,
          .humanAgainstComputer = true, .crossing = true, .spells = true, .seed = 1000};
}

// Curios: the first hero on open land with a one-way teleporter two cells
// east of it and, past its exit, an artifact with a note; rows of lying
// artifacts, scrolls, gifts and teleporters below (placeCuriosObjects).
MapSpec curiosMapSpec() {
  return {.fileName = "curios.qzm", .title = "Curios", .size = 72, .twoLevels = true,
          .humanAgainstComputer = true, .curios = true, .seed = 1900};
}

// The grail: the first hero on open grass with three obelisks a day's
// walk around it, the first three cells east on its row, and the grail
// buried exactly (radius 0) on free grass three cells west of it.
MapSpec grailMapSpec() {
  return {.fileName = "grail.qzm", .title = "The grail", .humanAgainstComputer = true, .grail = true, .seed = 2000};
}

// A network game of three: red, blue and tan may each be human. Red's
// strong hero stands two steps from blue's weak one, blue's town behind
// it; tan is a day's walk away, its hero by its town free to roam (the
// captive's prison and unexplored land within a day's walk of it);
// taking blue's town wins.
// A quiet neighbour: the computer's first colour, with a town of two
// dwellings and one hero, and the person's second colour with one town a
// road of about 20 cells away, held by a few creatures and no hero; piles,
// a mine, a dwelling and a monster lie on the road between them.
MapSpec quietNeighbourMapSpec() {
  return {.fileName = "quiet.qzm", .title = "Quiet neighbour", .quietNeighbour = true, .seed = 2100};
}

// Isles: the first colour's town, of a type with a shipyard, launches its
// boats into a channel that opens on a sea; the island in the sea, reached
// only by water, holds a mine and a treasure chest. Rock walls the town's
// land in and lines the channel, so the town's heroes go on by boat
// (layIsles).
MapSpec islesMapSpec() {
  return {.fileName = "isles.qzm", .title = "Isles", .isles = true, .seed = 2200};
}

MapSpec hearthsMapSpec() {
  return {.fileName = "hearths.qzm", .title = "Three hearths", .players = 3, .victory = 6, .hearths = true,
          .seed = 1900};
}

// Two heroes meet: the first colour's hero, wearing an artifact in every
// slot with twelve more in its backpack and several stacks, with a second
// hero of its own leading a single stack on the cell east of it; the second
// colour's town, one of its heroes, a garrison and a monster are in view.
MapSpec meetingMapSpec() {
  return {.fileName = "meeting.qzm", .title = "The meeting", .humanAgainstComputer = true, .meeting = true,
          .seed = 1900};
}

// Boats and dwellings: the first hero by a lake with a shipyard that
// launches onto it and one that cannot, a boat, the far shore to land on
// with a dwelling beside the landing, and around them dwellings (free
// first-tier creatures, guarded ones, four kinds), a guarded mine, a
// lighthouse, a creature pool and a war-machine factory; its own town has
// its first dwellings built. The layout is in layHarbour.
MapSpec harbourMapSpec() {
  return {.fileName = "harbour.qzm", .title = "The harbour", .size = 72, .humanAgainstComputer = true,
          .harbour = true, .seed = 2000};
}

// A kingdom to look over: the first colour leads six heroes (the first
// with twelve artifacts in its backpack, one visiting an own town) and owns
// five towns (one of the sixth type with its building 22 and two dwellings,
// one with the third dwelling and its upgrade), two gold mines, a
// lighthouse, two dwellings, two garrisons and three shipyards; an
// abandoned gold mine stands near the first hero. The layout is in
// placeKingdomObjects.
MapSpec kingdomMapSpec() {
  return {.fileName = "kingdom.qzm", .title = "The kingdom", .size = 72, .humanAgainstComputer = true,
          .kingdom = true, .seed = 2100};
}

// A duel with a caster: the first colour's hero stands beside the second
// colour's, a hero of a casting class with the spell book, a blessing, the
// school book that holds damage spells and spell points; both lead the
// same army.
MapSpec castersDuelMapSpec() {
  return {.fileName = "casters.qzm", .title = "Caster's duel", .humanAgainstComputer = true, .casters = true,
          .seed = 2100};
}

// Allied banners: the person (the first colour) and the computer's second
// colour fight on one side, the third colour on the other. Raiders empty
// the person's stores on the first day, while the ally's town has its
// marketplace and its treasury holds far more than it needs, so the ally
// shares its surplus at the end of its first turn.
MapSpec alliedBannersMapSpec() {
  return {.fileName = "banners.qzm", .title = "Allied banners", .players = 3, .humanAgainstComputer = true,
          .alliedBanners = true, .seed = 2200};
}

std::vector<MapSpec> mapSpecs() {
  std::vector<MapSpec> specs;
  // Small maps, one for each victory condition, the loss conditions in turn.
  for (int n = 0; n <= 10; ++n) {
    MapSpec spec;
    char name[32];
    std::snprintf(name, sizeof name, "small%02d.qzm", n);
    spec.fileName = name;
    spec.players = 2 + n % 3;
    spec.teams = n % 4 == 3;
    spec.victory = static_cast<uint8_t>(n);
    spec.loss = static_cast<uint8_t>(n % 3);
    spec.holdsBackHeroZero = n == 1;
    spec.seed = 100 + static_cast<uint32_t>(n);
    specs.push_back(spec);
  }
  // The larger maps hold an object of every kind; the largest is the one
  // the benchmark reads.
  specs.push_back({.fileName = "medium.qzm", .size = 72, .twoLevels = true, .players = 4,
                   .teams = true, .everyKind = true, .extraObjects = 40, .seed = 200});
  specs.push_back({.fileName = "large.qzm", .size = 108, .players = 6, .victory = 9,
                   .everyKind = true, .extraObjects = 300, .seed = 300});
  specs.push_back({.fileName = "huge.qzm", .size = 144, .twoLevels = true, .players = 8,
                   .teams = true, .loss = 2, .everyKind = true, .extraObjects = 2500, .seed = 400});
  // Objects on about a quarter of the cells of both levels: the map view's
  // and the radar's benchmark and pictures.
  specs.push_back({.fileName = "dense.qzm", .size = 144, .twoLevels = true, .players = 8,
                   .everyKind = true, .extraObjects = 4000, .seed = 900});
  specs.push_back({.fileName = "test.qzm", .seed = 500});
  specs.push_back({.fileName = "tutorial.tut", .title = "Tutorial", .humanAgainstComputer = true, .seed = 600});
  // The game a start without a chosen scenario plays.
  specs.push_back({.fileName = "duel.qzm", .humanAgainstComputer = true,
                   .visitObjects = true, .encounterObjects = true, .seed = 700});
  // Two players who may both be human, each with a hero: a monster stands
  // beside the first, a mine and resources lie between them.
  specs.push_back({.fileName = "rivals.qzm", .rivalObjects = true, .seed = 1100});
  // A map of a single colour, which multiplayer set-ups do not list.
  specs.push_back({.fileName = "solo.qzm", .players = 1, .seed = 800});
  // The first player's hero stands beside its own town of the first type,
  // whose gate is free: one step takes it in.
  specs.push_back({.fileName = "gate.qzm", .humanAgainstComputer = true,
                   .heroAtOwnGate = true, .seed = 1200});
  // Walking and sailing: the first player's hero sets out from its town
  // (where the game start adds a second) over road, grass, swamp and sand
  // to a lake with a boat, past an allied town and a defended enemy one;
  // the way across the map takes more than a day.
  specs.push_back({.fileName = "crossing.qzm", .twoLevels = true, .players = 3,
                   .teams = true, .humanAgainstComputer = true, .crossing = true, .seed = 1000});
  // Computer turns: a large map where the first colour leads eight heroes
  // out of its town among resource piles, unowned mines and dwellings and
  // monsters (the computer turn's benchmark), and a small one where two
  // colours with a town and two heroes each play against each other.
  specs.push_back({.fileName = "ai144.qzm", .size = 144, .twoLevels = true,
                   .extraObjects = 300, .heroesPerPlayer = 8, .seed = 1100});
  specs.push_back({.fileName = "ai36.qzm", .extraObjects = 30, .heroesPerPlayer = 2,
                   .seed = 1200});
  // Won in a step: the first player's hero stands beside the gate of the
  // neutral town, which nobody defends, and taking it wins.
  specs.push_back({.fileName = "shortwin.qzm", .title = "Short win", .victory = 6,
                   .humanAgainstComputer = true, .shortWin = true, .seed = 1300});
  // A won fight raises the first player's hero a level: it starts a little
  // short of it, beside a weak monster that stands its ground.
  specs.push_back({.fileName = "veteran.qzm", .title = "Zenith of a Veteran", .humanAgainstComputer = true,
                   .veteran = true, .seed = 1300});
  // Battles of the creatures with abilities: the first hero, a master of
  // the four schools with the spell book and the four school books, leads
  // seven of them; a monster that neither joins nor flees stands beside it,
  // and the computer's castle (of the town type whose seed this is) is a
  // short walk away.
  specs.push_back({.fileName = "arena.qzm", .title = "The arena", .humanAgainstComputer = true, .arena = true,
                   .seed = 1300});
  // Guarded treasure: the first hero, leading an army that beats the
  // nearest guards, has a creature bank's entrance three steps east, and
  // banks of other kinds, a guarded hoard and the three guarded treasures
  // lie a short walk around.
  specs.push_back({.fileName = "vaults.qzm", .title = "The vaults", .humanAgainstComputer = true, .vaults = true,
                   .seed = 1400});
  // The objects that raise skills, teach spells and give morale, luck,
  // movement and spell points, all within two days' walk of the first
  // hero, who carries the spell book; a second hero of its own beside it.
  specs.push_back({.fileName = "shrines.qzm", .title = "The shrines", .size = 72, .humanAgainstComputer = true,
                   .shrines = true, .seed = 1400});
  // Quests and events within a day's walk east of the first hero: a seer
  // hut whose artifact lies on the way and one whose artifact is nowhere,
  // a one-time guarded map event and a repeating one on the path, and an
  // event object; a second hero of the first colour stands by its town.
  specs.push_back({.fileName = "quests.qzm", .title = "Errands", .humanAgainstComputer = true,
                   .heroesPerPlayer = 2, .quests = true, .seed = 1400});
  // The campaigns' maps. The first campaign opens with its hero one step
  // from the town to take, and goes on to a map whose first colour has
  // placeholders for the heroes it carries; the other scenarios play on a
  // map where any of eight colours may be human.
  specs.push_back({.fileName = "campaign-first.qzm", .title = "The first march", .size = 72, .victory = 6,
                   .humanAgainstComputer = true, .shortWin = true, .firstHeroX = 64, .firstHeroY = 57,
                   .campaignOnly = true, .seed = 1500});
  specs.push_back({.fileName = "campaign-second.qzm", .title = "The carried banners", .humanAgainstComputer = true,
                   .carriedPlaceholders = 4, .campaignOnly = true, .seed = 1600});
  specs.push_back({.fileName = "campaign-eight.qzm", .title = "Eight banners", .size = 72, .players = 8,
                   .campaignOnly = true, .seed = 1700});
  // Two computer warlords, each with a second hero: the first heroes carry
  // artifacts in their backpacks (two for one doll slot, a morale and a
  // luck artifact), the second colour's wears the spell book, and two
  // artifacts lie on the ground beside each of them. The second colour
  // also holds two towns of the town-gate type, far apart.
  specs.push_back({.fileName = "warlords.qzm", .title = "Two warlords", .heroesPerPlayer = 2, .warlords = true,
                   .seed = 1500});
  specs.push_back(spellsMapSpec());
  // Sacrifice and upgrades: the first hero, of a class of the sixth town
  // type, wears and carries 25 artifacts of every class and leads a few
  // stacks; an altar of sacrifice and a hill fort stand beside it, and its
  // own town, of the fifth town type with the skeleton transformer, a step
  // away.
  specs.push_back({.fileName = "altar.qzm", .title = "The altar", .humanAgainstComputer = true, .altar = true,
                   .seed = 1804});
  // Markets: the first colour owns a town of every type with every
  // building built; its hero, without the spell book, stands one step
  // from the gate of its own town of the third type (the seed's), with a
  // trading post and an artifact merchant beside it and a university
  // beside the town.
  specs.push_back({.fileName = "market.qzm", .title = "Market towns", .humanAgainstComputer = true,
                   .heroAtOwnGate = true, .market = true, .seed = 1802});
  specs.push_back(curiosMapSpec());
  specs.push_back(grailMapSpec());
  specs.push_back(hearthsMapSpec());
  specs.push_back(meetingMapSpec());
  specs.push_back(harbourMapSpec());
  specs.push_back(kingdomMapSpec());
  specs.push_back(castersDuelMapSpec());
  specs.push_back(quietNeighbourMapSpec());
  specs.push_back(alliedBannersMapSpec());
  specs.push_back(islesMapSpec());
  return specs;
}

constexpr int8_t kDirt = 0;
constexpr int8_t kSand = 1;
constexpr int8_t kGrass = 2;
constexpr int8_t kSwamp = 4;
constexpr int8_t kSubterranean = 6;
constexpr int8_t kWater = kTerrainWater;
constexpr int8_t kRock = kTerrainRock;
constexpr int kTerrainKinds = 10;

struct Place {
  int x = 0;  // the anchor
  int y = 0;
  int level = 0;
  mapPoint entrance;
};

class MapBuilder {
 public:
  explicit MapBuilder(const MapSpec& spec)
      : spec_(spec), size_(spec.size), levels_(spec.twoLevels ? 2 : 1), random_(spec.seed) {
    const size_t cells = static_cast<size_t>(size_) * size_ * levels_;
    terrain_.assign(cells, kGrass);
    blocked_.assign(cells, 0);
    map_.cells.assign(cells, scenarioCell{});
    for (const KitTemplate& entry : KitTemplates()) templateOf_[{entry.kind, entry.subtype}] = &entry;
  }

  scenarioMap build() {
    for (int level = 0; level < levels_; ++level) makeTerrain(level);
    placeTowns();
    if (spec_.crossing) layCrossing();
    if (spec_.harbour) layHarbour();
    joinTownsByRoads();
    digDocks();
    if (spec_.isles) layIsles();
    for (int level = 0; level < levels_; ++level) drawRiver(level);
    restoreMissingTerrains();
    finishCells();
    placeHeroes();
    if (spec_.market) placeMarketUniversity();
    if (spec_.market) placeMarketObjects();
    if (spec_.market) placeMarketTownWindowObjects();
    if (spec_.kingdom) placeKingdomObjects();
    if (spec_.market) placeTavernGuildObjects();
    if (spec_.hearths) placeHearthsHero();
    if (spec_.casters) placeCastersDuelHero();
    if (spec_.isles) placeIslandObjects();
    // The isles' only treasure is the island's.
    if (!spec_.isles) placeObjects();
    if (spec_.visitObjects) placeVisitObjects();
    if (spec_.encounterObjects) placeEncounterObjects();
    if (spec_.crossing) placeCrossingObjects();
    if (spec_.rivalObjects) placeRivalObjects();
    if (spec_.quests) placeQuestObjects();
    if (spec_.quietNeighbour) placeQuietNeighbourObjects();
    // Last, so that every other object stands where it stood before.
    if (spec_.warlords) AddTwoWarlordsMines();
    if (spec_.warlords) AddTwoWarlordsGateTowns();
    writeHeader();
    if (spec_.quietNeighbour) quietNeighbourHeader();
    addEventsAndRumours();
    return std::move(map_);
  }

 private:
  size_t at(int x, int y, int level) const {
    return static_cast<size_t>(x) + static_cast<size_t>(size_) * (static_cast<size_t>(y) + size_ * level);
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }
  bool isLand(int x, int y, int level) const {
    const int8_t kind = terrain_[at(x, y, level)];
    return kind != kWater && kind != kRock;
  }

  // Regions of terrain around scattered seeds. The first ten seeds of the
  // surface take the ten terrains, so that every kind is on the map.
  void makeTerrain(int level) {
    const int seeds = std::max(12, size_ * size_ / 180);
    struct Seed {
      int x;
      int y;
      int8_t terrain;
    };
    std::vector<Seed> points;
    for (int i = 0; i < seeds; ++i) {
      int8_t kind;
      if (level == 0) {
        kind = i < kTerrainKinds ? static_cast<int8_t>(i) : static_cast<int8_t>(random_.range(0, 5));
      } else {
        static constexpr int8_t kUnderground[] = {kSubterranean, kSubterranean, 7, kRock, kWater, 5, 0};
        kind = kUnderground[i < 7 ? i : random_.range(0, 1)];
      }
      points.push_back({random_.range(0, size_ - 1), random_.range(0, size_ - 1), kind});
    }
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) {
        int best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < seeds; ++i) {
          const int dx = points[i].x - x;
          const int dy = points[i].y - y;
          const int distance = dx * dx + dy * dy;
          if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
          }
        }
        terrain_[at(x, y, level)] = points[best].terrain;
      }
    }
  }

  // Makes the cells land (grass where they were water or rock).
  void clearToLand(int left, int top, int right, int bottom, int level) {
    for (int y = std::max(0, top); y <= std::min(size_ - 1, bottom); ++y) {
      for (int x = std::max(0, left); x <= std::min(size_ - 1, right); ++x) {
        if (!isLand(x, y, level)) terrain_[at(x, y, level)] = kGrass;
      }
    }
    if (cellsFinished_) refinishCells(left - 1, top - 1, right + 1, bottom + 1, level);
  }

  const KitTemplate& kitTemplate(int kind, int subtype) const { return *templateOf_.at({kind, subtype}); }

  uint32_t templateIndex(const KitTemplate& entry) {
    auto found = templateIndex_.find(entry.sprite);
    if (found != templateIndex_.end()) return found->second;
    const auto index = static_cast<uint32_t>(map_.templates.size());
    map_.templates.push_back(entry.toTemplate());
    templateIndex_[entry.sprite] = index;
    return index;
  }

  // The entrance cell of an object of the template anchored there.
  static mapPoint entranceOf(const KitTemplate& entry, int x, int y, int level) {
    for (int r = 0; r < entry.height(); ++r) {
      for (int c = 0; c < entry.width(); ++c) {
        if (MaskHas(entry.visitMask(), c, r)) return mapPoint::Pack(x - c, y - r, level);
      }
    }
    return mapPoint::Pack(x, y, level);
  }

  // Whether the template fits with its anchor there: its cells on free
  // land, with a free ring around them.
  bool fits(const KitTemplate& entry, int x, int y, int level) const {
    for (int cy = y - entry.height(); cy <= y + 1; ++cy) {
      for (int cx = x - entry.width(); cx <= x + 1; ++cx) {
        if (!inside(cx, cy) || blocked_[at(cx, cy, level)] || !isLand(cx, cy, level)) return false;
      }
    }
    return true;
  }

  void occupy(const KitTemplate& entry, int x, int y, int level) {
    for (int cy = y - entry.height() + 1; cy <= y; ++cy) {
      for (int cx = x - entry.width() + 1; cx <= x; ++cx) blocked_[at(cx, cy, level)] = 1;
    }
  }

  // Adds an object of the template at the anchor; its record is filled
  // for its kind.
  scenarioObject& addObject(const KitTemplate& entry, int x, int y, int level) {
    occupy(entry, x, y, level);
    scenarioObject object;
    object.x = static_cast<uint8_t>(x);
    object.y = static_cast<uint8_t>(y);
    object.level = static_cast<uint8_t>(level);
    object.templateIndex = templateIndex(entry);
    fillRecord(entry, object);
    map_.objects.push_back(std::move(object));
    return map_.objects.back();
  }

  // Looks for room for the template, near (nearX, nearY) when radius is
  // given, else anywhere on the level.
  bool findPlace(const KitTemplate& entry, int level, Place& place, int nearX = -1, int nearY = -1,
                 int radius = 0) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      int x;
      int y;
      if (radius > 0) {
        x = nearX + random_.range(-radius, radius);
        y = nearY + random_.range(-radius, radius);
      } else {
        x = random_.range(entry.width(), size_ - 2);
        y = random_.range(entry.height(), size_ - 2);
      }
      if (!fits(entry, x, y, level)) continue;
      place = {x, y, level, entranceOf(entry, x, y, level)};
      return true;
    }
    return false;
  }

  scenarioObject* placeSomewhere(const KitTemplate& entry, int level, Place* where = nullptr, int nearX = -1,
                                 int nearY = -1, int radius = 0) {
    Place place;
    if (!findPlace(entry, level, place, nearX, nearY, radius)) return nullptr;
    if (where) *where = place;
    return &addObject(entry, place.x, place.y, level);
  }

  // The players' main towns on a ring around the middle, then a neutral
  // town and two random ones (one owned) on larger maps.
  void placeTowns() {
    const double middle = (size_ - 1) / 2.0;
    const double radius = size_ * 0.32;
    const int extraTowns = spec_.everyKind ? 3 : 1;
    const int count = spec_.players + extraTowns;
    // The market towns' home town stands at the top of the ring, so that
    // the first colour's other towns, listed as their gates are found row
    // by row, can all come after it.
    const double firstAngle = spec_.market ? 0.3 - std::numbers::pi / 2 : 0.3;
    for (int i = 0; i < count; ++i) {
      const double angle = 2 * std::numbers::pi * i / count + firstAngle;
      const KitTemplate& shape = kitTemplate(98, 0);
      int x = static_cast<int>(std::lround(middle + radius * std::cos(angle))) + shape.width() / 2;
      int y = static_cast<int>(std::lround(middle + radius * std::sin(angle))) + shape.height() / 2;
      if (spec_.shortWin && spec_.firstHeroX > 0 && i == spec_.players) {
        // The gate one step up and left of the first hero.
        x = spec_.firstHeroX - 1 + (shape.width() - 1) / 2;
        y = spec_.firstHeroY - 1;
      }
      x = std::clamp(x, shape.width() + 1, size_ - 3);
      y = std::clamp(y, shape.height() + 1, size_ - 4);
      clearToLand(x - shape.width() - 1, y - shape.height() - 1, x + 2, y + 3, 0);
      towns_.push_back({x, y, 0, entranceOf(shape, x, y, 0)});
      for (int cy = y - shape.height() + 1; cy <= y; ++cy) {
        for (int cx = x - shape.width() + 1; cx <= x; ++cx) blocked_[at(cx, cy, 0)] = 1;
      }
    }
  }

  // Roads from the cell below each town's gate to the next town's, around
  // the ring, found around the towns; water and rock on the way become
  // land.
  void joinTownsByRoads() {
    const size_t links = towns_.size() > 2 ? towns_.size() : towns_.size() - 1;
    for (size_t i = 0; i < links; ++i) {
      const Place& from = towns_[i];
      const Place& to = towns_[(i + 1) % towns_.size()];
      const std::vector<std::pair<int, int>> path =
          findPath(from.entrance.x(), from.entrance.y() + 1, to.entrance.x(), to.entrance.y() + 1);
      const uint8_t road = static_cast<uint8_t>(1 + i % 3);
      for (const auto& [x, y] : path) {
        if (!isLand(x, y, 0)) terrain_[at(x, y, 0)] = kDirt;
        scenarioCell& cell = map_.cells[at(x, y, 0)];
        cell.road = road;
        cell.roadPicture = static_cast<uint8_t>(random_.range(0, 11));
        roads_.push_back(at(x, y, 0));
      }
    }
    for (size_t index : roads_) blocked_[index] = 1;
  }

  // A player's town of a type that can have a shipyard gets water for its
  // boats two rows below its gate, beside the road.
  void digDocks() {
    for (int i = 0; i < spec_.players; ++i) {
      const int type = townTypeOf(i);
      if (type != 0 && type != 4 && type != 7) continue;
      const mapPoint gate = towns_[static_cast<size_t>(i)].entrance;
      for (int dx : {1, -1}) {
        const int x = gate.x() + dx;
        const int y = gate.y() + 2;
        if (!inside(x, y) || blocked_[at(x, y, 0)]) continue;
        terrain_[at(x, y, 0)] = kWater;
        blocked_[at(x, y, 0)] = 1;
        break;
      }
    }
  }

  // A shortest way on level 0 that goes around the towns.
  std::vector<std::pair<int, int>> findPath(int fromX, int fromY, int toX, int toY) const {
    std::vector<int> previous(static_cast<size_t>(size_) * size_, -1);
    std::deque<int> queue;
    const int start = fromX + size_ * fromY;
    const int goal = toX + size_ * toY;
    previous[start] = start;
    queue.push_back(start);
    while (!queue.empty() && previous[goal] < 0) {
      const int here = queue.front();
      queue.pop_front();
      static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& step : kSteps) {
        const int x = here % size_ + step[0];
        const int y = here / size_ + step[1];
        if (!inside(x, y)) continue;
        const int next = x + size_ * y;
        if (previous[next] >= 0 || (blocked_[at(x, y, 0)] && next != goal)) continue;
        previous[next] = here;
        queue.push_back(next);
      }
    }
    std::vector<std::pair<int, int>> path;
    if (previous[goal] < 0) return path;
    for (int cell = goal;; cell = previous[cell]) {
      path.emplace_back(cell % size_, cell / size_);
      if (cell == start) break;
    }
    return path;
  }

  // A river across the level from west to east, over land only.
  void drawRiver(int level) {
    int y = random_.range(size_ / 4, size_ * 3 / 4);
    const uint8_t river = static_cast<uint8_t>(level == 0 ? random_.range(1, 3) : 4);
    for (int x = 0; x < size_; ++x) {
      if (random_.chance(30)) y = std::clamp(y + random_.range(-1, 1), 1, size_ - 2);
      const size_t index = at(x, y, level);
      if (!isLand(x, y, level) || blocked_[index]) continue;
      map_.cells[index].river = river;
      map_.cells[index].riverPicture = static_cast<uint8_t>(random_.range(0, 11));
      blocked_[index] = 1;
    }
  }

  // The towns and roads may have taken the whole of a small region: a
  // terrain no longer on the surface gets a patch of its own where nothing
  // stands.
  void restoreMissingTerrains() {
    constexpr int kPatch = 3;
    for (int8_t kind = 0; kind < kTerrainKinds; ++kind) {
      bool present = false;
      for (int y = 0; y < size_ && !present; ++y) {
        for (int x = 0; x < size_ && !present; ++x) present = terrain_[at(x, y, 0)] == kind;
      }
      for (int attempt = 0; attempt < 1000 && !present; ++attempt) {
        const int left = random_.range(1, size_ - kPatch - 1);
        const int top = random_.range(1, size_ - kPatch - 1);
        bool free = true;
        for (int y = top - 1; y <= top + kPatch && free; ++y) {
          for (int x = left - 1; x <= left + kPatch && free; ++x) {
            free = !blocked_[at(x, y, 0)] && map_.cells[at(x, y, 0)].river == 0;
          }
        }
        if (!free) continue;
        for (int y = top; y < top + kPatch; ++y) {
          for (int x = left; x < left + kPatch; ++x) terrain_[at(x, y, 0)] = kind;
        }
        present = true;
      }
    }
  }

  // Pictures and flags: land next to water is a coast and water next to
  // land shows the shore on the sides where the land is; rivers and roads
  // show the joins to their neighbours. The cell's mirror and flip flags
  // turn the drawn frames to the side they face.
  void finishCells() {
    for (int level = 0; level < levels_; ++level) {
      for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
          const uint8_t bits = finishCell(x, y, level, random_);
          map_.cells[at(x, y, level)].bits =
              static_cast<uint8_t>(bits | bandBits(x, y, level, true) | bandBits(x, y, level, false));
        }
      }
    }
    cellsFinished_ = true;
  }

  // The cell's terrain, its picture and the orientation and coast bits
  // that go with them (the river's and road's bits are the caller's).
  uint8_t finishCell(int x, int y, int level, MapRandom& random) {
    scenarioCell& cell = map_.cells[at(x, y, level)];
    cell.terrain = terrain_[at(x, y, level)];
    auto water = [&](int dx, int dy) {
      return !inside(x + dx, y + dy) || terrain_[at(x + dx, y + dy, level)] == kWater;
    };
    auto land = [&](int dx, int dy) { return inside(x + dx, y + dy) && !water(dx, dy); };
    // The draws of the random pictures stay, so the rest of the map
    // comes out as before.
    const uint8_t randomBits = static_cast<uint8_t>(random.range(0, 0x3F));
    uint8_t bits = randomBits & (kTerrainMirror | kTerrainFlip);
    if (cell.terrain == kWater) {
      const int variant = random.range(0, 19);
      const FrameChoice shore = ShoreFrame(land(0, -1), land(1, -1), land(1, 0), land(1, 1), land(0, 1),
                                           land(-1, 1), land(-1, 0), land(-1, -1), variant);
      cell.terrainPicture = static_cast<uint8_t>(shore.frame);
      bits = static_cast<uint8_t>((shore.mirror ? kTerrainMirror : 0) | (shore.flip ? kTerrainFlip : 0));
    } else {
      cell.terrainPicture = static_cast<uint8_t>(random.range(0, 7));
      if (nearWater(x, y, level)) bits |= kScenarioCellCoastBit;
    }
    return bits;
  }

  bool nearWater(int x, int y, int level) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (inside(x + dx, y + dy) && terrain_[at(x + dx, y + dy, level)] == kWater) return true;
      }
    }
    return false;
  }

  // After the cells are finished, terrain changed inside the rectangle
  // reaches them: a changed cell gets a picture of its new terrain, the
  // water in the rectangle its shore again and the land its coast bit.
  // The pictures are drawn from a generator of the cell's own, so the rest
  // of the map comes out as before; rivers and roads keep theirs.
  void refinishCells(int left, int top, int right, int bottom, int level) {
    constexpr uint8_t kBandBits = kRiverMirror | kRiverFlip | kRoadMirror | kRoadFlip;
    for (int y = std::max(0, top); y <= std::min(size_ - 1, bottom); ++y) {
      for (int x = std::max(0, left); x <= std::min(size_ - 1, right); ++x) {
        scenarioCell& cell = map_.cells[at(x, y, level)];
        const int8_t terrain = terrain_[at(x, y, level)];
        if (cell.terrain == terrain && terrain != kWater) {
          cell.bits = static_cast<uint8_t>(cell.bits & ~kScenarioCellCoastBit);
          if (nearWater(x, y, level)) cell.bits |= kScenarioCellCoastBit;
          continue;
        }
        MapRandom random(static_cast<uint32_t>(spec_.seed) * 7919u + static_cast<uint32_t>(at(x, y, level)));
        cell.bits = static_cast<uint8_t>(finishCell(x, y, level, random) | (cell.bits & kBandBits));
      }
    }
  }

  // The picture and flags of the river (or road) through the cell.
  uint8_t bandBits(int x, int y, int level, bool river) {
    scenarioCell& cell = map_.cells[at(x, y, level)];
    const uint8_t kind = river ? cell.river : cell.road;
    if (!kind) return 0;
    auto same = [&](int dx, int dy) {
      if (!inside(x + dx, y + dy)) return false;
      const scenarioCell& next = map_.cells[at(x + dx, y + dy, level)];
      return (river ? next.river : next.road) != 0;
    };
    uint8_t& picture = river ? cell.riverPicture : cell.roadPicture;
    const FrameChoice choice = BandFrame(same(0, -1), same(1, 0), same(0, 1), same(-1, 0), picture);
    picture = static_cast<uint8_t>(choice.frame);
    const uint8_t mirror = river ? kRiverMirror : kRoadMirror, flip = river ? kRiverFlip : kRoadFlip;
    return static_cast<uint8_t>((choice.mirror ? mirror : 0) | (choice.flip ? flip : 0));
  }

  // The cell flags that mirror and flip the terrain, river and road.
  static constexpr uint8_t kTerrainMirror = 0x01, kTerrainFlip = 0x02;
  static constexpr uint8_t kRiverMirror = 0x04, kRiverFlip = 0x08;
  static constexpr uint8_t kRoadMirror = 0x10, kRoadFlip = 0x20;

  uint8_t townTypeOf(int playerIndex) const { return static_cast<uint8_t>((playerIndex * 3 + spec_.seed) % 8); }

  void placeHeroes() {
    // Towns: the players' main towns first, then the neutral and random ones.
    for (size_t i = 0; i < towns_.size(); ++i) {
      const Place& where = towns_[i];
      const bool mainTown = static_cast<int>(i) < spec_.players;
      const bool randomTown = !mainTown && i >= static_cast<size_t>(spec_.players) + 1;
      const int index = static_cast<int>(i);
      const KitTemplate& entry = randomTown ? kitTemplate(77, 0) : kitTemplate(98, mainTown ? townTypeOf(index) : 2);
      scenarioObject& object = addObject(entry, where.x, where.y, 0);
      townSetup& town = object.town;
      town.owner = mainTown ? static_cast<int8_t>(i) : -1;
      // The second random town belongs to the last player.
      if (randomTown && i + 1 == towns_.size()) town.owner = static_cast<int8_t>(spec_.players - 1);
      dressTown(object, index);
      if (spec_.alliedBanners) dressAlliedBannersTown(object, index);
    }
    // Each player's hero near its town: the first a hero of its own, the
    // others drawn for their town type when the game starts.
    for (int player = 0; player < spec_.players; ++player) {
      // Three hearths: red's hero goes beside blue's, once that stands.
      if (spec_.hearths && player == 0) continue;
      // Caster's duel: the first hero goes beside the caster.
      if (spec_.casters && player == 0) continue;
      // The quiet neighbour has no hero.
      if (spec_.quietNeighbour && player == 1) continue;
      const Place& town = towns_[player];
      Place place;
      scenarioObject* object = nullptr;
      if (spec_.crossing && player == 0) {
        place = {crossing_.x() - 2, crossing_.y() + 2, 0, mapPoint::Pack(crossing_.x() - 2, crossing_.y() + 2, 0)};
        object = &addObject(kitTemplate(34, 0), place.x, place.y, 0);
      }
      if (!object && (spec_.heroAtOwnGate || spec_.shortWin) && player == 0) {
        // Beside the road's first cell below the gate: one step from it.
        const Place& gate = spec_.shortWin ? towns_[static_cast<size_t>(spec_.players)] : town;
        const int gx = gate.entrance.x(), gy = gate.entrance.y();
        if (spec_.firstHeroX > 0) {
          // Its cell is taken whatever stands there (a road, a river).
          const int x = spec_.firstHeroX, y = spec_.firstHeroY;
          blocked_[at(x, y, 0)] = 0;
          clearToLand(x, y, x, y, 0);
          place = {x, y, 0, entranceOf(kitTemplate(34, 0), x, y, 0)};
          object = &addObject(kitTemplate(34, 0), x, y, 0);
        }
        for (const auto& [x, y] : {std::pair{gx + 1, gy + 1}, {gx - 1, gy + 1}, {gx + 1, gy + 2}, {gx - 1, gy + 2}}) {
          if (object) break;
          if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0)) continue;
          place = {x, y, 0, entranceOf(kitTemplate(34, 0), x, y, 0)};
          object = &addObject(kitTemplate(34, 0), x, y, 0);
          break;
        }
      }
      if (!object && spec_.arena && player == 0) object = placeArenaHero(place);
      if (!object && spec_.vaults && player == 0) object = placeVaultsHero(place);
      if (!object && spec_.altar && player == 0) object = placeAltarHero(place);
      if (!object && spec_.grail && player == 0) object = placeGrailHero(place);
      if (!object && spec_.curios && player == 0) object = placeCuriosHero(place);
      if (!object && spec_.meeting) object = placeMeetingHero(player, place);
      if (!object && spec_.harbour && player == 0) object = placeHarbourHero(place);
      if (!object) object = placeSomewhere(kitTemplate(34, 0), 0, &place, town.entrance.x(), town.entrance.y() + 3, 4);
      if (!object) object = placeSomewhere(kitTemplate(34, 0), 0, &place);
      if (!object) continue;
      heroPlacement& hero = object->hero;
      hero.owner = static_cast<uint8_t>(player);
      hero.heroId = -1;
      if (player == 0) {
        // The market towns' hero is of the fighting class of its kind,
        // which starts without the spell book: the mage guild offers it one.
        customHero(hero, (spec_.market ? 2 : 10) + spec_.seed % 8);
        if (spec_.arena) arenaHero(hero);
        if (spec_.vaults) vaultsHero(hero);
        if (spec_.shrines) shrinesHero(hero);
        if (spec_.spells) spellsHero(hero);
        if (spec_.altar) altarHero(hero);
        if (spec_.meeting) meetingHero(hero);
        if (spec_.kingdom) kingdomHero(hero);
        ownHero_ = place.entrance;
        if (spec_.veteran) {
          makeVeteran(hero);
          veteranAt_ = mapPoint::Pack(place.x, place.y, 0);
        }
      }
      if (spec_.warlords && player < 2) {
        if (player == 1) customHero(hero, 20 + spec_.seed % 8);
        warlordHero(hero, player);
        warlordPlaces_.push_back(place.entrance);
      }
      if (player == 1) enemyHero_ = place.entrance;
      if (spec_.hearths && player == 1) weakenHearthsHero(hero);
      // Tan's hero goes where it likes: a computer playing tan on walks it.
      if (spec_.hearths && player == 2) hero.patrol = kRoamsFreely;
      if (spec_.casters && player == 1) castersDuelCaster(hero);
      if (spec_.heroesPerPlayer > 1) hero.patrol = kRoamsFreely;
      // The quiet neighbour's computer hero goes where it likes.
      if (spec_.quietNeighbour) hero.patrol = kRoamsFreely;
      for (int extra = 1; extra < spec_.heroesPerPlayer; ++extra) {
        scenarioObject* another =
            placeSomewhere(kitTemplate(34, 0), 0, nullptr, town.entrance.x(), town.entrance.y() + 3, 8);
        if (!another) another = placeSomewhere(kitTemplate(34, 0), 0);
        if (!another) break;
        another->hero.owner = static_cast<uint8_t>(player);
        another->hero.heroId = -1;
        // The last one keeps watch over the land around where it stands.
        another->hero.patrol = extra + 1 == spec_.heroesPerPlayer ? kWatchRadius : kRoamsFreely;
      }
    }
    if (spec_.veteran) placeVeteranMonster();
    if (spec_.vaults) placeVaultObjects();
    if (spec_.shrines) placeShrinesObjects();
    if (spec_.warlords) placeWarlordArtifacts();
    if (spec_.warlords) AddTwoWarlordsVisitObjects();
    // A hero held in a prison, and a hero drawn for the last player.
    if (spec_.quietNeighbour) return;
    if (scenarioObject* prison = placeSomewhere(kitTemplate(62, 0), 0)) {
      customHero(prison->hero, 40 + spec_.seed % 8);
      prison->hero.owner = 255;
      std::strcpy(prison->hero.name, "Captive");
    }
    // The placeholders of the heroes a campaign carries in, by number.
    for (int number = 1; number <= spec_.carriedPlaceholders; ++number) {
      const mapPoint gate = towns_[0].entrance;
      if (scenarioObject* carried = placeSomewhere(kitTemplate(70, 0), 0, nullptr, gate.x(), gate.y() + 3, 8)) {
        carried->hero.owner = 0;
        carried->hero.heroId = -1;
        carried->hero.experience = number;
      }
    }
    if (scenarioObject* drawn = placeSomewhere(kitTemplate(70, 0), 0)) {
      drawn->hero.owner = static_cast<uint8_t>(spec_.players - 1);
      if (spec_.heroesPerPlayer > 1) drawn->hero.patrol = kRoamsFreely;
      drawn->hero.heroId = -1;
    }
  }

  // The arena's hero: a few steps up and right of the computer's town gate,
  // with the monster on the cell east of it.
  scenarioObject* placeArenaHero(Place& place) {
    const KitTemplate& heroShape = kitTemplate(34, 0);
    const KitTemplate& monsterShape = kitTemplate(54, kArenaMonster);
    const mapPoint gate = towns_[1].entrance;
    for (int ring = 0; ring <= 6; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int x = gate.x() + 4 + dx, y = gate.y() - 4 + dy;
          // The hero's room takes in the monster's cell and its neighbours.
          if (!fits(heroShape, x, y, 0) || !fits(monsterShape, x + 1, y, 0)) continue;
          addObject(heroShape, x, y, 0);
          const size_t hero = map_.objects.size() - 1;
          place = {x, y, 0, entranceOf(heroShape, x, y, 0)};
          scenarioObject& monster = addObject(monsterShape, x + 1, y, 0);
          monster.monsterCount = 30;
          monster.disposition = 4;  // hostile: it never joins
          monster.hasTreasure = 0;
          monster.monsterFlag1 = 1;  // it never flees
          monster.monsterFlag2 = 0;
          return &map_.objects[hero];
        }
      }
    }
    return nullptr;
  }

  // The creatures with abilities under a master of the four schools of
  // magic with the spell book and the four school books.
  static void arenaHero(heroPlacement& hero) {
    static constexpr int kSchoolSkills[] = {14, 15, 16, 17};
    hero.skillCount = 4;
    for (int i = 0; i < 4; ++i) {
      hero.skills[i] = static_cast<uint8_t>(kSchoolSkills[i]);
      hero.skillLevels[i] = 3;
    }
    static constexpr int kArmy[7][2] = {{13, 2}, {22, 6}, {24, 5}, {37, 4}, {63, 5}, {91, 6}, {103, 3}};
    for (int slot = 0; slot < 7; ++slot) {
      hero.armyTypes[slot] = kArmy[slot][0];
      hero.armyCounts[slot] = static_cast<int16_t>(kArmy[slot][1]);
    }
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    hero.worn[17] = 0;  // the spell book
    // The school books, each in the one slot it is worn in.
    for (int book = 86; book <= 89; ++book) hero.worn[book % 13] = static_cast<uint8_t>(book);
    hero.backpackCount = 0;
  }

  static constexpr int kArenaMonster = 55;

  // The spells' hero: an expert of the four schools with the spell book
  // and the four school books, so that every spell is castable.
  static void spellsHero(heroPlacement& hero) {
    static constexpr int kSchoolSkills[] = {14, 15, 16, 17};
    hero.skillCount = 4;
    for (int i = 0; i < 4; ++i) {
      hero.skills[i] = static_cast<uint8_t>(kSchoolSkills[i]);
      hero.skillLevels[i] = 3;
    }
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    hero.worn[17] = 0;
    for (int book = 86; book <= 89; ++book) hero.worn[book % 13] = static_cast<uint8_t>(book);
    // Knowledge for the points of a day's casting, each in its own slot.
    for (int artifact : {20, 42, 43, 44}) hero.worn[artifact % 13] = static_cast<uint8_t>(artifact);
    hero.backpackCount = 0;
  }

  // The grail's ground: columns -5..7 and rows -3..7 around the first
  // hero, all grass, nothing else placed there.
  static constexpr int kGrailLeft = -5, kGrailRight = 7, kGrailTop = -3, kGrailBottom = 7;

  // The grail's hero near its own town, where its whole ground is free:
  // obelisks anchored three cells east of it (their entrance on its row),
  // five east and three south, and one east and five south; the grail
  // (radius 0) three cells west of it. The ground is then kept from every
  // other object.
  scenarioObject* placeGrailHero(Place& place) {
    const KitTemplate& heroShape = kitTemplate(34, 0);
    const mapPoint gate = towns_[0].entrance;
    auto free = [this](int x, int y) {
      for (int cy = y + kGrailTop; cy <= y + kGrailBottom; ++cy) {
        for (int cx = x + kGrailLeft; cx <= x + kGrailRight; ++cx) {
          if (!inside(cx, cy) || blocked_[at(cx, cy, 0)] || !isLand(cx, cy, 0)) return false;
        }
      }
      return true;
    };
    for (int ring = 0; ring <= 20; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int x = gate.x() + dx, y = gate.y() + 5 + dy;
          if (!free(x, y)) continue;
          // Land to land: the cells' shores stay as they were made.
          for (int cy = y + kGrailTop; cy <= y + kGrailBottom; ++cy) {
            for (int cx = x + kGrailLeft; cx <= x + kGrailRight; ++cx) {
              terrain_[at(cx, cy, 0)] = kGrass;
              map_.cells[at(cx, cy, 0)].terrain = kGrass;
            }
          }
          addObject(heroShape, x, y, 0);
          const size_t hero = map_.objects.size() - 1;
          place = {x, y, 0, entranceOf(heroShape, x, y, 0)};
          for (const auto& [ox, oy] : {std::pair{3, 0}, {5, 3}, {1, 5}}) addObject(kitTemplate(57, 0), x + ox, y + oy, 0);
          addObject(kitTemplate(kObjectGrail, 0), x - 3, y, 0).grailRadius = 0;
          for (int cy = y + kGrailTop; cy <= y + kGrailBottom; ++cy) {
            for (int cx = x + kGrailLeft; cx <= x + kGrailRight; ++cx) blocked_[at(cx, cy, 0)] = 1;
          }
          return &map_.objects[hero];
        }
      }
    }
    return nullptr;
  }

  // The vaults' hero: near its own town, with a creature bank of kind 0
  // whose entrance is three cells east of it (the bank's cells between),
  // reached by two steps along the row below and one up.
  scenarioObject* placeVaultsHero(Place& place) {
    const KitTemplate& heroShape = kitTemplate(34, 0);
    const KitTemplate& bankShape = kitTemplate(16, 0);
    const mapPoint gate = towns_[0].entrance;
    for (int ring = 0; ring <= 8; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int x = gate.x() + dx, y = gate.y() + 4 + dy;
          if (!fits(heroShape, x, y, 0) || !fits(bankShape, x + 3, y, 0)) continue;
          addObject(heroShape, x, y, 0);
          const size_t hero = map_.objects.size() - 1;
          place = {x, y, 0, entranceOf(heroShape, x, y, 0)};
          addObject(bankShape, x + 3, y, 0);
          return &map_.objects[hero];
        }
      }
    }
    return nullptr;
  }

  // Soldiers of the first town's upper tiers, many enough for any bank's
  // weakest guards.
  static void vaultsHero(heroPlacement& hero) {
    static constexpr int kArmy[7][2] = {{10, 25}, {11, 25}, {8, 30}, {9, 30}, {6, 40}, {7, 40}, {4, 50}};
    for (int slot = 0; slot < 7; ++slot) {
      hero.armyTypes[slot] = kArmy[slot][0];
      hero.armyCounts[slot] = static_cast<int16_t>(kArmy[slot][1]);
    }
  }

  // Around the vaults' hero: banks of kinds 1-3, the guarded hoard and the
  // guarded treasures of types 24, 84 and 85.
  void placeVaultObjects() {
    if (ownHero_.IsNone()) return;
    static constexpr std::pair<int, int> kObjects[] = {{16, 1}, {16, 2}, {16, 3}, {25, 0}, {24, 0}, {84, 0}, {85, 0}};
    for (const auto& [kind, subtype] : kObjects) {
      for (int radius : {6, 9, 12}) {
        if (placeSomewhere(kitTemplate(kind, subtype), 0, nullptr, ownHero_.x(), ownHero_.y(), radius)) break;
      }
    }
  }

  // The altar's hero: a hero of class 12 (the sixth town type) wearing an
  // artifact in every ordinary slot, the war machines and the catapult,
  // carrying eight more (one of no class), with stacks to offer and to
  // upgrade.
  static void altarHero(heroPlacement& hero) {
    hero.heroId = 96;
    hero.portrait = 96;
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    for (int slot = 0; slot < 13; ++slot) hero.worn[slot] = static_cast<uint8_t>(13 + slot);
    hero.worn[13] = 4;
    hero.worn[14] = 5;
    hero.worn[15] = 6;
    hero.worn[16] = 3;
    hero.worn[17] = 0;
    static constexpr uint8_t kCarried[] = {2, 26, 27, 28, 29, 30, 31, 32};
    hero.backpackCount = static_cast<uint8_t>(std::size(kCarried));
    std::copy(std::begin(kCarried), std::end(kCarried), hero.backpack);
    // Upgraded at the hill fort: the one creature 2 (level 1) for 30 gold,
    // 7 of it paid; the five creatures 4 (level 2) for 1,000 gold and 5
    // mercury, 500 and 5 paid; the creatures 0 (level 0) free.
    static constexpr int kArmy[][2] = {{2, 1}, {4, 5}, {0, 15}, {27, 2}};
    for (int slot = 0; slot < 7; ++slot) {
      const bool used = slot < static_cast<int>(std::size(kArmy));
      hero.armyTypes[slot] = used ? kArmy[slot][0] : -1;
      hero.armyCounts[slot] = static_cast<int16_t>(used ? kArmy[slot][1] : 0);
    }
  }

  // The altar's hero near its own town's gate, with the altar's entrance
  // three cells east of it (the altar's cells between) and the hill fort's
  // one cell east and three south of it.
  scenarioObject* placeAltarHero(Place& place) {
    const KitTemplate& heroShape = kitTemplate(34, 0);
    const KitTemplate& altarShape = kitTemplate(2, 0);
    const KitTemplate& fortShape = kitTemplate(35, 0);
    const mapPoint gate = towns_[0].entrance;
    for (int ring = 0; ring <= 8; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int x = gate.x() + dx, y = gate.y() + 4 + dy;
          if (!fits(heroShape, x, y, 0) || !fits(altarShape, x + 3, y, 0) || !fits(fortShape, x + 1, y + 3, 0)) {
            continue;
          }
          addObject(heroShape, x, y, 0);
          const size_t hero = map_.objects.size() - 1;
          place = {x, y, 0, entranceOf(heroShape, x, y, 0)};
          addObject(altarShape, x + 3, y, 0);
          addObject(fortShape, x + 1, y + 3, 0);
          return &map_.objects[hero];
        }
      }
    }
    return nullptr;
  }

  // The curios' ground: columns -2..15 and rows -2..13 around the first
  // hero, all land (the cells' terrain is already written when the heroes
  // are placed), nothing else placed there.
  static constexpr int kCuriosLeft = -2, kCuriosRight = 15, kCuriosTop = -2, kCuriosBottom = 13;

  // The curios' hero near its own town, where its whole ground is free;
  // its objects are laid out at once (placeCuriosObjects).
  scenarioObject* placeCuriosHero(Place& place) {
    const KitTemplate& heroShape = kitTemplate(34, 0);
    const mapPoint gate = towns_[0].entrance;
    auto free = [this](int x, int y) {
      for (int cy = y + kCuriosTop; cy <= y + kCuriosBottom; ++cy) {
        for (int cx = x + kCuriosLeft; cx <= x + kCuriosRight; ++cx) {
          if (!inside(cx, cy) || blocked_[at(cx, cy, 0)] || !isLand(cx, cy, 0)) return false;
        }
      }
      return true;
    };
    for (int ring = 0; ring <= 40; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int x = gate.x() + dx, y = gate.y() + 4 + dy;
          if (!free(x, y)) continue;
          addObject(heroShape, x, y, 0);
          const size_t hero = map_.objects.size() - 1;
          place = {x, y, 0, entranceOf(heroShape, x, y, 0)};
          placeCuriosObjects(x, y);
          placeCuriosInPlaceObjects(x, y);
          return &map_.objects[hero];
        }
      }
    }
    return nullptr;
  }

  // Around the curios' hero at (x, y), anchors relative to it:
  // - row 0: the one-way teleporter's entrance (43) two cells east, its
  //   exit (44) eight cells east and an artifact with a note (no guards)
  //   two cells further;
  // - row 3: lying artifacts, whose conditions the game start draws, and
  //   one guarded by its definition;
  // - row 6: a plain scroll, a guarded one, and types 107-109;
  // - row 9: types 110, 112 and 113 and a two-way teleporter pair;
  // - row 12: three hazard teleporters, entered from above.
  // The ground is then kept from every other object.
  void placeCuriosObjects(int x, int y) {
    auto put = [&](int kind, int subtype, int dx, int dy) -> scenarioObject& {
      return addObject(kitTemplate(kind, subtype), x + dx, y + dy, 0);
    };
    put(43, 0, 2, 0);
    put(44, 0, 8, 0);
    scenarioObject& noted = put(5, 12, 10, 0);
    noted.hasMessage = 1;
    noted.message.message = "A note beside it reads: for whoever walks through the gate.";
    noted.message.hasGuards = 0;
    noted.message.guards.Clear();
    static constexpr int kLying[] = {7, 12, 20, 30, 7, 12};
    for (int i = 0; i < 6; ++i) put(5, kLying[i], 2 * i, 3).hasMessage = 0;
    scenarioObject& guarded = put(5, 20, 12, 3);
    guarded.hasMessage = 1;
    guarded.message.message = "";
    guarded.message.hasGuards = 1;
    guarded.message.guards.Clear();
    // Types A, B, A in slots of their own.
    guarded.message.guards.Add(0, 4, 0);
    guarded.message.guards.Add(2, 2, 1);
    guarded.message.guards.Add(0, 3, 2);
    scenarioObject& scroll = put(93, 0, 0, 6);
    scroll.hasMessage = 0;
    scroll.spell = 15;
    scenarioObject& guardedScroll = put(93, 0, 2, 6);
    guardedScroll.hasMessage = 1;
    guardedScroll.message.message = "";
    guardedScroll.message.hasGuards = 1;
    guardedScroll.message.guards.Clear();
    guardedScroll.message.guards.Add(0, 2, -1);
    guardedScroll.spell = 23;
    put(107, 0, 6, 6);
    put(108, 0, 9, 6);
    put(109, 0, 12, 6);
    put(110, 0, 0, 9);
    put(112, 0, 3, 9);
    put(113, 0, 6, 9);
    put(45, 1, 9, 9);
    put(45, 1, 13, 9);
    for (int dx : {2, 7, 12}) put(111, 0, dx, 12);
    for (int cy = y + kCuriosTop; cy <= y + kCuriosBottom; ++cy) {
      for (int cx = x + kCuriosLeft; cx <= x + kCuriosRight; ++cx) blocked_[at(cx, cy, 0)] = 1;
    }
  }

  // The second ground of the curios, a short walk south of the first (or
  // wherever near it there is free land): columns 0..17 and rows 0..9 from
  // its corner, anchors relative to the corner:
  // - row 2: a tower (58) at 1, a beacon (60) at 4, an obelisk at 6, the
  //   seer's reveal of the land (13, subtype 1) at 9, a garrison of the
  //   second player with a few creatures at 13 and a passage (103) at 16,
  //   whose partner lies at the same place underground (or the nearest
  //   place with room);
  // - row 5: a bottle (59) at 0, a sign without a text of its own (91) at
  //   2 and one with its text at 4, a message stone (27) at 6, a lone
  //   teleporter exit (44, subtype 2) at 8, the map of the message stones
  //   (37) at 11, the abandoned hut (80) at 14 and a tavern (95) at 17;
  // - row 8: the thieves guild (97) at 2, a trading post (99) at 6, the
  //   war machine factory (106) at 10, an artifact merchant at 14 and a
  //   university at 17.
  // Two more message stones lie somewhere on each level.
  void placeCuriosInPlaceObjects(int heroX, int heroY) {
    constexpr int kWidth = 18, kHeight = 10;
    auto free = [this](int left, int top) {
      for (int cy = top - 1; cy <= top + kHeight; ++cy) {
        for (int cx = left - 1; cx <= left + kWidth; ++cx) {
          if (!inside(cx, cy) || blocked_[at(cx, cy, 0)] || !isLand(cx, cy, 0)) return false;
        }
      }
      return true;
    };
    int left = -1, top = -1;
    for (int ring = 0; ring <= 40 && left < 0; ++ring) {
      for (int dy = -ring; dy <= ring && left < 0; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          if (free(heroX - 2 + dx, heroY + 16 + dy)) {
            left = heroX - 2 + dx;
            top = heroY + 16 + dy;
            break;
          }
        }
      }
    }
    if (left < 0) return;
    auto put = [&](int kind, int subtype, int dx, int dy) -> scenarioObject& {
      return addObject(kitTemplate(kind, subtype), left + dx, top + dy, 0);
    };
    put(58, 0, 1, 2);
    put(60, 0, 4, 2);
    put(57, 0, 6, 2);
    put(13, 1, 9, 2);
    scenarioObject& garrison = put(kObjectGarrison, 0, 13, 2);
    garrison.owner = 1;
    garrison.army.Clear();
    garrison.army.Add(0, 3, -1);
    put(103, 0, 16, 2);
    if (levels_ > 1) {
      const KitTemplate& passage = kitTemplate(103, 0);
      if (fits(passage, left + 16, top + 2, 1)) {
        addObject(passage, left + 16, top + 2, 1);
      } else {
        for (int radius : {4, 8, 16, 32}) {
          if (placeSomewhere(passage, 1, nullptr, left + 16, top + 2, radius)) break;
        }
      }
    }
    put(59, 0, 0, 5);
    put(91, 0, 2, 5).text.clear();
    put(91, 0, 4, 5).text = "East: the seer's hut. South: the traders.";
    put(27, 0, 6, 5);
    put(44, 2, 8, 5);
    put(37, 0, 11, 5);
    put(80, 0, 14, 5);
    put(95, 0, 17, 5);
    put(97, 0, 2, 8);
    put(99, 0, 6, 8);
    put(106, 0, 10, 8);
    put(7, 0, 14, 8);
    put(104, 0, 17, 8);
    for (int cy = top; cy < top + kHeight; ++cy) {
      for (int cx = left; cx < left + kWidth; ++cx) blocked_[at(cx, cy, 0)] = 1;
    }
    for (int level = 0; level < levels_; ++level) {
      for (int i = 0; i < 2; ++i) placeSomewhere(kitTemplate(27, 0), level);
    }
  }

  // The meeting's heroes: the first colour's beside the second colour's
  // town with its companion on the cell east of it, the second colour's
  // four cells east and one south, a garrison below and a monster down
  // and left, none next to another.
  scenarioObject* placeMeetingHero(int player, Place& place) {
    if (player == 1 && meetingEnemy_ < map_.objects.size()) {
      place = meetingEnemyPlace_;
      return &map_.objects[meetingEnemy_];
    }
    if (player != 0 || spec_.players < 2) return nullptr;
    const KitTemplate& heroShape = kitTemplate(34, 0);
    const KitTemplate& garrisonShape = kitTemplate(33, 0);
    const KitTemplate& monsterShape = kitTemplate(54, 0);
    const mapPoint gate = towns_[1].entrance;
    for (int ring = 0; ring <= 8; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int x = gate.x() - 2 + dx, y = gate.y() + 3 + dy;
          if (!fits(heroShape, x, y, 0) || !fits(heroShape, x + 1, y, 0) || !fits(heroShape, x + 4, y + 1, 0) ||
              !fits(garrisonShape, x + 2, y + 4, 0) || !fits(monsterShape, x - 3, y + 2, 0)) {
            continue;
          }
          addObject(heroShape, x, y, 0);
          const size_t first = map_.objects.size() - 1;
          place = {x, y, 0, entranceOf(heroShape, x, y, 0)};
          scenarioObject& second = addObject(heroShape, x + 1, y, 0);
          customHero(second.hero, 50 + spec_.seed % 8);
          second.hero.owner = 0;
          for (int slot = 0; slot < 7; ++slot) {
            second.hero.armyTypes[slot] = slot == 0 ? 4 : -1;
            second.hero.armyCounts[slot] = static_cast<int16_t>(slot == 0 ? 6 : 0);
          }
          std::fill(std::begin(second.hero.worn), std::end(second.hero.worn), 255);
          second.hero.backpackCount = 0;
          addObject(heroShape, x + 4, y + 1, 0);
          meetingEnemy_ = map_.objects.size() - 1;
          meetingEnemyPlace_ = {x + 4, y + 1, 0, entranceOf(heroShape, x + 4, y + 1, 0)};
          addObject(garrisonShape, x + 2, y + 4, 0);
          scenarioObject& monster = addObject(monsterShape, x - 3, y + 2, 0);
          monster.monsterCount = 12;
          monster.hasTreasure = 0;
          return &map_.objects[first];
        }
      }
    }
    return nullptr;
  }

  // The harbour, around the first hero's cell H (offsets from it):
  // - a lake over columns 3-8, rows 0-3, with a boat at (6, 3);
  // - a shipyard whose entrance is at (1, -1), next to H, launching onto
  //   (3, 0), three steps east along row 0;
  // - the landing at (9, 0) across the lake, with a dwelling of griffins
  //   whose entrance is at (10, -1), next to it;
  // - a shipyard with no water near it at (-4, 0);
  // - dwellings of free first-tier creatures at (-1, 4), of guarded
  //   fifth-tier ones at (-5, 4) and of four kinds at (2, 7); a guarded
  //   mine at (6, 7) (entrance (5, 7)), a lighthouse at (9, 7), a creature
  //   pool at (-4, 7) and a war-machine factory at (12, 3).
  // The ground, columns -9 to 15 and rows -5 to 9, is land kept from
  // everything else.
  static constexpr int kHarbourLeft = -9, kHarbourRight = 15, kHarbourTop = -5, kHarbourBottom = 9;

  void layHarbour() {
    const mapPoint gate = towns_[0].entrance;
    auto free = [this](int x, int y) {
      for (int cy = y + kHarbourTop - 1; cy <= y + kHarbourBottom + 1; ++cy) {
        for (int cx = x + kHarbourLeft - 1; cx <= x + kHarbourRight + 1; ++cx) {
          if (!inside(cx, cy) || blocked_[at(cx, cy, 0)]) return false;
        }
      }
      return true;
    };
    for (int ring = 0; ring <= 30; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const int x = gate.x() + dx, y = gate.y() + 8 + dy;
          if (!free(x, y)) continue;
          for (int cy = y + kHarbourTop; cy <= y + kHarbourBottom; ++cy) {
            for (int cx = x + kHarbourLeft; cx <= x + kHarbourRight; ++cx) {
              const bool lake = cx - x >= 3 && cx - x <= 8 && cy - y >= 0 && cy - y <= 3;
              terrain_[at(cx, cy, 0)] = lake ? kWater : kGrass;
              blocked_[at(cx, cy, 0)] = 1;
            }
          }
          harbour_ = mapPoint::Pack(x, y, 0);
          return;
        }
      }
    }
  }

  scenarioObject* placeHarbourHero(Place& place) {
    if (harbour_.IsNone()) return nullptr;
    const int x = harbour_.x(), y = harbour_.y();
    const KitTemplate& heroShape = kitTemplate(34, 0);
    addObject(heroShape, x, y, 0);
    const size_t hero = map_.objects.size() - 1;
    place = {x, y, 0, entranceOf(heroShape, x, y, 0)};
    auto put = [&](int kind, int subtype, int dx, int dy) -> scenarioObject& {
      return addObject(kitTemplate(kind, subtype), x + dx, y + dy, 0);
    };
    put(87, 0, 1, -1);
    put(87, 0, -4, 0);
    put(8, 1, 6, 3);
    put(17, 25, 10, -1);
    put(17, 56, -1, 4);
    put(17, 35, -5, 4);
    put(20, 0, 2, 7);
    put(53, 7, 6, 7).allowedResources = 0x01;
    put(42, 0, 9, 7);
    put(78, 0, -4, 7);
    put(106, 0, 12, 3);
    return &map_.objects[hero];
  }

  // The meeting's first hero: an artifact in every doll slot, twelve in
  // the backpack, four stacks.
  static void meetingHero(heroPlacement& hero) {
    for (int slot = 0; slot < 13; ++slot) hero.worn[slot] = static_cast<uint8_t>(13 + slot);
    hero.worn[13] = 4;
    hero.worn[14] = 5;
    hero.worn[15] = 6;
    hero.worn[16] = 3;
    hero.worn[17] = 0;
    hero.backpackCount = 12;
    for (int k = 0; k < 12; ++k) hero.backpack[k] = static_cast<uint8_t>(26 + k);
    static constexpr int kArmy[][2] = {{0, 20}, {2, 12}, {6, 5}, {8, 4}};
    for (int slot = 0; slot < 7; ++slot) {
      const bool used = slot < static_cast<int>(std::size(kArmy));
      hero.armyTypes[slot] = used ? kArmy[slot][0] : -1;
      hero.armyCounts[slot] = static_cast<int16_t>(used ? kArmy[slot][1] : 0);
    }
  }

  // The shrines' first hero: the spell book, skill 7 at level 1, a stack
  // of creature type 10 and one of ten creatures.
  static void shrinesHero(heroPlacement& hero) {
    hero.skillCount = 1;
    hero.skills[0] = 7;
    hero.skillLevels[0] = 1;
    static constexpr int kArmy[][2] = {{10, 4}, {0, 10}};
    for (int slot = 0; slot < 7; ++slot) {
      const bool used = slot < static_cast<int>(std::size(kArmy));
      hero.armyTypes[slot] = used ? kArmy[slot][0] : -1;
      hero.armyCounts[slot] = static_cast<int16_t>(used ? kArmy[slot][1] : 0);
    }
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    hero.worn[17] = 0;
    hero.backpackCount = 0;
  }

  // Around the shrines' first hero: a second hero of its own beside it,
  // then one object of each kind that raises skills, teaches spells or
  // gives morale, luck, movement or spell points; three gifts (a primary
  // skill, a secondary skill, a spell), shrines of each level, three
  // level-up trees and a filled spell-point doubler.
  void placeShrinesObjects() {
    if (ownHero_.IsNone()) return;
    const int hx = ownHero_.x(), hy = ownHero_.y();
    clearToLand(std::max(1, hx - 9), std::max(1, hy - 8), std::min(size_ - 2, hx + 9), std::min(size_ - 2, hy + 8), 0);
    for (const auto& [x, y] : {std::pair{hx + 1, hy - 1}, {hx - 1, hy - 1}, {hx + 1, hy + 1}, {hx - 1, hy + 1}}) {
      if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0)) continue;
      scenarioObject& second = addObject(kitTemplate(34, 0), x, y, 0);
      second.hero.owner = 0;
      second.hero.heroId = -1;
      break;
    }
    auto near = [this, hx, hy](int kind) -> scenarioObject* {
      for (int radius : {4, 6, 8, 10, 12}) {
        if (scenarioObject* placed = placeSomewhere(kitTemplate(kind, 0), 0, nullptr, hx, hy, radius)) return placed;
      }
      return nullptr;
    };
    // The gifts first (a primary skill, a secondary skill, a spell), then
    // two shrines with spells the hero can learn (levels 1 and 2) and one
    // with a level-4 spell, above what its wisdom allows.
    for (int gift = 0; gift < 3; ++gift) {
      if (scenarioObject* object = near(81)) {
        object->bonusType = static_cast<uint8_t>(gift);
        object->bonus = static_cast<uint8_t>(gift == 2 ? 15 : gift);
      }
    }
    for (int kind = 88; kind <= 90; ++kind) {
      if (scenarioObject* object = near(kind)) object->spell = static_cast<uint8_t>(kind == 90 ? 13 : 10 + kind - 88);
    }
    // The larger objects before those of one cell.
    static constexpr int kOnce[] = {4, 102, 102, 102, 30, 23, 32, 41, 47, 51, 61, 63, 100,
                                    49,  11,  14,  28, 31, 38, 48, 52, 56, 64, 92, 94, 96};
    for (int kind : kOnce) near(kind);
  }

  // The warlords' artifacts: the first colour's carries 7, 20 and luck 46
  // (three for the two ring slots) and morale 49; the second colour's wears
  // the spell book and carries 8 and 21 (both for slot 8), morale 50 and
  // luck 48.
  static void warlordHero(heroPlacement& hero, int player) {
    hero.hasArtifacts = 1;
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    std::fill(std::begin(hero.backpack), std::end(hero.backpack), 255);
    const uint8_t carried[2][4] = {{7, 20, 49, 46}, {8, 21, 50, 48}};
    hero.backpackCount = 4;
    for (int i = 0; i < 4; ++i) hero.backpack[i] = carried[player][i];
    if (player == 1) hero.worn[17] = 0;
    hero.patrol = kRoamsFreely;
  }

  // Beside each warlord, two artifacts to pick up.
  void placeWarlordArtifacts() {
    for (const mapPoint& at : warlordPlaces_) {
      for (int subtype : {12, 30}) {
        for (int radius : {3, 5, 8}) {
          if (placeSomewhere(kitTemplate(5, subtype), 0, nullptr, at.x(), at.y(), radius)) break;
        }
      }
    }
  }

  // "Two warlords": each main town starts with a fort and its first two
  // dwellings (so the third may follow) and may build a marketplace; the
  // second colour's has no tavern, so a hire there buys one first.
  void AddTwoWarlordsTownBuildings(townSetup& town, int index) {
    const int type = townTypeOf(index);
    town.hasCustomBuildings = 1;
    if (index != 0) town.builtBuildings = 0;
    for (int dwelling : {kBuildingFort, kBuildingFirstDwelling, kBuildingFirstDwelling + 1}) {
      town.builtBuildings |= 1ull << mapBitOf(type, dwelling);
    }
    if (index == 0) town.builtBuildings |= 1ull << mapBitOf(type, kBuildingTavern);
    town.secondBuildingMask = 0;
  }

  // "Two warlords": within two days' walk of each warlord, the objects a
  // computer hero buys, recruits, upgrades and learns at, and more to pick
  // up and fight: an artifact merchant, a war-machine factory, a hill fort,
  // a university, a garrison of its own colour, a creature pool, two
  // dwellings (the first of a level-0 creature), a mine, a spell shrine,
  // resource piles, an artifact, a scroll and a monster.
  void AddTwoWarlordsVisitObjects() {
    static constexpr int kObjects[][2] = {{7, 0},  {106, 0}, {35, 0}, {104, 0}, {33, 0}, {78, 0},  {17, 0}, {20, 0},
                                          {53, 2}, {63, 0},  {79, 0}, {79, 6},  {5, 7},  {93, 0},  {54, 0}};
    for (size_t colour = 0; colour < warlordPlaces_.size(); ++colour) {
      const mapPoint at = warlordPlaces_[colour];
      for (const auto& object : kObjects) {
        const auto found = templateOf_.find({object[0], object[1]});
        if (found == templateOf_.end()) continue;
        for (int radius : {4, 7, 10}) {
          scenarioObject* placed = placeSomewhere(*found->second, 0, nullptr, at.x(), at.y(), radius);
          if (!placed) continue;
          if (object[0] == 33) {
            placed->owner = static_cast<uint8_t>(colour);
            placed->army.Clear();
            placed->army.Add(1, 8, 0);
          }
          if (object[0] == 79) placed->amount = object[1] == 6 ? 5 : 10;
          if (object[0] == 54) placed->monsterCount = 3;
          break;
        }
      }
    }
  }

  // "Two warlords": a mine of each resource, no colour's, for each warlord,
  // a few steps from its town where there is room, else wherever one fits.
  void AddTwoWarlordsMines() {
    for (int player = 0; player < 2; ++player) {
      const mapPoint gate = towns_[static_cast<size_t>(player)].entrance;
      for (int resource = 0; resource < 7; ++resource) {
        scenarioObject* mine = nullptr;
        for (int radius : {6, 9, 12, 16}) {
          mine = placeSomewhere(kitTemplate(53, resource), 0, nullptr, gate.x(), gate.y(), radius);
          if (mine) break;
        }
        // The map is full near some towns: the mine goes wherever it fits.
        if (!mine) mine = placeSomewhere(kitTemplate(53, resource), 0);
        if (!mine) throw std::runtime_error("no room for a warlord's mine");
      }
    }
  }

  // "Two warlords": two more towns of the second colour, of the type whose
  // town gate takes a hero from one of its colour's towns to another, as
  // far apart as the full map allows, so that a hero far from one is near
  // the other. Their ground may be water or rock that becomes grass, as
  // long as the colour's heroes can walk to them from its main town. They
  // come after everything else, so that nothing else moves.
  void AddTwoWarlordsGateTowns() {
    static constexpr int kGateTownType = 3;
    static constexpr int kOwner = 1;
    const KitTemplate& shape = kitTemplate(98, kGateTownType);
    // Anchors whose ground and margin hold nothing yet, not even a river.
    std::vector<std::pair<int, int>> free;
    for (int y = shape.height(); y + 1 < size_; ++y) {
      for (int x = shape.width(); x + 1 < size_; ++x) {
        bool empty = true;
        for (int cy = y - shape.height(); cy <= y + 1 && empty; ++cy) {
          for (int cx = x - shape.width(); cx <= x + 1 && empty; ++cx) {
            empty = !blocked_[at(cx, cy, 0)] && map_.cells[at(cx, cy, 0)].river == 0;
          }
        }
        if (empty) free.emplace_back(x, y);
      }
    }
    struct Pair {
      int apart;
      size_t first;
      size_t second;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < free.size(); ++i) {
      for (size_t j = i + 1; j < free.size(); ++j) {
        const int dx = std::abs(free[i].first - free[j].first);
        const int dy = std::abs(free[i].second - free[j].second);
        // Their grounds and margins may not overlap.
        if (dx <= shape.width() + 1 && dy <= shape.height() + 1) continue;
        pairs.push_back({dx + dy, i, j});
      }
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.apart > b.apart; });
    const mapPoint home = towns_[kOwner].entrance;
    for (const Pair& pair : pairs) {
      if (pair.apart < size_ / 2) break;
      const std::vector<int8_t> before = terrain_;
      for (size_t index : {pair.first, pair.second}) {
        const auto [x, y] = free[index];
        for (int cy = y - shape.height(); cy <= y + 1; ++cy) {
          for (int cx = x - shape.width(); cx <= x + 1; ++cx) {
            if (!isLand(cx, cy, 0)) terrain_[at(cx, cy, 0)] = kGrass;
          }
        }
      }
      const std::vector<uint8_t> reach = landReachableFrom(home.x(), home.y() + 1);
      bool reached = true;
      for (size_t index : {pair.first, pair.second}) {
        const mapPoint gate = entranceOf(shape, free[index].first, free[index].second, 0);
        reached = reached && reach[at(gate.x(), gate.y() + 1, 0)];
      }
      terrain_ = before;
      if (!reached) continue;
      for (size_t index : {pair.first, pair.second}) {
        const auto [x, y] = free[index];
        clearToLand(x - shape.width(), y - shape.height(), x + 1, y + 1, 0);
        townSetup& town = addObject(shape, x, y, 0).town;
        town.owner = kOwner;
        // A tavern and what the town gate needs (the fort's first two
        // levels), so that the gate is one purchase away.
        town.hasCustomBuildings = 1;
        town.builtBuildings = 0;
        for (int building : {kBuildingTavern, kBuildingFort, kBuildingFort + 1}) {
          town.builtBuildings |= 1ull << mapBitOf(kGateTownType, building);
        }
        town.secondBuildingMask = 0;
      }
      return;
    }
    throw std::runtime_error("no room for the warlords' gate towns");
  }

  // The land cells of level 0 that a walk over land reaches from the cell.
  std::vector<uint8_t> landReachableFrom(int x, int y) const {
    std::vector<uint8_t> reached(static_cast<size_t>(size_) * size_, 0);
    if (!inside(x, y) || !isLand(x, y, 0)) return reached;
    std::deque<std::pair<int, int>> queue{{x, y}};
    reached[at(x, y, 0)] = 1;
    while (!queue.empty()) {
      const auto [cx, cy] = queue.front();
      queue.pop_front();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = cx + dx, ny = cy + dy;
          if (!inside(nx, ny) || reached[at(nx, ny, 0)] || !isLand(nx, ny, 0)) continue;
          reached[at(nx, ny, 0)] = 1;
          queue.emplace_back(nx, ny);
        }
      }
    }
    return reached;
  }

  // A placed hero's patrol radius: none (the computer takes it anywhere),
  // or a few steps around where it stands. 0 keeps it where it stands.
  static constexpr uint8_t kRoamsFreely = 255;
  static constexpr uint8_t kWatchRadius = 4;

  void customHero(heroPlacement& hero, int identity) {
    hero.heroId = identity;
    hero.hasName = 1;
    std::snprintf(hero.name, sizeof hero.name, "%s", HeroName(200 + identity).c_str());
    hero.experience = 500 + identity;
    hero.hasPortrait = 1;
    hero.portrait = static_cast<uint8_t>(identity);
    hero.hasSkills = 1;
    hero.skillCount = 2;
    hero.skills[0] = 3;
    hero.skillLevels[0] = 2;
    hero.skills[1] = 7;
    hero.skillLevels[1] = 1;
    hero.hasArmy = 1;
    for (int slot = 0; slot < 7; ++slot) {
      hero.armyTypes[slot] = slot < 3 ? slot * 2 : -1;
      hero.armyCounts[slot] = static_cast<int16_t>(slot < 3 ? 10 - slot * 3 : 0);
    }
    hero.formation = 1;
    hero.hasArtifacts = 1;
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    hero.worn[0] = 30;
    hero.backpackCount = 2;
    hero.backpack[0] = 20;
    hero.backpack[1] = 12;
    hero.patrol = 0;
  }

  // The market towns: the first colour's towns of the other seven types,
  // every building built, and the trading post and artifact merchant
  // beside its hero.
  void placeMarketObjects() {
    for (int kind : {99, 7}) {
      bool placed = false;
      for (int radius = 3; radius <= 14 && !placed; ++radius) {
        placed = placeSomewhere(kitTemplate(kind, 0), 0, nullptr, ownHero_.x(), ownHero_.y(), radius) != nullptr;
      }
      if (!placed) {
        std::fprintf(stderr, "hero %d %d kind %d anywhere %d\n", ownHero_.x(), ownHero_.y(), kind,
                     placeSomewhere(kitTemplate(kind, 0), 0) != nullptr);
        throw std::runtime_error("no room for a market beside the hero");
      }
    }
    for (int type = 0; type < 8; ++type) {
      if (type == townTypeOf(0)) continue;
      // The first type's shipyard launches onto water at its boat cell,
      // below and beside the gate: the town stands where a pond fits there.
      scenarioObject* placed =
          type == 0 ? placeTownAfterHome(type, [this](mapPoint gate) { return makeDockPond(gate); })
                    : placeTownAfterHome(type);
      if (!placed) throw std::runtime_error("no room for a market town");
      townSetup& town = placed->town;
      town.owner = 0;
      town.hasCustomBuildings = 1;
      town.builtBuildings = ~0ull;
      town.secondBuildingMask = 0;
    }
  }

  // A town of the first colour whose gate lies below the home town's, so
  // that the home town heads the player's list of towns (listed as their
  // gates are found row by row); placed only where ready(gate) agrees,
  // which may prepare the ground beside it.
  scenarioObject* placeTownAfterHome(int type, const std::function<bool(mapPoint)>& ready = {}) {
    const KitTemplate& shape = kitTemplate(98, type);
    const mapPoint home = towns_[0].entrance;
    // The towns fill the map from its foot, row by row, leaving the room
    // around the hero to its other objects.
    for (int y = size_ - 2; y > home.y(); --y) {
      for (int x = size_ - 2; x >= shape.width(); --x) {
        if (!fits(shape, x, y, 0)) continue;
        const mapPoint gate = entranceOf(shape, x, y, 0);
        if (gate.y() <= home.y()) continue;
        if (ready && !ready(gate)) continue;
        return &addObject(shape, x, y, 0);
      }
    }
    return nullptr;
  }

  // Water at the boat cell of a town with this gate: one of the two cells
  // two rows below it and a column to either side.
  bool makeDockPond(mapPoint gate) {
    return makePond(gate.x() - 1, gate.y() + 2) || makePond(gate.x() + 1, gate.y() + 2);
  }

  // What the market towns' windows need: the fifth type's town holds a
  // map dwelling's creature (the first colour owns one), the second
  // type's hall stands below the capitol, a second town of the fourth type
  // with its gate and a second hero of the first colour one step from a
  // gate of that type, and a map shipyard with water beside it near the
  // first hero.
  void placeMarketTownWindowObjects() {
    auto marketTown = [this](int type) -> scenarioObject* {
      const uint32_t shape = templateIndex(kitTemplate(98, type));
      for (scenarioObject& object : map_.objects) {
        if (object.templateIndex == shape && object.town.owner == 0) return &object;
      }
      return nullptr;
    };
    auto gateOf = [this](const scenarioObject& object, int type) {
      return entranceOf(kitTemplate(98, type), object.x, object.y, object.level);
    };
    auto nearHero = [this](int kind, int subtype, Place* where) -> scenarioObject* {
      for (int radius = 3; radius <= 24; ++radius) {
        if (scenarioObject* placed = placeSomewhere(kitTemplate(kind, subtype), 0, where, ownHero_.x(), ownHero_.y(),
                                                    radius)) {
          return placed;
        }
      }
      return nullptr;
    };
    if (ownHero_.IsNone()) throw std::runtime_error("the market towns have no first hero");

    scenarioObject* dwellingObject = nearHero(17, 25, nullptr);
    if (!dwellingObject) throw std::runtime_error("no room for the market's owned dwelling");
    dwellingObject->owner = 0;

    scenarioObject* halls = marketTown(1);
    if (!halls) throw std::runtime_error("no market town of the second type");
    for (int building : {12, 13, 28, 29}) {
      for (int bit = 0; bit < kMapBuildingBits; ++bit) {
        if (gMapBuildingIndex[1][static_cast<size_t>(bit)] == building) halls->town.builtBuildings &= ~(1ull << bit);
      }
    }

    if (!marketTown(0)) throw std::runtime_error("no market town of the first type");

    scenarioObject* firstGate = marketTown(3);
    if (!firstGate) throw std::runtime_error("no market town of the fourth type");
    const mapPoint gate = gateOf(*firstGate, 3);
    bool heroPlaced = false;
    for (const auto& [x, y] : {std::pair{gate.x() + 1, gate.y() + 1}, {gate.x() - 1, gate.y() + 1},
                               {gate.x() + 1, gate.y() + 2}, {gate.x() - 1, gate.y() + 2}}) {
      if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0)) continue;
      scenarioObject& second = addObject(kitTemplate(34, 0), x, y, 0);
      second.hero.owner = 0;
      // A hero of its own with an identity after the first hero's, so it
      // comes second in the player's list.
      customHero(second.hero, 30 + spec_.seed % 8);
      heroPlaced = true;
      break;
    }
    if (!heroPlaced) throw std::runtime_error("no room for a hero at the market's gate");
    scenarioObject* otherGate = placeTownAfterHome(3);
    if (!otherGate) throw std::runtime_error("no room for a second town of the fourth type");
    otherGate->town.owner = 0;
    otherGate->town.hasCustomBuildings = 1;
    otherGate->town.builtBuildings = ~0ull;
    otherGate->town.secondBuildingMask = 0;

    Place yard;
    if (!nearHero(87, 0, &yard)) throw std::runtime_error("no room for the market's shipyard");
    // Water where the shipyard launches its boats: the first free cell of
    // those it looks at.
    static constexpr int kLaunchOffsets[][2] = {{-2, 0}, {2, 0}, {-2, 1}, {2, 1}, {-1, 1}, {1, 1}, {0, 1}};
    bool launched = false;
    for (const auto& offset : kLaunchOffsets) {
      if (makePond(yard.entrance.x() + offset[0], yard.entrance.y() + offset[1])) {
        launched = true;
        break;
      }
    }
    if (!launched) throw std::runtime_error("no water beside the market's shipyard");
  }

  // Turns a free land cell of the finished surface into water with its
  // shore picture; the land around it becomes coast. False when the cell
  // is taken, a road or not land.
  bool makePond(int x, int y) {
    if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0) || map_.cells[at(x, y, 0)].road) return false;
    terrain_[at(x, y, 0)] = kWater;
    blocked_[at(x, y, 0)] = 1;
    auto land = [this](int cx, int cy) { return inside(cx, cy) && terrain_[at(cx, cy, 0)] != kWater; };
    for (int cy = y - 1; cy <= y + 1; ++cy) {
      for (int cx = x - 1; cx <= x + 1; ++cx) {
        if (!inside(cx, cy)) continue;
        scenarioCell& cell = map_.cells[at(cx, cy, 0)];
        cell.terrain = terrain_[at(cx, cy, 0)];
        if (cell.terrain != kWater) {
          cell.bits |= kScenarioCellCoastBit;
          continue;
        }
        const FrameChoice shore = ShoreFrame(land(cx, cy - 1), land(cx + 1, cy - 1), land(cx + 1, cy),
                                             land(cx + 1, cy + 1), land(cx, cy + 1), land(cx - 1, cy + 1),
                                             land(cx - 1, cy), land(cx - 1, cy - 1), 0);
        cell.terrainPicture = static_cast<uint8_t>(shore.frame);
        cell.bits = static_cast<uint8_t>((cell.bits & ~(kTerrainMirror | kTerrainFlip | kScenarioCellCoastBit)) |
                                         (shore.mirror ? kTerrainMirror : 0) | (shore.flip ? kTerrainFlip : 0));
      }
    }
    return true;
  }

  // The kingdom's first hero: twelve artifacts in its backpack.
  static void kingdomHero(heroPlacement& hero) {
    hero.backpackCount = 12;
    for (int k = 0; k < 12; ++k) hero.backpack[k] = static_cast<uint8_t>(40 + k);
  }

  // The kingdom's other possessions, within a few days' walk of the first
  // hero: four more towns of the first colour, four more heroes (one on the
  // gate of the town of the third type), the mines, dwellings, garrisons
  // and shipyards.
  void placeKingdomObjects() {
    if (ownHero_.IsNone()) return;
    const int hx = ownHero_.x(), hy = ownHero_.y();
    auto near = [&](int kind, int subtype, Place* where = nullptr) -> scenarioObject& {
      for (int radius = 3; radius <= size_; ++radius) {
        if (scenarioObject* placed = placeSomewhere(kitTemplate(kind, subtype), 0, where, hx, hy, radius)) {
          return *placed;
        }
      }
      throw std::runtime_error("no room in the kingdom");
    };
    struct townPlan {
      int type;
      std::vector<int> buildings;
    };
    const townPlan towns[] = {
        {5, {kSkeletonTransformer, 30, 31}}, {1, {30, 31, 32, 39}}, {2, {30}}, {3, {}}};
    for (const townPlan& plan : towns) {
      Place where;
      townSetup& town = near(98, plan.type, &where).town;
      town.owner = 0;
      town.hasCustomBuildings = 1;
      town.builtBuildings = 0x0000'0000'8403ull;
      for (int building : plan.buildings) town.builtBuildings |= 1ull << mapBitOf(plan.type, building);
      town.secondBuildingMask = 0;
      if (plan.type == 2) {
        // A hero of the colour visits this town: it stands on the gate.
        scenarioObject& visitor = addObject(kitTemplate(34, 0), where.entrance.x(), where.entrance.y(), 0);
        visitor.hero.owner = 0;
        visitor.hero.heroId = -1;
      }
    }
    for (int extra = 0; extra < 3; ++extra) {
      heroPlacement& hero = near(34, 0).hero;
      hero.owner = 0;
      hero.heroId = -1;
    }
    for (int gold = 0; gold < 2; ++gold) near(53, 6).owner = 0;
    near(42, 0).owner = 0;
    near(53, 7).allowedResources = 0x40;
    for (int subtype : {0, 25}) near(17, subtype).owner = 0;
    for (int subtype : {0, 1}) near(33, subtype).owner = 0;
    for (int yard = 0; yard < 3; ++yard) near(87, 0).owner = 0;
  }

  // The market towns' university stands beside the first hero's town, its
  // entrance on the first of a few places east or west of the gate where
  // it fits: the hero that leaves the town reaches it the same day.
  void placeMarketUniversity() {
    const KitTemplate& university = kitTemplate(104, 0);
    const mapPoint gate = towns_[0].entrance;
    static constexpr int kOffsets[][2] = {{5, 1}, {-4, 1}, {5, 2}, {-4, 2}, {5, 3}, {-4, 3}, {2, 4}, {-1, 4}};
    for (const auto& offset : kOffsets) {
      const int x = gate.x() + offset[0], y = gate.y() + offset[1];
      if (!fits(university, x, y, 0)) continue;
      addObject(university, x, y, 0);
      return;
    }
    throw std::runtime_error("no room for a university beside the market's town");
  }

  // The market towns' den of thieves a short walk from the first hero, and
  // a second hero for the computer's colour by its town.
  void placeTavernGuildObjects() {
    for (int kind : {97}) {
      bool placed = false;
      for (int radius = 3; radius <= 30 && !placed; ++radius) {
        placed = placeSomewhere(kitTemplate(kind, 0), 0, nullptr, ownHero_.x(), ownHero_.y(), radius) != nullptr;
      }
      if (!placed) throw std::runtime_error("no room for a den of thieves beside the hero");
    }
    const Place& computerTown = towns_[1];
    scenarioObject* second =
        placeSomewhere(kitTemplate(34, 0), 0, nullptr, computerTown.entrance.x(), computerTown.entrance.y() + 3, 8);
    if (!second) throw std::runtime_error("no room for the computer's second hero");
    second->hero.owner = 1;
    second->hero.heroId = -1;
    second->hero.patrol = kWatchRadius;
  }

  // The bit of the scenario's building masks that stands for the town
  // type's building.
  static int mapBitOf(int townType, int building) {
    for (int bit = 0; bit < kMapBuildingBits; ++bit) {
      if (gMapBuildingIndex[static_cast<size_t>(townType)][static_cast<size_t>(bit)] == building) return bit;
    }
    return 0;
  }
  static constexpr int kSkeletonTransformer = 22;
  static constexpr int kShipyard = 6;

  // The first player's town has buildings of its own and events, the
  // second a name, a garrison and spells, the neutral town a name and a
  // garrison.
  void dressTown(scenarioObject& object, int index) {
    townSetup& town = object.town;
    town.formation = static_cast<uint8_t>(index % 2);
    if (index == 0) {
      town.hasCustomBuildings = 1;
      town.builtBuildings = 0x0000'0000'8403ull;
      if (spec_.market) town.builtBuildings = ~0ull;
      // The fifth town type's skeleton transformer (building 22), by the
      // bit the scenario's mask gives it.
      if (spec_.altar) town.builtBuildings |= 1ull << mapBitOf(4, kSkeletonTransformer);
      // The harbour's town: its first three dwellings.
      if (spec_.harbour) town.builtBuildings |= 0x7ull << 30;
      town.secondBuildingMask = 0x0000'F000'0000ull;
      if (spec_.market) town.secondBuildingMask = 0;
      object.townEvents.resize(1);
      townEvent& event = object.townEvents[0];
      event.event.message = "The masons finish a tower.";
      event.event.resources[0] = 5;
      event.event.players = 0xFF;
      event.event.firstDay = 3;
      event.event.interval = 7;
      event.buildings = 0x10;
      event.creatures[0] = 4;
      object.townEventNames = {"Tower"};
    } else {
      town.hasFort = static_cast<uint8_t>(index % 2);
    }
    if (spec_.warlords && index < 2) AddTwoWarlordsTownBuildings(town, index);
    if (index == 1 || index == spec_.players) {
      town.hasName = 1;
      std::snprintf(town.name, sizeof town.name, "%s", GeneratedName(spec_.seed * 16 + static_cast<unsigned>(index)).c_str());
      town.hasGarrison = 1;
      town.garrison.Clear();
      town.garrison.type[0] = 14;
      town.garrison.count[0] = 12;
      town.garrison.type[2] = 16;
      town.garrison.count[2] = 5;
    }
    if (spec_.quietNeighbour) dressQuietNeighbourTown(town, index);
    // The isles' harbour town has its shipyard.
    if (spec_.isles && index == 0) town.builtBuildings |= 1ull << mapBitOf(townTypeOf(0), kShipyard);
    if (spec_.shortWin && index == spec_.players) {
      // Nobody defends the town to take.
      town.hasGarrison = 1;
      town.garrison.Clear();
    }
    if (index == 1) {
      town.spells[0] = 0x5;
      town.spells[2] = 0x20;  // spell 69
    }
    if (spec_.arena && index == 1) {
      // A castle with its hall, tavern and first dwellings, and a garrison
      // of its own town's creatures.
      town.hasCustomBuildings = 1;
      town.builtBuildings = (1u << 0) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 22) | (1u << 25);
      town.secondBuildingMask = 0;
      town.garrison.Clear();
      town.garrison.type[0] = 98;
      town.garrison.count[0] = 15;
      town.garrison.type[1] = 100;
      town.garrison.count[1] = 8;
      town.garrison.type[2] = 102;
      town.garrison.count[2] = 4;
    }
  }

  // The record each kind carries, with values that vary over the map.
  void fillRecord(const KitTemplate& entry, scenarioObject& object) {
    const int kind = entry.kind;
    const int n = counter_++;
    auto message = [&](const char* text) {
      object.hasMessage = 1;
      object.message.message = text;
      object.message.hasGuards = static_cast<uint8_t>(n % 2);
      object.message.guards.Clear();
      if (object.message.hasGuards) object.message.guards.Add(28 + n % 8, 3 + n % 5, -1);
    };
    switch (kind) {
      case 5:
      case 65:
      case 66:
      case 67:
      case 68:
      case 69:
        if (n % 3 == 0) message("A guarded relic lies here.");
        break;
      case 6:
      case 26:
        object.reward = sampleReward(n);
        object.eventPlayers = static_cast<uint8_t>(n % 2 ? 0xFF : 0x03);
        object.eventForComputers = static_cast<uint8_t>(n % 2);
        object.eventThirdFlag = static_cast<uint8_t>((n / 2) % 2);
        break;
      case 17:
      case 20:
      case 42:
      case 87:
        object.owner = 255;
        break;
      case 53:
        object.owner = 255;
        object.allowedResources = static_cast<uint8_t>(n % 2 ? 0x41 : 0x00);
        break;
      case kObjectGarrison:
        object.owner = 255;
        object.army.Clear();
        object.army.Add(0, 20, -1);
        object.army.Add(2, 8, -1);
        break;
      case kObjectGrail:
        object.grailRadius = static_cast<uint8_t>(n % 2 ? 0 : 6);
        break;
      case 59:
      case 91:
        object.text = kind == 91 ? "North: the old keep." : "A note in a bottle.";
        break;
      case 76:
      case 79:
        object.amount = static_cast<uint32_t>(n % 3 == 0 ? 0 : 5 + n % 20);
        if (n % 4 == 0) message("Wood, guarded.");
        break;
      case 81:
        object.bonusType = static_cast<uint8_t>(n % 4 == 3 ? 255 : n % 4);
        object.bonus = static_cast<uint8_t>(n % 4 == 2 ? 15 : n % 4);
        break;
      case 83:
        object.quest.artifact = 12;
        setQuestReward(object.quest, 1 + n % 10);
        break;
      case 88:
      case 89:
      case 90:
        // A spell of the shrine's level (1-3), or 255: one drawn at the
        // start of the game.
        object.spell = static_cast<uint8_t>(n % 2 ? 255 : 10 + kind - 88);
        break;
      case 93:
        message("A scroll, guarded.");
        object.spell = 23;
        break;
      default:
        if (isMonsterKind(kind)) {
          object.monsterCount = static_cast<uint16_t>(kind == 54 ? 5 + n % 30 : 0);
          object.disposition = static_cast<uint8_t>(disposition_++ % 5);
          object.hasTreasure = static_cast<uint8_t>(n % 4 == 0);
          if (object.hasTreasure) {
            object.treasure.message = "They guard a chest.";
            object.treasure.resources[6] = 500;
            object.treasure.artifact = n % 8 == 0 ? 20 : -1;
          }
          object.monsterFlag1 = static_cast<uint8_t>(n % 2);
          object.monsterFlag2 = static_cast<uint8_t>((n / 2) % 2);
        }
        break;
    }
  }

  // A reward of the kind with values its rules take: amounts within their
  // fields, ids inside their tables, a skill level of 1-3.
  static void setQuestReward(questRecord& quest, int kind) {
    struct Values {
      int32_t first;
      int32_t second;
    };
    static constexpr Values kRewards[] = {
        {0, 0},     {1000, 0}, {10, 0}, {1, 0}, {1, 0},  // none, experience, spell points, morale, luck
        {6, 1000},  {2, 2},    {2, 2},  {2, 0}, {2, 0},  // gold, primary skill, secondary skill, artifact, spell
        {2, 10},                                         // creatures
    };
    quest.rewardKind = kind;
    quest.rewardValue1 = kRewards[kind].first;
    quest.rewardValue2 = kRewards[kind].second;
  }

  static rewardRecord sampleReward(int n) {
    rewardRecord reward;
    reward.hasMessage = 1;
    reward.guarded.message = "You find a chest.";
    reward.guarded.hasGuards = static_cast<uint8_t>(n % 2);
    if (reward.guarded.hasGuards) reward.guarded.guards.Add(42, 6, -1);
    reward.experience = 1000;
    reward.spellPoints = 5;
    reward.morale = 1;
    reward.luck = -1;
    reward.resources[0] = 10;
    reward.resources[6] = 1500;
    reward.primarySkills[1] = 1;
    reward.skills = {{2, 1}};
    reward.artifacts = {7};
    reward.spells = {15, 16};
    reward.creatures.Add(14, 10, -1);
    reward.creatures.Add(16, 4, -1);
    return reward;
  }

  // Every template once (more of a few), the objects the conditions name,
  // then further objects of common kinds.
  void placeObjects() {
    const KitTemplate& artifact = kitTemplate(5, 7);
    Place place;
    if (placeSomewhere(artifact, 0, &place)) artifactPlace_ = place.entrance;
    const KitTemplate& monster = kitTemplate(54, 14);
    if (placeSomewhere(monster, 0, &place)) monsterPlace_ = place.entrance;
    placeShipyard();
    if (spec_.everyKind) {
      static const std::array<int, 10> kSpecial = {98, 77, 34, 62, 70, 8, 87, 103, 48, 124};
      for (const KitTemplate& entry : KitTemplates()) {
        if (std::find(kSpecial.begin(), kSpecial.end(), entry.kind) != kSpecial.end()) continue;
        if (isShrinesMapKind(entry.kind)) continue;
        if (isErrandsMapKind(entry.kind)) continue;
        if (isAltarMapKind(entry.kind)) continue;
        if (isMarketMapKind(entry.kind)) continue;
        if (isCuriosMapKind(entry.kind)) continue;
        if (isCuriosInPlaceKind(entry.kind)) continue;
        if (isHarbourMapTemplate(entry.kind, entry.subtype)) continue;
        // The arena's monster stands only where the arena puts it.
        if (entry.kind == 54 && entry.subtype == kArenaMonster) continue;
        const int copies = entry.kind == 54 ? 5 : entry.kind == 57 || entry.kind == 44 ? 2 : 1;
        for (int i = 0; i < copies; ++i) placeSomewhere(entry, 0);
      }
      placeSideBySide(kitTemplate(48, 0));
      placeSomewhere(kitTemplate(124, 0), 0);
      // Gates in pairs across the levels (unpaired on a one-level map).
      placeSomewhere(kitTemplate(103, 0), 0);
      if (levels_ > 1) placeSomewhere(kitTemplate(103, 0), 1);
    } else {
      static const std::array<std::pair<int, int>, 8> kFew = {
          {{53, 0}, {53, 6}, {17, 0}, {79, 6}, {79, 0}, {59, 0}, {65, 0}, {71, 0}}};
      for (const auto& [kind, subtype] : kFew) placeSomewhere(kitTemplate(kind, subtype), 0);
    }
    static const std::array<std::pair<int, int>, 10> kCommon = {
        {{79, 0}, {79, 2}, {79, 6}, {54, 0}, {54, 28}, {118, 0}, {120, 0}, {76, 0}, {71, 0}, {5, 12}}};
    for (int level = 0; level < levels_; ++level) {
      for (int i = 0; i < spec_.extraObjects; ++i) {
        const int pick = random_.range(0, static_cast<int>(kCommon.size()) - 1);
        const auto& [kind, subtype] = kCommon[static_cast<size_t>(pick)];
        placeSomewhere(kitTemplate(kind, subtype), level);
      }
    }
  }

  // Resources and treasure a few steps from the first player's hero: a
  // find, a tree, carts, a windmill and a water wheel, piles of gold and
  // wood, one guarded by its definition and one with only a message,
  // campfires, a gift, chests and a witch's hut. The game start draws what
  // most of them hold, so the kinds that vary come more than once.
  void placeVisitObjects() {
    if (ownHero_.IsNone()) return;
    // As close as there is room: the map's corner may hold the hero.
    auto near = [this](int kind, int subtype) -> scenarioObject* {
      for (int radius : {6, 10, 14}) {
        if (scenarioObject* placed =
                placeSomewhere(kitTemplate(kind, subtype), 0, nullptr, ownHero_.x(), ownHero_.y(), radius)) {
          return placed;
        }
      }
      return nullptr;
    };
    auto pile = [&](int subtype, uint32_t amount) -> scenarioObject* {
      scenarioObject* object = near(79, subtype);
      if (!object) return nullptr;
      object->amount = amount;
      object->hasMessage = 0;
      return object;
    };
    static constexpr std::pair<int, int> kOnce[] = {{12, 0}, {22, 0}, {39, 0}, {55, 0}, {86, 0}};
    for (const auto& [kind, subtype] : kOnce) near(kind, subtype);
    pile(6, 5);
    pile(0, 15);
    if (scenarioObject* guarded = pile(2, 4)) {
      guarded->hasMessage = 1;
      guarded->message.message = "Guards stand by the ore. Fight them for it?";
      guarded->message.hasGuards = 1;
      guarded->message.guards.Clear();
      guarded->message.guards.Add(0, 3, -1);
    }
    if (scenarioObject* noted = pile(1, 3)) {
      noted->hasMessage = 1;
      noted->message.message = "A note: the mercury is yours to take.";
      noted->message.hasGuards = 0;
      noted->message.guards.Clear();
    }
    for (int copy = 0; copy < 3; ++copy) {
      near(29, 0);
      if (copy < 2) {
        near(82, 0);
        near(101, 0);
        near(105, 0);
      }
    }
  }

  // Two objects in adjacent columns of one row.
  void placeSideBySide(const KitTemplate& entry) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      const int x = random_.range(2, size_ - 3);
      const int y = random_.range(2, size_ - 3);
      if (!fits(entry, x, y, 0) || !fits(entry, x + 1, y, 0)) continue;
      addObject(entry, x, y, 0);
      addObject(entry, x + 1, y, 0);
      return;
    }
  }

  // The first free place for the object within the radius of the cell,
  // nearest first.
  scenarioObject* placeClosest(const KitTemplate& entry, int x, int y, int radius) {
    for (int ring = 1; ring <= radius; ++ring) {
      for (int dy = -ring; dy <= ring; ++dy) {
        for (int dx = -ring; dx <= ring; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring || !fits(entry, x + dx, y + dy, 0)) continue;
          return &addObject(entry, x + dx, y + dy, 0);
        }
      }
    }
    return nullptr;
  }

  // The errands' map: every object on the row of the first hero's
  // entrance or beside it, eastward.
  void placeQuestObjects() {
    if (ownHero_.IsNone()) return;
    const int x = ownHero_.x(), y = ownHero_.y();
    // The artifact the first seer asks for lies two steps on.
    if (scenarioObject* found = placeClosest(kitTemplate(5, 12), x + 2, y, 3)) found->hasMessage = 0;
    if (scenarioObject* seer = placeClosest(kitTemplate(83, 0), x + 4, y + 1, 3)) {
      seer->quest.artifact = 12;
      setQuestReward(seer->quest, 5);
    }
    // Nobody places artifact 20 on this map.
    if (scenarioObject* seer = placeClosest(kitTemplate(83, 1), x + 4, y + 3, 6)) {
      seer->quest.artifact = kNowhereArtifact;
      setQuestReward(seer->quest, 1);
    }
    if (scenarioObject* once = placeClosest(kitTemplate(26, 0), x + 6, y, 2)) {
      once->reward = sampleReward(1);
      once->eventPlayers = 1;
      once->eventThirdFlag = 1;
    }
    if (scenarioObject* repeating = placeClosest(kitTemplate(26, 0), x + 8, y, 2)) {
      repeating->reward.hasMessage = 1;
      repeating->reward.guarded.message = "A spring refreshes your troops.";
      repeating->reward.spellPoints = 5;
      repeating->eventPlayers = 1;
    }
    // Where the map ends too soon east of the hero, the event object
    // stands west of it.
    scenarioObject* object = placeClosest(kitTemplate(6, 0), x + 10, y + 1, 3);
    if (!object) object = placeClosest(kitTemplate(6, 0), x - 3, y + 1, 3);
    if (object) {
      object->reward = sampleReward(0);
      object->reward.guarded.message = "An abandoned wagon stands by the road.";
    }
    placeErrandsKeysAndCaptive(x, y);
  }

  // North of the first hero: a key giver and, further on, the gate of its
  // colour, then the object that shrouds the land; two rows south of the
  // hero a captive, who carries the artifact the first seer asks for. No
  // hero of the map carries the one the second seer asks for.
  void placeErrandsKeysAndCaptive(int x, int y) {
    constexpr int kColour = 3;
    placeClosest(kitTemplate(10, kColour), x - 3, y - 3, 3);
    placeClosest(kitTemplate(9, kColour), x - 1, y - 6, 4);
    placeClosest(kitTemplate(15, 0), x + 3, y - 7, 6);
    if (scenarioObject* prison = placeClosest(kitTemplate(62, 0), x + 2, y + 4, 3)) {
      customHero(prison->hero, 40 + (spec_.seed + 1) % 8);
      prison->hero.owner = 255;
      std::strcpy(prison->hero.name, "Captive");
    }
    for (scenarioObject& object : map_.objects) {
      heroPlacement& held = object.hero;
      const int kind = map_.templates[object.templateIndex].kind;
      if (kind != 34 && kind != 62 && kind != 70) continue;
      uint8_t kept = 0;
      for (int i = 0; i < held.backpackCount; ++i) {
        if (held.backpack[i] != kNowhereArtifact) held.backpack[kept++] = held.backpack[i];
      }
      held.backpackCount = kept;
    }
  }

  void placeRivalObjects() {
    if (ownHero_.IsNone() || enemyHero_.IsNone()) return;
    if (scenarioObject* monster = placeClosest(kitTemplate(54, 0), ownHero_.x() + 2, ownHero_.y(), 3)) {
      // Many and hostile: it attacks whoever comes.
      monster->monsterCount = 25;
      monster->disposition = 4;
      monster->hasTreasure = 0;
      monster->monsterFlag1 = 0;
      monster->monsterFlag2 = 0;
    }
    const int middleX = (ownHero_.x() + enemyHero_.x()) / 2;
    const int middleY = (ownHero_.y() + enemyHero_.y()) / 2;
    placeClosest(kitTemplate(53, 2), middleX, middleY, 6);
    for (int subtype : {0, 2, 6}) {
      if (scenarioObject* pile = placeClosest(kitTemplate(79, subtype), middleX, middleY + 2, 6)) {
        pile->amount = subtype == 6 ? 5 : 10;
        pile->hasMessage = 0;
      }
    }
    placeRivalsCaptive();
  }

  // A captive three rows from the first hero, on the side away from the
  // second, where no walk of the other objects leads.
  void placeRivalsCaptive() {
    const int away = ownHero_.y() < enemyHero_.y() ? -3 : 3;
    if (scenarioObject* prison = placeClosest(kitTemplate(62, 0), ownHero_.x(), ownHero_.y() + away, 2)) {
      customHero(prison->hero, 40 + (spec_.seed + 1) % 8);
      prison->hero.owner = 255;
      std::strcpy(prison->hero.name, "Captive");
    }
  }

  // The first hero short of level 2 by no more than the monster's fight
  // gives (the game's set-up adds 40-90 to the 909 placed), leading
  // soldiers of the first town type alone.
  // ---- Quiet neighbour ----

  // The computer's town with its first two dwellings; the person's held by
  // four of the weakest creatures of the second town type.
  void dressQuietNeighbourTown(townSetup& town, int index) {
    if (index == 0) town.builtBuildings |= 0x3ull << 30;
    if (index != 1) return;
    town.hasGarrison = 1;
    town.garrison.Clear();
    town.garrison.type[0] = 14;
    town.garrison.count[0] = 4;
  }

  // On the road between the two towns: resource piles, a mine, a dwelling
  // and a weak monster, each a step or two beside it.
  void placeQuietNeighbourObjects() {
    if (towns_.size() < 2) return;
    const mapPoint from = towns_[0].entrance, to = towns_[1].entrance;
    struct Stop {
      int kind, subtype;
      double along;
    };
    static constexpr Stop kStops[] = {{79, 0, 0.2}, {79, 6, 0.35}, {53, 2, 0.5}, {17, 0, 0.65}, {54, 0, 0.8}};
    for (const Stop& stop : kStops) {
      const int x = static_cast<int>(std::lround(from.x() + (to.x() - from.x()) * stop.along));
      const int y = static_cast<int>(std::lround(from.y() + (to.y() - from.y()) * stop.along));
      scenarioObject* object = placeSomewhere(kitTemplate(stop.kind, stop.subtype), 0, nullptr, x, y, 4);
      if (!object) continue;
      if (stop.kind == 54) {
        object->monsterCount = 3;
        object->disposition = 0;
        object->hasTreasure = 0;
      }
    }
  }

  // The first colour is the computer's alone, the second the person's;
  // neither has a main town, so the game's set-up gives them no hero.
  void quietNeighbourHeader() {
    mapHeaderPlayer& computer = map_.header.players[0];
    computer.canBeHuman = 0;
    computer.canBeComputer = 1;
    // Its one hero is the map's: the set-up adds none in its town.
    computer.hasMainTown = 0;
    computer.mainTown = mapPoint{};
    mapHeaderPlayer& person = map_.header.players[1];
    person.canBeHuman = 1;
    person.canBeComputer = 0;
    person.hasMainTown = 0;
    person.mainTown = mapPoint{};
    person.hero = -1;
    person.heroPortrait = -1;
    std::memset(person.heroName, 0, sizeof person.heroName);
  }

  // ---- Isles ----

  // The sea's box and the island's inside it, on the surface.
  static constexpr int kSeaLeft = 11, kSeaTop = 11, kSeaRight = 25, kSeaBottom = 22;
  static constexpr int kIslandLeft = 14, kIslandTop = 14, kIslandRight = 22, kIslandBottom = 19;

  void makeWater(int x, int y) {
    if (!inside(x, y)) return;
    terrain_[at(x, y, 0)] = kWater;
    blocked_[at(x, y, 0)] = 1;
    scenarioCell& cell = map_.cells[at(x, y, 0)];
    cell.road = cell.roadPicture = cell.river = cell.riverPicture = 0;
  }

  void makeRock(int x, int y) {
    if (!inside(x, y) || terrain_[at(x, y, 0)] == kWater) return;
    terrain_[at(x, y, 0)] = kRock;
    blocked_[at(x, y, 0)] = 1;
    scenarioCell& cell = map_.cells[at(x, y, 0)];
    cell.road = cell.roadPicture = cell.river = cell.riverPicture = 0;
  }

  // The sea with its island, and a channel from the first colour's boat
  // cell (two rows below its gate) west and then up into the sea. Rock
  // walls the harbour town's land in, east of the sea, and lines the
  // channel: the town's heroes leave it by boat, and the island is the
  // nearest land the channel opens on.
  void layIsles() {
    for (int y = kSeaTop; y <= kSeaBottom; ++y) {
      for (int x = kSeaLeft; x <= kSeaRight; ++x) makeWater(x, y);
    }
    for (int y = kIslandTop; y <= kIslandBottom; ++y) {
      for (int x = kIslandLeft; x <= kIslandRight; ++x) {
        // Kept from rivers and patches until its objects are placed.
        terrain_[at(x, y, 0)] = kGrass;
      }
    }
    const mapPoint gate = towns_[0].entrance;
    int dockX = -1;
    const int dockY = gate.y() + 2;
    for (int dx : {1, -1}) {
      if (inside(gate.x() + dx, dockY) && terrain_[at(gate.x() + dx, dockY, 0)] == kWater) {
        dockX = gate.x() + dx;
        break;
      }
    }
    if (dockX < 0) throw std::runtime_error("no boat cell for the isles' harbour town");
    const int channelX = (kSeaLeft + kSeaRight) / 2;
    for (int x = std::min(dockX, channelX); x <= std::max(dockX, channelX); ++x) makeWater(x, dockY);
    for (int y = std::min(dockY, kSeaBottom); y <= std::max(dockY, kSeaBottom); ++y) makeWater(channelX, y);
    const int wall = kSeaRight + 1;
    for (int y = gate.y() - 5; y <= gate.y() + 5; ++y) makeRock(wall, y);
    for (int x = wall; x < size_; ++x) {
      makeRock(x, gate.y() - 5);
      makeRock(x, gate.y() + 5);
    }
    for (int x = channelX - 1; x <= wall; ++x) {
      makeRock(x, dockY - 1);
      makeRock(x, dockY + 1);
    }
    makeRock(channelX - 1, dockY);
  }

  // A gold mine and a treasure chest on the island; the rest of it is kept
  // free of other objects.
  void placeIslandObjects() {
    const KitTemplate& mine = kitTemplate(53, 6);
    const KitTemplate& chest = kitTemplate(101, 0);
    for (int y = kIslandTop; y <= kIslandBottom; ++y) {
      for (int x = kIslandLeft; x <= kIslandRight; ++x) blocked_[at(x, y, 0)] = 0;
    }
    bool minePlaced = false, chestPlaced = false;
    for (int y = kIslandTop; y <= kIslandBottom && !(minePlaced && chestPlaced); ++y) {
      for (int x = kIslandLeft; x <= kIslandRight && !(minePlaced && chestPlaced); ++x) {
        if (!minePlaced && fits(mine, x, y, 0)) {
          addObject(mine, x, y, 0);
          minePlaced = true;
        } else if (minePlaced && !chestPlaced && fits(chest, x, y, 0)) {
          addObject(chest, x, y, 0);
          chestPlaced = true;
        }
      }
    }
    if (!minePlaced || !chestPlaced) throw std::runtime_error("no room on the isles' island");
    // Wood for boats beside the harbour town.
    const mapPoint gate = towns_[0].entrance;
    for (int pile = 0; pile < 3; ++pile) placeSomewhere(kitTemplate(79, 0), 0, nullptr, gate.x(), gate.y() + 2, 4);
    for (int y = kIslandTop; y <= kIslandBottom; ++y) {
      for (int x = kIslandLeft; x <= kIslandRight; ++x) blocked_[at(x, y, 0)] = 1;
    }
  }

  // ---- Three hearths ----

  // Blue's hero: a few of the weakest creatures.
  static void weakenHearthsHero(heroPlacement& hero) {
    hero.hasArmy = 1;
    for (int slot = 0; slot < 7; ++slot) {
      hero.armyTypes[slot] = slot == 0 ? 0 : -1;
      hero.armyCounts[slot] = static_cast<int16_t>(slot == 0 ? 3 : 0);
    }
  }

  // Red's hero, strong, two steps from blue's on the side away from blue's
  // town (or the nearest free cell two steps off).
  void placeHearthsHero() {
    if (enemyHero_.IsNone()) return;
    const int bx = enemyHero_.x(), by = enemyHero_.y();
    const int away = towns_[1].entrance.x() <= bx ? 1 : -1;
    const KitTemplate& entry = kitTemplate(34, 0);
    scenarioObject* object = nullptr;
    Place place;
    for (const auto& [dx, dy] : {std::pair{2 * away, 0}, {2 * away, 1}, {2 * away, -1}, {0, 2}, {0, -2}, {-2 * away, 0}}) {
      const int x = bx + dx, y = by + dy;
      if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0)) continue;
      place = {x, y, 0, entranceOf(entry, x, y, 0)};
      object = &addObject(entry, x, y, 0);
      break;
    }
    if (!object) return;
    heroPlacement& hero = object->hero;
    hero.owner = 0;
    customHero(hero, 10 + spec_.seed % 8);
    static constexpr int kArmy[][2] = {{6, 40}, {7, 30}, {10, 20}, {11, 20}, {4, 30}};
    for (int slot = 0; slot < 7; ++slot) {
      const bool used = slot < static_cast<int>(std::size(kArmy));
      hero.armyTypes[slot] = used ? kArmy[slot][0] : -1;
      hero.armyCounts[slot] = static_cast<int16_t>(used ? kArmy[slot][1] : 0);
    }
    ownHero_ = place.entrance;
  }

  // ---- Caster's duel ----

  static void castersDuelArmy(heroPlacement& hero) {
    static constexpr int kArmy[][2] = {{6, 20}, {7, 15}, {10, 8}, {4, 20}};
    hero.hasArmy = 1;
    for (int slot = 0; slot < 7; ++slot) {
      const bool used = slot < static_cast<int>(std::size(kArmy));
      hero.armyTypes[slot] = used ? kArmy[slot][0] : -1;
      hero.armyCounts[slot] = static_cast<int16_t>(used ? kArmy[slot][1] : 0);
    }
  }

  // The caster: hero 9 of the second class starts with the spell book and
  // the blessing; the school book it wears holds the damage spells of
  // that school (the lightning bolt among them).
  void castersDuelCaster(heroPlacement& hero) {
    static constexpr int kCasterHero = 9;
    static constexpr int kSchoolBook = 88;
    customHero(hero, kCasterHero);
    castersDuelArmy(hero);
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    hero.worn[kSchoolBook % 13] = kSchoolBook;
    std::fill(std::begin(hero.backpack), std::end(hero.backpack), 255);
    hero.backpackCount = 0;
  }

  // The first colour's hero, a fighter without artifacts, on a free cell
  // beside the caster.
  void placeCastersDuelHero() {
    if (enemyHero_.IsNone()) return;
    const int cx = enemyHero_.x(), cy = enemyHero_.y();
    const KitTemplate& entry = kitTemplate(34, 0);
    scenarioObject* object = nullptr;
    Place place;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}) {
      const int x = cx + dx, y = cy + dy;
      if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0)) continue;
      place = {x, y, 0, entranceOf(entry, x, y, 0)};
      object = &addObject(entry, x, y, 0);
      break;
    }
    if (!object) return;
    heroPlacement& hero = object->hero;
    hero.owner = 0;
    customHero(hero, 4);
    castersDuelArmy(hero);
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    std::fill(std::begin(hero.backpack), std::end(hero.backpack), 255);
    hero.backpackCount = 0;
    ownHero_ = place.entrance;
  }

  static void makeVeteran(heroPlacement& veteran) {
    veteran.experience = 909;
    static constexpr int kArmy[][2] = {{6, 20}, {7, 15}, {10, 10}, {11, 10}};
    for (int slot = 0; slot < 7; ++slot) {
      const bool used = slot < static_cast<int>(std::size(kArmy));
      veteran.armyTypes[slot] = used ? kArmy[slot][0] : -1;
      veteran.armyCounts[slot] = static_cast<int16_t>(used ? kArmy[slot][1] : 0);
    }
  }

  // East of the veteran a few centaurs that neither join nor flee.
  void placeVeteranMonster() {
    if (veteranAt_.IsNone()) return;
    const KitTemplate& entry = kitTemplate(54, 14);
    const int x = veteranAt_.x() + 1, y = veteranAt_.y();
    if (!inside(x, y) || blocked_[at(x, y, 0)] || !isLand(x, y, 0)) return;
    scenarioObject& monster = addObject(entry, x, y, 0);
    monster.monsterCount = 12;
    monster.disposition = 4;
    monster.hasTreasure = 0;
    monster.monsterFlag1 = 1;  // never flees
    monster.monsterFlag2 = 0;
  }

  // What the first hero meets a few steps away: monsters that join, may
  // ask for gold or flee, and one that attacks with a treasure and a
  // message; a mine, an own dwelling of first-tier creatures, a shrine
  // and a creature bank.
  void placeEncounterObjects() {
    if (ownHero_.IsNone()) return;
    auto near = [this](int kind, int subtype) -> scenarioObject* {
      for (int radius : {5, 8, 12}) {
        if (scenarioObject* placed =
                placeSomewhere(kitTemplate(kind, subtype), 0, nullptr, ownHero_.x(), ownHero_.y(), radius)) {
          return placed;
        }
      }
      return nullptr;
    };
    struct Monster {
      int creature;
      int count;
      int disposition;
    };
    static constexpr Monster kMonsters[] = {{0, 4, 0}, {14, 6, 1}, {28, 5, 2}, {56, 3, 3}, {112, 12, 4}};
    for (const Monster& each : kMonsters) {
      scenarioObject* monster = near(54, each.creature);
      if (!monster) continue;
      monster->monsterCount = static_cast<uint16_t>(each.count);
      monster->disposition = static_cast<uint8_t>(each.disposition);
      monster->hasTreasure = each.disposition == 4 ? 1 : 0;
      monster->monsterFlag1 = 0;
      monster->monsterFlag2 = 0;
      if (monster->hasTreasure) {
        monster->treasure = monsterTreasure{};
        monster->treasure.message = "The beasts snarl over a heap of gold.";
        monster->treasure.resources[0] = 5;
        monster->treasure.resources[6] = 750;
        monster->treasure.artifact = 20;
      }
    }
    near(53, 2);
    if (scenarioObject* dwelling = near(17, 0)) dwelling->owner = 0;
    near(88, 0);
    near(16, 0);
    // A neutral town nobody defends, and one of the second player's with a
    // garrison and a hero in its gate.
    auto town = [&](int owner, bool defended) -> scenarioObject* {
      Place place;
      for (int radius : {8, 12, 16}) {
        if (scenarioObject* placed = placeSomewhere(kitTemplate(98, 4), 0, &place, ownHero_.x(), ownHero_.y(), radius)) {
          townSetup& setup = placed->town;
          setup.owner = static_cast<int8_t>(owner);
          setup.hasGarrison = 1;
          setup.garrison.Clear();
          if (defended) setup.garrison.Add(56, 8, -1);
          lastTownGate_ = place.entrance;
          return placed;
        }
      }
      return nullptr;
    };
    town(-1, false);
    if (spec_.players > 1 && town(1, true)) {
      scenarioObject& inGate =
          addObject(kitTemplate(34, 0), lastTownGate_.x(), lastTownGate_.y(), lastTownGate_.level());
      inGate.hero.owner = 1;
      inGate.hero.heroId = -1;
    }
  }

  // The crossing west of the first town's gate G, in columns counted from
  // it: a road along the row below the gates, then grass (the hero), two
  // columns of swamp, two of sand and grass down to a lake whose shore
  // cells are landings, the lake with a boat at its east edge, and grass
  // beyond; an allied and an enemy town stand over the road. The whole
  // stretch is kept free of the objects placed at random.
  void layCrossing() {
    const mapPoint gate = towns_[0].entrance;
    crossing_ = gate;
    for (int dy = -3; dy <= 6; ++dy) {
      for (int dx = -17; dx <= -1; ++dx) {
        const int x = gate.x() + dx;
        const int y = gate.y() + dy;
        // Another town of the ring may reach into the stretch.
        if (!inside(x, y) || blocked_[at(x, y, 0)]) continue;
        int8_t kind = kGrass;
        if (dy >= 1) {
          if (dx <= -5 && dx >= -6) kind = kSwamp;
          if (dx <= -7 && dx >= -8) kind = kSand;
          if (dx <= -11 && dx >= -15 && dy >= 2 && dy <= 4) kind = kWater;
        }
        terrain_[at(x, y, 0)] = kind;
        blocked_[at(x, y, 0)] = 1;
        if (dy == 1 && dx >= -13) {
          scenarioCell& cell = map_.cells[at(x, y, 0)];
          cell.road = 2;
          cell.roadPicture = static_cast<uint8_t>(random_.range(0, 11));
        }
      }
    }
  }

  // The crossing's objects: the boat, the allied town (the first player's
  // team mate's) and the enemy town with a garrison, and a gateway to the
  // underground level. The first player's second hero is the one the game
  // start puts in its main town.
  void placeCrossingObjects() {
    const int gx = crossing_.x();
    const int gy = crossing_.y();
    addObject(kitTemplate(8, 1), gx - 11, gy + 3, 0);
    auto town = [&](int x, int owner, bool defended) {
      scenarioObject& placed = addObject(kitTemplate(98, townTypeOf(owner)), x, gy, 0);
      townSetup& setup = placed.town;
      setup.owner = static_cast<int8_t>(owner);
      setup.hasGarrison = defended ? 1 : 0;
      setup.garrison.Clear();
      if (defended) setup.garrison.Add(56, 8, -1);
    };
    town(gx - 4, spec_.spells ? 0 : 2, false);
    town(gx - 10, 1, true);
    if (spec_.spells) addObject(kitTemplate(8, 1), gx - 15, gy + 4, 0);
    placeSomewhere(kitTemplate(103, 0), 0, nullptr, gx, gy + 8, 4);
    placeSomewhere(kitTemplate(103, 0), 1);
  }

  // A shipyard on a coast with a boat on the water beside it.
  void placeShipyard() {
    const KitTemplate& shipyard = kitTemplate(87, 0);
    const KitTemplate& boat = kitTemplate(8, 1);
    for (int attempt = 0; attempt < 4000; ++attempt) {
      const int x = random_.range(shipyard.width(), size_ - 3);
      const int y = random_.range(shipyard.height(), size_ - 3);
      bool fitsHere = true;
      for (int cy = y - shipyard.height() + 1; cy <= y && fitsHere; ++cy) {
        for (int cx = x - shipyard.width() + 1; cx <= x && fitsHere; ++cx) {
          fitsHere = !blocked_[at(cx, cy, 0)] && isLand(cx, cy, 0);
        }
      }
      if (!fitsHere) continue;
      // The entrance is the anchor; the boat waits two columns east.
      const int boatX = x + 2;
      if (!inside(boatX, y) || terrain_[at(boatX, y, 0)] != kWater || blocked_[at(boatX, y, 0)]) continue;
      addObject(shipyard, x, y, 0);
      addObject(boat, boatX, y, 0);
      return;
    }
  }

  void writeHeader() {
    mapHeader& header = map_.header;
    header.formatId = kScenarioFormatId;
    header.firstHeaderFlag = 1;
    header.mapSize = size_;
    header.twoLevels = spec_.twoLevels ? 1 : 0;
    header.name = spec_.title.empty() ? ScenarioTitle(titleSeed(spec_.fileName)) : spec_.title;
    header.description = "A map of the data kit: " + header.name + ".";
    header.difficulty = static_cast<uint8_t>(spec_.seed % 5);
    for (int i = 0; i < kPlayerCount; ++i) {
      mapHeaderPlayer& entry = header.players[i];
      entry = mapHeaderPlayer{};
      if (i >= spec_.players) continue;
      entry.canBeHuman = spec_.humanAgainstComputer ? (i == 0) : 1;
      entry.canBeComputer = spec_.humanAgainstComputer ? (i != 0) : 1;
      entry.computerBehaviour = i % 3;
      entry.allowedTownTypes = static_cast<uint8_t>(1u << townTypeOf(i));
      entry.townFlag = 1;
      entry.hasMainTown = (spec_.heroAtOwnGate || spec_.veteran || spec_.altar) && i == 0 ? 0 : 1;
      if (entry.hasMainTown) entry.mainTown = towns_[i].entrance;
      entry.extraByte = static_cast<uint8_t>(i);
      if (i == 1) {
        entry.hero = 3;
        entry.heroPortrait = 3;
        std::strcpy(entry.heroName, "Herald");
      }
    }
    header.victory = victoryCondition{};
    header.victory.kind = spec_.victory;
    header.victory.allowNormalVictory = 1;
    header.victory.appliesToComputers = 0;
    const Place& ownTown = towns_[0];
    const Place& enemyTown = towns_[1];
    auto setTown = [](victoryCondition& victory, const Place& town) {
      victory.townX = town.entrance.x();
      victory.townY = town.entrance.y();
      victory.townLevel = town.entrance.level();
    };
    switch (spec_.victory) {
      case 0:
        header.victory.artifact = 7;
        break;
      case 1:
        header.victory.creatureType = 0;
        header.victory.creatureCount = 20;
        break;
      case 2:
        header.victory.resource = 6;
        header.victory.amount = 50000;
        break;
      case 3:
        setTown(header.victory, enemyTown);
        header.victory.hallLevel = 1;
        header.victory.fortLevel = 1;
        break;
      case 4:
        setTown(header.victory, ownTown);
        break;
      case 5:
        header.victory.townX = enemyHero_.x();
        header.victory.townY = enemyHero_.y();
        header.victory.townLevel = enemyHero_.level();
        break;
      case 6:
        setTown(header.victory, spec_.shortWin ? towns_[static_cast<size_t>(spec_.players)] : enemyTown);
        break;
      case 7:
        header.victory.monsterX = monsterPlace_.x();
        header.victory.monsterY = monsterPlace_.y();
        header.victory.monsterLevel = monsterPlace_.level();
        break;
      case 10:
        header.victory.artifact = 7;
        setTown(header.victory, ownTown);
        break;
      default:
        break;
    }
    header.loss = lossCondition{};
    header.loss.kind = spec_.loss;
    if (spec_.loss == 0) {
      header.loss.townX = ownTown.entrance.x();
      header.loss.townY = ownTown.entrance.y();
      header.loss.townLevel = ownTown.entrance.level();
    } else if (spec_.loss == 1) {
      header.loss.townX = ownHero_.x();
      header.loss.townY = ownHero_.y();
      header.loss.townLevel = ownHero_.level();
    } else if (spec_.loss == 2) {
      header.loss.days = 90;
    }
    header.teamsFlag = spec_.teams ? 1 : 0;
    for (int i = 0; i < kPlayerCount; ++i) header.teams[i] = static_cast<int8_t>(spec_.teams ? i % 2 : i);
    if (spec_.alliedBanners) alliedBannersTeams(header);
    std::fill(std::begin(header.availableHeroes), std::end(header.availableHeroes), 0xFF);
    if (spec_.holdsBackHeroZero) header.availableHeroes[0] = 0xFE;
  }

  static unsigned titleSeed(const std::string& fileName) {
    unsigned seed = 7;
    for (char c : fileName) seed = seed * 31 + static_cast<unsigned char>(c);
    return seed;
  }

  void addEventsAndRumours() {
    map_.rumours = {{"", "They say the old keep hides a chest."},
                    {"West", "A dragon was seen in the west."},
                    {"Market", "Gems are cheap this month."}};
    scenarioTimedEvent gift;
    gift.name = "Gift";
    gift.event.message = "Your people send you gold.";
    gift.event.resources[6] = 1000;
    gift.event.players = 0xFF;
    gift.event.appliesToComputer = 1;
    gift.event.firstDay = 1;
    gift.event.interval = 7;
    scenarioTimedEvent storm;
    storm.name = "Storm";
    storm.event.message = "A storm takes some wood.";
    storm.event.resources[0] = -5;
    storm.event.players = 0x01;
    storm.event.firstDay = 10;
    scenarioTimedEvent tribute;
    tribute.name = "";
    tribute.event.message = "Tribute for the computers.";
    tribute.event.resources[2] = 3;
    tribute.event.players = static_cast<uint8_t>(0xFE);
    tribute.event.appliesToComputer = 1;
    tribute.event.firstDay = 2;
    tribute.event.interval = 14;
    map_.timedEvents = {gift, storm, tribute};
    if (spec_.alliedBanners) addAlliedBannersEvents();
  }

  // ---- Allied banners ----

  // The ally's town: hall, fort, tavern, the first two dwellings and the
  // marketplace it needs to share its resources.
  void dressAlliedBannersTown(scenarioObject& object, int index) {
    if (index != 1) return;
    townSetup& town = object.town;
    const int type = townTypeOf(index);
    town.hasCustomBuildings = 1;
    town.builtBuildings = 0;
    for (int building : {kBuildingTownHall, kBuildingFort, kBuildingTavern, kBuildingMarketplace,
                         kBuildingFirstDwelling, kBuildingFirstDwelling + 1}) {
      town.builtBuildings |= 1ull << mapBitOf(type, building);
    }
    town.secondBuildingMask = 0;
  }

  // The first two colours are one team, the third another.
  static void alliedBannersTeams(mapHeader& header) {
    header.teamsFlag = 1;
    for (int i = 0; i < kPlayerCount; ++i) header.teams[i] = static_cast<int8_t>(i < 2 ? 0 : 1);
  }

  // On the first day raiders take all the person holds (before the day's
  // gold comes), and the ally's treasury fills far beyond its needs.
  void addAlliedBannersEvents() {
    scenarioTimedEvent raid;
    raid.name = "Raid";
    raid.event.message = "Raiders have emptied your stores. Your ally has promised to share its own.";
    for (int32_t& amount : raid.event.resources) amount = -1000000;
    raid.event.players = 0x01;
    raid.event.firstDay = 1;
    scenarioTimedEvent treasury;
    treasury.name = "Treasury";
    treasury.event.message = "Your treasury overflows.";
    for (int32_t& amount : treasury.event.resources) amount = 300;
    treasury.event.resources[6] = 60000;
    treasury.event.players = 0x02;
    treasury.event.appliesToComputer = 1;
    treasury.event.firstDay = 1;
    map_.timedEvents.insert(map_.timedEvents.begin(), raid);
    map_.timedEvents.push_back(treasury);
  }

  const MapSpec& spec_;
  int size_;
  int levels_;
  MapRandom random_;
  // Set once the cells' pictures are chosen: later terrain changes
  // choose theirs again (refinishCells).
  bool cellsFinished_ = false;
  std::vector<int8_t> terrain_;
  std::vector<uint8_t> blocked_;
  std::vector<size_t> roads_;
  std::vector<Place> towns_;
  std::map<std::pair<int, int>, const KitTemplate*> templateOf_;
  std::map<std::string, uint32_t> templateIndex_;
  scenarioMap map_;
  mapPoint ownHero_ = mapPoint::None();
  mapPoint veteranAt_ = mapPoint::None();  // the veteran's anchor
  mapPoint crossing_ = mapPoint::None();  // the first town's gate, where the crossing starts
  mapPoint lastTownGate_ = mapPoint::None();
  mapPoint enemyHero_ = mapPoint::None();
  // The warlords' first heroes, where they stand.
  std::vector<mapPoint> warlordPlaces_;
  mapPoint artifactPlace_ = mapPoint::None();
  mapPoint monsterPlace_ = mapPoint::None();
  mapPoint harbour_ = mapPoint::None();  // the harbour's first hero
  // The meeting's second-colour hero, placed with the first colour's.
  size_t meetingEnemy_ = SIZE_MAX;
  Place meetingEnemyPlace_;
  int counter_ = 0;
  int disposition_ = 0;
};

}  // namespace

const std::vector<KitTemplate>& KitTemplates() {
  static const std::vector<KitTemplate> templates = makeTemplates();
  return templates;
}

std::vector<std::string> KitMapNames() {
  std::vector<std::string> names;
  for (const MapSpec& spec : mapSpecs()) {
    if (!spec.campaignOnly) names.push_back(spec.fileName);
  }
  return names;
}

scenarioMap BuildKitMap(const std::string& fileName) {
  for (const MapSpec& spec : mapSpecs()) {
    if (spec.fileName == fileName) return MapBuilder(spec).build();
  }
  return scenarioMap{};
}

}  // namespace datakit
