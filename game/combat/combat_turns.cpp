// How a battle advances: Main's steps for each event, the order of the
// stacks' turns within a round, activating a stack (mana drain, the start
// of its turn), morale, the arrow towers, a new round, who chooses the
// active stack's action and the computer's turn, the automatic war
// machines, hidden battles, a battle between two machines' humans, and
// the idle pump with its highlights.
#include "game/combat/battle_view.h"
#include "game/combat/combat_animation.h"
#include "game/combat/battle_message.h"
#include "game/combat/battle_net_messages.h"
#include "game/combat/combat_manager.h"
#include "game/combat/shown_battle_view.h"
#include "game/combat/combat_window.h"
#include "game/combat/siege_targets.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <climits>

// Runs a battle one event at a time: each call of Main pumps idle work, fires towers that are due,
// takes a network message or finds an action for the active stack, and passes a pending action to
// ExecuteAction. SelectNextStack picks who acts and ends in ActivateStack, which sets activeSide,
// activeStackIndex and controllingSide before BeginStackTurn decides which machine acts and clears
// the last action. The flags placementPhase, waitingPass and towersFired carry the progress of a
// round between calls, and StartNewRound resets the last two. Notices and animations go largely
// through View(), so the same rules serve shown and hidden battles.
int32_t gBattlePlayers[2] = {-1, -1};

namespace {

// Both speed passes run over levels 0 to 20. A stack faster than 20 is not lost: the first pass
// takes it at level 20 because it asks only for a speed of at least the level, and the waiting
// pass accepts any speed at this level.
constexpr int kTopSpeedLevel = 20;
constexpr int kCreatureManaDrainer = 61;
constexpr int kManaDrained = 2;
constexpr int kTowerSoundTimeout = 10000;
// The effects shown with a stack's notices, and their frames' time.
constexpr int kManaDrainEffect = 77;
constexpr int kGoodMoraleEffect = 20;
constexpr int kBadMoraleEffect = 30;
constexpr int kNoticeEffectDelay = 100;
constexpr int kSkillFirstAid = 27;
// The combat pointer set and its frame while a stack's turn begins.
constexpr int kWaitPointerFrame = 6;
// Stacks whose idle interval is 51 or less get no scheduled time, which also keeps the range drawn
// from 50 to the interval from being empty or reversed.
constexpr int kIdleAnimationFloor = 51;
constexpr int kMaxMorale = 3;

constexpr int kMainWalls[4] = {1, 2, 4, 5};
// The keep and the towers, in the order a catapult with ballistics aims.
constexpr int kKeepAndTowers[3] = {7, 0, 6};
// The pieces of the keep and the two towers that shoot.
constexpr int kTowerPieces[3] = {14, 13, 5};
// The name a tower's damage is logged under.
constexpr int kTowerNameText = 376;
// Hit points above this count as equal when the weakest wall is sought, so walls at 100 and at 150
// are equally likely to be aimed at.
constexpr int kWallPointCap = 100;

bool isKeyOrButton(int type) {
  return type == kEventKeyDown || type == kEventLeftDown || type == kEventLeftUp || type == kEventRightDown ||
         type == kEventRightUp;
}

int clampedMorale(const combatStack& stack) { return std::clamp(stack.morale, -kMaxMorale, kMaxMorale); }

const double kCombatSpeedFactors[3] = {1.0, 0.63, 0.4};

// Without a window manager nothing can be asked and the answer is no. The answer is read from
// modalResult after the requester, so no other requester may come between the two calls.
bool askOkCancel(const std::string& text) {
  if (!gWindowManager) return false;
  ShowRequester(text.c_str(), kRequesterOkCancel);
  return gWindowManager->modalResult == kRequesterAnswerOk;
}

}  // namespace

double GetAttackDefenseFactor(int, int) { return 1.0; }

// A setting outside 0-2 takes the nearest entry. The idle frame interval is 100 times this factor:
// 100 at setting 0 and 40 at setting 2.
double CombatSpeedFactor(int setting) { return kCombatSpeedFactors[std::clamp(setting, 0, 2)]; }

bool combatStack::IsDisabled() const {
  return HasSpell(kSpellBlindness) || HasSpell(kSpellStoneGaze) || HasSpell(kSpellParalysis);
}

int combatManager::IdleFrameInterval(int combatSpeed) {
  return static_cast<int>(100 * CombatSpeedFactor(combatSpeed));
}

// --- Main ---

