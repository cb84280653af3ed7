// The objects that give the visiting hero a temporary morale or luck bonus,
// extra movement for the day or spell points. Most remember the gift in a
// bit of the hero's flags, which blocks a second gift of its kind until the
// temporary bonuses clear. The objects stay on the map. Morale and luck stop
// at their byte's limits and movement at the int32 limits.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/visit_operations.h"
#include "game/adventure/visit_texts.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/movement_tables.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Gives the visiting hero his bonus in the same pattern throughout: test whether he may have it,
// change his record, tell a human player and record the kind as visited for the team. Eight of the
// objects differ only in numbers, so they are rows of one structure run through visitBonus; the
// rest need the weekday, the cell's value or the army and have their own functions. Hero flags are
// what block a repeated gift, whereas the spell point doubler relies on a bit in its cell.
// Additions go through helpers that stop at the type's limits.
constexpr uint32_t bit(int n) { return 1u << n; }

// Keeps the human test in one place, so the visit functions can report freely and a computer's
// hero never opens a window.
void tell(bool human, int text, int kind1 = kPictureNone, int value1 = 0, int kind2 = kPictureNone, int value2 = 0) {
  if (human) ShowRequester(AdventureEventText(text).c_str(), kRequesterOk, -1, -1, kind1, value1, kind2, value2);
}

// The sum is made as an int and clamped before narrowing: 127 plus 1 stays 127, where a bare cast
// would turn it into -128.
int8_t addToByte(int8_t value, int by) { return static_cast<int8_t>(std::clamp(value + by, -128, 127)); }

// Raises the maximum along with the points left, so the two stay in step. A hero with 300 of 1500
// left who gains 400 has 700 of 1900.
void addMovement(hero& h, int points) {
  h.maxMovement = SaturatingAdd(h.maxMovement, points);
  h.movementLeft = SaturatingAdd(h.movementLeft, points);
}

// The helper works on a 16-bit word, so the low half is copied out, marked and put back while the
// upper half is kept. That matters to the luck change object, whose four-bit number reaches into
// bit 16.
void setAllied(mapCell* cell, const hero& h) {
  uint16_t low = static_cast<uint16_t>(cell->value & 0xFFFFu);
  SetAlliedPlayerBits(&low, static_cast<uint16_t>(h.owner));
  cell->value = (cell->value & 0xFFFF0000u) | low;
}

// One row of the family: the flag bit, what it changes, its messages and
// pictures, its visited-kind index and what it refreshes.
struct bonusObject {
  // A bit number from 0 to 31, not a mask; it is shifted when used. Two rows sharing a number
  // would block each other's gift.
  int flagBit;
  int morale;
  int luck;
  int movement;
  // Ends the hero's movement for now. It is applied before the movement field is added, so a row
  // using both would leave him just the extra points.
  bool movementLeftToZero;
  // Text for the visit that gives the bonus; the next field is for a hero who already has it. In
  // some rows the first number is the larger, as with 83 and 82, so they must not be sorted.
  int firstText;
  int againText;
  int picture1;
  int picture2;
  // Index handed to FlagKindVisitedByTeam, which must suit the kind the row is used for.
  int kindIndex;
  bool heroList;
  bool bottomPanel;
};

constexpr bonusObject kMorale{2, 1, 0, 0, false, 21, 22, kPictureMoraleGood, kPictureNone, 0, false, false};
// The row that costs the hero his remaining movement in return for 2 luck.
constexpr bonusObject kLuckRest{3, 0, 2, 0, true, 29, 30, kPictureLuckGood, kPictureNone, 1, false, false};
constexpr bonusObject kLuck{13, 0, 1, 0, false, 49, 50, kPictureLuckGood, kPictureNone, 2, false, false};
constexpr bonusObject kMoraleMovement{14, 1, 0, 400, false, 57, 58, kPictureMoraleGood, kPictureNone, 13, true,
                                      false};
constexpr bonusObject kLuck2{15, 0, 1, 0, false, 83, 82, kPictureLuckGood, kPictureNone, 16, false, false};
constexpr bonusObject kMoraleMovement2{7, 1, 0, 800, false, 95, 94, kPictureMoraleGood, kPictureNone, 26, true,
                                       false};
constexpr bonusObject kMoraleMovement3{6, 1, 0, 400, false, 166, 167, kPictureMoraleGood, kPictureNone, 27, true,
                                       false};
// The only row with both morale and luck, hence the only one with a second picture and with the
// bottom panel refresh.
constexpr bonusObject kMoraleLuckMovement{16,   1, 1, 400, false, 111, 110, kPictureMoraleGood, kPictureLuckGood,
                                          17,   true, true};

