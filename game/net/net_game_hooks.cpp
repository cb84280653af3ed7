// The network layer's seam into the game, empty until start-up fills it.
#include "game/net/net_game_hooks.h"

NetGameHooks gNetGameHooks;

int NetColourOfPlayer(int32_t netId) {
  if (netId == 0 || !gNetGameHooks.playerNetId) return -1;
  for (int colour = 0; colour < 8; ++colour) {
    if (gNetGameHooks.playerNetId(colour) == netId) return colour;
  }
  return -1;
}
