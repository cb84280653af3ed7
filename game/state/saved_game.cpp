// The saved-game file, version 17: the whole game object block by block in
// a fixed order (the head that the load window reads alone, then the
// rumours, the map, the owned objects, players, towns, heroes, the grail,
// the calendar, the shroud and the lists the map objects index), and what
// a load rebuilds from it. Each record goes through its own codec; the
// blocks of no single record are in saved_game_blocks.cpp.
#include "game/state/saved_game.h"

#include "game/heroes/artifact_tables.h"
#include "game/net/net_globals.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/game_file_statics.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/window_manager.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

int32_t gSavedGameHumanFlags[kPlayerCount] = {};

namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kReservedSize = 32;
constexpr int kCampaignHeroPoolLimit = 8;

// A hero's owner byte: a colour, free, in a tavern or in a prison.
bool isOwnerByte(uint8_t owner) {
  return owner < kPlayerCount || owner == kHeroFree || owner == kHeroInTavern || owner == kHeroInPrison;
}

bool isHeroOrNone(int32_t id) { return id == -1 || IsValidHeroId(id); }

bool isArtifactOrNone(int32_t id) { return id == -1 || IsValidArtifactId(id); }

int fail(std::string* problem, const char* why) {
  if (problem) *problem = why;
  return -1;
}

// A field of bytes read whole.
template <typename T, size_t N>
void readArray(ByteReader& reader, T (&values)[N]) {
  static_assert(sizeof(T) == 1);
  reader.bytes(values, N);
}

}  // namespace

bool CompareCarryOverHeroes(const hero& first, const hero& second) {
  const int firstRank = first.GetCarryOverRank();
  const int secondRank = second.GetCarryOverRank();
  if (firstRank != secondRank) return firstRank > secondRank;
  return first.experience > second.experience;
}

void game::CarryCampaignHeroesOver() {
  const int c = campaign.campaignId;
  const int s = campaign.scenarioIndex;
  if (c < 0 || c >= campaignState::kCampaigns || s < 0 || s >= campaignState::kScenarios) return;
  if (!campaign.scenarioWon[c][s]) return;
  const campaignScenarioRecord& rules = campaign.scenarioRules[c][s];
  const int block = rules.carryOutBlock;
  if (block == 3) {
    ClearCampaignCarryOver(campaign, 0);
    ClearCampaignCarryOver(campaign, 1);
  } else {
    ClearCampaignCarryOver(campaign, block);
  }
  if (rules.carryOutCount > 0 && (block == 0 || block == 1)) {
    const int local = GetLocalPlayerIndex();
    // One of the third campaign's heroes stays behind after its first scenario.
    const bool keepsHero75 = c == 3 && s == 0;
    std::vector<hero> pool;
    for (int id = 0; id < hero::kIds; ++id) {
      if (heroOwner[id] != local || (keepsHero75 && id == 75)) continue;
      // The copy holds no map presence: the hero is lifted off for it.
      mapOccupant& placement = heroes[id].placement;
      const bool placed = placement.isPlaced != 0;
      if (placed) placement.RemoveFromMap();
      pool.push_back(heroes[id]);
      if (placed) placement.PlaceOnMap(kObjectHero, id);
    }
    if (pool.size() >= 2) std::stable_sort(pool.begin(), pool.end(), CompareCarryOverHeroes);
    const size_t kept = std::min({pool.size(), static_cast<size_t>(rules.carryOutCount),
                                  static_cast<size_t>(kCampaignHeroPoolLimit)});
    campaign.carryHeroCount[block] = static_cast<int8_t>(kept);
    std::copy_n(pool.begin(), kept, campaign.carryHeroes[block]);
  }
  campaign.carriedArtifact = -1;
  campaign.carriedKeyColour = 0;
  const std::pair<int32_t, int8_t> keys[] = {{rules.keyArtifact1, rules.keyColour1},
                                             {rules.keyArtifact2, rules.keyColour2}};
  for (const auto& [artifact, colour] : keys) {
    if (artifact == -1) continue;
    bool carried = false;
    for (int id = 0; id < hero::kIds && !carried; ++id) {
      carried = heroOwner[id] == gTurn.currentPlayerIndex && heroes[id].HasArtifact(artifact);
    }
    if (carried) {
      campaign.carriedArtifact = artifact;
      campaign.carriedKeyColour = colour;
      break;
    }
  }
}

