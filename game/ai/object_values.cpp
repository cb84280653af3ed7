// The value of each kind of map object to a computer hero: one rule per
// object type, over the owner's resource weights, the hero's values of
// experience, spell power, knowledge and spell points, fights through the
// battle valuation and purchases through the army builder. Every id taken
// from a cell (artifact, spell, skill, creature, resource, record index)
// is looked up checked: an id outside its table makes the object worth 0.
#include "game/ai/object_values.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_towns.h"
#include "game/ai/army_builder.h"
#include "game/ai/artifact_values.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/hero_values.h"
#include "game/ai/hero_visits.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/value_arithmetic.h"
#include "game/heroes/artifact_rules.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/movement_tables.h"
#include "game/heroes/spell_table.h"
#include "game/state/map_cell.h"
#include "game/state/map_records.h"
#include "game/state/resource_kinds.h"
#include "game/state/scenario_records.h"
#include "game/town/building_tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The hero's visited masks by object type (the low 5 bits of the cell's
// value pick the bit), and the player's.
constexpr int kHeroMask4 = 7, kHeroMask23 = 1, kHeroMask32 = 2, kHeroMask41 = 6, kHeroMask47 = 8, kHeroMask51 = 3,
              kHeroMask61 = 4, kHeroMask100 = 0, kHeroMask102 = 5, kHeroMask107 = 9;
// The number in each name is the cell kind it belongs to; the value is the index into the owner's
// visitedSubtypes.
constexpr int kPlayerMask22 = 0, kPlayerMask39 = 1;

// The kinds flagged with 1 in gAITargetTypeFlags. Each must be below kAIObjectTypes, or the
// constant table built from them does not compile.
constexpr std::array kExclusiveTypes = {5,  6,  9,  10, 12, 13, 16, 22, 24, 29, 37, 39, 42,  48,  53,  54,  55,  57, 58,
                                        59, 60, 62, 63, 79, 80, 81, 82, 84, 85, 86, 93, 99, 101, 105, 108, 109, 112};

constexpr std::array<uint8_t, kAIObjectTypes> exclusiveTypeFlags() {
  std::array<uint8_t, kAIObjectTypes> flags{};
  for (const int type : kExclusiveTypes) flags[static_cast<size_t>(type)] = 1;
  return flags;
}

int32_t trunc32(double value) { return AITruncated(value); }
// Takes 64-bit operands, so a product passed in has to be widened before it is multiplied, as the
// callers do with their casts.
int32_t add32(int64_t a, int64_t b) { return AIHeld32(a + b); }

// Rules that test this return the fight's value at once. Adding the reward first could lift a lost
// fight back above the limit.
bool lostFight(int32_t value) { return value < kAINeverTaken; }

// What one valuation reads of the hero and its owner.
struct valuation {
  hero& h;
  mapPoint at;
  mapCell& cell;
  // Refers to the caller's route cost, so a rule that lowers or raises it changes what the caller
  // sees after the valuation.
  int32_t& cost;
  // Null when the hero's owner is no player index; the helpers below then answer 0 instead of
  // reading it.
  const player* owner = nullptr;
  int ownerIndex = -1;

  double W(int r) const { return AIResourceWeight(ownerIndex, r); }
  double E() const { return h.aiWeight; }
  // The experience for the next level times the hero's weight of experience. Several rules use it
  // as the worth of a primary skill point or a secondary skill level.
  double levelWorth() const { return GetExperienceForNextLevel(h.level) * E(); }
  double avg() const { return owner ? owner->aiAverageArtifactValue : 0; }
  int32_t meanWeight() const { return owner ? owner->income.planning.meanMaterialWeight : 0; }
  int32_t gold() const { return owner ? owner->resources[kResourceGold] : 0; }
  int32_t M() const { return h.movementLeft; }
  uint32_t F() const { return h.flags; }
  bool backpackFull() const { return h.backpackCount >= hero::kBackpackSlots; }
  // Only the low five bits choose the visit bit: a cell value of 37 tests bit 5.
  bool heroMask(int mask) const { return (h.visitedMasks[mask] >> (cell.value & 31)) & 1; }
  bool playerMask(int mask) const { return owner && ((owner->visitedSubtypes[mask] >> (cell.value & 31)) & 1); }
  // The object's own visit bits 5-12, one per player.
  bool visitedBy(int playerIndex) const {
    return IsPlayerIndex(playerIndex) && BitsOf(cell.value, 5 + playerIndex, 1) != 0;
  }
  // Neutral owners fall outside the player range and so are not allies, which keeps AreAllies from
  // being asked about them.
  bool ally(int playerIndex) const { return IsPlayerIndex(playerIndex) && gGame->AreAllies(playerIndex, ownerIndex); }
  int32_t fight(const armyGroup& army) const { return AIFightValue(h, army, &cell); }
  int32_t resourcesValue(const int32_t amounts[kResourceCount]) const {
    if (!owner) return 0;
    std::array<int32_t, kResourceCount> copy{};
    std::copy(amounts, amounts + kResourceCount, copy.begin());
    return owner->ValueOfResources(copy);
  }
  // The "default" of several types: luck(1) when the cell is reached today.
  int32_t luckDefault() const { return M() < cost ? 0 : AILuckValue(h, 1); }
  // An object that gives movement: free when reached below its allowance.
  int32_t movementObject(uint32_t flag, int allowance) {
    if (F() & flag) return 0;
    // With an allowance of 200, a route of 150 becomes free and scores 10000, while a route of 500
    // drops to 300 and scores only the morale gain.
    if (cost < allowance) {
      cost = 0;
      return 10000;
    }
    cost -= allowance;
    return AIMoraleValue(h, 1);
  }
};

int creatureValue(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->aiValue : 0;
}

// An unknown creature or a count of 0 or less gives an empty army.
armyGroup filledArmy(int creature, int count) {
  armyGroup army;
  army.Clear();
  if (GetCreatureTraits(creature) && count > 0) army.Fill(creature, count);
  return army;
}

// The hero's destination lies on the map, the route is long and the
// destination is no spell-point object: the refill is for later.
bool refillLater(const valuation& v) {
  // Without a destination, or with one off the map, nothing speaks for waiting and the refill is
  // valued now.
  if (!AIHasDestination(v.h)) return false;
  const mapCell* destination = gGame->map.CellAt(v.h.destX, v.h.destY, v.h.destLevel);
  if (!destination) return false;
  return static_cast<uint16_t>(v.cost) > 300 && destination->kind != 48 && destination->kind != 49;
}

