// The messages of a battle between two human players of different
// machines: an action with the seed both machines roll from (1006, 40
// bytes: kind, a, b, c, seed) and the end of the placement phase (1008,
// 20 bytes), each read with the checks the battle makes of its own
// actions: only from the machine of the side that acts (or places) while
// this machine waits for it, hexes on the field, a spell the hero can cast
// now, the surrender's own price. How the battle takes them from the
// messenger, and what a player's leaving does to the battle.
#pragma once

#include "game/combat/battle_message.h"
#include "game/net/net_message.h"

#include <cstdint>

class combatManager;
struct uiEvent;

inline constexpr uint32_t kBattleActionLength = 40;
inline constexpr uint32_t kEndOfPlacementLength = 20;

netMessagePtr MakeBattleActionMessage(const combatAction& action, int32_t seed);
netMessagePtr MakeEndOfPlacementMessage();

// The battle message the network message is for the battle; a chat line
// or a drop as it is, an action or the placement's end only when the
// battle awaits it from the sender. cause gets why one was refused (its
// type is then kNone). An action the battle would not allow is refused
// with kPlayerDropped naming the sender, so the battle ends as at a drop.
battleMessage ReadBattleNetMessage(combatManager& battle, const netMessage& message, const char** cause);

// Takes at most one battle message from the messenger into next (a chat
// line is shown in the chat, a refusal is written on standard error);
// next stays as it was when no message came.
void TakeBattleMessage(combatManager& battle, battleMessage& next);

// Why this action is one the acting side could not make, or null.
const char* CheckRemoteAction(combatManager& battle, const combatAction& action);

// A player of the battle left (1014): the attacker's leaving ends the
// battle without an outcome (text 416), the defender's as its retreat
// (text 417); anyone else's is an ordinary drop. True when the battle ends.
bool DropPlayerFromBattle(combatManager& battle, int32_t netId, uiEvent* event);
