// Where the process tests press a town's buildings on the town screen: the
// screen's click map drawn as the town screen draws it, from the buildings
// that stand in a town of a saved game.
#pragma once

#include <utility>

#include "game/town/town_record.h"

namespace testing_support {

// A point of the town screen where a click reaches the building of the
// town: of the pixels its zone keeps once the standing buildings drawn
// after it have covered their part, the one deepest inside (farthest from
// the zone's edge across and down). {-1, -1} when nothing of it shows.
std::pair<int, int> townBuildingPoint(const town& shown, int building);

}  // namespace testing_support
