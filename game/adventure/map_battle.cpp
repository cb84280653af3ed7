// StartAdventureBattle: the estimate of a battle without a human, the
// battle fought in place of the map (mapScreens::RunBattle), the level-ups,
// victory tests, creatures gained and removal of the defeated heroes.
#include "game/adventure/map_battle.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/hero_messages.h"
#include "game/adventure/object_phrases.h"
#include "game/adventure/objects/hero_encounters.h"
#include "game/adventure/remote_battle.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/random.h"
#include "game/shell/seam.h"
#include "game/state/army_group.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/network_play.h"
#include "game/state/player.h"
#include "game/adventure/turn_display.h"
#include "game/adventure/wait_dialogs.h"
#include "game/combat/combat_manager.h"
#include "game/state/ai_theme_music.h"
#include "game/state/turn_state.h"
#include "game/state/turn_timer.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "zanthe/byte_io.h"

#include <cstdio>

extern int gMemoryEstimate;

namespace {

constexpr int kTextBattleAnnounce = 48;
constexpr int kTextTownAttacked = 49;
constexpr int kTextHeroAttacked = 50;
constexpr int kTextAttacked = 430;
constexpr int kTextGainedMany = 146;
constexpr int kTextGainedOne = 147;
constexpr int kGainedNoticeMs = 15000;

mapBattleResult gLastResult;

const char* text(int index) {
  const char* found = GetGeneralText(index);
  return found ? found : "";
}

int ownerOf(const hero* h) { return h ? h->owner : -1; }

// The stand-in of a battle nothing else decides: the attacker wins only
// with the strictly stronger army; the loser's army is emptied.
int strongerArmyWins(armyGroup* attackingArmy, armyGroup* defendingArmy) {
  const int attack = attackingArmy ? attackingArmy->GetAIValue() : 0;
  const int defence = defendingArmy ? defendingArmy->GetAIValue() : 0;
  const bool attackerWins = attack > defence;
  armyGroup* loser = attackerWins ? defendingArmy : attackingArmy;
  if (loser) loser->Clear();
  return attackerWins ? 0 : 1;
}

void testDefeat(int winner, const hero* loser) {
  if (gGame && IsPlayerIndex(winner) && loser && gGame->header.victory.TestDefeatHero(winner, *loser)) CheckGameOver(0);
}

void pointer(int frame, int set) {
  if (!gMouseManager) return;
  gMouseManager->SetPointer(frame, set);
  gMouseManager->ShowPointer(true);
}

// The requester of creatures that joined the winner after the battle.
void showCreaturesGained(int count, int type) {
  char sampleName[16];
  std::snprintf(sampleName, sizeof sampleName, "pickup%02d.82M", RandomInRange(1, 7));
  const SampleHandle sample = PlayNamedSample(sampleName);
  // A type outside the creature table has no name.
  const char* name = CreatureNameOrEmpty(type, count != 1);
  const std::string message = count == 1 ? FormatString(text(kTextGainedOne), name)
                                         : FormatString(text(kTextGainedMany), count, name);
  ShowRequesterEx(message.c_str(), 1, kGainedNoticeMs, -1, -1, kPictureCreature, count * 65536 + type);
  StopAndReleaseSample(sample);
}

// A computer attacker's machine does not fight a remote defender's battle:
// it waits for the defender's machine to answer with the result. False
// when no sound answer came.
bool awaitRemoteResult(const mapBattleSetup& battle, int& outcome) {
  netMessagePtr answer = RunWaitForRemoteBattle(battle.defendingPlayer);
  if (!answer) return false;
  const remoteBattleMessage asked = MakeRemoteBattleMessage(battle);
  const char* cause = TakeRemoteBattleAnswer(*answer, asked, battle, outcome);
  if (cause) ReportRefusedNetMessage(*answer, cause);
  return cause == nullptr;
}

// The defending hero's level-up after it won a battle between two humans
// of different machines: its owner's machine picks and tells the other
// (message 1011), whose copy takes the picks.
void defenderLevelUp(game& g, hero& defender) {
  if (!IsPlayerIndex(defender.owner)) return;
  if (g.players[defender.owner].playsHere) {
    defender.CheckLevelUp();
    ByteWriter writer;
    defenderLevelUpMessage::Of(defender).write(writer);
    netMessagePtr message = MakeNetMessage(kMessageDefenderLevelUp, writer.data());
    SendMessageToPlayer(*message, gTurn.currentPlayerIndex, false);
    return;
  }
  bool dropped = false;
  netMessagePtr told = RunLevelPickWait(defender.owner, &dropped);
  if (!told) {
    // The owner left while its machine picked: a computer plays the hero
    // now, and its level-up is picked here as for any computer's hero.
    if (dropped) defender.CheckLevelUp();
    return;
  }
  defenderLevelUpMessage levelUp;
  ByteReader reader(told->payload);
  const char* cause = nullptr;
  if (told->type != kMessageDefenderLevelUp || told->TotalLength() != defenderLevelUpMessage::kTotalLength) {
    cause = "wrong length";
  } else if (told->colour != defender.owner) {
    cause = "not the hero's owner";
  } else if (!levelUp.read(reader) || levelUp.heroId != defender.id) {
    cause = "bad hero";
  }
  if (cause) {
    ReportRefusedNetMessage(*told, cause);
    return;
  }
  defender.CheckLevelUp();
  levelUp.ApplyTo(defender);
}

}  // namespace

