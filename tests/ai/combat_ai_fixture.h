// A small battlefield for the combat AI's tests: a bare battle with a game
// object for the difficulty, the path finder, and stacks made to measure
// (hit points, damage, speed, flags, fight value) on chosen hexes.
#pragma once

#include "game/combat/combat_manager.h"
#include "game/pathfind/path_finder.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <memory>

namespace combat_ai_testing {

struct creatureSpec {
  int hitPoints = 10;
  int speed = 5;
  int attack = 5;
  int defence = 5;
  int minDamage = 2;
  int maxDamage = 4;
  int shots = 0;
  uint32_t flags = 0;
  int fightValue = 100;
  int type = 1;
  int count = 10;
};

class CombatAIField : public ::testing::Test {
 protected:
  CombatAIField() {
    world_ = std::make_unique<game>();
    gGame = world_.get();
    gPathFinder = &finder;
    SetDifficulty(2);
    SeedRandom(7);
  }
  ~CombatAIField() override {
    gPathFinder = nullptr;
    gGame = nullptr;
  }

  void SetDifficulty(int difficulty) { gGame->setup.difficulty = static_cast<uint8_t>(difficulty); }
  combatManager& battle() { return field_.manager(); }

  combatStack& put(int side, int index, int hex, const creatureSpec& spec = {}) {
    combatStack& stack = field_.place(side, index, hex, spec.speed, spec.flags, side == 0);
    stack.creatureType = spec.type;
    stack.count = spec.count;
    stack.initialCount = spec.count;
    stack.creature.hitPoints = spec.hitPoints;
    stack.creature.attack = spec.attack;
    stack.creature.defence = spec.defence;
    stack.creature.minDamage = spec.minDamage;
    stack.creature.maxDamage = spec.maxDamage;
    stack.creature.shots = spec.shots;
    stack.creature.fightValue = static_cast<int16_t>(spec.fightValue);
    stack.retaliationsLeft = 1;
    return stack;
  }
  // Makes the stack the one whose turn it is.
  void activate(const combatStack& stack) {
    battle().activeSide = stack.side;
    battle().activeStackIndex = stack.index;
    battle().controllingSide = stack.side;
  }

  pathFinder finder;

 private:
  std::unique_ptr<game> world_;
  testing_support::bareBattle field_;
};

}  // namespace combat_ai_testing
