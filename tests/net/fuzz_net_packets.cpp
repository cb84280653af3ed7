// Fuzz target: bytes as the incoming data of a session's link, through the
// session's receive path and the messenger. The first byte picks the side:
// even, a host receives them from a newcomer it has just admitted; odd, a
// joining client receives them from its host (so the bytes may admit it
// and then carry game messages). Real sockets on loopback carry them.
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/net/sk_linx.h"
#include "tests/net/net_test_support.h"
#include "zanthe/zanthe.h"

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <memory>

const char zanthe_versionbanner[] = "fuzz_net_packets\n";

namespace {

constexpr int kMostPolls = 400;

class DefaultHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override {
    HandleDefaultNetMessage(*this, std::move(message));
    return 0;
  }
};

struct Setup {
  std::unique_ptr<net_testing::TestPort> port;
  std::unique_ptr<net_testing::FakeClock> clock;
  std::unique_ptr<net_testing::RawListener> host;
  DefaultHandler handler;

  Setup() {
    port = std::make_unique<net_testing::TestPort>(2);
    clock = std::make_unique<net_testing::FakeClock>();
    zanthe_insertconfig("ipaddress", "127.0.0.1");
    zanthe_insertconfig("netport", std::to_string(port->get()).c_str());
    host = std::make_unique<net_testing::RawListener>("127.0.0.2", port->get());
    gMultiplayerMode = kMultiplayerTcp;
    gNetGameActive = 1;
    CreateNetworkSession();
    gNetMessenger->SetHandler(&handler);
  }
};

// Whatever the session made of the bytes reaches the messenger and the
// handler.
void service(DefaultHandler& handler) {
  gNetMessenger->ReceiveAll();
  bool got = true;
  while (got) handler.ProcessMessage(false, &got);
}

bool linkToPlayerOpen(int slot) {
  skPlayerInfo info;
  return gNetPlay->GetPlayerInfo(skSlot{slot}, info) == 0 && info.connected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (size == 0 || !gNetPlay) return 0;
  const bool toClient = data[0] & 1;
  std::span<const uint8_t> bytes(data + 1, size - 1);
  net_testing::RawPeer peer;
  if (toClient) {
    if (gNetPlay->ConnectAsClient("127.0.0.2", "Client", "secret", 20) != 0) return 0;
    int accepted = setup.host->Accept();
    if (accepted < 0) return 0;
    net_testing::RawPeer adopted(accepted);
    for (int i = 0; i < 20 && !linkToPlayerOpen(1); ++i) skLinx::PollAll();
    adopted.SendBytes(bytes);
    shutdown(adopted.fd(), SHUT_WR);
    for (int i = 0; i < kMostPolls && linkToPlayerOpen(1); ++i) {
      skLinx::PollAll();
      service(setup.handler);
    }
  } else {
    if (gNetPlay->ConnectAsHost(8, "Host", "secret") != 0) return 0;
    if (!peer.Connect("127.0.0.2", "127.0.0.1", setup.port->get())) return 0;
    auto reply = peer.Join(kNetSessionIdentifier, "Fuzz", "secret");
    if (!reply || reply->header.type != kPacketJoinAccepted) return 0;
    peer.SendBytes(bytes);
    shutdown(peer.fd(), SHUT_WR);
    for (int i = 0; i < kMostPolls && gNetPlay->GetPlayerCount() > 1; ++i) {
      skLinx::PollAll();
      service(setup.handler);
    }
  }
  gNetPlay->Disconnect();
  service(setup.handler);
  return 0;
}
