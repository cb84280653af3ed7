// The buy-building window: what a building still requires, the window for
// information only, paying for a building and refusing to, and raising
// the bought building in the town view on the fake clock.
#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/shell/format.h"
#include "game/resources/sprite.h"
#include "game/town/building_tables.h"
#include "game/town/building_texts.h"
#include "game/town/screens/buy_build_window.h"
#include "game/shell/shell_hooks.h"
#include "game/town/screens/town_building_view.h"
#include "game/town/town_record.h"
#include "game/ui/window_manager.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace town_testing;

namespace {

// Checks how a building is bought in two stages: ShowBuyBuildingWindow takes the cost and notes
// the choice in chosenBuilding, and BuildWithAnimation later raises the building in the town view.
// BuildingRequirementsText is tested first, directly on towns, with the prerequisite tables
// changed for a moment where needed. The window tests queue input and callbacks on the harness
// before the blocking call that uses them. They share gTownManager, the cost tables and the first
// player's stock, and the animation tests read time from the harness's clock.
constexpr int kWood = 0;
constexpr int kOre = 2;
constexpr int kGold = 6;
// The centre of the Buy button on the screen.
constexpr int kBuyX = kBuyWindowX + 45 + 32, kBuyY = kBuyWindowY + 446 + 15;

class BuyBuildTest : public TownScreenTest {
 protected:
  void SetUp() override {
    TownScreenTest::SetUp();
    // The tests compare names and messages with loaded text, so a failed load ends the test here.
    ASSERT_TRUE(LoadHallInfoText());
  }
  static std::string name(int building) { return GetBuildingName(0, building); }
  // Splits at line breaks; a break at the very end adds no empty line.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static widget* top(int itemId) {
    heroWindow* window = gWindowManager->GetTopWindow();
    return window ? window->FindWidget(itemId) : nullptr;
  }
  int32_t* resources(int player = 0) { return g().players[player].resources; }
};

TEST_F(BuyBuildTest, RequirementsListTheHighestMissingStepOfEachChain) {
  town& place = addTown(0, 0);
  // Everything the fort needs built: nothing is missing.
  for (int b = 0; b < kBuildingCount; ++b) {
    // The fort's own prerequisite mask decides what gets built, so the test holds whatever the
    // table asks for. With nothing missing the answer is one fixed sentence.
    if (place.GetPrerequisites(kBuildingFort) & BuildingBit(b)) build(place, {b});
  }
  EXPECT_EQ(BuildingRequirementsText(place, kBuildingFort), GeneralTextOrEmpty(220));

  // The castle without fort or citadel names the citadel only.
  town& bare = addTown(0, 0, 20, 20);
  const std::vector<std::string> castle = lines(BuildingRequirementsText(bare, kBuildingCastle));
  ASSERT_FALSE(castle.empty());
  EXPECT_EQ(castle[0], GeneralTextOrEmpty(53));
  std::string listed;
  // The first line is the heading. The rest is joined again because the list may be wrapped over
  // several lines.
  for (size_t i = 1; i < castle.size(); ++i) listed += castle[i] + "\n";
  EXPECT_NE(listed.find(name(kBuildingCitadel)), std::string::npos) << listed;
  EXPECT_EQ(listed.find(name(kBuildingFort)), std::string::npos) << listed;
}

