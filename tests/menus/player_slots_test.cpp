// The player-slot table's rules: the hero ring and hero conflicts, the
// colour rotation of the flags, the allowed-town steps of the town arrows
// and the turn durations.
#include "game/menus/player_slots.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A table whose network records 1..n play colours 0..n-1, each offered the
// heroes 10, 11, 12.
playerSlotTable tableOf(int players) {
  playerSlotTable table;
  for (int i = 0; i < kPlayerCount; ++i) {
    table.players[i] = playerSlot{};
    table.players[i].seat = i;
    table.colours[i] = playerSlot{};
  }
  for (int i = 0; i < players; ++i) {
    playerSlot& record = table.players[i];
    record.netId = i + 1;
    record.colour = i;
    record.heroCount = 3;
    record.heroList[0] = 10;
    record.heroList[1] = 11;
    record.heroList[2] = 12;
  }
  return table;
}

TEST(PlayerSlotTable, TheHeroRingSkipsHeroesOthersChose) {
  struct Case {
    int otherChoice;  // the second player's index, -1 none
    int from;
    int direction;
    int expected;
  };
  const Case cases[] = {
      {-1, 2, +1, -1},  // forward from the last: random
      {-1, -1, +1, 0},  // forward from random: the first hero
      {0, -1, +1, 1},   // ... that no other player chose
      {-1, 0, -1, -1},  // back from the first: random
      {-1, -1, -1, 2},  // back from random: the last
      {2, -1, -1, 1},   // ... skipping a chosen one
      {1, 0, +1, 2},    // forward over a chosen one
      {2, 1, +1, -1},   // forward over the chosen last: random
  };
  for (const Case& c : cases) {
    playerSlotTable table = tableOf(2);
    table.players[1].heroIndex = c.otherChoice;
    table.players[0].heroIndex = c.from;
    table.CycleHero(c.direction, table.players[0]);
    EXPECT_EQ(table.players[0].heroIndex, c.expected) << c.otherChoice << " " << c.from << " " << c.direction;
  }
  // An empty list stays as it is; a choice outside the list counts as random.
  playerSlotTable table = tableOf(1);
  table.players[0].heroCount = 0;
  table.players[0].heroIndex = -1;
  table.CycleHero(+1, table.players[0]);
  EXPECT_EQ(table.players[0].heroIndex, -1);
  table.players[0].heroCount = 3;
  table.players[0].heroIndex = 40;
  EXPECT_EQ(table.players[0].ChosenHero(), -1);
  table.CycleHero(+1, table.players[0]);
  EXPECT_EQ(table.players[0].heroIndex, 0);
}

TEST(PlayerSlotTable, ConflictsMoveTheHigherColourOn) {
  playerSlotTable table = tableOf(3);
  table.players[0].heroIndex = 1;
  table.players[1].heroIndex = 1;
  table.players[2].heroIndex = 0;
  table.ResolveHeroConflicts();
  EXPECT_EQ(table.players[0].ChosenHero(), 11);
  EXPECT_EQ(table.players[1].ChosenHero(), 12);
  EXPECT_EQ(table.players[2].ChosenHero(), 10);
  // All three taken: the last one left goes random.
  table.players[2].heroIndex = 2;
  table.ResolveHeroConflicts();
  EXPECT_EQ(table.players[2].heroIndex, -1);
  EXPECT_TRUE(table.IsHeroTaken(11, 1));
  EXPECT_FALSE(table.IsHeroTaken(11, 0));
}

