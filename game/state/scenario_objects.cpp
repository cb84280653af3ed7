// The scenario form of one map object: its place and template, then the
// record its template's kind gives it. Reading a record also sets the
// object's value word and creates what the object stands for in the game
// (mines, dwellings, garrisons, boats, town and hero entries, sign texts,
// quests, the grail); writing is what the data kit uses.
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "game/state/file_texts.h"
#include "game/state/game.h"
#include "game/state/scenario_map.h"
#include "zanthe/byte_io.h"

#include <bit>
#include <string>

namespace {

// Reads and writes the objects of a scenario's map body. ReadScenarioObject takes an object's
// place and template index, checks them, and hands over to objectRecordReader, which picks a
// routine by the template's kind. That routine consumes the kind's bytes, usually files a record
// in a table of the game or the map, and leaves an index or packed bits in the object's value
// word. Nothing in the form gives a record's length, so a routine must consume exactly what
// WriteScenario puts out for the kind, padding included, or the objects after it are misread.
constexpr uint32_t kHasRecordBit = 0x80000000u;
constexpr int kRecordIndexShift = 19;  // bits 19-30
constexpr uint32_t kRecordIndexMask = 0xFFF;
constexpr int kRandomMineSubtype = 7;
// A kind 42 object is kept in the table of mines too; 100 lies outside resources 0-6 and so tells
// its record apart.
constexpr int kLighthouseResource = 100;
constexpr int kAnyResourceMask = 0x7F;

// The reader and the writer both ask this and isMonsterKind before their switch on the kind, so
// that the two pick the same layout.
bool isGuardedKind(int kind) { return kind == 5 || (kind >= 65 && kind <= 69); }
constexpr uint16_t kMaxMonsterCount = 4095;

bool isMonsterKind(int kind) {
  return kind == 54 || (kind >= 71 && kind <= 75) || (kind >= 162 && kind <= 164);
}

// Bits 19-31 of a value word naming the record just appended, or 0 when
// the table is full and the object goes without it.
template <typename Record>
uint32_t appendIndexed(std::vector<Record>& table, Record&& record, size_t limit) {
  // The top bit is what tells record 0 from no record at all: without it, the first record's word
  // would be 0 as well.
  if (table.size() >= limit) return 0;
  table.push_back(std::move(record));
  // The index is taken after the push, so it is the size less one. The fourth record has index 3
  // and gives 0x80000000 | 3 << 19 = 0x80180000.
  return kHasRecordBit | ((static_cast<uint32_t>(table.size() - 1) & kRecordIndexMask) << kRecordIndexShift);
}

// A reward's index in bits 0-9, or 0 when the table is full.
uint32_t appendReward(mapData& map, rewardRecord&& reward) {
  if (map.rewards.size() >= kMaxRewards) return 0;
  map.rewards.push_back(std::move(reward));
  return static_cast<uint32_t>(map.rewards.size() - 1) & 0x3FF;
}

// A monster's disposition as its value word keeps it (a signed 5-bit
// number): 0 -4, 1 random 1-7, 2 random 1-10, 3 random 4-10, 4 10.
int dispositionValue(int disposition) {
  switch (disposition) {
    case 0: return -4;
    case 1: return RandomInRange(1, 7);
    case 2: return RandomInRange(1, 10);
    case 3: return RandomInRange(4, 10);
    default: return 10;
  }
}

// A spell of some school, or 1023 (none) when no spell has one.
int randomSchoolSpell() {
  // Two passes: the first counts the spells that have a school, the second walks to the drawn one.
  // With n = 2 the third such spell is returned; n goes down just for spells with a school,
  // because the test before it stops the others.
  int count = 0;
  for (int spell = 0; spell < kHeroSpellCount; ++spell) count += gSpellTraits[spell].schools != 0 ? 1 : 0;
  if (count == 0) return 1023;
  int n = RandomInRange(0, count - 1);
  for (int spell = 0; spell < kHeroSpellCount; ++spell) {
    if (gSpellTraits[spell].schools != 0 && n-- == 0) return spell;
  }
  return 1023;
}

// Bits 0-2 the bonus type (0 primary skill, 1 secondary skill, 2 spell),
// bits 3-5, 6-12 and 13-22 the bonus of each type (3, 127 and 1023 for the
// types it is not), bits 23-31 set. Type 255 draws the type and its bonus.
uint32_t bonusWord(uint8_t type, uint8_t bonus) {
  // Starts with all bits set, puts "none" in the three bonus fields, then fills the one field the
  // type selects. Type 1 with bonus 5 gives 0xFFFFE159: 1 in bits 0-2, 3 in bits 3-5, 5 in bits
  // 6-12 and 1023 in bits 13-22. A type above 2 other than 255 leaves all three fields at "none".
  uint32_t word = 0xFFFFFFFFu;
  word = WithBits(word, 3, 3, 3);
  word = WithBits(word, 6, 7, 127);
  word = WithBits(word, 13, 10, 1023);
  const bool drawn = type == 255;
  const int chosen = drawn ? RandomInRange(0, 2) : type;
  word = WithBits(word, 0, 3, static_cast<uint32_t>(chosen));
  switch (chosen) {
    case 0: word = WithBits(word, 3, 3, drawn ? RandomInRange(0, 3) : bonus & 7); break;
    case 1: word = WithBits(word, 6, 7, drawn ? RandomInRange(0, 27) : bonus & 127); break;
    case 2: word = WithBits(word, 13, 10, static_cast<uint32_t>(drawn ? randomSchoolSpell() : bonus)); break;
    default: break;
  }
  return word;
}

// The x and y of a water cell (or a boat) next to a shipyard's entrance,
// in bytes 1 and 2; 255, 255 when there is none.
uint32_t shipyardBoatCell(const mapData& map, const mapObject& object) {
  // The first fitting cell wins, so the order is a preference: two columns to the side in the
  // entrance's row come first, then the row below, then the row above. For an entrance at 10, 10
  // the cell 8, 10 is tried first and gives 8 | 10 << 8 = 0x0A08.
  static constexpr int kOffsets[][2] = {{-2, 0}, {2, 0},  {-2, 1},  {2, 1},   {-1, 1},  {1, 1},
                                        {0, 1},  {-2, -1}, {2, -1}, {-1, -1}, {1, -1}, {0, -1}};
  const mapPoint entrance = object.GetEntrancePoint();
  if (entrance.IsNone()) return 0xFFFFu;
  for (const auto& offset : kOffsets) {
    const mapCell* cell = map.CellAt(entrance.x() + offset[0], entrance.y() + offset[1], object.level);
    // Offsets near the map's edge can point outside it; those are passed over.
    if (!cell) continue;
    // Water that is some object's entrance is taken, unless the object there is a boat.
    if ((cell->terrain == kTerrainWater && !cell->HasFlag(kCellEntrance)) || cell->kind == kObjectBoat) {
      return static_cast<uint32_t>(entrance.x() + offset[0]) | static_cast<uint32_t>(entrance.y() + offset[1]) << 8;
    }
  }
  return 0xFFFFu;
}

// The entrance cell's coordinates as the owned-object records keep them,
// 255 for none.
struct EntranceBytes {
  uint8_t x;
  uint8_t y;
};
EntranceBytes entranceOf(const mapObject& object) {
  const mapPoint entrance = object.GetEntrancePoint();
  return {static_cast<uint8_t>(entrance.x()), static_cast<uint8_t>(entrance.y())};
}

class objectRecordReader {
 public:
  // The map comes from the caller, but game tables are reached through gGame, which must therefore
  // be set, and be the game being loaded, before an object is read.
  objectRecordReader(ByteReader& reader, mapData& map, mapObject& object, const objectTemplate& shape,
                     scenarioReadContext& context)
      : reader_(reader), map_(map), object_(object), shape_(shape), context_(context), owner_(*gGame) {}

