// The creatures that break the rules by type, on stacks laid straight onto
// a hidden battlefield: the spells their blows try and the draws those
// make, drained life, lightning and the death stare, hatred, auras and
// roots, the abilities ordered on a hex and the raise amounts, the spells
// worth casting on a stack; and, shown on the kit's screen, what drained
// life writes to the combat log.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/sample.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/ui/mouse_manager.h"
#include "tests/combat/bare_battle.h"
#include "tests/combat/shown_battle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr uint32_t kLiving = kStackLiving;

class CreatureAbilitiesTest : public ::testing::Test {
 protected:
  CreatureAbilitiesTest() {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 1;
    battle->BuildNeighbourTable();
    battle->controllingSide = 0;
    savedCreatures_ = gCreatureTraits;
  }
  ~CreatureAbilitiesTest() override {
    gPreferences = savedPreferences_;
    gCreatureTraits = savedCreatures_;
  }

  // A stack of the creature for the side on the hex.
  combatStack& put(int side, int index, int hex, int creature, uint32_t flags = kLiving, int count = 10,
                   int hitPoints = 10) {
    combatStack& stack = bare.place(side, index, hex, 5, flags, side == 0);
    stack.creatureType = creature;
    stack.count = count;
    stack.initialCount = count;
    stack.creature.hitPoints = hitPoints;
    stack.baseHitPoints = hitPoints;
    stack.creature.minDamage = stack.creature.maxDamage = 2;
    stack.creature.shots = 2;
    stack.diedNow = 0;
    // The spell rules read the creature's row: it agrees with the stack.
    gCreatureTraits[static_cast<size_t>(creature)].flags = flags;
    gCreatureTraits[static_cast<size_t>(creature)].maxDamage = 2;
    return stack;
  }

  // A seed whose first draw of 1-100 is at most (or above) the limit.
  static int seedWithFirstRoll(int limit, bool atMost) {
    for (int seed = 1;; ++seed) {
      SeedRandom(seed);
      if ((RandomBetween(1, 100) <= limit) == atMost) return seed;
    }
  }

  testing_support::bareBattle bare;
  combatManager* battle = &bare.manager();
  preferences savedPreferences_;
  std::array<creatureTraits, kCreatureCount> savedCreatures_;
};

// Each creature tries its spell from left to right: a roll is drawn only
// when the tests before it passed, and the spell waits for the reactions
// only when its resistance roll (one draw) succeeded.
TEST_F(CreatureAbilitiesTest, OnHitTable) {
  struct Case {
    int creature;
    bool living;
    int limit;       // the roll's limit; 0 for no roll
    bool rollPasses;
    int spell;       // the spell left pending, -1 none
    int draws;
    bool noRetaliation;
  };
  const Case cases[] = {
      {22, true, 0, true, 72, 0, false},    {22, false, 0, true, 72, 0, false},
      {24, true, 20, true, 62, 2, true},    {24, false, 20, false, -1, 1, false},
      {59, true, 20, true, 73, 2, false},   {59, false, 20, true, -1, 0, false},
      {59, true, 20, false, -1, 1, false},  {66, false, 25, true, 42, 2, false},
      {66, true, 25, false, -1, 1, false},  {69, true, 20, true, 75, 2, false},
      {69, false, 20, true, -1, 0, false},  {76, false, 20, true, 70, 2, true},
      {76, true, 20, false, -1, 1, false},  {81, true, 20, true, 74, 2, true},
      {104, false, 0, true, 78, 1, false},  {104, true, 0, true, 78, 1, false},
      {109, true, 30, true, 71, 2, false},  {109, true, 30, false, -1, 1, false},
      {109, false, 30, true, -1, 0, false}, {6, true, 0, true, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "creature " << c.creature << (c.living ? " on living" : " on non-living"));
    combatStack& attacker = put(0, 0, 50, c.creature);
    combatStack& target = put(1, 0, 51, 6, c.living ? kLiving : 0);
    // A creature dispel takes hold only where a friendly spell lasts.
    if (c.spell == 78) target.ApplySpell(kSpellBless, 3, 0, nullptr);
    SeedRandom(c.limit ? seedWithFirstRoll(c.limit, c.rollPasses) : 7);
    const uint64_t before = RandomDrawCount();
    EXPECT_EQ(combatStack::ApplyHitAbility(attacker, target), c.noRetaliation);
    EXPECT_EQ(RandomDrawCount() - before, static_cast<uint64_t>(c.draws));
    EXPECT_EQ(target.pendingAbilitySpell, c.spell);
  }
}

