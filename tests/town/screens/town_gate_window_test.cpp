// The town gate's window on the kit's screen: the list and its slider, the
// towns that cannot be chosen, the towns the gate offers, Cancel, and its
// picture in both modes.
#include "game/shell/key_symbols.h"
#include "game/state/turn_state.h"
#include "game/town/building_tables.h"
#include "game/town/screens/town_gate_window.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/town/screens/town_screen_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace town_testing;

namespace {

class TownGate : public TownScreenTest {
 protected:
  void SetUp() override {
    TownScreenTest::SetUp();
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    gTurn.currentPlayer = &g().players[0];
  }
  // Towns of type 3 with their gates, named "Gate 0", "Gate 1"...
  void addGateTowns(int count) {
    for (int i = 0; i < count; ++i) {
      town& place = addTown(3, 0, 2 + 3 * (i % 10), 2 + 3 * (i / 10));
      build(place, {kBuildingSpecial3});
      const std::string name = "Gate " + std::to_string(i);
      name.copy(place.name, sizeof place.name - 1);
    }
  }
  static std::string rowText(TTownGateWindow& window, int row) {
    auto* text = dynamic_cast<textWidget*>(window.FindWidget(kGateFirstRow + row));
    return text && (text->flags & kWidgetVisible) ? text->GetText() : "(hidden)";
  }
};

TEST_F(TownGate, TenTownsScrollOnceAndTheTenthShowsAtTheSecondPosition) {
  addGateTowns(10);
  TTownGateWindow window(false);
  for (int i = 0; i < 10; ++i) window.AddTown(i);
  window.top = 0;
  window.Fill();
  EXPECT_EQ(rowText(window, 0), "Gate 0");
  EXPECT_EQ(rowText(window, 8), "Gate 8");
  window.OnScroll(1);
  EXPECT_EQ(rowText(window, 0), "Gate 1");
  EXPECT_EQ(rowText(window, 8), "Gate 9");
}

// A town with a hero in it is drawn in colour 2 and cannot be pressed;
// without its gate it cannot be chosen either, except by the spell.
TEST_F(TownGate, ATownThatCannotBeChosenIsGreyedOut) {
  addGateTowns(3);
  g().towns[1].visitingHero = 4;
  g().towns[2].builtBuildings &= ~BuildingBit(kBuildingSpecial3);
  for (bool spell : {false, true}) {
    SCOPED_TRACE(spell ? "spell" : "gate");
    TTownGateWindow window(spell);
    for (int i = 0; i < 3; ++i) window.AddTown(i);
    window.Fill();
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      auto* text = dynamic_cast<textWidget*>(window.FindWidget(kGateFirstRow + row));
      const bool active = row == 0 || (spell && row == 2);
      EXPECT_EQ(window.IsActive(row), active);
      EXPECT_EQ(text->GetColour(), active ? 1 : 2);
      EXPECT_EQ((text->flags & kWidgetMouseSensitive) != 0, active);
    }
    EXPECT_EQ(rowText(window, 3), "(hidden)");
  }
}

// Every row takes a press, the first one too (the chosen row's bar lies
// over it while hidden).
TEST_F(TownGate, ARowPickedThenOkGivesItsTownAndCancelGivesNone) {
  addGateTowns(4);
  for (int row : {0, 1}) {
    for (bool ok : {true, false}) {
      SCOPED_TRACE(testing::Message() << "row " << row << " ok " << ok);
      TTownGateWindow window(false);
      for (int i = 1; i < 4; ++i) window.AddTown(i);
      screen.Click(247 + 14 + 131, 65 + 155 + 25 * row + 10);
      screen.Key(ok ? kKeyReturn : kKeyEscape);
      screen.KeyUp(ok ? kKeyReturn : kKeyEscape);
      window.ChooseTown();
      EXPECT_EQ(screen.Pending(), 0u);
      EXPECT_EQ(window.selected, row);
      EXPECT_EQ(gWindowManager->modalResult, ok ? 1 + row : -1);
    }
  }
}

TEST_F(TownGate, OnAnotherPlayersTurnOkNeverEnables) {
  addGateTowns(2);
  g().players[1].Reset();
  gTurn.currentPlayer = &g().players[1];
  TTownGateWindow window(false);
  window.AddTown(0);
  window.AddTown(1);
  bool enabled = true;
  screen.Then([&] {
    uiEvent press{};
    press.type = kEventCommand;
    press.subtype = kCommandPressed;
    press.itemId = kGateFirstRow;
    window.HandleMessage(&press);
    enabled = !(window.FindWidget(kGateOk)->flags & kWidgetDisabled);
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  window.ChooseTown();
  EXPECT_EQ(window.selected, 0);
  EXPECT_FALSE(enabled);
  EXPECT_EQ(gWindowManager->modalResult, -1);
}

// The gate offers the player's other towns of the fourth type that have
// their gate and nobody in them; Cancel leaves the screen on the town.
TEST_F(TownGate, TheGateOffersFreeGateTownsAndCancelStays) {
  addGateTowns(5);
  town& other = addTown(0, 0, 30, 30);
  build(other, {kBuildingSpecial3});
  g().towns[2].visitingHero = 4;
  g().towns[3].builtBuildings &= ~BuildingBit(kBuildingSpecial3);
  heroInGate(g().towns[0], 5, 0);
  std::vector<int32_t> offered;
  bool stayed = false;
  screen.Then([&] { gTownManager->OpenTownGate(); });
  screen.Then([&] {
    if (gTownGateWindow) offered = gTownGateWindow->towns;
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  screen.Then([&] { stayed = gTownManager->currentTown == &g().towns[0]; });
  screen.Click(kLeaveX, kLeaveY);
  OpenTownScreen(0);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(offered, (std::vector<int32_t>{1, 4}));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(g().towns[0].visitingHero, 5);
}

TEST_F(TownGate, LooksAsDrawnInBothModes) {
  addGateTowns(10);
  g().towns[3].visitingHero = 4;
  for (bool spell : {false, true}) {
    TTownGateWindow window(spell);
    if (!spell) window.HandleHotKey(24);
    for (int i = 0; i < 10; ++i) window.AddTown(i);
    std::string golden;
    screen.MoveTo(2, 2);
    screen.Then([&] { golden = screen.CompareWithGolden(spell ? "town_portal.png" : "town_gate.png"); });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    window.ChooseTown();
    EXPECT_EQ(golden, "");
  }
}

}  // namespace
