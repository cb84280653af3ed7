// The computer player's battle simulation on sides built in code: walls,
// shooters, casting, the final resolution, chained spells, the fight value
// of a battle, and a battle between two computer heroes applied on the map.
#include "game/ai/battle_valuation.h"
#include "game/ai/ai_player.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/town/town_record.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// These ids index the replaced creature table and are the stack types of the armies below, so a
// test picks a behaviour by picking an id. Each has a fight value and an AI value of 100, which is
// why ten walkers without a hero's bonus count as 1,000 in the expected figures.
constexpr int kWalker = 0;     // speed 4
constexpr int kFlyer = 1;      // speed 7, flies
constexpr int kShooter = 2;    // shoots
constexpr int kFastWalker = 3;  // speed 7

// Creatures and spells of the tests' own making in place of the tables'.
class BattleTables {
 public:
  // The initializers copy both global tables before the body clears the creatures, so the saved
  // copies hold the old contents. Creatures outside the four set here stay at their defaults,
  // while spells other than 15 and 19 keep their table entries.
  BattleTables() : creatures_(gCreatureTraits), spells_(gSpellTraits) {
    for (creatureTraits& c : gCreatureTraits) c = creatureTraits{};
    auto set = [](int id, int speed, uint32_t flags) {
      creatureTraits& c = gCreatureTraits[id];
      c.fightValue = 100;
      c.aiValue = 100;
      c.hitPoints = 10;
      c.speed = speed;
      c.flags = flags;
      c.maxDamage = 2;
    };
    set(kWalker, 4, 0);
    set(kFlyer, 7, kCreatureFlies);
    set(kShooter, 4, kCreatureShoots);
    set(kFastWalker, 7, 0);
    // With effect 20 and power 10, a caster of spell power 2 does 20 + 10 x 2 = 40. Each cast
    // costs 5 points at every level.
    for (int spell : {15, 19}) {
      spellTraits& s = gSpellTraits[static_cast<size_t>(spell)];
      s.level = 1;
      s.schools = kSchoolBit1;
      for (int& cost : s.cost) cost = 5;
      s.power = 10;
      for (int& effect : s.effect) effect = 20;
    }
  }
  // Runs when the fixture is destroyed, after a failed assertion too, so the made-up creatures do
  // not reach the next test.
  ~BattleTables() {
    gCreatureTraits = creatures_;
    gSpellTraits = spells_;
  }

 private:
  std::array<creatureTraits, kCreatureCount> creatures_;
  std::array<spellTraits, kSpellTraitCount> spells_;
};

// Takes pairs of creature id and count and fills the slots from 0 in the order given, so a test
// can find a stack again by its place in the list.
armyGroup armyOf(std::vector<std::pair<int, int>> stacks) {
  armyGroup army;
  int slot = 0;
  for (auto [type, count] : stacks) army.Add(type, count, slot++);
  return army;
}

class BattleSimulation : public state_testing::GameTest {
 protected:
  BattleTables tables;
  // Hands out the game's own record, not a copy. A second call for the same id resets only the id,
  // factor and level; skills, artifacts and spells set earlier remain.
  hero& heroOf(int id) {
    hero& h = g().heroes[id];
    h.id = id;
    h.factor = 1.0f;
    h.level = 1;
    return h;
  }
  // Id 0 in this slot is what lets a hero cast in these tests; a hero left without it cannot.
  static void giveBook(hero& h) { h.doll[hero::kSpellBookSlot].id = 0; }
};