int32_t artifactOnGround(valuation& v) {
  if (v.backpackFull()) return 0;
  const int artifact = v.cell.subtype & 0x7F;
  if (!GetArtifactTraits(artifact)) return 0;
  // The floor of 10 keeps an artifact the owner has no use for slightly attractive.
  const int32_t value = std::max(AIArtifactValue(artifactEntry{artifact, -1}, v.ownerIndex), 10);
  if (v.cell.value & kHasDefinition) {
    // With the definition bit set, the terms come from the definition alone and the packed bits
    // read further down are not looked at.
    const guardedMessage* definition = gAdvManager ? gAdvManager->GetCellObjectDefinition(v.cell) : nullptr;
    if (!definition) return 0;
    if (!definition->hasGuards || !definition->guards.HasAnyStack()) return value;
    const int32_t fought = v.fight(definition->guards);
    return lostFight(fought) ? fought : add32(value, fought);
  }
  // The price counts only if the purse holds both parts, and is then taken off at the owner's
  // weights: an artifact worth 5000 for 2000 gold at weight 1 leaves 3000. The result can be
  // negative.
  auto pay = [&](int goldPrice, int resource, int amount) -> int32_t {
    if (resource < 0 || resource > kResourceGold || !v.owner) return 0;
    if (v.owner->resources[kResourceGold] < goldPrice || v.owner->resources[resource] < amount) return 0;
    return trunc32(value - goldPrice * v.W(kResourceGold) - amount * v.W(resource));
  };
  const int resource = static_cast<int>(BitsOf(v.cell.value, 12, 4));
  // The low four bits choose the terms: free, a payment, a skill the hero must have, or a guard to
  // fight.
  switch (BitsOf(v.cell.value, 0, 4)) {
    case 0: return value;
    case 1: return pay(2000, kResourceGold, 0);
    case 2: return v.h.skillLevel[7] > 0 ? value : 0;
    case 3: return v.h.skillLevel[6] > 0 ? value : 0;
    case 4: return pay(2500, resource, 3);
    case 5: return pay(3000, resource, 5);
    case 6: {
      const int guard = static_cast<int>(BitsOf(v.cell.value, 4, 8));
      if (!GetCreatureTraits(guard)) return 0;
      // The guard's creature id sits in bits 4-11 and its count in bits 16-30.
      const int32_t fought = v.fight(filledArmy(guard, static_cast<int>(BitsOf(v.cell.value, 16, 15))));
      return lostFight(fought) ? fought : add32(value, fought);
    }
    default: return 0;
  }
}

int32_t mapEvent(valuation& v) {
  const rewardRecord* record = GetCellEventRecord(v.cell);
  if (!record) return 0;
  int64_t value = 0;
  if (record->guarded.hasGuards && record->guarded.guards.HasAnyStack()) {
    const int32_t fought = v.fight(record->guarded.guards);
    // A lost fight ends the valuation here, since the rewards are out of reach.
    if (lostFight(fought)) return fought;
    value = fought;
  }
  const int32_t level = trunc32(v.levelWorth());
  value = add32(value, trunc32(record->experience * v.E()));
  value = add32(value, v.resourcesValue(record->resources));
  // Each primary point counts as one level's worth, and a negative gain lowers the sum.
  for (const int8_t gain : record->primarySkills) value = add32(value, static_cast<int64_t>(gain) * level);
  for (const rewardSkill& offered : record->skills) {
    if (offered.skill < 0 || offered.skill >= hero::kSecondarySkills) continue;
    const int current = v.h.skillLevel[offered.skill];
    // A new skill needs a free place among eight. A known one counts only the levels gained: from
    // 1 to 3 adds two levels' worth.
    if (current == 0 && v.h.skillCount < 8) {
      value = add32(value, static_cast<int64_t>(offered.level) * level);
    } else if (current > 0 && current < offered.level) {
      value = add32(value, static_cast<int64_t>(offered.level - current) * level);
    }
  }
  value = add32(value, trunc32(static_cast<double>(record->artifacts.size()) * v.avg()));
  // The event's spells count only for a hero who carries artifact 0.
  if (v.h.HasArtifact(0)) {
    for (const int32_t spell : record->spells) {
      if (spell >= 0 && spell < kSpellCount) value = add32(value, AISpellLearnValueWithWisdom(v.h, spell));
    }
  }
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const int type = record->creatures.type[slot];
    // The army is not changed between slots, so each offered stack is judged as if it joined
    // alone.
    if (!GetCreatureTraits(type) || !v.h.army.CanAdd(type)) continue;
    value = add32(value, static_cast<int64_t>(creatureValue(type)) * record->creatures.count[slot]);
  }
  return static_cast<int32_t>(value);
}

int32_t guardedSite(valuation& v) {
  // Bit 25 set makes the site worth nothing; bits 13-24 hold the index of its record.
  if (BitsOf(v.cell.value, 25, 1)) return 0;
  const uint32_t index = BitsOf(v.cell.value, 13, 12);
  if (index >= gGame->creatureBanks.size()) return 0;
  const creatureBank& bank = gGame->creatureBanks[index];
  const int32_t fought = v.fight(bank.guards);
  if (lostFight(fought)) return fought;
  int64_t value = add32(fought, v.resourcesValue(bank.resources));
  value = add32(value, static_cast<int64_t>(bank.rewardCount) * creatureValue(bank.rewardCreature));
  // The record's artifacts are not looked at one by one; each counts as the owner's average
  // artifact value.
  return add32(value, trunc32(static_cast<double>(bank.artifacts.size()) * v.avg()));
}

