// The end of a battle and its spoils, on stacks laid onto a hidden
// battlefield: who won, temporary creatures, experience, the surrender
// price, necromancy, the defending hero after a siege, the settling of a
// long hidden battle, raising undead, learning spells and taking artifacts.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/shell/preferences.h"
#include "game/state/army_group.h"
#include "game/town/town_record.h"
#include "tests/combat/bare_battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Checks how a battle is closed and what each side keeps, without playing a turn. Stacks are laid
// on the field with a chosen starting and remaining number; then either CheckBattleEnd decides
// whether and for whom the battle is over, or a later step such as FinishBattle, RaiseUndead or
// TakeArtifacts is called directly with the winner's side. The fixture owns the two armies and
// sets up the shared globals before a test, putting them back or clearing them afterwards. Passes
// of one loop reuse the same battle, so each must reset whatever the pass before left behind.
constexpr int kCreature = 6;
constexpr int kOtherCreature = 8;
constexpr int kSkillDiplomacy = 4;
constexpr int kSkillWisdom = 7;
constexpr int kSkillNecromancy = 12;

class BattleEndTest : public ::testing::Test {
 protected:
  // Quick combat is on because a battle is settled by its round count only while hidden. The
  // creature figures are fixed here so that the expected sums hold whatever the table contained:
  // one lost kCreature is worth 10 experience, and one counts 100 / 2 = 50 towards a surrender.
  BattleEndTest() {
    savedPreferences_ = gPreferences;
    savedCreatures_ = gCreatureTraits;
    gPreferences.quickCombat = 1;
    gCreatureTraits[kCreature].hitPoints = 10;
    gCreatureTraits[kCreature].cost[6] = 100;
    gCreatureTraits[kOtherCreature].hitPoints = 20;
    battle->armies[0] = &armies[0];
    battle->armies[1] = &armies[1];
    gLastBattleRetreat = 0;
    gLastBattleSurrender = 0;
  }
  ~BattleEndTest() override {
    gPreferences = savedPreferences_;
    gCreatureTraits = savedCreatures_;
    gLastBattleRetreat = 0;
    gLastBattleSurrender = 0;
  }

  // The side's stack of the creature, count of initial left.
  combatStack& put(int side, int index, int hex, int count, int initial, int creature = kCreature,
                   uint32_t flags = 0) {
    // Placing rebuilds the stack with fresh flags and a count of 10, so the numbers have to be
    // written after it. This is also what lets a loop put a stack again on an index that was
    // marked dead in the pass before.
    combatStack& stack = bare.place(side, index, hex, 5, flags, side == 0);
    stack.creatureType = creature;
    // The stack gets 10 hit points whatever its creature, while the table gives kOtherCreature 20;
    // a test that depends on the difference must know which of the two is read.
    stack.creature.hitPoints = 10;
    stack.count = count;
    stack.initialCount = initial;
    stack.armySlot = index;
    // A wiped-out stack keeps its entry and its initial count, from which the losses are worked
    // out, but is flagged dead and no longer occupies its hex.
    if (count == 0) {
      stack.creature.flags |= kStackDead;
      battle->RemoveStackFromHexes(stack);
    }
    return stack;
  }

  static artifactEntry artifact(int id) {
    artifactEntry entry;
    entry.id = id;
    return entry;
  }

  // Must stay declared above battle, whose initializer calls bare.manager(): members are built in
  // the order of declaration.
  testing_support::bareBattle bare;
  combatManager* battle = &bare.manager();
  armyGroup armies[2];
  preferences savedPreferences_;
  // The whole table is copied, so a test may change any creature's entry without restoring it
  // itself.
  decltype(gCreatureTraits) savedCreatures_;
};

