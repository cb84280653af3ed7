// The towns and heroes a scenario places, made at the start of a game:
// town names drawn by type (and from other types once a type's run out),
// random towns given a type, heroes set up from their placements, a hero
// beside a town's gate standing in it, and a prisoner kept off the map.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/text_tables.h"
#include "game/shell/random.h"
#include "game/state/game_file_statics.h"
#include "game/state/object_pictures.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>

using namespace state_testing;

namespace {

// Builds small scenarios by hand and checks the towns and heroes the game makes from them. Tests
// fill g().townSetups and g().heroPlacements through two helpers, then call
// BuildTownsFromScenario, PlaceScenarioHeroes or a hero's InitFromPlacement and inspect the
// results. Towns have to be built before heroes are placed, since a hero beside a gate is moved
// into the town. Set-up replaces the global town names and copies the artifact table, which tests
// alter, and tear-down undoes both.
class ScenarioPlacement : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure inside a helper leaves only that helper; this wrapper makes set-up stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(archive.openKit());
    for (int type = 0; type < 8; ++type) {
      for (int i = 0; i < 16; ++i) {
        names_[type][i] = "Town" + std::to_string(type) + "-" + std::to_string(i);
        // The table holds bare pointers into names_, so those strings must not change or go away
        // while the table is in use.
        gTownNames[type][i] = names_[type][i].c_str();
      }
    }
    artifacts_ = std::to_array(gArtifactTraits);
    makeMap(40, false);
    for (int i = 0; i < kPlayerCount; ++i) g().players[i].Reset();
    for (int id = 0; id < hero::kIds; ++id) g().heroes[id].Init(id);
  }
  void TearDown() override {
    // The strings die with the fixture, so the pointers to them are cleared first.
    for (auto& type : gTownNames) std::fill(std::begin(type), std::end(type), nullptr);
    std::copy(artifacts_.begin(), artifacts_.end(), std::begin(gArtifactTraits));
    GameTest::TearDown();
    archive.close();
  }
  // A town object of the kind (98, or 77 random) for the next set-up entry.
  townSetup& addTownObject(int kind, int type, int owner, int x, int y) {
    // The shape is three cells wide and two high with the gate in the middle of the lower row. It
    // is placed by its right-hand cell, hence x + 1 below, so that the gate comes out at x, y. A
    // town at 4, 4 covers columns 3 to 5 and rows 3 to 4.
    const uint16_t shape = addTemplate(g().map, shapeTemplate({"XXX", "XVX"}, kind, type));
    // Taken before the entry is added, so it is the new entry's index; it goes into the object's
    // value and ties the two together.
    const uint32_t index = static_cast<uint32_t>(g().townSetups.size());
    g().map.PlaceObject(addObject(g().map, shape, x + 1, y, 0, index), true);
    // The reference returned is good only until the next town is added, as the vector may move its
    // entries.
    townSetup& entry = g().townSetups.emplace_back();
    entry.owner = static_cast<int8_t>(owner);
    entry.townType = static_cast<uint8_t>(type);
    return entry;
  }
  // Fills the placement without touching the map. The owner is recorded both in the entry and in
  // heroOwner, and a test may then override either one.
  heroPlacement& placeHero(int id, int owner, int x, int y) {
    heroPlacement& entry = g().heroPlacements[id];
    entry = heroPlacement{};
    entry.heroId = id;
    entry.owner = static_cast<uint8_t>(owner);
    entry.position = mapPoint::Pack(x, y, 0);
    g().heroOwner[id] = static_cast<uint8_t>(owner);
    return entry;
  }

  SpriteArchive archive;

 private:
  std::string names_[8][16];
  std::array<artifactTraits, kArtifactCount> artifacts_;
};

