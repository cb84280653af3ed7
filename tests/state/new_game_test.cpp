// A new game from a scenario, on the data kit: the starting resources,
// bonuses and handicaps; the grail buried; the conditions fitted to the
// teams; players with nothing eliminated; the chosen heroes in their main
// towns; a scenario that cannot be loaded starting nothing; and two kit
// maps set up from a fixed seed to the same game every time.
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "tests/state/new_game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using namespace state_testing;

namespace {

// Two players, each with a town and player 1 with a hero, on a map of 36.
SmallScenario twoTowns() {
  // The helper calls take a type or hero id first, then the owner, then the place. There are three
  // players but only 0 and 1 own anything, so player 2 is in the header with nothing on the map.
  SmallScenario made(36, 3);
  made.addTown(0, 0, 8, 8);
  made.addTown(1, 1, 30, 30);
  made.addHero(12, 1, 20, 25);
  return made;
}

TEST_F(NewGameTest, StartingResourcesByDifficultyAndHandicap) {
  writeMap("two.qzm", twoTowns().map);
  g().setup.difficulty = 4;
  g().setup.handicap[0] = 2;
  g().setup.handicap[1] = 1;
  gStartingBonusChoice[0] = 0;  // an artifact, but player 0 has no hero
  gStartingBonusChoice[1] = 9;  // no bonus
  ASSERT_TRUE(start("two.qzm"));
  // Every resource is expected at nothing, the gold included, so no base amount survives this
  // difficulty and the missing artifact bonus is not replaced by anything else.
  for (int32_t amount : g().players[0].resources) EXPECT_EQ(amount, 0);
  EXPECT_EQ(g().players[0].personality, 3);
  // The choice stays recorded as 0 even though there was no hero to carry the artifact.
  EXPECT_EQ(g().setup.startingBonus[0], 0);

  // The difficulty, the handicap and the bonus are given again after this call, and before the
  // start that reads them.
  freshGame();
  g().setup.difficulty = 0;
  g().setup.handicap[1] = 1;
  gStartingBonusChoice[1] = 9;
  ASSERT_TRUE(start("two.qzm"));
  const int32_t* computer = g().players[1].resources;
  // A handicap of 1 leaves 85 percent and the fraction is lost: 5 becomes 4.25 and is kept as 4,
  // while 5000 gold becomes exactly 4250.
  EXPECT_EQ(computer[0], 4) << "5 x 0.85 = 4.25";
  EXPECT_EQ(computer[1], 1);
  EXPECT_EQ(computer[6], 4250);
  // A computer player's personality lies between 0 and 2, so it can't be confused with the 3 that
  // the human player has above.
  EXPECT_GE(g().players[1].personality, 0);
  EXPECT_LE(g().players[1].personality, 2);
}

TEST_F(NewGameTest, BonusesOfGoldResourcesAndArtifactsAndARandomOneWithoutAHeroIsNeverTheArtifact) {
  writeMap("two.qzm", twoTowns().map);
  // Collects what the random choice turned into over the thirty seeds. Comparing the whole set at
  // the end proves two things at once: both 1 and 2 do come up, and 0 or an unresolved 3 does not.
  std::set<int> resolved;
  for (int seed = 1; seed <= 30; ++seed) {
    freshGame();
    gStartingBonusChoice[0] = 3;  // random, with no hero
    gStartingBonusChoice[1] = 0;  // the artifact, to its first hero
    // Each round seeds the generator just before the start, so a failing seed can be run again
    // alone with the same result.
    SeedRandom(seed);
    ASSERT_TRUE(start("two.qzm"));
    resolved.insert(g().setup.startingBonus[0]);
    const hero& first = g().heroes[g().players[1].heroes[0]];
    int artifacts = 0;
    // Ids below 7 are not counted, so carrying one of them would not pass for the bonus.
    for (int id = 7; id < kArtifactCount; ++id) artifacts += first.HasArtifact(id) ? 1 : 0;
    EXPECT_GE(artifacts, 1) << "the artifact bonus";
  }
  EXPECT_EQ(resolved, (std::set<int>{1, 2}));

  // One town type with the resource its bonus goes to, the range of the amount, and a second
  // resource that must get the same amount, or -1 for none. The second row reads: type 6 gives 5
  // to 10 of resource 0 and as much of resource 2.
  struct Case {
    int townType;
    int resource;
    int low;
    int high;
    int alsoResource;
  };
  const Case cases[] = {{3, 1, 3, 6, -1}, {6, 0, 5, 10, 2}, {1, 4, 3, 6, -1}, {5, 3, 3, 6, -1}};
  for (const Case& c : cases) {
    for (int seed = 1; seed <= 10; ++seed) {
      freshGame();
      // The bonus must follow the type in the setup: the map itself places a town of type 0 for
      // player 0, which is none of the types tried here.
      g().setup.townType[0] = c.townType;
      gStartingBonusChoice[0] = 2;
      SeedRandom(seed);
      ASSERT_TRUE(start("two.qzm"));
      const int32_t* amounts = g().players[0].resources;
      // Taking off what the player starts with leaves the bonus alone. With 22 of resource 0, the
      // gain is 22 - 15 = 7, which is within 5 to 10, and resource 2 must then stand at 22 as
      // well.
      const int base = c.resource == 0 || c.resource == 2 ? 15 : 7;
      const int gained = amounts[c.resource] - base;
      EXPECT_GE(gained, c.low) << "town type " << c.townType;
      EXPECT_LE(gained, c.high) << "town type " << c.townType;
      if (c.alsoResource >= 0) {
        EXPECT_EQ(amounts[c.alsoResource] - 15, gained) << "the same to wood and ore";
      }
      // The resource bonus must leave the gold at its starting amount.
      EXPECT_EQ(amounts[6], 15000);
    }
  }
}

TEST_F(NewGameTest, ObelisksWithoutAGrailBuryItInTheMiddleAndAGivenGrailOfRadiusZeroStays) {
  SmallScenario withObelisks(36, 2);
  withObelisks.addTown(0, 0, 5, 5);
  // The obelisk alone causes a grail to be buried; no grail object is placed on this map.
  withObelisks.add(57, 0, 35, 35);
  writeMap("obelisks.qzm", withObelisks.map);
  for (int seed = 1; seed <= 20; ++seed) {
    freshGame();
    SeedRandom(seed);
    ASSERT_TRUE(start("obelisks.qzm"));
    EXPECT_EQ(g().grailBuried, 1);
    // The map's columns and rows run from 0 to 35. The place must keep away from the border:
    // columns 0 to 7 and 29 to 35 are out, and so are rows 0 to 6 and 30 to 35.
    EXPECT_GE(g().grailX, 8);
    EXPECT_LE(g().grailX, 28);
    EXPECT_GE(g().grailY, 7);
    EXPECT_LE(g().grailY, 29);
    EXPECT_TRUE(g().map.CellAt(g().grailX, g().grailY, g().grailLevel)->IsFreeLand());
  }

  SmallScenario givenGrail(36, 2);
  givenGrail.addTown(0, 0, 5, 5);
  // With a radius of 0 there is nothing to draw, so the grail must lie on exactly this cell. It is
  // also inside the border that the drawn places avoid, and there is no obelisk here to ask for
  // one.
  givenGrail.add(kObjectGrail, 0, 3, 3, [](scenarioObject& o) { o.grailRadius = 0; });
  writeMap("given-grail.qzm", givenGrail.map);
  freshGame();
  ASSERT_TRUE(start("given-grail.qzm"));
  EXPECT_EQ(g().grailX, 3);
  EXPECT_EQ(g().grailY, 3);
  EXPECT_EQ(g().grailBuried, 1);

  // With neither an obelisk nor a grail object nothing is buried, and the column stays at -1.
  SmallScenario nothing(36, 2);
  nothing.addTown(0, 0, 5, 5);
  writeMap("nograil.qzm", nothing.map);
  freshGame();
  ASSERT_TRUE(start("nograil.qzm"));
  EXPECT_EQ(g().grailX, -1);
  EXPECT_EQ(g().grailBuried, 0);
}

TEST_F(NewGameTest, AGrailThatFindsNoFreeLandIsLeftOut) {
  SmallScenario water(36, 2);
  // Everything becomes water except a 6 by 6 island in the corner, which carries the town and the
  // obelisk. Cells are stored row by row, so column 5 of row 5 is 5 * 36 + 5 = 185. The island
  // ends at column 5, short of column 8 where the drawn places begin, so no draw can find free
  // land.
  for (scenarioCell& cell : water.map.cells) cell.terrain = kTerrainWater;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) water.map.cells[static_cast<size_t>(y * 36 + x)].terrain = 2;
  }
  water.addTown(0, 0, 4, 4);
  water.add(57, 0, 2, 5);
  writeMap("water.qzm", water.map);
  ASSERT_TRUE(start("water.qzm"));
  EXPECT_EQ(g().grailX, -1);
  // The level marks a missing grail with 255, unlike the column, which uses -1.
  EXPECT_EQ(g().grailLevel, 255);
  EXPECT_EQ(g().grailBuried, 0);
}

