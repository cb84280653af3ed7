// The marketplace on the kit's screen, driven through its loop as a
// player drives it: trades, gifts, artifact purchases and sales, creature
// sales, the switches between the faces, the entries from the town and the
// map, the status bar, and a picture of each face.
#include "game/heroes/artifact_rules.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/resources/text_tables.h"
#include "game/town/screens/market_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

using namespace state_testing;

namespace {

// Gold's index in a player's resources array and in a creature's cost array. Added to
// kMarketLeftFrames or kMarketRightFrames, it also picks gold's frame on that side of the market.
constexpr int kGold = 6;
// The artifact whose price the purchase tests work with. SetUp fixes its cost and puts it first
// both in the town merchants' stock and in the stock a test passes itself.
constexpr int kDearArtifact = 10;
constexpr int kTestCreature = 4;

// Drives a market window that does not exist yet. Clicks, keys and Then callbacks are queued on
// the screen first, and the Open... call then runs the window's loop, which plays them in the
// order they were queued. The callbacks read the open window and store what they find in the
// test's locals, because the window is gone once the call returns. So a script must end by leaving
// the market, and Pending() being 0 afterwards shows that the whole script was played.
class Market : public ScreenTurnWorld {
 protected:
  // The base world is set up first, because the stock is written into the game behind gGame. Both
  // stocks end up the same: artifact 10 in place 0, then 21 to 26 in places 1 to 6.
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    gArtifactTraits[kDearArtifact].cost = 1000;
    for (int a = 0; a < 7; ++a) stock[a] = 20 + a;
    stock[0] = kDearArtifact;
    gGame->townMerchantArtifacts[0] = kDearArtifact;
    for (int a = 1; a < 7; ++a) gGame->townMerchantArtifacts[a] = 20 + a;
  }
  void TearDown() override {
    // The count is a global that outlives the test. EntriesOfferTheirFacesOnly leaves it at 5,
    // which would otherwise carry over into the next test.
    gMarketplaceCount = 0;
    ScreenTurnWorld::TearDown();
  }

  // A town of the type for player 0 with its marketplace (and the
  // buildings given), a hero of the player visiting when asked.
  town& marketTown(int type, std::initializer_list<int> more = {}, bool visitor = true) {
    town& place = addTown(type, 0, 10, 10);
    build(place, kBuildingMarketplace);
    for (int b : more) build(place, b);
    if (visitor) {
      hero& visiting = addHero(7, 0, 10, 10);
      std::snprintf(visiting.name, sizeof visiting.name, "%s", "Vera");
      visiting.army.Clear();
      visiting.army.Add(kTestCreature, 10, 0);
      place.visitingHero = 7;
    }
    return place;
  }

  // The centre of an item of a face, on the screen.
  static std::pair<int, int> centre(uint32_t mode, int itemId) {
    // Declared before the probe so that it is destroyed after it: the window is constructed on
    // this state.
    marketState market;
    std::unique_ptr<type_market_window> probe;
    switch (mode) {
      case kMarketTrade: probe = std::make_unique<TTradeResourceWindow>(market, 100, 3); break;
      case kMarketGive: probe = std::make_unique<TGiveResourceWindow>(market, 100, 3); break;
      case kMarketBuyArtifacts: probe = std::make_unique<TBuyArtifactWindow>(market, 100, 3); break;
      case kMarketSellArtifacts: probe = std::make_unique<TSellArtifactWindow>(market, 100, 3); break;
      default: probe = std::make_unique<TSellCreatureWindow>(market, 100, 3); break;
    }
    widget* w = probe->FindWidget(itemId);
    EXPECT_NE(w, nullptr) << itemId;
    // A missing item has already failed the test through EXPECT_NE. The early return only keeps
    // the null pointer from being used.
    if (!w) return {0, 0};
    return {w->ScreenX() + w->width / 2, w->ScreenY() + w->height / 2};
  }
  void click(uint32_t mode, int itemId) {
    const auto [x, y] = centre(mode, itemId);
    screen.Click(x, y);
  }
  // The offset dx moves the pointer sideways from the centre, so a second hover can be a real
  // movement and still stay on the same item.
  void hover(uint32_t mode, int itemId, int dx = 0) {
    const auto [x, y] = centre(mode, itemId);
    screen.MoveTo(x + dx, y);
  }
  // Return stands for the OK button and closes the market. Press and release are both queued, as
  // for a real key.
  void leave() {
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  }

