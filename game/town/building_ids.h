// The numbers of the building table: a town's buildings by index, the
// bits of its building masks.
#pragma once

// Buildings 0-43 are bits of the three 64-bit masks of a town.
inline constexpr int kBuildingCount = 44;
// What a scenario mask bit translates to when the type has no such building.
inline constexpr int kNoBuilding = 44;

inline constexpr int kBuildingMageGuild = 0;  // 0-4: guild levels 1-5
inline constexpr int kBuildingTavern = 5;
inline constexpr int kBuildingShipyard = 6;
inline constexpr int kBuildingFort = 7;  // 7-9: fort levels 1-3
inline constexpr int kBuildingCitadel = 8;
inline constexpr int kBuildingCastle = 9;
inline constexpr int kBuildingBasicHall = 10;  // 10-13: hall levels
inline constexpr int kBuildingTownHall = 11;
inline constexpr int kBuildingCityHall = 12;
inline constexpr int kBuildingCapitol = 13;
inline constexpr int kBuildingMarketplace = 14;
inline constexpr int kBuildingResourceSilo = 15;
inline constexpr int kBuildingBlacksmith = 16;
inline constexpr int kBuildingSpecial = 17;
inline constexpr int kBuildingHorde1 = 18;
inline constexpr int kBuildingHorde1Upgraded = 19;
inline constexpr int kBuildingBoatInDock = 20;
inline constexpr int kBuildingSpecial2 = 21;
inline constexpr int kBuildingSpecial3 = 22;  // the town gate in the towns of the type that has one
inline constexpr int kBuildingSpecial4 = 23;
inline constexpr int kBuildingHorde2 = 24;
inline constexpr int kBuildingHorde2Upgraded = 25;
inline constexpr int kBuildingGrail = 26;
inline constexpr int kBuildingFirstDwelling = 30;  // 30-36 dwelling slots 0-6
inline constexpr int kBuildingFirstUpgradedDwelling = 37;  // 37-43 slots 7-13