TEST_F(BattleSimulation, WallsDelayWalkersByTheFortAndTheSiegeSkill) {
  const struct {
    int building, siege, delay;
  } cases[] = {{7, 0, 4}, {8, 0, 4}, {9, 0, 4}, {7, 3, 2}, {8, 3, 2}, {9, 3, 3}, {7, 1, 3}, {8, 1, 4}, {9, 2, 4}};
  for (const auto& c : cases) {
    hero& h = heroOf(1);
    // The same hero serves all nine cases, so the skill is written each time, zero included, or
    // the level of the case before would carry over.
    h.skillLevel[10] = static_cast<int8_t>(c.siege);
    town t;
    t.builtBuildings |= BuildingBit(c.building);
    armyGroup army = armyOf({{kWalker, 5}, {kFlyer, 5}});
    // The arguments are the side's hero, its army, the enemy hero, the town under attack and the
    // ground. Passing a town is what gives the side walls to deal with.
    AIBattleSide side(&h, &army, nullptr, &t, 0);
    side.BuildStacks(1.0);
    EXPECT_EQ(side.wallsDelay, c.delay) << c.building << " " << c.siege;
    EXPECT_TRUE(side.attacksWalls);
    // The delay is a lower limit on a walker's turns and is not added to them: with a delay of 2 a
    // walker still needs its own 4 turns, and the flyer keeps its 3 even when the delay is 4.
    for (const AIBattleStack& s : side.stacks) {
      // (14 + 4) / 4 = 4 on foot, (14 + 7) / 7 = 3 in the air.
      EXPECT_EQ(s.turnsToReach, s.type == kFlyer ? 3 : std::max(4, static_cast<int>(c.delay))) << c.building;
    }
  }
}

TEST_F(BattleSimulation, EarthquakeClearsTheWallsAndDefendersHaveNone) {
  hero& h = heroOf(1);
  h.castable[14] = 1;
  town t;
  t.builtBuildings |= BuildingBit(9);
  // The faster walker makes the wall visible in the result: it arrives in (14 + 7) / 7 = 3 turns,
  // below the delay of 4 that building 9 gives without the siege skill. A walker of speed 4 would
  // need 4 turns with or without the wall.
  armyGroup army = armyOf({{kFastWalker, 5}});
  AIBattleSide attacker(&h, &army, nullptr, &t, 0);
  attacker.BuildStacks(1.0);
  EXPECT_EQ(attacker.wallsDelay, 0);
  EXPECT_FALSE(attacker.attacksWalls);
  EXPECT_EQ(attacker.stacks[0].turnsToReach, 3);
  // The defender gets no town, and the hero who knows spell 14 is now its enemy.
  AIBattleSide defender(nullptr, &army, &h, nullptr, 0);
  defender.BuildStacks(1.0);
  EXPECT_EQ(defender.wallsDelay, 0);
}

TEST_F(BattleSimulation, WalkersAloneBeforeAWallNeverAdvance) {
  town t;
  t.builtBuildings |= BuildingBit(7);
  // Four times the defenders' number, with no flyer or shooter among them, so the refusal to
  // advance does not come from being the weaker side.
  armyGroup walkers = armyOf({{kFastWalker, 20}});
  armyGroup defenders = armyOf({{kFastWalker, 5}});
  AIBattleSide a(nullptr, &walkers, nullptr, &t, 0);
  a.BuildStacks(1.0);
  AIBattleSide b(nullptr, &defenders, nullptr, nullptr, 0);
  b.BuildStacks(1.0);
  for (int round = 1; round <= 3; ++round) EXPECT_FALSE(AIShouldAdvanceNow(a, b, round)) << round;
  // Only the defender's advance brings the melee: it stays out of reach.
  const int before = b.total;
  AIExchangeRangedFire(a, b);
  EXPECT_EQ(b.total, before);
}

TEST_F(BattleSimulation, EqualStrengthWipesTheAttacker) {
  armyGroup one = armyOf({{kWalker, 10}});
  armyGroup two = armyOf({{kWalker, 10}});
  AIBattleSide a(nullptr, &one, nullptr, nullptr, 0);
  a.BuildStacks(1.0);
  AIBattleSide b(nullptr, &two, nullptr, nullptr, 0);
  b.BuildStacks(1.0);
  // The tie has to hold first; with unequal strengths the next call would take the proportional
  // path, and the test would say nothing about ties.
  ASSERT_EQ(a.FinalStrength(), b.FinalStrength());
  // The first argument is the attacker, and on equal strength it is the one wiped out.
  AIResolveBattleEnd(a, b);
  EXPECT_FALSE(a.Alive());
  for (const AIBattleStack& s : a.stacks) EXPECT_EQ(s.count, 0);
}

