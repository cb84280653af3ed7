// The route painted for the current hero against the arrow table, the go
// button it sets, and selection on this and other machines.
#include "game/adventure/adv_manager.h"
#include "game/state/game.h"
#include "game/ui/widget.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// Drives the adventure manager's route overlay and its selection of heroes and towns, with a
// walking hero that starts at (10, 10). The route tests set the hero's movement points and
// destination, have the route painted and read back the frame of each cell and the state of the go
// button. The selection tests follow the change between a lifted hero, who is off the map while
// current, and one put back on it. They also check where the view goes, which depends on whose
// hero it is and on the preferences.
class RouteDisplay : public HeroWalkWorld {
 public:
  void routeTo(int x, int y) {
    walker->destX = x;
    walker->destY = y;
    walker->destLevel = 0;
    // The points and the destination are written straight into the hero, so the old search result
    // has to be dropped before the route is worked out again.
    manager->InvalidatePathSearch();
    manager->ShowRoute(false, false, true);
  }
  // Both ends are included: from 10 to 14 gives five frames, the first being the hero's own cell.
  std::vector<int> framesAlong(int y, int fromX, int toX) {
    std::vector<int> frames;
    for (int x = fromX; x <= toX; ++x) frames.push_back(manager->GetRouteFrame(x, y, 0));
    return frames;
  }
  bool goButtonShaded() { return manager->window->FindWidget(kAdvItemMove)->flags & kWidgetShaded; }
};

TEST_F(RouteDisplay, ArrowsFollowTheTableAndTheSecondSetBeginsPastTodaysPoints) {
  // Enough for two steps but not for the third, so the third and the destination must come from
  // the second set.
  walker->movementLeft = 250;
  routeTo(14, 10);
  ASSERT_EQ(manager->routeShown, 1);
  // East in, east out: table value 10; the last cell is the destination.
  EXPECT_EQ(framesAlong(10, 10, 14), (std::vector<int>{0, 12, 12, 12 + 25, 1 + 25}));
  EXPECT_FALSE(goButtonShaded());

  walker->movementLeft = 1500;
  routeTo(12, 12);
  EXPECT_EQ(manager->GetRouteFrame(11, 11, 0), 2 + 11) << "south-east in and out";
  EXPECT_EQ(manager->GetRouteFrame(12, 12, 0), 1);
  EXPECT_EQ(manager->GetRouteFrame(14, 10, 0), 0) << "the overlay is cleared before painting";
  // The table read directly, without a route: values 8, 15 and 20 become frames 10, 17 and 22.
  EXPECT_EQ(RouteArrowFrame(0, 4), 2 + 8);
  EXPECT_EQ(RouteArrowFrame(7, 3), 2 + 15);
  EXPECT_EQ(RouteArrowFrame(4, 1), 2 + 20);
}

TEST_F(RouteDisplay, AnUnaffordableFirstStepShadesTheGoButton) {
  walker->movementLeft = 50;
  routeTo(13, 10);
  // Not even the first step is affordable, so the whole route uses the second set.
  EXPECT_EQ(framesAlong(10, 11, 13), (std::vector<int>{12 + 25, 12 + 25, 1 + 25}));
  EXPECT_TRUE(goButtonShaded());
}

TEST_F(RouteDisplay, ClearingHidesTheRouteAndMayForgetTheDestination) {
  routeTo(13, 10);
  manager->ClearRoute(false, false, true);
  EXPECT_EQ(manager->routeShown, 0);
  EXPECT_EQ(walker->destX, 13);
  EXPECT_TRUE(goButtonShaded());
  // The second argument is what forgets the destination; the call before it hid the route and left
  // destX at 13.
  manager->ClearRoute(false, true, false);
  EXPECT_EQ(walker->destX, -1);
  // Cells outside the map must answer with frame 0 or a null pointer and not read past the
  // overlay.
  EXPECT_EQ(manager->GetRouteFrame(-1, 0, 0), 0) << "outside the map";
  EXPECT_EQ(manager->RouteFrameAt(40, 0, 0), nullptr);
}

using Selection = HeroWalkWorld;

