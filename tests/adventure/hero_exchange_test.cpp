// The exchange between two heroes on the kit's screen: the army rules
// (give, swap, merge, split, the creature view, the split frames), the
// artifact rules (the fixed slots, war machines, the backpack, who may take
// what, the carried artifact at the end), and what the window shows.
#include "game/adventure/hero_exchange.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/net/chat_log.h"
#include "game/net/net_globals.h"
#include "game/popups/held_artifact.h"
#include "game/popups/view_army_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/town/screens/split_window.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// The three creature ids differ so that two stacks merge only where a case gives both heroes, or
// two slots, the same one. kWarMachine is an artifact id, not a creature; its doll slot is looked
// up through slotOf.
constexpr int kPikes = 1;
constexpr int kArchers = 2;
constexpr int kGriffins = 5;
constexpr int kFirst = 9, kSecond = 11;
constexpr int kWarMachine = 4;

// One stack per entry: slot, creature, count; a slot emptied (type -1,
// count 0) is not listed.
struct Stack {
  int slot, type, count;
};

class HeroExchangeTest : public ScreenTurnWorld {
 public:
  // Both heroes belong to player 0 here; a test about another player's hero changes the owner
  // before it builds its swapManager. Army, doll and backpack are emptied so that the checks see
  // only what the test put in. backpackCount is stored apart from the entries and has to be zeroed
  // with them.
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    LoadHeroTraits();
    LoadHeroClassTraits();
    LoadSecondarySkillTraits();
    first_ = &addHero(kFirst, 0);
    second_ = &addHero(kSecond, 0, 6, 5);
    for (hero* h : {first_, second_}) {
      h->army.Clear();
      for (artifactEntry& e : h->doll) e = artifactEntry{};
      for (artifactEntry& e : h->backpack) e = artifactEntry{};
      h->backpackCount = 0;
    }
    gMultiplayerMode = 0;
  }
  // The carried artifact and the multiplayer mode are globals, so a test that ends while carrying,
  // or that set hot seat, would otherwise pass its state on to the next one.
  void TearDown() override {
    gHeldArtifact = artifactEntry{};
    gMultiplayerMode = 0;
    ScreenTurnWorld::TearDown();
  }
  hero& first() { return *first_; }
  hero& second() { return *second_; }
  // Slots that are not listed stay empty because the army is cleared first. It is static and
  // public so that dressForPictures can use it from outside the fixture.
  static void fill(hero& h, std::vector<Stack> stacks) {
    h.army.Clear();
    for (const Stack& s : stacks) {
      h.army.type[s.slot] = s.type;
      h.army.count[s.slot] = s.count;
    }
  }
  static std::vector<Stack> stacksOf(const hero& h) {
    std::vector<Stack> result;
    for (int k = 0; k < armyGroup::kSlots; ++k) {
      // A slot counts as empty only when both fields are. One with type -1 but a count left, or a
      // creature with count 0, is listed, so a move that clears only half of its source fails the
      // comparison.
      if (h.army.type[k] >= 0 || h.army.count[k] != 0) result.push_back({k, h.army.type[k], h.army.count[k]});
    }
    return result;
  }

 private:
  hero* first_ = nullptr;
  hero* second_ = nullptr;
};

// Turns the stacks into text so that a failed comparison prints both armies: slot 0 with 10 of
// creature 1 becomes "[0:1x10]", and an empty army gives an empty string.
std::string describe(const std::vector<Stack>& stacks) {
  std::string text;
  for (const Stack& s : stacks) text += "[" + std::to_string(s.slot) + ":" + std::to_string(s.type) + "x" +
                                        std::to_string(s.count) + "]";
  return text;
}

// A press: side, slot, Shift held; split mode switched on before it.
struct Press {
  // Side 0 is the first hero and side 1 the second, as in ClickArmySlot.
  int side, slot;
  bool shift = false;
  bool splitModeFirst = false;
};

