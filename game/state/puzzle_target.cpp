// The revealed puzzle target: the visibility grid from the covered pieces'
// pictures, the cell signatures, the search of the explored map for the
// revealed picture and the spot to dig near the place found.
#include "game/state/puzzle_target.h"

#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/shell/idle_pump.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/puzzle_pieces.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Indexed by the difficulty, capped at 7. A share of uncovered pieces cannot pass 1, so 1.1 shuts
// the first difficulty out, while 0.0 lets any share through and leaves BuildPuzzleVisibility to
// refuse a puzzle with no piece uncovered.
const double gPuzzleRevealThresholds[8] = {1.1, 0.5, 0.25, 0.0, 0.0, 0.0, 0.0, 0.0};

namespace {

constexpr uint32_t kNoOffset = 15;
constexpr uint32_t kEmptyTerrain = 31;
constexpr uint8_t kFreeLandBit = 1u << 4;
constexpr uint8_t kGrailBit = 1u << 5;
constexpr uint8_t kFilledBit = 1u << 6;
// The compared bits: object kind, both offsets, terrain, river; road and
// free land.
constexpr uint32_t kComparedWord = 0x1FFF3FFFu;
// Bits 0 to 4 only. Bit 5, the grail's cell, stays out so that the place of the grail cannot
// decide a match.
constexpr uint8_t kComparedExtra = 0x1F;
constexpr mapPoint kNoTarget = {0xFFFFFF};

// Inside gMapWidth x gMapHeight and the game's map.
bool insideMap(int x, int y, int level) {
  return x >= 0 && y >= 0 && x < gMapWidth && y < gMapHeight && gGame && gGame->map.CellAt(x, y, level) != nullptr;
}

// The grail lies buried at a place of the map.
bool grailBuriedOnMap() {
  return gGame->grailBuried && insideMap(gGame->grailX, gGame->grailY, gGame->grailLevel);
}

int playerKind(int playerIndex) {
  return IsPlayerIndex(playerIndex) ? PuzzleKindOf(gGame->setup.townType[playerIndex]) : 0;
}

// Keeps a coordinate to the 10 bits of a packed position, read back signed.
int tenBits(int value) { return mapPoint::Pack(value, 0, 0).x(); }

}  // namespace

// The filled bit stays clear, which makes countMatches skip the cell, and terrain 31 later marks
// it as not seen in GetRevealedPuzzleTarget.
void puzzleCellSignature::Clear() {
  word = (kNoOffset << 10) | (kNoOffset << 16) | (kEmptyTerrain << 20);
  extra = kFreeLandBit;
}

// The landscape is written first and the object's fields replace the empty ones only when the cell
// names an existing object. An index outside the object list therefore gives the same signature as
// no object.
void puzzleCellSignature::FromCell(const mapCell& cell, mapPoint position) {
  word = (kNoOffset << 10) | (kNoOffset << 16) | ((static_cast<uint32_t>(cell.terrain) & 0x1F) << 20) |
         ((cell.river & 0xFu) << 25);
  extra = static_cast<uint8_t>((cell.road & 0xF) | (cell.IsFreeLand() ? kFreeLandBit : 0) | kFilledBit);
  if (gGame && position.x() == gGame->grailX && position.y() == gGame->grailY &&
      position.level() == gGame->grailLevel) {
    extra |= kGrailBit;
  }
  if (cell.objectIndex < 0 || !gGame) return;
  const std::vector<mapObject>& objects = gGame->map.objects;
  if (static_cast<size_t>(cell.objectIndex) >= objects.size()) return;
  const mapObject& object = objects[static_cast<size_t>(cell.objectIndex)];
  const objectTemplate* shape = object.GetTemplate();
  const uint32_t kind = shape ? static_cast<uint32_t>(shape->kind) & 0x3FF : 0;
  // The offset is kept modulo 16: an object at x 20 seen from the cell at x 18 gives 2, and one at
  // x 17 gives 15. Each cell of a large object thus gets its own signature.
  const uint32_t dx = static_cast<uint32_t>(object.x - position.x()) & 0xF;
  const uint32_t dy = static_cast<uint32_t>(object.y - position.y()) & 0xF;
  // The mask clears the kind and both offsets first. OR-ing into the empty offsets of 15 would
  // leave them at 15.
  word = (word & ~0x000F3FFFu) | kind | (dx << 10) | (dy << 16);
}

