// Ranking the players: their value in each of the nine categories, and the
// ordering of a ranking.
#include "game/state/player_ranking.h"

#include "game/heroes/hero_record.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Categories run from 0 to 8, and 8 has no case in categoryValue: its default branch answers it.
// The range check in ComputePlayerRanking keeps other numbers from landing there too.
constexpr int kLastCategory = 8;

// Sums are built in 64 bits and cut here, so a huge total stays at the top of the ranking instead
// of wrapping to a negative value.
int32_t clampValue(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Calls visit for every hero of the player that the hero table holds.
template <typename Visit>
void forEachHero(game& world, const player& owner, Visit visit) {
  // The count is capped at kMaxPlayerHeroes so that a larger heroCount cannot read past the hero
  // list.
  for (int i = 0; i < std::min<int>(owner.heroCount, kMaxPlayerHeroes); ++i) {
    if (IsValidHeroId(owner.heroes[i])) visit(world.heroes[owner.heroes[i]]);
  }
}

int32_t categoryValue(game& world, int category, int index) {
  const player& owner = world.players[index];
  int64_t value = 0;
  switch (category) {
    case 0:
      return static_cast<int32_t>(
          std::count_if(world.towns.begin(), world.towns.end(), [&](const town& t) { return t.owner == index; }));
    case 1:
      return owner.heroCount;
    case 2:
      return owner.resources[6];
    case 3:
      return clampValue(static_cast<int64_t>(owner.resources[0]) + owner.resources[2]);
    case 4:
      return clampValue(static_cast<int64_t>(owner.resources[1]) + owner.resources[3] + owner.resources[4] +
                        owner.resources[5]);
    case 5:
      return CountObelisksVisited(index);
    case 6:
      forEachHero(world, owner,
                  [&](const hero& h) { value += h.CountBackpackArtifacts(true) + h.CountWornArtifacts(true); });
      return clampValue(value);
    case 7:
      forEachHero(world, owner, [&](const hero& h) { value += ComputerPlayer().HeroArmyValue(&h); });
      for (town& t : world.towns) {
        if (t.owner == index && t.HasDefenders()) value += ComputerPlayer().ArmyValue(t.GetGarrisonArmy());
      }
      return clampValue(value);
    default:
      return world.GetGoldIncome(index, true);
  }
}

}  // namespace

void ComputePlayerRanking(int category, int32_t values[8], uint8_t players[8]) {
  for (int i = 0; i < kPlayerCount; ++i) {
    players[i] = static_cast<uint8_t>(i);
    // A category out of range still numbers the players but leaves values as the caller passed
    // them, so they need initialising before a sort.
    if (category < 0 || category > kLastCategory) continue;
    // The -1 places an eliminated player below a living one whose value is 0.
    values[i] = gGame->eliminated[i] ? -1 : categoryValue(*gGame, category, i);
  }
}

void SortPlayerRanking(int32_t values[8], uint8_t players[8]) {
  for (int i = 0; i < 7; ++i) {
    // Both arrays swap together, so players[i] keeps naming the owner of values[i]. Values 3, 3, 5
    // of players 0, 1, 2 become 5, 3, 3 of players 2, 1, 0: the tied pair changes its order.
    for (int j = i + 1; j < 8; ++j) {
      if (values[j] > values[i]) {
        std::swap(values[i], values[j]);
        std::swap(players[i], players[j]);
      }
    }
  }
}
