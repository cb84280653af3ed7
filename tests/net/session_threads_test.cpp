// Two sessions of this process on the poll thread, as on the network
// timer, while the main thread hosts, joins, sends, receives and ends them
// (also run under ThreadSanitizer).
#include "game/net/net_event_codes.h"
#include "game/net/sk_linx.h"
#include "game/net/sk_net_play.h"
#include "tests/net/net_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using net_testing::EventRecorder;
using net_testing::FakeClock;
using net_testing::PollNetwork;
using net_testing::TestPort;

namespace {

constexpr int32_t kHostUser = 1;
constexpr int32_t kClientUser = 2;

TEST(SessionThreads, MainThreadAndPollThreadShareTheSessions) {
  TestPort port(1);
  FakeClock clock;
  EventRecorder::Clear();
  std::atomic<bool> stop{false};
  std::thread timer([&] {
    while (!stop) PollNetwork();
  });

  auto host = std::make_unique<skNetPlay>();
  auto client = std::make_unique<skNetPlay>();
  ASSERT_EQ(host->CreateTCP(EventRecorder::Callback, kHostUser, "Threads/1", port.get(), 0x10000, 0x1000), 0);
  ASSERT_EQ(client->CreateTCP(EventRecorder::Callback, kClientUser, "Threads/1", port.get(), 0x10000, 0x1000), 0);
  ASSERT_EQ(host->ConnectAsHost(8, "Host", "pw"), 0);
  ASSERT_EQ(client->ConnectAsClient("127.0.0.1", "Client", "pw", 20), 0);
  while (!EventRecorder::Has(kSessionJoined, kClientUser)) std::this_thread::yield();
  const uint32_t clientId = client->GetOwnId();
  ASSERT_NE(clientId, 0u);

  // Messages both ways, taken as they come.
  constexpr int kMessages = 200;
  std::vector<uint8_t> buffer(0x1000);
  int received = 0;
  for (int i = 0; i < kMessages; ++i) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(i), 1, 2, 3};
    ASSERT_EQ(host->SendMessage(clientId, bytes, sizeof bytes), 0);
    ASSERT_EQ(client->SendMessage(kToHost, bytes, sizeof bytes), 0);
    while (client->HasPendingMessage()) {
      uint32_t from = 0;
      ASSERT_EQ(client->PendingMessageLength(), 4u);
      ASSERT_EQ(client->RecieveMessage(&from, buffer.data()), 0);
      EXPECT_EQ(buffer[0], static_cast<uint8_t>(received));
      ++received;
    }
  }
  while (received < kMessages) {
    if (!client->HasPendingMessage()) {
      std::this_thread::yield();
      continue;
    }
    uint32_t from = 0;
    ASSERT_EQ(client->RecieveMessage(&from, buffer.data()), 0);
    EXPECT_EQ(buffer[0], static_cast<uint8_t>(received));
    ++received;
  }

  // The client leaves while the poll runs; the host loses it.
  client.reset();
  while (!EventRecorder::Has(kSessionPlayerLost, kHostUser)) std::this_thread::yield();
  EXPECT_EQ(host->GetPlayerCount(), 1);
  host.reset();
  stop = true;
  timer.join();
}

}  // namespace
