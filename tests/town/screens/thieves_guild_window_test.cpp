// The thieves guild window on the kit's screen: the rows each information
// level shows, the flags of tied players, eliminated players' columns,
// the best hero and creature of a column, the right presses, and the
// window's picture at the highest and the lowest level.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/state/computer_player.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/screens/thieves_guild_window.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace town_testing;

namespace {

// A hero is worth its experience.
class valuedByExperience : public computerPlayer {
 public:
  // Makes a hero's worth a number the test sets directly. No hero is worth 0, the same as a hero
  // without experience.
  int32_t HeroArmyValue(const hero* h) override { return h ? h->experience : 0; }
};

// Sets up eight players, none eliminated, with player 0 as the local human, and puts a computer
// player with predictable values in place. The tests mostly build the window and read its widgets
// and fields straight away. Only those that need a pointer or a picture run it modally.
class ThievesGuildWindow : public TownScreenTest {
 protected:
  void SetUp() override {
    TownScreenTest::SetUp();
    ASSERT_TRUE(LoadHeroTraits());
    ASSERT_TRUE(LoadHeroClassTraits());
    SetComputerPlayer(&values_);
    for (int p = 0; p < kPlayerCount; ++p) {
      g().players[p].personality = p % 4;
      g().eliminated[p] = 0;
    }
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    g().SetCurrentPlayer(0);
  }
  void TearDown() override {
    // The global must let go of values_ before the fixture is destroyed, or it would point at a
    // dead object.
    SetComputerPlayer(nullptr);
    TownScreenTest::TearDown();
  }

  // A hero of the player worth the value, standing somewhere on the map.
  hero& heroOf(int player, int id, int value) {
    hero& h = g().heroes[id];
    h.Init(id);
    // The place is worked out from the id, so heroes with different ids never share one: id 40
    // stands at x 12, y 3. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(h.JoinPlayer(player, mapPoint::Pack(2 + id % 30, 2 + id / 30, 0), true));
    // Set after Init and JoinPlayer so that neither can overwrite it. This is the number the
    // valuation returns.
    h.experience = value;
    return h;
  }
  // The flags shown in a row of the table, by their places.
  static std::vector<std::pair<int, int>> flagsInRow(const TThievesGuildWindow& window, int row) {
    std::vector<std::pair<int, int>> places;
    for (widget* w : window.ownedWidgets) {
      auto* flag = dynamic_cast<iconWidget*>(w);
      // Flags are told from the other icons by having no item id and a width of 15.
      if (!flag || w->itemId != -1 || w->width != 15) continue;
      // Rows are 32 pixels high and start at y 40, so row 1 covers 72 to 103. The places come out
      // in the order the window owns its widgets, and the test of tied players depends on that
      // order.
      if (w->y >= 40 + 32 * row && w->y < 40 + 32 * (row + 1)) places.emplace_back(w->x, w->y);
    }
    return places;
  }
  // A widget that was never created counts as hidden, the same as one whose visible flag is off.
  static bool visible(const TThievesGuildWindow& window, int itemId) {
    widget* w = window.FindWidget(itemId);
    return w && (w->flags & kWidgetVisible);
  }

  valuedByExperience values_;
};

// Levels outside 0 to 5 act like the nearest end: -5 shows two rows and 99 shows nine. No player
// is eliminated here, so a shown row carries eight flags and a hidden one none.
TEST_F(ThievesGuildWindow, TheLevelDecidesTheRowsShown) {
  const std::map<int, int> rowsByLevel = {{-5, 2}, {0, 2}, {1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 9}, {99, 9}};
  for (const auto& [level, rows] : rowsByLevel) {
    EXPECT_EQ(TThievesGuildWindow::RowsForLevel(level), rows) << level;
    TThievesGuildWindow window(level);
    for (int row = 0; row < 9; ++row) {
      EXPECT_EQ(flagsInRow(window, row).size(), row < rows ? 8u : 0u) << "level " << level << " row " << row;
    }
  }
}

TEST_F(ThievesGuildWindow, FiveTiedPlayersStandFourInARowAndTheFifthBelow) {
  // Leaves players 0 to 4, exactly one more than fit side by side.
  for (int p = 5; p < 8; ++p) g().eliminated[p] = 1;
  TThievesGuildWindow window(0);
  // Nobody has a town: the five share the first rank column.
  const auto flags = flagsInRow(window, 0);
  // The four flags stand 12 pixels apart. The fifth is centred under them, as 277 lies midway
  // between 271 and 283, and sits 4 pixels lower.
  const std::vector<std::pair<int, int>> expected = {{259, 41}, {271, 41}, {283, 41}, {295, 41}, {277, 45}};
  EXPECT_EQ(flags, expected);
}

TEST_F(ThievesGuildWindow, EliminatedPlayersTakeNoColumnAndTheirStripsHide) {
  g().eliminated[2] = 1;
  g().eliminated[5] = 1;
  TThievesGuildWindow window(99);
  const std::vector<int> columns(std::begin(window.columnPlayers), std::end(window.columnPlayers));
  // Later players move left over the gaps of players 2 and 5, and the two columns left at the end
  // hold -1.
  EXPECT_EQ(columns, (std::vector<int>{0, 1, 3, 4, 6, 7, -1, -1}));
  // There is one strip fewer than columns: six players show strips 0 to 4.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(visible(window, kGuildRankFirstStrip + k), k < 5) << "strip " << k;
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(visible(window, kGuildRankFirstHeading + c), c < 6) << "heading " << c;
    EXPECT_EQ(visible(window, kGuildRankFirstBanner + c), c < 6) << "banner " << c;
  }
  EXPECT_EQ(flagsInRow(window, 1).size(), 6u);
}

