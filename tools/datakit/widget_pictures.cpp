// Pictures for the border widgets: "plcolbar.pcx", a bar drawn in the
// player-colour entries 224-255 (a grey ramp until a player's colours are
// copied in) over a light rim, with transparent rounded corners (index 0),
// so a bitmap border shows both its transparency and a player's colours;
// and "AdvOpts.pcx", "SysOpBck.pcx" and "QuestLog.pcx", the adventure and
// system options' and the quest log's backgrounds, in those entries.
#include "game/resources/palette.h"
#include "game/resources/picture_entry.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/placeholder_art.h"

#include <algorithm>
#include <functional>

namespace datakit {
namespace {

constexpr int kBarWidth = 128;
constexpr int kBarHeight = 32;
constexpr int kCorner = 6;
constexpr int kRim = 3;

bool outsideCorner(int x, int y) {
  const int cx = x < kCorner ? kCorner : x >= kBarWidth - kCorner ? kBarWidth - kCorner - 1 : x;
  const int cy = y < kCorner ? kCorner : y >= kBarHeight - kCorner ? kBarHeight - kCorner - 1 : y;
  const int dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy > kCorner * kCorner;
}

void addPlayerColourBar() {
  // The rim's colours stay below the player entries.
  PaletteLayout layout;
  layout.first = 1;
  layout.last = kFirstPlayerColorEntry - 1;
  layout.transparent = false;
  IndexedArt drawn = toIndexed(panelCanvas("plcolbar.pcx", kBarWidth, kBarHeight, 0.12f), layout);
  const IndexedPicture art{kBarWidth, kBarHeight, std::move(drawn.frames[0]), drawn.palette};
  PictureEntry entry;
  entry.width = kBarWidth;
  entry.height = kBarHeight;
  entry.pixels.resize(size_t(kBarWidth) * kBarHeight);
  entry.palette = art.palette;
  for (int i = 0; i < kPlayerColorCount; ++i) {
    const uint8_t grey = static_cast<uint8_t>(40 + i * 6);
    std::fill_n(entry.palette.begin() + (kFirstPlayerColorEntry + i) * 3, 3, grey);
  }
  for (int y = 0; y < kBarHeight; ++y) {
    for (int x = 0; x < kBarWidth; ++x) {
      uint8_t& p = entry.pixels[size_t(y) * kBarWidth + x];
      if (outsideCorner(x, y)) {
        p = 0;
      } else if (x < kRim || y < kRim || x >= kBarWidth - kRim || y >= kBarHeight - kRim) {
        p = art.pixels[size_t(y) * kBarWidth + x];
      } else {
        p = static_cast<uint8_t>(kFirstPlayerColorEntry + (x - kRim) * kPlayerColorCount / (kBarWidth - 2 * kRim));
      }
    }
  }
  ByteWriter out;
  entry.write(out, 1);
  addEntry(bitmapArchive(), "plcolbar.pcx", out.data());
}

// A background shown in the player's colours (the adventure options', the
// system options'): a carved rim around a field of the player-colour
// entries, light at the top and darker below, so that the window's tint
// shows; the rim's own colours stay below the player entries.
void addPlayerColourPicture(const char* name, int width, int height, float hue,
                            const std::function<void(Canvas&)>& extra = nullptr,
                            const std::function<void(PictureEntry&)>& finish = nullptr, double rimWidth = 10) {
  Canvas canvas = panelCanvas(name, width, height, hue);
  cairo_t* owner = canvas.owner();
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, rimWidth, 0, height - rimWidth);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.85);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.45);
  cairo_rectangle(owner, rimWidth, rimWidth, width - 2 * rimWidth, height - 2 * rimWidth);
  cairo_set_source(owner, shade);
  cairo_fill(owner);
  cairo_pattern_destroy(shade);
  if (extra) extra(canvas);
  PaletteLayout layout;
  layout.first = 1;
  layout.last = kFirstPlayerColorEntry - 1;
  layout.transparent = false;
  layout.ownerAsPlayerColours = true;
  IndexedArt art = toIndexed(canvas, layout);
  for (int i = 0; i < kPlayerColorCount; ++i) {
    const uint8_t grey = static_cast<uint8_t>(40 + i * 6);
    std::fill_n(art.palette.begin() + (kFirstPlayerColorEntry + i) * 3, 3, grey);
  }
  PictureEntry entry;
  entry.width = width;
  entry.height = height;
  entry.pixels = std::move(art.frames[0]);
  entry.palette = art.palette;
  if (finish) finish(entry);
  ByteWriter out;
  entry.write(out, 1);
  addEntry(bitmapArchive(), name, out.data());
}

