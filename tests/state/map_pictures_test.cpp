// The map's random objects made concrete, objects that take a new
// picture (a town's fort and capitol), new monsters and holes, and the
// shroud: reveals by radius and by terrain, and the bits that mark the
// cells beside a monster.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/shell/random.h"
#include "game/state/object_pictures.h"
#include "game/town/town_record.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

// The fixture gives a map of 12 by 12 cells with two levels and puts each player on a team of
// their own; tests that need allies change the teams. The creature table is global and a test
// rewrites its levels, so it is copied before and put back after. The archive stays open until the
// game has been torn down.
class MapPictures : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(archive.openKit());
    creatures_ = gCreatureTraits;
    makeMap(12, true);
    for (int i = 0; i < kPlayerCount; ++i) g().header.teams[i] = static_cast<int8_t>(i);
  }
  void TearDown() override {
    gCreatureTraits = creatures_;
    GameTest::TearDown();
    archive.close();
  }
  // A one-cell object of the kind and subtype, visited at its anchor.
  int place(int kind, int subtype, int x, int y, int level = 0, uint32_t value = 0) {
    const uint16_t shape = addTemplate(g().map, shapeTemplate({"W"}, kind, subtype));
    const int index = addObject(g().map, shape, x, y, level, value);
    g().map.PlaceObject(index, true);
    return index;
  }
  // Follows the cell to its deciding object and from there to the object's current template. The
  // cell must have a deciding object, because an objectIndex of -1 would become a huge index.
  const objectTemplate& templateAt(int x, int y, int level = 0) {
    const mapCell& cell = *g().map.CellAt(x, y, level);
    return g().map.templates[g().map.objects[static_cast<size_t>(cell.objectIndex)].templateIndex];
  }
  static std::string guardedPicture(int width, int height) {
    std::string rows;
    for (int y = 0; y < height; ++y) {
      // Bit 0x100 is the guard mark, above the eight bits that record which players have seen the
      // cell. Only level 0 is drawn.
      for (int x = 0; x < width; ++x) rows += (GetShroudBits(x, y, 0) & 0x100) ? 'G' : '.';
      rows += '\n';
    }
    return rows;
  }

  SpriteArchive archive;

 private:
  std::array<creatureTraits, kCreatureCount> creatures_;
};

TEST_F(MapPictures, RandomObjectsBecomeArtifactsMonstersAndResourcesWithTheirPictures) {
  // The tables are given simple patterns so that a random pick can be checked: a level 4 monster
  // must be a creature such as 4, 11 or 18, and an artifact of class bit 8 must have an id of 60
  // or more.
  for (int creature = 0; creature < kCreatureCount; ++creature) gCreatureTraits[creature].level = creature % 7;
  for (int id = 0; id < kArtifactCount; ++id) gArtifactTraits[id].classBit = id < 60 ? 2 : 8;
  place(162, 0, 2, 2);      // a random monster of level 4
  place(68, 0, 4, 2);       // a random artifact of class J
  place(76, 0, 6, 2, 1);    // a random resource, underground
  place(54, 30, 8, 2);      // a monster already
  // A fixed seed makes the picks the same on each run, though the checks below accept whatever
  // fits the requested level or class.
  SeedRandom(21);
  g().ResolveRandomObjects();

  const mapCell& monster = *g().map.CellAt(2, 2, 0);
  EXPECT_EQ(monster.kind, 54);
  EXPECT_EQ(gCreatureTraits[monster.subtype].level, 4);
  EXPECT_EQ(templateAt(2, 2).spriteName, CreatureMapSpriteName(monster.subtype));
  EXPECT_EQ(templateAt(2, 2).kind, 54);
  // The new template takes over the old one's footprint, so the cell remains an entrance after the
  // monster's picture has changed.
  EXPECT_TRUE(monster.HasFlag(kCellEntrance));

  const mapCell& artifact = *g().map.CellAt(4, 2, 0);
  EXPECT_EQ(artifact.kind, 5);
  EXPECT_GE(artifact.subtype, 60);
  EXPECT_EQ(templateAt(4, 2).spriteName, ArtifactMapSpriteName(artifact.subtype));
  // A chosen artifact is also recorded as used in the game, not only drawn on the map.
  EXPECT_EQ(g().artifactUsed[artifact.subtype], 1);

  const mapCell& resource = *g().map.CellAt(6, 2, 1);
  EXPECT_EQ(resource.kind, 79);
  EXPECT_GE(resource.subtype, 0);
  EXPECT_LE(resource.subtype, 6);
  EXPECT_EQ(templateAt(6, 2, 1).spriteName, ResourceMapSpriteName(resource.subtype));

  EXPECT_EQ(g().map.CellAt(8, 2, 0)->subtype, 30) << "a monster that is no random one stays";
  EXPECT_EQ(templateAt(8, 2).spriteName, "object.def");
  EXPECT_EQ(g().map.templateSprites.size(), g().map.templates.size()) << "every new template has its sprite";
}

