// The set-up block from a scenario's header and the player-slot table.
#include "game/menus/player_slots.h"

#include "game/menus/condition_texts.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/scenario_map.h"
#include "game/state/scenario_records.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <bit>
#include <utility>

// Turns a scenario header into the starting set-up and keeps the table of who plays which colour.
// AssignPlayerSlots reads or copies the header, then deals the colours to humans and computers in
// passes, with gHumanPlayerCount as the number of humans wanted. In playerSlotTable a record in
// players is in use while its netId is not 0, and its colour is -1 until it holds one; colours
// stands in for a colour without a holder. The lookups by id and by colour carry the other
// methods, which change colours and heroes in place.
int gHumanPlayerCount = 1;
std::string gNewGameMapName;
std::unique_ptr<hotSeatNames> gHotSeatNames;

namespace {

// Stored in playerByte where a human's running number, counted from 0, would otherwise stand.
constexpr uint8_t kComputerPlayer = 10;

// Steps from the town one at a time in the direction, wrapping over 0-7,
// until an allowed town is reached.
int stepAllowedTown(uint8_t mask, int town, int step) {
  if (mask == 0) return -1;
  // With no valid town the start is chosen so that the first step lands on an end of the range:
  // town 0 going up, the last town going down.
  int at = town < 0 || town >= kTownTypes ? (step < 0 ? 0 : kTownTypes - 1) : town;
  // A full turn ends on the starting town, so a single allowed town is found again. With towns 0
  // and 2 allowed, going up from 2 wraps past the last town and gives 0.
  for (int i = 0; i < kTownTypes; ++i) {
    at = (at + step + kTownTypes) % kTownTypes;
    if (mask & (1u << at)) return at;
  }
  return -1;
}

// Minutes a turn may take, by the slider's index; 0 for no limit.
constexpr int kTurnMinutes[kTurnDurationCount] = {1, 2, 4, 6, 8, 10, 15, 20, 25, 30, 0};

}  // namespace

int CountAllowedTowns(uint8_t mask) { return std::popcount(mask); }
int PreviousAllowedTown(uint8_t mask, int town) { return stepAllowedTown(mask, town, -1); }
int NextAllowedTown(uint8_t mask, int town) { return stepAllowedTown(mask, town, +1); }

// Index 2 gives 4 * 60000 = 240000. An index out of range gives 0, the same as no limit.
int TurnDurationMilliseconds(int index) {
  if (index < 0 || index >= kTurnDurationCount) return 0;
  return kTurnMinutes[index] * 60000;
}

// Gives -1 when no hero is picked. The index is checked against the list size too, as heroCount
// may be larger than the list.
int32_t playerSlot::ChosenHero() const {
  if (heroIndex < 0 || heroIndex >= heroCount || heroIndex >= kSlotHeroListSize) return -1;
  return heroList[heroIndex];
}

bool AssignPlayerSlots(game& target, const mapHeader* header, std::string* openedPath, std::string* problem,
                       int64_t* modified) {
  gameSetup& setup = target.setup;
  // Stays 0 on the early returns below and becomes 1 only when the set-up is complete.
  setup.headerLoaded = 0;
  setup.byte416 = kSetupAbsent;
  setup.humanCount = static_cast<uint8_t>(gHumanPlayerCount);
  if (header) {
    CopyScenarioHeader(target.header, *header);
  } else if (target.ReadScenarioHeader(target.header, setup.scenarioFileName, openedPath, problem, modified) != 0) {
    return false;
  }
  const mapHeader& read = target.header;
  // A header of another format also returns true, but with headerLoaded still 0 and no colours
  // dealt, so the return value alone does not tell that the set-up is filled.
  if (read.formatId != kScenarioFormatId) return true;
  SetMapDimensions(read.mapSize, read.mapSize);
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    const mapHeaderPlayer& entry = read.players[colour];
    setup.colourOrder[colour] = static_cast<uint8_t>(colour);
    if (entry.canBeHuman || entry.canBeComputer) {
      setup.handicap[colour] = 0;
      setup.townType[colour] = PickRandomFlagIndex(entry.allowedTownTypes, false);
    } else {
      setup.handicap[colour] = kSetupAbsent;
      setup.townType[colour] = -1;
    }
    setup.playerByte[colour] = kSetupAbsent;
    setup.playable[colour] = kSetupAbsent;
  }
  int humans = 0;
  // First come the colours with no choice: human-only ones take the next number even beyond
  // gHumanPlayerCount, computer-only ones go to the computer. Colours open to both are marked
  // playable and wait for the next pass.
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
  // Colours open to both go to humans while some are still wanted, then to the computer. With two
  // humans, colours 0 and 2 open and colour 1 human-only, colour 1 gets number 0, colour 0 gets 1
  // and colour 2 the computer. A colour open to neither stays absent.
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (setup.playerByte[colour] != kSetupAbsent) continue;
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

