// The view world's picture: every cell composed at full size from the
// adventure map's own graphics in one scratch tile, layer by layer, and
// copied into the map area through the zoom's pixel table; then the legend
// symbols on towns, heroes, artifacts, mines and resources.
#include "game/adventure/view_world.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_view.h"
#include "game/heroes/hero_record.h"
#include "game/resources/bitmap16.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/state/def_template_sprite.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_globals.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kTile = kCellPixels;
constexpr int kMapRight = kMapViewLeft + kMapViewWidth;
constexpr int kMapBottom = kMapViewTop + kMapViewHeight;
constexpr int kLayers = 6;
constexpr int kFirstScenery = 114;
constexpr int kHeroClasses = 16;
constexpr uint16_t kTerrainMirror = 0x01, kTerrainFlip = 0x02;
constexpr uint16_t kRiverMirror = 0x04, kRiverFlip = 0x08;
constexpr uint16_t kRoadMirror = 0x10, kRoadFlip = 0x20;

// The scratch tile holds pixels of an earlier draw.
bool gScratchDirty = true;

// One pass over one cell: the scratch tile, what the pass drew into it and
// where the cell's tile lies in the map area.
struct cellTile {
  advManager& manager;
  const mapData& map;
  int x, y, level;
  int px, py;
  bool drawn = false;

  uint16_t* pixels() const { return gViewWorldScratch ? reinterpret_cast<uint16_t*>(gViewWorldScratch->GetPixels()) : nullptr; }
  int pitch() const { return gViewWorldScratch ? gViewWorldScratch->GetPitch() : 0; }
  int side() const { return gViewWorldScratch ? std::min(gViewWorldScratch->GetWidth(), gViewWorldScratch->GetHeight()) : 0; }

  // A pass starts with nothing drawn; the tile is cleared only when the
  // pass draws (mark), and only where the last drawing could have reached.
  void clear() { drawn = false; }
  void mark() {
    if (!drawn && gScratchDirty) {
      uint16_t* p = pixels();
      const int rows = std::min(side(), kTile);
      for (int row = 0; p && row < rows; ++row) {
        std::memset(reinterpret_cast<uint8_t*>(p) + static_cast<ptrdiff_t>(row) * pitch(), 0,
                    static_cast<size_t>(std::min(side(), kTile)) * 2);
      }
    }
    drawn = true;
    gScratchDirty = true;
  }
};

#define SCRATCH_TARGET(t) t.pixels(), 0, 0, t.side(), t.side(), t.pitch()

// The scratch tile, scaled by the pixel table, into the back buffer at the
// cell's tile; transparent (0) pixels and pixels off the map area skipped.
void copyScaled(const cellTile& t) {
  if (!t.drawn || !t.pixels()) return;
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  const int tile = std::min(gViewWorldTileSize, 16);
  const int width = back->GetWidth(), height = back->GetHeight();
  uint8_t* base = reinterpret_cast<uint8_t*>(back->GetPixels());
  const uint8_t* source = reinterpret_cast<const uint8_t*>(t.pixels());
  for (int i = 0; i < tile; ++i) {
    const int dy = t.py + i;
    if (dy < kMapViewTop || dy >= kMapBottom || dy >= height) continue;
    const auto* from = reinterpret_cast<const uint16_t*>(source + static_cast<ptrdiff_t>(gViewWorldPixelMap[i]) * t.pitch());
    auto* to = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(dy) * back->GetPitch());
    for (int j = 0; j < tile; ++j) {
      const int dx = t.px + j;
      if (dx < kMapViewLeft || dx >= kMapRight || dx >= width) continue;
      const uint16_t pixel = from[gViewWorldPixelMap[j]];
      if (pixel) to[dx] = pixel;
    }
  }
}

// Ground tiles already scaled in this drawing, by sprite, frame and
// mirroring: a level repeats few of them, so each is composed once.
struct scaledTiles {
  std::unordered_map<uint64_t, std::vector<uint16_t>> tiles;
  // Object pieces by sprite, frame, source corner, ink and outline colour.
  std::map<std::tuple<const void*, int, int, int, int, int>, std::vector<uint16_t>> pieces;
};
scaledTiles* gScaledTiles = nullptr;

