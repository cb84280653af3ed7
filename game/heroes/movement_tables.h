// The movement amounts of "movement.txt" and the ballistics table of
// "ballist.txt", which load in one step of start-up: land movement by the
// speed of a hero's slowest creature, sea movement by the level of
// secondary skill 5, and the bonuses of artifacts, visited objects and
// lighthouses.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kSlowestSpeedLimit = 20;
inline constexpr int kMovementTableRows = 23;
inline constexpr int kBallisticsTableRows = 6;
// "movement.txt": rows 2-22 of column 1 by speed; rows 2-5 of column 3 by
// skill level; rows 2-7 of column 5 the bonuses below, in order.
inline constexpr int kLandMovementColumn = 1;
inline constexpr int kSeaMovementColumn = 3;
inline constexpr int kMovementBonusColumn = 5;
// "ballist.txt": columns 2-9 of rows 2-5.
inline constexpr int kBallisticsRows = 4;
inline constexpr int kBallisticsCells = 8;
inline constexpr int kBallisticsFirstColumn = 2;

extern int32_t gLandMovementBySpeed[kSlowestSpeedLimit + 1];
extern int32_t gSeaMovementBySkill[4];
extern int32_t gArtifact70LandBonus;
extern int32_t gArtifact98LandBonus;
extern int32_t gArtifact71SeaBonus;
extern int32_t gUnusedMovementAmount;  // row 5: loaded, read by no rule
// Land movement a hero gains from a visited object for its next day
// (hero flag bit 1); map objects and towns read it too.
extern int32_t gVisitMovementBonus;
// Sea movement for each owned lighthouse, each shipyard town of town type 0
// and artifact 123.
extern int32_t gSeaObjectBonus;
extern uint8_t gBallisticsTable[kBallisticsRows][kBallisticsCells];

// Loads "ballist.txt" (false when it is missing or has fewer than 6 rows),
// then the movement table.
bool LoadBallistics();
// Loads "movement.txt"; false when it is missing or has fewer than 23 rows.
bool LoadMovementTable();

// One byte per map object kind: 1 for the kinds a hero may not stop on
// (towns, monsters, mines and the like), which the adventure map's cell
// tests read too.
extern const std::array<uint8_t, 256> gNoStandObjectKinds;
