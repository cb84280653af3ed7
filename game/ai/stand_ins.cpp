// The least forms of the computer player's services: what each answers
// until its full rules are built. Objects are worth a pick-up's value or a
// lost fight.
#include "game/ai/stand_ins.h"

#include "game/ai/ai_player.h"
#include "game/ai/ai_boats.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/hero_values.h"
#include "game/ai/artifact_values.h"
#include "game/ai/army_builder.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/town_visits.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_combat.h"
#include "game/ai/combat/ai_moves.h"
#include "game/ai/combat/ai_retreat.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/ai/combat/ai_spellcaster.h"
#include "game/ai/combat/stack_actions.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_shell.h"
#include "game/ai/ai_towns.h"
#include "game/heroes/creature_table.h"
#include "game/town/market_rates.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// Objects a hero takes by walking onto them: artifacts, resources, gold
// and resource finds, treasure chests.
constexpr std::array kPickUpKinds = {5, 12, 29, 79, 101};
constexpr uint16_t kShroudGuarded = 0x100;

bool isPickUp(int kind) { return std::find(kPickUpKinds.begin(), kPickUpKinds.end(), kind) != kPickUpKinds.end(); }

// Objects whose visit by one of the player's heroes left them as they were
// (a visit with nothing to give): walking there again would spend every
// day on them. Forgotten when a game starts or loads.
std::vector<mapPoint> gFruitlessVisits[kPlayerCount];

bool visitedInVain(int playerIndex, mapPoint position) {
  if (!AIIsPlayerIndex(playerIndex)) return false;
  const std::vector<mapPoint>& list = gFruitlessVisits[playerIndex];
  return std::find(list.begin(), list.end(), position) != list.end();
}

// What a visit may change of the object at the position: what stands
// there, its value word and the owner of a mine or dwelling.
struct objectState {
  int32_t kind = -1;
  uint32_t value = 0;
  int mineOwner = -2;
  int dwellingOwner = -2;
  bool operator==(const objectState&) const = default;
};

objectState objectStateAt(mapPoint position) {
  const game& g = *gGame;
  objectState state;
  const int x = position.x(), y = position.y(), level = position.level();
  const mapCell* cell = g.map.CellAt(x, y, level);
  if (!cell) return state;
  state.kind = cell->kind;
  state.value = cell->value;
  if (const int mine = g.FindMineAt(x, y, level); mine >= 0) state.mineOwner = g.mines[mine].owner;
  if (const int dwelling = g.FindDwellingAt(x, y, level); dwelling >= 0) state.dwellingOwner = g.dwellings[dwelling].owner;
  return state;
}

}  // namespace

// --- Hero, skill and artifact values ---

void AIForgetFruitlessVisits() {
  for (std::vector<mapPoint>& list : gFruitlessVisits) list.clear();
}

int AIChoosePrimarySkill(const hero&) { return 2; }

// --- Objects and targets ---

int32_t AIEvaluateObjectAt(const hero& h, mapPoint position) {
  const game& g = *gGame;
  const int x = position.x(), y = position.y(), level = position.level();
  const mapCell* cell = g.map.CellAt(x, y, level);
  if (!cell || visitedInVain(h.owner, position)) return kAILostFight;
  const bool guarded = (GetShroudBits(x, y, level) & kShroudGuarded) != 0;
  if (isPickUp(cell->kind)) return guarded ? kAILostFight : kAIPickUpValue;
  if (const int mineIndex = g.FindMineAt(x, y, level); cell->kind == kObjectMine && mineIndex >= 0) {
    return g.mines[mineIndex].owner != h.owner && !guarded ? kAIPickUpValue : kAILostFight;
  }
  if (const int dwellingIndex = g.FindDwellingAt(x, y, level); dwellingIndex >= 0) {
    return g.dwellings[dwellingIndex].owner != h.owner && !guarded ? kAIPickUpValue : kAILostFight;
  }
  if (const int townIndex = g.FindTownAt(x, y, level); cell->kind == kObjectTown && townIndex >= 0) {
    const town& t = g.towns[townIndex];
    const bool undefended = t.GetGarrisonArmyConst().GetTotalCount() == 0;
    if (t.owner != h.owner && !g.AreAllies(t.owner, h.owner) && undefended) return kAIUndefendedTownValue;
  }
  return kAILostFight;
}

