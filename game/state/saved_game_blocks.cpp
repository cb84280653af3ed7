// The blocks of a saved game that belong to no single record: the rumours,
// the artifact merchants' stocks, the set-up record, the position and
// pair lists, the skill sets and the creature banks with their artifact
// lists (the recorded events are event_list.cpp's). Every count is checked against the bytes
// left before a list is made, and a value that would index outside a
// table or the map refuses the file; a list longer than its count can say
// fails the writer.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/state/file_texts.h"
#include "game/state/game.h"
#include "game/state/saved_game.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>

namespace {

// Saved sizes in bytes, which countFits divides into the bytes left; each must match what the
// write methods below put out for one record.
constexpr size_t kMerchantStockSize = 28;
constexpr size_t kSkillSetSize = 16;
// The smallest bank is 91 bytes: the guards and the resources, then four for rewardCreature, one
// for rewardCount and two for the count of an empty artifact list.
constexpr size_t kSmallestBank = 56 + 28 + 4 + 1 + 2;
constexpr size_t kSmallestMapRumour = 3;
constexpr size_t kByteCountLimit = 255;
constexpr size_t kWordCountLimit = 0xFFFF;

// Failing the reader as well as returning false lets callers further up see the refusal through
// reader.ok() too.
bool refuse(ByteReader& reader) {
  reader.fail();
  return false;
}

// A count read before its records, checked against the bytes left.
bool countFits(ByteReader& reader, size_t count, size_t smallest) {
  // After a failed read the count means nothing, so it is not looked at.
  if (!reader.ok()) return false;
  // Dividing the bytes left avoids the overflow that count * smallest could have. With 100 bytes
  // left and 28-byte records, 3 fit and a count of 4 is refused.
  if (count > reader.remaining() / smallest) return refuse(reader);
  return true;
}

// The list's 16-bit count, or a failed writer when it holds more.
bool writeWordCount(ByteWriter& writer, size_t count) {
  // Without this check the cast below would drop the high bits: 65,536 entries would be saved as a
  // count of 0, with the entries still following.
  if (count > kWordCountLimit) {
    writer.fail();
    return false;
  }
  writer.u16(static_cast<uint16_t>(count));
  return true;
}

bool isArtifactOrNone(int32_t id) { return id == -1 || IsValidArtifactId(id); }

}  // namespace

namespace VectorOfInt {

bool Read(ByteReader& reader, std::vector<int32_t>& values) {
  const uint16_t count = reader.u16();
  if (!countFits(reader, count, sizeof(int32_t))) return false;
  // The caller's list is replaced only once the count has passed; a refused count leaves it as it
  // was.
  values.assign(count, 0);
  for (int32_t& value : values) value = reader.i32();
  return reader.ok();
}

void Write(ByteWriter& writer, const std::vector<int32_t>& values) {
  if (!writeWordCount(writer, values.size())) return;
  for (int32_t value : values) writer.i32(value);
}

}  // namespace VectorOfInt

// Reads into a local bank and assigns it to this one only after every check, so a refused bank
// keeps its former contents. The fields must be read in the order write puts them out.
bool creatureBank::read(ByteReader& reader) {
  creatureBank loaded;
  loaded.guards.read(reader);
  for (int32_t& amount : loaded.resources) amount = reader.i32();
  loaded.rewardCreature = reader.i32();
  loaded.rewardCount = reader.i8();
  // A false here means the reader has already failed, so refuse is not needed.
  if (!VectorOfInt::Read(reader, loaded.artifacts)) return false;
  const bool creatureKnown = loaded.rewardCreature == -1 || IsValidCreatureId(loaded.rewardCreature);
  const bool artifactsKnown = std::all_of(loaded.artifacts.begin(), loaded.artifacts.end(), isArtifactOrNone);
  if (!reader.ok() || !loaded.guards.HasOnlyKnownCreatures() || !creatureKnown || !artifactsKnown) {
    return refuse(reader);
  }
  *this = std::move(loaded);
  return true;
}

void creatureBank::write(ByteWriter& writer) const {
  guards.write(writer);
  for (int32_t amount : resources) writer.i32(amount);
  writer.i32(rewardCreature);
  writer.i8(rewardCount);
  VectorOfInt::Write(writer, artifacts);
}

void game::WriteRumours(ByteWriter& writer) const {
  // strnlen stops at the end of the array, so a text that fills it without a terminator is still
  // written within bounds.
  WriteString16(writer, std::string_view(rumourText, strnlen(rumourText, sizeof rumourText)));
  writer.bytes(rumourFlags, sizeof rumourFlags);
  writer.i32(static_cast<int32_t>(mapRumours.size()));
  for (const mapRumour& rumour : mapRumours) {
    WriteString16(writer, rumour.text);
    writer.u8(rumour.shown);
  }
}

