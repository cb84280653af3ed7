// A wall attack shown on the kit's screen (the catapult's pose, the
// boulder's flight, the explosion) leaves the works, the gate and the
// shared generator as the same attack in a hidden battle does.
#include "game/combat/combat_manager.h"
#include "game/heroes/movement_tables.h"
#include "game/resources/sample.h"
#include "game/resources/sprite.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "tests/combat/shown_battle.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using testing_support::ScreenHarness;

class WallShotShownTest : public testing_support::ShownBattleTest {
 protected:
  WallShotShownTest() { std::memcpy(savedTable_, gBallisticsTable, sizeof savedTable_); }
  ~WallShotShownTest() override { std::memcpy(gBallisticsTable, savedTable_, sizeof savedTable_); }

  // The works of a castle, every piece at 2 hit points, the gate raised.
  void raiseWalls() {
    battle.fortLevel = 3;
    battle.gateState = kGateRaised;
    std::fill(std::begin(battle.wallHitPoints), std::end(battle.wallHitPoints), 2);
    std::fill(std::begin(battle.wallPictureState), std::end(battle.wallPictureState), 2);
    for (int row = 0; row < kBattleRows; ++row) battle.hexes[gWallHexByRow[row]].features |= kHexBlocked;
  }
  // What an attack leaves: the pieces, their pictures, the gate, the
  // blocked wall hexes and the generator's next draw.
  std::vector<int> outcome() {
    std::vector<int> state(std::begin(battle.wallHitPoints), std::end(battle.wallHitPoints));
    state.insert(state.end(), std::begin(battle.wallPictureState), std::end(battle.wallPictureState));
    state.push_back(battle.gateState);
    for (int row = 0; row < kBattleRows; ++row) state.push_back(battle.hexes[gWallHexByRow[row]].features & kHexBlocked);
    state.push_back(RandomInRange(0, 1 << 30));
    return state;
  }

 private:
  uint8_t savedTable_[kBallisticsRows][kBallisticsCells] = {};
};

TEST_F(WallShotShownTest, ShownAndHiddenAttacksAgree) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  battle.busy = 1;
  combatStack* catapult = battle.AddStack(0, kCreatureCatapult, 1, HexFromColumnRow(1, 9), 0, false);
  ASSERT_NE(catapult, nullptr);
  ASSERT_NE(catapult->sprite, nullptr);
  // Six shots a turn: 60 % to hit, 20 % no damage, 40 % one, 40 % two.
  const uint8_t row[kBallisticsCells] = {60, 60, 60, 60, 6, 20, 40, 0};
  std::memcpy(gBallisticsTable[0], row, sizeof row);
  bool damaged = false;
  for (const int seed : {3, 17, 29}) {
    SCOPED_TRACE(seed);
    raiseWalls();
    gPreferences.quickCombat = 0;
    ASSERT_FALSE(battle.IsBattleHidden());
    SeedRandom(seed);
    const uint32_t before = ScreenHarness::Now();
    catapult->AttackWalls(96);
    EXPECT_GT(ScreenHarness::Now(), before) << "the shots were shown";
    const std::vector<int> shown = outcome();

    raiseWalls();
    gPreferences.quickCombat = 1;
    SeedRandom(seed);
    catapult->AttackWalls(96);
    EXPECT_EQ(outcome(), shown);
    damaged = damaged || shown[9] < 2;
  }
  EXPECT_TRUE(damaged) << "the gate was hit";
  gPreferences.quickCombat = 0;
  battle.Close();
}

TEST_F(WallShotShownTest, TheKitHasTheShotsPicturesAndSounds) {
  CSprite* hit = ResourceManager::GetSprite("SGEXPL.DEF");
  CSprite* miss = ResourceManager::GetSprite("CSGRCK.DEF");
  CSprite* stand = ResourceManager::GetSprite("default.def");
  ASSERT_TRUE(hit && miss);
  EXPECT_EQ(hit->FrameCount(0), 8);
  EXPECT_GT(miss->FrameCount(0), 0);
  EXPECT_NE(miss->FrameCount(0), stand ? stand->FrameCount(0) : -1) << "not the stand-in";
  for (CSprite* sprite : {hit, miss, stand}) ResourceManager::ReleaseSprite(sprite);
  soundArchive archive;
  ASSERT_TRUE(archive.Open(testing_support::datakitDir() + "/valdremoor/data/valdremoor.snd"));
  EXPECT_TRUE(archive.Find("WallHit"));
  EXPECT_TRUE(archive.Find("WallMiss"));
}

}  // namespace
