// The radar: one colour per cell of the viewed level scaled into the
// adventure window's 144 x 144 radar area, with the frame of the part of
// the map the view shows.
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_view.h"
#include "game/adventure/turn_display.h"
#include "game/resources/resource_manager.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRadarSide = 144;

// Where a map column (or row) starts on the radar and how many pixels it
// takes, for the map's side length; 0 pixels for a size the radar does not
// scale.
struct radarSpan {
  int start = 0;
  int pixels = 0;
};
radarSpan columnSpan(int size, int x) {
  switch (size) {
    case 36: return {4 * x, 4};
    case 72: return {2 * x, 2};
    // Four pixels for every three cells: the first column of each three is
    // two wide.
    case 108: return {x / 3 * 4 + (x % 3 == 0 ? 0 : x % 3 + 1), x % 3 == 0 ? 2 : 1};
    case 144: return {x, 1};
    default: return {};
  }
}
radarSpan rowSpan(int size, int y) {
  if (size == 108) return {y / 3 * 4 + y % 3, y % 3 == 2 ? 2 : 1};
  return columnSpan(size, y);
}

// Decorations that block: the blocked colour where a hero may not stand.
bool isBlockingDecoration(int kind) {
  switch (kind) {
    case 116: case 118: case 119: case 121: case 123: case 126: case 128: case 131: case 133: case 134: case 135:
    case 137: case 148: case 149: case 152: case 153: case 154: case 155: case 158: case 159: case 160:
      return true;
    default:
      return false;
  }
}

bool showsOwner(int kind) {
  return kind == kObjectTown || kind == 42 || kind == kObjectMine || kind == 17 || kind == 20 ||
         kind == kObjectGarrison || kind == 87;
}

// Dwellings of these first creatures keep the ground's colour.
bool isUnownedLookingDwelling(uint32_t value) {
  if (value >= gGame->dwellings.size()) return false;
  const int creature = gGame->dwellings[value].creatures[0];
  return creature >= 112 && creature <= 115;
}

// The frame of the view sprite: by map size, and inside the view-world
// window by its zoom as well (-1: not drawn).
int viewFrame(int size, float zoom) {
  const int bySize = size == 36 ? 0 : size == 72 ? 1 : size == 108 ? 2 : size == 144 ? 3 : -1;
  if (zoom == 0) return bySize < 0 ? 1 : 4 - bySize;
  const int byZoom = zoom >= 16 ? 0 : zoom >= 11 ? 1 : 2;
  // Frame 8, unused otherwise, is the 108 map's frame at zoom 16.
  static constexpr int kFrames[4][3] = {{13, -1, -1}, {11, 12, -1}, {8, 9, 10}, {5, 6, 7}};
  return bySize < 0 ? -1 : kFrames[bySize][byZoom];
}

}  // namespace

void advManager::RedrawRadar(bool updateScreen, bool showMines, bool showHeroes, bool showTowns) {
  DrawRadar(viewPos, updateScreen, showMines, showHeroes, showTowns);
}

