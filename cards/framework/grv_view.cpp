// Views: colours, clip masks, shapes and image copies.
#include "cards/framework/grv_view.h"

#include "cards/framework/grv_image.h"
#include "cards/framework/grv_raster.h"
#include "cards/framework/grv_region.h"
#include "cards/framework/grv_services.h"

#include <glib.h>

namespace {
// A path of single pixels, laid down by a pixel rule.
auto pixelPath = [](cairo_t* cr) { return [cr](int x, int y) { cairo_rectangle(cr, x, y, 1, 1); }; };

// An empty rectangle adds nothing to the path, so a fill with it touches no pixel; cairo itself
// would also accept a negative width or height and fill to the other side of the corner.
void rectanglePath(cairo_t* cr, const GRVRect& r) {
  if (!r.IsEmpty()) cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
}
}  // namespace

int16_t GRVFocus::KeyStroke(int16_t, int16_t) { return 0; }
int16_t GRVFocus::Click(GRVPoint, unsigned long, int16_t) { return 0; }

GRVView::GRVView() : mask_(new GRVRegion), ownMask_(mask_) {}

// Popping lifts the clip that a pushed mask left in the drawing context. The context is shared
// with other holders and can outlive this view, and would otherwise stay clipped to a region of a
// view that is gone.
GRVView::~GRVView() {
  while (maskDepth_ > 0) PopMask();
  // mask_ may point at a caller's region, so the region built in the constructor is kept in
  // ownMask_ as well; this is the one the view owns and frees.
  delete ownMask_;
  if (drawable_) cairo_surface_destroy(drawable_);
}

int16_t GRVView::Click(GRVPoint, unsigned long, int16_t) { return 0; }

// The new surface is referenced before the old one is released, so passing the surface already in
// use cannot free it in between. The view holds its own reference; the caller keeps, and must
// release, the one it had.
void GRVView::SetDrawable(cairo_surface_t* surface, GRVGC gc) {
  if (surface) cairo_surface_reference(surface);
  if (drawable_) cairo_surface_destroy(drawable_);
  drawable_ = surface;
  gc_ = std::move(gc);
}

// ---------------------------------------------------------------------------
// Colours

void GRVView::SetForeColor(const GRVColor* color) {
  // Setting a colour also puts grey_ and white_ back to their fixed values, so Frame(GRVRect*)
  // finds white_ as white even if a subclass has changed it.
  grey_ = GRVColor{0x7FFF, 0x7FFF, 0x7FFF};
  white_ = GRVColor{0xFFFF, 0xFFFF, 0xFFFF};
  currentColor_ = GRVViewColor{true, *color};
  requestedColor_ = *color;
}

void GRVView::SetBackColor(const GRVColor* color) {
  if (gc_) gc_->background = *color;
}

// The background set here lasts in the context, but the Paint methods put the requested colour in
// its place while they fill.
void GRVView::SetPattern(const GRVPattern* pattern) {
  if (!gc_) return;
  if (pattern->isPixmap && pattern->pixmap) {
    gc_->SetTile(pattern->pixmap);
    gc_->tiled = true;
  } else {
    SetBackColor(&pattern->color);
    gc_->tiled = false;
  }
}

// Called before drawing in the current colour, so that a view never given a colour draws in a
// defined one. It goes through SetForeColor, so the requested colour, which paints take as
// background, is set too.
void GRVView::EnsureColor() {
  if (!currentColor_.set) {
    GRVColor black;
    SetForeColor(&black);
  }
}

// The common path of most shapes: it lends the view's colours to the context for one GRVFillShape
// call and then puts the old ones back, because other holders of the same context rely on its
// colours. Without a context or surface nothing is drawn. Clip and tile are used as they stand in
// the context.
void GRVView::FillInCurrentColor(bool solid, bool withBackground, const std::function<void(cairo_t*)>& path) {
  if (!gc_ || !drawable_) return;
  GRVColor savedForeground = gc_->foreground;
  GRVColor savedBackground = gc_->background;
  gc_->foreground = currentColor_.rgb;
  if (withBackground) gc_->background = requestedColor_;
  GRVFillShape(drawable_, *gc_, solid, path);
  gc_->foreground = savedForeground;
  gc_->background = savedBackground;
}

// ---------------------------------------------------------------------------
// Clip masks