TEST_F(NewGameTest, ADefeatAHeroConditionKeepsAComputerTeamsHeroAndDropsTheHumansOwn) {
  SmallScenario made(36, 3);
  made.addTown(0, 0, 5, 5);
  made.addTown(0, 1, 20, 5);
  made.addTown(0, 2, 35, 5);
  made.addHero(20, 1, 20, 20);
  made.addHero(30, 2, 30, 30);
  // Victory kind 5 names a hero to defeat and loss kind 1 a hero to keep. The map gives only a
  // place for each; the setup has to find the hero standing there and store its id.
  made.map.header.victory.kind = 5;
  made.map.header.loss.kind = 1;
  made.map.header.loss.townX = 30;  // the hero to keep alive: player 2's
  made.map.header.loss.townY = 30;
  made.map.header.teamsFlag = 1;
  const int8_t teams[8] = {0, 1, 0, 3, 4, 5, 6, 7};  // players 0 (human) and 2 together
  std::copy(std::begin(teams), std::end(teams), made.map.header.teams);
  // Moves the victory target, writes the map again and starts a fresh game from it. The loss
  // condition and teams stay as set above, so a change in the outcome comes from the target alone.
  auto aimAt = [&](int x, int y) {
    made.map.header.victory.townX = x;
    made.map.header.victory.townY = y;
    writeMap("teams.qzm", made.map);
    freshGame();
    return start("teams.qzm");
  };
  ASSERT_TRUE(aimAt(20, 20));
  EXPECT_EQ(g().header.victory.kind, 5) << "a computer team's hero";
  EXPECT_EQ(g().header.victory.hero, 20);
  EXPECT_EQ(g().header.loss.kind, 1) << "the human team's own hero";
  EXPECT_EQ(g().header.loss.hero, 30);
  ASSERT_TRUE(aimAt(30, 30));
  // Hero 30 belongs to player 2, who shares team 0 with the human, so defeating it can't be a goal
  // and the condition is dropped.
  EXPECT_EQ(g().header.victory.kind, kNoCondition) << "a hero of the human's team";
  ASSERT_TRUE(aimAt(25, 25));
  EXPECT_EQ(g().header.victory.kind, kNoCondition) << "no hero there";
}