TEST(PlayerSlotTable, FlagClicksRotateTheColourThroughThePlayers) {
  // Three players; the first holds colour 0, the others none.
  playerSlotTable table = tableOf(3);
  table.players[1].colour = table.players[2].colour = -1;
  table.players[0].heroIndex = 2;
  auto holders = [&] {
    std::vector<int> colours;
    for (int i = 0; i < 3; ++i) colours.push_back(table.players[i].colour);
    return colours;
  };
  table.RotateColour(0);
  EXPECT_EQ(holders(), (std::vector<int>{-1, 0, -1}));
  table.RotateColour(0);
  EXPECT_EQ(holders(), (std::vector<int>{-1, -1, 0}));
  // Past the last player nobody holds it.
  table.RotateColour(0);
  EXPECT_EQ(holders(), (std::vector<int>{-1, -1, -1}));
  // Unheld: the first player without a colour takes it.
  table.RotateColour(0);
  EXPECT_EQ(holders(), (std::vector<int>{0, -1, -1}));
  EXPECT_EQ(table.players[0].heroIndex, -1);

  // A taker gives its old colour up; clicking the same colour again gives
  // it back to the one who held it before.
  table.players[1].colour = 3;
  table.RotateColour(0);
  EXPECT_EQ(holders(), (std::vector<int>{-1, 0, -1}));
  EXPECT_EQ(table.previousColour, 3);
  table.RotateColour(0);
  EXPECT_EQ(holders(), (std::vector<int>{-1, 3, 0}));
  // Another colour starts a new rotation.
  table.RotateColour(3);
  EXPECT_EQ(table.lastRotatedColour, 3);
  EXPECT_EQ(holders(), (std::vector<int>{-1, -1, 3}));
}

TEST(PlayerSlotTable, RecordsByNetIdAndColour) {
  playerSlotTable table;
  table.Init();
  EXPECT_TRUE(table.AddPlayer(5, "Ann"));
  EXPECT_TRUE(table.AddPlayer(5, "Ann again"));
  EXPECT_EQ(table.CountPlayers(false), 1);
  EXPECT_EQ(table.IndexOfPlayer(5), 0);
  EXPECT_EQ(table.FirstUncolouredIndex(), 0);
  table.players[0].colour = 4;
  EXPECT_EQ(table.CountPlayers(true), 1);
  EXPECT_EQ(&table.SlotOf(4), &table.players[0]);
  EXPECT_EQ(&table.SlotOf(3), &table.colours[3]);
  EXPECT_EQ(table.FindByColour(8), nullptr);
  table.ClearColour(4);
  EXPECT_EQ(table.ColourOfPlayer(5), -1);
  table.RemovePlayer(5);
  EXPECT_FALSE(table.HasPlayer(5));
  for (int id = 1; id <= 8; ++id) EXPECT_TRUE(table.AddPlayer(id, "p"));
  EXPECT_FALSE(table.AddPlayer(9, "one too many"));
  EXPECT_FALSE(table.AddPlayer(0, "no id"));
}

TEST(AllowedTowns, ArrowsStepCyclicallyAndEndOnAnEmptyMask) {
  struct Case {
    uint8_t mask;
    int town;
    int previous;
    int next;
  };
  const Case cases[] = {
      {0xFF, -1, 7, 0},  // random counts as before town 0
      {0xFF, 0, 7, 1},   {0xFF, 7, 6, 0},   {0x24, 2, 5, 5}, {0x24, 5, 2, 2},
      {0x24, -1, 5, 2},  {0x01, 0, 0, 0},   {0x00, 3, -1, -1}, {0x00, -1, -1, -1},
      {0x90, 9, 7, 4},   // a town outside 0-7 counts as before town 0 too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviousAllowedTown(c.mask, c.town), c.previous) << int{c.mask} << " " << c.town;
    EXPECT_EQ(NextAllowedTown(c.mask, c.town), c.next) << int{c.mask} << " " << c.town;
  }
  EXPECT_EQ(CountAllowedTowns(0x90), 2);
  EXPECT_EQ(CountAllowedTowns(0), 0);
}

TEST(TurnDurations, TheSlidersPositionsInMilliseconds) {
  const int expected[] = {60000, 120000, 240000, 360000, 480000, 600000, 900000, 1200000, 1500000, 1800000, 0};
  for (int index = 0; index < kTurnDurationCount; ++index) EXPECT_EQ(TurnDurationMilliseconds(index), expected[index]);
  EXPECT_EQ(TurnDurationMilliseconds(-1), 0);
  EXPECT_EQ(TurnDurationMilliseconds(11), 0);
}

}  // namespace
