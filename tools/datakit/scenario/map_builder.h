// The kit's map builder: makes a scenario map from its description
// (map_table.h), the same on every run. The work is shared among the
// files named beside each group of members.
#pragma once

#include "game/state/map_cell.h"
#include "game/state/scenario_map.h"
#include "tools/datakit/scenario/map_table.h"
#include "tools/datakit/scenario_builder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datakit::kitmaps {

inline bool isMonsterKind(int kind) { return kind == 54 || (kind >= 71 && kind <= 75) || (kind >= 162 && kind <= 164); }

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

struct Place {
  int x = 0;  // the anchor
  int y = 0;
  int level = 0;
  mapPoint entrance;
};

class MapBuilder {
 public:
  explicit MapBuilder(const MapSpec& spec);
  scenarioMap build();

 private:
  // The ground (ground.cpp): terrain, roads, seas, rivers, water and the cells'
  // pictures.
  void makeTerrain(int level);
  void clearToLand(int left, int top, int right, int bottom, int level);
  void joinTownsByRoads();
  void digDocks();
  std::vector<std::pair<int, int>> findPath(int fromX, int fromY, int toX, int toY) const;
  void drawRiver(int level);
  void restoreMissingTerrains();
  void finishCells();
  uint8_t finishCell(int x, int y, int level, MapRandom& random);
  bool nearWater(int x, int y, int level) const;
  void refinishCells(int left, int top, int right, int bottom, int level);
  uint8_t bandBits(int x, int y, int level, bool river);
  std::vector<uint8_t> landReachableFrom(int x, int y) const;
  bool makeDockPond(mapPoint gate);
  bool makePond(int x, int y);
  void makeWater(int x, int y);
  void makeRock(int x, int y);
  void laySeas();
  void laySea(const Sea& sea);

  // Placing objects (placing.cpp): room for a template, the object and its
  // record, and the objects every map gets.
  uint32_t templateIndex(const KitTemplate& entry);
  static mapPoint entranceOf(const KitTemplate& entry, int x, int y, int level);
  bool fits(const KitTemplate& entry, int x, int y, int level) const;
  void occupy(const KitTemplate& entry, int x, int y, int level);
  scenarioObject& addObject(const KitTemplate& entry, int x, int y, int level);
  bool findPlace(const KitTemplate& entry, int level, Place& place, int nearX = -1, int nearY = -1,
                 int radius = 0);
  scenarioObject* placeSomewhere(const KitTemplate& entry, int level, Place* where = nullptr, int nearX = -1,
                                 int nearY = -1, int radius = 0);
  void placeObjects();
  void placeSideBySide(const KitTemplate& entry);
  scenarioObject* placeClosest(const KitTemplate& entry, int x, int y, int radius);
  std::optional<std::pair<int, int>> nearestWhere(int x, int y, int firstRing, int lastRing,
                                                  const std::function<bool(int, int)>& accept) const;
  bool groundFree(int left, int top, int right, int bottom, bool land) const;
  size_t addHero(int x, int y, Place& place);
  void placeShipyard();

  // The records objects and heroes carry (records.cpp).
  void customHero(heroPlacement& hero, int identity);
  static void setArmy(heroPlacement& hero, const HeroOutfit::Pairs& army);
  static void dressHero(heroPlacement& hero, const HeroOutfit& outfit);
  static int mapBitOf(int townType, int building);
  void fillRecord(const KitTemplate& entry, scenarioObject& object);
  static void setQuestReward(questRecord& quest, int kind);
  static rewardRecord sampleReward(int n);

  // The players' towns and heroes (towns_heroes.cpp).
  void placeTowns();
  void placeHeroes();
  void dressTown(scenarioObject& object, int index);
  void dressFirstHero(heroPlacement& hero, const Place& place);
  bool firstHeroLate() const;
  void layLateStands();
  bool heroless(int colour) const;
  void planTown(townSetup& town, int index, const TownPlan& plan);

  // The header, conditions, events and rumours (header.cpp).
  void writeHeader();
  static unsigned titleSeed(const std::string& fileName);
  void addEventsAndRumours();

  // The description's scenes (scenes.cpp): the first hero's stand and the
  // placements of each part of the scenes.
  std::optional<std::pair<int, int>> groundStand(const Stand& stand);
  void layEarlyStands();
  scenarioObject* placeStandingHero(const Stand& stand, Place& place);
  void layScenes(std::vector<Placement> Scene::*part);
  void layPlot(const Plot& plot, int x, int y);
  void layPlacements(const std::vector<Placement>& placements, mapPoint anchor);
  scenarioObject* placeFrom(const KitTemplate& entry, const Placement& placement, int x, int y);
  void fillContents(scenarioObject& object, const Contents& contents);
  void takeFromBackpacks(int artifact);
  void layTownPairs();
  scenarioObject* placeTownBelowHome(int type, const std::function<bool(mapPoint)>& ready = {});
  const scenarioObject* ownTownOfType(int type);
  void layIsland(const Sea& sea);
  void keepIsland(const Sea& sea, bool kept);
  void layTownPair(const TownPair& towns);
  int townIndex(int town) const;
  std::optional<int> townToTake() const;


  size_t at(int x, int y, int level) const {
    return static_cast<size_t>(x) + static_cast<size_t>(size_) * (static_cast<size_t>(y) + size_ * level);
  }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < size_ && y < size_; }
  bool isLand(int x, int y, int level) const {
    const int8_t kind = terrain_[at(x, y, level)];
    return kind != kWater && kind != kRock;
  }
  const KitTemplate& kitTemplate(int kind, int subtype) const { return *templateOf_.at({kind, subtype}); }

  // The cell flags that mirror and flip the terrain, river and road.
  static constexpr uint8_t kTerrainMirror = 0x01, kTerrainFlip = 0x02;
  static constexpr uint8_t kRiverMirror = 0x04, kRiverFlip = 0x08;
  static constexpr uint8_t kRoadMirror = 0x10, kRoadFlip = 0x20;
  uint8_t townTypeOf(int playerIndex) const { return static_cast<uint8_t>((playerIndex * 3 + spec_.seed) % 8); }

  // The buildings the first town has built on every map.
  static constexpr uint64_t kFirstTownBuilt = 0x0000'0000'8403ull;

  // A placed hero's patrol radius: none (the computer takes it anywhere),
  // or a few steps around where it stands. 0 keeps it where it stands.
  static constexpr uint8_t kRoamsFreely = 255;
  static constexpr uint8_t kWatchRadius = 4;

  const MapSpec& spec_;
  std::vector<const Scene*> scenes_;  // the description's, by name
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
  mapPoint enemyHero_ = mapPoint::None();

  mapPoint artifactPlace_ = mapPoint::None();
  mapPoint monsterPlace_ = mapPoint::None();
  std::optional<std::pair<int, int>> earlyStand_;  // the early stand's hero, once its ground is laid

  // The second colour's hero a stand placed, with the first colour's.
  size_t secondHeroAtStand_ = SIZE_MAX;
  Place secondHeroPlace_;
  int counter_ = 0;
  int disposition_ = 0;
};

}  // namespace datakit::kitmaps
