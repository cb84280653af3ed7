// What the process tests that play a kit map share.
#include "tests/startup/played_game.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

#include "game/resources/palette.h"
#include "game/shell/input_report.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/state/saved_game.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"

namespace testing_support {

namespace {

// The games of this test, which settle() waits for.
std::mutex gGamesLock;
std::vector<playedGame*> gGames;

// How long settle() lets a program take to catch up with its input: far
// more than any step of a test takes, even on a busy machine.
constexpr int kCatchUpMs = 20000;
// A program has caught up once its event loops have asked for input, and
// found none, in each of ten looks 10 ms apart without taking a new press:
// an idle loop asks hundreds of times in that while, a loop that shows an
// animation (a walk, a battle) between its asks far fewer.
constexpr int kCalmLooks = 10;
// The least time a program of a test may run before it counts as hung.
constexpr int kLeastLifetimeSeconds = 540;

}  // namespace

playedGame::playedGame(const std::string& onlyMap) : server_("1024x768x24"), watcher_(server_.display()) {
  if (onlyMap.empty()) {
    data_ = datakitDir() + "/valdremoor";
  } else {
    makeKitInstallationWithOnlyMap(installation_.path(), onlyMap);
    data_ = installation_.path();
  }
  watcher_.onlyProcessesWithHome(home_.path());
  // The program's input report, made before the program starts so that
  // it is there to read from the first look.
  const int fd = open(home_.file("input-report").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    if (ftruncate(fd, kInputReportSize) == 0) {
      void* mapping = mmap(nullptr, kInputReportSize, PROT_READ, MAP_SHARED, fd, 0);
      if (mapping != MAP_FAILED) report_ = mapping;
    }
    ::close(fd);
  }
  std::lock_guard<std::mutex> hold(gGamesLock);
  gGames.push_back(this);
}

playedGame::~playedGame() {
  {
    std::lock_guard<std::mutex> hold(gGamesLock);
    std::erase(gGames, this);
  }
  if (program_.joinable()) {
    if (!ended_) close();
    if (!ended_) terminate();
    program_.join();
  }
  if (report_) munmap(report_, kInputReportSize);
}

uint64_t playedGame::inputReport() const {
  return report_ ? static_cast<const std::atomic<uint64_t>*>(report_)->load() : 0;
}

bool playedGame::caughtUp(int timeoutMs) {
  if (!report_ || !program_.joinable()) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const unsigned given = watcher_.presses() - lostPresses_;
  uint64_t last = inputReport();
  for (int calm = 0; !ended_;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const uint64_t now = inputReport();
    const auto taken = static_cast<unsigned>(now >> 32);
    const bool allTaken = static_cast<int>(taken - given) >= 0;
    const bool idle = taken == static_cast<unsigned>(last >> 32) && static_cast<uint32_t>(now) != static_cast<uint32_t>(last);
    calm = allTaken && idle ? calm + 1 : 0;
    last = now;
    if (calm >= kCalmLooks) {
      caughtUpTo_ = given;
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // Presses the program never took are not waited for again.
      if (!allTaken) lostPresses_ += given - taken;
      caughtUpTo_ = watcher_.presses() - lostPresses_;
      std::fprintf(stderr, "settle: the program took %u of %u presses and was %s after %d ms\n", taken, given,
                   idle ? "idle" : "busy", timeoutMs);
      return false;
    }
  }
  return true;
}

std::string playedGame::chatLogPath() const { return home_.path() + "/chat.txt"; }

std::vector<std::string> playedGame::chatLog() const {
  std::vector<std::string> lines;
  if (!fileExists(chatLogPath())) return lines;
  const std::string text = readText(chatLogPath());
  // A line being written has no line break yet.
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string playedGame::savedGames() const { return home_.path() + "/.zanthe/valdremoor/games/"; }

bool playedGame::start(int timeoutSeconds, int windowSeconds) {
  if (!hasXServer() || !watcher_.ok() || program_.joinable()) return false;
  options_.setEnv["HOME"] = home_.path();
  options_.setEnv["VALDREMOOR_DATA"] = data_;
  options_.setEnv["SDL_AUDIODRIVER"] = "dummy";
  options_.setEnv["VALDREMOOR_CHAT_LOG"] = chatLogPath();
  options_.setEnv[kInputReportVariable] = home_.file("input-report");
  options_.setEnv["DISPLAY"] = server_.display();
  options_.unsetEnv = {"SDL_VIDEODRIVER"};
  // Under AddressSanitizer: the X server's GL driver, unloaded at exit,
  // leaves blocks that cannot be told from a leak of ours.
  options_.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  // The limit only ends a program that hangs; a busy machine or the
  // sanitizer build may take several times a quiet run's time, so it is
  // never less than nine minutes (CTest gives each test ten).
  options_.timeoutSeconds = std::max(timeoutSeconds, kLeastLifetimeSeconds);
  program_ = std::jthread([this] {
    result_ = runProcess({binary("valdremoor"), "--nocdrom", "--nosound"}, options_);
    ended_ = true;
  });
  // The program may put a new window in place of its first one at any
  // time: a window gone before its process was read is waited for again.
  auto live = [&](unsigned long w) { return watcher_.isViewable(w); };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(windowSeconds);
  while (pid_ <= 0 && !ended_ && std::chrono::steady_clock::now() < deadline) {
    const unsigned long seen = watcher_.waitForWindow("Valdremoor", 1000, live);
    if (seen == 0) continue;
    window_ = seen;
    pid_ = watcher_.processOf(seen);
  }
  return window_ != 0;
}

unsigned long playedGame::window() {
  if (!watcher_.isViewable(window_)) {
    const unsigned long replaced =
        watcher_.waitForWindow("Valdremoor", 2000, [&](unsigned long w) { return watcher_.isViewable(w); });
    if (replaced != 0) window_ = replaced;
  }
  return window_;
}

void playedGame::movePointer(int x, int y) {
  const XWindowWatcher::Geometry place = watcher_.geometry(window());
  watcher_.movePointer(place.x + x, place.y + y);
}

void playedGame::click(int x, int y) {
  const XWindowWatcher::Geometry place = watcher_.geometry(window());
  watcher_.click(place.x + x, place.y + y);
}

void playedGame::type(const std::vector<unsigned long>& keys, int gapMs) {
  for (unsigned long key : keys) {
    watcher_.typeKey(key);
    settle(gapMs);
  }
}

bool playedGame::waitFor(const std::function<bool()>& condition, int seconds, int everyMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ended_ && std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
  }
  return condition();
}

bool playedGame::stillFor(int stillMs, int seconds, int x, int y, int width, int height) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::vector<uint32_t> shown = pixels(x, y, width, height);
  auto since = std::chrono::steady_clock::now();
  while (!ended_ && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(stillMs / 4, 10)));
    std::vector<uint32_t> now = pixels(x, y, width, height);
    if (now != shown) {
      shown = std::move(now);
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(stillMs)) {
      return true;
    }
  }
  return false;
}

