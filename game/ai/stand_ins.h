// The least forms of the computer player's services that the turn, visits
// and battles ask for: the garrison bought and the tavern hero hired at the
// kingdom's turn, the army builder, the destination search and the walk
// along the route, boats; and the computer player the game asks. Each answers what is
// said beside it until its full rules are built.
#pragma once

#include "game/state/computer_player.h"
#include "game/state/map_point.h"

#include <array>
#include <cstdint>
#include <vector>

struct armyGroup;
struct hero;
struct mapCell;
struct town;

// A value below this is never taken; a lost fight is worth kAILostFight.
inline constexpr int32_t kAINeverTaken = -499999999;
inline constexpr int32_t kAILostFight = -1000000000;
inline constexpr int32_t kAIPickUpValue = 1000;
inline constexpr int32_t kAIUndefendedTownValue = 5000;

// The army builder's garrison for a town in danger: buys nothing yet.
void AIBuyTownGarrison(int playerIndex, town& t);
// A hero hired from the tavern at the end of the kingdom's turn: nobody
// yet.
void AIHireTavernHero(int playerIndex);

// The army builder's offers, purchases and exchanges, in their least
// forms: an offer's creatures go into the slot of the same creature or the
// first empty one, as many as the purse pays, when their value beats their
// weighted cost; armies are not exchanged.
struct aiCreatureOffer {
  int32_t type = -1;
  int32_t count = 0;
  bool free = false;
};
struct aiPurchaseEstimate {
  int32_t gain = 0;
  // The value of the stacks placed.
  int32_t placedValue = 0;
};
// One offer per town dwelling with creatures to recruit.
std::vector<aiCreatureOffer> AITownPoolOffers(const town& t);
// What buying the offers into the hero's army would gain; nothing changes.
aiPurchaseEstimate AIEstimateOfferPurchase(const hero& h, const std::vector<aiCreatureOffer>& offers,
                                           const int32_t purse[7]);
// The same bought: the army and the purse change, the offers keep what
// is left.
void AIBuyOffersIntoArmy(hero& h, std::vector<aiCreatureOffer>& offers, int32_t purse[7]);
// The exchange of armies between the hero and another army (with its hero,
// or none): nothing gained, nothing moved.
aiPurchaseEstimate AIEstimateArmyExchange(const hero& h, const armyGroup& other, const hero* otherHero);
void AIExchangeArmiesWith(hero& h, armyGroup& other, const hero* otherHero);

// The enemies' reach: the buffer stays zero.
void AIMarkEnemyReach(int playerIndex, int32_t* threatBuffer);

// A destination found by the search.
struct aiTarget {
  bool found = false;
  mapPoint position;
  int32_t value = 0;
  int32_t routeCost = 0;
  // A last resort: no other search will find better.
  bool final = false;
};
// Over the cells the search from the hero reached within the budget: the
// best value, then the lower route cost, then the lower packed position;
// with nothing valued, the free cell farthest along today's movement
// (value 1, final), never one where a monster it would not fight stands
// guard. Not found when nothing is reachable.
aiTarget AIChooseHeroDestination(hero& h, int budget, bool fullSearch, bool unexploredBonus);
// Walks the current hero along the route to its stored destination until
// the route, the day's movement or the move ends; false when the game has
// ended.
bool AIMoveHeroToDestination(hero& h);

int32_t AIGetBoatPurchaseValue(const hero& h, mapPoint position);

// The arrangement of a computer hero's army before a battle: nothing yet.
void AIMergeArmies(hero& h, hero* opponent, armyGroup* opposingArmy);

// The computer player the game asks: these services, the turn, the map
// survey, and in battle the computer sides' stack actions, the towers'
// targets and the fire-shield estimate (spells and giving up keep the
// battle's own answers: no spell, nobody gives up).
class aiComputerPlayer : public computerPlayer {
 public:
  void RunTurn(int playerIndex) override;
  void AnalyzeMap() override;
  int32_t EvaluateObjectAt(const hero* h, mapPoint position) override;
  int32_t BoatPurchaseValue(const hero* h, mapPoint position) override;
  bool IsGainWorthCost(const hero* h, int resource, int amount, int experience) override;
  int32_t HeroArmyValue(const hero* h) override;
  int32_t ArmyValue(const armyGroup& army) override;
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
  int EstimateFireShieldDamage(int damage, const combatStack& attacker, const combatStack& target,
                               int targetHitPoints) override;
};

// Makes the one aiComputerPlayer the game's computer player and surveys
// the map; Disconnect puts the stand-in back.
void ConnectComputerPlayer();
void DisconnectComputerPlayer();