// A scaled tile (tile x tile pixels) into the back buffer at the cell's
// tile, skipping transparent pixels and pixels off the map area.
void copyTile(const cellTile& t, const std::vector<uint16_t>& tile) {
  Bitmap16Bit* back = BackBuffer();
  const int side = std::min(gViewWorldTileSize, 16);
  if (!back || static_cast<int>(tile.size()) < side * side) return;
  uint8_t* base = reinterpret_cast<uint8_t*>(back->GetPixels());
  for (int i = 0; i < side; ++i) {
    const int dy = t.py + i;
    if (dy < kMapViewTop || dy >= kMapBottom || dy >= back->GetHeight()) continue;
    auto* to = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(dy) * back->GetPitch());
    for (int j = 0; j < side; ++j) {
      const int dx = t.px + j;
      if (dx < kMapViewLeft || dx >= kMapRight || dx >= back->GetWidth()) continue;
      if (const uint16_t pixel = tile[i * side + j]) to[dx] = pixel;
    }
  }
}

// The scratch tile scaled by the pixel table.
std::vector<uint16_t> scaledScratch(const cellTile& t) {
  const int side = std::min(gViewWorldTileSize, 16);
  std::vector<uint16_t> tile(static_cast<size_t>(side) * side, 0);
  const uint8_t* source = reinterpret_cast<const uint8_t*>(t.pixels());
  if (!t.drawn || !source) return tile;
  for (int i = 0; i < side; ++i) {
    const auto* from = reinterpret_cast<const uint16_t*>(source + static_cast<ptrdiff_t>(gViewWorldPixelMap[i]) * t.pitch());
    for (int j = 0; j < side; ++j) tile[i * side + j] = from[gViewWorldPixelMap[j]];
  }
  return tile;
}

bool explored(int x, int y, int level) {
  const int local = gGame ? gGame->GetLocalPlayerIndex() : 0;
  return local >= 0 && local < 8 && (GetShroudBits(x, y, level) & (1 << local));
}

int framesOf(const CSprite* sprite, int group) { return sprite ? sprite->FrameCount(group) : 0; }

// A frame of an animation counter in the group, -1 when the sprite or the
// group has none.
int animated(const CSprite* sprite, int group, int counter) {
  const int frames = framesOf(sprite, group);
  if (frames <= 0) return -1;
  return ((counter % frames) + frames) % frames;
}

void drawTileSprite(cellTile& t, const CSprite* sprite, int frame, bool mirror, bool flip) {
  if (!sprite || frame < 0 || frame >= framesOf(sprite, 0)) return;
  const uint64_t key = (reinterpret_cast<uintptr_t>(sprite) << 12) ^ (static_cast<uint64_t>(frame) << 2) ^
                       (mirror ? 1 : 0) ^ (flip ? 2 : 0);
  if (gScaledTiles) {
    if (auto found = gScaledTiles->tiles.find(key); found != gScaledTiles->tiles.end()) {
      copyTile(t, found->second);
      return;
    }
  }
  t.mark();
  sprite->DrawFlipped(frame, 0, 0, kTile, kTile, SCRATCH_TARGET(t), mirror, flip);
  if (!gScaledTiles) {
    copyScaled(t);
    return;
  }
  const auto& tile = gScaledTiles->tiles.emplace(key, scaledScratch(t)).first->second;
  copyTile(t, tile);
}

// An entry of the cell's object list with its template and sprite.
struct entry {
  const mapObject* object = nullptr;
  const objectTemplate* shape = nullptr;
  const CSprite* sprite = nullptr;
  int column = 0;
  int row = 0;
  int layer = 0;
};

bool resolveEntry(const mapData& map, const cellObjectRef& reference, entry& out) {
  if (!reference.InFootprint() || reference.objectIndex >= map.objects.size()) return false;
  const mapObject& object = map.objects[reference.objectIndex];
  if (object.templateIndex >= map.templates.size() || object.templateIndex >= map.templateSprites.size()) return false;
  const auto* sprite = dynamic_cast<const defTemplateSprite*>(map.templateSprites[object.templateIndex].get());
  out.object = &object;
  out.shape = &map.templates[object.templateIndex];
  out.sprite = sprite ? sprite->GetSprite() : nullptr;
  out.column = reference.Column();
  out.row = reference.Row();
  out.layer = reference.orderKey;
  return out.sprite != nullptr;
}