bool playedGame::onTheMap() {
  const unsigned long w = window();
  return watcher_.pixel(w, 5, 5) == 0 && watcher_.pixel(w, 5, 590) != 0 &&
         (watcher_.pixel(w, 100, 60) != 0 || watcher_.pixel(w, 120, 70) != 0);
}

bool playedGame::messageUp() {
  const std::vector<uint32_t> column = pixels(400, 150, 1, 300);
  const long paper = std::count_if(column.begin(), column.end(), [](uint32_t p) {
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    return r >= 190 && r <= 230 && g >= 160 && g <= 205 && b >= 105 && b <= 155;
  });
  return !column.empty() && paper * 3 > static_cast<long>(column.size());
}

void playedGame::toTheGameTypes() {
  std::vector<uint32_t> menuSide;
  int stableLooks = 0;
  for (int i = 0; i < 150 && !ended_ && stableLooks < 3; ++i) {
    watcher_.typeKey(XK_n);
    settle(400);
    const std::vector<uint32_t> seen = pixels(520, 0, 280, 600);
    stableLooks = !seen.empty() && seen == menuSide && i >= 10 ? stableLooks + 1 : 0;
    menuSide = seen;
  }
}

bool playedGame::beginTheOnlyScenario() {
  watcher_.typeKey(XK_s);
  settle(2000);
  for (int i = 0; i < 60 && !ended_ && !onTheMap(); ++i) {
    watcher_.typeKey(XK_b);
    settle(1000);
    waitFor([&] { return onTheMap(); }, 1, 50);
  }
  return onTheMap();
}

