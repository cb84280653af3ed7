// The adventure options pop-up behind button 9 of the adventure window:
// view the world, the puzzle map, dig, the scenario information and the
// replay of the other players' moves, each closing the window with its
// item, and OK.
#pragma once

#include "game/popups/adv_popup.h"

class textWidget;

// Items of the window.
inline constexpr int kOptionsViewWorld = 1;
inline constexpr int kOptionsPuzzleMap = 2;
inline constexpr int kOptionsScenarioInfo = 3;
inline constexpr int kOptionsDig = 4;
inline constexpr int kOptionsReplay = 5;
inline constexpr int kOptionsOk = 30722;
inline constexpr int kOptionsBackground = 200;
inline constexpr int kOptionsStatusBar = 201;
// What the scenario information answers to leave the scenario for a
// restart; the window then closes with it too.
inline constexpr int kScenarioInfoRestart = 111;

inline constexpr int kOptionsWindowWidth = 289;
inline constexpr int kOptionsWindowHeight = 387;

class TAdventureOptionsWindow : public CAdvPopup {
 public:
  // Centred on the screen, in the local player's colour; dig disabled
  // without a current hero, dig and replay disabled on another player's
  // turn.
  TAdventureOptionsWindow();
  ~TAdventureOptionsWindow() override;

  // The pop-up's handling, then a click on an item closes the window with
  // that item.
  int HandleMessage(uiEvent* event) override;
  widget* StatusBarWidget() override;

  textWidget* statusBar = nullptr;
};
