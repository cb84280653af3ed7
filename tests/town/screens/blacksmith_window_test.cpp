// The blacksmith on the kit's screen: the machine each town type sells, the
// price, when Buy is shaded, the sale, the town without a hero, the
// machine's description on a right press, and its picture.
#include "game/heroes/artifact_rules.h"
#include "game/heroes/creature_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/town/screens/blacksmith_window.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace state_testing;

namespace {

// Opens the blacksmith's window for one hero and checks the price, the state of Buy, the sale and
// the messages against the machine tables. Some tests construct the window and inspect its
// widgets; the others queue clicks and answers first and then call OpenBlacksmith, which works
// through that queue before it returns. Prices come from gCreatureTraits through GetCreatureCost,
// so a test that changes a cost does so before it fills the player's stock.
constexpr int kBuyer = 3;

class Blacksmith : public ScreenTurnWorld {
 protected:
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    addHero(kBuyer, 0);
  }
  hero& buyer() { return g().heroes[kBuyer]; }
  static int goldCost(int kind) {
    int32_t cost[7] = {};
    GetCreatureCost(gBlacksmithCreatures[static_cast<size_t>(kind)], cost);
    return cost[6];
  }
  // Leaves 100 of each resource above the machine's cost, so after a purchase each stock must read
  // exactly 100 and after a refusal cost + 100.
  void giveEnough(int kind) {
    int32_t cost[7] = {};
    GetCreatureCost(gBlacksmithCreatures[static_cast<size_t>(kind)], cost);
    for (int r = 0; r < 7; ++r) g().players[0].resources[r] = cost[r] + 100;
  }
  static bool buyShaded(TBlacksmithWindow& window) {
    const widget* buy = window.FindWidget(kSmithBuy);
    // All three flags count: the button has to look grey, be disabled and also ignore the mouse.
    return (buy->flags & kWidgetShaded) && (buy->flags & kWidgetDisabled) && !(buy->flags & kWidgetMouseSensitive);
  }
  // A click on Buy or Cancel of the window to come (at 235, 106).
  void pressInOpenWindow(int item) {
    const int left = item == kSmithBuy ? 42 : 224;
    // The window's corner, the button's corner and a point inside the button are added up: Buy is
    // clicked at 235 + 42 + 32 = 309 and 106 + 312 + 15 = 433. The click is only queued here, so
    // this call comes before the one that opens the window.
    screen.Click(235 + left + 32, 106 + 312 + 15);
  }
  bool carries(int artifact) { return buyer().HasArtifact(artifact); }
};

// Town type, then the creature and the artifact; building 22 of type 6
// sells the first type's machine.
TEST(BlacksmithTables, EachTypeSellsItsMachine) {
  const struct {
    int kind, creature, artifact;
  } cases[] = {{0, 119, 4}, {5, 119, 4}, {1, 120, 6}, {4, 120, 6}, {7, 120, 6},
               {2, 121, 5}, {3, 121, 5}, {6, 121, 5}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.kind);
    EXPECT_EQ(gBlacksmithCreatures[static_cast<size_t>(each.kind)], each.creature);
    EXPECT_EQ(gBlacksmithArtifacts[static_cast<size_t>(each.kind)].id, each.artifact);
    EXPECT_EQ(gBlacksmithArtifacts[static_cast<size_t>(each.kind)].scrollSpell, -1);
  }
}

TEST_F(Blacksmith, ThePriceIsTheMachinesGoldCost) {
  for (int kind = 0; kind < kBlacksmithKinds; ++kind) {
    SCOPED_TRACE(kind);
    giveEnough(kind);
    // The window is made after the stock is filled because the state of Buy checked below depends
    // on what the player owns.
    TBlacksmithWindow window(kBuyer, kind);
    EXPECT_EQ(window.price, goldCost(kind));
    EXPECT_GT(window.price, 0);
    auto* price = dynamic_cast<textWidget*>(window.FindWidget(kSmithPrice));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text, std::to_string(goldCost(kind)));
    EXPECT_FALSE(buyShaded(window));
  }
}

