// One battle message of the network exchange between two human players,
// as the battle takes it from the messenger (TakeBattleMessage,
// game/combat/battle_net_messages.h).
#pragma once

#include "game/combat/combat_action.h"

#include <cstdint>

struct battleMessage {
  static constexpr int kNone = 0;
  static constexpr int kChat = 1004;
  static constexpr int kAction = 1006;
  static constexpr int kEndOfPlacement = 1008;
  static constexpr int kPlayerDropped = 1014;

  int32_t type = kNone;
  combatAction action;  // kAction
  int32_t seed = 0;     // kAction
  int32_t netId = 0;    // kPlayerDropped: the dropped player's network id
};