TEST_F(CreatureAbilitiesTest, DrainedLifeBringsBackCreaturesUpToTheLoss) {
  struct Case {
    int count, onTop, damage, before;
    bool living;
    int countAfter, onTopAfter;
  };
  const Case cases[] = {
      {8, 3, 50, 100, true, 10, 0},   // 23 lost, 23 drained: two creatures back
      {8, 3, 10, 100, true, 9, 3},    // 10 drained: one back, 3 on top again
      {8, 3, 2, 100, true, 8, 1},     // the top creature healed
      {8, 3, 50, 5, true, 9, 8},      // no more than the target had
      {10, 0, 50, 100, true, 10, 0},  // nothing lost: nothing drained
      {8, 3, 50, 100, false, 8, 3},   // nothing drained from the non-living
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " with " << c.onTop << " on top dealing " << c.damage);
    combatStack& drainer = put(0, 0, 50, 63, kLiving, c.count);
    drainer.initialCount = 10;
    drainer.damageOnTop = c.onTop;
    combatStack& target = put(1, 0, 51, 6, c.living ? kLiving : 0, 10);
    const uint64_t draws = RandomDrawCount();
    combatStack::ApplyAfterHitAbility(drainer, target, c.damage, 0, c.before);
    EXPECT_EQ(drainer.count, c.countAfter);
    EXPECT_EQ(drainer.damageOnTop, c.onTopAfter);
    EXPECT_EQ(RandomDrawCount(), draws);
  }
}

// One creature in ten is struck down by each creature's stare, at most a
// tenth of the starers (rounded up) and never more than stand there.
TEST_F(CreatureAbilitiesTest, DeathStare) {
  int capped = 0;
  for (int seed = 1; seed <= 60; ++seed) {
    for (const int targets : {2, 50}) {
      combatStack& starer = put(0, 0, 50, 103, kLiving, 25);
      combatStack& target = put(1, 0, 51, 6, kLiving, targets, 10);
      target.damageOnTop = 4;
      SeedRandom(seed);
      int k = 0;
      for (int c = 0; c < 25; ++c) k += RandomInRange(1, 100) <= 10 ? 1 : 0;
      const int expected = std::min({k, 3, targets});
      capped += k > 3 ? 1 : 0;
      SeedRandom(seed);
      const uint64_t before = RandomDrawCount();
      combatStack::ApplyAfterHitAbility(starer, target, 5, 0, 100);
      EXPECT_GE(RandomDrawCount() - before, 25u) << seed;
      EXPECT_EQ(target.count, targets - expected) << seed;
      if (expected > 0 && target.count > 0) {
        EXPECT_EQ(target.damageOnTop, 0) << "exactly whole creatures, the wounded one first";
      }
    }
  }
  EXPECT_GT(capped, 0) << "some seed stared down more than three";
  // The non-living do not meet the stare: nothing is drawn.
  combatStack& starer = put(0, 0, 50, 103, kLiving, 25);
  combatStack& golem = put(1, 0, 51, 6, 0, 50);
  const uint64_t before = RandomDrawCount();
  combatStack::ApplyAfterHitAbility(starer, golem, 5, 0, 500);
  EXPECT_EQ(RandomDrawCount(), before);
  EXPECT_EQ(golem.count, 50);
}

