// The least forms of the computer player's services: what each answers
// until its full rules are built. The kingdom buys no garrison and hires
// nobody, and the enemy reach keeps nothing; the army builder buys what
// fits and is worth its price and exchanges nothing; the destination is
// the best valued cell the search reached, and the walk goes step by step
// through the adventure map's own moves.
#include "game/ai/stand_ins.h"

#include "game/ai/ai_player.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/hero_values.h"
#include "game/ai/artifact_values.h"
#include "game/ai/hero_visits.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/object_values.h"
#include "game/town/building_tables.h"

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

// guardRefused tests this bit of GetShroudBits first; when it is clear, no monster is looked for
// and the cell is accepted.
constexpr uint16_t kShroudGuarded = 0x100;

// A monster next to the cell would fall on a hero stopping there: the
// cell is refused as the computer's own searches refuse a guarded step,
// when the monster's fight is valued as one never taken.
bool guardRefused(const hero& h, mapPoint at) {
  mapPoint monster;
  const int x = at.x(), y = at.y(), level = at.level();
  if (!(GetShroudBits(x, y, level) & kShroudGuarded) ||
      !FindAdjacentMonster(x, y, level, &monster, NoGuardPosition())) {
    // Both conditions must hold before the monster is valued: the position is read only once
    // FindAdjacentMonster has answered true.
    return false;
  }
  // A merely poor fight does not refuse the cell: a monster valued at -10 lets the hero stop
  // there, while a lost fight at kAILostFight (-1000000000) lies below the limit and refuses it.
  return AIEvaluateObjectAt(h, monster) <= kAINeverTaken;
}

}  // namespace

// --- The kingdom's purchases ---

void AIBuyTownGarrison(int, town&) {}

void AIHireTavernHero(int) {}

// --- Objects and targets ---

void AIMarkEnemyReach(int, int32_t*) {}

// One pass over the reached cells keeps two winners: the most valuable visit cell, and the
// farthest free cell as a fallback. The two flags are not used in this form, so a full search and
// an exploration bonus change nothing here.
aiTarget AIChooseHeroDestination(hero& h, int budget, bool, bool) {
  aiTarget best;
  if (!gPathFinder) return best;
  const mapPoint start = AIHeroPosition(h);
  const bool inBoat = gGame->FindBoatOfHero(h.id, 1) != nullptr;
  // A destination outside the map lets the search run to its budget.
  gPathFinder->SearchFromHero(h, start, mapPoint::None(0), budget, inBoat, kSearchHuman, h.movementLeft, false);
  aiTarget fallback;
  for (const searchRecord* record : gPathFinder->ReachedCells()) {
    // The hero's own cell is left out, since choosing it would mean standing still.
    if (!record || record->position == start || record->routeCost > budget) continue;
    const mapPoint at = record->position;
    const mapCell* cell = gGame->map.CellAt(at.x(), at.y(), at.level());
    if (!cell) continue;
    if (cell->HasFlag(kCellEntrance)) {
      // The value comes from a call that assumes route cost 0, so distance does not lower it; the
      // route cost counts only in the tie-break below.
      const int32_t value = AIEvaluateObjectAt(h, at);
      // Zero means an object with no value and a negative value a refused one, so neither can
      // become a destination.
      if (value <= 0) continue;
      // The tie-breaks make the choice independent of the order in which the cells are listed. Of
      // two objects worth 500 with route costs 300 and 200, the second wins; with equal costs the
      // lower packed position does.
      const bool better = !best.found || value > best.value ||
                          (value == best.value && (record->routeCost < best.routeCost ||
                                                   (record->routeCost == best.routeCost && at.bits < best.position.bits)));
      if (better) best = {true, at, value, record->routeCost, false};
    } else if (record->IsStandable() && cell->kind == kObjectNone && record->movementUsed <= h.movementLeft &&
               !guardRefused(h, at)) {
      // Here the larger cost wins, the reverse of the rule for objects: of free cells at 400 and
      // 700 the one at 700 is kept, so the hero goes as far as today's movement allows.
      const bool farther = !fallback.found || record->routeCost > fallback.routeCost ||
                           (record->routeCost == fallback.routeCost && at.bits < fallback.position.bits);
      if (farther) fallback = {true, at, 1, record->routeCost, true};
    }
  }
  // A single valued object beats the fallback, however small its value and however far the free
  // cell.
  return best.found ? best : fallback;
}

