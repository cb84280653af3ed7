// The menu bar and its commands.
#include "cards/app/kvl_menu.h"

#include "cards/app/choose_background.h"
#include "cards/app/help_dialog.h"
#include "cards/app/image_dialog.h"
#include "cards/app/kvl_window.h"
#include "cards/app/music.h"
#include "cards/app/players.h"
#include "cards/app/prefs_dialog.h"
#include "cards/app/statistics.h"
#include "cards/framework/grv_sound.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/application.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/dialogs.h"
#include "cards/game/game_start.h"
#include "cards/game/player_fields.h"
#include "cards/game/resource_ids.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"

#include <gtk/gtk.h>

#include <cstring>

// Builds the menu bar, turns item signals into commands and keeps ticks and enabled states in step
// with the settings. An item carries its command as callback data and is registered under a key,
// by which setTicked and setEnabled find it later; the two numbers can differ. An activated item
// goes from MenuItemSelected through gGRVMenu to DoCmd, and a choice of game goes on to
// DoNewGameStuff, which asks, records statistics and deals. Ticks set by the program emit the same
// signals as clicks, so such changes are made while gIgnoreMenuActivate is not 0.
KVLMenu gKVLMenu;
int32_t gIgnoreMenuActivate = 0;

namespace {

constexpr int16_t kFileTitle = 0;
constexpr int16_t kEditTitle = 100;
constexpr int16_t kOptionsTitle = 200;
constexpr int16_t kGameTitle = 300;
constexpr int16_t kFourthTitle = 400;
constexpr int16_t kHelpTitle = 500;
// Game choices 10 and 12, the two games this program plays.
constexpr int16_t kPlayableGames[] = {10, 12};
constexpr int16_t kImageDialogPicture = 3000;
constexpr int16_t kImageDialogTitle = 102;

bool mixerWorks() { return gSDLMixerEnabled; }

gpointer commandData(long command) { return GINT_TO_POINTER(static_cast<int>(command)); }

void setTicked(long key, bool ticked) {
  GtkWidget* item = gKVLMenu.FindItem(key);
  // A key with no item, or one whose item has no tick, is passed over, so callers need not know
  // which items were built.
  if (item && GTK_IS_CHECK_MENU_ITEM(item)) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), ticked);
}

void setEnabled(long key, bool enabled) {
  if (GtkWidget* item = gKVLMenu.FindItem(key)) gtk_widget_set_sensitive(item, enabled);
}

void menuBarDestroyed(GtkWidget*, gpointer) {
  // GTK destroys the items together with the bar. Dropping the pointers and the registered items
  // here keeps FindItem from handing out widgets that no longer exist.
  gKVLMenu.menuBar = nullptr;
  gKVLMenu.fourthMenu = nullptr;
  gKVLMenu.ClearItems();
}

}  // namespace

// ---------------------------------------------------------------------------
// Building

const char* KVLMenu::Label(int16_t id) {
  const char* text = nullptr;
  if (GetMenuString(id, &text) && text) return text;
  // A missing string does not stop the building: the item gets an empty label and its id is
  // recorded.
  missingLabels.push_back(id);
  return "";
}

GtkWidget* KVLMenu::AppendMenu(int16_t title) {
  GtkWidget* item = gtk_menu_item_new_with_label(Label(title));
  gtk_menu_shell_append(GTK_MENU_SHELL(menuBar), item);
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
  return menu;
}

GtkWidget* KVLMenu::AddPlain(GtkWidget* menu, int16_t label, long key, long command, bool enabled) {
  GtkWidget* item = gtk_menu_item_new_with_label(Label(label));
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  // A negative key leaves the item unregistered. The Information item is added with -1, so it
  // cannot be found, ticked or disabled later.
  if (key >= 0) AddItem(key, item);
  g_signal_connect(item, "activate", G_CALLBACK(MenuItemSelected), commandData(command));
  gtk_widget_set_sensitive(item, enabled);
  return item;
}

