// The split window on the kit's screen: the slider's positions under the
// locks, typed counts held to the stack, OK's limits, Cancel, and the
// window's picture.
#include "game/heroes/creature_table.h"
#include "game/shell/key_symbols.h"
#include "game/state/army_group.h"
#include "game/town/screens/split_window.h"
#include "game/ui/slider.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each window test queues its input on the harness first (keys, clicks and Then callbacks), and
// the RunSplitWindow call that follows plays it back while the window is up. The callbacks read
// the open window and copy what they see into locals. The armies are checked once the call has
// returned. The order matters: anything queued after the call would come too late for that window.
// ParseSplitCount is tested on its own, without a window.
constexpr int kPikes = 1;

using Stacks = std::vector<std::pair<int, int>>;  // creature (-1 empty), count; slot by slot

// Slots past the end of the list keep what a new armyGroup holds, and the Cancel test relies on
// that being type -1. The list must not be longer than armyGroup::kSlots, since nothing here
// checks the index.
armyGroup armyOf(const Stacks& stacks) {
  armyGroup army;
  for (size_t i = 0; i < stacks.size(); ++i) {
    army.type[i] = stacks[i].first;
    army.count[i] = stacks[i].second;
  }
  return army;
}

class SplitWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // LoadCreatureTraits works on a global table, so its earlier content is copied first and put
    // back in TearDown, which keeps later tests independent of this one.
    saved_ = gCreatureTraits;
    LoadCreatureTraits();
  }
  void TearDown() override { gCreatureTraits = saved_; }

  // Queues a press and a release for each key, in order. The key goes in as both arguments, so a
  // digit such as '9' serves as key and as character.
  void type(const std::vector<int>& keys) {
    for (int key : keys) {
      screen.Key(key, key);
      screen.KeyUp(key, key);
    }
  }
  void clickLeftField() { screen.Click(177 + 20 + 50, 20 + 218 + 18); }
  // The split window on top.
  static TSplitWindow* open() { return dynamic_cast<TSplitWindow*>(gWindowManager->GetTopWindow()); }
  // Follows open() without a null check, so it may be called only from a Then callback while the
  // split window is on top.
  static std::pair<std::string, std::string> fields() {
    return {open()->leftField->GetText(), open()->rightField->GetText()};
  }

  testing_support::ScreenHarness screen;

 private:
  std::array<creatureTraits, kCreatureCount> saved_;
};

// Ten pikes with the left side locked: the right may take 0 to 9, which makes ten slider positions
// instead of eleven. The callback is queued ahead of the keys, so it sees the slider untouched at
// 0. The typed 99 is then held to 9, leaving 1 on the left.
TEST_F(SplitWindowTest, ALockedOnlyStackGivesOnePositionFewerAndKeepsOne) {
  armyGroup army = armyOf({{kPikes, 10}});
  int positions = 0, position = -1;
  screen.Then([&] {
    positions = open()->divider->count;
    position = open()->divider->GetPosition();
  });
  type({'9', '9', kKeyReturn});
  RunSplitWindow(army, 0, true, army, 1, false);
  EXPECT_EQ(positions, 10);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(army.count[0], 1) << "the left keeps one";
  EXPECT_EQ(army.type[1], kPikes);
  EXPECT_EQ(army.count[1], 9);
  EXPECT_EQ(screen.Pending(), 0u);
}

// The left field starts at "10", so two backspaces clear it before 99 is typed. The count is held
// to 10, the right shows 0 and the slider stays at 0. Escape then leaves slot 1 empty with type
// -1.
TEST_F(SplitWindowTest, ATypedCountIsHeldToTheStack) {
  armyGroup army = armyOf({{kPikes, 10}});
  std::pair<std::string, std::string> shown;
  int position = -1;
  clickLeftField();
  type({kKeyBackspace, kKeyBackspace, '9', '9'});
  screen.Then([&] {
    shown = fields();
    position = open()->divider->GetPosition();
  });
  type({kKeyEscape});
  RunSplitWindow(army, 0, false, army, 1, false);
  EXPECT_EQ(shown, std::make_pair(std::string("10"), std::string("0")));
  EXPECT_EQ(position, 0);
  EXPECT_EQ(army.count[0], 10) << "Cancel changes nothing";
  EXPECT_EQ(army.type[1], -1);
}

