// The kingdom overview's state: what it gathers of the local player's
// kingdom when it opens, and the paging of its rows and strip.
#include "game/screens/kingdom_overview.h"

#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"

#include <algorithm>

overviewSelection gOverviewSelection;
overviewState gOverview;

namespace {

// Creatures 0-111 share strip frames in pairs, giving frames 0-55, which end just below
// kStripSpecialMine (56).
constexpr int kLastDwellingCreature = 111;
constexpr int kLastPlainFourthCreature = 115;
constexpr int kSpecialMineResource = 100;

// Sites past the hundredth are dropped silently, so the order of the loops in GatherKingdom
// decides which ones stay: mines, dwellings, garrisons, then the shipyard.
void addToStrip(int frame) {
  if (static_cast<int>(gOverview.strip.size()) < kOverviewStripRoom) gOverview.strip.push_back(frame);
}

}  // namespace

// The reset comes before the index check, so an index outside the players leaves an empty overview
// and not the last kingdom's rows.
void GatherKingdom(game& world, int playerIndex) {
  gOverview.heroCount = 0;
  gOverview.count[kOverviewHeroes] = gOverview.count[kOverviewTowns] = 0;
  gOverview.strip.clear();
  gOverview.stripFirst = 0;
  std::fill(std::begin(gOverview.mineCounts), std::end(gOverview.mineCounts), 0);
  std::fill(std::begin(gOverview.view), std::end(gOverview.view), 0);
  std::fill(std::begin(gOverview.backpackOffset), std::end(gOverview.backpackOffset), 0);
  if (playerIndex < 0 || playerIndex >= static_cast<int>(std::size(world.players))) return;
  const player& owner = world.players[playerIndex];
  const int heroes = std::min<int>(owner.heroCount, kOverviewListedHeroes);
  for (int i = 0; i < heroes; ++i) gOverview.heroes[i] = owner.heroes[i];
  gOverview.heroCount = heroes;
  gOverview.count[kOverviewHeroes] = heroes;
  gOverview.count[kOverviewTowns] = std::min<int>(owner.townCount, static_cast<int>(std::size(owner.towns)));

  for (const mine& m : world.mines) {
    if (m.owner != playerIndex) continue;
    // Tested before the resource, so an abandoned mine gets a strip entry and is left out of
    // mineCounts.
    if (m.abandoned) {
      addToStrip(kStripRandomMine);
    } else if (m.resource < std::size(gOverview.mineCounts)) {
      ++gOverview.mineCounts[m.resource];
    } else if (m.resource == kSpecialMineResource) {
      addToStrip(kStripSpecialMine);
    }
  }
  for (const dwelling& d : world.dwellings) {
    if (d.owner != playerIndex) continue;
    if (d.creatures[0] >= 0 && d.creatures[0] <= kLastDwellingCreature) {
      // Halving gives both creatures of a pair one frame: 14 and 15 both give 7.
      addToStrip(d.creatures[0] / 2);
    } else if (d.creatures[3] > kLastPlainFourthCreature) {
      addToStrip(kStripOtherDwelling);
    }
  }
  for (const garrison& g : world.garrisons) {
    if (g.owner != playerIndex) continue;
    const mapCell* cell = world.map.CellAt(g.x, g.y, g.level);
    // The low 16 bits of the cell's value tell a guarded garrison; a position without a cell
    // counts as unguarded.
    addToStrip(cell && (cell->value & 0xFFFF) != 0 ? kStripGuardedGarrison : kStripGarrison);
  }
  // One entry stands for all the shipyards, however many there are.
  if (!owner.shipyards.empty()) addToStrip(kStripShipyard);
}

// The outer max must come last: with 2 entries the upper bound is -2, which it lifts to 0. With 7
// entries a first row of 5 becomes 3.
int ClampOverviewFirst(int first, int count) { return std::max(0, std::min(first, count - kOverviewRows)); }

int OverviewFirstAfterKey(int key, int first, int count) {
  switch (key) {
    case kKeyHome: return 0;
    case kKeyEnd: return std::max(0, count - kOverviewRows);
    case kKeyPageUp: return std::max(0, first - kOverviewRows);
    case kKeyPageDown: return std::max(0, std::min(first + kOverviewRows, count - kOverviewRows));
    default: return first;
  }
}

// One position for each possible first row, 0 to count - 4: 8 entries give 5 positions.
int OverviewSliderPositions(int count) { return count > kOverviewRows ? count - 3 : 1; }

void ScrollOverviewStripBy(int command) {
  // Negative with fewer than seven sites; the first < last tests then make commands 2 and 3 do
  // nothing.
  const int last = static_cast<int>(gOverview.strip.size()) - kOverviewStripShown;
  int& first = gOverview.stripFirst;
  switch (command) {
    case 0: first = 0; break;
    case 1: if (first > 0) --first; break;
    case 2: if (first < last) ++first; break;
    case 3: if (first < last) first = last; break;
    default: break;
  }
}
