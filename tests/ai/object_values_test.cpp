// What a map object is worth to a computer hero, one row per rule, on
// worlds built in code around one computer hero.
#include "game/ai/object_values.h"

#include "game/ai/ai_player.h"
#include "game/ai/artifact_values.h"
#include "game/ai/hero_values.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/state/computer_player.h"
#include "game/state/owned_objects.h"
#include "tests/ai/computer_hero_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

using ai_testing::kGoldWeight;
using ai_testing::kMaterialWeight;
using ai_testing::kX;
using ai_testing::kY;

class ObjectValues : public ai_testing::ComputerHeroWorld {};

TEST_F(ObjectValues, OneRowPerRule) {
  struct row {
    std::string rule;
    std::function<void(ObjectValues&)> build;
    // Gets the world as well as the value, because some rules also check what the evaluation left
    // in routeCost or compute their expectation from the world.
    std::function<bool(ObjectValues&, int32_t)> holds;
  };
  const row rows[] = {
      {"a cell that is no visit cell is worth nothing",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 79, 7);
         w.cell(kX, kY).subtype = 3;
         // The pile is otherwise the same as in the next row, so the zero can only come from the
         // missing entrance flag.
         w.cell(kX, kY).SetFlag(kCellEntrance, false);
       },
       [](ObjectValues& w, int32_t v) { return v == 0 && w.routeCost == 0; }},
      {"a resource pile: its amount by the resource's weight",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 79, 7);
         w.cell(kX, kY).subtype = 3;
       },
       [](ObjectValues&, int32_t v) { return v == static_cast<int32_t>(7 * kMaterialWeight); }},
      {"a pile of gold counts a hundred a unit",
       [](ObjectValues& w) {
         // The cell holds 5, which stands for 500 gold before the weight is applied.
         w.entrance(kX, kY, 79, 5);
         w.cell(kX, kY).subtype = 6;
       },
       [](ObjectValues&, int32_t v) { return v == static_cast<int32_t>(500 * kGoldWeight); }},
      {"a pile of a resource outside the table is worth nothing",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 79, 5);
         w.cell(kX, kY).subtype = 9;
       },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"a monster that beats the hero is never taken",
       [](ObjectValues& w) {
         // The check asks for a value below the kAINeverTaken threshold, not for an exact number,
         // so the row survives changes in how a lost fight is priced.
         w.entrance(kX, kY, 54, 4000);
         w.cell(kX, kY).subtype = 111;
       },
       [](ObjectValues&, int32_t v) { return v < kAINeverTaken; }},
      {"a weak monster is worth fighting",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 54, 1);
         w.cell(kX, kY).subtype = 0;
       },
       [](ObjectValues&, int32_t v) { return v > 0; }},
      {"a movement object reached below its allowance: free and 10,000",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 31, 0);
         // Set after the loop's reset, so the evaluation really receives 150 and has to write the
         // 0 back through its argument.
         w.routeCost = 150;
       },
       [](ObjectValues& w, int32_t v) { return v == 10000 && w.routeCost == 0; }},
      {"a movement object already used today is worth nothing",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 31, 0);
         // The flag on the hero, not the cell, records the use; restoring the hero after the row
         // clears it again.
         w.h->flags |= 0x4000;
       },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"an emptied guarded site is worth nothing",
       [](ObjectValues& w) { w.entrance(kX, kY, 16, 1u << 25); },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"a guarded site naming no record is worth nothing",
       [](ObjectValues& w) { w.entrance(kX, kY, 16, 4000u << 13); },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"a free mine: twice a day's production by weight",
       [](ObjectValues& w) {
         mine place;
         // Resource 0 comes to 2 units a day, so the expected value is 2 days times 2 units times
         // the weight.
         place.resource = 0;
         place.x = kX, place.y = kY;
         gGame->mines.push_back(place);
         // The cell refers to the mine by its index. Mines added by a row are not removed
         // afterwards, so the index is taken from the current size instead of a fixed number.
         w.entrance(kX, kY, kObjectMine, static_cast<uint32_t>(gGame->mines.size() - 1));
       },
       [](ObjectValues&, int32_t v) { return v == static_cast<int32_t>(2 * 2 * kMaterialWeight); }},
      {"an ally's dwelling is worth nothing",
       [](ObjectValues& w) {
         // Puts player 0, who owns the dwelling, on the team of player 1, who owns the hero. The
         // loop sets both teams back to -1.
         gGame->header.teams[0] = gGame->header.teams[1] = 1;
         dwelling place;
         place.kind = 17;
         place.owner = 0;
         place.creatures[0] = 0;
         // Ten creatures are waiting, so the dwelling is not worthless merely for being empty.
         place.available[0] = 10;
         gGame->dwellings.push_back(place);
         w.entrance(kX, kY, 17, static_cast<uint32_t>(gGame->dwellings.size() - 1));
       },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"upgrades worth less than a third of the army, far away, count 0",
       [](ObjectValues& w) {
         w.h->army.Add(0, 1, 1);
         w.entrance(kX, kY, 35, 0);
         // This row and the next differ only in the route cost, 600 against 100, so the distance
         // alone decides whether the small gain counts.
         w.routeCost = 600;
       },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"the same upgrades nearby are worth their gain",
       [](ObjectValues& w) {
         w.h->army.Add(0, 1, 1);
         w.entrance(kX, kY, 35, 0);
         w.routeCost = 100;
       },
       [](ObjectValues&, int32_t v) {
         // One creature of type 0 becomes one of type 1, so the gain is a single difference of
         // their values. The route cost of 100 is not taken off it.
         return v == GetCreatureTraits(1)->aiValue - GetCreatureTraits(0)->aiValue;
       }},
      {"army for experience with no value of experience: the loss",
       [](ObjectValues& w) {
         // With experience weighing nothing, only the price of the army given up remains, hence a
         // negative value.
         w.h->aiWeight = 0;
         w.entrance(kX, kY, 92, 0);
       },
       [](ObjectValues&, int32_t v) { return v < 0; }},
      {"an object of type 102 not visited by the player: a level less a share of its price",
       [](ObjectValues& w) { w.entrance(kX, kY, 102, 0); },
       [](ObjectValues& w, int32_t v) {
         const int32_t r = w.levelWorth();
         // The deduction is a third of the gold and material prices together, but at most two
         // thirds of a level. For a level worth 900 it stops at 600, so at least 300 is left.
         return v == r - std::min(2 * r / 3, static_cast<int32_t>((kGoldWeight * 2000 + kMaterialWeight * 10) / 3));
       }},
      {"an object of type 102 visited by the player, gold price",
       [](ObjectValues& w) { w.entrance(kX, kY, 102, (1u << (5 + 1)) | (1u << 13)); },
       [](ObjectValues& w, int32_t v) { return v == static_cast<int32_t>(w.levelWorth() - 2000 * kGoldWeight); }},
      {"an object of type 113 not visited by the player: a level",
       [](ObjectValues& w) { w.entrance(kX, kY, 113, 3u << 13); },
       [](ObjectValues& w, int32_t v) { return v == w.levelWorth(); }},
      {"an object of type 113 visited, a hero with eight skills: nothing",
       [](ObjectValues& w) {
         // Bit 5 + 1 marks the visit by player 1; the bits from 13 up are the same as in the row
         // before.
         w.entrance(kX, kY, 113, (3u << 13) | (1u << (5 + 1)));
         w.h->skillCount = 8;
       },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"an artifact lying free is worth its value to the player, at least 10",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 5, 0);
         w.cell(kX, kY).subtype = 20;
       },
       [](ObjectValues&, int32_t v) { return v == AIArtifactValue(artifactEntry{20, -1}, 1); }},
      {"an artifact for 2,000 gold the player lacks is worth nothing",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 5, 1);
         w.cell(kX, kY).subtype = 20;
         // One gold below the price, to catch a comparison that is off by one.
         gGame->players[1].resources[6] = 1999;
       },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"an artifact asking for wisdom the hero lacks is worth nothing",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 5, 2);
         w.cell(kX, kY).subtype = 20;
       },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"an artifact asking for wisdom the hero has is worth its value",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 5, 2);
         w.cell(kX, kY).subtype = 20;
         // Skill 7 is wisdom. It is the only difference from the row before, where the same
         // artifact is worth nothing.
         w.h->skillLevel[7] = 1;
       },
       [](ObjectValues&, int32_t v) { return v == AIArtifactValue(artifactEntry{20, -1}, 1); }},
      {"an artifact of id 127 lies outside the table: nothing",
       [](ObjectValues& w) {
         w.entrance(kX, kY, 5, 0);
         w.cell(kX, kY).subtype = 127;
       },
       [](ObjectValues&, int32_t v) { return v == 0; }},
      {"a spell shrine naming a spell outside the table: nothing",
       [](ObjectValues& w) { w.entrance(kX, kY, 88, 1000u << 13); },
       [](ObjectValues&, int32_t v) { return v == 0; }},
  };
  for (const row& each : rows) {
    SCOPED_TRACE(each.rule);
    // Each row starts from the same hero and cell.
    hero saved = *h;
    const player savedOwner = g().players[1];
    const mapCell savedCell = cell(kX, kY);
    // Has to come before build, as several rows set a route cost of their own.
    routeCost = 0;
    each.build(*this);
    int32_t result = AIValueObjectAt(*h, mapPoint::Pack(kX, kY, 0), routeCost);
    // Checked before anything is restored, because the rules read the world as the row built it.
    EXPECT_TRUE(each.holds(*this, result)) << "value " << result << ", route cost " << routeCost;
    *h = saved;
    // A row that changes other state than the hero, this player, this cell or the two teams must
    // undo it itself or leave it harmless to later rows.
    g().players[1] = savedOwner;
    cell(kX, kY) = savedCell;
    g().header.teams[0] = g().header.teams[1] = -1;
  }
}

