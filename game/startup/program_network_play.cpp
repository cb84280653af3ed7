// The network game's parts that the model and the battle reach through
// networkPlay: the turn timer's warnings in the chat, and a battle between
// two human players of different machines, whose actions and placement
// travel through the messenger.
#include "game/combat/battle_net_messages.h"
#include "game/combat/combat_manager.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/shell/seam.h"
#include "game/startup/program_interfaces.h"
#include "game/state/game.h"
#include "game/state/player.h"

#include <cstdio>
#include <vector>

namespace {

bool isColour(int colour) { return colour >= 0 && colour < kPlayerCount; }

bool humanOwner(int colour) { return gGame && isColour(colour) && gGame->players[colour].IsHuman(); }

}  // namespace

// A line of the game's own in the chat log.
void programNetworkPlay::AddTimerWarning(const std::string& line) {
  CallHook(gNetGameHooks.showChatMessage, line.c_str(), -1);
}

bool programNetworkPlay::IsTwoHumanNetworkBattle() {
  return gNetGameActive && gCombatManager && humanOwner(gCombatManager->owner[0]) &&
         humanOwner(gCombatManager->owner[1]);
}

bool programNetworkPlay::BothPlayersQuickCombat() {
  if (!gCombatManager || !gGame) return false;
  for (int owner : gCombatManager->owner) {
    if (!isColour(owner) || gGame->players[owner].quickCombat == 0) return false;
  }
  return true;
}

bool programNetworkPlay::SendBattleAction(const combatAction& action, int32_t seed, int player) {
  netMessagePtr message = MakeBattleActionMessage(action, seed);
  return SendMessageToPlayer(*message, player, false);
}

void programNetworkPlay::SendEndOfPlacement(int player) {
  netMessagePtr message = MakeEndOfPlacementMessage();
  SendMessageToPlayer(*message, player, false);
}

void programNetworkPlay::TakeBattleMessage(battleMessage& next) {
  if (!gCombatManager) return;
  netMessagePtr message = GetNextNetMessage(true);
  if (!message) return;
  const char* cause = nullptr;
  next = ReadBattleNetMessage(*gCombatManager, *message, &cause);
  if (cause) {
    std::fprintf(stderr, "battle: message %d from colour %d refused: %s\n", message->type, message->colour, cause);
  }
  if (next.type == battleMessage::kChat) {
    const std::optional<std::string> line = ReadNetMessageText(*message);
    if (line) CallHook(gNetGameHooks.showChatMessage, line->c_str(), message->colour);
  }
}

bool programNetworkPlay::PlayerDroppedFromBattle(combatManager& battle, int32_t netId, uiEvent* event) {
  if (!DropPlayerFromBattle(battle, netId, event)) return false;
  // The map handles the drop once the battle is over.
  if (gNetMessenger) {
    std::vector<netMessagePtr> kept;
    kept.push_back(MakeNetWordMessage(kNetMsgPlayerDropped, netId));
    gNetMessenger->PutBack(std::move(kept));
  }
  return true;
}
