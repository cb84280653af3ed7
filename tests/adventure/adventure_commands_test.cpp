// The map's commands: a click paints the route and a second walks it (or
// one click walks), Ctrl+click only sets the destination, input during a
// walk stops it, keys step and scroll, the buttons, the screen edge and the
// radar.
#include "game/adventure/adv_manager.h"
#include "game/menus/menu_choice.h"
#include "game/shell/display.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/key_symbols.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/widget.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <utility>

using namespace adventure_testing;
using testing_support::ScreenHarness;

namespace {

// Sends keys, button clicks and map clicks straight to the manager's handlers, without the main
// loop. The walking hero starts at (10, 10) and belongs to player 0, and the tests read the
// outcome from its position, its destination and the view.
class Commands : public HeroWalkWorld {
 public:
  // HandleKey gets a fresh false stop flag on each call, and the result replaces whatever the
  // caller's variable held. Several calls can therefore share one variable.
  int key(int symbol, int flags = 0, bool* stopped = nullptr) {
    uiEvent event;
    event.type = kEventKeyDown;
    event.subtype = symbol;
    event.flags = flags;
    bool stop = false;
    const int result = manager->HandleKey(&event, &stop);
    if (stopped) *stopped = stop;
    return result;
  }
  void button(int itemId) {
    uiEvent event = command(kCommandClicked, itemId);
    bool stop = false;
    manager->HandleButton(&event, &stop);
  }
  // leftClickOnMap takes no position, so the pointer has to be over the cell first.
  void clickCell(int x, int y, int flags = 0) {
    pointAtCell(x, y);
    leftClickOnMap(flags);
  }
};

// The first click stores the destination and paints the route without moving the hero; the second
// click on the same cell walks it. The steps cost 100 each, so three of them leave 1200 of 1500.
// On arrival destX returns to -1, which stands for no destination.
TEST_F(Commands, WithTheRouteShownFirstAClickPaintsAndASecondWalks) {
  clickCell(13, 10);
  EXPECT_EQ(manager->routeShown, 1);
  EXPECT_EQ(at(*walker), std::make_pair(10, 10));
  EXPECT_EQ(walker->destX, 13);
  EXPECT_EQ(manager->GetRouteFrame(13, 10, 0), 1);

  clickCell(13, 10);
  EXPECT_EQ(at(*walker), std::make_pair(13, 10));
  EXPECT_EQ(walker->movementLeft, 1500 - 300) << "three steps on grass";
  EXPECT_EQ(manager->routeShown, 0) << "arrived: the route is gone";
  EXPECT_EQ(walker->destX, -1);
}

TEST_F(Commands, WithoutTheRouteShownFirstOneClickWalks) {
  gPreferences.showRouteFirst = 0;
  clickCell(10, 13);
  EXPECT_EQ(at(*walker), std::make_pair(10, 13));
  EXPECT_EQ(walker->movementLeft, 1200);
}

// With the route preference off a plain click would walk at once, so the hero staying at (10, 10)
// is the work of the Ctrl key. The destination is kept, and the move button then walks to it
// without another click.
TEST_F(Commands, CtrlClickOnlySetsTheDestination) {
  gPreferences.showRouteFirst = 0;
  clickCell(12, 10, kModifierControl);
  EXPECT_EQ(at(*walker), std::make_pair(10, 10));
  EXPECT_EQ(walker->destX, 12);
  EXPECT_EQ(manager->routeShown, 1);

  // The go button walks the stored route.
  button(kAdvItemMove);
  EXPECT_EQ(at(*walker), std::make_pair(12, 10));
}

TEST_F(Commands, AKeyPressedDuringTheWalkStopsItAfterTheStep) {
  gPreferences.showRouteFirst = 0;
  // The key is queued before the click because the whole walk runs inside that call. It is noticed
  // after the first step, so the hero stops at 11 on its way to 15.
  screen.Key(kKeySpace);
  clickCell(15, 10);
  EXPECT_EQ(at(*walker), std::make_pair(11, 10));
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(walker->destX, -1) << "interrupted without the route shown first: forgotten";

  gPreferences.showRouteFirst = 1;
  clickCell(15, 10);
  // Queued between the two clicks, so the painting click does not use it up and the walk does. The
  // hero takes one step, from 11 to 12, and keeps its destination.
  screen.LeftDown(5, 5);
  clickCell(15, 10);
  EXPECT_EQ(at(*walker), std::make_pair(12, 10));
  EXPECT_EQ(walker->destX, 15) << "with the route shown first the rest stays";
  EXPECT_EQ(manager->routeShown, 1);
}

TEST_F(Commands, DigitsKeypadAndArrowsStepTheHero) {
  // Enough movement for every step in the table, so no key fails for lack of it.
  walker->movementLeft = 100000;
  const std::pair<int, std::pair<int, int>> cases[] = {
      {'8', {0, -1}},          {'9', {1, -1}},          {'6', {1, 0}},          {'3', {1, 1}},
      {'2', {0, 1}},           {'1', {-1, 1}},          {'4', {-1, 0}},         {'7', {-1, -1}},
      {kKeyUp, {0, -1}},       {kKeyRight, {1, 0}},     {kKeyDown, {0, 1}},     {kKeyLeft, {-1, 0}},
      {kKeyKeypad0 + 9, {1, -1}}, {kKeyKeypad0 + 1, {-1, 1}}, {'5', {0, 0}},
  };
  // Each step is measured from where the last one ended. The eight digits lead in a ring back to
  // (10, 10), the four arrows do the same, and the two keypad keys cancel out, so the hero stays
  // near its start. '5' moves nothing but still counts as taken.
  for (const auto& [symbol, delta] : cases) {
    const auto before = at(*walker);
    EXPECT_EQ(key(symbol), kEventTaken);
    EXPECT_EQ(at(*walker), std::make_pair(before.first + delta.first, before.second + delta.second)) << symbol;
  }
}

TEST_F(Commands, CtrlWithADirectionScrollsByTheScrollSpeed) {
  for (int speed = 0; speed <= 2; ++speed) {
    gPreferences.mapScrollSpeed = speed;
    const mapPoint before = manager->viewPos;
    key(kKeyRight, kModifierControl);
    EXPECT_EQ(manager->viewPos.x(), before.x() + speed + 1) << speed;
    EXPECT_EQ(at(*walker), std::make_pair(10, 10)) << "the hero stays";
  }
  gPreferences.mapScrollSpeed = 7;
  // Twenty presses of 3 cells go well past the limit. The view's centre lies 9 columns and 8 rows
  // in from its corner, so the limits of 30 and 31 put the centre on the last cell, 39, and the
  // limits of -9 and -8 put it on cell 0.
  for (int i = 0; i < 20; ++i) key(kKeyRight, kModifierControl);
  EXPECT_EQ(manager->viewPos.x(), 40 - 10);
  EXPECT_EQ(gPreferences.mapScrollSpeed, 2) << "held to the speeds there are";
  for (int i = 0; i < 30; ++i) key('7', kModifierControl);
  EXPECT_EQ(manager->viewPos.x(), -9);
  EXPECT_EQ(manager->viewPos.y(), -8);
  for (int i = 0; i < 30; ++i) key(kKeyDown, 8);
  EXPECT_EQ(manager->viewPos.y(), 40 - 9);
}

TEST_F(Commands, NewAndLoadDoNothingInAHotSeatGame) {
  gMultiplayerMode = kMultiplayerHotSeat;
  bool stop = true;
  key('n', 0, &stop);
  EXPECT_FALSE(stop);
  key('l', 0, &stop);
  EXPECT_FALSE(stop);
  EXPECT_TRUE(shown.empty());
}

TEST_F(Commands, EscapeAnsweredWithOkLeavesForTheMainMenu) {
  // The reply is queued first because the question is asked and answered inside HandleKey. Escape
  // cancels and leaves stop false; the plain answer() further down confirms.
  answer(kKeyEscape);
  bool stop = true;
  key(kKeyEscape, 0, &stop);
  EXPECT_FALSE(stop) << "cancelled";
  answer();
  key(kKeyEscape, 0, &stop);
  EXPECT_TRUE(stop);
  EXPECT_EQ(gPendingMenuChoice, kMenuMainMenu);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Are you sure you want to quit?", "Are you sure you want to quit?"}));
}

// From hero 0 the search passes hero 2, who has no movement left, and picks 3. From 3 it passes 4,
// who is asleep, and wraps round to 0.
TEST_F(Commands, NextHeroPicksOneThatCanStillMove) {
  placeHero(2, 0, 20, 20).movementLeft = 0;
  placeHero(3, 0, 25, 20);
  placeHero(4, 0, 30, 20).isAsleep = 1;
  button(kAdvItemNextHero);
  EXPECT_EQ(g().players[0].selectedHero, 3);
  button(kAdvItemNextHero);
  EXPECT_EQ(g().players[0].selectedHero, 0);
}

TEST_F(Commands, EndTurnAsksOnlyWhileAHeroCanMoveAndThePreferenceIsOn) {
  gPreferences.confirmEndTurn = 1;
  answer(kKeyEscape);
  button(kAdvItemEndTurn);
  EXPECT_EQ(gTurn.currentPlayerIndex, 0) << "cancelled";
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "One or more heroes may still move. End the turn anyway?");