bool puzzleCellSignature::Matches(const puzzleCellSignature& other) const {
  return ((word ^ other.word) & kComparedWord) == 0 && ((extra ^ other.extra) & kComparedExtra) == 0;
}

Bitmap816* GetPuzzlePiecePicture(int kind, int piece) {
  if (!ResourceManager::ArchivesOpen()) return nullptr;
  char name[32];
  std::snprintf(name, sizeof name, "puz%s%02d.pcx", gPuzzleKindNames[PuzzleKindOf(kind)],
                std::clamp(piece, 0, kPuzzlePieceTotal - 1));
  return ResourceManager::GetBitmap8(name);
}

// Only one pixel per cell is tested, its centre, so a piece that merely overlaps a cell's edge
// does not hide it.
void HidePuzzlePieceCells(const Bitmap816& picture, puzzleVisibility& grid, int px, int py) {
  constexpr int kCell = 32, kHalf = 16;
  const int right = std::min(px + picture.GetWidth(), 608);
  const int bottom = std::min(py + picture.GetHeight(), kPuzzleAreaHeight);
  // The first cell centre at or right of px. Centres lie at 16 + 32n, as 624 does: px = 40 gives
  // 584 % 32 = 8, hence 48, the centre of column 1. The second remainder keeps the step from 0 to
  // 31 when px lies beyond 624.
  const int firstX = px + ((624 - px) % kCell + kCell) % kCell;
  const int firstY = py + ((560 - py) % kCell + kCell) % kCell;
  const uint8_t* pixels = picture.GetPixels();
  for (int y = firstY; y < bottom; y += kCell) {
    for (int x = firstX; x < right; x += kCell) {
      // x - 16 is an exact multiple of 32 here, so the division never rounds a negative position
      // up into column 0, and the next check drops it.
      const int column = (x - kHalf) / kCell, row = (y - kHalf) / kCell;
      if (column < 0 || row < 0 || column >= kPuzzleColumns || row >= kPuzzleRows) continue;
      // Pixel value 0 is the transparent one. Since the scan starts at or after px and py and
      // stops at the picture's edges, the index stays within the picture.
      if (pixels[static_cast<size_t>(y - py) * static_cast<size_t>(picture.GetWidth()) + (x - px)] != 0) {
        grid[static_cast<size_t>(kPuzzleColumns * row + column)] = 0;
      }
    }
  }
}

bool BuildPuzzleVisibility(int playerIndex, puzzleVisibility& grid) {
  if (!gGame || !IsPlayerIndex(playerIndex) || !grailBuriedOnMap()) return false;
  if (gGame->GetPuzzlePieces(playerIndex, false) == 0) return false;
  // The global names no player, so it is read straight after the call for this player; keep the
  // two together.
  const uint64_t uncovered = gPuzzlePieces;
  const int kind = playerKind(playerIndex);
  // All cells start visible and each piece still covered takes its own away, so overlapping pieces
  // need no order.
  grid.fill(1);
  for (int i = 0; i < kPuzzlePieceTotal; ++i) {
    if ((uncovered >> i) & 1) continue;
    // Bit i stands for the i-th place in the kind's uncovering order, not for piece number i.
    const int piece = gPuzzlePieceOrder[kind][i];
    Bitmap816* picture = GetPuzzlePiecePicture(kind, piece);
    if (!picture) continue;
    HidePuzzlePieceCells(*picture, grid, PuzzlePieceX(kind, piece) - kPuzzleAreaLeft,
                         PuzzlePieceY(kind, piece) - kPuzzleAreaTop);
    ResourceManager::Release(picture);
  }
  return true;
}

void FillPuzzleSignatures(const puzzleVisibility& grid, int x0, int y0, puzzleSignatures& signatures) {
  if (!gGame) return;
  const int level = gGame->grailLevel;
  for (int r = 0; r < kPuzzleRows; ++r) {
    for (int c = 0; c < kPuzzleColumns; ++c) {
      // The window may hang over the map's edge. Coordinates wrap to signed 10 bits, so 512
      // becomes -512, and insideMap turns it away.
      const int x = tenBits(x0 + c), y = tenBits(y0 + r);
      if (!insideMap(x, y, level) || grid[static_cast<size_t>(kPuzzleColumns * r + c)] == 0) continue;
      const mapCell* cell = gGame->map.CellAt(x, y, level);
      // The grid is indexed row by row but the signatures column by column, so the two indexes
      // must not be swapped.
      if (cell) signatures[static_cast<size_t>(PuzzleSignatureIndex(c, r))].FromCell(*cell, mapPoint::Pack(x, y, level));
    }
  }
}

