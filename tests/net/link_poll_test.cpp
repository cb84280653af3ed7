// The link layer under the poll: the registry and tasks, links and
// listeners on loopback with their events, objects deleted from inside
// their own callbacks, sends that the socket takes only in part, and the
// poll on a thread of its own beside a main thread that makes and deletes
// links (these tests also run under ThreadSanitizer).
#include "game/net/net_event_codes.h"
#include "game/net/sk_linx.h"
#include "game/net/sk_net_host.h"
#include "game/net/sk_net_link.h"
#include "game/net/sk_task.h"
#include "tests/net/net_test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using net_testing::PollNetwork;
using net_testing::RawPeer;
using net_testing::TestPort;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

struct LinkEvent {
  int32_t tag;
  int32_t code;
  int32_t object;
};

std::mutex gLock;
std::vector<LinkEvent> gEvents;
// Per tag: delete the object that raised the event from inside the
// callback, on that event code (kAnyEvent: on its first event).
std::map<int32_t, int32_t> gDeleteOn;
std::map<int32_t, skLinx*> gObjects;
constexpr int32_t kAnyEvent = -1;

int record(int32_t tag, int32_t /*zero*/, int32_t event, int32_t object) {
  skLinx* doomed = nullptr;
  {
    std::lock_guard<std::mutex> guard(gLock);
    gEvents.push_back({tag, event, object});
    auto rule = gDeleteOn.find(tag);
    if (rule != gDeleteOn.end() && (rule->second == event || rule->second == kAnyEvent)) {
      doomed = gObjects[tag];
      gObjects.erase(tag);
      gDeleteOn.erase(rule);
    }
  }
  delete doomed;
  return 0;
}

int count(int32_t tag, int32_t code) {
  std::lock_guard<std::mutex> guard(gLock);
  int n = 0;
  for (const LinkEvent& e : gEvents) n += e.tag == tag && e.code == code;
  return n;
}

class LinkPollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard<std::mutex> guard(gLock);
    gEvents.clear();
    gDeleteOn.clear();
    gObjects.clear();
  }
  void TearDown() override {
    for (auto& [tag, object] : gObjects) delete object;
    gObjects.clear();
    EXPECT_EQ(skLinx::RegisteredCount(), baseline);
  }
  // Polls until the tag has seen the event, at most a few thousand times.
  bool pollUntil(int32_t tag, int32_t code, int atLeast = 1) {
    for (int i = 0; i < 5000 && count(tag, code) < atLeast; ++i) PollNetwork();
    return count(tag, code) >= atLeast;
  }

  int baseline = skLinx::RegisteredCount();
  TestPort port{1};
};

int gTaskRuns = 0;

TEST_F(LinkPollTest, RegistryGivesIdsAndTasksRunWhileEnabled) {
  gTaskRuns = 0;
  skTask task([] { ++gTaskRuns; });
  skNetLink link;
  EXPECT_NE(task.GetId(), link.GetId());
  EXPECT_STREQ(task.GetClassName(), "skTask");
  EXPECT_STREQ(link.GetClassName(), "skNetLink");
  EXPECT_EQ(skLinx::FindById(link.GetId()), &link);
  EXPECT_EQ(skLinx::RegisteredCount(), baseline + 2);
  PollNetwork();
  EXPECT_EQ(gTaskRuns, 0);
  task.Enable();
  PollNetwork();
  PollNetwork();
  EXPECT_EQ(gTaskRuns, 2);
  task.Disable();
  PollNetwork();
  EXPECT_EQ(gTaskRuns, 2);
  EXPECT_EQ(link.GetKind(), kTransportTcp);
}

TEST_F(LinkPollTest, ConnectingWhereNothingListensClosesTheLink) {
  auto* link = new skNetLink;
  gObjects[1] = link;
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(link->Connect(record, 1, skSocketAddress::Ipv4(kLoopback, 0), port.get(), 4096), 0);
  EXPECT_TRUE(pollUntil(1, kLinkClosed));
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Connection failed: "), std::string::npos) << errors;
  EXPECT_EQ(count(1, kLinkConnected), 0);
  EXPECT_EQ(link->GetSocket(), -1);
  EXPECT_EQ(skLinx::FindById(link->GetId()), nullptr);

  // No address at all fails at once and leaves the registry.
  skNetLink none;
  EXPECT_EQ(none.Connect(record, 2, skSocketAddress{}, port.get(), 4096), 1);
  EXPECT_EQ(skLinx::FindById(none.GetId()), nullptr);
}