// Creature 93's lightning after one blow in five: ten damage a creature,
// through the spell-damage adjustment.
TEST_F(CreatureAbilitiesTest, LightningAfterAHit) {
  for (const bool passes : {true, false}) {
    combatStack& caller = put(0, 0, 50, 93, kLiving, 7);
    combatStack& target = put(1, 0, 51, 6, 0, 10, 100);
    SeedRandom(seedWithFirstRoll(20, passes));
    const int before = target.GetTotalHitPoints(false);
    combatStack::ApplyAfterHitAbility(caller, target, 5, 0, before);
    EXPECT_EQ(before - target.GetTotalHitPoints(false), passes ? 70 : 0);
  }
}

TEST(CreatureHatred, PairsBothWays) {
  const int pairs[][2] = {{12, 54}, {12, 55}, {13, 54}, {13, 55}, {36, 52}, {36, 53},
                          {37, 52}, {37, 53}, {41, 83}};
  for (const auto& p : pairs) {
    EXPECT_TRUE(CreatureHates(p[0], p[1])) << p[0] << " " << p[1];
    EXPECT_TRUE(CreatureHates(p[1], p[0])) << p[1] << " " << p[0];
  }
  EXPECT_FALSE(CreatureHates(12, 12));
  EXPECT_FALSE(CreatureHates(41, 82));
  EXPECT_FALSE(CreatureHates(13, 53));
  EXPECT_FALSE(CreatureHates(-1, 54));
}

TEST_F(CreatureAbilitiesTest, AurasLinkBothWaysAndUnlinkOnAMove) {
  combatStack& friendStack = put(0, 0, 40, 6);
  combatStack& unicorn = put(0, 1, 41, 24);
  combatStack& enemy = put(1, 0, 42, 6);
  friendStack.AttachAuras();
  unicorn.AttachAuras();
  enemy.AttachAuras();
  EXPECT_EQ(friendStack.auraSources, std::vector<combatStack*>{&unicorn});
  EXPECT_EQ(unicorn.auraTargets, std::vector<combatStack*>{&friendStack}) << "each stack once";
  EXPECT_TRUE(enemy.auraSources.empty()) << "no aura for the enemy beside it";
  EXPECT_TRUE(unicorn.auraSources.empty());
  friendStack.Teleport(90, false);
  EXPECT_EQ(friendStack.hex, 90);
  EXPECT_TRUE(friendStack.auraSources.empty());
  EXPECT_TRUE(unicorn.auraTargets.empty());
  unicorn.Teleport(91, false);
  EXPECT_EQ(friendStack.auraSources, std::vector<combatStack*>{&unicorn});
  EXPECT_EQ(unicorn.auraTargets, std::vector<combatStack*>{&friendStack});
  // A dead unicorn protects nobody.
  unicorn.Die(false);
  EXPECT_TRUE(friendStack.auraSources.empty());
  friendStack.AttachAuras();
  EXPECT_TRUE(friendStack.auraSources.empty());
}

