// The modal loops in which the player aims a combat spell: at a stack or
// an area, at a wall's hex, at the stack a sacrifice raises and the one it
// takes, at the stack a teleport moves and its destination.
#pragma once

class combatManager;

enum class aimingLoop {
  target,           // a stack or an area: writes the action's b
  wallHex,          // the hex of a force field or fire wall: b
  sacrificeTarget,  // the stack to raise: b
  sacrificeVictim,  // the stack to sacrifice: c
  teleportStack,    // the stack to move: b
  teleportHex,      // the destination: c
};

// The hex may be aimed at with the spell at the school level by the
// side's hero (a stack or area spell): on the grid off the edge columns,
// a valid target, and for chain lightning no stack of the caster's side.
bool IsAimableSpellHex(combatManager& battle, int spell, int level, int hex, int side);

// Runs the loop until a valid hex is clicked (written into the action) or
// the player cancels with Escape or the right button (action kind 0).
void RunAimingLoop(combatManager& battle, aimingLoop loop, int spell);
