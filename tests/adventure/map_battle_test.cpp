// Battles started on the map with a recording combat: a battle without a
// human side is estimated and never fought on screen; one with a human is
// handed to combat with the seed; the losers leave play when asked; the
// creatures gained are told. A battle against a human of another machine
// travels as message 1005 and is refused when it cannot be trusted.
#include "game/adventure/adv_net_handler.h"
#include "game/adventure/map_battle.h"
#include "game/adventure/remote_battle.h"
#include "game/combat/combat_manager.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_refusals.h"
#include "game/net/net_session.h"
#include "game/heroes/creature_table.h"
#include "game/shell/input_manager.h"
#include "game/state/army_group.h"
#include "game/state/game_events.h"
#include "game/state/network_play.h"
#include "game/state/turn_state.h"
#include "game/state/turn_timer.h"
#include "tests/adventure/visit_fixture.h"
#include "tests/net/hosted_game.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace adventure_testing;

namespace {

// Written by the fixture's combat while a battle runs and read by the tests afterwards. The first
// three lists grow together, one entry per battle, so the same index in each speaks of the same
// battle; answer goes the other way, from the test to the combat.
struct CombatLog {
  std::vector<mapBattleSetup> fought;
  std::vector<bool> timerPaused;  // the turn timer during each battle
  std::vector<int> defenderIds;  // the setups' heroes may be gone after the battle
  mapBattleResult answer;
};
CombatLog gCombat;

// Gives the visitor 10 creatures of type 5 and player 1's enemy 20 of the same type, so an
// estimate between the two has a clear winner. Battles that reach the screen take their outcome
// from gCombat.answer instead, whatever the armies are.
class MapBattle : public VisitWorld {
 protected:
  void SetUp() override {
    VisitWorld::SetUp();
    // gCombat is a global and outlives each test; without a fresh one, battles from an earlier
    // test would still count in fought.size().
    gCombat = CombatLog{};
    SetMapScreens(&combat);
    // Nobody is out of the game because of these battles.
    for (int i = 0; i < kPlayerCount; ++i) g().players[i].townCount = 1;
    visitor->army.Clear();
    visitor->army.Add(5, 10, 0);
    enemy = &addHero(9, 1, 12, 10);
    enemy->army.Clear();
    enemy->army.Add(5, 20, 0);
  }
  void TearDown() override { VisitWorld::TearDown(); }
  // Combat notes each battle and answers what the test chose.
  struct notedCombat : TestMapScreens {
    bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
      gCombat.fought.push_back(setup);
      // Sampled while the battle runs, because the timer goes on again before StartAdventureBattle
      // returns and a test could no longer see the pause.
      gCombat.timerPaused.push_back(gTurnTimer.IsPaused());
      // Taken now and not from the stored setup later: fought keeps the setup's pointers, and a
      // battle on copies of the heroes leaves nothing behind them. -1 stands for no defending
      // hero.
      gCombat.defenderIds.push_back(setup.defender ? setup.defender->id : -1);
      result = gCombat.answer;
      return true;
    }
  };
  notedCombat combat;
  // Starts a battle at (12, 10) with seed 77 and returns its outcome: 0 when the attacker wins, 1
  // when the defender wins, -1 when both lose. A null defender means the neutrals army and
  // defending player -1, so such a test fills neutrals first if their numbers matter.
  int fight(hero* attacker, hero* defender, bool removeLoser, town* place = nullptr) {
    return StartAdventureBattle(*manager,
                                {.position = at(),
                                 .attacker = attacker,
                                 .attackingArmy = &attacker->army,
                                 .defendingPlayer = defender ? defender->owner : -1,
                                 .defendingTown = place,
                                 .defender = defender,
                                 .defendingArmy = defender ? &defender->army : &neutrals,
                                 .seed = 77},
                                removeLoser ? defeatedHeroes::kRemoved : defeatedHeroes::kStay);
  }

  hero* enemy = nullptr;
  armyGroup neutrals;
};

// The estimate sets 10 creatures against 20 of the same type, so the defender wins without
// RunBattle being called. The visitor keeps its owner although removal was asked for: the beaten
// side of an estimated battle stays.
TEST_F(MapBattle, TwoComputerSidesAreEstimatedAndNobodyIsRemoved) {
  g().players[0].human = 0;
  g().players[1].human = 0;
  EXPECT_EQ(fight(visitor, enemy, true), 1) << "the stronger defender";
  EXPECT_TRUE(gCombat.fought.empty()) << "no battle screen";
  EXPECT_EQ(visitor->owner, 0);
  EXPECT_EQ(enemy->owner, 1);
  // The running mark must be down again on this path too, where no battle screen was opened.
  EXPECT_EQ(gAdventureBattleRunning, 0);
}

