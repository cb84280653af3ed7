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
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/shell/preferences.h"
#include "tests/support/test_support.h"
#include "tests/support/x_window_watcher.h"
#include "zanthe/byte_io.h"

using namespace testing_support;

namespace {

constexpr int kRadarX = 630, kRadarY = 26, kRadarSide = 144;
// The insides of the hero list's five portraits.
constexpr int kPortraitX = 619, kFirstPortraitY = 214, kPortraitStep = 32;
// The hot-seat dialog's OK button, the dialog centred on the screen.
constexpr int kHotSeatOkX = (800 - 363) / 2 + 95 + 32, kHotSeatOkY = (600 - 407) / 2 + 338 + 16;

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

class playedScreen {
 public:
  playedScreen(XWindowWatcher& watcher, unsigned long window) : watcher_(watcher), window_(window) {}
  // The program's window: it may put a new one in place of its first.
  unsigned long window() {
    if (!watcher_.isViewable(window_)) {
      const unsigned long replaced =
          watcher_.waitForWindow("Valdremoor", 2000, [&](unsigned long w) { return watcher_.isViewable(w); });
      if (replaced != 0) window_ = replaced;
    }
    return window_;
  }
  std::vector<uint32_t> pixels(int x, int y, int width, int height) {
    return watcher_.pixels(window(), x, y, width, height);
  }
  std::vector<uint32_t> radar() { return pixels(kRadarX, kRadarY, kRadarSide, kRadarSide); }
  std::vector<uint32_t> portrait(int slot) {
    return pixels(kPortraitX, kFirstPortraitY + kPortraitStep * slot, 44, 28);
  }
  bool radarBlack() {
    const std::vector<uint32_t> seen = radar();
    return !seen.empty() && std::all_of(seen.begin(), seen.end(), [](uint32_t p) { return p == 0; });
  }
  // The adventure screen is up: black around the map, the resource bar at
  // the foot.
  bool onTheMap() { return watcher_.pixel(window(), 5, 5) == 0 && watcher_.pixel(window_, 5, 590) != 0; }
  bool handOverShown() { return onTheMap() && radarBlack(); }
  bool turnShown() { return onTheMap() && !radarBlack(); }
  static bool waitFor(const std::function<bool()>& condition, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
  }
  static void pause(int ms = 600) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  XWindowWatcher& watcher_;
  unsigned long window_;
};

// What one player's turn showed.
struct turnSeen {
  std::vector<uint32_t> radar;
  std::vector<uint32_t> firstPortrait;
  std::vector<uint32_t> message;  // the hand-over's message, with the player's name
};

TEST(HotSeatProcess, TwoNamedPlayersHandTheMachineOverEachWayAndSeeOnlyTheirOwn) {
  TempDir home;
  TempDir data;
  PrivateXServer server("1024x768x24");
  if (server.display().empty()) GTEST_SKIP() << "no X server";
  writePreferences(home.path());
  ProcessOptions options;
  options.setEnv["HOME"] = home.path();
  options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
  options.setEnv["SDL_AUDIODRIVER"] = "dummy";
  options.setEnv["DISPLAY"] = server.display();
  options.unsetEnv = {"SDL_VIDEODRIVER"};
  // Under AddressSanitizer: the X server's GL driver, unloaded at exit,
  // leaves blocks that cannot be told from a leak of ours.
  options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  options.timeoutSeconds = 120;
  XWindowWatcher watcher(server.display());
  ASSERT_TRUE(watcher.ok());
  watcher.onlyProcessesWithHome(home.path());
  ProcessResult result;
  std::atomic<bool> ended{false};
  std::jthread program([&] {
    result = runProcess({binary("valdremoor"), "--nocdrom", "--nosound"}, options);
    ended = true;
  });
  auto live = [&](unsigned long w) { return watcher.isViewable(w); };
  unsigned long window = watcher.waitForWindow("Valdremoor", 30000, live);
  ASSERT_NE(window, 0u);
  playedScreen screen(watcher, window);

  // "n" ends each video and opens the game types from the main menu, where
  // it does nothing more; "m" then opens the hot-seat dialog, whose first
  // field holds the name the preferences keep.
  // The game types are up once the menus' side of the screen stays as it
  // is for three looks after "n" (the videos change it at every frame).
  std::vector<uint32_t> menuSide;
  int stableLooks = 0;
  for (int i = 0; i < 150 && !ended && stableLooks < 3; ++i) {
    watcher.typeKey(XK_n);
    playedScreen::pause(400);
    const std::vector<uint32_t> seen = screen.pixels(520, 0, 280, 600);
    stableLooks = !seen.empty() && seen == menuSide && i >= 10 ? stableLooks + 1 : 0;
    menuSide = seen;
  }
  auto dialogArea = [&] { return screen.pixels(218, 96, 363, 407); };
  std::vector<uint32_t> menu;
  ASSERT_TRUE(playedScreen::waitFor([&] { return !(menu = dialogArea()).empty(); }, 10)) << "the game types show";
  watcher.typeKey(XK_m);
  auto dialogOpened = [&] {
    const std::vector<uint32_t> seen = dialogArea();
    return !seen.empty() && seen != menu;
  };
  ASSERT_TRUE(playedScreen::waitFor(dialogOpened, 30)) << "the hot-seat dialog opens";
  playedScreen::pause(800);
  watcher.typeKey(XK_Tab);
  for (unsigned long key : {XK_b, XK_o, XK_b}) watcher.typeKey(key);
  playedScreen::pause();
  const XWindowWatcher::Geometry place = watcher.geometry(screen.window());
  watcher.click(place.x + kHotSeatOkX, place.y + kHotSeatOkY);
  // The first map of the list for two or more players begins once the
  // list is up ("b" does nothing on the map).
  for (int i = 0; i < 60 && !ended && !screen.onTheMap(); ++i) {
    playedScreen::pause(1000);
    watcher.typeKey(XK_b);
  }

  std::vector<turnSeen> turns;
  bool handOversSeen = true;
  for (int handOver = 0; handOver < 3 && !ended; ++handOver) {
    // A hand-over's message is up: Alice's as the map opens, then bob's,
    // then Alice's again after the computers' turns.
    if (!playedScreen::waitFor([&] { return screen.handOverShown(); }, handOver == 0 ? 60 : 90)) {
      ADD_FAILURE() << "hand-over " << handOver << " with a black radar never came";
      handOversSeen = false;
      break;
    }
    playedScreen::pause();
    const std::vector<uint32_t> message = screen.pixels(300, 214, 200, 22);
    const std::vector<uint32_t> empty = screen.portrait(4);
    for (int slot = 0; slot < 4; ++slot) {
      EXPECT_EQ(screen.portrait(slot), empty) << "hand-over " << handOver << ": no hero in slot " << slot;
    }
    // OK, and the messages the turn starts with (a starting bonus, the
    // day's events), which come before the map is shown.
    watcher.typeKey(XK_Return);
    for (int i = 0; i < 8 && !playedScreen::waitFor([&] { return screen.turnShown(); }, 2); ++i) {
      watcher.typeKey(XK_Return);
    }
    ASSERT_TRUE(screen.turnShown()) << "turn " << handOver;
    playedScreen::pause(1500);
    turns.push_back({screen.radar(), screen.portrait(0), message});
    EXPECT_NE(turns.back().firstPortrait, empty) << "turn " << handOver << " shows the player's hero";
    if (handOver == 2) break;
    // A message shown over the drawn map (the first day's) closes with
    // Return too; on the map Return opens the current hero's screen, over
    // the radar, and closes it again. Then "e" ends the turn.
    for (int i = 0; i < 2; ++i) {
      watcher.typeKey(XK_Return);
      playedScreen::pause(800);
    }
    if (screen.radar() != turns.back().radar) {
      watcher.typeKey(XK_Return);
      playedScreen::pause(800);
    }
    watcher.typeKey(XK_e);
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

  closeAndAnswer(watcher, "Valdremoor", screen.window(), XK_Return, ended, 5000);
  program.join();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