int combatManager::Main(uiEvent* event) {
  View().PumpIdle();
  // Cleared on each call, so that it is set only while this very call has given the catapult its
  // order.
  automaticAction = 0;
  const bool hidden = IsBattleHidden();
  // Under automatic play, events that are neither a key nor a button are dropped until one is
  // found or the queue is empty. The press switches autoCombat off, and BeginStackTurn then starts
  // the turn over, clearing the action.
  if (!hidden && thisMachineActs && (autoCombat || gTurn.soloPlay) && IsActiveStackAutomatic()) {
    // A key or a button press hands the stack back to the human at once.
    while (gInputManager && event->type != kEventNone && !isKeyOrButton(event->type)) {
      *event = gInputManager->GetEvent();
    }
    if (isKeyOrButton(event->type)) {
      if (gInputManager) gInputManager->Flush();
      autoCombat = 0;
      BeginStackTurn();
    }
  }
  // Towers come before the stack's choice because their shots can kill the active stack, in which
  // case FireTowersIfDue has already moved on to another. An action that is already pending is not
  // replaced by a war machine's own choice.
  if (!placementPhase) {
    FireTowersIfDue();
    if (!placementPhase && !action.IsPending() && thisMachineActs) {
      // The tent's answer is not kept: its order shows only through action.IsPending() further
      // down. The catapult's answer goes into automaticAction, which keeps this call from taking a
      // battle message.
      AutoFirstAidAction();
      automaticAction = AutoCatapultAction() ? 1 : 0;
    }
  }
  // Asked after the towers, since their kills may have finished a side, and again after a berserk
  // stack has chosen.
  if (CheckBattleEnd(event)) return kEventAct;
  bool received = false;
  // At most one message is taken per call. A received action skips the choosing below and goes
  // straight to ExecuteAction; the end of placement does not, so the newly active stack may still
  // be given an action in the same call.
  if (!hidden && !automaticAction) {
    battleMessage message;
    TakeBattleMessage(*this, message);
    switch (message.type) {
      case battleMessage::kAction:
        ReceiveAction(message.action, message.seed);
        received = true;
        break;
      case battleMessage::kEndOfPlacement:
        ReceiveEndOfPlacement();
        break;
      case battleMessage::kPlayerDropped:
        if (HandlePlayerDropInBattle(message.netId, event)) return kEventAct;
        break;
      default:
        break;
    }
  }
  if (!received) {
    // While another machine acts, this one only passes events to the input handler and waits for
    // the action to arrive as a message.
    if (!thisMachineActs && !hidden && !automaticAction) return HandleHumanInput(event);
    // A berserk stack chooses for itself, whoever controls it.
    combatStack* active = GetActiveStack();
    if (thisMachineActs && active && active->HasSpell(kSpellBerserk)) {
      active->ChooseBerserkAction();
      if (CheckBattleEnd(event)) return kEventAct;
    }
    if (!action.IsPending()) {
      int result = kEventTaken;
      if (IsActiveStackAutomatic()) {
        RunComputerTurn();
      } else {
        result = HandleHumanInput(event);
      }
      // Nothing was ordered, as when the human merely moved the pointer: the input handler's
      // result goes back and the same stack stays active for the next event.
      if (!action.IsPending()) return result;
    }
  }
  return ExecuteAction(event);
}

// --- Turn order ---