TEST_F(BattleEndTest, WhoWins) {
  // An outcome of 3 means still undecided and -1 that nobody won; 0 and 1 name the winning side.
  // Flight and surrender decide the battle even though both sides still have 5 creatures.
  struct Case {
    const char* what;
    int counts[2];
    uint32_t flags[2];
    uint8_t retreated[2];
    uint8_t surrendered[2];
    bool over;
    int outcome;
  };
  const Case cases[] = {
      {"both still fight", {5, 5}, {0, 0}, {0, 0}, {0, 0}, false, 3},
      {"side 1 wiped out", {5, 0}, {0, 0}, {0, 0}, {0, 0}, true, 0},
      {"side 0 wiped out", {0, 5}, {0, 0}, {0, 0}, {0, 0}, true, 1},
      {"both wiped out", {0, 0}, {0, 0}, {0, 0}, {0, 0}, true, -1},
      {"summoned stacks alone cannot win", {5, 0}, {kStackSummoned, 0}, {0, 0}, {0, 0}, true, -1},
      {"summoned stacks keep a side fighting", {5, 5}, {0, kStackSummoned}, {0, 0}, {0, 0}, false, 3},
      {"a war machine does not fight", {5, 1}, {0, kStackWarMachine}, {0, 0}, {0, 0}, true, 0},
      {"side 0 fled", {5, 5}, {0, 0}, {1, 0}, {0, 0}, true, 1},
      {"side 1 surrendered", {5, 5}, {0, 0}, {0, 0}, {0, 1}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An ended battle answers at once without being judged again, so the flag must be cleared or
    // every later case would repeat the first result.
    battle->battleOver = 0;
    battle->outcome = 3;
    for (int side = 0; side < 2; ++side) {
      put(side, 0, side == 0 ? 70 : 80, c.counts[side], 5, kCreature, c.flags[side]);
      battle->retreated[side] = c.retreated[side];
      battle->surrendered[side] = c.surrendered[side];
    }
    gLastBattleRetreat = 0;
    gLastBattleSurrender = 0;
    uiEvent event{};
    EXPECT_EQ(battle->CheckBattleEnd(&event), c.over);
    EXPECT_EQ(battle->outcome, c.outcome);
    if (c.over) {
      // The caller's event is turned into the order that ends the manager loop; this is how the
      // end of the battle leaves CheckBattleEnd besides its return value.
      EXPECT_EQ(event.type, kEventManagerControl);
      EXPECT_EQ(event.subtype, kControlEndLoop);
      EXPECT_EQ(gLastBattleRetreat, c.retreated[0] | c.retreated[1]);
      EXPECT_EQ(gLastBattleSurrender, c.surrendered[0] | c.surrendered[1]);
      EXPECT_EQ(gBattleLoserFled, gLastBattleRetreat != 0);
      EXPECT_EQ(gBattleLoserKeptArmy, gLastBattleSurrender != 0);
    }
  }
}

TEST_F(BattleEndTest, NobodyWinningCostsBothHeroesArtifactTwo) {
  hero heroes[2];
  for (int side = 0; side < 2; ++side) {
    ASSERT_TRUE(heroes[side].AddToBackpack(artifact(2), -1));
    battle->heroes[side] = &heroes[side];
    // None of 5 left on either side gives the outcome -1, for which neither hero gains experience
    // although both armies were destroyed.
    put(side, 0, side == 0 ? 70 : 80, 0, 5);
  }
  uiEvent event{};
  ASSERT_TRUE(battle->CheckBattleEnd(&event));
  EXPECT_EQ(battle->outcome, -1);
  for (const hero& h : heroes) {
    EXPECT_FALSE(h.HasArtifact(2));
    EXPECT_EQ(h.experience, 0);
  }
  // Once ended, the test answers the same without finishing again.
  heroes[0].experience = 5;
  EXPECT_TRUE(battle->CheckBattleEnd(&event));
  EXPECT_EQ(heroes[0].experience, 5);
}

TEST_F(BattleEndTest, TemporaryCreaturesLeaveOneInTheLastStack) {
  combatStack& first = put(0, 0, 70, 5, 5);
  combatStack& second = put(0, 1, 72, 3, 3);
  first.temporaryCount = 5;
  second.temporaryCount = 4;  // more than it has: held at 0
  combatStack& kept = put(1, 0, 80, 6, 6);
  kept.temporaryCount = 2;
  // Side 0 would be left with nothing: 5 - 5 = 0, and 3 - 4 held at 0. The winner must keep an
  // army, so its last stack gets one creature back. Side 1 simply drops from 6 to 4. The results
  // go to the army slots, where the emptied first one has type -1.
  battle->FinishBattle(0);
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(kept.count, 4);
  EXPECT_EQ(armies[0].count[1], 1);
  EXPECT_EQ(armies[0].type[0], -1);
  EXPECT_EQ(armies[1].count[0], 4);
}

TEST_F(BattleEndTest, Experience) {
  struct Case {
    const char* what;
    bool loserHero;
    bool fled;
    bool town;
    int experience;
  };
  // The 10 lost creatures of 10 hit points give 100. A losing hero adds 500 unless he fled, and
  // winning against a town adds another 500, hence 100 + 500 + 500 = 1100 in the last case.
  const Case cases[] = {
      {"an army without a hero", false, false, false, 100},
      {"an army with a hero", true, false, false, 600},
      {"a hero that fled", true, true, false, 100},
      {"a besieger", false, false, true, 600},
      {"a besieger against a hero", true, false, true, 1100},
  };
  struct town t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hero winner;
    hero loser;
    battle->heroes[0] = &winner;
    battle->heroes[1] = c.loserHero ? &loser : nullptr;
    battle->town = c.town ? &t : nullptr;
    battle->savedDefender[3] = 1000;
    put(0, 0, 70, 5, 5);
    put(1, 0, 80, 0, 10);
    // Set by hand because CheckBattleEnd, which otherwise fills these flags, is not called here.
    gLastBattleRetreat = c.fled;
    gLastBattleSurrender = 0;
    // Only works the amount out: were it also paid here, the winner would hold twice the sum after
    // FinishBattle.
    EXPECT_EQ(battle->ComputeBattleExperience(0), c.experience);
    battle->FinishBattle(0);
    EXPECT_EQ(winner.experience, c.experience) << "the computer's hero gains it at once";
  }
  // The heroes lived inside the loop, so the battle must not keep pointers to them.
  battle->heroes[0] = battle->heroes[1] = nullptr;
  battle->town = nullptr;
  // Summoned stacks and war machines are not counted.
  put(1, 1, 90, 0, 10, kCreature, kStackSummoned);
  put(1, 2, 100, 0, 10, kCreature, kStackWarMachine);
  // Only the first stack's 10 x 10 counts; with the two others it would be 300.
  EXPECT_EQ(battle->GetSideLossValue(1), 100);
}

