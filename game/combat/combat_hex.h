// The hex record the combat manager keeps per cell of the battlefield grid
// (game/pathfind/hex_grid.h: the numbering, the neighbour rule and the
// distance), the screen areas beside the hexes, the hex features, and the
// manager's neighbour table.
#pragma once

#include "game/pathfind/hex_grid.h"

#include <cstdint>

class combatManager;
class combatStack;

// Screen areas HexFromScreenPoint answers beside the hexes: the two heroes,
// the keep and the upper tower.
inline constexpr int kHexSideZeroHero = 252;
inline constexpr int kHexSideOneHero = 253;
inline constexpr int kHexKeepArea = 254;
inline constexpr int kHexUpperTowerArea = 255;

// Hex feature bits (the obstacle and spell features are laid by the siege
// and spell rules).
inline constexpr int32_t kHexObstacleAnchor = 1;
inline constexpr int32_t kHexBlocked = 2;
inline constexpr int32_t kHexQuicksand = 4;
inline constexpr int32_t kHexLandMine = 8;
inline constexpr int32_t kHexFireWall = 16;
inline constexpr int32_t kHexForceField = 32;
inline constexpr int32_t kHexAnyFeature = 63;

// The neighbour table every manager keeps (built from ComputeNeighbourHex);
// directions 6 and 7 are read as 5 and 3; -1 for a hex outside 0-186 or a
// direction outside 0-7.
int GetNeighbourHex(int hex, int direction);

struct combatHex {
  static constexpr int kMaxCorpses = 14;
  static constexpr uint8_t kNone = 255;

  int16_t x = 0;  // screen centre
  int16_t y = 0;
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t middle = 0;  // the centre's y again
  int16_t bottom = 0;
  int32_t features = 0;
  int32_t obstacleIndex = -1;
  int8_t occupantSide = -1;  // negative: no living stack
  uint8_t occupantIndex = kNone;
  // 255 for a one-hex stack; for a two-hex stack 0 on its left cell and 1
  // on its right cell.
  uint8_t occupantCell = kNone;
  int32_t corpseCount = 0;
  int8_t corpseSide[kMaxCorpses] = {};
  uint8_t corpseIndex[kMaxCorpses] = {};
  uint8_t corpseCell[kMaxCorpses] = {};
  // Path-finder marks: the hex can be reached (or attacked) this turn, and
  // a two-hex stack can stand with its front cell here.
  uint8_t reachable = 0;
  uint8_t reachableFront = 0;
  // The battle whose field the hex is, set by the manager that holds it
  // (null for a hex outside a battle: it finds no stack).
  combatManager* battle = nullptr;

  // The living stack on the hex (of its battle), or null.
  combatStack* GetStack() const;
  // The dead stack of corpse entry k, or null when k is outside the list or
  // its side byte is negative.
  combatStack* GetCorpseStack(int k) const;
  // Appends a dead stack; a full list keeps its first 14.
  void AddCorpse(int side, int index, int cell);
  // Takes every entry of the stack out, keeping the order of the others.
  void RemoveCorpse(int side, int index);
  // No occupant, no corpse.
  bool IsEmpty() const { return occupantSide < 0 && corpseCount == 0; }
  void ClearOccupant() { occupantSide = -1, occupantIndex = kNone, occupantCell = kNone; }
};
