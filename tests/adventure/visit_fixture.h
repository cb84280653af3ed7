// The adventure world with a hero of player 0 to visit objects with: the
// visit texts loaded, objects placed on cells by kind, value and subtype,
// the visit samples heard instead of played, and the dispatch table put
// back after each test.
#pragma once

#include "game/adventure/visit_dispatch.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/resources/sound_manager.h"
#include "tests/adventure/adventure_fixture.h"
#include "tests/state/state_fixtures.h"

#include <string>
#include <vector>

namespace adventure_testing {

inline std::vector<std::string> gHeardSamples;

class VisitWorld : public AdventureWorld {
 public:
  static constexpr int kHeroId = 3;

  void SetUp() override {
    AdventureWorld::SetUp();
    ASSERT_TRUE(LoadAdventureEventTexts());
    ASSERT_TRUE(LoadArtifactEventTexts());
    ASSERT_TRUE(LoadSignTexts());
    gHeardSamples.clear();
    gPlayVisitSample = [](const char* name, int, int group) {
      gHeardSamples.push_back(std::string(name) + "/" + std::to_string(group));
    };
    visitor = &addHero(kHeroId, 0, 10, 10);
    // Player 0 sees the whole map, as it sees at least around its hero.
    for (int y = 0; y < g().map.size; ++y) {
      for (int x = 0; x < g().map.size; ++x) *GetShroudCell(x, y, 0) |= 1;
    }
    g().players[0].selectedHero = kHeroId;
    g().players[0].resources[6] = 0;
  }
  void TearDown() override {
    gVisitTable = DefaultVisitTable();
    gPlayVisitSample = PlayNamedSampleInGroup;
    AdventureWorld::TearDown();
  }

  // A one-cell object of the kind at (x, y) whose entrance cell carries
  // the value; the cell.
  mapCell* place(int kind, uint32_t value, int subtype = 0, int x = 12, int y = 10) {
    const uint16_t shape = state_testing::addTemplate(g().map, state_testing::shapeTemplate({"V"}, kind, subtype));
    const int index = state_testing::addObject(g().map, shape, x, y, 0, value);
    EXPECT_TRUE(g().map.PlaceObject(index, true));
    return g().map.CellAt(x, y, 0);
  }
  static mapPoint at(int x = 12, int y = 10) { return mapPoint::Pack(x, y, 0); }
  int gold() { return g().players[0].resources[6]; }
  int resource(int which) { return g().players[0].resources[which]; }
  void fillBackpack() {
    for (int i = 0; i < hero::kBackpackSlots; ++i) visitor->backpack[i] = artifactEntry{10, -1};
    visitor->backpackCount = hero::kBackpackSlots;
  }

  hero* visitor = nullptr;
};

}  // namespace adventure_testing
