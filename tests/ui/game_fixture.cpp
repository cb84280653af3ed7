/*
 * Builds one heap-allocated game, publishes it through gGame and clears the globals again on
 * destruction. The setters for resources and date write through gFixtureGame instead of gGame, so
 * they still work after DropGame. That pointer is shared by all fixtures, so only one may be alive
 * at a time.
 */
#include "tests/ui/game_fixture.h"

#include "game/net/net_globals.h"
#include "game/state/game.h"
#include "game/startup/resource_bar_source.h"
#include "game/state/turn_state.h"
#include "game/ui/resource_display.h"

namespace ui_test {

namespace {
game* gFixtureGame = nullptr;
}  // namespace

GameFixture::GameFixture() {
  gFixtureGame = new game;
  gGame = gFixtureGame;
  InstallResourceBarSource();
}

GameFixture::~GameFixture() {
  gResourceBarSource = {};
  gTurn.viewPlayerIndex = 0;
  gOwnPlayerIndex = 0;
  gGame = nullptr;
  // Deleted through gFixtureGame, since gGame may have been null since DropGame.
  delete gFixtureGame;
  gFixtureGame = nullptr;
}

void GameFixture::SetResources(int player, const std::array<int32_t, 7>& amounts) {
  for (int i = 0; i < kResourceCount; ++i) gFixtureGame->players[player].resources[i] = amounts[i];
}

void GameFixture::SetDate(int month, int week, int day) {
  gFixtureGame->month = static_cast<int16_t>(month);
  gFixtureGame->week = static_cast<int16_t>(week);
  gFixtureGame->day = static_cast<int16_t>(day);
}

void GameFixture::SetViewPlayer(int player) { gTurn.viewPlayerIndex = player; }

void GameFixture::SetLocalPlayer(int player) { gOwnPlayerIndex = player; }

void GameFixture::DropGame() { gGame = nullptr; }

}  // namespace ui_test