bool combatManager::SelectNextStack(bool rollBadMorale) {
  // Candidates are tried in a fixed order: stacks with an extra turn from good morale, side 0's
  // catapult, the rest from fast to slow, then those that waited from slow to fast. The first two
  // groups are activated without BeginTurn or a bad morale roll.
  if (!placementPhase) {
    for (int side = 0; side < kCombatSides; ++side) {
      for (int i = 0; i < kStacksPerSide; ++i) {
        const combatStack& stack = stacks[side][i];
        if (!stack.IsInBattle() || !stack.TestFlags(kStackGoodMoralePending)) continue;
        // TestFlags is true when either bit is set, so one of them is enough to pass the stack
        // over. TryGoodMorale clears kStackHadTurn when it grants the extra turn; otherwise the
        // stack would be refused here.
        if (stack.TestFlags(kStackHadTurn | kStackWaiting) || stack.IsDisabled()) continue;
        ActivateStack(side, i);
        return true;
      }
    }
    for (int i = 0; i < kStacksPerSide; ++i) {
      const combatStack& stack = stacks[0][i];
      if (!stack.IsInBattle() || stack.creatureType != kCreatureCatapult) continue;
      if (stack.TestFlags(kStackHadTurn | kStackWaiting) || stack.IsDisabled()) continue;
      ActivateStack(0, i);
      return true;
    }
  }
  // Extra placement columns mean that side 0 is the one placing its stacks; without them it is
  // side 1. StartNewRound and SendEndOfPlacement use the same rule and must agree with it.
  const int placingSide = extraPlacementColumns > 0 ? 0 : 1;
  // One candidate of a pass at the speed level; true when it was activated.
  auto tryCandidate = [&](int side, int index, int level, bool waiting, bool rollMorale) {
    combatStack& stack = stacks[side][index];
    if (!stack.IsInBattle() || stack.creatureType == kCreatureAmmoCart) return false;
    if (stack.TestFlags(kStackHadTurn | kStackWaiting)) return false;
    const int speed = stack.GetSpeed();
    // With speeds 9 and 6, the first pass counts down and meets the 9 at level 9, before the 6.
    // The waiting pass counts up and meets the 6 first.
    if (waiting ? !(speed <= level || level == kTopSpeedLevel) : speed < level) return false;
    // Only the placing side's creatures get placement turns. Level 0 is refused too, so a stack of
    // speed 0 gets none, while faster stacks have already been offered at their own level.
    if (placementPhase && (stack.TestFlags(kStackWarMachine) || side != placingSide || level == 0)) return false;
    // Begun before the IsDisabled test, because spells counted by the stack's own turns run down
    // here and one that ends may free the stack. A stack still disabled is not marked as having
    // acted and comes up again at each lower level, so BeginTurn must bear repeated calls in one
    // round.
    if (!waiting) stack.BeginTurn();
    if (stack.IsDisabled()) return false;
    // A failed roll sets kStackHadTurn, so the stack is not rolled for again at the lower levels.
    // A passed roll leads straight to activation.
    if (rollMorale && TryBadMorale(side, index)) return false;
    ActivateStack(side, index);
    return true;
  };
  if (!waitingPass) {
    const bool rollMorale = rollBadMorale && !placementPhase;
    for (int level = kTopSpeedLevel; level >= 0; --level) {
      // At equal speed the side that did not act last goes first, so evenly matched armies
      // alternate. Within a side the lower slot wins.
      for (const int side : {1 - activeSide, activeSide}) {
        if (side < 0 || side >= kCombatSides) continue;
        for (int i = 0; i < kStacksPerSide; ++i) {
          if (tryCandidate(side, i, level, false, rollMorale)) return true;
        }
      }
    }
    // There is no waiting in placement: the false makes AdvanceTurn start another placement round.
    if (placementPhase) return false;
    // The waiting bits are cleared once, as the waiting pass begins: a
    // stack that waits again in it has given up its turn.
    waitingPass = 1;
    for (auto& side : stacks) {
      for (combatStack& stack : side) stack.creature.flags &= ~kStackWaiting;
    }
  }
  // waitingPass stays set until StartNewRound, so later calls in the round come straight here. The
  // pass neither begins a stack's turn again nor rolls bad morale.
  if (!placementPhase) {
    for (int level = 0; level <= kTopSpeedLevel; ++level) {
      for (const int side : {1 - activeSide, activeSide}) {
        if (side < 0 || side >= kCombatSides) continue;
        for (int i = 0; i < kStacksPerSide; ++i) {
          if (tryCandidate(side, i, level, true, false)) return true;
        }
      }
    }
    // No stack is left this round. Towers that have not shot yet do so now, before the caller
    // starts the next round and clears towersFired.
    controllingSide = 1;
    FireTowersIfDue();
  }
  return false;
}

void combatManager::AdvanceTurn() {
  // When the round is used up, a new one is started and searched once. If that finds nobody
  // either, the active stack stays as it was.
  if (SelectNextStack(true)) return;
  StartNewRound();
  SelectNextStack(true);
}

void combatManager::ActivateStack(int side, int index) {
  combatStack* stack = GetStack(side, index);
  if (!stack) return;
  activeSide = side;
  activeStackIndex = index;
  controllingSide = stack->GetControllingSide();
  // The victim is the enemy of the controlling side, so a hypnotized stack drains its own owner's
  // hero. A stack that waited does not drain again in the waiting pass, but an extra turn before
  // that pass does. The points stop at zero: 1 point less 2 leaves 0.
  if (!placementPhase && !waitingPass && stack->creatureType == kCreatureManaDrainer) {
    hero* enemy = heroes[1 - controllingSide];
    if (enemy && enemy->spellPoints > 0) {
      enemy->spellPoints = static_cast<int16_t>(std::max(0, enemy->spellPoints - kManaDrained));
      View().Notice("ManaDrai.wav", kManaDrainEffect, *stack, stack->count == 1 ? 374 : 375, stack->Name(),
                    static_cast<const char*>(enemy->name));
    }
  }
  Drawn().SetActiveOutline(false);
  BeginStackTurn();
}

void combatManager::BeginStackTurn() {
  hoveredHex = -1;
  Drawn().ForgetPointerKind();
  // Clicks queued during the previous turn must not become orders for this stack. Under automatic
  // play the queue is kept, since Main looks in it for the press that ends automatic play.
  if (!autoCombat && !gTurn.soloPlay && gInputManager) gInputManager->Flush();
  View().ShowWaitPointer();
  View().HighlightActiveStack();
  DecideWhoActs();
  // The control panel's buttons follow the acting side once the combat
  // window exists.
  View().UpdatePointerForTurn();
  // The clearing must come before AICastSpell; the other way round it would wipe an action set
  // there.
  action.Clear();
  AICastSpell();
}