  bool read() {
    const int kind = shape_.kind;
    if (isGuardedKind(kind)) return guarded();
    if (isMonsterKind(kind)) return monster();
    switch (kind) {
      case 6: return reward();
      case kObjectBoat: return boat();
      case 17:
      case 20: return dwellingRecord();
      case kObjectEvent: return event();
      case kObjectGarrison: return garrisonRecord();
      case kObjectHero:
      case kObjectPrison:
      case kObjectHeroPlaceholder: return heroRecord();
      case kObjectGrail: return grail();
      case 42:
      case 53: return mineRecord();
      case 59:
      case 91: return sign();
      case 76:
      case 79: return resource();
      case 77:
      case kObjectTown: return townRecord();
      case 81: return bonus();
      case 83: return quest();
      case 87: return shipyard();
      case 88:
      case 89:
      case 90: return shrine();
      case 93: return guardedSpell();
      // Other kinds have no bytes of their own after the common part, and their value word is left
      // as it was.
      default: return true;
    }
  }

 private:
  // Fails the reader as well, so that whoever checks it sees the refusal, and keeps the first
  // reason given. The false it returns lets a routine refuse and leave in one statement.
  bool refuse(std::string problem) {
    reader_.fail();
    if (context_.problem.empty()) context_.problem = std::move(problem);
    return false;
  }

