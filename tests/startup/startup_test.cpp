// valdremoor's start-up and its ways out, run as a real process.
#include "tests/startup/kit_archive.h"
#include "tests/support/test_support.h"
#include "tests/support/x_window_watcher.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using namespace testing_support;

namespace {

struct Game {
  TempDir home;
  TempDir data;
  ProcessOptions options;
  Game() {
    options.setEnv["HOME"] = home.path();
    options.setEnv["VALDREMOOR_DATA"] = data.path();
    options.setEnv["SDL_VIDEODRIVER"] = "dummy";
    options.setEnv["SDL_AUDIODRIVER"] = "dummy";
    options.timeoutSeconds = 30;
  }
  ProcessResult run(std::vector<std::string> args = {}) {
    args.insert(args.begin(), binary("valdremoor"));
    return runProcess(args, options);
  }
};

std::vector<std::string> everythingBelow(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Startup, EmptyDataFolderEndsWithTheResourceMessage) {
  Game game;
  // Standard input is at its end: the disc prompt can never be answered.
  ProcessResult r = game.run({"--nocdrom"});
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Message: Unable to initialize resources - possible disk problem.\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("Please mount the Valdremoor CDROM.\nUnable to find file : data/qzbitmap.lod\n"),
            std::string::npos)
      << r.out;

  // Only the preferences folder was written: its folders and the default
  // preferences record.
  EXPECT_TRUE(everythingBelow(game.data.path()).empty());
  EXPECT_EQ(everythingBelow(game.home.path()),
            (std::vector<std::string>{".zanthe", ".zanthe/valdremoor", ".zanthe/valdremoor/data",
                                      ".zanthe/valdremoor/games", ".zanthe/valdremoor/maps",
                                      ".zanthe/valdremoor/qzprefs"}));
  EXPECT_EQ(readBytes(game.home.file(".zanthe/valdremoor/qzprefs")).size(), 216u);
  for (const char* folder : {"games", "maps", "data"}) {
    EXPECT_EQ(fileMode(game.home.file(std::string(".zanthe/valdremoor/") + folder)), 0700) << folder;
  }
}

TEST(Startup, DiscPromptAsksAgainUntilCancelled) {
  Game game;
  game.options.input = "\n\nq\n";
  ProcessResult r = game.run({"-c"});
  EXPECT_EQ(r.exitCode, 1);
  size_t asks = 0;
  for (size_t at = r.out.find("or 'q' to cancel: "); at != std::string::npos;
       at = r.out.find("or 'q' to cancel: ", at + 1)) {
    ++asks;
  }
  EXPECT_EQ(asks, 3u) << r.out;
}