  // Null when the top window is not a market, for example while a message lies over it or after
  // the market has closed. The helpers below pass that null on instead of failing.
  static type_market_window* open() { return dynamic_cast<type_market_window*>(gWindowManager->GetTopWindow()); }
  static widget* item(int itemId) { return open() ? open()->FindWidget(itemId) : nullptr; }
  // This and the two checks below answer false for an item that is not there. A negated check such
  // as !visible(id) therefore also holds when the face has no such item at all.
  static bool shaded(int itemId) { return item(itemId) && (item(itemId)->flags & kWidgetShaded) != 0; }
  static bool visible(int itemId) { return item(itemId) && (item(itemId)->flags & kWidgetVisible) != 0; }
  static bool sensitive(int itemId) { return item(itemId) && (item(itemId)->flags & kWidgetMouseSensitive) != 0; }
  static std::string textOf(int itemId) {
    auto* t = dynamic_cast<textWidget*>(item(itemId));
    // The marker tells a missing or non-text item apart from a text widget that holds no text.
    return t ? t->text : "(none)";
  }
  int32_t* resources() { return g().players[0].resources; }

  // The stock passed to OpenMarketForArtifacts, where -1 marks an empty place. It belongs to the
  // fixture, so each test starts with the one written by SetUp.
  int32_t stock[7] = {};
};

TEST_F(Market, TradesAtTheRateOfOneMarketplace) {
  town& place = marketTown(1, {}, false);
  // With one marketplace, ten units of resource 0 buy one unit of resource 2. From 35 units the
  // maximum is therefore three deals: 30 are given, 3 received and 5 left over.
  resources()[0] = 35;
  resources()[2] = 4;
  std::string sameShaded, offer, given, received, golden, afterDeal, afterSwitch, giveText, backText;
  // The same resource on both sides: no deal.
  click(kMarketTrade, kMarketLeftFrames + 0);
  click(kMarketTrade, kMarketRightFrames + 0);
  // The state is only noted here and checked after the loop. If the callback never ran, the string
  // would match neither word and the test would fail.
  screen.Then([&] { sameShaded = shaded(kMarketDeal) ? "shaded" : "not shaded"; });
  click(kMarketTrade, kMarketRightFrames + 2);
  click(kMarketTrade, kMarketMaximum);
  // The pointer is moved near the corner, away from the button just clicked, before the picture is
  // compared.
  screen.MoveTo(2, 2);
  screen.Then([&] {
    offer = textOf(kMarketDescription);
    given = textOf(kMarketGivenAmount);
    received = textOf(kMarketReceivedAmount);
    golden = screen.CompareWithGolden("market_trade.png");
  });
  click(kMarketTrade, kMarketDeal);
  screen.Then([&] { afterDeal = textOf(kMarketDescription); });
  // The item number of a switch is kMarketFirstSwitch plus the mode it leads to. The first
  // argument is the face being left, because that is the one the click lands on.
  click(kMarketTrade, kMarketFirstSwitch + kMarketGive);
  screen.Then([&] { giveText = textOf(kMarketDescription); });
  // From here the give face is open, so the place of the switch is looked up on that face and no
  // longer on the trade face.
  click(kMarketGive, kMarketFirstSwitch + kMarketTrade);
  screen.Then([&] { backText = textOf(kMarketDescription); });
  leave();
  OpenTownMarketplace(place);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(sameShaded, "shaded");
  EXPECT_EQ(offer, "1 unit of " + std::string(gResourceNames[2]) + " for 10 units of " + gResourceNames[0] + ".");
  EXPECT_EQ(given, "30");
  EXPECT_EQ(received, "3");
  EXPECT_EQ(golden, "");
  // 35 - 30 = 5 units are left of the resource given, and 4 + 3 = 7 are held of the one received.
  EXPECT_EQ(resources()[0], 5);
  EXPECT_EQ(resources()[2], 7);
  EXPECT_EQ(afterDeal, GeneralTextOrEmpty(163));
  EXPECT_EQ(giveText, GeneralTextOrEmpty(168)) << "a switch clears the selection";
  EXPECT_EQ(backText, GeneralTextOrEmpty(164));
  EXPECT_EQ(open(), nullptr) << "OK left the market";
}

