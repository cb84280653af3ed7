// Glyphs rasterised with FreeType from a Debian font, for legible
// placeholder pictures and for the game's bitmap fonts.
#include "tools/datakit/datakit.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace datakit {

// One path serves both the opening call and the error text, so a failure names the file that was
// tried.
std::string fontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

struct TextRasteriser::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// A zero pixel width lets FreeType take the width from the height. Both metric getters read the
// size that is set here.
TextRasteriser::TextRasteriser(int pixelHeight) : face_(new Face) {
  if (FT_Init_FreeType(&face_->library) != 0) throw std::runtime_error("FreeType would not start");
  if (FT_New_Face(face_->library, fontPath().c_str(), 0, &face_->face) != 0) {
    throw std::runtime_error("cannot open font " + fontPath());
  }
  FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelHeight));
}

TextRasteriser::~TextRasteriser() {
  // The face belongs to the library, so it goes first; the null tests allow for handles that were
  // not filled.
  if (face_->face) FT_Done_Face(face_->face);
  if (face_->library) FT_Done_FreeType(face_->library);
  delete face_;
}

// FreeType gives these metrics in 64ths of a pixel: 1216 >> 6 is 19.
int TextRasteriser::lineHeight() const { return static_cast<int>(face_->face->size->metrics.height >> 6); }

int TextRasteriser::ascent() const { return static_cast<int>(face_->face->size->metrics.ascender >> 6); }

int TextRasteriser::measure(const std::string& text) const {
  int width = 0;
  // Each byte counts as one character code. A glyph that fails to load adds no width, and draw()
  // skips it too, so the two agree.
  for (unsigned char c : text) {
    if (FT_Load_Char(face_->face, c, FT_LOAD_DEFAULT) != 0) continue;
    width += static_cast<int>(face_->face->glyph->advance.x >> 6);
  }
  return width;
}

// The caller gives the top of the line; the baseline lies ascent() below it, and bitmap_top counts
// upwards from there.
void TextRasteriser::draw(GreyImage& image, int x, int y, const std::string& text) const {
  int penX = x;
  int baseline = y + ascent();
  for (unsigned char c : text) {
    if (FT_Load_Char(face_->face, c, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot glyph = face_->face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned col = 0; col < bitmap.width; ++col) {
        int px = penX + glyph->bitmap_left + static_cast<int>(col);
        int py = baseline - glyph->bitmap_top + static_cast<int>(row);
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
        uint8_t value = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
        // The brighter value wins, so the dark edge of one glyph does not wipe out its neighbour.
        if (value > image.at(px, py)) image.at(px, py) = value;
      }
    }
    penX += static_cast<int>(glyph->advance.x >> 6);
  }
}

}  // namespace datakit