  // hasMessage and, when set, the message: bits 19-31 of the value word.
  uint32_t readGuardedBits() {
    // A result of 0 can mean no message, a failed read or a full table, so callers check the
    // reader afterwards. With a full table the message's bytes have still been consumed, and the
    // fields after it stay in place.
    if (!reader_.u8()) return 0;
    guardedMessage message;
    if (!message.ReadScenario(reader_)) return 0;
    return appendIndexed(map_.guardedMessages, std::move(message), kMaxGuardedMessages);
  }

  bool guarded() {
    object_.value = readGuardedBits();
    return reader_.ok();
  }

  bool reward() {
    rewardRecord record;
    if (!record.ReadScenario(reader_)) return false;
    object_.value = appendReward(map_, std::move(record));
    return true;
  }

  bool boat() {
    // A boat takes nothing from the reader: its place and the template's subtype are enough to
    // create it.
    const mapPoint entrance = object_.GetEntrancePoint();
    const int index = owner_.CreateBoat(entrance.x(), entrance.y(), object_.level, -1, true, shape_.subtype);
    object_.value = static_cast<uint32_t>(index);
    return true;
  }

  bool dwellingRecord() {
    const uint8_t ownerByte = reader_.u8();
    reader_.skip(3);
    if (!reader_.ok()) return false;
    const int tableSize = shape_.kind == 17 ? 64 : 2;
    // Kind 17 allows subtypes 0-63 and kind 20 allows 0-1. The test comes before the subtype is
    // narrowed to a byte, where 256 would turn into 0 and pass for a valid one.
    if (shape_.subtype < 0 || shape_.subtype >= tableSize) {
      return refuse("dwelling of kind " + std::to_string(shape_.kind) + " with subtype " +
                    std::to_string(shape_.subtype));
    }
    dwelling record;
    record.kind = static_cast<uint8_t>(shape_.kind);
    record.subtype = static_cast<uint8_t>(shape_.subtype);
    const EntranceBytes entrance = entranceOf(object_);
    record.x = entrance.x;
    record.y = entrance.y;
    record.level = object_.level;
    record.InitFromMap(static_cast<int8_t>(ownerByte));
    owner_.dwellings.push_back(record);
    object_.value = static_cast<uint32_t>(owner_.dwellings.size() - 1);
    return true;
  }

  bool event() {
    rewardRecord record;
    if (!record.ReadScenario(reader_)) return false;
    const uint8_t players = reader_.u8();
    const uint8_t forComputers = reader_.u8();
    const uint8_t thirdFlag = reader_.u8();
    reader_.skip(4);
    // Checked before anything is appended, so that a record cut short does not end up in the
    // rewards.
    if (!reader_.ok()) return false;
    // Bits 0-9 hold the reward's index, 10-17 the players, 18 and 19 the lowest bit of the two
    // flags. Players 3 with the computer flag set and reward 5 give 0xC00 | 0x40000 | 5 = 0x40C05.
    uint32_t word = static_cast<uint32_t>(players) << 10 | (forComputers & 1u) << 18 | (thirdFlag & 1u) << 19;
    word |= appendReward(map_, std::move(record));
    object_.value = word;
    return true;
  }

  bool garrisonRecord() {
    garrison record;
    // Read as a signed byte, so that 255 in the file becomes owner -1.
    record.owner = reader_.i8();
    reader_.skip(3);
    ReadPackedArmy(reader_, record.army);
    reader_.skip(8);
    if (!reader_.ok()) return false;
    const EntranceBytes entrance = entranceOf(object_);
    record.x = entrance.x;
    record.y = entrance.y;
    record.level = object_.level;
    owner_.garrisons.push_back(record);
    object_.value = static_cast<uint32_t>(owner_.garrisons.size() - 1);
    return true;
  }

