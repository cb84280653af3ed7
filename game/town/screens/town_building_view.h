// One building of the town screen: its animation sprite at its place, the
// outline drawn while the pointer is over it, the zone that marks its
// pixels in the screen's click map, and the hot spot that takes its clicks.
#pragma once

#include <cstdint>

class Bitmap816;
class CSprite;
class border;

// Frames shown at once by a building of kind 3 or more: frame 0 under the
// current one.
class townBuildingView {
 public:
  // Loads the sprite (name without ".def"), outline and zone of the type's
  // building and places them as the type's geometry says.
  townBuildingView(int townType, int building, const char* spriteName);
  ~townBuildingView();
  townBuildingView(const townBuildingView&) = delete;
  townBuildingView& operator=(const townBuildingView&) = delete;

  // Draws the building into the back buffer (when visible), moving the
  // animation on with advance; with clickMap, marks its zone in the map
  // (800 x 600 values, building + 1). townBuilt: the town's built mask,
  // for the buildings whose frame depends on another building.
  void Draw(bool advance, uint16_t* clickMap, uint64_t townBuilt, int hoveredBuilding);
  void DrawOutline();
  void DrawZone(uint16_t* clickMap);

  int townType = 0;
  int animationKind = 0;
  int currentFrame = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  int building = 0;
  CSprite* sprite = nullptr;
  Bitmap816* outline = nullptr;
  Bitmap816* zone = nullptr;
  border* hotSpot = nullptr;
};