// Applies one row. With kMoraleMovement a first visit shows text 57, sets bit 14, adds 1 morale
// and 400 movement and marks kind 13; a second shows text 58 and returns with the hero unchanged.
// Setting the bit together with the gift is what keeps the bonus from being collected twice.
void visitBonus(advManager& manager, hero& visitor, bool human, const bonusObject& row) {
  if (visitor.flags & bit(row.flagBit)) {
    tell(human, row.againText);
    return;
  }
  tell(human, row.firstText, row.picture1, 0, row.picture2, 0);
  visitor.flags |= bit(row.flagBit);
  visitor.tempMorale = addToByte(visitor.tempMorale, row.morale);
  visitor.tempLuck = addToByte(visitor.tempLuck, row.luck);
  if (row.movementLeftToZero) visitor.movementLeft = 0;
  if (row.movement) addMovement(visitor, row.movement);
  FlagKindVisitedByTeam(row.kindIndex);
  if (row.heroList && human) GameEvents().UpdateHeroList();
  if (row.bottomPanel) manager.UpdateBottomView(false, true, true);
}

// Without a game the day counts as the first, so the weekday objects give their ordinary bonus.
int dayOfWeek() { return gGame ? gGame->day : 1; }

}  // namespace

void VisitMoraleObject(advManager& manager, hero& visitor, mapCell*, mapPoint, bool human) {
  visitBonus(manager, visitor, human, kMorale);
}
void VisitLuckRestObject(advManager& manager, hero& visitor, mapCell*, mapPoint, bool human) {
  visitBonus(manager, visitor, human, kLuckRest);
}
void VisitLuckObject(advManager& manager, hero& visitor, mapCell*, mapPoint, bool human) {
  visitBonus(manager, visitor, human, kLuck);
}
void VisitMoraleMovementObject(advManager& manager, hero& visitor, mapCell*, mapPoint, bool human) {
  visitBonus(manager, visitor, human, kMoraleMovement);
}
void VisitMoraleMovementObject3(advManager& manager, hero& visitor, mapCell*, mapPoint, bool human) {
  visitBonus(manager, visitor, human, kMoraleMovement3);
}
void VisitLuckObject2(advManager& manager, hero& visitor, mapCell*, mapPoint, bool human) {
  visitBonus(manager, visitor, human, kLuck2);
}
void VisitMoraleMovementObject2(advManager& manager, hero& visitor, mapCell*, mapPoint, bool human) {
  visitBonus(manager, visitor, human, kMoraleMovement2);
}
void VisitMoraleLuckMovementObject(advManager& manager, hero& visitor, mapCell*, mapPoint, bool human) {
  visitBonus(manager, visitor, human, kMoraleLuckMovement);
}

// Changes luck by a signed number stored in the cell, which may be a penalty. The xor with 8
// followed by minus 8 extends the sign: a raw 15 becomes 7 and then -1, while a raw 3 becomes 11
// and then 3.
void VisitLuckChangeObject(advManager&, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  // Marked before the flag test, so the team counts as having visited even when this hero gets
  // nothing.
  setAllied(cell, visitor);
  if (visitor.flags & (bit(5) | bit(27) | bit(28) | bit(29))) {
    tell(human, 56);
    return;
  }
  // Bits 13-16 as a signed 4-bit number, -8..7.
  const int change = static_cast<int>(BitsOf(cell->value, 13, 4) ^ 8u) - 8;
  tell(human, 55, change > 0 ? kPictureLuckGood : kPictureLuckBad, 0);
  // The amount given is remembered by a separate bit for -1, 1, 2 and 3, and the test above
  // accepts whichever is set. Other amounts leave the flags alone.
  switch (change) {
    case -1: visitor.flags |= bit(5); break;
    case 1: visitor.flags |= bit(27); break;
    case 2: visitor.flags |= bit(28); break;
    case 3: visitor.flags |= bit(29); break;
    default: break;
  }
  visitor.tempLuck = addToByte(visitor.tempLuck, change);
  FlagKindVisitedByTeam(3);
}

void VisitWeekdayBonusObject(advManager&, hero& visitor, mapCell*, mapPoint, bool human) {
  // Either bit blocks the visit, so a hero who got luck on one day cannot return for morale on the
  // next while the bit stands.
  if (visitor.flags & (bit(4) | bit(25))) {
    tell(human, 63);
    return;
  }
  const int day = dayOfWeek();
  // Day 7 must be tested before the odd days, since it is odd itself. It gives both bonuses; days
  // 1, 3 and 5 give luck, and days 2, 4 and 6 give morale.
  if (day == 7) {
    visitor.tempLuck = addToByte(visitor.tempLuck, 1);
    visitor.tempMorale = addToByte(visitor.tempMorale, 1);
    visitor.flags |= bit(4) | bit(25);
    tell(human, 62, kPictureLuckGood, 0, kPictureMoraleGood, 0);
  } else if (day % 2 == 1) {
    visitor.tempLuck = addToByte(visitor.tempLuck, 1);
    visitor.flags |= bit(4);
    tell(human, 62, kPictureLuckGood, 0);
  } else {
    visitor.tempMorale = addToByte(visitor.tempMorale, 1);
    visitor.flags |= bit(25);
    tell(human, 62, kPictureMoraleGood, 0);
  }
  FlagKindVisitedByTeam(22);
}