void advManager::DrawRadar(mapPoint view, bool updateScreen, bool showMines, bool showHeroes, bool showTowns) {
  if (!gGame || !gTurn.currentPlayer) return;
  if (!mapData) mapData = &gGame->map;
  const bool human = gTurn.currentPlayer->IsHuman();
  if (gNetGameActive && !gTurn.currentPlayer->IsLocalHuman() && NetworkHandlerBusy() && !gReplayingEvents) {
    updateScreen = false;
  }
  if (!human && !turnShieldShown && (!gNetGameActive || gTurn.soloPlay)) ShowComputerTurnShield();
  if (!gNetGameActive && !human && !gTurn.soloPlay) return;
  if (turnShieldShown && !human) return;
  turnShieldShown = 0;

  int left = 630, top = 26, side = kRadarSide;
  if (window && window->radarArea) {
    left = window->radarArea->ScreenX();
    top = window->radarArea->ScreenY();
    side = window->radarArea->width;
  }
  const screenCanvas radar = ScreenCanvas(left, top, side, side);
  if (!radar.pixels) return;
  const int level = view.level();
  const int size = mapData->size;

  // The local player's current hero, when it is on this level.
  int heroX = -1, heroY = -1, heroOwner = -1;
  const player& local = gGame->GetLocalPlayer();
  if (IsValidHeroId(local.selectedHero)) {
    const hero& current = gGame->heroes[local.selectedHero];
    if (current.placement.level == level) {
      heroX = current.placement.x;
      heroY = current.placement.y;
      heroOwner = current.owner;
    }
  }
  uint16_t owners[kPlayerCount + 1];
  owners[kPlayerCount] = ResourceManager::GamePaletteColour(OwnerPaletteEntry(-1));
  for (int p = 0; p < kPlayerCount; ++p) owners[p] = ResourceManager::GamePaletteColour(OwnerPaletteEntry(p));
  auto ownerColour = [&](int owner) { return owners[owner >= 0 && owner < kPlayerCount ? owner : kPlayerCount]; };

  for (int y = 0; y < size; ++y) {
    const radarSpan rows = rowSpan(size, y);
    for (int x = 0; x < size; ++x) {
      const radarSpan columns = columnSpan(size, x);
      if (!rows.pixels || !columns.pixels) continue;
      mapCell* cell = mapData->CellAt(x, y, level);
      if (!cell) continue;
      const int kind = cell->kind;
      const bool shown = (!gHideAdventureScreen && (GetShroudBits(x, y, level) & gTurn.localPlayerBit)) ||
                         (showMines && kind == kObjectMine) || (showHeroes && kind == kObjectHero) ||
                         (showTowns && kind == kObjectTown);
      uint16_t colour = 0;
      if (shown) {
        const CSprite* ground =
            cell->terrain >= 0 && cell->terrain < kTerrainKinds ? terrainSprites[cell->terrain] : nullptr;
        colour = ground ? ground->GetPaletteColor(8) : 0;
        const int underKind = cell->GetVisitingObjectType();
        if (x == heroX && y == heroY) {
          colour = ownerColour(heroOwner);
        } else if (kind == kObjectHero && cell->HasFlag(kCellEntrance)) {
          colour = ownerColour(IsValidHeroId(static_cast<int>(cell->value)) ? gGame->heroes[cell->value].owner : -1);
        } else if (isBlockingDecoration(underKind)) {
          if (!cell->HasFlag(kCellStandable) && ground) colour = ground->GetPaletteColor(9);
        } else if (showsOwner(underKind) && !(cell->HasFlag(kCellStandable) && !cell->HasFlag(kCellEntrance))) {
          if (const mapCell* entrance = cell->GetObjectEntranceCell()) {
            const uint32_t value = entrance->GetVisitingObjectValue();
            const bool dwelling = underKind == 17 || underKind == 20;
            if (!(dwelling && isUnownedLookingDwelling(value))) colour = ownerColour(ObjectOwnerOfKind(underKind, value));
          }
        }
      }
      for (int r = 0; r < rows.pixels; ++r) {
        const int py = rows.start + r;
        if (py >= radar.height) break;
        uint16_t* line = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(radar.pixels) +
                                                     static_cast<ptrdiff_t>(py) * radar.pitch);
        for (int c = 0; c < columns.pixels && columns.start + c < radar.width; ++c) line[columns.start + c] = colour;
      }
    }
  }

  // The frame of the view: the view's corner scaled; a corner left of or
  // above the map cuts the frame instead of moving it.
  const float scale = size == 36 ? 4.0f : size == 72 ? 2.0f : size == 108 ? 1.33f : 1.0f;
  const int frame = viewFrame(size, radarZoom);
  // While the screen is hidden the frame would tell where the last view was.
  if (radarSprite && frame >= 0 && !gHideAdventureScreen) {
    auto place = [scale](int v, int* at, int* cut) {
      *at = v >= 0 ? static_cast<int>(scale * v) : 0;
      *cut = v >= 0 ? 0 : static_cast<int>(-scale * v);
    };
    int atX = 0, cutX = 0, atY = 0, cutY = 0;
    place(view.x(), &atX, &cutX);
    place(view.y(), &atY, &cutY);
    const CSpriteFrame* picture = radarSprite->GetFrame(0, frame);
    const int width = picture ? std::max(0, picture->GetFullWidth() - cutX) : 0;
    const int height = picture ? std::max(0, picture->GetFullHeight() - cutY) : 0;
    radarSprite->DrawFrame(0, frame, cutX, cutY, width, height, radar.pixels, atX, atY, radar.width, radar.height,
                           radar.pitch, false, true);
  }
  if (updateScreen && gWindowManager) gWindowManager->UpdateScreenRect(left, top, side, side);
}
