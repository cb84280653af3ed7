// The descriptions of map cells in the roll-over line and the right-click
// pop-up, and where the pop-up and the quick views stand on the screen.
#pragma once

#include "game/state/map_point.h"

#include <string>

struct hero;
struct mapCell;
struct player;

// Who the description is for: the player whose visits and kind notes
// count, its current hero (null: none), the player whose visited masks
// are read, and whether the text is the pop-up's (longer separators).
struct cellTextViewer {
  int playerIndex = 0;
  const hero* currentHero = nullptr;
  const player* maskPlayer = nullptr;
  bool popup = false;
};

// The text of the cell (already the cell to describe).
std::string DescribeCell(const mapCell& cell, const cellTextViewer& viewer);

// The pop-up's top-left corner for a view column and row and its size:
// 32 x column and 32 x row (8 when below 1), moved left or up to end by
// (600, 552).
void CellInfoOrigin(int viewColumn, int viewRow, int width, int height, int* x, int* y);
// A quick view w wide centred on x, kept inside a screen of the width:
// its left edge (the same for the top with the height).
int QuickViewOrigin(int centre, int size, int screenSize);
// The monster's reaction shown in the detailed quick view: 1 attacks, 2
// joins, 3 joins for gold, 0 flees (1 when it never flees).
int MonsterReaction(const hero& h, const mapCell& cell);

// The highest Visions level among the viewing player's (gTurn.viewPlayerIndex)
// heroes whose range covers the position; -1 when none.
int GetVisionsLevelAt(mapPoint position);