TEST_F(BattleEndTest, SurrenderPrice) {
  hero h;
  h.SetSecondarySkill(kSkillDiplomacy, 1);
  battle->heroes[0] = &h;
  combatStack& stack = put(0, 0, 70, 22, 22);
  stack.temporaryCount = 2;
  put(0, 1, 72, 1, 1, kCreature, kStackWarMachine);
  battle->controllingSide = 0;
  // The 2 temporary creatures are left out of the 22, and the war machine adds nothing, or the sum
  // before the discount would be 1050. Diplomacy at level 1 takes off a fifth.
  EXPECT_EQ(battle->GetSurrenderCost(0), 800);  // (20 x 100 / 2) x 0.8
  battle->heroes[0] = nullptr;
  EXPECT_EQ(battle->GetSurrenderCost(0), 1000);
  EXPECT_FALSE(battle->OfferSurrender()) << "nobody to ask";
  // The price is worked out and kept even though the offer fails, now without a hero's discount.
  EXPECT_EQ(battle->surrenderPrice, 1000);
}

TEST_F(BattleEndTest, Necromancy) {
  struct Case {
    int lost;
    int raised;
  };
  // A tenth of the fallen rise: 30 give 3, 7 give 1 although a tenth is only 0.7, and no losses
  // give none.
  for (const Case& c : {Case{7, 1}, Case{30, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.lost);
    hero necromancer;
    necromancer.SetSecondarySkill(kSkillNecromancy, 1);
    battle->heroes[0] = &necromancer;
    battle->raisedType = -1;
    put(0, 0, 70, 5, 5);
    put(1, 0, 80, 0, c.lost);
    battle->FinishBattle(0);
    EXPECT_EQ(battle->raisedCount, c.raised);
    // Counts this pass's undead alone. The first pass left one in the army, yet the second expects
    // 3 and not 4, so FinishBattle has to rewrite the army from the stacks before it adds the
    // raised.
    EXPECT_EQ(armies[0].CountOfType(56), c.raised);
    EXPECT_EQ(battle->raisedType, c.raised > 0 ? 56 : -1);
  }
  battle->heroes[0] = nullptr;
}

TEST_F(BattleEndTest, TheDefenderAfterASiege) {
  struct town t;
  hero defender;
  defender.primarySkills[0] = 2;
  defender.primarySkills[1] = 3;
  defender.primarySkills[2] = 4;
  defender.spellPoints = 20;
  battle->heroes[1] = &defender;
  battle->town = &t;
  for (const int spent : {150, 165}) {
    SCOPED_TRACE(spent);
    // The first three entries hold the hero's own skills and the fourth his spell points. They are
    // filled by hand here, as ResetBattleState, which does it for a real battle, is not called.
    battle->savedDefender[0] = 2;
    battle->savedDefender[1] = 3;
    battle->savedDefender[2] = 4;
    battle->savedDefender[3] = 20;
    defender.primarySkills[0] = 12;  // the town's bonuses
    defender.primarySkills[2] = 16;
    // The siege starts with 170 points, 150 above the hero's own 20. Spending 150 leaves him 20;
    // spending 165 leaves 5, which he keeps, since the saved figure is only an upper limit.
    defender.spellPoints = static_cast<int16_t>(170 - spent);
    put(0, 0, 70, 0, 5);
    put(1, 0, 80, 5, 5);
    battle->FinishBattle(1);
    EXPECT_EQ(defender.primarySkills[0], 2);
    EXPECT_EQ(defender.primarySkills[1], 3);
    EXPECT_EQ(defender.primarySkills[2], 4);
    EXPECT_EQ(defender.spellPoints, std::min(20, 170 - spent));
  }
  battle->heroes[1] = nullptr;
  battle->town = nullptr;
}

// The skills kept while the town's bonuses last are the hero's own, also
// where they lie outside the ranges a battle works in: an attack above 99
// stays, a spell power of 0 stays 0.
TEST_F(BattleEndTest, TheDefenderGetsBackSkillsOutsideTheBattleRanges) {
  struct town t;
  t.type = 3;  // +2 spell power with its second special building
  t.builtBuildings |= BuildingBit(kBuildingSpecial2);
  t.standingBuildings |= BuildingBit(kBuildingSpecial2);
  struct skillCase {
    int8_t attack, defence, power;
    int16_t spellPoints;
  };
  const skillCase cases[] = {
      {120, 0, 0, 5}, {-3, 100, 127, 0}, {0, 99, -1, 40}, {99, 127, 1, 300}, {2, 3, 4, 20},
  };
  hero defender;
  battle->heroes[1] = &defender;
  battle->town = &t;
  for (const skillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.attack} << " " << int{c.defence} << " " << int{c.power});
    defender.primarySkills[0] = c.attack;
    defender.primarySkills[1] = c.defence;
    defender.primarySkills[2] = c.power;
    defender.spellPoints = c.spellPoints;
    // Saves the hero's own skills and then adds the town's bonus, so it has to run before
    // FinishBattle puts them back.
    battle->ResetBattleState();
    // The bonus stops at the limits of int8_t: 127 + 2 stays 127. Taking 2 off again afterwards
    // would give 125, so the old value can only come back from the saved copy.
    EXPECT_EQ(defender.primarySkills[2], static_cast<int8_t>(std::clamp(c.power + 2, -128, 127)));
    put(0, 0, 70, 0, 5);
    put(1, 0, 80, 5, 5);
    battle->FinishBattle(1);
    EXPECT_EQ(defender.primarySkills[0], c.attack);
    EXPECT_EQ(defender.primarySkills[1], c.defence);
    EXPECT_EQ(defender.primarySkills[2], c.power);
    EXPECT_EQ(defender.spellPoints, c.spellPoints);
  }
  battle->heroes[1] = nullptr;
  battle->town = nullptr;
}

