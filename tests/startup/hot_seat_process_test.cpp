// Hot seat played as two people at one machine would, on the kit, with the
// real program on an X server of the test's own: Alice (the name the
// preferences keep) and bob (typed into the hot-seat dialog) start the
// first map of the multiplayer list and hand the machine over to each other
// once each way. While a hand-over's message is up the radar is black and
// the hero list empty; the next player's first screen shows that player's
// radar and heroes, not the last player's; each hand-over's message names
// the player it is for.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/preferences.h"
#include "tests/startup/played_game.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

using namespace testing_support;

namespace {

constexpr int kRadarX = 630, kRadarY = 26, kRadarSide = 144;
// The insides of the hero list's five portraits.
constexpr int kPortraitX = 619, kFirstPortraitY = 214, kPortraitStep = 32;
// The hot-seat dialog's OK button, the dialog centred on the screen.
constexpr int kHotSeatOkX = (800 - 363) / 2 + 95 + 32, kHotSeatOkY = (600 - 407) / 2 + 338 + 16;
// The multiplayer menu's hot-seat button, in its frame at (173, 55).
constexpr int kHotSeatButtonX = 173 + 373 + 32, kHotSeatButtonY = 55 + 78 + 24;

// The preferences of a player named Alice who is not asked before a turn
// ends.
void writePreferences(const std::string& home) {
  preferences chosen;
  std::snprintf(chosen.playerName, sizeof chosen.playerName, "Alice");
  chosen.confirmEndTurn = 0;
  chosen.otherMoveSpeed = 3;
  chosen.ownMoveSpeed = 2;
  ByteWriter writer;
  chosen.write(writer);
  const std::string folder = home + "/.zanthe/valdremoor";
  std::filesystem::create_directories(folder);
  writeBytes(folder + "/qzprefs", writer.data());
}

// What the hot-seat turns show of the program's screen.
class playedScreen {
 public:
  explicit playedScreen(playedGame& game) : game_(game) {}
  std::vector<uint32_t> radar() { return game_.pixels(kRadarX, kRadarY, kRadarSide, kRadarSide); }
  std::vector<uint32_t> portrait(int slot) {
    return game_.pixels(kPortraitX, kFirstPortraitY + kPortraitStep * slot, 44, 28);
  }
  bool radarBlack() {
    const std::vector<uint32_t> seen = radar();
    return !seen.empty() && std::all_of(seen.begin(), seen.end(), [](uint32_t p) { return p == 0; });
  }
  // The adventure screen is up: black around the map, the resource bar at
  // the foot.
  bool onTheMap() { return game_.pixel(5, 5) == 0 && game_.pixel(5, 590) != 0; }
  bool handOverShown() { return onTheMap() && radarBlack(); }
  bool turnShown() { return onTheMap() && !radarBlack(); }

 private:
  playedGame& game_;
};

// What one player's turn showed.
struct turnSeen {
  std::vector<uint32_t> radar;
  std::vector<uint32_t> firstPortrait;
  std::vector<uint32_t> message;  // the hand-over's message, with the player's name
};

TEST(HotSeatProcess, TwoNamedPlayersHandTheMachineOverEachWayAndSeeOnlyTheirOwn) {
  playedGame game;
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  writePreferences(game.home());
  ASSERT_TRUE(game.start(120));
  playedScreen screen(game);

  // "n" ends each video and opens the game types from the main menu, where
  // it does nothing more; "m" then opens the multiplayer menu, whose hot
  // seat button opens the hot-seat dialog; its first field holds the name
  // the preferences keep.
  game.toTheGameTypes();
  auto dialogArea = [&] { return game.pixels(218, 96, 363, 407); };
  std::vector<uint32_t> menu;
  ASSERT_TRUE(waitFor([&] { return !(menu = dialogArea()).empty(); }, 10)) << "the game types show";
  game.typeKey(XK_m);
  auto multiplayerShown = [&] {
    const std::vector<uint32_t> seen = dialogArea();
    return !seen.empty() && seen != menu;
  };
  ASSERT_TRUE(waitFor(multiplayerShown, 30)) << "the multiplayer menu opens";
  settle(800);
  menu = dialogArea();
  game.click(kHotSeatButtonX, kHotSeatButtonY);
  auto dialogOpened = [&] {
    const std::vector<uint32_t> seen = dialogArea();
    return !seen.empty() && seen != menu;
  };
  ASSERT_TRUE(waitFor(dialogOpened, 30)) << "the hot-seat dialog opens";
  settle(800);
  // A key at a time: the field takes keys typed faster as one.
  game.type({XK_Tab, XK_b, XK_o, XK_b});
  game.click(kHotSeatOkX, kHotSeatOkY);
  // The first map of the list for two or more players begins once the
  // list is up ("b" does nothing on the map).
  for (int i = 0; i < 60 && !game.ended() && !screen.onTheMap(); ++i) {
    settle(1000);
    if (game.waitFor([&] { return screen.onTheMap(); }, 1, 50)) break;
    game.typeKey(XK_b);
  }

  std::vector<turnSeen> turns;
  bool handOversSeen = true;
  for (int handOver = 0; handOver < 3 && !game.ended(); ++handOver) {
    // A hand-over's message is up: Alice's as the map opens, then bob's,
    // then Alice's again after the computers' turns.
    if (!waitFor([&] { return screen.handOverShown(); }, handOver == 0 ? 60 : 90)) {
      ADD_FAILURE() << "hand-over " << handOver << " with a black radar never came";
      handOversSeen = false;
      break;
    }
    settle(600);
    const std::vector<uint32_t> message = game.pixels(300, 214, 200, 22);
    const std::vector<uint32_t> empty = screen.portrait(4);
    for (int slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(screen.portrait(slot), empty) << "hand-over " << handOver << ": no hero in slot " << slot;
    }
    // OK, and the messages the turn starts with (a starting bonus, the
    // day's events), which come before the map is shown.
    game.typeKey(XK_Return);
    for (int i = 0; i < 8 && !waitFor([&] { return screen.turnShown(); }, 2); ++i) {
      game.typeKey(XK_Return);
    }
    ASSERT_TRUE(screen.turnShown()) << "turn " << handOver;
    settle(1500);
    turns.push_back({screen.radar(), screen.portrait(0), message});
    EXPECT_NE(turns.back().firstPortrait, empty) << "turn " << handOver << " shows the player's hero";
    if (handOver == 2) break;
    // A message shown over the drawn map (the first day's) closes with
    // Return too; on the map Return opens the current hero's screen, over
    // the radar, and closes it again. Then "e" ends the turn.
    for (int i = 0; i < 2; ++i) {
      game.typeKey(XK_Return);
      settle(800);
    }
    if (screen.radar() != turns.back().radar) {
      game.typeKey(XK_Return);
      settle(800);
    }
    game.typeKey(XK_e);
  }
  ASSERT_TRUE(handOversSeen);
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_NE(turns[1].radar, turns[0].radar) << "bob's radar is not Alice's";
  EXPECT_NE(turns[1].firstPortrait, turns[0].firstPortrait) << "bob's hero is not Alice's";
  EXPECT_NE(turns[2].radar, turns[1].radar) << "Alice's radar is not bob's";
  EXPECT_NE(turns[2].firstPortrait, turns[1].firstPortrait) << "Alice's hero is not bob's";
  // Each hand-over names its player: Alice's twice alike, bob's otherwise.
  EXPECT_EQ(turns[2].message, turns[0].message);
  EXPECT_NE(turns[1].message, turns[0].message);

  game.close(5000);
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
