// The adventure world with a hero of player 0 that meets monsters, towns
// and dwellings: objects placed on cells by kind, value and subtype, the
// creature values the tests weigh armies by, and the seams that record
// what the computer player and the screens were asked.
#pragma once

#include "game/adventure/adventure_hooks.h"
#include "game/adventure/adventure_texts.h"
#include "tests/adventure/adventure_fixture.h"
#include "tests/state/state_fixtures.h"

#include <string>
#include <vector>

namespace adventure_testing {

// What the seams were asked, in order.
inline std::vector<std::string> gSeamCalls;

class EncounterWorld : public AdventureWorld {
 public:
  static constexpr int kHeroId = 3;
  // A neutral creature (no partner) and a town's basic creature and its
  // upgrade.
  static constexpr int kNeutral = 112;
  static constexpr int kBasic = 2;
  static constexpr int kUpgraded = 3;

  void SetUp() override {
    AdventureWorld::SetUp();
    ASSERT_TRUE(LoadCreatureGeneratorTables());
    ASSERT_TRUE(LoadXtraInfoTable());
    gSeamCalls.clear();
    // Players 0 and 1 keep a town each (ids 0 and 1); the others are out,
    // so that a test of the game's end has only them to weigh.
    onlyPlayers({0, 1});
    for (creatureTraits& traits : gCreatureTraits) traits.aiValue = 10;
    visitor = &addHero(kHeroId, 0, 10, 10);
    visitor->army.Clear();
    g().players[0].selectedHero = kHeroId;
    g().players[0].resources[6] = 0;
  }

  // A one-cell object of the kind at (x, y) whose entrance cell carries
  // the value; the cell.
  mapCell* place(int kind, uint32_t value, int subtype = 0, int x = 12, int y = 10) {
    const uint16_t shape = state_testing::addTemplate(g().map, state_testing::shapeTemplate({"V"}, kind, subtype));
    const int index = state_testing::addObject(g().map, shape, x, y, 0, value);
    EXPECT_TRUE(g().map.PlaceObject(index, true));
    return g().map.CellAt(x, y, 0);
  }
  // A monster cell: count, disposition, never-flees bit and, when given,
  // treasure record index.
  mapCell* placeMonster(int type, int count, int disposition, bool neverFlees = false, int treasure = -1,
                        int x = 12, int y = 10) {
    uint32_t value = static_cast<uint32_t>(count) & 0xFFF;
    value |= (static_cast<uint32_t>(disposition) & 0x1F) << 12;
    if (neverFlees) value |= 1u << 17;
    if (treasure >= 0) value |= (static_cast<uint32_t>(treasure) << 19) | (1u << 31);
    return place(54, value, type, x, y);
  }
  static mapPoint at(int x = 12, int y = 10) { return mapPoint::Pack(x, y, 0); }
  int gold() { return g().players[0].resources[6]; }

  hero* visitor = nullptr;
};

}  // namespace adventure_testing
