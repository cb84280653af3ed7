// The lobby's messages field by field: the list entry and the player slot
// as they travel, each message's payload at its offsets, the version test
// and who may send what.
#include "game/menus/lobby_messages.h"

#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "game/state/scenario_records.h"
#include "zanthe/byte_io.h"
#include "zanthe/no_case.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr size_t kEntryNameField = 61;
constexpr size_t kEntryDescriptionField = 301;
constexpr size_t kHeroNameField = 12;
// These bytes follow the head in the start header message. They go out as zeros and are skipped on
// reading, yet they count toward the length: 20 of message header, 316 of head and 8 here make
// 344.
constexpr size_t kStartHeaderTail = 8;

bool isColourOrNone(int32_t colour) { return colour >= -1 && colour < kPlayerCount; }
bool isHeroOrNone(int32_t id) { return id == -1 || IsValidHeroId(id); }
// Zero passes besides the listed sizes, so a header whose size was left at zero can still travel.
bool isMapSize(int32_t size) {
  return size == 0 || std::find(std::begin(kScenarioMapSizes), std::end(kScenarioMapSizes), size) !=
                          std::end(kScenarioMapSizes);
}
bool isHeroOwner(uint8_t owner) { return owner < kPlayerCount || owner == kHeroInTavern || owner == kHeroFree; }
// 255 marks an absent colour in a set-up block. A player slot is stricter: playerSlot::read takes
// 0 to 2 and refuses 255.
bool isHandicapOrAbsent(uint8_t value) { return value <= 2 || value == 255; }

// A set-up block's values the lobby uses to index or show, beyond what its
// own reader checks (file name and difficulty).
bool setupValuesHold(const gameSetup& setup) {
  // The index must lie below the count, since it selects an entry in a table of durations.
  if (setup.turnDurationIndex >= kTurnDurationCount) return false;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (!isHandicapOrAbsent(setup.handicap[colour])) return false;
    if (!IsTownChoice(setup.townType[colour])) return false;
    if (setup.startingBonus[colour] > kBonusRandom) return false;
  }
  return true;
}

// Reads one 36-byte record: 24 bytes of numbers, then the 12-byte hero name. It checks nothing
// itself; ReadMapHeaderHead tests the reader and the hero ids once all the records are in.
void readHeadPlayer(ByteReader& reader, mapHeaderPlayer& entry) {
  entry.canBeHuman = reader.u8();       // +0
  entry.canBeComputer = reader.u8();    // +1
  reader.skip(2);
  entry.computerBehaviour = reader.i32();  // +4
  entry.allowedTownTypes = reader.u8();    // +8
  entry.townFlag = reader.u8();            // +9
  entry.hasMainTown = reader.u8();         // +10
  const uint8_t x = reader.u8();
  const uint8_t y = reader.u8();
  const uint8_t level = reader.u8();
  // The position travels as three separate bytes and is packed here; writeHeadPlayer takes it
  // apart in the same order, x, y, level.
  entry.mainTown = mapPoint::Pack(x, y, level);
  entry.extraByte = reader.u8();  // +14
  reader.skip(1);
  entry.hero = reader.i32();          // +16
  entry.heroPortrait = reader.i32();  // +20
  const std::string name = reader.fixedString(kHeroNameField);  // +24
  // The array is cleared first and at most its size less one is copied, so the stored name keeps a
  // closing zero even when the field came full.
  std::memset(entry.heroName, 0, sizeof entry.heroName);
  std::memcpy(entry.heroName, name.data(), std::min(name.size(), sizeof entry.heroName - 1));
}

// Mirrors readHeadPlayer byte for byte, with zeros where the reader skips. A field changed in one
// must change in the other, or everything after it shifts.
void writeHeadPlayer(ByteWriter& writer, const mapHeaderPlayer& entry) {
  writer.u8(entry.canBeHuman);
  writer.u8(entry.canBeComputer);
  writer.zeros(2);
  writer.i32(entry.computerBehaviour);
  writer.u8(entry.allowedTownTypes);
  writer.u8(entry.townFlag);
  writer.u8(entry.hasMainTown);
  writer.u8(static_cast<uint8_t>(entry.mainTown.x()));
  writer.u8(static_cast<uint8_t>(entry.mainTown.y()));
  writer.u8(static_cast<uint8_t>(entry.mainTown.level()));
  writer.u8(entry.extraByte);
  writer.zeros(1);
  writer.i32(entry.hero);
  writer.i32(entry.heroPortrait);
  // strnlen stops at the end of the array, so a name without a closing zero isn't read past its
  // storage.
  writer.fixedString(std::string_view(entry.heroName, strnlen(entry.heroName, sizeof entry.heroName)),
                     kHeroNameField);
}

