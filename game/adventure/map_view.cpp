// The adventure map view: the cell look-up, a frame composed layer by layer
// straight into the back buffer (terrain, rivers, roads, flat objects,
// shadows, route, objects with heroes and boats, the shroud and the border
// corners), the pacing of its animation, and the small queries of who owns
// an object and which heroes or boats stand near a cell.
#include "game/adventure/map_view.h"
#include "game/adventure/shroud_edges.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/resources/bitmap16.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/idle_pump.h"
#include "game/shell/display.h"
#include "game/shell/timing.h"
#include "game/state/def_template_sprite.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/town_record.h"
#include "game/ui/window_manager.h"

#include <algorithm>

int gMapTerrainOnly = 0;
int gHideAdventureScreen = 0;

namespace {

// The rows and columns a frame draws: one more on each side than the view
// shows whole, for the pieces that reach into it.
constexpr int kFirstTile = -1;
constexpr int kLastColumn = kMapViewColumns;
constexpr int kLastRow = kMapViewRows;
constexpr int kDrawPasses = 7;
constexpr uint32_t kNoObject = 0xFFFFFFFF;
constexpr int kNeutralPaletteEntry = 63;
constexpr int kFirstPlayerPaletteEntry = 64;

screenCanvas viewArea() { return ScreenCanvas(kMapViewLeft, kMapViewTop, kMapViewWidth, kMapViewHeight); }

// How a piece is drawn.
enum class ink {
  plain,     // literal pixels only
  tile,      // literal pixels, mirrored and flipped as asked
  shadow,    // only the shadow pixels, darkening what lies below
  owned,     // literal pixels with the outline in the owner's colour
  shadowed,  // literal pixels, and shadow pixels darkening what lies below
};

// A piece of a frame: the source rectangle (sx, sy, width, height) of the
// full picture as drawn, its top-left corner on the screen at (x, y).
struct piece {
  int sx = 0;
  int sy = 0;
  int width = kCellPixels;
  int height = kCellPixels;
  int x = 0;
  int y = 0;
};

void drawPiece(const CSprite* sprite, ink how, int group, int frame, const piece& at, bool mirror, bool flip = false,
               uint16_t outline = 0, const screenCanvas& canvas = viewArea()) {
  if (!sprite || !canvas.pixels || frame < 0) return;
  const int dx = at.x - kMapViewLeft, dy = at.y - kMapViewTop;
#define PIECE_TARGET at.sx, at.sy, at.width, at.height, canvas.pixels, dx, dy, canvas.width, canvas.height, canvas.pitch
  switch (how) {
    case ink::plain: sprite->DrawFrame(group, frame, PIECE_TARGET, mirror, true); break;
    case ink::tile: sprite->DrawFlipped(frame, PIECE_TARGET, mirror, flip); break;
    case ink::shadow: sprite->DrawFrameShadow(group, frame, PIECE_TARGET, mirror); break;
    case ink::owned: sprite->DrawFrameShadowed(group, frame, PIECE_TARGET, mirror, outline); break;
    case ink::shadowed: sprite->DrawFrameShadowedPlain(group, frame, PIECE_TARGET, mirror); break;
  }
#undef PIECE_TARGET
}

// n mod m for any sign of n.
int wrap(int n, int m) { return ((n % m) + m) % m; }

// The frame of an animation counter in a sprite's first group; -1 when the
// group has no frames.
int animatedFrame(const CSprite* sprite, int counter) {
  const int frames = sprite ? sprite->FrameCount(0) : 0;
  return frames > 0 ? wrap(counter, frames) : -1;
}

// Decoration kinds drawn while only the terrain is shown.
bool isDecoration(int kind) { return kind >= 114 && kind <= 161 && kind != 124 && (kind < 139 || kind > 146); }

// Facings 5, 6 and 7 face left: the right-facing pictures mirrored.
bool facesLeft(int facing) { return facing >= 5 && facing <= 7; }

}  // namespace

