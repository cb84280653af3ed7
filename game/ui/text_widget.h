// Text widgets: a text in a box with a font, a colour, an alignment and an
// optional solid background, the label, title and status line of every
// screen. iconBackedTextWidget draws a sprite frame behind the text,
// bitmapBackedTextWidget an 8-bit picture. Text widgets report presses and
// clicks like the other mouse widgets, so dialogs can make labels
// clickable.
#pragma once

#include "game/ui/widget.h"

#include <cstdint>
#include <string>

class Bitmap816;
class CSprite;
class font;
class TPalette16;

// The style word of every text widget.
inline constexpr int kTextWidgetStyle = 8;

class textWidget : public widget {
 public:
  // text may be null (empty). alignment: the font::DrawText flags (1
  // centre, 2 right, 4 middle, 8 bottom); background: 0 none, else an
  // entry of the game palette. The last argument is ignored.
  textWidget(int x, int y, int width, int height, const char* text, const char* fontName, int colour, int itemId,
             int alignment, int background, int unused = 0);
  // Empty text, no font, colour 1, no background, centred.
  textWidget();
  ~textWidget() override;

  // A press inside (visible only) becomes 512/12 or 512/14 with flags
  // 0x200, the release after a left press 512/13; command 3 sets the text
  // (no redraw), command 8 the colour.
  int HandleMessage(uiEvent* event) override;
  bool TakeCommand(uiEvent* event) override;
  void DrawInto(uint16_t* buffer, uint16_t colour) override;  // nothing
  void Draw() override;
  // Nothing: a shaded text is drawn in colour + 2 instead of darkened.
  void DrawShaded() override;
  // Copies the text (null: empty).
  virtual void SetText(const char* text);

  const char* GetText() const { return text.c_str(); }
  int GetColour() const { return colour; }
  void SetColour(int value) { colour = value; }
  int GetBackground() const { return background; }
  int GetAlignment() const { return alignment; }
  font* GetFont() const { return textFont; }

  std::string text;
  font* textFont = nullptr;
  int32_t colour = 1;
  int32_t background = 0;
  int32_t alignment = 1;

 protected:
  // The background fill and the text, without the visibility test.
  void DrawBackgroundAndText();

 private:
  // "game.pal", held once a background is drawn.
  TPalette16* backgroundPalette_ = nullptr;
};

// A text over frame `frame` of group 0 of a sprite.
class iconBackedTextWidget : public textWidget {
 public:
  iconBackedTextWidget(int x, int y, int width, int height, const char* text, const char* fontName,
                       const char* spriteName, int colour, int itemId, int alignment, int unused = 0);
  iconBackedTextWidget();
  ~iconBackedTextWidget() override;

  void Draw() override;

  int GetFrame() const { return frame; }
  void SetFrame(int value) { frame = value; }

  CSprite* sprite = nullptr;
  int32_t frame = 0;
};

// A text over an 8-bit picture, drawn opaque and cut to the smaller of the
// picture's and the widget's size.
class bitmapBackedTextWidget : public textWidget {
 public:
  bitmapBackedTextWidget(int x, int y, int width, int height, const char* text, const char* fontName,
                         const char* pictureName, int colour, int itemId, int alignment, int unused = 0);
  bitmapBackedTextWidget();
  ~bitmapBackedTextWidget() override;

  void Draw() override;

  Bitmap816* picture = nullptr;
};
