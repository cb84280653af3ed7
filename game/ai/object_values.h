// What visiting the object on a map cell is worth to a computer hero now,
// in the unit of army and fight values: the target search weighs every
// reachable object by it, the path finder's route checks and the object
// handlers ask it whether to take an offer. Also the two per-type tables
// of the computer player, filled once at start-up.
#pragma once

#include "game/state/map_point.h"

#include <array>
#include <cstdint>

struct armyGroup;
struct hero;
struct mapCell;

// A value at or below this (a lost fight, an object refused) is never
// taken: no route leads through it and no hero heads for it.
inline constexpr int32_t kAINeverTaken = -499999999;

inline constexpr int kAIObjectTypes = 165;
// 1 for the object types a hero takes alone (no second hero heads there).
extern std::array<uint8_t, kAIObjectTypes> gAITargetTypeFlags;
// Fills gAITargetTypeFlags (the exploration values are the kingdom's).
void AIInitObjectTypeTables();

// The value of the object whose visit cell is at the position; 0 off the
// map, on a cell that is no visit cell and for types with no value. Objects
// that give movement may lower the route cost.
int32_t AIValueObjectAt(hero& h, mapPoint position, int32_t& routeCost);
// AIValueObjectAt with route cost 0.
int32_t AIEvaluateObjectAt(const hero& h, mapPoint position);

// A value truncated toward zero, held to the int32 range (0 for NaN).
int32_t AITruncated(double value);
// The worth of n more steps of morale (luck) to the hero's army.
int32_t AIMoraleValue(const hero& h, int change);
int32_t AILuckValue(const hero& h, int change);
// A fight of the hero against the army alone on the cell.
int32_t AIFightValue(hero& h, const armyGroup& army, mapCell* cell);
