// A computer hero's visits: its own town (the grail's building, a victory
// town's garrison, purchases, the spell book, upgrades, bonus buildings,
// the town's artifact merchant, the garrison hero's artifacts, war
// machines), garrisons, sellers, dwellings and pools, upgrade objects,
// skill schools, meetings with its owner's heroes, and the yes/no choices
// of some objects. A price is paid only when the owner has every one of
// the seven amounts, so no resource goes below zero.
#include "game/ai/hero_visits.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_towns.h"
#include "game/ai/army_builder.h"
#include "game/ai/artifact_values.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/hero_values.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/object_values.h"
#include "game/ai/town_visits.h"
#include "game/heroes/artifact_rules.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/skill_ids.h"
#include "game/resources/artifact_ids.h"
#include "game/state/resource_kinds.h"
#include "game/state/scenario_records.h"
#include "game/town/building_ids.h"
#include "game/town/building_tables.h"
#include "game/town/market_rates.h"
#include "game/town/screens/blacksmith_window.h"
#include "game/town/screens/mage_guild_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Gold charged for each skill learned, so AILearnSkillAtObject tests and deducts it once per round
// of its loop.
constexpr int kSchoolPrice = 2000;

// Null when the owner is not a player index; every caller tests for that before touching the
// purse.
player* ownerOf(const hero& h) { return IsPlayerIndex(h.owner) ? &gGame->players[h.owner] : nullptr; }

int32_t trunc32(double value) { return AITruncated(value); }

// An exactly equal amount is enough. A negative cost is refused, since subtracting it later would
// add resources to the owner.
bool purseCovers(const int32_t purse[kResourceCount], const int32_t cost[kResourceCount]) {
  for (int r = 0; r < kResourceCount; ++r) {
    if (cost[r] < 0 || purse[r] < cost[r]) return false;
  }
  return true;
}

// Pays the cost from the owner when every amount is there; false, with
// nothing paid, otherwise.
bool payFromOwner(const hero& h, const int32_t cost[kResourceCount]) {
  player* owner = ownerOf(h);
  // The whole cost is tested before the first subtraction; testing inside the loop could leave an
  // owner who lacks one kind already charged for the earlier ones.
  if (!owner || !purseCovers(owner->resources, cost)) return false;
  for (int r = 0; r < kResourceCount; ++r) owner->resources[r] -= cost[r];
  return true;
}

int32_t weightedCost(int playerIndex, const int32_t cost[kResourceCount]) {
  if (!IsPlayerIndex(playerIndex)) return 0;
  std::array<int32_t, kResourceCount> amounts{};
  std::copy(cost, cost + kResourceCount, amounts.begin());
  return gGame->players[playerIndex].ValueOfResources(amounts);
}

void buildingCost(const town& t, int building, int32_t cost[kResourceCount]) {
  // Zeroed first, so callers never read an uninitialised amount whatever CopyBuildingCost writes.
  std::fill(cost, cost + kResourceCount, 0);
  t.CopyBuildingCost(building, cost);
}

hero* garrisonHeroOf(const town& t) { return AIHeroById(t.garrisonHero); }

void giveArtifact(hero& h, int artifact) { h.GiveArtifact(artifactEntry{artifact, -1}, true); }

}  // namespace

// A test only: nothing is reserved. Anything spent between this call and payFromOwner can still
// make the payment fail, so callers check the latter's result.
bool AIOwnerCanPay(const hero& h, const int32_t cost[7]) {
  const player* owner = ownerOf(h);
  return owner && purseCovers(owner->resources, cost);
}

// --- Prices and sellers ---