void writeWidgetPictures(Kit&) {
  addPlayerColourBar();
  addPlayerColourPicture("AdvOpts.pcx", 289, 387, 0.55f);
  addPlayerColourPicture("SysOpBck.pcx", 481, 487, 0.30f);
  // The quest log's background.
  addPlayerColourPicture("QuestLog.pcx", 389, 535, 0.40f);
}
DATAKIT_STEP(111, writeWidgetPictures);

// The battle's options window and its side pop-ups (heroes, creatures,
// a creature's spells), in the colours of the player they show. The
// pop-ups' tinted middle takes in the rows of labels and values, 60
// pixels wide from x 9, so that "99(99)" ends on it.
void writeCombatInfoPictures(Kit&) {
  addPlayerColourPicture("comopbck.pcx", 481, 431, 0.30f);
  constexpr double kPopupRim = 7;
  addPlayerColourPicture("CHrPop.pcx", 78, 202, 0.08f, nullptr, nullptr, kPopupRim);
  addPlayerColourPicture("CCrPop.pcx", 78, 288, 0.08f, nullptr, nullptr, kPopupRim);
  addPlayerColourPicture("SpellInf.pcx", 78, 126, 0.62f, nullptr, nullptr, kPopupRim);
}
DATAKIT_STEP(111, writeCombatInfoPictures);
// The hill fort's, the skeleton transformer's and the altar's two pages'
// backgrounds in the player's colours, and the hill fort's status bar.
void writeSacrificePictures(Kit&) {
  addPlayerColourPicture("APhlftBk.pcx", 652, 348, 0.15f);
  addPicture8("APhlftrt.pcx", 637, 19, 0.36f);
  addPlayerColourPicture("SkTrnBk.pcx", 600, 485, 0.70f);
  addPlayerColourPicture("AltarArt.pcx", 600, 593, 0.05f);
  addPlayerColourPicture("AltarMon.pcx", 600, 593, 0.85f);
}
DATAKIT_STEP(111, writeSacrificePictures);

// The blacksmith's, the shipyard's and the town gate's backgrounds in the
// player's colours, their picture boxes and the gate's selection bar.
void writeSmithyPictures(Kit&) {
  addPlayerColourPicture("TPSmith.pcx", 329, 388, 0.08f);
  addPlayerColourPicture("TPShip.pcx", 329, 388, 0.58f);
  addPicture8("tpsmitbk.pcx", 200, 150, 0.10f);
  addPicture8("tpshipbk.pcx", 128, 96, 0.58f);
  addPlayerColourPicture("TPGate.pcx", 306, 469, 0.30f);
  addPicture8("TPGateS.pcx", 262, 24, 0.16f);
}
DATAKIT_STEP(111, writeSmithyPictures);

// The puzzle map's background in the player's colours, its map area left
// transparent (the window is drawn again over the grey map and the pieces
// when it opens), its emblem and the box around its OK button.
void writePuzzleWindowPictures(Kit&) {
  addPlayerColourPicture("puzzle.pcx", 800, 600, 0.12f, nullptr, [](PictureEntry& entry) {
    for (int y = 8; y < 552; ++y) std::fill_n(entry.pixels.begin() + y * entry.width + 8, 592, uint8_t{0});
  });
  addPicture8("puzzlogo.pcx", 190, 71, 0.10f);
  addPicture8("box66x32.pcx", 68, 34, 0.45f);
}
DATAKIT_STEP(111, writePuzzleWindowPictures);