bool NetworkHandlerBusy() {
  if (!gNetMessenger) return false;
  const CNetMsgHandler* handler = gNetMessenger->GetHandler();
  return handler && handler->GetHold();
}

namespace {

const hero* heroOf(int32_t id) { return id >= 0 && id < hero::kIds ? &gGame->heroes[id] : nullptr; }

const boat* boatOf(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= gGame->boats.size()) return nullptr;
  const boat& found = gGame->boats[static_cast<size_t>(index)];
  return found.inUse ? &found : nullptr;
}

}  // namespace

int ShroudEdgeCode(int mask) { return kShroudEdgeCodes[mask & 0xFF]; }

screenCanvas ScreenCanvas(int left, int top, int width, int height) {
  Bitmap16Bit* back = BackBuffer();
  if (!back || left < 0 || top < 0 || back->GetWidth() <= left || back->GetHeight() <= top) return {};
  screenCanvas canvas;
  canvas.pitch = back->GetPitch();
  canvas.pixels = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(back->GetPixels()) +
                                              static_cast<ptrdiff_t>(top) * canvas.pitch) + left;
  canvas.width = std::min(width, back->GetWidth() - left);
  canvas.height = std::min(height, back->GetHeight() - top);
  return canvas;
}

int OwnerPaletteEntry(int owner) {
  return owner >= 0 && owner < kPlayerCount ? kFirstPlayerPaletteEntry + owner : kNeutralPaletteEntry;
}

int ObjectOwnerOfKind(int kind, uint32_t value) {
  switch (kind) {
    case 17:
    case 20:
      return value < gGame->dwellings.size() ? gGame->dwellings[value].owner : -1;
    case kObjectGarrison:
      return value < gGame->garrisons.size() ? gGame->garrisons[value].owner : -1;
    case 42:
    case kObjectMine:
      return value < gGame->mines.size() ? gGame->mines[value].owner : -1;
    case 77:
    case kObjectTown:
      return value < gGame->towns.size() ? gGame->towns[value].owner : -1;
    case 87:
      return static_cast<int8_t>(value & 0xFF);
    default:
      return -1;
  }
}

// --- Cells ---

mapCell* advManager::GetCell(mapPoint position) {
  return GetCellXYZ(position.x(), position.y(), position.level());
}

mapCell* advManager::GetCellXYZ(int x, int y, int level) {
  static mapCell noMap;
  struct mapData* map = mapData ? mapData : (gGame ? &gGame->map : nullptr);
  if (!map || map->cells.empty()) return &noMap;
  if (mapCell* cell = map->CellAt(x, y, level)) return cell;
  return &map->cells.front();
}

// --- Frames ---

void advManager::RedrawMapView(bool force) { ComposeFrame(viewPos.x(), viewPos.y(), viewPos.level(), force, true); }

void advManager::ComposeFrame(int x, int y, int level, bool force, bool updateBottomView) {
  PumpIdle();
  if (!force && !gMapAnimationOn && !gNetGameActive) return;
  if (gNetGameActive && NetworkHandlerBusy() && !gReplayingEvents && !gMapTerrainOnly) return;
  if (!mapData && gGame) mapData = &gGame->map;
  if (!mapData || mapData->cells.empty() || !BackBuffer()) return;
  if (gHideAdventureScreen) x = y = 0;

  using layer = void (advManager::*)(int, int, int, int, int);
  auto run = [&](layer draw) {
    for (int row = kFirstTile; row <= kLastRow; ++row) {
      for (int column = kFirstTile; column <= kLastColumn; ++column) (this->*draw)(x + column, y + row, level, column, row);
    }
  };
  const bool objects = !gMapTerrainOnly;
  const bool route = routeShown && objects;
  run(&advManager::DrawTerrainTile);
  if (objects) {
    run(&advManager::DrawRiverTile);
    run(&advManager::DrawRoadTile);
    run(&advManager::DrawFlatObjects);
  }
  run(&advManager::DrawCellShadows);
  if (route) run(&advManager::DrawRouteShadow);
  run(&advManager::DrawCellObjects);
  if (route) run(&advManager::DrawRouteArrow);

  if (!gTurn.currentPlayer || gTurn.currentPlayer->selectedHero < 0) drawHeroSeparately = 0;
  if (drawHeroSeparately) DrawMovingHero();
  if (objects) run(&advManager::DrawShroudTile);
  DrawMapBorder();

  PumpIdle();
  if (objects && window) window->ShowChatLog();
  if (updateBottomView) UpdateBottomView(false, true, true);
}

