// One hero step: what it costs, where it stops, boats, flying, towns, a step
// replayed from another machine, the step's animation timing, and the
// 1050 message it sends.
#include "game/adventure/adv_manager.h"
#include "game/net/net_message.h"
#include "game/shell/timing.h"
#include "game/state/owned_objects.h"
#include "game/town/town_record.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <vector>

using namespace adventure_testing;
using testing_support::ScreenHarness;

namespace {

// Drives single hero steps through the walk fixture and checks the cell handed back for a visit,
// the hero's position and the points left. Passability alone is asked of CanStepInDirection, which
// needs no move. Every HeroStep test starts from a fresh world with hero 0 at (10, 10), 1500
// points and animation off, but steps inside one test build on each other, so their order matters.
// The step message is tested last, apart from any world, as bytes written and read back.
constexpr int kEast = 2;
// Directions run clockwise from 0, which is up: 2 is right, 3 down and right, 4 down, 5 down and
// left.
constexpr int kSouthEast = 3;
constexpr int kResourcePile = 79;

class HeroStep : public HeroWalkWorld {};

TEST_F(HeroStep, AStepThePointsDoNotCoverEmptiesThemAndChangesNothingElse) {
  // One point short of the 100 that a straight step on this grass costs.
  walker->movementLeft = 99;
  const stepResult result = step(kEast);
  EXPECT_EQ(result.visit, nullptr);
  EXPECT_EQ(result.noMovement, 1);
  EXPECT_EQ(walker->movementLeft, 0);
  EXPECT_EQ(at(*walker), std::make_pair(10, 10));
}

TEST_F(HeroStep, ARestBelowTheNextStepsCostEndsTheWalkHere) {
  // 150 - 100 leaves 50, too little for another 100, so the rest is dropped to 0 and the walk is
  // told to stop, although this step itself succeeded.
  walker->movementLeft = 150;
  const stepResult result = step(kEast);
  EXPECT_EQ(at(*walker), std::make_pair(11, 10));
  EXPECT_EQ(walker->movementLeft, 0);
  EXPECT_TRUE(result.stopAfter);
  EXPECT_EQ(result.noMovement, 0);

  // The hero is now at (11, 10), and 500 - 100 = 400 still pays for a further step.
  walker->movementLeft = 500;
  EXPECT_FALSE(step(kEast).stopAfter);
  EXPECT_EQ(walker->movementLeft, 400);
}

TEST_F(HeroStep, BoatsMoveOnWaterAndLandOnlyAtALandingCell) {
  for (int y = 20; y <= 25; ++y) {
    for (int x = 20; x <= 25; ++x) water(x, y);
  }
  // A copy, so the boat flag and the new position never reach the fixture's hero.
  hero sailor = *walker;
  sailor.flags |= kHeroInBoat;
  sailor.placement.x = 22;
  sailor.placement.y = 22;
  EXPECT_TRUE(manager->CanStepInDirection(sailor, kSouthEast, false));
  // Land beside the diagonal: no corner is cut.
  cell(23, 22).terrain = kGrassTerrain;
  // The step from (22, 22) to (23, 23) still ends on water; the grass at (23, 22), which the
  // diagonal brushes, is enough to refuse it.
  EXPECT_FALSE(manager->CanStepInDirection(sailor, kSouthEast, false));

  // The water ends at x = 25, so the step east leads to the grass at (26, 22).
  sailor.placement.x = 25;
  EXPECT_FALSE(manager->CanStepInDirection(sailor, kEast, false)) << "plain shore";
  cell(26, 22).kind = kObjectCoast;
  EXPECT_TRUE(manager->CanStepInDirection(sailor, kEast, false)) << "a landing cell";

  hero walkerOnFoot = *walker;
  walkerOnFoot.placement.x = 19;
  walkerOnFoot.placement.y = 22;
  EXPECT_FALSE(manager->CanStepInDirection(walkerOnFoot, kEast, false)) << "no walking on water";
}

TEST_F(HeroStep, AFlyerPassesOverAPickUpUnlessItIsTheDestination) {
  ASSERT_TRUE(IsBlockingObjectKind(kResourcePile));
  walker->flyLevel = 3;
  entrance(11, 10, kResourcePile);
  EXPECT_EQ(step(kEast).visit, nullptr);
  EXPECT_EQ(at(*walker), std::make_pair(11, 10)) << "flown over";

  // Clears the pile the hero has just flown onto. The reset also drops the fixture's grass and
  // standable flag, so both are set again.
  cell(11, 10) = mapCell{};
  cell(11, 10).terrain = kGrassTerrain;
  cell(11, 10).SetFlag(kCellStandable, true);
  entrance(12, 10, kResourcePile);
  // The destination must name the pile's own cell, (12, 10) on level 0, for a flyer to visit it
  // instead of passing over.
  walker->destX = 12;
  walker->destY = 10;
  walker->destLevel = 0;
  EXPECT_EQ(step(kEast).visit, &cell(12, 10));
  EXPECT_EQ(at(*walker), std::make_pair(11, 10)) << "visited from beside it";
  EXPECT_EQ(walker->destX, -1) << "the destination is used up";

  // The destination is already used up, so walking alone is what makes the pile a visit here.
  walker->flyLevel = -1;
  entrance(12, 10, kResourcePile);
  EXPECT_EQ(step(kEast).visit, &cell(12, 10)) << "on foot it is visited";
}

// A boat lying on open water is boarded from any side, from above too, as
// the route search plans it; the entrance of an object entered only from
// below still refuses a step down into it.
TEST_F(HeroStep, ABoatIsBoardedFromAboveButAOneSidedEntranceIsNot) {
  struct Case {
    const char* what;
    // Must agree with x and y: direction 4 from (10, 10) reaches (10, 11).
    int direction;
    int x, y;  // the target, next to the hero at (10, 10)
    bool boat;
    bool steps;
  };
  const Case cases[] = {
      {"a boat below", 4, 10, 11, true, true},
      {"a boat below and right", kSouthEast, 11, 11, true, true},
      {"a boat below and left", 5, 9, 11, true, true},
      {"a boat beside", kEast, 11, 10, true, true},
      {"a dwelling's entrance below", 4, 10, 11, false, false},
      {"a dwelling's entrance beside", kEast, 11, 10, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mapCell& target = cell(c.x, c.y);
    target = mapCell{};
    // Both kinds of target are standable, so a refusal comes from the side of approach and not
    // from a blocked cell.
    target.SetFlag(kCellStandable, true);
    if (c.boat) {
      target.terrain = kTerrainWater;
      ASSERT_GE(g().CreateBoat(c.x, c.y, 0, 0, true, 1), 0);
    } else {
      target.terrain = kGrassTerrain;
      entrance(c.x, c.y, 17);
    }
    EXPECT_EQ(manager->CanStepInDirection(*walker, c.direction, false), c.steps);
    if (c.boat) {
      // The boat leaves the map and its slot is marked unused before the next case, since (10, 11)
      // and (11, 10) are each used twice.
      g().boats.back().placement.RemoveFromMap();
      g().boats.back().inUse = 0;
    }
    target = mapCell{};
    target.terrain = kGrassTerrain;
    target.SetFlag(kCellStandable, true);
  }
}

TEST_F(HeroStep, ADefendedEnemyTownStopsTheHeroAnAlliedOneIsWalkedInto) {
  town& enemy = addTown(0, 1, 11, 10);
  // These creatures make the town defended: its cell is returned for the visit while the hero
  // stays at (10, 10).
  enemy.GetGarrisonArmy().Add(0, 5, -1);
  entrance(11, 10, kObjectTown, enemy.id);
  EXPECT_EQ(step(kEast).visit, &cell(11, 10));
  EXPECT_EQ(at(*walker), std::make_pair(10, 10));

  // Towns are entered from below.
  town& own = addTown(0, 0, 10, 9);
  entrance(10, 9, kObjectTown, own.id);
  // The hero never left (10, 10), so direction 0 leads up into the town at (10, 9).
  EXPECT_EQ(step(0).visit, &cell(10, 9));
  EXPECT_EQ(at(*walker), std::make_pair(10, 9)) << "walked in";
}

TEST_F(HeroStep, AStepReplayedWhileItsPlayerHasTheTurnLandsAtOnce) {
  makeHuman(1, false);
  gNetGameActive = 1;
  // Speed 0 means 16 frames of 100 ms, so an animated step would show as a moved clock below.
  gPreferences.otherMoveSpeed = 0;
  hero& remote = placeHero(1, 1, 20, 20);
  selectPlayer(1);
  manager->SetCurrentHero(1, false, false, true);
  EXPECT_EQ(remote.placement.isPlaced, 1) << "another machine moves it";
  const uint32_t before = ScreenHarness::Now();
  // The three flags are automatic, remote and last, in that order.
  EXPECT_EQ(step(kEast, true, true, true).visit, nullptr);
  EXPECT_EQ(at(remote), std::make_pair(21, 20));
  EXPECT_EQ(remote.placement.isPlaced, 1);
  EXPECT_EQ(cell(21, 20).kind, kObjectHero);
  EXPECT_EQ(cell(20, 20).kind, 0);
  EXPECT_EQ(ScreenHarness::Now(), before) << "no animation";
}

// The scroll offset at each frame's wait, and the waits.
std::vector<int> gOffsets;
std::vector<uint32_t> gWaits;
// Kept at namespace scope because the clock's lambdas capture nothing and cannot reach a test's
// locals.
uint32_t gFakeNow = 0;

TEST_F(HeroStep, TheSpeedDecidesTheFramesOfAStep) {
  struct Case {
    int speed;
    std::vector<int> offsets;
  };
  // Each offset is one frame, counting down to 0 as the view catches up with the hero. Speed 1
  // takes four frames of 8 pixels across a 32-pixel cell, 200 ms in all; speeds 4 and 5 draw none.
  const Case cases[] = {
      {2, {22, 10, 0}},
      {3, {16, 0}},
      {1, {24, 16, 8, 0}},
      {4, {}},
      {5, {}},
  };
  // Sampling inside the wait records what each frame shows, because the offset is back at 0 once
  // the step returns.
  SetShellClock({[] { return gFakeNow; },
                 [](uint32_t ms) {
                   gOffsets.push_back(gAdvManager->scrollOffsetX);
                   gWaits.push_back(ms);
                   gFakeNow += ms;
                 }});
  for (const Case& c : cases) {
    gOffsets.clear();
    gWaits.clear();
    gPreferences.ownMoveSpeed = c.speed;
    step(kEast);
    EXPECT_EQ(gOffsets, c.offsets) << "speed " << c.speed;
    EXPECT_EQ(gWaits, std::vector<uint32_t>(c.offsets.size(), 50)) << "speed " << c.speed;
    EXPECT_EQ(manager->scrollOffsetX, 0);
    EXPECT_EQ(manager->busyWalking, 0);
  }
  EXPECT_EQ(HeroStepTiming(0).frames, 16);
  EXPECT_EQ(HeroStepTiming(0).milliseconds, 100);
  EXPECT_EQ(HeroStepTiming(9).frames, 0) << "past the table: no animation";
  // The clock outlives the test, so the harness's own must be put back for the tests that follow.
  SetShellClock({[] { return ScreenHarness::Now(); }, [](uint32_t ms) { ScreenHarness::Advance(ms); }});
}

TEST(HeroStepMessage, TheStepTravelsInTwentyEightBytes) {
  heroStepMessage sent;
  sent.heroId = 5;
  sent.direction = 3;
  sent.stopAfter = 1;
  sent.from = mapPoint::Pack(10, 20, 1);
  ByteWriter payload;
  sent.write(payload);
  const netMessagePtr message = MakeNetMessage(kMessageHeroStep, payload.data());
  const std::vector<uint8_t> expected = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x1A, 0x04, 0, 0, 28, 0,
                                         0,    0,    0,    0,    0, 0, 5, 3, 1, 0x0A, 0x50, 0x10, 0, 0};
  EXPECT_EQ(NetMessageBytes(*message), expected);

  heroStepMessage received;
  // The reader takes the payload only, so the header is skipped first.
  ByteReader reader(std::span<const uint8_t>(expected).subspan(netMessage::kHeaderSize));
  ASSERT_TRUE(received.read(reader));
  EXPECT_EQ(received.heroId, 5);
  EXPECT_EQ(received.direction, 3);
  EXPECT_EQ(received.stopAfter, 1);
  EXPECT_EQ(received.from, sent.from);

  // Six of the eight payload bytes: a cut message must be refused, not half read.
  ByteReader shortReader(std::span<const uint8_t>(expected).subspan(netMessage::kHeaderSize, 6));
  EXPECT_FALSE(heroStepMessage{}.read(shortReader));
  std::vector<uint8_t> badDirection(expected.begin() + netMessage::kHeaderSize, expected.end());
  // The payload begins with hero, direction and stop flag, here 5, 3, 1, so index 1 is the
  // direction; 9 is refused.
  badDirection[1] = 9;
  ByteReader badReader(badDirection);
  EXPECT_FALSE(heroStepMessage{}.read(badReader));
}

}  // namespace
