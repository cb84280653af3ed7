// The view world's picture: every cell composed at full size from the
// adventure map's own graphics in one scratch tile, layer by layer, and
// copied into the map area through the zoom's pixel table; then the legend
// symbols on towns, heroes, artifacts, mines and resources.
#include "game/adventure/view_world.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_view.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/bitmap16.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/state/def_template_sprite.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kTile = kCellPixels;
constexpr int kMapRight = kMapViewLeft + kMapViewWidth;
constexpr int kMapBottom = kMapViewTop + kMapViewHeight;
constexpr int kLayers = 6;
constexpr int kFirstScenery = 114;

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

  uint16_t* pixels() const { return gViewWorld.scratch ? reinterpret_cast<uint16_t*>(gViewWorld.scratch->GetPixels()) : nullptr; }
  int pitch() const { return gViewWorld.scratch ? gViewWorld.scratch->GetPitch() : 0; }
  int side() const { return gViewWorld.scratch ? std::min(gViewWorld.scratch->GetWidth(), gViewWorld.scratch->GetHeight()) : 0; }

  // A pass starts with nothing drawn; the tile is cleared only when the
  // pass draws (mark), and only where the last drawing could have reached.
  void clear() { drawn = false; }
  // Only the rows the zoom's pixel table samples are ever read back, so
  // only they are cleared.
  void mark() {
    if (!drawn && gScratchDirty) {
      uint16_t* p = pixels();
      const int rows = std::min(gViewWorld.tileSize, 16);
      const size_t bytes = static_cast<size_t>(std::min(side(), kTile)) * 2;
      for (int i = 0; p && i < rows; ++i) {
        const int row = gViewWorld.pixelMap[i];
        if (row < 0 || row >= std::min(side(), kTile)) continue;
        std::memset(reinterpret_cast<uint8_t*>(p) + static_cast<ptrdiff_t>(row) * pitch(), 0, bytes);
      }
    }
    drawn = true;
    gScratchDirty = true;
  }
};

#define SCRATCH_TARGET(t) t.pixels(), 0, 0, t.side(), t.side(), t.pitch()

// The columns j (0 .. tile - 1) and rows i of a tile at (px, py) that fall
// inside the map area and the back buffer: [first, last).
struct tileClip {
  int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
};
tileClip clipTile(const Bitmap16Bit& back, int px, int py, int tile) {
  tileClip c;
  c.firstColumn = std::max(0, kMapViewLeft - px);
  c.lastColumn = std::min(tile, std::min(kMapRight, back.GetWidth()) - px);
  c.firstRow = std::max(0, kMapViewTop - py);
  c.lastRow = std::min(tile, std::min(kMapBottom, back.GetHeight()) - py);
  return c;
}

// The scratch tile, scaled by the pixel table, into the back buffer at the
// cell's tile; transparent (0) pixels and pixels off the map area skipped.
void copyScaled(const cellTile& t) {
  if (!t.drawn || !t.pixels()) return;
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  const int tile = std::min(gViewWorld.tileSize, 16);
  const tileClip clip = clipTile(*back, t.px, t.py, tile);
  uint8_t* base = reinterpret_cast<uint8_t*>(back->GetPixels());
  const uint8_t* source = reinterpret_cast<const uint8_t*>(t.pixels());
  for (int i = clip.firstRow; i < clip.lastRow; ++i) {
    const auto* from = reinterpret_cast<const uint16_t*>(source + static_cast<ptrdiff_t>(gViewWorld.pixelMap[i]) * t.pitch());
    auto* to = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(t.py + i) * back->GetPitch());
    for (int j = clip.firstColumn; j < clip.lastColumn; ++j) {
      if (const uint16_t pixel = from[gViewWorld.pixelMap[j]]) to[t.px + j] = pixel;
    }
  }
}

// An object piece: its sprite, frame, source corner, ink and outline colour.
struct pieceKey {
  const void* sprite;
  int frame, sx, sy, how, colour;
  bool operator==(const pieceKey&) const = default;
};
struct pieceHash {
  size_t operator()(const pieceKey& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.sprite);
    for (int v : {k.frame, k.sx, k.sy, k.how, k.colour}) h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};