namespace {

// The count of CountPuzzleMatches with the map cells' signatures from
// signatureAt(x, y, level).
template <typename SignatureAt>
int countMatches(int playerIndex, int ac, int ar, mapPoint m, const puzzleSignatures& signatures,
                 SignatureAt signatureAt) {
  const uint16_t bit = static_cast<uint16_t>(1u << playerIndex);
  const int level = m.level();
  int count = 0;
  // Rows above the anchor's are left out altogether: they neither add to the count nor reject the
  // candidate.
  for (int r = ar; r < kPuzzleRows; ++r) {
    for (int c = 0; c < kPuzzleColumns; ++c) {
      const puzzleCellSignature& wanted = signatures[static_cast<size_t>(PuzzleSignatureIndex(c, r))];
      if (!wanted.IsFilled()) continue;
      const int x = tenBits(m.x() + c - ac), y = tenBits(m.y() + r - ar);
      // A cell off the map or still under this player's shroud says nothing either way, so a match
      // rests on explored ground alone.
      if (!insideMap(x, y, level) || !(GetShroudBits(x, y, level) & bit)) continue;
      if (!signatureAt(x, y, level).Matches(wanted)) return 0;
      ++count;
    }
  }
  return count;
}

}  // namespace

int CountPuzzleMatches(int playerIndex, int anchorColumn, int anchorRow, mapPoint candidate,
                       const puzzleSignatures& signatures) {
  if (!gGame || !IsPlayerIndex(playerIndex)) return 0;
  return countMatches(playerIndex, anchorColumn, anchorRow, candidate, signatures, [](int x, int y, int level) {
    // countMatches asks only for cells inside the map.
    puzzleCellSignature own;
    own.FromCell(*gGame->map.CellAt(x, y, level), mapPoint::Pack(x, y, level));
    return own;
  });
}

// Counts 10, 12, 13 make three ties and no answer. Counts 10, 12, 30 end with one tie, because 30
// is above twice 12, and the last place wins. A count of 0 must leave first, or it would equal the
// initial best and count as a tie.
void puzzleMatchTally::Add(int count, mapPoint centre) {
  if (count == 0 || count < bestCount) return;
  ++ties;
  if (count == bestCount) return;
  if (count > 2 * bestCount) ties = 1;
  best = centre;
  bestCount = count;
}

// When nothing matched, best is still its initial position with x = -1, which IsNoPuzzleTarget
// also reads as no target.
mapPoint puzzleMatchTally::Answer() const { return ties > 2 ? kNoTarget : best; }

// The idle pump's interval during a long match, in milliseconds.
constexpr int kPumpInterval = 15;

