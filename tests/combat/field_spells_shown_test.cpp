// The field spells and the spells that add or move stacks on the kit's
// screen: the kit's pictures, sounds, values and texts for them, a field
// with a hidden trap seen from its owner's side only, a fire wall and a
// force field, and the shown casts (a summoning fading in, a clone
// sliding out, a teleport, a raise) ending as the hidden ones do.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/combat_window.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sample.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "tests/combat/shown_battle.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::ShownBattleTest;

class FieldSpellsShownTest : public ShownBattleTest {
 protected:
  FieldSpellsShownTest() { EXPECT_TRUE(LoadSpellTraits()); }

  void openAtHumanTurn() {
    ASSERT_EQ(battle.Open(-1), 0);
    untilHumanTurn();
    ASSERT_EQ(battle.activeSide, 0);
  }
};

TEST_F(FieldSpellsShownTest, TheKitHasTheFieldSpellsPicturesSoundsValuesAndTexts) {
  CSprite* stand = ResourceManager::GetSprite("default.def");
  for (const char* name : {"C17SPE1.DEF", "C09spF1.def", "C15spE1.def", "C15spE10.def", "C07spF61.def"}) {
    CSprite* sprite = ResourceManager::GetSprite(name);
    ASSERT_TRUE(sprite) << name;
    EXPECT_GT(sprite->FrameCount(0), 0) << name;
    EXPECT_NE(sprite, stand) << name << " is not the stand-in";
    ResourceManager::ReleaseSprite(sprite);
  }
  ResourceManager::ReleaseSprite(stand);
  for (const int creature : {112, 113, 114, 115}) {
    CSprite* figure = ResourceManager::GetSprite(GetCreatureTraits(creature)->spriteName);
    ASSERT_TRUE(figure) << creature;
    EXPECT_GT(figure->FrameCount(5), 0) << creature << " has a death group";
    ResourceManager::ReleaseSprite(figure);
  }
  soundArchive archive;
  ASSERT_TRUE(archive.Open(testing_support::datakitDir() + "/valdremoor/data/valdremoor.snd"));
  for (const char* name : {"Quiksand", "landmine", "landkill", "Resurect"}) EXPECT_TRUE(archive.Find(name)) << name;
  const auto value = [](int spell, int level) { return gSpellTraits[static_cast<size_t>(spell)].effect[level]; };
  for (const int spell : {11, 13, 38, 39}) {
    EXPECT_GT(gSpellTraits[static_cast<size_t>(spell)].power, 0) << spell;
    EXPECT_GT(value(spell, 0), 0) << spell;
  }
  for (int level = 0; level < kSpellSchoolLevels; ++level) {
    EXPECT_GT(value(14, level), 0) << "earthquake hits";
    EXPECT_GT(value(40, level), 0) << "sacrifice";
    EXPECT_GE(value(65, level), 2) << "clone reaches above the lowest level";
    for (int spell = 66; spell <= 69; ++spell) EXPECT_GT(value(spell, level), 0) << spell;
  }
  EXPECT_EQ(value(65, 3), 7) << "expert clones every level";
  EXPECT_NE(GeneralTextOrEmpty(189), "");
  EXPECT_NE(GeneralTextOrEmpty(676).find("summon"), std::string::npos);
  EXPECT_NE(GeneralTextOrEmpty(117).find("%d"), std::string::npos);
  EXPECT_NE(GeneralTextOrEmpty(118).find("%d"), std::string::npos);
}

