// The kinds of resource a player holds, in the order of every resource
// array of the game: players' stocks, costs, incomes and market rates.
#pragma once

inline constexpr int kResourceWood = 0;
inline constexpr int kResourceMercury = 1;
inline constexpr int kResourceOre = 2;
inline constexpr int kResourceSulfur = 3;
inline constexpr int kResourceCrystal = 4;
inline constexpr int kResourceGems = 5;
inline constexpr int kResourceGold = 6;
inline constexpr int kResourceCount = 7;
// The materials are the kinds before gold.
inline constexpr int kResourceMaterials = kResourceGold;
// The resource an owned lighthouse is kept under among the mines.
inline constexpr int kResourceLighthouse = 100;
