// Message handlers: whatever screen is running installs one CNetMsgHandler
// subclass as the messenger's current handler, and its loop calls
// ProcessMessage to take one message at a time. A screen that must not act
// on a message yet "holds": the handler parks the message and takes no
// other until the hold ends.
#pragma once

#include "game/net/net_message.h"

class CNetMsgHandler {
 public:
  CNetMsgHandler() = default;
  // A handler that goes away while installed leaves the messenger without
  // a current handler.
  virtual ~CNetMsgHandler();
  CNetMsgHandler(const CNetMsgHandler&) = delete;
  CNetMsgHandler& operator=(const CNetMsgHandler&) = delete;

  // Sets the hold flag to hold, then: with a message parked, answers 0 and
  // got while holding, or hands the parked message to HandleMessage; with
  // none parked, takes the next message off the queue (0 when there is
  // none; got when there is) and hands it on. The answer is
  // HandleMessage's.
  virtual int ProcessMessage(bool hold, bool* got);
  virtual const netMessage* GetPendingMessage() const { return parked_.get(); }
  // Handles the message (and frees it) or, for a type it holds while the
  // hold flag is set, parks it with SetPendingMessage.
  virtual int HandleMessage(netMessagePtr message) = 0;

  void SetPendingMessage(netMessagePtr message) { parked_ = std::move(message); }
  netMessagePtr TakePendingMessage() { return std::move(parked_); }
  bool GetHold() const { return hold_; }
  void SetHold(bool hold) { hold_ = hold; }
  // Takes over the other handler's hold flag and parked message.
  void TakeStateFrom(CNetMsgHandler& other);

 private:
  bool hold_ = false;
  netMessagePtr parked_;
};

// Installed for its lifetime around work during which no message may be
// handled (saved-game transfers, waits, battle set-up); the handler it
// replaced, with any parked message, comes back when it goes.
class CNetMsgHandlerPause : public CNetMsgHandler {
 public:
  CNetMsgHandlerPause();
  ~CNetMsgHandlerPause() override;
  int ProcessMessage(bool hold, bool* got) override;
  int HandleMessage(netMessagePtr message) override;

 private:
  class netMessenger* messenger_ = nullptr;
  CNetMsgHandler* previous_ = nullptr;
};

// The fallback of every handler's HandleMessage: 1015 (the host left) is
// parked while the handler holds and otherwise handed to the new-host
// election; 1076 (a fatal network error) ends the program after telling
// the player; any other message is freed.
void HandleDefaultNetMessage(CNetMsgHandler& handler, netMessagePtr message);
