// Monsters on the map: kinship, the strength category, the encounter's
// decision, guards spread over stacks, and the outcomes of an encounter.
#include "game/adventure/objects/map_monsters.h"
#include "game/heroes/creature_table.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/adventure/encounter_fixture.h"

#include <cmath>
#include <limits>
#include <set>

namespace adventure_testing {
namespace {

using Monsters = EncounterWorld;

// Stacks go into slots from 0 upward, and slots not listed stay empty after Clear. There is no
// bounds check, so pass at most armyGroup::kSlots pairs.
void setArmy(hero& h, std::initializer_list<std::pair<int, int>> stacks) {
  h.army.Clear();
  int slot = 0;
  for (const auto& [type, count] : stacks) {
    h.army.type[slot] = type;
    h.army.count[slot] = count;
    ++slot;
  }
}

// Kinship is 0 without related creatures, 1 when they make up no more than half of the army and 2
// above half. Six of eleven gives 2, while five of ten still gives 1.
TEST_F(Monsters, KinshipCountsTheMonstersKindAndItsPartner) {
  struct Case {
    std::vector<std::pair<int, int>> army;
    int monster;
    int kinship;
  };
  const Case cases[] = {
      {{{113, 5}}, kBasic, 0},
      {{{kBasic, 5}, {113, 5}}, kBasic, 1},         // exactly half
      {{{kUpgraded, 6}, {113, 5}}, kBasic, 2},      // the upgrade counts for the basic form
      {{{kBasic, 6}, {113, 5}}, kUpgraded, 2},      // and the reverse
      {{{kBasic, 0}, {113, 5}}, kBasic, 0},         // an empty stack is no creature
      {{{113, 10}}, kNeutral, 0},                   // a neutral creature has no partner
      {{{kNeutral, 3}, {113, 1}}, kNeutral, 2},
  };
  for (const Case& each : cases) {
    visitor->army.Clear();
    for (size_t i = 0; i < each.army.size(); ++i) {
      // Written straight into the fields, so that a stack with a type but a count of zero can be
      // set up as it stands in the table.
      visitor->army.type[i] = each.army[i].first;
      visitor->army.count[i] = each.army[i].second;
    }
    EXPECT_EQ(GetMonsterKinship(*visitor, each.monster), each.kinship) << each.monster;
  }
}

// The edges matter most: 0.5 itself falls into band -2 while 0.6 is in -1, and 0.34 stays just
// above a third while 0.333 drops to -3. NaN, which fails every ordered comparison, must land in
// the lowest band, and infinity in the highest.
TEST(MonsterCategory, RatiosKeepTheirBands) {
  const std::pair<float, int> cases[] = {
      {7.0f, 11}, {6.99f, 11}, {100.0f, 11}, {1.0f, 0},   {1.5f, 1},  {0.6f, -1},
      {0.5f, -2}, {0.34f, -2}, {0.333f, -3}, {0.0f, -3}, {std::numeric_limits<float>::quiet_NaN(), -3},
      {std::numeric_limits<float>::infinity(), 11},
  };
  for (const auto& [ratio, category] : cases) EXPECT_EQ(StrengthRatioToCategory(ratio), category) << ratio;
}

// The disposition is compared with a total built from the strength category and the skill. Above
// the total the monster attacks; equal to it, the monster is insulted but does not attack
// outright. In the last row 20 against 10 gives category 2, which equals disposition 2.
TEST_F(Monsters, TheDecisionWeighsStrengthSkillAndDisposition) {
  // Ten monsters worth 100 against a hero worth 100: category 0.
  setArmy(*visitor, {{113, 10}});
  struct Case {
    int disposition;
    int skill;
    int heroCount;
    monsterOffer offer;
    bool insulted;
  };
  const Case cases[] = {
      {15, 0, 10, monsterOffer::attack, false},       // a hostile monster against a small army
      {-16, 0, 10, monsterOffer::join, false},        // always reaches the offer to join
      {1, 0, 10, monsterOffer::attack, false},
      {0, 0, 10, monsterOffer::join, true},           // equal to the total: insulted
      {3, 1, 25, monsterOffer::joinForGold, false},   // category 3 + skill 1
      {2, 0, 25, monsterOffer::none, false},          // category 3: only the offer to flee
      {2, 0, 20, monsterOffer::none, true},
  };
  for (const Case& each : cases) {
    visitor->army.count[0] = each.heroCount;
    // The level is stored in the hero and also passed as an argument below, so both sources agree
    // for each row.
    visitor->skillLevel[4] = static_cast<int8_t>(each.skill);
    mapCell* cell = placeMonster(kNeutral, 10, each.disposition);
    const monsterDecision decision = DecideMonsterEncounter(*visitor, *cell, each.skill);
    EXPECT_EQ(decision.offer, each.offer) << each.disposition;
    EXPECT_EQ(decision.insulted, each.insulted) << each.disposition;
  }
}

// Difficulty 0 adds one level for a human and stops at 3: level 0 counts as 1, 2 as 3, and 3 stays
// 3. A computer's level is left as it is, and from difficulty 1 a human's is too.
TEST_F(Monsters, TheEasiestDifficultyHelpsOnlyAHuman) {
  g().setup.difficulty = 0;
  const std::tuple<int, bool, int> cases[] = {{0, true, 1}, {0, false, 0}, {2, true, 3}, {3, true, 3}};
  for (const auto& [level, human, counted] : cases) {
    visitor->skillLevel[4] = static_cast<int8_t>(level);
    EXPECT_EQ(EncounterSkill(*visitor, human), counted);
  }
  g().setup.difficulty = 1;
  visitor->skillLevel[4] = 0;
  EXPECT_EQ(EncounterSkill(*visitor, true), 0);
}

TEST_F(Monsters, AMonsterWorthNothingNeverFaults) {
  // With no value the monster's side of the ratio is zero. The division must pass through as
  // infinity or NaN and still end in a category.
  gCreatureTraits[kNeutral].aiValue = 0;
  setArmy(*visitor, {{113, 1}});
  mapCell* cell = placeMonster(kNeutral, 5, 11);
  // Infinitely stronger: category 11, which equals the disposition.
  EXPECT_EQ(DecideMonsterEncounter(*visitor, *cell, 0).offer, monsterOffer::none);
  EXPECT_TRUE(DecideMonsterEncounter(*visitor, *cell, 0).insulted);
  // An empty army makes the hero's side zero as well. The NaN counts as category -3, which is
  // below disposition 11, so the monster attacks.
  visitor->army.Clear();
  // 0 / 0: the lowest category.
  EXPECT_EQ(DecideMonsterEncounter(*visitor, *cell, 0).offer, monsterOffer::attack);
}

// The ratio picks a base from 7 down to 2 as the hero grows stronger, and the roll shifts it by
// one: down up to 20, up from 80. At ratio 10 the base 2 becomes 1, 2 or 3. The base 7 cannot rise
// further, as an army has seven slots. NaN is treated like the strongest hero.
TEST(GuardStacks, RatioAndRollChooseTheStacks) {
  const std::tuple<double, int, int> cases[] = {
      {0.4, 50, 7}, {0.6, 50, 6}, {0.9, 50, 5}, {1.4, 50, 4}, {1.9, 50, 3}, {10.0, 50, 2},
      {10.0, 20, 1}, {10.0, 21, 2}, {10.0, 79, 2}, {10.0, 80, 3}, {0.4, 80, 7}, {0.4, 1, 6},
      {std::numeric_limits<double>::quiet_NaN(), 50, 2},
  };
  for (const auto& [ratio, roll, stacks] : cases) EXPECT_EQ(GuardStackCount(ratio, roll), stacks) << ratio << " " << roll;
}

TEST_F(Monsters, GuardsOfAPositionAreAlwaysSpreadAlike) {
  // A hero ten times stronger than ten guards: two stacks of five, one of
  // ten on a low roll, or 4 + 3 + 3 on a high one.
  setArmy(*visitor, {{113, 100}});
  std::set<std::vector<int>> shapes;
  // Sixty neighbouring positions give enough different rolls to meet each of the three possible
  // shapes.
  for (int x = 0; x < 60; ++x) {
    armyGroup first, second;
    ASSERT_TRUE(BuildGuardArmy(*visitor, kNeutral, 10, at(x, 3), -1, 0, 0, -1, 0, 0, first));
    // Moves the shared random generator on between the two builds. If the spread depended on its
    // state instead of the position, the armies would differ.
    RandomInRange(1, 1000);
    ASSERT_TRUE(BuildGuardArmy(*visitor, kNeutral, 10, at(x, 3), -1, 0, 0, -1, 0, 0, second));
    std::vector<int> counts;
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      EXPECT_EQ(first.type[slot], second.type[slot]);
      EXPECT_EQ(first.count[slot], second.count[slot]);
      // Type -1 marks an empty slot. The counts are taken in slot order, so {4, 3, 3} also says
      // that the creature left over from 10 / 3 goes to the first stack.
      if (first.type[slot] != -1) counts.push_back(first.count[slot]);
    }
    shapes.insert(counts);
  }
  EXPECT_EQ(shapes, (std::set<std::vector<int>>{{5, 5}, {10}, {4, 3, 3}}));
}

// At most one stack per army is turned into the upgraded kind, and it is the middle one: with
// seven stacks that is slot 7 / 2 = 3. The upgrade replaces creatures and adds none, so both kinds
// together still make 30.
TEST_F(Monsters, HalfOfTheTownGuardsShowAnUpgradedStack) {
  setArmy(*visitor, {{113, 2}});  // weaker: several stacks
  int upgraded = 0;
  for (int x = 0; x < 40; ++x) {
    armyGroup guards;
    ASSERT_TRUE(BuildGuardArmy(*visitor, kBasic, 30, at(x, 7), -1, 0, 0, -1, 0, 0, guards));
    const int stacks = guards.CountStacks();
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      if (guards.type[slot] != kUpgraded) continue;
      ++upgraded;
      EXPECT_EQ(slot, stacks / 2);
    }
    EXPECT_EQ(guards.CountOfType(kBasic) + guards.CountOfType(kUpgraded), 30);
  }
  // Half of 40 positions would be 20. The wide limits leave room for chance in the rolls, and
  // still fail if the upgrade comes nearly always or hardly ever.
  EXPECT_GT(upgraded, 5);
  EXPECT_LT(upgraded, 35);
}