// Buy is shaded for a hero with the machine, for gold below the price and
// for any other of the seven costs the player lacks.
TEST_F(Blacksmith, BuyIsShadedWhenTheSaleCannotBeMade) {
  constexpr int kKind = 2;
  const int creature = gBlacksmithCreatures[kKind];
  // A cost of 4 in resource 3 gives the last case something to lack besides gold; a stock of 3 is
  // then one short.
  gCreatureTraits[static_cast<size_t>(creature)].cost[3] = 4;
  enum Lack { kNothing, kCarries, kGold, kOther };
  for (Lack lack : {kNothing, kCarries, kGold, kOther}) {
    SCOPED_TRACE(static_cast<int>(lack));
    giveEnough(kKind);
    // The slot is written on each pass, so the machine from the kCarries pass does not stay behind
    // and shade Buy in the passes after it.
    buyer().backpack[0] = lack == kCarries ? gBlacksmithArtifacts[kKind] : artifactEntry{};
    if (lack == kGold) g().players[0].resources[6] = goldCost(kKind) - 1;
    if (lack == kOther) g().players[0].resources[3] = 3;
    TBlacksmithWindow window(kBuyer, kKind);
    EXPECT_EQ(buyShaded(window), lack != kNothing);
  }
}

TEST_F(Blacksmith, APurchaseTakesTheCostsAndEquipsTheMachine) {
  constexpr int kKind = 6;
  const int creature = gBlacksmithCreatures[kKind];
  // The extra cost is set before giveEnough, which then hands out 102 of resource 0. The 100 left
  // at the end shows that more than gold was charged.
  gCreatureTraits[static_cast<size_t>(creature)].cost[0] = 2;
  giveEnough(kKind);
  pressInOpenWindow(kSmithBuy);
  // The sale ends with a message, so its answer is queued behind the click on Buy.
  answer();
  OpenBlacksmith(kBuyer, kKind);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(g().players[0].resources[6], 100);
  EXPECT_EQ(g().players[0].resources[0], 100);
  EXPECT_TRUE(carries(5));
  bool equipped = false;
  // HasArtifact alone does not tell where the machine went, so the worn slots are searched for it.
  for (const artifactEntry& slot : buyer().doll) equipped = equipped || slot.id == 5;
  EXPECT_TRUE(equipped);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, FormatString(gTownCommandText[31], CreatureNameOrEmpty(creature, false)));
  EXPECT_EQ(dynamic_cast<TBlacksmithWindow*>(gWindowManager->GetTopWindow()), nullptr);
}

TEST_F(Blacksmith, CancelBuysNothing) {
  giveEnough(0);
  pressInOpenWindow(kSmithCancel);
  OpenBlacksmith(kBuyer, 0);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(g().players[0].resources[6], goldCost(0) + 100);
  EXPECT_FALSE(carries(4));
}

TEST_F(Blacksmith, WithoutAHeroThePlayerIsToldSo) {
  // The player can afford the machine, so the missing hero, passed as -1, is the reason for the
  // message.
  giveEnough(0);
  answer();
  OpenBlacksmith(-1, 0);
  EXPECT_EQ(screen.Pending(), 0u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, FormatString(GeneralTextOrEmpty(274).c_str(), gNeutralBuildingText.names[16]));
  EXPECT_EQ(g().players[0].resources[6], goldCost(0) + 100);
}

TEST_F(Blacksmith, ARightPressShowsTheMachineAndBuysNothing) {
  giveEnough(1);
  std::string help;
  // The machine, Buy and the background.
  const int points[][2] = {{235 + 67, 106 + 53}, {235 + 45, 106 + 315}, {235 + 5, 106 + 5}};
  for (const auto& point : points) {
    screen.RightDown(point[0], point[1]);
    // This step sits between pressing and releasing the button because the description is read
    // while it is held down. A missing popup or text adds "(none)", which makes the comparison
    // below fail.
    screen.Then([&] {
      heroWindow* popup = GetRequesterWindow();
      auto* text = popup ? dynamic_cast<textWidget*>(popup->FindWidget(1)) : nullptr;
      help += (text ? text->text : std::string("(none)")) + "|";
    });
    screen.RightUp(point[0], point[1]);
  }
  pressInOpenWindow(kSmithCancel);
  OpenBlacksmith(kBuyer, 1);
  EXPECT_EQ(screen.Pending(), 0u);
  const std::string description = buyer().GetArtifactDescription(gBlacksmithArtifacts[1]);
  EXPECT_FALSE(description.empty());
  EXPECT_EQ(help, description + "|" + description + "|" + description + "|");
  EXPECT_FALSE(carries(6));
  EXPECT_EQ(g().players[0].resources[6], goldCost(1) + 100);
}

TEST_F(Blacksmith, LooksAsDrawn) {
  giveEnough(0);
  std::string golden;
  // The pointer goes to the corner of the screen, away from the window at 235, 106, so it does not
  // lie over the part being looked at.
  screen.MoveTo(2, 2);
  // The picture is compared before the queued Cancel closes the window.
  screen.Then([&] { golden = screen.CompareWithGolden("blacksmith.png"); });
  pressInOpenWindow(kSmithCancel);
  OpenBlacksmith(kBuyer, 0);
  EXPECT_EQ(golden, "");
}

}  // namespace
