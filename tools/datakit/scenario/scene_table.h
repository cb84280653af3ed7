// The scenes the kit's maps hold, as data: the objects a scene places,
// each with where it is measured from, how it finds its cell and what it
// holds. A map's description names its scenes (MapSpec::scenes); the
// builder lays them all the same way (scenes.cpp).
#pragma once

#include "game/state/map_cell.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datakit::kitmaps {

// The terrain kinds a map's ground is painted with.
constexpr int8_t kDirt = 0;
constexpr int8_t kSand = 1;
constexpr int8_t kGrass = 2;
constexpr int8_t kSwamp = 4;
constexpr int8_t kSubterranean = 6;
constexpr int8_t kWater = kTerrainWater;
constexpr int8_t kRock = kTerrainRock;
constexpr int kTerrainKinds = 10;

// A hero of its own: the kit's hero of an identity of its own with, where
// given, parts of its own; each part given replaces the kit hero's.
struct HeroOutfit {
  using Pairs = std::vector<std::pair<int, int>>;
  int identity = 10;  // the first colour's first hero's: plus the seed's remainder by 8
  int heroId = -1;    // the identity and portrait it shows instead, when not -1
  int experience = -1;
  std::optional<Pairs> skills = {};  // {skill, level}
  std::optional<Pairs> army = {};    // {creature, count}, the other stacks empty
  std::optional<Pairs> worn = {};    // {slot, artifact}, the other slots empty
  std::optional<std::vector<int>> backpack = {};
};

// What a scene gives a colour's hero placed by its town, over the kit's:
// a hero of its own of an identity (as it is, not by the seed), parts of
// its own, and whether it goes where it likes.
struct ColourHero {
  int colour = 1;
  std::optional<int> identity = {};
  HeroOutfit outfit = {};
  bool roams = false;
  bool none = false;  // the colour has no hero by its town
};

// Who may play a colour, in the map's header; its main town is not
// listed and it names no hero, so the game's set-up gives it none.
struct HeaderColour {
  int colour = 0;
  bool human = false;
  bool computer = false;
};

// A stack of creatures: the creature, how many, and its slot (-1: the
// first free one).
struct Stack {
  int creature = 0;
  int count = 0;
  int slot = -1;
};

// A monster's treasure: its message, resources and artifact (-1 none).
struct Hoard {
  std::string message = {};
  std::array<int32_t, 7> resources = {};
  int artifact = -1;
};

// What a scene's object holds beyond the record its kind gets on every
// map: only what is given replaces the kind's.
struct Contents {
  // A town's owner, a hero's colour (the hero drawn when the game
  // starts), or the object's owner. An object of a colour the map does
  // not have is left out.
  std::optional<int> owner = {};
  std::optional<uint32_t> amount = {};  // a resource pile's
  // The message: none (false), or the text with the guards (true).
  std::optional<bool> message = {};
  std::string text = {};
  std::vector<Stack> guards = {};
  std::optional<std::vector<Stack>> army = {};  // a town's garrison, else the object's army
  // A monster: how many, its disposition, whether it carries a treasure
  // (the hoard, when given), whether it never flees, its second flag.
  std::optional<int> monsterCount = {};
  std::optional<int> disposition = {};
  std::optional<int> hasTreasure = {};
  std::optional<int> neverFlees = {};
  std::optional<int> monsterFlag2 = {};
  std::optional<Hoard> hoard = {};
  std::optional<int> spell = {};
  std::optional<std::pair<int, int>> bonus = {};  // a gift's {type, value}
  std::optional<std::string> sign = {};           // a sign's text
  std::optional<int> allowedResources = {};       // a mine's
  std::optional<int> grailRadius = {};
  std::optional<std::pair<int, int>> quest = {};  // a seer's {artifact, reward kind}
  // An event's reward: the sample reward of that number in place of its
  // own, then its message and spell points; the colours it is for and
  // its third flag.
  std::optional<int> sampleReward = {};
  std::optional<std::string> rewardText = {};
  std::optional<int> rewardSpellPoints = {};
  std::optional<int> eventPlayers = {};
  std::optional<int> eventThirdFlag = {};
  bool captive = false;  // a prison's hero of its own, no colour's, named "Captive"
  // A hero of its own (its identity plus the seed's remainder by 8) with
  // the outfit's parts.
  std::optional<HeroOutfit> hero = {};
  bool secondColoursHero = false;  // the hero the second colour's stands on, not one by its town
  // A town's buildings, these alone: the first town's usual ones and
  // these of its type.
  std::optional<std::vector<int>> buildings = {};
  bool allBuilt = false;       // a town's every building, but those unbuilt
  std::vector<int> unbuilt = {};
  std::optional<int> patrol = {};  // a hero's patrol radius
};

