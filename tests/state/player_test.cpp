// The player record: reset values, names, list searches, the next hero and
// town, moving a hero into a garrison, counting artifacts, and the
// 142-byte saved form.
#include "game/resources/text_resource.h"
#include "game/state/player.h"
#include "tests/net/hosted_game.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// A general text table whose only telling line is the computer players'
// default name.
std::unique_ptr<TTextResource> generalTexts() {
  // The loop bound is inclusive, so the table ends with the line whose index is
  // kDefaultComputerNameText. If that index were 3, the text would be three "?" lines followed by
  // "Computer".
  std::string text;
  for (int line = 0; line <= kDefaultComputerNameText; ++line) {
    text += line == kDefaultComputerNameText ? "Computer\r\n" : "?\r\n";
  }
  return std::make_unique<TTextResource>("genrltxt.txt", text.size(), reinterpret_cast<const uint8_t*>(text.data()));
}

class PlayerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The fixture owns the table and the global only borrows it, so the table has to stay alive
    // for as long as a test may look up a default name.
    texts_ = generalTexts();
    gGeneralText = texts_.get();
    static const char* const names[] = {"red", "blue", "tan", "green", "orange", "purple", "teal", "pink"};
    // The names are stored in lower case and indexed by player colour, so index 1 is "blue". The
    // capital letter in an expected "Blue" is therefore the work of GetName, not of this table.
    std::copy(std::begin(names), std::end(names), gPlayerColorNames);
  }
  void TearDown() override {
    // The base teardown runs before the table is freed, so the table still exists while the base
    // takes the game down.
    GameTest::TearDown();
    texts_.reset();
  }
  // Gives the player the heroes.
  void giveHeroes(player& owner, std::vector<int> ids) {
    // Heroes are appended at heroCount, so on a record that was used before, Reset has to come
    // first. The owner's colour must also be set before the call, because it is copied into
    // heroOwner here and not read again later. The list holds eight heroes and this loop does not
    // check for room.
    for (int id : ids) {
      owner.heroes[owner.heroCount++] = id;
      g().heroes[id].id = id;
      g().heroOwner[id] = static_cast<uint8_t>(owner.colour);
    }
  }

 private:
  std::unique_ptr<TTextResource> texts_;
};

TEST_F(PlayerTest, ResetValues) {
  player& p = g().players[2];
  // These four fields are dirtied first, so the cleared values checked below can only come from
  // Reset and not from the way the fixture left the record.
  p.shipyards.push_back(mapPoint::Pack(1, 1, 0));
  p.human = 1;
  p.playsHere = 1;
  p.netId = 77;
  p.Reset();
  EXPECT_EQ(p.heroCount, 0);
  EXPECT_EQ(p.selectedHero, 0);  // 0, not -1
  EXPECT_EQ(p.selectedTown, 0);
  EXPECT_TRUE(p.shipyards.empty());
  EXPECT_EQ(p.townLossCountdown, 255);
  EXPECT_EQ(p.tavernHeroes[0], -1);
  EXPECT_EQ(p.tavernHeroes[1], -1);
  // Three bytes of ones stand for no target, which is a different value from the packed point 0,
  // 0, 0.
  EXPECT_EQ(p.puzzleTarget.bits, 0xFFFFFFu);
  // The last hero slot and the last of the 72 town slots are checked to show that Reset fills the
  // lists to their ends, not just the part the counts cover.
  EXPECT_EQ(p.heroes[7], -1);
  EXPECT_EQ(p.towns[71], kNoTown);
  EXPECT_EQ(p.firstBattleNotice, 1);
  EXPECT_FALSE(p.IsHuman());
  EXPECT_FALSE(p.IsLocalHuman());
  EXPECT_EQ(p.netId, 0);
  // The default name is looked up in the general text table, so this depends on the table
  // installed by SetUp.
  EXPECT_STREQ(p.name, "Computer");
}