// Two root-holders keep their victim until both have let go.
TEST_F(CreatureAbilitiesTest, TwoRootHoldersHoldUntilBothAreGone) {
  combatStack& first = put(0, 0, 50, 22);
  combatStack& second = put(0, 1, 68, 22);
  combatStack& victim = put(1, 0, 51, 6);
  EXPECT_FALSE(combatStack::ApplyHitAbility(first, victim));
  EXPECT_EQ(victim.pendingAbilitySpell, 72);
  victim.pendingAbilitySpell = -1;
  combatStack::ApplyHitAbility(first, victim);
  EXPECT_EQ(victim.pendingAbilitySpell, -1) << "held already";
  combatStack::ApplyHitAbility(second, victim);
  EXPECT_EQ(victim.pendingAbilitySpell, 72);
  EXPECT_EQ(victim.binders, (std::vector<combatStack*>{&first, &second}));
  EXPECT_EQ(first.boundStacks, std::vector<combatStack*>{&victim});
  victim.ApplySpell(72, 255, 0, nullptr);
  ASSERT_TRUE(victim.HasSpell(72));
  first.Teleport(120, false);
  EXPECT_TRUE(victim.HasSpell(72)) << "the second still holds it";
  EXPECT_EQ(victim.binders, std::vector<combatStack*>{&second});
  EXPECT_TRUE(first.boundStacks.empty());
  second.Die(false);
  EXPECT_FALSE(victim.HasSpell(72));
  EXPECT_TRUE(victim.binders.empty());
  EXPECT_TRUE(second.boundStacks.empty());
  // A bound stack that is moved away is freed of its holders' lists.
  combatStack& third = put(0, 2, 84, 22);
  combatStack::ApplyHitAbility(third, victim);
  victim.ReleaseBindings();
  EXPECT_TRUE(third.boundStacks.empty());
  // A record set up for the next battle holds nobody and is held by
  // nobody.
  combatStack::ApplyHitAbility(third, victim);
  third.Reset();
  victim.Reset();
  EXPECT_TRUE(third.boundStacks.empty());
  EXPECT_TRUE(victim.binders.empty());
}

TEST_F(CreatureAbilitiesTest, CanCastSpells) {
  hero attacker;
  hero defender;
  battle->heroes[0] = &attacker;
  battle->heroes[1] = &defender;
  EXPECT_TRUE(battle->CanCastSpells(0, false));
  EXPECT_FALSE(battle->CanCastSpells(0, true)) << "no spell book";
  attacker.doll[hero::kSpellBookSlot].id = 0;
  EXPECT_TRUE(battle->CanCastSpells(0, true));
  EXPECT_FALSE(battle->CanCastSpells(1, true));
  battle->heroes[1] = nullptr;
  EXPECT_FALSE(battle->CanCastSpells(1, true)) << "no hero";
  EXPECT_TRUE(battle->CanCastSpells(1, false));
  battle->cursedGround = 1;
  EXPECT_FALSE(battle->CanCastSpells(0, true));
  battle->cursedGround = 0;
  battle->specialGround33 = 1;
  EXPECT_FALSE(battle->CanCastSpells(0, false));
  battle->specialGround33 = 0;
  attacker.doll[3].id = 126;
  EXPECT_FALSE(battle->CanCastSpells(1, false)) << "either hero's artifact";
  battle->heroes[0] = nullptr;
}