TEST_F(BattleSimulation, TheStrongerSideLosesInProportion) {
  armyGroup one = armyOf({{kWalker, 40}});
  armyGroup two = armyOf({{kWalker, 10}});
  AIBattleSide a(nullptr, &one, nullptr, nullptr, 0);
  a.BuildStacks(1.0);
  AIBattleSide b(nullptr, &two, nullptr, nullptr, 0);
  b.BuildStacks(1.0);
  AIResolveBattleEnd(a, b);
  EXPECT_FALSE(b.Alive());
  // 1000 x (1000 / 4000 + 0.05) = 300 taken off 4000.
  EXPECT_EQ(a.total, 3700);
  // At 100 a walker, the 300 lost is three creatures of the forty.
  EXPECT_EQ(a.stacks[0].count, 37);
}

// An army without a hero shoots with a factor of 0.2, while one led by a hero given no skills gets
// 0. The melee and endurance factors are the same for both, so only the ranged part depends on the
// leader.
TEST_F(BattleSimulation, ShootersAimByTheHerosArchery) {
  armyGroup army = armyOf({{kShooter, 3}, {kWalker, 3}});
  AIBattleSide bare(nullptr, &army, nullptr, nullptr, 0);
  bare.BuildStacks(1.0);
  hero& h = heroOf(1);
  AIBattleSide led(&h, &army, nullptr, nullptr, 0);
  led.BuildStacks(1.0);
  for (const auto* side : {&bare, &led}) {
    for (const AIBattleStack& s : side->stacks) {
      if (s.type != kShooter) {
        EXPECT_EQ(s.rangedFactor, 0);
        continue;
      }
      EXPECT_DOUBLE_EQ(s.rangedFactor, side == &bare ? 0.2 : 0.0);
      EXPECT_DOUBLE_EQ(s.meleeFactor, 0.1);
      EXPECT_DOUBLE_EQ(s.enduranceFactor, 0.7);
      // A shooter needs no approach, so its turns are 0 where a walker of the same speed needs 4.
      EXPECT_EQ(s.turnsToReach, 0);
    }
  }
}

TEST_F(BattleSimulation, CastingNeedsTheBookAndNoBarrier) {
  // An artifact of -1 means none. Artifact 126 stops the casting whichever hero wears it, grounds
  // 21 and 33 stop it for everyone, and ground 46 permits it at the expert level.
  const struct {
    int ownArtifact, enemyArtifact, ground;
    bool canCast, expert;
  } cases[] = {{-1, -1, 0, true, false},  {126, -1, 0, false, false}, {-1, 126, 0, false, false},
               {-1, -1, 21, false, false}, {-1, -1, 33, false, false}, {-1, -1, 46, true, true}};
  for (const auto& c : cases) {
    hero& own = heroOf(1);
    hero& enemy = heroOf(2);
    // Both records are reused by every case, so they are wiped first; otherwise the 126 worn in
    // the second case would still block the later ones.
    own = hero{};
    enemy = hero{};
    giveBook(own);
    if (c.ownArtifact >= 0) own.doll[0].id = c.ownArtifact;
    if (c.enemyArtifact >= 0) enemy.doll[0].id = c.enemyArtifact;
    armyGroup army = armyOf({{kWalker, 1}});
    // The constructor alone settles both casting flags, so no stacks are built here.
    AIBattleSide side(&own, &army, &enemy, nullptr, c.ground);
    EXPECT_EQ(side.canCast, c.canCast) << c.ownArtifact << " " << c.enemyArtifact << " " << c.ground;
    EXPECT_EQ(side.expertCasting, c.expert) << c.ground;
  }
  hero& bookless = heroOf(3);
  armyGroup army = armyOf({{kWalker, 1}});
  // Ground 0 and no artifacts match the first case, which may cast, so the absent book is the only
  // cause left.
  EXPECT_FALSE(AIBattleSide(&bookless, &army, nullptr, nullptr, 0).canCast);
}

