// The visit world for monsters, towns and dwellings: the adventure map's
// own text tables, two players in the game, every creature worth 10, an
// empty army for the hero and monsters placed with their fields.
#pragma once

#include "game/adventure/map_screens.h"
#include "game/adventure/adventure_texts.h"
#include "tests/adventure/visit_fixture.h"

#include <string>
#include <vector>

namespace adventure_testing {

// What the seams were asked, in order.
inline std::vector<std::string> gSeamCalls;

class EncounterWorld : public VisitWorld {
 public:
  // A neutral creature (no partner) and a town's basic creature and its
  // upgrade.
  static constexpr int kNeutral = 112;
  static constexpr int kBasic = 2;
  static constexpr int kUpgraded = 3;

  void SetUp() override {
    VisitWorld::SetUp();
    ASSERT_TRUE(LoadCreatureGeneratorTables());
    ASSERT_TRUE(LoadXtraInfoTable());
    gSeamCalls.clear();
    // Players 0 and 1 keep a town each (ids 0 and 1); the others are out,
    // so that a test of the game's end has only them to weigh.
    onlyPlayers({0, 1});
    for (creatureTraits& traits : gCreatureTraits) traits.aiValue = 10;
    visitor->army.Clear();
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
};

}  // namespace adventure_testing
