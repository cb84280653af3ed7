// The map's cells, their allocation, the shroud table and the team bits.
#include "game/state/map_data.h"

#include "game/state/game.h"
#include "game/state/game_events.h"

#include <algorithm>
#include <cstddef>

// Keeps the cells in one flat array, x fastest, then y, then level, beside a shroud table with one
// word per cell in the same order. Allocate sizes both, but the shroud functions measure positions
// by gMapWidth and gMapHeight, which start at 0 and are set by SetMapDimensions, so until then
// every position is outside the table. The table belongs to no mapData: allocating any map clears
// it, and destroying one leaves it.
int gMapWidth = 0;
int gMapHeight = 0;
bool gMapDimensionsSet = false;

namespace {

std::vector<uint16_t> gShroudTable;
uint16_t gShroudScratch = 0;

// Index of a cell in a table laid out like the cells, or -1 outside it.
// Computed in 64 bits so that no position can wrap into the table.
int64_t shroudIndex(int x, int y, int level) {
  // The level has no upper bound here; the table's length supplies it. With 36 x 36 on one level
  // the table has 1296 words, so (0, 0, 1) gives index 1296 and is refused below.
  if (x < 0 || y < 0 || level < 0 || x >= gMapWidth || y >= gMapHeight) return -1;
  const int64_t index = static_cast<int64_t>(x) +
                        static_cast<int64_t>(gMapWidth) *
                            (static_cast<int64_t>(y) + static_cast<int64_t>(gMapHeight) * level);
  return index < static_cast<int64_t>(gShroudTable.size()) ? index : -1;
}

}  // namespace

mapData::~mapData() {
  FreeCells();
  townEvents.clear();
  timedEvents.clear();
  quests.clear();
  rewards.clear();
  monsterTreasures.clear();
  guardedMessages.clear();
  templateSprites.clear();
  objects.clear();
  templates.clear();
}

bool mapData::Allocate(int newSize, bool newTwoLevels) {
  if (newSize < 1 || newSize > kMaxMapSize) return false;
  const size_t count = static_cast<size_t>(newSize) * static_cast<size_t>(newSize) * (newTwoLevels ? 2u : 1u);
  size = newSize;
  twoLevels = newTwoLevels;
  // Freeing first makes resize build every cell from its defaults; resizing a filled vector would
  // keep the old cells' contents.
  FreeCells();
  cells.resize(count);
  gShroudTable.assign(count, 0);
  return true;
}

bool mapData::AllocateForOverwrite(int newSize, bool newTwoLevels) {
  if (newSize < 1 || newSize > kMaxMapSize) return false;
  const size_t count = static_cast<size_t>(newSize) * static_cast<size_t>(newSize) * (newTwoLevels ? 2u : 1u);
  // Cells are reused only when size, levels and count all agree; the count also catches a map
  // whose cells were freed while its size stayed set. On reuse, rebuiltCells is left alone.
  if (size != newSize || twoLevels != newTwoLevels || cells.size() != count) return Allocate(newSize, newTwoLevels);
  gShroudTable.assign(count, 0);
  return true;
}

void mapData::FreeCells() {
  // Swapping with an empty vector gives the memory back, where clear would keep the capacity. The
  // noted indices go too, as they point into these cells.
  std::vector<mapCell>().swap(cells);
  rebuiltCells.clear();
  rebuiltCellsNoted = false;
}

void mapData::NoteRebuiltCells() {
  rebuiltCells.clear();
  for (size_t i = 0; i < cells.size(); ++i) {
    if (IsRebuiltAfterLoad(cells[i])) rebuiltCells.push_back(static_cast<uint32_t>(i));
  }
  rebuiltCellsNoted = true;
}

mapCell* mapData::CellAt(int x, int y, int level) {
  // IsInside looks only at size, which FreeCells does not reset, so freed cells need their own
  // test.
  if (!IsInside(x, y, level) || cells.empty()) return nullptr;
  const size_t n = static_cast<size_t>(size);
  return &cells[static_cast<size_t>(x) + n * (static_cast<size_t>(y) + n * static_cast<size_t>(level))];
}

const mapCell* mapData::CellAt(int x, int y, int level) const {
  return const_cast<mapData*>(this)->CellAt(x, y, level);
}

