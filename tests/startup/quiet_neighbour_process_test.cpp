// The computer comes for a person who only ends days, with the real program
// on an X server of the test's own: the kit with only "Quiet neighbour",
// begun through the menus, where the person holds one town and no hero and
// the computer's hero lives down the road. The person ends each day with
// the end-turn key and closes what shows (a day's message, the result of
// the fight for its town, the message that it is out of the game); within
// four weeks the computer takes the town, the person presses a key through
// the lost game's film and the lost game's scores show. The program then
// goes on and ends as a quit ends it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
  // of grey-brown paper over the middle of the map (both its margins
  // beside the text), closed by its OK (Return).
  auto battleResultUp = [&] {
    auto paperIn = [&](int x) {
      const std::vector<uint32_t> margin = game.pixels(x, 230, 1, 290);
      const long paper = std::count_if(margin.begin(), margin.end(), [](uint32_t p) {
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        return r >= 90 && r <= 125 && g >= 75 && g <= 105 && b >= 70 && b <= 100 && r >= g && g + 5 >= b;
      });
      return !margin.empty() && paper * 3 > static_cast<long>(margin.size()) * 2;
    };
    return paperIn(180) && paperIn(620);
  };
  // A requester (the one that tells the person it is out of the game) is a
  // small sheet of the messages' paper in the middle of the map: rows above
  // its text and below its OK button are paper across.
  auto paperRow = [&](int y, int percent) {
    const std::vector<uint32_t> row = game.pixels(290, y, 220, 1);
    const long paper = std::count_if(row.begin(), row.end(), [](uint32_t p) {
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      return r >= 190 && r <= 230 && g >= 160 && g <= 205 && b >= 105 && b <= 155;
    });
    return !row.empty() && paper * 100 >= static_cast<long>(row.size()) * percent;
  };
  auto requesterUp = [&] { return paperRow(255, 90) && paperRow(350, 60); };
  // The lost game's scores follow the defeat: the high-score list on its
  // blue-grey stone, which shows down both edges of the screen (where the
  // map has its black border and the side panels their own colours).
  auto stoneColumn = [&](int x) {
    const std::vector<uint32_t> column = game.pixels(x, 100, 1, 400);
    const long stone = std::count_if(column.begin(), column.end(), [](uint32_t p) {
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      return r >= 70 && r <= 170 && b >= r + 10 && g >= r;
    });
    return !column.empty() && stone * 4 > static_cast<long>(column.size()) * 3;
  };
  auto scoresUp = [&] { return stoneColumn(10) && stoneColumn(790); };
  // The defeat's film fills the screen with strong colour, down both of
  // its edges too (the map's border is black, its panels and the scores'
  // stone are dull).
  auto filmColumn = [&](int x) {
    const std::vector<uint32_t> column = game.pixels(x, 100, 1, 400);
    const long strong = std::count_if(column.begin(), column.end(), [](uint32_t p) {
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      const int most = std::max({r, g, b}), least = std::min({r, g, b});
      return most >= 60 && (most - least) * 2 >= most;
    });
    return !column.empty() && strong * 4 > static_cast<long>(column.size()) * 3;
  };
  auto filmUp = [&] { return filmColumn(10) && filmColumn(790); };

  int day = 1;
  int results = 0;
  bool film = false;
  bool defeat = false;
  for (; day <= kLastDay && !defeat && !game.ended(); ++day) {
    const std::vector<uint32_t> was = date();
    bool paperClosed = false;
    game.typeKey(XK_e);
    // The computer's turn: what it shows the person (the fight's result, the
    // message that the person is out of the game) is answered as it shows,
    // until the person's next day begins or the defeat has played. The
    // defeat's film, once seen, ends at a key, as a player would press one:
    // "e", which on the map would only end the day.
    auto quiet = std::chrono::steady_clock::now();
    EXPECT_TRUE(game.waitFor(
        [&] {
          if (scoresUp()) return defeat = true;
          if (!film && filmUp()) {
            film = true;
            game.typeKey(XK_e);
            quiet = std::chrono::steady_clock::now();
            return false;
          }
          auto paperUp = [&] { return battleResultUp() || game.messageUp() || requesterUp(); };
          const bool result = battleResultUp();
          if (result || game.messageUp() || requesterUp()) {
            results += result ? 1 : 0;
            paperClosed = true;
            game.typeKey(XK_Return);
            // What follows may be the film, which lasts a few seconds: the
            // look goes on as soon as the program has taken the key and the
            // paper is gone, not once the program is idle again (it is busy
            // while the film plays). A key given before the program took
            // the last one would stop the film as it starts.
            game.waitFor([&] { return filmUp() || scoresUp() || (game.pressesTaken() && !paperUp()); }, 20, 20);
            quiet = std::chrono::steady_clock::now();
            return false;
          }
          // Out of the game, the map stays a while after the message that
          // says so (the program plays the defeat's music before the film),
          // its date may have moved on, and a key would stop the film as it
          // starts: after a message the new day counts as begun only once
          // the map has stayed a while; a key goes only to a day that has
          // not ended.
          const auto since = std::chrono::steady_clock::now() - quiet;
          const bool dayMoved = game.onTheMap() && date() != was;
          if (dayMoved && (!paperClosed || since > std::chrono::seconds(8))) return true;
          if (!dayMoved && since > std::chrono::seconds(10)) {
            game.typeKey(XK_e);
            quiet = std::chrono::steady_clock::now();
          }
          return false;
        },
        90, 50))
        << "day " << day + 1 << " begins or the defeat shows";
    if (!defeat) closeMessages();
  }
  ASSERT_TRUE(defeat) << "the town still stands after day " << kLastDay;
  EXPECT_GE(results, 1) << "the fight for the town's result shows";
  EXPECT_TRUE(film) << "the defeat's film shows before the scores";

  // The lost game's scores and the menus follow; the program goes on.
  settle(3000);
  EXPECT_FALSE(game.ended()) << "a lost game does not end the program";
  game.close();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
