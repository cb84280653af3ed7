// What stands on the battlefield besides the stacks, and the queries about
// it: the set-up of a siege's walls, moat, mines and towers and of an open
// field's obstacles, the moat and the gate, blocked hexes, range and wall
// penalties, writing stacks into the hexes, neighbours, and luck and
// morale at the start of the battle.
#include "game/combat/combat_manager.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/pathfind/hex_grid.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/random.h"
#include "game/town/town_record.h"

#include <algorithm>

namespace {

// Shots farther than this many hexes lose strength.
constexpr int kFullRange = 10;
constexpr int kArtifactNoPenalties = 91;

// The castle's walls take one more hit on each of the four sections.
constexpr int kWallSections[] = {6, 8, 10, 12};
// Level 3 adds a hit point to each of the four wall sections and mans all the towers; level 2 mans
// the keep's alone.
constexpr int kFortLevelCastle = 3;
constexpr int kFortLevelCitadel = 2;
// The town type whose moat is of land mines, and the one that keeps
// terrain obstacles in front of its walls.
constexpr int kMinedMoatTown = 2;
constexpr int kObstacleSiegeTown = 6;
// A mine laid without a defending hero.
constexpr int kMinePowerWithoutHero = 3;
// Each mine's obstacle entry keeps a pointer to this record, so it must outlive the battle; at
// namespace scope it lasts for the whole run.
constexpr obstacleKind kMoatMineKind{0, 1, 1, 1, 1, {0}, "C09spF1.def"};
// The rows of the field an obstacle's anchor is drawn from, the columns
// its anchor and cells keep to, and how far it keeps before the wall.
constexpr int kFirstAnchorHex = 18;
constexpr int kLastAnchorHex = 168;
// Compared with the anchor's column plus the width, which may reach 15 but not pass it: a kind two
// hexes wide can be anchored no further right than column 13.
constexpr int kLastAnchorEnd = 15;
constexpr int kFirstCellColumn = 3;
constexpr int kLastCellColumn = 13;
constexpr int kWallClearance = 2;
constexpr int kGateRowWallHex = 93;
constexpr int kLargeObstacleChance = 40;

// The drawbridge: its sound, the part of the field its frames redraw, and
// the time of each of them.
constexpr const char* kDrawbridgeSample = "drawbrg.82m";
constexpr int32_t kDrawbridgeArea[4] = {365, 211, 542, 380};
constexpr int kDrawbridgeFrameDelay = 100;
constexpr int kDrawbridgeSoundTimeout = 5000;
// State 0 is a destroyed gate, set when the gate's hit points run out, so a test for "not raised"
// covers both a lowered and a destroyed one.
constexpr int kGateLowered = 1;
// The town type whose moat has two lines, both under the bridge.
constexpr int kOuterMoatTown = 7;

bool inBoat(const hero* h) { return h && (h->flags & kHeroInBoat) != 0; }

}  // namespace

// Such a siege gets both walls and obstacles: SetupBattlefield goes on past the walls for it, and
// PlaceObstacle then keeps the obstacles in front of them.
bool combatManager::IsObstacleSiege() const {
  return fortLevel >= kFortLevelCitadel && town && town->type == kObstacleSiegeTown;
}

