// What the process tests that play the real program on a kit map share:
// the preferences a test player starts with, waiting, and the heroes of a
// game the program saved.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/heroes/hero_record.h"

namespace testing_support {

// The settings a new player starts with, under the given name, but a click
// on the map walks at once, no question comes before a turn ends, and
// battles move at their fastest (or, with quickCombat, are not shown).
void writePlayerPreferences(const std::string& home, const char* name, bool quickCombat);

// Whether the condition holds within the seconds, looked at every 100 ms.
bool waitFor(const std::function<bool()>& condition, int seconds);

// Lets the program take its time: a pause of the milliseconds.
void settle(int ms = 800);

// The heroes of a saved game: the 128 records that follow one another
// with ids 0 to 127. Empty, with a test failure, when there are none.
std::vector<hero> savedHeroes(const std::string& path);

}  // namespace testing_support