TEST_F(MapPictures, ATownShowsItsFortAndThenItsCapitol) {
  g().towns.resize(1);
  town& keep = g().towns[0];
  keep.id = 0;
  keep.type = 3;
  keep.x = 6;
  keep.y = 6;
  keep.SetAllowedBuildings(0);
  const uint16_t shape = addTemplate(g().map, shapeTemplate({"XXX", "XVX"}, kObjectTown, 3));
  // The anchor is (7, 6), one column right of the town's own position, because the visited cell is
  // in the middle of the lower row. The gate therefore falls on (6, 6), matching keep.x and
  // keep.y, and the object's value 0 is the index of the town.
  g().map.PlaceObject(addObject(g().map, shape, 7, 6, 0, 0), true);
  mapCell& gate = *g().map.CellAt(6, 6, 0);
  ASSERT_EQ(gate.kind, kObjectTown);

  // This first picture is asked for directly, as nothing has been built yet. After it,
  // BuildBuilding has to refresh the picture itself, since the later checks follow it without
  // another call.
  g().RefreshObjectTemplate(gate);
  EXPECT_EQ(templateAt(6, 6).spriteName, "AVCinft0.def");
  for (int building : {7, 11, 12}) keep.BuildBuilding(building, false, false);
  EXPECT_EQ(templateAt(6, 6).spriteName, "AVCinfx0.def");
  for (int building : {0, 5, 14, 16, 8, 9, 13}) keep.BuildBuilding(building, false, false);
  ASSERT_TRUE(keep.IsBuilt(kBuildingCapitol));
  EXPECT_EQ(templateAt(6, 6).spriteName, "AVCinfz0.def");
  // Every cell of the footprint shows the town's new template.
  for (int x = 5; x <= 7; ++x) {
    for (int y = 5; y <= 6; ++y) {
      const mapCell& cell = *g().map.CellAt(x, y, 0);
      EXPECT_EQ(cell.kind, kObjectTown) << x << "," << y;
      EXPECT_EQ(cell.subtype, 3);
    }
  }
  EXPECT_EQ(gate.value, 0u) << "the town's value word stays";
}