TEST_F(Monsters, FurtherKindsTakeTheirStacksInTheTablesOrder) {
  setArmy(*visitor, {{113, 1000}});  // strong: two stacks of the main kind before the others
  armyGroup guards;
  // The arguments after the position describe two further kinds, each as type, count and number of
  // stacks; type -1 means the kind is not used. Here four creatures of type 114 take two stacks.
  ASSERT_TRUE(BuildGuardArmy(*visitor, kNeutral, 9, at(4, 4), 114, 4, 2, -1, 0, 0, guards));
  int main = 0, second = 0;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (guards.type[slot] == kNeutral) main += guards.count[slot];
    if (guards.type[slot] == 114) second += guards.count[slot];
  }
  EXPECT_EQ(main, 9);
  EXPECT_EQ(second, 4);
  // Seven slots cannot hold the main kind and seven more stacks.
  EXPECT_FALSE(BuildGuardArmy(*visitor, kNeutral, 9, at(4, 4), 114, 4, 3, 115, 4, 4, guards));
  // A further kind with creatures but zero stacks has nowhere to go, so the build is refused.
  EXPECT_FALSE(BuildGuardArmy(*visitor, kNeutral, 9, at(4, 4), 114, 4, 0, -1, 0, 0, guards));
}

// The result is 0 when the way is free and 1 when the guards still hold. The count is passed by
// pointer so that the survivors of a battle can replace it.
TEST_F(Monsters, AGuardBattleWritesTheSurvivorsBack) {
  // No guards left counts as a win, so a caller need not test for zero first.
  int none = 0;
  EXPECT_EQ(FightCreatureGuards(*manager, *visitor, kNeutral, &none, at(), -1, 0, 0, -1, 0, 0), 0);
  int refused = 5;
  // 4 + 3 further stacks leave no slot for the main kind. The army cannot be built, so the guards
  // hold and their count stays at 5.
  EXPECT_EQ(FightCreatureGuards(*manager, *visitor, kNeutral, &refused, at(), 114, 1, 4, 115, 1, 3), 1);
  EXPECT_EQ(refused, 5);

  setArmy(*visitor, {{113, 5}});
  int guards = 10;
  EXPECT_EQ(FightCreatureGuards(*manager, *visitor, kNeutral, &guards, at(), -1, 0, 0, -1, 0, 0), 1);
  EXPECT_EQ(guards, 10);
  setArmy(*visitor, {{113, 50}});
  EXPECT_EQ(FightCreatureGuards(*manager, *visitor, kNeutral, &guards, at(), -1, 0, 0, -1, 0, 0), 0);
  EXPECT_EQ(guards, 0);
}

