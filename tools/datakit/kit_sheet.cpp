// The kit's contact sheet for review: every picture of the bitmap archive
// and every frame of every sprite of the sprite archive, read back from the
// written archives and set out in rows under each entry's name, one PNG
// page after another per archive; and pages of the text tables' lines.
#include "tools/datakit/kit_sheet.h"

#include "game/resources/def_entry.h"
#include "game/resources/lod_file.h"
#include "game/resources/palette.h"
#include "game/resources/picture_entry.h"
#include "game/resources/sprite_frame.h"
#include "tools/datakit/canvas.h"
#include "zanthe/byte_io.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace datakit {
namespace {

constexpr int kPageWidth = 2400;
constexpr int kMaxPageHeight = 16000;
constexpr int kLabelHeight = 14;
constexpr int kGap = 4;

// Holds the only reference to its cairo surface until writePages has painted it and destroys it.
struct Thumb {
  std::string label;  // the entry's name over its first frame, else empty
  cairo_surface_t* image;
  int width;
  int height;
};

// Copies row by row because cairo's stride may be wider than the pixels, and marks the surface
// dirty since its memory was written directly. The caller owns the result.
cairo_surface_t* rgbaSurface(int width, int height, const std::vector<uint32_t>& argb) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    std::copy_n(argb.begin() + static_cast<long>(y) * width, width,
                reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Cairo expects colours already multiplied by alpha; at full alpha the two forms are the same, so
// the bytes go in unchanged.
uint32_t opaque(const uint8_t* rgb) { return 0xFF000000u | rgb[0] << 16 | rgb[1] << 8 | rgb[2]; }

// An empty result stands for an entry that could not be selected or read, as well as for one of
// size 0; WriteKitSheet skips both.
std::vector<uint8_t> entryBytes(lodFile& archive, const LodEntry& entry) {
  std::vector<uint8_t> bytes(entry.size);
  if (!archive.LodSelectEntry(entry.name) || archive.LodRead(bytes.data(), bytes.size()) != 0) bytes.clear();
  return bytes;
}

// A picture entry, 8- or 24-bit (the sizes tell which).
bool pictureThumb(const std::string& name, const std::vector<uint8_t>& bytes, std::vector<Thumb>& thumbs) {
  // Tries one byte a pixel, then three, and takes the depth whose pixel count matches the stored
  // size: a 100 x 50 picture has 5000 bytes at depth 1 and 15000 at depth 3. Each try needs a new
  // reader, as a failed one has already moved on.
  for (int depth : {1, 3}) {
    ByteReader in(bytes);
    PictureEntry picture;
    if (!picture.read(in, depth)) continue;
    if (static_cast<size_t>(picture.width) * picture.height * depth != picture.dataSize) continue;
    std::vector<uint32_t> argb(static_cast<size_t>(picture.width) * picture.height);
    for (size_t i = 0; i < argb.size(); ++i) {
      if (depth == 1) {
        const uint8_t index = picture.pixels[i];
        // Index 0 is left clear, so the cell's grey shows through it on the sheet.
        argb[i] = index == 0 ? 0 : opaque(&picture.palette[index * 3u]);
      } else {
        // The 24-bit pixels are stored blue first, while opaque takes red first.
        const uint8_t rgb[3] = {picture.pixels[i * 3 + 2], picture.pixels[i * 3 + 1], picture.pixels[i * 3]};
        argb[i] = opaque(rgb);
      }
    }
    thumbs.push_back({name, rgbaSurface(picture.width, picture.height, argb), picture.width, picture.height});
    return true;
  }
  return false;
}

// Every frame of a DEF, decoded through the game's own frame drawing with
// a palette that keeps each pixel's index.
bool spriteThumbs(const std::string& name, const std::vector<uint8_t>& bytes, std::vector<Thumb>& thumbs) {
  DefEntry def;
  if (!def.read(bytes)) return false;
  // Each palette entry is its own number, so what the drawing writes for a plain pixel is an index
  // that can be looked up in the DEF's own palette afterwards.
  uint16_t indices[256];
  for (int i = 0; i < 256; ++i) indices[i] = static_cast<uint16_t>(i);
  const TPalette16 palette(indices);
  bool first = true;
  for (const DefGroup& group : def.groups) {
    for (const DefFrame& frame : group.frames) {
      CSpriteFrame decoded(frame.name.c_str(), frame.fullWidth, frame.fullHeight, frame.data.data(),
                           static_cast<int>(frame.data.size()), frame.kind, frame.storedWidth, frame.storedHeight,
                           frame.left, frame.top);
      const int w = frame.fullWidth, h = frame.fullHeight;
      // Indices end at 255, so this marker cannot be mistaken for one.
      constexpr uint16_t kUntouched = 0xFFFF;
      std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, kUntouched);
      // The pitch is given in bytes, two for each 16-bit pixel.
      decoded.Draw(0, 0, w, h, pixels.data(), 0, 0, w, h, w * 2, palette, false, true);
      std::vector<uint32_t> argb(pixels.size());
      for (size_t i = 0; i < pixels.size(); ++i) {
        // Marked pixels, and any other value of 256 or more, become clear.
        argb[i] = pixels[i] < 256 ? opaque(&def.palette[pixels[i] * 3u]) : 0;
      }
      // Only the first frame carries the name; the frames that follow it belong to the same sprite
      // until the next label.
      thumbs.push_back({first ? name : std::string(), rgbaSurface(w, h, argb), w, h});
      first = false;
    }
  }
  return true;
}

void label(cairo_t* cr, const std::string& text, double x, double y) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 7");
  pango_layout_set_font_description(layout, font);
  // The layout keeps its own copy of the description, so this one can be freed at once.
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_move_to(cr, x, y);
  cairo_set_source_rgb(cr, 1, 1, 0.7);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// Lays the thumbnails out in rows, each scaled to fit a cell, over as many
// pages as it takes; returns the files written.
std::vector<std::string> writePages(const std::string& prefix, const std::string& title, std::vector<Thumb>& thumbs,
                                    int cell) {
  std::vector<std::string> written;
  size_t next = 0;
  // next runs on across pages and rows, so a page begins where the one before it stopped; an empty
  // list writes no file.
  for (int page = 1; next < thumbs.size(); ++page) {
    // Find how many thumbnails fit the page.
    const int perRow = kPageWidth / (cell + kGap);
    // With cells of 160 a row holds 14 thumbnails and is 178 pixels high, so a full page has 89
    // rows. With cells of 72 it is 31 a row, 90 pixels and 177 rows.
    const int rowHeight = cell + kLabelHeight + kGap;
    // Rounds up so that a part-filled last row still counts: 20 thumbnails at 14 a row need 2
    // rows. The 30 pixels are the title's strip.
    const size_t rows = std::min<size_t>((thumbs.size() - next + perRow - 1) / perRow,
                                         (kMaxPageHeight - 30) / rowHeight);
    const int height = 30 + static_cast<int>(rows) * rowHeight;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageWidth, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_paint(cr);
    label(cr, title + " - page " + std::to_string(page), 8, 6);
    for (size_t row = 0; row < rows && next < thumbs.size(); ++row) {
      for (int column = 0; column < perRow && next < thumbs.size(); ++column, ++next) {
        Thumb& thumb = thumbs[next];
        const double x = column * (cell + kGap) + kGap, y = 30 + row * rowHeight;
        if (!thumb.label.empty()) label(cr, thumb.label, x, y);
        // Scales by the longer side and never enlarges: 320 x 200 in a cell of 160 is halved to
        // 160 x 100, while 32 x 32 stays as it is.
        const double scale = std::min(1.0, static_cast<double>(cell) / std::max(thumb.width, thumb.height));
        // The move and scale below must not reach the next thumbnail or label, so they are undone
        // by the matching restore.
        cairo_save(cr);
        cairo_rectangle(cr, x, y + kLabelHeight, cell, cell);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.34);
        cairo_fill(cr);
        cairo_translate(cr, x, y + kLabelHeight);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, thumb.image, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        // The image is released as soon as it is painted, and the pointer cleared so that the list
        // keeps no dangling one.
        cairo_surface_destroy(thumb.image);
        thumb.image = nullptr;
      }
    }
    cairo_destroy(cr);
    const std::string file = prefix + "-" + title + "-" + std::to_string(page) + ".png";
    cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    written.push_back(file);
  }
  return written;
}