TEST_F(NewGameTest, TownConditionsNeedATownAndOneHumanTeam) {
  SmallScenario made(36, 2);
  made.addTown(0, 0, 5, 5);
  made.addTown(0, 1, 20, 5);
  // Kind 6 is a town to take and loss kind 0 a town to keep. Zero is a real loss condition here; a
  // dropped one reads kNoCondition.
  made.map.header.victory.kind = 6;
  made.map.header.loss.kind = 0;
  // Both towns stand in row 5, so only the columns vary. Returning the two kinds as a pair checks
  // them from the same game.
  auto conditions = [&](int victoryX, int lossX) {
    made.map.header.victory.townX = victoryX;
    made.map.header.victory.townY = 5;
    made.map.header.loss.townX = lossX;
    made.map.header.loss.townY = 5;
    writeMap("towns.qzm", made.map);
    freshGame();
    // This can't be an ASSERT, which returns without a value and so does not compile in a lambda
    // that returns one.
    EXPECT_TRUE(start("towns.qzm"));
    return std::make_pair(g().header.victory.kind, g().header.loss.kind);
  };
  // A town's gate is two columns left of its anchor.
  EXPECT_EQ(conditions(18, 3), std::make_pair(uint8_t{6}, uint8_t{0}));
  // The anchors at 5 and 20 put the gates at 3 and 18. Swapping the columns points each condition
  // at the wrong side, and both go.
  EXPECT_EQ(conditions(3, 18), std::make_pair(kNoCondition, kNoCondition))
      << "the human's town to take, the computer's to lose";
  EXPECT_EQ(conditions(12, 12), std::make_pair(kNoCondition, kNoCondition)) << "no town there";
}

