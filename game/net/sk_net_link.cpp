// The non-blocking TCP link.
#include "game/net/sk_net_link.h"

#include "game/net/net_event_codes.h"
#include "game/net/net_socket.h"
#include "game/net/sk_net_host.h"
#include "zanthe/zanthe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Carries a byte stream over TCP without blocking and reports to its owner through a callback.
// Connect only starts a connection, which Poll completes; Accept takes one waiting at a listener
// and is connected at once. Write sends what the socket takes and queues the rest for Poll to
// flush. Failures met in Read or Write are kept in deferredEvent_ and raised by the next Poll, not
// inside the caller's own call. Close leaves the registry, so polling stops.
constexpr int kConnectWaitMicroseconds = 30000;

bool setOption(int socket, int option, int value, const char* failure) {
  if (setsockopt(socket, SOL_SOCKET, option, &value, sizeof value) == 0) return true;
  std::perror(failure);
  return false;
}

// Packets are small and answered at once (pings, the handshake, game
// messages): each goes out as it is written rather than waiting for the
// last one's acknowledgement.
void sendPromptly(int socket) {
  int on = 1;
  // The result is ignored: without the option data still arrives, only possibly later.
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}
}  // namespace

skNetLink::skNetLink() { Register("skNetLink"); }

skNetLink::~skNetLink() {
  // Must come first, so that the timer thread is not polling the link while its socket closes.
  Unregister();
  closeSocket();
}

void skNetLink::closeSocket() {
  // Makes repeated calls harmless: Close followed by the destructor closes the descriptor once.
  if (socket_ < 0) return;
  if (connected_) shutdown(socket_, SHUT_RDWR);
  close(socket_);
  socket_ = -1;
  connected_ = false;
  connecting_ = false;
}

// The owner may delete the link from inside the callback, so each caller returns right after this
// without touching a member.
void skNetLink::raise(int32_t event) {
  if (callback_) callback_(tag_, 0, event, GetId());
}

int skNetLink::Connect(Callback callback, int32_t tag, const skSocketAddress& address, uint16_t port,
                       int sendBufferSize) {
  if (address.family == 0) {
    Unregister();
    return 1;
  }
  closeSocket();
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) {
    std::perror("socket");
    return 1;
  }
  bool ready = setOption(socket_, SO_REUSEADDR, 1, "setsockopt(SO_REUSEADDR)") &&
               setOption(socket_, SO_SNDBUF, sendBufferSize, "setsockopt(SO_SNDBUF)");
  // Port 0 lets the system choose the local port.
  if (ready && !BindToConfiguredAddress(socket_, 0)) {
    std::perror("bind");
    ready = false;
  }
  if (!ready) {
    closeSocket();
    return 1;
  }
  sockaddr_in remote{};
  skSocketAddress target = address;
  target.port = port;
  target.ToSockaddr(remote);
  SetNonBlocking(socket_);
  sendPromptly(socket_);
  // A non-blocking connect normally answers EINPROGRESS. One that succeeds at once is still marked
  // as connecting, so in both cases the owner hears kLinkConnected from Poll.
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0 && errno != EINPROGRESS) {
    std::perror("connect");
    closeSocket();
    return 1;
  }
  connecting_ = true;
  connected_ = false;
  tag_ = tag;
  callback_ = callback;
  return 0;
}

int skNetLink::ConnectByName(Callback callback, int32_t tag, const char* hostName, uint16_t port,
                             int sendBufferSize) {
  uint32_t address = 0;
  if (!ResolveHostAddress(hostName, address)) {
    Unregister();
    return 1;
  }
  return Connect(callback, tag, skSocketAddress::Ipv4(address, port), port, sendBufferSize);
}