TEST_F(MapPictures, NewMonstersAndHolesFromTheMapsTemplateOrOneCell) {
  // With no template of the kind, one cell: a monster blocks and is
  // visited; a hole is passed over and not visited. A monster template is
  // on the map, but a random monster (71) has none.
  addTemplate(g().map, shapeTemplate({"XW"}, 54, 0));
  g().map.CellAt(3, 3, 0)->terrain = 2;
  // The search goes by the kind asked for, 71, so the two-cell template of kind 54 is not used and
  // a one-cell template is made. The object that results still has kind 54, with creature 20 as
  // its subtype.
  g().AddMapObject(3, 3, 0, 71, 20, 0x1234);
  const mapCell& monster = *g().map.CellAt(3, 3, 0);
  EXPECT_EQ(monster.kind, 54);
  EXPECT_EQ(monster.subtype, 20);
  EXPECT_EQ(monster.value, 0x1234u);
  EXPECT_TRUE(monster.HasFlag(kCellEntrance));
  EXPECT_FALSE(templateAt(3, 3).IsPassable(0, 0));
  EXPECT_EQ(templateAt(3, 3).width, 1);
  EXPECT_EQ(templateAt(3, 3).spriteName, CreatureMapSpriteName(20));

  g().map.CellAt(5, 3, 0)->terrain = 1;
  g().AddMapObject(5, 3, 0, kObjectHole, 0, 0);
  const mapCell& hole = *g().map.CellAt(5, 3, 0);
  EXPECT_EQ(hole.kind, kObjectHole);
  EXPECT_FALSE(hole.HasFlag(kCellEntrance));
  EXPECT_FALSE(hole.HasFlag(kCellBlocked));
  EXPECT_TRUE(hole.HasFlag(kCellStandable));
  EXPECT_TRUE(templateAt(5, 3).IsPassable(0, 0));
  EXPECT_FALSE(templateAt(5, 3).IsVisitedFrom(0, 0));
  EXPECT_EQ(templateAt(5, 3).spriteName, "avlhlds0.def");

  // No hole in water, no monster without a map picture.
  const size_t objects = g().map.objects.size();
  // Three calls must add nothing: a hole on water, creature 119, which has no map picture, and a
  // monster at x = 20 on a map 12 cells wide. The object count is compared once after all three.
  g().map.CellAt(7, 3, 0)->terrain = kTerrainWater;
  g().AddMapObject(7, 3, 0, kObjectHole, 0, 0);
  g().AddMapObject(8, 3, 0, 54, 119, 0);
  g().AddMapObject(20, 3, 0, 54, 1, 0);
  EXPECT_EQ(g().map.objects.size(), objects);
  // Another kind adds a template and nothing on the map.
  const size_t templates = g().map.templates.size();
  g().AddMapObject(9, 3, 0, 12, 0, 0);
  EXPECT_EQ(g().map.templates.size(), templates + 1);
  EXPECT_EQ(g().map.objects.size(), objects);

  // The map's first monster template gives its footprint.
  g().AddMapObject(6, 8, 1, 54, 3, 7);
  EXPECT_EQ(g().map.CellAt(6, 8, 1)->kind, 54);
  EXPECT_TRUE(g().map.CellAt(6, 8, 1)->HasFlag(kCellEntrance));
  EXPECT_TRUE(g().map.CellAt(5, 8, 1)->HasFlag(kCellBlocked));
}

TEST_F(MapPictures, TheCellsBesideAMonsterAreGuarded) {
  place(54, 0, 3, 3);
  place(54, 0, 0, 0);
  place(54, 0, 8, 8, 1);  // on the other level
  *GetShroudCell(10, 10, 0) = 0x1FF;  // a stale mark goes
  // Old guard marks are removed before new ones are set, and the players' bits stay, so 0x1FF at
  // (10, 10) becomes 0xFF. A monster guards its own cell and the eight around it on its own level:
  // the one at (3, 3) covers 2 to 4 both ways, and the one at (0, 0) is cut down to four cells by
  // the corner.
  g().MarkMonsterGuardedCells();
  EXPECT_EQ(guardedPicture(6, 6),
            "GG....\n"
            "GG....\n"
            "..GGG.\n"
            "..GGG.\n"
            "..GGG.\n"
            "......\n");
  EXPECT_EQ(GetShroudBits(10, 10, 0), 0xFF);
  EXPECT_NE(GetShroudBits(9, 9, 1) & 0x100, 0);
  EXPECT_EQ(GetShroudBits(9, 9, 0) & 0x100, 0);

  mapPoint found;
  ASSERT_TRUE(FindAdjacentMonster(4, 4, 0, &found, mapPoint::None()));
  EXPECT_EQ(found, mapPoint::Pack(3, 3, 0));
  // The last argument names a monster to pass over. With (3, 3) excluded, no other one touches (4,
  // 4), so the search fails, while mapPoint::None() excludes nothing.
  EXPECT_FALSE(FindAdjacentMonster(4, 4, 0, &found, mapPoint::Pack(3, 3, 0))) << "the excluded monster";
  EXPECT_FALSE(FindAdjacentMonster(6, 6, 0, &found, mapPoint::None()));
}

