// The player's saved game and the challenge games, which are not built
// yet. Until they are, the engine, the game start, start-up, the players
// and the statistics reach them through this seam: when that part arrives
// it fills the hooks, and then direct calls replace them. Until then each
// hook does nothing, and a question gets the answer written beside it.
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
  // The player's saved game, false when there is none to restore (none yet).
  bool (*savedGame)(CSavedGameSummary* summary) = [](CSavedGameSummary*) { return false; };
  // The saved game's choice, or -1 when the saved game is "No Game" (none yet: -1).
  int16_t (*savedGameChoice)() = []() -> int16_t { return -1; };
  // CSavedGame::ISavedGame and Load for the current player; answers the
  // saved game's choice, or -1 when there is none (none yet: -1).
  int16_t (*loadForPlayer)() = []() -> int16_t { return -1; };
  // CGame::SaveGame and CGame::ReadGame: the game into the saved game,
  // and the piles back from it.
  void (*saveGame)(CGame* game) = [](CGame*) {};
  void (*readGame)(CGame* game) = [](CGame*) {};

  // The challenge game being played (only the challenge part starts one):
  // its seed and its file's path (none yet: 0 and null), and its result
  // booked in that file (CChallengeGame::UpdateChallengeStats).
  uint32_t (*challengeSeed)() = []() -> uint32_t { return 0; };
  const char* (*challengeFilePath)() = []() -> const char* { return nullptr; };
  void (*updateChallengeStats)() = [] {};
};
extern KVLSavedGameSeams gSavedGameSeams;
