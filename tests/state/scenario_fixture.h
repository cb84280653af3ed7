// A tiny scenario built twice: once as the file's bytes, field by field
// from the file's layout, and once as the scenarioMap the writer takes. A
// 4 x 4 map on one level with two players (one with a main town and a
// hero entry), two rumours, sixteen cells, one object of each record
// family and a timed event. Every template has a mask entry of one cell,
// visited at its anchor, so each object's entrance is its anchor.
#pragma once

#include "game/resources/def_entry.h"
#include "game/resources/sprite.h"
#include "game/state/scenario_map.h"
#include "tests/state/file_bytes.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace state_testing {

// One object described twice, as the bytes of its record and as a function that sets the same
// values in the model. Both must change together, or the bytes and the writer's output no longer
// stand for the same scenario.
struct TinyObject {
  int kind;
  int subtype;
  int x;
  int y;
  FileBytes record;  // the kind record after the object's own 12 bytes
  // Sets the fields of the kind record alone; position and template index are filled in by
  // tinyScenario. What it leaves out keeps the default of scenarioObject and must match the zeros
  // in the record.
  std::function<void(scenarioObject&)> fill;
};

// The last of a mask's 48 bits. A mask takes six bytes in the file, so this is the top bit of the
// sixth.
inline constexpr uint64_t kAnchorBit = uint64_t{1} << 47;

// The reward of the first reward object, in the scenario form.
inline FileBytes tinyRewardBytes() {
  // The creatures must stay the last list, with 8 zero bytes behind them: a test finds their count
  // by going back 15 bytes from the end. Each list starts with a one-byte count.
  FileBytes bytes;
  bytes.u8(1).text32("Prize").u8(0).zeros(4);  // hasMessage, the message without guards
  bytes.u32(1000).u32(7).u8(0xFF).u8(2);       // experience, spell points, morale -1, luck 2
  for (uint32_t amount : {1u, 2u, 3u, 4u, 5u, 6u, 700u}) bytes.u32(amount);
  bytes.u8(1).u8(0).u8(0xFF).u8(2);                // primary skills
  bytes.u8(2).u8(3).u8(1).u8(7).u8(2);              // skills {3, 1}, {7, 2}
  bytes.u8(1).u8(12);                               // artifacts
  bytes.u8(2).u8(15).u8(16);                        // spells
  bytes.u8(2).u8(14).u16(10).u8(16).u16(300);       // creatures
  bytes.zeros(8);
  return bytes;
}

// The same values as tinyRewardBytes, with its 0xFF bytes as -1. The message flag is set here too,
// because the message is in the file only when that flag is.
inline rewardRecord tinyReward() {
  rewardRecord reward;
  reward.hasMessage = 1;
  reward.guarded.message = "Prize";
  reward.experience = 1000;
  reward.spellPoints = 7;
  reward.morale = -1;
  reward.luck = 2;
  const int32_t amounts[7] = {1, 2, 3, 4, 5, 6, 700};
  std::copy(std::begin(amounts), std::end(amounts), reward.resources);
  const int8_t primary[4] = {1, 0, -1, 2};
  std::copy(std::begin(primary), std::end(primary), reward.primarySkills);
  reward.skills = {{3, 1}, {7, 2}};
  reward.artifacts = {12};
  reward.spells = {15, 16};
  reward.creatures.Add(14, 10, -1);
  reward.creatures.Add(16, 300, -1);
  return reward;
}

// An empty reward: no message, no amounts, empty lists.
inline FileBytes emptyRewardBytes() {
  FileBytes bytes;
  // Without a message the text and its guards are left out altogether, so the experience follows
  // the first byte at once. The 28 zeros are the seven amounts, the next four the primary skills,
  // then come four empty lists.
  bytes.u8(0).u32(0).u32(0).u8(0).u8(0).zeros(28).zeros(4).u8(0).u8(0).u8(0).u8(0).zeros(8);
  return bytes;
}

