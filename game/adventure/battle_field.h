// What the path finder's battle-hex search reads of a battle and writes
// back: the stacks and their moves, the placement zones, teleports, the
// siege's moat and gate, the obstacles and the hexes' reach marks. The
// combat manager implements it over its battle; tests use a fake.
#pragma once

// The battlefield: 17 columns by 11 rows, hex = row x 17 + column; columns
// 0 and 16 are edge columns where no stack stands.
inline constexpr int kBattleHexes = 187;
inline constexpr int kBattleColumns = 17;
inline bool IsBattleHex(int hex) { return hex >= 0 && hex < kBattleHexes; }
inline bool IsEdgeColumn(int hex) { return hex % kBattleColumns == 0 || hex % kBattleColumns == kBattleColumns - 1; }

// One creature stack on the field.
class battleStack {
 public:
  // Creature flags.
  static constexpr int kTwoHex = 0x01;
  static constexpr int kFlyer = 0x02;
  static constexpr int kImmobile = 0x40;

  virtual ~battleStack() = default;
  virtual int Hex() const = 0;
  virtual bool FacesRight() const = 0;
  virtual int CreatureType() const = 0;
  virtual int Side() const = 0;
  // True when any of the bits is set in the creature flags.
  virtual bool TestFlags(int bits) const = 0;
  // Killed or gone from the battle.
  virtual bool IsGone() const = 0;
  // The stack's state forbids it to move this turn.
  virtual bool CannotMove() const = 0;
  // It has a stack to attack (its target side and index are set).
  virtual bool HasTargetStack() const = 0;
  // Whether it may stand with its head on the hex; with allowShift a
  // two-hex stack may use the hex ahead, and head receives the hex to use.
  virtual bool CanOccupyHex(int hex, bool allowShift, int* head) const = 0;
  // It can shoot at the target (or at all, for a null target).
  virtual bool CanShoot(const battleStack* target) const = 0;
  // The neighbour of the hex in the direction (0-5, or 6 and 7 ahead and
  // behind by facing); -1 outside the field.
  virtual int GetAdjacentHex(int hex, int direction) const = 0;
  // The same from the stack's body placed at the hex.
  virtual int GetAdjacentHexOfBody(int hex, int direction) const = 0;
  // The second hex of a two-hex stack, else its own.
  virtual int GetSecondHex() const = 0;
  // The current speed (0 for an immobile creature).
  virtual int GetSpeed() const = 0;
};

class battleField {
 public:
  // Stop-hex features of a hex's obstacle.
  static constexpr int kStoppingObstacle = 0x04;
  // The siege gate state in which the defenders may pass it.
  static constexpr int kGateOpenForDefenders = 3;

  virtual ~battleField() = default;
  // The living stack on the hex; null when empty.
  virtual battleStack* StackAt(int hex) = 0;
  // Stacks of a side (0 attacker, 1 defender), gone ones included.
  virtual int StackCount(int side) const = 0;
  virtual battleStack* Stack(int side, int index) = 0;
  // The side that moves the stack now (its own, flipped while another side
  // controls it).
  virtual int ControllingSide(const battleStack& stack) const = 0;
  virtual bool CanTeleportStackTo(const battleStack& stack, int hex) const = 0;
  virtual bool IsBeyondPlacementZone(int side, int hex) const = 0;
  // A siege with a moat, and whether its second column is there.
  virtual bool HasMoat() const = 0;
  virtual bool HasMoatSecondColumn() const = 0;
  virtual int GateState() const = 0;
  // The feature bits of the obstacle on the hex (0 when none), and the
  // side it belongs to (-1: seen by both sides).
  virtual int ObstacleFeatures(int hex) const = 0;
  virtual int ObstacleSide(int hex) const = 0;
  // The hex's path-finder marks: the stack can reach (or attack) it, and a
  // two-hex stack can stand with its body here.
  virtual bool IsReachable(int hex) const = 0;
  virtual void SetReachable(int hex, bool on) = 0;
  virtual void SetReachableFront(int hex, bool on) = 0;
  // Hex steps between two hexes.
  virtual int GetHexDistance(int a, int b) const = 0;
};

// 0-5 give (d + 3) mod 6; 6 and 7 swap.
inline int GetOppositeDirection(int direction) {
  if (direction >= 0 && direction <= 5) return (direction + 3) % 6;
  return direction == 6 ? 7 : 6;
}
