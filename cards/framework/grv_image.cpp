// Images, pictures, patterns, picture files and scaling.
#include "cards/framework/grv_image.h"

#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_key_file.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include <cstring>
#include <map>
#include <vector>

// Turns pixmap ids and picture files into cairo surfaces for images, patterns and dialogs. An id
// becomes a path, which is empty when no file is named for it, and GRVLoadPixmap decodes that path
// once through GRVLoadPictureFile and then hands out references from a shared map. GRVImage and
// GRVPattern hold such references and drop them in DisposeBits and Reset. Dialog pictures bypass
// the map and are read as pixbufs. StretchBlit scales into a temporary surface and leaves the
// clipping to GRVCopyPixels.
std::string GRVPixmapPath(int16_t id) {
  const char* name = nullptr;
  if (!GetPixmapResource(id, &name)) return {};
  return GRVMediaFolder() + "/pixmaps/" + name;
}

// Both results are set to null first and filled in only at the end, so a failed load leaves
// nothing for the caller to release. On success the caller owns both surfaces.
bool GRVLoadPictureFile(const char* path, cairo_surface_t** pixels, cairo_surface_t** mask, std::string* error) {
  *pixels = nullptr;
  *mask = nullptr;
  if (!path || !*path) {
    if (error) *error = "no file is named for it";
    return false;
  }
  GError* failure = nullptr;
  GdkPixbuf* picture = gdk_pixbuf_new_from_file(path, &failure);
  if (!picture) {
    if (error) *error = failure && failure->message ? failure->message : "unreadable";
    if (failure) g_error_free(failure);
    return false;
  }
  const int width = gdk_pixbuf_get_width(picture);
  const int height = gdk_pixbuf_get_height(picture);
  const int channels = gdk_pixbuf_get_n_channels(picture);
  const bool alpha = gdk_pixbuf_get_has_alpha(picture);
  const int rowstride = gdk_pixbuf_get_rowstride(picture);
  const guchar* source = gdk_pixbuf_read_pixels(picture);

  cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_surface_t* transparency = alpha ? cairo_image_surface_create(CAIRO_FORMAT_A8, width, height) : nullptr;
  // Cairo answers a failed creation with an error surface, not null, so the status has to be
  // asked.
  if (cairo_surface_status(rgb) != CAIRO_STATUS_SUCCESS ||
      (transparency && cairo_surface_status(transparency) != CAIRO_STATUS_SUCCESS)) {
    cairo_surface_destroy(rgb);
    if (transparency) cairo_surface_destroy(transparency);
    g_object_unref(picture);
    if (error) *error = "out of memory";
    return false;
  }
  unsigned char* out = cairo_image_surface_get_data(rgb);
  const int outStride = cairo_image_surface_get_stride(rgb);
  unsigned char* maskOut = transparency ? cairo_image_surface_get_data(transparency) : nullptr;
  const int maskStride = transparency ? cairo_image_surface_get_stride(transparency) : 0;
  bool anyTransparent = false;
  for (int y = 0; y < height; ++y) {
    // Rows are found by stride, since either side may pad its rows beyond the pixels.
    const guchar* in = source + static_cast<size_t>(y) * rowstride;
    auto* row = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(y) * outStride);
    for (int x = 0; x < width; ++x, in += channels) {
      // RGB24 keeps a pixel in one native 32-bit number: bytes 0x12, 0x34, 0x56 become 0x00123456.
      row[x] = (uint32_t{in[0]} << 16) | (uint32_t{in[1]} << 8) | in[2];
      if (maskOut) {
        // The mask has no half tones: alpha 127 becomes 0 and alpha 128 becomes 0xFF.
        bool opaque = in[3] >= 128;
        maskOut[static_cast<size_t>(y) * maskStride + x] = opaque ? 0xFF : 0;
        anyTransparent = anyTransparent || !opaque;
      }
    }
  }
  // Cairo must be told that the pixels were changed behind its back.
  cairo_surface_mark_dirty(rgb);
  if (transparency) {
    cairo_surface_mark_dirty(transparency);
    // A picture with an alpha channel but no transparent pixel gets no mask, so copying it needs
    // no masking step.
    if (!anyTransparent) {
      cairo_surface_destroy(transparency);
      transparency = nullptr;
    }
  }
  g_object_unref(picture);
  *pixels = rgb;
  *mask = transparency;
  return true;
}

