// The fixed tables of the battlefield's works: the eighteen pieces of each
// town type's walls (where they stand, when the row painter draws them,
// their pictures by state, and the names and hit points read from
// "walls.txt"), the arrow towers' archers, the obstacle kinds, the large
// obstacles and the water of a fight between two boats.
#pragma once

#include "game/combat/combat_manager.h"

#include <cstdint>
#include <string>

class TSpreadsheetResource;

inline constexpr int kSiegeTownTypes = 8;
// The gate's hex, and the row of the drawbridge before it.
inline constexpr int kGateHex = 96;
inline constexpr int kDrawbridgeRow = 5;

// Draw keys besides the grid hexes: before the first row, after the last,
// and not drawn by the row painter.
inline constexpr int kDrawKeyBeforeRows = 255;
inline constexpr int kDrawKeyAfterRows = 251;
inline constexpr int kDrawKeyNone = -1;

// The pieces with a role the set-up and the drawing know by number.
inline constexpr int kPieceDrawbridge = 0;
inline constexpr int kPieceDrawbridgeCover = 1;
inline constexpr int kPieceMoat = 2;
inline constexpr int kPieceMoatLip = 3;
inline constexpr int kPieceWallTop = 4;
inline constexpr int kPieceUpperTower = 5;
inline constexpr int kPieceGate = 9;
inline constexpr int kPieceLowerTower = 13;
inline constexpr int kPieceKeep = 14;
inline constexpr int kPieceKeepCover = 15;
inline constexpr int kPieceLowerTowerCover = 16;
inline constexpr int kPieceUpperTowerCover = 17;

// What walls.txt gives a piece: its name (into the table, which stays
// loaded) and its hit points 0-4, which are also its first picture state.
struct siegePieceText {
  const char* name = "";
  int16_t hitPoints = 0;
};
inline constexpr int kSiegePieceMaxHitPoints = kSiegePiecePictures - 1;
// The rows walls.txt must have: the last one read is row 160.
inline constexpr int kWallsTableRows = 161;
// The row of the piece of the town type.
constexpr int WallsTableRow(int townType, int piece) { return 20 * townType + 3 + piece; }

struct siegePiece {
  int16_t x = 0;
  int16_t y = 0;
  int16_t drawKey = kDrawKeyNone;
  // The picture of each picture state ("" draws nothing).
  std::string pictures[kSiegePiecePictures];
  siegePieceText text;
};

// Town types 0-7, pieces 0-17.
extern siegePiece gSiegePieces[kSiegeTownTypes][kSiegePieces];

// Reads the names and hit points of every town type's pieces from the
// table; false (out unchanged in part) when it has fewer than 161 rows or a
// piece's hit points lie outside 0-4.
bool ReadWallsTable(const TSpreadsheetResource& sheet, siegePieceText (&out)[kSiegeTownTypes][kSiegePieces]);
// "walls.txt" from the archives into gSiegePieces, kept loaded for the
// run; false (the pieces unchanged) when it is missing or refused.
bool LoadWallsTable();

// The archers of the towers of a town type: the creature, the keep's, the
// lower and the upper tower's positions, and the arrow's sprite.
struct towerSetup {
  int32_t creature;
  int16_t keep[2];
  int16_t lowerTower[2];
  int16_t upperTower[2];
  const char* arrowSprite;
};
extern const towerSetup gTowerSetups[kSiegeTownTypes];

inline constexpr int kObstacleKinds = 61;
extern const obstacleKind gObstacleKinds[kObstacleKinds];

// A picture painted into the ground that blocks the hexes under it.
struct largeObstacle {
  static constexpr int kMaxHexes = 25;
  uint16_t terrainMask;
  int32_t x;
  int32_t y;
  int16_t hexes[kMaxHexes];
  const char* picture;
};
inline constexpr int kLargeObstacles = 29;
extern const largeObstacle gLargeObstacles[kLargeObstacles];

inline constexpr int kShipBattleWaterHexes = 32;
extern const int16_t gShipBattleWaterHexes[kShipBattleWaterHexes];

// Terrain mask bits of the special grounds.
inline constexpr uint32_t kTerrainMaskBeach = 4096;
inline constexpr uint32_t kTerrainMaskMagic = 8192;
inline constexpr uint32_t kTerrainMaskCursed = 16384;
