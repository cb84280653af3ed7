// A small world for the tests of turns, the calendar and the end of a
// game: a 40 x 40 map on one level, eight players each on a team of its
// own (player 0 a human at this machine, the others computers), heroes and
// towns added by hand, and the turn and end-of-game globals put back
// afterwards.
#pragma once

#include "game/heroes/creature_table.h"
#include "game/state/calendar.h"
#include "game/state/end_of_game.h"
#include "game/state/turn_display.h"
#include "game/town/town_record.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <array>

namespace state_testing {

class TurnWorld : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    creatures_ = gCreatureTraits;
    gTurnDisplayHooks = TurnDisplayHooks{};
    resetWeekAndMonthKinds();
    makeMap(40, false);
    g().towns.reserve(32);  // tests keep references to the towns they add
    for (int i = 0; i < kPlayerCount; ++i) {
      g().players[i].Reset();
      g().players[i].colour = static_cast<int8_t>(i);
      g().header.teams[i] = static_cast<int8_t>(i);
      g().setup.handicap[i] = 0;
    }
    for (int id = 0; id < hero::kIds; ++id) g().heroes[id].id = id;
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    g().day = g().week = g().month = 1;
    gMoveBroadcast = 1;
    selectPlayer(0);
  }
  void TearDown() override {
    gCreatureTraits = creatures_;
    gTurnDisplayHooks = TurnDisplayHooks{};
    resetWeekAndMonthKinds();
    gSettingUpNewGame = false;
    GameTest::TearDown();
  }

  // No week or month drawn yet.
  static void resetWeekAndMonthKinds() {
    gWeekKind = kNoWeekKind;
    gWeekSubject = 0;
    gMonthKind = kMonthNamed;
    gMonthSubject = 0;
  }
  static void selectPlayer(int index) {
    gCurrentPlayerIndex = index;
    gCurrentPlayer = &gGame->players[index];
    gCurrentPlayerBit = 1 << index;
  }
  void makeHuman(int index, bool here = true) {
    g().players[index].human = 1;
    g().players[index].playsHere = here ? 1 : 0;
  }
  town& addTown(int type, int owner, int x, int y) {
    town& place = g().towns.emplace_back();
    place.id = static_cast<uint8_t>(g().towns.size() - 1);
    place.type = static_cast<uint8_t>(type);
    place.x = static_cast<uint8_t>(x);
    place.y = static_cast<uint8_t>(y);
    place.owner = static_cast<int8_t>(owner);
    if (owner >= 0) g().players[owner].towns[g().players[owner].townCount++] = place.id;
    return place;
  }
  static void build(town& place, int building) {
    place.standingBuildings |= BuildingBit(building);
    place.builtBuildings |= BuildingBit(building);
  }
  // The hero joins the player's list at the position, off the map.
  hero& addHero(int id, int owner, int x = 5, int y = 5) {
    hero& joined = g().heroes[id];
    joined.owner = static_cast<int8_t>(owner);
    joined.placement.x = static_cast<int16_t>(x);
    joined.placement.y = static_cast<int16_t>(y);
    joined.placement.level = 0;
    g().heroOwner[id] = static_cast<uint8_t>(owner);
    EXPECT_TRUE(g().players[owner].AddHero(id));
    return joined;
  }

 private:
  std::array<creatureTraits, kCreatureCount> creatures_;
};

}  // namespace state_testing