TEST_F(Monsters, AWonFightEmptiesTheCellAndPaysTheTreasure) {
  monsterTreasure treasure;
  treasure.resources[0] = 5;
  treasure.resources[6] = 300;
  g().map.monsterTreasures.push_back(treasure);
  setArmy(*visitor, {{113, 50}});
  // Disposition 15 lies above the total, so the monster fights. The last argument is the index of
  // its treasure in the map's list, with -1 for none.
  mapCell* cell = placeMonster(kNeutral, 10, 15, false, 0);
  RunMonsterEncounter(*manager, cell, *visitor, at(), false);
  // Kind 54 is a monster on the map, so any other kind means that it is gone.
  EXPECT_NE(cell->kind, 54);
  EXPECT_EQ(gold(), 300);
  EXPECT_EQ(g().players[0].resources[0], 5);
}

TEST_F(Monsters, ALostFightLeavesTheSurvivorsAndTheTreasure) {
  g().map.monsterTreasures.push_back(monsterTreasure{});
  g().map.monsterTreasures[0].resources[6] = 300;
  setArmy(*visitor, {{113, 5}});
  // The same monster as in the test before, but five creatures lose to ten. Count and treasure
  // must stay on the cell for the next hero who comes.
  mapCell* cell = placeMonster(kNeutral, 10, 15, false, 0);
  RunMonsterEncounter(*manager, cell, *visitor, at(), false);
  EXPECT_EQ(cell->kind, 54);
  EXPECT_EQ(MonsterCount(*cell), 10);
  EXPECT_TRUE(MonsterHasTreasure(*cell));
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(visitor->owner, -1) << "the loser leaves play";
}

