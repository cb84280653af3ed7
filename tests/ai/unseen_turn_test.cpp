// The seven computer colours of the kit's "dense.qzm" play a day on the
// open adventure map while the person at this machine sees none of their
// moves: the computer-turn shield stays over the map view and nothing
// waits for the clock.
#include "game/adventure/turn_display.h"
#include "game/ai/ai_player.h"
#include "game/ai/computer_services.h"
#include "game/state/map_data.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using adventure_testing::KitGame;
using testing_support::ScreenHarness;

constexpr int kHuman = 0;

// The map's events with the shield's place and flag as the program keeps
// them.
struct shieldEvents : adventure_testing::PathFinderStepCosts {
  bool MapViewArea(InclusiveRect* area) override {
    if (!gAdvManager || !gAdvManager->window || !gAdvManager->window->mapViewArea) return false;
    const widget& view = *gAdvManager->window->mapViewArea;
    *area = InclusiveRect{view.ScreenX(), view.ScreenY(), view.ScreenX() + view.width - 1,
                          view.ScreenY() + view.height - 1};
    return true;
  }
  bool ShieldShown() override { return gAdvManager && gAdvManager->turnShieldShown != 0; }
  void SetShieldShown(bool shown) override {
    if (gAdvManager) gAdvManager->turnShieldShown = shown ? 1 : 0;
  }
};

class UnseenComputerDay : public KitGame {
 public:
  UnseenComputerDay() : KitGame("dense.qzm") {}
  void SetUp() override {
    KitGame::SetUp();
    SetGameEvents(&events);
    gAIPlayer = &ai;
    ConnectComputerPlayer();
    gTurn.localPlayerBit = 1 << kHuman;
    gTurn.viewPlayerIndex = kHuman;
    // The person here has explored nothing: every computer step is unseen.
    for (int level = 0; level < g().map.LevelCount(); ++level) {
      for (int y = 0; y < gMapHeight; ++y) {
        for (uint16_t& word : ShroudRow(y, level)) word = static_cast<uint16_t>(word & ~gTurn.localPlayerBit);
      }
    }
  }
  void TearDown() override {
    DisconnectComputerPlayer();
    gAIPlayer = nullptr;
    gPreferences.hideOtherMoves = 0;
    KitGame::TearDown();
  }
  // Each computer colour's turn, as the turn flow hands it over.
  void playDay() {
    for (int colour = 1; colour < kPlayerCount && !gGameEnd.over; ++colour) {
      if (g().eliminated[colour] || g().players[colour].IsHuman()) continue;
      gTurn.currentPlayerIndex = colour;
      gTurn.currentPlayer = &g().players[colour];
      gTurn.currentPlayerBit = 1 << colour;
      ++turns;
      ComputerPlayer().RunTurn(colour);
    }
  }
  shieldEvents events;
  aiPlayer ai;
  int turns = 0;
};

TEST_F(UnseenComputerDay, KeepsTheShieldUpAndWaitsForNothing) {
  gPreferences.hideOtherMoves = 0;
  gTurn.currentPlayerIndex = 1;
  gTurn.currentPlayer = &g().players[1];
  gTurn.currentPlayerBit = 2;
  ShowComputerTurnShield();
  ASSERT_EQ(manager->turnShieldShown, 1);
  InclusiveRect view;
  ASSERT_TRUE(events.MapViewArea(&view));
  const uint64_t shield = screen.ScreenChecksum(view.left, view.top, view.Width(), view.Height());
  const uint32_t before = ScreenHarness::Now();
  int steps = 0;
  for (const hero& h : g().heroes) steps += h.owner > kHuman ? h.movementLeft : 0;
  ASSERT_GT(steps, 0);

  playDay();
  EXPECT_EQ(turns, 7);
  EXPECT_EQ(ScreenHarness::Now() - before, 0u) << "an unseen day waited for the clock";
  EXPECT_EQ(screen.ScreenChecksum(view.left, view.top, view.Width(), view.Height()), shield)
      << "the map view showed through the shield";
  int left = 0;
  for (const hero& h : g().heroes) left += h.owner > kHuman ? h.movementLeft : 0;
  EXPECT_LT(left, steps) << "the computers' heroes moved";
}

}  // namespace