TEST_F(PlayerTest, HumanAndComputer) {
  player& p = g().players[0];
  p.playsHere = 1;
  // The name given has 41 characters and the record keeps 20 of them.
  p.SetHuman({1234, "a name much longer than twenty characters"});
  EXPECT_TRUE(p.IsHuman());
  EXPECT_TRUE(p.IsLocalHuman());  // plays-here was left as it was
  EXPECT_EQ(p.netId, 1234);
  EXPECT_EQ(std::strlen(p.name), 20u);
  p.SetComputer();
  EXPECT_FALSE(p.IsHuman());
  // SetComputer clears playsHere, whereas SetHuman leaves it alone. The two are not mirror images:
  // turning a computer player back into a local human takes SetHuman and a separate write to
  // playsHere.
  EXPECT_EQ(p.playsHere, 0);
  EXPECT_EQ(p.netId, 0);
}

TEST_F(PlayerTest, GetNameShowsColourNamesForDefaultNames) {
  // Whether a stored name counts as a default depends on the human flag: "player" for a human,
  // "computer" for a computer player, in either case of letters. A default name is shown as the
  // colour's name and stays stored as it was. Another name gets a capital first letter, and that
  // change is written back to the record.
  struct Case {
    int colour;
    bool human;
    const char* stored;
    const char* shown;
    const char* storedAfter;
  };
  const Case cases[] = {
      {1, true, "player", "Blue", "player"},
      {1, true, "PLAYER", "Blue", "PLAYER"},
      {3, false, "computer", "Green", "computer"},
      {3, false, "Computer", "Green", "Computer"},
      {4, true, "zoe", "Zoe", "Zoe"},          // the stored name changes too
      {5, false, "player", "Player", "Player"},  // "Player" is only a human's default
  };
  for (const Case& c : cases) {
    player& p = g().players[c.colour];
    // GetName picks the colour name by this field, not by the record's position in the players
    // array, so the two are made to agree.
    p.colour = static_cast<int8_t>(c.colour);
    p.human = c.human;
    p.SetName(c.stored);
    EXPECT_EQ(p.GetName(), c.shown) << c.stored;
    EXPECT_STREQ(p.name, c.storedAfter) << c.stored;
  }
}

TEST_F(PlayerTest, FindHeroAndTown) {
  player& p = g().players[0];
  p.Reset();
  giveHeroes(p, {12, 40});
  p.towns[0] = 3;
  p.towns[1] = 9;
  p.townCount = 2;
  // The searches answer with a position in the list, not with an id. Hero 40 was given second, so
  // the answer is 1.
  EXPECT_EQ(p.FindHero(40), 1);
  EXPECT_EQ(p.FindHero(41), -1);
  EXPECT_EQ(p.FindHero(-1), -1);  // the -1 entries of the tail are not found
  EXPECT_EQ(p.FindTown(9), 1);
  // The unused town slots hold kNoTown, and a search for -1 must not match one of them.
  EXPECT_EQ(p.FindTown(-1), -1);
  EXPECT_EQ(p.FindTown(4), -1);
}

