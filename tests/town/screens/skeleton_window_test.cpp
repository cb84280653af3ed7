// The skeleton transformer's window on the kit's screen: what each creature
// becomes, the moves, swaps and merges between the two sides, all creatures
// and cancel, the creature window on a right click, a close by the network
// layer, and its picture.
#include "game/heroes/creature_table.h"
#include "game/shell/key_symbols.h"
#include "game/popups/view_army_window.h"
#include "game/town/screens/skeleton_window.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace state_testing;

namespace {

constexpr int kLevelSix = 27;  // faction 1's upgraded level-6 creature
constexpr int kBones = 56;
constexpr int kWraiths = 68;

// The window is built on the fixture's army and works on it directly, so the tests can read the
// left side from army and the right side from window.transformerArmy. Clicks and checks are queued
// on the screen and played in order by RunModal(). Two clicks make one action: the first chooses a
// slot, the second says where to. Each script ends with Cancel, which closes the window and gives
// the right side's stacks back to the army.
class SkeletonTransformer : public ScreenTurnWorld {
 protected:
  void clickSlot(type_skeleton_window& window, int side, int slot, bool right = false) {
    // The portraits of both sides lie in one list, seven to a side. Side 0 is the army and side 1
    // the transformer, so side 1, slot 3 is portrait 1 * 7 + 3 = 10.
    widget* w = window.portraits[static_cast<size_t>(side * 7 + slot)];
    const int px = w->ScreenX() + w->width / 2, py = w->ScreenY() + w->height / 2;
    if (right) {
      screen.RightDown(px, py);
      screen.RightUp(px, py);
    } else {
      screen.Click(px, py);
    }
  }
  // The place is read when the click is queued and not when it is played. The window must already
  // exist, which is why the tests build it before they write the script.
  void clickItem(type_skeleton_window& window, int item) {
    widget* w = window.FindWidget(item);
    screen.Click(w->ScreenX() + w->width / 2, w->ScreenY() + w->height / 2);
  }
  static bool enabled(type_skeleton_window& window, int item) {
    return (window.FindWidget(item)->flags & kWidgetDisabled) == 0;
  }
  // Writes an army as slot:type x count with a space after each stack, so 4 creatures of type 27
  // in slot 0 give "0:27x4 ". Empty slots are left out, and one comparison covers slots, types and
  // counts together.
  static std::string describe(const armyGroup& army) {
    std::string text;
    for (int i = 0; i < armyGroup::kSlots; ++i) {
      if (army.type[i] != -1) text += std::to_string(i) + ":" + std::to_string(army.type[i]) + "x" +
                                      std::to_string(army.count[i]) + " ";
    }
    return text;
  }
  armyGroup army;
};

TEST(SkeletonTransformTable, EachCreatureHasItsTarget) {
  for (int creature = 0; creature < kCreatureCount; ++creature) {
    SCOPED_TRACE(creature);
    // Six creatures become wraiths, the others below the war machines become bones, and from the
    // first war machine on the entry is 0.
    const bool levelSixOfOneFiveSeven = creature == 26 || creature == 27 || creature == 82 || creature == 83 ||
                                        creature == 110 || creature == 111;
    const int expected = creature >= kFirstWarMachine ? 0 : levelSixOfOneFiveSeven ? kWraiths : kBones;
    EXPECT_EQ(gSkeletonTransformTable[creature], expected);
    // Bones have bones as their own target, so there is nothing to do for them. Wraiths are not
    // exempt: their target is bones.
    EXPECT_EQ(IsTransformable(creature), creature != kBones && creature < kFirstWarMachine);
  }
  // Numbers outside the table, among them the -1 of an empty slot, must be answered with false.
  for (int outside : {-1, 122, 1000}) EXPECT_FALSE(IsTransformable(outside));
}

TEST(SkeletonTransformTable, AllCreaturesKeepTheirSlotWhenItIsFree) {
  armyGroup from, to;
  from.Add(3, 5, 0);
  from.Add(7, 2, 2);
  from.Add(9, 4, 4);
  to.Add(11, 1, 2);
  to.Add(9, 6, 4);
  // Creature 3 keeps slot 0 and creature 9 joins its like in slot 4, 4 + 6 = 10. Creature 7 finds
  // slot 2 taken by 11 and goes to slot 1, since slot 0 has been filled by then.
  MoveAllCreatures(from, to);
  EXPECT_FALSE(from.HasAnyStack());
  EXPECT_EQ(to.type[0], 3);
  EXPECT_EQ(to.type[1], 7) << "slot 2 taken: the first empty slot";
  EXPECT_EQ(to.count[4], 10) << "the same creature merges";
}

TEST_F(SkeletonTransformer, TransformsTheRightSideOnly) {
  army.Add(kLevelSix, 20, 0);
  army.Add(kWraiths, 5, 1);
  army.Add(kBones, 7, 2);
  army.Add(12, 3, 3);
  type_skeleton_window window(army);
  // The right side is still empty. What the army holds on the left does not enable the button.
  EXPECT_FALSE(enabled(window, kTransformerTransform));
  // Three stacks to the right, each into the empty slot of the same number.
  for (int slot : {0, 1, 2}) {
    clickSlot(window, 0, slot);
    clickSlot(window, 1, slot);
  }
  // Bones alone leave the button disabled.
  clickSlot(window, 1, 0);
  // Slots 0 and 1 go back to the army, which leaves only the bones in slot 2 on the right.
  clickSlot(window, 0, 0);
  clickSlot(window, 1, 1);
  clickSlot(window, 0, 1);
  screen.Then([&] {
    EXPECT_EQ(describe(window.transformerArmy), "2:56x7 ");
    EXPECT_FALSE(enabled(window, kTransformerTransform));
  });
  // The same two stacks are sent over again, so the right side holds 27x20, 68x5 and 56x7 when
  // Transform is pressed.
  clickSlot(window, 0, 0);
  clickSlot(window, 1, 0);
  clickSlot(window, 0, 1);
  clickSlot(window, 1, 1);
  screen.Then([&] { EXPECT_TRUE(enabled(window, kTransformerTransform)); });
  // One press applies the table once to each stack: 27 becomes 68 and 68 becomes 56, with the
  // counts kept. The new wraiths are not carried on to bones in the same press, so a second one
  // still has work to do.
  clickItem(window, kTransformerTransform);
  screen.Then([&] {
    EXPECT_EQ(describe(window.transformerArmy), "0:68x20 1:56x5 2:56x7 ");
    EXPECT_TRUE(enabled(window, kTransformerTransform)) << "wraiths become bones";
  });
  clickItem(window, kTransformerTransform);
  screen.Then([&] {
    EXPECT_EQ(describe(window.transformerArmy), "0:56x20 1:56x5 2:56x7 ");
    EXPECT_FALSE(enabled(window, kTransformerTransform)) << "only bones are left";
  });
  // Two stacks of bones stay apart, and cancel puts each back in its slot.
  clickItem(window, kTransformerCancel);
  // Plays the whole script. The checks inside the Then callbacks run here, each at its place
  // between the clicks.
  window.RunModal(false);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(describe(army), "0:56x20 1:56x5 2:56x7 3:12x3 ");
}

TEST_F(SkeletonTransformer, SelectionsMoveSwapAndMerge) {
  army.Add(4, 10, 0);
  army.Add(6, 2, 1);
  army.Add(4, 3, 4);
  type_skeleton_window window(army);
  // An empty slot first, then an occupied one: the stack moves there.
  clickSlot(window, 0, 6);
  clickSlot(window, 0, 1);
  // Creature 6 has gone from slot 1 to slot 6: the order of the two clicks does not matter when
  // one of the slots is empty.
  screen.Then([&] { EXPECT_EQ(describe(army), "0:4x10 4:4x3 6:6x2 "); });
  // Swap within the army.
  clickSlot(window, 0, 0);
  clickSlot(window, 0, 6);
  screen.Then([&] { EXPECT_EQ(describe(army), "0:6x2 4:4x3 6:4x10 "); });
  // Across the sides, then the same creature merges back across them.
  clickSlot(window, 0, 4);
  clickSlot(window, 1, 3);
  clickSlot(window, 1, 3);
  clickSlot(window, 0, 6);
  screen.Then([&] {
    EXPECT_EQ(describe(army), "0:6x2 6:4x13 ");
    EXPECT_FALSE(window.transformerArmy.HasAnyStack());
  });
  clickItem(window, kTransformerCancel);
  window.RunModal(false);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(SkeletonTransformer, AllCreaturesAndBack) {
  army.Add(4, 10, 1);
  army.Add(6, 2, 5);
  type_skeleton_window window(army);
  clickItem(window, kTransformerAllCreatures);
  screen.Then([&] {
    EXPECT_FALSE(army.HasAnyStack());
    // Each stack keeps its slot number, as the slots on the right were free. With the army empty,
    // the button for all creatures has nothing left to move and is disabled.
    EXPECT_EQ(describe(window.transformerArmy), "1:4x10 5:6x2 ");
    EXPECT_FALSE(enabled(window, kTransformerAllCreatures));
    EXPECT_TRUE(enabled(window, kTransformerTransform));
  });
  clickItem(window, kTransformerCancel);
  window.RunModal(false);
  EXPECT_EQ(describe(army), "1:4x10 5:6x2 ");
}

TEST_F(SkeletonTransformer, ARightClickShowsTheCreatureUntilTheNextPress) {
  army.Add(kLevelSix, 4, 0);
  type_skeleton_window window(army);
  int shownCreature = -1;
  bool nothingOnEmpty = false;
  clickSlot(window, 0, 3, true);  // empty: nothing
  // A right click on an empty slot must open nothing, so the transformer itself is still the top
  // window.
  screen.Then([&] { nothingOnEmpty = gWindowManager->GetTopWindow() == &window; });
  widget* w = window.portraits[0];
  // Press and release are queued apart, so the check between them sees the creature's window while
  // the button is held.
  screen.RightDown(w->ScreenX() + 5, w->ScreenY() + 5);
  screen.Then([&] {
    auto* view = dynamic_cast<TViewArmyWindow*>(gWindowManager->GetTopWindow());
    // -2 means that some other window was on top, while -1 remains if the callback was never
    // played.
    shownCreature = view ? view->creatureType : -2;
  });
  screen.RightUp(w->ScreenX() + 5, w->ScreenY() + 5);
  clickItem(window, kTransformerCancel);
  window.RunModal(false);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_TRUE(nothingOnEmpty);
  EXPECT_EQ(shownCreature, kLevelSix);
  EXPECT_EQ(describe(army), "0:27x4 ");
}

TEST_F(SkeletonTransformer, ANetworkCloseGivesTheStacksBack) {
  army.Add(4, 10, 1);
  type_skeleton_window window(army);
  clickItem(window, kTransformerAllCreatures);
  std::string before, after;
  screen.Then([&] {
    before = describe(army);
    uiEvent event{};
    // Called by hand from inside the loop. The stacks must be back in the army as soon as it
    // returns, not only when the window closes, since after is read straight away.
    EXPECT_EQ(window.CloseForNetwork(&event), 2);
    EXPECT_EQ(event.subtype, kCommandClose);
    after = describe(army);
  });
  // The close event went only to the test's own variable and not to the loop, so Cancel is still
  // needed to end it. By then the right side is empty, and the stacks must not be given back
  // twice.
  clickItem(window, kTransformerCancel);
  window.RunModal(false);
  EXPECT_EQ(before, "");
  EXPECT_EQ(after, "1:4x10 ");
  EXPECT_FALSE(window.transformerArmy.HasAnyStack());
}

TEST_F(SkeletonTransformer, LooksAsDrawn) {
  army.Add(kLevelSix, 20, 0);
  army.Add(4, 10, 2);
  army.Add(kBones, 7, 5);
  type_skeleton_window window(army);
  // Moves the level-6 stack to the right and then leaves army slot 2 chosen, so the picture shows
  // stacks on both sides and a selection.
  clickSlot(window, 0, 0);
  clickSlot(window, 1, 0);
  clickSlot(window, 0, 2);
  std::string golden;
  screen.MoveTo(2, 2);
  screen.Then([&] { golden = screen.CompareWithGolden("skeleton_transformer.png"); });
  clickItem(window, kTransformerCancel);
  window.RunModal(false);
  EXPECT_EQ(golden, "");
}

// A left press on the stack already chosen runs the creature's window to
// deal with, centred, until it is closed; the choice stays.
TEST_F(SkeletonTransformer, ALeftPressOnTheChosenStackRunsItsWindow) {
  army.Add(kLevelSix, 4, 0);
  type_skeleton_window window(army);
  int shown = -1;
  bool interactive = false, centred = false;
  clickSlot(window, 0, 0);
  // The same slot again: a second click on the chosen stack is no move but opens its creature
  // window.
  clickSlot(window, 0, 0);
  screen.Then([&] {
    auto* view = dynamic_cast<TViewArmyWindow*>(gWindowManager->GetTopWindow());
    shown = view ? view->creatureType : -2;
    interactive = view && view->interactive;
    // Centred on a screen of 800 by 600: half of what the window leaves free on each axis.
    centred = view && view->x == (800 - view->width) / 2 && view->y == (600 - view->height) / 2;
  });
  // This Return goes to the creature's window, which lies on top. It closes that one only, and the
  // next callback finds the transformer on top again with side 0, slot 0 still chosen.
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  screen.Then([&] {
    EXPECT_EQ(gWindowManager->GetTopWindow(), &window);
    EXPECT_EQ(window.selectedSide, 0);
    EXPECT_EQ(window.selectedSlot, 0);
  });
  clickItem(window, kTransformerCancel);
  window.RunModal(false);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(shown, kLevelSix);
  EXPECT_TRUE(interactive);
  EXPECT_TRUE(centred);
  EXPECT_EQ(describe(army), "0:27x4 ");
}

}  // namespace