void VisitWeekdayMoraleObject(advManager&, hero& visitor, mapCell*, mapPoint, bool human) {
  // Two bits tell the size of the bonus apart, 26 for the 2 morale of day 7 and 8 for the 1 of
  // other days. Both are tested, so the day of a second visit makes no difference.
  if (visitor.flags & (bit(8) | bit(26))) {
    tell(human, 141);
    return;
  }
  FlagKindVisitedByTeam(23);
  if (dayOfWeek() == 7) {
    visitor.tempMorale = addToByte(visitor.tempMorale, 2);
    visitor.flags |= bit(26);
    tell(human, 140, kPictureMoraleGood, 0, kPictureMoraleGood, 0);
  } else {
    visitor.tempMorale = addToByte(visitor.tempMorale, 1);
    visitor.flags |= bit(8);
    tell(human, 140, kPictureMoraleGood, 0);
  }
}

// Combines two independent gifts: movement, once while the flag stands, and an exchange of
// creature 10 for creature 11, made whenever the hero brings some. A hero who has had the movement
// can therefore still return with new creatures. The texts follow the outcome: 136 for neither,
// 137 for movement, 138 for the exchange and 139 for both.
void VisitMovementUpgradeObject(advManager&, hero& visitor, mapCell*, mapPoint, bool human) {
  constexpr int kFromCreature = 10;
  constexpr int kToCreature = 11;
  bool moved = false;
  if (!(visitor.flags & kHeroVisitMovementBonus)) {
    visitor.flags |= kHeroVisitMovementBonus;
    addMovement(visitor, gVisitMovementBonus);
    if (human) GameEvents().UpdateHeroList();
    moved = true;
  }
  bool upgraded = false;
  if (visitor.CountStacksOfType(kFromCreature) > 0) {
    visitor.ReplaceCreatureType(kFromCreature, kToCreature);
    upgraded = true;
  }
  if (upgraded) {
    tell(human, moved ? 139 : 138, kPictureCreature, kToCreature);
  } else {
    tell(human, moved ? 137 : 136);
  }
}

// Lifts spell points to twice the hero's maximum, not to twice what he holds. With a maximum of
// 30, a hero at 45 goes to 60 and uses up bit 6 of the cell, while one at 60 or above gets text 76
// and leaves the bit for another visitor.
void VisitSpellPointDoubler(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  FlagKindVisitedByTeam(15);
  if (!(cell->value & bit(6))) {
    tell(human, 75);
    return;
  }
  const int points = 2 * visitor.GetMaxSpellPoints();
  if (visitor.spellPoints < points) {
    tell(human, 74);
    // The points are stored in 16 bits, so the doubled maximum is capped at 32767 before
    // narrowing.
    visitor.spellPoints = static_cast<int16_t>(std::min(points, 32767));
    cell->value &= ~bit(6);
  } else {
    tell(human, 76);
  }
  // The low five bits of the value number this object, and its bit is set in the player's record.
  // Clearing bit 6 above does not touch them. A visit that finds the object used up returns
  // earlier and records nothing here.
  if (gTurn.currentPlayer) gTurn.currentPlayer->visitedSubtypes[2] |= bit(static_cast<int>(cell->value & 31));
  if (human) GameEvents().UpdateHeroList();
  manager.UpdateBottomView(false, true, true);
}

void VisitSpellPointRestorer(advManager& manager, hero& visitor, mapCell* cell, mapPoint, bool human) {
  if (!cell) return;
  if (visitor.flags & kHeroUsedSpellPointObject) {
    tell(human, 78);
    return;
  }
  // Cleared before the points are compared, so the cell's value is spent even when the hero needs
  // nothing.
  cell->value = 0;
  const int points = visitor.GetMaxSpellPoints();
  // Points above the maximum are never reduced. The flag is set only when points are given, so a
  // hero who came with enough can still use such an object later.
  if (visitor.spellPoints < points) {
    tell(human, 77);
    visitor.flags |= kHeroUsedSpellPointObject;
    visitor.spellPoints = static_cast<int16_t>(std::min(points, 32767));
  } else {
    tell(human, 79);
  }
  FlagKindVisitedByTeam(25);
  if (human) GameEvents().UpdateHeroList();
  manager.UpdateBottomView(false, true, true);
}
