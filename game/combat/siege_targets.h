// The eight parts of a siege's works that can be attacked (the upper tower,
// four wall sections, the gate, the lower tower and the keep): where each
// lies, where a shot at it lands, and which wall piece takes the damage;
// and the choice of a standing target near a fallen or missed one.
#pragma once

#include "game/resources/sound_manager.h"

#include <cstdint>

inline constexpr int kSiegeTargets = 8;
// Targets whose fall is that of a tower, the gate or the keep.
inline constexpr int kUpperTowerTarget = 0;
inline constexpr int kGateTarget = 3;
inline constexpr int kLowerTowerTarget = 6;
inline constexpr int kKeepTarget = 7;

struct siegeTarget {
  // The hex an attack names: a grid hex, or 254 and 255 for the keep's and
  // the upper tower's screen areas off the grid.
  int16_t hex;
  // The wall row whose wall hex opens when a wall section falls; -1 none.
  int16_t wallRow;
  // The screen point a shot at it flies to.
  int16_t aimX;
  int16_t aimY;
  // The siege piece 0-17 whose hit points it has.
  int32_t piece;
};

extern const siegeTarget gSiegeTargets[kSiegeTargets];

class combatManager;

// The candidate nearest to the target by number that still stands in the
// battle (ties drawn with RandomBetween); the target itself when none does
// or without a battle.
int PickNearbyWallTarget(const combatManager* battle, int target, const int* candidates, int count);

class CSprite;

// What a shown wall shot keeps between its impact and its end: the
// explosion and the frame it goes on from, where it is drawn, and the hit
// or miss sample.
struct wallShotShown {
  CSprite* explosion = nullptr;
  int nextFrame = 0;
  int left = 0;
  int top = 0;
  SampleHandle sample;
};

// The frame of an explosion of that many frames after which the shot's
// damage is dealt: the sixth, or the last of a shorter one (-1 for none).
int WallShotImpactFrame(int frames);
