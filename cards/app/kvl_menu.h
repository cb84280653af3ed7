// KVLMenu, the program's menu bar: the File, Edit, Options, Game, Player
// and Help menus, each item numbered with the command it issues, the
// commands themselves, and the functions that keep ticks and enabled
// states in step with the settings. A new game from the menus or the
// table's deal button goes through DoNewGameStuff.
#pragma once

#include "cards/framework/grv_window.h"

#include <cstdint>
#include <vector>

typedef struct _GtkWidget GtkWidget;

// Commands (and menu-string ids) of the items.
enum KVLCommand : long {
  kCmdNewDeal = 0,
  kCmdReplayDeal = 2,
  kCmdQuit = 5,
  kCmdUndo = 100,
  kCmdRedo = 101,
  kCmdShowPlayableCards = 203,
  kCmdSound = 204,
  kCmdChooseBackground = 208,
  kCmdStatistics = 209,
  kCmdPreferences = 210,
  kCmdMusicPreferences = 211,
  kCmdFirstGame = 303,
  kCmdLastGame = 325,
  kCmdAbout = 501,
  kCmdHelp = 502,
  kCmdInformation = 503,
};
class KVLMenu : public GRVMenu {
 public:
  // Builds the menu bar at the top of the window (the id is not used).
  void Init(int16_t id) override;
  void DoCmd(long command) override;

  GtkWidget* menuBar = nullptr;
  GtkWidget* fourthMenu = nullptr;
  // The menu strings the last Init found missing from "KVL.txt", in the
  // order it asked for them.
  std::vector<int16_t> missingLabels;

 private:
  const char* Label(int16_t id);
  GtkWidget* AppendMenu(int16_t title);
  GtkWidget* AddPlain(GtkWidget* menu, int16_t label, long key, long command, bool enabled);
  GtkWidget* AddCheck(GtkWidget* menu, int16_t label, long key, long command, bool ticked, bool enabled,
                      bool connected);
  void AddSeparator(GtkWidget* menu);
  void CreateFileMenu(GtkWidget* menu);
  void CreateEditMenu(GtkWidget* menu);
  void CreateOptionsMenu(GtkWidget* menu);
  void CreateGameMenu(GtkWidget* menu);
};
extern KVLMenu gKVLMenu;

// While not 0, item callbacks do nothing (set around changes the program
// makes itself).
extern int32_t gIgnoreMenuActivate;

// The callback of every item; data is the command.
void MenuItemSelected(GtkWidget* widget, void* data);
void FixGameMenu();
void FixOptionsMenu();
void FixEditMenu();
void FixPlayerMenu();
// key - first of the first item in first..last whose label is text; -1.
int16_t FindMenuItem(const char* text, int16_t first, int16_t last);
// Gives up the game in play (asking question first when a card has been
// moved and the player wants to be asked), counts it, and deals a game of
// choice. False when the player declined.
bool DoNewGameStuff(int16_t choice, int16_t question, bool challenge, bool fromFile);