TEST_F(Market, TheStatusBarIsWrittenOncePerItemAndEscapeLeaves) {
  town& place = marketTown(1, {}, false);
  std::string first, second;
  hover(kMarketTrade, kMarketOk);
  screen.Then([&] {
    first = textOf(kMarketStatusText);
    // Plants a text of its own in the status bar. If the next movement over the same item wrote
    // the bar again, the mark would be lost. The qualified call runs heroWindow's own SendCommand,
    // whatever the market window overrides. The text travels as an integer holding the pointer,
    // which stays valid because a string literal lives as long as the program.
    open()->heroWindow::SendCommand(kEventCommand, kCommandSetText, kMarketStatusText,
                                    reinterpret_cast<intptr_t>("marked"));
  });
  // Three pixels to the side: the pointer does move, but it is still over OK.
  hover(kMarketTrade, kMarketOk, 3);
  screen.Then([&] { second = textOf(kMarketStatusText); });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  OpenTownMarketplace(place);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(first, "Leave the marketplace");
  EXPECT_EQ(second, "marked") << "the same item again writes nothing";
}

TEST_F(Market, EntriesOfferTheirFacesOnly) {
  // The town has a marketplace but no visiting hero. It is used only at the end, where the
  // artifact market has to refuse for want of a hero.
  town& bare = marketTown(2, {}, false);
  bool postHides = false, merchantHides = false;
  std::string postTitle, merchantTitle;
  screen.Then([&] {
    postHides = !visible(kMarketFirstSwitch + kMarketBuyArtifacts) && !visible(kMarketFirstSwitch + kMarketSellCreatures);
    postTitle = textOf(kMarketTitle);
  });
  leave();
  OpenMarketForResources();
  EXPECT_TRUE(postHides);
  EXPECT_EQ(postTitle, GeneralTextOrEmpty(160));
  // The entry from the map sets the global count itself: no town passes it in, and it is still 5
  // after the window has closed.
  EXPECT_EQ(gMarketplaceCount, 5);

  hero& buyer = addHero(9, 0);
  screen.Then([&] {
    merchantHides = !visible(16) && !visible(17) && !visible(19);
    merchantTitle = textOf(kMarketTitle);
  });
  leave();
  // This entry sells from the stock it is given and not from the town merchants' one, and the
  // buyer is named directly instead of being taken from a town's visitor.
  OpenMarketForArtifacts(&buyer, stock);
  EXPECT_TRUE(merchantHides);
  EXPECT_EQ(merchantTitle, GeneralTextOrEmpty(350));

  // A town's artifact market without a visitor only says so.
  answer();
  OpenTownArtifactMarket(bare);
  EXPECT_EQ(screen.Pending(), 0u);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_NE(texts()[0].find("You need a hero"), std::string::npos) << texts()[0];
}

TEST_F(Market, GivesToAComputerPlayerHere) {
  town& place = marketTown(1, {}, false);
  // Player 0 gives and player 3 is the only one left to receive, so player 3 stands in frame 0:
  // the frames count the possible receivers and not the player numbers.
  onlyPlayers({0, 3});
  resources()[kGold] = 900;
  g().players[3].resources[kGold] = 100;
  std::string golden, status;
  bool fifthInsensitive = false;
  click(kMarketTrade, kMarketFirstSwitch + kMarketGive);
  click(kMarketGive, kMarketLeftFrames + kGold);
  click(kMarketGive, kMarketPlayerFrames + 0);
  click(kMarketGive, kMarketMaximum);
  hover(kMarketGive, kMarketPlayerFrames + 0);
  screen.Then([&] {
    // With a single receiver, frame 1 has nobody to offer and must not react to the mouse.
    fifthInsensitive = !sensitive(kMarketPlayerFrames + 1);
    status = textOf(kMarketStatusText);
    golden = screen.CompareWithGolden("market_give.png");
  });
  click(kMarketGive, kMarketDeal);
  leave();
  OpenTownMarketplace(place);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(golden, "");
  EXPECT_TRUE(fifthInsensitive);
  EXPECT_EQ(status, std::string("Player ") + gPlayerColorNames[3]);
  // The maximum gives away the whole 900, with no rate applied: player 3 goes from 100 to 100 +
  // 900 = 1000.
  EXPECT_EQ(resources()[kGold], 0);
  EXPECT_EQ(g().players[3].resources[kGold], 1000);
}

