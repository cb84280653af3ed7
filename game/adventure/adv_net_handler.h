// The adventure map's network message handler, installed on the messenger
// while the map is open in a network game: the other machines' map-object
// messages, turn changes, reveals and gifts, each checked before it is
// applied; a refused one is freed with a line on standard error.
#pragma once

#include "game/net/net_msg_handler.h"

#include <cstdint>

// What the handler hands to the parts of the network game not built at
// this level: the received saved game (1000), a dropped player's network
// id (1014), the host take-over (1017), the decided victory (1019), loss
// (1020) and a won team's end (1078). A null hook: the message is freed.
struct AdvNetHandlerHooks {
  void (*receiveSavedGame)(const netMessage& message) = nullptr;
  void (*playerDropped)(int32_t netId) = nullptr;
  void (*hostTakeOver)(const netMessage& message) = nullptr;
  void (*victory)(const netMessage& message) = nullptr;
  void (*loss)(const netMessage& message) = nullptr;
  void (*allyGameOver)(const netMessage& message) = nullptr;
};
extern AdvNetHandlerHooks gAdvNetHandlerHooks;

class CAdvMgrNetMsgHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override;
  // A gift of the sender (1074): shown, and added to the local player.
  virtual void OnResourcesReceived(int sender, int resource, int amount);
};

// Whether the handler parks the message while it holds: saved games,
// battles, host take-overs, victories, losses, meetings, fatal errors and a
// won team's end; a dropped player's notice when the player whose turn
// drives the game sent it.
bool IsHeldAdventureMessage(const netMessage& message);
