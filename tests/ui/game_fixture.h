// A game object in gGame for the window-system tests that show game data,
// with the resource bar's source installed as start-up installs it.
#pragma once

#include <array>
#include <cstdint>

namespace ui_test {

class GameFixture {
 public:
  GameFixture();
  ~GameFixture();
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  void SetResources(int player, const std::array<int32_t, 7>& amounts);
  void SetDate(int month, int week, int day);
  // gTurn.viewPlayerIndex and the local player (gOwnPlayerIndex).
  static void SetViewPlayer(int player);
  static void SetLocalPlayer(int player);
  // gGame becomes null (the fixture's object stays until the end).
  static void DropGame();
};

}  // namespace ui_test