// Walls come first, then either the water of a boat fight or random obstacles. A surrounded battle
// gets none of these, and an ordinary siege stops after its walls and mines. The order matters
// because PlaceObstacle avoids hexes whose features are already set.
void combatManager::SetupBattlefield() {
  Drawn().RestartAnimationClock();
  largeObstacleIndex = -1;
  if (surroundBattle) return;
  const int townType = town ? std::clamp<int>(town->type, 0, kSiegeTownTypes - 1) : 0;
  if (fortLevel > 0) {
    for (int piece = 0; piece < kSiegePieces; ++piece) {
      wallHitPoints[piece] = gSiegePieces[townType][piece].text.hitPoints;
    }
    // The covers get one hit point whatever the table says; they fall with their tower or keep,
    // not by damage of their own.
    for (int cover : {kPieceKeepCover, kPieceLowerTowerCover, kPieceUpperTowerCover}) wallHitPoints[cover] = 1;
    // Copied before the castle's bonus, since the state picks one of the pictures 0-4. A section
    // with 4 hit points keeps state 4 while its hit points become 5, which would be past the last
    // picture.
    std::copy(std::begin(wallHitPoints), std::end(wallHitPoints), std::begin(wallPictureState));
    // The castle's sections are stronger; they look as before.
    if (fortLevel == kFortLevelCastle) {
      for (int piece : kWallSections) ++wallHitPoints[piece];
    }
    for (const int hex : gWallHexByRow) hexes[hex].features |= kHexBlocked;
    if (townType == kMinedMoatTown && fortLevel >= kFortLevelCitadel) LayMoatMines();
    if (!IsObstacleSiege()) return;
  }
  if (terrain == kBattleTerrainShip && inBoat(heroes[0]) && inBoat(heroes[1])) {
    for (const int16_t hex : gShipBattleWaterHexes) hexes[hex].features |= kHexBlocked;
    return;
  }
  // The budget counts blocked hexes, not obstacles.
  int budget = IsObstacleSiege() ? RandomInRange(10, 16) : RandomInRange(5, 12);
  // Terrain 3 gives the mask 8. A special ground replaces this bit instead of adding to it, and
  // the first that applies wins: beach, then magic, then cursed.
  uint32_t mask = 1u << std::clamp(terrain, 0, 8);
  if (beachBattle) {
    mask = kTerrainMaskBeach;
  } else if (magicGround) {
    mask = kTerrainMaskMagic;
  } else if (cursedGround) {
    mask = kTerrainMaskCursed;
  }
  // Half of the large obstacle's hexes come off the budget, rounded down: 9 hexes turn a budget of
  // 12 into 8. A big one can take it to zero or below, and then no small obstacle follows.
  if (!IsObstacleSiege() && RandomInRange(1, 100) <= kLargeObstacleChance) budget -= PlaceLargeObstacle(mask) / 2;
  int placed = 0;
  randomPool kinds(0, kObstacleKinds - 1);
  // Ends when the budget is met or the kinds run out, so a crowded field may stay under it. The
  // last obstacle may go over: with 7 of 8 hexes placed, one of 3 cells still fits and makes 10.
  while (placed < budget) {
    const int kind = kinds.Draw();
    if (kind < 0) break;
    if (!(gObstacleKinds[kind].terrainMask & mask)) continue;
    if (PlaceObstacle(kind)) placed += gObstacleKinds[kind].cellCount;
  }
}

// Puts one hidden mine of the defender's in each row's moat hex except the drawbridge's. The hexes
// are marked as mined and not as blocked, so IsHexBlocked still lets stacks step onto them.
void combatManager::LayMoatMines() {
  int power = kMinePowerWithoutHero;
  int level = 0;
  if (const hero* defender = heroes[1]) {
    power = spellPower[1];
    const spellTraits* traits = GetSpellTraits(kSpellLandMine);
    level = defender->GetBestSchoolLevel(traits ? traits->schools : 0, magicGround != 0);
  }
  // Worked out once, without any target, and stored in every mine; a later change of the hero's
  // power does not alter mines already laid.
  const int damage = GetSpellDamage(kSpellLandMine, power, level, nullptr, nullptr, nullptr, false);
  for (int row = 0; row < kBattleRows; ++row) {
    if (row == kDrawbridgeRow) continue;
    obstacleEntry entry;
    entry.kind = &kMoatMineKind;
    entry.sprite = ResourceManager::GetSprite(kMoatMineKind.spriteName);
    entry.inPlace = entry.sprite ? 1 : 0;
    entry.hex = static_cast<uint8_t>(gMoatHexByRow[row]);
    entry.ownerSide = 1;
    entry.revealed = 0;
    entry.damage = damage;
    entry.expiryEffect = kLandMineExpiry;
    AddObstacle(entry, kHexLandMine);
  }
}