// An army takes seven stacks of 3 bytes, 21 in all, whatever the number given. The list comes by
// value because it is filled up here.
inline FileBytes packedArmy(std::vector<std::pair<int, int>> stacks) {
  FileBytes bytes;
  // Unused places get type -1, written as 255, and count 0: {{0, 5}} becomes 00 05 00 and then six
  // times FF 00 00.
  stacks.resize(7, {-1, 0});
  for (const auto& [type, count] : stacks) bytes.u8(static_cast<uint32_t>(type)).u16(static_cast<uint32_t>(count));
  return bytes;
}

// The model's side of packedArmy. Places not listed keep the defaults of armyGroup, and the list
// must not be longer than its slots.
inline armyGroup armyOf(const std::vector<std::pair<int, int>>& stacks) {
  armyGroup army;
  for (size_t slot = 0; slot < stacks.size(); ++slot) {
    army.type[slot] = stacks[slot].first;
    army.count[slot] = stacks[slot].second;
  }
  return army;
}

// An entry's place in this list is its object index, its template index and the number in its
// sprite's name: the town is 13 and uses t13.def. Tests name objects 1, 6 and 13 and use number 3
// directly, so new entries belong at the end.
inline std::vector<TinyObject> tinyObjects() {
  std::vector<TinyObject> objects;
  objects.push_back({5, 7, 0, 0, FileBytes().u8(1).text32("Guarded").u8(1).append(packedArmy({{0, 5}})).zeros(4),
                     [](scenarioObject& o) {
                       o.hasMessage = 1;
                       o.message.message = "Guarded";
                       o.message.hasGuards = 1;
                       o.message.guards = armyOf({{0, 5}});
                     }});
  objects.push_back({6, 0, 1, 0, tinyRewardBytes(), [](scenarioObject& o) { o.reward = tinyReward(); }});
  // A kind without a record of its own: the next object follows right after the 12 common bytes.
  // It stands on 3, 2, the open water of tinyCells.
  objects.push_back({8, 1, 3, 2, FileBytes(), [](scenarioObject&) {}});
  objects.push_back({17, 5, 2, 0, FileBytes().u8(1).zeros(3), [](scenarioObject& o) { o.owner = 1; }});
  // A whole reward comes first and the event's own fields behind it. The players are a bit mask,
  // so 0x05 means players 0 and 2.
  objects.push_back({26, 0, 3, 0, emptyRewardBytes().u8(0x05).u8(1).u8(1).zeros(4), [](scenarioObject& o) {
                       o.eventPlayers = 0x05;
                       o.eventForComputers = 1;
                       o.eventThirdFlag = 1;
                     }});
  objects.push_back({33, 0, 0, 1, FileBytes().u8(0).zeros(3).append(packedArmy({{2, 20}})).zeros(8),
                     [](scenarioObject& o) {
                       o.owner = 0;
                       o.army = armyOf({{2, 20}});
                     }});
  // Tests patch this record by offset: identity at 1, name at 3, experience at 10, skill count at
  // 17, backpack count at 65. Another name than "Bob", or a second skill, would move what follows.
  FileBytes hero;
  hero.u8(0).u8(9).u8(1).text32("Bob").u32(0).u8(1).u8(4);  // owner, identity, name, experience, portrait
  hero.u8(1).u32(1).u8(2).u8(3);                             // one skill: 2 at level 3
  hero.u8(1).append(packedArmy({{0, 10}})).u8(1);            // army, formation
  hero.u8(1).u8(30).zeros(0);                                // artifacts: worn slot 0 holds 30
  // The other 17 worn slots are empty, marked by 255, which the model's worn array gets as well.
  for (int slot = 1; slot < 18; ++slot) hero.u8(255);
  hero.u16(1).u8(12).u8(2).zeros(16);  // one in the backpack, patrol 2
  objects.push_back({34, 0, 2, 1, hero, [](scenarioObject& o) {
                       heroPlacement& h = o.hero;
                       h.owner = 0;
                       h.heroId = 9;
                       h.hasName = 1;
                       std::snprintf(h.name, sizeof h.name, "Bob");
                       h.hasPortrait = 1;
                       h.portrait = 4;
                       h.hasSkills = 1;
                       h.skillCount = 1;
                       h.skills[0] = 2;
                       h.skillLevels[0] = 3;
                       h.hasArmy = 1;
                       // Matches the 255 that packedArmy writes for unused stacks; left at 0 they
                       // would name creature type 0.
                       std::fill(std::begin(h.armyTypes), std::end(h.armyTypes), -1);
                       h.armyTypes[0] = 0;
                       h.armyCounts[0] = 10;
                       h.formation = 1;
                       h.hasArtifacts = 1;
                       std::fill(std::begin(h.worn), std::end(h.worn), 255);
                       h.worn[0] = 30;
                       h.backpackCount = 1;
                       h.backpack[0] = 12;
                       h.patrol = 2;
                     }});
  objects.push_back({36, 0, 2, 2, FileBytes().u8(5).zeros(3), [](scenarioObject& o) { o.grailRadius = 5; }});
  objects.push_back({42, 0, 0, 2, FileBytes().u8(255).zeros(3), [](scenarioObject& o) { o.owner = 255; }});
  // Kind 53 is in the list twice because its subtype decides what the first byte means: with
  // subtype 7 it is a mask of allowed resources, here bits 0 and 6, and with subtype 2 further
  // down it is the owner.
  objects.push_back(
      {53, 7, 1, 2, FileBytes().u8(0x41).zeros(3), [](scenarioObject& o) { o.allowedResources = 0x41; }});
  FileBytes monster;
  // The count takes two bytes, so the disposition is at 2, where the tests patch it.
  monster.u16(25).u8(0).u8(1).text32("Loot");
  for (uint32_t amount : {0u, 0u, 0u, 0u, 0u, 0u, 250u}) monster.u32(amount);
  // Artifact -1, so the treasure is the message and 250 of resource 6 alone. Of the two flags that
  // follow, the first is set and the second is not, which would show them if they were swapped.
  monster.u8(0xFF).u8(1).u8(0).zeros(2);
  objects.push_back({54, 14, 0, 3, monster, [](scenarioObject& o) {
                       o.monsterCount = 25;
                       o.disposition = 0;
                       o.hasTreasure = 1;
                       o.treasure.message = "Loot";
                       o.treasure.resources[6] = 250;
                       o.treasure.artifact = -1;
                       o.monsterFlag1 = 1;
                     }});
  objects.push_back({59, 0, 1, 3, FileBytes().text32("Hello").zeros(4), [](scenarioObject& o) { o.text = "Hello"; }});
  objects.push_back({79, 6, 2, 3, FileBytes().u8(0).u32(7).zeros(4), [](scenarioObject& o) { o.amount = 7; }});
  // The event count lies 57 bytes into this record: 2 for owner and name flag, 8 for the name, 1 +
  // 21 + 1 for the garrison and formation, 1 + 12 for the buildings and 9 for the spells. A test
  // adds up the same parts.
  FileBytes town;
  town.u8(0).u8(1).text32("Keep").u8(1).append(packedArmy({{14, 12}})).u8(1);  // owner, name, garrison, formation
  town.u8(1).mask(0xFF).mask(kAnchorBit);                                     // custom buildings
  town.u8(0x01).zeros(7).u8(0x20);                                            // spells 0 and 69
  town.u32(1).text32("TE").text32("Walls");                                   // one event
  for (uint32_t amount : {0u, 0u, 0u, 0u, 0u, 0u, 50u}) town.u32(amount);
  town.u8(0x01).u8(0).u16(4).u16(0).zeros(16);  // players, computers, first day 4, once
  // The event's buildings are a six-byte mask. Seven 16-bit creature counts follow, 3 for the
  // first and zeros for the other six.
  town.mask(0x10).u16(3).zeros(12).zeros(4);    // buildings, creatures
  town.zeros(3);
  objects.push_back({98, 3, 3, 3, town, [](scenarioObject& o) {
                       townSetup& t = o.town;
                       t.owner = 0;
                       t.hasName = 1;
                       std::snprintf(t.name, sizeof t.name, "Keep");
                       t.hasGarrison = 1;
                       t.garrison = armyOf({{14, 12}});
                       t.formation = 1;
                       t.hasCustomBuildings = 1;
                       t.builtBuildings = 0xFF;
                       t.secondBuildingMask = kAnchorBit;
                       t.spells[0] = 1;
                       // The file keeps the spells as nine bytes, the model as 32-bit words. Spell
                       // 69 is bit 5 of byte 8 in the file (8 x 8 + 5) and bit 5 of word 2 here (2
                       // x 32 + 5), so both hold 0x20.
                       t.spells[2] = 0x20;
                       townEvent event;
                       event.event.message = "Walls";
                       event.event.resources[6] = 50;
                       event.event.players = 1;
                       event.event.firstDay = 5;  // the file's 4, counted from 1
                       event.buildings = 0x10;
                       event.creatures[0] = 3;
                       o.townEvents = {event};
                       o.townEventNames = {"TE"};
                     }});
  objects.push_back({81, 0, 0, 0, FileBytes().u8(1).u8(5).zeros(6), [](scenarioObject& o) {
                       o.bonusType = 1;
                       o.bonus = 5;
                     }});
  // Artifact 12 is asked for; the reward is kind 5 with resource 6 and 1000 as its values. The
  // values take one byte and four, which is what a test removes together with the kind.
  objects.push_back({83, 2, 1, 0, FileBytes().u8(12).u8(5).u8(6).u32(1000).zeros(2), [](scenarioObject& o) {
                       o.quest.artifact = 12;
                       o.quest.rewardKind = 5;
                       o.quest.rewardValue1 = 6;
                       o.quest.rewardValue2 = 1000;
                     }});
  objects.push_back({87, 0, 1, 1, FileBytes().u8(2).zeros(3), [](scenarioObject& o) { o.owner = 2; }});
  objects.push_back({88, 0, 2, 0, FileBytes().u8(15).zeros(3), [](scenarioObject& o) { o.spell = 15; }});
  // One byte comes before the spell here, unlike in the shrine's record above, where the spell is
  // first.
  objects.push_back({93, 0, 3, 0, FileBytes().u8(0).u8(23).zeros(3), [](scenarioObject& o) { o.spell = 23; }});
  // The plain object: tinyScenario makes the template of kind 4 flat and passable at its anchor.
  objects.push_back({4, 0, 0, 1, FileBytes(), [](scenarioObject&) {}});
  objects.push_back({53, 2, 1, 2, FileBytes().u8(1).zeros(3), [](scenarioObject& o) { o.owner = 1; }});
  objects.push_back({65, 0, 2, 1, FileBytes().u8(0), [](scenarioObject&) {}});
  return objects;
}

