// Drawing the pictures that are panels.
#include "tools/datakit/placeholder_art.h"

#include "game/resources/hsv.h"
#include "game/resources/picture_entry.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/lod_archives.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <map>

namespace datakit {
namespace {

// Captions of the pictures that say something (names compared as written).
const std::map<std::string, std::string>& pictureCaptions() {
  static const std::map<std::string, std::string> captions = {
      {"newgame.pcx", "New Game"},
      {"loadgame.pcx", "Load Game"},
  };
  return captions;
}

// The 32-bit FNV-1a hash of the name. It settles a panel's material and drawing seed, so renaming
// a picture changes its look. The cast to uint8_t gives the same hash whether char is signed or
// not.
uint32_t seedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

}  // namespace

GreyImage nameCoverage(const std::string& name, int width, int height) {
  GreyImage coverage(width, height);
  // Starts at a third of the height, held between 8 and 48: a height of 90 starts at 30.
  int size = std::max(8, std::min(height / 3, 48));
  while (size > 8) {
    TextRasteriser probe(size);
    // Fitting means at least 4 pixels free on the left and right and 2 above and below. Size 8 is
    // never tested, so it is the last resort even for a text that is too wide.
    if (probe.measure(name) <= width - 8 && probe.lineHeight() <= height - 4) break;
    --size;
  }
  TextRasteriser text(size);
  text.draw(coverage, (width - text.measure(name)) / 2, (height - text.lineHeight()) / 2, name);
  return coverage;
}

std::string VideoTitle(const std::string& videoName) {
  static const std::map<std::string, std::string> titles = {
      {"orvixlogo", "Valdremoor"}, {"dunmarlogo", "Valdremoor"}, {"qzintro", "Valdremoor"},
      {"credits", "Valdremoor"},   {"progressbar", "Loading"},   {"hsanim", "High Scores"},
      {"hsloop", "High Scores"},   {"win3", "Victory!"},         {"losecstl", "Defeat"},
      {"losecslp", "Defeat"},      {"rtstart", "Retreat"},       {"rtloop", "Retreat"},
      {"surrender", "Surrender"},  {"defendall", "Defend"},      {"defendloop", "Defend"},
      {"lbstart", "Battle"},       {"lbloop", "Battle"},         {"losegame", "Defeat"},
      {"tavern", "Tavern"},
  };
  // The name must match a key exactly, in lower case and without an extension; any other gets the
  // default title.
  const auto found = titles.find(videoName);
  return found != titles.end() ? found->second : "Valdremoor";
}

std::array<uint8_t, 3> colourOfHsv(float hue, float saturation, float value) {
  std::array<uint8_t, 3> c{};
  HsvToBytes(hue, saturation, value, c[0], c[1], c[2]);
  return c;
}

// Draws the same panel for the same arguments, since everything that varies comes from the name's
// hash. A caller that mirrors the panel into a tile turns the rim off, as it would show as lines
// inside the tile.
Canvas panelCanvas(const std::string& name, int width, int height, float hue, bool rim) {
  Canvas canvas(width, height);
  DrawnEntry entry("qzbitmap.lod", name);
  static constexpr Material kMaterials[] = {Material::Parchment, Material::Stone, Material::Wood, Material::Leather};
  const uint32_t seed = seedOf(name);
  const auto tint = colourOfHsv(hue, 0.5f, 0.7f);
  // The rim is a twelfth of the shorter side, held between 1 and 4 pixels: a strip 18 high gets
  // 1.5, a full 800 x 600 screen gets 4. The tint's bytes are scaled to fractions of one.
  drawPanel(canvas, kMaterials[seed % 4], {tint[0] / 255.0, tint[1] / 255.0, tint[2] / 255.0}, seed,
            rim ? std::clamp(std::min(width, height) / 12.0, 1.0, 4.0) : 0.0);
  const auto caption = pictureCaptions().find(name);
  if (caption != pictureCaptions().end()) {
    // The text size is 70% of the height but at most 40, so a 48-pixel-high caption picture gets
    // 33.6.
    drawCaption(canvas, caption->second, 4, 2, width - 8, height - 4, CaptionStyle{std::min(40.0, height * 0.7)});
  }
  return canvas;
}

IndexedPicture indexedPicture(const Canvas& canvas, bool transparent) {
  PaletteLayout layout;
  // Colours start at entry 1, which leaves index 0 free to mean transparent, here and in
  // addShapedPicture8.
  layout.first = 1;
  layout.transparent = transparent;
  IndexedArt art = toIndexed(canvas, layout);
  // One canvas gives one frame, and its pixels are moved out because art is local and not used
  // again.
  return {canvas.width(), canvas.height(), std::move(art.frames[0]), art.palette};
}

IndexedPicture placeholder8(const std::string& name, int width, int height, float hue) {
  return indexedPicture(panelCanvas(name, width, height, hue));
}

void addIndexedPicture8(const std::string& name, const IndexedPicture& art) {
  PictureEntry entry;
  entry.width = art.width;
  entry.height = art.height;
  entry.pixels = art.pixels;
  entry.palette = art.palette;
  ByteWriter out;
  // The 1 is the bytes per pixel, one palette index; addCanvasPicture24 passes 3.
  entry.write(out, 1);
  addEntry(bitmapArchive(), name, out.data());
}

void addCanvasPicture8(const std::string& name, const Canvas& canvas, bool transparent) {
  addIndexedPicture8(name, indexedPicture(canvas, transparent));
}

void addPicture8(const std::string& name, int width, int height, float hue) {
  addIndexedPicture8(name, placeholder8(name, width, height, hue));
}

void addShapedPicture8(const std::string& name, int width, int height, float hue,
                       const std::function<bool(int x, int y)>& inside) {
  IndexedPicture art = placeholder8(name, width, height, hue);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // No drawn pixel has index 0, so the zeros mark just what lies outside the shape. A 445-wide
      // picture with the shape x < 357 loses its last 88 columns.
      if (!inside(x, y)) art.pixels[static_cast<size_t>(y) * width + x] = 0;
    }
  }
  addIndexedPicture8(name, art);
}

std::vector<uint8_t> canvasBgr(const Canvas& canvas) {
  std::vector<uint8_t> rgb = toRgb(canvas);
  // Swaps red and blue in place, leaving green; the bound on i + 2 keeps the swap within whole
  // triples.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) std::swap(rgb[i], rgb[i + 2]);
  return rgb;
}

// Returns the bare pixel bytes and adds nothing to the archive, for callers that encode a file
// themselves, such as the window icon.
std::vector<uint8_t> placeholder24(const std::string& name, int width, int height, float hue) {
  return canvasBgr(panelCanvas(name, width, height, hue));
}

void addCanvasPicture24(const std::string& name, const Canvas& canvas) {
  PictureEntry entry;
  entry.width = canvas.width();
  entry.height = canvas.height();
  // The colours are stored directly in the pixels, so the palette is left unset.
  entry.pixels = canvasBgr(canvas);
  ByteWriter out;
  entry.write(out, 3);
  addEntry(bitmapArchive(), name, out.data());
}

}  // namespace datakit
