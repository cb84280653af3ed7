// The taverns' heroes (chosen by town type and class, one per slot,
// released each week unless kept, none when no hero is free) and the
// weekly rumour (general rumours until all are told, the scenario's own,
// and where the grail lies).
#include "game/heroes/hero_tables.h"
#include "game/resources/text_resource.h"
#include "game/resources/text_tables.h"
#include "game/shell/random.h"
#include "game/state/tavern_rumours.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>

using namespace state_testing;

namespace {

// The hero class table is a global that outlives each game object, so a changed weight would leak
// into later tests. The fixture therefore copies the table before touching it and puts the copy
// back in TearDown.
class Taverns : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    classes_ = gHeroClassTraits;
    makeMap(36, true);
    for (int i = 0; i < kPlayerCount; ++i) g().players[i].Reset();
    for (int id = 0; id < hero::kIds; ++id) g().heroes[id].Init(id);
    // All weights start at zero, so a test raises just the classes and town types it wants drawn.
    setChances(0);
  }
  void TearDown() override {
    gHeroClassTraits = classes_;
    GameTest::TearDown();
  }
  // Hero ids run in blocks of eight per class: 16 and 17 give class 2, 40 gives class 5.
  static int classOf(int heroId) { return heroId / 8; }
  // Every class weighs the same in every town type's taverns.
  static void setChances(int8_t chance) {
    for (heroClassTraits& each : gHeroClassTraits) {
      std::fill(std::begin(each.tavernChance), std::end(each.tavernChance), chance);
    }
  }
  // Every hero of the class but the ones given is taken.
  void takeAllBut(std::initializer_list<int> freeHeroes) {
    // The fill covers the heroes of every class, so the ids listed are the only free ones in the
    // whole game.
    std::fill(std::begin(g().heroOwner), std::end(g().heroOwner), 0);
    for (int id : freeHeroes) g().heroOwner[id] = kHeroFree;
  }

 private:
  std::array<heroClassTraits, kHeroClassCount> classes_;
};

TEST_F(Taverns, HeroesComeByTheTownTypesClassChances) {
  // Weights of 4 and 1 should split 500 draws into about 400 and 100; asking for more than three
  // to one leaves room for chance.
  gHeroClassTraits[6].tavernChance[3] = 4;
  gHeroClassTraits[9].tavernChance[3] = 1;
  std::map<int, int> byClass;
  SeedRandom(2);
  for (int i = 0; i < 500; ++i) {
    // The second argument is the class to leave out, and kHeroClassCount matches none. Picking
    // does not take the hero: 500 picks succeed although the two weighted classes hold only 16
    // heroes.
    const int id = g().PickTavernHero(3, kHeroClassCount, false);
    ASSERT_TRUE(IsValidHeroId(id));
    ++byClass[classOf(id)];
  }
  ASSERT_EQ(byClass.size(), 2u);
  EXPECT_GT(byClass[6], 3 * byClass[9]);
  // Native only: classes of the town's own type first (class 6 is type 3's).
  for (int i = 0; i < 50; ++i) EXPECT_EQ(classOf(g().PickTavernHero(3, kHeroClassCount, true)), 6);
  // Any town: every class alike.
  std::set<int> any;
  // Town type -1 ignores the weights, as 14 of the classes still weigh zero here and yet all 16
  // turn up.
  for (int i = 0; i < 500; ++i) any.insert(classOf(g().PickTavernHero(-1, kHeroClassCount, false)));
  EXPECT_EQ(any.size(), 16u);
}

