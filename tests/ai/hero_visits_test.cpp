// What a computer hero does at objects where a human decides in a window,
// and its yes/no answers, on worlds built in code around one computer hero.
#include "game/ai/hero_visits.h"

#include "game/ai/hero_values.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/state/computer_player.h"
#include "game/state/owned_objects.h"
#include "game/state/scenario_records.h"
#include "game/town/market_rates.h"
#include "tests/ai/computer_hero_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using ai_testing::kGoldWeight;
using ai_testing::kMaterialWeight;
using ai_testing::kX;
using ai_testing::kY;

// Brings player 1's computer hero to towns, sellers, garrisons and other heroes, calls the
// function that decides for it, and compares purse, army, skills and artifacts with what they
// were. Decisions write straight into the game's records, so tests copy the seven resources
// beforehand, and an equal copy afterwards shows that nothing was paid. Many cases lie right at a
// limit, such as a purse one unit short or two equal values, to fix which side wins.
class HeroVisits : public ai_testing::ComputerHeroWorld {
 public:
  std::array<int32_t, 7> purse() const {
    std::array<int32_t, 7> copy{};
    std::copy(std::begin(gGame->players[1].resources), std::end(gGame->players[1].resources), copy.begin());
    return copy;
  }
};

TEST_F(HeroVisits, TheGrailGoesIntoAnOwnTownFirst) {
  town& own = addTown(2, 1, kX, kY);
  // Every building is allowed, so the town cannot refuse the one the artifact brings.
  own.allowedBuildings = ~0ull;
  h->GiveArtifact(artifactEntry{2, -1}, false);
  h->movementLeft = 0;  // nothing else happens
  AIVisitTown(*h, own);
  EXPECT_FALSE(h->HasArtifact(2));
  // Artifact 2 is used up and building 26 stands in exchange.
  EXPECT_TRUE(own.IsBuilt(26));
  EXPECT_FALSE(gGameEnd.over) << "no grail victory in this game";
}

TEST_F(HeroVisits, ASellerWithNothingWorthItsPriceTakesNothingButTheBackpackIsSorted) {
  gGame->players[1].aiAverageArtifactValue = 0;
  int32_t offer[7] = {-1, -1, -1, -1, -1, -1, 127};  // nothing, and an id past the table
  const std::array<int32_t, 7> before = purse();
  h->backpack[0] = artifactEntry{20, -1};
  h->backpackCount = 1;
  AIBuyArtifacts(*h, offer, 5);
  EXPECT_EQ(purse(), before);
  // The unknown id stays in its slot: it is neither bought nor cleared as sold.
  EXPECT_EQ(offer[6], 127);
  EXPECT_TRUE(h->HasArtifact(20));
}

TEST_F(HeroVisits, ArtifactPricesAtKindZeroOrOutsideTheTableAreNothing) {
  const std::array<int32_t, 7> money = purse();
  // 99 is no valid answer, so the -1 below proves that the function wrote the resource even when
  // it found no price.
  int resource = 99;
  EXPECT_EQ(AIArtifactPrice(20, 0, 1, money.data(), &resource), 0);
  EXPECT_EQ(resource, -1);
  EXPECT_EQ(AIArtifactPrice(127, 5, 1, money.data(), &resource), 0);
  // Kind 11 is refused like kind 0, so neither end of the range reaches the market factors.
  EXPECT_EQ(AIArtifactPrice(20, 11, 1, money.data(), &resource), 0);
  EXPECT_EQ(AIMerchantArtifactValue(20, 0, 1, money.data()), 0);
  const artifactTraits* traits = GetArtifactTraits(20);
  ASSERT_NE(traits, nullptr);
  // The gold price is the artifact's cost divided by the factor of kind 5, cut to a whole number.
  const int32_t gold = static_cast<int32_t>(traits->cost / gMarketArtifactFactors[5]);
  // A material costs 2 x the gold price / its value; weighed at 2 against
  // gold's 0.5, one is cheaper. Weighed at 1,000, gold is.
  const int32_t material = AIArtifactPrice(20, 5, 1, money.data(), &resource);
  ASSERT_GE(resource, 0);
  ASSERT_LT(resource, 6);
  EXPECT_EQ(material, 2 * gold / GetResourceValue(resource));
  // For a gold price of 1000 and a material worth 250, the material price is 2 * 1000 / 250 = 8.
  // At weight 2 that is 16 against gold's 500; at weight 1000 it is 8000, so gold becomes the
  // cheaper payment.
  for (int r = 0; r < 6; ++r) gGame->players[1].income.planning.resourceWeight[r] = 1000;
  EXPECT_EQ(AIArtifactPrice(20, 5, 1, money.data(), &resource), gold);
  EXPECT_EQ(resource, 6);
}

