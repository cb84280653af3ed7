// Heroes in town: the gifts of special buildings, hiring from the tavern,
// the moves between gate and garrison, and a town leaving its owner, with
// the players' lists kept packed.
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

using namespace town_testing;

namespace {

// Acts on the game state directly and reads the records afterwards. A town is added for a player,
// build() puts up its buildings without bonuses, and heroAt() stands a hero in the gate, so a gift
// appears when the test itself calls GiveVisitorBonuses. Town, hero and player refer to one
// another by number, through visitingHero, garrisonHero and the player's lists, and the move tests
// check that both ends change together.
class TownHeroes : public TownTest {
 protected:
  hero& heroAt(town& t, int id) {
    // The hero joins whoever owns the town, so the owner must be set before this call. The log is
    // cleared after the join so that it holds nothing from the set-up.
    hero& h = heroInGate(t, id, t.owner);
    gTownSeamLog.clear();
    return h;
  }
};

TEST_F(TownHeroes, TheSpellPointBonusWorksOnceAWeekAndOnlyWhenItRaises) {
  town& t = addTown(5, 0);
  build(t, {7, 0, 21});
  hero& h = heroAt(t, 4);
  h.primarySkills[3] = 3;  // 30 spell points at most, 60 with the bonus
  h.spellPoints = 70;
  t.GiveVisitorBonuses(h);
  EXPECT_EQ(h.spellPoints, 70);
  EXPECT_EQ(t.weeklyBonusReady, 1) << "not used: it would not raise the points";
  h.spellPoints = 10;
  // From 10 the points go to 60, not to 10 + 30: the bonus sets them to twice the maximum rather
  // than adding to them.
  t.GiveVisitorBonuses(h);
  EXPECT_EQ(h.spellPoints, 60);
  EXPECT_EQ(t.weeklyBonusReady, 0);
  // Lowered again so that the bonus would raise the points; what holds it back now is
  // weeklyBonusReady at 0.
  h.spellPoints = 10;
  t.GiveVisitorBonuses(h);
  EXPECT_EQ(h.spellPoints, 10) << "used up for the week";
}

TEST_F(TownHeroes, OnceOnlyGiftsPerHeroAndTown) {
  // A town type, the building that gives the gift, then the expected change of each skill and of
  // the experience. The last row has a building that gives none of these.
  struct Case {
    int type;
    int building;
    int attack;
    int defence;
    int power;
    int knowledge;
    int experience;
  } cases[] = {
      {2, 23, 0, 0, 0, 1, 0}, {3, 23, 0, 0, 1, 0, 0}, {5, 23, 0, 0, 0, 0, 1000},
      {6, 23, 1, 0, 0, 0, 0}, {7, 17, 0, 1, 0, 0, 0}, {1, 21, 0, 0, 0, 0, 0},
  };
  int id = 0;
  for (const Case& c : cases) {
    // id is both the hero's number and the column: x runs 3, 7, 11 up to 23. It is raised when the
    // hero is made, so the second town below uses id - 1 to get the same column.
    town& t = addTown(c.type, 0, 3 + 4 * id, 5);
    build(t, {c.building});
    hero& h = heroAt(t, id++);
    // Far enough from the next level that the gifts raise none.
    h.experience = 10000;
    h.level = 8;
    const hero before = h;
    // Two visits must add up to one gift, since the differences from the copy are compared with a
    // single one.
    for (int visit = 0; visit < 2; ++visit) t.GiveVisitorBonuses(h);
    EXPECT_EQ(h.primarySkills[0] - before.primarySkills[0], c.attack) << "type " << c.type;
    EXPECT_EQ(h.primarySkills[1] - before.primarySkills[1], c.defence) << "type " << c.type;
    EXPECT_EQ(h.primarySkills[2] - before.primarySkills[2], c.power) << "type " << c.type;
    EXPECT_EQ(h.primarySkills[3] - before.primarySkills[3], c.knowledge) << "type " << c.type;
    EXPECT_EQ(h.experience - before.experience, c.experience) << "type " << c.type;
    // Another town of the same kind gives it again.
    town& second = addTown(c.type, 0, 3 + 4 * (id - 1), 25);
    build(second, {c.building});
    // The first town is visited a third time and must add nothing, so twice the knowledge can come
    // only as one gift from each town.
    t.GiveVisitorBonuses(h);
    second.GiveVisitorBonuses(h);
    EXPECT_EQ(h.primarySkills[3] - before.primarySkills[3], 2 * c.knowledge) << "type " << c.type;
  }
}

TEST_F(TownHeroes, TheStablesGiveMovementUntilTheFlagClears) {
  gVisitMovementBonus = 400;
  town& t = addTown(0, 0);
  build(t, {7, 30, 16, 33, 21});
  hero& h = heroAt(t, 2);
  h.maxMovement = 1500;
  h.movementLeft = 100;
  t.GiveVisitorBonuses(h);
  // The flag set by the first visit stops the second: 1500 + 400 is 1900 and 100 + 400 is 500, not
  // 2300 and 900.
  t.GiveVisitorBonuses(h);
  EXPECT_EQ(h.maxMovement, 1900);
  EXPECT_EQ(h.movementLeft, 500);
  EXPECT_TRUE(h.flags & kHeroVisitMovementBonus);
}

TEST_F(TownHeroes, ATownBeyondTheVisitedSetGivesNoOnceOnlyGift) {
  // The fixture reserves 16 towns and this test adds 65, so room is made first and the vector does
  // not move its towns while they are added.
  g().towns.reserve(70);
  for (int i = 0; i < 64; ++i) addTown(2, -1, i % 30, 1 + i / 30);
  town& far = addTown(2, 0, 20, 20);
  ASSERT_EQ(far.id, 64);
  build(far, {0, 23});
  hero& h = heroAt(far, 1);
  const int knowledge = h.primarySkills[3];
  far.GiveVisitorBonuses(h);
  EXPECT_EQ(h.primarySkills[3], knowledge);
  // Ids 0-63 are taken by the towns above. Both words still being 0 shows that id 64 is neither
  // recorded nor wrapped onto another town's bit.
  EXPECT_EQ(h.townsVisited[0] | h.townsVisited[1], 0u);
}

TEST_F(TownHeroes, BuildingGivesTheHeroesInTownTheirGift) {
  town& t = addTown(6, 0);
  hero& h = heroAt(t, 3);
  const int attack = h.primarySkills[0];
  // The last argument turns the bonuses on, unlike in build(). The hero already stands in the
  // gate, so the gift must come from the building call, with no visit made.
  t.BuildBuilding(kBuildingFort, false, true);
  t.BuildBuilding(kBuildingSpecial4, false, true);
  EXPECT_EQ(h.primarySkills[0], attack + 1);
}

TEST_F(TownHeroes, HiringPaysPutsTheHeroInTheGateAndRefillsTheTavern) {
  town& t = addTown(2, 1);
  build(t, {0});
  t.DrawGuildSpells();
  player& buyer = g().players[1];
  buyer.resources[6] = 3000;
  buyer.tavernHeroes[0] = 40;
  buyer.tavernHeroes[1] = 41;
  g().heroes[41].Init(41);
  g().heroes[41].doll[hero::kSpellBookSlot].id = 0;
  g().heroOwner[41] = 64;
  // A refused hire must leave the gold alone, hence the check for 3000 before the real hire, which
  // takes 2500 and leaves 500.
  EXPECT_FALSE(t.HireHero(42, 1)) << "not in its tavern";
  EXPECT_EQ(buyer.resources[6], 3000);
  ASSERT_TRUE(t.HireHero(41, 1));
  EXPECT_EQ(buyer.resources[6], 500);
  EXPECT_EQ(t.visitingHero, 41);
  EXPECT_EQ(buyer.FindHero(41), 0);
  EXPECT_EQ(g().heroOwner[41], 1);
  EXPECT_EQ(buyer.tavernHeroes[1], -1) << "the stand-in tavern offers nobody new";
  EXPECT_EQ(buyer.tavernHeroes[0], 40);
}

TEST_F(TownHeroes, HeroesChangePlacesBetweenGateAndGarrison) {
  town& t = addTown(3, 0);
  player& owner = g().players[0];
  hero& a = heroAt(t, 10);
  g().heroes[11].Init(11);
  ASSERT_TRUE(g().heroes[11].JoinPlayer(0, mapPoint::Pack(30, 30, 0), true));
  g().heroes[12].Init(12);
  ASSERT_TRUE(g().heroes[12].JoinPlayer(0, mapPoint::Pack(31, 31, 0), true));
  // The hero about to leave the list is the selected one, so the move must also drop the
  // selection. The list goes from 10, 11, 12 to 11, 12.
  owner.selectedHero = 10;
  gTownSeamLog.clear();
  ASSERT_TRUE(owner.MoveHeroToGarrison(t));
  EXPECT_EQ(t.garrisonHero, 10);
  EXPECT_EQ(t.visitingHero, -1);
  EXPECT_EQ(owner.heroCount, 2);
  EXPECT_EQ(owner.heroes[0], 11);
  EXPECT_EQ(owner.heroes[2], -1);
  EXPECT_EQ(owner.selectedHero, -1);

  // Another hero comes in; the two swap.
  hero& b = g().heroes[11];
  // RemoveFromMap is given no cell, so it has to run while the placement still holds the old
  // position. Placing the hero on the town's cell is what makes it the visitor.
  b.placement.RemoveFromMap();
  b.placement.x = t.x;
  b.placement.y = t.y;
  b.placement.PlaceOnMap(kObjectHero, 11);
  ASSERT_EQ(t.visitingHero, 11);
  gTownSeamLog.clear();
  g().ClearEventRecords();
  ASSERT_TRUE(t.SwapVisitorAndGarrison());
  EXPECT_EQ(t.garrisonHero, 11);
  EXPECT_EQ(t.visitingHero, 10);
  EXPECT_EQ(state_testing::describeEventRecords(g()), (std::vector<std::string>{"hide 11", "show 10"}));
  EXPECT_EQ(owner.heroCount, 2);
  EXPECT_EQ(owner.heroes[0], 12) << "packed: 11 left, 10 came last";
  EXPECT_EQ(owner.heroes[1], 10);
  EXPECT_EQ(owner.heroes[2], -1);
  EXPECT_EQ(a.placement.isPlaced, 1);
  EXPECT_EQ(b.placement.isPlaced, 0);
  // The gate's cell holds the visiting hero's number, where addTown had put the town's index.
  EXPECT_EQ(g().map.CellAt(t.x, t.y, 0)->value, 10u);

  // Out of the garrison into the gate needs an empty gate.
  a.placement.RemoveFromMap();
  // Empties the gate by hand: the list shrinks from 12, 10 to 12, so hero 11 is appended at index
  // 1 when it comes out.
  owner.RemoveHero(10);
  t.visitingHero = -1;
  ASSERT_TRUE(t.MoveGarrisonHeroOut());
  EXPECT_EQ(t.garrisonHero, -1);
  EXPECT_EQ(t.visitingHero, 11);
  EXPECT_EQ(owner.FindHero(11), 1);
  EXPECT_FALSE(t.MoveGarrisonHeroOut()) << "nobody in the garrison";
  EXPECT_FALSE(t.SwapVisitorAndGarrison()) << "needs both heroes";
}

TEST_F(TownHeroes, AGarrisonHeroStaysWhenItsOwnerHasNoRoom) {
  town& t = addTown(3, 0);
  player& owner = g().players[0];
  for (int id = 20; id < 28; ++id) {
    g().heroes[id].Init(id);
    ASSERT_TRUE(g().heroes[id].JoinPlayer(0, mapPoint::Pack(id, 30, 0), true));
  }
  g().heroes[30].Init(30);
  // Owned but not joined, as a garrison hero is not in the player's list. The gate is empty, so
  // the eight heroes already listed are what makes the move fail.
  g().heroes[30].owner = 0;
  t.garrisonHero = 30;
  EXPECT_FALSE(t.MoveGarrisonHeroOut());
  EXPECT_EQ(t.garrisonHero, 30);
  EXPECT_EQ(t.visitingHero, -1);
  EXPECT_EQ(owner.heroCount, 8);
}

TEST_F(TownHeroes, LeavingItsOwnerKeepsTheListPacked) {
  town& a = addTown(0, 2, 5, 5);
  town& b = addTown(0, 2, 10, 10);
  town& c = addTown(0, 2, 15, 15);
  player& owner = g().players[2];
  // The town that leaves is the selected one, so the selection has to fall back to kNoTown while
  // the third town slides into its slot.
  owner.selectedTown = b.id;
  gTownSeamLog.clear();
  b.RemoveFromOwner();
  EXPECT_EQ(b.owner, -1);
  EXPECT_EQ(owner.townCount, 2);
  EXPECT_EQ(owner.towns[0], a.id);
  EXPECT_EQ(owner.towns[1], c.id);
  EXPECT_EQ(owner.towns[2], kNoTown);
  EXPECT_EQ(owner.selectedTown, kNoTown);
  EXPECT_EQ(gTownSeamLog, std::vector<std::string>{"town list"});
  // Through a change of owner, into the new owner's list.
  g().SetTownOwner(c.id, 4, false, false);
  EXPECT_EQ(owner.townCount, 1);
  EXPECT_EQ(g().players[4].townCount, 1);
  EXPECT_EQ(g().players[4].towns[0], c.id);
  // A town not in the list takes nothing out of it.
  a.owner = 4;
  // The owner field now says player 4, though the town is still in player 2's list. Neither list
  // may lose an entry.
  a.RemoveFromOwner();
  EXPECT_EQ(g().players[4].townCount, 1);
  EXPECT_EQ(owner.townCount, 1);
}

TEST_F(TownHeroes, DefendersAndTheirArmy) {
  town& t = addTown(1, 0);
  EXPECT_FALSE(t.HasDefenders());
  t.garrisonArmy.Add(14, 3, -1);
  EXPECT_TRUE(t.HasDefenders());
  EXPECT_EQ(&t.GetGarrisonArmy(), &t.garrisonArmy);
  hero& guard = g().heroes[7];
  guard.Init(7);
  t.garrisonHero = 7;
  EXPECT_EQ(&t.GetGarrisonArmy(), &guard.army);
  // With a hero in the garrison its army counts in place of the town's own, so the stack added
  // above no longer makes a defender.
  EXPECT_FALSE(t.HasDefenders()) << "an empty army in the garrison";
  t.visitingHero = 9;
  EXPECT_TRUE(t.HasDefenders());
  EXPECT_EQ(t.GetNativeTerrain(), 2);
  EXPECT_EQ(t.GetIconIndex(false), 2 + 16);
  build(t, {7});
  t.builtToday = 1;
  // Without building 7 the index was 18. With it, builtToday set and true passed, the 16 is gone
  // and a 1 and a 2 are added, giving 5.
  EXPECT_EQ(t.GetIconIndex(true), 2 + 1 + 2);
}

}  // namespace