// Draws pictures until one suits the terrain, blocks its hexes and returns how many it lists, or 0
// when none suits. It does not look at what the hexes already hold, so it has to run before the
// small obstacles are placed.
int combatManager::PlaceLargeObstacle(uint32_t terrainMask) {
  randomPool pool(0, kLargeObstacles - 1);
  for (int index = pool.Draw(); index >= 0; index = pool.Draw()) {
    const largeObstacle& large = gLargeObstacles[index];
    if (!(large.terrainMask & terrainMask)) continue;
    int count = 0;
    // A negative entry ends a list shorter than 25 hexes; a full list has no end mark, hence the
    // bound.
    for (; count < largeObstacle::kMaxHexes && large.hexes[count] >= 0; ++count) {
      if (IsValidHex(large.hexes[count])) hexes[large.hexes[count]].features |= kHexBlocked;
    }
    largeObstacleIndex = index;
    return count;
  }
  return 0;
}

// Tries anchors in random order and takes the first where the whole obstacle fits. False means
// that no anchor is left, and then nothing on the field has changed.
bool combatManager::PlaceObstacle(int kindIndex) {
  if (kindIndex < 0 || kindIndex >= kObstacleKinds) return false;
  const obstacleKind& kind = gObstacleKinds[kindIndex];
  randomPool anchors(kFirstAnchorHex, kLastAnchorHex);
  for (int anchor = anchors.Draw(); anchor >= kFirstAnchorHex; anchor = anchors.Draw()) {
    const int row = RowOfHex(anchor);
    const int column = ColumnOfHex(anchor);
    if (row < kind.minimumRow || column == 0 || column + kind.width > kLastAnchorEnd) continue;
    // The anchor must be free in its own right, even when the kind's cells do not include it.
    if (hexes[anchor].features & kHexAnyFeature) continue;
    // Every cell is checked to lie on the grid before any is read.
    bool fits = true;
    for (int k = 0; k < kind.cellCount && fits; ++k) {
      const int cell = ObstacleCellHex(anchor, kind.offsets[k]);
      fits = IsValidHex(cell);
    }
    for (int k = 0; k < kind.cellCount && fits; ++k) {
      const int cell = ObstacleCellHex(anchor, kind.offsets[k]);
      const int cellColumn = ColumnOfHex(cell);
      fits = cellColumn >= kFirstCellColumn && cellColumn <= kLastCellColumn && !(hexes[cell].features & kHexAnyFeature);
    }
    if (!fits) continue;
    if (IsObstacleSiege()) {
      // In the gate's row 93 stands in for the wall hex 96. The obstacle must then end before 91,
      // so one of width 2 can be anchored at 88 at the latest. Anchor and wall lie in the same
      // row, so their hex numbers compare like columns.
      const int wall = gWallHexByRow[row] == kGateHex ? kGateRowWallHex : gWallHexByRow[row];
      if (anchor + kind.width >= wall - kWallClearance) continue;
    }
    obstacleEntry entry;
    entry.kind = &kind;
    // The sprite is loaded hidden or shown; an entry without one is not in
    // place for the rules.
    entry.sprite = ResourceManager::GetSprite(kind.spriteName);
    entry.inPlace = entry.sprite ? 1 : 0;
    // An anchor is at most 168, so it fits the byte.
    entry.hex = static_cast<uint8_t>(anchor);
    AddObstacle(entry, kHexBlocked);
    return true;
  }
  return false;
}

