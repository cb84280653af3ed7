// The hero figures of the battlefield: sixteen sprites, two per faction,
// each with the point of its casting hand, from which spell missiles
// start, and its number of casting frames. Faction f and variant v use
// record 2f + v. The data kit draws the same sprites.
#pragma once

#include <cstdint>

struct heroCombatSprite {
  const char* spriteName;
  int16_t handX;
  int16_t handY;
  int16_t castingFrames;
};

inline constexpr int kHeroCombatSprites = 16;
inline constexpr heroCombatSprite gHeroCombatSprites[kHeroCombatSprites] = {
    {"CH00.DEF", 92, 67, 5},   {"CH01.DEF", 94, 54, 5},  {"CH02.DEF", 102, 62, 5}, {"CH03.DEF", 102, 62, 5},
    {"CH05.DEF", 100, 59, 5},  {"CH04.DEF", 98, 52, 5},  {"CH06.DEF", 97, 63, 5},  {"CH07.DEF", 99, 62, 5},
    {"CH08.DEF", 91, 68, 5},   {"CH09.DEF", 96, 56, 5},  {"CH010.DEF", 92, 56, 5}, {"CH11.DEF", 96, 56, 5},
    {"CH013.DEF", 101, 60, 5}, {"CH012.DEF", 96, 59, 5}, {"CH014.DEF", 99, 58, 5}, {"CH015.DEF", 95, 52, 5},
};