int game::WriteSavedGame(ByteWriter& writer) {
  WriteSavedGameHeader(writer);
  WriteRumours(writer);
  WriteMerchantStocks(writer);
  map.Write(writer, header.mapSize, header.twoLevels != 0);
  WriteSignTexts(writer);
  WriteMines(writer);
  WriteDwellingList(writer);
  WriteGarrisons(writer);
  WriteBoats(writer);
  WriteObelisks(writer);
  WritePlayers(writer);
  WriteTowns(writer);
  WriteHeroes(writer);
  WriteSavedGameValues(writer);
  WriteSavedGameLists(writer);
  return writer.ok() ? 0 : -1;
}

void game::WriteSavedGameHeader(ByteWriter& writer) {
  std::memset(gSavedGameSignature, 0, sizeof gSavedGameSignature);
  std::memcpy(gSavedGameSignature, "QZSV", 4);
  gSavedGameSignature[4] = gIsCampaignGame ? 'C' : 'G';
  writer.bytes(gSavedGameSignature, kSignatureSize);
  writer.i32(kCurrentSavedGameVersion);
  writer.zeros(kReservedSize);
  WriteSavedMapHeader(writer, header);
  WriteSetupRecord(writer);
  writer.i16(gIsCampaignGame ? 1 : 0);
  if (gIsCampaignGame) {
    CarryCampaignHeroesOver();
    campaign.write(writer);
  }
  writer.fixedString(std::string_view(mapFileName, strnlen(mapFileName, sizeof mapFileName)), sizeof mapFileName);
  writer.i16(savedCounter);
  writer.u8(byteAfterMapName2);
  writer.bytes(eliminated, sizeof eliminated);
  for (int i = 0; i < kPlayerCount; ++i) writer.i32(players[i].IsHuman() ? 1 : 0);
  writer.i32(gTurn.currentPlayerIndex);
}

void game::WriteSavedGameValues(ByteWriter& writer) {
  for (int32_t id : mapTavernHeroes) writer.i32(id);
  writer.bytes(heroOwner, sizeof heroOwner);
  writer.u8(campaignEndByte);
  writer.u8(byteAfterMapName1);
  writer.i16(grailX);
  writer.i16(grailY);
  writer.u8(grailLevel);
  writer.u8(grailRadius);
  writer.u8(grailBuried);
  writer.u8(grailAreaByte2);
  writer.u8(grailAreaByte3);
  writer.i16(day);
  writer.i16(week);
  writer.i16(month);
  writer.bytes(shortTexts, sizeof shortTexts);
  for (int32_t artifact : townMerchantArtifacts) writer.i32(artifact);
  writer.bytes(objectKindFlags, sizeof objectKindFlags);
  writer.bytes(subtypeVisitBits, sizeof subtypeVisitBits);
  for (int16_t mask : revealMasks) writer.i16(mask);
  writer.bytes(revealBuyers, sizeof revealBuyers);
  writer.i32(0);

  // The shroud must be the map's: the reader makes it for the header's size.
  const int levels = header.twoLevels ? 2 : 1;
  const size_t words = static_cast<size_t>(header.mapSize) * static_cast<size_t>(header.mapSize) * levels;
  if (header.mapSize < 1 || ShroudTableSize() != words || gMapWidth != header.mapSize ||
      gMapHeight != header.mapSize) {
    writer.fail();
  }
  for (int level = 0; level < levels && writer.ok(); ++level) {
    for (int y = 0; y < header.mapSize; ++y) {
      for (int x = 0; x < header.mapSize; ++x) writer.u16(GetShroudBits(x, y, level));
    }
  }
}