int32_t AIArtifactPrice(int artifact, int priceKind, int playerIndex, const int32_t purse[7], int* resource) {
  // Set before any early return, so a caller can tell "no price" by -1 and never indexes a purse
  // with a stale value.
  if (resource) *resource = -1;
  const artifactTraits* traits = GetArtifactTraits(artifact);
  // Kind 0 is no marketplace at all: its factor of 0 prices nothing.
  if (!traits || priceKind <= 0 || priceKind > kMaxMarketplaceCount || !purse) return 0;
  // Divided as the factors are stored (single precision), so that a cost of
  // 1,000 at 0.4 is 2,500.
  const int32_t gold = trunc32(static_cast<float>(traits->cost) / gMarketArtifactFactors[priceKind]);
  // Gold is the starting choice and is not tested against the purse here; the other kinds are only
  // considered when the purse covers them. The caller has to check the returned price.
  int32_t best = gold;
  int chosen = kResourceGold;
  double bestWeighted = gold * AIResourceWeight(playerIndex, kResourceGold);
  for (int r = 0; r < kResourceGold; ++r) {
    const int32_t value = GetResourceValue(r);
    if (value <= 0) continue;
    // Other kinds cost twice the gold price's worth, rounded down: a gold price of 2,500 and a
    // resource value of 250 give 5,000 / 250 = 20 units. The 2LL makes the doubling 64-bit, so a
    // large gold price cannot overflow.
    const int32_t price = static_cast<int32_t>(2LL * gold / value);
    if (purse[r] < price) continue;
    const double weighted = price * AIResourceWeight(playerIndex, r);
    // What counts is the price times the player's weight for that kind, not the bare amount. On a
    // tie the resource replaces gold, and a later resource replaces an earlier one.
    if (weighted <= bestWeighted) {
      best = price;
      chosen = r;
      bestWeighted = weighted;
    }
  }
  if (resource) *resource = chosen;
  return best;
}

int32_t AIMerchantArtifactValue(int artifact, int priceKind, int playerIndex, const int32_t purse[7]) {
  // AIBuyArtifacts marks a sold slot with -1, which is worth nothing here.
  if (artifact < 0) return 0;
  int resource = -1;
  const int32_t price = AIArtifactPrice(artifact, priceKind, playerIndex, purse, &resource);
  if (resource < 0 || price <= 0 || purse[resource] < price) return 0;
  const int32_t value =
      trunc32(AIArtifactValue(artifactEntry{artifact, -1}, playerIndex) - price * AIResourceWeight(playerIndex, resource));
  // A loss is held to 0, so 0 stands both for "cannot be bought" and "not worth its price", and
  // buyers need only test for a positive value.
  return std::max(value, 0);
}

void AIBuyArtifacts(hero& h, int32_t offer[7], int priceKind) {
  player* owner = ownerOf(h);
  // Buys greedily, one artifact a round. All offers are priced again each time because the last
  // purchase changed the purse, which decides what can be paid and in which resource.
  while (owner && h.backpackCount < hero::kBackpackSlots) {
    int best = -1;
    int32_t bestValue = 0;
    for (int i = 0; i < 7; ++i) {
      const int32_t value = AIMerchantArtifactValue(offer[i], priceKind, h.owner, owner->resources);
      // Strictly greater than a start of 0: worthless offers are never picked, and the first of
      // equal offers wins.
      if (value > bestValue) {
        best = i;
        bestValue = value;
      }
    }
    if (best < 0) break;
    int resource = -1;
    const int32_t price = AIArtifactPrice(offer[best], priceKind, h.owner, owner->resources, &resource);
    int32_t cost[kResourceCount] = {};
    // The index is valid here: a positive value above means the same pricing call, with the same
    // purse, already found a resource.
    cost[resource] = price;
    if (!payFromOwner(h, cost)) break;
    giveArtifact(h, offer[best]);
    // The offer array belongs to the caller and is changed in place, so the artifact stays sold
    // for later visitors; it also keeps the next round from buying it twice.
    offer[best] = -1;
  }
  AIEquipBackpackArtifacts(h);
}

void AIVisitArtifactMerchant(hero& h, int merchantIndex) {
  if (!gGame || merchantIndex < 0 || static_cast<size_t>(merchantIndex) >= gGame->merchantStocks.size()) return;
  // These merchants use a fixed price kind of 5, whereas the town merchant's kind depends on the
  // number of marketplaces.
  AIBuyArtifacts(h, gGame->merchantStocks[static_cast<size_t>(merchantIndex)].artifacts, 5);
}

// --- War machines ---

