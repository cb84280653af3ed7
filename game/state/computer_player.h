// The one way the game model and the screens above it ask the computer
// player: its turn, the values its searches and visits weigh, its visits of
// the objects where a human decides in a window, and its choices in a
// battle. The computer player installs its own (SetComputerPlayer); until
// then every question gets this class's answer: no turn is played, nothing
// is worth anything, and a battle takes its own least choices.
#pragma once

#include "game/state/map_point.h"

#include <array>
#include <cstdint>
#include <optional>

class combatManager;
class combatStack;
struct armyGroup;
struct hero;
struct mapCell;
struct town;

class computerPlayer {
 public:
  computerPlayer() = default;
  virtual ~computerPlayer() = default;
  computerPlayer(const computerPlayer&) = delete;
  computerPlayer& operator=(const computerPlayer&) = delete;

  // --- The turn and the map ---

  // The computer plays the player's whole turn (the turn then ends).
  virtual void RunTurn(int playerIndex) { (void)playerIndex; }
  // A new map was set up or loaded: the computer surveys it.
  virtual void AnalyzeMap() {}
  // The value the computer keeps for one turn is forgotten as a turn ends.
  virtual void ClearTurnValue() {}

  // --- Values (costs are negative; below -499,999,999 refuses) ---

  // The value for the hero of visiting the object at the position (a
  // monster: of its fight).
  virtual int32_t EvaluateObjectAt(const hero* h, mapPoint position) {
    (void)h, (void)position;
    return 0;
  }
  // The value of buying a boat to board at the position.
  virtual int32_t BoatPurchaseValue(const hero* h, mapPoint position) {
    (void)h, (void)position;
    return 0;
  }
  // The hero's player would rather have the amount of the resource than
  // the experience.
  virtual bool IsGainWorthCost(const hero* h, int resource, int amount, int experience) {
    (void)h, (void)resource, (void)amount, (void)experience;
    return false;
  }
  // The strength of the hero's army as the computer weighs it; here the
  // army's own value.
  virtual int32_t HeroArmyValue(const hero* h);
  // The strength of an army without a hero (a town's defenders); here the
  // army's own value.
  virtual int32_t ArmyValue(const armyGroup& army);
  // The experience the hero earns by giving up creatures for training:
  // every stack of two or more keeps seven tenths, and the hit points given
  // up count, times the hero's experience factor. Changes the army.
  virtual int ArmyLossValue(const hero& h, armyGroup& army);
  // Whether the hero buys count monsters of the type for the price.
  virtual bool IsCreatureOfferWorth(const hero* h, const mapCell* cell, int type, int count, int price) {
    (void)h, (void)cell, (void)type, (void)count, (void)price;
    return false;
  }
  // The primary skill (2 power, 3 knowledge) a computer hero buys where
  // it may choose one; here power.
  virtual int ChoosePrimarySkill(const hero* h) {
    (void)h;
    return 2;
  }

  // The secondary skill the computer takes at a hero's level-up of the two
  // offered, a and b; decided is clear while a new game is being set up or
  // for a hero without an owner. Here the first.
  virtual int ChooseLevelUpSkill(const hero& h, int a, int b, bool decided) {
    (void)h, (void)b, (void)decided;
    return a;
  }

  // --- Visits where a human decides in a window (here: nothing) ---

  // The computer wears what it carries where that serves the hero better.
  virtual void EquipBackpackArtifacts(hero* h) { (void)h; }
  // The merchant's record in the game's list; the garrison's record; a
  // hill fort; a university's cell; a war machine factory.
  virtual void VisitArtifactMerchant(hero* h, int merchantIndex) { (void)h, (void)merchantIndex; }
  virtual void VisitGarrison(hero* h, int garrisonIndex) { (void)h, (void)garrisonIndex; }
  virtual void UpgradeArmy(hero* h) { (void)h; }
  virtual void LearnSkillAtObject(hero* h, mapCell* cell) { (void)h, (void)cell; }
  virtual void VisitMachineFactory(hero* h) { (void)h; }
  // Makes room for creatures that do not fit the hero's army (or leaves
  // them); the visit of its own town; buys from a pool of one creature,
  // changing the count in place.
  virtual void FitCreaturesIntoArmy(hero* h, int type, int count) { (void)h, (void)type, (void)count; }
  virtual void VisitTown(hero* h, town* t) { (void)h, (void)t; }
  virtual void RecruitCreaturePool(hero* h, int type, int32_t* count) { (void)h, (void)type, (void)count; }
  // Buys from the dwelling (an index into the game's dwellings) the hero
  // visits.
  virtual void RecruitFromDwelling(hero* h, int dwellingIndex) { (void)h, (void)dwellingIndex; }
  // Two heroes of one team meet: the computer's exchange between them.
  virtual void HeroesMeet(hero* h, hero* other) { (void)h, (void)other; }

  // --- Battles ---

  // A battle without a human side, resolved and applied by the computer's
  // estimate (armies, experience, artifacts, the town's owner): whether the
  // attacker wins. None: the map battle settles it by itself.
  virtual std::optional<bool> EstimateBattle(hero* attacker, hero* defender, armyGroup* defendingArmy, town* t,
                                             mapCell* cell) {
    (void)attacker, (void)defender, (void)defendingArmy, (void)t, (void)cell;
    return std::nullopt;
  }
  // A computer side arranges its army for a battle against the opponent.
  virtual void MergeArmies(hero* h, hero* opponent, armyGroup* opposingArmy) {
    (void)h, (void)opponent, (void)opposingArmy;
  }
  // Fills in battle.action for the active stack of the side; false leaves
  // the choice to the battle's own least choice.
  virtual bool ChooseStackAction(combatManager& battle, int side) {
    (void)battle, (void)side;
    return false;
  }
  // Casts a hero spell for a computer side before its stack acts.
  virtual void CastSpell(combatManager& battle) { (void)battle; }
  // Whether the controlling side gives up the battle.
  virtual bool ConsiderRetreat(combatManager& battle) {
    (void)battle;
    return false;
  }
  // A stack that heeds no side (berserk) walks to the target and strikes
  // it; false leaves the approach to the battle's own.
  virtual bool ApproachAndAttack(combatManager& battle, combatStack& stack, combatStack& target) {
    (void)battle, (void)stack, (void)target;
    return false;
  }
  // The index of the stack of the side that an arrow tower with the attack
  // and the damage aims at, or -1 for none. None: the battle's own choice.
  virtual std::optional<int> ChooseTarget(combatManager& battle, int side, int attack, int damage) {
    (void)battle, (void)side, (void)attack, (void)damage;
    return std::nullopt;
  }
  // The damage the target's fire shield answers to the damage in the
  // battle.
  virtual int EstimateFireShieldDamage(combatManager& battle, int damage, const combatStack& attacker,
                                       const combatStack& target, int targetHitPoints) {
    (void)battle, (void)damage, (void)attacker, (void)target, (void)targetHitPoints;
    return 0;
  }
  // Fights the two armies out, leaving the survivors in them; false leaves
  // it to the battle's own settling.
  virtual bool EstimateBattleArmies(hero* attackerHero, hero* defenderHero, armyGroup& attacker, armyGroup& defender,
                                    town* t, mapCell* cell) {
    (void)attackerHero, (void)defenderHero, (void)attacker, (void)defender, (void)t, (void)cell;
    return false;
  }
};

// The computer player the game asks.
computerPlayer& ComputerPlayer();
// Makes player the one the game asks; null puts back this class's own
// answers.
void SetComputerPlayer(computerPlayer* player);