TEST_F(HeroVisits, OnTheEasiestDifficultyNoWarMachineIsBoughtNorArtifactExchangedWithTheGarrisonHero) {
  g().setup.difficulty = 0;
  town& own = addTown(1, 1, kX, kY);
  // No mage guild: a guild built on the visit and the spell book it sells
  // are bought on every difficulty.
  own.allowedBuildings = ~BuildingBit(kBuildingMageGuild);
  build(own, 16);
  hero& guard = addHero(5, 1, kX, kY);
  guard.GiveArtifact(artifactEntry{20, -1}, false);
  // The guard must be the town's garrison hero, as that is the exchange this difficulty rules out.
  own.garrisonHero = 5;
  const std::array<int32_t, 7> before = purse();
  AIVisitTown(*h, own);
  EXPECT_EQ(purse(), before);
  for (const int machine : {4, 5, 6}) EXPECT_FALSE(h->HasArtifact(machine)) << machine;
  EXPECT_TRUE(guard.HasArtifact(20));
  EXPECT_FALSE(h->HasArtifact(20));
  EXPECT_EQ(AIWarMachineValue(*h, 4, 1000), 0);
  AIVisitMachineFactory(*h);
  EXPECT_EQ(purse(), before);
}

TEST_F(HeroVisits, AHeroWithEightSkillsLearnsNothingAndPaysNothing) {
  gGame->skillSets.push_back(skillSet{{0, 1, 2, 3}});
  // The object's value carries the skill set's index from bit 13 up; index 0 names the first set.
  entrance(kX, kY, 104, 0u << 13);
  // Skills 10 to 17 fill all eight places and share none with the offered 0 to 3, so learning
  // would need a ninth place.
  for (int skill = 10; skill < 18; ++skill) h->AddSecondarySkill(skill, 1);
  ASSERT_EQ(h->skillCount, 8);
  const std::array<int32_t, 7> before = purse();
  AILearnSkillAtObject(*h, &cell(kX, kY));
  EXPECT_EQ(h->skillCount, 8);
  EXPECT_EQ(purse(), before);
}

TEST_F(HeroVisits, EqualSkillSumsAtAMeetingMoveNoTroops) {
  hero& other = placeHero(2, 1, kX, kY);
  for (int i = 0; i < 4; ++i) other.primarySkills[i] = h->primarySkills[i];
  other.army.Clear();
  // The other hero holds troops worth taking, so only the equal skill sums keep them where they
  // are.
  other.army.Add(0, 12, 0);
  const armyGroup mine = h->army, theirs = other.army;
  AIHeroesMeet(*h, other);
  EXPECT_EQ(h->army.GetAIValue(), mine.GetAIValue());
  EXPECT_EQ(other.army.GetAIValue(), theirs.GetAIValue());
}

TEST_F(HeroVisits, AnOwnGarrisonInACampaignIsLeftAlone) {
  garrison place;
  place.owner = 1;
  place.army.Clear();
  place.army.Add(0, 50, 0);
  gGame->garrisons.push_back(place);
  gIsCampaignGame = true;
  AIVisitGarrison(*h, static_cast<int>(gGame->garrisons.size() - 1));
  // The flag is global and is put back before any check, so that later tests do not run as a
  // campaign.
  gIsCampaignGame = false;
  EXPECT_EQ(gGame->garrisons.back().army.count[0], 50);
  AIVisitGarrison(*h, 4000);  // no such record: nothing
}

