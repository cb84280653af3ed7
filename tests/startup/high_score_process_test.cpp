// A won scenario played to the high-score list with the real program on an
// X server of the test's own, on the kit's "Short win" (the only map of
// the installation here): the hero steps into the undefended town, the
// victory text is confirmed, a key ends the score screen, a typed name
// goes into the list, which shows it until Enter brings back the main
// menu. The preferences folder's "hiscore.dat" holds the row, and the main
// menu's High scores shows the same list again.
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

#include "game/menus/high_scores.h"
#include "tests/support/test_support.h"
#include "tests/support/x_window_watcher.h"
#include "zanthe/byte_io.h"

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; the town's gate is up and to
// the right of it.
constexpr int kGateX = 10 * 32 + 16, kGateY = 8 + 7 * 32 + 16;
// The OK button of the message that the game starts with.
constexpr int kBonusOkX = 400, kBonusOkY = 383;
// The list's text, left of the animated row icons.
constexpr int kListWidth = 640, kListHeight = 600;

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool waitFor(const std::function<bool()>& condition, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    pause(100);
  }
  return condition();
}


TEST(HighScoreProcess, AWonScenarioEntersTheTypedNameIntoTheListAndItsFile) {
  TempDir home;
  TempDir data;
  makeKitInstallationWithOnlyMap(data.path(), "shortwin.qzm");
  PrivateXServer server("1024x768x24");
  if (server.display().empty()) GTEST_SKIP() << "no X server";
  ProcessOptions options;
  options.setEnv["HOME"] = home.path();
  options.setEnv["VALDREMOOR_DATA"] = data.path();
  options.setEnv["SDL_AUDIODRIVER"] = "dummy";
  options.setEnv["DISPLAY"] = server.display();
  options.unsetEnv = {"SDL_VIDEODRIVER"};
  // Under AddressSanitizer: the X server's GL driver, unloaded at exit,
  // leaves blocks that cannot be told from a leak of ours.
  options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  options.timeoutSeconds = 150;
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
  auto click = [&](int x, int y) {
    const XWindowWatcher::Geometry place = watcher.geometry(current());
    watcher.click(place.x + x, place.y + y);
  };
  auto type = [&](const std::vector<unsigned long>& keys) {
    for (unsigned long key : keys) {
      watcher.typeKey(key);
      pause(150);
    }
  };
  auto onTheMap = [&] {
    const unsigned long w = current();
    return watcher.pixel(w, 5, 5) == 0 && watcher.pixel(w, 5, 590) != 0 &&
           (watcher.pixel(w, 100, 60) != 0 || watcher.pixel(w, 120, 70) != 0);
  };

  // The videos end, the main menu opens the game types, those the list of
  // the one scenario, whose begin button starts it.
  for (int i = 0; i < 120 && !ended && !onTheMap(); ++i) {
    type({XK_n, XK_s, XK_b});
    pause(300);
  }
  ASSERT_TRUE(onTheMap()) << "the map of Short win came up";
  pause(1500);
  // The starting bonus's message closes with its OK button; then a click
  // on the gate shows the way there and a second walks it.
  click(kBonusOkX, kBonusOkY);
  pause(1000);
  click(kGateX, kGateY);
  pause(1000);
  click(kGateX, kGateY);
  // The town is taken: the victory text, confirmed with Return. Then the
  // score screen (black below its captions, where the map has its resource
  // bar), which a key ends.
  pause(3500);
  type({XK_Return});
  auto scoreScreen = [&] {
    const unsigned long w = current();
    const std::vector<uint32_t> captions = watcher.pixels(w, 0, 450, 800, 140);
    return watcher.pixel(w, 5, 595) == 0 &&
           std::any_of(captions.begin(), captions.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; });
  };
  EXPECT_TRUE(waitFor(scoreScreen, 20)) << "the score screen came";
  type({XK_x});
  pause(2000);
  // The name dialog offers the colour's name: it is cleared and another
  // typed.
  pause(2000);
  type({XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_t, XK_e, XK_s, XK_s,
        XK_Return});
  // The list with the new row.
  pause(2500);
  const std::vector<uint32_t> listShown = watcher.pixels(current(), 0, 0, kListWidth, kListHeight);
  type({XK_Return});
  pause(2000);
  const std::vector<uint32_t> menu = watcher.pixels(current(), 0, 0, kListWidth, kListHeight);
  EXPECT_NE(menu, listShown) << "Enter left the list for the main menu";

  // The row is in the preferences folder's list.
  const std::vector<uint8_t> file = readBytes(home.file(".zanthe/valdremoor/hiscore.dat"));
  ASSERT_EQ(file.size(), kHighScoreFileSize);
  bool found = false;
  for (int row = 0; row < kHighScoreRows && !found; ++row) {
    ByteReader reader(std::span<const uint8_t>(file).subspan(kHighScoreFileSize / 2 + kHighScoreRowSize * row,
                                                             kHighScoreRowSize));
    highScoreRow entry;
    ASSERT_TRUE(entry.read(reader));
    found = entry.playerName == "tess" && entry.scenarioName == "Short win" && entry.days == 1;
  }
  EXPECT_TRUE(found) << "tess's row in the single-scenario list";

  // The main menu's High scores shows the same list, the row highlighted.
  type({XK_h});
  EXPECT_TRUE(waitFor([&] { return watcher.pixels(current(), 0, 0, kListWidth, kListHeight) == listShown; }, 10))
      << "the menu's list is the one shown after the game";
  type({XK_Escape});
  pause(1500);
  // Escape and OK in the main menu end the program.
  for (int i = 0; i < 20 && !ended; ++i) {
    type({XK_Escape});
    pause(500);
    type({XK_Return});
    pause(500);
  }
  program.join();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