TEST_F(PlayerTest, NextHeroWithMoves) {
  struct Case {
    const char* name;
    // Both selected and expected are hero ids, not positions in the list. The search begins behind
    // the selected hero, goes round the list and comes to the selected hero last: with 12 selected
    // it looks at 13, 10, 11 and then 12.
    int selected;
    std::vector<int> canMove;  // of heroes 10, 11, 12, 13
    // An empty list means that no hero sleeps.
    std::vector<bool> asleep;
    int expected;
  };
  const Case cases[] = {
      {"after the selected one", 11, {1, 1, 1, 1}, {}, 12},
      {"wraps to the start", 13, {1, 0, 0, 1}, {}, 10},
      {"only the selected one can act", 12, {0, 0, 1, 0}, {}, 12},
      {"none selected: first that can act", -1, {0, 1, 1, 0}, {}, 11},
      {"selection not in the list: from the start", 90, {0, 0, 1, 1}, {}, 12},
      {"sleeping heroes are passed over", 10, {1, 1, 1, 1}, {false, true, true, false}, 13},
      {"none can act", 10, {0, 0, 0, 0}, {}, -1},
  };
  // A step costs 1 wherever the heroes stand, so a hero with 1 point left
  // can act and one with none cannot.
  makeMap(36, false);
  // With a fixed step cost, the outcome rests on movementLeft and isAsleep alone, and terrain or
  // neighbours play no part.
  struct stepsCostOne : gameEvents {
    std::optional<int> CellMoveCost(const mapCell&, int, int, int, int) override { return 1; }
  };
  // The object is static because its address is handed to SetGameEvents, and it must not vanish
  // when the test body returns.
  static stepsCostOne events;
  SetGameEvents(&events);
  for (const Case& c : cases) {
    player& p = g().players[1];
    // Each case reuses the same record. Without the reset the second case would fill slots 4 to 7
    // and the third would write past the eight slots.
    p.Reset();
    p.colour = 1;
    giveHeroes(p, {10, 11, 12, 13});
    for (int i = 0; i < 4; ++i) {
      g().heroes[10 + i].movementLeft = c.canMove[static_cast<size_t>(i)];
      // The emptiness check comes first because indexing an empty vector would be out of bounds.
      g().heroes[10 + i].isAsleep = !c.asleep.empty() && c.asleep[static_cast<size_t>(i)];
    }
    p.selectedHero = static_cast<int8_t>(c.selected);
    EXPECT_EQ(p.GetNextHeroWithMoves(), c.expected) << c.name;
    // The yes-or-no question has to agree with the search, including the case where the selected
    // hero is the only one able to act.
    EXPECT_EQ(p.HasHeroWithMoves(), c.expected != -1) << c.name;
  }
}

TEST_F(PlayerTest, NextTown) {
  player& p = g().players[0];
  p.Reset();
  // With no towns the answer is -1, even though Reset leaves selectedTown at 0, which is also a
  // valid town id.
  EXPECT_EQ(p.GetNextTown(), -1);
  p.towns[0] = 5;
  p.towns[1] = 2;
  p.towns[2] = 8;
  p.townCount = 3;
  p.selectedTown = kNoTown;
  EXPECT_EQ(p.GetNextTown(), 5);
  p.selectedTown = 2;
  EXPECT_EQ(p.GetNextTown(), 8);
  p.selectedTown = 8;
  EXPECT_EQ(p.GetNextTown(), 5);
  // A selected town that is not in the list gives -1. The hero search differs here: it starts from
  // the front when the selection is unknown.
  p.selectedTown = 6;
  EXPECT_EQ(p.GetNextTown(), -1);
}

TEST_F(PlayerTest, CapitolAndArtifactsOverHeroesAndGarrisons) {
  player& p = g().players[0];
  p.Reset();
  g().towns.resize(3);
  // The player owns towns 0 and 2 of the three. Town 1 lies between them and belongs to someone
  // else, so code that walked the first townCount towns of the game instead of the player's list
  // would be caught.
  p.towns[0] = 0;
  p.towns[1] = 2;
  p.townCount = 2;
  EXPECT_FALSE(p.HasCapitol());
  g().towns[1].builtBuildings |= BuildingBit(kBuildingCapitol);  // not this player's
  EXPECT_FALSE(p.HasCapitol());
  g().towns[2].builtBuildings |= BuildingBit(kBuildingCapitol);
  EXPECT_TRUE(p.HasCapitol());

  giveHeroes(p, {3});
  g().heroes[3].doll[0].id = 44;
  g().heroes[3].doll[5].id = 44;
  g().heroes[3].backpack[0].id = 44;  // the backpack does not count
  // Hero 9 is not in the player's hero list and is reached only through the garrison of town 2.
  g().towns[2].garrisonHero = 9;
  g().heroes[9].doll[1].id = 44;
  g().towns[1].garrisonHero = 20;  // another player's town
  g().heroes[20].doll[1].id = 44;
  // Two from the doll of hero 3 and one from the garrison hero 9 make 3. The backpack copy and the
  // one worn by hero 20 in town 1 are left out.
  EXPECT_EQ(p.CountArtifact(44), 3);
  EXPECT_EQ(p.CountArtifact(45), 0);
}