int skNetLink::Accept(Callback callback, int32_t tag, int32_t listenerId, int sendBufferSize) {
  // The id may belong to any registered object, so the class name is checked before the cast.
  skLinx* found = skLinx::FindById(listenerId);
  auto* listener = found && std::strcmp(found->GetClassName(), "skNetHost") == 0 ? static_cast<skNetHost*>(found)
                                                                                : nullptr;
  if (!listener) {
    std::fprintf(stderr, "Unable to get corresponding skNetHost object!\n");
    return 1;
  }
  closeSocket();
  socket_ = accept4(listener->GetSocket(), nullptr, nullptr, SOCK_CLOEXEC);
  if (socket_ < 0) {
    std::perror("accept");
    return 1;
  }
  if (!setOption(socket_, SO_SNDBUF, sendBufferSize, "setsockopt(SO_SNDBUF)")) {
    closeSocket();
    return 1;
  }
  // Linux does not pass the listener's non-blocking mode on to an accepted socket, so it is set
  // here again.
  SetNonBlocking(socket_);
  sendPromptly(socket_);
  connecting_ = false;
  connected_ = true;
  tag_ = tag;
  callback_ = callback;
  // Raised once the link is fully set up, since the callback may use it straight away.
  raise(kLinkConnected);
  return 0;
}

void skNetLink::Close() {
  Unregister();
  closeSocket();
}

bool skNetLink::IsConnected() {
  if (!connected_ || socket_ < 0) return false;
  int error = PendingSocketError(socket_);
  if (error < 0) std::perror("getsockopt");
  return error == 0;
}

int skNetLink::BytesAvailable() {
  if (socket_ < 0) return 0;
  int available = 0;
  if (ioctl(socket_, FIONREAD, &available) < 0) {
    std::perror("ioctl(FIONREAD)");
    return 0;
  }
  return available;
}

int32_t skNetLink::failureEvent(const char* what, int error) {
  // perror prints the text for errno, so the given error is put back first.
  errno = error;
  std::perror(what);
  if (error == EPIPE) return kLinkClosed;
  if (error == ENOTCONN || error == ECONNREFUSED) return kLinkBroken;
  // Other errors, such as ECONNRESET, name no event: Read and Write then just fail, while
  // flushQueue turns the 0 into kLinkBroken.
  return 0;
}

int skNetLink::Read(void* buffer, int length, int* count) {
  if (count) *count = 0;
  if (socket_ < 0) return 1;
  ssize_t got = recv(socket_, buffer, static_cast<size_t>(length), MSG_NOSIGNAL);
  if (got < 0) {
    // Nothing to read yet is success with a count of 0. The end of the stream looks the same here;
    // Poll tells them apart.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    if (int32_t event = failureEvent("read", errno)) deferredEvent_ = event;
    return 1;
  }
  if (count) *count = static_cast<int>(got);
  return 0;
}

void skNetLink::queue(const uint8_t* bytes, size_t length) {
  if (length == 0) return;
  // The bytes are copied, so the caller may reuse its buffer as soon as Write returns.
  sendQueue_.emplace_back(bytes, bytes + length);
  queued_ += length;
}

