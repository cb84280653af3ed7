// valdremoor played as a player would on the kit's arena, the real program
// on an X server of the test's own: through the menus to "The arena", the
// hero walks to the gate of the computer's castle, a town with two moat
// lines, where the computer's hero stands, and the siege opens on its
// battle screen: the keep stands drawn as the kit paints it, and the wall
// sections as the program's own combat manager draws them here. The
// towers shoot first and the combat log says so; the hero's stacks defend
// round after round until the catapult's shot has broken into a wall
// section, which is then drawn damaged or fallen.
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/town/town_record.h"
#include "tests/startup/combat_status_line.h"
#include "tests/startup/played_game.h"
#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The hero stands in view column 9, row 8; the computer's castle lies
// south-west in land not explored yet. After a walk to view column 7, row
// 11 the view follows the hero, and the castle's gate, where the
// computer's hero stands, is in view column 5, row 10.
constexpr int kHalfwayX = 7 * 32 + 8 + 16, kHalfwayY = 8 + 11 * 32 + 16;
constexpr int kGateX = 5 * 32 + 8 + 16, kGateY = 8 + 10 * 32 + 16;
constexpr int kCastleType = 7;

// A patch of the keep below its archer and right of every stack: the
// siege background with the keep's standing picture over it.
constexpr int kKeepPatchX = 772, kKeepPatchY = 330, kKeepPatchWidth = 26, kKeepPatchHeight = 40;