int BattleSiteVariant(const mapData& map, mapPoint position) {
  int a = 0, b = 0, c = 0;
  const int x = position.x(), y = position.y(), level = position.level();
  for (int cx = std::max(x - 3, 0); cx < std::min(x + 4, static_cast<int>(map.size)); ++cx) {
    for (int cy = std::max(y - 3, 0); cy < std::min(y + 4, static_cast<int>(map.size)); ++cy) {
      const mapCell* cell = map.CellAt(cx, cy, level);
      if (!cell) continue;
      switch (cell->kind) {
        case 114: case 115: case 135: case 137: case 155: case 159: case 160: ++a; break;
        case 119: ++b; break;
        case 123: case 133: case 134: case 136: case 157: case 158: ++c; break;
        default: break;
      }
    }
  }
  // A group must be strictly the largest to win, so ties fall through to 2: b = 3, c = 3, a = 1
  // gives 2. The counts are of cells, so an object deciding several cells counts once for each.
  if (b > a && b > c) return 0;
  if (c > a && c > b) return 1;
  return 2;
}

bool mapData::positionOf(const mapCell& cell, int* x, int* y, int* level) const {
  if (cells.empty() || &cell < cells.data() || &cell >= cells.data() + cells.size()) return false;
  // Inverts CellAt's layout. With size 36, index 1340 gives x = 8, y = 37 % 36 = 1 and level 1340
  // / 1296 = 1.
  const size_t index = static_cast<size_t>(&cell - cells.data());
  const size_t n = static_cast<size_t>(size);
  *x = static_cast<int>(index % n);
  *y = static_cast<int>((index / n) % n);
  *level = static_cast<int>(index / (n * n));
  return true;
}

void SetMapDimensions(int width, int height) {
  if (gMapDimensionsSet) return;
  gMapDimensionsSet = true;
  gMapWidth = width;
  gMapHeight = height;
  GameEvents().FreePathFinderArrays();
}

uint16_t GetShroudBits(int x, int y, int level) {
  const int64_t index = shroudIndex(x, y, level);
  return index < 0 ? 0 : gShroudTable[static_cast<size_t>(index)];
}

const uint16_t* GetShroudLevel(int level) {
  if (level < 0 || gMapWidth <= 0 || gMapHeight <= 0) return nullptr;
  const size_t levelSize = static_cast<size_t>(gMapWidth) * static_cast<size_t>(gMapHeight);
  // The whole level must fit, because the caller walks it through a bare pointer with no further
  // checks.
  if (levelSize * (static_cast<size_t>(level) + 1) > gShroudTable.size()) return nullptr;
  return gShroudTable.data() + levelSize * static_cast<size_t>(level);
}

uint16_t* GetShroudCell(int x, int y, int level) {
  const int64_t index = shroudIndex(x, y, level);
  if (index < 0) {
    // Zeroed on each request, so a value written through an earlier outside position is not read
    // back.
    gShroudScratch = 0;
    return &gShroudScratch;
  }
  return &gShroudTable[static_cast<size_t>(index)];
}

void FreeShroudTable() {
  std::vector<uint16_t>().swap(gShroudTable);
}

std::span<uint16_t> ShroudRow(int y, int level) {
  const int64_t index = shroudIndex(0, y, level);
  if (index < 0) return {};
  const size_t start = static_cast<size_t>(index);
  // Cuts the row short where the table ends before gMapWidth words are reached.
  const size_t width = std::min(static_cast<size_t>(gMapWidth), gShroudTable.size() - start);
  return std::span<uint16_t>(gShroudTable).subspan(start, width);
}

void SwapShroudTable(std::vector<uint16_t>& other) { gShroudTable.swap(other); }

size_t ShroudTableSize() {
  return gShroudTable.size();
}

void SetAlliedPlayerBits(uint16_t* word, uint16_t playerIndex) {
  if (playerIndex >= kPlayerCount) return;
  const int8_t* teams = gGame->header.teams;
  for (int i = 0; i < kPlayerCount; ++i) {
    // Player i has bit 5 + i. If only players 0 and 1 share a team, asking for either sets 0x20
    // and 0x40. The player's own bit is always among them.
    if (teams[i] == teams[playerIndex]) *word = static_cast<uint16_t>(*word | (1u << (5 + i)));
  }
}

mapObject* GetReferencedObject(const cellObjectRef* reference) {
  std::vector<mapObject>& objects = gGame->map.objects;
  if (reference->objectIndex >= objects.size()) return nullptr;
  // The pointer goes stale once the objects vector reallocates.
  return &objects[reference->objectIndex];
}
