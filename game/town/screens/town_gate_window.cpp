// The town gate's window: its list of towns, the slider and the choice.
#include "game/town/screens/town_gate_window.h"

#include "game/heroes/spell_table.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/building_tables.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>

// Lets the player pick one town from a scrolling list, either for the town gate or for the town
// portal spell. The caller constructs the window, adds the towns and then calls ChooseTown, which
// sets up the slider, fills the rows and runs the window. Rows show the entries from top onwards,
// so scrolling and choosing both change the state and call Fill again. The selection is an entry
// of the list, and it is turned into a town index only when the window closes with OK.
TTownGateWindow* gTownGateWindow = nullptr;

namespace {

constexpr int kWindowX = 247, kWindowY = 65, kWindowWidth = 306, kWindowHeight = 469;
constexpr int kRowX = 14, kRowY = 155, kRowStep = 25, kRowWidth = 262, kRowHeight = 20;
constexpr int kSelectionY = 151;
constexpr int kTownPortal = 9;
constexpr int kTextChoose = 687;
constexpr int kActiveColour = 1, kInactiveColour = 2;
constexpr int kPortalScrollFrame = 9;
constexpr int kGatePictureFrame = 22;

// The slider knows its owner just as a heroWindow, so the cast finds the gate window and ignores
// any other.
void sliderMoved(int position, heroWindow* owner) {
  if (auto* window = dynamic_cast<TTownGateWindow*>(owner)) window->OnScroll(position);
}

}  // namespace

// Both uses share one layout. The spell mode fills in the title and caption, which stay empty for
// the gate, and picks another picture.
TTownGateWindow::TTownGateWindow(bool spell)
    : CAdvPopup(kWindowX, kWindowY, kWindowWidth, kWindowHeight, kWindowFlags), spellMode(spell) {
  gTownGateWindow = this;
  ownedWidgets.reserve(20);
  Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kGateBackground, "TPGate.pcx", kTintedPicture));
  Own(new textWidget(0, 15, kWindowWidth, 30, spellMode ? SpellName(kTownPortal) : "", "bigfont.fnt", 7, kGateTitle,
                     kAlignCentre, 0));
  Own(new textWidget(14, 125, 262, 20, spellMode ? GeneralTextOrEmpty(kTextChoose).c_str() : "", "smalfont.fnt", 1,
                     kGateCaption, kAlignCentre, 0));
  for (int row = 0; row < kGateRows; ++row) {
    Own(new textWidget(kRowX, kRowY + kRowStep * row, kRowWidth, kRowHeight, "", "smalfont.fnt", kActiveColour,
                       kGateFirstRow + row, kAlignCentre | kAlignMiddle, 0));
  }
  Own(new bitmapBorder(kRowX, kSelectionY, kRowWidth, 24, kGateSelection, "TPGateS.pcx", 0));
  if (spellMode) {
    Own(new iconWidget(111, 44, 83, 61, kGatePicture, "SpellScr.def", kPortalScrollFrame, 0, false, 0,
                       kIconStyleSprite));
  } else {
    Own(new iconWidget(78, 40, 150, 70, kGatePicture, "hallinfr.def", kGatePictureFrame, 0, false, 0,
                       kIconStyleSprite));
  }
  Own(new slider(277, 120, 16, 258, kGateSlider, 1, sliderMoved, 1, 0, false));
  Own(new button(15, 402, 64, 30, kGateOk, "iOkay.def", 0, 1, kButtonNoClose, kKeyReturn, 2));
  Own(new button(228, 402, 64, 30, kGateCancel, "iCancel.def", 0, 1, kButtonNoClose, kKeyEscape, 2));
  AddOwnedWidgets();
  SendCommand(kEventCommand, kCommandSetPlayerColour, kGateBackground, gGame ? gGame->GetLocalPlayerIndex() : 0);
  // The bar only marks the chosen row: presses go through it to the rows.
  ClearWidgetFlags(kGateSelection, kWidgetVisible | kWidgetMouseSensitive);
}

TTownGateWindow::~TTownGateWindow() {
  // The pointer is cleared only if it still means this window, so a newer one keeps its own.
  if (gTownGateWindow == this) gTownGateWindow = nullptr;
  DeleteOwnedWidgets();
}

void TTownGateWindow::AddTown(int townIndex) { towns.push_back(townIndex); }