void game::WriteSavedGameLists(ByteWriter& writer) const {
  for (const std::vector<mapPoint>& list : twoWayTeleports) WritePositionList(writer, list);
  for (const std::vector<mapPoint>& list : oneWayTeleportExits) WritePositionList(writer, list);
  WritePositionList(writer, kind111Objects);
  WritePositionList(writer, pairedExits);
  WritePairIndexList(writer);
  WriteSkillSetList(writer);
  WriteCreatureBankList(writer);
  WriteEventRecords(writer);
}

int game::ReadSavedGameHeader(ByteReader& reader, std::string* problem) {
  reader.skip(kSignatureSize);  // read, not compared: the version decides
  const int32_t version = reader.i32();
  if (!reader.ok()) return fail(problem, "truncated signature");
  if (version != kCurrentSavedGameVersion && version != kOldSavedGameVersion) {
    return fail(problem, "unknown saved-game version");
  }
  reader.skip(kReservedSize);

  // Everything is read aside and taken only once the whole head is read.
  mapHeader loadedHeader = header;
  if (!ReadSavedMapHeader(reader, loadedHeader, version)) return fail(problem, "damaged scenario header");
  gameSetup loadedSetup = setup;
  if (!loadedSetup.read(reader)) return fail(problem, "damaged set-up record");
  const int16_t campaignFlag = reader.i16();
  std::unique_ptr<campaignState> loadedCampaign;
  if (reader.ok() && campaignFlag != 0) {
    loadedCampaign = std::make_unique<campaignState>(campaign);
    if (!loadedCampaign->read(reader)) return fail(problem, "damaged campaign state");
  }
  char loadedName[sizeof mapFileName];
  reader.bytes(loadedName, sizeof loadedName);
  loadedName[sizeof loadedName - 1] = '\0';
  const int16_t loadedCounter = reader.i16();
  const uint8_t loadedByte = reader.u8();
  uint8_t loadedEliminated[kPlayerCount];
  readArray(reader, loadedEliminated);
  int32_t humanFlags[kPlayerCount];
  for (int32_t& flag : humanFlags) flag = reader.i32();
  const int32_t currentPlayer = reader.i32();
  if (!reader.ok()) return fail(problem, "truncated head");
  if (!IsPlayerIndex(currentPlayer)) {
    reader.fail();
    return fail(problem, "current player outside 0-7");
  }

  header = std::move(loadedHeader);
  setup = loadedSetup;
  gIsCampaignGame = campaignFlag != 0;
  if (loadedCampaign) campaign = *loadedCampaign;
  std::memcpy(mapFileName, loadedName, sizeof mapFileName);
  savedCounter = loadedCounter;
  byteAfterMapName2 = loadedByte;
  std::memcpy(eliminated, loadedEliminated, sizeof eliminated);
  std::copy(std::begin(humanFlags), std::end(humanFlags), gSavedGameHumanFlags);
  gTurn.currentPlayerIndex = currentPlayer;
  return 0;
}

int game::ReadSavedGameHeader(std::string* problem) {
  const std::string name = setup.scenarioFileName;
  if (!IsPlainFileName(name)) return fail(problem, "not a plain file name");
  std::vector<uint8_t> bytes;
  std::string error;
  const std::string path = std::string(zanthe_getprefpath()) + "/games/" + name;
  if (!gzipReadFile(path, bytes, kMaxSavedGameBytes, &error)) {
    if (problem) *problem = error;
    return -1;
  }
  ByteReader reader(bytes);
  if (ReadSavedGameHeader(reader, problem) != 0) return -1;
  // The record read carries the name the game was saved from: the name
  // this file was opened under is the one that finds it again.
  std::memset(setup.scenarioFileName, 0, sizeof setup.scenarioFileName);
  std::memcpy(setup.scenarioFileName, name.data(), std::min(name.size(), sizeof setup.scenarioFileName - 1));
  return 0;
}