// In a two-press case the first press selects a stack and the second names the target. A hero's
// only stack may not be given or merged away, since that would leave no army, but it may be
// swapped, as another stack comes back. A merge adds the counts: 10 pikes onto 4 make 14.
TEST_F(HeroExchangeTest, ArmyRules) {
  struct Case {
    const char* name;
    std::vector<Stack> firstBefore, secondBefore;
    std::vector<Press> presses;
    std::vector<Stack> firstAfter, secondAfter;
  };
  const std::vector<Case> cases = {
      {"a one-stack hero cannot give its stack to an empty slot", {{0, kPikes, 10}}, {{0, kArchers, 4}},
       {{0, 0}, {1, 3}}, {{0, kPikes, 10}}, {{0, kArchers, 4}}},
      {"a one-stack hero cannot merge its stack away", {{0, kPikes, 10}}, {{0, kPikes, 5}}, {{0, 0}, {1, 0}},
       {{0, kPikes, 10}}, {{0, kPikes, 5}}},
      {"a one-stack hero may swap", {{0, kPikes, 10}}, {{0, kArchers, 4}}, {{0, 0}, {1, 0}}, {{0, kArchers, 4}},
       {{0, kPikes, 10}}},
      {"two stacks give one to the other hero", {{0, kPikes, 10}, {2, kArchers, 4}}, {{0, kGriffins, 2}},
       {{0, 0}, {1, 3}}, {{2, kArchers, 4}}, {{0, kGriffins, 2}, {3, kPikes, 10}}},
      {"a merge inside one hero empties the source", {{0, kPikes, 10}, {2, kPikes, 3}}, {{0, kArchers, 4}},
       {{0, 0}, {0, 2}}, {{2, kPikes, 13}}, {{0, kArchers, 4}}},
      {"a merge into the other hero", {{0, kPikes, 10}, {2, kArchers, 3}}, {{0, kPikes, 4}}, {{0, 0}, {1, 0}},
       {{2, kArchers, 3}}, {{0, kPikes, 14}}},
      {"Shift onto another creature swaps", {{0, kPikes, 10}, {2, kArchers, 4}}, {{0, kGriffins, 2}},
       {{0, 0}, {0, 2, true}}, {{0, kArchers, 4}, {2, kPikes, 10}}, {{0, kGriffins, 2}}},
      {"split mode onto another creature swaps", {{0, kPikes, 10}, {2, kArchers, 4}}, {{0, kGriffins, 2}},
       {{0, 0}, {1, 0, false, true}}, {{0, kGriffins, 2}, {2, kArchers, 4}}, {{0, kPikes, 10}}},
      {"a press on an empty slot selects nothing", {{0, kPikes, 10}, {2, kArchers, 4}}, {{0, kGriffins, 2}},
       {{0, 1}}, {{0, kPikes, 10}, {2, kArchers, 4}}, {{0, kGriffins, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(first(), c.firstBefore);
    fill(second(), c.secondBefore);
    // A new manager for each case starts with no selection, so a case cannot be influenced by the
    // presses of the one before.
    swapManager manager(&first(), &second());
    for (const Press& p : c.presses) {
      // The mode is switched on just before the marked press, so in the split case the selecting
      // press still runs without it and only the second press sees it.
      if (p.splitModeFirst) manager.splitMode = 1;
      manager.ClickArmySlot(p.side, p.slot, false, p.shift);
    }
    EXPECT_EQ(describe(stacksOf(first())), describe(c.firstAfter));
    EXPECT_EQ(describe(stacksOf(second())), describe(c.secondAfter));
    // The value is -1 while no stack is selected and 0 while one is. Refused moves are checked
    // here too: they drop the selection just as completed ones do.
    EXPECT_EQ(manager.noSelection, -1) << "every move ends with nothing selected";
    EXPECT_EQ(manager.splitMode, 0);
  }
}

TEST_F(HeroExchangeTest, OnlyTheOwnersHeroesAreSelected) {
  fill(first(), {{0, kPikes, 10}, {1, kArchers, 2}});
  fill(second(), {{0, kGriffins, 2}});
  // The owner is changed before the manager is built, so that it meets the second hero as another
  // player's from the start.
  second().owner = 1;
  swapManager manager(&first(), &second());
  manager.ClickArmySlot(1, 0, false, false);
  EXPECT_EQ(manager.noSelection, -1) << "another player's stack";
  manager.ClickArmySlot(0, 0, false, false);
  EXPECT_EQ(manager.noSelection, 0);
  EXPECT_EQ(manager.selectedSide, 0);
  EXPECT_EQ(manager.selectedSlot, 0);
  // The player's own stack is still selected at this press, so this tries a swap with the other
  // player's stack, where the first press tried to select it.
  manager.ClickArmySlot(1, 0, false, false);
  EXPECT_EQ(describe(stacksOf(second())), describe({{0, kGriffins, 2}})) << "no swap with a stack it may not take";
}

TEST_F(HeroExchangeTest, SplitFramesCoverEmptyAndSameCreatureSlotsButNotTheSelectedOne) {
  fill(first(), {{0, kPikes, 10}, {2, kArchers, 4}, {4, kPikes, 1}});
  fill(second(), {{1, kPikes, 3}, {3, kArchers, 2}});
  swapManager manager(&first(), &second());
  manager.ClickArmySlot(0, 0, false, false);
  std::array<bool, 14> plain{};
  plain[0] = true;
  EXPECT_EQ(manager.SelectionFrameSlots(), plain) << "without split mode only the selection";
  manager.splitMode = 1;
  // The index is side * 7 + slot. Pikes in slot 0 are selected, so index 0 is false; index 2
  // (archers) and index 10 (the second hero's slot 3, archers) hold another creature. Index 4 and
  // index 8 hold pikes and are true, as are the empty slots.
  const std::array<bool, 14> split = {false, true, false, true, true, true, true,
                                      true,  true, true,  false, true, true, true};
  EXPECT_EQ(manager.SelectionFrameSlots(), split);
  manager.ResetSelection();
  EXPECT_EQ(manager.SelectionFrameSlots(), (std::array<bool, 14>{})) << "nothing selected, no frames";
}

// A second press on the selected slot, without Shift or split mode, opens the creature view.
// Dismiss is offered only if another stack would remain.
TEST_F(HeroExchangeTest, TheSelectedStackPressedAgainOpensTheViewWithDismissOnlyBesideAnotherStack) {
  struct Case {
    const char* name;
    std::vector<Stack> army;
    bool dismiss;
  };
  for (const Case& c : std::vector<Case>{{"two stacks", {{0, kPikes, 10}, {3, kArchers, 4}}, true},
                                         {"one stack", {{0, kPikes, 10}}, false}}) {
    SCOPED_TRACE(c.name);
    fill(first(), c.army);
    fill(second(), {{0, kGriffins, 2}});
    swapManager manager(&first(), &second());
    manager.ClickArmySlot(0, 0, false, false);
    // The checks sit in a lambda that the screen runs later. Without this flag the test would pass
    // even if the view never opened and the lambda never ran.
    bool seen = false;
    // The step and the Escape are queued before the click, because the view runs inside
    // ClickArmySlot, which returns only after the view has been closed.
    screen.Then([&] {
      auto* view = gWindowManager ? dynamic_cast<TViewArmyWindow*>(gWindowManager->topWindow) : nullptr;
      ASSERT_NE(view, nullptr);
      seen = true;
      EXPECT_EQ(view->FindWidget(kViewArmyDismiss) != nullptr, c.dismiss);
    });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    manager.ClickArmySlot(0, 0, false, false);
    EXPECT_TRUE(seen);
    EXPECT_EQ(manager.noSelection, -1);
  }
}

TEST_F(HeroExchangeTest, ShiftOntoAnEmptySlotOfTheOtherHeroSplits) {
  fill(first(), {{0, kPikes, 10}, {2, kArchers, 4}});
  fill(second(), {{0, kGriffins, 2}});
  swapManager manager(&first(), &second());
  manager.ClickArmySlot(0, 0, false, false);
  // The whole answer to the split window is scripted before the press that opens it: 3 is typed as
  // the amount and Return accepts it. Of the 10 pikes 7 stay, and 3 go to slot 4 of the second
  // hero.
  screen.Then([] { EXPECT_NE(dynamic_cast<TSplitWindow*>(gWindowManager->GetTopWindow()), nullptr); });
  screen.Key('3');
  screen.KeyUp('3');
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  manager.ClickArmySlot(1, 4, false, true);
  EXPECT_EQ(first().army.count[0], 7);
  EXPECT_EQ(second().army.type[4], kPikes);
  EXPECT_EQ(second().army.count[4], 3);
}

// The lowest doll slot the artifact fits, -1 for none.
int slotOf(int artifact) {
  const artifactTraits* traits = GetArtifactTraits(artifact);
  // The test for traits is part of the loop condition, so an id without traits falls through to
  // -1. Bit s of the mask stands for slot s: a mask with bits 2 and 3 set gives 2.
  for (int s = 0; traits && s < hero::kDollSlots; ++s) {
    if (traits->slotMask & (1u << s)) return s;
  }
  return -1;
}

// A plain artifact worn in some slot below the war machines.
int plainArtifact() {
  // Takes the first id that qualifies, so repeated calls in a test name the same artifact.
  // ArtifactRules asserts that one was found before it builds its cases on it.
  for (int id = 7; id < 127; ++id) {
    const int s = slotOf(id);
    if (s >= 0 && s < 13) return id;
  }
  return -1;
}

// Each case has two halves: act works on the manager, and check looks at the heroes, the texts
// shown and the global carried artifact afterwards. The slot and the plain artifact are captured
// by value.
TEST_F(HeroExchangeTest, ArtifactRules) {
  const int plain = plainArtifact();
  ASSERT_GE(plain, 0);
  const int machineSlot = slotOf(kWarMachine);
  ASSERT_GE(machineSlot, 0);
  struct Case {
    const char* name;
    std::function<void(HeroExchangeTest&, swapManager&)> act;
    std::function<void(HeroExchangeTest&)> check;
  };
  const std::vector<Case> cases = {
      {"doll slots 16 and 17 cannot be taken: general text 22",
       [](HeroExchangeTest& t, swapManager& m) {
         t.first().doll[16] = {3, -1};
         // Id 0 is an artifact like the others; an empty slot has id -1. The pair shows that the
         // refusal goes by the slot and not by what lies in it.
         t.first().doll[17] = {0, -1};
         // The answer is queued before the click because the message opens inside it and waits to
         // be closed.
         t.answer();
         m.ClickDollSlot(0, 16, false);
         t.answer();
         m.ClickDollSlot(0, 17, false);
       },
       [](HeroExchangeTest& t) {
         EXPECT_FALSE(IsHoldingArtifact());
         EXPECT_EQ(t.texts(), (std::vector<std::string>{GeneralTextOrEmpty(22), GeneralTextOrEmpty(22)}));
         EXPECT_EQ(t.first().doll[16].id, 3);
         EXPECT_EQ(t.first().doll[17].id, 0);
       }},
      {"a war machine cannot enter a backpack and stays carried",
       [machineSlot](HeroExchangeTest& t, swapManager& m) {
         // The war machine is put on through EquipArtifact and picked up with a click, so the
         // refusal that follows is met while it is really being carried.
         t.first().EquipArtifact({kWarMachine, -1}, machineSlot);
         m.ClickDollSlot(0, machineSlot, false);
         EXPECT_EQ(gHeldArtifact.id, kWarMachine);
         t.answer();
         m.ClickBackpackSlot(1, 0, false);
       },
       [](HeroExchangeTest& t) {
         EXPECT_EQ(gHeldArtifact.id, kWarMachine);
         EXPECT_EQ(t.texts(), (std::vector<std::string>{t.second().GetBackpackMessage(kWarMachine)}));
       }},
      {"a drop on a visible backpack entry inserts it there",
       [plain](HeroExchangeTest& t, swapManager& m) {
         // Position -1 appends, which leaves 40, plain, plain. Dropping 41 on entry 1 moves the
         // later ones up: 40, 41, plain, plain, with entry 4 still empty.
         t.second().AddToBackpack({40, -1}, -1);
         t.second().AddToBackpack({plain, -1}, -1);
         t.second().AddToBackpack({plain, -1}, -1);
         gHeldArtifact = {41, -1};
         m.ClickBackpackSlot(1, 1, false);
       },
       [plain](HeroExchangeTest& t) {
         EXPECT_FALSE(IsHoldingArtifact());
         EXPECT_EQ(t.second().backpack[0].id, 40);
         EXPECT_EQ(t.second().backpack[1].id, 41);
         EXPECT_EQ(t.second().backpack[2].id, plain);
         EXPECT_EQ(t.second().backpack[3].id, plain);
         EXPECT_EQ(t.second().backpack[4].id, -1);
       }},
      {"an artifact carried to the other hero's empty slot",
       [plain](HeroExchangeTest& t, swapManager& m) {
         t.first().EquipArtifact({plain, -1}, slotOf(plain));
         // The first click picks the artifact up and the second, made while carrying, puts it
         // down. The target slot is empty, so nothing comes back to the pointer.
         m.ClickDollSlot(0, slotOf(plain), false);
         m.ClickDollSlot(1, slotOf(plain), false);
       },
       [plain](HeroExchangeTest& t) {
         EXPECT_FALSE(IsHoldingArtifact());
         EXPECT_EQ(t.first().doll[slotOf(plain)].id, -1);
         EXPECT_EQ(t.second().doll[slotOf(plain)].id, plain);
       }},
      {"carried at the end goes to the first hero",
       [plain](HeroExchangeTest& t, swapManager& m) {
         // The artifact is taken from the second hero on purpose: it ends on the first, so the
         // return does not go by where it came from.
         t.second().EquipArtifact({plain, -1}, slotOf(plain));
         m.ClickDollSlot(1, slotOf(plain), false);
         m.ReturnCarriedArtifact();
       },
       [plain](HeroExchangeTest& t) {
         EXPECT_FALSE(IsHoldingArtifact());
         EXPECT_EQ(t.first().doll[slotOf(plain)].id, plain);
       }},
      {"a war machine that fits nowhere on the first hero goes to the second",
       [machineSlot](HeroExchangeTest& t, swapManager& m) {
         // The first hero's machine slot is already filled and a backpack does not accept a war
         // machine, which leaves only the second hero's empty slot.
         t.first().EquipArtifact({kWarMachine, -1}, machineSlot);
         gHeldArtifact = {kWarMachine, -1};
         m.ReturnCarriedArtifact();
       },
       [machineSlot](HeroExchangeTest& t) {
         EXPECT_FALSE(IsHoldingArtifact());
         EXPECT_EQ(t.second().doll[machineSlot].id, kWarMachine) << "never lost";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is set up once for the whole table, so heroes, shown texts and pointer are reset
    // by hand. The refused war machine case, for one, ends with the artifact still carried.
    for (hero* h : {&first(), &second()}) {
      for (artifactEntry& e : h->doll) e = artifactEntry{};
      for (artifactEntry& e : h->backpack) e = artifactEntry{};
      h->backpackCount = 0;
    }
    shown.clear();
    gHeldArtifact = artifactEntry{};
    swapManager manager(&first(), &second());
    c.act(*this, manager);
    c.check(*this);
  }
}

// The second and third cases differ only in the mode: being on the same team is not enough in mode
// 0 but is in hot seat, mode 3. The team set is that of player 1, so it has no bearing on the
// first case, where player 0 owns the hero.
TEST_F(HeroExchangeTest, WhoMayChangeAHero) {
  struct Case {
    const char* name;
    int mode, owner, team;
    bool may;
  };
  for (const Case& c : std::vector<Case>{{"own hero", 0, 0, 1, true},
                                         {"another player's hero", 0, 1, 0, false},
                                         {"hot seat, an ally's hero", 3, 1, 0, true},
                                         {"hot seat, an enemy's hero", 3, 1, 1, false}}) {
    SCOPED_TRACE(c.name);
    gMultiplayerMode = c.mode;
    g().header.teams[1] = static_cast<int8_t>(c.team);
    second().owner = static_cast<int8_t>(c.owner);
    swapManager manager(&first(), &second());
    EXPECT_EQ(manager.CanChangeHero(1), c.may);
  }
}

TEST_F(HeroExchangeTest, ExperienceInFullUpTo9999ThenInThousands) {
  EXPECT_EQ(SwapExperienceText(0), "0");
  // 9999 and 10000 lie on either side of the limit. Above it the hundreds are left out, so 123456
  // reads 123k.
  EXPECT_EQ(SwapExperienceText(9999), "9999");
  EXPECT_EQ(SwapExperienceText(10000), "10k");
  EXPECT_EQ(SwapExperienceText(123456), "123k");
}

TEST_F(HeroExchangeTest, TheCentreIconsDescribeTheSecondHero) {
  // The two heroes get different values so that a picture made from the first hero's skill would
  // not match.
  first().primarySkills[0] = 3;
  second().primarySkills[0] = 7;
  swapManager manager(&first(), &second());
  answer();
  manager.PressItem(kSwapCentreSkill + 0, false);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].pictureValue, second().GetPrimarySkill(0) + 65536);
}

// Five and six entries lie on either side of the limit. The window is made directly, without Open,
// so the rows have to be updated by hand before the buttons are read.
TEST_F(HeroExchangeTest, BackpackButtonsOnlyAboveFiveEntries) {
  const int plain = plainArtifact();
  for (int k = 0; k < 5; ++k) first().AddToBackpack({plain, -1}, -1);
  for (int k = 0; k < 6; ++k) second().AddToBackpack({plain, -1}, -1);
  swapManager manager(&first(), &second());
  manager.window = new TSwapWindow(&first(), &second());
  manager.UpdateBackpackRow(0);
  manager.UpdateBackpackRow(1);
  // A button works only if it exists, takes the mouse and is not shaded. The second hero's button
  // ids are the first hero's plus one.
  const auto active = [&](int id) {
    widget* w = manager.window->FindWidget(id);
    return w && (w->flags & kWidgetMouseSensitive) && !(w->flags & kWidgetShaded);
  };
  EXPECT_FALSE(active(kSwapFirstBackpackRight));
  EXPECT_FALSE(active(kSwapFirstBackpackLeft));
  EXPECT_TRUE(active(kSwapFirstBackpackRight + 1));
  EXPECT_TRUE(active(kSwapFirstBackpackLeft + 1));
  manager.HandleCommand(kSwapFirstBackpackRight + 1);
  EXPECT_EQ(second().backpack[0].id, plain);
}

// With another player's hero the window shows both arrows' pictures in one
// place and the pass button: the arrow points at the hero whose owner
// holds the right, and the button works only while it is here.
TEST_F(HeroExchangeTest, TheArrowsAndThePassButtonFollowTheEditRight) {
  // This must come before the window is made: the window builds the arrows and the pass button
  // only when the heroes have different owners.
  second().owner = 1;
  swapManager manager(&first(), &second());
  manager.window = new TSwapWindow(&first(), &second());
  TSwapWindow& window = *manager.window;
  ASSERT_TRUE(window.leftArrow && window.rightArrow && window.passButton);
  EXPECT_EQ(window.FindWidget(kSwapPass), window.passButton);
  const uint16_t shown = kWidgetMouseSensitive | kWidgetVisible;
  // Showing needs both flags set and hidden needs both clear, so an arrow that is invisible but
  // still takes the mouse satisfies neither.
  const auto showing = [&](widget* w) { return (w->flags & shown) == shown; };
  const auto hidden = [&](widget* w) { return (w->flags & shown) == 0; };
  const auto enabled = [&] { return (window.passButton->flags & kDisableValue) == 0; };

  // The right is cleared first so that the arrow and the button checked next are the work of
  // TakeEditRight.
  manager.editRight = 0;
  manager.TakeEditRight();
  EXPECT_TRUE(showing(window.rightArrow));
  EXPECT_TRUE(hidden(window.leftArrow));
  EXPECT_TRUE(enabled());
  // The exchange is marked as networked by hand, only around the pass and its checks; no session
  // runs in this test.
  manager.networked = 1;
  manager.HandleCommand(kSwapPass);
  EXPECT_EQ(manager.editRight, 0);
  EXPECT_TRUE(showing(window.leftArrow));
  EXPECT_TRUE(hidden(window.rightArrow));
  EXPECT_FALSE(enabled());
  manager.networked = 0;

  // One's own two heroes: no arrows, no pass button.
  second().owner = 0;
  TSwapWindow own(&first(), &second());
  EXPECT_FALSE(own.leftArrow || own.rightArrow || own.passButton);
}

// The two heroes as the pictures show them; the first wears an artifact and
// carries six more, whose id this answers.
int dressForPictures(hero& first, hero& second) {
  // Sets whatever the window draws to fixed values, because the golden pictures depend on them.
  // The experience values give both text forms, 12k and 9999, and six backpack entries are enough
  // to make the first hero's backpack buttons work.
  LoadHeroSpecialties();
  for (hero* h : {&first, &second}) {
    h->heroClass = 1;
    h->level = 5;
    h->primarySkills[0] = 3;
    h->primarySkills[1] = 2;
    h->primarySkills[2] = 1;
    h->primarySkills[3] = 2;
    h->portrait = h->id;
  }
  std::snprintf(first.name, sizeof first.name, "%s", "Orvald");
  std::snprintf(second.name, sizeof second.name, "%s", "Tessa");
  first.experience = 12000;
  second.experience = 9999;
  HeroExchangeTest::fill(first, {{0, kPikes, 10}, {2, kArchers, 4}});
  HeroExchangeTest::fill(second, {{0, kGriffins, 2}});
  first.AddSecondarySkill(4, 2);
  const int plain = plainArtifact();
  first.EquipArtifact({plain, -1}, slotOf(plain));
  for (int k = 0; k < 6; ++k) first.AddToBackpack({plain, -1}, -1);
  return plain;
}

TEST_F(HeroExchangeTest, TheScreen) {
  const int plain = dressForPictures(first(), second());
  swapManager manager(&first(), &second());
  // Open answers 0 on success; the test stops here otherwise, as the steps below need the window.
  ASSERT_EQ(manager.Open(5), 0);
  manager.ClickArmySlot(0, 0, false, false);
  manager.splitMode = 1;
  manager.UpdateHeroValues();
  manager.RedrawAll();
  // The frames are drawn after the full redraw so that they lie on top of it. With pikes selected
  // in split mode they mark the empty slots of both heroes, but not the archers or the griffins.
  manager.DrawSelectionFrames();
  EXPECT_EQ(screen.CompareWithGolden("hero_exchange.png"), "");
  // The army selection is dropped before the artifact is picked up, so the second picture shows
  // the carrying alone.
  manager.ResetSelection();
  manager.ClickDollSlot(0, slotOf(plain), false);
  manager.UpdateHeroValues();
  manager.RedrawAll();
  EXPECT_EQ(screen.CompareWithGolden("hero_exchange_carrying.png"), "");
  // Close puts the carried artifact down. The slot it was lifted from is empty again and fits it,
  // so the first hero wears it once more.
  manager.Close();
  EXPECT_EQ(first().doll[slotOf(plain)].id, plain) << "the carried artifact went back";
}

// Another player's hero met on the map: the arrow between the portraits
// points at the first hero, whose machine holds the edit right, and the
// pass button stands under it.
TEST_F(HeroExchangeTest, TheScreenWithAnotherPlayersHero) {
  dressForPictures(first(), second());
  // The owner changes after the heroes are dressed but before the manager and its window are
  // built, which is when the arrows and the pass button are decided.
  second().owner = 1;
  swapManager manager(&first(), &second());
  ASSERT_EQ(manager.Open(5), 0);
  ASSERT_NE(manager.window, nullptr);
  ASSERT_NE(manager.window->passButton, nullptr);
  manager.editRight = 0;
  manager.TakeEditRight();
  manager.UpdateHeroValues();
  manager.RedrawAll();
  EXPECT_EQ(screen.CompareWithGolden("hero_exchange_another_player.png"), "");
  manager.Close();
}

// Builds a key press as the window receives it. A key below 256 is also given as the item id, so
// 'o' carries 111 in both fields; a higher key has item id 0.
uiEvent keyDown(int key) {
  uiEvent event{};
  event.type = kEventKeyDown;
  event.subtype = key;
  event.itemId = key < 256 ? key : 0;
  return event;
}

std::string displayed(const swapManager& manager) {
  // The cast relies on the chat display being a text widget, and the manager's window must be
  // open.
  return static_cast<textWidget*>(manager.window->chatLog)->text;
}

// The chat display shows the log's lines as soon as the window opens; Tab
// opens the chat line over the status bar, and Enter sends what was typed:
// it reaches the log, the line closes and the display shows it.
TEST_F(HeroExchangeTest, TheChatDisplayAndTheChatLine) {
  dressForPictures(first(), second());
  // The log is global, so it is emptied first; the count of 3 checked below is the two lines added
  // here plus the one sent.
  gChatLog.Clear();
  gChatLog.AddLine("%s: %s", "Ann", "Meet me at the mill.");
  gChatLog.AddLine("%s %s", "Bo", "waves from the river");
  swapManager manager(&first(), &second());
  ASSERT_EQ(manager.Open(5), 0);
  EXPECT_EQ(displayed(manager), "Ann: Meet me at the mill.\nBo waves from the river");

  CSwapManagerChatEdit& line = *manager.window->chatLine;
  EXPECT_FALSE(line.IsChatActive());
  // Tab opens the chat line and the characters after it are typed into it. Each key has to be
  // reported as taken, so none is passed on to the rest of the screen.
  for (int key : std::initializer_list<int>{kKeyTab, 'o', 'n', ' ', 'm', 'y', ' ', 'w', 'a', 'y'}) {
    uiEvent typed = keyDown(key);
    EXPECT_EQ(manager.window->SendMessage(&typed), kEventTaken) << key;
  }
  EXPECT_TRUE(line.IsChatActive());
  manager.RedrawAll();
  EXPECT_EQ(screen.CompareWithGolden("hero_exchange_chat.png"), "");

  uiEvent enter = keyDown(kKeyReturn);
  EXPECT_EQ(manager.window->SendMessage(&enter), kEventTaken);
  EXPECT_FALSE(line.IsChatActive());
  ASSERT_EQ(gChatLog.LineCount(), 3);
  EXPECT_EQ(std::string(gChatLog.Line(2)), g().GetPlayerName(g().GetLocalPlayerIndex()) + ": on my way");
  // The display is read after Main has run once on an empty event, which gives it the chance to
  // take up the new log line.
  uiEvent idle{};
  manager.Main(&idle);
  EXPECT_EQ(displayed(manager), "Ann: Meet me at the mill.\nBo waves from the river\n" +
                                    g().GetPlayerName(g().GetLocalPlayerIndex()) + ": on my way");
  manager.Close();
  // Leaves the global log empty for the tests that follow.
  gChatLog.Clear();
}

}  // namespace