// The old figures are overwritten without giving back their sprites, so ReleaseTowers has to run
// before a second set-up.
void combatManager::SetupTowers() {
  for (arrowTower& tower : towers) tower = arrowTower{};
  for (archerFigure& archer : Drawn().archers) archer = archerFigure{};
  if (fortLevel < kFortLevelCitadel || !town) return;
  const towerSetup& setup = gTowerSetups[std::clamp<int>(town->type, 0, kSiegeTownTypes - 1)];
  // The order fixes the tower numbers: 0 the keep, 1 the lower tower, 2 the upper one. A citadel
  // mans only the first entry, so the keep must stay in front.
  const int16_t* positions[kArrowTowers] = {setup.keep, setup.lowerTower, setup.upperTower};
  const int manned = fortLevel == kFortLevelCastle ? kArrowTowers : 1;
  const creatureTraits* traits = GetCreatureTraits(setup.creature);
  for (int i = 0; i < manned; ++i) {
    towers[i].creatureType = setup.creature;
    archerFigure& archer = Drawn().archers[i];
    // A hidden battle still gets its towers' creatures, which the rules need, but loads no
    // sprites.
    if (!IsBattleHidden()) {
      archer.sprite =
          traits && traits->spriteName && *traits->spriteName ? ResourceManager::GetSprite(traits->spriteName) : nullptr;
      archer.arrowSprite = ResourceManager::GetSprite(setup.arrowSprite);
    }
    archer.x = positions[i][0];
    archer.y = positions[i][1];
    archer.facing = 0;
    archer.animGroup = 2;
    archer.animFrame = 0;
  }
}

const char* combatManager::SiegePieceName(int piece) const {
  if (!town || piece < 0 || piece >= kSiegePieces) return "";
  const char* name = gSiegePieces[std::clamp<int>(town->type, 0, kSiegeTownTypes - 1)][piece].text.name;
  return name ? name : "";
}

void combatManager::ReleaseTowers() {
  for (arrowTower& tower : towers) tower = arrowTower{};
  for (archerFigure& archer : Drawn().archers) {
    ResourceManager::ReleaseSprite(archer.sprite);
    ResourceManager::ReleaseSprite(archer.arrowSprite);
    archer = archerFigure{};
  }
}

// Clears the slots without releasing them, so ReleaseSiegePiecePictures must come first if
// pictures are loaded. States without a picture name keep a null slot.
void combatManager::LoadSiegePiecePictures() {
  for (auto& piece : Drawn().piecePictures) std::fill(std::begin(piece), std::end(piece), nullptr);
  if (fortLevel < 1 || !town || IsBattleHidden()) return;
  const int townType = std::clamp<int>(town->type, 0, kSiegeTownTypes - 1);
  for (int piece = 0; piece < kSiegePieces; ++piece) {
    for (int state = 0; state < kSiegePiecePictures; ++state) {
      const std::string& name = gSiegePieces[townType][piece].pictures[state];
      if (!name.empty()) Drawn().piecePictures[piece][state] = ResourceManager::GetBitmap8(name.c_str());
    }
  }
}

void combatManager::ReleaseSiegePiecePictures() {
  for (auto& piece : Drawn().piecePictures) {
    for (Bitmap816*& picture : piece) {
      ResourceManager::Release(picture);
      // Emptying the slot keeps a second call from giving back the same picture again.
      picture = nullptr;
    }
  }
}

void combatManager::ApplyLuckAndMorale() {
  for (int side = 0; side < kCombatSides; ++side) {
    const int used = std::clamp(stackCount[side], 0, kStacksPerSide);
    for (int i = 0; i < used; ++i) {
      combatStack& stack = stacks[side][i];
      // The controlling side counts, not the side the stack is listed under, so a stack under
      // enemy control takes its luck and morale from the enemy's hero and army. The town helps
      // side 1 alone.
      const int own = stack.GetControllingSide();
      const int other = 1 - own;
      const struct town* home = own == 1 ? town : nullptr;
      stack.SetupLuck(heroes[own], armies[own], home, heroes[other], armies[other], cursedGround != 0);
      stack.SetupMorale(heroes[own], armies[own], home, heroes[other], armies[other], cursedGround != 0);
    }
  }
}

