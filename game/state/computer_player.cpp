// The computer player the game asks, and the interface's own answers that
// need the hero record (the answers while no computer player is installed).
#include "game/state/computer_player.h"

#include "game/heroes/hero_record.h"
#include "game/state/army_group.h"

namespace {
computerPlayer gOwnAnswers;
computerPlayer* gInstalled = nullptr;
}  // namespace

int32_t computerPlayer::HeroArmyValue(const hero* h) { return h->army.GetAIValue(); }
int32_t computerPlayer::ArmyValue(const armyGroup& army) { return army.GetAIValue(); }
int computerPlayer::ArmyLossValue(const hero& h, armyGroup& army) {
  return TrainingExperience(h.GetExperienceFactor(), GiveUpArmyForTraining(army));
}

computerPlayer& ComputerPlayer() { return gInstalled ? *gInstalled : gOwnAnswers; }

void SetComputerPlayer(computerPlayer* player) { gInstalled = player; }