namespace {
objectState gBeforeVisit;
}  // namespace

void AIBeforeVisit(mapPoint position) { gBeforeVisit = objectStateAt(position); }

void AIAfterVisit(int playerIndex, mapPoint position) {
  if (!gGameOver && AIIsPlayerIndex(playerIndex) && objectStateAt(position) == gBeforeVisit) {
    gFruitlessVisits[playerIndex].push_back(position);
  }
}

// --- Resources and offers ---

// With every weight 1.0 the comparison is amount against experience.
bool AIIsGainWorthCost(const hero&, int, int amount, int experience) { return amount > experience; }

bool AIIsCreatureOfferWorth(const hero&, const mapCell*, int, int, int) { return false; }

int AIArmyLossValue(const hero& h, armyGroup& army) {
  return TrainingExperience(h.GetExperienceFactor(), GiveUpArmyForTraining(army));
}

// --- Visits, meetings and armies ---

void AIVisitTown(hero& h, town& t) {
  if (h.movementLeft <= 0 || !AIIsPlayerIndex(h.owner) || t.owner != h.owner) return;
  aiKingdom& plan = gAIKingdoms[h.owner];
  AITownVisitPurchases(plan, h, t);
  AIBuildMageGuildOnVisit(plan, h, t);
}
void AIVisitGarrison(hero&, int) {}
void AIVisitArtifactMerchant(hero&, int) {}
void AIVisitMachineFactory(hero&) {}
void AIUpgradeArmy(hero&) {}
void AILearnSkillAtObject(hero&, mapCell*) {}
void AIHeroesMeet(hero&, hero&) {}
void AIRecruitFromDwelling(hero&, int) {}
void AIRecruitCreaturePool(hero&, int, int32_t*) {}
void AIFitCreaturesIntoArmy(hero&, int, int) {}

// --- The computer player ---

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
int32_t aiComputerPlayer::HeroArmyValue(const hero* h) { return static_cast<int32_t>(AIGetHeroArmyValue(*h)); }
int32_t aiComputerPlayer::ArmyValue(const armyGroup& army) { return AIGetArmyValue(nullptr, army); }
bool aiComputerPlayer::IsCreatureOfferWorth(const hero* h, const mapCell* cell, int type, int count, int price) {
  return AIIsCreatureOfferWorth(*h, cell, type, count, price);
}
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
  return true;
}
void aiComputerPlayer::MergeArmies(hero* h, hero* opponent, armyGroup* opposingArmy) {
  AIMergeArmies(*h, opponent, opposingArmy);
}
bool aiComputerPlayer::ChooseStackAction(combatManager& battle, int side) {
  AIStackAction(battle, side);
  return true;
}
void aiComputerPlayer::CastSpell(combatManager& battle) { AICastSpell(battle); }
bool aiComputerPlayer::ConsiderRetreat(combatManager& battle) {
  return AIConsiderRetreat(battle, battle.controllingSide);
}
bool aiComputerPlayer::ApproachAndAttack(combatManager& battle, combatStack& stack, combatStack& target) {
  AIApproachAndAttack(battle, stack, target);
  return true;
}
std::optional<int> aiComputerPlayer::ChooseTarget(combatManager& battle, int side, int attack, int damage) {
  return AIChooseTarget(battle, side, attack, damage);
}
int aiComputerPlayer::EstimateFireShieldDamage(int damage, const combatStack& attacker, const combatStack& target,
                                               int targetHitPoints) {
  return gCombatManager ? ::EstimateFireShieldDamage(*gCombatManager, damage, attacker, target, targetHitPoints) : 0;
}

void ConnectComputerPlayer() {
  static aiComputerPlayer computer;
  SetComputerPlayer(&computer);
  AIAnalyzeMap();
}

void DisconnectComputerPlayer() { SetComputerPlayer(nullptr); }