// The ability is refused without uses, where no side may cast, with the
// artifact that forbids magic and off the field; a refused ability spends
// nothing.
TEST_F(CreatureAbilitiesTest, AbilitiesRefused) {
  hero leader;
  struct Case {
    const char* what;
    int shots;
    bool cursed;
    bool artifact;
    int hex;
    bool allowed;
  };
  const Case cases[] = {
      {"two uses", 2, false, false, 52, true},  {"no uses", 0, false, false, 52, false},
      {"cursed", 2, true, false, 52, false},    {"artifact 126", 2, false, true, 52, false},
      {"hex 187", 2, false, false, 187, false}, {"no stack there", 2, false, false, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combatStack& ogre = put(0, 0, 50, 91);
    put(0, 1, 52, 6);
    ogre.creature.shots = c.shots;
    battle->cursedGround = c.cursed ? 1 : 0;
    leader.doll[5].id = c.artifact ? 126 : -1;
    battle->heroes[1] = &leader;
    EXPECT_EQ(ogre.CanUseSpecialAbility(c.hex), c.allowed);
    ogre.UseSpecialAbility(c.hex);
    EXPECT_EQ(ogre.creature.shots, c.allowed ? c.shots - 1 : c.shots);
    battle->heroes[1] = nullptr;
    battle->cursedGround = 0;
  }
  // Creatures without an ability of their own, and the raisers while
  // nothing lies there to raise.
  for (const int creature : {6, 13, 51}) {
    combatStack& other = put(0, 0, 50, creature);
    EXPECT_FALSE(other.CanUseSpecialAbility(52)) << creature;
    EXPECT_FALSE(other.CanRaiseOnHex(52)) << creature;
  }
}

TEST_F(CreatureAbilitiesTest, RaiseAmounts) {
  const creatureTraits savedDemon = gCreatureTraits[48];
  struct Case {
    int raiser, count, targetHitPoints, initial, left, demonHitPoints, amount;
  };
  const Case cases[] = {
      {13, 3, 20, 40, 30, 0, 10},   // 300 hit points: 15 creatures, 10 were lost
      {13, 3, 40, 40, 30, 0, 7},    // 300 / 40
      {13, 1, 150, 40, 30, 0, 0},   // not one whole creature
      {51, 10, 10, 20, 0, 35, 5},   // 500 points, at most 200 of the dead stack: 200 / 35
      {51, 2, 10, 20, 0, 35, 2},    // 100 / 35
      {51, 10, 10, 3, 0, 1, 3},     // no more than the stack held
      {51, 10, 10, 20, 0, 0, 20},   // a demon without hit points counts one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.raiser << " x" << c.count << " on " << c.targetHitPoints);
    gCreatureTraits[48].hitPoints = c.demonHitPoints;
    combatStack& raiser = put(0, 0, 50, c.raiser, kLiving, c.count);
    combatStack& target = put(0, 1, 52, 6, kLiving, c.initial, c.targetHitPoints);
    target.count = c.left;
    EXPECT_EQ(raiser.GetRaiseAmount(target), c.amount);
  }
  gCreatureTraits[48] = savedDemon;
}

// The useful spells of a stack, and creature 37's draw among them.
TEST_F(CreatureAbilitiesTest, SpellUsefulnessAndTheRandomSpell) {
  combatStack& caster = put(0, 0, 50, 37);
  combatStack& archers = put(0, 1, 52, 7, kLiving | kStackShoots);
  archers.creature.shots = 5;
  combatStack& footmen = put(0, 2, 120, 6);
  combatStack& enemyFoot = put(1, 0, 100, 6);
  struct Case {
    int spell;
    const combatStack* stack;
    bool useful;
  };
  // The enemy has a walker and no shooter, no hero and no slayer target.
  std::vector<Case> cases = {
      {27, &archers, true},   {28, &archers, false},   {29, &footmen, true},   {30, &footmen, false},
      {37, &footmen, false},  {43, &footmen, true},    {43, &archers, false},  {44, &archers, true},
      {44, &footmen, false},  {48, &footmen, true},    {55, &footmen, false},  {15, &footmen, false},
      {41, &footmen, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSpellUsefulOnStack(c.spell, *c.stack), c.useful) << c.spell;
  // The enemy side changes: a shooter, a hero with a spell book, a slayer
  // target, and no walker left.
  enemyFoot.creature.flags |= kStackShoots | kStackSlayerClass1;
  enemyFoot.creature.shots = 3;
  hero enemyHero;
  enemyHero.doll[hero::kSpellBookSlot].id = 0;
  battle->heroes[1] = &enemyHero;
  footmen.damageOnTop = 3;
  footmen.creature.flags |= kStackHadTurn;
  const Case changed[] = {{27, &archers, false}, {28, &archers, true},  {29, &footmen, false},
                          {30, &footmen, true},  {34, &footmen, true},  {36, &footmen, true},
                          {37, &footmen, true},  {48, &footmen, false}, {55, &footmen, true}};
  for (const Case& c : changed) EXPECT_EQ(IsSpellUsefulOnStack(c.spell, *c.stack), c.useful) << c.spell;
  footmen.ApplySpell(41, 3, 0, nullptr);
  EXPECT_FALSE(IsSpellUsefulOnStack(41, footmen)) << "already on it";

  std::vector<int> useful;
  for (int spell = 10; spell <= 69; ++spell) {
    if (IsSpellUsefulOnStack(spell, footmen)) useful.push_back(spell);
  }
  ASSERT_GT(useful.size(), 3u);
  EXPECT_EQ(caster.CountUsefulSpells(footmen), static_cast<int>(useful.size()));
  std::vector<int> picked;
  for (int seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    const int k = RandomInRange(1, static_cast<int>(useful.size()));
    SeedRandom(seed);
    const int spell = caster.CastRandomUsefulSpell(footmen.hex);
    EXPECT_EQ(spell, useful[static_cast<size_t>(k - 1)]) << seed;
    picked.push_back(spell);
    // What the cast put on is taken off again, so that the next draw meets
    // the same stack.
    footmen.RemoveSpell(spell);
    footmen.damageOnTop = 3;
  }
  std::sort(picked.begin(), picked.end());
  EXPECT_GT(std::unique(picked.begin(), picked.end()) - picked.begin(), 2) << "the draw spreads";
  // Nothing useful on an empty hex.
  EXPECT_EQ(caster.CastRandomUsefulSpell(130), -1);
  battle->heroes[1] = nullptr;
}

// What drained life writes to the log of a shown battle: the drainer's
// name and count, what it drained from whom, and the creatures it got back.
class ShownAbilitiesTest : public testing_support::ShownBattleTest {};

TEST_F(ShownAbilitiesTest, DrainedLifeIsLogged) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_NE(battle.combatWindow, nullptr);
  combatStack& drainer = battle.stacks[0][0];
  combatStack& target = battle.stacks[1][0];
  struct Case {
    int count, onTop, damage, targets;
    const char* raised;  // the text appended, by its entry (0 none)
    int raisedEntry;
    int raisedCount;
  };
  const Case cases[] = {{8, 3, 50, 1, "two back", 365, 2}, {9, 5, 10, 2, "one back", 364, 1},
                        {1, 5, 3, 2, "healed", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raised);
    drainer.creatureType = 63;
    drainer.count = c.count;
    drainer.initialCount = 10;
    drainer.damageOnTop = c.onTop;
    drainer.creature.hitPoints = 10;
    target.creature.flags |= kStackLiving;
    target.count = c.targets;
    const size_t lines = battle.combatWindow->LogLines().size();
    combatStack::ApplyAfterHitAbility(drainer, target, c.damage, 0, 100);
    const int drained = std::min(c.damage, (10 - c.count) * 10 + c.onTop);
    std::string expected = FormatString(GetGeneralText(c.count == 1 ? 362 : 363), CreatureName(63, c.count != 1),
                                        drained, CreatureName(target.creatureType, c.targets != 1));
    if (c.raisedEntry == 364) expected += GetGeneralText(364);
    if (c.raisedEntry == 365) expected += FormatString(GetGeneralText(365), c.raisedCount);
    ASSERT_GT(battle.combatWindow->LogLines().size(), lines);
    EXPECT_EQ(battle.combatWindow->LogLines().back(), expected);
  }
  battle.Close();
}

}  // namespace

