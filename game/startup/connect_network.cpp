// The network layer's wiring at start-up.
#include "game/startup/connect_network.h"

#include "game/adventure/adv_manager.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_session.h"
#include "game/net/sk_linx.h"
#include "game/shell/shell_hooks.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/player.h"
#include "game/state/player_drop.h"
#include "game/state/turn_state.h"
#include "game/state/turn_timer.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

// Fills four tables of hooks, through which the shell's loops, the window system and the
// requesters reach the network layer, and the network layer reads the state of the game. Some
// entries are plain functions; the rest are lambdas without captures that look at the globals when
// called, not when connected. A game or adventure manager created or replaced later is therefore
// seen without connecting again.
void ConnectNetwork() {
  gNetworkHooks.pollAll = skLinx::PollAll;
  gNetworkHooks.serviceMessages = ServiceNetworkMessages;
  gNetworkHooks.reportJoinRefused = ReportJoinRefused;
  gWindowNetworkHooks.processWhileWaiting = NetHandlerProcessWhileWaiting;
  gRequesterHooks.netMessagePending = NetHandlerMessagePending;
  gRequesterHooks.processNetMessages = NetHandlerProcessMessages;
  gNetworkHooks.updateTurnTimer = [] { gTurnTimer.UpdateWarnings(); };
  gRequesterHooks.turnTimerActive = [] { return gTurnTimer.IsActive(); };
  gRequesterHooks.turnTimerExpiresWithin = [](int ms) { return gTurnTimer.ExpiresWithin(ms); };
  gRequesterHooks.turnTimerExpired = [] { return gTurnTimer.IsExpired(); };

  // No game, or a colour outside 0 to kPlayerCount - 1, answers 0. The range is tested before the
  // array is indexed, so colour -1 gives 0 instead of reading ahead of players[0].
  gNetGameHooks.playerNetId = [](int colour) -> int32_t {
    return gGame && colour >= 0 && colour < kPlayerCount ? gGame->players[colour].netId : 0;
  };
  gNetGameHooks.currentPlayerIsLocalHuman = [] { return gTurn.IsLocalHumanTurn(); };
  gNetGameHooks.gameOver = [] { return gGameEnd.over != 0; };
  gNetGameHooks.handleNewHost = HandleNewHost;
  gNetGameHooks.showChatMessage = ShowChatMessage;
  gNetGameHooks.turnEndsWithin = [](int32_t ms) { return gTurnTimer.ExpiresWithin(ms); };
  gNetGameHooks.adventureMapSuspended = [] { return gAdvManager && gAdvManager->state == kManagerSuspended; };
}