TEST_F(BattleEndTest, ALongHiddenBattleIsSettled) {
  armies[0].Add(kCreature, 10, 0);      // 100 hit points
  armies[1].Add(kOtherCreature, 6, 0);  // 120 hit points
  combatStack& attacker = put(0, 0, 70, 4, 10);
  combatStack& defender = put(1, 0, 80, 1, 6, kOtherCreature);
  battle->roundCounter = 30;
  uiEvent event{};
  EXPECT_FALSE(battle->CheckBattleEnd(&event)) << "30 rounds are still fought";
  battle->roundCounter = 31;
  EXPECT_TRUE(battle->CheckBattleEnd(&event));
  // What the armies started with decides, not what is left: the survivors, 4 x 10 against 1 x 20,
  // would favour side 0. The 120 also needs the table's 20 hit points, as the 10 in the stack
  // would make it 60 against 100.
  EXPECT_EQ(battle->outcome, 1);
  EXPECT_EQ(attacker.count, 0);
  EXPECT_EQ(defender.count, 6) << "the winner keeps the army it started with";
  EXPECT_EQ(armies[1].count[0], 6);
  EXPECT_EQ(armies[0].CountStacks(), 0);
  // A tie goes to the defender; a shown battle is never settled.
  armies[0].Clear();
  armies[1].Clear();
  armies[0].Add(kOtherCreature, 5, 0);
  armies[1].Add(kCreature, 10, 0);
  put(0, 0, 70, 5, 5, kOtherCreature);
  put(1, 0, 80, 10, 10);
  // The battle above has ended; without this CheckBattleEnd would return true at once. The round
  // counter still stands at 31, and both sides have 100 hit points (5 x 20 and 10 x 10).
  battle->battleOver = 0;
  gPreferences.quickCombat = 0;
  EXPECT_FALSE(battle->CheckBattleEnd(&event));
  gPreferences.quickCombat = 1;
  EXPECT_TRUE(battle->CheckBattleEnd(&event));
  EXPECT_EQ(battle->outcome, 1);
}