// A legend symbol's 32 x 32 frame decoded once: its pixels and the runs of
// each row that the frame draws.
struct decodedSymbol {
  struct run {
    int row, first, length;
  };
  uint16_t pixels[kTile * kTile];
  std::vector<run> runs;
};
// Ground tiles (by sprite, frame and mirroring) and object pieces already
// scaled, each kept as tile x tile pixels at an offset of one store, and
// the legend's frames decoded: a level repeats few of them, so each is
// composed once. They are kept from one picture to the next for the zoom's
// pixel table and symbol sprite they were made with, until a window opens
// or closes (ForgetViewWorldPictures): the sprites they were taken from live
// at least that long.
struct scaledTiles {
  std::vector<uint16_t> store;
  std::unordered_map<uint64_t, size_t> tiles;
  std::unordered_map<pieceKey, size_t, pieceHash> pieces;
  std::unordered_map<int, std::unique_ptr<decodedSymbol>> symbols;
  int tileSize = 0;
  int pixelMap[16] = {};
  const CSprite* symbolSprite = nullptr;

  void forget() {
    store.clear();
    tiles.clear();
    pieces.clear();
    symbols.clear();
    tileSize = 0;
    symbolSprite = nullptr;
  }
  // Forgets what was made for another zoom or symbol sprite.
  void keepFor(int tile, const CSprite* legend) {
    const int side = std::min(tile, 16);
    if (tile != tileSize || !std::equal(pixelMap, pixelMap + side, gViewWorld.pixelMap)) {
      store.clear();
      tiles.clear();
      pieces.clear();
      tileSize = tile;
      std::copy(gViewWorld.pixelMap, gViewWorld.pixelMap + side, pixelMap);
    }
    if (legend != symbolSprite) {
      symbols.clear();
      symbolSprite = legend;
    }
  }
};
scaledTiles gPictureCache;
scaledTiles* gScaledTiles = nullptr;

// A scaled tile (tile x tile pixels) into the back buffer at the cell's
// tile, skipping transparent pixels and pixels off the map area.
void copyTile(const cellTile& t, size_t offset) {
  Bitmap16Bit* back = BackBuffer();
  const int side = std::min(gViewWorld.tileSize, 16);
  if (!back || !gScaledTiles || offset + static_cast<size_t>(side) * side > gScaledTiles->store.size()) return;
  const uint16_t* tile = gScaledTiles->store.data() + offset;
  const tileClip clip = clipTile(*back, t.px, t.py, side);
  uint8_t* base = reinterpret_cast<uint8_t*>(back->GetPixels());
  for (int i = clip.firstRow; i < clip.lastRow; ++i) {
    const uint16_t* from = tile + i * side;
    auto* to = reinterpret_cast<uint16_t*>(base + static_cast<ptrdiff_t>(t.py + i) * back->GetPitch());
    for (int j = clip.firstColumn; j < clip.lastColumn; ++j) {
      if (const uint16_t pixel = from[j]) to[t.px + j] = pixel;
    }
  }
}

// The scratch tile scaled by the pixel table, added to the store; its
// offset there.
size_t scaledScratch(const cellTile& t) {
  const int side = std::min(gViewWorld.tileSize, 16);
  std::vector<uint16_t>& store = gScaledTiles->store;
  const size_t offset = store.size();
  store.resize(offset + static_cast<size_t>(side) * side, 0);
  const uint8_t* source = reinterpret_cast<const uint8_t*>(t.pixels());
  if (!t.drawn || !source) return offset;
  uint16_t* tile = store.data() + offset;
  for (int i = 0; i < side; ++i) {
    const auto* from = reinterpret_cast<const uint16_t*>(source + static_cast<ptrdiff_t>(gViewWorld.pixelMap[i]) * t.pitch());
    for (int j = 0; j < side; ++j) tile[i * side + j] = from[gViewWorld.pixelMap[j]];
  }
  return offset;
}

// The viewing player's shroud bit, taken once a picture; 0 for none.
uint16_t gViewerBit = 0;

bool explored(int x, int y, int level) { return (GetShroudBits(x, y, level) & gViewerBit) != 0; }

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
  const size_t tile = scaledScratch(t);
  gScaledTiles->tiles.emplace(key, tile);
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