// Both the entry and the town index it holds are range-checked. A town with a visiting hero is
// refused in either mode; the spell does not ask for a built gate.
bool TTownGateWindow::IsActive(int entry) const {
  if (!gGame || entry < 0 || entry >= static_cast<int>(towns.size())) return false;
  const int index = towns[static_cast<size_t>(entry)];
  if (index < 0 || index >= static_cast<int>(gGame->towns.size())) return false;
  const town& place = gGame->towns[static_cast<size_t>(index)];
  return place.visitingHero == -1 && (spellMode || place.IsBuilt(kBuildingSpecial3));
}

// Shows one line of the list: with top at 3, row 2 shows entry 5. Rows past the end of the list
// are hidden and take no clicks.
void TTownGateWindow::ShowRow(int row) {
  const int entry = top + row;
  const int item = kGateFirstRow + row;
  auto* text = dynamic_cast<textWidget*>(FindWidget(item));
  if (!text) return;
  if (entry < 0 || entry >= static_cast<int>(towns.size())) {
    ClearWidgetFlags(item, kWidgetVisible | kWidgetMouseSensitive);
    return;
  }
  SetWidgetFlags(item, kWidgetVisible | kWidgetMouseSensitive);
  const int index = towns[static_cast<size_t>(entry)];
  const bool known = gGame && index >= 0 && index < static_cast<int>(gGame->towns.size());
  text->SetText(known ? gGame->towns[static_cast<size_t>(index)].name : "");
  if (IsActive(entry)) {
    text->SetColour(kActiveColour);
    if (entry == selected) {
      SetWidgetFlags(kGateSelection, kWidgetVisible);
      // The bar follows the chosen entry as the list scrolls: on row 2 it stands at 151 + 50 =
      // 201.
      if (widget* bar = FindWidget(kGateSelection)) bar->y = kSelectionY + kRowStep * row;
    }
  } else {
    text->SetColour(kInactiveColour);
    // A town that cannot be chosen stays readable in the other colour but takes no clicks. The
    // flag is set again above whenever the row is refreshed.
    ClearWidgetFlags(item, kWidgetMouseSensitive);
  }
}

void TTownGateWindow::Fill() {
  // The bar is hidden first and ShowRow brings it back, so it stays away when the chosen entry is
  // scrolled out of view.
  ClearWidgetFlags(kGateSelection, kWidgetVisible);
  for (int row = 0; row < kGateRows; ++row) ShowRow(row);
  // ChooseTown fills the rows before the window runs, when there is nothing to redraw yet.
  if (IsOpen()) Redraw(true);
}

void TTownGateWindow::ChooseTown() {
  if (auto* list = dynamic_cast<slider*>(FindWidget(kGateSlider))) {
    // The number of places top can take: 12 towns give 12 - 8 = 4, from 0 to 3, the last showing
    // entries 3 to 11. Nine towns or fewer give 1.
    list->Reset(std::max(1, static_cast<int>(towns.size()) - (kGateRows - 1)));
    list->SetPosition(0);
  }
  top = 0;
  Fill();
  // OK stays disabled until HandleMessage accepts a row.
  if (widget* ok = FindWidget(kGateOk)) ok->SetEnabled(false);
  RunModal(false);
}

void TTownGateWindow::OnScroll(int position) {
  top = position;
  Fill();
}

// The base class sees the event first, and any answer of its own ends the handling here.
int TTownGateWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type != kEventCommand) return kEventTaken;
  const int id = event->itemId;
  if (event->subtype == kCommandPressed && id >= kGateFirstRow && id < kGateFirstRow + kGateRows) {
    const int entry = top + id - kGateFirstRow;
    if (!IsActive(entry)) return kEventTaken;
    selected = entry;
    // Outside the local human's turn a row can be marked, but OK is not enabled.
    if (gTurn.IsLocalHumanTurn()) {
      if (widget* ok = FindWidget(kGateOk)) ok->SetEnabled(true);
    }
    Fill();
    return kEventTaken;
  }
  if (event->subtype == kCommandClicked && (id == kGateOk || id == kGateCancel)) {
    const bool chosen = id == kGateOk && selected >= 0 && selected < static_cast<int>(towns.size());
    // The result is the town's index, not its place in the list; cancelling, or OK without a
    // selection, gives -1.
    if (gWindowManager) gWindowManager->modalResult = chosen ? towns[static_cast<size_t>(selected)] : -1;
    // The buttons are made with kButtonNoClose, so the click is rewritten here into the command
    // that closes the window, after the result has been stored.
    event->subtype = kCommandClose;
    event->itemId = kDialogClosedByCommand;
    return kEventAct;
  }
  return kEventTaken;
}
