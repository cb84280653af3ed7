// The mouse manager: pointer sets, rendering a frame, the redraw that moves
// the pointer over the screen surface, and the idle update.
#include "game/ui/mouse_manager.h"

#include "game/resources/sprite.h"
#include "game/shell/display.h"
#include "game/shell/timing.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

mouseManager* gMouseManager = nullptr;

namespace {

constexpr uint16_t kColourKey = 0xFFE0;  // yellow in 5-6-5
mouseManager::PositionSource gPositionSource = nullptr;
// Redraws queue screen updates that may come back here; these stop it.
bool gSettingPointer = false;
bool gRedrawing = false;

// The first entry belongs to frame 1, so HotSpot looks up frame - 1. Its range test of 1 to 42
// must match the 42 entries here.
constexpr mouseManager::Point kAdventureHotSpots[] = {
    {10, 12}, {12, 10}, {12, 12}, {14, 13}, {12, 13}, {20, 22}, {12, 16}, {8, 9},  {14, 14}, {14, 13}, {12, 13},
    {20, 22}, {12, 16}, {8, 9},   {14, 14}, {14, 13}, {12, 13}, {20, 22}, {12, 16}, {8, 9},  {14, 14}, {14, 13},
    {12, 13}, {20, 22}, {12, 16}, {8, 9},   {14, 14}, {20, 22}, {20, 22}, {20, 22}, {20, 22}, {6, 0},  {16, 1},
    {22, 6},  {16, 17}, {6, 22},  {0, 17},  {0, 5},   {0, 1},   {0, 0},   {12, 14}, {20, 26},
};
// Indexed by the frame itself, from 0 to 19.
constexpr mouseManager::Point kCombatHotSpots[] = {
    {8, 9}, {10, 11}, {12, 10}, {12, 12}, {12, 10}, {6, 9},  {0, 0},   {22, 0},  {30, 6},  {20, 21},
    {0, 21}, {0, 6},  {0, 0},   {6, 0},   {6, 31},  {14, 0}, {12, 12}, {12, 10}, {12, 12}, {12, 12},
};

SDL_Rect sdlRect(const ScreenRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// A rectangle wholly off the screen comes out inverted, for example left 810 and right 800 on a
// screen 800 wide, so callers must test for empty before using its size.
ScreenRect clipToScreen(ScreenRect r) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, gScreenLayer.screenWidth);
  r.bottom = std::min(r.bottom, gScreenLayer.screenHeight);
  return r;
}

// Right and bottom are exclusive, so rectangles that merely touch do not overlap.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void queue(const ScreenRect& r) {
  if (r.IsEmpty()) return;
  SDL_Rect rect = sdlRect(r);
  QueueScreenRects(&rect, 1, false);
}

// Blits the colour-keyed pointer image so that its top-left lands at (x, y)
// of the target.
void blitImage(SDL_Surface* target, int x, int y, int width, int height) {
  SDL_Surface* image = GetPointerImageSurface();
  if (!image || !target) return;
  SDL_Rect from{0, 0, width, height};
  SDL_Rect to{x, y, width, height};
  // SDL clips the blit to the target, so x and y may be negative when the pointer hangs over the
  // left or top edge.
  SDL_BlitSurface(image, &from, target, &to);
}

}  // namespace

mouseManager::Point mouseManager::HotSpot(int set, int frame) {
  // Also catches frame -1, the state before a frame is chosen, so the table lookups below need
  // only an upper bound.
  if (frame < 0 || frame >= kFramesPerSet) return {};
  switch (set) {
    case kPointerDefault: return frame == 2 ? Point{10, 12} : Point{};
    case kPointerAdventure:
      return frame >= 1 && frame <= 42 ? kAdventureHotSpots[frame - 1] : Point{};
    case kPointerCombat: return frame <= 19 ? kCombatHotSpots[frame] : Point{};
    case kPointerSpell: return frame <= 19 ? Point{18, 27} : Point{};
    case kPointerArtifact: return {22, 22};
    default: return {};
  }
}

const char* mouseManager::SetFile(int set) {
  static const char* const kFiles[kSetCount] = {"crdeflt.DEF", "cradvntr.DEF", "crcombat.DEF", "crspell.DEF",
                                                "artifact.DEF"};
  return set >= 0 && set < kSetCount ? kFiles[set] : nullptr;
}

void mouseManager::SetPositionSource(PositionSource source) { gPositionSource = source; }

mouseManager::mouseManager() {
  std::snprintf(name, sizeof name, "mouseManager");
  pointerX_ = gScreenLayer.screenWidth / 2;
  pointerY_ = gScreenLayer.screenHeight / 2;
}

mouseManager::~mouseManager() { ResourceManager::ReleaseSprite(sprite_); }

// Leaves hideCount_ alone. It starts at 1, so a newly opened manager draws no pointer until
// ShowPointer is called.
int mouseManager::Open(int newPriority) {
  rect_ = {};
  imageX_ = imageY_ = 0;
  imageDrawn_ = false;
  pointerX_ = pointerY_ = 0;
  SDL_ShowCursor(SDL_DISABLE);
  systemCursorShown_ = false;
  pointerLock = 0;
  MarkOpen(kManagerMouse, newPriority, "mouseManager");
  return 0;
}

