// Who owns the towns, mines, dwellings, garrisons and shipyards, and what
// a change of owner brings: the claim recorded and told to the other
// players, the new owner's team seeing around it, the dwellings' growth
// bonus following the towns; boats; the look-ups by position; and the
// puzzle pieces the obelisks uncover.
#include "game/heroes/creature_table.h"
#include "game/state/game.h"
#include "game/town/building_tables.h"
#include "tests/net/hosted_game.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// Each test starts from a fresh 40 by 40 map of two levels with every player reset and alone in a
// team, so that a shroud bit or an ally's share shows only what that test set up. The creature
// table is global and some tests rewrite factions in it, so it is copied before and put back
// after.
class Ownership : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    creatures_ = gCreatureTraits;
    makeMap(40, true);
    g().towns.reserve(16);  // tests keep references to the towns they add
    for (int i = 0; i < kPlayerCount; ++i) {
      g().players[i].Reset();
      g().header.teams[i] = static_cast<int8_t>(i);
    }
  }
  void TearDown() override {
    gCreatureTraits = creatures_;
    gSettingUpNewGame = false;
    GameTest::TearDown();
  }
  // The id is the town's index in the vector and has to be set before SetTownOwner, which finds
  // the town by it. The owner is given quietly and without revealing, so a test begins with no
  // claim recorded and an untouched shroud. The returned reference holds only while the vector
  // stays within its reserved sixteen.
  town& addTown(int type, int owner, int x, int y, int level = 0) {
    town& place = g().towns.emplace_back();
    place.id = static_cast<uint8_t>(g().towns.size() - 1);
    place.type = static_cast<uint8_t>(type);
    place.x = static_cast<uint8_t>(x);
    place.y = static_cast<uint8_t>(y);
    place.level = static_cast<uint8_t>(level);
    place.SetAllowedBuildings(0);
    g().SetTownOwner(place.id, owner, true, false);
    return place;
  }
  // Each cell holds one bit per player. The bit is shifted down and added as 0 or 1, so a player
  // who sees a whole level scores 40 x 40 = 1600.
  static int seenCells(int level, int bit) {
    int seen = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) seen += (GetShroudBits(x, y, level) >> bit) & 1;
    }
    return seen;
  }

 private:
  std::array<creatureTraits, kCreatureCount> creatures_;
};

TEST_F(Ownership, ALibraryTownRevealsTwentyAndItsGrailTheWholeMap) {
  // Built while nobody owns them, so that nobody sees anything yet.
  town& library = addTown(2, -1, 10, 10);
  library.BuildBuilding(kBuildingSpecial2, false, false);
  town& grail = addTown(2, -1, 30, 30);
  grail.BuildBuilding(kBuildingGrail, false, false);
  ASSERT_EQ(seenCells(0, 0) + seenCells(1, 0), 0);
  // The last argument asks for the reveal. The town stands at 10, 10, so 10, 30 lies exactly 20
  // away and is still seen, while 39, 39 is about 41 away; the other level stays dark.
  g().SetTownOwner(library.id, 0, false, true);
  EXPECT_EQ(GetShroudBits(10, 30, 0) & 1, 1) << "radius 20 around the town";
  EXPECT_EQ(GetShroudBits(39, 39, 0) & 1, 0);
  EXPECT_EQ(seenCells(1, 0), 0);

  // Joining the team after the first capture means player 4's full view can come only from the
  // second one. Player 1, in another team, must still see nothing.
  g().header.teams[4] = 0;  // the captor's ally sees it too
  g().SetTownOwner(grail.id, 0, false, true);
  EXPECT_EQ(seenCells(0, 0), 40 * 40);
  EXPECT_EQ(seenCells(1, 0), 40 * 40) << "both levels";
  EXPECT_EQ(seenCells(1, 4), 40 * 40);
  EXPECT_EQ(seenCells(1, 1), 0);
}

