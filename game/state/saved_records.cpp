// The two fixed-size records a saved game carries whole: the set-up chosen
// in the menus (436 bytes) and the campaign's progress (26,281 bytes), each
// field at its offset (noted beside it), little-endian.
#include "game/state/player.h"
#include "game/state/scenario_records.h"

#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// Turns the menu set-up and the campaign progress into fixed byte layouts and back. Each writer
// sends its fields in offset order and the reader takes them in the same order, through shared
// helpers for byte arrays and scenario rules. Both readers fill a separate copy, check what will
// later serve as an index or a file name, and assign to the live object last, so a refused file
// changes nothing there. Carried heroes have a fixed number of slots, and the counts that say
// which slots are in use come after them. Unused slots are filled with 0xFF bytes.
constexpr int kCarryHeroesPerBlock = 8;

// One record takes 27 bytes: the last field sits at +26. The 256 records from 1402 therefore end
// at 1402 + 256 * 27 = 8314, where the carried artifact starts.
void writeRules(ByteWriter& writer, const campaignScenarioRecord& rules) {
  writer.i32(rules.experienceCap);  // +0
  writer.i8(rules.carryInCount);
  writer.i8(rules.carryOutCount);
  writer.i32(rules.carryInBlock);  // +6
  writer.i32(rules.carryOutBlock);
  writer.i32(rules.keyArtifact1);  // +14
  writer.i8(rules.keyColour1);
  writer.i32(rules.keyArtifact2);  // +19
  writer.i8(rules.keyColour2);
  for (int8_t colour : rules.humanColour) writer.i8(colour);  // +24
  writer.i8(rules.difficulty);
}

// Must follow the order and widths of writeRules exactly. The values are stored unchecked;
// rulesInRange judges them once everything has been read.
void readRules(ByteReader& reader, campaignScenarioRecord& rules) {
  rules.experienceCap = reader.i32();
  rules.carryInCount = reader.i8();
  rules.carryOutCount = reader.i8();
  rules.carryInBlock = reader.i32();
  rules.carryOutBlock = reader.i32();
  rules.keyArtifact1 = reader.i32();
  rules.keyColour1 = reader.i8();
  rules.keyArtifact2 = reader.i32();
  rules.keyColour2 = reader.i8();
  for (int8_t& colour : rules.humanColour) colour = reader.i8();
  rules.difficulty = reader.i8();
}

constexpr int kLastCampaign = 6;

// What a rules record indexes by: colours, blocks and a difficulty.
bool rulesInRange(const campaignScenarioRecord& rules) {
  // Both key colours and both human colours must be player indices, even in a record whose
  // scenario is not in use.
  const bool colours = IsPlayerIndex(rules.keyColour1) && IsPlayerIndex(rules.keyColour2) &&
                       IsPlayerIndex(rules.humanColour[0]) && IsPlayerIndex(rules.humanColour[1]);
  // The two block numbers accept different sets: 0 and 1 suit both, 2 is taken for carrying in
  // only, and 3 for carrying out only.
  const bool blocks = rules.carryInBlock >= 0 && rules.carryInBlock <= 2 &&
                      (rules.carryOutBlock == 0 || rules.carryOutBlock == 1 || rules.carryOutBlock == 3);
  return colours && blocks && rules.difficulty >= 0 && rules.difficulty <= kHardestDifficulty;
}

// The campaign, scenario, count, bonus, key colour and placed heroes index
// tables and files: each within what it indexes.
bool stateInRange(const campaignState& state) {
  if (state.campaignId < 0 || state.campaignId > kLastCampaign) return false;
  // An index must lie below kScenarios, while the count on the next line may equal it.
  if (state.scenarioIndex < 0 || state.scenarioIndex >= campaignState::kScenarios) return false;
  if (state.scenarioCount < 0 || state.scenarioCount > campaignState::kScenarios) return false;
  // -1 is allowed for the bonus beside the choices 0 to 2.
  if (state.bonusChoice < -1 || state.bonusChoice > 2 || !IsPlayerIndex(state.carriedKeyColour)) return false;
  // A byte holds no id above 127.
  for (int8_t id : state.placedCarryHeroes) {
    if (id < -1) return false;
  }
  for (const auto& campaign : state.scenarioRules) {
    for (const campaignScenarioRecord& rules : campaign) {
      // Every record of every campaign is tested, so a single bad one refuses the whole state.
      if (!rulesInRange(rules)) return false;
    }
  }
  return true;
}

