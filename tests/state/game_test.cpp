// The game object: its state after construction, the player queries, the
// grail dig target, the campaign result, the new-game preparation, and the
// towns and heroes blocks that go through their records' codecs.
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/turn_timer.h"
#include "game/state/game_file_statics.h"
#include "game/state/network_play.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

TEST_F(GameTest, FreshObjectHoldsItsStartingValues) {
  const game& fresh = g();
  EXPECT_EQ(fresh.grailX, -1);
  EXPECT_EQ(fresh.grailY, -1);
  EXPECT_EQ(fresh.grailLevel, 255);
  EXPECT_EQ(fresh.grailRadius, 127);
  EXPECT_EQ(fresh.grailBuried, 0);
  EXPECT_EQ(fresh.obeliskCount, 0);
  EXPECT_EQ(fresh.day, 0);
  EXPECT_EQ(fresh.week, 0);
  EXPECT_EQ(fresh.month, 0);
  EXPECT_EQ(fresh.header.victory.kind, 255);
  EXPECT_EQ(fresh.header.loss.kind, 255);
  EXPECT_EQ(fresh.revealMasks[0], 256);
  EXPECT_EQ(fresh.revealMasks[1], 191);
  EXPECT_EQ(fresh.revealMasks[2], 64);
  EXPECT_EQ(fresh.tutorial, 0);
  for (uint8_t owner : fresh.heroOwner) EXPECT_EQ(owner, kHeroFree);
  for (uint8_t flag : fresh.eliminated) EXPECT_EQ(flag, 0);
  for (const hero& each : fresh.heroes) EXPECT_EQ(each.id, -1);
  // The campaign record starts as a new campaign series does: no bonus,
  // the rules table filled, both carry-over blocks empty.
  EXPECT_EQ(fresh.campaign.carryHeroes[1][7].id, -1);
  EXPECT_EQ(fresh.campaign.carryHeroCount[1], 0);
  EXPECT_EQ(fresh.campaign.bonusChoice, -1);
  EXPECT_EQ(fresh.campaign.carriedArtifact, -1);
  // The table is sampled at two distant entries: the first has a real cap, while the other holds
  // the largest signed 32-bit value, which no 32-bit experience total can exceed.
  EXPECT_EQ(fresh.campaign.scenarioRules[0][0].experienceCap, 6200);
  EXPECT_EQ(fresh.campaign.scenarioRules[7][31].experienceCap, 2147483647);
  EXPECT_EQ(fresh.mapFileName[0], 0);
  EXPECT_TRUE(fresh.towns.empty());
  EXPECT_TRUE(fresh.boats.empty());
  EXPECT_TRUE(fresh.eventRecords.empty());
  EXPECT_EQ(fresh.map.size, 0);
  EXPECT_TRUE(fresh.map.cells.empty());
  for (const player& each : fresh.players) EXPECT_TRUE(each.shipyards.empty());
}

// Counts deletions through a pointer it does not own, so the counter must outlive each probe.
class EventRecordProbe : public type_event_record {
 public:
  explicit EventRecordProbe(int* destroyed) : destroyed_(destroyed) {}
  ~EventRecordProbe() override { ++*destroyed_; }
  uint8_t Kind() const override { return 1; }

 private:
  int* destroyed_;
};

TEST(GameLifetime, DestructionDeletesTheEventRecords) {
  int destroyed = 0;
  {
    // The inner block ends the game's life before the count is read. Nothing clears the records by
    // hand, so both deletions must come from the destructor.
    game scratch;
    scratch.eventRecords.push_back(std::make_unique<EventRecordProbe>(&destroyed));
    scratch.eventRecords.push_back(std::make_unique<EventRecordProbe>(&destroyed));
  }
  EXPECT_EQ(destroyed, 2);
}

// Rewrites both flags of every player, so a call also clears whatever an earlier one set. Leaving
// out the last argument means nobody plays at this machine.
void setHumans(game& target, std::set<int> humans, std::set<int> local = {}) {
  for (int i = 0; i < kPlayerCount; ++i) {
    target.players[i].human = humans.count(i) ? 1 : 0;
    target.players[i].playsHere = local.count(i) ? 1 : 0;
  }
}

