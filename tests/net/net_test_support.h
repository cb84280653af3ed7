// Helpers of the network tests: a session port of the test's own, a fake
// clock, a recorder of session events, a raw TCP peer that speaks the
// session's packets byte by byte (and so can say what no real peer would),
// and the test peer program (net_peer) run as a real process.
//
// Nothing here sleeps: waits poll the sockets or pipes they wait on, with
// a deadline that only matters when something is broken.
#pragma once

#include "game/net/sk_packet.h"
#include "tests/support/test_support.h"

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace net_testing {

// A session port that no other test on this machine uses while the object
// lives (held by a lock file), and that is free on 127.0.0.1 to
// 127.0.0.<addresses>. It lies below the ports the system hands out to
// outgoing connections.
class TestPort {
 public:
  explicit TestPort(int addresses = 3);
  ~TestPort();
  TestPort(const TestPort&) = delete;
  TestPort& operator=(const TestPort&) = delete;
  uint16_t get() const { return port_; }

 private:
  int lock_ = -1;
  uint16_t port_ = 0;
};

// The shell's clock, moved only by the test (thread-safe to read).
class FakeClock {
 public:
  explicit FakeClock(uint32_t start = 1000000);
  ~FakeClock();
  static uint32_t Now();
  static void Advance(uint32_t ms);
  static void Set(uint32_t now);
};

// Session events, recorded by a callback that sessions are given.
struct SessionEvent {
  int32_t user = 0;
  int32_t code = 0;
  uint32_t player = 0;
};
class EventRecorder {
 public:
  static int Callback(int32_t userValue, int32_t playerId, int32_t event, int32_t zero);
  static void Clear();
  static std::vector<SessionEvent> Events();
  // How many events of the code a session (by user value; 0: any) raised.
  static int Count(int32_t code, int32_t user = 0);
  static bool Has(int32_t code, int32_t user = 0) { return Count(code, user) > 0; }
};

// Runs the network timer's work once.
void PollNetwork();

struct RawPacket {
  skPacketHeader header;
  std::vector<uint8_t> payload;
};

// One end of a TCP connection driven by the test.
class RawPeer {
 public:
  RawPeer() = default;
  explicit RawPeer(int socket);
  ~RawPeer();
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  // Connects from a local address to a port; a receive buffer size above 0
  // is set before the connect (a slow reader).
  bool Connect(const char* from, const char* to, uint16_t port, int receiveBuffer = 0);
  bool SendBytes(std::span<const uint8_t> bytes);
  bool SendPacket(uint32_t type, uint32_t destination, uint32_t sender, std::span<const uint8_t> payload = {});
  template <typename Record>
  bool SendRecord(uint32_t type, uint32_t destination, uint32_t sender, const Record& record) {
    std::vector<uint8_t> payload = PayloadOf(record);
    return SendPacket(type, destination, sender, payload);
  }
  // The next whole packet, running pump between looks; none when the
  // connection closed or nothing came in time.
  std::optional<RawPacket> Receive(const std::function<void()>& pump = PollNetwork, int timeoutMs = 10000);
  // A packet already here (after the library's poll has run), without
  // waiting.
  std::optional<RawPacket> ReceiveNow();
  // Reads until the other side closes; true when it did in time.
  bool WaitClosed(const std::function<void()>& pump = PollNetwork, int timeoutMs = 10000);
  // Whether the other side has not closed it yet, as far as has come in
  // (reads what is there, without waiting).
  bool StillOpen();
  // The handshake of a newcomer: waits for the host's type 3, asks with
  // type 4 and answers the host's reply (5, or 6-8).
  std::optional<RawPacket> Join(const std::string& identifier, const std::string& name,
                                const std::string& password, const std::function<void()>& pump = PollNetwork);
  // Reads only a few bytes at a time, like a slow player.
  std::vector<uint8_t> ReadSome(size_t most);
  int fd() const { return fd_; }
  void Close();

 private:
  // Every packet goes out as it is written (no waiting to gather them).
  void sendPromptly();
  // Moves what the socket holds into the buffer; false once it closed.
  bool fill(int waitMs);
  std::optional<RawPacket> takeBuffered();

  int fd_ = -1;
  bool closed_ = false;
  std::vector<uint8_t> buffer_;
};

// A listening socket of the test's own.
class RawListener {
 public:
  RawListener(const char* address, uint16_t port);
  ~RawListener();
  bool ok() const { return fd_ >= 0; }
  // The next connection, running pump between looks; -1 in time.
  int Accept(const std::function<void()>& pump = PollNetwork, int timeoutMs = 10000);

 private:
  int fd_ = -1;
};

// The test peer program as a real process, driven by line commands on its
// standard input and answering on its standard output (see net_peer.cpp).
class PeerProcess {
 public:
  // The program is one of the test peers built beside the tests.
  PeerProcess(const std::string& address, uint16_t port, const std::string& name,
              const std::string& program = "net_peer");
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  void Command(const std::string& line);
  // The first line not taken yet that starts with the prefix, taken now;
  // empty when none came in time.
  std::string WaitFor(const std::string& prefix, int timeoutMs = 20000);
  // Takes lines as they come until the command's answer; true when it came.
  bool Await(const std::string& line, int timeoutMs = 20000) { return WaitFor(line, timeoutMs) == line; }
  // The peer's "ready", said once it has loaded the kit: on a busy machine
  // under the sanitizers that takes many times a command's answer.
  bool AwaitReady() { return Await("ready", 120000); }
  // Whether a line with the prefix has come (without waiting or taking it).
  bool Saw(const std::string& prefix);
  // Reads what has come so far.
  void Drain();
  // Waits for the process to end; its exit status (-1 when killed).
  int WaitExit(int timeoutMs = 20000);
  // Ends the process at once with SIGKILL, as a machine that is switched
  // off or loses its connection ends, and waits for it; its output so far
  // stays readable.
  void Kill();
  std::string ErrorOutput() const;
  const std::string& name() const { return name_; }

 private:
  bool readLines(int waitMs);

  std::string name_;
  testing_support::TempDir home_;
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string errorFile_;
  std::string partial_;
  std::vector<std::string> lines_;
  std::vector<bool> taken_;
  int status_ = -2;
};

// The net_peer program's texts for numbers.
std::string Hex(uint32_t value);
// The words of one of its lines.
std::vector<std::string> Words(const std::string& line);

}  // namespace net_testing
