// The kit maps' scenes, one entry each.
#include "tools/datakit/scenario/scene_table.h"

#include "game/state/object_kinds.h"
#include "game/town/building_ids.h"

#include <map>
#include <numbers>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace datakit::kitmaps {
namespace {

// The artifact the errands' second seer asks for, which no hero there carries.
constexpr int kNowhereArtifact = 20;

Placement near(int kind, int subtype, const std::vector<int>& radii, Contents contents = {}) {
  return {.kind = kind, .subtype = subtype, .radii = radii, .contents = std::move(contents)};
}

Placement closest(int kind, int subtype, int dx, int dy, int radius, Contents contents = {},
                  From from = From::Anchor) {
  return {.kind = kind, .subtype = subtype, .from = from, .dx = dx, .dy = dy, .seek = Seek::Closest,
          .radii = {radius}, .contents = std::move(contents)};
}

Placement at(int kind, int subtype, int dx, int dy, Contents contents = {}) {
  return {.kind = kind, .subtype = subtype, .dx = dx, .dy = dy, .seek = Seek::At, .contents = std::move(contents)};
}

// A resource pile of its own amount, without a message.
Contents pile(uint32_t amount) { return {.amount = amount, .message = false}; }

// A monster of that many, of the disposition, without a treasure, that
// flees or not.
Contents monster(int count, int disposition, int neverFlees) {
  return {.monsterCount = count, .disposition = disposition, .hasTreasure = 0, .neverFlees = neverFlees,
          .monsterFlag2 = 0};
}

// Resources and treasure a few steps from the first hero: a find, a
// tree, carts, a windmill and a water wheel, piles of gold and wood, one
// guarded by its definition and one with only a message, campfires, a
// gift, chests and a witch's hut. The game start draws what most of them
// hold, so the kinds that vary come more than once. As close as there is
// room: the map's corner may hold the hero.
Scene visits() {
  const std::vector<int> radii = {6, 10, 14};
  Scene scene;
  for (int kind : {12, 22, 39, 55, 86}) scene.afterObjects.push_back(near(kind, 0, radii));
  scene.afterObjects.push_back(near(79, 6, radii, pile(5)));
  scene.afterObjects.push_back(near(79, 0, radii, pile(15)));
  scene.afterObjects.push_back(near(79, 2, radii,
                                    {.amount = 4, .message = true,
                                     .text = "Guards stand by the ore. Fight them for it?", .guards = {{0, 3}}}));
  scene.afterObjects.push_back(
      near(79, 1, radii, {.amount = 3, .message = true, .text = "A note: the mercury is yours to take."}));
  for (int copy = 0; copy < 3; ++copy) {
    scene.afterObjects.push_back(near(29, 0, radii));
    if (copy == 2) break;
    for (int kind : {82, 101, 105}) scene.afterObjects.push_back(near(kind, 0, radii));
  }
  return scene;
}

// What the first hero meets a few steps away: monsters that join, may
// ask for gold or flee, and one that attacks with a treasure and a
// message; a mine, an own dwelling of first-tier creatures, a shrine and
// a creature bank; a neutral town nobody defends, and one of the second
// colour with a garrison and a hero in its gate.
Scene encounters() {
  const std::vector<int> radii = {5, 8, 12};
  const std::vector<int> townRadii = {8, 12, 16};
  Scene scene;
  for (const auto& [creature, count, disposition] : {std::tuple{0, 4, 0}, {14, 6, 1}, {28, 5, 2}, {56, 3, 3}}) {
    scene.afterObjects.push_back(near(54, creature, radii, monster(count, disposition, 0)));
  }
  Contents hoarding = {.monsterCount = 12, .disposition = 4, .hasTreasure = 1, .neverFlees = 0, .monsterFlag2 = 0,
                       .hoard = Hoard{.message = "The beasts snarl over a heap of gold.",
                                      .resources = {5, 0, 0, 0, 0, 0, 750}, .artifact = 20}};
  scene.afterObjects.push_back(near(54, 112, radii, hoarding));
  scene.afterObjects.push_back(near(53, 2, radii));
  scene.afterObjects.push_back(near(17, 0, radii, {.owner = 0}));
  scene.afterObjects.push_back(near(88, 0, radii));
  scene.afterObjects.push_back(near(16, 0, radii));
  scene.afterObjects.push_back(near(98, 4, townRadii, {.owner = -1, .army = std::vector<Stack>{}}));
  scene.afterObjects.push_back(near(98, 4, townRadii, {.owner = 1, .army = std::vector<Stack>{{56, 8}}}));
  scene.afterObjects.push_back({.kind = 34, .from = From::Previous, .seek = Seek::At, .contents = {.owner = 1}});
  return scene;
}

// A monster beside the first hero, many and hostile: it attacks whoever
// comes; a mine and resources halfway to the second colour's hero; a
// captive three rows from the first hero, on the side away from the
// second, where no walk of the other objects leads.
Scene rivals() {
  Scene scene;
  scene.afterObjects = {
      closest(54, 0, 2, 0, 3, monster(25, 4, 0)),
      closest(53, 2, 0, 0, 6, {}, From::HeroesMiddle),
      closest(79, 0, 0, 2, 6, pile(10), From::HeroesMiddle),
      closest(79, 2, 0, 2, 6, pile(10), From::HeroesMiddle),
      closest(79, 6, 0, 2, 6, pile(5), From::HeroesMiddle),
      closest(62, 0, 0, 3, 2, {.captive = true}, From::AwayFromSecond),
  };
  return scene;
}

// Every object on the row of the first hero's entrance or beside it,
// eastward: the artifact the first seer asks for two steps on, the seer,
// a second seer whose artifact nobody places, a one-time map event and a
// repeating one, and an event object (west of the hero where the map
// ends too soon east of it). North of the hero a key giver and, further
// on, the gate of its colour, then the object that shrouds the land; two
// rows south of the hero a captive, who carries the artifact the first
// seer asks for. No hero of the map carries the one the second asks for.
Scene errands() {
  const Contents wagon = {.sampleReward = 0, .rewardText = "An abandoned wagon stands by the road."};
  Placement westWagon = closest(6, 0, -3, 1, 3, wagon);
  westWagon.orElse = true;
  constexpr int kColour = 3;
  Scene scene;
  scene.afterObjects = {
      closest(5, 12, 2, 0, 3, {.message = false}),
      closest(83, 0, 4, 1, 3, {.quest = std::pair{12, 5}}),
      closest(83, 1, 4, 3, 6, {.quest = std::pair{kNowhereArtifact, 1}}),
      closest(26, 0, 6, 0, 2, {.sampleReward = 1, .eventPlayers = 1, .eventThirdFlag = 1}),
      closest(26, 0, 8, 0, 2,
              {.rewardText = "A spring refreshes your troops.", .rewardSpellPoints = 5, .eventPlayers = 1}),
      closest(6, 0, 10, 1, 3, wagon),
      westWagon,
      closest(10, kColour, -3, -3, 3),
      closest(9, kColour, -1, -6, 4),
      closest(15, 0, 3, -7, 6),
      closest(62, 0, 2, 4, 3, {.captive = true}),
  };
  scene.unheldArtifact = kNowhereArtifact;
  return scene;
}

// East of the veteran a few centaurs that neither join nor flee.
Scene veteran() {
  Scene scene;
  scene.withHeroes = {{.kind = 54, .subtype = 14, .dx = 1, .seek = Seek::FreeCell, .contents = monster(12, 4, 1)}};
  return scene;
}

// The vaults' hero near its own town, with a creature bank of kind 0
// whose entrance is three cells east of it (the bank's cells between),
// reached by two steps along the row below and one up; around it banks
// of kinds 1-3, the guarded hoard and the guarded treasures of types 24,
// 84 and 85.
Scene vaults() {
  Scene scene;
  scene.stand = Stand{.dy = 4, .lastRing = 8, .beside = {at(16, 0, 3, 0)}};
  for (const auto& [kind, subtype] : {std::pair{16, 1}, {16, 2}, {16, 3}, {25, 0}, {24, 0}, {84, 0}, {85, 0}}) {
    scene.withHeroes.push_back(near(kind, subtype, {6, 9, 12}));
  }
  return scene;
}

// The altar's hero near its own town's gate, with the altar's entrance
// three cells east of it (the altar's cells between) and the hill fort's
// one cell east and three south of it.
Scene altar() {
  Scene scene;
  scene.stand = Stand{.dy = 4, .lastRing = 8, .beside = {at(2, 0, 3, 0), at(35, 0, 1, 3)}};
  return scene;
}

// The arena's hero a few steps up and right of the computer's town gate,
// with a monster that never joins nor flees on the cell east of it.
Scene arena() {
  constexpr int kArenaMonster = 55;
  Scene scene;
  scene.stand = Stand{.town = 1, .dx = 4, .dy = -4, .lastRing = 6,
                      .beside = {at(54, kArenaMonster, 1, 0, monster(30, 4, 1))}};
  return scene;
}

// The grail's hero near its own town, on all-grass ground over columns
// -5..7 and rows -3..7 around it: obelisks anchored three cells east of
// it (their entrance on its row), five east and three south, and one
// east and five south; the grail (radius 0) three cells west of it.
Scene grail() {
  Scene scene;
  scene.stand = Stand{.dy = 5, .lastRing = 20, .ground = Box{-5, -3, 7, 7}, .paint = kGrass,
                      .beside = {at(57, 0, 3, 0), at(57, 0, 5, 3), at(57, 0, 1, 5),
                                 at(kObjectGrail, 0, -3, 0, {.grailRadius = 0})}};
  return scene;
}

// Around the shrines' first hero, on cleared land: a second hero of its
// own beside it, then one object of each kind that raises skills, teaches
// spells or gives morale, luck, movement or spell points: three gifts (a
// primary skill, a secondary skill, a spell), two shrines with spells the
// hero can learn (levels 1 and 2) and one with a level-4 spell, above what
// its wisdom allows, then the larger objects before those of one cell
// (three level-up trees among them, and a filled spell-point doubler).
Scene shrines() {
  const std::vector<int> radii = {4, 6, 8, 10, 12};
  Scene scene;
  scene.landAroundFirstHero = Box{-9, -8, 9, 8};
  for (const auto& [dx, dy] : {std::pair{1, -1}, {-1, -1}, {1, 1}, {-1, 1}}) {
    scene.withHeroes.push_back({.kind = 34, .dx = dx, .dy = dy, .seek = Seek::FreeCell,
                                .orElse = !scene.withHeroes.empty(), .contents = {.owner = 0}});
  }
  for (int gift = 0; gift < 3; ++gift) {
    scene.withHeroes.push_back(near(81, 0, radii, {.bonus = std::pair{gift, gift == 2 ? 15 : gift}}));
  }
  for (const auto& [kind, spell] : {std::pair{88, 10}, {89, 11}, {90, 13}}) {
    scene.withHeroes.push_back(near(kind, 0, radii, {.spell = spell}));
  }
  for (int kind : {4, 102, 102, 102, 30, 23, 32, 41, 47, 51, 61, 63, 100, 49, 11, 14, 28, 31, 38, 48, 52, 56, 64, 92,
                   94, 96}) {
    scene.withHeroes.push_back(near(kind, 0, radii));
  }
  return scene;
}

// The curios' hero near its own town on free land over columns -2..15
// and rows -2..13 around it, its objects counted from it:
// - row 0: the one-way teleporter's entrance (43) two cells east, its
//   exit (44) eight cells east and an artifact with a note (no guards)
//   two cells further;
// - row 3: lying artifacts, whose conditions the game start draws, and
//   one guarded by its definition (types A, B, A in slots of their own);
// - row 6: a plain scroll, a guarded one, and types 107-109;
// - row 9: types 110, 112 and 113 and a two-way teleporter pair;
// - row 12: three hazard teleporters, entered from above.
std::vector<Placement> curiosBeside() {
  std::vector<Placement> beside = {
      at(43, 0, 2, 0), at(44, 0, 8, 0),
      at(5, 12, 10, 0, {.message = true, .text = "A note beside it reads: for whoever walks through the gate."})};
  int column = 0;
  for (int artifact : {7, 12, 20, 30, 7, 12}) {
    beside.push_back(at(5, artifact, column, 3, {.message = false}));
    column += 2;
  }
  beside.push_back(at(5, 20, 12, 3, {.message = true, .guards = {{0, 4, 0}, {2, 2, 1}, {0, 3, 2}}}));
  beside.push_back(at(93, 0, 0, 6, {.message = false, .spell = 15}));
  beside.push_back(at(93, 0, 2, 6, {.message = true, .guards = {{0, 2}}, .spell = 23}));
  for (const auto& [kind, subtype, dx, dy] : {std::tuple{107, 0, 6, 6}, {108, 0, 9, 6}, {109, 0, 12, 6}, {110, 0, 0, 9},
                                              {112, 0, 3, 9}, {113, 0, 6, 9}, {45, 1, 9, 9}, {45, 1, 13, 9},
                                              {111, 0, 2, 12}, {111, 0, 7, 12}, {111, 0, 12, 12}}) {
    beside.push_back(at(kind, subtype, dx, dy));
  }
  return beside;
}

// The curios' second ground, a short walk south of the first (or
// wherever near it there is free land): columns 0..17 and rows 0..9 from
// its corner, its objects counted from the corner:
// - row 2: a tower (58) at 1, a beacon (60) at 4, an obelisk at 6, the
//   seer's reveal of the land (13, subtype 1) at 9, a garrison of the
//   second colour with a few creatures at 13 and a passage (103) at 16,
//   whose partner lies at the same place underground (or the nearest
//   place with room);
// - row 5: a bottle (59) at 0, a sign without a text of its own (91) at
//   2 and one with its text at 4, a message stone (27) at 6, a lone
//   teleporter exit (44, subtype 2) at 8, the map of the message stones
//   (37) at 11, the abandoned hut (80) at 14 and a tavern (95) at 17;
// - row 8: the thieves guild (97) at 2, a trading post (99) at 6, the
//   war machine factory (106) at 10, an artifact merchant at 14 and a
//   university at 17.
// Two more message stones lie anywhere on each level.
Plot curiosInPlace() {
  Plot plot{.dx = -2, .dy = 16, .lastRing = 40, .ground = Box{0, 0, 17, 9}};
  plot.objects = {at(58, 0, 1, 2), at(60, 0, 4, 2), at(57, 0, 6, 2), at(13, 1, 9, 2),
                  at(kObjectGarrison, 0, 13, 2, {.owner = 1, .army = std::vector<Stack>{{0, 3}}}), at(103, 0, 16, 2)};
  Placement below = at(103, 0, 16, 2);
  below.level = 1;
  below.seek = Seek::Fits;
  plot.objects.push_back(below);
  below = near(103, 0, {4, 8, 16, 32});
  below.dx = 16;
  below.dy = 2;
  below.level = 1;
  below.orElse = true;
  plot.objects.push_back(below);
  plot.objects.insert(plot.objects.end(),
                      {at(59, 0, 0, 5), at(91, 0, 2, 5, {.sign = ""}),
                       at(91, 0, 4, 5, {.sign = "East: the seer's hut. South: the traders."}), at(27, 0, 6, 5),
                       at(44, 2, 8, 5), at(37, 0, 11, 5), at(80, 0, 14, 5), at(95, 0, 17, 5), at(97, 0, 2, 8),
                       at(99, 0, 6, 8), at(106, 0, 10, 8), at(7, 0, 14, 8), at(104, 0, 17, 8)});
  for (int level : {0, 0, 1, 1}) plot.objects.push_back({.kind = 27, .level = level, .seek = Seek::Anywhere});
  return plot;
}

// The harbour's hero on grass over columns -9..15 and rows -5..9 around
// it, laid before the roads, with a lake over columns 3-8, rows 0-3; its
// objects counted from it:
// - a boat at (6, 3);
// - a shipyard whose entrance is at (1, -1), next to the hero, launching
//   onto (3, 0), three steps east along row 0;
// - the landing at (9, 0) across the lake, with a dwelling of griffins
//   whose entrance is at (10, -1), next to it;
// - a shipyard with no water near it at (-4, 0);
// - dwellings of free first-tier creatures at (-1, 4), of guarded
//   fifth-tier ones at (-5, 4) and of four kinds at (2, 7); a guarded
//   mine of wood alone at (6, 7) (entrance (5, 7)), a lighthouse at
//   (9, 7), a creature pool at (-4, 7) and a war-machine factory at
//   (12, 3).
Scene harbour() {
  Scene scene;
  scene.stand = Stand{.dy = 8, .lastRing = 30, .ground = Box{-9, -5, 15, 9}, .paint = kGrass,
                      .patches = {{Box{3, 0, 8, 3}, kWater}}, .early = true,
                      .beside = {at(87, 0, 1, -1), at(87, 0, -4, 0), at(8, 1, 6, 3), at(17, 25, 10, -1),
                                 at(17, 56, -1, 4), at(17, 35, -5, 4), at(20, 0, 2, 7),
                                 at(53, 7, 6, 7, {.allowedResources = 0x01}), at(42, 0, 9, 7), at(78, 0, -4, 7),
                                 at(106, 0, 12, 3)}};
  return scene;
}

// The kingdom's other possessions within a few days' walk of the first
// hero, each as near as there is room on the whole map: four more towns
// of the first colour (one of the sixth type with its building 22 and two
// dwellings, one with the third dwelling and its upgrade), a hero of the
// colour visiting the one of the third type, on its gate, three more
// heroes, two gold mines, a lighthouse, an abandoned gold mine, two
// dwellings, two garrisons and three shipyards.
Scene kingdom() {
  constexpr int kSkeletonTransformer = 22;
  std::vector<int> radii;
  for (int radius = 3; radius <= 72; ++radius) radii.push_back(radius);
  auto own = [&](int kind, int subtype, Contents contents = {.owner = 0}) {
    Placement placement = near(kind, subtype, radii, std::move(contents));
    placement.required = true;
    return placement;
  };
  Scene scene;
  scene.beforeObjects = {
      own(98, 5, {.owner = 0, .buildings = std::vector<int>{kSkeletonTransformer, 30, 31}}),
      own(98, 1, {.owner = 0, .buildings = std::vector<int>{30, 31, 32, 39}}),
      own(98, 2, {.owner = 0, .buildings = std::vector<int>{30}}),
      {.kind = 34, .from = From::Previous, .seek = Seek::At, .contents = {.owner = 0}},
      own(98, 3, {.owner = 0, .buildings = std::vector<int>{}}),
  };
  for (int hero = 0; hero < 3; ++hero) scene.beforeObjects.push_back(own(34, 0));
  scene.beforeObjects.insert(scene.beforeObjects.end(), {own(53, 6), own(53, 6), own(42, 0),
                                                         own(53, 7, {.allowedResources = 0x40}), own(17, 0),
                                                         own(17, 25), own(33, 0), own(33, 1)});
  for (int yard = 0; yard < 3; ++yard) scene.beforeObjects.push_back(own(87, 0));
  return scene;
}

// The crossing west of the first town's gate: its hero two columns west
// of the gate and two rows below it, on a stretch laid before the roads
// over columns -15..1 and rows -5..4 around the hero: a road along the
// row above it (columns -11..1), grass, then from that row down two
// columns of swamp (-4, -3) and two of sand (-6, -5), and grass down to a
// lake (columns -13..-9, rows 0..2) whose shore cells are landings. Its
// objects counted from the hero: the boat at the lake's east edge, two
// towns over the road, the nearer of the third colour (the first
// player's team mate), the farther the second colour's with a garrison,
// and a passage underground a short walk south, its partner anywhere
// below. The first player's second hero is the one the game start puts
// in its main town. The spells' crossing has the nearer town of the
// first colour's own and a second boat at the lake's west end.
Scene crossing(bool spells) {
  Scene scene;
  scene.stand = Stand{.dx = -2, .dy = 2, .fixed = true, .ground = Box{-15, -5, 1, 4}, .paint = kGrass,
                      .patches = {{Box{-4, -1, -3, 4}, kSwamp}, {Box{-6, -1, -5, 4}, kSand},
                                  {Box{-13, 0, -9, 2}, kWater}},
                      .road = Box{-11, -1, 1, -1}, .early = true};
  scene.afterObjects = {
      at(8, 1, -9, 1),
      at(98, kOwnersTownType, -2, -2, {.owner = spells ? 0 : 2}),
      at(98, kOwnersTownType, -8, -2, {.owner = 1, .army = std::vector<Stack>{{56, 8}}}),
  };
  if (spells) scene.afterObjects.push_back(at(8, 1, -13, 2));
  scene.afterObjects.push_back(near(103, 0, {4}));
  scene.afterObjects.back().dx = 2;
  scene.afterObjects.back().dy = 6;
  scene.afterObjects.push_back({.kind = 103, .level = 1, .seek = Seek::Anywhere});
  return scene;
}

// The first hero one step from its own town's free gate.
Scene gate() {
  Scene scene;
  scene.stand = Stand{.cells = kBesideGate};
  return scene;
}

// The first hero one step from the neutral town's free gate, the town to
// take.
Scene shortWin() {
  Scene scene;
  scene.stand = Stand{.town = kNeutralTown, .cells = kBesideGate};
  scene.townToTake = kNeutralTown;
  return scene;
}

// The first march: the first hero on its cell whatever stood there (a
// road, a river), the neutral town to take with its gate diagonally above
// and left of it.
Scene firstMarch() {
  constexpr int kHeroX = 64, kHeroY = 57;
  Scene scene;
  scene.stand = Stand{.town = kNeutralTown, .dx = 1, .dy = 1, .fixed = true, .cleared = true};
  scene.townGate = TownGate{.town = kNeutralTown, .x = kHeroX - 1, .y = kHeroY - 1};
  scene.townToTake = kNeutralTown;
  return scene;
}

// Three hearths: red's hero (strong) two steps from blue's (weak, a
// few of the weakest creatures), on the side away from blue's town, or
// the nearest free cell two steps off; tan's hero goes where it likes (a
// computer playing tan on walks it).
Scene hearths() {
  Scene scene;
  scene.stand = Stand{.town = 1, .fromSecondHero = true, .awayFromTown = true,
                      .cells = {{2, 0}, {2, 1}, {2, -1}, {0, 2}, {0, -2}, {-2, 0}}};
  scene.colourHeroes = {{.colour = 1, .outfit = {.army = HeroOutfit::Pairs{{0, 3}}}}, {.colour = 2, .roams = true}};
  return scene;
}

// The caster's duel: the first hero on a free cell beside the second
// colour's, the caster: hero 9 of the second class, with the spell book
// and the blessing, wearing the school book that holds the damage spells
// of its school (the lightning bolt among them), carrying nothing.
Scene casters() {
  constexpr int kCasterHero = 9;
  constexpr int kSchoolBook = 88;
  Scene scene;
  scene.stand = Stand{.fromSecondHero = true,
                      .cells = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
  scene.colourHeroes = {{.colour = 1,
                         .identity = kCasterHero,
                         .outfit = {.army = kDuelArmy,
                                    .worn = HeroOutfit::Pairs{{kSchoolBook % 13, kSchoolBook}},
                                    .backpack = std::vector<int>{}}}};
  return scene;
}

// The meeting: the first hero by the second colour's town, with a
// companion of its own leading a single stack on the cell east of it,
// the second colour's hero four cells east and one south, a garrison
// below and a monster down and left, none next to another.
Scene meeting() {
  Scene scene;
  scene.stand = Stand{
      .town = 1, .dx = -2, .dy = 3, .lastRing = 8,
      .beside = {at(34, 0, 1, 0,
                    {.owner = 0,
                     .hero = HeroOutfit{.identity = 50, .army = HeroOutfit::Pairs{{4, 6}}, .worn = HeroOutfit::Pairs{},
                                        .backpack = std::vector<int>{}}}),
                 at(34, 0, 4, 1, {.secondColoursHero = true}), at(33, 0, 2, 4),
                 at(54, 0, -3, 2, {.monsterCount = 12, .hasTreasure = 0})}};
  return scene;
}

// The quiet neighbour: the first colour the computer's alone, with one
// hero that goes where it likes, the second the person's, without a
// hero; neither has a main town listed, so the game's set-up gives them
// no hero. No prison nor drawn hero; on the road between the two towns
// resource piles, a mine, a dwelling and a weak monster, each a step or
// two beside it.
Scene quietNeighbour() {
  Scene scene;
  scene.colourHeroes = {{.colour = 0, .roams = true}, {.colour = 1, .none = true}};
  scene.noOtherHeroes = true;
  for (const auto& [kind, subtype, along] : {std::tuple{79, 0, 20}, {79, 6, 35}, {53, 2, 50}, {17, 0, 65}}) {
    scene.afterObjects.push_back(
        {.kind = kind, .subtype = subtype, .from = From::BetweenTowns, .along = along, .radii = {4}});
  }
  scene.afterObjects.push_back({.kind = 54, .from = From::BetweenTowns, .along = 80, .radii = {4},
                                .contents = {.monsterCount = 3, .disposition = 0, .hasTreasure = 0}});
  scene.headerColours = {{.colour = 0, .computer = true}, {.colour = 1, .human = true}};
  return scene;
}

// Two warlords: the first colour's first hero carries artifacts 7, 20,
// luck 46 (three for the two ring slots) and morale 49; the second
// colour's (hero 24) wears the spell book and carries 8 and 21 (both for
// slot 8), morale 50 and luck 48; both go where they like. Beside each,
// two artifacts to pick up, then within two days' walk the objects a
// computer hero buys, recruits, upgrades and learns at, and more to pick
// up and fight: an artifact merchant, a war-machine factory, a hill fort,
// a university, a garrison of its own colour, a creature pool, two
// dwellings (the first of a level-0 creature), a mine, a spell shrine,
// resource piles, an artifact, a scroll and a monster. A mine of each
// resource, no colour's, for each of them, a few steps from its town
// where there is room, else wherever one fits. The second colour also
// holds two towns of the type whose town gate takes a hero from one of
// its colour's towns to another, far apart, so that a hero far from one
// is near the other: a tavern and what the town gate needs (the fort's
// first two levels), so that the gate is one purchase away.
Scene warlords() {
  constexpr int kGateTownType = 3;
  Scene scene;
  scene.colourHeroes = {
      {.colour = 0, .outfit = {.worn = HeroOutfit::Pairs{}, .backpack = std::vector<int>{7, 20, 49, 46}}, .roams = true},
      {.colour = 1,
       .identity = 24,
       .outfit = {.worn = HeroOutfit::Pairs{{17, 0}}, .backpack = std::vector<int>{8, 21, 50, 48}},
       .roams = true}};
  for (From from : {From::Anchor, From::SecondHero}) {
    for (int subtype : {12, 30}) {
      scene.withHeroes.push_back({.kind = 5, .subtype = subtype, .from = from, .radii = {3, 5, 8}});
    }
  }
  for (int colour = 0; colour < 2; ++colour) {
    const From from = colour == 0 ? From::Anchor : From::SecondHero;
    auto visit = [&](int kind, int subtype, Contents contents = {}) {
      scene.withHeroes.push_back(
          {.kind = kind, .subtype = subtype, .from = from, .radii = {4, 7, 10}, .contents = std::move(contents)});
    };
    for (const auto& [kind, subtype] : {std::pair{7, 0}, {106, 0}, {35, 0}, {104, 0}}) visit(kind, subtype);
    visit(33, 0, {.owner = colour, .army = std::vector<Stack>{{1, 8, 0}}});
    for (const auto& [kind, subtype] : {std::pair{78, 0}, {17, 0}, {20, 0}, {53, 2}, {63, 0}}) visit(kind, subtype);
    visit(79, 0, {.amount = 10});
    visit(79, 6, {.amount = 5});
    visit(5, 7);
    visit(93, 0);
    visit(54, 0, {.monsterCount = 3});
  }
  for (int town = 0; town < 2; ++town) {
    for (int resource = 0; resource < 7; ++resource) {
      scene.afterObjects.push_back(
          {.kind = 53, .subtype = resource, .from = From::TownGate, .town = town, .radii = {6, 9, 12, 16}});
      // The map is full near some towns: the mine goes wherever it fits.
      scene.afterObjects.push_back(
          {.kind = 53, .subtype = resource, .seek = Seek::Anywhere, .orElse = true, .required = true});
    }
  }
  scene.townPair = TownPair{.type = kGateTownType, .owner = 1,
                            .buildings = {kBuildingTavern, kBuildingFort, kBuildingFort + 1}};
  return scene;
}

// The isles: the sea and its island, reached only by water, with a gold
// mine and a treasure chest; wood for boats beside the harbour town. The
// island's are the map's only treasure.
Scene isles() {
  Scene scene;
  scene.sea = Sea{.water = {11, 11, 25, 22}, .island = {14, 14, 22, 19}, .islandObjects = {{53, 6}, {101, 0}}};
  for (int pile = 0; pile < 3; ++pile) {
    scene.beforeObjects.push_back({.kind = 79, .from = From::TownGate, .dy = 2, .radii = {4}});
  }
  scene.noScatteredObjects = true;
  return scene;
}

// The market towns. The home town stands at the top of the ring, so that
// the first colour's other towns can all come after it in its list. A
// university beside the home town, its entrance on the first of a few
// places east or west of the gate where it fits: the hero that leaves
// the town reaches it the same day. Beside the first hero a trading post
// and an artifact merchant. The first colour's towns of the other seven
// types (not the home town's, the seed's third), every building built
// but the second type's hall below the capitol; the first type's, whose
// shipyard launches onto water at its boat cell, stands where a pond fits
// there. What the towns' windows need: a map dwelling of the creature
// the fifth type's town holds (the first colour owns it), a second hero
// of the first colour one step from the fourth type's town's gate (of an
// identity after the first hero's, so that it comes second in the
// player's list) and a second town of the fourth type with its gate, and
// a map shipyard with water beside it near the first hero. Then a den of
// thieves a short walk from the first hero, and a second hero for the
// computer's colour by its town, keeping watch around it.
Scene market() {
  Scene scene;
  scene.firstTownAngle = 0.3 - std::numbers::pi / 2;
  std::vector<Placement>& objects = scene.beforeObjects;
  for (const auto& [dx, dy] : {std::pair{5, 1}, {-4, 1}, {5, 2}, {-4, 2}, {5, 3}, {-4, 3}, {2, 4}, {-1, 4}}) {
    objects.push_back({.kind = 104, .from = From::TownGate, .dx = dx, .dy = dy, .seek = Seek::Fits,
                       .orElse = !objects.empty()});
  }
  objects.back().required = true;
  auto radii = [](int last) {
    std::vector<int> each;
    for (int radius = 3; radius <= last; ++radius) each.push_back(radius);
    return each;
  };
  auto nearHero = [&](int kind, int subtype, int last, Contents contents = {}) {
    objects.push_back(
        {.kind = kind, .subtype = subtype, .radii = radii(last), .required = true, .contents = std::move(contents)});
  };
  nearHero(99, 0, 14);
  nearHero(7, 0, 14);
  constexpr int kHomeType = 2;
  for (int type = 0; type < 8; ++type) {
    if (type == kHomeType) continue;
    Contents built = {.owner = 0, .allBuilt = true};
    if (type == 1) built.unbuilt = {12, 13, 28, 29};
    objects.push_back({.kind = 98, .subtype = type, .seek = Seek::BelowHome, .required = true, .dockPond = type == 0,
                       .contents = built});
  }
  nearHero(17, 25, 24, {.owner = 0});
  for (size_t cell = 0; cell < kBesideGate.size(); ++cell) {
    const auto [dx, dy] = kBesideGate[cell];
    objects.push_back({.kind = 34, .from = From::OwnTown, .town = 3, .dx = dx, .dy = dy, .seek = Seek::FreeCell,
                       .orElse = cell > 0, .contents = {.owner = 0, .hero = HeroOutfit{.identity = 30}}});
  }
  objects.back().required = true;
  objects.push_back({.kind = 98, .subtype = 3, .seek = Seek::BelowHome, .required = true,
                     .contents = {.owner = 0, .allBuilt = true}});
  nearHero(87, 0, 24);
  objects.back().pond = {{-2, 0}, {2, 0}, {-2, 1}, {2, 1}, {-1, 1}, {1, 1}, {0, 1}};
  nearHero(97, 0, 30);
  objects.push_back({.kind = 34, .from = From::TownGate, .town = 1, .dy = 3, .radii = {8}, .required = true,
                     .contents = {.owner = 1, .patrol = 4}});
  return scene;
}

Scene curios() {
  Scene scene;
  scene.stand = Stand{.dy = 4, .lastRing = 40, .ground = Box{-2, -2, 15, 13}, .beside = curiosBeside(),
                      .plot = curiosInPlace()};
  return scene;
}

const std::map<std::string, Scene>& Scenes() {
  static const std::map<std::string, Scene> kScenes = {
      {"visits", visits()}, {"encounters", encounters()}, {"rivals", rivals()}, {"errands", errands()},
      {"veteran", veteran()}, {"vaults", vaults()},       {"altar", altar()},   {"arena", arena()},
      {"grail", grail()},   {"shrines", shrines()},       {"curios", curios()},
      {"harbour", harbour()}, {"kingdom", kingdom()},       {"crossing", crossing(false)},
      {"spells", crossing(true)},  {"gate", gate()},         {"short win", shortWin()},
      {"first march", firstMarch()}, {"hearths", hearths()}, {"casters", casters()}, {"meeting", meeting()},
      {"quiet neighbour", quietNeighbour()}, {"warlords", warlords()},
      {"isles", isles()}, {"market", market()},
  };
  return kScenes;
}

}  // namespace

const Scene& KitScene(const std::string& name) {
  const auto found = Scenes().find(name);
  if (found == Scenes().end()) throw std::runtime_error("no kit scene named " + name);
  return found->second;
}

}  // namespace datakit::kitmaps
