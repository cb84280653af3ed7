// Attacks on a siege's works in a hidden battle: the siege targets and
// what damage does to each, a wall shot's damage and aim (a miss lands on
// a wall section nearby), the wall-attack row of each attacker, an attack
// moving on when its target falls, and the explosion frame a hit takes
// effect on.
#include "game/combat/combat_manager.h"
#include "game/combat/siege_targets.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/movement_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kCatapultHex = 35;
// Pieces of the targets 0-7 and the covers of the towers and the keep.
constexpr int kTargetPieces[8] = {5, 6, 8, 9, 10, 12, 13, 14};

// A siege of a castle: every piece at 2 hit points, every wall hex
// blocked, the gate raised, and a catapult of side 0.
struct siegeField {
  siegeField() {
    combatManager& b = bare.manager();
    b.fortLevel = 3;
    b.gateState = kGateRaised;
    std::fill(std::begin(b.wallHitPoints), std::end(b.wallHitPoints), 2);
    std::fill(std::begin(b.wallPictureState), std::end(b.wallPictureState), 2);
    for (int row = 0; row < kBattleRows; ++row) b.hexes[gWallHexByRow[row]].features |= kHexBlocked;
    catapult = &bare.place(0, 0, kCatapultHex, 0, kStackWarMachine, true);
    catapult->creatureType = kCreatureCatapult;
  }
  combatManager& battle() { return bare.manager(); }
  int hitPoints(int target) { return battle().GetSiegeTargetHitPoints(target); }

  testing_support::bareBattle bare;
  combatStack* catapult = nullptr;
};

class SiegeAttackTest : public ::testing::Test {
 protected:
  SiegeAttackTest() {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 1;
    std::memcpy(savedTable_, gBallisticsTable, sizeof savedTable_);
  }
  ~SiegeAttackTest() override {
    std::memcpy(gBallisticsTable, savedTable_, sizeof savedTable_);
    gPreferences = savedPreferences_;
  }

  // A fresh siege in place of the last.
  siegeField& fresh() {
    field_.reset();
    field_ = std::make_unique<siegeField>();
    return *field_;
  }
  combatManager& battle() { return field_->battle(); }
  int hitPoints(int target) { return field_->hitPoints(target); }
  combatStack& catapult() { return *field_->catapult; }

  // A row of the wall-attack table: the keep's, a tower's, the gate's and
  // a wall section's chances, the shots, and the chances of 0 and 1 damage.
  static void setRow(int row, int keep, int tower, int gate, int wall, int shots, int none, int one) {
    const uint8_t cells[kBallisticsCells] = {static_cast<uint8_t>(keep), static_cast<uint8_t>(tower),
                                             static_cast<uint8_t>(gate), static_cast<uint8_t>(wall),
                                             static_cast<uint8_t>(shots), static_cast<uint8_t>(none),
                                             static_cast<uint8_t>(one), 0};
    std::memcpy(gBallisticsTable[row], cells, sizeof cells);
  }
  // The first draws of the generator after seeding, the generator reseeded.
  static std::vector<int> drawsAfter(int seed, int count) {
    SeedRandom(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(RandomBetween(1, 100));
    SeedRandom(seed);
    return draws;
  }

 private:
  std::unique_ptr<siegeField> field_ = std::make_unique<siegeField>();
  preferences savedPreferences_;
  uint8_t savedTable_[kBallisticsRows][kBallisticsCells] = {};
};

TEST_F(SiegeAttackTest, TargetsByHex) {
  const int hexes[8] = {255, 29, 62, 96, 130, 182, 183, 254};
  for (int target = 0; target < 8; ++target) {
    EXPECT_EQ(battle().GetSiegeTargetAtHex(hexes[target]), target);
    EXPECT_EQ(combatManager::SiegeTargetHex(target), hexes[target]);
    battle().wallHitPoints[kTargetPieces[target]] = 10 + target;
    EXPECT_EQ(hitPoints(target), 10 + target);
  }
  for (const int hex : {-1, 0, 12, 78, 95, 186, 187, 253, 256}) EXPECT_EQ(battle().GetSiegeTargetAtHex(hex), -1) << hex;
  EXPECT_EQ(hitPoints(-1), 0);
  EXPECT_EQ(hitPoints(8), 0);
}

TEST_F(SiegeAttackTest, DamageToEachTarget) {
  struct Case {
    int target, damage;
    int hitPointsLeft, pictureState;
    int openedHex;   // the wall hex no longer blocked, -1 none
    int lostCover;   // the cover piece fallen with it, -1 none
    int gateState;
  };
  const Case cases[] = {
      {1, 0, 2, 2, -1, -1, kGateRaised},  {3, -4, 2, 2, -1, -1, kGateRaised},
      {1, 1, 1, 1, -1, -1, kGateRaised},  {1, 2, 0, 0, 29, -1, kGateRaised},
      {2, 5, 0, 0, 78, -1, kGateRaised},  {4, 2, 0, 0, 130, -1, kGateRaised},
      {5, 3, 0, 0, 182, -1, kGateRaised}, {3, 1, 1, 1, -1, -1, kGateRaised},
      {3, 2, 0, 0, -1, -1, 0},            {0, 2, 0, 0, -1, 17, kGateRaised},
      {6, 2, 0, 0, -1, 16, kGateRaised},  {7, 2, 0, 0, -1, 15, kGateRaised},
      {7, 1, 1, 1, -1, -1, kGateRaised},  {9, 2, 2, 2, -1, -1, kGateRaised},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << " takes " << c.damage);
    combatManager& b = fresh().battle();
    b.DamageSiegeTarget(c.target, c.damage);
    if (c.target < 8) {
      EXPECT_EQ(b.wallHitPoints[kTargetPieces[c.target]], c.hitPointsLeft);
      EXPECT_EQ(b.wallPictureState[kTargetPieces[c.target]], c.pictureState);
    }
    for (int row = 0; row < kBattleRows; ++row) {
      const int hex = gWallHexByRow[row];
      EXPECT_EQ((b.hexes[hex].features & kHexBlocked) == 0, hex == c.openedHex) << hex;
    }
    for (const int cover : {15, 16, 17}) {
      EXPECT_EQ(b.wallHitPoints[cover], cover == c.lostCover ? 0 : 2) << cover;
      EXPECT_EQ(b.wallPictureState[cover], cover == c.lostCover ? 0 : 2) << cover;
    }
    EXPECT_EQ(b.gateState, c.gateState);
  }
}

