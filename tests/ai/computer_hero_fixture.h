// A computer hero of colour 1 on the all-grass world with its owner's
// planning figures set: a resource weight of 2 for each material and 0.5
// for gold, a level worth 1,000 and fixed values of power, knowledge and
// refills; the object under test goes at (kX, kY).
#pragma once

#include "game/ai/object_values.h"
#include "game/ai/computer_services.h"
#include "game/heroes/hero_levels.h"
#include "tests/adventure/hero_walk_fixture.h"

namespace ai_testing {

using adventure_testing::HeroWalkWorld;

constexpr int kX = 23, kY = 20;
constexpr double kMaterialWeight = 2.0, kGoldWeight = 0.5;

class ComputerHeroWorld : public HeroWalkWorld {
 public:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    ConnectComputerPlayer();
    selectPlayer(1);
    player& owner = g().players[1];
    for (int r = 0; r < 6; ++r) owner.income.planning.resourceWeight[r] = kMaterialWeight;
    owner.income.planning.resourceWeight[6] = kGoldWeight;
    owner.income.planning.meanMaterialWeight = 2;
    owner.aiAverageArtifactValue = 3000;
    owner.resources[6] = 10000;
    for (int r = 0; r < 6; ++r) owner.resources[r] = 20;
    h = &placeHero(1, 1, 20, 20);
    h->roamCentreX = 255;
    h->roamRadius = -1;
    h->level = 1;
    h->aiWeight = static_cast<float>(1000.0 / GetExperienceForNextLevel(1));
    h->aiScratch[0] = 700;   // power
    h->aiScratch[2] = 900;   // knowledge
    h->aiScratch[3] = 400;   // refill
    h->aiScratch[4] = 800;   // double refill
    h->factor = 1.0f;
    // The upgraded form of a town creature: nothing to upgrade but what a
    // row adds.
    h->army.Clear();
    h->army.Add(11, 30, 0);
  }
  void TearDown() override {
    DisconnectComputerPlayer();
    HeroWalkWorld::TearDown();
  }
  int32_t value(int32_t cost = 0) {
    routeCost = cost;
    return AIValueObjectAt(*h, mapPoint::Pack(kX, kY, 0), routeCost);
  }
  int32_t levelWorth() const { return static_cast<int32_t>(GetExperienceForNextLevel(1) * static_cast<double>(h->aiWeight)); }

  hero* h = nullptr;
  int32_t routeCost = 0;
};

}  // namespace ai_testing
