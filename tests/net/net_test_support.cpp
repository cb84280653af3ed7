// The network tests' helpers.
#include "tests/net/net_test_support.h"

#include "game/net/sk_linx.h"
#include "game/shell/timing.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>

namespace net_testing {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool portFreeOn(const std::string& address, uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  inet_pton(AF_INET, address.c_str(), &local.sin_addr);
  bool free = bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
  close(fd);
  return free;
}

std::atomic<uint32_t> gClockNow{0};

std::mutex gEventLock;
std::vector<SessionEvent> gEvents;

}  // namespace

TestPort::TestPort(int addresses) {
  std::random_device seed;
  std::mt19937 generator(seed());
  std::uniform_int_distribution<int> pick(20000, 29999);
  for (int attempt = 0; attempt < 200; ++attempt) {
    auto port = static_cast<uint16_t>(pick(generator));
    std::string lockName = "/tmp/vm_net_test_port_" + std::to_string(port);
    int fd = open(lockName.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      continue;
    }
    bool free = true;
    for (int i = 1; i <= addresses && free; ++i) free = portFreeOn("127.0.0." + std::to_string(i), port);
    if (!free) {
      close(fd);
      continue;
    }
    lock_ = fd;
    port_ = port;
    return;
  }
  throw std::runtime_error("no free test port");
}

TestPort::~TestPort() {
  if (lock_ >= 0) close(lock_);
}

FakeClock::FakeClock(uint32_t start) {
  gClockNow = start;
  SetShellClock({[] { return gClockNow.load(); }, [](uint32_t ms) { gClockNow += ms; }});
}

FakeClock::~FakeClock() { SetShellClock({}); }

uint32_t FakeClock::Now() { return gClockNow.load(); }
void FakeClock::Advance(uint32_t ms) { gClockNow += ms; }
void FakeClock::Set(uint32_t now) { gClockNow = now; }

int EventRecorder::Callback(int32_t userValue, int32_t playerId, int32_t event, int32_t /*zero*/) {
  std::lock_guard<std::mutex> guard(gEventLock);
  gEvents.push_back({userValue, event, static_cast<uint32_t>(playerId)});
  return 1;
}

void EventRecorder::Clear() {
  std::lock_guard<std::mutex> guard(gEventLock);
  gEvents.clear();
}

std::vector<SessionEvent> EventRecorder::Events() {
  std::lock_guard<std::mutex> guard(gEventLock);
  return gEvents;
}

int EventRecorder::Count(int32_t code, int32_t user) {
  std::lock_guard<std::mutex> guard(gEventLock);
  int count = 0;
  for (const SessionEvent& event : gEvents) {
    if (event.code == code && (user == 0 || event.user == user)) ++count;
  }
  return count;
}

void PollNetwork() { skLinx::PollAll(); }

RawPeer::RawPeer(int socket) : fd_(socket) { sendPromptly(); }

RawPeer::~RawPeer() { Close(); }

void RawPeer::sendPromptly() {
  int on = 1;
  if (fd_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void RawPeer::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool RawPeer::Connect(const char* from, const char* to, uint16_t port, int receiveBuffer) {
  Close();
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sendPromptly();
  // The local port is chosen at the connect, with the whole connection in
  // view: closed connections still in TIME_WAIT then never make the bind
  // hunt for a free port.
  int late = 1;
  setsockopt(fd_, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &late, sizeof late);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  inet_pton(AF_INET, to, &remote.sin_addr);
  return bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
         connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0;
}

bool RawPeer::SendBytes(std::span<const uint8_t> bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool RawPeer::SendPacket(uint32_t type, uint32_t destination, uint32_t sender, std::span<const uint8_t> payload) {
  return SendBytes(BuildPacket(type, destination, sender, payload));
}

bool RawPeer::fill(int waitMs) {
  if (fd_ < 0 || closed_) return false;
  pollfd ready{fd_, POLLIN, 0};
  if (poll(&ready, 1, waitMs) <= 0) return true;
  uint8_t chunk[65536];
  ssize_t n = recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
    closed_ = true;
    return false;
  }
  if (n > 0) buffer_.insert(buffer_.end(), chunk, chunk + n);
  return true;
}

std::optional<RawPacket> RawPeer::takeBuffered() {
  if (buffer_.size() < kPacketHeaderSize) return std::nullopt;
  ByteReader reader(buffer_.data(), kPacketHeaderSize);
  RawPacket packet;
  packet.header.read(reader);
  const size_t total = kPacketHeaderSize + packet.header.length;
  if (buffer_.size() < total) return std::nullopt;
  packet.payload.assign(buffer_.begin() + kPacketHeaderSize, buffer_.begin() + static_cast<long>(total));
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(total));
  return packet;
}

std::optional<RawPacket> RawPeer::Receive(const std::function<void()>& pump, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (auto packet = takeBuffered()) return packet;
    if (pump) pump();
    if (!fill(std::min(2, millisecondsLeft(deadline)))) return takeBuffered();
    if (millisecondsLeft(deadline) == 0) return takeBuffered();
  }
}

std::optional<RawPacket> RawPeer::ReceiveNow() {
  while (fill(0)) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) break;
  }
  return takeBuffered();
}

