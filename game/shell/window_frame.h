// The screen's 5-6-5 pixels drawn into the window's own surface: each
// converted to the window's pixel format, and the 800 x 600 screen scaled,
// nearest pixel, into the largest rectangle of its proportions centred in
// the window, with black bars beside it (the place a renderer gives a
// logical size).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// Where the screen lies in a window of a size: the window's whole width or
// height, the other side in proportion, rounded down, centred.
struct frameViewport {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
frameViewport FitScreenInWindow(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

// The screen pixel a window point shows: the pixel whose scaled area holds
// the point's centre. Points on the bars or outside the window lie beyond
// the screen's edges.
void WindowPointToScreenPoint(const frameViewport& viewport, int screenWidth, int screenHeight, int* x, int* y);

// 5-6-5 pixels to the pixels of a packed format of 2, 3 or 4 bytes. Each
// channel widens by repeating its top bits (31 -> 255, 63 -> 255), so the
// 5-6-5 value can be read back from the top bits of every pixel, and
// narrows as SDL_MapRGB does; alpha is opaque.
class pixelConverter {
 public:
  // False for a format of another size, a palette or wider channels.
  bool SetFormat(const SDL_PixelFormat* format);
  int BytesPerPixel() const { return bytesPerPixel_; }
  uint32_t Convert(uint16_t pixel) const { return low_[pixel & 0xFF] | high_[pixel >> 8]; }
  // count pixels into to, packed in the format.
  void ConvertRow(const uint16_t* from, int count, uint8_t* to) const;
  // count pixels as values of the format (their low BytesPerPixel bytes).
  void ConvertValues(const uint16_t* from, int count, uint32_t* to) const;

 private:
  uint32_t low_[256] = {};
  uint32_t high_[256] = {};
  int bytesPerPixel_ = 0;
  // Channels of eight bits at byte places in four bytes: converted eight
  // pixels at a time by shifts.
  bool byteChannels_ = false;
  bool sameAsScreen_ = false;
  int redShift_ = 0;
  int greenShift_ = 0;
  int blueShift_ = 0;
  uint32_t alpha_ = 0;
  // The usual layouts' converter for this machine (null for others): it
  // converts the pixels of whole steps (all of them, with AVX-512) and
  // answers how many.
  int (*halves_)(const uint16_t* from, int count, uint32_t* to, uint16_t highBits) = nullptr;
  uint16_t highBits_ = 0;
};

// Draws rectangles of the screen surface into a window surface, scaled
// when the window is not the screen's size. Prepare first, with the
// surface to draw into.
class windowFrame {
 public:
  // Takes the window surface's size and format; true when they changed
  // since the last call, so that the whole window must be drawn. False
  // (and nothing can be drawn) for a format it cannot convert to.
  bool Prepare(const SDL_Surface* window, int screenWidth, int screenHeight);
  bool IsReady() const { return ready_; }
  const frameViewport& Viewport() const { return viewport_; }
  // Draws the screen rectangle, cut to the screen, into the window; the
  // window rectangle it covered, empty when nothing of it is shown.
  SDL_Rect Draw(const SDL_Surface* screen, SDL_Surface* window, const SDL_Rect& rect);
  // The bars black and the whole screen drawn.
  void DrawWhole(const SDL_Surface* screen, SDL_Surface* window);

 private:
  pixelConverter converter_;
  bool ready_ = false;
  int windowWidth_ = -1;
  int windowHeight_ = -1;
  Uint32 windowFormat_ = 0;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  frameViewport viewport_;
  bool scaled_ = false;
  // Per window column (row) of the viewport, the screen column (row) it
  // shows; per screen column (row) and one beyond, the first viewport
  // column (row) that shows it or one further right (down).
  std::vector<int> sourceColumn_, sourceRow_, firstColumn_, firstRow_;
  std::vector<uint32_t> rowValues_;
};
