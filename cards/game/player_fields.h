// What the games keep up to date in the current player's record. The
// player's part hands out the fields of its record itself (CPlayer derives
// from CGamePlayerFields), so that the games and the record never disagree.
#pragma once

#include "cards/game/table_state.h"

#include <array>
#include <cstdint>

struct CGamePlayerFields {
  int32_t undosThisGame = 0;
  int32_t elapsedTime = 0;   // seconds spent on the game before the timer's present run
  int16_t currentScore = 0;  // the score frozen at the first counted cheat
  int16_t undoID = -1;       // id of the 'undh' and 'undm' records, -1 while none
  int16_t backgroundKind = 4;
  std::array<int32_t, kNumberOfGameChoices> gamesPlayed{};
  std::array<int32_t, kNumberOfGameChoices> winnableGamesPlayed{};
};

// The current player's fields (KVLApplication::CurrentPlayerFields), or,
// without a player, a stand-in the games keep.
CGamePlayerFields& PlayerFields();
