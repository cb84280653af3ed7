// Shared socket calls.
#include "game/net/net_socket.h"

#include "game/net/net_address.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>

// Wraps the system calls that the links and the listener use to work without blocking. Sockets are
// switched to non-blocking mode once, then their polls ask SelectSocket what is ready and, for
// links, PendingSocketError what went wrong.
void SetNonBlocking(int socket) {
  int flags = fcntl(socket, F_GETFL, 0);
  if (flags < 0 || fcntl(socket, F_SETFL, flags | O_NONBLOCK) < 0) std::perror("fcntl() for nonblocking");
}

int SelectSocket(int socket, bool forWriting, int timeoutMicroseconds, SocketReadiness& ready) {
  ready = {};
  // FD_SET on a descriptor of FD_SETSIZE or more would write outside the set.
  if (socket < 0 || socket >= FD_SETSIZE) return -1;
  for (;;) {
    // select overwrites the sets, so each retry after EINTR builds them and the timeout again.
    fd_set readSet, writeSet, exceptSet;
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&exceptSet);
    FD_SET(socket, &readSet);
    if (forWriting) FD_SET(socket, &writeSet);
    FD_SET(socket, &exceptSet);
    timeval timeout{0, timeoutMicroseconds};
    int readyCount = select(socket + 1, &readSet, forWriting ? &writeSet : nullptr, &exceptSet, &timeout);
    if (readyCount < 0 && errno == EINTR) continue;
    if (readyCount < 0) {
      std::perror("select");
      return -1;
    }
    ready.readable = FD_ISSET(socket, &readSet);
    ready.writable = forWriting && FD_ISSET(socket, &writeSet);
    ready.exceptional = FD_ISSET(socket, &exceptSet);
    return readyCount;
  }
}

int PendingSocketError(int socket) {
  // Reading SO_ERROR also clears it: a second call returns 0 unless a new error has come up, so
  // callers keep the value.
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) < 0) return -1;
  return error;
}

bool BindToConfiguredAddress(int socket, uint16_t port) {
  uint32_t address = ConfiguredBindAddress();
  if (address == 0) return true;
  sockaddr_in local{};
  skSocketAddress::Ipv4(address, port).ToSockaddr(local);
  return bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}
