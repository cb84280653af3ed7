// The saved-game format byte for byte: the head of an ordinary and of a
// campaign game, the saved scenario header for every victory and loss
// kind (and version 16's lost hero), the rumour, position, bank and pair
// blocks, the set-up record and the campaign state at their offsets, the
// shroud's size, the campaign's carry-over order, and the header reader
// that opens the file itself.
#include "game/state/file_texts.h"
#include "game/state/saved_game.h"
#include "tests/state/file_bytes.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>

using namespace state_testing;

namespace {

class SavedGameFormat : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    g().header.mapSize = 36;
    g().header.name = "Isle";
    g().header.formatId = 14;
    for (int i = 0; i < kPlayerCount; ++i) g().header.teams[i] = static_cast<int8_t>(i);
    ASSERT_NO_FATAL_FAILURE(makeMap(36, false));
    gMapDimensionsSet = true;
    std::strcpy(g().mapFileName, "isle");
    g().savedCounter = 3;
    g().players[2].human = 1;
    gTurn.currentPlayerIndex = 2;
  }
  void TearDown() override {
    std::fill(std::begin(gSavedGameHumanFlags), std::end(gSavedGameHumanFlags), 0);
    GameTest::TearDown();
  }
  static std::vector<uint8_t> written(const std::function<void(ByteWriter&)>& write) {
    ByteWriter writer;
    write(writer);
    EXPECT_TRUE(writer.ok());
    return writer.take();
  }
  // The saved header of this game: no player entries, no conditions.
  static FileBytes plainHeader(const char* name) {
    FileBytes bytes;
    bytes.u32(14).u8(0).u32(36).u8(0).text16(name).text16("").u8(0);
    for (int i = 0; i < kPlayerCount; ++i) bytes.u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(255);
    return bytes.u8(255).u8(255).u8(0);
  }
  static FileBytes head(bool campaign) {
    FileBytes bytes;
    bytes.raw(campaign ? "QZSVC" : "QZSVG").zeros(3).u32(17).zeros(32).append(plainHeader("Isle"));
    return bytes;
  }
};

TEST_F(SavedGameFormat, TheHeadOfAnOrdinaryAndOfACampaignGame) {
  for (bool campaign : {false, true}) {
    SCOPED_TRACE(campaign);
    gIsCampaignGame = campaign;
    const std::vector<uint8_t> saved = written([this](ByteWriter& w) { ASSERT_EQ(g().WriteSavedGame(w), 0); });
    FileBytes expected = head(campaign);
    expected.append(FileBytes{written([this](ByteWriter& w) { g().setup.write(w); })});
    expected.u16(campaign ? 1 : 0);
    if (campaign) expected.append(FileBytes{written([this](ByteWriter& w) { g().campaign.write(w); })});
    expected.raw("isle").zeros(347).u16(3).u8(0).zeros(8);
    for (int i = 0; i < kPlayerCount; ++i) expected.u32(i == 2 ? 1 : 0);
    expected.u32(2);
    ASSERT_GE(saved.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.data.begin(), expected.data.end(), saved.begin()));

    game other;
    gIsCampaignGame = !campaign;
    gTurn.currentPlayerIndex = 0;
    ByteReader reader(saved);
    ASSERT_EQ(other.ReadSavedGameHeader(reader), 0);
    EXPECT_EQ(reader.position(), expected.size());
    EXPECT_EQ(gIsCampaignGame, campaign);
    EXPECT_EQ(gTurn.currentPlayerIndex, 2);
    EXPECT_EQ(gSavedGameHumanFlags[2], 1);
    EXPECT_STREQ(other.mapFileName, "isle");
    EXPECT_EQ(other.header.name, "Isle");
    EXPECT_EQ(other.savedCounter, 3);
    gTurn.currentPlayerIndex = 2;
  }
  gIsCampaignGame = false;
}

