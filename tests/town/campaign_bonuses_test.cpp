// A campaign scenario's options and starting bonuses on worlds built in
// code: the carry-in block the bonus chooses, each kind of bonus, towns
// and heroes that are missing, full armies, and the carried key artifact.
#include "game/heroes/artifact_tables.h"
#include "game/state/campaign_bonuses.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace town_testing;

namespace {

// Sets up a campaign game with player 0 both local and to move. The artifact traits are a global
// table, so the changed entry is saved first and put back in TearDown for the tests that follow.
class CampaignBonuses : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    makeMap(144, true);
    gIsCampaignGame = true;
    gOwnPlayerIndex = 0;
    // The war machine of the first bonus has a place on the doll.
    savedTraits_ = gArtifactTraits[6];
    gArtifactTraits[6].slotMask = 1u << 13;
    SetCurrentPlayer(0);
  }
  void TearDown() override {
    gArtifactTraits[6] = savedTraits_;
    gIsCampaignGame = false;
    TownTest::TearDown();
  }
  // The turn state keeps both an index and a pointer into the game's players. They must agree, so
  // this has to be called again once g() is another game.
  void SetCurrentPlayer(int index) {
    gTurn.currentPlayerIndex = index;
    gTurn.currentPlayer = &g().players[index];
  }
  // Only records the choice; nothing is granted until one of the Apply functions runs. A bonus of
  // -1 stands for none chosen.
  void choose(int campaign, int scenario, int bonus) {
    g().campaign.campaignId = static_cast<int8_t>(campaign);
    g().campaign.scenarioIndex = static_cast<int8_t>(scenario);
    g().campaign.bonusChoice = bonus;
  }
  // The army is emptied after Init, so a stack found later comes from the test or from the bonus.
  // The hero belongs to player 0.
  hero& heroAt(int id, int x, int y, int level = 0) {
    hero& placed = g().heroes[id];
    placed.Init(id);
    placed.army.Clear();
    placed.placement.x = static_cast<uint8_t>(x);
    placed.placement.y = static_cast<uint8_t>(y);
    placed.placement.level = static_cast<uint8_t>(level);
    g().heroOwner[id] = 0;
    return placed;
  }
  town& townAt(int x, int y, int level = 0) {
    town& placed = addTown(0, 0, x, y);
    placed.level = static_cast<uint8_t>(level);
    return placed;
  }
  artifactTraits savedTraits_;
  // Looks on the doll and in the backpack, as a gift may land in either. spell is -1 for an
  // ordinary artifact; a scroll must match its spell as well.
  static bool carries(const hero& holder, int artifact, int spell) {
    for (const artifactEntry& entry : holder.doll) {
      if (entry.id == artifact && entry.scrollSpell == spell) return true;
    }
    for (int i = 0; i < holder.backpackCount; ++i) {
      if (holder.backpack[i].id == artifact && holder.backpack[i].scrollSpell == spell) return true;
    }
    return false;
  }
};

TEST_F(CampaignBonuses, TheBonusChoosesTheCarryInBlockOfTheLastNeutralScenario) {
  struct Case {
    int bonus;
    int block;
    int colour;
  };
  for (const Case& c : {Case{1, 1, 5}, Case{0, 0, 1}, Case{2, 0, 1}, Case{-1, 0, 1}}) {
    SCOPED_TRACE(c.bonus);
    // Applying the options writes the chosen block into the scenario's record, so each case starts
    // from fresh rules; otherwise block 1 from the first case could carry over into the next.
    InitCampaignState(g().campaign);
    choose(2, 2, c.bonus);
    // Starts at a value other than the expected 1, so the check shows that the options set it.
    g().setup.difficulty = 4;
    ApplyCampaignScenarioOptions(g());
    const campaignScenarioRecord& rules = g().campaign.scenarioRules[2][2];
    EXPECT_EQ(rules.carryInBlock, c.block) << "the record keeps the block chosen";
    EXPECT_EQ(rules.humanColour[rules.carryInBlock], c.colour);
    EXPECT_EQ(g().setup.difficulty, 1);
  }
}

TEST_F(CampaignBonuses, OptionsSetTownTypesAndKeepBonusHeroesBack) {
  choose(4, 2, 1);
  ApplyCampaignScenarioOptions(g());
  EXPECT_EQ(g().setup.townType[2], 5);
  // The same slot goes from 5 to 3, which shows that the second scenario's type replaces the
  // first's.
  choose(0, 2, -1);
  ApplyCampaignScenarioOptions(g());
  EXPECT_EQ(g().setup.townType[2], 3);
  choose(2, 0, 1);
  ApplyCampaignScenarioOptions(g());
  EXPECT_EQ(g().heroOwner[123], kHeroInTavern);
  EXPECT_EQ(g().heroOwner[117], kHeroFree);
  EXPECT_EQ(g().setup.difficulty, 0);
}

