// The hosted game of the tests that watch what the game sends.
#include "tests/net/hosted_game.h"

#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "zanthe/zanthe.h"

#include <string>

namespace net_testing {

namespace {
// A type no game message has, for the marker that ends a Take.
constexpr int32_t kMarkerType = 0x7E57;
}  // namespace

// Each early return leaves ready_ false, so a test must check ready() before it relies on the
// peer.
HostedGame::HostedGame() {
  zanthe_insertconfig("ipaddress", "127.0.0.1");
  zanthe_insertconfig("netport", std::to_string(port_.get()).c_str());
  gMultiplayerMode = kMultiplayerTcp;
  gNetGameActive = 1;
  gMoveBroadcast = 1;
  if (!CreateNetworkSession() || gNetPlay->ConnectAsHost(kNetPlayerLimit, "Host", "secret") != 0) return;
  gOwnNetId = static_cast<int32_t>(gNetPlay->GetOwnId());
  if (!peer_.Connect("127.0.0.2", "127.0.0.1", port_.get())) return;
  std::optional<RawPacket> reply = peer_.Join(kNetSessionIdentifier, "Other", "secret");
  ready_ = reply && reply->header.type == kPacketJoinAccepted;
}

// Runs after a failed setup too, and sets fixed values rather than those found at the start.
HostedGame::~HostedGame() {
  EndNetworkGame();
  gNetGameActive = 0;
  gMoveBroadcast = 0;
  gMultiplayerMode = kMultiplayerSingle;
  gOwnNetId = 0;
}

std::vector<netMessage> HostedGame::Take() {
  std::vector<netMessage> taken;
  // Broadcasting is switched on for the marker alone and then put back, so a test may have turned
  // it off.
  const int broadcasting = gMoveBroadcast;
  gMoveBroadcast = 1;
  const bool marked = SendAdventureNetMessage(kMarkerType, {});
  gMoveBroadcast = broadcasting;
  if (!marked) return taken;
  // Ends at the marker, which is not handed out, or when the peer receives nothing more. Packets
  // that carry no game message, or none that can be read, are skipped.
  while (std::optional<RawPacket> packet = peer_.Receive()) {
    if (packet->header.type != kPacketData) continue;
    netMessagePtr message = NetMessageFromBytes(packet->payload);
    if (!message) continue;
    if (message->type == kMarkerType) break;
    taken.push_back(std::move(*message));
  }
  return taken;
}

}  // namespace net_testing