// Needs controllingSide already set, as ActivateStack does. The result is 0 only in a network game
// with both sides owned, a human defender and a controlling side played by a human elsewhere. With
// a human attacker here and a human defender on another machine, it is 1 on side 0's turns and 0
// on side 1's.
void combatManager::DecideWhoActs() {
  const int defender = owner[1];
  // A computer attacker counts as human when the defender is not the
  // first player, so that a remote human defender's stacks wait for
  // their messages.
  const bool attackerHolds = isHuman[0] || defender != 0;
  const bool remote = isHuman[controllingSide] && !isLocalHuman[controllingSide];
  thisMachineActs = (gNetGameActive && owner[0] >= 0 && defender >= 0 && isHuman[1] && attackerHolds && remote) ? 0 : 1;
}

// --- Morale ---

bool combatManager::TryGoodMorale(int side, int index) {
  combatStack* stack = GetStack(side, index);
  if (placementPhase || !stack) return false;
  // kStackGoodMoralePending bars a second extra turn for as long as it is set, and a stack that
  // defended gets none.
  if (stack->TestFlags(kStackDefending | kStackGoodMoralePending) || stack->count <= 0) return false;
  const int roll = RandomBetween(1, 24);
  // Morale counts as at most 3, so the best chance is 3 in 24, one in eight. At zero or below the
  // roll is still drawn but cannot succeed, as its lowest value is 1.
  const bool extraTurn = roll <= clampedMorale(*stack);
  if (extraTurn) {
    stack->creature.flags |= kStackGoodMoralePending;
    stack->creature.flags &= ~kStackHadTurn;
    View().Notice("GoodMrle.wav", kGoodMoraleEffect, *stack, 34, stack->Name());
  }
  MarkStack(side, index);
  return extraTurn;
}

bool combatManager::TryBadMorale(int side, int index) {
  combatStack* stack = GetStack(side, index);
  if (!stack) return false;
  const int roll = RandomBetween(1, 12);
  // Morale -2 fails on a roll of 1 or 2 out of 12, one time in six. With morale of zero or more
  // each roll exceeds the limit and the stack acts.
  if (roll > -clampedMorale(*stack)) return false;
  // A side that is not human escapes a quarter of its failures, so at morale -2 it loses one turn
  // in eight. The stack's own side counts here, not the one controlling it.
  if (!isHuman[side] && RandomBetween(1, 4) == 1) return false;
  stack->creature.flags |= kStackHadTurn;
  View().Notice("BadMrle.wav", kBadMoraleEffect, *stack, 35, stack->Name());
  return true;
}

std::string combatManager::StackText(int entry, const combatStack& stack) const {
  // The plural is used for any count but 1, zero included. A missing name becomes an empty string
  // so that the format never receives a null.
  const char* name = CreatureName(stack.creatureType, stack.count != 1);
  return FormatString(GetGeneralText(entry), name ? name : "");
}

void combatManager::ShowRegeneration(combatStack& stack) {
  View().Notice("Regener.wav", kRegenerationEffect, stack, stack.count == 1 ? 371 : 372, stack.Name());
}

void combatManager::ShowWaitPointer() {
  if (windowReady && gMouseManager) gMouseManager->SetPointer(kWaitPointerFrame, kPointerCombat);
}

void combatManager::PlayStackNotice(const char* sampleName, const std::string& status, int effect,
                                    combatStack& stack) {
  // The sound starts before the effect so that both run together. It is then waited for, within
  // the time limit, and its handle released.
  SampleHandle sample = PlayNamedSample(sampleName);
  ShowStatus(status);
  PlayEffectOnStack(effect, stack, kNoticeEffectDelay, false);
  WaitAndReleaseSample(sample, 10000);
}

// --- Arrow towers ---

void combatManager::FireTowersIfDue() {
  if (fortLevel < 2 || towersFired) return;
  ClearHoverHighlight(true);
  // At fort level 2 only the first entry, the keep, shoots; level 3 adds the others. A piece with
  // no hit points left is passed over.
  for (int tower = 0; tower < kArrowTowers; ++tower) {
    if (tower > 0 && fortLevel < 3) break;
    if (wallHitPoints[kTowerPieces[tower]] > 0) FireTower(tower);
  }
  // Set before AdvanceTurn, because SelectNextStack calls this method again when no stack is left
  // and must not fire a second volley in the same round.
  towersFired = 1;
  View().UpdatePointerForTurn();
  const combatStack* active = GetActiveStack();
  if (active && !active->IsInBattle()) {
    AdvanceTurn();
  } else {
    AICastSpell();
  }
}