  // Settles which hero the object is, then fills that hero's entry in heroPlacements. The table is
  // indexed by hero id, so the value word holds the id itself rather than a position in an
  // appended list.
  bool heroRecord() {
    heroPlacement entry;
    if (!entry.ReadScenario(reader_)) return false;
    // The padding goes before the identity is settled, because the way out for a hero nobody can
    // be found for returns true and must leave the reader at the next object.
    reader_.skip(16);
    if (!reader_.ok()) return false;
    int identity = entry.heroId;
    if (identity < -1) return refuse("hero identity " + std::to_string(identity));
    const bool randomHero = identity == -1;
    const int colour = entry.owner;
    // Only a real colour may index the chosen heroes, the town types and the starting heroes.
    const bool hasColour = colour < kPlayerCount;
    if (randomHero) {
      int32_t* chosen = context_.chosenHeroes && hasColour ? &context_.chosenHeroes[colour] : nullptr;
      // The pointer leads into the caller's array, so setting it to -1 uses the choice up: a
      // second random hero of the same colour is picked by town type instead.
      if (chosen && IsValidHeroId(*chosen)) {
        identity = *chosen;
        *chosen = -1;
      } else {
        const int townType = hasColour ? owner_.setup.townType[colour] : -1;
        identity = owner_.PickHeroForTownType(townType, colour, entry.experience);
      }
      // No free hero: the object stands for nobody.
      if (!IsValidHeroId(identity)) return true;
    }
    heroPlacement& placement = owner_.heroPlacements[identity];
    placement = entry;
    // Set after the whole record is copied, since for a random hero the copy still holds -1.
    placement.heroId = identity;
    // A name in the record was not given for whichever hero the draw produced, so it is cleared.
    if (randomHero) std::fill(std::begin(placement.name), std::end(placement.name), '\0');
    // The order of these two steps matters. In a campaign an experience of 25 becomes 0 here and
    // is then drawn from 40-90; outside a campaign 25 is kept and only 0 is drawn.
    if (gIsCampaignGame && placement.experience <= 39) placement.experience = 0;
    if (placement.experience == 0) placement.experience = RandomInRange(40, 90);
    if (randomHero && !gIsCampaignGame) placement.hasPortrait = 0;
    placement.position = object_.GetEntrancePoint();
    // A hero in a prison is marked as such whatever owner the record names.
    owner_.heroOwner[identity] = shape_.kind == kObjectPrison ? kHeroInPrison : entry.owner;
    // 255 means that no starting hero is set, so the first hero of the colour in file order takes
    // the place and later ones leave it alone.
    if (hasColour && owner_.setup.startingHero[colour] == 255) {
      owner_.setup.startingHero[colour] = static_cast<uint8_t>(identity);
    }
    object_.value = static_cast<uint32_t>(identity);
    return true;
  }

  bool grail() {
    const uint8_t radius = reader_.u8();
    reader_.skip(3);
    if (!reader_.ok()) return false;
    // The grail has no table: its place and radius go straight into the game, and the value word
    // stays untouched.
    owner_.grailX = object_.x;
    owner_.grailY = object_.y;
    owner_.grailLevel = object_.level;
    owner_.grailRadius = radius;
    return true;
  }

  bool mineRecord() {
    // One byte with two meanings: the set of allowed resources for kind 53 with subtype 7,
    // otherwise the owner, where 255 becomes -1.
    const uint8_t byte = reader_.u8();
    reader_.skip(3);
    if (!reader_.ok()) return false;
    mine record;
    if (shape_.kind == 53 && shape_.subtype == kRandomMineSubtype) {
      // An abandoned mine: the byte allows resources, one is drawn.
      const int allowed = AllowedMineResourceCount(byte);
      record.resource = static_cast<uint8_t>(MineResourceOfDraw(byte, RandomInRange(1, allowed)));
      record.abandoned = 1;
    } else {
      record.owner = static_cast<int8_t>(byte);
      // For an ordinary mine the template's subtype is the number of its resource.
      record.resource = static_cast<uint8_t>(shape_.kind == 42 ? kLighthouseResource : shape_.subtype);
    }
    const EntranceBytes entrance = entranceOf(object_);
    record.x = entrance.x;
    record.y = entrance.y;
    record.level = object_.level;
    owner_.mines.push_back(record);
    object_.value = static_cast<uint32_t>(owner_.mines.size() - 1);
    return true;
  }

