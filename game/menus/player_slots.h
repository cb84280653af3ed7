// Who plays which colour before a game starts: the set-up block filled
// from a scenario's header (AssignPlayerSlots), the player-slot table the
// selection window keeps of the people at the machine, and the globals the
// new game reads.
#pragma once

#include <cstdint>
#include <string>

class game;
struct mapHeader;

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
// receives the file read.
bool AssignPlayerSlots(game& target, const mapHeader* header, std::string* openedPath = nullptr);

// One person at the set-up: network id (0 free), name and the choices.
struct playerSlot {
  int32_t netId = 0;
  std::string name;
  int32_t heroIndex = -1;
  int32_t town = -1;
  int32_t bonus = 3;
  int32_t colour = -1;
  int32_t seat = -1;
  uint8_t handicap = 0;
};

// Eight records of people (by network id) and eight by colour.
struct playerSlotTable {
  playerSlot players[8];
  playerSlot colours[8];
  int32_t lastRotatedColour = -1;
  int32_t playerCount = 0;
  int32_t previousColour = -1;
  int32_t fourthCounter = -1;

  void Init();
  // Nothing when the id is there; false when all eight records are taken.
  bool AddPlayer(int32_t netId, const std::string& name);
  // Null when absent.
  playerSlot* FindByNetId(int32_t netId);
};