void combatManager::FireTower(int tower) {
  if (!town || tower < 0 || tower >= kArrowTowers) return;
  int shots = 0;
  int attack = 0;
  town->CountBuiltBuildings(&shots, &attack);
  // The towers beside the keep shoot half as often, rounded up: 5 shots for the keep make 3 for
  // each of them.
  if (tower != 0) shots = (shots + 1) / 2;
  // Three is the middle of the 2-4 rolled per shot, so the target is chosen by the volley's
  // expected damage. Targets come only from side 0.
  const int target = AIChooseTarget(0, attack, shots * 3);
  combatStack* stack = GetStack(0, target);
  if (!stack || !stack->IsInBattle()) return;
  // The rolls are made shown or hidden.
  const SampleHandle sound = View().AnimateTowerShot(tower, *stack);
  int damage = 0;
  // Each shot is rolled separately: 4 shots give 8 to 16 points. The minimum further down still
  // deals 1 point when there are no shots.
  for (int shot = 0; shot < shots; ++shot) damage += RandomBetween(2, 4);
  damage = static_cast<int>(damage * GetAttackDefenseFactor(attack, stack->GetDefense(nullptr, false)));
  damage = std::max(1, damage);
  const int kills = stack->TakeDamage(damage);
  View().LogDamage(GetGeneralText(kTowerNameText), 1, damage, stack, kills);
  stack->BreakSpellsOnEvent(2);
  // TakeDamage only counts the kills; the death itself is resolved with the reactions.
  // FireTowersIfDue relies on this having happened when it tests whether the active stack is still
  // in battle.
  PlayReactions(-1, true);
  View().SettleTowerShot(tower, sound);
}

void combatManager::FinishTowerShot(int tower, SampleHandle sound) {
  Drawn().archers[tower].animGroup = kGroupStanding;
  Drawn().archers[tower].animFrame = 0;
  DrawBattlefield(true, false, false, 0, true, false);
  // Takes over the handle that AnimateTowerShot returned: the sound is waited for up to the limit
  // and released here.
  WaitAndReleaseSample(sound, kTowerSoundTimeout);
}

SampleHandle combatManager::AnimateTowerShot(int tower, const combatStack& target) {
  const int creature = towers[tower].creatureType;
  if (creature < 0) return gEmptySampleHandle;
  archerFigure& archer = Drawn().archers[tower];
  const creatureTraits* traits = GetCreatureTraits(creature);
  const SampleHandle sound =
      traits && traits->code ? PlayNamedSample(FormatString("%sshot.82m", traits->code).c_str()) : gEmptySampleHandle;
  const int targetX = target.GetCentreX();
  const int targetY = target.GetCentreY();
  const missileLaunch launch =
      GetMissileLaunch(creature, archer.x, archer.y, archer.facing == 0, targetX, targetY, archer.arrowSprite);
  const creatureAnimation& timing = gCreatureAnimations[static_cast<size_t>(creature)];
  const int groupFrames = archer.sprite ? archer.sprite->FrameCount(launch.group) : 0;
  // A positive value23 limits the shooting frames but never beyond what the sprite has. With no
  // frames the loop is skipped, which also avoids dividing time2 by zero, and the missile still
  // flies.
  const int frames = timing.value23 > 0 ? std::min(timing.value23, groupFrames) : groupFrames;
  archer.animGroup = launch.group;
  for (int k = 0; k < frames; ++k) {
    archer.animFrame = k;
    ClearRedrawMarks();
    Drawn().towerMarks[tower] = 1;
    DrawBattlefield(true, true, false, timing.time2 / frames, true, true);
  }
  AnimateTowerMissile(launch.x, launch.y, targetX, targetY, timing.missileAngles, archer.arrowSprite);
  return sound;
}

// --- A new round ---

void combatManager::StartNewRound() {
  ++roundCounter;
  if (placementPhase) {
    const int placingSide = extraPlacementColumns > 0 ? 0 : 1;
    // An automatic side stops placing after a round in which no action was taken, and in any case
    // when the counter reaches 3, so placement cannot go on forever.
    if (IsSideAutomatic(placingSide) && (!actionTakenThisRound || roundCounter > 2)) {
      LeavePlacementPhase();
      SendEndOfPlacement();
    }
  }
  ClearHoverHighlight(true);
  actionTakenThisRound = 0;
  waitingPass = 0;
  // The length comes from sizeof, which counts bytes, so this holds only while the elements are
  // one byte wide.
  std::fill(&diedThisRound[0][0], &diedThisRound[0][0] + sizeof diedThisRound, uint8_t{0});
  someoneDied = 0;
  towersFired = 0;
  for (int side = 0; side < kCombatSides; ++side) {
    for (auto& flags : roundFlags) flags[side] = 0;
    heroCastThisRound[side] = 0;
    for (combatStack& stack : stacks[side]) {
      if (stack.creatureType >= 0) stack.BeginRound();
    }
  }
  for (size_t entry = 0; entry < obstacles.size(); ++entry) {
    // Zero or less means no time limit. An obstacle with 2 rounds left drops to 1 at this round's
    // start and is removed at the next one's.
    if (obstacles[entry].roundsLeft <= 0) continue;
    if (--obstacles[entry].roundsLeft > 0) continue;
    // A wall whose rounds are over goes with its ending.
    const int effect = obstacles[entry].expiryEffect;
    const int hex = obstacles[entry].hex;
    RemoveObstacle(static_cast<int>(entry));
    if (effect != -1) View().PlayEffectAtHex(effect, hex, 0, false);
  }
  if (!placementPhase) View().ShowStatus(GeneralTextOrEmpty(413));
  Drawn().SetActiveOutline(false);
}

