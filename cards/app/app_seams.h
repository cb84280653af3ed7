// Seams through which start-up and the game window reach the parts of KVL
// that are built separately: the card game itself (engine, card list,
// timer, score, dragging), the statistics, the menu bar, the players, the
// background manager, sound and music, and the key handlers. Each part
// fills its hooks in when it arrives; a null hook is skipped (a question
// then takes the answer written beside it).
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cstdint>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventKey GdkEventKey;

// The game on the table (gGame), its card list (gTheCardList), the timer
// (gTimer), the score box and the statistics.
struct KVLGameSeams {
  bool (*gameExists)() = nullptr;  // null: no game
  // The card list's highlight number (null: 0) and setting it.
  int16_t (*hiliteNumber)() = nullptr;
  void (*setHiliteNumber)(int16_t number) = nullptr;
  // ICardList, then the held key set to a space.
  void (*initCardList)() = nullptr;
  void (*startAGame)(bool restoreSaved, bool sameDeal) = nullptr;
  void (*initTimer)() = nullptr;
  void (*resetTimer)() = nullptr;
  void (*stopTimer)() = nullptr;
  // The game's Click and CheatClick.
  void (*click)(GRVPoint where) = nullptr;
  void (*cheatClick)(GRVPoint where) = nullptr;
  // Dragging one card or several, and the moves shown to a clicked space.
  void (*dragMoved)() = nullptr;
  void (*multiDragMoved)() = nullptr;
  void (*finishDrag)() = nullptr;
  void (*finishMultiDrag)() = nullptr;
  void (*finishShowingMovesToClickedSpace)() = nullptr;
  // The score box pressed and plain again.
  void (*hiliteScore)() = nullptr;
  void (*drawScore)() = nullptr;
  // The game's cheated flag (null: false).
  bool (*cheated)() = nullptr;
  // The game chooses the pointer for a point of the table.
  void (*fixCursor)(GRVPoint where) = nullptr;
  // The statistics of a game choice (JustViewStatistics).
  void (*justViewStatistics)(int16_t choice) = nullptr;
  // The game timer's Check, and whether it runs (IsItOn; null: it runs,
  // counting from the game's start time).
  void (*checkTimer)() = nullptr;
  bool (*timerIsOn)() = nullptr;
};
extern KVLGameSeams gGameSeams;

// The application's keyboard and idle work beyond the pointer.
struct KVLInputSeams {
  // The window's key handlers; repeats of a key already down never reach them.
  void (*keyPress)(GtkWidget* widget, GdkEventKey* event) = nullptr;
  void (*keyRelease)(GtkWidget* widget, GdkEventKey* event) = nullptr;
  // The rest of the 50 ms idle work once nothing is tracked.
  void (*idle)() = nullptr;
};
extern KVLInputSeams gInputSeams;

// The menu bar (gKVLMenu, reached as gGRVMenu).
struct KVLMenuSeams {
  void (*fixGameMenu)() = nullptr;
  void (*fixOptionsMenu)() = nullptr;
  // The menu bar widget, so that a release over it ends a drag.
  GtkWidget* (*menuBar)() = nullptr;
};
extern KVLMenuSeams gMenuSeams;

// The players (gPlayers, gPlayer).
struct KVLPlayerSeams {
  // AddOnePlayer with an empty name and no greeting.
  void (*addFirstPlayer)() = nullptr;
  void (*loadAllPlayers)() = nullptr;
  void (*setUpPlayersMenu)() = nullptr;
  // Whether a current player exists (null: no).
  bool (*hasCurrentPlayer)() = nullptr;
  // The current player's name (null or a null answer: empty).
  const char* (*currentPlayerName)() = nullptr;
  // CPlayer::SaveToPrefs on the current player.
  void (*saveCurrentPlayer)() = nullptr;
  // The current player's song count and play-list length (null: 0).
  int32_t (*numberOfSongs)() = nullptr;
  int32_t (*playListLength)() = nullptr;
};
extern KVLPlayerSeams gPlayerSeams;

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

// The dialogs built later: statistics, backgrounds, preferences, about
// box, image dialog and the advert after a win.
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
