// The computer player the game asks: each member of the program's
// computerPlayer hands the question to the computer player's rule that
// answers it; start-up connects it.
#pragma once

#include "game/state/computer_player.h"
#include "game/state/map_point.h"

#include <cstdint>

struct armyGroup;
struct hero;
struct mapCell;
struct town;

// The computer player the game asks: object and army values, visits, the
// turn, the map survey, and in battle the computer sides' stack actions,
// spells and giving up, the towers' targets and the fire-shield estimate.
class aiComputerPlayer : public computerPlayer {
 public:
  void RunTurn(int playerIndex) override;
  void AnalyzeMap() override;
  int32_t EvaluateObjectAt(const hero* h, mapPoint position) override;
  int32_t BoatPurchaseValue(const hero* h, mapPoint position) override;
  bool IsGainWorthCost(const hero* h, int resource, int amount, int experience) override;
  int32_t HeroArmyValue(const hero* h) override;
  int32_t ArmyValue(const armyGroup& army) override;
  int ArmyLossValue(const hero& h, armyGroup& army) override;
  bool IsCreatureOfferWorth(const hero* h, const mapCell* cell, int type, int count, int price) override;
  int ChoosePrimarySkill(const hero* h) override;
  int ChooseLevelUpSkill(const hero& h, int a, int b, bool decided) override;
  void EquipBackpackArtifacts(hero* h) override;
  void VisitArtifactMerchant(hero* h, int merchantIndex) override;
  void VisitGarrison(hero* h, int garrisonIndex) override;
  void UpgradeArmy(hero* h) override;
  void LearnSkillAtObject(hero* h, mapCell* cell) override;
  void VisitMachineFactory(hero* h) override;
  void FitCreaturesIntoArmy(hero* h, int type, int count) override;
  void VisitTown(hero* h, town* t) override;
  void RecruitCreaturePool(hero* h, int type, int32_t* count) override;
  void RecruitFromDwelling(hero* h, int dwellingIndex) override;
  void HeroesMeet(hero* h, hero* other) override;
  std::optional<bool> EstimateBattle(hero* attacker, hero* defender, armyGroup* defendingArmy, town* t,
                                     mapCell* cell) override;
  bool EstimateBattleArmies(hero* attackerHero, hero* defenderHero, armyGroup& attacker, armyGroup& defender,
                            town* t, mapCell* cell) override;
  void MergeArmies(hero* h, hero* opponent, armyGroup* opposingArmy) override;
  bool ChooseStackAction(combatManager& battle, int side) override;
  bool ConsiderRetreat(combatManager& battle) override;
  bool ApproachAndAttack(combatManager& battle, combatStack& stack, combatStack& target) override;
  std::optional<int> ChooseTarget(combatManager& battle, int side, int attack, int damage) override;
  void CastSpell(combatManager& battle) override;
  int EstimateFireShieldDamage(combatManager& battle, int damage, const combatStack& attacker,
                               const combatStack& target, int targetHitPoints) override;
};

// Makes the one aiComputerPlayer the game's computer player and surveys
// the map; Disconnect puts the interface's own answers back.
void ConnectComputerPlayer();
void DisconnectComputerPlayer();
