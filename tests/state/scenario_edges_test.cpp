// The scenario reader at its edges: the text forms, how cells are decided,
// the values that depend on draws, the header's teams and heroes, missing
// mask entries, hostile and truncated files, and finding files by name.
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "game/state/file_texts.h"
#include "game/state/scenario_map.h"
#include "tests/state/scenario_fixture.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace state_testing;

namespace {

// The bytes come by value, so the fixture's own copy stays whole for the next case. at throws on
// an offset past the end, so a wrong offset stops the test instead of writing outside the vector.
std::vector<uint8_t> patchedU8(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

// Writes the low byte first, the order in which the file keeps its numbers: 257 becomes 01 01 00
// 00. A 16-bit field needs two calls of patchedU8 instead, as the monster count gets below, or its
// neighbours would be overwritten.
std::vector<uint8_t> patchedU32(std::vector<uint8_t> bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

// The bytes with count bytes at at replaced by the insert.
std::vector<uint8_t> spliced(std::vector<uint8_t> bytes, size_t at, size_t count, const FileBytes& insert) {
  // An insert longer or shorter than count moves everything behind it, so the offsets kept in
  // TinyScenario hold only up to the splice. Replacing the 11 bytes of "t00.def" by a text of 200
  // characters, 204 bytes with its length, moves the rest by 193.
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), insert.data.begin(), insert.data.end());
  return bytes;
}

// The tiny scenario's bytes with the byte at the given place of every cell
// (0 terrain, 2 river, 4 road) set to value.
std::vector<uint8_t> everyCell(const TinyScenario& tiny, size_t field, uint8_t value) {
  std::vector<uint8_t> bytes = tiny.bytes.data;
  // The cells end where the template count begins, so their start is counted back from there: 36 x
  // 36 cells of 7 bytes are 9,072 bytes.
  const size_t cellsAt = tiny.templatesAt - tinyCells().size() * kScenarioCellSize;
  for (size_t cell = 0; cell < tinyCells().size(); ++cell) bytes.at(cellsAt + cell * kScenarioCellSize + field) = value;
  return bytes;
}

// The tail is zeros, and the reader refuses it for being there, whatever its length: one byte is
// enough.
std::vector<uint8_t> withTail(std::vector<uint8_t> bytes, size_t count) {
  bytes.insert(bytes.end(), count, 0);
  return bytes;
}

// Each row gives raw input, the form to read it with, the answer, the text and how far the reader
// moves. The consumed bytes include the length itself, so "abc" takes 4 + 3 = 7 in the long form
// and 2 + 3 = 5 in the short one.
TEST(ScenarioTexts, TheTwoFormsReadAndWrite) {
  struct Case {
    FileBytes input;
    bool longForm;
    int answer;
    std::string text;
    size_t consumed;
  };
  // The length 3 is given because a string built from the bare literal would end at the NUL and
  // lose the "c".
  const std::string twoNuls("a\0c", 3);
  const Case cases[] = {
      {FileBytes().u32(3).raw("abc"), true, 3, "abc", 7},
      {FileBytes().u32(0).raw("abc"), true, 0, "", 4},
      {FileBytes().u32(0xFFFFFFFF).raw("abc"), true, -1, "", 4},  // a length of -1 reads nothing more
      {FileBytes().u32(65535).raw("abc"), true, 65535, "", 4},    // beyond 65,534 reads nothing more
      {FileBytes().u32(3).raw(twoNuls), true, 3, "a", 7},         // the text ends at its first NUL
      {FileBytes().u32(5).raw("abc"), true, -1, "", 0},           // short
      {FileBytes().u16(3).raw("abc"), false, 3, "abc", 5},
      {FileBytes().u16(0), false, 0, "", 2},
      {FileBytes().u16(0xFFFB).raw("abc"), false, -5, "", 2},
      {FileBytes().u16(3).u8(0).raw("bc"), false, 3, "", 5},  // a first NUL still consumes the length
      {FileBytes().u16(9).raw("abc"), false, -1, "", 0},
  };
  for (const Case& c : cases) {
    ByteReader reader(c.input.data);
    // Starts with something in it, so that the rows expecting an empty text prove that the read
    // clears what was there before.
    std::string text = "old";
    const int answer = c.longForm ? ReadString32(reader, text) : ReadString16(reader, text);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(text, c.text);
    // Where a short input is refused, the rows say -1 and 0 and the reader's position is left
    // open. A negative length is different: its own bytes count as read, so 0xFFFB answers -5 with
    // the position at 2.
    if (c.answer >= 0 || c.consumed) {
      EXPECT_EQ(reader.position(), c.consumed);
    }
  }

  // Scenario texts beyond what a saved game holds are cut there; the
  // saved form never writes more.
  const std::string longText(40000, 'x');
  // The answer is the length the file states, 40000, while the text handed back is cut. Code that
  // needs the length it really holds must ask the text and not the answer.
  const FileBytes longBytes = FileBytes().text32(longText);
  ByteReader reader(longBytes.data);
  std::string text;
  EXPECT_EQ(ReadString32(reader, text), 40000);
  EXPECT_EQ(text.size(), kMaxFileTextLength);
  ByteWriter writer;
  // 32767 is the largest length that stays positive in a signed 16-bit number. A greater one would
  // come back negative from ReadString16, as 0xFFFB does above, and the text would be lost.
  EXPECT_EQ(WriteString16(writer, longText), 32767);
  EXPECT_EQ(writer.size(), 2u + 32767u);
  ByteWriter tooLong;
  // The long form does not cut. A text of 70,000 characters leaves the writer failed, which the
  // caller learns from ok and not from the call itself.
  WriteString32(tooLong, std::string(70000, 'y'));
  EXPECT_FALSE(tooLong.ok());
}

// Runs one source cell at a time through ApplyScenarioCell and compares the kind and four flags it
// derives, without a whole map around it.
TEST(ScenarioCells, TerrainAndBitsDecideTheFlags) {
  struct Case {
    const char* what;
    int8_t terrain;
    uint8_t picture;
    uint8_t river;
    uint8_t road;
    uint8_t bits;
    int kind;
    bool coast;
    bool standable;
    bool blocked;
    bool animated;
  };
  // On terrain 8 the picture decides the coast and bit 0x40 has no say: 19 is shore, 20 is open
  // water, and 200 read as a signed byte is -56, below 20, so shore again. On the other terrains
  // 0x40 makes the coast and gives the cell kind 3. Terrain 9 is blocked and cannot be stood on,
  // coast or not. Terrains 7 and 8, a river or a road make a cell animated.
  const Case cases[] = {
      {"grass", 2, 0, 0, 0, 0x05, 0, false, true, false, false},
      {"grass on a coast", 2, 0, 0, 0, 0x40, 3, true, true, false, false},
      {"rock on a coast", 9, 0, 0, 0, 0x40, 3, true, false, true, false},
      {"water with a shore", 8, 19, 0, 0, 0, 0, true, true, false, true},
      {"open water", 8, 20, 0, 0, 0, 0, false, true, false, true},
      {"water's picture read signed", 8, 200, 0, 0, 0, 0, true, true, false, true},
      {"water marked a coast", 8, 25, 0, 0, 0x40, 0, false, true, false, true},
      {"lava", 7, 0, 0, 0, 0, 0, false, true, false, true},
      {"a river", 0, 0, 2, 0, 0, 0, false, true, false, true},
      {"a road", 0, 0, 0, 3, 0, 0, false, true, false, true},
      {"bit 7 unused", 1, 0, 0, 0, 0x80, 0, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scenarioCell source;
    source.terrain = c.terrain;
    source.terrainPicture = c.picture;
    source.river = c.river;
    source.road = c.road;
    source.bits = c.bits;
    mapCell cell;
    // Set before the call so that the last check can see a coast cell lose it; on a fresh cell
    // that check would pass without any clearing.
    cell.SetFlag(kCellEntrance, true);
    ApplyScenarioCell(cell, source);
    EXPECT_EQ(cell.terrain, c.terrain);
    // The orientation bits keep their places from the file's byte to the cell's flags, so one mask
    // serves both sides.
    EXPECT_EQ(cell.flags & kCellOrientation, c.bits & kCellOrientation);
    EXPECT_EQ(cell.kind, c.kind);
    EXPECT_EQ(cell.HasFlag(kCellCoast), c.coast);
    EXPECT_EQ(cell.HasFlag(kCellStandable), c.standable);
    EXPECT_EQ(cell.HasFlag(kCellBlocked), c.blocked);
    EXPECT_EQ(cell.HasFlag(kCellAnimated), c.animated);
    if (c.kind == kObjectCoast) {
      EXPECT_FALSE(cell.HasFlag(kCellEntrance));
    }
  }
}

// A draw counts from 1 and picks that set bit among bits 0 to 6. 0xC8 has bits 3, 6 and 7 set; bit
// 7 is left out, so the count is 2 and draw 2 gives resource 6. With 0xFF the count is 7 and draw
// 5 gives resource 4.
TEST(ScenarioMines, TheDrawPicksAnAllowedResource) {
  struct Case {
    uint8_t allowed;
    int draw;
    int count;
    int resource;
  };
  const Case cases[] = {
      {0x41, 1, 2, 0}, {0x41, 2, 2, 6},  // bits 0 and 6
      {0x00, 1, 7, 0}, {0x00, 7, 7, 6},  // none allowed: any of 0-6
      {0x80, 7, 7, 6},                   // bit 7 is no resource
      {0xC8, 2, 2, 6}, {0xFF, 5, 7, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllowedMineResourceCount(c.allowed), c.count) << int(c.allowed);
    EXPECT_EQ(MineResourceOfDraw(c.allowed, c.draw), c.resource) << int(c.allowed) << " " << c.draw;
  }
}

TEST(ScenarioQuests, GiverTextsRunThroughThePoolAndAgain) {
  // The pool outlives a single test, so it is dropped first; a pool partly used elsewhere would
  // run out before 48 draws and repeat a text.
  FreeQuestTextPool();
  std::set<int> drawn;
  questRecord quest;
  for (int i = 0; i < 48; ++i) {
    AssignRandomQuestText(quest);
    drawn.insert(quest.giverText);
  }
  // 48 different numbers with 0 the lowest and 47 the highest mean that every text came exactly
  // once: the pool draws without putting back.
  EXPECT_EQ(drawn.size(), 48u);
  EXPECT_EQ(*drawn.begin(), 0);
  EXPECT_EQ(*drawn.rbegin(), 47);
  // The pool is used up here, so the next draw has to fill it again. 60 is more than the 48 texts,
  // so the loop runs past the end of that filling too; repeats are allowed now, numbers outside
  // 0-47 are not.
  for (int i = 0; i < 60; ++i) {
    AssignRandomQuestText(quest);
    EXPECT_GE(quest.giverText, 0);
    EXPECT_LE(quest.giverText, 47);
  }
  FreeQuestTextPool();
}

// Gives these tests a suite name of their own. The fixture object is built anew for every test, so
// a changed model or archive does not reach the next one.
class ScenarioEdges : public TinyScenarioTest {};

// Checks the size of a cell on disk through the size of a whole file: 36 x 36 cells of 7 bytes are
// 9,072. The model has no templates and no objects, so nothing else can add to the total.
TEST_F(ScenarioEdges, ThirtySixSquareCellsTakeTheirBytes) {
  scenarioMap model;
  model.header = tinyHeader();
  model.header.mapSize = 36;
  model.cells.assign(36 * 36, scenarioCell{});
  ByteWriter header;
  WriteScenarioHeader(header, model.header);
  ByteWriter whole;
  model.write(whole);
  ASSERT_TRUE(whole.ok());
  // The header, no rumours, 9,072 cell bytes, then three empty counts.
  EXPECT_EQ(whole.size(), header.size() + 4 + 9072 + 12);
  // The header still names a main town and a victory town at 2, 3, where this map has no object.
  // The reader accepts that, so code using those positions must not count on finding a town there.
  EXPECT_EQ(read(whole.data()), 0) << context.problem;
}

// The disposition byte stands behind the 16-bit count, at 2 in the record. The reader turns it
// into a number while it loads: 0 and 4 give the fixed values -4 and 10, the others a draw within
// the bounds listed.
TEST_F(ScenarioEdges, MonsterDispositionsAndTheirDraws) {
  struct Case {
    uint8_t disposition;
    int low;
    int high;
  };
  const Case cases[] = {{0, -4, -4}, {1, 1, 7}, {2, 1, 10}, {3, 4, 10}, {4, 10, 10}};
  for (const Case& c : cases) {
    for (int seed = 1; seed <= 12; ++seed) {
      // The draw happens inside the read, so the generator is seeded before each one; twelve seeds
      // try the bounds from several draws and make a failure repeatable.
      SeedRandom(seed);
      ASSERT_EQ(read(patchedU8(tiny.bytes.data, recordAt(54) + 2, c.disposition)), 0) << context.problem;
      const uint32_t field = (object(54).value >> 12) & 0x1F;
      // The number is kept as five signed bits from bit 12 up. -4 is stored as 28, and 28 - 32
      // gives -4 again; without this step the value would come out as 28.
      const int value = field >= 16 ? static_cast<int>(field) - 32 : static_cast<int>(field);
      EXPECT_GE(value, c.low) << int(c.disposition);
      EXPECT_LE(value, c.high) << int(c.disposition);
    }
  }
}

// The file holds the spell in one byte but the object's value has ten bits for it. 0xFF must
// become 0x3FF, not 255, to mark a spell still to be drawn, while a real number such as 69 is kept
// as it is.
TEST_F(ScenarioEdges, AShrineLeftRandomHasItsWholeSpellFieldSet) {
  ASSERT_EQ(read(patchedU8(tiny.bytes.data, recordAt(88), 0xFF)), 0) << context.problem;
  EXPECT_EQ((object(88).value >> 13) & 0x3FF, 0x3FFu) << "the game start draws its spell";
  ASSERT_EQ(read(patchedU8(tiny.bytes.data, recordAt(88), 69)), 0) << context.problem;
  EXPECT_EQ((object(88).value >> 13) & 0x3FF, 69u);
}

TEST_F(ScenarioEdges, ShipyardWithoutWaterHasNoBoatCell) {
  scenarioMap model = tiny.model;
  // The water and the boat near the shipyard at 1, 1 give way to land.
  model.cells[tinyCell(3, 1)].terrain = 2;
  model.cells[tinyCell(3, 2)].terrain = 2;
  // The boat moves from 3, 2 to 3, 3, off the cell that has just become land.
  model.objects[tinyIndexOf(8)].y = 3;
  ASSERT_EQ(readModel(model), 0) << context.problem;
  // The low byte is the owner, 2, and the 24 bits above it are all set where a boat cell would
  // otherwise be given.
  EXPECT_EQ(object(87).value, 0xFFFFFF02u);
}

TEST_F(ScenarioEdges, MissingMaskEntryKeepsTheObjectWithTheDefaultFootprint) {
  std::map<std::string, std::vector<uint8_t>> entries = tinyArchiveEntries(tiny.templateCount);
  entries.erase("t13.msk");  // the town's
  entries["default.msk"] = anchorMaskEntry(2, 1);
  // Opens the archive again with the changed entries in place of those from SetUp. This must come
  // before the read, which is when the masks are looked up.
  ASSERT_NO_FATAL_FAILURE(archive.open(entries));
  testing::internal::CaptureStderr();
  // The read succeeds although both complaints reach standard error, so a missing mask is a
  // warning here and not a reason to refuse the map.
  const int result = read(tiny.bytes.data);
  const std::string errors = testing::internal::GetCapturedStderr();
  ASSERT_EQ(result, 0) << context.problem;
  EXPECT_NE(errors.find("Could not load mask file for t13.def! - Type: "), std::string::npos) << errors;
  EXPECT_NE(errors.find("Invalid Object Referenced!\n\nx: 3 y: 3 z: 0 - Type: "), std::string::npos) << errors;
  // Template 13 is the town's because templates are numbered like the entries of tinyObjects. Its
  // 2 x 1 size can come from default.msk alone, as the tiny scenario's own masks cover one cell.
  const objectTemplate& town = g().map.templates[13];
  EXPECT_EQ(town.width, 2);
  EXPECT_EQ(town.height, 1);
  // The town covers the second column of default.msk too.
  const cellObjectList& covering = g().map.CellAt(2, 3, 0)->objectRefs;
  EXPECT_TRUE(std::any_of(covering.begin(), covering.end(), [](const cellObjectRef& r) { return r.objectIndex == 13; }));
}

TEST_F(ScenarioEdges, HeaderTeamsHeroesAndTheHeaderReadLast) {
  // Without teams every colour is a team of its own.
  scenarioMap model = tiny.model;
  // The fixture's teams pair players 0 and 2 and players 1 and 3. With the flag off the reader
  // must number the players 0 to 7 instead.
  model.header.teamsFlag = 0;
  // The fixture's 0xFE holds hero 0 back; 0xFF sets its bit too, so hero 0 has to come out free.
  model.header.availableHeroes[0] = 0xFF;
  // A mark set before the read: a hero whose bit is set keeps the owner it already had, so whoever
  // starts a game must reset the owners beforehand.
  g().heroOwner[5] = 3;
  ASSERT_EQ(readModel(model), 0) << context.problem;
  for (int i = 0; i < kPlayerCount; ++i) EXPECT_EQ(g().header.teams[i], i);
  EXPECT_EQ(g().heroOwner[0], kHeroFree);
  EXPECT_EQ(g().heroOwner[5], 3);  // all bits set: nobody is held back

  // The list reads scenario B's header after A's: the game keeps B's
  // conditions whatever record B's header goes to.
  mapHeader forList;
  ByteWriter other;
  model.header.victory = victoryCondition{};
  model.header.victory.kind = 7;
  model.header.victory.monsterX = 1;
  model.header.loss = lossCondition{};
  WriteScenarioHeader(other, model.header);
  ByteReader reader(other.data());
  // The target is forList, yet the conditions are looked for in the game's own header. forList
  // keeps the fresh record's kNoCondition, so a caller must not take the conditions from the
  // record it passed in.
  ASSERT_EQ(g().ReadScenarioHeaderFromStream(reader, forList), 0);
  EXPECT_EQ(g().header.victory.kind, 7);
  EXPECT_EQ(g().header.victory.monsterX, 1);
  EXPECT_EQ(g().header.loss.kind, kNoCondition);
  EXPECT_EQ(forList.victory.kind, kNoCondition);
}

// A header that leaves something out (no condition, a condition without
// parameters, a player without a main town or hero) keeps nothing of the
// header the list read before it: each read starts from a fresh record.
TEST_F(ScenarioEdges, EveryHeaderFieldIsTheScenariosOwn) {
  // Compares records by the bytes they write, so a field added to write is covered here without a
  // new check.
  auto bytesOf = [](const auto& record) {
    ByteWriter writer;
    record.write(writer);
    return writer.take();
  };
  scenarioMap full = tiny.model;
  // The fixture's own conditions are replaced by fresh records first, so that only the fields set
  // here carry values that could be left behind.
  full.header.victory = victoryCondition{};
  full.header.victory.kind = 0;
  full.header.victory.allowNormalVictory = 1;
  full.header.victory.appliesToComputers = 1;
  full.header.victory.artifact = 21;
  full.header.loss = lossCondition{};
  full.header.loss.kind = 2;
  full.header.loss.days = 30;
  mapHeaderPlayer& red = full.header.players[0];
  red.canBeHuman = 1;
  red.hasMainTown = 1;
  red.mainTown = mapPoint::Pack(3, 4, 0);
  red.hero = 7;
  red.heroPortrait = 7;
  std::strcpy(red.heroName, "Named");

  struct headerCase {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*leaveOut)(mapHeader&);
  };
  const headerCase cases[] = {
      {"no victory condition", [](mapHeader& h) { h.victory = victoryCondition{}; }},
      {"a victory without parameters",
       [](mapHeader& h) {
         h.victory = victoryCondition{};
         h.victory.kind = 8;
       }},
      {"no loss condition", [](mapHeader& h) { h.loss = lossCondition{}; }},
      {"a player without town or hero",
       [](mapHeader& h) {
         h.players[0].hasMainTown = 0;
         h.players[0].hero = -1;
       }},
  };
  for (const headerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter before;
    WriteScenarioHeader(before, full.header);
    ByteReader earlier(before.data());
    // Fills the game's header with the full record, so that there is something old to be left over
    // when the sparse one is read into the same place.
    ASSERT_EQ(g().ReadScenarioHeaderFromStream(earlier, g().header), 0);
    // Without artifact 21 in place the second read would have nothing to clear and the case would
    // prove nothing.
    ASSERT_EQ(g().header.victory.artifact, 21);

    mapHeader sparse = full.header;
    c.leaveOut(sparse);
    ByteWriter after;
    WriteScenarioHeader(after, sparse);
    ByteReader second(after.data());
    ASSERT_EQ(g().ReadScenarioHeaderFromStream(second, g().header), 0);
    // What the file holds, and nothing else.
    EXPECT_EQ(bytesOf(g().header.victory), bytesOf(sparse.victory));
    EXPECT_EQ(bytesOf(g().header.loss), bytesOf(sparse.loss));
    const mapHeaderPlayer& read = g().header.players[0];
    // The case without town or hero is the one that gets here. sparse still holds the old position
    // in memory, but a file without a main town has no bytes for it, so the fresh record's value
    // is expected.
    if (!sparse.players[0].hasMainTown) {
      EXPECT_EQ(read.mainTown.bits, mapHeaderPlayer{}.mainTown.bits);
    }
    // Likewise sparse still has portrait 7 and the name "Named". With hero -1 neither is written,
    // and the read must not bring them back from the header before.
    if (sparse.players[0].hero == -1) {
      EXPECT_EQ(read.heroPortrait, -1);
      EXPECT_STREQ(read.heroName, "");
    }
  }
}

// The artifact a quest asks for is flagged so that it is kept out of play. An artifact of -1 flags
// nothing, while artifact 0 is a real one and is flagged. A quest that asks for nothing or gives
// nothing counts as done from the start.
TEST_F(ScenarioEdges, QuestArtifactsExcludeOnlyArtifactIds) {
  struct Case {
    uint8_t artifact;
    uint8_t kind;
    int excluded;  // the artifact flagged, -1 none
    bool done;
  };
  const Case cases[] = {{12, 5, 12, false}, {0xFF, 5, -1, true}, {0, 0xFF, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.artifact));
    // The flags are cleared for each case, because one set by the case before would be taken for
    // this one's.
    std::fill(std::begin(g().artifactExcluded), std::end(g().artifactExcluded), 0);
    std::vector<uint8_t> bytes = patchedU8(tiny.bytes.data, recordAt(83), c.artifact);
    // A kind of -1 carries no values: its two values' bytes go with it.
    if (c.kind == 0xFF) bytes = spliced(bytes, recordAt(83) + 1, 6, FileBytes().u8(0xFF));
    ASSERT_EQ(read(bytes), 0) << context.problem;
    int flagged = -1;
    for (int id = 0; id < kArtifactCount; ++id) {
      if (g().artifactExcluded[id]) flagged = id;
    }
    EXPECT_EQ(flagged, c.excluded);
    EXPECT_EQ(g().map.quests[0].isDone, c.done ? 1 : 0);
    // A quest done from the start was fulfilled by no player, so doneBy stays -1 whichever way
    // isDone comes out.
    EXPECT_EQ(g().map.quests[0].doneBy, -1);
  }
}