// Each case builds its world, has the bonus applied and checks the outcome. The lambdas look
// heroes and towns up through g() when they run, because the game is renewed between cases.
TEST_F(CampaignBonuses, EachKindOfStartingBonus) {
  struct Case {
    const char* what;
    int campaign, scenario, bonus;
    std::function<void()> build;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"an artifact to the hero there", 0, 0, 0, [&] { heroAt(3, 64, 57); },
       [&] { EXPECT_TRUE(carries(g().heroes[3], 6, -1)); }},
      {"creatures to the hero's army", 0, 0, 1,
       [&] {
         hero& leader = heroAt(3, 64, 57);
         // Slot 0 is taken by another creature, so the 14 given must go to slot 1 and leave this
         // stack alone.
         leader.army.Add(5, 2, 0);
       },
       [&] {
         EXPECT_EQ(g().heroes[3].army.type[1], 0);
         EXPECT_EQ(g().heroes[3].army.count[1], 14);
       }},
      {"five of each rare resource", 0, 0, 2, [] {},
       [&] {
         for (int resource : {1, 3, 4, 5}) EXPECT_EQ(g().players[0].resources[resource], 5) << resource;
         EXPECT_EQ(g().players[0].resources[0], 0);
         EXPECT_EQ(g().players[0].resources[2], 0);
       }},
      {"a spell scroll", 0, 1, 2, [&] { heroAt(9, 7, 35); }, [&] { EXPECT_TRUE(carries(g().heroes[9], 1, 48)); }},
      {"creatures to a town's garrison", 1, 0, 1, [&] { townAt(49, 85); },
       [&] { EXPECT_EQ(g().towns[0].GetGarrisonArmy().CountOfType(13), 2); }},
      {"gold", 1, 0, 0, [] {}, [&] { EXPECT_EQ(g().players[0].resources[kResourceGold], 10000); }},
      {"a secondary skill", 1, 2, 0, [&] { heroAt(4, 63, 20); },
       [&] { EXPECT_EQ(g().heroes[4].skillLevel[2], 3); }},
      {"a building", 1, 3, 2, [&] { townAt(12, 35); }, [&] { EXPECT_TRUE(g().towns[0].IsBuilt(2)); }},
      {"a building underground", 4, 1, 0,
       [&] {
         // Both towns share x and y and differ in level, so a search that ignored the level would
         // build in the wrong one.
         townAt(51, 59, 0).type = 1;
         townAt(51, 59, 1);
       },
       [&] {
         EXPECT_FALSE(g().towns[0].IsBuilt(32));
         EXPECT_TRUE(g().towns[1].IsBuilt(32));
       }},
      {"wood", 6, 2, 2, [] {}, [&] { EXPECT_EQ(g().players[0].resources[0], 12); }},
      {"a row not listed", 2, 0, 2, [&] { heroAt(3, 13, 35); },
       [&] { EXPECT_FALSE(g().heroes[3].army.HasAnyStack()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renewGame();
    makeMap(144, true);
    g().towns.reserve(16);
    // The checks expect exact totals, such as 12 wood or 10000 gold, so the players' resources
    // must not carry anything in.
    for (int i = 0; i < kPlayerCount; ++i) g().players[i].Reset();
    SetCurrentPlayer(0);
    g().players[0].selectedHero = -1;
    // The world must stand before the bonus is applied, since heroes and towns are found by their
    // position.
    c.build();
    choose(c.campaign, c.scenario, c.bonus);
    ApplyCampaignStartBonuses(g());
    c.check();
  }
}

// Both towns must get building 0: a search that gave up at the first listed place without a town
// would miss the one at 8, 92.
TEST_F(CampaignBonuses, BuildingInTheFirstTownsSkipsAMissingOne) {
  town& first = townAt(12, 10);
  town& third = townAt(8, 92);
  choose(1, 3, 1);
  ApplyCampaignStartBonuses(g());
  EXPECT_TRUE(first.IsBuilt(0));
  EXPECT_TRUE(third.IsBuilt(0));
}

TEST_F(CampaignBonuses, AMissingHeroOrAFullArmyTakesNothing) {
  // One tile off the bonus's place at 64, 57, so the position has to match exactly.
  hero& elsewhere = heroAt(3, 64, 58);
  choose(0, 0, 1);
  ApplyCampaignStartBonuses(g());
  EXPECT_FALSE(elsewhere.army.HasAnyStack());
  hero& full = heroAt(5, 64, 57);
  // Seven different creatures, 20 to 26, fill every slot, so creature 0 has neither a free slot
  // nor a stack to join.
  for (int slot = 0; slot < 7; ++slot) full.army.Add(20 + slot, 1, slot);
  const armyGroup before = full.army;
  ApplyCampaignStartBonuses(g());
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(full.army.type[slot], before.type[slot]);
  choose(1, 0, 1);  // a garrison with no town there
  ApplyCampaignStartBonuses(g());
  EXPECT_TRUE(g().towns.empty());
}

TEST_F(CampaignBonuses, TheCarriedKeyArtifactComesWithoutASelectedHeroOrARow) {
  g().campaign.carriedArtifact = 49;
  g().campaign.carriedKeyColour = 3;
  // The local player is 2 while the current player stays 0, so bit 2 in the visit mask shows which
  // of them gets the key.
  gOwnPlayerIndex = 2;
  choose(1, 3, -1);
  hero& nearby = heroAt(7, 12, 36);
  g().players[2].selectedHero = -1;
  ApplyCampaignStartBonuses(g());
  EXPECT_EQ(g().subtypeVisitBits[3], 1 << 2) << "the key of its colour for the local player";
  EXPECT_FALSE(nearby.HasArtifact(49));
  // Cleared so that the second run has to set the bit again itself.
  g().subtypeVisitBits[3] = 0;
  // heroAt gave hero 7 to player 0, so it is the local player's selection, not ownership, that
  // brings the artifact here.
  g().players[2].selectedHero = 7;
  ApplyCampaignStartBonuses(g());
  EXPECT_TRUE(nearby.HasArtifact(49));
  EXPECT_EQ(g().subtypeVisitBits[3], 1 << 2);
  EXPECT_EQ(nearby.skillLevel[5], 0) << "no bonus was chosen";
}

}  // namespace