TEST_F(NewGameTest, APlayerWithNeitherHeroNorTownIsOutFromTheFirstDay) {
  SmallScenario made(36, 3);
  made.addTown(0, 0, 5, 5);
  // Player 1 has a hero but no town, and player 0 a town but no hero. Either one alone keeps a
  // player in the game; player 2 has neither.
  made.addHero(40, 1, 20, 20);
  writeMap("three.qzm", made.map);
  ASSERT_TRUE(start("three.qzm"));
  EXPECT_EQ(g().eliminated[0], 0);
  EXPECT_EQ(g().eliminated[1], 0);
  EXPECT_EQ(g().eliminated[2], 1);
  EXPECT_EQ(g().players[2].resources[6], 0) << "no resources for the eliminated";
  EXPECT_EQ(g().players[2].tavernHeroes[0], -1) << "nor tavern heroes";
  EXPECT_TRUE(IsValidHeroId(g().players[1].tavernHeroes[0]));
  EXPECT_EQ(g().day, 1);
  EXPECT_EQ(g().week, 1);
  EXPECT_EQ(g().month, 1);
  // The flag is down again once the setup has returned.
  EXPECT_FALSE(gSettingUpNewGame);
}

TEST_F(NewGameTest, AChosenHeroStartsInItsMainTownAndOthersAreDrawnForThem) {
  SmallScenario made(36, 2);
  made.addTown(2, 0, 10, 10);
  made.addTown(3, 1, 30, 30);
  for (int i = 0; i < 2; ++i) {
    made.map.header.players[i].hasMainTown = 1;
  }
  made.map.header.players[0].mainTown = mapPoint::Pack(8, 10, 0);  // the towns' gates
  made.map.header.players[1].mainTown = mapPoint::Pack(28, 30, 0);
  writeMap("main.qzm", made.map);
  // The setup writes to this array: an entry that was used comes back as -1, one that was not
  // keeps its hero.
  int32_t chosen[8] = {77, 78, -1, -1, -1, -1, -1, -1};
  g().setup.townType[1] = 3;
  ASSERT_TRUE(start("main.qzm", chosen));
  EXPECT_EQ(chosen[0], -1) << "used up";
  EXPECT_EQ(chosen[1], 78) << "a computer player chooses no hero";
  EXPECT_EQ(g().towns[0].visitingHero, 77);
  EXPECT_EQ(g().heroes[77].owner, 0);
  EXPECT_EQ(g().setup.startingHero[0], 77);
  // The main town mark is cleared once its hero has been placed.
  EXPECT_EQ(g().header.players[0].hasMainTown, 0);
  const int drawn = g().towns[1].visitingHero;
  ASSERT_TRUE(IsValidHeroId(drawn));
  // Each town type has two hero classes, so type 3 takes classes 6 and 7, and both give 3 when
  // halved. The hero is drawn, so only its class can be checked.
  EXPECT_EQ(g().heroes[drawn].heroClass / 2, 3) << "a hero of the town's type";
  EXPECT_EQ(g().setup.startingHero[1], drawn);
  EXPECT_EQ(g().players[1].heroes[0], drawn);
}

TEST_F(NewGameTest, AMainTownWhereNoTownStandsGetsNoHero) {
  SmallScenario made(36, 2);
  made.addTown(2, 0, 10, 10);
  made.addTown(3, 1, 30, 30);
  made.map.header.players[0].hasMainTown = 1;
  made.map.header.players[0].mainTown = mapPoint::Pack(20, 20, 0);  // nothing there
  writeMap("nomain.qzm", made.map);
  int32_t chosen[8] = {77, -1, -1, -1, -1, -1, -1, -1};
  // A main town that points at an empty place does not fail the start; the player merely goes
  // without the hero.
  ASSERT_TRUE(start("nomain.qzm", chosen));
  EXPECT_EQ(g().players[0].heroCount, 0);
  EXPECT_EQ(chosen[0], 77) << "the choice was not used";
  EXPECT_EQ(g().towns[0].visitingHero, -1);
  EXPECT_EQ(g().eliminated[0], 0) << "the player still has its town";
}