int32_t dwellingValue(valuation& v) {
  if (v.cell.value >= gGame->dwellings.size()) return 0;
  // The builder gets a copy, so estimating a purchase cannot change the dwelling in the game.
  dwelling copy = gGame->dwellings[v.cell.value];
  int64_t value = 0;
  // The guards matter only at a dwelling the owner does not hold yet; one held by an ally is worth
  // nothing.
  if (copy.owner != v.ownerIndex) {
    if (v.ally(copy.owner)) return 0;
    if (copy.guards.HasAnyStack()) {
      const int32_t fought = v.fight(copy.guards);
      if (lostFight(fought)) return fought;
      value = fought;
    }
  }
  int32_t purse[kResourceCount] = {};
  if (v.owner) std::copy(v.owner->resources, v.owner->resources + kResourceCount, purse);
  AIArmyBuilder builder = AIArmyBuilder::FromDwelling(v.ownerIndex, copy);
  int32_t placed = 0;
  const int32_t gain =
      AIEstimatePurchase(builder, v.h.army, v.h.GetMorale(nullptr, false, true), nullptr, purse, &placed);
  // Going back to an own dwelling from 400 or more away must be worth it: with an army of 3000,
  // creatures worth 900 placed are ignored, as they are under a third. A dwelling of another owner
  // skips this test.
  if (!(v.cost >= 400 && copy.owner == v.ownerIndex && placed < v.h.army.GetAIValue() / 3)) {
    value = add32(value, gain);
  }
  const victoryCondition& victory = gGame->header.victory;
  const bool ownTeamKind8 = victory.kind == 8 && victory.AppliesToPlayer(gTurn.currentPlayerIndex) &&
                            IsPlayerIndex(copy.owner) && gGame->AreAllies(copy.owner, gTurn.currentPlayerIndex);
  const creatureTraits* first = GetCreatureTraits(copy.creatures[0]);
  if (!ownTeamKind8 && first && first->faction >= 0) {
    value = add32(value, kConditionBonus / std::max<size_t>(1, gGame->dwellings.size()));
  }
  return static_cast<int32_t>(value);
}

// An own garrison is worth what exchanging troops gives the hero, but nothing in a campaign. One
// held by neither the owner nor an ally is worth its fight.
int32_t garrisonValue(valuation& v) {
  if (v.cell.value >= gGame->garrisons.size()) return 0;
  garrison& record = gGame->garrisons[v.cell.value];
  if (record.owner == v.ownerIndex) {
    if (gIsCampaignGame) return 0;
    AIArmyBuilder builder(v.ownerIndex);
    return AIEstimateExchange(builder, v.h, record.army, nullptr);
  }
  if (v.ally(record.owner)) return 0;
  return v.fight(record.army);
}

// Declared ahead because heroValue adds the town's value when the other hero stands in one.
int32_t townAttackValue(valuation& v, town& t);

int32_t heroValue(valuation& v) {
  hero* other = AIHeroById(static_cast<int>(v.cell.value));
  if (!other || other == &v.h) return 0;
  if (other->owner == v.h.owner) {
    if (AIDifficulty() == 0) return 0;
    const int mine = v.h.GetPrimarySkillSum(), theirs = other->GetPrimarySkillSum();
    AIArmyBuilder builder(v.ownerIndex);
    // Troops are meant to flow to the hero with the higher skill sum. If that is this hero, half
    // the gain counts; if it is the other, the whole gain of the other counts. Equal sums give 0.
    if (mine > theirs) {
      int32_t placed = 0;
      const int32_t taken = AIEstimateExchange(builder, v.h, other->army, other, &placed);
      // A trip that uses a full day's movement or more must place at least as much army value as
      // the hero already has.
      if (v.cost >= v.h.maxMovement && placed < v.h.army.GetAIValue()) return 0;
      return taken / 2;
    }
    if (mine < theirs) return AIEstimateExchange(builder, *other, v.h.army, &v.h);
    return 0;
  }
  const bool unowned = !IsPlayerIndex(other->owner) || !IsPlayerIndex(v.h.owner);
  if (!unowned && gGame->AreAllies(other->owner, v.h.owner)) return 0;
  mapCell* cell = &v.cell;
  int64_t value = AIEvaluateFight(v.h, other, &other->army, nullptr, cell);
  // The bonus for the enemy hero applies only if the hero can get there with the movement it has
  // left.
  if (v.M() >= v.cost) {
    value = add32(value, trunc32(static_cast<double>(AIGetPlayerRiskShare(other->owner)) * (other->aiValue2 + 10000.0)));
  }
  const int townIndex = gGame->FindTownAt(v.at.x(), v.at.y(), v.at.level());
  if (townIndex < 0) return static_cast<int32_t>(value);
  // An owner with towns left drops a lost fight. One without any swaps the result for a fixed
  // penalty and still adds the town, so a desperate attack can be weighed.
  if (lostFight(static_cast<int32_t>(value))) {
    if (v.owner && v.owner->townCount > 0) return static_cast<int32_t>(value);
    value = -1250000;
  }
  return add32(value, townAttackValue(v, gGame->towns[static_cast<size_t>(townIndex)]));
}

int32_t townAttackValue(valuation& v, town& t) {
  // A garrison hero's army defends if there is one, otherwise the town's own garrison.
  hero* defender = AIHeroById(t.garrisonHero);
  int64_t fought = AIEvaluateFight(v.h, defender, defender ? &defender->army : &t.GetGarrisonArmy(), &t, &v.cell);
  if (lostFight(static_cast<int32_t>(fought))) {
    if (v.owner && v.owner->townCount > 0) return static_cast<int32_t>(fought);
    // As in heroValue, only an owner without towns goes on after a lost fight, here at twice the
    // penalty.
    fought = -2500000;
  }
  // Counts three days of the town's gold income, just as the daily resources below count three
  // times.
  double total = trunc32(t.GetGoldIncome(true) * v.W(kResourceGold) * 3);
  if (t.IsBuilt(15)) {
    const resourceAmounts& daily = t.GetFactionInfo();
    int32_t amounts[kResourceCount] = {};
    for (int r = 0; r < kResourceCount; ++r) amounts[r] = daily[r];
    total = add32(static_cast<int64_t>(total), 3LL * v.resourcesValue(amounts));
  }
  // At least 1, so a hero without movement does not cause a division by zero below.
  const int dayMovement = std::max(1, v.h.maxMovement);
  // Asks whether the hero arrives after the week turns: on day 5 with 500 movement left, a route
  // of 3500 and 1500 a day, 5 + 2 is over 6, so the weekly growth is added.
  const bool nextWeek = gGame->day + (v.cost - v.M()) / dayMovement > 6;
  for (int slot = 0; slot < town::kDwellingSlots; ++slot) {
    int pool = t.available[slot];
    if (nextWeek) pool += t.GetWeeklyGrowth(slot);
    const int creature = t.type < kTownTypes ? gTownDwellingCreatures[t.type][static_cast<size_t>(slot)] : -1;
    if (pool <= 0 || !GetCreatureTraits(creature)) continue;
    int32_t cost[kResourceCount] = {};
    GetCreatureCost(creature, cost);
    const int32_t gain = creatureValue(creature) - v.resourcesValue(cost);
    // Only creatures worth more than their weighted price add to the town; the others would not be
    // worth recruiting.
    if (gain > 0) total = add32(static_cast<int64_t>(total), static_cast<int64_t>(pool) * gain);
  }
  // The share of the owner's risk raises the total: 1000 with a share of 0.5 becomes 1500.
  int64_t value = trunc32(total + static_cast<double>(AIGetPlayerRiskShare(t.owner)) * total);
  const int owned = v.owner ? v.owner->townCount : 0;
  // A town matters more to a small kingdom: without towns it earns the whole bonus, with four a
  // quarter of it.
  value = add32(value, owned > 0 ? kConditionBonus / owned : kConditionBonus);
  const lossCondition& loss = gGame->header.loss;
  if (loss.kind == 0 && loss.TownPosition().Names(t.x, t.y, t.level)) value = add32(value, kConditionBonus);
  return add32(fought, value);
}