  bool monster() {
    const uint16_t count = reader_.u16();
    const uint8_t disposition = reader_.u8();
    // The value word keeps a count of 12 bits.
    if (reader_.ok() && count > kMaxMonsterCount) {
      return refuse("monster count " + std::to_string(count) + " is over " + std::to_string(kMaxMonsterCount));
    }
    // The reader is asked first, so that a file that ends early is not blamed on a value that was
    // never read.
    if (reader_.ok() && disposition > 4) return refuse("monster disposition " + std::to_string(disposition));
    uint32_t word = 0;
    if (reader_.u8()) {
      monsterTreasure treasure;
      if (!treasure.ReadScenario(reader_)) return false;
      // The treasure's index takes bits 19-31; the count, disposition and flags set below fill
      // bits 0-18 and leave it alone.
      word |= appendIndexed(map_.monsterTreasures, std::move(treasure), kMaxMonsterTreasures);
    }
    const uint8_t flag1 = reader_.u8();
    const uint8_t flag2 = reader_.u8();
    reader_.skip(2);
    if (!reader_.ok()) return false;
    word = WithBits(word, 0, 12, count);
    // The disposition is stored in five bits with its sign, so -4 becomes 28. A count of 20 with
    // that disposition gives 20 | 28 << 12 = 0x1C014.
    word = WithBits(word, 12, 5, static_cast<uint32_t>(dispositionValue(disposition)));
    word |= (flag1 & 1u) << 17 | (flag2 & 1u) << 18;
    object_.value = word;
    return true;
  }

  bool sign() {
    signText entry;
    ReadString32(reader_, entry.text);
    reader_.skip(4);
    if (!reader_.ok()) return false;
    // Worked out before the entry is moved into the table. A sign without a text still gets an
    // entry, so its value word has an index to hold.
    entry.hasText = entry.text.empty() ? 0 : 1;
    owner_.signTexts.push_back(std::move(entry));
    object_.value = static_cast<uint32_t>(owner_.signTexts.size() - 1);
    return true;
  }

  bool resource() {
    uint32_t word = readGuardedBits();
    const uint32_t amount = reader_.u32();
    reader_.skip(4);
    if (!reader_.ok()) return false;
    // The amount shares the word with the message's bits 19-31, which leaves it 19 bits, enough
    // for 524287.
    object_.value = WithBits(word, 0, 19, amount);
    return true;
  }

  bool townRecord() {
    // Towns are named by one byte in town events and in saved games.
    if (owner_.townSetups.size() >= kMaxSavedCountByte) return refuse("more than 255 towns");
    // A town's type indexes every table of the town rules; a random town
    // gets its type when the game is set up.
    if (shape_.kind == kObjectTown && (shape_.subtype < 0 || shape_.subtype >= kTownTypes)) {
      return refuse("town of type " + std::to_string(shape_.subtype));
    }
    // The index the town will have once it is pushed, needed beforehand because its events are
    // read into the map's common list along with it. The limit above keeps it at 254 or less, so
    // it fits the byte.
    const auto index = static_cast<uint8_t>(owner_.townSetups.size());
    townSetup setup;
    if (!setup.ReadScenario(reader_, index, map_.townEvents)) return false;
    reader_.skip(3);
    if (!reader_.ok()) return false;
    // -1 is a town without an owner.
    if (setup.owner < -1 || setup.owner >= kPlayerCount) return refuse("town owner " + std::to_string(setup.owner));
    setup.townType = static_cast<uint8_t>(shape_.subtype);
    owner_.townSetups.push_back(setup);
    object_.value = index;
    return true;
  }

  bool bonus() {
    const uint8_t type = reader_.u8();
    const uint8_t value = reader_.u8();
    reader_.skip(6);
    if (!reader_.ok()) return false;
    object_.value = bonusWord(type, value);
    return true;
  }