void GRVView::ApplyClip(GRVRegion* region) {
  if (!gc_) return;
  // An empty mask is no mask: the whole view, as the views read it.
  if (region && region->IsRectangle()) {
    gc_->SetClipRect(region->bounds);
  } else if (region && !region->IsEmpty() && region->Bitmap()) {
    gc_->SetClip(region->Bitmap(), region->bounds.left, region->bounds.top);
  } else {
    gc_->SetClip(nullptr, 0, 0);
  }
}

// The region is used in place, not copied, so it must live until the matching PopMask. Masks nest
// two deep: pushing A saves the view's own region in slot 0, and pushing B then saves A in slot 1.
void GRVView::PushMask(GRVRegion* region) {
  if (maskDepth_ < 2) {
    maskStack_[maskDepth_++] = mask_;
  } else {
    g_print("Warning: mask stack overflow!\n");
  }
  mask_ = region;
  ApplyClip(region);
}

void GRVView::PopMask() {
  if (maskDepth_ <= 0) return;
  mask_ = maskStack_[--maskDepth_];
  maskStack_[maskDepth_] = nullptr;
  // Back at depth 0 the clip is lifted altogether, whatever the mask region holds; a view that
  // wants its SetMask clip again has to call SetMask again.
  if (maskDepth_ == 0) {
    if (gc_) gc_->SetClip(nullptr, 0, 0);
  } else {
    ApplyClip(mask_);
  }
}

void GRVView::SetMask(GRVRegion* region) {
  mask_->Set(region);
  // The clip is the view's own copy: the caller may change or drop its
  // region afterwards (a shared region set anew for the next view would
  // otherwise change this view's clip behind its back).
  ApplyClip(mask_);
}

// ---------------------------------------------------------------------------
// Shapes

void GRVView::Paint(GRVRect* rect) {
  // Tiling is switched off in the context and stays off after the call, so a pixmap pattern must
  // be set again before the next tiled paint. The polygon and region versions leave the tile
  // setting alone.
  EnsureColor();
  if (gc_) gc_->tiled = false;
  FillInCurrentColor(true, true, [rect](cairo_t* cr) { rectanglePath(cr, *rect); });
}

void GRVView::Paint(GRVPolygon* polygon) {
  EnsureColor();
  FillInCurrentColor(false, true, [polygon](cairo_t* cr) {
    const auto& points = polygon->Points();
    if (points.size() < 3) return;
    // Even-odd, through the centres of the corner pixels: a polygon covers
    // exactly the pixels its corners name, edges included.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The half pixel moves each corner from the pixel's top-left edge to its centre: corner (2, 3)
    // becomes (2.5, 3.5). Fewer than three corners enclose no area and leave the path empty.
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    cairo_close_path(cr);
  });
}

void GRVView::Paint(GRVRegion* region) {
  EnsureColor();
  FillInCurrentColor(false, true, [region](cairo_t* cr) { rectanglePath(cr, region->bounds); });
}

// The colour goes straight into the context, so the view's current and requested colours stay as
// they were. With the multiply operator each channel is scaled: under a half grey of 0x7FFF a
// channel of 200 becomes about 100.
void GRVView::Tint(GRVRegion* region, const GRVColor& colour) {
  if (!gc_ || !drawable_) return;
  const GRVColor savedForeground = gc_->foreground;
  gc_->foreground = colour;
  GRVFillShape(drawable_, *gc_, true, [region](cairo_t* cr) { rectanglePath(cr, region->bounds); },
               CAIRO_OPERATOR_MULTIPLY);
  gc_->foreground = savedForeground;
}

void GRVView::Frame(GRVRect* rect) {
  // Only the current colour turns white; the requested colour stays, and a later Paint still takes
  // it as background. Call SetForeColor before drawing in another colour.
  currentColor_ = GRVViewColor{true, white_};
  FillInCurrentColor(false, false, [rect](cairo_t* cr) { rectanglePath(cr, *rect); });
}

