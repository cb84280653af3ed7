// A battle for tests of the battlefield: a combat manager made current
// with its hexes laid out, and stacks of no creature put straight on the
// hexes with the speed, flags and facing a test needs.
#pragma once

#include "game/combat/combat_manager.h"

#include <algorithm>
#include <memory>

namespace testing_support {

class bareBattle {
 public:
  bareBattle() {
    gCombatManager = battle_.get();
    battle_->SetupHexGeometry();
  }
  ~bareBattle() { gCombatManager = nullptr; }
  bareBattle(const bareBattle&) = delete;
  bareBattle& operator=(const bareBattle&) = delete;

  combatManager& manager() { return *battle_; }

  // Stack index of the side on the hex, ten creatures strong.
  combatStack& place(int side, int index, int hex, int speed, uint32_t flags, bool facesRight) {
    combatStack& stack = battle_->stacks[side][index];
    stack.Reset();
    stack.creature = creatureTraits{};
    stack.creature.speed = speed;
    stack.creature.flags = flags;
    stack.creatureType = 1;
    stack.count = 10;
    stack.side = side;
    stack.index = index;
    stack.hex = hex;
    stack.facing = facesRight ? 1 : 0;
    battle_->stackCount[side] = std::max(battle_->stackCount[side], index + 1);
    battle_->PlaceStackOnHexes(stack, hex);
    return stack;
  }

 private:
  std::unique_ptr<combatManager> battle_ = std::make_unique<combatManager>();
};

}  // namespace testing_support