TEST(Startup, UsageErrorsAndHelp) {
  Game game;
  ProcessResult unknown = game.run({"--no-such-option"});
  EXPECT_EQ(unknown.exitCode, 2);
  // Words left over are refused as unknown options are.
  for (const char* stray : {"", "-", "foo.qzm"}) {
    ProcessResult r = game.run({"--nocdrom", stray});
    EXPECT_EQ(r.exitCode, 2) << "'" << stray << "'";
    EXPECT_EQ(r.out.rfind("Zanthe Porting Works\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" [options]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(std::string(": unexpected argument '") + stray + "'\n"), std::string::npos) << r.err;
  }
  ProcessResult help = game.run({"-h"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("You can use the VALDREMOOR_DATA environment variable to force the\n"
                          "Valdremoor installation directory.\n"),
            std::string::npos);
  ProcessResult version = game.run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("Valdremoor Linux 1.2\n", 0), 0u);
}

// A home where the program cannot keep saved games and preferences stops
// start-up before anything else, naming the folder and the system's
// reason. Cases made of files in the way and missing folders hold for
// root too; a folder without write permission only for others.
TEST(Startup, AnUnusableHomeStopsStartUpNamingTheFolderAndWhy) {
  struct Case {
    const char* what;
    const char* home;        // below the test's folder
    const char* plainFile;   // made as a plain file first, below it
    const char* readOnly;    // made and given mode 0500, below it
    const char* folder;      // the folder named, below it
    const char* reason;
  } cases[] = {
      {"home is a file", "home", "home", nullptr, "home/.zanthe/valdremoor", "Not a directory"},
      {"home is missing", "gone/home", nullptr, nullptr, "gone/home/.zanthe/valdremoor", "No such file or directory"},
      {"the preferences folder is a file", "home", "home/.zanthe/valdremoor", nullptr, "home/.zanthe/valdremoor",
       "Not a directory"},
      {"the saved-games folder is a file", "home", "home/.zanthe/valdremoor/games", nullptr,
       "home/.zanthe/valdremoor/games", "Not a directory"},
      {"the preferences folder is read-only", "home", nullptr, "home/.zanthe/valdremoor", "home/.zanthe/valdremoor",
       "Permission denied"},
  };
  for (const Case& c : cases) {
    if (c.readOnly && geteuid() == 0) continue;  // root writes anyway
    Game game;
    const std::string top = game.home.path();
    if (c.plainFile) {
      std::filesystem::create_directories(std::filesystem::path(top + "/" + c.plainFile).parent_path());
      writeText(top + "/" + c.plainFile, "");
    }
    if (c.readOnly) {
      std::filesystem::create_directories(top + "/" + c.readOnly);
      chmod((top + "/" + c.readOnly).c_str(), 0500);
    }
    game.options.setEnv["HOME"] = top + "/" + c.home;
    game.options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
    // Without a display: had it gone on, it would have stopped there.
    game.options.setEnv.erase("SDL_VIDEODRIVER");
    game.options.unsetEnv = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    ProcessResult r = game.run({"--nocdrom", "--nosound"});
    if (c.readOnly) chmod((top + "/" + c.readOnly).c_str(), 0700);
    EXPECT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("Valdremoor cannot keep its saved games and preferences in " + top + "/" + c.folder + ": " +
                         c.reason + "\n"),
              std::string::npos)
        << c.what << "\n" << r.err;
    EXPECT_EQ(r.err.find("Couldn't"), std::string::npos) << c.what << ": it stopped before the display\n" << r.err;
  }
}

// Start-up clears what saves cut short left in the saved-games and
// preferences folders (their temporary files), and nothing else.
TEST(Startup, StartUpRemovesWhatInterruptedSavesLeft) {
  Game game;
  const std::string prefs = game.home.file(".zanthe/valdremoor");
  std::filesystem::create_directories(prefs + "/games");
  const char* kept[] = {"games/mine", "games/.mine", "games/.mine.tmp", "notes.tmpAb12Z9"};
  const char* leftovers[] = {"games/.mine.tmpAb12Z9", "games/.autosave.tmp000000", ".qzprefs.tmpxYz789"};
  for (const char* name : kept) writeText(prefs + "/" + name, "kept");
  for (const char* name : leftovers) writeText(prefs + "/" + name, "cut short");
  ProcessResult r = game.run({"--nocdrom"});
  EXPECT_EQ(r.exitCode, 1) << "the data folder is empty";
  for (const char* name : kept) EXPECT_EQ(readText(prefs + "/" + name), "kept") << name;
  for (const char* name : leftovers) EXPECT_FALSE(fileExists(prefs + "/" + name)) << name;
}

TEST(Startup, WithoutADisplayItSaysSoAndStopsBeforeAnythingStarts) {
  struct Case {
    const char* display;  // null: not set
    const char* message;
  } cases[] = {
      {nullptr, "Couldn't open the display: no X display (DISPLAY is not set)\n"},
      {":4711", "Couldn't open the display: cannot open the X display \":4711\"\n"},
  };
  for (const Case& c : cases) {
    Game game;
    game.options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
    game.options.setEnv.erase("SDL_VIDEODRIVER");
    game.options.unsetEnv = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    if (c.display) game.options.setEnv["DISPLAY"] = c.display;
    ProcessResult r = game.run({"--nocdrom", "--nosound"});
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fileExists(game.home.file(".zanthe/valdremoor/qzprefs"))) << "the game never started";
  }
}

}  // namespace