enum class objectInk { plain, shadow, owned };

int ownerColourOf(const cellTile& t, const entry& e) {
  const mapPoint entrance = e.object->GetEntrancePoint();
  const mapCell* cell = entrance.IsNone() ? nullptr : t.map.CellAt(entrance.x(), entrance.y(), t.level);
  const int owner = cell ? t.manager.GetObjectOwner(*cell) : -1;
  return ResourceManager::GamePaletteColour(OwnerPaletteEntry(owner));
}

void drawEntry(cellTile& t, const entry& e, objectInk how) {
  const int frames = framesOf(e.sprite, 0);
  const int frame = frames > 0 ? static_cast<int>((e.object->randomByte + static_cast<uint32_t>(t.manager.animationFrame)) % frames) : 0;
  if (frame >= frames) return;
  const int sx = (e.shape->width - 1 - e.column) * kTile;
  const int sy = (e.shape->height - 1 - e.row) * kTile;
  // Pieces that do not depend on what lies below are scaled once and
  // copied; scaling pixel by pixel keeps the layers' order either way.
  if (gScaledTiles && how != objectInk::shadow) {
    const int colour = how == objectInk::owned ? ownerColourOf(t, e) : -1;
    const auto key = std::make_tuple(static_cast<const void*>(e.sprite), frame, sx, sy, static_cast<int>(how), colour);
    auto found = gScaledTiles->pieces.find(key);
    if (found == gScaledTiles->pieces.end()) {
      cellTile piece = t;
      piece.drawn = false;
      if (t.drawn) copyScaled(t);
      t.drawn = false;
      piece.mark();
      if (how == objectInk::owned) {
        e.sprite->DrawFrameShadowed(0, frame, sx, sy, kTile, kTile, SCRATCH_TARGET(piece), false,
                                    static_cast<uint16_t>(colour));
      } else {
        e.sprite->DrawFrame(0, frame, sx, sy, kTile, kTile, SCRATCH_TARGET(piece), false, true);
      }
      found = gScaledTiles->pieces.emplace(key, scaledScratch(piece)).first;
    } else if (t.drawn) {
      copyScaled(t);
      t.drawn = false;
    }
    copyTile(t, found->second);
    return;
  }
  t.mark();
  switch (how) {
    case objectInk::shadow: e.sprite->DrawFrameShadow(0, frame, sx, sy, kTile, kTile, SCRATCH_TARGET(t), false); break;
    case objectInk::plain: e.sprite->DrawFrame(0, frame, sx, sy, kTile, kTile, SCRATCH_TARGET(t), false, true); break;
    case objectInk::owned: {
      const mapPoint entrance = e.object->GetEntrancePoint();
      const mapCell* cell = entrance.IsNone() ? nullptr : t.map.CellAt(entrance.x(), entrance.y(), t.level);
      const int owner = cell ? t.manager.GetObjectOwner(*cell) : -1;
      e.sprite->DrawFrameShadowed(0, frame, sx, sy, kTile, kTile, SCRATCH_TARGET(t), false,
                                  ResourceManager::GamePaletteColour(OwnerPaletteEntry(owner)));
      break;
    }
  }
}

// --- Heroes and boats near a cell ---

struct occupant {
  cellTile& t;
  int k;
  int group;
  bool mirror;
  bool shadows;
  void operator()(const CSprite* sprite) const {
    const int frame = animated(sprite, group, t.manager.animationFrame);
    if (frame < 0) return;
    const int sx = 64 - kTile * (k % 3), sy = 32 - kTile * (k / 3);
    t.mark();
    if (shadows) {
      sprite->DrawFrameShadow(group, frame, sx, sy, kTile, kTile, SCRATCH_TARGET(t), mirror);
    } else {
      sprite->DrawFrame(group, frame, sx, sy, kTile, kTile, SCRATCH_TARGET(t), mirror, true);
    }
  }
};

bool facesLeft(int facing) { return facing >= 5 && facing <= 7; }