// Serialises a payload through its own write and wraps the bytes. The length isn't compared with
// the table here; a write that strays from it shows up when the receiver refuses the message.
template <typename Payload>
netMessagePtr makeMessage(int32_t type, const Payload& payload) {
  ByteWriter writer;
  payload.write(writer);
  return MakeNetMessage(type, writer.data());
}

bool hasLength(const netMessage& message, int32_t type) {
  return message.type == type && message.TotalLength() == LobbyMessageLength(type);
}

// Shared path for fixed-length messages: type and total length first, then the payload's own
// checks, and last that no byte is left over. Since the payload is a fresh local, one that fails
// halfway is dropped and the caller sees nullopt, not a half-filled record.
template <typename Payload>
std::optional<Payload> readMessage(const netMessage& message, int32_t type) {
  if (!hasLength(message, type)) return std::nullopt;
  ByteReader reader(message.payload);
  Payload payload;
  if (!payload.read(reader) || !reader.atEnd()) return std::nullopt;
  return payload;
}

}  // namespace

// Whole lengths, with the 20-byte message header counted in: one word gives 20 + 4 = 24, a pair 20
// + 8 = 28. Zero means that no fixed length is known, and LobbyMessageRefusal then skips its
// length test. A change to a payload's layout needs a matching change here.
uint32_t LobbyMessageLength(int32_t type) {
  switch (type) {
    case kLobbyHeaderInfo: return 1452;
    case kLobbyHeaderInfoInit: return 48;
    case kLobbySetupInfo: return 456;
    case kLobbyStartHeader: return 344;
    case kLobbyMapFileName: return 124;
    // Sixteen player slots of 120 bytes are 1920, plus the 20-byte header.
    case kLobbyPlayerTable: return 1940;
    case kLobbyNewPlayer: return 68;
    case kLobbyIncompatible: return 120;
    case kLobbyScroll:
    case kLobbySortOrder:
    case kLobbyHeroChoice:
    case kLobbyBonus:
    case kLobbyTown: return 28;
    case kLobbyPlayerDropped:
    case kLobbyHeaderRequest:
    case kLobbySizeFilter:
    case kLobbyHeroStep:
    case kLobbyNewHost:
    case kLobbyHostCommand:
    case kLobbyPing:
    case kLobbyPingAnswer: return 24;
    case kLobbyHostGone:
    case kLobbyHeaderInfoEnd:
    case kLobbyRequestConfirm:
    case kLobbyHeaderConfirm:
    case kLobbyStart: return 20;
    default: return 0;
  }
}

// --- The records ---

bool ReadMapHeaderHead(ByteReader& reader, mapHeader& header) {
  // Everything goes into a local first, so a head that fails its checks leaves the caller's header
  // untouched.
  mapHeader read;
  read.formatId = reader.i32();             // 0
  read.firstHeaderFlag = reader.u8();       // 4
  read.difficulty = reader.u8();            // 5
  read.humanCapablePlayers = reader.u8();   // 6
  read.humanOnlyPlayers = reader.u8();      // 7
  read.playersPresent = reader.u8();        // 8
  read.teamsFlag = reader.u8();             // 9
  for (int8_t& team : read.teams) team = reader.i8();  // 10
  reader.skip(2);
  read.mapSize = reader.i32();  // 20
  read.twoLevels = reader.u8();  // 24
  reader.skip(3);
  for (mapHeaderPlayer& entry : read.players) readHeadPlayer(reader, entry);  // 28
  // The counts are bounded by the number of colours and the difficulty by the hardest one. Each
  // hero and portrait id below must be -1 or a valid hero.
  bool holds = reader.ok() && isMapSize(read.mapSize) && read.difficulty <= kHardestDifficulty &&
               read.humanCapablePlayers <= kPlayerCount && read.humanOnlyPlayers <= kPlayerCount &&
               read.playersPresent <= kPlayerCount;
  for (const mapHeaderPlayer& entry : read.players) {
    holds = holds && isHeroOrNone(entry.hero) && isHeroOrNone(entry.heroPortrait);
  }
  if (!holds) {
    // Failing the reader matters as much as the return value: scenarioListEntry::read ignores the
    // result and finds the error later through reader.ok().
    reader.fail();
    return false;
  }
  // The texts and the conditions are not part of the head.
  read.name = std::move(header.name);
  // Without these copies the final move would wipe what the caller had already filled in.
  // scenarioListEntry::read depends on it, as it reads victory and loss before the head.
  read.description = std::move(header.description);
  read.victory = header.victory;
  read.loss = header.loss;
  std::copy(std::begin(header.availableHeroes), std::end(header.availableHeroes), read.availableHeroes);
  header = std::move(read);
  return true;
}