// Two digits keep every name at 7 characters for up to 100 objects: index 7 gives "t07.def". The
// offsets the tests use within a template rest on that length.
inline std::string tinySpriteName(size_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "t%02zu.def", index);
  return name;
}

// A sprite of one 32 x 32 frame, for a template.
inline std::vector<uint8_t> tinySprite(const std::string& frameName) {
  DefFrame frame;
  frame.name = frameName;
  frame.fullWidth = frame.storedWidth = 32;
  frame.fullHeight = frame.storedHeight = 32;
  // The stored size equals the full size, so the data must hold all 32 x 32 = 1,024 pixels, and
  // dataSize has to agree with it.
  frame.data.assign(32 * 32, 20);
  frame.dataSize = static_cast<uint32_t>(frame.data.size());
  DefEntry sprite;
  sprite.type = kSpriteAdvObj;
  sprite.width = 32;
  sprite.height = 32;
  sprite.groups.push_back({0, {frame}});
  ByteWriter out;
  sprite.write(out);
  return out.take();
}

// The sprites and mask entries of the tiny scenario's templates.
inline std::map<std::string, std::vector<uint8_t>> tinyArchiveEntries(size_t templates) {
  std::map<std::string, std::vector<uint8_t>> entries;
  for (size_t i = 0; i < templates; ++i) {
    const std::string name = tinySpriteName(i);
    // Takes off the four characters of ".def". The mask is looked up under the same stem as the
    // sprite, t13.msk for t13.def.
    const std::string stem = name.substr(0, name.size() - 4);
    entries[stem + ".msk"] = anchorMaskEntry();
    entries[name] = tinySprite(stem + "f");
  }
  return entries;
}

