// The saved form of the map body: a small block against its layout, read
// back field by field, and damaged or hostile blocks refused.
#include "game/resources/sprite.h"
#include "game/shell/random.h"
#include "game/state/def_template_sprite.h"
#include "game/state/scenario_map.h"
#include "tests/state/file_bytes.h"
#include "tests/state/scenario_fixture.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

using namespace state_testing;

namespace {

// Lays an army out in full: every type first, then every count, each as four bytes, so empty slots
// take space too. Guards are saved this way, while a reward's creatures are saved as a count
// followed by the occupied slots alone.
FileBytes wholeArmy(const armyGroup& army) {
  FileBytes bytes;
  for (int32_t type : army.type) bytes.u32(static_cast<uint32_t>(type));
  for (int32_t count : army.count) bytes.u32(static_cast<uint32_t>(count));
  return bytes;
}

// Each test starts with a filled map in g() and the bytes it must produce in expected. The tests
// that load read expected into a second game, so the fixture's own map stays available for
// comparison.
class MapBlock : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal assertion inside open would only return from open; the wrapper makes SetUp stop as
    // well, so build never runs without the two sprites' archive.
    ASSERT_NO_FATAL_FAILURE(archive.open({{"a.def", tinySprite("af")}, {"b.def", tinySprite("bf")}}));
    // The map must exist before build, which fills cells 0 to 3 in place and does not resize them.
    makeMap(2, false);
    build();
  }
  // The game gives its sprites back before the archive closes.
  void TearDown() override {
    GameTest::TearDown();
    archive.close();
  }

  // A 2 x 2 map with two objects, a record in every side table, and the
  // same block assembled from the layout.
  void build() {
    // The map and the expected bytes are filled side by side and in save order. A field changed on
    // one side needs the same change on the other, and a change in length also moves the offsets
    // used by the damaged-block test.
    mapData& map = g().map;
    objectTemplate first;
    first.spriteName = "a.def";
    first.width = 2;
    first.height = 1;
    first.maskA = 3;
    // Bits 46 and 47 are the top two of a 48-bit mask. Each mask takes six bytes in the block, so
    // these values show that the last byte is kept.
    first.passMask = uint64_t{1} << 46;
    first.maskB = 5;
    first.visitMask = uint64_t{1} << 47;
    first.kind = 53;
    first.subtype = 6;
    // The copy carries over the height and all four masks, which is why both templates expect the
    // same mask bytes below.
    objectTemplate second = first;
    second.spriteName = "b.def";
    second.width = 1;
    second.kind = 124;
    second.subtype = -2;
    second.flat = true;
    map.templates = {first, second};
    map.templateSprites.resize(2);
    map.objects.resize(2);
    map.objects[0].x = 1;
    map.objects[0].y = 1;
    map.objects[1].x = 0;
    map.objects[1].y = 0;
    map.objects[0].level = 0;
    map.objects[1].level = 0;
    map.objects[0].templateIndex = 0;
    map.objects[1].templateIndex = 1;

    // Cell 0 keeps its defaults apart from the picture set after the loop. Its subtype and object
    // index of -1 are saved as 0xFFFF, and its reference count is 0, so the cell takes 22 bytes:
    // six single bytes, four 16-bit values and two 32-bit values.
    expected.u8(0).u8(1).u8(0).u8(0).u8(0).u8(0).u16(0).u16(0).u16(0xFFFF).u16(0xFFFF).u32(0).u32(0);
    for (int i = 1; i < 4; ++i) {
      mapCell& cell = map.cells[i];
      cell.terrain = i == 3 ? 9 : i;
      cell.terrainPicture = static_cast<uint8_t>(10 + i);
      cell.river = 1;
      cell.riverPicture = 2;
      cell.road = 3;
      cell.roadPicture = 4;
      cell.flags = static_cast<uint16_t>(0x1040 + i);
      cell.kind = 53;
      cell.subtype = 6;
      cell.objectIndex = 0;
      cell.value = 0xDEADBEEF;
      cell.objectRefs = {{0, static_cast<uint8_t>(i == 3 ? 0 : 1), static_cast<uint8_t>(i)}};
      // The last cell has two references and the two before it one each, so the four cells hold
      // four references of four bytes, 16 bytes in all.
      if (i == 3) cell.objectRefs.push_back({1, 0x10, 0});
      expected.u8(static_cast<uint8_t>(cell.terrain)).u8(cell.terrainPicture).u8(1).u8(2).u8(3).u8(4);
      expected.u16(cell.flags).u16(53).u16(6).u16(0).u32(0xDEADBEEF).u32(static_cast<uint32_t>(cell.objectRefs.size()));
      for (const cellObjectRef& reference : cell.objectRefs) {
        expected.u16(reference.objectIndex).u8(reference.offsets).u8(reference.orderKey);
      }
    }
    map.cells[0].terrainPicture = 1;

    expected.u32(2);
    expected.text16("a.def").u8(2).u8(1).mask(3).mask(uint64_t{1} << 46).mask(5).mask(uint64_t{1} << 47);
    expected.u16(53).u32(6).u8(0);
    expected.text16("b.def").u8(1).u8(1).mask(3).mask(uint64_t{1} << 46).mask(5).mask(uint64_t{1} << 47);
    expected.u16(124).u32(0xFFFFFFFE).u8(1);
    // The object count, then five bytes for each object: x, y, level and a 16-bit template index.
    // The object's value is not among them.
    expected.u32(2).u8(1).u8(1).u8(0).u16(0).u8(0).u8(0).u8(0).u16(1);

    // A reward whose creatures leave a gap: the occupied slots are saved.
    rewardRecord reward;
    reward.hasMessage = 1;
    reward.guarded.message = "Box";
    reward.guarded.hasGuards = 1;
    reward.guarded.guards.Add(3, 4, -1);
    reward.experience = -50;
    reward.spellPoints = 6;
    reward.morale = -2;
    reward.luck = 3;
    reward.resources[6] = 900;
    reward.primarySkills[3] = -1;
    reward.skills = {{4, 2}};
    reward.artifacts = {-1, 9};
    reward.spells = {};
    // Slots 1 and 3 are filled and slot 0 is left empty, so the saved list closes up: a count of
    // 2, then type 14 with 5 and type 20 with 40000. Reading puts them in slots 0 and 1.
    reward.creatures.Add(14, 5, 1);
    reward.creatures.Add(20, 40000, 3);
    map.rewards = {reward};
    expected.u16(1).u8(1).text16("Box").u8(1).append(wholeArmy(reward.guarded.guards));
    // Signed values are stored in two's complement at their field's width: -50 fills four bytes,
    // while morale -2 becomes 0xFE and the last primary skill 0xFF. The 24 zero bytes are the six
    // empty resources before the 900.
    expected.u32(static_cast<uint32_t>(-50)).u32(6).u8(0xFE).u8(3).zeros(24).u32(900).u8(0).u8(0).u8(0).u8(0xFF);
    expected.u8(1).u8(4).u8(2).u8(2).u8(0xFF).u8(9).u8(0).u8(2).u8(14).u16(5).u8(20).u16(40000);

    guardedMessage message;
    message.message = "Halt";
    map.guardedMessages = {message};
    // The closing 0 says there are no guards, and no army follows it. In the reward above the flag
    // is 1 and the whole army comes next.
    expected.u16(1).text16("Halt").u8(0);

    monsterTreasure treasure;
    treasure.message = "";
    treasure.resources[0] = 2;
    treasure.artifact = -1;
    map.monsterTreasures = {treasure};
    expected.u16(1).text16("").u32(2).zeros(24).u8(0xFF);

    questRecord quest;
    quest.artifact = 7;
    quest.rewardKind = 10;
    quest.rewardValue1 = 14;
    quest.rewardValue2 = 30;
    quest.visitedBy = 3;
    quest.acceptedBy = 1;
    quest.textVariant = 2;
    quest.giverText = 47;
    map.quests = {quest};
    // The 0xFF is doneBy, left at its default of -1.
    expected.u16(1).u32(7).u32(10).u32(14).u32(30).u8(0).u8(0xFF).u8(3).u8(1).u8(2).u8(47);

    timedEvent event;
    event.message = "Rain";
    event.resources[1] = -3;
    event.players = 0x81;
    event.appliesToComputer = 1;
    event.firstDay = 1;
    event.interval = 7;
    map.timedEvents = {event};
    // Kept apart because a town event begins with the same event layout; the bytes are appended
    // once for the timed event and again ahead of the town's own fields.
    FileBytes eventBytes;
    eventBytes.text16("Rain").u32(0).u32(static_cast<uint32_t>(-3)).zeros(20).u8(0x81).u8(1).u16(1).u16(7);
    expected.u32(1).append(eventBytes);

    townEvent townChange;
    townChange.event = event;
    townChange.town = 4;
    townChange.buildings = 0x8000000000000001ull;
    townChange.creatures[6] = 9;
    map.townEvents = {townChange};
    // Town events have a 32-bit count, as timed events do, whereas the reward, message, treasure
    // and quest tables have 16-bit ones. The building mask sets its highest and lowest bits, so
    // all eight bytes must survive.
    expected.u32(1).append(eventBytes).u8(4).u64(0x8000000000000001ull).zeros(12).u16(9);
  }

  FileBytes expected;
  SpriteArchive archive;
};