TEST_F(SavedGameFormat, EveryVictoryAndLossKind) {
  struct Case {
    const char* what;
    std::function<void(mapHeader&)> set;
    FileBytes conditions;  // from the victory kind to the teams flag
  };
  const Case cases[] = {
      {"artifact", [](mapHeader& h) { h.victory.kind = 0; h.victory.artifact = 12; h.victory.allowNormalVictory = 1; },
       FileBytes().u8(0).u8(1).u8(0).u8(12).u8(255)},
      {"creatures", [](mapHeader& h) { h.victory.kind = 1; h.victory.creatureType = 5; h.victory.creatureCount = 300; },
       FileBytes().u8(1).u8(0).u8(0).u8(5).u32(300).u8(255)},
      {"resources", [](mapHeader& h) { h.victory.kind = 2; h.victory.resource = 6; h.victory.amount = 50000; },
       FileBytes().u8(2).u8(0).u8(0).u8(6).u32(50000).u8(255)},
      {"upgrade", [](mapHeader& h) { h.victory.kind = 3; h.victory.townX = 4; h.victory.townY = 5; h.victory.hallLevel = 2; h.victory.fortLevel = 1; },
       FileBytes().u8(3).u8(0).u8(0).u8(4).u8(5).u8(0).u8(2).u8(1).u8(255)},
      {"grail building", [](mapHeader& h) { h.victory.kind = 4; h.victory.townX = 7; h.victory.townY = 8; h.victory.townLevel = 1; },
       FileBytes().u8(4).u8(0).u8(0).u8(7).u8(8).u8(1).u8(255)},
      {"defeat hero", [](mapHeader& h) { h.victory.kind = 5; h.victory.hero = 17; h.victory.appliesToComputers = 1; },
       FileBytes().u8(5).u8(0).u8(1).u8(17).u8(255)},
      {"capture", [](mapHeader& h) { h.victory.kind = 6; h.victory.townX = 1; h.victory.townY = 2; },
       FileBytes().u8(6).u8(0).u8(0).u8(1).u8(2).u8(0).u8(255)},
      {"monster", [](mapHeader& h) { h.victory.kind = 7; h.victory.monsterX = 9; h.victory.monsterY = 10; },
       FileBytes().u8(7).u8(0).u8(0).u8(9).u8(10).u8(0).u8(255)},
      {"dwellings", [](mapHeader& h) { h.victory.kind = 8; }, FileBytes().u8(8).u8(0).u8(0).u8(255)},
      {"mines", [](mapHeader& h) { h.victory.kind = 9; }, FileBytes().u8(9).u8(0).u8(0).u8(255)},
      {"transport", [](mapHeader& h) { h.victory.kind = 10; h.victory.artifact = 3; h.victory.townX = 11; h.victory.townY = 12; },
       FileBytes().u8(10).u8(0).u8(0).u8(3).u8(11).u8(12).u8(0).u8(255)},
      {"lose a town", [](mapHeader& h) { h.loss.kind = 0; h.loss.townX = 3; h.loss.townY = 4; h.loss.townLevel = 1; },
       FileBytes().u8(255).u8(0).u8(3).u8(4).u8(1)},
      {"lose a hero", [](mapHeader& h) { h.loss.kind = 1; h.loss.hero = 70; }, FileBytes().u8(255).u8(1).u16(70)},
      {"time limit", [](mapHeader& h) { h.loss.kind = 2; h.loss.days = 120; }, FileBytes().u8(255).u8(2).u16(120)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mapHeader header;
    header.formatId = 14;
    header.mapSize = 36;
    header.name = "Isle";
    c.set(header);
    FileBytes expected = plainHeader("Isle");
    expected.data.resize(expected.size() - 3);
    expected.append(c.conditions).u8(0);
    EXPECT_EQ(written([&](ByteWriter& w) { WriteSavedMapHeader(w, header); }), expected.data);

    mapHeader back;
    ByteReader reader(expected.data);
    ASSERT_TRUE(ReadSavedMapHeader(reader, back, 17));
    EXPECT_TRUE(reader.atEnd());
    ByteWriter again;
    WriteSavedMapHeader(again, back);
    EXPECT_EQ(again.data(), expected.data);
    EXPECT_EQ(back.victory.winner, 255);
    EXPECT_EQ(back.loss.loser, 255);
  }
}

TEST_F(SavedGameFormat, VersionsSixteenAndEighteen) {
  FileBytes lostHero = plainHeader("Isle");
  lostHero.data.resize(lostHero.size() - 2);
  lostHero.u8(1).u8(5).u8(6).u8(0).u8(0);
  FileBytes timeLimit = plainHeader("Isle");
  timeLimit.data.resize(timeLimit.size() - 2);
  timeLimit.u8(2).u16(90).u8(0);
  mapHeader back;
  ByteReader heroReader(lostHero.data);
  ASSERT_TRUE(ReadSavedMapHeader(heroReader, back, 16));
  EXPECT_TRUE(heroReader.atEnd());
  EXPECT_EQ(back.loss.kind, 255) << "version 16's lost hero is no loss condition";
  EXPECT_EQ(back.loss.townX, 5);
  EXPECT_EQ(back.loss.townY, 6);
  ByteReader timeReader(timeLimit.data);
  ASSERT_TRUE(ReadSavedMapHeader(timeReader, back, 16));
  EXPECT_EQ(back.loss.kind, 2);
  EXPECT_EQ(back.loss.days, 90);

  // Version 18 is refused before the header.
  FileBytes newer;
  newer.raw("QZSVG").zeros(3).u32(18).zeros(32);
  std::string problem;
  ByteReader reader(newer.data);
  const mapHeader before = g().header;
  EXPECT_EQ(g().ReadSavedGameHeader(reader, &problem), -1);
  EXPECT_EQ(problem, "unknown saved-game version");
  EXPECT_EQ(reader.position(), 12u);
  EXPECT_EQ(g().header.name, before.name);
}

TEST_F(SavedGameFormat, RumourPositionPairSkillAndBankBlocks) {
  game& w = g();
  std::strcpy(w.rumourText, "Gold in the hills");
  w.rumourFlags[1] = 1;
  w.mapRumours = {{"", 1}, {"Beware", 0}};
  FileBytes rumours;
  rumours.text16("Gold in the hills").u8(0).u8(1).zeros(254).u32(2).text16("").u8(1).text16("Beware").u8(0);
  EXPECT_EQ(written([&](ByteWriter& b) { w.WriteRumours(b); }), rumours.data);
  game other;
  ByteReader rumourReader(rumours.data);
  ASSERT_TRUE(other.ReadRumours(rumourReader));
  EXPECT_STREQ(other.rumourText, "Gold in the hills");
  ASSERT_EQ(other.mapRumours.size(), 2u);
  EXPECT_EQ(other.mapRumours[1].text, "Beware");

  const std::vector<mapPoint> positions = {mapPoint::Pack(1, 2, 0), mapPoint::Pack(35, 35, 0)};
  FileBytes list;
  list.u16(2).u8(1).u8(8).u8(0).u8(35).u8(0x8C).u8(0);
  EXPECT_EQ(written([&](ByteWriter& b) { w.WritePositionList(b, positions); }), list.data);
  std::vector<mapPoint> back;
  ByteReader listReader(list.data);
  ASSERT_TRUE(w.ReadPositionList(listReader, back));
  EXPECT_EQ(back, positions);

  w.pairedExits = positions;
  w.pairedExitPartners = {1, 0};
  EXPECT_EQ(written([&](ByteWriter& b) { w.WritePairIndexList(b); }), FileBytes().u16(2).u32(1).u32(0).data);
  w.skillSets = {{{1, 2, 3, 27}}};
  EXPECT_EQ(written([&](ByteWriter& b) { w.WriteSkillSetList(b); }), FileBytes().u16(1).u32(1).u32(2).u32(3).u32(27).data);

  creatureBank bank;
  bank.guards.type[0] = 3;
  bank.guards.count[0] = 20;
  bank.resources[6] = 1500;
  bank.rewardCreature = 12;
  bank.rewardCount = 2;
  bank.artifacts = {7, 40};
  w.creatureBanks = {bank};
  FileBytes banks;
  banks.u16(1).u32(3);
  for (int i = 1; i < 7; ++i) banks.u32(0xFFFFFFFF);
  banks.u32(20).zeros(24).zeros(24).u32(1500).u32(12).u8(2).u16(2).u32(7).u32(40);
  EXPECT_EQ(written([&](ByteWriter& b) { w.WriteCreatureBankList(b); }), banks.data);
  ByteReader bankReader(banks.data);
  ASSERT_TRUE(other.ReadCreatureBankList(bankReader));
  ASSERT_EQ(other.creatureBanks.size(), 1u);
  EXPECT_EQ(other.creatureBanks[0].artifacts, bank.artifacts);
  EXPECT_EQ(other.creatureBanks[0].rewardCount, 2);

  // An empty text takes its two length bytes; a text whose first byte is
  // zero reads empty and still takes its bytes.
  EXPECT_EQ(written([](ByteWriter& b) { WriteString16(b, ""); }), FileBytes().u16(0).data);
  const FileBytes zeroFirst = FileBytes().u16(3).u8(0).raw("ab").u8(9);
  ByteReader textReader(zeroFirst.data);
  std::string text = "old";
  EXPECT_EQ(ReadString16(textReader, text), 3);
  EXPECT_EQ(text, "");
  EXPECT_EQ(textReader.u8(), 9);
}

TEST_F(SavedGameFormat, TheSetUpRecordAndTheCampaignStateAtTheirOffsets) {
  gameSetup setup;
  setup.handicap[1] = 2;
  setup.townType[3] = 7;
  setup.playerByte[4] = 10;
  setup.difficulty = 3;
  std::strcpy(setup.scenarioFileName, "isle.qzm");
  setup.playable[7] = 1;
  setup.headerLoaded = 1;
  setup.turnDurationIndex = 10;
  setup.startingHero[2] = 44;
  setup.startingBonus[7] = 3;
  const std::vector<uint8_t> bytes = written([&](ByteWriter& b) { setup.write(b); });
  ASSERT_EQ(bytes.size(), 436u);
  EXPECT_EQ(bytes[9], 2);
  EXPECT_EQ(bytes[16 + 12], 7);
  EXPECT_EQ(bytes[52], 10);
  EXPECT_EQ(bytes[56], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[57])), "isle.qzm");
  EXPECT_EQ(bytes[415], 1);
  EXPECT_EQ(bytes[417], 1);
  EXPECT_EQ(bytes[419], 10);
  EXPECT_EQ(bytes[422], 44);
  EXPECT_EQ(bytes[435], 3);
  gameSetup back;
  ByteReader setupReader(bytes);
  ASSERT_TRUE(back.read(setupReader));
  EXPECT_EQ(written([&](ByteWriter& b) { back.write(b); }), bytes);

  auto state = std::make_unique<campaignState>(g().campaign);
  state->campaignId = 2;
  state->scenarioIndex = 1;
  state->scenarioWon[2][1] = 1;
  state->scenarioDays[2][1] = 45;
  state->scenarioRules[2][1].carryOutCount = 8;
  state->scenarioRules[2][1].keyArtifact2 = 53;
  state->carriedArtifact = 49;
  ClearCampaignCarryOver(*state, 0);
  ClearCampaignCarryOver(*state, 1);
  state->carryHeroes[1][0] = hero{};
  state->carryHeroes[1][0].Init(33);
  state->carryHeroes[1][0].experience = 9000;
  state->carryHeroCount[1] = 1;
  const std::vector<uint8_t> image = written([&](ByteWriter& b) { state->write(b); });
  ASSERT_EQ(image.size(), 26281u);
  EXPECT_EQ(image[1], 2);
  EXPECT_EQ(image[110 + 32 * 2 + 1], 1);
  EXPECT_EQ(image[366 + 64 * 2 + 2], 45);
  const size_t rules = 1402 + 864 * 2 + 27;
  EXPECT_EQ(image[rules + 5], 8);
  EXPECT_EQ(image[rules + 19], 53);
  EXPECT_EQ(image[8314], 49);
  const size_t carried = 8319 + 8 * 1122;
  EXPECT_EQ(image[carried + 26], 33) << "the hero's id";
  EXPECT_EQ(image[carried + 77] | image[carried + 78] << 8, 9000) << "its experience";
  EXPECT_EQ(image[carried + 1122], 0xFF) << "records past the count";
  EXPECT_EQ(image[8319], 0xFF);
  EXPECT_EQ(image[26271], 0);
  EXPECT_EQ(image[26272], 1);
  EXPECT_EQ(image[26273], 0xFF);
  auto loaded = std::make_unique<campaignState>();
  ByteReader campaignReader(image);
  ASSERT_TRUE(loaded->read(campaignReader));
  EXPECT_EQ(loaded->carryHeroes[1][0].experience, 9000);
  EXPECT_EQ(written([&](ByteWriter& b) { loaded->write(b); }), image);

  std::vector<uint8_t> badCount = image;
  badCount[26272] = 9;
  ByteReader badReader(badCount);
  EXPECT_FALSE(loaded->read(badReader));
}