// The 16 cells, row by row: every terrain, water with a shore picture and
// open water, rock on a coast, a river and a road.
// The smallest map a scenario may have; the objects stand in its top left
// corner of 4 x 4 cells, the rest is grass.
inline constexpr int kTinySide = 36;

// Index of the tiny map's cell at x, y.
inline size_t tinyCell(int x, int y) { return static_cast<size_t>(x + kTinySide * y); }

inline std::vector<scenarioCell> tinyCells() {
  std::vector<scenarioCell> cells(kTinySide * kTinySide);
  for (scenarioCell& cell : cells) cell.terrain = 2;
  // Index i stands at x = i % 4, y = i / 4. The two cells of terrain 8 are therefore 3, 1 and 3,
  // 2, and terrain 9 is at 1, 2.
  const int8_t terrains[16] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 2, 8, 2, 2, 2, 2};
  for (int i = 0; i < 16; ++i) {
    scenarioCell& cell = cells[tinyCell(i % 4, i / 4)];
    cell.terrain = terrains[i];
    // A different picture and orientation in each of the 16 cells, so that cells or fields that
    // changed places do not go unnoticed.
    cell.terrainPicture = static_cast<uint8_t>(i);
    cell.bits = static_cast<uint8_t>(i & 0x3F);
  }
  // These changes must follow the loop, which would overwrite them. The pictures 5 and 20 lie on
  // either side of the limit at which water stops being shore.
  cells[tinyCell(3, 1)].terrainPicture = 5;        // water with a shore
  cells[tinyCell(3, 2)].terrainPicture = 20;       // open water
  cells[tinyCell(1, 2)].bits |= kScenarioCellCoastBit;  // rock on a coast
  cells[tinyCell(0, 3)].river = 1;
  cells[tinyCell(0, 3)].riverPicture = 2;
  cells[tinyCell(1, 3)].road = 2;
  cells[tinyCell(1, 3)].roadPicture = 3;
  return cells;
}