  // With its movement gone the hero can no longer raise the question, though the preference is
  // still on. The turn passes at once and the count of dialogs stays at 1.
  walker->movementLeft = 0;
  button(kAdvItemEndTurn);
  EXPECT_NE(gTurn.currentPlayerIndex, 0) << "no hero can move: no question";
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Commands, ThePointerAtTheEdgeScrollsEverySeventyMilliseconds) {
  pointerTo(400, 300);
  manager->EdgeScroll();
  pointerTo(400, 3);
  const int startY = manager->viewPos.y();
  // 350 ms hold five periods of 70 ms, and each moves the view one row, hence startY - 5. Polling
  // every 10 ms shows that the pace comes from the clock and not from the number of calls.
  for (int ms = 0; ms < 350; ms += 10) {
    ScreenHarness::Advance(10);
    manager->EdgeScroll();
  }
  EXPECT_EQ(manager->viewPos.y(), startY - 5);
  EXPECT_EQ(gMouseManager->GetFrame(), 32);
  EXPECT_TRUE(IsPointerAtScreenEdge());

  pointerTo(2, 2);
  ScreenHarness::Advance(70);
  manager->EdgeScroll();
  EXPECT_EQ(gMouseManager->GetFrame(), 39);
  pointerTo(400, 300);
  EXPECT_FALSE(IsPointerAtScreenEdge());
}

