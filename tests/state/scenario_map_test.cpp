// The scenario file: the writer's bytes against the file's layout, and a
// read that fills the game's records field by field.
#include "game/shell/random.h"
#include "game/state/scenario_map.h"
#include "tests/state/scenario_fixture.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace state_testing;

namespace {

// Checks the scenario reader and writer against one tiny map that the fixture supplies both as a
// model and as file bytes. The first test writes the model and compares the result with those
// bytes; the read tests feed the bytes in and inspect the records left in the game state behind
// g(). A placed object's value is either an index into a list of records or the packed data
// itself, so the checks go from the value to the record it leads to. The last test cuts the header
// open, puts in each victory and loss form, reads it and writes it back.
class ScenarioTest : public TinyScenarioTest {};

TEST_F(ScenarioTest, WriterLaysTheFileOut) {
  ByteWriter writer;
  // The comparison is byte for byte, so a field of the wrong width or in the wrong order fails
  // here even if the reader would accept it.
  tiny.model.write(writer);
  ASSERT_TRUE(writer.ok());
  EXPECT_EQ(writer.data(), tiny.bytes.data);
}

TEST_F(ScenarioTest, ReadFillsHeaderRumoursCellsAndTemplates) {
  int steps = 0;
  // A local class may not use the enclosing function's automatic variables, so the override
  // reaches steps through a static pointer. The pointer is set in a statement of its own because a
  // static's initialiser runs just once, while steps is a new variable on each run.
  static int* counted = nullptr;
  counted = &steps;
  struct progressCount : gameEvents {
    void AdvanceLoadProgress() override { ++*counted; }
  };
  static progressCount events;
  SetGameEvents(&events);
  // Zero means the read succeeded. The check is fatal because everything below indexes lists that
  // a failed read may have left empty, and the reader's own account of the problem is printed with
  // it.
  ASSERT_EQ(read(tiny.bytes.data), 0) << context.problem;
  // Cells, two for the templates, three for their sprites, one for objects.
  EXPECT_EQ(steps, 7);

  const mapHeader& header = g().header;
  EXPECT_EQ(header.formatId, 14);
  EXPECT_EQ(header.mapSize, kTinySide);
  EXPECT_EQ(header.twoLevels, 0);
  EXPECT_EQ(header.name, "Tiny");
  EXPECT_EQ(header.description, "Two players");
  EXPECT_EQ(header.difficulty, 2);
  const mapHeaderPlayer& first = header.players[0];
  EXPECT_EQ(first.computerBehaviour, -1);
  EXPECT_EQ(first.allowedTownTypes, 0x09);
  EXPECT_EQ(first.mainTown, mapPoint::Pack(2, 3, 0));
  EXPECT_EQ(first.extraByte, 7);
  EXPECT_EQ(first.hero, 5);
  EXPECT_EQ(first.heroPortrait, 6);
  EXPECT_STREQ(first.heroName, "Ann");
  EXPECT_EQ(header.players[1].hasMainTown, 0);
  EXPECT_EQ(header.players[1].hero, -1);
  EXPECT_EQ(header.playersPresent, 2);
  EXPECT_EQ(header.humanOnlyPlayers, 1);  // none, counted as one
  EXPECT_EQ(header.humanCapablePlayers, 1);
  EXPECT_EQ(header.victory.kind, 3);
  // The town to win with is at 2, 3, the same point as the first player's main town above.
  EXPECT_EQ(header.victory.townX, 2);
  EXPECT_EQ(header.victory.townY, 3);
  EXPECT_EQ(header.victory.hallLevel, 2);
  EXPECT_EQ(header.victory.fortLevel, 1);
  EXPECT_EQ(header.victory.winner, 255);
  EXPECT_EQ(header.loss.kind, 2);
  EXPECT_EQ(header.loss.days, 90);
  EXPECT_EQ(header.loss.loser, 255);
  EXPECT_EQ(header.teams[3], 1);
  EXPECT_EQ(header.teams[7], 5);
  EXPECT_EQ(g().heroOwner[0], kHeroInTavern);
  EXPECT_EQ(g().heroOwner[1], kHeroFree);
  // Reading also sets the global map dimensions, apart from the size kept in the header.
  EXPECT_TRUE(gMapDimensionsSet);
  EXPECT_EQ(gMapWidth, kTinySide);

  ASSERT_EQ(g().mapRumours.size(), 2u);
  EXPECT_EQ(g().mapRumours[0].text, "Rumour one");
  EXPECT_EQ(g().mapRumours[1].text, "Rumour two");
  EXPECT_EQ(g().mapRumours[1].shown, 0);

  const mapCell& rough = *g().map.CellAt(1, 1, 0);
  EXPECT_EQ(rough.terrain, 5);
  EXPECT_EQ(rough.terrainPicture, 5);
  // The orientation shares the flags word with other bits such as kCellAnimated, so it is masked
  // out before it is compared.
  EXPECT_EQ(rough.flags & kCellOrientation, 5);
  const mapCell& river = *g().map.CellAt(0, 3, 0);
  EXPECT_EQ(river.river, 1);
  EXPECT_EQ(river.riverPicture, 2);
  EXPECT_TRUE(river.HasFlag(kCellAnimated));
  EXPECT_EQ(g().map.CellAt(1, 3, 0)->roadPicture, 3);

  ASSERT_EQ(g().map.templates.size(), tiny.templateCount);
  // Templates are stored in the order of the fixture's objects, so the index of the object of kind
  // 98 also finds its template.
  const objectTemplate& town = g().map.templates[tinyIndexOf(98)];
  EXPECT_EQ(town.spriteName, tinySpriteName(tinyIndexOf(98)));
  EXPECT_EQ(town.width, 1);  // from its mask entry
  EXPECT_EQ(town.height, 1);
  // On a one by one shape the anchor bit is the whole footprint: the town covers its cell, leaves
  // nothing in the pass mask and is visited on that same cell.
  EXPECT_EQ(town.maskA, kAnchorBit);
  EXPECT_EQ(town.passMask, 0u);
  EXPECT_EQ(town.visitMask, kAnchorBit);
  EXPECT_EQ(town.kind, 98);
  EXPECT_EQ(town.subtype, 3);
  EXPECT_TRUE(g().map.templates[tinyIndexOf(4)].flat);
  EXPECT_EQ(g().map.templateSprites.size(), tiny.templateCount);

  ASSERT_EQ(g().map.timedEvents.size(), 1u);
  const timedEvent& event = g().map.timedEvents[0];
  EXPECT_EQ(event.message, "Gold");
  EXPECT_EQ(event.resources[6], 100);
  EXPECT_EQ(event.players, 3);
  EXPECT_EQ(event.appliesToComputer, 1);
  EXPECT_EQ(event.firstDay, 1);  // day 0 in the file
  EXPECT_EQ(event.interval, 7);
}

TEST_F(ScenarioTest, ReadFillsEachObjectAndItsRecords) {
  // Reading draws random numbers for some fields, so the generator is seeded first. The abandoned
  // mine's resource, the hero's experience and the quest giver's text are still checked as ranges
  // or sets of allowed values, not as one drawn number.
  SeedRandom(11);
  ASSERT_EQ(read(tiny.bytes.data), 0) << context.problem;
  const std::vector<TinyObject> fixtures = tinyObjects();
  ASSERT_EQ(g().map.objects.size(), fixtures.size());
  for (size_t i = 0; i < fixtures.size(); ++i) {
    const mapObject& placed = g().map.objects[i];
    EXPECT_EQ(placed.x, fixtures[i].x) << i;
    EXPECT_EQ(placed.y, fixtures[i].y) << i;
    EXPECT_EQ(placed.level, 0) << i;
    // Each fixture object has a template of its own in the same order, so object i uses template
    // i.
    EXPECT_EQ(placed.templateIndex, i);
  }
  const mapData& map = g().map;

  // Messages with guards, rewards and events.
  EXPECT_EQ(object(5).value, 0x80000000u);
  // Object 5's value has just its top bit set and zero below it, while the one guarded message
  // sits at index 0. Object 65 has a plain 0.
  ASSERT_EQ(map.guardedMessages.size(), 1u);
  EXPECT_EQ(map.guardedMessages[0].message, "Guarded");
  // Type 0 with a count of 5 is a real stack. An empty slot is marked by type -1, as the reward's
  // creatures show further down, so a zero type must not be taken as empty.
  EXPECT_EQ(map.guardedMessages[0].guards.type[0], 0);
  EXPECT_EQ(map.guardedMessages[0].guards.count[0], 5);
  EXPECT_EQ(object(65).value, 0u);
  EXPECT_EQ(object(6).value, 0u);
  // The low bits are the index into rewards: object 6 took record 0, so this one has 1. Above it
  // are 5 at bit 10 and single flags at bits 18 and 19, which makes 1 + 5120 + 262144 + 524288 =
  // 791553.
  EXPECT_EQ(object(26).value, 1u | 5u << 10 | 1u << 18 | 1u << 19);
  ASSERT_EQ(map.rewards.size(), 2u);
  const rewardRecord& reward = map.rewards[0];
  EXPECT_EQ(reward.guarded.message, "Prize");
  EXPECT_EQ(reward.experience, 1000);
  EXPECT_EQ(reward.spellPoints, 7);
  EXPECT_EQ(reward.morale, -1);
  EXPECT_EQ(reward.luck, 2);
  EXPECT_EQ(reward.resources[6], 700);
  EXPECT_EQ(reward.primarySkills[2], -1);
  ASSERT_EQ(reward.skills.size(), 2u);
  EXPECT_EQ(reward.skills[1].skill, 7);
  EXPECT_EQ(reward.skills[1].level, 2);
  EXPECT_EQ(reward.artifacts, std::vector<int32_t>{12});
  EXPECT_EQ(reward.spells, (std::vector<int32_t>{15, 16}));
  EXPECT_EQ(reward.creatures.type[1], 16);
  EXPECT_EQ(reward.creatures.count[1], 300);
  // The slot after the last stack of the reward has to read as empty, not as creature 0.
  EXPECT_EQ(reward.creatures.type[2], -1);

  // The boat on its cell.
  EXPECT_EQ(object(8).value, 0u);
  // The boat's value of 0 is its index in this list, which belongs to the game and not to the map.
  ASSERT_EQ(g().boats.size(), 1u);
  const boat& ship = g().boats[0];
  EXPECT_EQ(ship.placement.x, 3);
  EXPECT_EQ(ship.placement.y, 2);
  EXPECT_EQ(ship.inUse, 1);
  EXPECT_EQ(ship.boatKind, 1);
  EXPECT_EQ(ship.facing, 2);
  EXPECT_EQ(ship.owner, 255);
  EXPECT_EQ(ship.hero, -1);
  // Unlike heroes and the grail, a boat does occupy the cell it is placed on.
  EXPECT_EQ(map.CellAt(3, 2, 0)->kind, kObjectBoat);

  // Owned objects.
  ASSERT_EQ(g().dwellings.size(), 1u);
  const dwelling& home = g().dwellings[0];
  EXPECT_EQ(home.kind, 17);
  EXPECT_EQ(home.subtype, 5);
  EXPECT_EQ(home.creatures[0], 10);
  EXPECT_EQ(home.creatures[1], -1);
  EXPECT_EQ(home.owner, 1);
  EXPECT_EQ(home.x, 2);
  EXPECT_EQ(home.y, 0);
  ASSERT_EQ(g().garrisons.size(), 1u);
  EXPECT_EQ(g().garrisons[0].owner, 0);
  EXPECT_EQ(g().garrisons[0].army.count[0], 20);
  EXPECT_EQ(g().garrisons[0].y, 1);
  // Lighthouses and mines share one list, filled in object order. Object 42 therefore has value 0,
  // and the two objects of kind 53 have 1 and 2, told apart here by their subtypes 7 and 2.
  ASSERT_EQ(g().mines.size(), 3u);
  EXPECT_EQ(g().mines[0].resource, 100);  // the lighthouse
  EXPECT_EQ(g().mines[0].owner, -1);
  EXPECT_EQ(g().mines[1].abandoned, 1);
  // An abandoned mine's resource is drawn while reading, and either of the two results is right.
  EXPECT_TRUE(g().mines[1].resource == 0 || g().mines[1].resource == 6);
  EXPECT_EQ(g().mines[2].resource, 2);
  EXPECT_EQ(g().mines[2].owner, 1);
  EXPECT_EQ(object(42).value, 0u);
  EXPECT_EQ(object(53, 7).value, 1u);
  EXPECT_EQ(object(53, 2).value, 2u);

  // The hero's entry.
  EXPECT_EQ(object(34).value, 9u);
  // Placements are indexed by hero id and not by order of appearance, so the object's value 9 is
  // both the index and the heroId.
  const heroPlacement& hero = g().heroPlacements[9];
  EXPECT_EQ(hero.owner, 0);
  EXPECT_EQ(hero.heroId, 9);
  EXPECT_STREQ(hero.name, "Bob");
  EXPECT_GE(hero.experience, 40);  // 0 in the file
  EXPECT_LE(hero.experience, 90);
  EXPECT_EQ(hero.portrait, 4);
  EXPECT_EQ(hero.skillCount, 1);
  EXPECT_EQ(hero.skillLevels[0], 3);
  EXPECT_EQ(hero.armyCounts[0], 10);
  EXPECT_EQ(hero.armyTypes[1], -1);
  EXPECT_EQ(hero.worn[0], 30);
  // Empty artifact slots are 255, whereas empty army slots are -1; the two markers are not
  // interchangeable.
  EXPECT_EQ(hero.worn[1], 255);
  EXPECT_EQ(hero.backpack[0], 12);
  EXPECT_EQ(hero.backpack[1], 255);
  EXPECT_EQ(hero.patrol, 2);
  EXPECT_EQ(hero.position, mapPoint::Pack(2, 1, 0));
  // Reading a placed hero also updates two tables outside its entry: who owns hero 9, and which
  // hero player 0 starts with.
  EXPECT_EQ(g().heroOwner[9], 0);
  EXPECT_EQ(g().setup.startingHero[0], 9);
  // Hero 8 is not on this map, and an unset position is what tells its entry from a used one.
  EXPECT_TRUE(g().heroPlacements[8].position.IsNone());

  // Grail, monster, sign, resource, town.
  EXPECT_EQ(g().grailX, 2);
  EXPECT_EQ(g().grailY, 2);
  EXPECT_EQ(g().grailLevel, 0);
  EXPECT_EQ(g().grailRadius, 5);
  // The grail's data went to the game's own fields above, so its object keeps the all-ones value,
  // the same as an object with no record.
  EXPECT_EQ(object(36).value, 0xFFFFFFFFu);
  // The fields do not overlap: 25 is in the low twelve bits, 0x1C fills bits 12 to 16, and bits 17
  // and 31 are single flags. The monster's treasure is in record 0.
  EXPECT_EQ(object(54).value, 25u | 0x1Cu << 12 | 1u << 17 | 0x80000000u);
  ASSERT_EQ(map.monsterTreasures.size(), 1u);
  EXPECT_EQ(map.monsterTreasures[0].message, "Loot");
  EXPECT_EQ(map.monsterTreasures[0].resources[6], 250);
  EXPECT_EQ(map.monsterTreasures[0].artifact, -1);
  ASSERT_EQ(g().signTexts.size(), 1u);
  EXPECT_EQ(g().signTexts[0].text, "Hello");
  EXPECT_EQ(g().signTexts[0].hasText, 1);
  EXPECT_EQ(object(79).value, 7u);
  EXPECT_EQ(object(98).value, 0u);
  ASSERT_EQ(g().townSetups.size(), 1u);
  const townSetup& town = g().townSetups[0];
  EXPECT_EQ(town.owner, 0);
  EXPECT_STREQ(town.name, "Keep");
  EXPECT_EQ(town.garrison.type[0], 14);
  EXPECT_EQ(town.garrison.count[0], 12);
  EXPECT_EQ(town.formation, 1);
  EXPECT_EQ(town.builtBuildings, 0xFFu);
  EXPECT_EQ(town.secondBuildingMask, kAnchorBit);
  EXPECT_EQ(town.townType, 3);
  EXPECT_EQ(town.spells[0], 1u);
  EXPECT_EQ(town.spells[2], 0x20u);
  ASSERT_EQ(map.townEvents.size(), 1u);
  // The event names its town by index, here the only entry of townSetups.
  EXPECT_EQ(map.townEvents[0].town, 0);
  EXPECT_EQ(map.townEvents[0].event.message, "Walls");
  EXPECT_EQ(map.townEvents[0].event.firstDay, 5);
  EXPECT_EQ(map.townEvents[0].buildings, 0x10u);
  EXPECT_EQ(map.townEvents[0].creatures[0], 3);

  // Bonus, quest, shipyard, shrine, the spell object and an object with
  // no record.
  const uint32_t bonus = 0xFF800000u | 1023u << 13 | 5u << 6 | 3u << 3 | 1u;
  EXPECT_EQ(object(81).value, bonus);
  EXPECT_EQ(object(83).value, 0u);
  ASSERT_EQ(map.quests.size(), 1u);
  const questRecord& quest = map.quests[0];
  EXPECT_EQ(quest.artifact, 12);
  EXPECT_EQ(quest.rewardKind, 5);
  EXPECT_EQ(quest.rewardValue1, 6);
  EXPECT_EQ(quest.rewardValue2, 1000);
  EXPECT_EQ(quest.isDone, 0);
  EXPECT_EQ(quest.doneBy, -1);
  EXPECT_EQ(quest.textVariant, 2);
  EXPECT_GE(quest.giverText, 0);
  EXPECT_LE(quest.giverText, 47);
  // Artifact 12 is the one the quest names, and it is marked as excluded once the map is read.
  EXPECT_EQ(g().artifactExcluded[12], 1);
  // The cell of water is packed as y at bit 16 and x at bit 8, under a top byte of ones.
  EXPECT_EQ(object(87).value, 0xFF000000u | 1u << 16 | 3u << 8 | 2u);  // water at 3, 1
  // The ten-bit field at bit 13 is cleared before 15 goes in; OR alone would leave it at 1023. The
  // bits around it stay ones.
  EXPECT_EQ(object(88).value, (0xFFFFFFFFu & ~(1023u << 13)) | 15u << 13);
  EXPECT_EQ(object(93).value, 23u);
  EXPECT_EQ(object(4).value, 0xFFFFFFFFu);
}

TEST_F(ScenarioTest, ObjectsArePlacedOnTheirCells) {
  ASSERT_EQ(read(tiny.bytes.data), 0) << context.problem;
  const mapCell& town = *g().map.CellAt(3, 3, 0);
  EXPECT_EQ(town.kind, 98);
  // Objects keep their file order, so the cell's index equals the town's index among the fixtures.
  EXPECT_EQ(town.objectIndex, static_cast<int>(tinyIndexOf(98)));
  EXPECT_TRUE(town.HasFlag(kCellEntrance));
  // Heroes and the grail take no cell.
  EXPECT_EQ(g().map.CellAt(2, 2, 0)->objectRefs.size(), 0u);
}

// Every victory and loss form in the header.
TEST_F(ScenarioTest, VictoryAndLossForms) {
  // One row of the table: the two kind bytes, the bytes that follow each of them, and a check on
  // what was read. Kind 255 has no bytes after it.
  struct Form {
    uint8_t victory;
    uint8_t loss;
    FileBytes victoryBytes;  // after the kind
    FileBytes lossBytes;     // after the kind
    std::function<void(const victoryCondition&, const lossCondition&)> check;
  };
  const std::vector<Form> forms = {
      {0, 0, FileBytes().u8(1).u8(1).u8(20), FileBytes().u8(4).u8(5).u8(1),
       [&](const victoryCondition& v, const lossCondition& l) {
         EXPECT_EQ(v.artifact, 20);
         EXPECT_EQ(v.appliesToComputers, 1);
         EXPECT_EQ(g().artifactExcluded[20], 1);
         EXPECT_EQ(l.townX, 4);
         EXPECT_EQ(l.townY, 5);
         EXPECT_EQ(l.townLevel, 1);
       }},
      {1, 1, FileBytes().u8(0).u8(0).u8(30).u32(500), FileBytes().u8(7).u8(8).u8(0),
       [](const victoryCondition& v, const lossCondition& l) {
         EXPECT_EQ(v.creatureType, 30);
         EXPECT_EQ(v.creatureCount, 500);
         EXPECT_EQ(l.townX, 7);  // the hero's position, found at set-up
         EXPECT_EQ(l.townY, 8);
       }},
      {2, 2, FileBytes().u8(1).u8(0).u8(0xFF).u32(20000), FileBytes().u16(365),
       [](const victoryCondition& v, const lossCondition& l) {
         // The resource is sign-extended, so 0xFF becomes -1. Coordinates are not: 200 in form 4
         // must stay 200 and not turn into -56.
         EXPECT_EQ(v.resource, -1);
         EXPECT_EQ(v.amount, 20000);
         // 365 is 256 + 109, so it comes out right only if both bytes of the day count are read.
         EXPECT_EQ(l.days, 365);
       }},
      {3, 255, FileBytes().u8(1).u8(0).u8(9).u8(10).u8(1).u8(0).u8(2), FileBytes(),
       [](const victoryCondition& v, const lossCondition& l) {
         EXPECT_EQ(v.townX, 9);
         EXPECT_EQ(v.townY, 10);
         EXPECT_EQ(v.townLevel, 1);
         EXPECT_EQ(v.hallLevel, 0);
         EXPECT_EQ(v.fortLevel, 2);
         EXPECT_EQ(l.kind, 255);
       }},
      {4, 255, FileBytes().u8(1).u8(0).u8(200).u8(201).u8(0), FileBytes(),
       [](const victoryCondition& v, const lossCondition&) {
         EXPECT_EQ(v.townX, 200);  // zero-extended
         EXPECT_EQ(v.townY, 201);
       }},
      {5, 255, FileBytes().u8(0).u8(0).u8(11).u8(12).u8(0), FileBytes(),
       [](const victoryCondition& v, const lossCondition&) {
         EXPECT_EQ(v.townX, 11);  // the hero's position, found at set-up
         EXPECT_EQ(v.townY, 12);
         EXPECT_EQ(v.allowNormalVictory, 1);  // the rule allows it
       }},
      {6, 255, FileBytes().u8(1).u8(0).u8(13).u8(14).u8(0), FileBytes(),
       [](const victoryCondition& v, const lossCondition&) { EXPECT_EQ(v.townY, 14); }},
      {7, 255, FileBytes().u8(1).u8(0).u8(15).u8(16).u8(1), FileBytes(),
       [](const victoryCondition& v, const lossCondition&) {
         // This form keeps its position in the monster fields and not in the town fields that the
         // other forms with a position use.
         EXPECT_EQ(v.monsterX, 15);
         EXPECT_EQ(v.monsterY, 16);
         EXPECT_EQ(v.monsterLevel, 1);
       }},
      {8, 255, FileBytes().u8(1).u8(1), FileBytes(), [](const victoryCondition&, const lossCondition&) {}},
      {9, 255, FileBytes().u8(0).u8(1), FileBytes(), [](const victoryCondition&, const lossCondition&) {}},
      {10, 255, FileBytes().u8(1).u8(0).u8(21).u8(17).u8(18).u8(0), FileBytes(),
       [&](const victoryCondition& v, const lossCondition&) {
         EXPECT_EQ(v.artifact, 21);
         // Artifact 21 differs from the 20 of form 0, so a mark left by that earlier round cannot
         // satisfy this check.
         EXPECT_EQ(g().artifactExcluded[21], 1);
         EXPECT_EQ(v.townX, 17);
         EXPECT_EQ(v.townY, 18);
       }},
  };
  // The fixture's header is cut in three. The last 31 + 16 + 9 = 56 bytes are kept. Before them
  // come 3 bytes of loss, a kind and a two-byte day count, and 8 bytes of victory, the kind and
  // the seven bytes of form 3. Those 11 bytes are what each form replaces.
  const FileBytes whole = tinyHeaderBytes();
  // The header up to the victory kind, and from the teams flag on.
  const size_t conditions = whole.size() - 31 - 16 - 9 - 3 - 8;
  for (const Form& form : forms) {
    // The kind is a uint8_t, which would be streamed as a character, so it is cast to show as a
    // number.
    SCOPED_TRACE(static_cast<int>(form.victory));
    FileBytes expected;
    expected.data.assign(whole.data.begin(), whole.data.begin() + static_cast<std::ptrdiff_t>(conditions));
    expected.u8(form.victory).append(form.victoryBytes).u8(form.loss).append(form.lossBytes);
    expected.data.insert(expected.data.end(), whole.data.end() - (31 + 16 + 9), whole.data.end());

    // The local header supplies the unchanged fields for writing back. What was read is checked in
    // g().header, and only the two conditions are copied over from there.
    mapHeader header = tinyHeader();
    ByteReader reader(expected.data);
    ASSERT_EQ(g().ReadScenarioHeaderFromStream(reader, header), 0);
    // Being exactly at the end shows that the form took just its own bytes; one too many or too
    // few would shift everything from the teams flag on.
    EXPECT_TRUE(reader.atEnd());
    const victoryCondition& victory = g().header.victory;
    EXPECT_EQ(victory.kind, form.victory);
    EXPECT_EQ(g().header.loss.kind, form.loss);
    // Forms 8 and 9 have an empty check, so for them the end position, the kinds and the bytes
    // written back are the whole test.
    form.check(victory, g().header.loss);

    // Written back from what was read, the bytes are the same.
    header.victory = victory;
    header.loss = g().header.loss;
    // The reader may override this flag: form 5 has 0 in the file but 1 once read. The raw byte,
    // which follows the victory kind, is put back, or the written bytes would differ there.
    header.victory.allowNormalVictory = expected.data[conditions + 1];
    ByteWriter writer;
    WriteScenarioHeader(writer, header);
    EXPECT_EQ(writer.data(), expected.data);
  }
}

}  // namespace
