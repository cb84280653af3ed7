// Two heroes of the player meeting on the map: the step into the other
// hero opens the real exchange, what the player moves there stays with the
// heroes, and once OK closes it the whole adventure screen is shown again.
#include "game/adventure/hero_exchange.h"
#include "game/adventure/visit_dispatch.h"
#include "tests/adventure/exchange_probe.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace adventure_testing;

namespace {

class HeroMeeting : public HeroWalkWorld {};

TEST_F(HeroMeeting, AStepIntoAnOwnHeroOpensTheExchangeWhoseMovesStayAndTheMapShowsWhole) {
  walker->army.Clear();
  walker->army.Add(1, 10, 0);
  walker->army.Add(2, 4, 1);
  hero& companion = placeHero(7, 0, 11, 10);
  companion.army.Clear();
  companion.army.Add(5, 2, 0);
  manager->RedrawAdventureScreen(true);
  ExchangeProbe exchange;
  bool coveredTheMap = false;
  exchange.expect(screen, [&](swapManager& running) {
    coveredTheMap = screen.ScreenPixel(5, 5) != 0;
    running.ClickArmySlot(0, 1, false, false);
    running.ClickArmySlot(1, 3, false, false);
  });
  const stepResult result = step(2);  // east, into the companion
  ASSERT_EQ(result.visit, &cell(11, 10));
  VisitObject(*manager, *walker, result.visit, mapPoint::Pack(11, 10, 0), true);
  EXPECT_EQ(exchange.opened, (std::vector<std::pair<int, int>>{{walker->id, companion.id}}));
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(at(*walker), std::make_pair(10, 10)) << "the hero does not step onto the other";
  EXPECT_EQ(walker->army.type[1], -1);
  EXPECT_EQ(companion.army.type[3], 2);
  EXPECT_EQ(companion.army.count[3], 4);
  EXPECT_TRUE(coveredTheMap);
  // Around the map view (where the pointer is drawn): the panel on the
  // right, the foot and the frame are shown as drawn.
  struct Area {
    int x, y, width, height;
  };
  for (const Area& a : {Area{600, 0, 200, 600}, Area{0, 552, 800, 48}, Area{0, 0, 800, 8}, Area{0, 0, 8, 600}}) {
    EXPECT_EQ(screen.ScreenChecksum(a.x, a.y, a.width, a.height), screen.Checksum(a.x, a.y, a.width, a.height))
        << "shown again at " << a.x << ", " << a.y;
  }
}

}  // namespace