// The edge zone is the screen's outer 16 pixels, and the view moves one
// step (1, 2 or 3 cells by the scroll speed) each 70 ms the pointer rests
// there: a table on the fake clock, 350 ms a case from the view at (1, 2).
TEST_F(Commands, TheEdgeZoneAndThePaceOfEdgeScrolling) {
  struct Case {
    int x, y, speed;
    int dx, dy;
  } const cases[] = {
      {400, 0, 0, 0, -5},   {400, 15, 0, 0, -5},  {400, 16, 0, 0, 0},   {400, 15, 1, 0, -10},
      {400, 584, 2, 0, 15}, {400, 583, 2, 0, 0},  {784, 300, 0, 5, 0},  {783, 300, 0, 0, 0},
      {15, 300, 1, -10, 0}, {16, 300, 1, 0, 0},   {799, 599, 0, 5, 5},  {400, 300, 2, 0, 0},
  };
  const mapPoint start = manager->viewPos;
  for (const Case& c : cases) {
    manager->viewPos = start;
    gPreferences.mapScrollSpeed = c.speed;
    pointerTo(400, 300);
    manager->EdgeScroll();
    pointerTo(c.x, c.y);
    for (int ms = 0; ms < 350; ms += 10) {
      ScreenHarness::Advance(10);
      manager->EdgeScroll();
    }
    EXPECT_EQ(manager->viewPos.x() - start.x(), c.dx) << c.x << ", " << c.y << " speed " << c.speed;
    EXPECT_EQ(manager->viewPos.y() - start.y(), c.dy) << c.x << ", " << c.y << " speed " << c.speed;
  }
}

