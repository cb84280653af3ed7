// The kingdom overview's state, kept from one opening to the next: the
// mode (heroes or towns), the first row shown in each, the local player's
// heroes with each one's artifact view and backpack offset, the strip of
// the kingdom's other sites with the mine counts, and the town a click on a
// town's picture chose; with the paging of the rows and the strip.
#pragma once

#include <cstdint>
#include <vector>

class game;

inline constexpr int kOverviewHeroes = 0;
inline constexpr int kOverviewTowns = 1;
inline constexpr int kOverviewRows = 4;
inline constexpr int kOverviewStripShown = 7;
inline constexpr int kOverviewStripRoom = 100;
inline constexpr int kOverviewListedHeroes = 8;

// "FlagPort.def" frames of the strip besides the dwellings' (creature / 2).
inline constexpr int kStripSpecialMine = 56;
inline constexpr int kStripGarrison = 57;
inline constexpr int kStripGuardedGarrison = 58;
inline constexpr int kStripRandomMine = 59;
inline constexpr int kStripOtherDwelling = 60;
inline constexpr int kStripShipyard = 61;

// What a town-picture click chose: kind 2 and the town's index; (-1, -1)
// none.
inline constexpr int kOverviewSelectTown = 2;
struct overviewSelection {
  int32_t kind = -1;
  int32_t index = -1;
};
extern overviewSelection gOverviewSelection;

struct overviewState {
  int mode = kOverviewHeroes;
  int first[2] = {0, 0};
  int count[2] = {0, 0};
  // The local player's heroes in its record's order.
  int heroes[kOverviewListedHeroes] = {};
  int heroCount = 0;
  // Per listed hero: 0 worn slots 0-8, 1 worn slots 9-17, 2 the backpack;
  // and the first backpack entry shown.
  uint8_t view[kOverviewListedHeroes] = {};
  uint8_t backpackOffset[kOverviewListedHeroes] = {};
  // The strip's frames (the first hundred sites) and its first shown.
  std::vector<int> strip;
  int stripFirst = 0;
  int mineCounts[7] = {};
};
extern overviewState gOverview;

// Reads the player's heroes, towns, mines, dwellings, garrisons and
// shipyards into the state: counts, hero list (views and offsets 0), mine
// counts and strip (first entry 0). The mode and first rows are kept.
void GatherKingdom(game& world, int playerIndex);

// The first row kept inside 0 .. count - 4.
int ClampOverviewFirst(int first, int count);
// The first row after the key (Home, End, Page Up, Page Down; any other
// leaves it).
int OverviewFirstAfterKey(int key, int first, int count);
// The slider's positions for a mode's count.
int OverviewSliderPositions(int count);
// The strip moved by the command: 0 to the start, 1 up one, 2 down one,
// 3 to the end; never past either end.
void ScrollOverviewStripBy(int command);