namespace {

// The cases of every table are tested in process (text_tables_test.cpp);
// as a program, a missing table ends start-up with the failure message.
TEST(StartupTables, AMissingTableStopsStartUpWithItsMessage) {
  Game game;
  std::string folder = game.data.path() + "/install";
  std::filesystem::create_directories(folder + "/data");
  std::filesystem::copy(datakitDir() + "/valdremoor/data/qzsprite.lod", folder + "/data/qzsprite.lod");
  ASSERT_NO_FATAL_FAILURE(writeKitArchiveChangingTable(folder + "/data/qzbitmap.lod", "Credits.txt", ""));
  game.options.setEnv["VALDREMOOR_DATA"] = folder;
  ProcessResult r = game.run({"--nocdrom"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("Message: Initialization failed!\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("could not find the 'text' resource 'Credits.txt'"), std::string::npos) << r.err;
}

// What a test does on the map once it is seen, before the window closes.
using OnTheMap = std::function<void(XWindowWatcher&, unsigned long window)>;

// Plays the program on the kit on an X server of the test's own, as a new
// player would: a key past the opening videos, then through the menus (new
// game, single scenario, begin the first scenario of the list) into the
// game, where the adventure screen shows (black above, the resource bar
// along the foot), then, with onTheMap, plays on the map, and closes the
// window and confirms the quit question with Return. Whether the adventure
// screen was seen goes into sawMap. The keys are the menus' hot keys typed
// in turn.
ProcessResult playIntoTheMapAndQuit(Game& game, std::vector<std::string> args, bool* sawMap,
                                    std::vector<unsigned long> keys = {XK_n, XK_s, XK_b},
                                    const OnTheMap& onTheMap = {}) {
  *sawMap = false;
  PrivateXServer server("1024x768x24");
  if (server.display().empty()) return {};
  game.options.setEnv["DISPLAY"] = server.display();
  game.options.setEnv.erase("SDL_VIDEODRIVER");
  game.options.unsetEnv = {"SDL_VIDEODRIVER"};
  // Under AddressSanitizer: the X server's GL driver, unloaded at exit,
  // leaves blocks that cannot be told from a leak of ours.
  game.options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  game.options.timeoutSeconds = onTheMap ? 120 : 60;
  XWindowWatcher watcher(server.display());
  if (!watcher.ok()) return {};
  watcher.onlyProcessesWithHome(game.home.path());
  ProcessResult result;
  std::atomic<bool> ended{false};
  std::jthread program([&] {
    result = game.run(args);
    ended = true;
  });
  auto live = [&](unsigned long w) { return watcher.isViewable(w); };
  unsigned long window = watcher.waitForWindow("Valdremoor", 30000, live);
  if (window == 0) return result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    // The program may put a new window in place of its first.
    if (!watcher.isViewable(window)) window = watcher.waitForWindow("Valdremoor", 100, live);
    // Black around the window, the resource bar along its bottom and the
    // map drawn in the view.
    const bool mapDrawn = window != 0 && (watcher.pixel(window, 100, 60) != 0 || watcher.pixel(window, 120, 70) != 0);
    if (window != 0 && watcher.pixel(window, 5, 5) == 0 && watcher.pixel(window, 5, 590) != 0 && mapDrawn) {
      *sawMap = true;
      break;
    }
    // Whichever screen is up takes its key: a video ends, the main menu
    // opens the game types, those the scenario list, whose begin button
    // starts the game.
    for (unsigned long key : keys) watcher.typeKey(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  if (*sawMap && onTheMap && !ended) onTheMap(watcher, window);
  // Return answers whatever requester is up: the day's message, then the
  // quit question.
  closeAndAnswer(watcher, "Valdremoor", window, XK_Return, ended, 20000);
  program.join();
  return result;
}

TEST(StartupTables, TheKitStartsIntoTheAdventureMapAndEndsInOrderWithoutSound) {
  Game game;
  game.options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
  bool sawMap = false;
  ProcessResult quiet = playIntoTheMapAndQuit(game, {"--nocdrom", "--nosound"}, &sawMap);
  EXPECT_TRUE(sawMap) << "the adventure screen and its map came after the videos";
  EXPECT_FALSE(quiet.timedOut);
  EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("Message:"), std::string::npos) << quiet.err;
}

// On the map, SIGTERM and SIGINT end the program at once, without the
// quit question, and leave the home folder as quitting through the
// question does.
TEST(StartupTables, TerminationSignalsOnTheMapEndTheGameAsAQuitDoes) {
  struct Case {
    const char* what;
    int signal;  // 0: the window's close box and the quit question
  } cases[] = {{"a quit", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
  std::vector<std::string> quitFiles;
  std::vector<uint8_t> quitPrefs;
  for (const Case& c : cases) {
    Game game;
    game.options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
    bool sawMap = false;
    bool endedAtOnce = false;
    OnTheMap signal = [&](XWindowWatcher& watcher, unsigned long window) {
      const long pid = watcher.processOf(window);
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(static_cast<pid_t>(pid), c.signal), 0);
      // No key is pressed meanwhile: a question would keep the window up.
      for (int tries = 0; tries < 200 && !endedAtOnce; ++tries) {
        endedAtOnce = !watcher.isViewable(window);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    };
    ProcessResult r =
        playIntoTheMapAndQuit(game, {"--nocdrom", "--nosound"}, &sawMap, {XK_n, XK_s, XK_b}, c.signal ? signal : OnTheMap{});
    ASSERT_TRUE(sawMap) << c.what;
    EXPECT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.signal, 0) << c.what;
    EXPECT_EQ(r.exitCode, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.err.find("Message:"), std::string::npos) << c.what << "\n" << r.err;
    const std::vector<std::string> files = everythingBelow(game.home.path());
    std::vector<uint8_t> prefs = readBytes(game.home.file(".zanthe/valdremoor/qzprefs"));
    // A new home draws a network tag of its own, and names the network's
    // files after it.
    ASSERT_EQ(prefs.size(), 216u) << c.what;
    std::fill(prefs.begin() + 148, prefs.begin() + 152, 0);
    std::fill(prefs.begin() + 156, prefs.begin() + 195, 0);
    if (c.signal == 0) {
      quitFiles = files;
      quitPrefs = prefs;
      continue;
    }
    EXPECT_TRUE(endedAtOnce) << c.what;
    EXPECT_EQ(files, quitFiles) << c.what;
    EXPECT_EQ(prefs, quitPrefs) << c.what;
  }
}

TEST(StartupTables, TheTutorialStartsFromTheGameTypeMenu) {
  Game game;
  game.options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
  bool sawMap = false;
  ProcessResult played = playIntoTheMapAndQuit(game, {"--nocdrom", "--nosound"}, &sawMap, {XK_n, XK_t});
  EXPECT_TRUE(sawMap) << "the tutorial's adventure screen came after the game-type menu";
  EXPECT_FALSE(played.timedOut);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(played.err.find("Message:"), std::string::npos) << played.err;
}

// The map of the first scenario as a player meets it: the current hero
// stands in view column 9, row 8, which the view draws from x 288, y 264
// (window pixels). The pointer and clicks aim at the cell drawn under
// them out to its edges, and the level button, shaded on a map of one
// level, ignores its hot key. The program answers in its own time: the
// test waits for what it expects, and gives what it must not see a while
// to come.
class playedMap {
 public:
  playedMap(XWindowWatcher& watcher, unsigned long window) : watcher_(watcher), window_(window) {
    const XWindowWatcher::Geometry place = watcher.geometry(window);
    x_ = place.x;
    y_ = place.y;
  }
  void moveTo(int x, int y) { watcher_.movePointer(x_ + x, y_ + y); }
  void click(int x, int y) { watcher_.click(x_ + x, y_ + y); }
  void key(unsigned long keysym) { watcher_.typeKey(keysym); }
  std::vector<uint32_t> area(int x, int y, int width, int height) {
    return watcher_.pixels(window_, x, y, width, height);
  }
  std::vector<uint32_t> rollOverLine() { return area(8, 556, 592, 18); }
  std::vector<uint32_t> cell(int column, int row) { return area(32 * column, 8 + 32 * row, 32, 32); }
  // True once the condition holds; false after three seconds.
  static bool waitFor(const std::function<bool()>& condition) {
    for (int tries = 0; tries < 60; ++tries) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
  }
  static void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }
  // The pointer over the radar, beside the map, until the roll-over line
  // explains the radar again.
  void putAside() {
    moveTo(kAsideX, kAsideY);
    if (aside_.empty()) {
      pause();
      aside_ = rollOverLine();
    }
    EXPECT_TRUE(waitFor([&] { return rollOverLine() == aside_; }));
  }
  // The roll-over line once the pointer, coming from beside the map, is at
  // the point.
  std::vector<uint32_t> rollOverAt(int x, int y) {
    putAside();
    moveTo(x, y);
    EXPECT_TRUE(waitFor([&] { return rollOverLine() != aside_; })) << x << ", " << y;
    return rollOverLine();
  }

 private:
  static constexpr int kAsideX = 700, kAsideY = 100;
  XWindowWatcher& watcher_;
  unsigned long window_;
  int x_ = 0;
  int y_ = 0;
  std::vector<uint32_t> aside_;
};

TEST(StartupTables, OnTheMapCellEdgesAimAtTheirCellAndAShadedButtonIgnoresItsKey) {
  Game game;
  game.options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
  bool sawMap = false;
  bool played = false;
  ProcessResult result = playIntoTheMapAndQuit(
      game, {"--nocdrom", "--nosound"}, &sawMap, {XK_n, XK_s, XK_b}, [&](XWindowWatcher& watcher, unsigned long window) {
        playedMap map(watcher, window);
        const int left = 9 * 32, top = 8 + 8 * 32;  // the hero's cell
        // While the day's message is up the map does not follow the
        // pointer; Return closes the message.
        map.moveTo(700, 100);
        playedMap::pause();
        const std::vector<uint32_t> first = map.rollOverLine();
        map.moveTo(left + 16, top + 16);
        if (!playedMap::waitFor([&] { return map.rollOverLine() != first; })) {
          map.key(XK_Return);
          playedMap::pause();
        }

        // The roll-over line names the hero wherever the pointer is on its
        // cell, and another cell a pixel beyond its top and bottom edges.
        const std::vector<uint32_t> hero = map.rollOverAt(left + 16, top + 16);
        struct pointCase {
          const char* where;
          int x, y;
          bool onHero;
        };
        const pointCase points[] = {
            {"top edge", left + 16, top, true},          {"above it", left + 16, top - 1, false},
            {"bottom edge", left + 16, top + 31, true},  {"below it", left + 16, top + 32, false},
            {"left edge", left, top + 16, true},         {"right edge", left + 31, top + 16, true},
        };
        for (const pointCase& p : points) EXPECT_EQ(map.rollOverAt(p.x, p.y) == hero, p.onHero) << p.where;

        // The level button is shaded on this map of one level: its key
        // leaves it as it is.
        map.putAside();
        const std::vector<uint32_t> levelButton = map.area(711, 196, 32, 32);
        map.key(XK_u);
        playedMap::pause();
        EXPECT_EQ(map.area(711, 196, 32, 32), levelButton) << "the shaded button stays as it was";

        // A click on the hero's own cell at its bottom edge opens the hero's
        // screen over the map, which Escape closes, and draws no route; one
        // at the bottom edge of the cell below draws the route's end there
        // and nowhere else.
        const std::vector<uint32_t> below = map.cell(9, 9), further = map.cell(9, 10);
        map.click(left + 16, top + 31);
        map.putAside();
        EXPECT_TRUE(playedMap::waitFor([&] { return map.cell(9, 9) != below; })) << "the hero screen opens";
        playedMap::pause();
        map.key(XK_Escape);
        EXPECT_TRUE(playedMap::waitFor([&] { return map.cell(9, 9) == below; })) << "and closes";
        playedMap::pause();
        EXPECT_EQ(map.cell(9, 9), below) << "no route from a click on the hero's cell";
        map.click(left + 16, top + 32 + 31);
        map.putAside();
        EXPECT_TRUE(playedMap::waitFor([&] { return map.cell(9, 9) != below; })) << "the route ends in the cell clicked";
        playedMap::pause();
        EXPECT_EQ(map.cell(9, 10), further) << "and goes no further";
        played = true;
      });
  EXPECT_TRUE(sawMap);
  EXPECT_TRUE(played);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

// A key past the videos, then Escape and OK in the main menu end the
// program in order.
TEST(StartupTables, TheMainMenuQuitsWithEscapeAndOk) {
  Game game;
  game.options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
  PrivateXServer server("1024x768x24");
  if (server.display().empty()) GTEST_SKIP() << "no X server";
  game.options.setEnv["DISPLAY"] = server.display();
  game.options.setEnv.erase("SDL_VIDEODRIVER");
  game.options.unsetEnv = {"SDL_VIDEODRIVER"};
  // Under AddressSanitizer: the X server's GL driver, unloaded at exit,
  // leaves blocks that cannot be told from a leak of ours.
  game.options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  game.options.timeoutSeconds = 60;
  XWindowWatcher watcher(server.display());
  ASSERT_TRUE(watcher.ok());
  watcher.onlyProcessesWithHome(game.home.path());
  ProcessResult result;
  std::atomic<bool> ended{false};
  std::jthread program([&] {
    result = game.run({"--nocdrom", "--nosound"});
    ended = true;
  });
  unsigned long window = watcher.waitForWindow("Valdremoor", 30000, [&](unsigned long w) { return watcher.isViewable(w); });
  ASSERT_NE(window, 0u);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    watcher.typeKey(XK_Escape);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    watcher.typeKey(XK_Return);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  program.join();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err.find("Message:"), std::string::npos) << result.err;
}

TEST(StartupTables, WithoutASoundArchiveItCanReadTheGameCannotStart) {
  // The kit's first entry claims 1,694,512,090 bytes of a far smaller file.
  std::vector<uint8_t> damaged = readBytes(datakitDir() + "/valdremoor/data/valdremoor.snd");
  ASSERT_GT(damaged.size(), 4u + 48u);
  const std::string firstEntry(reinterpret_cast<const char*>(damaged.data() + 4));
  const uint32_t size = 1694512090u;
  for (int i = 0; i < 4; ++i) damaged[4 + 44 + i] = uint8_t(size >> (8 * i));
  struct Case {
    const char* what;
    bool remove;
    std::string message;
  } cases[] = {
      {"missing", true, "Message: The sound archive could not be opened.\n"},
      {"an entry past the end", false,
       "/data/valdremoor.snd: the entry '" + firstEntry + "' runs past the end of the file\n"},
  };
  for (const Case& c : cases) {
    Game game;
    std::string folder = game.data.path() + "/nosnd";
    std::filesystem::copy(datakitDir() + "/valdremoor", folder, std::filesystem::copy_options::recursive);
    if (c.remove) {
      std::filesystem::remove(folder + "/data/valdremoor.snd");
    } else {
      writeBytes(folder + "/data/valdremoor.snd", damaged);
    }
    game.options.setEnv["VALDREMOOR_DATA"] = folder;
    ProcessResult r = game.run({"--nocdrom"});
    EXPECT_FALSE(r.timedOut) << c.what;
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("Message: Unable to initialize resources - possible disk problem.\n"), std::string::npos)
        << c.what << "\n" << r.err;
  }
}

}  // namespace