int game::readSavedGameBody(ByteReader& reader, std::string* problem, const mapData* spritesOf) {
  ClearEventRecords();
  if (!ReadRumours(reader)) return fail(problem, "damaged rumours");
  if (!ReadMerchantStocks(reader)) return fail(problem, "damaged merchant stocks");
  std::string cellProblem;
  if (!map.Read(reader, header.mapSize, header.twoLevels != 0, spritesOf, &cellProblem)) {
    return fail(problem, cellProblem.empty() ? "damaged map" : ("map " + cellProblem).c_str());
  }
  if (!ReadSignTexts(reader) || !ReadMines(reader) || !ReadDwellingList(reader) || !ReadGarrisons(reader) ||
      !ReadBoats(reader) || !ReadObelisks(reader)) {
    return fail(problem, "damaged map objects");
  }
  if (ReadSavedPlayers(reader, problem) != 0) return -1;
  if (!ReadTowns(reader)) return fail(problem, "damaged towns");
  if (!ReadHeroes(reader)) return fail(problem, "damaged heroes");
  if (ReadSavedGameValues(reader, problem) != 0 || ReadSavedGameLists(reader, problem) != 0) return -1;
  // Bytes after a complete game are not the game's: a file that has them
  // was put together by something else, and is refused as a map is.
  if (reader.remaining() != 0) {
    const std::string stray = std::to_string(reader.remaining()) + " stray bytes after the end of the game";
    reader.fail();
    return fail(problem, stray.c_str());
  }
  return 0;
}

int game::ReadSavedPlayers(ByteReader& reader, std::string* problem) {
  if (!ReadPlayers(reader)) return fail(problem, "damaged players");
  // A player's heroes up to its count are heroes: an empty entry there
  // would be taken for one.
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    const player& each = players[colour];
    for (int i = 0; i < each.heroCount; ++i) {
      if (IsValidHeroId(each.heroes[i])) continue;
      reader.fail();
      return fail(problem, ("player " + std::to_string(colour) + ": hero entry " + std::to_string(i) + " is " +
                            std::to_string(each.heroes[i]))
                               .c_str());
    }
  }
  return 0;
}

int game::ReadSavedGameValues(ByteReader& reader, std::string* problem) {
  for (int32_t& id : mapTavernHeroes) id = reader.i32();
  readArray(reader, heroOwner);
  if (!reader.ok()) return fail(problem, "truncated heroes");
  if (!std::all_of(std::begin(mapTavernHeroes), std::end(mapTavernHeroes), isHeroOrNone) ||
      !std::all_of(std::begin(heroOwner), std::end(heroOwner), isOwnerByte)) {
    reader.fail();
    return fail(problem, "hero id or owner outside its range");
  }
  campaignEndByte = reader.u8();
  byteAfterMapName1 = reader.u8();
  grailX = reader.i16();
  grailY = reader.i16();
  grailLevel = reader.u8();
  grailRadius = reader.u8();
  grailBuried = reader.u8() != 0 ? 1 : 0;
  grailAreaByte2 = reader.u8();
  grailAreaByte3 = reader.u8();
  day = reader.i16();
  week = reader.i16();
  month = reader.i16();
  readArray(reader, shortTexts[0]);
  for (int i = 1; i < kPlayerCount; ++i) readArray(reader, shortTexts[i]);
  for (int32_t& artifact : townMerchantArtifacts) artifact = reader.i32();
  readArray(reader, objectKindFlags);
  readArray(reader, subtypeVisitBits);
  for (int16_t& mask : revealMasks) mask = reader.i16();
  readArray(reader, revealBuyers);
  reader.i32();  // reserved
  if (!reader.ok()) return fail(problem, "truncated game values");
  if (!std::all_of(std::begin(townMerchantArtifacts), std::end(townMerchantArtifacts), isArtifactOrNone)) {
    reader.fail();
    return fail(problem, "merchant artifact outside the table");
  }

  gMapDimensionsSet = false;
  SetMapDimensions(header.mapSize, header.mapSize);
  const int levels = header.twoLevels ? 2 : 1;
  const size_t words = static_cast<size_t>(header.mapSize) * static_cast<size_t>(header.mapSize) * levels;
  if (reader.remaining() / 2 < words) {
    reader.fail();
    return fail(problem, "truncated shroud");
  }
  for (int level = 0; level < levels; ++level) {
    for (int y = 0; y < header.mapSize; ++y) {
      // Words beyond the table's row are read and dropped.
      const std::span<uint16_t> row = ShroudRow(y, level);
      const std::span<const uint8_t> words = reader.take(static_cast<size_t>(header.mapSize) * 2);
      const size_t kept = std::min(row.size(), words.size() / 2);
      const int low = reader.order() == ByteOrder::Little ? 0 : 1;
      for (size_t x = 0; x < kept; ++x) {
        row[x] = static_cast<uint16_t>(words[2 * x + low] | words[2 * x + 1 - low] << 8);
      }
    }
  }
  return 0;
}

