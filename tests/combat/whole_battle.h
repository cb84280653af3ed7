// Whole hidden battles of the kit's creatures between two computer sides
// with the least choices: fought once with every action recorded with the
// seed it was carried out with (as a network battle sends them), and
// replayed from such a record on a fresh manager. Used by the tests and
// the combat benchmark.
#pragma once

#include "game/combat/combat_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/army_group.h"
#include "game/state/computer_player.h"
#include "game/state/map_point.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace testing_support {

struct recordedAction {
  combatAction action;
  int32_t seed = 0;
};

// A finished (or broken-off) battle.
struct battleRun {
  std::vector<recordedAction> actions;
  int outcome = 3;
  int rounds = 0;
  int mainCalls = 0;
  armyGroup armies[2];
};

// Seven stacks a side: side 0 the first seven creatures of town 0's
// line-up, side 1 seven of town 4's, counts growing by slot.
inline void sevenAgainstSeven(armyGroup armies[2], int countScale = 1) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    armies[0].Add(2 * slot, (12 - slot) * countScale, slot);
    armies[1].Add(56 + 2 * slot, (11 - slot) * countScale, slot);
  }
}

namespace whole_battle_detail {
inline const std::vector<recordedAction>* gReplay = nullptr;
inline size_t gReplayNext = 0;

// The computer's choices taken from the record; and the battle's recorder,
// which keeps each action carried out with the seed it was carried out
// with (as a battle between two machines sends them), or, replaying,
// answers the seed each was recorded with (the war machines' automatic
// choices too, which are made on the machine that acts and sent like the
// others).
struct replayingComputer : computerPlayer {
  bool ChooseStackAction(combatManager& b, int) override {
    if (gReplayNext >= gReplay->size()) {
      b.action.Set(kActionDefend, -1, -1);
      return true;
    }
    b.action = (*gReplay)[gReplayNext].action;
    return true;
  }
};
struct wholeBattleRecorder : battleActionRecorder {
  explicit wholeBattleRecorder(std::vector<recordedAction>* kept) : recording(kept) {}
  int32_t Record(const combatAction& action, int32_t seed) override {
    if (recording) {
      recording->push_back({action, seed});
    } else if (gReplay && gReplayNext < gReplay->size()) {
      seed = (*gReplay)[gReplayNext++].seed;
    }
    return seed;
  }
  std::vector<recordedAction>* recording;
};
}  // namespace whole_battle_detail

// Runs the battle set up on the manager (already opened, hidden) until it
// ends or maxCalls calls of Main; with replay the computer's choices are
// the record's, each carried out after reseeding with its seed, otherwise
// the least choices are recorded.
inline battleRun fightBattle(combatManager& battle, armyGroup armies[2], const std::vector<recordedAction>* replay,
                             int maxCalls = 20000) {
  namespace d = whole_battle_detail;
  battleRun run;
  computerPlayer& savedComputer = ComputerPlayer();
  d::replayingComputer replaying;
  // Recorded as a battle between two machines sends its actions, and
  // replayed the same way.
  if (replay) {
    d::gReplay = replay;
    d::gReplayNext = 0;
    SetComputerPlayer(&replaying);
  }
  battle.actionRecorder = std::make_unique<d::wholeBattleRecorder>(replay ? nullptr : &run.actions);
  for (; run.mainCalls < maxCalls; ++run.mainCalls) {
    uiEvent event{};
    if (battle.Main(&event) == kEventAct) break;
  }
  battle.actionRecorder.reset();
  SetComputerPlayer(&savedComputer);
  d::gReplay = nullptr;
  run.outcome = battle.outcome;
  run.rounds = battle.roundCounter;
  run.armies[0] = armies[0];
  run.armies[1] = armies[1];
  return run;
}

// Sets the battle up at (7, 9) between the armies, without heroes, and
// opens it hidden.
inline void openBattle(combatManager& battle, armyGroup armies[2]) {
  gPreferences.quickCombat = 1;
  battle.SetupBattle(mapPoint::Pack(7, 9, 0), nullptr, &armies[0], -1, nullptr, nullptr, &armies[1], 7, 9, false);
  battle.Open(-1);
}

}  // namespace testing_support