namespace {

// A machine is an artifact on the hero but is priced as its creature; false means there is no such
// creature and the cost is all 0.
bool machineCost(int machine, int32_t cost[kResourceCount]) {
  std::fill(cost, cost + kResourceCount, 0);
  const int creature = GetWarMachineCreature(machine);
  if (!GetCreatureTraits(creature)) return false;
  GetCreatureCost(creature, cost);
  return true;
}

}  // namespace

int32_t AIWarMachineValue(const hero& h, int machine, int32_t routeCost) {
  if (h.HasArtifact(machine) || AIDifficulty() == 0) return 0;
  const int32_t worth = AIArtifactValueForHero(machine, -1, h, false, true);
  int32_t cost[kResourceCount];
  if (!machineCost(machine, cost) || !AIOwnerCanPay(h, cost)) return 0;
  int64_t weighted = 0;
  // The running sum is cut to a whole number after each resource, not once at the end, so
  // fractions of different kinds never add up to an extra unit.
  for (int r = 0; r < kResourceCount; ++r) weighted = trunc32(weighted + cost[r] * AIResourceWeight(h.owner, r));
  // On a route cost of 500 or less the price no longer counts against the worth, though the owner
  // must still be able to pay. Above it, a worth of 900 and a weighted price of 600 leave 300.
  if (routeCost <= 500) weighted = 0;
  return worth >= weighted ? static_cast<int32_t>(worth - weighted) : 0;
}

void AIVisitMachineFactory(hero& h) {
  // The order matters when gold is short: each purchase lowers the purse that the next machine is
  // tested against. The route cost of 0 means any machine with a positive worth that can be paid
  // for is bought.
  for (const int machine : {4, 6, 5}) {
    if (AIWarMachineValue(h, machine, 0) <= 0) continue;
    int32_t cost[kResourceCount];
    if (machineCost(machine, cost) && payFromOwner(h, cost)) giveArtifact(h, machine);
  }
}

void AIBuyWarMachine(hero& h, town& t, int building, int machine) {
  int32_t cost[kResourceCount];
  if (h.HasArtifact(machine) || !machineCost(machine, cost)) return;
  if (AIArtifactValueForHero(machine, -1, h, false, true) == 0 || !AIOwnerCanPay(h, cost)) return;
  // The purse is tested again after building, because the building may have used up what the
  // machine needs. In that case the building stays and no machine is bought.
  if (!t.IsBuilt(building) && (!t.BuyBuilding(building) || !AIOwnerCanPay(h, cost))) return;
  if (payFromOwner(h, cost)) giveArtifact(h, machine);
}

// --- Towns ---

hero* AIStrongestHero(int playerIndex) {
  if (!gGame || !IsPlayerIndex(playerIndex)) return nullptr;
  hero* strongest = nullptr;
  AIForEachHeroOf(gGame->players[playerIndex], [&](hero& each) {
    // With equal skill sums the hero visited last wins; the result stays null when the player has
    // no heroes.
    if (!strongest || each.GetPrimarySkillSum() >= strongest->GetPrimarySkillSum()) strongest = &each;
  });
  return strongest;
}

bool AIShouldGuardVictoryTown(const hero& h, const town& t) {
  const victoryCondition& victory = gGame->header.victory;
  if (victory.kind != 6) return false;
  const int index = gGame->FindTownAt(victory.townX, victory.townY, victory.townLevel);
  // Compared by address, so the town passed in must be the element of gGame->towns itself and not
  // a copy.
  if (index < 0 || &gGame->towns[static_cast<size_t>(index)] != &t) return false;
  // The current player's strongest hero is kept free; any other hero may stay as the guard.
  return AIStrongestHero(gTurn.currentPlayerIndex) != &h;
}