// The format is at 0 and the map size at 5, where tests patch them; the fields before the size
// must keep their widths.
inline FileBytes tinyHeaderBytes() {
  FileBytes bytes;
  bytes.u32(14).u8(1).u32(kTinySide).u8(0).text32("Tiny").text32("Two players").u8(2);
  bytes.u8(1).u8(1).u8(0xFF).u8(0x09).u8(1).u8(1).u8(2).u8(3).u8(0).u8(7).u8(5).u8(6).text32("Ann");
  // A player without a main town has no position in the file, and one with hero 255 has no
  // portrait or name, so this entry takes 8 bytes. The six unused players have the same form.
  bytes.u8(0).u8(1).u8(2).u8(0x02).u8(0).u8(0).u8(0).u8(255);
  for (int i = 2; i < 8; ++i) bytes.zeros(6).u8(0).u8(255);
  bytes.u8(3).u8(1).u8(0).u8(2).u8(3).u8(0).u8(2).u8(1);  // upgrade the town at 2, 3 to hall 2, fort 1
  bytes.u8(2).u16(90);                                    // lost after 90 days
  bytes.u8(1).u8(0).u8(1).u8(0).u8(1).u8(2).u8(3).u8(4).u8(5);
  // One bit for each of 128 heroes in 16 bytes, the lowest bit first: 0xFE holds back hero 0 and
  // leaves the others available.
  bytes.u8(0xFE);
  for (int i = 1; i < 16; ++i) bytes.u8(0xFF);
  bytes.zeros(31);
  return bytes;
}

