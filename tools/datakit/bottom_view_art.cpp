// The adventure screen's bottom-view panels: their five backgrounds
// ("AdStatOt.pcx" plain, "AdStatHr.pcx" the hero's, "AdStatCs.pcx" the
// town's, "AdStatin.pcx" the kingdom's, "AdStatNx.pcx" the other players'
// turns), the new day's rising sun and the four weeks' banners, each a few
// frames that the panel steps through once, and the hour-glass with its
// running sand.
#include "game/resources/sprite.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace datakit {
namespace {

constexpr int kPanelWidth = 176;
constexpr int kPanelHeight = 166;
constexpr int kTurnFrames = 8;
constexpr int kGlassFrames = 16;
constexpr int kSandFrames = 6;

// The sun rising over the horizon, higher each frame.
void paintNewDay(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  const double rise = static_cast<double>(frame) / (kTurnFrames - 1);
  ellipse(canvas.cr(), 88, 120 - 50 * rise, 22, 22);
  setColour(cr, rgbOf(0xF0C040));
  cairo_fill(cr);
  cairo_rectangle(cr, 8, 120, 160, 38);
  setColour(cr, rgbOf(0x4A7A3A));
  cairo_fill(cr);
}

// A banner unrolling, with as many stars as the week's number.
void paintNewWeek(Canvas& canvas, int week, int frame) {
  cairo_t* cr = canvas.cr();
  const double length = 30 + 110.0 * frame / (kTurnFrames - 1);
  cairo_rectangle(cr, 88 - length / 2, 100, length, 40);
  setColour(cr, rgbOf(0x8A2A2A));
  cairo_fill(cr);
  if (frame < kTurnFrames - 1) return;
  for (int i = 0; i < week; ++i) drawIcon(canvas, Icon::Star, 88 + (i - (week - 1) / 2.0) * 24, 120, 18, rgbOf(0xF0D060));
}

// The glass's frame, its top bulb emptying into the bottom one.
void paintGlass(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  const double share = static_cast<double>(frame) / (kGlassFrames - 1);
  cairo_rectangle(cr, 14, 4, 30, 4);
  cairo_rectangle(cr, 14, 56, 30, 4);
  setColour(cr, rgbOf(0x6A4A2A));
  cairo_fill(cr);
  cairo_move_to(cr, 16, 8);
  cairo_line_to(cr, 42, 8);
  cairo_line_to(cr, 31, 32);
  cairo_line_to(cr, 42, 56);
  cairo_line_to(cr, 16, 56);
  cairo_line_to(cr, 27, 32);
  cairo_close_path(cr);
  strokeWith(cr, rgbOf(0xC0D0E0), 1.5);
  setColour(cr, rgbOf(0xE0C070));
  cairo_rectangle(cr, 20 + 6 * share, 10 + 20 * share, 18 - 12 * share, 20 - 20 * share);
  cairo_rectangle(cr, 18, 54 - 20 * share, 22, 20 * share);
  cairo_fill(cr);
}

// The thin stream of sand, its grains at another height each frame.
void paintSand(Canvas& canvas, int frame) {
  cairo_t* cr = canvas.cr();
  setColour(cr, rgbOf(0xE0C070));
  for (int y = 33 + frame * 3 % 9; y < 52; y += 9) {
    cairo_rectangle(cr, 28, y, 2, 4);
  }
  cairo_fill(cr);
}

void addBottomViewArt(Kit&) {
  addPicture8("AdStatOt.pcx", kPanelWidth, kPanelHeight, 0.58f);
  addPicture8("AdStatHr.pcx", kPanelWidth, kPanelHeight, 0.08f);
  addPicture8("AdStatCs.pcx", kPanelWidth, kPanelHeight, 0.30f);
  addPicture8("AdStatin.pcx", kPanelWidth, kPanelHeight, 0.46f);
  addPicture8("AdStatNx.pcx", kPanelWidth, kPanelHeight, 0.70f);
  addPaintedSprite("NewDay.def", kSpriteInterface, kPanelWidth - 1, kPanelHeight, 1, {kTurnFrames},
                   [](Canvas& canvas, int, int frame) { paintNewDay(canvas, frame); });
  for (int week = 1; week <= 4; ++week) {
    addPaintedSprite("NewWeek" + std::to_string(week) + ".def", kSpriteInterface, kPanelWidth - 1, kPanelHeight, 1,
                     {kTurnFrames}, [week](Canvas& canvas, int, int frame) { paintNewWeek(canvas, week, frame); });
  }
  addPaintedSprite("HourGlas.def", kSpriteInterface, 58, 64, 1, {kGlassFrames},
                   [](Canvas& canvas, int, int frame) { paintGlass(canvas, frame); });
  addPaintedSprite("HourSand.def", kSpriteInterface, 58, 64, 1, {kSandFrames},
                   [](Canvas& canvas, int, int frame) { paintSand(canvas, frame); });
}
DATAKIT_STEP(130, addBottomViewArt);

}  // namespace
}  // namespace datakit