TEST_F(Taverns, TheOtherSlotsClassIsLeftOutUnlessOnlyItHasFreeHeroes) {
  for (heroClassTraits& each : gHeroClassTraits) each.tavernChance[0] = 1;
  // Two heroes of class 2 and one of class 5 stay free, so leaving out class 2 can only yield 40.
  takeAllBut({16, 17, 40});
  for (int i = 0; i < 30; ++i) EXPECT_EQ(g().PickTavernHero(0, 2, false), 40) << "class 2 is the other slot's";
  takeAllBut({16, 17});
  int32_t slots[2] = {16, -1};
  // Hero 16 must be marked as in a tavern, or he would still count as free and could be offered in
  // both slots.
  g().heroOwner[16] = kHeroInTavern;
  g().FillTavernSlot(slots, 1, 0);
  EXPECT_EQ(slots[1], 17) << "only the other slot's class has free heroes";
  // Filling a slot writes both the slot and the hero's owner entry; the two have to agree.
  EXPECT_EQ(g().heroOwner[17], kHeroInTavern);
}

TEST_F(Taverns, NoFreeHeroLeavesTheSlotEmpty) {
  for (heroClassTraits& each : gHeroClassTraits) each.tavernChance[2] = 1;
  takeAllBut({});
  int32_t slots[2] = {-1, 7};
  g().FillTavernSlot(slots, 0, 2);
  EXPECT_EQ(slots[0], -1);
  EXPECT_EQ(g().PickTavernHero(2, kHeroClassCount, false), -1);
  EXPECT_EQ(g().FindFreeHeroOfClass(4), -1);
  g().FillTavernSlots(slots, 2);
  EXPECT_EQ(slots[0], -1);
  // The tutorial chooses by fixed class instead of by weight, so its handling of an empty pool is
  // checked separately.
  g().tutorial = 1;
  g().week = 1;
  g().FillTavernSlots(slots, 2);
  EXPECT_EQ(slots[0], -1) << "nor in the tutorial";
}

TEST_F(Taverns, ReleasedHeroesGoFreeButOneKeptForAWeekStays) {
  int32_t slots[2] = {12, 13};
  g().heroOwner[12] = g().heroOwner[13] = kHeroInTavern;
  // This flag alone separates the two heroes: 13 keeps both slot and owner mark, while 12 loses
  // both.
  g().heroes[13].flags |= kHeroInTavernSlot;
  g().ReleaseTavernHeroes(slots);
  EXPECT_EQ(slots[0], -1);
  EXPECT_EQ(g().heroOwner[12], kHeroFree);
  EXPECT_EQ(slots[1], 13);
  EXPECT_EQ(g().heroOwner[13], kHeroInTavern);
}

TEST_F(Taverns, TheTutorialOffersFixedClassesInItsFirstTwoWeeks) {
  g().tutorial = 1;
  g().week = 1;
  int32_t first[2] = {-1, -1};
  g().FillTavernSlots(first, 0);
  // Heroes 8 and 9 are both of class 1, so the tutorial's first week lets the two slots share a
  // class. The weights are all zero here and play no part.
  EXPECT_EQ(first[0], 8);
  EXPECT_EQ(first[1], 9);
  g().week = 2;
  int32_t second[2] = {-1, -1};
  g().FillTavernSlots(second, 0);
  EXPECT_EQ(second[0], 48) << "the first free hero of class 6";
  EXPECT_EQ(second[1], 56) << "and of class 7";
}

TEST_F(Taverns, AWeeklyRefreshFillsTheLivingPlayersAndTheMapsTaverns) {
  setChances(1);
  g().eliminated[4] = 1;
  // Hero 70 stands for last week's offer and lacks the flag that would keep him, so the refresh
  // has to release him first.
  g().players[2].tavernHeroes[0] = 70;
  g().heroOwner[70] = kHeroInTavern;
  SeedRandom(12);
  g().RefreshTaverns();
  std::set<int> offered;
  for (int i = 0; i < kPlayerCount; ++i) {
    for (int32_t id : g().players[i].tavernHeroes) {
      if (i == 4) {
        EXPECT_EQ(id, -1);
        continue;
      }
      ASSERT_TRUE(IsValidHeroId(id)) << i;
      EXPECT_EQ(g().heroOwner[id], kHeroInTavern);
      // A hero on offer has troops, unless his table entry names no first starting creature.
      EXPECT_TRUE(g().heroes[id].army.HasAnyStack() || gHeroTraits[id].startingCreatures[0] == -1);
      offered.insert(id);
    }
  }
  for (int32_t id : g().mapTavernHeroes) offered.insert(id);
  // Seven living players with two slots each, plus the map's two, make 16; a hero offered twice
  // would shrink the set.
  EXPECT_EQ(offered.size(), 16u) << "every hero offered once";
  // Once released, hero 70 could be drawn again, so this result also rests on the fixed seed.
  EXPECT_EQ(g().players[2].tavernHeroes[0] == 70, false) << "last week's hero went";
}

