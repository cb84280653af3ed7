// The kingdom overview's state: the rows' paging by keys and slider for
// many and few heroes, the first town row clamped on a smaller kingdom,
// the mine counts and the strip of other sites, and the strip's scrolling.
#include "game/screens/kingdom_overview.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace state_testing;

namespace {

TEST(OverviewPaging, KeysAndSliderFollowTheCount) {
  struct Case {
    int count, key, first, after;
  } cases[] = {
      {6, kKeyEnd, 0, 2},      {6, kKeyPageDown, 0, 2}, {6, kKeyHome, 2, 0}, {6, kKeyPageUp, 2, 0},
      {2, kKeyEnd, 0, 0},      {2, kKeyPageDown, 0, 0}, {9, kKeyPageDown, 0, 4}, {9, kKeyPageDown, 4, 5},
      {9, kKeyPageUp, 5, 1},   {6, 'x', 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OverviewFirstAfterKey(c.key, c.first, c.count), c.after) << c.count << " " << c.key << " " << c.first;
  }
  EXPECT_EQ(OverviewSliderPositions(6), 3);
  EXPECT_EQ(OverviewSliderPositions(2), 1);
  EXPECT_EQ(OverviewSliderPositions(4), 1);
  // The slider's last position of six heroes shows heroes 3-6.
  EXPECT_EQ(ClampOverviewFirst(OverviewSliderPositions(6) - 1, 6), 2);
  // A first town row of 5 left from an earlier visit, now 3 towns.
  EXPECT_EQ(ClampOverviewFirst(5, 3), 0);
}

class OverviewKingdom : public TurnWorld {};

TEST_F(OverviewKingdom, MinesAndSitesGoIntoTheCountsAndTheStrip) {
  auto addMine = [&](int owner, int resource, bool random) {
    mine m;
    m.owner = static_cast<int8_t>(owner);
    m.resource = static_cast<uint8_t>(resource);
    m.abandoned = random ? 1 : 0;
    g().mines.push_back(m);
  };
  addMine(0, 6, false);
  addMine(0, 100, false);
  addMine(1, 6, false);
  addMine(0, 6, true);
  addMine(0, 6, false);
  addMine(0, 2, false);
  dwelling d;
  d.owner = 0;
  d.creatures[0] = 20;
  g().dwellings.push_back(d);
  d.creatures[0] = 120;
  d.creatures[3] = 118;
  g().dwellings.push_back(d);
  d.creatures[3] = 115;  // neither: nothing
  g().dwellings.push_back(d);
  for (int i = 0; i < 3; ++i) g().players[0].shipyards.push_back(mapPoint::Pack(i, 1, 0));
  GatherKingdom(g(), 0);
  EXPECT_EQ(gOverview.mineCounts[6], 2);
  EXPECT_EQ(gOverview.mineCounts[2], 1);
  EXPECT_EQ(gOverview.strip, (std::vector<int>{kStripSpecialMine, kStripRandomMine, 10, kStripOtherDwelling,
                                               kStripShipyard}));
}

TEST_F(OverviewKingdom, MoreThanAHundredSitesListTheFirstHundred) {
  dwelling d;
  d.owner = 0;
  d.creatures[0] = 4;
  for (int i = 0; i < 130; ++i) g().dwellings.push_back(d);
  GatherKingdom(g(), 0);
  EXPECT_EQ(gOverview.strip.size(), 100u);
}

TEST_F(OverviewKingdom, TheStripScrollsNeverPastItsEnds) {
  dwelling d;
  d.owner = 0;
  for (int i = 0; i < 9; ++i) {
    d.creatures[0] = 2 * i;
    g().dwellings.push_back(d);
  }
  GatherKingdom(g(), 0);
  struct Case {
    int command, first;
  } steps[] = {{1, 0}, {2, 1}, {2, 2}, {2, 2}, {1, 1}, {3, 2}, {0, 0}};
  for (const Case& s : steps) {
    ScrollOverviewStripBy(s.command);
    EXPECT_EQ(gOverview.stripFirst, s.first) << s.command;
  }
  // Seven or fewer sites never scroll.
  g().dwellings.resize(5);
  GatherKingdom(g(), 0);
  for (int command : {2, 3}) {
    ScrollOverviewStripBy(command);
    EXPECT_EQ(gOverview.stripFirst, 0);
  }
}

}  // namespace
