// The full-screen window of the adventure map. It holds the resource bar
// and the surface/underground button (item 4); the map view, the radar,
// the other command buttons and the hero and town lists join it with the
// map's screen.
#pragma once

#include "game/ui/hero_window.h"

class TResourceDisplay;

// Items of the adventure window.
inline constexpr int kAdvItemLevelButton = 4;
inline constexpr int kAdvItemAdventureOptions = 9;
inline constexpr int kAdvItemSystemOptions = 10;

class TAdventureMapWindow : public heroWindow {
 public:
  // The whole screen, flags 1 (a background window).
  TAdventureMapWindow();
  // Deletes the resource bar, then the owned widgets.
  ~TAdventureMapWindow() override;

  // The level button shows the view's level (0 surface, 1 underground).
  void SetLevelButton(int level);

  TResourceDisplay* resourceBar = nullptr;
};