namespace {
// The pixels of a rounded frame's outline, each handed to pixel.
template <class Pixel>
void roundOutline(const GRVRect& r, int dw, int dh, Pixel&& pixel) {
  // Right and bottom lie one past the last pixel, hence the -1 on those sides. For a frame 71 wide
  // at left 0 with dw 8, the top line runs from 4 to 67, the right side is column 70, and the
  // right corners start at 71 - 8 - 1 = 62, so that 62 + 8 ends on column 70.
  const int rw = dw / 2;
  const int rh = dh / 2;
  grv_raster::line(r.left, r.top + rh, r.left, r.bottom - rh, pixel);
  grv_raster::line(r.left + rw, r.top, r.right - rw, r.top, pixel);
  grv_raster::line(r.right - 1, r.top + rh, r.right - 1, r.bottom - rh, pixel);
  grv_raster::line(r.left + rw, r.bottom - 1, r.right - rw, r.bottom - 1, pixel);
  grv_raster::quarterEllipse(r.right - dw - 1, r.top, dw, dh, 0, false, pixel);
  grv_raster::quarterEllipse(r.left, r.top, dw, dh, 90, false, pixel);
  grv_raster::quarterEllipse(r.left, r.bottom - dh - 1, dw, dh, 180, false, pixel);
  grv_raster::quarterEllipse(r.right - dw - 1, r.bottom - dh - 1, dw, dh, 270, false, pixel);
}

// The outline of a rounded frame of one size as a mask (255 on the
// outline) with its corner at (0, 0): the card frames are many frames of
// one size, so the last one is kept. Null when the outline would reach
// outside the frame's rectangle.
cairo_surface_t* roundOutlineMask(int width, int height, int dw, int dh) {
  struct Kept {
    int width = 0, height = 0, dw = 0, dh = 0;
    cairo_surface_t* mask = nullptr;
  };
  // The static copy owns the mask: callers must not destroy it, and may use it only until a call
  // with another size replaces it.
  static Kept kept;
  // An oval as wide as the frame would start its right corners at width - dw - 1 = -1, outside the
  // mask; one pixel less starts them at 0. The same holds for the height.
  if (width <= 0 || height <= 0 || dw < 0 || dh < 0 || dw >= width || dh >= height) return nullptr;
  if (kept.mask && kept.width == width && kept.height == height && kept.dw == dw && kept.dh == dh) return kept.mask;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  // On failure cairo returns an error surface rather than null, and it still has to be destroyed.
  // The mask kept earlier stays valid.
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return nullptr;
  }
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  // The members are given as top, left, bottom, right, so height comes before width.
  const GRVRect r{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
  roundOutline(r, dw, dh, [&](int x, int y) {
    // The test keeps every write inside the buffer. Rows are stride bytes apart, which may be more
    // than width because cairo pads them.
    if (x >= 0 && y >= 0 && x < width && y < height) data[static_cast<size_t>(y) * stride + x] = 0xFF;
  });
  // Cairo must be told that the pixels were written directly, or it may go on using what it knew
  // of the surface before.
  cairo_surface_mark_dirty(mask);
  if (kept.mask) cairo_surface_destroy(kept.mask);
  kept = Kept{width, height, dw, dh, mask};
  return mask;
}
}  // namespace

void GRVView::Frame(GRVRound* round) {
  EnsureColor();
  const GRVRect& r = round->rect;
  const int dw = round->ovalWidth;
  const int dh = round->ovalHeight;
  // Without a clip mask the outline is painted through a mask of its
  // pixels in one go, the same pixels as one by one.
  if (gc_ && drawable_ && !gc_->ClipMask()) {
    if (cairo_surface_t* outline = roundOutlineMask(r.Width(), r.Height(), dw, dh)) {
      GRVPaintThroughMask(drawable_, *gc_, currentColor_.rgb, outline, r.left, r.top);
      return;
    }
  }
  // Reached when a clip mask is set, or when no outline mask could be made: the outline is then
  // laid down pixel by pixel and filled through the clip.
  FillInCurrentColor(true, false, [&](cairo_t* cr) { roundOutline(r, dw, dh, pixelPath(cr)); });
}

void GRVView::Draw(GRVLine* line) {
  EnsureColor();
  FillInCurrentColor(true, false, [line](cairo_t* cr) {
    grv_raster::line(line->first.h, line->first.v, line->second.h, line->second.v, pixelPath(cr));
  });
}

// ---------------------------------------------------------------------------
// Copies