// The stacks of 10 and 2 make 12, and the right may hold 1 to 11. Its field starts at "2", so one
// backspace clears it: a typed 0 is raised to 1, 99 is cut to 11, and 5 leaves 7 on the left.
TEST_F(SplitWindowTest, ALockedOneStackRightSideNeverEmptiesNorTakesAll) {
  struct Case {
    std::vector<int> typed;
    int left, right;
  } cases[] = {{{kKeyBackspace, '0'}, 11, 1}, {{'9', '9'}, 1, 11}, {{kKeyBackspace, '5'}, 7, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    armyGroup a = armyOf({{kPikes, 10}});
    armyGroup b = armyOf({{kPikes, 2}});
    std::vector<int> keys = c.typed;
    keys.push_back(kKeyReturn);
    type(keys);
    RunSplitWindow(a, 0, false, b, 0, true);
    EXPECT_EQ(a.count[0], c.left);
    EXPECT_EQ(b.count[0], c.right);
    EXPECT_EQ(b.type[0], kPikes);
  }
}

TEST_F(SplitWindowTest, CancelAfterEditsChangesNothing) {
  armyGroup a = armyOf({{kPikes, 10}});
  armyGroup b = armyOf({{kPikes, 3}});
  type({'5', kKeyEscape});
  RunSplitWindow(a, 0, false, b, 0, false);
  EXPECT_EQ(a.count[0], 10);
  EXPECT_EQ(b.count[0], 3);
}

// The pairs are the same slot twice, two different creatures, no source slot, a target past the
// last slot, and an empty source. No input is queued, so a window that did open would get no key
// to close it.
TEST_F(SplitWindowTest, ThingsThatCannotBeSplitOpenNothing) {
  armyGroup a = armyOf({{kPikes, 10}, {kPikes + 1, 4}});
  const armyGroup before = a;
  for (auto [slotA, slotB] : {std::pair{0, 0}, {0, 1}, {-1, 2}, {0, 7}, {5, 2}}) {
    RunSplitWindow(a, slotA, false, a, slotB, false);
  }
  for (int s = 0; s < armyGroup::kSlots; ++s) {
    EXPECT_EQ(a.type[s], before.type[s]);
    EXPECT_EQ(a.count[s], before.count[s]);
  }
}

// The sum would be INT32_MAX + 4, so the total is capped at INT32_MAX. The left keeps its
// INT32_MAX - 1 and the right shows the 1 that remains. A slider for that total would need one
// position more than an int holds.
TEST_F(SplitWindowTest, TwoStacksBeyondTheIntLimitStopAtIt) {
  armyGroup a = armyOf({{kPikes, INT32_MAX - 1}});
  armyGroup b = armyOf({{kPikes, 5}});
  int32_t total = 0, positions = 0;
  std::pair<std::string, std::string> shown;
  screen.Then([&] {
    total = open()->total;
    positions = open()->divider->count;
    shown = fields();
  });
  type({kKeyReturn});
  RunSplitWindow(a, 0, false, b, 0, false);
  EXPECT_EQ(total, INT32_MAX);
  EXPECT_EQ(positions, INT32_MAX) << "one position short of the count: no overflow";
  EXPECT_EQ(shown, std::make_pair(std::to_string(INT32_MAX - 1), std::string("1")));
  // Added in 64 bits, because two int32_t counts could overflow in the very sum that checks the
  // limit.
  EXPECT_EQ(int64_t{a.count[0]} + b.count[0], INT32_MAX) << "the merge stops at the limit";
  EXPECT_GE(a.count[0], 0);
  EXPECT_GE(b.count[0], 0);
}

// Reading stops at the first character that is no digit, so "7x" gives 7 and "abc" gives 0. Values
// above the limit become the limit, even with more digits than an int32_t can hold, and a negative
// limit gives 0.
TEST(SplitCount, ReadAsABoundedDecimal) {
  struct Case {
    const char* text;
    int32_t limit;
    int32_t value;
  } cases[] = {{"", 10, 0},         {"abc", 10, 0},           {"7x", 10, 7},         {"99", 10, 10},
               {"0", 10, 0},        {"99999999999999", INT32_MAX, INT32_MAX},      {"5", -3, 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseSplitCount(c.text, c.limit), c.value) << c.text;
}

TEST_F(SplitWindowTest, TheWindow) {
  armyGroup army = armyOf({{kPikes, 10}, {kPikes, 4}});
  std::string golden;
  // Parks the pointer at a fixed point, so the picture does not depend on where it was left.
  screen.MoveTo(2, 2);
  screen.Then([&] { golden = screen.CompareWithGolden("split_window.png"); });
  type({kKeyEscape});
  RunSplitWindow(army, 0, false, army, 1, false);
  EXPECT_EQ(golden, "");
}

}  // namespace
