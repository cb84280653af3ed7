// Seams into the parts of the application that are not built yet: the
// background manager, sound and music, and the dialogs of statistics,
// backgrounds, preferences, the about box and the adverts. Start-up, the
// window, the menus, the players and the statistics call them here; when a
// part arrives it is called directly instead and its seam goes. Until
// then a null hook does nothing, and a question takes the answer written
// beside it.
#pragma once

#include <cstdint>

// The background manager (gBGManager).
struct KVLBackgroundSeams {
  void (*initManager)() = nullptr;  // IBGManager
  void (*freeManager)() = nullptr;  // FREE
};
extern KVLBackgroundSeams gBackgroundSeams;

// Sound effects and music.
struct KVLSoundSeams {
  void (*initSound)() = nullptr;  // KVLInitSound
  void (*exitSound)() = nullptr;  // KVLExitSound
  bool (*mixerWorks)() = nullptr;  // the mixer is open (null: no)
  void (*endMusic)() = nullptr;    // EndQuickTimeMovie
  void (*activateMusic)(unsigned char active) = nullptr;  // ActivateMovie
  void (*fillPlayersSongList)() = nullptr;
  void (*setCurrentSong)(int32_t position) = nullptr;  // gCurrentSong
  void (*nextSong)() = nullptr;                        // NextSong
  void (*handleMusicOptions)() = nullptr;              // HandleMusicOptions
  void (*setMusicVolume)(int16_t volume) = nullptr;    // SetTheMovieVolume
};
extern KVLSoundSeams gSoundSeams;

// The dialogs: statistics, backgrounds, preferences, about box, image
// dialog and the advert after a win.
struct KVLDialogSeams {
  void (*showStatisticsDialog)(int16_t mode) = nullptr;  // ShowStatisticsDialog
  void (*viewChallengeStatistics)() = nullptr;
  void (*chooseBackground)() = nullptr;                  // DoChooseBackgroundDialog
  void (*preferences)() = nullptr;                       // DoPrefsDialog
  void (*aboutBox)(int16_t which) = nullptr;             // ShowAboutBox
  void (*imageDialog)(int16_t picture, int16_t title, int16_t spare) = nullptr;  // ShowImageDialog
  void (*checkForAdAfterWin)() = nullptr;
};
extern KVLDialogSeams gDialogSeams;