TEST_F(BattleSimulation, AChainNeverHitsAStackTwice) {
  hero& caster = heroOf(1);
  giveBook(caster);
  caster.castable[19] = 1;
  // This matches the power written into the choice below, so the direct cast and the side's own
  // choice do the same damage.
  caster.primarySkills[2] = 2;
  caster.spellPoints = 10;
  armyGroup own = armyOf({{kWalker, 1}});
  armyGroup enemy = armyOf({{kWalker, 30}, {kFlyer, 50}});
  AIBattleSide a(&caster, &own, nullptr, nullptr, 0);
  a.BuildStacks(1.0);
  AIBattleSide b(nullptr, &enemy, &caster, nullptr, 0);
  b.BuildStacks(1.0);
  AISpellChoice chain;
  chain.spell = 19;
  chain.power = 2;
  // 20 + 10 x 2 = 40, then 20: one jump to the only other stack.
  const int strongest = b.stacks[1].SpellDamageValue(19, &caster, nullptr, 40);
  const int next = b.stacks[0].SpellDamageValue(19, &caster, nullptr, 20);
  // If the second hit were worth 0, the sums below would be the same with or without the jump.
  ASSERT_GT(next, 0);
  const int before = b.total;
  // With true as the last argument the damage is also carried out on the enemy side, as the
  // lowered total on the next line shows.
  EXPECT_EQ(a.ValueDamageSpell(b, chain, true), strongest + next);
  EXPECT_EQ(b.total, before - strongest - next);
  // The same cast by the side's own choice spends its points.
  AIBattleSide c(&caster, &own, nullptr, nullptr, 0);
  c.BuildStacks(1.0);
  AIBattleSide d(nullptr, &enemy, &caster, nullptr, 0);
  d.BuildStacks(1.0);
  c.CastBestSpell(d, 1);
  // Ten points less the cost of 5.
  EXPECT_EQ(c.spellPoints, 5);
  EXPECT_EQ(d.total, before - strongest - next);
}

// The value per hit point keeps the stack's hit points (new value divided
// by the old value's hit points); the rule's product of the old figures
// would shrink it.
TEST_F(BattleSimulation, ABonusKeepsTheStacksHitPoints) {
  AIBattleStack s;
  s.count = 10;
  s.unitValue = 10;
  s.stackValue = 100;
  s.valuePerHitPoint = 2.0;  // 50 hit points
  // The 50 hit points stay fixed: 150 / 50 gives 3.0 per hit point, and 150 / 10 creatures gives
  // 15 each.
  s.ChangeValue(50);
  EXPECT_EQ(s.stackValue, 150);
  EXPECT_EQ(s.unitValue, 15);
  EXPECT_DOUBLE_EQ(s.valuePerHitPoint, 3.0);
  // The second change starts from the raised value of 150, so 75 remains and 75 / 50 gives 1.5.
  s.ChangeValue(-75);
  EXPECT_EQ(s.stackValue, 75);
  EXPECT_DOUBLE_EQ(s.valuePerHitPoint, 1.5);
}