TEST_F(ScenarioEdges, QuestsOutsideWhatAVisitReadsAreRefusedAndNamed) {
  // The tiny map's quest asks for artifact 12 and gives resource 3 (its
  // kind-5 values: a resource byte, then a 32-bit amount).
  struct Case {
    const char* what;
    size_t offset;
    uint8_t value;
  } cases[] = {{"artifact 127", 0, 127}, {"artifact -2", 0, 0xFE}, {"resource 7", 2, 7}, {"reward kind 11", 1, 11}};
  // The offsets follow the record: artifact at 0, reward kind at 1, resource at 2. 0xFE read as a
  // signed byte is -2, which is refused although -1 is a legal "no artifact"; resources end at 6
  // and reward kinds below 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = patchedU8(tiny.bytes.data, recordAt(83) + c.offset, c.value);
    EXPECT_NE(read(bytes), 0);
    EXPECT_NE(context.problem.find("seer hut quest"), std::string::npos) << context.problem;
  }
}

TEST_F(ScenarioEdges, RandomBonusSpellsHaveASchool) {
  scenarioMap model = tiny.model;
  model.objects[tinyIndexOf(81)].bonusType = 255;
  // Collects the spells given over 40 seeds. The low three bits tell the kind of bonus, and with 2
  // there the spell stands in the ten bits from 13 up; draws of other kinds are passed over. The
  // nine bits from 23 up are set in every case.
  auto spellsDrawn = [&] {
    std::set<uint32_t> spells;
    for (int seed = 1; seed <= 40; ++seed) {
      SeedRandom(seed);
      EXPECT_EQ(readModel(model), 0) << context.problem;
      const uint32_t value = object(81).value;
      EXPECT_EQ(value >> 23, 0x1FFu);
      if ((value & 7) == 2) spells.insert((value >> 13) & 0x3FF);
    }
    return spells;
  };
  EXPECT_EQ(spellsDrawn(), std::set<uint32_t>{1023});  // no spell has a school: none
  // The spell table is global, so the row is saved here and put back at the end. The checks in
  // between do not leave the test when they fail, so the row is restored even then.
  const spellTraits saved = gSpellTraits[40];
  gSpellTraits[40].schools = 4;
  // Spell 40 is now the one spell with a school, so the seeds must agree on it. An empty set would
  // fail as well, which proves that at least one seed drew a spell.
  EXPECT_EQ(spellsDrawn(), std::set<uint32_t>{40});
  gSpellTraits[40] = saved;
}

