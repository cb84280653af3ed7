// The main menu (new game, load game, high scores, credits, quit) and the
// game-type menu (single scenario, campaign, multiplayer, tutorial, back):
// full-screen modal windows over the menu background and its looping
// video, each ending with the pressed button's item id as the window
// manager's modal result.
#pragma once

#include "game/ui/hero_window.h"

#include <cstdint>

struct uiEvent;

// Main menu results.
enum : int {
  kMainNewGame = 101,
  kMainLoadGame = 102,
  kMainHighScores = 103,
  kMainCredits = 104,
  kMainQuit = 105,
};
// Game-type menu results.
enum : int {
  kGameTypeSingle = 100,
  kGameTypeCampaign = 101,
  kGameTypeMultiplayer = 102,
  kGameTypeTutorial = 103,
  kGameTypeBack = 104,
};
// Below this many free bytes the game cannot be played: 5 MiB.
inline constexpr uint64_t kLeastFreeDiskSpace = 5u << 20;

class TMainMenu : public heroWindow {
 public:
  TMainMenu();
  ~TMainMenu() override;
  // Plays "MainMenu" and runs the window; the result is the modal result.
  int DoModal();
};

class TGameTypeWindow : public heroWindow {
 public:
  // index 0: the new-game caption, 1: the load-game caption.
  explicit TGameTypeWindow(int index);
  ~TGameTypeWindow() override;
  int DoModal();
};

extern TMainMenu* gMainMenu;
extern TGameTypeWindow* gGameTypeWindow;
extern int gMainMenuHoverId;
extern int gGameTypeHoverId;
extern uint8_t gCheckDiskSpaceOnce;
extern const char* const gGameTypePictures[2];

int HandleMainMenuEvent(uiEvent* event);
int HandleGameTypeEvent(uiEvent* event);

// Where the main menu learns the free space (GetFreeDiskSpace; null puts
// it back). Tests give their own.
void SetFreeDiskSpaceSource(uint64_t (*source)());
// The free space of the preferences folder's file system, from that source.
uint64_t MenuFreeDiskSpace();