namespace {

// The kit's creatures with abilities ordered on a hex: their uses in the
// shots cell, their poses, and the samples and texts the abilities need.
TEST_F(ShownAbilitiesTest, TheKitHasWhatTheAbilitiesNeed) {
  const int uses[][2] = {{13, 2}, {37, 3}, {51, 1}, {91, 3}, {12, 0}, {63, 0}};
  for (const auto& [creature, count] : uses) {
    SCOPED_TRACE(creature);
    EXPECT_EQ(GetCreatureTraits(creature)->shots, count);
    combatStack& stack = battle.stacks[0][5];
    stack.Setup(creature, 3, nullptr, 0, 5, 40);
    stack.LoadMedia();
    stack.LoadSpritesAndSounds();
    ASSERT_NE(stack.sprite, nullptr);
    for (int group = 17; group <= 19; ++group) EXPECT_EQ(stack.sprite->FrameCount(group), count ? 4 : 0);
    stack.ReleaseMedia();
    stack.Reset();
  }
  soundArchive archive;
  ASSERT_TRUE(archive.Open(testing_support::datakitDir() + "/valdremoor/data/valdremoor.snd"));
  for (const char* sample : {"DrainLif", "LightBlt", "Resurect"}) EXPECT_TRUE(archive.Find(sample)) << sample;
  // The texts take their arguments in the order the abilities pass them.
  EXPECT_EQ(FormatString(GetGeneralText(119), "Orc", "Gorgon"), "One Orc falls to the gaze of the Gorgon.");
  EXPECT_EQ(FormatString(GetGeneralText(120), 3, "Orcs", "Gorgons"), "3 Orcs fall to the gaze of the Gorgons.");
  EXPECT_EQ(FormatString(GetGeneralText(362), "Vampire", 12, "Orcs"), "The Vampire drains 12 life from the Orcs.");
  EXPECT_EQ(FormatString(GetGeneralText(363), "Vampires", 12, "Orc"), "The Vampires drain 12 life from the Orc.");
  EXPECT_EQ(std::string(GetGeneralText(364)), " One of them lives again.");
  EXPECT_EQ(FormatString(GetGeneralText(365), 2), " 2 of them live again.");
  EXPECT_EQ(FormatString(GetGeneralText(368), "Orcs"), "Lightning strikes the Orcs.");
}

}  // namespace