void advManager::PresentMapView() {
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, kMapViewTop, kMapViewLeft + kMapViewWidth, kMapViewHeight);
  const uint32_t now = static_cast<uint32_t>(GetTickCount());
  // A frame more than a frame late makes the next one due at once.
  if (static_cast<int32_t>(now - gNextMapFrameTime) > kMapFrameMs) {
    gNextMapFrameTime = now;
  } else {
    gNextMapFrameTime += kMapFrameMs;
  }
  if (!animationPaused) ++animationFrame;
  YieldToSystem();
}

// --- Layers ---

namespace {

// The top-left corner of a view tile on the screen.
piece tileAt(const advManager& manager, int column, int row) {
  piece at;
  at.x = column * kCellPixels + manager.scrollOffsetX;
  at.y = row * kCellPixels + manager.scrollOffsetY + kMapViewTop;
  return at;
}

// The frame of the edge sprite for a position off the map.
int edgeFrame(int x, int y, int width, int height) {
  const bool left = x == -1, right = x == width, top = y == -1, bottom = y == height;
  const bool acrossMap = x >= 0 && x < width, downMap = y >= 0 && y < height;
  if (left && top) return 16;
  if (right && top) return 17;
  if (right && bottom) return 18;
  if (left && bottom) return 19;
  if (top && acrossMap) return 20 + x % 4;
  if (right && downMap) return 24 + y % 4;
  if (bottom && acrossMap) return 28 + x % 4;
  if (left && downMap) return 32 + y % 4;
  return wrap(x + 16, 4) + 4 * wrap(y + 16, 4);
}

}  // namespace

void advManager::DrawTerrainTile(int x, int y, int level, int column, int row) {
  const piece at = tileAt(*this, column, row);
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell) {
    drawPiece(edgeSprite, ink::tile, 0, edgeFrame(x, y, mapData->size, mapData->size), at, false);
    return;
  }
  if (cell->terrain < 0 || cell->terrain >= kTerrainKinds) return;
  drawPiece(terrainSprites[cell->terrain], ink::tile, 0, cell->terrainPicture, at, cell->HasFlag(kTerrainMirror),
            cell->HasFlag(kTerrainFlip));
}

void advManager::DrawRiverTile(int x, int y, int level, int column, int row) {
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell || cell->river == 0 || cell->river >= kRiverKinds) return;
  drawPiece(riverSprites[cell->river], ink::tile, 0, cell->riverPicture, tileAt(*this, column, row),
            cell->HasFlag(kRiverMirror), cell->HasFlag(kRiverFlip));
}

void advManager::DrawRoadTile(int x, int y, int level, int column, int row) {
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell || cell->road == 0 || cell->road >= kRoadKinds) return;
  // A road covers the lower half of its cell and the upper half of the one
  // below; the map's last row has no cell below.
  piece at = tileAt(*this, column, row);
  at.y += kCellPixels / 2;
  if (y == mapData->size - 1) at.height = kCellPixels / 2;
  drawPiece(roadSprites[cell->road], ink::tile, 0, cell->roadPicture, at, cell->HasFlag(kRoadMirror),
            cell->HasFlag(kRoadFlip));
}