// The text tables of the bitmap archive, for reading through: each
// table's name, then its lines with " | " between cells, in two columns
// a page; latin-1 text is shown as UTF-8.
std::vector<std::string> writeTextPages(const std::string& prefix,
                                        const std::vector<std::pair<std::string, std::vector<uint8_t>>>& tables) {
  constexpr int kLine = 12, kColumns = 2, kTop = 30;
  // Comes to 1198 pixels a column and 1330 lines, so a page holds up to 2660 lines.
  constexpr int kColumnWidth = (kPageWidth - kGap) / kColumns;
  constexpr int kLinesPerColumn = (kMaxPageHeight - kTop) / kLine;
  std::vector<std::pair<std::string, bool>> lines;  // text, heading
  for (const auto& [name, bytes] : tables) {
    lines.emplace_back(name, true);
    std::string line;
    for (uint8_t byte : bytes) {
      // Carriage returns are dropped, so lines ending in CR LF and in LF alone come out the same.
      if (byte == '\r') continue;
      if (byte == '\n') {
        lines.emplace_back(line, false);
        line.clear();
      } else if (byte == '\t') {
        line += " | ";
      } else if (byte < 0x80) {
        line += static_cast<char>(byte);
      } else {
        // The top two bits go into the lead byte and the lower six into the next: 0xE9 becomes
        // 0xC3 0xA9.
        line += static_cast<char>(0xC0 | byte >> 6);
        line += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    // Catches a last line without a line feed; the blank line after it parts this table from the
    // next.
    if (!line.empty()) lines.emplace_back(line, false);
    lines.emplace_back("", false);
  }
  std::vector<std::string> written;
  for (size_t next = 0, page = 1; next < lines.size(); ++page) {
    const size_t onPage = std::min<size_t>(lines.size() - next, static_cast<size_t>(kLinesPerColumn) * kColumns);
    // The first column is filled before the second, so its length alone sets the page's height.
    const int rows = static_cast<int>(std::min<size_t>(onPage, kLinesPerColumn));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageWidth, kTop + rows * kLine + kGap);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
    cairo_paint(cr);
    label(cr, "text tables - page " + std::to_string(page), 8, 6);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Mono 7");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // Ellipsizing needs a width, given in Pango units; longer lines are cut with dots instead of
    // running into the next column.
    pango_layout_set_width(layout, (kColumnWidth - 2 * kGap) * PANGO_SCALE);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    for (size_t i = 0; i < onPage; ++i, ++next) {
      const auto& [text, heading] = lines[next];
      const int column = static_cast<int>(i) / kLinesPerColumn, row = static_cast<int>(i) % kLinesPerColumn;
      pango_layout_set_text(layout, text.c_str(), -1);
      cairo_move_to(cr, kGap + column * kColumnWidth, kTop + row * kLine);
      if (heading) {
        cairo_set_source_rgb(cr, 1, 0.8, 0.4);
      } else {
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
      }
      pango_cairo_show_layout(cr, layout);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    const std::string file = prefix + "-texts-" + std::to_string(page) + ".png";
    cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    written.push_back(file);
  }
  return written;
}

}  // namespace

namespace {
// True when the name begins with one of the listed parts, matching case. Empty parts are passed
// over, since an empty prefix would fit each name: "ab,,cd" tests just "ab" and "cd".
bool wanted(const std::string& name, const std::string& only) {
  if (only.empty()) return true;
  size_t start = 0;
  while (start <= only.size()) {
    // Without a further comma find gives npos, which min turns into the end of the string; start
    // then passes the end and the loop stops.
    const size_t end = std::min(only.find(',', start), only.size());
    const std::string part = only.substr(start, end - start);
    if (!part.empty() && name.compare(0, part.size(), part) == 0) return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

int WriteKitSheet(const std::filesystem::path& kitRoot, const std::string& prefix, const std::string& only) {
  // Set before any frame is drawn, as the sprite code is used here without the game's own
  // start-up.
  CSpriteFrame::SetPixelFormat(0xF800, 0x07E0, 0x001F);
  struct Archive {
    const char* file;
    const char* title;
    bool sprites;
    int cell;
  };
  for (const Archive& spec : {Archive{"qzbitmap.lod", "bitmaps", false, 160}, Archive{"qzsprite.lod", "sprites", true, 72}}) {
    lodFile archive;
    const std::filesystem::path path = kitRoot / "valdremoor" / "data" / spec.file;
    // Opens and finishes one archive before the next, so when the second cannot be opened the
    // first one's pages are already written.
    if (archive.LodOpen(path.string().c_str()) != 0) {
      std::fprintf(stderr, "kit sheet: cannot open %s\n", path.string().c_str());
      return 1;
    }
    std::vector<Thumb> thumbs;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> texts;
    for (size_t i = 0; i < archive.GetEntryCount(); ++i) {
      const LodEntry entry = archive.GetEntryAt(i);
      const std::string name = entry.name;
      if (!wanted(name, only)) continue;
      const std::vector<uint8_t> bytes = entryBytes(archive, entry);
      if (bytes.empty()) continue;
      // Text is picked out by type first, so that it is not tried as a picture or sprite. An entry
      // the decoders refuse adds no thumbnail and does not stop the run.
      if (entry.type == LodEntry::kTypeText) {
        texts.emplace_back(name, bytes);
      } else if (spec.sprites) {
        spriteThumbs(name, bytes, thumbs);
      } else {
        pictureThumb(name, bytes, thumbs);
      }
    }
    for (const std::string& file : writeTextPages(prefix, texts)) std::printf("%s\n", file.c_str());
    // An archive with nothing to show after filtering is not an error.
    if (thumbs.empty()) continue;
    for (const std::string& file : writePages(prefix, spec.title, thumbs, spec.cell)) {
      std::printf("%s\n", file.c_str());
    }
  }
  return 0;
}

}  // namespace datakit