// Writes the 316 bytes that ReadMapHeaderHead expects: 28 of general fields and eight player
// records of 36. Values aren't checked on the way out; a bad one is refused by the reader at the
// other end.
void WriteMapHeaderHead(ByteWriter& writer, const mapHeader& header) {
  writer.i32(header.formatId);
  writer.u8(header.firstHeaderFlag);
  writer.u8(header.difficulty);
  writer.u8(header.humanCapablePlayers);
  writer.u8(header.humanOnlyPlayers);
  writer.u8(header.playersPresent);
  writer.u8(header.teamsFlag);
  for (int8_t team : header.teams) writer.i8(team);
  writer.zeros(2);
  writer.i32(header.mapSize);
  writer.u8(header.twoLevels);
  writer.zeros(3);
  for (const mapHeaderPlayer& entry : header.players) writeHeadPlayer(writer, entry);
}

// Reads into a local and replaces the entry at the end, so a refused message doesn't leave it half
// changed. The order is that of the wire: conditions, head, set-up, hero owners, texts, date and
// flags.
bool scenarioListEntry::read(ByteReader& reader) {
  scenarioListEntry read;
  read.header.victory.read(reader);
  read.header.loss.read(reader);
  // The result can be ignored, because a bad head fails the reader and the test of reader.ok()
  // below catches it. The conditions read above survive the call.
  ReadMapHeaderHead(reader, read.header);
  read.setup.read(reader);
  reader.skip(32);
  for (uint8_t& owner : read.heroOwner) owner = reader.u8();
  read.header.name = reader.fixedString(kEntryNameField);
  read.header.description = reader.fixedString(kEntryDescriptionField);
  // The two texts take 61 + 301 = 362 bytes; two more bring them to 364, a multiple of four, ahead
  // of the 32-bit number.
  reader.skip(2);
  read.modified = reader.i32();
  for (uint8_t& flag : read.eliminated) flag = reader.u8();
  for (int32_t& flag : read.humanFlags) flag = reader.i32();
  // An owner must be a colour or one of the two special values for a hero in a tavern or a free
  // one.
  const bool owners = std::all_of(std::begin(read.heroOwner), std::end(read.heroOwner), isHeroOwner);
  if (!reader.ok() || !owners || !setupValuesHold(read.setup)) {
    reader.fail();
    return false;
  }
  // The file name has no field of its own in the message. It comes from the set-up block, with
  // strnlen guarding against a name that fills its array.
  read.fileName.assign(read.setup.scenarioFileName, strnlen(read.setup.scenarioFileName, sizeof read.setup.scenarioFileName));
  *this = std::move(read);
  return true;
}

void scenarioListEntry::write(ByteWriter& writer) const {
  header.victory.write(writer);
  header.loss.write(writer);
  WriteMapHeaderHead(writer, header);
  // The entry's fileName decides what is sent, not the name that may stand in its setup. A copy is
  // patched so that this const method leaves the entry alone; a longer name is cut to leave room
  // for the closing zero.
  gameSetup sent = setup;
  std::memset(sent.scenarioFileName, 0, sizeof sent.scenarioFileName);
  std::memcpy(sent.scenarioFileName, fileName.data(), std::min(fileName.size(), sizeof sent.scenarioFileName - 1));
  sent.write(writer);
  writer.zeros(32);
  for (uint8_t owner : heroOwner) writer.u8(owner);
  writer.fixedString(header.name, kEntryNameField);
  writer.fixedString(header.description, kEntryDescriptionField);
  writer.zeros(2);
  writer.i32(static_cast<int32_t>(modified));
  for (uint8_t flag : eliminated) writer.u8(flag);
  for (int32_t flag : humanFlags) writer.i32(flag);
}