// Where a placement's cell is counted from.
enum class From : uint8_t {
  Anchor,          // its list's anchor: the first colour's first hero, or the plot's corner
  AwayFromSecond,  // the anchor, its rows counted away from the second colour's hero
  HeroesMiddle,    // halfway between the first and the second colour's heroes
  Previous,        // the entrance of the placement before (left out when that found no room)
  BetweenTowns,    // along the line from the first colour's main town's gate to the second's
  SecondHero,      // the second colour's first hero
  TownGate,        // a town's gate
  OwnTown,         // the gate of the first colour's first town of a type
};

// How a placement finds its cell from its point.
enum class Seek : uint8_t {
  Near,      // at random within each radius in turn, where it fits
  Closest,   // the nearest cell where it fits, ring by ring from 1 to the radius
  At,        // the point itself, whatever stands there
  FreeCell,  // the point itself, when it is free land
  Fits,      // the point itself, when the object fits there
  Anywhere,  // at random anywhere on its level, where it fits
  // A town's cell from the map's foot, row by row upward and each right
  // to left, where it fits with its gate below the first colour's main
  // town's gate (so that the main town heads the colour's list of towns,
  // listed as their gates are found row by row), on the surface.
  BelowHome,
};

// A town's subtype: the town type of its owner.
constexpr int kOwnersTownType = -1;

// The neutral town, the one after the players' main towns.
constexpr int kNeutralTown = -1;

// One object of a scene.
struct Placement {
  int kind = 0;
  int subtype = 0;  // or kOwnersTownType
  From from = From::Anchor;
  int along = 0;  // BetweenTowns: how far along, in hundredths
  int town = 0;   // TownGate: the players' main towns first; OwnTown: the town type
  int dx = 0;
  int dy = 0;
  int level = 0;  // left out on a map without it
  Seek seek = Seek::Near;
  std::vector<int> radii = {};  // Near: each in turn; Closest: the first
  // Tried only when none since the last placement that is not an
  // alternative found room.
  bool orElse = false;
  bool required = false;  // a map without room for it is an error
  bool dockPond = false;  // BelowHome: only where water can be made at its boat cell
  // Water made at the first of these cells (counted from its entrance)
  // that takes a pond; none is an error.
  std::vector<std::pair<int, int>> pond = {};
  Contents contents = {};
};

// Columns and rows around a point, each edge included.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// A second ground laid out beside a stand: the corner nearest a point
// counted from the hero, ring by ring from 0 to the last, where the
// ground (counted from the corner) and a ring around it are free land.
// The ground is kept from every other object, and its objects laid from
// the corner.
struct Plot {
  int dx = 0;
  int dy = 0;
  int lastRing = 0;
  Box ground = {};
  std::vector<Placement> objects = {};
};

// A terrain painted over part of a stand's ground.
struct Patch {
  Box box = {};
  int8_t terrain = 0;
};

// The cells one step from a town's gate, beside the road's first cell
// below it, counted from the gate.
inline const std::vector<std::pair<int, int>> kBesideGate = {{1, 1}, {-1, 1}, {1, 2}, {-1, 2}};

