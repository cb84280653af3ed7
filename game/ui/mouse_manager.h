// The game's own mouse pointer. The system cursor is hidden while the mouse
// is over the game's screen; the manager draws the pointer from sprite sets
// onto the screen surface (never into the back buffer), keeping a copy of
// what lies under it, follows the mouse from the idle pump, animates the
// spell pointer, and hides and shows the pointer with a nesting count.
// The screen layer composites it into every presented rectangle through
// the ScreenPointer interface.
#pragma once

#include "game/shell/base_manager.h"
#include "game/shell/display.h"

class CSprite;

// Pointer sets: the index into the table of sprite files.
enum PointerSet : int {
  kPointerDefault = 0,
  kPointerAdventure = 1,
  kPointerCombat = 2,
  kPointerSpell = 3,
  kPointerArtifact = 4,
};

class mouseManager : public baseManager, public ScreenPointer {
 public:
  static constexpr int kSetCount = 5;
  static constexpr int kFramesPerSet = 129;
  static constexpr int kFollowInterval = 33;
  static constexpr int kAnimationInterval = 100;

  struct Point {
    int x = 0;
    int y = 0;
  };
  // The offset from the image's top-left to the point the mouse names.
  static Point HotSpot(int set, int frame);
  static const char* SetFile(int set);

  mouseManager();
  ~mouseManager() override;

  int Open(int priority) override;
  void Close() override;
  int Main(uiEvent* event) override;

  // Frame -1 keeps the frame, set -1 the set. Nothing while the pointer is
  // locked or the manager is closed.
  void SetPointer(int frame, int set);
  // The mouse position; clamped to the screen in full screen.
  void GetPosition(int* x, int* y);
  void HidePointer();
  void ShowPointer(bool force);
  // The idle pump's update: follows the mouse and animates the spell set.
  void Update();
  void Redraw(bool force);

  int GetSet() const { return set_; }
  int GetFrame() const { return frame_; }
  bool IsVisible() const { return hideCount_ <= 0; }
  bool IsSystemCursorShown() const { return systemCursorShown_; }

  // ScreenPointer.
  bool GetScreenRect(ScreenRect& rect) const override;
  bool IsDrawable() const override;
  void DrawInto(SDL_Surface* target, int originX, int originY) override;
  void Redraw() override { Redraw(true); }

  // While non-zero, SetPointer does nothing (the combat screen sets it while
  // it opens).
  int pointerLock = 0;

  // Where positions come from; tests install their own. Null: SDL's mouse.
  using PositionSource = void (*)(int* x, int* y);
  static void SetPositionSource(PositionSource source);

 private:
  void RenderFrame(int frame);
  void ReadPosition();
  bool MouseOutside() const;

  ScreenRect rect_;
  int set_ = -1;
  int frame_ = -1;
  CSprite* sprite_ = nullptr;
  int imageX_ = 0;
  int imageY_ = 0;
  bool imageDrawn_ = false;
  bool systemCursorShown_ = true;
  int hideCount_ = 1;
  int pointerX_ = 400;
  int pointerY_ = 300;
  int busy_ = 0;
  bool timesStarted_ = false;
  int followAt_ = 0;
  int animateAt_ = 0;
};

extern mouseManager* gMouseManager;