TEST_F(NewGameTest, AScenarioThatCannotBeLoadedStartsNothing) {
  std::string problem;
  // Whatever the failed load prints is captured and dropped, to keep it out of the test output.
  // Each capture needs its matching get call before another can begin.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(g().SetupNewGame("missing.qzm", nullptr, &problem));
  testing::internal::GetCapturedStderr();
  EXPECT_NE(problem.find("missing.qzm"), std::string::npos) << problem;
  EXPECT_FALSE(gSettingUpNewGame);
  EXPECT_EQ(g().day, 0) << "no game was started";
}

TEST_F(NewGameTest, TheFirstHumanPlayerTakesTheTurn) {
  g().players[0].human = 0;
  g().players[2].human = 1;
  g().players[5].human = 1;
  // The turn and the view are set apart on purpose: the turn goes to the lowest numbered human, 2,
  // while this machine belongs to player 5.
  gOwnPlayerIndex = 5;
  g().SelectFirstHumanPlayer();
  EXPECT_EQ(gTurn.currentPlayerIndex, 2);
  EXPECT_EQ(gTurn.currentPlayer, &g().players[2]);
  // A player's bit is 1 shifted by its index: 1 << 2 is 4 here, and 1 << 5 is 32 for the local
  // player below.
  EXPECT_EQ(gTurn.currentPlayerBit, 4);
  EXPECT_EQ(gNetTurnPlayer, 2);
  EXPECT_EQ(gTurn.viewPlayerIndex, 5) << "this machine's player";
  EXPECT_EQ(gTurn.localPlayerBit, 32);
}

TEST_F(NewGameTest, TheTavernRumoursAreTheKitsTwoHundredAndFiftySix) {
  EXPECT_STREQ(gTavernRumours[0], "Rumour 0: they talk of the weather.");
  // Only the two ends of the table are looked at; 255 is the last index of 256 entries.
  EXPECT_NE(gTavernRumours[255], nullptr);
}