// A stack worth nothing per creature is empty to damage (no division by
// its unit value).
TEST_F(BattleSimulation, AWorthlessStackIsEmptyToDamage) {
  AIBattleStack s;
  s.count = 4;
  s.unitValue = 0;
  s.stackValue = 0;
  // The call answers the value really taken, here 0, yet the four creatures are gone.
  EXPECT_EQ(s.TakeDamage(5), 0);
  EXPECT_EQ(s.count, 0);
  AIBattleStack t;
  t.count = 4;
  t.unitValue = 10;
  t.stackValue = 40;
  // Taking 15 from 40 leaves 25; at 10 each that is two whole creatures and a wounded one, which
  // still counts, so 3.
  EXPECT_EQ(t.TakeDamage(15), 15);
  EXPECT_EQ(t.count, 3);
  // Only 25 is left, so the answer is capped at 25 and not the 50 asked for.
  EXPECT_EQ(t.TakeDamage(50), 25);
  EXPECT_EQ(t.count, 0);
}

// Writes the hero out as bytes, so one comparison covers every field that goes into the image.
std::vector<uint8_t> imageOf(const hero& h) {
  ByteWriter writer;
  h.WriteImage(writer);
  return writer.data();
}

TEST_F(BattleSimulation, AnOverwhelmingEnemyIsALostFightAndChangesNoHero) {
  hero& own = heroOf(1);
  own.army = armyOf({{kWalker, 10}});
  hero& enemy = heroOf(2);
  enemy.army = armyOf({{kWalker, 500}});
  const std::vector<uint8_t> ownBefore = imageOf(own), enemyBefore = imageOf(enemy);
  // A lost fight has this fixed value, far below anything the armies' worth could add up to.
  EXPECT_EQ(AIEvaluateFight(own, &enemy, nullptr, nullptr, nullptr), -1000000000);
  EXPECT_EQ(imageOf(own), ownBefore);
  EXPECT_EQ(imageOf(enemy), enemyBefore);
}

TEST_F(BattleSimulation, ASmallLossWithLittleGainedIsWorthNothing) {
  hero& own = heroOf(1);
  own.army = armyOf({{kWalker, 100}});
  armyGroup enemy = armyOf({{kWalker, 10}});
  // 100 of the army's value is lost, far under a quarter, for 30 gained.
  EXPECT_EQ(AIEvaluateFight(own, nullptr, &enemy, nullptr, nullptr), 0);
  // The losses happen in the simulated sides and never reach the hero's real army.
  EXPECT_EQ(own.army.count[0], 100);
}

TEST_F(BattleSimulation, ABeatenOwnersArmyAndTheConditionsAddToTheFight) {
  hero& own = heroOf(1);
  own.owner = 1;
  own.army = armyOf({{kWalker, 100}});
  hero& enemy = heroOf(2);
  enemy.owner = 2;
  enemy.army = armyOf({{kWalker, 10}});
  // The same troops without their hero give the base figure, so the differences below come only
  // from the enemy hero's owner and the conditions.
  const int plain = AIEvaluateFight(own, nullptr, &enemy.army, nullptr, nullptr);
  gAIComputerOwnerWeight = 0.25f;
  // A quarter of the beaten army's 1,000.
  EXPECT_EQ(AIEvaluateFight(own, &enemy, nullptr, nullptr, nullptr), plain + 250);
  // The victory and the loss condition both name hero 2, the enemy here. Together they add
  // 10,000,000 on top of the owner's share of 250.
  g().header.victory.kind = 5;
  g().header.victory.hero = 2;
  g().header.victory.appliesToComputers = 1;
  g().header.loss.kind = 1;
  g().header.loss.hero = 2;
  EXPECT_EQ(AIEvaluateFight(own, &enemy, nullptr, nullptr, nullptr), plain + 250 + 10000000);
  // The weight is a global that outlives the test, so it is put back by hand.
  gAIComputerOwnerWeight = 0.5f;
}