// In a window that shows the screen scaled up, the pointer's place in the
// window is taken as the screen point it lies over: 12 screen pixels from
// the top scroll, 19 do not.
TEST_F(Commands, InAScaledWindowTheEdgeZoneIsTheScreensOwn) {
  SDL_Window* window = GetDisplayWindow();
  ASSERT_NE(window, nullptr);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  // 1280 by 960 is 1.6 times the 800 by 600 screen. Window y 20 is screen y 12.5, inside the
  // 16-pixel zone; taken unscaled, 20 would lie outside it and not scroll. Window y 30 is 18.75,
  // outside either way.
  SDL_SetWindowSize(window, 1280, 960);
  SDL_PumpEvents();
  ScreenHarness::FollowSystemPointer(true);
  struct Case {
    int windowY;  // 1.6 window pixels a screen pixel
    int dy;
  } const cases[] = {{20, -5}, {30, 0}, {0, -5}};
  const mapPoint start = manager->viewPos;
  for (const Case& c : cases) {
    manager->viewPos = start;
    SDL_WarpMouseInWindow(window, 640, 480);
    // Pumping lets SDL take in the warp before EdgeScroll reads the pointer.
    SDL_PumpEvents();
    manager->EdgeScroll();
    SDL_WarpMouseInWindow(window, 640, c.windowY);
    SDL_PumpEvents();
    for (int ms = 0; ms < 350; ms += 10) {
      ScreenHarness::Advance(10);
      manager->EdgeScroll();
    }
    EXPECT_EQ(manager->viewPos.y() - start.y(), c.dy) << "window y " << c.windowY;
  }
  // The window is shared with other tests, so its size and the harness's own pointer are restored.
  SDL_SetWindowSize(window, width, height);
  SDL_PumpEvents();
  ScreenHarness::FollowSystemPointer(false);
}

TEST_F(Commands, ARadarClickCentresTheViewAndFollowsTheDrag) {
  const widget& radar = *manager->window->radarArea;
  const int left = radar.ScreenX(), top = radar.ScreenY();
  // A 40-cell map shows a cell a pixel.
  pointerTo(left + 20, top + 30);
  // The move and the release are queued before the press, because the press follows the pointer
  // until the button comes up. The view ends centred on the release point, cell (25, 5), and not
  // on the pressed one, (20, 30).
  screen.MoveTo(left + 25, top + 5);
  screen.LeftUp(left + 25, top + 5);
  press(kAdvItemRadar);
  EXPECT_EQ(manager->viewPos, mapPoint::Pack(25 - 9, 5 - 8, 0));
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(walker->placement.isPlaced, 1) << "the hero is put back";
}

}  // namespace

namespace {

// The view moves against the drag: 100 pixels left on an 800-pixel screen is an eighth of the
// 40-cell map, so the view goes 5 cells right. Each call reckons from the stored start and not
// from the last result, so in the second one x is back at 5 while 300 pixels up add 20 rows.
TEST_F(Commands, AMiddleButtonDragMovesTheViewByTheMapsShareOfTheScreen) {
  pointerTo(300, 300);
  gMapDragStart.x = 400;
  gMapDragStart.y = 300;
  gMapDragViewStart = static_cast<int>(mapPoint::Pack(5, 5, 0).bits);
  manager->TrackMapDrag();
  EXPECT_EQ(manager->viewPos, mapPoint::Pack(5 + 100 * 40 / 800, 5, 0));
  EXPECT_EQ(walker->placement.isPlaced, 1) << "the hero is put back";
  pointerTo(400, 0);
  manager->TrackMapDrag();
  EXPECT_EQ(manager->viewPos, mapPoint::Pack(5, 5 + 300 * 40 / 600, 0));
  // The drag start is global, so it is set back to -1 for the tests that follow.
  gMapDragStart.x = -1;
  gMapDragStart.y = -1;
}

}  // namespace