namespace {

// One entry of a cell's object list with what drawing it needs.
struct objectPiece {
  const mapObject* object = nullptr;
  const objectTemplate* shape = nullptr;
  const CSprite* sprite = nullptr;
  int column = 0;  // of the footprint, from the anchor leftward
  int row = 0;     // upward
};

bool resolve(const struct mapData& map, const cellObjectRef& reference, objectPiece& out) {
  if (!reference.InFootprint() || reference.objectIndex >= map.objects.size()) return false;
  const mapObject& object = map.objects[reference.objectIndex];
  if (object.templateIndex >= map.templates.size() || object.templateIndex >= map.templateSprites.size()) return false;
  const auto* sprite = dynamic_cast<const defTemplateSprite*>(map.templateSprites[object.templateIndex].get());
  out.object = &object;
  out.shape = &map.templates[object.templateIndex];
  out.sprite = sprite ? sprite->GetSprite() : nullptr;
  out.column = reference.Column();
  out.row = reference.Row();
  return out.sprite != nullptr;
}

// The piece of the object's sprite that falls on the cell.
piece objectPieceAt(const objectPiece& object, piece at) {
  at.sx = (object.shape->width - object.column) * kCellPixels - kCellPixels;
  at.sy = (object.shape->height - object.row) * kCellPixels - kCellPixels;
  return at;
}

}  // namespace

// Draws every entry of the cell's list that passes the filter, in list
// order: the attacked monster from the attack sprite, an ownable kind with
// its owner's colour, any other with its outline left out.
template <typename Filter>
static void drawCellEntries(advManager& manager, const mapCell& cell, piece at, bool shadows, const Filter& wanted) {
  for (const cellObjectRef& reference : cell.objectRefs) {
    objectPiece object;
    if (!resolve(*manager.mapData, reference, object) || !wanted(reference, object)) continue;
    const piece source = objectPieceAt(object, at);
    const int kind = object.shape->kind;
    if (gMapTerrainOnly && !isDecoration(kind)) continue;
    if (object.object - manager.mapData->objects.data() == manager.attackObjectIndex) {
      const int frame = 2 * manager.attackCreatureType + manager.attackMirrored;
      drawPiece(manager.attackSprite, shadows ? ink::shadow : ink::plain, 0, frame, source, false);
      continue;
    }
    const int frame = animatedFrame(object.sprite, object.object->randomByte + manager.animationFrame);
    if (shadows) {
      drawPiece(object.sprite, ink::shadow, 0, frame, source, false);
    } else if (IsOwnableObjectType(kind) && !gMapTerrainOnly) {
      const mapPoint entrance = object.object->GetEntrancePoint();
      const mapCell* entranceCell =
          entrance.IsNone() ? nullptr : manager.mapData->CellAt(entrance.x(), entrance.y(), entrance.level());
      const int owner = entranceCell ? manager.GetObjectOwner(*entranceCell) : -1;
      drawPiece(object.sprite, ink::owned, 0, frame, source, false, false, ResourceManager::GamePaletteColour(OwnerPaletteEntry(owner)));
    } else {
      drawPiece(object.sprite, ink::plain, 0, frame, source, false);
    }
  }
}

void advManager::DrawFlatObjects(int x, int y, int level, int column, int row) {
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell) return;
  drawCellEntries(*this, *cell, tileAt(*this, column, row), false,
                  [](const cellObjectRef&, const objectPiece& object) { return object.shape->flat; });
}

