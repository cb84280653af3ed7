// The town screen's data: the geometry table "townview.txt", each type's
// background, building sprites with their outline and zone pictures, and
// the panel's pictures and buttons.
#include "game/town/building_tables.h"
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
#include <array>
#include <span>
#include <cmath>
#include <string>
#include <vector>

namespace datakit {
namespace {

// The fifth type's special building 21 shows ten frames in each of its two
// states.
constexpr int kTwoStateBuildingType = 5;
constexpr int kTwoStateBuilding = 21;
constexpr int kTwoStateFrames = 20;
// The building area is cut into rows of places, one place for each
// building and everything that replaces it, so that no building covers
// another: what a player sees of a building is where a click opens it.
constexpr int kLayoutRows = 4;
constexpr int kPlaceMargin = 3;
// The height of a building's name under it.
constexpr int kNameHeight = 13;

// Buildings that stand in one place: each with the ones it replaces, and
// a horde building with the dwelling it adds to.
std::vector<std::vector<int>> placeGroups(int townType) {
  InitBuildingPrerequisites();
  const std::span<const int8_t> order = TownDrawOrder(townType);
  std::vector<int> parent(kBuildingCount);
  for (int b = 0; b < kBuildingCount; ++b) parent[static_cast<size_t>(b)] = b;
  auto root = [&](int b) {
    while (parent[static_cast<size_t>(b)] != b) b = parent[static_cast<size_t>(b)];
    return b;
  };
  auto join = [&](int a, int b) { parent[static_cast<size_t>(root(a))] = root(b); };
  auto drawn = [&](int b) { return std::find(order.begin(), order.end(), b) != order.end(); };
  for (int8_t b : order) {
    for (int8_t r : order) {
      if (r != b && (gReplacedBuildings[townType][b] & BuildingBit(r))) join(b, r);
    }
  }
  for (int k = 0; k < 4; ++k) {
    const hordeEntry& horde = gHordeBuildings[townType][k];
    const int dwelling = kBuildingFirstDwelling + horde.slot;
    if (horde.slot >= 0 && drawn(kHordeBuildingKeys[k]) && drawn(dwelling)) join(kHordeBuildingKeys[k], dwelling);
  }
  // In the order the screen draws them, by the first building of each.
  std::vector<std::vector<int>> groups;
  std::vector<int> groupOf(kBuildingCount, -1);
  for (int8_t b : order) {
    const int r = root(b);
    if (groupOf[static_cast<size_t>(r)] < 0) {
      groupOf[static_cast<size_t>(r)] = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[static_cast<size_t>(groupOf[static_cast<size_t>(r)])].push_back(b);
  }
  return groups;
}

struct buildingPlace {
  townViewPlace place;
  int width = 0;
  int height = 0;
};

// Every drawn building's place and size: the places fill the rows from the
// top left, the size of a place less a margin.
std::array<buildingPlace, kBuildingCount> layOutTown(int townType) {
  const std::vector<std::vector<int>> groups = placeGroups(townType);
  const int count = static_cast<int>(groups.size());
  const int columns = std::max(1, (count + kLayoutRows - 1) / kLayoutRows);
  const int placeWidth = kTownViewWidth / columns;
  const int placeHeight = kTownViewHeight / kLayoutRows;
  std::array<buildingPlace, kBuildingCount> places{};
  for (int g = 0; g < count; ++g) {
    const int column = g % columns, row = g / columns;
    for (int building : groups[static_cast<size_t>(g)]) {
      buildingPlace& at = places[static_cast<size_t>(building)];
      at.place.kind = kFirstTypeViewGeometry[static_cast<size_t>(building)].kind;
      if (townType == kTwoStateBuildingType && building == kTwoStateBuilding) at.place.kind = 10;
      at.place.x = static_cast<int16_t>(column * placeWidth + kPlaceMargin);
      at.place.y = static_cast<int16_t>(row * placeHeight + kPlaceMargin);
      at.width = placeWidth - 2 * kPlaceMargin;
      at.height = placeHeight - 2 * kPlaceMargin;
    }
  }
  return places;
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
  drawTownBuilding(canvas, townType, building, frame, 2, 2, w - 4, h - 4 - kNameHeight);
  CaptionStyle style;
  style.maxSize = 11;
  style.serif = false;
  style.outlineWidth = 2;
  drawCaption(canvas, BuildingName(townType, building), 0, h - kNameHeight, w, kNameHeight, style);
}

// Where a click finds the building: what its picture covers, and the band
// of its name.
std::vector<bool> buildingZone(int townType, int building, int width, int height) {
  Canvas shape(width, height);
  drawTownBuilding(shape, townType, building, 0, 2, 2, width - 4, height - 4 - kNameHeight);
  shape.flush();
  std::vector<bool> zone(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      zone[static_cast<size_t>(y) * width + x] = y >= height - kNameHeight || shape.pixel(x, y)[0] > 0;
    }
  }
  return zone;
}

int spriteFrames(int townType, int building, const townViewPlace& place) {
  if (townType == kTwoStateBuildingType && building == kTwoStateBuilding) return kTwoStateFrames;
  if (place.kind == 0) return 1;
  return place.kind < 3 ? 2 : place.kind;
}

void addTownView(Kit&) {
  std::array<std::array<buildingPlace, kBuildingCount>, kTownTypes> layouts;
  std::vector<std::string> rows;
  for (int type = 0; type < kTownTypes; ++type) {
    layouts[static_cast<size_t>(type)] = layOutTown(type);
    for (int building = 0; building < kBuildingCount; ++building) {
      const townViewPlace& place = layouts[static_cast<size_t>(type)][static_cast<size_t>(building)].place;
      rows.push_back(tabRow({std::to_string(place.kind), std::to_string(place.x), std::to_string(place.y)}));
    }
  }
  addTextTable("townview.txt", rows);

  for (int type = 0; type < kTownTypes; ++type) {
    addCanvasPicture8(TownBackgroundName(type), townBackground(type));
    for (int8_t building : TownDrawOrder(type)) {
      const buildingPlace& at = layouts[static_cast<size_t>(type)][static_cast<size_t>(building)];
      const int width = at.width, height = at.height;
      addPaintedSprite(TownBuildingSpriteName(type, building) + ".def", kSpriteInterface, width, height, 1,
                       {spriteFrames(type, building, at.place)},
                       [type, building](Canvas& canvas, int, int frame) { paintBuilding(canvas, type, building, frame); });
      const char* outline = TownOutlineName(type, building);
      if (!outline) continue;
      // The zone is what the building covers; the outline its rim.
      const std::vector<bool> zone = buildingZone(type, building, width, height);
      auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && zone[static_cast<size_t>(y) * width + x];
      };
      addShapedPicture8(std::string(outline) + ".pcx", width, height, 0.15f, [&](int x, int y) {
        return inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1));
      });
      addShapedPicture8(TownZoneName(type, building) + ".pcx", width, height, 0.5f, inside);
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