// While a computer turn remembers fights, asking again gives what a fresh
// simulation gives: for the same hero and army the remembered value, and
// after the hero's army, its skills or the enemy changed, the new fight.
TEST_F(BattleSimulation, ARememberedFightIsTheFightTheHeroWouldFightNow) {
  hero& own = heroOf(1);
  own.owner = 1;
  own.army = armyOf({{kWalker, 100}});
  armyGroup enemy = armyOf({{kWalker, 60}});
  const auto ask = [&] { return AIEvaluateFight(own, nullptr, &enemy, nullptr, nullptr); };
  // Simulates with the memory switched off, then switches it on again so that the next question is
  // asked as during a computer turn.
  const auto fresh = [&] {
    AIRememberFights(false);
    const int value = ask();
    AIRememberFights(true);
    return value;
  };
  AIRememberFights(true);
  const int first = ask();
  EXPECT_EQ(ask(), first);
  EXPECT_EQ(fresh(), first);
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"the hero's army shrinks", [&] { own.army.count[0] = 70; }},
      {"the hero's attack rises", [&] { own.primarySkills[0] = 30; }},
      {"the enemy grows", [&] { enemy.count[0] = 65; }},
  };
  // The changes pile up: the enemy grows while the hero already has 70 walkers and an attack of
  // 30.
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    // Puts the old fight into the memory first, so that an answer wrongly reused after the change
    // would be caught.
    const int before = ask();
    c.apply();
    const int now = ask();
    const int expected = fresh();
    EXPECT_EQ(now, expected);
    // Without a real difference in value, a stale answer would pass the check above.
    EXPECT_NE(expected, before) << "the change matters to the fight";
  }
  AIRememberFights(false);
}

TEST_F(BattleSimulation, ArmyValuesAndTheExperiencePoint) {
  hero& h = heroOf(1);
  h.army = armyOf({{kWalker, 10}});
  EXPECT_EQ(AIGetArmyValue(nullptr, h.army), 1000);
  h.primarySkills[0] = 20;  // sqrt(2) more
  // The result is cut to a whole number: 1000 x 1.414 gives 1414.
  EXPECT_EQ(AIGetHeroArmyValue(h), static_cast<int>(1000 * h.GetAttackDefenseFactor()));
  // The army counts here at its plain 1,000, without the hero's attack factor, and the hire price
  // is added to it.
  EXPECT_DOUBLE_EQ(AIExperiencePointValue(h, h.army), (1000.0 + gHeroHirePrice) / (40.0 * GetExperienceForNextLevel(1)));
}

TEST_F(BattleSimulation, RiskSharesFollowTheOwner) {
  g().players[2].human = 1;
  gAIComputerOwnerWeight = 0.25f;
  gAIHumanOwnerWeight = 0.75f;
  // No owner means no risk share, whatever the weights are. The weights used here are exact in
  // binary, so plain equality works between float and long double.
  EXPECT_EQ(AIGetPlayerRiskShare(-1), 0.0L);
  EXPECT_EQ(AIGetPlayerRiskShare(1), 0.25L);
  EXPECT_EQ(AIGetPlayerRiskShare(2), 0.75L);
  gAIComputerOwnerWeight = gAIHumanOwnerWeight = 0.5f;
}

// Two computer heroes fight on the map.
class ComputerBattle : public adventure_testing::HeroWalkWorld {
 protected:
  BattleTables tables;
};