TEST_F(BuyBuildTest, AMissingHordeBuildingHidesNothing) {
  const uint64_t savedNeeds = gBuildingPrerequisites[0][kBuildingHorde1Upgraded];
  const uint64_t savedReplaced18 = gReplacedBuildings[0][kBuildingHorde1];
  const uint64_t savedReplaced24 = gReplacedBuildings[0][kBuildingHorde2];
  // Building 18 normally has no reason to hide 32, so the tables are arranged to tempt it: each
  // horde building is required together with the building it is said to replace. An ordinary
  // missing step would hide the one below it, as the citadel hides the fort above.
  gBuildingPrerequisites[0][kBuildingHorde1Upgraded] = maskOf({kBuildingHorde1, kBuildingHorde2, 32, 33});
  gReplacedBuildings[0][kBuildingHorde1] = BuildingBit(32);
  gReplacedBuildings[0][kBuildingHorde2] = BuildingBit(33);
  town& bare = addTown(0, 0);
  const std::string text = BuildingRequirementsText(bare, kBuildingHorde1Upgraded);
  // The shared tables are put back before anything is checked, so a failed check cannot leave them
  // changed for later tests.
  gBuildingPrerequisites[0][kBuildingHorde1Upgraded] = savedNeeds;
  gReplacedBuildings[0][kBuildingHorde1] = savedReplaced18;
  gReplacedBuildings[0][kBuildingHorde2] = savedReplaced24;
  for (int b : {kBuildingHorde1, kBuildingHorde2, 32, 33}) {
    EXPECT_NE(text.find(name(b)), std::string::npos) << name(b) << " in " << text;
  }
}

TEST_F(BuyBuildTest, ALongListWrapsBeforeANameWithinTheWidth) {
  const uint64_t saved = gBuildingPrerequisites[0][kBuildingCapitol];
  // The numbers rise because the names are expected in the order of the building numbers, and the
  // parser below walks this list in step with the text.
  const std::vector<int> needed = {0, 5, 7, 14, 16, 30, 31, 32, 33, 34, 35, 36};
  uint64_t needs = 0;
  for (int b : needed) needs |= BuildingBit(b);
  gBuildingPrerequisites[0][kBuildingCapitol] = needs;
  town& bare = addTown(0, 0);
  // The new town's own buildings are cleared so that all twelve required buildings count as
  // missing.
  bare.builtBuildings = bare.standingBuildings = 0;
  const std::vector<std::string> wrapped = lines(BuildingRequirementsText(bare, kBuildingCapitol));
  gBuildingPrerequisites[0][kBuildingCapitol] = saved;
  ASSERT_NE(gSmallFont, nullptr);
  // A heading and at least two lines of names are needed, or the wrapping would not be tested at
  // all.
  ASSERT_GT(wrapped.size(), 2u) << "the list fits one line";
  EXPECT_EQ(wrapped[0], GeneralTextOrEmpty(53));
  size_t next = 0;
  for (size_t i = 1; i < wrapped.size(); ++i) {
    EXPECT_LE(gSmallFont->StringWidth(wrapped[i].c_str()), kRequirementsWidth) << wrapped[i];
    // Every line starts with the next name, and the names follow in order.
    std::string rest = wrapped[i];
    // Takes one name after another off the front of the line. Between names stand a comma and two
    // spaces, and a line that continues below may end in a bare comma. A name split across two
    // lines would fail the comparison at the start of one of them.
    while (!rest.empty()) {
      // Stops before needed is read past its end if the text lists too many names.
      ASSERT_LT(next, needed.size()) << rest;
      const std::string expected = name(needed[next]);
      ASSERT_EQ(rest.compare(0, expected.size(), expected), 0) << rest << " should start with " << expected;
      rest.erase(0, expected.size());
      if (rest.rfind(",  ", 0) == 0) rest.erase(0, 3);
      if (rest == ",") rest.clear();
      ++next;
    }
  }
  EXPECT_EQ(next, needed.size());
}

TEST_F(BuyBuildTest, TheRightButtonShowsTheWindowWithoutButtonsAndPaysNothing) {
  town& place = addTown(0, 0);
  gTownManager->currentTown = &place;
  // The tavern is affordable, 500 out of 1000, so an unchanged stock means that the window refused
  // to sell.
  gCommonBuildingCosts[kBuildingTavern][kGold] = 500;
  resources()[kGold] = 1000;
  bool buttonsHidden = false;
  screen.Then([&] {
    // Set to true here and then narrowed by each button, so the flag stays false if the callback
    // does not run or a button is missing.
    buttonsHidden = true;
    for (int item : {kBuyBuy, kBuyBuyFrame, kBuyCancel, kBuyCancelFrame}) {
      widget* shown = top(item);
      buttonsHidden = buttonsHidden && shown && !(shown->flags & kWidgetVisible);
    }
  });
  screen.Click(kBuyX, kBuyY);
  EXPECT_FALSE(gTownManager->ShowBuyBuildingWindow(kBuildingTavern, false, true));
  EXPECT_TRUE(buttonsHidden);
  EXPECT_EQ(resources()[kGold], 1000);
  EXPECT_EQ(gTownManager->chosenBuilding, -1);
  EXPECT_FALSE(place.IsBuilt(kBuildingTavern));
}

