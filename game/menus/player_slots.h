// Who plays which colour before a game starts: the set-up block filled
// from a scenario's header (AssignPlayerSlots), the player-slot table the
// selection window keeps of the people at the machine and the computer
// colours, the allowed-town steps of the town arrows, the turn durations
// and the globals the new game reads.
#pragma once

#include "game/state/scenario_records.h"
#include "game/state/starting_bonuses.h"

#include <cstdint>
#include <memory>
#include <string>

class game;

// The number of human players of the game being set up.
extern int gHumanPlayerCount;
// The file name of the map to start.
extern std::string gNewGameMapName;

// The set-up block for the scenario: clears the header-loaded flag, sets
// byte 416 to 255 and the human count to gHumanPlayerCount, takes the
// given header (or reads the header of the set-up block's file name) and,
// for a valid scenario (format 14), gives every colour its presence,
// random allowed town, player byte (human numbers up to gHumanPlayerCount,
// else 10 for a computer) and playable byte, difficulty 1 and the
// header-loaded flag. Answers whether the header could be had; openedPath
// receives the file read, problem why a damaged one cannot be used, and
// modified the time the file read was last changed (as ReadScenarioHeader's).
bool AssignPlayerSlots(game& target, const mapHeader* header, std::string* openedPath = nullptr,
                       std::string* problem = nullptr, int64_t* modified = nullptr);

// The number of set bits of an allowed-town mask.
int CountAllowedTowns(uint8_t mask);
// The allowed town before (after) the given one, cyclically over 0-7. A
// town of -1 counts as before town 0, so stepping left starts at 7 and
// right at 0; an empty mask answers -1.
int PreviousAllowedTown(uint8_t mask, int town);
int NextAllowedTown(uint8_t mask, int town);

// The turn durations of the set-up's slider, indices 0-10: the time a
// player has for a turn in milliseconds, 0 (index 10 and anything outside
// the table) for no limit.
inline constexpr int kTurnDurationCount = 11;
inline constexpr int kNoTurnLimitIndex = 10;
int TurnDurationMilliseconds(int index);

// The most heroes a slot's list offers.
inline constexpr int kSlotHeroListSize = 16;

// One person or computer colour at the set-up: network id (0 free), name
// and the choices.
struct playerSlot {
  int32_t netId = 0;
  std::string name;
  // Index into heroList, -1 random.
  int32_t heroIndex = -1;
  // Town type 0-7, -1 random.
  int32_t town = -1;
  int32_t heroCount = 0;
  int32_t heroList[kSlotHeroListSize] = {};
  int32_t bonus = kBonusRandom;
  int32_t colour = -1;
  int32_t seat = -1;
  uint8_t handicap = 0;

  // The hero at the choice index; -1 for random and for an index outside
  // the list.
  int32_t ChosenHero() const;

  // The 120-byte form the lobby sends (lobby_messages.cpp): 0 network id,
  // 4 name (24), 28 hero choice, 32 town, 36 hero count, 40 sixteen hero
  // ids, 104 bonus, 108 colour, 112 seat, 116 handicap, 3 bytes unused.
  // Read refuses a value outside its table: hero count above 16, a listed
  // hero id that is none, a choice outside -1 .. count - 1, town outside
  // -1-7, bonus outside 0-3, colour or seat outside -1-7, handicap above 2.
  static constexpr size_t kWireSize = 120;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Eight records of people (by network id) and eight by colour: the slot of
// a colour is the network record that plays it, else its colour record.
struct playerSlotTable {
  playerSlot players[kPlayerCount];
  playerSlot colours[kPlayerCount];
  int32_t lastRotatedColour = -1;
  int32_t playerCount = 0;
  int32_t previousColour = -1;
  int32_t fourthCounter = -1;

  void Init();
  // Nothing when the id is there; false when all eight records are taken.
  bool AddPlayer(int32_t netId, const std::string& name);
  void RemovePlayer(int32_t netId);
  // Null (-1, false) when absent.
  playerSlot* FindByNetId(int32_t netId);
  const playerSlot* FindByNetId(int32_t netId) const;
  int IndexOfPlayer(int32_t netId) const;
  bool HasPlayer(int32_t netId) const;
  int ColourOfPlayer(int32_t netId) const;
  // The network record playing the colour; null when none does or the
  // colour is outside 0-7.
  playerSlot* FindByColour(int colour);
  const playerSlot* FindByColour(int colour) const;
  // The record of a colour no network record plays (colour 0-7).
  playerSlot& ColourRecord(int colour) { return colours[colour]; }
  // The network record playing the colour, else its colour record
  // (colour 0-7).
  playerSlot& SlotOf(int colour);
  const playerSlot& SlotOf(int colour) const;
  // The holder of the colour loses it.
  void ClearColour(int colour);
  // The first occupied network record without a colour; -1 when none.
  int FirstUncolouredIndex() const;
  // Occupied network records, only those with a colour when asked.
  int CountPlayers(bool colouredOnly) const;
  // Another colour's network record chose this hero.
  bool IsHeroTaken(int32_t heroId, int skipColour) const;
  // Hands the colour to the next network player after its holder, and back
  // to the last taker's previous colour when the same colour is clicked
  // again.
  void RotateColour(int colour);
  // Moves the slot's hero choice through random, 0 .. count - 1 in a ring
  // (direction -1 or +1), stopping at random or at the first hero no
  // other player has chosen. Nothing with an empty list.
  void CycleHero(int direction, playerSlot& slot) const;
  // From colour 7 down: a network player whose hero another player chose
  // too moves on to the next free one.
  void ResolveHeroConflicts();
};

// The hot-seat dialog's names, in the order typed; the selection window
// makes them the network records 1, 2, ... and the record goes with it.
struct hotSeatNames {
  int32_t count = 0;
  char names[kPlayerCount][21] = {};
};
extern std::unique_ptr<hotSeatNames> gHotSeatNames;