GtkWidget* KVLMenu::AddCheck(GtkWidget* menu, int16_t label, long key, long command, bool ticked, bool enabled,
                             bool connected) {
  GtkWidget* item = gtk_check_menu_item_new_with_label(Label(label));
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  AddItem(key, item);
  // The tick is set before the callback is connected, so the starting state does not count as a
  // click.
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), ticked);
  if (connected) g_signal_connect(item, "activate", G_CALLBACK(MenuItemSelected), commandData(command));
  gtk_widget_set_sensitive(item, enabled);
  return item;
}

void KVLMenu::AddSeparator(GtkWidget* menu) { gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new()); }

void KVLMenu::CreateFileMenu(GtkWidget* menu) {
  AddPlain(menu, 1, 0, 0, true);
  AddPlain(menu, 2, 1, 1, false);
  AddPlain(menu, 3, 2, 2, true);
  AddPlain(menu, 4, 3, 3, false);
  AddSeparator(menu);
  AddPlain(menu, 5, 5, 5, true);
}

void KVLMenu::CreateEditMenu(GtkWidget* menu) {
  AddPlain(menu, 101, kCmdUndo, kCmdUndo, gCanDoUndo != 0);
  AddPlain(menu, 102, kCmdRedo, kCmdRedo, gCanDoRedo != 0);
}

void KVLMenu::CreateOptionsMenu(GtkWidget* menu) {
  const bool mixer = mixerWorks();
  AddPlain(menu, 201, 201, 200, false);
  AddPlain(menu, 202, 202, 201, false);
  AddSeparator(menu);
  AddCheck(menu, 203, 203, kCmdShowPlayableCards, IsOn(PlayerFields().showPlayableCards), true, true);
  // Without a mixer the item is unticked, disabled and unconnected, whatever the player's saved
  // setting says.
  AddCheck(menu, 204, 204, kCmdSound, mixer && IsOn(PlayerFields().soundOn), mixer, mixer);
  AddCheck(menu, 205, 205, 205, false, false, true);
  AddCheck(menu, 206, 206, 206, IsOn(PlayerFields().winnableGamesOn), false, true);
  AddSeparator(menu);
  AddPlain(menu, 207, 207, kCmdChooseBackground, true);
  // Key and command must not be mixed up here: key 209 finds this Preferences item, whose command
  // is 210, while command 209 is kCmdStatistics, issued by the item with key 208.
  AddPlain(menu, 209, 209, kCmdPreferences, true);
  GtkWidget* music = gtk_menu_item_new_with_label(Label(210));
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), music);
  AddItem(210, music);
  if (mixer) g_signal_connect(music, "activate", G_CALLBACK(MenuItemSelected), commandData(kCmdMusicPreferences));
  gtk_widget_set_sensitive(music, FALSE);
}

void KVLMenu::CreateGameMenu(GtkWidget* menu) {
  GSList* group = nullptr;
  for (int16_t choice = 0; choice < kNumberOfGameChoices; ++choice) {
    // One number serves as label id, key and command: choice 10 is 303 + 10 = 313. DoCmd subtracts
    // kCmdFirstGame to get the choice back.
    const long key = kCmdFirstGame + choice;
    GtkWidget* item = gtk_radio_menu_item_new_with_label(group, Label(static_cast<int16_t>(key)));
    // Adding an item changes the head of the group's list, so it is fetched again for the next
    // item to join.
    group = gtk_radio_menu_item_get_group(GTK_RADIO_MENU_ITEM(item));
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    AddItem(key, item);
    // Ticking this item unticks an earlier one whose callback is already connected. The raised
    // gIgnoreMenuActivate in Init keeps that signal from starting a game.
    if (choice == gTableState.gameChoice) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
    g_signal_connect(item, "toggled", G_CALLBACK(MenuItemSelected), commandData(key));
    bool playable = false;
    for (int16_t game : kPlayableGames) playable = playable || game == choice;
    gtk_widget_set_sensitive(item, playable);
  }
}

