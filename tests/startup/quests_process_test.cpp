// The errands played as a new player would play them, with the real
// program on an X server of the test's own: the kit with only its errands'
// map, begun through the menus; the second hero of the list frees the
// captive held two rows below it, who carries the artifact the first seer
// asks for; the freed hero, chosen in the list, takes the first seer's
// quest and finishes it at once, then takes the second seer's, whose
// artifact is nowhere; the quest log then lists one quest, the second.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The current hero stands in view column 9, row 8; a cell of the view by
// its offset from the hero.
constexpr int cellX(int dx) { return 8 + (9 + dx) * 32 + 16; }
constexpr int cellY(int dy) { return 8 + (8 + dy) * 32 + 16; }
// The hero list's portraits: the second is the hero the errands lie
// around; the freed captive joins the first player's three heroes last.
constexpr int kPortraitX = 617 + 24;
constexpr int portraitY(int slot) { return 212 + slot * 32 + 16; }
// The quest log's first two lines.
constexpr int kLogLineX = 205 + 45, kLogLineY = 32 + 122, kLogLineWidth = 285, kLogLineHeight = 20;

// The pixels of a box of the screen in the log's warm text colour: the
// log's paper is grey.
long textPixelsIn(const std::vector<uint32_t>& pixels) {
  return std::count_if(pixels.begin(), pixels.end(),
                       [](uint32_t p) { return static_cast<int>((p >> 16) & 255) - static_cast<int>(p & 255) > 40; });
}

TEST(QuestsProcess, AQuestFinishedAtOnceLeavesOnlyTheOtherInTheLog) {
  playedGame game("quests.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Bram", true);
  ASSERT_TRUE(game.start(240));
  auto onTheMap = [&] { return game.onTheMap(); };
  // A strip east of the middle of the screen, off every way the heroes
  // walk, which a requester covers.
  auto strip = [&] { return game.pixels(440, 250, 80, 12); };
  auto goldBar = [&] { return game.pixels(500, 578, 90, 18); };

  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the errands' map begins";
  settle(1500);
  game.typeKey(XK_Return);  // the first day's message
  settle(1500);
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // A click on the cell, then each of the requesters that follow in turn:
  // it covers the strip, stays, and takes Return. The number answered.
  auto visit = [&](int dx, int dy, int requesters) {
    const std::vector<uint32_t> quiet = strip();
    game.click(cellX(dx), cellY(dy));
    int answered = 0;
    std::vector<uint32_t> last = quiet;
    for (int n = 0; n < requesters && !game.ended(); ++n) {
      const bool up = game.waitFor([&] {
        const std::vector<uint32_t> seen = strip();
        if (seen == last || seen == quiet) return false;
        settle(700);
        return seen == strip();
      }, 20);
      if (!up) break;
      last = strip();
      game.typeKey(XK_Return);
      ++answered;
      game.waitFor([&] { return strip() != last; }, 10);
    }
    settle(1500);
    return answered;
  };
  // A walk to a free cell: the view follows the hero there.
  auto walk = [&](int dx, int dy) {
    game.click(cellX(dx), cellY(dy));
    settle(3000);
  };

  game.click(kPortraitX, portraitY(1));
  settle(2000);
  // The prison two rows below, entered from the east: the captive joins
  // (one message).
  walk(1, 2);
  EXPECT_EQ(visit(-1, 0, 1), 1) << "the captive is freed";
  ASSERT_TRUE(waitFor(onTheMap, 10));
  // The freed hero, chosen in the list, stands where the prison stood.
  game.click(kPortraitX, portraitY(3));
  settle(2000);

  // Below the first seer's door, three columns east and a row down; the
  // seer offers its quest, then takes the artifact the hero carries.
  const std::vector<uint32_t> goldBefore = goldBar();
  walk(3, 1);
  EXPECT_EQ(visit(0, -1, 2), 2) << "the offer and the artifact handed over";
  ASSERT_TRUE(waitFor(onTheMap, 10));
  EXPECT_NE(goldBar(), goldBefore) << "the first seer pays its gold";

  // The hero stands in the first seer's door. Below the second seer's, a
  // column west and four rows down: its quest taken, the artifact missing.
  walk(-1, 4);
  EXPECT_EQ(visit(0, -1, 2), 2) << "the offer and the word that the artifact is still missing";
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // The quest log: its first line names the open quest, the second is
  // empty.
  const std::vector<uint32_t> map = strip();
  game.typeKey(XK_q);
  ASSERT_TRUE(game.waitFor([&] { return strip() != map; }, 10)) << "the quest log opens";
  settle(1000);
  const long first = textPixelsIn(game.pixels(kLogLineX, kLogLineY, kLogLineWidth, kLogLineHeight));
  const long second =
      textPixelsIn(game.pixels(kLogLineX, kLogLineY + kLogLineHeight, kLogLineWidth, kLogLineHeight));
  EXPECT_GT(first, 20) << "the second seer's quest is listed";
  EXPECT_EQ(second, 0) << "and nothing else";
  game.typeKey(XK_Return);
  EXPECT_TRUE(game.waitFor([&] { return strip() == map; }, 10)) << "the log closes";

  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