TEST_F(BuyBuildTest, BuyTakesTheCostAndLeavesTheBuildingForLater) {
  town& place = addTown(0, 0);
  gTownManager->currentTown = &place;
  gCommonBuildingCosts[kBuildingTavern][kWood] = 5;
  gCommonBuildingCosts[kBuildingTavern][kOre] = 3;
  gCommonBuildingCosts[kBuildingTavern][kGold] = 500;
  resources()[kWood] = 10;
  resources()[kOre] = 10;
  // Resource 1 gets a stock but no cost is set for it here; it must still be 7 after the purchase.
  resources()[1] = 7;
  resources()[kGold] = 1000;
  std::string title;
  screen.Then([&] {
    auto* text = dynamic_cast<textWidget*>(top(kBuyTitle));
    title = text ? text->GetText() : "";
  });
  screen.Click(kBuyX, kBuyY);
  EXPECT_TRUE(gTownManager->ShowBuyBuildingWindow(kBuildingTavern, false, false));
  EXPECT_EQ(title, FormatString(GeneralTextOrEmpty(596).c_str(), name(kBuildingTavern).c_str()));
  EXPECT_EQ(resources()[kWood], 5);
  EXPECT_EQ(resources()[1], 7);
  EXPECT_EQ(resources()[kOre], 7);
  EXPECT_EQ(resources()[kGold], 500);
  // The money is gone at this point, but the building is merely noted. Raising it is left to the
  // caller.
  EXPECT_EQ(gTownManager->chosenBuilding, kBuildingTavern);
  EXPECT_FALSE(place.IsBuilt(kBuildingTavern));
}

TEST_F(BuyBuildTest, ADisabledOrShadedBuyTakesNeitherClickNorEnter) {
  struct refusal {
    int owner;
    bool cannotBuy;
    uint16_t flag;
  };
  // Another player's town disables Buy although the purchase is otherwise allowed; the player's
  // own town with cannotBuy set shades it.
  for (const refusal& each : {refusal{1, false, kWidgetDisabled}, refusal{0, true, kWidgetShaded}}) {
    g().towns.clear();
    town& place = addTown(0, each.owner);
    // Clearing the towns leaves the manager's pointer from the previous pass stale, so it is set
    // again before the window opens.
    gTownManager->currentTown = &place;
    gCommonBuildingCosts[kBuildingTavern][kGold] = 500;
    resources()[kGold] = 1000;
    bool refused = false;
    screen.Then([&] { refused = top(kBuyBuy) && (top(kBuyBuy)->flags & each.flag); });
    screen.Click(kBuyX, kBuyY);
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    // The click and Enter are refused, so Escape is what closes the window. The check that nothing
    // is pending shows that all of this input was taken.
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    EXPECT_FALSE(gTownManager->ShowBuyBuildingWindow(kBuildingTavern, each.cannotBuy, false)) << each.owner;
    EXPECT_TRUE(refused) << each.owner;
    EXPECT_EQ(resources()[kGold], 1000);
    EXPECT_EQ(gTownManager->chosenBuilding, -1);
    EXPECT_EQ(screen.Pending(), 0u);
  }
}