void clearHeroRecord(hero& record) {
  static_assert(std::is_trivially_copyable_v<hero>);
  // With all bytes 0xFF a signed integer field reads as -1. The assertion above keeps this legal:
  // a member with a constructor or an owned buffer would be ruined by a raw fill.
  std::memset(static_cast<void*>(&record), 0xFF, sizeof record);
}

template <typename T, size_t N>
void writeBytes(ByteWriter& writer, const T (&values)[N]) {
  // With one-byte elements N is also the byte count, and byte order does not matter. Wider arrays
  // are written value by value instead.
  static_assert(sizeof(T) == 1);
  writer.bytes(values, N);
}

template <typename T, size_t N>
void readBytes(ByteReader& reader, T (&values)[N]) {
  static_assert(sizeof(T) == 1);
  reader.bytes(values, N);
}

}  // namespace

// The offsets noted beside the fields are the format. Changing a member's width or an array's
// length moves all that follows and breaks existing saves.
void gameSetup::write(ByteWriter& writer) const {
  writeBytes(writer, colourOrder);  // +0
  writeBytes(writer, handicap);     // +8
  for (int32_t type : townType) writer.i32(type);  // +16
  writeBytes(writer, playerByte);   // +48
  writer.u8(difficulty);            // +56
  writer.fixedString(std::string_view(scenarioFileName, strnlen(scenarioFileName, sizeof scenarioFileName)),
                     sizeof scenarioFileName);  // +57
  writeBytes(writer, playable);  // +408
  writer.u8(byte416);
  writer.u8(headerLoaded);
  writer.u8(humanCount);
  writer.u8(turnDurationIndex);
  writeBytes(writer, startingHero);   // +420
  writeBytes(writer, startingBonus);  // +428
}

bool gameSetup::read(ByteReader& reader) {
  // Everything goes into a local first, so *this keeps its old value when the record is refused.
  gameSetup loaded;
  readBytes(reader, loaded.colourOrder);
  readBytes(reader, loaded.handicap);
  for (int32_t& type : loaded.townType) type = reader.i32();
  readBytes(reader, loaded.playerByte);
  loaded.difficulty = reader.u8();
  reader.bytes(loaded.scenarioFileName, sizeof loaded.scenarioFileName);
  // The file may have no zero in this field. Forcing one at the end keeps the name check below,
  // and later uses as a C string, inside the array.
  loaded.scenarioFileName[sizeof loaded.scenarioFileName - 1] = '\0';
  readBytes(reader, loaded.playable);
  loaded.byte416 = reader.u8();
  loaded.headerLoaded = reader.u8();
  loaded.humanCount = reader.u8();
  loaded.turnDurationIndex = reader.u8();
  readBytes(reader, loaded.startingHero);
  readBytes(reader, loaded.startingBonus);
  // The name is opened later as a file of a folder: only a plain name may
  // come from a file.
  const bool plainName = loaded.scenarioFileName[0] == '\0' || IsPlainFileName(loaded.scenarioFileName);
  // Three reasons to refuse: a short record, a name that is neither empty nor plain, and a
  // difficulty above the hardest. The reader is marked failed for all of them.
  if (!reader.ok() || !plainName || loaded.difficulty > kHardestDifficulty) {
    reader.fail();
    return false;
  }
  *this = loaded;
  return true;
}

void campaignState::write(ByteWriter& writer) const {
  writer.i8(scenarioIndex);  // 0
  writer.i8(campaignId);
  writer.u8(cheatUsed);
  writer.u8(secretCampaignOpen);
  writer.u8(fileNameFixed);
  writer.i32(scenarioCount);  // 5
  writer.fixedString(std::string_view(campaignFileName, strnlen(campaignFileName, sizeof campaignFileName)),
                     sizeof campaignFileName);  // 9
  writeBytes(writer, campaignOpen);             // 70
  writeBytes(writer, scenarioSelectable);       // 78
  for (const auto& won : scenarioWon) writeBytes(writer, won);  // 110
  for (const auto& days : scenarioDays) {                       // 366
    for (int16_t value : days) writer.i16(value);
  }
  for (const auto& scores : scenarioScore) {  // 878
    for (int16_t value : scores) writer.i16(value);
  }
  writeBytes(writer, campaignWon);  // 1390
  writer.i32(bonusChoice);          // 1398
  for (const auto& campaign : scenarioRules) {  // 1402
    for (const campaignScenarioRecord& rules : campaign) writeRules(writer, rules);
  }
  writer.i32(carriedArtifact);  // 8314
  writer.i8(carriedKeyColour);
  for (int block = 0; block < 2; ++block) {  // 8319
    // A count outside 0-8 has no records to write: the reader refuses it.
    if (carryHeroCount[block] < 0 || carryHeroCount[block] > kCarryHeroesPerBlock) writer.fail();
    // All eight slots are written whatever the count, which keeps the size fixed. The 16 slots
    // span 8319 to 26271, so each takes 17952 / 16 = 1122 bytes.
    for (int i = 0; i < kCarryHeroesPerBlock; ++i) {
      if (i < carryHeroCount[block]) {
        carryHeroes[block][i].WriteImage(writer);
      } else {
        // Padding has the same length as a hero's image, so the slots after it stay at their
        // offsets.
        for (int n = 0; n < hero::kImageSize; ++n) writer.u8(0xFF);
      }
    }
  }
  for (int8_t count : carryHeroCount) writer.i8(count);  // 26271
  for (int8_t id : placedCarryHeroes) writer.i8(id);     // 26273
}

