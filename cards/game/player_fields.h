// The current player's record as the games and the application read it
// while they run: the option switches and the figures of the game in
// play, the player's name and the ids of its saved game and move history.
// The player's part hands out its record itself (CPlayer derives
// from CGamePlayerFields), so what runs and what is stored are one record.
#pragma once

#include "cards/game/table_state.h"

#include <array>
#include <cstdint>
#include <string>

// Values are those of a new player.
struct CGamePlayerFields {
  // Option switches: on only while they hold exactly 1 (IsOn).
  int16_t soundOn = 1;
  int16_t musicOn = 1;
  int16_t showQuickHelp = 1;  // quick-help mode: the hint picture shows
  int16_t leftHanded = 0;
  int16_t winnableGamesOn = 0;
  int16_t flyingCardsOn = 1;
  int16_t autoPlayUpOn = 1;  // safe cards play up to the foundations
  int16_t showStatsAfterGame = 1;
  int16_t showScore = 1;
  int16_t showPlayableCards = 1;
  int16_t askIfTheyWantToGiveUp = 1;
  int16_t playRandomGames = 0;
  int16_t useWeaselVoice = 1;  // spoken comments on
  // Kept as numbers.
  int16_t musicFollowsFocus = 1;
  int16_t useExternalMidiPlayer = 0;

  // The game in play.
  int32_t undosThisGame = 0;
  int32_t elapsedTime = 0;   // seconds spent on the game before the timer's present run
  int16_t currentScore = 0;  // the score frozen at the first counted cheat
  int16_t undoID = -1;       // id of the 'undh' and 'undm' records, -1 while none
  int16_t savedGameID = -1;  // id of the 'save' record, -1 while none
  std::string name;          // the player's name, at most 21 characters
  int16_t backgroundKind = 4;
  std::array<int32_t, kNumberOfGameChoices> gamesPlayed{};
  std::array<int32_t, kNumberOfGameChoices> winnableGamesPlayed{};
};

// An option switch counts as on only when it holds exactly 1; a switch is
// set to 1 or 0.
constexpr bool IsOn(int16_t option) { return option == 1; }
constexpr int16_t OnOff(bool on) { return on ? 1 : 0; }

// The current player's record (KVLApplication::CurrentPlayerFields), or,
// without a player, a stand-in the games keep: a new player's values, but
// quiet (no quick help, score, playable-card highlight or spoken comments).
CGamePlayerFields& PlayerFields();
// The values that stand-in starts with.
CGamePlayerFields QuietPlayerFields();