TEST_F(Ownership, ACaptureEmptiesTheDefendersAndMovesTheListsWhileAQuietOneOnlyMovesTheLists) {
  town& taken = addTown(0, 1, 10, 10);
  taken.garrisonArmy.Add(3, 40, -1);
  taken.builtToday = 2;
  g().players[3].human = 1;  // the captor's team has a human, the loser's none
  // Neither quiet nor without reveal: the garrison and the day's building mark are cleared and the
  // claim is recorded. From x 10 the radius of 5 takes in 15 and stops before 16. Comparing the
  // whole cell with 1 << 3 also proves that no other player sees it.
  g().SetTownOwner(taken.id, 3, false, true);
  EXPECT_EQ(taken.owner, 3);
  EXPECT_FALSE(taken.garrisonArmy.HasAnyStack());
  EXPECT_EQ(taken.builtToday, 0);
  EXPECT_EQ(g().players[1].townCount, 0);
  EXPECT_EQ(g().players[3].townCount, 1);
  EXPECT_EQ(g().players[3].towns[0], taken.id);
  EXPECT_EQ(GetShroudBits(15, 10, 0), 1u << 3) << "radius 5";
  EXPECT_EQ(GetShroudBits(16, 10, 0), 0);
  EXPECT_EQ(describeEventRecords(g()), std::vector<std::string>{"town 0 to 3"});

  g().ClearEventRecords();
  // Clears both levels in one run of 3200 cells, which relies on the second level following the
  // first in memory. Any cell seen afterwards must come from the next call.
  std::fill_n(GetShroudCell(0, 0, 0), 40 * 40 * 2, 0);
  taken.garrisonArmy.Add(5, 9, -1);
  g().SetTownOwner(taken.id, 6, true, false);
  EXPECT_EQ(taken.owner, 6);
  EXPECT_EQ(g().players[3].townCount, 0) << "out of the old owner's list";
  EXPECT_EQ(g().players[6].townCount, 1) << "into the new owner's list";
  EXPECT_EQ(g().players[6].towns[0], taken.id);
  EXPECT_EQ(taken.garrisonArmy.CountOfType(5), 9);
  EXPECT_EQ(seenCells(0, 6), 0) << "nothing revealed";
  EXPECT_TRUE(describeEventRecords(g()).empty()) << "nothing recorded";

  // While a game is set up, a capture is not recorded either.
  gSettingUpNewGame = true;
  g().SetTownOwner(taken.id, 2, false, false);
  EXPECT_TRUE(describeEventRecords(g()).empty());
  EXPECT_EQ(g().players[2].townCount, 1);
  // Handing a town to its present owner must return early, otherwise its id would enter the
  // owner's list twice and the count would be 2.
  g().SetTownOwner(taken.id, 2, false, false);
  EXPECT_EQ(g().players[2].townCount, 1) << "no change, nothing done";
  g().SetTownOwner(99, 2, false, false);  // no such town
}

TEST_F(Ownership, DwellingBonusesFollowTheTownsTheirOwnersHold) {
  gCreatureTraits[30].faction = 2;  // a creature of town type 2's dwellings
  town& keep = addTown(2, -1, 10, 10);
  const int slot = 1;
  ASSERT_EQ(keep.GetDwellingCreature(slot), 30) << "type 2's second dwelling";
  dwelling& den = g().dwellings.emplace_back();
  den.kind = 17;
  den.subtype = 17;  // creature 30
  den.x = 20;
  den.y = 20;
  den.level = 0;
  den.InitFromMap(4);
  // Set after the dwelling has its owner, so 5 is the plain stock. Player 4 holds a dwelling of
  // creature 30, so taking the town adds 1 and gives 6; player 5 holds none, so the next capture
  // takes that 1 away again.
  keep.available[slot] = 5;
  g().SetTownOwner(keep.id, 4, false, false);
  EXPECT_EQ(keep.available[slot], 6) << "the dwelling's owner took a town of its type";
  g().SetTownOwner(keep.id, 5, false, false);
  EXPECT_EQ(keep.available[slot], 5) << "and lost it again";
}