// Everything is read into locals first; the game's rumours change only after the last one has been
// read.
bool game::ReadRumours(ByteReader& reader) {
  std::string text;
  ReadString16(reader, text);
  uint8_t flags[sizeof rumourFlags];
  reader.bytes(flags, sizeof flags);
  const int32_t count = reader.i32();
  if (!reader.ok()) return false;
  // The sign is tested before the cast, since -1 as a size_t would become the largest possible
  // count.
  if (count < 0 || !countFits(reader, static_cast<size_t>(count), kSmallestMapRumour)) return refuse(reader);
  std::vector<mapRumour> rumours(static_cast<size_t>(count));
  for (mapRumour& rumour : rumours) {
    ReadString16(reader, rumour.text);
    rumour.shown = reader.u8() != 0 ? 1 : 0;
    // Texts vary in length, so a count that passed the minimum of three bytes each can still run
    // out of data here.
    if (!reader.ok()) return false;
  }
  std::memset(rumourText, 0, sizeof rumourText);
  // At most one byte less than the array is copied over the zeros, so a longer text is cut and the
  // result stays terminated.
  std::memcpy(rumourText, text.data(), std::min(text.size(), sizeof rumourText - 1));
  std::memcpy(rumourFlags, flags, sizeof flags);
  mapRumours = std::move(rumours);
  return true;
}

void game::WriteMerchantStocks(ByteWriter& writer) const {
  // The count is saved in one byte: 256 stocks would be written as 0.
  if (merchantStocks.size() > kByteCountLimit) {
    writer.fail();
    return;
  }
  writer.u8(static_cast<uint8_t>(merchantStocks.size()));
  for (const merchantStock& stock : merchantStocks) {
    for (int32_t artifact : stock.artifacts) writer.i32(artifact);
  }
}

bool game::ReadMerchantStocks(ByteReader& reader) {
  const uint8_t count = reader.u8();
  if (!countFits(reader, count, kMerchantStockSize)) return false;
  std::vector<merchantStock> stocks(count);
  for (merchantStock& stock : stocks) {
    for (int32_t& artifact : stock.artifacts) artifact = reader.i32();
    // An empty place in a stock is saved as -1, which isArtifactOrNone accepts.
    if (!std::all_of(std::begin(stock.artifacts), std::end(stock.artifacts), isArtifactOrNone)) return refuse(reader);
  }
  if (!reader.ok()) return false;
  merchantStocks = std::move(stocks);
  return true;
}

void game::WriteSetupRecord(ByteWriter& writer) const { setup.write(writer); }
bool game::ReadSetupRecord(ByteReader& reader) { return setup.read(reader); }

void game::WritePositionList(ByteWriter& writer, const std::vector<mapPoint>& positions) const {
  if (!writeWordCount(writer, positions.size())) return;
  for (const mapPoint& position : positions) position.write(writer);
}

// Positions are tested against the game's map as it stands at the call, so the map must be loaded
// before this list. The caller's list is replaced only when every position has passed.
bool game::ReadPositionList(ByteReader& reader, std::vector<mapPoint>& positions) const {
  const uint16_t count = reader.u16();
  if (!countFits(reader, count, mapPoint::kSavedSize)) return false;
  std::vector<mapPoint> loaded(count);
  for (mapPoint& position : loaded) {
    position.read(reader);
    // The lists lead heroes to the positions: each must be a cell of the map.
    if (reader.ok() && !map.IsInside(position.x(), position.y(), position.level())) return refuse(reader);
  }
  if (!reader.ok()) return false;
  positions = std::move(loaded);
  return true;
}

void game::WritePairIndexList(ByteWriter& writer) const { VectorOfInt::Write(writer, pairedExitPartners); }

// The indices are checked against pairedExits, which must therefore be loaded first.
bool game::ReadPairIndexList(ByteReader& reader) {
  std::vector<int32_t> pairs;
  if (!VectorOfInt::Read(reader, pairs)) return false;
  // -1 for an object without a partner, else an index of the paired exits' list.
  const int32_t objects = static_cast<int32_t>(pairedExits.size());
  // With 4 paired exits, -1 to 3 are accepted and 4 is refused; with none, only -1 passes.
  if (!std::all_of(pairs.begin(), pairs.end(), [objects](int32_t pair) { return pair >= -1 && pair < objects; })) {
    return refuse(reader);
  }
  pairedExitPartners = std::move(pairs);
  return true;
}

void game::WriteSkillSetList(ByteWriter& writer) const {
  if (!writeWordCount(writer, skillSets.size())) return;
  for (const skillSet& set : skillSets) {
    for (int32_t skill : set.skills) writer.i32(skill);
  }
}

bool game::ReadSkillSetList(ByteReader& reader) {
  const uint16_t count = reader.u16();
  if (!countFits(reader, count, kSkillSetSize)) return false;
  std::vector<skillSet> sets(count);
  for (skillSet& set : sets) {
    for (int32_t& skill : set.skills) skill = reader.i32();
  }
  // The sets replace the game's list only if every read succeeded.
  if (!reader.ok()) return false;
  skillSets = std::move(sets);
  return true;
}

void game::WriteCreatureBankList(ByteWriter& writer) const {
  if (!writeWordCount(writer, creatureBanks.size())) return;
  for (const creatureBank& bank : creatureBanks) bank.write(writer);
}

bool game::ReadCreatureBankList(ByteReader& reader) {
  const uint16_t count = reader.u16();
  // This bounds the allocation only: 200 bytes left allow at most 2 banks of 91. Banks with
  // artifacts are longer, so each read below can still fail.
  if (!countFits(reader, count, kSmallestBank)) return false;
  std::vector<creatureBank> banks(count);
  for (creatureBank& bank : banks) {
    // The first bad bank ends the load, and creatureBanks keeps its old entries.
    if (!bank.read(reader)) return false;
  }
  creatureBanks = std::move(banks);
  return true;
}