TEST_F(SavedGameFormat, TheShroudIsTwoBytesACellOnEachLevel) {
  for (bool twoLevels : {false, true}) {
    SCOPED_TRACE(twoLevels);
    ASSERT_NO_FATAL_FAILURE(makeMap(36, twoLevels));
    g().header.twoLevels = twoLevels ? 1 : 0;
    for (int level = 0; level < (twoLevels ? 2 : 1); ++level) {
      for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 36; ++x) *GetShroudCell(x, y, level) = 0xA5C3;
      }
    }
    const std::vector<uint8_t> saved = written([this](ByteWriter& w) { ASSERT_EQ(g().WriteSavedGame(w), 0); });
    size_t longest = 0;
    size_t run = 0;
    for (size_t i = 0; i + 1 < saved.size(); i += run ? 2 : 1) {
      run = saved[i] == 0xC3 && saved[i + 1] == 0xA5 ? run + 2 : 0;
      longest = std::max(longest, run);
    }
    EXPECT_EQ(longest, twoLevels ? 5184u : 2592u);
  }
}

TEST_F(SavedGameFormat, TheCarryOverKeepsTheBestRanksTiesByExperience) {
  gIsCampaignGame = true;
  campaignState& state = g().campaign;
  state.campaignId = 0;
  state.scenarioIndex = 1;
  state.scenarioWon[0][1] = 1;
  state.scenarioRules[0][1].carryOutCount = 3;
  state.scenarioRules[0][1].carryOutBlock = 1;
  state.scenarioRules[0][1].keyArtifact1 = -1;
  state.scenarioRules[0][1].keyArtifact2 = -1;
  // Ranks: 10 (hero 1), 14 (2), 12 (3, 1000 experience), 12 (4, 3000), 3 (5).
  const int ranks[][3] = {{1, 10, 0}, {2, 14, 0}, {3, 12, 1000}, {4, 12, 3000}, {5, 3, 0}};
  for (const auto& [id, rank, experience] : ranks) {
    hero& each = g().heroes[id];
    each.id = id;
    each.primarySkills[0] = static_cast<int8_t>(rank - 2);
    each.primarySkills[2] = 1;
    each.primarySkills[3] = 1;
    each.experience = experience;
    g().heroOwner[id] = 0;
  }
  g().heroOwner[6] = 1;  // another player's
  g().CarryCampaignHeroesOver();
  ASSERT_EQ(state.carryHeroCount[1], 3);
  EXPECT_EQ(state.carryHeroes[1][0].id, 2);
  EXPECT_EQ(state.carryHeroes[1][1].id, 4);
  EXPECT_EQ(state.carryHeroes[1][2].id, 3);
  EXPECT_EQ(state.carryHeroes[1][3].id, -1) << "the rest of the block is empty";
  EXPECT_EQ(state.carryHeroCount[0], 0);

  state.scenarioRules[0][1].carryOutBlock = 3;
  g().CarryCampaignHeroesOver();
  EXPECT_EQ(state.carryHeroCount[0], 0);
  EXPECT_EQ(state.carryHeroCount[1], 0) << "block 3 empties both and carries nobody";
  gIsCampaignGame = false;
}

