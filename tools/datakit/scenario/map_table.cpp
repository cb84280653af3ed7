// The kit's maps, one description each.
#include "tools/datakit/scenario/map_table.h"

#include "game/town/building_tables.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace datakit::kitmaps {
namespace {

constexpr int kShipyard = 6;
constexpr int kSkeletonTransformer = 22;

// A timed event for the colours whose bits are set (and the computers
// playing them, if it applies to computers): from the first day, again
// after each interval (0: once), with what it gives or takes.
scenarioTimedEvent timedEvent(const std::string& name, const std::string& message, uint8_t players, bool computers,
                              uint16_t firstDay, uint16_t interval, const std::array<int32_t, 7>& resources) {
  scenarioTimedEvent event;
  event.name = name;
  event.event.message = message;
  std::copy(resources.begin(), resources.end(), event.event.resources);
  event.event.players = players;
  event.event.appliesToComputer = computers ? 1 : 0;
  event.event.firstDay = firstDay;
  event.event.interval = interval;
  return event;
}

// The doll of the meeting's and the altar's heroes: an artifact in every
// ordinary slot, the war machines, the catapult and the spell book.
HeroOutfit::Pairs fullDoll() {
  HeroOutfit::Pairs worn;
  for (int slot = 0; slot < 13; ++slot) worn.emplace_back(slot, 13 + slot);
  for (const auto& [slot, artifact] : {std::pair{13, 4}, {14, 5}, {15, 6}, {16, 3}, {17, 0}}) {
    worn.emplace_back(slot, artifact);
  }
  return worn;
}

// A master of the four schools of magic with the spell book and the four
// school books (each in the one slot it is worn in), carrying nothing.
HeroOutfit schoolMaster() {
  HeroOutfit outfit;
  outfit.skills = {{14, 3}, {15, 3}, {16, 3}, {17, 3}};
  outfit.worn = {{17, 0}};
  for (int book = 86; book <= 89; ++book) outfit.worn->emplace_back(book % 13, book);
  outfit.backpack = std::vector<int>{};
  return outfit;
}

// The creatures with abilities under a master of the schools.
HeroOutfit arenaHero() {
  HeroOutfit outfit = schoolMaster();
  outfit.army = {{13, 2}, {22, 6}, {24, 5}, {37, 4}, {63, 5}, {91, 6}, {103, 3}};
  return outfit;
}

// The spells' hero: a master of the schools, so that every spell is
// castable, with knowledge for the points of a day's casting, each in its
// own slot.
HeroOutfit spellsHero() {
  HeroOutfit outfit = schoolMaster();
  for (int artifact : {20, 42, 43, 44}) outfit.worn->emplace_back(artifact % 13, artifact);
  return outfit;
}

// Soldiers of the first town's upper tiers, many enough for any bank's
// weakest guards.
HeroOutfit vaultsHero() {
  return {.army = HeroOutfit::Pairs{{10, 25}, {11, 25}, {8, 30}, {9, 30}, {6, 40}, {7, 40}, {4, 50}}};
}

// The altar's hero: a hero of class 12 (the sixth town type) wearing the
// full doll, carrying eight more (one of no class), with stacks to offer
// and to upgrade: at the hill fort the one creature 2 (level 1) for 30
// gold, 7 of it paid; the five creatures 4 (level 2) for 1,000 gold and 5
// mercury, 500 and 5 paid; the creatures 0 (level 0) free.
HeroOutfit altarHero() {
  return {.heroId = 96,
          .army = HeroOutfit::Pairs{{2, 1}, {4, 5}, {0, 15}, {27, 2}},
          .worn = fullDoll(),
          .backpack = std::vector<int>{2, 26, 27, 28, 29, 30, 31, 32}};
}

// The meeting's first hero: the full doll, twelve in the backpack, four
// stacks.
HeroOutfit meetingHero() {
  HeroOutfit outfit{.army = HeroOutfit::Pairs{{0, 20}, {2, 12}, {6, 5}, {8, 4}}, .worn = fullDoll()};
  outfit.backpack = std::vector<int>{};
  for (int k = 0; k < 12; ++k) outfit.backpack->push_back(26 + k);
  return outfit;
}

// The shrines' first hero: the spell book, skill 7 at level 1, a stack
// of creature type 10 and one of ten creatures.
HeroOutfit shrinesHero() {
  return {.skills = HeroOutfit::Pairs{{7, 1}},
          .army = HeroOutfit::Pairs{{10, 4}, {0, 10}},
          .worn = HeroOutfit::Pairs{{17, 0}},
          .backpack = std::vector<int>{}};
}

// The kingdom's first hero: twelve artifacts in its backpack.
HeroOutfit kingdomHero() {
  HeroOutfit outfit;
  outfit.backpack = std::vector<int>{};
  for (int k = 0; k < 12; ++k) outfit.backpack->push_back(40 + k);
  return outfit;
}

// The veteran: short of level 2 by no more than the monster's fight gives
// (the game's set-up adds 40-90 to the 909 placed), leading soldiers of
// the first town type alone.
HeroOutfit veteranHero() {
  return {.experience = 909, .army = HeroOutfit::Pairs{{6, 20}, {7, 15}, {10, 10}, {11, 10}}};
}

// The adventure spells: the crossing's lake a short walk west of the first
// hero with a boat at each end, an own second town over the road and open
// grass between; the hero wears the spell book and the four school books
// and is an expert of every school.
MapSpec spellsMapSpec() {
  return {.fileName = "spells.qzm", .title = "The spell book", .twoLevels = true, .players = 3, .teams = true,
          .humanAgainstComputer = true, .scenes = {"spells"}, .firstHero = spellsHero(), .seed = 1000};
}

// Curios: the first hero on open land with a one-way teleporter two cells
// east of it and, past its exit, an artifact with a note; rows of lying
// artifacts, scrolls, gifts and teleporters below, and a second ground of
// one-visit places further south (the scene "curios").
MapSpec curiosMapSpec() {
  return {.fileName = "curios.qzm", .title = "Curios", .size = 72, .twoLevels = true,
          .humanAgainstComputer = true, .scenes = {"curios"}, .seed = 1900};
}

// The grail: the first hero on open grass with three obelisks a day's
// walk around it, the first three cells east on its row, and the grail
// buried exactly (radius 0) on free grass three cells west of it.
MapSpec grailMapSpec() {
  return {.fileName = "grail.qzm", .title = "The grail", .humanAgainstComputer = true, .scenes = {"grail"},
          .seed = 2000};
}

// A quiet neighbour: the computer's first colour, with a town of two
// dwellings and one hero, and the person's second colour with one town a
// road of about 20 cells away, held by a few creatures and no hero; piles,
// a mine, a dwelling and a monster lie on the road between them.
MapSpec quietNeighbourMapSpec() {
  return {.fileName = "quiet.qzm", .title = "Quiet neighbour", .scenes = {"quiet neighbour"},
          .towns = {{.bits = 0x3ull << 30}, {.town = 1, .garrison = std::vector<std::pair<int, int>>{{14, 4}}}},
          .seed = 2100};
}

// Isles: the first colour's town, of a type with a shipyard, launches its
// boats into a channel that opens on a sea; the island in the sea, reached
// only by water, holds a mine and a treasure chest. Rock walls the town's
// land in and lines the channel, so the town's heroes go on by boat (the
// scene "isles").
MapSpec islesMapSpec() {
  // The harbour town has its shipyard.
  return {.fileName = "isles.qzm", .title = "Isles", .scenes = {"isles"}, .towns = {{.buildings = {kShipyard}}},
          .seed = 2200};
}

// A network game of three: red, blue and tan may each be human. Red's
// strong hero stands two steps from blue's weak one, blue's town behind
// it; tan is a day's walk away, its hero by its town free to roam (the
// captive's prison and unexplored land within a day's walk of it);
// taking blue's town wins.
MapSpec hearthsMapSpec() {
  return {.fileName = "hearths.qzm", .title = "Three hearths", .players = 3, .victory = 6, .scenes = {"hearths"},
          .firstHero = {.army = HeroOutfit::Pairs{{6, 40}, {7, 30}, {10, 20}, {11, 20}, {4, 30}}}, .seed = 1900};
}

// Two heroes meet: the first colour's hero, wearing an artifact in every
// slot with twelve more in its backpack and several stacks, with a second
// hero of its own leading a single stack on the cell east of it; the second
// colour's town, one of its heroes, a garrison and a monster are in view.
MapSpec meetingMapSpec() {
  return {.fileName = "meeting.qzm", .title = "The meeting", .humanAgainstComputer = true, .scenes = {"meeting"},
          .firstHero = meetingHero(), .seed = 1900};
}

// Boats and dwellings: the first hero by a lake with a shipyard that
// launches onto it and one that cannot, a boat, the far shore to land on
// with a dwelling beside the landing, and around them dwellings (free
// first-tier creatures, guarded ones, four kinds), a guarded mine, a
// lighthouse, a creature pool and a war-machine factory; its own town has
// its first dwellings built (the scene "harbour").
MapSpec harbourMapSpec() {
  return {.fileName = "harbour.qzm", .title = "The harbour", .size = 72, .humanAgainstComputer = true,
          .scenes = {"harbour"}, .towns = {{.bits = 0x7ull << 30}}, .seed = 2000};
}

// A kingdom to look over: the first colour leads six heroes (the first
// with twelve artifacts in its backpack, one visiting an own town) and owns
// five towns (one of the sixth type with its building 22 and two dwellings,
// one with the third dwelling and its upgrade), two gold mines, a
// lighthouse, two dwellings, two garrisons and three shipyards; an
// abandoned gold mine stands near the first hero (the scene "kingdom").
MapSpec kingdomMapSpec() {
  return {.fileName = "kingdom.qzm", .title = "The kingdom", .size = 72, .humanAgainstComputer = true,
          .scenes = {"kingdom"}, .firstHero = kingdomHero(), .seed = 2100};
}

// A duel with a caster: the first colour's hero stands beside the second
// colour's, a hero of a casting class with the spell book, a blessing, the
// school book that holds damage spells and spell points; both lead the
// same army.
MapSpec castersDuelMapSpec() {
  // A fighter of its own (identity 4 by the seed) without artifacts.
  return {.fileName = "casters.qzm", .title = "Caster's duel", .humanAgainstComputer = true, .scenes = {"casters"},
          .firstHero = {.identity = 0, .army = kDuelArmy, .worn = HeroOutfit::Pairs{}, .backpack = std::vector<int>{}},
          .seed = 2100};
}

// Allied banners: the person (the first colour) and the computer's second
// colour fight on one side, the third colour on the other. Raiders empty
// the person's stores on the first day, while the ally's town has its
// marketplace and its treasury holds far more than it needs, so the ally
// shares its surplus at the end of its first turn.
// On the first day raiders take all the person holds (before the day's
// gold comes), and the ally's treasury fills far beyond its needs.
std::vector<scenarioTimedEvent> alliedBannersEvents() {
  std::vector<scenarioTimedEvent> events = UsualEvents();
  constexpr int32_t kAll = -1000000;
  events.insert(events.begin(), timedEvent("Raid",
                                           "Raiders have emptied your stores. Your ally has promised to share its own.",
                                           0x01, false, 1, 0, {kAll, kAll, kAll, kAll, kAll, kAll, kAll}));
  events.push_back(timedEvent("Treasury", "Your treasury overflows.", 0x02, true, 1, 0,
                              {300, 300, 300, 300, 300, 300, 60000}));
  return events;
}

// The ally's town: hall, fort, tavern, the first two dwellings and the
// marketplace it needs to share its resources.
TownPlan alliedBannersTown() {
  return {.town = 1,
          .rebuilt = true,
          .buildings = {kBuildingTownHall, kBuildingFort, kBuildingTavern, kBuildingMarketplace, kBuildingFirstDwelling,
                        kBuildingFirstDwelling + 1}};
}

MapSpec alliedBannersMapSpec() {
  return {.fileName = "banners.qzm", .title = "Allied banners", .players = 3, .humanAgainstComputer = true,
          .towns = {alliedBannersTown()}, .teamOf = {0, 0, 1, 1, 1, 1, 1, 1}, .events = alliedBannersEvents(),
          .seed = 2200};
}

// The arena's computer castle: its hall, tavern and first dwellings, and a
// garrison of its own town's creatures.
TownPlan arenaCastle() {
  return {.town = 1,
          .rebuilt = true,
          .bits = (1u << 0) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 22) | (1u << 25),
          .garrison = std::vector<std::pair<int, int>>{{98, 15}, {100, 8}, {102, 4}}};
}