void KVLMenu::Init(int16_t) {
  // The bar is packed into the column that CreateKVLWindow stores in spare, so the window has to
  // be created first; otherwise nothing is built.
  if (!gTheWindow || !gTheWindow->spare) return;
  ClearItems();
  missingLabels.clear();
  menuBar = gtk_menu_bar_new();
  g_signal_connect(menuBar, "destroy", G_CALLBACK(menuBarDestroyed), nullptr);
  gtk_box_pack_start(GTK_BOX(gTheWindow->spare), menuBar, FALSE, TRUE, 0);
  // The radio group selects its first item as it is built: no command.
  ++gIgnoreMenuActivate;
  CreateFileMenu(AppendMenu(kFileTitle));
  CreateEditMenu(AppendMenu(kEditTitle));
  CreateOptionsMenu(AppendMenu(kOptionsTitle));
  CreateGameMenu(AppendMenu(kGameTitle));
  fourthMenu = AppendMenu(kFourthTitle);
  AddPlain(fourthMenu, 401, 400, 400, false);
  AddPlain(fourthMenu, 402, 401, 401, false);
  AddPlain(fourthMenu, 403, 402, 402, false);
  AddPlain(fourthMenu, 208, 208, kCmdStatistics, true);
  GtkWidget* help = AppendMenu(kHelpTitle);
  AddPlain(help, 501, kCmdAbout, kCmdAbout, true);
  AddPlain(help, 502, kCmdHelp, kCmdHelp, true);
  AddPlain(help, 503, -1, kCmdInformation, true);
  // FixGameMenu and FixOptionsMenu set the counter to 0 outright. Calling either between the
  // increment and this line would end the suppression early and leave the counter at -1.
  --gIgnoreMenuActivate;
  gtk_widget_show_all(menuBar);
}

// ---------------------------------------------------------------------------
// Commands

void MenuItemSelected(GtkWidget* widget, void* data) {
  if (gIgnoreMenuActivate != 0) return;
  const long command = GPOINTER_TO_INT(data);
  // The group's "toggled" also comes from the item being deselected.
  if (command >= kCmdFirstGame && command <= kCmdLastGame &&
      !gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(widget))) {
    return;
  }
  if (gGRVMenu) gGRVMenu->DoCmd(command);
}

void KVLMenu::DoCmd(long command) {
  if (command >= kCmdFirstGame && command <= kCmdLastGame) {
    if (IsOn(PlayerFields().playRandomGames)) {
      // Picking a game by hand ends the random choice of games, even if the player then declines
      // to give up the current one.
      PlayerFields().playRandomGames = 0;
      FixGameMenu();
    }
    // Declined: the menu goes back to the game still in play.
    if (!DoNewGameStuff(static_cast<int16_t>(command - kCmdFirstGame), kGiveUpQuestion, false, false)) FixGameMenu();
    return;
  }
  switch (command) {
    case kCmdNewDeal: DoNewGameStuff(gTableState.gameChoice, kGiveUpQuestion, false, false); break;
    case kCmdReplayDeal:
      // A replay skips DoNewGameStuff, so no question is asked and no game is counted here; the
      // second argument, 1, is what sets it apart from a new deal.
      if (gGame) StartAGame(0, 1);
      break;
    case kCmdQuit:
      // gtk_main_quit may be called only while a main loop runs.
      if (gtk_main_level() > 0) gtk_main_quit();
      break;
    case kCmdUndo:
      gTheCardList.KeepHighlightOver([] { gUndoManager.Undo(); });
      break;
    case kCmdRedo:
      gTheCardList.KeepHighlightOver([] { gUndoManager.Redo(); });
      break;
    case kCmdShowPlayableCards:
      // The setting is flipped, not read from the item: GTK has already changed the tick, and
      // FixOptionsMenu then makes it agree with the setting.
      PlayerFields().showPlayableCards = OnOff(!IsOn(PlayerFields().showPlayableCards));
      FixOptionsMenu();
      break;
    case kCmdSound:
      if (!mixerWorks()) break;
      PlayerFields().soundOn = OnOff(!IsOn(PlayerFields().soundOn));
      FixOptionsMenu();
      if (!IsOn(PlayerFields().soundOn)) HandleMusicOptions();
      break;
    case kCmdChooseBackground:
      gTheCardList.KeepHighlightOver([] { DoChooseBackgroundDialog(); });
      break;
    case kCmdStatistics: JustViewStatistics(gTableState.gameChoice); break;
    case kCmdPreferences:
      gTheCardList.KeepHighlightOver([] { DoPrefsDialog(); });
      break;
    case kCmdAbout:
      SayHello();
      ShowAboutBox(1);
      break;
    case kCmdHelp:
      DisplayHelp();
      break;
    case kCmdInformation:
      ShowImageDialog(kImageDialogPicture, kImageDialogTitle, 0);
      break;
    default:
      GRVMenu::DoCmd(command);
      break;
  }
}