namespace {
// The program's own pictures, decoded once and kept for the run: a picture
// is drawn again and again (the buttons, the score digits, a card back
// when the game changes), and decoding is the slow part of drawing it.
struct DecodedPicture {
  cairo_surface_t* pixels = nullptr;
  cairo_surface_t* mask = nullptr;
};

std::map<std::string, DecodedPicture>& decodedPictures() {
  // Allocated and not deleted, so the map is not torn down by static destruction at exit;
  // GRVForgetDecodedPixmaps empties it on request.
  static auto* pictures = new std::map<std::string, DecodedPicture>;
  return *pictures;
}

cairo_surface_t* referenced(cairo_surface_t* surface) { return surface ? cairo_surface_reference(surface) : nullptr; }
}  // namespace

bool GRVLoadPixmap(int16_t id, cairo_surface_t** pixels, cairo_surface_t** mask, std::string* error) {
  *pixels = nullptr;
  *mask = nullptr;
  const std::string path = GRVPixmapPath(id);
  if (path.empty()) {
    if (error) *error = "no file is named for it";
    return false;
  }
  auto& pictures = decodedPictures();
  // The key is the path, not the id, so the same id under another media folder is decoded
  // separately.
  auto found = pictures.find(path);
  if (found == pictures.end()) {
    DecodedPicture decoded;
    // A failure is not stored, so the next request tries the file again.
    if (!GRVLoadPictureFile(path.c_str(), &decoded.pixels, &decoded.mask, error)) return false;
    found = pictures.emplace(path, decoded).first;
  }
  *pixels = referenced(found->second.pixels);
  *mask = referenced(found->second.mask);
  return true;
}

void GRVForgetDecodedPixmaps() {
  // This gives up the map's own references; a surface lives on while an image or pattern still
  // holds one.
  for (auto& [path, picture] : decodedPictures()) {
    cairo_surface_destroy(picture.pixels);
    if (picture.mask) cairo_surface_destroy(picture.mask);
  }
  decodedPictures().clear();
}

void GRVImage::Init(void* /*bits*/, int16_t /*depth*/, int16_t width, int16_t height) {
  // The order is top, left, bottom, right: width 71 and height 96 give {0, 0, 96, 71}.
  bounds = GRVRect{0, 0, height, width};
}

// The bounds must be set beforehand, for instance by Init. Empty bounds end in the same error as a
// failed allocation.
void GRVImage::AllocateBits() {
  DisposeBits();
  cairo_surface_t* surface = nullptr;
  if (bounds.Width() > 0 && bounds.Height() > 0) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, bounds.Width(), bounds.Height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      surface = nullptr;
    }
  }
  if (!surface) {
    VDebugStr("Couldn't allocate bits");
    SetErrorCode(kGRVOutOfMemory);
    return;
  }
  pixmap = surface;
  gc = std::make_shared<GRVGraphicsContext>();
  ownsBits = 1;
}

void GRVImage::DisposeBits() {
  // Pixels the image does not own are left alone, pointers included. Resetting gc drops just this
  // image's share; a view holding it keeps the state alive.
  if (ownsBits) {
    gc.reset();
    if (pixmap) cairo_surface_destroy(pixmap);
    if (mask) cairo_surface_destroy(mask);
    pixmap = nullptr;
    mask = nullptr;
  }
  ownsBits = 0;
}

// Unlike AllocateBits, loading makes no drawing state. On failure the loader has already set
// pixmap and mask to null, and ownsBits stays 0.
void GRVImage::LoadFromFile(const char* path) {
  DisposeBits();
  if (!GRVLoadPictureFile(path, &pixmap, &mask)) {
    VDebugStr("error loading image %s", path ? path : "");
    bounds = GRVRect{};
    return;
  }
  bounds = GRVRect{0, 0, static_cast<int16_t>(cairo_image_surface_get_height(pixmap)),
                   static_cast<int16_t>(cairo_image_surface_get_width(pixmap))};
  ownsBits = 1;
}

void GRVImage::Load(int16_t /*kind*/, int16_t id) {
  DisposeBits();
  if (!GRVLoadPixmap(id, &pixmap, &mask)) {
    VDebugStr("error loading image %s", GRVPixmapPath(id).c_str());
    bounds = GRVRect{};
    return;
  }
  bounds = GRVRect{0, 0, static_cast<int16_t>(cairo_image_surface_get_height(pixmap)),
                   static_cast<int16_t>(cairo_image_surface_get_width(pixmap))};
  // Owning here means holding one reference to the shared surfaces, so DisposeBits does not take
  // them from other users.
  ownsBits = 1;
}

void GRVPicture::Load(int16_t id) {
  GRVImage::Load(0, id);
  frame = bounds;
}

