// The puzzle map window.
#include "game/adventure/puzzle_window.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/puzzle_target.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/resource_display.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

namespace {

constexpr int kTitleText = 464;
constexpr int kTitleColour = 7;
constexpr int kCentredBothWays = 5;
constexpr int kOkStyle = 2;

}  // namespace

// The set number is normalised once here, because DrawPieces uses kind_ directly as an index into
// gPuzzlePieceOrder.
TPuzzleWindow::TPuzzleWindow(int kind)
    : CAdvPopup(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, 0), kind_(PuzzleKindOf(kind)) {
  x = 0;
  y = 0;
  width = 800;
  height = 600;
  // With no game loaded the background takes the colour of player 0.
  const int localPlayer = gGame ? gGame->GetLocalPlayerIndex() : 0;
  auto* picture = Own(new bitmapBorder(0, 0, 800, 600, kPuzzleBackground, "puzzle.pcx", kTintedPicture));
  picture->SetPlayerColor(localPlayer);
  Own(new bitmapBorder(607, 3, 190, 71, -1, "puzzlogo.pcx", kTintedPicture));
  const char* title = GetGeneralText(kTitleText);
  Own(new textWidget(607, 73, 190, 40, title ? title : "", "BigFont.fnt", kTitleColour, -1, kCentredBothWays, 0,
                     kTextWidgetStyle));
  Own(new bitmapBorder(669, 537, 68, 34, -1, "box66x32.pcx", kTintedPicture));
  auto* ok = Own(new button(670, 538, 66, 32, kPuzzleOk, "iOkay32.def", 0, 1, kButtonNoClose, kKeyReturn, kOkStyle));
  ok->AddHotKey(kKeyEscape);
  AddOwnedWidgets();
  if (gSoundManager) gSoundManager->StopAllSamples(true);
  // pieces_ is indexed by piece number, not by drawing position; DrawPieces translates between the
  // two.
  for (int piece = 0; piece < kPuzzlePieceTotal; ++piece) pieces_[piece] = GetPuzzlePiecePicture(kind_, piece);
  // The bar is not handed to Own, so the destructor deletes it separately from the widgets.
  resourceBar_ = new TResourceDisplay(this, false);
  Redraw(false);
}

// The pictures came from the resource manager and go back through Release, not delete; slots
// without a picture are passed over.
TPuzzleWindow::~TPuzzleWindow() {
  for (Bitmap816*& piece : pieces_) {
    if (piece) ResourceManager::Release(piece);
    piece = nullptr;
  }
  DeleteOwnedWidgets();
  delete resourceBar_;
}

int TPuzzleWindow::DrawPieces(bool all) {
  Bitmap16Bit* back = BackBuffer();
  int drawn = 0;
  for (int i = 0; i < kPuzzlePieceTotal; ++i) {
    // Bit i of the mask stands for position i in the set's drawing order, not for piece number i.
    // With a mask of 5 (bits 0 and 2), positions 0 and 2 are skipped and the other positions are
    // drawn.
    if (!all && ((gPuzzlePieces >> i) & 1)) continue;
    const int piece = gPuzzlePieceOrder[kind_][i];
    const Bitmap816* picture = pieces_[piece];
    if (picture && back) {
      picture->DrawToBitmap16(0, 0, picture->GetWidth(), picture->GetHeight(), *back, PuzzlePieceX(kind_, piece),
                              PuzzlePieceY(kind_, piece), true);
    }
    // The piece is counted even when its picture or the back buffer is missing, so the answer is
    // the number of pieces selected rather than of pictures copied.
    ++drawn;
  }
  if (resourceBar_) resourceBar_->Update(true, false);
  return drawn;
}

int TPuzzleWindow::HandleMessage(uiEvent* event) {
  // The base class sees the event first, and a nonzero answer from it ends the handling before the
  // keys and OK are looked at.
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  PumpIdle();
  bool closing = false;
  if (event->type == kEventKeyDown && (event->keySymbol() == kKeyReturn || event->keySymbol() == kKeyEscape)) {
    closing = true;
  } else if (event->type == kEventCommand && event->subtype == kCommandClicked && event->itemId == kPuzzleOk) {
    closing = true;
  }
  if (!closing) return kEventTaken;
  if (gWindowManager) gWindowManager->modalResult = kPuzzleOk;
  // The event itself is rewritten into a close command for whoever handles it next; the button's
  // id survives only in modalResult, since itemId now holds kCommandClose.
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kCommandClose;
  return kEventAct;
}
