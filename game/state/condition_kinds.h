// The kinds of a scenario's victory and loss conditions.
#pragma once

inline constexpr int kVictoryArtifact = 0;
inline constexpr int kVictoryBuildInTown = 3;
inline constexpr int kVictoryGrailBuilding = 4;  // build the grail structure in a town
inline constexpr int kVictoryDefeatHero = 5;
inline constexpr int kVictoryCaptureTown = 6;
inline constexpr int kLastVictoryKind = 10;

inline constexpr int kLossTown = 0;
inline constexpr int kLossHero = 1;
inline constexpr int kLossTime = 2;