TEST_F(Market, NobodyLeftToGiveTo) {
  town& place = marketTown(1, {}, false);
  onlyPlayers({0});
  resources()[0] = 5;
  // Both flags start false and are set only inside the callback, so the test cannot pass if the
  // callback is never played.
  bool empty = false, dealShaded = false;
  click(kMarketTrade, kMarketFirstSwitch + kMarketGive);
  click(kMarketGive, kMarketLeftFrames + 0);
  // The frame belongs to nobody. The click must not count as a choice, so Deal has to stay shaded
  // although a resource is selected.
  click(kMarketGive, kMarketPlayerFrames + 0);
  screen.Then([&] {
    empty = true;
    for (int i = 0; i < 7; ++i) empty = empty && !visible(kMarketCrests + i) && !sensitive(kMarketPlayerFrames + i);
    dealShaded = shaded(kMarketDeal);
  });
  leave();
  OpenTownMarketplace(place);
  EXPECT_TRUE(empty);
  EXPECT_TRUE(dealShaded);
}

TEST_F(Market, ArtifactsAreBoughtWhenPaidForAndHeld) {
  town& place = marketTown(2, {kBuildingSpecial});
  hero& buyer = g().heroes[7];
  // One gold short. The artifact costs 1000 by SetUp, and its price here is 5000 gold, as the fall
  // from 60000 to 55000 below shows.
  resources()[kGold] = 4999;
  std::string dealShaded, amounts, golden;
  click(kMarketBuyArtifacts, kMarketLeftFrames + kGold);
  click(kMarketBuyArtifacts, kMarketRightFrames + 0);
  screen.MoveTo(2, 2);
  screen.Then([&] {
    dealShaded = shaded(kMarketDeal) ? "shaded" : "enabled";
    amounts = textOf(kMarketGivenAmount) + " " + textOf(kMarketReceivedAmount);
    golden = screen.CompareWithGolden("market_buy.png");
  });
  // The gold changes behind the window's back while it is open. The amounts worked out for 4999
  // gold stand until another selection is made.
  screen.Then([&] { resources()[kGold] = 60000; });
  // Another place and back: the purchase is worked out again.
  click(kMarketBuyArtifacts, kMarketRightFrames + 1);
  click(kMarketBuyArtifacts, kMarketRightFrames + 0);
  click(kMarketBuyArtifacts, kMarketDeal);
  leave();
  OpenTownArtifactMarket(place);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(dealShaded, "shaded");
  EXPECT_EQ(amounts, "0 0");
  EXPECT_EQ(golden, "");
  EXPECT_EQ(resources()[kGold], 55000);
  EXPECT_TRUE(buyer.HasArtifact(kDearArtifact));
  // A bought artifact leaves its place at -1 in the town merchants' stock, so it cannot be bought
  // twice.
  EXPECT_EQ(g().townMerchantArtifacts[0], -1);
}

TEST_F(Market, ASoldOutStockOffersNothing) {
  hero& buyer = addHero(9, 0);
  // The loop goes by reference, so it empties the fixture's own stock. The whole stock is -1 when
  // the market opens.
  for (int32_t& place : stock) place = -1;
  bool nothing = false;
  screen.Then([&] {
    nothing = true;
    for (int i = 0; i < 7; ++i) nothing = nothing && !sensitive(kMarketRightFrames + i) && !visible(kMarketStockPictures + i);
  });
  leave();
  OpenMarketForArtifacts(&buyer, stock);
  EXPECT_TRUE(nothing);
}

