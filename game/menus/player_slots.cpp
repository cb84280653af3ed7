// The set-up block from a scenario's header and the player-slot table.
#include "game/menus/player_slots.h"

#include "game/resources/text_tables.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/scenario_map.h"

int gHumanPlayerCount = 1;
std::string gNewGameMapName;

namespace {

constexpr uint8_t kAbsent = 255;
constexpr uint8_t kComputerPlayer = 10;
constexpr int kTextComputerName = 469;

}  // namespace

bool AssignPlayerSlots(game& target, const mapHeader* header, std::string* openedPath) {
  gameSetup& setup = target.setup;
  setup.headerLoaded = 0;
  setup.byte416 = kAbsent;
  setup.humanCount = static_cast<uint8_t>(gHumanPlayerCount);
  if (header) {
    target.header = *header;
  } else if (target.ReadScenarioHeader(target.header, setup.scenarioFileName, openedPath) != 0) {
    return false;
  }
  const mapHeader& read = target.header;
  if (read.formatId != kScenarioFormatId) return true;
  SetMapDimensions(read.mapSize, read.mapSize);
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    const mapHeaderPlayer& entry = read.players[colour];
    setup.colourOrder[colour] = static_cast<uint8_t>(colour);
    if (entry.canBeHuman || entry.canBeComputer) {
      setup.handicap[colour] = 0;
      setup.townType[colour] = PickRandomFlagIndex(entry.allowedTownTypes, false);
    } else {
      setup.handicap[colour] = kAbsent;
      setup.townType[colour] = -1;
    }
    setup.playerByte[colour] = kAbsent;
    setup.playable[colour] = kAbsent;
  }
  int humans = 0;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    const mapHeaderPlayer& entry = read.players[colour];
    if (entry.canBeHuman && entry.canBeComputer) {
      setup.playable[colour] = 1;
    } else if (entry.canBeHuman) {
      setup.playable[colour] = 0;
      setup.playerByte[colour] = static_cast<uint8_t>(humans++);
    } else if (entry.canBeComputer) {
      setup.playerByte[colour] = kComputerPlayer;
      setup.playable[colour] = 0;
    }
  }
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (setup.playerByte[colour] != kAbsent) continue;
    const mapHeaderPlayer& entry = read.players[colour];
    if (humans < gHumanPlayerCount && entry.canBeHuman) {
      setup.playerByte[colour] = static_cast<uint8_t>(humans++);
    } else if (entry.canBeComputer) {
      setup.playerByte[colour] = kComputerPlayer;
    }
  }
  setup.difficulty = 1;
  setup.headerLoaded = 1;
  return true;
}

void playerSlotTable::Init() {
  for (int i = 0; i < 8; ++i) {
    players[i] = playerSlot{};
    players[i].seat = i;
    colours[i] = playerSlot{};
    colours[i].seat = i;
    colours[i].name = GeneralTextOrEmpty(kTextComputerName);
  }
  lastRotatedColour = -1;
  playerCount = 0;
  previousColour = -1;
  fourthCounter = -1;
}

bool playerSlotTable::AddPlayer(int32_t netId, const std::string& name) {
  if (FindByNetId(netId)) return true;
  for (playerSlot& record : players) {
    if (record.netId != 0) continue;
    record.netId = netId;
    record.name = name;
    record.colour = record.town = record.heroIndex = -1;
    return true;
  }
  return false;
}

playerSlot* playerSlotTable::FindByNetId(int32_t netId) {
  for (playerSlot& record : players) {
    if (record.netId == netId && netId != 0) return &record;
  }
  return nullptr;
}
