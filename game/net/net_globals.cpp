// The network game's globals, all clear until a session starts.
#include "game/net/net_globals.h"

int gNetGameActive = 0;
int gOwnPlayerIndex = 0;
int gMultiplayerMode = 0;
std::atomic<int32_t> gOwnNetId{0};
std::string gOwnNetName;
int gMoveBroadcast = 0;
int gNetTurnPlayer = 0;
int gNetPlayerCount = 0;
int gSendSaveToAll = 0;
