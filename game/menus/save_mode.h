// The selection window's save mode: the name the player gives the running
// game, the copy of the running game's set-up parts that keeps browsing
// from changing it, and the name field.
#pragma once

#include "game/ui/text_entry_widget.h"

#include <cstdint>
#include <memory>
#include <string>

class game;

// The name chosen in save mode, without extension; empty when nothing is to
// be saved (cleared as the window opens and when the player backs out).
extern std::string gSaveGameName;
// The extension of the save being made (".cgm" in a campaign, else ".gm"
// and the number of human players still in the game); the map sets it
// before it opens the window.
extern std::string gSaveGameExtension;
// The running game's set-up parts while a save-mode window is open.
extern std::unique_ptr<game> gScratchGame;

// Item ids of the save mode.
inline constexpr int kSaveNameField = 157;
inline constexpr int kSaveStrip = 326;
// The most characters a save name holds.
inline constexpr int kSaveNameLength = 61;

// Copies the set-up parts of one game into the other: the scenario header,
// the set-up block, the campaign state, the small saved-game header fields,
// the players, the hero owners, the map file name and the eliminated flags.
// Copying out of gGame remembers the current player; copying into it puts
// that player back.
void CopyGameSetup(game& destination, const game& source);

// "<preferences>/games/", the folder the saved games are listed from and
// written to.
std::string SavedGamesFolder();

// A saved game "<preferences>/games/<name><gSaveGameExtension>" can be read.
bool SavedGameExists(const std::string& name);

// The selection window in save mode, run modally for a save with the
// extension (gSaveGameExtension takes it): the name chosen (gSaveGameName),
// empty when nothing is to be saved. The adventure map's save window.
std::string RunSaveGameWindow(const std::string& extension);

// The save command's check of a typed name: enough free space, a name left
// before its first "." that holds no "/", and, for an existing file, the
// player's OK to overwrite it. The free space comes from MenuFreeDiskSpace
// (game/menus/main_menu.h). True when gSaveGameName (and
// gSelectionState.lastSavedGameName, with the extension) took the name.
bool ConfirmSaveName(const std::string& typed);

// The save-name field: "%", "'" and "*" cannot be typed; Tab, Enter,
// Escape, Delete, Up, Down, Page Up and Page Down are the window's. Typing
// a name other than the selected file's drops the list's selection, so the
// right side shows the running game again.
class CSaveGameEdit : public textEntryWidget {
 public:
  CSaveGameEdit(int x, int y, int width, int height, const char* text);
  int HandleKey(uiEvent* event) override;
  bool IsEndKey(const uiEvent& event) override;
};