TEST_F(PlayerTest, ObelisksVisited) {
  // Each entry is a mask with one bit per player. 0x05 holds players 0 and 2, 0x04 player 2 and
  // 0x02 player 1, so player 2 is found in entries 0 and 47.
  g().obeliskVisits[0] = 0x05;
  g().obeliskVisits[47] = 0x04;
  g().obeliskVisits[10] = 0x02;
  EXPECT_EQ(CountObelisksVisited(2), 2);
  EXPECT_EQ(CountObelisksVisited(0), 1);
  EXPECT_EQ(CountObelisksVisited(7), 0);
}

TEST_F(PlayerTest, PuzzleTargetIsReadAfreshFromThePuzzle) {
  g().players[3].Reset();
  // Reset has already left no target, so a stale one is planted to make its removal visible.
  g().players[3].puzzleTarget = mapPoint::Pack(3, 6, 0);
  SetPlayerPuzzleTarget(3);
  EXPECT_EQ(g().players[3].puzzleTarget.bits, 0xFFFFFFu) << "no grail buried: no target, the old one dropped";
  g().players[2].puzzleTarget = mapPoint::Pack(3, 6, 0);
  SetPlayerPuzzleTarget(9);
  EXPECT_EQ(g().players[2].puzzleTarget, mapPoint::Pack(3, 6, 0)) << "no such player: nothing changes";
}

// The counter lives outside the test because a class local to a function cannot use that
// function's automatic variables.
struct GarrisonCalls {
  int cleared = 0;
};
GarrisonCalls gCalls;

TEST_F(PlayerTest, MoveHeroToGarrison) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  // The counter outlives a single test, so it is cleared before use.
  gCalls = {};
  struct clearWatch : gameEvents {
    void ClearAdventureCurrentHero() override { ++gCalls.cleared; }
  };
  static clearWatch events;
  SetGameEvents(&events);
  makeMap(8, false);
  g().towns.resize(1);
  town& keep = g().towns[0];
  keep.garrisonArmy.Add(30, 12, -1);

  player& p = g().players[0];
  p.Reset();
  giveHeroes(p, {7});
  p.selectedHero = 7;
  gTurn.currentPlayer = &p;
  // The coordinates must be filled in before PlaceOnMap, which puts the hero into the cell they
  // name. Cell 4, 4 is looked at again below to see that it was emptied.
  hero& visitor = g().heroes[7];
  visitor.placement.x = 4;
  visitor.placement.y = 4;
  visitor.placement.level = 0;
  visitor.placement.PlaceOnMap(kObjectHero, 7);
  keep.visitingHero = 7;

  EXPECT_TRUE(p.MoveHeroToGarrison(keep));
  EXPECT_EQ(p.heroCount, 0);
  EXPECT_EQ(p.heroes[0], -1);
  EXPECT_EQ(p.selectedHero, -1);
  EXPECT_EQ(keep.garrisonHero, 7);
  EXPECT_EQ(keep.visitingHero, -1);
  // The town's troops join the hero's army, not the other way round: the 12 creatures of type 30
  // end up with the hero and the town's own army is left empty.
  EXPECT_EQ(visitor.army.CountOfType(30), 12);
  EXPECT_EQ(keep.garrisonArmy.CountStacks(), 0);
  EXPECT_FALSE(visitor.placement.isPlaced);
  EXPECT_EQ(g().map.CellAt(4, 4, 0)->kind, kObjectNone);
  EXPECT_EQ(describeEventRecords(g()), std::vector<std::string>{"hide 7"});
  const std::vector<netMessage> sent = network.Take();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 1062) << "the other players take the hero off the map";
  // The payload is the hero's id as a 32-bit little-endian number.
  EXPECT_EQ(sent[0].payload, (std::vector<uint8_t>{7, 0, 0, 0}));
  EXPECT_EQ(gCalls.cleared, 1);

  // A town that already has a garrison hero keeps its visitor.
  keep.visitingHero = 8;
  // The first move left hero 7 in the garrison, and that alone is reason enough to refuse hero 8.
  EXPECT_FALSE(p.MoveHeroToGarrison(keep));
  EXPECT_EQ(keep.visitingHero, 8);
}

