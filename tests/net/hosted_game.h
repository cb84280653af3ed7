// A network game hosted by this process, with a raw peer as the other
// machine, for tests of what the game sends to the other players.
#pragma once

#include "game/net/net_message.h"
#include "tests/net/net_test_support.h"

#include <vector>

namespace net_testing {

// A network game this process hosts at 127.0.0.1, on a fake clock, with one
// raw peer joined as the other machine: what the game sends to every
// player arrives at the peer. While it lives the network game runs and
// this machine broadcasts its moves; both are turned off again after.
class HostedGame {
 public:
  HostedGame();
  ~HostedGame();
  HostedGame(const HostedGame&) = delete;
  HostedGame& operator=(const HostedGame&) = delete;
  bool ready() const { return ready_; }
  // The game messages that reached the peer since the last call, in the
  // order sent: a marker sent after them tells when all have come.
  std::vector<netMessage> Take();
  // The other machine, for what the game's messages do not show.
  RawPeer& Peer() { return peer_; }

 private:
  TestPort port_{2};
  FakeClock clock_;
  RawPeer peer_;
  bool ready_ = false;
};

}  // namespace net_testing