bool AIMoveHeroToDestination(hero& h) {
  advManager* manager = gAdvManager;
  // Without the manager or the path finder the hero stays put and keeps its movement; the answer
  // still tells whether the game goes on.
  if (!manager || !gPathFinder || gGameOver) return !gGameOver;
  const int steps = gPathFinder->BuildRoute(h, kUnlimitedMapCost);
  if (steps <= 0) {
    // With no route the rest of the day is given up, so a caller that repeats while movement is
    // left does not come back to this hero.
    h.movementLeft = 0;
    return true;
  }
  // The route is kept apart: a visit on the way searches again.
  std::vector<int> directions;
  const std::vector<searchRecord*>& route = gPathFinder->Route();
  // The route is stored with its last step first, so it is read backwards: stored directions 2, 2,
  // 4 are walked as 4, 2, 2.
  for (auto it = route.rbegin(); it != route.rend(); ++it) directions.push_back((*it)->direction);
  // Kept to tell, after the walk, whether the hero left its cell at all.
  const mapPoint before = AIHeroPosition(h);
  mapCell* reached = nullptr;
  mapPoint reachedAt;
  for (size_t i = 0; i < directions.size(); ++i) {
    // Passed by address, so MoveHero can change it; the test after the call reads it again, and a
    // step declared the last ends the walk early.
    bool lastStep = i + 1 == directions.size();
    int noMovement = 0, fought = 0;
    reached = manager->MoveHero(directions[i], &lastStep, &reachedAt, &noMovement, true, &fought, false);
    // One reason is enough to drop the remaining directions, as they were planned for an
    // undisturbed walk from the starting cell.
    if (reached || noMovement || fought || gMoveStoppedByEvent || gGameOver || lastStep) break;
  }
  // The search was made from the cell the hero has now left, so it is dropped before the visit,
  // and dropped again afterwards because the visit may have searched anew.
  manager->InvalidatePathSearch();
  if (reached && !gGameOver) {
    HeroVisitAt(*manager, reached, h, reachedAt);
    manager->InvalidatePathSearch();
  }
  // Tested after the visit as well as before it, because the visit itself can end the game; the
  // hero is then not touched again.
  if (gGameOver) return false;
  // A move that could not take a single step would be tried for ever.
  if (!reached && AIHeroPosition(h) == before) h.movementLeft = 0;
  return true;
}

// The answer lies below kAINeverTaken, so a caller that keeps to that limit never buys a boat.
int32_t AIGetBoatPurchaseValue(const hero&, mapPoint) { return kAILostFight; }

// --- The army builder ---

namespace {

// The slot the creature goes into: its own, else the first empty one; -1
// when the army has none.
int slotFor(const armyGroup& army, int type) {
  // The whole army is searched for the creature before an empty slot is considered. With the
  // creature in slot 5 and slot 1 empty, the answer is 5; a single loop for both would split the
  // stack.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (army.type[slot] == type && army.count[slot] > 0) return slot;
  }
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (army.type[slot] < 0 || army.count[slot] <= 0) return slot;
  }
  return -1;
}

// Buys the offers into the army from the purse; answers the gain and the
// value placed.
aiPurchaseEstimate buyOffers(const hero& h, armyGroup& army, std::vector<aiCreatureOffer>& offers, int32_t purse[7]) {
  aiPurchaseEstimate result;
  // A hero without a valid owner has no resource weights: its gain is then the full value placed,
  // though the purse still pays.
  const player* owner = AIIsPlayerIndex(h.owner) ? &gGame->players[h.owner] : nullptr;
  for (aiCreatureOffer& offer : offers) {
    const creatureTraits* traits = GetCreatureTraits(offer.type);
    // Looked up afresh for each offer, since an earlier purchase may have filled the last empty
    // slot.
    const int slot = slotFor(army, offer.type);
    if (!traits || offer.count <= 0 || slot < 0) continue;
    int32_t cost[kResourceCount] = {};
    GetCreatureCost(offer.type, cost);
    int32_t affordable = offer.count;
    if (!offer.free) {
      for (int r = 0; r < kResourceCount; ++r) {
        // The scarcest resource sets the count: 10 creatures at 300 gold with 2500 in the purse
        // leave 8. Resources the creature does not cost are skipped, which also avoids a division
        // by zero, and a negative purse counts as empty.
        if (cost[r] > 0) affordable = std::min(affordable, std::max(purse[r], 0) / cost[r]);
      }
    }
    if (affordable <= 0) continue;
    // Multiplied in 64 bits, because a strong creature in large numbers can pass the 32-bit range.
    const int64_t placed = static_cast<int64_t>(traits->aiValue) * affordable;
    int64_t gain = placed;
    if (!offer.free && owner) {
      std::array<int32_t, kResourceCount> one{};
      std::copy(cost, cost + kResourceCount, one.begin());
      // The weighted cost takes off at most three quarters of the value placed. For 1000 placed, a
      // cost worth 600 leaves a gain of 400, while a cost worth 2000 is held to 750 and leaves
      // 250.
      gain -= std::min<int64_t>(static_cast<int64_t>(owner->ValueOfResources(one)) * affordable, 3 * gain / 4);
    }
    if (gain <= 0) continue;
    army.Add(offer.type, affordable, slot);
    if (!offer.free) {
      // No resource the creature costs goes below zero here, because the count was held to what
      // each of them could pay.
      for (int r = 0; r < kResourceCount; ++r) purse[r] -= cost[r] * affordable;
    }
    // The rest stays in the offer, which is how the caller learns how many creatures were taken.
    offer.count -= affordable;
    result.gain = AIHeld32(result.gain + gain);
    result.placedValue = AIHeld32(result.placedValue + placed);
  }
  return result;
}

}  // namespace