bool playedGame::beginTheOnlyScenarioPastTheFirstDay() {
  toTheGameTypes();
  if (!beginTheOnlyScenario()) return false;
  settle(1500);
  typeKey(XK_Return);  // the first day's message
  settle(1500);
  return true;
}

bool playedGame::beginTheOnlyScenarioStepByStep() {
  toTheGameTypes();
  const std::vector<uint32_t> menus = pixels(0, 0, 800, 600);
  typeKey(XK_s);
  if (!waitFor([&] { return pixels(0, 0, 800, 600) != menus; }, 20, 20)) {
    ADD_FAILURE() << "the scenario window does not show";
    return false;
  }
  settle(1000);
  const std::vector<uint32_t> beforeList = pixels(40, 120, 360, 450);
  typeKey(XK_s);
  if (!waitFor([&] { return pixels(40, 120, 360, 450) != beforeList; }, 20, 20)) {
    ADD_FAILURE() << "the scenario list does not show";
    return false;
  }
  settle(1000);
  for (int i = 0; i < 30 && !ended_ && !onTheMap(); ++i) {
    typeKey(XK_b);
    settle(1000);
    waitFor([&] { return onTheMap(); }, 1, 50);
  }
  if (!onTheMap()) {
    ADD_FAILURE() << "the map does not show";
    return false;
  }
  settle(1500);
  typeKey(XK_Return);
  settle(1500);
  return true;
}

bool playedGame::walkIntoBattleAt(int x, int y) {
  const std::vector<uint32_t> foot = pixels(0, 556, 800, 44);
  for (int step = 0; step < 2; ++step) {
    if (step > 0) settle(1000);
    movePointer(x, y);
    settle(200);
    click(x, y);
  }
  return waitFor([&] { return !onTheMap() && pixels(0, 556, 800, 44) != foot; }, 30, 20);
}

bool playedGame::saveGame(const std::string& name, int humanPlayers) {
  watcher_.typeKey(XK_o);
  settle(1500);
  watcher_.typeKey(XK_s);
  settle(2000);
  // A key at a time: the field takes keys typed faster as one.
  for (int i = 0; i < 12; ++i) {
    watcher_.typeKey(XK_BackSpace);
    settle(150);
  }
  for (char c : name) {
    watcher_.typeKey(static_cast<unsigned long>(XK_a + (c - 'a')));
    settle(150);
  }
  settle();
  watcher_.typeKey(XK_Return);
  const std::string file = savedGames() + name + ".gm" + std::to_string(humanPlayers);
  const bool written = waitFor([&] { return std::filesystem::exists(file); }, 20);
  settle(1500);
  watcher_.typeKey(XK_Return);
  settle(1500);
  return written;
}

void playedGame::close(int timeoutMs) {
  if (!ended_) closeAndAnswer(watcher_, "Valdremoor", window(), XK_Return, ended_, timeoutMs);
}

void playedGame::terminate() {
  if (!ended_ && pid_ > 0) kill(static_cast<pid_t>(pid_), SIGTERM);
}

const ProcessResult& playedGame::finish() {
  if (program_.joinable()) program_.join();
  return result_;
}