class Rumours : public Taverns {
 protected:
  void SetUp() override {
    Taverns::SetUp();
    for (int i = 0; i < kTavernRumourCount; ++i) {
      // The global table keeps bare pointers into these strings, so they must stay unchanged until
      // TearDown clears it.
      rumours_[i] = "Rumour " + std::to_string(i);
      gTavernRumours[i] = rumours_[i].c_str();
    }
    directions_ = {"NW", "N", "NE", "E", "SE", "S", "SW", "W", "Mid"};
    for (int i = 0; i < 9; ++i) gArrayText[143 + i] = directions_[i].c_str();
    gArrayText[155] = "Grass";
    general_ = std::make_unique<TTextResource>("genrltxt.txt", generalBytes().size(), generalBytes().data());
    gGeneralText = general_.get();
    g().day = g().week = g().month = 1;
  }
  void TearDown() override {
    // Clear the global pointers before the strings and the text resource behind them are destroyed
    // with the fixture.
    std::fill(std::begin(gTavernRumours), std::end(gTavernRumours), nullptr);
    std::fill(std::begin(gArrayText), std::end(gArrayText), nullptr);
    gGeneralText = nullptr;
    Taverns::TearDown();
  }
  static const std::vector<uint8_t>& generalBytes() {
    static const std::vector<uint8_t> bytes = [] {
      std::string text;
      for (int line = 0; line < 270; ++line) {
        if (line == 213) {
          text += "On %s.";
        } else if (line == 264) {
          text += "Above, %s.";
        } else if (line == 265) {
          text += "Below, %s.";
        } else {
          text += "Text " + std::to_string(line);
        }
        text += "\r\n";
      }
      return std::vector<uint8_t>(text.begin(), text.end());
    }();
    return bytes;
  }
  static std::string rumour() { return gGame->rumourText; }

 private:
  std::array<std::string, kTavernRumourCount> rumours_;
  std::vector<std::string> directions_;
  std::unique_ptr<TTextResource> general_;
};

TEST_F(Rumours, EveryGeneralRumourIsToldOnceBeforeAnyAgain) {
  std::set<std::string> told;
  SeedRandom(31);
  for (int i = 0; i < kTavernRumourCount; ++i) {
    g().PickGeneralRumour();
    told.insert(rumour());
  }
  EXPECT_EQ(told.size(), 256u);
  EXPECT_EQ(std::count(std::begin(g().rumourFlags), std::end(g().rumourFlags), 1), 256);
  // With all 256 flags set, the next pick clears them and marks only its own, which leaves a count
  // of 1.
  g().PickGeneralRumour();
  EXPECT_EQ(std::count(std::begin(g().rumourFlags), std::end(g().rumourFlags), 1), 1) << "all free again";
  EXPECT_EQ(told.count(rumour()), 1u);
}

TEST_F(Rumours, TheScenariosOwnRumoursComeRoundInTurn) {
  g().PickMapRumour();
  EXPECT_EQ(rumour().rfind("Rumour ", 0), 0u) << "without its own, a general rumour";
  g().mapRumours = {{"Alpha", 0}, {"Beta", 0}, {"Gamma", 0}};
  std::set<std::string> told;
  for (int i = 0; i < 3; ++i) {
    g().PickMapRumour();
    told.insert(rumour());
  }
  EXPECT_EQ(told, (std::set<std::string>{"Alpha", "Beta", "Gamma"}));
  // The fourth pick finds all three shown, so it starts a new round with one marked.
  g().PickMapRumour();
  EXPECT_EQ(std::count_if(g().mapRumours.begin(), g().mapRumours.end(), [](const mapRumour& r) { return r.shown; }), 1);
}