std::vector<aiCreatureOffer> AITownPoolOffers(const town& t) {
  std::vector<aiCreatureOffer> offers;
  // Such a type has no row in gTownDwellingCreatures, so the table must not be read for it.
  if (t.type >= kTownTypes) return offers;
  for (int slot = 0; slot < town::kDwellingSlots; ++slot) {
    // The count is copied: buying from the offer does not lower the town's own available count.
    if (t.available[slot] > 0) offers.push_back({gTownDwellingCreatures[t.type][static_cast<size_t>(slot)], t.available[slot], false});
  }
  return offers;
}

aiPurchaseEstimate AIEstimateOfferPurchase(const hero& h, const std::vector<aiCreatureOffer>& offers,
                                           const int32_t purse[7]) {
  // buyOffers changes the army, the offers and the purse, so the estimate works on copies of all
  // three.
  armyGroup army = h.army;
  std::vector<aiCreatureOffer> copy = offers;
  int32_t money[kResourceCount];
  std::copy(purse, purse + kResourceCount, money);
  return buyOffers(h, army, copy, money);
}

void AIBuyOffersIntoArmy(hero& h, std::vector<aiCreatureOffer>& offers, int32_t purse[7]) {
  // The same routine as the estimate, so equal inputs give the gain that was foreseen.
  buyOffers(h, h.army, offers, purse);
}

aiPurchaseEstimate AIEstimateArmyExchange(const hero&, const armyGroup&, const hero*) { return {}; }

void AIExchangeArmiesWith(hero&, armyGroup&, const hero*) {}

// --- Battles ---

void AIMergeArmies(hero&, hero*, armyGroup*) {}

// --- The computer player ---

void aiComputerPlayer::RunTurn(int playerIndex) {
  // With no gAIPlayer the turn passes without a move.
  if (gAIPlayer) gAIPlayer->RunTurn(playerIndex);
}
void aiComputerPlayer::AnalyzeMap() { AIAnalyzeMap(); }
// The game hands over pointers and the services take references, so the hero must not be null here
// or in the other forwards that dereference it.
int32_t aiComputerPlayer::EvaluateObjectAt(const hero* h, mapPoint position) { return AIEvaluateObjectAt(*h, position); }
int32_t aiComputerPlayer::BoatPurchaseValue(const hero* h, mapPoint position) {
  return AIGetBoatPurchaseValue(*h, position);
}
bool aiComputerPlayer::IsGainWorthCost(const hero* h, int resource, int amount, int experience) {
  return AIIsGainWorthCost(*h, resource, amount, experience);
}
int32_t aiComputerPlayer::HeroArmyValue(const hero* h) { return static_cast<int32_t>(AIGetHeroArmyValue(*h)); }
// Valued with no hero, so no leader's skills enter the result.
int32_t aiComputerPlayer::ArmyValue(const armyGroup& army) { return AIGetArmyValue(nullptr, army); }
bool aiComputerPlayer::IsCreatureOfferWorth(const hero* h, const mapCell* cell, int type, int count, int price) {
  return AIIsCreatureOfferWorth(*h, cell, type, count, price);
}
// A null hero is accepted here and gets the fixed answer 2.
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
// The answer is constant and says nothing about who wins the estimated battle.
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
  // The side is taken from the battle's controllingSide, as the caller passes none.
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
  // The leading :: is needed: without it the name would find this member instead of the free
  // function. Outside a battle the estimate is 0.
  return gCombatManager ? ::EstimateFireShieldDamage(*gCombatManager, damage, attacker, target, targetHitPoints) : 0;
}

// The object is static because the game keeps using it through the pointer after this call
// returns. Connecting again registers the same object and repeats the survey.
void ConnectComputerPlayer() {
  static aiComputerPlayer computer;
  SetComputerPlayer(&computer);
  AIAnalyzeMap();
}

void DisconnectComputerPlayer() { SetComputerPlayer(nullptr); }