void writePlayerPreferences(const std::string& home, const char* name, bool quickCombat, bool automaticSpells) {
  ResetPreferences();
  preferences chosen = gPreferences;
  std::snprintf(chosen.playerName, sizeof chosen.playerName, "%s", name);
  chosen.confirmEndTurn = 0;
  chosen.showRouteFirst = 0;
  chosen.combatSpeed = 2;
  // Heroes, the person's and the others', step from cell to cell without
  // the walk's frames between.
  chosen.ownMoveSpeed = 4;
  chosen.otherMoveSpeed = 5;
  if (quickCombat) chosen.quickCombat = 1;
  if (!automaticSpells) chosen.autoCombatSpells = 0;
  ByteWriter writer;
  chosen.write(writer);
  const std::string folder = home + "/.zanthe/valdremoor";
  std::filesystem::create_directories(folder);
  writeBytes(folder + "/qzprefs", writer.data());
}

bool waitFor(const std::function<bool()>& condition, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

void settle(int ms) {
  std::vector<playedGame*> running;
  {
    std::lock_guard<std::mutex> hold(gGamesLock);
    for (playedGame* game : gGames) {
      if (game->pid() > 0 && !game->ended()) running.push_back(game);
    }
  }
  if (running.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  const bool given = std::any_of(running.begin(), running.end(), [](playedGame* game) { return game->inputPending(); });
  for (playedGame* game : running) {
    if (!given) {
      game->caughtUp(ms);
    } else if (game->inputPending()) {
      game->caughtUp(kCatchUpMs);
    }
  }
}

// The heroes of a saved game: the 128 records of 1,064 bytes that follow
// one another with ids 0 to 127.
namespace {

// The saved game's bytes and where its 128 hero records begin (the
// records that follow one another with ids 0 to 127); npos, with a test
// failure, when there are none.
size_t heroRecordsStart(const std::string& path, std::vector<uint8_t>& bytes) {
  std::string problem;
  if (!gzipReadFile(path, bytes, size_t{64} << 20, &problem)) {
    ADD_FAILURE() << path << ": " << problem;
    return std::string::npos;
  }
  // Where the id lies in a record: the byte that tells apart two records
  // whose ids alone differ.
  auto recordOf = [](int id) {
    hero marked;
    marked.id = id;
    ByteWriter writer;
    marked.write(writer);
    return writer.data();
  };
  const std::vector<uint8_t> first = recordOf(1), second = recordOf(2);
  constexpr size_t kRecord = hero::kSavedSize;
  size_t idAt = 0;
  while (idAt < first.size() && idAt < second.size() && first[idAt] == second[idAt]) ++idAt;
  if (first.size() != kRecord || idAt >= kRecord) {
    ADD_FAILURE() << "no id in a hero record";
    return std::string::npos;
  }
  for (size_t start = 0; start + kRecord * hero::kIds <= bytes.size(); ++start) {
    bool all = true;
    for (int id = 0; id < hero::kIds && all; ++id) all = bytes[start + id * kRecord + idAt] == id;
    if (all) return start;
  }
  ADD_FAILURE() << path << " holds no hero records";
  return std::string::npos;
}

}  // namespace

std::vector<hero> savedHeroes(const std::string& path) {
  std::vector<uint8_t> bytes;
  const size_t start = heroRecordsStart(path, bytes);
  if (start == std::string::npos) return {};
  std::vector<hero> heroes(hero::kIds);
  ByteReader reader(std::span<const uint8_t>(bytes).subspan(start, size_t{hero::kSavedSize} * hero::kIds));
  for (hero& each : heroes) {
    if (!each.read(reader)) return {};
  }
  return heroes;
}

namespace {

// Records of a block that ends at end: their count in a byte, then the
// records, each carrying its index at idAt; false when no count from least
// to most fits. The largest count that fits is taken, so that a zero byte
// ending the last record is not read as an empty block.
template <typename Record>
bool countedRecordsBefore(const std::vector<uint8_t>& bytes, size_t end, size_t recordSize, size_t idAt,
                          size_t least, size_t most, std::vector<Record>& records, size_t* countAt) {
  for (size_t count = most + 1; count-- > least;) {
    if (count * recordSize + 1 > end) continue;
    const size_t start = end - count * recordSize;
    if (bytes[start - 1] != count) continue;
    bool ids = true;
    for (size_t i = 0; i < count && ids; ++i) ids = bytes[start + i * recordSize + idAt] == i;
    if (!ids) continue;
    std::vector<Record> read(count);
    ByteReader reader(std::span<const uint8_t>(bytes).subspan(start, count * recordSize));
    bool sound = true;
    for (Record& each : read) sound = sound && each.read(reader);
    if (!sound) continue;
    records = std::move(read);
    *countAt = start - 1;
    return true;
  }
  return false;
}

// The towns come just before the heroes (their count in a byte, then the
// records, whose ids run from 0); before them the eight players, the
// obelisks' count and visits, and the boats (their count in a byte, then
// the records, each with its index in its second byte). Where the towns'
// count lies, npos when it is not found.
size_t townRecords(const std::string& path, std::vector<uint8_t>& bytes, std::vector<town>& towns) {
  const size_t heroes = heroRecordsStart(path, bytes);
  if (heroes == std::string::npos) return std::string::npos;
  size_t countAt = 0;
  if (countedRecordsBefore(bytes, heroes, town::kSavedSize, 0, 1, 255, towns, &countAt)) {
    return countAt;
  }
  ADD_FAILURE() << path << " holds no town records before its heroes";
  return std::string::npos;
}

constexpr size_t kPlayersSize = size_t{player::kSavedSize} * kPlayerCount;
constexpr size_t kObelisksSize = 1 + kMaxObelisks;

}  // namespace

std::vector<town> savedTowns(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::vector<town> towns;
  if (townRecords(path, bytes, towns) == std::string::npos) return {};
  return towns;
}

std::vector<player> savedPlayers(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::vector<town> towns;
  const size_t townsAt = townRecords(path, bytes, towns);
  if (townsAt == std::string::npos || townsAt < kPlayersSize) return {};
  std::vector<player> players(kPlayerCount);
  ByteReader reader(std::span<const uint8_t>(bytes).subspan(townsAt - kPlayersSize, kPlayersSize));
  for (player& each : players) {
    if (!each.read(reader)) {
      ADD_FAILURE() << path << " holds no player records before its towns";
      return {};
    }
  }
  return players;
}

std::vector<bool> savedHumanColours(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!gzipReadFile(path, bytes, size_t{64} << 20, &problem)) {
    ADD_FAILURE() << path << ": " << problem;
    return {};
  }
  // The head read into a game of its own, which the test's game (if any)
  // does not see; its flags are kept where the program keeps them.
  const std::unique_ptr<game> scratch = std::make_unique<game>();
  ByteReader reader(bytes);
  if (scratch->ReadSavedGameHeader(reader, &problem) != 0) {
    ADD_FAILURE() << path << ": " << problem;
    return {};
  }
  std::vector<bool> humans;
  for (int32_t flag : gSavedGameHumanFlags) humans.push_back(flag != 0);
  return humans;
}

std::vector<boat> savedBoats(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::vector<town> towns;
  const size_t townsAt = townRecords(path, bytes, towns);
  if (townsAt == std::string::npos || townsAt < kPlayersSize + kObelisksSize) return {};
  // A boat's record: in use, its index, then the rest.
  const size_t recordSize = [] {
    ByteWriter writer;
    boat{}.write(writer);
    return writer.data().size();
  }();
  std::vector<boat> boats;
  size_t countAt = 0;
  if (!countedRecordsBefore(bytes, townsAt - kPlayersSize - kObelisksSize, recordSize, 1, 0, kMaxBoats, boats,
                            &countAt)) {
    ADD_FAILURE() << path << " holds no boat records before its obelisks";
  }
  return boats;
}

}  // namespace testing_support