// The sprite of each template, looked up once a picture (null: not yet).
std::vector<const CSprite*> gTemplateSprites;
std::vector<uint8_t> gTemplateLooked;

const CSprite* templateSprite(const mapData& map, size_t index) {
  if (index < gTemplateLooked.size() && gTemplateLooked[index]) return gTemplateSprites[index];
  const auto* sprite = dynamic_cast<const defTemplateSprite*>(map.templateSprites[index].get());
  const CSprite* found = sprite ? sprite->GetSprite() : nullptr;
  if (index < gTemplateLooked.size()) {
    gTemplateLooked[index] = 1;
    gTemplateSprites[index] = found;
  }
  return found;
}

bool resolveEntry(const mapData& map, const cellObjectRef& reference, entry& out) {
  if (!reference.InFootprint() || reference.objectIndex >= map.objects.size()) return false;
  const mapObject& object = map.objects[reference.objectIndex];
  if (object.templateIndex >= map.templates.size() || object.templateIndex >= map.templateSprites.size()) return false;
  out.object = &object;
  out.shape = &map.templates[object.templateIndex];
  out.sprite = templateSprite(map, object.templateIndex);
  out.column = reference.Column();
  out.row = reference.Row();
  out.layer = reference.orderKey;
  return out.sprite != nullptr;
}

