// Drawing a town building: its animation, the two buildings whose frame
// the town decides, the outline of the hovered building and the zone.
#include "game/town/screens/town_building_view.h"

#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/display.h"
#include "game/town/building_ids.h"
#include "game/town/town_view_tables.h"
#include "game/ui/border.h"
#include "game/ui/window_manager.h"

#include <string>

namespace {

// Bytes in one line of the click map: 800 values of two bytes make 1600.
constexpr int kScreenPitch = kScreenWidth * 2;
// The fifth type's building 21 has two states of ten frames, the second
// while its mage guild's fifth level stands.
constexpr int kTwoStateType = 5;
constexpr int kTwoStateSwitch = 4;
constexpr int kStateFrames = 10;
// The first type's shipyard and boat show frame 1 once the citadel stands.
constexpr int kDockType = 0;
constexpr int kDockFrameBuilding = kBuildingCitadel;

}  // namespace

// The type and index go straight into the geometry table, so both must be valid. A sprite that
// fails to load leaves the width and height at 0.
townBuildingView::townBuildingView(int type, int index, const char* spriteName) : townType(type), building(index) {
  const townViewPlace& place = gTownViewGeometry[static_cast<size_t>(type)][static_cast<size_t>(index)];
  animationKind = place.kind;
  x = place.x;
  y = place.y;
  sprite = ResourceManager::GetSprite((std::string(spriteName) + ".def").c_str());
  if (sprite) {
    width = sprite->GetWidth();
    height = sprite->GetHeight();
  }
  // A building without an outline name gets no zone either, and so marks nothing in the click map.
  if (const char* outlineName = TownOutlineName(type, index)) {
    outline = ResourceManager::GetBitmap8((std::string(outlineName) + ".pcx").c_str());
    zone = ResourceManager::GetBitmap8((TownZoneName(type, index) + ".pcx").c_str());
  }
  // Created last because it takes its size from the sprite.
  hotSpot = new border(x, y, width, height, index, 0);
}

townBuildingView::~townBuildingView() {
  ResourceManager::ReleaseSprite(sprite);
  ResourceManager::Release(outline);
  ResourceManager::Release(zone);
  delete hotSpot;
}

// The frame moves on after it is drawn, so a call with advance still shows the old one. Outline
// and zone are handled even when the sprite is missing, but an invisible building does none of
// this.
void townBuildingView::Draw(bool advance, uint16_t* clickMap, uint64_t townBuilt, int hoveredBuilding) {
  if (!visible) return;
  Bitmap16Bit* back = BackBuffer();
  if (back && sprite) {
    const bool twoState = townType == kTwoStateType && building == kBuildingSpecial2;
    if (twoState) {
      const int first = (townBuilt & BuildingBit(kTwoStateSwitch)) ? kStateFrames : 0;
      // A change of state moves the frame into the new range: at frame 4, once the bit is set, it
      // jumps to 10.
      if (currentFrame < first || currentFrame >= first + kStateFrames) currentFrame = first;
      sprite->DrawWhole(first, *back, x, y, false);
      if (currentFrame != first) sprite->DrawWhole(currentFrame, *back, x, y, false);
      // Wraps within the state: with first at 10, frame 19 gives (19 - 10 + 1) % 10 = 0 and
      // returns to 10.
      if (advance) currentFrame = first + (currentFrame - first + 1) % kStateFrames;
    } else {
      if (townType == kDockType && (building == kBuildingShipyard || building == kBuildingBoatInDock)) {
        currentFrame = (townBuilt & BuildingBit(kDockFrameBuilding)) ? 1 : 0;
      }
      // Kind 0 always shows frame 0, and kinds 1 and 2 show the current frame without moving it
      // on. From 3 upwards the kind is also the length of the loop: 12 runs through frames 0 to
      // 11.
      if (animationKind < 3) {
        sprite->DrawWhole(animationKind == 0 ? 0 : currentFrame, *back, x, y, false);
      } else {
        sprite->DrawWhole(0, *back, x, y, false);
        if (currentFrame != 0) sprite->DrawWhole(currentFrame, *back, x, y, false);
        if (advance) currentFrame = (currentFrame + 1) % animationKind;
      }
    }
  }
  if (building == hoveredBuilding) DrawOutline();
  if (clickMap) DrawZone(clickMap);
}

void townBuildingView::DrawOutline() {
  Bitmap16Bit* back = BackBuffer();
  if (!outline || !back) return;
  outline->DrawToBitmap16(0, 0, outline->GetWidth(), outline->GetHeight(), *back, x, y, true);
}

void townBuildingView::DrawZone(uint16_t* clickMap) {
  if (!zone || !clickMap) return;
  // One is added so that building 0 writes 1 and a value of 0 can stand for no building.
  zone->FillMask(0, 0, zone->GetWidth(), zone->GetHeight(), clickMap, x, y, kScreenWidth, kScreenHeight, kScreenPitch,
                 static_cast<uint16_t>(building + 1));
}
