// The adventure map's network message handler, installed on the messenger
// while the map is open in a network game: the other machines' map-object
// messages, turn changes, reveals and gifts, each checked before it is
// applied; a refused one is freed with a line on standard error.
#pragma once

#include "game/net/net_msg_handler.h"

class CAdvMgrNetMsgHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override;
  // A gift of the sender (1074): shown, and added to the local player.
  virtual void OnResourcesReceived(int sender, int resource, int amount);
};