// Reads one 120-byte slot, keeping the old contents if a value is out of range. On failure it also
// fails the reader, which is how playerTableMessage::read learns of it.
bool playerSlot::read(ByteReader& reader) {
  playerSlot read;
  read.netId = reader.i32();                         // 0
  read.name = reader.fixedString(kLobbyNameField);   // 4
  read.heroIndex = reader.i32();                     // 28
  read.town = reader.i32();                          // 32
  read.heroCount = reader.i32();                     // 36
  for (int32_t& id : read.heroList) id = reader.i32();  // 40
  read.bonus = reader.i32();                         // 104
  read.colour = reader.i32();                        // 108
  read.seat = reader.i32();                          // 112
  read.handicap = reader.u8();                       // 116
  reader.skip(3);
  // The count is checked before the index that depends on it. With three heroes the index may be
  // -1 to 2; with none, -1 is all that passes.
  bool holds = reader.ok() && read.heroCount >= 0 && read.heroCount <= kSlotHeroListSize &&
               read.heroIndex >= -1 && read.heroIndex < read.heroCount && IsTownChoice(read.town) &&
               IsBonus(read.bonus) && isColourOrNone(read.colour) && isColourOrNone(read.seat) && read.handicap <= 2;
  // The test of holds in the loop condition keeps a count beyond the array from being used.
  // Entries past heroCount are read to keep the offsets right, but their values aren't checked.
  for (int i = 0; holds && i < read.heroCount; ++i) holds = IsValidHeroId(read.heroList[i]);
  if (!holds) {
    reader.fail();
    return false;
  }
  *this = std::move(read);
  return true;
}

// The whole hero list goes out whatever heroCount says, so that the slot keeps its fixed size.
void playerSlot::write(ByteWriter& writer) const {
  writer.i32(netId);
  writer.fixedString(name, kLobbyNameField);
  writer.i32(heroIndex);
  writer.i32(town);
  writer.i32(heroCount);
  for (int32_t id : heroList) writer.i32(id);
  writer.i32(bonus);
  writer.i32(colour);
  writer.i32(seat);
  writer.u8(handicap);
  writer.zeros(3);
}

// --- The payloads ---

bool headerInfoMessage::read(ByteReader& reader) {
  // The index is stored before the entry is checked, so after a failed read this object is partly
  // changed and should be discarded, as readMessage does.
  index = reader.i32();
  return entry.read(reader) && reader.ok();
}

void headerInfoMessage::write(ByteWriter& writer) const {
  writer.i32(index);
  entry.write(writer);
}

bool headerInfoInitMessage::read(ByteReader& reader) {
  count = reader.i32();
  loadMode = reader.u8();
  reader.skip(3);
  version = reader.endedString(kLobbyVersionField);
  return reader.ok();
}

void headerInfoInitMessage::write(ByteWriter& writer) const {
  writer.i32(count);
  writer.u8(loadMode);
  writer.zeros(3);
  writer.fixedString(version, kLobbyVersionField);
}

bool setupInfoMessage::read(ByteReader& reader) {
  gameSetup read;
  // Two layers of checks: the block's own reader, then the values the lobby relies on. The member
  // is assigned after both pass.
  if (!read.read(reader) || !setupValuesHold(read)) {
    reader.fail();
    return false;
  }
  setup = read;
  return true;
}

void setupInfoMessage::write(ByteWriter& writer) const { setup.write(writer); }

// The head's reader already refuses bad values; what remains is to step over the tail and make
// sure it was there.
bool startHeaderMessage::read(ByteReader& reader) {
  if (!ReadMapHeaderHead(reader, header)) return false;
  reader.skip(kStartHeaderTail);
  return reader.ok();
}

void startHeaderMessage::write(ByteWriter& writer) const {
  WriteMapHeaderHead(writer, header);
  writer.zeros(kStartHeaderTail);
}