int32_t ownTownValue(valuation& v, town& t) {
  int32_t purse[kResourceCount] = {};
  if (v.owner) std::copy(v.owner->resources, v.owner->resources + kResourceCount, purse);
  hero* garrisonHero = AIHeroById(t.garrisonHero);
  AIArmyBuilder builder = AIArmyBuilder::FromTownPools(v.ownerIndex, t);
  // With a garrison hero in the town, the exchange and the purchase work with that hero's army
  // instead of the town's garrison.
  armyGroup& garrisonArmy = garrisonHero ? garrisonHero->army : t.GetGarrisonArmy();
  const int32_t exchange = AIEstimateExchange(builder, v.h, garrisonArmy, garrisonHero);
  int32_t placed = 0;
  const int32_t bought =
      AIEstimatePurchase(builder, v.h.army, v.h.GetMorale(nullptr, false, true), &garrisonArmy, purse, &placed);
  int64_t value = add32(bought, exchange / 2);
  // A trip of 400 or more that places less than a third of the hero's army value earns nothing for
  // troops. The bonuses added below still count.
  if (v.cost >= 400 && placed < v.h.army.GetAIValue() / 3) value = 0;
  const victoryCondition& victory = gGame->header.victory;
  const bool here = victory.TownPosition().Names(t.x, t.y, t.level);
  if (v.h.HasArtifact(2) && t.IsBuildingAllowed(26) && !t.IsBuilt(26)) {
    // Under victory kind 4, artifact 2 counts only in the town the condition names, and then for
    // the whole bonus; under other kinds it is worth its artifact value in a town that can still
    // take building 26.
    if (victory.kind != 4) {
      value = add32(value, AIArtifactValue(artifactEntry{2, -1}, v.ownerIndex));
    } else if (here) {
      value = add32(value, kConditionBonus);
    }
  }
  if (victory.kind == 10 && victory.AppliesToPlayer(gTurn.currentPlayerIndex) && here &&
      v.h.HasArtifact(victory.artifact)) {
    value = add32(value, kConditionBonus);
  }
  if (AIThreatCounter(t) != 0) {
    const bool target = victory.kind == 6 && here;
    const int towns = std::max<int>(1, static_cast<int>(gGame->towns.size()));
    // A threatened town earns its share of the bonus among all towns, or the whole bonus if
    // victory kind 6 names it.
    value = add32(value, target ? kConditionBonus : kConditionBonus / towns);
  }
  if (garrisonHero) {
    // Artifacts 118 to 122 carried by the visitor are valued for the garrison hero.
    for (int artifact = 118; artifact <= 122; ++artifact) {
      if (v.h.HasArtifact(artifact)) value = add32(value, AIArtifactSlotValue(artifact, -1, *garrisonHero, true));
    }
  }
  // Standing guard needs a second hero and a clear lead over a garrison hero: a skill sum of 8
  // there counts as 10, so the visitor needs 11.
  if (v.owner && v.owner->heroCount > 1 && AIDifficulty() > 0 &&
      (!garrisonHero || garrisonHero->GetPrimarySkillSum() * 5 / 4 < v.h.GetPrimarySkillSum()) &&
      AIShouldGuardVictoryTown(v.h, t)) {
    value = add32(value, kConditionBonus);
  }
  // Town 40 is bit 8 of the second word. Once it is set, the gains of the special buildings below
  // no longer count.
  const bool seen = t.id < 64 && ((v.h.townsVisited[t.id / 32] >> (t.id % 32)) & 1);
  if (!seen) {
    if (t.type == 2 && t.IsBuilt(23)) value = add32(value, AIKnowledgePointValue(v.h));
    if (t.type == 3 && t.IsBuilt(23)) value = add32(value, AIPowerPointValue(v.h));
    if (t.type == 5 && t.IsBuilt(23)) value = add32(value, trunc32(v.E() * 1000));
    if ((t.type == 6 && t.IsBuilt(23)) || (t.type == 7 && t.IsBuilt(17))) value = add32(value, trunc32(v.levelWorth()));
  }
  // Several bonuses can add up above, so the total is capped at one condition bonus.
  return static_cast<int32_t>(std::min<int64_t>(value, kConditionBonus));
}

int32_t townValue(valuation& v) {
  const int index = gGame->FindTownAt(v.at.x(), v.at.y(), v.at.level());
  if (index < 0) return 0;
  town& t = gGame->towns[static_cast<size_t>(index)];
  if (t.owner == v.ownerIndex) return ownTownValue(v, t);
  if (v.ally(t.owner)) return 0;
  return townAttackValue(v, t);
}