TEST_F(Ownership, OwnerChangesOfDwellingsGarrisonsShipyardsAndBoatsReachTheOtherPlayers) {
  gCreatureTraits[30].faction = 2;
  gCreatureTraits[113].faction = -1;
  dwelling& den = g().dwellings.emplace_back();
  den.kind = 17;
  den.subtype = 17;  // creature 30: a town's
  den.x = 5;
  den.y = 6;
  den.level = 1;
  den.InitFromMap(-1);
  dwelling& wild = g().dwellings.emplace_back();
  wild.kind = 17;
  wild.subtype = 13;  // creature 113: no town's
  wild.x = 30;
  wild.y = 30;
  wild.InitFromMap(-1);
  g().garrisons.emplace_back().x = 12;
  g().garrisons[0].y = 3;
  mapCell& yard = *g().map.CellAt(20, 21, 0);
  yard.kind = 87;
  // The low byte holds the owner, 0xFF for nobody. Giving the yard to player 4 may change that
  // byte alone, hence 0xFF00FF04 below.
  yard.value = 0xFF00FFFFu;
  yard.SetFlag(kCellEntrance, true);
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  gTurn.currentPlayerIndex = 5;

  // The owner is stored, but with faction -1 for its creature no message goes out and nothing is
  // revealed.
  g().SetDwellingOwner(1, 2);
  EXPECT_EQ(g().dwellings[1].owner, 2);
  EXPECT_TRUE(network.Take().empty()) << "a dwelling of no town's creatures changes hands silently";
  EXPECT_EQ(seenCells(0, 2), 0);

  g().SetDwellingOwner(0, 3);
  g().SetGarrisonOwner(0, 7);
  g().SetShipyardOwner(mapPoint::Pack(20, 21, 0), 4);
  EXPECT_EQ(g().CreateBoat(33, 34, 1, 6, false, 1), 0);
  // The fifth argument makes this creation quiet: the boat gets index 1 but causes neither a
  // message nor an event record, so five calls leave four messages and one record.
  EXPECT_EQ(g().CreateBoat(33, 36, 1, 6, true, 1), 1);
  const std::vector<netMessage> sent = network.Take();
  struct Wanted {
    int type;
    std::vector<uint8_t> payload;
  };
  // Each payload is two little-endian 32-bit words, the object and then the player. A position is
  // packed with y from bit 10 and the level from bit 20: 21 << 10 is 0x5400, which gives the bytes
  // 20, 0x54, 0, 0. The boat's message carries the player whose turn it is, 5, and not the owner 6
  // passed in.
  const Wanted wanted[] = {
      {1054, {0, 0, 0, 0, 3, 0, 0, 0}},                        // dwelling 0 to player 3
      {1055, {0, 0, 0, 0, 7, 0, 0, 0}},                        // garrison 0 to player 7
      {1056, {20, 0x54, 0x00, 0, 4, 0, 0, 0}},                 // the shipyard at 20, 21, 0 to 4
      {1057, {33, 0x88, 0x10, 0, 5, 0, 0, 0}},                 // a boat at 33, 34, 1 in player 5's turn
  };
  // Must stop the test on a mismatch, since the loop indexes both lists by the same counter.
  ASSERT_EQ(sent.size(), std::size(wanted));
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].type, wanted[i].type);
    EXPECT_EQ(sent[i].TotalLength(), 28u);
    EXPECT_EQ(sent[i].payload, wanted[i].payload) << sent[i].type;
  }
  // The dwelling is at y 6 and the garrison at y 3, so both cells checked lie exactly 3 away, on
  // the edge of the view.
  EXPECT_EQ(GetShroudBits(5, 9, 1), 1u << 3) << "radius 3 around the dwelling";
  EXPECT_EQ(GetShroudBits(12, 6, 0), 1u << 7) << "and around the garrison";
  EXPECT_EQ(g().players[4].shipyards, std::vector<mapPoint>{mapPoint::Pack(20, 21, 0)});
  EXPECT_EQ(yard.value, 0xFF00FF04u);
  EXPECT_EQ(describeEventRecords(g()), std::vector<std::string>{"boat 0 at 33,34 from -1,-1"}) << "recorded before it is placed";
}