TEST_F(LinkPollTest, ListenerAnnouncesWaitingConnectionsUntilTaken) {
  auto* host = new skNetHost;
  gObjects[10] = host;
  ASSERT_EQ(host->Listen(record, 10, port.get()), 0);
  EXPECT_EQ(count(10, kHostListening), 1);
  RawPeer peer;
  ASSERT_TRUE(peer.Connect("127.0.0.1", "127.0.0.1", port.get()));
  PollNetwork();
  PollNetwork();
  PollNetwork();
  EXPECT_EQ(count(10, kHostConnectionWaiting), 3);

  auto* link = new skNetLink;
  gObjects[11] = link;
  ASSERT_EQ(link->Accept(record, 11, host->GetId(), 4096), 0);
  EXPECT_EQ(count(11, kLinkConnected), 1);
  EXPECT_TRUE(link->IsConnected());
  PollNetwork();
  EXPECT_EQ(count(10, kHostConnectionWaiting), 3);

  // Data waiting, then the peer gone.
  const uint8_t hello[] = {1, 2, 3};
  ASSERT_TRUE(peer.SendBytes(hello));
  EXPECT_TRUE(pollUntil(11, kLinkData));
  uint8_t got[8] = {};
  int read = 0;
  EXPECT_EQ(link->Read(got, sizeof got, &read), 0);
  EXPECT_EQ(read, 3);
  peer.Close();
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(pollUntil(11, kLinkBroken));
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Connection broken on socket?"), std::string::npos) << errors;

  // A link that is not the listener's cannot accept.
  skNetLink stray;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(stray.Accept(record, 12, link->GetId(), 4096), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Unable to get corresponding skNetHost object!"),
            std::string::npos);
}

TEST_F(LinkPollTest, ObjectsDeletedInTheirOwnCallbacks) {
  auto* host = new skNetHost;
  gObjects[20] = host;
  ASSERT_EQ(host->Listen(record, 20, port.get()), 0);
  // Three links connect; each deletes itself on its first event, and the
  // listener deletes itself on its first waiting connection. With the
  // listener gone and every link gone the registry is back where it was.
  for (int32_t tag = 21; tag <= 23; ++tag) {
    auto* link = new skNetLink;
    gObjects[tag] = link;
    gDeleteOn[tag] = kAnyEvent;
    ASSERT_EQ(link->Connect(record, tag, skSocketAddress::Ipv4(kLoopback, 0), port.get(), 4096), 0);
  }
  gDeleteOn[20] = kHostConnectionWaiting;
  for (int i = 0; i < 2000 && !gObjects.empty(); ++i) PollNetwork();
  EXPECT_TRUE(gObjects.empty());
  for (int32_t tag = 21; tag <= 23; ++tag) {
    EXPECT_EQ(count(tag, kLinkConnected) + count(tag, kLinkClosed), 1) << tag;
  }
}

// A task deletes three others, whichever side of it they lie in the walk.
TEST_F(LinkPollTest, CallbackMayDeleteOtherObjectsToo) {
  static skTask* victims[3];
  static int runs;
  runs = 0;
  for (auto*& victim : victims) {
    victim = new skTask([] { ++runs; });
    victim->Enable();
  }
  skTask killer([] {
    for (auto*& victim : victims) {
      delete victim;
      victim = nullptr;
    }
  });
  killer.Enable();
  PollNetwork();
  PollNetwork();
  for (auto* victim : victims) EXPECT_EQ(victim, nullptr);
  EXPECT_LE(runs, 3);
}

