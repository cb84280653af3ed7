// Building the pointers from their pictures and switching them.
#include "cards/framework/grv_cursor.h"

#include "cards/framework/grv_services.h"
#include "cards/framework/grv_window.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

namespace {

// Keeps the loaded pointers in a linked list and switches the main window between them, the
// standard arrow and the standard watch. LoadAllCursors lays each pointer's drawings into a source
// and a mask bitmap, turns these into an ARGB surface and makes a GdkCursor from it; only complete
// entries join the list that GRVShowCursor searches. gCurrentCursor and gArrowShowing remember
// what was set last, so that repeated requests do not set it again. gCurrentCursor is null while
// the arrow or the watch is current.
GRVLinkedList* gCursorList = nullptr;
GRVCursor* gCurrentCursor = nullptr;
bool gArrowShowing = false;

constexpr int kHeaderLines = 4;  // the size line and three colour lines

void setBit(GRVCursorBitmap& bitmap, int x, int y) {
  // Pixel (10, 1) is bit 42, which lies in byte 5 under the mask 1 << 2. x and y must be 0 to 31,
  // as there is no check here.
  const int bit = y * kGRVCursorSize + x;
  bitmap[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
}

void clearBit(GRVCursorBitmap& bitmap, int x, int y) {
  const int bit = y * kGRVCursorSize + x;
  bitmap[static_cast<size_t>(bit / 8)] &= static_cast<uint8_t>(~(1u << (bit % 8)));
}

bool bitAt(const GRVCursorBitmap& bitmap, int x, int y) {
  const int bit = y * kGRVCursorSize + x;
  return (bitmap[static_cast<size_t>(bit / 8)] >> (bit % 8)) & 1u;
}

GdkWindow* mainGdkWindow() {
  if (!gGRVWindow || !gGRVWindow->window) return nullptr;
  // Null until the widget is realized; the callers then leave the pointer alone.
  return gtk_widget_get_window(gGRVWindow->window);
}

void setMainCursor(GdkCursor* cursor) {
  if (GdkWindow* window = mainGdkWindow()) gdk_window_set_cursor(window, cursor);
}

void setStandardCursor(GdkCursorType type) {
  GdkWindow* window = mainGdkWindow();
  if (!window) return;
  GdkCursor* cursor = gdk_cursor_new_for_display(gdk_window_get_display(window), type);
  gdk_window_set_cursor(window, cursor);
  // The window keeps its own reference to the cursor, so the one made here is given back.
  if (cursor) g_object_unref(cursor);
}

}  // namespace

GRVCursor::~GRVCursor() {
  // Must come before the release below: it takes this pointer off the window and clears
  // gCurrentCursor, which would otherwise point at a deleted object.
  if (gCurrentCursor == this) GRVShowArrowCursor();
  if (cursor) g_object_unref(cursor);
}

cairo_surface_t* GRVCursorPicture(const GRVCursorBitmap& source, const GRVCursorBitmap& mask, uint32_t foreground) {
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kGRVCursorSize, kGRVCursorSize);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  // Cairo requires a flush before its pixels are written directly, and the mark_dirty call after
  // it.
  cairo_surface_flush(picture);
  unsigned char* data = cairo_image_surface_get_data(picture);
  const int stride = cairo_image_surface_get_stride(picture);
  for (int y = 0; y < kGRVCursorSize; ++y) {
    // Rows are found through the stride, which cairo chooses, and not through the width.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < kGRVCursorSize; ++x) {
      if (!bitAt(mask, x, y)) {
        row[x] = 0;
      } else {
        // Full alpha, so the premultiplied format needs no scaling: red becomes 0xFFFF0000 and a
        // clear source bit 0xFF000000, black.
        row[x] = 0xFF000000u | (bitAt(source, x, y) ? foreground : 0x000000u);
      }
    }
  }
  cairo_surface_mark_dirty(picture);
  return picture;
}

bool create_bitmap_and_mask_from_xpm(GRVCursorBitmap* source, GRVCursorBitmap* mask,
                                     std::span<const char* const> xpm) {
  source->fill(0);
  mask->fill(0);
  if (xpm.size() <= static_cast<size_t>(kHeaderLines)) return false;
  // The header names the size, colours and characters a pixel; pointers
  // are always 32 x 32 with one character a pixel, so it is only read.
  int width = 0, height = 0, colours = 0, perPixel = 0;
  if (xpm[0]) std::sscanf(xpm[0], "%d %d %d %d", &width, &height, &colours, &perPixel);
  for (int y = 0; y < kGRVCursorSize && static_cast<size_t>(kHeaderLines + y) < xpm.size(); ++y) {
    const char* row = xpm[static_cast<size_t>(kHeaderLines + y)];
    if (!row) break;
    const size_t length = std::strlen(row);
    for (int x = 0; x < kGRVCursorSize && static_cast<size_t>(x) < length; ++x) {
      const char c = row[x];
      // The characters decide alone; the colour lines are not consulted. '>' is transparent, a
      // space is black and anything else is foreground, so ">> X" gives two transparent pixels, a
      // black one and a foreground one.
      if (c == '>') continue;
      setBit(*mask, x, y);
      if (c != ' ') setBit(*source, x, y);
    }
  }
  return true;
}