void AIConsiderGarrisoning(hero& h, town& t) {
  if (!IsPlayerIndex(gTurn.currentPlayerIndex) || gGame->players[gTurn.currentPlayerIndex].heroCount <= 1) return;
  if (AIDifficulty() == 0 || AIThreatCounter(t) != 0) return;
  hero* garrison = garrisonHeroOf(t);
  // A garrison hero who is at least as strong keeps the post, so equal heroes do not replace each
  // other.
  if (garrison && garrison->GetPrimarySkillSum() >= h.GetPrimarySkillSum()) return;
  if (!AIShouldGuardVictoryTown(h, t)) return;
  // This does more than hold the hero in place: AIVisitTown tests the movement left afterwards and
  // skips the purchases, upgrades and war machines for a hero who stays.
  h.movementLeft = 0;
  AIArmyBuilder builder(h.owner);
  AIExchangeArmies(builder, h, garrison ? garrison->army : t.GetGarrisonArmy(), garrison);
  if (!garrison) {
    // The hero takes troops before the garrison is cleared; the other way round there would be
    // nothing left to take. Whatever is not taken is gone after the clear.
    h.army.TakeStrongestFrom(t.GetGarrisonArmy());
    t.GetGarrisonArmy().Clear();
  }
}

void AIUpgradeInTown(hero& h, town& t) {
  for (int level = 0; level <= 6; ++level) {
    // Buildings 37 to 43 stand for creature levels 0 to 6; without the building that level's
    // stacks are passed over.
    if (!t.IsBuilt(37 + level)) continue;
    const int basic = GetTownCreature(t.type, level);
    const int upgraded = GetUpgradedCreature(basic);
    if (!GetCreatureTraits(basic) || !GetCreatureTraits(upgraded)) continue;
    int32_t basicCost[kResourceCount], upgradedCost[kResourceCount];
    GetCreatureCost(basic, basicCost);
    GetCreatureCost(upgraded, upgradedCost);
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      if (h.army.type[slot] != basic || h.army.count[slot] <= 0) continue;
      int32_t price[kResourceCount];
      for (int r = 0; r < kResourceCount; ++r) {
        // The price is the difference per creature times the count: 20 creatures at 60 and 75 gold
        // cost 20 * 15 = 300. A cheaper upgraded form counts as 0, not as a refund, and the
        // product is formed in 64 bits before being brought back to 32.
        price[r] = AIHeld32(static_cast<int64_t>(h.army.count[slot]) * std::max(0, upgradedCost[r] - basicCost[r]));
      }
      // Each stack is paid for on its own, so a short purse may upgrade some stacks and leave
      // others.
      if (payFromOwner(h, price)) h.army.type[slot] = upgraded;
    }
  }
}

void AIBuyTownBonusBuilding(hero& h, town& t) {
  // A town that has already built today is left alone.
  if (t.owner != h.owner || t.builtToday != 0) return;
  int building = 23;
  double limit = 0;
  // The experience figure for the hero's next level, turned into army-value units by the hero's
  // weight per experience point.
  const double levelWorth = GetExperienceForNextLevel(h.level) * static_cast<double>(h.aiWeight);
  switch (t.type) {
    case 2: limit = AIKnowledgePointValue(h); break;
    case 3: limit = AIPowerPointValue(h); break;
    case 5: limit = h.aiWeight * 1000.0; break;
    case 6: limit = levelWorth; break;
    case 7: building = 17, limit = levelWorth; break;
    default: return;
  }
  int32_t cost[kResourceCount];
  buildingCost(t, building, cost);
  // The limit is what the bonus is worth to this hero; the weighted cost must be strictly below
  // it, so a limit of 0 buys nothing.
  if (weightedCost(h.owner, cost) < limit && t.CanBuild(building) && AIOwnerCanPay(h, cost)) t.BuyBuilding(building);
}

