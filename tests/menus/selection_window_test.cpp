// The scenario selection window and its list on the kit's screen: the
// folder scan (kit maps, damaged files, the older format, hot seat, saved
// games), sorting and the size filter, keys and the slider, double-clicks
// on the fake clock, the date line, the set-up block a header gives and
// the window's picture.
#include "game/menus/condition_texts.h"
#include "game/menus/player_slots.h"
#include "game/menus/selection_window.h"
#include "game/net/net_globals.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/ui/text_widget.h"
#include "game/shell/key_symbols.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/window_manager.h"
#include "tests/menus/selection_fixture.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"
#include "zanthe/no_case.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <utility>

using testing_support::ScreenHarness;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A key pressed and let go: buttons take their hot keys on the release.
void tap(ScreenHarness& screen, int key) {
  // Both events are only queued here. They are played once a window's modal loop runs, so tests
  // call this before DoModal, in the order the keys should arrive.
  screen.Key(key);
  screen.KeyUp(key);
}

std::string kitMaps() { return testing_support::datakitDir() + "/valdremoor/maps"; }

// The set keeps the names in order and without duplicates, so it can be compared directly with a
// sorted list taken from the window.
std::set<std::string> kitScenarioNames() {
  std::set<std::string> names;
  for (const auto& item : fs::directory_iterator(kitMaps())) {
    const std::string name = item.path().filename().string();
    // The length is tested first because size() - 4 would wrap around for a shorter name and make
    // substr throw. The ending must match in case too.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".qzm") names.insert(name);
  }
  return names;
}

// Call it after the folder has been filled and before the window is constructed: the window's list
// is already complete when its constructor returns, so files added later would not be in it.
void useInstallation(const std::string& folder) {
  setenv("VALDREMOOR_DATA", folder.c_str(), 1);
  zanthe_resetstate();
  zanthe_setgamename("valdremoor");
  zanthe_initpaths("menus_tests");
}

class SelectionTest : public SelectionFixture {
 protected:
  // Goes through EntryOfRow up to filteredRows, so the names come in the order shown and leave out
  // entries hidden by a size filter.
  static std::vector<std::string> listedNames(const TSingleSelectionWindow& window) {
    std::vector<std::string> names;
    for (int row = 0; row < window.filteredRows; ++row) names.push_back(window.EntryOfRow(row)->fileName);
    return names;
  }
  // A window without a Start button counts as not startable, so a missing widget fails the checks
  // that expect an enabled one.
  static bool startEnabled(TSingleSelectionWindow& window) {
    widget* start = window.FindWidget(kSelectionStart);
    return start && !(start->flags & kWidgetDisabled);
  }

};