// Player 0 is human here and the neutrals have no player, which is enough to bring the battle to
// the screen. The setup must carry the caller's seed, the square's x and the live army of the
// visitor, not a copy.
TEST_F(MapBattle, NeutralsAgainstAHumanAreFoughtWithTheSeed) {
  neutrals.Add(5, 100, 0);
  gCombat.answer.outcome = 0;
  EXPECT_EQ(fight(visitor, nullptr, true), 0);
  ASSERT_EQ(gCombat.fought.size(), 1u);
  EXPECT_EQ(gCombat.fought[0].seed, 77);
  EXPECT_EQ(gCombat.fought[0].defendingPlayer, -1);
  EXPECT_EQ(gCombat.fought[0].x, 12);
  EXPECT_EQ(gCombat.fought[0].attackingArmy, &visitor->army);
  EXPECT_EQ(gAdventureBattleRunning, 0);
  EXPECT_EQ(visitor->owner, 0);
}

TEST_F(MapBattle, TheTurnTimerStandsStillDuringTheBattle) {
  // The timer needs a duration and a start, since only a running timer can show that the battle
  // paused it and that it went on afterwards.
  gTurnTimer.SetDuration(60000);
  gTurnTimer.Start();
  neutrals.Add(5, 100, 0);
  gCombat.answer.outcome = 0;
  fight(visitor, nullptr, true);
  EXPECT_EQ(gCombat.timerPaused, (std::vector<bool>{true}));
  EXPECT_FALSE(gTurnTimer.IsPaused()) << "it runs again after";
  EXPECT_TRUE(gTurnTimer.IsStarted());
  // The timer is global, so it is put back to no duration and reset before the next test.
  gTurnTimer.SetDuration(0);
  gTurnTimer.Reset();
}

// With removal asked, outcome 0 takes the defender out, 1 the attacker and -1 both, each ending
// with owner -1. Without it both owners stand, even after -1.
TEST_F(MapBattle, TheLosersLeavePlayOnlyWhenAsked) {
  struct Case {
    int outcome;
    bool removeLoser;
    int attackerOwner, defenderOwner;
  };
  const Case cases[] = {
      {0, true, 0, -1}, {1, true, -1, 1}, {-1, true, -1, -1}, {0, false, 0, 1}, {-1, false, 0, 1},
  };
  for (const Case& each : cases) {
    // The cases share the two heroes, and one that lost in the case before has owner -1. It joins
    // its player again first, or the next case would start with a hero out of play.
    if (visitor->owner != 0) visitor->JoinPlayer(0, at(10, 10), false);
    if (enemy->owner != 1) enemy->JoinPlayer(1, at(12, 10), false);
    gCombat.answer.outcome = each.outcome;
    EXPECT_EQ(fight(visitor, enemy, each.removeLoser), each.outcome);
    EXPECT_EQ(visitor->owner, each.attackerOwner) << each.outcome << " " << each.removeLoser;
    EXPECT_EQ(enemy->owner, each.defenderOwner) << each.outcome << " " << each.removeLoser;
  }
}

// The beaten defender is off the map (and the other machines told so)
// before the winner's level-up asks its questions.
TEST_F(MapBattle, TheBeatenDefenderLeavesBeforeTheWinnersLevelUp) {
  // Stands in for the level-up window and notes who owns the beaten hero at the moment of the
  // question. An owner of -1 there proves the order, which the state after the battle could not
  // show.
  struct levelUpWatch : gameEvents {
    const hero* beaten = nullptr;
    std::vector<int> beatenOwnerAsked;
    int RunLevelUpWindow(hero&, int, int, int, bool) override {
      beatenOwnerAsked.push_back(beaten->owner);
      // Reports the window as closed by time, so the level-up goes on without a choice from the
      // test.
      return kLevelUpClosedByTime;
    }
  } watch;
  watch.beaten = enemy;
  // watch is local to this test: it is registered just before the battle and taken out right after
  // it, so that no later event reaches an object that is gone.
  SetGameEvents(&watch);
  const int level = visitor->level;
  // More than the visitor's level accounts for, so the win brings at least one level-up and with
  // it a question.
  visitor->experience = 5000;
  gCombat.answer.outcome = 0;
  EXPECT_EQ(fight(visitor, enemy, true), 0);
  SetGameEvents(nullptr);
  EXPECT_GT(visitor->level, level);
  ASSERT_FALSE(watch.beatenOwnerAsked.empty()) << "the winner was asked";
  EXPECT_EQ(watch.beatenOwnerAsked.front(), -1);
  EXPECT_EQ(enemy->owner, -1);
}

