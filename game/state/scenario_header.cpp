// The scenario header in its two file forms: the scenario file's (size,
// players, victory and loss conditions, teams and the heroes the scenario
// makes available) and the saved game's, which keeps the conditions as
// resolved for the game and leaves out the heroes made available.
#include "game/state/condition_kinds.h"
#include "game/state/game.h"
#include "game/state/file_texts.h"
#include "game/state/map_data.h"
#include "game/state/saved_game.h"
#include "game/state/scenario_map.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kReservedHeaderBytes = 31;
constexpr uint16_t kNoHero16 = 0xFFFF;

// Which of the two forms a field routine reads or writes: the scenario
// file's, or a saved game's of the given version. The saved form reads its
// flag bytes back as 0 or 1, has no extra player byte, keeps short texts,
// and names the hero of a hero condition by id instead of by position.
struct headerForm {
  bool saved = false;
  int version = 0;
};
constexpr headerForm kScenarioForm{};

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

uint8_t flagByte(ByteReader& reader, headerForm form) {
  const uint8_t value = reader.u8();
  return form.saved && value != 0 ? 1 : value;
}

void readText(ByteReader& reader, std::string& text, headerForm form) {
  if (form.saved) {
    ReadString16(reader, text);
  } else {
    ReadString32(reader, text);
  }
}

void writeText(ByteWriter& writer, std::string_view text, headerForm form) {
  if (form.saved) {
    WriteString16(writer, text);
  } else {
    WriteString32(writer, text);
  }
}

// The artifact of an artifact condition cannot come out of a random draw.
void excludeArtifact(game* target, int32_t artifact) {
  if (target && artifact >= 0 && artifact < kArtifactCount) target->artifactExcluded[artifact] = 1;
}

void readPlayer(ByteReader& reader, mapHeaderPlayer& entry, headerForm form) {
  entry.canBeHuman = flagByte(reader, form);
  entry.canBeComputer = flagByte(reader, form);
  entry.computerBehaviour = reader.i8();
  entry.allowedTownTypes = reader.u8();
  entry.townFlag = flagByte(reader, form);
  entry.hasMainTown = flagByte(reader, form);
  if (entry.hasMainTown) {
    const uint8_t x = reader.u8();
    const uint8_t y = reader.u8();
    const uint8_t level = reader.u8();
    entry.mainTown = mapPoint::Pack(x, y, level);
  }
  if (!form.saved) entry.extraByte = reader.u8();
  const uint8_t heroByte = reader.u8();
  entry.hero = heroByte == 255 ? -1 : heroByte;
  std::memset(entry.heroName, 0, sizeof entry.heroName);
  entry.heroPortrait = -1;
  if (entry.hero != -1) {
    const uint8_t portrait = reader.u8();
    entry.heroPortrait = portrait == 255 ? -1 : portrait;
    std::string name;
    readText(reader, name, form);
    std::strncpy(entry.heroName, name.c_str(), sizeof entry.heroName - 1);
  }
}

void writePlayer(ByteWriter& writer, const mapHeaderPlayer& entry, headerForm form) {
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
  if (!form.saved) writer.u8(entry.extraByte);
  writer.u8(static_cast<uint8_t>(entry.hero));
  if (entry.hero != -1) {
    writer.u8(static_cast<uint8_t>(entry.heroPortrait));
    writeText(writer, std::string_view(entry.heroName, strnlen(entry.heroName, sizeof entry.heroName)), form);
  }
}

