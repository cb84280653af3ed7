// The end of a battle: the test after every action, who won, the settling
// of a hidden battle that drags on, and what the end does to both sides
// (artifact 2, temporary creatures, necromancy, the armies written back,
// the defending hero's town bonuses taken back, experience, the spoils,
// the results window); the surrender price and offer, and the requesters
// of the learned spells and captured artifacts.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_results_window.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_table.h"
#include "game/net/net_globals.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/state/army_group.h"
#include "game/state/computer_player.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

int32_t gTimedDialogDeadline = 0;

namespace {

constexpr int kHeroBonusExperience = 500;
constexpr int kSurrenderText = 33;
constexpr int kLearnedSpellsText = 222;
constexpr int kLastNameJoinText = 142;
constexpr int kCapturedArtifactsText = 31;
// How long the results and the spoils wait on a machine that only watches
// the turn of a network game, and in solo play.
constexpr int kWatchingDeadline = 15000;
constexpr int kSoloPlayDeadline = 2000;
constexpr int kCombatPointerFrame = 6;

// A stack that can still fight: on the field with creatures, and not an
// immobile war machine; summoned stacks count unless asked otherwise.
bool isFighter(const combatStack& stack, bool countSummoned) {
  if (!stack.IsInBattle() || stack.TestFlags(kStackWarMachine)) return false;
  return countSummoned || !stack.TestFlags(kStackSummoned);
}

int hitPointsOfType(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->hitPoints : 0;
}

// The battle's own settling, until the computer player's estimate is
// there: the side whose armies hold fewer hit points loses all; the other
// keeps what it had (the defender on a tie).
void settleByHitPoints(armyGroup& attacker, armyGroup& defender) {
  auto strength = [](const armyGroup& army) {
    int64_t sum = 0;
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      if (army.type[slot] >= 0 && army.count[slot] > 0) sum += int64_t{army.count[slot]} * hitPointsOfType(army.type[slot]);
    }
    return sum;
  };
  armyGroup& loser = strength(attacker) > strength(defender) ? defender : attacker;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (loser.type[slot] >= 0) loser.count[slot] = 0;
  }
}

// A spell's name, empty for an id the table does not know.
const char* spellNameOf(int spell) {
  const char* name = SpellName(spell);
  return name ? name : "";
}

void playPickupSound() {
  PlayNamedSampleInGroup(FormatString("pickup%02d.82M", RandomBetween(1, 7)).c_str(), -1, 2);
}

}  // namespace

bool combatManager::CheckBattleEnd(uiEvent* event) {
  if (!battleOver) {
    if (IsBattleHidden() && roundCounter > 30) ResolveRemainingBattle();
    if (!IsBattleOver()) return false;
    battleOver = 1;
    outcome = -1;
    const int other = 1 - controllingSide;
    if (HasSideWon(controllingSide)) outcome = controllingSide;
    if (HasSideWon(other)) outcome = outcome == -1 ? other : -1;
    if (retreated[0] || retreated[1]) gLastBattleRetreat = 1;
    if (surrendered[0] || surrendered[1]) gLastBattleSurrender = 1;
    gBattleLoserFled = gLastBattleRetreat != 0;
    gBattleLoserKeptArmy = gLastBattleSurrender != 0;
    FinishBattle(outcome);
  }
  if (event) {
    event->type = kEventManagerControl;
    event->subtype = kControlEndLoop;
  }
  return true;
}

bool combatManager::IsBattleOver() const {
  for (int side = 0; side < kCombatSides; ++side) {
    if (retreated[side] || surrendered[side]) return true;
    bool fighting = false;
    for (int i = 0; i < kCreatureStacksPerSide && !fighting; ++i) fighting = isFighter(stacks[side][i], true);
    if (!fighting) return true;
  }
  return false;
}

bool combatManager::HasSideWon(int side) const {
  if (!IsSide(side)) return false;
  const int other = 1 - side;
  bool ownFighter = false;
  bool otherFighter = false;
  for (int i = 0; i < kCreatureStacksPerSide; ++i) {
    ownFighter = ownFighter || isFighter(stacks[side][i], false);
    otherFighter = otherFighter || isFighter(stacks[other][i], true);
  }
  if (!ownFighter) return false;
  return retreated[other] || surrendered[other] || !otherFighter;
}