TEST_F(BuyBuildTest, BuildingFlashesSevenStepsAndPutsTheOutlineColourBack) {
  town& home = addTown(0, 0);
  build(home, {kBuildingFirstDwelling});
  // Each starting value is one that the checks at the end reject, so the test fails if the
  // callback does not run.
  int already = 0, built = -1;
  uint32_t flashTime = 0;
  uint16_t entryBefore = 0, entryAfter = 1;
  bool standing = false;
  int shownDwelling = -1;
  screen.Then([&] {
    // The basic hall already stands, and a result other than 0 reports that nothing was raised.
    // The later call for the dwelling returns 0 for success.
    already = gTownManager->BuildWithAnimation(kBuildingBasicHall);
    townBuildingView* hall = viewOf(kBuildingBasicHall);
    ASSERT_NE(hall, nullptr);
    // FlashBuilding takes the view's index, so the loop looks for the hall's place in the list. It
    // has no end of its own and depends on the null check above.
    int number = 0;
    while (gTownManager->buildingViews[number] != hall) ++number;
    ASSERT_NE(hall->sprite->GetPalette16(), nullptr);
    // The flash recolours palette entry 110, and the sprite keeps using that palette afterwards,
    // so the entry has to return to this value.
    entryBefore = hall->sprite->GetPalette16()->GetColors()[110];
    const uint32_t start = testing_support::ScreenHarness::Now();
    gTownManager->FlashBuilding(number, hall->x, hall->y, hall->width, hall->height);
    flashTime = testing_support::ScreenHarness::Now() - start;
    entryAfter = hall->sprite->GetPalette16()->GetColors()[110];
    built = gTownManager->BuildWithAnimation(kBuildingFirstUpgradedDwelling);
    standing = home.IsStanding(kBuildingFirstUpgradedDwelling);
    shownDwelling = gTownManager->shownDwellings[0];
  });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  EXPECT_NE(already, 0);
  // Seven steps in 700 ms make 100 ms a step.
  EXPECT_EQ(flashTime, 700u);
  EXPECT_EQ(entryAfter, entryBefore);
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(standing);
  // Dwellings 0-6 are the basic ones and 7-13 the upgraded ones, so the first place now shows 7
  // instead of 0.
  EXPECT_EQ(shownDwelling, 7);
  EXPECT_EQ(gTownManager ? gTownManager->chosenBuilding : -1, -1);
}

}  // namespace