TEST_F(Rumours, TheGrailRumourNamesTheThirdOfTheMapOrTheGround) {
  struct Case {
    int x;
    int y;
    int level;
    const char* told;
  };
  // Each third of the 36-tile side is 12 tiles: 5 falls in the first, 18 in the middle, 30 in the
  // last. Small y is north, and level 1 switches to the "Below" line.
  const Case cases[] = {
      {5, 5, 0, "Above, NW."},  {18, 5, 0, "Above, N."},  {30, 5, 0, "Above, NE."},  {30, 18, 0, "Above, E."},
      {30, 30, 0, "Above, SE."}, {18, 30, 0, "Above, S."}, {5, 30, 0, "Above, SW."}, {5, 18, 0, "Above, W."},
      {18, 18, 0, "Above, Mid."}, {18, 18, 1, "Below, Mid."},
  };
  g().grailBuried = 1;
  for (const Case& c : cases) {
    g().grailX = static_cast<int16_t>(c.x);
    g().grailY = static_cast<int16_t>(c.y);
    g().grailLevel = static_cast<uint8_t>(c.level);
    g().map.CellAt(c.x, c.y, c.level)->terrain = 2;
    std::set<std::string> told;
    // The draw chooses between the place and the ground, so several seeds are needed to see both;
    // the set comparison also rules out a third text.
    for (int seed = 1; seed <= 20; ++seed) {
      SeedRandom(seed);
      g().ChooseSpecialRumour();
      told.insert(rumour());
    }
    EXPECT_EQ(told, (std::set<std::string>{c.told, "On Grass."})) << c.x << "," << c.y;
  }
  // A grail dug up (or none) leaves the general rumours.
  g().grailBuried = 0;
  g().ChooseSpecialRumour();
  EXPECT_EQ(rumour().rfind("Rumour ", 0), 0u);
}

TEST_F(Rumours, NoPlayerIsRankedOnTheFirstDayNorWhileTheRankingsAreNotCounted) {
  g().grailBuried = 1;
  g().grailX = g().grailY = 18;
  g().grailLevel = 0;
  for (int days : {1, 40}) {
    g().day = static_cast<int16_t>(days % 7 + 1);
    g().week = static_cast<int16_t>(days / 7 % 4 + 1);
    for (int seed = 1; seed <= 30; ++seed) {
      SeedRandom(seed);
      g().ChooseSpecialRumour();
      const std::string told = rumour();
      // The terrain under the grail is not set here, so only the start of the ground text is
      // checked.
      EXPECT_TRUE(told == "Above, Mid." || told.rfind("On ", 0) == 0) << told;
    }
  }
}

TEST_F(Rumours, TheWeeklyRumourIsGeneralMapOrSpecialByItsDraw) {
  // Both a map rumour and a buried grail are needed, since either kind falls back to a general
  // rumour without its source and would swell that count.
  g().mapRumours = {{"Ours", 0}};
  g().grailBuried = 1;
  g().grailX = g().grailY = 18;
  std::map<char, int> kinds;
  for (int seed = 1; seed <= 300; ++seed) {
    SeedRandom(seed);
    g().ChooseWeeklyRumour();
    const std::string told = rumour();
    ++kinds[told == "Ours" ? 'm' : told.rfind("Rumour", 0) == 0 ? 'g' : 's'];
  }
  // The three expected counts add up to the 300 draws, about a third for each kind.
  EXPECT_NEAR(kinds['g'], 96, 35);
  EXPECT_NEAR(kinds['m'], 99, 35);
  EXPECT_NEAR(kinds['s'], 105, 35);
}

}  // namespace