TEST_F(SiegeAttackTest, AShotsDamageByTheTable) {
  // 30 % no damage, 40 % one, the rest two; every shot hits.
  setRow(0, 100, 100, 100, 100, 1, 30, 40);
  bool seen[3] = {};
  for (int seed = 1; seed <= 60; ++seed) {
    battle().wallHitPoints[kTargetPieces[1]] = 5;
    battle().wallPictureState[kTargetPieces[1]] = 2;
    const int roll = drawsAfter(seed, 1)[0];
    const int expected = roll <= 30 ? 0 : roll <= 70 ? 1 : 2;
    seen[expected] = true;
    catapult().ShootAtWall(1, 0);
    EXPECT_EQ(hitPoints(1), 5 - expected) << "roll " << roll;
    EXPECT_EQ(battle().wallPictureState[kTargetPieces[1]], expected ? 1 : 2);
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(SiegeAttackTest, AMissLandsOnTheNearestStandingWall) {
  struct Case {
    const char* what;
    int aimed;
    std::vector<int> fallen;
    int fortLevel;
    std::vector<int> landsOn;  // one target, or two tied by a draw
  };
  const Case cases[] = {
      {"the gate: wall 2 beside it", 3, {}, 3, {2}},
      {"the gate without wall 2: 1 and 5 tie", 3, {2}, 3, {1, 5}},
      {"the keep: the lower tower", 7, {}, 3, {6}},
      {"the keep of a citadel: no lower tower, wall 5", 7, {}, 2, {5}},
      {"a wall: the wall beside it", 1, {}, 3, {2}},
      {"wall 4: 5 is nearer than 2", 4, {}, 3, {5}},
      {"none of 1, 2, 5, 6 stands: the aimed one", 3, {1, 2, 5, 6}, 3, {3}},
  };
  // Every shot does 2 damage and misses.
  setRow(0, 0, 0, 0, 0, 1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int seed = 1; seed <= 20; ++seed) {
      combatManager& b = fresh().battle();
      b.fortLevel = c.fortLevel;
      for (const int target : c.fallen) b.wallHitPoints[kTargetPieces[target]] = 0;
      // Draws: the damage, the hit, and the tie's draw.
      const std::vector<int> draws = drawsAfter(seed, 3);
      const int expected = c.landsOn.size() == 1 ? c.landsOn[0] : draws[2] <= 50 ? c.landsOn[1] : c.landsOn[0];
      catapult().ShootAtWall(c.aimed, 0);
      for (int target = 0; target < 8; ++target) {
        const bool wasDown = std::count(c.fallen.begin(), c.fallen.end(), target) > 0;
        EXPECT_EQ(hitPoints(target), target == expected || wasDown ? 0 : 2) << target;
      }
      // Nothing more was drawn than the shot's draws.
      const int next = RandomBetween(1, 100);
      EXPECT_EQ(next, drawsAfter(seed, c.landsOn.size() == 1 ? 3 : 4).back());
    }
  }
}

TEST_F(SiegeAttackTest, EachAttackerShootsItsRow) {
  // Row r gives r + 1 shots of 1 damage that always hit.
  for (int row = 0; row < kBallisticsRows; ++row) setRow(row, 100, 100, 100, 100, row + 1, 0, 100);
  hero leader;
  struct Case {
    int creature;
    int ballistics;  // -1: no hero
    int shots;
  };
  const Case cases[] = {{94, -1, 2},  {95, -1, 3},  {kCreatureCatapult, 0, 1}, {kCreatureCatapult, 1, 2},
                        {kCreatureCatapult, 2, 3}, {kCreatureCatapult, 3, 4}, {kCreatureCatapult, -1, 1},
                        {kCreatureCatapult, 9, 4}, {kCreatureCatapult, -3, 1}, {1, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.creature << " with ballistics " << c.ballistics);
    battle().wallHitPoints[kTargetPieces[7]] = 10;
    catapult().creatureType = c.creature;
    leader.skillLevel[10] = static_cast<int8_t>(c.ballistics);
    battle().heroes[0] = c.ballistics == -1 ? nullptr : &leader;
    battle().Drawn().activeHighlightOn = 1;
    catapult().AttackWalls(254);
    EXPECT_EQ(hitPoints(7), 10 - c.shots);
    EXPECT_EQ(battle().Drawn().activeHighlightOn, 1);
  }
  battle().heroes[0] = nullptr;
}

TEST_F(SiegeAttackTest, AFallenTargetMovesTheAttackAlong) {
  setRow(0, 100, 100, 100, 100, 4, 0, 100);
  // Wall 2 falls on the first shot; with wall 1 already down the attack
  // goes on at the gate (0 and 4 lie farther), which the other three fell.
  battle().wallHitPoints[kTargetPieces[1]] = 0;
  battle().wallHitPoints[kTargetPieces[2]] = 1;
  battle().wallHitPoints[kTargetPieces[3]] = 3;
  catapult().AttackWalls(62);
  EXPECT_EQ(hitPoints(2), 0);
  EXPECT_EQ(hitPoints(3), 0);
  EXPECT_EQ(battle().gateState, 0);
  for (const int target : {0, 4, 5, 6, 7}) EXPECT_EQ(hitPoints(target), 2) << target;

  // Twenty shots bring everything down and stop once nothing stands.
  setRow(0, 100, 100, 100, 100, 20, 0, 0);
  std::fill(std::begin(battle().wallHitPoints), std::end(battle().wallHitPoints), 2);
  SeedRandom(7);
  catapult().AttackWalls(29);
  for (int target = 0; target < 8; ++target) EXPECT_FALSE(battle().IsSiegeTargetStanding(target)) << target;
}

TEST_F(SiegeAttackTest, AnAttackOnNoTargetDoesNothing) {
  setRow(0, 100, 100, 100, 100, 4, 0, 0);
  battle().Drawn().activeHighlightOn = 1;
  for (const int hex : {30, 0, 186, 253, -1, 1000}) {
    SeedRandom(11);
    catapult().AttackWalls(hex);
    const int next = RandomBetween(1, 100);
    EXPECT_EQ(next, drawsAfter(11, 1)[0]) << "nothing drawn at " << hex;
    for (int target = 0; target < 8; ++target) EXPECT_EQ(hitPoints(target), 2);
    EXPECT_EQ(battle().Drawn().activeHighlightOn, 1);
  }
}

TEST(WallShotImpactFrameTest, TheSixthFrameOrTheLast) {
  const struct {
    int frames, impact;
  } cases[] = {{0, -1}, {1, 0}, {3, 2}, {5, 4}, {6, 5}, {8, 5}, {20, 5}};
  for (const auto& c : cases) EXPECT_EQ(WallShotImpactFrame(c.frames), c.impact) << c.frames;
}

}  // namespace
