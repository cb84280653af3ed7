// The hexes around a stack: its cells, the eight directions of a two-hex
// stack, attack and approach directions, blocked directions and whether it
// may stand on a hex. Every hex argument outside 0-186 answers -1 or
// false, so no caller's value reaches the tables unchecked.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"

namespace {

// Clockwise around a two-hex stack.
constexpr int kTwoHexCycle[8] = {0, 1, 2, 7, 3, 4, 5, 6};

int cyclePosition(int direction) {
  for (int p = 0; p < 8; ++p) {
    if (kTwoHexCycle[p] == direction) return p;
  }
  return -1;
}

// Checks the hex before indexing the board, so the -1 GetAdjacentHex gives for a missing neighbour
// can be passed straight in.
combatStack* stackOn(const combatManager* battle, int hex) {
  if (!IsValidHex(hex) || !battle) return nullptr;
  return battle->hexes[hex].GetStack();
}

}  // namespace

// Works from one cell. Above and below become a diagonal that fits the front cell of a two-hex
// stack: facing right, above turns into 5, the upper left of the front cell.
int combatStack::GetAdjacentHex(int h, int direction) const {
  if (!IsValidHex(h) || direction < 0 || direction > 7) return -1;
  if (direction == kDirectionAbove) direction = FacesRight() ? 5 : 0;
  if (direction == kDirectionBelow) direction = FacesRight() ? 3 : 2;
  return battle_ ? battle_->neighbours[h][direction] : ComputeNeighbourHex(h, direction);
}

int combatStack::GetAdjacentHexOfBody(int h, int direction) const {
  if (TestFlags(kStackTwoHex)) {
    // Above and below count as front for both facings, because GetAdjacentHex resolves them from
    // the front cell. Facing right, direction 1 from 40 is looked up from 41, direction 4 from 40
    // itself.
    const bool front = FacesRight() ? (direction <= 2 || direction >= 6) : direction >= 3;
    if (front) h += FacesRight() ? 1 : -1;
  }
  return GetAdjacentHex(h, direction);
}

int combatStack::GetSecondHex() const {
  if (!TestFlags(kStackTwoHex)) return hex;
  return hex + (FacesRight() ? 1 : -1);
}

// A one-hex stack wraps from 5 to 0; a two-hex stack passes through below and above, so 2 leads to
// 7 and then 3.
int combatStack::NextDirection(int direction) const {
  if (!TestFlags(kStackTwoHex)) return direction >= 0 && direction <= 5 ? (direction + 1) % 6 : direction;
  const int p = cyclePosition(direction);
  return p < 0 ? direction : kTwoHexCycle[(p + 1) % 8];
}

int combatStack::PreviousDirection(int direction) const {
  if (!TestFlags(kStackTwoHex)) return direction >= 0 && direction <= 5 ? (direction + 5) % 6 : direction;
  const int p = cyclePosition(direction);
  // Adding 7 modulo 8 steps back one place without going negative: direction 0 at place 0 gives
  // place 7, which is 6.
  return p < 0 ? direction : kTwoHexCycle[(p + 7) % 8];
}

// Compares hex numbers without asking who stands where, so h and t may be places the two stacks
// have not reached. The lowest matching direction wins.
int combatStack::GetAttackDirection(int h, const combatStack* target, int t) const {
  if (!target) return -1;
  const int second = target->TestFlags(kStackTwoHex) ? t + (target->FacesRight() ? 1 : -1) : t;
  const int directions = TestFlags(kStackTwoHex) ? 8 : 6;
  for (int d = 0; d < directions; ++d) {
    const int n = GetAdjacentHexOfBody(h, d);
    if (n >= 0 && (n == t || n == second)) return d;
  }
  return -1;
}