int skNetLink::Write(const void* buffer, int length) {
  // Once a failure is waiting to be raised, nothing more is accepted.
  if (socket_ < 0 || deferredEvent_ != 0 || length < 0) return 1;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t sent = 0;
  // Behind a queue, new bytes wait their turn so the stream stays in order.
  if (sendQueue_.empty() && length > 0) {
    // MSG_NOSIGNAL makes a closed peer show up as EPIPE instead of a SIGPIPE, which by default
    // ends the program.
    ssize_t result = send(socket_, bytes, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (result < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (int32_t event = failureEvent("write", errno)) deferredEvent_ = event;
      return 1;
    }
    // If the socket takes 600 of 1000 bytes, the other 400 are queued; if it would block, all 1000
    // are.
    sent = result < 0 ? 0 : static_cast<size_t>(result);
  }
  queue(bytes + sent, static_cast<size_t>(length) - sent);
  // A limit on unsent bytes keeps a peer that stops reading from using up memory.
  if (queued_ > kMaxQueuedBytes) {
    std::fprintf(stderr, "write: the peer does not take its data\n");
    deferredEvent_ = kLinkBroken;
    return 1;
  }
  return 0;
}

// True also when bytes are left for a later poll; false means the link failed and failure holds
// the event to raise.
bool skNetLink::flushQueue(int32_t& failure) {
  failure = 0;
  while (!sendQueue_.empty()) {
    const std::vector<uint8_t>& front = sendQueue_.front();
    // With a 400-byte block and 150 already sent, 250 are left. If 100 of them go, the offset
    // becomes 250 and the loop stops, because a short send means the socket is full for now.
    size_t left = front.size() - queuedOffset_;
    ssize_t result = send(socket_, front.data() + queuedOffset_, left, MSG_NOSIGNAL);
    if (result < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      failure = failureEvent("write", errno);
      // The caller raises whatever is set here, so a failure must never leave 0.
      if (failure == 0) failure = kLinkBroken;
      return false;
    }
    queued_ -= static_cast<size_t>(result);
    if (static_cast<size_t>(result) < left) {
      queuedOffset_ += static_cast<size_t>(result);
      return true;
    }
    sendQueue_.pop_front();
    queuedOffset_ = 0;
  }
  return true;
}

int skNetLink::GetPeerAddress(skSocketAddress& address) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  if (socket_ < 0 || getpeername(socket_, reinterpret_cast<sockaddr*>(&peer), &length) < 0) {
    std::perror("getpeername");
    return 1;
  }
  address = skSocketAddress::FromSockaddr(peer);
  return 0;
}

int skNetLink::GetLocalAddress(skSocketAddress& address) {
  // Comes from the library, not the socket, so it answers without a connection and carries port 0.
  address = skSocketAddress::Ipv4(ntohl(zanthe_getipaddress()), 0);
  return 0;
}

int32_t skNetLink::GetKind() const { return kTransportTcp; }

void skNetLink::Poll() {
  if (socket_ < 0) return;
  if (int32_t event = deferredEvent_) {
    // Cleared before raising so the event is reported once, and because the link may be gone after
    // the callback.
    deferredEvent_ = 0;
    // A closed link is shut before the owner hears of it; a broken one is left for the owner to
    // close.
    if (event == kLinkClosed) Close();
    raise(event);
    return;
  }
  // Only a connect in progress is worth waiting for; a connected socket is
  // either ready at once or has nothing to do.
  SocketReadiness ready;
  int count = SelectSocket(socket_, true, connecting_ ? kConnectWaitMicroseconds : 0, ready);
  if (count < 0) {
    raise(kLinkBroken);
    return;
  }
  // A connect still in progress stays marked as such, and the next poll asks again.
  if (count == 0) return;
  if (ready.exceptional) std::fprintf(stderr, "Exceptional event on socket %d\n", socket_);
  // Read once and kept, because reading clears it and both the connect and the read branches need
  // the value.
  int error = PendingSocketError(socket_);
  // Writable means the connect has finished, well or badly; the pending error says which.
  if (connecting_ && ready.writable) {
    connecting_ = false;
    if (error != 0) {
      std::fprintf(stderr, "Connection failed: %s\n", std::strerror(error));
      Close();
      raise(kLinkClosed);
      return;
    }
    connected_ = true;
    std::fprintf(stderr, "Connection accepted!\n");
    raise(kLinkConnected);
    return;
  }
  // Queued bytes go out before reading is considered, and a successful flush goes on to report
  // incoming data in the same poll.
  if (connected_ && ready.writable && !sendQueue_.empty()) {
    int32_t failure = 0;
    if (!flushQueue(failure)) {
      if (failure == kLinkClosed) Close();
      raise(failure);
      return;
    }
  }
  if (!ready.readable) return;
  if (error != 0) {
    std::fprintf(stderr, "Error on socket: %s\n", std::strerror(error));
    raise(kLinkBroken);
  } else if (BytesAvailable() > 0) {
    raise(kLinkData);
  } else {
    std::fprintf(stderr, "Connection broken on socket?\n");
    raise(kLinkBroken);
  }
}