TEST_F(Market, AFullHeroPaysNothing) {
  hero& buyer = addHero(9, 0);
  // Without a slot on the doll the artifact could only go into the backpack, and the next lines
  // fill that. The entries are written straight into the array, so the count has to be set by hand
  // as well.
  gArtifactTraits[kDearArtifact].slotMask = 0;
  for (int i = 0; i < hero::kBackpackSlots; ++i) buyer.backpack[i] = {20, -1};
  buyer.backpackCount = hero::kBackpackSlots;
  // Far more than the 5000 the artifact costs, so a shaded Deal can only come from the lack of
  // room and not from the price.
  resources()[kGold] = 60000;
  bool dealShaded = false;
  click(kMarketBuyArtifacts, kMarketLeftFrames + kGold);
  click(kMarketBuyArtifacts, kMarketRightFrames + 0);
  // A click on the shaded button must do nothing: gold and stock are compared with their old
  // values after the loop.
  click(kMarketBuyArtifacts, kMarketDeal);
  screen.Then([&] { dealShaded = shaded(kMarketDeal); });
  leave();
  OpenMarketForArtifacts(&buyer, stock);
  EXPECT_TRUE(dealShaded);
  EXPECT_EQ(resources()[kGold], 60000);
  EXPECT_EQ(stock[0], kDearArtifact);
}

TEST_F(Market, TheBackpackScrollsRoundAndSellsWhatItShows) {
  town& place = marketTown(2, {kBuildingSpecial});
  hero& seller = g().heroes[7];
  // Eight entries, artifacts 30 to 37, are more than the five backpack places on the face, so
  // there is something to scroll.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(seller.AddToBackpack({30 + i, -1}, -1));
  std::string frames, golden;
  click(kMarketBuyArtifacts, kMarketFirstSwitch + kMarketSellArtifacts);
  // Each press moves the view on by one entry. With eight entries, eight presses go once round and
  // the first place shows artifact 30 again.
  for (int press = 0; press < 8; ++press) click(kMarketSellArtifacts, kMarketBackpackForward);
  screen.Then([&] {
    for (int p = 0; p < 5; ++p) {
      // Sell places 0 to 17 are the slots of the doll and 18 to 22 the five backpack places. The
      // icon's frame is the artifact's number, so the frames spell out what is shown.
      auto* icon = dynamic_cast<iconWidget*>(item(kMarketSellPictures + 18 + p));
      frames += std::to_string(icon ? icon->frame : -1) + " ";
    }
  });
  click(kMarketSellArtifacts, kMarketSellFrames + 18);
  click(kMarketSellArtifacts, kMarketRightFrames + kGold);
  // The selection is a place and not an artifact. Place 18 showed 30 when it was chosen, and after
  // this press it shows 31, which is what Deal then sells.
  click(kMarketSellArtifacts, kMarketBackpackForward);
  screen.MoveTo(2, 2);
  screen.Then([&] { golden = screen.CompareWithGolden("market_sell.png"); });
  click(kMarketSellArtifacts, kMarketDeal);
  leave();
  OpenTownArtifactMarket(place);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(frames, "30 31 32 33 34 ");
  EXPECT_EQ(golden, "");
  EXPECT_FALSE(seller.HasArtifact(31)) << "the second entry was shown in the first place";
  EXPECT_TRUE(seller.HasArtifact(30));
  EXPECT_EQ(seller.backpackCount, 7);
  EXPECT_GT(resources()[kGold], 0);
}

TEST_F(Market, SellingAWornArtifactTakesItsBonusAndTheScrollShades) {
  town& place = marketTown(2, {kBuildingSpecial});
  hero& seller = g().heroes[7];
  int worn = -1;
  // Takes the first artifact from 7 on that raises primary skill 0 and fits doll slot 0, which is
  // bit 1 of its slot mask. The search stops as soon as worn is no longer negative.
  for (int a = 7; a < kArtifactCount && worn < 0; ++a) {
    if (gArtifactPrimaryBonus[a][0] > 0 && (gArtifactTraits[a].slotMask & 1)) worn = a;
  }
  ASSERT_GE(worn, 0);
  ASSERT_TRUE(seller.EquipArtifact({worn, -1}, 0));
  // Read after the artifact has been put on, so the value includes its bonus and the sale has to
  // take exactly that much away.
  const int attack = seller.primarySkills[0];
  // Six entries are one more than the five places shown, so the scroll buttons are live. Selling
  // one leaves five, which all fit, and both buttons must then shade.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(seller.AddToBackpack({40 + i, -1}, -1));
  bool scrollLive = false, scrollShaded = false;
  std::string fixedSlot;
  click(kMarketBuyArtifacts, kMarketFirstSwitch + kMarketSellArtifacts);
  screen.Then([&] { scrollLive = !shaded(kMarketBackpackForward); });
  click(kMarketSellArtifacts, kMarketSellFrames + 0);
  click(kMarketSellArtifacts, kMarketRightFrames + 0);
  click(kMarketSellArtifacts, kMarketDeal);
  // Place 20 is the third backpack place, since the backpack begins at 18.
  click(kMarketSellArtifacts, kMarketSellFrames + 20);
  click(kMarketSellArtifacts, kMarketRightFrames + 0);
  click(kMarketSellArtifacts, kMarketDeal);
  screen.Then([&] { scrollShaded = shaded(kMarketBackpackForward) && shaded(kMarketBackpackBack); });
  leave();
  OpenTownArtifactMarket(place);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_TRUE(scrollLive);
  EXPECT_TRUE(scrollShaded);
  EXPECT_EQ(seller.doll[0].id, -1);
  EXPECT_EQ(seller.primarySkills[0], attack - gArtifactPrimaryBonus[worn][0]);
  EXPECT_EQ(seller.backpackCount, 5);
  EXPECT_GE(resources()[0], 2) << "one unit at least for each";
}

