// The town screen's data: the geometry table "townview.txt", each type's
// background, building sprites with their outline and zone pictures, and
// the panel's pictures and buttons.
#include "game/town/town_view_tables.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/sprites.h"

#include <algorithm>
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
    addPicture8(TownBackgroundName(type), kTownViewWidth, kTownViewHeight, 0.1f * static_cast<float>(type));
    for (int8_t building : TownDrawOrder(type)) {
      const townViewPlace place = generatedPlace(type, building);
      const int width = std::max(kSmallest, std::min(kBuildingWidth, kTownViewWidth - place.x));
      const int height = std::max(kSmallest, std::min(kBuildingHeight, kTownViewHeight - place.y));
      addRoundSprite(TownBuildingSpriteName(type, building) + ".def", width, height,
                     spriteFrames(type, building, place));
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
  // The split button (frames 0/1) and the leave button (4/5).
  addInterfaceSprite("tsbtns.def", 48, 30, 6);
  // The garrison and monster-join windows: background and the garrison's
  // picture.
  addPicture8("garrison.pcx", 549, 392, 0.42f);
  addInterfaceSprite("AVCgar10.def", 128, 64, 1);
}
DATAKIT_STEP(135, addTownView);

}  // namespace
}  // namespace datakit