// The circle is a little wider than its radius. Radius 1 includes the diagonal neighbours, about
// 1.41 away, and radius 2 includes cells two across and one down, about 2.24 away, but not the
// corners at about 2.83.
TEST_F(MapPictures, RevealsCoverACircleForTheWholeTeam) {
  g().header.teams[2] = 0;  // players 0 and 2 are allies
  auto picture = [](int centreX, int centreY) {
    std::string rows;
    for (int y = centreY - 3; y <= centreY + 3; ++y) {
      for (int x = centreX - 3; x <= centreX + 3; ++x) rows += GetShroudBits(x, y, 0) ? '#' : '.';
      rows += '\n';
    }
    return rows;
  };
  struct Case {
    int radius;
    const char* seen;
  };
  const Case cases[] = {
      {0, ".......\n.......\n.......\n...#...\n.......\n.......\n.......\n"},
      {1, ".......\n.......\n..###..\n..###..\n..###..\n.......\n.......\n"},
      {2, ".......\n..###..\n.#####.\n.#####.\n.#####.\n..###..\n.......\n"},
  };
  for (const Case& c : cases) {
    // The words of both levels lie in one run starting at (0, 0, 0), so 12 * 12 * 2 of them clear
    // the whole shroud before the next radius.
    std::fill_n(GetShroudCell(0, 0, 0), 12 * 12 * 2, 0);
    g().RevealArea(6, 6, 0, 2, c.radius, false);
    EXPECT_EQ(picture(6, 6), c.seen) << "radius " << c.radius;
  }
  // Player 2 made the reveal and shares team 0 with player 0, so bits 0 and 2 are set: 1 + 4 =
  // 0x05.
  EXPECT_EQ(GetShroudBits(6, 6, 0), 0x05) << "both allies see it";
  EXPECT_EQ(GetShroudBits(6, 6, 1), 0) << "the level stays";

  std::fill_n(GetShroudCell(0, 0, 0), 12 * 12 * 2, 0);
  // Player numbers just below and just above the valid range must change nothing. The count over
  // both levels would also notice a mark written in the wrong place.
  for (int nobody : {-1, 8}) g().RevealArea(6, 6, 0, nobody, 3, false);
  g().RevealArea(6, 6, 2, 0, 3, false);  // no such level
  const uint16_t* words = GetShroudCell(0, 0, 0);
  EXPECT_EQ(std::count_if(words, words + 12 * 12 * 2, [](uint16_t w) { return w != 0; }), 0);
  g().RevealArea(0, 0, 0, 1, 1, false);
  EXPECT_EQ(GetShroudBits(0, 0, 0), 0x02) << "clipped at the corner";
  EXPECT_EQ(GetShroudBits(1, 1, 0), 0x02);
}

TEST_F(MapPictures, ATerrainRevealShowsEveryCellOfItsTerrains) {
  g().header.teams[5] = 3;  // player 5 is player 3's ally
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Terrain repeats every four columns on level 0, so columns 1, 5 and 9 match the request
      // while column 2 does not. Level 1 is terrain 6 throughout.
      g().map.CellAt(x, y, 0)->terrain = x % 4;
      g().map.CellAt(x, y, 1)->terrain = 6;
    }
  }
  // The second argument has one bit for each terrain number, here 1 and 6, and both levels are
  // searched. Players 3 and 5 are allies, so a matching cell gets 0x08 + 0x20 = 0x28.
  g().RevealTerrainForPlayer(3, (1u << 1) | (1u << 6));
  EXPECT_EQ(GetShroudBits(1, 4, 0), 0x28);
  EXPECT_EQ(GetShroudBits(5, 4, 0), 0x28);
  EXPECT_EQ(GetShroudBits(2, 4, 0), 0);
  EXPECT_EQ(GetShroudBits(7, 7, 1), 0x28);
  // Each terrain bit is set, so only the player number 9 can stop this reveal. The check uses a
  // cell that the first call left dark.
  g().RevealTerrainForPlayer(9, 0xFFFFFFFF);
  EXPECT_EQ(GetShroudBits(2, 4, 0), 0) << "no such player";
}

}  // namespace
