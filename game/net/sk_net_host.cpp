// The listening socket.
#include "game/net/sk_net_host.h"

#include "game/net/net_address.h"
#include "game/net/net_event_codes.h"
#include "game/net/net_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {
// Waits for incoming TCP connections and tells its owner about them through a callback. Listen
// opens the socket, and each later Poll asks whether a connection waits. Poll does not accept it,
// so the report repeats until the owner does.
constexpr int kBacklog = 5;
}

skNetHost::skNetHost() { Register("skNetHost"); }

skNetHost::~skNetHost() {
  // Leaving the registry first waits out a running walk, so Poll cannot be using the socket when
  // it is closed.
  Unregister();
  if (socket_ >= 0) close(socket_);
}

int skNetHost::Listen(Callback callback, int32_t tag, uint16_t port) {
  if (socket_ >= 0) close(socket_);
  listening_ = false;
  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) {
    std::perror("socket");
    return 1;
  }
  int reuse = 1;
  const char* failure = nullptr;
  sockaddr_in local{};
  skSocketAddress::Ipv4(ConfiguredBindAddress(), port).ToSockaddr(local);
  if (setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) < 0) {
    failure = "setsockopt(SO_REUSEADDR)";
  } else if (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) < 0) {
    failure = "bind";
  } else {
    // Non-blocking, so accepting fails at once instead of hanging when the waiting connection has
    // already gone.
    SetNonBlocking(socket_);
    if (listen(socket_, kBacklog) < 0) failure = "listen";
  }
  if (failure) {
    // Printed before close, which may change errno.
    std::perror(failure);
    close(socket_);
    socket_ = -1;
    return 1;
  }
  listening_ = true;
  tag_ = tag;
  callback_ = callback;
  // The callback runs inside this call, so every field is set before it.
  if (callback_) callback_(tag_, 0, kHostListening, GetId());
  return 0;
}

void skNetHost::Close() {
  // Listen does not register the object again, so after Close it is no longer polled.
  Unregister();
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  listening_ = false;
}

int32_t skNetHost::GetKind() const { return kTransportTcp; }

void skNetHost::Poll() {
  if (socket_ < 0) return;
  // A connection either waits now or not: nothing to wait for.
  SocketReadiness ready;
  int count = SelectSocket(socket_, false, 0, ready);
  if (count < 0) {
    if (callback_) callback_(tag_, 0, kLinkBroken, GetId());
    return;
  }
  if (ready.exceptional) std::fprintf(stderr, "Exceptional event on socket %d\n", socket_);
  if (ready.readable && callback_) callback_(tag_, 0, kHostConnectionWaiting, GetId());
}