TEST_F(MapBattle, AGarrisonHeroBeatenInItsTownLeavesPlay) {
  // The list is sized before the reference is taken; resizing it later could move the towns and
  // leave keep dangling.
  g().towns.resize(1);
  town& keep = g().towns[0];
  keep.owner = 1;
  // The town and the hero must name each other's side: the hero is in the town as its garrison
  // hero, and both belong to player 1.
  keep.garrisonHero = static_cast<int8_t>(enemy->id);
  gCombat.answer.outcome = 0;
  EXPECT_EQ(fight(visitor, enemy, true, &keep), 0);
  EXPECT_EQ(enemy->owner, -1);
  ASSERT_EQ(gCombat.fought.size(), 1u);
  EXPECT_EQ(gCombat.fought[0].defendingTown, &keep);
}

// One creature is told with "A" and the singular name, more with their number and the plural. Type
// 122 has an empty name, so "3 " and " join your army." meet with two spaces between them.
TEST_F(MapBattle, CreaturesGainedAreToldByTheirNumber) {
  struct Case {
    int count, type;
    std::string text;
  };
  const Case cases[] = {
      {1, 5, std::string("A ") + CreatureName(5, false) + " joins your army."},
      {3, 5, std::string("3 ") + CreatureName(5, true) + " join your army."},
      {3, 122, "3  join your army."},
  };
  for (const Case& each : cases) {
    shown.clear();
    // In order: the outcome, the number gained and the creature type. The neutral army stays
    // empty, as only the recorded answer matters here.
    gCombat.answer = mapBattleResult{0, each.count, each.type, false, false};
    // Each message needs its answer queued before the fight. The defender's win below queues none,
    // because it shows no message.
    answer();
    fight(visitor, nullptr, false);
    EXPECT_EQ(texts(), std::vector<std::string>{each.text});
  }
  // A defender's win tells nothing.
  shown.clear();
  gCombat.answer = mapBattleResult{1, 3, 5, false, false};
  fight(visitor, nullptr, false);
  EXPECT_TRUE(shown.empty());
}

}  // namespace

// Battles between machines: this machine plays the defender (player 1)
// while player 0 attacks from another machine, or the reverse.
class RemoteBattle : public MapBattle {
 protected:
  // The machine starts out as the defender's with player 0 on turn, the state in which a request
  // from player 0 is accepted. Gold of 100 and 200 lets a test tell the local amounts from those a
  // message brings.
  void SetUp() override {
    MapBattle::SetUp();
    gNetTurnPlayer = 0;
    g().players[0].human = 1;
    g().players[1].human = 1;
    g().players[0].resources[6] = 100;
    g().players[1].resources[6] = 200;
    defendHere();
  }
  // These globals outlive the fixture, so they go back to a local game before the base fixture is
  // taken down.
  void TearDown() override {
    gNetTurnPlayer = 0;
    gOwnPlayerIndex = 0;
    gNetGameActive = 0;
    MapBattle::TearDown();
  }
  // playsHere and gOwnPlayerIndex change together in this method and in attackHere, so the two
  // never disagree about which player sits at this machine.
  void defendHere() {
    g().players[0].playsHere = 0;
    g().players[1].playsHere = 1;
    gOwnPlayerIndex = 1;
  }
  void attackHere() {
    g().players[0].playsHere = 1;
    g().players[1].playsHere = 0;
    gOwnPlayerIndex = 0;
  }
  // The request for visitor against enemy at (12, 10), seed 77, as the
  // attacker's machine sends it.
  remoteBattleMessage request() const {
    // Built from the live heroes, so it holds their armies and the players' gold as they are at
    // the call. Tests that need other values change the returned message, which leaves the game
    // untouched.
    return MakeRemoteBattleMessage({.position = at(),
                                    .attacker = visitor,
                                    .attackingArmy = &visitor->army,
                                    .defendingPlayer = 1,
                                    .defender = enemy,
                                    .defendingArmy = &enemy->army,
                                    .seed = 77});
  }
  static netMessagePtr sent(const remoteBattleMessage& battle, int sender) {
    ByteWriter writer;
    battle.write(writer);
    netMessagePtr message = MakeNetMessage(kMessageRemoteBattle, writer.data());
    // The colour names the player the message comes from, and the receiver checks it against the
    // turn or the expected opponent; the payload does not decide it.
    message->colour = sender;
    return message;
  }
  // Returns what the handler wrote to stderr: an empty string means the message was taken or held
  // without complaint, anything else holds the refusal with its cause. The message is handed over
  // and is gone for the caller.
  std::string handle(netMessagePtr message) {
    testing::internal::CaptureStderr();
    handler.HandleMessage(std::move(message));
    return testing::internal::GetCapturedStderr();
  }
  CAdvMgrNetMsgHandler handler;
};

// Reads four bytes, lowest first, as a signed number. The offset need not be a multiple of four,
// but four bytes must remain from it on, because subspan does not check.
int32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
  ByteReader reader(std::span<const uint8_t>(bytes).subspan(at, 4));
  return reader.i32();
}

