// The record of one of the eight players of a game, held in colour order
// inside the game object: its roaming heroes and towns, selections, tavern
// offers, resources and income, network identity and name, and whether it
// is human and plays at this machine.
#pragma once

#include "game/resources/palette.h"
#include "game/state/map_point.h"
#include "game/state/owned_objects.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
struct town;

inline constexpr int kMaxPlayerHeroes = 8;
inline constexpr int kMaxPlayerTowns = 72;
inline constexpr uint8_t kNoTown = 255;
inline constexpr int kDefaultComputerNameText = 469;

// Whether index names one of the players (0-7).
inline bool IsPlayerIndex(int index) { return index >= 0 && index < kPlayerCount; }
// A player, or -1 for none (as events and battles name a side's owner).
inline bool IsPlayerOrNone(int value) { return value == -1 || IsPlayerIndex(value); }
// A player's colour, or 255 for none (as conditions and turn messages
// carry it).
inline bool IsColourOrNone(int colour) { return colour == 255 || IsPlayerIndex(colour); }

// The room of a player's name, its ending zero included.
inline constexpr int kPlayerNameLength = 21;

// A player's townLossCountdown while no count of days without a town runs.
inline constexpr uint8_t kTownLossNotCounting = 255;

// The network lobby's record of a player who joins as a human.
struct playerIdentity {
  int32_t netId = 0;
  std::string name;
};

// The computer player's planning figures for this player, worked out again
// on each of its turns and never saved: the worth of one unit of each
// resource and the mean worth of a unit of material.
struct playerPlanning {
  double resourceWeight[kResourceCount] = {};
  int32_t meanMaterialWeight = 0;
};

// Cleared by a reset; the daily income in resource order, then the
// computer player's planning figures for this player.
struct playerIncomeBlock {
  int32_t dailyIncome[kResourceCount] = {};
  playerPlanning planning;
};

struct player {
  static constexpr int kSavedSize = 142;

  int8_t colour = 0;
  uint8_t heroCount = 0;
  int8_t selectedHero = 0;  // hero id, -1 none
  int32_t heroes[kMaxPlayerHeroes] = {};  // in the order gained, -1 fills the tail
  int32_t tavernHeroes[2] = {};
  uint8_t spareByte = 0;
  int32_t personality = 0;
  uint8_t extraPuzzlePieces = 0;
  mapPoint puzzleTarget;
  uint8_t townLossCountdown = 0;  // kTownLossNotCounting while not counting
  uint8_t townCount = 0;
  uint8_t selectedTown = 0;  // town id, 255 none
  uint8_t towns[kMaxPlayerTowns] = {};  // in the order gained, 255 fills the tail
  uint8_t firstBattleNotice = 0;
  std::vector<mapPoint> shipyards;
  int32_t resources[kResourceCount] = {};
  uint32_t visitedSubtypes[4] = {};
  int32_t netId = 0;
  char name[kPlayerNameLength] = {};
  uint8_t playsHere = 0;
  uint8_t human = 0;
  int32_t quickCombat = 0;
  playerIncomeBlock income;
  // The computer player's mean value of an artifact to this player, worked
  // out again at the start of each of its turns.
  float aiAverageArtifactValue = 0;

  void Reset();
  // The amounts of resources 0-6 weighed by the planning weights: the six
  // materials summed with a truncation after each, then the gold.
  int32_t ValueOfResources(const std::array<int32_t, kResourceCount>& amounts) const;
  void SetName(const std::string& text);
  // Name and network id from the lobby; the plays-here flag stays.
  void SetHuman(const playerIdentity& identity);
  void SetComputer();
  bool IsHuman() const { return human != 0; }
  bool IsLocalHuman() const { return human != 0 && playsHere != 0; }
  // The name to show: the colour's name for a computer player still named
  // with the default computer name and for a human named "Player"; the
  // first letter is upper-cased (in the stored name too).
  std::string GetName();
  // Index in the lists, -1 when absent (or the id is -1).
  int FindHero(int heroId) const;
  // Appends a hero to the list; false, with nothing changed, when it holds
  // 8 already.
  bool AddHero(int heroId);
  // Takes a hero out of the list: later ids move down and -1 fills the
  // tail. Nothing when it is not there.
  void RemoveHero(int heroId);
  int FindTown(int townId) const;
  // The next hero after the selected one, wrapping round to it, that can
  // still move and is not asleep; -1 when none can.
  int GetNextHeroWithMoves() const;
  bool HasHeroWithMoves() const;
  // The town after the selected one, wrapping; the first when none is
  // selected; -1 when the player has no town or the selected town is not
  // in the list.
  int GetNextTown() const;
  bool HasCapitol() const;
  // Moves the town's visiting hero into its garrison, taking the town's
  // own troops into the hero's army; false, with nothing changed, when the
  // town has no visiting hero, already has a garrison hero, or the troops
  // do not fit.
  bool MoveHeroToGarrison(town& target);
  // Takes one of the player's heroes off the map and out of its list into
  // a town's garrison: recorded and sent for the other players, and no
  // longer selected.
  void HideHeroInGarrison(int heroId);
  // The puzzle target read afresh from the uncovered puzzle map.
  void SetPuzzleTarget(int playerIndex);
  // Doll slots holding the artifact over the player's roaming heroes and
  // the garrison heroes of its towns.
  int CountArtifact(int artifactId) const;

  // The 142-byte saved form; read is false on a short read or when the
  // counts exceed the lists.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

void SetPlayerPuzzleTarget(int playerIndex);
int CountObelisksVisited(int playerIndex);
