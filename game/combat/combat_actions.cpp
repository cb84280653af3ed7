// Carrying out a combat action: the one routine every decision of a
// battle goes through, the move-and-strike with the strike-and-return of
// some creatures, the first-aid tent's heal, and the actions that arrive
// from the other machine of a network battle.
#include "game/combat/battle_net_messages.h"
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// The tent's highest possible roll when its controlling hero's factor is 1, or when it has no
// hero.
constexpr int kFirstAidBase = 25;
// Creatures that walk back to where they stood after striking.
constexpr int kReturningCreatureA = 72;
constexpr int kReturningCreatureB = 73;

// The kinds of action after which the idle animations start again.
bool restartsIdleAnimations(int kind) {
  // Move-and-melee is not listed because MoveAndAttack restarts the idle animations itself, once
  // it knows the battle goes on.
  switch (kind) {
    case kActionHeroSpell:
    case kActionMove:
    case kActionRetreat:
    case kActionSurrender:
    case kActionShoot:
    case kActionWallAttack:
    case kActionSpecialAbility:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Takes the pending action from check to end of turn. busy stays 1 meanwhile, and each way out
// must clear it: StopAtBattleEnd does so when the battle is over (kEventAct), the last lines when
// it goes on (kEventTaken).
int combatManager::ExecuteAction(uiEvent* event) {
  busy = 1;
  // An action that names no kind or a hex off the field is no action at
  // all: the same stack chooses again.
  if (!IsActionAcceptable(action)) action.Clear();
  std::fill(std::begin(shadowMarks), std::end(shadowMarks), 0);
  // Must come before anything the action rolls, or two machines carrying out the same action would
  // draw different numbers.
  SeedActionRolls();
  if (CheckBattleEnd(event)) {
    StopAtBattleEnd();
    return kEventAct;
  }
  combatStack* stack = GetActiveStack();
  // With no active stack the kind falls back to kActionNone and turnEnds becomes false, so nothing
  // is carried out and the turn does not advance. A rejected action, cleared above, takes the same
  // path.
  const int kind = stack ? action.kind : kActionNone;
  bool turnEnds = true;
  if (kind == kActionMoveAndMelee) {
    actionTakenThisRound = 1;
    if (MoveAndAttack(event)) {
      action.Clear();
      return kEventAct;
    }
  } else {
    turnEnds = stack && CarryOutAction(*stack, kind, event);
  }
  if (restartsIdleAnimations(kind)) ScheduleIdleAnimations();
  // Cleared before the end check, so that neither way out leaves the action pending for a second
  // run.
  action.Clear();
  if (CheckBattleEnd(event)) {
    StopAtBattleEnd();
    return kEventAct;
  }
  RaiseDrawbridgeIfClear();
  if (turnEnds) AdvanceTurn();
  View().HighlightActiveStack();
  ApplyLuckAndMorale();
  busy = 0;
  View().UpdatePointerForTurn();
  return kEventTaken;
}

// Gives the action a seed of its own when it is recorded or sent. The sender seeds here and the
// receiver in ReceiveAction, so both draw the same sequence. In other cases the generator is left
// as it is.
void combatManager::SeedActionRolls() {
  const bool sends = action.IsPending() && thisMachineActs && IsTwoHumanNetworkBattle();
  if (!action.IsPending() || !thisMachineActs || (!sends && !actionRecorder)) return;
  int32_t seed = GetTickCount();
  // The recorder's answer replaces the tick count, so it has to be asked before the seed is used
  // locally and sent.
  if (actionRecorder) seed = actionRecorder->Record(action, seed);
  SeedRandom(seed);
  if (sends && !SendBattleAction(action, seed, gBattlePlayers[1 - controllingSide])) {
    TerminateGame("The battle's action could not be sent to the other player.");
  }
}

void combatManager::StopAtBattleEnd() {
  busy = 0;
  View().UpdatePointerForTurn();
}

// Returns whether the turn passes to the next stack. Retreat and surrender return false, since
// LeaveBattle may refuse and the stack then still has to act.
bool combatManager::CarryOutAction(combatStack& stack, int kind, uiEvent* event) {
  auto done = [&] { stack.creature.flags |= kStackHadTurn; };
  switch (kind) {
    case kActionHeroSpell:
      actionTakenThisRound = 1;
      ResetStackAnimations();
      CastSpell(action.a, action.b, false, action.c, 0, 0);
      // A hero's spell does not use up the stack's turn. The turn passes on only if the spell left
      // no creature in the active stack.
      return stack.count <= 0;
    case kActionMove:
      actionTakenThisRound = 1;
      ResetStackAnimations();
      stack.MoveTo(action.b, false);
      stack.hexesWalked = 0;
      done();
      if (!CheckBattleEnd(event)) TryGoodMorale(stack.side, stack.index);
      return true;
    case kActionDefend:
      Defend(stack);
      return true;
    case kActionRetreat:
    case kActionSurrender:
      LeaveBattle(kind == kActionSurrender);
      return false;
    case kActionShoot:
      actionTakenThisRound = 1;
      ResetStackAnimations();
      stack.AttackHex(action.b, true);
      done();
      if (!CheckBattleEnd(event)) {
        TryGoodMorale(stack.side, stack.index);
        stack.CheckHexEffects(false);
      }
      return true;
    case kActionWait:
      // Waiting sets kStackWaiting but not kStackHadTurn, so the stack is not marked as having
      // acted.
      stack.creature.flags |= kStackWaiting;
      if (!placementPhase) View().ShowStatus(StackText(stack.count == 1 ? 137 : 138, stack));
      stack.CheckHexEffects(false);
      return true;
    case kActionWallAttack:
    case kActionSpecialAbility:
      ResetStackAnimations();
      actionTakenThisRound = 1;
      if (kind == kActionWallAttack) {
        stack.AttackWalls(action.b);
      } else {
        stack.UseSpecialAbility(action.b);
      }
      done();
      TryGoodMorale(stack.side, stack.index);
      return true;
    case kActionFirstAid:
      FirstAidHeal(stack);
      return true;
    case kActionSkip:
      done();
      return true;
    default:
      return false;
  }
}

void combatManager::Defend(combatStack& stack) {
  // A full defence sets both flags, so a repeated call cannot add the bonus twice.
  if (!stack.TestFlags(kStackHadTurn | kStackDefending)) {
    stack.creature.flags |= kStackHadTurn;
    if (placementPhase || stack.TestFlags(kStackWarMachine)) {
      stack.defendBonus = 0;
    } else {
      stack.creature.flags |= kStackDefending;
      // A fifth of the defence, rounded down but at least 1: defence 12 gives 2 and becomes 14,
      // defence 3 gives 1 and becomes 4. defendBonus keeps the amount added.
      stack.defendBonus = std::max(1, stack.creature.defence / 5);
      View().ShowStatus(StackText(stack.count == 1 ? 121 : 122, stack));
      stack.creature.defence += stack.defendBonus;
    }
  }
  stack.CheckHexEffects(false);
}

void combatManager::LeaveBattle(bool surrender) {
  const int side = controllingSide;
  // The artifact on either hero holds both sides in the battle. The return comes before any flag
  // or gold has changed.
  if ((heroes[0] && heroes[0]->IsWearingArtifact(kArtifactNoRetreat)) ||
      (heroes[1] && heroes[1]->IsWearingArtifact(kArtifactNoRetreat))) {
    const hero* h = heroes[side];
    const std::string text = FormatString(GetGeneralText(surrender ? 342 : 341), h ? h->name : "");
    if (gWindowManager) ShowRequester(text.c_str(), kRequesterOk);
    return;
  }
  actionTakenThisRound = 1;
  if (!surrender) {
    retreated[side] = 1;
    return;
  }
  surrendered[side] = 1;
  // Gold changes hands only when both owners are players; the surrender itself stands either way.
  // action.a still holds the price, because ExecuteAction clears the action later, and
  // IsActionAcceptable has ruled out a negative one.
  if (gGame && IsPlayerIndex(owner[side]) && IsPlayerIndex(owner[1 - side])) {
    gGame->players[owner[side]].resources[kResourceGold] -= action.a;
    gGame->players[owner[1 - side]].resources[kResourceGold] += action.a;
  }
}

// Returns true if the battle ended, with StopAtBattleEnd already called, so the caller only has to
// clear the action.
bool combatManager::MoveAndAttack(uiEvent* event) {
  combatStack& stack = *GetActiveStack();
  const int facing = stack.facing;
  // Hex and facing are noted before the walk, which changes them; the return and the final turn
  // compare against them.
  const int startHex = stack.hex;
  const bool wasGone = stack.IsGone();
  ResetStackAnimations();
  stack.hexesWalked = 0;
  const int from = action.a;
  const int target = action.b;
  if (from == -1 || from == startHex) {
    stack.CheckHexEffects(false);
    // The hex effects may have destroyed the stack, so its count is tested again before it
    // strikes.
    if (stack.count > 0) stack.AttackHex(target, false);
  } else if (stack.MoveTo(from, false) && stack.count > 0) {
    stack.AttackHex(target, false);
  }
  stack.creature.flags |= kStackHadTurn;
  stack.hexesWalked = 0;
  const bool returns = stack.creatureType == kReturningCreatureA || stack.creatureType == kReturningCreatureB;
  // Tested after the strike, because the stack may have been destroyed or held in place by then. A
  // stack that struck from where it stood has nowhere to return to.
  if (from != -1 && stack.hex != startHex && returns && !wasGone && stack.count > 0 &&
      !stack.HasSpell(kSpellStoneGaze) && !stack.HasSpell(kSpellBindingRoots) && !stack.HasSpell(kSpellParalysis)) {
    stack.MoveTo(startHex, false);
  }
  if (stack.facing != facing && stack.count > 0) {
    stack.PrepareRedraw();
    stack.TurnAround(true);
  }
  if (CheckBattleEnd(event)) {
    StopAtBattleEnd();
    return true;
  }
  TryGoodMorale(stack.side, stack.index);
  ScheduleIdleAnimations();
  return false;
}

void combatManager::FirstAidHeal(combatStack& tent) {
  if (!IsValidHex(action.b)) return;
  combatStack* patient = hexes[action.b].GetStack();
  if (!patient) return;
  const hero* h = tent.GetControllingHero();
  const long double factor = h ? h->GetFirstAidFactor() : 1.0L;
  const int limit = static_cast<int>(factor * kFirstAidBase);
  // The roll is made even for an unhurt patient, so the random sequence advances alike. A roll of
  // 18 against 10 damage heals 10; fallen creatures are not brought back.
  const int heal = std::min(RandomBetween(1, limit), std::max(0, patient->damageOnTop));
  patient->damageOnTop -= heal;
  tent.creature.flags |= kStackHadTurn;
  View().Notice("Regener.wav", kRegenerationEffect, *patient, 415, tent.Name(), patient->Name(), heal);
}

// Only stores and seeds. ExecuteAction checks the action later, and SeedActionRolls keeps this
// seed as long as this machine is not the one acting.
void combatManager::ReceiveAction(const combatAction& received, int seed) {
  action = received;
  SeedRandom(seed);
}

bool combatManager::HandlePlayerDropInBattle(int netId, uiEvent* event) {
  if (!DropPlayerFromBattle(*this, netId, event)) return false;
  // The map handles the drop once the battle is over.
  if (gNetMessenger) {
    std::vector<netMessagePtr> kept;
    kept.push_back(MakeNetWordMessage(kNetMsgPlayerDropped, netId));
    gNetMessenger->PutBack(std::move(kept));
  }
  return true;
}