void drawBoat(cellTile& t, const boat& vessel, const occupant& draw, int flagColour) {
  const int kind = vessel.boatKind - 1;
  if (kind < 0 || kind >= advManager::kBoatKinds) return;
  const mapCell* cell = t.map.CellAt(vessel.placement.x, vessel.placement.y, vessel.placement.level);
  if (!cell || !cell->HasFlag(kCellCoast)) draw(t.manager.boatMoveSprites[kind]);
  if (flagColour >= 0 && flagColour < kPlayerCount) draw(t.manager.boatFlagSprites[kind][flagColour]);
  draw(t.manager.boatSprites[kind]);
}

void DrawViewWorldHeroPart(cellTile& t, int k, const nearObjectRecord& record, bool shadows) {
  if (record.objectIndex < 0 || record.objectIndex >= hero::kIds) return;
  const hero& walker = gGame->heroes[record.objectIndex];
  const occupant draw{t, k, walker.GetFacingSpriteGroup(), facesLeft(walker.facing), shadows};
  const bool owned = walker.owner >= 0 && walker.owner < kPlayerCount;
  if (walker.flags & kHeroInBoat) {
    if (const boat* vessel = gGame->FindBoatOfHero(record.objectIndex, 1)) drawBoat(t, *vessel, draw, vessel->owner);
    return;
  }
  if (!owned) return;
  draw(t.manager.heroFlagSprites[walker.owner]);
  if (walker.heroClass >= 0 && walker.heroClass < kHeroClasses) draw(t.manager.heroSprites[walker.heroClass]);
}

void DrawViewWorldBoatPart(cellTile& t, int k, const nearObjectRecord& record, bool shadows) {
  if (record.objectIndex < 0 || static_cast<size_t>(record.objectIndex) >= gGame->boats.size()) return;
  const boat& vessel = gGame->boats[record.objectIndex];
  const occupant draw{t, k, vessel.GetFacingSpriteGroup(), facesLeft(vessel.facing), shadows};
  drawBoat(t, vessel, draw, -1);
}

// --- The passes ---

void DrawViewWorldTerrainPass(cellTile& t, const mapCell& cell) {
  if (cell.terrain < 0 || cell.terrain >= advManager::kTerrainKinds) return;
  t.clear();
  drawTileSprite(t, t.manager.terrainSprites[cell.terrain], cell.terrainPicture, cell.HasFlag(kTerrainMirror),
                 cell.HasFlag(kTerrainFlip));
}

void DrawViewWorldRiverPass(cellTile& t, const mapCell& cell) {
  if (cell.river == 0 || cell.river >= advManager::kRiverKinds) return;
  t.clear();
  drawTileSprite(t, t.manager.riverSprites[cell.river], cell.riverPicture, cell.HasFlag(kRiverMirror),
                 cell.HasFlag(kRiverFlip));
}

void DrawViewWorldRoadPass(cellTile& t, const mapCell& cell) {
  if (cell.road == 0 || cell.road >= advManager::kRoadKinds) return;
  t.clear();
  drawTileSprite(t, t.manager.roadSprites[cell.road], cell.roadPicture, cell.HasFlag(kRoadMirror),
                 cell.HasFlag(kRoadFlip));
}

void DrawViewWorldFlatObjectPass(cellTile& t, const mapCell& cell) {
  t.clear();
  for (const cellObjectRef& reference : cell.objectRefs) {
    entry e;
    if (resolveEntry(t.map, reference, e) && e.shape->flat) drawEntry(t, e, objectInk::plain);
  }
  copyScaled(t);
}

// Unexplored objects show only when the terrain is revealed and they are
// scenery.
bool entryShown(const entry& e, bool seen) { return seen || (gViewRevealTerrain && e.shape->kind >= kFirstScenery); }

