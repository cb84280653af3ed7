// The town screen's army rows as the player uses them with the mouse: the
// status text and pending action between two places, what a click then
// does to the armies, and the heroes' moves between garrison and gate.
#include "game/heroes/creature_table.h"
#include "game/popups/view_army_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/town/screens/army_strip.h"
#include "game/town/screens/skeleton_window.h"
#include "game/town/screens/split_window.h"
#include "game/ui/window_manager.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

using town_testing::kLeaveX;
using town_testing::kLeaveY;

namespace {

// The tests play the town screen with the mouse: they set up a town and its heroes, queue presses,
// callbacks and a final click on the leave button, and OpenTownScreen then runs the queue.
// Pointing at a place sets the status text and the pending action, and the click carries that
// action out, so callbacks that read them stand between the two. Armies and hero places are
// checked after the screen has closed. One test goes through many moves in a table, and the others
// cover the split frames, the heroes' moves and the skeleton transformer.
constexpr int kSplitX = 744 + 24;
constexpr int kSplitY = 382 + 15;

// Creatures of the cases.
constexpr int kPikes = 1;
constexpr int kArchers = 2;
constexpr int kGriffins = 3;

using Stacks = std::vector<std::pair<int, int>>;  // creature (-1 empty), count; slot by slot

// Slots past the list stay as a new armyGroup has them, so an empty list gives an empty army.
armyGroup armyOf(const Stacks& stacks) {
  armyGroup army;
  for (size_t i = 0; i < stacks.size(); ++i) {
    army.type[i] = stacks[i].first;
    army.count[i] = stacks[i].second;
  }
  return army;
}

std::string command(int entry) { return gTownCommandText[entry] ? gTownCommandText[entry] : ""; }
std::string name(int creature, bool plural) {
  const char* text = CreatureName(creature, plural);
  return text ? text : "";
}

// A slot counts as empty if it has no creature or no count, so a creature number left behind at
// count 0 equals a cleared slot. Filled slots must agree in creature, count and position.
bool sameArmy(const armyGroup& a, const armyGroup& b) {
  for (int i = 0; i < armyGroup::kSlots; ++i) {
    const bool emptyA = a.type[i] == -1 || a.count[i] <= 0;
    const bool emptyB = b.type[i] == -1 || b.count[i] <= 0;
    if (emptyA != emptyB || (!emptyA && (a.type[i] != b.type[i] || a.count[i] != b.count[i]))) return false;
  }
  return true;
}

// Only for failure messages: an army prints like "1x10 2x3 ", one pair for each slot, empty ones
// included.
std::string describe(const armyGroup& army) {
  std::string text;
  for (int i = 0; i < armyGroup::kSlots; ++i) text += std::to_string(army.type[i]) + "x" + std::to_string(army.count[i]) + " ";
  return text;
}

// What the creature window showed: its creature and count.
struct ViewedSlot {
  int creature = -1;
  int count = 0;
};
// Global, so the callback that notes the creature window can do without captures. It has to be
// reset before each case, or an earlier view would count for a later one.
ViewedSlot gViewed;

class TownArmyTest : public town_testing::TownScreenTest {
 protected:
  void SetUp() override {
    TownScreenTest::SetUp();
    localPlayer();
    gViewed = {};
  }

  // Kept apart from SetUp because freshTown resets the player and has to set these flags again.
  void localPlayer() {
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
  }
  // A town of player 0 alone in its list, at its own place of the map
  // (heroes of earlier towns still stand at theirs).
  town& freshTown(int type, int x, int y = 10) {
    // The earlier town leaves the list here, so a reference to it must not be used after this
    // call.
    g().towns.clear();
    g().players[0].Reset();
    localPlayer();
    return addTown(type, 0, x, y);
  }

  // The centre of a slot (0-6) or of the owner picture (-1) of a row.
  static int placeX(int slot) { return kTownStripX + 29 + (slot < 0 ? 0 : 64 + 62 * slot); }
  // Row 0 is the garrison on top, any other row the visitor below.
  static int placeY(int row) { return (row == 0 ? kTownTopStripY : kTownBottomStripY) + 24; }
  void point(int row, int slot) { screen.MoveTo(placeX(slot), placeY(row)); }
  // Points before clicking, because the pending action is settled by where the pointer rests.
  void press(int row, int slot) {
    point(row, slot);
    screen.Click(placeX(slot), placeY(row));
  }

