// The application object and the keyboard.
#include "cards/app/kvl_app.h"

#include "cards/app/kvl_menu.h"
#include "cards/app/kvl_window.h"
#include "cards/app/music.h"
#include "cards/app/players.h"
#include "cards/app/startup.h"
#include "cards/app/statistics.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/game_start.h"
#include "cards/game/game_timer.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

// Turns key events into game actions and does the table's periodic work. KeyPress and KeyRelease
// keep the modifier flags and the last key pressed in globals; other presses pass through
// KVLApp::KeyStroke to HandleKeyStroke, and other releases go to DoKeyUp, which ends the highlight
// that key began. Idle refreshes the cursor, the highlights and the timer, and the score and
// buttons once a game has started. Undo and turning the stock run inside KeepHighlightOver, so
// they do not lose a highlight.
KVLApp* gApp = nullptr;
uint8_t gIsShiftPressed = 0;
uint8_t gIsControlPressed = 0;
uint8_t gIsMenuPressed = 0;

namespace {

constexpr int16_t kBackSpaceKey = 8;
constexpr int16_t kSpaceKey = 32;
constexpr int16_t kIconifyKey = 'z';
constexpr int16_t kNextSongKey = 'm';
// Held down, it turns the playable-card highlight the other way round.
constexpr int16_t kShowPlayableKey = 130;

enum class Modifier { None, Shift, Control, Menu };

Modifier modifierOf(unsigned keyval) {
  switch (keyval) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return Modifier::Shift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
      return Modifier::Control;
    case GDK_KEY_Menu:
      return Modifier::Menu;
    default:
      return Modifier::None;
  }
}

uint8_t* flagOf(Modifier modifier) {
  switch (modifier) {
    case Modifier::Shift: return &gIsShiftPressed;
    case Modifier::Control: return &gIsControlPressed;
    case Modifier::Menu: return &gIsMenuPressed;
    default: return nullptr;
  }
}

// Keeps the low byte of the GDK key value: letters stay as they are, and BackSpace, 0xFF08,
// becomes 8, the value HandleKeyStroke compares with.
uint8_t keyByte(unsigned keyval) { return static_cast<uint8_t>(keyval & 0xFF); }

void iconifyWindow() {
  if (gTheWindow && gTheWindow->window) gtk_window_iconify(GTK_WINDOW(gTheWindow->window));
}

}  // namespace

void KVLApp::Init() {
  folder.GRVGetCurrentDirectory();
  CreateKVLWindow();
  InitStuff();
}

void KVLApp::Idle() {
  // A drag or a tracked press has the table to itself: nothing below runs until KVLWindow::MouseUp
  // sets the mode back to kTrackingNothing.
  if (gTableState.mouseTrackingMode != kTrackingNothing) return;
  if (gTheWindow) gTheWindow->FixCursor();
  gTheCardList.Idle();
  CheckShowPlayableCards();
  gTimer.Check();
  if (gTableState.gameStarted) {
    CheckIfScoreChanged();
    if (gTheWindow) gTheWindow->UpdateButtons();
  }
}

int16_t KVLApp::KeyStroke(int16_t key, int16_t modifiers) {
  gTimer.Reset();
  const int16_t result = (modifiers & kMenuBit) ? GRVApp::KeyStroke(key, modifiers) : HandleKeyStroke(key, modifiers);
  return static_cast<int16_t>(result & 0xFF);
}

void KVLApp::DoKeyUp(int8_t key) {
  // Both sides are narrowed to int8_t so that bytes above 127 still match: 200 is -56 on either
  // side.
  if (gTheCardList.GetHiliteNumber() != 0 && gGame && key == static_cast<int8_t>(gTheCardList.heldKey)) {
    gTheCardList.heldKey = ' ';
    gTheCardList.SetHiliteNumber(0);
  }
}

int16_t GetKeyModifierBits() {
  int16_t bits = 0;
  if (gIsShiftPressed) bits |= kShiftBit;
  if (gIsControlPressed) bits |= kControlBit;
  if (gIsMenuPressed) bits |= kMenuBit;
  return bits;
}

int KeyPress(GtkWidget*, GdkEventKey* event) {
  if (!event) return TRUE;
  // A modifier only sets its flag and returns before gCurrentKeyPressed is touched, so pressing
  // Shift does not replace a key that is being held.
  if (uint8_t* flag = flagOf(modifierOf(event->keyval))) {
    *flag = 1;
    return TRUE;
  }
  gCurrentKeyPressed = keyByte(event->keyval);
  if (gApp) gApp->KeyStroke(gCurrentKeyPressed, GetKeyModifierBits());
  return TRUE;
}

int KeyRelease(GtkWidget*, GdkEventKey* event) {
  if (!event) return TRUE;
  if (uint8_t* flag = flagOf(modifierOf(event->keyval))) {
    *flag = 0;
    return TRUE;
  }
  const uint8_t key = keyByte(event->keyval);
  // Only the release of the key last pressed lets it go: another key let
  // go meanwhile leaves a held rank or suit highlight on.
  if (gCurrentKeyPressed == key) gCurrentKeyPressed = ' ';
  if (gApp) gApp->DoKeyUp(static_cast<int8_t>(key));
  return TRUE;
}

int16_t HandleKeyStroke(int16_t key, int16_t) {
  // Undo and turning the stock come before the test for a game because TryUndo and TryFlipDeck
  // make their own checks. The Control branch comes before the song and highlight keys, so Control
  // with one of those does nothing.
  if (key == kBackSpaceKey) {
    TryUndo();
  } else if (key == kSpaceKey) {
    TryFlipDeck();
  } else if (!gGame) {
    // Nothing without a game on the table.
  } else if (gIsControlPressed) {
    // The menus have no keyboard accelerators.
    if (key == kIconifyKey) iconifyWindow();
  } else if (key == kNextSongKey) {
    NextSong();
  } else if (const int16_t value = GetValueFromKey(static_cast<char>(key)); value != 0) {
    gTheCardList.heldKey = static_cast<char>(key);
    gTheCardList.SetHiliteNumber(value);
  }
  return 1;
}

void TryUndo() {
  if (!gCanDoUndo) return;
  // The highlight survives the undo, as the Edit menu's does: also one
  // that showed no card, since the table undone to may have some.
  gTheCardList.KeepHighlightOver([] { gUndoManager.Undo(); });
}

void TryFlipDeck() {
  if (!gGame) return;
  gTheCardList.KeepHighlightOver([] { gGame->FlipDeck(1); });
  if (gTheWindow) gTheWindow->UpdateButtons();
}

void CheckShowPlayableCards() {
  if (!gGame) return;
  // The held key inverts the option: option on and key up shows the cards, option on and key down
  // hides them, option off and key down shows them.
  const bool show = IsOn(PlayerFields().showPlayableCards) != IsKeyDown(kShowPlayableKey);
  if (show) {
    gTheCardList.SetHiliteNumber(kHiliteAllMoves);
  } else if (gTheCardList.GetHiliteNumber() == kHiliteAllMoves) {
    // Only the all-moves highlight is taken down here; a rank or suit highlight stays until
    // DoKeyUp sees its key released.
    gTheCardList.SetHiliteNumber(0);
  }
}