TEST_F(ObjectValues, OwnHeroesNeverExchangeOnTheEasiestDifficulty) {
  hero& other = placeHero(2, 1, kX, kY);
  other.army.Clear();
  // A hundred creatures make the exchange attractive, so the zero has to come from the difficulty.
  other.army.Add(10, 100, 0);
  g().setup.difficulty = 0;
  EXPECT_EQ(value(), 0);
}

TEST_F(ObjectValues, AnOwnTownIsNeverWorthMoreThanTheConditionBonus) {
  town& own = addTown(2, 1, kX, kY);
  entrance(kX, kY, kObjectTown, 0);
  own.reserved2 = 1;  // threatened
  h->GiveArtifact(artifactEntry{2, -1}, false);
  // Every bit is set, so no building is ruled out and this part of the value can come in on top of
  // the threat and the victory condition.
  own.allowedBuildings = ~0ull;
  g().header.victory.kind = 6;
  g().header.victory.townX = kX;
  g().header.victory.townY = kY;
  // Several reasons to go to the town are piled up on purpose. The test fixes the ceiling they
  // share, not the exact sum.
  EXPECT_LE(value(), 5000000);
  EXPECT_GT(value(), 0);
}

TEST_F(ObjectValues, TheEvaluationIsTheValueWithNoRouteCost) {
  entrance(kX, kY, 31, 0);
  EXPECT_EQ(AIEvaluateObjectAt(*h, mapPoint::Pack(kX, kY, 0)), 10000);
  // The player's entry point takes the hero by pointer and must agree with the free function.
  EXPECT_EQ(ComputerPlayer().EvaluateObjectAt(h, mapPoint::Pack(kX, kY, 0)), 10000);
  EXPECT_EQ(AIEvaluateObjectAt(*h, mapPoint::Pack(-1, 2, 0)), 0) << "off the map";
}

// The exclusive types (a rival hero that gets there sooner takes what
// stands there) are these and no others.
TEST(ObjectTypeTables, ExactlyTheExclusiveTypesAreFlagged) {
  const std::set<int> exclusive = {5,  6,  9,  10, 12, 13, 16, 22, 24, 29, 37, 39, 42,  48,  53,  54,  55,  57, 58,
                                   59, 60, 62, 63, 79, 80, 81, 82, 84, 85, 86, 93, 99, 101, 105, 108, 109, 112};
  // Filled with a value that is neither 0 nor 1, so an entry the initialisation fails to write
  // shows up, including those meant to be 0.
  gAITargetTypeFlags.fill(7);
  AIInitObjectTypeTables();
  for (int type = 0; type < kAIObjectTypes; ++type) {
    // Compares the whole flag value, so any additional bit in an entry fails too.
    EXPECT_EQ(gAITargetTypeFlags[static_cast<size_t>(type)], exclusive.count(type) ? 1 : 0) << type;
  }
}

}  // namespace
