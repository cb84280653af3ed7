// The network game the game reaches.
#include "game/state/network_play.h"

namespace {
networkPlay gStandIn;
networkPlay* gInstalled = nullptr;
}  // namespace

networkPlay& NetworkPlay() { return gInstalled ? *gInstalled : gStandIn; }

void SetNetworkPlay(networkPlay* play) { gInstalled = play; }