bool campaignState::read(ByteReader& reader) {
  static_assert(std::is_trivially_copyable_v<campaignState>);
  // Large enough to be kept off the stack of a reader running deep.
  auto loaded = std::make_unique<campaignState>(*this);
  // The copy starts from the present state, so a member the file does not hold keeps its value
  // when the copy is assigned back.
  campaignState& l = *loaded;
  l.scenarioIndex = reader.i8();
  l.campaignId = reader.i8();
  l.cheatUsed = reader.u8();
  l.secretCampaignOpen = reader.u8();
  l.fileNameFixed = reader.u8();
  l.scenarioCount = reader.i32();
  reader.bytes(l.campaignFileName, sizeof l.campaignFileName);
  l.campaignFileName[sizeof l.campaignFileName - 1] = '\0';
  readBytes(reader, l.campaignOpen);
  readBytes(reader, l.scenarioSelectable);
  for (auto& won : l.scenarioWon) readBytes(reader, won);
  for (auto& days : l.scenarioDays) {
    for (int16_t& value : days) value = reader.i16();
  }
  for (auto& scores : l.scenarioScore) {
    for (int16_t& value : scores) value = reader.i16();
  }
  readBytes(reader, l.campaignWon);
  l.bonusChoice = reader.i32();
  for (auto& campaign : l.scenarioRules) {
    for (campaignScenarioRecord& rules : campaign) readRules(reader, rules);
  }
  l.carriedArtifact = reader.i32();
  l.carriedKeyColour = reader.i8();
  // The counts follow the records: the records are read once the counts
  // say which of them hold heroes.
  ByteReader records = reader.sub(static_cast<size_t>(2) * kCarryHeroesPerBlock * hero::kImageSize);
  // The main reader is already past the hero records here, so these bytes are the counts that
  // decide how the records are read below.
  for (int8_t& count : l.carryHeroCount) count = reader.i8();
  for (int8_t& id : l.placedCarryHeroes) id = reader.i8();
  // Tested before the range checks, so that values from a short file are not judged as if they had
  // been read.
  if (!reader.ok()) return false;
  if (!stateInRange(l)) {
    reader.fail();
    return false;
  }
  for (int block = 0; block < 2; ++block) {
    const int count = l.carryHeroCount[block];
    // The count bounds the loop below and comes straight from the file; 0 to 8 are accepted.
    if (count < 0 || count > kCarryHeroesPerBlock) {
      reader.fail();
      return false;
    }
    for (int i = 0; i < kCarryHeroesPerBlock; ++i) {
      hero& record = l.carryHeroes[block][i];
      if (i < count) {
        // The records have a reader of their own, so a bad hero is also reported on the main
        // reader.
        if (!record.ReadImage(records)) {
          reader.fail();
          return false;
        }
      } else {
        // Skipping the full image keeps the slots aligned. With a count of 3, five images are
        // passed over before block 1 begins.
        records.skip(hero::kImageSize);
        // The working copy may still hold a hero from the present state in this slot, so it is
        // wiped.
        clearHeroRecord(record);
      }
    }
  }
  *this = l;
  return true;
}

// Empties one block of carried heroes, but wipes the list of placed heroes whole, whichever block
// is given. The 0xFF fill makes each placed id -1, which stateInRange accepts.
void ClearCampaignCarryOver(campaignState& state, int block) {
  // Any other block number is ignored, as there are just two blocks to index.
  if (block < 0 || block > 1) return;
  for (hero& record : state.carryHeroes[block]) clearHeroRecord(record);
  std::memset(state.placedCarryHeroes, 0xFF, sizeof state.placedCarryHeroes);
  state.carryHeroCount[block] = 0;
}
