// The recruiting manager on the kit's screen, fed its events as the
// manager list feeds them: the boxes, the maximum, typed amounts, the war
// machines, buying from one type and from several, full armies, another
// machine's turn and the interruptions.
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/popups/dwelling_info.h"
#include "game/popups/recruit_window.h"
#include "game/state/army_group.h"
#include "game/shell/format.h"
#include "game/resources/text_tables.h"
#include "game/town/town_record.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

using namespace state_testing;

namespace {

// Feeds the recruiting manager events through its Main and checks its answer, the event it
// rewrote, and the gold, pools and army it changed. The fixture gives player 0 a hero, 1000 gold
// and fixed prices, so each maximum can be worked out by hand as the smallest of what gold, the
// second resource and the pool allow. The manager works on pointers to the fixture's own pools and
// army, so a purchase shows up there directly. It must be opened before it gets events and closed
// before the world is torn down.
constexpr int kGold = 6;

class RecruitWindow : public ScreenTurnWorld {
 protected:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    selectPlayer(0);
    makeHuman(0);
    buyer = &addHero(9, 0);
    g().players[0].resources[kGold] = 1000;
    // Creature 4 costs 250 gold and 1 of resource 2; 10 and 20 gold alone.
    setCost(4, 250, 2, 1);
    setCost(10, 100);
    setCost(20, 100);
  }
  // The manager points into the hero's army, so it is closed and released before the base class
  // takes the world away. The network flag and the timer hook are globals and would otherwise
  // carry over into the next test.
  void TearDown() override {
    if (unit && unit->state == kManagerOpen) unit->Close();
    unit.reset();
    gNetGameActive = 0;
    gRequesterHooks.turnTimerExpired = nullptr;
    ScreenTurnWorld::TearDown();
  }
  static void setCost(int creature, int gold, int second = -1, int amount = 0) {
    creatureTraits& traits = gCreatureTraits[static_cast<size_t>(creature)];
    // Clears every resource first, so a creature given a new price keeps nothing of the old one.
    for (int16_t& c : traits.cost) c = 0;
    traits.cost[kGold] = static_cast<int16_t>(gold);
    if (second >= 0) traits.cost[second] = static_cast<int16_t>(amount);
  }
  // A manager over the hero's army opened on the screen.
  void open(std::initializer_list<int32_t> kinds) {
    // Unnamed slots stay at type -1 with a null pool: {4, 10} becomes {4, 10, -1, -1}. There is
    // room for four kinds and no check for more.
    int32_t slotTypes[4] = {-1, -1, -1, -1};
    int16_t* slotPools[4] = {};
    int slot = 0;
    for (int32_t kind : kinds) {
      slotTypes[slot] = kind;
      slotPools[slot] = &pools[slot];
      ++slot;
    }
    unit.reset(new recruitUnit(&buyer->army, false, slotTypes, slotPools));
    ASSERT_EQ(unit->Open(5), 0);
  }
  // The manager's answer to a left click (or press) of an item.
  int command(int subtype, int item, bool right = false) {
    uiEvent event = MakeCommand(subtype, item);
    if (right) event.flags |= kEventFromRightButton;
    lastEvent = event;
    const int answer = unit->Main(&event);
    // Main changes the event in place, so this copy, taken after the call, is the one that holds
    // the end of the loop and its result value.
    lastEvent = event;
    return answer;
  }
  int click(int item) { return command(kCommandClicked, item); }
  static std::string text(int item) {
    // The cast is unchecked, so the item must be a text widget. "(none)" tells a missing window or
    // item from an empty text.
    auto* shown = gRecruitWindow ? static_cast<textWidget*>(gRecruitWindow->FindWidget(item)) : nullptr;
    return shown ? shown->GetText() : "(none)";
  }
  static bool enabled(int item) {
    widget* w = gRecruitWindow ? gRecruitWindow->FindWidget(item) : nullptr;
    // A missing item counts as disabled, so a false result alone does not show that the item
    // exists.
    return w && (w->flags & kWidgetDisabled) == 0;
  }
  static bool ends(const uiEvent& event) {
    return event.type == kEventManagerControl && event.subtype == kControlEndLoopWithResult;
  }