TEST_F(HeroVisits, UpgradesArePaidOnlyWithAllSevenAmounts) {
  h->army.Clear();
  h->army.Add(2, 10, 0);
  int32_t cost[7];
  AIUpgradeCostAtObject(2, 10, cost);
  // The purse holds exactly the price, so that taking away a single unit makes the upgrade too
  // dear.
  for (int r = 0; r < 7; ++r) gGame->players[1].resources[r] = cost[r];
  bool anyCost = false;
  for (int r = 0; r < 7; ++r) anyCost = anyCost || cost[r] > 0;
  // If the upgrade were free, there would be no amount to fall short of.
  ASSERT_TRUE(anyCost);
  // One short in the last resource with a price: nothing is paid.
  for (int r = 6; r >= 0; --r) {
    if (cost[r] > 0) {
      --gGame->players[1].resources[r];
      break;
    }
  }
  const std::array<int32_t, 7> before = purse();
  AIUpgradeArmy(*h);
  EXPECT_EQ(h->army.type[0], 2);
  EXPECT_EQ(purse(), before);
  // With the exact price back, creature 2 becomes 3 and all seven amounts end at 0. Before that,
  // the other amounts were sufficient and still nothing was taken.
  for (int r = 0; r < 7; ++r) gGame->players[1].resources[r] = cost[r];
  AIUpgradeArmy(*h);
  EXPECT_EQ(h->army.type[0], 3);
  for (int r = 0; r < 7; ++r) EXPECT_EQ(gGame->players[1].resources[r], 0) << r;
}

TEST_F(HeroVisits, KnowledgeIsChosenOnlyWhenItIsWorthMoreThanPower) {
  const struct {
    // Equal values, 800 and 800, go to power, skill 2; knowledge, skill 3, must be strictly
    // higher.
    int power, knowledge, chosen;
  } cases[] = {{700, 900, 3}, {900, 700, 2}, {800, 800, 2}};
  for (const auto& c : cases) {
    h->aiScratch[0] = c.power;
    h->aiScratch[2] = c.knowledge;
    EXPECT_EQ(AIChoosePrimarySkill(*h), c.chosen) << c.power << " " << c.knowledge;
    EXPECT_EQ(ComputerPlayer().ChoosePrimarySkill(h), c.chosen);
  }
}

TEST_F(HeroVisits, GainWorthCostComparesTheTruncatedValues) {
  // A weight of 1 for the hero lets the experience count at its plain number.
  h->aiWeight = 1.0f;
  const struct {
    int resource, amount, experience;
    bool worth;
  } cases[] = {
      {6, 1000, 499, true},    // 500 against 499
      {6, 1000, 500, false},   // equal: the experience
      {0, 250, 499, true},     // 500 against 499
      {0, 250, 500, false},
      {7, 1000000, 0, false},  // no such resource
      {-1, 1000000, 0, false},
  };
  // The gain must be strictly greater than the experience. Resource numbers -1 and 7 are refused
  // before their size matters, even at 1,000,000.
  for (const auto& c : cases) {
    EXPECT_EQ(AIIsGainWorthCost(*h, c.resource, c.amount, c.experience), c.worth)
        << c.resource << " " << c.amount << " " << c.experience;
  }
}

TEST_F(HeroVisits, ACreatureOfferIsWorthItWhenTheFightCostsMoreThanItsValueLessThePrice) {
  const int value = GetCreatureTraits(0)->aiValue;
  ASSERT_GT(value, 0);
  // Ten of a weak creature against the hero's thirty strong ones: the
  // fight is worth something, so only a very low price makes buying
  // them better than nothing... and a price above their worth never does.
  const int fight = AIFightValue(*h, [] {
    armyGroup a;
    a.Clear();
    a.Fill(0, 10);
    return a;
  }(), nullptr);
  const int worth = 10 * value;
  // This is the price at which the troops' worth less the weighted price equals the fight's value.
  // With worth 500, fight 600 and gold at 0.5 it is -200: a price of -204 gives 602 and is
  // accepted, -196 gives 598 and is refused. The margin of 4 on each side absorbs the cut to a
  // whole number.
  const int boundary = static_cast<int>((worth - fight) / kGoldWeight);
  EXPECT_TRUE(AIIsCreatureOfferWorth(*h, nullptr, 0, 10, boundary - 4));
  EXPECT_FALSE(AIIsCreatureOfferWorth(*h, nullptr, 0, 10, boundary + 4));
  EXPECT_FALSE(AIIsCreatureOfferWorth(*h, nullptr, 500, 10, 0)) << "a creature outside the table";
  EXPECT_FALSE(AIIsCreatureOfferWorth(*h, nullptr, 0, 0, 0)) << "nobody offered";
}

}  // namespace
