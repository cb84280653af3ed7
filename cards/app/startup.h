// The life of KVL from start to exit, apart from main's own order of
// calls: the data-folder check and CD search, the one-time start-up
// (InitStuff), the start-up finished after the first expose (FinishInit),
// the 50 ms idle timeout, and the shutdown (CleanupKVL).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

// 1 while the splash window is on the screen.
extern uint8_t gInitTime;
extern GtkWidget* splashwin;

// Adds the data folder's "timidity" instruments to the MIDI synthesiser.
void AddMidiInstrumentPath();
// Creates "Backgrounds" and "Music" in the preferences folder when missing.
void CreatePreferenceFolders();

// True when the data folder lacks "sounds/" or "pixmaps/".
bool CheckDataFolders();
// The optical drives to search; none with "nocdrom".
std::vector<std::string> CDDrivesToSearch();
// Looks for "KVL.txt" on the mounted drives; the first found becomes the
// CD path. True when one was found.
bool SearchCDROM(const std::vector<std::string>& drives);
// The data-folder check: may ask for the disc, and ends the program
// (status 0) when the data is missing and the player gives up.
void LocateCDROM();

void InitStuff();
// GTK idle callback after the first expose; answers 0 so it runs once.
int FinishInit(void* data);
// The 50 ms timeout: the application's idle work; answers 1 to stay.
int GtkIdle(void* data);
void CleanupKVL();
