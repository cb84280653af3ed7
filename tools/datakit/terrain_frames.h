// Which frame of a water tile, a river or a road shows which shore or
// join; the ground's art draws them and the scenario builder picks them
// (with the cell's mirror and flip flags) from the neighbouring cells.
#pragma once

#include <cstdint>

namespace datakit {

// Water: a shore along the top, along the left, a corner of land at the
// top left, land at the top and the left, land all round; then open water.
inline constexpr int kShoreTop = 0;
inline constexpr int kShoreLeft = 4;
inline constexpr int kShoreCorner = 8;
inline constexpr int kShoreInner = 12;
inline constexpr int kShoreAround = 16;
inline constexpr int kOpenWater = 20;
inline constexpr int kOpenWaterLast = 32;
inline constexpr int kShoreVariants = 4;

// Rivers and roads: north to south (four variants), west to east (four),
// north to east, north with east and south, a crossing, an end from the
// north.
inline constexpr int kBandNorthSouth = 0;
inline constexpr int kBandWestEast = 4;
inline constexpr int kBandNorthEast = 8;
inline constexpr int kBandJunction = 9;
inline constexpr int kBandCross = 10;
inline constexpr int kBandEnd = 11;

struct FrameChoice {
  int frame;
  bool mirror;  // left and right swapped
  bool flip;    // top and bottom swapped
};

// The band frame for the directions a cell joins; variant picks among the
// straight frames.
constexpr FrameChoice BandFrame(bool north, bool east, bool south, bool west, int variant) {
  const int joins = north + east + south + west;
  if (joins >= 3) {
    if (north && south && !(east && west)) return {kBandJunction, west, false};
    return {kBandCross, false, false};
  }
  if (joins == 2) {
    if (north && south) return {kBandNorthSouth + variant % 4, false, false};
    if (east && west) return {kBandWestEast + variant % 4, false, false};
    return {kBandNorthEast, west, south};
  }
  if (east || west) return {kBandWestEast + variant % 4, false, false};
  return {kBandEnd, false, south};
}

// The water frame for the land around a cell (the eight neighbours).
constexpr FrameChoice ShoreFrame(bool n, bool ne, bool e, bool se, bool s, bool sw, bool w, bool nw, int variant) {
  const int sides = n + e + s + w;
  const int v = variant % kShoreVariants;
  if (sides >= 3 || (n && s) || (e && w)) return {kShoreAround + v, false, false};
  if (sides == 2) return {kShoreInner + v, e, s};
  if (n || s) return {kShoreTop + v, false, s};
  if (e || w) return {kShoreLeft + v, e, false};
  if (nw) return {kShoreCorner + v, false, false};
  if (ne) return {kShoreCorner + v, true, false};
  if (sw) return {kShoreCorner + v, false, true};
  if (se) return {kShoreCorner + v, true, true};
  return {kOpenWater + variant % (kOpenWaterLast - kOpenWater + 1), false, false};
}

}  // namespace datakit
