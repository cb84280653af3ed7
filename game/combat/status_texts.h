// The battle's damage figures as the status line shows them: a number in
// thousands once the range reaches them, and the expected damage range of
// a strike or shot against its target.
#pragma once

#include <string>

class combatStack;

// The value at the scale of the range it belongs to (the range's larger
// end): "%d" below 1000, tenths of a thousand below 10000, then thousands.
std::string FormatDamageNumber(int value, int scale);
// The damage the attacker would deal the target at that distance in hexes,
// from its smallest to its largest roll ("low-high", or one number).
std::string FormatDamageRange(combatStack& attacker, const combatStack& target, bool ranged, int distance);
