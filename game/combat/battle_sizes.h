// The sizes of a battle: its two sides, the stack records of a side, the
// siege pieces with their pictures and the arrow towers.
#pragma once

inline constexpr int kCombatSides = 2;
inline constexpr int kStacksPerSide = 21;
// Stacks 0-19 hold creatures, war machines and added stacks.
inline constexpr int kCreatureStacksPerSide = 20;
inline constexpr int kSiegePieces = 18;
inline constexpr int kSiegePiecePictures = 5;
inline constexpr int kArrowTowers = 3;