void mouseManager::Close() {
  // Makes a second Close harmless to the cursor state and the sprite.
  if (state != kManagerOpen) return;
  state = kManagerClosed;
  if (!systemCursorShown_) SDL_ShowCursor(SDL_ENABLE);
  systemCursorShown_ = true;
  ResourceManager::ReleaseSprite(sprite_);
  // Cleared so that the destructor does not release the same sprite again. With set and frame back
  // at -1, the next SetPointer after reopening loads and renders afresh.
  sprite_ = nullptr;
  set_ = frame_ = -1;
}

int mouseManager::Main(uiEvent*) { return kEventNotTaken; }

// Either output pointer may be null. In a window the position is not clamped, and MouseOutside
// relies on seeing values beyond the edges.
void mouseManager::GetPosition(int* x, int* y) {
  int px = 0, py = 0;
  if (gPositionSource) {
    gPositionSource(&px, &py);
  } else {
    SDL_GetMouseState(&px, &py);
    // The pointer's events come in screen points; its state in the
    // window's, which differ once the window is scaled.
    WindowPointToScreen(&px, &py);
    if (IsFullScreenDisplay()) {
      px = std::clamp(px, 0, gScreenLayer.screenWidth - 1);
      py = std::clamp(py, 0, gScreenLayer.screenHeight - 1);
    }
  }
  if (x) *x = px;
  if (y) *y = py;
}

void mouseManager::ReadPosition() { GetPosition(&pointerX_, &pointerY_); }

bool mouseManager::MouseOutside() const {
  if (pointerX_ < 0 || pointerY_ < 0 || pointerX_ >= gScreenLayer.screenWidth || pointerY_ >= gScreenLayer.screenHeight)
    return true;
  // SDL keeps the last position inside the window once the mouse has left.
  SDL_Window* window = GetDisplayWindow();
  // Mouse focus counts only for SDL's own mouse in a window. An installed position source or full
  // screen is judged by the coordinates alone.
  return !gPositionSource && window && !IsFullScreenDisplay() && SDL_GetMouseFocus() != window;
}

void mouseManager::SetPointer(int newFrame, int newSet) {
  if (state != kManagerOpen || pointerLock || gSettingPointer) return;
  gSettingPointer = true;
  // Keeps Update from following or animating if queued screen updates run the idle pump before
  // this call is done.
  ++busy_;
  if (newSet != -1 && newSet != set_) {
    ResourceManager::ReleaseSprite(sprite_);
    sprite_ = ResourceManager::GetSprite(SetFile(newSet));
    set_ = newSet;
    // The same frame number is a different picture in another set, so the comparison below must
    // not find it unchanged.
    frame_ = -1;
  }
  if (newFrame >= 0 && newFrame != frame_) {
    // The spell set starts at frame 0 whatever frame is asked for; Update steps it on from there.
    RenderFrame(set_ == kPointerSpell ? 0 : newFrame);
    Redraw(true);
  }
  --busy_;
  gSettingPointer = false;
}

void mouseManager::RenderFrame(int newFrame) {
  frame_ = newFrame;
  SDL_Surface* image = GetPointerImageSurface();
  if (!image) return;
  // Wipes the previous frame. Pixels the new frame does not cover keep the key colour and are left
  // out when the image is blitted.
  SDL_FillRect(image, nullptr, kColourKey);
  if (sprite_) {
    sprite_->DrawWhole(newFrame, static_cast<uint16_t*>(image->pixels), 0, 0, image->w, image->h, image->pitch,
                       false);
  }
}

void mouseManager::HidePointer() {
  // Only the first of several nested hides redraws. Two hides need two shows before the pointer
  // returns.
  if (hideCount_++ == 0) Redraw(true);
}

void mouseManager::ShowPointer(bool force) {
  // A forced show drops the whole nesting: the count goes to 1 and then to 0 below, which also
  // redraws a pointer that was already visible.
  if (force) hideCount_ = 1;
  if (hideCount_ <= 0) return;
  if (--hideCount_ == 0) {
    // A forced redraw uses the stored position, so the current one has to be read first.
    ReadPosition();
    Redraw(true);
  }
}

