// Seams into the parts of the application that are not built yet: the
// background manager, sound and music, and the dialogs of backgrounds,
// preferences, the about box and the adverts. Start-up, the
// window, the menus, the players and the statistics call them here; when a
// part arrives it fills its hooks, and then direct calls replace them and
// its seam goes. Until then each hook does nothing, and a question gets the
// answer written beside it.
#pragma once

#include <cstdint>

// The background manager (gBGManager).
struct KVLBackgroundSeams {
  void (*initManager)() = [] {};  // IBGManager
  void (*freeManager)() = [] {};  // FREE
};
extern KVLBackgroundSeams gBackgroundSeams;

// Sound effects and music.
struct KVLSoundSeams {
  void (*initSound)() = [] {};                          // KVLInitSound
  void (*exitSound)() = [] {};                          // KVLExitSound
  bool (*mixerWorks)() = [] { return false; };         // the mixer is open (none yet: no)
  void (*endMusic)() = [] {};                           // EndQuickTimeMovie
  void (*activateMusic)(unsigned char active) = [](unsigned char) {};  // ActivateMovie
  void (*fillPlayersSongList)() = [] {};
  void (*setCurrentSong)(int32_t position) = [](int32_t) {};  // gCurrentSong
  void (*nextSong)() = [] {};                                 // NextSong
  void (*handleMusicOptions)() = [] {};                       // HandleMusicOptions
  void (*setMusicVolume)(int16_t volume) = [](int16_t) {};    // SetTheMovieVolume
};
extern KVLSoundSeams gSoundSeams;

// The dialogs: backgrounds, preferences, about box, image dialog and the
// advert after a win.
struct KVLDialogSeams {
  void (*chooseBackground)() = [] {};     // DoChooseBackgroundDialog
  void (*preferences)() = [] {};          // DoPrefsDialog
  void (*aboutBox)(int16_t which) = [](int16_t) {};  // ShowAboutBox
  void (*imageDialog)(int16_t picture, int16_t title, int16_t spare) = [](int16_t, int16_t, int16_t) {};  // ShowImageDialog
  void (*checkForAdAfterWin)() = [] {};
};
extern KVLDialogSeams gDialogSeams;