const mapBattleResult& LastMapBattleResult() { return gLastResult; }

int FightGuards(advManager& manager, hero& visitor, mapPoint position, armyGroup& guards) {
  return StartAdventureBattle(manager,
                              {.position = position,
                               .attacker = &visitor,
                               .attackingArmy = &visitor.army,
                               .defendingArmy = &guards,
                               .seed = -1},
                              defeatedHeroes::kRemoved);
}

int StartAdventureBattle(advManager& manager, mapBattleSetup battle, defeatedHeroes defeated) {
  const mapPoint position = battle.position;
  hero* const attacker = battle.attacker;
  armyGroup* const attackingArmy = battle.attackingArmy;
  const int defendingPlayer = battle.defendingPlayer;
  town* const defendingTown = battle.defendingTown;
  hero* const defender = battle.defender;
  armyGroup* const defendingArmy = battle.defendingArmy;
  const bool removeLoser = defeated == defeatedHeroes::kRemoved;
  game& g = *gGame;
  const int attackingPlayer = ownerOf(attacker);
  // The turn's time does not run during the battle.
  gTurnTimer.Pause();
  player* soloPlayer = gTurn.soloPlay && IsPlayerIndex(gTurn.soloPlayPlayer) ? &g.players[gTurn.soloPlayPlayer] : nullptr;
  if (soloPlayer) soloPlayer->playsHere = soloPlayer->human = 1;
  const bool defenderHuman = IsPlayerIndex(defendingPlayer) && g.IsHumanPlayer(defendingPlayer);
  const bool attackerHuman = IsPlayerIndex(attackingPlayer) && g.IsHumanPlayer(attackingPlayer);
  if (battle.seed == -1) battle.seed = RandomInRange(1, 1000);
  manager.PutCurrentHeroOnMap(false, true);
  manager.InvalidatePathSearch();

  auto finish = [&](int outcome) {
    gTurnTimer.Resume();
    if (soloPlayer && gTurn.currentPlayerIndex == gTurn.soloPlayPlayer) soloPlayer->playsHere = soloPlayer->human = 0;
    return outcome;
  };

  if (!defenderHuman && !attackerHuman) {
    const std::optional<bool> estimated =
        ComputerPlayer().EstimateBattle(attacker, defender, defendingArmy, defendingTown, manager.GetCell(position));
    const bool attackerWins = estimated ? *estimated : strongerArmyWins(attackingArmy, defendingArmy) == 0;
    if (attackerWins) testDefeat(attackingPlayer, defender);
    else testDefeat(defendingPlayer, attacker);
    manager.ReselectCurrent(false, false, true);
    return finish(attackerWins ? 0 : 1);
  }

  pointer(2, 0);
  gAdventureBattleRunning = 1;
  const int savedPlayer = gTurn.currentPlayerIndex;
  const int savedAnimation = gMapAnimationOn;

  const bool attackerHere = IsPlayerIndex(attackingPlayer) && g.players[attackingPlayer].IsLocalHuman();
  if (defenderHuman && g.players[defendingPlayer].IsLocalHuman() && !attackerHere) {
    gMapAnimationOn = 1;
    EndAIThemeMusic();
    // Text 48 names the player and what is attacked (49 a town, 50 a hero, 430 otherwise).
    const int which = defendingTown ? kTextTownAttacked : defender ? kTextHeroAttacked : kTextAttacked;
    const std::string announce =
        FormatString(text(kTextBattleAnnounce), g.GetPlayerName(defendingPlayer).c_str(), text(which));
    AnnounceHotSeatTurn(announce.c_str(), defendingPlayer);
  }

  mapBattleResult result;
  // A human defender on another machine of a network game fights there.
  const bool remoteDefender = gNetGameActive && IsPlayerIndex(attackingPlayer) && defenderHuman &&
                              !g.players[defendingPlayer].playsHere;
  bool resultFromRemote = false;
  bool calledOff = false;
  if (remoteDefender) {
    gBattlePlayers[0] = g.GetLocalPlayerIndex();
    gBattlePlayers[1] = defendingPlayer;
    SendRemoteBattleMessage(manager, battle, defendingPlayer);
    if (!attackerHuman || IsHiddenBattleBetweenMachines(attackingPlayer, defendingPlayer)) {
      resultFromRemote = true;
      calledOff = !awaitRemoteResult(battle, result.outcome);
      // Nobody fought: the attacker keeps its place and nothing changed.
      if (calledOff) result.outcome = 1;
    }
  }

  if (!resultFromRemote) {
    gMapAnimationOn = 1;
    if (attacker && !attackerHuman) ComputerPlayer().MergeArmies(attacker, defender, defendingArmy);
    if (defender && IsPlayerIndex(defendingPlayer) && !defenderHuman && attacker &&
        defender->skillLevel[kSecondarySkillTactics] > attacker->skillLevel[kSecondarySkillTactics]) {
      ComputerPlayer().MergeArmies(defender, attacker, attackingArmy);
    }
    gKeepAdventureSprites = gMemoryEstimate > 2900 ? 2 : gMemoryEstimate > 900 ? 1 : 0;
    battle.x = position.x();
    battle.y = position.y();
    if (!MapScreens().RunBattle(battle, result)) result.outcome = strongerArmyWins(attackingArmy, defendingArmy);
    gLastResult = result;
    pointer(0, 1);
    gKeepAdventureSprites = 0;
  }
  const int outcome = result.outcome;

  const int defenderFade = defendingTown && defender && defendingTown->garrisonHero == defender->id ? -1 : 0;
  // A beaten defender leaves the map before the winner's level-up
  // questions: the other machines stop showing it at once, not once this
  // player has answered them.
  const bool defenderRemovedFirst = removeLoser && !calledOff && outcome == 0;
  if (defenderRemovedFirst) RemoveDefeatedHero(manager, defender, defenderFade);
  if (!calledOff) {
    if (attacker) attacker->CheckLevelUp();
    if (defender && !defenderRemovedFirst) {
      if (gNetGameActive && attackerHuman && defenderHuman && outcome == 1) {
        defenderLevelUp(g, *defender);
      } else {
        defender->CheckLevelUp();
      }
    }

    if (outcome == -1) {
      testDefeat(attackingPlayer, defender);
      testDefeat(defendingPlayer, attacker);
    } else if (outcome == 0) {
      testDefeat(attackingPlayer, defender);
    } else {
      testDefeat(defendingPlayer, attacker);
    }
  }

  if (result.gainedCount > 0 && outcome == 0 && attackerHere) showCreaturesGained(result.gainedCount, result.gainedType);

  if (removeLoser && !calledOff) {
    if (outcome == 1 || outcome == -1) RemoveDefeatedHero(manager, attacker, 0);
    if (outcome == -1) RemoveDefeatedHero(manager, defender, defenderFade);
  }

  gMapAnimationOn = savedAnimation;
  if (IsPlayerIndex(savedPlayer)) g.SetCurrentPlayer(savedPlayer);
  if (gTurn.currentPlayer && !gTurn.currentPlayer->IsHuman()) {
    if (!gNetGameActive) PrepareTurnDisplay();
    BeginAIThemeMusic();
    SetModalState(false);
  } else {
    SetModalState(true);
  }
  manager.ReselectCurrent(false, false, true);
  if (removeLoser) MapScreens().ClearRetreatFlags();
  gAdventureBattleRunning = 0;
  if (gMouseManager) gMouseManager->ShowPointer(true);
  CheckGameOver(0);
  return finish(outcome);
}