  bool quest() {
    questRecord record;
    if (!record.ReadScenario(reader_)) return false;
    reader_.skip(2);
    if (!reader_.ok()) return false;
    // Only an artifact id excludes anything from random draws.
    if (record.artifact >= 0 && record.artifact < kArtifactCount) owner_.artifactExcluded[record.artifact] = 1;
    record.textVariant = static_cast<int8_t>(shape_.subtype);
    AssignRandomQuestText(record);
    // A quest lacking its artifact or its reward has nothing to ask or to give, so it starts as
    // done, by nobody.
    if (record.artifact == -1 || record.rewardKind == -1) {
      record.isDone = 1;
      record.doneBy = -1;
    }
    // Tested last, once the text variant taken from the template is in the record too, and before
    // the quest joins the table.
    if (!record.IsInRange()) {
      return refuse("seer hut quest for artifact " + std::to_string(record.artifact) + " with reward kind " +
                    std::to_string(record.rewardKind) + " (" + std::to_string(record.rewardValue1) + ", " +
                    std::to_string(record.rewardValue2) + ") or text variant " + std::to_string(record.textVariant));
    }
    map_.quests.push_back(record);
    object_.value = static_cast<uint32_t>(map_.quests.size() - 1);
    return true;
  }

  bool shipyard() {
    const uint8_t ownerByte = reader_.u8();
    reader_.skip(3);
    if (!reader_.ok()) return false;
    // Byte 0 is the owner, bytes 1 and 2 the boat cell's x and y, byte 3 is 255. Owner 2 with a
    // boat cell at 8, 10 gives 0xFF0A0802. The search looks at terrain, so the map's cells must be
    // in place before its objects are read.
    object_.value = 0xFF000000u | shipyardBoatCell(map_, object_) << 8 | ownerByte;
    return true;
  }

  // The spell byte is signed: -1 (255) asks for a random spell, which the
  // game start draws when it finds the whole field set.
  bool shrine() {
    const int8_t spell = reader_.i8();
    reader_.skip(3);
    if (!reader_.ok()) return false;
    // The signed byte is widened before it is made unsigned, so -1 fills the ten bits and gives
    // 1023; an unsigned 255 would leave the two upper bits clear.
    object_.value = WithBits(object_.value, 13, 10, static_cast<uint32_t>(int32_t{spell}));
    return true;
  }

  bool guardedSpell() {
    const uint32_t word = readGuardedBits();
    const uint8_t spell = reader_.u8();
    reader_.skip(3);
    if (!reader_.ok()) return false;
    // The spell takes bits 0-7 and the message bits 19-31, so the two can simply be joined.
    object_.value = word | spell;
    return true;
  }

  // These members are references, so a reader must not outlive the ReadScenarioObject call that
  // makes it.
  ByteReader& reader_;
  mapData& map_;
  mapObject& object_;
  const objectTemplate& shape_;
  scenarioReadContext& context_;
  game& owner_;
};

}  // namespace

int AllowedMineResourceCount(uint8_t allowedResources) {
  const int allowed = allowedResources & kAnyResourceMask;
  // The result is 1 to 7, never 0, which gives the caller's draw from 1 up a valid range. 0x24
  // allows resources 2 and 5 and counts 2; both 0 and 0x80 count 7, as bit 7 is ignored.
  return std::popcount(static_cast<unsigned>(allowed ? allowed : kAnyResourceMask));
}

int MineResourceOfDraw(uint8_t allowedResources, int draw) {
  // For 0x24 and draw 2, bit 2 brings the draw down to 1 and bit 5 to 0, so resource 5 is
  // returned. Cleared bits do not count, because the test on the bit comes first. Draw 3 runs out
  // of bits and ends at bit_width(0x24) - 1 = 5.
  int allowed = allowedResources & kAnyResourceMask;
  if (allowed == 0) allowed = kAnyResourceMask;
  for (int resource = 0; resource < kResourceCount; ++resource) {
    if (((allowed >> resource) & 1) && --draw == 0) return resource;
  }
  // A draw beyond the allowed ones takes the last of them.
  return std::bit_width(static_cast<unsigned>(allowed)) - 1;
}