// --- Placement ---

void combatManager::LeavePlacementPhase() {
  placementPhase = 0;
  roundCounter = 0;
  if (combatWindow) combatWindow->ReplacePanelWithControlBar();
}

void combatManager::SendEndOfPlacement() {
  // A hidden battle is fought on the defender's machine alone.
  if (!gNetGameActive || IsBattleHidden()) return;
  const int placingSide = extraPlacementColumns > 0 ? 0 : 1;
  netMessagePtr message = MakeEndOfPlacementMessage();
  // gBattlePlayers is indexed by side; the side that is not placing is told.
  SendMessageToPlayer(*message, gBattlePlayers[1 - placingSide], false);
}

void combatManager::EndPlacementPhase() {
  if (!placementPhase) return;
  // The phase must be over before StartNewRound and SelectNextStack run: both treat placement
  // differently, and war machines and the other side could not be chosen. ReceiveEndOfPlacement
  // takes the same steps on the other machine.
  LeavePlacementPhase();
  Drawn().ForgetActiveOutlineHex();
  SendEndOfPlacement();
  controllingSide = 1;
  StartNewRound();
  Drawn().Recompose();
  SelectNextStack(true);
}

void combatManager::ReceiveEndOfPlacement() {
  if (!placementPhase) return;
  LeavePlacementPhase();
  controllingSide = 1;
  StartNewRound();
  SelectNextStack(true);
  // Main passed its own tower check before it took this message, when placement was still on, so
  // the towers are fired here.
  FireTowersIfDue();
}

// --- Who chooses ---

namespace {

bool isHumanColour(int colour) {
  return gGame && colour >= 0 && colour < kPlayerCount && gGame->players[colour].IsHuman();
}

}  // namespace

bool combatManager::IsTwoHumanNetworkBattle() const {
  return gNetGameActive && isHumanColour(owner[0]) && isHumanColour(owner[1]);
}

bool combatManager::BothPlayersQuickCombat() const {
  for (int side = 0; side < kCombatSides; ++side) {
    // isHumanColour also checks gGame and the range of the colour, so it must stay first: the
    // player lookup after it depends on both.
    if (!isHumanColour(owner[side]) || gGame->players[owner[side]].quickCombat == 0) return false;
  }
  return true;
}

bool combatManager::SendBattleAction(const combatAction& sent, int32_t seed, int player) const {
  // Counts as sent, so that a caller does not take a hidden battle's silence for a failed
  // connection.
  if (IsBattleHidden()) return true;
  netMessagePtr message = MakeBattleActionMessage(sent, seed);
  return SendMessageToPlayer(*message, player, false);
}

bool combatManager::IsBattleHidden() const {
  if (gGame && gGame->tutorial) return false;
  // Between two humans on a network both must have asked for quick combat; this machine's own
  // preference decides the other battles. The tutorial is never hidden.
  if (IsTwoHumanNetworkBattle()) return BothPlayersQuickCombat();
  return gPreferences.quickCombat != 0;
}

battleView& combatManager::View() { return IsBattleHidden() ? HiddenBattleView() : *shownView_; }

bool combatManager::IsSideAutomatic(int side) const {
  if (IsBattleHidden()) return true;
  if (gTurn.soloPlay && thisMachineActs) return true;
  return side < 0 || side >= kCombatSides || owner[side] < 0 || !isHuman[side];
}

bool combatManager::IsActiveStackAutomatic() {
  if (IsBattleHidden()) return true;
  const combatStack* stack = GetActiveStack();
  const hero* h = heroes[controllingSide];
  const int type = stack ? stack->creatureType : -1;
  if (type == kCreatureBallista || type == kCreatureCatapult || type == kCreatureFirstAidTent) {
    // A war machine is left to the human during placement whatever its skill. Afterwards it acts
    // by itself if automatic combat covers it or the controlling side's hero is absent or lacks
    // the skill; a ballista without artillery, for example, is never aimed by hand.
    if (placementPhase) return false;
    const int option = type == kCreatureBallista   ? gPreferences.autoCombatMachine119
                       : type == kCreatureCatapult ? gPreferences.autoCombatMachine118
                                                   : gPreferences.autoCombatMachine120;
    if (autoCombat && option) return true;
    const int skill = type == kCreatureBallista ? kSecondarySkillArtillery
                      : type == kCreatureCatapult ? kSecondarySkillBallistics
                                                  : kSkillFirstAid;
    if (!h || h->skillLevel[skill] <= 0) return true;
  } else if (autoCombat && gPreferences.autoCombatCreatures) {
    return true;
  }
  return IsSideAutomatic(controllingSide);
}