TEST_F(Monsters, AFleeingMonsterTakesItsTreasureButTheVictoryIsTested) {
  g().map.monsterTreasures.push_back(monsterTreasure{});
  g().map.monsterTreasures[0].resources[6] = 300;
  victoryCondition& victory = g().header.victory;
  victory.kind = 7;
  // Needed because the encounter below is run for a computer, and the victory would not count
  // otherwise.
  victory.appliesToComputers = 1;
  victory.monsterX = 12;
  victory.monsterY = 10;
  victory.monsterLevel = 0;
  setArmy(*visitor, {{113, 25}});
  // 25 against 10 gives category 3, above disposition 2 but without an offer to join, so the
  // monster can only flee.
  mapCell* cell = placeMonster(kNeutral, 10, 2, false, 0);
  answer();  // the victory
  RunMonsterEncounter(*manager, cell, *visitor, at(), false);
  EXPECT_NE(cell->kind, 54);
  // This tells a flight from a won fight: both empty the cell, but a win would have paid the 300.
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(visitor->army.CountOfType(113), 25);
  EXPECT_EQ(victory.achieved, 1);
  EXPECT_EQ(gGameEnd.over, 1);
}

TEST_F(Monsters, AComputerFightsAMonsterWorthFighting) {
  struct fightValuer : computerPlayer {
    // Every object is worth something to this computer, so it fights the monster that the test
    // before let flee with the same numbers.
    int32_t EvaluateObjectAt(const hero*, mapPoint) override { return 1; }
  };
  static fightValuer computer;
  SetComputerPlayer(&computer);
  setArmy(*visitor, {{113, 25}});
  mapCell* cell = placeMonster(kNeutral, 10, 2, false);
  RunMonsterEncounter(*manager, cell, *visitor, at(), false);
  EXPECT_NE(cell->kind, 54);
  EXPECT_EQ(visitor->army.CountOfType(113), 25);  // the stand-in battle: the stronger side keeps its army
  // A monster that never flees fights at once.
  SetComputerPlayer(nullptr);
  setArmy(*visitor, {{113, 5}});
  // The true marks a monster that never flees. With no computer player installed there is no one
  // to value the fight, and it still has to happen.
  cell = placeMonster(kNeutral, 1, 2, true, -1, 14, 10);
  RunMonsterEncounter(*manager, cell, *visitor, at(14, 10), false);
  EXPECT_NE(cell->kind, 54);
}

TEST_F(Monsters, JoinersGoIntoTheArmyOrThroughTheComputersRule) {
  setArmy(*visitor, {{113, 10}});
  // Disposition -16 is low enough to reach the offer to join whatever the strength, and the army
  // has a free slot for the seven.
  mapCell* cell = placeMonster(kNeutral, 7, -16);
  RunMonsterEncounter(*manager, cell, *visitor, at(), false);
  EXPECT_EQ(visitor->army.CountOfType(kNeutral), 7);
  EXPECT_NE(cell->kind, 54);

  // A full army: the computer player makes room.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    // Types 100 to 106 fill every slot and none is 114, so the joiners can neither merge nor take
    // a new slot.
    visitor->army.type[slot] = 100 + slot;
    visitor->army.count[slot] = 1;
  }
  struct roomMaker : computerPlayer {
    void FitCreaturesIntoArmy(hero*, int type, int count) override {
      gSeamCalls.push_back("fit " + std::to_string(type) + " x" + std::to_string(count));
    }
  };
  static roomMaker computer;
  SetComputerPlayer(&computer);
  cell = placeMonster(114, 4, -16, false, -1, 14, 10);
  EXPECT_TRUE(MonsterJoinsHero(*manager, *visitor, cell, at(14, 10), false, false));
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"fit 114 x4"}));
}

