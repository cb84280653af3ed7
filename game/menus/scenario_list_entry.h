// One row of the scenario selection window's list: what the window keeps
// of a scenario map or saved game once its header was read.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/state/scenario_records.h"

#include <cstdint>
#include <string>

struct scenarioListEntry {
  // The file's header with its conditions, name and description.
  mapHeader header;
  gameSetup setup;
  uint8_t heroOwner[hero::kIds] = {};
  std::string fileName;
  // Seconds since 1970, from the file system.
  int64_t modified = 0;
  // Saved games only: the eliminated colours and the colours a human played.
  uint8_t eliminated[kPlayerCount] = {};
  int32_t humanFlags[kPlayerCount] = {};

  // The defaults before a file is read: no conditions, the set-up of a
  // fresh game (colours in order, starting hero 255 and bonus 3, turn
  // duration 10, difficulty 1).
  scenarioListEntry();

  // The condition kinds as the list shows and sorts them: -1 for none and
  // for a kind outside the table.
  int VictoryKind() const;
  int LossKind() const;

  // The 1,428-byte form a host sends whole (lobby_messages.cpp): 0 the
  // victory record (72), 72 the loss record (36), 108 the header's first
  // 316 bytes, 424 the set-up block (436), 860 32 bytes unused, 892 the
  // hero owner bytes (128), 1020 name (61), 1081 description (301), 1382 2
  // unused, 1384 file time (int32), 1388 eliminated flags (8), 1396 the
  // human flags (eight int32). The file name is the set-up block's.
  static constexpr size_t kWireSize = 1428;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// The game's set-up block as a fresh game has it.
gameSetup FreshGameSetup();

// The entry of a file that is there but cannot be used: no conditions, no
// set-up, a format that cannot be started, the file's name as its name and
// the reason as its description.
void MarkUnusable(scenarioListEntry& entry, const std::string& fileName, const std::string& why);
