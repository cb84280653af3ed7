// What the process tests that play the real program on a kit map share:
// the program started on an X server of its own with a home folder and an
// installation, its window followed when it replaces it, input to it, its
// exit; the preferences a test player starts with, waiting, and the heroes,
// towns, players and boats of a game the program saved.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/heroes/hero_record.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/town/town_record.h"
#include "tests/support/test_support.h"
#include "tests/support/x_window_watcher.h"

namespace testing_support {

// valdremoor run as a player runs it: on an X server of its own (1024x768),
// with a home folder of its own and either the kit's whole installation or
// one that holds a single kit map. The window's points below are the
// program's 800x600 screen. Whatever way a test ends, the program is closed
// (the close box, Return to whatever it asks, then SIGTERM), never left to
// its time limit.
class playedGame {
 public:
  // onlyMap: the kit map (e.g. "vaults.qzm") that is the installation's
  // only one; empty, the kit's installation as the build made it.
  explicit playedGame(const std::string& onlyMap = "");
  ~playedGame();
  playedGame(const playedGame&) = delete;
  playedGame& operator=(const playedGame&) = delete;

  // False when no X server could be started: the test is then skipped.
  bool hasXServer() const { return !server_.display().empty(); }
  const std::string& home() const { return home_.path(); }
  // Where the program keeps the games it saves, with a closing "/".
  std::string savedGames() const;
  // Every line the program's chat log has taken so far, in order, as the
  // log holds it (the program writes each to a file of the home folder).
  std::vector<std::string> chatLog() const;

  // Starts the program with "--nocdrom --nosound", given timeoutSeconds in
  // all, and waits up to windowSeconds for its window and the process that
  // owns it. False when no window came.
  bool start(int timeoutSeconds, int windowSeconds = 30);
  // The program has ended.
  bool ended() const { return ended_; }
  // The process that owns the window, 0 when unknown.
  long pid() const { return pid_; }

  // The program's window: it may put a new one in place of its first at
  // any time, which is then waited for and followed.
  unsigned long window();
  XWindowWatcher& watcher() { return watcher_; }
  uint32_t pixel(int x, int y) { return watcher_.pixel(window(), x, y); }
  std::vector<uint32_t> pixels(int x, int y, int width, int height) {
    return watcher_.pixels(window(), x, y, width, height);
  }
  // Input: the pointer moved to a point of the window, a click there, a
  // key, keys with a pause of gapMs after each.
  void movePointer(int x, int y);
  void click(int x, int y);
  void typeKey(unsigned long keysym) { watcher_.typeKey(keysym); }
  void type(const std::vector<unsigned long>& keys, int gapMs = 150);

  // Waits until the program has taken every key and click given to it and
  // its event loop then keeps asking for input and finding none, for up
  // to timeoutMs (or until it has ended). False when it did not.
  bool caughtUp(int timeoutMs);
  // Keys or clicks have been given that caughtUp has not yet seen taken.
  bool inputPending() const { return watcher_.presses() - lostPresses_ != caughtUpTo_; }
  // The program has taken every key and click given to it (whatever it is
  // doing with them).
  bool pressesTaken() const {
    return static_cast<int>(static_cast<unsigned>(inputReport() >> 32) - (watcher_.presses() - lostPresses_)) >= 0;
  }

  // Waits until the window, or the part of it given, has shown the same
  // picture for stillMs (an opening window's flashes and fades, a page
  // turn's film are over), for up to the seconds.
  bool stillFor(int stillMs, int seconds, int x = 0, int y = 0, int width = 800, int height = 600);

  // Whether the condition holds within the seconds, looked at every
  // everyMs; looking stops once the program has ended.
  bool waitFor(const std::function<bool()>& condition, int seconds, int everyMs = 100);

