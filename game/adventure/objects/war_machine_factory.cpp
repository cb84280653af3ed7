// The war machine factory: a human is asked whether to look at its wares,
// then buys the ballista, the first-aid tent and the ammunition cart in the
// recruit window, at most one of each and none already owned; the computer
// player buys there itself.
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_texts.h"
#include "game/popups/recruit_window.h"
#include "game/state/computer_player.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

namespace {

constexpr int kTextOffer = 157;

}  // namespace

void VisitWarMachineFactory(advManager&, hero& visitor, mapCell*, mapPoint, bool) {
  ShowRequester(AdventureEventText(kTextOffer).c_str(), kRequesterOkCancelPair);
  if (!gWindowManager || gWindowManager->modalResult != kRequesterAnswerPairOk) return;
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