namespace {

// What the cross-fade covered: the saved area's size while the dissolve
// runs, seen from the idle pump.
int gDissolvedWidth = 0, gDissolvedHeight = 0;
void (*gPumpBefore)() = nullptr;
// Runs in place of the normal mouse hook and calls that one first, so the screen keeps working.
// The first saved area seen is recorded; the zero width keeps later ones from replacing it.
void watchDissolve() {
  if (gPumpBefore) gPumpBefore();
  const Bitmap16Bit* saved = gWindowManager ? gWindowManager->savedArea : nullptr;
  if (saved && gDissolvedWidth == 0) {
    gDissolvedWidth = saved->GetWidth();
    gDissolvedHeight = saved->GetHeight();
  }
}

// A hall step of the second and fifth types cross-fades the rectangle of
// the hall and its companion together, at the dissolve's own pace; other
// buildings fade their own view at 66 ms a step.
TEST_F(BuyBuildTest, AHallStepCrossFadesTheHallWithItsCompanion) {
  const struct {
    int type, built, building, companion;
  } cases[] = {
      {1, kBuildingTownHall, kBuildingCityHall, 28},
      {4, kBuildingBasicHall, kBuildingTownHall, 27},
      {0, kBuildingBasicHall, kBuildingBlacksmith, -1},
  };
  std::vector<uint32_t> took;
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " building " + std::to_string(c.building));
    g().towns.clear();
    // The towns are emptied directly, so the player's count is reset by hand to match before a
    // town is added again.
    g().players[0].townCount = 0;
    town& home = addTown(c.type, 0);
    build(home, {kBuildingTavern, kBuildingMarketplace, kBuildingFort, kBuildingFirstDwelling, c.built});
    int expectedWidth = 0, expectedHeight = 0;
    took.push_back(0);
    bool companionStands = false;
    // The recorder takes a size only while the width is 0, so it is cleared for each case.
    gDissolvedWidth = gDissolvedHeight = 0;
    screen.Then([&] {
      // If the building already stood, the expected size would stay 0 and the check for a positive
      // width would fail.
      if (home.IsBuilt(c.building)) return;
      townBuildingView* own = viewOf(c.building);
      ASSERT_NE(own, nullptr);
      int left = own->x, top = own->y, right = own->x + own->width, bottom = own->y + own->height;
      if (c.companion >= 0) {
        townBuildingView* other = viewOf(c.companion);
        ASSERT_NE(other, nullptr);
        // The rectangle grows to hold both views: the smaller left and top edges, and the larger
        // right and bottom ones.
        left = std::min(left, other->x);
        top = std::min(top, other->y);
        right = std::max(right, other->x + other->width);
        bottom = std::max(bottom, other->y + other->height);
      }
      // The part outside the 800 by 600 screen is cut off. A view from x = -10 to 200 would count
      // as 200 wide, not 210.
      expectedWidth = std::min(right, 800) - std::max(left, 0);
      expectedHeight = std::min(bottom, 600) - std::max(top, 0);
      gPumpBefore = gMouseHooks.update;
      // The watcher is in place only while the building is raised, so saved areas of other windows
      // are not measured. The earlier hook goes back right afterwards.
      gMouseHooks.update = watchDissolve;
      const uint32_t start = testing_support::ScreenHarness::Now();
      gTownManager->BuildWithAnimation(c.building);
      took.back() = testing_support::ScreenHarness::Now() - start;
      gMouseHooks.update = gPumpBefore;
      companionStands = c.companion < 0 || home.IsStanding(c.companion);
    });
    screen.Click(kLeaveX, kLeaveY);
    OpenTownScreen(home.id);
    EXPECT_TRUE(home.IsStanding(c.building));
    EXPECT_TRUE(companionStands);
    EXPECT_GT(expectedWidth, 0);
    EXPECT_EQ(gDissolvedWidth, expectedWidth);
    EXPECT_EQ(gDissolvedHeight, expectedHeight);
  }
  // The hall steps fade at the dissolve's own 33 ms a step, the others at
  // 66 ms: the same flash after them.
  ASSERT_EQ(took.size(), 3u);
  EXPECT_EQ(took[0], took[1]);
  ASSERT_GT(took[2], took[0]);
  // Eight steps at 33 ms more each make 264 ms. Allowing 40 ms for rounding on the clock, the
  // slower fade must take at least 224 ms longer.
  EXPECT_GE(took[2] - took[0], static_cast<uint32_t>(8 * (66 - 33) - 40));
}

TEST_F(BuyBuildTest, ASlotBoughtInTheHallIsBuiltWhenTheHallCloses) {
  town& home = addTown(0, 0);
  gCommonBuildingCosts[kBuildingTavern][kGold] = 500;
  resources()[kGold] = 800;
  // The tavern's slot of the first type is in column 4, row 0.
  constexpr int kTavernX = 422 + 75, kTavernY = 37 + 35;
  bool builtWhileBuying = true;
  screen.Then([&] { gTownManager->OpenHall(); });
  screen.Then([&] { builtWhileBuying = home.IsBuilt(kBuildingTavern); });
  // The clicks are used in this order: the slot opens the buy window, Buy pays for the tavern, and
  // the last one leaves. All are queued before OpenTownScreen, which returns once the town is
  // left.
  screen.Click(kTavernX, kTavernY);
  screen.Click(kBuyX, kBuyY);
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(home.id);
  EXPECT_FALSE(builtWhileBuying);
  EXPECT_TRUE(home.IsBuilt(kBuildingTavern));
  EXPECT_NE(home.builtToday, 0);
  // The price is charged once, 800 - 500 = 300; raising the building later costs nothing more.
  EXPECT_EQ(resources()[kGold], 300);
  EXPECT_EQ(screen.Pending(), 0u);
}

}  // namespace
