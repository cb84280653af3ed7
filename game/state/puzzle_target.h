// Reading the uncovered puzzle map: which of its 19 x 17 cells a player's
// covered pieces hide, how each visible cell looks (its signature), where
// on the explored map the same picture is found, and the spot to dig near
// it. The player record keeps the answer as its puzzle target.
#pragma once

#include "game/state/map_point.h"

#include <array>
#include <cstdint>

class Bitmap816;
struct mapCell;

inline constexpr int kPuzzleColumns = 19;
inline constexpr int kPuzzleRows = 17;
inline constexpr int kPuzzleCells = kPuzzleColumns * kPuzzleRows;
// The window cell the grail's dig target names the top-left of is 9
// columns left of and 8 rows above its centre.
inline constexpr int kPuzzleCentreColumn = 9;
inline constexpr int kPuzzleCentreRow = 8;

// The least share of uncovered pieces at which the puzzle is read, by the
// game's difficulty; above 1: never.
extern const double gPuzzleRevealThresholds[8];

// How one map cell looks on the puzzle map. The word holds the object's
// kind (bits 0-9), its anchor's column and row offsets from the cell
// modulo 16 (bits 10-13 and 16-19, 15 without an object), the terrain
// (20-24), the river (25-28); the byte the road (0-3), free land (4), the
// grail's cell (5) and whether it was filled at all (6).
struct puzzleCellSignature {
  uint32_t word = 0;
  uint8_t extra = 0;

  // Empty: no object, offsets 15 and 15, terrain 31, free land.
  void Clear();
  // From the cell at the packed position of the game's map.
  void FromCell(const mapCell& cell, mapPoint position);
  // Same object, offsets, terrain, river, road and free land; the grail
  // and filled flags are not compared.
  bool Matches(const puzzleCellSignature& other) const;

  int Terrain() const { return static_cast<int>((word >> 20) & 0x1F); }
  bool IsFreeLand() const { return (extra >> 4) & 1; }
  bool IsGrail() const { return (extra >> 5) & 1; }
  bool IsFilled() const { return (extra >> 6) & 1; }
};

// One byte per window cell, row after row (19 r + c): 1 not covered.
using puzzleVisibility = std::array<uint8_t, kPuzzleCells>;
// The signatures, column after column (17 c + r).
using puzzleSignatures = std::array<puzzleCellSignature, kPuzzleCells>;
inline int PuzzleSignatureIndex(int column, int row) { return kPuzzleRows * column + row; }

// The piece's picture from the resource manager (its fallback picture when
// missing); the caller releases it. Null without an open bitmap archive.
Bitmap816* GetPuzzlePiecePicture(int kind, int piece);

// The player's visibility grid of its puzzle: false without a buried grail
// on the map, for a player outside 0-7, or with no piece uncovered.
bool BuildPuzzleVisibility(int playerIndex, puzzleVisibility& grid);
// Covers the cells whose centre falls on a non-transparent pixel of the
// picture placed with its top-left at (px, py) of the map area.
void HidePuzzlePieceCells(const Bitmap816& picture, puzzleVisibility& grid, int px, int py);
// The signatures of the visible cells of the window whose top-left map
// cell is (x0, y0) on the grail's level; the others are left as they are.
void FillPuzzleSignatures(const puzzleVisibility& grid, int x0, int y0, puzzleSignatures& signatures);
// How many explored cells below the anchor's row match when the anchor
// (column ac, row ar) lies on the candidate; 0 at the first mismatch.
int CountPuzzleMatches(int playerIndex, int anchorColumn, int anchorRow, mapPoint candidate,
                       const puzzleSignatures& signatures);
// The window centre that the best-matching place implies; none when
// nothing matches or several places match about equally.
mapPoint FindPuzzleMatch(int playerIndex, const puzzleSignatures& signatures);

// The choice among the counts of the candidates in scan order: a count at
// least the best so far is one more tie, a larger one becomes the best and
// a count above twice the best starts the ties afresh; three ties or more
// leave no answer.
struct puzzleMatchTally {
  mapPoint best = mapPoint::Pack(-1, -1, -1);
  int bestCount = 0;
  int ties = 0;

  void Add(int count, mapPoint centre);
  mapPoint Answer() const;
};

// Where the player would dig from its uncovered puzzle; the no-target
// value (all 24 bits set) when it cannot tell.
mapPoint GetRevealedPuzzleTarget(int playerIndex);
// Whether a packed position is the no-target value (x read as negative).
inline bool IsNoPuzzleTarget(mapPoint point) { return point.x() < 0; }
