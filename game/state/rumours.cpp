// The weekly tavern rumour: a general rumour from the table, one of the
// scenario's own, or news of the player who leads in something or of where
// the grail lies.
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/player_ranking.h"
#include "game/state/tavern_rumours.h"

#include <algorithm>
#include <cstring>
#include <string_view>

// One roll picks where the next rumour comes from, and the text chosen is left in rumourText. The
// table's lines and the scenario's own rumours each carry a mark once shown, and draws are made
// among the unmarked ones, so none repeats until its whole set is used up. A source with nothing
// to tell falls back on the table. LoadTavernRumours has to fill the table first: until then its
// entries are null and come out as empty text.
const char* gTavernRumours[kTavernRumourCount] = {};

namespace {

constexpr const char* kRumourTable = "randtvrn.txt";
constexpr int kFirstRankingText = 209;  // categories 6-9
constexpr int kGrailTerrainText = 213;
constexpr int kGrailDirectionText = 264;  // 265 underground
constexpr int kFirstDirectionLine = 143;
constexpr int kFirstTerrainLine = 153;
constexpr int kTerrainLines = 10;
constexpr int kRankingAttempts = 200;

const char* orEmpty(const char* text) { return text ? text : ""; }

// Thirds of the map across and down: 0 north-west, 1 north, 2 north-east,
// 3 east, 4 south-east, 5 south, 6 south-west, 7 west, 8 the middle.
int directionOf(int x, int y, int size) {
  // On a map of size 36 the limits are 11.88 and 23.76, so 0-11 gives 0, 12-23 gives 1 and 24-35
  // gives 2; x 30, y 5 is then row 0, column 2: north-east.
  auto third = [size](int at) { return at < 0.33 * size ? 0 : at > 0.66 * size ? 2 : 1; };
  static constexpr int kByThirds[3][3] = {{0, 1, 2}, {7, 8, 3}, {6, 5, 4}};
  return kByThirds[third(y)][third(x)];
}

}  // namespace

bool LoadTavernRumours() {
  TTextResource* table = ResourceManager::GetTextResource(kRumourTable);
  if (!table) return false;
  // Checked before any pointer is stored, so a table that is refused can be released with nothing
  // pointing into it.
  if (!TableHasLines(kRumourTable, table->GetLineCount(), kTavernRumourCount)) {
    ResourceManager::Release(table);
    return false;
  }
  // The table stays loaded: the rumours point into it for the run.
  for (int i = 0; i < kTavernRumourCount; ++i) gTavernRumours[i] = table->GetLine(i);
  return true;
}

void game::PickGeneralRumour() {
  int unused = static_cast<int>(std::count(std::begin(rumourFlags), std::end(rumourFlags), 0));
  // With every line used the marks are cleared, so the last one shown may come up again at once.
  if (unused == 0) {
    std::fill(std::begin(rumourFlags), std::end(rumourFlags), 0);
    unused = kTavernRumourCount;
  }
  int n = RandomInRange(1, unused);
  for (int i = 0; i < kTavernRumourCount; ++i) {
    // A marked line is passed over before n is lowered, so n counts unmarked lines only: with
    // marks 1, 0, 0 and n 2, the third line is taken.
    if (rumourFlags[i] || --n != 0) continue;
    rumourFlags[i] = 1;
    FormatInto(rumourText, sizeof rumourText, "%s", orEmpty(gTavernRumours[i]));
    return;
  }
}

void game::PickMapRumour() {
  // An empty list must leave here, or the draw below would be from 1 to 0.
  if (mapRumours.empty()) {
    PickGeneralRumour();
    return;
  }
  auto unshown = [](const mapRumour& rumour) { return rumour.shown == 0; };
  int count = static_cast<int>(std::count_if(mapRumours.begin(), mapRumours.end(), unshown));
  if (count == 0) {
    for (mapRumour& rumour : mapRumours) rumour.shown = 0;
    count = static_cast<int>(mapRumours.size());
  }
  int n = RandomInRange(1, count);
  for (mapRumour& rumour : mapRumours) {
    if (rumour.shown || --n != 0) continue;
    rumour.shown = 1;
    // Passed as an argument, not as the format, so a percent sign in the scenario's text is
    // printed as it stands.
    FormatInto(rumourText, sizeof rumourText, "%s", rumour.text.c_str());
    return;
  }
}

void game::ChooseSpecialRumour() {
  if (RandomInRange(1, 100) <= 79 && DaysPlayed() > 1) {
    for (int attempt = 0; attempt < kRankingAttempts; ++attempt) {
      const int category = RandomInRange(6, 9);
      int32_t values[kPlayerCount] = {};
      uint8_t ranked[kPlayerCount] = {};
      ComputePlayerRanking(category, values, ranked);
      SortPlayerRanking(values, ranked);
      // A tie for first place has no single leader, so another category is drawn; the limit on
      // attempts ends the loop when every category is tied.
      if (values[0] == values[1]) continue;
      const std::string leader = GetPlayerName(ranked[0]);
      // The text is itself the format that takes the leader's name: category 8 uses text 211.
      FormatInto(rumourText, sizeof rumourText, orEmpty(GetGeneralText(kFirstRankingText + category - 6)),
                 leader.c_str());
      return;
    }
  }
  if (!grailBuried) {
    PickGeneralRumour();
    return;
  }
  if (RandomInRange(1, 100) <= 50) {
    const int direction = directionOf(grailX, grailY, map.size);
    FormatInto(rumourText, sizeof rumourText, orEmpty(GetGeneralText(kGrailDirectionText + (grailLevel == 1 ? 1 : 0))),
               orEmpty(gArrayText[kFirstDirectionLine + direction]));
    return;
  }
  const mapCell* cell = map.CellAt(grailX, grailY, grailLevel);
  // No cell, or a terrain outside 0-9, leaves the name null, and the rumour is written with an
  // empty name.
  const int terrain = cell ? cell->terrain : -1;
  const char* name = terrain >= 0 && terrain < kTerrainLines ? gArrayText[kFirstTerrainLine + terrain] : nullptr;
  FormatInto(rumourText, sizeof rumourText, orEmpty(GetGeneralText(kGrailTerrainText)), orEmpty(name));
}

void game::ChooseWeeklyRumour() {
  // The shares are 32, 33 and 35 in a hundred.
  const int r = RandomInRange(1, 100);
  if (r <= 32) {
    PickGeneralRumour();
  } else if (r <= 65) {
    PickMapRumour();
  } else {
    ChooseSpecialRumour();
  }
}
