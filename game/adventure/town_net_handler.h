// The town screen's network message handler: the adventure map's messages
// go on being processed while the screen is up, and a gift refreshes the
// screen's resource bar. The town screen, below the map, gets it through
// gameEvents::NewTownMessageHandler.
#pragma once

#include "game/adventure/adv_net_handler.h"

class TResourceDisplay;

class CTownNetMsgHandler : public CAdvMgrNetMsgHandler {
 public:
  explicit CTownNetMsgHandler(TResourceDisplay* bar) : resourceBar(bar) {}

  void SetResourceBar(TResourceDisplay* bar) { resourceBar = bar; }
  void OnResourcesReceived(int sender, int resource, int amount) override;

  TResourceDisplay* resourceBar = nullptr;
};