TEST_F(GameTest, HumanQueriesReadIndicesAboveSevenAsPlayerZero) {
  setHumans(g(), {0, 3}, {0});
  // Player 0 is human, so indices 9 and -1 both come out human; had they been read as a computer's
  // slot, these would be false.
  EXPECT_TRUE(g().IsHumanPlayer(9));
  EXPECT_TRUE(g().IsHumanPlayer(-1));
  EXPECT_TRUE(g().IsHumanPlayer(3));
  EXPECT_FALSE(g().IsHumanPlayer(4));
  EXPECT_TRUE(g().IsLocalHumanPlayer(0));
  // Player 0 is human and local here, so false shows that this query does not fall back to player
  // 0 the way IsHumanPlayer does.
  EXPECT_FALSE(g().IsLocalHumanPlayer(9));
  EXPECT_FALSE(g().IsLocalHumanPlayer(3));  // human, but not at this machine
  EXPECT_EQ(g().GetLastHumanPlayerIndex(), 3);
  // Player 3 is the highest human: asking from 2 still finds him, asking from 3 leaves only 4 to
  // 7, and asking from 7 leaves nobody, which counts as all computers.
  EXPECT_FALSE(g().AreLaterPlayersComputers(2));
  EXPECT_TRUE(g().AreLaterPlayersComputers(3));
  EXPECT_TRUE(g().AreLaterPlayersComputers(7));
}

TEST_F(GameTest, LocalPlayerIndex) {
  struct Case {
    const char* name;
    int mode;
    std::set<int> humans;
    int current;
    int own;
    int expected;
  };
  // Outside hot seat the answer is this machine's own colour, whoever is moving. In hot seat it is
  // the current player if human, otherwise the highest human: with humans 1, 2 and 5 and computer
  // 3 moving, that is 5. With no humans it is 0, even though the own colour is 6.
  const Case cases[] = {
      {"network game: own colour", 2, {1, 4}, 1, 4, 4},
      {"single player: own colour", 0, {0}, 5, 0, 0},
      {"hot seat, human moving", kMultiplayerHotSeat, {1, 2, 5}, 2, 0, 2},
      {"hot seat, computer moving", kMultiplayerHotSeat, {1, 2, 5}, 3, 0, 5},
      {"hot seat, no current player", kMultiplayerHotSeat, {1, 2}, 12, 0, 2},
      {"hot seat, nobody human", kMultiplayerHotSeat, {}, 3, 6, 0},
  };
  for (const Case& c : cases) {
    setHumans(g(), c.humans);
    gMultiplayerMode = c.mode;
    gTurn.currentPlayerIndex = c.current;
    gOwnPlayerIndex = c.own;
    EXPECT_EQ(g().GetLocalPlayerIndex(), c.expected) << c.name;
    // Comparing addresses shows that the caller gets the game's own player record and not a copy,
    // so changes made through it stick.
    EXPECT_EQ(&g().GetLocalPlayer(), &g().players[c.expected]) << c.name;
  }
}

TEST_F(GameTest, MultiplayerMeansNetworkOrHotSeat) {
  // This relies on the mode and the network flag both being unset when the test starts.
  EXPECT_FALSE(IsMultiplayerGame());
  gMultiplayerMode = kMultiplayerHotSeat;
  EXPECT_TRUE(IsMultiplayerGame());
  // Mode 2 alone is not enough; the game counts as multiplayer only once gNetGameActive is set as
  // well.
  gMultiplayerMode = 2;
  EXPECT_FALSE(IsMultiplayerGame());
  gNetGameActive = 1;
  EXPECT_TRUE(IsMultiplayerGame());
}