// Two warlords: each main town starts with a fort and its first two
// dwellings (so the third may follow) and may build a marketplace; the
// second colour's has no tavern, so a hire there buys one first.
std::vector<TownPlan> warlordsTowns() {
  const std::vector<int> built = {kBuildingFort, kBuildingFirstDwelling, kBuildingFirstDwelling + 1};
  std::vector<int> withTavern = built;
  withTavern.push_back(kBuildingTavern);
  return {{.buildings = withTavern, .noSecondMask = true}, {.town = 1, .rebuilt = true, .buildings = built}};
}

}  // namespace

std::vector<scenarioTimedEvent> UsualEvents() {
  return {timedEvent("Gift", "Your people send you gold.", 0xFF, true, 1, 7, {0, 0, 0, 0, 0, 0, 1000}),
          timedEvent("Storm", "A storm takes some wood.", 0x01, false, 10, 0, {-5, 0, 0, 0, 0, 0, 0}),
          timedEvent("", "Tribute for the computers.", 0xFE, true, 2, 14, {0, 0, 3, 0, 0, 0, 0})};
}

std::vector<scenarioRumour> UsualRumours() {
  return {{"", "They say the old keep hides a chest."},
          {"West", "A dragon was seen in the west."},
          {"Market", "Gems are cheap this month."}};
}

