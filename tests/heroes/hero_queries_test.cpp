// The hero's small queries and changes: held primary skills, facing
// groups, the roam area, visited objects, army look-ups, resources given to
// the owner and the temporary bonuses.
#include "game/heroes/hero_record.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "tests/heroes/heroes_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace heroes_testing;

namespace {

class HeroQueryTest : public HeroGameTest {};

// The floor depends on the skill, 0 for skills 0 and 1 but 1 for skills 2 and 3, while the ceiling
// is 99 for all four. The stored byte is signed, so the cases reach from -128 to 127.
TEST_F(HeroQueryTest, PrimarySkillsAreHeldToTheirRanges) {
  struct Case {
    int skill;
    int stored;
    int read;
  } cases[] = {
      {0, -5, 0},   {0, 120, 99}, {0, 7, 7},   {1, -128, 0}, {1, 99, 99}, {2, 0, 1},
      {2, -3, 1},   {2, 127, 99}, {3, 0, 1},   {3, 1, 1},    {3, 50, 50},
  };
  hero h;
  for (const Case& c : cases) {
    h.primarySkills[c.skill] = static_cast<int8_t>(c.stored);
    EXPECT_EQ(h.GetPrimarySkill(c.skill), c.read) << c.skill << " " << c.stored;
  }
  // The sum adds held values, not stored ones: 0 + 99 + 1 + 10 = 110, where the raw bytes would
  // give 125. The factor also works from held values: skill 0 at 0 contributes 1, skill 1 at 99
  // contributes 1 + 0.05 * 99 = 5.95, and the root of the product is about 2.44.
  const int8_t skills[] = {-5, 120, 0, 10};
  std::copy(std::begin(skills), std::end(skills), h.primarySkills);
  EXPECT_EQ(h.GetPrimarySkillSum(), 0 + 99 + 1 + 10);
  EXPECT_FLOAT_EQ(h.GetAttackDefenseFactor(), static_cast<float>(std::sqrt(1.0 * (1 + 0.05 * 99))));
}

TEST_F(HeroQueryTest, MirroredFacingsOfHeroesAndBoatsShareASpriteGroup) {
  // Facings 0 to 4 have a group each; 5, 6 and 7 reuse 3, 2 and 1 as their mirror images. Values
  // past 7 fall back to group 2, tried with 8 and, at index 9, with 255.
  const int groups[] = {0, 1, 2, 3, 4, 3, 2, 1, 2, 2};
  hero h;
  boat b;
  for (int facing = 0; facing < 10; ++facing) {
    h.facing = static_cast<uint8_t>(facing == 9 ? 255 : facing);
    b.facing = h.facing;
    EXPECT_EQ(h.GetFacingSpriteGroup(), groups[facing]) << facing;
    EXPECT_EQ(b.GetFacingSpriteGroup(), groups[facing]) << facing;
  }
}

TEST_F(HeroQueryTest, RoamArea) {
  // Distance is the sum of the two offsets. With radius 3 around (10, 20), the point (8, 21) is 2
  // + 1 = 3 away and inside, while (8, 22) is 2 + 2 = 4 away and outside. The level must match the
  // hero's too. A radius of -1 or a centre x of 255 lifts the limit altogether, even across
  // levels.
  struct Case {
    int8_t radius;
    uint8_t centreX;
    mapPoint position;
    bool inside;
  } cases[] = {
      {0, 10, mapPoint::Pack(10, 20, 0), true},   {0, 10, mapPoint::Pack(11, 20, 0), false},
      {0, 10, mapPoint::Pack(10, 20, 1), false},  {3, 10, mapPoint::Pack(8, 21, 0), true},
      {3, 10, mapPoint::Pack(8, 22, 0), false},   {-1, 10, mapPoint::Pack(90, 90, 1), true},
      {0, 255, mapPoint::Pack(90, 90, 1), true},
  };
  hero h;
  h.placement.level = 0;
  h.roamCentreY = 20;
  for (const Case& c : cases) {
    h.roamRadius = c.radius;
    h.roamCentreX = c.centreX;
    EXPECT_EQ(h.IsWithinRoamArea(c.position), c.inside)
        << int{c.radius} << " " << c.position.x() << "," << c.position.y() << "," << c.position.level();
  }
}

TEST_F(HeroQueryTest, VisitedObjectsUseMaskSevenByIndexModThirtyTwo) {
  hero h;
  mapCell cell;
  // 37 mod 32 is 5, so the visit sets bit 5. Objects whose indexes differ by 32 share a bit, which
  // is why object 5 then reads as visited although the hero was never there.
  cell.value = 37;
  EXPECT_FALSE(h.HasVisitedObject(cell));
  h.SetObjectVisited(cell);
  EXPECT_EQ(h.visitedMasks[7], 1u << 5);
  cell.value = 5;
  EXPECT_TRUE(h.HasVisitedObject(cell));
  EXPECT_EQ(h.visitedMasks[6], 0u);
}

TEST_F(HeroQueryTest, ArmyLookUps) {
  hero h;
  h.army.type[0] = 4;
  h.army.count[0] = 3;
  h.army.type[2] = 4;
  h.army.count[2] = 0;
  h.army.type[5] = 4;
  h.army.count[5] = 8;
  h.army.type[6] = 9;
  h.army.count[6] = 1;
  EXPECT_EQ(h.CountStacksOfType(4), 2) << "a stack of 0 does not count";
  // The type changes in every slot that holds it, the empty stack in slot 2 included, and the
  // counts stay as they were. Afterwards the two stacks with creatures in them, slots 0 and 5,
  // count as type 5.
  h.ReplaceCreatureType(4, 5);
  EXPECT_EQ(h.army.type[2], 5);
  EXPECT_EQ(h.army.count[5], 8);
  EXPECT_EQ(h.CountStacksOfType(4), 0);
  EXPECT_EQ(h.CountStacksOfType(5), 2);
}

TEST_F(HeroQueryTest, ResourcesGivenToTheOwnerNeverGoBelowZero) {
  struct Case {
    int resource;
    int before;
    int amount;
    int after;
  } cases[] = {
      {6, 100, 50, 150},
      {6, 100, -500, 0},
      {0, 3, -3, 0},
      {4, std::numeric_limits<int32_t>::max() - 1, 10, std::numeric_limits<int32_t>::max()},
  };
  hero& h = g().heroes[3];
  h.owner = 2;
  player& owner = g().players[2];
  gTurn.currentPlayer = &owner;
  for (const Case& c : cases) {
    owner.resources[c.resource] = c.before;
    h.GiveResourceToOwner(c.resource, c.amount);
    EXPECT_EQ(owner.resources[c.resource], c.after) << c.resource << " " << c.before << " " << c.amount;
  }
  EXPECT_EQ(gSeamLog.calls.size(), 4u) << "the owner has the turn: the bar is redrawn each time";

  gSeamLog = SeamLog{};
  h.GiveResourceToOwner(7, 100);
  EXPECT_EQ(gSeamLog.calls, std::vector<std::string>{"resource bar"}) << "another resource only redraws";
  // The log is not cleared before this call, so the single entry expected below is the one left by
  // resource 7.
  gTurn.currentPlayer = &g().players[0];
  h.GiveResourceToOwner(6, 1);
  EXPECT_EQ(gSeamLog.calls.size(), 1u) << "no redraw for a player without the turn";

  // A hero without an owner has no player to give to. The gift is dropped, and player 0's
  // gold-slot check below shows that it does not land on the first player instead.
  hero& unowned = g().heroes[4];
  unowned.GiveResourceToOwner(6, 1000);
  EXPECT_EQ(unowned.GetOwnerPlayer(), nullptr);
  EXPECT_FALSE(unowned.IsOwnedByHuman());
  EXPECT_EQ(g().players[0].resources[6], 0);
}

TEST_F(HeroQueryTest, OwnerQueries) {
  hero& h = g().heroes[0];
  h.owner = 5;
  g().players[5].human = 1;
  EXPECT_EQ(h.GetOwnerPlayer(), &g().players[5]);
  EXPECT_TRUE(h.IsOwnedByHuman());
  g().players[5].human = 0;
  EXPECT_FALSE(h.IsOwnedByHuman());
}

TEST_F(HeroQueryTest, ClearingTemporaryBonusesKeepsTheLastingFlags) {
  hero h;
  // With all bits set beforehand, what is left afterwards is exactly the mask of the flags that
  // are kept.
  h.flags = 0xFFFFFFFF;
  h.tempMorale = 3;
  h.tempLuck = -2;
  h.ClearTemporaryBonusesWrapper();
  EXPECT_EQ(h.flags, 0xC1CE0003u) << "bits 0, 1, 17-19, 22-24, 30 and 31";
  EXPECT_EQ(h.tempMorale, 0);
  EXPECT_EQ(h.tempLuck, 0);
}

}  // namespace