// Has to give the same header as tinyHeaderBytes, field by field. Players 2 to 7 are not touched,
// so the defaults of mapHeaderPlayer must agree with the zeros and the 255 written for them there.
inline mapHeader tinyHeader() {
  mapHeader header;
  header.formatId = 14;
  header.firstHeaderFlag = 1;
  header.mapSize = kTinySide;
  header.name = "Tiny";
  header.description = "Two players";
  header.difficulty = 2;
  mapHeaderPlayer& first = header.players[0];
  first.canBeHuman = 1;
  first.canBeComputer = 1;
  first.computerBehaviour = -1;
  first.allowedTownTypes = 0x09;
  first.townFlag = 1;
  first.hasMainTown = 1;
  first.mainTown = mapPoint::Pack(2, 3, 0);
  first.extraByte = 7;
  first.hero = 5;
  first.heroPortrait = 6;
  std::snprintf(first.heroName, sizeof first.heroName, "Ann");
  mapHeaderPlayer& second = header.players[1];
  second.canBeComputer = 1;
  second.computerBehaviour = 2;
  second.allowedTownTypes = 0x02;
  header.victory.kind = 3;
  header.victory.allowNormalVictory = 1;
  header.victory.townX = 2;
  header.victory.townY = 3;
  header.victory.hallLevel = 2;
  header.victory.fortLevel = 1;
  header.loss.kind = 2;
  header.loss.days = 90;
  header.teamsFlag = 1;
  const int8_t teams[8] = {0, 1, 0, 1, 2, 3, 4, 5};
  std::copy(std::begin(teams), std::end(teams), header.teams);
  std::fill(std::begin(header.availableHeroes), std::end(header.availableHeroes), 0xFF);
  header.availableHeroes[0] = 0xFE;
  return header;
}

// The offsets count from the start of bytes and hold for the unchanged file; after a splice they
// are right only for the parts in front of it.
struct TinyScenario {
  FileBytes bytes;
  scenarioMap model;
  size_t templateCount = 0;
  // Where the parts of the file start.
  size_t rumoursAt = 0;
  size_t templatesAt = 0;            // the template count
  std::vector<size_t> templateAt;    // each template
  size_t objectsAt = 0;              // the object count
  std::vector<size_t> objectAt;      // each object
  size_t eventsAt = 0;               // the timed-event count
};

// Builds the bytes and the model side by side, in the order of the file: header, rumours, cells,
// templates, objects, timed events. Each offset is taken just before its part is appended, so
// moving such a line would make it point elsewhere.
inline TinyScenario tinyScenario() {
  TinyScenario tiny;
  FileBytes& bytes = tiny.bytes;
  scenarioMap& model = tiny.model;
  bytes.append(tinyHeaderBytes());
  model.header = tinyHeader();

  tiny.rumoursAt = bytes.size();
  bytes.u32(2).text32("").text32("Rumour one").text32("Name").text32("Rumour two");
  model.rumours = {{"", "Rumour one"}, {"Name", "Rumour two"}};

  model.cells = tinyCells();
  // The cells are the one part whose bytes are made from the model, seven per cell. Their number
  // is not written, as the map size gives it.
  for (const scenarioCell& cell : model.cells) {
    bytes.u8(static_cast<uint8_t>(cell.terrain)).u8(cell.terrainPicture).u8(cell.river).u8(cell.riverPicture);
    bytes.u8(cell.road).u8(cell.roadPicture).u8(cell.bits);
  }

  const std::vector<TinyObject> objects = tinyObjects();
  tiny.templateCount = objects.size();
  tiny.templatesAt = bytes.size();
  bytes.u32(static_cast<uint32_t>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    const TinyObject& object = objects[i];
    tiny.templateAt.push_back(bytes.size());
    // One template per object; the plain one (kind 4) is flat and passable.
    const bool flat = object.kind == 4;
    // A set bit means that the cell can be passed, so 0 blocks the whole footprint. The flat
    // object frees its anchor.
    const uint64_t pass = flat ? kAnchorBit : 0;
    // 11 bytes of name, two masks of 6 and 4 zeros put the kind at 27 and the subtype at 31, the
    // offsets the tests patch.
    bytes.text32(tinySpriteName(i)).mask(pass).mask(kAnchorBit).zeros(4);
    bytes.u32(static_cast<uint32_t>(object.kind)).u32(static_cast<uint32_t>(object.subtype)).zeros(1);
    bytes.u8(flat ? 1 : 0).zeros(16);
    objectTemplate shape;
    shape.spriteName = tinySpriteName(i);
    shape.passMask = pass;
    shape.visitMask = kAnchorBit;
    shape.kind = object.kind;
    shape.subtype = object.subtype;
    shape.flat = flat;
    model.templates.push_back(shape);
  }
  tiny.objectsAt = bytes.size();
  bytes.u32(static_cast<uint32_t>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    const TinyObject& object = objects[i];
    tiny.objectAt.push_back(bytes.size());
    // Position, template index and five zeros make the 12 common bytes; recordAt adds the same 12
    // to reach the kind record.
    bytes.u8(static_cast<uint32_t>(object.x)).u8(static_cast<uint32_t>(object.y)).u8(0);
    bytes.u32(static_cast<uint32_t>(i)).zeros(5).append(object.record);
    scenarioObject entry;
    entry.x = static_cast<uint8_t>(object.x);
    entry.y = static_cast<uint8_t>(object.y);
    entry.templateIndex = static_cast<uint32_t>(i);
    object.fill(entry);
    model.objects.push_back(entry);
  }

  tiny.eventsAt = bytes.size();
  bytes.u32(1).text32("Ev").text32("Gold");
  for (uint32_t amount : {0u, 0u, 0u, 0u, 0u, 0u, 100u}) bytes.u32(amount);
  // Players 3 is a mask for players 0 and 1. The event also applies to computer players, starts on
  // the file's day 0 and returns every 7 days.
  bytes.u8(3).u8(1).u16(0).u16(7).zeros(16);
  scenarioTimedEvent event;
  event.name = "Ev";
  event.event.message = "Gold";
  event.event.resources[6] = 100;
  event.event.players = 3;
  event.event.appliesToComputer = 1;
  event.event.firstDay = 1;  // the file's day 0
  event.event.interval = 7;
  model.timedEvents = {event};
  return tiny;
}