int32_t mineValue(valuation& v) {
  if (v.cell.value >= gGame->mines.size()) return 0;
  const mine& record = gGame->mines[v.cell.value];
  if (v.ally(record.owner)) return 0;
  int64_t value = 0;
  if (record.guard >= 0 && record.guardCount > 0) {
    // A guarded mine with an unknown creature is worth nothing, since its fight cannot be judged.
    if (!GetCreatureTraits(record.guard)) return 0;
    const int32_t fought = v.fight(filledArmy(record.guard, record.guardCount));
    if (lostFight(fought)) return fought;
    value = fought;
  }
  static constexpr int kDaily[kResourceCount] = {2, 1, 2, 1, 1, 1, 1000};
  if (record.resource >= kResourceCount) return static_cast<int32_t>(value);
  // Two days' yield at the owner's weight, so a gold mine counts 2000 times the gold weight before
  // the owner's risk share raises it.
  double b = trunc32(2.0 * kDaily[record.resource] * v.W(record.resource));
  b = trunc32(b + static_cast<double>(AIGetPlayerRiskShare(record.owner)) * b);
  value = add32(value, static_cast<int64_t>(b));
  if (gGame->header.victory.kind == 9) {
    // Under victory kind 9 every mine counts an equal share; the minimum of 1 keeps the division
    // valid.
    value = add32(value, kConditionBonus / std::max<size_t>(1, gGame->mines.size()));
  }
  return static_cast<int32_t>(value);
}

int32_t monsterValue(valuation& v) {
  if (!GetCreatureTraits(v.cell.subtype)) return 0;
  // The low twelve bits of the cell value are the number of creatures.
  const int32_t fought = v.fight(filledArmy(v.cell.subtype, static_cast<int>(BitsOf(v.cell.value, 0, 12))));
  if (lostFight(fought)) return fought;
  const victoryCondition& victory = gGame->header.victory;
  if (victory.kind == 7 && victory.MonsterPosition().Names(v.at.x(), v.at.y(), v.at.level())) {
    return add32(fought, kConditionBonus);
  }
  return fought;
}

int32_t upgradesValue(valuation& v) {
  int32_t purse[kResourceCount] = {};
  if (v.owner) std::copy(v.owner->resources, v.owner->resources + kResourceCount, purse);
  int64_t value = 0;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const int creature = v.h.army.type[slot];
    const int count = v.h.army.count[slot];
    const int upgraded = GetUpgradedCreature(creature);
    if (count <= 0 || !GetCreatureTraits(upgraded)) continue;
    int32_t cost[kResourceCount] = {};
    AIUpgradeCostAtObject(creature, count, cost);
    bool covered = true;
    // The copied purse shrinks with each upgrade taken, so a later slot can only use what the
    // earlier ones left. A slot that cannot be paid in full is skipped and the next is still
    // tried.
    for (int r = 0; r < kResourceCount; ++r) covered = covered && purse[r] >= cost[r];
    if (!covered) continue;
    value = add32(value, static_cast<int64_t>(creatureValue(upgraded) - creatureValue(creature)) * count);
    for (int r = 0; r < kResourceCount; ++r) purse[r] -= cost[r];
  }
  // Beyond a route cost of 500 the upgrades must add at least a third of the army's value: 300 for
  // an army of 1000 is turned down, 340 is not.
  if (value * 3 < v.h.army.GetAIValue() && v.cost > 500) return 0;
  return static_cast<int32_t>(value);
}

int32_t resourcePile(valuation& v) {
  const int resource = v.cell.subtype;
  if (resource < 0 || resource > kResourceGold) return 0;
  int64_t amount = 0;
  int32_t fought = 0;
  if (v.cell.value & kHasDefinition) {
    amount = BitsOf(v.cell.value, 0, 19);
    const guardedMessage* definition = gAdvManager ? gAdvManager->GetCellObjectDefinition(v.cell) : nullptr;
    if (definition && definition->hasGuards && definition->guards.HasAnyStack()) {
      fought = v.fight(definition->guards);
      if (lostFight(fought)) return fought;
    }
  } else {
    amount = BitsOf(v.cell.value, 0, 19);
  }
  // Gold piles are stored in hundreds, so an amount of 7 means 700 gold; other resources are taken
  // as they are.
  return trunc32(v.W(resource) * static_cast<double>(resource == kResourceGold ? 100 * amount : amount) + fought);
}

int32_t armyForExperience(valuation& v) {
  // AIArmyLossValue takes creatures out of the army it is given, so it works on a copy.
  armyGroup reduced = v.h.army;
  const int before = reduced.GetAIValue();
  const int32_t experience = AIArmyLossValue(v.h, reduced);
  // The lost army value grows with the hero's primary skills: a sum of 20 multiplies it by 60 / 40
  // = 1.5.
  const int32_t loss = trunc32((before - reduced.GetAIValue()) * (v.h.GetPrimarySkillSum() + 40.0) / 40.0);
  // A hero to whom experience is worth nothing sees only the loss.
  if (v.E() == 0) return -loss;
  return trunc32(AIExperiencePointValue(v.h, reduced) * experience - loss);
}

int32_t spellScroll(valuation& v) {
  if (v.backpackFull()) return 0;
  const bool guarded = (v.cell.value & kHasDefinition) != 0;
  // With the definition bit set the spell is the low byte; without it, the whole value is the
  // spell id.
  const int spell = guarded ? static_cast<int>(v.cell.value & 0xFF) : static_cast<int>(v.cell.value);
  if (spell < 0 || spell >= kSpellCount) return 0;
  int64_t value = 10;
  if (guarded) {
    const guardedMessage* definition = gAdvManager ? gAdvManager->GetCellObjectDefinition(v.cell) : nullptr;
    if (!definition) return 0;
    if (definition->hasGuards && definition->guards.HasAnyStack()) value = add32(value, v.fight(definition->guards));
  }
  // A scroll of a spell the hero can already cast keeps only the base value of 10, plus the fight
  // if it is guarded.
  if (!v.h.castable[spell]) {
    value = add32(value, AIArtifactValueForHero(kSpellScrollArtifact, spell, v.h, false, false));
  }
  return static_cast<int32_t>(value);
}

int32_t spellShrine(valuation& v) {
  armyGroup guards;
  guards.Clear();
  guards.Add(116, 40, -1);
  guards.Add(117, 20, -1);
  int64_t value = v.fight(guards);
  if (v.h.skillLevel[7] > 2) {
    int64_t sum = 0;
    int spells = 0;
    for (int spell = 0; spell < kSpellCount; ++spell) {
      if (gSpellTraits[spell].level != 5) continue;
      ++spells;
      // Spells the hero can already cast add 0 but still count in the average, so the more level 5
      // spells are known, the less the visit is worth. With four such spells and one unknown worth
      // 800, 200 is added.
      if (!v.h.castable[spell]) sum += AISpellLearnValue(v.h, spell);
    }
    if (spells > 0) value = add32(value, sum / spells);
  }
  return static_cast<int32_t>(value);
}