// One battle of every part: an attacking hero, a town, no defending hero.
remoteBattleMessage goldenBattle() {
  remoteBattleMessage battle;
  // The packed point has x from bit 0, y from bit 10 and z from bit 20: 12 + 10 * 1024 + 1048576
  // is 0x10280C, the bytes 12, 0x28, 0x10 that open the payload.
  battle.position = mapPoint::Pack(12, 10, 1);
  battle.hasAttacker = true;
  battle.hasTown = true;
  battle.seed = 77;
  battle.retreat = 1;
  battle.attackingPlayer = 0;
  battle.attackingGold = 1500;
  battle.defendingPlayer = 1;
  battle.defendingGold = 2500;
  battle.attackingArmy.type[0] = 5;
  battle.attackingArmy.count[0] = 10;
  // The last slot, where the attacking army uses the first: together they pin both ends of the
  // seven type words and the seven count words.
  battle.defendingArmy.type[6] = 7;
  battle.defendingArmy.count[6] = 3;
  town& keep = battle.defendingTown;
  keep.id = 2;
  keep.owner = 1;
  keep.available[0] = 7;
  keep.bonusResourceKind = 3;
  keep.extraCreature = 4;
  keep.extraAvailable = 9;
  keep.guildSpells[0][0] = 11;
  keep.guildSpellCount[0] = 1;
  std::snprintf(keep.name, sizeof keep.name, "Keep");
  keep.bannedSpells[0] = 0x80000001u;
  keep.garrisonArmy.type[0] = 6;
  keep.garrisonArmy.count[0] = 2;
  keep.outsideDwellings[0] = 13;
  // The masks differ in their high halves, 2 against 1, while the low halves are both 0x400.
  // Swapped masks or swapped halves would therefore show up in the golden words.
  keep.standingBuildings = 0x0000000200000400ull;
  keep.builtBuildings = 0x0000000100000400ull;
  keep.allowedBuildings = 0x00000FFFFFFFFFFFull;
  hero& rider = battle.attacker;
  rider.id = 3;
  rider.owner = 0;
  rider.heroClass = 1;
  rider.army.type[0] = 5;
  rider.army.count[0] = 10;
  rider.backpack[0] = artifactEntry{10, -1};
  rider.backpackCount = 1;
  return battle;
}