bool mapFileNameMessage::read(ByteReader& reader) {
  index = reader.i32();
  fileName = reader.fixedString(kLobbyFileNameField);
  reader.skip(4);
  for (int32_t& town : towns) town = reader.i32();
  modified = reader.i32();
  // One town choice out of range refuses the whole message. By then the fields have been
  // overwritten, so a caller must heed the result.
  const bool townsHold = std::all_of(std::begin(towns), std::end(towns), IsTownChoice);
  if (!reader.ok() || !townsHold) {
    reader.fail();
    return false;
  }
  return true;
}

void mapFileNameMessage::write(ByteWriter& writer) const {
  writer.i32(index);
  writer.fixedString(fileName, kLobbyFileNameField, false);
  writer.zeros(4);
  for (int32_t town : towns) writer.i32(town);
  writer.i32(modified);
}

bool playerTableMessage::read(ByteReader& reader) {
  // Results of the single slots are dropped on purpose: a bad slot fails the shared reader, and
  // the ok() at the end then refuses the whole table.
  for (playerSlot& slot : players) slot.read(reader);
  for (playerSlot& slot : colours) slot.read(reader);
  return reader.ok();
}

// Players first, colours second. Both arrays hold the same kind of record, so swapping them would
// still give a valid length and go unnoticed by the reader.
void playerTableMessage::write(ByteWriter& writer) const {
  for (const playerSlot& slot : players) slot.write(writer);
  for (const playerSlot& slot : colours) slot.write(writer);
}

bool newPlayerMessage::read(ByteReader& reader) {
  netId = reader.i32();
  name = reader.fixedString(kLobbyNameField);
  version = reader.fixedString(kLobbyVersionField);
  return reader.ok();
}

void newPlayerMessage::write(ByteWriter& writer) const {
  writer.i32(netId);
  writer.fixedString(name, kLobbyNameField);
  writer.fixedString(version, kLobbyVersionField);
}

bool incompatibleVersionMessage::read(ByteReader& reader) {
  version = reader.fixedString(kLobbyVersionField);
  text = reader.fixedString(kLobbyTextField);
  return reader.ok();
}

void incompatibleVersionMessage::write(ByteWriter& writer) const {
  writer.fixedString(version, kLobbyVersionField, false);
  writer.fixedString(text, kLobbyTextField, false);
}

// --- Making and reading messages ---

netMessagePtr MakeHeaderInfoMessage(const headerInfoMessage& payload) { return makeMessage(kLobbyHeaderInfo, payload); }
netMessagePtr MakeHeaderInfoInitMessage(const headerInfoInitMessage& payload) {
  return makeMessage(kLobbyHeaderInfoInit, payload);
}
// Wraps the bare block in its payload type so that it takes the same path through makeMessage;
// ReadSetupInfoMessage unwraps it again.
netMessagePtr MakeSetupInfoMessage(const gameSetup& setup) {
  return makeMessage(kLobbySetupInfo, setupInfoMessage{setup});
}
netMessagePtr MakeStartHeaderMessage(const mapHeader& header) {
  startHeaderMessage payload;
  payload.header = header;
  return makeMessage(kLobbyStartHeader, payload);
}
netMessagePtr MakeMapFileNameMessage(const mapFileNameMessage& payload) {
  return makeMessage(kLobbyMapFileName, payload);
}
// Copies both arrays of the table into the payload, so the message is a snapshot and later changes
// to the table don't reach it.
netMessagePtr MakePlayerTableMessage(const playerSlotTable& table) {
  playerTableMessage payload;
  std::copy(std::begin(table.players), std::end(table.players), payload.players);
  std::copy(std::begin(table.colours), std::end(table.colours), payload.colours);
  return makeMessage(kLobbyPlayerTable, payload);
}
netMessagePtr MakeNewPlayerMessage(const newPlayerMessage& payload) { return makeMessage(kLobbyNewPlayer, payload); }
netMessagePtr MakeIncompatibleVersionMessage(const incompatibleVersionMessage& payload) {
  return makeMessage(kLobbyIncompatible, payload);
}
// The type isn't checked against the table. Given a type whose length isn't 24, the message would
// be refused by ReadLobbyWordMessage.
netMessagePtr MakeLobbyWordMessage(int32_t type, int32_t word) { return MakeNetWordMessage(type, word); }
netMessagePtr MakeLobbyPairMessage(int32_t type, int32_t first, int32_t second) {
  ByteWriter writer;
  writer.i32(first);
  writer.i32(second);
  return MakeNetMessage(type, writer.data());
}
netMessagePtr MakeLobbyEmptyMessage(int32_t type) { return MakeNetMessage(type); }