TEST_F(ScenarioEdges, HeroIdentitiesExperienceAndChosenHeroes) {
  const size_t hero = recordAt(34);
  // A random hero (identity -1) of player 0 is drawn for its town type
  // and keeps no name or portrait.
  heroTraits savedTraits[kHeroTraitCount];
  std::copy(std::begin(gHeroTraits), std::end(gHeroTraits), savedTraits);
  // Moves the whole table to class 0 and leaves two heroes in classes 4 and 5, the ones town type
  // 2 draws from. The draw can then end at 50 or 51 and nowhere else.
  for (heroTraits& row : gHeroTraits) row.heroClass = 0;
  gHeroTraits[50].heroClass = 4;
  gHeroTraits[51].heroClass = 5;
  g().setup.townType[0] = 2;
  SeedRandom(3);
  ASSERT_EQ(read(patchedU8(tiny.bytes.data, hero + 1, 0xFF)), 0) << context.problem;
  // The hero table is global and the reads below need its real classes, so it goes back as soon as
  // the draw is over.
  std::copy(std::begin(savedTraits), std::end(savedTraits), gHeroTraits.begin());
  const int drawn = static_cast<int>(object(34).value);
  EXPECT_TRUE(drawn == 50 || drawn == 51) << drawn;
  ASSERT_TRUE(IsValidHeroId(drawn));
  // The record still says "Bob" with portrait 4. Those belonged to the identity that was replaced,
  // so the drawn hero must not take them over.
  EXPECT_EQ(g().heroPlacements[drawn].name[0], '\0');
  EXPECT_EQ(g().heroPlacements[drawn].hasPortrait, 0);
  EXPECT_EQ(g().heroOwner[drawn], 0);

  // A hero the player chose takes its place and is used up.
  int32_t chosen[kPlayerCount] = {20, -1, -1, -1, -1, -1, -1, -1};
  context = scenarioReadContext{};
  context.chosenHeroes = chosen;
  // Calls the reader directly because read starts with a fresh context and would drop the chosen
  // heroes.
  ASSERT_EQ(g().ReadScenarioMap(patchedU8(tiny.bytes.data, hero + 1, 0xFF), context), 0) << context.problem;
  EXPECT_EQ(object(34).value, 20u);
  // The entry is cleared once used, so a second random hero of the same player cannot become hero
  // 20 too.
  EXPECT_EQ(chosen[0], -1);

  // No free hero of the town type's classes: the object stands for nobody.
  for (int id = 0; id < hero::kIds; ++id) g().heroOwner[id] = kHeroInTavern;
  // Set once more to 255, so that the check after the read shows that a draw without a result
  // leaves the starting hero alone.
  g().setup.startingHero[0] = 255;
  ASSERT_EQ(read(patchedU8(tiny.bytes.data, hero + 1, 0xFF)), 0) << context.problem;
  EXPECT_EQ(object(34).value, 0xFFFFFFFFu);
  EXPECT_EQ(g().setup.startingHero[0], 255);

  // In a campaign, experience of 39 or less starts again from a draw;
  // elsewhere it is kept.
  std::fill(std::begin(g().heroOwner), std::end(g().heroOwner), kHeroFree);
  // The experience stands at 10 in the record: owner, identity and name flag take 3 bytes, the
  // name "Bob" 4 + 3.
  ASSERT_EQ(read(patchedU32(tiny.bytes.data, hero + 10, 30)), 0) << context.problem;
  EXPECT_EQ(g().heroPlacements[9].experience, 30);
  gIsCampaignGame = true;
  ASSERT_EQ(read(patchedU32(tiny.bytes.data, hero + 10, 30)), 0) << context.problem;
  // 40 is the least the draw may give, so a value that was drawn is not taken for one to be drawn
  // again.
  EXPECT_GE(g().heroPlacements[9].experience, 40);
  ASSERT_EQ(read(patchedU32(tiny.bytes.data, hero + 10, 500)), 0) << context.problem;
  EXPECT_EQ(g().heroPlacements[9].experience, 500);
}