// Pins the layout that both machines must agree on. The 20 byte header is followed by 2740 bytes:
// 36 up to the first army, two armies of 56, a town of 348 and two heroes of 1122 each. A changed
// width or order breaks play between machines.
TEST(RemoteBattleMessage, TheGoldenBytesOfABattleRequest) {
  ByteWriter writer;
  goldenBattle().write(writer);
  netMessagePtr message = MakeNetMessage(kMessageRemoteBattle, writer.data());
  const std::vector<uint8_t> bytes = NetMessageBytes(*message);
  ASSERT_EQ(bytes.size(), 2760u);
  EXPECT_EQ(wordAt(bytes, 8), 1005);
  EXPECT_EQ(wordAt(bytes, 12), 2760);
  const std::vector<uint8_t> payload(bytes.begin() + 20, bytes.end());
  const std::vector<uint8_t> head(payload.begin(), payload.begin() + 20);
  EXPECT_EQ(head, (std::vector<uint8_t>{12, 0x28, 0x10, 1, 1, 0, 0, 0, 77, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
  // Offsets count from the start of the payload, written as the start of a part plus the place
  // within it. The defending army starts at 92, and its count for slot 6 lies after seven type
  // words and six counts: 28 + 24 = 52.
  const std::pair<size_t, int32_t> words[] = {
      {20, 0}, {24, 1500}, {28, 1}, {32, 2500},           // the players and their gold
      {36, 5}, {36 + 28, 10}, {92 + 24, 7}, {92 + 52, 3},  // the armies
      {148 + 48, 3}, {148 + 52, 4}, {148 + 60, 11},        // the town: bonus kind, extra creature, guild
      {148 + 200, static_cast<int32_t>(0x80000001u)},      // banned spells
      {148 + 212, 6}, {148 + 240, 2}, {148 + 268, 13},     // garrison, dwellings outside
      {148 + 324, 0x400}, {148 + 328, 2}, {148 + 332, 0x400}, {148 + 336, 1}, {148 + 344, 0xFFF},
      {496 + 26, 3}, {496 + 44, 1}, {496 + 141, 5}, {496 + 141 + 28, 10}, {496 + 441, 10},  // the attacker
      {1618 + 26, -1}, {1618 + 141, -1},                  // no defending hero: a fresh record
  };
  for (const auto& [at, value] : words) EXPECT_EQ(wordAt(payload, at), value) << "at " << at;
  // These fields are single bytes, so reading them as words would mix in their neighbours.
  EXPECT_EQ(payload[148 + 0], 2);
  EXPECT_EQ(payload[148 + 1], 1);
  EXPECT_EQ(payload[148 + 14], 7);
  EXPECT_EQ(payload[148 + 56], 9);
  EXPECT_EQ(payload[148 + 180], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&payload[148 + 185])), "Keep");
  EXPECT_EQ(payload[496 + 30], 0);
  // The whole message, pinned.
  EXPECT_EQ(crc32(0, bytes.data(), static_cast<uInt>(bytes.size())), 4035745647u);

  // Reading the payload and writing it again must give the same bytes, which shows that the reader
  // loses or alters nothing that the writer put there.
  remoteBattleMessage back;
  ByteReader reader(payload);
  ASSERT_TRUE(back.read(reader));
  ByteWriter again;
  back.write(again);
  EXPECT_EQ(again.data(), payload);
}

// Each case spoils one field of a payload that reads well otherwise, so a refusal can only come
// from the check on that field.
TEST(RemoteBattleMessage, CorruptPayloadsAreRefused) {
  ByteWriter writer;
  goldenBattle().write(writer);
  const std::vector<uint8_t> golden = writer.data();
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
  };
  const Case cases[] = {
      {"flag 2", 3, 2},           {"outcome 2", 12, 2},         {"attacker 8", 20, 8},
      {"defender -2", 28, -2},    {"creature 500", 36, 500},    {"negative count", 36 + 28, -1},
      {"town type 9", 148 + 4, 9}, {"bonus kind 7", 148 + 48, 7}, {"hero 500", 496 + 26, 500},
  };
  for (const Case& each : cases) {
    std::vector<uint8_t> bad = golden;
    // The values at these two offsets are single bytes. A whole word at offset 3 would also
    // overwrite bytes 4 to 6, and the refusal could come from those instead.
    if (each.at == 3 || each.at == 148 + 4) {
      bad[each.at] = static_cast<uint8_t>(each.value);
    } else {
      ByteWriter word;
      word.i32(each.value);
      std::copy(word.data().begin(), word.data().end(), bad.begin() + static_cast<std::ptrdiff_t>(each.at));
    }
    remoteBattleMessage read;
    ByteReader reader(bad);
    EXPECT_FALSE(read.read(reader)) << each.what;
  }
  // One byte short at the very end: every field but the last is whole, and the read must still
  // fail.
  std::vector<uint8_t> shortPayload(golden.begin(), golden.end() - 1);
  remoteBattleMessage read;
  ByteReader reader(shortPayload);
  EXPECT_FALSE(read.read(reader));
}

TEST(RemoteBattleMessage, TheDefendersLevelUpTravelsWithItsChecks) {
  hero winner;
  winner.id = 9;
  winner.skillLevel[4] = 2;
  winner.primarySkills[1] = 5;
  winner.skillCount = 1;
  ByteWriter writer;
  defenderLevelUpMessage::Of(winner).write(writer);
  // The writer holds the payload alone, while kTotalLength counts the 20 byte message header as
  // well.
  ASSERT_EQ(writer.size() + 20, defenderLevelUpMessage::kTotalLength);
  defenderLevelUpMessage back;
  ByteReader reader(writer.data());
  ASSERT_TRUE(back.read(reader));
  hero copy;
  back.ApplyTo(copy);
  EXPECT_EQ(copy.skillLevel[4], 2);
  EXPECT_EQ(copy.primarySkills[1], 5);
  EXPECT_EQ(copy.skillCount, 1);
  std::vector<uint8_t> bad = writer.data();
  // The skill levels start at payload byte 4 with one byte each, so this is skill 4, raised from
  // level 2 to a level that does not exist.
  bad[4 + 4] = 4;  // a fourth skill level
  ByteReader badReader(bad);
  EXPECT_FALSE(back.read(badReader));
  // More known skills than the count says.
  std::vector<uint8_t> uncounted = writer.data();
  // Skill 5 becomes known beside skill 4, which makes two known skills against a skillCount of 1.
  uncounted[4 + 5] = 1;
  ByteReader uncountedReader(uncounted);
  EXPECT_FALSE(back.read(uncountedReader));
}

// Between two human machines the defender's owner picks its level-up
// skills: here the level-up runs first, then the owner's picks stand, the
// list of learned skills in order.
class TwoHumanMachines : public RemoteBattle {
 protected:
  // The visitor's player sits here and the enemy's owner on the other machine, so a win for the
  // enemy makes this machine wait for picks. A failed ASSERT in SetUp keeps the test body from
  // running without a session.
  void SetUp() override {
    RemoteBattle::SetUp();
    ASSERT_TRUE(network.ready());
    gNetGameActive = 1;
    attackHere();
  }
  // The picks as they arrive from the colour's machine, before the wait
  // for them opens; cut short by a byte when asked.
  static void arrive(const defenderLevelUpMessage& picks, int colour, bool cut = false) {
    ByteWriter writer;
    picks.write(writer);
    std::vector<uint8_t> payload = writer.data();
    if (cut) payload.pop_back();
    netMessagePtr message = MakeNetMessage(kMessageDefenderLevelUp, payload);
    message->colour = colour;
    gNetMessenger->QueueMessage(std::move(message));
  }
  net_testing::HostedGame network;
};

