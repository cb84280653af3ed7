// Frames of the pictures the scenario menus draw: the starting bonus's
// ("ScnrStar.def") and the victory and loss conditions' ("scnrvict.def",
// "scnrloss.def", a condition's frame being its kind) for a scenario that
// has no such condition.
#pragma once

inline constexpr int kBonusFrameGold = 8;
inline constexpr int kBonusFrameArtifact = 9;
inline constexpr int kBonusFrameRandom = 10;
inline constexpr int kNoVictoryFrame = 11;
inline constexpr int kNoLossFrame = 3;