// In the scenario form a hero condition keeps the hero's position in the
// town fields until the new-game set-up finds the hero standing there; the
// saved form names the hero it was resolved to. The artifacts of a
// scenario's conditions are kept out of the random draws of target.
void readVictory(ByteReader& reader, game* target, victoryCondition& victory, headerForm form) {
  victory.allowNormalVictory = flagByte(reader, form);
  victory.appliesToComputers = flagByte(reader, form);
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
    case kVictoryDefeatHero:
      if (form.saved) {
        victory.hero = reader.i8();
      } else {
        readPosition(reader, victory.townX, victory.townY, victory.townLevel);
      }
      break;
    case 4:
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

void writeVictory(ByteWriter& writer, const victoryCondition& victory, headerForm form) {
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
    case kVictoryDefeatHero:
      if (form.saved) {
        writer.i8(static_cast<int8_t>(victory.hero));
      } else {
        writePosition(writer, victory.townX, victory.townY, victory.townLevel);
      }
      break;
    case 4:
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

// Version 16 of the saved form kept a lost hero's position only: there is
// no hero to test any more, and the condition becomes none.
void readLoss(ByteReader& reader, lossCondition& loss, headerForm form) {
  switch (loss.kind) {
    case 0:
      readPosition(reader, loss.townX, loss.townY, loss.townLevel);
      break;
    case kLossHero:
      if (form.saved && form.version != kOldSavedGameVersion) {
        const uint16_t id = reader.u16();
        loss.hero = id == kNoHero16 ? -1 : id;
      } else {
        readPosition(reader, loss.townX, loss.townY, loss.townLevel);
        if (form.saved) loss.kind = kNoCondition;
      }
      break;
    case 2:
      loss.days = reader.u16();
      break;
    default:
      break;
  }
}

void writeLoss(ByteWriter& writer, const lossCondition& loss, headerForm form) {
  switch (loss.kind) {
    case 0:
      writePosition(writer, loss.townX, loss.townY, loss.townLevel);
      break;
    case kLossHero:
      if (form.saved) {
        writer.u16(static_cast<uint16_t>(loss.hero));
      } else {
        writePosition(writer, loss.townX, loss.townY, loss.townLevel);
      }
      break;
    case 2:
      writer.u16(loss.days);
      break;
    default:
      break;
  }
}

// The fields both forms share, from the format id to the teams; the
// conditions go to the records given.
bool readHeaderFields(ByteReader& reader, game* target, mapHeader& header, victoryCondition& victory,
                      lossCondition& loss, headerForm form) {
  header.name.clear();
  header.description.clear();
  header.formatId = reader.i32();
  header.firstHeaderFlag = flagByte(reader, form);
  header.mapSize = reader.i32();
  // A scenario's size is checked against its four by its reader.
  if (reader.ok() && form.saved && (header.mapSize < 1 || header.mapSize > kMaxMapSize)) reader.fail();
  header.twoLevels = flagByte(reader, form);
  readText(reader, header.name, form);
  readText(reader, header.description, form);
  header.difficulty = reader.u8();
  header.playersPresent = 0;
  header.humanOnlyPlayers = 0;
  header.humanCapablePlayers = 0;
  for (mapHeaderPlayer& entry : header.players) {
    // What an entry leaves out (a main town, a hero) is not the last
    // header's.
    entry = mapHeaderPlayer{};
    readPlayer(reader, entry, form);
    if (entry.canBeHuman || entry.canBeComputer) ++header.playersPresent;
    if (entry.canBeHuman && !entry.canBeComputer) ++header.humanOnlyPlayers;
    if (entry.canBeHuman) ++header.humanCapablePlayers;
  }
  if (header.humanOnlyPlayers == 0) header.humanOnlyPlayers = 1;
  if (!reader.ok()) return false;

  // A condition without parameters, or none at all, keeps nothing of the
  // header read before.
  victory = victoryCondition{};
  loss = lossCondition{};
  victory.kind = reader.u8();
  if (victory.kind != kNoCondition) {
    readVictory(reader, target, victory, form);
    if (target) target->ResolveScenarioConditions(false);
  }
  loss.kind = reader.u8();
  if (loss.kind != kNoCondition) readLoss(reader, loss, form);

  header.teamsFlag = reader.u8();
  for (int i = 0; i < kPlayerCount; ++i) header.teams[i] = header.teamsFlag ? reader.i8() : static_cast<int8_t>(i);
  return reader.ok();
}

void writeHeaderFields(ByteWriter& writer, const mapHeader& header, headerForm form) {
  writer.i32(header.formatId);
  writer.u8(header.firstHeaderFlag);
  writer.i32(header.mapSize);
  writer.u8(header.twoLevels);
  writeText(writer, header.name, form);
  writeText(writer, header.description, form);
  writer.u8(header.difficulty);
  for (const mapHeaderPlayer& entry : header.players) writePlayer(writer, entry, form);
  writer.u8(header.victory.kind);
  if (header.victory.kind != kNoCondition) writeVictory(writer, header.victory, form);
  writer.u8(header.loss.kind);
  if (header.loss.kind != kNoCondition) writeLoss(writer, header.loss, form);
  writer.u8(header.teamsFlag);
  if (header.teamsFlag) {
    for (int8_t team : header.teams) writer.i8(team);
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

int game::ReadScenarioHeaderFromStream(ByteReader& reader, mapHeader& target, std::string* problem) {
  const auto damaged = [&](std::string why) {
    reader.fail();
    if (problem) *problem = std::move(why);
    return -1;
  };
  // The conditions go to this game's own header, whatever the target.
  if (!readHeaderFields(reader, this, target, header.victory, header.loss, kScenarioForm)) {
    return damaged("damaged scenario header");
  }
  // A player's starting hero is one of the game's heroes, or none.
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    const int heroId = target.players[colour].hero;
    if (heroId != -1 && !IsValidHeroId(heroId)) {
      return damaged("player " + std::to_string(colour) + ": hero " + std::to_string(heroId) + " is none of 0-" +
                     std::to_string(hero::kIds - 1));
    }
  }
  // The list and the game know a map by one of its four sizes.
  if (std::find(std::begin(kScenarioMapSizes), std::end(kScenarioMapSizes), target.mapSize) ==
      std::end(kScenarioMapSizes)) {
    return damaged("map size " + std::to_string(target.mapSize) + " is none of 36, 72, 108, 144");
  }
  reader.bytes(target.availableHeroes, sizeof target.availableHeroes);
  if (!reader.ok()) return damaged("damaged scenario header");
  for (int id = 0; id < hero::kIds; ++id) {
    if (!((target.availableHeroes[id / 8] >> (id % 8)) & 1)) heroOwner[id] = kHeroInTavern;
  }
  if (gIsCampaignGame) holdCampaignHeroes(*this);
  reader.skip(kReservedHeaderBytes);
  return reader.ok() ? 0 : damaged("damaged scenario header");
}

void WriteScenarioHeader(ByteWriter& writer, const mapHeader& header) {
  writeHeaderFields(writer, header, kScenarioForm);
  writer.bytes(header.availableHeroes, sizeof header.availableHeroes);
  writer.zeros(kReservedHeaderBytes);
}

bool ReadSavedMapHeader(ByteReader& reader, mapHeader& target, int version) {
  if (!readHeaderFields(reader, nullptr, target, target.victory, target.loss, headerForm{true, version})) {
    return false;
  }
  // The size makes the map and the shroud; the conditions name heroes,
  // artifacts and creatures by id.
  if (!target.victory.HasSoundIndices() || !target.loss.HasSoundIndices()) {
    reader.fail();
    return false;
  }
  for (const mapHeaderPlayer& entry : target.players) {
    if (entry.hero != -1 && !IsValidHeroId(entry.hero)) {
      reader.fail();
      return false;
    }
  }
  return true;
}

void WriteSavedMapHeader(ByteWriter& writer, const mapHeader& header) {
  writeHeaderFields(writer, header, headerForm{true, kCurrentSavedGameVersion});
}
