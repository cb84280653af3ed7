// The computer player the game asks: each member hands the question to the
// rule that answers it.
#include "game/ai/computer_services.h"

#include "game/ai/ai_boats.h"
#include "game/ai/ai_combat.h"
#include "game/ai/ai_player.h"
#include "game/ai/army_builder.h"
#include "game/ai/artifact_values.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/combat/ai_moves.h"
#include "game/ai/combat/ai_retreat.h"
#include "game/ai/combat/ai_spellcaster.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/stack_actions.h"
#include "game/ai/hero_values.h"
#include "game/ai/hero_visits.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/object_values.h"
#include "game/ai/town_visits.h"

// Forwards the game's questions to the computer player's free functions, turning the interface's
// pointers into the references that most rules take. The object holds no state: hero, town and
// battle come with each call, and the rules change them in place. Most members dereference their
// pointers without a test, so callers must pass real objects; ChoosePrimarySkill has an answer for
// a missing hero, and a turn without gAIPlayer does nothing. ConnectComputerPlayer must run before
// the game can reach these members through the interface.
void aiComputerPlayer::RunTurn(int playerIndex) {
  if (gAIPlayer) gAIPlayer->RunTurn(playerIndex);
}
void aiComputerPlayer::AnalyzeMap() { AIAnalyzeMap(); }
int32_t aiComputerPlayer::EvaluateObjectAt(const hero* h, mapPoint position) { return AIEvaluateObjectAt(*h, position); }
int32_t aiComputerPlayer::BoatPurchaseValue(const hero* h, mapPoint position) {
  return AIGetBoatPurchaseValue(*h, position);
}
bool aiComputerPlayer::IsGainWorthCost(const hero* h, int resource, int amount, int experience) {
  return AIIsGainWorthCost(*h, resource, amount, experience);
}
// The value is narrowed to 32 bits here by a plain cast, with no clamping.
int32_t aiComputerPlayer::HeroArmyValue(const hero* h) { return static_cast<int32_t>(AIGetHeroArmyValue(*h)); }
// An army alone has no hero to count, so the rule gets a null one.
int32_t aiComputerPlayer::ArmyValue(const armyGroup& army) { return AIGetArmyValue(nullptr, army); }
int aiComputerPlayer::ArmyLossValue(const hero& h, armyGroup& army) { return AIArmyLossValue(h, army); }
bool aiComputerPlayer::IsCreatureOfferWorth(const hero* h, const mapCell* cell, int type, int count, int price) {
  return AIIsCreatureOfferWorth(*h, cell, type, count, price);
}
// Without a hero there is nothing to weigh, and the answer is the fixed skill 2.
int aiComputerPlayer::ChoosePrimarySkill(const hero* h) { return h ? AIChoosePrimarySkill(*h) : 2; }
int aiComputerPlayer::ChooseLevelUpSkill(const hero& h, int a, int b, bool decided) {
  return AIChooseLevelUpSkill(h, a, b, decided);
}
void aiComputerPlayer::EquipBackpackArtifacts(hero* h) { AIEquipBackpackArtifacts(*h); }
void aiComputerPlayer::VisitArtifactMerchant(hero* h, int merchantIndex) { AIVisitArtifactMerchant(*h, merchantIndex); }
void aiComputerPlayer::VisitGarrison(hero* h, int garrisonIndex) { AIVisitGarrison(*h, garrisonIndex); }
void aiComputerPlayer::UpgradeArmy(hero* h) { AIUpgradeArmy(*h); }
void aiComputerPlayer::LearnSkillAtObject(hero* h, mapCell* cell) { AILearnSkillAtObject(*h, cell); }
void aiComputerPlayer::VisitMachineFactory(hero* h) { AIVisitMachineFactory(*h); }
void aiComputerPlayer::FitCreaturesIntoArmy(hero* h, int type, int count) { AIFitCreaturesIntoArmy(*h, type, count); }
void aiComputerPlayer::HeroesMeet(hero* h, hero* other) { AIHeroesMeet(*h, *other); }
void aiComputerPlayer::VisitTown(hero* h, town* t) { AIVisitTown(*h, *t); }
void aiComputerPlayer::RecruitCreaturePool(hero* h, int type, int32_t* count) { AIRecruitCreaturePool(*h, type, count); }
void aiComputerPlayer::RecruitFromDwelling(hero* h, int dwellingIndex) { AIRecruitFromDwelling(*h, dwellingIndex); }
std::optional<bool> aiComputerPlayer::EstimateBattle(hero* attacker, hero* defender, armyGroup* defendingArmy,
                                                     town* t, mapCell* cell) {
  return AIEstimateBattle(attacker, defender, defendingArmy, t, cell);
}
bool aiComputerPlayer::EstimateBattleArmies(hero* attackerHero, hero* defenderHero, armyGroup& attacker,
                                            armyGroup& defender, town* t, mapCell* cell) {
  AIEstimateBattleArmies(attackerHero, defenderHero, attacker, defender, t, cell);
  // True whatever the estimate finds, so it does not tell who wins; the armies go in by reference.
  return true;
}
void aiComputerPlayer::MergeArmies(hero* h, hero* opponent, armyGroup* opposingArmy) {
  AIMergeArmies(*h, opponent, opposingArmy);
}
bool aiComputerPlayer::ChooseStackAction(combatManager& battle, int side) {
  AIStackAction(battle, side);
  // The action itself is left in the battle; the true carries no detail of it.
  return true;
}
void aiComputerPlayer::CastSpell(combatManager& battle) { AICastSpell(battle); }
bool aiComputerPlayer::ConsiderRetreat(combatManager& battle) {
  // The question comes without a side, so the side now in control of the battle is the one judged.
  return AIConsiderRetreat(battle, battle.controllingSide);
}
bool aiComputerPlayer::ApproachAndAttack(combatManager& battle, combatStack& stack, combatStack& target) {
  AIApproachAndAttack(battle, stack, target);
  return true;
}
std::optional<int> aiComputerPlayer::ChooseTarget(combatManager& battle, int side, int attack, int damage) {
  return AIChooseTarget(battle, side, attack, damage);
}
int aiComputerPlayer::EstimateFireShieldDamage(combatManager& battle, int damage, const combatStack& attacker,
                                               const combatStack& target, int targetHitPoints) {
  // The leading :: picks the free function; without it the name would find this member again.
  return ::EstimateFireShieldDamage(battle, damage, attacker, target, targetHitPoints);
}

// The object is static because the game keeps a pointer to it after this function returns. The
// survey runs at once, on the map as it stands at the call, so a map that changes later needs
// AnalyzeMap again.
void ConnectComputerPlayer() {
  static aiComputerPlayer computer;
  SetComputerPlayer(&computer);
  AIAnalyzeMap();
}

// The static object itself stays alive, so connecting again hands out the same one.
void DisconnectComputerPlayer() { SetComputerPlayer(nullptr); }