int game::ReadSavedGameLists(ByteReader& reader, std::string* problem) {
  for (std::vector<mapPoint>& list : twoWayTeleports) {
    if (!ReadPositionList(reader, list)) return fail(problem, "damaged teleport list");
  }
  for (std::vector<mapPoint>& list : oneWayTeleportExits) {
    if (!ReadPositionList(reader, list)) return fail(problem, "damaged teleport list");
  }
  if (!ReadPositionList(reader, kind111Objects) || !ReadPositionList(reader, pairedExits) ||
      !ReadPairIndexList(reader)) {
    return fail(problem, "damaged position lists");
  }
  if (!ReadSkillSetList(reader)) return fail(problem, "damaged skill sets");
  if (!ReadCreatureBankList(reader)) return fail(problem, "damaged creature banks");
  if (!ReadEventRecords(reader)) return fail(problem, "damaged or unsupported recorded events");
  return 0;
}

int game::ReadSavedGame(ByteReader& reader, std::string* problem) {
  if (ReadSavedGameHeader(reader, problem) != 0) return -1;
  if (readSavedGameBody(reader, problem) != 0) return -1;
  finishLoad();
  return 0;
}

void game::finishLoad() {
  GameEvents().ClearAfterLoad();
  SetCurrentPlayer(gTurn.currentPlayerIndex);
  if (gNetGameActive == 0) gTurn.viewPlayerIndex = gTurn.currentPlayerIndex;
  std::vector<uint32_t> monsters;
  rebuildAfterLoad(&monsters);
  if (IsPlayerIndex(gTurn.viewPlayerIndex)) gTurn.localPlayerBit = 1 << gTurn.viewPlayerIndex;
  gMapAnimationOn = IsLocalHumanPlayer(gTurn.currentPlayerIndex) ? 1 : 0;
  markGuardedAround(monsters);
  ComputerPlayer().AnalyzeMap();
}

void game::RebuildAfterLoad() {
  map.NoteRebuiltCells();
  rebuildAfterLoad(nullptr);
}

