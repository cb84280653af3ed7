// The multiplayer menu and its host and join dialogs.
#include "game/menus/multiplayer_menu.h"

#include "game/menus/hot_seat_dialog.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/state/player.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the modal multiplayer menu and leaves a hot-seat or network game set up behind it. The menu
// has two states, told apart by transportChosen_: first hot seat or TCP/IP, then host or join in
// the same places. A host or join command opens an input dialog, copies the typed texts out of it,
// replaces the earlier network session and only then hosts or joins. When that does not succeed,
// the network game is ended and the menu falls back to its first state. Results travel through
// gWindowManager->modalResult, which Run returns and RunMultiplayerWindow turns into true or
// false.
constexpr int kFrameX = 173, kFrameY = 55, kFrameWidth = 454, kFrameHeight = 490;
constexpr int kDialogWidth = 232, kDialogHeight = 212;
constexpr int kFieldLength = 21;
// The number of two-line rows in the list; the slider takes the same number, so both must change
// together.
constexpr int kLineRows = 6;
// General texts.
constexpr int kTextAddressLabel = 179;
constexpr int kTextSessionFailed = 459;
constexpr int kTextAddressLine = 460;
constexpr int kTextPasswordLabel = 462;
// The help pairs of items 100-124.
constexpr int kHelpSection = 3;
constexpr int kHelpFirstItem = 100;
constexpr int kHelpLastItem = 124;
const char* const kSmallFont = "smalfont.fnt";
const char* const kReceivedPrefix = "rmt";

// The cast makes this do nothing for an owner that is not the multiplayer menu.
void onSliderMoved(int, heroWindow* owner) {
  if (auto* menu = dynamic_cast<TMultiPlayerWindow*>(owner)) menu->UpdateButtons();
}

std::string dottedAddress(uint32_t address) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

// A received game left from an earlier network game goes; only a plain
// name of the received kind in the preferences' "data/" is removed.
void removeLeftoverReceivedGame() {
  // strnlen stops at the end of the array, so a name that fills it without a terminator is still
  // read within bounds.
  const std::string name(gPreferences.receivedGameName, strnlen(gPreferences.receivedGameName,
                                                                 sizeof gPreferences.receivedGameName));
  if (name.compare(0, 3, kReceivedPrefix) != 0 || !IsPlainFileName(name)) return;
  // The result is ignored: a file that is already gone needs no handling.
  std::remove(zanthe_getpreffile("data/" + name).c_str());
}

// A control shown and taking the mouse, or neither.
constexpr int kShownFlags = kWidgetVisible | kWidgetMouseSensitive;

}  // namespace

// --- The name field ---

CMultiPlayerWindowEdit::CMultiPlayerWindowEdit(int x, int y, const char* text)
    : textEntryWidget(x, y, 334, 18, kPlayerNameLength, text, kSmallFont, 4, 0, nullptr, 0, kMultiplayerName, 0, 4, 7, 5) {}

// Return and keypad Enter are turned away before the base field sees them, so they stay free for
// the window. Other keys go to the base field first, because UpdateButtons reads the text as it is
// after the key.
int CMultiPlayerWindowEdit::HandleKey(uiEvent* event) {
  if (event->type == kEventKeyDown && (event->keySymbol() == kKeyReturn || event->keySymbol() == kKeyKeypadEnter)) {
    return kEventNotTaken;
  }
  const int answer = textEntryWidget::HandleKey(event);
  // Only a key the field took can have changed the name, so other keys cause no redraw.
  if (answer != kEventNotTaken) {
    if (auto* menu = dynamic_cast<TMultiPlayerWindow*>(owner)) menu->UpdateButtons();
  }
  return answer;
}

// --- The menu ---