// ---------------------------------------------------------------------------
// Keeping the states

void FixGameMenu() {
  // Ticking a radio item emits "toggled" for it and for the one it replaces. Unsuppressed, the
  // signal would reach DoCmd and begin another new game from inside DoNewGameStuff.
  gIgnoreMenuActivate = 1;
  setTicked(kCmdFirstGame + gTableState.gameChoice, true);
  gIgnoreMenuActivate = 0;
}

void FixOptionsMenu() {
  gIgnoreMenuActivate = 1;
  if (mixerWorks()) setTicked(kCmdSound, IsOn(PlayerFields().soundOn));
  setTicked(kCmdShowPlayableCards, IsOn(PlayerFields().showPlayableCards));
  gIgnoreMenuActivate = 0;
}

void FixEditMenu() {
  // Changing sensitivity emits no "activate", so no guard is needed here.
  setEnabled(kCmdUndo, gCanDoUndo != 0);
  setEnabled(kCmdRedo, gCanDoRedo != 0);
}

void FixPlayerMenu() { gIgnoreMenuActivate = 0; }

int16_t FindMenuItem(const char* text, int16_t first, int16_t last) {
  if (!text) return -1;
  for (int16_t key = first; key <= last; ++key) {
    std::string label;
    if (!gKVLMenu.GetText(key, label)) continue;
    // The result is an offset, not a key: with first 303, a match at key 313 gives 10. Keys
    // without an item are skipped, and the first match wins.
    if (label == text) return static_cast<int16_t>(key - first);
  }
  return -1;
}

bool DoNewGameStuff(int16_t choice, int16_t question, bool, bool) {
  // AreYouSure stands last so that the question appears only when every other condition holds: a
  // card moved, the game not won, and the player wanting to be asked.
  if (gTableState.movedACard && !gTableState.gameWon && !gWonPokerSquare &&
      IsOn(PlayerFields().askIfTheyWantToGiveUp) && !AreYouSure(question, 1)) {
    return false;
  }
  // A game already marked as won is not counted here. For the others the statistics shown depend
  // on the outcome: the win view for a won poker square, the giving-up view if a card was moved,
  // none for an untouched deal.
  if (!gTableState.gameWon) {
    UpdateStats(1);
    if (gTableState.gameChoice == gTableState.pokerSquareIndex && gWonPokerSquare) {
      ViewStatisticsAfterWin();
    } else if (gTableState.movedACard) {
      ViewStatisticsAfterGivingUp();
    }
  }
  gTableState.gameStarted = 0;
  gPlayingChallengeGame = 0;
  // The old choice must last until this point, because the poker square test above reads it.
  // FixGameMenu then ticks the new one.
  gTableState.gameChoice = choice;
  FixGameMenu();
  gTableState.randomBGIsValid = 0;
  StartAGame(0, 0);
  return true;
}