std::vector<MapSpec> KitMapSpecs() {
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
                   .scenes = {"visits", "encounters"}, .seed = 700});
  // Two players who may both be human, each with a hero: a monster stands
  // beside the first, a mine and resources lie between them.
  specs.push_back({.fileName = "rivals.qzm", .scenes = {"rivals"}, .seed = 1100});
  // A map of a single colour, which multiplayer set-ups do not list.
  specs.push_back({.fileName = "solo.qzm", .players = 1, .seed = 800});
  // The first player's hero stands beside its own town of the first type,
  // whose gate is free: one step takes it in.
  specs.push_back({.fileName = "gate.qzm", .humanAgainstComputer = true,
                   .firstTownUnlisted = true, .scenes = {"gate"}, .seed = 1200});
  // Walking and sailing: the first player's hero sets out from its town
  // (where the game start adds a second) over road, grass, swamp and sand
  // to a lake with a boat, past an allied town and a defended enemy one;
  // the way across the map takes more than a day.
  specs.push_back({.fileName = "crossing.qzm", .twoLevels = true, .players = 3,
                   .teams = true, .humanAgainstComputer = true, .scenes = {"crossing"}, .seed = 1000});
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
                   .humanAgainstComputer = true, .scenes = {"short win"}, .seed = 1300});
  // A won fight raises the first player's hero a level: it starts a little
  // short of it, beside a weak monster that stands its ground.
  specs.push_back({.fileName = "veteran.qzm", .title = "Zenith of a Veteran", .humanAgainstComputer = true,
                   .firstTownUnlisted = true, .scenes = {"veteran"}, .firstHero = veteranHero(), .seed = 1300});
  // Battles of the creatures with abilities: the first hero, a master of
  // the four schools with the spell book and the four school books, leads
  // seven of them; a monster that neither joins nor flees stands beside it,
  // and the computer's castle (of the town type whose seed this is) is a
  // short walk away.
  specs.push_back({.fileName = "arena.qzm", .title = "The arena", .humanAgainstComputer = true, .scenes = {"arena"},
                   .firstHero = arenaHero(), .towns = {arenaCastle()}, .seed = 1300});
  // Guarded treasure: the first hero, leading an army that beats the
  // nearest guards, has a creature bank's entrance three steps east, and
  // banks of other kinds, a guarded hoard and the three guarded treasures
  // lie a short walk around.
  specs.push_back({.fileName = "vaults.qzm", .title = "The vaults", .humanAgainstComputer = true, .scenes = {"vaults"},
                   .firstHero = vaultsHero(), .seed = 1400});
  // The objects that raise skills, teach spells and give morale, luck,
  // movement and spell points, all within two days' walk of the first
  // hero, who carries the spell book; a second hero of its own beside it.
  specs.push_back({.fileName = "shrines.qzm", .title = "The shrines", .size = 72, .humanAgainstComputer = true,
                   .scenes = {"shrines"}, .firstHero = shrinesHero(), .seed = 1400});
  // Quests and events within a day's walk east of the first hero: a seer
  // hut whose artifact lies on the way and one whose artifact is nowhere,
  // a one-time guarded map event and a repeating one on the path, and an
  // event object; a second hero of the first colour stands by its town.
  specs.push_back({.fileName = "quests.qzm", .title = "Errands", .humanAgainstComputer = true,
                   .heroesPerPlayer = 2, .scenes = {"errands"}, .seed = 1400});
  // The campaigns' maps. The first campaign opens with its hero one step
  // from the town to take, and goes on to a map whose first colour has
  // placeholders for the heroes it carries; the other scenarios play on a
  // map where any of eight colours may be human.
  specs.push_back({.fileName = "campaign-first.qzm", .title = "The first march", .size = 72, .victory = 6,
                   .humanAgainstComputer = true, .campaignOnly = true, .scenes = {"first march"},
                   .seed = 1500});
  specs.push_back({.fileName = "campaign-second.qzm", .title = "The carried banners", .humanAgainstComputer = true,
                   .carriedPlaceholders = 4, .campaignOnly = true, .seed = 1600});
  specs.push_back({.fileName = "campaign-eight.qzm", .title = "Eight banners", .size = 72, .players = 8,
                   .campaignOnly = true, .seed = 1700});
  // Two computer warlords, each with a second hero: the first heroes carry
  // artifacts in their backpacks (two for one doll slot, a morale and a
  // luck artifact), the second colour's wears the spell book, and two
  // artifacts lie on the ground beside each of them. The second colour
  // also holds two towns of the town-gate type, far apart.
  specs.push_back({.fileName = "warlords.qzm", .title = "Two warlords", .heroesPerPlayer = 2, .scenes = {"warlords"},
                   .towns = warlordsTowns(), .seed = 1500});
  specs.push_back(spellsMapSpec());
  // Sacrifice and upgrades: the first hero, of a class of the sixth town
  // type, wears and carries 25 artifacts of every class and leads a few
  // stacks; an altar of sacrifice and a hill fort stand beside it, and its
  // own town, of the fifth town type with the skeleton transformer, a step
  // away.
  specs.push_back({.fileName = "altar.qzm", .title = "The altar", .humanAgainstComputer = true,
                   .firstTownUnlisted = true, .scenes = {"altar"}, .firstHero = altarHero(),
                   .towns = {{.type = 4, .buildings = {kSkeletonTransformer}}}, .seed = 1804});
  // Markets: the first colour owns a town of every type with every
  // building built; its hero, without the spell book, stands one step
  // from the gate of its own town of the third type (the seed's), with a
  // trading post and an artifact merchant beside it and a university
  // beside the town. The hero is of the fighting class of its kind, which
  // starts without the spell book: the mage guild offers it one.
  specs.push_back({.fileName = "market.qzm", .title = "Market towns", .humanAgainstComputer = true,
                   .firstTownUnlisted = true, .scenes = {"gate", "market"}, .firstHero = {.identity = 2},
                   .towns = {{.bits = ~0ull, .noSecondMask = true}}, .seed = 1802});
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

}  // namespace datakit::kitmaps