void combatManager::ResolveRemainingBattle() {
  armyGroup copies[kCombatSides];
  for (int side = 0; side < kCombatSides; ++side) {
    if (armies[side]) copies[side] = *armies[side];
  }
  if (!ComputerPlayer().EstimateBattleArmies(heroes[0], heroes[1], copies[0], copies[1], town, battleCell)) {
    settleByHitPoints(copies[0], copies[1]);
  }
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      combatStack& stack = stacks[side][i];
      if (stack.creatureType < 0 || stack.count <= 0 || stack.TestFlags(kStackWarMachine)) continue;
      if (stack.armySlot < 0 || stack.armySlot >= armyGroup::kSlots) continue;
      stack.count = std::max(0, copies[side].count[stack.armySlot]);
      if (stack.count == 0) stack.creature.flags |= kStackDead;
    }
  }
}

void combatManager::FinishBattle(int result) {
  const int loser = IsSide(result) ? 1 - result : -1;
  // 1. The loser's hero loses artifact 2 (both when nobody won).
  for (int side = 0; side < kCombatSides; ++side) {
    if ((side == loser || result == -1) && heroes[side]) heroes[side]->UnequipArtifactById(kGrailArtifact);
  }
  // 2. Creatures that existed for this battle only go; a side left with
  // none keeps one in its last stack.
  for (auto& sideStacks : stacks) {
    combatStack* last = nullptr;
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      combatStack& stack = sideStacks[i];
      if (stack.creatureType < 0 || stack.count <= 0) continue;
      last = &stack;
      stack.count = std::max(0, stack.count - stack.temporaryCount);
    }
    if (!last) continue;
    bool anyLeft = false;
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      anyLeft = anyLeft || (sideStacks[i].creatureType >= 0 && sideStacks[i].count > 0);
    }
    if (!anyLeft) last->count = 1;
  }
  // 3. Necromancy.
  raisedCount = 0;
  if (IsSide(result) && heroes[result] && heroes[result]->skillLevel[kSecondarySkillNecromancy] > 0) {
    int64_t lost = 0;
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      const combatStack& stack = stacks[loser][i];
      if (stack.creatureType >= 0) lost += int64_t{stack.initialCount} - stack.count;
    }
    const double raised = static_cast<double>(heroes[result]->GetNecromancyFactor(true)) * static_cast<double>(lost);
    raisedCount = static_cast<int>(std::clamp<double>(raised, 0, INT32_MAX));
    if (lost > 0) raisedCount = std::max(raisedCount, 1);
  }
  // 4. The surviving armies.
  WriteBackArmy(0);
  WriteBackArmy(1);
  // 5. The defending hero's town bonuses end with the battle.
  if (hero* defender = heroes[1]) {
    for (int skill = 0; skill < 3; ++skill) defender->primarySkills[skill] = static_cast<int8_t>(savedDefender[skill]);
    if (town) defender->spellPoints = static_cast<int16_t>(std::min<int>(defender->spellPoints, savedDefender[3]));
  }
  // 6. Experience and spoils.
  int experience = 0;
  std::vector<artifactEntry> captured;
  if (IsSide(result) && heroes[result]) {
    experience = ComputeBattleExperience(result);
    if (!isLocalHuman[result]) heroes[result]->GainExperience(experience, true, true);
    RaiseUndead(result);
    LearnSeenSpells(result);
    TakeArtifacts(result, &captured);
  }
  // 7-8.
  for (hero* h : heroes) {
    if (h) h->ClearTemporaryBonuses();
  }
  ReleaseStackResources();
  // 9.
  View().ShowStatus("");
  if (gMouseManager) {
    gMouseManager->pointerLock = 0;
    gMouseManager->SetPointer(kCombatPointerFrame, kPointerCombat);
    gMouseManager->ShowPointer(false);
  }
  // 10. A machine that only watches the turn closes the results itself.
  int spoilsTimeout = 0;
  gTimedDialogDeadline = 0;
  if (gNetGameActive && !gMoveBroadcast) {
    gTimedDialogDeadline = GetTickCount() + kWatchingDeadline;
    spoilsTimeout = kWatchingDeadline;
  }
  if (gTurn.soloPlay) gTimedDialogDeadline = GetTickCount() + kSoloPlayDeadline;
  // 11-12. The results window, for the winner when a human at this
  // machine won, else for the loser at this machine.
  const bool siege = town != nullptr;
  if (IsSide(result) && isLocalHuman[result]) {
    RunCombatResults(*this, heroes[0], heroes[1], result, result, siege, experience);
    if (heroes[result]) {
      heroes[result]->GainExperience(experience, false, true);
      ShowLearnedSpells(result, spoilsTimeout);
      ShowCapturedArtifacts(captured, spoilsTimeout);
    }
  } else if (!gTurn.soloPlay) {
    int viewer = -1;
    if (IsSide(loser)) {
      viewer = isLocalHuman[loser] ? loser : -1;
    } else {
      viewer = isLocalHuman[0] ? 0 : (isLocalHuman[1] ? 1 : -1);
    }
    if (viewer >= 0) RunCombatResults(*this, heroes[0], heroes[1], viewer, result, siege, 0);
  }
  // 13.
  gTimedDialogDeadline = 0;
}

