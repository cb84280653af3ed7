// Giving up a battle: the rules that keep a side fighting, the siege that
// locks an attacker out, the round it would not survive, the threshold of
// the strengths and its limits.
#include "game/ai/combat/ai_retreat.h"
#include "game/shell/random.h"
#include "tests/ai/combat_ai_fixture.h"

#include <gtest/gtest.h>

namespace {

using combat_ai_testing::CombatAIField;
using combat_ai_testing::creatureSpec;

// Worn by either hero, it keeps the side from giving up; the rows below put it on each in turn.
constexpr int kNoRetreatArtifact = 125;

// Sets up two sides that meet every condition for giving up: a hero with an owner, a town, 5000
// experience and plenty of gold. Each test then needs to change only the condition it is about.
class RetreatField : public CombatAIField {
 protected:
  RetreatField() {
    for (int side = 0; side < 2; ++side) {
      hero& h = gGame->heroes[side];
      h.id = side;
      h.owner = static_cast<int8_t>(side);
      h.experience = 5000;
      battle().heroes[side] = &h;
      battle().owner[side] = side;
      player& p = gGame->players[side];
      p.townCount = 1;
      p.resources[kResourceGold] = 100000;
    }
    // Not kind 5, the kind that names a hero to defeat, so that rule stays out of the way.
    gGame->header.victory.kind = 255;
  }