TEST_F(ScenarioEdges, APrisonHoldsItsHero) {
  scenarioMap model = tiny.model;
  // Only the template's kind changes; the object keeps its hero record, which the reader takes in
  // the same form for both kinds. The hero then belongs to the prison and not to player 0, whom
  // the record names as owner.
  model.templates[tinyIndexOf(34)].kind = kObjectPrison;
  ASSERT_EQ(readModel(model), 0) << context.problem;
  EXPECT_EQ(g().heroOwner[9], kHeroInPrison);
}

TEST_F(ScenarioEdges, LongNamesAreCut) {
  const std::string longSprite = "t00.def" + std::string(193, 'q');
  // The 11 bytes replaced are the length and the 7 characters of "t00.def". The new name has 200
  // characters and is kept to 99. No archive entry has that name, and the map still loads.
  std::vector<uint8_t> bytes = spliced(tiny.bytes.data, tiny.templateAt[0], 11, FileBytes().text32(longSprite));
  ASSERT_EQ(read(bytes), 0) << context.problem;
  EXPECT_EQ(g().map.templates[0].spriteName, longSprite.substr(0, 99));

  // Behind owner, identity and name flag. The 7 bytes replaced are the length and "Bob"; the whole
  // long text must be consumed although 12 characters are kept, or the rest of the record would be
  // read from the wrong place.
  const size_t heroName = recordAt(34) + 3;
  ASSERT_EQ(read(spliced(tiny.bytes.data, heroName, 7, FileBytes().text32(std::string(150, 'h')))), 0)
      << context.problem;
  EXPECT_EQ(std::string(g().heroPlacements[9].name), std::string(12, 'h'));

  // A town's name follows its owner and name flag, and "Keep" with its length takes 8 bytes.
  const size_t townName = recordAt(98) + 2;
  ASSERT_EQ(read(spliced(tiny.bytes.data, townName, 8, FileBytes().text32(std::string(40, 't')))), 0)
      << context.problem;
  EXPECT_EQ(std::string(g().townSetups[0].name), std::string(12, 't'));
}