void DrawViewWorldShadowPass(cellTile& t, const mapCell& cell, bool seen) {
  t.clear();
  for (const cellObjectRef& reference : cell.objectRefs) {
    entry e;
    if (!resolveEntry(t.map, reference, e) || e.shape->flat) continue;
    if (!MaskHas(e.shape->maskB, e.column, e.row) || !entryShown(e, seen)) continue;
    drawEntry(t, e, objectInk::shadow);
  }
  if (seen) {
    nearObjectRecord heroes[kNearObjectRecords], boats[kNearObjectRecords];
    t.manager.FindObjectNear(t.x, t.y, t.level, kObjectHero, heroes);
    t.manager.FindObjectNear(t.x, t.y, t.level, kObjectBoat, boats);
    for (int k = 0; k < kNearObjectRecords; ++k) {
      if (heroes[k].found) DrawViewWorldHeroPart(t, k, heroes[k], true);
    }
    for (int k = 0; k < kNearObjectRecords; ++k) {
      if (boats[k].found) DrawViewWorldBoatPart(t, k, boats[k], true);
    }
  }
  copyScaled(t);
}

void DrawViewWorldObjectPass(cellTile& t, const mapCell& cell, bool seen) {
  t.clear();
  nearObjectRecord heroes[kNearObjectRecords], boats[kNearObjectRecords];
  if (seen) {
    t.manager.FindObjectNear(t.x, t.y, t.level, kObjectHero, heroes);
    t.manager.FindObjectNear(t.x, t.y, t.level, kObjectBoat, boats);
  }
  auto drawNear = [&](int first, int last) {
    if (!seen) return;
    for (int k = first; k <= last; ++k) {
      if (heroes[k].found) DrawViewWorldHeroPart(t, k, heroes[k], false);
    }
    for (int k = first; k <= last; ++k) {
      if (boats[k].found) DrawViewWorldBoatPart(t, k, boats[k], false);
    }
  };
  if (cell.objectRefs.empty()) {
    drawNear(0, kNearObjectRecords - 1);
  } else {
    for (int layer = 0; layer < kLayers; ++layer) {
      for (const cellObjectRef& reference : cell.objectRefs) {
        entry e;
        if (reference.orderKey != layer || !resolveEntry(t.map, reference, e) || e.shape->flat) continue;
        if (!MaskHas(e.shape->maskA, e.column, e.row) || !entryShown(e, seen)) continue;
        drawEntry(t, e, IsOwnableObjectType(e.shape->kind) ? objectInk::owned : objectInk::plain);
      }
      if (layer == 1) drawNear(0, 2);
      if (layer == 2) drawNear(3, 5);
    }
  }
  copyScaled(t);
}

void DrawViewWorldShroudPass(cellTile& t) {
  if (!gHideAdventureScreen && (GetShroudBits(t.x, t.y, t.level) & gLocalPlayerBit)) return;
  t.clear();
  const int code = gHideAdventureScreen ? 0 : t.manager.GetShroudEdgeFrame(t.x, t.y, t.level);
  if (code == 0) {
    const CSprite* shroud = t.manager.shroudSprite;
    const int frame = ((85 * t.x) ^ (85 * t.y)) / 64 % 4;
    if (shroud && frame < framesOf(shroud, 0)) {
      t.mark();
      shroud->DrawFlippedWithShadow(frame, 0, 0, kTile, kTile, SCRATCH_TARGET(t), false, false);
    }
  } else {
    int e = code < 100 ? code : code - 100;
    if ((e == 1 || e == 5) && (t.x & 1)) ++e;
    if (e == 3 && (t.y & 1)) e = 4;
    const CSprite* edges = t.manager.shroudEdgeSprite;
    if (edges && e >= 1 && e - 1 < framesOf(edges, 0)) {
      t.mark();
      edges->DrawFlippedWithShadow(e - 1, 0, 0, kTile, kTile, SCRATCH_TARGET(t), code >= 100, false);
    }
  }
  copyScaled(t);
}

// The legend symbol of a cell's object kind and subtype; -1 none.
int symbolOf(int kind, int subtype, bool seen) {
  switch (kind) {
    case 5: case 65: case 66: case 67: case 68: case 69: return seen || gViewShowArtifactSymbols ? 2 : -1;
    case kObjectHero: case 70: return seen || gViewShowHeroSymbols ? 1 : -1;
    case kObjectMine:
      if (subtype < 0 || subtype > 6) return -1;
      return seen || gViewShowMineSymbols ? 5 + subtype : -1;
    case 76: case 79:
      if (subtype < 0 || subtype > 6) return -1;
      return seen || gViewShowResourceSymbols ? 12 + subtype : -1;
    case 77: case kObjectTown: return seen || gViewShowTownSymbols ? 0 : -1;
    default: return -1;
  }
}

