// A day's income: mines, towns, resource artifacts and heroes, the gold of
// each player with the computer players' difficulty and the handicaps,
// and the extra resources the computer players get on the hard
// difficulties.
#include "game/heroes/hero_specialties.h"
#include "game/state/calendar.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"

#include <algorithm>

namespace {

constexpr int kLastMaterial = 5;  // resources 0-5; 6 is gold
constexpr int kGoldMineProduction = 1000;
// Indexed by resource 0-5 only; a gold mine has no entry, so its resource must be tested before
// the lookup.
constexpr int kMineProduction[kLastMaterial + 1] = {2, 1, 2, 1, 1, 1};
// The artifacts that bring one of resources 0-5 a day, by resource.
constexpr int kResourceArtifacts[kLastMaterial + 1] = {114, 111, 112, 113, 109, 110};
// The artifacts that bring gold a day, worn by a hero.
constexpr int kGoldArtifacts[3][2] = {{115, 1000}, {116, 750}, {117, 500}};
// The computer players' gold by difficulty 0-4.
constexpr double kComputerGoldFactor[5] = {0.75, 1.0, 1.0, 1.25, 1.5};
// What handicaps 1 and 2 keep of gold, and take of the other resources.
constexpr double kHandicapGoldKept[3] = {1.0, 0.85, 0.7};
constexpr double kHandicapReduction[3] = {0.0, 0.15, 0.3};
constexpr int kSpecialtyTownType = 1;

// An unknown handicap counts as none, which keeps the result inside the three-entry tables above.
int handicapOf(const game& world, int playerIndex) {
  const uint8_t handicap = world.setup.handicap[playerIndex];
  return handicap <= 2 ? handicap : 0;
}

}  // namespace

// The fraction is cut off, not rounded: 1001 at 0.75 is 750.75 and gives 750. Where long double is
// wider than double, the stored 0.85, a little below its decimal value, turns 1000 into 849; a
// product in plain double would round to 850.
int32_t IncomeProduct(int64_t amount, double factor) {
  return static_cast<int32_t>(static_cast<long double>(amount) * static_cast<long double>(factor));
}

// Gives one day's share of a weekly amount, the remainder going one each to the first days of a
// cycle that starts on day offset + 1. For 10 with offset 0, days 1-3 bring 2 and days 4-7 bring
// 1, 10 in all. The day must be at least offset - 6, or the remainder turns negative.
int SpreadWeekly(int offset, int amount, int day) {
  return amount / 7 + (((day - offset + 6) % 7) < (amount % 7) ? 1 : 0);
}

int game::GetGoldIncome(int playerIndex, bool townFlag) {
  if (playerIndex < 0 || playerIndex >= kPlayerCount) return 0;
  const player& owner = players[playerIndex];
  // Summed in 64 bits and clamped before narrowing, so large counts cannot wrap. Difficulty and
  // then handicap scale the finished sum, each cutting its own fraction.
  int64_t gold = static_cast<int64_t>(CountMinesOfType(playerIndex, kResourceGold)) * kGoldMineProduction;
  for (int i = 0; i < std::min<int>(owner.townCount, kMaxPlayerTowns); ++i) {
    if (owner.towns[i] >= towns.size()) continue;
    const town& place = towns[owner.towns[i]];
    gold += place.GetGoldIncome(townFlag);
    // Garrison heroes are reached through their towns and the others through the player's list
    // below; the sum relies on no hero being in both.
    if (IsValidHeroId(place.garrisonHero)) gold += heroes[place.garrisonHero].GetDailyGold();
  }
  for (const auto& [artifact, amount] : kGoldArtifacts) gold += static_cast<int64_t>(owner.CountArtifact(artifact)) * amount;
  for (int i = 0; i < std::min<int>(owner.heroCount, kMaxPlayerHeroes); ++i) {
    if (IsValidHeroId(owner.heroes[i])) gold += heroes[owner.heroes[i]].GetDailyGold();
  }
  int32_t result = static_cast<int32_t>(std::clamp<int64_t>(gold, INT32_MIN, INT32_MAX));
  if (!owner.IsHuman()) result = IncomeProduct(result, kComputerGoldFactor[std::clamp<int>(setup.difficulty, 0, 4)]);
  const int handicap = handicapOf(*this, playerIndex);
  if (handicap != 0) result = IncomeProduct(result, kHandicapGoldKept[handicap]);
  return result;
}

