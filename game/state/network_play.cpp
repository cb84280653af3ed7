// The network game the game reaches.
#include "game/state/network_play.h"

#include "game/state/game_transfer.h"

namespace {
networkPlay gStandIn;
networkPlay* gInstalled = nullptr;
}  // namespace

std::unique_ptr<transferLink> networkPlay::NewTransferLink(bool, bool) { return std::make_unique<transferLink>(); }

networkPlay& NetworkPlay() { return gInstalled ? *gInstalled : gStandIn; }

void SetNetworkPlay(networkPlay* play) { gInstalled = play; }