TEST_F(TwoHumanMachines, TheDefendersLevelUpRunsThenItsOwnersPicksStand) {
  // Starts from no skills at all, so the list holds just 9 and then 4, in the order they are
  // learned below.
  for (int skill = 0; skill < hero::kSecondarySkills; ++skill) enemy->SetSecondarySkill(skill, 0);
  enemy->AddSecondarySkill(9, 2);
  enemy->AddSecondarySkill(4, 1);
  enemy->level = 1;
  enemy->experience = 1000;
  defenderLevelUpMessage picks = defenderLevelUpMessage::Of(*enemy);
  // Sevens in all four mark the picks apart from what the level-up on this machine gives.
  std::fill(std::begin(picks.primarySkills), std::end(picks.primarySkills), int8_t{7});
  picks.skillLevel[9] = 0;  // what the owner's copy knows, whatever this one did
  picks.skillLevel[2] = 1;
  picks.skillLevel[20] = 1;
  // Must match the levels above, or the message is refused: skill 9 is gone, 4 is kept, 2 and 20
  // are new, which makes three.
  picks.skillCount = 3;
  arrive(picks, 1);
  gCombat.answer.outcome = 1;
  fight(visitor, enemy, false);
  EXPECT_EQ(GetNextNetMessage(false), nullptr) << "the wait took the picks";
  EXPECT_EQ(enemy->level, 2) << "the level-up ran";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(enemy->primarySkills[i], 7) << "and the picks came after it";
  EXPECT_EQ(enemy->skillCount, 3);
  // Skill 4 stood second behind 9 and moves up to the first place; the new skills follow in the
  // order of their numbers, 2 before 20.
  EXPECT_EQ(enemy->GetSkillAtPosition(0), 4);
  EXPECT_EQ(enemy->GetSkillAtPosition(1), 2);
  EXPECT_EQ(enemy->GetSkillAtPosition(2), 20);
  EXPECT_EQ(enemy->skillPosition[9], 0);
  for (int skill : {2, 4, 20}) EXPECT_EQ(enemy->skillLevel[skill], 1);
  EXPECT_EQ(enemy->skillLevel[9], 0);
}

// The owner's machine leaves before its picks come: a computer plays the
// hero from then on, and its level-up is picked here.
TEST_F(TwoHumanMachines, TheOwnerLeavingDuringTheWaitLevelsTheHeroUpHere) {
  g().players[0].netId = gOwnNetId.load();
  // The drop message names a network id and not a colour; 501 is what ties it to player 1.
  g().players[1].netId = 501;
  enemy->level = 1;
  enemy->experience = 1000;
  gNetMessenger->QueueMessage(MakeNetWordMessage(kNetMsgPlayerDropped, 501));
  gCombat.answer.outcome = 1;
  fight(visitor, enemy, false);
  EXPECT_FALSE(g().players[1].IsHuman()) << "the owner's colour is a computer's";
  EXPECT_EQ(enemy->level, 2) << "the level-up ran here";
}

// Picks from another player than the hero's owner, for a hero outside the
// game's 128 or for another hero, or cut short, are refused with a line:
// neither the level-up nor the picks happen on this machine.
TEST_F(TwoHumanMachines, PicksNotFromTheOwnerOrForAnotherHeroAreRefused) {
  struct Case {
    const char* cause;
    int colour;
    int heroId;
    bool cut;
  };
  // The enemy belongs to player 1, so colours 2 and 0 are wrong senders. hero::kIds is the first
  // id past the last hero and -1 lies just below the first; the visitor's id is valid but not the
  // hero that is waiting.
  const Case cases[] = {
      {"not the hero's owner", 2, enemy->id, false},
      {"not the hero's owner", 0, enemy->id, false},
      {"bad hero", 1, hero::kIds, false},
      {"bad hero", 1, -1, false},
      {"bad hero", 1, visitor->id, false},
      {"wrong length", 1, enemy->id, true},
  };
  for (const Case& each : cases) {
    // Set anew for each case, so a level-up that ran by mistake would show as level 2 in the case
    // that caused it.
    enemy->level = 1;
    enemy->experience = 1000;
    const int8_t attack = enemy->primarySkills[0];
    defenderLevelUpMessage picks = defenderLevelUpMessage::Of(*enemy);
    std::fill(std::begin(picks.primarySkills), std::end(picks.primarySkills), int8_t{7});
    picks.heroId = each.heroId;
    arrive(picks, each.colour, each.cut);
    gCombat.answer.outcome = 1;
    // Refusals keep state between messages and several cases share a cause, so each case starts
    // from a clean slate and must produce its own line.
    ResetNetRefusals();
    testing::internal::CaptureStderr();
    fight(visitor, enemy, false);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line =
        "refused network message 1011 from player " + std::to_string(each.colour) + ": " + each.cause;
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(enemy->level, 1) << each.cause;
    EXPECT_EQ(enemy->primarySkills[0], attack) << each.cause;
    // The refused message has been taken off the queue; left there, it would be read in the next
    // case.
    EXPECT_EQ(GetNextNetMessage(false), nullptr) << each.cause;
  }
}

