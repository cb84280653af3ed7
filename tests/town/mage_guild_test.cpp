// The mage guild: the draw of its spells, how many each level shows, and
// the heroes who learn them by their wisdom.
#include "game/shell/random.h"
#include "game/state/game.h"
#include "tests/town/town_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace town_testing;

namespace {

// Fills a small world with forty spells of known level, draws guilds from them and checks what the
// towns show and what the heroes learn. DrawGuildSpells fills a town's guildSpells, the guild
// buildings decide through guildSpellCount how many of those slots are open, and
// TeachSpellsToHeroes marks open spells in a hero's spellBook. The draw therefore comes before the
// guild is built or a hero is taught. The tests share gSpellTraits, which the set-up fills again
// before each of them.
class MageGuild : public TownTest {
 protected:
  // Eight spells of each level 1-5, spells 10-49; the first of each level
  // weighs nothing in type 4's guild.
  void SetUp() override {
    TownTest::SetUp();
    for (int spell = 10; spell < 50; ++spell) {
      // The level follows from the number in runs of eight: spell 17 gives 1 + 7 / 8 = 1, spell 18
      // gives 1 + 8 / 8 = 2, and spell 49 gives level 5.
      guildSpell(spell, 1 + (spell - 10) / 8, 1 + spell % 3);
      if ((spell - 10) % 8 == 0) gSpellTraits[spell].chance[4] = 0;
    }
  }
  static std::vector<int> guildOf(const town& t) {
    std::vector<int> spells;
    // Unused slots are kept as -1, so slot s of level l stays at index 6 * l + s in the flat list.
    for (const auto& level : t.guildSpells) spells.insert(spells.end(), std::begin(level), std::end(level));
    return spells;
  }
};

TEST_F(MageGuild, OneSeedDrawsTheSameSpellsNoneTwiceNoneBanned) {
  auto draw = [&](int type) {
    town& t = addTown(type, 0);
    t.bannedSpells[0] = 1u << 11 | 1u << 20;  // a level-1 and a level-2 spell
    // The seed is set right before the draw, after the town is added, so nothing else can use up
    // random numbers between the two.
    SeedRandom(1234);
    t.DrawGuildSpells();
    return guildOf(t);
  };
  const std::vector<int> first = draw(4);
  EXPECT_EQ(draw(4), first);
  std::set<int> seen;
  for (int level = 0; level < 5; ++level) {
    for (int slot = 0; slot < 6; ++slot) {
      const int spell = first[static_cast<size_t>(6 * level + slot)];
      // The comparison is > and not >= because one slot beyond the normal count is drawn too,
      // ready for a library. A level whose count is 1 has spells in slots 0 and 1, and -1 from
      // slot 2 on.
      if (slot > kGuildSpellsPerLevel[level]) {
        EXPECT_EQ(spell, -1) << "no slot drawn there";
        continue;
      }
      ASSERT_NE(spell, -1) << "level " << level + 1 << " slot " << slot;
      EXPECT_EQ(gSpellTraits[spell].level, level + 1);
      EXPECT_TRUE(seen.insert(spell).second) << "spell " << spell << " twice";
      EXPECT_NE(spell, 11);
      EXPECT_NE(spell, 20);
      EXPECT_NE((spell - 10) % 8, 0) << "weighs nothing in type 4";
    }
  }
}

TEST_F(MageGuild, ALibraryShowsOneSpellMoreAtEveryLevel) {
  town& t = addTown(2, 0);
  t.DrawGuildSpells();
  build(t, {0, 1, 2, 3, 4});
  EXPECT_EQ(t.mageGuildLevel, 5);
  EXPECT_EQ(std::vector<int>(t.guildSpellCount, t.guildSpellCount + 5), (std::vector<int>{5, 4, 3, 2, 1}));
  build(t, {kBuildingSpecial3});
  EXPECT_EQ(std::vector<int>(t.guildSpellCount, t.guildSpellCount + 5), (std::vector<int>{6, 5, 4, 3, 2}));
  town& other = addTown(3, 0, 20, 20);
  other.DrawGuildSpells();
  // Building 22 adds nothing to the counts in a town of type 3, and levels without a guild show 0.
  build(other, {0, 1, 2, 22});
  EXPECT_EQ(std::vector<int>(other.guildSpellCount, other.guildSpellCount + 5), (std::vector<int>{5, 4, 3, 0, 0}));
}

TEST_F(MageGuild, ALevelShowsNoEmptySlots) {
  // Only two level-3 spells exist.
  for (int spell = 28; spell < 34; ++spell) gSpellTraits[spell].level = 9;
  town& t = addTown(2, 0);
  t.DrawGuildSpells();
  build(t, {0, 1, 2, 22});
  // Spells 26 and 27 are the ones left at level 3. The count stops at those two although the level
  // normally shows three.
  EXPECT_EQ(t.guildSpellCount[2], 2);
  EXPECT_EQ(t.guildSpells[2][2], -1);
}

TEST_F(MageGuild, TheSetUpGuildLevelIsTheHighestGuildStanding) {
  town& t = addTown(1, 0);
  // The bit is set directly, before the draw, so DrawGuildSpells itself has to derive the level:
  // guild building 2 means level 3.
  t.standingBuildings |= BuildingBit(2);
  t.DrawGuildSpells();
  EXPECT_EQ(t.mageGuildLevel, 3);
  EXPECT_EQ(t.guildSpellCount[2], 3);
  EXPECT_EQ(t.guildSpellCount[3], 0);
}

TEST_F(MageGuild, HeroesLearnWhatTheirWisdomAllows) {
  town& t = addTown(1, 0);
  t.DrawGuildSpells();
  build(t, {0, 1, 2, 3, 4});
  auto learned = [&](const hero& h) {
    std::set<int> levels;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      if (h.spellBook[spell]) levels.insert(gSpellTraits[spell].level);
    }
    return levels;
  };
  // With a book, wisdom w opens the levels up to w + 2: 0 gives levels 1-2, 1 gives 1-3 and 3
  // gives 1-5. Without a book even wisdom 3 teaches nothing.
  struct Case {
    bool spellBook;
    int wisdom;
    std::set<int> levels;
  } cases[] = {
      {false, 3, {}}, {true, 0, {1, 2}}, {true, 1, {1, 2, 3}}, {true, 3, {1, 2, 3, 4, 5}},
  };
  int id = 0;
  for (const Case& c : cases) {
    hero& h = g().heroes[id++];
    // The index was already advanced on the line above, so id - 1 is this hero's own number. The
    // last case thus leaves its expert in heroes[3].
    h.Init(id - 1);
    // Artifact id 0 in this slot is the spell book, and -1 marks the slot as empty.
    h.doll[hero::kSpellBookSlot].id = c.spellBook ? 0 : -1;
    h.skillLevel[7] = static_cast<int8_t>(c.wisdom);
    t.TeachSpellsToHeroes(&h);
    EXPECT_EQ(learned(h), c.levels) << "book " << c.spellBook << " wisdom " << c.wisdom;
  }
  // All the guild's spells of the levels learned.
  const hero& expert = g().heroes[3];
  for (int level = 0; level < 5; ++level) {
    for (int slot = 0; slot < t.guildSpellCount[level]; ++slot) EXPECT_TRUE(expert.spellBook[t.guildSpells[level][slot]]);
  }
}

TEST_F(MageGuild, WithoutAGuildNobodyLearnsAndBothHeroesInTownDo) {
  town& t = addTown(0, 0);
  t.DrawGuildSpells();
  hero& visitor = heroInGate(t, 5, 0);
  visitor.doll[hero::kSpellBookSlot].id = 0;
  t.TeachSpellsToHeroes(nullptr);
  EXPECT_EQ(std::count(std::begin(visitor.spellBook), std::end(visitor.spellBook), 1), 0);
  hero& guard = g().heroes[6];
  guard.Init(6);
  guard.doll[hero::kSpellBookSlot].id = 0;
  // The guard enters the garrison after the first teaching and before the guild is built, so his
  // five spells can come from the building alone.
  t.garrisonHero = 6;
  // Building the guild teaches both.
  build(t, {0});
  EXPECT_EQ(std::count(std::begin(visitor.spellBook), std::end(visitor.spellBook), 1), 5);
  EXPECT_EQ(std::count(std::begin(guard.spellBook), std::end(guard.spellBook), 1), 5);
}

}  // namespace
