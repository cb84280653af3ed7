// The set-up screens' own controls: the invisible hot spot that turns
// presses on a region into widget commands, the picture widgets of the
// information pop-ups (a borrowed sprite frame or 8-bit picture), and the
// name field of the set-up panel.
#pragma once

#include "game/ui/text_entry_widget.h"
#include "game/ui/widget.h"

class Bitmap816;
class CSprite;

// A region that answers a left press with 512/12 and its release with
// 512/13, and a right press with 512/14 carrying the right-button bit, so
// that the owner's help handler opens a pop-up; it draws nothing.
class CHotspotWidget : public widget {
 public:
  CHotspotWidget(int x, int y, int width, int height, int itemId);

  int HandleMessage(uiEvent* event) override;
  void DrawInto(uint16_t* buffer, uint16_t colour) override;
  void Draw() override;
};

// A frame of group 0 of a sprite the caller keeps until the widget goes.
// The frame is taken modulo the group's frames (negative frames wrap into
// the group); a sprite whose group 0 is empty draws nothing.
class CSpriteWidget : public widget {
 public:
  CSpriteWidget(int x, int y, int width, int height, CSprite* sprite, int frame);

  void Draw() override;

  CSprite* sprite = nullptr;
  int32_t frame = 0;
};

// A whole 8-bit picture the caller keeps until the widget goes, drawn
// without its transparent colour.
class CBitmapWidget : public widget {
 public:
  CBitmapWidget(int x, int y, int width, int height, Bitmap816* picture);

  void Draw() override;

  Bitmap816* picture = nullptr;
};

class TSingleSelectionWindow;

// The player's name typed in a set-up row: Enter or leaving the field
// hides it and hands the text to the window for colour item id - 291.
class CEnterNameEdit : public textEntryWidget {
 public:
  CEnterNameEdit(int x, int y, int width, int height, int itemId);

  void LoseFocus() override;
  int HandleKey(uiEvent* event) override;
  void Commit();

 private:
  bool committing_ = false;
};
