// skNetLink: one non-blocking TCP connection. It never blocks and never
// calls the game: it reports through its owner's callback, with the tag the
// owner gave it, the event codes of net_event_codes.h ('nlct' connected,
// 'nldt' could not connect or closed, 'nlbk' broken, 'nlda' data waiting).
//
// A send the socket cannot take whole keeps the rest in the link's queue,
// which goes out in order whenever the socket is writable; a queue that
// grows past kMaxQueuedBytes breaks the link. A failed send or receive
// raises its event from the link's next poll, never from inside the call,
// so an owner may delete the link from its callback while it is sending.
#pragma once

#include "game/net/net_address.h"
#include "game/net/sk_linx.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class skNetLink : public skLinx {
 public:
  // (tag, 0, event, link's object id); the result is ignored.
  using Callback = int (*)(int32_t tag, int32_t zero, int32_t event, int32_t objectId);

  static constexpr size_t kMaxQueuedBytes = 1 << 20;

  // Registered as "skNetLink"; no socket.
  skNetLink();
  ~skNetLink() override;

  // 0 when the connect has started (its end is reported by a later poll),
  // 1 when it failed. The port replaces the address's port. An address of
  // family 0 fails at once and takes the link out of the registry.
  int Connect(Callback callback, int32_t tag, const skSocketAddress& address, uint16_t port, int sendBufferSize);
  // Looks the name up first; an unknown name unregisters the link, 1.
  int ConnectByName(Callback callback, int32_t tag, const char* hostName, uint16_t port, int sendBufferSize);
  // Takes the connection waiting on a listener (by its object id); raises
  // 'nlct' at once. 0 or 1.
  int Accept(Callback callback, int32_t tag, int32_t listenerId, int sendBufferSize);
  // Leaves the registry, shuts the connection down and closes the socket.
  void Close();

  // Connected, with no error pending on the socket.
  bool IsConnected();
  bool IsOpen() const { return connected_; }
  // Bytes waiting to be read (FIONREAD); 0 on failure.
  int BytesAvailable();
  // One non-blocking receive; 0 (with the count, 0 when nothing waits) or 1.
  int Read(void* buffer, int length, int* count);
  // Sends the bytes or queues what the socket does not take; 0 or 1.
  int Write(const void* buffer, int length);
  size_t QueuedBytes() const { return queued_; }

  int GetPeerAddress(skSocketAddress& address);
  // This machine's address (the porting library's), port 0.
  int GetLocalAddress(skSocketAddress& address);
  int32_t GetKind() const;
  int GetSocket() const { return socket_; }

  void Poll() override;

 private:
  void closeSocket();
  // Calls the owner; the link may be gone when this returns.
  void raise(int32_t event);
  // Sends what the queue holds while the socket takes it; false (with the
  // event to raise) when the connection failed.
  bool flushQueue(int32_t& failure);
  void queue(const uint8_t* bytes, size_t length);
  // The event a failed send or receive leads to (0: none), after printing.
  static int32_t failureEvent(const char* what, int error);

  int socket_ = -1;
  int32_t tag_ = 0;
  bool connected_ = false;
  bool connecting_ = false;
  Callback callback_ = nullptr;
  // Raised by the next poll.
  int32_t deferredEvent_ = 0;
  std::deque<std::vector<uint8_t>> sendQueue_;
  size_t queuedOffset_ = 0;  // bytes of the front block already sent
  size_t queued_ = 0;
};