void AIBuyAtTownMerchant(hero& h, town& t) {
  if (t.type != 2 && t.type != 5) return;
  player* owner = ownerOf(h);
  if (!owner || !IsPlayerIndex(gTurn.currentPlayerIndex)) return;
  int kind = 0;
  // The price kind is the number of the current player's towns with building 14, capped at the
  // last factor in the table. With none, no artifact has a price and the visit ends.
  AIForEachTownOf(gGame->players[gTurn.currentPlayerIndex], [&](town& each) { kind += each.IsBuilt(14) ? 1 : 0; });
  kind = std::min(kind, kMaxMarketplaceCount);
  if (kind == 0) return;
  constexpr int kMerchantBuilding = 17;
  if (!t.IsBuilt(kMerchantBuilding)) {
    int32_t cost[kResourceCount];
    buildingCost(t, kMerchantBuilding, cost);
    if (!t.CanBuild(kMerchantBuilding) || !purseCovers(owner->resources, cost)) return;
    int32_t left[kResourceCount];
    // Offers are valued against what would remain after building, so the merchant is not built for
    // artifacts the owner could then no longer pay for.
    for (int r = 0; r < kResourceCount; ++r) left[r] = owner->resources[r] - cost[r];
    int64_t worth = 0;
    for (const int32_t artifact : gGame->townMerchantArtifacts) {
      // Each offer is judged alone against the whole remainder, so the sum is an estimate of the
      // merchant's worth and not a shopping list.
      worth += AIMerchantArtifactValue(artifact, kind, h.owner, left);
    }
    if (worth < weightedCost(h.owner, cost) || !t.BuyBuilding(kMerchantBuilding)) return;
  }
  AIBuyArtifacts(h, gGame->townMerchantArtifacts, kind);
}

void AIVisitTown(hero& h, town& t) {
  if (!gGame) return;
  if (h.HasArtifact(kGrailArtifact) && t.IsBuildingAllowed(kBuildingGrail) && !t.IsBuilt(kBuildingGrail)) {
    // The grail leaves the hero before the building goes up, so it cannot be used a second time.
    h.UnequipArtifactById(kGrailArtifact);
    t.BuildBuilding(kBuildingGrail, false, false);
    if (gGame->header.victory.TestGrailBuilding()) CheckGameOver(0);
    // Building the grail may have ended the game; the rest of the visit must not run on a finished
    // one.
    if (gGameEnd.over) return;
  }
  if (t.owner == h.owner) {
    AIConsiderGarrisoning(h, t);
    aiKingdom* plan = AIKingdomOf(h.owner);
    // Read after AIConsiderGarrisoning, which sets the movement to 0 for a hero who stays as
    // guard.
    if (h.movementLeft > 0 && plan) {
      AITownVisitPurchases(*plan, h, t);
      AIBuildMageGuildOnVisit(*plan, h, t);
    }
  }
  if (player* owner = ownerOf(h);
      owner && owner->resources[kResourceGold] >= kSpellBookPrice && t.IsBuilt(0) &&
      !h.HasArtifact(kSpellBookArtifact)) {
    // The gold is taken only once the book is really in its slot, and the town's spells are taught
    // at once because the hero could not hold them before.
    if (h.EquipArtifact(artifactEntry{kSpellBookArtifact, -1}, hero::kSpellBookSlot)) {
      owner->resources[kResourceGold] -= kSpellBookPrice;
      t.TeachSpellsToHeroes(&h);
    }
  }
  if (h.movementLeft > 0) {
    AIUpgradeInTown(h, t);
    AIBuyTownBonusBuilding(h, t);
    AIBuyAtTownMerchant(h, t);
    if (AIDifficulty() > 0) {
      if (hero* garrison = garrisonHeroOf(t); garrison && garrison != &h) {
        // Run in both directions, so each hero in turn gets to choose from the other's artifacts.
        AIExchangeArtifacts(h, *garrison);
        AIExchangeArtifacts(*garrison, h);
      }
      // The town type indexes the blacksmith table, so it is checked against the table's size
      // first.
      if (t.type < gBlacksmithCreatures.size()) {
        AIBuyWarMachine(h, t, kBuildingBlacksmith, GetWarMachineArtifact(gBlacksmithCreatures[t.type]));
      }
      if (t.type == 6) AIBuyWarMachine(h, t, 22, 4);
    }
  }
  if (gAdvManager && gGame->GetCurrentHero() == &h) gAdvManager->PutCurrentHeroOnMap(false, false);
  // Bonuses come last and do not depend on movement. Both heroes are looked up from the town
  // again, so the ones standing there at the end of the visit receive them.
  if (hero* garrison = garrisonHeroOf(t)) t.GiveVisitorBonuses(*garrison);
  if (hero* visiting = AIHeroById(t.visitingHero)) t.GiveVisitorBonuses(*visiting);
}