TEST_F(SavedGameFormat, TheHeaderReaderKeepsTheNameItOpened) {
  SpriteArchive paths;  // a home folder of the test's own
  std::filesystem::create_directories(zanthe_getpreffile("games"));
  std::strcpy(g().setup.scenarioFileName, "stored-name");
  ByteWriter writer;
  ASSERT_EQ(g().WriteSavedGame(writer), 0);
  ASSERT_TRUE(gzipWriteFile(zanthe_getpreffile("games/opened.gm1"), writer.data(), 6));
  game other;
  std::strcpy(other.setup.scenarioFileName, "opened.gm1");
  std::string problem;
  ASSERT_EQ(other.ReadSavedGameHeader(&problem), 0) << problem;
  EXPECT_STREQ(other.setup.scenarioFileName, "opened.gm1");
  EXPECT_STREQ(other.mapFileName, "isle");
  std::strcpy(other.setup.scenarioFileName, "../games/opened.gm1");
  EXPECT_EQ(other.ReadSavedGameHeader(&problem), -1);
}

}  // namespace

namespace {

// A hero standing in a shipyard's gate covers the shipyard: after a load
// the shipyard is its owner's all the same.
TEST_F(SavedGameFormat, TheRebuildFindsAShipyardUnderAHero) {
  const int kShipyard = 87;
  mapCell& gate = *g().map.CellAt(4, 5, 0);
  gate.kind = kShipyard;
  gate.value = 3;  // the owner
  gate.SetFlag(kCellEntrance, true);
  mapCell& open = *g().map.CellAt(9, 9, 0);
  open.kind = kShipyard;
  open.value = 1;
  open.SetFlag(kCellEntrance, true);
  hero& visitor = g().heroes[12];
  visitor.id = 12;
  visitor.placement.x = 4;
  visitor.placement.y = 5;
  visitor.placement.level = 0;
  visitor.placement.placedAt = mapPoint::Pack(4, 5, 0);
  visitor.placement.PlaceOnMap(kObjectHero, 12);
  ASSERT_EQ(gate.kind, kObjectHero);
  g().players[3].shipyards = {mapPoint::Pack(30, 30, 0)};

  g().RebuildAfterLoad();
  EXPECT_EQ(g().players[3].shipyards, (std::vector<mapPoint>{mapPoint::Pack(4, 5, 0)}));
  EXPECT_EQ(g().players[1].shipyards, (std::vector<mapPoint>{mapPoint::Pack(9, 9, 0)}));
  EXPECT_EQ(gate.kind, kObjectHero) << "the hero stands there again";
  EXPECT_EQ(gate.value, 12u);
}

// The rebuild visits only the cells where it finds something, but as a
// pass over every cell would: a shipyard that lifting a hero off uncovers
// further on is found when the pass gets there, whether the rebuild is
// called or follows a load (which notes the cells as it reads them).
TEST_F(SavedGameFormat, TheRebuildFindsAShipyardALiftUncoversFurtherOn) {
  const mapPoint stand = mapPoint::Pack(2, 1, 0);
  const mapPoint lifted = mapPoint::Pack(20, 30, 0);
  const auto setUp = [this, stand, lifted] {
    mapCell& standing = *g().map.CellAt(stand.x(), stand.y(), 0);
    standing.kind = kObjectHero;
    standing.value = 12;
    standing.SetFlag(kCellEntrance, true);
    *g().map.CellAt(lifted.x(), lifted.y(), 0) = mapCell{};
    // Each saved hero record must be the hero of its slot.
    for (int id = 0; id < hero::kIds; ++id) g().heroes[id].id = id;
    mapOccupant& placement = g().heroes[12].placement;
    placement.x = static_cast<int16_t>(stand.x());
    placement.y = static_cast<int16_t>(stand.y());
    placement.level = 0;
    // The record says the hero was put on another cell, over a shipyard.
    placement.isPlaced = 1;
    placement.placedAt = lifted;
    placement.savedObjectKind = kObjectShipyard;
    placement.savedObjectFlag = 1;
    placement.savedObjectIndex = 3;
    for (player& each : g().players) each.shipyards.clear();
  };
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"called", [this] { g().RebuildAfterLoad(); }},
      {"after a load",
       [this] {
         const std::vector<uint8_t> saved = written([this](ByteWriter& w) { ASSERT_EQ(g().WriteSavedGame(w), 0); });
         std::string problem;
         ASSERT_TRUE(g().LoadGameFromBytes(saved, &problem)) << problem;
       }},
  };
  for (const auto& [way, rebuild] : ways) {
    SCOPED_TRACE(way);
    setUp();
    rebuild();
    EXPECT_EQ(g().players[3].shipyards, (std::vector<mapPoint>{lifted}));
    const mapCell& uncovered = *g().map.CellAt(lifted.x(), lifted.y(), 0);
    EXPECT_EQ(uncovered.kind, kObjectShipyard);
    EXPECT_EQ(g().map.CellAt(stand.x(), stand.y(), 0)->value, 12u) << "the hero stands where it was";
  }
}

}  // namespace