void DrawViewWorldSymbol(cellTile& t, const mapCell& cell, int symbol) {
  int owner = -1;
  if (cell.kind == kObjectHero) {
    if (cell.value < static_cast<uint32_t>(hero::kIds)) owner = gGame->heroes[cell.value].owner;
  } else if (IsOwnableObjectType(cell.kind)) {
    owner = t.manager.GetObjectOwner(cell);
  }
  const int set = owner >= 0 && owner < kPlayerCount ? owner : kViewWorldNeutralSet;
  const int frame = symbol + kViewWorldSymbolSet * set;
  const CSprite* symbols = gViewWorldSymbols;
  Bitmap16Bit* back = BackBuffer();
  if (!symbols || !back || frame >= framesOf(symbols, 0)) return;
  const int d = static_cast<int>((32 - gViewWorldScale) * 0.5f);
  const int dx = t.px - d, dy = t.py - d;
  // Clipped to the map area: the buffer handed over is the map area alone.
  const int left = kMapViewLeft, top = kMapViewTop;
  const int width = std::min(kMapViewWidth, back->GetWidth() - left);
  const int height = std::min(kMapViewHeight, back->GetHeight() - top);
  if (width <= 0 || height <= 0) return;
  uint16_t* area = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(back->GetPixels()) +
                                               static_cast<ptrdiff_t>(top) * back->GetPitch()) + left;
  symbols->DrawFrame(0, frame, 0, 0, kTile, kTile, area, dx - left, dy - top, width, height, back->GetPitch(), false,
                     true);
}

void DrawViewWorldSymbolPass(cellTile& t, const mapCell& cell) {
  if (!cell.HasFlag(kCellEntrance)) return;
  const bool seen = (GetShroudBits(t.x, t.y, t.level) & gLocalPlayerBit) != 0;
  const int symbol = symbolOf(cell.kind, cell.subtype, seen);
  if (symbol >= 0) DrawViewWorldSymbol(t, cell, symbol);
}

}  // namespace

void DrawViewWorldMap(advManager& manager, int x0, int y0, int level, int columns, int rows) {
  if (!gGame) return;
  if (!manager.mapData) manager.mapData = &gGame->map;
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  back->FillRect(kMapViewLeft, kMapViewTop, kMapViewWidth, kMapViewHeight, 0);
  const mapData& map = *manager.mapData;
  const int tile = gViewWorldTileSize;
  scaledTiles cache;
  gScaledTiles = &cache;
  enum pass { terrain, river, road, flat, shadow, objects, shroud, symbols };
  for (int p = terrain; p <= symbols; ++p) {
    if (p == shroud && gViewRevealTerrain) continue;
    for (int r = -1; r <= rows; ++r) {
      for (int c = -1; c <= columns; ++c) {
        const int x = x0 + c, y = y0 + r;
        const mapCell* cell = map.CellAt(x, y, level);
        if (!cell) continue;
        cellTile t{manager, map, x, y, level, gViewWorldOriginX + c * tile, gViewWorldOriginY + kMapViewTop + r * tile};
        const bool seen = explored(x, y, level);
        const bool ground = seen || gViewRevealTerrain;
        switch (p) {
          case terrain: if (ground) DrawViewWorldTerrainPass(t, *cell); break;
          case river: if (ground) DrawViewWorldRiverPass(t, *cell); break;
          case road: if (ground) DrawViewWorldRoadPass(t, *cell); break;
          case flat: if (ground) DrawViewWorldFlatObjectPass(t, *cell); break;
          case shadow: DrawViewWorldShadowPass(t, *cell, seen); break;
          case objects: DrawViewWorldObjectPass(t, *cell, seen); break;
          case shroud: if (seen) DrawViewWorldShroudPass(t); break;
          case symbols: DrawViewWorldSymbolPass(t, *cell); break;
          default: break;
        }
      }
    }
  }
  gScaledTiles = nullptr;
  manager.DrawMapBorder();
}