void combatManager::RunComputerTurn() {
  const int side = controllingSide;
  bool givesUp = !placementPhase && AIConsiderRetreat();
  hero* h = heroes[side];
  const char* heroName = h ? h->name : "";
  if (givesUp && isHuman[side]) {
    // One refusal clears askBeforeFleeing, so from then on a human's side under automatic play
    // fights on without being asked again.
    if (!askBeforeFleeing) {
      givesUp = false;
    } else if (!askOkCancel(FormatString(GetGeneralText(414), heroName))) {
      askBeforeFleeing = 0;
      givesUp = false;
    }
  }
  if (!givesUp) {
    AIStackAction(side);
    return;
  }
  if (heroes[0] && heroes[1]) {
    // Summed in 64 bits, since gold cost times count over the creature slots could pass the int
    // range.
    int64_t value = 0;
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      const combatStack& stack = stacks[side][i];
      const creatureTraits* traits = GetCreatureTraits(stack.creatureType);
      if (traits && stack.count > 0) value += int64_t{traits->cost[kResourceGold]} * stack.count;
    }
    surrenderPrice = GetSurrenderCost(side);
    const int64_t gold =
        owner[side] >= 0 && owner[side] < 8 && gGame ? gGame->players[owner[side]].resources[kResourceGold] : 0;
    const int64_t needed = int64_t{surrenderPrice} + kSurrenderReserve;
    // Surrender is offered only to a human who is not defending a town, can pay the price plus the
    // reserve, and has an army worth more than that sum. If any of this fails, or the offer is
    // declined, the side retreats.
    if ((!town || side == 0) && gold >= needed && value > needed && isHuman[side] &&
        askOkCancel(FormatString(GetGeneralText(130), heroName, surrenderPrice))) {
      action.Set(kActionSurrender, surrenderPrice, -1);
      return;
    }
  }
  action.Set(kActionRetreat, -1, -1);
}

// --- The war machines' own choices ---

int combatManager::SiegeTargetHex(int target) {
  return target >= 0 && target < kSiegeTargetCount ? gSiegeTargets[target].hex : -1;
}

bool combatManager::IsSiegeTargetStanding(int target) const {
  if (target < 0 || target >= 8) return false;
  // Targets 0 and 6 exist only at fort level 3, and target 7 from level 2. Below that they never
  // count as standing, whatever their stored hit points.
  if ((target == 0 || target == 6) && fortLevel < 3) return false;
  if (target == 7 && fortLevel <= 1) return false;
  return wallHitPoints[gSiegeTargets[target].piece] > 0;
}

bool combatManager::AutoCatapultAction() {
  const combatStack* stack = GetActiveStack();
  if (!stack || stack->creatureType != kCreatureCatapult) return false;
  bool anyStanding = false;
  for (int target = 0; target < 8; ++target) anyStanding = anyStanding || IsSiegeTargetStanding(target);
  // With nothing to shoot at the turn is skipped, even for a human. Past this point at least one
  // target stands, so chosen is a valid index when the action is set.
  if (fortLevel == 0 || !anyStanding) {
    action.Set(kActionSkip, -1, -1);
    return true;
  }
  const hero* h = heroes[controllingSide];
  const int ballistics = h ? h->skillLevel[kSecondarySkillBallistics] : 0;
  // A human whose hero has ballistics aims the catapult in person.
  if (!IsActiveStackAutomatic() && ballistics > 0) return false;
  int standingMain = 0;
  int lowest = INT_MAX;
  for (const int wall : kMainWalls) {
    if (!IsSiegeTargetStanding(wall)) continue;
    ++standingMain;
    lowest = std::min(lowest, std::min(GetSiegeTargetHitPoints(wall), kWallPointCap));
  }
  int chosen = -1;
  // Without ballistics the weakest main wall is the aim for as long as one stands. With the skill
  // that holds only until the first breach: once three of the four remain, the keep and the towers
  // come first.
  if (standingMain > 0 && (ballistics <= 0 || standingMain == 4)) {
    auto weakest = [&](int wall) {
      return IsSiegeTargetStanding(wall) && std::min(GetSiegeTargetHitPoints(wall), kWallPointCap) == lowest;
    };
    const int count = static_cast<int>(std::count_if(std::begin(kMainWalls), std::end(kMainWalls), weakest));
    // Draws evenly among the walls tied for weakest. If walls 1, 2, 4 and 5 have 2, 1, 1 and 3
    // points, two qualify, and a draw of 2 passes over wall 2 and takes wall 4.
    int r = RandomBetween(1, count);
    for (const int wall : kMainWalls) {
      if (weakest(wall) && --r == 0) {
        chosen = wall;
        break;
      }
    }
  } else {
    for (const int target : kKeepAndTowers) {
      if (IsSiegeTargetStanding(target)) {
        chosen = target;
        break;
      }
    }
    for (int target = 0; chosen < 0 && target < 8; ++target) {
      if (IsSiegeTargetStanding(target)) chosen = target;
    }
  }
  action.Set(kActionWallAttack, -1, gSiegeTargets[chosen].hex);
  return true;
}

