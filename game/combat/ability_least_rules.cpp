// What a strike asks of the rules not built yet: each does the least said
// beside it.
#include "game/combat/combat_manager.h"
#include "game/state/computer_player.h"

// No creature's blow casts anything yet, so none keeps its target from
// retaliating.
bool combatStack::ApplyHitAbility(combatStack&, combatStack&) { return false; }

// Nothing happens after a hit yet.
void combatStack::ApplyAfterHitAbility(combatStack&, combatStack&, int, int, int) {}

// No creature hates another yet.
bool CreatureHates(int, int) { return false; }

// The computer player's estimate; no fire shield answers until it has one.
int combatManager::EstimateFireShieldDamage(int damage, const combatStack& attacker, const combatStack& target,
                                            int targetHitPoints) {
  return ComputerPlayer().EstimateFireShieldDamage(damage, attacker, target, targetHitPoints);
}


