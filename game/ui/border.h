// Borders: the plain widgets that serve as backgrounds, frames and clickable
// areas. A border is an invisible clickable rectangle; coloredBorder fills
// it, coloredBorderFrame outlines or tints it, bitmapBorder draws an 8-bit
// picture (which can take a player's colours) and bitmapBorder16 a 16-bit
// one. Every border reports presses, clicks and help requests as widget
// commands unless its OnClick hook takes the mouse event itself.
#pragma once

#include "game/ui/widget.h"

#include <cstdint>

class Bitmap16Bit;
class Bitmap816;

class border : public widget {
 public:
  border(int x, int y, int width, int height, int itemId, int style);
  border();

  // The mouse handling shared by the whole family: a left press inside
  // becomes 512/12, a right press inside 512/14 (flags 0x200), the release
  // after a left press 512/13 wherever it happens.
  int HandleMessage(uiEvent* event) override;
  void Draw() override;
};

// A rectangle filled with one 16-bit screen colour.
class coloredBorder : public border {
 public:
  coloredBorder(int x, int y, int width, int height, int itemId, int colour, int style);
  coloredBorder();

  void Draw() override;

  int32_t colour = 0;
};

// The style the game's windows give their coloured frames.
inline constexpr int kFrameStyle = 1024;

// A one-pixel outline in one colour or, with the tint flag, the rectangle
// recoloured to the colour's hue and saturation. Commands: 8 sets the
// colour (low 16 bits of the value), 63 the tint flag (value != 0).
class coloredBorderFrame : public border {
 public:
  coloredBorderFrame(int x, int y, int width, int height, int itemId, int colour, int style);
  coloredBorderFrame();

  bool TakeCommand(uiEvent* event) override;
  void Draw() override;

  int32_t colour = 0;
  bool tint = false;
};

// The style the game's windows give their backgrounds and framed pictures.
inline constexpr int kTintedPicture = 2048;

// An 8-bit picture drawn transparently (index 0 skipped) through its own
// palette, cut to the widget's size. Commands: 10 palette by name, 11
// picture by name, 13 a player's colours.
class bitmapBorder : public border {
 public:
  // name may be null: no picture, nothing drawn, size 0 x 0.
  bitmapBorder(int x, int y, int width, int height, int itemId, const char* pictureName, int style);
  bitmapBorder();
  ~bitmapBorder() override;

  bool TakeCommand(uiEvent* event) override;
  // Writes the colour into an 800 x 600 buffer (pitch 1,600) wherever the
  // picture's pixels are non-zero.
  void DrawInto(uint16_t* buffer, uint16_t colour) override;
  void Draw() override;
  int GetHeight() override;
  int GetWidth() override;

  // Releases the old picture and gets the new one (null: none).
  void SetBitmap(const char* name);
  // Copies the player's 32 colours into the picture's palettes.
  void SetPlayerColor(int player);
  // Copies the 256 colours of the named palette into the picture's palette.
  void SetPalette(const char* name);
  Bitmap816* GetBitmap() const { return picture; }

  Bitmap816* picture = nullptr;
};

// A 16-bit picture copied without a colour key. Commands: 10 does nothing,
// 11 replaces the picture by name.
class bitmapBorder16 : public border {
 public:
  bitmapBorder16(int x, int y, int width, int height, int itemId, const char* pictureName, int style);
  bitmapBorder16();
  ~bitmapBorder16() override;

  bool TakeCommand(uiEvent* event) override;
  void Draw() override;
  int GetHeight() override;
  int GetWidth() override;

  void SetBitmap(const char* name);
  // Draws the picture at x, y taken as screen coordinates.
  void DrawAtScreenPosition();
  Bitmap16Bit* GetBitmap() const { return picture; }

  Bitmap16Bit* picture = nullptr;
};
