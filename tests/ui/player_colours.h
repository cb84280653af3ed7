// Loads the kit's player colours ("Players.pal") into gPlayerColors16 and
// gPlayerColors24 for a test, as the top-level loop does, and drops them
// again at the end.
#pragma once

#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"

#include <memory>

namespace ui_test {

class PlayerColours {
 public:
  PlayerColours()
      : colours16_(ResourceManager::GetPalette("Players.pal", true)),
        colours24_(ResourceManager::GetPalette24("Players.pal")) {
    gPlayerColors16 = colours16_.get();
    gPlayerColors24 = colours24_.get();
  }
  ~PlayerColours() {
    gPlayerColors16 = nullptr;
    gPlayerColors24 = nullptr;
  }
  PlayerColours(const PlayerColours&) = delete;
  PlayerColours& operator=(const PlayerColours&) = delete;

  // Shade s (0-31) of a player's colours as a screen pixel.
  uint16_t Colour(int player, int shade) const {
    return colours16_->GetColors()[player * kPlayerColorCount + shade];
  }

 private:
  std::unique_ptr<TPalette16> colours16_;
  std::unique_ptr<TPalette24> colours24_;
};

}  // namespace ui_test
