// The icon widget: one frame of one group of a DEF sprite. Portraits,
// resource and artifact pictures, creature pictures and map objects are
// icons; slot widgets derive from it and take clicks through OnClick.
// Creature pictures animate when the owner calls one of the idle steps on
// its animation tick.
#pragma once

#include "game/ui/widget.h"

#include <cstdint>

class CSprite;

// Drawing styles; any other style draws nothing.
enum : int {
  kIconStyleSprite = 16,      // drawn by the sprite's kind
  kIconStyleCentred = 17,     // as 16, centred across and standing 2 pixels above the bottom
  kIconStylePictureBox = 18,  // a creature standing in a picture box, clipped to the widget
};

// Groups of the idle animation.
enum : int {
  kIdleGroupStanding = 0,
  kIdleGroupIntoStanding = 20,   // transition into group 0
  kIdleGroupOutOfStanding = 21,  // transition out of group 0
};
// Height of the creature picture that stands on the picture box's bottom edge.
inline constexpr int kPictureBoxFigureHeight = 275;

class iconWidget : public widget {
 public:
  // sprite name may be null (no sprite: nothing drawn, size 0 x 0).
  iconWidget(int x, int y, int width, int height, int itemId, const char* spriteName, int frame, int group,
             bool mirror, int userValue, int style);
  iconWidget();
  ~iconWidget() override;

  // A press inside becomes 512/12 (left) or 512/14 with flags 0x200
  // (right), the release after a left press 512/13; commands 4, 8, 9, 10,
  // 12 and 13 addressed to it set frame, user value, sprite, palette, group
  // and player colours.
  int HandleMessage(uiEvent* event) override;
  bool TakeCommand(uiEvent* event) override;
  void Draw() override;
  int GetHeight() override;  // the sprite's (0 without one)
  int GetWidth() override;

  // frame = n modulo the current group's frame count; answers n / count
  // (frame 0 and answer 0 when the group has no frames).
  int SetFrame(int n);
  // group = g, frame 0.
  void SetGroup(int g);
  // Releases the old sprite and gets the named one (null: none).
  void SetSprite(const char* name);
  // Copies the named palette's colours into the sprite.
  void SetPalette(const char* name);
  // Number of frames of the current group (0 without a sprite).
  int FrameCount() const;

  // The idle-animation steps. Each answers whether the frame or group
  // changed, so the owner redraws only then.
  bool NextIdleFrame();
  bool NextIdleFrameAlt();

  CSprite* sprite = nullptr;
  int32_t frame = 0;
  int32_t group = 0;
  bool mirror = false;
  int32_t returnGroup = 2;
  int16_t userValue = 0;

 private:
  // Step 1 of both idle steps: the next frame of the group, when there is one.
  bool AdvanceWithinGroup();
  // Draws from a {group, weight} table until a group with frames comes up;
  // -1 when no group of the table has frames.
  int DrawIdleGroup(const int (*table)[2], int count) const;
};
