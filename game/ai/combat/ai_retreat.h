// Whether a computer-controlled side gives up its battle: the rules that
// keep it fighting (difficulty, artifacts, the scenario's hero, its towns,
// little to lose), the siege that locks its attackers out, the round it
// would not survive, and the threshold of the two sides' strengths.
#pragma once

#include <cstdint>

class combatManager;

// The side whose stack acts gives up the battle (the combat manager then
// retreats or surrenders). At difficulty 1 a computer side draws once.
bool AIConsiderRetreat(combatManager& battle, int side);
// The side attacks a siege and cannot reach the defenders at all: the gate
// is closed, all four walls stand, none of its stacks can fly, shoot or
// attack walls, and every defender stands inside the walls.
bool AIIsLockedOut(const combatManager& battle, int side);
// The side's strength as giving up weighs it: the fight values of its
// creature stacks, a stack yet to act this round counting 1.2 times, a
// town's defender 1.1 times.
int64_t AIRetreatStrength(const combatManager& battle, int side);
// The share of the strength below which the side gives up; the artifact
// worth and the hero's experience shift it, never above 0.16.
float AIRetreatThreshold(int artifactWorth, int experience, int difficulty, int side);
