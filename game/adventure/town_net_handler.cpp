// Gifts received in town show in the town screen's resource bar at once.
#include "game/adventure/town_net_handler.h"

#include "game/ui/resource_display.h"

void CTownNetMsgHandler::OnResourcesReceived(int sender, int resource, int amount) {
  CAdvMgrNetMsgHandler::OnResourcesReceived(sender, resource, amount);
  if (resourceBar) resourceBar->Update(true, true);
}