bool classCanLearn(const hero& h, int skill) {
  // The class indexes the table below, so one outside it can learn nothing.
  if (h.heroClass < 0 || h.heroClass >= kHeroClassCount) return false;
  return gHeroClassTraits[static_cast<size_t>(h.heroClass)].skillChance[skill] != 0;
}

int32_t skillSchool(valuation& v) {
  if (v.h.skillCount > 7 || v.gold() < 2000) return 0;
  const uint32_t index = BitsOf(v.cell.value, 13, 12);
  if (index >= gGame->skillSets.size()) return 0;
  int64_t value = 0;
  for (const int32_t skill : gGame->skillSets[index].skills) {
    if (skill < 0 || skill >= hero::kSecondarySkills) continue;
    // A skill counts only if the class has a chance of it, the hero lacks it and wants it.
    if (!classCanLearn(v.h, skill) || v.h.skillLevel[skill] != 0 || !AIWantsSkill(v.h, skill, false)) continue;
    value = add32(value, AISecondarySkillValue(v.h, skill, false));
  }
  return static_cast<int32_t>(value);
}

// A merchant's stock: what each of its artifacts is worth to the owner.
int32_t merchantStock(valuation& v) {
  if (v.backpackFull() || v.cell.value >= gGame->merchantStocks.size() || !v.owner) return 0;
  int64_t value = 0;
  for (const int32_t artifact : gGame->merchantStocks[v.cell.value].artifacts) {
    // Each artifact is judged against the whole purse, as if it were the only one bought.
    value = add32(value, AIMerchantArtifactValue(artifact, 5, v.ownerIndex, v.owner->resources));
  }
  return static_cast<int32_t>(value);
}

// An object of a key colour (the subtype) the current player has not
// visited yet.
int32_t keyColourVisit(const valuation& v) {
  const int key = v.cell.subtype;
  // A key outside 0-7 has no visit bits to read and counts as not visited.
  if (key >= 0 && key < 8 && IsPlayerIndex(gTurn.currentPlayerIndex) &&
      ((gGame->subtypeVisitBits[key] >> gTurn.currentPlayerIndex) & 1)) {
    return 0;
  }
  return 5000;
}

// A clue to the grail the owner has not read yet, worth its share of the
// grail.
int32_t grailClue(const valuation& v) {
  if (v.visitedBy(v.ownerIndex) || gGame->grailLevel == 255 || gGame->grailX < 0 || !v.owner) return 0;
  // Once the owner's puzzle target is the grail's own cell, another clue tells it nothing more.
  if (v.owner->puzzleTarget == mapPoint::Pack(gGame->grailX, gGame->grailY, gGame->grailLevel)) return 0;
  // With eight obelisks, each clue is worth an eighth of artifact 2. The minimum of 1 prevents a
  // division by zero.
  return AIArtifactValue(artifactEntry{2, -1}, v.ownerIndex) / std::max<int>(1, gGame->obeliskCount);
}

// A prison: the hero held and its army, when the owner can hire one more.
int32_t prisonValue(const valuation& v, double goldWeight) {
  if (!v.owner || v.owner->heroCount > 7) return 0;
  const hero* held = AIHeroById(static_cast<int>(v.cell.value));
  // A held hero that cannot be found adds no army, which leaves the 2500 gold at the owner's
  // weight.
  return trunc32(goldWeight * 2500 + (held ? held->army.GetAIValue() : 0));
}

// Creatures for hire (the subtype, as many as the value): what the owner's
// purse buys of them for the hero's army.
int32_t creaturesForHire(const valuation& v) {
  if (!GetCreatureTraits(v.cell.subtype) || !v.owner) return 0;
  int32_t purse[kResourceCount] = {};
  std::copy(v.owner->resources, v.owner->resources + kResourceCount, purse);
  // Held to the largest 16-bit count before the cast, which could otherwise make a large pool
  // negative. The builder gets the address of this local, so the cell keeps its count.
  int16_t count = static_cast<int16_t>(std::min<uint32_t>(v.cell.value, 0x7FFF));
  AIArmyBuilder builder = AIArmyBuilder::FromPool(v.ownerIndex, v.cell.subtype, &count, false);
  return AIEstimatePurchase(builder, v.h.army, v.h.GetMorale(nullptr, false, true), nullptr, purse);
}

// Movement given back by the day of the week, and creature 10 of the
// army raised to creature 11.
int32_t movementAndUpgrade(valuation& v) {
  if (v.F() & 0x2) return 0;
  // The gift shrinks through the week: seven times the bonus on day 1, once on day 7. Half of it
  // is set against the route.
  const int c = (8 - gGame->day) * gVisitMovementBonus;
  const int16_t half = static_cast<int16_t>(c / 2);
  int64_t value = 50;
  // A route shorter than that half becomes free and scores 10000; a longer one is only shortened
  // and starts from 50.
  if (v.cost < half) {
    v.cost = 0;
    value = 10000;
  } else {
    v.cost -= half;
  }
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (v.h.army.type[slot] == 10 && v.h.army.count[slot] > 0) {
      value = add32(value, static_cast<int64_t>(creatureValue(11) - creatureValue(10)) * v.h.army.count[slot]);
    }
  }
  return static_cast<int32_t>(value);
}

// Three choices, each the better of gold and experience, and a share of an
// artifact.
int32_t goldOrExperienceChoices(const valuation& v, double goldWeight) {
  const double e = v.E();
  // With a gold weight of 1 and an experience weight of 2.5 the three steps give 400, 800 and
  // 1162, so experience wins each time and they sum to 2362.
  int64_t value = std::max(trunc32(goldWeight * 320), trunc32(e * 160));
  value = add32(value, std::max(trunc32(goldWeight * 480), trunc32(e * 320)));
  value = add32(value, std::max(trunc32(goldWeight * 620), trunc32(e * 465)));
  return trunc32(static_cast<double>(value) + v.avg() / 20);
}