// The level-up and split windows' backgrounds, the dialogs' status bar and
// the creature backgrounds by faction (neutral first).
void writeHeroScreenPictures(Kit&) {
  addPlayerColourPicture("lvlupbkg.pcx", 385, 470, 0.40f);
  addPlayerColourPicture("GPuCrDiv.pcx", 298, 337, 0.40f);
  // The dialogs' status strip, as wide as the widest of them (the
  // marketplace's, 585) and as high as the highest (19): a smaller one shows
  // its top left part, never a strip cut short.
  addPicture8("StatBar.pcx", 585, 19, 0.36f);
  addPicture8("VARBack.pcx", 284, 19, 0.36f);
  const char* const backgrounds[] = {"CrBkgNeu.pcx", "CrBkgCas.pcx", "CrBkgRam.pcx", "CrBkgTow.pcx", "CrBkgInf.pcx",
                                     "CrBkgNec.pcx", "CrBkgDun.pcx", "CrBkgStr.pcx", "CrBkgFor.pcx"};
  for (int i = 0; i < 9; ++i) addPicture8(backgrounds[i], 100, 130, 0.1f * static_cast<float>(i));
}
DATAKIT_STEP(111, writeHeroScreenPictures);

// The recruit window's background and button boxes, and the dwelling
// pop-up's background.
void writeRecruitPictures(Kit&) {
  addPlayerColourPicture("TPrcrt.pcx", 485, 395, 0.35f);
  addPicture8("Box64x32.pcx", 66, 34, 0.45f);
  addPlayerColourPicture("crtoinfo.pcx", 161, 324, 0.35f);
}
DATAKIT_STEP(111, writeRecruitPictures);

// The hero screen's background in the player's colours, with sunken
// places for the doll's slots, the backpack, the army and the hero column,
// and its status bar.
// A place drawn in its own dark colours, out of the player's colours.
void sunkenPlace(Canvas& canvas, double x, double y, double width, double height) {
  cairo_t* owner = canvas.owner();
  cairo_save(owner);
  cairo_set_operator(owner, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(owner, x - 1, y - 1, width + 2, height + 2);
  cairo_fill(owner);
  cairo_restore(owner);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, x, y, width, height);
  cairo_set_source_rgb(cr, 0.16, 0.13, 0.10);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.55, 0.48, 0.36);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void heroScreenPlaces(Canvas& canvas) {
  static constexpr int kDollX[18] = {444, 503, 444, 318, 497, 444, 366, 545, 450,
                                     318, 334, 350, 366, 499, 545, 545, 545, 545};
  static constexpr int kDollY[18] = {22, 234, 72, 61, 176, 123, 61, 176, 287, 135, 185, 236, 287, 22, 22, 68, 114, 303};
  for (int s = 0; s < 18; ++s) sunkenPlace(canvas, kDollX[s] - 0.5, kDollY[s] - 0.5, 45, 45);
  for (int k = 0; k < 5; ++k) sunkenPlace(canvas, 338 + 46 * k - 0.5, 356.5, 45, 45);
  for (int k = 0; k < 7; ++k) sunkenPlace(canvas, 15 + 66 * k - 0.5, 484.5, 59, 65);
  for (int k = 0; k < 8; ++k) sunkenPlace(canvas, 610.5, 86.5 + 54 * k, 49, 33);
}

void writeHeroScreenWindowPictures(Kit&) {
  addPlayerColourPicture("heroscr3.pcx", 672, 586, 0.40f, heroScreenPlaces);
  addPicture8("HeroBar.pcx", 656, 19, 0.36f);
}
DATAKIT_STEP(111, writeHeroScreenWindowPictures);