bool mapData::ReadScenarioObject(ByteReader& reader, int index, scenarioReadContext& context) {
  // The entry must already exist: objects has to be sized before its records are read, and not
  // resized while the reference is in use.
  mapObject& object = objects[static_cast<size_t>(index)];
  object.x = reader.u8();
  object.y = reader.u8();
  object.level = reader.u8();
  const uint32_t templateIndex = reader.u32();
  reader.skip(5);
  if (!reader.ok()) return false;
  // Tested at its full 32 bits, before it is narrowed to 16 for the object; 65536 would otherwise
  // turn into template 0.
  if (templateIndex >= templates.size()) {
    reader.fail();
    context.problem = "object " + std::to_string(index) + " names template " + std::to_string(templateIndex) +
                      " of " + std::to_string(templates.size());
    return false;
  }
  // Checked before the record is read, since routines such as the shipyard's look up map cells
  // around the object.
  if (!IsInside(object.x, object.y, object.level)) {
    reader.fail();
    context.problem = "object " + std::to_string(index) + " off the map at " + std::to_string(object.x) + ", " +
                      std::to_string(object.y) + ", " + std::to_string(object.level);
    return false;
  }
  object.templateIndex = static_cast<uint16_t>(templateIndex);
  objectRecordReader record(reader, *this, object, templates[templateIndex], context);
  return record.read() && reader.ok();
}

// The counterpart of objectRecordReader::read: the same fields in the same order, with zeros where
// the reader skips. A change to one must be made in the other. The shape given must be the
// template that templateIndex names, because its kind and subtype choose the layout.
void scenarioObject::WriteScenario(ByteWriter& writer, const objectTemplate& shape) const {
  const int kind = shape.kind;
  writer.u8(x);
  writer.u8(y);
  writer.u8(level);
  writer.u32(templateIndex);
  writer.zeros(5);
  auto writeGuarded = [&] {
    writer.u8(hasMessage);
    if (hasMessage) message.WriteScenario(writer);
  };
  if (isGuardedKind(kind)) {
    writeGuarded();
    return;
  }
  if (isMonsterKind(kind)) {
    writer.u16(monsterCount);
    writer.u8(disposition);
    writer.u8(hasTreasure);
    if (hasTreasure) treasure.WriteScenario(writer);
    writer.u8(monsterFlag1);
    writer.u8(monsterFlag2);
    writer.zeros(2);
    return;
  }
  switch (kind) {
    case 6:
      reward.WriteScenario(writer);
      break;
    case 17:
    case 20:
    case 42:
    case 87:
      writer.u8(owner);
      writer.zeros(3);
      break;
    case 53:
      // The same byte serves both kinds of mine, so the subtype decides which field goes into it.
      writer.u8(shape.subtype == kRandomMineSubtype ? allowedResources : owner);
      writer.zeros(3);
      break;
    case kObjectEvent:
      reward.WriteScenario(writer);
      writer.u8(eventPlayers);
      writer.u8(eventForComputers);
      writer.u8(eventThirdFlag);
      writer.zeros(4);
      break;
    case kObjectGarrison:
      writer.u8(owner);
      writer.zeros(3);
      WritePackedArmy(writer, army);
      writer.zeros(8);
      break;
    case kObjectHero:
    case kObjectPrison:
    case kObjectHeroPlaceholder:
      hero.WriteScenario(writer);
      writer.zeros(16);
      break;
    case kObjectGrail:
      writer.u8(grailRadius);
      writer.zeros(3);
      break;
    case 59:
    case 91:
      WriteString32(writer, text);
      writer.zeros(4);
      break;
    case 76:
    case 79:
      writeGuarded();
      writer.u32(amount);
      writer.zeros(4);
      break;
    case 77:
    case kObjectTown:
      town.WriteScenario(writer, townEvents, townEventNames);
      writer.zeros(3);
      break;
    case 81:
      writer.u8(bonusType);
      writer.u8(bonus);
      writer.zeros(6);
      break;
    case 83:
      quest.WriteScenario(writer);
      writer.zeros(2);
      break;
    case 88:
    case 89:
    case 90:
      writer.u8(spell);
      writer.zeros(3);
      break;
    case 93:
      writeGuarded();
      writer.u8(spell);
      writer.zeros(3);
      break;
    // Kinds without a record, boats among them, end with the five zero bytes written above.
    default:
      break;
  }
}
