// skNetHost: a listening TCP socket. It reports 'nhrd' when listening has
// started and 'nhkn' on every poll while a connection waits; the owner
// takes the connection with skNetLink::Accept.
#pragma once

#include "game/net/sk_linx.h"
#include "game/net/sk_net_link.h"

#include <cstdint>

class skNetHost : public skLinx {
 public:
  using Callback = skNetLink::Callback;

  // Registered as "skNetHost"; not listening.
  skNetHost();
  ~skNetHost() override;

  // Listens on the port, at the "ipaddress" key's address when it is set
  // and at every address otherwise; raises 'nhrd' at once. 0 or 1.
  int Listen(Callback callback, int32_t tag, uint16_t port);
  void Close();
  bool IsListening() const { return listening_; }
  int32_t GetKind() const;
  int GetSocket() const { return socket_; }

  void Poll() override;

 private:
  int socket_ = -1;
  int32_t tag_ = 0;
  bool listening_ = false;
  Callback callback_ = nullptr;
};