TEST_F(LinkPollTest, PartialSendsGoOutInOrderAndAnOverfullQueueBreaks) {
  auto* host = new skNetHost;
  gObjects[30] = host;
  ASSERT_EQ(host->Listen(record, 30, port.get()), 0);
  RawPeer reader;
  ASSERT_TRUE(reader.Connect("127.0.0.1", "127.0.0.1", port.get(), 4096));
  auto* link = new skNetLink;
  gObjects[31] = link;
  ASSERT_TRUE(pollUntil(30, kHostConnectionWaiting));
  ASSERT_EQ(link->Accept(record, 31, host->GetId(), 4096), 0);

  // Far more than both socket buffers hold: the rest waits in the queue.
  std::vector<uint8_t> sent;
  for (int block = 0; block < 16; ++block) {
    std::vector<uint8_t> bytes(32 * 1024);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(block * 31 + i * 7);
    std::lock_guard<std::recursive_mutex> lock(skLinx::RegistryLock());
    ASSERT_EQ(link->Write(bytes.data(), static_cast<int>(bytes.size())), 0);
    sent.insert(sent.end(), bytes.begin(), bytes.end());
  }
  EXPECT_GT(link->QueuedBytes(), 0u);

  std::vector<uint8_t> received;
  for (int i = 0; i < 100000 && received.size() < sent.size(); ++i) {
    PollNetwork();
    std::vector<uint8_t> some = reader.ReadSome(3000);
    received.insert(received.end(), some.begin(), some.end());
  }
  EXPECT_EQ(received, sent);
  EXPECT_EQ(link->QueuedBytes(), 0u);
  EXPECT_EQ(count(31, kLinkBroken), 0);

  // A peer that takes nothing: once more than a MiB waits, the link breaks.
  ::testing::internal::CaptureStderr();
  std::vector<uint8_t> block(64 * 1024, 0x5A);
  int result = 0;
  for (int i = 0; i < 40 && result == 0; ++i) {
    std::lock_guard<std::recursive_mutex> lock(skLinx::RegistryLock());
    result = link->Write(block.data(), static_cast<int>(block.size()));
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(count(31, kLinkBroken), 0);
  PollNetwork();
  EXPECT_EQ(count(31, kLinkBroken), 1);
}

// The poll on a thread of its own, as on the timer, while the main thread
// makes, uses and deletes links under the registry lock, and links delete
// themselves from their callbacks on the poll thread.
TEST_F(LinkPollTest, PollThreadBesideTheMainThread) {
  auto* host = new skNetHost;
  std::atomic<bool> stop{false};
  {
    std::lock_guard<std::recursive_mutex> lock(skLinx::RegistryLock());
    ASSERT_EQ(host->Listen(record, 40, port.get()), 0);
  }
  std::thread timer([&] {
    while (!stop) PollNetwork();
  });
  for (int round = 0; round < 20; ++round) {
    const int32_t tag = 100 + round;
    auto* outgoing = new skNetLink;
    {
      std::lock_guard<std::mutex> guard(gLock);
      gObjects[tag] = outgoing;
      gDeleteOn[tag] = kLinkData;
    }
    const int waitingBefore = count(40, kHostConnectionWaiting);
    {
      std::lock_guard<std::recursive_mutex> lock(skLinx::RegistryLock());
      ASSERT_EQ(outgoing->Connect(record, tag, skSocketAddress::Ipv4(kLoopback, 0), port.get(), 4096), 0);
    }
    while (count(40, kHostConnectionWaiting) == waitingBefore) std::this_thread::yield();
    auto* incoming = new skNetLink;
    {
      std::lock_guard<std::recursive_mutex> lock(skLinx::RegistryLock());
      ASSERT_EQ(incoming->Accept(record, tag + 1000, host->GetId(), 4096), 0);
      const uint8_t bytes[] = {9, 8, 7};
      incoming->Write(bytes, sizeof bytes);
    }
    // The far end deletes itself on the poll thread when the data comes;
    // the near end goes on the main thread while the poll runs.
    for (;;) {
      std::lock_guard<std::mutex> guard(gLock);
      if (!gObjects.count(tag)) break;
    }
    delete incoming;
  }
  stop = true;
  timer.join();
  delete host;
  std::lock_guard<std::mutex> guard(gLock);
  EXPECT_TRUE(gObjects.empty());
}

}  // namespace
