// The socket calls that links and listeners share: non-blocking mode, one
// select on a socket, the pending error, and binding to the configured
// local address.
#pragma once

#include <cstdint>

struct SocketReadiness {
  bool readable = false;
  bool writable = false;
  bool exceptional = false;
};

// fcntl O_NONBLOCK; a failure is printed and otherwise ignored.
void SetNonBlocking(int socket);
// select on one socket for reading, writing (when asked) and exceptions,
// repeated on EINTR. -1 on failure (after printing "select"), else the
// number of ready sets.
int SelectSocket(int socket, bool forWriting, int timeoutMicroseconds, SocketReadiness& ready);
// The socket's pending error (SO_ERROR), -1 when it cannot be read.
int PendingSocketError(int socket);
// Binds the socket to the address of the "ipaddress" key and the port;
// true when the key is unset (nothing to do) or the bind succeeded.
bool BindToConfiguredAddress(int socket, uint16_t port);