void GRVPicture::LoadFromFile(const char* path) {
  GRVImage::LoadFromFile(path);
  frame = bounds;
}

void GRVPattern::SetBlack() {
  Reset();
  // Components run to 65535, so 255 is about 0.004 of full intensity, which is nearly black.
  color = GRVColor{255, 255, 255};
}

void GRVPattern::Load(int16_t id) {
  Reset();
  cairo_surface_t* transparency = nullptr;
  if (GRVLoadPixmap(id, &pixmap, &transparency)) {
    // A pattern has no place for a mask, so the reference that came with the pixels is dropped at
    // once.
    if (transparency) cairo_surface_destroy(transparency);
    isPixmap = true;
  } else {
    isPixmap = false;
    VDebugStr("Pattern pixmap image %s could not be allocated.", GRVPixmapPath(id).c_str());
  }
}

void GRVPattern::Reset() {
  // isPixmap decides which half is cleared; dropping a pixmap leaves the colour as it was.
  if (isPixmap) {
    if (pixmap) cairo_surface_destroy(pixmap);
    pixmap = nullptr;
    isPixmap = false;
  } else {
    color = GRVColor{};
  }
}

GdkPixbuf* LoadPixmap(GtkWidget* /*widget*/, int id) {
  std::string path = GRVPixmapPath(static_cast<int16_t>(id));
  if (path.empty()) return nullptr;
  return gdk_pixbuf_new_from_file(path.c_str(), nullptr);
}

GtkWidget* CreatePixmapWidget(int id) {
  GdkPixbuf* picture = LoadPixmap(nullptr, id);
  if (!picture) {
    g_warning("Couldn't create pixmap");
    return nullptr;
  }
  GtkWidget* image = gtk_image_new_from_pixbuf(picture);
  // The image widget holds its own reference, so the local one is released.
  g_object_unref(picture);
  return image;
}

// Mind the argument order: y comes before x for both the source and the destination.
void StretchBlit(cairo_surface_t* dest, const GRVGraphicsContext* gc, cairo_surface_t* src, int sy, int sx, int sw,
                 int sh, int dy, int dx, int dw, int dh) {
  if (!dest || !src || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_RGB24, dw, dh);
  if (cairo_surface_status(scaled) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(scaled);
    return;
  }
  // Pending drawing must reach the source's memory before its pixels are read directly.
  cairo_surface_flush(src);
  const unsigned char* in = cairo_image_surface_get_data(src);
  const int inStride = cairo_image_surface_get_stride(src);
  const int inWidth = cairo_image_surface_get_width(src);
  const int inHeight = cairo_image_surface_get_height(src);
  unsigned char* out = cairo_image_surface_get_data(scaled);
  const int outStride = cairo_image_surface_get_stride(scaled);

  // The source column of each destination column, worked out once.
  std::vector<int> columns(static_cast<size_t>(dw));
  int sourceColumn = sx;
  // The term starts at sw - dw, and each column adds sw and takes off dw per source step. Widening
  // 3 to 5 picks columns 0, 0, 1, 1, 2; narrowing 5 to 3 picks 0, 1, 3.
  int columnTerm = sw - dw;
  for (int column = 0; column < dw; ++column) {
    columns[static_cast<size_t>(column)] = sourceColumn;
    while (columnTerm >= 0) {
      ++sourceColumn;
      columnTerm -= dw;
    }
    columnTerm += sw;
  }
  int sourceRow = sy;
  int rowTerm = sh - dh;
  for (int row = 0; row < dh; ++row) {
    // A source rectangle reaching past the image leaves those pixels black.
    if (sourceRow >= 0 && sourceRow < inHeight) {
      const auto* from = reinterpret_cast<const uint32_t*>(in + static_cast<size_t>(sourceRow) * inStride);
      auto* to = reinterpret_cast<uint32_t*>(out + static_cast<size_t>(row) * outStride);
      for (int column = 0; column < dw; ++column) {
        const int x = columns[static_cast<size_t>(column)];
        if (x >= 0 && x < inWidth) to[column] = from[x];
      }
    }
    // Stepping stays outside the range test, so rows above the image still advance the source.
    while (rowTerm >= 0) {
      ++sourceRow;
      rowTerm -= dh;
    }
    rowTerm += sh;
  }
  cairo_surface_mark_dirty(scaled);
  GRVCopyPixels(dest, gc, scaled, 0, 0, dw, dh, dx, dy);
  cairo_surface_destroy(scaled);
}