TEST_F(PlayerTest, MoveHeroToGarrisonFailsWhenTheTroopsDoNotFit) {
  g().towns.resize(1);
  town& keep = g().towns[0];
  keep.garrisonArmy.Add(99, 1, -1);
  hero& visitor = g().heroes[5];
  // The hero's slots are filled with types 0, 1, 2 and so on, one creature each. None is of type
  // 99, so the town's single creature finds neither a free slot nor a stack to join.
  for (int i = 0; i < armyGroup::kSlots; ++i) visitor.army.Add(i, 1, -1);
  player& p = g().players[0];
  p.Reset();
  giveHeroes(p, {5});
  keep.visitingHero = 5;
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  EXPECT_FALSE(p.MoveHeroToGarrison(keep));
  // Whether the troops fit has to be settled before anything is moved or sent. A refusal leaves
  // the hero list, the visitor and the garrison as they were, and the other players hear nothing.
  EXPECT_EQ(p.heroCount, 1);
  EXPECT_EQ(keep.visitingHero, 5);
  EXPECT_EQ(keep.garrisonArmy.CountOfType(99), 1);
  EXPECT_TRUE(network.Take().empty());
}

// A player with every field of the saved form set to something telling.
player fixturePlayer() {
  player p;
  p.Reset();
  p.colour = 3;
  p.heroCount = 2;
  p.selectedHero = 100;
  p.heroes[0] = 100;
  p.heroes[1] = 5;
  p.tavernHeroes[0] = 127;
  p.tavernHeroes[1] = -1;
  p.spareByte = 0xAB;
  p.personality = 2;
  p.extraPuzzlePieces = 4;
  p.puzzleTarget = mapPoint::Pack(3, 2, 1);
  p.townLossCountdown = 7;
  p.townCount = 1;
  p.selectedTown = 9;
  p.towns[0] = 9;
  p.resources[0] = 20;
  // Four different bytes make the byte order visible in the saved form: 4, 3, 2, 1.
  p.resources[kResourceGold] = 0x01020304;
  // The lowest and the highest bit are both set, so a loss at either end of the 32 bits would
  // show.
  p.visitedSubtypes[3] = 0x80000001;
  p.firstBattleNotice = 0;
  return p;
}

std::vector<uint8_t> fixtureBytes() {
  // In order: colour, hero count, selected hero, eight heroes, two tavern heroes, the spare byte,
  // personality in four bytes, extra puzzle pieces, the puzzle target in three bytes, the town
  // loss countdown, town count, selected town and the first town. The target 3, 2, 1 packs to 3 +
  // (2 << 10) + (1 << 20) = 0x100803, written low byte first.
  std::vector<uint8_t> bytes = {3, 2, 100, 100, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 127, 0xFF,
                                0xAB, 2, 0, 0, 0, 4, 0x03, 0x08, 0x10, 7, 1, 9, 9};
  bytes.insert(bytes.end(), 71, 0xFF);  // the rest of the town list
  // Seven resources of four bytes each, with gold as the last.
  const uint8_t resources[] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1};
  bytes.insert(bytes.end(), std::begin(resources), std::end(resources));
  // The first three visitedSubtypes are zero. The sizes add up to 26 + 71 + 28 + 12 + 4 + 1 = 142.
  bytes.insert(bytes.end(), 12, 0);
  const uint8_t lastSubtypes[] = {1, 0, 0, 0x80};
  bytes.insert(bytes.end(), std::begin(lastSubtypes), std::end(lastSubtypes));
  bytes.push_back(0);
  return bytes;
}