void GRVView::Draw(GRVImage* image, int16_t mode, GRVRect* src, GRVRect* dst) {
  if (!image || !image->pixmap) {
    VDebugStr("Warning: Bad GRVImage passed to GRVView::Draw.");
    return;
  }
  const int width = src->Width();
  const int height = src->Height();
  // In the unscaled case only dst's corner counts; in mode 3 a dst of another size is ignored and
  // src's size is copied. Note the argument order: GRVCopyPixels takes left before top,
  // StretchBlit top before left.
  if (mode == 3 || (dst->Width() == width && dst->Height() == height)) {
    GRVCopyPixels(drawable_, gc_.get(), image->pixmap, src->left, src->top, width, height, dst->left, dst->top,
                  image->mask, dst->left, dst->top);
  } else {
    StretchBlit(drawable_, gc_.get(), image->pixmap, src->top, src->left, width, height, dst->top, dst->left,
                dst->Width(), dst->Height());
  }
}

void GRVView::Draw(cairo_surface_t* pixmap, int16_t /*mode*/, GRVRect* src, GRVRect* dst) {
  if (!pixmap) {
    VDebugStr("Warning: Bad GRVImage passed to GRVView::Draw.");
    return;
  }
  GRVCopyPixels(drawable_, gc_.get(), pixmap, src->left, src->top, src->Width(), src->Height(), dst->left, dst->top);
}

void GRVView::Draw(GRVView*, int16_t, GRVRect*, GRVRect*) {}

void GRVView::Draw(const char*, int16_t, int16_t, int16_t) { g_warning("GRVView::Draw( Text ) called."); }

// Mode 0 lets a dst of another size scale the picture, which also leaves out its mask.
void GRVView::Draw(GRVPicture* picture, GRVRect* dst) { Draw(static_cast<GRVImage*>(picture), 0, &picture->frame, dst); }

// ---------------------------------------------------------------------------
// Visibility, drawing and placement

void GRVView::Show() {
  if (visible) return;
  visible = true;
  Draw();
}

void GRVView::Hide() { visible = false; }

void GRVView::Draw() { DoDraw(); }

// A hidden child is passed over together with its own children. Children are reached through
// DoDraw, so a child's override of Draw() does not run from here. Later siblings are drawn over
// earlier ones.
void GRVView::DoDraw() {
  for (GRVView* child = firstChild; child; child = child->nextSibling) {
    if (child->visible) child->DoDraw();
  }
}

void GRVView::Move(int16_t h, int16_t v) {
  // The size is taken before the corner changes, since it is worked out from the edges: left 10,
  // right 81 moved to h 100 gives right 171.
  int16_t width = static_cast<int16_t>(bounds.Width());
  int16_t height = static_cast<int16_t>(bounds.Height());
  bounds.left = h;
  bounds.top = v;
  bounds.right = static_cast<int16_t>(h + width);
  bounds.bottom = static_cast<int16_t>(v + height);
}

void GRVView::Size(int16_t width, int16_t height) {
  bounds.bottom = static_cast<int16_t>(bounds.top + height);
  bounds.right = static_cast<int16_t>(bounds.left + width);
}

// ---------------------------------------------------------------------------
// Off-screen views

void GRVOffView::SetImage(GRVImage* image) {
  if (!image || !image->pixmap) g_error("No memory in image");
  image_ = image;
  // The context is kept in the image and shared, so views bound to the same image share colours,
  // tile and clip. The image itself is only pointed to and must outlive its use here.
  if (!image->gc) image->gc = std::make_shared<GRVGraphicsContext>();
  SetDrawable(image->pixmap, image->gc);
  bounds = image->bounds;
}

void GRVOffView::Set1Pixel(int16_t h, int16_t v, const GRVColor* color) {
  if (!gc_ || !drawable_) return;
  GRVColor saved = gc_->foreground;
  gc_->foreground = *color;
  GRVFillShape(drawable_, *gc_, true, [h, v](cairo_t* cr) { cairo_rectangle(cr, h, v, 1, 1); });
  gc_->foreground = saved;
}

GRVErr InitOffscreenView(GRVOffView* view, GRVImage* image, int16_t width, int16_t height) {
  image->Init(nullptr, 24, width, height);
  if (gErrorCode) return static_cast<GRVErr>(gErrorCode);
  // The pixels must exist before SetImage, which ends the program for an image without them.
  image->AllocateBits();
  if (gErrorCode) return static_cast<GRVErr>(gErrorCode);
  view->SetImage(image);
  if (gErrorCode) return static_cast<GRVErr>(gErrorCode);
  view->Move(0, 0);
  view->Size(width, height);
  return static_cast<GRVErr>(gErrorCode);
}