// Unforced, it reads the mouse and draws only if the image has moved. Forced, it keeps the stored
// position and runs even while hidden, which is how HidePointer gets the image off the screen.
void mouseManager::Redraw(bool force) {
  if (gRedrawing) return;
  gRedrawing = true;
  if (!force) ReadPosition();
  bool visible = hideCount_ <= 0;
  Point hot = HotSpot(set_, frame_);
  int x = pointerX_ - hot.x, y = pointerY_ - hot.y;
  bool moved = !imageDrawn_ || x != imageX_ || y != imageY_;
  if ((visible || force) && (force || moved)) {
    SDL_Surface* screen = gScreenLayer.videoSurface;
    SDL_Surface* work = GetPointerWorkSurface();
    SDL_Surface* saved = GetPointerSavedSurface();
    SDL_Surface* image = GetPointerImageSurface();
    // The image surface holds at most 64 x 64.
    int width = sprite_ && image ? std::min(sprite_->GetWidth(), image->w) : 0;
    int height = sprite_ && image ? std::min(sprite_->GetHeight(), image->h) : 0;
    ScreenRect next = clipToScreen({x, y, x + width, y + height});
    if (next.IsEmpty()) next = {};
    ScreenRect old = rect_;
    // When false, the steps below still put the saved pixels back and save the ones at the new
    // place, but blit no image.
    bool draw = visible && frame_ >= 0 && sprite_;
    if (screen && work && saved) {
      // Overlapping places are composed on the work surface and copied to the screen once, so the
      // pointer does not flicker. With images up to 64 x 64 the union can reach 127 x 127.
      if (overlaps(next, old)) {
        ScreenRect all{std::min(next.left, old.left), std::min(next.top, old.top), std::max(next.right, old.right),
                       std::max(next.bottom, old.bottom)};
        CopySurfaceRect(screen, all.left, all.top, work, 0, 0, all.Width(), all.Height());
        // The old background must be restored before the new one is saved, or the saved copy would
        // contain the old pointer. With old at 100 to 132 and next at 110 to 142, these copies use
        // columns 0 and 10 of the work surface.
        CopySurfaceRect(saved, 0, 0, work, old.left - all.left, old.top - all.top, old.Width(), old.Height());
        CopySurfaceRect(work, next.left - all.left, next.top - all.top, saved, 0, 0, next.Width(), next.Height());
        if (draw) blitImage(work, x - all.left, y - all.top, width, height);
        CopySurfaceRect(work, 0, 0, screen, all.left, all.top, all.Width(), all.Height());
        queue(all);
      } else {
        // The new background waits in the work surface because the saved one still holds the
        // pixels needed to erase the old image. It moves over only after that erase.
        CopySurfaceRect(screen, next.left, next.top, work, 0, 0, next.Width(), next.Height());
        if (draw && !next.IsEmpty()) blitImage(screen, x, y, width, height);
        queue(next);
        CopySurfaceRect(saved, 0, 0, screen, old.left, old.top, old.Width(), old.Height());
        queue(old);
        CopySurfaceRect(work, 0, 0, saved, 0, 0, next.Width(), next.Height());
      }
    }
    // Recorded while hidden too: it tells which part of the screen the saved pixels belong to, and
    // the next redraw puts them back there.
    rect_ = next;
    imageX_ = x;
    imageY_ = y;
    imageDrawn_ = true;
  }
  gRedrawing = false;
}

void mouseManager::Update() {
  int now = GetTickCount();
  if (!timesStarted_) {
    timesStarted_ = true;
    followAt_ = TickAfter(now, kFollowInterval);
    animateAt_ = TickAfter(now, kAnimationInterval);
  }
  if (TickReached(now, followAt_) && !busy_) {
    // Due at 1000 and called at 1010, the next step is due at 1033, which keeps the pace. Called
    // at 1500, it is due at 1500, so a stall is not followed by a burst of missed steps.
    followAt_ = TickAfter(followAt_, std::max(now - followAt_, kFollowInterval));
    Redraw(false);
    bool outside = MouseOutside();
    if (outside && !systemCursorShown_) {
      SDL_ShowCursor(SDL_ENABLE);
      systemCursorShown_ = true;
      // Adds one level to the hide count, and the ShowPointer(false) below takes it off again. A
      // pointer the game itself has hidden therefore stays hidden when the mouse comes back.
      HidePointer();
    } else if (!outside && systemCursorShown_ && state == kManagerOpen) {
      ShowPointer(false);
      SDL_ShowCursor(SDL_DISABLE);
      systemCursorShown_ = false;
    }
  }
  if (TickReached(now, animateAt_) && !busy_) {
    animateAt_ = TickAfter(animateAt_, std::max(now - animateAt_, kAnimationInterval));
    if (set_ == kPointerSpell && sprite_ && sprite_->FrameCount(0) > 0) {
      RenderFrame((frame_ + 1) % sprite_->FrameCount(0));
      Redraw(true);
    }
  }
}

// The rectangle can be non-empty while the pointer is hidden; IsDrawable tells whether there is an
// image to draw.
bool mouseManager::GetScreenRect(ScreenRect& rect) const {
  rect = rect_;
  return !rect_.IsEmpty();
}

bool mouseManager::IsDrawable() const { return hideCount_ <= 0 && frame_ >= 0 && sprite_; }

// The origin is the screen point of the target's top-left corner: an image at 300 with origin 280
// lands at column 20. The position is that of the last redraw, so it agrees with GetScreenRect.
void mouseManager::DrawInto(SDL_Surface* target, int originX, int originY) {
  SDL_Surface* image = GetPointerImageSurface();
  if (!sprite_ || !image) return;
  blitImage(target, imageX_ - originX, imageY_ - originY, std::min(sprite_->GetWidth(), image->w),
            std::min(sprite_->GetHeight(), image->h));
}
