// The scenario header in its file form: size, players, victory and loss
// conditions, teams and the heroes the scenario makes available.
#include "game/state/game.h"
#include "game/state/file_texts.h"
#include "game/state/map_data.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kReservedHeaderBytes = 31;

// A condition's position: three bytes, each kept in a 32-bit field.
void readPosition(ByteReader& reader, int32_t& x, int32_t& y, int32_t& level) {
  x = reader.u8();
  y = reader.u8();
  level = reader.u8();
}

void writePosition(ByteWriter& writer, int32_t x, int32_t y, int32_t level) {
  writer.u8(static_cast<uint8_t>(x));
  writer.u8(static_cast<uint8_t>(y));
  writer.u8(static_cast<uint8_t>(level));
}

// The artifact of an artifact condition cannot come out of a random draw.
void excludeArtifact(game& target, int32_t artifact) {
  if (artifact >= 0 && artifact < kArtifactCount) target.artifactAllowed[artifact] = 1;
}

void readPlayer(ByteReader& reader, mapHeaderPlayer& entry) {
  entry.canBeHuman = reader.u8();
  entry.canBeComputer = reader.u8();
  entry.computerBehaviour = reader.i8();
  entry.allowedTownTypes = reader.u8();
  entry.townFlag = reader.u8();
  entry.hasMainTown = reader.u8();
  if (entry.hasMainTown) {
    const uint8_t x = reader.u8();
    const uint8_t y = reader.u8();
    const uint8_t level = reader.u8();
    entry.mainTown = mapPoint::Pack(x, y, level);
  }
  entry.extraByte = reader.u8();
  const uint8_t heroByte = reader.u8();
  entry.hero = heroByte == 255 ? -1 : heroByte;
  std::memset(entry.heroName, 0, sizeof entry.heroName);
  entry.heroPortrait = -1;
  if (entry.hero != -1) {
    const uint8_t portrait = reader.u8();
    entry.heroPortrait = portrait == 255 ? -1 : portrait;
    std::string name;
    ReadString32(reader, name);
    std::strncpy(entry.heroName, name.c_str(), sizeof entry.heroName - 1);
  }
}

void writePlayer(ByteWriter& writer, const mapHeaderPlayer& entry) {
  writer.u8(entry.canBeHuman);
  writer.u8(entry.canBeComputer);
  writer.i8(static_cast<int8_t>(entry.computerBehaviour));
  writer.u8(entry.allowedTownTypes);
  writer.u8(entry.townFlag);
  writer.u8(entry.hasMainTown);
  if (entry.hasMainTown) {
    writer.u8(static_cast<uint8_t>(entry.mainTown.x()));
    writer.u8(static_cast<uint8_t>(entry.mainTown.y()));
    writer.u8(static_cast<uint8_t>(entry.mainTown.level()));
  }
  writer.u8(entry.extraByte);
  writer.u8(static_cast<uint8_t>(entry.hero));
  if (entry.hero != -1) {
    writer.u8(static_cast<uint8_t>(entry.heroPortrait));
    WriteString32(writer, std::string_view(entry.heroName, strnlen(entry.heroName, sizeof entry.heroName)));
  }
}

// A hero condition keeps the hero's position in the town fields until the
// new-game set-up finds the hero standing there.
void readVictory(ByteReader& reader, game& target, victoryCondition& victory) {
  victory.allowNormalVictory = reader.u8();
  victory.appliesToComputers = reader.u8();
  switch (victory.kind) {
    case 0:
      victory.artifact = reader.u8();
      excludeArtifact(target, victory.artifact);
      break;
    case 1:
      victory.creatureType = reader.u8();
      victory.creatureCount = reader.i32();
      break;
    case 2:
      victory.resource = reader.i8();
      victory.amount = reader.i32();
      break;
    case 3:
      readPosition(reader, victory.townX, victory.townY, victory.townLevel);
      victory.hallLevel = reader.u8();
      victory.fortLevel = reader.u8();
      break;
    case 4:
    case 5:
    case 6:
      readPosition(reader, victory.townX, victory.townY, victory.townLevel);
      break;
    case 7:
      readPosition(reader, victory.monsterX, victory.monsterY, victory.monsterLevel);
      break;
    case 10:
      victory.artifact = reader.u8();
      excludeArtifact(target, victory.artifact);
      readPosition(reader, victory.townX, victory.townY, victory.townLevel);
      break;
    default:  // 8, 9: nothing more
      break;
  }
}

void writeVictory(ByteWriter& writer, const victoryCondition& victory) {
  writer.u8(victory.allowNormalVictory);
  writer.u8(victory.appliesToComputers);
  switch (victory.kind) {
    case 0:
      writer.u8(static_cast<uint8_t>(victory.artifact));
      break;
    case 1:
      writer.u8(static_cast<uint8_t>(victory.creatureType));
      writer.i32(victory.creatureCount);
      break;
    case 2:
      writer.i8(static_cast<int8_t>(victory.resource));
      writer.i32(victory.amount);
      break;
    case 3:
      writePosition(writer, victory.townX, victory.townY, victory.townLevel);
      writer.u8(victory.hallLevel);
      writer.u8(victory.fortLevel);
      break;
    case 4:
    case 5:
    case 6:
      writePosition(writer, victory.townX, victory.townY, victory.townLevel);
      break;
    case 7:
      writePosition(writer, victory.monsterX, victory.monsterY, victory.monsterLevel);
      break;
    case 10:
      writer.u8(static_cast<uint8_t>(victory.artifact));
      writePosition(writer, victory.townX, victory.townY, victory.townLevel);
      break;
    default:
      break;
  }
}