// Index of the tiny scenario's object of that kind (and subtype).
inline size_t tinyIndexOf(int kind, int subtype = -1) {
  const std::vector<TinyObject> objects = tinyObjects();
  for (size_t i = 0; i < objects.size(); ++i) {
    // Without a subtype the first entry of the kind wins, so kind 53 alone means the one with
    // subtype 7. A kind that is not in the list gives SIZE_MAX, which must not be used as an
    // index.
    if (objects[i].kind == kind && (subtype < 0 || objects[i].subtype == subtype)) return i;
  }
  return SIZE_MAX;
}

// A game with the tiny scenario's sprite archive open, reading scenarios.
class TinyScenarioTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure inside open would end that call alone; the macro makes it end SetUp as well,
    // so that no test reads without its sprites.
    ASSERT_NO_FATAL_FAILURE(archive.open(tinyArchiveEntries(tiny.templateCount)));
    // 255 stands for no starting hero, so no player brings one into a test.
    std::fill(std::begin(g().setup.startingHero), std::end(g().setup.startingHero), 255);
    // The quest texts are drawn from a pool shared between tests; dropping it gives each test a
    // full one.
    FreeQuestTextPool();
  }
  // The game gives its sprites back before the archive closes.
  void TearDown() override {
    GameTest::TearDown();
    archive.close();
  }

  int read(const std::vector<uint8_t>& bytes) {
    // A fresh context for every read, so that problem tells about this read and not an earlier
    // one. A test that sets something in the context has to call ReadScenarioMap itself.
    context = scenarioReadContext{};
    return g().ReadScenarioMap(bytes, context);
  }
  int readModel(const scenarioMap& model) {
    ByteWriter writer;
    model.write(writer);
    // An EXPECT, because the ASSERT forms return without a value and cannot stand in a function
    // that gives an int.
    EXPECT_TRUE(writer.ok());
    return read(writer.data());
  }
  // Where the kind record of the tiny scenario's object of that kind starts.
  size_t recordAt(int kind, int subtype = -1) const { return tiny.objectAt[tinyIndexOf(kind, subtype)] + 12; }
  // Uses the fixture's index on the game's list, which works because the game keeps the objects in
  // the order of the file.
  const mapObject& object(int kind, int subtype = -1) { return g().map.objects[tinyIndexOf(kind, subtype)]; }

  TinyScenario tiny = tinyScenario();
  SpriteArchive archive;
  scenarioReadContext context;
};

}  // namespace state_testing