// Writes the occupant into the hexes but neither changes stack.hex nor clears the hexes held
// before. A move must therefore call RemoveStackFromHexes while stack.hex still names the old
// place.
void combatManager::PlaceStackOnHexes(combatStack& stack, int hex) {
  if (!IsValidHex(hex)) return;
  const bool twoHex = stack.TestFlags(kStackTwoHex);
  auto write = [&](int cell, int cellByte) {
    if (!IsValidHex(cell)) return;
    hexes[cell].occupantSide = static_cast<int8_t>(stack.side);
    hexes[cell].occupantIndex = static_cast<uint8_t>(stack.index);
    hexes[cell].occupantCell = static_cast<uint8_t>(cellByte);
  };
  if (!twoHex) {
    write(hex, combatHex::kNone);
    return;
  }
  // The cell byte is 0 for the left half and 1 for the right, whichever way the stack faces.
  // Placed at 40, a stack facing right takes 40 as 0 and 41 as 1; one facing left takes 40 as 1
  // and 39 as 0.
  write(hex, stack.FacesRight() ? 0 : 1);
  write(hex + (stack.FacesRight() ? 1 : -1), stack.FacesRight() ? 1 : 0);
}

void combatManager::RemoveStackFromHexes(combatStack& stack) {
  for (const int cell : {stack.hex, stack.GetSecondHex()}) {
    if (IsValidHex(cell)) hexes[cell].ClearOccupant();
  }
}

bool combatManager::AreHexesAdjacent(int a, int b) const {
  // Missing neighbours are stored as negative numbers, so an off-grid b of -1 could otherwise
  // match one of them.
  if (!IsValidHex(a) || !IsValidHex(b)) return false;
  return std::find(std::begin(neighbours[a]), std::end(neighbours[a]), b) != std::end(neighbours[a]);
}

// Asks about the given hex, which need not be where the stack stands, and only about that one: the
// other half of a two-hex stack needs its own call. The excluded stack is passed over as if it
// were absent.
bool combatManager::HasAdjacentEnemy(const combatStack& stack, int hex, const combatStack* excluded) const {
  if (!IsValidHex(hex)) return false;
  for (const int16_t next : neighbours[hex]) {
    if (next < 0) continue;
    const combatStack* there = hexes[next].GetStack();
    if (there && there != excluded && stack.IsEnemyOf(there)) return true;
  }
  return false;
}

bool combatManager::HasRangePenalty(const combatStack& shooter, const combatStack& target) const {
  const hero* h = shooter.GetControllingHero();
  if (h && h->IsWearingArtifact(kArtifactNoPenalties)) return false;
  const int from = shooter.TestFlags(kStackTwoHex) ? shooter.GetSecondHex() : shooter.hex;
  // A distance of exactly 10 is still full strength, 11 is not. For a two-hex target it is enough
  // that either half is in range.
  if (GetHexDistance(from, target.hex) <= kFullRange) return false;
  if (target.TestFlags(kStackTwoHex) && GetHexDistance(from, target.GetSecondHex()) <= kFullRange) return false;
  return true;
}

// Only a shot from outside the walls at a hex inside them can be weakened, and only when the line
// of fire is not clear.
bool combatManager::HasWallPenalty(int side, int from, int to) const {
  if (IsHexInsideWalls(from) || !IsHexInsideWalls(to)) return false;
  const hero* h = side == 0 || side == 1 ? heroes[side] : nullptr;
  if (h && h->IsWearingArtifact(kArtifactNoPenalties)) return false;
  return !IsLineOfFireClear(from, to);
}