TEST_F(Market, TheFixedSlotsAreNotSold) {
  town& place = marketTown(2, {kBuildingSpecial});
  hero& seller = g().heroes[7];
  // Written straight into the doll, without EquipArtifact. Artifact 0 is a real one, as an empty
  // slot holds -1, so the last check looks for 0 to see that it is still there.
  seller.doll[17] = {0, -1};
  click(kMarketBuyArtifacts, kMarketFirstSwitch + kMarketSellArtifacts);
  click(kMarketSellArtifacts, kMarketSellFrames + 17);
  // Queued after the click because it is the click that brings up the message. The market can take
  // the Return from leave() only once the message has been answered.
  answer();
  leave();
  OpenTownArtifactMarket(place);
  EXPECT_EQ(screen.Pending(), 0u);
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0], GeneralTextOrEmpty(22));
  EXPECT_EQ(seller.doll[17].id, 0);
}

TEST_F(Market, CreaturesAreSoldSlotBySlot) {
  town& place = marketTown(6, {kBuildingSpecial2});
  hero& seller = g().heroes[7];
  // Fixes the cost at 100 gold, of which the sale pays 30 for each creature. The ten in slot 0
  // bring 10 * 30 = 300.
  gCreatureTraits[kTestCreature].cost[kGold] = 100;
  seller.army.Add(kTestCreature + 1, 3, 2);
  // A slot with a type but a count of 0, set by hand. It must be treated as empty, with no
  // portrait and no reaction to the mouse.
  seller.army.type[4] = kTestCreature;
  seller.army.count[4] = 0;
  std::string golden;
  bool noPortrait = false;
  click(kMarketSellCreatures, kMarketSlotFrames + 0);
  click(kMarketSellCreatures, kMarketRightFrames + kGold);
  click(kMarketSellCreatures, kMarketMaximum);
  screen.MoveTo(2, 2);
  screen.Then([&] {
    noPortrait = !visible(kMarketPortraits + 4) && !sensitive(kMarketSlotFrames + 4);
    golden = screen.CompareWithGolden("market_creatures.png");
  });
  click(kMarketSellCreatures, kMarketDeal);
  leave();
  OpenTownCreatureMarket(place);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(golden, "");
  EXPECT_TRUE(noPortrait);
  // Selling the maximum takes the whole stack, and the slot has to be freed (-1) instead of
  // keeping its type with a count of 0.
  EXPECT_EQ(seller.army.type[0], -1);
  EXPECT_EQ(resources()[kGold], 300) << "ten creatures at 30 gold";
}

// Needs no window and no game, so it is a plain TEST. The vectors are compared as a whole: a
// change in length or order fails as much as a changed byte.
TEST(MarketGift, MessageBytes) {
  const std::vector<uint8_t> expected = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x32, 0x04, 0, 0, 32, 0, 0, 0,
                                         0,    0,    0,    0,    2, 0, 0, 0, 6,    0,    0, 0, 0x40, 0x42, 0x0F, 0};
  EXPECT_EQ(MarketGiftMessageBytes(2, 6, 1000000), expected);
}

}  // namespace