TEST_F(RemoteBattle, AnAskedBattleIsFoughtHereWithTheSendersSeedAndGold) {
  remoteBattleMessage battle = request();
  // Amounts unlike the local 100 and 200, so the checks below show that the sender's gold replaces
  // this machine's before the battle counts.
  battle.attackingGold = 1111;
  battle.defendingGold = 2222;
  gCombat.answer.outcome = 1;
  EXPECT_EQ(handle(sent(battle, 0)), "");
  ASSERT_EQ(gCombat.fought.size(), 1u);
  EXPECT_EQ(gCombat.fought[0].seed, 77);
  EXPECT_EQ(gCombat.fought[0].position, at());
  EXPECT_EQ(gCombat.fought[0].defendingPlayer, 1);
  EXPECT_EQ(gCombat.defenderIds[0], enemy->id);
  EXPECT_NE(gCombat.fought[0].defender, enemy) << "the battle is fought on copies";
  EXPECT_EQ(g().players[0].resources[6], 1111);
  EXPECT_EQ(g().players[1].resources[6], 2222);
  EXPECT_EQ(gBattlePlayers[0], 0);
  EXPECT_EQ(gBattlePlayers[1], 1);
  EXPECT_EQ(visitor->owner, 0) << "the defender's machine removes nobody";
}

// A request is taken only from the player on turn, only where the defender plays, and only with
// outcome 0. Each case breaks one of these conditions and keeps the other two.
TEST_F(RemoteBattle, UnaskedOrUntrustedBattlesAreRefused) {
  struct Case {
    const char* cause;
    int sender;
    int outcome;
    bool defenderHere;
  };
  const Case cases[] = {
      {"not the player whose turn it is", 1, 0, true},
      {"the defender does not play here", 0, 0, false},
      {"not a request", 0, 1, true},
  };
  for (const Case& each : cases) {
    // The side is set in each round, since the case before may have left the machine on the other
    // one.
    if (each.defenderHere) defendHere();
    else attackHere();
    remoteBattleMessage battle = request();
    battle.outcome = each.outcome;
    // A refused request must leave no trace: had its gold been applied before the checks, player 0
    // would hold 9999 instead of 100.
    battle.attackingGold = 9999;
    const std::string said = handle(sent(battle, each.sender));
    EXPECT_NE(said.find(each.cause), std::string::npos) << said;
    EXPECT_NE(said.find("1005"), std::string::npos) << said;
    EXPECT_TRUE(gCombat.fought.empty()) << each.cause;
    EXPECT_EQ(g().players[0].resources[6], 100) << each.cause;
  }
  // Too short, and a hero the game does not hold.
  netMessagePtr cut = sent(request(), 0);
  cut->payload.pop_back();
  EXPECT_NE(handle(std::move(cut)).find("wrong length"), std::string::npos);
  remoteBattleMessage stranger = request();
  // The length is right this time, so it is the content that is refused: hero ids end below
  // hero::kIds, which is 128.
  stranger.defender.id = 200;
  EXPECT_NE(handle(sent(stranger, 0)).find("bad battle"), std::string::npos);
  EXPECT_TRUE(gCombat.fought.empty());
}

// While the hold is on, the request is kept as the pending message, with neither a battle nor a
// refusal. Once it is off, the message is taken out, which passes its ownership on, and handled
// like a fresh one.
TEST_F(RemoteBattle, AHeldBattleWaitsForTheHoldToEnd) {
  handler.SetHold(true);
  EXPECT_EQ(handle(sent(request(), 0)), "");
  EXPECT_TRUE(gCombat.fought.empty());
  ASSERT_NE(handler.GetPendingMessage(), nullptr);
  EXPECT_EQ(handler.GetPendingMessage()->type, 1005);
  handler.SetHold(false);
  handle(handler.TakePendingMessage());
  EXPECT_EQ(gCombat.fought.size(), 1u);
}

