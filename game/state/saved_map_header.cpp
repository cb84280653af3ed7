// The scenario header as a saved game holds it: the head of the header,
// the player entries with their short texts, the victory and loss
// conditions as resolved for the game (a hero condition names its hero),
// and the teams. Version 16 kept the lost hero's position instead of its
// id; such a file loads without a loss condition.
#include "game/state/file_texts.h"
#include "game/state/game.h"
#include "game/state/saved_game.h"
#include "zanthe/byte_io.h"

#include <cstring>

namespace {

// Reads and writes the scenario header of a saved game as two mirrored paths over a byte stream.
// The read path takes the fields in file order, hands each player entry and the two conditions to
// small helpers, and checks the size and the ids before it reports success. The write path puts
// out the same fields through matching helpers. Fields carry no tags, so a change on one side
// needs the same change on the other. The kind of a condition is set before its helper runs,
// because the helper picks its fields by that kind.
constexpr uint8_t kVictoryDefeatHero = 5;
constexpr uint8_t kLossHero = 1;
constexpr uint16_t kNoHero16 = 0xFFFF;

// Each coordinate takes one byte, so a position is three bytes in the order x, y, level, and the
// values read lie in 0-255.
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

// Any nonzero byte becomes 1, so the flags in memory hold 0 or 1 whatever the file had.
uint8_t flagByte(ByteReader& reader) { return reader.u8() != 0 ? 1 : 0; }

void readPlayer(ByteReader& reader, mapHeaderPlayer& entry) {
  entry.canBeHuman = flagByte(reader);
  entry.canBeComputer = flagByte(reader);
  entry.computerBehaviour = reader.i8();
  entry.allowedTownTypes = reader.u8();
  entry.townFlag = flagByte(reader);
  entry.hasMainTown = flagByte(reader);
  // The three position bytes are there only when the flag is set. Reading them without it would
  // shift every later field.
  if (entry.hasMainTown) {
    const uint8_t x = reader.u8();
    const uint8_t y = reader.u8();
    const uint8_t level = reader.u8();
    entry.mainTown = mapPoint::Pack(x, y, level);
  }
  const uint8_t heroByte = reader.u8();
  // 255 stands for no hero and becomes -1; any other byte is the id itself. The portrait below is
  // treated the same way.
  entry.hero = heroByte == 255 ? -1 : heroByte;
  entry.heroPortrait = -1;
  // Zeroing the whole array first gives the name its terminator: the strncpy below copies at most
  // one byte less than the array holds and adds no zero when it cuts a long name.
  std::memset(entry.heroName, 0, sizeof entry.heroName);
  if (entry.hero != -1) {
    const uint8_t portrait = reader.u8();
    entry.heroPortrait = portrait == 255 ? -1 : portrait;
    std::string name;
    ReadString16(reader, name);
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
  // The cast turns -1 into 255, which readPlayer turns back into -1. The test below then decides,
  // as it does there, whether portrait and name follow.
  writer.u8(static_cast<uint8_t>(entry.hero));
  if (entry.hero != -1) {
    writer.u8(static_cast<uint8_t>(entry.heroPortrait));
    // strnlen stops at the end of the array, so a name that fills it without a zero is still
    // written within bounds.
    WriteString16(writer, std::string_view(entry.heroName, strnlen(entry.heroName, sizeof entry.heroName)));
  }
}

// The caller must have set victory.kind already. The two flags come first for every kind, then the
// fields of that kind; the other fields keep what they held.
void readVictory(ByteReader& reader, victoryCondition& victory) {
  victory.allowNormalVictory = flagByte(reader);
  victory.appliesToComputers = flagByte(reader);
  switch (victory.kind) {
    case 0: victory.artifact = reader.u8(); break;
    case 1:
      victory.creatureType = reader.u8();
      victory.creatureCount = reader.i32();
      break;
    case 2:
      victory.resource = reader.u8();
      victory.amount = reader.i32();
      break;
    case 3:
      readPosition(reader, victory.townX, victory.townY, victory.townLevel);
      victory.hallLevel = reader.u8();
      victory.fortLevel = reader.u8();
      break;
    case 4:
    case 6: readPosition(reader, victory.townX, victory.townY, victory.townLevel); break;
    // A signed byte, so a hero of -1 is written as 0xFF and comes back as -1.
    case kVictoryDefeatHero: victory.hero = reader.i8(); break;
    case 7: readPosition(reader, victory.monsterX, victory.monsterY, victory.monsterLevel); break;
    case 10:
      victory.artifact = reader.u8();
      readPosition(reader, victory.townX, victory.townY, victory.townLevel);
      break;
    default: break;  // 8, 9: nothing more
  }
}

void writeVictory(ByteWriter& writer, const victoryCondition& victory) {
  writer.u8(victory.allowNormalVictory);
  writer.u8(victory.appliesToComputers);
  switch (victory.kind) {
    case 0: writer.u8(static_cast<uint8_t>(victory.artifact)); break;
    case 1:
      writer.u8(static_cast<uint8_t>(victory.creatureType));
      writer.i32(victory.creatureCount);
      break;
    case 2:
      writer.u8(static_cast<uint8_t>(victory.resource));
      writer.i32(victory.amount);
      break;
    case 3:
      writePosition(writer, victory.townX, victory.townY, victory.townLevel);
      writer.u8(victory.hallLevel);
      writer.u8(victory.fortLevel);
      break;
    case 4:
    case 6: writePosition(writer, victory.townX, victory.townY, victory.townLevel); break;
    case kVictoryDefeatHero: writer.i8(static_cast<int8_t>(victory.hero)); break;
    case 7: writePosition(writer, victory.monsterX, victory.monsterY, victory.monsterLevel); break;
    case 10:
      writer.u8(static_cast<uint8_t>(victory.artifact));
      writePosition(writer, victory.townX, victory.townY, victory.townLevel);
      break;
    default: break;
  }
}

// As with the victory, loss.kind must be set before the call. The version matters for the hero
// condition alone.
void readLoss(ByteReader& reader, lossCondition& loss, int version) {
  switch (loss.kind) {
    case 0: readPosition(reader, loss.townX, loss.townY, loss.townLevel); break;
    case kLossHero:
      if (version == kOldSavedGameVersion) {
        // The hero's position only: there is no hero to test any more.
        readPosition(reader, loss.townX, loss.townY, loss.townLevel);
        // The kind is dropped after the three position bytes are consumed, so the teams flag that
        // follows is still read from its right place.
        loss.kind = kNoCondition;
      } else {
        const uint16_t id = reader.u16();
        // 0xFFFF becomes -1. writeLoss gets the same value by casting -1 to sixteen bits, so no
        // special case is needed there.
        loss.hero = id == kNoHero16 ? -1 : id;
      }
      break;
    case 2: loss.days = reader.u16(); break;
    default: break;
  }
}

void writeLoss(ByteWriter& writer, const lossCondition& loss) {
  switch (loss.kind) {
    case 0: writePosition(writer, loss.townX, loss.townY, loss.townLevel); break;
    case kLossHero: writer.u16(static_cast<uint16_t>(loss.hero)); break;
    case 2: writer.u16(loss.days); break;
    default: break;
  }
}

}  // namespace

// Fills target in place as it goes. After a false return it may hold a mix of new and old values
// and must not be used.
bool ReadSavedMapHeader(ByteReader& reader, mapHeader& target, int version) {
  target.formatId = reader.i32();
  target.firstHeaderFlag = flagByte(reader);
  target.mapSize = reader.i32();
  target.twoLevels = flagByte(reader);
  ReadString16(reader, target.name);
  ReadString16(reader, target.description);
  target.difficulty = reader.u8();
  // These three counts are not in the file. They are worked out from the player entries, so they
  // start at zero here.
  target.playersPresent = 0;
  target.humanOnlyPlayers = 0;
  target.humanCapablePlayers = 0;
  for (mapHeaderPlayer& entry : target.players) {
    readPlayer(reader, entry);
    // An entry open to a human but not to the computer raises all three counts; one open to the
    // computer alone raises only this one.
    if (entry.canBeHuman || entry.canBeComputer) ++target.playersPresent;
    if (entry.canBeHuman && !entry.canBeComputer) ++target.humanOnlyPlayers;
    if (entry.canBeHuman) ++target.humanCapablePlayers;
  }
  // The count of human-only players is never left at zero: a header with none reports one.
  if (target.humanOnlyPlayers == 0) target.humanOnlyPlayers = 1;

  victoryCondition& victory = target.victory;
  victory.kind = reader.u8();
  // The file holds the condition but not its outcome, so the outcome fields get their starting
  // values here.
  victory.achieved = 0;
  victory.winner = 255;
  if (victory.kind != kNoCondition) readVictory(reader, victory);
  lossCondition& loss = target.loss;
  loss.kind = reader.u8();
  loss.lost = 0;
  loss.loser = 255;
  if (loss.kind != kNoCondition) readLoss(reader, loss, version);

  target.teamsFlag = reader.u8();
  // Without the flag no team bytes follow, and each player gets its own index as team: player 3 is
  // in team 3.
  for (int i = 0; i < kPlayerCount; ++i) target.teams[i] = target.teamsFlag ? reader.i8() : static_cast<int8_t>(i);
  if (!reader.ok()) return false;
  // The size makes the map and the shroud; the conditions name heroes,
  // artifacts and creatures by id.
  const bool sound = target.mapSize >= 1 && target.mapSize <= kMaxMapSize && victory.HasSoundIndices() &&
                     loss.HasSoundIndices();
  // Marks the reader as failed too, so code that looks only at the reader also sees the refusal.
  if (!sound) reader.fail();
  return sound;
}

void WriteSavedMapHeader(ByteWriter& writer, const mapHeader& header) {
  writer.i32(header.formatId);
  writer.u8(header.firstHeaderFlag);
  writer.i32(header.mapSize);
  writer.u8(header.twoLevels);
  WriteString16(writer, header.name);
  WriteString16(writer, header.description);
  writer.u8(header.difficulty);
  for (const mapHeaderPlayer& entry : header.players) writePlayer(writer, entry);
  // The kind goes out even when there is no condition, since the reader needs it to know whether a
  // body follows.
  writer.u8(header.victory.kind);
  if (header.victory.kind != kNoCondition) writeVictory(writer, header.victory);
  writer.u8(header.loss.kind);
  if (header.loss.kind != kNoCondition) writeLoss(writer, header.loss);
  writer.u8(header.teamsFlag);
  // With the flag clear the teams are left out; the reader then numbers them by player.
  if (header.teamsFlag) {
    for (int8_t team : header.teams) writer.i8(team);
  }
}