  hero* buyer = nullptr;
  int16_t pools[4] = {10, 10, 10, 10};
  std::unique_ptr<recruitUnit> unit;
  uiEvent lastEvent;
};

TEST_F(RecruitWindow, ThreeTypesSitAtTheirPlacesWithTheFirstSelected) {
  open({4, 10, 20});
  const int expectedX[] = {30, 193, 356};
  for (int slot = 0; slot < 3; ++slot) {
    widget* frame = gRecruitWindow->FindWidget(kRecruitFirstFrame + slot);
    ASSERT_NE(frame, nullptr);
    // Each frame starts one pixel left of its box, and the boxes stand 163 pixels apart.
    EXPECT_EQ(frame->x, expectedX[slot] - 1) << slot;
    EXPECT_EQ(frame->y, 64);
  }
  EXPECT_EQ(gRecruitWindow->FindWidget(kRecruitFirstFrame + 3), nullptr);
  EXPECT_EQ(unit->selectedSlot, 0);
  EXPECT_EQ(unit->currentType, 4);
  EXPECT_EQ(text(kRecruitGoldCost), "250");
  EXPECT_EQ(text(kRecruitSecondCost), "1");
  // No amount is chosen yet, so there is nothing to buy.
  EXPECT_FALSE(enabled(kRecruitBuy));
}

TEST_F(RecruitWindow, TheMaximumIsHeldByGoldTheSecondResourceAndThePool) {
  // Gold allows 1000 / 250 = 4, the second resource 3 / 1 = 3 and the pool 10, so the maximum is
  // 3.
  g().players[0].resources[2] = 3;
  open({4});
  EXPECT_EQ(unit->maximum, 3);
  EXPECT_EQ(click(kRecruitMaximum), kEventTaken);
  EXPECT_EQ(unit->amount, 3);
  EXPECT_EQ(text(kRecruitTotalGold), "750");
  EXPECT_EQ(text(kRecruitTotalSecond), "3");
  // The text already takes off the chosen amount, 10 - 3, before anything is bought.
  EXPECT_EQ(text(kRecruitAvailable), "7");
  EXPECT_TRUE(enabled(kRecruitBuy));
}

TEST_F(RecruitWindow, FreeCreaturesAreHeldByThePoolAlone) {
  setCost(10, 0);
  pools[0] = 7;
  open({10});
  EXPECT_EQ(unit->maximum, 7);
}

