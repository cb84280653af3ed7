// The thieves guild: every player still in the game compared, a table of
// ranking categories with each player's flag in the rank column it earned,
// and below it a column per player with its banner, best hero, kind and
// most valuable creature. How much shows depends on the information level:
// the viewing player's towns with a tavern, or everything from the map.
#pragma once

#include "game/state/army_group.h"
#include "game/popups/adv_popup.h"

class TResourceDisplay;

// Item ids: strips 700 + k, rank headings 800 + c, banners 900 + c, a
// column's best hero 750 + c and its creature 850 + c, the hero's attack
// c + 1, defence c + 10, spell power c + 20 and knowledge c + 30.
enum : int {
  kGuildRankBackground = 0,
  kGuildRankStatusBar = 40,
  kGuildRankStatusText = 41,
  kGuildRankFirstLabel = 604,  // categories 0-8: 604-612
  kGuildRankHeroLabel = 620,
  kGuildRankKindLabel = 621,
  kGuildRankCreatureLabel = 622,
  kGuildRankFirstStrip = 700,
  kGuildRankFirstHero = 750,
  kGuildRankFirstHeading = 800,
  kGuildRankFirstCreature = 850,
  kGuildRankFirstBanner = 900,
  kGuildRankClose = 30720,
};
// The level from the map: everything shows.
inline constexpr int kGuildRankEverything = 99;
// The level that stands for the viewing player's towns with a tavern.
inline constexpr int kGuildRankOwnTaverns = -1;
// Arraytxt's lines of the players' kinds: three computer kinds, then human.
inline constexpr int kArrayTextPlayerKinds = 132;

class TThievesGuildWindow : public CAdvPopup {
 public:
  explicit TThievesGuildWindow(int level);
  ~TThievesGuildWindow() override;

  int HandleMessage(uiEvent* event) override;
  // Fills the table and the columns for the level.
  void Fill(int level);
  // The status text of the item, drawn at once.
  void ShowStatus(int itemId);

  // The rows the level shows: 2, 4, 6, 8 or 9.
  static int RowsForLevel(int level);

  // The player of each column, -1 for a column nobody takes.
  int columnPlayers[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // The columns' best heroes (-1 none), the copies of the armies holding
  // their best creatures and the slots of those creatures (-1 none).
  int32_t bestHeroIds[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  armyGroup bestArmies[8];
  int32_t bestSlots[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  TResourceDisplay* resourceBar = nullptr;

 private:
  int lastHovered_ = -1;
};

