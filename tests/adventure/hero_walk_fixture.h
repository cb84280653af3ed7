// The adventure map open on the kit's screen over the turn world's 40 x 40
// map made all grass, seen by every player: player 0 (human, here) has hero
// 0 at (10, 10), current and lifted; player 1 is a computer. Steps are not
// animated unless a test sets a speed, and a path finder of the test's own
// answers the searches.
#pragma once

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/pathfind/path_finder.h"
#include "tests/adventure/step_costs.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/resources/sample.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/widget.h"
#include "tests/adventure/adventure_fixture.h"

namespace adventure_testing {

inline constexpr int kGrassTerrain = 2;

class HeroWalkWorld : public AdventureWorld {
 public:
  void SetUp() override {
    AdventureWorld::SetUp();
    onlyPlayers({0, 1});
    ASSERT_TRUE(OpenSoundArchives());
    savedFinder_ = gPathFinder;
    gPathFinder = &finder;
    SetGameEvents(&stepCosts_);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        mapCell& c = cell(x, y);
        c.terrain = kGrassTerrain;
        c.SetFlag(kCellStandable, true);
        *GetShroudCell(x, y, 0) = 0xFF;
      }
    }
    gTurn.localPlayerBit = 1;
    gTurn.viewPlayerIndex = 0;
    gPreferences.ownMoveSpeed = 4;
    gPreferences.otherMoveSpeed = 4;
    gPreferences.showRouteFirst = 1;
    gPreferences.mapScrollSpeed = 0;
    walker = &placeHero(0, 0, 10, 10);
    ASSERT_EQ(manager->Open(-1), 0);
    manager->SetCurrentHero(0, false, false, true);
  }
  void TearDown() override {
    gNetGameActive = 0;
    gMultiplayerMode = kMultiplayerSingle;
    SetGameEvents(nullptr);
    gPathFinder = savedFinder_;
    AdventureWorld::TearDown();
    CloseSoundArchives();
  }

  mapCell& cell(int x, int y) { return *g().map.CellAt(x, y, 0); }
  // A hero of the player stamped on the map with a day's worth of points.
  hero& placeHero(int id, int owner, int x, int y) {
    hero& h = addHero(id, owner, x, y);
    h.flyLevel = -1;
    h.waterWalkLevel = -1;
    h.movementLeft = 1500;
    h.destX = h.destY = -1;
    h.placement.PlaceOnMap(kObjectHero, id);
    return h;
  }
  // The entrance of an object of the kind, with the value word.
  void entrance(int x, int y, int kind, uint32_t value = 0) {
    mapCell& c = cell(x, y);
    c.kind = kind;
    c.value = value;
    c.SetFlag(kCellEntrance, true);
  }
  void water(int x, int y) { cell(x, y).terrain = kTerrainWater; }
  // The pointer on the map-view cell (x, y), as the pointer logic sees it.
  void pointAtCell(int x, int y) {
    manager->HandleMouseMove(8 + (x - manager->viewPos.x()) * 32 + 16, 8 + (y - manager->viewPos.y()) * 32 + 16);
  }
  // The harness's pointer moves at once.
  void pointerTo(int x, int y) {
    screen.MoveTo(x, y);
    while (screen.Pending() > 0) gInputManager->GetEvent();
  }
  // A widget command of the adventure window as Main hands it on.
  static uiEvent command(int subtype, int itemId, int flags = 0) {
    uiEvent event = MakeCommand(subtype, itemId);
    event.flags = flags;
    return event;
  }
  void press(int itemId, int flags = 0) {
    uiEvent event = command(kCommandPressed, itemId, flags);
    bool stop = false;
    manager->HandleClick(&event, &stop);
  }
  void leftClickOnMap(int flags = 0) { press(kAdvItemMapView, flags); }
  // One step of the current hero; the cell to visit, or null.
  struct stepResult {
    mapCell* visit;
    bool stopAfter;
    int noMovement;
    int fought;
  };
  stepResult step(int direction, bool automatic = false, bool remote = false, bool last = false) {
    heroStep taken{.direction = direction, .stopAfter = last, .automatic = automatic, .remote = remote};
    mapCell* visit = manager->MoveHero(taken);
    return {visit, taken.stopAfter, taken.noMovement, taken.fought};
  }
  static std::pair<int, int> at(const hero& h) { return {h.placement.x, h.placement.y}; }

  pathFinder finder;
  adventure_testing::PathFinderStepCosts stepCosts_;
  hero* walker = nullptr;

 private:
  pathFinder* savedFinder_ = nullptr;
};

}  // namespace adventure_testing
