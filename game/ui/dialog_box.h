// TDialogBox: the framed dialog window. Its background is tiled from the
// 256 x 256 picture "diboxbck.pcx" and its border assembled from 64 x 64
// pieces of the sprite "dialgbox.def", all widgets the dialog owns. The
// border pieces have consecutive item ids (firstFrameId..lastFrameId), so
// one command can reach them all, e.g. 512/13 to paint them in a player's
// colours. CTextDialog is a dialog box that shows one text, sizes itself to
// it and centres itself on the screen.
#pragma once

#include "game/shell/ui_event.h"
#include "game/ui/hero_window.h"

#include <string>

class textWidget;

inline constexpr const char* kDialogBackground = "diboxbck.pcx";
inline constexpr const char* kDialogBorderSprite = "dialgbox.def";
inline constexpr int kDialogTileSize = 256;
inline constexpr int kDialogPieceSize = 64;
// Item id of the first background tile.
inline constexpr int kDialogFirstPieceId = 200;

// Frames of the border sprite.
enum : int {
  kBorderTopLeft = 0,
  kBorderTopRight = 1,
  kBorderBottomLeft = 2,
  kBorderBottomRight = 3,
  kBorderLeft = 4,
  kBorderRight = 5,
  kBorderTop = 6,
  kBorderBottom = 7,
};

class TDialogBox : public heroWindow {
 public:
  // A window at x, y of the given size (rounded up to multiples of 64)
  // with its frame built.
  TDialogBox(int x, int y, int width, int height, int flags);
  // A screen-sized window at (0, 0) without a frame; BuildFrame comes later.
  explicit TDialogBox(int flags);
  // Deletes every owned widget.
  ~TDialogBox() override;

  // Places the window at x, y, sizes it to width and height rounded up to
  // multiples of 64, and adds the background tiles and border pieces.
  virtual void BuildFrame(int x, int y, int width, int height);

  int firstFrameId = 0;
  int lastFrameId = -1;
};

// A dialog box showing one text, centred on the screen.
class CTextDialog : public TDialogBox {
 public:
  explicit CTextDialog(int flags);
  CTextDialog(const char* text, const char* fontName, int flags);

  // Measures the text, takes that rectangle, builds the frame and adds the
  // text widget.
  virtual void SetText(const char* text, const char* fontName);
  // Replaces the shown text without measuring again.
  virtual void ForwardToText(const char* text);
  struct Measure {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  virtual Measure MeasureText(const char* text, const char* fontName);

  textWidget* text = nullptr;
};

// Stores the event's item id as the modal result and turns the event into
// 512/10 with item id 10, which ends the modal loop; answers 2.
int CloseDialogWithItem(heroWindow* dialog, uiEvent* event);