bool GRVCursorBitmaps(const GRVCursorImage& image, GRVCursorBitmap* source, GRVCursorBitmap* mask) {
  source->fill(0);
  mask->fill(0);
  for (const GRVCursorLayer& layer : image.layers) {
    // An unused layer has to be skipped here, because the packing below reports an empty text as a
    // failure.
    if (layer.xpm.empty()) continue;
    GRVCursorBitmap drawnSource;
    GRVCursorBitmap drawnMask;
    if (!create_bitmap_and_mask_from_xpm(&drawnSource, &drawnMask, layer.xpm)) return false;
    for (int y = 0; y < kGRVCursorSize; ++y) {
      for (int x = 0; x < kGRVCursorSize; ++x) {
        if (!bitAt(drawnMask, x, y)) continue;
        // Mirrored first, then moved: with dx 2, column 5 goes to 26 and then to 28, while column
        // 0 goes to 33 and is cut off.
        const int toX = (layer.mirrored ? kGRVCursorSize - 1 - x : x) + layer.dx;
        const int toY = y + layer.dy;
        if (toX < 0 || toX >= kGRVCursorSize || toY < 0 || toY >= kGRVCursorSize) continue;
        setBit(*mask, toX, toY);
        if (bitAt(drawnSource, x, y)) {
          setBit(*source, toX, toY);
        } else {
          // A black pixel must wipe a foreground bit left there by the layer below, or the lower
          // drawing would show through.
          clearBit(*source, toX, toY);
        }
      }
    }
  }
  return true;
}

void LoadAllCursors() {
  GdkDisplay* display = gdk_display_get_default();
  for (int id = 0; id < kGRVCursorCount; ++id) {
    auto* entry = new (std::nothrow) GRVCursor;
    if (!entry) {
      g_warning("Failed to allocate cursor structure.\n");
      continue;
    }
    const GRVCursorImage& image = GRVCursorImageOf(id);
    GRVCursorBitmap source;
    GRVCursorBitmap mask;
    if (display && GRVCursorBitmaps(image, &source, &mask)) {
      if (cairo_surface_t* picture = GRVCursorPicture(source, mask, image.red ? kGRVCursorRed : kGRVCursorWhite)) {
        entry->cursor = gdk_cursor_new_from_surface(display, picture, image.hotX, image.hotY);
        cairo_surface_destroy(picture);
      }
    }
    // Catches every failure above in one place: no display, a bad layer, no surface or no cursor.
    if (!entry->cursor) {
      g_warning("Failed to create cursor from image.");
      delete entry;
      continue;
    }
    entry->id = static_cast<int16_t>(id);
    // Done last, so every listed entry has both its id and its cursor.
    entry->Prepend(&gCursorList);
  }
}

void DisposeAllCursors() {
  while (gCursorList) {
    GRVLinkedList* entry = gCursorList;
    entry->Remove(&gCursorList);
    // The destructor is virtual, so deleting through the base type still releases the GdkCursor.
    delete entry;
  }
  gCurrentCursor = nullptr;
}

void GRVShowCursor(int16_t id) {
  for (GRVLinkedList* entry = gCursorList; entry; entry = entry->next) {
    auto* cursor = static_cast<GRVCursor*>(entry);
    if (cursor->id != id) continue;
    if (cursor != gCurrentCursor) {
      gCurrentCursor = cursor;
      setMainCursor(cursor->cursor);
    }
    break;
  }
  // Also cleared when no entry matched; the next arrow request then simply sets the arrow again.
  gArrowShowing = false;
}

void GRVShowArrowCursor() {
  if (!gArrowShowing) {
    setStandardCursor(GDK_LEFT_PTR);
    gArrowShowing = true;
  }
  gCurrentCursor = nullptr;
}

void GRVShowWatchCursor() {
  setStandardCursor(GDK_WATCH);
  gCurrentCursor = nullptr;
  // The arrow is no longer on the screen: the next request for it must
  // really set it, or the watch would stay.
  gArrowShowing = false;
}

// The arrow and the watch have no id, so -1 stands for them as well.
int16_t GRVCurrentCursorId() { return gCurrentCursor ? gCurrentCursor->id : -1; }
