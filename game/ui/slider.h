// The scroll bar of valdremoor: a track picture between two arrow buttons
// with a knob, horizontal (wider than high) or vertical, over a number of
// positions. The arrows step by one, clicks on the track step by a page or
// move the knob, the knob can be dragged, and the arrow and page keys work
// when the slider takes keys. Every change of position is reported to the
// owner's change function; presses and releases become 512/12 and 512/13.
#pragma once

#include "game/ui/widget.h"

#include <cstdint>

class Bitmap816;
class CSprite;

// Frames of the knob sprite.
enum : int {
  kSliderFirstArrow = 0,  // 1 pressed
  kSliderLastArrow = 2,   // 3 pressed
  kSliderKnob = 4,
};
// The style word of a slider.
inline constexpr int kSliderStyle = 1;
// A slider with this style word lets go of a press on its own once the
// repeat time has passed.
inline constexpr int kSliderStyleAutoRelease = 4096;
// How far (pixels) across its axis the pointer may leave a dragged slider
// before the knob stops following it.
inline constexpr int kSliderDragTolerance = 39;

class slider : public widget {
 public:
  // Called with the new position and the owner window after each change.
  using ChangeFunction = void (*)(int position, heroWindow* owner);

  // arrowStyle non-zero: arrows "SlideBuH.def" / "SlideBuV.def", else
  // "iGPCrDiv.def" / "OvButn2.def". pageStep below 1: track clicks move
  // the knob to the pointer.
  slider(int x, int y, int width, int height, int itemId, int count, ChangeFunction change, int arrowStyle,
         int pageStep, bool takesKeys);
  ~slider() override;

  int HandleMessage(uiEvent* event) override;
  void Draw() override;
  int GetHeight() override;  // the knob sprite's
  int GetWidth() override;
  // 512/6 (enable) or 512/5 (disable) with 32, then with 4096 (shading).
  void SetEnabled(bool enabled) override;
  void GainFocus() override;
  void LoseFocus() override;

  // Position and previous position 0, knob at the start, count n (1 when
  // n <= 0).
  virtual void Reset(int count);
  // Clamped to 0 .. count - 1; the knob follows.
  virtual void SetPosition(int position);
  // Nothing when n is the count; else count n (1 when n <= 0) and the
  // position clamped to it.
  virtual void SetCount(int count);

  int GetPosition() const { return position; }
  int GetPreviousPosition() const { return previousPosition; }
  // count - 1.
  int GetLastPosition() const { return count - 1; }
  bool IsHorizontal() const { return width > height; }
  bool IsFocused() const { return focused; }

  // The press at the remembered pointer (a left press, or, with drag, a
  // pointer move while the button is held): a page step or the knob to the
  // pointer, redraw, the event becomes 512/12; answers 2.
  int Press(uiEvent* event, bool drag = false);
  // Nothing (0) unless pressed. A release over an arrow steps by one;
  // redraw, the event becomes 512/13 with the press's flag bits; answers 2.
  int Release(uiEvent* event);
  // An arrow or page key (273, 274, 275, 276, 280, 281) as a step.
  void KeyStep(int key);

  CSprite* knobSprite = nullptr;
  Bitmap816* track = nullptr;
  int32_t previousPosition = 0;
  int32_t position = 0;
  int32_t knobOffset = 0;
  int32_t travel = 1;
  int32_t count = 1;
  int32_t length = 0;
  int32_t pageStep = 0;
  int32_t arrowSize = 0;
  int16_t pressX = 0;  // window-relative
  int16_t pressY = 0;
  bool takesKeys = false;
  bool focused = false;
  ChangeFunction change = nullptr;

 private:
  // The slider's start along its axis and the pointer's distance from it.
  int Start() const { return IsHorizontal() ? x : y; }
  int PressDistance() const { return (IsHorizontal() ? pressX : pressY) - Start(); }
  void RememberPointer(const uiEvent& event);
  // The knob to a window-relative coordinate along the axis.
  void MoveKnobTo(int coordinate);
  int KnobOffsetOf(int at) const;
  void DrawParts(int firstArrowFrame, int lastArrowFrame);
  void UpdateScreen();
  void ReportChange(int oldPosition);
  // Follows the pointer after a left press until a button is released.
  int Track(uiEvent* event);

  int32_t pressFlags_ = 0;
};