// The hero exchange's background in the player's colours, with sunken
// places for both heroes' doll slots, backpacks, armies and skills; the
// selection frame over an army slot, the arrows between the heroes, and
// the quick town view's garrison-hero mark.
void exchangePlaces(Canvas& canvas) {
  static constexpr int kDollX[18] = {174, 233, 174, 48, 227, 174, 96, 275, 180, 48, 64, 80, 96, 229, 275, 275, 275, 275};
  static constexpr int kDollY[18] = {180, 392, 230, 219, 334, 281, 219, 334, 445,
                                     293, 343, 394, 445, 180, 180, 226, 272, 461};
  for (int side = 0; side < 2; ++side) {
    for (int s = 0; s < 18; ++s) sunkenPlace(canvas, kDollX[s] + 432 * side - 0.5, kDollY[s] - 0.5, 45, 45);
    for (int k = 0; k < 5; ++k) sunkenPlace(canvas, (side ? 500 : 68) + 46 * k - 0.5, 514.5, 45, 45);
    for (int k = 0; k < 7; ++k) sunkenPlace(canvas, (side ? 487 : 69) + 36 * k - 0.5, 130.5, 33, 33);
    for (int k = 0; k < 8; ++k) sunkenPlace(canvas, (side ? 484 : 30) + 36 * k - 0.5, 86.5, 33, 33);
    sunkenPlace(canvas, (side ? 485 : 257) - 0.5, 12.5, 59, 65);
  }
}

Canvas exchangeSelectionFrame() {
  Canvas canvas(36, 36);
  cairo_rectangle(canvas.cr(), 1, 1, 34, 34);
  cairo_set_source_rgb(canvas.cr(), 0.94, 0.82, 0.25);
  cairo_set_line_width(canvas.cr(), 2);
  cairo_stroke(canvas.cr());
  return canvas;
}

// The panel between two players' heroes with a gold arrow pointing at the
// hero whose owner holds the edit right: "trarrowr.pcx", shown while the
// first (left) hero's owner holds it, points left; "trarrowl.pcx" right.
Canvas exchangeArrow(const std::string& name, bool pointsLeft) {
  Canvas canvas = panelCanvas(name, 67, 271, 0.15f);
  cairo_t* cr = canvas.cr();
  const double middle = 271 / 2.0, centre = 67 / 2.0, way = pointsLeft ? -1 : 1;
  cairo_move_to(cr, centre - way * 20, middle - 9);
  cairo_line_to(cr, centre + way * 2, middle - 9);
  cairo_line_to(cr, centre + way * 2, middle - 22);
  cairo_line_to(cr, centre + way * 24, middle);
  cairo_line_to(cr, centre + way * 2, middle + 22);
  cairo_line_to(cr, centre + way * 2, middle + 9);
  cairo_line_to(cr, centre - way * 20, middle + 9);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.94, 0.82, 0.25);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.25, 0.15, 0.05);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return canvas;
}

void writeExchangePictures(Kit&) {
  addPlayerColourPicture("trade.pcx", 800, 600, 0.40f, exchangePlaces);
  addCanvasPicture8("TradeSel.pcx", exchangeSelectionFrame(), true);
  addCanvasPicture8("trarrowl.pcx", exchangeArrow("trarrowl.pcx", false));
  addCanvasPicture8("trarrowr.pcx", exchangeArrow("trarrowr.pcx", true));
  addPicture8("townqkgh.pcx", 22, 30, 0.62f);
}
DATAKIT_STEP(111, writeExchangePictures);


// The marketplace's five backgrounds in the player's colours, with sunken
// places under the columns each face shows, and its selection frames.
void marketPlaces(Canvas& canvas, int mode) {
  const auto column = [&](int x0, int y0, int width, int height, int step) {
    for (int i = 0; i < 7; ++i) {
      const int c = i < 6 ? i % 3 : 1, r = i / 3;
      sunkenPlace(canvas, x0 + 83 * c + 0.5, y0 + step * r + 0.5, width, height);
    }
  };
  if (mode <= 2) column(37, 180, 73, 69, 79);
  if (mode == 0 || mode >= 2) column(325, 180, 73, 69, 79);
  if (mode == 1) column(326, 81, 71, 90, 118);
  if (mode == 4) column(38, 120, 71, 89, 98);
  if (mode == 3) {
    static constexpr int kX[23] = {148, 207, 148, 22, 201, 148, 70, 249, 154, 22, 38, 54,
                                   70,  203, 249, 249, 249, 249, 42, 88, 134, 180, 226};
    static constexpr int kY[23] = {76,  288, 126, 115, 230, 177, 115, 230, 341, 189, 239, 290,
                                   341, 76,  76,  122, 168, 357, 411, 411, 411, 411, 411};
    for (int p = 0; p < 23; ++p) sunkenPlace(canvas, kX[p] - 0.5, kY[p] - 0.5, 45, 45);
  }
  sunkenPlace(canvas, 8.5, 568.5, 584, 17);
}

