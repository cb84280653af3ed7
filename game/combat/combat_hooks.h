// The seams through which a battle reaches what sits above it or is not
// built yet: the network exchange of a battle between two human players
// (gBattleNetHooks) and the computer player's combat decisions
// (gCombatAiHooks). A null hook means: a battle on this machine alone, and
// the battle's own least choices for the computer.
#pragma once

#include "game/combat/combat_action.h"

#include <cstdint>

class combatManager;
class combatStack;
struct armyGroup;
struct hero;
struct mapCell;
struct town;
struct uiEvent;

// One battle message taken from the messenger.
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

struct battleNetHooks {
  // A network game is running in which both battle sides are human
  // players, so the acting machine sends its actions with their seeds.
  bool (*isTwoHumanNetworkBattle)() = nullptr;
  // Both human owners' quick-combat preferences are set (asked only when
  // isTwoHumanNetworkBattle answers true).
  bool (*bothPlayersQuickCombat)() = nullptr;
  // Sends the action with its seed to the player (colour 0-7); false when
  // the send failed.
  bool (*sendAction)(const combatAction& action, int32_t seed, int player) = nullptr;
  // Sends the end of the placement phase to the player; a failure is
  // ignored.
  void (*sendEndOfPlacement)(int player) = nullptr;
  // Takes at most one battle message from the messenger (chat is shown by
  // the hook itself); type kNone when there was none.
  battleMessage (*takeNextMessage)() = nullptr;
  // A player of the battle dropped out: true when the battle ends because
  // of it (the hook keeps the message for the adventure map).
  bool (*playerDropped)(combatManager& battle, int32_t netId, uiEvent* event) = nullptr;
};
extern battleNetHooks gBattleNetHooks;

struct combatAiHooks {
  // Fills in battle.action for the active stack of the side.
  void (*stackAction)(combatManager& battle, int side) = nullptr;
  // Casts a hero spell for a computer side before its stack acts.
  void (*castSpell)(combatManager& battle) = nullptr;
  // Whether the controlling side gives up the battle.
  bool (*considerRetreat)(combatManager& battle) = nullptr;
  // The index of the stack of the side that an arrow tower with the attack
  // and the damage aims at, or -1 for none.
  int (*chooseTarget)(combatManager& battle, int side, int attack, int damage) = nullptr;
  // The damage the target's fire shield answers to the damage (0 when
  // unset).
  int (*estimateFireShieldDamage)(int damage, const combatStack& attacker, const combatStack& target,
                                  int targetHitPoints) = nullptr;
  // Fights the two armies out, leaving the survivors in them (unset: the
  // battle's own settling).
  void (*estimateBattleArmies)(hero* attackerHero, hero* defenderHero, armyGroup& attacker, armyGroup& defender,
                               struct town* t, mapCell* cell) = nullptr;
};
extern combatAiHooks gCombatAiHooks;
