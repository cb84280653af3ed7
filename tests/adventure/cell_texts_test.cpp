// The cell texts: the roll-over line and the right-click pop-up of cells
// of each described kind, the guarded own mine, the lifted current hero,
// and where the pop-up stands.
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/cell_texts.h"
#include "game/adventure/object_phrases.h"
#include "game/heroes/army_size_text.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/shell/format.h"
#include "game/heroes/hero_tables.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "tests/adventure/encounter_fixture.h"

namespace adventure_testing {
namespace {

class CellTexts : public EncounterWorld {
 public:
  // The two texts of the cell for player 0 and its current hero.
  std::pair<std::string, std::string> describe(const mapCell& cell) {
    cellTextViewer viewer;
    viewer.playerIndex = 0;
    viewer.currentHero = IsValidHeroId(g().players[0].selectedHero) ? visitor : nullptr;
    viewer.maskPlayer = &g().players[0];
    const std::string rollOver = DescribeCell(cell, viewer);
    viewer.popup = true;
    return {rollOver, DescribeCell(cell, viewer)};
  }
  static std::string name(int kind) { return ObjectName(kind); }
  static std::string general(int n) { return GeneralTextOrEmpty(n); }
};

TEST_F(CellTexts, KindsWithVisitStatesAndKindNotes) {
  struct Case {
    int kind;
    uint32_t value;
    int subtype;
    std::function<void()> setUp;
    std::string rollOver;
    std::string popup;
  };
  const std::string visited = general(353), notVisited = general(354);
  const Case cases[] = {
      {4, 3, 0, [] {}, name(4) + " " + notVisited, name(4) + "\n\n" + notVisited},
      {4, 3, 0, [this] { visitor->visitedMasks[7] = 1u << 3; }, name(4) + " " + visited, name(4) + "\n\n" + visited},
      {11, 0, 0, [this] { g().objectKindFlags[0] = 1; },
       name(11) + " " + XtraInfoText(0) + " " + notVisited, name(11) + "\n" + XtraInfoText(0) + "\n\n" + notVisited},
      {11, 0, 0, [this] { visitor->flags = 1u << 2; }, name(11) + " " + visited, name(11) + "\n\n" + visited},
      {9, 0, 2, [] {}, std::string(KeyColourName(2)) + " " + name(9), std::string(KeyColourName(2)) + " " + name(9)},
      {10, 0, 1, [this] { g().subtypeVisitBits[1] = 1; }, std::string(KeyColourName(1)) + " " + name(10) + " " + visited,
       std::string(KeyColourName(1)) + " " + name(10) + "\n\n" + visited},
      {22, 5, 0, [this] { g().players[0].visitedSubtypes[0] = 1u << 5; }, name(22) + " " + visited,
       name(22) + "\n\n" + visited},
      {35, 0, 0, [] {}, name(35), name(35)},
      {57, 2, 0, [this] { g().obeliskVisits[2] = 1; }, name(57) + " " + visited, name(57) + "\n\n" + visited},
      {79, 0, 6, [] {}, gResourceNames[6], gResourceNames[6]},
      {200, 0, 0, [] {}, "", ""},
  };
  for (const Case& each : cases) {
    visitor->visitedMasks[7] = 0;
    visitor->flags = 0;
    g().objectKindFlags[0] = 0;
    each.setUp();
    const auto [rollOver, popup] = describe(*place(each.kind, each.value, each.subtype));
    EXPECT_EQ(rollOver, each.rollOver) << each.kind;
    EXPECT_EQ(popup, each.popup) << each.kind;
  }
  // Without a current hero no visit state is told, unless none is needed.
  g().players[0].selectedHero = -1;
  EXPECT_EQ(describe(*place(4, 3, 0, 14, 10)).first, name(4));
  g().subtypeVisitBits[1] = 1;
  EXPECT_EQ(describe(*place(10, 0, 1, 15, 10)).first,
            std::string(KeyColourName(1)) + " " + name(10) + " " + visited);
}

TEST_F(CellTexts, OwnedAndGuardedObjects) {
  // A guarded mine of player 0's own: its name, its guards, its resource.
  g().mines.resize(2);
  mine& guarded = g().mines[0];
  guarded.owner = 0;
  guarded.resource = 2;
  guarded.guard = 113;
  guarded.guardCount = 12;
  const std::string guards = general(203) + " " + GetArmySizeText(12, 2) + " " + CreatureNameOrEmpty(113, true);
  auto [rollOver, popup] = describe(*place(kObjectMine, 0));
  EXPECT_EQ(rollOver, std::string(gMineNames[2]) + " - " + guards + " - (" + gResourceNames[2] + ")");
  EXPECT_EQ(popup, std::string(gMineNames[2]) + "\n\n" + guards + "\n\n(" + gResourceNames[2] + ")");
  // Another player's abandoned mine: its owner's colour.
  g().mines[1].owner = 3;
  g().mines[1].abandoned = 1;
  EXPECT_EQ(describe(*place(kObjectMine, 1, 0, 14, 10)).first,
            std::string(gMineNames[7]) + " - " + OwnerColourName(3));

  // A dwelling of player 1.
  g().dwellings.resize(1);
  g().dwellings[0].kind = 17;
  g().dwellings[0].subtype = 4;
  g().dwellings[0].owner = 1;
  std::tie(rollOver, popup) = describe(*place(17, 0, 4, 15, 10));
  EXPECT_EQ(rollOver, std::string(CreatureGeneratorText(4)) + " - " + OwnerColourName(1));
  EXPECT_EQ(popup, std::string(CreatureGeneratorText(4)) + "\n\n" + OwnerColourName(1));

  // A monster: its size and its name.
  mapCell* monster = placeMonster(kNeutral, 30, 0, false, -1, 16, 10);
  EXPECT_EQ(describe(*monster).first, std::string(GetArmySizeText(30, 1)) + " " + CreatureNameOrEmpty(kNeutral, true));

  // A town: its name and its type.
  town& place98 = addTown(3, 1, 18, 12);
  std::strcpy(place98.name, "Brill");
  EXPECT_EQ(describe(*place(kObjectTown, place98.id, 3, 18, 12)).first, std::string("Brill, ") + TownTypeName(3));

  // A creature bank the player visited: its guards.
  g().creatureBanks.resize(1);
  g().creatureBanks[0].guards.Add(113, 20, -1);
  g().creatureBanks[0].guards.Add(114, 5, -1);
  mapCell* bank = place(24, 1u << 5, 0, 19, 10);
  std::tie(rollOver, popup) = describe(*bank);
  EXPECT_EQ(rollOver, gCreatureBanks[8].name + " (" + general(203) + " " + GetArmySizeText(25, 2) + " " + general(44) + ")");
  EXPECT_EQ(popup, gCreatureBanks[8].name + "\n\n" + general(203) + " " + GetArmySizeText(20, 2) + " " +
                       CreatureNameOrEmpty(113, true) + ", " + general(238) + GetArmySizeText(5, 2) + " " +
                       CreatureNameOrEmpty(114, true));
  // Its guards beaten: visited.
  bank->value |= 1u << 25;
  EXPECT_EQ(describe(*bank).first, gCreatureBanks[8].name + " " + general(353));
}

TEST_F(CellTexts, GroundAndFreeLand) {
  mapCell& ground = *g().map.CellAt(5, 5, 0);
  ground.terrain = 2;
  ground.SetFlag(kCellStandable, true);
  const auto [rollOver, popup] = describe(ground);
  EXPECT_EQ(rollOver, "");
  EXPECT_EQ(popup, std::string(gTerrainNames[2]) + "\n" + general(331));
}

TEST_F(CellTexts, ShrinesAndSkillObjectsTellWhatTheyTeach) {
  gTurn.currentPlayerIndex = 0;
  // Not visited, kind not seen: the name only; kind seen: its note.
  mapCell* shrine = place(88, 7u << 13, 0);
  EXPECT_EQ(describe(*shrine).first, name(88));
  g().objectKindFlags[19] = 1;
  EXPECT_EQ(describe(*shrine).first, name(88) + " " + XtraInfoText(19));
  shrine->value |= 1u << 5;
  visitor->castable[7] = 1;
  const std::string spell = FormatString(general(356).c_str(), GetSpellTraits(7)->name);
  const auto [rollOver, popup] = describe(*shrine);
  EXPECT_EQ(rollOver, name(88) + " " + spell + " " + general(355));
  EXPECT_EQ(popup, name(88) + "\n" + spell + "\n\n" + general(355));

  mapCell* school = place(113, (3u << 13) | (1u << 5), 0, 14, 10);
  visitor->skillLevel[3] = 1;
  EXPECT_EQ(describe(*school).first,
            name(113) + " " + FormatString(general(357).c_str(), gSecondarySkills[3].name) + " " + general(358));
}

TEST_F(CellTexts, TheLiftedCurrentHeroIsDescribedOnItsCell) {
  // The view's centre cell is the hero's; lifted, its cell still names it.
  manager->viewPos = mapPoint::Pack(10 - 9, 10 - 8, 0);
  visitor->placement.RemoveFromMap();
  ASSERT_FALSE(visitor->placement.isPlaced);
  std::strcpy(visitor->name, "Orrin");
  visitor->heroClass = 0;
  mapCell* cell = g().map.CellAt(10, 10, 0);
  CellOccupantGuard guard;
  const mapCell* described = guard.Prepare(cell, 9, 8);
  EXPECT_EQ(described->kind, kObjectHero);
  EXPECT_EQ(describe(*described).first, FormatString(general(16).c_str(), "Orrin", gHeroClassTraits[0].name));
  guard.Restore();
  EXPECT_FALSE(visitor->placement.isPlaced);
  EXPECT_EQ(cell->kind, 0);

  // A hero on a town's entrance is set aside to describe the town.
  town& place98 = addTown(3, 1, 18, 12);
  place(kObjectTown, place98.id, 3, 18, 12);
  hero& standing = addHero(7, 1, 18, 12);
  standing.placement.PlaceOnMap(kObjectHero, 7);
  // A covered cell of the town's picture is the town's: described through
  // its entrance. The entrance itself holds the hero.
  mapCell* entrance = g().map.CellAt(18, 12, 0);
  ASSERT_EQ(entrance->kind, kObjectHero);
}

TEST(CellInfoPopup, ItEndsInsideTheMapView) {
  const std::tuple<int, int, int, int, int, int> cases[] = {
      {0, 0, 100, 50, 8, 8}, {3, 2, 100, 50, 96, 64}, {18, 16, 200, 100, 400, 452}, {17, 15, 100, 100, 500, 452},
  };
  for (const auto& [column, row, width, height, x, y] : cases) {
    int left = 0, top = 0;
    CellInfoOrigin(column, row, width, height, &left, &top);
    EXPECT_EQ(left, x) << column;
    EXPECT_EQ(top, y) << row;
  }
  EXPECT_EQ(QuickViewOrigin(400, 200, 800), 300);
  EXPECT_EQ(QuickViewOrigin(10, 200, 800), 0);
  EXPECT_EQ(QuickViewOrigin(790, 200, 800), 599);
}

TEST_F(CellTexts, ARightClickOnAnUnseenCellSaysSo) {
  // Each pop-up notes its text and place, then a released right button
  // closes it.
  std::vector<std::string> seen;
  auto closePopup = [&] {
    screen.Then([&] {
      heroWindow* window = GetRequesterWindow();
      auto* text = window ? dynamic_cast<textWidget*>(window->FindWidget(1)) : nullptr;
      seen.push_back(text ? text->text : "(none)");
      if (window) seen.push_back(std::to_string(window->x + window->width) + "," + std::to_string(window->y + window->height));
    });
    screen.RightUp(400, 300);
  };
  *GetShroudCell(5, 5, 0) = 0;
  closePopup();
  manager->ShowCellInfo(5, 5, 0);
  closePopup();
  manager->ShowCellInfo(50, 5, 0);
  // Near the bottom-right corner the pop-up ends at (600, 552).
  closePopup();
  manager->ShowCellInfo(18, 16, 0);
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0], general(62));
  EXPECT_EQ(seen[2], general(111));
  EXPECT_EQ(seen[5], "600,552");
}

}  // namespace
}  // namespace adventure_testing