mapPoint FindPuzzleMatch(int playerIndex, const puzzleSignatures& signatures) {
  if (!gGame || !IsPlayerIndex(playerIndex)) return kNoTarget;
  int ac = -1, ar = -1;
  int cmin = kPuzzleColumns, cmax = -1, rmin = kPuzzleRows, rmax = -1;
  for (int c = 0; c < kPuzzleColumns; ++c) {
    for (int r = 0; r < kPuzzleRows; ++r) {
      if (!signatures[static_cast<size_t>(PuzzleSignatureIndex(c, r))].IsFilled()) continue;
      // With columns outermost, the anchor is the topmost filled cell of the leftmost column that
      // has one.
      if (ac < 0) {
        ac = c;
        ar = r;
      }
      cmin = std::min(cmin, c);
      cmax = std::max(cmax, c);
      rmin = std::min(rmin, r);
      rmax = std::max(rmax, r);
    }
  }
  if (ac < 0) return kNoTarget;
  const int width = gMapWidth, height = gMapHeight;
  const int levels = gGame->map.LevelCount();
  // Every cell's own signature once, so that each candidate only compares.
  std::vector<puzzleCellSignature> cells(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                         static_cast<size_t>(levels));
  for (int level = 0; level < levels; ++level) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const mapCell* cell = gGame->map.CellAt(x, y, level);
        if (cell) cells[(static_cast<size_t>(level) * height + y) * width + x].FromCell(*cell, mapPoint::Pack(x, y, level));
      }
    }
  }
  // Uses the same index formula as the loop that filled cells; change both together. countMatches
  // checks insideMap before asking, so the index stays in range.
  auto signatureAt = [&cells, width, height](int x, int y, int level) -> const puzzleCellSignature& {
    return cells[(static_cast<size_t>(level) * height + y) * width + x];
  };
  // Candidates are places for the anchor, and the bounds keep the implied window centre on the
  // map. With the anchor in column 12 the scan starts at x = 3, where the centre falls on 3 - 12 +
  // 9 = 0.
  const int xFrom = std::max({0, ac - kPuzzleCentreColumn, ac - cmin});
  const int xTo = std::min({width, ac - kPuzzleCentreColumn + width, ac - (cmax + 1) + width});
  const int yFrom = std::max({0, ar - kPuzzleCentreRow, ar - rmin});
  const int yTo = std::min({height, ar - kPuzzleCentreRow + height, ar - (rmax + 1) + height});
  puzzleMatchTally tally;
  // A whole map of candidates takes long: the window answers row by row.
  int pumped = GetTickCount();
  for (int level = 0; level < levels; ++level) {
    for (int y = yFrom; y < yTo; ++y) {
      if (const int now = GetTickCount(); now - pumped > kPumpInterval) {
        PumpIdle();
        pumped = now;
      }
      for (int x = xFrom; x < xTo; ++x) {
        const mapPoint m = mapPoint::Pack(x, y, level);
        const int count = countMatches(playerIndex, ac, ar, m, signatures, signatureAt);
        // The tally stores the window centre instead of the anchor's place, so its answer needs no
        // knowledge of the anchor.
        tally.Add(count, mapPoint::Pack(x - ac + kPuzzleCentreColumn, y - ar + kPuzzleCentreRow, level));
      }
    }
  }
  return tally.Answer();
}

// The visible part of the puzzle becomes signatures, FindPuzzleMatch looks for them on the
// explored map, and the 5 x 5 cells around the centre found are then searched for a place to dig.
mapPoint GetRevealedPuzzleTarget(int playerIndex) {
  if (!gGame || !IsPlayerIndex(playerIndex)) return kNoTarget;
  const int pieces = gGame->GetPuzzlePieces(playerIndex, true);
  const int difficulty = std::min<int>(gGame->setup.difficulty, 7);
  if (static_cast<double>(pieces) / kPuzzlePieceTotal < gPuzzleRevealThresholds[difficulty]) return kNoTarget;
  puzzleVisibility grid{};
  if (!BuildPuzzleVisibility(playerIndex, grid)) return kNoTarget;
  const mapPoint corner = gGame->GetGrailDigTarget();
  puzzleSignatures signatures;
  // FillPuzzleSignatures skips hidden cells, so they must already be empty: their terrain 31 is
  // what the search below tells them by.
  for (puzzleCellSignature& each : signatures) each.Clear();
  FillPuzzleSignatures(grid, corner.x(), corner.y(), signatures);
  const mapPoint centre = FindPuzzleMatch(playerIndex, signatures);
  if (IsNoPuzzleTarget(centre)) return centre;
  mapPoint best = kNoTarget;
  int bestDistance = 32767;
  const int level = centre.level();
  for (int x = centre.x() - 2; x <= centre.x() + 2; ++x) {
    for (int y = centre.y() - 2; y <= centre.y() + 2; ++y) {
      if (!insideMap(x, y, level) || !gGame->map.CellAt(x, y, level)->IsFreeLand()) continue;
      // Offsets of -2 to 2 reach columns 7 to 11 and rows 6 to 10, all inside the window.
      const puzzleCellSignature& seen = signatures[static_cast<size_t>(
          PuzzleSignatureIndex(x - centre.x() + kPuzzleCentreColumn, y - centre.y() + kPuzzleCentreRow))];
      // A terrain below 16 means the cell was visible on the puzzle. It is the answer if it shows
      // the grail and is ruled out otherwise; only hidden cells go on to the distance test.
      if (seen.Terrain() < 16) {
        if (seen.IsGrail()) return mapPoint::Pack(x, y, level);
        continue;
      }
      const int distance = std::abs(centre.x() - x) + std::abs(centre.y() - y);
      // Only a smaller distance replaces the best, so among equals the first in scan order stays,
      // the one with the lower x. The loop runs on even at distance 0, as a later cell may still
      // show the grail.
      if (IsNoPuzzleTarget(best) || distance < bestDistance) {
        best = mapPoint::Pack(x, y, level);
        bestDistance = distance;
      }
    }
  }
  return best;
}