void advManager::DrawCellShadows(int x, int y, int level, int column, int row) {
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell) return;
  const piece at = tileAt(*this, column, row);
  drawCellEntries(*this, *cell, at, true, [](const cellObjectRef&, const objectPiece& object) {
    return !object.shape->flat && MaskHas(object.shape->maskB, object.column, object.row);
  });
  if (drawHeroSeparately && !gMapTerrainOnly && column >= 8 && column <= 10 && (row == 7 || row == 8)) {
    DrawCurrentHeroShadow(column - 8, row - 7, at.x, at.y);
  }
  nearObjectRecord heroes[kNearObjectRecords], boats[kNearObjectRecords];
  const bool anyHero = FindObjectNear(x, y, level, kObjectHero, heroes);
  const bool anyBoat = FindObjectNear(x, y, level, kObjectBoat, boats);
  if (!anyHero && !anyBoat) return;
  for (int k = 0; k < kNearObjectRecords; ++k) {
    if (heroes[k].found) DrawHeroPieceShadow(k, heroes[k], at.x, at.y);
    if (boats[k].found) DrawBoatPieceShadow(k, boats[k], at.x, at.y);
  }
}

void advManager::DrawRouteShadow(int x, int y, int level, int column, int row) {
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell || !routeOverlay || level >= routeOverlayLevels) return;
  const int v = routeOverlay[x + mapData->size * (y + level * mapData->size)];
  if (v) drawPiece(routeArrowSprite, ink::shadow, 0, v - 1, tileAt(*this, column, row), false);
}

void advManager::DrawRouteArrow(int x, int y, int level, int column, int row) {
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell || !routeOverlay || level >= routeOverlayLevels) return;
  const int v = routeOverlay[x + mapData->size * (y + level * mapData->size)];
  if (v) drawPiece(routeArrowSprite, ink::plain, 0, v - 1, tileAt(*this, column, row), false);
}

void advManager::DrawCellObjects(int x, int y, int level, int column, int row) {
  const mapCell* cell = mapData->CellAt(x, y, level);
  if (!cell) return;
  const piece at = tileAt(*this, column, row);
  nearObjectRecord heroes[kNearObjectRecords], boats[kNearObjectRecords];
  FindObjectNear(x, y, level, kObjectHero, heroes);
  FindObjectNear(x, y, level, kObjectBoat, boats);
  auto drawNear = [&](int first, int last) {
    for (int k = first; k <= last; ++k) {
      if (heroes[k].found) DrawHeroPiece(k, heroes[k], at.x, at.y);
      if (boats[k].found) DrawBoatPiece(k, boats[k], at.x, at.y);
    }
  };
  const bool heroApart = drawHeroSeparately && !gMapTerrainOnly && column >= 8 && column <= 10;
  if (cell->objectRefs.empty()) {
    drawNear(0, kNearObjectRecords - 1);
    if (heroApart && (row == 7 || row == 8)) DrawCurrentHero(column - 8, row - 7, at.x, at.y);
    return;
  }
  for (int pass = 0; pass < kDrawPasses; ++pass) {
    drawCellEntries(*this, *cell, at, false, [pass](const cellObjectRef& reference, const objectPiece& object) {
      return reference.orderKey == pass && !object.shape->flat &&
             MaskHas(object.shape->maskA, object.column, object.row);
    });
    // Heroes and boats of the cell's own row stand in front of the first
    // two layers; those of the row below in front of the third too.
    if (pass == 1) {
      drawNear(0, 2);
      if (heroApart && row == 8) DrawCurrentHero(column - 8, 1, at.x, at.y);
    } else if (pass == 2) {
      drawNear(3, 5);
      if (heroApart && row == 7) DrawCurrentHero(column - 8, 0, at.x, at.y);
    }
  }
}

void advManager::DrawShroudTile(int x, int y, int level, int column, int row) {
  if (!mapData->CellAt(x, y, level)) return;
  if (!gHideAdventureScreen && (GetShroudBits(x, y, level) & gTurn.localPlayerBit)) return;
  const piece at = tileAt(*this, column, row);
  const int code = gHideAdventureScreen ? 0 : GetShroudEdgeFrame(x, y, level);
  if (code == 0) {
    drawPiece(shroudSprite, ink::shadowed, 0, ((x * 85) ^ (y * 85)) / 64 & 3, at, false);
    return;
  }
  int n = code < 100 ? code : code - 100;
  if ((n == 1 || n == 5) && (x & 1)) ++n;
  if (n == 3 && (y & 1)) n = 4;
  drawPiece(shroudEdgeSprite, ink::shadowed, 0, n - 1, at, code >= 100);
}