enum class objectInk { plain, owned };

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
  if (gScaledTiles) {
    const int colour = how == objectInk::owned ? ownerColourOf(t, e) : -1;
    const pieceKey key{e.sprite, frame, sx, sy, static_cast<int>(how), colour};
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
      const size_t scaled = scaledScratch(piece);
      found = gScaledTiles->pieces.emplace(key, scaled).first;
    } else if (t.drawn) {
      copyScaled(t);
      t.drawn = false;
    }
    copyTile(t, found->second);
    return;
  }
  t.mark();
  switch (how) {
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
  void operator()(const CSprite* sprite) const {
    const int frame = animated(sprite, group, t.manager.animationFrame);
    if (frame < 0) return;
    const int sx = 64 - kTile * (k % 3), sy = 32 - kTile * (k / 3);
    t.mark();
    sprite->DrawFrame(group, frame, sx, sy, kTile, kTile, SCRATCH_TARGET(t), mirror, true);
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

void DrawViewWorldHeroPart(cellTile& t, int k, const nearObjectRecord& record) {
  if (record.objectIndex < 0 || record.objectIndex >= hero::kIds) return;
  const hero& walker = gGame->heroes[record.objectIndex];
  const occupant draw{t, k, walker.GetFacingSpriteGroup(), facesLeft(walker.facing)};
  const bool owned = walker.owner >= 0 && walker.owner < kPlayerCount;
  if (walker.flags & kHeroInBoat) {
    if (const boat* vessel = gGame->FindBoatOfHero(record.objectIndex, 1)) drawBoat(t, *vessel, draw, vessel->owner);
    return;
  }
  if (!owned) return;
  draw(t.manager.heroFlagSprites[walker.owner]);
  if (walker.heroClass >= 0 && walker.heroClass < kHeroClassCount) draw(t.manager.heroSprites[walker.heroClass]);
}

void DrawViewWorldBoatPart(cellTile& t, int k, const nearObjectRecord& record) {
  if (record.objectIndex < 0 || static_cast<size_t>(record.objectIndex) >= gGame->boats.size()) return;
  const boat& vessel = gGame->boats[record.objectIndex];
  const occupant draw{t, k, vessel.GetFacingSpriteGroup(), facesLeft(vessel.facing)};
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
bool entryShown(const entry& e, bool seen) { return seen || (gViewWorld.revealTerrain && e.shape->kind >= kFirstScenery); }

void DrawViewWorldObjectPass(cellTile& t, const mapCell& cell, bool seen, bool occupantNear) {
  t.clear();
  nearObjectRecord heroes[kNearObjectRecords], boats[kNearObjectRecords];
  if (seen && occupantNear) {
    t.manager.FindObjectNear(t.x, t.y, t.level, kObjectHero, heroes);
    t.manager.FindObjectNear(t.x, t.y, t.level, kObjectBoat, boats);
  }
  auto drawNear = [&](int first, int last) {
    if (!seen || !occupantNear) return;
    for (int k = first; k <= last; ++k) {
      if (heroes[k].found) DrawViewWorldHeroPart(t, k, heroes[k]);
    }
    for (int k = first; k <= last; ++k) {
      if (boats[k].found) DrawViewWorldBoatPart(t, k, boats[k]);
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
  if (!gHideAdventureScreen && (GetShroudBits(t.x, t.y, t.level) & gTurn.localPlayerBit)) return;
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
    case 5: case 65: case 66: case 67: case 68: case 69: return seen || gViewWorld.showArtifactSymbols ? 2 : -1;
    case kObjectHero: case 70: return seen || gViewWorld.showHeroSymbols ? 1 : -1;
    case kObjectMine:
      if (subtype < 0 || subtype > 6) return -1;
      return seen || gViewWorld.showMineSymbols ? 5 + subtype : -1;
    case 76: case 79:
      if (subtype < 0 || subtype > 6) return -1;
      return seen || gViewWorld.showResourceSymbols ? 12 + subtype : -1;
    case 77: case kObjectTown: return seen || gViewWorld.showTownSymbols ? 0 : -1;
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
  const CSprite* symbols = gViewWorld.symbols;
  Bitmap16Bit* back = BackBuffer();
  if (!symbols || !back || frame >= framesOf(symbols, 0)) return;
  const int d = static_cast<int>((32 - gViewWorld.scale) * 0.5f);
  const int dx = t.px - d, dy = t.py - d;
  // Clipped to the map area: the buffer handed over is the map area alone.
  const int left = kMapViewLeft, top = kMapViewTop;
  const int width = std::min(kMapViewWidth, back->GetWidth() - left);
  const int height = std::min(kMapViewHeight, back->GetHeight() - top);
  if (width <= 0 || height <= 0) return;
  uint16_t* area = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(back->GetPixels()) +
                                               static_cast<ptrdiff_t>(top) * back->GetPitch()) + left;
  if (!gScaledTiles) {
    symbols->DrawFrame(0, frame, 0, 0, kTile, kTile, area, dx - left, dy - top, width, height, back->GetPitch(), false,
                       true);
    return;
  }
  // Each frame is decoded once a picture, twice over: into black and into
  // white, so that the pixels the frame draws are those where both agree.
  std::unique_ptr<decodedSymbol>& decoded = gScaledTiles->symbols[frame];
  if (!decoded) {
    decoded = std::make_unique<decodedSymbol>();
    uint16_t other[kTile * kTile];
    std::fill(std::begin(decoded->pixels), std::end(decoded->pixels), 0);
    std::fill(std::begin(other), std::end(other), 0xFFFF);
    symbols->DrawFrame(0, frame, 0, 0, kTile, kTile, decoded->pixels, 0, 0, kTile, kTile, kTile * 2, false, true);
    symbols->DrawFrame(0, frame, 0, 0, kTile, kTile, other, 0, 0, kTile, kTile, kTile * 2, false, true);
    for (int row = 0; row < kTile; ++row) {
      for (int column = 0; column < kTile;) {
        auto drawn = [&](int c) { return decoded->pixels[row * kTile + c] == other[row * kTile + c]; };
        if (!drawn(column)) {
          ++column;
          continue;
        }
        const int first = column;
        while (column < kTile && drawn(column)) ++column;
        decoded->runs.push_back({row, first, column - first});
      }
    }
  }
  const int pitch = back->GetPitch();
  const int ax = dx - left, ay = dy - top;
  for (const decodedSymbol::run& run : decoded->runs) {
    const int y = ay + run.row;
    if (y < 0 || y >= height) continue;
    const int first = std::max(run.first, -ax), end = std::min(run.first + run.length, width - ax);
    if (first >= end) continue;
    auto* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(area) + static_cast<ptrdiff_t>(y) * pitch);
    std::memcpy(to + ax + first, decoded->pixels + run.row * kTile + first, static_cast<size_t>(end - first) * 2);
  }
}

void DrawViewWorldSymbolPass(cellTile& t, const mapCell& cell) {
  if (!cell.HasFlag(kCellEntrance)) return;
  const bool seen = (GetShroudBits(t.x, t.y, t.level) & gTurn.localPlayerBit) != 0;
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
  const int tile = gViewWorld.tileSize;
  const int viewer = gGame->GetLocalPlayerIndex();
  gViewerBit = viewer >= 0 && viewer < kPlayerCount ? static_cast<uint16_t>(1 << viewer) : 0;
  gPictureCache.keepFor(tile, gViewWorld.symbols);
  gScaledTiles = &gPictureCache;
  // The shadows of objects, heroes and boats only darken what lies under
  // them, and each cell's are composed in the cleared tile, where darkening
  // leaves every pixel transparent: they never reach the picture, so their
  // pass between the flat objects and the objects is not run.
  enum pass { terrain, river, road, flat, objects, shroud, symbols };
  // What every pass asks of a cell, read once: the cell, whether the viewer
  // explored it, and whether a hero or a boat stands where the six places
  // near it (one row down, a column either side) could find one.
  const int gridColumns = columns + 2, gridRows = rows + 2;
  struct cellInfo {
    const mapCell* cell;
    bool seen;
    bool occupantNear;
  };
  std::vector<cellInfo> grid(static_cast<size_t>(gridColumns) * gridRows);
  std::vector<uint8_t> occupied(static_cast<size_t>(gridColumns + 2) * (gridRows + 1), 0);
  for (int r = -1; r <= rows + 1; ++r) {
    for (int c = -2; c <= columns + 1; ++c) {
      const mapCell* cell = map.CellAt(x0 + c, y0 + r, level);
      if (cell && (cell->kind == kObjectHero || cell->kind == kObjectBoat)) {
        occupied[static_cast<size_t>(r + 1) * (gridColumns + 2) + (c + 2)] = 1;
      }
    }
  }
  for (int r = -1; r <= rows; ++r) {
    for (int c = -1; c <= columns; ++c) {
      cellInfo& info = grid[static_cast<size_t>(r + 1) * gridColumns + (c + 1)];
      info.cell = map.CellAt(x0 + c, y0 + r, level);
      info.seen = info.cell && explored(x0 + c, y0 + r, level);
      info.occupantNear = false;
      for (int k = 0; k < kNearObjectRecords && !info.occupantNear; ++k) {
        const int nc = c + k % 3 - 1, nr = r + k / 3;
        info.occupantNear = occupied[static_cast<size_t>(nr + 1) * (gridColumns + 2) + (nc + 2)] != 0;
      }
    }
  }
  gTemplateSprites.assign(map.templateSprites.size(), nullptr);
  gTemplateLooked.assign(map.templateSprites.size(), 0);
  for (int p = terrain; p <= symbols; ++p) {
    if (p == shroud && gViewWorld.revealTerrain) continue;
    for (int r = -1; r <= rows; ++r) {
      for (int c = -1; c <= columns; ++c) {
        const cellInfo& info = grid[static_cast<size_t>(r + 1) * gridColumns + (c + 1)];
        if (!info.cell) continue;
        const mapCell& cell = *info.cell;
        const int x = x0 + c, y = y0 + r;
        cellTile t{manager, map, x, y, level, gViewWorld.originX + c * tile, gViewWorld.originY + kMapViewTop + r * tile};
        const bool seen = info.seen;
        const bool ground = seen || gViewWorld.revealTerrain;
        switch (p) {
          case terrain: if (ground) DrawViewWorldTerrainPass(t, cell); break;
          case river: if (ground) DrawViewWorldRiverPass(t, cell); break;
          case road: if (ground) DrawViewWorldRoadPass(t, cell); break;
          case flat: if (ground && !cell.objectRefs.empty()) DrawViewWorldFlatObjectPass(t, cell); break;
          case objects:
            if (seen || !cell.objectRefs.empty()) DrawViewWorldObjectPass(t, cell, seen, info.occupantNear);
            break;
          case shroud: if (seen) DrawViewWorldShroudPass(t); break;
          case symbols: DrawViewWorldSymbolPass(t, cell); break;
          default: break;
        }
      }
    }
  }
  gScaledTiles = nullptr;
  manager.DrawMapBorder();
}

void ForgetViewWorldPictures() { gPictureCache.forget(); }