// A level for the hero: free on the first visit, then for its price in
// gold or in resource 5.
int32_t paidLevel(const valuation& v, double goldWeight, int32_t level) {
  if (v.heroMask(kHeroMask102)) return 0;
  const int32_t r = level;
  if (!v.visitedBy(v.ownerIndex)) {
    // Before the first visit the terms are unknown, so the average of free, 2000 gold and 10 of
    // resource 5 is charged, at most two thirds of the level. A level of 3000 with both prices
    // weighing 2000 and 1000 gives 3000 - 1000 = 2000.
    return r - std::min(2 * r / 3, trunc32((goldWeight * 2000 + v.W(5) * 10) / 3));
  }
  switch (BitsOf(v.cell.value, 13, 3)) {
    case 1: return v.gold() >= 2000 ? trunc32(r - 2000 * goldWeight) : 0;
    case 2: return v.owner && v.owner->resources[5] > 9 ? trunc32(r - 10 * v.W(5)) : 0;
    // Any other code means the level costs nothing.
    default: return r;
  }
}

// A secondary skill taught (bits 13-19 once visited), worth a level
// before the first visit.
int32_t skillTeacher(const valuation& v, int32_t level) {
  if (!v.visitedBy(v.ownerIndex)) return level;
  if (v.h.skillCount > 7) return 0;
  // Seven bits, read as a signed value.
  const int skill = static_cast<int>(BitsOf(v.cell.value, 13, 7) ^ 0x40u) - 0x40;
  // A field with all seven bits set reads as -1 and is turned away here, as is an id past the
  // skill table.
  if (skill < 0 || skill >= hero::kSecondarySkills) return 0;
  if (v.h.skillLevel[skill] != 0 || !AIWantsSkill(v.h, skill, false)) return 0;
  return AISecondarySkillValue(v.h, skill, false);
}

// Picks the rule by the cell's kind; a kind without a rule is worth 0. Rules guarded by a hero
// mask, a flag or a visit bit give 0 once the visit is recorded, so heroes do not come back for
// nothing. Some of them also change the route cost.
int32_t valueByType(valuation& v) {
  const double W6 = v.W(kResourceGold);
  const int32_t level = trunc32(v.levelWorth());
  switch (v.cell.kind) {
    case 4: return v.heroMask(kHeroMask4) ? 0 : trunc32(2 * v.levelWorth());
    case 5: return artifactOnGround(v);
    case 6: return mapEvent(v);
    case 7: return merchantStock(v);
    case 10: return keyColourVisit(v);
    case 11: return (v.F() & 0x4) || v.M() < v.cost ? 0 : AIMoraleValue(v.h, 1);
    case 12: {
      // Bits 4-19 hold the amount, read as signed, and the low four bits the resource. An amount
      // of 5 is worth 500 gold plus 5 of that resource.
      const int amount = static_cast<int16_t>(v.cell.value >> 4);
      const int resource = static_cast<int>(v.cell.value & 0xF);
      if (resource > kResourceGold) return 0;
      return trunc32(amount * 100 * W6 + amount * v.W(resource));
    }
    case 14:
      // Worth a visit only near the end of the day's movement: with 1000 left, a route of 850
      // qualifies and one of 700 does not.
      if ((v.F() & 0x8) || v.M() < v.cost || v.cost + 200 < v.M()) return 0;
      // The visit is charged all the movement the hero has left, not just the way there.
      v.cost = std::max(v.cost, v.M());
      return AILuckValue(v.h, 2);
    case 16: case 24: case 25: case 84: case 85: return guardedSite(v);
    case 17: case 20: return dwellingValue(v);
    case 22:
      if (v.playerMask(kPlayerMask22)) return 0;
      // With no room for an artifact the object is worth 200 gold instead of a fifth of an average
      // artifact.
      return v.backpackFull() ? trunc32(W6 * 200) : trunc32(v.avg() / 5);
    case 23: return v.heroMask(kHeroMask23) ? 0 : level;
    case 28: return (v.F() & 0x2000) ? 0 : v.luckDefault();
    case 29: return trunc32(175 * W6 + 5 * v.W(0));
    case 31: return v.movementObject(0x4000, 200);
    case 32: return v.heroMask(kHeroMask32) ? 0 : AIKnowledgePointValue(v.h);
    case kObjectGarrison: return garrisonValue(v);
    case kObjectHero: return heroValue(v);
    case 35: return upgradesValue(v);
    case 37: {
      const aiKingdom* kingdom = AIKingdomOf(v.ownerIndex);
      return kingdom ? kingdom->scoutingValue : 0;
    }
    case 39: return v.playerMask(kPlayerMask39) ? 0 : 3 * v.meanWeight();
    case 41:
      // The hero needs level plus twice skill 4 to reach 10: level 6 with the skill at 2 is just
      // enough.
      if (v.heroMask(kHeroMask41) || v.h.level + 2 * v.h.skillLevel[4] < 10) return 0;
      return v.h.army.GetAIValue() / 10 + 2 * AIPowerPointValue(v.h) + 2 * AIKnowledgePointValue(v.h);
    case 42: {
      // A value that points to no mine record still counts 1000; only a mine held by an ally is
      // worth nothing.
      if (v.cell.value >= gGame->mines.size()) return 1000;
      return v.ally(gGame->mines[v.cell.value].owner) ? 0 : 1000;
    }
    case 47:
      if (v.heroMask(kHeroMask47) || v.gold() < 1000) return 0;
      // Only the better of the two points counts, less the 1000 gold it costs.
      return trunc32(std::max(AIPowerPointValue(v.h), AIKnowledgePointValue(v.h)) - 1000 * W6);
    case 48:
      if (!(v.cell.value & 0x40) || refillLater(v)) return 0;
      return AIDoubleRefillValue(v.h);
    case 49: return (v.F() & 0x1) || refillLater(v) ? 0 : AIRefillValue(v.h);
    case 51: return v.heroMask(kHeroMask51) ? 0 : level;
    case 52: return (v.F() & 0x8000) ? 0 : v.luckDefault();
    case kObjectMine: return mineValue(v);
    case 54: return monsterValue(v);
    case 55: return BitsOf(v.cell.value, 10, 1) ? trunc32((W6 * 500 + v.W(5) * 5) * 0.5) : 0;
    case 56: return v.movementObject(0x80, 400);
    case 57: return grailClue(v);
    case 58: case 60: return AICountUnexploredAround(v.at, v.ownerIndex, 20);
    case 61: return v.heroMask(kHeroMask61) ? 0 : AIPowerPointValue(v.h);
    case kObjectPrison: return prisonValue(v, W6);
    // After the owner's visit the place stays interesting only while bit 0 of its value is set.
    case 63: return v.visitedBy(v.ownerIndex) && !(v.cell.value & 1) ? 0 : spellShrine(v);
    case 64: return v.M() < v.cost || (v.F() & 0x10000) ? 0 : v.movementObject(0x10000, 200);
    case 78: return creaturesForHire(v);
    case 79: return resourcePile(v);
    case 81: return level;
    case 82: return v.backpackFull() ? trunc32(W6 * 1200) : trunc32(v.avg() / 10 + W6 * 1200);
    case 86: return v.backpackFull() ? 0 : trunc32(v.avg());
    case 87: {
      // The low byte is read as signed, so a negative owner means nobody holds it and the ally
      // test is skipped.
      const int shipyardOwner = static_cast<int8_t>(v.cell.value & 0xFF);
      return shipyardOwner >= 0 && v.ally(shipyardOwner) ? 0 : 1000;
    }
    case 88: case 89: case 90: {
      const int spell = static_cast<int>(BitsOf(v.cell.value, 13, 10));
      return spell < kSpellCount ? AISpellLearnValueWithWisdom(v.h, spell) : 0;
    }
    case 92: return armyForExperience(v);
    case 93: return spellScroll(v);
    case 94: return movementAndUpgrade(v);
    case 96: return (v.F() & (0x100 | 0x4000000)) || v.M() < v.cost ? 0 : AIMoraleValue(v.h, 2);
    case kObjectTown: return townValue(v);
    case 100: return v.heroMask(kHeroMask100) ? 0 : trunc32(v.E() * 1000);
    case 101: return goldOrExperienceChoices(v, W6);
    case 102: return paidLevel(v, W6, level);
    case 104: return skillSchool(v);
    case 105: return v.visitedBy(v.ownerIndex) ? 0 : trunc32(v.avg() * 2 / 5 + v.meanWeight() * 7.0 / 4);
    case 106: {
      int64_t value = 0;
      for (const int machine : {4, 6, 5}) value = add32(value, AIWarMachineValue(v.h, machine, v.cost));
      return static_cast<int32_t>(value);
    }
    case 107:
      if (v.heroMask(kHeroMask107) || v.gold() < 1000) return 0;
      return trunc32(v.levelWorth() - 1000 * W6);
    case 108: return v.visitedBy(gTurn.currentPlayerIndex) || v.backpackFull() ? 0 : trunc32(v.avg());
    case 109:
      // Before the visit a flat 1000 gold is assumed; afterwards the low five bits count in steps
      // of 500, so 3 means 1500.
      return v.visitedBy(gTurn.currentPlayerIndex) ? trunc32(BitsOf(v.cell.value, 0, 5) * 500 * W6) : trunc32(W6 * 1000);
    case 110: return v.movementObject(0x40, 200);
    case 112: {
      const player* current = IsPlayerIndex(gTurn.currentPlayerIndex) ? &gGame->players[gTurn.currentPlayerIndex] : nullptr;
      if (!current) return 0;
      const bool worth = !v.visitedBy(gTurn.currentPlayerIndex) || BitsOf(v.cell.value, 13, 4) != 0;
      // Nine halves of the mean material weight, so a mean of 500 gives 2250. After a visit it
      // counts only while bits 13-16 are not zero.
      return worth ? current->income.planning.meanMaterialWeight * 9 / 2 : 0;
    }
    case 113: return skillTeacher(v, level);
    default: return 0;
  }
}

}  // namespace