TEST(PlayerSavedForm, GoldenBytesAndRoundTrip) {
  const player original = fixturePlayer();
  ByteWriter writer;
  original.write(writer);
  ASSERT_EQ(writer.size(), static_cast<size_t>(player::kSavedSize));
  EXPECT_EQ(writer.data(), fixtureBytes());

  player back;
  ByteReader reader(writer.data());
  ASSERT_TRUE(back.read(reader));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(back.colour, 3);
  EXPECT_EQ(back.heroCount, 2);
  EXPECT_EQ(back.selectedHero, 100);
  EXPECT_EQ(back.heroes[0], 100);
  EXPECT_EQ(back.heroes[1], 5);
  EXPECT_EQ(back.heroes[2], -1);  // sign-extended
  EXPECT_EQ(back.tavernHeroes[0], 127);
  EXPECT_EQ(back.tavernHeroes[1], -1);
  EXPECT_EQ(back.spareByte, 0xAB);
  EXPECT_EQ(back.personality, 2);
  EXPECT_EQ(back.extraPuzzlePieces, 4);
  EXPECT_EQ(back.puzzleTarget, mapPoint::Pack(3, 2, 1));
  EXPECT_EQ(back.townLossCountdown, 7);
  EXPECT_EQ(back.townCount, 1);
  EXPECT_EQ(back.selectedTown, 9);
  EXPECT_EQ(back.towns[0], 9);
  EXPECT_EQ(back.towns[1], kNoTown);
  EXPECT_EQ(back.resources[kResourceGold], 0x01020304);
  EXPECT_EQ(back.visitedSubtypes[3], 0x80000001u);
  EXPECT_EQ(back.firstBattleNotice, 0);

  // Writing the record again also covers saved bytes that have no check of their own above.
  ByteWriter again;
  back.write(again);
  EXPECT_EQ(again.data(), writer.data());
}

TEST(PlayerSavedForm, FirstBattleNoticeReadsAsZeroOrOne) {
  std::vector<uint8_t> bytes = fixtureBytes();
  // The last byte is the notice flag. A value other than 0 and 1 is brought down to 1 instead of
  // failing the read.
  bytes.back() = 0x7F;
  player back;
  ByteReader reader(bytes);
  ASSERT_TRUE(back.read(reader));
  EXPECT_EQ(back.firstBattleNotice, 1);
}

TEST(PlayerSavedForm, ShortOrHostileStreamsFail) {
  const std::vector<uint8_t> bytes = fixtureBytes();
  // 26 bytes end right after the first town, and 141 is one byte short of a whole record.
  for (size_t length : {size_t{0}, size_t{1}, size_t{26}, size_t{141}}) {
    player back;
    ByteReader reader(std::span<const uint8_t>(bytes.data(), length));
    EXPECT_FALSE(back.read(reader)) << length;
  }
  struct Hostile {
    size_t at;
    uint8_t value;
  };
  // Byte 1 is the hero count, where 9 is one more than the eight slots and 0xFF is out of range as
  // well. Byte 23 is the town count, where 73 is one more than the 72 slots. Accepting them would
  // let later loops run past the lists.
  for (Hostile h : {Hostile{1, 9}, Hostile{1, 0xFF}, Hostile{23, 73}}) {
    std::vector<uint8_t> bad = bytes;
    bad[h.at] = h.value;
    player back;
    ByteReader reader(bad);
    EXPECT_FALSE(back.read(reader)) << "byte " << h.at;
  }
}

TEST_F(PlayerTest, PlayersBlockIsEightRecordsInColourOrder) {
  for (int i = 0; i < kPlayerCount; ++i) {
    g().players[i].Reset();
    g().players[i].colour = static_cast<int8_t>(i);
  }
  ByteWriter writer;
  g().WritePlayers(writer);
  ASSERT_TRUE(writer.ok());
  ASSERT_EQ(writer.size(), 8u * player::kSavedSize);
  // The colour is the first byte of a record, so the byte at 5 * 142 = 710 belongs to player 5.
  EXPECT_EQ(writer.data()[5 * player::kSavedSize], 5);

  game other;
  ByteReader reader(writer.data());
  ASSERT_TRUE(other.ReadPlayers(reader));
  EXPECT_EQ(other.players[7].colour, 7);

  // One byte less than the eight records, 1135 instead of 1136, must fail the whole read.
  ByteReader shortReader(std::span<const uint8_t>(writer.data().data(), writer.size() - 1));
  EXPECT_FALSE(other.ReadPlayers(shortReader));
}

}  // namespace