bool combatManager::MustLowerDrawbridgeFor(const combatStack& stack, int hex) const {
  if (stack.GetControllingSide() != 1 || fortLevel <= 0 || gateState != kGateRaised) return false;
  auto underBridge = [](int cell) { return cell == kOuterDrawbridgeHex || cell == kDrawbridgeHex || cell == kGateHex; };
  if (underBridge(hex)) return true;
  // The second half counts too: a two-hex stack facing left and going to 97 also covers the gate
  // at 96, so the bridge must come down.
  return stack.TestFlags(kStackTwoHex) && underBridge(hex + (stack.FacesRight() ? 1 : -1));
}

void combatManager::LowerDrawbridge() { MoveDrawbridge(true); }

void combatManager::RaiseDrawbridge() { MoveDrawbridge(false); }

// Steps gateState through three values and draws each, starting with the present one; raising
// shows 1, 2 and 3. The last value drawn stays as the gate's state. A hidden battle sets the end
// state at once, without sound or frames.
void combatManager::MoveDrawbridge(bool lower) {
  if (IsBattleHidden()) {
    gateState = lower ? kGateLowered : kGateRaised;
    return;
  }
  const SampleHandle sound = PlayNamedSample(kDrawbridgeSample);
  const int from = lower ? kGateRaised : kGateLowered;
  const int step = lower ? -1 : 1;
  for (int state = from; state != from + 3 * step; state += step) {
    std::copy(std::begin(kDrawbridgeArea), std::end(kDrawbridgeArea), std::begin(Drawn().redrawRect));
    Drawn().partialRedraw = 1;
    gateState = state;
    DrawBattlefield(true, false, true, kDrawbridgeFrameDelay, true, true);
  }
  // IsHexBlocked answers by gateState for the bridge and gate hexes, so marks made while the
  // bridge was up no longer hold.
  if (lower && gPathFinder) gPathFinder->ResetCombatMarks();
  WaitAndReleaseSample(sound, kDrawbridgeSoundTimeout);
}

void combatManager::RaiseDrawbridgeIfClear() {
  // A destroyed gate has state 0 and fails this test, so it is never raised again.
  if (!town || gateState != kGateLowered) return;
  if (!hexes[kGateHex].IsEmpty() || !hexes[kDrawbridgeHex].IsEmpty()) return;
  if (town->type == kOuterMoatTown && !hexes[kOuterDrawbridgeHex].IsEmpty()) return;
  RaiseDrawbridge();
}

// Tells whether a raised bridge would open for the side now acting. Any stack on either bridge
// hex, friend or enemy, prevents it.
bool combatManager::CanDefenderUseGate() const {
  return controllingSide == 1 && hexes[kDrawbridgeHex].IsEmpty() && hexes[kOuterDrawbridgeHex].IsEmpty();
}

bool combatManager::IsHexBlocked(int hex) const {
  if (!IsValidHex(hex)) return true;
  // With walls up, the gate's state decides for these two hexes and their blocked flag is not
  // read. That is why the gate's fall only has to set gateState to 0 and need not clear the flag.
  if (fortLevel > 0 && (hex == kDrawbridgeHex || hex == kGateHex)) {
    return gateState == kGateRaised && !CanDefenderUseGate();
  }
  return (hexes[hex].features & kHexBlocked) != 0;
}

// The bridge hexes count as moat only while the gate is raised; a lowered or destroyed gate leaves
// them dry. moatRow may be null, and otherwise gets -1 when the hex is not in the moat.
bool combatManager::IsHexInMoat(int hex, int* moatRow) const {
  if (moatRow) *moatRow = -1;
  if (!hasMoat || !IsValidHex(hex)) return false;
  const bool bridged = gateState != kGateRaised;
  for (int row = 0; row < kBattleRows; ++row) {
    const bool inner = gMoatHexByRow[row] == hex && !(hex == kDrawbridgeHex && bridged);
    const bool outer = hasOuterMoat && gOuterMoatHexByRow[row] == hex && !(hex == kOuterDrawbridgeHex && bridged);
    if (inner || outer) {
      if (moatRow) *moatRow = row;
      return true;
    }
  }
  return false;
}