// Nothing divides by a price of 0: no gold leaves the maximum to the
// pool, and 0 of every other resource means no second resource.
TEST_F(RecruitWindow, PricesOfNothingLeaveTheMaximumToTheRest) {
  struct Case {
    const char* name;
    int gold;
    int32_t maximum;
  };
  // At 250 gold the limit is 1000 / 250 = 4, below the pool of 7; at no price the whole pool of 7
  // is open.
  const Case cases[] = {{"free", 0, 7}, {"gold alone", 250, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setCost(10, c.gold, 2, 0);
    pools[0] = 7;
    open({10});
    EXPECT_EQ(unit->secondResource, -1);
    EXPECT_EQ(unit->maximum, c.maximum);
    unit->Close();
    unit.reset();
  }
}

TEST_F(RecruitWindow, TypedAmountsAreReadWithinTheMaximum) {
  struct Case {
    const char* typed;
    int32_t shown;
  };
  // Too much is cut to the maximum, and a negative or empty entry reads as 0. The twenty-digit
  // number is beyond 64 bits and must still give 7, not a wrapped value.
  const Case cases[] = {{"99", 7}, {"-5", 0}, {"4", 4}, {"99999999999999999999", 7}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(recruitUnit::ParseAmount(c.typed, 7), c.shown) << c.typed;

  pools[0] = 7;
  open({10});
  gRecruitWindow->SendCommand(kEventCommand, kCommandSetText, kRecruitAmount, reinterpret_cast<intptr_t>("99"));
  // The event carries no amount, so the manager has to read "99" from the field and write the
  // corrected 7 back.
  command(kCommandPressed, kRecruitAmount);
  EXPECT_EQ(unit->amount, 7);
  EXPECT_EQ(text(kRecruitAmount), "7");
}

TEST_F(RecruitWindow, ASingleTypeBuyPaysAndEnds) {
  open({10});
  click(kRecruitMaximum);
  // Gold for 1000 / 100 = 10 and a pool of 10 run out together, which is why both end at 0.
  EXPECT_EQ(unit->amount, 10);
  EXPECT_EQ(click(kRecruitBuy), kEventAct);
  EXPECT_TRUE(ends(lastEvent));
  EXPECT_EQ(buyer->army.CountOfType(10), 10);
  EXPECT_EQ(g().players[0].resources[kGold], 0);
  EXPECT_EQ(pools[0], 0);
}

TEST_F(RecruitWindow, AMultiTypeBuyStaysWithThePoolLowered) {
  open({10, 20});
  command(kCommandPressed, kRecruitFirstFrame + 1);
  EXPECT_EQ(unit->currentType, 20);
  click(kRecruitMaximum);
  // With several types on offer a purchase keeps the window open for the next one, so the answer
  // is kEventTaken and not the kEventAct of a single type.
  EXPECT_EQ(click(kRecruitBuy), kEventTaken);
  EXPECT_EQ(buyer->army.CountOfType(20), 10);
  EXPECT_EQ(pools[1], 0);
  EXPECT_EQ(unit->amount, 0);
  EXPECT_EQ(text(kRecruitAmount), "0");
  EXPECT_FALSE(enabled(kRecruitBuy));
}

TEST_F(RecruitWindow, AFullArmyIsToldAndNothingIsPaid) {
  // Every slot gets a different type, none of them 10, so the new creatures find neither a free
  // slot nor a stack to join.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) buyer->army.Add(30 + slot, 1, slot);
  open({10});
  click(kRecruitMaximum);
  // Arranged before the click, because the message comes up inside it.
  answer();
  EXPECT_EQ(click(kRecruitBuy), kEventTaken);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(g().players[0].resources[kGold], 1000);
  EXPECT_EQ(pools[0], 10);
}

TEST_F(RecruitWindow, AnOwnedBallistaLeavesNoneAndATentIsAnArtifact) {
  setCost(119, 250);
  setCost(120, 300);
  buyer->GiveArtifact({4, -1}, true);
  // One pool serves all three machines, and 4000 is far too large to be the limit in this test.
  int16_t factory = 4000;
  const int32_t machines[4] = {119, 120, 121, -1};
  int16_t* const shared[4] = {&factory, &factory, &factory, nullptr};
  unit.reset(recruitUnit::InitSingle(*buyer, machines, shared));
  ASSERT_EQ(unit->Open(5), 0);
  // Artifact 4 is the one that goes with creature 119, so a hero who has it can buy no more.
  EXPECT_EQ(unit->maximum, 0);
  command(kCommandPressed, kRecruitFirstFrame + 1);
  // Gold would allow 1000 / 300 = 3, but a hero can hold only one of a machine.
  EXPECT_EQ(unit->maximum, 1);
  click(kRecruitMaximum);
  click(kRecruitBuy);
  // The purchase arrives as artifact 6, and its price leaves 1000 - 300 = 700 gold.
  EXPECT_TRUE(buyer->HasArtifact(6));
  EXPECT_EQ(g().players[0].resources[kGold], 700);
}

TEST_F(RecruitWindow, AnotherMachinesTurnDisablesTheControls) {
  gNetGameActive = 1;
  g().players[0].playsHere = 0;
  open({10});
  EXPECT_FALSE(enabled(kRecruitBuy));
  // Buy is off at an amount of 0 in any case, so the maximum button and the slider are what show
  // the effect of the other machine's turn.
  EXPECT_FALSE(enabled(kRecruitMaximum));
  EXPECT_FALSE(enabled(kRecruitSlider));
}

TEST_F(RecruitWindow, AnExpiredTurnTimerEndsWithoutBuying) {
  open({10});
  click(kRecruitMaximum);
  // Set only after the maximum was clicked, so the purchase is the click that gets interrupted.
  gRequesterHooks.turnTimerExpired = [] { return true; };
  EXPECT_EQ(click(kRecruitBuy), kEventAct);
  EXPECT_TRUE(ends(lastEvent));
  EXPECT_EQ(lastEvent.value, kRecruitInterrupted);
  EXPECT_EQ(buyer->army.CountOfType(10), 0);
  EXPECT_EQ(g().players[0].resources[kGold], 1000);
}

// A message held while the window waits (a network game) ends it like the
// turn timer: result 30720, nothing bought.
TEST_F(RecruitWindow, AHeldNetworkMessageEndsWithoutBuying) {
  open({10});
  click(kRecruitMaximum);
  gNetGameActive = 1;
  gRequesterHooks.processNetMessages = [] { return true; };
  EXPECT_EQ(click(kRecruitBuy), kEventAct);
  // Cleared here because TearDown resets only the timer hook.
  gRequesterHooks.processNetMessages = nullptr;
  EXPECT_TRUE(ends(lastEvent));
  EXPECT_EQ(lastEvent.value, kRecruitInterrupted);
  EXPECT_EQ(lastEvent.value, 30720);
  EXPECT_EQ(buyer->army.CountOfType(10), 0);
  EXPECT_EQ(g().players[0].resources[kGold], 1000);
  EXPECT_EQ(pools[0], 10);
}

// A full army refuses the creatures with the message of its kind: text 18
// for a town's garrison, text 426 with the creature's name for a hero's
// army; nothing is paid and the pool keeps its creatures.
TEST_F(RecruitWindow, AFullGarrisonOrHerosArmyIsToldItsOwnMessage) {
  town& place = addTown(0, 0, 20, 20);
  struct Case {
    const char* name;
    bool garrison;
    int buy;
    std::string text;
  };
  // The hero's message names the creature in the singular for one and in the plural for two, so
  // both amounts are tried.
  const Case cases[] = {
      {"garrison", true, 2, GeneralTextOrEmpty(18)},
      {"hero, one", false, 1, FormatString(GeneralTextOrEmpty(426).c_str(), CreatureNameOrEmpty(10, false))},
      {"hero, two", false, 2, FormatString(GeneralTextOrEmpty(426).c_str(), CreatureNameOrEmpty(10, true))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list of messages grows across rounds; without this the size check below would fail from
    // the second case on.
    shown.clear();
    armyGroup& full = c.garrison ? place.garrisonArmy : buyer->army;
    full.Clear();
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) full.Add(30 + slot, 1, slot);
    const int32_t kinds[4] = {10, -1, -1, -1};
    int16_t* const slotPools[4] = {&pools[0], nullptr, nullptr, nullptr};
    unit.reset(new recruitUnit(&full, c.garrison, kinds, slotPools));
    ASSERT_EQ(unit->Open(5), 0);
    // Sets the amount directly and calls Buy without a click, so the case does not depend on the
    // controls.
    unit->amount = c.buy;
    answer();
    unit->Buy();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(g().players[0].resources[kGold], 1000);
    EXPECT_EQ(pools[0], 10);
    EXPECT_EQ(full.CountOfType(10), 0);
    unit->Close();
  }
}

// Payments are worked in 64 bits: an amount whose price is beyond the
// 32-bit range empties the resources to 0, never wrapping them round.
TEST_F(RecruitWindow, PaymentsBeyondThe32BitRangeLeaveResourcesAtZero) {
  setCost(4, 30000, 2, 30000);
  g().players[0].resources[kGold] = INT32_MAX;
  g().players[0].resources[2] = 2000000000;
  pools[0] = 32767;
  open({4});
  // Set past the maximum on purpose, as the controls would stop at the pool's 32767.
  unit->amount = 100000;  // 3,000,000,000 of each
  unit->Buy();
  EXPECT_EQ(g().players[0].resources[kGold], 0);
  EXPECT_EQ(g().players[0].resources[2], 0);
  // 32767 - 100000 is below zero, so the pool too stops at 0.
  EXPECT_EQ(pools[0], 0);
  EXPECT_EQ(buyer->army.CountOfType(4), 100000);

  // The totals shown are the 64-bit products.
  g().players[0].resources[kGold] = INT32_MAX;
  g().players[0].resources[2] = INT32_MAX;
  pools[0] = 32767;
  buyer->army.Clear();
  unit->Close();
  open({4});
  click(kRecruitMaximum);
  // Each resource would pay for 2147483647 / 30000 = 71582, so the pool is the limit and the total
  // is 983,010,000.
  EXPECT_EQ(unit->amount, 32767);
  EXPECT_EQ(unit->totalGold, int64_t{32767} * 30000);
  EXPECT_EQ(text(kRecruitTotalGold), std::to_string(int64_t{32767} * 30000));
}

TEST_F(RecruitWindow, TownDwellingIndicesOutsideTheTableOpenNothing) {
  town& place = addTown(0, 0, 20, 20);
  // 13 is the last valid index, so 14 is the first one past the end.
  for (int index : {-1, 14, 300}) {
    EXPECT_EQ(recruitUnit::InitTownDwelling(place, index, 0), nullptr) << index;
    RecruitFromDwelling(place, index);  // nothing shown, nothing waits
  }
  // The caller owns the manager that InitTownDwelling returns.
  std::unique_ptr<recruitUnit> own(recruitUnit::InitTownDwelling(place, 13, 0));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->sourceKind, recruitUnit::kTownDwellingSource);
  // The pool is the town's own counter and not a copy, so buying lowers what the dwelling has
  // left.
  EXPECT_EQ(own->pools[0], &place.available[13]);
  EXPECT_FALSE(own->viewOnly);
  EXPECT_TRUE(own->garrisonDestination);
}

TEST_F(RecruitWindow, WarMachinesAndTheirArtifacts) {
  EXPECT_STREQ(CreatureNameOrEmpty(122, true), "");
  EXPECT_EQ(GetWarMachineCreature(2), -1);
  EXPECT_EQ(GetWarMachineArtifact(117), -1);
  // The order is not parallel: 120 goes with 6 and 121 with 5, so no fixed offset turns one number
  // into the other.
  const int pairs[][2] = {{118, 3}, {119, 4}, {120, 6}, {121, 5}};
  for (const auto& p : pairs) {
    EXPECT_EQ(GetWarMachineArtifact(p[0]), p[1]);
    EXPECT_EQ(GetWarMachineCreature(p[1]), p[0]);
  }
}

TEST_F(RecruitWindow, TheWindowWithOneThreeAndFourTypes) {
  // Five of the second resource leave gold as the limit, so creature 4 shows a maximum of 1000 /
  // 250 = 4 in all three pictures.
  g().players[0].resources[2] = 5;
  struct Case {
    std::initializer_list<int32_t> kinds;
    const char* golden;
  };
  const Case cases[] = {{{4}, "recruit_one.png"}, {{4, 10, 20}, "recruit_three.png"}, {{4, 10, 20, 30}, "recruit_four.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    open(c.kinds);
    click(kRecruitMaximum);
    gRecruitWindow->Redraw(true);
    EXPECT_EQ(screen.CompareWithGolden(c.golden, 143, 16, 485, 395), "");
    unit->Close();
  }
}

TEST_F(RecruitWindow, AGoldOnlyDwellingsPopUpMovesTheGoldRight) {
  int16_t available = 12;
  TRecruitQuickWindow window(356, 16);
  BuildDwellingInfo(window, 10, &available);
  gWindowManager->AddWindow(&window, -1, true);
  EXPECT_EQ(window.FindWidget(kDwellingInfoGoldPicture)->x, 64);
  EXPECT_EQ(window.FindWidget(kDwellingInfoSecondPicture)->flags & 4, 0);
  EXPECT_EQ(screen.CompareWithGolden("dwelling_info_gold.png", 356, 16, 161, 324), "");
  // The window is a local, so the window manager must let go of it before the test returns.
  gWindowManager->RemoveWindow(&window);
}

}  // namespace