TEST_F(ComputerBattle, TheWinnerTakesExperienceArtifactsAndRaisesTheDead) {
  // Creature 56 is what the winner raises from the dead; the cleared table would leave it without
  // value or hit points.
  gCreatureTraits[56].fightValue = 10;
  gCreatureTraits[56].aiValue = 10;
  gCreatureTraits[56].hitPoints = 5;
  gCreatureTraits[56].speed = 4;
  for (bool escapes : {false, true}) {
    // Each pass uses a new pair of heroes, 3 and 4, then 5 and 6, because the loser of the first
    // pass has been removed from its player.
    const int loserId = escapes ? 6 : 4;
    hero& winner = placeHero(loserId - 1, 1, 20, 20);
    hero& loser = placeHero(loserId, 1, 21, 20);
    // High enough that the experience gained brings no level-up draws.
    winner.level = 20;
    winner.experience = static_cast<int32_t>(GetExperienceForLevel(20));
    winner.factor = loser.factor = 1.0f;
    winner.army = armyOf({{kWalker, 100}});
    loser.army = armyOf({{kWalker, 5}});
    winner.skillLevel[12] = 1;
    winner.skillCount = 1;
    loser.doll[0].id = 2;
    loser.backpack[0].id = 40;
    loser.backpackCount = 1;
    const int experience = winner.experience;
    // Find a seed whose escape draw (the third) goes the way wanted.
    int seed = 1;
    // Replays the battle's own draws in their order: two factors of 75 to 125, then the escape,
    // which succeeds below 60. Should the battle draw in another order or range, the seed found
    // here would no longer give the wanted outcome.
    for (;; ++seed) {
      SeedRandom(seed);
      RandomInRange(75, 125);
      RandomInRange(75, 125);
      if ((RandomInRange(0, 100) < 60) == escapes) break;
    }
    // The search used up the draws, so the generator is set back to the start of the sequence.
    SeedRandom(seed);
    const uint64_t draws = RandomDrawCount();
    EXPECT_TRUE(AIEstimateBattle(&winner, &loser, nullptr, nullptr, nullptr));
    EXPECT_EQ(RandomDrawCount() - draws, 3u) << "two factors and the escape";
    EXPECT_GT(winner.experience, experience);
    EXPECT_FALSE(loser.HasArtifact(2));
    // The backpack artifact passes to the winner only if the loser fails to escape, while the
    // loser ends without artifact 2 either way.
    EXPECT_EQ(winner.HasArtifact(40), !escapes) << escapes;
    EXPECT_TRUE(winner.army.Contains(56));
    EXPECT_EQ(loser.owner, -1) << "removed";
    EXPECT_EQ(g().players[1].FindHero(loserId), -1);
    // Clears the winner away so that the next pass can place its own at the same spot.
    winner.RemoveFromPlayer(false, true);
  }
}

TEST_F(ComputerBattle, TheWinnerLearnsOneSpellAndTakesTheTownAndTheLoserGoesOnce) {
  hero& winner = placeHero(3, 1, 20, 20);
  hero& loser = placeHero(4, 1, 21, 20);
  winner.factor = loser.factor = 1.0f;
  winner.army = armyOf({{kWalker, 100}});
  loser.army = armyOf({{kWalker, 5}});
  winner.level = 20;
  winner.experience = static_cast<int32_t>(GetExperienceForLevel(20));
  winner.doll[hero::kSpellBookSlot].id = 0;
  winner.SetSecondarySkill(11, 3);
  winner.SetSecondarySkill(7, 3);
  // The loser knows two spells of the same level, so learning just one of them shows the limit and
  // not a spell out of reach.
  loser.castable[15] = loser.castable[19] = 1;
  town& t = g().towns.emplace_back();
  t.id = static_cast<uint8_t>(g().towns.size() - 1);
  // The town starts without an owner, so ending with owner 1 proves that the battle handed it
  // over.
  t.owner = -1;
  const int heroes = g().players[1].heroCount;
  SeedRandom(5);
  EXPECT_TRUE(AIEstimateBattle(&winner, &loser, nullptr, &t, nullptr));
  EXPECT_TRUE(winner.castable[15]);
  EXPECT_FALSE(winner.castable[19]) << "one spell a battle";
  EXPECT_EQ(g().towns.back().owner, 1);
  // Counting the player's heroes catches a second removal, which looking up the loser's id alone
  // would miss.
  EXPECT_EQ(g().players[1].heroCount, heroes - 1) << "the loser leaves once";
  EXPECT_GE(g().players[1].FindHero(3), 0) << "the winner stays";
  winner.RemoveFromPlayer(false, true);
}

}  // namespace