TEST_F(ScenarioEdges, HostileValuesAreRefused) {
  const size_t hero = recordAt(34);
  // Counts back from the end of the reward: 8 zero bytes, then two creatures of 3 bytes each and
  // their count, 7 in all. This lands on the count byte.
  const size_t creatures = recordAt(6) + tinyRewardBytes().size() - 8 - 7;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* problem;  // a part of the reported cause
  };
  // Goes through the writer because the hero's place in the header is not among the offsets
  // TinyScenario keeps.
  const auto withPlayerHero = [&](int id) {
    scenarioMap model = tiny.model;
    model.header.players[0].hero = id;
    ByteWriter writer;
    model.write(writer);
    return std::vector<uint8_t>(writer.data().begin(), writer.data().end());
  };
  const size_t monster = recordAt(54);
  // The offsets come from the fixture's layout. The map size is at 5, behind the 32-bit format and
  // a flag. In a template the kind is at 27 and the subtype at 31; in an object x is at 0, the
  // level at 2 and the template index at 3. Counts that fit a field just barely are tried from
  // above: 4096 monsters, 65 backpack entries, 8 creatures. Byte 0x00 before 0x10 gives 4096, as
  // the low byte comes first.
  const Case cases[] = {
      {"monster count 65535", patchedU8(patchedU8(tiny.bytes.data, monster, 0xFF), monster + 1, 0xFF),
       "monster count 65535 is over 4095"},
      {"monster count 4096", patchedU8(patchedU8(tiny.bytes.data, monster, 0x00), monster + 1, 0x10),
       "monster count 4096 is over 4095"},
      {"a player's hero 200", withPlayerHero(200), "player 0: hero 200 is none of 0-127"},
      {"map size 0", patchedU32(tiny.bytes.data, 5, 0), "map size 0 is none of 36, 72, 108, 144"},
      {"map size 257", patchedU32(tiny.bytes.data, 5, 257), "map size 257 is none of"},
      {"another format", patchedU32(tiny.bytes.data, 0, 13), "format 13"},
      {"huge rumour count", patchedU32(tiny.bytes.data, tiny.rumoursAt, 0x7FFFFFFF), "rumours"},
      {"huge template count", patchedU32(tiny.bytes.data, tiny.templatesAt, 0xFFFFFFFF), "templates"},
      {"huge object count", patchedU32(tiny.bytes.data, tiny.objectsAt, 70000), "objects"},
      {"huge event count", patchedU32(tiny.bytes.data, tiny.eventsAt, 0x10000000), "timed events"},
      {"template index past the templates", patchedU32(tiny.bytes.data, tiny.objectAt[3] + 3, 500), "template 500"},
      {"object east of the map", patchedU8(tiny.bytes.data, tiny.objectAt[3], kTinySide), "off the map"},
      {"object below the only level", patchedU8(tiny.bytes.data, tiny.objectAt[3] + 2, 1), "off the map"},
      {"hero identity -5", patchedU8(tiny.bytes.data, hero + 1, 0xFB), "identity -5"},
      {"disposition 5", patchedU8(tiny.bytes.data, recordAt(54) + 2, 5), "disposition 5"},
      {"dwelling subtype 64", patchedU32(tiny.bytes.data, tiny.templateAt[3] + 31, 64), "subtype 64"},
      {"four-creature dwelling subtype 2",
       patchedU32(patchedU32(tiny.bytes.data, tiny.templateAt[3] + 27, 20), tiny.templateAt[3] + 31, 2),
       "subtype 2"},
      {"nine hero skills", patchedU32(tiny.bytes.data, hero + 17, 9), "object 6"},
      {"65 backpack entries", patchedU8(tiny.bytes.data, hero + 65, 65), "object 6"},
      {"eight reward creatures", patchedU8(tiny.bytes.data, creatures, 8), "object 1"},
      {"huge town event count", patchedU32(tiny.bytes.data, recordAt(98) + 2 + 8 + 1 + 21 + 1 + 1 + 12 + 9, 5000),
       "object 13"},
      {"town type 8", patchedU32(tiny.bytes.data, tiny.templateAt[tinyIndexOf(98)] + 31, 8), "town of type 8"},
      {"town owner 8", patchedU8(tiny.bytes.data, recordAt(98), 8), "town owner 8"},
      {"town owner -2", patchedU8(tiny.bytes.data, recordAt(98), 0xFE), "town owner -2"},
      {"map size 50", patchedU32(tiny.bytes.data, 5, 50), "map size 50 is none of 36, 72, 108, 144"},
      {"terrain 127 everywhere", everyCell(tiny, 0, 127), "cell 0, 0, 0: terrain 127 outside 0-9"},
      {"terrain -1", everyCell(tiny, 0, 0xFF), "cell 0, 0, 0: terrain -1 outside 0-9"},
      {"terrain 10", everyCell(tiny, 0, 10), "terrain 10 outside 0-9"},
      {"river 200 everywhere", everyCell(tiny, 2, 200), "cell 0, 0, 0: river 200 outside 0-4"},
      {"river 5", everyCell(tiny, 2, 5), "river 5 outside 0-4"},
      {"road 4", everyCell(tiny, 4, 4), "road 4 outside 0-3"},
      {"40 stray bytes after the map", withTail(tiny.bytes.data, 40), "40 stray bytes after the end of the map"},
      {"one stray byte after the map", withTail(tiny.bytes.data, 1), "1 stray bytes after the end of the map"},
  };
  // The wording of the cause is compared too, so a case refused for some other reason than the one
  // it was built for fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.bytes), -1);
    EXPECT_NE(context.problem.find(c.problem), std::string::npos) << context.problem;
  }
}

