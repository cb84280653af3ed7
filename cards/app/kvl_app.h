// KVLApp, the program's application object: start-up (its Init), the
// keyboard (keys typed into the game window become undo, turning the
// stock, rank and suit highlights, the next song, iconifying), and the
// 50 ms idle work.
#pragma once

#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_window.h"

#include <cstdint>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventKey GdkEventKey;

class KVLApp : public GRVApp {
 public:
  // Records the working folder, builds the window, runs InitStuff.
  void Init() override;
  // Only while nothing is tracked: the pointer, the end of a rank or suit
  // highlight whose key is up, the playable cards, the timer, the score.
  void Idle() override;
  // Restarts the idle timer; keys typed with the Menu key are ignored.
  int16_t KeyStroke(int16_t key, int16_t modifiers) override;
  // A rank or suit highlight ends when its key comes up.
  virtual void DoKeyUp(int8_t key);

  GRVFileSpec folder{GRVFileSpec::kUnset};
};

extern KVLApp* gApp;

// Modifier keys held down, and their bits in a key stroke's modifiers.
extern uint8_t gIsShiftPressed;
extern uint8_t gIsControlPressed;
extern uint8_t gIsMenuPressed;
enum : int16_t { kShiftBit = 1, kControlBit = 2, kMenuBit = 4 };
int16_t GetKeyModifierBits();

// The window's key handlers.
int KeyPress(GtkWidget* widget, GdkEventKey* event);
int KeyRelease(GtkWidget* widget, GdkEventKey* event);
// The key table; always 1 (the key is consumed).
int16_t HandleKeyStroke(int16_t key, int16_t modifiers);
// BackSpace: undo, keeping a highlight of playable cards.
void TryUndo();
// Space: turn the stock.
void TryFlipDeck();
// The playable cards shown while the option is on.
void CheckShowPlayableCards();

