// Seams through which the shell reaches the layers above it. The shell is
// the lowest game layer, so it cannot call the mouse pointer, the window
// manager, the requester, the text tables, sound, video, the network or the
// adventure map; start-up fills these in once those exist. Every hook may
// be left null: the shell then skips that piece of work (or, for a
// question, takes the answer given beside it), calling through CallHook
// (game/shell/seam.h).
#pragma once

#include <atomic>

class baseManager;

// The mouse pointer manager (gMouseManager).
struct MouseHooks {
  baseManager* manager = nullptr;
  // mouseManager::Update, the pointer's idle update.
  void (*update)() = nullptr;
  // mouseManager::GetPosition; null gives the system pointer's position.
  void (*getPosition)(int* x, int* y) = nullptr;
};
extern MouseHooks gMouseHooks;

// The window manager (gWindowManager).
struct WindowHooks {
  baseManager* manager = nullptr;
  // Whether a modal window loop runs (gInModalLoop); null answers false.
  bool (*inModalLoop)() = nullptr;
};
extern WindowHooks gWindowHooks;

// The requester and the general text table, used to confirm a quit and to
// word fatal start-up errors.
struct DialogHooks {
  // ShowRequester(text, style) with no pictures; the answer is the chosen
  // button's id.
  int (*showRequester)(const char* text, int style) = nullptr;
  // An entry of the general text table; null (or a null answer) makes the
  // caller use its own fallback text.
  const char* (*generalText)(int index) = nullptr;
};
extern DialogHooks gDialogHooks;

// The sound manager (gSoundManager) and the video player.
struct MediaHooks {
  baseManager* soundManager = nullptr;
  void (*pauseAllSound)() = nullptr;   // soundManager::PauseAll
  void (*resumeAllSound)() = nullptr;  // soundManager::ResumeAll
  void (*serviceMusic)() = nullptr;    // soundManager::ServiceMusic
  void (*pauseVideo)() = nullptr;
  void (*resumeVideo)() = nullptr;
  void (*stopVideo)() = nullptr;
};
extern MediaHooks gMediaHooks;

// The network library, the game messenger and the turn timer.
struct NetworkHooks {
  // skLinx::PollAll: runs on the 30 ms timer thread and takes the network
  // registry lock itself for its whole walk. Atomic because the timer
  // thread reads it while start-up may still be installing it.
  std::atomic<void (*)()> pollAll{nullptr};
  void (*serviceMessages)() = nullptr;    // ServiceNetworkMessages
  void (*updateTurnTimer)() = nullptr;    // turnTimer::UpdateWarnings
  void (*reportJoinRefused)() = nullptr;  // ReportJoinRefused
  // Whether a network game runs (gNetGameActive); null answers false.
  bool (*gameActive)() = nullptr;
};
extern NetworkHooks gNetworkHooks;

// The palettes of the adventure map's terrain sprites that the idle pump
// cycles, in the order it cycles them.
enum TerrainColourSprite : int {
  kWaterTiles,
  kLavaTiles,
  kClearRiver,
  kMudRiver,
  kLavaRiver,
};

// Start-up, the menus and the adventure map (gAdvManager).
struct GameHooks {
  // IsGameScreenOpen: the adventure, combat or town screen is open; null
  // answers false.
  bool (*gameScreenOpen)() = nullptr;
  // The main menu window is open; null answers false.
  bool (*mainMenuOpen)() = nullptr;

  baseManager* adventureManager = nullptr;
  // While another manager runs in its place: disable the adventure
  // window's controls and clear its window-active flag; and afterwards
  // enable them, redraw the adventure screen, refresh the pointer, put the
  // bottom view back to mode 0 and fade in when faded out.
  void (*suspendAdventure)() = nullptr;
  void (*resumeAdventure)() = nullptr;
  // advManager::TrackMapDrag, while a middle-button drag of the map runs.
  void (*trackMapDrag)() = nullptr;
  // The adventure map's packed view position, kept when a drag starts.
  int (*mapViewPosition)() = nullptr;
  // Rotates palette entries first..last of one terrain sprite one place
  // upward (CSprite::RotatePalette with steps -1), when it is loaded.
  void (*rotateTerrainPalette)(TerrainColourSprite sprite, int first, int last) = nullptr;
};
extern GameHooks gGameHooks;
