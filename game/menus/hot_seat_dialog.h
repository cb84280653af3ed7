// The hot-seat dialog: the names of up to eight players who take turns at
// this machine. OK (enabled once two fields hold names) leaves the names
// in gHotSeatNames and sets hot-seat mode.
#pragma once

#include "game/ui/hero_window.h"
#include "game/ui/text_entry_widget.h"

// A name field: Tab, Enter and Down go to the next field, Up to the
// previous one; after each key the dialog updates its OK button.
class CHotSeatEdit : public textEntryWidget {
 public:
  CHotSeatEdit(int x, int y, int itemId);

  int HandleKey(uiEvent* event) override;

  int nextField = -1;
  int previousField = -1;
};

class CHotSeatDlg : public CHeroWindowEx {
 public:
  // The first field starts with firstName and has the focus.
  explicit CHotSeatDlg(const char* firstName);
  ~CHotSeatDlg() override;

  int HandleMessage(uiEvent* event) override;
  // OK only while at least two fields hold a name.
  void UpdateOkButton();
  // The names typed, in field order, empty fields left out.
  int CountNames() const;
  // Runs the dialog: true after OK.
  bool Run();
};

// The multiplayer menu's hot-seat choice: true when names were given.
bool RunHotSeatDialog(const char* firstName);