// Id 0 marks a free record, so it is refused. A known id returns true with its name unchanged;
// false otherwise means the table is full.
bool playerSlotTable::AddPlayer(int32_t netId, const std::string& name) {
  if (netId == 0) return false;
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

// The record is freed in place and the others do not move, so their indexes stay valid.
void playerSlotTable::RemovePlayer(int32_t netId) {
  playerSlot* record = FindByNetId(netId);
  if (!record) return;
  record->netId = 0;
  record->colour = record->town = record->heroIndex = -1;
}

playerSlot* playerSlotTable::FindByNetId(int32_t netId) {
  return const_cast<playerSlot*>(std::as_const(*this).FindByNetId(netId));
}

const playerSlot* playerSlotTable::FindByNetId(int32_t netId) const {
  for (const playerSlot& record : players) {
    // Without the check for 0, a search for id 0 would return a free record.
    if (record.netId == netId && netId != 0) return &record;
  }
  return nullptr;
}

int playerSlotTable::IndexOfPlayer(int32_t netId) const {
  const playerSlot* record = FindByNetId(netId);
  return record ? static_cast<int>(record - players) : -1;
}

bool playerSlotTable::HasPlayer(int32_t netId) const { return FindByNetId(netId) != nullptr; }

int playerSlotTable::ColourOfPlayer(int32_t netId) const {
  const playerSlot* record = FindByNetId(netId);
  return record ? record->colour : -1;
}

playerSlot* playerSlotTable::FindByColour(int colour) {
  return const_cast<playerSlot*>(std::as_const(*this).FindByColour(colour));
}

const playerSlot* playerSlotTable::FindByColour(int colour) const {
  if (colour < 0 || colour >= kPlayerCount) return nullptr;
  for (const playerSlot& record : players) {
    if (record.netId != 0 && record.colour == colour) return &record;
  }
  return nullptr;
}

playerSlot& playerSlotTable::SlotOf(int colour) { return const_cast<playerSlot&>(std::as_const(*this).SlotOf(colour)); }

const playerSlot& playerSlotTable::SlotOf(int colour) const {
  const playerSlot* holder = FindByColour(colour);
  return holder ? *holder : colours[colour];
}

void playerSlotTable::ClearColour(int colour) {
  if (playerSlot* holder = FindByColour(colour)) holder->colour = -1;
}

int playerSlotTable::FirstUncolouredIndex() const {
  for (int i = 0; i < kPlayerCount; ++i) {
    if (players[i].netId != 0 && players[i].colour < 0) return i;
  }
  return -1;
}

int playerSlotTable::CountPlayers(bool colouredOnly) const {
  int count = 0;
  for (const playerSlot& record : players) {
    if (record.netId != 0 && (!colouredOnly || record.colour >= 0)) ++count;
  }
  return count;
}

// A heroId of -1 is never taken, so several players may leave the choice open.
bool playerSlotTable::IsHeroTaken(int32_t heroId, int skipColour) const {
  for (const playerSlot& record : players) {
    if (record.netId == 0 || record.colour < 0 || record.colour == skipColour) continue;
    if (record.ChosenHero() == heroId && heroId >= 0) return true;
  }
  return false;
}

// Passes a colour to the next player in table order. With A on colour 0 and B on 1, the first call
// for 0 gives it to B and leaves A without one. The second gives B colour 1 back and leaves 0
// unheld; the third gives it to A.
void playerSlotTable::RotateColour(int colour) {
  if (colour < 0 || colour >= kPlayerCount) return;
  playerSlot* holder = FindByColour(colour);
  int start;
  if (holder) {
    start = static_cast<int>(holder - players) + 1;
    holder->colour = -1;
  } else {
    // When every player has a colour, the search starts at the first record, whose own colour is
    // then replaced.
    start = std::max(FirstUncolouredIndex(), 0);
  }
  if (colour == lastRotatedColour) {
    if (previousColour >= 0) {
      // The last taker's old colour goes back to the one who gave it up.
      if (holder) holder->colour = previousColour;
      previousColour = -1;
    }
  } else {
    lastRotatedColour = colour;
    previousColour = -1;
    fourthCounter = -1;
  }
  if (start >= kPlayerCount) return;
  for (int i = start; i < kPlayerCount; ++i) {
    playerSlot& taker = players[i];
    if (taker.netId == 0) continue;
    // Remembered so that the next call for the same colour can hand it back; a call for another
    // colour forgets it.
    previousColour = taker.colour;
    taker.colour = colour;
    taker.heroIndex = -1;
    taker.town = -1;
    return;
  }
}

// Walks a ring of -1 (random) and the list's indexes. With three heroes, going up from 2 gives -1
// and going down from -1 gives 2. Heroes held by other colours are skipped, while -1 is always
// accepted; an index out of range starts from -1.
void playerSlotTable::CycleHero(int direction, playerSlot& slot) const {
  const int count = std::clamp(slot.heroCount, 0, kSlotHeroListSize);
  if (count == 0) return;
  int index = slot.heroIndex < -1 || slot.heroIndex >= count ? -1 : slot.heroIndex;
  // At most one full turn of the ring: random ends it anyway.
  for (int step = 0; step <= count; ++step) {
    if (direction < 0) {
      index = index > 0 ? index - 1 : (index == 0 ? -1 : count - 1);
    } else {
      index = index < count - 1 ? index + 1 : -1;
    }
    if (index == -1 || !IsHeroTaken(slot.heroList[index], slot.colour)) break;
  }
  slot.heroIndex = index;
}

// Goes from the highest colour down, so the lower colour keeps a disputed hero: if colours 1 and 4
// share one, 4 moves on and 1 then finds no conflict. CycleHero checks the other holders, so the
// move makes no new clash.
void playerSlotTable::ResolveHeroConflicts() {
  for (int colour = kPlayerCount - 1; colour >= 0; --colour) {
    playerSlot* holder = FindByColour(colour);
    if (!holder) continue;
    const int32_t hero = holder->ChosenHero();
    if (hero >= 0 && IsHeroTaken(hero, colour)) CycleHero(+1, *holder);
  }
}