std::optional<headerInfoMessage> ReadHeaderInfoMessage(const netMessage& message) {
  return readMessage<headerInfoMessage>(message, kLobbyHeaderInfo);
}

// Unlike the other readers this one accepts a wrong length, so that a list from an older host can
// still be opened. It therefore tests the type by itself and does not go through readMessage.
std::optional<headerInfoInitMessage> ReadHeaderInfoInitMessage(const netMessage& message) {
  if (message.type != kLobbyHeaderInfoInit) return std::nullopt;
  headerInfoInitMessage payload;
  if (hasLength(message, kLobbyHeaderInfoInit)) {
    ByteReader reader(message.payload);
    if (!payload.read(reader)) return std::nullopt;
  } else {
    // An older host's: what came of count and flag, and the oldest version.
    ByteReader reader(message.payload);
    // The reader's state isn't tested in this branch, so a payload ending early is not in itself a
    // reason to refuse.
    payload.count = reader.i32();
    payload.loadMode = reader.u8();
    payload.version = kOldestLobbyVersion;
  }
  // Applies to both forms: a negative or oversized count is refused before a caller can size a
  // list by it.
  if (payload.count < 0 || payload.count > kMaxLobbyListCount) return std::nullopt;
  return payload;
}

std::optional<gameSetup> ReadSetupInfoMessage(const netMessage& message) {
  const std::optional<setupInfoMessage> payload = readMessage<setupInfoMessage>(message, kLobbySetupInfo);
  if (!payload) return std::nullopt;
  return payload->setup;
}

std::optional<mapFileNameMessage> ReadMapFileNameMessage(const netMessage& message) {
  return readMessage<mapFileNameMessage>(message, kLobbyMapFileName);
}

std::optional<playerTableMessage> ReadPlayerTableMessage(const netMessage& message) {
  return readMessage<playerTableMessage>(message, kLobbyPlayerTable);
}

std::optional<newPlayerMessage> ReadNewPlayerMessage(const netMessage& message) {
  return readMessage<newPlayerMessage>(message, kLobbyNewPlayer);
}

std::optional<incompatibleVersionMessage> ReadIncompatibleVersionMessage(const netMessage& message) {
  return readMessage<incompatibleVersionMessage>(message, kLobbyIncompatible);
}

// Serves all the types whose table length is 24. The caller tells them apart by message.type, and
// the meaning and range of the word are left to the caller too.
std::optional<int32_t> ReadLobbyWordMessage(const netMessage& message) {
  if (LobbyMessageLength(message.type) != 24 || message.TotalLength() != 24) return std::nullopt;
  return ReadNetMessageWord(message);
}

// The counterpart for types of length 28. What the two numbers stand for depends on the type; for
// a bonus or a town the first is the colour.
std::optional<lobbyPair> ReadLobbyPairMessage(const netMessage& message) {
  if (LobbyMessageLength(message.type) != 28 || message.TotalLength() != 28) return std::nullopt;
  ByteReader reader(message.payload);
  lobbyPair pair;
  pair.first = reader.i32();
  pair.second = reader.i32();
  if (!reader.ok()) return std::nullopt;
  return pair;
}

// Type and length are all that is tested here. Whether the header's values hold is found out when
// startHeaderMessage::read runs.
bool IsStartHeaderMessage(const netMessage& message) { return hasLength(message, kLobbyStartHeader); }

// --- Values ---

bool IsLobbyColour(int32_t colour) { return colour >= 0 && colour < kPlayerCount; }
bool IsSortKey(int32_t key) { return key >= 1 && key <= 5; }
bool IsBonus(int32_t bonus) { return bonus >= kBonusArtifact && bonus <= kBonusRandom; }
bool IsTownChoice(int32_t town) { return town >= -1 && town < kPlayerCount; }
bool IsHeroStep(int32_t direction) { return direction == -1 || direction == 1; }
bool IsHostCommandItem(int32_t itemId) {
  return (itemId >= 105 && itemId <= 109) || itemId == 126 || itemId == 127 || (itemId >= 203 && itemId <= 210);
}

