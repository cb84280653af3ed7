/*
 * Builds framed dialog windows out of owned background tiles and border icons, and sizes one kind
 * of dialog to the text it shows. For that kind, MeasureText yields a rectangle, BuildFrame fills
 * it with pieces linked into the window, and a text widget added last draws over them.
 * CloseDialogWithItem ends a modal dialog by leaving the result with the window manager and
 * rewriting the event into a close command.
 */
#include "game/ui/dialog_box.h"

#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/shell/display.h"
#include "game/shell/termination.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

namespace {

// For a value of 0 or more, gives the next multiple of step: 65 with step 64 is 128 / 64 * 64 =
// 128, while 64 stays 64.
int roundUp(int value, int step) { return (value + step - 1) / step * step; }

// The width a text wraps at in a text dialog.
constexpr int kTextDialogWrap = 344;
// Twice the inset, so the text keeps 20 pixels free on its left and on its right within the
// measured width.
constexpr int kTextDialogMargin = 40;
constexpr int kTextDialogInset = 20;
constexpr int kPieceIconStyle = 16;

}  // namespace

TDialogBox::TDialogBox(int x, int y, int width, int height, int flags) : heroWindow(x, y, width, height, flags) {
  BuildFrame(x, y, width, height);
}

TDialogBox::TDialogBox(int flags) : heroWindow(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, flags) {}

// Must be done here, as the base destructor leaves the widgets in ownedWidgets alone.
TDialogBox::~TDialogBox() { DeleteOwnedWidgets(); }

void TDialogBox::BuildFrame(int newX, int newY, int newWidth, int newHeight) {
  x = newX;
  y = newY;
  width = roundUp(newWidth, kDialogPieceSize);
  height = roundUp(newHeight, kDialogPieceSize);
  // Whole tiles are counted from the requested size but the rest is taken from the rounded one, so
  // a rest strip can be a full tile wide: 250 rounds to 256, giving 0 columns and a rest of 256,
  // while 300 rounds to 320, giving 1 column and a rest of 64.
  const int columns = newWidth / kDialogTileSize;
  const int rows = newHeight / kDialogTileSize;
  const int restWidth = width - kDialogTileSize * columns;
  const int restHeight = height - kDialogTileSize * rows;
  int id = kDialogFirstPieceId;
  size_t firstNew = ownedWidgets.size();

  auto tile = [&](int tileX, int tileY, int tileWidth, int tileHeight) {
    Own(new bitmapBorder(tileX, tileY, tileWidth, tileHeight, id++, kDialogBackground, kTintedPicture));
  };
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      tile(kDialogTileSize * column, kDialogTileSize * row, kDialogTileSize, kDialogTileSize);
    }
  }
  if (restWidth > 0) {
    for (int row = 0; row < rows; ++row) {
      tile(kDialogTileSize * columns, kDialogTileSize * row, restWidth, kDialogTileSize);
    }
  }
  if (restHeight > 0) {
    for (int column = 0; column < columns; ++column) {
      tile(kDialogTileSize * column, kDialogTileSize * rows, kDialogTileSize, restHeight);
    }
  }
  if (restWidth > 0 && restHeight > 0) tile(kDialogTileSize * columns, kDialogTileSize * rows, restWidth, restHeight);

  // The border ids follow straight on from the tiles: a 320 x 320 window has 4 tiles, 200 to 203,
  // so its 16 border pieces get 204 to 219.
  firstFrameId = id;
  auto piece = [&](int pieceX, int pieceY, int frame) {
    Own(new iconWidget(pieceX, pieceY, kDialogPieceSize, kDialogPieceSize, id++, kDialogBorderSprite, frame, 0, false,
                       0, kPieceIconStyle));
  };
  const int right = width - kDialogPieceSize;
  const int bottom = height - kDialogPieceSize;
  piece(0, 0, kBorderTopLeft);
  piece(right, 0, kBorderTopRight);
  piece(0, bottom, kBorderBottomLeft);
  piece(right, bottom, kBorderBottomRight);
  // The corners already fill the first and last place of each side. A width of 320 is 5 pieces, so
  // i runs from 1 to 3; at 128 or less the loop adds nothing.
  for (int i = 1; i <= width / kDialogPieceSize - 2; ++i) {
    piece(kDialogPieceSize * i, 0, kBorderTop);
    piece(kDialogPieceSize * i, bottom, kBorderBottom);
  }
  for (int j = 1; j <= height / kDialogPieceSize - 2; ++j) {
    piece(0, kDialogPieceSize * j, kBorderLeft);
    piece(right, kDialogPieceSize * j, kBorderRight);
  }
  lastFrameId = id - 1;

  // Starts at firstNew so that widgets owned before this call are not linked again. Order -1 puts
  // each on top of the last, which leaves the border above the background.
  for (size_t i = firstNew; i < ownedWidgets.size(); ++i) {
    if (!ownedWidgets[i]) HandleOutOfMemory();
    AddWidget(ownedWidgets[i], -1);
  }
}

CTextDialog::CTextDialog(int flags) : TDialogBox(flags) {}

// Virtual calls made during construction stop at this class, so a subclass with its own SetText,
// MeasureText or BuildFrame needs the flags-only constructor and a later SetText.
CTextDialog::CTextDialog(const char* shown, const char* fontName, int flags) : TDialogBox(flags) {
  SetText(shown, fontName);
}

// Each call adds a new frame and a new text widget; to change the words of a built dialog, use
// ForwardToText.
void CTextDialog::SetText(const char* shown, const char* fontName) {
  Measure area = MeasureText(shown, fontName);
  BuildFrame(area.x, area.y, area.width, area.height);
  text = Own(new textWidget(kTextDialogInset, 2 * kTextDialogInset, area.width - kTextDialogMargin,
                            area.height - kTextDialogMargin, shown, fontName, 1, -1, kAlignCentre, 0, 0));
  AddWidget(text, -1);
}

void CTextDialog::ForwardToText(const char* shown) {
  if (text) text->SetText(shown);
}

CTextDialog::Measure CTextDialog::MeasureText(const char* shown, const char* fontName) {
  font* measuring = ResourceManager::GetFont(fontName);
  Measure area;
  // Without the font the area keeps width and height 0.
  if (measuring) {
    int lines = measuring->LineCount(shown, kTextDialogWrap);
    area.height = lines * measuring->GetLineHeight() + kTextDialogMargin;
    int widest = measuring->MaxLineWidth(shown);
    // A text with a line over 344 pixels takes the width of its wrapped form. A widest line of 200
    // gives 256 + 40 = 296, which BuildFrame later rounds up to 320.
    if (widest > kTextDialogWrap) widest = measuring->WrappedWidth(shown, kTextDialogWrap);
    area.width = roundUp(widest, kDialogPieceSize) + kTextDialogMargin;
    ResourceManager::Release(measuring);
  }
  area.x = (gScreenLayer.screenWidth - area.width) / 2;
  area.y = (gScreenLayer.screenHeight - area.height) / 2;
  return area;
}

int CloseDialogWithItem(heroWindow* /*dialog*/, uiEvent* event) {
  // The item id has to be stored before the event's own itemId is overwritten below.
  if (gWindowManager) gWindowManager->modalResult = event->itemId;
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}
