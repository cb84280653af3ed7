// The all-grass world with colour 1 played by the computer: its hero on the
// map and current, the computer player connected, other players' moves
// not shown.
#pragma once

#include "game/ai/ai_player.h"
#include "game/ai/computer_services.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "tests/state/state_fixtures.h"

namespace ai_testing {

class ComputerGrassWorld : public adventure_testing::HeroWalkWorld {
 public:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    gAIPlayer = &ai;
    ConnectComputerPlayer();
    gPreferences.hideOtherMoves = 1;
    manager->PutCurrentHeroOnMap(false, false);
    selectPlayer(1);
  }
  void TearDown() override {
    DisconnectComputerPlayer();
    gAIPlayer = nullptr;
    HeroWalkWorld::TearDown();
  }
  // A map object of the kind, placed as a scenario places it.
  void placeObject(int x, int y, int kind, uint32_t value, int subtype) {
    const uint16_t shape = state_testing::addTemplate(g().map, state_testing::shapeTemplate({"V"}, kind, subtype));
    const int index = state_testing::addObject(g().map, shape, x, y, 0, value);
    ASSERT_TRUE(g().map.PlaceObject(index, true));
  }
  // A hero of colour 1 free to roam anywhere.
  hero& computerHero(int id, int x, int y) {
    hero& h = placeHero(id, 1, x, y);
    h.roamCentreX = 255;
    h.roamRadius = -1;
    return h;
  }

  aiPlayer ai;
};

}  // namespace ai_testing