void game::rebuildAfterLoad(std::vector<uint32_t>* monsters) {
  for (player& each : players) each.shipyards.clear();
  for (hero& each : heroes) each.ForgetPlacesOutsideMap(map.size, map.LevelCount());
  if (monsters) monsters->clear();
  // The pass takes the cells in their order as a pass over every cell
  // would, but only those where it finds something to do: the cells the
  // read noted, and those that lifting a hero or boat off or putting it
  // on changes further on than the pass has come.
  if (!map.rebuiltCellsNoted) map.NoteRebuiltCells();
  map.rebuiltCellsNoted = false;
  const std::vector<uint32_t>& noted = map.rebuiltCells;
  std::vector<uint32_t> changedAhead;  // a heap, the smallest first
  // The cells a hero or boat was lifted from or put on, looked at again
  // for monsters once the pass is over.
  std::vector<uint32_t> moved;
  // Room for every noted cell at once: no list grows cell by cell.
  if (monsters) {
    monsters->reserve(noted.size());
    moved.reserve(2 * noted.size());
  }
  uint32_t reached = 0;
  const auto noteCell = [&](int x, int y, int level) {
    if (!map.IsInside(x, y, level)) return;
    const uint32_t changed = static_cast<uint32_t>(x + map.size * (y + map.size * level));
    if (monsters) moved.push_back(changed);
    if (changed > reached) {
      changedAhead.push_back(changed);
      std::push_heap(changedAhead.begin(), changedAhead.end(), std::greater<>());
    }
  };
  const auto replace = [&](mapOccupant& placement, int kind, int index) {
    if (placement.isPlaced) noteCell(placement.placedAt.x(), placement.placedAt.y(), placement.placedAt.level());
    placement.RemoveFromMap();
    placement.PlaceOnMap(kind, index);
    noteCell(placement.x, placement.y, placement.level);
  };
  const auto visit = [&](uint32_t index) {
    mapCell& cell = map.cells[index];
    // The cell's value names the occupant only when it names a record.
    if (cell.kind == kObjectHero && IsValidHeroId(static_cast<int>(cell.value))) {
      const int id = static_cast<int>(cell.value);
      replace(heroes[id].placement, kObjectHero, id);
    } else if (cell.kind == kObjectBoat && cell.value < boats.size()) {
      replace(boats[cell.value].placement, kObjectBoat, static_cast<int>(cell.value));
    }
    // A hero standing in a shipyard's gate covers it: the shipyard
    // underneath is its owner's all the same. On a cell without a hero
    // or boat what stands there is the cell's own.
    int owner = -1;
    if (cell.kind == kObjectHero || cell.kind == kObjectBoat) {
      if (cell.GetVisitingObjectType() == kObjectShipyard && cell.IsEntranceUnderHero()) {
        owner = static_cast<int>(cell.GetVisitingObjectValue() & 0xFF);
      }
    } else if (cell.HasFlag(kCellEntrance)) {
      if (cell.kind == kObjectShipyard) owner = static_cast<int>(cell.value & 0xFF);
      if (monsters && cell.kind == kObjectMonster) monsters->push_back(index);
    }
    if (IsPlayerIndex(owner)) {
      const uint32_t levelCells = static_cast<uint32_t>(map.size) * static_cast<uint32_t>(map.size);
      const int x = static_cast<int>(index % static_cast<uint32_t>(map.size));
      const int y = static_cast<int>(index % levelCells / static_cast<uint32_t>(map.size));
      players[owner].shipyards.push_back(mapPoint::Pack(x, y, static_cast<int>(index / levelCells)));
    }
  };
  bool visitedAny = false;
  for (size_t next = 0; next < noted.size() || !changedAhead.empty();) {
    uint32_t index;
    if (!changedAhead.empty() && (next == noted.size() || changedAhead.front() <= noted[next])) {
      std::pop_heap(changedAhead.begin(), changedAhead.end(), std::greater<>());
      index = changedAhead.back();
      changedAhead.pop_back();
    } else {
      index = noted[next++];
    }
    // A cell both noted and changed, or changed twice, is visited once.
    if (visitedAny && index <= reached) continue;
    if (index >= map.cells.size()) break;
    reached = index;
    visitedAny = true;
    visit(index);
  }
  if (!monsters || moved.empty()) return;
  // A moved cell counts as it stands now, wherever the pass found it.
  std::sort(moved.begin(), moved.end());
  std::erase_if(*monsters, [&](uint32_t at) { return std::binary_search(moved.begin(), moved.end(), at); });
  for (uint32_t at : moved) {
    const mapCell& cell = map.cells[at];
    if (cell.kind == kObjectMonster && cell.HasFlag(kCellEntrance)) monsters->push_back(at);
  }
}