// The best hero and the best creature are picked separately. Hero 31 wins by value, while the
// creature comes from the weaker hero 30, whose two beat the 40 of creature 0 because worth is
// judged per creature and not by stack size.
TEST_F(ThievesGuildWindow, AColumnShowsItsBestHeroAndCreature) {
  // Loaded first, because both the search for the best creature and the window need the creature
  // values.
  ASSERT_TRUE(LoadCreatureTraits());
  hero& weak = heroOf(1, 30, 10);
  hero& strong = heroOf(1, 31, 50);
  heroOf(1, 32, 50);  // as strong, found later: not chosen
  heroOf(2, 33, 0);   // worth nothing: no portrait
  // Removes whatever troops the heroes joined with, so only the stacks set below count for them.
  weak.army.Clear();
  strong.army.Clear();
  int best = 0;
  for (int c = 1; c < kCreatureCount; ++c) {
    // The strict comparison keeps the lowest index among creatures of equal value.
    if (gCreatureTraits[c].aiValue > gCreatureTraits[best].aiValue) best = c;
  }
  weak.army.type[3] = best;
  weak.army.count[3] = 2;
  strong.army.type[0] = 0;
  strong.army.count[0] = 40;
  TThievesGuildWindow window(99);
  EXPECT_EQ(window.bestHeroIds[1], 31);
  EXPECT_NE(window.FindWidget(kGuildRankFirstHero + 1), nullptr);
  EXPECT_EQ(window.bestHeroIds[2], -1);
  EXPECT_EQ(window.FindWidget(kGuildRankFirstHero + 2), nullptr) << "heroes worth 0 show no portrait";
  EXPECT_EQ(window.bestSlots[1], 3);
  EXPECT_EQ(window.bestArmies[1].type[3], best);
  auto* creature = dynamic_cast<iconWidget*>(window.FindWidget(kGuildRankFirstCreature + 1));
  ASSERT_NE(creature, nullptr);
  // The icon's frames run two ahead of the creature numbers.
  EXPECT_EQ(creature->frame, best + 2);
  TThievesGuildWindow low(0);
  EXPECT_EQ(low.FindWidget(kGuildRankFirstHero + 1), nullptr) << "level 0 shows no heroes";
  EXPECT_EQ(low.FindWidget(kGuildRankFirstCreature + 1), nullptr);
}

TEST_F(ThievesGuildWindow, ABestCreatureBeyondTheTableIsNotNamed) {
  TThievesGuildWindow window(99);
  // Overwrites what the constructor gathered. ShowStatus reads these fields when called, so the
  // case needs neither a real hero nor a modal run.
  window.bestArmies[0].Clear();
  window.bestArmies[0].type[0] = 122;
  window.bestArmies[0].count[0] = 1;
  window.bestSlots[0] = 0;
  window.ShowStatus(kGuildRankFirstCreature);
  auto* status = dynamic_cast<textWidget*>(window.FindWidget(kGuildRankStatusText));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(std::string(status->GetText()), "");
}

// The portraits of the first two columns lie 66 pixels apart. The first Escape closes the player's
// own hero screen. The press on the other player's portrait opens nothing, so the second Escape
// closes the guild itself.
TEST_F(ThievesGuildWindow, ARightPressOnAPortraitOpensOnlyTheLocalPlayersHero) {
  heroOf(0, 40, 30);
  heroOf(1, 41, 30);
  // otherShown starts true, so the test fails if the second callback never runs.
  bool ownShown = false, otherShown = true;
  screen.RightDown(260 + 24, 360 + 16);
  screen.Then([&] { ownShown = gHeroScreenWindow && gHeroScreenWindow->shownHero == &g().heroes[40]; });
  screen.RightUp(260 + 24, 360 + 16);
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  screen.RightDown(326 + 24, 360 + 16);
  screen.Then([&] { otherShown = gHeroScreenWindow != nullptr || GetRequesterWindow() != nullptr; });
  screen.RightUp(326 + 24, 360 + 16);
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  // Built after the heroes have joined, as the constructor already gathers each column's best
  // hero.
  TThievesGuildWindow window(99);
  window.RunModal(false);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_TRUE(ownShown);
  EXPECT_FALSE(otherShown);
}

TEST_F(ThievesGuildWindow, TheGuildLooksAsExpectedAtTheHighestAndLowestLevels) {
  ASSERT_TRUE(LoadCreatureTraits());
  g().eliminated[6] = 1;
  g().eliminated[7] = 1;
  addTown(0, 0, 10, 10);
  addTown(1, 0, 14, 10);
  addTown(2, 1, 18, 10);
  hero& red = heroOf(0, 40, 30);
  // The picture shows troops, so they are fixed here instead of left to the hero's starting army.
  red.army.Clear();
  red.army.type[0] = 5;
  red.army.count[0] = 7;
  heroOf(1, 41, 60);
  g().players[0].resources[6] = 4000;
  g().players[2].resources[6] = 9000;
  for (const auto& [level, name] : {std::pair{99, "thieves_guild.png"}, std::pair{0, "thieves_guild_level0.png"}}) {
    const std::string golden = name;
    std::string compared = "(not compared)";
    // Each round needs its own queue of input, because the window of the round before has used up
    // the last one. The pointer is parked at the same point for both pictures.
    screen.MoveTo(747 + 24, 556 + 20);
    screen.Then([&] { compared = screen.CompareWithGolden(golden); });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    TThievesGuildWindow window(level);
    window.RunModal(false);
    EXPECT_EQ(screen.Pending(), 0u) << golden;
    EXPECT_EQ(compared, "") << golden;
  }
}

}  // namespace
