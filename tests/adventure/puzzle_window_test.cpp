// The puzzle map window: the pieces it draws for none, some and all
// uncovered, what closes it, and the map's opening sequence over the grey
// map with the grail's sign, dissolving only when a piece is uncovered.
#include "game/adventure/puzzle_window.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace adventure_testing;

namespace {

constexpr uint64_t kAllPieces = (uint64_t{1} << 48) - 1;

class PuzzleWindow : public HeroWalkWorld {
 protected:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    g().grailX = 18;
    g().grailY = 14;
    g().grailLevel = 0;
    g().grailBuried = 1;
    g().obeliskCount = 2;
    g().setup.townType[0] = 3;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) cell(x, y).terrain = (x * 3 + y * 5) / 7 % 8;
    }
  }
  void TearDown() override {
    gPuzzlePieces = 0;
    HeroWalkWorld::TearDown();
  }
  // The window's centre of the item.
  static std::pair<int, int> centreOf(heroWindow& window, int item) {
    widget* w = window.FindWidget(item);
    return {w->ScreenX() + w->width / 2, w->ScreenY() + w->height / 2};
  }
};

TEST_F(PuzzleWindow, DrawPiecesDrawsAllOrTheCoveredOnes) {
  struct Case {
    uint64_t mask;
    int covered;
  } cases[] = {{0, 48}, {kAllPieces & ~(uint64_t{1} << 30), 1}, {kAllPieces, 0}};
  TPuzzleWindow window(3);
  for (const Case& c : cases) {
    gPuzzlePieces = c.mask;
    EXPECT_EQ(window.DrawPieces(false), c.covered);
    EXPECT_EQ(window.DrawPieces(true), 48);
  }
}

TEST_F(PuzzleWindow, AKindOutsideTheSetsShowsSetZero) {
  for (int kind : {-1, 8, 200}) EXPECT_EQ(TPuzzleWindow(kind).Kind(), 0) << kind;
  EXPECT_EQ(TPuzzleWindow(7).Kind(), 7);
}

TEST_F(PuzzleWindow, EnterEscapeAndOkCloseItAndOtherClicksDoNothing) {
  for (int way = 0; way < 3; ++way) {
    TPuzzleWindow window(0);
    int closedEarly = 0;
    screen.Click(300, 300);
    screen.Click(700, 300);
    screen.Key('a');
    screen.KeyUp('a');
    screen.Then([&] { closedEarly = gWindowManager->modalResult == kPuzzleOk ? 1 : 0; });
    if (way == 0) {
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    } else if (way == 1) {
      screen.Key(kKeyEscape);
      screen.KeyUp(kKeyEscape);
    } else {
      auto [x, y] = centreOf(window, kPuzzleOk);
      screen.Click(x, y);
    }
    EXPECT_EQ(window.RunModal(false), kPuzzleOk) << way;
    EXPECT_EQ(closedEarly, 0) << way;
  }
}

// Opening with none, some and all pieces uncovered: a golden each, taken
// while the window runs; the clock moves on only for the dissolve.
TEST_F(PuzzleWindow, OpeningShowsTheGreyMapUnderTheUncoveredPieces) {
  struct Case {
    const char* golden;
    uint8_t visits[2];
    bool dissolves;
  } cases[] = {{"puzzle_none.png", {0, 0}, false}, {"puzzle_some.png", {1, 0}, true},
               {"puzzle_all.png", {1, 1}, true}};
  for (const Case& c : cases) {
    g().obeliskVisits[0] = c.visits[0];
    g().obeliskVisits[1] = c.visits[1];
    const uint32_t before = testing_support::ScreenHarness::Now();
    uint32_t elapsed = 0;
    std::string golden;
    screen.Then([&] {
      elapsed = testing_support::ScreenHarness::Now() - before;
      golden = screen.CompareWithGolden(c.golden);
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    manager->ShowPuzzleMap();
    EXPECT_EQ(golden, "") << c.golden;
    EXPECT_EQ(elapsed >= 220, c.dissolves) << c.golden << ": " << elapsed << " ms";
  }
}

}  // namespace