TEST_F(SelectionTest, TheScanListsEveryMapAndDamagedOnesAsUnusable) {
  TempDir install;
  fs::create_directories(install.file("maps"));
  // The kit's maps are copied so that damaged files can be put beside them without touching the
  // kit itself.
  for (const std::string& name : kitScenarioNames()) fs::copy_file(kitMaps() + "/" + name, install.file("maps/" + name));
  {
    std::ifstream whole(kitMaps() + "/small00.qzm", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    // The temporary stream closes at the end of the statement, so the half file is fully written
    // before the window scans the folder.
    std::ofstream(install.file("maps/cut.qzm"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // The name merely contains .qzm and ends in something else, yet it is expected in the list:
    // the scan does not require the extension to be the end of the name.
    std::ofstream(install.file("maps/notes.qzm.txt")) << "not a map at all";
  }
  useInstallation(install.path());
  // Whatever the scan prints about the damaged files is captured and dropped, to keep it out of
  // the test's own output.
  testing::internal::CaptureStderr();
  TSingleSelectionWindow window(kSelectNewGame);
  testing::internal::GetCapturedStderr();
  // The window has its own sort order, so the names are put into plain byte order, the order in
  // which the expected set is walked.
  std::vector<std::string> names = listedNames(window);
  std::sort(names.begin(), names.end());
  std::set<std::string> expected = kitScenarioNames();
  expected.insert({"cut.qzm", "notes.qzm.txt"});
  EXPECT_EQ(names, std::vector<std::string>(expected.begin(), expected.end()));
  EXPECT_EQ(window.entryCount, static_cast<int>(expected.size()));

  // A damaged file shows its name and why it cannot be used, and cannot be
  // started.
  for (int row = 0; row < window.filteredRows; ++row) {
    const scenarioListEntry& entry = *window.EntryOfRow(row);
    if (entry.fileName != "cut.qzm" && entry.fileName != "notes.qzm.txt") continue;
    SCOPED_TRACE(entry.fileName);
    EXPECT_EQ(entry.header.name, entry.fileName);
    EXPECT_NE(entry.header.description.find(entry.fileName), std::string::npos) << entry.header.description;
    window.SelectEntry(row, false);
    EXPECT_FALSE(startEnabled(window));
    // Selecting an unusable row still copies its header into the game, which is how the reason
    // gets to where the details are read from.
    EXPECT_EQ(gGame->header.description, entry.header.description);
  }

  // The older format shows as unplayable and cannot be started.
  int older = -1;
  // The row is looked up by file name because its place depends on the sort. It stays -1 if the
  // file is not listed, which the assertion below catches before the index is used.
  for (int row = 0; row < window.filteredRows; ++row) {
    if (window.EntryOfRow(row)->fileName == "older.qzm") older = row;
  }
  ASSERT_GE(older, 0);
  EXPECT_EQ(window.EntryOfRow(older)->header.name, GeneralTextOrEmpty(431));
  EXPECT_EQ(window.EntryOfRow(older)->VictoryKind(), -1);
  window.SelectEntry(older, false);
  EXPECT_FALSE(startEnabled(window));
  // Start has to come back when another row is chosen. Row 1 is taken if the older map is itself
  // on row 0; the check relies on that other row holding a usable map.
  window.SelectEntry(older == 0 ? 1 : 0, false);
  EXPECT_TRUE(startEnabled(window));
}

// Each row carries the time its map's file was last changed, a damaged
// map's too.
TEST_F(SelectionTest, EachRowCarriesItsFilesTime) {
  TempDir install;
  fs::create_directories(install.file("maps"));
  // The same map is copied under two names, so the two entries can differ only in name and time,
  // not in content.
  fs::copy_file(kitMaps() + "/small00.qzm", install.file("maps/early.qzm"));
  fs::copy_file(kitMaps() + "/small00.qzm", install.file("maps/late.qzm"));
  std::ofstream(install.file("maps/cut.qzm"), std::ios::binary) << "not a gzip file";
  const std::pair<std::string, time_t> times[] = {
      {"early.qzm", 1000000000}, {"late.qzm", 1700000000}, {"cut.qzm", 1234567890}};
  for (const auto& [name, when] : times) {
    // The first element is the access time, the second the modification time. The nanoseconds are
    // zero, so the stored time equals the whole seconds compared below.
    const timespec both[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, install.file("maps/" + name).c_str(), both, 0), 0) << name;
  }
  useInstallation(install.path());
  testing::internal::CaptureStderr();
  TSingleSelectionWindow window(kSelectNewGame);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(window.entryCount, 3);
  for (const auto& [name, when] : times) {
    // Matches are counted rather than just looked for, so a file listed twice fails as well as one
    // that is missing.
    int found = 0;
    for (int row = 0; row < window.filteredRows; ++row) {
      const scenarioListEntry& entry = *window.EntryOfRow(row);
      if (entry.fileName != name) continue;
      ++found;
      EXPECT_EQ(entry.modified, static_cast<int64_t>(when)) << name;
    }
    EXPECT_EQ(found, 1) << name;
  }
}

TEST_F(SelectionTest, HotSeatLeavesOutSingleColourMaps) {
  for (int mode : {kMultiplayerSingle, kMultiplayerHotSeat}) {
    // The mode must be set before the window is constructed, since the list is built and filtered
    // there. The two-colour map duel.qzm is the control: it must be listed in both modes.
    gMultiplayerMode = mode;
    TSingleSelectionWindow window(kSelectNewGame);
    const std::vector<std::string> names = listedNames(window);
    const bool solo = std::find(names.begin(), names.end(), "solo.qzm") != names.end();
    EXPECT_EQ(solo, mode == kMultiplayerSingle) << mode;
    EXPECT_NE(std::find(names.begin(), names.end(), "duel.qzm"), names.end());
  }
}

TEST_F(SelectionTest, TheFolderListingMatchesTheExtensionExactly) {
  TempDir folder;
  const std::string longName = std::string(200, 'x') + ".gm1";
  const std::string tooLong = std::string(348, 'y') + ".gm1";
  for (const std::string& name : {std::string("b.gm1"), std::string("a.gm2"), std::string("c.cgm"),
                                  std::string("d.GM1"), std::string("e.tgm"), longName, tooLong}) {
    std::ofstream(folder.file(name)) << "x";
  }
  // The files were created with b before a, so the result is sorted by name. The ending may go on
  // after .gm, as in .gm1 and .gm2, but d.GM1 fails on case, and c.cgm and e.tgm have another
  // letter after the dot. The name of 204 characters comes back whole.
  EXPECT_EQ(ListFolderNames(folder.path(), ".gm"), (std::vector<std::string>{"a.gm2", "b.gm1", longName}));
  EXPECT_EQ(ListFolderNames(folder.path(), ".cgm"), (std::vector<std::string>{"c.cgm"}));
  // A folder that cannot be read gives an empty list and a message on the error stream, not a
  // failure the caller has to handle.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ListFolderNames(folder.file("missing"), ".gm").empty());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("scandir"), std::string::npos);
}

TEST_F(SelectionTest, ManyAndLongNamesScanClean) {
  TempDir install;
  fs::create_directories(install.file("maps"));
  char name[32];
  for (int i = 0; i < 6000; ++i) {
    std::snprintf(name, sizeof name, "n%04d.qzm", i);
    // Opening the stream is enough to create the file; nothing is written, so each of these 6000
    // maps has no header at all.
    std::ofstream(install.file(std::string("maps/") + name)) << "";
  }
  // With the extension these names are 200 characters long. The three empty files here, the 6000
  // before them and the real map below make the 6004 entries expected.
  for (char c : {'a', 'b', 'c'}) std::ofstream(install.file("maps/" + std::string(196, c) + ".qzm")) << "";
  fs::copy_file(kitMaps() + "/duel.qzm", install.file("maps/" + std::string(196, 'd') + ".qzm"));
  useInstallation(install.path());
  testing::internal::CaptureStderr();
  TSingleSelectionWindow window(kSelectNewGame);
  testing::internal::GetCapturedStderr();
  // The empty files are listed as unusable; the one map among them is the
  // one that can be started.
  EXPECT_EQ(window.entryCount, 6004);
  int usable = 0;
  for (int row = 0; row < window.filteredRows; ++row) {
    const scenarioListEntry& entry = *window.EntryOfRow(row);
    // The format id tells a usable entry from the rest: an entry for an empty file does not carry
    // the current one.
    if (entry.header.formatId != kScenarioFormatId) continue;
    ++usable;
    EXPECT_EQ(entry.fileName, std::string(196, 'd') + ".qzm");
  }
  EXPECT_EQ(usable, 1);
}

TEST_F(SelectionTest, LoadModeWithoutSavedGamesShowsOneEmptyRowAndTellsOnce) {
  // The folder exists but is empty, so what the window meets is a lack of saved games and not a
  // missing folder.
  fs::create_directories(std::string(zanthe_getprefpath()) + "/games");
  TSingleSelectionWindow window(kSelectLoadGame);
  EXPECT_EQ(window.entryCount, 0);
  EXPECT_EQ(window.EntryOfRow(0), nullptr);
  EXPECT_EQ(window.noSavedGamesNotice, 1);
  bool noticeUp = false, windowAgain = false, startDisabled = false;
  screen.MoveTo(10, 10);
  // The steps run in the order queued: this one finds the notice on top, Return closes it, the
  // next one finds the selection window on top again, and Escape closes that. A second notice
  // would still be on top at the later check.
  screen.Then([&] { noticeUp = gWindowManager->GetTopWindow() != &window; });
  tap(screen, kKeyReturn);
  screen.MoveTo(20, 20);
  screen.Then([&] {
    windowAgain = gWindowManager->GetTopWindow() == &window;
    startDisabled = !startEnabled(window);
  });
  tap(screen, kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_TRUE(noticeUp);
  EXPECT_TRUE(windowAgain) << "the notice comes once";
  EXPECT_TRUE(startDisabled);
}

TEST_F(SelectionTest, SortingByEachKeyBothWays) {
  TSingleSelectionWindow window(kSelectNewGame);
  ASSERT_GT(window.filteredRows, 5);
  // Gives the number a sort key compares. For key 3 the human-capable players weigh ten times the
  // players present: 2 of 3 gives 23 and 3 of 3 gives 33, so the second count only decides between
  // equal first counts while it stays below ten.
  auto value = [](const scenarioListEntry& e, int key) -> long {
    switch (key) {
      case 2: return e.header.mapSize;
      case 3: return e.header.humanCapablePlayers * 10 + e.header.playersPresent;
      case 4: return e.VictoryKind();
      case 5: return e.LossKind();
      default: return 0;
    }
  };
  for (int key = 1; key <= 5; ++key) {
    for (int descending : {0, 1}) {
      window.descending = descending;
      window.SortList(key, false, false);
      EXPECT_EQ(window.selectedRow, 0);
      for (int row = 1; row < window.filteredRows; ++row) {
        const scenarioListEntry& a = *window.EntryOfRow(row - 1);
        const scenarioListEntry& b = *window.EntryOfRow(row);
        // The difference of the two comparisons is -1, 0 or 1, the same form of result as a text
        // comparison, so one sign change serves the descending case for every key.
        int order = key == 1 ? CompareNoCase(a.header.name, b.header.name) : (value(a, key) > value(b, key)) - (value(a, key) < value(b, key));
        if (descending) order = -order;
        // Equal neighbours are allowed, as many maps share a size or a condition. Checking
        // neighbours is enough, since the order carries over from row to row.
        EXPECT_LE(order, 0) << "key " << key << " descending " << descending << " row " << row;
      }
    }
  }
  // The same button twice reverses and selects the first row.
  window.SortBy(2);
  // The loop ended on key 5, descending. Choosing a different key starts ascending again; only the
  // second press of the same key turns the order round.
  EXPECT_EQ(window.descending, 0);
  const int smallest = window.EntryOfRow(0)->header.mapSize;
  // The selection is moved off the first row so that the return to row 0 after the next sort can
  // be seen.
  window.SelectEntry(3, false);
  window.SortBy(2);
  EXPECT_EQ(window.descending, 1);
  EXPECT_EQ(window.selectedRow, 0);
  EXPECT_GT(window.EntryOfRow(0)->header.mapSize, smallest);
  // With a size filter a sort shows only that size.
  window.SetSizeFilter(72);
  window.SortBy(1);
  ASSERT_GT(window.filteredRows, 0);
  for (int row = 0; row < window.filteredRows; ++row) EXPECT_EQ(window.EntryOfRow(row)->header.mapSize, 72);
  // A filter of 0 means every size, so the rows shown and the entries held are equal in number
  // again.
  window.SetSizeFilter(0);
  EXPECT_EQ(window.filteredRows, window.entryCount);
}

TEST_F(SelectionTest, AutosavesComeFirstAscendingAndLastDescending) {
  TSingleSelectionWindow window(kSelectNewGame);
  // The window is constructed for a new game and switched by hand, so the saved-game order can be
  // tested without any saved games on disk.
  window.loadMode = true;
  window.entries.assign(4, scenarioListEntry{});
  const char* const names[] = {"beta.gm1", "autosave.gm1", "Alpha.gm1", "zeta.gm1"};
  for (int i = 0; i < 4; ++i) window.entries[i].fileName = names[i];
  // The count is held apart from the vector and has to be set with it. The rows shown still belong
  // to the kit's maps until SortList rebuilds them from the new entries.
  window.entryCount = 4;
  window.descending = 0;
  window.SortList(1, false, false);
  // A plain comparison without case would put Alpha before autosave, so autosave in front shows
  // the special rule. The entries are told apart by file name alone, since no header name was
  // filled in.
  EXPECT_EQ(listedNames(window), (std::vector<std::string>{"autosave.gm1", "Alpha.gm1", "beta.gm1", "zeta.gm1"}));
  window.descending = 1;
  window.SortList(1, false, false);
  EXPECT_EQ(listedNames(window), (std::vector<std::string>{"zeta.gm1", "beta.gm1", "Alpha.gm1", "autosave.gm1"}));
}

TEST_F(SelectionTest, KeysAndSliderMoveTheSelection) {
  TSingleSelectionWindow window(kSelectNewGame);
  window.ShowScenarioList();
  window.entries.assign(40, scenarioListEntry{});
  for (int i = 0; i < 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "m%02d.qzm", i);
    window.entries[i].fileName = name;
    window.entries[i].header.name = name;
    window.entries[i].header.mapSize = 36;
  }
  window.entryCount = 40;
  // Sorting rebuilds the rows shown from the 40 entries just put in. The names are numbered with
  // two digits, so row n holds entry n.
  window.SortList(1, false, false);
  struct Case {
    int selected, top, key, wantSelected, wantTop;
  };
  // The list shows 18 rows at once, so with 40 entries the top row goes no further than 22. A page
  // moves the top by 17 and the selection keeps its place in view: 30 with top 20 becomes 13 with
  // top 3. At an end the top stops and the selection moves only as far: 20 with top 15 becomes 5
  // with top 0. No selection, -1, counts as row 0, so page down from top 0 gives 17 and 17.
  const Case cases[] = {
      {0, 0, kKeyUp, 0, 0},           {5, 0, kKeyUp, 4, 0},          {5, 5, kKeyUp, 4, 4},
      {17, 0, kKeyDown, 18, 1},       {39, 22, kKeyDown, 39, 22},    {3, 0, kKeyDown, 4, 0},
      {20, 15, kKeyPageUp, 5, 0},     {30, 20, kKeyPageUp, 13, 3},   {5, 2, kKeyPageDown, 22, 19},
      {30, 20, kKeyPageDown, 32, 22}, {-1, 10, kKeyPageUp, 0, 0},    {-1, 0, kKeyPageDown, 17, 17},
  };
  for (const Case& c : cases) {
    // The selection, the top row and the slider are set together, so each case starts from a
    // consistent list and owes nothing to the case before.
    window.selectedRow = c.selected;
    window.topRow = c.top;
    window.listSlider->SetPosition(c.top);
    window.HandleListKey(c.key);
    EXPECT_EQ(window.selectedRow, c.wantSelected) << c.selected << " " << c.top << " " << c.key;
    EXPECT_EQ(window.topRow, c.wantTop) << c.selected << " " << c.top << " " << c.key;
    EXPECT_EQ(window.listSlider->GetPosition(), c.wantTop);
  }
  OnListSliderMoved(7, &window);
  EXPECT_EQ(window.topRow, 7);
}

TEST_F(SelectionTest, ADoubleClickWithin399MsStarts) {
  for (uint32_t gap : {399u, 400u}) {
    TSingleSelectionWindow window(kSelectNewGame);
    window.ShowScenarioList();
    // The clock is moved well past the double-click time before the first click, so that only the
    // gap between the two clicks matters.
    ScreenHarness::Advance(1000);
    screen.Click(150, 135);  // row 0
    // The advance is queued between the clicks. Called directly, it would move the clock before
    // either click had been played.
    screen.Then([gap] { ScreenHarness::Advance(gap); });
    screen.Click(150, 135);
    // At 400 ms the second click leaves the window open, so Escape has to end the loop. At 399 ms
    // that click ends it by itself, and the key would remain in the queue.
    if (gap == 400) tap(screen, kKeyEscape);
    const int result = window.DoModal();
    const int wanted = gap == 399 ? int{kSelectionRowFirst} : int{kRequesterAnswerCancel};
    EXPECT_EQ(result, wanted) << gap;
    if (gap == 399) {
      EXPECT_EQ(gNewGameMapName, window.EntryOfRow(0)->fileName);
    }
  }
}

// A double click is two clicks on one row within 399 ms: not the first
// click soon after the window opens, nor clicks on two rows.
TEST_F(SelectionTest, OnlyTwoClicksOnOneRowMakeADoubleClick) {
  struct clickCase {
    const char* name;
    uint32_t afterOpening;
    int firstRow;
    int secondRow;  // -1: no second click
    bool starts;
  };
  const clickCase cases[] = {
      {"one click at once after opening", 0, 0, -1, false},
      {"a click on each of two rows", 1000, 0, 1, false},
      {"two clicks on one row at once after opening", 0, 1, 1, true},
  };
  for (const clickCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSingleSelectionWindow window(kSelectNewGame);
    window.ShowScenarioList();
    ASSERT_GT(window.filteredRows, 1);
    ScreenHarness::Advance(c.afterOpening);
    // Rows are 25 pixels high and the first begins at 122, so 135 is near the middle of row 0 and
    // 160 near the middle of row 1.
    screen.Click(150, 135 + 25 * c.firstRow);
    if (c.secondRow >= 0) {
      // A gap of 100 ms is far inside the limit, so in the case with two rows only the change of
      // row can keep the clicks from counting as a double click.
      screen.Then([] { ScreenHarness::Advance(100); });
      screen.Click(150, 135 + 25 * c.secondRow);
    }
    if (!c.starts) tap(screen, kKeyEscape);
    const int result = window.DoModal();
    // A double click closes the window with the row's own item number: the first row's number plus
    // the row.
    EXPECT_EQ(result, c.starts ? int{kSelectionRowFirst} + c.secondRow : int{kRequesterAnswerCancel});
    if (!c.starts) {
      EXPECT_EQ(window.selectedRow, c.secondRow >= 0 ? c.secondRow : c.firstRow);
    }
  }
}

TEST_F(SelectionTest, TheDateLineShowsTheWholeYear) {
  // The old zone is copied because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  const char* oldZone = std::getenv("TZ");
  const std::string kept = oldZone ? oldZone : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // The month comes first, so this is the fourth of March. The hour has no leading zero but the
  // minutes do. The result holds only in UTC, hence the change of zone around it.
  EXPECT_EQ(FormatListDate(1772600760), "3/4/2026 - 5:06");
  // A zone that was not set is removed again rather than set to an empty text, which the C library
  // treats differently.
  if (oldZone) {
    setenv("TZ", kept.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(SelectionTest, AssignPlayerSlotsFillsTheSetUpFromTheHeader) {
  struct Colour {
    uint8_t human, computer;
  };
  struct Case {
    Colour colours[3];
    int humanCount;
    uint8_t presence[3], playerByte[3], playable[3];
  };
  // Colours 0-2 as given, the rest absent.
  const Case cases[] = {
      {{{1, 1}, {1, 1}, {0, 1}}, 1, {0, 0, 0}, {0, 10, 10}, {1, 1, 0}},
      {{{1, 1}, {1, 1}, {0, 1}}, 2, {0, 0, 0}, {0, 1, 10}, {1, 1, 0}},
      {{{1, 0}, {1, 1}, {0, 0}}, 1, {0, 0, 255}, {0, 10, 255}, {0, 1, 255}},
      {{{0, 1}, {1, 0}, {1, 1}}, 2, {0, 0, 0}, {10, 0, 1}, {0, 0, 1}},
  };
  // Human-capable colours are numbered 0, 1 and so on until humanCount is used up; the other
  // present colours get 10. In the last case colour 0 is for the computer only and gets 10, so the
  // two humans are colours 1 and 2 with 0 and 1. The playable byte is 1 only where both human and
  // computer are possible. A colour with neither is absent: 255 throughout.
  for (const Case& c : cases) {
    mapHeader header;
    header.formatId = kScenarioFormatId;
    header.mapSize = 36;
    for (int k = 0; k < 3; ++k) {
      header.players[k].canBeHuman = c.colours[k].human;
      header.players[k].canBeComputer = c.colours[k].computer;
      // Each colour allows exactly one town, so the town picked is certain: colour 0 has only bit
      // 2 set and must get town 2, colour 1 town 3, colour 2 town 4.
      header.players[k].allowedTownTypes = static_cast<uint8_t>(1u << (k + 2));
    }
    // The number of humans is read from this global, not passed in, so it is set before each call
    // and put back to 1 at the end of the test.
    gHumanPlayerCount = c.humanCount;
    world->setup = gameSetup{};
    EXPECT_TRUE(AssignPlayerSlots(*world, &header));
    const gameSetup& setup = world->setup;
    for (int k = 0; k < kPlayerCount; ++k) {
      const bool shown = k < 3;
      EXPECT_EQ(setup.colourOrder[k], k);
      EXPECT_EQ(setup.handicap[k], shown ? c.presence[k] : 255) << k;
      EXPECT_EQ(setup.playerByte[k], shown ? c.playerByte[k] : 255) << k;
      EXPECT_EQ(setup.playable[k], shown ? c.playable[k] : 255) << k;
      const bool present = shown && c.presence[k] == 0;
      EXPECT_EQ(setup.townType[k], present ? k + 2 : -1) << k;
    }
    EXPECT_EQ(setup.byte416, 255);
    EXPECT_EQ(setup.headerLoaded, 1);
    EXPECT_EQ(setup.humanCount, c.humanCount);
    EXPECT_EQ(setup.difficulty, 1);
  }
  // Another format changes only the header-loaded flag, byte 416 and the
  // human count.
  mapHeader older;
  older.formatId = 13;
  older.mapSize = 36;
  // A human-capable colour is given so that a header wrongly taken as current would show in the
  // player bytes.
  older.players[0].canBeHuman = 1;
  gHumanPlayerCount = 3;
  world->setup = gameSetup{};
  // The flag and the difficulty start at values other than those of a fresh set-up, so the flag
  // being cleared and the difficulty being kept can both be seen.
  world->setup.headerLoaded = 1;
  world->setup.difficulty = 4;
  EXPECT_TRUE(AssignPlayerSlots(*world, &older));
  gameSetup expected{};
  expected.byte416 = 255;
  expected.humanCount = 3;
  expected.difficulty = 4;
  EXPECT_EQ(std::memcmp(expected.playerByte, world->setup.playerByte, sizeof expected.playerByte), 0);
  EXPECT_EQ(world->setup.headerLoaded, 0);
  EXPECT_EQ(world->setup.byte416, 255);
  EXPECT_EQ(world->setup.humanCount, 3);
  EXPECT_EQ(world->setup.difficulty, 4);
  EXPECT_EQ(world->setup.handicap[0], 0);
  gHumanPlayerCount = 1;
}

TEST_F(SelectionTest, ConditionTextsKeepToTheirTables) {
  victoryCondition victory;
  // The text table is one ahead of the kinds, since its entry 0 is for no special condition: kind
  // 3 reads text 4.
  victory.kind = 3;
  victory.allowNormalVictory = 1;
  // The standard condition goes on the sentence after "or" in lower case.
  EXPECT_EQ(FormatVictoryText(victory), std::string(gVictoryTexts[4]) + " " + GeneralTextOrEmpty(5) + " defeat all enemies");
  victory.allowNormalVictory = 0;
  EXPECT_EQ(FormatVictoryText(victory), gVictoryTexts[4]);
  victory.kind = 11;  // outside the table: none
  victory.allowNormalVictory = 1;
  // An unknown kind falls back to entry 0 and gets no second half, even though normal victory is
  // allowed.
  EXPECT_EQ(FormatVictoryText(victory), gVictoryTexts[0]);
  lossCondition loss;
  // Loss texts are shifted by one in the same way: kind 2 reads text 3, and kind 3 is already
  // outside and falls back to entry 0.
  loss.kind = 2;
  EXPECT_EQ(FormatLossText(loss), gLossTexts[3]);
  loss.kind = 3;
  EXPECT_EQ(FormatLossText(loss), gLossTexts[0]);
}

// The hidden set-up panel's hot spots lie where the list's rows do; a
// click anywhere in a row, the name column included, selects that row.
TEST_F(SelectionTest, AClickAnywhereInARowSelectsIt) {
  TSingleSelectionWindow window(kSelectNewGame);
  window.ShowScenarioList();
  // Every visible row must hold an entry; a click below the last one would have nothing to select.
  ASSERT_GE(window.filteredRows, window.listRowCount);
  const int columns[] = {62, 100, 150, 190, 200, 240, 260, 290, 320, 365};
  std::vector<std::string> missed;
  for (int x : columns) {
    for (int row = 0; row < window.listRowCount; ++row) {
      // Keeps every two clicks further apart than the double-click time, so none of them can start
      // a game and end the loop early.
      screen.Then([] { ScreenHarness::Advance(1000); });
      screen.Click(x, 122 + 25 * row + 12);
      // The column and row are captured by value because the check runs later, inside DoModal,
      // when the loop variables are gone.
      screen.Then([&window, &missed, x, row] {
        if (window.selectedRow != row) {
          missed.push_back(std::to_string(x) + "," + std::to_string(row) + "->" + std::to_string(window.selectedRow));
        }
      });
    }
  }
  tap(screen, kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_TRUE(missed.empty()) << testing::PrintToString(missed);
}

// Scrolling, sorting, a size filter and a click on the selected row redraw
// the list alone: the right-hand side stays as the whole window draws it
// (the list's background does not cover it, nor does the screen that was
// there before the window come back under the team flags), and the
// slider's thumb stands where the list's top row is.
TEST_F(SelectionTest, RedrawingTheListLeavesTheDetailsAsTheWindowDrawsThem) {
  struct Case {
    const char* name;
    std::function<void(ScreenHarness&, TSingleSelectionWindow&)> act;
  };
  // Each queues its clicks, or runs its call from inside the loop.
  const Case cases[] = {
      {"the slider's upper arrow", [](ScreenHarness& s, TSingleSelectionWindow&) { s.Click(384, 98); }},
      {"a drag of the slider",
       [](ScreenHarness& s, TSingleSelectionWindow& w) {
         // Setting the slider's position and telling the window of it are two separate calls, both
         // needed to stand for a drag.
         s.Then([&w] {
           w.listSlider->SetPosition(3);
           OnListSliderMoved(3, &w);
         });
       }},
      {"sorting by name", [](ScreenHarness& s, TSingleSelectionWindow&) { s.Click(216, 108); }},
      {"sorting by size", [](ScreenHarness& s, TSingleSelectionWindow&) { s.Click(106, 106); }},
      {"the small maps", [](ScreenHarness& s, TSingleSelectionWindow&) { s.Click(183, 68); }},
      {"all maps", [](ScreenHarness& s, TSingleSelectionWindow&) { s.Click(371, 68); }},
      {"a row, then the same row", [](ScreenHarness& s, TSingleSelectionWindow&) {
         s.Click(150, 122 + 25 * 2 + 12);
         s.Then([] { ScreenHarness::Advance(1000); });
         s.Click(150, 122 + 25 * 2 + 12);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What the menu before the window left on the screen.
    screen.FillBack(0xF81F);
    // Constructed after the fill, so the window opens over the garish colour, and any of it
    // brought back on the right-hand side changes the checksum.
    TSingleSelectionWindow window(kSelectNewGame);
    window.ShowScenarioList();
    // The list must be longer than its view, or there would be nothing to scroll.
    ASSERT_GT(window.filteredRows, window.listRowCount);
    uint64_t drawn = 0, whole = 0;
    int sliderAt = -1;
    screen.MoveTo(5, 5);
    // Down the list first, so that a reset to its top shows.
    screen.Then([&] {
      // The number of rows less the number visible is the furthest top row, for example 22 for 40
      // rows and 18 visible.
      OnListSliderMoved(window.filteredRows - window.listRowCount, &window);
      window.listSlider->SetPosition(window.topRow);
      ScreenHarness::Advance(1000);
    });
    c.act(screen, window);
    screen.MoveTo(6, 6);
    screen.Then([&] {
      // The checksum and the slider's position are taken before the full redraw below, which would
      // otherwise hide what the partial redraw had left. The rectangle covers the details from x
      // 396 to 766, clear of the list.
      drawn = screen.Checksum(396, 6, 370, 585);
      sliderAt = window.listSlider->GetPosition();
      window.Redraw(false);
      window.DrawTexts();
      whole = screen.Checksum(396, 6, 370, 585);
    });
    tap(screen, kKeyEscape);
    EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
    EXPECT_EQ(drawn, whole);
    EXPECT_EQ(sliderAt, window.topRow);
  }
}

// "Map difficulty" stands over the map's difficulty at the left and fits
// its box; "Player difficulty" stands over the five buttons.
TEST_F(SelectionTest, TheDifficultyLabelsFitOverTheirValues) {
  TSingleSelectionWindow window(kSelectNewGame);
  font* small = ResourceManager::GetFont("smalfont.fnt");
  ASSERT_NE(small, nullptr);
  struct Label {
    int id;
    int valueLeft, valueRight;  // what the label names
  };
  // The edges are those of the value under each label. With the 8 pixels of tolerance used below,
  // label 131 must lie between 406 and 511.
  const Label labels[] = {{131, 414, 503}, {129, 506, 666}, {130, 666, 749}};
  for (const Label& label : labels) {
    SCOPED_TRACE(label.id);
    const auto* text = dynamic_cast<const textWidget*>(window.FindWidget(label.id));
    ASSERT_NE(text, nullptr);
    const int width = small->TextWidth(text->GetText());
    EXPECT_LE(width, text->width) << text->GetText() << " is cut";
    // The text is centred in its box, so half the spare width lies to its left: 60 pixels of text
    // in a box of 100 start 20 in from its edge.
    const int left = text->x + (text->width - width) / 2;
    EXPECT_GE(left, label.valueLeft - 8) << text->GetText();
    EXPECT_LE(left + width, label.valueRight + 8) << text->GetText();
  }
  // Gives back the font taken by GetFont above.
  ResourceManager::Release(small);
}

TEST_F(SelectionTest, TheWindowListingTheKitsMaps) {
  TSingleSelectionWindow window(kSelectNewGame);
  std::string golden;
  tap(screen, 's');  // the list panel
  screen.MoveTo(5, 5);
  // The comparison runs inside the loop because the window has to be open and drawn when its
  // picture is taken; it is queued after the key that opens the list and before the one that
  // closes the window.
  screen.Then([&] { golden = screen.CompareWithGolden("selection_window.png"); });
  tap(screen, kKeyEscape);
  EXPECT_EQ(window.DoModal(), kRequesterAnswerCancel);
  EXPECT_EQ(golden, "");
}

}  // namespace
