// The hot-seat dialog and its name fields.
#include "game/menus/hot_seat_dialog.h"

#include "game/menus/player_slots.h"
#include "game/net/net_globals.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/base_manager.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/state/player.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <cstring>

namespace {

// The width and height also centre the window: the constructor halves what the screen leaves over
// on each axis.
constexpr int kDialogWidth = 363, kDialogHeight = 407;
constexpr int kBackground = 500, kFirstField = 509, kTitle = 517, kStatusLine = 518, kOk = 519, kCancel = 520;
constexpr int kFieldCount = 8;
// Field places are screen coordinates; the constructor subtracts the window's own corner. On an
// 800 by 600 screen that corner is (218, 96), so the first field lies at (59, 82) inside the
// window and each further one 30 lower.
constexpr int kFieldScreenX = 277, kFieldScreenY = 178, kFieldStep = 30, kFieldWidth = 281, kFieldHeight = 18;
constexpr int kTextTitle = 447;

}  // namespace

CHotSeatEdit::CHotSeatEdit(int x, int y, int itemId)
    : textEntryWidget(x, y, kFieldWidth, kFieldHeight, kPlayerNameLength, "", "smalfont.fnt", 4, 0, nullptr, 0, itemId, 0, 4,
                      7, 5) {}

// Treats only key presses in the active field. Tab, Enter, Down and Up pick a target by item id;
// other keys, and a target left at -1, go to the base class.
int CHotSeatEdit::HandleKey(uiEvent* event) {
  if (!IsActive() || event->type != kEventKeyDown) return textEntryWidget::HandleKey(event);
  const int key = event->keySymbol();
  int target = -1;
  if (key == kKeyTab || key == kKeyReturn || key == kKeyKeypadEnter || key == kKeyDown) {
    target = nextField;
  } else if (key == kKeyUp) {
    target = previousField;
  }
  int answer;
  if (target >= 0) {
    widget* field = owner ? owner->FindWidget(target) : nullptr;
    // The focus moves only to a field that is visible and takes the mouse, but the key counts as
    // taken either way.
    if (field && field->IsVisible() && field->IsMouseSensitive()) owner->SetFocus(target);
    answer = kEventTaken;
  } else {
    answer = textEntryWidget::HandleKey(event);
  }
  // Comes after the base class has handled the key, so the count includes what was just typed or
  // erased.
  if (auto* dialog = dynamic_cast<CHotSeatDlg*>(owner)) dialog->UpdateOkButton();
  return answer;
}

CHotSeatDlg::CHotSeatDlg(const char* firstName)
    : CHeroWindowEx((gScreenLayer.screenWidth - kDialogWidth) / 2, (gScreenLayer.screenHeight - kDialogHeight) / 2,
                    kDialogWidth, kDialogHeight, kWindowSaveUnder) {
  Own(new bitmapBorder(0, 0, kDialogWidth, kDialogHeight, kBackground, "muhotsea.pcx", 0));
  Own(new textWidget(0, 30, kDialogWidth, 150, GeneralTextOrEmpty(kTextTitle).c_str(), "bigfont.fnt", 1, kTitle,
                     kAlignCentre, 0));
  for (int i = 0; i < kFieldCount; ++i) {
    auto* field = Own(new CHotSeatEdit(kFieldScreenX - x, kFieldScreenY + kFieldStep * i - y, kFirstField + i));
    // The ring closes at both ends: field 516 leads on to 509, and 509 back to 516. Adding
    // kFieldCount - 1 instead of subtracting 1 keeps the remainder from going negative for i = 0.
    field->nextField = kFirstField + (i + 1) % kFieldCount;
    field->previousField = kFirstField + (i + kFieldCount - 1) % kFieldCount;
    field->SetSaveBackground(true);
    if (i == 0 && firstName) field->SetText(firstName);
  }
  Own(new button(95, 338, 64, 32, kOk, "mubchck.def", 0, 1, kButtonNoClose, kKeyReturn, 2));
  Own(new button(205, 338, 64, 32, kCancel, "mubcanc.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
  Own(new textWidget(10, 382, kDialogWidth - 20, 18, "", "smalfont.fnt", 1, kStatusLine, kAlignCentre, 0));
  AddOwnedWidgets();
  SetFocus(kFirstField);
  // At most one field holds a name here, so OK starts disabled.
  UpdateOkButton();
}

CHotSeatDlg::~CHotSeatDlg() { DeleteOwnedWidgets(); }

int CHotSeatDlg::CountNames() const {
  int count = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    const auto* field = dynamic_cast<const textWidget*>(FindWidget(kFirstField + i));
    // Only the first character is tested, so a single space counts as a name.
    if (field && field->GetText()[0]) ++count;
  }
  return count;
}

void CHotSeatDlg::UpdateOkButton() {
  widget* ok = FindWidget(kOk);
  if (!ok) return;
  const bool enabled = CountNames() >= 2;
  const bool wasEnabled = !(ok->flags & kWidgetDisabled);
  // Without a change of state there is nothing to redraw, which spares the button a redraw at
  // every key.
  if (enabled == wasEnabled) return;
  ok->SetEnabled(enabled);
  if (IsOpen()) Redraw(true, kOk, kOk);
}

int CHotSeatDlg::HandleMessage(uiEvent* event) {
  PumpIdle();
  const int answer = DefaultHandler(event);
  if (answer) return answer;
  if (!IsCommand(*event, kCommandClicked)) return kEventNotTaken;
  if (event->itemId == kCancel) {
    // Run compares the window manager's result with a requester answer, so the button's id is
    // replaced before closing.
    event->itemId = kRequesterAnswerCancel;
    return CloseDialogWithItem(this, event);
  }
  // The names are counted again here, so a click on OK with fewer than two of them changes
  // nothing.
  if (event->itemId != kOk || CountNames() < 2) return kEventNotTaken;
  auto names = std::make_unique<hotSeatNames>();
  for (int i = 0; i < kFieldCount; ++i) {
    const auto* field = dynamic_cast<const textWidget*>(FindWidget(kFirstField + i));
    if (!field || !field->GetText()[0]) continue;
    // Copies at most one byte less than the array holds. strncpy adds no end mark to a longer
    // text, so the last byte must already be zero in the new record.
    std::strncpy(names->names[names->count], field->GetText(), sizeof names->names[0] - 1);
    ++names->count;
  }
  gHotSeatNames = std::move(names);
  gMultiplayerMode = kMultiplayerHotSeat;
  event->itemId = kRequesterAnswerOk;
  return CloseDialogWithItem(this, event);
}

bool CHotSeatDlg::Run() {
  if (!gWindowManager) return false;
  RunModal(false);
  return gWindowManager->modalResult == kRequesterAnswerOk;
}

bool RunHotSeatDialog(const char* firstName) {
  CHotSeatDlg dialog(firstName);
  const bool named = dialog.Run();
  if (named && gHotSeatNames) gNetPlayerCount = gHotSeatNames->count;
  return named;
}
