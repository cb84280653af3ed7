// The kit's scenario maps: terrain of all ten kinds with coasts, rivers and
// roads that join the towns, the players' towns and heroes, and objects of
// every kind the game sets up, each with the record its kind carries. A
// map comes out the same on every run: it draws from a generator of its
// own, seeded by the map. Each is made from its description
// (scenario/map_table.h) by the builder's steps below, in their order.
#include "tools/datakit/scenario_builder.h"

#include "tools/datakit/scenario/map_builder.h"
#include "tools/datakit/scenario/map_table.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace datakit {
namespace kitmaps {

MapBuilder::MapBuilder(const MapSpec& spec)
    : spec_(spec), size_(spec.size), levels_(spec.twoLevels ? 2 : 1), random_(spec.seed) {
  for (const std::string& name : spec.scenes) scenes_.push_back(&KitScene(name));
  const size_t cells = static_cast<size_t>(size_) * size_ * levels_;
  terrain_.assign(cells, kGrass);
  blocked_.assign(cells, 0);
  map_.cells.assign(cells, scenarioCell{});
  for (const KitTemplate& entry : KitTemplates()) templateOf_[{entry.kind, entry.subtype}] = &entry;
}

scenarioMap MapBuilder::build() {
  for (int level = 0; level < levels_; ++level) makeTerrain(level);
  placeTowns();
  layEarlyStands();
  joinTownsByRoads();
  digDocks();
  laySeas();
  for (int level = 0; level < levels_; ++level) drawRiver(level);
  restoreMissingTerrains();
  finishCells();
  placeHeroes();
  layScenes(&Scene::beforeObjects);
  layLateStands();
  if (std::none_of(scenes_.begin(), scenes_.end(), [](const Scene* scene) { return scene->noScatteredObjects; })) {
    placeObjects();
  }
  layScenes(&Scene::afterObjects);
  // Last, so that every other object stands where it stood before.
  layTownPairs();
  writeHeader();
  addEventsAndRumours();
  return std::move(map_);
}

}  // namespace kitmaps

std::vector<std::string> KitMapNames() {
  std::vector<std::string> names;
  for (const kitmaps::MapSpec& spec : kitmaps::KitMapSpecs()) {
    if (!spec.campaignOnly) names.push_back(spec.fileName);
  }
  return names;
}

scenarioMap BuildKitMap(const std::string& fileName) {
  for (const kitmaps::MapSpec& spec : kitmaps::KitMapSpecs()) {
    if (spec.fileName == fileName) return kitmaps::MapBuilder(spec).build();
  }
  return scenarioMap{};
}

}  // namespace datakit
