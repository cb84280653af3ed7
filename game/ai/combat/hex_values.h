// How dangerous each battlefield hex would be for the stack that decides
// (the hex value map: higher is safer, never below the floor but for fire
// walls), and the search for the best hex to strike an enemy from.
#pragma once

#include "game/combat/combat_hex.h"

#include <cstdint>

class combatManager;
class combatStack;
struct combatAIContext;

using hexValueMap = int32_t[kBattleHexes];

// The parts of the map a decision builds (the caller decides by the
// difficulty and the side's owner).
struct hexValueParts {
  bool meleeDanger = false;
  bool splashDanger = false;
};

// Fills the map afresh for the stack against the enemy side; threatMask
// receives the enemies (bit = index) that can already strike an own stack
// or shoot.
void AIBuildHexValueMap(combatManager& battle, combatStack& stack, hexValueMap& map, uint32_t* threatMask,
                        const combatAIContext& context, hexValueParts parts);
// The floor of the stack's map: minus the value of its whole hit points.
int32_t AIHexValueFloor(const combatStack& stack, const combatAIContext& context);

// The best hex for the attacker to strike the target from, over the hexes
// the path finder marked for the attacker.
class strikeHexSearch {
 public:
  strikeHexSearch(combatStack& attacker, combatStack& target, const int32_t* hexValues,
                  const combatAIContext& context);
  bool Search();

  int bestHex = -1;
  int32_t bestValue = 0;
  int bestTurns = 0;
  int bestDistance = 0;

 private:
  int turnsTo(int hex) const;
  int64_t valueOf(int hex) const;
  int64_t blockedShooterValue(int hex, uint32_t* counted) const;
  // The value of the other stacks a sweep or breath from the hex would
  // hit, for the striker on the victim.
  int64_t extraVictimsValue(const combatStack& striker, int fromHex, const combatStack& victim) const;

  combatStack& attacker_;
  combatStack& target_;
  const int32_t* hexValues_;
  const combatAIContext& context_;
  combatManager& battle_;
  int speed_ = 0;
  int targetCreaturesLeft_ = 0;
  int attackerCreatures_ = 0;
};