TEST_F(Selection, TheCurrentHeroIsLiftedAndTheViewCentresOnIt) {
  EXPECT_EQ(manager->heroLifted, 1);
  EXPECT_EQ(walker->placement.isPlaced, 0);
  // The view's corner lies 9 to the left of the hero and 8 above: (10, 10) gives (1, 2), and (30,
  // 30) gives (21, 22).
  EXPECT_EQ(manager->viewPos, mapPoint::Pack(1, 2, 0));
  hero& second = placeHero(2, 0, 30, 30);
  manager->SetCurrentHero(2, false, false, true);
  EXPECT_EQ(walker->placement.isPlaced, 1) << "the first is put back";
  EXPECT_EQ(cell(10, 10).kind, kObjectHero);
  EXPECT_EQ(second.placement.isPlaced, 0);
  EXPECT_EQ(g().players[0].selectedHero, 2);
  EXPECT_EQ(manager->viewPos, mapPoint::Pack(21, 22, 0));

  town& own = addTown(0, 0, 5, 30);
  manager->SetCurrentTown(own.id, false, true);
  EXPECT_EQ(g().players[0].selectedHero, -1);
  EXPECT_EQ(g().players[0].selectedTown, own.id);
  EXPECT_EQ(second.placement.isPlaced, 1);
  manager->SetCurrentTown(999, false, true);
  EXPECT_EQ(g().players[0].selectedTown, own.id) << "a town that does not exist is not selected";
  manager->SetCurrentHero(-1, false, false, true);
  // Neither -1 nor 128 names a hero, so the town chosen before stays selected.
  manager->SetCurrentHero(128, false, false, true);
  EXPECT_EQ(g().players[0].selectedTown, own.id);
}

TEST_F(Selection, AnotherMachinesHeroIsNotLifted) {
  makeHuman(1, false);
  gNetGameActive = 1;
  hero& remote = placeHero(1, 1, 30, 30);
  // The first player's hero goes back on the map while that player is still selected; changing
  // player first would leave it lifted.
  manager->PutCurrentHeroOnMap(false, false);
  selectPlayer(1);
  manager->SetCurrentHero(1, false, false, true);
  EXPECT_EQ(g().players[1].selectedHero, 1);
  EXPECT_EQ(remote.placement.isPlaced, 1);
  EXPECT_EQ(cell(30, 30).kind, kObjectHero);
  EXPECT_EQ(manager->heroLifted, 0);
}

TEST_F(Selection, WithDoNotFollowTheViewStaysWhenTheComputerSelects) {
  placeHero(1, 1, 30, 30);
  manager->PutCurrentHeroOnMap(false, false);
  selectPlayer(1);
  gPreferences.hideOtherMoves = 1;
  const mapPoint view = manager->viewPos;
  manager->SetCurrentHero(1, false, false, true);
  EXPECT_EQ(manager->heroLifted, 1) << "this machine moves the computer's heroes";
  EXPECT_EQ(manager->viewPos, view);

  // Puts the hero back so that the same selection can be made again, now with the preference off.
  manager->PutCurrentHeroOnMap(false, false);
  gPreferences.hideOtherMoves = 0;
  manager->SetCurrentHero(1, false, false, true);
  EXPECT_EQ(manager->viewPos, mapPoint::Pack(21, 22, 0));
}

// A hero picked from the list takes the view to it; the radar's frame
// goes with the view, as a fresh drawing of the radar there shows it.
TEST_F(Selection, PickingAHeroFromTheListTakesTheRadarsFrameAlong) {
  placeHero(2, 0, 30, 30);
  // Draws the screen once so that the first checksum is of a radar with its frame around the first
  // hero.
  manager->RedrawAdventureScreen(false);
  constexpr int kRadarX = 630, kRadarY = 26, kRadarSide = 144;
  const uint64_t before = screen.Checksum(kRadarX, kRadarY, kRadarSide, kRadarSide);
  press(kAdvItemHeroPortrait + 1);
  ASSERT_EQ(g().players[0].selectedHero, 2);
  ASSERT_EQ(manager->viewPos, mapPoint::Pack(21, 22, 0));
  const uint64_t picked = screen.Checksum(kRadarX, kRadarY, kRadarSide, kRadarSide);
  EXPECT_NE(picked, before) << "the frame left the first hero";
  manager->RedrawRadar(false, false, false, false);
  EXPECT_EQ(screen.Checksum(kRadarX, kRadarY, kRadarSide, kRadarSide), picked) << "and stands where the view is";
}

}  // namespace