TEST_F(BattleEndTest, RaisingUndead) {
  struct Case {
    const char* what;
    int otherSlots;
    bool slotOf57;
    int toRaise;
    int raised;
    int type;
  };
  // Seven slots make a full army. With six taken, 56 gets the last one; if 57 holds it, the 4
  // become 4 x 2 / 3 = 2.67, so 3 join that stack. With no room the type still reads 57, the last
  // one tried, with a count of 0.
  const Case cases[] = {
      {"room for 56", 6, false, 4, 4, 56},
      {"room only for 57 raises two thirds, rounded up", 6, true, 4, 3, 57},
      {"no room at all", 7, false, 4, 0, 57},
      {"nothing to raise", 0, false, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    armies[0].Clear();
    for (int slot = 0; slot < c.otherSlots; ++slot) armies[0].Add(slot, 1, slot);
    if (c.slotOf57) armies[0].Add(57, 1, 6);
    // Goes in as the number wanted and comes out as the number that really joined.
    battle->raisedCount = c.toRaise;
    battle->raisedType = -1;
    battle->RaiseUndead(0);
    EXPECT_EQ(battle->raisedCount, c.raised);
    EXPECT_EQ(battle->raisedType, c.type);
    if (c.raised > 0) {
      EXPECT_EQ(armies[0].CountOfType(c.type), c.raised + (c.slotOf57 ? 1 : 0));
    }
  }
}

TEST_F(BattleEndTest, LearningSeenSpells) {
  // The fixture does not save this table, so the test restores it at its end. A failing ASSERT
  // would leave before that line; only EXPECT checks are used here.
  const auto savedSpells = gSpellTraits;
  gSpellTraits[20].level = 1;
  gSpellTraits[21].level = 2;
  gSpellTraits[22].level = 3;
  gSpellTraits[23].level = 5;
  hero h;
  battle->heroes[0] = &h;
  // The same set serves all three calls, so learning must leave it as it is.
  battle->spoilSets[0] = {20, 21, 22, 23};
  battle->LearnSeenSpells(0);
  EXPECT_FALSE(h.spellBook[20]) << "no spell book, no spells";
  h.doll[17].id = 0;
  battle->LearnSeenSpells(0);
  EXPECT_TRUE(h.spellBook[20]);
  EXPECT_TRUE(h.spellBook[21]);
  EXPECT_FALSE(h.spellBook[22]) << "without wisdom levels 1 and 2 only";
  h.SetSecondarySkill(kSkillWisdom, 3);
  battle->LearnSeenSpells(0);
  EXPECT_TRUE(h.spellBook[22]);
  EXPECT_TRUE(h.spellBook[23]);
  battle->heroes[0] = nullptr;
  gSpellTraits = savedSpells;
}

TEST_F(BattleEndTest, TakingArtifacts) {
  hero winner;
  hero loser;
  battle->heroes[0] = &winner;
  battle->heroes[1] = &loser;
  for (const int id : {2, 10, 11}) ASSERT_TRUE(loser.AddToBackpack(artifact(id), -1));
  // The spell book and the war machines in their doll slots.
  loser.doll[17].id = 0;
  loser.doll[16].id = 3;
  loser.doll[13].id = 4;
  loser.doll[14].id = 5;
  loser.doll[15].id = 6;
  // A flight or a surrender keeps everything.
  std::vector<artifactEntry> taken;
  // One flag at a time, lowered again before the checks, so that each is shown to be enough alone
  // and neither is left up for the real taking below.
  for (uint8_t* flag : {&gLastBattleRetreat, &gLastBattleSurrender}) {
    *flag = 1;
    battle->TakeArtifacts(0, &taken);
    *flag = 0;
    EXPECT_TRUE(taken.empty());
  }
  battle->TakeArtifacts(0, &taken);
  // Stops the test on a wrong size, before the entries are read by index.
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].id, 11) << "the backpack from its end";
  EXPECT_EQ(taken[1].id, 10);
  EXPECT_TRUE(winner.HasArtifact(10));
  EXPECT_TRUE(winner.HasArtifact(11));
  EXPECT_FALSE(loser.HasArtifact(10));
  EXPECT_TRUE(loser.HasArtifact(2));
  for (const int id : {0, 3, 4, 5, 6}) EXPECT_TRUE(loser.IsWearingArtifact(id)) << id;
  EXPECT_FALSE(winner.HasArtifact(2));
  // A full backpack and no free doll slot for the first: nothing moves.
  hero full;
  for (int i = 0; i < hero::kBackpackSlots; ++i) full.backpack[i] = artifact(12);
  full.backpackCount = hero::kBackpackSlots;
  for (int slot = 0; slot < hero::kDollSlots; ++slot) full.doll[slot] = artifact(13);
  battle->heroes[0] = &full;
  taken.clear();
  battle->TakeArtifacts(0, &taken);
  EXPECT_TRUE(taken.empty());
  EXPECT_TRUE(winner.HasArtifact(10));
  // The first loser has nothing left that may be taken, so the former winner now takes his place:
  // he has 10 and 11 to lose, and they must stay with him because the full hero can hold neither.
  battle->heroes[1] = &winner;
  battle->TakeArtifacts(0, &taken);
  EXPECT_TRUE(taken.empty());
  EXPECT_TRUE(winner.HasArtifact(10));
  battle->heroes[0] = battle->heroes[1] = nullptr;
}

}  // namespace
