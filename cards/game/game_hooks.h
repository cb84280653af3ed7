// Seams through which the engine reaches the parts of the games built
// separately: the score box and the hint picture, the saved game and
// challenge games. Each part fills its hooks as it arrives; a null hook
// is skipped, and a question takes the answer written beside it.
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

struct KVLGameHooks {
  // The score box of the current game drawn at its place (DrawScore).
  void (*drawScore)() = nullptr;
  // The hint picture of quick-help mode (DrawSpecialHintPICT).
  void (*drawHintPicture)(uint8_t hilite) = nullptr;

  // The player's saved game (null, or false: there is none to restore).
  bool (*savedGame)(CSavedGameSummary* summary) = nullptr;
  // CGame::SaveGame and CGame::ReadGame: the game into the saved game,
  // and the piles back from it.
  void (*saveGame)(CGame* game) = nullptr;
  void (*readGame)(CGame* game) = nullptr;

  // The seed of the challenge game being played, and its file's path.
  uint32_t (*challengeSeed)() = nullptr;
  const char* (*challengeFilePath)() = nullptr;
};
extern KVLGameHooks gGameHooks;
