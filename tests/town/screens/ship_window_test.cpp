// The shipyard on the kit's screen: when Buy is shaded, a town type
// without a boat picture, a boat bought in a town (and announced in a
// network game), Cancel, and its picture.
#include "game/shell/key_symbols.h"
#include "game/state/map_cell.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/town/building_tables.h"
#include "game/town/screens/ship_window.h"
#include "game/town/screens/town_manager.h"
#include "game/ui/icon_widget.h"
#include "game/ui/window_manager.h"
#include "tests/net/hosted_game.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

using namespace town_testing;

namespace {

// The map cell on which the town puts a bought boat. shipyardTown() writes it into the town, and
// the tests look for the boat on the same cell.
constexpr int kBoatX = 12, kBoatY = 13;

// The scripts are queued first and played by the loop of the call that follows, OpenTownScreen or
// ShowShipyardWindow. pressShipyard() notes what it sees in windowShown and docked, which the
// tests read once the town screen has closed.
class Shipyard : public TownScreenTest {
 protected:
  void SetUp() override {
    TownScreenTest::SetUp();
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    gTurn.currentPlayer = &g().players[0];
  }
  // Sets the amounts and does not add to them. The index 6 is gold and 0 is wood.
  void hold(int gold, int wood) {
    g().players[0].resources[6] = gold;
    g().players[0].resources[0] = wood;
  }
  // A button counts as shaded only when all three agree: drawn shaded, disabled, and deaf to the
  // mouse.
  static bool buyShaded(TShipWindow& window) {
    const widget* buy = window.FindWidget(kShipBuy);
    return (buy->flags & kWidgetShaded) && (buy->flags & kWidgetDisabled) && !(buy->flags & kWidgetMouseSensitive);
  }
  // Presses the shipyard of the town on the screen, then the key in its
  // window.
  void pressShipyard(int key) {
    // The building's view exists only while the town screen is open, so looking it up has to wait
    // until the loop plays this callback. The steps queued inside it then follow in their order.
    // The key is captured by value because pressShipyard() has returned by that time.
    screen.Then([this, key] {
      townBuildingView* yard = viewOf(kBuildingShipyard);
      ASSERT_NE(yard, nullptr);
      const int x = yard->x + yard->width / 2, y = yard->y + yard->height / 2;
      screen.MoveTo(x, y);
      screen.Click(x, y);
      // Looked at between the click and the key, the only time the shipyard's window is open.
      screen.Then([this] { windowShown = dynamic_cast<TShipWindow*>(gWindowManager->GetTopWindow()) != nullptr; });
      screen.Key(key);
      screen.KeyUp(key);
      // Read after the key has closed the window. A dock that has no view and one that is hidden
      // both count as not docked.
      screen.Then([this] { townBuildingView* dock = viewOf(kBuildingBoatInDock);
        docked = dock && dock->visible; });
      // Leaves the town screen. Without this click OpenTownScreen would not come back to the test.
      screen.Click(kLeaveX, kLeaveY);
    });
  }
  town& shipyardTown() {
    town& home = addTown(0, 0);
    build(home, {kBuildingShipyard});
    home.boatX = kBoatX;
    home.boatY = kBoatY;
    return home;
  }
  bool windowShown = false;
  bool docked = false;
};

TEST_F(Shipyard, BuyIsShadedWithoutAThousandGoldAndTenWood) {
  const struct {
    int gold, wood;
    // Exactly 1000 gold and 10 wood are enough. One less of either shades the button, so both
    // limits are checked on each side.
    bool shaded;
  } cases[] = {{1000, 10, false}, {999, 10, true}, {1000, 9, true}, {0, 0, true}};
  for (const auto& each : cases) {
    SCOPED_TRACE(std::to_string(each.gold) + " gold " + std::to_string(each.wood) + " wood");
    // The amounts must be set before the window is built: it is never run here, so the button's
    // state comes from construction alone.
    hold(each.gold, each.wood);
    TShipWindow window(0);
    EXPECT_EQ(buyShaded(window), each.shaded);
  }
}

// A type without a boat picture shows none; the animation changes nothing
// and the window still answers.
TEST_F(Shipyard, ATypeWithoutABoatPictureShowsNoneAndStillWorks) {
  EXPECT_STREQ(gBoatPictures[0], "AB02_.def");
  EXPECT_STREQ(gBoatPictures[4], "AB01_.def");
  EXPECT_STREQ(gBoatPictures[7], "AB03_.def");
  for (int none : {1, 2, 3, 5, 6}) EXPECT_STREQ(gBoatPictures[static_cast<size_t>(none)], "");
  hold(1000, 10);
  int answer = 0;
  {
    // Type 2 is one of those without a picture. The boat widget is still there but has no frames,
    // so Animate() must leave the frame at 0 instead of stepping on.
    TShipWindow window(2);
    EXPECT_EQ(window.boat->FrameCount(), 0);
    window.Animate();
    EXPECT_EQ(window.frame, 0);
  }
  // Queued before the call, which does not return until the window is closed. Return presses Buy,
  // and the call gives back the number of that button.
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  answer = ShowShipyardWindow(2);
  EXPECT_EQ(answer, kShipBuy);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(Shipyard, ABoatBoughtInTownLiesOnTheBoatCellAndTheDockShowsIt) {
  town& home = shipyardTown();
  hold(1500, 12);
  pressShipyard(kKeyReturn);
  OpenTownScreen(home.id);
  EXPECT_TRUE(windowShown);
  // For a boat, the cell's value is an index into the game's boats. The kind and the range are
  // asserted before the value is used as one.
  const mapCell* cell = g().map.CellAt(kBoatX, kBoatY, 0);
  ASSERT_EQ(cell->kind, kObjectBoat);
  ASSERT_LT(cell->value, g().boats.size());
  EXPECT_EQ(g().boats[cell->value].owner, 0);
  EXPECT_EQ(g().boats[cell->value].boatKind, 1);
  EXPECT_TRUE(home.IsStanding(kBuildingBoatInDock));
  // IsStanding reads the town's data, while docked was read from the view on the open screen.
  // Together they show that the screen was brought up to date before the player left it.
  EXPECT_TRUE(docked);
  // The boat costs 1000 gold and 10 wood: 1500 - 1000 = 500 and 12 - 10 = 2.
  EXPECT_EQ(g().players[0].resources[6], 500);
  EXPECT_EQ(g().players[0].resources[0], 2);
}

// In a network game the boat bought in a town is announced to the other
// machines: message 1057 reaches the peer.
TEST_F(Shipyard, ABoatBoughtInANetworkGameIsAnnouncedToThePeer) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  town& home = shipyardTown();
  hold(1500, 12);
  // Empties what has been received so far, so only messages sent from here on are counted.
  network.Take();
  pressShipyard(kKeyReturn);
  OpenTownScreen(home.id);
  // Asserted first, so that a count of 0 below means a missing message and not a purchase that
  // failed.
  ASSERT_EQ(g().map.CellAt(kBoatX, kBoatY, 0)->kind, kObjectBoat);
  int announced = 0;
  for (const netMessage& message : network.Take()) {
    if (message.type == 1057) ++announced;
  }
  EXPECT_EQ(announced, 1);
}

TEST_F(Shipyard, CancelChangesNothing) {
  town& home = shipyardTown();
  hold(1500, 12);
  const int boats = g().CountBoats();
  // The dock must be empty beforehand, or the same check after the cancel would prove nothing
  // about it.
  ASSERT_FALSE(home.IsStanding(kBuildingBoatInDock));
  pressShipyard(kKeyEscape);
  OpenTownScreen(home.id);
  // Shows that the window really was opened and cancelled. Without it, a click that missed the
  // shipyard would leave everything unchanged too.
  EXPECT_TRUE(windowShown);
  EXPECT_EQ(g().CountBoats(), boats);
  EXPECT_FALSE(home.IsStanding(kBuildingBoatInDock));
  EXPECT_FALSE(docked);
  EXPECT_EQ(g().players[0].resources[6], 1500);
  EXPECT_EQ(g().players[0].resources[0], 12);
}

TEST_F(Shipyard, LooksAsDrawn) {
  // Just enough for a boat, so the picture has Buy unshaded.
  hold(1000, 10);
  std::string golden;
  screen.MoveTo(2, 2);
  screen.Then([&] { golden = screen.CompareWithGolden("shipyard.png"); });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  EXPECT_EQ(ShowShipyardWindow(0), kShipCancel);
  EXPECT_EQ(golden, "");
}

}  // namespace
