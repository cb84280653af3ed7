// The card program's mouse pointers: twenty 32 x 32 two-colour pictures
// made from drawings compiled in as XPM text (grv_cursor_images.cpp),
// turned into cursors once the main window exists, and the calls that
// switch the main window's pointer. Which pointer shows when is the table
// code's choice.
#pragma once

#include "cards/framework/grv_linked_list.h"

#include <cairo.h>

#include <array>
#include <cstdint>
#include <span>

typedef struct _GdkCursor GdkCursor;

constexpr int kGRVCursorCount = 20;
constexpr int kGRVCursorSize = 32;

// One loaded pointer. All loaded pointers form one list, newest first.
class GRVCursor : public GRVLinkedList {
 public:
  GRVCursor() = default;
  // Shows the arrow first when this is the pointer on the screen.
  ~GRVCursor() override;

  int16_t id = -1;  // -1 until loaded
  GdkCursor* cursor = nullptr;
};

// One drawing laid into a pointer's picture: mirrored left to right or
// not, then moved by (dx, dy) pixels. The mirrored and highlighted forms of
// a pointer are its plain drawing laid another way, so they are made when
// the pointers load instead of being drawn again.
struct GRVCursorLayer {
  std::span<const char* const> xpm;  // empty: no layer
  bool mirrored = false;
  int8_t dx = 0;
  int8_t dy = 0;
};

// A pointer: its drawings, laid in order, and where its hot spot lies.
struct GRVCursorImage {
  std::array<GRVCursorLayer, 2> layers;
  int16_t hotX;
  int16_t hotY;
  bool red;  // foreground full red instead of white
};
// Ids 0 to 19.
const GRVCursorImage& GRVCursorImageOf(int id);

// A 32 x 32 picture at one bit a pixel, rows top to bottom, the least
// significant bit first within each byte.
using GRVCursorBitmap = std::array<uint8_t, kGRVCursorSize * kGRVCursorSize / 8>;

// The picture of a pointer: each layer's drawing packed, mirrored and
// moved, over the layers before it (its transparent pixels leave them);
// what is moved past an edge is cut off. False when a layer has no rows.
bool GRVCursorBitmaps(const GRVCursorImage& image, GRVCursorBitmap* source, GRVCursorBitmap* mask);

// Packs the rows of an XPM text (a header line, three colour lines, then
// up to 32 rows) into the source (foreground pixels) and the mask (every
// pixel that is not '>'). Missing rows and characters count as
// transparent; false when the text has no rows at all.
bool create_bitmap_and_mask_from_xpm(GRVCursorBitmap* source, GRVCursorBitmap* mask,
                                     std::span<const char* const> xpm);

// The picture of a two-colour pointer (ARGB): transparent where the mask
// is clear, else the foreground where the source is set and black
// elsewhere. The caller destroys it.
constexpr uint32_t kGRVCursorWhite = 0xFFFFFF;
constexpr uint32_t kGRVCursorRed = 0xFF0000;
cairo_surface_t* GRVCursorPicture(const GRVCursorBitmap& source, const GRVCursorBitmap& mask, uint32_t foreground);

// Builds the twenty pointers; one that cannot be built is logged and left out.
void LoadAllCursors();
// Releases every loaded pointer (at exit).
void DisposeAllCursors();

// Shows pointer id on the main window unless it already shows; an id that
// was not loaded changes nothing.
void GRVShowCursor(int16_t id);
// The standard arrow, set once until another pointer is shown.
void GRVShowArrowCursor();
// The standard busy watch.
void GRVShowWatchCursor();
// The id of the pointer GRVShowCursor made current, or -1.
int16_t GRVCurrentCursorId();