// The price is cost times count, 50 * 4 = 200. With 199 the offer ends before the computer is
// asked, which the empty call list proves; with 250 it is asked, pays and keeps 50.
TEST_F(Monsters, NoGoldOfferWithoutTheGold) {
  gCreatureTraits[kNeutral].cost[6] = 50;
  struct buyer : computerPlayer {
    bool IsCreatureOfferWorth(const hero*, const mapCell*, int type, int count, int price) override {
      gSeamCalls.push_back(std::to_string(type) + " x" + std::to_string(count) + " for " + std::to_string(price));
      return true;
    }
  };
  static buyer computer;
  SetComputerPlayer(&computer);
  mapCell* cell = placeMonster(kNeutral, 4, 3);
  g().players[0].resources[6] = 199;
  EXPECT_FALSE(MonsterJoinsForGold(*manager, *visitor, cell, at(), false, false));
  EXPECT_TRUE(gSeamCalls.empty());
  g().players[0].resources[6] = 250;
  EXPECT_TRUE(MonsterJoinsForGold(*manager, *visitor, cell, at(), false, false));
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"112 x4 for 200"}));
  EXPECT_EQ(gold(), 50);
  EXPECT_EQ(visitor->army.CountOfType(kNeutral), 4);
}

TEST_F(Monsters, AHumansOverflowingJoinersReachTheJoinWindow) {
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    visitor->army.type[slot] = 100 + slot;
    visitor->army.count[slot] = 1;
  }
  // Notes what the window is asked to show and takes no creatures, so the army stays full for the
  // second half.
  struct joinWindow : TestMapScreens {
    void ShowMonsterJoinWindow(hero*, int type, int count) override {
      gSeamCalls.push_back("join " + std::to_string(type) + " x" + std::to_string(count));
    }
  };
  static joinWindow screens;
  SetMapScreens(&screens);
  mapCell* cell = placeMonster(114, 4, -16);
  answer();
  EXPECT_TRUE(MonsterJoinsHero(*manager, *visitor, cell, at(), false, true));
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"join 114 x4"}));
  // Declined: an insulted monster says so.
  cell = placeMonster(114, 4, -16, false, -1, 14, 10);
  // Escape declines the offer, and the next answer closes the insulted monster's reply. With the
  // one from the accepted offer above, that makes three requesters.
  answer(kKeyEscape);
  answer();
  EXPECT_FALSE(MonsterJoinsHero(*manager, *visitor, cell, at(14, 10), true, true));
  EXPECT_EQ(cell->kind, 54);
  EXPECT_EQ(shown.size(), 3u);
}

// The artifact comes first, then the resources in index order, one requester each. Resources with
// an amount of zero show nothing, and for the others the picture kind equals the resource's index.
TEST_F(Monsters, ThreeResourcesAndAnArtifactShowFourRequesters) {
  monsterTreasure treasure;
  treasure.resources[1] = 2;
  treasure.resources[3] = 4;
  treasure.resources[6] = 500;
  treasure.artifact = 10;
  g().map.monsterTreasures.push_back(treasure);
  mapCell* cell = placeMonster(kNeutral, 4, -16, false, 0);
  for (int i = 0; i < 4; ++i) answer();
  GiveMonsterRewards(*manager, *visitor, cell, true);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].pictureKind, kPictureArtifact);
  EXPECT_EQ(shown[0].pictureValue, 10);
  EXPECT_EQ(shown[1].pictureKind, 1);
  EXPECT_EQ(shown[2].pictureKind, 3);
  EXPECT_EQ(shown[3].pictureKind, 6);
  EXPECT_TRUE(visitor->HasArtifact(10));
  EXPECT_EQ(gold(), 500);
}

TEST_F(Monsters, TheVisitTurnsTheMonsterTowardTheHero) {
  setArmy(*visitor, {{113, 50}});
  mapCell* cell = placeMonster(kNeutral, 10, 15);
  // After the visit the attacker's index and creature type are back at -1, so no monster is left
  // marked as attacking, while the mirrored flag keeps the side it was turned to.
  VisitMonster(*manager, cell, *visitor, at(), false);
  EXPECT_EQ(manager->attackObjectIndex, -1);
  EXPECT_EQ(manager->attackCreatureType, -1);
  EXPECT_EQ(manager->attackMirrored, 1);
}

}  // namespace
}  // namespace adventure_testing