TEST_F(Ownership, AShipyardChangesHandsUnderAHeroAndLeavesTheOldOwnersList) {
  mapCell& yard = *g().map.CellAt(8, 8, 0);
  yard.kind = 87;
  yard.value = 0xFF000000u | 2;
  yard.SetFlag(kCellEntrance, true);
  const mapPoint at = mapPoint::Pack(8, 8, 0);
  // The yard sits between two others, so the check covers both its removal and the order of those
  // that stay.
  g().players[2].shipyards = {mapPoint::Pack(1, 1, 0), at, mapPoint::Pack(3, 3, 0)};
  hero& visitor = g().heroes[12];
  visitor.Init(12);
  visitor.placement.x = visitor.placement.y = 8;
  visitor.placement.level = 0;
  // Placing the hero covers the yard's cell and keeps the yard's own value in savedObjectIndex. A
  // change of owner has to reach that saved value, or the old owner would return when the hero
  // leaves.
  visitor.placement.PlaceOnMap(kObjectHero, 12);
  g().SetShipyardOwner(at, 5);
  EXPECT_EQ(g().players[2].shipyards, (std::vector<mapPoint>{mapPoint::Pack(1, 1, 0), mapPoint::Pack(3, 3, 0)}));
  EXPECT_EQ(g().players[5].shipyards, std::vector<mapPoint>{at});
  EXPECT_EQ(yard.kind, kObjectHero) << "the hero stands there again";
  EXPECT_EQ(visitor.placement.savedObjectIndex, static_cast<int32_t>(0xFF000000u | 5));
  g().SetShipyardOwner(at, -1);
  EXPECT_TRUE(g().players[5].shipyards.empty());
  // Only now does the saved value go back into the cell, showing that the change to nobody, made
  // under the hero, was kept as 0xFF.
  visitor.placement.RemoveFromMap();
  EXPECT_EQ(yard.value & 0xFF, 0xFFu);
}

TEST_F(Ownership, SixtyFourBoatsAtMostAndAFreedRecordIsUsedFirst) {
  // Gives each boat its own cell: 0 to 39 fill row 0, and 40 to 63 the start of row 1. The result
  // is the boat's index, which must match the count so far.
  for (int i = 0; i < kMaxBoats; ++i) ASSERT_EQ(g().CreateBoat(i % 40, i / 40, 0, -1, true, 1), i);
  EXPECT_EQ(g().CountBoats(), 64);
  EXPECT_EQ(g().CreateBoat(5, 20, 0, -1, true, 1), -1) << "a 65th";
  EXPECT_EQ(g().boats.size(), 64u);
  // Clearing inUse frees the record while the vector keeps its 64 entries. The next boat therefore
  // gets index 17 instead of being refused.
  g().boats[17].inUse = 0;
  EXPECT_EQ(g().CountBoats(), 63);
  EXPECT_EQ(g().CreateBoat(6, 20, 0, 3, true, 1), 17);
  const boat& reused = g().boats[17];
  EXPECT_EQ(reused.index, 17);
  EXPECT_EQ(reused.owner, 3);
  EXPECT_EQ(reused.facing, 2);
  EXPECT_EQ(g().map.CellAt(6, 20, 0)->kind, kObjectBoat);
  EXPECT_EQ(g().map.CellAt(6, 20, 0)->value, 17u);
  g().boats[17].hero = 40;
  g().boats[17].aboard = 1;
  // Both the hero's id and the aboard mark must match, so the same hero asked for with 0 finds
  // nothing.
  EXPECT_EQ(g().FindBoatOfHero(40, 1), &g().boats[17]);
  EXPECT_EQ(g().FindBoatOfHero(40, 0), nullptr);
}

TEST_F(Ownership, MinesRecordTheirClaimOnlyOnAVisit) {
  for (int i = 0; i < 3; ++i) {
    mine& each = g().mines.emplace_back();
    each.x = static_cast<uint8_t>(10 + i);
    each.y = 10;
    each.resource = static_cast<uint8_t>(i == 2 ? 100 : 0);
  }
  // All three calls give a mine to player 1, but only the one with 1 as its last argument, the
  // visit, is recorded. The owner and the view change without it too, as mine 0 shows.
  g().SetMineOwner(0, 1, 0);
  g().SetMineOwner(1, 1, 1);
  g().SetMineOwner(2, 1, 2);
  EXPECT_EQ(describeEventRecords(g()), std::vector<std::string>{"mine 1 to 1"});
  EXPECT_EQ(GetShroudBits(10, 13, 0), 2u) << "radius 3";
  EXPECT_EQ(g().CountMinesOfType(1, 0), 2);
  EXPECT_EQ(g().CountMinesOfType(1, 100), 1);
  // Players run from 0 to 7, so 9 is stored as -1 rather than kept as an index that later code
  // would use.
  g().SetMineOwner(2, 9, 2);
  EXPECT_EQ(g().mines[2].owner, -1) << "no such player: nobody";
}