// Reads the occupied board and prefers a front contact. Facing right, a two-hex stack covering the
// cells of 5 and 6 is first noted as rear at 5, then answered as 6.
int combatStack::GetDirectionToStack(int h, const combatStack* other) const {
  if (!other) return -1;
  const int directions = TestFlags(kStackTwoHex) ? 8 : 6;
  int rear = -1;
  for (int d = 0; d < directions; ++d) {
    if (stackOn(battle_, GetAdjacentHexOfBody(h, d)) != other) continue;
    const bool front = d >= 6 || (FacesRight() ? d <= 2 : (d >= 3 && d <= 5));
    if (front) return d;
    if (rear < 0) rear = d;
  }
  return rear;
}

uint8_t combatStack::GetBlockedDirections(int h, int kind, int filter) const {
  const bool twoHex = TestFlags(kStackTwoHex);
  // A set bit means the direction is blocked; 192 sets bits 6 and 7, which a one-hex stack does
  // not have.
  uint8_t mask = twoHex ? 0 : 192;
  const int directions = twoHex ? 8 : 6;
  for (int d = 0; d < directions; ++d) {
    int start = h;
    int look = d;
    bool pass = true;
    if (twoHex) {
      if (d == kDirectionAbove) {
        look = FacesRight() ? 0 : 5;
      } else if (d == kDirectionBelow) {
        look = FacesRight() ? 2 : 3;
      } else if (FacesRight() ? d <= 2 : d >= 3) {
        start = GetAdjacentHex(h, FacesRight() ? kDirectionRight : kDirectionLeft);
        if (start < 0) pass = false;
      }
    }
    const int n = pass ? GetAdjacentHex(start, look) : -1;
    if (n < 0 || (filter != -1 && n != filter)) pass = false;
    if (pass) {
      const combatStack* there = stackOn(battle_, n);
      // Kind 0 needs the stack named by targetSide and targetIndex, kind 1 one whose side is not
      // the side controlling this stack. An empty cell stays blocked for every kind.
      switch (kind) {
        case 0: pass = there && there->side == targetSide && there->index == targetIndex; break;
        case 1: pass = there && there->side != GetControllingSide(); break;
        default: pass = there != nullptr; break;
      }
    }
    if (!pass) mask = static_cast<uint8_t>(mask | (1 << d));
  }
  return mask;
}

bool combatStack::CanOccupyHex(int h, bool allowShift, int* out) const {
  if (out) *out = h;
  if (!IsValidHex(h) || IsEdgeColumnHex(h) || !battle_) return false;
  // The stack's own cells do not count as held, so it may shift onto a hex it partly covers.
  auto heldByOther = [this](int cell) {
    const combatStack* there = stackOn(battle_, cell);
    return there && there != this;
  };
  if (battle_->IsHexBlocked(h) || heldByOther(h)) return false;
  if (!TestFlags(kStackTwoHex)) return true;
  const int f = GetAdjacentHex(h, FacesRight() ? kDirectionRight : kDirectionLeft);
  if (f < 0 || IsEdgeColumnHex(f)) return false;
  if (!battle_->IsHexBlocked(f) && !heldByOther(f)) return true;
  if (!allowShift) return false;
  // The front cell is taken: the stack may stand one hex back, its front
  // cell on h.
  const int g = GetAdjacentHex(h, FacesRight() ? kDirectionLeft : kDirectionRight);
  if (g < 0 || IsEdgeColumnHex(g) || battle_->IsHexBlocked(g)) return false;
  const combatStack* there = stackOn(battle_, g);
  if (there && there != battle_->GetActiveStack()) return false;
  // Facing right with h 40 and 41 taken, out becomes 39 and the stack covers 39 and 40.
  if (out) *out = g;
  return true;
}

bool combatStack::IsNextToEnemy(int h) const {
  if (!battle_) return false;
  if (battle_->AreHexesAdjacent(hex, h)) return true;
  return TestFlags(kStackTwoHex) && battle_->AreHexesAdjacent(GetSecondHex(), h);
}