TEST_F(MapBlock, WrittenAsLaidOutAndReadBackFieldByField) {
  ByteWriter writer;
  g().map.Write(writer, 2, false);
  ASSERT_TRUE(writer.ok());
  // Equal sizes are required first, so the loop cannot index past the shorter buffer, and it then
  // names the first byte that differs.
  ASSERT_EQ(writer.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(writer.data()[i], expected.data[i]) << "at " << i;

  game other;
  gGame = &other;
  int steps = 0;
  // A local class cannot use the function's automatic variables, so the override reaches steps
  // through a static pointer.
  static int* counted = nullptr;
  counted = &steps;
  struct progressCount : gameEvents {
    void AdvanceLoadProgress() override { ++*counted; }
  };
  static progressCount events;
  SetGameEvents(&events);
  ByteReader reader(expected.data);
  ASSERT_TRUE(other.map.Read(reader, 2, false));
  // The reader must use up the whole block; a success that left bytes behind would mean a table
  // was read too short.
  EXPECT_TRUE(reader.atEnd());
  // Cells, templates, three for the sprites, objects, and the end.
  EXPECT_EQ(steps, 7);
  const mapData& map = other.map;
  const mapCell& cell = *map.CellAt(1, 1, 0);
  EXPECT_EQ(cell.terrain, 9);
  EXPECT_EQ(cell.terrainPicture, 13);
  EXPECT_EQ(cell.flags, 0x1043);
  EXPECT_EQ(cell.kind, 53);
  EXPECT_EQ(cell.subtype, 6);
  EXPECT_EQ(cell.objectIndex, 0);
  EXPECT_EQ(cell.value, 0xDEADBEEFu);
  ASSERT_EQ(cell.objectRefs.size(), 2u);
  EXPECT_EQ(cell.objectRefs[1].objectIndex, 1);
  EXPECT_EQ(cell.objectRefs[1].offsets, 0x10);
  EXPECT_EQ(map.CellAt(0, 0, 0)->objectIndex, -1);

  ASSERT_EQ(map.templates.size(), 2u);
  EXPECT_EQ(map.templates[1].spriteName, "b.def");
  EXPECT_EQ(map.templates[0].width, 2);
  EXPECT_EQ(map.templates[0].maskA, 3u);
  EXPECT_EQ(map.templates[0].maskB, 5u);
  EXPECT_EQ(map.templates[1].subtype, -2);
  EXPECT_TRUE(map.templates[1].flat);
  ASSERT_EQ(map.templateSprites.size(), 2u);
  ASSERT_EQ(map.objects.size(), 2u);
  EXPECT_EQ(map.objects[0].x, 1);
  EXPECT_EQ(map.objects[1].templateIndex, 1);
  EXPECT_EQ(map.objects[0].value, 0xFFFFFFFFu);  // the cells keep the values

  ASSERT_EQ(map.rewards.size(), 1u);
  const rewardRecord& reward = map.rewards[0];
  EXPECT_EQ(reward.guarded.message, "Box");
  EXPECT_EQ(reward.guarded.guards.count[0], 4);
  EXPECT_EQ(reward.experience, -50);
  EXPECT_EQ(reward.morale, -2);
  EXPECT_EQ(reward.primarySkills[3], -1);
  EXPECT_EQ(reward.artifacts, (std::vector<int32_t>{-1, 9}));
  EXPECT_TRUE(reward.spells.empty());
  EXPECT_EQ(reward.creatures.type[0], 14);
  EXPECT_EQ(reward.creatures.type[1], 20);
  EXPECT_EQ(reward.creatures.count[1], 40000 - 65536);  // counts read back sign-extended
  EXPECT_EQ(reward.creatures.type[2], -1);
  EXPECT_EQ(map.guardedMessages[0].message, "Halt");
  EXPECT_EQ(map.monsterTreasures[0].artifact, -1);
  EXPECT_EQ(map.monsterTreasures[0].resources[0], 2);
  EXPECT_EQ(map.quests[0].giverText, 47);
  EXPECT_EQ(map.quests[0].doneBy, -1);
  EXPECT_EQ(map.quests[0].visitedBy, 3);
  EXPECT_EQ(map.timedEvents[0].resources[1], -3);
  EXPECT_EQ(map.timedEvents[0].firstDay, 1);
  EXPECT_EQ(map.townEvents[0].town, 4);
  EXPECT_EQ(map.townEvents[0].buildings, 0x8000000000000001ull);
  EXPECT_EQ(map.townEvents[0].creatures[6], 9);
}

// A load into a scratch game takes another reference to each sprite the
// running map holds for a template of the same name at the same place, and
// gets the others by name; either map giving its sprites back leaves the
// other's.
TEST_F(MapBlock, ALoadSharesTheRunningMapsSpritesOfTheSameName) {
  mapData& running = g().map;
  running.templateSprites[0] = defTemplateSprite::Load("a.def");
  running.templates[1].spriteName = "a.def";  // not the block's second name
  running.templateSprites[1] = defTemplateSprite::Load("a.def");
  const auto spriteOf = [](const mapData& map, size_t index) {
    // The cast is unchecked, so it relies on every slot holding a defTemplateSprite, both those
    // set here and those made by Read.
    return static_cast<const defTemplateSprite&>(*map.templateSprites[index]).GetSprite();
  };
  CSprite* shared = spriteOf(running, 0);
  ASSERT_NE(shared, nullptr);
  // Taken after both running slots hold a.def, so the count already includes two references from
  // the running map.
  const int held = shared->GetRefCount();

  game other;
  gGame = &other;
  ByteReader reader(expected.data);
  ASSERT_TRUE(other.map.Read(reader, 2, false, &running));
  ASSERT_EQ(other.map.templateSprites.size(), 2u);
  EXPECT_EQ(spriteOf(other.map, 0), shared);
  // Only slot 0 matches by name and place. In slot 1 the running map has a.def but the block names
  // b.def, so the count rises by one, not two.
  EXPECT_EQ(shared->GetRefCount(), held + 1);
  CSprite* second = ResourceManager::GetSprite("b.def");
  EXPECT_EQ(spriteOf(other.map, 1), second);
  ResourceManager::ReleaseSprite(second);

  running.templateSprites.clear();
  // Clearing drops the running map's two references from held + 1, which leaves held - 1. The
  // loaded map's reference is still among them, so the lookup by name finds the same sprite.
  EXPECT_EQ(shared->GetRefCount(), held - 1);
  EXPECT_EQ(ResourceManager::GetSprite("a.def"), shared);
  ResourceManager::ReleaseSprite(shared);
}

TEST_F(MapBlock, EmptyTablesAndQuestCounts) {
  mapData& map = g().map;
  map.rewards.clear();
  map.guardedMessages.clear();
  ByteWriter writer;
  map.WriteAllRewards(writer);
  map.WriteGuardedMessages(writer);
  // Each empty table is still written as its 16-bit count of zero, two bytes apiece.
  EXPECT_EQ(writer.data(), (std::vector<uint8_t>{0, 0, 0, 0}));

  // A quest count of 0 empties the quests; a count larger than the list
  // adds default records.
  std::vector<questRecord> quests(3);
  const FileBytes zero = FileBytes().u16(0);
  ByteReader none(zero.data);
  ASSERT_TRUE(ReadQuestRecords(none, quests));
  EXPECT_TRUE(quests.empty());
}

TEST_F(MapBlock, DamagedAndHostileBlocksAreRefused) {
  // Every proper prefix is tried, from no bytes to one short of the full block, so a cut inside
  // any field or between two tables must fail. Each length gets a fresh game, so nothing carries
  // over from the previous read.
  for (size_t length = 0; length < expected.size(); ++length) {
    game other;
    gGame = &other;
    const std::vector<uint8_t> cut(expected.data.begin(), expected.data.begin() + static_cast<std::ptrdiff_t>(length));
    ByteReader reader(cut);
    EXPECT_FALSE(other.map.Read(reader, 2, false)) << length;
  }
  // Offsets into the expected block: the first cell's reference count, the
  // template count, the first object, the reward count.
  const size_t firstRefCount = 18;
  // Four cells of 22 bytes and four references of 4 bytes put the template count at 104. Adding
  // that count, two 40-byte templates and the object count puts the first object at 192.
  const size_t templateCount = 22 + 3 * 22 + 4 * 4;
  const size_t firstObject = templateCount + 4 + 2 * 40 + 4;
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> value;
  };
  // Values are little-endian, so the first count is 0x0FFFFFFF and the second 65535, far more than
  // the block could hold. The others are one past the limit: x may be 0 or 1, the level only 0,
  // and the template index 0 or 1.
  const Case cases[] = {
      {"huge reference count", firstRefCount, {0xFF, 0xFF, 0xFF, 0x0F}},
      {"huge template count", templateCount, {0xFF, 0xFF, 0, 0}},
      {"object east of the map", firstObject, {2}},
      {"object below the only level", firstObject + 2, {1}},
      {"template index past the templates", firstObject + 3, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = expected.data;
    // The bytes are overwritten in place and the length stays the same, so the damaged field is
    // the only difference from a block that loads.
    std::copy(c.value.begin(), c.value.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
    game other;
    gGame = &other;
    ByteReader reader(bytes);
    EXPECT_FALSE(other.map.Read(reader, 2, false));
  }
  // A map of another size than the header's cannot be written.
  gGame = &g();
  ByteWriter writer;
  g().map.Write(writer, 3, false);
  EXPECT_FALSE(writer.ok());
  // A second writer is needed because the first has already failed and would hide whether the
  // wrong level count is refused too.
  ByteWriter levels;
  g().map.Write(levels, 2, true);
  EXPECT_FALSE(levels.ok());
}

}  // namespace