// --- Heroes and boats ---

bool advManager::FindObjectNear(int x, int y, int level, int objectType, nearObjectRecord records[6]) {
  for (int k = 0; k < kNearObjectRecords; ++k) records[k] = nearObjectRecord{};
  if (gMapTerrainOnly || !mapData) return false;
  bool any = false;
  for (int k = 0; k < kNearObjectRecords; ++k) {
    const int dx = k % 3 - 1, dy = k / 3;
    const mapCell* cell = mapData->CellAt(x + dx, y + dy, level);
    if (!cell || cell->kind != objectType || !cell->HasFlag(kCellEntrance) || cell->value == kNoObject) continue;
    records[k] = nearObjectRecord{1, dx, dy, static_cast<int32_t>(cell->value)};
    any = true;
  }
  return any;
}

namespace {

// The piece of a 96 x 64 hero or boat picture that record k's tile shows.
piece occupantPiece(int k, int screenX, int screenY) {
  piece at;
  at.sx = 64 - kCellPixels * (k % 3);
  at.sy = 32 - kCellPixels * (k / 3);
  at.x = screenX;
  at.y = screenY;
  return at;
}

// Each sprite of a hero or boat in the facing's group, animated by the
// view's counter; boat sprites are indexed by kind - 1 and kinds other
// than 1-3 draw nothing.
struct occupantInk {
  const advManager& manager;
  piece at;
  int group;
  bool mirror;
  bool shadows;
  void operator()(const CSprite* sprite) const {
    drawPiece(sprite, shadows ? ink::shadow : ink::plain, group, animatedFrame(sprite, manager.animationFrame), at,
              mirror);
  }
};

void drawBoatSprites(advManager& manager, const boat& vessel, const occupantInk& draw, int flagColour) {
  const int kind = vessel.boatKind - 1;
  if (kind < 0 || kind >= advManager::kBoatKinds) return;
  const mapCell* cell = manager.mapData->CellAt(vessel.placement.x, vessel.placement.y, vessel.placement.level);
  if (!cell || !cell->HasFlag(kCellCoast)) draw(manager.boatMoveSprites[kind]);
  if (flagColour >= 0 && flagColour < kPlayerCount) draw(manager.boatFlagSprites[kind][flagColour]);
  draw(manager.boatSprites[kind]);
}

void drawHeroSprites(advManager& manager, int k, const nearObjectRecord& record, int screenX, int screenY,
                     bool shadows) {
  const hero* walker = heroOf(record.objectIndex);
  if (!walker || !manager.mapData) return;
  const occupantInk draw{manager, occupantPiece(k, screenX, screenY), walker->GetFacingSpriteGroup(),
                         facesLeft(walker->facing), shadows};
  const bool owned = walker->owner >= 0 && walker->owner < kPlayerCount;
  if (walker->flags & kHeroInBoat) {
    if (shadows && !owned) return;
    if (const boat* vessel = gGame->FindBoatOfHero(record.objectIndex, 1)) {
      drawBoatSprites(manager, *vessel, draw, vessel->owner);
    }
    return;
  }
  if (!owned) return;
  draw(manager.heroFlagSprites[walker->owner]);
  if (walker->heroClass >= 0 && walker->heroClass < kHeroClassCount) draw(manager.heroSprites[walker->heroClass]);
}

void drawEmptyBoat(advManager& manager, int k, const nearObjectRecord& record, int screenX, int screenY,
                   bool shadows) {
  const boat* vessel = boatOf(record.objectIndex);
  if (!vessel || !manager.mapData) return;
  const occupantInk draw{manager, occupantPiece(k, screenX, screenY), vessel->GetFacingSpriteGroup(),
                         facesLeft(vessel->facing), shadows};
  drawBoatSprites(manager, *vessel, draw, -1);
}

}  // namespace