// What a new game is, as text: the conditions, towns, every object's
// value word, the heroes on the map, what each player sees and has, the
// taverns, the rumour, the grail and the merchants.
std::string digest(game& world) {
  std::ostringstream out;
  const mapHeader& header = world.header;
  // Fields of one byte go through int, since a stream would print them as characters and not as
  // numbers.
  out << "victory " << int(header.victory.kind) << " hero " << header.victory.hero << " creature "
      << header.victory.creatureType << " normal " << int(header.victory.allowNormalVictory) << "\n";
  out << "loss " << int(header.loss.kind) << " hero " << header.loss.hero << "\n";
  for (const town& place : world.towns) {
    // std::hex stays in force on the stream, so std::dec has to follow the buildings at once or
    // the visitor and all later numbers would come out in hex.
    out << "town " << int(place.id) << " " << place.name << " type " << int(place.type) << " owner "
        << int(place.owner) << " at " << int(place.x) << "," << int(place.y) << "," << int(place.level) << " built "
        << std::hex << place.standingBuildings << std::dec << " visitor " << int(place.visitingHero) << " army";
    for (int slot = 0; slot < 7; ++slot) {
      out << " " << place.garrisonArmy.type[slot] << "x" << place.garrisonArmy.count[slot];
    }
    out << "\n";
  }
  const mapData& map = world.map;
  for (int level = 0; level < map.LevelCount(); ++level) {
    for (int y = 0; y < map.size; ++y) {
      for (int x = 0; x < map.size; ++x) {
        const mapCell& cell = *map.CellAt(x, y, level);
        // Keeps one line for each object's entrance instead of one for each cell it covers. Heroes
        // are let through by kind, with or without the entrance flag.
        if (!cell.HasFlag(kCellEntrance) && cell.kind != kObjectHero) continue;
        // The longest line fits: 30 characters of fixed text, five numbers of up to 11 and 8 hex
        // digits make 93, and the closing zero 94.
        char line[96];
        std::snprintf(line, sizeof line, "cell %d,%d,%d kind %d subtype %d value %08x\n", x, y, level, cell.kind,
                      cell.subtype, cell.value);
        out << line;
      }
    }
  }
  for (int id = 0; id < hero::kIds; ++id) {
    const hero& each = world.heroes[id];
    // Only free heroes are skipped. One waiting in a tavern has another owner byte and is still
    // listed.
    if (world.heroOwner[id] == kHeroFree) continue;
    out << "hero " << id << " owner byte " << int(world.heroOwner[id]) << " at " << each.placement.x << ","
        << each.placement.y << "," << each.placement.level << " placed " << int(each.placement.isPlaced) << " level "
        << each.level << " experience " << each.experience << " army";
    for (int slot = 0; slot < 7; ++slot) out << " " << each.army.type[slot] << "x" << each.army.count[slot];
    out << "\n";
  }
  for (int i = 0; i < kPlayerCount; ++i) {
    const player& each = world.players[i];
    out << "player " << i << " out " << int(world.eliminated[i]) << " personality " << each.personality
        << " bonus " << int(world.setup.startingBonus[i]) << " resources";
    for (int32_t amount : each.resources) out << " " << amount;
    out << " heroes";
    for (int h = 0; h < each.heroCount; ++h) out << " " << each.heroes[h];
    out << " towns";
    for (int t = 0; t < each.townCount; ++t) out << " " << int(each.towns[t]);
    out << " tavern " << each.tavernHeroes[0] << " " << each.tavernHeroes[1] << " sees";
    for (int level = 0; level < map.LevelCount(); ++level) {
      int seen = 0;
      for (int y = 0; y < map.size; ++y) {
        // Each player has one bit in a cell's shroud bits. Bits of 0x05 count the cell for players
        // 0 and 2 and for no one else.
        for (int x = 0; x < map.size; ++x) seen += (GetShroudBits(x, y, level) >> i) & 1;
      }
      out << " " << seen;
    }
    out << "\n";
  }
  out << "map tavern " << world.mapTavernHeroes[0] << " " << world.mapTavernHeroes[1] << "\n";
  out << "rumour " << world.rumourText << "\n";
  out << "grail " << world.grailX << "," << world.grailY << "," << int(world.grailLevel) << " buried "
      << int(world.grailBuried) << "\n";
  out << "merchants";
  for (int32_t artifact : world.townMerchantArtifacts) out << " " << artifact;
  out << "\nobelisks " << int(world.obeliskCount) << " gates";
  for (int32_t pair : world.pairedExitPartners) out << " " << pair;
  out << "\n";
  return out.str();
}

// The digest against its golden file in the fixtures (written anew with
// VM_UPDATE_GOLDENS=1).
void compareWithGoldenText(const std::string& text, const std::string& name) {
  const std::string path = testing_support::fixturesDir() + "/" + name;
  // Only the exact value 1 rewrites the file. The function then returns without comparing, so such
  // a run says nothing about whether the text was right.
  if (const char* update = std::getenv("VM_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    // Binary mode here and in the read below keeps line ends untranslated, so the comparison is
    // byte for byte on any platform.
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream file(path, std::ios::binary);
  // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
  ASSERT_TRUE(file) << "no golden " << path << " (write it with VM_UPDATE_GOLDENS=1)";
  std::stringstream golden;
  golden << file.rdbuf();
  EXPECT_EQ(text, golden.str()) << name;
}

TEST_F(NewGameTest, KitMapsSetUpFromAFixedSeedGiveTheSameGame) {
  auto setUp = [this](const char* name) {
    freshGame();
    g().players[1].human = 1;  // a second human, at another machine
    g().setup.handicap[2] = 1;
    gStartingBonusChoice[0] = 3;
    gStartingBonusChoice[1] = 0;
    gStartingBonusChoice[2] = 2;
    // Seeding comes last before the start, so that nothing done while preparing the game can use
    // up random numbers and shift the result.
    SeedRandom(20240611);
    EXPECT_TRUE(start(name));
    return digest(g());
  };
  for (const char* name : {"small03.qzm", "medium.qzm"}) {
    SCOPED_TRACE(name);
    const std::string text = setUp(name);
    compareWithGoldenText(text, std::string("new_game_") + name + ".txt");
    // A second setup in the same process must match the first, which also catches state left over
    // from the game before. This check runs even when the golden files are being rewritten.
    EXPECT_EQ(setUp(name), text) << "the same seed, the same game";
  }
}

}  // namespace
