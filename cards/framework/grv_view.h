// The view framework: GRVFocus receives keys, clicks and idle time;
// GRVView draws lines, frames, filled shapes and images into a surface in
// Mac-style coordinates, through a clip mask taken from a region;
// GRVOffView draws into an off-screen image.
//
// Subclasses that override one Draw overload should say
// `using GRVView::Draw;` to keep the others visible.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/framework/grv_graphics.h"
#include "cards/framework/grv_key_file.h"

#include <cairo.h>

class GRVImage;
class GRVPicture;
class GRVPattern;
class GRVRegion;

class GRVFocus {
 public:
  virtual ~GRVFocus() = default;
  // 0: not handled.
  virtual int16_t KeyStroke(int16_t key, int16_t modifiers);
  virtual int16_t Click(GRVPoint where, unsigned long when, int16_t modifiers);
  virtual void Idle() {}
};

// A colour as the view keeps it: unset until first given.
struct GRVViewColor {
  bool set = false;
  GRVColor rgb;
};

class GRVView : public GRVFocus {
 public:
  GRVView();
  ~GRVView() override;
  GRVView(const GRVView&) = delete;
  GRVView& operator=(const GRVView&) = delete;

  int16_t Click(GRVPoint where, unsigned long when, int16_t modifiers) override;

  // A line in the current colour (black when none was set).
  virtual void Draw(GRVLine* line);
  // Copies src of the image to dst: unscaled with the image's mask in mode
  // 3 or when both have one size, else scaled without the mask.
  virtual void Draw(GRVImage* image, int16_t mode, GRVRect* src, GRVRect* dst);
  // Copies src of a surface to dst's top-left corner, unscaled.
  virtual void Draw(cairo_surface_t* pixmap, int16_t mode, GRVRect* src, GRVRect* dst);
  virtual void Draw(GRVView* view, int16_t mode, GRVRect* src, GRVRect* dst);
  // Text is not drawn by views; only a warning is logged.
  virtual void Draw(const char* text, int16_t h, int16_t v, int16_t mode);
  // The picture's frame of its image, to dst.
  virtual void Draw(GRVPicture* picture, GRVRect* dst);
  virtual void Show();  // when hidden: visible, then Draw()
  virtual void Hide();  // no redraw
  virtual void Draw();  // DoDraw()
  virtual void DoDraw();  // the visible children, first child first
  virtual void Move(int16_t h, int16_t v);
  virtual void Size(int16_t width, int16_t height);

  // The given colour becomes the current and the requested colour.
  void SetForeColor(const GRVColor* color);
  void SetBackColor(const GRVColor* color);
  // A pixmap pattern becomes the tile; a colour pattern the background.
  void SetPattern(const GRVPattern* pattern);

  // Clip masks. The view keeps up to two earlier masks; regions passed in
  // stay the caller's.
  void PushMask(GRVRegion* region);
  void PopMask();
  GRVRegion* GetMask() const { return mask_; }
  // Copies region into the current mask region and clips to that copy.
  void SetMask(GRVRegion* region);

  void Frame(GRVRound* round);
  // Fills the rectangle in white, and white stays the current colour.
  void Frame(GRVRect* rect);
  void Paint(GRVRect* rect);
  void Paint(GRVPolygon* polygon);
  // Fills the region's bounding box; the region's shape acts only through
  // a clip mask the caller has set.
  void Paint(GRVRegion* region);
  // Multiplies what the region's bounding box shows by colour, as a filter
  // of that colour would (white leaves it as it is); through the clip as
  // Paint.
  void Tint(GRVRegion* region, const GRVColor& colour);

  // The surface drawn into and its drawing state.
  void SetDrawable(cairo_surface_t* surface, GRVGC gc);
  cairo_surface_t* Drawable() const { return drawable_; }
  const GRVGC& GC() const { return gc_; }
  const GRVViewColor& CurrentColor() const { return currentColor_; }
  int MaskDepth() const { return maskDepth_; }
  bool IsVisible() const { return visible; }

  void* reserved = nullptr;
  GRVView* parent = nullptr;
  GRVView* firstChild = nullptr;
  GRVView* nextSibling = nullptr;
  GRVRect bounds;
  bool visible = false;

 protected:
  void EnsureColor();
  // Fills a shape in the current colour; paints also take the requested
  // colour as background; the context's colours are restored after.
  void FillInCurrentColor(bool solid, bool withBackground, const std::function<void(cairo_t*)>& path);
  void ApplyClip(GRVRegion* region);

  GRVGC gc_;
  cairo_surface_t* drawable_ = nullptr;
  GRVViewColor currentColor_;
  GRVColor white_{0xFFFF, 0xFFFF, 0xFFFF};
  GRVColor requestedColor_;
  GRVColor grey_{0x7FFF, 0x7FFF, 0x7FFF};
  GRVRegion* mask_;
  GRVRegion* ownMask_;
  GRVRegion* maskStack_[2] = {nullptr, nullptr};
  int32_t maskDepth_ = 0;
};

class GRVOffView : public GRVView {
 public:
  GRVOffView() = default;
  ~GRVOffView() override = default;

  // Draws into image from now on; the bounds become the image's. An image
  // without pixels is fatal.
  void SetImage(GRVImage* image);
  GRVImage* Image() const { return image_; }
  // One pixel in the given colour.
  void Set1Pixel(int16_t h, int16_t v, const GRVColor* color);

 private:
  GRVImage* image_ = nullptr;
};

// The steps that bind a new off-screen view to its own window-sized (or
// any) image: bounds, pixels, SetImage, Move(0, 0), Size. After each step
// the recorded error code is checked and returned when set.
GRVErr InitOffscreenView(GRVOffView* view, GRVImage* image, int16_t width, int16_t height);
