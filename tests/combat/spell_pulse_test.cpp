// The spells seen on the shown battlefield: bloodlust's and stone gaze's
// colour pulse, frame by frame on the fake clock, and the disrupting ray's
// missile flying from the cast point.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/spell_table.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "tests/combat/shown_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using testing_support::ScreenHarness;

struct tintSeen {
  float tint;
  uint32_t at;
};
std::vector<tintSeen>* gSeen = nullptr;
const combatStack* gWatched = nullptr;

// Each wait notes the watched stack's tint while its colour bit is set.
void watchingDelay(uint32_t ms) {
  if (gSeen && gWatched && gWatched->TestFlags(kStackTintA | kStackTintB)) {
    const float tint = gWatched->ShownFigure().effectTint;
    if (gSeen->empty() || gSeen->back().tint != tint) {
      gSeen->push_back({tint, ScreenHarness::Now()});
    }
  }
  ScreenHarness::Advance(ms);
}

class ShownSpellTest : public testing_support::ShownBattleTest {
 protected:
  ShownSpellTest() {
    savedSpells_ = gSpellTraits;
    gPreferences.combatSpeed = 0;
    SetShellClock({[] { return ScreenHarness::Now(); }, watchingDelay});
  }
  ~ShownSpellTest() override {
    gSeen = nullptr;
    gWatched = nullptr;
    SetShellClock({[] { return ScreenHarness::Now(); }, [](uint32_t ms) { ScreenHarness::Advance(ms); }});
    gSpellTraits = savedSpells_;
  }
  void open() {
    ASSERT_EQ(battle.Open(-1), 0);
    untilHumanTurn();
    ASSERT_EQ(battle.activeSide, 0);
    battle.busy = 1;
    battle.Drawn().nextFrameTime = static_cast<int>(ScreenHarness::Now()) + 1;
  }
  spellCast castOn(int spell, combatStack* target) {
    spellCast cast{battle};
    cast.spell = spell;
    cast.target = target;
    cast.hex = target ? target->hex : -1;
    cast.power = 3;
    return cast;
  }

 private:
  std::array<spellTraits, kSpellTraitCount> savedSpells_;
};

TEST_F(ShownSpellTest, BloodlustAndStoneGazePulseTheirColour) {
  open();
  combatStack& own = battle.stacks[0][0];
  combatStack& enemy = battle.stacks[1][0];
  struct Case {
    int spell;
    combatStack* target;
    std::vector<float> tints;
  };
  const Case cases[] = {
      {43, &own, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f,
                  1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f}},
      {70, &enemy, {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spell);
    std::vector<tintSeen> seen;
    gSeen = &seen;
    gWatched = c.target;
    CarryOutSpell(castOn(c.spell, c.target));
    gSeen = nullptr;
    ASSERT_EQ(seen.size(), c.tints.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_FLOAT_EQ(seen[i].tint, c.tints[i]) << i;
      // The first frame waits out what is left of the frame before it.
      if (i > 1) {
        EXPECT_EQ(seen[i].at - seen[i - 1].at, 100u) << "a frame each 100 ms, " << i;
      }
    }
    EXPECT_FALSE(c.target->TestFlags(kStackTintA | kStackTintB)) << "the colour bit is cleared";
    EXPECT_TRUE(c.target->HasSpell(c.spell));
  }
  // A mass bloodlust pulses every stack it took hold on together.
  gSpellTraits[43].attitude = 1;
  std::vector<tintSeen> seen;
  gSeen = &seen;
  gWatched = &battle.stacks[0][1];
  own.RemoveSpell(43);
  CarryOutSpell(castOn(43, nullptr));
  gSeen = nullptr;
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_TRUE(battle.stacks[0][1].HasSpell(43));
  EXPECT_FALSE(battle.stacks[1][0].TestFlags(kStackTintA)) << "the enemy took no bloodlust";
  // Another duration spell has no pulse.
  seen.clear();
  gSeen = &seen;
  gWatched = &enemy;
  CarryOutSpell(castOn(45, &enemy));
  gSeen = nullptr;
  EXPECT_TRUE(seen.empty());
  battle.Close();
}

TEST_F(ShownSpellTest, TheRayFliesFromTheCastPoint) {
  CSprite* missile = ResourceManager::GetSprite(kRayMissileSprite);
  ASSERT_NE(missile, nullptr);
  EXPECT_GT(missile->FrameCount(0), 0) << "the kit has the ray's missile";
  ResourceManager::ReleaseSprite(missile);
  open();
  combatStack& enemy = battle.stacks[1][0];
  gSpellTraits[47].effect[0] = 1;
  auto timeOfRay = [&](int fromX, int fromY) {
    spellCast cast = castOn(47, &enemy);
    cast.castX = fromX;
    cast.castY = fromY;
    const uint32_t start = ScreenHarness::Now();
    battle.Drawn().nextFrameTime = static_cast<int>(start);
    CarryOutSpell(cast);
    return ScreenHarness::Now() - start;
  };
  const int defence = enemy.creature.defence;
  const uint32_t near = timeOfRay(enemy.GetCentreX(), enemy.GetCentreY());
  const uint32_t far = timeOfRay(enemy.GetCentreX() - 403, enemy.GetCentreY());
  // 403 pixels are 13 steps of the flight of 33 ms each, the target's own
  // point one; the frames around it take up some of the difference.
  EXPECT_GE(far - near, 10u * 33u);
  EXPECT_EQ(enemy.creature.defence, std::max(0, defence - 2)) << "each ray lowers the defence";
  battle.Close();
}

}  // namespace
