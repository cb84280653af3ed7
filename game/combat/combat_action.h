// The combat action: every decision of a battle, whoever makes it (the
// local player, the computer, the automatic war machines or a remote
// player), is one of these records, carried out by
// combatManager::ExecuteAction.
#pragma once

#include <cstdint>

enum combatActionKind : int32_t {
  kActionNone = 0,
  kActionHeroSpell = 1,       // a spell, b target hex, c second target
  kActionMove = 2,            // b destination hex
  kActionDefend = 3,
  kActionRetreat = 4,
  kActionSurrender = 5,       // a gold price
  kActionMoveAndMelee = 6,    // a striking hex (-1: from where it stands), b target hex
  kActionShoot = 7,           // b target hex
  kActionWait = 8,
  kActionWallAttack = 9,      // b a siege target's hex
  kActionSpecialAbility = 10, // b target hex
  kActionFirstAid = 11,       // b hex of the stack to heal
  kActionSkip = 12,
};

inline constexpr int kFirstActionKind = kActionHeroSpell;
inline constexpr int kLastActionKind = kActionSkip;

struct combatAction {
  int32_t kind = kActionNone;
  int32_t a = -1;
  int32_t b = -1;
  int32_t c = -1;

  bool IsPending() const { return kind != kActionNone; }
  void Set(int32_t newKind, int32_t newA, int32_t newB, int32_t newC = -1) {
    kind = newKind, a = newA, b = newB, c = newC;
  }
  void Clear() { kind = kActionNone; }
};

// Whether the action may be carried out: a kind 1-12 whose hex arguments
// are hexes 0-186 (or -1 where the kind allows "none"). Actions from the
// network pass through the same test, so nothing outside the battlefield
// ever indexes it.
bool IsActionAcceptable(const combatAction& action);
