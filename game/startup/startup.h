// The life of the valdremoor process: the one-time set-up that creates every
// manager and loads every table, the CD-ROM search and the disc prompt, and
// the ordered release that TerminateGame runs.
#pragma once

#include <string>

// Start-up option flags, from the configuration keys of the same names.
extern bool gOptionWindowed;
extern bool gOptionFullScreen;
extern bool gOptionNoSound;
extern bool gOptionNoCdrom;
// Sound chunk count from the "buffers" key (0 = the sound manager's default).
extern int gOptionSoundBuffers;

// Reads the option flags and "buffers" from the porting library's keys.
void ReadStartupOptions();
// Creates "games", "maps" and "data" in the preferences folder (mode 0700).
// False when the preferences folder or one of these is not a folder the
// program can write in and cannot be made one; problem then names the
// folder and the system's reason.
bool CreatePreferenceFolders(std::string& problem);
// Removes what interrupted saves left in the saved-games and preferences
// folders: temporary files of the program's own atomic writes.
void RemoveInterruptedSaves();

// Points the shell's seams at the subsystems start-up knows.
void ConnectShellHooks();

// Runs once; false when it has already run.
bool InitializeGame();
void CreateManagers();
void DestroyManagers();
// Points the seams that reach the adventure manager at gAdvManager, and
// clears them again.
void ConnectAdventureManager();
void DisconnectAdventureManager();
// The seams that reach the adventure window and the map view
// (adventure_window_hooks.cpp), and their clearing.
void ConnectAdventureWindow();
void DisconnectAdventureWindow();
// The ordered release of every subsystem, installed as the shutdown routine.
void ReleaseEverything();
// Installs what the display needs from the layers above it.
void ConnectDisplay();

// The disc prompt registered with the porting library: 1 stops asking
// (found or given up), 0 asks again.
int PromptForCd(const char* missingFile);
// Makes the mount point of the first drive holding the game's CD the CD path.
bool FindCdWithData();
// At start-up: 0 when "nocdrom" is set or the CD was found, 1 when there is
// no drive, 2 when the first drive's mount point was taken as the CD path.
int LocateCdData();

bool LoadTextTables();
// The adventure map (or a screen run in its place) is open.
bool IsGameScreenOpen();

// The top-level loop; ends the process through TerminateGame.
int RunGame();
// Plays a video in the intro frame until it ends, a key or a button press.
void PlayFramedVideo(int id);
// The lost game's video over the whole screen until it ends or a key or
// button stops it, then a fade to black.
void PlayLoseGameVideo();

// The speed the adventure map, its battles and the town screen compare
// against to choose how much animation to show; SetMachineSpeedRating
// sets the fixed 8,000.
extern int gMachineSpeedRating;
void SetMachineSpeedRating();
// The player-colour palettes the top-level loop loads, released at the end.
void ReleaseSharedPalettes();