TMultiPlayerWindow::TMultiPlayerWindow() : CHeroWindowEx(kFrameX, kFrameY, kFrameWidth, kFrameHeight, 0) {
  // Builds both states' buttons at once. Host lies over hot seat and join over TCP/IP, so only one
  // pair may be shown at a time; the flags set further down hide the second pair.
  Own(new bitmapBorder(0, 0, kFrameWidth, kFrameHeight, kMultiplayerPicture, "mupopup.pcx", 0));
  Own(new bitmapBorder(16, 77, 338, 335, kMultiplayerMap, "mumap.pcx", 0));
  // Two text lines per row with consecutive ids: row 5, half 1 gets 110 + 10 + 1 = 121, the last
  // id before the slider's 122. Another row would run into the ids of the slider and the status
  // line.
  for (int row = 0; row < kLineRows; ++row) {
    for (int half = 0; half < 2; ++half) {
      Own(new textWidget(18, 112 + 50 * row + 25 * half, 317, 22, "", kSmallFont, 1,
                         kMultiplayerFirstLine + 2 * row + half, 0, 0));
    }
  }
  Own(new button(373, 78, 64, 48, kMultiplayerHotSeatButton, "muBhot.def", 0, 1, kButtonNoClose, 0, 2));
  Own(new button(373, 134, 64, 48, kMultiplayerTcpButton, "muBtcp.def", 0, 1, kButtonNoClose, 0, 2));
  Own(new button(373, 78, 64, 48, kMultiplayerHost, "muBhost.def", 0, 1, kButtonNoClose, 0, 2));
  Own(new button(373, 135, 64, 48, kMultiplayerJoin, "muBjoin.def", 0, 1, kButtonNoClose, 0, 2));
  Own(new button(373, 424, 64, 48, kMultiplayerCancel, "muBcanc.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
  Own(new slider(337, 81, 16, 330, kMultiplayerSlider, 10, onSliderMoved, 1, kLineRows, false));
  Own(new textWidget(8, 465, 438, 18, "", kSmallFont, 1, kMultiplayerStatus, kAlignCentre | kAlignMiddle, 0));
  Own(new CMultiPlayerWindowEdit(19, 436, gPreferences.playerName));
  AddOwnedWidgets();
  std::vector<WidgetHelpText> help;
  for (const HelpTextPair& pair : gHelpText[kHelpSection]) help.push_back({pair.name, pair.text});
  // Makes the table exactly 25 entries long, one for each id from 100 to 124, whatever the text
  // table held; entries added here have null texts.
  help.resize(kHelpLastItem - kHelpFirstItem + 1, WidgetHelpText{nullptr, nullptr});
  SetWidgetHelpRange(help.data(), kHelpFirstItem, kHelpLastItem + 1, false);
  SetFocus(kMultiplayerName);
  ChangeWidgetFlags(kMultiplayerHost, kShownFlags, false);
  ChangeWidgetFlags(kMultiplayerJoin, kShownFlags, false);
  UpdateButtons();
  removeLeftoverReceivedGame();
}

TMultiPlayerWindow::~TMultiPlayerWindow() {
  DeleteOwnedWidgets();
}

// Gives an empty name when the field cannot be found, which callers treat like a name not yet
// typed.
std::string TMultiPlayerWindow::PlayerName() const {
  const auto* field = dynamic_cast<const textWidget*>(FindWidget(kMultiplayerName));
  return field ? field->GetText() : "";
}

// Only the pair belonging to the current state is touched, so transportChosen_ must be set before
// the call. The other pair keeps its old enabled state until its own turn comes.
void TMultiPlayerWindow::UpdateButtons() {
  const bool named = !PlayerName().empty();
  const int first = transportChosen_ ? kMultiplayerHost : kMultiplayerHotSeatButton;
  const int second = transportChosen_ ? kMultiplayerJoin : kMultiplayerTcpButton;
  for (int id : {first, second}) {
    if (widget* shown = FindWidget(id)) shown->SetEnabled(named);
  }
  // The constructor calls this before Run has opened the window, hence the check.
  if (IsOpen()) Redraw(true);
}

// Undoes what the TCP/IP button did to the widgets. It does not end the network game; OnCommand
// does that first.
void TMultiPlayerWindow::ResetToFirstState() {
  transportChosen_ = false;
  ChangeWidgetFlags(kMultiplayerMap, kShownFlags, true);
  ChangeWidgetFlags(kMultiplayerHotSeatButton, kShownFlags, true);
  ChangeWidgetFlags(kMultiplayerTcpButton, kShownFlags, true);
  ChangeWidgetFlags(kMultiplayerHost, kShownFlags, false);
  ChangeWidgetFlags(kMultiplayerJoin, kShownFlags, false);
  // The address line exists only after TCP/IP was chosen with an address at hand, so it may be
  // missing here.
  if (FindWidget(kMultiplayerAddress)) ChangeWidgetFlags(kMultiplayerAddress, kShownFlags, false);
  UpdateButtons();
}

// gMultiplayerMode must hold the chosen transport already. The session is created only after
// StartNetworkGame has succeeded.
bool TMultiPlayerWindow::BeginNetworkSession() {
  return StartNetworkGame(gMultiplayerMode, PlayerName().c_str()) && CreateNetworkSession();
}

int TMultiPlayerWindow::HandleMessage(uiEvent* event) {
  PumpIdle();
  return CHeroWindowEx::HandleMessage(event);
}

// The buttons carry kButtonNoClose, so the menu closes only where close is set here. Each closing
// branch stores its result in modalResult first, as Run reads it once the loop has ended.
void TMultiPlayerWindow::OnCommand(int itemId, bool* close) {
  switch (itemId) {
    case kMultiplayerHotSeatButton:
      // An empty name is refused here too, so the rule does not rest on the buttons' enabled state
      // alone.
      if (PlayerName().empty()) return;
      if (RunHotSeatDialog(PlayerName().c_str())) {
        if (gWindowManager) gWindowManager->modalResult = kMultiplayerHotSeatButton;
        *close = true;
      }
      Redraw(true);
      return;
    case kMultiplayerTcpButton: {
      if (PlayerName().empty()) return;
      gMultiplayerMode = kMultiplayerTcp;
      transportChosen_ = true;
      ChangeWidgetFlags(kMultiplayerHotSeatButton, kShownFlags, false);
      ChangeWidgetFlags(kMultiplayerTcpButton, kShownFlags, false);
      ChangeWidgetFlags(kMultiplayerMap, kShownFlags, true);
      ChangeWidgetFlags(kMultiplayerHost, kShownFlags, true);
      ChangeWidgetFlags(kMultiplayerJoin, kShownFlags, true);
      const uint32_t address = zanthe_getipaddress();
      // This value is taken to mean that no address is known; host and join are offered all the
      // same, without the address line.
      if (address != 0xFFFFFFFFu) {
        // The line is made on the first choice of TCP/IP. ResetToFirstState merely hides it, so a
        // later choice shows the same widget with its first text instead of adding a second one
        // under the same id.
        if (!FindWidget(kMultiplayerAddress)) {
          const std::string line = FormatString(GeneralTextOrEmpty(kTextAddressLine).c_str(), dottedAddress(address).c_str());
          auto* shown = new textWidget(0, 16, kFrameWidth, 50, line.c_str(), "bigfont.fnt", 1, kMultiplayerAddress,
                                       kAlignCentre | kAlignMiddle, 0);
          Own(shown);
          // The constructor's AddOwnedWidgets has already run, so a widget made this late has to
          // be added to the window by itself.
          AddWidget(shown, -1);
        }
        ChangeWidgetFlags(kMultiplayerAddress, kShownFlags, true);
      }
      UpdateButtons();
      return;
    }
    case kMultiplayerHost:
    case kMultiplayerJoin: {
      if (PlayerName().empty()) return;
      // Both dialogs return false for a cancel as well as for a failed session, host or join, so
      // these cases share the way back below.
      const bool done = itemId == kMultiplayerHost ? RunHostDialog(*this) : RunJoinDialog(*this);
      if (done) {
        if (gWindowManager) gWindowManager->modalResult = itemId;
        *close = true;
        return;
      }
      // The session may have been begun before the failure, so the network game is ended before
      // the first pair of buttons returns.
      if (transportChosen_) {
        EndNetworkGame();
        ResetToFirstState();
      }
      Redraw(true);
      return;
    }
    case kMultiplayerCancel:
      // TCP/IP may have been chosen already, so leaving the menu ends the network game too.
      EndNetworkGame();
      if (gWindowManager) gWindowManager->modalResult = kRequesterAnswerCancel;
      *close = true;
      return;
    default:
      return;
  }
}

int TMultiPlayerWindow::Run() {
  if (!gWindowManager) return kRequesterAnswerCancel;
  // Set beforehand, so that a close which stores no result of its own counts as a cancel.
  gWindowManager->modalResult = kRequesterAnswerCancel;
  RunModal(false);
  return gWindowManager->modalResult;
}

// --- The dialogs ---

CMPInputEdit::CMPInputEdit(int x, int y, int itemId)
    : textEntryWidget(x, y, 198, 23, kFieldLength, "", kSmallFont, 4, 0, nullptr, 0, itemId, 0, 4, 7, 5) {}

// Moves the focus between the fields or passes the key to the text entry. Tab, Up and Down are
// taken even where no neighbour is set, so they do not reach the text. Enter is taken only when
// there is a next field; in the host dialog, whose single field has none, it goes on to the base
// class.
int CMPInputEdit::HandleKey(uiEvent* event) {
  if (!IsActive() || event->type != kEventKeyDown) return textEntryWidget::HandleKey(event);
  const int key = event->keySymbol();
  int target = -1;
  if (key == kKeyTab || key == kKeyReturn || key == kKeyKeypadEnter || key == kKeyDown) {
    target = nextField;
  } else if (key == kKeyUp) {
    target = previousField;
  }
  int answer;
  if (target >= 0 || key == kKeyTab || key == kKeyDown || key == kKeyUp) {
    widget* field = target >= 0 && owner ? owner->FindWidget(target) : nullptr;
    // The focus stays where it is when the target is missing, hidden or not taking the mouse.
    if (field && field->IsVisible() && field->IsMouseSensitive()) owner->SetFocus(target);
    answer = kEventTaken;
  } else {
    answer = textEntryWidget::HandleKey(event);
  }
  if (auto* dialog = dynamic_cast<CMPInputDlg*>(owner)) dialog->UpdateOkButton();
  return answer;
}

// The base class draws whatever text holds, so a masked field swaps in as many stars for the time
// of the draw and then puts the typed text back. The equal length keeps character positions valid:
// "abc" is drawn as "***".
void CMPInputEdit::Draw() {
  if (!masked) {
    textEntryWidget::Draw();
    return;
  }
  const std::string typed = text;
  text.assign(typed.size(), '*');
  textEntryWidget::Draw();
  text = typed;
}

// Centres the window on the screen: at a width of 800 the left edge is (800 - 232) / 2 = 284.
CMPInputDlg::CMPInputDlg(bool joining)
    : CHeroWindowEx((gScreenLayer.screenWidth - kDialogWidth) / 2, (gScreenLayer.screenHeight - kDialogHeight) / 2,
                    kDialogWidth, kDialogHeight, kWindowSaveUnder),
      joining_(joining) {
  Own(new bitmapBorder(0, 0, kDialogWidth, kDialogHeight, kInputBackground, "MuDialog.pcx", 0));
  auto label = [&](int y, int text) {
    Own(new textWidget(17, y, 198, 20, GeneralTextOrEmpty(text).c_str(), kSmallFont, 1, 100, kAlignMiddle, 0));
  };
  auto field = [&](int y, int itemId) {
    auto* entry = Own(new CMPInputEdit(17, y, itemId));
    entry->SetSaveBackground(true);
    return entry;
  };
  if (joining_) {
    label(43, kTextAddressLabel);
    CMPInputEdit* address = field(66, kInputFirstField);
    label(92, kTextPasswordLabel);
    CMPInputEdit* password = field(115, kInputSecondField);
    password->masked = true;
    // With two fields the next and the previous one are the same, so the keys go round in a ring.
    address->nextField = address->previousField = kInputSecondField;
    password->nextField = password->previousField = kInputFirstField;
  } else {
    label(43, kTextPasswordLabel);
    // The host's password sits in the first field, not the second as in the join dialog;
    // RunHostDialog reads it from there.
    field(66, kInputFirstField)->masked = true;
  }
  Own(new button(26, 143, 64, 32, kInputOk, "mubchck.def", 0, 1, kButtonNoClose, kKeyReturn, 2));
  Own(new button(142, 143, 64, 32, kInputCancel, "mubcanc.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
  Own(new textWidget(8, 186, 216, 18, "", kSmallFont, 1, kInputStatus, kAlignCentre | kAlignMiddle, 0));
  AddOwnedWidgets();
  SetFocus(kInputFirstField);
  // The fields start empty, so OK starts disabled when joining and enabled when hosting.
  if (widget* ok = FindWidget(kInputOk)) ok->SetEnabled(CanClose());
}

CMPInputDlg::~CMPInputDlg() { DeleteOwnedWidgets(); }

// A field that does not exist gives an empty text. The host dialog relies on this when OK asks for
// its second field.
std::string CMPInputDlg::FieldText(int itemId) const {
  const auto* field = dynamic_cast<const textWidget*>(FindWidget(itemId));
  return field ? field->GetText() : "";
}

// Only joining needs a text, the address; a password may be left empty in both dialogs.
bool CMPInputDlg::CanClose() const { return !joining_ || !FieldText(kInputFirstField).empty(); }

void CMPInputDlg::UpdateOkButton() {
  widget* ok = FindWidget(kInputOk);
  if (!ok) return;
  ok->SetEnabled(CanClose());
  if (IsOpen()) Redraw(true);
}

// The default handler goes first, and only clicks it left unanswered are dealt with here. The
// button's id is replaced by a requester answer before closing, because Run compares modalResult
// with that answer.
int CMPInputDlg::HandleMessage(uiEvent* event) {
  PumpIdle();
  const int answer = DefaultHandler(event);
  if (answer) return answer;
  if (!IsCommand(*event, kCommandClicked)) return kEventNotTaken;
  if (event->itemId == kInputCancel) {
    event->itemId = kRequesterAnswerCancel;
    return CloseDialogWithItem(this, event);
  }
  // CanClose is asked again at the click, so an empty address cannot get through whatever state
  // the button is in.
  if (event->itemId != kInputOk || !CanClose()) return kEventNotTaken;
  // Entered returns these copies, so they are taken before the dialog closes.
  first_ = FieldText(kInputFirstField);
  second_ = FieldText(kInputSecondField);
  event->itemId = kRequesterAnswerOk;
  return CloseDialogWithItem(this, event);
}

bool CMPInputDlg::Run() {
  if (!gWindowManager) return false;
  RunModal(false);
  return gWindowManager->modalResult == kRequesterAnswerOk;
}

namespace {

// The session after a dialog's OK: the earlier one ended (the transport
// kept), a new one begun; false, after telling the player, when it could
// not be.
bool beginSession(TMultiPlayerWindow& menu) {
  // BeginNetworkSession starts the game with gMultiplayerMode, so the value is carried over the
  // end of the earlier game.
  const int mode = gMultiplayerMode;
  EndNetworkGame();
  gMultiplayerMode = mode;
  if (menu.BeginNetworkSession()) return true;
  ShowRequester(GeneralTextOrEmpty(kTextSessionFailed).c_str(), kRequesterOk);
  return false;
}

}  // namespace

// The inner block copies the password out and destroys the dialog before the session work starts,
// so a message about a failed session does not appear over it. A cancel returns before the earlier
// session is touched.
bool RunHostDialog(TMultiPlayerWindow& menu) {
  std::string password;
  {
    CMPInputDlg1 dialog;
    if (!dialog.Run()) return false;
    password = dialog.Entered(kInputFirstField);
  }
  if (!beginSession(menu)) return false;
  return HostNetworkGame(password.c_str());
}

// Works like RunHostDialog, with the address from the first field and the password from the
// second.
bool RunJoinDialog(TMultiPlayerWindow& menu) {
  std::string address, password;
  {
    CMPInputDlg dialog(true);
    if (!dialog.Run()) return false;
    address = dialog.Entered(kInputFirstField);
    password = dialog.Entered(kInputSecondField);
  }
  if (!beginSession(menu)) return false;
  return JoinNetworkGame(address.c_str(), password.c_str());
}

// The menu is destroyed before its result is judged; a result other than the three named here,
// such as a cancel, gives false.
bool RunMultiplayerWindow() {
  int result;
  {
    TMultiPlayerWindow menu;
    result = menu.Run();
  }
  return result == kMultiplayerHotSeatButton || result == kMultiplayerHost || result == kMultiplayerJoin;
}
