// Seams through which the game state reaches the layers around it: the
// resource manager and text tables (built beside it), and the heroes,
// towns, adventure map, events, network and menus above it. Start-up (or a
// test) fills them in; every hook may be left null, and the caller then
// does what is written beside the hook.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
struct hero;
struct town;

// What the map data reads of a template's DEF sprite. The resource layer
// wraps its sprite handle in one of these; destroying it releases the
// sprite to the resource manager once.
class templateSprite {
 public:
  virtual ~templateSprite() = default;
  // Frames in the sprite's first group; more than one makes the cells that
  // the template covers animated.
  virtual int FirstGroupFrameCount() const = 0;
};

// The resource manager's archives and the global text tables.
struct StateResourceHooks {
  // The bytes of an entry of the sprite archive (names compared as the
  // resource manager compares them); nullopt (or a null hook) when the
  // archive has no such entry.
  std::optional<std::vector<uint8_t>> (*loadSpriteArchiveEntry)(const std::string& name) = nullptr;
  // An entry of the general text table; null (or a null answer) reads as
  // an empty text.
  const char* (*generalText)(int index) = nullptr;
  // The name of player colour 0-7 from the player-colour table; null (or a
  // null answer) reads as an empty text.
  const char* (*playerColourName)(int colour) = nullptr;
};
extern StateResourceHooks gStateResourceHooks;

// Rules of the hero and town records, which live in their own subsystems.
struct StateRecordHooks {
  // hero::Write / hero::Read and town::Write / town::Read in their saved
  // forms: 0, or -1 on a short read or write. A null hook fails the block
  // (-1), so that a save never silently leaves records out.
  int (*writeHero)(const hero& record, ByteWriter& writer) = nullptr;
  int (*readHero)(hero& record, ByteReader& reader) = nullptr;
  int (*writeTown)(const town& record, ByteWriter& writer) = nullptr;
  int (*readTown)(town& record, ByteReader& reader) = nullptr;
  // hero::HasMovementForStep: the movement left covers one more step from
  // the hero's cell. Null answers false.
  bool (*heroHasMovementForStep)(const hero& record) = nullptr;
  // InitBuildingPrerequisites, run by every construction of the game.
  void (*initBuildingPrerequisites)() = nullptr;
};
extern StateRecordHooks gStateRecordHooks;

// The adventure map, recorded events, the network messenger and the menus.
struct StateGameHooks {
  // RecordHideHero for a hero that moves into a town's garrison.
  void (*recordHideHero)(int heroId) = nullptr;
  // Network message 1062 with the hero id; called only in a network game.
  void (*sendHeroToGarrison)(int heroId) = nullptr;
  // Clears the adventure manager's current-hero fields.
  void (*clearAdventureCurrentHero)() = nullptr;
  // The position the puzzle map reveals for a player, from the obelisks it
  // has visited. Null leaves the stored target unchanged.
  mapPoint (*computePuzzleTarget)(int playerIndex) = nullptr;
  // The end-of-game score of a won game (ComputeFinalScore); null gives 0.
  int (*computeFinalScore)() = nullptr;

  // The new-game preparation's calls into its neighbours.
  void (*resetGameState)() = nullptr;          // game::ResetState
  void (*assignPlayerSlots)() = nullptr;       // AssignPlayerSlots(none)
  void (*clearGameOver)() = nullptr;           // gGameOver = 0
  void (*clearTownScreenSwitch)() = nullptr;   // the town screen's display switch
  void (*resetTurnTimer)() = nullptr;          // gTurnTimer
  void (*clearMoveBroadcast)() = nullptr;      // gMoveBroadcast = 0
  void (*resetSpellbookState)() = nullptr;     // ResetSpellbookState
};
extern StateGameHooks gStateGameHooks;

// The general text entry, or an empty text.
std::string GeneralText(int index);
// The player-colour name, or an empty text.
std::string PlayerColourName(int colour);