// --- Garrisons, meetings and creatures ---

namespace {
// The hero's morale as a purchase counts it, held to -3..3.
int clampedMorale(const hero& h) { return std::clamp(h.GetMorale(nullptr, false, true), -3, 3); }
}  // namespace

void AIVisitGarrison(hero& h, int garrisonIndex) {
  if (!gGame || garrisonIndex < 0 || static_cast<size_t>(garrisonIndex) >= gGame->garrisons.size()) return;
  garrison& record = gGame->garrisons[static_cast<size_t>(garrisonIndex)];
  // Another owner's garrison, and every garrison in a campaign game, is left as it is.
  if (record.owner != h.owner || gIsCampaignGame) return;
  AIArmyBuilder builder(h.owner);
  AIExchangeArmies(builder, h, record.army, nullptr);
}

void AIHeroesMeet(hero& a, hero& b) {
  const int sumA = a.GetPrimarySkillSum(), sumB = b.GetPrimarySkillSum();
  // The hero with the higher skill sum arranges both armies, 14 against 11 for example. With equal
  // sums neither branch runs and the armies stay as they are, but artifacts are still exchanged.
  if (sumA > sumB) {
    AIArmyBuilder builder(a.owner);
    AIExchangeArmies(builder, a, b.army, &b);
  }
  if (sumB > sumA) {
    AIArmyBuilder builder(b.owner);
    AIExchangeArmies(builder, b, a.army, &a);
  }
  AIExchangeArtifacts(a, b);
  AIExchangeArtifacts(b, a);
}

void AIRecruitFromDwelling(hero& h, int dwellingIndex) {
  player* owner = ownerOf(h);
  if (!owner || !gGame || dwellingIndex < 0 || static_cast<size_t>(dwellingIndex) >= gGame->dwellings.size()) return;
  dwelling& place = gGame->dwellings[static_cast<size_t>(dwellingIndex)];
  AIArmyBuilder builder = AIArmyBuilder::FromDwelling(h.owner, place);
  AIBuyIntoArmy(builder, h.army, clampedMorale(h), nullptr, owner->resources, true);
}

void AIRecruitCreaturePool(hero& h, int type, int32_t* count) {
  player* owner = ownerOf(h);
  if (!owner || !count || !GetCreatureTraits(type)) return;
  // The builder works on a 16-bit count through a pointer. Clamping keeps a larger count from
  // turning negative, and the count left after buying is copied back to the caller below.
  int16_t pool = static_cast<int16_t>(std::clamp<int32_t>(*count, 0, 0x7FFF));
  AIArmyBuilder builder = AIArmyBuilder::FromPool(h.owner, type, &pool, false);
  AIBuyIntoArmy(builder, h.army, clampedMorale(h), nullptr, owner->resources, true);
  *count = pool;
}

void AIFitCreaturesIntoArmy(hero& h, int type, int count) {
  player* owner = ownerOf(h);
  if (!owner || !GetCreatureTraits(type) || count <= 0) return;
  // A local copy: creatures that find no place in the army are not reported back to the caller.
  int16_t joining = static_cast<int16_t>(std::min(count, 0x7FFF));
  AIArmyBuilder builder = AIArmyBuilder::FromPool(h.owner, type, &joining, true);
  AIBuyIntoArmy(builder, h.army, h.GetMorale(nullptr, false, true), nullptr, owner->resources, false);
}

void AIUpgradeCostAtObject(int creature, int count, int32_t cost[7]) {
  static constexpr double kLevelFactors[7] = {0, 0.25, 0.5, 0.75, 1.0, 1.0, 1.0};
  std::fill(cost, cost + kResourceCount, 0);
  const creatureTraits* traits = GetCreatureTraits(creature);
  if (!traits) return;
  GetUpgradeCost(creature, count, cost);
  const int level = std::clamp<int>(traits->level, 0, 6);
  // Only the gold is scaled, by the level of the creature before the upgrade: 1,000 gold becomes
  // 250 at level 1 and stays 1,000 from level 4 on. Other resources are charged in full.
  cost[kResourceGold] = trunc32(cost[kResourceGold] * kLevelFactors[level]);
}