TEST_F(ScenarioPlacement, SeventeenTownsOfOneTypeTakeItsSixteenNamesThenAnother) {
  // Eight towns to a row, four cells apart, so the three-cell shapes never overlap. The
  // seventeenth starts a third row at 2, 11.
  for (int i = 0; i < 17; ++i) addTownObject(kObjectTown, 4, -1, 2 + (i % 8) * 4, 3 + (i / 8) * 4);
  g().towns.reserve(17);
  SeedRandom(6);
  g().BuildTownsFromScenario();
  ASSERT_EQ(g().towns.size(), 17u);
  std::set<std::string> own;
  for (int i = 0; i < 16; ++i) own.insert(g().towns[i].name);
  EXPECT_EQ(own.size(), 16u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  for (const std::string& name : own) EXPECT_EQ(name.rfind("Town4-", 0), 0u) << name;
  // Only the name comes from another type; the loop below checks that the town itself is still of
  // type 4.
  EXPECT_EQ(std::string(g().towns[16].name).rfind("Town4-", 0), std::string::npos) << g().towns[16].name;
  for (int i = 0; i < 17; ++i) {
    const town& place = g().towns[i];
    EXPECT_EQ(place.id, i);
    EXPECT_EQ(place.type, 4);
    EXPECT_EQ(g().map.CellAt(place.x, place.y, 0)->value, static_cast<uint32_t>(i));
  }
}

TEST_F(ScenarioPlacement, NamesGoOnOnceEveryNameIsUsed) {
  ResetTownNamePools();
  std::map<std::string, int> given;
  for (int i = 0; i < 300; ++i) ++given[PickTownName(i % 8)];
  EXPECT_EQ(given.size(), 128u);
  // There are 8 × 16 = 128 names, and 300 draws are two full rounds and 44 more. Each name turns
  // up at least twice only if names start to repeat after all have been used.
  for (const auto& [name, times] : given) EXPECT_GE(times, 2) << name;
  gTownNames[2][0] = "A name far longer than twelve";
  // The pools are refilled so that sixteen draws of type 2 yield all its names, the long one among
  // them. It comes back cut to twelve characters.
  ResetTownNamePools();
  std::set<std::string> typeTwo;
  for (int i = 0; i < 16; ++i) typeTwo.insert(PickTownName(2));
  EXPECT_EQ(typeTwo.count("A name far l"), 1u);
}

TEST_F(ScenarioPlacement, RandomTownsTakeTheirOwnersTypeOrADrawnOneAndTheirPicture) {
  g().setup.townType[3] = 5;
  addTownObject(77, 0, 3, 4, 4);
  addTownObject(77, 0, -1, 10, 4);
  townSetup& named = addTownObject(kObjectTown, 1, -1, 16, 4);
  named.hasName = 1;
  std::strcpy(named.name, "Highgate");
  std::set<int> drawnTypes;
  for (int seed = 1; seed <= 30; ++seed) {
    // Building writes the chosen type back into the set-up entry, so both random towns are put
    // back to 0 before each seed.
    g().townSetups[0].townType = g().townSetups[1].townType = 0;
    for (int x : {4, 10}) {
      mapCell& gate = *g().map.CellAt(x, 4, 0);
      gate.kind = 77;  // random again for the next round
    }
    // Without the reset the owner would gather towns from earlier rounds, and the count of 1
    // checked at the end would not hold.
    g().players[3].Reset();
    SeedRandom(seed);
    g().BuildTownsFromScenario();
    const town& owned = g().towns[0];
    EXPECT_EQ(owned.type, 5);
    EXPECT_EQ(owned.owner, 3);
    EXPECT_EQ(g().townSetups[0].townType, 5);
    drawnTypes.insert(g().towns[1].type);
  }
  // Thirty seeds over eight types; asking for five leaves room for chance but still rules out a
  // fixed type.
  EXPECT_GE(drawnTypes.size(), 5u) << "a neutral random town's type is drawn";
  const mapCell& gate = *g().map.CellAt(4, 4, 0);
  EXPECT_EQ(gate.kind, kObjectTown);
  EXPECT_EQ(gate.subtype, 5);
  // The path from map to picture: the cell gives the object, the object gives its template, and
  // that template must now be a real town's.
  const objectTemplate& shape = g().map.templates[g().map.objects[static_cast<size_t>(gate.objectIndex)].templateIndex];
  EXPECT_EQ(shape.kind, kObjectTown);
  EXPECT_EQ(shape.spriteName, TownPictureName(5, townPicture::Plain));
  EXPECT_EQ(g().map.CellAt(3, 3, 0)->kind, kObjectTown) << "every cell of it";
  EXPECT_STREQ(g().towns[2].name, "Highgate");
  EXPECT_EQ(g().players[3].townCount, 1);
  EXPECT_EQ(g().players[3].towns[0], 0);
}

TEST_F(ScenarioPlacement, HeroesJoinTheirOwnersOnTheMapButAPrisonerStaysOut) {
  addTownObject(kObjectTown, 0, 2, 10, 10);
  g().BuildTownsFromScenario();
  // This cell is a blocked part of the town's own shape, one to the right of the gate at 10, 10.
  placeHero(5, 2, 11, 10);               // right of the town's gate
  placeHero(6, 2, 20, 20);
  placeHero(7, 65, 25, 25);              // in a prison
  g().heroOwner[7] = kHeroInPrison;
  placeHero(8, 255, 30, 30);             // nobody's
  g().heroPlacements[9].position = mapPoint::None();
  g().PlaceScenarioHeroes();

  const hero& inTown = g().heroes[5];
  EXPECT_EQ(inTown.placement.x, 10) << "the hero stands in the town";
  EXPECT_EQ(g().towns[0].visitingHero, 5);
  // The visiting hero is what the gate's cell shows, in place of the town.
  EXPECT_EQ(g().map.CellAt(10, 10, 0)->kind, kObjectHero);
  EXPECT_EQ(g().players[2].heroCount, 2);
  EXPECT_EQ(g().players[2].heroes[0], 5);
  EXPECT_EQ(g().players[2].heroes[1], 6);
  // Bit 2 belongs to player 2, and the cell is just below hero 6 at 20, 20.
  EXPECT_NE(GetShroudBits(20, 21, 0) & (1 << 2), 0) << "its owner sees around it";

  const hero& prisoner = g().heroes[7];
  EXPECT_EQ(prisoner.id, 7);
  EXPECT_FALSE(prisoner.placement.isPlaced);
  EXPECT_EQ(g().heroOwner[7], kHeroInPrison);
  for (const player& each : g().players) EXPECT_EQ(each.FindHero(7), -1);
  EXPECT_FALSE(g().heroes[8].placement.isPlaced);
  EXPECT_EQ(g().heroOwner[8], kHeroFree);
}

TEST_F(ScenarioPlacement, APlacementGivesItsNameSkillsArmyArtifactsAndExperience) {
  // Each mask bit is a slot the artifact may be worn in: artifact 30 fits slot 0, where the
  // placement puts it.
  gArtifactTraits[30].slotMask = 1u << 0;
  gArtifactTraits[12].slotMask = 1u << 1;
  heroPlacement& entry = placeHero(20, 1, 5, 5);
  entry.hasName = 1;
  std::strcpy(entry.name, "Oswin");
  entry.hasPortrait = 1;
  entry.portrait = 200;  // no such portrait: kept as it was
  entry.hasSkills = 1;
  entry.skillCount = 3;
  entry.skills[0] = 3;
  entry.skillLevels[0] = 2;
  entry.skills[1] = 40;  // no such skill
  entry.skillLevels[1] = 1;
  entry.skills[2] = 7;
  entry.skillLevels[2] = 1;
  entry.hasArmy = 1;
  // Unused slots need -1, as creature 0 is a valid type.
  std::fill(std::begin(entry.armyTypes), std::end(entry.armyTypes), -1);
  entry.armyTypes[0] = 4;
  entry.armyCounts[0] = 12;
  entry.armyTypes[1] = 125;  // no such creature
  entry.armyCounts[1] = 3;
  entry.armyTypes[2] = 6;
  entry.armyCounts[2] = 0;
  entry.hasArtifacts = 1;
  std::fill(std::begin(entry.worn), std::end(entry.worn), 255);
  std::fill(std::begin(entry.backpack), std::end(entry.backpack), 255);
  entry.worn[0] = 30;
  entry.backpack[0] = 12;
  entry.backpack[1] = 200;  // no such artifact
  entry.backpackCount = 2;
  entry.experience = 700;
  entry.patrol = 3;
  hero& h = g().heroes[20];
  // Gives the hero a skill the placement lacks, so replacing the skills can be told from adding to
  // them.
  h.AddSecondarySkill(9, 1);
  // Read before the placement is applied, because its 700 is added to what the hero already has.
  const int startingExperience = h.experience;
  h.InitFromPlacement(entry);
  EXPECT_STREQ(h.name, "Oswin");
  EXPECT_EQ(h.portrait, 20);
  EXPECT_EQ(h.owner, 1);
  // Skill 40 is dropped and 7 closes the gap, so three entries give two skills.
  EXPECT_EQ(h.skillCount, 2);
  EXPECT_EQ(h.skillLevel[3], 2);
  EXPECT_EQ(h.skillLevel[7], 1);
  EXPECT_EQ(h.skillLevel[9], 0) << "the placement's skills replace the hero's";
  EXPECT_EQ(h.army.type[0], 4);
  EXPECT_EQ(h.army.count[0], 12);
  EXPECT_EQ(h.army.type[1], -1);
  EXPECT_EQ(h.army.type[2], -1);
  EXPECT_EQ(h.doll[0].id, 30);
  EXPECT_EQ(h.backpack[0].id, 12);
  // The placement counts two backpack artifacts, but the unknown one is not taken over.
  EXPECT_EQ(h.CountBackpackArtifacts(true), 1);
  EXPECT_EQ(h.experience, startingExperience + 700);
  EXPECT_EQ(h.roamRadius, 3);
  EXPECT_EQ(h.roamCentreX, 5);
  EXPECT_EQ(h.roamCentreY, 5);
  EXPECT_EQ(h.spellPoints, h.GetMaxSpellPoints());

  entry.patrol = 0xFF;  // a negative patrol
  entry.hasName = 0;
  h.InitFromPlacement(entry);
  // 0xFF is taken as a signed byte, giving -1, and the roaming centre is then unset instead of
  // being the placement's 5, 5.
  EXPECT_EQ(h.roamRadius, -1);
  EXPECT_EQ(h.roamCentreX, 255);
  EXPECT_STREQ(h.name, "Oswin") << "no name in the placement keeps the hero's";
}

TEST_F(ScenarioPlacement, AHeroTheCampaignCarriesKeepsItsRecordWithAFreshArmyAndNoArtifacts) {
  gIsCampaignGame = true;
  campaignState& campaign = g().campaign;
  campaign.campaignId = 1;
  campaign.scenarioIndex = 2;
  // Campaign 1, scenario 2 takes its heroes from carry block 0, whose single entry is hero 20.
  // That match is what makes the hero a carried one.
  campaign.scenarioRules[1][2].carryInBlock = 0;
  campaign.carryHeroCount[0] = 1;
  campaign.carryHeroes[0][0].id = 20;
  gTurn.currentPlayerIndex = 0;
  gArtifactTraits[30].slotMask = 1u << 0;

  hero& carried = g().heroes[20];
  std::strcpy(carried.name, "Veteran");
  carried.experience = 9000;
  carried.EquipArtifact({30, -1}, 0);
  carried.flags = 0xFF;
  carried.army.Add(100, 50, 0);
  heroPlacement& entry = placeHero(20, 0, 7, 8);
  entry.hasName = 1;
  std::strcpy(entry.name, "Other");
  entry.experience = 100;
  carried.InitFromPlacement(entry);
  EXPECT_STREQ(carried.name, "Veteran") << "nothing else comes from the placement";
  EXPECT_EQ(carried.experience, 9000);
  EXPECT_EQ(carried.placement.x, 7);
  EXPECT_EQ(carried.placement.y, 8);
  EXPECT_EQ(carried.doll[0].id, -1) << "its artifacts taken off";
  EXPECT_EQ(carried.flags, 0u);
  EXPECT_EQ(carried.roamCentreX, 255);
  EXPECT_EQ(carried.army.CountOfType(100), 0) << "a fresh army";

  // The current player's other heroes of little experience stay out.
  placeHero(21, 0, 9, 9).experience = 999;
  // With 999 left out and 1000 let in, the limit itself counts as enough.
  placeHero(22, 0, 11, 9).experience = 1000;
  placeHero(23, 1, 13, 9).experience = 10;
  g().PlaceScenarioHeroes();
  EXPECT_FALSE(g().heroes[21].placement.isPlaced);
  EXPECT_TRUE(g().heroes[22].placement.isPlaced);
  EXPECT_TRUE(g().heroes[23].placement.isPlaced) << "another player's";
  // The carried hero goes on the map although its placement gives only 100 experience; its own
  // record has 9000.
  EXPECT_TRUE(carried.placement.isPlaced);
}

}  // namespace