TEST_F(ScenarioEdges, TooManyRecordsForASavedGameAreRefused) {
  for (int kind : {59, 98}) {
    SCOPED_TRACE(kind);
    scenarioMap model = tiny.model;
    const auto shape = static_cast<uint32_t>(tinyIndexOf(kind));
    // Cuts the list behind the first object of this kind, so that one is left, and the 255 copies
    // make 256.
    model.objects.resize(tinyIndexOf(kind) + 1);
    for (int i = 0; i < 255; ++i) model.objects.push_back(model.objects[shape]);
    EXPECT_EQ(readModel(model), -1);
    EXPECT_NE(context.problem.find("more than 255"), std::string::npos) << context.problem;
    // With one copy less there are exactly 255, the highest number accepted. They all stand on the
    // same cell, which the reader does not mind.
    model.objects.resize(model.objects.size() - 1);
    EXPECT_EQ(readModel(model), 0) << context.problem;
  }
}

// Cuts the file at every length from 0 to one byte short. No part at the end is optional, not even
// the zero bytes that close the last event, so each cut must fail and give a cause.
TEST_F(ScenarioEdges, EveryTruncationFails) {
  for (size_t length = 0; length < tiny.bytes.size(); ++length) {
    const std::vector<uint8_t> cut(tiny.bytes.data.begin(), tiny.bytes.data.begin() + static_cast<std::ptrdiff_t>(length));
    ASSERT_EQ(read(cut), -1) << length;
    EXPECT_FALSE(context.problem.empty()) << length;
  }
  // After all those refused reads the whole file still loads, so a failed read leaves nothing
  // behind that blocks the next.
  EXPECT_EQ(read(tiny.bytes.data), 0);
}