// The owner's quicksand at 59 shows to the owner only; a fire wall and a
// force field stand for everyone.
TEST_F(FieldSpellsShownTest, HiddenTrapsWallsAndFieldsGolden) {
  openAtHumanTurn();
  obstacleEntry trap;
  trap.kind = SpellObstacleKind(10, 0);
  trap.sprite = ResourceManager::GetSprite(trap.kind->spriteName);
  trap.hex = 59;
  trap.ownerSide = 0;
  trap.revealed = 0;
  battle.AddObstacle(trap, kHexQuicksand);
  battle.LightFireWall(95, 2, 0, 0, false);
  battle.RaiseForceField(110, 2, 0, false);
  battle.DrawBattlefield(true, false, false, 0, true, false);
  EXPECT_EQ(screen.CompareWithGolden("field_features_owner.png"), "");
  battle.isLocalHuman[1] = 1;
  battle.controllingSide = 1;
  battle.DrawBattlefield(true, false, false, 0, true, false);
  EXPECT_EQ(screen.CompareWithGolden("field_features_other.png"), "");
  battle.controllingSide = 0;
  battle.isLocalHuman[1] = 0;
  battle.Close();
}

TEST_F(FieldSpellsShownTest, ShownCastsEndAsHiddenOnes) {
  openAtHumanTurn();
  combatStack& own = battle.stacks[0][0];
  // A clone slides out and stands still beside its original.
  battle.CastClone(own.hex);
  const combatStack& clone = battle.stacks[0][battle.stackCount[0] - 1];
  EXPECT_TRUE(clone.TestFlags(kStackClone));
  EXPECT_EQ(battle.Drawn().stackSlide[clone.side][clone.index][0], 0);
  EXPECT_EQ(battle.Drawn().stackSlide[clone.side][clone.index][1], 0);
  // The elementals fade in at the attacker's edge.
  battle.SummonElementals(66, 114, 2, 0);
  const combatStack& earth = battle.stacks[0][battle.stackCount[0] - 1];
  EXPECT_EQ(earth.creatureType, 114);
  EXPECT_EQ(battle.hexes[earth.hex].GetStack(), &earth);
  // A teleport within the field.
  const int destination = 5 * 17 + 8;
  ASSERT_TRUE(battle.CanTeleportStackTo(own, destination));
  battle.TeleportStack(own, destination);
  EXPECT_EQ(own.hex, destination);
  // A raise in its resurrection effect stands the stack up again.
  own.count = 5;
  battle.RaiseStack(own, 10000, false);
  EXPECT_EQ(own.count, own.initialCount);
  EXPECT_EQ(battle.Drawn().figures[own.side][own.index].spellOverlay, 0);
  battle.Close();
}

// Summoning that finds no hex says nothing of elementals that never came.
TEST_F(FieldSpellsShownTest, ASummoningWithoutRoomLogsNothing) {
  openAtHumanTurn();
  ASSERT_TRUE(battle.combatWindow);
  const size_t lines = battle.combatWindow->LogLines().size();
  for (combatHex& cell : battle.hexes) cell.features |= kHexBlocked;
  battle.SummonElementals(66, 114, 2, 0);
  EXPECT_EQ(battle.combatWindow->LogLines().size(), lines);
  EXPECT_EQ(battle.summonedElemental[0], -1);
  for (combatHex& cell : battle.hexes) cell.features &= ~kHexBlocked;
  battle.SummonElementals(66, 114, 2, 0);
  EXPECT_EQ(battle.combatWindow->LogLines().size(), lines + 1) << "the summoning that comes is told";
  battle.Close();
}

// The earthquake's explosions deal their hits on the sixth frame, or after
// the last one of an explosion too short to have a sixth.
TEST_F(FieldSpellsShownTest, TheEarthquakesHitsLandWhateverTheExplosionsLength) {
  openAtHumanTurn();
  battle.fortLevel = 1;
  for (const char* explosion : {"SGEXPL.DEF", "CSGRCK.DEF"}) {
    SCOPED_TRACE(explosion);
    battle.wallHitPoints[6] = 3;
    const int hits[8] = {0, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(battle.ExplodeSiegeTargets(hits, explosion));
    EXPECT_EQ(battle.wallHitPoints[6], 1);
  }
  CSprite* dust = ResourceManager::GetSprite("CSGRCK.DEF");
  ASSERT_TRUE(dust);
  EXPECT_LT(dust->FrameCount(0), 6) << "the short explosion has no sixth frame";
  ResourceManager::ReleaseSprite(dust);
  battle.Close();
}

}  // namespace
