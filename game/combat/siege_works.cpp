// What stands on the battlefield besides the stacks, and the queries about
// it: the siege rows, the moat and the gate, blocked hexes, range and wall
// penalties, writing stacks into the hexes, neighbours, and luck and
// morale at the start of the battle. Terrain obstacles, walls and towers
// are not raised yet: a siege is fought without walls.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"

#include <algorithm>

namespace {

constexpr int kGateHex = 96;
constexpr int kDrawbridgeHex = 95;
constexpr int kOuterDrawbridgeHex = 94;
// Shots farther than this many hexes lose strength.
constexpr int kFullRange = 10;
constexpr int kArtifactNoPenalties = 91;

}  // namespace

void combatManager::SetupBattlefield() {
  animationTick = 0;
  largeObstacleIndex = -1;
}

void combatManager::SetupTowers() {
  for (arrowTower& tower : towers) tower = arrowTower{};
}

void combatManager::LoadSiegePiecePictures() {
  for (auto& piece : piecePictures) std::fill(std::begin(piece), std::end(piece), nullptr);
}

void combatManager::ReleaseSiegePiecePictures() { LoadSiegePiecePictures(); }

void combatManager::ApplyLuckAndMorale() {
  for (int side = 0; side < kCombatSides; ++side) {
    const int used = std::clamp(stackCount[side], 0, kStacksPerSide);
    for (int i = 0; i < used; ++i) {
      combatStack& stack = stacks[side][i];
      const int own = stack.GetControllingSide();
      const int other = 1 - own;
      const struct town* home = own == 1 ? town : nullptr;
      stack.SetupLuck(heroes[own], armies[own], home, heroes[other], armies[other], cursedGround != 0);
      stack.SetupMorale(heroes[own], armies[own], home, heroes[other], armies[other], cursedGround != 0);
    }
  }
}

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
  write(hex, stack.FacesRight() ? 0 : 1);
  write(hex + (stack.FacesRight() ? 1 : -1), stack.FacesRight() ? 1 : 0);
}

void combatManager::RemoveStackFromHexes(combatStack& stack) {
  for (const int cell : {stack.hex, stack.GetSecondHex()}) {
    if (IsValidHex(cell)) hexes[cell].ClearOccupant();
  }
}

bool combatManager::AreHexesAdjacent(int a, int b) const {
  if (!IsValidHex(a) || !IsValidHex(b)) return false;
  return std::find(std::begin(neighbours[a]), std::end(neighbours[a]), b) != std::end(neighbours[a]);
}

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
  if (GetHexDistance(from, target.hex) <= kFullRange) return false;
  if (target.TestFlags(kStackTwoHex) && GetHexDistance(from, target.GetSecondHex()) <= kFullRange) return false;
  return true;
}

bool combatManager::HasWallPenalty(int, int, int) const { return false; }

bool combatManager::MustLowerDrawbridgeFor(const combatStack&, int) const { return false; }

bool combatManager::CanDefenderUseGate() const {
  return controllingSide == 1 && hexes[kDrawbridgeHex].IsEmpty() && hexes[kOuterDrawbridgeHex].IsEmpty();
}

bool combatManager::IsHexBlocked(int hex) const {
  if (!IsValidHex(hex)) return true;
  if (fortLevel > 0 && (hex == kDrawbridgeHex || hex == kGateHex)) {
    return gateState == kGateRaised && !CanDefenderUseGate();
  }
  return (hexes[hex].features & kHexBlocked) != 0;
}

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