  // The adventure screen is up: black around the map, the resource bar at
  // the foot, the map drawn in the view.
  bool onTheMap();
  // A message is up: its paper fills much of the screen's middle column
  // (where the map, the town's buildings and their windows show other
  // colours).
  bool messageUp();
  // "n" ends each video and opens the game types from the main menu, where
  // it does nothing more; they are up once the menus' side of the screen
  // stays as it is for three looks (the videos change it at every frame).
  void toTheGameTypes();
  // From the game types: "s" opens the single scenarios, whose begin button
  // ("b", nothing on the map) starts the only one. True once its map shows.
  // On the map "n" and "s" would ask for a new game and save, so neither is
  // typed once the game may have begun.
  bool beginTheOnlyScenario();
  // The same, watching each step show (the scenario window, its list, the
  // map) and closing the day's message, if any, with Return. False, with a
  // test failure naming the step, when one does not show.
  bool beginTheOnlyScenarioStepByStep();
  // From the main menu: the game types, the only scenario begun, then, the
  // map settled, Return to the first day's message. False when the map
  // did not show.
  bool beginTheOnlyScenarioPastTheFirstDay();
  // Two clicks on a point of the map beside the current hero: the route,
  // then the walk into what stands there. True once the battle's screen
  // shows.
  bool walkIntoBattleAt(int x, int y);
  // The options window's save, a name (small letters) typed over the one
  // offered, and the message that the game was saved. True once the file
  // is there (its extension carries the human players: ".gm1" for one).
  bool saveGame(const std::string& name, int humanPlayers = 1);

  // Asks the window to close and presses Return to whatever the program
  // asks on its way out, for up to timeoutMs or until it has ended.
  void close(int timeoutMs = 20000);
  // SIGTERM, which ends the program as a quit does, wherever it is.
  void terminate();
  // Waits for the program's end: how it ended.
  const ProcessResult& finish();

 private:
  std::string chatLogPath() const;
  // The program's input report (game/shell/input_report.h): presses taken
  // in the high half, asks that found no input in the low half.
  uint64_t inputReport() const;
  TempDir home_;
  TempDir installation_;
  std::string data_;
  PrivateXServer server_;
  XWindowWatcher watcher_;
  ProcessOptions options_;
  ProcessResult result_;
  std::atomic<bool> ended_{false};
  unsigned long window_ = 0;
  long pid_ = 0;
  void* report_ = nullptr;
  // Presses given that the program never took (sent while it had no
  // window, say): not waited for again.
  unsigned lostPresses_ = 0;
  // The presses given when the program last caught up.
  unsigned caughtUpTo_ = 0;
  std::jthread program_;  // last: joined before the rest goes
};

// The settings a new player starts with, under the given name, but a click
// on the map walks at once, heroes step without their walk's frames, no
// question comes before a turn ends, and battles move at their fastest
// (or, with quickCombat, are not shown);
// without automaticSpells, automatic combat leaves the hero's spells alone.
void writePlayerPreferences(const std::string& home, const char* name, bool quickCombat,
                            bool automaticSpells = true);

// Whether the condition holds within the seconds, looked at every 100 ms.
bool waitFor(const std::function<bool()>& condition, int seconds);

// Lets the programs of the test take their time: waits until each program
// given keys or clicks since it last caught up has taken them and waits
// for more (playedGame::caughtUp), for up to a generous deadline (the
// other programs of a network test may be busy meanwhile: they are not
// waited for). With no input pending, each program is given up to the
// milliseconds to be waiting for input; without a program running, a pause
// of the milliseconds. A test that needs something more (a window shown, a
// turn ended) waits for that with waitFor.
void settle(int ms = 800);

// The heroes of a saved game: the 128 records that follow one another
// with ids 0 to 127. Empty, with a test failure, when there are none.
std::vector<hero> savedHeroes(const std::string& path);

// The towns of a saved game, in the order of their ids. Empty, with a test
// failure, when there are none.
std::vector<town> savedTowns(const std::string& path);

// The eight players of a saved game (their resources, their lists of
// heroes and towns; not who plays them, which the records do not hold).
// Empty, with a test failure, when they are not found.
std::vector<player> savedPlayers(const std::string& path);

// Which colours humans play in a saved game, as its head says (the player
// records leave it out). Empty, with a test failure, when the head does
// not read.
std::vector<bool> savedHumanColours(const std::string& path);

// The boats of a saved game, in the order of their indices; a failure when
// their block is not found.
std::vector<boat> savedBoats(const std::string& path);

}  // namespace testing_support
