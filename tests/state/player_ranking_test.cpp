// The players' ranking: each player's value in the nine categories (towns,
// heroes, gold, wood and ore, the rare resources, obelisks, stored
// artifacts, army strength as the computer player weighs it, daily gold),
// -1 for an eliminated player, and the tavern's rumour that names a leader.
#include "game/heroes/hero_record.h"
#include "game/resources/text_resource.h"
#include "game/shell/random.h"
#include "game/state/player_ranking.h"
#include "game/town/town_record.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

using namespace state_testing;

namespace {

// Weighs a hero's army at 100 × its hero id and any army without a hero at 7,
// so that the ranking shows which armies it asked about.
class countingComputer : public computerPlayer {
 public:
  int32_t HeroArmyValue(const hero* h) override { return 100 * h->id; }
  int32_t ArmyValue(const armyGroup&) override {
    ++armiesAsked;
    return 7;
  }
  int armiesAsked = 0;
};

class PlayerRanking : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    makeMap(36, false);
    for (int i = 0; i < kPlayerCount; ++i) g().players[i].Reset();
    for (int id = 0; id < hero::kIds; ++id) g().heroes[id].Init(id);
    SetComputerPlayer(&computer_);
  }
  void giveHero(int playerIndex, int heroId, int storedArtifacts) {
    player& owner = g().players[playerIndex];
    owner.heroes[owner.heroCount++] = heroId;
    g().heroOwner[heroId] = static_cast<uint8_t>(playerIndex);
    g().heroes[heroId].owner = static_cast<int8_t>(playerIndex);
    g().heroes[heroId].backpackCount = static_cast<uint8_t>(storedArtifacts);
  }
  town& giveTown(int playerIndex) {
    town& t = g().towns.emplace_back();
    t.id = static_cast<uint8_t>(g().towns.size() - 1);
    t.owner = static_cast<int8_t>(playerIndex);
    player& owner = g().players[playerIndex];
    owner.towns[owner.townCount++] = t.id;
    return t;
  }
  std::array<int32_t, 8> ranking(int category) {
    std::array<int32_t, 8> values;
    values.fill(12345);
    uint8_t players[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    ComputePlayerRanking(category, values.data(), players);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(players[i], i) << "category " << category;
    return values;
  }
  countingComputer computer_;
};

TEST_F(PlayerRanking, EveryCategoryCountsEachPlayersOwnAndAnEliminatedPlayerRanksAtMinusOne) {
  // Player 0: two towns, one guarded; a hero with 4 stored artifacts.
  giveTown(0).garrisonArmy.type[0] = 1;
  g().towns.back().garrisonArmy.count[0] = 5;
  giveTown(0);
  giveHero(0, 5, 4);
  int32_t* rich = g().players[0].resources;
  rich[0] = 3, rich[2] = 4, rich[1] = 1, rich[3] = 2, rich[4] = 3, rich[5] = 4, rich[6] = 1000;
  // Player 1: a town with a visiting hero (so defended), two heroes.
  giveTown(1).visitingHero = 10;
  giveHero(1, 10, 1);
  giveHero(1, 11, 2);
  g().players[1].resources[6] = 2500;
  // Player 2 owns much but is out of the game.
  giveTown(2);
  giveHero(2, 20, 9);
  g().players[2].resources[6] = 9000;
  g().eliminated[2] = 1;
  g().obeliskCount = 3;
  g().obeliskVisits[0] = 0b010;
  g().obeliskVisits[1] = 0b011;
  g().obeliskVisits[2] = 0b100;

  const std::array<int32_t, 8> expected[] = {
      {2, 1, -1, 0, 0, 0, 0, 0},         // towns
      {1, 2, -1, 0, 0, 0, 0, 0},         // heroes
      {1000, 2500, -1, 0, 0, 0, 0, 0},   // gold
      {7, 0, -1, 0, 0, 0, 0, 0},         // wood and ore
      {10, 0, -1, 0, 0, 0, 0, 0},        // mercury, sulfur, crystal, gems
      {1, 2, -1, 0, 0, 0, 0, 0},         // obelisks
      {4, 3, -1, 0, 0, 0, 0, 0},         // stored artifacts
      {507, 2107, -1, 0, 0, 0, 0, 0},    // heroes' armies and defended towns
  };
  for (int category = 0; category < 8; ++category) {
    EXPECT_EQ(ranking(category), expected[category]) << "category " << category;
  }
  EXPECT_EQ(computer_.armiesAsked, 2) << "the undefended town is not weighed";
  const std::array<int32_t, 8> income = ranking(8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(income[i], i == 2 ? -1 : g().GetGoldIncome(i, true)) << "player " << i;
  }
  EXPECT_GT(income[0], income[3]) << "towns bring gold";
  std::array<int32_t, 8> untouched;
  untouched.fill(12345);
  EXPECT_EQ(ranking(9), untouched) << "no tenth category";
}

TEST_F(PlayerRanking, SortedHighestFirstWithEliminatedPlayersLast) {
  giveHero(3, 30, 2);
  giveHero(5, 40, 6);
  g().eliminated[0] = 1;
  int32_t values[8];
  uint8_t players[8];
  ComputePlayerRanking(6, values, players);
  SortPlayerRanking(values, players);
  EXPECT_EQ(values[0], 6);
  EXPECT_EQ(players[0], 5);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(players[1], 3);
  EXPECT_EQ(values[7], -1);
  EXPECT_EQ(players[7], 0);
}

TEST_F(PlayerRanking, TheTavernsRumourNamesTheLeaderOfADrawnCategory) {
  std::string text;
  for (int line = 0; line < 270; ++line) {
    text += line >= 209 && line <= 211 ? "%s leads " + std::to_string(line) : "Text " + std::to_string(line);
    text += "\r\n";
  }
  TTextResource general("genrltxt.txt", text.size(), reinterpret_cast<const uint8_t*>(text.data()));
  gGeneralText = &general;
  std::strcpy(g().players[4].name, "Vessa");
  giveHero(4, 50, 3);  // leads artifacts and armies
  giveTown(4);         // and daily gold
  g().day = 3;
  g().week = g().month = 1;
  int named = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    g().ChooseSpecialRumour();
    const std::string told = g().rumourText;
    if (told.rfind("Vessa leads ", 0) == 0) ++named;
  }
  EXPECT_GT(named, 20) << "most weeks the leader is told";
  gGeneralText = nullptr;
}

}  // namespace