uint16_t to565(uint32_t p) {
  const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void writePreferences(const std::string& home) {
  preferences chosen;
  std::snprintf(chosen.playerName, sizeof chosen.playerName, "Siege");
  chosen.confirmEndTurn = 0;
  chosen.quickCombat = 0;
  chosen.combatSpeed = 2;
  ByteWriter writer;
  chosen.write(writer);
  const std::string folder = home + "/.zanthe/valdremoor";
  std::filesystem::create_directories(folder);
  writeBytes(folder + "/qzprefs", writer.data());
}

// The keep's patch as the battle draws it, from the kit's pictures.
std::vector<uint16_t> expectedKeepPatch() {
  ScreenHarness screen;
  if (!LoadWallsTable()) return {};
  const siegePiece& keep = gSiegePieces[kCastleType][kPieceKeep];
  Bitmap816* background = ResourceManager::GetBitmap8("SgFrBack.pcx");
  Bitmap816* standing = ResourceManager::GetBitmap8(keep.pictures[keep.text.hitPoints].c_str());
  if (!background || !standing) return {};
  Bitmap16Bit field(800, 600);
  background->DrawToBitmap16(0, 0, background->GetWidth(), background->GetHeight(), field, 0, 0, false);
  standing->DrawToBitmap16(0, 0, standing->GetWidth(), standing->GetHeight(), field, keep.x, keep.y, true);
  ResourceManager::Release(background);
  ResourceManager::Release(standing);
  std::vector<uint16_t> patch;
  for (int y = 0; y < kKeepPatchHeight; ++y) {
    for (int x = 0; x < kKeepPatchWidth; ++x) patch.push_back(*field.GetPixelAddress(kKeepPatchX + x, kKeepPatchY + y));
  }
  return patch;
}

std::vector<uint16_t> seenPatch(playedGame& game, int x, int y, int width, int height) {
  std::vector<uint16_t> patch;
  for (uint32_t p : game.pixels(x, y, width, height)) patch.push_back(to565(p));
  return patch;
}

// The top of a wall section standing, damaged and fallen, as the battle
// draws it with no stack near (the kit's castle drawn here with the
// program's own combat manager on the dummy driver).
struct sectionLooks {
  int x = 0, y = 0;
  std::vector<uint16_t> standing, damaged, fallen;
};
constexpr int kSectionPatchWidth = 40, kSectionPatchHeight = 30;
// The four main sections (targets 1, 2, 4 and 5), at which the catapult
// aims; their tops lie between the moat and the defenders, far from where
// the stacks stand at the start.
constexpr int kSectionTargets[] = {1, 2, 4, 5};
constexpr int kSectionPieces[] = {6, 8, 10, 12};

// The towers' log line for a shot that kills nothing, as the combat
// log formats it: the towers' name and the damage.
constexpr int kTowerNameText = 376;
constexpr int kDamageText = 377;
constexpr int kMostTowerDamage = 200;

std::vector<std::string> towerShotLines() {
  ScreenHarness screen;
  for (const TextTableInfo& table : kTextTableFiles) table.load();
  std::vector<std::string> lines;
  for (int damage = 1; damage <= kMostTowerDamage; ++damage) {
    lines.push_back(FormatString(GetGeneralText(kDamageText), GetGeneralText(kTowerNameText), damage));
  }
  return lines;
}

std::vector<sectionLooks> expectedSectionLooks() {
  ScreenHarness screen;
  for (const TextTableInfo& table : kTextTableFiles) table.load();
  if (!LoadCreatureTraits() || !LoadCreatureAnimations() || !LoadWallsTable() || !LoadSpellTraits()) return {};
  const preferences saved = gPreferences;
  gPreferences.quickCombat = 0;
  pathFinder finder;
  gPathFinder = &finder;
  auto world = std::make_unique<game>();
  gGame = world.get();
  town castle;
  castle.type = kCastleType;
  castle.standingBuildings = BuildingBit(kBuildingBasicHall) | BuildingBit(kBuildingCastle);
  armyGroup armies[2];
  armies[0].Add(0, 1, 0);
  armies[1].Add(98, 1, 0);
  std::vector<sectionLooks> looks;
  {
    combatManager battle;
    gCombatManager = &battle;
    battle.SetupBattle(mapPoint::Pack(3, 3, 0), nullptr, &armies[0], -1, &castle, nullptr, &armies[1], 3, 3, false);
    battle.Open(-1);
    auto capture = [&](const sectionLooks& at) {
      battle.DrawBattlefield(true, false, false, 0, true, false);
      std::vector<uint16_t> patch;
      for (int y = 0; y < kSectionPatchHeight; ++y) {
        for (int x = 0; x < kSectionPatchWidth; ++x) patch.push_back(screen.BackPixel(at.x + x, at.y + y));
      }
      return patch;
    };
    for (size_t i = 0; i < std::size(kSectionTargets); ++i) {
      sectionLooks look;
      const siegePiece& section = gSiegePieces[kCastleType][kSectionPieces[i]];
      look.x = section.x + 4;
      look.y = section.y + 8;
      look.standing = capture(look);
      battle.DamageSiegeTarget(kSectionTargets[i], 1);
      look.damaged = capture(look);
      battle.DamageSiegeTarget(kSectionTargets[i], 10);
      look.fallen = capture(look);
      looks.push_back(look);
    }
    battle.Close();
    gCombatManager = nullptr;
  }
  gGame = nullptr;
  gPathFinder = nullptr;
  gPreferences = saved;
  return looks;
}

TEST(SiegeProcess, TheCastleStandsDrawnWithItsKeepAndWalls) {
  const std::vector<uint16_t> keep = expectedKeepPatch();
  ASSERT_EQ(keep.size(), static_cast<size_t>(kKeepPatchWidth * kKeepPatchHeight)) << "the kit's keep and siege field";
  const std::vector<sectionLooks> sections = expectedSectionLooks();
  ASSERT_EQ(sections.size(), std::size(kSectionTargets));
  for (const sectionLooks& look : sections) {
    ASSERT_NE(look.standing, look.damaged);
    ASSERT_NE(look.damaged, look.fallen);
  }

  const std::vector<statusArea> towerShots = drawnStatusLines(towerShotLines());
  ASSERT_EQ(towerShots.size(), static_cast<size_t>(kMostTowerDamage));
  for (const statusArea& status : towerShots) {
    for (const statusLook& look : status.looks) ASSERT_FALSE(look.rows.empty()) << "the line shows";
  }

  playedGame game("arena.qzm");
  if (!game.hasXServer()) GTEST_SKIP() << "no X server";
  struct ender {
    playedGame& game;
    ~ender() { game.terminate(); }
  };
  const ender guard{game};
  writePreferences(game.home());
  ASSERT_TRUE(game.start(240));
  ASSERT_TRUE(game.beginTheOnlyScenarioStepByStep());
  // A walk toward the castle first, whose gate lies in land not explored
  // yet; the view follows the hero.
  for (int click = 0; click < 2; ++click) {
    game.movePointer(kHalfwayX, kHalfwayY);
    settle(200);
    game.click(kHalfwayX, kHalfwayY);
    settle(1000);
  }
  settle(3000);
  // The computer's hero stands in the castle's gate: walking into it
  // besieges the castle, which the hero and the garrison defend.
  ASSERT_TRUE(game.walkIntoBattleAt(kGateX, kGateY)) << "the siege's screen shows";

  // The towers shoot as the first round begins, before anyone acts; the
  // keep's arrows first, which kill nothing of the hero's army here, and
  // the log shows their line for a few seconds.
  const statusArea& line = towerShots.front();
  EXPECT_TRUE(game.waitFor(
      [&] {
        const std::vector<uint32_t> seen = game.pixels(line.x, line.y, line.width, line.height);
        for (const statusArea& status : towerShots) {
          if (showsStatusLine(seen, status)) return true;
        }
        return false;
      },
      10, 20))
      << "the log shows a tower's shot";
  settle(3000);

  EXPECT_TRUE(game.waitFor([&] { return seenPatch(game, kKeepPatchX, kKeepPatchY, kKeepPatchWidth, kKeepPatchHeight) == keep; },
                           10, 50))
      << "the keep is drawn";

  // The main wall sections stand drawn as the battle draws them: the
  // catapult's first shot, after the towers', did no damage.
  for (const sectionLooks& look : sections) {
    EXPECT_EQ(seenPatch(game, look.x, look.y, kSectionPatchWidth, kSectionPatchHeight), look.standing)
        << "the section stands drawn";
  }

  // Each of the hero's stacks defends ("d") when its turn comes; a key
  // that comes while another stack acts is let go, so it is repeated. The
  // catapult shoots at the start of every round, after the towers.
  const auto broken = [&] {
    for (const sectionLooks& look : sections) {
      const std::vector<uint16_t> seen = seenPatch(game, look.x, look.y, kSectionPatchWidth, kSectionPatchHeight);
      if (seen == look.damaged || seen == look.fallen) return true;
    }
    return false;
  };
  bool hit = false;
  for (int turn = 0; turn < 60 && !game.ended() && !hit; ++turn) {
    game.typeKey(XK_d);
    hit = game.waitFor(broken, 2, 50);
  }
  EXPECT_TRUE(hit) << "the catapult has broken into a wall section";

  game.terminate();
  const ProcessResult& result = game.finish();
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace

