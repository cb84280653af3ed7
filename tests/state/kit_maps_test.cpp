// The data kit's scenario maps: each loads with the objects, towns and
// heroes it was made with, its saved map block reads back the same, and
// together they carry what the game's rules need to meet.
#include "game/state/def_template_sprite.h"
#include "game/resources/sprite.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_identity.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_table.h"
#include "game/state/map_cell.h"
#include "game/state/object_pictures.h"
#include "game/state/scenario_map.h"
#include "game/town/building_tables.h"
#include "tests/state/state_fixtures.h"
#include "tools/datakit/scenario_builder.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace state_testing;

namespace {

class KitMaps : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(archive.openKit());
  }
  // The game gives its sprites back before the archive closes.
  void TearDown() override {
    GameTest::TearDown();
    archive.close();
  }

  // A game of its own for each map, as each new game starts afresh.
  std::unique_ptr<game> freshGame() {
    auto made = std::make_unique<game>();
    std::fill(std::begin(made->setup.startingHero), std::end(made->setup.startingHero), 255);
    gGame = made.get();
    gMapDimensionsSet = false;
    return made;
  }

  SpriteArchive archive;
};

size_t countKinds(const scenarioMap& made, std::initializer_list<int> kinds) {
  size_t count = 0;
  for (const scenarioObject& object : made.objects) {
    const int kind = made.templates[object.templateIndex].kind;
    count += std::find(kinds.begin(), kinds.end(), kind) != kinds.end() ? 1 : 0;
  }
  return count;
}

TEST_F(KitMaps, EachLoadsWithWhatItWasMadeWith) {
  for (const std::string& name : datakit::KitMapNames()) {
    SCOPED_TRACE(name);
    const scenarioMap made = datakit::BuildKitMap(name);
    std::unique_ptr<game> loaded = freshGame();
    testing::internal::CaptureStderr();
    ASSERT_EQ(loaded->LoadScenarioMap(name.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "every mask entry and sprite is in the archive";

    const mapHeader& header = loaded->header;
    EXPECT_EQ(header.name, made.header.name);
    EXPECT_EQ(header.mapSize, made.header.mapSize);
    EXPECT_EQ(header.twoLevels, made.header.twoLevels);
    EXPECT_EQ(header.victory.kind, made.header.victory.kind);
    EXPECT_EQ(header.loss.kind, made.header.loss.kind);
    for (int i = 0; i < kPlayerCount; ++i) {
      EXPECT_EQ(header.players[i].hasMainTown, made.header.players[i].hasMainTown);
      EXPECT_EQ(header.players[i].mainTown, made.header.players[i].mainTown);
      EXPECT_EQ(header.teams[i], made.header.teams[i]);
    }
    EXPECT_EQ(loaded->mapRumours.size(), made.rumours.size());
    EXPECT_EQ(loaded->map.timedEvents.size(), made.timedEvents.size());

    const mapData& map = loaded->map;
    ASSERT_EQ(map.templates.size(), made.templates.size());
    for (size_t i = 0; i < map.templates.size(); ++i) {
      const objectTemplate& shape = map.templates[i];
      const objectTemplate& wanted = made.templates[i];
      EXPECT_EQ(shape.spriteName, wanted.spriteName);
      EXPECT_EQ(shape.kind, wanted.kind);
      EXPECT_EQ(shape.subtype, wanted.subtype);
      EXPECT_EQ(shape.width, wanted.width) << shape.spriteName;
      EXPECT_EQ(shape.height, wanted.height) << shape.spriteName;
      EXPECT_EQ(shape.maskA, wanted.maskA);
      EXPECT_EQ(shape.maskB, wanted.maskB);
      EXPECT_EQ(shape.passMask, wanted.passMask);
      EXPECT_EQ(shape.visitMask, wanted.visitMask);
      EXPECT_EQ(shape.flat, wanted.flat);
      // The sprite is the template's own, 32 pixels a cell.
      const auto* sprite = dynamic_cast<const defTemplateSprite*>(map.templateSprites[i].get());
      ASSERT_TRUE(sprite && sprite->GetSprite());
      EXPECT_EQ(sprite->GetSprite()->GetWidth(), 32 * wanted.width) << shape.spriteName;
      EXPECT_EQ(sprite->GetSprite()->GetHeight(), 32 * wanted.height) << shape.spriteName;
    }
    ASSERT_EQ(map.objects.size(), made.objects.size());
    for (size_t i = 0; i < map.objects.size(); ++i) {
      EXPECT_EQ(map.objects[i].x, made.objects[i].x);
      EXPECT_EQ(map.objects[i].y, made.objects[i].y);
      EXPECT_EQ(map.objects[i].level, made.objects[i].level);
      EXPECT_EQ(map.objects[i].templateIndex, made.objects[i].templateIndex);
    }

    // The records the objects stand for.
    EXPECT_EQ(loaded->townSetups.size(), countKinds(made, {77, 98}));
    EXPECT_EQ(loaded->mines.size(), countKinds(made, {42, 53}));
    EXPECT_EQ(loaded->dwellings.size(), countKinds(made, {17, 20}));
    EXPECT_EQ(loaded->garrisons.size(), countKinds(made, {33}));
    EXPECT_EQ(loaded->signTexts.size(), countKinds(made, {59, 91}));
    EXPECT_EQ(loaded->boats.size(), countKinds(made, {8}));
    EXPECT_EQ(map.quests.size(), countKinds(made, {83}));
    size_t town = 0;
    for (const scenarioObject& object : made.objects) {
      const objectTemplate& shape = made.templates[object.templateIndex];
      if (shape.kind == 77 || shape.kind == 98) {
        const townSetup& setup = loaded->townSetups.at(town++);
        EXPECT_EQ(setup.owner, object.town.owner);
        EXPECT_STREQ(setup.name, object.town.name);
        EXPECT_EQ(setup.townType, shape.subtype);
        EXPECT_EQ(setup.hasCustomBuildings, object.town.hasCustomBuildings);
      }
      if ((shape.kind == kObjectHero || shape.kind == kObjectPrison) && object.hero.heroId >= 0) {
        const heroPlacement& hero = loaded->heroPlacements[object.hero.heroId];
        EXPECT_STREQ(hero.name, object.hero.name);
        EXPECT_EQ(hero.position.x(), object.x);
        EXPECT_EQ(hero.position.y(), object.y);
        EXPECT_EQ(loaded->heroOwner[object.hero.heroId], shape.kind == kObjectPrison ? kHeroInPrison : object.hero.owner);
      }
    }
  }
}

// Where a sprite's frame 0 draws, as a box of pixels (empty when it draws
// nothing): each pixel drawn over two backgrounds of other values.
struct drawnBox {
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  bool empty() const { return right < left; }
};
drawnBox drawnPixels(const CSprite& sprite) {
  const int width = sprite.GetWidth(), height = sprite.GetHeight();
  std::vector<uint16_t> first(static_cast<size_t>(width) * height, 0x0000);
  std::vector<uint16_t> second(first.size(), 0xFFFF);
  for (std::vector<uint16_t>* buffer : {&first, &second}) {
    sprite.DrawFrame(0, 0, 0, 0, width, height, buffer->data(), 0, 0, width, height, width * 2, false, true);
  }
  drawnBox box;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t at = static_cast<size_t>(y) * width + x;
      if (first[at] != second[at]) continue;
      box.left = std::min(box.left, x), box.right = std::max(box.right, x);
      box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// The fault a picture shows against its footprint (rows top to bottom,
// 'V' and 'W' the entrance cells), or "": it is the footprint's size, its
// foot lies in the lowest row with an entrance and its middle over that
// row's entrance cells, where a click visits the object.
std::string standsOnItsEntrance(const std::string& name, const std::vector<std::string>& footprint) {
  CSprite* sprite = ResourceManager::GetSprite(name.c_str());
  if (!sprite) return name + ": no sprite";
  std::string fault;
  const int columns = static_cast<int>(footprint.front().size()), rows = static_cast<int>(footprint.size());
  if (sprite->GetWidth() != 32 * columns || sprite->GetHeight() != 32 * rows) {
    fault = name + ": not its footprint's size";
  }
  const drawnBox drawn = drawnPixels(*sprite);
  ResourceManager::ReleaseSprite(sprite);
  if (!fault.empty()) return fault;
  if (drawn.empty()) return name + ": draws nothing";
  for (int row = rows - 1; row >= 0; --row) {
    const std::string& cells = footprint[static_cast<size_t>(row)];
    const size_t first = cells.find_first_of("VW");
    if (first == std::string::npos) continue;
    const int last = static_cast<int>(cells.find_last_of("VW"));
    const int middle = (drawn.left + drawn.right) / 2;
    if (drawn.bottom < row * 32 || drawn.bottom >= (row + 1) * 32) {
      return name + ": its foot at y " + std::to_string(drawn.bottom) + " is off the entrance's row " +
             std::to_string(row);
    }
    if (middle < static_cast<int>(first) * 32 || middle >= (last + 1) * 32) {
      return name + ": its middle at x " + std::to_string(middle) + " is beside the entrance";
    }
    return "";
  }
  return "";  // nothing visits it: a decoration
}

// Every object kind of the kit's maps is drawn standing on its entrance,
// and so is every town picture the game puts in place of a town's.
TEST_F(KitMaps, EveryObjectsPictureStandsOnItsEntrance) {
  std::vector<std::string> faults;
  const std::vector<std::string>* townFootprint = nullptr;
  for (const datakit::KitTemplate& entry : datakit::KitTemplates()) {
    const std::string fault = standsOnItsEntrance(entry.sprite, entry.shape);
    if (!fault.empty()) faults.push_back(fault);
    if (entry.kind == kObjectTown) townFootprint = &entry.shape;
  }
  ASSERT_NE(townFootprint, nullptr);
  for (townPicture state : {townPicture::Plain, townPicture::Fortified, townPicture::Capitol}) {
    for (int type = 0; type < kTownPictureTypes; ++type) {
      const std::string fault = standsOnItsEntrance(TownPictureName(type, state), *townFootprint);
      if (!fault.empty()) faults.push_back(fault);
    }
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(KitMaps, SavedMapBlocksReadBackTheSame) {
  for (const std::string& name : datakit::KitMapNames()) {
    SCOPED_TRACE(name);
    std::unique_ptr<game> loaded = freshGame();
    ASSERT_EQ(loaded->LoadScenarioMap(name.c_str()), 0);
    const int size = loaded->header.mapSize;
    const bool twoLevels = loaded->header.twoLevels != 0;
    ByteWriter first;
    loaded->map.Write(first, size, twoLevels);
    ASSERT_TRUE(first.ok());

    std::unique_ptr<game> again = freshGame();
    ByteReader reader(first.data());
    ASSERT_TRUE(again->map.Read(reader, size, twoLevels));
    EXPECT_TRUE(reader.atEnd());
    ByteWriter second;
    again->map.Write(second, size, twoLevels);
    EXPECT_EQ(second.data(), first.data());
    // The cells are restored as they stood, not recomputed.
    for (size_t i = 0; i < loaded->map.cells.size(); i += 97) {
      const mapCell& a = loaded->map.cells[i];
      const mapCell& b = again->map.cells[i];
      EXPECT_EQ(a.flags, b.flags);
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_EQ(a.value, b.value);
      EXPECT_EQ(a.objectRefs.size(), b.objectRefs.size());
    }
    EXPECT_EQ(again->map.guardedMessages.size(), loaded->map.guardedMessages.size());
    EXPECT_EQ(again->map.townEvents.size(), loaded->map.townEvents.size());
  }
}

TEST(KitMapContents, TheMapsCarryWhatTheRulesNeed) {
  std::set<int> victories;
  std::set<int> losses;
  std::set<int> playerCounts;
  std::set<int> sizes;
  bool teams = false;
  std::set<int> kinds;
  for (const std::string& name : datakit::KitMapNames()) {
    SCOPED_TRACE(name);
    const scenarioMap made = datakit::BuildKitMap(name);
    const mapHeader& header = made.header;
    sizes.insert(header.mapSize * (header.twoLevels ? -1 : 1));
    if (header.mapSize == 36) {
      victories.insert(header.victory.kind);
      losses.insert(header.loss.kind);
    }
    int players = 0;
    for (const mapHeaderPlayer& entry : header.players) {
      if (!entry.canBeHuman && !entry.canBeComputer) continue;
      ++players;
      // The gate map, the market towns and the altar's map keep their first
      // player's gate free, and the veteran's map its hero the only one: no
      // hero is put into that town at the start. The quiet neighbour's
      // colours get no hero from the set-up either.
      const bool freeGate =
          ((name == "gate.qzm" || name == "veteran.qzm" || name == "market.qzm" || name == "altar.qzm") &&
           players == 1) ||
          name == "quiet.qzm";
      EXPECT_EQ(entry.hasMainTown != 0, !freeGate);
    }
    playerCounts.insert(players);
    teams = teams || header.teamsFlag;
    // All ten terrains on the surface, coasts among them.
    std::set<int> terrains;
    bool coast = false;
    bool river = false;
    bool road = false;
    const size_t surface = static_cast<size_t>(header.mapSize) * header.mapSize;
    for (size_t i = 0; i < surface; ++i) {
      terrains.insert(made.cells[i].terrain);
      coast = coast || (made.cells[i].bits & kScenarioCellCoastBit);
      river = river || made.cells[i].river;
      road = road || made.cells[i].road;
    }
    EXPECT_EQ(terrains.size(), 10u);
    EXPECT_TRUE(coast && river && road);
    for (const objectTemplate& shape : made.templates) kinds.insert(shape.kind);
  }
  for (int kind = 0; kind <= 10; ++kind) EXPECT_TRUE(victories.count(kind)) << "victory " << kind;
  for (int kind = 0; kind <= 2; ++kind) EXPECT_TRUE(losses.count(kind)) << "loss " << kind;
  EXPECT_TRUE(sizes.count(36) && sizes.count(-72) && sizes.count(108) && sizes.count(-144));
  // One map of a single colour, which multiplayer set-ups leave out.
  EXPECT_EQ(*playerCounts.begin(), 1);
  EXPECT_EQ(*playerCounts.rbegin(), 8);
  EXPECT_TRUE(teams);
  for (const datakit::KitTemplate& entry : datakit::KitTemplates()) {
    EXPECT_TRUE(kinds.count(entry.kind)) << "no map uses kind " << entry.kind;
  }
  const std::vector<std::string> names = datakit::KitMapNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "test.qzm"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "tutorial.tut"), names.end());
}

// The veteran's map: the first player's hero, placed with 909 experience
// (the set-up adds 40-90), leads creatures of one town type, and directly
// east of it stands a weak monster that never flees.
TEST(KitMapContents, TheVeteranStandsBesideAMonsterThatStandsItsGround) {
  const scenarioMap made = datakit::BuildKitMap("veteran.qzm");
  const scenarioObject* veteran = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (made.templates[object.templateIndex].kind == 34 && object.hero.owner == 0) veteran = &object;
  }
  ASSERT_NE(veteran, nullptr);
  EXPECT_EQ(veteran->hero.experience, 909);
  std::set<int> factions;
  int strength = 0;
  for (int slot = 0; slot < 7; ++slot) {
    if (veteran->hero.armyTypes[slot] < 0) continue;
    factions.insert(kCreatureIdentities[veteran->hero.armyTypes[slot]].faction);
    strength += veteran->hero.armyCounts[slot];
  }
  EXPECT_EQ(factions, std::set<int>{0});
  EXPECT_GE(strength, 50);
  const scenarioObject* monster = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (made.templates[object.templateIndex].kind == 54 && object.x == veteran->x + 1 && object.y == veteran->y) {
      monster = &object;
    }
  }
  ASSERT_NE(monster, nullptr) << "east of " << int{veteran->x} << ", " << int{veteran->y};
  EXPECT_LE(monster->monsterCount, 12);
  EXPECT_EQ(monster->disposition, 4) << "it never joins";
  EXPECT_EQ(monster->monsterFlag1, 1) << "it never flees";
}

// "Two warlords": two mines of each of the seven resources, no colour's,
// so that each warlord has one of every kind to take.
TEST(KitMapContents, TheWarlordsMapHoldsTwoMinesOfEveryResourceForTheTaking) {
  const scenarioMap made = datakit::BuildKitMap("warlords.qzm");
  std::map<int, int> mines;
  for (const scenarioObject& object : made.objects) {
    const objectTemplate& shape = made.templates[object.templateIndex];
    if (shape.kind != 53) continue;
    EXPECT_EQ(object.owner, 255) << "mine of resource " << shape.subtype;
    ++mines[shape.subtype];
  }
  for (int resource = 0; resource < 7; ++resource) EXPECT_GE(mines[resource], 2) << "resource " << resource;
}

TEST(KitMapContents, TheAltarsHeroStandsBesideTheAltarTheFortAndItsTown) {
  // The kit's artifact classes: none for 0-6, then 2, 4, 8 and 16 in turn.
  const auto classOf = [](int id) { return id <= 6 ? 0 : 2 << (id % 4); };
  const scenarioMap made = datakit::BuildKitMap("altar.qzm");
  const scenarioObject* first = nullptr;
  const scenarioObject* ownTown = nullptr;
  std::vector<const scenarioObject*> altars, forts;
  for (const scenarioObject& object : made.objects) {
    const int kind = made.templates[object.templateIndex].kind;
    if (kind == 34 && object.hero.owner == 0 && !first) first = &object;
    if (kind == 98 && !ownTown) ownTown = &object;
    if (kind == 2) altars.push_back(&object);
    if (kind == 35) forts.push_back(&object);
  }
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(altars.size(), 1u);
  ASSERT_EQ(forts.size(), 1u);
  EXPECT_GE(first->hero.heroId / 8 / 2, 6) << "a class of the sixth or seventh town type";
  int artifacts = first->hero.backpackCount;
  std::set<int> classes;
  for (int slot = 0; slot < 17; ++slot) {
    if (first->hero.worn[slot] == 255) continue;
    ++artifacts;
    classes.insert(classOf(first->hero.worn[slot]));
  }
  for (int k = 0; k < first->hero.backpackCount; ++k) classes.insert(classOf(first->hero.backpack[k]));
  EXPECT_EQ(artifacts, 25);
  EXPECT_EQ(classes.size(), 5u) << "classes 2, 4, 8, 16 and another";
  // The entrances where the process test finds them.
  EXPECT_EQ(altars[0]->x - first->x, 3);
  EXPECT_EQ(altars[0]->y - first->y, 0);
  EXPECT_EQ(forts[0]->x - first->x, 1);
  EXPECT_EQ(forts[0]->y - first->y, 3);
  ASSERT_NE(ownTown, nullptr);
  EXPECT_EQ(made.templates[ownTown->templateIndex].subtype, 4);
  // The skeleton transformer (building 22) by the bit the masks give it.
  int transformer = -1;
  for (int bit = 0; bit < kMapBuildingBits; ++bit) {
    if (ownTown->town.builtBuildings & (1ull << bit)) {
      if (gMapBuildingIndex[4][static_cast<size_t>(bit)] == 22) transformer = bit;
    }
  }
  EXPECT_EQ(transformer, 20);
}

TEST(KitMapContents, InTheThreeHearthsRedsStrongHeroStandsTwoStepsFromBluesWeakOne) {
  const scenarioMap made = datakit::BuildKitMap("hearths.qzm");
  EXPECT_EQ(made.header.mapSize, 36);
  for (int colour = 0; colour < 3; ++colour) EXPECT_EQ(made.header.players[colour].canBeHuman, 1) << colour;
  EXPECT_EQ(made.header.players[3].canBeHuman, 0);
  const scenarioObject* heroes[3] = {};
  const scenarioObject* blueTown = nullptr;
  for (const scenarioObject& object : made.objects) {
    const int kind = made.templates[object.templateIndex].kind;
    if (kind == 34 && object.hero.owner < 3 && !heroes[object.hero.owner]) heroes[object.hero.owner] = &object;
    if (kind == 98 && object.town.owner == 1) blueTown = &object;
  }
  ASSERT_TRUE(heroes[0] && heroes[1] && heroes[2] && blueTown);
  const auto strength = [](const scenarioObject& h) {
    int sum = 0;
    for (int slot = 0; slot < 7; ++slot) sum += h.hero.armyTypes[slot] >= 0 ? h.hero.armyCounts[slot] : 0;
    return sum;
  };
  EXPECT_EQ(std::max(std::abs(heroes[0]->x - heroes[1]->x), std::abs(heroes[0]->y - heroes[1]->y)), 2);
  EXPECT_GT(strength(*heroes[0]), 10 * strength(*heroes[1]));
  // Blue's town lies behind its hero, seen from red's.
  EXPECT_LT(std::abs(blueTown->x - heroes[1]->x), std::abs(blueTown->x - heroes[0]->x));
  EXPECT_GE(std::abs(heroes[2]->x - heroes[1]->x) + std::abs(heroes[2]->y - heroes[1]->y), 10) << "tan a day away";
  // A computer playing tan on has a hero free to walk.
  EXPECT_EQ(heroes[2]->hero.patrol, 255) << "tan's hero roams freely";
  EXPECT_EQ(made.header.victory.kind, 6);
  EXPECT_LE(std::abs(made.header.victory.townX - blueTown->x), 4);
  EXPECT_LE(std::abs(made.header.victory.townY - blueTown->y), 1);
}

// The meeting's map: two heroes of the first colour side by side, the
// first wearing every slot with twelve in its backpack and several stacks,
// the second with a single stack; a hero of the second colour, the second
// colour's town, a garrison and a monster within the view around them
// (14 columns by 12 rows), none of them next to the two.
TEST(KitMapContents, TwoHeroesOfTheFirstColourMeetInViewOfAnEnemyHeroTownGarrisonAndMonster) {
  const scenarioMap made = datakit::BuildKitMap("meeting.qzm");
  std::vector<const scenarioObject*> own, enemies, garrisons, monsters, towns;
  for (const scenarioObject& object : made.objects) {
    const int kind = made.templates[object.templateIndex].kind;
    if (kind == 34 && object.hero.owner == 0) own.push_back(&object);
    if (kind == 34 && object.hero.owner == 1) enemies.push_back(&object);
    if (kind == 33) garrisons.push_back(&object);
    if (kind == 54) monsters.push_back(&object);
    if (kind == 98 && object.town.owner == 1) towns.push_back(&object);
  }
  ASSERT_EQ(own.size(), 2u);
  const scenarioObject& first = *own[0];
  const scenarioObject& second = *own[1];
  EXPECT_EQ(second.x - first.x, 1);
  EXPECT_EQ(second.y, first.y);
  int worn = 0, stacks = 0, secondStacks = 0;
  for (int slot = 0; slot < 18; ++slot) worn += first.hero.worn[slot] != 255;
  for (int slot = 0; slot < 7; ++slot) {
    stacks += first.hero.armyTypes[slot] >= 0;
    secondStacks += second.hero.armyTypes[slot] >= 0;
  }
  EXPECT_EQ(worn, 18);
  EXPECT_EQ(first.hero.backpackCount, 12);
  EXPECT_GE(stacks, 3);
  EXPECT_EQ(secondStacks, 1);
  EXPECT_NE(first.hero.heroId, second.hero.heroId);
  const auto inView = [&](const scenarioObject& object) {
    const int dx = object.x - first.x, dy = object.y - first.y;
    return dx >= -7 && dx <= 5 && dy >= -6 && dy <= 5;
  };
  const auto besideTheTwo = [&](const scenarioObject& object) {
    return std::abs(object.y - first.y) <= 1 && object.x - first.x >= -1 && object.x - first.x <= 2;
  };
  for (const auto* kind : {&enemies, &garrisons, &monsters, &towns}) {
    const bool seen = std::any_of(kind->begin(), kind->end(), [&](const scenarioObject* o) { return inView(*o); });
    EXPECT_TRUE(seen);
    for (const scenarioObject* o : *kind) EXPECT_FALSE(besideTheTwo(*o)) << int{o->x} << ", " << int{o->y};
  }
  ASSERT_FALSE(enemies.empty());
  EXPECT_EQ(enemies[0]->x - first.x, 4) << "where the process test right-clicks it";
  EXPECT_EQ(enemies[0]->y - first.y, 1);
}

// The harbour's map: around the first hero, at the offsets the process
// test walks and sails by, a shipyard launching onto a lake and one with no
// water near it, a boat, the far shore with a dwelling beside the landing,
// dwellings of free, guarded and four kinds of creatures, a guarded mine, a
// lighthouse, a creature pool and a war-machine factory; its own town has
// dwellings built.
TEST(KitMapContents, TheHarboursHeroStandsByALakeWithShipyardsDwellingsAMineAndAFactory) {
  const scenarioMap made = datakit::BuildKitMap("harbour.qzm");
  const scenarioObject* first = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (made.templates[object.templateIndex].kind == 34 && object.hero.owner == 0 && !first) first = &object;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->hero.heroId, 10) << "the hero the process test follows";
  const int size = made.header.mapSize;
  const auto terrain = [&](int dx, int dy) { return made.cells[static_cast<size_t>(first->x + dx + size * (first->y + dy))].terrain; };
  const auto objectAt = [&](int kind, int subtype, int dx, int dy) {
    for (const scenarioObject& object : made.objects) {
      const objectTemplate& shape = made.templates[object.templateIndex];
      if (shape.kind == kind && shape.subtype == subtype && object.x == first->x + dx && object.y == first->y + dy) {
        return &object;
      }
    }
    return static_cast<const scenarioObject*>(nullptr);
  };
  struct Placed {
    const char* what;
    int kind, subtype, dx, dy;
  };
  const Placed placed[] = {
      {"shipyard by the lake", 87, 0, 1, -1}, {"shipyard without water", 87, 0, -4, 0},
      {"boat", 8, 1, 6, 3},                   {"griffins by the landing", 17, 25, 10, -1},
      {"free first-tier creatures", 17, 56, -1, 4}, {"guarded fifth-tier creatures", 17, 35, -5, 4},
      {"four kinds", 20, 0, 2, 7},            {"guarded mine", 53, 7, 6, 7},
      {"lighthouse", 42, 0, 9, 7},            {"creature pool", 78, 0, -4, 7},
      {"war-machine factory", 106, 0, 12, 3},
  };
  for (const Placed& p : placed) EXPECT_NE(objectAt(p.kind, p.subtype, p.dx, p.dy), nullptr) << p.what;
  // The way: east along row 0 onto the launch cell, across the lake and
  // ashore on its far side.
  for (int dx = 0; dx <= 2; ++dx) EXPECT_NE(terrain(dx, 0), kTerrainWater) << dx;
  for (int dx = 3; dx <= 8; ++dx) {
    for (int dy = 0; dy <= 3; ++dy) EXPECT_EQ(terrain(dx, dy), kTerrainWater) << dx << ", " << dy;
  }
  EXPECT_NE(terrain(9, 0), kTerrainWater) << "the landing";
  EXPECT_NE(terrain(3, -1), kTerrainWater) << "the launch cell is the first water the shipyard finds";
  // The second shipyard has no water within two columns and a row of its entrance.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -6; dx <= -2; ++dx) EXPECT_NE(terrain(dx, dy), kTerrainWater) << dx << ", " << dy;
  }
  const scenarioObject* ownTown = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (made.templates[object.templateIndex].kind == 98 && object.town.owner == 0) ownTown = &object;
  }
  ASSERT_NE(ownTown, nullptr);
  EXPECT_EQ(ownTown->town.builtBuildings & (0x7ull << 30), 0x7ull << 30) << "its first three dwellings";
}

// Loaded, the harbour's shipyard beside the hero launches onto the lake's
// first cell east of it, (3, 0) from the hero; the other has no launch
// cell (column 255).
TEST_F(KitMaps, TheHarboursShipyardsLaunchOntoTheLakeOrNowhere) {
  const scenarioMap made = datakit::BuildKitMap("harbour.qzm");
  const scenarioObject* first = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (made.templates[object.templateIndex].kind == 34 && object.hero.owner == 0 && !first) first = &object;
  }
  ASSERT_NE(first, nullptr);
  std::unique_ptr<game> loaded = freshGame();
  ASSERT_EQ(loaded->LoadScenarioMap("harbour.qzm"), 0);
  struct Case {
    int dx, dy;
    int launchX, launchY;  // from the hero; launchX 255: none
  };
  for (const Case& c : {Case{1, -1, 3, 0}, Case{-4, 0, 255, 0}}) {
    SCOPED_TRACE(c.dx);
    const mapCell* yard = loaded->map.CellAt(first->x + c.dx, first->y + c.dy, 0);
    ASSERT_NE(yard, nullptr);
    ASSERT_EQ(yard->kind, 87);
    const int column = static_cast<int>((yard->value >> 8) & 0xFF), row = static_cast<int>((yard->value >> 16) & 0xFF);
    if (c.launchX == 255) {
      EXPECT_EQ(column, 255);
    } else {
      EXPECT_EQ(column, first->x + c.launchX);
      EXPECT_EQ(row, first->y + c.launchY);
    }
  }
}

// The values a quest's reward may hold, by kind: what the reward rules give
// (an amount within its field, an id inside its table, a skill level 1-3).
bool RewardIsOneTheRulesGive(const questRecord& quest) {
  const int32_t first = quest.rewardValue1, second = quest.rewardValue2;
  switch (quest.rewardKind) {
    case 0: return true;
    case 1: case 2: return first > 0;
    case 3: case 4: return first >= -3 && first <= 3 && first != 0;
    case 5: return first >= 0 && first < 7 && second > 0;
    case 6: return first >= 0 && first < kPrimarySkillCount && second > 0 && second <= 127;
    case 7: return first >= 0 && first < kSecondarySkillCount && second >= 1 && second <= 3;
    case 8: return GetArtifactTraits(first) != nullptr;
    case 9: return GetSpellTraits(first) != nullptr;
    case 10: return GetCreatureTraits(first) != nullptr && second > 0 && second <= 0xFFFF;
    default: return false;
  }
}

TEST(KitMapContents, EveryQuestAsksForARewardTheRulesGive) {
  // A case of each kind the rules refuse, as the check sees it.
  struct Case {
    int32_t kind;
    int32_t first;
    int32_t second;
    bool given;
  };
  const Case cases[] = {{7, 2, 2, true},  {7, 2, -24, false}, {7, 28, 1, false}, {5, 7, 10, false},
                        {10, 2, 10, true}, {10, 500, 10, false}, {11, 0, 0, false}};
  for (const Case& c : cases) {
    questRecord quest;
    quest.rewardKind = c.kind;
    quest.rewardValue1 = c.first;
    quest.rewardValue2 = c.second;
    EXPECT_EQ(RewardIsOneTheRulesGive(quest), c.given) << c.kind << " " << c.first << " " << c.second;
  }
  // Every quest of every kit map, as the map reader reads it back.
  for (const std::string& name : datakit::KitMapNames()) {
    SCOPED_TRACE(name);
    const scenarioMap made = datakit::BuildKitMap(name);
    for (size_t i = 0; i < made.objects.size(); ++i) {
      const scenarioObject& object = made.objects[i];
      if (made.templates[object.templateIndex].kind != 83) continue;
      ByteWriter written;
      object.quest.WriteScenario(written);
      questRecord read;
      ByteReader reader(written.data());
      ASSERT_TRUE(read.ReadScenario(reader));
      EXPECT_TRUE(RewardIsOneTheRulesGive(read))
          << "object " << i << ": kind " << read.rewardKind << " values " << read.rewardValue1 << ", "
          << read.rewardValue2;
    }
  }
}

// The scenario fuzz target's corpus keeps a kit map damaged in each way the
// reader refuses by value; each is refused with the field named, and the
// map they were made from reads.
TEST_F(KitMaps, TheCorpusKeepsMapsRefusedForTheirValues) {
  const std::string corpus = std::string(std::getenv("VM_TEST_FIXTURES")) + "/../corpus/fuzz_scenario_map/";
  const struct {
    const char* file;
    const char* problem;  // empty: the map reads
  } cases[] = {
      {"kit-small07-qzm", ""},
      {"bad-terrain-127", "cell 0, 0, 0: terrain 127 outside 0-9"},
      {"bad-terrain-minus1", "cell 0, 0, 0: terrain -1 outside 0-9"},
      {"bad-river-200", "cell 0, 0, 0: river 200 outside 0-4"},
      {"bad-map-size-50", "map size 50 is none of 36, 72, 108, 144"},
      {"bad-stray-40-bytes", "40 stray bytes after the end of the map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream file(corpus + c.file, std::ios::binary);
    ASSERT_TRUE(file) << corpus + c.file;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    const std::unique_ptr<game> world = freshGame();
    scenarioReadContext context;
    const int read = world->ReadScenarioMap(bytes, context);
    EXPECT_EQ(read, *c.problem ? -1 : 0) << context.problem;
    EXPECT_EQ(context.problem, c.problem);
    gGame = nullptr;
  }
}

}  // namespace

namespace {

// The ground made land around the shrines' first hero, after the cells'
// pictures were chosen, shows in the cells: every cell of it is land, and
// a land cell is a coast exactly when water lies beside it.
TEST(KitMapContents, TheShrinesGroundIsLandWithItsCoastsDrawn) {
  const scenarioMap made = datakit::BuildKitMap("shrines.qzm");
  const int size = made.header.mapSize;
  ASSERT_GT(size, 0);
  ASSERT_GE(made.cells.size(), static_cast<size_t>(size) * size);
  const scenarioObject* hero = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (!hero && made.templates[object.templateIndex].kind == 34 && object.hero.owner == 0) hero = &object;
  }
  ASSERT_NE(hero, nullptr);
  const auto terrainAt = [&](int x, int y) { return made.cells[static_cast<size_t>(y) * size + x].terrain; };
  const int hx = hero->x, hy = hero->y;
  for (int y = std::max(1, hy - 8); y <= std::min(size - 2, hy + 8); ++y) {
    for (int x = std::max(1, hx - 9); x <= std::min(size - 2, hx + 9); ++x) {
      EXPECT_NE(terrainAt(x, y), kTerrainWater) << x << ", " << y;
      EXPECT_NE(terrainAt(x, y), kTerrainRock) << x << ", " << y;
    }
  }
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (terrainAt(x, y) == kTerrainWater) continue;
      bool nearWater = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          nearWater = nearWater || (nx >= 0 && ny >= 0 && nx < size && ny < size && terrainAt(nx, ny) == kTerrainWater);
        }
      }
      const bool coast = (made.cells[static_cast<size_t>(y) * size + x].bits & kScenarioCellCoastBit) != 0;
      EXPECT_EQ(coast, nearWater) << x << ", " << y;
    }
  }
}

// The isles: the harbour town's land is walled in, so that none of the
// rest of the land is reached from it on foot; from its water the island's
// shore is reached by sea.
TEST(KitMapContents, TheIslesHarbourTownsLandIsWalledInAndItsWaterReachesTheIsland) {
  const scenarioMap made = datakit::BuildKitMap("isles.qzm");
  const int size = made.header.mapSize;
  ASSERT_GT(size, 0);
  ASSERT_GE(made.cells.size(), static_cast<size_t>(size) * size);
  const scenarioObject* harbour = nullptr;
  for (const scenarioObject& object : made.objects) {
    if (!harbour && made.templates[object.templateIndex].kind == 98 && object.town.owner == 0) harbour = &object;
  }
  ASSERT_NE(harbour, nullptr);
  const auto terrainAt = [&](int x, int y) { return made.cells[static_cast<size_t>(y) * size + x].terrain; };
  const auto isWater = [&](int x, int y) { return terrainAt(x, y) == kTerrainWater; };
  const auto isLand = [&](int x, int y) { return !isWater(x, y) && terrainAt(x, y) != kTerrainRock; };
  // The cells reached from the start through cells that pass, each step to
  // one of the eight neighbours.
  const auto reach = [&](int x, int y, auto passes) {
    std::vector<char> seen(static_cast<size_t>(size) * size, 0);
    std::vector<std::pair<int, int>> open{{x, y}};
    seen[static_cast<size_t>(y) * size + x] = 1;
    while (!open.empty()) {
      const auto [cx, cy] = open.back();
      open.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = cx + dx, ny = cy + dy;
          if (nx < 0 || ny < 0 || nx >= size || ny >= size || !passes(nx, ny)) continue;
          char& mark = seen[static_cast<size_t>(ny) * size + nx];
          if (!mark) open.push_back({nx, ny});
          mark = 1;
        }
      }
    }
    return seen;
  };
  ASSERT_TRUE(isLand(harbour->x, harbour->y));
  const std::vector<char> onFoot = reach(harbour->x, harbour->y, isLand);
  // The island (as the kit lays it) and the mainland's corners.
  constexpr int kIslandX = 18, kIslandY = 17;
  ASSERT_TRUE(isLand(kIslandX, kIslandY));
  for (const auto& [x, y] : {std::pair{kIslandX, kIslandY}, {0, 0}, {0, size - 1}, {size - 1, 0}}) {
    EXPECT_FALSE(onFoot[static_cast<size_t>(y) * size + x]) << x << ", " << y;
  }
  // The water beside the harbour's land reaches the island's shore.
  const std::vector<char> island = reach(kIslandX, kIslandY, isLand);
  const auto besideAny = [&](int x, int y, const std::vector<char>& cells) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < size && ny < size && cells[static_cast<size_t>(ny) * size + nx]) return true;
      }
    }
    return false;
  };
  int launchX = -1, launchY = -1;
  for (int y = 0; y < size && launchX < 0; ++y) {
    for (int x = 0; x < size && launchX < 0; ++x) {
      if (isWater(x, y) && besideAny(x, y, onFoot)) launchX = x, launchY = y;
    }
  }
  ASSERT_GE(launchX, 0) << "water beside the harbour's land";
  const std::vector<char> bySea = reach(launchX, launchY, isWater);
  bool shore = false;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) shore = shore || (bySea[static_cast<size_t>(y) * size + x] && besideAny(x, y, island));
  }
  EXPECT_TRUE(shore) << "the island's shore by sea";
}

}  // namespace
