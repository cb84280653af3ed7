// The adventure map's network message handler.
#include "game/adventure/adv_net_handler.h"

int CAdvMgrNetMsgHandler::HandleMessage(netMessagePtr message) {
  HandleDefaultNetMessage(*this, std::move(message));
  return 0;
}
