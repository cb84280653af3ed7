// The KVL program run as a real process on the test's X screen: its
// options, its window at the stored size and place, closing it, the
// questions when its data is missing, and its preferences without HOME.
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/table_state.h"
#include "tests/cards/kvl_test_support.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

#include <unistd.h>

using testing_support::ProcessResult;
using testing_support::TempDir;

namespace {

// Starts the real KVL program as a child process and judges it from outside: by its exit code, its
// output, its windows on the X screen and the preferences file it leaves. Kvl holds the home
// folder, the data folder and the options of a run, and whatever a test stores or changes in them
// must be in place before run is called. As run does not return until the process has ended, the
// window tests call it on a second thread, wait for a window, close it, join, and then read the
// result.
struct Kvl {
  TempDir home;
  TempDir dataCopy;
  testing_support::ProcessOptions options;

  // The options take their HOME from home, which is declared before them and so is already made
  // here.
  Kvl() : options(kvl_test::kvlProcessOptions(home.path())) {}
  std::string prefsFile() const { return home.path() + "/.zanthe/KVL/KVL Preferences"; }

  // The data folder without one of its folders.
  void dataWithout(const std::string& left) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(testing_support::datakitDir() + "/kvl")) {
      if (entry.path().filename() == left) continue;
      // Links stand in for copies, so the kit itself stays as it is and just the one name is
      // missing.
      fs::create_symlink(entry.path(), fs::path(dataCopy.path()) / entry.path().filename());
    }
    options.setEnv["KVL_DATA"] = dataCopy.path();
  }

  // The data folder with some of its files replaced: names relative to
  // it ("KVL.txt", "pixmaps/back01.xpm") and their new contents.
  void dataChanging(const std::map<std::string, std::string>& changed) {
    namespace fs = std::filesystem;
    const fs::path kit = testing_support::datakitDir() + "/kvl";
    for (const auto& entry : fs::recursive_directory_iterator(kit)) {
      const fs::path relative = fs::relative(entry.path(), kit);
      const fs::path copy = fs::path(dataCopy.path()) / relative;
      // Folders are made for real, not linked, so that a replaced file lands in the copy and not
      // in the kit. The walk meets a folder before what is in it, so the parent is there when a
      // file is written.
      if (entry.is_directory()) {
        fs::create_directories(copy);
      } else if (auto found = changed.find(relative.string()); found != changed.end()) {
        // Only names that the kit has are replaced: a name in changed that matches no file is
        // passed over.
        testing_support::writeText(copy.string(), found->second);
      } else {
        fs::create_symlink(entry.path(), copy);
      }
    }
    options.setEnv["KVL_DATA"] = dataCopy.path();
  }

  // Writes the preferences that the program will find when it starts; fields not set here keep
  // PrefsData's starting values. The order is size, left, top: storePrefs(2, 40, 50) asks for size
  // 2 at x 40, y 50. A failed open ends this method, not the test that called it.
  void storePrefs(int16_t size, int16_t left, int16_t top) {
    std::filesystem::create_directories(home.path() + "/.zanthe/KVL");
    PrefsData prefs;
    prefs.windowSize = size;
    prefs.windowLeft = left;
    prefs.windowTop = top;
    prefs.gameChoice = 12;
    ByteWriter out;
    prefs.write(out);
    GRVKeyFile file;
    ASSERT_EQ(file.Open(prefsFile(), GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
    file.Write(kPrefsType, 0, out.data());
    file.Close();
  }

  // A file that does not open, or has no such record, gives PrefsData with its starting values and
  // no failure, so a test has to compare the result with values that were stored on purpose.
  PrefsData storedPrefs() {
    PrefsData prefs;
    GRVKeyFile file;
    std::vector<uint8_t> record;
    if (file.Open(prefsFile(), GRVKeyFile::kMustExist, 0x81, 0) == kGRVNoErr &&
        file.ReadAlloc(kPrefsType, 0, record) == kGRVNoErr) {
      ByteReader in(record);
      prefs.read(in);
    }
    return prefs;
  }

  // Blocks until the process has ended or its time is up. The program's path goes in front of the
  // arguments.
  ProcessResult run(std::vector<std::string> args) {
    args.insert(args.begin(), testing_support::binary("KVL"));
    return testing_support::runProcess(args, options);
  }
};

TEST(KvlProgram, HelpListsTheOptionsAndVersionNamesTheProgram) {
  Kvl kvl;
  ProcessResult help = kvl.run({"-h"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* line : {"\t[-h | --help]", "\t[-v | --version]", "\t[-s | --nosound]", "\t[-c | --nocdrom]",
                           "\t[-d | --deleteprefs]\tDelete the preferences file upon startup\n"}) {
    EXPECT_NE(help.out.find(line), std::string::npos) << line << "\n" << help.out;
  }
  EXPECT_EQ(help.out.find("--fullscreen"), std::string::npos);

  ProcessResult version = kvl.run({"-v"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("KVL version 1.0\nBuilt with ", 0), 0u) << version.out;
}

// Words left over after the options are refused as unknown options are.
TEST(KvlProgram, StrayArgumentsAreUsageErrors) {
  // An empty word and a lone dash count as words too. In the last case there are good options on
  // both sides, so the message has to pick out the word between them.
  struct Case {
    std::vector<std::string> args;
    std::string stray;
  } cases[] = {{{""}, ""}, {{"-"}, "-"}, {{"foo.qzm"}, "foo.qzm"}, {{"--nosound", "stray", "-c"}, "stray"}};
  for (const Case& c : cases) {
    Kvl kvl;
    ProcessResult r = kvl.run(c.args);
    EXPECT_EQ(r.exitCode, 2) << "'" << c.stray << "'\n" << r.err;
    EXPECT_NE(r.out.find(" [options]\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(": unexpected argument '" + c.stray + "'\n"), std::string::npos) << r.err;
  }
}

TEST(KvlProgram, OpensAtTheStoredSizeAndPlaceAndRemembersWhereItWasClosed) {
  Kvl kvl;
  kvl.storePrefs(2, 40, 50);
  auto isTable = [](kvl_test::XWindowWatcher& watcher) {
    // 636 is the table's width at the stored size 2, a check besides the window's name.
    return [&watcher](unsigned long window) { return watcher.geometry(window).width == 636; };
  };
  {
    kvl_test::XWindowWatcher watcher;
    ASSERT_TRUE(watcher.ok());
    // The screen may be shared with other programs; only windows of a process with this home are
    // to count.
    watcher.onlyProcessesWithHome(kvl.home.path());
    ProcessResult result;
    // Declared after result, the thread is joined before result goes away, even where a failed
    // ASSERT leaves the block early. Until the join the other thread may be writing result, so
    // nothing reads it sooner.
    std::jthread program([&] { result = kvl.run({"-c"}); });
    const unsigned long window = watcher.waitForWindow("KVL", 30000, isTable(watcher));
    ASSERT_NE(window, 0u);
    const auto geometry = watcher.geometry(window);
    EXPECT_EQ(geometry.x, 40);
    EXPECT_EQ(geometry.y, 50);
    EXPECT_GE(geometry.height, 340);
    for (const std::string& name : watcher.mappedNames) EXPECT_NE(name, "KVL data");
    // Moved away from 40, 50, so that the place stored at the end has to come from where the
    // window was closed.
    watcher.moveWindow(window, 70, 90);
    watcher.closeWindow(window);
    program.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.signal, 0);
    EXPECT_FALSE(result.timedOut);
  }
  PrefsData stored = kvl.storedPrefs();
  EXPECT_EQ(stored.windowSize, 2);
  EXPECT_EQ(stored.windowLeft, 70);
  EXPECT_EQ(stored.windowTop, 90);

  kvl_test::XWindowWatcher watcher;
  watcher.onlyProcessesWithHome(kvl.home.path());
  ProcessResult result;
  std::jthread program([&] { result = kvl.run({"-c"}); });
  const unsigned long window = watcher.waitForWindow("KVL", 30000, isTable(watcher));
  ASSERT_NE(window, 0u);
  EXPECT_EQ(watcher.geometry(window).x, 70);
  EXPECT_EQ(watcher.geometry(window).y, 90);
  watcher.closeWindow(window);
  program.join();
  EXPECT_EQ(result.exitCode, 0);
}

TEST(KvlProgram, TheFirstRunMakesOnePlayerThatLaterRunsKeep) {
  Kvl kvl;
  kvl.storePrefs(2, 0, 0);  // no players yet
  // ASSERT macros return from the function they stand in, so here they end the lambda and not the
  // test.
  auto runAndClose = [&kvl] {
    kvl_test::XWindowWatcher watcher;
    ASSERT_TRUE(watcher.ok());
    watcher.onlyProcessesWithHome(kvl.home.path());
    ProcessResult result;
    std::jthread program([&] { result = kvl.run({"-c"}); });
    const unsigned long window = watcher.waitForWindow(
        "KVL", 30000, [&watcher](unsigned long w) { return watcher.geometry(w).width == 636; });
    ASSERT_NE(window, 0u);
    watcher.closeWindow(window);
    program.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.signal, 0);
  };
  // The one 'plyr' record: its id and its player.
  auto storedPlayer = [&kvl](int16_t& id, CPlayer& player) {
    GRVKeyFile file;
    ASSERT_EQ(file.Open(kvl.prefsFile(), GRVKeyFile::kMustExist, 0x81, 0), kGRVNoErr);
    int32_t count = 0;
    ASSERT_EQ(file.Count(kPlayerType, count), kGRVNoErr);
    ASSERT_EQ(count, 1);
    // Index 0 finds the record's id; the record is then read by that id, which the player must
    // carry as playerID too.
    ASSERT_EQ(file.GetID(kPlayerType, 0, id), kGRVNoErr);
    std::vector<uint8_t> record;
    ASSERT_EQ(file.ReadAlloc(kPlayerType, id, record), kGRVNoErr);
    ASSERT_EQ(record.size(), CPlayer::kBytes);
    ByteReader in(record);
    ASSERT_TRUE(player.read(in));
  };

  runAndClose();
  int16_t id = -1;
  CPlayer player;
  storedPlayer(id, player);
  EXPECT_EQ(player.name, "Sample Player");
  EXPECT_EQ(player.playerID, id);
  EXPECT_GE(id, 0);
  EXPECT_LE(id, 32766);
  const PrefsData prefs = kvl.storedPrefs();
  EXPECT_EQ(prefs.numberOfPlayers, 1);
  EXPECT_EQ(prefs.playerName, "Sample Player");

  runAndClose();
  // Starts at -1, below the range checked for the first id, so a read that failed cannot look like
  // a kept player.
  int16_t again = -1;
  storedPlayer(again, player);
  EXPECT_EQ(again, id);
}

// Without HOME the program keeps its preferences in the home folder that
// the password database gives its user (here a database of the test's
// own), never in the folder it was started in: it opens at the size stored
// there and stores where its window was closed.
TEST(KvlProgram, WithoutHomeItsPreferencesStayInThePasswordDatabasesHome) {
  // A server of its own keeps other programs' windows away. The filter used elsewhere goes by
  // HOME, which this process does not have.
  testing_support::PrivateXServer server("1024x768x24");
  ASSERT_FALSE(server.display().empty());
  Kvl kvl;
  kvl.storePrefs(2, 40, 50);
  TempDir work;
  TempDir database;
  // A passwd line: name, password, user id, group id, comment, home, shell. The ids are the real
  // ones of this process, so a lookup by user id finds this entry and its home.
  testing_support::writeText(database.file("passwd"), "kvltest:x:" + std::to_string(getuid()) + ":" +
                                                          std::to_string(getgid()) + ":KVL test:" + kvl.home.path() +
                                                          ":/bin/sh\n");
  // HOME is dropped from the values to set and also named as one to unset, or the program would
  // still get the one it inherits.
  kvl.options.setEnv.erase("HOME");
  kvl.options.unsetEnv.push_back("HOME");
  kvl.options.setEnv["DISPLAY"] = server.display();
  kvl.options.setEnv["LD_PRELOAD"] = VM_FAKE_PASSWD_LIBRARY;
  kvl.options.setEnv["VM_FAKE_PASSWD"] = database.file("passwd");
  kvl.options.workingDir = work.path();

  kvl_test::XWindowWatcher watcher(server.display());
  ASSERT_TRUE(watcher.ok());
  ProcessResult result;
  std::jthread program([&] { result = kvl.run({"-c"}); });
  // The table window, at whichever size it opens.
  const unsigned long window = watcher.waitForWindow("KVL", 30000, [&watcher](unsigned long w) {
    // Any of the table's sizes is accepted, so a wrong one fails with the message below and not
    // after thirty seconds of waiting.
    const int width = watcher.geometry(w).width;
    for (int16_t size = kSmallestWindowSize; size <= kLargestWindowSize; ++size) {
      if (width == WindowSizeOf(size).width) return true;
    }
    return false;
  });
  ASSERT_NE(window, 0u);
  EXPECT_EQ(watcher.geometry(window).width, 636) << "not the size its stored preferences give";
  watcher.moveWindow(window, 70, 90);
  watcher.closeWindow(window);
  program.join();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.signal, 0);
  const PrefsData stored = kvl.storedPrefs();
  EXPECT_EQ(stored.windowLeft, 70);
  EXPECT_EQ(stored.windowTop, 90);
  EXPECT_TRUE(std::filesystem::is_empty(work.path())) << "the working folder was written to";
}

TEST(KvlProgram, DamagedCardPicturesOrMissingTextsStopItWithTheirNames) {
  const std::string kit = testing_support::datakitDir() + "/kvl/";
  const std::string faces = testing_support::readText(kit + "pixmaps/card_faces.xpm");
  std::string badSize = testing_support::readText(kit + "pixmaps/card_faces_hilite0.xpm");
  const size_t sizeLine = badSize.find("\"936 400 ");
  ASSERT_NE(sizeLine, std::string::npos);
  // The size line now claims ten times the rows it did. The nine characters replaced are the
  // quote, both numbers and the space after each.
  badSize.replace(sizeLine, 9, "\"936 4000 ");
  const std::string text = testing_support::readText(kit + "KVL.txt");
  std::string firstLines;
  for (size_t at = 0, line = 0; line < 10; ++line) {
    size_t end = text.find('\n', at);
    firstLines += text.substr(at, end + 1 - at);
    at = end + 1;
  }
  std::string noMenus;
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (line.find(" MENU ") == std::string::npos) noMenus += line + "\n";
  }
  std::map<std::string, std::string> everyPictureEmpty;
  for (const auto& entry : std::filesystem::directory_iterator(kit + "pixmaps")) {
    everyPictureEmpty["pixmaps/" + entry.path().filename().string()] = "";
  }

  struct Case {
    const char* what;
    std::map<std::string, std::string> changed;
    std::vector<std::string> reported;
  };
  // Every piece in reported has to be in the output. With every picture empty, four numbers are
  // looked for in one run, so the program must go on past the first bad picture and name others.
  const Case cases[] = {
      {"faces cut in half",
       {{"pixmaps/card_faces.xpm", faces.substr(0, faces.size() / 2)}},
       {"Could not load picture 13002 (the card faces) from ", "card_faces.xpm"}},
      {"a bad size line", {{"pixmaps/card_faces_hilite0.xpm", badSize}}, {"picture 13005", "card_faces_hilite0.xpm"}},
      {"every picture empty", everyPictureEmpty, {"picture 13002 ", "picture 1500 ", "picture 10010 ", "picture 2023 "}},
      {"an empty KVL.txt", {{"KVL.txt", ""}}, {"KVL.txt names no picture 13002 (the card faces)\n"}},
      {"ten lines of KVL.txt", {{"KVL.txt", firstLines}}, {"KVL.txt names no picture 2001 "}},
      {"no menu labels", {{"KVL.txt", noMenus}}, {"KVL.txt has no menu labels 0, 1, 2, 3, 4, 5, 100, "}},
  };
  for (const Case& c : cases) {
    Kvl kvl;
    kvl.dataChanging(c.changed);
    // The reasons are shown in a dialog, which the player closes.
    kvl_test::XWindowWatcher watcher;
    ASSERT_TRUE(watcher.ok());
    watcher.onlyProcessesWithHome(kvl.home.path());
    ProcessResult result;
    std::jthread program([&] { result = kvl.run({"-c"}); });
    const unsigned long dialog = watcher.waitForWindow(kStartUpProblemTitle, 30000);
    EXPECT_NE(dialog, 0u) << c.what;
    if (dialog) watcher.closeWindow(dialog);
    program.join();
    EXPECT_FALSE(result.timedOut) << c.what;
    // Damaged data ends with 1, unlike the question about missing data, where declining ends with
    // 0.
    EXPECT_EQ(result.exitCode, 1) << c.what << result.err;
    EXPECT_EQ(std::count(watcher.mappedNames.begin(), watcher.mappedNames.end(), "KVL"), 0) << c.what;
    for (const std::string& name : c.reported) EXPECT_NE(result.out.find(name), std::string::npos) << c.what << "\n" << result.out;
    const std::string ending = "Aborting program.\n";
    EXPECT_TRUE(result.out.ends_with(ending)) << c.what << "\n" << result.out;
  }
}

// A place stored off every screen opens the window on the screen.
TEST(KvlProgram, AWindowPlaceOffEveryScreenIsBroughtBackOnTheScreen) {
  testing_support::PrivateXServer server("1024x768x24");
  ASSERT_FALSE(server.display().empty());
  Kvl kvl;
  kvl.storePrefs(2, -32768, -32768);
  kvl.options.setEnv["DISPLAY"] = server.display();
  kvl_test::XWindowWatcher watcher(server.display());
  ASSERT_TRUE(watcher.ok());
  ProcessResult result;
  std::jthread program([&] { result = kvl.run({"-c"}); });
  const unsigned long window = watcher.waitForWindow(
      "KVL", 30000, [&watcher](unsigned long w) { return watcher.geometry(w).width == 636; });
  ASSERT_NE(window, 0u);
  const auto placed = watcher.geometry(window);
  // The whole window has to be on the 1024 by 768 screen: at a width of 636 its x can be 0 to 388.
  EXPECT_GE(placed.x, 0);
  EXPECT_GE(placed.y, 0);
  EXPECT_LE(placed.x + placed.width, 1024);
  EXPECT_LE(placed.y + placed.height, 768);
  watcher.closeWindow(window);
  program.join();
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST(KvlProgram, WithoutItsPicturesItAsksAndEndsWhenDeclined) {
  Kvl kvl;
  kvl.dataWithout("pixmaps");
  kvl_test::XWindowWatcher watcher;
  ASSERT_TRUE(watcher.ok());
  watcher.onlyProcessesWithHome(kvl.home.path());
  ProcessResult result;
  std::jthread program([&] { result = kvl.run({"--nocdrom"}); });
  const unsigned long question = watcher.waitForWindow("KVL data", 30000);
  ASSERT_NE(question, 0u);
  // Closing the question is declining it, and that is a normal end, not an error.
  watcher.closeWindow(question);
  program.join();
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.signal, 0);
  // The program ended before its table window ever showed.
  EXPECT_EQ(std::count(watcher.mappedNames.begin(), watcher.mappedNames.end(), "KVL"), 0);
}

}  // namespace