TEST_F(Ownership, LookUpsTakeTheFirstMatchAndAnswerMinusOne) {
  addTown(0, -1, 4, 4);
  addTown(0, -1, 7, 4);
  addTown(0, -1, 7, 4, 1);
  g().mines.resize(2);
  g().mines[1].x = 3;
  g().dwellings.resize(1);
  g().dwellings[0].x = 1;
  g().dwellings[0].y = 2;
  g().dwellings[0].level = 0;
  EXPECT_EQ(g().FindTownAt(7, 4, 0), 1);
  EXPECT_EQ(g().FindTownAt(7, 4, 1), 2);
  EXPECT_EQ(g().FindTownAt(5, 4, 0), -1);
  EXPECT_EQ(g().FindMineAt(3, 0, 0), 1);
  EXPECT_EQ(g().FindMineAt(2, 0, 0), -1);
  EXPECT_EQ(g().FindDwellingAt(1, 2, 0), 0);
  for (int id = 0; id < hero::kIds; ++id) g().heroes[id].Init(id);
  g().heroes[9].placement.x = 13;
  g().heroes[9].placement.y = 2;
  g().heroes[9].placement.level = 1;
  // Two heroes now share one position and neither was put on the map, so the search must go
  // through the hero records in order of id and not through the cell.
  g().heroes[50].placement = g().heroes[9].placement;
  EXPECT_EQ(g().FindHeroAt(mapPoint::Pack(13, 2, 1)), 9) << "placed or not, the lowest id";
  EXPECT_EQ(g().FindHeroAt(mapPoint::Pack(13, 2, 0)), -1);
}

TEST_F(Ownership, ObelisksUncoverPuzzlePiecesAlwaysTheSameOnes) {
  g().obeliskCount = 4;
  // Each obelisk has a byte of visitors with one bit per player; here player 3 has seen one of
  // four. The formula gives 6.875 + 1 = 7.875, cut down to 7.
  g().obeliskVisits[2] = 1u << 3;
  EXPECT_EQ(g().GetPuzzlePieces(3, true), 7) << "(0.25 + 0.0625) x 0.5 x 44 + 1";
  gPuzzlePieces = 0;
  EXPECT_EQ(g().GetPuzzlePieces(3, true), 7);
  EXPECT_EQ(gPuzzlePieces, 0u) << "counting only";
  EXPECT_EQ(g().GetPuzzlePieces(3, false), 7);
  const uint64_t first = gPuzzlePieces;
  EXPECT_EQ(std::popcount(first), 7);
  EXPECT_EQ(first & 1, 1u) << "piece 0 comes first";
  // Clearing the mask and filling it again must choose the same pieces, since a player's puzzle
  // may not change between two looks.
  gPuzzlePieces = 0;
  g().GetPuzzlePieces(3, false);
  EXPECT_EQ(gPuzzlePieces, first);

  // Extra pieces are added on top of those from obelisks, 7 + 5 = 12, and get bits in the mask as
  // well.
  g().players[3].extraPuzzlePieces = 5;
  EXPECT_EQ(g().GetPuzzlePieces(3, false), 12);
  EXPECT_EQ(std::popcount(gPuzzlePieces), 12);
  g().players[3].extraPuzzlePieces = 0;
  // With every obelisk visited the whole puzzle shows: 48 pieces, bits 0 to 47 of the mask.
  for (int i = 0; i < 4; ++i) g().obeliskVisits[i] |= 1u << 3;
  EXPECT_EQ(g().GetPuzzlePieces(3, false), 48);
  EXPECT_EQ(gPuzzlePieces, (uint64_t{1} << 48) - 1);
  EXPECT_EQ(g().GetPuzzlePieces(6, true), 0);
  // Player 3's visits are still marked, yet with no obelisks on the map the answer must be 0,
  // without even the formula's final 1.
  g().obeliskCount = 0;
  EXPECT_EQ(g().GetPuzzlePieces(3, true), 0);
  EXPECT_EQ(g().GetPuzzlePieces(9, true), 0);
}

}  // namespace