TEST_F(GameTest, FindPlayerByNetId) {
  for (int i = 0; i < kPlayerCount; ++i) g().players[i].netId = 100 + i;
  // Players 3 and 6 now share 103, and 106 belongs to nobody.
  g().players[6].netId = 103;
  EXPECT_EQ(g().FindPlayerByNetId(105), 5);
  EXPECT_EQ(g().FindPlayerByNetId(103), 3);  // the lower of two
  EXPECT_EQ(g().FindPlayerByNetId(999), -1);
}

TEST_F(GameTest, PlayerNameOfAnIndexAboveSevenIsPlayerZeros) {
  gPlayerColorNames[0] = "red";
  // The other colours get a different word, so an index that landed on any slot but 0 would show
  // up in the result.
  for (int colour = 1; colour < kPlayerCount; ++colour) gPlayerColorNames[colour] = "other";
  g().players[0].human = 1;
  // With the name "Player" the colour's name is expected instead, with a capital: "red" gives
  // "Red".
  g().players[0].SetName("Player");
  EXPECT_EQ(g().GetPlayerName(8), "Red");
}

TEST_F(GameTest, GrailDigTargetIsStableAndNearTheGrail) {
  struct Grail {
    int x;
    int y;
    int level;
  };
  for (Grail grail : {Grail{50, 40, 0}, Grail{3, 2, 1}, Grail{143, 143, 0}}) {
    g().grailX = static_cast<int16_t>(grail.x);
    g().grailY = static_cast<int16_t>(grail.y);
    g().grailLevel = static_cast<uint8_t>(grail.level);
    const mapPoint first = g().GetGrailDigTarget();
    SeedRandom(99);  // whatever the generator did in between
    EXPECT_EQ(g().GetGrailDigTarget(), first);
    // Coordinates are 10-bit and wrap, so the distance is taken modulo 1024: one below the centre
    // gives 1023, which the second half accepts as -1. The tolerance is 2 either way.
    auto near = [](int value, int centre) {
      const int difference = (value - centre) & 0x3FF;
      return difference <= 2 || difference >= 0x3FE;
    };
    // The centre lies 9 left of the grail and 8 above it, which may fall off the map: for x = 3 it
    // is -6, stored as 1018.
    EXPECT_TRUE(near(first.bits & 0x3FF, (grail.x - 9) & 0x3FF)) << grail.x;
    EXPECT_TRUE(near((first.bits >> 10) & 0x3FF, (grail.y - 8) & 0x3FF)) << grail.y;
    EXPECT_EQ((first.bits >> 20) & 0xF, static_cast<uint32_t>(grail.level));
  }
}

// The target is the one the generator gives from the grail's own seed, and
// asking for it neither reseeds nor advances the shared sequence.
TEST_F(GameTest, GrailDigTargetLeavesTheSharedGeneratorAlone) {
  g().grailX = 50;
  g().grailY = 40;
  g().grailLevel = 0;
  SeedRandom(50 * 67843 + 40 * 81901 + 79451);
  // The order of the draws matters: the x offset takes the first number from the seed and the y
  // offset the second.
  const int dx = RandomBetween(-2, 2);
  const int dy = RandomBetween(-2, 2);

  // Records what the shared sequence gives after one draw, then replays it to the same point. If
  // the target query used up a number or left its own seed behind, the last draw of the test would
  // differ.
  SeedRandom(4321);
  RandomBetween(0, 99);
  const int expectedNext = RandomBetween(0, 1000000);
  SeedRandom(4321);
  RandomBetween(0, 99);
  const uint64_t draws = RandomDrawCount();
  EXPECT_EQ(g().GetGrailDigTarget(), mapPoint::Pack(41 + dx, 32 + dy, 0));
  // The same target as literal numbers: 50 - 9 + 1 and 40 - 8 - 1. The line above computes its
  // offsets with the generator itself, so only this one notices a change in the generator.
  EXPECT_EQ(g().GetGrailDigTarget(), mapPoint::Pack(42, 31, 0)) << "the same target as before";
  EXPECT_EQ(RandomDrawCount(), draws);
  EXPECT_EQ(LastRandomSeed(), 4321);
  EXPECT_EQ(RandomBetween(0, 1000000), expectedNext);
}