namespace {

// On the battlefield: a creature 91 over a friendly stack shows the spell
// pointer, and the click orders its ability, which spends a use.
TEST_F(ShownAbilitiesTest, TheAbilityPointerAndAClickThatSpendsAUse) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  combatStack& ogre = *battle.GetActiveStack();
  ogre.creatureType = 91;
  ogre.creature.shots = 3;
  const combatStack* other = nullptr;
  for (const combatStack& stack : battle.stacks[0]) {
    if (&stack != &ogre && stack.IsInBattle()) other = &stack;
  }
  ASSERT_NE(other, nullptr);
  const auto [x, y] = pointOf(other->hex);
  battle.HoverAt(x, y);
  EXPECT_EQ(battle.hoverAction, 20);
  EXPECT_EQ(gMouseManager->GetSet(), kPointerSpell);
  battle.ClickHex(battle.hoverAction);
  EXPECT_EQ(battle.action.kind, kActionSpecialAbility);
  EXPECT_EQ(battle.action.b, other->hex);
  uiEvent event{};
  battle.ExecuteAction(&event);
  EXPECT_EQ(ogre.creature.shots, 2);
  // Without uses, the friend is only looked at.
  ogre.creature.shots = 0;
  battle.hoveredHex = -1;
  battle.HoverAt(x, y);
  EXPECT_EQ(battle.hoverAction, 5);
  battle.Close();
}

// A blow of the creatures that hate their target says so in the log.
TEST_F(ShownAbilitiesTest, HatredIsLogged) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  combatStack& angels = battle.stacks[0][0];
  combatStack& devils = battle.stacks[1][0];
  angels.creatureType = 13;
  devils.creatureType = 55;
  const size_t lines = battle.combatWindow->LogLines().size();
  const int hated = angels.ComputeDamage(&devils, 10, false, false, 0, nullptr);
  devils.creatureType = 6;
  const int plain = angels.ComputeDamage(&devils, 10, false, false, 0, nullptr);
  EXPECT_GT(hated, plain);
  ASSERT_EQ(battle.combatWindow->LogLines().size(), lines + 1);
  EXPECT_EQ(battle.combatWindow->LogLines().back(),
            FormatString(GetGeneralText(angels.count == 1 ? 369 : 370), CreatureName(13, angels.count != 1),
                         CreatureName(55, devils.count != 1)));
  battle.Close();
}

}  // namespace
