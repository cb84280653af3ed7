// The war machine factory: a human buys the ballista, the first-aid tent
// and the ammunition cart in the recruit window, at most one of each and
// none already owned; the computer player buys there itself.
#include "game/adventure/objects/stand_ins.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/popups/recruit_window.h"
#include "game/state/computer_player.h"

void VisitWarMachineFactory(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  if (!AskAtWarMachineFactory(visitor)) return;
  // The recruit window counts each machine from the hero's artifacts; the
  // one count they share only stands for "in stock".
  int16_t stock = 4000;
  const int32_t machines[recruitUnit::kSlots] = {119, 120, 121, -1};
  int16_t* const pools[recruitUnit::kSlots] = {&stock, &stock, &stock, nullptr};
  RunRecruitment(recruitUnit::InitSingle(visitor, machines, pools));
}

void ComputerVisitsWarMachineFactory(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  ComputerPlayer().VisitMachineFactory(&visitor);
}