void AIUpgradeArmy(hero& h) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const int creature = h.army.type[slot];
    const int upgraded = GetUpgradedCreature(creature);
    if (h.army.count[slot] <= 0 || !GetCreatureTraits(upgraded)) continue;
    int32_t cost[kResourceCount];
    AIUpgradeCostAtObject(creature, h.army.count[slot], cost);
    // Slots are paid in order from the first, so when the purse runs short the earlier stacks have
    // precedence.
    if (payFromOwner(h, cost)) h.army.type[slot] = upgraded;
  }
}

void AILearnSkillAtObject(hero& h, mapCell* cell) {
  player* owner = ownerOf(h);
  if (!owner || !cell || !gGame || h.skillCount > kMaxKnownSkills - 1) return;
  const uint32_t index = BitsOf(cell->value, 13, 12);
  // The index comes from raw cell bits and is checked before the skill set is read.
  if (index >= gGame->skillSets.size()) return;
  const skillSet offered = gGame->skillSets[index];
  const bool classKnown = h.heroClass >= 0 && h.heroClass < kHeroClassCount;
  // Several skills may be bought in one visit, as long as there is gold and a free skill slot. A
  // skill just learned has a level above 0 and drops out of the next round.
  while (owner->resources[kResourceGold] >= kSchoolPrice && h.skillCount < kMaxKnownSkills) {
    int best = -1;
    int bestValue = 0;
    for (const int32_t skill : offered.skills) {
      if (skill < 0 || skill >= hero::kSecondarySkills || h.skillLevel[skill] != 0 || !classKnown) continue;
      // A chance of 0 for the hero's class rules the skill out, however much it would be worth.
      if (gHeroClassTraits[static_cast<size_t>(h.heroClass)].skillChance[skill] == 0) continue;
      if (!AIWantsSkill(h, skill, true)) continue;
      const int value = AISecondarySkillValue(h, skill, true);
      // The first acceptable skill is taken even at a value of 0; among equals the later one wins.
      if (best < 0 || value >= bestValue) {
        best = skill;
        bestValue = value;
      }
    }
    // Payment follows only a successful addition. Returning on failure also ends the loop, which
    // would otherwise try the same skill forever.
    if (best < 0 || h.AddSecondarySkill(best, 1) <= 0) return;
    owner->resources[kResourceGold] -= kSchoolPrice;
  }
}

// --- Choices ---

int AIChoosePrimarySkill(const hero& h) { return AIPowerPointValue(h) < AIKnowledgePointValue(h) ? 3 : 2; }

bool AIIsCreatureOfferWorth(const hero& h, const mapCell* cell, int type, int count, int price) {
  if (!GetCreatureTraits(type) || count <= 0) return false;
  armyGroup offered;
  offered.Clear();
  offered.Fill(type, count);
  const int worth = offered.GetAIValue();
  const int32_t fight = AIFightValue(const_cast<hero&>(h), offered, const_cast<mapCell*>(cell));
  // With an offered army worth 5,000 and a weighted price of 2,000, the offer is worth taking only
  // if the fight value is below 3,000. The difference is formed in 64 bits, so a high price cannot
  // overflow it.
  return fight < static_cast<int64_t>(worth) - trunc32(price * AIResourceWeight(h.owner, kResourceGold));
}

bool AIIsGainWorthCost(const hero& h, int resource, int amount, int experience) {
  if (resource < 0 || resource >= kResourceCount) return false;
  // True when the resource is worth more than the experience: 1,000 experience at a weight of 1.5
  // is 1,500, which loses to 2,000 gold at a weight of 1. Equal worth gives false.
  return trunc32(experience * static_cast<double>(h.aiWeight)) < trunc32(amount * AIResourceWeight(h.owner, resource));
}

int AIArmyLossValue(const hero& h, armyGroup& army) {
  // The army is handed on by non-const reference, so do not rely on this being a read-only
  // estimate.
  return TrainingExperience(h.GetExperienceFactor(), GiveUpArmyForTraining(army));
}
