// A won battle raises a hero a level, played as a new player would with
// the real program on an X server of the test's own: the kit with only its
// veteran's map, begun through the menus; the hero, a little short of
// level 2, attacks the monster beside it and wins by automatic combat. A
// game saved from the options window before the battle and one saved
// after it hold the hero at level 1 and then at level 2 with one primary
// skill a point higher.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/heroes/hero_record.h"
#include "game/shell/preferences.h"
#include "tests/startup/played_game.h"
#include "tests/support/test_support.h"
#include "tests/support/x_window_watcher.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// The hero stands in view column 9, row 8; the monster east of it.
constexpr int kMonsterX = 10 * 32 + 16, kMonsterY = 8 + 8 * 32 + 16;

TEST(VeteranProcess, AHeroWhoWinsByAutomaticCombatIsSavedAtLevelTwo) {
  TempDir home;
  TempDir data;
  PrivateXServer server("1024x768x24");
  if (server.display().empty()) GTEST_SKIP() << "no X server";
  makeKitInstallationWithOnlyMap(data.path(), "veteran.qzm");
  writePlayerPreferences(home.path(), "Vera", false);
  ProcessOptions options;
  options.setEnv["HOME"] = home.path();
  options.setEnv["VALDREMOOR_DATA"] = data.path();
  options.setEnv["SDL_AUDIODRIVER"] = "dummy";
  options.setEnv["DISPLAY"] = server.display();
  options.unsetEnv = {"SDL_VIDEODRIVER"};
  // Under AddressSanitizer: the X server's GL driver, unloaded at exit,
  // leaves blocks that cannot be told from a leak of ours.
  options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  options.timeoutSeconds = 240;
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
  auto current = [&] {
    if (!watcher.isViewable(window)) {
      const unsigned long replaced = watcher.waitForWindow("Valdremoor", 2000, live);
      if (replaced != 0) window = replaced;
    }
    return window;
  };
  // The adventure screen: black around the map, the resource bar at the
  // foot, the map drawn in the view.
  auto onTheMap = [&] {
    const unsigned long w = current();
    return watcher.pixel(w, 5, 5) == 0 && watcher.pixel(w, 5, 590) != 0 &&
           (watcher.pixel(w, 100, 60) != 0 || watcher.pixel(w, 120, 70) != 0);
  };
  auto click = [&](int x, int y) {
    const XWindowWatcher::Geometry place = watcher.geometry(current());
    watcher.click(place.x + x, place.y + y);
  };
  const std::string games = home.path() + "/.zanthe/valdremoor/games/";

  // Whatever fails below, the program is closed rather than left to its
  // time limit.
  struct closer {
    std::function<void()> close;
    ~closer() { close(); }
  } closeAtEnd{[&] {
    if (!ended) closeAndAnswer(watcher, "Valdremoor", current(), XK_Return, ended, 20000);
  }};

  // "n" ends each video and opens the game types from the main menu, where
  // it does nothing more; they are up once the menus' side of the screen
  // stays as it is for three looks. "s" opens the single scenarios, whose
  // begin button ("b", nothing on the map) starts the only one, the
  // veteran's. On the map "n" and "s" would ask for a new game and save,
  // so neither is typed once the game may have begun.
  std::vector<uint32_t> menuSide;
  int stableLooks = 0;
  for (int i = 0; i < 150 && !ended && stableLooks < 3; ++i) {
    watcher.typeKey(XK_n);
    settle(400);
    const std::vector<uint32_t> seen = watcher.pixels(current(), 520, 0, 280, 600);
    stableLooks = !seen.empty() && seen == menuSide && i >= 10 ? stableLooks + 1 : 0;
    menuSide = seen;
  }
  watcher.typeKey(XK_s);
  settle(2000);
  for (int i = 0; i < 60 && !ended && !onTheMap(); ++i) {
    watcher.typeKey(XK_b);
    settle(1000);
  }
  ASSERT_TRUE(onTheMap()) << "the veteran's map begins";
  // The first day's message.
  settle(1500);
  watcher.typeKey(XK_Return);
  settle(1500);

  // The options window's save, a name typed over the one offered, and the
  // message that the game was saved.
  auto save = [&](const std::string& name) {
    watcher.typeKey(XK_o);
    settle(1500);
    watcher.typeKey(XK_s);
    settle(2000);
    // A key at a time: the field takes keys typed faster as one.
    for (int i = 0; i < 12; ++i) {
      watcher.typeKey(XK_BackSpace);
      settle(150);
    }
    for (char c : name) {
      watcher.typeKey(static_cast<unsigned long>(XK_a + (c - 'a')));
      settle(150);
    }
    settle();
    watcher.typeKey(XK_Return);
    const bool written = waitFor([&] { return fs::exists(games + name + ".gm1"); }, 20);
    settle(1500);
    watcher.typeKey(XK_Return);
    settle(1500);
    return written;
  };
  ASSERT_TRUE(save("before")) << "the game before the battle is saved";
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // The hero attacks the monster; the battle takes the screen; automatic
  // combat fights it out and its results window closes with Return.
  click(kMonsterX, kMonsterY);
  ASSERT_TRUE(waitFor([&] { return !onTheMap(); }, 30)) << "the battle begins";
  // Automatic combat is on once the status line tells of a stack's action
  // (the pointer is put over the sky, where it names nothing); a key typed
  // while it fights would hand the battle back, so Return waits for a
  // still status line: the results window over it, or a stack awaiting
  // orders, where "a" is typed again.
  const XWindowWatcher::Geometry place = watcher.geometry(current());
  watcher.movePointer(place.x + 700, place.y + 20);
  auto statusLine = [&] { return watcher.pixels(current(), 220, 560, 390, 32); };
  bool automatic = false;
  for (int i = 0; i < 10 && !ended && !automatic; ++i) {
    settle(1500);
    const std::vector<uint32_t> before = statusLine();
    watcher.typeKey(XK_a);
    automatic = waitFor([&] { return statusLine() != before; }, 5);
  }
  ASSERT_TRUE(automatic) << "automatic combat fights the battle";
  bool back = false;
  for (int i = 0; i < 40 && !ended && !back; ++i) {
    const std::vector<uint32_t> seen = statusLine();
    settle(3000);
    if (back = onTheMap(); back || statusLine() != seen) continue;
    watcher.typeKey(XK_Return);
    settle(2000);
    if (back = onTheMap(); back || statusLine() != seen) continue;
    watcher.typeKey(XK_a);
  }
  ASSERT_TRUE(back) << "the map shows again after the battle";
  // The new level's window over the map: the first offered skill, OK.
  settle(1500);
  watcher.typeKey(XK_1);
  settle(800);
  watcher.typeKey(XK_Return);
  settle(1500);
  ASSERT_TRUE(save("after")) << "the game after the battle is saved";

  closeAndAnswer(watcher, "Valdremoor", current(), XK_Return, ended, 20000);
  program.join();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> after = savedHeroes(games + "after.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(after.size(), size_t{hero::kIds});
  int veteran = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner == 0) veteran = id;
  }
  ASSERT_GE(veteran, 0);
  const hero& was = before[veteran];
  const hero& is = after[veteran];
  EXPECT_LT(was.experience, 1000);
  EXPECT_EQ(was.level, 1);
  EXPECT_EQ(is.owner, 0) << "the veteran won";
  EXPECT_GE(is.experience, 1000);
  EXPECT_EQ(is.level, 2);
  int raised = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(is.primarySkills[i], was.primarySkills[i]) << i;
    raised += is.primarySkills[i] - was.primarySkills[i];
  }
  EXPECT_EQ(raised, 1) << "one primary skill rose";
}

}  // namespace