// Scenario files found by name: in the installation's maps, then the
// user's; damaged files and names that are not plain file names fail.
TEST_F(ScenarioEdges, FilesAreFoundByPlainNames) {
  ByteWriter whole;
  tiny.model.write(whole);
  const std::string installMaps = archive.installPath() + "/maps";
  std::filesystem::create_directories(installMaps);
  ASSERT_TRUE(gzipWriteFile(installMaps + "/tiny.qzm", whole.data(), 6));
  const std::string userMaps = zanthe_getpreffile("maps");
  std::filesystem::create_directories(userMaps);
  ASSERT_TRUE(gzipWriteFile(userMaps + "/mine.qzm", whole.data(), 6));
  // A good scenario one directory above the maps, so "../outside.qzm" can fail only for its name
  // and not for a file that is missing or damaged.
  ASSERT_TRUE(gzipWriteFile(archive.installPath() + "/outside.qzm", whole.data(), 6));
  testing_support::writeText(installMaps + "/broken.qzm", "not a gzip file");

  EXPECT_EQ(g().LoadScenarioMap("tiny.qzm"), 0);
  EXPECT_EQ(g().LoadScenarioMap("mine.qzm"), 0);
  mapHeader header;
  std::string opened;
  // The path that was opened shows that the search went on from the installation to the user's
  // directory.
  EXPECT_EQ(g().ReadScenarioHeader(header, "mine.qzm", &opened), 0);
  EXPECT_EQ(opened, userMaps + "/mine.qzm");
  EXPECT_EQ(header.name, "Tiny");

  for (const char* name : {"missing.qzm", "../outside.qzm", "maps/tiny.qzm", ".tiny.qzm", "ti\nny.qzm", ""}) {
    SCOPED_TRACE(name);
    // Loading a map complains on standard error, while reading a header for the list does not, so
    // the two calls are captured apart.
    testing::internal::CaptureStderr();
    EXPECT_EQ(g().LoadScenarioMap(name), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gzopen: "), std::string::npos);
    testing::internal::CaptureStderr();
    EXPECT_EQ(g().ReadScenarioHeader(header, name), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the list skips them quietly
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(g().LoadScenarioMap("broken.qzm"), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("broken.qzm"), std::string::npos);
}

// A map refused for a value names the file and the field, on standard
// error and to the caller; a header's own fault reaches the list too.
TEST_F(ScenarioEdges, ARefusedMapNamesItsFileAndField) {
  const std::string maps = archive.installPath() + "/maps";
  std::filesystem::create_directories(maps);
  // These files are sound gzip with a fault in the scenario inside, so the refusal has to come
  // from the scenario reader and not from unpacking.
  ASSERT_TRUE(gzipWriteFile(maps + "/lava.qzm", everyCell(tiny, 0, 127), 6));
  ASSERT_TRUE(gzipWriteFile(maps + "/odd.qzm", patchedU32(tiny.bytes.data, 5, 50), 6));
  ASSERT_TRUE(gzipWriteFile(maps + "/tail.qzm", withTail(tiny.bytes.data, 40), 6));
  const struct {
    const char* file;
    const char* field;
  } cases[] = {{"lava.qzm", "terrain 127 outside 0-9"},
               {"odd.qzm", "map size 50 is none of 36, 72, 108, 144"},
               {"tail.qzm", "40 stray bytes after the end of the map"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string problem;
    testing::internal::CaptureStderr();
    EXPECT_EQ(g().LoadScenarioMap(c.file, nullptr, &problem), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Only the end of the path is compared, since the directory in front of it is the test's own.
    const std::string named = std::string("maps/") + c.file + ": ";
    EXPECT_NE(problem.find(named), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.field), std::string::npos) << problem;
    // The text given to the caller must appear as a whole on standard error, so both tell the same
    // cause.
    EXPECT_NE(err.find(problem), std::string::npos) << err;
  }
  mapHeader header;
  std::string why;
  testing::internal::CaptureStderr();
  // Of the three files this one has its fault within the header; the other two go wrong in the
  // cells and behind the map. The caller gets the bare cause here, while standard error has the
  // file's name in front of it.
  EXPECT_EQ(g().ReadScenarioHeader(header, "odd.qzm", nullptr, &why), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("odd.qzm: map size 50"), std::string::npos);
  EXPECT_EQ(why, "map size 50 is none of 36, 72, 108, 144");
}

}  // namespace