void advManager::DrawHeroPiece(int piece, const nearObjectRecord& record, int screenX, int screenY) {
  drawHeroSprites(*this, piece, record, screenX, screenY, false);
}
void advManager::DrawHeroPieceShadow(int piece, const nearObjectRecord& record, int screenX, int screenY) {
  drawHeroSprites(*this, piece, record, screenX, screenY, true);
}
void advManager::DrawBoatPiece(int piece, const nearObjectRecord& record, int screenX, int screenY) {
  drawEmptyBoat(*this, piece, record, screenX, screenY, false);
}
void advManager::DrawBoatPieceShadow(int piece, const nearObjectRecord& record, int screenX, int screenY) {
  drawEmptyBoat(*this, piece, record, screenX, screenY, true);
}

// --- The lifted current hero ---

namespace {

// The current hero's sprites as the manager animates it apart from the map:
// its group and frame are the manager's, flags wave with the view's
// animation on top of that.
struct liftedHeroInk {
  piece at;
  int group;
  int frame;
  int flagFrame;
  bool mirror;
  bool shadows;
  void operator()(const CSprite* sprite, bool flag) const {
    if (!sprite) return;
    drawPiece(sprite, shadows ? ink::shadow : ink::plain, group, flag ? flagFrame : frame, at, mirror);
  }
};

// The hero (or its boat) through the ink; a shadow shows the hero or boat
// sprite only.
void drawLiftedHero(advManager& manager, const liftedHeroInk& draw) {
  const int heroId = gTurn.currentPlayer ? gTurn.currentPlayer->selectedHero : -1;
  const hero* walker = heroOf(heroId);
  if (!walker || !gMapAnimationOn) return;
  const int owner = walker->owner;
  const bool owned = owner >= 0 && owner < kPlayerCount;
  if (walker->flags & kHeroInBoat) {
    const boat* vessel = gGame->FindBoatOfHero(heroId, 1);
    const int kind = vessel ? vessel->boatKind - 1 : -1;
    if (kind < 0 || kind >= advManager::kBoatKinds) return;
    const mapCell* cell = manager.mapData ? manager.mapData->CellAt(walker->placement.x, walker->placement.y,
                                                                    walker->placement.level)
                                          : nullptr;
    if (!draw.shadows) {
      if (!cell || !cell->HasFlag(kCellCoast)) draw(manager.boatMoveSprites[kind], false);
      if (owned) draw(manager.boatFlagSprites[kind][owner], true);
    }
    draw(manager.boatSprites[kind], false);
    return;
  }
  if (!draw.shadows && owned) draw(manager.heroFlagSprites[owner], true);
  if (walker->heroClass >= 0 && walker->heroClass < kHeroClassCount) draw(manager.heroSprites[walker->heroClass], false);
}

liftedHeroInk liftedInk(const advManager& manager, const piece& at, bool shadows) {
  return liftedHeroInk{at,
                       manager.heroSpriteGroup,
                       manager.heroIdleFrame,
                       wrap(manager.animationFrame + manager.heroIdleFrame, 8),
                       facesLeft(manager.heroFacing),
                       shadows};
}

piece liftedTile(int tileColumn, int tileRow, int screenX, int screenY) {
  piece at;
  at.sx = tileColumn * kCellPixels;
  at.sy = tileRow * kCellPixels;
  at.x = screenX;
  at.y = screenY;
  return at;
}

// The hero's 96 x 64 picture stands with its bottom-middle cell on the
// view's centre cell.
constexpr int kLiftedHeroX = (kMapViewCentreX - 1) * kCellPixels;
constexpr int kLiftedHeroY = (kMapViewCentreY - 1) * kCellPixels + kMapViewTop;

}  // namespace