// The order of the passes matters: the computer players' extras grow from the materials gathered
// before them, and the handicap then reduces the total. An eliminated player's figures are neither
// cleared nor added to.
void game::ComputeDailyIncome() {
  for (int i = 0; i < kPlayerCount; ++i) {
    if (!eliminated[i]) std::fill(std::begin(players[i].income.dailyIncome), std::end(players[i].income.dailyIncome), 0);
  }
  // Null stands for an owner who collects nothing: no player at all, or an eliminated one. Each
  // pass must test it before adding.
  auto incomeOf = [this](int owner) -> int32_t* {
    if (owner < 0 || owner >= kPlayerCount || eliminated[owner]) return nullptr;
    return players[owner].income.dailyIncome;
  };
  for (const mine& each : mines) {
    int32_t* income = incomeOf(each.owner);
    // Gold mines count in the gold income; lighthouses bring nothing.
    if (income && each.resource <= kLastMaterial) income[each.resource] += kMineProduction[each.resource];
  }
  for (const town& each : towns) {
    int32_t* income = incomeOf(each.owner);
    if (!income) continue;
    if (each.IsBuilt(kBuildingResourceSilo)) {
      const resourceAmounts& production = each.GetFactionInfo();
      for (int r = 0; r < kResourceCount; ++r) income[r] += production[r];
    }
    if (each.type != kSpecialtyTownType) continue;
    // A tenth of the gold the owner holds at the time of the call, so 12,345 brings 1,234. It
    // depends on the treasury before this day's income is paid in.
    if (day == 1 && each.IsBuilt(kBuildingSpecial3)) income[kResourceGold] += players[each.owner].resources[kResourceGold] / 10;
    if (each.IsBuilt(kBuildingSpecial) && each.bonusResourceAmount > 0 && each.bonusResourceKind >= 0 &&
        each.bonusResourceKind < kResourceCount) {
      income[each.bonusResourceKind] += each.bonusResourceAmount;
    }
  }
  for (int i = 0; i < kPlayerCount; ++i) {
    int32_t* income = incomeOf(i);
    if (!income) continue;
    for (int r = 0; r <= kLastMaterial; ++r) income[r] += players[i].CountArtifact(kResourceArtifacts[r]);
    // This gold is already scaled for difficulty and handicap. What the town pass put into the
    // gold entry stays unscaled, and the later passes touch resources 0-5 only, so nothing is
    // scaled twice.
    income[kResourceGold] += GetGoldIncome(i, false);
  }
  for (const hero& each : heroes) {
    int32_t* income = incomeOf(each.owner);
    const heroSpecialty* specialty = GetHeroSpecialty(each.id);
    if (!income || !specialty || specialty->kind != kSpecialtyResource) continue;
    if (specialty->subject >= 0 && specialty->subject <= kLastMaterial) income[specialty->subject] += 1;
  }
  if (setup.difficulty >= 3) {
    for (int i = 0; i < kPlayerCount; ++i) {
      int32_t* income = incomeOf(i);
      if (!income || players[i].IsHuman()) continue;
      // The daily figure times 7/4 is taken as a weekly amount, about a quarter more. A wood
      // income of 2 makes 14 / 4 = 3 a week, so one more on three days of seven.
      income[kResourceWood] += SpreadWeekly(kResourceWood, income[kResourceWood] * 7 / 4, day);
      income[kResourceOre] += SpreadWeekly(kResourceOre, income[kResourceOre] * 7 / 4, day);
      // Starts from wood and ore as just raised. Difficulty 3 adds one day's income over a week
      // and difficulty 4 two: an income of 2 at difficulty 4 brings 4 more a week, one on each of
      // four days.
      for (int r = 0; r <= kLastMaterial; ++r) income[r] += SpreadWeekly(r, (setup.difficulty - 2) * income[r], day);
    }
  }
  for (int i = 0; i < kPlayerCount; ++i) {
    int32_t* income = incomeOf(i);
    const int handicap = handicapOf(*this, i);
    if (!income || handicap == 0) continue;
    for (int r = 0; r <= kLastMaterial; ++r) {
      // The cut can take a small income whole: with handicap 1, an income of 1 becomes 0.85 and
      // ends as 0, and 2 becomes 1.7 and ends as 1.
      const long double reduced = income[r] - static_cast<long double>(kHandicapReduction[handicap]) * income[r];
      income[r] = static_cast<int32_t>(reduced);
    }
  }
}