TEST_F(GameTest, CampaignScenarioResult) {
  g().setup.difficulty = 2;
  g().campaign.campaignId = 2;
  g().campaign.scenarioIndex = 1;
  g().day = 3;
  g().week = 2;
  g().month = 1;
  g().RecordCampaignScenarioResult();
  EXPECT_EQ(g().campaign.scenarioDays[2][1], 10);  // 3 + 14 + 28 - 35
  // 200 - (10 + 10) / (0 towns + 5), times 1.3.
  EXPECT_EQ(g().campaign.scenarioScore[2][1], 254);
  EXPECT_EQ(g().campaign.scenarioWon[2][1], 1);

  // A record that names no campaign slot changes nothing.
  g().campaign.campaignId = 9;
  g().RecordCampaignScenarioResult();
  // Each index is tried out of range while the other is valid: first campaign 9 with scenario 1,
  // now scenario -3 with campaign 0.
  g().campaign.scenarioIndex = -3;
  g().campaign.campaignId = 0;
  g().RecordCampaignScenarioResult();
  EXPECT_EQ(g().campaign.scenarioWon[0][0], 0);
}

// An event record that notes when it is deleted.
class noticedRecord : public type_event_record {
 public:
  noticedRecord(int number, std::vector<int>& deleted) : number_(number), deleted_(deleted) {}
  ~noticedRecord() override { deleted_.push_back(number_); }
  uint8_t Kind() const override { return 1; }

 private:
  int number_;
  std::vector<int>& deleted_;
};

TEST_F(GameTest, ClearingTheEventRecordsDeletesTheNewestFirst) {
  std::vector<int> deleted;
  for (int i = 0; i < 3; ++i) g().eventRecords.push_back(std::make_unique<noticedRecord>(i, deleted));
  // The records refer to the local vector, so they must be gone before the test returns and the
  // vector with it.
  g().ClearEventRecords();
  EXPECT_TRUE(g().eventRecords.empty());
  // The order has to come from the game's own code, since std::vector does not promise in which
  // order clear() destroys its elements.
  EXPECT_EQ(deleted, (std::vector<int>{2, 1, 0}));
}

TEST_F(GameTest, DaysPlayedStartsAtOne) {
  g().day = 1;
  g().week = 1;
  g().month = 1;
  // Day, week and month each count from 1, so the first day is 1 + 7 + 28 - 35 = 1.
  EXPECT_EQ(g().DaysPlayed(), 1);
}

// Kept outside the test because the member functions of a class local to a function cannot use
// that function's automatic variables.
std::vector<std::string> gPreparationCalls;

TEST_F(GameTest, PrepareNewGame) {
  gPreparationCalls.clear();
  struct preparationWatch : gameEvents {
    void ClearTownScreenSwitch() override { gPreparationCalls.push_back("town switch"); }
    // The state reset's first step forgets the adventure map's selection.
    void ForgetRememberedSelection() override { gPreparationCalls.push_back("reset state"); }
    void AssignPlayerSlots() override { gPreparationCalls.push_back("slots"); }
    void ResetSpellbookState() override { gPreparationCalls.push_back("spell book"); }
  };
  // Static because the test hands out the pointer and does not take it back, so the object must
  // outlive the test body.
  static preparationWatch events;
  SetGameEvents(&events);
  // From here to the call, state is set to what a finished game might leave, so that the checks
  // below fail if the preparation skips one of them.
  gTurnTimer.SetDuration(60000);
  gTurnTimer.Start();
  g().players[4].human = 1;
  g().players[4].heroCount = 3;
  g().subtypeVisitBits[6] = 0xFF;
  g().setup.headerLoaded = 1;
  gMapDimensionsSet = true;
  gMoveBroadcast = 1;
  gGameEnd.over = 1;
  gGameEnd.allEnemiesDefeated = 1;
  gGameEnd.grailFinder = 4;

  g().PrepareNewGame();
  EXPECT_EQ(gGameEnd.over, 0);
  EXPECT_EQ(gGameEnd.allEnemiesDefeated, 0) << "the last game's bonus does not score in the next";
  EXPECT_EQ(gGameEnd.grailFinder, -1);
  EXPECT_FALSE(g().players[4].IsHuman());
  EXPECT_EQ(g().players[4].heroCount, 0);
  EXPECT_EQ(g().players[4].townLossCountdown, 255);
  EXPECT_EQ(g().subtypeVisitBits[6], 0);
  EXPECT_EQ(g().setup.headerLoaded, 0);
  EXPECT_FALSE(gMapDimensionsSet);
  EXPECT_EQ(gMoveBroadcast, 0) << "the new game broadcasts nothing until a turn starts";
  const std::vector<std::string> expected = {"town switch", "reset state", "slots", "spell book"};
  EXPECT_EQ(gPreparationCalls, expected);
  EXPECT_FALSE(gTurnTimer.IsStarted()) << "the turn timer is reset";
  // The timer is global, so its duration is put back and does not carry over into later tests.
  gTurnTimer.SetDuration(0);
}