// While a step is animated the whole picture is drawn over the scrolling
// view (DrawMovingHero); standing, it is drawn tile by tile among the
// objects of its cells.
void advManager::DrawCurrentHero(int tileColumn, int tileRow, int screenX, int screenY) {
  if (busyWalking) return;
  drawLiftedHero(*this, liftedInk(*this, liftedTile(tileColumn, tileRow, screenX, screenY), false));
}

void advManager::DrawCurrentHeroShadow(int tileColumn, int tileRow, int screenX, int screenY) {
  if (busyWalking) return;
  drawLiftedHero(*this, liftedInk(*this, liftedTile(tileColumn, tileRow, screenX, screenY), true));
}

void advManager::DrawMovingHero() {
  if (!busyWalking) {
    heroIdleFrame = 0;
    return;
  }
  piece at;
  at.width = 3 * kCellPixels;
  at.height = 2 * kCellPixels;
  at.x = kLiftedHeroX;
  at.y = kLiftedHeroY;
  drawLiftedHero(*this, liftedInk(*this, at, true));
  drawLiftedHero(*this, liftedInk(*this, at, false));
  heroIdleFrame = (heroIdleFrame + 1) % 8;
  if (heroIdleFrame == 0 && gPendingMoveSound) {
    sample* next = gPendingMoveSound;
    gPendingMoveSound = nullptr;
    if (gHeroMoveSound && gSoundManager) gSoundManager->StopChannel(gHeroMoveSound);
    next->playCount = 0;
    gHeroMoveSound = gSoundManager ? std::max(0, gSoundManager->PlaySample(next, 0)) : 0;
  }
}

// --- Owners, shroud edges and the border ---

int advManager::GetObjectOwner(const mapCell& cell) {
  int kind = cell.kind;
  uint32_t value = cell.value;
  if (kind == kObjectHero) {
    const hero* standing = heroOf(static_cast<int32_t>(cell.value));
    if (!standing) return -1;
    kind = standing->placement.savedObjectKind;
    value = static_cast<uint32_t>(standing->placement.savedObjectIndex);
  }
  return ObjectOwnerOfKind(kind, value);
}

int advManager::GetShroudEdgeFrame(int x, int y, int level) {
  const int size = mapData ? mapData->size : 0;
  int mask = 0;
  // Beyond the map counts as unseen.
  if (x <= 0) mask |= 1 << 3 | 1 << 6 | 1 << 7;
  if (x >= size - 1) mask |= 1 << 1 | 1 << 4 | 1 << 5;
  if (y <= 0) mask |= 1 << 0 | 1 << 4 | 1 << 7;
  if (y >= size - 1) mask |= 1 << 2 | 1 << 5 | 1 << 6;
  static constexpr int kNeighbours[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  for (int bit = 0; bit < 8; ++bit) {
    if (mask & (1 << bit)) continue;
    if (!(GetShroudBits(x + kNeighbours[bit][0], y + kNeighbours[bit][1], level) & gTurn.localPlayerBit)) mask |= 1 << bit;
  }
  return ShroudEdgeCode(mask);
}

void advManager::DrawMapBorder() {
  static constexpr int kCorners[4][2] = {{6, 6}, {556, 6}, {6, 508}, {556, 508}};
  static constexpr int kCornerSize = 46;
  const screenCanvas screen = ScreenCanvas(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  const int colour = gGame ? gGame->GetLocalPlayerIndex() : 0;
  for (int i = 0; i < 4; ++i) {
    if (!cornerSprites[i] || !screen.pixels) continue;
    cornerSprites[i]->DrawFrame(0, colour, 0, 0, kCornerSize, kCornerSize, screen.pixels, kCorners[i][0],
                                kCorners[i][1], screen.width, screen.height, screen.pitch, false, true);
  }
}