// Three cases: a version below the oldest lobby version accepts any other, the oldest accepts its
// equal alone, and a later one accepts its equal or anything higher. The test is one-sided:
// between two different versions above the oldest, the lower accepts the higher but not the
// reverse, so the argument order matters.
bool IsCompatibleVersion(const std::string& own, const std::string& other) {
  if (CompareNoCase(own, kOldestLobbyVersion) < 0) return true;
  if (EqualsNoCase(own, kOldestLobbyVersion)) return EqualsNoCase(other, own);
  return CompareNoCase(own, other) <= 0;
}

// Fills the first two %s with own and host, in that order, and copies the rest as it stands. With
// "1" and "2", "You %s, host %s, %s" becomes "You 1, host 2, %s".
std::string FormatIncompatibleVersionText(const std::string& text, const std::string& own, const std::string& host) {
  std::string shown;
  int filled = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    // The text is searched by hand, not used as a format string, so a third %s or a stray %d can't
    // ask for an argument that isn't there. Inserted versions aren't scanned again. A lone % at
    // the end is copied.
    if (filled < 2 && text[at] == '%' && at + 1 < text.size() && text[at + 1] == 's') {
      shown += filled == 0 ? own : host;
      ++filled;
      ++at;
    } else {
      shown += text[at];
    }
  }
  return shown;
}

// --- Senders ---

const char* LobbyMessageRefusal(const netMessage& message, const lobbySender& sender) {
  const uint32_t length = LobbyMessageLength(message.type);
  const bool fromHost = message.senderId == sender.hostId;
  switch (message.type) {
    case kLobbyTransferStart:
    case kLobbyHeaderInfo:
    case kLobbyHeaderInfoInit:
    case kLobbyHeaderInfoEnd:
    case kLobbySetupInfo:
    case kLobbyScroll:
    case kLobbyStartHeader:
    case kLobbyMapFileName:
    case kLobbySortOrder:
    case kLobbySizeFilter:
    case kLobbyHeroChoice:
    case kLobbyPlayerTable:
    case kLobbyRequestConfirm:
    case kLobbyHostCommand:
    case kLobbyStart:
    case kLobbyIncompatible:
      // A host refuses these outright, even under its own id, since it is the source of them and
      // not a receiver.
      if (sender.thisIsHost || !fromHost) return "only the host sends it";
      break;
    case kLobbyNewHost: {
      const std::optional<int32_t> named = ReadLobbyWordMessage(message);
      // A machine may announce itself as host but not another. If the word can't be read, named is
      // empty and the length test below gives the reason.
      if (named && *named != message.senderId) return "it names another machine";
      if (sender.hostPresent) return "the host is still there";
      break;
    }
    case kLobbyNewPlayer: {
      const std::optional<newPlayerMessage> named = ReadNewPlayerMessage(message);
      if (named && named->netId != message.senderId) return "it names another machine";
      break;
    }
    case kLobbyHeroStep:
      // The host may step any hero; another machine needs a colour, and -1 means it has none.
      if (!fromHost && sender.senderColour < 0) return "the sender plays no colour";
      break;
    case kLobbyBonus:
    case kLobbyTown: {
      const std::optional<lobbyPair> pair = ReadLobbyPairMessage(message);
      // The first number of the pair is the colour to change. A client with colour 2 may send 2
      // but not 3, while the host may send either.
      if (pair && !fromHost && pair->first != sender.senderColour) return "it is for another player's colour";
      break;
    }
    case kLobbyHeaderRequest:
    case kLobbyHeaderConfirm:
      // These two belong to a list transfer under way, so they make sense on the host alone and
      // for a sender with an open request.
      if (!sender.thisIsHost || !sender.hasHeaderRequest) return "no list is being sent to the sender";
      break;
    // Types without a sender rule get the length test alone, and one without a known length passes
    // here.
    default:
      break;
  }
  // A 1024 of another length is an older host's.
  if (length != 0 && message.type != kLobbyHeaderInfoInit && message.TotalLength() != length) {
    return "its length is not its type's";
  }
  // A player table a client cannot take (a handicap above 2, a colour off
  // the board) is refused aloud, not dropped without a word.
  if (message.type == kLobbyPlayerTable && !ReadPlayerTableMessage(message)) return "a record holds a value out of range";
  return nullptr;
}
