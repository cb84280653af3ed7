// Stand-ins for hero rules that later work builds (morale and luck), each
// with what it answers until its own rule is built.
#include "game/heroes/hero_record.h"

// Neutral: no morale or luck source is counted yet.
int hero::GetMorale(const hero*, bool, bool) const { return 0; }
int hero::GetLuck(const hero*, bool, bool) const { return 0; }

// No modifier to explain yet.
std::string hero::GetMoraleText() const { return {}; }
std::string hero::GetLuckText() const { return {}; }