// A computer attacker here against a human defender on another machine: the
// defender's machine answers, or the battle is called off.
class RemoteDefender : public RemoteBattle {
 protected:
  void SetUp() override {
    RemoteBattle::SetUp();
    ASSERT_TRUE(network.ready());
    gNetGameActive = 1;
    attackHere();
    // Comes after the base SetUp, which makes both players human. A computer attacker has nobody
    // here to watch, so the battle is left to the defender's machine.
    g().players[0].human = 0;
  }
  // What the defender's machine answers, arrived before the wait for it
  // opens.
  static void answerWith(netMessagePtr message) { gNetMessenger->QueueMessage(std::move(message)); }
  net_testing::HostedGame network;
};

// The answer is the request sent back with the outcome, the gold and the armies after the battle.
// This machine takes them over, so the visitor goes from 10 creatures to 7, and then removes the
// loser itself.
TEST_F(RemoteDefender, TheDefendersAnswerDecidesTheBattle) {
  remoteBattleMessage answer = request();
  answer.outcome = 0;
  answer.defendingGold = 4242;
  answer.attackingGold = 77;
  answer.attackingArmy.count[0] = 7;
  // The message holds the attacking army twice, on its own and inside the hero, so both copies are
  // given the same losses.
  answer.attacker.army.count[0] = 7;
  answerWith(sent(answer, 1));
  EXPECT_EQ(fight(visitor, enemy, true), 0);
  EXPECT_TRUE(gCombat.fought.empty()) << "the attacker's machine does not fight";
  EXPECT_EQ(g().players[1].resources[6], 4242);
  EXPECT_EQ(g().players[0].resources[6], 77);
  EXPECT_EQ(visitor->army.count[0], 7);
  EXPECT_EQ(enemy->owner, -1) << "the beaten defender leaves play";
}

// A human attacker would normally fight on this machine too; with quick combat chosen on both
// sides it waits for the answer, just as a computer attacker does.
TEST_F(RemoteDefender, AHumanAttackerWaitsTooWhenBothChoseQuickCombat) {
  g().players[0].human = 1;
  g().players[0].quickCombat = 1;
  g().players[1].quickCombat = 1;
  remoteBattleMessage answer = request();
  answer.outcome = 0;
  answerWith(sent(answer, 1));
  EXPECT_EQ(fight(visitor, enemy, true), 0);
  EXPECT_TRUE(gCombat.fought.empty()) << "the hidden battle is fought on the defender's machine alone";
  EXPECT_EQ(enemy->owner, -1);
  EXPECT_TRUE(IsHiddenBattleBetweenMachines(0, 1));
  g().players[1].quickCombat = 0;
  EXPECT_FALSE(IsHiddenBattleBetweenMachines(0, 1)) << "one chose to watch: both fight it";
}

// Calling off counts as outcome 1 for the caller, yet neither hero is removed although removal was
// asked, and armies and gold stay as they were before the battle.
TEST_F(RemoteDefender, WithoutASoundAnswerTheBattleIsCalledOff) {
  const int attackers = visitor->army.count[0];
  // An answer for another battle, one from another player, then no answer:
  // the defender's machine left.
  remoteBattleMessage other = request();
  // Only the seed differs from the 77 of the battle being waited for, which is enough to tell that
  // the answer belongs to another one.
  other.seed = 78;
  other.outcome = 0;
  remoteBattleMessage stranger = request();
  stranger.outcome = 0;
  // Matches the id in the drop message below, so that message speaks of the defender's machine.
  g().players[1].netId = 4242;
  netMessagePtr answers[] = {sent(other, 1), sent(stranger, 2), MakeNetWordMessage(kNetMsgPlayerDropped, 4242)};
  for (netMessagePtr& each : answers) {
    // Read before the message is moved away, after which the pointer is null. The two battle
    // answers are refused with a line; a machine that left is no refusal and prints nothing.
    const bool said = each->type == kMessageRemoteBattle;
    answerWith(std::move(each));
    testing::internal::CaptureStderr();
    EXPECT_EQ(fight(visitor, enemy, true), 1);
    const std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.empty(), !said) << line;
    EXPECT_EQ(visitor->owner, 0);
    EXPECT_EQ(enemy->owner, 1);
    EXPECT_EQ(visitor->army.count[0], attackers);
    EXPECT_EQ(g().players[1].resources[6], 200);
  }
}

TEST_F(RemoteBattle, AFailedSendEndsTheGameAsAFailure) {
  // The fixture starts as the defender's machine, but it is the attacker's that has to send the
  // request.
  attackHere();
  gNetGameActive = 1;  // but no session to send through
  // EXPECT_EXIT runs the fight in a child process, so the exit with code 1 ends that process and
  // the test run goes on. The text is looked for in the child's stderr.
  EXPECT_EXIT(fight(visitor, enemy, true), ::testing::ExitedWithCode(1), "could not be sent");
}