// Where the first hero stands with the objects beside it: the cell
// nearest a point beside a town's gate, ring by ring from 0 to the last,
// where the hero and each of its objects fit, or, with a ground, where
// the whole ground is free land; a fixed stand is the point itself,
// whatever stands there (made free land first when the stand is
// cleared); with cells, the first of them (counted from the point) that
// is free land. A stand counted from the second colour's hero (when it
// has one) is laid once the objects before the scattered ones are, its
// cells' columns counted away from the stand's town when asked: mirrored
// when the town's gate lies east of that hero. The ground's cells not yet
// taken are painted when a terrain is given (the patches over it, and a
// road along a box), and then kept from every other object. An early
// stand's ground is laid before the roads, where it and a ring around it
// are free whatever their terrain (unless the stand is fixed); its hero
// comes with the others.
struct Stand {
  int town = 0;  // the players' main towns first, or kNeutralTown
  int dx = 0;
  int dy = 0;
  int lastRing = 0;
  bool fixed = false;
  bool cleared = false;
  bool fromSecondHero = false;
  bool awayFromTown = false;
  std::vector<std::pair<int, int>> cells = {};
  std::optional<Box> ground = {};
  std::optional<int8_t> paint = {};
  std::vector<Patch> patches = {};
  std::optional<Box> road = {};
  bool early = false;
  std::vector<Placement> beside = {};  // at their offsets from the hero
  std::optional<Plot> plot = {};
};

// A town the ring of towns does not place: the cell of its gate, its
// anchor half the width of the ring's town shape east of it.
struct TownGate {
  int town = kNeutralTown;
  int x = 0;
  int y = 0;
};

// Two towns of a colour as far apart as the map allows (at least half its
// size in steps apart), each on ground that with a ring around it holds
// nothing yet, not even a river (its water and rock become grass), both
// reached on foot from the colour's main town; laid after every other
// object, so that nothing else moves, with these buildings alone.
struct TownPair {
  int type = 0;
  int owner = 0;
  std::vector<int> buildings = {};
};

// A sea laid once the docks are dug, before the rivers: water over a box
// (on the surface) with an island of grass inside it, and a channel from
// the first colour's boat cell (two rows below its town's gate, beside
// it) along that row to the sea's middle column and on into the sea.
// Rock walls the town's land in, east of the sea, and lines the channel:
// the town's heroes leave it by boat, and the island is the nearest land
// the channel opens on. The island's objects, each on the first cell
// (row by row, after the one before) where it fits, come first among the
// objects before the scattered ones; the island is kept from every other
// object but those.
struct Sea {
  Box water = {};
  Box island = {};
  std::vector<std::pair<int, int>> islandObjects = {};  // {kind, subtype}
};

// A scene: where its first hero stands (if it places it), the objects
// laid once the players' heroes stand, those laid once every hero and
// prison is placed, before the objects scattered over the map, and those
// laid after them. A list whose points are not all on the map (a map
// without a second hero, say) is left out whole.
struct Scene {
  std::optional<Stand> stand = {};
  // Land cleared around the first hero, a cell from the map's edges,
  // before the objects laid with the heroes.
  std::optional<Box> landAroundFirstHero = {};
  std::vector<Placement> withHeroes = {};
  std::vector<Placement> beforeObjects = {};
  std::vector<Placement> afterObjects = {};
  int unheldArtifact = -1;  // an artifact taken out of every placed hero's backpack at the end
  std::optional<TownGate> townGate = {};
  // The town whose taking wins (when the map's victory is a town's): no
  // garrison holds it.
  std::optional<int> townToTake = {};
  std::vector<ColourHero> colourHeroes = {};
  bool noOtherHeroes = false;  // no prison, placeholders or drawn hero
  std::vector<HeaderColour> headerColours = {};
  std::optional<TownPair> townPair = {};
  std::optional<Sea> sea = {};
  // The angle of the players' first main town on the ring of towns
  // (radians from east, towards the map's foot), when not the usual.
  std::optional<double> firstTownAngle = {};
  bool noScatteredObjects = false;  // none of the objects every map scatters
};

// The caster's duel's army, both heroes'.
inline const HeroOutfit::Pairs kDuelArmy = {{6, 20}, {7, 15}, {10, 8}, {4, 20}};

// The scene of that name; an unknown name throws.
const Scene& KitScene(const std::string& name);

}  // namespace datakit::kitmaps