TEST_F(GameTest, TownsBlockIsACountByteThenEachTown) {
  ByteWriter writer;
  g().WriteTowns(writer);
  ASSERT_TRUE(writer.ok());
  EXPECT_EQ(writer.data(), (std::vector<uint8_t>{0}));

  game other;
  // Seven towns already in place show that reading replaces the array: a reader that appended or
  // did nothing would leave seven.
  other.towns.resize(7);
  ByteReader reader(writer.data());
  ASSERT_TRUE(other.ReadTowns(reader));
  EXPECT_TRUE(other.towns.empty()) << "the array takes the block's count";

  // A count with fewer towns behind it than it says.
  const std::vector<uint8_t> shortBlock = {3};
  ByteReader shortReader(shortBlock);
  EXPECT_FALSE(other.ReadTowns(shortReader));
  // A failed read does not restore the old array: it has already been sized to the count of 3, so
  // the towns are not to be used after false.
  EXPECT_EQ(other.towns.size(), 3u);
  ByteReader empty(std::span<const uint8_t>{});
  EXPECT_FALSE(other.ReadTowns(empty));
}

TEST_F(GameTest, TownsBlockRefusesWhatItCannotHold) {
  ByteWriter writer;
  g().towns.resize(256);
  g().WriteTowns(writer);
  EXPECT_FALSE(writer.ok()) << "the count byte cannot say 256";
  // The refusal comes before any byte is written. Cut to a byte, 256 would become 0 and the block
  // would read back as having no towns.
  EXPECT_EQ(writer.size(), 0u);
}

TEST_F(GameTest, HeroesBlockRefusesAShortBlock) {
  // Fewer bytes than one hero's saved form holds.
  const std::vector<uint8_t> shortBlock(16, 0);
  ByteReader shortReader(shortBlock);
  EXPECT_FALSE(g().ReadHeroes(shortReader));
}

TEST(GameFileStatics, StartAndExit) {
  InitGameFileStatics();
  EXPECT_EQ(gBitTable[0], 1);
  EXPECT_EQ(gBitTable[9], 512);
  // All eight bytes are compared, including the zeros, where a string comparison would stop at the
  // first one.
  EXPECT_EQ(std::memcmp(gSavedGameSignature, "QZSVG\0\0\0", 8), 0);
  EXPECT_EQ(gSavedGameVersion, 17);
  // An assertion, since the loop below indexes the pools and must not run on a shorter array.
  ASSERT_EQ(gTownNamePools.size(), 8u);
  std::set<int> drawn;
  for (int i = 0; i < 16; ++i) drawn.insert(gTownNamePools[3].Draw());
  // Sixteen different numbers with lowest 0 and highest 15 mean that each of 0 to 15 came up
  // exactly once: a pool does not repeat a draw before it runs out.
  EXPECT_EQ(drawn.size(), 16u);
  EXPECT_EQ(*drawn.begin(), 0);
  EXPECT_EQ(*drawn.rbegin(), 15);
  FreeGameFileStatics();
  EXPECT_TRUE(gTownNamePools.empty());
}

}  // namespace
