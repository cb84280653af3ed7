// The screens the game model tells.
#include "game/state/game_events.h"

#include "game/net/net_msg_handler.h"

namespace {
gameEvents gStandIn;
gameEvents* gInstalled = nullptr;

// A handler that takes only what every handler takes.
class fallbackHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override {
    HandleDefaultNetMessage(*this, std::move(message));
    return 0;
  }
};
}  // namespace

std::unique_ptr<CNetMsgHandler> gameEvents::NewTownMessageHandler(TResourceDisplay* resourceBar) {
  (void)resourceBar;
  return std::make_unique<fallbackHandler>();
}

gameEvents& GameEvents() { return gInstalled ? *gInstalled : gStandIn; }

void SetGameEvents(gameEvents* events) { gInstalled = events; }
