// The player's saved game and the challenge games, which are not built
// yet. Until they are, the engine, the game start, start-up, the players
// and the statistics reach them through this seam: when that part arrives
// it fills the hooks, and then direct calls replace them. A null hook does
// nothing, and a question takes the answer written beside it.
#pragma once

#include <cstdint>
#include <string>

class CGame;

// What a game start needs of the player's saved game.
struct CSavedGameSummary {
  std::string gameName;
  uint32_t randSeed = 0;
  uint8_t gameWon = 0;
  uint8_t winnableDeal = 0;
};

struct KVLSavedGameSeams {
  // The player's saved game (null, or false: there is none to restore).
  bool (*savedGame)(CSavedGameSummary* summary) = nullptr;
  // The saved game's choice, or -1 when the saved game is "No Game" (null: -1).
  int16_t (*savedGameChoice)() = nullptr;
  // CSavedGame::ISavedGame and Load for the current player; answers the
  // saved game's choice, or -1 when there is none (null: -1).
  int16_t (*loadForPlayer)() = nullptr;
  // CGame::SaveGame and CGame::ReadGame: the game into the saved game,
  // and the piles back from it.
  void (*saveGame)(CGame* game) = nullptr;
  void (*readGame)(CGame* game) = nullptr;

  // The challenge game being played: its seed and its file's path, and
  // its result booked in that file (CChallengeGame::UpdateChallengeStats).
  uint32_t (*challengeSeed)() = nullptr;
  const char* (*challengeFilePath)() = nullptr;
  void (*updateChallengeStats)() = nullptr;
};
extern KVLSavedGameSeams gSavedGameSeams;