void readLoss(ByteReader& reader, lossCondition& loss) {
  switch (loss.kind) {
    case 0:
    case 1:  // the hero's position, found at set-up
      readPosition(reader, loss.townX, loss.townY, loss.townLevel);
      break;
    case 2:
      loss.days = reader.u16();
      break;
    default:
      break;
  }
}

void writeLoss(ByteWriter& writer, const lossCondition& loss) {
  switch (loss.kind) {
    case 0:
    case 1:
      writePosition(writer, loss.townX, loss.townY, loss.townLevel);
      break;
    case 2:
      writer.u16(loss.days);
      break;
    default:
      break;
  }
}

void holdHeroOutOfPlay(game& target, int heroId) {
  if (IsValidHeroId(heroId)) target.heroOwner[heroId] = kHeroInTavern;
}

// The heroes a campaign carries into this scenario, and those some
// campaigns keep for scenarios of their own, are not free for the map.
void holdCampaignHeroes(game& target) {
  const campaignState& campaign = target.campaign;
  const int c = campaign.campaignId;
  const int s = campaign.scenarioIndex;
  if (c >= 0 && c < campaignState::kCampaigns && s >= 0 && s < campaignState::kScenarios) {
    const int block = campaign.scenarioRules[c][s].carryInBlock;
    if (block == 0 || block == 1) {
      const int count = std::min<int>(campaign.carryHeroCount[block], 8);
      for (int i = 0; i < count; ++i) holdHeroOutOfPlay(target, campaign.carryHeroes[block][i].id);
    }
  }
  if (c == 4) {
    holdHeroOutOfPlay(target, 4);
    holdHeroOutOfPlay(target, 67);
  } else if (c == 3) {
    holdHeroOutOfPlay(target, 4);
    holdHeroOutOfPlay(target, 5);
  }
}

}  // namespace

int game::ReadScenarioHeaderFromStream(ByteReader& reader, mapHeader& target) {
  target.name.clear();
  target.description.clear();
  target.formatId = reader.i32();
  target.firstHeaderFlag = reader.u8();
  target.mapSize = reader.i32();
  if (reader.ok() && (target.mapSize < 1 || target.mapSize > kMaxMapSize)) reader.fail();
  target.twoLevels = reader.u8();
  ReadString32(reader, target.name);
  ReadString32(reader, target.description);
  target.difficulty = reader.u8();
  target.playersPresent = 0;
  target.humanOnlyPlayers = 0;
  target.humanCapablePlayers = 0;
  for (mapHeaderPlayer& entry : target.players) {
    readPlayer(reader, entry);
    if (entry.canBeHuman || entry.canBeComputer) ++target.playersPresent;
    if (entry.canBeHuman && !entry.canBeComputer) ++target.humanOnlyPlayers;
    if (entry.canBeHuman) ++target.humanCapablePlayers;
  }
  if (target.humanOnlyPlayers == 0) target.humanOnlyPlayers = 1;
  if (!reader.ok()) return -1;

  victoryCondition& victory = header.victory;
  victory.kind = reader.u8();
  victory.achieved = 0;
  victory.winner = 255;
  if (victory.kind != kNoCondition) {
    readVictory(reader, *this, victory);
    ResolveScenarioConditions(false);
  }
  lossCondition& loss = header.loss;
  loss.kind = reader.u8();
  loss.lost = 0;
  loss.loser = 255;
  if (loss.kind != kNoCondition) readLoss(reader, loss);

  target.teamsFlag = reader.u8();
  for (int i = 0; i < kPlayerCount; ++i) target.teams[i] = target.teamsFlag ? reader.i8() : static_cast<int8_t>(i);
  reader.bytes(target.availableHeroes, sizeof target.availableHeroes);
  if (!reader.ok()) return -1;
  for (int id = 0; id < hero::kIds; ++id) {
    if (!((target.availableHeroes[id / 8] >> (id % 8)) & 1)) heroOwner[id] = kHeroInTavern;
  }
  if (gIsCampaignGame) holdCampaignHeroes(*this);
  reader.skip(kReservedHeaderBytes);
  return reader.ok() ? 0 : -1;
}

void WriteScenarioHeader(ByteWriter& writer, const mapHeader& header) {
  writer.i32(header.formatId);
  writer.u8(header.firstHeaderFlag);
  writer.i32(header.mapSize);
  writer.u8(header.twoLevels);
  WriteString32(writer, header.name);
  WriteString32(writer, header.description);
  writer.u8(header.difficulty);
  for (const mapHeaderPlayer& entry : header.players) writePlayer(writer, entry);
  writer.u8(header.victory.kind);
  if (header.victory.kind != kNoCondition) writeVictory(writer, header.victory);
  writer.u8(header.loss.kind);
  if (header.loss.kind != kNoCondition) writeLoss(writer, header.loss);
  writer.u8(header.teamsFlag);
  if (header.teamsFlag) {
    for (int8_t team : header.teams) writer.i8(team);
  }
  writer.bytes(header.availableHeroes, sizeof header.availableHeroes);
  writer.zeros(kReservedHeaderBytes);
}