  // The army is replaced after the hero is placed, so the troops he came with do not matter.
  hero& visitorOf(town& home, int id, const Stacks& army) {
    hero& visitor = heroInGate(home, id, 0);
    home.visitingHero = static_cast<int8_t>(id);
    visitor.army = armyOf(army);
    return visitor;
  }
  // The hero is first stood in the gate and then hidden in the garrison, so a visitor can be set
  // up at the same town afterwards.
  hero& garrisonOf(town& home, int id, const Stacks& army) {
    hero& keeper = heroInGate(home, id, 0);
    g().players[0].HideHeroInGarrison(id);
    home.garrisonHero = static_cast<int8_t>(id);
    keeper.army = armyOf(army);
    return keeper;
  }
};

struct Place {
  int row;
  int slot;
};

// Row 0 is the garrison and row 1 the visitor. Each case selects a place, perhaps presses the
// split button, points at the target and clicks. An action of -2 marks a refused move: the hero's
// last stack may not leave him, while the town's own army may be emptied.
TEST_F(TownArmyTest, StatusTextsAndActionsBetweenTwoPlaces) {
  struct Case {
    const char* name;
    Stacks garrison, hero;
    Place selected, target;
    bool split;
    std::string text;
    int action;
    Stacks garrisonAfter, heroAfter;
    bool viewed;
    // What is typed into the split window's right field before OK.
    std::vector<int> typed = {};
  };
  const std::string pikes = name(kPikes, true), pike = name(kPikes, false);
  ASSERT_FALSE(pikes.empty());
  // Texts differ in using the singular or the plural. If both names were equal, a wrong choice
  // would go unnoticed.
  ASSERT_NE(pikes, pike);
  // In the split cases the right field starts with the target's count. With 11 pikes and an empty
  // target, typing 5 leaves 6 and 5. Onto one pike, backspace and 6 share the 11 as 5 and 6. Where
  // a merge would pass the int limit, the target stops at INT32_MAX and the source slot still ends
  // up empty, so the surplus is gone.
  const Case cases[] = {
      {"the same stack views it", {{kPikes, 10}}, {{kArchers, 2}}, {0, 0}, {0, 0}, false,
       FormatString(command(4).c_str(), pikes.c_str()), 1, {{kPikes, 10}}, {{kArchers, 2}}, true},
      {"an empty slot moves", {{kPikes, 10}}, {{kArchers, 2}}, {0, 0}, {0, 3}, false,
       FormatString(command(6).c_str(), pikes.c_str()), 3, {{-1, 0}, {-1, 0}, {-1, 0}, {kPikes, 10}}, {{kArchers, 2}},
       false},
      {"another creature exchanges", {{kPikes, 10}, {kGriffins, 4}}, {{kArchers, 2}}, {0, 0}, {0, 1}, false,
       FormatString(command(7).c_str(), pikes.c_str(), name(kGriffins, true).c_str()), 3,
       {{kGriffins, 4}, {kPikes, 10}}, {{kArchers, 2}}, false},
      {"the same creature merges", {{kPikes, 10}}, {{kPikes, 4}, {kArchers, 2}}, {0, 0}, {1, 0}, false,
       FormatString(command(2).c_str(), pike.c_str()), 2, {}, {{kPikes, 14}, {kArchers, 2}}, false},
      {"the merge stops at the limit", {{kPikes, INT32_MAX - 1}}, {{kPikes, 5}, {kArchers, 2}}, {1, 0}, {0, 0}, false,
       FormatString(command(2).c_str(), pike.c_str()), 2, {{kPikes, INT32_MAX}}, {{-1, 0}, {kArchers, 2}}, false},
      {"split into an empty slot", {{kPikes, 11}}, {{kArchers, 2}}, {0, 0}, {0, 2}, true,
       FormatString(command(3).c_str(), pike.c_str()), 5, {{kPikes, 6}, {-1, 0}, {kPikes, 5}}, {{kArchers, 2}}, false,
       {'5'}},
      {"split onto the same creature", {{kPikes, 10}}, {{kPikes, 1}, {kArchers, 2}}, {0, 0}, {1, 0}, true,
       FormatString(command(0).c_str(), pike.c_str()), 5, {{kPikes, 5}}, {{kPikes, 6}, {kArchers, 2}}, false,
       {kKeyBackspace, '6'}},
      {"the hero's only stack stays", {{kPikes, 10}}, {{kArchers, 2}}, {1, 0}, {0, 3}, false, command(5), -2,
       {{kPikes, 10}}, {{kArchers, 2}}, false},
      {"the hero's only stack stays when splitting", {{kPikes, 10}}, {{kArchers, 2}}, {1, 0}, {0, 3}, true,
       command(1), -2, {{kPikes, 10}}, {{kArchers, 2}}, false},
      {"the town's own army may be emptied", {{kPikes, 10}}, {{kArchers, 2}}, {0, 0}, {1, 2}, false,
       FormatString(command(6).c_str(), pikes.c_str()), 3, {}, {{kArchers, 2}, {-1, 0}, {kPikes, 10}}, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Town and hero get a new place and a new id in each case, since heroes of earlier cases are
    // still on the map: the first town stands at x 3, the next at x 6.
    town& home = freshTown(0, 3 + 3 * index);
    home.garrisonArmy = armyOf(c.garrison);
    hero& visitor = visitorOf(home, 20 + index, c.hero);
    ++index;
    gViewed = {};
    std::string text;
    // No case expects -99, so a callback that did not run shows up as a failure.
    int action = -99;
    press(c.selected.row, c.selected.slot);
    // The stack must be selected first, as the split button works on the selection.
    if (c.split) screen.Click(kSplitX, kSplitY);
    point(c.target.row, c.target.slot);
    screen.Then([&] {
      text = status();
      action = gTownManager->pendingAction;
    });
    // A bare click is enough, because the pointer has been over the target since before the
    // callback.
    screen.Click(placeX(c.target.slot), placeY(c.target.row));
    if (c.viewed) {
      // The creature window is up: noted, then closed.
      screen.Then([] {
        if (auto* view = dynamic_cast<TViewArmyWindow*>(gWindowManager->topWindow)) {
          gViewed = {view->creatureType, view->count};
        }
      });
      screen.Key(kKeyEscape);
      screen.KeyUp(kKeyEscape);
    }
    // The click has opened the split window, so these keys go to its right field, and Return
    // confirms them.
    if (!c.typed.empty()) {
      for (int key : c.typed) {
        screen.Key(key, key);
        screen.KeyUp(key, key);
      }
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(home.id);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(action, c.action);
    EXPECT_TRUE(sameArmy(home.garrisonArmy, armyOf(c.garrisonAfter))) << describe(home.garrisonArmy);
    EXPECT_TRUE(sameArmy(visitor.army, armyOf(c.heroAfter))) << describe(visitor.army);
    EXPECT_EQ(gViewed.creature != -1, c.viewed);
    if (c.viewed) {
      // Reads the garrison after the screen has closed. That works because the one viewing case
      // targets the top row and leaves the army as it was.
      EXPECT_EQ(gViewed.creature, home.garrisonArmy.type[c.target.slot]);
      EXPECT_EQ(gViewed.count, home.garrisonArmy.count[c.target.slot]);
    }
  }
}

// The ten pikes in the first garrison slot are selected. Archers in either row are no target, as a
// split needs the same creature or an empty slot.
TEST_F(TownArmyTest, SplitModeFramesWhereTheStackMayGo) {
  town& home = addTown(0, 0);
  home.garrisonArmy = armyOf({{kPikes, 10}, {kArchers, 3}, {kPikes, 2}});
  visitorOf(home, 5, {{kArchers, 2}, {kPikes, 1}});
  std::vector<int> framed;
  press(0, 0);
  screen.Click(kSplitX, kSplitY);
  screen.Then([&] {
    for (int item = kStripItemTopFrames; item < kStripItemBottomFrames + 7; ++item) {
      // The loop runs across both blocks of seven frames. The item numbers between them belong to
      // other things and are skipped.
      if (item >= kStripItemTopFrames + 7 && item < kStripItemBottomFrames) continue;
      if (gTownManager->window->FindWidget(item)->flags & kWidgetVisible) framed.push_back(item);
    }
  });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  // The top row's other pikes and empty slots, the bottom row's pikes and
  // empty slots; never the selected stack.
  const std::vector<int> expected = {117, 118, 119, 120, 121, 141, 142, 143, 144, 145, 146};
  EXPECT_EQ(framed, expected);
}

// Each block sets up its own town and runs a whole visit to the screen. Slot -1 is the owner's
// picture, so pressing it in one row and then in the other asks for a hero to move.
TEST_F(TownArmyTest, TheHeroesMoveBetweenGarrisonAndGate) {
  std::string requester;
  {
    SCOPED_TRACE("the visitor moves into a garrison without a hero");
    town& home = addTown(0, 0);
    home.garrisonArmy = armyOf({{kPikes, 3}});
    hero& visitor = visitorOf(home, 5, {{kArchers, 4}});
    std::string text;
    press(1, -1);
    point(0, -1);
    screen.Then([&] { text = status(); });
    screen.Click(placeX(-1), placeY(0));
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(home.id);
    EXPECT_EQ(text, FormatString(command(6).c_str(), visitor.name));
    EXPECT_EQ(home.garrisonHero, 5);
    EXPECT_EQ(home.visitingHero, -1);
    // The town's troops join the hero behind his own: the archers stay in slot 0 and the pikes
    // take slot 1.
    EXPECT_TRUE(sameArmy(visitor.army, armyOf({{kArchers, 4}, {kPikes, 3}}))) << describe(visitor.army);
  }
  {
    SCOPED_TRACE("a garrison that does not fit into the hero's army");
    town& home = freshTown(0, 14, 14);
    // Seven creatures meet seven others, all different, so there is neither a free slot nor a
    // stack to merge with.
    home.garrisonArmy = armyOf({{10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}});
    hero& visitor = visitorOf(home, 6, {{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}, {26, 1}});
    press(1, -1);
    press(0, -1);
    answerRequester(&requester);
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(home.id);
    EXPECT_EQ(requester, GeneralTextOrEmpty(276));
    // A missing text would read as empty on both sides of the check above, so the message must
    // also have some content.
    EXPECT_FALSE(requester.empty());
    EXPECT_EQ(home.garrisonHero, -1);
    EXPECT_EQ(home.visitingHero, visitor.id);
  }
  {
    SCOPED_TRACE("a player with eight heroes keeps the garrison hero in");
    town& home = freshTown(0, 18, 18);
    hero& keeper = garrisonOf(home, 7, {{kPikes, 2}});
    // The count is raised by hand without eight real heroes, so the true value is put back once
    // the screen has closed.
    const uint8_t heroes = g().players[0].heroCount;
    g().players[0].heroCount = 8;
    std::string text;
    press(0, -1);
    point(1, -1);
    screen.Then([&] { text = status(); });
    screen.Click(placeX(-1), placeY(1));
    answerRequester(&requester);
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(home.id);
    g().players[0].heroCount = heroes;
    // The status line still promises the move. The refusal comes only with the click, as a
    // requester.
    EXPECT_EQ(text, FormatString(command(6).c_str(), keeper.name));
    EXPECT_EQ(requester, FormatString(GeneralTextOrEmpty(19).c_str(), 8));
    EXPECT_EQ(home.garrisonHero, keeper.id);
  }
  {
    SCOPED_TRACE("a garrison hero without troops stays in");
    town& home = freshTown(0, 22, 22);
    hero& keeper = garrisonOf(home, 8, {});
    press(0, -1);
    press(1, -1);
    answerRequester(&requester);
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(home.id);
    // Here it is the empty army that stops the hero and not the number of heroes, hence the other
    // message.
    EXPECT_EQ(requester, GeneralTextOrEmpty(20));
    EXPECT_EQ(home.garrisonHero, keeper.id);
  }
  {
    SCOPED_TRACE("space swaps the two heroes");
    town& home = freshTown(0, 26, 26);
    garrisonOf(home, 9, {{kPikes, 2}});
    visitorOf(home, 10, {{kArchers, 2}});
    // Needs no selection: the key alone trades the two places.
    screen.Key(kKeySpace);
    screen.KeyUp(kKeySpace);
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(home.id);
    EXPECT_EQ(home.garrisonHero, 10);
    EXPECT_EQ(home.visitingHero, 9);
  }
}

TEST_F(TownArmyTest, TheTransformerTakesTheDefendersWhenTheGarrisonRowIsSelected) {
  armyGroup* transformed = nullptr;
  town& home = addTown(4, 0);
  build(home, {kBuildingSpecial3});
  home.garrisonArmy = armyOf({{kPikes, 3}});
  visitorOf(home, 5, {{kArchers, 2}});
  // Starts at a real slot number, so kNoSlot can only come from the callback.
  int selectedAfter = 0;
  press(0, 0);
  screen.Then([&] {
    gTownManager->OpenSkeletonTransformer();
    // Read after the call, to show that opening the transformer drops the selection made by the
    // press above.
    selectedAfter = gTownManager->selectedSlot;
  });
  // The transformer's window notes the army it works on; its cancel
  // closes it.
  screen.Then([&] {
    auto* window = gWindowManager ? dynamic_cast<type_skeleton_window*>(gWindowManager->GetTopWindow()) : nullptr;
    transformed = window ? window->armies[0] : nullptr;
  });
  screen.Click(100 + 392 + 32, 67 + 416 + 16);
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  // Compares addresses: the transformer works on the garrison's own army and not on a copy or on
  // the visitor's.
  EXPECT_EQ(transformed, &home.garrisonArmy);
  EXPECT_EQ(selectedAfter, kNoSlot);
  EXPECT_EQ(home.garrisonArmy.type[0], kPikes) << "the strips only display; cancel gives back what the transformer took";
}

}  // namespace
