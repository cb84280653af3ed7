// Images, pictures and fill patterns of the card program: pixel surfaces
// (cairo RGB24) with an optional transparency mask (A8), loaded from the
// XPM files of the data folder's "pixmaps/" by pixmap id. Also the
// nearest-neighbour scaler StretchBlit and LoadPixmap for dialogs.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/framework/grv_graphics.h"

#include <cairo.h>

#include <string>

typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _GtkWidget GtkWidget;

class GRVImage {
 public:
  GRVImage() = default;
  virtual ~GRVImage() { DisposeBits(); }
  GRVImage(const GRVImage&) = delete;
  GRVImage& operator=(const GRVImage&) = delete;

  // Only sets the bounds to (0, 0, height, width).
  void Init(void* bits, int16_t depth, int16_t width, int16_t height);
  // Releases owned pixels and makes a new surface of the bounds' size with
  // its drawing state. A failure is traced and recorded as -108.
  void AllocateBits();
  // Releases surface, state and mask when the image owns them.
  void DisposeBits();
  // Loads an XPM file with its transparency mask; the bounds become its
  // size, or all zero on failure (traced).
  void LoadFromFile(const char* path);
  // The picture of pixmap id, shared with every other load of it (see
  // GRVLoadPixmap); kind is not used.
  void Load(int16_t kind, int16_t id);

  cairo_surface_t* pixmap = nullptr;  // RGB24
  GRVGC gc;                           // drawing state, shared with views drawing into it
  cairo_surface_t* mask = nullptr;    // A8, 255 where opaque; may be null
  GRVRect bounds;                     // top-left always (0, 0)
  int16_t ownsBits = 0;
};

class GRVPicture : public GRVImage {
 public:
  ~GRVPicture() override { Reset(); }
  using GRVImage::Load;
  // Loads pixmap id; the frame becomes the image's bounds.
  void Load(int16_t id);
  void LoadFromFile(const char* path);
  void Reset() { DisposeBits(); }

  GRVRect frame{0, 0, 1, 1};
};

class GRVPattern {
 public:
  GRVPattern() = default;
  ~GRVPattern() { Reset(); }
  GRVPattern(const GRVPattern&) = delete;
  GRVPattern& operator=(const GRVPattern&) = delete;

  // Releases any pixmap; the colour components become 255.
  void SetBlack();
  // Loads pixmap id as a tile; on failure the pattern stays a colour one.
  void Load(int16_t id);
  // A pixmap pattern drops its pixmap; a colour pattern becomes 0, 0, 0.
  void Reset();

  bool isPixmap = false;
  GRVColor color;
  cairo_surface_t* pixmap = nullptr;
};

// folder + "/pixmaps/" + the pixmap's file name, the folder being the CD
// path when one is set, else the data folder; empty when the text
// resource file names no file for id.
std::string GRVPixmapPath(int16_t id);

// Pixmap id for a dialog picture, with its transparency as alpha; null
// when it cannot be loaded. The caller releases it (g_object_unref). The
// widget is not used.
GdkPixbuf* LoadPixmap(GtkWidget* widget, int id);
// A picture widget showing pixmap id (its transparency kept); null, with
// "Couldn't create pixmap" in the log, when it cannot be loaded.
GtkWidget* CreatePixmapWidget(int id);

// Scales the source rectangle (sx, sy, sw x sh) onto the destination
// rectangle (dx, dy, dw x dh), nearest neighbour, stepping through the
// source with an integer error term so that every size of the card
// pictures drops and doubles the same rows and columns on every machine;
// through the context's clip when given.
void StretchBlit(cairo_surface_t* dest, const GRVGraphicsContext* gc, cairo_surface_t* src, int sy, int sx, int sw,
                 int sh, int dy, int dx, int dw, int dh);

// Reads an XPM (or any picture gdk-pixbuf knows) into an RGB24 surface
// and, when it has transparent pixels, an A8 mask. False on failure, with
// the reason in error when one is given.
bool GRVLoadPictureFile(const char* path, cairo_surface_t** pixels, cairo_surface_t** mask,
                        std::string* error = nullptr);
// The picture of pixmap id (and its mask, or null), each referenced for the
// caller. Each file is decoded once in a run and kept; its pixels are
// shared, so they are never drawn into. False, with the reason in error
// when one is given, when it cannot be read.
bool GRVLoadPixmap(int16_t id, cairo_surface_t** pixels, cairo_surface_t** mask, std::string* error = nullptr);
// Drops the kept pictures (pictures in use keep their own reference).
void GRVForgetDecodedPixmaps();
