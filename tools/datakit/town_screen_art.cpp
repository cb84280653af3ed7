// The town screen's data: the geometry table "townview.txt", each type's
// background, building sprites with their outline and zone pictures, and
// the panel's pictures and buttons.
#include "game/town/town_view_tables.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/names.h"
#include "tools/datakit/sprites.h"
#include "tools/datakit/structures.h"

#include "game/resources/sprite.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace datakit {
namespace {

constexpr int kBuildingWidth = 96;
constexpr int kBuildingHeight = 80;
constexpr int kSmallest = 8;
// The fifth type's special building 21 shows ten frames in each of its two
// states.
constexpr int kTwoStateBuildingType = 5;
constexpr int kTwoStateBuilding = 21;
constexpr int kTwoStateFrames = 20;

// The other types stand their buildings a little beside the first type's.
townViewPlace generatedPlace(int townType, int building) {
  townViewPlace place = kFirstTypeViewGeometry[static_cast<size_t>(building)];
  if (townType == 0) return place;
  place.x = static_cast<int16_t>((place.x + 9 * townType) % (kTownViewWidth - 40));
  place.y = static_cast<int16_t>((place.y + 5 * townType) % (kTownViewHeight - 44));
  if (townType == kTwoStateBuildingType && building == kTwoStateBuilding) place.kind = 10;
  return place;
}

// The town's ground behind its buildings: sky, far hills, the land and a
// road to the gate, in the colours of the town's kind.
Canvas townBackground(int townType) {
  Canvas canvas(kTownViewWidth, kTownViewHeight);
  cairo_t* cr = canvas.cr();
  static constexpr uint32_t kSkies[][2] = {{0x5A8AD0, 0xC8E0F0}, {0x6AA0C8, 0xE0F0D0}, {0x7A90E0, 0xF0E8F8},
                                           {0x501810, 0xE07040}, {0x303848, 0x8A90A0}, {0x201830, 0x6A5080},
                                           {0xA0B0C0, 0xF0D8A0}, {0x6A8A80, 0xD0D8B0}};
  static constexpr uint32_t kLands[] = {0x4A8A3A, 0x3A7A30, 0x6A9A50, 0x5A3A28, 0x4A5040, 0x3A3040, 0x8A7A40, 0x3A5A38};
  const auto& sky = kSkies[townType % 8];
  cairo_rectangle(cr, 0, 0, kTownViewWidth, kTownViewHeight);
  fillVertical(cr, rgbOf(sky[0]), rgbOf(sky[1]), 0, kTownViewHeight * 0.5);
  const Rgb land = rgbOf(kLands[townType % 8]);
  ArtRandom random(static_cast<uint32_t>(townType + 90));
  for (int layer = 0; layer < 2; ++layer) {
    const double top = kTownViewHeight * (0.3 + 0.1 * layer);
    cairo_move_to(cr, 0, kTownViewHeight);
    for (int x = 0; x <= kTownViewWidth; x += 40) {
      cairo_line_to(cr, x, top + 30 * std::sin(x / 90.0 + layer * 2 + townType) + random.range(-6, 6));
    }
    cairo_line_to(cr, kTownViewWidth, kTownViewHeight);
    cairo_close_path(cr);
    setColour(cr, mix(shade(land, 0.8 + 0.2 * layer), rgbOf(sky[1]), 0.45 - 0.3 * layer));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, kTownViewHeight * 0.55, kTownViewWidth, kTownViewHeight * 0.45);
  fillVertical(cr, land, shade(land, 0.7), kTownViewHeight * 0.55, kTownViewHeight);
  cairo_move_to(cr, kTownViewWidth * 0.45, kTownViewHeight);
  cairo_curve_to(cr, kTownViewWidth * 0.48, kTownViewHeight * 0.8, kTownViewWidth * 0.52, kTownViewHeight * 0.7,
                 kTownViewWidth * 0.5, kTownViewHeight * 0.58);
  cairo_line_to(cr, kTownViewWidth * 0.53, kTownViewHeight * 0.58);
  cairo_curve_to(cr, kTownViewWidth * 0.58, kTownViewHeight * 0.7, kTownViewWidth * 0.6, kTownViewHeight * 0.8,
                 kTownViewWidth * 0.62, kTownViewHeight);
  cairo_close_path(cr);
  setColour(cr, rgbOf(0xB09A70));
  cairo_fill(cr);
  return canvas;
}

// A building with its name under it, which the screen itself shows only
// in its status line.
void paintBuilding(Canvas& canvas, int townType, int building, int frame) {
  const double w = canvas.width(), h = canvas.height();
  const bool named = h >= 40 && w >= 40;
  const double nameHeight = named ? 13 : 0;
  drawTownBuilding(canvas, townType, building, frame, 2, 2, w - 4, h - 4 - nameHeight);
  if (!named) return;
  CaptionStyle style;
  style.maxSize = 11;
  style.serif = false;
  style.outlineWidth = 2;
  drawCaption(canvas, BuildingName(townType, building), 0, h - nameHeight, w, nameHeight, style);
}

int spriteFrames(int townType, int building, const townViewPlace& place) {
  if (townType == kTwoStateBuildingType && building == kTwoStateBuilding) return kTwoStateFrames;
  if (place.kind == 0) return 1;
  return place.kind < 3 ? 2 : place.kind;
}

void addTownView(Kit&) {
  std::vector<std::string> rows;
  for (int type = 0; type < kTownTypes; ++type) {
    for (int building = 0; building < kBuildingCount; ++building) {
      const townViewPlace place = generatedPlace(type, building);
      rows.push_back(tabRow({std::to_string(place.kind), std::to_string(place.x), std::to_string(place.y)}));
    }
  }
  addTextTable("townview.txt", rows);

  for (int type = 0; type < kTownTypes; ++type) {
    addCanvasPicture8(TownBackgroundName(type), townBackground(type));
    for (int8_t building : TownDrawOrder(type)) {
      const townViewPlace place = generatedPlace(type, building);
      const int width = std::max(kSmallest, std::min(kBuildingWidth, kTownViewWidth - place.x));
      const int height = std::max(kSmallest, std::min(kBuildingHeight, kTownViewHeight - place.y));
      addPaintedSprite(TownBuildingSpriteName(type, building) + ".def", kSpriteInterface, width, height, 1,
                       {spriteFrames(type, building, place)},
                       [type, building](Canvas& canvas, int, int frame) { paintBuilding(canvas, type, building, frame); });
      const char* outline = TownOutlineName(type, building);
      if (!outline) continue;
      // The zone is an ellipse in the sprite's rectangle, its corners
      // transparent; the outline is the ellipse's rim.
      auto distance = [&](int x, int y) {
        const float dx = (x - width / 2.0f) / (width / 2.0f);
        const float dy = (y - height / 2.0f) / (height / 2.0f);
        return dx * dx + dy * dy;
      };
      addShapedPicture8(std::string(outline) + ".pcx", width, height, 0.15f,
                        [&](int x, int y) { return distance(x, y) <= 1.0f && distance(x, y) >= 0.8f; });
      addShapedPicture8(TownZoneName(type, building) + ".pcx", width, height, 0.5f,
                        [&](int x, int y) { return distance(x, y) <= 1.0f; });
    }
  }

  addPicture8("townscrn.pcx", 800, 226, 0.33f);
  addPicture8("TStatBar.pcx", 734, 19, 0.36f);
  // The garrison and monster-join windows: background and the garrison's
  // picture.
  addPicture8("garrison.pcx", 549, 392, 0.42f);
  addPaintedSprite("AVCgar10.def", kSpriteInterface, 128, 64, 1, {1}, [](Canvas& canvas, int, int) {
    drawPanelRect(canvas, 0, 0, 128, 64, Material::Night, rgbOf(0x405070), 4, 1);
    drawMapObject(canvas, 33, 0, 0);
  });
}
DATAKIT_STEP(135, addTownView);

}  // namespace
}  // namespace datakit