// Filled before any code runs, so a lookup never finds an empty table.
std::array<uint8_t, kAIObjectTypes> gAITargetTypeFlags = exclusiveTypeFlags();

// Turns a double into an int32 with a defined result for any input: NaN becomes 0 and values out
// of range stop at the limits, where a plain cast would be undefined.
int32_t AITruncated(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Writes the same table that the array starts with, so calling it again is harmless.
void AIInitObjectTypeTables() {
  gAITargetTypeFlags = exclusiveTypeFlags();
}

int32_t AIMoraleValue(const hero& h, int change) {
  // Undead do not respond to morale, so an army made up only of them gains nothing from a change.
  if (h.army.IsAllUndead()) return 0;
  // Primary skills make the army count for more: a sum of 10 multiplies its value by 50 / 40 =
  // 1.25. AILuckValue scales the same way.
  const int32_t army = trunc32(h.army.GetAIValue() * (h.GetPrimarySkillSum() + 40.0) / 40.0);
  return trunc32(army * AIMoraleStepValue(h.GetMorale(nullptr, false, true), change));
}

int32_t AILuckValue(const hero& h, int change) {
  int luck = h.GetLuck(nullptr, false, true);
  if (luck + change > 3) {
    if (change <= 0) return 0;
    luck = 3 - luck;
  }
  const int32_t army = trunc32(h.army.GetAIValue() * (h.GetPrimarySkillSum() + 40.0) / 40.0);
  return trunc32(army * AILuckStepValue(luck, change));
}

int32_t AIFightValue(hero& h, const armyGroup& army, mapCell* cell) {
  // The battle model takes the army through a pointer that allows changes, so it gets a copy and
  // the caller's stays as it was.
  armyGroup copy = army;
  return AIEvaluateFight(h, nullptr, &copy, nullptr, cell);
}

// Values the object whose entrance is at the position; other cells, cells off the map and a
// missing game give 0. The route cost goes in and out: it should hold the cost of getting there,
// and some rules replace it.
int32_t AIValueObjectAt(hero& h, mapPoint position, int32_t& routeCost) {
  if (!gGame) return 0;
  mapCell* cell = gGame->map.CellAt(position.x(), position.y(), position.level());
  if (!cell || !cell->HasFlag(kCellEntrance)) return 0;
  valuation v{h, position, *cell, routeCost};
  v.ownerIndex = h.owner;
  v.owner = IsPlayerIndex(h.owner) ? &gGame->players[h.owner] : nullptr;
  return valueByType(v);
}

int32_t AIEvaluateObjectAt(const hero& h, mapPoint position) {
  // Values the object as if the hero already stood there; whatever the rules do to this local cost
  // is dropped.
  int32_t routeCost = 0;
  // The valuation reads the hero; the battle model takes it by reference.
  return AIValueObjectAt(const_cast<hero&>(h), position, routeCost);
}
