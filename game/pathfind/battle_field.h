// What battle reach (pathFinder's battle-hex search) asks of the battle it
// searches: of the stacks on the field (reachStack) and of the field itself
// (reachField). The battle implements both, its stacks the one and its
// manager the other (game/combat/reach_answers.cpp); battle reach sees
// nothing else of it. Hexes are numbered as game/pathfind/hex_grid.h says.
#pragma once

class reachField;

// A stack on the field, moving or in the way.
class reachStack {
 public:
  reachStack() = default;
  reachStack(const reachStack&) = default;
  reachStack& operator=(const reachStack&) = default;

  // The field of the battle being fought; null when none is.
  virtual reachField* Field() const = 0;

  // Where it stands: its hex, and the other cell of a two-hex stack.
  virtual int Hex() const = 0;
  virtual int GetSecondHex() const = 0;
  virtual bool IsTwoHex() const = 0;
  virtual bool FacesRight() const = 0;
  // Its own side, and the side whose rules it follows (the other while
  // hypnotized).
  virtual int Side() const = 0;
  virtual int GetControllingSide() const = 0;
  virtual int CreatureType() const = 0;
  virtual bool Flies() const = 0;
  virtual bool IsWarMachine() const = 0;
  // Killed or gone from the battle.
  virtual bool IsGone() const = 0;

  // Its movement: hexes per turn, held in place, a target stack chosen.
  virtual int GetSpeed() const = 0;
  virtual bool CannotMove() const = 0;
  virtual bool HasTargetStack() const = 0;
  // Whether it may shoot at all.
  virtual bool CanShoot() const = 0;

  // The hex beside the given one in the direction (0-7; 6 and 7 above and
  // below by its facing), -1 none; the same from its whole body.
  virtual int GetAdjacentHex(int hex, int direction) const = 0;
  virtual int GetAdjacentHexOfBody(int hex, int direction) const = 0;
  // Whether it may stand on the hex (allowShift and out as the battle's
  // rules take them).
  virtual bool CanOccupyHex(int hex, bool allowShift, int* out) const = 0;
  // Whether a teleport may put it on the hex.
  virtual bool CanTeleportTo(int hex) const = 0;

 protected:
  ~reachStack() = default;
};

// The battlefield: the siege's moats and gate, the quicksand, the stacks on
// it, the placement zones, and the reach marks battle reach writes into
// its hexes.
class reachField {
 public:
  reachField() = default;
  reachField(const reachField&) = default;
  reachField& operator=(const reachField&) = default;

  // A siege's moat, its second line, and the gate's state (3: open to the
  // defenders).
  virtual bool HasMoat() const = 0;
  virtual bool HasOuterMoat() const = 0;
  virtual int GateState() const = 0;
  // Quicksand lies on the hex and the side has seen it (laid it, or it was
  // revealed).
  virtual bool QuicksandSeenBy(int hex, int side) = 0;
  // Columns a side may not place its stacks in.
  virtual bool IsBeyondPlacementZone(int side, int hex) const = 0;

  // The living stack on the hex, or null.
  virtual reachStack* StackAt(int hex) const = 0;
  // The stacks of a side, gone ones included: StackCount of them (none for
  // a count below 1).
  virtual int StackCount(int side) const = 0;
  virtual reachStack& StackOf(int side, int index) = 0;

  // The marks: the hex can be reached (or attacked) this turn; a two-hex
  // stack can stand with its front cell on it.
  virtual bool IsReachable(int hex) const = 0;
  virtual void SetReachable(int hex, bool on) = 0;
  virtual void SetReachableFront(int hex) = 0;
  // Every hex's marks cleared.
  virtual void ClearReachMarks() = 0;

 protected:
  ~reachField() = default;
};