  // The attacker's one weak stack far from the defender's strong one:
  // nobody strikes anybody this round.
  void lopsided() {
    // Hexes 86 and 98 are twelve columns apart in one row, and at speed 2 neither stack gets
    // across.
    put(0, 0, 86, {.speed = 2, .count = 1});
    put(1, 0, 98, {.speed = 2, .count = 100});
  }
  // A siege whose closed gate and standing walls keep an attacker out,
  // the defenders behind them.
  void lockedSiege() {
    battle().fortLevel = 1;
    battle().gateState = kGateRaised;
    for (const int piece : {6, 8, 10, 12}) battle().wallHitPoints[piece] = 2;
    // The attacker is a hundred times stronger here, so if it gives up, the cause is the siege and
    // not the strengths.
    put(0, 0, 86, {.speed = 2, .count = 100});
    put(1, 0, 5 * 17 + 14, {.speed = 2, .count = 1});
  }
  bool givesUp() { return AIConsiderRetreat(battle(), 0); }
};

// The first row gives up with nothing changed. Each row that expects false therefore owes it to
// its own arrangement, and the rows that expect true show where a rule stops applying.
TEST_F(RetreatField, TheRulesThatKeepASideFightingOrMakeItGiveUp) {
  struct row {
    const char* what;
    void (*arrange)(combatManager&);
    bool expected;
  };
  const row rows[] = {
      {"far weaker", [](combatManager&) {}, true},
      {"no hero", [](combatManager& b) { b.heroes[0] = nullptr; }, false},
      {"easy computer", [](combatManager&) { gGame->setup.difficulty = 0; }, false},
      {"easy, but a human side on automatic",
       [](combatManager& b) {
         gGame->setup.difficulty = 0;
         b.isHuman[0] = 1;
       },
       true},
      {"own artifact 125", [](combatManager&) { gGame->heroes[0].doll[3].id = kNoRetreatArtifact; }, false},
      {"enemy's artifact 125", [](combatManager&) { gGame->heroes[1].doll[5].id = kNoRetreatArtifact; }, false},
      {"the hero to defeat",
       [](combatManager&) {
         gGame->header.victory.kind = 5;
         gGame->header.victory.hero = 0;
       },
       false},
      {"another hero to defeat",
       [](combatManager&) {
         gGame->header.victory.kind = 5;
         gGame->header.victory.hero = 1;
       },
       true},
      {"no town", [](combatManager&) { gGame->players[0].townCount = 0; }, false},
      {"no valuable artifact, little experience", [](combatManager&) { gGame->heroes[0].experience = 1999; }, false},
      {"poor", [](combatManager&) { gGame->players[0].resources[kResourceGold] = 2499; }, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    for (int side = 0; side < 2; ++side) {
      // A fresh hero wipes the artifacts and experience the previous row left; without the reset
      // one row's change would decide the next.
      gGame->heroes[side] = hero{};
      gGame->heroes[side].id = side;
      gGame->heroes[side].owner = static_cast<int8_t>(side);
      gGame->heroes[side].experience = 5000;
      battle().heroes[side] = &gGame->heroes[side];
      gGame->players[side].townCount = 1;
      gGame->players[side].resources[kResourceGold] = 100000;
      battle().isHuman[side] = 0;
    }
    gGame->header.victory = victoryCondition{};
    SetDifficulty(2);
    lopsided();
    // The arrangement comes after the reset and the placing of the stacks, which would otherwise
    // undo it.
    r.arrange(battle());
    EXPECT_EQ(givesUp(), r.expected);
  }
}

// No experience and no gold would each keep a side fighting in the open, as the rows above show.
// Being locked out overrides both.
TEST_F(RetreatField, ALockedOutAttackerGivesUpPoorAndUnseasoned) {
  lockedSiege();
  gGame->heroes[0].experience = 0;
  gGame->players[0].resources[kResourceGold] = 0;
  EXPECT_TRUE(AIIsLockedOut(battle(), 0));
  EXPECT_TRUE(givesUp());
  // Not the defender, and not once a wall falls, a stack can shoot or a
  // defender stands outside.
  EXPECT_FALSE(AIIsLockedOut(battle(), 1));
  battle().wallHitPoints[10] = 0;
  EXPECT_FALSE(AIIsLockedOut(battle(), 0));
  // With a way in, the usual rules return, and a side that is far stronger and poor fights on.
  EXPECT_FALSE(givesUp());
  // The wall is put back up so that the shooter alone breaks the lockout in the next check.
  battle().wallHitPoints[10] = 2;
  put(0, 1, 120, {.shots = 4, .flags = kStackShoots});
  EXPECT_FALSE(AIIsLockedOut(battle(), 0));
  battle().stacks[0][1].count = 0;
  // A dead shooter no longer counts, and the attacker is locked out again.
  battle().stacks[0][1].creature.flags |= kStackDead;
  EXPECT_TRUE(AIIsLockedOut(battle(), 0));
  // Hex 88 is column 3 of the row, in front of the walls, where the attacker can get at the
  // defender.
  put(1, 1, 5 * 17 + 3);
  EXPECT_FALSE(AIIsLockedOut(battle(), 0));
}

TEST_F(RetreatField, APoorOwnerGivesUpOnlyWhenEveryStackIsToDie) {
  gGame->players[0].resources[kResourceGold] = 0;
  // One weak stack beside an overwhelming one that strikes first.
  put(0, 0, 86, {.hitPoints = 1, .speed = 1, .count = 1});
  // A hundred creatures of 50 damage act first at speed 9 against a single hit point, so the whole
  // side is lost this round and the lack of gold no longer holds it back.
  put(1, 0, 87, {.speed = 9, .minDamage = 50, .maxDamage = 50, .count = 100});
  EXPECT_TRUE(givesUp());
  // Out of its reach the stack lives through the round: poor, it fights.
  battle().RemoveStackFromHexes(battle().stacks[0][0]);
  battle().RemoveStackFromHexes(battle().stacks[1][0]);
  put(0, 0, 0, {.hitPoints = 1, .speed = 1, .count = 1});
  put(1, 0, 16, {.speed = 1, .count = 100});
  EXPECT_FALSE(givesUp());
}

// The counts are 1 against 100, but at fight value 0 both strengths are 0 and there is no ratio to
// judge by.
TEST_F(RetreatField, NoStrengthOnEitherSideNeverGivesUp) {
  put(0, 0, 86, {.speed = 2, .fightValue = 0, .count = 1});
  put(1, 0, 98, {.speed = 2, .fightValue = 0, .count = 100});
  EXPECT_FALSE(givesUp());
}

TEST_F(RetreatField, AnEasyComputerDrawsOnceAndFightsOnHalfTheDraws) {
  SetDifficulty(1);
  lopsided();
  int gaveUp = 0;
  for (const int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    SeedRandom(seed);
    // Reads the draw that the decision will see; seeding again with the same number then gives the
    // decision that same draw. A 50 fights on and a 51 gives up.
    const int draw = RandomInRange(1, 100);
    SeedRandom(seed);
    const bool answer = givesUp();
    EXPECT_EQ(answer, draw > 50) << seed;
    gaveUp += answer ? 1 : 0;
  }
  // Both answers must turn up among the eight seeds, or the comparison above would have tested
  // only one of them.
  EXPECT_GT(gaveUp, 0);
  EXPECT_LT(gaveUp, 8);
}

// Ten creatures of 100 make 1000, and a stack still to act counts a fifth more: 1200. Once it has
// had its turn it falls back to 1000.
TEST_F(RetreatField, StrengthCountsStacksYetToActAndTheTownsDefender) {
  combatStack& a = put(0, 0, 86, {.fightValue = 100, .count = 10});
  put(1, 0, 98, {.fightValue = 100, .count = 10});
  EXPECT_EQ(AIRetreatStrength(battle(), 0), 1200);
  a.creature.flags |= kStackHadTurn;
  EXPECT_EQ(AIRetreatStrength(battle(), 0), 1000);
  town t;
  battle().town = &t;
  EXPECT_EQ(AIRetreatStrength(battle(), 0), 1000);
  // The town adds a tenth for the defender alone: 1200 x 1.1 = 1320.
  EXPECT_EQ(AIRetreatStrength(battle(), 1), 1320);
  // The town is local to this test while the battle outlives it, so the pointer must not stay
  // behind.
  battle().town = nullptr;
}

TEST(RetreatThreshold, NeverAboveTheLowestStepAndAnAttackerGivesUpLater) {
  // The worths lie on and just past each step, with a negative one and a huge one added, so the
  // ceiling is tried at the edges as well.
  for (const int worth : {-5, 0, 1, 5000, 5001, 10000, 10001, 1000000}) {
    for (const int experience : {0, 199999, 200000, 5000000}) {
      for (int difficulty = 0; difficulty <= 4; ++difficulty) {
        for (int side = 0; side < 2; ++side) {
          EXPECT_LE(AIRetreatThreshold(worth, experience, difficulty, side), 0.16f)
              << worth << " " << experience << " " << difficulty << " " << side;
        }
      }
    }
  }
  // At difficulty 4 and below 200000 experience only the attacker's 0.06 comes off, which keeps
  // the steps visible under the ceiling: 0.10, 0.14, 0.15 and 0.16.
  const struct {
    int worth;
    float step;
  } steps[] = {{0, 0.16f}, {5000, 0.2f}, {10000, 0.21f}, {10001, 0.22f}};
  for (const auto& s : steps) {
    EXPECT_FLOAT_EQ(AIRetreatThreshold(s.worth, 199999, 4, 0), s.step - 0.06f) << s.worth;
  }
  // Each difficulty below 4 lowers it by 0.015; a veteran gets 0.03 back.
  EXPECT_FLOAT_EQ(AIRetreatThreshold(20000, 0, 2, 0), 0.22f - 0.03f - 0.06f);
  EXPECT_FLOAT_EQ(AIRetreatThreshold(20000, 200000, 2, 0), 0.22f - 0.03f + 0.03f - 0.06f);
  // A defender loses no 0.06, so its 0.22 is cut to the ceiling of 0.16.
  EXPECT_FLOAT_EQ(AIRetreatThreshold(20000, 0, 4, 1), 0.16f);
}

}  // namespace
