// The multiplayer menu: the player's name, hot seat or TCP/IP, then host
// or join; the host dialog (a session password) and the join dialog (the
// host's address and the password). A network game chosen here is started,
// hosted or joined before the menu closes, and then the lobby follows.
#pragma once

#include "game/ui/hero_window.h"
#include "game/ui/text_entry_widget.h"

#include <string>

// Item ids of the menu.
enum : int {
  kMultiplayerPicture = 100,
  kMultiplayerHotSeatButton = 102,
  kMultiplayerTcpButton = 104,
  kMultiplayerHost = 107,
  kMultiplayerJoin = 108,
  kMultiplayerFirstLine = 110,
  kMultiplayerSlider = 122,
  kMultiplayerStatus = 123,
  kMultiplayerCancel = 124,
  kMultiplayerName = 125,
  kMultiplayerAddress = 126,
  kMultiplayerMap = 129,
  // The host and join dialogs.
  kInputBackground = 500,
  kInputFirstField = 501,
  kInputSecondField = 502,
  kInputOk = 505,
  kInputCancel = 506,
  kInputStatus = 507,
};

// The name field: Enter is not taken; after every key the menu enables
// its buttons again.
class CMultiPlayerWindowEdit : public textEntryWidget {
 public:
  CMultiPlayerWindowEdit(int x, int y, const char* text);
  int HandleKey(uiEvent* event) override;
};

class TMultiPlayerWindow : public CHeroWindowEx {
 public:
  TMultiPlayerWindow();
  ~TMultiPlayerWindow() override;

  int HandleMessage(uiEvent* event) override;
  void OnCommand(int itemId, bool* close) override;
  // The menu's result: 102 (hot seat), 107 or 108 (a network game hosted
  // or joined), 30721 (cancelled).
  int Run();

  // The visible pair of buttons is enabled only while the name is not
  // empty.
  void UpdateButtons();
  // Map, hot seat and TCP/IP shown; host, join and the address hidden.
  void ResetToFirstState();
  // The name to StartNetworkGame with gMultiplayerMode, then the session;
  // true when both succeed.
  bool BeginNetworkSession();
  std::string PlayerName() const;
  bool TransportChosen() const { return transportChosen_; }

 private:
  bool transportChosen_ = false;
};

// A field of the two dialogs: Tab, Enter and Down go to the next field, Up
// to the previous one; after each key the dialog updates its OK button.
class CMPInputEdit : public textEntryWidget {
 public:
  CMPInputEdit(int x, int y, int itemId);
  int HandleKey(uiEvent* event) override;
  // A password field shows a star for each character.
  void Draw() override;
  int nextField = -1;
  int previousField = -1;
  bool masked = false;
};

// The two dialogs: OK (505) closes with 30722 (the join dialog only while
// the address is not empty), Cancel (506) with 30721.
class CMPInputDlg : public CHeroWindowEx {
 public:
  // joining: the address field above the password.
  explicit CMPInputDlg(bool joining = true);
  ~CMPInputDlg() override;
  int HandleMessage(uiEvent* event) override;
  void UpdateOkButton();
  bool CanClose() const;
  std::string FieldText(int itemId) const;
  // Runs it: true after OK.
  bool Run();
  // The two fields' texts as OK took them.
  const std::string& Entered(int itemId) const { return itemId == kInputSecondField ? second_ : first_; }

 private:
  bool joining_;
  std::string first_;
  std::string second_;
};
// The host dialog: the same window with the password alone.
class CMPInputDlg1 : public CMPInputDlg {
 public:
  CMPInputDlg1() : CMPInputDlg(false) {}
};

// The host and join dialogs' runs for the menu: true when the network game
// was hosted or joined.
bool RunHostDialog(TMultiPlayerWindow& menu);
bool RunJoinDialog(TMultiPlayerWindow& menu);

// The menu run from the game-type menu: true when a hot-seat or network
// game was set up.
bool RunMultiplayerWindow();
