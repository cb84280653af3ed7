// The side tables of the map data: the larger per-object records that an
// object's value word indexes (messages with guards, monster treasures,
// rewards, seer-hut quests), and the timed and town events of the map.
#pragma once

#include "game/state/army_group.h"

#include <cstdint>
#include <string>
#include <vector>

struct guardedMessage {
  std::string message;
  uint8_t hasGuards = 0;
  armyGroup guards;
};

struct monsterTreasure {
  std::string message;
  int32_t resources[7] = {};
  int32_t artifact = -1;
};

struct rewardSkill {
  int32_t skill = 0;
  int32_t level = 0;
};

struct rewardRecord {
  guardedMessage guarded;
  uint8_t hasMessage = 0;
  int32_t experience = 0;
  int32_t spellPoints = 0;
  int8_t morale = 0;
  int8_t luck = 0;
  int32_t resources[7] = {};
  int8_t primarySkills[4] = {};
  std::vector<rewardSkill> skills;
  std::vector<int32_t> artifacts;
  std::vector<int32_t> spells;
  armyGroup creatures;
};

// A seer hut's quest (22 bytes in files).
struct questRecord {
  int32_t quest = 0;
  int32_t type = 0;
  int32_t firstParameter = 0;
  int32_t secondParameter = 0;
  uint8_t status = 0;
  uint8_t statusByte2 = 0;
  uint8_t teamBits = 0;
  uint8_t playerBits = 0;
  uint8_t giverSubtype = 0;
  uint8_t textIndex = 0;
};

struct timedEvent {
  std::string message;
  int32_t resources[7] = {};
  uint8_t players = 0;  // bit i = colour i
  uint8_t appliesToComputer = 0;
  uint16_t firstDay = 0;  // days counted from 1
  uint16_t interval = 0;  // 0 = once
};

struct townEvent {
  timedEvent event;
  uint8_t town = 0;
  uint64_t buildings = 0;
  uint16_t creatures[7] = {};
};