Canvas marketSelectionFrame(int width, int height) {
  Canvas canvas(width, height);
  cairo_rectangle(canvas.cr(), 1.5, 1.5, width - 3, height - 3);
  cairo_set_source_rgb(canvas.cr(), 0.94, 0.82, 0.25);
  cairo_set_line_width(canvas.cr(), 3);
  cairo_stroke(canvas.cr());
  return canvas;
}

void writeMarketPictures(Kit&) {
  const char* const backgrounds[5] = {"TPMrkReS.pcx", "TPMrkPtS.pcx", "TPMrkAbS.pcx", "TPMrkAsS.pcx", "TPMrkCrS.pcx"};
  for (int mode = 0; mode < 5; ++mode) {
    addPlayerColourPicture(backgrounds[mode], 601, 593, 0.12f + 0.05f * static_cast<float>(mode),
                           [mode](Canvas& canvas) { marketPlaces(canvas, mode); });
  }
  addCanvasPicture8("TPMrkSe1.pcx", marketSelectionFrame(74, 70), true);
  addCanvasPicture8("TPMrkSe2.pcx", marketSelectionFrame(72, 91), true);
  addCanvasPicture8("TPMrkSe3.pcx", marketSelectionFrame(48, 48), true);
  addCanvasPicture8("TPMrkSe4.pcx", marketSelectionFrame(72, 90), true);
}
DATAKIT_STEP(111, writeMarketPictures);

// The town hall's backgrounds, one look per group of town types (the
// slots' places differ between types, so the field stays plain), and the
// buy-building window.
void writeHallPictures(Kit&) {
  const char* const halls[3] = {"TPTHBkCs.pcx", "TPTHBkRm.pcx", "TPTHBkTw.pcx"};
  for (int look = 0; look < 3; ++look) {
    addPlayerColourPicture(halls[look], 800, 600, 0.08f + 0.1f * static_cast<float>(look),
                           [](Canvas& canvas) { sunkenPlace(canvas, 2.5, 554.5, 742, 19); });
  }
  addPlayerColourPicture("TPuBuild.pcx", 395, 520, 0.11f, [](Canvas& canvas) {
    sunkenPlace(canvas, 123.5, 48.5, 151, 71);
    sunkenPlace(canvas, 6.5, 493.5, 382, 20);
  });
}
DATAKIT_STEP(112, writeHallPictures);

// The tavern's, the thieves guild's and the university's backgrounds, in
// the player's colours: the tavern with sunken places for its film, the
// rumour, the two portraits and the price.
void writeTavernGuildUniversityPictures(Kit&) {
  addPlayerColourPicture("TPTavern.pcx", 395, 504, 0.07f, [](Canvas& canvas) {
    sunkenPlace(canvas, 70.5, 56.5, 256, 128);
    sunkenPlace(canvas, 35.5, 188.5, 326, 80);
    sunkenPlace(canvas, 72.5, 299.5, 58, 64);
    sunkenPlace(canvas, 162.5, 299.5, 58, 64);
    sunkenPlace(canvas, 272.5, 285.5, 96, 54);
  });
  addPlayerColourPicture("TPRank.pcx", 800, 600, 0.62f, [](Canvas& canvas) {
    sunkenPlace(canvas, 8.5, 555.5, 736, 20);
  });
  addPlayerColourPicture("univers1.pcx", 465, 388, 0.30f, [](Canvas& canvas) {
    sunkenPlace(canvas, 8.5, 361.5, 448, 18);
  });
}
DATAKIT_STEP(112, writeTavernGuildUniversityPictures);

}  // namespace
}  // namespace datakit
