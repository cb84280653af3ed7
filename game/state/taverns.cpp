// The heroes the taverns offer: each player's two slots and the two the
// taverns on the map share, chosen by town type and class, released and
// filled again every week and refilled when a hero is hired.
#include "game/heroes/hero_tables.h"
#include "game/shell/random.h"
#include "game/state/game.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kNoClass = kHeroClassCount;  // 16: no class is excluded

int classOfHeroIn(const game& owner, int32_t slotHero) {
  return IsValidHeroId(slotHero) ? owner.heroes[slotHero].heroClass : kNoClass;
}

}  // namespace

// An entry whose hero carries kHeroInTavernSlot keeps its place and its owner mark. The others
// become -1, the only value FillTavernSlots will fill.
void game::ReleaseTavernHeroes(int32_t (&pair)[2]) {
  for (int32_t& entry : pair) {
    if (!IsValidHeroId(entry) || (heroes[entry].flags & kHeroInTavernSlot)) continue;
    heroOwner[entry] = kHeroFree;
    entry = -1;
  }
}

int game::FindFreeHeroOfClass(int heroClass) const {
  for (int id = 0; id < hero::kIds; ++id) {
    if (heroOwner[id] == kHeroFree && heroes[id].heroClass == heroClass) return id;
  }
  return -1;
}

// Draws a class by weight first, then one of its free heroes with equal chance, so a class's
// number of free heroes does not raise its odds. Returns -1 when no class has any weight.
int game::PickTavernHero(int townType, int excludedClass, bool nativeOnly) {
  // A town type outside the table gives every class with a free hero weight 1, and also keeps the
  // tavernChance index in range.
  const bool anyTown = townType < 0 || townType >= kTavernTownTypes;
  std::array<int, kHeroClassCount> free{};
  int allFree = 0;
  for (int id = 0; id < hero::kIds; ++id) {
    const int heroClass = heroes[id].heroClass;
    if (heroOwner[id] != kHeroFree || heroClass < 0 || heroClass >= kHeroClassCount) continue;
    ++free[static_cast<size_t>(heroClass)];
    ++allFree;
  }
  std::array<int, kHeroClassCount> weight{};
  for (int c = 0; c < kHeroClassCount; ++c) {
    const int chance = anyTown ? 1 : gHeroClassTraits[static_cast<size_t>(c)].tavernChance[townType];
    // A class with no free hero must weigh 0, or the second draw could be asked for a hero from an
    // empty class.
    weight[static_cast<size_t>(c)] = free[static_cast<size_t>(c)] > 0 ? std::max(chance, 0) : 0;
  }
  // The other slot's class only while heroes of other classes are free.
  if (excludedClass >= 0 && excludedClass < kHeroClassCount && free[static_cast<size_t>(excludedClass)] < allFree) {
    weight[static_cast<size_t>(excludedClass)] = 0;
  }
  if (nativeOnly) {
    int native = 0;
    for (int c = 0; c < kHeroClassCount; ++c) {
      if (gHeroClassTraits[static_cast<size_t>(c)].faction == townType) native += weight[static_cast<size_t>(c)];
    }
    // With no native class left to draw, the other classes keep their weights.
    if (native >= 1) {
      for (int c = 0; c < kHeroClassCount; ++c) {
        if (gHeroClassTraits[static_cast<size_t>(c)].faction != townType) weight[static_cast<size_t>(c)] = 0;
      }
    }
  }
  int total = 0;
  for (int w : weight) total += w;
  if (total <= 0) return -1;
  int w = RandomInRange(1, total);
  int chosen = 0;
  // With weights 3, 0, 5 and a draw of 4, class 0 takes off 3, class 1 is passed since 1 > 0, and
  // class 2 is chosen.
  while (chosen < kHeroClassCount - 1 && w > weight[static_cast<size_t>(chosen)]) {
    w -= weight[static_cast<size_t>(chosen++)];
  }
  int n = RandomInRange(1, free[static_cast<size_t>(chosen)]);
  for (int id = 0; id < hero::kIds; ++id) {
    if (heroOwner[id] == kHeroFree && heroes[id].heroClass == chosen && --n == 0) return id;
  }
  return -1;
}

void game::FillTavernSlots(int32_t (&pair)[2], int townType) {
  for (int slot = 0; slot < 2; ++slot) {
    if (pair[slot] != -1) continue;
    // Slot 0 is filled first, so slot 1 sees the class just placed there.
    const int excluded = classOfHeroIn(*this, pair[1 - slot]);
    int chosen;
    if (tutorial && week == 1) {
      chosen = FindFreeHeroOfClass(1);
    } else if (tutorial && week == 2) {
      chosen = FindFreeHeroOfClass(slot == 0 ? 6 : 7);
    } else {
      chosen = PickTavernHero(townType, excluded, slot == 0);
    }
    if (!IsValidHeroId(chosen)) continue;
    pair[slot] = chosen;
    // Marked before the next slot is filled, so the same hero cannot be offered twice.
    heroOwner[chosen] = kHeroInTavern;
    hero& offered = heroes[chosen];
    // Runs from the end so that removing an entry does not disturb the indices still to visit.
    for (int i = offered.GetLastBackpackIndex(); i >= 0; --i) {
      if (offered.EquipArtifact(offered.backpack[i], -1)) offered.RemoveBackpackArtifact(i);
    }
    offered.spellPoints = static_cast<int16_t>(offered.GetMaxSpellPoints());
    GiveHeroStartingArmy(chosen, 0, false);
  }
}

// Overwrites the slot without freeing its former hero, whose heroOwner entry the caller must have
// settled.
void game::FillTavernSlot(int32_t (&pair)[2], int slot, int townType) {
  if (slot != 0 && slot != 1) return;
  const int chosen = PickTavernHero(townType, classOfHeroIn(*this, pair[1 - slot]), false);
  pair[slot] = IsValidHeroId(chosen) ? chosen : -1;
  if (!IsValidHeroId(chosen)) return;
  heroOwner[chosen] = kHeroInTavern;
  heroes[chosen].spellPoints = static_cast<int16_t>(heroes[chosen].GetMaxSpellPoints());
  GiveHeroStartingArmy(chosen, 0, true);
}

// Every pair is released before any is filled, so all picks draw on the whole pool. Eliminated
// players' slots are released but not refilled.
void game::RefreshTaverns() {
  for (player& each : players) ReleaseTavernHeroes(each.tavernHeroes);
  ReleaseTavernHeroes(mapTavernHeroes);
  for (int i = 0; i < kPlayerCount; ++i) {
    if (!eliminated[i]) FillTavernSlots(players[i].tavernHeroes, setup.townType[i]);
  }
  FillTavernSlots(mapTavernHeroes, -1);
}
