// The computer comes for a person who only ends days, with the real program
// on an X server of the test's own: the kit with only "Quiet neighbour",
// begun through the menus, where the person holds one town and no hero and
// the computer's hero lives down the road. The person ends each day with
// the end-turn key and closes what shows (the week's announcement, the
// result of the fight for its town); within four weeks the computer takes
// the town, the person is told it is out of the game and the defeat film
// plays. The program then goes on and ends as a quit ends it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/startup/played_game.h"

using namespace testing_support;

namespace {

// The headless game falls by day 21 whatever the seed; the program seeds
// its own generator, so a week more is allowed.
constexpr int kLastDay = 28;

TEST(QuietNeighbourProcess, ThePersonWhoOnlyEndsDaysLosesItsTownAndSeesTheDefeat) {
  playedGame game("quiet.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePlayerPreferences(game.home(), "Bram", true);
  ASSERT_TRUE(game.start(280));

  // The map begins; Return only over a message's paper, since on the map it
  // would open the selected town.
  game.toTheGameTypes();
  ASSERT_TRUE(game.beginTheOnlyScenario()) << "the quiet neighbour's map begins";
  auto closeMessages = [&] {
    for (int look = 0; look < 3 && !game.ended(); ++look) {
      settle(500);
      if (!game.messageUp()) continue;
      game.typeKey(XK_Return);
      look = 0;
    }
  };
  closeMessages();
  ASSERT_TRUE(game.onTheMap());

  auto date = [&] { return game.pixels(610, 576, 190, 20); };
  // The fight for the town is settled unseen; its result comes in a window
  // with the battle's banner across its top, closed by its OK (Return).
  auto battleResultUp = [&] {
    const std::vector<uint32_t> banner = game.pixels(290, 100, 220, 100);
    const long magenta = std::count_if(banner.begin(), banner.end(), [](uint32_t p) {
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      return r >= 80 && g <= 70 && b >= 60 && r > b;
    });
    return magenta * 3 > static_cast<long>(banner.size());
  };
  // The defeat film covers the screen's top left 640 x 480 with frames
  // that change 25 times a second: no map, no paper, and a row across its
  // lower part (below the score screens' film) differs between two looks.
  auto filmPlaying = [&] {
    if (game.onTheMap() || game.messageUp() || game.pixel(5, 5) == 0) return false;
    const std::vector<uint32_t> first = game.pixels(0, 400, 640, 1);
    settle(80);
    return !first.empty() && first != game.pixels(0, 400, 640, 1) && !game.onTheMap();
  };

  int day = 1;
  int toldInTheComputersTurn = 0;
  bool defeat = false;
  for (; day <= kLastDay && !defeat && !game.ended(); ++day) {
    const std::vector<uint32_t> was = date();
    game.typeKey(XK_e);
    // The computer's turn: what it shows the person is answered as it
    // shows, until the person's next day begins or the defeat plays.
    ASSERT_TRUE(game.waitFor(
        [&] {
          if (battleResultUp() || game.messageUp()) {
            ++toldInTheComputersTurn;
            game.typeKey(XK_Return);
            settle(300);
            return false;
          }
          if (filmPlaying()) return defeat = true;
          return game.onTheMap() && date() != was;
        },
        90, 50))
        << "day " << day + 1 << " begins or the defeat shows";
    if (!defeat) closeMessages();
  }
  ASSERT_TRUE(defeat) << "the town still stands after day " << kLastDay;
  EXPECT_GE(toldInTheComputersTurn, 1) << "the person is told it is out of the game";
  EXPECT_GE(day, 3) << "the computer's hero needs days on the road";

  // The lost game's scores and the menus follow; the program goes on.
  settle(3000);
  EXPECT_FALSE(game.ended()) << "a lost game does not end the program";
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