bool combatManager::AutoFirstAidAction() {
  const combatStack* tent = GetActiveStack();
  if (!tent || tent->creatureType != kCreatureFirstAidTent) return false;
  const combatStack* patient = nullptr;
  for (const combatStack& stack : stacks[controllingSide]) {
    if (!stack.IsInBattle() || stack.TestFlags(kStackWarMachine) || stack.damageOnTop <= 0) continue;
    // Picks the deepest wound on a top creature, not the largest total loss. Among equal wounds
    // the last slot wins.
    if (!patient || stack.damageOnTop >= patient->damageOnTop) patient = &stack;
  }
  // Asked before the human's skill, so with nobody wounded the tent defends even when a human
  // could have ordered it.
  if (!patient) {
    action.Set(kActionDefend, -1, -1);
    return true;
  }
  const hero* h = heroes[controllingSide];
  if (!IsActiveStackAutomatic() && h && h->skillLevel[kSkillFirstAid] > 0) return false;
  action.Set(kActionFirstAid, -1, patient->hex);
  return true;
}

// --- Idle pump and highlights ---

void combatManager::PumpCombatIdle() {
  battleDrawing& canvas = Drawn();
  const int now = GetTickCount();
  if (combatWindow) combatWindow->ExpireLog();
  if (combatWindow && windowReady && !battleOver && combatWindow->TakeChatChanges()) RedrawChatArea();
  if (TickReached(now, canvas.nextFrameTime)) {
    PumpIdle();
    AnimateIdle();
    // Keeps the rhythm without a burst of late frames. At an interval of 100, being 30 late still
    // adds 100 to the due time, while being 250 late moves it to now and drops the missed frames.
    canvas.nextFrameTime += std::max(now - canvas.nextFrameTime, IdleFrameInterval(gPreferences.combatSpeed));
  }
  // The idle animations' frames come with the battlefield's drawing; busy
  // keeps them still while an action is carried out.
}

void combatManager::ScheduleIdleAnimations() {
  battleDrawing& canvas = Drawn();
  const int now = GetTickCount();
  canvas.idleAnimationTime[0] = canvas.idleAnimationTime[1] = now;
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kStacksPerSide; ++i) {
      const int interval = stacks[side][i].animation.time0;
      if (interval <= kIdleAnimationFloor) continue;
      // Spreads the stacks so that they do not all move at once. For an interval of 1000, a draw
      // of 50 gives 900 before now and a draw of 1000 gives 1000 after it.
      canvas.stackIdleTime[side][i] = now + 2 * LocalRandomInRange(50, interval) - interval;
    }
  }
}

void combatManager::ResetStackAnimations() {
  bool highlighted = false;
  for (auto& side : stacks) {
    for (combatStack& stack : side) {
      // Group 1 is the pose HighlightHoveredStack sets. If no stack shows it, nothing is reset and
      // the idle times already scheduled stay.
      if (stack.IsInBattle() && stack.ShownFigure().animGroup == 1) {
        MarkStack(stack.side, stack.index);
        highlighted = true;
      }
    }
  }
  if (!highlighted) return;
  for (auto& side : stacks) {
    for (combatStack& stack : side) {
      if (!stack.IsInBattle()) continue;
      stack.ShowPose(2, 0);
    }
  }
  ScheduleIdleAnimations();
}

void combatManager::HighlightActiveStack() {
  combatStack* stack = GetActiveStack();
  if (!stack) return;
  Drawn().activeHighlightHex = stack->hex;
  Drawn().activeHighlightOn = 1;
  if (!stack->IsGone()) stack->ShowPose(2, 0);
}

void combatManager::ClearActiveHighlight(bool) {
  const combatStack* stack = GetActiveStack();
  Drawn().activeHighlightOn = 0;
  if (stack) MarkStack(stack->side, stack->index);
}

void combatManager::HighlightHoveredStack(int hex) {
  battleDrawing& canvas = Drawn();
  if (battleOver) return;
  combatStack* stack = IsValidHex(hex) ? hexes[hex].GetStack() : nullptr;
  // Compares the stack's own hex, not the one under the pointer, so moving between the two hexes
  // of a wide stack does not restart its pose.
  if (stack && canvas.hoverHighlightOn && canvas.hoverHighlightHex == stack->hex) return;
  UnhighlightHoveredStack();
  if (!stack) return;
  canvas.hoverHighlightHex = stack->hex;
  canvas.hoverHighlightOn = 1;
  stack->ShowPose(1, 0);
}

// The stack the pointer left is drawn again at once without its outline;
// the idle animation, which draws only what moves, would leave it there.
void combatManager::UnhighlightHoveredStack() {
  if (!Drawn().hoverHighlightOn) return;
  const bool repaint = windowReady && !busy && !battleOver;
  // The old marks are dropped before ClearHoverHighlight, not after, so that marks made there
  // reach CollectRedrawRect. While an action is running or the battle is over, only the highlight
  // is cleared and nothing is drawn here.
  if (repaint) ClearRedrawMarks();
  ClearHoverHighlight(false);
  if (!repaint) return;
  CollectRedrawRect();
  DrawBattlefield(true, true, false, 0, true, false);
}
