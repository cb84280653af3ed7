// Guarded treasure won as a new player would win it, with the real program
// on an X server of the test's own: the kit with only its vaults' map,
// begun through the menus with quick combat on; the hero walks to the
// creature bank east of it, answers OK, wins unseen and closes the
// treasure's summary; a second visit tells that the bank is empty and
// starts no battle.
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

// The hero stands in view column 9, row 8; the bank's entrance three
// columns east of it.
constexpr int kBankX = 8 + 12 * 32 + 16, kBankY = 8 + 8 * 32 + 16;

TEST(VaultsProcess, AHeroWinsABanksTreasureAndTheBankIsThenEmpty) {
  TempDir home;
  TempDir data;
  PrivateXServer server("1024x768x24");
  if (server.display().empty()) GTEST_SKIP() << "no X server";
  makeKitInstallationWithOnlyMap(data.path(), "vaults.qzm");
  writePlayerPreferences(home.path(), "Bram", true);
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
  auto onTheMap = [&] {
    const unsigned long w = current();
    return watcher.pixel(w, 5, 5) == 0 && watcher.pixel(w, 5, 590) != 0 &&
           (watcher.pixel(w, 100, 60) != 0 || watcher.pixel(w, 120, 70) != 0);
  };
  auto click = [&](int x, int y) {
    const XWindowWatcher::Geometry place = watcher.geometry(current());
    watcher.click(place.x + x, place.y + y);
  };
  // A strip of the map east of the hero's way, which a requester over the
  // middle of the screen covers.
  auto strip = [&] { return watcher.pixels(current(), 440, 250, 80, 12); };
  const std::string games = home.path() + "/.zanthe/valdremoor/games/";

  struct closer {
    std::function<void()> close;
    ~closer() { close(); }
  } closeAtEnd{[&] {
    if (!ended) closeAndAnswer(watcher, "Valdremoor", current(), XK_Return, ended, 20000);
  }};

  // Through the menus, as the veteran's test goes: "n" past the videos to
  // the game types, "s" the single scenarios, "b" begins the only one.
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
  ASSERT_TRUE(onTheMap()) << "the vaults' map begins";
  settle(1500);
  watcher.typeKey(XK_Return);  // the first day's message
  settle(1500);

  auto save = [&](const std::string& name) {
    watcher.typeKey(XK_o);
    settle(1500);
    watcher.typeKey(XK_s);
    settle(2000);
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
  ASSERT_TRUE(save("before"));
  ASSERT_TRUE(waitFor(onTheMap, 10));

  // A requester or window is up while a strip of the map east of the
  // hero's way stays still and differs from the map; it then takes Return.
  // Gold rises once the treasure's summary is closed.
  auto goldBar = [&] { return watcher.pixels(current(), 500, 578, 90, 18); };
  auto coveredFrom = [&](const std::vector<uint32_t>& map) {
    const std::vector<uint32_t> first = strip();
    settle(700);
    return first == strip() && first != map;
  };
  const std::vector<uint32_t> quiet = strip();
  const std::vector<uint32_t> goldBefore = goldBar();
  click(kBankX, kBankY);
  // Each window in turn: it covers the strip, stays, takes Return and goes.
  int answered = 0;
  std::vector<uint32_t> last = quiet;
  // A level-up window may follow the summary: its first offer ("1") is
  // chosen before Return, which the other windows ignore.
  for (int n = 0; n < 4 && !ended; ++n) {
    const bool up = waitFor([&] {
      const std::vector<uint32_t> seen = strip();
      if (seen == last || seen == quiet) return false;
      settle(700);
      return seen == strip();
    }, n < 3 ? 60 : 10);
    if (!up) break;
    last = strip();
    watcher.typeKey(XK_1);
    settle(300);
    watcher.typeKey(XK_Return);
    ++answered;
    waitFor([&] { return strip() != last; }, 10);
  }
  EXPECT_GE(answered, 3) << "the question, the battle's results and the summary";
  ASSERT_TRUE(waitFor(onTheMap, 10));
  settle(1500);
  ASSERT_NE(goldBar(), goldBefore) << "the treasure's gold is paid";
  ASSERT_TRUE(save("after"));

  // The view follows the hero onto the bank's entrance, and a step south,
  // after which the entrance is the cell north of it: the step back visits
  // the bank again. It says it is empty; no battle comes.
  const std::vector<uint32_t> goldAfter = goldBar();
  const std::vector<uint32_t> atBank = strip();
  click(8 + 9 * 32 + 16, 8 + 9 * 32 + 16);
  settle(3000);
  const std::vector<uint32_t> beside = strip();
  click(8 + 9 * 32 + 16, 8 + 7 * 32 + 16);
  const bool told = waitFor([&] { return coveredFrom(beside); }, 15);
  EXPECT_TRUE(told) << "the emptied bank says so";
  if (told) watcher.typeKey(XK_Return);
  settle(2000);
  EXPECT_TRUE(waitFor([&] { return strip() == atBank; }, 10)) << "one message, no question: the map as it was";
  EXPECT_EQ(goldBar(), goldAfter);
  ASSERT_TRUE(save("again"));

  closeAndAnswer(watcher, "Valdremoor", current(), XK_Return, ended, 20000);
  program.join();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;

  const std::vector<hero> before = savedHeroes(games + "before.gm1");
  const std::vector<hero> won = savedHeroes(games + "after.gm1");
  const std::vector<hero> again = savedHeroes(games + "again.gm1");
  ASSERT_EQ(before.size(), size_t{hero::kIds});
  ASSERT_EQ(won.size(), size_t{hero::kIds});
  ASSERT_EQ(again.size(), size_t{hero::kIds});
  int leader = -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (before[id].owner == 0) leader = id;
  }
  ASSERT_GE(leader, 0);
  EXPECT_EQ(won[leader].owner, 0) << "the hero won";
  EXPECT_GT(won[leader].experience, before[leader].experience) << "the guards were beaten";
  EXPECT_EQ(again[leader].experience, won[leader].experience) << "no second battle";
}

}  // namespace
