// The adventure map's network message handler, installed on the messenger
// while the map is open in a network game. Until the map's own messages
// are handled, every message takes the fallback of every handler.
#pragma once

#include "game/net/net_msg_handler.h"

class CAdvMgrNetMsgHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override;
};