bool RawPeer::WaitClosed(const std::function<void()>& pump, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (millisecondsLeft(deadline) > 0) {
    if (pump) pump();
    if (!fill(2)) return true;
  }
  return false;
}

bool RawPeer::StillOpen() {
  while (fill(0)) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) return true;
  }
  return false;
}

std::optional<RawPacket> RawPeer::Join(const std::string& identifier, const std::string& name,
                                       const std::string& password, const std::function<void()>& pump) {
  std::optional<RawPacket> welcome = Receive(pump);
  if (!welcome || welcome->header.type != kPacketWelcome) return std::nullopt;
  skJoinRequest request;
  request.identifier = identifier;
  request.name = name;
  request.password = password;
  if (!SendRecord(kPacketJoinRequest, welcome->header.sender, 0, request)) return std::nullopt;
  return Receive(pump);
}

std::vector<uint8_t> RawPeer::ReadSome(size_t most) {
  std::vector<uint8_t> bytes(most);
  ssize_t n = recv(fd_, bytes.data(), most, MSG_DONTWAIT);
  bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return bytes;
}

RawListener::RawListener(const char* address, uint16_t port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int reuse = 1;
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  inet_pton(AF_INET, address, &local.sin_addr);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 || listen(fd_, 8) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RawListener::~RawListener() {
  if (fd_ >= 0) close(fd_);
}

int RawListener::Accept(const std::function<void()>& pump, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (fd_ >= 0) {
    if (pump) pump();
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 2) > 0) return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (millisecondsLeft(deadline) == 0) break;
  }
  return -1;
}

PeerProcess::PeerProcess(const std::string& address, uint16_t port, const std::string& name,
                         const std::string& peerProgram)
    : name_(name) {
  int inPipe[2], outPipe[2];
  if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  char errorTemplate[] = "/tmp/vm_net_peer_XXXXXX";
  int errorFd = mkostemp(errorTemplate, O_CLOEXEC);
  if (errorFd < 0) throw std::runtime_error("mkostemp failed");
  errorFile_ = errorTemplate;
  std::string program = testing_support::binary(peerProgram);
  std::vector<std::string> args = {program, address, std::to_string(port), name};
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setenv("HOME", home_.path().c_str(), 1);
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errorFd, 2);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(inPipe[0]);
  close(outPipe[1]);
  close(errorFd);
  in_ = inPipe[1];
  out_ = outPipe[0];
  signal(SIGPIPE, SIG_IGN);
}

PeerProcess::~PeerProcess() {
  if (in_ >= 0) close(in_);
  if (status_ == -2 && pid_ > 0) {
    // Closing its input ends the peer; one that hangs is killed.
    if (WaitExit(5000) == -2) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (out_ >= 0) close(out_);
  if (!errorFile_.empty()) unlink(errorFile_.c_str());
}

void PeerProcess::Command(const std::string& line) {
  // A machine that has ended takes no more commands.
  if (status_ != -2) return;
  std::string text = line + "\n";
  if (in_ >= 0 && write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::fprintf(stderr, "%s: command not written: %s\n", name_.c_str(), line.c_str());
  }
}

bool PeerProcess::readLines(int waitMs) {
  if (out_ < 0) return false;
  pollfd ready{out_, POLLIN, 0};
  if (poll(&ready, 1, waitMs) <= 0) return true;
  char chunk[4096];
  ssize_t n = read(out_, chunk, sizeof chunk);
  if (n <= 0) {
    close(out_);
    out_ = -1;
    return false;
  }
  partial_.append(chunk, static_cast<size_t>(n));
  size_t end;
  while ((end = partial_.find('\n')) != std::string::npos) {
    lines_.push_back(partial_.substr(0, end));
    taken_.push_back(false);
    partial_.erase(0, end + 1);
  }
  return true;
}

std::string PeerProcess::WaitFor(const std::string& prefix, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (size_t seen = 0;;) {
    for (; seen < lines_.size(); ++seen) {
      if (!taken_[seen] && lines_[seen].compare(0, prefix.size(), prefix) == 0) {
        taken_[seen] = true;
        return lines_[seen];
      }
    }
    if (millisecondsLeft(deadline) == 0) break;
    if (!readLines(std::min(20, millisecondsLeft(deadline))) && seen == lines_.size()) break;
  }
  std::fprintf(stderr, "%s: no line \"%s\"; its error output:\n%s\n", name_.c_str(), prefix.c_str(),
               ErrorOutput().c_str());
  return "";
}

void PeerProcess::Drain() {
  while (out_ >= 0) {
    pollfd ready{out_, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) break;
    readLines(0);
  }
}

bool PeerProcess::Saw(const std::string& prefix) {
  Drain();
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!taken_[i] && lines_[i].compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

int PeerProcess::WaitExit(int timeoutMs) {
  if (status_ != -2) return status_;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Its output ends when it does; what it writes meanwhile is kept.
  while (out_ >= 0 && millisecondsLeft(deadline) > 0) readLines(std::min(50, millisecondsLeft(deadline)));
  if (out_ >= 0) return -2;
  int status = 0;
  if (waitpid(pid_, &status, 0) != pid_) return -2;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return status_;
}

void PeerProcess::Kill() {
  if (status_ != -2 || pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  Drain();
}

std::string PeerProcess::ErrorOutput() const { return testing_support::readText(errorFile_); }

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

}  // namespace net_testing
