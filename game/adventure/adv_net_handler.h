// The adventure map's network message handler, installed on the messenger
// while the map is open in a network game: the other machines' map-object
// messages, turn changes, reveals and gifts, each checked before it is
// applied; a refused one is freed with a line on standard error. What
// belongs to the network game above (the saved game, a dropped player,
// the host take-over, the game's end) goes to networkPlay
// (game/state/network_play.h).
#pragma once

#include "game/net/net_msg_handler.h"

#include <cstdint>

class CAdvMgrNetMsgHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override;
  // A gift of the giver (1074): shown, and added to the local player.
  virtual void OnResourcesReceived(int sender, int resource, int amount);
};

// Whether the handler parks the message while it holds: saved games,
// battles, host take-overs, victories, losses, meetings, fatal errors and a
// won team's end; a dropped player's notice when the dropped player drives
// the turn.
bool IsHeldAdventureMessage(const netMessage& message);