int combatManager::ComputeBattleExperience(int side) {
  if (!IsSide(side)) return 0;
  int64_t experience = GetSideLossValue(1 - side);
  if (gLastBattleRetreat || gLastBattleSurrender) experience -= kHeroBonusExperience;
  if (town && side == 0) experience += kHeroBonusExperience;
  if (heroes[side]) {
    experience = static_cast<int64_t>(static_cast<double>(experience) * heroes[side]->GetExperienceFactor());
  }
  return static_cast<int>(std::clamp<int64_t>(experience, INT32_MIN, INT32_MAX));
}

int combatManager::GetSideLossValue(int side) const {
  if (!IsSide(side)) return 0;
  int64_t value = 0;
  for (int i = 0; i < kCreatureStacksPerSide; ++i) {
    const combatStack& stack = stacks[side][i];
    if (stack.creatureType < 0 || stack.TestFlags(kStackSummoned) || stack.TestFlags(kStackWarMachine)) continue;
    value += (int64_t{stack.initialCount} - stack.count) * hitPointsOfType(stack.creatureType);
  }
  if (heroes[side]) value += kHeroBonusExperience;
  return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int combatManager::GetSurrenderCost(int side) {
  if (!IsSide(side)) return 0;
  int64_t sum = 0;
  for (int i = 0; i < kCreatureStacksPerSide; ++i) {
    const combatStack& stack = stacks[side][i];
    const creatureTraits* traits = GetCreatureTraits(stack.creatureType);
    if (!traits || stack.count <= 0 || stack.TestFlags(kStackWarMachine)) continue;
    sum += int64_t{stack.count - stack.temporaryCount} * traits->cost[kResourceGold];
  }
  const double factor = heroes[side] ? heroes[side]->GetSurrenderCostFactor() : 1.0;
  return static_cast<int>(std::clamp<double>(factor * static_cast<double>(sum / 2), 0, INT32_MAX));
}

bool combatManager::OfferSurrender() {
  surrenderPrice = GetSurrenderCost(controllingSide);
  if (!gWindowManager) return false;
  const hero* enemy = heroes[1 - controllingSide];
  const std::string text = FormatString(GetGeneralText(kSurrenderText), enemy ? enemy->name : "", surrenderPrice);
  ShowRequester(text.c_str(), kRequesterOkCancel);
  return gWindowManager->modalResult == kRequesterAnswerOk;
}

void combatManager::ShowLearnedSpells(int side, int timeout) {
  if (!IsSide(side) || !heroes[side] || !gWindowManager) return;
  const std::vector<int> spells(spoilSets[side].begin(), spoilSets[side].end());
  for (size_t first = 0; first < spells.size(); first += kRequesterPictureSlots) {
    const size_t end = std::min(spells.size(), first + kRequesterPictureSlots);
    std::string text =
        FormatString(GetGeneralText(kLearnedSpellsText), heroes[side]->name, spellNameOf(spells[first]));
    std::vector<RequesterPictureEntry> pictures{{kPictureSpell, spells[first]}};
    for (size_t i = first + 1; i < end; ++i) {
      text += i + 1 == end ? GeneralTextOrEmpty(kLastNameJoinText) : std::string(", ");
      text += spellNameOf(spells[i]);
      pictures.push_back({kPictureSpell, spells[i]});
    }
    text += ".";
    playPickupSound();
    ShowPictureRequesters(text.c_str(), pictures, -1, -1, timeout);
  }
}

void combatManager::ShowCapturedArtifacts(const std::vector<artifactEntry>& list, int timeout) {
  if (!gWindowManager) return;
  for (size_t first = 0; first < list.size(); first += kRequesterPictureSlots) {
    std::vector<RequesterPictureEntry> pictures;
    for (size_t i = first; i < std::min(list.size(), first + kRequesterPictureSlots); ++i) {
      pictures.push_back({kPictureArtifact, list[i].id});
    }
    playPickupSound();
    ShowPictureRequesters(GetGeneralText(kCapturedArtifactsText), pictures, -1, -1, timeout);
  }
}
