// The starting bonuses a player may choose for a new game: the first hero
// gets an artifact, the gold, or resources by its town, or one of them at
// random.
#pragma once

inline constexpr int kBonusArtifact = 0;
inline constexpr int kBonusGold = 1;
inline constexpr int kBonusResource = 2;
inline constexpr int kBonusRandom = 3;
